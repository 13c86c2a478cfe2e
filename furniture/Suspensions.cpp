/*
 * Builds the metal parts and screw holes of six cabinet hangers. Each Build runs the base step,
 * opens an assembly in AFurn, then adds hole fittings and extruded bodies to it, sized partly from
 * stored fields and partly from fixed numbers. Left or right and the depths of holes through
 * panels come from Prepare and are not in the property tables, so kinds that have a Prepare need
 * it before Build. Outlines are drawn in a body's own XY plane and extruded along Z; parts that
 * must lie another way get a quarter turn afterwards. Sizes that Build works out for the accessors
 * are 0 until it has run.
 */
#include "furniture/Suspensions.h"

#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamItemParts.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/ObjectList3D.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>

using namespace ParamItemParts;

// --- base -------------------------------------------------------------------------------

void TParamFurnSuspensionCustom::DescribeProperties(TPropertyTableBuilder<TParamFurnSuspensionCustom>& t)
{
  t.Enum("SuspensionType", &TParamFurnSuspensionCustom::SuspensionType);
}

std::string TParamFurnSuspensionCustom::GetCategoryName() const { return TranslateText("Подвеска"); }

// --- in front of the rear wall ----------------------------------------------------------

TParamFurnSuspensionFrontWall::TParamFurnSuspensionFrontWall()
    : TParamFurnSuspensionCustom(TParamFurnType::pftSuspensionFrontWall), FHole(NewBlindHole())
{
}

TParamFurnSuspensionFrontWall::~TParamFurnSuspensionFrontWall() = default;

void TParamFurnSuspensionFrontWall::DescribeProperties(TPropertyTableBuilder<TParamFurnSuspensionFrontWall>& t)
{
  t.Float("X1", &TParamFurnSuspensionFrontWall::X1);
  t.Float("X2", &TParamFurnSuspensionFrontWall::X2);
  t.Float("Y1", &TParamFurnSuspensionFrontWall::Y1);
  t.Float("Y2", &TParamFurnSuspensionFrontWall::Y2);
  t.Float("A", &TParamFurnSuspensionFrontWall::A);
  t.Float("B", &TParamFurnSuspensionFrontWall::B);
  t.Object("Hole", &TParamFurnSuspensionFrontWall::FHole);
}

void TParamFurnSuspensionFrontWall::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  TFurnAsm* assembly = NewAssembly(AFurn, Material());
  FThickness = 12;
  // A left bracket is drilled from its outer face, a right one from its inner face.
  const double z = FOrLeft ? 12 : 0;
  const TVector3d dir = FOrLeft ? ZAxis : NegZAxis;
  // X2 is a step from the first hole, while Y2 is measured from the top just as Y1 is: X1 = 10, X2
  // = 32, Y1 = 15, Y2 = 35 puts the holes at (10, -15) and (42, -35). Both calls take the one
  // FHole record, so its sizes apply to both holes.
  AddHoleFastener(assembly, *FHole, TVector3d(X1, -Y1, z), dir);
  AddHoleFastener(assembly, *FHole, TVector3d(X1 + X2, -Y2, z), dir);

  NewBody(assembly, Material(), Material(), 12)->Contour().AddRoundRect(0, -50, 80, 0, 5);
  // Starting at 1.8 centres the 8.4 thick hook in the 12 thick plate: 1.8 + 8.4 + 1.8 = 12. A
  // change to one of these numbers needs the others to follow.
  AddPolygon(NewBody(assembly, Material(), Material(), 8.4, TVector3d(0, 0, 1.8))->Contour(),
             {{0, -10}, {-24, -10}, {-24, -20}, {-17, -13}, {0, -13}});
}

std::string TParamFurnSuspensionFrontWall::GetCategoryName() const
{
  return TranslateText("Подвеска перед задней стенкой");
}

// --- behind the rear wall ---------------------------------------------------------------

TParamFurnSuspensionRearWall::TParamFurnSuspensionRearWall()
    : TParamFurnSuspensionCustom(TParamFurnType::pftSuspensionRearWall), FHole(NewBlindHole()),
      FHole1(std::make_unique<THoleFastener>())
{
}

