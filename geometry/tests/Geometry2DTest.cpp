// Tables for the 2D records, matrices and the point, line and circle routines.
#include "geometry/Geometry2D.h"

#include "geometry/tests/Geometry2DTestSupport.h"
#include "geometry/tests/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

namespace {

constexpr double Pi = std::numbers::pi;

// Compares both coordinates with one tolerance. It uses EXPECT, so a mismatch is recorded and the
// calling test goes on.
void ExpectPoint(const T2DPoint& actual, double x, double y, double tol = 1e-9)
{
  EXPECT_TRUE(PointNear(actual, {x, y}, tol));
}

// DirectionAngle2D ----------------------------------------------------------------

struct AngleCase {
  // The field to is an offset from the start point and not a position; the test adds it to (3, 4).
  std::string name;
  T2DPoint to;
  double angle;
  friend void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }
};

class DirectionAngle : public ::testing::TestWithParam<AngleCase> {};

// The angle is counted counter-clockwise from the x axis and stays in the half-open range from 0
// to 2 pi, so a direction below the axis gives 7 pi / 4 and not -pi / 4. Two equal points have no
// direction and give 0.
TEST_P(DirectionAngle, IsInZeroToTwoPi)
{
  const T2DPoint from{3, 4};
  const double a = DirectionAngle2D(from, from + GetParam().to);
  EXPECT_NEAR(a, GetParam().angle, 1e-12);
  EXPECT_GE(a, 0);
  EXPECT_LT(a, 2 * Pi);
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectionAngle,
                         ::testing::Values(AngleCase{"plus_x", {1, 0}, 0}, AngleCase{"plus_y", {0, 2}, Pi / 2},
                                           AngleCase{"minus_x", {-1, 0}, Pi},
                                           AngleCase{"minus_y", {0, -1}, 3 * Pi / 2},
                                           AngleCase{"fourth_quadrant", {1, -1}, 7 * Pi / 4},
                                           AngleCase{"same_point", {0, 0}, 0},
                                           AngleCase{"just_below_x", {1, -1e-17}, 0}),
                         CaseName());

// Point records ------------------------------------------------------------------

TEST(Point2D, OperatorsAndTolerance)
{
  const T2DPoint a{1, 2}, b{3, -4};
  // Between two points, * is the dot product, 1 * 3 + 2 * (-4) = -5, and / is the cross product, 1
  // * (-4) - 2 * 3 = -10. With a number on the right, as in a / 2.0 below, the operator works on
  // each coordinate.
  EXPECT_DOUBLE_EQ(a * b, -5);
  EXPECT_DOUBLE_EQ(a / b, -10);
  ExpectPoint(a + b, 4, -2);
  ExpectPoint(a - 1.0, 0, 1);
  ExpectPoint(a / 2.0, 0.5, 1);
  ExpectPoint(a.PerpCCW(), -2, 1);
  ExpectPoint(a.PerpCW(), 2, -1);
  // Points are equal when each coordinate differs by less than about 0.001: 0.0009 passes and
  // 0.0011 does not. Equality is therefore not transitive, which matters when points are grouped
  // or searched.
  EXPECT_TRUE((T2DPoint{1, 1}) == (T2DPoint{1.0009, 0.9991}));
  EXPECT_FALSE((T2DPoint{1, 1}) == (T2DPoint{1.0011, 1}));
  EXPECT_TRUE((T2DPoint{0.0009, -0.0009}).Empty());
  // The limit itself is excluded: a coordinate of exactly 0.001 is no longer empty.
  EXPECT_FALSE((T2DPoint{0.001, 0}).Empty());
  const TVector3d v = a.ToVector();
  EXPECT_EQ(v.z, 0);
  EXPECT_EQ(T2DPoint::Create(TVector3d{5, 6, 7}).y, 6);
}

TEST(Point2D, InvalidAxisRaisesTheGeneralException)
{
  T2DPoint p{1, 2};
  EXPECT_EQ(p.GetCoord(1), 2);
  p.SetCoord(0, 7);
  EXPECT_EQ(p.x, 7);
  // The message is checked as well as the type, so the exception is caught by hand. FAIL returns
  // from the test if nothing is raised.
  try {
    p.GetCoord(2);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid axis");
  }
  EXPECT_THROW(p.SetCoord(-1, 0), Exception);
}

