/*
 * Checks contour offsetting, the joining of neighbouring offset pieces, distances between elements
 * and the elastic stretch. Most of it is table driven: a row holds a name, the input and the
 * expected geometry, and one test body builds the input, calls the function and measures the
 * result by counts, boxes, areas and end points. Offset results are also measured back against the
 * source list. The source's direction matters as well as the position handed in, which is why the
 * rectangle builders come in a plain and an inverted form.
 */
#include "geometry/ContourOffset.h"

#include "geometry/SectionProperties.h"

#include "geometry/tests/Geometry2DTestSupport.h"
#include "geometry/tests/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// The properties of a chained offset result that tell shapes apart.
struct TShapeCheck {
  int lines, arcs;
  T2DPoint boxMin, boxMax;
  double area;  // of the closed result; 0 for an open one
  double arcRadius = 0;  // every arc's radius when there are arcs
};

struct OffsetCase : NamedCase<OffsetCase> {
  std::function<void(T2DElemList&)> build;
  T2DPoint pos;
  // True asks for sharp corners, false for rounded ones. It shows only where a corner opens up:
  // both inward rectangle rows expect the same 4 lines, while outwards the rounded row adds 4
  // arcs.
  bool cornerMode;
  double dist;
  TShapeCheck expected;
};

class ContourOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(ContourOffsets, GivesTheEquidistant)
{
  const OffsetCase& c = GetParam();
  T2DElemList src;
  c.build(src);
  T2DElemList dest;
  OffsetContour(src, dest, c.pos, 0, c.cornerMode, c.dist);
  int lines = 0, arcs = 0;
  for (int i = 0; i < dest.Count(); ++i) {
    EXPECT_EQ(dest[i]->Data, nullptr);
    if (dest[i]->IsLine()) {
      ++lines;
    } else if (dest[i]->IsArc()) {
      ++arcs;
      EXPECT_NEAR(dest[i]->AsArc().ArcRadius(), c.expected.arcRadius, 1e-9);
    }
    // Neighbours must share a point within the tolerance of PointsEqual2D. The joint from the last
    // piece back to the first is not visited here; for closed rows IsClosedContour covers it.
    if (i > 0) {
      T2DPoint prevEnd, start;
      dest[i - 1]->PointOn(1, prevEnd);
      dest[i]->PointOn(0, start);
      EXPECT_TRUE(PointsEqual2D(prevEnd, start)) << "gap before element " << i;
    }
  }
  EXPECT_EQ(lines, c.expected.lines);
  EXPECT_EQ(arcs, c.expected.arcs);
  T2DPoint mn, mx;
  dest.Gabarits(mn, mx);
  EXPECT_TRUE(PointNear(mn, c.expected.boxMin, 1e-6));
  EXPECT_TRUE(PointNear(mx, c.expected.boxMax, 1e-6));
  // An area of 0 marks an open result, which has nothing to close or measure. The absolute value
  // is compared because the rows run in both directions.
  if (c.expected.area > 0) {
    EXPECT_TRUE(dest.IsClosedContour());
    EXPECT_NEAR(std::fabs(TVMCHCalculator::СalcArea(dest)), c.expected.area, 1e-6);
  }
  // Every returned piece keeps the offset distance from the source.
  for (int i = 0; i < dest.Count(); ++i) {
    EXPECT_GE(MinDistanceToList(src, *dest[i]), c.dist - 1e-6) << "element " << i;
  }
}

// Runs counter-clockwise from (0, 0) over (100, 0), so the inside lies on the left of every line.
void Rect(T2DElemList& l) { l.AddRectangle(0, 0, 100, 50); }
void RectClockwise(T2DElemList& l)
{
  // Inverting puts the outside on the left; the outward rows combine this with a position below
  // the bottom line, such as (50, -5).
  l.AddRectangle(0, 0, 100, 50);
  l.InvertDirection();
}
void Rounded(T2DElemList& l) { l.AddRoundRect(0, 0, 100, 50, 10); }
void RoundedClockwise(T2DElemList& l)
{
  l.AddRoundRect(0, 0, 100, 50, 10);
  l.InvertDirection();
}

