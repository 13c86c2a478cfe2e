/*
 * Checks moving a line, circle or arc sideways by a distance, with a point choosing the side. Each
 * kind of element has its own table of cases, since the sign of the distance and a point lying
 * exactly on the curve are treated differently for circles and arcs. The source record goes in
 * unchanged and the result is read from a separate destination record. Further tests cover a zero
 * distance, a line without length and the tangents at the ends of an arc.
 */
#include "draft2d/base/DraftElemList.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/furniture2d/Offset.h"
#include "draft2d/tests/Draft2DTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using TOffsetTest = TEditorTest;

// The small builders fill just the part of the record that belongs to the kind set in npr; the
// tests read the result back from the same part.
Primitiv LinePr(double x1, double y1, double x2, double y2)
{
  Primitiv p;
  p.npr = ElemLine;
  p.L = {{x1, y1}, {x2, y2}};
  return p;
}

Primitiv CirclePr(double r)
{
  Primitiv p;
  p.npr = ElemCircle;
  p.O = {{0, 0}, r};
  return p;
}

// The centre is the origin and both end points come from angles in radians, so a radius can be
// checked as a distance from pl3.
Primitiv ArcPr(double r, double a1, double a2, bool orn = true)
{
  Primitiv p;
  p.npr = ElemArc;
  p.D.ORN = orn;
  p.D.pl1 = {r * std::cos(a1), r * std::sin(a1)};
  p.D.pl2 = {r * std::cos(a2), r * std::sin(a2)};
  p.D.pl3 = {0, 0};
  return p;
}

struct TLineCase {
  Pnt P;
  double Dist;
  double Y;
};

// GoogleTest finds this overload by argument type and uses it to describe a failing case instead
// of dumping raw bytes.
void PrintTo(const TLineCase& C, std::ostream* Os) { *Os << "P " << C.P.xp << "," << C.P.yp << ", by " << C.Dist; }

class TLineOffset : public TOffsetTest, public ::testing::WithParamInterface<TLineCase> {};

TEST_P(TLineOffset, MovesTheLineByTheDistanceToThePointsSide)
{
  Primitiv dst;
  OffsetPrimitiv(GetParam().P, LinePr(0, 0, 10, 0), dst, GetParam().Dist);
  EXPECT_EQ(ElemLine, dst.npr);
  EXPECT_NEAR(0, dst.L.pl1.xp, 1e-12);
  EXPECT_NEAR(GetParam().Y, dst.L.pl1.yp, 1e-12);
  EXPECT_NEAR(10, dst.L.pl2.xp, 1e-12);
  EXPECT_NEAR(GetParam().Y, dst.L.pl2.yp, 1e-12);
}

// The point alone picks the side, so distances 1 and -1 give the same result. The last point lies
// far beyond the segment's end and still counts, which means the side is taken from the endless
// line.
INSTANTIATE_TEST_SUITE_P(Cases, TLineOffset,
                         ::testing::Values(TLineCase{{5, 3}, 1, 1}, TLineCase{{5, -3}, 1, -1},
                                           TLineCase{{5, 3}, -1, 1}, TLineCase{{5, -3}, -1, -1},
                                           TLineCase{{-40, 0.2}, 2.5, 2.5}));

TEST_F(TOffsetTest, ASlantedLineMovesAlongItsNormal)
{
  Primitiv dst;
  // The unit normal towards the point is (-1, 1) / sqrt(2); times sqrt(2) it shifts both ends by
  // (-1, 1).
  OffsetPrimitiv({0, 10}, LinePr(0, 0, 10, 10), dst, std::sqrt(2.0));
  EXPECT_NEAR(-1, dst.L.pl1.xp, 1e-12);
  EXPECT_NEAR(1, dst.L.pl1.yp, 1e-12);
  EXPECT_NEAR(9, dst.L.pl2.xp, 1e-12);
  EXPECT_NEAR(11, dst.L.pl2.yp, 1e-12);
}

struct TCircleCase {
  Pnt P;
  double Dist;
  double R;
};

void PrintTo(const TCircleCase& C, std::ostream* Os) { *Os << "P " << C.P.xp << ", by " << C.Dist; }

class TCircleOffset : public TOffsetTest, public ::testing::WithParamInterface<TCircleCase> {};

TEST_P(TCircleOffset, GrowsOutsideOrOnAndShrinksInside)
{
  Primitiv dst;
  OffsetPrimitiv(GetParam().P, CirclePr(5), dst, GetParam().Dist);
  EXPECT_DOUBLE_EQ(GetParam().R, dst.O.RO);
  EXPECT_EQ((Pnt{0, 0}), dst.O.pl1);
}

// With radius 5, a point on the circle counts as outside and gives 6. Here a negative distance
// does turn the direction round: an outside point with -1 gives 5 - 1 = 4.
INSTANTIATE_TEST_SUITE_P(Cases, TCircleOffset,
                         ::testing::Values(TCircleCase{{10, 0}, 1, 6}, TCircleCase{{1, 0}, 1, 4},
                                           TCircleCase{{5, 0}, 1, 6}, TCircleCase{{10, 0}, -1, 4}));

