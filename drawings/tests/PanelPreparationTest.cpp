/*
 * Checks how a panel and its drilled holes become the data of its drawing. The tests on
 * PreparationTest call single steps on hole lists: merging, conversion to panel coordinates,
 * shaped holes turning into contours or grooves, the choice of holes for a view. Those on
 * PanelDrawingTest send a whole drawing object through PreparePanelDrawing and read the result
 * from the drawers Master, Views and Bent. The drawers and the drawing settings outlive a single
 * preparation, so a test that prepares twice sets what it depends on before each call.
 */
#include "drawings/sheets/PanelPreparation.h"

#include "drawings/DrawingError.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/tests/HoleClusters.h"
#include "drawings/tests/SizesFixture.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"
#include "geometry/ElemList2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

using test_scenes::Rows;

namespace {

// What a hole looks like on the drawing, exactly, for comparing two merges.
using THoleRecord = std::tuple<double, double, double, double, double, double, double, double, int, int>;

// Keeps the list order and the doubles as they are, so two results are equal only if the same
// holes survive in the same order with identical values. The last field is the tag of the source
// hole, or 1 without a source.
std::vector<THoleRecord> Records(const TDrillHoleList& Holes)
{
  std::vector<THoleRecord> out;
  for (int i = 0; i < Holes.Count(); ++i) {
    const TDrilledHole& h = *Holes[i];
    out.emplace_back(h.Position().x, h.Position().y, h.Position().z, h.Direction().x, h.Direction().y,
                     h.Direction().z, h.Radius(), h.Depth(), int(h.DrillMode()), h.OldHole() ? h.OldHole()->Tag() : 1);
  }
  return out;
}

// An empty spec is a blind hole of diameter 8 and depth 12 at the origin, drilled down along -z,
// and the tables name only what differs from it. Designated initialisers have to follow the order
// of the members here.
struct THoleSpec {
  double X = 0;
  TVector3d Dir{0, 0, -1};
  double Z = 0;
  double D = 8;
  double Depth = 12;
  THoleDrillMode Mode = hdmBlind;
  bool Hidden = false;
  bool Shaped = false;
};

struct TMergeCase {
  const char* Name;
  std::vector<THoleSpec> Holes;
  bool DeleteDuplicates;
  // What stays, in order: diameter, depth and mode of each.
  std::vector<std::tuple<double, double, THoleDrillMode>> Left;
};

class PreparationTest : public SizesScene {
protected:
  // Builds the holes in the scene and returns a list of copies, so what a test changes in the list
  // does not reach the scene's own holes.
  TDrillHoleList Make(const std::vector<THoleSpec>& Specs)
  {
    TDrillHoleList list;
    for (const THoleSpec& s : Specs) {
      TDrilledHole* h = Hole(s.X, 0, s.Dir, s.Mode, s.D, s.Depth, s.Hidden);
      // Set again to bring in Z, which the call above is not given.
      h->SetPosition({s.X, 0, s.Z});
      if (s.Shaped) {
        // A square of side 8 about the hole's centre, in the hole's own coordinates: at (100, 50)
        // it covers 96 to 104 by 46 to 54.
        T2DElemList outline;
        outline.AddRectangle(-4, -4, 4, 4);
        h->SetContour(&outline);
      }
      list.Add(h->MakeCopy());
    }
    return list;
  }

  // A 600 x 400 panel, 16 thick, lying flat at height 700 unless Standing (then on its
  // edge with the face towards +X).
  TFurnPanel& Panel(TFurnPanelFaceType Face = fpfDefault, bool Standing = false, double W = 600, double H = 400)
  {
    // Standing sends the panel's x axis down, leaves y and turns z, the normal of the face, to +X.
    // The position keeps panel coordinates apart from model ones, so a forgotten conversion shows.
    // Another call adds another panel to the model.
    return *test_scenes::AddPanel(
        DS.Model(), {.W = W,
                     .H = H,
                     .Face = Face,
                     .Rotation = Standing ? std::optional(Rows({0, 0, -1}, {0, 1, 0}, {1, 0, 0})) : std::nullopt,
                     .Position = TVector3d{100, 0, 700}});
  }
};

const TVector3d Up{0, 0, 1};

// The extents of the elements of L from First on.
TBoundRect2P TailExtents(const T2DElemList& L, int First)
{
  // The elements are copied into a list of their own because the extents are taken of a whole
  // list.
  T2DElemList tail;
  for (int i = First; i < L.Count(); ++i)
    tail.AddCopy(*L[i]);
  T2DPoint mn{}, mx{};
  tail.Gabarits(mn, mx);
  return {mn, mx};
}

} // namespace

