// Angles, comparisons, projections, planes, lines, ray hits and boxes of the 3D routines.
#include "geometry/Geometry3D.h"
#include "geometry/tests/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Fixes the results of the 3D helper routines, and above all their borders: which side of a
// tolerance counts as equal, parallel or hit, and what a call leaves behind when it fails. Most
// groups are a table of cases run through one parameterised test, while small helpers are checked
// in sequence in plain tests. Outputs often start at Unset or UnsetVector, so an untouched output
// can be told from a computed one. Ray tests pass their parameter in as well as out, because the
// triangle routine reads it as a limit.
constexpr double Pi = std::numbers::pi;
constexpr double Unset = 12345;
// Far from every point expected below, so a comparison with tolerance 0 shows whether an output
// was written.
const TVector3d UnsetVector{Unset, Unset, Unset};

struct AngleCase : NamedCase<AngleCase> {
  // The routine under test is part of the case, so one table covers degrees and radians; in and
  // out are in the unit of that routine.
  double (*normalize)(double);
  double in, out;
};

class AngleNormalizers : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleNormalizers, BringIntoRange)
{
  const auto& c = GetParam();
  EXPECT_NEAR(c.normalize(c.in), c.out, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AngleNormalizers,
    ::testing::Values(AngleCase{{"Deg180Of540"}, NormalizeAngle180, 540, 180},
                      AngleCase{{"Deg180OfMinus190"}, NormalizeAngle180, -190, 170},
                      AngleCase{{"Deg180Of190"}, NormalizeAngle180, 190, -170},
                      AngleCase{{"Deg180OfMinus540"}, NormalizeAngle180, -540, -180},
                      AngleCase{{"Deg180Of725"}, NormalizeAngle180, 725, 5},
                      AngleCase{{"Deg180OfMinus180"}, NormalizeAngle180, -180, -180},
                      AngleCase{{"Deg360OfMinus90"}, NormalizeAngle360, -90, 270},
                      AngleCase{{"Deg360Of720"}, NormalizeAngle360, 720, 0},
                      AngleCase{{"Deg360Of360"}, NormalizeAngle360, 360, 0},
                      AngleCase{{"Deg360JustBelow360"}, NormalizeAngle360, 359.9995, 0},
                      AngleCase{{"Deg360Of359_998"}, NormalizeAngle360, 359.998, 359.998},
                      AngleCase{{"Deg360Of1080_5"}, NormalizeAngle360, 1080.5, 0.5},
                      AngleCase{{"Deg360OfMinus359"}, NormalizeAngle360, -359, 1},
                      AngleCase{{"RadOfMinusHalfPi"}, NormalizeAngle2Pi, -Pi / 2, 3 * Pi / 2},
                      AngleCase{{"RadOfFivePi"}, NormalizeAngle2Pi, 5 * Pi, Pi},
                      AngleCase{{"RadOfMinusTwoPi"}, NormalizeAngle2Pi, -2 * Pi, 0},
                      AngleCase{{"RadOfMinusSevenHalfPi"}, NormalizeAngle2Pi, -3.5 * Pi, Pi / 2},
                      AngleCase{{"RadOfSeven"}, NormalizeAngle2Pi, 7, 7 - 2 * Pi}),
    CaseName());

TEST(Scalars, ToleranceAndClamp)
{
  EXPECT_TRUE(IsEqualEps(1, 1.0009));
  // The tiny excess over 1.001 keeps rounding from deciding a case that would otherwise sit right
  // on the limit.
  EXPECT_FALSE(IsEqualEps(1, 1.001 + 1e-12));
  // The range is widened by the tolerance at both ends, so 10.0009 and -0.0009 are still inside 0
  // to 10.
  EXPECT_TRUE(InRangeEps(10.0009, 0, 10));
  EXPECT_FALSE(InRangeEps(10.0011, 0, 10));
  EXPECT_TRUE(InRangeEps(-0.0009, 0, 10));
  EXPECT_EQ(ClampValue(5, 10, 0), 10);  // Min tested first
  EXPECT_EQ(ClampValue(-1, 0, 3), 0);
  EXPECT_EQ(ClampValue(4, 0, 3), 3);
  EXPECT_EQ(ClampValue(2, 0, 3), 2);
  EXPECT_EQ(MinOf3(3, -1, 2), -1);
  EXPECT_EQ(MaxOf3(3, -1, 7), 7);
  // The second argument is half the width: 5 and 2 give 3 to 7. A negative one gives a null range.
  const TRanged r = RangeByCenter(5, 2);
  EXPECT_EQ(r.Min, 3);
  EXPECT_EQ(r.Max, 7);
  EXPECT_TRUE(RangeByCenter(5, -1).IsNull());
  double a = 1, b = 2;
  ExchangeDoubles(a, b);
  EXPECT_EQ(a, 2);
  TVector3d u{1, 0, 0}, v{0, 1, 0};
  ExchangeVectors(u, v);
  EXPECT_EQ(u.y, 1);
  EXPECT_EQ(v.x, 1);
}

TEST(Comparisons, StrictTolerances)
{
  // The tolerance applies to each component on its own; a single one that is 0.0011 off makes the
  // vectors unequal.
  EXPECT_TRUE(VectorsEqual({1, 2, 3}, {1.0009, 2, 3}));
  EXPECT_FALSE(VectorsEqual({1, 2, 3}, {1, 2, 3.0011}));
  // The exact form still allows for rounding: a difference of 5e-11 passes and one of 2e-10 does
  // not.
  EXPECT_TRUE(VectorsEqualExact({1, 2, 3}, {1 + 5e-11, 2, 3}));
  EXPECT_FALSE(VectorsEqualExact({1, 2, 3}, {1, 2 + 2e-10, 3}));
  EXPECT_TRUE(IsZeroVector({0.0009, -0.0009, 0}));
  // A component of 0.001 is already too large, so the limit itself is excluded.
  EXPECT_FALSE(IsZeroVector({0, 0, 0.001}));
  EXPECT_TRUE(PlanesEqual({{0, 0, 1}, -5}, {{0, 0, 1.0005}, -5.0005}));
  // Both describe the points with z = 5, but the normals face opposite ways, and the comparison
  // takes orientation into account.
  EXPECT_FALSE(PlanesEqual({{0, 0, 1}, -5}, {{0, 0, -1}, 5})) << "opposite orientation";
  EXPECT_TRUE(VectorsParallel(XAxis, NegXAxis));
  // The angles bracket the limit: 1 - cos is 0.0008 at 0.04 and 0.00125 at 0.05. Directions up to
  // about 2.3 degrees apart therefore pass as parallel, which is much looser than the comparisons
  // above.
  EXPECT_TRUE(VectorsParallel(XAxis, TVector3d{std::cos(0.04), std::sin(0.04), 0}));
  EXPECT_FALSE(VectorsParallel(XAxis, TVector3d{std::cos(0.05), std::sin(0.05), 0}));
}

struct BoxPairCase : NamedCase<BoxPairCase> {
  TVector3d min1, max1, min2, max2;
  bool intersect;
};

class BoxesIntersect : public ::testing::TestWithParam<BoxPairCase> {};

TEST_P(BoxesIntersect, WithinEpsCounts)
{
  const auto& c = GetParam();
  EXPECT_EQ(GabaritsIntersect(c.min1, c.max1, c.min2, c.max2), c.intersect);
  // The boxes are exchanged to show that the tolerance does not favour one of them.
  EXPECT_EQ(GabaritsIntersect(c.min2, c.max2, c.min1, c.max1), c.intersect) << "not symmetric";
}

// A gap of 0.0005 still counts as meeting and one of 0.002 does not. ApartInZOnly overlaps in X
// and Y, so a gap along a single axis must be enough to part the boxes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxesIntersect,
    ::testing::Values(BoxPairCase{{"Overlap"}, {0, 0, 0}, {1, 1, 1}, {0.5, 0.5, 0.5}, {2, 2, 2}, true},
                      BoxPairCase{{"Touching"}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 1, 1}, true},
                      BoxPairCase{{"GapBelowEps"}, {0, 0, 0}, {1, 1, 1}, {1.0005, 1.0005, 1.0005}, {2, 2, 2}, true},
                      BoxPairCase{{"GapAboveEps"}, {0, 0, 0}, {1, 1, 1}, {1.002, 1.002, 1.002}, {2, 2, 2}, false},
                      BoxPairCase{{"ApartInZOnly"}, {0, 0, 0}, {1, 1, 1}, {0, 0, 1.01}, {1, 1, 2}, false},
                      BoxPairCase{{"Nested"}, {0, 0, 0}, {10, 10, 10}, {2, 2, 2}, {3, 3, 3}, true}),
    CaseName());

