// Roots of polynomials up to degree four, ellipse intersections and the nearest point of
// an ellipse.
#include "geometry/Polynomial.h"
#include "geometry/tests/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs the polynomial solvers, the ellipse intersection and the nearest-point routine on tables of
// cases worked out by hand. Outputs are mostly filled with Unset before a call, so a test can tell
// a slot that was written from one left alone. Roots are compared slot by slot, so the order a
// solver reports them in is part of what is fixed here. Ellipse points may come in any order: each
// is put back into both ellipses and compared with its fellows, then the listed points are looked
// for among them. Nearest points are compared with a known answer or with a dense sampling of the
// ellipse.
constexpr double Pi = std::numbers::pi;
// Must differ from every expected root, minimum and coordinate in the tables, since the tests
// compare with it exactly to see that nothing was written.
constexpr double Unset = 12345;

// Coefficients highest power first; the expected roots in the order the solver reports.
struct RootCase : NamedCase<RootCase> {
  // The length picks the solver, so a leading zero matters: {0, 2, -4} is a quadratic whose first
  // coefficient vanishes, not a linear equation.
  std::vector<double> coeffs;
  // -1 means that every x solves the equation, as for 0 = 0; 0 means that there is no real root.
  int count;
  // Holds count entries, or none when count is -1.
  std::vector<double> roots;
};

// Calls the solver of the case's degree and returns the count and all outputs.
int Solve(const std::vector<double>& c, std::array<double, 4>& x)
{
  // Needed before the call: the check for unwritten outputs compares against this fill.
  x.fill(Unset);
  switch (c.size()) {
    case 1:
      return SolveConstantEquation(c[0]);
    case 2:
      return SolveLinearEquation(c[0], c[1], x[0]);
    case 3:
      return SolveQuadraticEquation(c[0], c[1], c[2], x[0], x[1]);
    case 4:
      return SolveCubicEquation(c[0], c[1], c[2], c[3], x[0], x[1], x[2]);
    // Takes any other length as five coefficients, so a case with an empty list would read past
    // the end of the vector.
    default:
      return SolveQuarticEquation(c[0], c[1], c[2], c[3], c[4], x[0], x[1], x[2], x[3]);
  }
}

// One fixture serves all degrees; each table below is a separate instantiation of the same test.
class Roots : public ::testing::TestWithParam<RootCase> {};

TEST_P(Roots, CountOrderAndUntouchedOutputs)
{
  const auto& c = GetParam();
  std::array<double, 4> x;
  // An assertion, because with a wrong count the slot comparisons that follow would say nothing
  // useful.
  ASSERT_EQ(Solve(c.coeffs, x), c.count);
  // The tolerance is far wider than rounding because a repeated root is sensitive: an error of
  // 1e-16 in a coefficient can move a double root by about 1e-8.
  for (size_t i = 0; i < c.roots.size(); ++i)
    EXPECT_NEAR(x[i], c.roots[i], 1e-7) << "root " << i;
  // Starts after the last expected root; with a count of 0 or -1 all four slots must still hold
  // the fill.
  for (size_t i = c.roots.size(); i < x.size(); ++i)
    EXPECT_EQ(x[i], Unset) << "output " << i << " written";
}

// A constant of 1e-31 counts as zero, so any x is a solution and the count is -1, while 5 = 0 has
// no solution and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Constant, Roots,
    ::testing::Values(RootCase{{"Zero"}, {0}, -1, {}}, RootCase{{"BelowEpsTiny"}, {1e-31}, -1, {}},
                      RootCase{{"NonZero"}, {5}, 0, {}}),
    CaseName());

// With a slope of 1e-31 the equation is read as 3 = 0, which has no root, instead of yielding a
// huge x near -3e31.
INSTANTIATE_TEST_SUITE_P(Linear, Roots,
                         ::testing::Values(RootCase{{"Simple"}, {2, -4}, 1, {2}},
                                           RootCase{{"VanishingSlope"}, {1e-31, 3}, 0, {}},
                                           RootCase{{"AllZero"}, {0, 0}, -1, {}}),
                         CaseName());

