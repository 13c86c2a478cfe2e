#include "geometry/ContourBoolean.h"

#include "geometry/ContourOrder.h"
#include "geometry/SectionProperties.h"

#include "geometry/tests/Geometry2DTestSupport.h"
#include "geometry/tests/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

using TBuild = std::function<void(T2DElemList&)>;

TBuild Square(double x, double y, double side, bool clockwise = false)
{
  return [=](T2DElemList& l) {
    l.AddRectangle(x, y, x + side, y + side);
    if (clockwise) {
      l.InvertDirection();
    }
  };
}

TBuild Polygon(std::vector<T2DPoint> points)
{
  return [=](T2DElemList& l) {
    for (size_t i = 0; i < points.size(); ++i) {
      l.AddLine(points[i], points[(i + 1) % points.size()]);
    }
  };
}

TBuild Circle(double x, double y, double r)
{
  return [=](T2DElemList& l) { l.AddCircle(x, y, r); };
}

// A regular polygon of N lines about the origin with vertices at radius 30: its lines
// are short beside a square's edge.
TBuild FineNGon(int n)
{
  return [=](T2DElemList& l) {
    for (int i = 0; i < n; ++i) {
      l.AddLine(PolarPoint2D({0, 0}, 30, 2 * Pi * i / n), PolarPoint2D({0, 0}, 30, 2 * Pi * (i + 1) / n));
    }
  };
}

