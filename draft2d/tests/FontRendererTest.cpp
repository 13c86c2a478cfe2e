/*
 * Checks where drafting texts with markup are laid out, how wide they measure, what they draw, and
 * how fonts are loaded, cached and replaced. The fixture connects a renderer to the editor
 * context, together with a canvas that records instead of painting and a hook that collects the
 * runs as they are drawn. Expected positions are built from widths the same renderer measures, so
 * the layout tests pin the arithmetic and not one font's numbers. The Qt application must exist
 * before a font cache is built; the fixture's suite setup creates it and it stays for the rest of
 * the process. Tests that count built fonts use caches of their own, so their counts start afresh.
 */
#include "draft2d/base/Draft2DError.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/tests/ModelTestSupport.h"
#include "draft2d/view/DraftCanvas.h"
#include "draft2d/view/QImageCanvas.h"
#include "draft2d/view/ViewDraw.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <thread>

namespace {

// The sizes derived from this height are easy to follow: an index is 0.7 * H = 7 high, the sign
// unit e = H / 5 is 2, and the gap 0.2 * H + 1.5 beside a sign is 3.5.
constexpr double H = 10;
constexpr double X0 = 100;
constexpr double Y0 = 50;

// Creates the Qt application once per process; later calls find the instance and do nothing. It
// has to run before the first font cache is made.
void StartFontSystem()
{
  // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these must
  // be static and not locals of the call.
  static int argc = 1;
  static char name[] = "draft2d_tests";
  static char* argv[] = {name, nullptr};
  // The platform plugin is chosen while the application is constructed, so the variable has to be
  // set first. A platform given from outside is kept; otherwise the tests run without a display.
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!QGuiApplication::instance())
    new QGuiApplication(argc, argv);
}