// The order is that of the formula with the minus sign first, not ascending: for -x^2 + 4 it gives
// (0 - 4) / -2 = 2 and then (0 + 4) / -2 = -2. The two near-double cases fix the tolerance: a
// discriminant of -4e-11 still counts as one double root, one of -4e-10 as none.
INSTANTIATE_TEST_SUITE_P(
    Quadratic, Roots,
    ::testing::Values(RootCase{{"TwoSmallerFirst"}, {1, -3, 2}, 2, {1, 2}},
                      RootCase{{"NegativeLeadKeepsFormulaOrder"}, {-1, 0, 4}, 2, {2, -2}},
                      RootCase{{"Double"}, {1, 2, 1}, 1, {-1}},
                      RootCase{{"DoubleWithinEpsSmall"}, {1, 2, 1 + 1e-11}, 1, {-1}},
                      RootCase{{"NoneJustBelow"}, {1, 2, 1 + 1e-10}, 0, {}},
                      RootCase{{"None"}, {1, 0, 1}, 0, {}},
                      RootCase{{"VanishingLeadIsLinear"}, {0, 2, -4}, 1, {2}},
                      RootCase{{"TinyLeadIsLinear"}, {1e-31, 2, -4}, 1, {2}},
                      RootCase{{"AllZero"}, {0, 0, 0}, -1, {}},
                      RootCase{{"ConstantOnly"}, {0, 0, 5}, 0, {}}),
    CaseName());

// Three real roots come in the order of the cosine formula. For 1, 2, 3 that is 2 - 2/sqrt(3) *
// cos of 30, 150 and -90 degrees, giving 1, 3, 2. With a double root the simple one comes first,
// as in (x + 2)(x - 1)^2 giving -2, 1. A triple root is reported twice, with a count of 2.
INSTANTIATE_TEST_SUITE_P(
    Cubic, Roots,
    ::testing::Values(RootCase{{"ThreeInTrigonometricOrder"}, {1, -6, 11, -6}, 3, {1, 3, 2}},
                      RootCase{{"ThreeScaled"}, {2, -12, 22, -12}, 3, {1, 3, 2}},
                      RootCase{{"OneRealNegativeR"}, {1, 0, 0, -8}, 1, {2}},
                      RootCase{{"OneRealPositiveR"}, {1, 0, 1, 2}, 1, {-1}},
                      RootCase{{"DoubleRootPositiveR"}, {1, 0, -3, 2}, 2, {-2, 1}},
                      RootCase{{"DoubleRootNegativeR"}, {1, -4, 5, -2}, 2, {2, 1}},
                      RootCase{{"TripleRoot"}, {1, -3, 3, -1}, 2, {1, 1}},
                      RootCase{{"VanishingLeadIsQuadratic"}, {0, 1, -3, 2}, 2, {1, 2}},
                      RootCase{{"TinyLeadIsQuadratic"}, {1e-31, 1, -3, 2}, 2, {1, 2}}),
    CaseName());