TEST_F(PreparationTest, MergesHolesThatMakeOne)
{
  // Two holes merge within about 0.001: an offset of 0.0009 does, 0.0011 does not. In the last
  // case the holes lie at 0, 0.0008 and 0.0016. The third is too far from the first but goes into
  // the second, which moves to 0.0016 with depth 14 and is then out of the first one's reach, so
  // depths 10 and 14 remain.
  const std::vector<TMergeCase> cases = {
      {"the deeper of two blind holes stays",
       {{.Depth = 10}, {.Depth = 12}},
       true,
       {{8, 12, hdmBlind}}},
      {"the deeper one stays when it comes first",
       {{.Depth = 12}, {.Depth = 10}},
       true,
       {{8, 12, hdmBlind}}},
      {"a blind hole inside a through one goes",
       {{.D = 5, .Depth = 12}, {.D = 7, .Depth = 16, .Mode = hdmThrough}},
       true,
       {{7, 16, hdmThrough}}},
      {"also when the through hole comes first",
       {{.D = 7, .Depth = 16, .Mode = hdmThrough}, {.D = 5, .Depth = 12}},
       true,
       {{7, 16, hdmThrough}}},
      {"a blind hole as wide as the through one goes",
       {{.D = 7.0005, .Depth = 12}, {.D = 7, .Depth = 16, .Mode = hdmThrough}},
       true,
       {{7, 16, hdmThrough}}},
      {"a blind hole wider than the through one stays",
       {{.D = 8, .Depth = 12}, {.D = 7, .Depth = 16, .Mode = hdmThrough}},
       true,
       {{8, 12, hdmBlind}, {7, 16, hdmThrough}}},
      {"two through holes keep the larger diameter",
       {{.D = 5, .Depth = 16, .Mode = hdmThrough}, {.D = 7, .Depth = 16, .Mode = hdmThrough}},
       true,
       {{7, 16, hdmThrough}}},
      {"neither wider and deeper: both stay",
       {{.D = 5, .Depth = 14}, {.D = 8, .Depth = 10}},
       true,
       {{5, 14, hdmBlind}, {8, 10, hdmBlind}}},
      {"identical holes stay without the setting",
       {{}, {}},
       false,
       {{8, 12, hdmBlind}, {8, 12, hdmBlind}}},
      {"identical holes merge with it",
       {{}, {}},
       true,
       {{8, 12, hdmBlind}}},
      {"within the tolerance",
       {{}, {.X = 0.0009}},
       true,
       {{8, 12, hdmBlind}}},
      {"beyond the tolerance",
       {{}, {.X = 0.0011}},
       true,
       {{8, 12, hdmBlind}, {8, 12, hdmBlind}}},
      {"opposite directions are not duplicates",
       {{}, {.Dir = Up}},
       true,
       {{8, 12, hdmBlind}, {8, 12, hdmBlind}}},
      {"a hidden hole takes no part",
       {{}, {.Hidden = true}},
       true,
       {{8, 12, hdmBlind}, {8, 12, hdmBlind}}},
      {"a shaped hole takes no part",
       {{.Shaped = true}, {}},
       true,
       {{8, 12, hdmBlind}, {8, 12, hdmBlind}}},
      // Drilled towards each other from both faces, each starting where the other ends.
      {"opposed halves end to end become one, whatever the setting",
       {{.Dir = Up, .Z = 0, .Depth = 16}, {.Z = 16, .Depth = 16}},
       false,
       {{8, 16, hdmBlind}}},
      {"the wider half is kept",
       {{.Dir = Up, .Z = 0, .D = 5, .Depth = 16}, {.Z = 16, .D = 8, .Depth = 16}},
       false,
       {{8, 16, hdmBlind}}},
      {"the wider half is kept when it comes first",
       {{.Dir = Up, .Z = 0, .D = 8, .Depth = 16}, {.Z = 16, .D = 5, .Depth = 16}},
       false,
       {{8, 16, hdmBlind}}},
      {"halves that do not meet stay",
       {{.Dir = Up, .Z = 0, .Depth = 7}, {.Z = 16, .Depth = 7}},
       true,
       {{8, 7, hdmBlind}, {8, 7, hdmBlind}}},
      // Later holes go into earlier ones, each earlier one tried first to last: the last
      // hole lifts the middle one onto its own place and depth, which is then too far
      // from the first. Visiting the other way round leaves one hole.
      {"the visiting order",
       {{.Depth = 10}, {.X = 0.0008, .Depth = 12}, {.X = 0.0016, .Depth = 14}},
       true,
       {{8, 10, hdmBlind}, {8, 14, hdmBlind}}},
  };
  // Both searches have to pass the same table. The holes are made anew for each run, since merging
  // edits the list it is given.
  for (const THolePairSearch search : {THolePairSearch::hpsGrid, THolePairSearch::hpsAllPairs})
    for (const TMergeCase& c : cases) {
      TDrillHoleList holes = Make(c.Holes);
      MergeHoles(holes, c.DeleteDuplicates, search);
      std::vector<std::tuple<double, double, THoleDrillMode>> left;
      for (int i = 0; i < holes.Count(); ++i)
        left.emplace_back(holes[i]->Diameter(), holes[i]->Depth(), holes[i]->DrillMode());
      ASSERT_EQ(left.size(), c.Left.size()) << c.Name;
      for (size_t i = 0; i < left.size(); ++i) {
        // The diameter gets the wider margin, as 7.0005 and 7 count as one width in the table.
        EXPECT_NEAR(std::get<0>(left[i]), std::get<0>(c.Left[i]), 0.001) << c.Name;
        EXPECT_NEAR(std::get<1>(left[i]), std::get<1>(c.Left[i]), 1e-9) << c.Name;
        EXPECT_EQ(std::get<2>(left[i]), std::get<2>(c.Left[i])) << c.Name;
      }
    }
}

TEST_F(PreparationTest, MergingKeepsWhatTheHoleCarries)
{
  // The first two differ in depth alone and become one; the third lies 50 away and has to come
  // through with its tag and its optional flag.
  TDrillHoleList holes = Make({{.Depth = 10}, {.Depth = 12}, {.X = 50}});
  holes[2]->SetTag(7);
  holes[2]->SetOptional(true);
  // The first hole takes the deeper one's data, its source hole too.
  const THole* old = holes[1]->OldHole();
  // The source hole is read before this call, because the second hole is no longer in the list
  // after it.
  MergeHoles(holes, true);
  ASSERT_EQ(holes.Count(), 2);
  EXPECT_EQ(holes[0]->Fastener(), Fast);
  EXPECT_EQ(holes[0]->OldHole(), old);
  EXPECT_EQ(holes[1]->Tag(), 7);
  EXPECT_TRUE(holes[1]->Optional());
}

