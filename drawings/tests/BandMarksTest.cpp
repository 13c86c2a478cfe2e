// Edge-band marks beside contour elements, on a windowless drafting workbench: where
// the marks of one element sit, how far they stand off inner and bounding lines,
// their texts in full and short style, and the panel editor's drawer of a whole panel.
#include "drawings/drawers/BandMarks.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/tests/BufferProbes.h"
#include "drawings/tests/SizesFixture.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"
#include "geometry/Element2D.h"
#include "geometry/ElemList2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

class BandMarksTest : public SizesScene {
protected:
  void SetUp() override
  {
    SizesScene::SetUp();
    Adv().ButtsDrawType = bdFull;
    View = std::make_unique<TOblBufer>(ScratchLayerNumber);
    Data.AOblBufer = View.get();
    Data.Bounds = {{0, 0}, {600, 400}, {600, 400}, {0, 0}};
    Data.BoundsAll = {{0, 0}, {600, 400}};
  }
  void TearDown() override
  {
    View->AllClear();
    SizesScene::TearDown();
  }

  double S() { return Ctx().Drafting.MstbTek; }
  double H() { return Ctx().ParRaz80.htxtrn; }
  TCreateDrawingsParamsDrawingAdvanced& Adv() { return Drawing().Advanced; }

  TFurnButt& Band(const std::string& Sign, int Cut = -1)
  {
    return test_scenes::AddBand(Source, {.Elem = -1, .Material = "Кромка " + Sign, .Thickness = 2, .Sign = Sign, .Cut = Cut});
  }
  // N bands on Elem, numbered 0 ... N-1.
  void Bands(const T2DElement& Elem, int N)
  {
    for (int i = 0; i < N; ++i) {
      TFurnButt& b = Band("K" + std::to_string(i));
      b.Tag = i;
      List.AddNew(b, &Elem);
    }
  }

  TFurnPanel* Panel()
  {
    return test_scenes::AddPanel(DS.Model(), {.Built = false});
  }

  std::unique_ptr<TOblBufer> View;
  TButtHelperData Data;
  TFurnButtList Source;
  TDrButtList List;
};

std::vector<TSpecznak*> Signs(const TOblBufer& B) { return buffer_probe::Of<TSpecznak>(B); }

// The leader of a full mark: the sign's first inner element.
const LIN& Leader(const TSpecznak& Sign)
{
  auto* l = dynamic_cast<TLin*>(Sign.Inner()->Items(0));
  EXPECT_NE(l, nullptr);
  static LIN none{};
  return l ? l->Tli : none;
}

std::vector<std::string> Texts(const TSpecznak& Sign)
{
  std::vector<std::string> out;
  for (int i = 0; i < Sign.Inner()->Count(); ++i)
    if (auto* t = dynamic_cast<TText*>(Sign.Inner()->Items(i)))
      out.push_back(t->Tte.txt);
  return out;
}

// The extents in drawing units of a full mark's cells, its leader left out.
TBoundRect2P MarkCells(const TSpecznak& Sign)
{
  TCustomItemDrawer d;
  for (int i = 1; i < Sign.Inner()->Count(); ++i)
    d.DrBufer().Wrobl(*Sign.Inner()->Items(i));
  TBoundRect2P r = d.Gabarits();
  return {{std::min(r.BottomLeft.x, r.TopRight.x), std::min(r.BottomLeft.y, r.TopRight.y)},
          {std::max(r.BottomLeft.x, r.TopRight.x), std::max(r.BottomLeft.y, r.TopRight.y)}};
}

} // namespace

TEST_F(BandMarksTest, NoBandsNoMarks)
{
  TButtHelper::Draw(Data, List);
  EXPECT_EQ(View->Count(), 0);
  // A band that covers no element known to the drawing has no place for a mark.
  List.AddNew(Band("K"), nullptr);
  TButtHelper::Draw(Data, List);
  EXPECT_EQ(View->Count(), 0);

  TFurnPanel* p = Panel();
  TFurnPanelButtsDrawer d;
  d.SetPanel(p);
  d.DrawButtsSpecznaks(*View);
  EXPECT_EQ(View->Count(), 0);
}

