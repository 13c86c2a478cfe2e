/*
 * Builds cabinet legs as small stacks of extruded bodies and gives the handles their property
 * tables and category names. A leg build needs Prepare first, which hands over height, panel
 * thickness and hole arrangement. Build then calls StartLeg, which makes the assembly, places the
 * holes and works out FRadius. The leg's bodies take their widths from that radius and join the
 * holes in the same assembly. A final turn of the whole block carries holes and bodies together.
 */
#include "furniture/HandlesAndSupports.h"

#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamItemParts.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/ObjectList3D.h"
#include "services/Localization.h"

#include <cmath>

using namespace ParamItemParts;

// --- handles ----------------------------------------------------------------------------

void TParamFurnHandleBracket::DescribeProperties(TPropertyTableBuilder<TParamFurnHandleBracket>& t)
{
  t.Enum("HandleType", &TParamFurnHandleBracket::HandleType);
  t.Float("L", &TParamFurnHandleBracket::L);
  t.Float("D", &TParamFurnHandleBracket::D);
  t.Float("D1", &TParamFurnHandleBracket::D1);
}

std::string TParamFurnHandleBracket::GetCategoryName() const { return TranslateText("Ручка скоба"); }

void TParamFurnHandleButton::DescribeProperties(TPropertyTableBuilder<TParamFurnHandleButton>& t)
{
  t.Float("D", &TParamFurnHandleButton::D);
  t.Float("D1", &TParamFurnHandleButton::D1);
}

std::string TParamFurnHandleButton::GetCategoryName() const { return TranslateText("Ручка кнопка"); }

void TParamFurnHandleSinkRound::DescribeProperties(TPropertyTableBuilder<TParamFurnHandleSinkRound>& t)
{
  t.Float("D", &TParamFurnHandleSinkRound::D);
  t.Float("G", &TParamFurnHandleSinkRound::G);
}

std::string TParamFurnHandleSinkRound::GetCategoryName() const
{
  return TranslateText("Ручка раковина круглая");
}

void TParamFurnHandleSinkRectangular::DescribeProperties(TPropertyTableBuilder<TParamFurnHandleSinkRectangular>& t)
{
  t.Float("L", &TParamFurnHandleSinkRectangular::L);
  t.Float("H", &TParamFurnHandleSinkRectangular::H);
  t.Float("G", &TParamFurnHandleSinkRectangular::G);
  t.Float("R", &TParamFurnHandleSinkRectangular::R);
}

std::string TParamFurnHandleSinkRectangular::GetCategoryName() const
{
  return TranslateText("Ручка раковина прямоугольная");
}

// --- the leg base -----------------------------------------------------------------------

void TParamFurnSupport::DescribeProperties(TPropertyTableBuilder<TParamFurnSupport>& t)
{
  // Height, panel thickness and hole arrangement are absent from this table, so a leg filled from
  // it still needs Prepare before it is built.
  t.Integer("HolesCount", &TParamFurnSupport::HolesCount);
  t.Object("Hole", &TParamFurnSupport::FHole);
  t.Object("Hole1", &TParamFurnSupport::FHole1);
  t.Float("D2", &TParamFurnSupport::D2);
  t.Float("L1", &TParamFurnSupport::L1);
  t.Float("L2", &TParamFurnSupport::L2);
}

// Both hole objects are created here and owned for the leg's whole life, because Hole(), Hole1()
// and the build dereference them without a null check.
TParamFurnSupport::TParamFurnSupport(TParamFurnType AType)
    : TParamFurnCustom(AType), FHole(std::make_unique<THoleFastener>()),
      FHole1(std::make_unique<TBlindHoleFastener>())
{
  FHole1->h = 0;
}

TParamFurnSupport::~TParamFurnSupport() = default;

std::string TParamFurnSupport::GetCategoryName() const { return TranslateText("Опора"); }

// Only stores the values, unchecked; an already built leg keeps its shape until the next Build.
void TParamFurnSupport::Prepare(double H, double AThickness, int ALocHoles)
{
  FH = H;
  FThickness = AThickness;
  FLocHoles = ALocHoles;
}