// The grid has to find every pair all pairs find, and in the same order, or the
// surviving holes differ.
TEST_F(PreparationTest, GridMergesAsAllPairsOnDrilledSides)
{
  for (unsigned seed : {1u, 2u, 3u, 20261228u})
    for (bool duplicates : {false, true}) {
      // The same seed twice gives two equal sets, one for each search, as merging changes its
      // input.
      THoleClusters grid(seed, 1000, Fast), pairs(seed, 1000, Fast);
      MergeHoles(grid.Holes, duplicates, THolePairSearch::hpsGrid);
      MergeHoles(pairs.Holes, duplicates, THolePairSearch::hpsAllPairs);
      EXPECT_EQ(Records(grid.Holes), Records(pairs.Holes)) << seed << " " << duplicates;
      // The scene gives the merging real work.
      EXPECT_LT(grid.Holes.Count(), duplicates ? 800 : 980) << seed;
    }
}

// The comparison above means something only where the order of visiting counts.
TEST_F(PreparationTest, ClusteredHolesDependOnTheOrder)
{
  // Equal sets again, one of them visited from its last hole to its first.
  THoleClusters forward(5, 1000, Fast), backward(5, 1000, Fast);
  TDrillHoleList reversed;
  for (int i = backward.Holes.Count() - 1; i >= 0; --i) {
    auto copy = backward.Holes[i]->MakeCopy();
    reversed.Add(std::move(copy));
  }
  MergeHoles(forward.Holes, true);
  MergeHoles(reversed, true);
  std::vector<THoleRecord> a = Records(forward.Holes), b = Records(reversed);
  // Sorting takes the list order out of the comparison. What still differs afterwards is which
  // holes survived and with what data.
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_NE(a, b);
}

TEST_F(PreparationTest, HolesThatCannotBePlacedInTheGridStillMerge)
{
  // Two holes lie together at 2e12 and two at the origin, so one of each pair has to remain. The
  // far pair shows that a position too large for the grid does not keep holes from merging.
  TDrillHoleList holes = Make({{.X = 2e12}, {.X = 2e12}, {}, {}});
  holes[0]->SetPosition({2e12, 0, 0});
  holes[1]->SetPosition({2e12, 0, 0});
  MergeHoles(holes, true);
  EXPECT_EQ(holes.Count(), 2);
  TDrillHoleList odd = Make({{}, {}});
  // A depth that is not a number compares false with everything and gives the hole no usable end
  // point. The call has to return with both holes still there.
  odd[1]->SetDepth(std::nan(""));
  MergeHoles(odd, false);
  EXPECT_EQ(odd.Count(), 2);
}

TEST_F(PreparationTest, HolesIntoThePanelAndEdgeHolesBlind)
{
  TFurnPanel& p = Panel(fpfDefault, true);
  TDrillHoleList holes = Make({{.Mode = hdmThrough}, {.Mode = hdmAutomatic}});
  // Placed through the panel's own conversion, so that bringing them back must give the same
  // numbers. The first lies on the face at z 16 and the second in the edge at half the thickness.
  holes[0]->SetPosition(p.ObjectToGlobal({50, 60, 16}));
  // The standing panel's face looks to +X, so drilling into it runs along -X in the model and
  // along -z in the panel.
  holes[0]->SetDirection({-1, 0, 0});
  holes[1]->SetPosition(p.ObjectToGlobal({0, 60, 8}));
  holes[1]->SetDirection(p.NObjectToGlobal({1, 0, 0}));
  HolesToPanelCoordinates(holes, p);
  EXPECT_NEAR(holes[0]->Position().x, 50, 1e-9);
  EXPECT_NEAR(holes[0]->Position().y, 60, 1e-9);
  EXPECT_NEAR(holes[0]->Direction().z, -1, 1e-9);
  EXPECT_EQ(holes[0]->DrillMode(), hdmThrough);
  EXPECT_NEAR(holes[1]->Direction().x, 1, 1e-9);
  // A hole into the edge in automatic mode becomes blind, while the face hole above keeps its
  // through mode.
  EXPECT_EQ(holes[1]->DrillMode(), hdmBlind);
}