// Reads a file or a Qt resource (a path starting with ":/"). A file that can't be opened gives an
// empty array and no error, so a wrong path shows up only later, as an unusable font.
QByteArray ReadFile(const QString& Path)
{
  QFile f(Path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return f.readAll();
}

QByteArray HollowZeroFont()
{
  return ReadFile(QStringLiteral(KD_TEST_DATA_DIR "/HollowZero.ttf"));
}

// The families of the tests' caches: "HollowZero", whose "0" has no outline, and
// "Second", the drafting font's file under another name (an item of its own).
TFontSource TestFonts(const std::string& Family)
{
  if (Family == "HollowZero")
    return TFontSource::FromData(HollowZeroFont());
  if (Family == "Second")
    return TFontSource::FromData(ReadFile(QStringLiteral(":/FONT2D")));
  // Any other family gives an empty source, which makes the cache answer with the drafting font.
  return {};
}

// One call of the run hook. The matrix holds the run's start in m31 and m32, and its scale and
// turn in the other four elements.
struct TRunSeen {
  std::string Run;
  T2DMatrix Placement;
  double Height = 0;
};

// Keeps the last pen, the lines and the filled outlines for the tests to inspect. Ellipses,
// polygons, plain text and background fills are dropped, so a test can't conclude from this canvas
// that none were drawn.
class TRecordingCanvas : public IDraftCanvas {
public:
  struct TLine {
    TCanvasPoint From, To;
  };
  std::vector<TLine> Lines;
  std::vector<TCanvasOutline> Fills;
  int PenWidth = 0;
  TColor PenColor = 0;
  int Width() const override { return 1000; }
  int Height() const override { return 1000; }
  void SetPen(TColor Color, TPenMode, int W, TPenStyle) override
  {
    PenColor = Color;
    PenWidth = W;
  }
  void MoveTo(int x, int y) override { FPos = {x, y}; }
  void LineTo(int x, int y) override
  {
    // A line starts where the last MoveTo or LineTo ended, so the position has to move on after
    // the line is stored for a chain of LineTo calls to join up.
    Lines.push_back({FPos, {x, y}});
    FPos = {x, y};
  }
  void Ellipse(int, int, int, int) override {}
  void Polygon(const std::vector<TCanvasPoint>&, bool) override {}
  void TextOut(int, int, const std::string&) override {}
  void Fill(TColor) override {}
  void FillOutline(const TCanvasOutline& Outline) override { Fills.push_back(Outline); }

private:
  TCanvasPoint FPos;
};

// Gives each test a fresh renderer, canvas and list of runs, while the font cache is shared. The
// window spans -1000 to 1000 both ways, so a text at (X0, Y0) is inside it and one at 5000 is not.
class FontRendererTest : public TModelTest {
protected:
  static void SetUpTestSuite() { StartFontSystem(); }

  FontRendererTest()
  {
    FContext.Texts = &FRenderer;
    FContext.CanvasTek = &FCanvas;
    FContext.WinMin = {-1000, -1000};
    FContext.WinMax = {1000, 1000};
    FContext.PaintBottom = 1000;
    // Runs arrive here in drawing order, which the tests rely on when they index FRuns. Measuring
    // doesn't call the hook.
    FContext.TextRunHook = [this](const T2DMatrix& M, const std::string& Run, double Height) {
      FRuns.push_back({Run, M, Height});
    };
    FModel.OblWrite = &FWrite;
  }

  // The cache is a static inside a function, so it is built on first use, when SetUpTestSuite has
  // already started the application. A static at namespace scope would be built before main and
  // fail for want of one.
  static TFontMetricsCache& Cache()
  {
    static TFontMetricsCache cache(TestFonts);
    return cache;
  }
  // The width of a text without markup, as the layout measures its parts.
  double W(const std::string& Text, double Height = H) const
  {
    return FRenderer.TextWidth(false, 0, Height, 1, Text, "");
  }
  T2DRect Draw(const std::string& Text, TOblBufer* Buffer = nullptr, double Angle = 0, double ScaleX = 1)
  {
    // With a buffer, the strokes of fraction bars and signs become elements in it; with nullptr
    // they go straight to the canvas. The runs reach the hook either way.
    return FRenderer.DrawText(false, Angle, H, ScaleX, X0, Y0, Text, "", Buffer);
  }

  TFontRenderer FRenderer{Cache()};
  TRecordingCanvas FCanvas;
  std::vector<TRunSeen> FRuns;
  TOblBufer FWrite{ScratchLayerNumber};
};

// ---- the markup layout, seen through the run hook

struct TRunAt {
  std::string Run;
  double X, Y, Height;
};

using TWidth = std::function<double(const std::string&, double)>;

// The expected runs are a function of the width measure and not plain values, because the table is
// built before main, when no application or font exists to measure with. The test calls it from
// inside the fixture.
struct TLayoutCase {
  const char* Name;
  std::string Text;
  std::function<std::vector<TRunAt>(const TWidth& W)> Runs;
};

const TLayoutCase LayoutCases[] = {
  {"DoubledMarkupPrintsOnce", "a##b",
   [](const TWidth& W) {
     // A lone "#" would be an empty index: the doubled one measures the character.
     return std::vector<TRunAt>{{"a", X0, Y0, H}, {"#", X0 + W("a", H), Y0, H}, {"b", X0 + W("a", H) + W("##", H), Y0, H}};
   }},
  {"UpperOverLowerIndex", "x#2#$3$y",
   [](const TWidth& W) {
     const double x = X0 + W("x", H);
     // Both indices start at the same x, and the pen then moves on by the wider of the two, so "y"
     // clears both.
     const double next = x + std::max(W("2", 0.7 * H), W("3", 0.7 * H));
     // The upper index is raised by its own height and the lower one dropped by half of that: with
     // H = 10 they stand at 50 + 7 = 57 and 50 - 3.5 = 46.5, both 7 high.
     return std::vector<TRunAt>{
       {"x", X0, Y0, H}, {"2", x, Y0 + 0.7 * H, 0.7 * H}, {"3", x, Y0 - 0.35 * H, 0.7 * H}, {"y", next, Y0, H}};
   }},
  {"LowerThenUpperIndex", "x$3$#22#",
   [](const TWidth& W) {
     const double x = X0 + W("x", H);
     // The written order of the two indices doesn't matter: the upper run is still reported first,
     // at the same heights as in the case before.
     return std::vector<TRunAt>{{"x", X0, Y0, H}, {"22", x, Y0 + 0.7 * H, 0.7 * H}, {"3", x, Y0 - 0.35 * H, 0.7 * H}};
   }},
  {"FractionCentresOverTheWider", "!1;222!",
   [](const TWidth& W) {
     const double w = std::max(W("1", H), W("222", H));
     // Each part is centred on half the wider width. The base lines lie 1 beyond half the text
     // height from the start: 50 + 5 + 1 = 56 for the upper part and 50 - 5 - 1 = 44 for the lower
     // one.
     return std::vector<TRunAt>{{"1", X0 + w / 2 - W("1", H) / 2, Y0 + H / 2 + 1, H},
                                {"222", X0 + w / 2 - W("222", H) / 2, Y0 - H / 2 - 1, H}};
   }},
  {"FractionOfOneAndTwo", "!1;2!x",
   [](const TWidth& W) {
     const double w = std::max(W("1", H), W("2", H));
     return std::vector<TRunAt>{{"1", X0 + w / 2 - W("1", H) / 2, Y0 + H / 2 + 1, H},
                                {"2", X0 + w / 2 - W("2", H) / 2, Y0 - H / 2 - 1, H},
                                {"x", X0 + w, Y0, H}};
   }},
  {"SignWithRingAndShelfText", "&4;12&",
   [](const TWidth&) {
     // With e = 2 the legs take 5.774 + 11.6 = 17.374 and the ring 4 more, so "12" starts at x =
     // 121.374, and at y = 50 + 20 + 2 = 72.
     const double e = H / 5;
     // The right leg's top, then 2e further for the ring; the text 2 above it.
     return std::vector<TRunAt>{{"12", X0 + 2.887 * e + 5.8 * e + 2 * e, Y0 + 2 * H + 2, H}};
   }},
  {"SignWithFirstFieldAndTextAfter", "&1ab;c&x",
   [](const TWidth& W) {
     const double e = H / 5;
     const double g = 0.2 * H + 1.5;
     const double o = W("ab", H);
     // The first field pushes the sign right by its width less 4e. With e = 2 the shelf text
     // starts at 100 + W("ab") - 8 + 17.374, and the text after the sign follows one gap of 3.5
     // behind the end of "c".
     const double c = X0 + o - 4 * e + 2.887 * e + 5.8 * e;
     return std::vector<TRunAt>{
       {"ab", X0, Y0 + H + 2, H}, {"c", c, Y0 + 2 * H + 2, H}, {"x", c + W("c", H) + g, Y0, H}};
   }},
  {"SpecialSymbolsSplitTheRuns", "\u230020\u00B10,1",
   [](const TWidth& W) {
     // A special symbol always ends the run before it and forms one of its own, so this text gives
     // four runs, each starting where the width of the one before it ends.
     const double a = X0 + W("\u2300", H);
     const double b = a + W("20", H);
     const double c = b + W("\u00B1", H);
     return std::vector<TRunAt>{{"\u2300", X0, Y0, H}, {"20", a, Y0, H}, {"\u00B1", b, Y0, H}, {"0,1", c, Y0, H}};
   }},
  {"TrailingSpacesStayInTheRun", "ab  ", [](const TWidth&) { return std::vector<TRunAt>{{"ab  ", X0, Y0, H}}; }},
  {"AmpersandWithoutStyleIsPrinted", "&7a", [](const TWidth&) { return std::vector<TRunAt>{{"&7a", X0, Y0, H}}; }},
  {"LoneMarkupAtTheEndLaysOutNothing", "x#", [](const TWidth&) { return std::vector<TRunAt>{{"x", X0, Y0, H}}; }},
  {"UnclosedFractionTakesTheRest", "!12", [](const TWidth&) {
     // Without a closing "!" or a ";" the whole rest is the upper part, raised to 56, and there is
     // no lower run.
     return std::vector<TRunAt>{{"12", X0, Y0 + H / 2 + 1, H}};
   }},
};

class MarkupLayout : public FontRendererTest, public ::testing::WithParamInterface<TLayoutCase> {};

TEST_P(MarkupLayout, RunsStartWhereTheLayoutPutsThem)
{
  const TLayoutCase& c = GetParam();
  Draw(c.Text);
  const std::vector<TRunAt> expected = c.Runs([this](const std::string& S, double Height) { return W(S, Height); });
  // The counts must agree before the loop, which indexes both lists by the expected size.
  ASSERT_EQ(FRuns.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].Run);
    EXPECT_EQ(FRuns[i].Run, expected[i].Run);
    EXPECT_NEAR(FRuns[i].Placement.m31, expected[i].X, 1e-9);
    EXPECT_NEAR(FRuns[i].Placement.m32, expected[i].Y, 1e-9);
    EXPECT_DOUBLE_EQ(FRuns[i].Height, expected[i].Height);
    // At angle 0 and scale 1 the whole matrix has to be a plain move, which the checks of m31 and
    // m32 alone would not show.
    EXPECT_EQ(FRuns[i].Placement, MultiplyMatrix2D(MakeTranslateMatrix2D(expected[i].X, expected[i].Y),
                                                   IdentityMatrix2D));
  }
}

