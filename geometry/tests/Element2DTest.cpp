// Geometry, approximation, drawing and pairwise intersections of the plane elements.
#include "geometry/Element2D.h"

#include "geometry/ElemList2D.h"
#include "geometry/Transform2D.h"
#include "geometry/tests/Geometry2DTestSupport.h"
#include "geometry/tests/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

std::unique_ptr<T2DLine> Line(T2DPoint a, T2DPoint b) { return std::make_unique<T2DLine>(a, b); }

// The fields are set as given, with no check that both points lie at the same distance from the
// centre, so callers must pass matching values.
std::unique_ptr<T2DArc> Arc(T2DPoint p1, T2DPoint p2, T2DPoint center, bool ccw)
{
  auto arc = std::make_unique<T2DArc>();
  arc->Pos1 = p1;
  arc->Pos2 = p2;
  arc->Center = center;
  arc->ArcDir = ccw;
  return arc;
}

std::unique_ptr<T2DCircle> Circle(T2DPoint center, double r, bool ccw = false)
{
  auto c = std::make_unique<T2DCircle>();
  c->Center = center;
  c->CirRadius = r;
  c->Dir = ccw;
  return c;
}

// The angle of the major axis is in radians. The first radius is meant to be the larger one,
// because it is stored as MajorRadius without any sorting.
std::unique_ptr<T2DEllipse> Ellipse(T2DPoint center, double a, double b, double angle, bool ccw = true)
{
  auto e = std::make_unique<T2DEllipse>();
  e->Center = center;
  e->MajorRadius = a;
  e->MinorRadius = b;
  e->MajorAxisAngle = angle;
  e->Dir = ccw;
  return e;
}

// An element of no known type, for the dispatch errors.
class TUnknownElement : public T2DElement {
public:
  // Passes a type tag that the dispatch on element kinds does not serve. The overrides below do
  // just enough to make the class concrete.
  TUnknownElement() : T2DElement(etUnknown) {}
  void Assign(const T2DElement&) override {}
  void Approximate(double, TVectorList&, double) const override {}
  double ObjLength() const override { return 0; }
  // Returning the point itself makes each point appear to lie on the element.
  T2DPoint ClosestPoint(const T2DPoint& p) const override { return p; }
  void Transform(const T2DMatrix&) override {}

protected:
  std::unique_ptr<T2DElement> CreateSame() const override { return std::make_unique<TUnknownElement>(); }
};

// Distance of a point from an element; for an ellipse through its unit-circle frame.
double OffElement(const T2DElement& e, const T2DPoint& p)
{
  if (e.IsEllipse()) {
    const T2DEllipse& el = e.AsEllipse();
    // The result is 0 on the ellipse but no true distance off it. For radii 5 and 2 the point (6,
    // 0) maps to length 1.2 and gives 0.4, although it is 1 away. It is good enough for comparison
    // with a small tolerance.
    return std::fabs(VectorLength2D(TransformPoint2D(p, el.TransformToCircle())) - 1) * el.MinorRadius;
  }
  return e.DistanceToPoint(p);
}

// Sums the cross products of neighbouring points; the result is positive for a counter-clockwise
// polygon. The last point has to repeat the first, because the loop does not add the closing side
// itself. Fewer than two points give 0.
double SignedArea(const TVectorList& points)
{
  double area = 0;
  for (int i = 0; i + 1 < points.Count(); ++i) {
    area += points[i].x * points[i + 1].y - points[i + 1].x * points[i].y;
  }
  return area / 2;
}

// Arc metrics -------------------------------------------------------------------

struct ArcCase {
  std::string name;
  T2DPoint p1, p2, center;
  bool ccw;
  // The expected angle in radians, measured along the direction of travel and never negative.
  double sweep;
  friend void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }
};

class ArcSweep : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ArcSweep, SweepLengthAndMiddle)
{
  const auto& c = GetParam();
  const auto arc = Arc(c.p1, c.p2, c.center, c.ccw);
  EXPECT_NEAR(arc->ArcAngle(), c.sweep, 1e-9);
  EXPECT_NEAR(arc->ObjLength(), c.sweep * arc->ArcRadius(), 1e-9);
  T2DPoint mid;
  ASSERT_TRUE(arc->PointOn(0.5, mid));
  // ArcCenter is the point halfway along the arc, whereas Center is the centre of its circle.
  EXPECT_TRUE(PointNear(mid, arc->ArcCenter(), 1e-9));
  T2DPoint end;
  ASSERT_TRUE(arc->PointOn(1, end));
  // The end is not compared for the arc with coincident ends, whose sweep is 0.
  if (c.sweep > 0) {
    EXPECT_TRUE(PointNear(end, c.p2, 1e-9));
  }
}

// The same two ends give pi / 2 one way and 2 * pi - pi / 2 = 3 * pi / 2 the other, so the flag
// alone chooses the part of the circle. Coincident ends mean an empty arc and not a full circle.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArcSweep,
    ::testing::Values(ArcCase{"quarter_ccw", {10, 0}, {0, 10}, {0, 0}, true, Pi / 2},
                      ArcCase{"quarter_cw_is_three_quarters", {10, 0}, {0, 10}, {0, 0}, false, 3 * Pi / 2},
                      ArcCase{"quarter_cw", {0, 10}, {10, 0}, {0, 0}, false, Pi / 2},
                      ArcCase{"half_ccw", {10, 0}, {-10, 0}, {0, 0}, true, Pi},
                      ArcCase{"half_cw", {10, 0}, {-10, 0}, {0, 0}, false, Pi},
                      ArcCase{"coincident_ends", {1, 6}, {1, 6}, {1, 1}, true, 0},
                      ArcCase{"off_origin", {7, 2}, {2, 7}, {2, 2}, true, Pi / 2}),
    CaseName());

TEST(Arc2D, InvertDirectionKeepsThePointSet)
{
  auto arc = Arc({10, 0}, {0, 10}, {0, 0}, true);
  // Taken before the inversion: the middle point is what tells the arc from the other part of its
  // circle.
  const T2DPoint middle = arc->ArcCenter();
  arc->InvertDirection();
  EXPECT_TRUE(PointNear(arc->Pos1, {0, 10}));
  EXPECT_TRUE(PointNear(arc->Pos2, {10, 0}));
  EXPECT_FALSE(arc->ArcDir);
  EXPECT_NEAR(arc->ArcAngle(), Pi / 2, 1e-12);
  EXPECT_TRUE(PointNear(arc->ArcCenter(), middle, 1e-9));
  // InvertDir flips only the flag, while InvertDirection also swaps the ends. The arc now runs
  // counter-clockwise from (0, 10) to (10, 0) and covers the remaining three quarters.
  arc->InvertDir();
  EXPECT_NEAR(arc->ArcAngle(), 3 * Pi / 2, 1e-12);
}

struct AngleOnArcCase {
  std::string name;
  bool ccw;
  double angle;
  bool on;
  friend void PrintTo(const AngleOnArcCase& c, std::ostream* os) { *os << c.name; }
};

class ArcAngleOnArc : public ::testing::TestWithParam<AngleOnArcCase> {};

// The arc from angle pi/4 to 3*pi/4 about the origin, either way round.
TEST_P(ArcAngleOnArc, Contains)
{
  const auto& c = GetParam();
  const auto arc = Arc(PolarPoint2D({0, 0}, 5, Pi / 4), PolarPoint2D({0, 0}, 5, 3 * Pi / 4), {0, 0}, c.ccw);
  EXPECT_EQ(arc->AngleOnArc(c.angle), c.on);
}