TEST_F(PreparationTest, ShapedHolesJoinTheContourOrBecomeGrooves)
{
  // In order: a through hole, a blind one from the front, a blind one from the back, one into the
  // edge and a round one. The first joins the contour, the next two become grooves and the last
  // two stay holes.
  TDrillHoleList holes = Make({{.Depth = 16, .Mode = hdmThrough, .Shaped = true},
                               {.Depth = 6, .Shaped = true},
                               {.Dir = Up, .Depth = 5, .Shaped = true},
                               {.Dir = {1, 0, 0}, .Depth = 9, .Shaped = true},
                               {}});
  holes[0]->SetPosition({100, 50, 16});
  holes[1]->SetPosition({200, 80, 16});
  holes[2]->SetPosition({300, 90, 0});
  T2DElemList without, with;
  without.AddRectangle(0, 0, 600, 400);
  with.AddRectangle(0, 0, 600, 400);
  struct TGroove {
    std::string Name, Sign;
    TFurnCutType Type;
    double Thickness;
    T2DPoint Min, Max;
  };
  std::vector<TGroove> grooves;
  HoleContoursToPanel(holes, without, with, [&](TFurnCut& Cut) {
    // The name, type and thickness are copied out during the callback. The corners start inverted,
    // so no starting value can pass for an extent of the groove.
    TGroove g{Cut.Name, Cut.Sign, Cut.CutType, Cut.Thickness, {1e9, 1e9}, {-1e9, -1e9}};
    Cut.Contour().Gabarits(g.Min, g.Max);
    grooves.push_back(g);
  });
  // The edge hole and the round one stay.
  ASSERT_EQ(holes.Count(), 2);
  EXPECT_TRUE(holes[0]->Contour());
  EXPECT_NEAR(holes[0]->Direction().x, 1, 1e-9);
  EXPECT_FALSE(holes[1]->Contour());
  // The through hole's square, at its place, in both outlines.
  for (const T2DElemList* list : {&without, &with}) {
    // Four sides of the panel and four of the square. The square is appended, so its extents are
    // those of the elements from index 4 on: 100 and 50, plus and minus 4.
    ASSERT_EQ(list->Count(), 8);
    const TBoundRect2P r = TailExtents(*list, 4);
    EXPECT_NEAR(r.BottomLeft.x, 96, 1e-9);
    EXPECT_NEAR(r.BottomLeft.y, 46, 1e-9);
    EXPECT_NEAR(r.TopRight.x, 104, 1e-9);
    EXPECT_NEAR(r.TopRight.y, 54, 1e-9);
  }
  // From the last hole to the first: the back face's groove, then the front face's.
  ASSERT_EQ(grooves.size(), 2u);
  // Name and sign both come from the fastener the hole belongs to. The sign of the thickness tells
  // the face: 5 for a groove cut from the back, -6 for one from the front. The extents are 300 - 4
  // and 80 + 4.
  EXPECT_EQ(grooves[0].Name, "Шкант 8x30");
  EXPECT_EQ(grooves[0].Sign, "Шкант 8x30");
  EXPECT_EQ(grooves[0].Type, fctExtrusion);
  EXPECT_NEAR(grooves[0].Thickness, 5, 1e-9);
  EXPECT_NEAR(grooves[0].Min.x, 296, 1e-9);
  EXPECT_NEAR(grooves[1].Thickness, -6, 1e-9);
  EXPECT_NEAR(grooves[1].Max.y, 84, 1e-9);
}