// With a true fourth-degree term the roots are ascending and a repeated root is listed once, so (x
// - 1)^2 (x - 2)(x - 3) has a count of 3. When the lead vanishes the cubic's own order comes
// through unsorted: 1, 3, 2. A complex pair adds nothing to the count, as in (x^2 + 1)(x - 1)(x -
// 2).
INSTANTIATE_TEST_SUITE_P(
    Quartic, Roots,
    ::testing::Values(RootCase{{"Biquadratic"}, {1, 0, -5, 0, 4}, 4, {-2, -1, 1, 2}},
                      RootCase{{"BiquadraticScaled"}, {2, 0, -10, 0, 8}, 4, {-2, -1, 1, 2}},
                      RootCase{{"FourShifted"}, {1, -10, 35, -50, 24}, 4, {1, 2, 3, 4}},
                      RootCase{{"FourMixedSigns"}, {1, 2, -13, -14, 24}, 4, {-4, -2, 1, 3}},
                      RootCase{{"TwoAndAComplexPair"}, {1, -3, 3, -3, 2}, 2, {1, 2}},
                      RootCase{{"OneDoubleTwoSimple"}, {1, -7, 17, -17, 6}, 3, {1, 2, 3}},
                      RootCase{{"TwoDouble"}, {1, -6, 13, -12, 4}, 2, {1, 2}},
                      RootCase{{"SquareOfDifference"}, {1, 0, -2, 0, 1}, 2, {-1, 1}},
                      RootCase{{"Quadruple"}, {1, -4, 6, -4, 1}, 1, {1}},
                      RootCase{{"ZeroResolventRootTwoReal"}, {1, 0, 0, 0, -1}, 2, {-1, 1}},
                      RootCase{{"ZeroResolventRootDoubleZero"}, {1, 0, 1, 0, 0}, 1, {0}},
                      RootCase{{"AllZeroButLead"}, {1, 0, 0, 0, 0}, 1, {0}},
                      RootCase{{"NoneReal"}, {1, 0, 5, 0, 4}, 0, {}},
                      RootCase{{"NoneRealZeroResolvent"}, {1, 0, 0, 0, 1}, 0, {}},
                      RootCase{{"VanishingLeadIsCubic"}, {0, 1, -6, 11, -6}, 3, {1, 3, 2}},
                      RootCase{{"TinyLeadIsCubic"}, {1e-31, 1, -6, 11, -6}, 3, {1, 3, 2}},
                      RootCase{{"DownToLinear"}, {0, 0, 0, 2, -4}, 1, {2}},
                      RootCase{{"AllZero"}, {0, 0, 0, 0, 0}, -1, {}}),
    CaseName());

TEST(Quartic, UnusableResolventRaises)
{
  // Roots crowded within a tenth: the resolvent's roots fall below the solver's fixed
  // tolerances and its largest comes out negative.
  double x1 = 0, x2 = 0, x3 = 0, x4 = 0;
  // Written out instead of using EXPECT_THROW because the message is checked as well as the type.
  try {
    SolveQuarticEquation(1, 0.13556838756820161, 0.0088688549350300037, 8.5479904520329608e-05,
                         -1.1656702430534215e-05, x1, x2, x3, x4);
    FAIL() << "no exception";
  } catch (const EMLibError& e) {
    EXPECT_STREQ(e.what(), "Can not solve quartic polynomial");
  }
}

TEST(QuadraticRoots, AscendingCoefficientsLargerRootFirst)
{
  double roots[2] = {Unset, Unset};
  // Coefficients run the other way here, constant first, so {-4, 0, 1} is x^2 - 4. The larger root
  // comes first, unlike in SolveQuadraticEquation with a positive lead.
  EXPECT_EQ(QuadraticRoots(std::vector<double>{-4, 0, 1}, roots), 2);
  EXPECT_EQ(roots[0], 2);
  EXPECT_EQ(roots[1], -2);
  // One slot is enough when the polynomial has a double root or none; the size needed depends on
  // the roots found.
  double one[1] = {Unset};
  EXPECT_EQ(QuadraticRoots(std::vector<double>{1, -2, 1}, one), 1);
  EXPECT_EQ(one[0], 1);
  EXPECT_EQ(QuadraticRoots(std::vector<double>{1, 0, 1}, one), 0);
  // The limit itself counts as zero: 1e-40 passes and 1.1e-40 does not.
  EXPECT_TRUE(IsNearZero(1e-40));
  EXPECT_FALSE(IsNearZero(1.1e-40));
}

TEST(QuadraticRoots, ShortArraysAreRangeErrors)
{
  double roots[2];
  // Two coefficients are too few for a quadratic and must raise, not be read as a linear equation.
  EXPECT_THROW(QuadraticRoots(std::vector<double>{1, 2}, roots), std::out_of_range);
  double one[1] = {Unset};
  EXPECT_THROW(QuadraticRoots(std::vector<double>{-4, 0, 1}, one), std::out_of_range);
  // The room for both roots is checked before the first is stored, so a failed call leaves the
  // array as it was.
  EXPECT_EQ(one[0], Unset);
}

