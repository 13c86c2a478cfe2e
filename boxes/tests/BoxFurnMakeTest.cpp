// A small box in a niche: its rails with their hole fittings, its facade, the handle
// fittings on it and the cut-out handle in the facade's top edge.
#include "boxes/BoxCustom.h"
#include "boxes/BoxKinds.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/FrameFacadeParams.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/Profiles.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/ElemList2D.h"
#include "geometry/Element2D.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "boxes/tests/BoxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using box_test::Screw;

class TTestBox : public TFurnBoxCustom {
public:
  bool Make() override { return true; }
};

// A niche opening of 464 between sides of 16 and 18, the box's facade area 40..260 high.
class BoxInNiche : public testing::Test {
protected:
  void SetUp() override
  {
    RegisterFurnitureClasses();
    Left = box_test::ModelPanel(DS, 16);
    Right = box_test::ModelPanel(DS, 18);
    Params.Name = "Ящик";
    Params.OffsetFastSideBottom = 37;
    TBoxGuideRail& Rail = Params.BoxWidthList().ActiveItem();
    Rail.Width = 450;
    Rail.HolesNiche().Sizes = {100, 224};
    Rail.HolesBox().Sizes = {100, 224};
    Setup.Materials().PanelsFacade().MatList().Item(0).Thickness = 19;
    Setup.Materials().PanelsFacade().MatList().Item(0).Plastic().MaterialName = "Пластик";
    Setup.Materials().PanelsFacade().MatList().Item(0).Plastic().Thickness = 0.8;
    Box.SetupParams = &Setup;
    Box.ParamsBase = &Params;
    Box.PanelNicheLeft = Left;
    Box.PanelNicheRight = Right;
    Box.SetGabs(TRange3d::Create({0, 40, 0}, {464, 260, 520}));
    Box.SetOwner(DS.Model());
  }
  // The rail set the kinds create in the box's block.
  T3DObjectList* RailSet() { return Box.CreateAsmKit(Box.Owner(), "Направляющие"); }
  std::vector<TFastener*> Fittings() const
  {
    std::vector<TFastener*> r;
    for (int i = 0; i < Box.Owner()->Count(); ++i)
      if (auto* f = dynamic_cast<TFastener*>((*Box.Owner())[i]))
        r.push_back(f);
    return r;
  }

  TDesigner3D DS;
  TFurnPanel* Left = nullptr;
  TFurnPanel* Right = nullptr;
  TBoxParamsStandart Params;
  TBoxesSetupParams Setup;
  TTestBox Box;
};

// The part of the box on the rails: 436 wide, a gap of 14 on each side.
const TRange3d RailGab = TRange3d::Create({14, 50, 0}, {450, 250, 500});

TEST_F(BoxInNiche, RailsProfileIsThePlainRectangle)
{
  T2DElemList C;
  Box.MakeRailsProfile(T2DRect{0, 5, 14, 37}, C);
  ASSERT_EQ(C.Count(), 4);
  T2DPoint mn, mx;
  C.Gabarits(mn, mx);
  EXPECT_NEAR(mn.x, 0, 1e-9);
  EXPECT_NEAR(mn.y, 0, 1e-9); // grown 10 down, clamped at 0
  EXPECT_NEAR(mx.x, 14, 1e-9);
  EXPECT_NEAR(mx.y, 47, 1e-9);
}

struct RailCase {
  bool BoxHoles;
  double Hole2;
  size_t Fittings;
};

class GuideRails : public BoxInNiche, public testing::WithParamInterface<RailCase> {};