// Expected areas are the outer box less what the corner arcs cut off: a quarter circle of radius r
// leaves r * r * (1 - Pi / 4) of its square, so four leave (4 - Pi) * r * r. Offsetting the
// rounded shape inwards by 4 turns radius 10 into 6 and the box into 92 by 42, which gives 3864 -
// 30.9 = 3833.1. Outwards by 4 the radius is 14, hence the factor 196.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ContourOffsets,
    ::testing::Values(
        OffsetCase{{"RectangleInwardSharp"}, Rect, {50, 5}, true, 10, {4, 0, {10, 10}, {90, 40}, 80 * 30}},
        OffsetCase{{"RectangleOutwardSharp"}, RectClockwise, {50, -5}, true, 10,
                   {4, 0, {-10, -10}, {110, 60}, 120 * 70}},
        OffsetCase{{"RectangleOutwardRounded"}, RectClockwise, {50, -5}, false, 10,
                   {4, 4, {-10, -10}, {110, 60}, 120 * 70 - (4 - Pi) * 100, 10}},
        OffsetCase{{"RectangleInwardRounded"}, Rect, {50, 5}, false, 10, {4, 0, {10, 10}, {90, 40}, 80 * 30}},
        OffsetCase{{"RoundedCornerInwardSharp"}, Rounded, {50, 2}, true, 4,
                   {4, 4, {4, 4}, {96, 46}, 92 * 42 - (4 - Pi) * 36, 6}},
        OffsetCase{{"RoundedCornerInwardRounded"}, Rounded, {50, 2}, false, 4,
                   {4, 4, {4, 4}, {96, 46}, 92 * 42 - (4 - Pi) * 36, 6}},
        OffsetCase{{"RoundedCornerOutwardSharp"}, RoundedClockwise, {50, -2}, true, 4,
                   {4, 4, {-4, -4}, {104, 54}, 108 * 58 - (4 - Pi) * 196, 14}},
        OffsetCase{{"RoundedCornerOutwardRounded"}, RoundedClockwise, {50, -2}, false, 4,
                   {4, 4, {-4, -4}, {104, 54}, 108 * 58 - (4 - Pi) * 196, 14}},
        // Deeper than the corner radius: the corner arcs vanish and the lines meet.
        OffsetCase{{"CornerArcsVanishSharp"}, Rounded, {50, 2}, true, 15, {4, 0, {15, 15}, {85, 35}, 70 * 20}},
        OffsetCase{{"CornerArcsVanishRounded"}, Rounded, {50, 2}, false, 15,
                   {4, 0, {15, 15}, {85, 35}, 70 * 20}}),
    CaseName());

struct CircleCase : NamedCase<CircleCase> {
  bool dir;
  T2DPoint pos;
  double dist;
  double radius;  // 0: nothing
};

class CircleOffsets : public ::testing::TestWithParam<CircleCase> {};

TEST_P(CircleOffsets, GrowOrShrinkBySide)
{
  const CircleCase& c = GetParam();
  T2DElemList src;
  src.AddCircle(3, 4, 20)->Dir = c.dir;
  T2DElemList dest;
  OffsetContour(src, dest, c.pos, 0, true, c.dist);
  // The row for a vanished circle must return here, because the checks below index the first
  // element.
  if (c.radius == 0) {
    EXPECT_EQ(dest.Count(), 0);
    return;
  }
  ASSERT_EQ(dest.Count(), 1);
  EXPECT_NEAR(dest[0]->AsCircle().CirRadius, c.radius, 1e-12);
  EXPECT_TRUE(PointNear(dest[0]->AsCircle().Center, {3, 4}));
}

// The outcome depends on the side of the position and on the circle's direction together. From
// radius 20 and distance 5, a position inside gives 15 when dir is false and 25 when it is true; a
// position outside swaps the two. Shrinking by 25 would leave a radius of -5, so nothing is
// returned.
INSTANTIATE_TEST_SUITE_P(Circles, CircleOffsets,
                         ::testing::Values(CircleCase{{"InsideShrinks"}, false, {3, 4}, 5, 15},
                                           CircleCase{{"OutsideGrows"}, false, {50, 4}, 5, 25},
                                           CircleCase{{"InsideTooFarVanishes"}, false, {3, 4}, 25, 0},
                                           CircleCase{{"InsideCounterClockwiseGrows"}, true, {3, 4}, 5, 25},
                                           CircleCase{{"OutsideCounterClockwiseShrinks"}, true, {50, 4}, 5, 15}),
                         CaseName());