struct MinRootCase : NamedCase<MinRootCase> {
  std::vector<double> roots;
  // How many entries from the front are scanned; it may be less than the length of roots but not
  // more.
  int n;
  bool found;
  // Ignored when found is false.
  double min;
};

class MinNonNegative : public ::testing::TestWithParam<MinRootCase> {};

TEST_P(MinNonNegative, SmallestOfTheNonNegative)
{
  const auto& c = GetParam();
  double min = Unset;
  EXPECT_EQ(MinNonNegativeRoot(c.roots, c.n, min), c.found);
  // Without a non-negative root the output keeps the value it had, so a caller must look at the
  // result before using it.
  EXPECT_EQ(min, c.found ? c.min : Unset);
}

// OnlyFirstN gives 4 from {4, 1} with n = 1, since the smaller 1 lies beyond the scanned part.
// Zero counts as non-negative and wins over 2.
INSTANTIATE_TEST_SUITE_P(Cases, MinNonNegative,
                         ::testing::Values(MinRootCase{{"Mixed"}, {-1, 3, 0.5}, 3, true, 0.5},
                                           MinRootCase{{"AllNegative"}, {-1, -2}, 2, false, 0},
                                           MinRootCase{{"ZeroCounts"}, {-1, 0, 2}, 3, true, 0},
                                           MinRootCase{{"OnlyFirstN"}, {4, 1}, 1, true, 4},
                                           MinRootCase{{"NoneScanned"}, {1}, 0, false, 0}),
                         CaseName());

TEST(MinNonNegative, CountBeyondArrayIsRangeError)
{
  double min = 0;
  // A count past the end raises instead of reading beyond the two entries.
  EXPECT_THROW(MinNonNegativeRoot(std::vector<double>{1, 2}, 3, min), std::out_of_range);
}

// The ellipse with centre, semi-axes and the angle of the first axis, as the matrix
// that maps it onto the unit circle.
struct TEllipse {
  double cx, cy, ra, rb, angle;

  T2DMatrix ToCircle() const
  {
    // The centre is moved to the origin first, then the axes are turned level, and scaling comes
    // last; any other order would scale along the wrong directions. For centre (3, 0) and
    // semi-axes 2 and 1, the point (5, 0) goes to (2, 0) and then to (1, 0), on the circle. Both
    // semi-axes must be non-zero.
    return MultiplyMatrix2D(MakeScaleMatrix2D(1 / ra, 1 / rb),
                            MultiplyMatrix2D(MakeRotateMatrix2D(-angle), MakeTranslateMatrix2D(-cx, -cy)));
  }
  // |M p| - 1 times the smaller semi-axis: zero on the ellipse, about the distance near it.
  double Offset(const T2DPoint& p) const
  {
    const T2DPoint q = TransformPoint2D(p, ToCircle());
    // Using the smaller semi-axis keeps the size of the result at or below the true distance. With
    // semi-axes 2 and 1, the point (2.2, 0) maps to length 1.1 and gives 0.1, though it lies 0.2
    // away.
    return (q.Length() - 1) * std::min(ra, rb);
  }
};

struct EllipsesCase : NamedCase<EllipsesCase> {
  TEllipse e1, e2;
  // -1 stands for ellipses that coincide and so share infinitely many points.
  int count;
  std::vector<T2DPoint> points;  // in any order; empty: only checked to lie on both
};

class EllipseIntersection : public ::testing::TestWithParam<EllipsesCase> {};