// The Name becomes part of the test's name, so it has to be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, MarkupLayout, ::testing::ValuesIn(LayoutCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Points are row vectors multiplied from the left. The scale of 0.8 therefore appears in the first
// row only: it stretches along the turned base line and leaves the height direction at unit
// length.
TEST_F(FontRendererTest, RunMatricesScaleThenTurnThenMove)
{
  const double a = std::numbers::pi / 6;
  Draw("x#2#$3$", nullptr, a, 0.8);
  ASSERT_EQ(FRuns.size(), 3u);
  const double wx = FRenderer.TextWidth(false, a, H, 0.8, "x", "");
  const Pnt pen = PolarPnt({X0, Y0}, a, wx);
  // The index is raised at right angles to the turned base line, not straight up: from the pen
  // after "x" it goes 7 in the direction a + 90 degrees.
  const Pnt up = PolarPnt(pen, a + std::numbers::pi / 2, 0.7 * H);
  const T2DMatrix m = FRuns[1].Placement;
  EXPECT_NEAR(m.m11, 0.8 * std::cos(a), 1e-12);
  EXPECT_NEAR(m.m12, 0.8 * std::sin(a), 1e-12);
  EXPECT_NEAR(m.m21, -std::sin(a), 1e-12);
  EXPECT_NEAR(m.m22, std::cos(a), 1e-12);
  EXPECT_NEAR(m.m31, up.xp, 1e-9);
  EXPECT_NEAR(m.m32, up.yp, 1e-9);
  // The run's origin and its base line direction come out of the matrix.
  const T2DPoint end = T2DPoint{1, 0} * m;
  EXPECT_NEAR(end.x - up.xp, 0.8 * std::cos(a), 1e-9);
}

TEST_F(FontRendererTest, WidthsAddUpPerRunAndCountTrailingSpaces)
{
  EXPECT_GT(W("ab"), 0);
  EXPECT_NEAR(W("ab  "), W("ab") + 2 * W(" "), 1e-9);
  EXPECT_GT(W("ab  "), W("ab"));
  EXPECT_NEAR(W("a##b"), W("a") + W("##") + W("b"), 1e-9);
  // A lone "#" opens an index with nothing in it, so it takes no width. This is why the doubled
  // one above is measured as "##" and not as "#".
  EXPECT_EQ(W("#"), 0);
  EXPECT_NEAR(FRenderer.TextWidth(false, 0, H, 2, "ab", ""), 2 * W("ab"), 1e-9);
  // Heights scale the widths; the "0" is 0.9 of the height high, so a "0" is as wide
  // as the font's advance over its cap height says.
  EXPECT_NEAR(W("0", 2 * H), 2 * W("0"), 1e-9);
}

TEST_F(FontRendererTest, EmptyTextGivesTheZeroBoxAndDrawsNothing)
{
  // The box of an empty text is all zeros and does not sit at the start point, so it says nothing
  // about where the text was placed.
  const T2DRect b = Draw("");
  EXPECT_EQ(b.Left, 0);
  EXPECT_EQ(b.Right, 0);
  EXPECT_EQ(b.Bottom, 0);
  EXPECT_EQ(b.Top, 0);
  EXPECT_EQ(W(""), 0);
  DrawText2D(1, 0, "", false, 0, 5, 1, {X0, Y0}, "", nullptr);
  EXPECT_TRUE(FRuns.empty());
  EXPECT_TRUE(FCanvas.Fills.empty());
  // A fraction with nothing in it adds nothing either.
  EXPECT_EQ(FRenderer.TextGabarits(false, H, 1, X0, Y0, "!;!", "").Right, 0);
}

