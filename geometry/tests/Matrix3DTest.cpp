// Matrix constructors, products, inverses, quaternions and the matrix stack.
#include "geometry/Matrix3D.h"
#include "geometry/tests/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

constexpr double Pi = std::numbers::pi;

// The leading braces in a case, such as {"Scale"}, fill the NamedCase base; the matrix, the input
// point and the expected point follow. A case that leaves out the last value gets perspective =
// false.
struct MapCase : NamedCase<MapCase> {
  TMatrix4 m;
  TVector3d in, out;
  bool perspective = false;
};

class ConstructorMaps : public ::testing::TestWithParam<MapCase> {};

TEST_P(ConstructorMaps, PointGoesWhereExpected)
{
  const auto& c = GetParam();
  // Perspective cases need the division by w, which the plain transform does not give. For the far
  // corner (20, 10, -10), with aspect 2 and a 90 degree field of view, x becomes 20 / 2 = 10, y
  // stays 10 and w is 10, so the result is (1, 1, 1).
  const TVector3d r = c.perspective ? TransformPointPerspective(c.in, c.m) : TransformPoint(c.in, c.m);
  EXPECT_TRUE(VectorNear(r, c.out, 1e-12));
}

// A third of a turn about the cube diagonal sends x to y, y to z and z to x, so the expected
// result is exact. The axis has length sqrt(3), so the case also relies on the axis being
// normalised.
TMatrix4 Axis111() { return CreateRotationMatrix({1, 1, 1}, 2 * Pi / 3); }

// Opposite from and to vectors have a zero cross product, so the turn axis must be picked; (1, 2,
// 3) going to (-1, 2, -3) is a half turn about Y, the same matrix for either sign of the axis. A
// zero axis, or a from vector of length 0.0005, yields the identity. The unnormalised orientation
// reaches (2, 2, 4) as (0, 2, 0) + (0, 0, 4) + (2, 0, 0), where unit axes would give (1, 1, 1).
// Look-at places the target at +z, 10 being its distance from the eye.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConstructorMaps,
    ::testing::Values(
        MapCase{{"Scale"}, CreateScaleMatrix(2, 3, 4), {1, 1, 1}, {2, 3, 4}},
        MapCase{{"Translation"}, CreateTranslationMatrix(1, 2, 3), {1, 1, 1}, {2, 3, 4}},
        MapCase{{"TranslationV"}, CreateTranslationMatrixV({-1, 0, 5}), {1, 1, 1}, {0, 1, 6}},
        MapCase{{"RotationX"}, CreateRotationMatrixX(Pi / 2), {0, 1, 0}, {0, 0, 1}},
        MapCase{{"RotationY"}, CreateRotationMatrixY(Pi / 2), {0, 0, 1}, {1, 0, 0}},
        MapCase{{"RotationZ"}, CreateRotationMatrixZ(Pi / 2), {1, 0, 0}, {0, 1, 0}},
        MapCase{{"RotationLongAxis"}, CreateRotationMatrix({0, 0, 2}, Pi / 2), {1, 0, 0}, {0, 1, 0}},
        MapCase{{"RotationZeroAxisIsIdentity"}, CreateRotationMatrix({0, 0, 0}, 1), {1, 2, 3}, {1, 2, 3}},
        MapCase{{"RotationDiagonalAxisCyclesAxes"}, Axis111(), {1, 0, 0}, {0, 1, 0}},
        MapCase{{"RotationSinCos"}, CreateRotationMatrixSinCos({1, 0, 0}, 1, 0), {0, 1, 0}, {0, 0, 1}},
        MapCase{{"FromToXtoY"}, CreateRotationMatrixFromTo(XAxis, {0, 3, 0}), {1, 0, 1}, {0, 1, 1}},
        MapCase{{"FromToXtoNegXTurnsAboutNegY"}, CreateRotationMatrixFromTo(XAxis, NegXAxis), {1, 2, 3}, {-1, 2, -3}},
        MapCase{{"FromToZtoNegZTurnsAboutY"}, CreateRotationMatrixFromTo(ZAxis, NegZAxis), {1, 2, 3}, {-1, 2, -3}},
        MapCase{{"FromToSameIsIdentity"}, CreateRotationMatrixFromTo({1, 2, 3}, {2, 4, 6}), {4, 5, 6}, {4, 5, 6}},
        MapCase{{"FromToShortIsIdentity"}, CreateRotationMatrixFromTo({0.0005, 0, 0}, YAxis), {4, 5, 6}, {4, 5, 6}},
        MapCase{{"Shear"}, CreateShearMatrix(0.5), {1, 2, 0}, {2, 2, 0}},
        MapCase{{"OrientUnnormalised"}, CreateOrientMatrix({2, 0, 0}, {0, 0, 1}), {1, 1, 1}, {2, 2, 4}},
        MapCase{{"LookAtOrigin"}, CreateLookAtMatrix({0, 0, 10}, {0, 0, 0}, {0, 1, 0}), {0, 0, 0}, {0, 0, 10}},
        MapCase{{"LookAtOffAxisPoint"}, CreateLookAtMatrix({0, 0, 10}, {0, 0, 0}, {0, 1, 0.5}), {1, 2, 0}, {-1, 2, 10}},
        MapCase{{"PerspectiveNearPlane"}, CreatePerspectiveMatrix(Pi / 2, 2, 1, 10), {2, 2, -1}, {1, 2, -1}, true},
        MapCase{{"PerspectiveFarPlane"}, CreatePerspectiveMatrix(Pi / 2, 2, 1, 10), {20, 10, -10}, {1, 1, 1}, true},
        MapCase{{"OrthoMaxCorner"}, CreateOrthoMatrix(-1, 3, -2, 2, 1, 5), {3, 2, -5}, {1, 1, 1}},
        MapCase{{"OrthoMinCorner"}, CreateOrthoMatrix(-1, 3, -2, 2, 1, 5), {-1, -2, -1}, {-1, -1, -1}}),
    CaseName());

