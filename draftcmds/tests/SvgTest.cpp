/*
 * Checks the SVG import from single colours and numbers up to whole drawings in the editor's
 * elements. Most tests wrap a fragment with Svg, load it through TListImporter and then look
 * either at the tree under Root, which keeps the file's units with y down, or at List, which holds
 * the same shapes in millimetres with y up. The writer tests send the tree through SaveToDocument
 * and load the text again. The last tests use TSVGImporter2D, which fills a buffer handed to it
 * and needs an editor context. A load that fails returns false and leaves its reason in ErrorText,
 * while the free parsing functions throw ESVGError.
 */
#include "draft2d/base/EditorContext.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/DraftModel.h"
#include "draftcmds/svg/SvgImport.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// An importer that keeps the plane geometry only.
class TListImporter : public TSVGCustomImporter {
public:
  bool Load(const std::string& Text) { return LoadFromBuffer(Text.data(), Text.size()); }
};

// Both arguments go into the text unescaped, so a test controls the exact markup. Without root
// attributes one file unit counts as one millimetre.
std::string Svg(const std::string& Body, const std::string& RootAttrs = {})
{
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + RootAttrs + ">" + Body + "</svg>";
}

struct TLineEnds {
  double x1, y1, x2, y2;
};

// The lines of the first item of the root (a path or a polyline).
std::vector<TLineEnds> PathLines(const std::string& D)
{
  TListImporter imp;
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function must return
  // one.
  EXPECT_TRUE(imp.Load(Svg("<path d=\"" + D + "\"/>"))) << imp.ErrorText();
  std::vector<TLineEnds> lines;
  // Path data that draws nothing leaves no item in the root at all, so the helper answers with an
  // empty vector and callers can compare sizes.
  if (imp.Root().Count() == 0) {
    return lines;
  }
  const auto& path = dynamic_cast<const TSVGGroup&>(imp.Root().Items(0));
  for (int i = 0; i < path.Count(); ++i) {
    // The cast to a reference throws when the item is not a line. Curves pass, since they are
    // already flattened into lines, but a path with an arc cannot be read through this helper.
    const auto& l = dynamic_cast<const TSVGLine&>(path.Items(i));
    lines.push_back({l.x1, l.y1, l.x2, l.y2});
  }
  return lines;
}

// The curve computed directly from its four weights, independent of the halving under test. At t =
// 0.25 the weights are 27/64, 27/64, 9/64 and 1/64, which add up to 1.
T2DPoint Bezier(const T2DPoint (&p)[4], double t)
{
  const double u = 1 - t;
  return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
}

double DistanceToPolyline(const T2DPoint& q, const std::vector<T2DPoint>& pts)
{
  // With fewer than two points the start value is returned, so a missing chain fails an upper
  // bound check instead of passing it.
  double best = 1e300;
  for (size_t i = 1; i < pts.size(); ++i) {
    best = std::min(best, DistanceToSegment2D(q, pts[i - 1], pts[i]));
  }
  return best;
}

TEST(SvgColors, ValuesOfTheStrokeTexts)
{
  // Colours hold red in the lowest byte, so "#123456" becomes 0x563412 and navy, #000080, becomes
  // 0x800000. Texts that are not understood, such as the short "#F00", rgb() or a keyword in
  // capitals, give 0, which is black. Only a text of the "#RRGGBB" shape with wrong digits throws.
  const struct {
    const char* Text;
    TColor Expected;
  } cases[] = {
      {"red", 255},       {"#FF0000", 255},      {"#ff0000", 255}, {"Red", 0},         {"none", 0},
      {"#F00", 0},        {"", 0},               {"rgb(255,0,0)", 0}, {"#00FF00", 0x00FF00}, {"navy", 0x800000},
      {"#123456", 0x563412},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SvgParseColor(c.Text), c.Expected) << c.Text;
  }
  EXPECT_THROW(SvgParseColor("#GG0000"), ESVGError);
  // A long text in a message is cut between characters.
  try {
    // The first "ж" takes bytes 40 and 41 of the text. The message must end its quotation before
    // that letter, since half of it would be invalid UTF-8.
    SvgStrToFloat(std::string(39, 'x') + "жжж");
    ADD_FAILURE();
  } catch (const ESVGError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find(std::string(39, 'x') + "…"), std::string::npos) << m;
  }
}

// Qt's own table of the same keywords checks every value.
TEST(SvgColors, KeywordTableAgreesWithQt)
{
  const QStringList names = QColor::colorNames();
  int compared = 0;
  for (const QString& n : names) {
    // Qt lists this name beside the colour keywords, but it has no opaque value to compare.
    if (n == "transparent") {
      continue;
    }
    const std::string value = SvgNamedColor(n.toStdString());
    // An unknown name comes back unchanged, as "Navy" does below, so the length check stops early
    // on most names missing from the table.
    ASSERT_EQ(value.size(), 7u) << n.toStdString();
    EXPECT_EQ(QString::fromStdString(value).toUpper(), QColor::fromString(n).name().toUpper()) << n.toStdString();
    ++compared;
  }
  EXPECT_EQ(SvgNamedColorCount(), 147);
  // Equal counts on both sides show that the table neither lacks a keyword that Qt knows nor holds
  // one more.
  EXPECT_EQ(compared, 147);
  EXPECT_EQ(SvgNamedColor("Navy"), "Navy");
  // A colour that was never set is written as black. The next line is the way back of the byte
  // order: 0x563412 gives "#123456".
  EXPECT_EQ(SvgColorToHex(ColorNotSet), "#000000");
  EXPECT_EQ(SvgColorToHex(0x563412), "#123456");
}

