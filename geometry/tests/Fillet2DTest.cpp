/*
 * Checks the arcs and circles that touch two given 2D elements, and how those elements are trimmed
 * to meet them. Most tests compare against geometry instead of stored results: TouchError measures
 * the gap between a circle and the endless line or full circle that carries an element. Tangent
 * arcs are made in steps: circles are computed by radius or through a point, each is split into
 * two arcs, and one arc is then chosen near a picked position. Fillets come from a single call. A
 * successful fillet or choice changes the elements passed in, so each test builds its own.
 */
#include "geometry/Fillet2D.h"

#include "geometry/tests/Geometry2DTestSupport.h"
#include "geometry/tests/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// Gap between a circle (centre, radius) and a carrier when they touch: 0.
double TouchError(const T2DPoint& c, double r, const T2DElement& e)
{
  // The line is taken as endless, so a touch beyond its two end points counts as well.
  if (e.IsLine()) {
    return std::fabs(DistanceToLine2D(c, e.AsLine().Pos1, e.AsLine().LineDir()) - r);
  }
  // What is neither a line nor an arc is read as a circle, so this helper must not be given other
  // kinds of element.
  const T2DPoint k = e.IsArc() ? e.AsArc().Center : e.AsCircle().Center;
  const double rk = e.IsArc() ? e.AsArc().ArcRadius() : e.AsCircle().CirRadius;
  const double d = PointDistance2D(c, k);
  // Two circles touch from outside when the centres are r + rk apart and from inside at |r - rk|.
  // For radii 1 and 3 these distances are 4 and 2, and the smaller error decides, so either kind
  // of touch is accepted.
  return std::min(std::fabs(d - (r + rk)), std::fabs(d - std::fabs(r - rk)));
}

// Builds an arc from its centre, radius and two angles in radians. The radius is not set directly
// but follows from the end points. With dir true the arc runs counter-clockwise from a1 to a2.
std::unique_ptr<T2DArc> Arc(T2DPoint c, double r, double a1, double a2, bool dir)
{
  auto a = std::make_unique<T2DArc>();
  a->Center = c;
  a->Pos1 = PolarPoint2D(c, r, a1);
  a->Pos2 = PolarPoint2D(c, r, a2);
  a->ArcDir = dir;
  return a;
}

// Fillets --------------------------------------------------------------------------

TEST(Fillet, PerpendicularLines)
{
  T2DLine a({0, 0}, {10, 0});
  T2DLine b({0, 0}, {0, 10});
  // The position (1, 1) selects the quadrant between the two lines. A circle of radius 5 touching
  // both has its centre at (5, 5) and meets them at (5, 0) and (0, 5), a quarter turn apart.
  const auto arc = MakeFilletArc(a, b, {1, 1}, 5);
  ASSERT_TRUE(arc);
  EXPECT_TRUE(PointNear(arc->Center, {5, 5}));
  EXPECT_TRUE(PointNear(arc->Pos1, {5, 0}));
  EXPECT_TRUE(PointNear(arc->Pos2, {0, 5}));
  EXPECT_NEAR(arc->ArcAngle(), Pi / 2, 1e-12);
  // Both lines lose the piece between the corner and the arc: their starts move from (0, 0) to the
  // touch points, while their far ends stay.
  EXPECT_TRUE(PointNear(a.Pos1, {5, 0}));
  EXPECT_TRUE(PointNear(a.Pos2, {10, 0}));
  EXPECT_TRUE(PointNear(b.Pos1, {0, 5}));
  EXPECT_TRUE(PointNear(b.Pos2, {0, 10}));
}

// Makes the line of a case: T2DLine is not copyable.
struct LineSpec {
  T2DPoint p1, p2;
};

// A fillet between a line and another element. The other element comes from a function because
// gtest copies its parameters, which an owning pointer would not allow, and because each run needs
// a fresh element to trim. The position picks the side, and exists is false where the fillet has
// to be refused.
struct FilletCaseSpec : NamedCase<FilletCaseSpec> {
  LineSpec line;
  std::function<std::unique_ptr<T2DElement>()> other;
  T2DPoint pos;
  double radius;
  bool exists;
};

class Fillets : public ::testing::TestWithParam<FilletCaseSpec> {};