TEST_P(GuideRails, TwoRailBodiesAndTheirHoles)
{
  const RailCase& c = GetParam();
  Params.OffsetFastHole2 = c.Hole2;
  Params.Fasts().SetGuideRails(Screw());
  Params.Fasts().SetGuideRailsBox(Screw());
  T3DObjectList* Set = RailSet();
  Box.MakeGuideRails(RailGab, Set, c.BoxHoles);
  EXPECT_EQ(Box.RailsPosY(), 87);
  ASSERT_EQ(Set->Count(), 2);
  const char* Names[2] = {"Направляющие Направляющая левая", "Направляющие Направляющая правая"};
  const double Xs[2] = {14, 450};
  for (int i = 0; i < 2; ++i) {
    auto* Asm = dynamic_cast<TFurnAsm*>((*Set)[i]);
    ASSERT_NE(Asm, nullptr);
    EXPECT_EQ(Asm->Name(), Names[i]);
    ASSERT_EQ(Asm->Count(), 1);
    auto* Rail = dynamic_cast<TExtrusionBody*>((*Asm)[0]);
    ASSERT_NE(Rail, nullptr);
    EXPECT_EQ(Rail->Name(), Names[i]);
    EXPECT_EQ(Rail->Thickness(), 450);
    EXPECT_EQ(Rail->Color(), RgbColor(128, 128, 128));
    EXPECT_NEAR((Rail->Position() - TVector3d(Xs[i], 50, 50)).Length(), 0, 1e-9);
    // The profile lies in the gap: the left one mirrored to the left of its position.
    T2DPoint mn, mx;
    Rail->Contour().Gabarits(mn, mx);
    EXPECT_NEAR(mn.x, i == 0 ? -14 : 0, 1e-9);
    EXPECT_NEAR(mx.x, i == 0 ? 0 : 14, 1e-9);
    EXPECT_NEAR(mx.y, 47, 1e-9);
  }
  const std::vector<TFastener*> F = Fittings();
  ASSERT_EQ(F.size(), c.Fittings);
  // The first row: the left niche side, 100 and 324 back from the front.
  const size_t Per = c.Hole2 != 0 ? 2 : 1;
  EXPECT_NEAR((F[0]->Position() - TVector3d(0, 87, 400)).Length(), 0, 1e-9);
  EXPECT_NEAR((F[Per]->Position() - TVector3d(0, 87, 176)).Length(), 0, 1e-9);
  if (Per == 2) {
    EXPECT_NEAR((F[1]->Position() - TVector3d(0, 87 - c.Hole2, 400)).Length(), 0, 1e-9);
  }
  // The last row: the right box side (with box holes) or the right niche side.
  const TVector3d Last = c.BoxHoles ? TVector3d(450, 87 - c.Hole2, 276) : TVector3d(464, 87 - c.Hole2, 176);
  EXPECT_NEAR((F.back()->Position() - Last).Length(), 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, GuideRails,
                         testing::Values(RailCase{false, 0, 4}, RailCase{false, 32, 8}, RailCase{true, 0, 8},
                                         RailCase{true, 32, 16}));

TEST_F(BoxInNiche, NoGapNoRailBodiesButHoles)
{
  Params.Fasts().SetGuideRails(Screw());
  T3DObjectList* Set = RailSet();
  Box.MakeGuideRails(TRange3d::Create({0, 50, 0}, {464, 250, 500}), Set, false);
  ASSERT_EQ(Set->Count(), 2);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(static_cast<T3DObjectList*>((*Set)[i])->Count(), 0);
  EXPECT_EQ(Fittings().size(), 4u);
}

struct FacadeCase {
  TBoxFacadeSetupType Type;
  bool AddPlastic;
  double MinX, MaxX, MinZ, Depth;
  int Facings;
};

class Facade : public BoxInNiche, public testing::WithParamInterface<FacadeCase> {};

TEST_P(Facade, PanelPlacedNamedFacedAndBanded)
{
  const FacadeCase& c = GetParam();
  Setup.Facade().SetupType = c.Type;
  Setup.Facade().AddLeft = 2;
  Setup.Facade().AddRight = 3;
  Setup.Facade().InsSide = 1.5;
  Setup.Facade().InsBack = 2;
  Setup.Materials().FacadeAddPlastic = c.AddPlastic;
  Setup.Materials().TextureHorizOrient = true;
  Setup.NamesStand().PanelFacade = "Фасад";
  Box.MakeFacade(false);
  TFurnPanel* P = Box.FacadePanel();
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Owner(), Box.Owner());
  EXPECT_EQ(P->Name(), "Фасад");
  EXPECT_EQ(P->Color(), 0x9300);
  EXPECT_EQ(P->Thickness(), 19);
  EXPECT_EQ(P->TextureOrientation(), ftoHorizontal);
  EXPECT_NEAR((P->Position() - TVector3d(c.MinX, 40, c.MinZ)).Length(), 0, 1e-9);
  T2DPoint mn, mx;
  P->Contour().Gabarits(mn, mx);
  EXPECT_NEAR(mx.x - mn.x, c.MaxX - c.MinX, 1e-9);
  EXPECT_NEAR(mx.y - mn.y, 220, 1e-9);
  ASSERT_EQ(P->Plastics().Count(), c.Facings);
  if (c.Facings != 0) {
    EXPECT_EQ(P->Plastics().Plastics(0)->Material, "Пластик");
    EXPECT_EQ(P->Plastics().Plastics(0)->Thickness, 0.8);
    EXPECT_EQ(P->Plastics().Plastics(0)->TextureOrientation, ftoHorizontal);
  }
  ASSERT_EQ(Box.FacadeObjects().Count(), 1);
  EXPECT_EQ(Box.FacadeObjects()[0], P);
  // A rebuild replaces the panel, it does not add a second one.
  Box.MakeFacade(true);
  EXPECT_EQ(Box.FacadeObjects().Count(), 1);
  EXPECT_EQ(Box.FacadeObjects()[0], Box.FacadePanel());
  int Panels = 0;
  for (int i = 0; i < Box.Owner()->Count(); ++i)
    Panels += dynamic_cast<TFurnPanel*>((*Box.Owner())[i]) != nullptr;
  EXPECT_EQ(Panels, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Facade,
    testing::Values(
        // Overlay: over both niche sides less AddLeft and AddRight, in front of the niche.
        FacadeCase{bfstAddOnFacade, false, -14, 479, 520, 19, 0},
        FacadeCase{bfstAddOnFacade, true, -14, 479, 520, 19.8, 1},
        // Inserted: its back face its depth plus InsBack behind the niche's front.
        FacadeCase{bfstInsertFacade, false, 1.5, 462.5, 520 - 19 - 2, 19, 0},
        FacadeCase{bfstInsertFacade, true, 1.5, 462.5, 520 - 19.8 - 2, 19.8, 1}));

// Only the two verticals of 20 whose rebate takes the filling 8 deep: the filling
// panel narrows by 12 at each side and lies behind the profiles' reference faces.
TEST_F(BoxInNiche, FacadeWithOnlyVerticalProfilesNarrowsTheFillingPanel)
{
  TParamFurnProfileEnd Prof;
  Prof.X1 = 20;
  Prof.X2 = 8;
  Prof.Y1 = 30;
  Prof.Y2 = 21;
  TBoxesSetupParamsFrame& Frame = Setup.Facade().FrameFacadeParams();
  Frame.FrameType = ftOnlyVert;
  Frame.SetProfile_Vert(&Prof);
  Frame.SetProfile_Top(&Prof); // not used by this frame type
  Setup.Facade().UseFrameFacade = true;
  Box.MakeFacade(false);
  TFurnPanel* P = Box.FacadePanel();
  ASSERT_NE(P, nullptr);
  // The overlay facade covers X -16..482; the filling -4..470.
  EXPECT_NEAR((P->Position() - TVector3d(-16 + 12, 40, 520 + 21)).Length(), 0, 1e-9);
  T2DPoint mn, mx;
  P->Contour().Gabarits(mn, mx);
  EXPECT_NEAR(mx.x - mn.x, 498 - 2 * 12, 1e-9);
  EXPECT_NEAR(mx.y - mn.y, 220, 1e-9);
  // The two profiles, then the panel.
  ASSERT_EQ(Box.FacadeObjects().Count(), 3);
  EXPECT_EQ(Box.FacadeObjects().Last(), P);
  for (int i = 0; i < 2; ++i) {
    auto* Bar = dynamic_cast<TExtrusionBody*>(Box.FacadeObjects()[i]);
    ASSERT_NE(Bar, nullptr);
    EXPECT_EQ(Bar->Name(), Frame.Name_Profile_Vert);
    EXPECT_NEAR(Bar->Thickness(), 220, 1e-9);
  }
}

TEST_F(BoxInNiche, CutOutHandleInTheFacadesTopEdge)
{
  Box.MakeFacade(false);
  TFurnPanel* P = Box.FacadePanel();
  ASSERT_NE(P, nullptr);
  TFurnButt* Top = P->Butts().Add();
  Top->ElemIndex = 2;
  Top->Material = "Кромка";
  TBoxesSetupParamsHandles& H = Setup.Handles();
  H.HandleType = bhtNone;
  Box.MakeHandles(nullptr);
  EXPECT_EQ(P->Contour().Count(), 4);
  H.HandleType = bhtCut;
  H.HandleCutType = bhcArc;
  H.SizesCenter = true;
  H.SizeX = 100;
  H.SizeY = 30;
  Box.MakeHandles(nullptr);
  // The top edge gives way to an arc and two lines, each banded like it.
  ASSERT_EQ(P->Contour().Count(), 6);
  EXPECT_FALSE(P->Contour()[3]->IsLine());
  for (int i = 3; i < 6; ++i) {
    ASSERT_NE(P->Butts().FindButt(i), nullptr) << i;
    EXPECT_EQ(P->Butts().FindButt(i)->Material, "Кромка");
  }
}

TEST_F(BoxInNiche, HandlesWithoutFacadeDoNothing)
{
  Setup.Handles().HandleType = bhtCut;
  Box.MakeHandles(nullptr);
  EXPECT_EQ(Box.FacadePanel(), nullptr);
}

// A handle fitting with two holes: one 24 below its origin, one 10 beside it.
std::unique_ptr<TMiniFixFastener> HandleFitting()
{
  auto f = std::make_unique<TMiniFixFastener>();
  f->D = 5;
  f->H = 12;
  f->Y = 24;
  f->D2 = 5;
  f->H2 = 10;
  f->x2 = 10;
  return f;
}

// The box of a fitting's holes in the box's block.
TRange3d HolesIn(TFastener* F)
{
  const TVector3d first = F->ObjectToLocal(F->Holes()[0]->Position());
  TRange3d r = TRange3d::Create(first, first);
  for (int i = 1; i < F->Holes().Count(); ++i) {
    const TVector3d p = F->ObjectToLocal(F->Holes()[i]->Position());
    r.Union(TRange3d::Create(p, p));
  }
  return r;
}

void ExpectTurnedBy(TFastener* F, double Degrees)
{
  const TMatrix4 want = CreateRotationMatrixZ(Degrees * std::numbers::pi / 180);
  const TMatrix4 got = F->GetRotMatrix();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[r][c], want[r][c], 1e-9) << r << "," << c;
}