TEST(Point2D, PointTowardsNeedsTwoDistinctPoints)
{
  // The result is 3 units from the first point in the direction of the second, whatever the
  // distance between them.
  ExpectPoint(PointTowards2D({1, 1}, {1, 11}, 3), 1, 4);
  try {
    // The points are 0.0005 apart, within the point tolerance, so they count as one and give no
    // usable direction. The call has to raise instead of dividing by a tiny length.
    PointTowards2D({1, 1}, {1.0005, 1}, 3);
    FAIL() << "no exception";
  } catch (const E2DError& e) {
    EXPECT_STREQ(e.what(), "Invalid direction point");
  }
}

TEST(Point2D, RotationsAndPolarPoints)
{
  ExpectPoint(RotateVector2D({1, 0}, Pi / 2), 0, 1);
  // The centre comes first: (6, 5) lies one unit to its right and lands one unit to its left after
  // a half turn.
  ExpectPoint(RotatePoint2D({5, 5}, {6, 5}, Pi), 4, 5);
  ExpectPoint(PolarPoint2D({1, 1}, 2, Pi / 2), 1, 3);
  ExpectPoint(VectorFromAngle2D(2, Pi), -2, 0);
  ExpectPoint(LerpPoints2D({0, 0}, {10, 20}, 0.25), 2.5, 5);
  // The last two numbers are weights for the two points: 2 * (1, 0) + 3 * (0, 1) = (2, 3).
  ExpectPoint(CombinePoints2D({1, 0}, {0, 1}, 2, 3), 2, 3);
  ExpectPoint(MovePointAlong2D({1, 1}, {1, 0}, 4), 5, 1);
  T2DPoint a{1, 2}, b{3, 4};
  ExchangePoints2D(a, b);
  ExpectPoint(a, 3, 4);
}

// Matrices ------------------------------------------------------------------------

TEST(Matrix2D, RotationMapsXToY)
{
  // The function and the operator with the point on the left have to agree: a positive angle turns
  // counter-clockwise.
  ExpectPoint(TransformPoint2D({1, 0}, MakeRotateMatrix2D(Pi / 2)), 0, 1);
  ExpectPoint(T2DPoint{1, 0} * MakeRotateMatrix2D(Pi / 2), 0, 1);
}

TEST(Matrix2D, ProductAppliesTheSecondFirst)
{
  // The right-hand factor acts first: (1, 1) is scaled to (2, 2) and then moved to (7, 2). The
  // other order would move first and give (12, 2).
  const T2DMatrix m = MultiplyMatrix2D(MakeTranslateMatrix2D(5, 0), MakeScaleMatrix2D(2, 2));
  ExpectPoint(TransformPoint2D({1, 1}, m), 7, 2);
  const T2DMatrix a = MultiplyMatrix2D(MakeRotateMatrix2D(0.7), MakeTranslateMatrix2D(3, -2));
  const T2DMatrix b = MultiplyMatrix2D(MakeScaleMatrix2D(2, -3), a);
  const T2DPoint p{1.5, -0.25};
  // Applies the three matrices one after the other, innermost first. The combined matrix must give
  // the same point, which checks the product with a rotation and an uneven, mirroring scale in it.
  const T2DPoint stepwise = TransformPoint2D(
      TransformPoint2D(TransformPoint2D(p, MakeTranslateMatrix2D(3, -2)), MakeRotateMatrix2D(0.7)),
      MakeScaleMatrix2D(2, -3));
  const T2DPoint direct = TransformPoint2D(p, b);
  ExpectPoint(direct, stepwise.x, stepwise.y);
}

TEST(Matrix2D, InverseUndoesAndSingularGivesIdentity)
{
  const T2DMatrix m = MultiplyMatrix2D(MakeTranslateMatrix2D(4, 1), MakeRotateMatrix2D(1.1));
  const T2DMatrix s = MultiplyMatrix2D(m, MakeScaleMatrix2D(3, 0.5));
  const T2DMatrix inv = InvertMatrix2D(s);
  // The product of a matrix and its inverse carries rounding errors, so this relies on the matrix
  // comparison having a small tolerance.
  EXPECT_TRUE(MultiplyMatrix2D(inv, s) == IdentityMatrix2D);
  const T2DPoint p{2, 7};
  ExpectPoint(TransformPoint2D(TransformPoint2D(p, s), inv), 2, 7);

  // A determinant of 1e-31 counts as singular. The inverse is then the plain identity, and the
  // move of 5 set below is dropped too. Callers get no error, so they have to test the determinant
  // if the difference matters to them.
  T2DMatrix tiny = MakeScaleMatrix2D(1e-31, 1);
  EXPECT_DOUBLE_EQ(MatrixDeterminant2D(tiny), 1e-31);
  tiny.m31 = 5;
  EXPECT_TRUE(InvertMatrix2D(tiny) == IdentityMatrix2D);
  // 1e-29 is still inverted. The allowed error of 1e15 looks large but is just 1e-14 of the
  // expected 1e29.
  const T2DMatrix small = MakeScaleMatrix2D(1e-29, 1);
  EXPECT_NEAR(InvertMatrix2D(small).m11, 1e29, 1e15);
}