TEST(SvgNumbers, PointAndCommaAlike)
{
  // Blanks around the number and a single sign are accepted. A unit, a second sign or point, and
  // the words inf and nan are refused, so a number that was read is finite.
  const struct {
    const char* Text;
    bool Ok;
    double Value;
  } cases[] = {
      {"12.5", true, 12.5}, {"12,5", true, 12.5}, {" -3 ", true, -3}, {"+4", true, 4}, {"1e3", true, 1000},
      {"1.0.0", false, 0}, {"", false, 0},     {"abc", false, 0},   {"inf", false, 0}, {"nan", false, 0},
      {"5mm", false, 0},   {"++1", false, 0},
  };
  for (const auto& c : cases) {
    // No expected value is -1, so an output that was left unset shows up in the comparison.
    double v = -1;
    EXPECT_EQ(SvgTryStrToFloat(c.Text, v), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
    }
  }
  // The reading does not follow the process's locale.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied into a string because a later setlocale call may overwrite the text that the returned
  // pointer refers to.
  const std::string saved = old != nullptr ? old : "C";
  // Both locales write a decimal comma. A machine that has neither skips the two checks without
  // failing.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr || std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr) {
    EXPECT_DOUBLE_EQ(SvgStrToFloat("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(SvgStrToFloat("12,5"), 12.5);
  }
  // The locale belongs to the whole process, so the tests that run later need the old one back.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(SvgRoot, ScaleFromWidthAndViewBox)
{
  // The scale is the number of viewBox units per millimetre: 2100 / 210 = 10, and 8.5 in is 215.9
  // mm. Sizes in px use the plain ratio, 600 / 300 = 2. Without a viewBox, or with the height
  // absent, the scale is 1. Percentages beside a viewBox, a viewBox of two numbers and a zero
  // width fail the load.
  const struct {
    const char* Attrs;
    bool Ok;
    double Scale;
  } cases[] = {
      {"width=\"210mm\" height=\"297mm\" viewBox=\"0 0 2100 2970\"", true, 10},
      {"width=\"21cm\" height=\"29.7cm\" viewBox=\"0 0 2100 2970\"", true, 10},
      {"width=\"8.5in\" height=\"11in\" viewBox=\"0 0 850 1100\"", true, 850 / 215.9},
      {"width=\"300px\" height=\"200px\" viewBox=\"0 0 600 400\"", true, 2},
      {"width=\"100%\" height=\"100%\" viewBox=\"0 0 600 400\"", false, 0},
      {"width=\"100%\" height=\"100%\"", true, 1},
      {"width=\"210mm\" viewBox=\"0 0 2100 2970\"", true, 1},
      {"width=\"210mm\" height=\"297mm\" viewBox=\"0 0\"", false, 0},
      {"width=\"0mm\" height=\"297mm\" viewBox=\"0 0 2100 2970\"", false, 0},
  };
  for (const auto& c : cases) {
    TListImporter imp;
    ASSERT_EQ(imp.Load(Svg("<line x2=\"1\"/>", c.Attrs)), c.Ok) << c.Attrs;
    if (c.Ok) {
      EXPECT_NEAR(imp.Root().Scale, c.Scale, 1e-12) << c.Attrs;
    } else {
      // A refused file must come with a reason to show to the user.
      EXPECT_FALSE(imp.ErrorText().empty());
    }
  }
}

TEST(SvgPath, Commands)
{
  {
    const auto l = PathLines("M 0 0 L 10 0 L 10 10 Z");
    // Two drawn lines and the one that Z adds, from (10, 10) back to the start of the figure.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[2].x1, 10);
    EXPECT_EQ(l[2].y1, 10);
    EXPECT_EQ(l[2].x2, 0);
    EXPECT_EQ(l[2].y2, 0);
  }
  // Z adds its closing line here too, although it runs back over the only line drawn.
  EXPECT_EQ(PathLines("M 0 0 L 10 0 Z").size(), 2u);
  {
    // A closed square of side 5.
    const auto l = PathLines("M10,10 l5,0 v5 h-5 z");
    ASSERT_EQ(l.size(), 4u);
    const T2DPoint expected[] = {{10, 10}, {15, 10}, {15, 15}, {10, 15}};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(l[i].x1, expected[i].x);
      EXPECT_EQ(l[i].y1, expected[i].y);
      // The index wraps, so the end of side 3 is compared with corner 0 and the square is proved
      // closed.
      EXPECT_EQ(l[i].x2, expected[(i + 1) % 4].x);
      EXPECT_EQ(l[i].y2, expected[(i + 1) % 4].y);
      EXPECT_DOUBLE_EQ(std::hypot(l[i].x2 - l[i].x1, l[i].y2 - l[i].y1), 5);
    }
  }
  {
    // A chain of lines from (0, 0) to (10, 0).
    const auto l = PathLines("M 0 0 C 0 10 10 10 10 0");
    // The number of lines depends on the quality setting, so only a lower bound is checked,
    // together with the exact ends.
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l.front().x1, 0);
    EXPECT_EQ(l.front().y1, 0);
    EXPECT_EQ(l.back().x2, 10);
    EXPECT_EQ(l.back().y2, 0);
    for (size_t i = 1; i < l.size(); ++i) {
      // Compared exactly: neighbouring lines share the same computed point, so the chain has no
      // gap even of rounding size.
      EXPECT_EQ(l[i].x1, l[i - 1].x2);
      EXPECT_EQ(l[i].y1, l[i - 1].y2);
    }
  }
  {
    // The relative curve: every point from the segment's start.
    const auto a = PathLines("M 5 5 C 0 10 10 10 10 0");
    // Offsets from (5, 5): (-5, 5) gives (0, 10), (5, 5) gives (10, 10) and (5, -5) gives (10, 0),
    // the points of the absolute curve above. Counting from the previous control point would end
    // elsewhere.
    const auto b = PathLines("M 5 5 c -5 5 5 5 5 -5");
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(b.back().x2, 10);
    EXPECT_EQ(b.back().y2, 0);
  }
  {
    // Further pairs after a move are moves; S, Q and T read two points and make nothing.
    const auto l = PathLines("M 0 0 5 5 L 6 5 Q 1 1 2 2 T 3 3 4 4 S 1 1 2 2 L 6 6");
    ASSERT_EQ(l.size(), 2u);
    // The second pair after M moved the pen to (5, 5), so the first line starts there and not at
    // the origin.
    EXPECT_EQ(l[0].x1, 5);
    // The commands read over in between leave the pen at (6, 5), where the last line begins.
    EXPECT_EQ(l[1].x1, 6);
    EXPECT_EQ(l[1].y1, 5);
  }
  {
    // Implicit repetition of the last command.
    const auto l = PathLines("M0,0 L1,0 2,0 3,0");
    EXPECT_EQ(l.size(), 3u);
  }
}

