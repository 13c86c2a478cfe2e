/*
 * Checks an accumulating 4x4 matrix and the plane, line and angle functions around it against
 * results worked out by hand. Transform calls build up M44 in a TSumMatrix, and GetKoord then maps
 * a point through it; the free functions hand results back through reference arguments, several
 * with a bool for degenerate input. Tests build their own matrices, so their order does not
 * matter. Exact comparison is used mainly where a value must stay untouched, a tolerance where
 * trigonometry or division rounds.
 */
#include "draft2d/furniture2d/MatrixStack.h"
#include "draft2d/tests/Draft2DTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace GprDatKarkas3D;

namespace {

constexpr double Pi = std::numbers::pi;

void ExpectPoint(const ZPoint3D& Want, const ZPoint3D& Got, double Tol = 1e-9)
{
  EXPECT_NEAR(Want.x, Got.x, Tol);
  EXPECT_NEAR(Want.y, Got.y, Tol);
  EXPECT_NEAR(Want.z, Got.z, Tol);
}

using TMatrixTest = TEditorTest;

// In m the point (1, 0, 0) is turned to (0, 1, 0), then shifted to (1, 1, 0); in n it is shifted
// to (2, 0, 0), then turned to (0, 2, 0).
TEST_F(TMatrixTest, TheNewestTransformActsOnThePointFirst)
{
  TSumMatrix m;
  m.Sdvig(1, 0, 0);
  m.Rotate(0, 0, Pi / 2);
  ExpectPoint({1, 1, 0}, m.GetKoord({1, 0, 0}));
  TSumMatrix n;
  n.Rotate(0, 0, Pi / 2);
  n.Sdvig(1, 0, 0);
  ExpectPoint({0, 2, 0}, n.GetKoord({1, 0, 0}));
}

TEST_F(TMatrixTest, RotationsBelowTheToleranceChangeNothing)
{
  TSumMatrix m;
  m.Rotate(0.0005, 0, 0);
  // Exact equality: a skipped angle leaves no trace and is not saved up, so the cosine below is
  // that of 0.002, not 0.0025.
  EXPECT_EQ(IdentityMatrix44(), m.M44);
  m.Rotate(0.002, 0, 0);
  EXPECT_NE(IdentityMatrix44(), m.M44);
  EXPECT_NEAR(std::cos(0.002), m.M44[1][1], 1e-15);
}

TEST_F(TMatrixTest, PushAndPopRestoreExactlyAndAnEmptyPopKeepsTheMatrix)
{
  TSumMatrix m;
  m.Sdvig(3.1, -2, 7);
  m.Rotate(0.3, 0.7, 1.1);
  const ZMatrix44 before = m.M44;
  m.PushMatrix();
  m.Rotate(1, 2, 3);
  m.Mstb(2, 3, 4);
  m.Sdvig(9, 9, 9);
  EXPECT_NE(before, m.M44);
  m.PopMatrix();
  // Bit-for-bit equality needs the saved matrix back; undoing the three transforms by their
  // inverses could leave rounding errors.
  EXPECT_EQ(before, m.M44);
  EXPECT_EQ(0, m.Count());
  m.PopMatrix();
  EXPECT_EQ(before, m.M44);
}

TEST_F(TMatrixTest, InvertMatrixOfAScaleAndOfASingularScale)
{
  TSumMatrix m;
  m.Mstb(2, 2, 2);
  m.InvertMatrix();
  ZMatrix44 want{};
  want[0][0] = want[1][1] = want[2][2] = 0.5;
  want[3][3] = 1;
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = 0; j < 4; ++j)
      EXPECT_NEAR(want[i][j], m.M44[i][j], 1e-15) << i << "," << j;
  TSumMatrix s;
  // A zero scale in x has no inverse, so the matrix must stay as it was.
  s.Mstb(0, 1, 1);
  const ZMatrix44 before = s.M44;
  s.InvertMatrix();
  EXPECT_EQ(before, s.M44);
}