TEST(ComponentHelpers, InPlaceAndCopies)
{
  // The vector is carried through the in-place calls, so each check relies on the one before it.
  // Tolerance 0 is possible because these small numbers are exact in binary.
  TVector3d v{-1, 2, -3};
  EXPECT_TRUE(VectorNear(VectorAbs(v), {1, 2, 3}, 0));
  AbsVector(v);
  EXPECT_TRUE(VectorNear(v, {1, 2, 3}, 0));
  NegateVector(v);
  EXPECT_TRUE(VectorNear(v, {-1, -2, -3}, 0));
  EXPECT_TRUE(VectorNear(VectorNegated(v), {1, 2, 3}, 0));
  EXPECT_TRUE(VectorNear(VectorMaxComponents({1, 5, -2}, {3, 4, -1}), {3, 5, -1}, 0));
  EXPECT_TRUE(VectorNear(VectorMinComponents({1, 5, -2}, {3, 4, -1}), {1, 4, -2}, 0));
  TVector3d c{1, 5, 9};
  // Cuts from above only: 5 and 9 come down to 4, and 1 stays.
  CapVectorComponents(c, 4);
  EXPECT_TRUE(VectorNear(c, {1, 4, 4}, 0));
  // Changed step by step: (1, 1, 1) becomes (2, 3, 4), then (3, 4, 5), back to (2, 3, 4), then (4,
  // 0, -4) and at last (2, 0, -2). A new step in between changes what the later checks must
  // expect.
  TVector3d a{1, 1, 1};
  AddToVector(a, {1, 2, 3});
  AddScalarToVector(a, 1);
  EXPECT_TRUE(VectorNear(a, {3, 4, 5}, 0));
  SubtractFromVector(a, {1, 1, 1});
  EXPECT_TRUE(VectorNear(a, {2, 3, 4}, 0));
  MultiplyVectorBy(a, {2, 0, -1});
  EXPECT_TRUE(VectorNear(a, {4, 0, -4}, 0));
  ScaleVector(a, 0.5);
  EXPECT_TRUE(VectorNear(a, {2, 0, -2}, 0));
  EXPECT_TRUE(VectorNear(AddVectors({1, 2, 3}, {1, 1, 1}), {2, 3, 4}, 0));
  EXPECT_TRUE(VectorNear(SubtractVectors({1, 2, 3}, {1, 1, 1}), {0, 1, 2}, 0));
  EXPECT_TRUE(VectorNear(VectorDifference({1, 2, 3}, {1, 1, 1}), {0, 1, 2}, 0));
  EXPECT_TRUE(VectorNear(MultiplyVectorComponents({1, 2, 3}, {3, 2, 1}), {3, 4, 3}, 0));
  EXPECT_TRUE(VectorNear(VectorScaled({1, 2, 3}, 2), {2, 4, 6}, 0));
  EXPECT_TRUE(VectorNear(VectorMultiplied({1, 2, 3}, -1), {-1, -2, -3}, 0));
  EXPECT_TRUE(VectorNear(MidPoint3D({0, 0, 0}, {2, 4, 6}), {1, 2, 3}, 0));
  EXPECT_TRUE(VectorNear(LerpVectors({0, 0, 0}, {2, 4, 6}, 0.25), {0.5, 1, 1.5}, 0));
  EXPECT_TRUE(VectorNear(PointOnRay({1, 1, 1}, {1, 0, 0}, 3), {4, 1, 1}, 0));
  // The scale belongs to the second vector: (1, 1, 1) + 3 * (0, 2, 0).
  EXPECT_TRUE(VectorNear(VectorAddScaled({1, 1, 1}, {0, 2, 0}, 3), {1, 7, 1}, 0));
  EXPECT_TRUE(VectorNear(CombineVectors({1, 0, 0}, {0, 1, 0}, 2, 3), {2, 3, 0}, 0));
  // The normal has unit length here: v - 2 (v.n) n with v.n = -1 turns (1, -1, 0) into (1, 1, 0).
  EXPECT_TRUE(VectorNear(ReflectVector({1, -1, 0}, {0, 1, 0}), {1, 1, 0}, 0));
  const TVector2f d = SubtractVectors2f({3, 4}, {1, 1});
  EXPECT_EQ(d.x, 2);
  EXPECT_EQ(Vector2fDifference({3, 4}, {1, 1}).y, 3);
}