TParamFurnSuspensionRearWall::~TParamFurnSuspensionRearWall() = default;

void TParamFurnSuspensionRearWall::DescribeProperties(TPropertyTableBuilder<TParamFurnSuspensionRearWall>& t)
{
  t.Float("X1", &TParamFurnSuspensionRearWall::X1);
  t.Float("Y1", &TParamFurnSuspensionRearWall::Y1);
  t.Float("Y2", &TParamFurnSuspensionRearWall::Y2);
  t.Float("Y3", &TParamFurnSuspensionRearWall::Y3);
  t.Float("Y4", &TParamFurnSuspensionRearWall::Y4);
  t.Float("Y5", &TParamFurnSuspensionRearWall::Y5);
  t.Float("X2", &TParamFurnSuspensionRearWall::X2);
  t.Object("Hole", &TParamFurnSuspensionRearWall::FHole);
  t.Object("Hole1", &TParamFurnSuspensionRearWall::FHole1);
}

// Stores the values for the next Build and changes no geometry by itself. ALGabZ then sets the
// plate's thickness, the Z of the drilled faces and the hook's length, while ALBack only sets the
// depth of the holes through the rear wall.
void TParamFurnSuspensionRearWall::Prepare(bool AOrLeft, double ALBack, double ALGabZ)
{
  FOrLeft = AOrLeft;
  FLBack = ALBack;
  FLGabZ = ALGabZ;
}

void TParamFurnSuspensionRearWall::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  TFurnAsm* assembly = NewAssembly(AFurn, Material());
  // X2 is half the plate's width, which is why the through holes at x = X2 fall on its centre
  // line.
  FThicknessX = 2 * X2;
  FThicknessZ = FLGabZ;

  // Each hole is measured from the one before, whether that one is drilled or not.
  const double x = FOrLeft ? 0 : 2 * X2;
  // The side holes start on the plate's edge, x = 0 for a left bracket and 2 * X2 for a right one,
  // and point away from the plate. Start and direction must switch together.
  const TVector3d sideDir = FOrLeft ? NegXAxis : XAxis;
  const struct {
    double Step, Y;
  } sideHoles[] = {{Y1, -Y1}, {Y2, -Y1 - Y2}, {Y3, -Y1 - Y2 - Y3}};
  // A zero step drops its own hole only, and the sums carry on: Y1 = 10, Y2 = 0, Y3 = 20 drills at
  // -10 and -30.
  for (const auto& hole : sideHoles)
    if (std::abs(hole.Step) >= MinMeasure)
      AddHoleFastener(assembly, *FHole, TVector3d(x, hole.Y, FLGabZ - X1), sideDir);
  // Y4 counts from the first side hole, not the last, and Y5 counts on from Y4: Y1 = 10, Y4 = 15,
  // Y5 = 30 gives -25 and -55. The depth is FLBack, passed in here, so it follows the wall given
  // to Prepare.
  if (std::abs(Y4) >= MinMeasure)
    AddHoleFastener(assembly, *FHole1, TVector3d(X2, -Y1 - Y4, FLGabZ), ZAxis, FLBack);
  if (std::abs(Y5) >= MinMeasure)
    AddHoleFastener(assembly, *FHole1, TVector3d(X2, -Y1 - Y4 - Y5, FLGabZ), ZAxis, FLBack);

  // The lower edge lies 15 below the third side hole's position: steps of 10, 20 and 30 make a
  // plate 75 high.
  NewBody(assembly, Material(), Material(), FLGabZ)->Contour().AddRoundRect(0, -(Y1 + Y2 + Y3 + 15), 2 * X2, 0, 1);
  TExtrusionBody* hook = NewBody(assembly, Material(), Material(), FLGabZ, TVector3d(0.5 * FLGabZ + 10, -0.5 * Y1, 0));
  AddPolygon(hook->Contour(), {{0, 0}, {-10, 0}, {-10, -15}, {-5.5, -15}, {-5.5, -4.5}, {0, -4.5}});
  // The turn makes the extrusion run along X, backwards from its starting point. With FLGabZ = 16
  // the hook starts at x = 18 and ends at 2, centred on x = 10, so the start and the sign of the
  // turn belong together.
  hook->Rotate(YAxis, -HalfPi);
}

