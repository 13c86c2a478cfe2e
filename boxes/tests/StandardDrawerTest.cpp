// Standard drawers built in a niche: the case panels of every construction, the bottom
// of every bottom type, their grooves and edge bands, the rails and the range.
#include "boxes/tests/StandardDrawerTestSupport.h"

#include "boxes/FrameFacadeParams.h"
#include "furniture/Profiles.h"

#include <optional>

namespace {

using namespace drawer_test;

// ---- every construction with every bottom type --------------------------------------------

struct KindCase {
  TBoxConstructionType Construction;
  TBoxBottomType Bottom;
};

class AllKinds : public StandardDrawer, public testing::WithParamInterface<KindCase> {};

bool WithFalsity(TBoxConstructionType c) { return c <= bctFPFrontAll; }
bool OnePiece(TBoxConstructionType c) { return c == bctFPAllFront || c == bctFPFrontAll || c == bctAllFacade; }

TEST_P(AllKinds, PanelsGroovesAndSideFasteners)
{
  const KindCase k = GetParam();
  Params.BoxConstruction = k.Construction;
  Params.BoxBottomType = k.Bottom;
  Params.FastSetupBox().SetupFastener = true; // 150 high joints: one fastener each
  Params.Fasts().SetSides(Screw());
  ASSERT_TRUE(Build());

  const bool F = WithFalsity(k.Construction);
  const bool U = OnePiece(k.Construction);
  // Case panels, bottom and facade.
  const size_t Case = U ? 0 : 3;
  EXPECT_EQ(All<TFurnPanel>().size(), Case + (F ? 1 : 0) + 2);
  EXPECT_EQ(All<T2DTrajectoryBody>().size(), U ? 1u : 0u);
  EXPECT_EQ(Box.PanelFalsity != nullptr, F);
  EXPECT_EQ(Box.PanelLeft != nullptr, !U);
  EXPECT_EQ(Box.PanelBack != nullptr, !U);
  ASSERT_NE(Box.PanelBottom, nullptr);
  ASSERT_NE(Box.FacadePanel(), nullptr);
  EXPECT_EQ(Box.PanelBottom->Color(), 33023u);
  EXPECT_EQ(Box.PanelBottom->Name(), "Дно ящика");

  // Bottom grooves are left in the panels that remain.
  int Grooves = 0;
  switch (k.Bottom) {
  case bbtCutsAllPanels:
    Grooves = (U ? 0 : 3) + (F ? 1 : 0);
    break;
  case bbtCutsSides:
    Grooves = U ? 0 : 2;
    break;
  default:
    break;
  }
  EXPECT_EQ(Cuts(), Grooves);
  for (TFurnPanel* p : All<TFurnPanel>())
    EXPECT_EQ(p->BuildError(), "") << p->Name();
  for (TFurnPanel* p : All<TFurnPanel>())
    for (int i = 0; i < p->Cuts().Count(); ++i) {
      EXPECT_EQ(p->Cuts().Cuts(i)->Name, "Паз под дно");
      EXPECT_EQ(p->Cuts().Cuts(i)->Sign, "П");
    }

  // One fastener on each joint of a side with back and false front (the helper panels of
  // the one-piece constructions take them too).
  EXPECT_EQ(Fittings(), F ? 4u : 2u);
  Box.FindErrors();
  EXPECT_EQ(HardErrors(), 0) << (Errors.Count() ? Errors.Items(0).Text : "");
}

std::vector<KindCase> AllKindCases()
{
  std::vector<KindCase> r;
  for (int c = bctFPFrontVert; c <= bctAllFacade; ++c)
    for (int b = bbtCutsAllPanels; b <= bbtInsertPanel; ++b)
      r.push_back({static_cast<TBoxConstructionType>(c), static_cast<TBoxBottomType>(b)});
  return r;
}

INSTANTIATE_TEST_SUITE_P(Table, AllKinds, testing::ValuesIn(AllKindCases()));

// ---- case panels ------------------------------------------------------------------------

struct CaseCase {
  TBoxConstructionType Construction;
  TRange3d Back, Falsity, Left, Right; // an empty range: no such panel after Make
  TRange3d Bottom;
};

constexpr TRange3d None{};

class Constructions : public StandardDrawer, public testing::WithParamInterface<CaseCase> {};

TEST_P(Constructions, CasePanelsWhereTheConstructionPutsThem)
{
  const CaseCase& c = GetParam();
  Params.BoxConstruction = c.Construction;
  ASSERT_TRUE(Build());
  const auto Check = [](TFurnPanel* P, const TRange3d& Want, const char* What) {
    if (Want.Min == Want.Max) {
      EXPECT_EQ(P, nullptr) << What;
      return;
    }
    ASSERT_NE(P, nullptr) << What;
    ExpectRange(GlobalRange(*P), Want, What);
    EXPECT_EQ(P->Color(), 16512u) << What;
  };
  Check(Box.PanelBack, c.Back, "back");
  Check(Box.PanelFalsity, c.Falsity, "false front");
  Check(Box.PanelLeft, c.Left, "left");
  Check(Box.PanelRight, c.Right, "right");
  ExpectRange(GlobalRange(*Box.PanelBottom), c.Bottom, "bottom");
  if (Box.PanelTriple) {
    EXPECT_EQ(Box.PanelTriple->GetMaterialName(), "Профиль");
    EXPECT_EQ(Box.PanelTriple->Name(), "Задняя панель ящика");
  }
}

// The bottom in grooves of all panels: X 22..478, from 10 up, Z from 89 to the false
// front's groove (511) or to the front (520).
const TRange3d BottomF = TRange3d::Create({22, 134, 89}, {478, 138, 511});
const TRange3d BottomNoF = TRange3d::Create({22, 134, 89}, {478, 138, 520});

INSTANTIATE_TEST_SUITE_P(
    Table, Constructions,
    testing::Values(
        // Back and false front over the whole width, sides between them.
        CaseCase{bctFPFrontVert, TRange3d::Create({13, 124, 80}, {487, 274, 96}),
                 TRange3d::Create({13, 124, 504}, {487, 274, 520}), TRange3d::Create({13, 124, 96}, {29, 274, 504}),
                 TRange3d::Create({471, 124, 96}, {487, 274, 504}), BottomF},
        CaseCase{bctFrontVert, TRange3d::Create({13, 124, 80}, {487, 274, 96}), None,
                 TRange3d::Create({13, 124, 96}, {29, 274, 520}), TRange3d::Create({471, 124, 96}, {487, 274, 520}),
                 BottomNoF},
        // Sides over the whole depth, back and false front between them.
        CaseCase{bctFPVertFront, TRange3d::Create({29, 124, 80}, {471, 274, 96}),
                 TRange3d::Create({29, 124, 504}, {471, 274, 520}), TRange3d::Create({13, 124, 80}, {29, 274, 520}),
                 TRange3d::Create({471, 124, 80}, {487, 274, 520}), BottomF},
        CaseCase{bctVertFront, TRange3d::Create({29, 124, 80}, {471, 274, 96}), None,
                 TRange3d::Create({13, 124, 80}, {29, 274, 520}), TRange3d::Create({471, 124, 80}, {487, 274, 520}),
                 BottomNoF},
        // One U-shaped piece; only the false front remains a panel of the case.
        CaseCase{bctFPAllFront, None, TRange3d::Create({29, 124, 504}, {471, 274, 520}), None, None, BottomF},
        CaseCase{bctFPFrontAll, None, TRange3d::Create({13, 124, 504}, {487, 274, 520}), None, None, BottomF},
        CaseCase{bctAllFacade, None, None, None, None, BottomNoF}));

TEST_F(StandardDrawer, OnePieceBodyCoversTheBox)
{
  Params.BoxConstruction = bctFPFrontAll;
  ASSERT_TRUE(Build());
  ASSERT_NE(Box.PanelTriple, nullptr);
  // Without the false front's depth.
  ExpectRange(GlobalRange(*Box.PanelTriple), TRange3d::Create({13, 124, 80}, {487, 274, 504}), "U body");
}

// ---- bottom types -----------------------------------------------------------------------

struct BottomCase {
  TBoxBottomType Bottom;
  bool BackOnBottom;
  TRange3d BottomRange;
  double BackMinY;   // the back's lower edge
  double FalsityMinY;
  double CaseTop;    // the case panels' upper edge
  int BottomBands;   // edge bands on the bottom
  int SideGrooves;   // grooves in each side
  int BackGrooves;   // grooves in the back and in the false front
};

class BottomTypes : public StandardDrawer, public testing::WithParamInterface<BottomCase> {};

TEST_P(BottomTypes, BottomBackAndGrooves)
{
  const BottomCase& c = GetParam();
  Params.BoxConstruction = bctFPVertFront;
  Params.BoxBottomType = c.Bottom;
  Params.BottomInsertDepth = 20;
  Params.BackPanelOnBottom = c.BackOnBottom;
  ASSERT_TRUE(Build());
  ExpectRange(GlobalRange(*Box.PanelBottom), c.BottomRange, "bottom");
  EXPECT_EQ(Box.PanelBottom->Butts().Count(), c.BottomBands);
  for (int i = 0; i < Box.PanelBottom->Butts().Count(); ++i)
    EXPECT_EQ(Box.PanelBottom->Butts().Butts(i)->Material, "Кромка дна");
  EXPECT_NEAR(GlobalRange(*Box.PanelBack).Min.y, c.BackMinY, 1e-6);
  EXPECT_NEAR(GlobalRange(*Box.PanelBack).Max.y, c.CaseTop, 1e-6);
  EXPECT_NEAR(GlobalRange(*Box.PanelFalsity).Min.y, c.FalsityMinY, 1e-6);
  EXPECT_NEAR(GlobalRange(*Box.PanelLeft).Max.y, c.CaseTop, 1e-6);
  EXPECT_EQ(Box.PanelLeft->Cuts().Count(), c.SideGrooves);
  EXPECT_EQ(Box.PanelRight->Cuts().Count(), c.SideGrooves);
  EXPECT_EQ(Box.PanelBack->Cuts().Count(), c.BackGrooves);
  EXPECT_EQ(Box.PanelFalsity->Cuts().Count(), c.BackGrooves);
  EXPECT_EQ(Box.PanelBottom->Cuts().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BottomTypes,
    testing::Values(
        BottomCase{bbtCutsAllPanels, false, TRange3d::Create({22, 134, 89}, {478, 138, 511}), 124, 124, 274, 0, 1, 1},
        // Back and false front stand on the bottom, Width + Offset up; only the sides are
        // grooved; the bottom runs the whole depth.
        BottomCase{bbtCutsSides, false, TRange3d::Create({22, 134, 80}, {478, 138, 520}), 138, 138, 274, 1, 1, 0},
        // Added on under the box: the case stands on it.
        BottomCase{bbtAddOnPanelDVP, false, TRange3d::Create({13, 124, 80}, {487, 128, 520}), 128, 128, 278, 3, 0, 0},
        BottomCase{bbtAddOnPanelDSP, false, TRange3d::Create({13, 124, 80}, {487, 128, 520}), 128, 128, 278, 3, 0, 0},
        // Inserted 20 up between the case panels.
        BottomCase{bbtInsertPanel, false, TRange3d::Create({29, 144, 96}, {471, 148, 504}), 124, 124, 274, 0, 0, 0},
        // ... or under the back, which then stands 20 + 4 high.
        BottomCase{bbtInsertPanel, true, TRange3d::Create({29, 144, 80}, {471, 148, 504}), 148, 124, 274, 1, 0, 0}));

TEST_F(StandardDrawer, AddedOnBottomLowersTheRangeOnceMade)
{
  Params.BoxBottomType = bbtAddOnPanelDSP;
  Params.BoxConstruction = bctVertFront;
  Box.SetupParams = &Setup;
  Box.ParamsBase = &Params;
  Box.SetGabs(TRange3d::Create({0, 100, 0}, {500, 300, 520}));
  EXPECT_NEAR(Box.GetBoxGab().Min.y, 128, 1e-9);
  EXPECT_NEAR(Box.GetBoxGab().Max.y, 278, 1e-9);
  ASSERT_TRUE(Build());
  EXPECT_NEAR(Box.GetBoxGab().Min.y, 124, 1e-9);
  EXPECT_NEAR(Box.GetBoxGab().Max.y, 274, 1e-9);
  EXPECT_NEAR(GlobalRange(*Box.PanelLeft).Min.y, 128, 1e-6);
  // Counting the bottom in the height keeps the top where the case ends.
  Setup.Box().MiddleFacadeWithBottom = true;
  EXPECT_NEAR(Box.GetBoxGab().Min.y, 124, 1e-9);
  EXPECT_NEAR(Box.GetBoxGab().Max.y, 278, 1e-9);
}

TEST_F(StandardDrawer, PreviewDrawsAThinBottom)
{
  Setup.ForPreView = true;
  Setup.Materials().PanelBottom().Thickness = 16;
  Box.SetupParams = &Setup;
  Box.ParamsBase = &Params;
  for (TBoxBottomType t : {bbtCutsAllPanels, bbtCutsSides, bbtAddOnPanelDVP, bbtAddOnPanelDSP, bbtInsertPanel}) {
    Params.BoxBottomType = t;
    const bool Thin = t == bbtCutsAllPanels || t == bbtCutsSides || t == bbtAddOnPanelDVP;
    EXPECT_EQ(Box.GetMaterialThickness(bmkBottom, false), Thin ? 3.0 : 16.0) << t;
    EXPECT_EQ(Box.GetMaterialThickness(bmkSide, false), 16.0) << t;
  }
  Setup.ForPreView = false;
  Params.BoxBottomType = bbtAddOnPanelDVP;
  EXPECT_EQ(Box.GetMaterialThickness(bmkBottom, false), 16.0);
}

TEST_F(StandardDrawer, RangeFollowsTheSetup)
{
  Box.SetupParams = &Setup;
  Box.ParamsBase = &Params;
  Box.SetGabs(TRange3d::Create({0, 100, 0}, {500, 300, 520}));
  ExpectRange(Box.GetBoxGab(), TRange3d::Create({13, 124, 80}, {487, 274, 520}), "plain");
  // Under-bottom rails: the sides stand over them.
  Params.BoxGuideRailsType = bgrtUnderBottom;
  ExpectRange(Box.GetBoxGab(), TRange3d::Create({-3, 124, 80}, {503, 274, 520}), "under-bottom rails");
  Params.BoxGuideRailsType = bgrtBottom;
  // Measured down from the top.
  Setup.Box().SizeTop = true;
  Setup.Box().SizeTopValue = 40;
  ExpectRange(Box.GetBoxGab(), TRange3d::Create({13, 124, 80}, {487, 260, 520}), "size from the top");
  // Centred on the facade.
  Setup.Box().MiddleFacade = true;
  Setup.Box().SizeTop = false;
  ExpectRange(Box.GetBoxGab(), TRange3d::Create({13, 125, 80}, {487, 275, 520}), "centred");
  Setup.Box().MiddleFacade = false;
  // An inserted facade: behind the facade's thickness and setback.
  Setup.Facade().SetupType = bfstInsertFacade;
  Setup.Facade().InsBack = 2;
  Setup.Box().Offsets = nullptr; // the inserted facade's gaps, Z5 24 as well
  ExpectRange(Box.GetBoxGab(), TRange3d::Create({13, 124, 60}, {487, 274, 500}), "inserted facade");
}

TEST_F(StandardDrawer, AHandedGapTakesThePlaceOfTheSetups)
{
  Box.SetupParams = &Setup;
  Box.ParamsBase = &Params;
  Box.SetGabs(TRange3d::Create({0, 100, 0}, {500, 300, 520}));
  const struct {
    std::optional<double> Gap;
    double Bottom;
  } cases[] = {{7, 107}, {-4, 96}, {0, 100}, {std::nullopt, 124}};
  for (const auto& c : cases) {
    Box.BottomGap = c.Gap;
    ExpectRange(Box.GetBoxGab(), TRange3d::Create({13, c.Bottom, 80}, {487, c.Bottom + 150, 520}),
                "gap " + std::to_string(c.Gap.value_or(-1)));
  }
  EXPECT_EQ(Setup.Box().OffsetsAddOnFacade().Z5, 24);
}

// ---- rails ------------------------------------------------------------------------------

TEST_F(StandardDrawer, SideRailsInGrooves)
{
  Params.BoxGuideRailsType = bgrtSide;
  Params.OffsetFastSideBottom = 40;
  Params.OffsetFastHole2 = 20;
  Params.RailsInCutDepth = 3;
  Params.CutForRails().SetWidth(12);
  Params.CutForRails().SetDepth(5);
  Params.CutForRails().SetName("Паз под направляющую");
  Params.BoxConstruction = bctFrontVert;
  Params.BoxBottomType = bbtInsertPanel; // no bottom grooves in the sides
  ASSERT_TRUE(Build());
  // The groove's middle 40 - 10 above the box's lower edge, in the outer faces.
  for (TFurnPanel* Side : {Box.PanelLeft, Box.PanelRight}) {
    ASSERT_EQ(Side->Cuts().Count(), 1);
    const TFurnCut* c = Side->Cuts().Cuts(0);
    EXPECT_EQ(c->Name, "Паз под направляющую");
    T2DPoint mn, mx;
    c->Trajectory().Gabarits(mn, mx);
    EXPECT_NEAR(mn.y, 30, 1e-9);
    c->Contour().Gabarits(mn, mx);
    EXPECT_NEAR(mx.x - mn.x, 12, 1e-9);
    EXPECT_NEAR(mx.y - mn.y, 5, 1e-9);
    if (Side == Box.PanelLeft)
      EXPECT_NEAR(mn.y, 0, 1e-9); // face 0, outside
    else
      EXPECT_NEAR(mx.y, 16, 1e-9);
  }
  // The rail profile: the groove's height, reaching 3 into the groove and across the gap.
  const std::vector<TExtrusionBody*> Rails = All<TExtrusionBody>();
  ASSERT_EQ(Rails.size(), 2u);
  T2DPoint mn, mx;
  Rails[1]->Contour().Gabarits(mn, mx);
  EXPECT_NEAR(mn.x, -3, 1e-9);
  EXPECT_NEAR(mx.x, 13, 1e-9);
  EXPECT_NEAR(mn.y, 24, 1e-9);
  EXPECT_NEAR(mx.y, 36, 1e-9);
}

TEST_F(StandardDrawer, SideRailsWithoutGrooveUseThePlainRail)
{
  Params.BoxGuideRailsType = bgrtSide;
  Params.OffsetFastSideBottom = 40;
  Params.CutForRails().SetDepth(5); // no width: no groove
  ASSERT_TRUE(Build());
  EXPECT_EQ(Box.PanelLeft->Cuts().Count(), 1); // the bottom's only
  const std::vector<TExtrusionBody*> Rails = All<TExtrusionBody>();
  ASSERT_EQ(Rails.size(), 2u);
  T2DPoint mn, mx;
  Rails[1]->Contour().Gabarits(mn, mx);
  EXPECT_NEAR(mn.x, 0, 1e-9);
  EXPECT_NEAR(mx.x, 13, 1e-9);
  EXPECT_NEAR(mn.y, 30, 1e-9); // 40 grown 10 down and up
  EXPECT_NEAR(mx.y, 50, 1e-9);
}

TEST_F(StandardDrawer, RailSetNamedAfterTheRailMaterial)
{
  ASSERT_TRUE(Build());
  std::vector<TAsmKit*> Sets = All<TAsmKit>();
  ASSERT_EQ(Sets.size(), 1u);
  EXPECT_EQ(Sets[0]->Name(), "Направляющие 450");
  EXPECT_EQ(Sets[0]->Owner(), Box.Owner());
  EXPECT_EQ(Sets[0]->Count(), 2);
}

// ---- progress and cancel ----------------------------------------------------------------

TEST_F(StandardDrawer, ReportsEveryStepAndStopsWhenCancelled)
{
  std::vector<double> Steps;
  std::vector<std::string> Texts;
  double CancelAt = -1;
  Box.OnProgress = [&](double Progress, bool& Cancel, const std::string& Info) {
    Steps.push_back(Progress);
    Texts.push_back(Info);
    if (Progress == CancelAt)
      Cancel = true;
  };
  ASSERT_TRUE(Build());
  EXPECT_EQ(Steps, (std::vector<double>{0, 10, 20, 25, 30, 50, 65, 85, 95, 100}));
  EXPECT_EQ(Texts.front(), "Создание боковых панелей");
  EXPECT_EQ(Texts.back(), "Ящик создан");

  // Cancelled at the bottom: the case and the facade stay, nothing after them.
  TFurnBoxStandart Second;
  Second.SetupParams = &Setup;
  Second.ParamsBase = &Params;
  Second.SetGabs(Box.Gabs());
  Second.SetOwner(DS.Model());
  CancelAt = 20;
  Steps.clear();
  Second.OnProgress = Box.OnProgress;
  EXPECT_FALSE(Second.Make());
  EXPECT_EQ(Steps, (std::vector<double>{0, 10, 20}));
  EXPECT_EQ(Second.PanelBottom, nullptr);
  EXPECT_NE(Second.FacadePanel(), nullptr);
  EXPECT_EQ(Second.Owner()->Count(), 5); // back, false front, two sides, facade

  // A cancel at a step without its own check stops at the next one.
  TFurnBoxStandart Third;
  Third.SetupParams = &Setup;
  Third.ParamsBase = &Params;
  Third.SetGabs(Box.Gabs());
  Third.SetOwner(DS.Model());
  CancelAt = 25;
  Steps.clear();
  Third.OnProgress = Box.OnProgress;
  EXPECT_FALSE(Third.Make());
  EXPECT_EQ(Steps, (std::vector<double>{0, 10, 20, 25, 30}));
}

TEST_F(StandardDrawer, FrameFacadeBuiltAfterTheFasteners)
{
  TParamFurnProfileEnd Prof;
  Prof.X1 = 20;
  Prof.Y2 = 21;
  Setup.Facade().UseFrameFacade = true;
  Setup.Facade().FrameFacadeParams().SetProfile_Vert(&Prof);
  Params.BoxConstruction = bctFrontVert;
  Params.BoxBottomType = bbtAddOnPanelDVP;
  Params.CutInFacade = true; // no groove in a frame facade
  ASSERT_TRUE(Build());
  ASSERT_NE(Box.FacadePanel(), nullptr);
  EXPECT_GT(Box.FacadeObjects().Count(), 1);
  EXPECT_EQ(Box.FacadeObjects().Last(), Box.FacadePanel());
  EXPECT_EQ(Box.FacadePanel()->Cuts().Count(), 0);
  // One facade panel only: the first one gave way to the framed one.
  int Facades = 0;
  for (TFurnPanel* p : All<TFurnPanel>())
    Facades += p->Name() == "Фасад ящика";
  EXPECT_EQ(Facades, 1);
}

struct BandCase {
  TBoxPanelButtType Rule;
  int Side, Back, Bottom;
};

class Bands : public StandardDrawer, public testing::WithParamInterface<BandCase> {};

TEST_P(Bands, SetupRuleOverTheKindsEdges)
{
  Setup.Materials().PanelButtType = GetParam().Rule;
  Params.BoxConstruction = bctVertFront;
  Params.BoxBottomType = bbtCutsSides;
  ASSERT_TRUE(Build());
  EXPECT_EQ(Box.PanelLeft->Butts().Count(), GetParam().Side);
  EXPECT_EQ(Box.PanelBack->Butts().Count(), GetParam().Back);
  EXPECT_EQ(Box.PanelBottom->Butts().Count(), GetParam().Bottom);
  for (int i = 0; i < Box.PanelLeft->Butts().Count(); ++i)
    EXPECT_EQ(Box.PanelLeft->Butts().Butts(i)->Material, "Кромка");
}

// The kind asks for the side's back end, top and lower edge, the back's top, the
// bottom's rear edge.
INSTANTIATE_TEST_SUITE_P(Table, Bands,
                         testing::Values(BandCase{bpbtOnlyOpen, 3, 1, 1}, BandCase{bpbtAll, 4, 4, 4},
                                         BandCase{bpbtNone, 0, 0, 0}));

TEST_F(StandardDrawer, PanelsBySide)
{
  Params.BoxConstruction = bctFrontVert;
  ASSERT_TRUE(Build());
  EXPECT_EQ(Box.GetPanel(bsLeft), Box.PanelLeft);
  EXPECT_EQ(Box.GetPanel(bsRight), Box.PanelRight);
  EXPECT_EQ(Box.GetPanel(bsBack), Box.PanelBack);
  EXPECT_EQ(Box.GetPanel(bsBottom), Box.PanelBottom);
  // Without a false front the facade is the front.
  EXPECT_EQ(Box.GetPanel(bsFront), Box.FacadePanel());
  EXPECT_EQ(Box.GetPanel(bsFacade), Box.FacadePanel());
  EXPECT_EQ(Box.GetPanel(bsTop), nullptr);
  EXPECT_EQ(Box.GetPanel(bsNone), nullptr);
  Params.BoxConstruction = bctFPFrontVert;
  EXPECT_EQ(Box.GetPanel(bsFront), nullptr); // the false front of this box was never made
}

TEST_F(StandardDrawer, ForgetsItsSceneObjects)
{
  Params.BoxConstruction = bctFPAllFront;
  ASSERT_TRUE(Build());
  ASSERT_NE(Box.PanelFalsity, nullptr);
  ASSERT_NE(Box.PanelTriple, nullptr);
  Box.ForgetSceneObjects();
  EXPECT_EQ(Box.Owner(), nullptr);
  EXPECT_EQ(Box.FacadePanel(), nullptr);
  for (TObject3D* p : {static_cast<TObject3D*>(Box.PanelFalsity), static_cast<TObject3D*>(Box.PanelBottom),
                       static_cast<TObject3D*>(Box.PanelTriple)})
    EXPECT_EQ(p, nullptr);
}

TEST_F(StandardDrawer, OtherKindOfParametersIsRefused)
{
  TBoxParamsBoard Board;
  Box.SetupParams = &Setup;
  Box.ParamsBase = &Board;
  Box.SetOwner(DS.Model());
  EXPECT_THROW(Box.Make(), EBoxError);
}

} // namespace