// Both ends belong to the arc in either direction. Angles outside a single turn are accepted: 3 *
// pi / 2 + 4 * pi is the same place as 3 * pi / 2, and pi / 2 - 2 * pi the same as pi / 2.
INSTANTIATE_TEST_SUITE_P(Cases, ArcAngleOnArc,
                         ::testing::Values(AngleOnArcCase{"ccw_start", true, Pi / 4, true},
                                           AngleOnArcCase{"cw_start", false, Pi / 4, true},
                                           AngleOnArcCase{"ccw_end", true, 3 * Pi / 4, true},
                                           AngleOnArcCase{"cw_end", false, 3 * Pi / 4, true},
                                           AngleOnArcCase{"ccw_middle", true, Pi / 2, true},
                                           AngleOnArcCase{"cw_middle", false, Pi / 2, false},
                                           AngleOnArcCase{"ccw_opposite", true, -Pi / 2, false},
                                           AngleOnArcCase{"cw_opposite", false, -Pi / 2, true},
                                           AngleOnArcCase{"cw_opposite_turned", false, 3 * Pi / 2 + 4 * Pi, true},
                                           AngleOnArcCase{"ccw_middle_turned", true, Pi / 2 - 2 * Pi, true}),
                         CaseName());

TEST(Arc2D, AngleOnArcAcrossZero)
{
  // From -pi/4 to pi/4 counter-clockwise: the start angle is 7*pi/4.
  const auto arc = Arc(PolarPoint2D({0, 0}, 5, -Pi / 4), PolarPoint2D({0, 0}, 5, Pi / 4), {0, 0}, true);
  // The start angle 7 * pi / 4 is larger than the end angle pi / 4, so a plain test for start <=
  // angle <= end would reject 0.
  EXPECT_TRUE(arc->AngleOnArc(0));
  EXPECT_TRUE(arc->AngleOnArc(-Pi / 8));
  EXPECT_FALSE(arc->AngleOnArc(Pi));
  EXPECT_NEAR(arc->ArcAngle(), Pi / 2, 1e-12);
}

TEST(Arc2D, FromThreePoints)
{
  T2DArc arc;
  // The middle argument only fixes the circle and the direction; the first and last become Pos1
  // and Pos2.
  ASSERT_TRUE(arc.From3Points({10, 0}, {0, 10}, {-10, 0}));
  EXPECT_TRUE(PointNear(arc.Center, {0, 0}));
  EXPECT_TRUE(arc.ArcDir);
  EXPECT_TRUE(PointNear(arc.Pos1, {10, 0}));
  EXPECT_TRUE(PointNear(arc.Pos2, {-10, 0}));
  // The arc still holds the earlier result, so this also shows that a stale direction is replaced:
  // passing through (0, -10) needs the clockwise way.
  ASSERT_TRUE(arc.From3Points({10, 0}, {0, -10}, {-10, 0}));
  EXPECT_FALSE(arc.ArcDir);
  EXPECT_LT(arc.DistanceToPoint({0, -10}), 1e-9);

  // The current direction is kept when the arc already runs through the middle point.
  T2DArc cw;
  ASSERT_TRUE(cw.From3Points({-10, 0}, {0, 10}, {10, 0}));
  EXPECT_FALSE(cw.ArcDir);

  T2DArc same;
  // A marker value: when the three points lie on one line the call fails and must leave the arc as
  // it was.
  same.Pos1 = {1, 1};
  EXPECT_FALSE(same.From3Points({0, 0}, {1, 1}, {2, 2}));
  EXPECT_TRUE(PointNear(same.Pos1, {1, 1}));
}

TEST(Arc2D, CalcCenterFromTheSweep)
{
  // The centre is deliberately wrong, so a right result can only come from the ends, the sweep and
  // the direction.
  auto arc = Arc({10, 0}, {0, 10}, {99, 99}, true);
  arc->CalcCenter(Pi / 2);
  EXPECT_TRUE(PointNear(arc->Center, {0, 0}, 1e-9));
  // For the same ends a sweep above pi puts the centre on the other side of the chord: (10, 10)
  // instead of (0, 0).
  arc->CalcCenter(3 * Pi / 2);
  EXPECT_TRUE(PointNear(arc->Center, {10, 10}, 1e-9));
  EXPECT_NEAR(arc->ArcAngle(), 3 * Pi / 2, 1e-9);
  arc->ArcDir = false;
  // A quarter turn in the opposite direction also has its centre across the chord, so the answer
  // is (10, 10) again.
  arc->CalcCenter(Pi / 2);
  EXPECT_TRUE(PointNear(arc->Center, {10, 10}, 1e-9));
}

struct BoxCase {
  std::string name;
  // A factory and not an element, because test parameters have to be copyable and a unique_ptr is
  // not.
  std::function<std::unique_ptr<T2DElement>()> make;
  T2DPoint min, max;
  friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

class ElementBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ElementBox, Gabarits)
{
  const auto e = GetParam().make();
  T2DPoint min, max;
  e->Gabarits(min, max);
  EXPECT_TRUE(PointNear(min, GetParam().min));
  EXPECT_TRUE(PointNear(max, GetParam().max));
  EXPECT_TRUE(PointNear(e->Size(), GetParam().max - GetParam().min));
  const T2DRect r = e->Rect();
  EXPECT_TRUE(PointNear(r.GetLeftBottom(), GetParam().min));
  EXPECT_TRUE(PointNear(r.GetRightTop(), GetParam().max));
}

// An arc reaches beyond its ends only where it crosses an axis direction. The one across zero has
// both ends at x = 3 but extends to x = 5, while the small one crosses none and is bounded by its
// ends. The ellipse reports its larger radius both ways, 1 - 4 = -3 to 1 + 4 = 5, so its box is
// not tight. An unknown element gets the default box.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElementBox,
    ::testing::Values(BoxCase{"line", [] { return Line({5, -1}, {2, 3}); }, {2, -1}, {5, 3}},
                      BoxCase{"upper_half_arc", [] { return Arc({10, 0}, {-10, 0}, {0, 0}, true); }, {-10, 0}, {10, 10}},
                      BoxCase{"lower_half_arc", [] { return Arc({10, 0}, {-10, 0}, {0, 0}, false); }, {-10, -10}, {10, 0}},
                      BoxCase{"small_arc", [] { return Arc({3, 4}, {4, 3}, {0, 0}, false); }, {3, 3}, {4, 4}},
                      BoxCase{"arc_across_zero",
                              [] { return Arc({3, -4}, {3, 4}, {0, 0}, true); },
                              {3, -4},
                              {5, 4}},
                      BoxCase{"circle", [] { return Circle({1, 2}, 3); }, {-2, -1}, {4, 5}},
                      BoxCase{"ellipse", [] { return Ellipse({1, 1}, 4, 1, 0.3); }, {-3, -3}, {5, 5}},
                      BoxCase{"unknown", [] { return std::make_unique<TUnknownElement>(); }, {-1, -1}, {1, 1}}),
    CaseName());

// Transforms and moves ------------------------------------------------------------