// ---- boxes and strokes

TEST_F(FontRendererTest, IndexBoxReachesFromTheLowerToTheUpperIndex)
{
  const T2DRect b = FRenderer.TextGabarits(false, H, 1, X0, Y0, "x#2#$3$", "");
  EXPECT_NEAR(b.Left, X0, 1e-9);
  EXPECT_NEAR(b.Bottom, Y0 - 0.35 * H, 1e-9);
  // The top is the raise plus the index's own height: 0.7 * H + 0.7 * H, here 50 + 14 = 64. The
  // bottom is the lower index's base line, 46.5.
  EXPECT_NEAR(b.Top, Y0 + 1.4 * H, 1e-9);
  EXPECT_NEAR(b.Right, X0 + W("x") + std::max(W("2", 0.7 * H), W("3", 0.7 * H)), 1e-9);
}

TEST_F(FontRendererTest, FractionBarIsALineAtHalfHeightOfTheWiderPart)
{
  TOblBufer strokes{ScratchLayerNumber};
  Draw("!1;222!", &strokes);
  ASSERT_EQ(strokes.Count(), 1);
  auto* bar = dynamic_cast<TLin*>(strokes.Items(0));
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->Tli.pl1.xp, X0, 1e-9);
  EXPECT_NEAR(bar->Tli.pl1.yp, Y0 + H / 2, 1e-9);
  EXPECT_NEAR(bar->Tli.pl2.xp, X0 + W("222"), 1e-9);
  EXPECT_NEAR(bar->Tli.pl2.yp, Y0 + H / 2, 1e-9);
  // Without a buffer the bar goes to the canvas; NotDraw keeps it off.
  const size_t lines = FCanvas.Lines.size(); // the new element drew itself
  Draw("!1;2!");
  EXPECT_EQ(FCanvas.Lines.size(), lines + 1);
  // The guard works until the end of its scope, so it has to come after the Draw that is meant to
  // reach the canvas.
  TNotDrawGuard quiet;
  Draw("!1;2!");
  EXPECT_EQ(FCanvas.Lines.size(), lines + 1);
}

// The counts include the shelf: "&1&" gives two lines and "&1;12&" a third one for the shelf under
// or over its text.
struct TSignCase {
  const char* Name;
  std::string Text;
  int Lines;
  int Circles;
  double Shelf; // in e, beyond the text
  bool Above;   // a text above the shelf
};

const TSignCase SignCases[] = {
  {"BarNoShelf", "&2&", 3, 0, 0, false},
  {"PlainCheck", "&1&", 2, 0, 0, false},
  {"RingAtTheBottom", "&3&", 2, 1, 0, false},
  {"RingAtTheTopWithShelf", "&4;12&", 3, 1, 2, true},
  {"BarAndTopRing", "&5&", 3, 1, 0, false},
  {"BothRingsAndTextBelowTheShelf", "&6;;12&", 3, 2, 2, false},
  {"ShelfWithoutRing", "&1;12&", 3, 0, 0, true},
};

class SurfaceSigns : public FontRendererTest, public ::testing::WithParamInterface<TSignCase> {};