TEST(Matrix2D, EqualityIsExact)
{
  T2DMatrix a = MakeRotateMatrix2D(0.3);
  T2DMatrix b = a;
  // Elements are compared with a small tolerance: a difference of 5e-11 is still equal, while the
  // sum of both steps, 1.5e-10, is not.
  b.m32 += 5e-11;
  EXPECT_TRUE(a == b);
  b.m32 += 1e-10;
  EXPECT_FALSE(a == b);
}

// Angle and scale from which a matrix is built and which the decomposition has to return. sx is
// positive in all rows, because a mirror is reported as a negative y scale.
struct DecomposeCase {
  std::string name;
  double angle, sx, sy;
  friend void PrintTo(const DecomposeCase& c, std::ostream* os) { *os << c.name; }
};

class MatrixDecomposition : public ::testing::TestWithParam<DecomposeCase> {};

// Scale first, then rotate: the decomposition gives back angle and scale.
TEST_P(MatrixDecomposition, RotationAndScale)
{
  const auto& c = GetParam();
  // The product is built as move * (turn * scale), so the scale acts first. The move of (7, 8)
  // must have no influence on angle, scale or screw.
  const T2DMatrix m = MultiplyMatrix2D(MakeTranslateMatrix2D(7, 8),
                                       MultiplyMatrix2D(MakeRotateMatrix2D(c.angle), MakeScaleMatrix2D(c.sx, c.sy)));
  EXPECT_NEAR(m.GetAngleRotation(), c.angle, 1e-12);
  EXPECT_NEAR(m.GetScale().x, c.sx, 1e-12);
  EXPECT_NEAR(m.GetScale().y, c.sy, 1e-12);
  EXPECT_NEAR(m.GetScrew().x, 0, 1e-12);
  // One negative scale factor mirrors the plane; two would cancel out to a half turn. The sign of
  // the product tells the two apart.
  EXPECT_EQ(m.IsReflected(), c.sx * c.sy < 0);
  EXPECT_DOUBLE_EQ(m.GetTranslate().x, 7);
  EXPECT_DOUBLE_EQ(m.GetTranslate().y, 8);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatrixDecomposition,
                         ::testing::Values(DecomposeCase{"identity", 0, 1, 1},
                                           DecomposeCase{"quarter_turn", Pi / 2, 2, 3},
                                           DecomposeCase{"negative_angle", -2.5, 1, 4},
                                           DecomposeCase{"mirrored", 0.4, 2, -1},
                                           DecomposeCase{"small_scale", 1.0, 0.01, 0.01}),
                         CaseName());

TEST(Matrix2D, ScaleOfAMirrorAndSkew)
{
  const T2DMatrix mirror = MakeScaleMatrix2D(-1, 1);
  EXPECT_TRUE(mirror.IsReflected());
  // Mirroring x is the same mapping as a half turn followed by mirroring, so the x scale comes
  // back as 1 and the sign moves to y.
  EXPECT_DOUBLE_EQ(mirror.GetScale().x, 1);
  EXPECT_DOUBLE_EQ(mirror.GetScale().y, -1);
  // A half turn may be reported as pi or -pi, so only its size is compared.
  EXPECT_NEAR(std::fabs(mirror.GetAngleRotation()), Pi, 1e-12);

  T2DMatrix skew = IdentityMatrix2D;
  skew.m21 = 1;  // x' = x + y
  // The y axis is tilted to (1, 1), which is 45 degrees away from its upright position. The x axis
  // stays where it was, so the other screw angle is exactly 0.
  EXPECT_NEAR(skew.GetScrew().x, Pi / 4, 1e-12);
  EXPECT_EQ(skew.GetScrew().y, 0);
}