TEST(SvgPath, DataThatNoCommandReadsEnds)
{
  // Numbers with no command waiting for them end the reading quietly, and what was drawn before
  // stays. In the second case the two lines and the closing one count, while "L 0 7" after the
  // stray pair is not reached.
  const struct {
    const char* D;
    size_t Lines;
  } cases[] = {
      {"5 5 L 10 10", 0},           {"M 0 0 L 10 0 L 10 10 Z 5 5 L 0 7", 3},
      {"M 0 0 L 10 0 z 1,2,3", 2},  {"   ", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathLines(c.D).size(), c.Lines) << c.D;
  }
  // A token that is not a number fails the load.
  for (const char* d : {"M 0 0 L x 1", "M 0 0 L", "M 1-2 L 3 4"}) {
    TListImporter imp;
    // In "M 1-2" the minus does not separate two numbers: "1-2" is taken as one token and refused.
    // A command that lacks its numbers fails as well.
    EXPECT_FALSE(imp.Load(Svg(std::string("<path d=\"") + d + "\"/>"))) << d;
  }
}

TEST(SvgTree, ElementsTransformsAndGroups)
{
  TListImporter imp;
  // Five items are left of all this. The texts, the ellipse, the group that holds nothing drawable
  // and the content of defs are dropped, and element names in capitals read like small ones.
  ASSERT_TRUE(imp.Load(Svg("<g id=\"a\" stroke=\"blue\"><line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/>"
                           "<ellipse cx=\"1\" cy=\"1\" rx=\"2\" ry=\"3\"/><text>x</text></g>"
                           "<g id=\"empty\"><text>y</text></g><polygon points=\"0,0 10,0 10,10\"/>"
                           "<polyline points=\"0,0 10,0 10,10\"/><defs><line x2=\"5\"/></defs>"
                           "<SYMBOL><circle r=\"2\"/></SYMBOL><RECT width=\"2\" height=\"1\"/>")))
      << imp.ErrorText();
  const TSVGRoot& r = imp.Root();
  ASSERT_EQ(r.Count(), 5);
  const auto& g = dynamic_cast<const TSVGGroup&>(r.Items(0));
  EXPECT_EQ(g.Name, "a");
  EXPECT_EQ(g.Color, 0xFF0000);
  ASSERT_EQ(g.Count(), 1);
  // Three points give a polygon three sides, since it is closed, but a polyline only two.
  EXPECT_EQ(dynamic_cast<const TSVGPolygon&>(r.Items(1)).Count(), 3);
  EXPECT_EQ(dynamic_cast<const TSVGPolyline&>(r.Items(2)).Count(), 2);
  // Items without an id get a name by their kind, so they can be told apart in the editor.
  EXPECT_EQ(r.Items(2).Name, "Полилиния");
  EXPECT_EQ(r.Items(1).Name, "Полигон");
  EXPECT_EQ(dynamic_cast<const TSVGGroup&>(r.Items(3)).Count(), 1);
  EXPECT_NE(dynamic_cast<const TSVGRect*>(&r.Items(4)), nullptr);

  // Only a matrix of six numbers separated by blanks is read, as the later tests use it. Any other
  // form fails the whole load, since ignoring it would put the shape in the wrong place.
  for (const char* t : {"translate(10,20)", "matrix(1,0,0,1,10,20)", "matrix(1 0 0 1)", "rotate(30)"}) {
    TListImporter bad;
    EXPECT_FALSE(bad.Load(Svg(std::string("<line x2=\"1\" transform=\"") + t + "\"/>"))) << t;
  }
}

TEST(SvgTree, NestingBeyondTheLimitFails)
{
  std::string deep;
  // A few levels more than the limit, so the test does not depend on whether the root itself is
  // counted.
  for (int i = 0; i < TSVGCustomImporter::MaxDepth + 5; ++i) {
    deep += "<g>";
  }
  deep += "<line x2=\"1\"/>";
  for (int i = 0; i < TSVGCustomImporter::MaxDepth + 5; ++i) {
    deep += "</g>";
  }
  TListImporter imp;
  EXPECT_FALSE(imp.Load(Svg(deep)));
  // The message must name the limit, so the user learns why the file was refused.
  EXPECT_NE(imp.ErrorText().find(std::to_string(TSVGCustomImporter::MaxDepth)), std::string::npos);
}

