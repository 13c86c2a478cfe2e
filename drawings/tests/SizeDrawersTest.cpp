// Single dimensions and the chains of hole dimensions of a panel view, laid out by the
// real drafting engine of a windowless workbench.
#include "drawings/drawers/SizeDrawers.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/dimensions/DimensionLayout.h"
#include "drawings/DrawingError.h"
#include "drawings/tests/BufferProbes.h"
#include "drawings/tests/SizesFixture.h"
#include "geometry/ElemList2D.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// A panel view of 600 by 400 with its lower left corner at the origin.
const TBoundRect4P Panel{{0, 200}, {600, 200}, {300, 400}, {300, 0}};

std::vector<TRazmer*> Dimensions(const TOblBufer& B) { return buffer_probe::Of<TRazmer>(B); }

std::vector<TLin*> Lines(const TRazmer& D)
{
  std::vector<TLin*> out;
  for (int i = 0; i < D.Structur->Count(); ++i)
    if (auto* l = dynamic_cast<TLin*>(D.Structur->Items(i)))
      out.push_back(l);
  return out;
}

std::vector<TText*> Texts(const TRazmer& D)
{
  std::vector<TText*> out;
  for (int i = 0; i < D.Structur->Count(); ++i)
    if (auto* t = dynamic_cast<TText*>(D.Structur->Items(i)))
      out.push_back(t);
  return out;
}

bool Near(const Pnt& A, const Pnt& B) { return std::abs(A.xp - B.xp) < 0.001 && std::abs(A.yp - B.yp) < 0.001; }

class SizeDrawersTest : public SizesScene {
protected:
  void SetUp() override
  {
    SizesScene::SetUp();
    Ctx().ParRaz80.strraz = 1;
    Ctx().ParRaz80.strrazmm = 3;
    Drawing().SymmetrBaseType = sbtNone;
    Drawing().AutoArrageSizes = false;
    Drawing().HoleGroupStyle = hgsNone;
    Drawing().DrawFastImmediate = false;
    Drawing().Advanced.SizesHelpSizeDraw = false;
    Drawing().Advanced.SizesHolesInfoDraw = false;
  }
  // A left chain of holes at these heights, x 30.
  TSize& LeftChain(TSizesList& L, std::initializer_list<double> Ys)
  {
    TDrilledHoles holes;
    for (double y : Ys)
      holes.push_back(Hole(30, y));
    L.LeftList().AddSizeFromHoles(holes);
    return L.LeftList()[L.LeftList().Count() - 1];
  }
  TOblBufer Out{ScratchLayerNumber};
  void TearDown() override
  {
    Out.AllClear();
    SizesScene::TearDown();
  }
};

} // namespace

TEST_F(SizeDrawersTest, LinearDimensionBetweenTwoPoints)
{
  TSizeDrawer::DrawLineRazmer(Out, {0, 0}, {120, 0}, {60, -20}, false);
  TSizeDrawer::DrawLineRazmer(Out, {0, 0}, {0, 35.5}, {-20, 10}, true);
  const auto dims = Dimensions(Out);
  ASSERT_EQ(dims.size(), 2u);
  const TRazmer& d = *dims[0];
  EXPECT_EQ(d.tiprazm, 1);
  EXPECT_EQ(d.gde_nadp, 1);
  EXPECT_EQ(d.podtip, 0);
  EXPECT_FALSE(d.paral);
  EXPECT_DOUBLE_EQ(d.Zna, 120);
  EXPECT_EQ(d.nzw, -1);
  const auto lines = Lines(d);
  ASSERT_GE(lines.size(), 3u);
  // The dimension line at y -20 between the extension lines, thin, with arrows.
  const LIN dl = lines[2]->Tli;
  EXPECT_NEAR(dl.pl1.yp, -20, 0.001);
  EXPECT_NEAR(dl.pl2.yp, -20, 0.001);
  EXPECT_NEAR(std::abs(dl.pl2.xp - dl.pl1.xp), 120, 0.001);
  EXPECT_EQ(lines[2]->tipl, 2);
  EXPECT_EQ(lines[2]->tipns, 1);
  const auto texts = Texts(d);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Tte.txt, "120");
  // The star mark is in the text and in the dimension.
  EXPECT_EQ(dims[1]->nzw, 0);
  EXPECT_NE(Texts(*dims[1])[0]->Tte.txt, "35.5");
  EXPECT_EQ(Texts(*dims[1])[0]->Tte.txt.rfind("35.5", 0), 0u);
}

