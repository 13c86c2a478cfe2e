/*
 * Checks the plane geometry routines: angles, arc sweeps, points on shapes, intersections, nearest
 * points, constructions and snapping. The intersection routines use one code variable both ways:
 * it carries the mode in and the result out, so it must be set again before each call. Results 0,
 * 1 and 2 count the points found, while 5, 254 and 255 mark parallel, coinciding or otherwise
 * special cases. When two points are returned, pb is the first and pa the second.
 */
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/tests/Draft2DTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// Compares each coordinate with an absolute tolerance; checks written with EXPECT_EQ rely on Pnt's
// own equality instead.
void ExpectPnt(const Pnt& want, const Pnt& got, double tol = 1e-9)
{
  EXPECT_NEAR(want.xp, got.xp, tol);
  EXPECT_NEAR(want.yp, got.yp, tol);
}

using PlaneGeometry = TEditorTest;

TEST_F(PlaneGeometry, AnglesTreatTinyComponentsAsZero)
{
  // The x component of 0.00005 counts as zero, so the result is a right angle and not one that is
  // 0.00005 short of it.
  EXPECT_DOUBLE_EQ(Pi / 2, PntAngle({0, 0}, {0.00005, 1}));
  EXPECT_DOUBLE_EQ(Pi, PntAngle({0, 0}, {-1, 0}));
  // Coinciding points have no direction and give 0.
  EXPECT_EQ(0, PntAngle({0, 0}, {0, 0}));
  // Angles run from 0 up to a full turn, so straight down is 3π/2 and not -π/2.
  EXPECT_DOUBLE_EQ(3 * Pi / 2, PntAngle({0, 0}, {0, -2}));
  EXPECT_DOUBLE_EQ(Pi / 4, PntAngle({0, 0}, {1, 1}));
  EXPECT_DOUBLE_EQ(3 * Pi / 4, PntAngle({0, 0}, {-1, 1}));
  EXPECT_DOUBLE_EQ(5 * Pi / 4, PntAngle({0, 0}, {-1, -1}));
  EXPECT_DOUBLE_EQ(7 * Pi / 4, PntAngle({0, 0}, {1, -1}));
  EXPECT_DOUBLE_EQ(Pi / 2, VectorAngle(0, 3));
}

TEST_F(PlaneGeometry, DegreesAreRoundedAndNotNormalised)
{
  // Whole turns are dropped but the sign is kept: 390 degrees gives 30, while -90 does not become
  // 270.
  EXPECT_EQ(0, AngleToDegrees(2 * Pi));
  EXPECT_EQ(90, AngleToDegrees(Pi / 2));
  EXPECT_EQ(-90, AngleToDegrees(-Pi / 2));
  EXPECT_EQ(30, AngleToDegrees(2 * Pi + Pi / 6));
}

TEST_F(PlaneGeometry, ArcSweepsFollowTheirSense)
{
  // The initialiser lists the sense, the start, the end and the centre. True runs
  // counterclockwise, a quarter turn here; false takes the remaining three quarters between the
  // same points.
  EXPECT_DOUBLE_EQ(Pi / 2, DugaSweepAngle({true, {1, 0}, {0, 1}, {0, 0}}));
  EXPECT_DOUBLE_EQ(3 * Pi / 2, DugaSweepAngle({false, {1, 0}, {0, 1}, {0, 0}}));
  // Equal ends mean a full circle, not an empty arc.
  EXPECT_DOUBLE_EQ(2 * Pi, DugaSweepAngle({true, {1, 0}, {1, 0}, {0, 0}}));
}