// Sets FRadius as well as placing holes, so it has to run before any body is sized from that
// radius.
void TParamFurnSupport::AddSupportHoles(T3DObjectList* Asm)
{
  const TVector3d down = NegZAxis;
  AddHoleFastener(Asm, *FHole, TVector3d(), down, FThickness);
  // Starting again from 30 keeps a previous build's radius from surviving when HolesCount is not
  // 2, 3 or 4; such a leg gets the central hole alone.
  FRadius = 30;
  const double d = FHole1->d;
  const auto place = [&](double X, double Y) { AddHoleFastener(Asm, *FHole1, TVector3d(X, Y, 0), down, 1); };
  switch (HolesCount) {
  case 2: {
    const double r = L1 / 2;
    // Arrangement 1 lays the pair along X, every other value along Y. With L1 = 80 and d = 5 the
    // holes sit at -40 and 40 and the radius becomes 45.
    if (FLocHoles == 1) {
      place(-r, 0);
      place(r, 0);
    } else {
      place(0, -r);
      place(0, r);
    }
    FRadius = L1 / 2 + d;
    break;
  }
  case 3: {
    // Angle of the first hole: 0 for arrangement 2, 270 degrees for 3, 90 for 4 and 180 otherwise.
    // The other two follow at steps of 120 degrees on the circle of diameter D2.
    double a = FLocHoles == 2 ? 0 : FLocHoles == 3 ? ThreeHalfPi : FLocHoles == 4 ? HalfPi : Pi;
    for (int i = 0; i < 3; ++i) {
      place(std::cos(a) * D2 / 2, std::sin(a) * D2 / 2);
      a += 2 * Pi / 3;
    }
    FRadius = D2 / 2 + d;
    break;
  }
  case 4: {
    const double r = L1 / 2, u = L2 / 2;
    // Arrangement 1 puts the holes at the corners of an L1 by L2 rectangle. Any other value gives
    // a cross, with L1 measured along Y and L2 along X.
    if (FLocHoles == 1) {
      place(-r, -u);
      place(-r, u);
      place(r, u);
      place(r, -u);
    } else {
      place(0, -r);
      place(u, 0);
      place(0, r);
      place(-u, 0);
    }
    FRadius = L1 > L2 ? L1 + 2 * d : L2 + 2 * d;
    break;
  }
  default:
    break;
  }
  // Closely spaced holes still get a usable plate: two holes with L1 = 40 and d = 5 give 25, which
  // is raised to 30.
  if (FRadius < 30)
    FRadius = 30;
}

// The returned assembly belongs to the block's tree; callers add their bodies to it and may read
// FRadius only after this call.
TFurnAsm* TParamFurnSupport::StartLeg(T3DObjectList* AFurn)
{
  TParamFurnCustom::Build(AFurn);
  TFurnAsm* assembly = NewAssembly(AFurn, Material());
  AddSupportHoles(assembly);
  return assembly;
}

// --- the legs ---------------------------------------------------------------------------

void TParamFurnSupportCylindrical::Build(T3DObjectList* AFurn)
{
  TFurnAsm* assembly = StartLeg(AFurn);
  NewBody(assembly, Material(), Material(), FH)->Contour().AddCircle(0, 0, FRadius);
  AFurn->Rotate(XAxis, HalfPi);
}

std::string TParamFurnSupportCylindrical::GetCategoryName() const { return TranslateText("Опора цилиндрическая"); }

void TParamFurnSupportKitchen::Build(T3DObjectList* AFurn)
{
  TFurnAsm* assembly = StartLeg(AFurn);
  const double R = FRadius, H = FH;
  // The column height e is whatever the plate and two collars leave, so the stack always totals H.
  // For H = 100 the thicknesses are 4, 20, 56 and 20, starting at 0, 4, 24 and 80.
  const double c = 0.04 * H, d = 0.2 * H, e = H - c - 2 * d;
  const struct {
    double Radius, Thickness, Z;
  } parts[] = {{R, c, 0}, {0.8 * R, d, c}, {0.4 * R, e, c + d}, {0.8 * R, d, c + d + e}};
  for (const auto& part : parts)
    NewBody(assembly, Material(), Material(), part.Thickness, TVector3d(0, 0, part.Z))
        ->Contour()
        .AddCircle(0, 0, part.Radius);
  AFurn->Rotate(XAxis, HalfPi);
}