class HandleFittings : public BoxInNiche {
protected:
  void SetUp() override
  {
    BoxInNiche::SetUp();
    TBoxesSetupParamsHandles& H = Setup.Handles();
    H.HandleType = bhtFast;
    H.SetFastener(HandleFitting());
    H.PosX = 20;
    H.PosY = 30;
    FalseFront = box_test::ModelPanel(DS, 16);
  }
  TParamFastener* Param() { return Setup.Handles().Fastener(); }

  TFurnPanel* FalseFront = nullptr;
};

// The overlay facade: X -16..482, Y 40..260, Z 520..539.
TEST_F(HandleFittings, OneFittingCentredBelowTheTopEdgeOnTheFront)
{
  Box.MakeFacade(false);
  Box.MakeHandles(FalseFront);
  const std::vector<TFastener*> F = Fittings();
  ASSERT_EQ(F.size(), 1u);
  EXPECT_EQ(F[0]->Owner(), Box.Owner());
  ExpectTurnedBy(F[0], 0);
  const TRange3d h = HolesIn(F[0]);
  EXPECT_NEAR((h.Min.x + h.Max.x) / 2, 233, 1e-9);
  EXPECT_NEAR(h.Max.y, 260 - 30, 1e-9);
  EXPECT_NEAR(F[0]->Position().z, 539, 1e-9);
  // Set onto the facade panel, it is made for that panel and the false front behind.
  EXPECT_EQ(Param()->Thickness1(), 19);
  EXPECT_EQ(Param()->Thickness2(), 16);
}