std::string TParamFurnSuspensionRearWall::GetCategoryName() const
{
  return TranslateText("Подвеска за задней стенкой");
}

// --- cup in the rear wall ---------------------------------------------------------------

TParamFurnSuspensionCutOnRear::TParamFurnSuspensionCutOnRear()
    : TParamFurnSuspensionCustom(TParamFurnType::pftSuspensionCutOnRear), FHole(NewBlindHole())
{
}

TParamFurnSuspensionCutOnRear::~TParamFurnSuspensionCutOnRear() = default;

void TParamFurnSuspensionCutOnRear::DescribeProperties(TPropertyTableBuilder<TParamFurnSuspensionCutOnRear>& t)
{
  t.Float("A", &TParamFurnSuspensionCutOnRear::A);
  t.Float("B", &TParamFurnSuspensionCutOnRear::B);
  t.Object("Hole", &TParamFurnSuspensionCutOnRear::FHole);
}

void TParamFurnSuspensionCutOnRear::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  TFurnAsm* assembly = NewAssembly(AFurn, Material());
  // The whole cup is sized from the hole record, so d and h must be set before Build.
  const double r = FHole->d / 2, t = FHole->h;
  AddHoleFastener(assembly, *FHole, TVector3d(), ZAxis);

  // Two concentric circles in one contour leave just the wall between them.
  const auto ring = [&](double Thickness, double Z, double Outer, double Inner) {
    T2DElemList& c = NewBody(assembly, Material(), Material(), Thickness, TVector3d(0, 0, Z))->Contour();
    c.AddCircle(0, 0, Outer);
    c.AddCircle(0, 0, Inner);
  };
  // With d = 35 and h = 12 the sleeve runs from Z = 0 to 12 between radii 17.5 and 16, and the
  // collar from -1.5 to 0 between 19.5 and 16, overlapping the panel's face by 2 all round.
  ring(t, 0, r, r - 1.5);
  ring(1.5, -1.5, r + 2, r - 1.5);
  // The bottom fills the sleeve's inner radius and ends level with it: for h = 12 it lies from
  // 10.5 to 12.
  NewBody(assembly, Material(), Material(), 1.5, TVector3d(0, 0, t - 1.5))->Contour().AddCircle(0, 0, r - 1.5);
}

std::string TParamFurnSuspensionCutOnRear::GetCategoryName() const
{
  return TranslateText("Подвеска чашка на задней стенке");
}

// --- keyhole plate ----------------------------------------------------------------------

void TParamFurnSuspensionPlankOnSide::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  TFurnAsm* assembly = NewAssembly(AFurn, Material());
  FFromTopY = 39;
  T2DElemList& c = NewBody(assembly, Material(), std::string(), 2, TVector3d(0, 0, -2))->Contour();
  // Each segment starts where the last one ended, so the outline closes. The half circle of radius
  // 5 on top of the 55 high sides brings the plate's top to 60.
  c.AddLine(T2DPoint(5, 0), T2DPoint(-5, 0));
  c.AddLine(T2DPoint(-5, 0), T2DPoint(-5, 55));
  c.AddArc(T2DPoint(-5, 55), T2DPoint(5, 55), T2DPoint(0, 55), false);
  c.AddLine(T2DPoint(5, 55), T2DPoint(5, 0));
  c.AddCircle(0, 9, 2);
  c.AddCircle(0, 18, 2);
  // The keyhole: a 3.5 head whose 2-wide slot rises 10 above the head's chord.
  const double k = 43.2 + std::sqrt(3.5 * 3.5 - 2 * 2);
  // This arc has to go the long way round, under the head's centre, leaving the head open only
  // where the slot joins it. Here k is about 46.07, so the slot's sides end at 56.07 and its round
  // end at 58.07, still below the plate's top at 60.
  c.AddArc(T2DPoint(2, k), T2DPoint(-2, k), T2DPoint(0, 43.2), false);
  c.AddLine(T2DPoint(-2, k), T2DPoint(-2, k + 10));
  c.AddArc(T2DPoint(-2, k + 10), T2DPoint(2, k + 10), T2DPoint(0, k + 10), false);
  c.AddLine(T2DPoint(2, k + 10), T2DPoint(2, k));
}

