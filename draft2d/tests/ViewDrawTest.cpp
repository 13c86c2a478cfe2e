/*
 * Checks the drawing layer from coordinate conversion and clipping up to pens, arcs, line ends,
 * grid and point marks. Most cases draw on a canvas that merely records its calls, reached through
 * FContext.CanvasTek; some pass a pen output instead and read the lines in world coordinates. The
 * window origin, scale and drawing settings are shared through FContext, and UpdateWorldWindow
 * follows a change of origin or paint area before anything is drawn. One case uses a real image to
 * compare pixels.
 */
#include "draft2d/elements/LinePattern.h"
#include "draft2d/view/QImageCanvas.h"
#include "draft2d/view/ViewDraw.h"
#include "draft2d/tests/Draft2DTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Records every call; lines as pixel pairs with the pen they were drawn with.
class TRecordingCanvas : public IDraftCanvas {
public:
  // Keeps the pen as it was at the moment of drawing, because a later SetPen overwrites the
  // current values.
  struct TLine {
    TCanvasPoint A, B;
    TColor Color;
    TPenMode Mode;
    int Width;
  };
  std::vector<TLine> Lines;
  int Ellipses = 0;
  int Polygons = 0;
  int Filled = 0;
  TColor Color = 0;
  TPenMode Mode = TPenMode::Copy;
  int PenWidth = 1;
  TCanvasPoint Pos;

  int Width() const override { return 800; }
  int Height() const override { return 600; }
  void SetPen(TColor C, TPenMode M, int W, TPenStyle) override
  {
    Color = C;
    Mode = M;
    PenWidth = W;
  }
  void MoveTo(int x, int y) override { Pos = {x, y}; }
  void LineTo(int x, int y) override
  {
    Lines.push_back({Pos, {x, y}, Color, Mode, PenWidth});
    // The end becomes the next start, so a run of LineTo calls is recorded as a connected chain.
    Pos = {x, y};
  }
  void Ellipse(int, int, int, int) override { ++Ellipses; }
  void Polygon(const std::vector<TCanvasPoint>& P, bool F) override
  {
    ++Polygons;
    Filled += F;
    PolygonPoints.push_back(P);
    // The colour is stored beside the points, so PolygonColors[i] always belongs to
    // PolygonPoints[i].
    PolygonColors.push_back(Color);
  }
  std::vector<std::vector<TCanvasPoint>> PolygonPoints;
  std::vector<TColor> PolygonColors;
  void TextOut(int, int, const std::string&) override {}
  void Fill(TColor) override {}
};

// Stands in for the canvas as the target of pen steps and receives unrounded world coordinates.
class TLineRecorder : public IPenOutput {
public:
  std::vector<LIN> Lines;
  std::vector<OKR> Circles;
  void AddLin(const LIN& L) override { Lines.push_back(L); }
  void AddOkr(const OKR& O) override { Circles.push_back(O); }
};

double PntDistanceForTest(const LIN& L)
{
  return std::hypot(L.pl2.xp - L.pl1.xp, L.pl2.yp - L.pl1.yp);
}

class ViewDraw : public TEditorTest {
protected:
  void SetUp() override
  {
    // One pixel per millimetre, so that at scale 1 lengths in the cases below can be read as
    // pixels.
    FContext.PixPerMmX = FContext.PixPerMmY = 1;
    FContext.SetPaint(nullptr, 800, 601);
    FContext.UpdateWorldWindow();
    FContext.CanvasTek = &FCanvas;
  }
  TRecordingCanvas FCanvas;
};

