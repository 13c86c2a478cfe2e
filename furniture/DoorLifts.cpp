/*
 * Turns a lift's stored dimensions into extruded bodies and hole fittings. Prepare sets the height
 * offset and the mirroring, which the next Build reads. The base Build creates an assembly, fills
 * it with the housing and the door plate, and leaves the two arm ends in FPosSide and FPosDoor.
 * Both derived Builds therefore call the base first, then fetch that assembly again and add their
 * arm to it. Side and door holes go straight into the fitting list, outside the assembly. The arms
 * are worked out in the (z, y) plane.
 */
#include "furniture/DoorLifts.h"

#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamItemParts.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/ObjectList3D.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>

using namespace ParamItemParts;

namespace {

// The lifts' bodies have neither a material name nor a name of their own.
TExtrusionBody* NewLiftBody(T3DObjectList* Owner, double Thickness, const TVector3d& Position = TVector3d())
{
  return NewBody(Owner, std::string(), std::string(), Thickness, Position);
}

// Contour united with the circle of radius R about Centre.
void UniteCircle(T2DElemList& Contour, const T2DPoint& Centre, double R)
{
  T2DElemList c;
  c.AddCircle(Centre, R);
  UniteInto(Contour, c);
}

// Contour united with the bar 14 wide and Length long that runs from From towards To.
void UniteBar(T2DElemList& Contour, const T2DPoint& From, const T2DPoint& To, double Length)
{
  // The bar is made along the x axis from the origin, so it has to be turned before it is moved to
  // From. To gives only the direction; the reach comes from Length. The half width of 7 equals the
  // radius of the joint circles, which round off the bar's ends.
  T2DElemList c;
  c.AddRectangle(T2DPoint(0, -7), T2DPoint(Length, 7));
  c.Transform(MakeRotateMatrix2D(DirectionAngle2D(From, To)));
  c.Move(From);
  UniteInto(Contour, c);
}

// The circle of radius 7 about (0, CentreY) united with the rectangle (-7, 0)-(7, EndY).
void AddBracketContour(T2DElemList& Contour, double CentreY, double EndY)
{
  T2DElemList bracket;
  bracket.AddCircle(T2DPoint(0, CentreY), 7);
  T2DElemList bar;
  // EndY may be negative: -10 gives a bar from -10 to 0, and min and max keep the corners in
  // order. Circle and bar are united in a list of their own, so outlines already in Contour are
  // left unmerged.
  bar.AddRectangle(T2DPoint(-7, std::min(0.0, EndY)), T2DPoint(7, std::max(0.0, EndY)));
  UniteInto(bracket, bar);
  Contour.AddList(bracket, true);
}

} // namespace

// --- base -------------------------------------------------------------------------------

void TParamFurnLiftCustom::DescribeProperties(TPropertyTableBuilder<TParamFurnLiftCustom>& t)
{
  using C = TParamFurnLiftCustom;
  t.Enum("LiftType", &C::LiftType);
  t.Float("X", &C::X);
  t.Float("Y", &C::Y);
  t.Float("Xp", &C::Xp);
  t.Float("Yp", &C::Yp);
  t.Float("S", &C::S);
  t.Float("L", &C::L);
  t.Float("T1", &C::T1);
  t.Float("T2", &C::T2);
  t.Float("T3", &C::T3);
  t.Float("T4", &C::T4);
  t.Object("Hole1", &C::FHole1);
  t.Object("Hole2", &C::FHole2);
  t.Object("Hole3", &C::FHole3);
  t.Float("X1", &C::X1);
  t.Float("Y1", &C::Y1);
  t.Float("X2", &C::X2);
  t.Float("Y2", &C::Y2);
  t.Float("X3", &C::X3);
  t.Float("Y3", &C::Y3);
  t.Float("X4", &C::X4);
  t.Float("Y4", &C::Y4);
  t.Float("MinSizeSection3Lift", &C::MinSizeSection3Lift);
  t.Float("MinHeightSection", &C::MinHeightSection);
  t.Integer("HoleCountOnDoor", &C::HoleCountOnDoor);
  t.Integer("HoleCountOnSide", &C::HoleCountOnSide);
}

TParamFurnLiftCustom::TParamFurnLiftCustom(TParamFurnType AType)
    : TParamFurnCustom(AType), FHole1(NewBlindHole()), FHole2(NewBlindHole()), FHole3(NewBlindHole())
{
}

TParamFurnLiftCustom::~TParamFurnLiftCustom() = default;

void TParamFurnLiftCustom::Prepare(double APanelYAdd, bool AReflectX, bool AReflectY)
{
  // Nothing is rebuilt here. Without this call Build works with an offset of 0 and no mirroring.
  FPanelYAdd = APanelYAdd;
  FReflectX = AReflectX;
  FReflectY = AReflectY;
}

