#include "drawings/PanelPreparation.h"

#include "drawings/tests/HoleClusters.h"
#include "drawings/tests/PanelAxes.h"
#include "drawings/tests/SizesFixture.h"
#include "furniture/FurnPanel.h"
#include "geometry/ElemList2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

// What a hole looks like on the drawing, exactly, for comparing two merges.
using THoleRecord = std::tuple<double, double, double, double, double, double, double, double, int, int>;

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
  TDrillHoleList Make(const std::vector<THoleSpec>& Specs)
  {
    TDrillHoleList list;
    for (const THoleSpec& s : Specs) {
      TDrilledHole* h = Hole(s.X, 0, s.Dir, s.Mode, s.D, s.Depth, s.Hidden);
      h->SetPosition({s.X, 0, s.Z});
      if (s.Shaped) {
        T2DElemList outline;
        outline.AddRectangle(-4, -4, 4, 4);
        h->SetContour(&outline);
      }
      list.Add(h->MakeCopy());
    }
    return list;
  }

  TFurnPanel& StandingPanel()
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    p->SetThickness(16);
    p->MakeRectangleContour(600, 400);
    // Standing at x 100 with its face along +X.
    p->SetRotMatrix(Rows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}));
    p->SetPosition({100, 0, 0});
    p->Build();
    return *p;
  }
};

const TVector3d Up{0, 0, 1};

} // namespace

TEST_F(PreparationTest, MergesHolesThatMakeOne)
{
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
  for (const THolePairSearch search : {THolePairSearch::hpsGrid, THolePairSearch::hpsAllPairs})
    for (const TMergeCase& c : cases) {
      TDrillHoleList holes = Make(c.Holes);
      MergeHoles(holes, c.DeleteDuplicates, search);
      std::vector<std::tuple<double, double, THoleDrillMode>> left;
      for (int i = 0; i < holes.Count(); ++i)
        left.emplace_back(holes[i]->Diameter(), holes[i]->Depth(), holes[i]->DrillMode());
      ASSERT_EQ(left.size(), c.Left.size()) << c.Name;
      for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_NEAR(std::get<0>(left[i]), std::get<0>(c.Left[i]), 0.001) << c.Name;
        EXPECT_NEAR(std::get<1>(left[i]), std::get<1>(c.Left[i]), 1e-9) << c.Name;
        EXPECT_EQ(std::get<2>(left[i]), std::get<2>(c.Left[i])) << c.Name;
      }
    }
}

TEST_F(PreparationTest, MergingKeepsWhatTheHoleCarries)
{
  TDrillHoleList holes = Make({{.Depth = 10}, {.Depth = 12}, {.X = 50}});
  holes[2]->SetTag(7);
  holes[2]->SetOptional(true);
  // The first hole takes the deeper one's data, its source hole too.
  const THole* old = holes[1]->OldHole();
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
  THoleClusters forward(5, 1000, Fast), backward(5, 1000, Fast);
  TDrillHoleList reversed;
  for (int i = backward.Holes.Count() - 1; i >= 0; --i) {
    auto copy = backward.Holes[i]->MakeCopy();
    reversed.Add(std::move(copy));
  }
  MergeHoles(forward.Holes, true);
  MergeHoles(reversed, true);
  std::vector<THoleRecord> a = Records(forward.Holes), b = Records(reversed);
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_NE(a, b);
}

TEST_F(PreparationTest, HolesThatCannotBePlacedInTheGridStillMerge)
{
  TDrillHoleList holes = Make({{.X = 2e12}, {.X = 2e12}, {}, {}});
  holes[0]->SetPosition({2e12, 0, 0});
  holes[1]->SetPosition({2e12, 0, 0});
  MergeHoles(holes, true);
  EXPECT_EQ(holes.Count(), 2);
  TDrillHoleList odd = Make({{}, {}});
  odd[1]->SetDepth(std::nan(""));
  MergeHoles(odd, false);
  EXPECT_EQ(odd.Count(), 2);
}

TEST_F(PreparationTest, HolesIntoThePanelAndEdgeHolesBlind)
{
  TFurnPanel& p = StandingPanel();
  TDrillHoleList holes = Make({{.Mode = hdmThrough}, {.Mode = hdmAutomatic}});
  holes[0]->SetPosition(p.ObjectToGlobal({50, 60, 16}));
  holes[0]->SetDirection({-1, 0, 0});
  holes[1]->SetPosition(p.ObjectToGlobal({0, 60, 8}));
  holes[1]->SetDirection(p.NObjectToGlobal({1, 0, 0}));
  HolesToPanelCoordinates(holes, p);
  EXPECT_NEAR(holes[0]->Position().x, 50, 1e-9);
  EXPECT_NEAR(holes[0]->Position().y, 60, 1e-9);
  EXPECT_NEAR(holes[0]->Direction().z, -1, 1e-9);
  EXPECT_EQ(holes[0]->DrillMode(), hdmThrough);
  EXPECT_NEAR(holes[1]->Direction().x, 1, 1e-9);
  EXPECT_EQ(holes[1]->DrillMode(), hdmBlind);
}

TEST_F(PreparationTest, ShapedHolesJoinTheContourOrBecomeGrooves)
{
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
    ASSERT_EQ(list->Count(), 8);
    T2DPoint mn{1e9, 1e9}, mx{-1e9, -1e9};
    for (int i = 4; i < 8; ++i)
      (*list)[i]->Gabarits(mn, mx);
    EXPECT_NEAR(mn.x, 96, 1e-9);
    EXPECT_NEAR(mx.y, 54, 1e-9);
  }
  // From the last hole to the first: the back face's groove, then the front face's.
  ASSERT_EQ(grooves.size(), 2u);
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
  EXPECT_EQ(xs(false, 1), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(xs(true, 1), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(xs(false, 2), (std::vector<double>{1, 6, 4, 3}));
  EXPECT_EQ(xs(true, 2), (std::vector<double>{2, 5, 4, 3}));
}

TEST_F(PreparationTest, FlatBasesFixTheirCorner)
{
  const TSizedBase L = SizedBit(sLeft), R = SizedBit(sRight), T = SizedBit(sTop), B = SizedBit(sBottom);
  EXPECT_EQ(FixedSizedBase(bt2DLeftTop), L | T);
  EXPECT_EQ(FixedSizedBase(bt2DLeftBottom), L | B);
  EXPECT_EQ(FixedSizedBase(bt2DRightTop), R | T);
  EXPECT_EQ(FixedSizedBase(bt2DRightBottom), R | B);
  for (int b = btBackBottomLeft; b <= btFrontTopRight; ++b) {
    EXPECT_EQ(FixedSizedBase(TBaseType(b)), 0) << b;
    EXPECT_FALSE(IsFlatBase(TBaseType(b)));
  }
  EXPECT_TRUE(IsFlatBase(bt2DRightBottom));
}