TEST_P(SurfaceSigns, StrokesAndBox)
{
  const TSignCase& c = GetParam();
  TOblBufer strokes{ScratchLayerNumber};
  const T2DRect drawn = Draw(c.Text, &strokes);
  int lines = 0, circles = 0;
  const TLin* shelf = nullptr;
  for (int i = 0; i < strokes.Count(); ++i) {
    if (auto* l = dynamic_cast<TLin*>(strokes.Items(i))) {
      ++lines;
      // Each line overwrites the one before, so the last line in the buffer is taken as the shelf.
      // That holds for the signs with a text; for the others the value is not used.
      shelf = l;
    } else if (dynamic_cast<TOkr*>(strokes.Items(i))) {
      ++circles;
    }
  }
  EXPECT_EQ(lines, c.Lines);
  EXPECT_EQ(circles, c.Circles);
  const double e = H / 5;
  const Pnt a{X0, Y0 + H};
  // The right leg ends at x = 100 + 17.374 and y = 50 + 20 = 70, which is where the shelf begins.
  const Pnt top{a.xp + 2.887 * e + 5.8 * e, Y0 + 2 * H};
  const bool text = c.Text.find("12") != std::string::npos;
  if (text) {
    // The shelf runs from the right leg's top under the text, 2e longer with a ring.
    ASSERT_NE(shelf, nullptr);
    EXPECT_NEAR(shelf->Tli.pl1.xp, top.xp, 1e-9);
    EXPECT_NEAR(shelf->Tli.pl1.yp, top.yp, 1e-9);
    EXPECT_NEAR(shelf->Tli.pl2.xp - shelf->Tli.pl1.xp, W("12") + c.Shelf * e, 1e-9);
  }
  // Measuring gives the box drawing gives: the leg's ends and the texts.
  const T2DRect measured = FRenderer.TextGabarits(false, H, 1, X0, Y0, c.Text, "");
  EXPECT_NEAR(measured.Left, drawn.Left, 1e-9);
  EXPECT_NEAR(measured.Right, drawn.Right, 1e-9);
  EXPECT_NEAR(measured.Top, drawn.Top, 1e-9);
  EXPECT_NEAR(drawn.Left, X0, 1e-9);
  EXPECT_NEAR(drawn.Bottom, Y0, 1e-9);
  // A text above the shelf adds its gap of 2 and its height: 70 + 2 + 10 = 82. Without one, or
  // with the text below the shelf, the box ends at the leg's top, 70.
  EXPECT_NEAR(drawn.Top, c.Above ? Y0 + 3 * H + 2 : Y0 + 2 * H, 1e-9);
  EXPECT_NEAR(FRenderer.TextWidth(false, 0, H, 1, c.Text, ""), drawn.Right - drawn.Left, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, SurfaceSigns, ::testing::ValuesIn(SignCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FontRendererTest, SignAdvanceAndTheGapBeforeAndAfterIt)
{
  const double e = H / 5;
  const double g = 0.2 * H + 1.5;
  // Before a sign the pen moves half a gap; the sign itself advances over its legs.
  Draw("a&2&b");
  // The sign consists of strokes and reports no run, so "b" is the second one. It starts at 100 +
  // W("a") + 1.75 + 17.374: a sign without text has no further gap behind it.
  ASSERT_EQ(FRuns.size(), 2u);
  EXPECT_NEAR(FRuns[1].Placement.m31, X0 + W("a") + g / 2 + 2.887 * e + 5.8 * e, 1e-9);
}

// ---- the element and the seam

TEST_F(FontRendererTest, SeamDividesHeightsByTheViewScale)
{
  // At a view scale of 2 the height of 10 is measured as 5, and the box margin of 2 shrinks to 1
  // as well. The start point is not scaled, so the box's top is 50 + 5 + 1 = 56.
  FContext.Drafting.MstbTek = 2;
  const TTextPlacement t{"12", "", {X0, Y0}, H, 1, 0, false};
  EXPECT_NEAR(FRenderer.TextWidth(t), W("12", H / 2), 1e-9);
  Pnt p1, p2;
  FRenderer.TextBox(t, 2, p1, p2);
  EXPECT_NEAR(p1.xp, X0 - 1, 1e-9);
  EXPECT_NEAR(p1.yp, Y0 - 1, 1e-9);
  EXPECT_NEAR(p2.xp, X0 + W("12", H / 2) + 1, 1e-9);
  EXPECT_NEAR(p2.yp, Y0 + H / 2 + 1, 1e-9);
}

TEST_F(FontRendererTest, GabaritTurnsTheCornersAboutTheStart)
{
  Pnt c[4];
  // The corners come as lower left, lower right, upper left, upper right. After a quarter turn the
  // lower right one lies above the start by the text's width, and the upper left one 10 to its
  // left.
  GetTextGabarit("", false, "12", std::numbers::pi / 2, H, 1, X0, Y0, 0, c);
  EXPECT_NEAR(c[0].xp, X0, 1e-9);
  EXPECT_NEAR(c[0].yp, Y0, 1e-9);
  EXPECT_NEAR(c[1].xp, X0, 1e-9); // lower right turned up
  EXPECT_NEAR(c[1].yp, Y0 + W("12"), 1e-9);
  EXPECT_NEAR(c[2].xp, X0 - H, 1e-9);
  // An angle this small counts as none. A real turn by 1e-8 would lift the lower right corner by
  // more than the exact comparison allows.
  GetTextGabarit("", false, "12", 1e-8, H, 1, X0, Y0, 0, c);
  EXPECT_DOUBLE_EQ(c[1].yp, Y0);
  EXPECT_DOUBLE_EQ(c[3].xp, X0 + W("12"));
  Pnt untouched[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  // An empty text leaves the caller's corners as they were, so they have to be initialised if the
  // text may be empty.
  GetTextGabarit("", false, "", 0.5, H, 1, X0, Y0, 0, untouched);
  EXPECT_EQ(untouched[3].xp, 7);
}

struct TDraw2DCase {
  const char* Name;
  int Mode;
  double Height;
  int PenWidth;
  double DrawnHeight;
};

// The height is rounded to tenths with halves going to the even one: 69.5 tenths become 70 and
// 122.5 become 122. The line width is chosen from the height before rounding, so 6.95 is drawn 7
// high yet with the thin pen.
const TDraw2DCase Draw2DCases[] = {
  {"ThinBelowSeven", 1, 6.95, 1, 7.0}, {"ThickFromSeven", 1, 7, 2, 7}, {"HalfToEven", 1, 12.25, 2, 12.2},
  {"EraseThin", 2, 5, 1, 5},
};

class DrawText2DRules : public FontRendererTest, public ::testing::WithParamInterface<TDraw2DCase> {};

TEST_P(DrawText2DRules, LineTypeAndHeight)
{
  const TDraw2DCase& c = GetParam();
  FContext.DrawSettings.WidthTolst = 2;
  FContext.DrawSettings.WidthTonk = 1;
  DrawText2D(c.Mode, 0x123456, "", false, 0, c.Height, 1, {X0, Y0}, "5", nullptr);
  EXPECT_EQ(FCanvas.PenWidth, c.PenWidth);
  // Mode 2 erases by drawing in the background colour, whatever colour the caller passed.
  EXPECT_EQ(FCanvas.PenColor, c.Mode == 2 ? FContext.DrawSettings.ColorFon : 0x123456);
  ASSERT_EQ(FRuns.size(), 1u);
  EXPECT_NEAR(FRuns[0].Height, c.DrawnHeight, 1e-12);
  EXPECT_EQ(FCanvas.Fills.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawText2DRules, ::testing::ValuesIn(Draw2DCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FontRendererTest, TextOutsideTheWindowIsDrawnOnlyIntoABuffer)
{
  DrawText2D(1, 0, "", false, 0, 5, 1, {5000, 5000}, "!1;2!", nullptr);
  EXPECT_TRUE(FRuns.empty());
  TOblBufer strokes{ScratchLayerNumber};
  // With a buffer the window test is skipped, because the strokes are wanted as elements and not
  // for the screen: two runs and the bar come out.
  DrawText2D(1, 0, "", false, 0, 5, 1, {5000, 5000}, "!1;2!", &strokes);
  EXPECT_EQ(FRuns.size(), 2u);
  EXPECT_EQ(strokes.Count(), 1);
}

TEST_F(FontRendererTest, TextElementMeasuresThroughTheRenderer)
{
  ASSERT_TRUE(AddText(FWrite, TTextSpec{.Text = "ab#2#", .Start = {X0, Y0}, .Height = H}));
  auto* t = dynamic_cast<TText*>(FWrite.Items(0));
  ASSERT_NE(t, nullptr);
  EXPECT_NEAR(t->Tte.dlina, W("ab") + W("2", 0.7 * H), 1e-9);
  Pnt p1, p2;
  t->Gabarit(p1, p2);
  EXPECT_NEAR(p2.yp, Y0 + 1.4 * H, 1e-9);
  // Drawn once when added: its runs went to the hook.
  ASSERT_EQ(FRuns.size(), 2u);
  EXPECT_EQ(FRuns[1].Run, "2");
}

// ---- drawing the glyphs

TEST_F(FontRendererTest, GlyphsAreFilledOnlyWhenDrawingAndLargeEnough)
{
  Draw("ab");
  EXPECT_EQ(FCanvas.Fills.size(), 1u);
  {
    TNotDrawGuard quiet;
    Draw("ab");
  }
  // The quiet drawing still reported its run, which is why the run count below reaches 3 with only
  // one outline filled.
  EXPECT_EQ(FCanvas.Fills.size(), 1u);
  // An em below one pixel draws nothing; the run is still reported.
  FContext.Drafting.MstbTek = 0.01;
  FRenderer.DrawText(false, 0, 0.05, 1, X0, Y0, "ab", "", nullptr);
  EXPECT_EQ(FCanvas.Fills.size(), 1u);
  EXPECT_EQ(FRuns.size(), 3u);
  // Measuring reports nothing.
  W("ab");
  FRenderer.TextGabarits(false, H, 1, 0, 0, "ab", "");
  EXPECT_EQ(FRuns.size(), 3u);
}

TEST_F(FontRendererTest, ItalicSlantsPlainRunsButNotSigns)
{
  // Italic comes first for each text, so the outlines are the slanted and upright "I" at 0 and 1,
  // then the slanted and upright sign at 2 and 3.
  for (const char* text : {"I", "\u23CA"})
    for (bool italic : {true, false})
      FRenderer.DrawText(italic, 0, H, 1, X0, Y0, text, "", nullptr);
  ASSERT_EQ(FCanvas.Fills.size(), 4u);
  auto topX = [](const TCanvasOutline& O) {
    TCanvasPointF top = O.Points[0];
    for (const TCanvasPointF& p : O.Points)
      if (p.y < top.y || (p.y == top.y && p.x > top.x))
        top = p;
    return top.x;
  };
  // Pixels run down: the top of the slanted I leans right by a fifth of its height.
  const double height = 0.9 * H * FContext.PixPerMmY;
  // A lean of 0.2 of the height is expected within one pixel. The sign's two outlines, in
  // contrast, have to agree point for point, since italic doesn't apply to it.
  EXPECT_NEAR(topX(FCanvas.Fills[0]) - topX(FCanvas.Fills[1]), 0.2 * height, 1.0);
  const TCanvasOutline& slanted = FCanvas.Fills[2];
  const TCanvasOutline& upright = FCanvas.Fills[3];
  ASSERT_EQ(slanted.Points.size(), upright.Points.size());
  for (size_t i = 0; i < upright.Points.size(); ++i) {
    ASSERT_EQ(slanted.Points[i].x, upright.Points[i].x);
    ASSERT_EQ(slanted.Points[i].y, upright.Points[i].y);
  }
}

TEST_F(FontRendererTest, ZeroIsNineTenthsOfTheHeightOnTheCanvas)
{
  // This test needs real pixels, so a painting canvas takes the recording one's place in the
  // context, with the bottom and the offsets set to match its 200 by 200 size.
  TQImageCanvas canvas(200, 200);
  FContext.CanvasTek = &canvas;
  FContext.PaintBottom = 200;
  FContext.Xokno = 0;
  FContext.Yokno = 0;
  // 50 world units at 2 pixels each: the "0" is 90 pixels high, its base line at y = 150
  // (the start 50 up, less the anchor's 0.05 of the height).
  FContext.PixPerMmX = FContext.PixPerMmY = 2;
  SetPenLineType(1, 0x0000FF, false);
  FRenderer.DrawText(false, 0, 50, 1, 10, 25, "0", "", nullptr);
  canvas.Flush();
  const QImage& im = canvas.Image();
  // The limits start beyond the opposite edges, so a picture without dark pixels leaves top at 200
  // and bottom at -1 and fails the checks.
  int top = im.height(), bottom = -1, left = im.width();
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x)
      if (qGray(im.pixel(x, y)) < 128) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
      }
  // Rows count downwards: 200 - 2 * (25 + 2.5) = 145 for the base line, so the top of the "0" is
  // expected near row 55.
  const double base = 200 - 2 * (25 + 0.05 * 50);
  EXPECT_NEAR(top, base - 90, 1.5);
  EXPECT_NEAR(bottom, base, 2.5); // the round's overshoot below the base line
  EXPECT_GT(left, 2 * (10 - 0.08 * 50) - 1);
}

// ---- the fonts

TEST_F(FontRendererTest, DraftingFontHasEveryGlyphTheTextsNeed)
{
  const QRawFont raw = TFontMetricsCache::DraftingFont().Open(100);
  ASSERT_TRUE(raw.isValid());
  EXPECT_EQ(raw.familyName(), QStringLiteral("GostMavor"));
  std::u32string need = U"0123456789";
  for (char32_t c = 'A'; c <= 'Z'; ++c)
    need += {c, char32_t(c + 32)};
  for (char32_t c = 0x410; c < 0x450; ++c) // А..я
    need += c;
  need += U"ЁёЇїІіЄєЎўҐґ";
  for (char32_t c = 0x391; c <= 0x3A9; ++c)
    if (c != 0x3A2) // no letter there
      need += c;
  for (char32_t c = 0x3B1; c <= 0x3C9; ++c)
    need += c;
  for (char32_t c = 0x2160; c <= 0x2169; ++c)
    need += c;
  int signs = 0;
  // The signs are gathered by asking the renderer about each 16-bit code, so a sign added to its
  // table is checked here too, and the count of 43 has to be raised with it.
  for (char32_t c = 0; c < 0x10000; ++c)
    if (TFontRenderer::GetSpecialSymbolCode(c) >= 0) {
      need += c;
      ++signs;
    }
  EXPECT_EQ(signs, 43);
  for (char32_t c : need) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << uint32_t(c));
    EXPECT_TRUE(raw.supportsCharacter(uint(c)));
    const QList<quint32> g = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
    ASSERT_EQ(g.size(), 1);
    // A font can map a character to a glyph with no outline, which would print as nothing, so the
    // path is checked as well as the mapping.
    EXPECT_FALSE(raw.pathForGlyph(g[0]).isEmpty());
  }
}

struct TSpecialCase {
  char32_t Char;
  bool Special;
  int Code;
};

// Special and having a code are separate things: the Greek letters and Roman numerals are special
// but give -1. The rows with false include neighbours just outside those ranges, such as 0x216A
// after 0x2169.
const TSpecialCase SpecialCases[] = {
  {0x23E4, true, 0},   {0x25EF, true, 2},   {0x2300, true, 29},  {0x00B1, true, 31},  {0xFFF8, true, 35},
  {0x0027, true, 52},  {0x2260, true, 51},  {0x00B9, true, 45},  {0x0391, true, -1},  {0x03A9, true, -1},
  {0x03C9, true, -1},  {0x2160, true, -1},  {0x2169, true, -1},  {0x216A, false, -1}, {0x03CA, false, -1},
  {'0', false, -1},    {0x0410, false, -1}, {0x03B0, false, -1},
};

TEST(SpecialSymbols, TableOfCodes)
{
  for (const TSpecialCase& c : SpecialCases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << uint32_t(c.Char));
    EXPECT_EQ(TFontRenderer::IsSpecialSymbol(c.Char), c.Special);
    EXPECT_EQ(TFontRenderer::GetSpecialSymbolCode(c.Char), c.Code);
  }
  // Codes no sign has.
  for (int code : {19, 20, 21, 27, 43, 44, 46, 47, 48, 50})
    for (char32_t ch = 0; ch < 0x10000; ++ch)
      ASSERT_NE(TFontRenderer::GetSpecialSymbolCode(ch), code);
  EXPECT_EQ(TFontRenderer::ConvertText("@1@"), "\u2160");
}