void TParamFurnLiftCustom::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  TFurnAsm* assembly = NewAssembly(AFurn, AFurn->Name());
  // Mirroring works through signs: sx picks the side towards which the extrusions run along x, sy
  // flips heights. The disc covers the first 4 and the axle the remaining S - 4, so with S = 30
  // the axle ends at x = 30 (or -30), in the arm's plane.
  const double sx = FReflectX ? -1 : 1, sy = FReflectY ? -1 : 1;
  const double turn = sx * HalfPi;

  TExtrusionBody* disc = NewLiftBody(assembly, 4, TVector3d(0, -Y * sy, -X));
  disc->Contour().AddCircle(0, 0, 25);
  disc->Rotate(YAxis, turn);
  TExtrusionBody* axle = NewLiftBody(assembly, S - 4, TVector3d(sx * 4, -Y * sy, -X));
  axle->Contour().AddCircle(0, 0, 8);
  axle->Rotate(YAxis, turn);
  AddMadeFastener(assembly, *FHole1, YAxis, turn, TVector3d(0, -Y * sy, -X));

  // Hole offsets count from the pivot, which sits at height -Y * sy. With Y = 40, Y1 = 32 and no
  // mirroring the hole lies at -8, which is 32 above the pivot. Only four pairs exist, so a larger
  // count is cut to 4 and a negative one gives no holes.
  const double sideX[] = {X1, X2, X3, X4}, sideY[] = {Y1, Y2, Y3, Y4};
  for (int i = 0; i < std::min(HoleCountOnSide, 4); ++i)
    AddMadeFastener(AFurn, *FHole3, YAxis, turn, TVector3d(0, (sideY[i] - Y) * sy, sideX[i] - X));

  // Both ends share x = sx * S, so the arm lies in one plane and the derived builds can work in
  // two dimensions. The depth -13 is the plate's back at -4 less the 9 from there to the bracket's
  // eye.
  FPosSide = TVector3d(sx * S, -Y * sy, -X);
  FPosDoor = TVector3d(sx * S, (FPanelYAdd - L) * sy, -13);

  const double doorT[] = {T1, T2, T3, T4};
  // Starting from 0 keeps the door point itself within the plate. Offsets of 16 and -16 give m1 =
  // -16 and m2 = 16, so the plate runs from -24 to 24 about that point.
  double m1 = 0, m2 = 0;
  for (int i = 0; i < std::min(HoleCountOnDoor, 4); ++i) {
    AddMadeFastener(AFurn, *FHole2, YAxis, Pi, TVector3d(FPosDoor.x, FPosDoor.y - doorT[i], 0));
    m1 = std::min(m1, -doorT[i]);
    m2 = std::max(m2, -doorT[i]);
  }

  TExtrusionBody* plate = NewLiftBody(assembly, 4, TVector3d(sx * S, (FPanelYAdd - L) * sy, -4));
  plate->Contour().AddRectangle(T2DPoint(-8, m1 - 8), T2DPoint(8, m2 + 8));

  TExtrusionBody* bracket = NewLiftBody(assembly, 5, plate->Position() + TVector3d(3, 0, 0));
  AddBracketContour(bracket->Contour(), 9, 9);
  bracket->Rotate(YAxis, HalfPi);
  bracket->Rotate(XAxis, -HalfPi);
  // The brackets fill 3 to 8 and -8 to -3 beside the plate's centre, leaving a gap of 6 that takes
  // the arm's 6 thick end.
  TObject3D* second = assembly->Add(bracket->Clone());
  second->SetPositionX(plate->Position().x - 8);
}

std::string TParamFurnLiftCustom::GetCategoryName() const { return TranslateText("Лифт (Базовый класс)"); }

// --- telescopic -------------------------------------------------------------------------