TEST_F(PlaneGeometry, PointsOnASegmentUseTheToleranceAndASmallSlack)
{
  const LIN l{{0, 0}, {1, 0}};
  EXPECT_TRUE(PntOnLin({1.0005, 0}, l)); // within Eps2D of the end
  {
    // With the tolerance this small, only the built-in slack is left: 0.0001 beyond the end still
    // passes and 0.0002 does not.
    TEps2DGuard eps(1e-7);
    EXPECT_TRUE(PntOnLin({1.0001, 0}, l));
    EXPECT_FALSE(PntOnLin({1.0002, 0}, l));
  }
  EXPECT_FALSE(PntOnLin({0.5, 0.002}, l));
  EXPECT_FALSE(PntOnLin({0, 0}, LIN{{1, 1}, {1, 1}}));
  // Unlike the segment test above, PntOnLine accepts a distant point when the two points defining
  // the line coincide.
  EXPECT_TRUE(PntOnLine({5, 5}, {1, 1}, {1, 1}));
  EXPECT_TRUE(PntOnOkr({0, 1.0005}, {{0, 0}, 1}));
  EXPECT_TRUE(PntOnDuga({0, 1}, {true, {1, 0}, {-1, 0}, {0, 0}}));
  EXPECT_FALSE(PntOnDuga({0, -1}, {true, {1, 0}, {-1, 0}, {0, 0}}));
  EXPECT_TRUE(PntOnDuga({0, -1}, {false, {1, 0}, {-1, 0}, {0, 0}}));
  // 0.001 off the circle is already too far, whereas 0.0005 was accepted above.
  EXPECT_FALSE(PntOnDuga({0, 1.001}, {true, {1, 0}, {-1, 0}, {0, 0}}));
}

// The arc test orders directions without angles; it must agree with the sweeps of
// the arcs, on the axes and next to them too.
TEST_F(PlaneGeometry, PointsOnArcsAgreeWithTheSweeps)
{
  const Pnt c{3, -2};
  const double r = 5;
  std::vector<double> angles;
  for (int k = 0; k < 48; ++k)
    angles.push_back(k * Pi / 24);
  // Adds directions 0.00001 to either side of each axis. The one below 0 is moved up by a full
  // turn so that the angles stay positive.
  for (double a : {0.0, Pi / 2, Pi, 3 * Pi / 2}) {
    angles.push_back(a + 0.00001);
    angles.push_back(a - 0.00001 + (a == 0 ? 2 * Pi : 0));
  }
  const auto at = [&](double a) { return Pnt{c.xp + r * std::cos(a), c.yp + r * std::sin(a)}; };
  int checked = 0;
  for (bool orn : {true, false})
    for (size_t i = 0; i < angles.size(); i += 3)
      for (size_t j = 1; j < angles.size(); j += 5) {
        const DUGA d{orn, at(angles[i]), at(angles[j]), c};
        for (double a : angles) {
          const Pnt p = at(a);
          // The ends are tested first because the sweep from the start to itself is a full turn,
          // which would wrongly put the start outside the arc. Any other point belongs to the arc
          // if its sweep from the start does not exceed that of the arc.
          const bool want = PntEqual(p, d.pl1) || PntEqual(p, d.pl2) ||
                            DugaSweepAngle({orn, d.pl1, p, c}) <= DugaSweepAngle(d);
          ASSERT_EQ(want, PntOnDuga(p, d)) << orn << " " << angles[i] << " " << angles[j] << " " << a;
          ++checked;
        }
      }
  // Keeps the test from passing with empty loops. There are 56 angles, so the strides give 2 × 19
  // × 11 × 56 = 23408 checks.
  EXPECT_GT(checked, 5000);
}

TEST_F(PlaneGeometry, ArcsThroughThreePointsPassTheirMiddlePoint)
{
  const Pnt c{1, 1};
  for (int i = 0; i < 24; ++i)
    for (int k = 1; k < 24; k += 2) {
      // The largest span, 23π/12 + 0.1 or about 6.12, stays below a full turn, so a2 lies halfway
      // along the counterclockwise arc from a1 to a3.
      const double a1 = i * Pi / 12, a3 = a1 + k * Pi / 12 + 0.1, a2 = (a1 + a3) / 2;
      const auto at = [&](double a) { return Pnt{c.xp + 2 * std::cos(a), c.yp + 2 * std::sin(a)}; };
      DUGA d;
      ASSERT_TRUE(DugaBy3Pnt(at(a1), at(a2), at(a3), d));
      EXPECT_TRUE(d.ORN) << i << " " << k;
      EXPECT_TRUE(PntOnDuga(at(a2), d));
      // The same points in reverse order must give the opposite sense.
      ASSERT_TRUE(DugaBy3Pnt(at(a3), at(a2), at(a1), d));
      EXPECT_FALSE(d.ORN) << i << " " << k;
    }
}