TEST(Element2D, MirrorReversesArcsAndCircles)
{
  auto arc = Arc({10, 0}, {0, 10}, {0, 0}, true);
  auto circle = Circle({1, 1}, 2, true);
  // A negative factor on x alone mirrors the plane, which turns each direction of travel round.
  const T2DMatrix mirror = MakeScaleMatrix2D(-1, 1);
  arc->Transform(mirror);
  circle->Transform(mirror);
  EXPECT_FALSE(arc->ArcDir);
  EXPECT_TRUE(PointNear(arc->Pos1, {-10, 0}));
  // The sweep stays a quarter only because the flag was flipped; with the old flag the mirrored
  // ends would span three quarters.
  EXPECT_NEAR(arc->ArcAngle(), Pi / 2, 1e-12);
  EXPECT_TRUE(PointNear(arc->ArcCenter(), PolarPoint2D({0, 0}, 10, 3 * Pi / 4), 1e-9));
  EXPECT_FALSE(circle->Dir);
  EXPECT_TRUE(PointNear(circle->Center, {-1, 1}));
  // The radius stays positive although the factor is -1.
  EXPECT_DOUBLE_EQ(circle->CirRadius, 2);
}

TEST(Element2D, TransformAndMoveEveryKind)
{
  T2DTransform t;
  // The step added last is applied first. The point (1, 0) is scaled to (2, 0), turned to (0, 2)
  // and then shifted to (5, 2). Calling these in another order gives another result.
  t.Translate(5, 0);
  t.Rotate(Pi / 2);
  t.Scale(2);
  auto line = Line({1, 0}, {2, 0});
  line->Transform(t);
  EXPECT_TRUE(PointNear(line->Pos1, {5, 2}, 1e-12));
  EXPECT_TRUE(PointNear(line->Pos2, {5, 4}, 1e-12));
  auto circle = Circle({1, 0}, 1);
  circle->Transform(t);
  EXPECT_TRUE(PointNear(circle->Center, {5, 2}, 1e-12));
  EXPECT_NEAR(circle->CirRadius, 2, 1e-12);
  // A matrix that does not mirror leaves the direction alone.
  EXPECT_FALSE(circle->Dir);

  line->Move({1, 1});
  EXPECT_TRUE(PointNear(line->Pos2, {6, 5}, 1e-12));
  auto arc = Arc({1, 0}, {0, 1}, {0, 0}, true);
  arc->Move({-1, -1});
  // The centre has to move together with the ends, or the arc would no longer fit its circle.
  EXPECT_TRUE(PointNear(arc->Center, {-1, -1}));
  EXPECT_TRUE(PointNear(arc->Pos2, {-1, 0}));
  circle->Move({1, 0});
  EXPECT_TRUE(PointNear(circle->Center, {6, 2}, 1e-12));
}

TEST(Ellipse2D, MoveMovesTheWholeEllipse)
{
  auto e = Ellipse({1, 2}, 4, 2, 0.5);
  e->Move({3, -1});
  EXPECT_TRUE(PointNear(e->Center, {4, 1}));
  // Compared exactly, because a move has no reason to recompute the radii or the angle and so must
  // not add rounding.
  EXPECT_EQ(e->MajorRadius, 4);
  EXPECT_EQ(e->MinorRadius, 2);
  EXPECT_EQ(e->MajorAxisAngle, 0.5);
}

struct EllipseTransformCase {
  std::string name;
  T2DMatrix matrix;
  friend void PrintTo(const EllipseTransformCase& c, std::ostream* os) { *os << c.name; }
};

class EllipseTransform : public ::testing::TestWithParam<EllipseTransformCase> {};

// Every point of the old ellipse, transformed, lies on the new one; the new one is no
// larger than the images demand (its vertices are images of old points too).
TEST_P(EllipseTransform, TheImageOfEveryPointLiesOnTheNewEllipse)
{
  const T2DMatrix m = GetParam().matrix;
  auto e = Ellipse({2, -1}, 5, 2, 0.7, true);
  T2DEllipse before;
  // A copy is needed because Transform changes the ellipse in place, and the old shape supplies
  // the sample points below.
  before.Assign(*e);
  e->Transform(m);
  EXPECT_TRUE(PointNear(e->Center, TransformPoint2D(before.Center, m), 1e-9));
  // The radii may trade places under an uneven scale, so the larger one has to be chosen again
  // afterwards.
  EXPECT_GE(e->MajorRadius, e->MinorRadius);
  const T2DMatrix from = before.TransformFromCircle();
  const T2DMatrix to = e->TransformToCircle();
  double maxDistance = 0;
  for (int k = 0; k < 64; ++k) {
    const double t = 2 * Pi * k / 64;
    // Goes from a point of the unit circle to the old ellipse, and then through the matrix under
    // test.
    const T2DPoint image = TransformPoint2D(TransformPoint2D({std::cos(t), std::sin(t)}, from), m);
    // The frame of the new ellipse must take the image back to the unit circle, which checks
    // centre, radii and angle in one go.
    EXPECT_NEAR(VectorLength2D(TransformPoint2D(image, to)), 1, 1e-9) << k;
    maxDistance = std::max(maxDistance, PointDistance2D(image, e->Center));
  }
  // The tolerance is looser here because 64 samples need not hit the vertex exactly.
  EXPECT_NEAR(maxDistance, e->MajorRadius, 1e-3);
  // The ellipse starts with Dir true, so it must end up false exactly when the matrix mirrors.
  EXPECT_EQ(e->Dir, !m.IsReflected());
}

// Only the mirror case has a reflection. The skew and the uneven scales are the demanding ones,
// since they change the directions of the axes and not just the radii.
INSTANTIATE_TEST_SUITE_P(
    Cases, EllipseTransform,
    ::testing::Values(EllipseTransformCase{"translation", MakeTranslateMatrix2D(3, 4)},
                      EllipseTransformCase{"rotation", MakeRotateMatrix2D(1.2)},
                      EllipseTransformCase{"uniform_scale", MakeScaleMatrix2D(3, 3)},
                      EllipseTransformCase{"stretch_across", MakeScaleMatrix2D(1, 4)},
                      EllipseTransformCase{"mirror", MakeScaleMatrix2D(-1, 1)},
                      EllipseTransformCase{"skew", T2DMatrix{1, 0.8, 2, 0, 1, -3}},
                      EllipseTransformCase{"rotated_stretch",
                                           MultiplyMatrix2D(MakeRotateMatrix2D(0.4), MakeScaleMatrix2D(2, 0.5))}),
    CaseName());

TEST(Ellipse2D, TranslationAndRotationKeepTheRadii)
{
  auto e = Ellipse({0, 0}, 5, 2, 0.7);
  e->Transform(MakeTranslateMatrix2D(1, 1));
  EXPECT_NEAR(e->MajorRadius, 5, 1e-12);
  EXPECT_NEAR(e->MinorRadius, 2, 1e-12);
  EXPECT_NEAR(e->MajorAxisAngle, 0.7, 1e-12);
  // Applied to the ellipse that was already moved, so the angles add up: 0.7 + 0.5 = 1.2.
  e->Transform(MakeRotateMatrix2D(0.5));
  EXPECT_NEAR(e->MajorAxisAngle, 1.2, 1e-12);
  EXPECT_NEAR(e->MajorRadius, 5, 1e-12);
  // A circle-shaped ellipse keeps the image of its axis.
  auto round = Ellipse({0, 0}, 3, 3, 0.25);
  round->Transform(MakeRotateMatrix2D(0.5));
  EXPECT_NEAR(round->MajorAxisAngle, 0.75, 1e-12);
}

