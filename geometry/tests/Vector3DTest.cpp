// Equality, tolerance and record rules of the 3D value records.
#include "geometry/Vector3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

struct EqualCase {
  TVector3d a, b;
  bool equal;
  friend void PrintTo(const EqualCase& c, std::ostream* os)
  {
    *os << "(" << c.a.x << "," << c.a.y << "," << c.a.z << ") vs (" << c.b.x << "," << c.b.y << "," << c.b.z << ")";
  }
};

class VectorEquality : public ::testing::TestWithParam<EqualCase> {};

TEST_P(VectorEquality, IsStrictlyBelowEps)
{
  const auto& c = GetParam();
  EXPECT_EQ(c.a == c.b, c.equal);
  // Inequality is checked as the exact negation of equality, so the two operators cannot drift
  // apart at the tolerance limit.
  EXPECT_EQ(c.a != c.b, !c.equal);
}

// A difference of exactly 0.001 already counts as unequal. The last case shows that components are
// compared one by one: its differences of 0.0005, 0.0005 and 0.0009 make a distance of about
// 0.00114, yet the vectors are equal.
INSTANTIATE_TEST_SUITE_P(Cases, VectorEquality,
                         ::testing::Values(EqualCase{{0, 0, 0}, {0, 0, 0}, true},
                                           EqualCase{{1, 2, 3}, {1.0009, 2, 3}, true},
                                           EqualCase{{1, 2, 3}, {1, 2, 3.0009}, true},
                                           EqualCase{{0, 0, 0}, {0, 0.001, 0}, false},
                                           EqualCase{{0, 0, 0}, {0, 0, -0.0011}, false},
                                           EqualCase{{5, 5, 5}, {5.0005, 4.9995, 5.0009}, true}));

TEST(Vector3d, EmptyUsesStrictEps)
{
  // The length here is about 0.00127, above the tolerance, so Empty has to look at each
  // component's magnitude and not at the length.
  EXPECT_TRUE((TVector3d{0.0009, -0.0009, 0}).Empty());
  EXPECT_FALSE((TVector3d{0.001, 0, 0}).Empty());
}

TEST(Vector3d, OperatorsAndProducts)
{
  const TVector3d a{1, 2, 3}, b{4, 5, 6};
  // Between two vectors * is the dot product: 4 + 10 + 18 = 32.
  EXPECT_DOUBLE_EQ(a * b, 32.0);
  // Between two vectors / is the cross product, so the order of the operands sets the sign: x =
  // 2*6 - 3*5 = -3.
  const TVector3d c = a / b;
  EXPECT_DOUBLE_EQ(c.x, -3);
  EXPECT_DOUBLE_EQ(c.y, 6);
  EXPECT_DOUBLE_EQ(c.z, -3);
  EXPECT_TRUE((XAxis / YAxis) == ZAxis);
  const TVector3d s = a + 1.0;
  EXPECT_DOUBLE_EQ(s.z, 4);
  EXPECT_DOUBLE_EQ((a - 1.0).x, 0);
  // With a number on the right, / is plain division of every component, unlike the cross product
  // above.
  EXPECT_DOUBLE_EQ((a / 2.0).y, 1);
  EXPECT_DOUBLE_EQ(a.Min(), 1);
  EXPECT_DOUBLE_EQ(a.Max(), 3);
  // Min compares signed values, not magnitudes.
  EXPECT_DOUBLE_EQ((TVector3d{3, -7, 1}).Min(), -7);
  EXPECT_DOUBLE_EQ(a[0] + a[1] + a[2], 6);
}

TEST(Vector3d, CrossOfParallelIsZeroAndItsNormalizeIsNotFinite)
{
  // The second vector is twice the first, and products of such small whole numbers are exact, so
  // the zeros can be compared without tolerance.
  TVector3d c = TVector3d{1, 2, 3} / TVector3d{2, 4, 6};
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.y, 0);
  EXPECT_EQ(c.z, 0);
  // Normalize does not special-case zero length, so a caller whose vectors may be parallel has to
  // test the product beforehand.
  c.Normalize();
  EXPECT_FALSE(std::isfinite(c.x));
}

TEST(Vector3d, TransformIgnoresLastColumn)
{
  const TVector3d a{1, 2, 3};
  const TVector3d same = a * IdentityMatrix;
  EXPECT_EQ(same.x, 1);
  EXPECT_EQ(same.y, 2);
  EXPECT_EQ(same.z, 3);
  TMatrix4 t = IdentityMatrix;
  // Points are row vectors, so the translation sits in the fourth row.
  t[3][0] = 10;
  t[3][1] = 20;
  t[3][2] = 30;
  // With these entries w would be 1*7 + 5 = 12; dividing by it would turn the expected 11 into
  // about 0.92.
  t[0][3] = 7;  // not affine: still no division by w
  t[3][3] = 5;
  const TVector3d moved = a * t;
  EXPECT_EQ(moved.x, 11);
  EXPECT_EQ(moved.y, 22);
  EXPECT_EQ(moved.z, 33);
}

TEST(Vector3d, SinglePrecisionConversions)
{
  const TVector3d d{0.1, 1e10, -2.5};
  const auto f = static_cast<TVector3f>(d);
  EXPECT_EQ(f.x, 0.1f);
  const TVector3d back(f);
  // Widening back does not restore the digits lost in single precision, so 0.1 returns as the
  // double nearest to 0.1f's value, while -2.5 is exact in both.
  EXPECT_EQ(back.x, static_cast<double>(0.1f));
  EXPECT_EQ(back.z, -2.5);
}

