/*
 * Builds the geometry of small fittings: locks, a plank, a light, a clip and a saddle. Each Build
 * runs the base class first, then creates an assembly, or reuses the one its parent class made,
 * and fills it with extruded bodies sized from the item's parameters. Hole fasteners come from
 * hole records that the item owns and stores with its properties. Depending on the item they are
 * added to the block itself or to the assembly.
 */
#include "furniture/SmallFittings.h"

#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamItemParts.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/ObjectList3D.h"
#include "services/Localization.h"

#include <algorithm>

using namespace ParamItemParts;

namespace {

// The locks' and the plank's bodies have neither a material name nor a name.
TExtrusionBody* NewPlainBody(T3DObjectList* Owner, double Thickness, const TVector3d& Position = TVector3d())
{
  return NewBody(Owner, std::string(), std::string(), Thickness, Position);
}

// The fitting of a hole record, made even for a diameter 0, owned by the block.
TFastener* AddRecordFastener(T3DObjectList* AFurn, TParamFurnHole& Record, const TVector3d& Axis, double Angle,
                             const TVector3d& Position)
{
  return AddMadeFastener(AFurn, Record.Hole(), Axis, Angle, Position);
}

// Gives each slot a record of its own, because the property getters and the builds use the slots
// without testing for null.
template <class T, size_t N>
void FillHoleRecords(std::array<std::unique_ptr<T>, N>& Holes)
{
  for (auto& hole : Holes)
    hole = std::make_unique<T>();
}

} // namespace

// --- locks ------------------------------------------------------------------------------

void TParamFurnCustomCastle::DescribeProperties(TPropertyTableBuilder<TParamFurnCustomCastle>& t)
{
  using C = TParamFurnCustomCastle;
  t.Float("L1", &C::L1);
  t.Float("L2", &C::L2);
  t.Float("Z1", &C::Z1);
  t.Float("Z2", &C::Z2);
  t.Float("S", &C::S);
  t.Integer("HoleCount", &C::HoleCount);
  // The number in the stored name is the array index plus one. All four records are described
  // whatever HoleCount is, so those beyond the count belong to the properties too.
  t.Object("Hole1", [](const C& o) { return o.FHoles[0].get(); });
  t.Object("Hole2", [](const C& o) { return o.FHoles[1].get(); });
  t.Object("Hole3", [](const C& o) { return o.FHoles[2].get(); });
  t.Object("Hole4", [](const C& o) { return o.FHoles[3].get(); });
}

TParamFurnCustomCastle::TParamFurnCustomCastle(TParamFurnType AType) : TParamFurnCustom(AType)
{
  FillHoleRecords(FHoles);
}

TParamFurnCustomCastle::~TParamFurnCustomCastle() = default;

void TParamFurnCustomCastle::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  TFurnAsm* assembly = NewAssembly(AFurn, Material());
  // The case is 2 * S + 3 thick and its upper face lies at z = 0. With S = 6.5 it is 16 thick and
  // starts at z = -16. Its front edge is x = 0, and it reaches back by L2.
  NewPlainBody(assembly, 2 * S + 3, TVector3d(0, 0, -(2 * S + 3)))
      ->Contour()
      .AddRectangle(T2DPoint(-L2, -L1 / 2), T2DPoint(0, L1 / 2));
  // The bolt is 3 thick and sits midway in the case, with S left on both sides: for S = 6.5 it
  // covers z = -9.5 to -6.5 inside -16 to 0. It is half as high as the case and sticks out by Z2 -
  // Z1, so Z1 = 20 and Z2 = 30 give 10.
  NewPlainBody(assembly, 3, TVector3d(0, 0, -(S + 3)))
      ->Contour()
      .AddRectangle(T2DPoint(0, -L1 / 4), T2DPoint(Z2 - Z1, L1 / 4));
  // HoleCount is a stored number and may not fit the array. A larger count is cut to the array
  // size, and the signed comparison keeps a negative one negative, so the loop does not run.
  for (int i = 0; i < std::min<int>(HoleCount, static_cast<int>(FHoles.size())); ++i) {
    TParamFurnHole& record = *FHoles[static_cast<size_t>(i)];
    // Record coordinates are measured from a point Z1 behind the front edge, so a record with X =
    // 5 and Z1 = 20 lands at x = -15. The half turn about Y points the fitting the opposite way
    // along Z.
    AddRecordFastener(AFurn, record, YAxis, Pi, TVector3d(record.X - Z1, record.Y, 0));
  }
}