TEST(Ellipse2D, Frames)
{
  const auto e = Ellipse({1, 2}, 4, 1, Pi / 2);
  // The point (1, 0) stands for the end of the major axis: 4 long and turned upright, it lands at
  // (1, 2 + 4). The point (0, 1) is the end of the minor axis and lands to the left of the centre.
  EXPECT_TRUE(PointNear(TransformPoint2D({1, 0}, e->TransformFromCircle()), {1, 6}, 1e-12));
  EXPECT_TRUE(PointNear(TransformPoint2D({0, 1}, e->TransformFromCircle()), {0, 2}, 1e-12));
  EXPECT_TRUE(PointNear(TransformPoint2D({1, 6}, e->TransformToCircle()), {1, 0}, 1e-12));
  // This frame only moves and turns and keeps lengths, so the same vertex is (4, 0) here and not
  // (1, 0).
  EXPECT_TRUE(PointNear(TransformPoint2D({4, 0}, e->TransformFromAxisAligned()), {1, 6}, 1e-12));
  EXPECT_TRUE(PointNear(TransformPoint2D({1, 6}, e->TransformToAxisAligned()), {4, 0}, 1e-12));
}

TEST(Ellipse2D, LengthOfARoundEllipseIsTheCircumference)
{
  const auto e = Ellipse({0, 0}, 7, 7, 0);
  // Divided by the exact circumference so that the tolerance is relative and does not depend on
  // the radius.
  EXPECT_NEAR(e->ObjLength() / (2 * Pi * 7), 1, 1e-8);
  const auto flat = Ellipse({0, 0}, 10, 5, 0);
  EXPECT_NEAR(flat->ObjLength(), 48.5224081, 1e-6);
}

// Copies --------------------------------------------------------------------------

TEST(Element2D, MakeCopyGivesAnIndependentElement)
{
  T2DElemList owner;
  T2DArc* arc = owner.AddArc({10, 0}, {0, 10}, {0, 0}, true);
  arc->SetColor(255);
  arc->Tag = int64_t{42};
  int data = 0;
  arc->Data = &data;
  const std::unique_ptr<T2DElement> copy = arc->MakeCopy();
  ASSERT_TRUE(copy->IsArc());
  const T2DArc& c = copy->AsArc();
  EXPECT_NE(&c, arc);
  // The copy belongs to no list; the unique_ptr alone holds it until someone adds it to one.
  EXPECT_EQ(c.Owner(), nullptr);
  EXPECT_EQ(arc->Owner(), &owner);
  EXPECT_EQ(c.Color(), 255);
  EXPECT_EQ(std::get<int64_t>(c.Tag), 42);
  // The Data pointer is copied as it is, so both elements refer to the same int, whose lifetime
  // neither of them manages.
  EXPECT_EQ(c.Data, &data);
  EXPECT_TRUE(PointNear(c.Pos2, {0, 10}));
  EXPECT_TRUE(c.ArcDir);
  // Changing the original afterwards shows that the copy has its own coordinates.
  arc->Pos1 = {1, 1};
  EXPECT_TRUE(PointNear(c.Pos1, {10, 0}));
}

TEST(Element2D, AssignFromAnotherClassDoesNothing)
{
  auto line = Line({1, 2}, {3, 4});
  auto circle = Circle({5, 5}, 1);
  circle->SetColor(7);
  // The kinds differ, so nothing is taken over, not even the colour that both have, and no error
  // is raised.
  line->Assign(*circle);
  EXPECT_TRUE(PointNear(line->Pos1, {1, 2}));
  EXPECT_EQ(line->Color(), ElementNoColor);
  const auto e = Ellipse({1, 1}, 3, 2, 0.1, false);
  T2DEllipse copy;
  copy.Assign(*e);
  EXPECT_EQ(copy.MinorRadius, 2);
  EXPECT_FALSE(copy.Dir);
}

TEST(Element2D, TypeTestsAndCasts)
{
  auto line = Line({0, 0}, {1, 0});
  EXPECT_TRUE(line->IsLine());
  EXPECT_FALSE(line->IsArc());
  EXPECT_EQ(line->ElType(), etLine);
  EXPECT_EQ(&line->AsLine(), line.get());
  // Written out because the message is checked as well; EXPECT_THROW below looks at the type only.
  try {
    line->AsArc();
    FAIL() << "no exception";
  } catch (const E2DError& e) {
    EXPECT_STREQ(e.what(), "Invalid element type");
  }
  EXPECT_THROW(line->AsCircle(), E2DError);
  EXPECT_THROW(line->AsEllipse(), E2DError);
  EXPECT_THROW(line->AsList(), E2DError);
  T2DElemList list;
  EXPECT_EQ(&list.AsList(), &list);
  EXPECT_EQ(list.Color(), ElementNoColor);
}

// Closest points, parameters and normals ------------------------------------------

TEST(Element2D, ClosestPoints)
{
  EXPECT_TRUE(PointNear(Line({0, 0}, {10, 0})->ClosestPoint({4, 3}), {4, 0}));
  // The foot of the perpendicular would be at x = -4, before the start, so the nearer end is
  // returned.
  EXPECT_TRUE(PointNear(Line({0, 0}, {10, 0})->ClosestPoint({-4, 3}), {0, 0}));
  const auto arc = Arc({10, 0}, {0, 10}, {0, 0}, true);
  EXPECT_TRUE(PointNear(arc->ClosestPoint({20, 20}), PolarPoint2D({0, 0}, 10, Pi / 4), 1e-9));
  // The direction from the centre to this point is outside the sweep, so the choice is between the
  // two ends, and (10, 0) is nearer.
  EXPECT_TRUE(PointNear(arc->ClosestPoint({5, -20}), {10, 0}));
  EXPECT_TRUE(PointNear(arc->ClosestPoint({-5, -5}), {0, 10}));  // a tie goes to Pos2
  const auto circle = Circle({1, 1}, 2);
  // From the centre all points of the circle are equally far. The answer is fixed at angle 0,
  // which gives (1 + 2, 1).
  EXPECT_TRUE(PointNear(circle->ClosestPoint({1, 1}), {3, 1}));
  EXPECT_TRUE(PointNear(circle->ClosestPoint({1, 10}), {1, 3}, 1e-12));
  EXPECT_NEAR(circle->DistanceToPoint({1, 10}), 7, 1e-12);
}

TEST(Ellipse2D, ClosestPointThroughTheAxisAlignedFrame)
{
  const auto e = Ellipse({10, 20}, 5, 3, Pi / 2);
  // The query point is (0, 20), straight to the left. The major axis is upright, so the radius
  // that way is 3 and the answer is (10 - 3, 20).
  EXPECT_TRUE(PointNear(e->ClosestPoint({10 - 10, 20}), {7, 20}, 1e-6));
  EXPECT_TRUE(PointNear(e->ClosestPoint({10, 30}), {10, 25}, 1e-6));
  EXPECT_NEAR(e->DistanceToPoint({10, 30}), 5, 1e-6);
  // (3, 0) of the axis-aligned ellipse goes to the point off the vertex.
  const auto aligned = Ellipse({0, 0}, 5, 3, 0);
  // The vertex (5, 0) is 2 away, while this point is only about 1.984 away. On a flat ellipse the
  // nearest point need not lie on the axis that the query point lies on.
  EXPECT_TRUE(PointNear(aligned->ClosestPoint({3, 0}), {4.6875, 1.04398}, 1e-4));
}