TEST_P(Fillets, TangentToBothOrRefused)
{
  const FilletCaseSpec& c = GetParam();
  T2DLine line(c.line.p1, c.line.p2);
  const std::unique_ptr<T2DElement> other = c.other();
  // MakeFilletArc works on the elements themselves, so the untouched state has to be copied before
  // the call to be compared after a refusal.
  const std::unique_ptr<T2DElement> otherBefore = other->MakeCopy();
  const auto arc = MakeFilletArc(line, *other, c.pos, c.radius);
  if (!c.exists) {
    // A refusal returns no arc and must not leave a half-trimmed line behind. For the other
    // element the start point stands for the whole.
    EXPECT_FALSE(arc);
    EXPECT_TRUE(PointNear(line.Pos1, c.line.p1));
    EXPECT_TRUE(PointNear(line.Pos2, c.line.p2));
    T2DPoint a, b;
    other->PointOn(0, a);
    otherBefore->PointOn(0, b);
    EXPECT_TRUE(PointNear(a, b));
    return;
  }
  ASSERT_TRUE(arc);
  // The radius must be the one asked for, and the arc has to be the shorter way round, at most a
  // half turn. The small allowance covers rounding.
  EXPECT_NEAR(arc->ArcRadius(), c.radius, 1e-9);
  EXPECT_LE(arc->ArcAngle(), Pi + 1e-12);
  EXPECT_LT(TouchError(arc->Center, c.radius, line), 1e-9);
  EXPECT_LT(TouchError(arc->Center, c.radius, *other), 1e-9);
  // This is stricter than the touch test above: the arc's ends have to lie on the trimmed elements
  // themselves and not just on their carriers. Pos1 belongs to the line and Pos2 to the other
  // element.
  EXPECT_LT(line.DistanceToPoint(arc->Pos1), 1e-9);
  EXPECT_LT(other->DistanceToPoint(arc->Pos2), 1e-9);
  // The trimmed elements end at the arc.
  EXPECT_TRUE(PointsEqual2D(line.Pos1, arc->Pos1) || PointsEqual2D(line.Pos2, arc->Pos1));
  T2DPoint s, e;
  // Parameters 0 and 1 give the start and end of any element, so this works for lines and arcs
  // alike. Either end may be the one cut, depending on the side that is kept.
  other->PointOn(0, s);
  other->PointOn(1, e);
  EXPECT_TRUE(PointsEqual2D(s, arc->Pos2) || PointsEqual2D(e, arc->Pos2));
  // The fillet lies on the side of Pos.
  EXPECT_GT(SideOfLine2D(c.line.p1, c.line.p2, arc->Center) * SideOfLine2D(c.line.p1, c.line.p2, c.pos), 0);
}

// In LineAndArcOutside the fillet centre is 2 above the line and 5 + 2 = 7 from (20, 8), so x = 20
// - sqrt(49 - 36), about 16.39. In LineAndCrossingArc the position lies inside the circle, so the
// centre is 10 - 1 = 9 from the origin. RadiusTooLargeRefused would need touch points 10 from the
// corner on lines that are 3 long.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fillets,
    ::testing::Values(
        FilletCaseSpec{{"LinesAtSixtyDegrees"}, {{0, 0}, {20, 0}},
                       [] { return std::make_unique<T2DLine>(T2DPoint{0, 0}, PolarPoint2D({0, 0}, 20, Pi / 3)); },
                       {5, 1},
                       2,
                       true},
        FilletCaseSpec{{"LineAndArcOutside"}, {{0, 0}, {40, 0}},
                       [] { return std::unique_ptr<T2DElement>(Arc({20, 8}, 5, Pi, 2 * Pi, true)); },
                       {14, 1},
                       2,
                       true},
        FilletCaseSpec{{"LineAndCrossingArc"}, {{-20, 0}, {20, 0}},
                       [] { return std::unique_ptr<T2DElement>(Arc({0, 0}, 10, 0, Pi, true)); },
                       {8, 1},
                       1,
                       true},
        FilletCaseSpec{{"ParallelLinesRefused"}, {{0, 0}, {10, 0}},
                       [] { return std::make_unique<T2DLine>(T2DPoint{0, 5}, T2DPoint{10, 5}); },
                       {5, 2},
                       2,
                       false},
        FilletCaseSpec{{"RadiusTooLargeRefused"}, {{0, 0}, {3, 0}},
                       [] { return std::make_unique<T2DLine>(T2DPoint{0, 0}, T2DPoint{0, 3}); },
                       {1, 1},
                       10,
                       false}),
    CaseName());