std::string TParamFurnCustomCastle::GetCategoryName() const { return TranslateText("Замок"); }

TParamFurnCastleKey::TParamFurnCastleKey()
    : TParamFurnCustomCastle(TParamFurnType::pftCastleKey), FCenterHole(std::make_unique<THoleFastener>())
{
}

TParamFurnCastleKey::~TParamFurnCastleKey() = default;

void TParamFurnCastleKey::DescribeProperties(TPropertyTableBuilder<TParamFurnCastleKey>& t)
{
  t.Object("CenterHole", &TParamFurnCastleKey::FCenterHole);
}

void TParamFurnCastleKey::Build(T3DObjectList* AFurn)
{
  // Must come first: it creates the assembly that FirstAssembly then looks up.
  TParamFurnCustomCastle::Build(AFurn);
  TFurnAsm* assembly = FirstAssembly(AFurn);
  // The centre hole sits at the point from which the hole records are measured, so a change to the
  // Z1 shift in the parent's Build has to be repeated here.
  AddMadeFastener(assembly, *FCenterHole, YAxis, Pi, TVector3d(-Z1, 0, 0));
  // A cylinder of fixed length 18 starting at z = 0, as wide as the centre hole.
  NewPlainBody(assembly, 18)->Contour().AddCircle(-Z1, 0, FCenterHole->d / 2);
}

std::string TParamFurnCastleKey::GetCategoryName() const { return TranslateText("Замок"); }

std::string TParamFurnCastleLock::GetCategoryName() const { return TranslateText("Задвижка"); }

// --- plank ------------------------------------------------------------------------------

void TParamFurnPlank::DescribeProperties(TPropertyTableBuilder<TParamFurnPlank>& t)
{
  using C = TParamFurnPlank;
  t.Float("L", &C::L);
  t.Float("B", &C::B);
  t.Float("S1", &C::S1);
  t.Float("S2", &C::S2);
  t.Integer("HoleCount", &C::HoleCount);
  t.Object("Hole1", [](const C& o) { return o.FHoles[0].get(); });
  t.Object("Hole2", [](const C& o) { return o.FHoles[1].get(); });
  t.Object("Hole3", [](const C& o) { return o.FHoles[2].get(); });
}

TParamFurnPlank::TParamFurnPlank() : TParamFurnCustom(TParamFurnType::pftPlank) { FillHoleRecords(FHoles); }

TParamFurnPlank::~TParamFurnPlank() = default;

void TParamFurnPlank::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  TFurnAsm* assembly = NewAssembly(AFurn, Material());
  double xm = 0;
  bool any = false;
  // The loop also finds how far the holes reach, which the first plate's length depends on, so it
  // has to run before the bodies are made.
  for (int i = 0; i < std::min<int>(HoleCount, static_cast<int>(FHoles.size())); ++i) {
    TParamFurnHole& record = *FHoles[static_cast<size_t>(i)];
    // Y is measured from the plank's side edge and X along its length: with B = 20, a record with
    // X = 42 and Y = 10 lies on the centre line at z = -42.
    AddRecordFastener(AFurn, record, YAxis, ThreeHalfPi, TVector3d(0, record.Y - B / 2, -record.X));
    // The first hole replaces the initial 0 instead of being compared with it, so a lone negative
    // X is kept. With no holes xm stays 0.
    xm = any ? std::max(xm, record.X) : record.X;
    any = true;
  }
  // This plate is S2 thick and runs half a width past the farthest hole. For B = 20 and holes at
  // 10 and 42 it is 52 long, from z = -52 to 0.
  NewPlainBody(assembly, B / 2 + xm, TVector3d(-S2, 0, -(B / 2 + xm)))
      ->Contour()
      .AddRectangle(T2DPoint(0, -B / 2), T2DPoint(S2, B / 2));
  TExtrusionBody* second = NewPlainBody(assembly, L, TVector3d(0, 0, -S1));
  second->Contour().AddRectangle(T2DPoint(0, -B / 2), T2DPoint(S1, B / 2));
  // The quarter turn lays the length L along X and leaves S1 as the thickness in Z, so the two
  // plates stand at a right angle.
  second->Rotate(YAxis, ThreeHalfPi);
}