TEST_F(HandleFittings, VerticallyCentredWithoutAFalseFront)
{
  Setup.Handles().VertSymmetry = true;
  Box.MakeFacade(false);
  Box.MakeHandles(nullptr);
  const std::vector<TFastener*> F = Fittings();
  ASSERT_EQ(F.size(), 1u);
  const TRange3d h = HolesIn(F[0]);
  EXPECT_NEAR((h.Min.y + h.Max.y) / 2, 150, 1e-9);
  EXPECT_EQ(Param()->Thickness2(), 0);
}

// A bar handle: two holes 128 apart, its origin between them.
std::unique_ptr<TLCornerFastener> BarHandle()
{
  auto f = std::make_unique<TLCornerFastener>();
  for (double x : {-64.0, 64.0}) {
    auto hole = std::make_unique<THoleFastener>();
    hole->x = x;
    hole->d = 4;
    f->Plane1Holes()->Add(std::move(hole));
  }
  return f;
}

TEST_F(HandleFittings, TwoFittingsTurnedAgainstEachOtherTowardsTheSides)
{
  Setup.Handles().SetFastener(BarHandle());
  Setup.Handles().HandleCount = bhcTwo;
  Setup.Handles().HandleRotate = 30;
  Box.MakeFacade(false);
  Box.MakeHandles(nullptr);
  const std::vector<TFastener*> F = Fittings();
  ASSERT_EQ(F.size(), 2u);
  ExpectTurnedBy(F[0], 30);
  ExpectTurnedBy(F[1], -30);
  // The first one's holes start PosX from the left edge, the second's end PosX from
  // the right edge; the upper hole of each lies PosY below the top.
  EXPECT_NEAR(HolesIn(F[0]).Min.x, -16 + 20, 1e-9);
  EXPECT_NEAR(HolesIn(F[1]).Max.x, 482 - 20, 1e-9);
  EXPECT_NEAR(HolesIn(F[0]).Max.y, 260 - 30, 1e-9);
  EXPECT_NEAR(HolesIn(F[1]).Min.y, 260 - 30 - 64, 1e-9);
  for (TFastener* f : F)
    EXPECT_NEAR(f->Position().z, 539, 1e-9);
}