struct AxisCase : NamedCase<AxisCase> {
  TVector3d v;
  // 0 for X, 1 for Y and 2 for Z.
  int axis;
};

class Dominant : public ::testing::TestWithParam<AxisCase> {};

TEST_P(Dominant, LargestAbsoluteTiesToLater)
{
  EXPECT_EQ(DominantAxis(GetParam().v), GetParam().axis);
}

// On a tie the later axis wins, so X must be strictly the largest to be chosen. A zero vector is a
// tie of all three and gives Z, which means that a caller gets a usable index but no warning.
INSTANTIATE_TEST_SUITE_P(Cases, Dominant,
                         ::testing::Values(AxisCase{{"X"}, {3, 1, 1}, 0}, AxisCase{{"NegativeX"}, {-5, 1, 1}, 0},
                                           AxisCase{{"Y"}, {1, 3, 1}, 1}, AxisCase{{"Z"}, {1, 1, 3}, 2},
                                           AxisCase{{"TieXY"}, {2, 2, 1}, 1}, AxisCase{{"TieXZ"}, {2, 1, 2}, 2},
                                           AxisCase{{"TieYZ"}, {1, 2, 2}, 2}, AxisCase{{"Zero"}, {0, 0, 0}, 2}),
                         CaseName());

TEST(Lengths, ProductsAndSinglePrecision)
{
  // 4 + 9 + 36 = 49, a whole square, so the length can be compared exactly.
  EXPECT_EQ(VectorLength({2, 3, 6}), 7);
  EXPECT_EQ(VectorLengthSqr({2, 3, 6}), 49);
  EXPECT_EQ(DotProduct({1, 2, 3}, {4, 5, 6}), 32);
  EXPECT_TRUE(VectorNear(CrossProduct(XAxis, YAxis), ZAxis, 0));
  // Exchanging the factors of X cross Y turns the sign of the result.
  EXPECT_TRUE(VectorNear(VectorCross(YAxis, XAxis), NegZAxis, 0));
  EXPECT_EQ(VectorDistance({1, 1, 1}, {3, 4, 7}), 7);
  EXPECT_EQ(VectorDistanceSqr({1, 1, 1}, {3, 4, 7}), 49);
  TVector3d v{0, 3, 4};
  NormalizeVector(v);
  EXPECT_TRUE(VectorNear(v, {0, 0.6, 0.8}, 1e-15));
  EXPECT_TRUE(VectorNear(VectorNormalized({0, 0, -2}), NegZAxis, 0));
  // A zero vector is divided by its zero length and comes out not finite; callers must rule it out
  // beforehand.
  EXPECT_FALSE(std::isfinite(VectorNormalized({0, 0, 0}).x)) << "no zero test";

  const float len = Vector2fLength({1, 1});
  // The expected value is rounded to float as well, since the double root of 2 would not equal a
  // float result.
  EXPECT_EQ(len, static_cast<float>(std::sqrt(2.0)));
  EXPECT_EQ(Vector2fDistance({1, 1}, {4, 5}), 5.0f);
  TVector2f f{3, 4};
  NormalizeVector2f(f);
  EXPECT_FLOAT_EQ(f.x, 0.6f);
  EXPECT_FLOAT_EQ(f.y, 0.8f);
}

struct SegmentCase : NamedCase<SegmentCase> {
  // The point, the two ends of the segment and the expected nearest point.
  TVector3d p, a, b, closest;
};

class Segment : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(Segment, ClosestPointIsClamped)
{
  const auto& c = GetParam();
  EXPECT_TRUE(VectorNear(ClosestPointOnSegment3D(c.p, c.a, c.b), c.closest, 1e-12));
  // The distance must agree with the clamped point, not with the distance to the endless line.
  EXPECT_NEAR(DistanceToSegment3D(c.p, c.a, c.b), VectorDistance(c.p, c.closest), 1e-12);
}

