/*
 * Builds wardrobe rods, as round or oval tubes and a pull-out rail, and the holder that carries a
 * tube. A tube fills a single extrusion: the base step, its cross-section, then FinishTube for the
 * length. The pull-out rod and the holder make assemblies of several bodies instead. The holder is
 * given its rod by Prepare, picks its shape by the rod's type and reads the measures by key from
 * the rod's property table. Tube and holder each work out the cross-section from those measures,
 * so their formulas have to stay in step.
 */
#include "furniture/WardrobeRods.h"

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

// Used by the round tube and by its holder, so that the socket keeps fitting the tube when the
// radius changes.
constexpr double RoundTubeRadius = 12.5;

// The holder reads its rod by the rod's published keys, whichever tube class it is.
double RodFloat(const TParamFurnCustom& Rod, const char* Key)
{
  // An absent key, or one that is not a float, gives 0, which the builders mostly treat as a
  // measure not given. A key renamed in a tube's DescribeProperties therefore turns into 0 here
  // without a compile error.
  const TPropertyInfo* p = Rod.ClassInfo().FindProperty(Key);
  return p && p->IsFloat() ? p->GetFloat(Rod) : 0;
}

THoleFastener* RodHole(TParamFurnCustom& Rod, const char* Key)
{
  const TPropertyInfo* p = Rod.ClassInfo().FindProperty(Key);
  // The kind is tested before the object is fetched, and the cast turns an object of another class
  // into null. Callers check for null before they place a hole.
  return p && p->Kind == pkObject ? dynamic_cast<THoleFastener*>(p->GetObject(Rod)) : nullptr;
}

double Diameter(const THoleFastener* Hole) { return Hole ? Hole->d : 0; }

// The height and width of the shelf-hung oval, shared by the tube and its holder.
double EllipseTopHeight(double Y1, double Y2)
{
  // One missing measure is enough for the default, since the height is the distance between the
  // two holes: Y1 = 20 and Y2 = 45 give 25, in either order.
  return std::abs(Y1) < MinMeasure || std::abs(Y2) < MinMeasure ? TParamFurnRodTubeEllipseTop::DefaultHeight
                                                                 : std::abs(Y2 - Y1);
}

double EllipseTopWidth(double D1, double D2)
{
  // Here the default needs both diameters missing. One is enough to set the width: 4 and 0 give
  // 20.
  return std::abs(D1) < MinMeasure && std::abs(D2) < MinMeasure ? TParamFurnRodTubeEllipseTop::DefaultWidth
                                                                : 5 * std::max(D1, D2);
}

} // namespace

// --- tubes ------------------------------------------------------------------------------

void TParamFurnRodTube::DescribeProperties(TPropertyTableBuilder<TParamFurnRodTube>& t)
{
  // The holder looks these up by their key strings, so a key and the holder's lookups must be
  // renamed together.
  t.Object("Hole1", &TParamFurnRodTube::FHole1);
  t.Object("Hole2", &TParamFurnRodTube::FHole2);
  t.Float("Z", &TParamFurnRodTube::Z);
}

TParamFurnRodTube::TParamFurnRodTube(TParamFurnType AType)
    : TParamFurnCustom(AType), FHole1(NewBlindHole()), FHole2(NewBlindHole())
{
}

TParamFurnRodTube::~TParamFurnRodTube() = default;

void TParamFurnRodTube::FinishTube(TExtrusionBody* AFurn) const
{
  // The length is FLRod less Z: 800 and 5 give 795. The contour has to be complete by now, because
  // the body is built on the next line.
  AFurn->SetThickness(FLRod - Z);
  AFurn->Build();
}

void TParamFurnRodTubeCircle::DescribeProperties(TPropertyTableBuilder<TParamFurnRodTubeCircle>& t)
{
  t.Float("X", &TParamFurnRodTubeCircle::X);
  t.Float("Y1", &TParamFurnRodTubeCircle::Y1);
  t.Float("Y2", &TParamFurnRodTubeCircle::Y2);
}

void TParamFurnRodTubeCircle::BuildExtrusion(TExtrusionBody* AFurn)
{
  TParamFurnCustom::BuildExtrusion(AFurn);
  AFurn->Contour().AddCircle(0, 0, RoundTubeRadius);
  FinishTube(AFurn);
}

std::string TParamFurnRodTubeCircle::GetCategoryName() const { return TranslateText("Штанга трубчатая круглая"); }