TEST(ContourOffsets, OpenPolylineRoundedHasNoEndCaps)
{
  T2DElemList src;
  src.AddLine(0, 0, 50, 0);
  src.AddLine(50, 0, 50, 50);
  T2DElemList dest;
  OffsetContour(src, dest, {10, 10}, 0, false, 5);
  ASSERT_EQ(dest.Count(), 2);
  EXPECT_TRUE(dest[0]->IsLine());
  EXPECT_TRUE(dest[1]->IsLine());
  T2DPoint a, b;
  dest.First()->PointOn(0, a);
  dest.Last()->PointOn(1, b);
  // The offset runs from (0, 5) over (45, 5) to (45, 50). Either running direction is accepted,
  // since only the free ends matter: they stay square to the source ends, without arcs around
  // them.
  const bool forward = PointNear(a, {0, 5}) && PointNear(b, {45, 50});
  const bool backward = PointNear(a, {45, 50}) && PointNear(b, {0, 5});
  EXPECT_TRUE(forward || backward) << a << " " << b;
}

TEST(ContourOffsets, TestModesReturnThePieces)
{
  T2DElemList src;
  src.AddRectangle(0, 0, 100, 50);
  T2DElemList all, first;
  OffsetContour(src, all, {50, 5}, OffsetAllPieces, false, 10);
  OffsetContour(src, first, {50, 45}, OffsetAllPiecesStartFirst, false, 10);
  EXPECT_GT(all.Count(), 12);
  EXPECT_EQ(all.Count(), first.Count());
  // From (50, 45) the top line's offset at y = 40 is 5 away and the bottom line's at y = 10 is 35
  // away, so the former must lead the list.
  ASSERT_TRUE(first[0]->IsLine());
  EXPECT_NEAR(first[0]->AsLine().Pos1.y, 40, 1e-9) << "the piece nearest to Pos comes first";
}

// Of many offset lines and arcs, the one nearest to Pos starts the chain, wherever Pos
// lies round the source: a polygon and a polygon with rounded corners, offset outwards
// with sharp and with rounded corners.
TEST(ContourOffsets, NearestPieceStartsTheChain)
{
  for (const bool rounded : {false, true}) {
    T2DElemList src;
    const int n = 300;
    for (int i = 0; i < n; ++i) {
      const T2DPoint a = PolarPoint2D({0, 0}, 100, 2 * Pi * i / n);
      const T2DPoint b = PolarPoint2D({0, 0}, 100, 2 * Pi * (i + 1) / n);
      // Only odd segments become arcs, so every arc has a line on both sides. Being centred on the
      // origin, they keep to the circle of radius 100 on which the polygon's corners lie.
      if (rounded && i % 2 == 1) {
        // A shallow arc bulging outwards over the chord.
        src.AddArc(a, b, {0, 0}, true);
      } else {
        src.AddLine(a, b);
      }
    }
    src.InvertDirection();  // the outside on the left
    for (const bool sharp : {true, false}) {
      for (int k = 0; k < 12; ++k) {
        // The share 0.37 keeps positions off the corners: in segments of the source the angle is
        // 25 * k + 9.25, always a quarter into a segment. The radius cycles through 105, 106 and
        // 107, on the offset circle and just beyond it.
        const T2DPoint pos = PolarPoint2D({0, 0}, 105 + k % 3, 2 * Pi * (k + 0.37) / 12);
        T2DElemList dest;
        OffsetContour(src, dest, pos, 0, sharp, 5);
        ASSERT_GT(dest.Count(), n / 2);
        double nearest = HugeValue;
        for (int i = 0; i < dest.Count(); ++i) {
          nearest = std::min(nearest, dest[i]->DistanceToPoint(pos));
        }
        // Distances are compared rather than indices, so a tie between two equally near pieces may
        // be settled either way.
        EXPECT_NEAR(dest[0]->DistanceToPoint(pos), nearest, 1e-9)
            << (rounded ? "rounded source" : "polygon") << (sharp ? ", sharp" : ", rounded") << ", position " << k;
      }
    }
  }
}