std::string TParamFurnSuspensionPlankOnSide::GetCategoryName() const
{
  return TranslateText("Подвеска пластина на боковине");
}

// --- angle on the top -------------------------------------------------------------------

TParamFurnSuspensionCornetOnCover::TParamFurnSuspensionCornetOnCover()
    : TParamFurnSuspensionCustom(TParamFurnType::pftSuspensionCornetOnCover), FHole(std::make_unique<THoleFastener>())
{
  FHole->h = 0;
}

TParamFurnSuspensionCornetOnCover::~TParamFurnSuspensionCornetOnCover() = default;

void TParamFurnSuspensionCornetOnCover::DescribeProperties(
    TPropertyTableBuilder<TParamFurnSuspensionCornetOnCover>& t)
{
  t.Float("B", &TParamFurnSuspensionCornetOnCover::B);
  t.Object("Hole", &TParamFurnSuspensionCornetOnCover::FHole);
}

void TParamFurnSuspensionCornetOnCover::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  TFurnAsm* assembly = NewAssembly(AFurn, Material());
  // The hole runs down through the top panel, with its depth taken from Prepare's thickness.
  AddHoleFastener(assembly, *FHole, TVector3d(0, 0, B), NegYAxis, FTopThickness);

  T2DElemList& upright = NewBody(assembly, Material(), Material(), 3, TVector3d(-5, 0, 0))->Contour();
  upright.AddRectangle(T2DPoint(0, 0), T2DPoint(10, 25));
  // The slot is 3 wide and the head's radius is 3, so its sides meet the circle s = 2.6 above the
  // centre, at y = 12.6. Another value would leave the outline open at the joints.
  const double s = std::sqrt(3 * 3 - 1.5 * 1.5);
  upright.AddArc(T2DPoint(6.5, 10 + s), T2DPoint(3.5, 10 + s), T2DPoint(5, 10), false);
  upright.AddLine(T2DPoint(3.5, 10 + s), T2DPoint(3.5, 20));
  upright.AddArc(T2DPoint(3.5, 20), T2DPoint(6.5, 20), T2DPoint(5, 20), false);
  upright.AddLine(T2DPoint(6.5, 20), T2DPoint(6.5, 10 + s));

  TExtrusionBody* lying = NewBody(assembly, Material(), Material(), 3, TVector3d(-5, 3, 3));
  lying->Contour().AddRectangle(T2DPoint(0, 0), T2DPoint(10, 25));
  // The turn lays the plate flat: its thickness goes from y = 3 down to 0 and its length along Z
  // from 3 to 28, so it begins where the 3 thick upright ends.
  lying->Rotate(XAxis, HalfPi);

  TExtrusionBody* gusset = NewBody(assembly, Material(), Material(), 10, TVector3d(5, 3, 3));
  AddPolygon(gusset->Contour(), {{0, 0}, {0, 3}, {3, 0}});
  // The turn sends the thickness of 10 towards negative X, so starting at x = 5 covers -5 to 5,
  // the width of both plates. The triangle then fills their inner corner.
  gusset->Rotate(YAxis, -HalfPi);
}

std::string TParamFurnSuspensionCornetOnCover::GetCategoryName() const
{
  return TranslateText("Подвеска уголок на крышке");
}

// --- hinged bracket ---------------------------------------------------------------------

TParamFurnSuspensionHingeOnSide::TParamFurnSuspensionHingeOnSide()
    : TParamFurnSuspensionCustom(TParamFurnType::pftSuspensionHingeOnSide), FHole1(NewBlindHole()),
      FHole2(NewBlindHole())
{
}

TParamFurnSuspensionHingeOnSide::~TParamFurnSuspensionHingeOnSide() = default;