// Oblique projects to the parameter (0, 2, 0).(2, 2, 0) / 8 = 0.5, the middle (1, 1, 0). A segment
// of zero length has no direction to project on, and its first end is returned.
INSTANTIATE_TEST_SUITE_P(Cases, Segment,
                         ::testing::Values(SegmentCase{{"Inside"}, {1, 5, 0}, {0, 0, 0}, {4, 0, 0}, {1, 0, 0}},
                                           SegmentCase{{"BeyondB"}, {9, 1, 1}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}},
                                           SegmentCase{{"BeforeA"}, {-3, 2, 0}, {0, 0, 0}, {4, 0, 0}, {0, 0, 0}},
                                           SegmentCase{{"AtB"}, {4, 2, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}},
                                           SegmentCase{{"Oblique"}, {0, 2, 0}, {0, 0, 0}, {2, 2, 0}, {1, 1, 0}},
                                           SegmentCase{{"ZeroLengthGivesA"}, {5, 5, 5}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}),
                         CaseName());

TEST(Lines, ProjectionsOntoLines)
{
  // The direction has length 2 on purpose, to show which routines expect a unit vector and which
  // do not.
  const TVector3d a{1, 1, 0}, d{2, 0, 0};
  // The parameter counts lengths of d: (4, 2, 0).(2, 0, 0) / 4 = 2, which leads to the point (5,
  // 1, 0).
  EXPECT_DOUBLE_EQ(LineProjectionParam3D({5, 3, 0}, a, d), 2);
  EXPECT_TRUE(VectorNear(ProjectPointOnLine3D({5, 3, 0}, a, d), {5, 1, 0}, 1e-12));
  // The part across the line is (0, 2, 4), hence sqrt(20).
  EXPECT_DOUBLE_EQ(DistanceToLine3D({5, 3, 4}, a, d), std::sqrt(20.0));
  // The order of arguments differs from the call above: the point on the line comes first, then
  // the point to project, then a unit direction.
  EXPECT_TRUE(VectorNear(ProjectPointOnUnitLine3D(a, {5, 3, 0}, XAxis), {5, 1, 0}, 1e-12));
  EXPECT_TRUE(VectorNear(PerpendicularComponent({3, 4, 5}, ZAxis), {3, 4, 0}, 0));
}

TEST(Planes, DistancesAndProjections)
{
  // A plane holds the points where N.p + d = 0, so z = 5 has d = -5.
  const TPlane z5{{0, 0, 1}, -5};
  EXPECT_EQ(PlaneSignedDistance(z5, {1, 2, 7}), 2);
  EXPECT_EQ(PlaneSignedDistance(z5, {1, 2, 3}), -2);
  EXPECT_EQ(DistanceToPlane({1, 2, 3}, z5), 2) << "never negative";
  EXPECT_TRUE(VectorNear(ProjectPointOnPlane({1, 2, 3}, z5), {1, 2, 5}, 0));
  // This one keeps its sign, unlike DistanceToPlane: the point at z = 3 lies 2 below the plane,
  // against the normal.
  EXPECT_EQ(DistanceToPlaneThrough({1, 2, 3}, {0, 0, 5}, ZAxis), -2);
  EXPECT_EQ(PointPlaneDistance({1, 2, 8}, {0, 0, 5}, ZAxis), 3);

  // The normal is not brought to unit length, and d follows it: -(2 * 3) = -6. A caller who needs
  // true distances must pass a unit normal.
  const TPlane byNormal = PlaneByNormalAndPoint({0, 2, 0}, {7, 3, 1});
  EXPECT_EQ(byNormal.N.y, 2) << "normal copied as given";
  EXPECT_EQ(byNormal.d, -6);
  // The normal follows the order of the points by the right-hand rule: X cross Y gives Z.
  const TPlane by3 = PlaneBy3Points({0, 0, 1}, {1, 0, 1}, {0, 1, 1});
  EXPECT_TRUE(VectorNear(by3.N, ZAxis, 1e-15));
  EXPECT_EQ(by3.d, -1);
  // Points on one line have no normal of their own; the result falls back to Z through their
  // height, z = 3, without telling the caller.
  const TPlane collinear = PlaneBy3Points({1, 2, 3}, {2, 2, 3}, {3, 2, 3});
  EXPECT_TRUE(VectorNear(collinear.N, ZAxis, 0));
  EXPECT_EQ(collinear.d, -3);

  EXPECT_EQ(DistanceBetweenPlanes({{0, 0, 1}, -5}, {{0, 0, 1}, -2}), 3);
  // The second plane is -z + 2 = 0, again z = 2, so the signs of d cannot simply be subtracted.
  EXPECT_EQ(DistanceBetweenPlanes({{0, 0, 1}, -5}, {{0, 0, -1}, 2}), 3) << "opposite normals";
}

struct PlanePairCase : NamedCase<PlanePairCase> {
  TPlane p, q;
  bool ok;
  // Not looked at when ok is false.
  TVector3d dir;
  int zeroAxis;  // the coordinate the point has set to zero
};

class PlaneIntersection : public ::testing::TestWithParam<PlanePairCase> {};

TEST_P(PlaneIntersection, LineOnBothPlanes)
{
  const auto& c = GetParam();
  TVector3d dir = UnsetVector, point = UnsetVector;
  ASSERT_EQ(IntersectPlanes(c.p, c.q, dir, point), c.ok);
  if (!c.ok) {
    // On failure the direction is overwritten all the same, with the too short cross product,
    // while the point is left alone. A caller must therefore not rely on an earlier direction
    // surviving.
    EXPECT_LE(dir.Length(), Eps);
    EXPECT_TRUE(VectorNear(point, UnsetVector, 0)) << "point written";
    return;
  }
  // Compared with its sign: the direction is the first normal cross the second, at unit length, so
  // exchanging the planes would turn it round.
  EXPECT_TRUE(VectorNear(dir, c.dir, 1e-12));
  // Compared exactly, because the coordinate is set to zero and not computed.
  EXPECT_EQ(point[c.zeroAxis], 0);
  EXPECT_NEAR(PlaneSignedDistance(c.p, point), 0, 1e-12);
  EXPECT_NEAR(PlaneSignedDistance(c.q, point), 0, 1e-12);
}