TEST(Transforms, WAndZAndDirectionAndPerspective)
{
  TMatrix4 m = CreateTranslationMatrix(10, 20, 30);
  m[0][3] = 1;  // w = x + 1
  const TVector3d p{3, 1, 2};
  // Points are row vectors: column 3 produces w and row 3 holds the translation. For (3, 1, 2)
  // that makes w = 3 + 1 = 4 and z = 2 + 30 = 32.
  EXPECT_EQ(TransformPointW(p, m), 4);
  EXPECT_EQ(TransformPointZ(p, m), 32);
  // A direction uses only the 3x3 part, which is still the identity here, so neither the
  // translation nor the w column changes it.
  EXPECT_TRUE(VectorNear(TransformDirection(p, m), p));
  EXPECT_TRUE(VectorNear(TransformPointPerspective(p, m), {13.0 / 4, 21.0 / 4, 32.0 / 4}));

  // w within Eps of 1: no division.
  TMatrix4 nearOne = IdentityMatrix;
  nearOne[3][3] = 1.0009;
  // Tolerance 0 demands the very same coordinates, so even a division by 1.0009 would fail.
  // Together with 1.0011 below, this pins the cutoff between 0.0009 and 0.0011 away from 1.
  EXPECT_TRUE(VectorNear(TransformPointPerspective(p, nearOne), p, 0));
  nearOne[3][3] = 1.0011;
  EXPECT_TRUE(VectorNear(TransformPointPerspective(p, nearOne), p / 1.0011, 1e-15));

  // w = 0 is not guarded.
  TMatrix4 zero = IdentityMatrix;
  zero[3][3] = 0;
  // The division goes ahead and 3 / 0 is not finite, so callers must keep w away from zero
  // themselves.
  EXPECT_FALSE(std::isfinite(TransformPointPerspective(p, zero).x));
}

TEST(Transforms, Vector2fTakesThePointAtZeroHeight)
{
  // The rotation is the second argument and acts first: (1, 2) turns to (-2, 1), then the move by
  // (5, 6) gives (3, 7).
  TMatrix4 m = MultiplyMatrices(CreateTranslationMatrix(5, 6, 7), CreateRotationMatrixZ(Pi / 2));
  m[2][0] = 100;  // a z row that must not contribute
  const TVector2f r = TransformVector2f({1, 2}, m);
  EXPECT_NEAR(r.x, 3, 1e-6);
  EXPECT_NEAR(r.y, 7, 1e-6);
}

// Both matrices must be affine, since the test expects the full and the affine product to agree on
// them.
struct OrderCase : NamedCase<OrderCase> {
  TMatrix4 a, b;
};

class ProductOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ProductOrder, AppliesSecondArgumentFirst)
{
  const auto& c = GetParam();
  const TVector3d p{1, 2, 3};
  // For the first pair, rotating (1, 2, 3) gives (-2, 1, 3) and moving gives (-1, 1, 3); the other
  // order ends at (-2, 2, 3).
  const TVector3d bThenA = TransformPoint(TransformPoint(p, c.b), c.a);
  const TVector3d aThenB = TransformPoint(TransformPoint(p, c.a), c.b);
  // A commuting pair would pass whichever order the product used, so such a case stops here
  // instead of proving nothing. Keep this in mind when adding pairs.
  ASSERT_FALSE(VectorNear(bThenA, aThenB, 1e-6)) << "the pair commutes";
  EXPECT_TRUE(VectorNear(TransformPoint(p, MultiplyMatrices(c.a, c.b)), bThenA));
  EXPECT_TRUE(VectorNear(TransformPoint(p, MultiplyAffineMatrices(c.a, c.b)), bThenA));
  // Equality of the two products holds because the last column of both factors is (0, 0, 0, 1);
  // the next test shows where they part.
  EXPECT_TRUE(MatrixNear(MultiplyAffineMatrices(c.a, c.b), MultiplyMatrices(c.a, c.b)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProductOrder,
                         ::testing::Values(OrderCase{{"TranslateAfterRotate"}, CreateTranslationMatrix(1, 0, 0),
                                                     CreateRotationMatrixZ(Pi / 2)},
                                           OrderCase{{"RotateAfterTranslate"}, CreateRotationMatrixX(0.3),
                                                     CreateTranslationMatrix(0, 4, -1)},
                                           OrderCase{{"ScaleAfterRotate"}, CreateScaleMatrix(1, 2, 3),
                                                     CreateRotationMatrixY(1.1)},
                                           OrderCase{{"ShearAfterRotate"}, CreateShearMatrix(2),
                                                     CreateRotationMatrixZ(0.7)}),
                         CaseName());

TEST(Products, FullProductElementsAndAffineForcesLastColumn)
{
  TMatrix4 a, b;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // The entries run from 1 to 16 without repeats, so a swapped index or swapped factor changes
      // the sums below. With the factors exchanged, element [0][0] would be 2 instead of 15.
      a[i][j] = i * 4 + j + 1;
      // Gives 2 on the diagonal plus 1 throughout column 3, so b[3][3] is 3. That column is
      // deliberately not affine.
      b[i][j] = (i == j ? 2 : 0) + (j == 3 ? 1 : 0);
    }
  const TMatrix4 r = MultiplyMatrices(a, b);
  // R[r][c] = sum over k of B[r][k] * A[k][c]
  EXPECT_EQ(r[0][0], 2 * 1 + 1 * 13);
  EXPECT_EQ(r[3][2], 3 * 15);
  EXPECT_EQ(r[1][3], 2 * 8 + 1 * 16);
  const TMatrix4 ra = MultiplyAffineMatrices(a, b);
  // The affine product drops the 1 * 13 term that column 3 of b added to the full product.
  EXPECT_EQ(ra[0][0], 2 * 1);
  // Row 3 takes a's translation with weight 1 and not b[3][3]; using the stored 3 would give 42.
  EXPECT_EQ(ra[3][1], 0 + 14);
  EXPECT_EQ(ra[0][3], 0);
  EXPECT_EQ(ra[3][3], 1);
}

TEST(Determinants, CofactorExpansionAndAffinePart)
{
  // Expanded along the first three arguments: 1 * (0 - 24) - 2 * (0 - 20) + 3 * (0 - 5) = 1. A
  // determinant is unchanged by transposing, so this does not tell row order from column order.
  EXPECT_EQ(Determinant3x3(1, 2, 3, 0, 1, 4, 5, 6, 0), 1);
  TMatrix4 m{{{2, 0, 0, 3}, {0, 3, 0, 0}, {0, 0, 4, 0}, {1, 1, 1, 1}}};
  // Along row 0: 2 * 12 - 3 * 12; the affine form leaves out the M[0][3] term.
  EXPECT_DOUBLE_EQ(Matrix4Determinant(m), 24 - 36);
  EXPECT_DOUBLE_EQ(AffineMatrixDeterminant(m), 24);
  EXPECT_DOUBLE_EQ(Matrix4Determinant(CreateScaleMatrix(2, 3, 4)), 24);
}

// The flag marks matrices whose determinant is too small to invert, for which the identity is
// expected in place of an inverse.
struct InverseCase : NamedCase<InverseCase> {
  TMatrix4 m;
  bool singular;
};

class Inversion : public ::testing::TestWithParam<InverseCase> {};

TEST_P(Inversion, InverseOrIdentityBelowThreshold)
{
  const auto& c = GetParam();
  const TMatrix4 before = c.m;
  const TMatrix4 inv = MatrixInverse(c.m);
  EXPECT_TRUE(MatricesEqual(c.m, before)) << "argument changed";
  TMatrix4 inPlace = c.m;
  // The in-place form must match the returning form in the singular cases too, so both share one
  // threshold and one fallback.
  InvertMatrixInPlace(inPlace);
  EXPECT_TRUE(MatricesEqual(inv, inPlace));
  // A singular matrix raises nothing and comes back as the identity, so a caller who must tell the
  // two apart has to check the determinant. The scale cases place the cutoff between 1e-31 and
  // 1e-29.
  if (c.singular)
    EXPECT_TRUE(MatricesEqual(inv, IdentityMatrix));
  else
    EXPECT_TRUE(MatrixNear(MultiplyMatrices(c.m, inv), IdentityMatrix, 1e-9));
}

TMatrix4 Rigid()
{
  // The rotation acts first and the translation second, which leaves the last column at (0, 0, 0,
  // 1), as the affine inverse needs.
  return MultiplyMatrices(CreateTranslationMatrix(5, -2, 7), CreateRotationMatrix({1, 2, 3}, 0.8));
}

TMatrix4 General()
{
  // The last column is not affine, so the inverse needs the full 4x4 cofactors. Expanding down
  // that column gives a determinant of 36 - 3 - 3 = 30, far from the singular cutoff.
  return {{{2, 1, 0, 0.5}, {1, 3, 1, 0}, {0, 1, 4, 0.25}, {1, 2, 3, 2}}};
}

INSTANTIATE_TEST_SUITE_P(Cases, Inversion,
                         ::testing::Values(InverseCase{{"Rigid"}, Rigid(), false},
                                           InverseCase{{"General"}, General(), false},
                                           InverseCase{{"Determinant1em29"}, CreateScaleMatrix(1e-10, 1e-10, 1e-9), false},
                                           InverseCase{{"Determinant1em31"}, CreateScaleMatrix(1e-10, 1e-10, 1e-11), true},
                                           InverseCase{{"Zero"}, ZeroMatrix, true}),
                         CaseName());

TEST(Inversion, AffineInverseUsesTheThreeByThreePart)
{
  TMatrix4 m = Rigid();
  const TMatrix4 inv = AffineMatrixInverse(m);
  EXPECT_TRUE(MatrixNear(MultiplyMatrices(m, inv), IdentityMatrix, 1e-12));
  EXPECT_EQ(inv[0][3], 0);
  EXPECT_EQ(inv[3][3], 1);
  // The affine inverse has the same fallback as the full one: determinant 1e-31 yields the
  // identity, while 1e-29 below is inverted and 1e-9 turns into 1e9.
  TMatrix4 tiny = CreateScaleMatrix(1e-10, 1e-10, 1e-11);
  InvertAffineMatrixInPlace(tiny);
  EXPECT_TRUE(MatricesEqual(tiny, IdentityMatrix));
  TMatrix4 ok = CreateScaleMatrix(1e-10, 1e-10, 1e-9);
  InvertAffineMatrixInPlace(ok);
  EXPECT_NEAR(ok[2][2], 1e9, 1);
}

TEST(Inversion, AdjointAndScalars)
{
  TMatrix4 m = General();
  const double det = Matrix4Determinant(m);
  TMatrix4 adj = m;
  MatrixAdjoint(adj);
  // A matrix times its adjoint is the determinant times the identity, so scaling by 1 / det must
  // leave the identity. The determinant is taken from m beforehand because the adjoint overwrites
  // its argument.
  TMatrix4 prod = MultiplyMatrices(adj, m);
  MultiplyMatrixByScalar(prod, 1 / det);
  EXPECT_TRUE(MatrixNear(prod, IdentityMatrix, 1e-12));

  TMatrix4 s = General();
  MultiplyAffineMatrixByScalar(s, 2);
  EXPECT_EQ(s[0][0], 4);
  // The affine scaling leaves the last column alone: [0][3] stays 0.5 and [3][3] stays 2, while
  // [0][0] doubles from 2 to 4.
  EXPECT_EQ(s[0][3], 0.5);
  EXPECT_EQ(s[3][3], 2);
}

TEST(Comparison, MatricesEqualIsStrictBelowEpsSmall)
{
  TMatrix4 m = IdentityMatrix;
  // The two values lie on either side of 1e-10: half of it still counts as equal and twice it does
  // not.
  m[2][1] = 0.5e-10;
  EXPECT_TRUE(MatricesEqual(m, IdentityMatrix));
  m[2][1] = 2e-10;
  EXPECT_FALSE(MatricesEqual(m, IdentityMatrix));
}

TQuaternion RotZ(double a) { return AxisAngleToQuaternion(ZAxis, a); }

// Compares component by component, so q and -q count as different although they describe the same
// rotation. Tests that accept either sign must check both.
bool QuaternionNear(const TQuaternion& a, const TQuaternion& b, double tol = 1e-12)
{
  return VectorNear(a.ImagPart, b.ImagPart, tol) && std::fabs(a.RealPart - b.RealPart) <= tol;
}

struct SlerpCase : NamedCase<SlerpCase> {
  TQuaternion q1, q2;
  double t;
  TQuaternion expected;
};

class Slerp : public ::testing::TestWithParam<SlerpCase> {};

// Where the two quaternions have a negative dot product, one must be negated first. Without that,
// halfway from the identity to the negated quarter turn would be -135 degrees about Z instead of
// 45, and QY against -QY would have no defined arc.
TEST_P(Slerp, InterpolatesAlongTheShorterArc)
{
  const auto& c = GetParam();
  const TQuaternion r = QuaternionSlerp(c.q1, c.q2, c.t);
  EXPECT_TRUE(QuaternionNear(r, c.expected, 1e-9))
      << r.ImagPart << " " << r.RealPart << " expected " << c.expected.ImagPart << " " << c.expected.RealPart;
  // A plain linear blend falls short of unit length: halfway between RotZ(0) and RotZ(0.01) it
  // measures cos(0.0025), about 3e-6 below 1. This check therefore fails if the result is not
  // brought back to unit length.
  EXPECT_NEAR(QuaternionMagnitude(r), 1, 1e-12);
}

// A turn of 0.8 about Y, written out with the half angle 0.4. Its axis differs from Z, so the end
// point cases do not reduce to adding angles.
const TQuaternion QY{{0, std::sin(0.4), 0}, std::cos(0.4)};

INSTANTIATE_TEST_SUITE_P(
    Cases, Slerp,
    ::testing::Values(SlerpCase{{"HalfWayAboutZ"}, IdentityQuaternion, RotZ(Pi / 2), 0.5, RotZ(Pi / 4)},
                      SlerpCase{{"QuarterWayAboutZ"}, IdentityQuaternion, RotZ(Pi / 2), 0.25, RotZ(Pi / 8)},
                      SlerpCase{{"StartIsFirst"}, QY, RotZ(1), 0, QY},
                      SlerpCase{{"EndIsSecond"}, QY, RotZ(1), 1, RotZ(1)},
                      SlerpCase{{"NegatedSecondTakesShortArc"}, IdentityQuaternion,
                                {-RotZ(Pi / 2).ImagPart, -RotZ(Pi / 2).RealPart}, 0.5, RotZ(Pi / 4)},
                      SlerpCase{{"OppositeSignsAreTheSameRotation"}, QY, {-QY.ImagPart, -QY.RealPart}, 0.5, QY},
                      SlerpCase{{"NearlyEqualUsesLinearWeights"}, RotZ(0), RotZ(0.01), 0.5, RotZ(0.005)}),
    CaseName());

TEST(Quaternion, NormalizeMagnitudeAndProduct)
{
  // Length 0.0005 is treated as zero and becomes the identity; dividing by it would happen to give
  // the same values here, since only the real part is set.
  TQuaternion tiny{{0, 0, 0}, 0.0005};
  NormalizeQuaternion(tiny);
  EXPECT_TRUE(QuaternionNear(tiny, IdentityQuaternion, 0));
  // The length is sqrt(1 + 4 + 4 + 16) = 5, which keeps the normalised components short decimals.
  TQuaternion q{{1, 2, 2}, 4};
  EXPECT_EQ(QuaternionMagnitude(q), 5);
  NormalizeQuaternion(q);
  EXPECT_TRUE(QuaternionNear(q, {{0.2, 0.4, 0.4}, 0.8}));

  // a (x) b applies b first.
  const TQuaternion a = AxisAngleToQuaternion(XAxis, 0.7);
  const TQuaternion b = AxisAngleToQuaternion(YAxis, -1.2);
  EXPECT_TRUE(
      MatrixNear(QuaternionToMatrix(MultiplyQuaternions(a, b)), MultiplyMatrices(QuaternionToMatrix(a), QuaternionToMatrix(b))));
  // Turns about one axis add up, 0.3 + 0.5 = 0.8, whatever the order, so this checks the size of
  // the product and the lines above check its order.
  EXPECT_TRUE(QuaternionNear(MultiplyQuaternions(RotZ(0.3), RotZ(0.5)), RotZ(0.8)));
}

struct AxisAngleCase : NamedCase<AxisAngleCase> {
  TQuaternion q;
  TVector3d axis;
  double angle;
};

class ToAxisAngle : public ::testing::TestWithParam<AxisAngleCase> {};

TEST_P(ToAxisAngle, AxisKeepsImaginaryDirection)
{
  const auto& c = GetParam();
  // Both outputs start at 9, a value no case expects, so an output left unwritten makes the test
  // fail.
  TVector3d axis{9, 9, 9};
  double angle = 9;
  QuaternionToAxisAngle(c.q, axis, angle);
  EXPECT_TRUE(VectorNear(axis, c.axis, 1e-12));
  EXPECT_NEAR(angle, c.angle, 1e-12);
}

// With real part -0.8 the axis stays +Z and the angle is about -1.287, which is the same rotation
// as 4.996, one full turn further on. An imaginary part of 1e-11 would give an angle of 2e-11,
// beyond the 1e-12 tolerance, so that case passes only if it is reported as no turn, about Y.
INSTANTIATE_TEST_SUITE_P(Cases, ToAxisAngle,
                         ::testing::Values(AxisAngleCase{{"Identity"}, IdentityQuaternion, YAxis, 0},
                                           AxisAngleCase{{"HalfTurnAboutZ"}, {{0, 0, 1}, 0}, ZAxis, Pi},
                                           AxisAngleCase{{"QuarterTurnAboutX"}, AxisAngleToQuaternion(XAxis, Pi / 2),
                                                         XAxis, Pi / 2},
                                           AxisAngleCase{{"NegativeRealPartGivesNegativeAngle"},
                                                         {{0, 0, 0.6}, -0.8}, ZAxis, -2 * std::atan2(0.6, 0.8)},
                                           AxisAngleCase{{"TinyImaginaryPart"}, {{0, 1e-11, 0}, 1}, YAxis, 0}),
                         CaseName());

struct RoundTripCase : NamedCase<RoundTripCase> {
  TQuaternion q;
};

class MatrixQuaternionRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(MatrixQuaternionRoundTrip, GivesBackQOrMinusQ)
{
  const auto& c = GetParam();
  const TQuaternion r = MatrixToQuaternion(QuaternionToMatrix(c.q));
  const TQuaternion neg{-c.q.ImagPart, -c.q.RealPart};
  // Negating a quaternion leaves its matrix unchanged, so the sign cannot be recovered from the
  // matrix and either one is accepted.
  EXPECT_TRUE(QuaternionNear(r, c.q, 1e-9) || QuaternionNear(r, neg, 1e-9))
      << r.ImagPart << " " << r.RealPart;
}

TQuaternion Unit(double x, double y, double z, double w)
{
  TQuaternion q{{x, y, z}, w};
  // Needed because the round trip expects unit quaternions, while the cases pass convenient
  // unscaled numbers. The input must be longer than the near-zero cutoff, or it would silently
  // become the identity.
  NormalizeQuaternion(q);
  return q;
}

// Half turns have real part 0, so a conversion that divides by the real part breaks on them. The
// X, Y and Z cases make a different imaginary component the only usable divisor, and the near half
// turn has a real part too small to divide by accurately.
INSTANTIATE_TEST_SUITE_P(Cases, MatrixQuaternionRoundTrip,
                         ::testing::Values(RoundTripCase{{"Identity"}, IdentityQuaternion},
                                           RoundTripCase{{"General"}, Unit(1, -2, 3, 4)},
                                           RoundTripCase{{"NegativeReal"}, Unit(0.3, 0.1, -0.2, -0.9)},
                                           RoundTripCase{{"HalfTurnX"}, {{1, 0, 0}, 0}},
                                           RoundTripCase{{"HalfTurnY"}, {{0, 1, 0}, 0}},
                                           RoundTripCase{{"HalfTurnZ"}, {{0, 0, 1}, 0}},
                                           RoundTripCase{{"HalfTurnDiagonal"}, Unit(1, 1, 0, 0)},
                                           RoundTripCase{{"NearHalfTurnXY"}, Unit(1, 2, 0.1, 0.01)}),
                         CaseName());

TEST(Quaternion, MatrixAndPlacement)
{
  // Same rotation as the axis matrices.
  EXPECT_TRUE(MatrixNear(QuaternionToMatrix(RotZ(0.9)), CreateRotationMatrixZ(0.9), 1e-12));
  EXPECT_TRUE(MatrixNear(QuaternionToMatrix(AxisAngleToQuaternion(XAxis, 0.4)), CreateRotationMatrixX(0.4), 1e-12));

  const TVector3d pos{1, 2, 3};
  const TQuaternion q = Unit(0.2, -0.5, 0.3, 0.7);
  const TMatrix4 fwd = MatrixFromPositionRotation(pos, q);
  EXPECT_TRUE(VectorNear(TransformPoint({0, 0, 0}, fwd), pos));
  // The inverse is checked from both sides, so it must undo the move before the rotation and not
  // merely negate the two parts.
  EXPECT_TRUE(MatrixNear(MultiplyMatrices(fwd, InverseMatrixFromPositionRotation(pos, q)), IdentityMatrix, 1e-12));
  EXPECT_TRUE(MatrixNear(MultiplyMatrices(InverseMatrixFromPositionRotation(pos, q), fwd), IdentityMatrix, 1e-12));

  TVector3d v{1, 0, 0};
  // Changes v in place. The axis has length 5, which must not stretch the result.
  RotateVectorAroundAxis(v, {0, 0, 5}, Pi / 2);
  EXPECT_TRUE(VectorNear(v, {0, 1, 0}, 1e-12));
}

TEST(Records, TransformationMatrixRotatesThenMoves)
{
  const TTransformation t{{1, 2, 3}, RotZ(Pi / 2)};
  // The quarter turn takes (1, 0, 0) to (0, 1, 0), and adding (1, 2, 3) gives (1, 3, 3). Moving
  // first would end elsewhere.
  EXPECT_TRUE(VectorNear(TransformPoint({1, 0, 0}, t.Matrix()), {1, 3, 3}, 1e-12));
}

// A plane holds the points with N * p + d = 0, so normal (0, 0, 1) with d = -5 is the plane z = 5.
// The normals here have unit length; the oblique one is divided by 3 for that reason.
struct PlaneCase : NamedCase<PlaneCase> {
  TPlane plane;
};

class PlaneTransformation : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(PlaneTransformation, CarriesXYPlaneOntoThePlane)
{
  const auto& c = GetParam();
  const TMatrix4 m = c.plane.Transformation();
  // The sample points have z = 0, the plane being carried. Three that are not on one line are
  // enough to fix the image plane.
  for (const TVector3d& p : {TVector3d{0, 0, 0}, TVector3d{1, 2, 0}, TVector3d{-3, 0.5, 0}}) {
    const TVector3d q = TransformPoint(p, m);
    EXPECT_NEAR(c.plane.N * q + c.plane.d, 0, 1e-12) << p;
  }
  // Landing on the plane would also hold for a flipped matrix; this fixes which side z points to,
  // which matters for the downward normal.
  EXPECT_TRUE(VectorNear(TransformDirection(ZAxis, m), c.plane.N, 1e-12));
  EXPECT_TRUE(VectorNear(TransformPoint({0, 0, 0}, m), c.plane.GetPoint(), 1e-12));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaneTransformation,
                         ::testing::Values(PlaneCase{{"XYAtFive"}, {{0, 0, 1}, -5}},
                                           PlaneCase{{"Upside"}, {{0, 0, -1}, 2}},
                                           PlaneCase{{"XAtThree"}, {{1, 0, 0}, -3}},
                                           PlaneCase{{"Oblique"}, {TVector3d{1, -2, 2} / 3.0, 4}}),
                         CaseName());

// The build function issues calls on a fresh stack, and the resulting current matrix must take in
// to out.
struct StackCase : NamedCase<StackCase> {
  std::function<void(TMatrix3D&)> build;
  TVector3d in, out;
};

class MatrixStack : public ::testing::TestWithParam<StackCase> {};

TEST_P(MatrixStack, LastGivenActsFirst)
{
  const auto& c = GetParam();
  TMatrix3D s;
  c.build(s);
  EXPECT_TRUE(VectorNear(s.TransformVector(c.in), c.out, 1e-12));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatrixStack,
    ::testing::Values(
        StackCase{{"TranslateThenRotate"},
                  [](TMatrix3D& s) {
                    // The rotation was given last and acts first: (1, 0, 0) turns to (0, 1, 0),
                    // then moves to (1, 1, 0). The next case swaps the calls and gets (2, 0, 0),
                    // then (0, 2, 0).
                    s.Translate(1, 0, 0);
                    s.RotateZ(Pi / 2);
                  },
                  {1, 0, 0},
                  {1, 1, 0}},
        StackCase{{"RotateThenTranslate"},
                  [](TMatrix3D& s) {
                    s.RotateZ(Pi / 2);
                    s.Translate(TVector3d{1, 0, 0});
                  },
                  {1, 0, 0},
                  {0, 2, 0}},
        StackCase{{"ScaleLastActsFirst"},
                  [](TMatrix3D& s) {
                    // Scaling acts first and gives (2, 2, 2), then the move gives (2, 2, 3); the
                    // reverse order would double the move as well and give z = 4.
                    s.Translate(0, 0, 1);
                    s.Scale(2, 2, 2);
                  },
                  {1, 1, 1},
                  {2, 2, 3}},
        StackCase{{"RotateOverloads"},
                  [](TMatrix3D& s) {
                    // Read from the bottom: X goes to Y, the turn about X takes Y to Z, and the
                    // turn about Z leaves Z in place.
                    s.Rotate(Pi / 2, 0, 0, 1);
                    s.Rotate(Pi / 2, XAxis);
                    s.Rotate(XAxis, YAxis);
                  },
                  {1, 0, 0},
                  {0, 0, 1}},
        StackCase{{"AxisRotations"},
                  [](TMatrix3D& s) {
                    // The Y turn acts first and takes (1, 0, 0) to (0, 0, -1); the X turn then
                    // takes that to (0, 1, 0).
                    s.RotateX(Pi / 2);
                    s.RotateY(Pi / 2);
                  },
                  {1, 0, 0},
                  {0, 1, 0}},
        StackCase{{"PopRestoresPushed"},
                  [](TMatrix3D& s) {
                    s.Translate(1, 0, 0);
                    s.PushMatrix();
                    s.Translate(0, 5, 0);
                    s.PushMatrix();
                    s.Scale(3, 3, 3);
                    // The first pop drops the scale and the second drops the move by 5, leaving
                    // only the move made before the first push. With one pop the origin would go
                    // to (1, 5, 0).
                    s.PopMatrix();
                    s.PopMatrix();
                  },
                  {0, 0, 0},
                  {1, 0, 0}},
        StackCase{{"PopOnEmptyKeepsIdentity"}, [](TMatrix3D& s) { s.PopMatrix(); }, {4, 5, 6}, {4, 5, 6}},
        StackCase{{"LoadIdentity"},
                  [](TMatrix3D& s) {
                    s.Translate(1, 2, 3);
                    s.LoadIdentity();
                  },
                  {4, 5, 6},
                  {4, 5, 6}},
        StackCase{{"MultiplyAppliesBeforeCurrent"},
                  [](TMatrix3D& s) {
                    s.Translate(1, 0, 0);
                    s.Multiply(CreateRotationMatrixZ(Pi / 2));
                  },
                  {1, 0, 0},
                  {1, 1, 0}},
        StackCase{{"LookAt"},
                  [](TMatrix3D& s) { s.LookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0}); },
                  {1, 2, 0},
                  {-1, 2, 10}},
        StackCase{{"Ortho"},
                  [](TMatrix3D& s) { s.Ortho(-1, 3, -2, 2, 1, 5); },
                  {3, 2, -5},
                  {1, 1, 1}}),
    CaseName());

TEST(MatrixStack, AffineFlagOnlyAffectsMultiply)
{
  TMatrix4 projective = IdentityMatrix;
  // This entry adds x to w, so a product that keeps the last column shows it and an affine product
  // clears it.
  projective[0][3] = 1;
  TMatrix3D full;
  full.Multiply(projective);
  EXPECT_EQ(full.Matrix[0][3], 1);

  TMatrix3D affine;
  affine.SetAffine(true);
  EXPECT_TRUE(affine.Affine());
  affine.Multiply(projective);
  EXPECT_EQ(affine.Matrix[0][3], 0);
  // The affine product above cleared the 1, so the current matrix is the identity again. The -1
  // that makes w = -z survives here although the flag is still set.
  affine.Perspective(Pi / 2, 1, 1, 10);
  EXPECT_EQ(affine.Matrix[2][3], -1) << "builders use the full product";

  TMatrix3D persp;
  persp.Perspective(Pi / 2, 2, 1, 10);
  EXPECT_TRUE(VectorNear(persp.TransformVectorPerspective({20, 10, -10}), {1, 1, 1}, 1e-12));
}

}  // namespace