TEST(SvgFiles, MissingAndMalformedFilesFail)
{
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::path(::testing::TempDir()) / ("svg-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  TListImporter imp;
  EXPECT_FALSE(imp.LoadFromFile((dir / "none.svg").string()));
  EXPECT_NE(imp.ErrorText().find("none.svg"), std::string::npos);
  // The line element is never closed, so this is not well-formed XML.
  std::ofstream(dir / "bad.svg") << "<svg><line x2=\"1\"></svg>";
  EXPECT_FALSE(imp.LoadFromFile((dir / "bad.svg").string()));
  std::ofstream(dir / "good.svg") << Svg("<line x2=\"1\"/>");
  EXPECT_TRUE(imp.LoadFromFile((dir / "good.svg").string())) << imp.ErrorText();
  // Reached even after a failed check, since the EXPECT macros above do not leave the test.
  fs::remove_all(dir);
}

TEST(SvgCurve, ToleranceFromQuality)
{
  // The values follow 1e9 * (1 - q / 100)^8 + 100. For 50 that is 1e9 / 256 + 100 = 3906350, and
  // for 75 it is 1e9 / 65536 + 100, about 15358.8. Qualities outside 0 to 100 are clamped, so 150
  // acts as 100 and -5 as 0.
  const struct {
    double Quality;
    double Tolerance;
  } cases[] = {{50, 3906350}, {100, 100}, {0, 1000000100}, {150, 100}, {-5, 1000000100}, {75, 15358.8}};
  for (const auto& c : cases) {
    TSVGCurveApproximation a;
    a.SetQuality(c.Quality);
    EXPECT_NEAR(a.DistanceTolerance(), c.Tolerance, 0.1) << c.Quality;
  }
  TSVGCurveApproximation fresh;
  EXPECT_EQ(fresh.Quality(), 50);
}

TEST(SvgCurve, PointsPerCurveAtThreeQualities)
{
  const T2DPoint p[4] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
  std::vector<size_t> counts;
  for (const double q : {0.0, 50.0, 100.0}) {
    TSVGCurveApproximation a;
    a.SetQuality(q);
    a.Curve(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
    const auto& pts = a.Points();
    counts.push_back(pts.size());
    EXPECT_EQ(pts.front().x, 0);
    EXPECT_EQ(pts.back().x, 1000);
    // Every point between the ends lies on the curve, in order along it.
    double lastT = 0;
    // The two ends are left out, as they are compared exactly above.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
      double bestT = 0, best = 1e300;
      // Points made by halving lie at t = k / 2^n, and the grid has a step of 1 / 2^14, so every
      // such t up to n = 14 falls on it. That is why the small distance allowed below can be met
      // without refining the search.
      for (int k = 0; k <= 1 << 14; ++k) {
        const double t = k / double(1 << 14);
        const double d = PointDistance2D(Bezier(p, t), pts[i]);
        if (d < best) {
          best = d;
          bestT = t;
        }
      }
      EXPECT_LT(best, 1e-6) << q;
      // Strictly growing parameters rule out both repeated points and points out of order.
      EXPECT_GT(bestT, lastT);
      lastT = bestT;
    }
    // The chain stays within the tolerance's distance of the curve.
    const double tol = std::sqrt(a.DistanceTolerance());
    for (int k = 0; k <= 1000; ++k) {
      EXPECT_LE(DistanceToPolyline(Bezier(p, k / 1000.0), pts), tol) << q;
    }
  }
  // The two coarser settings may give the same points, so equality is allowed here but not between
  // the middle and the finest.
  EXPECT_LE(counts[0], counts[1]);
  EXPECT_LT(counts[1], counts[2]);
  {
    // A gentle curve at the coarsest quality: its two quarter points.
    const T2DPoint f[4] = {{0, 0}, {100, 10}, {200, 10}, {300, 0}};
    TSVGCurveApproximation a;
    a.SetQuality(0);
    a.Curve(f[0].x, f[0].y, f[1].x, f[1].y, f[2].x, f[2].y, f[3].x, f[3].y);
    // The start, the points at t = 0.25 and t = 0.75, and the end. Even the coarsest setting
    // therefore never turns a curve into its bare chord when the arithmetic stays in range.
    ASSERT_EQ(a.Points().size(), 4u);
    EXPECT_NEAR(PointDistance2D(a.Points()[1], Bezier(f, 0.25)), 0, 1e-9);
    EXPECT_NEAR(PointDistance2D(a.Points()[2], Bezier(f, 0.75)), 0, 1e-9);
  }
}

TEST(SvgCurve, HugeCoordinatesStayBounded)
{
  TSVGCurveApproximation a;
  a.SetQuality(100);
  // Products of such coordinates overflow a double, so no part can ever be judged flat and only
  // the level limit ends the halving.
  a.Curve(0, 0, 0, 1e300, 1e300, 1e300, 1e300, 0);
  EXPECT_LE(a.Points().size(), (size_t(2) << TSVGCurveApproximation::MaxUsefulLevel) + 2);
  // Many such curves in one path: the work follows the data.
  std::string d;
  for (int i = 0; i < 50; ++i) {
    // Each curve starts with its own absolute move, so all fifty are equal and cost the same work.
    d += " M 0 0 C 0 1e300 1e300 1e300 1e300 0";
  }
  TListImporter imp;
  imp.Quality = 100;
  EXPECT_TRUE(imp.Load(Svg("<path d=\"" + d + "\"/>"))) << imp.ErrorText();
  // A file whose curves would take more halving than any drawing needs fails.
  // Halving that never finds a flat part stops at its level and keeps the ends.
  EXPECT_EQ(a.Points().size(), 2u);
  // The same number as the nodes of a full binary tree whose deepest level is MaxUsefulLevel + 1.
  // If the constant were 3, it would be 1 + 2 + 4 + 8 + 16 = 31.
  EXPECT_EQ(a.Work(), (size_t(4) << TSVGCurveApproximation::MaxUsefulLevel) - 1);
  // Exactly the work of the fifty curves: the limit itself is still allowed, and one less fails.
  // The importer has already loaded this path once, so passing here also shows that the work is
  // counted afresh for each load.
  imp.MaxCurveWork = 50 * a.Work();
  EXPECT_TRUE(imp.Load(Svg("<path d=\"" + d + "\"/>"))) << imp.ErrorText();
  imp.MaxCurveWork -= 1;
  EXPECT_FALSE(imp.Load(Svg("<path d=\"" + d + "\"/>")));
  EXPECT_NE(imp.ErrorText().find(std::to_string(imp.MaxCurveWork)), std::string::npos);
}

// The writers, read back by the reader.
TEST(SvgWriters, WrittenTreeReadsBack)
{
  TListImporter imp;
  ASSERT_TRUE(imp.Load(Svg("<g id=\"g1\"><line x1=\"1\" y1=\"2\" x2=\"3.5\" y2=\"4\" stroke=\"#00FF00\"/>"
                           "<circle cx=\"5\" cy=\"6\" r=\"7\"/><rect x=\"1\" y=\"1\" width=\"2\" height=\"3\"/></g>"
                           "<path d=\"M 0 0 L 10 0 A 5 5 0 0 1 20 0\" stroke=\"red\"/>"
                           "<polygon points=\"0,0 10,0 10,10\" transform=\"matrix(0 1 1 0 5 6)\"/>")))
      << imp.ErrorText();
  // The page size is set by hand and goes into both the width in millimetres and the viewBox. That
  // gives a scale of 1, so the coordinates keep their values when read again.
  imp.Root().G2 = {100, 50};
  pugi::xml_document doc;
  imp.SaveToDocument(doc);
  std::ostringstream out;
  doc.save(out);
  const std::string text = out.str();
  EXPECT_NE(text.find("width=\"100mm\""), std::string::npos) << text;
  EXPECT_NE(text.find("viewBox=\"0 0 100 50\""), std::string::npos) << text;
  EXPECT_NE(text.find("stroke=\"#00FF00\""), std::string::npos) << text;
  // The items of a path group are written as one chain with a single move, each later segment
  // starting where the one before ended.
  EXPECT_NE(text.find("d=\"M0,0L10,0A5,5 0 0,1 20,0\""), std::string::npos) << text;
  // The polygon is written with its first point repeated at the end.
  EXPECT_NE(text.find("points=\"0,0 10,0 10,10 0,0\""), std::string::npos) << text;
  // The writer leaves a blank before the bracket, and the reading below proves that the reader
  // accepts it.
  EXPECT_NE(text.find("transform=\"matrix(0 1 1 0 5 6 )\""), std::string::npos) << text;

  TListImporter again;
  ASSERT_TRUE(again.Load(text)) << again.ErrorText();
  EXPECT_DOUBLE_EQ(again.Root().Scale, 1);
  ASSERT_EQ(again.Root().Count(), 3);
  const auto& g = dynamic_cast<const TSVGGroup&>(again.Root().Items(0));
  ASSERT_EQ(g.Count(), 3);
  const auto& l = dynamic_cast<const TSVGLine&>(g.Items(0));
  EXPECT_EQ(l.x2, 3.5);
  EXPECT_EQ(l.Color, 0x00FF00);
  const auto& path = dynamic_cast<const TSVGGroup&>(again.Root().Items(1));
  // The path comes back as a line and an arc; unlike a curve, an arc is not broken into lines.
  ASSERT_EQ(path.Count(), 2);
  const auto& arc = dynamic_cast<const TSVGArc&>(path.Items(1));
  EXPECT_EQ(arc.EndP.x, 20);
  EXPECT_EQ(arc.sweep_flag, 1);
  EXPECT_EQ(again.Root().Items(2).Transform.m21, 1);

  TSVGCircle c;
  c.x = 5;
  c.y = 6;
  c.r = 7;
  // A circle as path data: from the centre (5, 6) the pen moves left by the radius, then two half
  // circles of 14 across lead to the far side and back.
  EXPECT_EQ(c.PathStr(), "M5,6m-7,0a7,7 0 1,0 14,0a7,7 0 1,0 -14,0");
}

// Every number of the tree below Group is finite.
bool TreeFinite(const TSVGGroup& Group)
{
  // Finite means neither infinite nor NaN, so one overflowing sum or product is enough to be
  // noticed.
  auto finite = [](std::initializer_list<double> Values) {
    return std::all_of(Values.begin(), Values.end(), [](double v) { return std::isfinite(v); });
  };
  for (int i = 0; i < Group.Count(); ++i) {
    const TSVGCustomObject& item = Group.Items(i);
    // Goes down into nested groups. Only groups, lines and arcs are examined, which is enough for
    // the path cases below.
    if (const auto* g = dynamic_cast<const TSVGGroup*>(&item); g && !TreeFinite(*g)) {
      return false;
    }
    if (const auto* l = dynamic_cast<const TSVGLine*>(&item); l && !finite({l->x1, l->y1, l->x2, l->y2})) {
      return false;
    }
    if (const auto* a = dynamic_cast<const TSVGArc*>(&item);
        a && !finite({a->StartP.x, a->StartP.y, a->EndP.x, a->EndP.y, a->rx, a->ry})) {
      return false;
    }
  }
  return true;
}

// Numbers near the largest a double holds: curves between them flatten into numbers,
// and relative steps that add up beyond it fail the load with a reason, so that the
// written tree always reads again.
TEST(SvgWriters, NumbersNearTheLimitStayNumbers)
{
  struct TCase {
    const char* D;
    bool Reads;
  };
  // The largest double is about 1.797e308. In the first curve the difference of two coordinates,
  // 3.4e308, is beyond it although both points are valid, and in the second it is their sum. Among
  // the failing ones, the h chain goes 0.5e308, 1.5e308 and only then 2.5e308. In the relative
  // curve the end point stays in range, but a control point reaches 2e308.
  const TCase cases[] = {
      {"M 1.7e308 1.7e308 C 1.7e308 -1.7e308 -1.7e308 1.7e308 -1.7e308 -1.7e308", true},
      {"M 1.7e308 1.7e308 C 1.79e308 1.79e308 1.79e308 1.78e308 1.7e308 1.75e308", true},
      {"M -1.7e308 0 c 1e308 1e308 1.5e308 -1e308 1.7e308 0", true},
      {"M 1e308 0 l 1e308 0", false},
      {"M 1e308 0 m 1e308 0 l 1 1", false},
      {"M 0 1.5e308 v 1e308", false},
      {"M 1.5e308 0 h -1e308 h 1e308 h 1e308", false},
      {"M 1e308 1e308 c 1e308 0 0 0 0 0", false},
      {"M 1e308 1e308 a 1 1 0 0 1 1e308 0", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.D);
    TListImporter imp;
    imp.Quality = 100;
    const bool read = imp.Load(Svg(std::string("<path d=\"") + c.D + "\"/>"));
    ASSERT_EQ(read, c.Reads) << imp.ErrorText();
    if (!read) {
      EXPECT_FALSE(imp.ErrorText().empty());
      // A refused path has no tree to examine or write.
      continue;
    }
    ASSERT_EQ(imp.Root().Count(), 1);
    EXPECT_GT(imp.Root().Items(0).Name.size(), 0u);
    EXPECT_TRUE(TreeFinite(imp.Root()));
    // The written width comes from G2, and the reader refuses a zero width beside a viewBox, so
    // the page gets a size before the writing.
    imp.Root().G2 = {100, 100};
    pugi::xml_document doc;
    imp.SaveToDocument(doc);
    std::ostringstream out;
    doc.save(out);
    // An infinite number would be printed as "inf", which the number reader refuses.
    EXPECT_EQ(out.str().find("inf"), std::string::npos) << out.str();
    TListImporter again;
    EXPECT_TRUE(again.Load(out.str())) << again.ErrorText();
  }
}

// Plane geometry of the import.

const T2DElemList& OnlyList(const T2DElemList& L)
{
  // A path arrives as a list of its own inside the outer list, so callers look one level down. The
  // result refers into the importer's data and must not outlive it.
  EXPECT_EQ(L.Count(), 1);
  return L[0]->AsList();
}

TEST(SvgImport, MillimetresWithYUp)
{
  TListImporter imp;
  // Ten units per millimetre turn (100, 50) into (10, -5). The y axis is mirrored about the file's
  // own zero and not about the bottom of the page, which would give 292.
  ASSERT_TRUE(imp.Load(Svg("<line x1=\"0\" y1=\"0\" x2=\"100\" y2=\"50\"/>",
                           "width=\"210mm\" height=\"297mm\" viewBox=\"0 0 2100 2970\"")));
  ASSERT_EQ(imp.List().Count(), 1);
  const T2DLine& l = imp.List()[0]->AsLine();
  EXPECT_NEAR(l.Pos1.x, 0, 1e-12);
  EXPECT_NEAR(l.Pos1.y, 0, 1e-12);
  EXPECT_NEAR(l.Pos2.x, 10, 1e-12);
  EXPECT_NEAR(l.Pos2.y, -5, 1e-12);
  EXPECT_EQ(l.Color(), 0);
}

TEST(SvgImport, ShapesColoursAndNames)
{
  TListImporter imp;
  ASSERT_TRUE(imp.Load(Svg("<rect x=\"1\" y=\"2\" width=\"0\" height=\"5\"/>"
                           "<circle id=\"c\" cx=\"1\" cy=\"2\" r=\"3\" stroke=\"#00FF00\"/>"
                           "<g id=\"panel\"><line x2=\"4\"/></g><path d=\"M 0 0 L 1 1\"/>"
                           "<line x1=\"3\" y1=\"3\" x2=\"3\" y2=\"3\"/>"
                           "<line x2=\"1\" transform=\"matrix(0 1 1 0 5 6)\"/>")));
  const T2DElemList& l = imp.List();
  // Two sides of the flat rectangle, the circle, the group, the path and the transformed line. The
  // line whose ends coincide is left out.
  ASSERT_EQ(l.Count(), 6);
  // The zero-width rectangle: only its two vertical sides, which coincide.
  ASSERT_TRUE(l[0]->IsLine());
  ASSERT_TRUE(l[1]->IsLine());
  EXPECT_NEAR(l[0]->AsLine().Pos1.x, 1, 1e-12);
  EXPECT_NEAR(l[1]->AsLine().Pos1.x, 1, 1e-12);
  EXPECT_NEAR(l[0]->ObjLength(), 5, 1e-12);
  ASSERT_TRUE(l[2]->IsCircle());
  EXPECT_EQ(l[2]->Color(), RgbColor(0, 255, 0));
  // The id of the element travels in the tag, which can hold other types too, so std::get throws
  // if it is not a string.
  EXPECT_EQ(std::get<std::string>(l[2]->Tag), "c");
  EXPECT_NEAR(l[2]->AsCircle().Center.y, -2, 1e-12);
  ASSERT_TRUE(l[3]->IsList());
  EXPECT_EQ(std::get<std::string>(l[3]->Tag), "panel");
  ASSERT_TRUE(l[4]->IsList());
  // A path without an id carries the default name of its kind.
  EXPECT_EQ(std::get<std::string>(l[4]->Tag), "Путь");
  // The item's transform: (0, 0)-(1, 0) through x' = y + 5, y' = x + 6, then y up.
  const T2DLine& t = l[5]->AsLine();
  EXPECT_NEAR(t.Pos1.x, 5, 1e-12);
  EXPECT_NEAR(t.Pos1.y, -6, 1e-12);
  EXPECT_NEAR(t.Pos2.x, 5, 1e-12);
  EXPECT_NEAR(t.Pos2.y, -7, 1e-12);
}

TEST(SvgImport, ArcCentresByFlags)
{
  // The centre lies on the middle line of the chord, whose half is 5, so with radius 10 it is
  // sqrt(75), about 8.66, away from it.
  const double h = std::sqrt(100.0 - 25.0);
  // The flags are large arc, then sweep. With "0 1" the short arc bulges upwards in the file and
  // its centre lies below the chord, so it is negative with y up. Changing either flag alone moves
  // the centre to the other side, and changing both brings it back.
  const struct {
    const char* Flags;
    double CentreY; // in millimetres, y up
    bool Large;
  } cases[] = {
      {"0 1", -h, false},
      {"1 1", h, true},
      {"0 0", h, false},
      {"1 0", -h, true},
  };
  for (const auto& c : cases) {
    TListImporter imp;
    ASSERT_TRUE(imp.Load(Svg(std::string("<path d=\"M 0 0 A 10 10 0 ") + c.Flags + " 10 0\"/>")));
    const T2DElemList& path = OnlyList(imp.List());
    ASSERT_EQ(path.Count(), 1);
    const T2DArc& a = path[0]->AsArc();
    EXPECT_NEAR(a.Center.x, 5, 1e-9) << c.Flags;
    EXPECT_NEAR(a.Center.y, c.CentreY, 1e-9) << c.Flags;
    EXPECT_NEAR(a.ArcRadius(), 10, 1e-9);
    // The large-arc flag chooses the larger of the two arcs.
    EXPECT_EQ(a.ArcAngle() > std::numbers::pi, c.Large) << c.Flags;
  }
  // Radii too small for the ends: a half circle about the middle of the chord.
  TListImporter imp;
  // Ends 10 apart need a radius of at least 5, so the radius of 1 is enlarged to that, as the SVG
  // standard asks, and the centre falls on the chord.
  ASSERT_TRUE(imp.Load(Svg("<path d=\"M 0 0 A 1 1 0 0 1 10 0\"/>")));
  const T2DArc& a = OnlyList(imp.List())[0]->AsArc();
  EXPECT_NEAR(a.Center.x, 5, 1e-12);
  EXPECT_NEAR(a.Center.y, 0, 1e-12);
  EXPECT_NEAR(a.ArcAngle(), std::numbers::pi, 1e-9);
}

// Numbers the file may hold whose product leaves the range of doubles: such elements
// are left out rather than placed at infinity.
TEST(SvgImport, ElementsBeyondTheNumberRangeAreLeftOut)
{
  // Each number is valid by itself. The matrix turns 1e308 into 1e309, the rectangle's right side
  // would lie at 2e308, and the last root has a scale of 1e-10 / 1e300, so dividing by it goes out
  // of range.
  const struct {
    const char* Body;
    const char* Root;
  } cases[] = {
      {"<circle cx=\"1e308\" r=\"1\" transform=\"matrix(10 0 0 10 0 0)\"/>", ""},
      {"<line x1=\"1e308\" x2=\"1e308\" y2=\"5\" transform=\"matrix(10 0 0 10 0 0)\"/>", ""},
      {"<path d=\"M 1e308 0 A 5 5 0 0 1 1e308 8\" transform=\"matrix(10 0 0 10 0 0)\"/>", ""},
      {"<rect x=\"1e308\" width=\"1e308\" height=\"1\"/>", ""},
      {"<circle r=\"1\"/>", "width=\"1e300mm\" height=\"1mm\" viewBox=\"0 0 1e-10 1\""},
  };
  for (const auto& c : cases) {
    TListImporter imp;
    // Leaving an element out is not an error: the load still succeeds and the rest of the drawing
    // arrives.
    ASSERT_TRUE(imp.Load(Svg(std::string(c.Body) + "<line x1=\"1\" x2=\"4\"/>", c.Root))) << c.Body;
    std::vector<const T2DElement*> all;
    for (int i = 0; i < imp.List().Count(); ++i) {
      const T2DElement* e = imp.List()[i];
      // The path case yields a list, so its elements are gathered one level down beside the plain
      // ones. That way nothing hides inside a group.
      if (e->IsList()) {
        for (int k = 0; k < e->AsList().Count(); ++k)
          all.push_back(e->AsList()[k]);
      } else {
        all.push_back(e);
      }
    }
    for (const T2DElement* e : all) {
      T2DPoint lo, hi;
      e->Gabarits(lo, hi);
      // An infinite coordinate shows in the bounding box. The centre and the start point are asked
      // for separately below, since they may lie outside what the box reports.
      EXPECT_TRUE(std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y))
          << c.Body;
      if (e->IsCircle()) {
        EXPECT_TRUE(std::isfinite(e->AsCircle().Center.x)) << c.Body;
      }
      if (e->IsArc()) {
        EXPECT_TRUE(std::isfinite(e->AsArc().Center.x) && std::isfinite(e->AsArc().Pos1.x)) << c.Body;
      }
    }
    // The ordinary line after it is kept unless the root's own scale is out of range.
    if (std::string(c.Root).empty()) {
      // Exactly one, and at its own coordinates: the transform of the element before it must not
      // carry over.
      EXPECT_EQ(1, std::count_if(all.begin(), all.end(), [](const T2DElement* e) {
                  return e->IsLine() && e->AsLine().Pos1.x == 1 && e->AsLine().Pos2.x == 4;
                })) << c.Body;
    }
  }
}