TEST(Fillet, SideOffsetsAndProjection)
{
  const T2DLine l({0, 0}, {10, 0});
  // The given point only says which side to take; its distance does not matter. The line moves by
  // 2 either way, to y = 2 or y = -2.
  EXPECT_TRUE(PointNear(OffsetLineToSide(l, {5, 3}, 2)->Pos1, {0, 2}));
  EXPECT_TRUE(PointNear(OffsetLineToSide(l, {5, -3}, 2)->Pos1, {0, -2}));
  const auto a = Arc({0, 0}, 10, 0, Pi / 2, true);
  // For an arc the side means inside or outside its circle. (1, 1) is inside and shrinks the
  // radius from 10 to 8; (20, 20) is outside and widens it to 12.
  EXPECT_TRUE(PointNear(OffsetArcToSide(*a, {1, 1}, 2)->Pos1, {8, 0}));
  EXPECT_TRUE(PointNear(OffsetArcToSide(*a, {20, 20}, 2)->Pos1, {12, 0}));
  T2DCircle circle;
  // A full circle yields no offset element: the result is null and no exception is raised.
  EXPECT_FALSE(OffsetElemToSide(circle, {0, 0}, 1));
  T2DPoint q;
  // The projection is not clipped to the element: (30, 0) lies past the line's end at x = 10, and
  // (0, -10) below lies on the full circle but off the quarter arc.
  ProjectToElemCarrier({30, 4}, l, q);
  EXPECT_TRUE(PointNear(q, {30, 0}));
  ProjectToElemCarrier({0, -20}, *a, q);
  EXPECT_TRUE(PointNear(q, {0, -10}));
  T2DEllipse ellipse;
  // An ellipse is neither on a line nor on a circle, so it has no carrier and both calls raise
  // E2DError.
  EXPECT_THROW(ProjectToElemCarrier({1, 1}, ellipse, q), E2DError);
  EXPECT_THROW(CarrierOf(ellipse), E2DError);
  const auto carrier = CarrierOf(*a);
  ASSERT_TRUE(carrier->IsCircle());
  EXPECT_NEAR(carrier->AsCircle().CirRadius, 10, 1e-12);
}

// Tangent circles ------------------------------------------------------------------

struct TangentCase : NamedCase<TangentCase> {
  std::function<void(T2DElemList&)> build;  // the two elements
  bool byRadius;
  double radius;   // by radius
  T2DPoint point;  // through the point
  int count;
};

class TangentCircles : public ::testing::TestWithParam<TangentCase> {};

// The touch is tested against carriers, so circles touching a line beyond its ends are wanted too.
// The exact count guards against missing and repeated solutions, which the distance checks alone
// would let pass.
TEST_P(TangentCircles, EveryCircleTouchesBothCarriers)
{
  const TangentCase& c = GetParam();
  T2DElemList elems;
  c.build(elems);
  T2DElemList circles;
  if (c.byRadius) {
    CalcTangentCirclesByRadius(*elems[0], *elems[1], circles, c.radius);
  } else {
    CalcTangentCirclesThroughPoint(*elems[0], *elems[1], c.point, circles);
  }
  EXPECT_EQ(circles.Count(), c.count);
  for (int i = 0; i < circles.Count(); ++i) {
    const T2DCircle& k = circles[i]->AsCircle();
    EXPECT_LT(TouchError(k.Center, k.CirRadius, *elems[0]), 1e-6) << "circle " << i;
    EXPECT_LT(TouchError(k.Center, k.CirRadius, *elems[1]), 1e-6) << "circle " << i;
    if (c.byRadius) {
      EXPECT_NEAR(k.CirRadius, c.radius, 1e-12);
    } else {
      // Passing through the point means that its distance from the centre equals the radius.
      EXPECT_NEAR(PointDistance2D(k.Center, c.point), k.CirRadius, 1e-6) << "circle " << i;
    }
  }
  T2DElemList arcs;
  // The two touch points divide each circle into two arcs. Both run from the first element to the
  // second, one counter-clockwise at the even index and one clockwise at the odd index.
  TangentCirclesToArcs(*elems[0], *elems[1], circles, arcs);
  ASSERT_EQ(arcs.Count(), 2 * circles.Count());
  for (int i = 0; i < arcs.Count(); ++i) {
    const T2DArc& a = arcs[i]->AsArc();
    EXPECT_EQ(a.ArcDir, i % 2 == 0);
    const auto c1 = CarrierOf(*elems[0]);
    const auto c2 = CarrierOf(*elems[1]);
    // A line is measured as endless, because a touch point may lie past its ends, such as (-2, 0)
    // on the crossing lines.
    const double d1 = c1->IsLine() ? DistanceToLine2D(a.Pos1, c1->AsLine().Pos1, c1->AsLine().LineDir())
                                   : c1->DistanceToPoint(a.Pos1);
    const double d2 = c2->IsLine() ? DistanceToLine2D(a.Pos2, c2->AsLine().Pos1, c2->AsLine().LineDir())
                                   : c2->DistanceToPoint(a.Pos2);
    EXPECT_LT(d1, 1e-6) << "arc " << i;
    EXPECT_LT(d2, 1e-6) << "arc " << i;
  }
}