TParamFurnRodTubeEllipseSide::TParamFurnRodTubeEllipseSide()
    : TParamFurnRodTube(TParamFurnType::pftRodTubeEllipseSide), FHole3(NewBlindHole())
{
}

TParamFurnRodTubeEllipseSide::~TParamFurnRodTubeEllipseSide() = default;

void TParamFurnRodTubeEllipseSide::DescribeProperties(TPropertyTableBuilder<TParamFurnRodTubeEllipseSide>& t)
{
  t.Object("Hole3", &TParamFurnRodTubeEllipseSide::FHole3);
  t.Float("Y1", &TParamFurnRodTubeEllipseSide::Y1);
  t.Float("Y2", &TParamFurnRodTubeEllipseSide::Y2);
  t.Float("Y3", &TParamFurnRodTubeEllipseSide::Y3);
}

void TParamFurnRodTubeEllipseSide::BuildExtrusion(TExtrusionBody* AFurn)
{
  TParamFurnCustom::BuildExtrusion(AFurn);
  const double d = std::max({Hole1().d, Hole2().d, FHole3->d});
  // The holder repeats this radius and the height below from the same keys. A change on one side
  // only would stop the tube from fitting its socket.
  const double r = d / 2 + 5;
  const double b = std::max({Y1, Y2, Y3});
  // The corner radius equals half the width, which makes both ends half circles. With a largest
  // diameter of 5 and a largest Y of 32, r is 7.5 and the oval is 15 wide and 47 high.
  AFurn->Contour().AddRoundRect(-r, 0, r, b + 2 * r, r);
  FinishTube(AFurn);
}

std::string TParamFurnRodTubeEllipseSide::GetCategoryName() const
{
  return TranslateText("Штанга трубчатая овальная к боковинам");
}

TParamFurnRodTubeEllipseTop::TParamFurnRodTubeEllipseTop()
    : TParamFurnRodTube(TParamFurnType::pftRodTubeEllipseTop), FHole3(std::make_unique<THoleFastener>())
{
}

TParamFurnRodTubeEllipseTop::~TParamFurnRodTubeEllipseTop() = default;

void TParamFurnRodTubeEllipseTop::DescribeProperties(TPropertyTableBuilder<TParamFurnRodTubeEllipseTop>& t)
{
  t.Object("Hole3", &TParamFurnRodTubeEllipseTop::FHole3);
  t.Float("X", &TParamFurnRodTubeEllipseTop::X);
  t.Float("Y1", &TParamFurnRodTubeEllipseTop::Y1);
  t.Float("Y2", &TParamFurnRodTubeEllipseTop::Y2);
}

void TParamFurnRodTubeEllipseTop::BuildExtrusion(TExtrusionBody* AFurn)
{
  TParamFurnCustom::BuildExtrusion(AFurn);
  FHeightDef = DefaultHeight;
  FRodThickness = DefaultWidth;
  const double c = EllipseTopHeight(Y1, Y2);
  const double e = EllipseTopWidth(Hole1().d, Hole2().d);
  // The oval hangs below the origin, from -Z down to -c - e. For c = 25 and e = 20 its lower edge
  // is at -45, which the holder's FYRod relies on.
  AFurn->Contour().AddRoundRect(-e / 2, -c - e, e / 2, -Z, e / 2);
  FinishTube(AFurn);
}

std::string TParamFurnRodTubeEllipseTop::GetCategoryName() const
{
  return TranslateText("Штанга трубчатая овальная к полке");
}

// --- pull-out rod -----------------------------------------------------------------------

TParamFurnRodTelescopic::TParamFurnRodTelescopic()
    : TParamFurnCustom(TParamFurnType::pftRodTelescopic), FHole(NewBlindHole())
{
}

TParamFurnRodTelescopic::~TParamFurnRodTelescopic() = default;

void TParamFurnRodTelescopic::DescribeProperties(TPropertyTableBuilder<TParamFurnRodTelescopic>& t)
{
  t.Object("Hole", &TParamFurnRodTelescopic::FHole);
  t.Float("X", &TParamFurnRodTelescopic::X);
  t.Float("Y1", &TParamFurnRodTelescopic::Y1);
  t.Float("Y2", &TParamFurnRodTelescopic::Y2);
  t.Float("L", &TParamFurnRodTelescopic::L);
}