TEST_F(FontRendererTest, UnknownFontMeasuresLikeTheDraftingFontAndIsBuiltOnce)
{
  TFontMetricsCache cache(TestFonts);
  TFontRenderer r(cache);
  // The drafting font is built by the cache's constructor, so the count is 1 before anything is
  // measured. An unknown family adds nothing to it.
  EXPECT_EQ(cache.ItemsBuilt(), 1);
  EXPECT_DOUBLE_EQ(r.TextWidth(false, 0, H, 1, "12ab", "No Such Font"), r.TextWidth(false, 0, H, 1, "12ab", ""));
  EXPECT_EQ(&cache.GetFontMetrics("No Such Font"), &cache.SystemFont());
  EXPECT_EQ(cache.SystemFont().FontName, "GostMavor");
  EXPECT_EQ(cache.ItemsBuilt(), 1);
  // A font of its own: built on the first request only.
  r.TextWidth(false, 0, H, 1, "12", "Second");
  r.TextWidth(false, 0, H, 1, "34", "Second");
  EXPECT_EQ(cache.ItemsBuilt(), 2);
  // "Second" has the same font data as the drafting font, so widths can't tell them apart; the
  // item's address and name can.
  EXPECT_NE(&cache.GetFontMetrics("Second"), &cache.SystemFont());
  EXPECT_EQ(cache.GetFontMetrics("Second").FontName, "Second");
}