void TParamFurnLiftTelescopic::Build(T3DObjectList* AFurn)
{
  TParamFurnLiftCustom::Build(AFurn);
  TFurnAsm* assembly = FirstAssembly(AFurn);
  const TVector3d& side = PosSide();
  const TVector3d& door = PosDoor();
  // Depth z serves as the first coordinate and height y as the second. The turns about the x axis
  // below rely on this order.
  const double b = DirectionAngle2D(T2DPoint(side.z, side.y), T2DPoint(door.z, door.y));
  // The 10 taken off is the length of the end bracket. For ends 210 apart c is 200: measured from
  // the side point, the cylinder covers -20 to 120, the rod 40 to 140 and the tube 140 to 200, so
  // the rod reaches 80 into the cylinder.
  const double c = (door - side).Length() - 10;

  TExtrusionBody* cylinder = NewLiftBody(assembly, 0.6 * c + 20, side);
  cylinder->Contour().AddCircle(0, 0, 8);
  cylinder->Rotate(XAxis, -b);
  cylinder->TranslateLCS(TVector3d(0, 0, -20));

  // The eye sits on the door point and the bar runs 10 back along the arm, to where the tube
  // starts.
  TExtrusionBody* bracket = NewLiftBody(assembly, 6, door - TVector3d(3, 0, 0));
  AddBracketContour(bracket->Contour(), 0, -10);
  bracket->Rotate(YAxis, HalfPi);
  bracket->Rotate(XAxis, HalfPi - b);

  TExtrusionBody* tube = NewLiftBody(assembly, 0.3 * c, door);
  tube->Contour().AddCircle(0, 0, 8);
  tube->Rotate(XAxis, Pi - b);
  tube->TranslateLCS(TVector3d(0, 0, 10));

  // The rod starts at the tube's far end, which is right only after the tube has been turned and
  // shifted. It then runs back towards the side point.
  TExtrusionBody* rod = NewLiftBody(assembly, 0.5 * c, tube->ObjectToLocal(TVector3d(0, 0, 0.3 * c)));
  rod->Contour().AddCircle(0, 0, 3);
  rod->Rotate(XAxis, Pi - b);
}

std::string TParamFurnLiftTelescopic::GetCategoryName() const { return TranslateText("Лифт телескопический"); }

// --- hinge ------------------------------------------------------------------------------

void TParamFurnLiftHinge::DescribeProperties(TPropertyTableBuilder<TParamFurnLiftHinge>& t)
{
  t.Enum("JointType", &TParamFurnLiftHinge::JointType);
}

void TParamFurnLiftHinge::Build(T3DObjectList* AFurn)
{
  TParamFurnLiftCustom::Build(AFurn);
  const TVector3d& side = PosSide();
  const TVector3d& door = PosDoor();
  const double d = (door - side).Length();
  // Up to a distance of 200 the bars are 100 long, beyond that 0.6 of the distance: 150 gives 100,
  // 300 gives 180. Together they thus span the distance in both cases.
  const double a = d <= 200 ? 100 : 0.6 * d;
  FArmLength = a;

  const T2DPoint P1(side.z, side.y), P2(door.z, door.y);
  T2DPoint q1, q2;
  // Both arms are at least half as long as the points lie apart, so only points in one
  // place (the same circle twice) leave the joint unknown.
  if (IntersectCircles2D(P1, a, P2, a, q1, q2) != 2)
    return;
  // After the swap q1 is the candidate with the smaller z, the deeper one, and it is the default
  // joint.
  if (q2.x < q1.x)
    std::swap(q1, q2);
  T2DPoint P3 = q1;
  // The joint type counts only while both candidates lie at negative z. Squared distances from the
  // origin decide: for q1 = (-200, -50) and q2 = (-40, -120) they are 42500 and 16000, so
  // jtToHinge takes q2 and jtFromHinge q1.
  if (q2.x < 0 && JointType != jtInCabinet) {
    const double n1 = q1.x * q1.x + q1.y * q1.y, n2 = q2.x * q2.x + q2.y * q2.y;
    // Equal distances take the point with the larger first coordinate either way.
    if (n1 == n2)
      P3 = q2;
    else if (JointType == jtToHinge)
      P3 = n1 < n2 ? q1 : q2;
    else
      P3 = n1 > n2 ? q1 : q2;
  }

  T2DElemList linkage;
  linkage.AddCircle(P2, 7);
  UniteCircle(linkage, P1, 7);
  UniteCircle(linkage, P3, 7);
  UniteBar(linkage, P2, P3, a);
  UniteBar(linkage, P1, P3, a);

  // The outline already holds absolute z and y, so the body is placed in x only. The turn lays the
  // outline's x along z and extrudes from door.x + 3 to door.x - 3, between the brackets.
  TExtrusionBody* body = NewLiftBody(FirstAssembly(AFurn), 6, TVector3d(door.x + 3, 0, 0));
  body->Contour().AddList(linkage, true);
  body->Rotate(YAxis, -HalfPi);
}

std::string TParamFurnLiftHinge::GetCategoryName() const { return TranslateText("Лифт шарнирный"); }

// --- registration -----------------------------------------------------------------------

void RegisterDoorLifts(TParamFurnFactory& Factory)
{
  Factory.Register(TParamFurnType::pftLiftTelescopic, ParamFurnCreator<TParamFurnLiftTelescopic>());
  Factory.Register(TParamFurnType::pftLiftHinge, ParamFurnCreator<TParamFurnLiftHinge>());
}