TEST_F(SizeDrawersTest, AlignedDimensionShowsItsValue)
{
  TSizeDrawer::DrawParallelRazmer(Out, {0, 0}, {30, 40}, {-10, 20}, 77);
  const auto dims = Dimensions(Out);
  ASSERT_EQ(dims.size(), 1u);
  EXPECT_TRUE(dims[0]->paral);
  EXPECT_DOUBLE_EQ(dims[0]->Zna, 77);
  EXPECT_EQ(Texts(*dims[0])[0]->Tte.txt, "77");
  // The dimension line runs along the measured points, 50 long.
  const LIN dl = Lines(*dims[0])[2]->Tli;
  EXPECT_NEAR(PntDistance(dl.pl1, dl.pl2), 50, 0.001);
}

TEST_F(SizeDrawersTest, DiameterAndRadiusOfAContour)
{
  T2DElemList contour;
  contour.AddLine(0, 0, 100, 0);
  contour.AddArc(T2DPoint(100, 0), T2DPoint(100, 60), T2DPoint(100, 30), true);
  contour.AddCircle(T2DPoint(40, 30), 12.5);
  TSizeDrawer::DrawSizesContour(contour, Out);
  const auto dims = Dimensions(Out);
  ASSERT_EQ(dims.size(), 2u);
  const TRazmer& r = *dims[0];
  EXPECT_EQ(r.tiprazm, 3);
  EXPECT_DOUBLE_EQ(r.Zna, 30);
  ASSERT_GE(r.Structur->Count(), 3);
  // The arc itself as an auxiliary arc, then the leader from the arc's middle inwards.
  auto* arc = dynamic_cast<TDug*>(r.Structur->Items(0));
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->tipl, 10);
  auto* leader = dynamic_cast<TLin*>(r.Structur->Items(1));
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->tipl, 2);
  EXPECT_EQ(leader->tipks, 1);
  EXPECT_TRUE(Near(leader->Tli.pl1, {130, 30}));
  EXPECT_NEAR(leader->Tli.pl2.yp, 30, 0.001);
  EXPECT_LT(leader->Tli.pl2.xp, 130);
  EXPECT_EQ(Texts(r)[0]->Tte.txt, "R30");

  const TRazmer& d = *dims[1];
  EXPECT_EQ(d.tiprazm, 5);
  EXPECT_EQ(d.atrrazm, 1);
  EXPECT_EQ(d.gde_nadp, 2);
  EXPECT_DOUBLE_EQ(d.Zna, 25);
  const auto lines = Lines(d);
  ASSERT_GE(lines.size(), 3u);
  // The diameter line across the circle, a leader 10 on paper further left, a shelf.
  EXPECT_NEAR(PntDistance(lines[0]->Tli.pl1, lines[0]->Tli.pl2), 25, 0.001);
  EXPECT_TRUE(Near(lines[1]->Tli.pl1, {27.5, 30}));
  EXPECT_TRUE(Near(lines[1]->Tli.pl2, {27.5 - 10 / Ctx().Drafting.MstbTek, 30}));
  EXPECT_NE(Texts(d)[0]->Tte.txt.find("25"), std::string::npos);

  // Lines alone: nothing.
  TOblBufer lines2(ScratchLayerNumber);
  T2DElemList square;
  square.AddRectangle(0, 0, 50, 50);
  TSizeDrawer::DrawSizesContour(square, lines2);
  EXPECT_EQ(lines2.Count(), 0);
}

TEST_F(SizeDrawersTest, CommonLineStyleReportsItsRoom)
{
  Drawing().FastSizeType = fstGeneralSizeLine;
  TSizeDrawer::ResetChain();
  double h1 = 0, h2 = 0;
  TSizeDrawer::DrawFastSize(Out, {300, 0}, {-14, 0}, {30, 50}, false, h1);
  TSizeDrawer::DrawFastSize(Out, {300, 0}, {-14, 0}, {30, 52}, false, h2);
  const auto dims = Dimensions(Out);
  ASSERT_EQ(dims.size(), 2u);
  for (const TRazmer* d : dims) {
    EXPECT_EQ(d->gde_nadp, 3);
    EXPECT_EQ(d->podtip, 3);
  }
  EXPECT_DOUBLE_EQ(dims[1]->Zna, 52);
  const double s = Ctx().Drafting.MstbTek;
  const double w = MeasureDimensionText(Ctx(), "50");
  EXPECT_NEAR(h1, 6 / s + w, 0.001);
  // Both measured from the base: the first extension line starts there.
  EXPECT_TRUE(Near(Lines(*dims[1])[0]->Tli.pl1, {300, 0}));
  // The base end carries a dot; the second, only 2 from the first, has no room for
  // an arrow at the hole either.
  EXPECT_EQ(Lines(*dims[0])[2]->tipks, 4);
  EXPECT_EQ(Lines(*dims[0])[2]->tipns, 1);
  EXPECT_EQ(Lines(*dims[1])[2]->tipns, 4);
  // The text stands along the extension line, beyond the dimension line.
  const TText& t = *Texts(*dims[0])[0];
  EXPECT_LT(t.Tte.tp.xp, -14);
}