// Into the editor's elements.
class SvgImporter2D : public ::testing::Test {
protected:
  SvgImporter2D() : FScope(FContext), FModel(FContext) { FContext.NotDraw = true; }

  // The order of these members matters: the scope and the model both take the context in their
  // constructors, and on destruction they must go before it.
  TEditorContext FContext{TestDraftServices()};
  TEditorScope FScope;
  TDraftModel FModel;
};

TEST_F(SvgImporter2D, ElementsAndBlocks)
{
  // The importer receives the buffer by reference and adds to it, so the buffer is declared first
  // and lives longer.
  TOblBufer out{ScratchLayerNumber};
  TSVGImporter2D imp(out);
  const std::string text =
      Svg("<g id=\"panel\"><line x2=\"10\"/><g id=\"inner\"><circle r=\"2\" stroke=\"#00FF00\"/></g></g>"
          "<path d=\"M 0 0 L 10 0 A 5 5 0 0 1 20 0\"/><line x2=\"1\"/>");
  ASSERT_TRUE(imp.LoadFromBuffer(text.data(), text.size())) << imp.ErrorText();
  // A group and a path each become one block, while the single line at the end stays a plain
  // element.
  ASSERT_EQ(out.Count(), 3);
  auto* panel = dynamic_cast<TBlock*>(out.Items(0));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->zagolowok, "panel");
  EXPECT_FALSE(panel->fix);
  // The block has PoSloy set, while the colours of the file are checked on the elements inside it.
  EXPECT_TRUE(panel->ColorEl.PoSloy);
  ASSERT_EQ(panel->Structur->Count(), 2);
  auto* line = dynamic_cast<TLin*>(panel->Structur->Items(0));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->tipl, 1);
  EXPECT_EQ(line->tolst, -1);
  EXPECT_EQ(line->ColorEl, MakePColor(0, false));
  auto* inner = dynamic_cast<TBlock*>(panel->Structur->Items(1));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->zagolowok, "inner");
  auto* circle = dynamic_cast<TOkr*>(inner->Structur->Items(0));
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->ColorEl, MakePColor(RgbColor(0, 255, 0), false));
  auto* path = dynamic_cast<TBlock*>(out.Items(1));
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->zagolowok, "Путь");
  ASSERT_EQ(path->Structur->Count(), 2);
  auto* arc = dynamic_cast<TDug*>(path->Structur->Items(1));
  ASSERT_NE(arc, nullptr);
  // The arc runs from (10, 0) to (20, 0) with radius 5, so its chord is a diameter and pl3, the
  // centre, lies at (15, 0).
  EXPECT_NEAR(arc->Tdu.pl3.xp, 15, 1e-9);
  EXPECT_NEAR(arc->Tdu.pl3.yp, 0, 1e-9);
  EXPECT_NE(dynamic_cast<TLin*>(out.Items(2)), nullptr);
}