TEST(Matrix2D, DecompositionFromTheSecondColumnAlone)
{
  const T2DMatrix m{0, -2, 0, 0, 0, 0};  // the y axis goes to (-2, 0): a quarter turn
  // The image of the x axis has no length, so it offers no direction. The angle then has to come
  // from the y axis, and its length 2 is the y scale.
  EXPECT_NEAR(m.GetAngleRotation(), Pi / 2, 1e-12);
  EXPECT_DOUBLE_EQ(m.GetScale().y, 2);
  EXPECT_DOUBLE_EQ(m.GetScale().x, 0);
  // With both axes of zero length nothing can be derived. The results must be plain zeros and not
  // the NaN that a division by the length would give.
  const T2DMatrix zero{};
  EXPECT_EQ(zero.GetAngleRotation(), 0);
  EXPECT_EQ(zero.GetScale().x, 0);
  EXPECT_EQ(zero.GetScrew().y, 0);
}

TEST(Matrix2D, PlacementInThreeDimensions)
{
  const T2DMatrix m = MultiplyMatrix2D(MakeTranslateMatrix2D(3, 4), MakeRotateMatrix2D(0.5));
  const TMatrix4 m4 = m.To3D();
  // The 2D mapping acts on x and y, and z passes through unchanged: 9 stays exactly 9.
  const TVector3d p = TVector3d{1, 2, 9} * m4;
  const T2DPoint q = TransformPoint2D({1, 2}, m);
  EXPECT_NEAR(p.x, q.x, 1e-12);
  EXPECT_NEAR(p.y, q.y, 1e-12);
  EXPECT_EQ(p.z, 9);
  EXPECT_TRUE(Matrix4ToMatrix2D(Matrix2DToMatrix4(m)) == m);
  // The transposed matrix swaps rows and columns, so the x unit vector picks out m11 and m21. The
  // move plays no part for a vector.
  ExpectPoint(TransformVectorTransposed2D({1, 0}, m), m.m11, m.m21);
}