TEST_F(BandMarksTest, MarksSpreadAlongAnInnerLineAndStandOffByFourHeights)
{
  struct Case {
    int N;
    bool ForDrawing;
    std::vector<double> At; // fractions of the line
  };
  const Case cases[] = {{1, true, {1.0 / 3}},
                        {1, false, {0.5}},
                        {2, false, {1.0 / 3, 2.0 / 3}},
                        {2, true, {1.0 / 3, 2.0 / 3}},
                        {3, true, {0.2, 0.4, 0.6}},
                        {3, false, {0.25, 0.5, 0.75}}};
  // Inside the contour's box, running along x: the marks stand below it.
  const T2DLine line({100, 200}, {500, 200});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.N) + (c.ForDrawing ? " for drawing" : ""));
    View->AllClear();
    List.Clear();
    Bands(line, c.N);
    Data.ForDrawing = c.ForDrawing;
    TButtHelper::Draw(Data, List);
    const std::vector<TSpecznak*> signs = Signs(*View);
    ASSERT_EQ(signs.size(), c.At.size());
    for (size_t k = 0; k < signs.size(); ++k) {
      EXPECT_EQ(signs[k]->nomspc, 25);
      const double x = 100 + 400 * c.At[k];
      EXPECT_NEAR(signs[k]->Tp.xp, x, 1e-9);
      EXPECT_NEAR(signs[k]->Tp.yp, 200, 1e-9);
      const LIN& l = Leader(*signs[k]);
      EXPECT_NEAR(l.pl1.xp, x, 1e-9);
      EXPECT_NEAR(l.pl2.xp, x, 1e-9);
      EXPECT_NEAR(l.pl2.yp, 200 - 4 * H() / S(), 1e-9);
    }
  }
}

TEST_F(BandMarksTest, ArcAndCircleMarksStandOffRadially)
{
  T2DArc arc;
  arc.Center = {300, 200};
  arc.Pos1 = {400, 200};
  arc.Pos2 = {300, 300};
  arc.ArcDir = true;
  Bands(arc, 1);
  TButtHelper::Draw(Data, List);
  std::vector<TSpecznak*> signs = Signs(*View);
  ASSERT_EQ(signs.size(), 1u);
  const double far = 4 * H() / S();
  EXPECT_NEAR(signs[0]->Tp.xp, 300 + 100 * std::cos(Pi / 4), 1e-9);
  EXPECT_NEAR(signs[0]->Tp.yp, 200 + 100 * std::sin(Pi / 4), 1e-9);
  EXPECT_NEAR(Leader(*signs[0]).pl2.xp, 300 + (100 + far) * std::cos(Pi / 4), 1e-9);

  // A circle: the first mark at 60 degrees, the others evenly round it; outwards for
  // a circle running clockwise.
  View->AllClear();
  List.Clear();
  T2DCircle circle;
  circle.Center = {300, 200};
  circle.CirRadius = 50;
  Bands(circle, 2);
  TButtHelper::Draw(Data, List);
  signs = Signs(*View);
  ASSERT_EQ(signs.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    const double a = Pi / 3 + Pi * static_cast<double>(k);
    EXPECT_NEAR(signs[k]->Tp.xp, 300 + 50 * std::cos(a), 1e-9);
    EXPECT_NEAR(Leader(*signs[k]).pl2.yp, 200 + (50 + far) * std::sin(a), 1e-9);
  }
}

TEST_F(BandMarksTest, MarksOnTheContoursBoxGoBeyondEverythingDrawn)
{
  struct Case {
    const char* Side;
    T2DPoint A, B;     // the contour line
    LIN Far;           // something already drawn beyond it
    int Axis;          // 0 x, 1 y
    bool Beyond;       // beyond means below or left of Far
    double Limit;      // where Far reaches
  };
  const Case cases[] = {
      {"bottom", {0, 0}, {600, 0}, {{-50, -300}, {650, -300}}, 1, true, -300},
      {"right", {600, 0}, {600, 400}, {{900, -20}, {900, 420}}, 0, false, 900},
      {"top", {600, 400}, {0, 400}, {{-50, 750}, {650, 750}}, 1, false, 750},
      {"left", {0, 400}, {0, 0}, {{-320, -20}, {-320, 420}}, 0, true, -320},
  };
  const double gap = 2 * H() / S();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Side);
    View->AllClear();
    List.Clear();
    AddLin(*View, TLinSpec{.LineType = 1, .Seg = c.Far});
    const T2DLine line(c.A, c.B);
    Bands(line, 1);
    TButtHelper::Draw(Data, List);
    const std::vector<TSpecznak*> signs = Signs(*View);
    ASSERT_EQ(signs.size(), 1u);
    const TBoundRect2P cells = MarkCells(*signs[0]);
    const double edge = c.Axis == 0 ? (c.Beyond ? cells.TopRight.x : cells.BottomLeft.x)
                                    : (c.Beyond ? cells.TopRight.y : cells.BottomLeft.y);
    EXPECT_NEAR(edge, c.Beyond ? c.Limit - gap : c.Limit + gap, 1e-6);
    // The leader still starts on the contour line, in its middle.
    EXPECT_NEAR(Leader(*signs[0]).pl1.xp, (c.A.x + c.B.x) / 2, 1e-9);
    EXPECT_NEAR(Leader(*signs[0]).pl1.yp, (c.A.y + c.B.y) / 2, 1e-9);
  }
}