// Two lines from the origin along the positive axes. As carriers they divide the plane into four
// quadrants, so radius 2 gives four circles with centres at (2, 2), (-2, 2), (-2, -2) and (2, -2).
void CrossingLines(T2DElemList& l)
{
  l.AddLine(0, 0, 10, 0);
  l.AddLine(0, 0, 0, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TangentCircles,
    ::testing::Values(
        TangentCase{{"RadiusCrossingLines"}, CrossingLines, true, 2, {}, 4},
        TangentCase{{"RadiusLineAndCircle"},
                    [](T2DElemList& l) {
                      // Centres lie at y = 1 or y = -1 and at distance 3 + 1 = 4 or 3 - 1 = 2 from
                      // (0, 0.5). Each of the four combinations meets in two points, which makes
                      // 8.
                      l.AddLine(0, 0, 10, 0);
                      l.AddCircle(0, 0.5, 3);
                    },
                    true, 1, {}, 8},
        TangentCase{{"RadiusLineAndArc"},
                    [](T2DElemList& l) {
                      l.AddLine(0, 0, 10, 0);
                      // release gives up the pointer, so from here on the list has to own the arc.
                      // The count is the same 8 as for the full circle, since the short arc stands
                      // for its whole carrier.
                      l.Add(Arc({0, 0.5}, 3, 0, 1, true).release());
                    },
                    true, 1, {}, 8},
        TangentCase{{"RadiusTwoCircles"},
                    [](T2DElemList& l) {
                      // The centres are 5 apart and a solution is 4 or 2 away from each. 4 and 4,
                      // 4 and 2, and 2 and 4 give two points each; 2 and 2 cannot reach across 5,
                      // so the total is 6.
                      l.AddCircle(0, 0, 3);
                      l.AddCircle(5, 0, 3);
                    },
                    true, 1, {}, 6},
        TangentCase{{"PointBetweenParallelLines"},
                    [](T2DElemList& l) {
                      // Circles touching both lines have radius 5 and centres on y = 5. From (3,
                      // 5) that allows (-2, 5) and (8, 5). A point at y = 12, as in the next case,
                      // is 7 away from that middle line and out of reach.
                      l.AddLine(0, 0, 10, 0);
                      l.AddLine(0, 10, 10, 10);
                    },
                    false, 0, {3, 5}, 2},
        TangentCase{{"PointOutsideParallelLines"},
                    [](T2DElemList& l) {
                      l.AddLine(0, 0, 10, 0);
                      l.AddLine(0, 10, 10, 10);
                    },
                    false, 0, {3, 12}, 0},
        TangentCase{{"PointInAnAngle"}, CrossingLines, false, 0, {2, 1}, 2},
        TangentCase{{"PointOnALine"}, CrossingLines, false, 0, {3, 0}, 2},
        TangentCase{{"PointAtTheVertex"}, CrossingLines, false, 0, {0, 0}, 0},
        TangentCase{{"PointLineAndCircle"},
                    [](T2DElemList& l) {
                      l.AddLine(0, 0, 10, 0);
                      l.AddCircle(0, 5, 2);
                    },
                    false, 0, {4, 1}, 4},
        TangentCase{{"PointOnLineAndCircle"},
                    [](T2DElemList& l) {
                      // The circle comes first here, to cover the other order of elements. The
                      // point lies on the line, so it must be the touch point and the centres lie
                      // at x = 4, with y = 37/14 for an outer touch and 37/6 for an inner one.
                      l.AddCircle(0, 5, 2);
                      l.AddLine(0, 0, 10, 0);
                    },
                    false, 0, {4, 0}, 2},
        TangentCase{{"PointTwoCircles"},
                    [](T2DElemList& l) {
                      l.AddCircle(0, 0, 2);
                      l.AddCircle(10, 0, 2);
                    },
                    false, 0, {5, 3}, 4},
        TangentCase{{"PointInLineWithTwoCentres"},
                    [](T2DElemList& l) {
                      // The point lies midway between equal circles, so the centres are at (5,
                      // 5.25) and (5, -5.25). Their distance to either given centre is 7.25, which
                      // is 5.25 + 2.
                      l.AddCircle(0, 0, 2);
                      l.AddCircle(10, 0, 2);
                    },
                    false, 0, {5, 0}, 2}),
    CaseName());

TEST(TangentArcs, ComposedOperationsGiveTwoArcsPerCircle)
{
  T2DLine a({0, 0}, {10, 0});
  T2DLine b({0, 0}, {0, 10});
  T2DElemList arcs;
  // Four circles of radius 2 give eight arcs, and the two circles through (2, 1) give four. The
  // counts match the table above times two.
  MakeTangentArcsByRadius(a, b, arcs, 2);
  EXPECT_EQ(arcs.Count(), 8);
  T2DElemList through;
  MakeTangentArcsThroughPoint(a, b, {2, 1}, through);
  EXPECT_EQ(through.Count(), 4);
}

TEST(TangentArcs, ChooseOnEmptyListChangesNothing)
{
  T2DLine a({0, 0}, {10, 0});
  T2DLine b({0, 0}, {0, 10});
  T2DElemList none;
  // With nothing to choose from the result is null, and the lines keep their start points because
  // trimming depends on a chosen arc.
  EXPECT_FALSE(ChooseTangentArc(a, b, {1, 1}, none, true));
  EXPECT_TRUE(PointNear(a.Pos1, {0, 0}));
  EXPECT_TRUE(PointNear(b.Pos1, {0, 0}));
}

TEST(TangentArcs, ChooseTrimsBothElements)
{
  T2DLine a({0, 0}, {10, 0});
  T2DLine b({0, 0}, {0, 10});
  T2DElemList arcs;
  MakeTangentArcsByRadius(a, b, arcs, 2);
  // The short clockwise arc of the circle in the first quadrant runs from (2, 0) to (0, 2).
  const auto chosen = ChooseTangentArc(a, b, {0.7, 0.7}, arcs, true);
  ASSERT_TRUE(chosen);
  // The picked position lies close to the short arc, whose nearest point to the corner is about
  // (0.59, 0.59).
  EXPECT_TRUE(PointNear(chosen->Center, {2, 2}));
  EXPECT_TRUE(PointNear(chosen->Pos1, {2, 0}));
  EXPECT_TRUE(PointNear(chosen->Pos2, {0, 2}));
  EXPECT_FALSE(chosen->ArcDir);
  // Both lines are cut at the arc and also turned round: line a ran from (0, 0) to (10, 0) and now
  // runs from (10, 0) to (2, 0). MakeFilletArc, by contrast, kept the direction of its lines in
  // the test with perpendicular lines.
  EXPECT_TRUE(PointNear(a.Pos1, {10, 0}));
  EXPECT_TRUE(PointNear(a.Pos2, {2, 0}));
  EXPECT_TRUE(PointNear(b.Pos1, {0, 10}));
  EXPECT_TRUE(PointNear(b.Pos2, {0, 2}));
}

TEST(TangentArcs, CandidatesThatAreNotArcsGiveNil)
{
  T2DLine a({0, 0}, {10, 0});
  T2DLine b({0, 0}, {0, 10});
  T2DElemList circles;
  // This list holds whole circles, as they are before the split into arcs. Choosing from it has to
  // give null and leave line a untouched.
  CalcTangentCirclesByRadius(a, b, circles, 2);
  EXPECT_FALSE(ChooseTangentArc(a, b, {2, 2}, circles, true));
  EXPECT_TRUE(PointNear(a.Pos1, {0, 0}));
}

}  // namespace