TEST(Element2D, PointsAndNormalsAlongTheElement)
{
  T2DPoint p, n;
  const auto line = Line({0, 0}, {0, 10});
  ASSERT_TRUE(line->PointOn(0.25, p));
  EXPECT_TRUE(PointNear(p, {0, 2.5}));
  ASSERT_TRUE(line->NormalOn(0.25, n));
  // The normal points to the right of the direction of travel: the line goes up, so its normal is
  // +x.
  EXPECT_TRUE(PointNear(n, {1, 0}));

  const auto ccw = Arc({10, 0}, {0, 10}, {0, 0}, true);
  ASSERT_TRUE(ccw->NormalOn(0, n));
  // By the same rule, a counter-clockwise arc has normals pointing outwards and a clockwise one
  // has them pointing to its centre, as the next arc shows at the same place.
  EXPECT_TRUE(PointNear(n, {1, 0}, 1e-12));
  const auto cw = Arc({0, 10}, {10, 0}, {0, 0}, false);
  ASSERT_TRUE(cw->NormalOn(1, n));
  EXPECT_TRUE(PointNear(n, {-1, 0}, 1e-12));
  ASSERT_TRUE(cw->PointOn(0.5, p));
  EXPECT_TRUE(PointNear(p, PolarPoint2D({0, 0}, 10, Pi / 4), 1e-9));

  const auto circle = Circle({1, 1}, 2, false);
  ASSERT_TRUE(circle->PointOn(0.25, p));
  // A quarter of the way round is the top of the circle although Dir is false, so the parameter
  // runs counter-clockwise regardless of Dir.
  EXPECT_TRUE(PointNear(p, {1, 3}, 1e-12));
  // Circles offer points but no normals, and ellipses offer neither. They report this by returning
  // false, so callers have to look at the result.
  EXPECT_FALSE(circle->NormalOn(0.25, n));
  const auto ellipse = Ellipse({0, 0}, 2, 1, 0);
  EXPECT_FALSE(ellipse->PointOn(0.5, p));
  EXPECT_FALSE(ellipse->NormalOn(0.5, n));
}

// Ray queries ---------------------------------------------------------------------

TEST(Element2D, RayAgainstALine)
{
  // The calls below append to this one list, which is why a later hit is read from index 1.
  TFastList<double> t;
  EXPECT_FALSE(Line({0, 1}, {10, 1})->RayIntersect({0, 0}, {1, 0}, t));
  EXPECT_EQ(t.Count(), 0);
  EXPECT_TRUE(Line({5, -1}, {5, 1})->RayIntersect({0, 0}, {2, 0}, t));
  ASSERT_EQ(t.Count(), 1);
  // The parameter counts lengths of the direction vector, not units of distance: x = 5 is reached
  // after 2.5 steps of 2.
  EXPECT_DOUBLE_EQ(t[0], 2.5);
  EXPECT_TRUE(Line({-5, -1}, {-5, 1})->RayIntersect({0, 0}, {1, 0}, t));
  // Hits behind the origin are reported with a negative parameter, so a caller that wants only a
  // forward ray has to filter them.
  EXPECT_DOUBLE_EQ(t[1], -5);
  EXPECT_FALSE(Line({5, 1}, {5, 2})->RayIntersect({0, 0}, {1, 0}, t));
}

TEST(Element2D, RayAgainstACircle)
{
  TFastList<double> t;
  EXPECT_TRUE(Circle({0, 0}, 5)->RayIntersect({-10, 0}, {1, 0}, t));
  ASSERT_EQ(t.Count(), 2);
  // From x = -10 the circle of radius 5 is entered at x = -5 and left at x = 5, nearer hit first.
  EXPECT_DOUBLE_EQ(t[0], 5);
  EXPECT_DOUBLE_EQ(t[1], 15);
  EXPECT_FALSE(Circle({0, 0}, 5)->RayIntersect({-10, 6}, {1, 0}, t));
  EXPECT_EQ(t.Count(), 2);
}

TEST(Element2D, RayAgainstAnArcAddsEveryPointItReports)
{
  const auto upper = Arc({10, 0}, {-10, 0}, {0, 0}, true);
  TFastList<double> t;
  // The circle is met twice, the arc once.
  EXPECT_TRUE(upper->RayIntersect({5, -20}, {0, 1}, t));
  ASSERT_EQ(t.Count(), 1);
  // At x = 5 the upper half has y equal to the square root of 100 - 25, and the ray starts 20
  // below the axis.
  EXPECT_NEAR(t[0], 20 + std::sqrt(75.0), 1e-9);
  // The circle is met, the arc is not: nothing added, and so no hit.
  t.Clear();
  EXPECT_FALSE(upper->RayIntersect({-20, -5}, {1, 0}, t));
  EXPECT_EQ(t.Count(), 0);
  // A tangent ray touching the arc adds its point.
  EXPECT_TRUE(upper->RayIntersect({-20, 10}, {1, 0}, t));
  ASSERT_EQ(t.Count(), 1);
  EXPECT_NEAR(t[0], 20, 1e-9);
  const auto ellipse = Ellipse({0, 0}, 2, 1, 0);
  // The ray runs straight through the ellipse and the answer is still false: ellipses take no part
  // in ray queries.
  EXPECT_FALSE(ellipse->RayIntersect({-10, 0}, {1, 0}, t));
}

// Intersections of every pair of kinds ---------------------------------------------

using TMake = std::function<std::unique_ptr<T2DElement>()>;