TEST_F(SizeDrawersTest, ChainStyleJoinsNeighboursWithDots)
{
  Drawing().FastSizeType = fstCepnoy;
  Ctx().ParRaz80.strraz = 2;
  TSizeDrawer::ResetChain();
  double h = -1;
  TSizeDrawer::DrawFastSize(Out, {300, 0}, {-14, 0}, {30, 50}, false, h);
  EXPECT_EQ(h, 0);
  TSizeDrawer::DrawFastSize(Out, {300, 0}, {-14, 0}, {30, 53}, true, h);
  const auto dims = Dimensions(Out);
  ASSERT_EQ(dims.size(), 2u);
  EXPECT_EQ(dims[0]->podtip, 2);
  EXPECT_EQ(dims[0]->gde_nadp, 1);
  EXPECT_DOUBLE_EQ(dims[1]->Zna, 3);
  EXPECT_EQ(dims[1]->nzw, 0);
  // Style 2 is drawn as 1; the short second dimension, its arrows outside, rewrites
  // the first one's line with a dot at its end and ends in a dot itself.
  const TLin& first = *Lines(*dims[0])[2];
  EXPECT_EQ(first.tipns, 1);
  EXPECT_EQ(first.tipks, 4);
  const TLin& second = *Lines(*dims[1])[2];
  EXPECT_EQ(second.tipns, 2);
  EXPECT_EQ(second.tipks, 4);
  // The setting itself keeps style 2.
  EXPECT_EQ(Ctx().ParRaz80.strraz, 2);
}

TEST_F(SizeDrawersTest, FailedTrialLayoutMakesNoDimension)
{
  for (TFastSizeType style : {fstGeneralSizeLine, fstCepnoy}) {
    Drawing().FastSizeType = style;
    TSizeDrawer::ResetChain();
    double h = -1;
    // The hole on the line through the base and the line position.
    TSizeDrawer::DrawFastSize(Out, {300, 0}, {-14, 0}, {100, 0}, false, h);
    EXPECT_EQ(Out.Count(), 0) << style;
    EXPECT_EQ(h, 0);
  }
  TSizeDrawer::DrawLineRazmer(Out, {10, 0}, {10, 0}, {10, 0}, false);
  EXPECT_EQ(Out.Count(), 0);
}

namespace {

struct TChainCase {
  const char* Name;
  TSymmetrBaseType Type;
  double Value;
  bool Help;
  std::vector<double> Holes;
  // Measured values and whether each is from the far edge, in drawing order.
  std::vector<std::pair<double, bool>> Want;
};

} // namespace