TEST_P(EllipseIntersection, EveryCommonPointOnce)
{
  const auto& c = GetParam();
  T2DPoint p[4];
  for (auto& q : p)
    q = {Unset, Unset};
  ASSERT_EQ(IntersectEllipses(c.e1.ToCircle(), c.e2.ToCircle(), p[0], p[1], p[2], p[3]), c.count);
  // A count of -1 becomes 0, so no point is checked and the last loop expects all four outputs
  // untouched.
  const int n = std::max(c.count, 0);
  // Makes the tolerance follow the size of the figure: 0.02 for a semi-axis of 20000 but 2e-7 for
  // one of 0.2.
  const double scale = std::max({c.e1.ra, c.e1.rb, c.e2.ra, c.e2.rb});
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(c.e1.Offset(p[i]), 0, 1e-6 * scale) << "point " << i << " off the first ellipse";
    EXPECT_NEAR(c.e2.Offset(p[i]), 0, 1e-6 * scale) << "point " << i << " off the second ellipse";
    // A tangency solved as a double root could come out as two points almost on top of each other;
    // this catches that.
    for (int j = 0; j < i; ++j)
      EXPECT_GT(PointDistance2D(p[i], p[j]), Eps) << "points " << j << " and " << i << " repeat";
  }
  // Looks for listed points among those found, not the reverse, so a case may list just some of
  // its points.
  for (const T2DPoint& e : c.points) {
    bool matched = false;
    for (int i = 0; i < n; ++i)
      matched = matched || PointDistance2D(p[i], e) < 1e-6 * scale;
    EXPECT_TRUE(matched) << "(" << e.x << ", " << e.y << ") not found";
  }
  for (int i = n; i < 4; ++i)
    EXPECT_EQ(p[i].x, Unset) << "output " << i << " written";
}

// Where the ellipses with semi-axes 2, 1 and 1, 2 cross on the diagonal: with x = y, x^2/4 + x^2 =
// 1 gives x = 2/sqrt(5), about 0.894. The scaled cases multiply it by their smaller semi-axis.
const double R45 = 2 / std::sqrt(5.0);

// For ThreeWithOneTangency, putting y^2 = 1 - x^2/4 into (x - 1)^2 + y^2 = 1 leaves x - 1 = x/2 or
// -x/2, so x is 2, where they touch, or 2/3, where y = sqrt(8)/3 on either side. Side by side, the
// ellipses meet halfway at x = 1.5, where y^2 = 7/16.
INSTANTIATE_TEST_SUITE_P(
    Cases, EllipseIntersection,
    ::testing::Values(
        EllipsesCase{{"FourCrossing"}, {0, 0, 2, 1, 0}, {0, 0, 1, 2, 0}, 4,
                     {{R45, R45}, {-R45, R45}, {R45, -R45}, {-R45, -R45}}},
        EllipsesCase{{"FourCrossingMetresAway"},
                     {5000, -3000, 200, 100, 0},
                     {5000, -3000, 100, 200, 0},
                     4,
                     {{5000 + 100 * R45, -3000 + 100 * R45}, {5000 - 100 * R45, -3000 - 100 * R45}}},
        EllipsesCase{{"FourCrossingMillimetres"}, {0, 0, 0.2, 0.1, 0}, {0, 0, 0.1, 0.2, 0}, 4,
                     {{0.1 * R45, 0.1 * R45}}},
        EllipsesCase{{"FourCrossingTenMetres"}, {0, 0, 20000, 10000, 0}, {0, 0, 10000, 20000, 0}, 4,
                     {{10000 * R45, -10000 * R45}}},
        EllipsesCase{{"FourRotated"}, {0, 0, 3, 1, 0.3}, {0.2, 0.1, 2.5, 1.2, 1.4}, 4, {}},
        EllipsesCase{{"FourRotatedLarge"}, {100, 200, 300, 100, 0.3}, {120, 210, 250, 120, 1.4}, 4, {}},
        EllipsesCase{{"ThreeWithOneTangency"}, {0, 0, 2, 1, 0}, {1, 0, 1, 1, 0}, 3,
                     {{2, 0}, {2.0 / 3, std::sqrt(8.0) / 3}, {2.0 / 3, -std::sqrt(8.0) / 3}}},
        EllipsesCase{{"TwoTangentInside"}, {0, 0, 2, 1, 0}, {0, 0, 1, 1, 0}, 2, {{0, 1}, {0, -1}}},
        EllipsesCase{{"TwoCrossingSideBySide"}, {0, 0, 2, 1, 0}, {3, 0, 2, 1, 0}, 2,
                     {{1.5, std::sqrt(7.0) / 4}, {1.5, -std::sqrt(7.0) / 4}}},
        EllipsesCase{{"TwoGeneral"}, {0, 0, 2, 1, 0.2}, {2.5, 1, 1.5, 0.7, 1.0}, 2, {}},
        EllipsesCase{{"OneTouchingOutside"}, {0, 0, 2, 1, 0}, {3, 0, 1, 1, 0}, 1, {{2, 0}}},
        EllipsesCase{{"NoneApart"}, {0, 0, 1, 1, 0}, {10, 0, 1, 1, 0}, 0, {}},
        EllipsesCase{{"NoneNested"}, {0, 0, 5, 3, 0}, {0.5, 0, 1, 1, 0.7}, 0, {}},
        EllipsesCase{{"Coinciding"}, {1, 2, 5, 3, 0.4}, {1, 2, 5, 3, 0.4}, -1, {}}),
    CaseName());