std::string TParamFurnPlank::GetCategoryName() const { return TranslateText("Планка"); }

// --- light ------------------------------------------------------------------------------

TParamFurnLight::TParamFurnLight() : TParamFurnCustom(TParamFurnType::pftLight), FHole(std::make_unique<THoleFastener>())
{
}

TParamFurnLight::~TParamFurnLight() = default;

void TParamFurnLight::DescribeProperties(TPropertyTableBuilder<TParamFurnLight>& t)
{
  t.Object("Hole", &TParamFurnLight::FHole);
}

void TParamFurnLight::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  TFurnAsm* assembly = NewAssembly(AFurn, Material());
  const double d = FHole->d;
  AddHoleFastener(assembly, *FHole, TVector3d(), NegZAxis, FThickness);
  // The negative thickness sends the lamp's body down from z = 0, into the hole, with the same
  // diameter as the hole.
  NewBody(assembly, Material(), Material(), -20)->Contour().AddCircle(0, 0, d / 2);
  // The rim is wider than the hole and covers its edge: for d = 60 its radius is 36 against 30.
  // The next disc, again of the hole's diameter, starts at z = 2, on top of the rim.
  NewBody(assembly, Material(), Material(), 2)->Contour().AddCircle(0, 0, 0.6 * d);
  NewBody(assembly, Material(), Material(), 2, TVector3d(0, 0, 2))->Contour().AddCircle(0, 0, d / 2);
}

std::string TParamFurnLight::GetCategoryName() const { return TranslateText("Подcветка"); }

// --- clip -------------------------------------------------------------------------------

TParamFurnClip::TParamFurnClip() : TParamFurnCustom(TParamFurnType::pftClip), FHole(NewBlindHole()) {}

TParamFurnClip::~TParamFurnClip() = default;

void TParamFurnClip::DescribeProperties(TPropertyTableBuilder<TParamFurnClip>& t)
{
  t.Object("Hole", &TParamFurnClip::FHole);
  t.Float("X", &TParamFurnClip::X);
  t.Float("Y", &TParamFurnClip::Y);
  t.Float("RNoga", &TParamFurnClip::RNoga);
}

void TParamFurnClip::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  const double d = FHole->d, r = RNoga;
  // One record serves both holes, which lie on a diagonal. X is half the distance between them but
  // Y is the whole of it: X = 16 and Y = 20 give (16, 10) and (-16, -10).
  AddHoleFastener(AFurn, *FHole, TVector3d(X, Y / 2, 0), ZAxis, 1);
  AddHoleFastener(AFurn, *FHole, TVector3d(-X, -Y / 2, 0), ZAxis, 0);
  TFurnAsm* assembly = NewAssembly(AFurn, Material());

  // The plate lies from z = -5 to 0 and reaches beyond the holes by at least d. With d = 5, X = 16
  // and Y = 20 it is 42 by 50.
  NewBody(assembly, Material(), Material(), 5, TVector3d(0, 0, -5))
      ->Contour()
      .AddRoundRect(-(d + X), -(Y + d), d + X, Y + d, 5);

  // The leg is 12 wide, and starting at y = -6 centres it on the clip once it is turned. z = -5
  // puts its origin on the plate's lower face.
  TExtrusionBody* leg = NewBody(assembly, Material(), Material(), 12, TVector3d(0, -6, -5));
  T2DElemList& c = leg->Contour();
  const T2DPoint centre(0, r);
  // Half a ring with a wall of 3, drawn as one closed path: outer arc, step inwards, inner arc
  // back the other way, step outwards. Each piece starts where the previous one ended, so their
  // order matters. RNoga has to be greater than 3, or no inner radius is left; 10 gives arcs of 10
  // and 7.
  c.AddArc(T2DPoint(r, r), T2DPoint(-r, r), centre, false);
  c.AddLine(T2DPoint(-r, r), T2DPoint(-(r - 3), r));
  c.AddArc(T2DPoint(-(r - 3), r), T2DPoint(r - 3, r), centre, true);
  c.AddLine(T2DPoint(r - 3, r), T2DPoint(r, r));
  leg->Rotate(XAxis, -HalfPi);
}