void TParamFurnSuspensionHingeOnSide::DescribeProperties(TPropertyTableBuilder<TParamFurnSuspensionHingeOnSide>& t)
{
  t.Float("X1", &TParamFurnSuspensionHingeOnSide::X1);
  t.Float("X2", &TParamFurnSuspensionHingeOnSide::X2);
  t.Float("Y1", &TParamFurnSuspensionHingeOnSide::Y1);
  t.Float("Y2", &TParamFurnSuspensionHingeOnSide::Y2);
  t.Float("A", &TParamFurnSuspensionHingeOnSide::A);
  t.Float("B", &TParamFurnSuspensionHingeOnSide::B);
  t.Object("Hole1", &TParamFurnSuspensionHingeOnSide::FHole1);
  t.Object("Hole2", &TParamFurnSuspensionHingeOnSide::FHole2);
}

void TParamFurnSuspensionHingeOnSide::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  TFurnAsm* assembly = NewAssembly(AFurn, Material());
  // The holes sit at 0.5 and 1.5 times X2 on a plate 2.5 times X2 wide: X2 = 20 gives holes at 10
  // and 30 and a width of 50.
  const double c = 2.5 * X2, x0 = 0.5 * X2;
  // The plate reaches 1.4 times the lower hole's distance, so Y1 = 10 and Y2 = 50 make it 70 high.
  // The 0.0 keeps the height from going negative.
  const double D = 1.4 * std::max({0.0, Y1, Y2});
  FThicknessZ = 7;
  FThicknessX = x0;

  const double z = FOrLeft ? 7 : 0;
  const TVector3d dir = FOrLeft ? ZAxis : NegZAxis;
  AddHoleFastener(assembly, *FHole1, TVector3d(x0, -Y1, z), dir);
  AddHoleFastener(assembly, *FHole2, TVector3d(x0 + X2, -Y2, z), dir);

  T2DElemList& plate = NewBody(assembly, Material(), Material(), 7)->Contour();
  plate.AddRoundRect(0, -D, c, 0, 3);
  // The circles open the plate at the same centres as the fittings above, so a moved hole must be
  // moved in both places.
  plate.AddCircle(x0, -Y1, FHole1->d / 2);
  plate.AddCircle(x0 + X2, -Y2, FHole2->d / 2);

  const double D2 = D / 2, f = D2 / 2;
  // The knuckles take the middle half of the plate's height: for D = 70 they run from -17.5 to
  // -52.5. This one lies level with the plate and ends at its edge, x = 0.
  NewBody(assembly, Material(), Material(), 7)->Contour().AddRoundRect(x0 - X1, -D2 - f, 0, -f, 1);
  // The outer two sit directly before and behind the middle one in Z, so the stack runs from -7 to
  // 14. They are only 0.2 * X1 wide and share its far edge.
  for (const double kz : {7.0, -7.0})
    NewBody(assembly, Material(), Material(), 7, TVector3d(0, 0, kz))
        ->Contour()
        .AddRoundRect(x0 - X1, -D2 - f, x0 - 0.8 * X1, -f, 1);
}

std::string TParamFurnSuspensionHingeOnSide::GetCategoryName() const
{
  return TranslateText("Подвеска шарнир на боковине");
}

// --- registration -----------------------------------------------------------------------

void RegisterSuspensions(TParamFurnFactory& Factory)
{
  // Each type value is paired with the class whose constructor passes that same value to the base,
  // and the two must stay matched.
  Factory.Register(TParamFurnType::pftSuspensionFrontWall, ParamFurnCreator<TParamFurnSuspensionFrontWall>());
  Factory.Register(TParamFurnType::pftSuspensionRearWall, ParamFurnCreator<TParamFurnSuspensionRearWall>());
  Factory.Register(TParamFurnType::pftSuspensionCutOnRear, ParamFurnCreator<TParamFurnSuspensionCutOnRear>());
  Factory.Register(TParamFurnType::pftSuspensionPlankOnSide, ParamFurnCreator<TParamFurnSuspensionPlankOnSide>());
  Factory.Register(TParamFurnType::pftSuspensionCornetOnCover, ParamFurnCreator<TParamFurnSuspensionCornetOnCover>());
  Factory.Register(TParamFurnType::pftSuspensionHingeOnSide, ParamFurnCreator<TParamFurnSuspensionHingeOnSide>());
}