TEST_F(ViewDraw, TransformsAndTheirLimits)
{
  FContext.Xokno = 10;
  FContext.Yokno = 20;
  FContext.UpdateWorldWindow();
  int x = 0, y = 0;
  WorldToScreen(10, 20, x, y);
  // The window origin falls on the left edge and on PaintBottom: world y grows upwards, screen y
  // downwards.
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, FContext.PaintBottom);
  double wx = 0, wy = 0;
  ScreenToWorld(x, y, wx, wy);
  EXPECT_DOUBLE_EQ(wx, 10);
  EXPECT_DOUBLE_EQ(wy, 20);
  // The offsets from the origin are 0.5 and 2.5, which become 0 and 2. Rounding halves up would
  // give 1 and 3.
  WorldToScreen(10.5, 22.5, x, y); // ties go to even
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, FContext.PaintBottom - 2);
  // NaN, infinity and a finite value too large for an int all end at the off-screen pixel -100. A
  // bad x also forces y to -100, although y was valid.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
    WorldToScreen(bad, 0, x, y);
    EXPECT_EQ(x, -100);
    EXPECT_EQ(y, -100);
    WorldToScreen(0, bad, x, y);
    EXPECT_EQ(y, -100);
  }
}

TEST_F(ViewDraw, FitScaleKeepsFourMillimetres)
{
  // The smaller scale wins: 796 / 198 is about 4.02 for the width, against 596 / 100 = 5.96 for
  // the height.
  EXPECT_DOUBLE_EQ(FitScale(198, 100), (800.0 - 4) / 198);
  EXPECT_DOUBLE_EQ(FitScale(0, 298), (600.0 - 4) / 298);
  // A zero size sets no limit of its own, and two zeros give the 596 usable pixels of the height
  // as the scale, without a division by zero.
  EXPECT_DOUBLE_EQ(FitScale(0, 0), 596);
}

// EA and EB are compared only when Visible is true; for a rejected line they are left empty.
struct TClipCase {
  Pnt A, B;
  bool Visible;
  Pnt EA, EB;
};

TEST_F(ViewDraw, ClipLine)
{
  const Pnt lo{0, 0}, hi{10, 10};
  const TClipCase cases[] = {
      {{-5, 1}, {-1, 8}, false, {}, {}},
      {{-5, 5}, {15, 5}, true, {0, 5}, {10, 5}},
      {{15, 5}, {-5, 5}, true, {10, 5}, {0, 5}},
      {{2, 2}, {3, 3}, true, {2, 2}, {3, 3}},
      {{5, -5}, {5, 20}, true, {5, 0}, {5, 10}},
      {{0, 10}, {10, 0}, true, {0, 10}, {10, 0}},
  };
  for (const TClipCase& c : cases) {
    Pnt a = c.A, b = c.B;
    EXPECT_EQ(ClipLine(lo, hi, a, b), c.Visible);
    if (c.Visible) {
      EXPECT_NEAR(a.xp, c.EA.xp, 1e-12);
      EXPECT_NEAR(a.yp, c.EA.yp, 1e-12);
      EXPECT_NEAR(b.xp, c.EB.xp, 1e-12);
      EXPECT_NEAR(b.yp, c.EB.yp, 1e-12);
    }
  }
  Pnt a{std::nan(""), 0}, b{5, 5};
  // A NaN coordinate has to be reported as not visible.
  EXPECT_FALSE(ClipLine(lo, hi, a, b));
}

TEST_F(ViewDraw, PenByLineTypeKeepsTheSettings)
{
  FContext.DrawSettings.WidthCustom = 5000;
  // The explicit width 3.0 holds for this call alone; the next call leaves it out and gets its
  // width from the settings again.
  SetPenLineType(8, 7, false, 3.0);
  EXPECT_EQ(FCanvas.PenWidth, 3);
  SetPenLineType(8, 7, false);
  EXPECT_EQ(FCanvas.PenWidth, FContext.DrawSettings.WidthTolst + 1); // 1 mm is below the thick width
  EXPECT_DOUBLE_EQ(FContext.DrawSettings.WidthCustom, 5000);
  // Type 101 selects the inverting pen mode, which the rubber figures rely on to erase themselves
  // when drawn twice.
  SetPenLineType(101, 7, false);
  EXPECT_EQ(FCanvas.Mode, TPenMode::NotXor);
  EXPECT_EQ(FCanvas.PenWidth, 1);
  SetPenLineType(-1, 7, false);
  EXPECT_EQ(FCanvas.Color, FContext.DrawSettings.ColorFon);
  SetPenLineType(2, 7, true);
  // With the last argument true, the passed colour 7 is not used.
  EXPECT_EQ(FCanvas.Color, RgbColor(0, 255, 255));
}