TEST(EllipseIntersection, ResultDoesNotDependOnWhichComesFirst)
{
  const TEllipse a{0, 0, 3, 1, 0.3}, b{0.2, 0.1, 2.5, 1.2, 1.4};
  T2DPoint p[4], q[4];
  ASSERT_EQ(IntersectEllipses(a.ToCircle(), b.ToCircle(), p[0], p[1], p[2], p[3]), 4);
  ASSERT_EQ(IntersectEllipses(b.ToCircle(), a.ToCircle(), q[0], q[1], q[2], q[3]), 4);
  // The points may be reported in another order after the exchange, so each is matched with its
  // nearest instead of by index.
  for (const T2DPoint& x : p) {
    double best = 1e9;
    for (const T2DPoint& y : q)
      best = std::min(best, PointDistance2D(x, y));
    EXPECT_LT(best, 1e-9);
  }
}

// Nearest point by dense sampling, for points where no closed answer is at hand.
double SampledDistance(const T2DPoint& p, double a, double b)
{
  double best = 1e300;
  // With semi-axes up to 10 neighbouring samples lie less than 1.6e-4 apart, so the sampled
  // distance is too large by less than 1e-4, well inside the 1e-3 it is compared with.
  const int n = 400000;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * Pi * i / n;
    best = std::min(best, std::hypot(a * std::cos(t) - p.x, b * std::sin(t) - p.y));
  }
  return best;
}

struct ClosestCase : NamedCase<ClosestCase> {
  T2DPoint p;
  // Semi-axes along X and Y; a may be the smaller one, which the cases named Exchanged use.
  double a, b;
  bool exact;  // expected R and distance given; otherwise compared with sampling
  T2DPoint r;
  double dist;
};

class EllipseClosest : public ::testing::TestWithParam<ClosestCase> {};

TEST_P(EllipseClosest, NearestPointOnTheEllipse)
{
  const auto& c = GetParam();
  T2DPoint r{Unset, Unset};
  const double dist = EllipseClosestPoint(c.p, r, c.a, c.b);
  // Checked first, since a NaN or an unwritten point would make the comparisons below meaningless.
  ASSERT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && r.x != Unset);
  EXPECT_NEAR((r.x / c.a) * (r.x / c.a) + (r.y / c.b) * (r.y / c.b), 1, 1e-4) << "R off the ellipse";
  // Ties the returned distance to the returned point much more tightly than either is tied to the
  // true answer.
  EXPECT_NEAR(dist, PointDistance2D(r, c.p), 1e-9);
  if (c.exact) {
    EXPECT_NEAR(r.x, c.r.x, 1e-5);
    EXPECT_NEAR(r.y, c.r.y, 1e-5);
    EXPECT_NEAR(dist, c.dist, 1e-3);
  } else {
    EXPECT_NEAR(dist, SampledDistance(c.p, c.a, c.b), 1e-3);
  }
}