// The zeroed coordinate is the one along which the line runs most strongly; along any weaker one
// the line might not reach zero at all. Oblique runs along (1, 1, -2), so z = 0, leaving x + y = 3
// and x - y = 1, the point (2, 1, 0). In NearlyParallel the cross product has length 0.0009 and is
// taken as none.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaneIntersection,
    ::testing::Values(PlanePairCase{{"AlongZ"}, {{1, 0, 0}, -1}, {{0, 1, 0}, -2}, true, ZAxis, 2},
                      PlanePairCase{{"AlongX"}, {{0, 1, 0}, -1}, {{0, 0, 1}, 4}, true, XAxis, 0},
                      PlanePairCase{{"AlongY"}, {{0, 0, 1}, -2}, {{1, 0, 0}, -3}, true, YAxis, 1},
                      PlanePairCase{{"Oblique"}, {{1, 1, 1}, -3}, {{1, -1, 0}, -1}, true,
                                    TVector3d{1, 1, -2} / std::sqrt(6.0), 2},
                      PlanePairCase{{"Parallel"}, {{0, 0, 1}, 0}, {{0, 0, 1}, -5}, false, {}, 0},
                      PlanePairCase{{"NearlyParallel"}, {{0, 0, 1}, 0}, {{0, 0.0009, 1}, -5}, false, {}, 0}),
    CaseName());

struct LinePlaneCase : NamedCase<LinePlaneCase> {
  TVector3d p, d;
  TPlane plane;
  bool ok;
  // Measured in lengths of d, which need not be a unit vector.
  double t;
};

class LinePlane : public ::testing::TestWithParam<LinePlaneCase> {};

TEST_P(LinePlane, ParameterAndPoint)
{
  const auto& c = GetParam();
  double t = Unset;
  TVector3d point = UnsetVector;
  EXPECT_EQ(IntersectLinePlaneParam(c.p, c.d, c.plane, t), c.ok);
  // Both forms must agree on when there is an intersection, so one expected flag serves for the
  // two.
  EXPECT_EQ(IntersectLinePlane(c.p, c.d, c.plane, point), c.ok);
  if (c.ok) {
    EXPECT_NEAR(t, c.t, 1e-9);
    EXPECT_TRUE(VectorNear(point, c.p + c.d * c.t, 1e-9));
  } else {
    // A failed call writes neither the parameter nor the point.
    EXPECT_EQ(t, Unset);
    EXPECT_TRUE(VectorNear(point, UnsetVector, 0));
  }
}

// In Down the height is 5 - 2t = 1, so t = 2. Behind gives -4, because this is a line and not a
// ray, and callers who want a ray must test the sign. A slope of exactly 0.001 still intersects,
// at t = -4000, while 0.0009 counts as parallel.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinePlane,
    ::testing::Values(LinePlaneCase{{"Down"}, {0, 0, 5}, {0, 0, -2}, {{0, 0, 1}, -1}, true, 2},
                      LinePlaneCase{{"Behind"}, {0, 0, 5}, {0, 0, 1}, {{0, 0, 1}, -1}, true, -4},
                      LinePlaneCase{{"Oblique"}, {1, 1, 1}, {1, 1, 1}, {{1, 0, 0}, -4}, true, 3},
                      LinePlaneCase{{"InThePlane"}, {0, 0, 1}, {1, 1, 0}, {{0, 0, 1}, -1}, false, 0},
                      LinePlaneCase{{"AlmostParallel"}, {0, 0, 5}, {1, 0, 0.0009}, {{0, 0, 1}, -1}, false, 0},
                      LinePlaneCase{{"SlopeOfExactlyEps"}, {0, 0, 5}, {0, 0, 0.001}, {{0, 0, 1}, -1}, true, -4000}),
    CaseName());

TEST(LinePlane, ParameterFormTreatsEpsAsParallel)
{
  double t = Unset;
  // The border differs from IntersectLinePlane: a slope of exactly 0.001 is accepted there and
  // refused here, with either sign.
  EXPECT_FALSE(LinePlaneParameter({0, 0, 5}, {0, 0, 0.001}, {0, 0, 1}, ZAxis, t));
  EXPECT_FALSE(LinePlaneParameter({0, 0, 5}, {0, 0, -0.001}, {0, 0, 1}, ZAxis, t));
  EXPECT_EQ(t, Unset);
  EXPECT_TRUE(LinePlaneParameter({0, 0, 5}, {0, 0, -2}, {0, 0, 1}, ZAxis, t));
  EXPECT_EQ(t, 2);
}

struct LinesCase : NamedCase<LinesCase> {
  TVector3d p1, d1, p2, d2;
  bool ok;
  // Kept apart from ok because skew lines fail and still have their parameters written.
  bool paramsSet;
  double t1, t2;
};