TEST_F(BandMarksTest, OnAnEmptyViewABoundingLineMarkStandsBeyondTheDrawnExtents)
{
  // Nothing to move off: the mark stands 2h/s beyond how far the view reaches.
  Data.BoundsAll = {{-70, -30}, {600, 400}};
  const T2DLine bottom({0, 0}, {600, 0});
  Bands(bottom, 1);
  TButtHelper::Draw(Data, List);
  const std::vector<TSpecznak*> signs = Signs(*View);
  ASSERT_EQ(signs.size(), 1u);
  EXPECT_NEAR(Leader(*signs[0]).pl2.yp, -30 - 2 * H() / S(), 1e-9);
}

TEST_F(BandMarksTest, FullMarksCarryClipNumberSignAndAllowance)
{
  const T2DLine line({100, 200}, {500, 200});
  TFurnButt& b = Band("K");
  b.ClipPanel = true;
  b.Overhung = 2;
  b.Allowance = 1.5;
  b.CutIndex = 3;
  b.Tag = 6;
  List.AddNew(b, &line);
  TButtHelper::Draw(Data, List);
  ASSERT_EQ(Signs(*View).size(), 1u);
  EXPECT_EQ(Texts(*Signs(*View)[0]), (std::vector<std::string>{"&2&", "3", "K$(2)$", "&3&1.5"}));

  // Numbered: the band's number; plain bands show no more than their sign.
  View->AllClear();
  Adv().ButtsShowNumber = true;
  TButtHelper::Draw(Data, List);
  EXPECT_EQ(Texts(*Signs(*View)[0]), (std::vector<std::string>{"&2&", "6", "K$(2)$", "&3&1.5"}));
  View->AllClear();
  List.Clear();
  Adv().ButtsShowNumber = false;
  List.AddNew(Band("P"), &line);
  TButtHelper::Draw(Data, List);
  EXPECT_EQ(Texts(*Signs(*View)[0]), (std::vector<std::string>{"P"}));

  // No marks at all when the options draw none.
  View->AllClear();
  Adv().ButtsDrawType = bdNone;
  TButtHelper::Draw(Data, List);
  EXPECT_EQ(View->Count(), 0);
}

TEST_F(BandMarksTest, ShortMarksNumberDistinctBandsAcrossThePass)
{
  Adv().ButtsDrawType = bdShort;
  const T2DLine a({100, 200}, {500, 200});
  const T2DLine b({100, 100}, {500, 100});
  List.AddNew(Band("A"), &a);
  List.AddNew(Band("B"), &a);
  TButtHelper::Draw(Data, List);
  // The same band on the next element keeps its number.
  TDrButtList second;
  second.AddNew(Band("B"), &b);
  second.AddNew(Band("C"), &b);
  TButtHelper::Draw(Data, second);
  const std::vector<TSpecznak*> signs = Signs(*View);
  ASSERT_EQ(signs.size(), 4u);
  std::vector<std::string> numbers;
  for (TSpecznak* s : signs) {
    EXPECT_EQ(s->nomspc, 35);
    const std::vector<std::string> t = Texts(*s);
    numbers.push_back(t.empty() ? "?" : t.front());
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"0", "1", "1", "2"}));
  EXPECT_EQ(Data.ButtList().Count(), 3);
}

TEST_F(BandMarksTest, DrawScaleFollowsTheLargerContourExtent)
{
  TFurnPanel* p = Panel();
  TFurnPanelButtsDrawer d;
  EXPECT_DOUBLE_EQ(d.GetDrawMstb(), 1);
  d.SetPanel(p);
  EXPECT_DOUBLE_EQ(d.GetDrawMstb(), 0.5);
  p->MakeRectangleContour(400, 1200);
  EXPECT_DOUBLE_EQ(d.GetDrawMstb(), 0.25);
  // A contour of no extent would divide by zero: it is drawn at full size.
  p->Contour().Clear();
  p->Contour().AddLine(5, 5, 5, 5);
  EXPECT_DOUBLE_EQ(d.GetDrawMstb(), 1);
  p->Contour().Clear();
  EXPECT_DOUBLE_EQ(d.GetDrawMstb(), 1);
}