// A seeded drawing of many paths: every element arrives, each in its path's block.
TEST_F(SvgImporter2D, SeededDrawing)
{
  // A fixed seed makes each run build the same drawing, so a failure can be repeated.
  std::mt19937 rng(88);
  std::uniform_real_distribution<double> coord(-500, 500);
  std::string body;
  int expectedLines = 0;
  for (int p = 0; p < 60; ++p) {
    std::ostringstream d;
    // Seventeen digits are enough to write any double and read back the same value.
    d.precision(17);
    d << "M " << coord(rng) << "," << coord(rng);
    for (int s = 0; s < 20; ++s) {
      d << " L " << coord(rng) << " " << coord(rng);
      // The opening move draws nothing, so only the L commands count: 60 paths of 20 lines make
      // 1200.
      ++expectedLines;
    }
    body += "<path id=\"p" + std::to_string(p) + "\" d=\"" + d.str() + "\" stroke=\"teal\"/>";
  }
  TOblBufer out{ScratchLayerNumber};
  TSVGImporter2D imp(out);
  const std::string text = Svg(body, "width=\"100mm\" height=\"100mm\" viewBox=\"-500 -500 1000 1000\"");
  ASSERT_TRUE(imp.LoadFromBuffer(text.data(), text.size())) << imp.ErrorText();
  ASSERT_EQ(out.Count(), 60);
  int lines = 0;
  for (int i = 0; i < out.Count(); ++i) {
    auto* b = dynamic_cast<TBlock*>(out.Items(i));
    ASSERT_NE(b, nullptr);
    // The blocks keep the order of the paths in the file.
    EXPECT_EQ(b->zagolowok, "p" + std::to_string(i));
    for (int k = 0; k < b->Structur->Count(); ++k) {
      auto* l = dynamic_cast<TLin*>(b->Structur->Items(k));
      ASSERT_NE(l, nullptr);
      // Teal is #008080, which is 0x808000 with red in the lowest byte.
      EXPECT_EQ(l->ColorEl, MakePColor(0x808000, false));
      // Coordinates up to 500 at ten units per millimetre reach 50 mm. The origin of the viewBox,
      // -500, is not subtracted, or the values would run from 0 to 100.
      EXPECT_LE(std::fabs(l->Tli.pl1.xp), 50 + 1e-9);
      ++lines;
    }
  }
  EXPECT_EQ(lines, expectedLines);
}

} // namespace