struct TArcCase {
  double PDist;
  double Dist;
  uint8_t Kind;
  double R;
};

void PrintTo(const TArcCase& C, std::ostream* Os)
{
  *Os << "P at " << C.PDist << ", by " << C.Dist << " -> kind " << int(C.Kind) << " radius " << C.R;
}

class TArcOffset : public TOffsetTest, public ::testing::WithParamInterface<TArcCase> {};

TEST_P(TArcOffset, ChangesTheRadiusAndKeepsTheAngles)
{
  const double a1 = 0.3, a2 = 2.0;
  const Primitiv src = ArcPr(5, a1, a2);
  Primitiv dst;
  // Lies between the arc's end angles 0.3 and 2.0, so the point faces the arc itself.
  const double pa = 1.1; // the point's direction from the centre
  OffsetPrimitiv({GetParam().PDist * std::cos(pa), GetParam().PDist * std::sin(pa)}, src, dst, GetParam().Dist);
  ASSERT_EQ(GetParam().Kind, dst.npr);
  // Kind 0 marks an arc that has vanished, and its geometry is not looked at.
  if (dst.npr == 0)
    return;
  EXPECT_NEAR(GetParam().R, PntDistance(dst.D.pl1, dst.D.pl3), 1e-9);
  EXPECT_NEAR(GetParam().R, PntDistance(dst.D.pl2, dst.D.pl3), 1e-9);
  EXPECT_NEAR(a1, PntAngle(dst.D.pl3, dst.D.pl1), 1e-9);
  EXPECT_NEAR(a2, PntAngle(dst.D.pl3, dst.D.pl2), 1e-9);
  EXPECT_EQ(src.D.ORN, dst.D.ORN);
}

// Unlike the circle, a point exactly at radius 5 shrinks the arc to 4, and the sign of the
// distance has no effect. An inside point with distance 5 would leave radius 0, so no arc results.
INSTANTIATE_TEST_SUITE_P(Cases, TArcOffset,
                         ::testing::Values(TArcCase{8, 1, ElemArc, 6}, TArcCase{5, 1, ElemArc, 4},
                                           TArcCase{2, 5, 0, 0}, TArcCase{8, -1, ElemArc, 6},
                                           TArcCase{2, -1, ElemArc, 4}));

TEST_F(TOffsetTest, ArcsTurningEitherWayGrowOutside)
{
  for (bool orn : {true, false}) {
    Primitiv dst;
    OffsetPrimitiv({0, 9}, ArcPr(5, 0, std::numbers::pi / 2, orn), dst, 1);
    ASSERT_EQ(ElemArc, dst.npr);
    EXPECT_NEAR(6, PntDistance(dst.D.pl1, dst.D.pl3), 1e-9) << orn;
  }
}

TEST_F(TOffsetTest, ZeroDistanceCopiesTheRecord)
{
  Primitiv src = ArcPr(5, 0, 1);
  src.tl = 3;
  src.inkont = 7;
  Primitiv dst;
  OffsetPrimitiv({100, 100}, src, dst, 0);
  // Fields outside the geometry, such as tl and inkont, must come along too, and the far-off point
  // must not matter.
  EXPECT_EQ(src.D, dst.D);
  EXPECT_EQ(3, dst.tl);
  EXPECT_EQ(7, dst.inkont);
}

TEST_F(TOffsetTest, DugaEndTangentRunsInTheArcsDirection)
{
  DUGA d;
  d.ORN = true;
  d.pl1 = {5, 0};
  d.pl2 = {0, 5};
  d.pl3 = {0, 0};
  LIN t;
  // The start tangent leaves pl1 and the end tangent arrives at pl2, both in the direction of
  // travel. Here they meet at (5, 5), each as long as the radius.
  DugaEndTangent(d, true, t);
  EXPECT_NEAR(5, t.pl1.xp, 1e-12);
  EXPECT_NEAR(0, t.pl1.yp, 1e-12);
  EXPECT_NEAR(5, t.pl2.xp, 1e-12);
  EXPECT_NEAR(5, t.pl2.yp, 1e-12);
  DugaEndTangent(d, false, t);
  EXPECT_NEAR(5, t.pl1.xp, 1e-12);
  EXPECT_NEAR(5, t.pl1.yp, 1e-12);
  EXPECT_NEAR(0, t.pl2.xp, 1e-12);
  EXPECT_NEAR(5, t.pl2.yp, 1e-12);
  // Clockwise: the start tangent points the other way.
  d.ORN = false;
  DugaEndTangent(d, true, t);
  EXPECT_NEAR(-5, t.pl2.yp, 1e-12);
}

TEST_F(TOffsetTest, ADegenerateLineKeepsTheDestination)
{
  Primitiv dst = LinePr(1, 2, 3, 4);
  // Both ends coincide, so there is no normal to move along and the destination must come out
  // untouched.
  OffsetPrimitiv({0, 5}, LinePr(2, 2, 2, 2), dst, 1);
  EXPECT_EQ((LIN{{1, 2}, {3, 4}}), dst.L);
}

} // namespace