TEST_F(ViewDraw, PenStepsDrawOnlyBetweenDistinctPixels)
{
  MoveOrLineTo(false, nullptr, 1, 1);
  MoveOrLineTo(true, nullptr, 50, 1);
  // 50 and 50.2 fall on the same pixel, so this step adds no line.
  MoveOrLineTo(true, nullptr, 50.2, 1);
  EXPECT_EQ(FCanvas.Lines.size(), 1u);
  TLineRecorder out;
  MoveOrLineTo(false, &out, 0, 0);
  // The same rule holds for a pen output: a step without length is dropped, and only the one to
  // (3, 0) arrives.
  MoveOrLineTo(true, &out, 0, 0);
  MoveOrLineTo(true, &out, 3, 0);
  ASSERT_EQ(out.Lines.size(), 1u);
  EXPECT_EQ(out.Lines[0].pl2, (Pnt{3, 0}));
}

TEST_F(ViewDraw, ArrowAtTheSecondEndPointsBack)
{
  TLineRecorder out;
  const LIN l{{0, 0}, {100, 0}};
  DrawLineEnd(1, l, &out, 100, 0, std::numbers::pi);
  ASSERT_EQ(out.Lines.size(), 2u);
  for (const LIN& s : out.Lines) {
    EXPECT_EQ(s.pl1, (Pnt{100, 0}));
    EXPECT_LT(s.pl2.xp, 100);
    // Both strokes start at the tip (100, 0) and run back at 12 degrees to either side of the
    // line, which is 168 degrees from the positive x axis. Each is 5 mm long.
    EXPECT_NEAR(std::abs(std::atan2(s.pl2.yp, s.pl2.xp - 100)), std::numbers::pi - 12 * std::numbers::pi / 180, 1e-9);
    EXPECT_NEAR(PntDistanceForTest(s), 5.0, 1e-9);
  }
  out.Lines.clear();
  // A line without length has no direction, so no arrow is drawn; end type 0 draws nothing on any
  // line.
  DrawLineEnd(1, LIN{{1, 1}, {1, 1}}, &out, 1, 1, 0);
  DrawLineEnd(0, l, &out, 0, 0, 0);
  EXPECT_TRUE(out.Lines.empty());
  DrawLineEnd(4, l, &out, 0, 0, 0);
  ASSERT_EQ(out.Circles.size(), 1u);
  EXPECT_DOUBLE_EQ(out.Circles[0].RO, 1);
}

TEST_F(ViewDraw, CurveChordsKeepTheSagitta)
{
  // Radius 100 mm on screen: chord 2 sqrt(2 r 0.05 - 0.0025), about 6.32 mm.
  FContext.Xokno = -300;
  FContext.Yokno = -300;
  FContext.UpdateWorldWindow();
  OKR o{{0, 0}, 100};
  DrawOkrTl(1, 0, 1, o);
  const double chord = 2 * std::sqrt(2 * 100 * 0.05 - 0.0025);
  // The circumference of about 628.3 divided by 6.32 is about 99.4, rounded to 99 chords.
  const size_t expected = size_t(std::lround(100 * 2 * std::numbers::pi / chord));
  EXPECT_EQ(FCanvas.Lines.size(), expected);
  FCanvas.Lines.clear();
  DrawOkrTl(1, 0, 10, o); // hidden line type
  EXPECT_TRUE(FCanvas.Lines.empty());
  // A tiny circle is one chord.
  DrawOkrTl(1, 0, 1, OKR{{0, 0}, 0.2});
  // No line at all is accepted too, since both ends of the chord may fall on one pixel.
  EXPECT_LE(FCanvas.Lines.size(), 1u);
}

