/*
 * Checks the point-in-contour test, the intersection of a primitive with a list of elements, and
 * the splitting and trimming built on such crossings. Each test draws its contour or cutting lines
 * into a record list, calls a free function and compares the points or pieces returned through
 * reference arguments. The inputs favour the awkward places: vertices level with the point,
 * tangents, overlapping segments, arcs drawn in either direction, and null or empty lists.
 */
#include "draft2d/base/ListIntersect.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/tests/Draft2DTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ListIntersect = TEditorTest;

struct TInsideCase {
  const char* Name;
  Pnt P;
  bool Inside;
};

// A unit square.
class UnitSquareTest : public TEditorTest, public ::testing::WithParamInterface<TInsideCase> {};

TEST_P(UnitSquareTest, TellsInsideFromOutside)
{
  TRecordList square;
  square.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  EXPECT_EQ(GetParam().Inside, PntInObl(GetParam().P, &square));
}

// Points on an edge or a corner count as inside. The two "LevelWith" points lie on the line of a
// horizontal side, where a horizontal ray runs along that side instead of crossing it.
INSTANTIATE_TEST_SUITE_P(Cases, UnitSquareTest,
                         ::testing::Values(TInsideCase{"Centre", {0.5, 0.5}, true},
                                           TInsideCase{"Right", {1.5, 0.5}, false},
                                           TInsideCase{"Left", {-0.5, 0.5}, false},
                                           TInsideCase{"OnEdge", {1, 0.5}, true},
                                           TInsideCase{"OnCorner", {0, 0}, true},
                                           TInsideCase{"LevelWithTheBottomLeft", {-1, 0}, false},
                                           TInsideCase{"LevelWithTheTopLeft", {-1, 1}, false},
                                           TInsideCase{"Above", {0.5, 2}, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ListIntersect, ARayThroughAVertexOrAPeakCountsOnce)
{
  // A diamond: the ray from a point left of it passes through the left and the right
  // vertex.
  TRecordList diamond;
  diamond.Polygon({{0, 0}, {1, -1}, {2, 0}, {1, 1}});
  // Two vertices are passed, an even number, so the point is outside. From (0.5, 0) just the right
  // vertex is ahead, which makes one crossing and puts that point inside.
  EXPECT_FALSE(PntInObl({-1, 0}, &diamond));
  EXPECT_TRUE(PntInObl({0.5, 0}, &diamond));
  EXPECT_FALSE(PntInObl({3, 0}, &diamond));
  // A peak on the ray: the triangle touches the ray with its top vertex only.
  TRecordList peak;
  peak.Polygon({{2, -1}, {4, -1}, {3, 0}});
  // Counting the tip at (3, 0) as a single crossing would give an odd number and wrongly put the
  // point inside.
  EXPECT_FALSE(PntInObl({0, 0}, &peak));
  // A valley: the ray touches the bottom vertex of a V-shaped notch from inside.
  TRecordList notch;
  notch.Polygon({{0, 0}, {4, 0}, {4, 3}, {3, 3}, {2, 1}, {1, 3}, {0, 3}});
  // The ray touches the notch at (2, 1) and then crosses the side x = 4. The touch must not change
  // the odd-even result. For (2, 2), inside the notch opening, the crossings at x = 2.5 and x = 4
  // make it outside.
  EXPECT_TRUE(PntInObl({0.5, 1}, &notch));
  EXPECT_TRUE(PntInObl({3.5, 1}, &notch));
  EXPECT_FALSE(PntInObl({2, 2}, &notch));
  EXPECT_FALSE(PntInObl({-1, 1}, &notch));
}

TEST_F(ListIntersect, AContourFarLargerThanAMillionStillHoldsItsPoints)
{
  TRecordList big;
  // A ray of fixed length, say a million, would end long before the side at x = 1e8 and find no
  // crossing from the centre. Its reach has to follow the size of the contour.
  big.Polygon({{-1e8, -1e8}, {1e8, -1e8}, {1e8, 1e8}, {-1e8, 1e8}});
  EXPECT_TRUE(PntInObl({0, 0}, &big));
  EXPECT_TRUE(PntInObl({-9e7, 5}, &big));
  EXPECT_FALSE(PntInObl({2e8, 5}, &big));
}

TEST_F(ListIntersect, CirclesArcsAndBlocksMakeContoursToo)
{
  TRecordList circle;
  circle.Circle(0, 0, 1);
  EXPECT_TRUE(PntInObl({0.5, 0}, &circle));
  EXPECT_TRUE(PntInObl({0, 0.99}, &circle));
  EXPECT_FALSE(PntInObl({-2, 1}, &circle)); // level with the top
  EXPECT_FALSE(PntInObl({-2, -1}, &circle)); // level with the bottom
  EXPECT_FALSE(PntInObl({1.5, 0}, &circle));

  // A "D": a segment on the left and a half circle on the right, from the bottom
  // through the right-most point to the top.
  TRecordList d;
  // The arc takes its direction, start, end and centre. With true it runs anticlockwise, so from
  // (0, -1) to (0, 1) it passes through (1, 0).
  d.Line(0, 1, 0, -1).Arc({true, {0, -1}, {0, 1}, {0, 0}});
  EXPECT_TRUE(PntInObl({0.5, 0}, &d));
  EXPECT_TRUE(PntInObl({0.5, 0.5}, &d));
  EXPECT_FALSE(PntInObl({-0.5, 0}, &d));
  EXPECT_FALSE(PntInObl({-0.5, 1}, &d));
  EXPECT_FALSE(PntInObl({1.5, 0}, &d));
  // The same "D" drawn the other way round, clockwise.
  TRecordList dc;
  dc.Arc({false, {0, 1}, {0, -1}, {0, 0}}).Line(0, -1, 0, 1);
  EXPECT_TRUE(PntInObl({0.5, 0.2}, &dc));
  EXPECT_FALSE(PntInObl({-0.5, 0.2}, &dc));
  // A "C" bulging left: the arc runs over the top.
  TRecordList c;
  c.Arc({true, {0, 1}, {0, -1}, {0, 0}}).Line(0, -1, 0, 1);
  EXPECT_TRUE(PntInObl({-0.5, 0.3}, &c));
  EXPECT_FALSE(PntInObl({0.5, 0.3}, &c));
  EXPECT_FALSE(PntInObl({-2, 0.3}, &c));

  TRecordList block;
  // The contour sits one level down inside a block, so the test has to descend into nested
  // elements to find it. A null list and an empty one, below, contain no point.
  block.Block(d);
  EXPECT_TRUE(PntInObl({0.5, 0}, &block));
  EXPECT_FALSE(PntInObl({0.5, 0}, nullptr));
  TRecordList empty;
  EXPECT_FALSE(PntInObl({0, 0}, &empty));
}

TEST_F(ListIntersect, ASegmentSplitsAtItsCrossings)
{
  TRecordList buffer;
  buffer.Line(2, -1, 2, 1);
  LIN l{{0, 0}, {5, 0}};
  LIN rest;
  EXPECT_TRUE(PeresLinObl(l, rest, buffer));
  EXPECT_EQ((LIN{{2, 0}, {5, 0}}), l);
  EXPECT_EQ((LIN{{0, 0}, {2, 0}}), rest);

  buffer.Circle(4, 0, 0.5);
  l = {{0, 0}, {5, 0}};
  EXPECT_TRUE(PeresLinObl(l, rest, buffer));
  // The crossings lie at x = 2, 3.5 and 4.5. The two results are the inner pieces between them;
  // the end pieces 0 to 2 and 4.5 to 5 are in neither.
  EXPECT_EQ((LIN{{2, 0}, {3.5, 0}}), l);
  EXPECT_EQ((LIN{{3.5, 0}, {4.5, 0}}), rest);

  TRecordList far;
  far.Line(9, -1, 9, 1);
  l = {{0, 0}, {5, 0}};
  // Without a crossing the call returns false, and both arguments end up holding the whole
  // segment.
  EXPECT_FALSE(PeresLinObl(l, rest, far));
  EXPECT_EQ((LIN{{0, 0}, {5, 0}}), l);
  EXPECT_EQ(l, rest);
  // A vertical segment sorts by y.
  l = {{0, 5}, {0, 0}};
  TRecordList across;
  across.Line(-1, 2, 1, 2);
  EXPECT_TRUE(PeresLinObl(l, rest, across));
  // The segment was given from y = 5 down to y = 0, but both pieces come back with the lower end
  // first. The upper piece is in l and the lower one in rest.
  EXPECT_EQ((LIN{{0, 2}, {0, 5}}), l);
  EXPECT_EQ((LIN{{0, 0}, {0, 2}}), rest);
}

TEST_F(ListIntersect, CollinearElementsGiveTheirEnds)
{
  TRecordList buffer;
  buffer.Line(1, 0, 2, 0);
  Tmas points;
  Primitiv prm;
  prm.npr = ElemLine;
  prm.L = {{0, 0}, {3, 0}};
  bool touch = false;
  // The segments overlap along a line and have no single crossing, so the ends of the overlap, x =
  // 1 and x = 2, are added. The flag is raised because the point (1.5, 0) lies on the list's
  // segment.
  IntersectPrmWithList(buffer, prm, {1.5, 0}, touch, true, 0, points);
  ASSERT_EQ(2, points.Count());
  EXPECT_EQ((Pnt{1, 0}), points[0].tp);
  EXPECT_EQ((Pnt{2, 0}), points[1].tp);
  EXPECT_TRUE(touch);
  // Exchanges the item at the given index with the next one.
  points.SwapPntItems(0);
  EXPECT_EQ((Pnt{2, 0}), points[0].tp);
}

TEST_F(ListIntersect, AnArcMeetingTheArcAtTheFirstPointAddsNoCopyOfIt)
{
  const DUGA prmArc{true, {1, 0}, {-1, 0}, {0, 0}};
  TRecordList buffer;
  buffer.Arc({true, {1, 0}, {3, 0}, {2, 0}}); // shares (1, 0) with the primitive
  Tmas points;
  points.Add(prmArc.pl1);
  Primitiv prm;
  prm.npr = ElemArc;
  prm.D = prmArc;
  bool touch = false;
  // The circles touch at (1, 0) alone, and that point is already in the list, so the count stays
  // 1. The flag stays false as (0, 1) is on the primitive but not on the list's arc.
  IntersectPrmWithList(buffer, prm, {0, 1}, touch, true, 0, points);
  EXPECT_EQ(1, points.Count());
  EXPECT_FALSE(touch);
}

TEST_F(ListIntersect, KeepFalseDropsPointsOffTheListsArcs)
{
  TRecordList buffer;
  buffer.Arc({true, {1, 0}, {-1, 0}, {0, 0}}); // the upper half circle
  Primitiv prm;
  prm.npr = ElemLine;
  prm.L = {{0, -2}, {0, 2}};
  Tmas kept, filtered;
  bool touch = false;
  IntersectPrmWithList(buffer, prm, {5, 5}, touch, true, 1, kept);
  // The line meets the full circle at (0, 1) and (0, -1), but the arc covers just the upper half.
  // With false the lower point is dropped; with true it is kept.
  IntersectPrmWithList(buffer, prm, {5, 5}, touch, false, 1, filtered);
  EXPECT_EQ(2, kept.Count());
  ASSERT_EQ(1, filtered.Count());
  EXPECT_TRUE(PntEqual({0, 1}, filtered[0].tp));
}

TEST_F(ListIntersect, TrimmingFindsThePieceAroundThePick)
{
  TRecordList layer0, current;
  layer0.Line(2, -1, 2, 1);
  current.Line(4, -1, 4, 1);
  const IDraftElemList* lists[] = {&layer0, &current};
  LIN piece;
  // Crossings from both lists are used together: x = 2 comes from the first and x = 4 from the
  // second. A pick at 1 gives 0 to 2, and a pick at 3 gives the piece between the two lines.
  EXPECT_TRUE(UrezLin({{0, 0}, {6, 0}}, piece, {1, 0}, lists));
  EXPECT_EQ((LIN{{0, 0}, {2, 0}}), piece);
  EXPECT_TRUE(UrezLin({{0, 0}, {6, 0}}, piece, {3, 0}, lists));
  EXPECT_EQ((LIN{{2, 0}, {4, 0}}), piece);
  // A null entry is allowed and adds no crossings. The call then returns false and hands back the
  // whole segment as the piece.
  const IDraftElemList* none[] = {nullptr};
  EXPECT_FALSE(UrezLin({{0, 0}, {6, 0}}, piece, {3, 0}, none));
  EXPECT_EQ((LIN{{0, 0}, {6, 0}}), piece);

  // A circle crossed by one vertical line at x = 0: two points, two pieces.
  TRecordList cut;
  cut.Line(0, -5, 0, 5);
  const IDraftElemList* cutLists[] = {&cut};
  DUGA arc;
  ASSERT_TRUE(UrezOkr({{0, 0}, 2}, arc, {2, 0}, cutLists));
  EXPECT_TRUE(arc.ORN);
  EXPECT_TRUE(PntEqual({0, -2}, arc.pl1));
  EXPECT_TRUE(PntEqual({0, 2}, arc.pl2));
  // The piece is returned anticlockwise, so picking the other side swaps its ends: (0, 2) to (0,
  // -2) runs through (-2, 0).
  ASSERT_TRUE(UrezOkr({{0, 0}, 2}, arc, {-2, 0}, cutLists));
  EXPECT_TRUE(PntEqual({0, 2}, arc.pl1));
  EXPECT_TRUE(PntEqual({0, -2}, arc.pl2));
  // A single intersection point finds nothing.
  TRecordList touchOnce;
  // The line x = 2 is tangent to the circle of radius 2. One point cannot bound a piece of a
  // closed circle, which has no ends of its own.
  touchOnce.Line(2, -5, 2, 5);
  const IDraftElemList* onceLists[] = {&touchOnce};
  EXPECT_FALSE(UrezOkr({{0, 0}, 2}, arc, {-2, 0}, onceLists));

  // An arc over the top from (2, 0) to (-2, 0), cut at its top.
  const DUGA upper{true, {2, 0}, {-2, 0}, {0, 0}};
  // One cut is enough for an arc, because its own ends bound the outer pieces. The pick at 45
  // degrees falls between (2, 0) and the cut at (0, 2); the line's other meeting with the circle,
  // (0, -2), is not on this arc.
  ASSERT_TRUE(UrezDug(upper, arc, {std::sqrt(2.0), std::sqrt(2.0)}, cutLists));
  EXPECT_TRUE(PntEqual({2, 0}, arc.pl1));
  EXPECT_TRUE(PntEqual({0, 2}, arc.pl2));
  ASSERT_TRUE(UrezDug(upper, arc, {-std::sqrt(2.0), std::sqrt(2.0)}, cutLists));
  EXPECT_TRUE(PntEqual({0, 2}, arc.pl1));
  EXPECT_TRUE(PntEqual({-2, 0}, arc.pl2));
  TRecordList nothing;
  const IDraftElemList* nothingLists[] = {&nothing};
  // With nothing to cut it the arc is reported as not trimmed, but the output still receives the
  // full arc.
  EXPECT_FALSE(UrezDug(upper, arc, {0, 2}, nothingLists));
  EXPECT_EQ(upper, arc);
}

} // namespace