TEST_F(PreparationTest, HolesOfAView)
{
  // The x values serve as names of the holes: 1 and 6 enter from the front, 2 and 5 from the back,
  // 3 goes through and 4 is in the edge.
  TDrillHoleList holes = Make({{.X = 1},
                               {.X = 2, .Dir = Up},
                               {.X = 3, .Mode = hdmThrough},
                               {.X = 4, .Dir = {1, 0, 0}},
                               {.X = 5, .Dir = Up},
                               {.X = 6}});
  const TDrilledHoles all = HolesOf(holes);
  auto xs = [&](bool Back, int Views) {
    TDrilledHoles out;
    GetHolesForView(all, out, Back, Views);
    std::vector<double> r;
    for (const TDrilledHole* h : out)
      r.push_back(h->Position().x);
    return r;
  };
  // A single view shows all the holes in list order, whichever face it shows. With two views each
  // gets the blind holes of its own face first, then the edge hole and the through one, which
  // appear in both.
  EXPECT_EQ(xs(false, 1), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(xs(true, 1), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(xs(false, 2), (std::vector<double>{1, 6, 4, 3}));
  EXPECT_EQ(xs(true, 2), (std::vector<double>{2, 5, 4, 3}));
}

TEST_F(PreparationTest, FlatBasesFixTheirCorner)
{
  // A flat base fixes the two sides that meet in its corner. A base of the panel's body fixes none
  // and gives 0.
  const TSizedBase L = SizedBit(sLeft), R = SizedBit(sRight), T = SizedBit(sTop), B = SizedBit(sBottom);
  EXPECT_EQ(FixedSizedBase(bt2DLeftTop), L | T);
  EXPECT_EQ(FixedSizedBase(bt2DLeftBottom), L | B);
  EXPECT_EQ(FixedSizedBase(bt2DRightTop), R | T);
  EXPECT_EQ(FixedSizedBase(bt2DRightBottom), R | B);
  // Walks the enumeration by number, so it relies on the body bases lying together between these
  // two.
  for (int b = btBackBottomLeft; b <= btFrontTopRight; ++b) {
    EXPECT_EQ(FixedSizedBase(TBaseType(b)), 0) << b;
    EXPECT_FALSE(IsFlatBase(TBaseType(b)));
  }
  EXPECT_TRUE(IsFlatBase(bt2DRightBottom));
}

namespace {

// A panel of the model drawn through its drawing object, with holes in model
// coordinates as the drilling leaves them.
class PanelDrawingTest : public PreparationTest {
protected:
  // A hole drilled into the face of Panel at panel point (X, Y): from the front face
  // (z 16, along -z) or the back one (z 0, along +z).
  TDrilledHole& Drill(TFurnPanel& P, double X, double Y, bool FromFront = true, THoleDrillMode Mode = hdmBlind,
                      double D = 8, double Depth = 12)
  {
    // Point and direction pass through the panel's conversions, so the helper also serves turned
    // panels; the 16 is the thickness they share. The result is the scene's own hole: changes to
    // it have to come before Obj, which takes copies.
    TDrilledHole* h = Hole(0, 0, {0, 0, -1}, Mode, D, Depth);
    h->SetPosition(P.ObjectToGlobal({X, Y, FromFront ? 16.0 : 0.0}));
    h->SetDirection(P.NObjectToGlobal({0, 0, FromFront ? -1.0 : 1.0}));
    return *h;
  }

  // The drawing object of P holding copies of Holes, made as the drawing-set maker
  // makes it.
  TDrawingObj& Obj(TFurnPanel& P, const std::vector<TDrilledHole*>& Holes)
  {
    auto d = std::make_unique<TDrawingObj>(&P);
    for (TDrilledHole* h : Holes)
      d->HoleList().Add(h->MakeCopy());
    d->MakeCopy();
    // The fixture keeps the object until the test ends. The vector holds pointers, so a reference
    // returned earlier stays valid when more objects are added.
    Objs.push_back(std::move(d));
    return *Objs.back();
  }

  // Returns the number of views. The mode goes both into the shared parameters and into the call,
  // so that the two agree.
  int Prepare(TDrawingObj& D, TDrawingMode Mode = TDrawingMode::dmDefault)
  {
    CreateDrawingsParams().SetMode(Mode);
    return PreparePanelDrawing(D, Master, Views, &Bent, nullptr, Drawing(), Mode);
  }

  // These last for a whole test, so a second Prepare meets drawers that the first one has already
  // filled.
  std::vector<std::unique_ptr<TDrawingObj>> Objs;
  TContourDrawer Master;
  TContourDrawers Views{true};
  TPanelBentViewDrawer Bent;
};

TBoundRect2P Extents(const T2DElemList& L)
{
  T2DPoint mn{1e18, 1e18}, mx{-1e18, -1e18};
  L.Gabarits(mn, mx);
  return {mn, mx};
}

} // namespace

TEST_F(PanelDrawingTest, BackFacePanelsAreSeenFromTheBackButNotInTheContourEditor)
{
  // In the default mode the panel is mirrored on x: its extent 0 to 600 becomes -600 to 0, the
  // hole goes from 50 to -50 and its direction turns over. The contour editor gets the panel as it
  // lies, with the front side flag off. The hole's y is the same in both.
  for (const TDrawingMode mode : {TDrawingMode::dmDefault, TDrawingMode::dmContourEditor}) {
    TFurnPanel& p = Panel(fpfBack);
    TDrawingObj& d = Obj(p, {&Drill(p, 50, 60)});
    // Emptied, so that the count below comes from this round alone.
    Master.FAllHoles.Clear();
    Prepare(d, mode);
    ASSERT_EQ(Master.FAllHoles.Count(), 1);
    const TBoundRect2P r = Extents(Master.FContWithButts);
    if (mode == TDrawingMode::dmDefault) {
      EXPECT_TRUE(Master.FIsFrontSide);
      EXPECT_NEAR(Master.FAllHoles[0]->Position().x, -50, 1e-9);
      EXPECT_NEAR(r.BottomLeft.x, -600, 1e-9);
      // The hole drilled from the front is now seen from behind.
      EXPECT_GT(Master.FAllHoles[0]->Direction().z, 0.5);
    } else {
      EXPECT_FALSE(Master.FIsFrontSide);
      EXPECT_NEAR(Master.FAllHoles[0]->Position().x, 50, 1e-9);
      EXPECT_NEAR(r.BottomLeft.x, 0, 1e-9);
    }
    EXPECT_NEAR(Master.FAllHoles[0]->Position().y, 60, 1e-9);
  }
}

TEST_F(PanelDrawingTest, FrontAndDefaultPanelsKeepTheirFace)
{
  for (const TFurnPanelFaceType face : {fpfFront, fpfDefault}) {
    TFurnPanel& p = Panel(face);
    TDrawingObj& d = Obj(p, {&Drill(p, 50, 60)});
    EXPECT_EQ(Prepare(d), 1);
    EXPECT_TRUE(Master.FIsFrontSide);
    ASSERT_EQ(Master.FAllHoles.Count(), 1);
    EXPECT_NEAR(Master.FAllHoles[0]->Position().x, 50, 1e-9);
    // The panel is in part mode again for whatever comes next.
    ASSERT_NE(dynamic_cast<TFurnPanelCrop*>(d.Obj()), nullptr);
    EXPECT_EQ(dynamic_cast<TFurnPanel*>(d.Obj())->ForDrawing(), fcmPart);
    // A single view is the master itself in the left place, with the other two places empty.
    EXPECT_EQ(Views.LeftDrawer(), &Master);
    EXPECT_EQ(Views.RightDrawer(), nullptr);
    EXPECT_EQ(Views.BottomDrawer(), nullptr);
  }
}

TEST_F(PanelDrawingTest, HolesAreMergedInTheModelThenBroughtIntoThePanel)
{
  TFurnPanel& p = Panel(fpfFront, true);
  TDrilledHole& shallow = Drill(p, 50, 60, true, hdmBlind, 8, 10);
  TDrilledHole& deep = Drill(p, 50, 60, true, hdmBlind, 8, 12);
  TDrilledHole& twin1 = Drill(p, 300, 60);
  TDrilledHole& twin2 = Drill(p, 300, 60);
  TDrilledHole& edge = Drill(p, 0, 200);
  // Drill has put the hole on the face; this moves it into the edge at half the thickness,
  // pointing along the panel's x axis. It has to happen before Obj copies the hole.
  edge.SetPosition(p.ObjectToGlobal({0, 200, 8}));
  edge.SetDirection(p.NObjectToGlobal({1, 0, 0}));
  edge.SetDrillMode(hdmAutomatic);
  // The contour editor's own set: the panel as it lies in its own coordinates.
  CreateDrawingsParams().SetMode(TDrawingMode::dmContourEditor);
  Drawing().Advanced.HoleDeleteDuplicates = false;
  Prepare(Obj(p, {&shallow, &deep, &twin1, &twin2, &edge}), TDrawingMode::dmContourEditor);
  // Without the setting even the coinciding holes stay. With it the shallow hole gives way to the
  // deep one, the twins become one and the edge hole remains, which makes three. The second count
  // is not added to the first, as the preparation fills the list anew.
  EXPECT_EQ(Master.FAllHoles.Count(), 5);
  Drawing().Advanced.HoleDeleteDuplicates = true;
  Prepare(Obj(p, {&shallow, &deep, &twin1, &twin2, &edge}), TDrawingMode::dmContourEditor);
  ASSERT_EQ(Master.FAllHoles.Count(), 3);
  EXPECT_NEAR(Master.FAllHoles[0]->Depth(), 12, 1e-9);
  EXPECT_NEAR(Master.FAllHoles[0]->Position().x, 50, 1e-9);
  EXPECT_NEAR(Master.FAllHoles[0]->Position().y, 60, 1e-9);
  EXPECT_NEAR(Master.FAllHoles[0]->Direction().z, -1, 1e-9);
  EXPECT_NEAR(Master.FAllHoles[2]->Direction().x, 1, 1e-9);
  EXPECT_EQ(Master.FAllHoles[2]->DrillMode(), hdmBlind);
  // The difference is checked rather than the two heights, so the test does not depend on where
  // the panel's zero lies.
  EXPECT_NEAR(Master.FPanelHighZ - Master.FPanelLowZ, 16, 1e-9);
}

TEST_F(PanelDrawingTest, ShapedThroughHolesJoinTheContour)
{
  TFurnPanel& p = Panel(fpfFront);
  T2DElemList square;
  square.AddRectangle(-10, -10, 10, 10);
  TDrilledHole& through = Drill(p, 100, 100, true, hdmThrough, 20, 16);
  through.SetContour(&square);
  Prepare(Obj(p, {&through, &Drill(p, 500, 300)}));
  // The round hole is the one left. The square has moved into both outlines behind the panel's
  // four sides, and reaches from 100 - 10 to 100 + 10 both ways.
  ASSERT_EQ(Master.FAllHoles.Count(), 1);
  EXPECT_FALSE(Master.FAllHoles[0]->Contour());
  for (const T2DElemList* outline : {&Master.FContWithButts, &Master.FContWithOutButts}) {
    ASSERT_EQ(outline->Count(), 8);
    const TBoundRect2P r = TailExtents(*outline, 4);
    EXPECT_NEAR(r.BottomLeft.x, 90, 1e-9);
    EXPECT_NEAR(r.BottomLeft.y, 90, 1e-9);
    EXPECT_NEAR(r.TopRight.x, 110, 1e-9);
    EXPECT_NEAR(r.TopRight.y, 110, 1e-9);
  }
}

TEST_F(PanelDrawingTest, ShapedBlindHolesBecomeGroovesNamedAfterTheirFitting)
{
  TFurnPanel& p = Panel(fpfFront);
  T2DElemList square;
  square.AddRectangle(-10, -10, 10, 10);
  TDrilledHole& blind = Drill(p, 400, 200, true, hdmBlind, 20, 6);
  blind.SetContour(&square);
  // A pocket of the panel's own comes first.
  TFurnCut& pocket = *p.Cuts().Add();
  pocket.Name = "Карман";
  pocket.CutType = fctExtrusion;
  pocket.Contour().AddRectangle(100, 100, 150, 150);
  pocket.Thickness = -4;
  // The pocket was added to the panel's cuts directly, so the panel is built again before its
  // drawing object is made.
  p.Build();
  TDrawingObj& d = Obj(p, {&blind, &Drill(p, 500, 300)});
  Prepare(d);
  EXPECT_EQ(Master.FAllHoles.Count(), 1);
  // The outlines stay the panel's.
  EXPECT_EQ(Master.FContWithButts.Count(), 4);
  EXPECT_EQ(Master.FContWithOutButts.Count(), 4);
  // The panel's own pocket keeps the first place, and the groove made from the hole follows it as
  // number 2. The groove spans 400 - 10 to 200 + 10 at the corners checked and is 6 deep from the
  // front, hence the -6.
  ASSERT_EQ(Master.FCutList.Count(), 2);
  EXPECT_EQ(Master.FCutList[0].Cut().Name, "Карман");
  const TFurnCut& groove = Master.FCutList[1].Cut();
  EXPECT_EQ(Master.FCutList[1].FNumber, 2);
  const TBoundRect2P r = Extents(groove.Contour());
  EXPECT_NEAR(r.BottomLeft.x, 390, 1e-9);
  EXPECT_NEAR(r.TopRight.y, 210, 1e-9);
  EXPECT_EQ(groove.Name, "Шкант 8x30");
  EXPECT_EQ(groove.Sign, "Шкант 8x30");
  EXPECT_EQ(groove.CutType, fctExtrusion);
  EXPECT_NEAR(groove.Thickness, -6, 1e-9);
  EXPECT_TRUE(Master.FCutList[1].FrontSide());
  EXPECT_TRUE(Master.FCutList[0].FDrawSPC);
  EXPECT_TRUE(Master.FCutList[1].FDrawSPC);
}

TEST_F(PanelDrawingTest, BandsOfThePartContour)
{
  TFurnPanel& p = Panel(fpfFront);
  TFurnButt& b = *p.Butts().Add();
  b.ElemIndex = 1;
  b.Thickness = 2;
  b.Material = "Кромка ПВХ 2";
  // A second band with a profile that needs a groove.
  TFurnButt& profiled = *p.Butts().Add();
  profiled.ElemIndex = 3;
  profiled.Thickness = 1;
  profiled.Sign = "Профиль";
  auto* profile = new T2DElemList;
  profile->AddRectangle(0, 0, 2, 6);
  profiled.SetProfile(profile);
  p.Build();
  Prepare(Obj(p, {}));
  // The profiled band gives a cut named after its sign, while the plain band gives none. Both
  // remain in the list of bands.
  ASSERT_EQ(Master.FCutList.Count(), 1);
  EXPECT_EQ(Master.FCutList[0].Cut().Name, "Профиль");
  ASSERT_EQ(Master.FButtList.Count(), 2);
  const TDrButt& band = Master.FButtList.Items(0);
  EXPECT_EQ(band.Butt().Material, "Кромка ПВХ 2");
  // The index is checked before it is used: it has to name an element of the prepared outline, and
  // the band's own element must lie where that one does.
  ASSERT_GE(band.Butt().ElemIndex, 0);
  ASSERT_LT(band.Butt().ElemIndex, Master.FContWithButts.Count());
  T2DPoint a1, a2, b1, b2;
  band.Elem()->Gabarits(a1, a2);
  Master.FContWithButts[band.Butt().ElemIndex]->Gabarits(b1, b2);
  EXPECT_NEAR(a1.x, b1.x, 1e-9);
  EXPECT_NEAR(a2.y, b2.y, 1e-9);
}

TEST_F(PanelDrawingTest, BlindHolesOnBothFacesGiveTwoViews)
{
  TFurnPanel& p = Panel(fpfFront);
  // A blind hole from the front at 50, one from the back at 100 and a through hole at 200. The
  // back one is what calls for a second view, once the setting allows it.
  TDrawingObj& d = Obj(p, {&Drill(p, 50, 60, true), &Drill(p, 100, 60, false), &Drill(p, 200, 60, true, hdmThrough, 5, 16)});
  Drawing().Advanced.SecondViewDraw = svdNone;
  EXPECT_EQ(Prepare(d), 1);
  Drawing().Advanced.SecondViewDraw = svdHolesFrontAndBack;
  Drawing().CurrentBase = btFrontBottomLeft;
  Drawing().BaseCloneForPanelSecondView = true;
  // The group holds the master alone from the first preparation.
  TContourDrawers& views = Views;
  ASSERT_EQ(Prepare(d), 2);
  auto xs = [](const TContourDrawer* V) {
    std::vector<double> r;
    for (int i = 0; i < V->FAllHoles.Count(); ++i)
      r.push_back(V->FAllHoles[i]->Position().x);
    return r;
  };
  // With two views the left place holds a drawer other than the master.
  ASSERT_NE(views.LeftDrawer(), &Master);
  // The through hole appears in all three drawers. The right one shows the back mirrored on x, so
  // 100 and 200 become -100 and -200; the bottom one shows the same holes with x unchanged.
  EXPECT_EQ(xs(views.LeftDrawer()), (std::vector<double>{50, 200}));
  EXPECT_EQ(xs(views.RightDrawer()), (std::vector<double>{-100, -200}));
  EXPECT_EQ(xs(views.BottomDrawer()), (std::vector<double>{100, 200}));
  EXPECT_TRUE(views.LeftDrawer()->FIsFrontSide);
  EXPECT_FALSE(views.RightDrawer()->FIsFrontSide);
  EXPECT_EQ(views.RightDrawer()->FSizedBase, Master.FSizedBase);
  EXPECT_EQ(views.BottomDrawer()->FSizedBase, Master.FSizedBase);
  // Without the setting the second views keep the corner their mirror gives them.
  Drawing().BaseCloneForPanelSecondView = false;
  // The same drawing object is prepared a third time, so a preparation must leave it fit for
  // another.
  ASSERT_EQ(Prepare(d), 2);
  EXPECT_NE(views.RightDrawer()->FSizedBase, Master.FSizedBase);
}

TEST_F(PanelDrawingTest, FlatBasesSurviveMirrorsAndTurns)
{
  // Higher than wide, so laying the length along x takes a quarter turn, and the extents change
  // from 300 by 700 to 700 by 300.
  TFurnPanel& p = Panel(fpfBack, false, 300, 700);
  Drawing().CurrentBase = bt2DRightTop;
  Drawing().Advanced.RotatePanel = rpLengthAxisX;
  Prepare(Obj(p, {&Drill(p, 50, 60)}));
  // Mirrored for the back face, then turned to lay its length along x.
  EXPECT_TRUE(Master.FIsRotated);
  const TBoundRect2P r = Extents(Master.FContWithButts);
  EXPECT_NEAR(r.Width(), 700, 1e-9);
  EXPECT_NEAR(r.Height(), 300, 1e-9);
  // A flat base names a corner of the sheet and not of the panel, so it is still right and top
  // after the mirror and the turn, and after the further ones below.
  EXPECT_EQ(Master.FSizedBase, SizedBit(sRight) | SizedBit(sTop));
  TransformPreparedPanel(Master, &Bent, bt2DRightTop, sAxisY, std::numbers::pi / 2);
  EXPECT_EQ(Master.FSizedBase, SizedBit(sRight) | SizedBit(sTop));
  // A base of the faces turns with the view.
  Master.FSizedBase = SizedBit(sLeft) | SizedBit(sTop);
  // A mirror on x with no turn: left becomes right and top stays.
  TransformPreparedPanel(Master, &Bent, btFrontTopLeft, sAxisX, 0);
  EXPECT_EQ(Master.FSizedBase, SizedBit(sRight) | SizedBit(sTop));
}

TEST_F(PanelDrawingTest, FirstViewMirroredTowardsTheMoreHoles)
{
  TFurnPanel& p = Panel(fpfDefault);
  Drawing().Advanced.FirstViewMirror = fvmMaxBackHoles;
  // Two holes from the back against one from the front, so the view is turned over. The hole at 50
  // moves to -50 and its direction changes from +z to -z, towards the panel as the viewer sees it.
  Prepare(Obj(p, {&Drill(p, 50, 60, false), &Drill(p, 80, 60, false), &Drill(p, 120, 60, true)}));
  // A panel lying flat is mirrored on x, so that the back face's holes face the viewer.
  ASSERT_EQ(Master.FAllHoles.Count(), 3);
  EXPECT_NEAR(Master.FAllHoles[0]->Position().x, -50, 1e-9);
  EXPECT_LT(Master.FAllHoles[0]->Direction().z, -0.5);
  EXPECT_FALSE(Master.FIsFrontSide);
}

// The mirror goes across the axis the panel's face direction does not dominate in the
// model: a panel facing along y is mirrored on y, others on x.
TEST_F(PanelDrawingTest, FirstViewMirrorAxisFollowsThePanelsFacing)
{
  // The face looks along z, along x and along y in turn.
  const TMatrix4 facings[] = {IdentityMatrix, Rows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}),
                              Rows({1, 0, 0}, {0, 0, -1}, {0, 1, 0})};
  for (int f = 0; f < 3; ++f) {
    // Two holes from one face and one from the other, the two ending up on the far
    // side of the view once the panel is oriented.
    auto run = [&](TFirstViewMirror Mirror, bool TwoFromBack, int& Back) {
      TFurnPanel& p = Panel(fpfDefault);
      p.SetRotMatrix(facings[f]);
      p.Build();
      Drawing().Advanced.FirstViewMirror = Mirror;
      Prepare(Obj(p, {&Drill(p, 50, 60, !TwoFromBack), &Drill(p, 80, 30, !TwoFromBack), &Drill(p, 120, 70, TwoFromBack)}));
      std::vector<T2DPoint> at;
      Back = 0;
      for (int i = 0; i < Master.FAllHoles.Count(); ++i) {
        at.push_back({Master.FAllHoles[i]->Position().x, Master.FAllHoles[i]->Position().y});
        // Adds 1 for a hole that the finished view shows as drilled from behind.
        Back += THoleType::IsBackHole(*Master.FAllHoles[i]);
      }
      return at;
    };
    int back = 0;
    bool twoFromBack = true;
    std::vector<T2DPoint> plain = run(fvmNone, twoFromBack, back);
    // Orienting the panel may already turn it over, so it is not known beforehand which face ends
    // up behind. If the first arrangement does not leave two holes there, the opposite one is
    // taken, and the assignment in the call keeps that choice for the mirrored run.
    if (back < 2)
      plain = run(fvmNone, twoFromBack = false, back);
    ASSERT_EQ(back, 2) << f;
    // The same holes with the mirror on: the two from behind now face the viewer and one is left
    // at the back.
    const std::vector<T2DPoint> mirrored = run(fvmMaxBackHoles, twoFromBack, back);
    EXPECT_EQ(back, 1) << f;
    ASSERT_EQ(mirrored.size(), 3u);
    const bool onY = f == 2;
    for (size_t i = 0; i < 3; ++i) {
      // Positions are compared by index, which relies on both runs keeping the holes in the same
      // order. Only one coordinate may change its sign, y for the panel facing along y and x for
      // the other two.
      EXPECT_NEAR(mirrored[i].x, onY ? plain[i].x : -plain[i].x, 1e-9) << f << " " << i;
      EXPECT_NEAR(mirrored[i].y, onY ? -plain[i].y : plain[i].y, 1e-9) << f << " " << i;
    }
  }
}