TEST_F(ViewDraw, DashedArcBeginsAndEndsWithADash)
{
  FContext.Xokno = -300;
  FContext.Yokno = -300;
  FContext.UpdateWorldWindow();
  DUGA d;
  d.pl3 = {0, 0};
  d.pl1 = {100, 0};
  d.pl2 = {0, 100};
  // The arc runs counterclockwise from (100, 0) to (0, 100), a quarter circle about pl3.
  d.ORN = true;
  DrawDugTl(1, 0, 1, d, 0, 0);
  const size_t solid = FCanvas.Lines.size();
  FCanvas.Lines.clear();
  DrawDugTl(1, 0, 3, d, 0, 0);
  const size_t dashed = FCanvas.Lines.size();
  EXPECT_LT(dashed, solid);
  // The gaps must cost some chords, but not more than two thirds of those in the solid arc.
  EXPECT_GT(dashed, solid / 3);
  // The first and the last pixel of the dashes are the ends of the arc.
  int x1, y1, x2, y2;
  WorldToScreen(100, 0, x1, y1);
  WorldToScreen(0, 100, x2, y2);
  EXPECT_EQ(FCanvas.Lines.front().A, (TCanvasPoint{x1, y1}));
  EXPECT_EQ(FCanvas.Lines.back().B, (TCanvasPoint{x2, y2}));
  // The wavy line runs from end to end too.
  FCanvas.Lines.clear();
  DrawDugTl(1, 0, 6, d, 0, 0);
  ASSERT_FALSE(FCanvas.Lines.empty());
  EXPECT_EQ(FCanvas.Lines.back().B, (TCanvasPoint{x2, y2}));
}

TEST_F(ViewDraw, NothingWithoutACanvas)
{
  // FCanvas still exists and only the pointer is cleared, so any line drawn in spite of that would
  // be recorded.
  FContext.CanvasTek = nullptr;
  DrawRubberLine({0, 0}, {10, 10});
  DrawOkrTl(1, 0, 1, OKR{{0, 0}, 10});
  EXPECT_TRUE(FCanvas.Lines.empty());
}

TEST_F(ViewDraw, GridNeedsTenPixels)
{
  FContext.DrawSettings.GridStep = 9;
  DrawGrid(true);
  EXPECT_TRUE(FCanvas.Lines.empty());
  FContext.DrawSettings.GridStep = 0.5;
  FContext.KFokno = 100;
  DrawGrid(true);
  EXPECT_TRUE(FCanvas.Lines.empty());
  FContext.KFokno = 1;
  FContext.DrawSettings.GridStep = 100;
  FContext.UpdateWorldWindow();
  DrawGrid(true);
  // Full rows and columns at 100 pixels over 800 by 600 would take about 16 lines; more than 40
  // shows that the grid is made of shorter pieces.
  EXPECT_GT(FCanvas.Lines.size(), 40u);
}

TEST_F(ViewDraw, NotXorTwiceLeavesTheImage)
{
  TQImageCanvas image(200, 150);
  FContext.CanvasTek = &image;
  // The paint area must match the smaller image, and the world window has to be worked out again
  // from it.
  FContext.SetPaint(nullptr, 200, 150);
  FContext.UpdateWorldWindow();
  SetPenLineType(1, RgbColor(200, 30, 10), false);
  MoveOrLineTo(false, nullptr, 5, 5);
  MoveOrLineTo(true, nullptr, 150, 100);
  image.Flush();
  // A deep copy, because the image is drawn on further and the comparison needs the earlier
  // pixels.
  const QImage before = image.Image().copy();
  for (int pass = 0; pass < 2; ++pass) {
    DrawRubberLine({0, 0}, {180, 140});
    DrawRubberCircle({100, 70}, {130, 70});
    DrawRubberRect({10, 10}, {60, 40});
    DrawPntMarker({50, 50});
    DrawOkrTl(1, RgbColor(0, 0, 200), 101, OKR{{80, 60}, 30});
    // After the first pass the figures must be visible. Without this check the test would also
    // pass if nothing were drawn.
    if (pass == 0) {
      image.Flush();
      EXPECT_NE(image.Image(), before);
    }
  }
  image.Flush();
  EXPECT_EQ(image.Image(), before);
}