void TParamFurnRodTelescopic::AddBracket(T3DObjectList* Asm, double Z) const
{
  const double d = FHole->d, r = d / 2, a = X / 2;
  // The plate is turned flat below, so its thickness fills y from -5 to 0. Its length of 6 * d is
  // centred on the given Z, as is the hanger's.
  TExtrusionBody* plate = NewBody(Asm, Material(), Material(), 5, TVector3d(0, -5, Z));
  plate->Contour().AddRoundRect(-0.65 * X, -3 * d, 0.65 * X, 3 * d, 1.5);
  plate->Contour().AddCircle(-a, 0, r);
  plate->Contour().AddCircle(a, 0, r);
  plate->Rotate(XAxis, -HalfPi);

  T2DElemList& hanger = NewBody(Asm, Material(), Material(), 6 * d, TVector3d(0, -25, Z - 3 * d))->Contour();
  hanger.AddRectangle(T2DPoint(-3.75, 0), T2DPoint(3.75, 20));
  // This window, 5 by 5, spans y from -21.5 to -16.5 and x from -2.5 to 2.5, exactly the upper bar
  // of the rail made in Build. Moving either means moving the other.
  hanger.AddRectangle(T2DPoint(-2.5, 3.5), T2DPoint(2.5, 8.5));
}

void TParamFurnRodTelescopic::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  TFurnAsm* assembly = NewAssembly(AFurn, Material());
  // Half of what Y2 leaves of the length goes to each end: L = 400 and Y2 = 300 give b = 50, with
  // hole pairs at -50 and -350, 300 apart.
  const double a = X / 2, b = (L - Y2) / 2;
  const auto holePair = [&](double Z) {
    AddHoleFastener(assembly, *FHole, TVector3d(a, 0, Z), YAxis);
    AddHoleFastener(assembly, *FHole, TVector3d(-a, 0, Z), YAxis);
  };
  holePair(-b);
  holePair(b - L);
  AddBracket(assembly, -b);
  AddBracket(assembly, b - L);
  // The optional third pair is measured from the rear one towards the front: with the numbers
  // above, Y1 = 100 puts it at -250. Holes and bracket are added together, so each bracket has its
  // screws.
  if (std::abs(Y1) >= MinMeasure) {
    holePair(b - L + Y1);
    AddBracket(assembly, b - L + Y1);
  }

  TExtrusionBody* rail = NewBody(assembly, Material(), Material(), 5, TVector3d(-2.5, -56.5, 0));
  rail->Contour().AddRoundRect(0, 0, L, 40, 8);
  rail->Contour().AddRoundRect(5, 5, L - 5, 35, 8);
  // The turn lays L along negative Z, where the brackets are, and the thickness across X from -2.5
  // to 2.5.
  rail->Rotate(YAxis, HalfPi);
}

std::string TParamFurnRodTelescopic::GetCategoryName() const { return TranslateText("Штанга выдвижная"); }

// --- holder -----------------------------------------------------------------------------

TParamFurnRodHolder::~TParamFurnRodHolder() = default;

// Has to run before Build, which makes no holder parts without FRod. The thickness is only used as
// the depth of the hole through the shelf, for the shelf-hung oval.
void TParamFurnRodHolder::Prepare(const TParamFurnCustom* RP, double AThickness)
{
  FRod = TParamFurnCustom::MakeCopy(RP);
  FThickness = AThickness;
}

void TParamFurnRodHolder::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  if (!FRod)
    return;
  TFurnAsm* assembly = NewAssembly(AFurn, Material());
  switch (FRod->FurnType()) {
  case TParamFurnType::pftRodTubeCircle:
    BuildForCircle(assembly);
    break;
  case TParamFurnType::pftRodTubeEllipseSide:
    BuildForEllipseSide(assembly);
    break;
  case TParamFurnType::pftRodTubeEllipseTop:
    BuildForEllipseTop(assembly);
    break;
  // Other kinds, the pull-out rod among them, get no holder parts, and the assembly made above
  // stays without them.
  default:
    break;
  }
}