// A tongue of material narrower than twice the offset: the offset pieces inside it come
// closer to the source than the offset and are never taken as the start.
TEST(ContourOffsets, PiecesInsideTheBandAreNotTheStart)
{
  T2DElemList src;
  // The tongue spans x from 22 to 28, 6 wide, while an offset of 5 from both sides needs 10. Only
  // the 50 by 20 base can hold a result, which is why the box expected at the end is (5, 5) to
  // (45, 15).
  const T2DPoint p[] = {{0, 0}, {50, 0}, {50, 20}, {28, 20}, {28, 40}, {22, 40}, {22, 20}, {0, 20}};
  for (int i = 0; i < 8; ++i) {
    src.AddLine(p[i], p[(i + 1) % 8]);
  }
  T2DElemList first;
  OffsetContour(src, first, {25, 30}, OffsetAllPiecesStartFirst, true, 5);
  ASSERT_GT(first.Count(), 0);
  EXPECT_GE(MinDistanceToList(src, *first[0]), 5 - Eps);
  T2DElemList chained;
  OffsetContour(src, chained, {25, 30}, 0, true, 5);
  ASSERT_GT(chained.Count(), 0);
  EXPECT_TRUE(chained.IsClosedContour());
  for (int i = 0; i < chained.Count(); ++i) {
    EXPECT_GE(MinDistanceToList(src, *chained[i]), 5 - 1e-6) << "element " << i;
  }
  T2DPoint mn, mx;
  chained.Gabarits(mn, mx);
  EXPECT_TRUE(PointNear(mn, {5, 5}, 1e-9));
  EXPECT_TRUE(PointNear(mx, {45, 15}, 1e-9));
}

// A line joined to an arc that it crosses again farther on: the sharp offset is cut
// there, and the chain from the start closes over the arc back to the crossing.
TEST(ContourOffsets, JoinedLineAndArcCrossingAgainAreCut)
{
  T2DElemList src;
  const double dist = 1, r = 6;
  // The corner is at x = sqrt(36 - 4), about 5.66, and y = 2. The line runs to the right, so its
  // left offset rises to y = 3; the arc runs counter-clockwise, so its left offset shrinks to
  // radius 5. They meet where x * x = 25 - 9, at x = 4 and x = -4.
  const T2DPoint corner{std::sqrt(r * r - (3 - dist) * (3 - dist)), 3 - dist};  // on the arc's circle
  const T2DPoint arcEnd = PolarPoint2D({0, 0}, r, 200 * Pi / 180);
  src.AddLine({-10, 3 - dist}, corner);
  src.AddArc(corner, arcEnd, {0, 0}, true);
  src.AddLine(arcEnd, {-10, 3 - dist});
  // The offset line (y = 3) meets the offset arc (radius 5) at (4, 3), where the two
  // are joined, and again at (-4, 3).
  T2DElemList dest;
  OffsetContour(src, dest, {0, 2.5}, 0, true, dist);
  ASSERT_EQ(dest.Count(), 2);
  ASSERT_TRUE(dest[0]->IsLine());
  EXPECT_TRUE(PointNear(dest[0]->AsLine().Pos1, {-4, 3}, 1e-9));
  EXPECT_TRUE(PointNear(dest[0]->AsLine().Pos2, {4, 3}, 1e-9));
  ASSERT_TRUE(dest[1]->IsArc());
  EXPECT_TRUE(PointNear(dest[1]->AsArc().Pos1, {4, 3}, 1e-9));
  EXPECT_TRUE(PointNear(dest[1]->AsArc().Pos2, {-4, 3}, 1e-9));
  EXPECT_NEAR(dest[1]->AsArc().ArcRadius(), 5, 1e-9);
}

TEST(ContourOffsets, SourceIsNotChanged)
{
  T2DElemList src;
  src.AddRoundRect(0, 0, 100, 50, 10);
  T2DElemList before;
  before.Assign(src);
  T2DElemList dest;
  OffsetContour(src, dest, {50, 2}, 0, true, 4);
  // Only the start point of each element is compared with the copy taken before the call, which is
  // enough to notice an element that was moved, trimmed at its start or reversed.
  for (int i = 0; i < src.Count(); ++i) {
    T2DPoint a, b;
    src[i]->PointOn(0, a);
    before[i]->PointOn(0, b);
    EXPECT_TRUE(PointNear(a, b));
  }
}