TEST_F(FontRendererTest, FontWithoutAZeroOutlineMeasuresWithTheDraftingFontsMetrics)
{
  // The test font really has an empty "0" and a usable "1".
  const QRawFont hollow = TFontSource::FromData(HollowZeroFont()).Open(100);
  ASSERT_TRUE(hollow.isValid());
  EXPECT_TRUE(hollow.pathForGlyph(hollow.glyphIndexesForString("0")[0]).isEmpty());
  EXPECT_FALSE(hollow.pathForGlyph(hollow.glyphIndexesForString("1")[0]).isEmpty());

  TFontMetricsCache cache(TestFonts);
  TFontRenderer r(cache);
  const double w = r.TextWidth(false, 0, H, 1, "120", "HollowZero");
  EXPECT_TRUE(std::isfinite(w));
  // Text heights are scaled by the "0", so a font whose "0" has no outline can't be measured by
  // itself. The cache hands out the drafting font's item in its place, and the count stays at 1.
  EXPECT_DOUBLE_EQ(w, r.TextWidth(false, 0, H, 1, "120", ""));
  EXPECT_EQ(&cache.GetFontMetrics("HollowZero"), &cache.SystemFont());
  EXPECT_EQ(cache.ItemsBuilt(), 1);
  // Drawn too, with finite outlines.
  r.DrawText(false, 0, H, 1, X0, Y0, "120", "HollowZero", nullptr);
  ASSERT_EQ(FCanvas.Fills.size(), 1u);
  for (const TCanvasPointF& p : FCanvas.Fills[0].Points)
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(FontRendererTest, UnusableDraftingFontIsAnError)
{
  // The second argument replaces the drafting font. Nothing is left to fall back on when that one
  // has no usable "0", isn't a font at all or is empty, so the constructor throws.
  EXPECT_THROW(TFontMetricsCache(TestFonts, TFontSource::FromData(HollowZeroFont())), EDraft2DError);
  EXPECT_THROW(TFontMetricsCache(TestFonts, TFontSource::FromData("no font")), EDraft2DError);
  EXPECT_THROW(TFontMetricsCache(TestFonts, TFontSource{}), EDraft2DError);
}

TEST_F(FontRendererTest, InstalledFamilyHasItsOwnMetrics)
{
  if (!QFontDatabase::hasFamily("DejaVu Sans Mono"))
    GTEST_SKIP() << "DejaVu Sans Mono is not installed";
  TFontMetricsCache cache;
  TFontRenderer r(cache);
  // A monospaced font: "1" and "W" are equally wide, unlike in the drafting font.
  EXPECT_DOUBLE_EQ(r.TextWidth(false, 0, H, 1, "1", "DejaVu Sans Mono"), r.TextWidth(false, 0, H, 1, "W", "DejaVu Sans Mono"));
  EXPECT_NE(r.TextWidth(false, 0, H, 1, "1", ""), r.TextWidth(false, 0, H, 1, "W", ""));
  EXPECT_EQ(cache.ItemsBuilt(), 2);
  // Specials come from the drafting font whatever the font asked for.
  EXPECT_DOUBLE_EQ(r.TextWidth(false, 0, H, 1, "\u2300", "DejaVu Sans Mono"), r.TextWidth(false, 0, H, 1, "\u2300", ""));
}

// ---- threads

TEST_F(FontRendererTest, TwoThreadsMeasureAtOnceWithOneCache)
{
  const std::vector<std::pair<std::string, std::string>> texts = {
    {"x#2#$3$", ""}, {"!1;2!", "Second"}, {"&4;12&", "HollowZero"}, {"\u230020\u00B10,1", "Nowhere"},
    {"Проба ΑΩ Ⅻ", "Second"}, {"\u2A30\u235C\u29A3 tail", ""},
  };
  TFontMetricsCache cache(TestFonts);
  std::vector<double> expected;
  {
    // The expected widths come from a cache of their own. Measuring them with the shared one would
    // build "Second" in advance, and the threads would no longer meet while it is being built.
    TFontMetricsCache reference(TestFonts);
    TFontRenderer r(reference);
    for (const auto& [text, font] : texts)
      expected.push_back(r.TextWidth(false, 0.3, H, 1.1, text, font));
  }
  auto worker = [&](std::vector<double>& Out) {
    // Each thread needs an editor context and scope of its own and makes its own renderer; the
    // font cache is the only thing the two renderers share.
    TEditorContext context(TestDraftServices(), {}, true);
    TEditorScope scope(context);
    TFontRenderer r(cache);
    for (int round = 0; round < 50; ++round)
      for (const auto& [text, font] : texts)
        Out.push_back(r.TextWidth(false, 0.3, H, 1.1, text, font));
  };
  std::vector<double> a, b;
  std::thread ta(worker, std::ref(a));
  std::thread tb(worker, std::ref(b));
  // The results may be read only after both threads have ended. Each wrote to its own vector, 50
  // rounds of 6 texts, so entry i belongs to text i % 6.
  ta.join();
  tb.join();
  ASSERT_EQ(a.size(), 50 * texts.size());
  ASSERT_EQ(b.size(), a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_DOUBLE_EQ(a[i], expected[i % texts.size()]);
    EXPECT_DOUBLE_EQ(b[i], expected[i % texts.size()]);
  }
  EXPECT_EQ(cache.ItemsBuilt(), 2); // the drafting font and "Second", each once
}

TEST(FontSystem, MissingApplicationIsAnError)
{
  // The application made for the fixture's suite is never removed, so this check takes effect only
  // in a process where that suite has not run, for example when the test is selected alone.
  if (QCoreApplication::instance())
    GTEST_SKIP() << "the application of another test is running";
  EXPECT_THROW(TFontMetricsCache{}, EDraft2DError);
}

} // namespace