// Lines in their line types through the drawing routine of the elements, and points.
constexpr TColor Red = RgbColor(255, 0, 0);

TEST_F(ViewDraw, BoundaryLinesAreNeverDrawn)
{
  // Type 10 draws neither the line nor the end marks asked for by the last two arguments.
  DrawLineWithType(1, Red, 10, nullptr, LIN{{10, 10}, {200, 10}}, 1, 1);
  EXPECT_TRUE(FCanvas.Lines.empty());
  DrawLineWithType(1, Red, 0, nullptr, LIN{{10, 10}, {200, 10}}, 0, 0);
  ASSERT_EQ(FCanvas.Lines.size(), 1u);
  EXPECT_EQ(FCanvas.Lines[0].Color, Red);
}

TEST_F(ViewDraw, EraseTakesTheBackground)
{
  FContext.DrawSettings.ColorFon = 0x123456;
  DrawLineWithType(2, Red, 3, nullptr, LIN{{10, 10}, {40, 10}}, 0, 0);
  // The 30 pixels of a type 3 line give four dashes, and every one has to take the background
  // colour or traces would remain.
  ASSERT_EQ(FCanvas.Lines.size(), 4u);
  for (const auto& l : FCanvas.Lines)
    EXPECT_EQ(l.Color, TColor(0x123456));
}

TEST_F(ViewDraw, NoEndMarkOffTheWindow)
{
  // The line leaves the window on the right: only its start keeps an arrow.
  const LIN inside{{100, 100}, {300, 100}};
  const LIN leaving{{100, 100}, {5000, 100}};
  DrawLineWithType(1, Red, 1, nullptr, inside, 0, 0);
  const size_t body = FCanvas.Lines.size();
  FCanvas.Lines.clear();
  DrawLineWithType(1, Red, 1, nullptr, inside, 1, 1);
  // An arrow has two strokes, so two ends add four lines to the body.
  EXPECT_EQ(FCanvas.Lines.size(), body + 4);
  FCanvas.Lines.clear();
  DrawLineWithType(1, Red, 1, nullptr, leaving, 1, 1);
  EXPECT_EQ(FCanvas.Lines.size(), body + 2);
  for (const auto& l : FCanvas.Lines)
    EXPECT_LE(std::min(l.A.x, l.B.x), 800);
}

TEST_F(ViewDraw, PointMarkIsTheRectangle)
{
  int x = 0, y = 0;
  WorldToScreen(50, 60, x, y);
  DrawPointMark(1, Red, {50, 60});
  ASSERT_EQ(FCanvas.PolygonPoints.size(), 1u);
  const auto& p = FCanvas.PolygonPoints[0];
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].x, x - 3);
  EXPECT_EQ(p[0].y, y - 3);
  // Corners 0 and 2 are opposite. The offsets are uneven, 3 to the upper left and 4 to the lower
  // right, so the rectangle spans 7 pixels.
  EXPECT_EQ(p[2].x, x + 4);
  EXPECT_EQ(p[2].y, y + 4);
  EXPECT_EQ(FCanvas.PolygonColors[0], Red);
  FContext.DrawSettings.ColorFon = 0x010203;
  DrawPointMark(2, Red, {50, 60});
  EXPECT_EQ(FCanvas.PolygonColors[1], TColor(0x010203));
  // Beyond the pixel range nothing is drawn.
  DrawPointMark(1, Red, {1e300, 0});
  // The count stays at the two marks drawn before.
  EXPECT_EQ(FCanvas.PolygonPoints.size(), 2u);
}

} // namespace