std::string TParamFurnClip::GetCategoryName() const { return TranslateText("Клипса"); }

// --- saddle -----------------------------------------------------------------------------

TParamFurnSaddle::TParamFurnSaddle() : TParamFurnCustom(TParamFurnType::pftSaddle), FHole(NewBlindHole()) {}

TParamFurnSaddle::~TParamFurnSaddle() = default;

void TParamFurnSaddle::DescribeProperties(TPropertyTableBuilder<TParamFurnSaddle>& t)
{
  t.Integer("HolesCount", &TParamFurnSaddle::HolesCount);
  t.Float("Height", &TParamFurnSaddle::Height);
  t.Object("Hole", &TParamFurnSaddle::FHole);
  t.Float("A", &TParamFurnSaddle::A);
}

void TParamFurnSaddle::Build(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  TFurnAsm* assembly = NewAssembly(AFurn, Material());
  const double d = FHole->d, a = A / 2;
  // Reset first, so that a count without a case below does not keep the width from an earlier
  // build.
  FWidth = 0;
  // One hole goes in the middle and two go at half the spacing A to either side; other counts add
  // no fastener.
  if (HolesCount == 1) {
    AddHoleFastener(assembly, *FHole, TVector3d(), NegZAxis);
  } else if (HolesCount == 2) {
    AddHoleFastener(assembly, *FHole, TVector3d(-a, 0, 0), NegZAxis);
    AddHoleFastener(assembly, *FHole, TVector3d(a, 0, 0), NegZAxis);
  }

  // The body is created for any count; one other than 0, 1 or 2 leaves its contour empty.
  T2DElemList& c = NewBody(assembly, Material(), Material(), Height)->Contour();
  switch (HolesCount) {
  case 0:
  case 1:
    // Without a hole or with one, the outline is a fixed 30 by 16, and FWidth matches its length.
    c.AddRoundRect(-15, -8, 15, 8, 1);
    if (HolesCount == 1)
      c.AddCircle(0, 0, d / 2);
    FWidth = 30;
    break;
  case 2:
    // The outline leaves 7 beyond the outer side of each hole: A = 32 and d = 5 give -25.5 to
    // 25.5. The circles repeat the fastener positions above, so both places must change together.
    c.AddRoundRect(-a - d / 2 - 7, -8, a + d / 2 + 7, 8, 1);
    c.AddCircle(-a, 0, d / 2);
    c.AddCircle(a, 0, d / 2);
    // With two holes FWidth holds their spacing, not a fixed size.
    FWidth = A;
    break;
  default:
    break;
  }
}

std::string TParamFurnSaddle::GetCategoryName() const { return TranslateText("Подпятник"); }

// --- registration -----------------------------------------------------------------------

void RegisterSmallFittings(TParamFurnFactory& Factory)
{
  // Ties each kind to the class created for it; a new fitting needs a line here with the same kind
  // that its constructor passes to the base, as the plank, light, clip and saddle do.
  Factory.Register(TParamFurnType::pftCastleCustom, ParamFurnCreator<TParamFurnCustomCastle>());
  Factory.Register(TParamFurnType::pftCastleKey, ParamFurnCreator<TParamFurnCastleKey>());
  Factory.Register(TParamFurnType::pftCastleLock, ParamFurnCreator<TParamFurnCastleLock>());
  Factory.Register(TParamFurnType::pftPlank, ParamFurnCreator<TParamFurnPlank>());
  Factory.Register(TParamFurnType::pftLight, ParamFurnCreator<TParamFurnLight>());
  Factory.Register(TParamFurnType::pftClip, ParamFurnCreator<TParamFurnClip>());
  Factory.Register(TParamFurnType::pftSaddle, ParamFurnCreator<TParamFurnSaddle>());
}