struct PairCase {
  std::string name;
  TMake a, b;
  // The value -1 stands for two elements on the same circle or ellipse, where no separate points
  // can be given.
  int count;
  // Listed in no particular order; the comparison does not depend on it.
  std::vector<T2DPoint> points;
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

class PairIntersection : public ::testing::TestWithParam<PairCase> {};

// Matches each found point with an expected one that is still free. A size mismatch leaves only
// this helper, and the calling test continues.
void ExpectSamePoints(const std::vector<T2DPoint>& got, const std::vector<T2DPoint>& expected)
{
  ASSERT_EQ(got.size(), expected.size());
  // Marks expected points already taken, so that one point reported twice cannot stand in for two
  // different ones.
  std::vector<bool> used(expected.size(), false);
  for (const T2DPoint& p : got) {
    bool matched = false;
    for (size_t i = 0; i < expected.size() && !matched; ++i) {
      if (!used[i] && PointDistance2D(p, expected[i]) < 1e-5) {
        used[i] = matched = true;
      }
    }
    EXPECT_TRUE(matched) << p << " was not expected";
  }
}

// Both orders give the same points, each on both elements.
TEST_P(PairIntersection, BothOrders)
{
  const auto& c = GetParam();
  const auto a = c.a();
  const auto b = c.b();
  for (int order = 0; order < 2; ++order) {
    const T2DElement& first = order == 0 ? *a : *b;
    const T2DElement& second = order == 0 ? *b : *a;
    // Four places are needed because two ellipses can meet in up to four points.
    T2DPoint q[4];
    const int n = first.Intersect(second, q[0], q[1], q[2], q[3]);
    ASSERT_EQ(n, c.count) << "order " << order;
    // The -1 for coinciding curves also counts as intersected, so the test is for nonzero and not
    // for a positive count.
    EXPECT_EQ(first.IsIntersected(second), c.count != 0);
    // The lower limit of 0 matters for -1, which would otherwise put the end of the range before
    // its start.
    std::vector<T2DPoint> got(q, q + std::max(n, 0));
    for (const T2DPoint& p : got) {
      EXPECT_LT(OffElement(first, p), 1e-6) << p;
      EXPECT_LT(OffElement(second, p), 1e-6) << p;
    }
    ExpectSamePoints(got, c.points);
    // The two-point form reports the first two of them.
    T2DPoint p1{-99, -99}, p2{-99, -99};
    const int n2 = first.Intersect(second, p1, p2);
    // Four points are cut down to 2, while -1 passes through unchanged.
    EXPECT_EQ(n2, std::min(c.count, 2));
    if (n2 >= 1) {
      EXPECT_TRUE(PointNear(p1, q[0]));
    }
    if (n2 == 2) {
      EXPECT_TRUE(PointNear(p2, q[1]));
    } else {
      // An output with no point to report must keep the caller's value, here the marker (-99,
      // -99).
      EXPECT_TRUE(PointNear(p2, {-99, -99}));
    }
  }
}

// Half the chord of a circle of radius 10 at distance 5 from its centre, from 100 - 25.
const double S75 = std::sqrt(75.0);

// Overlapping collinear lines give 0, while arcs on one circle give -1 even if they share no
// point. Two circles of radius 10 with centres 8 apart meet at x = 4, so y is the square root of
// 100 - 16 = 84. For the ellipse with radii 5 and 2 and the circle of radius 3, x * x / 25 + y * y
// / 4 = 1 and x * x + y * y = 9 give x * x = 125 / 21 and y * y = 64 / 21.
INSTANTIATE_TEST_SUITE_P(
    Cases, PairIntersection,
    ::testing::Values(
        // line - line
        PairCase{"line_line_cross", [] { return Line({0, 0}, {10, 0}); }, [] { return Line({5, -5}, {5, 5}); }, 1,
                 {{5, 0}}},
        PairCase{"line_line_shared_end", [] { return Line({0, 0}, {10, 0}); }, [] { return Line({10, 0}, {10, 5}); },
                 1, {{10, 0}}},
        PairCase{"line_line_apart", [] { return Line({0, 0}, {10, 0}); }, [] { return Line({11, -5}, {11, 5}); }, 0,
                 {}},
        PairCase{"line_line_overlap", [] { return Line({0, 0}, {10, 0}); }, [] { return Line({5, 0}, {15, 0}); }, 0,
                 {}},
        // line - arc
        PairCase{"line_arc_two", [] { return Line({-20, 5}, {20, 5}); },
                 [] { return Arc({10, 0}, {-10, 0}, {0, 0}, true); }, 2, {{-S75, 5}, {S75, 5}}},
        PairCase{"line_arc_one_of_the_circle", [] { return Line({5, -20}, {5, 20}); },
                 [] { return Arc({10, 0}, {-10, 0}, {0, 0}, true); }, 1, {{5, S75}}},
        PairCase{"line_arc_other_side", [] { return Line({-20, -5}, {20, -5}); },
                 [] { return Arc({10, 0}, {-10, 0}, {0, 0}, true); }, 0, {}},
        PairCase{"line_arc_tangent", [] { return Line({-20, 10}, {20, 10}); },
                 [] { return Arc({10, 0}, {-10, 0}, {0, 0}, true); }, 1, {{0, 10}}},
        PairCase{"line_arc_segment_short", [] { return Line({-1, 5}, {1, 5}); },
                 [] { return Arc({10, 0}, {-10, 0}, {0, 0}, true); }, 0, {}},
        PairCase{"line_arc_at_the_end", [] { return Line({10, -5}, {10, 5}); },
                 [] { return Arc({10, 0}, {-10, 0}, {0, 0}, true); }, 1, {{10, 0}}},
        // line - circle
        PairCase{"line_circle_two", [] { return Line({-20, 3}, {20, 3}); }, [] { return Circle({0, 0}, 5); }, 2,
                 {{-4, 3}, {4, 3}}},
        PairCase{"line_circle_tangent", [] { return Line({-20, 5}, {20, 5}); }, [] { return Circle({0, 0}, 5); }, 1,
                 {{0, 5}}},
        PairCase{"line_circle_ends_inside", [] { return Line({0, 3}, {20, 3}); }, [] { return Circle({0, 0}, 5); }, 1,
                 {{4, 3}}},
        PairCase{"line_circle_inside", [] { return Line({-1, 0}, {1, 0}); }, [] { return Circle({0, 0}, 5); }, 0, {}},
        // arc - arc
        PairCase{"arc_arc_two", [] { return Arc({0, -10}, {0, 10}, {0, 0}, true); },
                 [] { return Arc({8, 10}, {8, -10}, {8, 0}, true); }, 2,
                 {{4, std::sqrt(84.0)}, {4, -std::sqrt(84.0)}}},
        PairCase{"arc_arc_one", [] { return Arc({10, 0}, {-10, 0}, {0, 0}, true); },
                 [] { return Arc({8, 10}, {8, -10}, {8, 0}, true); }, 1, {{4, std::sqrt(84.0)}}},
        PairCase{"arc_arc_none", [] { return Arc({0, 10}, {-10, 0}, {0, 0}, true); },
                 [] { return Arc({18, 0}, {8, 10}, {8, 0}, true); }, 0, {}},
        PairCase{"arc_arc_same_circle", [] { return Arc({10, 0}, {0, 10}, {0, 0}, true); },
                 [] { return Arc({-10, 0}, {0, -10}, {0, 0}, true); }, -1, {}},
        PairCase{"arc_arc_touching", [] { return Arc({10, 0}, {-10, 0}, {0, 0}, true); },
                 [] { return Arc({20, 10}, {20, -10}, {20, 0}, true); }, 1, {{10, 0}}},
        // arc - circle
        PairCase{"arc_circle_two", [] { return Arc({10, 0}, {-10, 0}, {0, 0}, true); },
                 [] { return Circle({0, 10}, 10); }, 2, {{S75, 5}, {-S75, 5}}},
        PairCase{"arc_circle_one", [] { return Arc({10, 0}, {-10, 0}, {0, 0}, true); },
                 [] { return Circle({8, 0}, 10); }, 1, {{4, std::sqrt(84.0)}}},
        PairCase{"arc_circle_none", [] { return Arc({10, 0}, {-10, 0}, {0, 0}, true); },
                 [] { return Circle({0, -10}, 10); }, 0, {}},
        PairCase{"arc_circle_same", [] { return Arc({10, 0}, {-10, 0}, {0, 0}, true); },
                 [] { return Circle({0, 0}, 10); }, -1, {}},
        // circle - circle
        PairCase{"circle_circle_two", [] { return Circle({0, 0}, 5); }, [] { return Circle({8, 0}, 5); }, 2,
                 {{4, 3}, {4, -3}}},
        PairCase{"circle_circle_outer_touch", [] { return Circle({0, 0}, 5); }, [] { return Circle({8, 0}, 3); }, 1,
                 {{5, 0}}},
        PairCase{"circle_circle_inner_touch", [] { return Circle({0, 0}, 5); }, [] { return Circle({2, 0}, 3); }, 1,
                 {{5, 0}}},
        PairCase{"circle_circle_same", [] { return Circle({1, 1}, 5); }, [] { return Circle({1, 1}, 5); }, -1, {}},
        PairCase{"circle_circle_inside", [] { return Circle({0, 0}, 5); }, [] { return Circle({1, 0}, 2); }, 0, {}},
        // lists
        PairCase{"line_list", [] { return Line({-20, 0}, {20, 0}); },
                 [] {
                   auto l = std::make_unique<T2DElemList>();
                   // The line along the x axis crosses two sides of this square, yet 0 is
                   // expected: an intersection with a list does not look at the list's elements.
                   l->AddRectangle(-5, -5, 5, 5);
                   return l;
                 },
                 0, {}},
        PairCase{"arc_list", [] { return Arc({10, 0}, {-10, 0}, {0, 0}, true); },
                 [] {
                   auto l = std::make_unique<T2DElemList>();
                   l->AddCircle(0, 0, 8);
                   return l;
                 },
                 0, {}},
        PairCase{"list_list", [] { return std::make_unique<T2DElemList>(); },
                 [] { return std::make_unique<T2DElemList>(); }, 0, {}},
        PairCase{"ellipse_list", [] { return Ellipse({0, 0}, 5, 2, 0); },
                 [] { return std::make_unique<T2DElemList>(); }, 0, {}},
        // ellipse - line
        PairCase{"ellipse_line_two", [] { return Ellipse({0, 0}, 5, 2, 0); }, [] { return Line({-10, 0}, {10, 0}); },
                 2, {{-5, 0}, {5, 0}}},
        PairCase{"ellipse_line_rotated", [] { return Ellipse({1, 1}, 5, 2, Pi / 2); },
                 [] { return Line({1, -10}, {1, 1}); }, 1, {{1, -4}}},
        PairCase{"ellipse_line_tangent", [] { return Ellipse({0, 0}, 5, 2, 0); }, [] { return Line({-10, 2}, {10, 2}); },
                 1, {{0, 2}}},
        PairCase{"ellipse_line_inside", [] { return Ellipse({0, 0}, 5, 2, 0); }, [] { return Line({-1, 0}, {1, 0}); },
                 0, {}},
        // ellipse - ellipse, circle and arc
        PairCase{"ellipse_ellipse_four", [] { return Ellipse({0, 0}, 5, 2, 0); },
                 [] { return Ellipse({0, 0}, 5, 2, Pi / 2); }, 4,
                 {{std::sqrt(100.0 / 29), std::sqrt(100.0 / 29)}, {-std::sqrt(100.0 / 29), std::sqrt(100.0 / 29)},
                  {std::sqrt(100.0 / 29), -std::sqrt(100.0 / 29)}, {-std::sqrt(100.0 / 29), -std::sqrt(100.0 / 29)}}},
        PairCase{"ellipse_ellipse_two", [] { return Ellipse({0, 0}, 5, 2, 0); },
                 [] { return Ellipse({8, 0}, 5, 2, 0); }, 2, {{4, 1.2}, {4, -1.2}}},
        PairCase{"ellipse_ellipse_apart", [] { return Ellipse({0, 0}, 5, 2, 0); },
                 [] { return Ellipse({20, 0}, 5, 2, 0.3); }, 0, {}},
        PairCase{"ellipse_ellipse_touching", [] { return Ellipse({0, 0}, 5, 2, 0); },
                 [] { return Ellipse({0, 4}, 5, 2, 0); }, 1, {{0, 2}}},
        PairCase{"ellipse_ellipse_same", [] { return Ellipse({1, 2}, 5, 2, 0.4); },
                 [] { return Ellipse({1, 2}, 5, 2, 0.4 + Pi); }, -1, {}},
        PairCase{"ellipse_circle_four", [] { return Ellipse({0, 0}, 5, 2, 0); }, [] { return Circle({0, 0}, 3); }, 4,
                 {{std::sqrt(125.0 / 21), std::sqrt(64.0 / 21)}, {-std::sqrt(125.0 / 21), std::sqrt(64.0 / 21)},
                  {std::sqrt(125.0 / 21), -std::sqrt(64.0 / 21)}, {-std::sqrt(125.0 / 21), -std::sqrt(64.0 / 21)}}},
        PairCase{"ellipse_arc_upper_half", [] { return Ellipse({0, 0}, 5, 2, 0); },
                 [] { return Arc({3, 0}, {-3, 0}, {0, 0}, true); }, 2,
                 {{std::sqrt(125.0 / 21), std::sqrt(64.0 / 21)}, {-std::sqrt(125.0 / 21), std::sqrt(64.0 / 21)}}},
        PairCase{"ellipse_arc_touching_end", [] { return Ellipse({0, 0}, 5, 2, 0); },
                 [] { return Arc({5, 0}, {8, 3}, {8, 0}, false); }, 1, {{5, 0}}}),
    CaseName());

TEST(Element2D, IntersectionOfAnUnknownTypeRaises)
{
  const TUnknownElement unknown;
  const auto line = Line({0, 0}, {1, 0});
  const auto arc = Arc({10, 0}, {-10, 0}, {0, 0}, true);
  const auto circle = Circle({0, 0}, 1);
  const auto ellipse = Ellipse({0, 0}, 2, 1, 0);
  const T2DElemList list;
  T2DPoint p1, p2;
  // Lines, arcs and circles refuse a kind that they do not know, and so does an unknown element
  // asked about a line. Lists and ellipses answer 0 instead, so a result of 0 from them does not
  // prove that the other kind is supported.
  EXPECT_THROW(line->Intersect(unknown, p1, p2), E2DError);
  EXPECT_THROW(arc->Intersect(unknown, p1, p2), E2DError);
  EXPECT_THROW(circle->Intersect(unknown, p1, p2), E2DError);
  EXPECT_THROW(unknown.Intersect(*line, p1, p2), E2DError);
  EXPECT_EQ(list.Intersect(unknown, p1, p2), 0);
  EXPECT_EQ(ellipse->Intersect(unknown, p1, p2), 0);
}

// Approximation and drawing -------------------------------------------------------

TEST(Element2D, CircleApproximationCountAndDirection)
{
  TVectorList points;
  Circle({0, 0}, 100, true)->Approximate(0.01, points, 3);
  // There are 200 chords plus the repeated start. A tolerance of 0.01 at radius 100 would ask for
  // about 222 chords, so an upper limit takes effect here.
  ASSERT_EQ(points.Count(), 201);
  EXPECT_TRUE(points.First() == points.Last());
  EXPECT_EQ(points[0].z, 3);
  // The area needs the repeated start point, and its sign gives the direction: positive for Dir
  // true, negative for false.
  EXPECT_GT(SignedArea(points), 0);
  TVectorList cw;
  Circle({0, 0}, 100, false)->Approximate(0.01, cw, 0);
  EXPECT_LT(SignedArea(cw), 0);
  // Both directions start at the same point, so the clockwise points are those of the other circle
  // mirrored in the x axis.
  EXPECT_NEAR(cw[1].y, -points[1].y, 1e-9);
}

struct SmallCircleCase {
  int segments;
  friend void PrintTo(const SmallCircleCase& c, std::ostream* os) { *os << c.segments << " segments"; }
};

class SmallCircleApproximation : public ::testing::TestWithParam<SmallCircleCase> {};

// The divisions that come from the tables and the first one that does not.
TEST_P(SmallCircleApproximation, PointsAtEqualAngles)
{
  const int n = GetParam().segments;
  // The step angle whose chord leaves the circle by the tolerance gives n chords.
  const double tol = 1 - std::cos(Pi / n);
  for (bool ccw : {true, false}) {
    TVectorList points;
    // A point that is already there must survive, since Approximate appends. It accounts for the
    // extra 1 in n + 2 and for the offset k + 1 below.
    points.Add(9, 9, 9);
    // The slightly smaller tolerance puts the computed number of chords a little above n, so
    // rounding cannot turn it into n - 1.
    Circle({2, 3}, 1, ccw)->Approximate(tol * 0.999, points, 0);
    ASSERT_EQ(points.Count(), n + 2);
    EXPECT_GE(points.Capacity(), n + 2);
    for (int k = 0; k <= n; ++k) {
      // The remainder brings the last point back to angle 0, so it is expected to equal the first.
      const double a = (ccw ? 2 : -2) * Pi * (k % n) / n;
      EXPECT_NEAR(points[k + 1].x, 2 + std::cos(a), 1e-12) << k;
      EXPECT_NEAR(points[k + 1].y, 3 + std::sin(a), 1e-12) << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SmallCircleApproximation,
                         ::testing::Values(SmallCircleCase{10}, SmallCircleCase{13}, SmallCircleCase{16},
                                           SmallCircleCase{17}, SmallCircleCase{40}));

TEST(Element2D, ArcApproximationRunsFromStartToEnd)
{
  for (bool ccw : {true, false}) {
    // Both arcs cover the same quarter with their ends swapped, so the checks on radius and sign
    // serve either direction.
    const auto arc = ccw ? Arc({10, 0}, {0, 10}, {0, 0}, true) : Arc({0, 10}, {10, 0}, {0, 0}, false);
    TVectorList points;
    arc->Approximate(0.01, points, 1);
    const int n = ArcSegmentCount(10, 1000, 0.01, 10, Pi / 2);
    ASSERT_EQ(points.Count(), n + 1);
    // Compared with the stored ends and not with a tolerance, so that neighbouring elements still
    // join after approximation.
    EXPECT_TRUE(T2DPoint(points.First()) == arc->Pos1);
    EXPECT_TRUE(T2DPoint(points.Last()) == arc->Pos2);
    for (int k = 0; k < points.Count(); ++k) {
      EXPECT_NEAR(T2DPoint(points[k]).Length(), 10, 1e-9);
      // The small allowance covers rounding at the ends, where one coordinate is 0.
      EXPECT_GE(points[k].x, -1e-9);
      EXPECT_GE(points[k].y, -1e-9);
    }
  }
  TVectorList two;
  Line({0, 0}, {1, 1})->Approximate(0.1, two, 5);
  // A line gives its two ends whatever the tolerance, and the last argument becomes the z of both.
  ASSERT_EQ(two.Count(), 2);
  EXPECT_TRUE(two[1] == TVector3d(1, 1, 5));
}

TEST(Ellipse2D, ApproximationFollowsTheEllipse)
{
  for (bool ccw : {true, false}) {
    const auto e = Ellipse({3, 4}, 50, 20, 0.6, ccw);
    TVectorList points;
    e->Approximate(0.01, points, 2);
    // The expected count uses the larger radius, 50, and a full turn.
    const int n = ArcSegmentCount(10, 200, 0.01, 50, 2 * Pi);
    ASSERT_EQ(points.Count(), n + 1);
    EXPECT_TRUE(points.First() == points.Last());
    for (int k = 0; k < points.Count(); ++k) {
      // Each point has to lie on the ellipse itself and not merely within the tolerance: only the
      // chords between the points deviate.
      EXPECT_LT(OffElement(*e, T2DPoint(points[k])), 1e-9) << k;
    }
    EXPECT_EQ(SignedArea(points) > 0, ccw);
    // Close to the true area pi*a*b.
    EXPECT_NEAR(std::fabs(SignedArea(points)), Pi * 50 * 20, Pi * 50 * 20 * 0.002);
  }
}

TEST(Element2D, DrawingEmitsLinesAndStrips)
{
  // Creating the target makes it the current one for this thread; the Draw calls find it there and
  // take no target argument.
  TRecordingDraw2D target;
  Line({1, 2}, {3, 4})->Draw(0.1);
  Arc({10, 0}, {0, 10}, {0, 0}, true)->Draw(0.01);
  Circle({0, 0}, 1, false)->Draw(0.5);
  Ellipse({0, 0}, 4, 2, Pi / 2)->Draw(0.01);
  ASSERT_EQ(target.Primitives.size(), 4u);
  const auto& line = target.Primitives[0];
  EXPECT_EQ(line.Mode, dpLines);
  ASSERT_EQ(line.Points.size(), 2u);
  EXPECT_TRUE(PointNear(line.Points[1], {3, 4}));
  const auto& arc = target.Primitives[1];
  EXPECT_EQ(arc.Mode, dpLineStrip);
  // An arc of n chords is one strip of n + 1 points.
  EXPECT_EQ(static_cast<int>(arc.Points.size()), ArcSegmentCount(10, 1000, 0.01, 10, Pi / 2) + 1);
  EXPECT_TRUE(PointNear(arc.Points.back(), {0, 10}, 1e-9));
  const auto& circle = target.Primitives[2];
  // At radius 1 a tolerance of 0.5 would allow just 3 chords, but 10 is the minimum, and the start
  // is repeated at the end.
  EXPECT_EQ(circle.Points.size(), 11u);
  // Counter-clockwise whatever Dir says.
  EXPECT_GT(circle.Points[1].y, 0);
  const auto& ellipse = target.Primitives[3];
  EXPECT_EQ(static_cast<int>(ellipse.Points.size()), ArcSegmentCount(10, 1000, 0.01, 4, 2 * Pi) + 1);
  // The strip starts at the end of the major axis, which is turned upright here.
  EXPECT_TRUE(PointNear(ellipse.Points[0], {0, 4}, 1e-12));
  for (const auto& p : target.Primitives) {
    EXPECT_TRUE(p.Ended);
  }
}

TEST(Element2D, DrawingEndsThePrimitiveWhenInterrupted)
{
  TRecordingDraw2D target;
  // Makes the target throw once it has taken three points, in the middle of the circle's strip.
  target.FailAfter = 3;
  EXPECT_THROW(Circle({0, 0}, 5)->Draw(0.01), std::runtime_error);
  ASSERT_EQ(target.Primitives.size(), 1u);
  // The exception reaches the caller, but the primitive must be ended on the way out, or the
  // target would be left inside an open strip.
  EXPECT_TRUE(target.Primitives[0].Ended);
  EXPECT_EQ(target.Primitives[0].Points.size(), 3u);
}

TEST(Element2D, DrawingWithoutATargetDoesNothing)
{
  // A target of another thread must see nothing of this thread's drawing, and a
  // target removed here must see nothing drawn after its removal.
  std::unique_ptr<TRecordingDraw2D> other;
  // Created on another thread, so it becomes that thread's current target. It is kept alive past
  // the join so that it can be examined here.
  std::thread([&] { other = std::make_unique<TRecordingDraw2D>(); }).join();
  TRecordingDraw2D removed;
  // Detaches the target that the line above has just made current, and the drawing below must then
  // do nothing rather than fail.
  SetCurrentDraw2D(nullptr);
  Line({0, 0}, {1, 1})->Draw(0.1);
  Circle({0, 0}, 1)->Draw(0.1);
  T2DElemList list;
  list.AddRectangle(1, 1);
  list.Draw(0.1);
  EXPECT_TRUE(removed.Primitives.empty());
  EXPECT_TRUE(other->Primitives.empty());
  // Once it is set again the same list gives its four sides, which shows that the target was empty
  // for lack of being current and not because it cannot record.
  SetCurrentDraw2D(&removed);
  list.Draw(0.1);
  EXPECT_EQ(removed.Primitives.size(), 4u);
}

}  // namespace