TEST_F(BandMarksTest, TheEditorMarksEveryBandInFullStyle)
{
  TFurnPanel* p = Panel();
  for (int e = 0; e < 4; ++e) {
    TFurnButt& b = *p->Butts().Add();
    b.ElemIndex = e;
    b.Sign = "K" + std::to_string(e);
    b.Material = "Кромка";
    b.Checked = e != 2; // unchecked bands are marked too
  }
  Adv().ButtsDrawType = bdShort;
  Adv().ButtsShowNumber = true;
  TFurnPanelButtsDrawer d;
  d.SetPanel(p);
  ASSERT_EQ(d.ButtList().Count(), 4);
  d.DrawButtsSpecznaks(*View);
  EXPECT_EQ(Adv().ButtsDrawType, bdShort);
  const std::vector<TSpecznak*> signs = Signs(*View);
  ASSERT_EQ(signs.size(), 4u);
  for (size_t i = 0; i < signs.size(); ++i) {
    EXPECT_EQ(signs[i]->nomspc, 25);
    const std::vector<std::string> t = Texts(*signs[i]);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], std::to_string(i));
    EXPECT_EQ(t[1], "K" + std::to_string(i));
  }
  // The first mark, on an empty view, stands 2h/s off the bottom line.
  EXPECT_NEAR(Leader(*signs[0]).pl2.yp, -2 * H() / S(), 1e-9);
  // The model's bands are not numbered.
  EXPECT_EQ(p->Butts().Butts(0)->Tag, -1);
}

TEST_F(BandMarksTest, TurnedBandsAreMeasuredAgainstTheTurnedContour)
{
  TFurnPanel* p = Panel();
  TFurnButt& b = *p->Butts().Add();
  b.ElemIndex = 2; // the top side, y = 400
  b.Sign = "K";
  TFurnPanelButtsDrawer d;
  d.SetPanel(p);
  // A quarter turn: the top line becomes a side of the turned box at x = -400, which
  // the unturned box does not reach.
  d.Transform(sNone, Pi / 2);
  d.DrawButtsSpecznaks(*View);
  const std::vector<TSpecznak*> signs = Signs(*View);
  ASSERT_EQ(signs.size(), 1u);
  const LIN& l = Leader(*signs[0]);
  EXPECT_NEAR(std::abs(l.pl1.xp), 400, 1e-9);
  EXPECT_NEAR(std::abs(l.pl1.yp), 300, 1e-9);
  // On the box: 2h/s out, not the 4h/s of an inner line.
  EXPECT_NEAR(std::hypot(l.pl2.xp - l.pl1.xp, l.pl2.yp - l.pl1.yp), 2 * H() / S(), 1e-9);
}

TEST_F(BandMarksTest, EveryElementOfANoisyOutlineGetsItsMarkOffItsRightSide)
{
  // A finely broken, noisy outline: no side on the box, so each mark stands 4h/s to
  // the right of its element's direction, from the element's middle.
  TFurnPanel* p = Panel();
  p->Contour().Clear();
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> noise(-15, 15);
  const int n = 150;
  std::vector<T2DPoint> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * Pi * (i + 0.37) / n;
    const double r = 300 + noise(rng);
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  for (int i = 0; i < n; ++i) {
    const T2DPoint& a = pts[static_cast<size_t>(i)];
    const T2DPoint& b = pts[static_cast<size_t>((i + 1) % n)];
    p->Contour().AddLine(a.x, a.y, b.x, b.y);
    TFurnButt& band = *p->Butts().Add();
    band.ElemIndex = i;
    band.Sign = "K";
  }
  TFurnPanelButtsDrawer d;
  d.SetPanel(p);
  d.DrawButtsSpecznaks(*View);
  const std::vector<TSpecznak*> signs = Signs(*View);
  ASSERT_EQ(signs.size(), static_cast<size_t>(n));
  const double far = 4 * H() / S();
  for (int i = 0; i < n; ++i) {
    const T2DPoint& a = pts[static_cast<size_t>(i)];
    const T2DPoint& b = pts[static_cast<size_t>((i + 1) % n)];
    const LIN& l = Leader(*signs[static_cast<size_t>(i)]);
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const T2DPoint right{(b.y - a.y) / len, -(b.x - a.x) / len};
    ASSERT_NEAR(l.pl1.xp, (a.x + b.x) / 2, 1e-9) << i;
    ASSERT_NEAR(l.pl1.yp, (a.y + b.y) / 2, 1e-9) << i;
    ASSERT_NEAR(l.pl2.xp, l.pl1.xp + far * right.x, 1e-9) << i;
    ASSERT_NEAR(l.pl2.yp, l.pl1.yp + far * right.y, 1e-9) << i;
  }
}