void TParamFurnRodHolder::BuildForCircle(T3DObjectList* Asm)
{
  TParamFurnCustom& rod = *FRod;
  const double X = RodFloat(rod, "X"), Y1 = RodFloat(rod, "Y1"), Y2 = RodFloat(rod, "Y2");
  // The tube is centred on the origin, so subtracting its radius makes Y1 count from the tube's
  // lowest point: Y1 = 12.5 lands on the centre.
  if (THoleFastener* hole1 = RodHole(rod, "Hole1"))
    AddHoleFastener(Asm, *hole1, TVector3d(0, Y1 - RoundTubeRadius, 0), ZAxis);
  // A Y2 of zero means no second row. Otherwise Hole2 is used twice, X apart and even about the
  // centre line.
  if (std::abs(Y2) >= MinMeasure)
    if (THoleFastener* hole2 = RodHole(rod, "Hole2")) {
      AddHoleFastener(Asm, *hole2, TVector3d(-X / 2, Y2 - RoundTubeRadius, 0), ZAxis);
      AddHoleFastener(Asm, *hole2, TVector3d(X / 2, Y2 - RoundTubeRadius, 0), ZAxis);
    }
  // The flange fills Z from -2 to 0 with a radius of 16.25. The socket continues from -17 to -2,
  // and its inner radius is the tube's own.
  NewBody(Asm, Material(), Material(), 2, TVector3d(0, 0, -2))->Contour().AddCircle(0, 0, 1.3 * RoundTubeRadius);
  T2DElemList& socket = NewBody(Asm, Material(), Material(), 15, TVector3d(0, 0, -17))->Contour();
  socket.AddCircle(0, 0, 1.1 * RoundTubeRadius);
  socket.AddCircle(0, 0, RoundTubeRadius);
}

void TParamFurnRodHolder::BuildForEllipseSide(T3DObjectList* Asm)
{
  TParamFurnCustom& rod = *FRod;
  const char* holeKeys[] = {"Hole1", "Hole2", "Hole3"};
  const double ys[] = {RodFloat(rod, "Y1"), RodFloat(rod, "Y2"), RodFloat(rod, "Y3")};
  double d = 0;
  // A missing hole counts as diameter 0, so it cannot widen the oval.
  for (const char* key : holeKeys)
    d = std::max(d, Diameter(RodHole(rod, key)));
  const double R = d / 2 + 5;
  const double H = std::max({ys[0], ys[1], ys[2]}) + 2 * R;
  const double Z = RodFloat(rod, "Z");

  for (int i = 0; i < 3; ++i)
    if (std::abs(ys[i]) >= MinMeasure)
      if (THoleFastener* hole = RodHole(rod, holeKeys[i]))
        AddHoleFastener(Asm, *hole, TVector3d(0, ys[i], 0), ZAxis);

  // The flange stands 4 outside the tube's oval on all sides. A zero Z would give a body with no
  // thickness, so 0.1 is used instead.
  NewBody(Asm, Material(), Material(), std::abs(Z) >= MinMeasure ? Z : 0.1, TVector3d(0, 0, -Z))
      ->Contour()
      .AddRoundRect(-R - 4, -4, R + 4, H + 4, R + 4);

  // The socket is a U with walls 4 thick, open at the top and 15 deep. For R = 7.5 and H = 47 its
  // arms end at 39.5. The outer arc passes under the centre one way and the inner one comes back
  // the other way, which closes the outline.
  T2DElemList& c = NewBody(Asm, Material(), Material(), 15, TVector3d(0, 0, -Z - 15))->Contour();
  c.AddLine(T2DPoint(-R, H - R), T2DPoint(-R - 4, H - R));
  c.AddLine(T2DPoint(-R - 4, H - R), T2DPoint(-R - 4, R));
  c.AddArc(T2DPoint(-R - 4, R), T2DPoint(R + 4, R), T2DPoint(0, R), true);
  c.AddLine(T2DPoint(R + 4, R), T2DPoint(R + 4, H - R));
  c.AddLine(T2DPoint(R + 4, H - R), T2DPoint(R, H - R));
  c.AddLine(T2DPoint(R, H - R), T2DPoint(R, R));
  c.AddArc(T2DPoint(R, R), T2DPoint(-R, R), T2DPoint(0, R), false);
  c.AddLine(T2DPoint(-R, R), T2DPoint(-R, H - R));
}

