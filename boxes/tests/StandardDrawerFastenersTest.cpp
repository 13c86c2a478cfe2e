// The standard drawer's fastening: the joints of sides, bottom and facade by their
// layouts, the groove of the facade for the bottom, and rails under the bottom with the
// notches and holes they need in back, false front and sides.
#include "boxes/tests/StandardDrawerTestSupport.h"

#include "boxes/StandardDrawerFasteners.h"
#include "geometry/Matrix3D.h"
#include "geometry/RandomSource.h"

namespace {

using namespace drawer_test;

// The fittings directly in the box's block (not those of the rail set).
std::vector<TFastener*> BlockFittings(T3DObjectList* Block)
{
  std::vector<TFastener*> r;
  for (int i = 0; i < Block->Count(); ++i)
    if (auto* f = dynamic_cast<TFastener*>(Block->GetObjectByIndex(i)))
      r.push_back(f);
  return r;
}

TVector3d GlobalZ(TFastener& F) { return TransformDirection(ZAxis, F.GlobalMatrix()); }

void ExpectPoint(const TVector3d& Got, const TVector3d& Want, const std::string& What)
{
  EXPECT_NEAR((Got - Want).Length(), 0, 1e-6) << What << ": " << Got.x << " " << Got.y << " " << Got.z;
}

// ---- the bottom's joints ----------------------------------------------------------------

struct BottomJointCase {
  TBoxBottomType Bottom;
  double OffsetSide;
  size_t Fasteners;
};

class BottomJoints : public StandardDrawer, public testing::WithParamInterface<BottomJointCase> {};

TEST_P(BottomJoints, ByHowTheBottomIsHeld)
{
  const BottomJointCase& c = GetParam();
  Params.BoxConstruction = bctFPVertFront;
  Params.BoxBottomType = c.Bottom;
  Params.BottomInsertDepth = 20;
  TBoxSetupFastener& L = Params.FastSetupBottom();
  L.SetupFastener = true; // 25 from the ends, 1 up to 200 long, else 2, step 32
  L.OffsetSide = c.OffsetSide;
  Params.Fasts().SetBottom(Screw());
  ASSERT_TRUE(Build());
  EXPECT_EQ(Fittings(), c.Fasteners);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BottomJoints,
    testing::Values(
        // Held by the grooves alone.
        BottomJointCase{bbtCutsAllPanels, 25, 0},
        // Thin bottoms: all along the joints at most 25 apart, the ends half the added
        // panel's 16 in. In the sides' grooves: to back and false front over their 442,
        // 426 long: 18 each.
        BottomJointCase{bbtCutsSides, 25, 36},
        // Added on: also to the sides, 440 - 16 long: 17 each.
        BottomJointCase{bbtAddOnPanelDVP, 25, 70},
        // ... and none at all without a distance.
        BottomJointCase{bbtAddOnPanelDVP, 0, 0}, BottomJointCase{bbtCutsSides, 0, 0},
        // Chipboard bottoms: two on each of the four joints (all longer than 200).
        BottomJointCase{bbtAddOnPanelDSP, 25, 8}, BottomJointCase{bbtInsertPanel, 25, 8}));

TEST_F(StandardDrawer, AdditionalFastenersOnlyOnChipboardBottoms)
{
  Params.BoxConstruction = bctFPVertFront;
  Params.FastSetupBottom().SetupFastener = true;
  Params.FastSetupBottom().FastAdditionalCountAfter = 1; // the middle of two main ones
  Params.Fasts().SetBottom(Screw());
  Params.Fasts().SetAdditional(Screw());
  Params.BoxBottomType = bbtAddOnPanelDSP;
  ASSERT_TRUE(Build());
  EXPECT_EQ(Fittings(), 8u + 4u);

  // A thin bottom gets none.
  TFurnBoxStandart Thin;
  Params.BoxBottomType = bbtAddOnPanelDVP;
  Thin.SetupParams = &Setup;
  Thin.ParamsBase = &Params;
  Thin.PanelNicheLeft = NicheLeft;
  Thin.PanelNicheRight = NicheRight;
  Thin.SetGabs(Box.Gabs());
  Thin.SetOwner(DS.Model());
  ASSERT_TRUE(Thin.Make());
  EXPECT_EQ(All<TFastener>(Thin.Owner()).size(), 70u);
}

// ---- sides ------------------------------------------------------------------------------

TEST_F(StandardDrawer, SideJointAsLongAsSizeInterGetsTheShortCount)
{
  Params.FastSetupBox().SetupFastener = true;
  Params.FastSetupBox().SizeInter = 150; // the sides are 150 high
  Params.Fasts().SetSides(Screw());
  ASSERT_TRUE(Build());
  EXPECT_EQ(Fittings(), 4u); // four joints of one

  TFurnBoxStandart Long;
  Params.FastSetupBox().SizeInter = 149.9;
  Long.SetupParams = &Setup;
  Long.ParamsBase = &Params;
  Long.SetGabs(Box.Gabs());
  Long.SetOwner(DS.Model());
  ASSERT_TRUE(Long.Make());
  EXPECT_EQ(All<TFastener>(Long.Owner()).size(), 8u);
}

TEST_F(StandardDrawer, SideFastenersSitOnTheJointLines)
{
  Params.BoxConstruction = bctFrontVert; // the sides stand against the back's face
  Params.FastSetupBox().SetupFastener = true;
  Params.Fasts().SetSides(Screw());
  ASSERT_TRUE(Build());
  const std::vector<TFastener*> F = BlockFittings(Box.Owner());
  ASSERT_EQ(F.size(), 2u);
  // In the middle of the side's height, in the back's outer face, into the side's middle,
  // drilled forwards.
  ExpectPoint(F[0]->ObjectToGlobal(ZeroVector), {21, 199, 80}, "left");
  ExpectPoint(F[1]->ObjectToGlobal(ZeroVector), {479, 199, 80}, "right");
}

// ---- the facade -------------------------------------------------------------------------

TEST_F(StandardDrawer, FacadeToTheSidesWithTheVerticalLayoutOnly)
{
  Params.BoxConstruction = bctFrontVert;
  Params.FastSetupFacadeVert().SetupFastener = true;
  Params.FastSetupFacadeHor().SetupFastener = false; // not consulted without a false front
  Params.Fasts().SetFacade(Screw());
  ASSERT_TRUE(Build());
  const std::vector<TFastener*> F = BlockFittings(Box.Owner());
  ASSERT_EQ(F.size(), 2u);
  // Through the facade from its front face into the middle of each side's front end.
  ExpectPoint(F[0]->ObjectToGlobal(ZeroVector), {21, 199, 538}, "left");
  ExpectPoint(F[1]->ObjectToGlobal(ZeroVector), {479, 199, 538}, "right");
}

struct FacadeGridCase {
  bool Hor, Vert;
  size_t Fasteners;
};

class FacadeGrid : public StandardDrawer, public testing::WithParamInterface<FacadeGridCase> {};

TEST_P(FacadeGrid, FalseFrontToFacadeNeedsBothLayouts)
{
  const FacadeGridCase& c = GetParam();
  Params.BoxConstruction = bctFPFrontVert;
  Params.FastSetupFacadeHor().SetupFastener = c.Hor;
  Params.FastSetupFacadeVert().SetupFastener = c.Vert;
  Params.FastSetupFacadeHor().FastMainCountAfter = 3; // 474 wide: three across
  Params.Fasts().SetFacade(Screw());
  ASSERT_TRUE(Build());
  const std::vector<TFastener*> F = BlockFittings(Box.Owner());
  ASSERT_EQ(F.size(), c.Fasteners);
  if (c.Fasteners == 0)
    return;
  // Across: 474 less 25 at each end, 13 steps of 32 centred; up: the middle of 150.
  const double x0 = 13 + 25 + (424 - 416) / 2.0;
  const double xs[3] = {x0, x0 + 208, x0 + 416};
  for (int i = 0; i < 3; ++i) {
    const TVector3d p = F[i]->ObjectToGlobal(ZeroVector);
    EXPECT_NEAR(p.x, xs[i], 1e-6) << i;
    EXPECT_NEAR(p.y, 199, 1e-6) << i;
    EXPECT_NEAR(p.z, 504, 1e-6) << i; // the false front's inner face
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FacadeGrid,
                         testing::Values(FacadeGridCase{true, true, 3}, FacadeGridCase{true, false, 0},
                                         FacadeGridCase{false, true, 0}));

// ---- the facade's groove for the bottom ---------------------------------------------------

struct FacadeCutCase {
  TBoxConstructionType Construction;
  TBoxBottomType Bottom;
  TCutInFacadeType Type;
  bool Groove;
  double X1, X2;
};

class FacadeCut : public StandardDrawer, public testing::WithParamInterface<FacadeCutCase> {};

TEST_P(FacadeCut, UnderTheBottomAlongItOrAcross)
{
  const FacadeCutCase& c = GetParam();
  Params.BoxConstruction = c.Construction;
  Params.BoxBottomType = c.Bottom;
  Params.CutInFacade = true;
  Params.CutInFacadeType = c.Type;
  Params.CutFacadeAdd = 5;
  ASSERT_TRUE(Build());
  TFurnPanel* Facade = Box.FacadePanel();
  ASSERT_NE(Facade, nullptr);
  ASSERT_EQ(Facade->Cuts().Count(), c.Groove ? 1 : 0);
  // The bottom slides into the groove: 8 deep less the clearance.
  EXPECT_NEAR(GlobalRange(*Box.PanelBottom).Max.z, c.Groove ? 527 : 511, 1e-6);
  if (!c.Groove)
    return;
  const TFurnCut* Cut = Facade->Cuts().Cuts(0);
  EXPECT_EQ(Cut->Name, "Паз под дно");
  T2DPoint mn, mx;
  Cut->Trajectory().Gabarits(mn, mx);
  // The facade starts at x -14 and y 100; its groove's middle half its width above the
  // bottom's underside.
  const double Under = GlobalRange(*Box.PanelBottom).Min.y - 100;
  EXPECT_NEAR(mn.y, Under + 2, 1e-6);
  EXPECT_NEAR(mn.x, c.X1, 1e-6);
  EXPECT_NEAR(mx.x, c.X2, 1e-6);
  Cut->Contour().Gabarits(mn, mx);
  EXPECT_NEAR(mn.y, 0, 1e-9); // into the back face
  EXPECT_NEAR(mx.y, 8, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FacadeCut,
    testing::Values(
        // A cutter groove 5 beyond each end of the bottom (13..487, facade from -14).
        FacadeCutCase{bctFrontVert, bbtAddOnPanelDVP, ciftCutter, true, 27 - 5, 501 + 5},
        // A saw cut across the whole facade.
        FacadeCutCase{bctVertFront, bbtCutsSides, ciftSaw, true, 0, 528},
        FacadeCutCase{bctAllFacade, bbtCutsAllPanels, ciftSaw, true, 0, 528},
        // Not into a chipboard bottom, nor behind a false front.
        FacadeCutCase{bctFPFrontVert, bbtCutsAllPanels, ciftSaw, false, 0, 0}));

TEST_F(StandardDrawer, NoFacadeGrooveForABottomThatDoesNotReachIt)
{
  Params.BoxConstruction = bctFrontVert;
  Params.BoxBottomType = bbtAddOnPanelDSP;
  Params.CutInFacade = true;
  ASSERT_TRUE(Build());
  EXPECT_EQ(Box.FacadePanel()->Cuts().Count(), 0);
}

TEST_F(StandardDrawer, OnePieceDrawerKeepsOnlyWhatItShows)
{
  Params.BoxConstruction = bctAllFacade;
  ASSERT_TRUE(Build());
  // The U body, the bottom, the facade and the rail set.
  EXPECT_EQ(Box.Owner()->Count(), 4);
  EXPECT_EQ(Box.PanelLeft, nullptr);
  EXPECT_EQ(Box.PanelRight, nullptr);
  EXPECT_EQ(Box.PanelBack, nullptr);
}

// ---- rails under the bottom -------------------------------------------------------------

// A blind hole item at (x, y).
void AddHole(TBoxPanelHoleList& List, double X, double Y)
{
  auto* h = dynamic_cast<THoleFastener*>(List.AddNew().Fast());
  ASSERT_NE(h, nullptr);
  h->x = X;
  h->y = Y;
  h->d = 5;
  h->h = 10;
}

class UnderBottomRails : public StandardDrawer {
protected:
  void SetUp() override
  {
    StandardDrawer::SetUp();
    // The sides stand over the rails: 29 in, 16 back out.
    Params.OffsetSide = 29;
    Params.BoxGuideRailsType = bgrtUnderBottom;
    Params.BoxConstruction = bctFPVertFront;
    Params.OffsetFastSideBottom = 5;
    Params.OffsetBottomFast = 15;
    Params.CutForRailsBackWidth = 30;
    Params.CutForRailsFalsityWidth = 20;
    AddHole(Params.HolesBack(), 10, 5);
    AddHole(Params.HolesBack(), 20, 12);
    TBoxGuideRail& Rail = Params.BoxWidthList().ActiveItem();
    AddHole(Rail.HolesSidePlast(), 100, 9);
    AddHole(Rail.HolesSidePlast(), 32, 9);
    AddHole(Rail.HolesSideTorec(), 50, 8);
  }
  T3DObjectList* RailSet() const { return All<TAsmKit>().front(); }
};

TEST_F(UnderBottomRails, BackAndFalseFrontAreNotched)
{
  ASSERT_TRUE(Build());
  // The back (29..471 at 124) loses 30 wide notches at both sides up to the bottom's
  // underside at 134; the false front 20 wide ones.
  for (auto [Panel, Width] : {std::pair{Box.PanelBack, 30.0}, std::pair{Box.PanelFalsity, 20.0}}) {
    const T2DElemList& C = Panel->Contour();
    EXPECT_EQ(C.Count(), 8);
    T2DPoint mn, mx;
    C.Gabarits(mn, mx);
    EXPECT_NEAR(mn.x, 0, 1e-9);
    EXPECT_NEAR(mx.x, 442, 1e-9);
    TRandomSource Random;
    EXPECT_FALSE(C.IsPointInside({Width / 2, 5}, Random));
    EXPECT_FALSE(C.IsPointInside({442 - Width / 2, 5}, Random));
    EXPECT_TRUE(C.IsPointInside({Width / 2, 15}, Random));
    EXPECT_TRUE(C.IsPointInside({221, 5}, Random));
    // The bands of the lower and the upper edge went with them.
    int Banded = 0;
    for (int i = 0; i < Panel->Butts().Count(); ++i) {
      const TFurnButt* b = Panel->Butts().Butts(i);
      ASSERT_LT(b->ElemIndex, C.Count());
      const T2DLine& l = C[b->ElemIndex]->AsLine();
      EXPECT_NEAR(l.Pos1.y, l.Pos2.y, 1e-9);
      if (std::fabs(l.Pos1.y) < 1e-9) {
        EXPECT_NEAR(std::min(l.Pos1.x, l.Pos2.x), Width, 1e-9);
        EXPECT_NEAR(std::max(l.Pos1.x, l.Pos2.x), 442 - Width, 1e-9);
        ++Banded;
      } else {
        EXPECT_NEAR(l.Pos1.y, 150, 1e-9);
        ++Banded;
      }
    }
    EXPECT_EQ(Banded, 2);
  }
}

TEST_F(UnderBottomRails, NoNotchesWhenTheBackStandsOnTheBottom)
{
  Params.BoxBottomType = bbtInsertPanel;
  Params.BottomInsertDepth = 20;
  Params.BackPanelOnBottom = true;
  ASSERT_TRUE(Build());
  EXPECT_EQ(Box.PanelBack->Contour().Count(), 4);
  EXPECT_EQ(Box.PanelFalsity->Contour().Count(), 8);
}

TEST_F(UnderBottomRails, ProfileReachesUnderTheBox)
{
  ASSERT_TRUE(Build());
  const std::vector<TExtrusionBody*> Rails = All<TExtrusionBody>();
  ASSERT_EQ(Rails.size(), 2u);
  // The right rail: across the gap of 13 from 15 below the fastening, under the box by
  // the side (16) and the narrower notch (20), up to the bottom's underside.
  const T2DElemList& C = Rails[1]->Contour();
  T2DPoint mn, mx;
  C.Gabarits(mn, mx);
  EXPECT_NEAR(mn.x, -36, 1e-9);
  EXPECT_NEAR(mx.x, 13, 1e-9);
  EXPECT_NEAR(mn.y, -10, 1e-9);
  EXPECT_NEAR(mx.y, 15, 1e-9);
  TRandomSource Random;
  EXPECT_TRUE(C.IsPointInside({-26, 5}, Random));  // in the notch
  EXPECT_FALSE(C.IsPointInside({-8, 5}, Random));  // under the side
  EXPECT_TRUE(C.IsPointInside({-8, -5}, Random));  // below it
  EXPECT_TRUE(C.IsPointInside({6, 12}, Random));   // in the gap
  EXPECT_FALSE(C.IsPointInside({-26, 12}, Random));
}

TEST_F(UnderBottomRails, BackHolesOnBothSidesOfTheMiddle)
{
  ASSERT_TRUE(Build());
  const std::vector<TFastener*> F = BlockFittings(Box.Owner());
  ASSERT_EQ(F.size(), 4u);
  // From the sides' inner faces (29, 471) and the bottom's underside (134), in the back's
  // outer face, drilling forwards.
  ExpectPoint(F[0]->ObjectToGlobal(ZeroVector), {39, 139, 80}, "first");
  ExpectPoint(F[1]->ObjectToGlobal(ZeroVector), {461, 139, 80}, "first mirrored");
  ExpectPoint(F[2]->ObjectToGlobal(ZeroVector), {49, 146, 80}, "second");
  ExpectPoint(F[3]->ObjectToGlobal(ZeroVector), {451, 146, 80}, "second mirrored");
  for (TFastener* f : F)
    ExpectPoint(GlobalZ(*f), {0, 0, -1}, "direction");
}

TEST_F(UnderBottomRails, SideHolesInFaceAndEdge)
{
  ASSERT_TRUE(Build());
  const std::vector<TFastener*> F = BlockFittings(RailSet());
  ASSERT_EQ(F.size(), 6u);
  // In the inner faces, measured from the front and adding up: 520 - 100, then - 32.
  ExpectPoint(F[0]->ObjectToGlobal(ZeroVector), {29, 133, 420}, "left face 1");
  ExpectPoint(F[1]->ObjectToGlobal(ZeroVector), {29, 133, 388}, "left face 2");
  ExpectPoint(F[2]->ObjectToGlobal(ZeroVector), {471, 133, 420}, "right face 1");
  ExpectPoint(F[3]->ObjectToGlobal(ZeroVector), {471, 133, 388}, "right face 2");
  ExpectPoint(GlobalZ(*F[0]), {1, 0, 0}, "left face direction");
  ExpectPoint(GlobalZ(*F[2]), {-1, 0, 0}, "right face direction");
  // In the lower edges, 8 in from the inner face.
  ExpectPoint(F[4]->ObjectToGlobal(ZeroVector), {21, 124, 470}, "left edge");
  ExpectPoint(F[5]->ObjectToGlobal(ZeroVector), {479, 124, 470}, "right edge");
  ExpectPoint(GlobalZ(*F[4]), {0, -1, 0}, "edge direction");
}

TEST_F(UnderBottomRails, SideHolesFromTheBack)
{
  Params.BoxWidthList().SizesSideHolesPlastFromFacade = false;
  ASSERT_TRUE(Build());
  const std::vector<TFastener*> F = BlockFittings(RailSet());
  ASSERT_EQ(F.size(), 6u);
  ExpectPoint(F[0]->ObjectToGlobal(ZeroVector), {29, 133, 180}, "left face 1");
  ExpectPoint(F[1]->ObjectToGlobal(ZeroVector), {29, 133, 212}, "left face 2");
  ExpectPoint(F[4]->ObjectToGlobal(ZeroVector), {21, 124, 470}, "left edge");
}

TEST_F(UnderBottomRails, NoSideHolesOrNotchesUnderAnAddedBottom)
{
  Params.BoxBottomType = bbtAddOnPanelDSP;
  ASSERT_TRUE(Build());
  EXPECT_EQ(BlockFittings(RailSet()).size(), 0u);
  EXPECT_EQ(Box.PanelBack->Contour().Count(), 4);
  // The back's holes are drilled whatever holds the bottom.
  EXPECT_EQ(BlockFittings(Box.Owner()).size(), 4u);
}

TEST(BoxPanelHoleDrill, ItemWithoutHoleFittingIsSkipped)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  TBoxPanelHoleList List;
  TBoxPanelHole& Screwed = List.AddNew();
  Screwed.SetFast(Screw());
  double x = 0, y = 0;
  EXPECT_FALSE(TBoxPanelHoleDrill::Place(Screwed, x, y));
  TBoxPanelHole& Empty = List.AddNew();
  Empty.SetFast(nullptr);
  EXPECT_FALSE(TBoxPanelHoleDrill::Place(Empty, x, y));
  EXPECT_EQ(TBoxPanelHoleDrill::Drill(Empty, 16, DS.Model(), bAxisZ, ZeroVector), nullptr);
  // A hole without a diameter is no valid fitting.
  TBoxPanelHole& Flat = List.AddNew();
  EXPECT_TRUE(TBoxPanelHoleDrill::Place(Flat, x, y));
  EXPECT_FALSE(TBoxPanelHoleDrill::DrillPair(Flat, 16, DS.Model(), bAxisZ, ZeroVector, XAxis));
  EXPECT_EQ(DS.Model()->Count(), 0);
}

} // namespace