TEST_F(TMatrixTest, InvertMatrixUndoesAPlacement)
{
  TSumMatrix m;
  m.Sdvig(10, -4, 2.5);
  m.Rotate(0.4, -1.2, 2.2);
  const ZPoint3D p{3, 5, -7};
  const ZPoint3D q = m.GetKoord(p);
  m.InvertMatrix();
  ExpectPoint(p, m.GetKoord(q), 1e-9);
}

TEST_F(TMatrixTest, RotateOtnLine3DTurnsCounterClockwiseAboutTheLine)
{
  TSumMatrix m;
  m.RotateOtnLine3D({0, tpVerh, {0, 0, 0}, {0, 0, 1}}, Pi / 2);
  ExpectPoint({0, 1, 0}, m.GetKoord({1, 0, 0}));
  // About a line off the origin: the points of the line stay.
  TSumMatrix n;
  n.RotateOtnLine3D({0, tpVerh, {5, 5, 0}, {5, 5, 3}}, Pi);
  ExpectPoint({5, 5, 2}, n.GetKoord({5, 5, 2}));
  // The offset from the axis (1, 0) becomes (-1, 0), so x goes from 6 to 4 while z along the axis
  // stays.
  ExpectPoint({4, 5, 1}, n.GetKoord({6, 5, 1}));
  // A line whose ends coincide turns nothing (no NaN).
  TSumMatrix z;
  z.RotateOtnLine3D({0, tpVerh, {1, 1, 1}, {1, 1, 1}}, 1);
  ExpectPoint({2, 3, 4}, z.GetKoord({2, 3, 4}));
}

// The plane is a*x + b*y + c*z = d, and the order of the points sets the normal's sign. Points on
// one line give false and d = 0.
TEST_F(TMatrixTest, Plane3DBy3PointsGivesAUnitNormalOrFalse)
{
  double a, b, c, d;
  ASSERT_TRUE(Plane3DBy3Points({0, 0, 1}, {1, 0, 1}, {0, 1, 1}, a, b, c, d));
  EXPECT_EQ(0, a);
  EXPECT_EQ(0, b);
  EXPECT_DOUBLE_EQ(1, c);
  EXPECT_DOUBLE_EQ(1, d);
  ASSERT_TRUE(Plane3DBy3Points({2, 0, 0}, {2, 5, 0}, {2, 0, 5}, a, b, c, d));
  EXPECT_DOUBLE_EQ(1, a);
  EXPECT_DOUBLE_EQ(2, d);
  EXPECT_FALSE(Plane3DBy3Points({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, a, b, c, d));
  EXPECT_EQ(0, d);
}

TEST_F(TMatrixTest, PlanesIntersectionGivesAPointAndAUnitDirection)
{
  double x, y, z, dx, dy, dz;
  ASSERT_TRUE(PlanesIntersection(x, y, z, 0, 0, 1, 0, 0, 1, 0, 0, dx, dy, dz));
  ExpectPoint({0, 0, 0}, {x, y, z});
  // Either direction along the line is valid, hence the absolute value.
  EXPECT_NEAR(1, std::fabs(dx), 1e-12);
  EXPECT_NEAR(0, dy, 1e-12);
  EXPECT_NEAR(0, dz, 1e-12);
  // Opposite normals are parallel too: the result is false and the direction is zeroed.
  EXPECT_FALSE(PlanesIntersection(x, y, z, 0, 0, 1, 0, 0, 0, -1, 5, dx, dy, dz));
  ExpectPoint({0, 0, 0}, {dx, dy, dz});
  // x = 2 and y = 3 meet in the vertical line through (2, 3).
  ASSERT_TRUE(PlanesIntersection(x, y, z, 1, 0, 0, 2, 0, 1, 0, 3, dx, dy, dz));
  EXPECT_NEAR(2, x, 1e-12);
  EXPECT_NEAR(3, y, 1e-12);
  EXPECT_NEAR(1, std::fabs(dz), 1e-12);
}

TEST_F(TMatrixTest, LinePlaneIntersection)
{
  ZPoint3D p;
  ASSERT_TRUE(LinePlaneIntersection({0, tpVerh, {1, 2, -1}, {1, 2, 1}}, p, 0, 0, 1, 0.5));
  ExpectPoint({1, 2, 0.5}, p);
  EXPECT_FALSE(LinePlaneIntersection({0, tpVerh, {0, 0, 0}, {1, 0, 0}}, p, 0, 0, 1, 0.5));
}

TEST_F(TMatrixTest, MatrixToAnglesNormalisesIntoZeroToTwoPi)
{
  const ZMatrix44 m = MultMatrix44(RotateMatrix44(-Pi / 2, 0, 0), SdvigMatrix44(1, 2, 3));
  double fx = 9, fy = 9, fz = 9;
  MatrixToAngles(m, 1, 2, 3, fx, fy, fz);
  EXPECT_NEAR(3 * Pi / 2, fx, 1e-9);
  EXPECT_EQ(0, fy);
  EXPECT_EQ(0, fz);
}

// Different angle triples can describe one rotation, so the rebuilt matrices are compared, not the
// angles. The middle angle stays within 1.5 of zero, short of Pi / 2, where the other two are no
// longer separable.
TEST_F(TMatrixTest, MatrixToAnglesRebuildsSeededMatrices)
{
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits over 2^24 give a repeatable value in [0, 1).
    return (seed >> 8) / double(1 << 24);
  };
  for (int i = 0; i < 200; ++i) {
    const double ax = next() * 2 * Pi, ay = (next() - 0.5) * 3, az = next() * 2 * Pi;
    const ZMatrix44 m = RotateMatrix44(ax, ay, az);
    double fx = 99, fy = 99, fz = 99;
    MatrixToAngles(m, 0, 0, 0, fx, fy, fz);
    ASSERT_NE(99, fx) << i;
    EXPECT_TRUE(EqualMatrix44(RotateMatrix44(fx, fy, fz), m)) << i;
  }
  // A matrix that is no rotation keeps the angles.
  double fx = 7, fy = 7, fz = 7;
  MatrixToAngles(MstbMatrix44(2, 2, 2), 0, 0, 0, fx, fy, fz);
  EXPECT_EQ(7, fx);
}