// The area of a polygon, counter-clockwise positive.
double ShoelaceArea(const std::vector<T2DPoint>& pts)
{
  double twice = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const T2DPoint& p = pts[i];
    const T2DPoint& q = pts[(i + 1) % pts.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return twice / 2;
}

// The area of FineNGon(N) right of x = 0.3, as the square [0.3, 90.3] x [-45, 45]
// holds it: the polygon cut by that line, by the shoelace formula.
double FineNGonRightPart(int n)
{
  std::vector<T2DPoint> kept;
  for (int i = 0; i < n; ++i) {
    const T2DPoint a = PolarPoint2D({0, 0}, 30, 2 * Pi * i / n);
    const T2DPoint b = PolarPoint2D({0, 0}, 30, 2 * Pi * (i + 1) / n);
    if (a.x >= 0.3) {
      kept.push_back(a);
    }
    if ((a.x >= 0.3) != (b.x >= 0.3)) {
      kept.push_back({0.3, a.y + (0.3 - a.x) / (b.x - a.x) * (b.y - a.y)});
    }
  }
  return ShoelaceArea(kept);
}

struct BooleanCase : NamedCase<BooleanCase> {
  TBuild a, b;
  int op;
  double area;
  int contours;
};

class ContourBooleans : public ::testing::TestWithParam<BooleanCase> {};

TEST_P(ContourBooleans, KeptPiecesBoundTheResult)
{
  const BooleanCase& c = GetParam();
  T2DElemList a, b;
  c.a(a);
  c.b(b);
  const int countA = a.Count();
  T2DElemList dest;
  ASSERT_TRUE(ContourBooleanToList(a, b, c.op, dest));
  EXPECT_EQ(a.Count(), countA) << "the operands are not changed";
  TContoursList contours;
  contours.AddAndOrder(dest);
  EXPECT_EQ(contours.Count(), c.contours);
  EXPECT_NEAR(TVMCHCalculator::СalcArea(dest), c.area, 1e-6);
  // Every kept piece is used by a closed contour.
  int used = 0;
  for (int i = 0; i < contours.Count(); ++i) {
    used += contours.GetContour(i)->Count();
  }
  EXPECT_EQ(used, dest.Count());

  // The replacing form gives the same pieces.
  T2DElemList a2, b2;
  c.a(a2);
  c.b(b2);
  a2.SetColor(255);
  ASSERT_TRUE(ContourBoolean(a2, b2, c.op));
  ASSERT_EQ(a2.Count() + b2.Count(), dest.Count());
  EXPECT_EQ(a2.Color(), 255) << "the operand keeps its own colour";
  // In the same order: A's kept pieces, then B's.
  for (int i = 0; i < dest.Count(); ++i) {
    const T2DElement& e = i < a2.Count() ? *a2[i] : *b2[i - a2.Count()];
    ASSERT_EQ(e.ElType(), dest[i]->ElType()) << "piece " << i;
    T2DPoint s1, f1, s2, f2;
    GetElemEndPoint(e, true, s1);
    GetElemEndPoint(e, false, f1);
    GetElemEndPoint(*dest[i], true, s2);
    GetElemEndPoint(*dest[i], false, f2);
    EXPECT_TRUE(s1.x == s2.x && s1.y == s2.y && f1.x == f2.x && f1.y == f2.y) << "piece " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContourBooleans,
    ::testing::Values(
        BooleanCase{{"OverlappingDifference"}, Square(0, 0, 10), Square(5, 5, 10), ContourDifference, 75, 1},
        BooleanCase{{"OverlappingUnion"}, Square(0, 0, 10), Square(5, 5, 10), ContourUnion, 175, 1},
        BooleanCase{{"OverlappingIntersection"}, Square(0, 0, 10), Square(5, 5, 10), ContourIntersection, 25, 1},
        BooleanCase{{"OverlappingClockwiseB"}, Square(0, 0, 10), Square(5, 5, 10, true), ContourDifference, 75, 1},
        BooleanCase{{"OverlappingClockwiseA"}, Square(0, 0, 10, true), Square(5, 5, 10), ContourUnion, 175, 1},
        BooleanCase{{"TouchingDifference"}, Square(0, 0, 10), Square(10, 0, 10), ContourDifference, 100, 1},
        BooleanCase{{"TouchingUnion"}, Square(0, 0, 10), Square(10, 0, 10), ContourUnion, 200, 1},
        BooleanCase{{"TouchingIntersection"}, Square(0, 0, 10), Square(10, 0, 10), ContourIntersection, 0, 0},
        BooleanCase{{"SharedEdgeStretchUnion"}, Square(0, 0, 10), Square(5, 0, 10), ContourUnion, 150, 1},
        BooleanCase{{"SharedEdgeStretchDifference"}, Square(0, 0, 10), Square(5, 0, 10), ContourDifference, 50, 1},
        BooleanCase{{"SharedEdgeStretchIntersection"}, Square(0, 0, 10), Square(5, 0, 10), ContourIntersection, 50,
                    1},
        // Clockwise operands: ordering turns their pieces round, those along the other
        // operand's edge with them.
        BooleanCase{{"SharedEdgeClockwiseAUnion"}, Square(0, 0, 10, true), Square(5, 0, 10), ContourUnion, 150, 1},
        BooleanCase{{"SharedEdgeClockwiseBDifference"}, Square(0, 0, 10), Square(5, 0, 10, true), ContourDifference,
                    50, 1},
        BooleanCase{{"SharedEdgeClockwiseBothIntersection"}, Square(0, 0, 10, true), Square(5, 0, 10, true),
                    ContourIntersection, 50, 1},
        BooleanCase{{"TouchingClockwiseAUnion"}, Square(0, 0, 10, true), Square(10, 3, 10), ContourUnion, 200, 1},
        BooleanCase{{"TouchingClockwiseBDifference"}, Square(0, 0, 10), Square(10, 3, 10, true), ContourDifference,
                    100, 1},
        BooleanCase{{"NestedDifference"}, Square(0, 0, 10), Square(3, 3, 4), ContourDifference, 84, 2},
        BooleanCase{{"NestedUnion"}, Square(0, 0, 10), Square(3, 3, 4), ContourUnion, 100, 1},
        BooleanCase{{"NestedIntersection"}, Square(0, 0, 10), Square(3, 3, 4), ContourIntersection, 16, 1},
        BooleanCase{{"DisjointDifference"}, Square(0, 0, 10), Square(20, 0, 5), ContourDifference, 100, 1},
        BooleanCase{{"DisjointUnion"}, Square(0, 0, 10), Square(20, 0, 5), ContourUnion, 125, 2},
        BooleanCase{{"DisjointIntersection"}, Square(0, 0, 10), Square(20, 0, 5), ContourIntersection, 0, 0},
        BooleanCase{{"CircleOnCornerDifference"}, Square(0, 0, 10), Circle(10, 10, 4), ContourDifference,
                    100 - 4 * Pi, 1},
        BooleanCase{{"CircleOnCornerUnion"}, Square(0, 0, 10), Circle(10, 10, 4), ContourUnion, 100 + 12 * Pi, 1},
        BooleanCase{{"CircleOnCornerIntersection"}, Square(0, 0, 10), Circle(10, 10, 4), ContourIntersection,
                    4 * Pi, 1},
        BooleanCase{{"CircleInsideDifference"}, Square(0, 0, 10), Circle(5, 5, 2), ContourDifference, 100 - 4 * Pi,
                    2},
        BooleanCase{{"CircleInsideUnion"}, Square(0, 0, 10), Circle(5, 5, 2), ContourUnion, 100, 1},
        BooleanCase{{"CircleInsideIntersection"}, Square(0, 0, 10), Circle(5, 5, 2), ContourIntersection, 4 * Pi,
                    1},
        // Through the square's corners, touching one, and from a corner: the inside
        // changes at a corner only where the square is crossed there.
        BooleanCase{{"ThroughCornersDifference"}, Polygon({{-5, -5}, {15, -5}, {15, 15}}), Square(0, 0, 10),
                    ContourDifference, 150, 1},
        BooleanCase{{"ThroughCornersUnion"}, Polygon({{-5, -5}, {15, -5}, {15, 15}}), Square(0, 0, 10),
                    ContourUnion, 250, 1},
        BooleanCase{{"ThroughCornersIntersection"}, Polygon({{-5, -5}, {15, -5}, {15, 15}}), Square(0, 0, 10),
                    ContourIntersection, 50, 1},
        BooleanCase{{"TouchingACornerDifference"}, Polygon({{-5, 5}, {-5, -5}, {5, -5}}), Square(0, 0, 10),
                    ContourDifference, 50, 1},
        BooleanCase{{"TouchingACornerIntersection"}, Polygon({{-5, 5}, {-5, -5}, {5, -5}}), Square(0, 0, 10),
                    ContourIntersection, 0, 0},
        BooleanCase{{"FromACornerDifference"}, Polygon({{10, 0}, {20, 5}, {5, 5}}), Square(0, 0, 10),
                    ContourDifference, 25, 1},
        BooleanCase{{"FromACornerUnion"}, Polygon({{10, 0}, {20, 5}, {5, 5}}), Square(0, 0, 10), ContourUnion, 125,
                    1},
        BooleanCase{{"FromACornerIntersection"}, Polygon({{10, 0}, {20, 5}, {5, 5}}), Square(0, 0, 10),
                    ContourIntersection, 12.5, 1},
        BooleanCase{{"EmptyBDifference"}, Square(0, 0, 10), [](T2DElemList&) {}, ContourDifference, 100, 1},
        BooleanCase{{"EmptyBUnion"}, Square(0, 0, 10), [](T2DElemList&) {}, ContourUnion, 100, 1},
        BooleanCase{{"EmptyBIntersection"}, Square(0, 0, 10), [](T2DElemList&) {}, ContourIntersection, 0, 0},
        BooleanCase{{"EmptyAUnion"}, [](T2DElemList&) {}, Square(0, 0, 10), ContourUnion, 100, 1},
        BooleanCase{{"EmptyADifference"}, [](T2DElemList&) {}, Square(0, 0, 10), ContourDifference, 0, 0},
        // The square's edges span far more cells of the polygon's box grid than any of
        // its lines: they are cut all the same.
        BooleanCase{{"SquareOverFinePolygonIntersection"}, Square(0.3, -45, 90), FineNGon(4000),
                    ContourIntersection, FineNGonRightPart(4000), 1},
        BooleanCase{{"SquareOverFinePolygonDifference"}, Square(0.3, -45, 90), FineNGon(4000), ContourDifference,
                    8100 - FineNGonRightPart(4000), 1},
        BooleanCase{{"SquareOverFinePolygonUnion"}, Square(0.3, -45, 90), FineNGon(4000), ContourUnion,
                    900 * 4000 / 2.0 * std::sin(2 * Pi / 4000) + 8100 - FineNGonRightPart(4000), 1}),
    CaseName());

// The isolated pieces an operation drops are not made where an operand is one chain in
// order; an empty slot at the end of each operand makes every piece, and ordering then
// takes the same one chain. The pieces kept, their order and their direction agree,
// clockwise operands (turned round by ordering) among them.
TEST(ContourBooleans, PiecesLeftUnmadeLeaveTheKeptPiecesAsTheyWere)
{
  const struct {
    const char* name;
    TBuild a, b;
  } cases[] = {
      {"FinePolygonOverSquare", FineNGon(400), Square(0.3, -45, 90)},
      {"SquareOverFinePolygon", Square(0.3, -45, 90, true), FineNGon(400)},
      {"ClockwiseOverlap", Square(0, 0, 10, true), Square(5, 5, 10, true)},
      {"Nested", Square(0, 0, 10), Square(3, 3, 4, true)},
      {"Disjoint", Square(0, 0, 10, true), Square(20, 0, 5)},
  };
  for (const auto& c : cases) {
    for (const int op : {ContourDifference, ContourUnion, ContourIntersection}) {
      T2DElemList a, b, slotA, slotB;
      c.a(a);
      c.b(b);
      c.a(slotA);
      c.b(slotB);
      slotA.Add(nullptr);
      slotB.Add(nullptr);
      T2DElemList unmade, made;
      ASSERT_TRUE(ContourBooleanToList(a, b, op, unmade)) << c.name << " " << op;
      ASSERT_TRUE(ContourBooleanToList(slotA, slotB, op, made)) << c.name << " " << op;
      ASSERT_EQ(unmade.Count(), made.Count()) << c.name << " " << op;
      for (int i = 0; i < made.Count(); ++i) {
        T2DPoint s1, f1, s2, f2;
        GetElemEndPoint(*unmade[i], true, s1);
        GetElemEndPoint(*unmade[i], false, f1);
        GetElemEndPoint(*made[i], true, s2);
        GetElemEndPoint(*made[i], false, f2);
        ASSERT_TRUE(s1.x == s2.x && s1.y == s2.y && f1.x == f2.x && f1.y == f2.y)
            << c.name << " " << op << " piece " << i;
      }
    }
  }
}

// The area of the part of a polygon inside an axis-parallel box, clipped side by side.
double AreaInsideBox(std::vector<T2DPoint> pts, T2DPoint mn, T2DPoint mx)
{
  // Inside a side: the coordinate (0 x, 1 y), the bound and which way inside lies.
  const struct {
    int axis;
    double bound;
    double sign;
  } sides[4] = {{0, mn.x, 1}, {0, mx.x, -1}, {1, mn.y, 1}, {1, mx.y, -1}};
  for (const auto& side : sides) {
    auto coord = [&](const T2DPoint& p) { return (side.axis == 0 ? p.x : p.y) - side.bound; };
    std::vector<T2DPoint> kept;
    for (size_t i = 0; i < pts.size(); ++i) {
      const T2DPoint& p = pts[i];
      const T2DPoint& q = pts[(i + 1) % pts.size()];
      const double dp = side.sign * coord(p), dq = side.sign * coord(q);
      if (dp >= 0) {
        kept.push_back(p);
      }
      if ((dp >= 0) != (dq >= 0)) {
        kept.push_back(p + (q - p) * (dp / (dp - dq)));
      }
    }
    pts = kept;
  }
  return ShoelaceArea(pts);
}

// A comb crossing the square's bottom edge nearly two hundred times, so that most
// pieces take their side from the piece before; after it the outline has a corner on
// one of the square's and touches another from outside, where the side of the next
// piece has to be asked afresh. The intersection keeps the comb's pieces inside the
// square, the union those outside it.
TEST(ContourBooleans, ManyCrossingsBesideAndOnCornersKeepTheirSides)
{
  std::vector<T2DPoint> comb = {{1, -1}};
  for (int k = 1; k < 178; ++k) {
    comb.push_back({1 + 0.05 * k, k % 2 == 1 ? 1.0 : -1.0});
  }
  comb.push_back({10, 0});  // the square's corner
  for (const T2DPoint p : {T2DPoint{12, -1}, T2DPoint{12, 5}, T2DPoint{-2, 5}, T2DPoint{-2, 1}, T2DPoint{-1, 1}}) {
    comb.push_back(p);  // and back through (0, 0), touching the square
  }
  const double inside = AreaInsideBox(comb, {0, 0}, {10, 10});
  const double whole = ShoelaceArea(comb);
  for (const auto& [op, area] : {std::pair{ContourIntersection, inside}, std::pair{ContourUnion, whole + 100 - inside}}) {
    T2DElemList a, b, dest;
    Polygon(comb)(a);
    Square(0, 0, 10)(b);
    ASSERT_TRUE(ContourBooleanToList(a, b, op, dest)) << op;
    EXPECT_NEAR(TVMCHCalculator::СalcArea(dest), area, 1e-6) << op;
  }
}

TEST(ContourBooleans, PiecesThatDoNotCloseFailAndChangeNothing)
{
  T2DElemList a, b;
  a.AddLine(0, 0, 10, 0);
  a.AddLine(10, 0, 10, 10);
  b.AddRectangle(5, -5, 15, 5);
  EXPECT_FALSE(ContourBoolean(a, b, ContourUnion));
  EXPECT_EQ(a.Count(), 2);
  EXPECT_TRUE(PointNear(a[0]->AsLine().Pos2, {10, 0}));
  EXPECT_EQ(b.Count(), 4);
}

// An operand B narrower than the tolerance across either way has no area: A is kept
// as it is (difference, union) or nothing is (intersection). Only an arc makes the
// second B wide enough to count, so its box has to be the arc's own.
TEST(ContourBooleans, AnOperandBWithoutAreaLeavesA)
{
  struct TCase {
    const char* name;
    TBuild b;
    bool thin;
  };
  const TCase cases[] = {
      {"FlatAcross", [](T2DElemList& l) { l.AddRectangle(2, 5, 8, 5 + Eps / 2); }, true},
      {"FlatUpright", [](T2DElemList& l) { l.AddRectangle(5, 2, 5 + Eps / 2, 8); }, true},
      {"BulgedByAnArc",
       [](T2DElemList& l) {
         l.AddLine(2, 5, 8, 5);
         l.AddArc({8, 5}, {2, 5}, {5, -95}, true);
       },
       false},
  };
  for (const TCase& c : cases) {
    for (const int op : {ContourDifference, ContourUnion, ContourIntersection}) {
      SCOPED_TRACE(std::string(c.name) + " op " + std::to_string(op));
      T2DElemList a, b, dest;
      a.AddRectangle(0, 0, 10, 10);
      c.b(b);
      ASSERT_TRUE(ContourBooleanToList(a, b, op, dest));
      if (!c.thin) {
        // B lies inside A: its pieces are kept by the union only as A's outline.
        EXPECT_EQ(dest.Count(), op == ContourIntersection ? 2 : op == ContourUnion ? 4 : 6);
        continue;
      }
      if (op == ContourIntersection) {
        EXPECT_EQ(dest.Count(), 0);
        continue;
      }
      ASSERT_EQ(dest.Count(), a.Count());
      for (int i = 0; i < a.Count(); ++i) {
        EXPECT_TRUE(PointNear(dest[i]->AsLine().Pos1, a[i]->AsLine().Pos1));
        EXPECT_TRUE(PointNear(dest[i]->AsLine().Pos2, a[i]->AsLine().Pos2));
      }
    }
  }
}

// Kept pieces carry their element's Data and colour but no tag of their own, whatever
// the operation and whether a piece was cut or lies wholly on one side; a circle kept
// whole is a copy and keeps its tag.
TEST(ContourBooleans, PiecesKeepDataAndColourButNoTag)
{
  int dataA = 0, dataB = 0;
  for (const int op : {int{ContourDifference}, int{ContourUnion}, int{ContourIntersection}, 9}) {
    for (const bool crossing : {false, true}) {
      T2DElemList a, b;
      a.AddRectangle(0, 0, 10, 10);
      for (int i = 0; i < a.Count(); ++i) {
        a[i]->Tag = int64_t{1};
        a[i]->Data = &dataA;
        a[i]->SetColor(7);
      }
      if (crossing) {
        b.AddRectangle(5, 5, 15, 15);
        b.AddCircle(30, 30, 2);
      } else {
        b.AddCircle(30, 30, 2);
        b.AddRectangle(40, 40, 45, 45);
      }
      for (int i = 0; i < b.Count(); ++i) {
        b[i]->Tag = int64_t{0};
        b[i]->Data = &dataB;
      }
      T2DElemList dest;
      ASSERT_TRUE(ContourBooleanToList(a, b, op, dest));
      for (int i = 0; i < dest.Count(); ++i) {
        const T2DElement& e = *dest[i];
        const std::string what = "op " + std::to_string(op) + (crossing ? " crossing" : " apart") + ", piece " +
                                 std::to_string(i);
        if (e.IsCircle()) {
          EXPECT_EQ(e.Tag, TElementTag(int64_t{0})) << what;
          continue;
        }
        EXPECT_TRUE(std::holds_alternative<std::monostate>(e.Tag)) << what;
        EXPECT_TRUE(e.Data == &dataA || e.Data == &dataB) << what;
        if (e.Data == &dataA) {
          EXPECT_EQ(e.Color(), 7) << what;
        }
      }
    }
  }
}

// Splitting ---------------------------------------------------------------------------

TEST(ContourSplit, LineThroughACircleCutsItIntoTwoArcs)
{
  T2DElemList circle, line, dest;
  circle.AddCircle(0, 0, 5);
  line.AddLine(-10, 0, 10, 0);
  int data = 0;
  circle[0]->Data = &data;
  circle[0]->SetColor(77);
  SplitElemsAtIntersections(circle, line, dest);
  ASSERT_EQ(dest.Count(), 2);
  double length = 0;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(dest[i]->IsArc());
    EXPECT_TRUE(dest[i]->AsArc().ArcDir);
    EXPECT_EQ(dest[i]->Data, &data);
    EXPECT_EQ(dest[i]->Color(), 77);
    length += dest[i]->ObjLength();
  }
  EXPECT_NEAR(length, 10 * Pi, 1e-9);
  T2DElemList pieces;
  SplitElemsAtIntersections(line, circle, pieces);
  ASSERT_EQ(pieces.Count(), 3);
  EXPECT_TRUE(PointNear(pieces[1]->AsLine().Pos1, {-5, 0}));
  EXPECT_TRUE(PointNear(pieces[1]->AsLine().Pos2, {5, 0}));
}

TEST(ContourSplit, ACircleTouchedOnceStaysWhole)
{
  T2DElemList circle, line, dest;
  circle.AddCircle(0, 0, 5);
  line.AddLine(-10, 5, 10, 5);
  SplitElemsAtIntersections(circle, line, dest);
  ASSERT_EQ(dest.Count(), 1);
  EXPECT_TRUE(dest[0]->IsCircle());
}

TEST(ContourSplit, PointsAreSortedAlongAndFreeOfEndsAndDuplicates)
{
  const T2DLine elem({0, 0}, {10, 0});
  T2DElemList cutters;
  cutters.AddLine(7, -1, 7, 1);
  cutters.AddLine(3, -1, 3, 1);
  cutters.AddLine(3.0004, -1, 3.0004, 1);  // closer than Eps to the one before
  cutters.AddLine(10, -1, 10, 1);          // at the element's end
  cutters.AddLine(0, -1, 0, 1);            // at its start
  T2DPointList points;
  CollectIntersectionPoints(elem, cutters, points);
  ASSERT_EQ(points.Count(), 2);
  EXPECT_TRUE(PointNear(points[0], {3, 0}));
  EXPECT_TRUE(PointNear(points[1], {7, 0}));
}

// A line stopping short of another, or running past its end, at distances about the
// crossing test's reach and at several angles: the crossing points are the test's own
// answer for the pair, however close the lines come without meeting.
TEST(ContourSplit, LinesStoppingShortMeetAsTheCrossingTestSays)
{
  const T2DLine elem({0, 0}, {10, 0});
  int found = 0;
  for (const double gap : {0.2, 0.99, 1.01, 1.5, 2.5, 3.9, 4.1, 6.0, 20.0}) {
    for (const double degrees : {90.0, 30.0, 5.0, 0.3}) {
      for (const bool beyondTheEnd : {false, true}) {
        // A cutter ending Gap * Eps below the element's line (short of it), or one whose
        // line crosses the element's Gap * Eps past its end.
        const double a = degrees * std::numbers::pi / 180;
        const T2DPoint dir{std::cos(a), std::sin(a)};
        const T2DPoint end = beyondTheEnd ? T2DPoint{10 + gap * Eps, 0} - dir * 1e-3 : T2DPoint{4, -gap * Eps};
        const T2DPoint start = beyondTheEnd ? end - dir * 3 : end - dir * 2;
        const T2DPoint stop = beyondTheEnd ? end + dir * 3 : end;
        T2DElemList cutters;
        cutters.AddLine(start, stop);
        T2DPoint expected;
        const bool meets = IntersectSegments2D(elem.Pos1, elem.Pos2, start, stop, expected) &&
                           !PointsEqual2D(expected, elem.Pos1) && !PointsEqual2D(expected, elem.Pos2);
        T2DPointList points;
        CollectIntersectionPoints(elem, cutters, points);
        const std::string what = std::to_string(gap) + " Eps, " + std::to_string(degrees) + " degrees" +
                                 (beyondTheEnd ? ", beyond the end" : "");
        ASSERT_EQ(points.Count(), meets ? 1 : 0) << what;
        if (meets) {
          EXPECT_TRUE(PointNear(points[0], expected, 1e-12)) << what;
          ++found;
        }
      }
    }
  }
  EXPECT_GE(found, 3);  // both answers are tried
}

TEST(ContourSplit, OverlappingArcsOfOneCircleCutAtEachOthersEnds)
{
  T2DElemList a, b, dest;
  a.AddArc({10, 0}, {-10, 0}, {0, 0}, true);  // upper half
  b.AddArc({0, 10}, {0, -10}, {0, 0}, true);  // left half
  SplitElemsAtIntersections(a, b, dest);
  ASSERT_EQ(dest.Count(), 2);
  EXPECT_TRUE(PointNear(dest[0]->AsArc().Pos2, {0, 10}, 1e-9));
}

// Merging -----------------------------------------------------------------------------

// A crowd of lines, arcs and circles, some very long, some repeated (overlapping), so
// that boxes meet in many ways.
void FillCrossingSet(T2DElemList& list, unsigned seed, int count)
{
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> coord(0, 50), unit(0, 1);
  while (list.Count() < count) {
    const double kind = unit(random);
    const T2DPoint a{coord(random), coord(random)};
    const T2DPoint b = kind < 0.1 ? T2DPoint{coord(random), coord(random)}
                                  : a + T2DPoint{coord(random) / 5 - 5, coord(random) / 5 - 5};
    if (list.Count() > 0 && kind > 0.93) {
      list.AddCopy(*list[static_cast<int>(unit(random) * list.Count())]);
    } else if (kind < 0.5) {
      list.AddLine(a, b);
    } else if (kind < 0.8) {
      list.AddArc(a, b, {0, 0}, unit(random) < 0.5)->CalcCenter(0.2 + unit(random) * 4);
    } else {
      list.AddCircle(a, 0.5 + unit(random) * 5);
    }
  }
}

class ContourSplitCrowd : public ::testing::TestWithParam<unsigned> {};

TEST_P(ContourSplitCrowd, SplitsWhereTheCrossingPointsOfEachElementAre)
{
  T2DElemList list;
  FillCrossingSet(list, GetParam(), 100 + static_cast<int>(GetParam()) * 20);
  T2DElemList pieces;
  SplitElemsAtIntersections(list, list, pieces);
  // Each element's pieces, framed by the crossings gathered against the whole list.
  int at = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const T2DElement& e = *list[i];
    T2DPointList points;
    CollectIntersectionPoints(e, list, points);
    if (e.IsCircle() && points.Count() < 2) {
      ASSERT_TRUE(pieces[at]->IsCircle());
      ++at;
      continue;
    }
    T2DPoint s, f;
    GetElemEndPoint(e, true, s);
    GetElemEndPoint(e, false, f);
    if (e.IsCircle()) {
      s = f = points[0];
      points.Delete(0);
    }
    std::vector<T2DPoint> frame{s};
    for (int k = 0; k < points.Count(); ++k) {
      frame.push_back(points[k]);
    }
    frame.push_back(f);
    for (size_t k = 0; k + 1 < frame.size(); ++k, ++at) {
      ASSERT_LT(at, pieces.Count());
      T2DPoint p1, p2;
      GetElemEndPoint(*pieces[at], true, p1);
      GetElemEndPoint(*pieces[at], false, p2);
      ASSERT_TRUE(p1.x == frame[k].x && p1.y == frame[k].y) << "element " << i << " piece " << k;
      ASSERT_TRUE(p2.x == frame[k + 1].x && p2.y == frame[k + 1].y) << "element " << i << " piece " << k;
    }
  }
  EXPECT_EQ(at, pieces.Count());
  EXPECT_GT(pieces.Count(), list.Count() + list.Count() / 2) << "the crowd must cross itself";
}