void TParamFurnRodHolder::BuildForEllipseTop(T3DObjectList* Asm)
{
  TParamFurnCustom& rod = *FRod;
  const double X = RodFloat(rod, "X"), Y1 = RodFloat(rod, "Y1"), Y2 = RodFloat(rod, "Y2");
  const double Z = RodFloat(rod, "Z");
  THoleFastener* hole1 = RodHole(rod, "Hole1");
  THoleFastener* hole2 = RodHole(rod, "Hole2");
  THoleFastener* hole3 = RodHole(rod, "Hole3");
  const double c = EllipseTopHeight(Y1, Y2);
  const double e = EllipseTopWidth(Diameter(hole1), Diameter(hole2));
  const double r = e / 2;
  // The plate reaches half as far again as the shelf hole: X = 30 gives 45.
  const double W = std::abs(X) < MinMeasure ? 20 : 1.5 * X;
  const double m = std::max(Y1, Y2);
  const double YR = c - m + r;

  // This hole goes up through the shelf, so its depth is the thickness from Prepare. It needs no
  // measure to be placed, unlike the two below, which a zero Y leaves out.
  if (hole3)
    AddHoleFastener(Asm, *hole3, TVector3d(0, 0, -X), YAxis, FThickness);
  if (hole1 && std::abs(Y1) >= MinMeasure)
    AddHoleFastener(Asm, *hole1, TVector3d(0, -Y1, 0), ZAxis);
  if (hole2 && std::abs(Y2) >= MinMeasure)
    AddHoleFastener(Asm, *hole2, TVector3d(0, -Y2, 0), ZAxis);

  // Shifted down by Z, the arch starts right under the top plate, which fills y from -Z to 0.
  T2DElemList& arch = NewBody(Asm, Material(), Material(), Z, TVector3d(0, -Z, -Z))->Contour();
  arch.AddLine(T2DPoint(-r - 2, 0), T2DPoint(-r - 2, 2 - m));
  arch.AddArc(T2DPoint(-r - 2, 2 - m), T2DPoint(r + 2, 2 - m), T2DPoint(0, 2 - m), true);
  arch.AddLine(T2DPoint(r + 2, 2 - m), T2DPoint(r + 2, 0));
  arch.AddLine(T2DPoint(r + 2, 0), T2DPoint(-r - 2, 0));

  // The cradle's arc is centred on the lower hole, and its arms rise 0.55 of the height above it:
  // m = 45 and c = 25 give arms from -45 to -31.25. Its inner radius r is half the tube's width,
  // so the tube lies against it.
  const double y0 = -m, y1 = -m + 0.55 * c;
  T2DElemList& cradle = NewBody(Asm, Material(), Material(), 20, TVector3d(0, 0, -Z - 20))->Contour();
  cradle.AddLine(T2DPoint(-r - 2, y1), T2DPoint(-r - 2, y0));
  cradle.AddArc(T2DPoint(-r - 2, y0), T2DPoint(r + 2, y0), T2DPoint(0, y0), true);
  cradle.AddLine(T2DPoint(r + 2, y0), T2DPoint(r + 2, y1));
  cradle.AddLine(T2DPoint(r + 2, y1), T2DPoint(r, y1));
  cradle.AddLine(T2DPoint(r, y1), T2DPoint(r, y0));
  cradle.AddArc(T2DPoint(r, y0), T2DPoint(-r, y0), T2DPoint(0, y0), false);
  cradle.AddLine(T2DPoint(-r, y0), T2DPoint(-r, y1));
  cradle.AddLine(T2DPoint(-r, y1), T2DPoint(-r - 2, y1));

  TExtrusionBody* plate = NewBody(Asm, Material(), std::string(), Z, TVector3d(0, -Z, 0));
  plate->Contour().AddRectangle(T2DPoint(-r - 2, 0), T2DPoint(r + 2, W));
  plate->Contour().AddCircle(0, X, Diameter(hole3) / 2);
  // The turn lays W along negative Z, which brings the circle drawn at y = X to z = -X, in line
  // with Hole3.
  plate->Rotate(XAxis, -HalfPi);

  // Added to the tube's lower edge at -c - e, this gives -m - r, the inside bottom of the cradle.
  // For Y1 = 20, Y2 = 45 and e = 20 it is 25 - 45 + 10 = -10, taking the edge from -45 to -55.
  FYRod = YR;
}

std::string TParamFurnRodHolder::GetCategoryName() const { return TranslateText("Штангодержатель"); }

// --- registration -----------------------------------------------------------------------

void RegisterWardrobeRods(TParamFurnFactory& Factory)
{
  // The holder's Build switches on these three tube types, so a new tube kind needs a case there
  // as well as an entry here.
  Factory.Register(TParamFurnType::pftRodTubeCircle, ParamFurnCreator<TParamFurnRodTubeCircle>());
  Factory.Register(TParamFurnType::pftRodTubeEllipseSide, ParamFurnCreator<TParamFurnRodTubeEllipseSide>());
  Factory.Register(TParamFurnType::pftRodTubeEllipseTop, ParamFurnCreator<TParamFurnRodTubeEllipseTop>());
  Factory.Register(TParamFurnType::pftRodTelescopic, ParamFurnCreator<TParamFurnRodTelescopic>());
  Factory.Register(TParamFurnType::pftRodHolder, ParamFurnCreator<TParamFurnRodHolder>());
}