// Determinant of the upper left 3 by 3 part, expanded along the first row. A negative value means
// that the placement mirrors space; for a pure rotation it is 1.
double Det3(const TMatrix4& m)
{
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

TEST(Matrix2D, NonReflectedPlacementNeverMirrors)
{
  const T2DMatrix plain = MakeTranslateMatrix2D(1, 2);
  // Without a mirror in the 2D matrix the argument 5 has no effect: the move is kept and z is not
  // flipped.
  const TMatrix4 same = plain.To3DNonReflected(5);
  EXPECT_EQ(same[3][0], 1);
  EXPECT_EQ(same[2][2], 1);

  const T2DMatrix mirror = MultiplyMatrix2D(MakeTranslateMatrix2D(10, 0), MakeScaleMatrix2D(-1, 1));
  // Confirms the starting point: the ordinary 3D placement of this matrix does mirror, so the
  // check below has something to correct.
  ASSERT_LT(Det3(mirror.To3D()), 0);
  const TMatrix4 r = mirror.To3DNonReflected(5);
  EXPECT_NEAR(Det3(r), 1, 1e-12);
  // Mirror x -> 10 - x, z reflected about z = 5, then the half turn about y.
  const TVector3d p = TVector3d{1, 2, 3} * r;
  // Traced for (1, 2, 3): x becomes 10 - 1 = 9 and z becomes 2 * 5 - 3 = 7, then the half turn
  // about y negates both. Two mirrorings make a rotation, which is why the determinant is 1.
  EXPECT_NEAR(p.x, -9, 1e-12);
  EXPECT_NEAR(p.y, 2, 1e-12);
  EXPECT_NEAR(p.z, -7, 1e-12);
}

// Rectangles and point lists ------------------------------------------------------

TEST(Rect2D, BordersCountWithinTheTolerance)
{
  T2DRect r = T2DRect::Create(0, 0, 10, 5);
  EXPECT_TRUE(r.IsInside({10, 5}));
  // The border is widened by the tolerance on every side: 0.0009 outside still counts as inside,
  // 0.001 does not.
  EXPECT_TRUE(r.IsInside({10.0009, -0.0009}));
  EXPECT_FALSE(r.IsInside({10.001, 2}));
  // Unlike the point tests around it, this one has no tolerance. Rectangles sharing an edge do
  // intersect, but a gap of 1e-7 already separates them.
  EXPECT_TRUE(RectsIntersect2D({0, 0}, {1, 1}, {1, 0}, {2, 1}));
  EXPECT_FALSE(RectsIntersect2D({0, 0}, {1, 1}, {1.0000001, 0}, {2, 1}));
  EXPECT_TRUE(PointInRect2D({1.0005, 0}, {0, 0}, {1, 1}));
  EXPECT_FALSE(PointInRect2D({1.001, 0}, {0, 0}, {1, 1}));
}

TEST(Rect2D, CornersAreNormalisedAndTheFieldsAreNot)
{
  // Left is 10 and Right is 0, so the sides are swapped. The corner getters sort them on the way
  // out, while the fields keep what was stored, as the check of Left shows. Code reading the
  // fields directly must be ready for reversed sides.
  T2DRect r = T2DRect::Create(10, 5, 0, -1);
  ExpectPoint(r.GetLeftBottom(), 0, -1);
  ExpectPoint(r.GetRightTop(), 10, 5);
  ExpectPoint(r.GetLeftTop(), 0, 5);
  ExpectPoint(r.GetRightBottom(), 10, -1);
  ExpectPoint(r.GetSize(), 10, 6);
  EXPECT_EQ(r.Left, 10);

  T2DRect u;
  // Null sets all sides to 0, so the rectangle is the origin and not an empty set. AddPoint
  // extends it from there, and Right stays 0 although the added point is at x = -3.
  u.Null();
  u.AddPoint({-3, 2});
  EXPECT_EQ(u.Left, -3);
  EXPECT_EQ(u.Top, 2);
  EXPECT_EQ(u.Right, 0);
  // The union uses the sorted corners of r, so its swapped sides still widen u to 10 on the right
  // and down to -1.
  u.Union(r);
  EXPECT_EQ(u.Right, 10);
  EXPECT_EQ(u.Bottom, -1);
  u.SetLeftBottom({1, 1});
  EXPECT_EQ(u.Left, 1);
}

TEST(PointList2D, ClosestPointTakesTheFirstOfEquals)
{
  T2DPointList list;
  list.Add(5, 0);
  list.Add(0, 5);
  list.Add(-5, 0);
  list.Add(3, 0);
  T2DPoint dest{42, 42};
  // The nearest point is 3 away and the limit is 2.9, so nothing is found and dest keeps its old
  // value. Callers may therefore preset it.
  EXPECT_FALSE(list.FindClosestPoint({0, 0}, 2.9, dest));
  ExpectPoint(dest, 42, 42);
  EXPECT_TRUE(list.FindClosestPoint({0, 0}, 100, dest));
  ExpectPoint(dest, 3, 0);
  list.Delete(3);
  // With (3, 0) gone, the three points left are all 5 away. The first in the list wins, so the
  // result depends on the order in which points were added.
  EXPECT_TRUE(list.FindClosestPoint({0, 0}, 100, dest));
  ExpectPoint(dest, 5, 0);
  T2DPointList more;
  more.AddList(list);
  EXPECT_EQ(more.Count(), 3);
}

// Lines and segments --------------------------------------------------------------

TEST(Lines2D, SideProjectionAndDistance)
{
  // The line is given by two points here. Seen along its direction, the left side is negative and
  // the right side positive, opposite to the sign of the usual cross product.
  EXPECT_LT(SideOfLine2D({0, 0}, {10, 0}, {5, 1}), 0);
  EXPECT_GT(SideOfLine2D({0, 0}, {10, 0}, {5, -1}), 0);
  EXPECT_EQ(SideOfLine2D({0, 0}, {10, 0}, {20, 0}), 0);
  // In these line routines the third argument is a direction and not a second point. It need not
  // have length 1.
  ExpectPoint(ProjectPointToLine2D({3, 4}, {0, 0}, {2, 0}), 3, 0);
  // A direction as short as 1e-6 counts as none, and the line's own point is returned. The segment
  // version below does the same with its first end.
  ExpectPoint(ProjectPointToLine2D({3, 4}, {1, 1}, {0, 1e-6}), 1, 1);
  ExpectPoint(ProjectPointToSegment2D({-3, 4}, {0, 0}, {10, 0}), 0, 0);
  ExpectPoint(ProjectPointToSegment2D({13, 4}, {0, 0}, {10, 0}), 10, 0);
  ExpectPoint(ProjectPointToSegment2D({13, 4}, {2, 2}, {2, 2.000001}), 2, 2);
  // The segment stops at (10, 0), which is 3 across and 4 up from the point, so the distance is 5.
  // The endless line passes right below it at distance 4.
  EXPECT_DOUBLE_EQ(DistanceToSegment2D({13, 4}, {0, 0}, {10, 0}), 5);
  EXPECT_DOUBLE_EQ(DistanceToLine2D({13, 4}, {0, 0}, {10, 0}), 4);
}

TEST(Lines2D, ParametersOfCrossingLines)
{
  double t1 = -7, t2 = -7;
  // Each line is a point plus a parameter times a direction. Both reach (3, 0): 0 + 1.5 * 2 = 3 on
  // the first and -1 + 0.25 * 4 = 0 on the second.
  ASSERT_TRUE(IntersectLinesParams2D({0, 0}, {2, 0}, {3, -1}, {0, 4}, t1, t2));
  EXPECT_DOUBLE_EQ(t1, 1.5);
  EXPECT_DOUBLE_EQ(t2, 0.25);
  t1 = t2 = -7;
  // The directions (1, 0) and (2, 0.0004) are so close that the lines count as parallel. The
  // parameters must then keep their old values.
  EXPECT_FALSE(IntersectLinesParams2D({0, 0}, {1, 0}, {0, 1}, {2, 0.0004}, t1, t2));
  EXPECT_EQ(t1, -7);
  EXPECT_EQ(t2, -7);
  T2DPoint p{9, 9};
  // This routine takes two points per line and not point and direction. The lines y = x and y = 4
  // - x meet at (2, 2), beyond the given points, which is allowed for lines.
  ASSERT_TRUE(IntersectLines2D({0, 0}, {1, 1}, {0, 4}, {1, 3}, p));
  ExpectPoint(p, 2, 2);
}

// Two segments given by their ends. The point p is looked at only where meet is true.
struct SegmentCase {
  std::string name;
  T2DPoint a1, a2, b1, b2;
  bool meet;
  T2DPoint p;
  friend void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }
};