INSTANTIATE_TEST_SUITE_P(Seeds, ContourSplitCrowd, ::testing::Range(1u, 13u));

// The continuation each element gets from the split: the one start meeting its end.
struct TNextCase {
  const char* name;
  std::vector<std::pair<T2DPoint, T2DPoint>> lines;
  std::vector<int> next;
};

class ContourSplitNext : public ::testing::TestWithParam<TNextCase> {};

TEST_P(ContourSplitNext, OneStartMeetingTheEnd)
{
  const TNextCase& c = GetParam();
  T2DElemList list;
  for (const auto& [a, b] : c.lines) {
    list.AddLine(a, b);
  }
  T2DElemList cutters;
  cutters.SetOwnsObjects(false);
  cutters.AddList(list, false);
  T2DElemList dest;
  std::vector<int> next;
  SplitElemsMovingUncut(list, cutters, dest, &next);
  EXPECT_EQ(next, c.next);
  EXPECT_EQ(dest.Count(), list.Count()) << "nothing crosses: every line moved on whole";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContourSplitNext,
    ::testing::Values(
        TNextCase{"ClosedSquare", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}},
                  {1, 2, 3, 0}},
        // The third edge runs the other way: two ends meet at (10, 10).
        TNextCase{"ReversedEdge", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{0, 10}, {10, 10}}, {{0, 10}, {0, 0}}},
                  {1, -1, -1, 0}},
        // A second start at (10, 0), and ends met within the tolerance.
        TNextCase{"TwoStartsAtOneEnd",
                  {{{0, 0}, {10, 0}}, {{10, 0.0004}, {10, 10}}, {{10, 0}, {14, -3}}, {{10, 10}, {0, 10}}},
                  {-1, 3, -1, -1}},
        // A line shorter than the tolerance: both its ends meet every end around it.
        TNextCase{"TinyLine", {{{0, 0}, {10, 0}}, {{10, 0}, {10.0005, 0}}, {{10.0005, 0}, {20, 0}}}, {-1, -1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContourMerge, CollinearLines)
{
  const T2DLine a({0, 0}, {5, 0});
  auto joined = MergeCollinearLines(a, T2DLine({10, 0}, {5, 0}));
  ASSERT_TRUE(joined);
  EXPECT_TRUE(PointNear(joined->Pos1, {0, 0}));
  EXPECT_TRUE(PointNear(joined->Pos2, {10, 0}));
  EXPECT_TRUE(MergeCollinearLines(a, T2DLine({5.0005, 0}, {10, 0}))) << "a gap below Eps";
  EXPECT_FALSE(MergeCollinearLines(a, T2DLine({5.1, 0}, {10, 0})));
  EXPECT_FALSE(MergeCollinearLines(a, T2DLine({0, 1}, {5, 1}))) << "parallel, apart";
  EXPECT_FALSE(MergeCollinearLines(a, T2DLine({0, 0}, {5, 1}))) << "not parallel";
  auto slanted = MergeCollinearLines(T2DLine({4, 4}, {0, 0}), T2DLine({2, 2}, {7, 7}));
  ASSERT_TRUE(slanted);
  EXPECT_TRUE(PointNear(slanted->Pos1, {0, 0}));
  EXPECT_TRUE(PointNear(slanted->Pos2, {7, 7}));
}

TEST(ContourMerge, ArcsOfOneCircle)
{
  T2DArc upper, lower, quarter, far;
  upper.Pos1 = {10, 0};
  upper.Pos2 = {-10, 0};
  upper.ArcDir = true;
  lower.Pos1 = {-10, 0};
  lower.Pos2 = {10, 0};
  lower.ArcDir = true;
  auto whole = MergeCoCircularArcs(upper, lower);
  ASSERT_TRUE(whole);
  EXPECT_TRUE(whole->IsCircle());
  EXPECT_NEAR(whole->AsCircle().CirRadius, 10, 1e-12);
  quarter.Pos1 = {0, 10};
  quarter.Pos2 = {-10, 0};
  quarter.ArcDir = true;
  auto inner = MergeCoCircularArcs(quarter, upper);
  ASSERT_TRUE(inner);
  ASSERT_TRUE(inner->IsArc());
  EXPECT_NEAR(inner->AsArc().ArcAngle(), Pi, 1e-9) << "the quarter lies within the half";
  T2DArc right;
  right.Pos1 = {0, -10};
  right.Pos2 = {0, 10};
  right.ArcDir = true;
  auto grown = MergeCoCircularArcs(upper, right);
  ASSERT_TRUE(grown);
  ASSERT_TRUE(grown->IsArc());
  EXPECT_NEAR(grown->AsArc().ArcAngle(), 1.5 * Pi, 1e-9);
  far.Center = {50, 0};
  far.Pos1 = {60, 0};
  far.Pos2 = {40, 0};
  EXPECT_FALSE(MergeCoCircularArcs(upper, far));
  T2DArc small;
  small.Pos1 = {0, -10};
  small.Pos2 = PolarPoint2D({0, 0}, 10, -Pi / 4);
  small.ArcDir = true;
  EXPECT_FALSE(MergeCoCircularArcs(upper, small)) << "apart on the same circle";
}

TEST(ContourMerge, ListAbsorbsEveryOverlap)
{
  T2DElemList l;
  l.AddLine(5, 0, 10, 0);
  l.AddArc({10, 0}, {-10, 0}, {0, 0}, true);
  l.AddLine(0, 0, 5, 0);
  l.AddLine(12, 0, 10, 0);
  l.AddCircle(0, 0, 10);
  l.AddLine(0, 3, 1, 3);
  MergeOverlappingElems(l);
  ASSERT_EQ(l.Count(), 3);
  EXPECT_TRUE(PointNear(l[0]->AsLine().Pos1, {0, 0}));
  EXPECT_TRUE(PointNear(l[0]->AsLine().Pos2, {12, 0}));
  EXPECT_TRUE(l[1]->IsCircle()) << "the arc is replaced by the circle holding it";
  EXPECT_TRUE(l[2]->IsLine());
}

// Side points and bind points --------------------------------------------------------------

TEST(ContourSides, SidePointsAndInsideTests)
{
  T2DPoint p;
  GetElemSidePoint(T2DLine({0, 0}, {10, 0}), p, 1);
  EXPECT_TRUE(PointNear(p, {5, 1}));
  T2DArc ccw;
  ccw.Pos1 = {10, 0};
  ccw.Pos2 = {0, 10};
  ccw.ArcDir = true;
  GetElemSidePoint(ccw, p, 1);
  EXPECT_NEAR(VectorLength2D(p), 9, 1e-12);
  T2DCircle c;
  c.CirRadius = 3;
  GetElemSidePoint(c, p, 1);
  EXPECT_TRUE(PointNear(p, {2, 0}));
  c.Dir = true;
  GetElemSidePoint(c, p, 1);
  EXPECT_TRUE(PointNear(p, {4, 0}));
  T2DEllipse e;
  EXPECT_THROW(GetElemSidePoint(e, p, 1), E2DError);

  T2DElemList box;
  box.AddRectangle(0, 0, 10, 10);
  const T2DLine edge({0, 0}, {10, 0});  // the box's own bottom edge
  EXPECT_TRUE(IsElemSideInside(edge, box, 0));
  EXPECT_FALSE(IsElemSideInside(edge, box, 1));
  EXPECT_TRUE(IsElemSideInside(edge, box, 2));
  EXPECT_FALSE(IsElemSideInside(edge, box, 3));
  EXPECT_FALSE(IsElemSideInside(edge, box, 9));
}

TEST(ContourBindPoints, NearestOfTheAskedKinds)
{
  T2DElemList l;
  l.AddLine(0, 0, 10, 0);
  l.AddArc({10, 0}, {0, 10}, {0, 0}, true);
  double distance = HugeValue;
  uint8_t kind = 9;
  T2DPoint point;
  ASSERT_TRUE(FindContourBindPoint(l, {5, 1}, distance, kind, BindElemEnds | BindElemMiddles, point));
  EXPECT_EQ(kind, 1);
  EXPECT_TRUE(PointNear(point, {5, 0}));
  EXPECT_NEAR(distance, 1, 1e-12);
  distance = HugeValue;
  ASSERT_TRUE(FindContourBindPoint(l, {1, 1}, distance, kind, BindElemCentres, point));
  EXPECT_EQ(kind, 2);
  EXPECT_TRUE(PointNear(point, {0, 0}));
  T2DElemList lines;
  lines.AddRectangle(0, 0, 4, 4);
  distance = 100;
  EXPECT_FALSE(FindContourBindPoint(lines, {1, 1}, distance, kind, BindElemCentres, point));
  EXPECT_EQ(distance, 100);
  distance = 0.5;
  EXPECT_FALSE(FindContourBindPoint(l, {5, 1}, distance, kind, 7, point)) << "nothing nearer than the limit";
}

}  // namespace