TEST(Ranged, NullIntervalRules)
{
  const TRanged n = TRanged::Create(true);
  EXPECT_TRUE(n.IsNull());
  // A null interval still answers Middle with 0, so only IsNull tells it from an interval centred
  // on zero.
  EXPECT_EQ(n.Middle(), 0);
  for (double v : {-1.0, 0.0, 1.0, -0.5, 0.5})
    EXPECT_FALSE(n.InRange(v)) << v;
  const TRanged z = TRanged::Create(false);
  EXPECT_FALSE(z.IsNull());
  // Bounds given in the wrong order are sorted here, unlike the corners of TRange3d::Create.
  TRanged r = TRanged::Create(5.0, 2.0);
  EXPECT_EQ(r.Min, 2);
  EXPECT_EQ(r.Max, 5);
  r.Null();
  EXPECT_TRUE(r.IsNull());
}

TEST(Ranged, InRangeIsStrict)
{
  const TRanged r = TRanged::Create(0.0, 10.0);
  // The interval is widened by the tolerance at both ends, but a value a full 0.001 outside is
  // rejected.
  EXPECT_TRUE(r.InRange(10.0005));
  EXPECT_FALSE(r.InRange(10.001));
  EXPECT_TRUE(r.InRange(-0.0009));
  EXPECT_FALSE(r.InRange(-0.001));
}

TEST(Range3d, UnionDoesNotTreatNullBoxSpecially)
{
  TRange3d box = TRange3d::Create({0, 0, 0}, {1, 1, 1});
  // An inverted box serves as null. Component-wise minimum and maximum leave the other box as it
  // was: min(0,5) = 0 and max(1,-5) = 1.
  const TRange3d null = TRange3d::Create({5, 5, 5}, {-5, -5, -5});
  box.Union(null);
  EXPECT_EQ(box.Min.x, 0);
  EXPECT_EQ(box.Max.x, 1);
  TRange3d n2 = null;
  n2.Union(TRange3d::Create({0, 0, 0}, {1, 1, 1}));
  EXPECT_EQ(n2.Min.x, 0);
  EXPECT_EQ(n2.Max.x, 1);
}

TEST(Range3d, SizesAreAbsoluteAndCreateKeepsOrder)
{
  TRange3d b = TRange3d::Create({3, 4, 5}, {0, 0, 0});
  EXPECT_EQ(b.Min.x, 3);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Height(), 4);
  EXPECT_EQ(b.Depth(), 5);
  // The length is the diagonal: 9 + 16 + 25 = 50 under the root.
  EXPECT_DOUBLE_EQ(b.Length(), std::sqrt(50.0));
  EXPECT_TRUE(b.Center() == (TVector3d{1.5, 2, 2.5}));
  b.Exchange();
  EXPECT_EQ(b.Min.x, 0);
  EXPECT_TRUE(b.Size() == (TVector3d{3, 4, 5}));
}

struct PlaneNormCase {
  TVector3d n;
  double d;
  TVector3d expectN;
  double expectD;
  friend void PrintTo(const PlaneNormCase& c, std::ostream* os)
  {
    *os << "N(" << c.n.x << "," << c.n.y << "," << c.n.z << ") d=" << c.d;
  }
};

class PlaneNormalize : public ::testing::TestWithParam<PlaneNormCase> {};

TEST_P(PlaneNormalize, ForExtrusion)
{
  const auto& c = GetParam();
  TPlane p{c.n, c.d};
  p.NormalizeForExtrusion();
  EXPECT_DOUBLE_EQ(p.N.x, c.expectN.x);
  EXPECT_DOUBLE_EQ(p.N.y, c.expectN.y);
  EXPECT_DOUBLE_EQ(p.N.z, c.expectN.z);
  EXPECT_DOUBLE_EQ(p.d, c.expectD);
}

// Scaling divides d along with the normal, so the plane stays where it was: length 5 turns d = 10
// into 2. A length of 1.0005 is close enough to 1 to be left alone, and a normal shorter than the
// tolerance becomes the Z axis with d unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, PlaneNormalize,
                         ::testing::Values(PlaneNormCase{{0, 0, 2}, 4, {0, 0, 1}, 2},
                                           PlaneNormCase{{0, 0, 1.0005}, 3, {0, 0, 1.0005}, 3},
                                           PlaneNormCase{{0, 0, 0}, 7, {0, 0, 1}, 7},
                                           PlaneNormCase{{0, 0.0005, 0}, -1, {0, 0, 1}, -1},
                                           PlaneNormCase{{3, 0, 4}, 10, {0.6, 0, 0.8}, 2}));

TEST(Plane, PointInvertAndRigidTransform)
{
  // Points of the plane satisfy N * P + d = 0, so a positive height has a negative d.
  TPlane p{{0, 0, 1}, -5};  // z = 5
  EXPECT_TRUE(p.GetPoint() == (TVector3d{0, 0, 5}));
  TMatrix4 t = IdentityMatrix;
  t[3][2] = 3;  // move up by 3
  p.Transform(t);
  EXPECT_DOUBLE_EQ(p.d, -8);
  // Inverting negates both N and d: -z + 8 = 0 is still the plane z = 8, facing down.
  p.Invert();
  EXPECT_TRUE(p.N == NegZAxis);
  EXPECT_DOUBLE_EQ(p.d, 8);
}

TEST(BindPointTypes, BitPerValue)
{
  // Three single bits that combine to 11 can only be 1, 2 and 8, so this also proves the values
  // distinct.
  EXPECT_EQ(BindPointBit(bptEnd) | BindPointBit(bptMiddle) | BindPointBit(bptIntersection), 11u);
}

}  // namespace