class LinesInSpace : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LinesInSpace, ParametersOfTheCrossing)
{
  const auto& c = GetParam();
  double t1 = Unset, t2 = Unset;
  EXPECT_EQ(IntersectLines3D(c.p1, c.d1, c.p2, c.d2, t1, t2), c.ok);
  // The parameters are checked for failed cases too, either against the values written or against
  // the untouched fill.
  EXPECT_NEAR(t1, c.paramsSet ? c.t1 : Unset, 1e-12);
  EXPECT_NEAR(t2, c.paramsSet ? c.t2 : Unset, 1e-12);
  TVector3d point = UnsetVector;
  // The point form writes nothing for skew lines, even though the parameter form does.
  EXPECT_EQ(LinesIntersectionPoint3D(c.p1, c.d1, c.p2, c.d2, point), c.ok);
  EXPECT_TRUE(VectorNear(point, c.ok ? c.p1 + c.d1 * c.t1 : UnsetVector, 1e-12));
}

// The first three crossings each lie in another coordinate plane, so solving in a fixed pair of
// coordinates would fail for some of them. In SkewSetsParameters, t1 = 2 and t2 = 3 lead to (2, 0,
// 0) and (2, 0, 1): they agree in X and Y but are 1 apart in Z, hence no intersection.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinesInSpace,
    ::testing::Values(LinesCase{{"CrossInXY"}, {0, 0, 3}, {1, 0, 0}, {2, -3, 3}, {0, 1, 0}, true, true, 2, 3},
                      LinesCase{{"CrossInXZ"}, {0, 5, 0}, {1, 0, 0}, {3, 5, -2}, {0, 0, 1}, true, true, 3, 2},
                      LinesCase{{"CrossInYZ"}, {7, 0, 0}, {0, 1, 0}, {7, 4, -1}, {0, 0, 1}, true, true, 4, 1},
                      LinesCase{{"CrossOblique"}, {0, 0, 0}, {1, 1, 1}, {2, 0, 2}, {0, 1, 0}, true, true, 2, 2},
                      LinesCase{{"SkewSetsParameters"}, {0, 0, 0}, {1, 0, 0}, {2, -3, 1}, {0, 1, 0}, false, true, 2, 3},
                      LinesCase{{"ParallelUntouched"}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, false, false, 0, 0},
                      LinesCase{{"SameLineUntouched"}, {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {1, 1, 0}, false, false, 0, 0}),
    CaseName());

TEST(Triangles, AreaNormalCollinearity)
{
  EXPECT_DOUBLE_EQ(TriangleArea3D({0, 0, 0}, {4, 0, 0}, {0, 3, 0}), 6);
  EXPECT_TRUE(VectorNear(TriangleNormal({0, 0, 0}, {0, 4, 0}, {0, 0, 3}), XAxis, 1e-15));
  // A triangle shrunk to a point yields Z instead of a vector that is not finite, so the result
  // alone does not show the failure.
  EXPECT_TRUE(VectorNear(TriangleNormal({1, 1, 1}, {1, 1, 1}, {1, 1, 1}), ZAxis, 0));
  // The edges from the first point have a cross product of length 0.009 here and 0.011 below, so
  // the limit lies between the two, well above the 0.001 used elsewhere.
  EXPECT_TRUE(PointsCollinear3D({0, 0, 0}, {1, 0, 0}, {2, 0.009, 0}));
  EXPECT_FALSE(PointsCollinear3D({0, 0, 0}, {1, 0, 0}, {2, 0.011, 0}));
}

struct CircleCase : NamedCase<CircleCase> {
  TVector3d a, b, c;
  bool ok;
  TVector3d center, normal;
};

class CircleThrough3 : public ::testing::TestWithParam<CircleCase> {};

TEST_P(CircleThrough3, CentreAndNormal)
{
  const auto& c = GetParam();
  // The normal is left without a fill because nothing is claimed about it when the call fails;
  // only the centre must stay untouched.
  TVector3d center = UnsetVector, normal;
  ASSERT_EQ(CircleBy3Points3D(c.a, c.b, c.c, center, normal), c.ok);
  if (c.ok) {
    EXPECT_TRUE(VectorNear(center, c.center, 1e-9));
    EXPECT_TRUE(VectorNear(normal, c.normal, 1e-12));
  } else {
    EXPECT_TRUE(VectorNear(center, UnsetVector, 0));
  }
}

const double S2 = std::sqrt(2.0);

// The normal follows the order of the points, so UnitInXY run backwards gives the opposite one.
// TiltedAndMoved has radius 2 about (1, 2, 3), its points lying at (2, 0, 0), (0, S2, -S2) and
// (-2, 0, 0) from there. Two equal points leave the circle open and are refused like points on one
// line.
INSTANTIATE_TEST_SUITE_P(
    Cases, CircleThrough3,
    ::testing::Values(CircleCase{{"UnitInXY"}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, true, {0, 0, 0}, ZAxis},
                      CircleCase{{"Clockwise"}, {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, true, {0, 0, 0}, NegZAxis},
                      CircleCase{{"TiltedAndMoved"},
                                 {1 + 2, 2, 3},
                                 {1, 2 + S2, 3 - S2},
                                 {1 - 2, 2, 3},
                                 true,
                                 {1, 2, 3},
                                 TVector3d{0, 1, 1} / S2},
                      CircleCase{{"Collinear"}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, false, {}, {}},
                      CircleCase{{"TwoEqual"}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, false, {}, {}}),
    CaseName());

// A ray, the limit T it starts with, and whether and where it hits.
struct RayCase : NamedCase<RayCase> {
  TVector3d origin, dir;
  // For the triangle this is an upper limit, usually the nearest hit so far; for the cylinder it
  // has no say in the result.
  double tIn;
  bool hit;
  // Used just for hits; on a miss the parameter must still equal tIn.
  double tOut;
};

// The triangle (0,0,0), (1,0,0), (0,1,0); a ray straight down from (x, y, 1) meets it at
// barycentric u = x, v = y and t = 1.
class RayTriangle : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayTriangle, HitRules)
{
  const auto& c = GetParam();
  // A copy, because the call may replace the limit with the parameter of the hit.
  double t = c.tIn;
  EXPECT_EQ(RayTriangleIntersect(c.origin, c.dir, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, t), c.hit);
  EXPECT_NEAR(t, c.hit ? c.tOut : c.tIn, 1e-12);
}