// Element gaps -------------------------------------------------------------------

T2DArc* MakeArc(T2DElemList& owner, T2DPoint c, double r, double a1, double a2, bool dir)
{
  // Both ends are computed from the same centre and radius, with angles in radians, so the arc
  // handed to the list is consistent by construction.
  return owner.AddArc(PolarPoint2D(c, r, a1), PolarPoint2D(c, r, a2), c, dir);
}

// Two consecutive offset lines and how joining them meets: at the corner of the two
// (Pos2 of the first, Pos1 of the second), or with a connector between the ends.
struct JoinCase : NamedCase<JoinCase> {
  T2DPoint a1, a2, b1, b2;
  T2DPoint corner;  // where the first now ends and the second starts, without a connector
  bool connector;  // a line from the first's end to the second's start, both unmoved
};

class OffsetJoins : public ::testing::TestWithParam<JoinCase> {};

TEST_P(OffsetJoins, TwoLines)
{
  const JoinCase& c = GetParam();
  T2DLine l1(c.a1, c.a2), l2(c.b1, c.b2);
  T2DElemList connectors;
  // Both lines are altered in place, so the row's own points serve as the record of where the ends
  // were before.
  JoinOffsetElems(l1, l2, connectors);
  if (c.connector) {
    ASSERT_EQ(connectors.Count(), 1);
    ASSERT_TRUE(connectors[0]->IsLine());
    EXPECT_TRUE(PointNear(connectors[0]->AsLine().Pos1, c.a2));
    EXPECT_TRUE(PointNear(connectors[0]->AsLine().Pos2, c.b1));
    EXPECT_TRUE(PointNear(l1.Pos2, c.a2));
    EXPECT_TRUE(PointNear(l2.Pos1, c.b1));
  } else {
    EXPECT_EQ(connectors.Count(), 0);
    EXPECT_TRUE(PointNear(l1.Pos2, c.corner));
    EXPECT_TRUE(PointNear(l2.Pos1, c.corner));
  }
  // Joining may move only the two ends that face each other; the outer ends belong to the joints
  // with other neighbours.
  EXPECT_TRUE(PointNear(l1.Pos1, c.a1));
  EXPECT_TRUE(PointNear(l2.Pos2, c.b2));
}

// Short lines (3/100) turning by Turn about the origin, their ends Gap from it: the
// offset of a fine polygon's corner.
JoinCase ShortTurn(const char* name, double turn, double gap, bool connector)
{
  const T2DPoint t{std::cos(turn), std::sin(turn)};
  // Both lines point at the origin, where their extensions meet. With a gap of 0.002 the first
  // ends at (-0.002, 0) and the second starts 0.002 beyond the origin along the turned direction,
  // so a join without a connector must pull both ends to (0, 0).
  return JoinCase{{name}, {-gap - 0.03, 0}, {-gap, 0}, t * gap, t * (gap + 0.03), {0, 0}, connector};
}

// Crossing lines are trimmed and lines that fall short are extended: the vertical at x = 9 cuts
// the first back to (9, 0), the one at x = 11 stretches it to (11, 0). Parallel lines have no
// corner. 0.0004 apart they count as touching at (10, 0); 1 apart they keep their ends and get a
// connector.
INSTANTIATE_TEST_SUITE_P(
    Cases, OffsetJoins,
    ::testing::Values(JoinCase{{"SegmentsCross"}, {0, 0}, {10, 0}, {9, -1}, {9, 5}, {9, 0}, false},
                      JoinCase{{"LinesMeetPastTheEnds"}, {0, 0}, {10, 0}, {11, 1}, {11, 10}, {11, 0}, false},
                      // Within the tolerance of the segments' test.
                      ShortTurn("ShortLinesNearTheCorner", 0.002, 0.0005, false),
                      // The lines' directions far too short for their own test; the unit
                      // tangents find the corner.
                      ShortTurn("ShortLinesTurning", 0.002, 0.002, false),
                      ShortTurn("ShortLinesNearlyParallel", 0.0005, 0.002, true),
                      JoinCase{{"ParallelWithinTolerance"}, {0, 0}, {10, 0}, {10, 0.0004}, {20, 0.0004}, {10, 0},
                               false},
                      JoinCase{{"ParallelApart"}, {0, 0}, {10, 0}, {10, 1}, {20, 1}, {}, true}),
    CaseName());