std::string TParamFurnSupportKitchen::GetCategoryName() const { return TranslateText("Опора кухонная"); }

void TParamFurnSupportWheel::Build(T3DObjectList* AFurn)
{
  TFurnAsm* assembly = StartLeg(AFurn);
  const double R = FRadius, H = FH;
  // Vertical measures scale with H, widths with R. For H = 100: f = 4, g = 8, Rw = 35 and T = 53.
  const double f = 0.04 * H, g = 0.08 * H, Rw = 0.35 * H, w = 0.3 * R, l = 0.03 * R;
  const double T = H - Rw - f - g;
  const std::string& m = Material();

  NewBody(assembly, m, m, f)->Contour().AddRoundRect(-R / 2, -R / 2, R / 2, R / 2, 5);
  NewBody(assembly, m, m, g, TVector3d(0, f, 0))->Contour().AddCircle(0, 0, 0.2 * R);
  // The wheel centre lies Rw short of H, so the rim just reaches the full height. The offsets
  // count the wheel width w, which puts the outer faces at R/2 + l on either side, matching the
  // fork's width R + 2l.
  for (const double x : {-R / 2 - l, R / 2 - w + l}) {
    TExtrusionBody* wheel = NewBody(assembly, m, m, w, TVector3d(x, 0.4 * T, H - Rw));
    wheel->Contour().AddCircle(0, 0, Rw);
    wheel->Rotate(YAxis, HalfPi);
  }

  TExtrusionBody* fork = NewBody(assembly, m, m, R + 2 * l, TVector3d((R + 2 * l) / 2, 0.4 * T, g + T));
  T2DElemList& c = fork->Contour();
  // The profile is one closed loop: each element starts where the last ended, and the final arc
  // returns to (0, T). Keep the order and the shared end points when changing it.
  c.AddLine(T2DPoint(0, T), T2DPoint(5 - T, T));
  c.AddArc(T2DPoint(5 - T, T), T2DPoint(-T, T - 5), T2DPoint(5 - T, T - 5), true);
  c.AddLine(T2DPoint(-T, T - 5), T2DPoint(-T, 0));
  c.AddArc(T2DPoint(-T, 0), T2DPoint(-T + g, 0), T2DPoint(-T + g / 2, 0), true);
  // The inner arc of radius T - g runs against the direction of the outer one, hollowing the fork
  // into a band g thick whose ends are closed by half circles of diameter g.
  c.AddArc(T2DPoint(-T + g, 0), T2DPoint(T - g, 0), T2DPoint(0, 0), false);
  c.AddArc(T2DPoint(T - g, 0), T2DPoint(T, 0), T2DPoint(T - g / 2, 0), true);
  c.AddArc(T2DPoint(T, 0), T2DPoint(0, T), T2DPoint(0, 0), true);
  // These two turns do not commute; swapping them would leave the fork facing another way.
  fork->Rotate(XAxis, -HalfPi);
  fork->Rotate(ZAxis, HalfPi);

  AFurn->Rotate(XAxis, HalfPi);
}

std::string TParamFurnSupportWheel::GetCategoryName() const { return TranslateText("Опора колесная"); }

// --- registration -----------------------------------------------------------------------

void RegisterHandlesAndSupports(TParamFurnFactory& Factory)
{
  Factory.Register(TParamFurnType::pftHandleBracket, ParamFurnCreator<TParamFurnHandleBracket>());
  Factory.Register(TParamFurnType::pftHandleButton, ParamFurnCreator<TParamFurnHandleButton>());
  Factory.Register(TParamFurnType::pftHandleSinkRound, ParamFurnCreator<TParamFurnHandleSinkRound>());
  Factory.Register(TParamFurnType::pftHandleSinkRectangular, ParamFurnCreator<TParamFurnHandleSinkRectangular>());
  Factory.Register(TParamFurnType::pftSupportCylindrical, ParamFurnCreator<TParamFurnSupportCylindrical>());
  Factory.Register(TParamFurnType::pftSupportKitchen, ParamFurnCreator<TParamFurnSupportKitchen>());
  Factory.Register(TParamFurnType::pftSupportWheel, ParamFurnCreator<TParamFurnSupportWheel>());
}