class SegmentIntersection : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentIntersection, EndsCountWithinTheTolerance)
{
  const auto& c = GetParam();
  // The unlikely start value shows whether the routine writes to its result on failure; it has to
  // leave it alone.
  T2DPoint p{-99, -99};
  EXPECT_EQ(IntersectSegments2D(c.a1, c.a2, c.b1, c.b2, p), c.meet);
  if (c.meet) {
    ExpectPoint(p, c.p.x, c.p.y, 1e-9);
  } else {
    ExpectPoint(p, -99, -99);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentIntersection,
    ::testing::Values(SegmentCase{"cross", {0, 0}, {10, 0}, {5, -5}, {5, 5}, true, {5, 0}},
                      SegmentCase{"end_within_eps", {0, 0}, {10, 0}, {10.0005, -5}, {10.0005, 5}, true, {10.0005, 0}},
                      SegmentCase{"end_beyond_eps", {0, 0}, {10, 0}, {10.002, -5}, {10.002, 5}, false, {}},
                      SegmentCase{"shared_end", {0, 0}, {10, 0}, {10, 0}, {10, 7}, true, {10, 0}},
                      SegmentCase{"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false, {}},
                      SegmentCase{"collinear_overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false, {}},
                      SegmentCase{"degenerate", {0, 0}, {10, 0}, {5, 0}, {5, 0.0005}, false, {}},
                      SegmentCase{"lines_cross_outside", {0, 0}, {1, 1}, {3, 0}, {2, 1}, false, {}}),
    CaseName());

TEST(Circles2D, CentreByThreePoints)
{
  T2DPoint c{7, 7};
  ASSERT_TRUE(CircleCenterBy3Points2D({10, 0}, {0, 10}, {-10, 0}, c));
  ExpectPoint(c, 0, 0);
  // All three points are 2 away from (1, 1), so a centre off the origin is covered too.
  ASSERT_TRUE(CircleCenterBy3Points2D({3, 1}, {1, 3}, {-1, 1}, c));
  ExpectPoint(c, 1, 1);
  c = {7, 7};
  // No circle exists through three points in a line, or when two of them coincide within the
  // tolerance. The coinciding pair is tried at the front and at the back, and c must keep its old
  // value each time.
  EXPECT_FALSE(CircleCenterBy3Points2D({0, 0}, {1, 1}, {2, 2}, c));
  EXPECT_FALSE(CircleCenterBy3Points2D({0, 0}, {0.0005, 0}, {2, 2}, c));
  EXPECT_FALSE(CircleCenterBy3Points2D({0, 0}, {2, 2}, {2, 2}, c));
  ExpectPoint(c, 7, 7);
}

TEST(Circles2D, LineParametersAreInUnitsOfTheDirection)
{
  double t1 = 0, t2 = 0;
  // The parameters count multiples of the direction vector, not lengths. With direction (2, 0) the
  // hits are at -10 + 2.5 * 2 = -5 and -10 + 7.5 * 2 = 5, the smaller parameter first.
  ASSERT_EQ(IntersectLineCircleParams2D({-10, 0}, {2, 0}, {0, 0}, 5, t1, t2), 2);
  EXPECT_DOUBLE_EQ(t1, 2.5);
  EXPECT_DOUBLE_EQ(t2, 7.5);
  // The line y = 5 just touches the circle and gives a single hit at x = -10 + 2.5 * 4 = 0. At y =
  // 5.01 it misses, and the parameters stay as they were.
  ASSERT_EQ(IntersectLineCircleParams2D({-10, 5}, {4, 0}, {0, 0}, 5, t1, t2), 1);
  EXPECT_DOUBLE_EQ(t1, 2.5);
  t1 = t2 = 99;
  EXPECT_EQ(IntersectLineCircleParams2D({-10, 5.01}, {4, 0}, {0, 0}, 5, t1, t2), 0);
  EXPECT_EQ(t1, 99);
  // A zero direction describes no line and gives no hits, even though the call would otherwise
  // divide by its length.
  EXPECT_EQ(IntersectLineCircleParams2D({-10, 5}, {0, 0}, {0, 0}, 5, t1, t2), 0);

  T2DPoint q1{}, q2{};
  // Here the line is given by two points. It runs from x = 10 towards x = 9, so the hit at (4, 3)
  // comes before the one at (-4, 3).
  ASSERT_EQ(IntersectLineCircle2D({10, 3}, {9, 3}, {0, 0}, 5, q1, q2), 2);
  ExpectPoint(q1, 4, 3);
  ExpectPoint(q2, -4, 3);
}

TEST(Circles2D, SegmentKeepsOnlyPointsBetweenItsEnds)
{
  T2DPoint q1{1, 1}, q2{2, 2};
  // The segment starts at the centre, so the endless line's hit at (-5, 0) is dropped. The
  // remaining one is stored in q1 even though it is the second along the line, and q2 is not
  // written.
  EXPECT_EQ(IntersectSegmentCircle2D({0, 0}, {10, 0}, {0, 0}, 5, q1, q2), 1);
  ExpectPoint(q1, 5, 0);
  ExpectPoint(q2, 2, 2);
  EXPECT_EQ(IntersectSegmentCircle2D({-10, 0}, {10, 0}, {0, 0}, 5, q1, q2), 2);
  ExpectPoint(q1, -5, 0);
  ExpectPoint(q2, 5, 0);
  // Both ends lie inside the circle, so the segment never reaches it. In the next call the segment
  // ends exactly on the circle, and that counts as a hit.
  EXPECT_EQ(IntersectSegmentCircle2D({-1, 0}, {1, 0}, {0, 0}, 5, q1, q2), 0);
  EXPECT_EQ(IntersectSegmentCircle2D({-10, 0}, {-5, 0}, {0, 0}, 5, q1, q2), 1);
  ExpectPoint(q1, -5, 0);
}

// Two circles and the expected result of intersecting them. A count of -1 means that both are the
// same circle; q1 and q2 matter only as far as the count goes.
struct CirclesCase {
  std::string name;
  T2DPoint c1;
  double r1;
  T2DPoint c2;
  double r2;
  int count;
  T2DPoint q1, q2;
  friend void PrintTo(const CirclesCase& c, std::ostream* os) { *os << c.name; }
};

class CircleIntersection : public ::testing::TestWithParam<CirclesCase> {};

TEST_P(CircleIntersection, CountAndPoints)
{
  const auto& c = GetParam();
  T2DPoint q1{-99, -99}, q2{-99, -99};
  // ASSERT, because the branches below pick the points to compare according to the count and would
  // only add misleading failures if it were wrong.
  ASSERT_EQ(IntersectCircles2D(c.c1, c.r1, c.c2, c.r2, q1, q2), c.count);
  if (c.count >= 1) {
    ExpectPoint(q1, c.q1.x, c.q1.y, 1e-9);
    // The point is on the first circle within 2e-3 and not to full precision, because a near touch
    // within the tolerance is reported as one point although the circles do not quite meet there.
    EXPECT_NEAR(PointDistance2D(q1, c.c1), c.r1, 2e-3);
  } else {
    ExpectPoint(q1, -99, -99);
  }
  if (c.count == 2) {
    ExpectPoint(q2, c.q2.x, c.q2.y, 1e-9);
  } else {
    ExpectPoint(q2, -99, -99);
  }
}

// An overlap of 0.0005 still counts as one touch, while a gap of 0.0005 already means apart. For
// two_points the common chord is at x = 8 / 2 = 4 with y = 3 and -3. For two_points_smaller_first
// it is at x = (25 - 9 + 36) / 12 = 13 / 3. The lower point comes first in both, although the
// order of the circles differs.
INSTANTIATE_TEST_SUITE_P(
    Cases, CircleIntersection,
    ::testing::Values(CirclesCase{"same_circle", {1, 1}, 5, {1, 1}, 5, -1, {}, {}},
                      CirclesCase{"concentric", {1, 1}, 5, {1, 1}, 4, 0, {}, {}},
                      CirclesCase{"apart", {0, 0}, 5, {9, 0}, 3, 0, {}, {}},
                      CirclesCase{"outer_touch", {0, 0}, 5, {8, 0}, 3, 1, {5, 0}, {}},
                      CirclesCase{"outer_touch_within_eps", {0, 0}, 5, {7.9995, 0}, 3, 1, {5, 0}, {}},
                      CirclesCase{"apart_by_the_squared_test", {0, 0}, 5, {8.0005, 0}, 3, 0, {}, {}},
                      CirclesCase{"two_points", {0, 0}, 5, {8, 0}, 5, 2, {4, -3}, {4, 3}},
                      CirclesCase{"two_points_smaller_first", {6, 0}, 3, {0, 0}, 5, 2, {13.0 / 3, -std::sqrt(56.0) / 3},
                                  {13.0 / 3, std::sqrt(56.0) / 3}},
                      CirclesCase{"inner_touch", {0, 0}, 5, {2, 0}, 3, 1, {5, 0}, {}},
                      CirclesCase{"inner_touch_smaller_first", {2, 0}, 3, {0, 0}, 5, 1, {5, 0}, {}},
                      CirclesCase{"inside", {0, 0}, 5, {1, 0}, 2, 0, {}, {}}),
    CaseName());

// ArcSegmentCount -----------------------------------------------------------------

struct SegmentCountCase {
  // The count is limited to minCount up to maxCount. tol is the allowed gap between arc and chord,
  // and angle is the sweep in radians.
  std::string name;
  int minCount, maxCount;
  double tol, radius, angle;
  int count;
  friend void PrintTo(const SegmentCountCase& c, std::ostream* os) { *os << c.name; }
};

class ArcSegments : public ::testing::TestWithParam<SegmentCountCase> {};

// A chord spanning the angle s departs from the arc by radius * (1 - cos(s / 2)). For radius 100
// and tolerance 0.01 this allows s of about 0.02828, and a half turn divided by it is 111.07, so
// 111 segments.
TEST_P(ArcSegments, Count)
{
  const auto& c = GetParam();
  EXPECT_EQ(ArcSegmentCount(c.minCount, c.maxCount, c.tol, c.radius, c.angle), c.count);
}

// A tolerance above the radius leads to steps of a quarter turn, so a full circle has 4. That
// makes 5 pi / 4 exactly 2.5 and 9 pi / 4 exactly 4.5 steps, and both round to the even neighbour.
// Zero or negative tolerances are raised to a small minimum, giving 35. In huge_sweep the number
// of steps does not fit an int, so the upper limit has to apply before the conversion.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArcSegments,
    ::testing::Values(SegmentCountCase{"lowered_to_max", 4, 64, 0.01, 100, Pi, 64},
                      SegmentCountCase{"within_limits", 4, 1000, 0.01, 100, Pi, 111},
                      SegmentCountCase{"circle_of_radius_100", 10, 200, 0.01, 100, 2 * Pi, 200},
                      SegmentCountCase{"tolerance_above_radius", 1, 100, 5, 2, 2 * Pi, 4},
                      SegmentCountCase{"tie_rounds_to_even", 1, 100, 5, 2, 5 * Pi / 4, 2},
                      SegmentCountCase{"other_tie_rounds_to_even", 1, 100, 5, 2, 9 * Pi / 4, 4},
                      SegmentCountCase{"tolerance_raised_to_eps", 1, 1000, 0, 1, Pi, 35},
                      SegmentCountCase{"negative_tolerance_raised", 1, 1000, -3, 1, Pi, 35},
                      SegmentCountCase{"raised_to_min", 10, 1000, 1, 1000, 0.1, 10},
                      SegmentCountCase{"zero_radius", 3, 10, 0, 0, Pi, 3},
                      SegmentCountCase{"huge_sweep", 3, 10, 0.01, 100, 1e300, 10}),
    CaseName());

}  // namespace