struct DistanceCase : NamedCase<DistanceCase> {
  std::function<void(T2DElemList&)> build;  // appends the two elements
  double expected;
};

class ElementDistances : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(ElementDistances, BothOrders)
{
  T2DElemList l;
  GetParam().build(l);
  ASSERT_EQ(l.Count(), 2);
  EXPECT_NEAR(ElemDistance(*l[0], *l[1]), GetParam().expected, 1e-9);
  EXPECT_NEAR(ElemDistance(*l[1], *l[0]), GetParam().expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ElementDistances,
    ::testing::Values(
        DistanceCase{{"ParallelLines"},
                     [](T2DElemList& l) {
                       l.AddLine(0, 0, 10, 0);
                       l.AddLine(2, 3, 8, 3);
                     },
                     3},
        DistanceCase{{"CrossingLines"},
                     [](T2DElemList& l) {
                       l.AddLine(0, 0, 10, 10);
                       l.AddLine(0, 10, 10, 0);
                     },
                     0},
        DistanceCase{{"LinesEndToEnd"},
                     [](T2DElemList& l) {
                       // The nearest points are the ends (10, 0) and (13, 4), so the distance is
                       // the hypotenuse of 3 and 4.
                       l.AddLine(0, 0, 10, 0);
                       l.AddLine(13, 4, 20, 4);
                     },
                     5},
        DistanceCase{{"LineUnderArcTop"},
                     [](T2DElemList& l) {
                       MakeArc(l, {0, 0}, 5, 0.2, Pi - 0.2, true);
                       l.AddLine(-10, 8, 10, 8);
                     },
                     3},
        DistanceCase{{"LineBesideArcEnd"},
                     [](T2DElemList& l) {
                       // The line stays below the arc's start at (5, 0), so its upper end (8, -1)
                       // decides: 3 across and 1 down.
                       MakeArc(l, {0, 0}, 5, 0, Pi / 2, true);
                       l.AddLine(8, -5, 8, -1);
                     },
                     std::hypot(3, 1)},
        DistanceCase{{"ConcentricArcs"},
                     [](T2DElemList& l) {
                       MakeArc(l, {0, 0}, 5, 0.1, 1.5, true);
                       MakeArc(l, {0, 0}, 7, 0.5, 1.0, false);
                     },
                     2},
        DistanceCase{{"ArcsFacingEachOther"},
                     [](T2DElemList& l) {
                       MakeArc(l, {0, 0}, 5, -0.5, 0.5, true);
                       MakeArc(l, {20, 0}, 5, Pi - 0.5, Pi + 0.5, true);
                     },
                     10},
        DistanceCase{{"CirclesApart"},
                     [](T2DElemList& l) {
                       l.AddCircle(0, 0, 2);
                       l.AddCircle(10, 0, 3);
                     },
                     5},
        DistanceCase{{"CircleInsideCircle"},
                     [](T2DElemList& l) {
                       // For a circle inside another the gap is the outer radius less the centre
                       // distance and the inner radius: 10 - 2 - 3 = 5.
                       l.AddCircle(0, 0, 10);
                       l.AddCircle(2, 0, 3);
                     },
                     5},
        DistanceCase{{"LineAndCircleAreNotMeasured"},
                     [](T2DElemList& l) {
                       // These two are well apart, yet 0 is expected: for this pair of types the
                       // value does not mean contact.
                       l.AddCircle(0, 0, 1);
                       l.AddLine(5, 5, 6, 6);
                     },
                     0}),
    CaseName());

TEST(ElementDistances, MinimumOverAList)
{
  T2DElemList l;
  l.AddLine(0, 0, 10, 0);
  l.AddLine(0, 5, 10, 5);
  const T2DLine probe({0, 4}, {10, 4});
  EXPECT_NEAR(MinDistanceToList(l, probe), 1, 1e-12);
  T2DElemList empty;
  // An empty list has nothing near the probe, so the result is the largest value and loses against
  // any real distance in a minimum.
  EXPECT_EQ(MinDistanceToList(empty, probe), HugeValue);
}

// Elastic stretch --------------------------------------------------------------------

TEST(ElasticStretch, RightEdgeOfARectangleMoves)
{
  T2DElemList l;
  l.AddRectangle(0, 0, 100, 50);
  // The box holds the corners (100, 0) and (100, 50), which move by 20. The horizontal lines have
  // one end inside and are stretched, the right one moves whole, the left one stays.
  StretchContour(l, {20, 0}, {90, -10}, {110, 60});
  EXPECT_TRUE(PointNear(l[0]->AsLine().Pos2, {120, 0}));
  EXPECT_TRUE(PointNear(l[1]->AsLine().Pos1, {120, 0}));
  EXPECT_TRUE(PointNear(l[1]->AsLine().Pos2, {120, 50}));
  EXPECT_TRUE(PointNear(l[2]->AsLine().Pos1, {120, 50}));
  EXPECT_TRUE(PointNear(l[3]->AsLine().Pos1, {0, 50}));
  EXPECT_TRUE(PointNear(l[3]->AsLine().Pos2, {0, 0}));
}

TEST(ElasticStretch, ALineThatWouldVanishKeepsItsEnds)
{
  T2DElemList l;
  l.AddLine(0, 0, 1, 0);
  // Only the end (1, 0) lies in the box; moving it by -1 would put it on the start (0, 0), so the
  // line is left as it was.
  StretchContour(l, {-1, 0}, {0.5, -1}, {2, 1});
  EXPECT_TRUE(PointNear(l[0]->AsLine().Pos2, {1, 0}));
}

struct StretchArcCase : NamedCase<StretchArcCase> {
  T2DPoint boxMin, boxMax;
  T2DPoint pos1, mid, pos2;  // expected afterwards
};

class ElasticStretchArcs : public ::testing::TestWithParam<StretchArcCase> {};

// The counter-clockwise half circle from (10, 0) over (0, 10) to (-10, 0), shifted by (0, 4).
TEST_P(ElasticStretchArcs, RebuiltThroughItsMovedPoints)
{
  const StretchArcCase& c = GetParam();
  T2DElemList l;
  l.AddArc({10, 0}, {-10, 0}, {0, 0}, true);
  StretchContour(l, {0, 4}, c.boxMin, c.boxMax);
  const T2DArc& a = l[0]->AsArc();
  EXPECT_TRUE(PointNear(a.Pos1, c.pos1, 1e-9));
  EXPECT_TRUE(PointNear(a.Pos2, c.pos2, 1e-9));
  // The middle is tested by its distance to the arc, which fixes the curve between the two ends
  // without relying on how the arc is stored.
  EXPECT_LT(a.DistanceToPoint(c.mid), 1e-9);
}

// A point inside the box moves by the full 4. When just one end moves, the middle outside the box
// follows by half, from (0, 10) to (0, 12), so the arc leans over. When both ends move and the
// middle is outside, it stays at (0, 10) and the arc gets flatter.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ElasticStretchArcs,
    ::testing::Values(StretchArcCase{{"Whole"}, {-20, -5}, {20, 20}, {10, 4}, {0, 14}, {-10, 4}},
                      StretchArcCase{{"EndsOnly"}, {-20, -5}, {20, 5}, {10, 4}, {0, 10}, {-10, 4}},
                      StretchArcCase{{"StartOnly"}, {5, -5}, {20, 5}, {10, 4}, {0, 12}, {-10, 0}},
                      StretchArcCase{{"EndOnly"}, {-20, -5}, {-5, 5}, {10, 0}, {0, 12}, {-10, 4}},
                      StretchArcCase{{"MiddleOnly"}, {-3, 5}, {3, 15}, {10, 0}, {0, 14}, {-10, 0}},
                      StretchArcCase{{"Nothing"}, {30, 30}, {40, 40}, {10, 0}, {0, 10}, {-10, 0}}),
    CaseName());

TEST(ElasticStretch, CircleCentreInsideMoves)
{
  T2DElemList l;
  l.AddCircle(5, 5, 3);
  l.AddCircle(50, 5, 3);
  StretchContour(l, {1, 2}, {0, 0}, {10, 10});
  EXPECT_TRUE(PointNear(l[0]->AsCircle().Center, {6, 7}));
  EXPECT_TRUE(PointNear(l[1]->AsCircle().Center, {50, 5}));
}

}  // namespace