TEST_F(SizeDrawersTest, ChainsFromTheBaseAndTheFarEdge)
{
  const TChainCase cases[] = {
      {"none", sbtNone, 0, false, {50, 300, 380}, {{50, false}, {300, false}, {380, false}}},
      {"none help", sbtNone, 0, true, {50, 300}, {{50, false}, {300, false}, {100, true}}},
      {"centre first half", sbtCenter, 0, true, {50, 120, 180}, {{50, false}, {120, false}, {180, false}, {220, true}}},
      {"centre both", sbtCenter, 0, true, {50, 300, 380}, {{50, false}, {250, false}, {20, true}, {100, true}}},
      {"value beyond", sbtValue, 1000, false, {50, 300, 380}, {{50, false}, {300, false}, {380, false}}},
      {"value 100", sbtValue, 100, false, {50, 300, 380}, {{50, false}, {20, true}, {100, true}}},
  };
  for (TFastSizeType style : {fstGeneralSizeLine, fstCepnoy})
    for (const TChainCase& c : cases) {
      Drawing().FastSizeType = style;
      Drawing().SymmetrBaseType = c.Type;
      Drawing().SymmetrBaseValue = c.Value;
      Drawing().Advanced.SizesHelpSizeDraw = c.Help;
      TSizesList list;
      TDrilledHoles holes;
      for (double y : c.Holes)
        holes.push_back(Hole(30, y));
      list.LeftList().AddSizeFromHoles(holes);
      Out.AllClear();
      DrawHolesSizes(list, SizedBit(sLeft) | SizedBit(sBottom), Panel, Out, Panel);
      const auto dims = Dimensions(Out);
      ASSERT_EQ(dims.size(), c.Want.size()) << c.Name << " " << style;
      for (size_t i = 0; i < dims.size(); ++i) {
        const bool help = c.Help && dims[i]->podtip == 0;
        // A chain dimension of the chain style measures from its neighbour.
        if (style == fstGeneralSizeLine || help || i == 0) {
          EXPECT_NEAR(dims[i]->Zna, c.Want[i].first, 0.001) << c.Name << " " << i;
        }
        const Pnt from = Lines(*dims[i])[0]->Tli.pl1;
        if (!help && style == fstGeneralSizeLine) {
          EXPECT_NEAR(from.yp, c.Want[i].second ? 400 : 0, 0.001) << c.Name << " " << i;
        }
        // Every line stands 2h out from the panel's left side.
        EXPECT_NEAR(Lines(*dims[i])[2]->Tli.pl1.xp, -Step(), 0.001) << c.Name << " " << i;
      }
    }
}

TEST_F(SizeDrawersTest, NextChainStandsOutByTheRoomOfTheFirst)
{
  for (TFastSizeType style : {fstCepnoy, fstGeneralSizeLine}) {
    Drawing().FastSizeType = style;
    TSizesList list;
    LeftChain(list, {50, 150, 250});
    LeftChain(list, {100, 200});
    Out.AllClear();
    DrawHolesSizes(list, SizedBit(sLeft) | SizedBit(sBottom), Panel, Out, Panel);
    const auto dims = Dimensions(Out);
    ASSERT_EQ(dims.size(), 5u);
    const double first = list.LeftList()[0].Height();
    const double gap = style == fstCepnoy ? Step() : first;
    if (style == fstGeneralSizeLine)
      EXPECT_NEAR(first, 6 / Ctx().Drafting.MstbTek + MeasureDimensionText(Ctx(), "250"), 0.001);
    else
      EXPECT_DOUBLE_EQ(first, Step());
    EXPECT_NEAR(Lines(*dims[0])[2]->Tli.pl1.xp, -Step(), 0.001);
    EXPECT_NEAR(Lines(*dims[3])[2]->Tli.pl1.xp, -Step() - gap, 0.001) << style;
  }
}

TEST_F(SizeDrawersTest, ChainsBeyondWhatIsDrawnAndFromTheTopBase)
{
  Drawing().FastSizeType = fstGeneralSizeLine;
  TSizesList list;
  LeftChain(list, {100, 300});
  TDrilledHoles top{Hole(100, 350), Hole(500, 350)};
  list.TopList().AddSizeFromHoles(top);
  // Something already stands 30 left of the panel and 40 above it.
  TBoundRect4P all = Panel;
  all.Left.x = -30;
  all.Top.y = 440;
  DrawHolesSizes(list, SizedBit(sLeft) | SizedBit(sTop), Panel, Out, all);
  const auto dims = Dimensions(Out);
  ASSERT_EQ(dims.size(), 4u);
  // The left chain from the top base, the nearest hole first; its line beyond x -30.
  EXPECT_DOUBLE_EQ(dims[0]->Zna, 100);
  EXPECT_DOUBLE_EQ(dims[1]->Zna, 300);
  EXPECT_TRUE(Near(Lines(*dims[0])[0]->Tli.pl1, {300, 400}));
  EXPECT_NEAR(Lines(*dims[0])[2]->Tli.pl1.xp, -30 - Step(), 0.001);
  // The top chain from the left base, its line above y 440, its base on the contour.
  EXPECT_DOUBLE_EQ(dims[2]->Zna, 100);
  EXPECT_DOUBLE_EQ(dims[3]->Zna, 500);
  EXPECT_TRUE(Near(Lines(*dims[2])[0]->Tli.pl1, {0, 200}));
  EXPECT_NEAR(Lines(*dims[2])[2]->Tli.pl1.yp, 440 + Step(), 0.001);
  // From the right base the top chain starts at the right end.
  Out.AllClear();
  TSizesList right;
  TDrilledHoles again{Hole(100, 350), Hole(500, 350)};
  right.TopList().AddSizeFromHoles(again);
  DrawHolesSizes(right, SizedBit(sRight) | SizedBit(sTop), Panel, Out, Panel);
  ASSERT_EQ(Dimensions(Out).size(), 2u);
  EXPECT_DOUBLE_EQ(Dimensions(Out)[0]->Zna, 100);
  EXPECT_DOUBLE_EQ(Dimensions(Out)[1]->Zna, 500);
}