// On the major axis inside the ellipse the nearest point leaves the axis while |x| < (a^2 - b^2)/a
// = 3.2. For x = 3 it is at 25 * 3/16 = 4.6875 with y = 1.0439558; for 3.5 it is the vertex. Where
// two mirrored points are equally near, the one with the positive coordinate is expected, and the
// centre gives (0, 3).
INSTANTIATE_TEST_SUITE_P(
    Cases, EllipseClosest,
    ::testing::Values(ClosestCase{{"OnMinorAxis"}, {0, 10}, 5, 3, true, {0, 3}, 7},
                      ClosestCase{{"OnMajorAxis"}, {10, 0}, 5, 3, true, {5, 0}, 5},
                      ClosestCase{{"OnNegativeMinorAxis"}, {0, -10}, 5, 3, true, {0, -3}, 7},
                      ClosestCase{{"InsideNearMajorAxis"}, {3, 0}, 5, 3, true, {4.6875, 1.0439558}, 1.984313},
                      ClosestCase{{"InsideNearMajorAxisMirrored"}, {-3, 0}, 5, 3, true, {-4.6875, 1.0439558}, 1.984313},
                      ClosestCase{{"InsideBeyondEvolute"}, {3.5, 0}, 5, 3, true, {5, 0}, 1.5},
                      ClosestCase{{"TinyCoordinatesFoldToAxis"}, {10, 5e-6}, 5, 3, true, {5, 0}, 5},
                      ClosestCase{{"ExchangedAxesOnAxis"}, {10, 0}, 3, 5, true, {3, 0}, 7},
                      ClosestCase{{"ExchangedAxesInside"}, {0, 3}, 3, 5, true, {1.0439558, 4.6875}, 1.984313},
                      ClosestCase{{"CentreGoesToMinorVertex"}, {0, 0}, 5, 3, true, {0, 3}, 3},
                      ClosestCase{{"OutsideFirstQuadrant"}, {4, 4}, 5, 3, false, {}, 0},
                      ClosestCase{{"OutsideThirdQuadrant"}, {-6, -2}, 5, 3, false, {}, 0},
                      ClosestCase{{"InsideGeneral"}, {1, 1}, 5, 3, false, {}, 0},
                      ClosestCase{{"ExchangedAxesGeneral"}, {2, -6}, 3, 5, false, {}, 0},
                      ClosestCase{{"Circle"}, {3, 4}, 2, 2, false, {}, 0},
                      ClosestCase{{"NearMajorAxis"}, {10, 1e-4}, 5, 3, false, {}, 0},
                      ClosestCase{{"UnsettledFarNearMajorAxis"}, {100, 1e-3}, 5, 3, false, {}, 0},
                      ClosestCase{{"UnsettledVeryFar"}, {1000, 0.01}, 5, 3, false, {}, 0},
                      ClosestCase{{"UnsettledFlatEllipse"}, {500, 0.5}, 10, 0.5, false, {}, 0},
                      ClosestCase{{"UnsettledExchangedMirrored"}, {-1e-3, -100}, 3, 5, false, {}, 0}),
    CaseName());

// Eleven Newton steps do not settle here; the answer is still the point near the vertex.
TEST(EllipseClosest, UnsettledNewtonGivesNearVertex)
{
  T2DPoint r{Unset, Unset};
  const double d = EllipseClosestPoint({100, 1e-3}, r, 5, 3);
  EXPECT_NEAR(r.x, 5, 1e-6);
  // The result must stay on the side of the given point, slightly above the axis, and not fold
  // onto the vertex itself.
  EXPECT_GT(r.y, 0);
  EXPECT_LT(r.y, 1e-3);
  EXPECT_NEAR(d, 95, 1e-6);
  // The same with the axes exchanged and both signs turned: the vertex is now (0, -5) and x must
  // stay slightly negative.
  const double e = EllipseClosestPoint({-1e-3, -100}, r, 3, 5);
  EXPECT_NEAR(r.y, -5, 1e-6);
  EXPECT_LT(r.x, 0);
  EXPECT_NEAR(e, 95, 1e-6);
}

}  // namespace