const TVector3d Down{0, 0, -1};

// The borders are not alike: u has no slack, so -1e-12 already misses, while v and u + v may be
// off by 5e-11 but not by 1e-9. A hit must lie strictly below the limit: 1 is refused at a limit
// of 1 and taken at 1 + 1e-9, so of two equally near triangles the first one tested is kept.
// FromBelowSlanted arrives at (0.2, 0.3, 0) after t = 2. Parallel runs within the plane, straight
// through the triangle, and still misses.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayTriangle,
    ::testing::Values(RayCase{{"Interior"}, {0.25, 0.25, 1}, Down, 100, true, 1},
                      RayCase{{"EdgeV0V1"}, {0.5, 0, 1}, Down, 100, true, 1},
                      RayCase{{"EdgeV0V2"}, {0, 0.5, 1}, Down, 100, true, 1},
                      RayCase{{"EdgeV1V2"}, {0.5, 0.5, 1}, Down, 100, true, 1},
                      RayCase{{"VertexV0"}, {0, 0, 1}, Down, 100, true, 1},
                      RayCase{{"VertexV1"}, {1, 0, 1}, Down, 100, true, 1},
                      RayCase{{"VertexV2"}, {0, 1, 1}, Down, 100, true, 1},
                      RayCase{{"UJustBelowZero"}, {-1e-12, 0.5, 1}, Down, 100, false, 0},
                      RayCase{{"UJustAboveOne"}, {1 + 1e-12, 0, 1}, Down, 100, false, 0},
                      RayCase{{"VWithinSlack"}, {0.5, -5e-11, 1}, Down, 100, true, 1},
                      RayCase{{"VBeyondSlack"}, {0.5, -1e-9, 1}, Down, 100, false, 0},
                      RayCase{{"SumWithinSlack"}, {0.5, 0.5 + 5e-11, 1}, Down, 100, true, 1},
                      RayCase{{"SumBeyondSlack"}, {0.5, 0.5 + 1e-9, 1}, Down, 100, false, 0},
                      RayCase{{"Outside"}, {1, 1, 1}, Down, 100, false, 0},
                      RayCase{{"FromBelowSlanted"}, {0.2, 0.2, -2}, {0, 0.05, 1}, 100, true, 2},
                      RayCase{{"ZeroLimitNeverHits"}, {0.25, 0.25, 1}, Down, 0, false, 0},
                      RayCase{{"EqualLimitIsNoHit"}, {0.25, 0.25, 1}, Down, 1, false, 0},
                      RayCase{{"JustAboveLimitHits"}, {0.25, 0.25, 1}, Down, 1 + 1e-9, true, 1},
                      RayCase{{"BehindOrigin"}, {0.25, 0.25, 1}, {0, 0, 1}, 100, false, 0},
                      RayCase{{"Parallel"}, {-1, 0.2, 0}, {1, 0, 0}, 100, false, 0}),
    CaseName());

TEST(RayTriangle, SmallTriangleFallsBelowTheGeneralTolerance)
{
  // det = 1e-4 < Eps although the ray goes through the middle.
  double t = 100;
  EXPECT_FALSE(RayTriangleIntersect({0.002, 0.002, 1}, Down, {0, 0, 0}, {0.01, 0, 0}, {0, 0.01, 0}, t));
  // As with any miss, the limit survives.
  EXPECT_EQ(t, 100);
}

// The cylinder of radius 1 about Z between z = 0 and z = 2.
class RayCylinder : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayCylinder, SideAndCaps)
{
  const auto& c = GetParam();
  double t = c.tIn;
  // After the parameter come the radius and the lowest and highest z.
  EXPECT_EQ(RayCylinderIntersect(c.origin, c.dir, t, 1, 0, 2), c.hit);
  // Wider than for the triangle, since the parameter has just float precision.
  EXPECT_NEAR(t, c.hit ? c.tOut : c.tIn, 1e-6);
}

// From inside, the exit is reported, through the side or a cap. SideAboveTheTopMisses reaches the
// side at t = 4 with z = 4.6, above the top, and comes down to z = 2 far beyond the cylinder.
// InsideExitsBottomCap has a direction of length 2, so a drop of 1 takes t = 0.5.
// HitOverwritesNearerT replaces 0.5 by 4: the incoming value is no limit here, and a caller
// looking for the nearest hit must compare for itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayCylinder,
    ::testing::Values(RayCase{{"SideHorizontal"}, {-5, 0, 1}, {1, 0, 0}, 100, true, 4},
                      RayCase{{"HorizontalAbove"}, {-5, 0, 3}, {1, 0, 0}, 100, false, 0},
                      RayCase{{"HorizontalMisses"}, {-5, 3, 1}, {1, 0, 0}, 100, false, 0},
                      RayCase{{"TopCapFromAbove"}, {0.5, 0, 5}, {0, 0, -1}, 100, true, 3},
                      RayCase{{"BottomCapFromBelow"}, {0.5, 0, -5}, {0, 0, 1}, 100, true, 5},
                      RayCase{{"SideOblique"}, {-3, 0, 1}, {1, 0, 0.1}, 100, true, 2},
                      RayCase{{"SideAboveTheTopMisses"}, {-5, 0, 5}, {1, 0, -0.1}, 100, false, 0},
                      RayCase{{"VerticalOutside"}, {5, 0, 5}, {0, 0, -1}, 100, false, 0},
                      RayCase{{"InsideExitsSide"}, {0, 0, 1}, {1, 0, 0}, 100, true, 1},
                      RayCase{{"InsideExitsSideOblique"}, {0, 0, 1}, {1, 0, 0.1}, 100, true, 1},
                      RayCase{{"InsideExitsTopCap"}, {0, 0, 1}, {0, 0, 1}, 100, true, 1},
                      RayCase{{"InsideExitsBottomCap"}, {0.3, 0.3, 1}, {0, 0, -2}, 100, true, 0.5},
                      RayCase{{"HitOverwritesNearerT"}, {-5, 0, 1}, {1, 0, 0}, 0.5, true, 4},
                      RayCase{{"AwayFromCylinder"}, {-5, 0, 1}, {-1, 0, 0}, 100, false, 0}),
    CaseName());

