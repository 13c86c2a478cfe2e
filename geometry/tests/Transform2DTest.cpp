// Composition order of the accumulated plane transform.
#include "geometry/Transform2D.h"

#include "geometry/tests/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <ostream>
#include <string>

namespace {

constexpr double Pi = std::numbers::pi;

struct TransformCase {
  std::string name;
  std::function<void(T2DTransform&)> build;
  T2DPoint in, out;
  // GoogleTest finds this overload through argument-dependent lookup, so a failing case is shown
  // by its name.
  friend void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }
};

class TransformOrder : public ::testing::TestWithParam<TransformCase> {};

TEST_P(TransformOrder, MapsThePoint)
{
  const auto& c = GetParam();
  T2DTransform t;
  // The transform is newly constructed for each case, so the case with an empty lambda checks what
  // the constructor alone leaves.
  c.build(t);
  const T2DPoint p = t.Transform(c.in);
  // Pi / 2 is a rounded value whose cosine is not exactly zero, so mapped points can miss whole
  // numbers by a few rounding errors.
  EXPECT_NEAR(p.x, c.out.x, 1e-12);
  EXPECT_NEAR(p.y, c.out.y, 1e-12);
  // The operator and the method must agree to the last bit, hence no tolerance here.
  const T2DPoint q = c.in * t;
  EXPECT_EQ(q.x, p.x);
  EXPECT_EQ(q.y, p.y);
}

// The overloads with a centre leave that point fixed. A half turn about (5,5) takes (6,5), offset
// (1,0), to offset (-1,0), which is (4,5). Scaling by 2 and 3 about (1,1) takes (2,2) to (1+2,
// 1+3) = (3,4).
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformOrder,
    ::testing::Values(
        TransformCase{"new_is_identity", [](T2DTransform&) {}, {3, 4}, {3, 4}},
        TransformCase{"rotation_given_last_acts_first",
                      [](T2DTransform& t) {
                        // The rotation takes (1,0) to (0,1) and the move then gives (10,1); the
                        // opposite order would give (0,11), as the next case shows.
                        t.Translate(10, 0);
                        t.Rotate(Pi / 2);
                      },
                      {1, 0},
                      {10, 1}},
        TransformCase{"translation_given_last_acts_first",
                      [](T2DTransform& t) {
                        t.Rotate(Pi / 2);
                        t.Translate(10, 0);
                      },
                      {1, 0},
                      {0, 11}},
        TransformCase{"rotation_about_a_centre", [](T2DTransform& t) { t.Rotate({5, 5}, Pi); }, {6, 5}, {4, 5}},
        TransformCase{"scaling_about_a_centre", [](T2DTransform& t) { t.Scale({1, 1}, 2, 3); }, {2, 2}, {3, 4}},
        TransformCase{"uniform_scale_then_move",
                      [](T2DTransform& t) {
                        // Scaling comes first: (3,4) becomes (6,8), then the move by (1,-1) gives
                        // (7,7).
                        t.Translate(T2DPoint{1, -1});
                        t.Scale(2);
                      },
                      {3, 4},
                      {7, 7}},
        TransformCase{"multiply_acts_before_the_current",
                      [](T2DTransform& t) {
                        t.Scale(2, 1);
                        // The multiplied matrix reaches the point first: (0,0) moves to (1,1),
                        // then x doubles to 2.
                        t.Multiply(MakeTranslateMatrix2D(1, 1));
                      },
                      {0, 0},
                      {2, 1}},
        TransformCase{"invert_undoes",
                      [](T2DTransform& t) {
                        t.Translate(3, 2);
                        t.Rotate(0.3);
                        t.Scale(2, 5);
                        // The input below is the forward image of (1,2), built from separate
                        // matrices in the same order, so the inverse has to bring back (1,2).
                        t.Invert();
                      },
                      T2DPoint{1, 2} * MultiplyMatrix2D(MakeTranslateMatrix2D(3, 2),
                                                        MultiplyMatrix2D(MakeRotateMatrix2D(0.3),
                                                                         MakeScaleMatrix2D(2, 5))),
                      {1, 2}},
        TransformCase{"invert_of_a_singular_is_identity",
                      [](T2DTransform& t) {
                        t.Translate(3, 2);
                        // A zero scale sends the whole plane to one point, so no inverse exists
                        // and Invert has to leave the identity, dropping the earlier move as well.
                        t.Scale(0);
                        t.Invert();
                      },
                      {8, 9},
                      {8, 9}},
        TransformCase{"load_identity_resets",
                      [](T2DTransform& t) {
                        t.Translate(3, 2);
                        t.Rotate(1);
                        t.LoadIdentity();
                      },
                      {8, 9},
                      {8, 9}}),
    CaseName());

}  // namespace