TEST_F(SizeDrawersTest, EmptyChainRaises)
{
  TSizesList list;
  TSize size(sLeft);
  TSizePoint none;
  try {
    DrawSizeChain(list.LeftList(), size, none, SizedBit(sLeft) | SizedBit(sBottom), 10, Out);
    FAIL() << "no exception";
  } catch (const EDrawingError& e) {
    EXPECT_STREQ(e.what(), "HoleList.Count = 0");
  }
}

TEST_F(SizeDrawersTest, ArrowStyleIsBackAfterTheDrawing)
{
  Drawing().FastSizeType = fstCepnoy;
  Ctx().ParRaz80.strraz = 2;
  TSizesList list;
  LeftChain(list, {50, 150});
  DrawHolesSizes(list, SizedBit(sLeft) | SizedBit(sBottom), Panel, Out, Panel);
  EXPECT_EQ(Ctx().ParRaz80.strraz, 2);
  ASSERT_FALSE(Dimensions(Out).empty());
  EXPECT_EQ(Lines(*Dimensions(Out)[0])[2]->tipns, 1);
  // A linear dimension after the chains draws with style 2 again.
  TSizeDrawer::DrawLineRazmer(Out, {0, 0}, {100, 0}, {50, -30}, false);
  EXPECT_EQ(Lines(*Dimensions(Out).back())[2]->tipns, 2);
}

TEST_F(SizeDrawersTest, ChainNoteAtTheOuterEnd)
{
  Drawing().FastSizeType = fstGeneralSizeLine;
  Drawing().HoleGroupStyle = hgsHole;
  Drawing().Advanced.SizesHolesInfoDraw = true;
  TSizesList list;
  TDrilledHoles top{Hole(100, 350), Hole(500, 350)};
  list.TopList().AddSizeFromHoles(top);
  // A left chain of face holes gets no note; one of edge holes does.
  LeftChain(list, {100, 200});
  TDrilledHoles edge{Hole(0, 120, {1, 0, 0}), Hole(0, 220, {1, 0, 0})};
  list.LeftList().AddSizeFromHoles(edge);
  DrawHolesSizes(list, SizedBit(sLeft) | SizedBit(sBottom), Panel, Out, Panel);
  std::vector<TSpecznak*> notes;
  for (int i = 0; i < Out.Count(); ++i)
    if (auto* s = dynamic_cast<TSpecznak*>(Out.Items(i)))
      notes.push_back(s);
  ASSERT_EQ(notes.size(), 2u);
  for (TSpecznak* n : notes)
    EXPECT_EQ(n->nomspc, 1);
  // The top note starts at the larger x on the chain's line and runs right.
  bool topFound = false;
  for (TSpecznak* n : notes)
    if (std::abs(n->Tp.yp - (400 + Step())) < 0.001) {
      topFound = true;
      EXPECT_NEAR(n->Tp.xp, 500, 0.001);
    }
  EXPECT_TRUE(topFound);
}

TEST_F(SizeDrawersTest, BalancedChainsOfManyNoisyHoles)
{
  // A panel of many holes on noisy rows: every shown hole ends up measured once per
  // side pair, the counts matching what was gathered.
  std::mt19937 rnd(7);
  std::uniform_real_distribution<double> jitter(-0.0004, 0.0004);
  Drawing().FastSizeType = fstGeneralSizeLine;
  Drawing().AutoArrageSizes = true;
  TSizesList list;
  for (int row = 0; row < 6; ++row) {
    TDrilledHoles h, v;
    for (int i = 0; i < 8; ++i) {
      h.push_back(Hole(40 + 60 * i + jitter(rnd), 30 + 60 * row + jitter(rnd)));
      v.push_back(Hole(40 + 60 * i + jitter(rnd), 30 + 60 * row + jitter(rnd)));
    }
    list.TopList().AddSizeFromHoles(h);
    list.LeftList().AddSizeFromHoles(v);
  }
  int expected = 0;
  for (TGroupSizes* g : {&list.TopList(), &list.LeftList()})
    for (int i = 0; i < g->Count(); ++i)
      expected += (*g)[i].Count();
  DrawHolesSizes(list, SizedBit(sLeft) | SizedBit(sBottom), Panel, Out, Panel);
  EXPECT_EQ(int(Dimensions(Out).size()), expected);
  EXPECT_GT(list.BottomList().Count(), 0);
  EXPECT_GT(list.TopList().Count(), 0);
}