// Position and angles are updated together: the origin moves to (0, 1, 0) and the quarter turn is
// added to fz.
TEST_F(TMatrixTest, RotatePlacementOtnLine3DTurnsTheOrigin)
{
  ZPoint3D p{1, 0, 0};
  double fx = 0, fy = 0, fz = 0;
  RotatePlacementOtnLine3D(p, fx, fy, fz, Pi / 2, {0, tpVerh, {0, 0, 0}, {0, 0, 1}});
  ExpectPoint({0, 1, 0}, p, 1e-9);
  EXPECT_NEAR(Pi / 2, fz, 1e-9);
  EXPECT_EQ(0, fx);
}

TEST_F(TMatrixTest, NormalizeOfZeroAndSmallHelpers)
{
  ExpectPoint({0, 0, 0}, Normalize3D({0, 0, 0}));
  ExpectPoint({0.6, 0.8, 0}, Normalize3D({3, 4, 0}));
  // The tolerance applies per coordinate: this point is about 0.0069 away yet equal, while 0.006
  // along one axis is not.
  EXPECT_TRUE(EqualPoint3D({0, 0, 0}, {0.004, -0.004, 0.004}));
  EXPECT_FALSE(EqualPoint3D({0, 0, 0}, {0, 0.006, 0}));
  EXPECT_DOUBLE_EQ(5, Distance3D({0, 0, 0}, {0, 3, 4}));
  EXPECT_DOUBLE_EQ(2, ZOnLine3D({0, tpVerh, {0, 0, 0}, {10, 0, 4}}, {5, 0}));
  // Seen along z this line is a single point, so there is nothing to interpolate and the first
  // end's z is returned.
  EXPECT_DOUBLE_EQ(3, ZOnLine3D({0, tpVerh, {0, 0, 3}, {0, 0, 5}}, {1, 1}));
  EXPECT_EQ(1.0, SnapValue(1.0004, 1, 0.001));
  EXPECT_EQ(1.002, SnapValue(1.002, 1, 0.001));
  const LIN l = Line3DToLin({0, tpVerh, {1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ((LIN{{1, 2}, {4, 5}}), l);
  EXPECT_DOUBLE_EQ(-2, Det3(1, 2, 0, 3, 4, 0, 0, 0, 1));
}

} // namespace