// A frame of 20 wide profiles whose reference face lies 5 behind their front, and the
// filling panel standing out 4 in front of them.
TEST_F(HandleFittings, OnAFrameProfileTheFittingSitsOnTheProfilesFront)
{
  TParamFurnProfileEnd Prof;
  Prof.X1 = 20;
  Prof.X2 = 8;
  Prof.Y1 = 20;
  Prof.Y2 = 5;
  TBoxesSetupParamsFrame& Frame = Setup.Facade().FrameFacadeParams();
  Frame.FrameType = ftFullVert;
  Frame.SetProfile_Vert(&Prof);
  Frame.SetProfile_Top(&Prof);
  Frame.SetProfile_Bottom(&Prof);
  Setup.Facade().UseFrameFacade = true;
  Setup.Handles().PosY = 10; // the holes' top 10 below the top: on the top profile
  Box.MakeFacade(false);
  Box.MakeHandles(FalseFront);
  const std::vector<TFastener*> F = Fittings();
  ASSERT_EQ(F.size(), 1u);
  EXPECT_NEAR(F[0]->Position().z, 520 + 20, 1e-9);
  EXPECT_NEAR(HolesIn(F[0]).Max.y, 250, 1e-9);
  // Made for the whole facade's depth, without the false front.
  EXPECT_NEAR(Param()->Thickness1(), 24, 1e-9);
  EXPECT_EQ(Param()->Thickness2(), 0);
}

TEST_F(HandleFittings, NoFittingWithoutOneInTheSetupOrForOtherHandleTypes)
{
  Box.MakeFacade(false);
  Setup.Handles().HandleType = bhtNone;
  Box.MakeHandles(nullptr);
  EXPECT_TRUE(Fittings().empty());
  Setup.Handles().HandleType = bhtFast;
  Setup.Handles().SetFastener(nullptr);
  Box.MakeHandles(nullptr);
  EXPECT_TRUE(Fittings().empty());
}

} // namespace