TEST_F(PanelDrawingTest, BentPanelsGiveTheirSectionMirrored)
{
  TFurnPanel& p = Panel(fpfFront, false, 1000, 400);
  T2DElemList line;
  // The section runs 1000 along x and then 300 up. It comes out mirrored on y, from -300 to 0,
  // with its two lines and its length along x unchanged.
  line.AddLine(0, 0, 1000, 0);
  line.AddLine(1000, 0, 1000, 300);
  p.SetBentContour(&line);
  p.SetBent(true);
  p.Build();
  Prepare(Obj(p, {}), TDrawingMode::dmContourEditor);
  ASSERT_EQ(Bent.FBentContour.Count(), 2);
  T2DPoint mn{}, mx{};
  Bent.FBentContour.Gabarits(mn, mx);
  EXPECT_NEAR(mn.y, -300, 1e-9);
  EXPECT_NEAR(mx.y, 0, 1e-9);
  EXPECT_NEAR(mx.x, 1000, 1e-9);
}

TEST_F(PanelDrawingTest, OnlyCroppedPanelsArePrepared)
{
  // A plain panel and not a cropped one, which the preparation refuses with an error that names
  // the panel.
  auto* box = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  box->SetName("Боковина");
  TDrawingObj d(box);
  try {
    PreparePanelDrawing(d, Master, Views, nullptr, nullptr, Drawing(), TDrawingMode::dmDefault);
    // Reached only if nothing was thrown. An exception of another type is not caught here and
    // fails the test too.
    FAIL() << "no error";
  } catch (const EDrawingError& e) {
    EXPECT_NE(std::string(e.what()).find("Боковина"), std::string::npos);
  }
}