TEST_F(SizeDrawersTest, ChainDimensionsRebuildAsElementsWhenMoved)
{
  // The engine rebuilds a moved dimension from its own elements: the ones drawn here
  // must keep the layout it reads.
  for (TFastSizeType style : {fstGeneralSizeLine, fstCepnoy}) {
    Drawing().FastSizeType = style;
    Out.AllClear();
    TSizeDrawer::ResetChain();
    double h = 0;
    TSizeDrawer::DrawFastSize(Out, {300, 0}, {-14, 0}, {30, 50}, false, h);
    TSizeDrawer::DrawLineRazmer(Out, {0, 0}, {120, 0}, {60, -20}, false);
    for (TRazmer* d : Dimensions(Out)) {
      TOblBufer moved(ScratchLayerNumber);
      {
        TOblWriteGuard into(&moved);
        d->Affin(false, 0, 10, 5, 1, {0, 0}, true);
      }
      ASSERT_EQ(moved.Count(), 1) << style;
      auto* m = dynamic_cast<TRazmer*>(moved.Items(0));
      ASSERT_NE(m, nullptr);
      EXPECT_DOUBLE_EQ(m->Zna, d->Zna);
      const auto before = Lines(*d), after = Lines(*m);
      ASSERT_GE(after.size(), 3u);
      EXPECT_TRUE(Near(after[0]->Tli.pl1, before[0]->Tli.pl1 + Pnt{10, 5})) << style;
      ASSERT_EQ(Texts(*m).size(), 1u);
      EXPECT_EQ(Texts(*m)[0]->Tte.txt, Texts(*d)[0]->Tte.txt);
      moved.AllClear();
    }
  }
}

TEST_F(SizeDrawersTest, DrawersLeaveTheEditorsCommandPoints)
{
  // The points of a command the user has running in the editor stay where they are
  // whatever the drawers measure.
  std::mt19937 rnd(116);
  std::uniform_real_distribution<double> coord(-900, 900);
  std::array<Pnt, 11> command;
  for (Pnt& p : command)
    p = {coord(rnd), coord(rnd)};
  Ctx().KomPnt = command;
  T2DElemList contour;
  contour.AddLine(0, 0, 100, 0);
  contour.AddArc(T2DPoint(100, 0), T2DPoint(100, 60), T2DPoint(100, 30), true);
  contour.AddCircle(T2DPoint(40, 30), 12.5);
  const std::function<void()> steps[] = {
      [&] { TSizeDrawer::DrawLineRazmer(Out, {coord(rnd), 0}, {coord(rnd), 40}, {0, -950}, false); },
      [&] { TSizeDrawer::DrawParallelRazmer(Out, {0, 0}, {coord(rnd), coord(rnd)}, {-950, 950}, 12); },
      [&] { TSizeDrawer::DrawSizesContour(contour, Out); },
      [&] {
        Drawing().FastSizeType = fstCepnoy;
        TSizesList list;
        LeftChain(list, {50 + coord(rnd) / 10, 150, 250 + coord(rnd) / 10});
        DrawHolesSizes(list, SizedBit(sLeft) | SizedBit(sBottom), Panel, Out, Panel);
      },
      [&] {
        Drawing().FastSizeType = fstGeneralSizeLine;
        TSizesList list;
        LeftChain(list, {100 + coord(rnd) / 10, 300});
        DrawHolesSizes(list, SizedBit(sLeft) | SizedBit(sTop), Panel, Out, Panel);
      },
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    Out.AllClear();
    steps[i]();
    EXPECT_GT(Dimensions(Out).size(), 0u) << i;
    EXPECT_EQ(Ctx().KomPnt, command) << i;
  }
}