TEST(RayCylinder, ParametersAreSinglePrecision)
{
  double t = 0;
  ASSERT_TRUE(RayCylinderIntersect({0.5, 0, 1}, {0, 0, 1}, t, 1, 0, 1.1));
  // A value that survives the trip through float unchanged was already a float; a full double near
  // 0.1 would lose digits.
  EXPECT_EQ(t, static_cast<double>(static_cast<float>(t)));
  EXPECT_NEAR(t, 0.1, 1e-6);
  // This is what the subtraction gives in double precision; the cap's parameter must differ from
  // it.
  EXPECT_NE(t, 1.1 - 1.0);
  // Now for the side, at -3.1 + 2.1 = -1; the t left by the first call does not matter.
  ASSERT_TRUE(RayCylinderIntersect({-3.1, 0, 1}, {1, 0, 0}, t, 1, 0, 2));
  EXPECT_EQ(t, static_cast<double>(static_cast<float>(t)));
  EXPECT_NEAR(t, 2.1, 1e-6);
}

TEST(Boxes, ClosestPointAndDistance)
{
  const TVector3d lo{0, 0, 0}, hi{1, 2, 3};
  EXPECT_TRUE(VectorNear(ClosestPointInGabarits(lo, hi, {0.5, 1, 1}), {0.5, 1, 1}, 0));
  // Each coordinate is clamped alone: -1 rises to 0, 5 falls to 2, and 1 is within range and
  // stays.
  EXPECT_TRUE(VectorNear(ClosestPointInGabarits(lo, hi, {-1, 5, 1}), {0, 2, 1}, 0));
  EXPECT_EQ(DistanceToGabarits(lo, hi, {0.5, 1, 1}), 0);
  // The point is 1 beyond the corner along each axis, hence sqrt(3); an inside point, as above,
  // has distance 0.
  EXPECT_DOUBLE_EQ(DistanceToGabarits(lo, hi, {2, 3, 4}), std::sqrt(3.0));
  EXPECT_DOUBLE_EQ(DistanceToGabarits(lo, hi, {0.5, -4, 1}), 4);
}

struct ExtentCase : NamedCase<ExtentCase> {
  TVector3d min, max;
  TMatrix4 m;
  // Selects the routine that divides by w.
  bool perspective;
  TVector3d expMin, expMax;
};

class TransformedExtent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(TransformedExtent, BoxAroundTheEightCorners)
{
  const auto& c = GetParam();
  // Copies, since the routines replace the box in place.
  TVector3d lo = c.min, hi = c.max;
  if (c.perspective)
    TransformGabaritsPerspective(lo, hi, c.m);
  else
    TransformGabarits(lo, hi, c.m);
  EXPECT_TRUE(VectorNear(lo, c.expMin, 1e-12));
  EXPECT_TRUE(VectorNear(hi, c.expMax, 1e-12));
}

// The sine and cosine of 45 degrees, for the rotated box.
const double H = std::sqrt(0.5);

TMatrix4 Halving()
{
  TMatrix4 m = IdentityMatrix;
  // Every point gets w = 2, so dividing by w halves it, while a routine that ignores w leaves it
  // as it is.
  m[3][3] = 2;
  return m;
}

// The result is the level box around the moved corners, so it can grow: a unit square turned by 45
// degrees spans -H to H in X and 0 to 2H in Y. A mirror exchanges the ends, and min and max must
// be sorted again: X from 1 to 2 becomes -2 to -1, Z from 3 to 6 becomes -12 to -6. The last two
// cases share a box and a matrix and differ just in the division by w.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformedExtent,
    ::testing::Values(ExtentCase{{"Identity"}, {0, 0, 0}, {1, 2, 3}, IdentityMatrix, false, {0, 0, 0}, {1, 2, 3}},
                      ExtentCase{{"Translation"}, {0, 0, 0}, {1, 2, 3}, CreateTranslationMatrix(1, -1, 5), false,
                                 {1, -1, 5}, {2, 1, 8}},
                      ExtentCase{{"RotationWidens"}, {0, 0, 0}, {1, 1, 1}, CreateRotationMatrixZ(Pi / 4), false,
                                 {-H, 0, 0}, {H, 2 * H, 1}},
                      ExtentCase{{"MirrorKeepsMinBelowMax"}, {1, 2, 3}, {2, 4, 6}, CreateScaleMatrix(-1, 1, -2), false,
                                 {-2, 2, -12}, {-1, 4, -6}},
                      ExtentCase{{"PerspectiveDivides"}, {0, 0, 0}, {2, 4, 6}, Halving(), true, {0, 0, 0}, {1, 2, 3}},
                      ExtentCase{{"PlainIgnoresW"}, {0, 0, 0}, {2, 4, 6}, Halving(), false, {0, 0, 0}, {2, 4, 6}}),
    CaseName());

}  // namespace