struct TLinCase {
  const char* Name;
  LIN A, B;
  // 0 accepts a crossing only within both segments; 1 treats them as endless lines.
  uint8_t Mode;
  uint8_t Segments; // code of IntersectLinSegments
  uint8_t Lines;    // code of IntersectLinLines
  Pnt P;            // the point when the lines cross
};

class LinIntersectionTest : public TEditorTest, public ::testing::WithParamInterface<TLinCase> {};

TEST_P(LinIntersectionTest, GivesItsCode)
{
  const TLinCase& c = GetParam();
  uint8_t code = c.Mode;
  // Starts away from each expected point, so that a point left unwritten is noticed.
  Pnt p{-7, -7};
  IntersectLinSegments(c.A, c.B, code, p);
  EXPECT_EQ(c.Segments, code);
  // A result of 0 is included: the crossing is stored even when it lies outside the segments, (3,
  // 0) for CrossOutside. Codes 5 and 255 have no single point to compare.
  if (code != 5 && code != 255)
    ExpectPnt(c.P, p);
  // The first call has replaced the mode with its result.
  code = c.Mode;
  IntersectLinLines(c.A, c.B, code, p);
  EXPECT_EQ(c.Lines, code);
}

// The two functions differ for collinear segments: a partial overlap or a gap gives 5 for segments
// but 255 for lines, while a segment inside the other gives 255 for both. The parallels y = 1 and
// y = -1 are equally far from the origin, so a comparison of distances without sign would take
// them for one line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinIntersectionTest,
    ::testing::Values(TLinCase{"Crossing", {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, 0, 1, 1, {1, 1}},
                      TLinCase{"CrossOutside", {{0, 0}, {1, 0}}, {{3, -1}, {3, 1}}, 0, 0, 0, {3, 0}},
                      TLinCase{"CrossOutsideLineMode", {{0, 0}, {1, 0}}, {{3, -1}, {3, 1}}, 1, 1, 1, {3, 0}},
                      TLinCase{"Inside", {{0, 0}, {3, 0}}, {{1, 0}, {2, 0}}, 0, 255, 255, {}},
                      TLinCase{"PartialOverlap", {{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}, 0, 5, 255, {}},
                      TLinCase{"Parallel", {{0, 0}, {2, 0}}, {{0, 1}, {2, 1}}, 0, 5, 5, {}},
                      TLinCase{"ParallelsAroundTheOrigin", {{0, 1}, {2, 1}}, {{0, -1}, {2, -1}}, 0, 5, 5, {}},
                      TLinCase{"OppositeDirections", {{0, 1}, {2, 1}}, {{5, 1}, {3, 1}}, 0, 5, 255, {}},
                      TLinCase{"TouchingEnds", {{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, 0, 1, 1, {1, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TCircleCase {
  const char* Name;
  OKR A, B;
  uint8_t Code;
  Pnt Pb, Pa;
};

class CircleIntersectionTest : public TEditorTest, public ::testing::WithParamInterface<TCircleCase> {};

TEST_P(CircleIntersectionTest, GivesItsCodeAndPointsInOrder)
{
  const TCircleCase& c = GetParam();
  uint8_t code = 1; // the mode is ignored
  // The cases without a meeting point expect default points, so the call must overwrite these
  // values even then.
  Pnt pa{9, 9}, pb{9, 9};
  IntersectOkrOkr(c.A, c.B, code, pa, pb);
  EXPECT_EQ(c.Code, code);
  // Looser than the default because near a touching position the square root magnifies rounding
  // errors.
  ExpectPnt(c.Pb, pb, 1e-6);
  ExpectPnt(c.Pa, pa, 1e-6);
}

// Unit circles with centres 1 apart meet halfway, at 0.5, and at a height of √(1 - 0.25).
const double H = std::sqrt(0.75);

// For centres on one level the upper point comes first, and swapping the circles does not change
// that. A touching pair stores its single point in both outputs. Identical circles give 254 and
// concentric ones 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, CircleIntersectionTest,
    ::testing::Values(TCircleCase{"Same", {{0, 0}, 1}, {{0, 0}, 1}, 254, {}, {}},
                      TCircleCase{"Concentric", {{0, 0}, 1}, {{0, 0}, 2}, 5, {}, {}},
                      TCircleCase{"TouchOutside", {{0, 0}, 1}, {{2, 0}, 1}, 1, {1, 0}, {1, 0}},
                      TCircleCase{"TwoLevel", {{0, 0}, 1}, {{1, 0}, 1}, 2, {0.5, H}, {0.5, -H}},
                      TCircleCase{"TwoLevelSwapped", {{1, 0}, 1}, {{0, 0}, 1}, 2, {0.5, H}, {0.5, -H}},
                      TCircleCase{"TouchInsideLevel", {{0, 0}, 2}, {{1, 0}, 1}, 1, {2, 0}, {2, 0}},
                      TCircleCase{"TouchInsideLevelSmallFirst", {{1, 0}, 1}, {{0, 0}, 2}, 1, {2, 0}, {2, 0}},
                      TCircleCase{"TouchInsideLeft", {{0, 0}, 2}, {{-1, 0}, 1}, 1, {-2, 0}, {-2, 0}},
                      TCircleCase{"InsideApart", {{0, 0}, 3}, {{1, 0}, 1}, 0, {}, {}},
                      TCircleCase{"FarApart", {{0, 0}, 1}, {{3, 0}, 1}, 0, {}, {}},
                      TCircleCase{"TouchInsideVertical", {{0, 0}, 2}, {{0, 1}, 1}, 1, {0, 2}, {0, 2}},
                      TCircleCase{"TwoVertical", {{0, 0}, 1}, {{0, 1}, 1}, 2, {-H, 0.5}, {H, 0.5}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlaneGeometry, ACircleAndALineMeetBeforeAndAfterTheFoot)
{
  uint8_t code = 0;
  Pnt pa, pb;
  // The foot is the point of the line nearest to the centre. Seen from the line's first point
  // towards its second, pb lies before it and pa after it.
  IntersectOkrLine({{0, 0}, 1}, {{-2, 0}, {2, 0}}, code, pa, pb, 0);
  EXPECT_EQ(2, code);
  ExpectPnt({-1, 0}, pb);
  ExpectPnt({1, 0}, pa);
  // A tangent within 1e-4 gives the foot.
  IntersectOkrLin({{0, 0}, 1}, {{-2, 1.00005}, {2, 1.00005}}, code = 0, pa, pb);
  EXPECT_EQ(1, code);
  ExpectPnt({0, 1.00005}, pb);
  // Mode 0 keeps the points on the segment: only the one after the foot is on it.
  pa = {9, 9};
  // The assignment inside the call resets the mode and still passes the variable itself, so the
  // result can come back in it.
  IntersectOkrLin({{0, 0}, 1}, {{0, 0}, {2, 0}}, code = 0, pa, pb);
  EXPECT_EQ(1, code);
  ExpectPnt({1, 0}, pb);
  // With a single point only pb is written; pa keeps what the caller put there.
  ExpectPnt({9, 9}, pa);
  // Line mode takes both.
  IntersectOkrLin({{0, 0}, 1}, {{0, 0}, {2, 0}}, code = 1, pa, pb);
  EXPECT_EQ(2, code);
  ExpectPnt({-1, 0}, pb);
  ExpectPnt({1, 0}, pa);
  IntersectOkrLin({{0, 0}, 1}, {{0, 2}, {2, 2}}, code = 0, pa, pb);
  EXPECT_EQ(0, code);
}

TEST_F(PlaneGeometry, ArcIntersectionsKeepThePointsOnTheArc)
{
  // The upper half of the unit circle, used as the arc in the rest of the test.
  const DUGA upper{true, {1, 0}, {-1, 0}, {0, 0}};
  uint8_t code = 0;
  Pnt pa, pb;
  IntersectDugaLin(upper, {{0, -2}, {0, 2}}, code, pa, pb);
  EXPECT_EQ(1, code);
  ExpectPnt({0, 1}, pb);
  // Mode 1 drops the limits of both shapes, so the lower point appears as well. It comes first
  // because the segment runs upwards.
  IntersectDugaLin(upper, {{0, -2}, {0, 2}}, code = 1, pa, pb);
  EXPECT_EQ(2, code);
  ExpectPnt({0, -1}, pb);
  ExpectPnt({0, 1}, pa);
  // Shared ends come first and need no intersection.
  IntersectDugaLin(upper, {{1, 0}, {3, 0}}, code = 0, pa, pb);
  EXPECT_EQ(1, code);
  ExpectPnt({1, 0}, pb);
  // A single shared end is stored in both outputs, unlike the single point of a circle and a line
  // above.
  ExpectPnt({1, 0}, pa);
  IntersectDugaLin(upper, {{-1, 0}, {1, 0}}, code = 0, pa, pb);
  EXPECT_EQ(2, code);
  // The order follows the segment, which starts at the end of the arc.
  ExpectPnt({-1, 0}, pb);
  ExpectPnt({1, 0}, pa);

  // The circle of the arc itself: 254 with the arc's ends.
  IntersectOkrDuga({{0, 0}, 1}, upper, code = 0, pa, pb);
  EXPECT_EQ(254, code);
  ExpectPnt({1, 0}, pb);
  ExpectPnt({-1, 0}, pa);
  IntersectDugaDuga(upper, upper, code = 1, pa, pb);
  EXPECT_EQ(254, code);
  ExpectPnt({1, 0}, pb);
  // For an arc with itself the mode changes only the points: mode 1 started with the arc's own
  // end, mode 0 leaves both at the origin.
  IntersectDugaDuga(upper, upper, code = 0, pa, pb);
  EXPECT_EQ(254, code);
  ExpectPnt({0, 0}, pb);
  ExpectPnt({0, 0}, pa);

  // The circles meet at (0, 1) and (0, -1); only the first lies on both arcs.
  IntersectDugaDuga(upper, {true, {2, 1}, {2, -1}, {1, 0}}, code = 0, pa, pb);
  // The second arc has radius √2 and sweeps 270 degrees, from 45 through 180 to 315, so it holds
  // both points. It is the upper arc that rules out (0, -1).
  EXPECT_EQ(1, code);
  ExpectPnt({0, 1}, pb, 1e-9);
  IntersectDugaDuga(upper, {true, {2, 1}, {2, -1}, {1, 0}}, code = 1, pa, pb);
  EXPECT_EQ(2, code);
  ExpectPnt({0, 1}, pb, 1e-9);
  ExpectPnt({0, -1}, pa, 1e-9);
}

TEST_F(PlaneGeometry, FilterOnDugaPassesOtherCodesThrough)
{
  const DUGA upper{true, {1, 0}, {-1, 0}, {0, 0}};
  uint8_t code = 0;
  Pnt pa{3, 3}, pb{3, 3};
  // 5 is not a count of points, so it is returned unchanged, yet the outputs are reset to default
  // points.
  FilterOnDuga(5, {0, 1}, {0, -1}, pa, pb, code, upper);
  EXPECT_EQ(5, code);
  ExpectPnt({}, pa);
  // The first candidate is off the arc, so the second moves up into pb and the count drops to 1.
  FilterOnDuga(2, {0, -1}, {0, 1}, pa, pb, code, upper);
  EXPECT_EQ(1, code);
  ExpectPnt({0, 1}, pb);
  FilterOnDuga(2, {0, 1}, {1, 0}, pa, pb, code, upper);
  EXPECT_EQ(2, code);
  ExpectPnt({0, 1}, pb);
  ExpectPnt({1, 0}, pa);
}

TEST_F(PlaneGeometry, NearestPointsOfSegmentsAndArcs)
{
  Pnt f;
  double d = 0;
  const LIN l{{0, 0}, {2, 0}};
  // Mode 0 projects on the endless line and may leave the segment; mode 1 falls back to the nearer
  // end, here at distance √2.
  NearestPntOnLin(0, {3, 1}, l, f, d);
  ExpectPnt({3, 0}, f);
  EXPECT_DOUBLE_EQ(1, d);
  NearestPntOnLin(1, {3, 1}, l, f, d);
  ExpectPnt({2, 0}, f);
  EXPECT_DOUBLE_EQ(std::sqrt(2.0), d);
  NearestPntOnLin(1, {1, -5}, {{0, 0}, {0, 0}}, f, d); // a degenerate segment ties: pl2
  EXPECT_EQ((Pnt{0, 0}), f);
  NearestPntOnLin(255, {3, 1}, l, f, d);
  EXPECT_EQ(1e21, d);
  // Even a point on the segment gets the distance 1e21 in this mode, so it can never win a search
  // for the smallest distance.
  NearestPntOnLin(255, {1, 0}, l, f, d);
  EXPECT_EQ(1e21, d);

  Pnt q;
  // From the centre all points of the circle are equally near; the one in the direction of angle 0
  // is taken.
  NearestPntOnOkr({0, 0}, {{0, 0}, 2}, d, q);
  ExpectPnt({2, 0}, q);
  NearestPntOnOkr({0, 3}, {{0, 0}, 2}, d, q);
  ExpectPnt({0, 2}, q);
  EXPECT_DOUBLE_EQ(1, d);

  const DUGA upper{true, {1, 0}, {-1, 0}, {0, 0}};
  NearestPntOnDuga(0, {0, 3}, upper, q, d);
  ExpectPnt({0, 1}, q);
  EXPECT_DOUBLE_EQ(2, d);
  // The nearest point of the circle is on the missing lower half, so an end is chosen; x = 0.5 is
  // closer to 1 than to -1.
  NearestPntOnDuga(1, {0.5, -3}, upper, q, d);
  ExpectPnt({1, 0}, q);
  NearestPntOnDuga(255, {0, -3}, upper, q, d);
  EXPECT_EQ(1e21, d);
}

TEST_F(PlaneGeometry, ArcsThroughThreePoints)
{
  DUGA d;
  ASSERT_TRUE(DugaBy3Pnt({1, 0}, {0, 1}, {-1, 0}, d));
  ExpectPnt({0, 0}, d.pl3);
  EXPECT_TRUE(d.ORN);
  ASSERT_TRUE(DugaBy3Pnt({1, 0}, {0, -1}, {-1, 0}, d));
  EXPECT_FALSE(d.ORN);
  // Collinear points have no circle, and the failed call must leave the arc untouched.
  const DUGA before = d;
  EXPECT_FALSE(DugaBy3Pnt({0, 0}, {1, 1}, {2, 2}, d));
  EXPECT_EQ(before, d);
  // Still the lower arc built before the failed call, so its middle is at the bottom.
  ExpectPnt({0, -1}, DugaMiddle(d));
}

TEST_F(PlaneGeometry, ConstructionsAndTransforms)
{
  EXPECT_EQ((Pnt{0, 2}), PolarPnt({0, 0}, Pi / 2, 2));
  Pnt p2{0, 0};
  // The points coincide and give no direction, so the distance is laid off along positive x.
  SetPntDistance({0, 0}, p2, 3);
  EXPECT_EQ((Pnt{3, 0}), p2);
  LIN l{{0, 0}, {3, 0}};
  ExtendLin(l, 1);
  ExpectPnt({4, 0}, l.pl2);
  ExpectPnt({1, 0}, LinThirdPnt({{0, 0}, {3, 0}}));
  // A positive offset goes to the left of the segment's direction, here upwards.
  ExpectPnt({2, 2}, OffsetPntFromLin({{0, 0}, {1, 0}}, {2, 0}, 2));
  Pnt m{1, 1};
  MirrorPnt(m, {{0, 0}, {1, 0}});
  ExpectPnt({1, -1}, m);
  Pnt t{2, 1};
  // Relative to (1, 1) the point is (1, 0); a quarter turn makes it (0, 1), scaling by 2 gives (0,
  // 2), and adding (10, 20) gives (10, 22).
  TransformPnt(t, {1, 1}, Pi / 2, 10, 20, 2);
  ExpectPnt({10, 22}, t);
  Pnt a{3, 1}, b{1, 4};
  // Each coordinate is sorted by itself, so the results are corners of the bounding box and need
  // not be either input point.
  OrderPnts(a, b);
  EXPECT_EQ((Pnt{1, 1}), a);
  EXPECT_EQ((Pnt{3, 4}), b);
  Pnt lo{0, 0}, hi{0, 0};
  ExpandBoundsPnt({-1, 5}, lo, hi);
  EXPECT_EQ((Pnt{-1, 0}), lo);
  EXPECT_EQ((Pnt{0, 5}), hi);
  Pnt left{0, 5}, right{0, 5}, low{0, 5}, high{0, 5};
  // 0.0005 counts as equal to 0 in x, so the new point replaces left although its x is larger.
  // Only high stays, as y = 5 is above 1.
  UpdateExtremePnts({0.0005, 1}, left, right, low, high);
  EXPECT_EQ((Pnt{0.0005, 1}), left);
  EXPECT_EQ((Pnt{0.0005, 1}), right);
  EXPECT_EQ((Pnt{0.0005, 1}), low);
  EXPECT_EQ((Pnt{0, 5}), high);
  double A, B, C;
  Pnt f{7, 7};
  PerpendicularLineThroughPnt({{0, 0}, {2, 0}}, {1, 5}, A, B, C, f);
  ExpectPnt({1, 0}, f);
  LIN s;
  double len = 0;
  PerpendicularToLin({{0, 0}, {2, 0}}, {1, 5}, s, len);
  EXPECT_DOUBLE_EQ(5, len);
  // A, B and C still describe the perpendicular from above and must be replaced by the segment's
  // own line before the next call.
  LinEquation({{0, 0}, {2, 0}}, A, B, C);
  DropPerpendicular({1, 5}, A, B, C, s);
  ExpectPnt({1, 0}, s.pl2);
  Pnt x;
  // The coefficients mean x - 1 = 0, which meets the diagonal at (1, 1).
  EXPECT_TRUE(IntersectLinWithLine({{0, 0}, {2, 2}}, 1, 0, -1, x));
  ExpectPnt({1, 1}, x);
  double X = 5, Y = 5;
  // The second row is twice the first, so there is no unique solution and the outputs keep their
  // values.
  EXPECT_FALSE(SolveLinear2x2(1, 1, 1, 2, 2, 2, X, Y));
  EXPECT_EQ(5, X);
  // Here the constants stand on the same side as the unknowns: x - 1 = 0 and y - 2 = 0.
  EXPECT_TRUE(SolveLinear2x2B(1, 0, -1, 0, 1, -2, X, Y));
  EXPECT_EQ(1, X);
  EXPECT_EQ(2, Y);
}

TEST_F(PlaneGeometry, OrthoSnapAlignsNearTheAxesAndRecordsTheSnap)
{
  Pnt q{10, 0.5};
  OrthoSnapPnt({0, 0}, q); // OrthoZone 0: nothing snaps
  EXPECT_EQ((Pnt{10, 0.5}), q);
  // The flag is set by the call even though the point did not move.
  EXPECT_TRUE(FContext.OrthoSnapped);
  FContext.Drafting.OrthoZone = 7;
  OrthoSnapPnt({0, 0}, q);
  // 0.5 across a length of 10 is about 2.9 degrees off the axis, near enough for this zone; the
  // diagonal further down is not.
  EXPECT_EQ((Pnt{10, 0}), q);
  q = {0.5, -10};
  OrthoSnapPnt({0, 0}, q);
  EXPECT_EQ((Pnt{0, -10}), q);
  // The context records the snapped point, not the one passed in.
  EXPECT_EQ((Pnt{0, -10}), FContext.OrthoP2);
  q = {5, 5};
  OrthoSnapPnt({0, 0}, q);
  EXPECT_EQ((Pnt{5, 5}), q);
}

} // namespace
