/*
 * Tests how loose lines, arcs and circles are chained into contours, sorted by nesting, turned by
 * depth and compared with one another. Hand-made cases fix the rules; seeded random sets then run
 * the real code beside simple reference versions written here, such as a plain search over the
 * whole list, repeated pairwise passes for levels and rule-based tree building. The references
 * work on copies of the same input, so results are compared element by element or shape by shape.
 * All random data comes from seeded generators, so a failing seed can be run again.
 */
#include "geometry/ContourCompare.h"
#include "geometry/ContourOrder.h"

#include "geometry/tests/Geometry2DTestSupport.h"
#include "geometry/tests/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <numeric>
#include <memory>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// One closed shape of an input set: a rectangle or a circle centred at the origin.
struct TShape {
  bool circle;
  double half;  // half width of the rectangle, radius of the circle
  // For a circle this value goes straight into Dir; for a rectangle it inverts the run of the four
  // lines.
  bool reversed;
  // Centre of the shape; the default leaves it at the origin.
  T2DPoint offset{0, 0};
};

void AddShape(T2DElemList& list, const TShape& s)
{
  T2DElemList one;
  if (s.circle) {
    one.AddCircle(s.offset, s.half)->Dir = s.reversed;
  } else {
    one.AddRectangle(s.offset.x - s.half, s.offset.y - s.half, s.offset.x + s.half, s.offset.y + s.half);
    if (s.reversed) {
      one.InvertDirection();
    }
  }
  // The elements are added as copies, since the local list goes away on return.
  list.AddList(one, true);
}

// Width of a contour's box: tells the shapes of a case apart.
double WidthOf(const T2DElemList& c)
{
  // For the shapes used here the width is twice the half size, whatever their place or direction.
  // It identifies a shape only while all sizes within one case differ.
  T2DPoint mn, mx;
  c.Gabarits(mn, mx);
  return mx.x - mn.x;
}

struct NestingCase : NamedCase<NestingCase> {
  std::vector<TShape> shapes;
  std::vector<int> levels;  // expected level of each shape, in the order given
  bool scramble = false;    // shuffle the loose elements
};

class ContourNesting : public ::testing::TestWithParam<NestingCase> {};

TEST_P(ContourNesting, LevelsAndOrientationFollowTheNesting)
{
  const NestingCase& c = GetParam();
  T2DElemList input;
  for (const TShape& s : c.shapes) {
    AddShape(input, s);
  }
  if (c.scramble) {
    // The shuffle uses a fixed seed, and every second element is reversed as well. Neither the
    // order nor the direction of the input then hints at which lines belong together, so chaining
    // has to rely on the end points alone.
    std::vector<int> order(static_cast<size_t>(input.Count()));
    for (int i = 0; i < input.Count(); ++i) {
      order[static_cast<size_t>(i)] = i;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    T2DElemList shuffled;
    for (size_t i = 0; i < order.size(); ++i) {
      shuffled.AddCopy(*input[order[i]]);
      if (i % 2 == 1) {
        shuffled.Last()->InvertDirection();
      }
    }
    input.Assign(shuffled);
  }
  const int before = input.Count();
  TContoursList contours;
  contours.AddAndOrder(input);
  EXPECT_EQ(input.Count(), before) << "the caller's list is not changed";
  // The loop below relies on one contour per shape, so a wrong count ends the test here.
  ASSERT_EQ(contours.Count(), static_cast<int>(c.shapes.size()));
  for (int i = 0; i < contours.Count(); ++i) {
    const TOrderedContour& oc = *contours.GetContour(i);
    EXPECT_TRUE(oc.IsClosedContour());
    const double w = WidthOf(oc);
    // Contours may come back in another order than the shapes, so the expected level is looked up
    // by width. If no shape fits, the -1 stays and the level check fails.
    int expected = -1;
    for (size_t k = 0; k < c.shapes.size(); ++k) {
      if (std::fabs(2 * c.shapes[k].half - w) < 1e-9) {
        expected = c.levels[k];
      }
    }
    EXPECT_EQ(oc.Level, expected) << "contour of width " << w;
    // Orientation alternates with depth: outlines at level 0 and islands at level 2 turn one way,
    // holes at level 1 the other, whatever direction the input had.
    EXPECT_EQ(oc.IsClockOtherWise(), oc.Level % 2 == 1) << "contour of width " << w;
  }
}

// Levels count the contours around a shape. In the island rows the half sizes 2, 10 and 6 give
// levels 2, 0 and 1. The two holes side by side span x from -7 to -3 and from 1 to 7, both within
// the outline's -10 to 10 and clear of each other, so both are at level 1.
INSTANTIATE_TEST_SUITE_P(
    Sets, ContourNesting,
    ::testing::Values(
        NestingCase{{"TwoRectanglesInnerFirstReversed"}, {{false, 5, false}, {false, 10, true}}, {1, 0}},
        NestingCase{{"RectangleHoleIsland"}, {{false, 2, true}, {false, 10, true}, {false, 6, false}}, {2, 0, 1}},
        NestingCase{{"RectangleHoleIslandScrambled"},
                    {{false, 2, true}, {false, 10, true}, {false, 6, false}},
                    {2, 0, 1},
                    true},
        NestingCase{{"CircleInRectangle"}, {{true, 3, true}, {false, 10, true}}, {1, 0}},
        NestingCase{{"RectangleInCircle"}, {{false, 3, false}, {true, 10, true}}, {1, 0}},
        NestingCase{{"CircleInCircleInRectangle"}, {{true, 2, false}, {true, 5, true}, {false, 10, true}},
                    {2, 1, 0}},
        NestingCase{{"TwoHolesSideBySide"},
                    {{false, 10, false}, {false, 2, false, {-5, 0}}, {false, 3, true, {4, 0}}},
                    {0, 1, 1}},
        NestingCase{{"DisjointRectangles"}, {{false, 2, true, {-20, 0}}, {false, 3, false, {20, 0}}}, {0, 0}}),
    CaseName());

// The turn of a contour is told while it is chained, from elements reversed on the way
// and from an arc or a line first: every contour ends up turned as its level says.
TEST(ContourNesting, ChainedContoursOfArcsAndLinesAreTurnedByLevel)
{
  T2DElemList input;
  for (int k = 0; k < 4; ++k) {
    // The half sizes are 40, 31, 22 and 13, far enough apart that no two outlines touch; the
    // polygon of radius 3 added below is the fifth contour.
    const double h = 40 - 9 * k;
    input.AddRoundRect(-h, -h, h, h, 2 + k);
  }
  // A fine polygon inside them all, reversed.
  T2DElemList fine;
  for (int i = 0; i < 90; ++i) {
    fine.AddLine(PolarPoint2D({0, 0}, 3, 2 * Pi * i / 90), PolarPoint2D({0, 0}, 3, 2 * Pi * (i + 1) / 90));
  }
  fine.InvertDirection();
  input.AddList(fine, true);
  for (const unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    std::vector<int> order(static_cast<size_t>(input.Count()));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    T2DElemList shuffled;
    for (size_t i = 0; i < order.size(); ++i) {
      shuffled.AddCopy(*input[order[i]]);
      // Every third element is reversed, and the seed shifts which ones, so each round meets
      // reversed elements at other points of the chains.
      if ((i + seed) % 3 == 0) {
        shuffled.Last()->InvertDirection();
      }
    }
    TContoursList contours;
    contours.AddAndOrder(shuffled);
    ASSERT_EQ(contours.Count(), 5);
    for (int i = 0; i < contours.Count(); ++i) {
      const TOrderedContour& oc = *contours.GetContour(i);
      EXPECT_EQ(oc.IsClockOtherWise(), oc.Level % 2 == 1) << "contour of width " << WidthOf(oc);
    }
    // The same shuffled list is used again, now ordered in place; every element belongs to a
    // closed contour, so none may be dropped.
    ASSERT_TRUE(TContoursList::OrderContourList(shuffled));
    EXPECT_EQ(shuffled.Count(), input.Count());
  }
}

// Deeper than any fixed number of raising passes would reach, given innermost first.
TEST(ContourNesting, DeepNestingInAnyOrderGetsEveryLevel)
{
  T2DElemList input;
  const int n = 150;
  for (int i = 0; i < n; ++i) {
    // Sizes grow with i, so the innermost square is given first and the outermost last, with every
    // other one reversed.
    AddShape(input, {false, 1.0 + i, i % 2 == 0});
  }
  TContoursList contours;
  contours.AddAndOrder(input);
  ASSERT_EQ(contours.Count(), n);
  for (int i = 0; i < n; ++i) {
    const TOrderedContour& oc = *contours.GetContour(i);
    // Turns the width back into the index i: width 2 gives 0, width 300 gives 149. With n = 150
    // the innermost square gets level 149 and the outermost level 0.
    const int size = static_cast<int>(std::lround(WidthOf(oc) / 2 - 1));
    EXPECT_EQ(oc.Level, n - 1 - size);
    EXPECT_EQ(oc.IsClockOtherWise(), oc.Level % 2 == 1);
  }
}

TEST(ContourOrdering, OpenChainsAreDroppedOrKeptByVariant)
{
  // Three sides of a square: each joins the next, but the last ends at (0, 10) and not at the
  // start (0, 0).
  T2DElemList input;
  input.AddLine(0, 0, 10, 0);
  input.AddLine(10, 0, 10, 10);
  input.AddLine(10, 10, 0, 10);
  TContoursList closed;
  closed.AddAndOrder(input);
  EXPECT_EQ(closed.Count(), 0);
  TContoursList open;
  open.AddAndOrderNonManifold(input);
  ASSERT_EQ(open.Count(), 1);
  EXPECT_EQ(open.GetContour(0)->Count(), 3);

  TNestedContour root;
  root.OrderContoursRecursive(input);
  EXPECT_EQ(root.ChildCount(), 0);
  // The recursive tree keeps no child for an open chain; its three lines can still be found in
  // TempListRecursive.
  EXPECT_EQ(root.TempListRecursive.Count(), 3);
}

TEST(ContourOrdering, EmptyInputGivesNothing)
{
  T2DElemList list;
  TContoursList contours;
  contours.AddAndOrder(list);
  EXPECT_EQ(contours.Count(), 0);
  // False tells the caller that no closed contour was found; an empty list is an ordinary case and
  // raises nothing.
  EXPECT_FALSE(TContoursList::OrderContourList(list));
  EXPECT_EQ(list.Count(), 0);
}

TEST(ContourOrdering, OrderContourListIsFlatAndOriented)
{
  T2DElemList list;
  AddShape(list, {false, 2, false});
  AddShape(list, {false, 10, true});
  ASSERT_TRUE(TContoursList::OrderContourList(list));
  // Two rectangles of four lines each: the elements stand directly in the list, not wrapped in one
  // list per contour, as the line check for each entry confirms.
  ASSERT_EQ(list.Count(), 8);
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_TRUE(list[i]->IsLine());
  }
}

// The pieces' variant takes the elements without looking at them first and leaves their
// owner alone: the same elements in the same places, each still owned by the list.
TEST(ContourOrdering, PieceListOrdersAsTheContourList)
{
  using TBuild = void (*)(T2DElemList&);
  const TBuild builds[] = {
      // A hole drawn the wrong way round and out of order, an outline in order with one
      // line reversed, a circle and an open chain that is dropped.
      [](T2DElemList& list) {
        list.AddLine(8, 2, 8, 8);
        list.AddLine(2, 2, 8, 2);
        list.AddLine(2, 8, 2, 2);
        list.AddLine(8, 8, 2, 8);
        list.AddLine(0, 0, 10, 0);
        list.AddLine(10, 10, 10, 0);
        list.AddLine(10, 10, 0, 10);
        list.AddLine(0, 10, 0, 0);
        list.AddCircle(20, 5, 2);
        list.AddLine(30, 0, 31, 0);
        list.AddLine(31, 0, 31, 1);
      },
      // One closed chain in list order, counter-clockwise, an arc among the lines.
      [](T2DElemList& list) {
        list.AddLine(0, 0, 10, 0);
        list.AddArc({10, 0}, {10, 10}, {10, 5}, true);
        list.AddLine(10, 10, 0, 10);
        list.AddLine(0, 10, 0, 0);
      },
      // The same chain clockwise, its joins a hair apart (within the tolerance).
      [](T2DElemList& list) {
        list.AddLine(0, 0, 0, 10);
        // The joins differ by a quarter of Eps, so they count as equal without being identical.
        // The exact comparison of ends below then shows whether either variant moved one.
        list.AddLine(0, 10 + Eps / 4, 10, 10);
        list.AddArc({10, 10}, {10, 0}, {10, 5}, false);
        list.AddLine(10, 0, 0, Eps / 4);
      },
      // In order but open: nothing closes, nothing is kept.
      [](T2DElemList& list) {
        list.AddLine(0, 0, 10, 0);
        list.AddLine(10, 0, 10, 10);
        // Ends at (0, 9), one unit short of the start.
        list.AddLine(10, 10, 0, 9);
      },
      // In order and closed, but passing its start on the way: the chain goes on past it.
      [](T2DElemList& list) {
        // Two triangles that share the origin: the third line is already back at the start, yet
        // three more follow.
        list.AddLine(0, 0, 4, 0);
        list.AddLine(4, 0, 4, 4);
        list.AddLine(4, 4, 0, 0);
        list.AddLine(0, 0, -4, 0);
        list.AddLine(-4, 0, -4, -4);
        list.AddLine(-4, -4, 0, 0);
      },
      // Closed, a line in the middle running the other way.
      [](T2DElemList& list) {
        list.AddLine(0, 0, 10, 0);
        list.AddLine(10, 10, 10, 0);
        list.AddLine(10, 10, 0, 10);
        list.AddLine(0, 10, 0, 0);
      },
  };
  for (size_t c = 0; c < std::size(builds); ++c) {
    SCOPED_TRACE(c);
    T2DElemList plain, pieces;
    // Each builder runs twice, which gives two equal lists that share no elements and can be
    // ordered in place independently.
    builds[c](plain);
    builds[c](pieces);
    const bool any = TContoursList::OrderContourList(plain);
    ASSERT_EQ(TContoursList::OrderPieceList(pieces), any);
    ASSERT_EQ(pieces.Count(), plain.Count());
    // Case 0 keeps 4 + 4 lines and the circle, 9 in all, and drops the open pair. Case 3 keeps
    // nothing, case 4 all six lines, and the others their four elements.
    ASSERT_EQ(c == 0 ? 9 : c == 3 ? 0 : 4 + (c == 4 ? 2 : 0), plain.Count());
    for (int i = 0; i < plain.Count(); ++i) {
      const T2DElement& p = *plain[i];
      const T2DElement& q = *pieces[i];
      EXPECT_EQ(p.Owner(), &plain);
      EXPECT_EQ(q.Owner(), &pieces);
      ASSERT_EQ(p.ElType(), q.ElType());
      T2DPoint ps, pf, qs, qf;
      GetElemEndPoint(p, true, ps);
      GetElemEndPoint(p, false, pf);
      GetElemEndPoint(q, true, qs);
      GetElemEndPoint(q, false, qf);
      // Exact equality is intended: both variants must choose, reverse and order the same
      // elements, and neither may adjust coordinates.
      EXPECT_EQ(ps.x, qs.x);
      EXPECT_EQ(ps.y, qs.y);
      EXPECT_EQ(pf.x, qf.x);
      EXPECT_EQ(pf.y, qf.y);
      if (p.IsArc()) {
        EXPECT_EQ(p.AsArc().ArcDir, q.AsArc().ArcDir);
      }
    }
    if (any) {
      EXPECT_FALSE(pieces.IsClockOtherWise());
    }
  }
}

TEST(ContourOrdering, NonManifoldTakesTheOutlineOfTwoAdjacentSquares)
{
  T2DElemList input;
  input.AddLine(0, 0, 10, 0);
  input.AddLine(10, 0, 20, 0);
  input.AddLine(20, 0, 20, 10);
  input.AddLine(20, 10, 10, 10);
  input.AddLine(10, 10, 0, 10);
  input.AddLine(0, 10, 0, 0);
  // Three lines meet at both (10, 0) and (10, 10), so the chaining has to choose there. The
  // outline is the six outer lines; the shared one must not appear in it.
  input.AddLine(10, 0, 10, 10);  // the shared edge
  TContoursList contours;
  contours.AddAndOrderNonManifold(input);
  ASSERT_EQ(contours.Count(), 1);
  const TOrderedContour& c = *contours.GetContour(0);
  EXPECT_EQ(c.Count(), 6);
  EXPECT_TRUE(c.IsClosedContour());
  EXPECT_FALSE(c.IsClockOtherWise());
  for (int i = 0; i < c.Count(); ++i) {
    // Only the shared edge has both ends at x = 10; the outer lines that touch this x do so with
    // one end.
    const T2DLine& l = c[i]->AsLine();
    EXPECT_FALSE(std::fabs(l.Pos1.x - 10) < 1e-9 && std::fabs(l.Pos2.x - 10) < 1e-9) << "shared edge kept";
  }
}

TEST(ContourOrdering, CirclesComeFirstInTheNonManifoldVariant)
{
  T2DElemList input;
  input.AddRectangle(0, 0, 10, 10);
  input.AddCircle(50, 50, 3);
  TContoursList contours;
  contours.AddAndOrderNonManifold(input);
  ASSERT_EQ(contours.Count(), 2);
  // The circle was added after the rectangle, so first place shows that the order of the input
  // does not decide.
  EXPECT_TRUE(contours.GetContour(0)->First()->IsCircle());
}

TEST(ContourChaining, LeftTurnPrefersTheSmallerCounterClockwiseArc)
{
  T2DElemList list;
  list.AddLine({0, 0}, {10, 0});                       // straight on
  list.AddArc({0, 0}, {5, 5}, {0, 5}, true);           // radius 5, leaves along +x
  list.AddArc({0, 0}, {20, 20}, {0, 20}, true);        // radius 20, leaves along +x
  // Arrives at the origin heading along +x, the direction in which all three candidates leave. The
  // directions tie, so curvature has to settle the choice.
  T2DLine incoming({-10, 0}, {0, 0});
  int index = -1;
  // With rightMost false the sharpest left bend wins: radius 5 curves away from the straight line
  // faster than radius 20.
  ASSERT_TRUE(FindNextContourElem(list, incoming, false, index));
  EXPECT_EQ(index, 1);
  ASSERT_TRUE(FindNextContourElem(list, incoming, true, index));
  EXPECT_EQ(index, 0) << "turning right: the line before counter-clockwise arcs";
}

TEST(ContourChaining, NeverRunsStraightBack)
{
  T2DElemList list;
  // This is the incoming line run backwards. Its end fits, but taking it would retrace the path,
  // so the search must report no continuation.
  list.AddLine({0, 0}, {-10, 0});
  T2DLine incoming({-10, 0}, {0, 0});
  int index = -1;
  EXPECT_FALSE(FindNextContourElem(list, incoming, false, index));
  EXPECT_TRUE(PointNear(list[0]->AsLine().Pos1, {0, 0})) << "examined candidates are reversed";
}

// Loose lines and arcs whose ends sit on a small lattice, jittered by less than the
// tolerance, so that many pieces touch, some overlap (repeated, possibly reversed) and
// some ends lie just beside each other; a few circles are mixed in.
class TChainSet {
public:
  explicit TChainSet(unsigned seed) : FRandom(seed) {}

  // Picks one of 36 lattice points. Two jittered ends at the same point can differ by up to 1.8
  // Eps along an axis, so some pairs match and others just fail to. The x value is drawn before y,
  // because a braced list is evaluated from left to right.
  T2DPoint LatticePoint()
  {
    std::uniform_int_distribution<int> cell(0, 5);
    std::uniform_real_distribution<double> jitter(-0.9 * Eps, 0.9 * Eps);
    const bool exact = Chance(0.4);
    return {cell(FRandom) + (exact ? 0 : jitter(FRandom)), cell(FRandom) + (exact ? 0 : jitter(FRandom))};
  }

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(FRandom) < p; }

  void Fill(T2DElemList& list, int count)
  {
    // The loop goes by the list's count and not by attempts, since a pair of ends that is too
    // close adds nothing and is drawn again.
    while (list.Count() < count) {
      if (list.Count() > 0 && Chance(0.15)) {
        // An overlapping piece: a repeated element, sometimes reversed.
        std::uniform_int_distribution<int> pick(0, list.Count() - 1);
        list.AddCopy(*list[pick(FRandom)]);
        if (Chance(0.5)) {
          list.Last()->InvertDirection();
        }
        continue;
      }
      if (Chance(0.05)) {
        list.AddCircle(LatticePoint(), 0.5);
        continue;
      }
      const T2DPoint a = LatticePoint();
      const T2DPoint b = LatticePoint();
      // Different lattice points are about 1 or more apart, so this rejects just the pairs drawn
      // at the same point, which would make a line or arc of almost no length.
      if (PointDistance2D(a, b) < 0.5) {
        continue;
      }
      if (Chance(0.5)) {
        list.AddLine(a, b);
      } else {
        T2DArc* arc = list.AddArc(a, b, {0, 0}, Chance(0.5));
        // The centre passed to AddArc is only provisional; CalcCenter replaces it with one that
        // fits the two ends.
        arc->CalcCenter(std::uniform_real_distribution<double>(0.3, 2.5)(FRandom));
      }
    }
  }

  // A line arriving at a lattice point from a random direction.
  T2DLine Probe()
  {
    const T2DPoint end = LatticePoint();
    const double a = std::uniform_real_distribution<double>(0, 2 * Pi)(FRandom);
    return T2DLine(end - VectorFromAngle2D(1, a), end);
  }

private:
  // All draws share this generator, so the data depends on the seed and on the order of calls. An
  // added or moved draw changes everything that follows.
  std::mt19937 FRandom;
};

// Bit-exact geometry: the chaining must not move a single end.
::testing::AssertionResult SameElement(const T2DElement& a, const T2DElement& b)
{
  if (a.ElType() != b.ElType()) {
    return ::testing::AssertionFailure() << "types " << a.ElType() << " and " << b.ElType();
  }
  auto same = [](const T2DPoint& p, const T2DPoint& q) { return p.x == q.x && p.y == q.y; };
  // Lines, arcs and circles are compared by their coordinates; elements of another type count as
  // the same once their types agree.
  bool equal = true;
  if (a.IsLine()) {
    equal = same(a.AsLine().Pos1, b.AsLine().Pos1) && same(a.AsLine().Pos2, b.AsLine().Pos2);
  } else if (a.IsArc()) {
    equal = same(a.AsArc().Pos1, b.AsArc().Pos1) && same(a.AsArc().Pos2, b.AsArc().Pos2) &&
            same(a.AsArc().Center, b.AsArc().Center) && a.AsArc().ArcDir == b.AsArc().ArcDir;
  } else if (a.IsCircle()) {
    equal = same(a.AsCircle().Center, b.AsCircle().Center) && a.AsCircle().CirRadius == b.AsCircle().CirRadius;
  }
  return equal ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "geometry differs";
}

::testing::AssertionResult SameLists(const T2DElemList& a, const T2DElemList& b)
{
  // Comparing the counts first keeps the index into the second list within range.
  if (a.Count() != b.Count()) {
    return ::testing::AssertionFailure() << "counts " << a.Count() << " and " << b.Count();
  }
  for (int i = 0; i < a.Count(); ++i) {
    if (auto r = SameElement(*a[i], *b[i]); !r) {
      return r << " at " << i;
    }
  }
  return ::testing::AssertionSuccess();
}

// The chain built by the plain search over the whole list, one element extracted at a
// time: the reference the indexed chaining must reproduce.
void ChainByPlainSearch(T2DElemList& src, T2DElemList& dest)
{
  const bool owns = src.OwnsObjects();
  // Ownership is switched off while elements pass to dest, and the caller's setting is put back at
  // the end.
  src.SetOwnsObjects(false);
  const int chainStart = dest.Count();
  T2DPoint s, e;
  // The chain begins with the first element left, so src must not be empty; the caller loops only
  // while elements remain.
  GetElemEndPoint(*src[0], true, s);
  int index = 0;
  for (;;) {
    T2DElement* current = src.Extract(index);
    dest.Add(current);
    GetElemEndPoint(*current, false, e);
    // The order of the two tests matters: once the chain is closed no search is made. A search can
    // reverse the candidates it examines, and such a reversal would show up in the comparison of
    // what is left.
    if (PointsEqual2D(e, s) || !FindNextContourElem(src, *current, false, index)) {
      break;
    }
  }
  GetElemEndPoint(*dest.Last(), false, e);
  if (!PointsEqual2D(e, s)) {
    // An open chain is turned round so that it can grow at its old start. Each element is inverted
    // and then their order is reversed: A, B, C become C, B, A, each running backwards, and the
    // last one now ends at s.
    for (int i = chainStart; i < dest.Count(); ++i) {
      dest[i]->InvertDirection();
    }
    for (int i = chainStart, j = dest.Count() - 1; i < j; ++i, --j) {
      dest.Exchange(i, j);
    }
    const T2DElement* current = dest.Last();
    // The chain now runs backwards, so the preferred side is swapped too: rightMost is true here
    // where the first loop passed false.
    while (FindNextContourElem(src, *current, true, index)) {
      T2DElement* next = src.Extract(index);
      dest.Add(next);
      current = next;
      GetElemEndPoint(*next, false, e);
      if (PointsEqual2D(e, s)) {
        break;
      }
    }
  }
  src.SetOwnsObjects(owns);
}

class IndexedChaining : public ::testing::TestWithParam<unsigned> {};

// Plays the same sequence of searches and removals on a list and on the index over its copy. After
// every step the answer and all remaining elements must agree, including the reversals that a
// search leaves behind.
TEST_P(IndexedChaining, FindsWhatThePlainSearchFinds)
{
  TChainSet set(GetParam());
  T2DElemList plain, indexed;
  set.Fill(plain, 60 + static_cast<int>(GetParam() % 5) * 40);
  indexed.AddList(plain, true);
  TContourEndIndex ends(indexed);
  // Maps a position in the shrinking plain list to the slot in the index, which never shifts.
  // After position 2 of slots 0, 1, 2, 3 is deleted the map holds 0, 1, 3, so position 2 then
  // stands for slot 3.
  std::vector<int> slotAt(static_cast<size_t>(plain.Count()));
  for (size_t i = 0; i < slotAt.size(); ++i) {
    slotAt[i] = static_cast<int>(i);
  }
  int hits = 0;
  for (int step = 0; step < 200 && plain.Count() > 0; ++step) {
    // Probes from outside, or the elements of the lists themselves (each list its own).
    const T2DLine outside = set.Probe();
    const int k = step % plain.Count();
    // Two of three steps continue from an element of the set itself. Circles are left out because
    // they have no end tangent to continue from; GetElemEndTangent raises for them.
    const bool own = step % 3 != 0 && !plain[k]->IsCircle();
    const T2DElement& plainProbe = own ? *plain[k] : static_cast<const T2DElement&>(outside);
    const T2DElement& indexedProbe = own ? *indexed[slotAt[static_cast<size_t>(k)]] : static_cast<const T2DElement&>(outside);
    const bool rightMost = set.Chance(0.5);
    int index = -1, slot = -1;
    const bool found = FindNextContourElem(plain, plainProbe, rightMost, index);
    ASSERT_EQ(ends.FindNext(indexedProbe, rightMost, slot), found) << "step " << step;
    if (found) {
      ++hits;
      ASSERT_EQ(slot, slotAt[static_cast<size_t>(index)]) << "step " << step;
      // Some hits stay in place, so later steps search both full and thinned-out surroundings.
      // List, map and index must be updated together, or their numbering drifts apart.
      if (set.Chance(0.6)) {
        plain.Delete(index);
        slotAt.erase(slotAt.begin() + index);
        ends.Take(slot);
      }
    }
    // The reversals made while examining candidates are the same too.
    for (int i = 0; i < plain.Count(); ++i) {
      ASSERT_FALSE(ends.IsTaken(slotAt[static_cast<size_t>(i)]));
      ASSERT_TRUE(SameElement(*plain[i], *indexed[slotAt[static_cast<size_t>(i)]])) << "step " << step << " at " << i;
    }
  }
  // Guards against a test that passes because nothing was ever found.
  EXPECT_GT(hits, 20) << "the set must make the search find continuations";
}

TEST_P(IndexedChaining, ChainsAsThePlainSearchChains)
{
  TChainSet set(GetParam());
  T2DElemList plainSrc, indexedSrc;
  set.Fill(plainSrc, 80 + static_cast<int>(GetParam() % 4) * 60);
  indexedSrc.AddList(plainSrc, true);
  int longest = 0;
  // Ends for certain, since each round takes at least the first element out of the plain list.
  while (plainSrc.Count() > 0) {
    T2DElemList plainChain, indexedChain;
    ChainByPlainSearch(plainSrc, plainChain);
    ChainContour(indexedSrc, indexedChain);
    // A fatal check, because once the two sides differ every later round would only repeat the
    // difference.
    ASSERT_TRUE(SameLists(plainChain, indexedChain));
    ASSERT_TRUE(SameLists(plainSrc, indexedSrc)) << "what is left, in order";
    EXPECT_TRUE(indexedSrc.OwnsObjects());
    longest = std::max(longest, indexedChain.Count());
  }
  EXPECT_EQ(indexedSrc.Count(), 0);
  EXPECT_GT(longest, 3);
}

// The upper bound is exclusive, so the seeds are 1 to 40.
INSTANTIATE_TEST_SUITE_P(Seeds, IndexedChaining, ::testing::Range(1u, 41u));

TEST(ContourChaining, IndexFindsEndsFarFromTheRest)
{
  // One far-away pair stretches the grid; ends at huge coordinates share a clamped cell.
  T2DElemList list;
  for (int i = 0; i < 40; ++i) {
    // Every other line ends 0.0005 above the axis while the next one starts on it, so most joins
    // here have to be found by tolerance or equality alike.
    list.AddLine({i * 1.0, 0}, {i + 1.0, 0.0005 * (i % 2)});
  }
  // These three get slots 40, 41 and 42. The first ends exactly where the second starts, which the
  // search from slot 40 relies on.
  list.AddLine({1e17, 1e17}, {2e17, 1e17});
  list.AddLine({2e17, 1e17}, {2e17, 2e17});
  list.AddLine({-1e300, 0}, {std::numeric_limits<double>::infinity(), 0});
  TContourEndIndex ends(list);
  int slot = -1;
  ASSERT_TRUE(ends.FindNext(T2DLine({-1, 0}, {0, 0}), false, slot));
  EXPECT_EQ(slot, 0);
  ASSERT_TRUE(ends.FindNext(*list[40], false, slot));
  EXPECT_EQ(slot, 41);
  // Slot 42 ends at an infinite x as well, yet must not count as touching: the difference of two
  // equal infinities is not a number, so it is no small distance.
  EXPECT_FALSE(ends.FindNext(T2DLine({0, 0}, {std::numeric_limits<double>::infinity(), 0}), false, slot));
  // The list holds 43 elements, so 42 is the last valid slot. Below, a slot that was already taken
  // raises the same error as one out of range.
  EXPECT_EQ(ListErrorText([&] { ends.Take(43); }), "List index out of bounds (43)");
  ends.Take(41);
  EXPECT_EQ(ListErrorText([&] { ends.Take(41); }), "List index out of bounds (41)");
}

TEST(ContourChaining, EndPointsAndTangents)
{
  T2DArc arc;
  arc.Pos1 = {10, 0};
  arc.Pos2 = {0, 10};
  arc.ArcDir = true;
  T2DPoint p, t;
  GetElemEndPoint(arc, false, p);
  EXPECT_TRUE(PointNear(p, {0, 10}));
  GetElemEndTangent(arc, true, t);
  // The quarter arc runs counter-clockwise, so it leaves (10, 0) straight up and reaches (0, 10)
  // heading to the left.
  EXPECT_TRUE(PointNear(t, {0, 1}));
  GetElemEndTangent(arc, false, t);
  EXPECT_TRUE(PointNear(t, {-1, 0}));
  T2DCircle circle;
  circle.Center = {1, 2};
  circle.CirRadius = 3;
  GetElemEndPoint(circle, true, p);
  // A circle starts and ends at its point in the +x direction: centre (1, 2) and radius 3 give (4,
  // 2).
  EXPECT_TRUE(PointNear(p, {4, 2}));
  T2DElemList empty;
  GetElemEndPoint(empty, true, p);
  EXPECT_TRUE(PointNear(p, {0, 0}));
  T2DEllipse ellipse;
  EXPECT_THROW(GetElemEndPoint(ellipse, true, p), E2DError);
  // A circle has an end point but no end tangent, so callers have to sort circles out before
  // asking for one; for an ellipse even the end point raises.
  EXPECT_THROW(GetElemEndTangent(circle, true, t), E2DError);
}

TEST(NestedContour, TwoLevelTreeAndFullDepthTree)
{
  T2DElemList input;
  AddShape(input, {false, 10, true});
  AddShape(input, {false, 6, true});
  AddShape(input, {false, 2, true});
  TNestedContour flat;
  flat.OrderContours(input);
  ASSERT_EQ(flat.ChildCount(), 1);
  const TNestedContour& outer = *flat.Children(0);
  // OrderContours does not look deeper than one step: the square of half size 2 lies inside the
  // one of 6, yet both become children of the outermost.
  EXPECT_EQ(outer.ChildCount(), 2) << "both inner contours become holes";
  EXPECT_FALSE(outer.IsClockOtherWise());
  EXPECT_TRUE(outer.Children(0)->IsClockOtherWise());
  EXPECT_TRUE(outer.Children(1)->IsClockOtherWise());
  EXPECT_EQ(flat.Count(), 3) << "the node refers to every closed contour";

  TNestedContour deep;
  deep.OrderContoursRecursive(input);
  ASSERT_EQ(deep.ChildCount(), 1);
  const TNestedContour& a = *deep.Children(0);
  ASSERT_EQ(a.ChildCount(), 1);
  const TNestedContour& b = *a.Children(0);
  ASSERT_EQ(b.ChildCount(), 1);
  const TNestedContour& island = *b.Children(0);
  EXPECT_NEAR(WidthOf(a), 20, 1e-9);
  EXPECT_NEAR(WidthOf(b), 12, 1e-9);
  EXPECT_NEAR(WidthOf(island), 4, 1e-9);
  EXPECT_FALSE(a.IsClockOtherWise());
  EXPECT_TRUE(b.IsClockOtherWise());
  EXPECT_FALSE(island.IsClockOtherWise());
  // Every contour found its place in the tree, so nothing is left on the root itself.
  EXPECT_EQ(deep.Count(), 0);
}

// Contours handed over each as a list of its own nest as their loose elements do: the
// tree of nested squares, innermost first and every other one clockwise, is as deep as
// the squares are many, and the levels of the ordered list agree with it.
TEST(NestedContour, ContoursGivenAsListsNest)
{
  const int n = 300;
  T2DElemList lists, loose;
  for (int i = 0; i < n; ++i) {
    T2DElemList* one = lists.AddNewList();
    one->AddRectangle(-1.0 - i, -1.0 - i, 1.0 + i, 1.0 + i);
    if (i % 2 == 1) {
      one->InvertDirection();
    }
    // The loose list gets copies of the same squares, so both inputs describe equal geometry and
    // differ only in the grouping.
    loose.AddList(*one, true);
  }
  for (const T2DElemList* input : {&lists, &loose}) {
    TNestedContour deep;
    deep.OrderContoursRecursive(*input);
    ASSERT_EQ(deep.ChildCount(), 1);
    const TNestedContour* node = deep.Children(0);
    for (int depth = 0;; ++depth) {
      // Each step down leads to the next smaller square: width 600 at depth 0, 598 at depth 1 and
      // 2 at depth 299, where the walk must end.
      EXPECT_NEAR(WidthOf(*node), 2.0 * (n - depth), 1e-9);
      EXPECT_EQ(node->IsClockOtherWise(), depth % 2 == 1) << "depth " << depth;
      if (node->ChildCount() == 0) {
        EXPECT_EQ(depth, n - 1);
        break;
      }
      ASSERT_EQ(node->ChildCount(), 1);
      node = node->Children(0);
    }
    TNestedContour flat;
    flat.OrderContours(*input);
    ASSERT_EQ(flat.ChildCount(), 1);
    EXPECT_NEAR(WidthOf(*flat.Children(0)), 2.0 * n, 1e-9);
    TContoursList levels;
    levels.AddAndOrder(*input);
    ASSERT_EQ(levels.Count(), n);
    for (int i = 0; i < n; ++i) {
      // The ordered list keeps the order of the input here, so the innermost square at i = 0 has
      // level 299.
      EXPECT_EQ(levels.GetContour(i)->Level, n - 1 - i);
    }
  }
}

void AddPolygon(T2DElemList& list, const std::vector<T2DPoint>& p)
{
  for (size_t i = 0; i < p.size(); ++i) {
    // The index wraps round, so the last line runs back to the first point and the polygon is
    // closed.
    list.AddLine(p[i], p[(i + 1) % p.size()]);
  }
}

TEST(NestedContour, ContoursEachInsideTheOtherStayOnTheRootList)
{
  // Each contour's first point lies inside the other one.
  T2DElemList input;
  AddPolygon(input, {{10, 5}, {0, 10}, {0, 0}, {20, 0}, {20, 10}});
  AddPolygon(input, {{10, 2}, {15, -5}, {15, 15}, {5, 15}, {5, -5}});
  TNestedContour root;
  root.OrderContoursRecursive(input);
  // Each contour counts as held by the other, so neither is ever free to become a child. Both stay
  // on the root's own list, and the recursion still ends.
  EXPECT_EQ(root.ChildCount(), 0);
  EXPECT_EQ(root.Count(), 2);
}

// Comparison ------------------------------------------------------------------------

void Sample(T2DElemList& c)
{
  // A closed outline with one half circle and a slanted side. It has no symmetry, so a mirrored
  // copy cannot be matched by turning and moving alone.
  c.AddLine({0, 0}, {40, 0});
  c.AddArc({40, 0}, {40, 20}, {40, 10}, true);
  c.AddLine({40, 20}, {10, 20});
  c.AddLine({10, 20}, {0, 0});
}

struct CompareCase : NamedCase<CompareCase> {
  T2DMatrix move;  // applied to the copy
  bool reorder;    // reverse the copy's elements and directions
  bool allowTransform, allowMirror;
  bool expected;
};

class ContourComparison : public ::testing::TestWithParam<CompareCase> {};

TEST_P(ContourComparison, MatchesByElementSets)
{
  const CompareCase& c = GetParam();
  T2DElemList first;
  Sample(first);
  T2DElemList second;
  Sample(second);
  second.Transform(c.move);
  if (c.reorder) {
    second.InvertDirection();
    // Together with the inverted directions this leaves the same set of elements in another order,
    // and order and direction must not count.
    second.Exchange(0, 2);
  }
  TContourComparator cmp;
  cmp.CmpContour1 = &first;
  cmp.CmpContour2 = &second;
  cmp.AllowTransform = c.allowTransform;
  cmp.AllowMirror = c.allowMirror;
  ASSERT_EQ(cmp.Compare(), c.expected);
  if (c.expected) {
    // The transformation found has to mirror exactly when the copy was mirrored. Applied to the
    // copy it must carry it back onto the first contour, which the identity comparison below
    // confirms.
    EXPECT_EQ(cmp.NeedTransformation.IsReflected(), c.move.IsReflected());
    T2DElemList carried;
    carried.Assign(second);
    carried.Transform(cmp.NeedTransformation);
    EXPECT_TRUE(cmp.CompareContours(first, carried, IdentityMatrix2D));
  }
}

T2DMatrix Rigid(double angle, double dx, double dy)
{
  // Combines a turn about the origin with a shift. Lengths and handedness stay as they are, so
  // AllowTransform alone is enough to undo it.
  return MultiplyMatrix2D(MakeTranslateMatrix2D(dx, dy), MakeRotateMatrix2D(angle));
}

// Each permission is tested with and without need: the reordered copy matches with neither, a
// turned one needs AllowTransform, and a mirrored one needs AllowMirror as well. Scaling by 2
// fails even with both, since lengths must agree.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContourComparison,
    ::testing::Values(CompareCase{{"SameElementsReordered"}, IdentityMatrix2D, true, false, false, true},
                      CompareCase{{"RotatedWithoutPermission"}, Rigid(Pi / 6, 0, 0), false, false, false, false},
                      CompareCase{{"RotatedAndMoved"}, Rigid(Pi / 6, 7, -3), false, true, false, true},
                      CompareCase{{"RotatedReordered"}, Rigid(Pi / 6, 7, -3), true, true, false, true},
                      CompareCase{{"MirroredWithTransformOnly"},
                                  MultiplyMatrix2D(Rigid(1, 2, 3), MakeScaleMatrix2D(-1, 1)), false, true, false,
                                  false},
                      CompareCase{{"MirroredWithMirror"}, MultiplyMatrix2D(Rigid(1, 2, 3), MakeScaleMatrix2D(-1, 1)),
                                  false, true, true, true},
                      CompareCase{{"ScaledNever"}, MakeScaleMatrix2D(2, 2), false, true, true, false}),
    CaseName());

TEST(ContourComparison, ElementEquality)
{
  T2DArc a;
  a.Pos1 = {10, 0};
  a.Pos2 = {0, 10};
  a.ArcDir = true;
  T2DArc b;
  b.Pos1 = {0, 10};
  b.Pos2 = {10, 0};
  b.ArcDir = false;
  EXPECT_TRUE(TContourComparator::CompareElems(a, b)) << "the same arc run the other way";
  // From (0, 10) counter-clockwise to (10, 0) is three quarters of the circle, while the first arc
  // covers the other quarter; equal ends are therefore not enough.
  b.ArcDir = true;
  EXPECT_FALSE(TContourComparator::CompareElems(a, b)) << "the complementary arc";
  T2DCircle c1, c2;
  c1.CirRadius = 5;
  c2.CirRadius = 5.0005;
  c2.Dir = true;
  // The radii 5 and 5.0005 agree within the tolerance, and the direction of a circle is ignored.
  EXPECT_TRUE(TContourComparator::CompareElems(c1, c2));
  T2DLine l({0, 0}, {1, 1});
  EXPECT_FALSE(TContourComparator::CompareElems(l, c1));
  T2DElemList list;
  Sample(list);
  // The third element runs from (40, 20) to (10, 20); it is found although the line asked for runs
  // the other way. One unit off at one end is enough to get -1.
  EXPECT_EQ(TContourComparator::IndexOfElem(T2DLine({10, 20}, {40, 20}), list), 2);
  EXPECT_EQ(TContourComparator::IndexOfElem(T2DLine({11, 20}, {40, 20}), list), -1);
}

// An element of a type no class carries.
class TStrayElement : public T2DElement {
public:
  // Only the type given to the base matters here; the overrides do as little as possible so that
  // the class can be created.
  TStrayElement() : T2DElement(etEllipseArc) {}
  void Assign(const T2DElement&) override {}
  void Approximate(double, TVectorList&, double) const override {}
  double ObjLength() const override { return 0; }
  T2DPoint ClosestPoint(const T2DPoint& p) const override { return p; }
  void Transform(const T2DMatrix&) override {}

protected:
  std::unique_ptr<T2DElement> CreateSame() const override { return std::make_unique<TStrayElement>(); }
};

TEST(ContourComparison, UnknownTypeRaises)
{
  TStrayElement a, b;
  EXPECT_THROW(TContourComparator::CompareElems(a, b), E2DError);
}

// A derived comparator may refuse pairs.
class TRefusingComparator : public TContourComparator {
public:
  bool CheckElemPair(int, int, const T2DMatrix&) override { return false; }
};

TEST(ContourComparison, PairHookCanRefuse)
{
  T2DElemList first;
  Sample(first);
  T2DElemList second;
  Sample(second);
  TRefusingComparator cmp;
  cmp.CmpContour1 = &first;
  cmp.CmpContour2 = &second;
  // The two contours are identical, so without the refusing hook they would match; the false
  // result shows that Compare consults it.
  EXPECT_FALSE(cmp.Compare());
}

TEST(ByteTable, RangeIsChecked)
{
  TByteTable t(3, 2);
  // The table has 3 by 2 cells, so (2, 1) is the last one, and it starts out as 0. In the calls
  // below, 2 is already past the second range and -1 is before the first.
  EXPECT_EQ(t.GetItem(2, 1), 0);
  t.SetItem(2, 1, 7);
  EXPECT_EQ(t.GetItem(2, 1), 7);
  EXPECT_THROW(t.GetItem(0, 2), ERangeError);
  EXPECT_THROW(t.SetItem(-1, 0, 1), ERangeError);
}

TEST(ByteTable, DamagedMemoCellRaises)
{
  T2DElemList input;
  AddShape(input, {false, 5, false});
  AddShape(input, {false, 2, false});
  TContoursList contours;
  contours.AddAndOrder(input);
  TByteTable table(2, 2);
  table.SetItem(0, 1, 9);
  // The cell (0, 1) was filled with 9 beforehand. IsContourInside reads the memo for this pair and
  // must raise on a value it does not know instead of taking it for an answer.
  EXPECT_THROW(contours.IsContourInside(table, 0, 1), ERangeError);
}


// Seeded random sets of rectangles and circles nested in one another without
// overlapping (children in separate cells of their parent), in shuffled order and
// directions; with Overlaps, some rectangles laid across the others as well.
std::vector<TShape> RandomNest(unsigned seed, bool overlaps)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<TShape> shapes;
  struct TPending {
    TShape s;
    int depth;
  };
  std::vector<TPending> pending;
  const int roots = 1 + static_cast<int>(rng() % 4);
  for (int r = 0; r < roots; ++r) {
    // Roots are 100 apart with half sizes of at most 40 * 0.9 = 36, so neighbours never touch.
    pending.push_back({{unit(rng) < 0.3, 40 * (0.6 + 0.3 * unit(rng)), unit(rng) < 0.5, {100.0 * r, 0}}, 0});
  }
  while (!pending.empty()) {
    const TPending p = pending.back();
    pending.pop_back();
    shapes.push_back(p.s);
    // Shapes at depth 5 are kept but get no children, which bounds the nesting to six levels.
    if (p.depth >= 5) {
      continue;
    }
    // The square the children share: inside a circle the square it holds.
    const double region = p.s.circle ? p.s.half / std::sqrt(2.0) * 0.95 : p.s.half;
    const double cell = region / 2;
    for (int k = 0; k < 4; ++k) {
      if (unit(rng) < 0.45) {
        continue;
      }
      // Children sit at the centres of the four quarters and reach at most 0.9 of a cell from
      // there. In a square of half size 32 a cell is 16 and a child's half size is 8 to 14.4, so
      // it touches neither its parent nor the next child.
      const T2DPoint at{p.s.offset.x + (k % 2 == 0 ? -cell : cell), p.s.offset.y + (k / 2 == 0 ? -cell : cell)};
      pending.push_back({{unit(rng) < 0.3, cell * (0.5 + 0.4 * unit(rng)), unit(rng) < 0.5, at}, p.depth + 1});
    }
  }
  if (overlaps) {
    for (int k = 0; k < 3; ++k) {
      shapes.push_back({false, 5 + 20 * unit(rng), unit(rng) < 0.5, {-50 + 100.0 * roots * unit(rng), -40 + 80 * unit(rng)}});
    }
  }
  std::shuffle(shapes.begin(), shapes.end(), rng);
  return shapes;
}

// The contours of the shapes, one list each, in the order given.
std::vector<std::unique_ptr<T2DElemList>> ShapeContours(const std::vector<TShape>& shapes)
{
  std::vector<std::unique_ptr<T2DElemList>> contours;
  for (const TShape& s : shapes) {
    contours.push_back(std::make_unique<T2DElemList>());
    AddShape(*contours.back(), s);
  }
  return contours;
}

// Every ordered pair tested: Inside[x][y] when contour x lies inside contour y.
std::vector<std::vector<bool>> InsideTable(const std::vector<const T2DElemList*>& c)
{
  std::vector<std::vector<bool>> inside(c.size(), std::vector<bool>(c.size(), false));
  for (size_t x = 0; x < c.size(); ++x) {
    for (size_t y = 0; y < c.size(); ++y) {
      // No answer is reused for the reverse pair, so two overlapping contours may each count as
      // inside the other.
      inside[x][y] = x != y && c[x]->IsInContour(*c[y]);
    }
  }
  return inside;
}

// The levels by repeated passes over all pairs, with the memo of the pairs (a positive
// answer settles the reverse pair); empty when no fixed point is reached.
std::vector<int> LevelsByPasses(const std::vector<const T2DElemList*>& c)
{
  const size_t n = c.size();
  std::vector<std::vector<uint8_t>> memo(n, std::vector<uint8_t>(n, 0));
  auto inside = [&](size_t i, size_t j) {
    if (memo[i][j] == 0) {
      const bool in = c[i]->IsInContour(*c[j]);
      memo[i][j] = in ? 1 : 2;
      if (in) {
        // Both the order of the questions and this shortcut affect the result when contours
        // overlap: whichever pair is found inside first rules out the reverse.
        memo[j][i] = 2;
      }
    }
    return memo[i][j] == 1;
  };
  std::vector<int> level(n, 0);
  // Nested input settles quickly, but a cycle among overlapping contours would raise levels for
  // ever, so the passes are capped. For three nested squares given innermost first, the levels go
  // from 0, 0, 0 to 1, 1, 0, then to 2, 1, 0, and the next pass changes nothing.
  for (size_t pass = 0; pass < 10 * n + 10; ++pass) {
    bool changed = false;
    for (size_t i = 0; i < n; ++i) {
      for (size_t k = i + 1; k < n; ++k) {
        if (level[k] <= level[i] && inside(k, i)) {
          level[k] = level[i] + 1;
          changed = true;
        } else if (level[i] <= level[k] && inside(i, k)) {
          level[i] = level[k] + 1;
          changed = true;
        }
      }
    }
    if (!changed) {
      return level;
    }
  }
  return {};
}

// A tree of shape indices, children in order.
struct TShapeTree {
  int shape = -1;
  std::vector<TShapeTree> children;
  // Compares the children recursively and in order, so two trees with the same nesting but another
  // order of siblings are different.
  bool operator==(const TShapeTree&) const = default;
};

// The shape a contour of the result was made of, told by its box.
int ShapeOf(const T2DElemList& c, const std::vector<std::unique_ptr<T2DElemList>>& shapes)
{
  T2DPoint mn, mx;
  c.Gabarits(mn, mx);
  for (size_t i = 0; i < shapes.size(); ++i) {
    T2DPoint smn, smx;
    shapes[i]->Gabarits(smn, smx);
    // Both corners of the box must agree, so equal sizes at different places are still told apart.
    if (PointDistance2D(mn, smn) < 1e-9 && PointDistance2D(mx, smx) < 1e-9) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

TShapeTree TreeOf(const TNestedContour& node, const std::vector<std::unique_ptr<T2DElemList>>& shapes)
{
  TShapeTree t;
  // A node that lists elements without owning them is a root referring to its contours. Its box
  // would equal that of a single outermost contour and be taken for it, so it gets -1 without
  // looking.
  t.shape = node.Count() > 0 && !node.OwnsObjects() ? -1 : ShapeOf(node, shapes);
  for (int i = 0; i < node.ChildCount(); ++i) {
    t.children.push_back(TreeOf(*node.Children(i), shapes));
  }
  return t;
}

// The full-depth tree by the placing rule: a contour becomes a direct child of a
// parent when the parent holds it (any contour for the root) and no contour still
// waiting holds it; the waiting list is walked from its end, then each child's subtree
// is placed in turn.
void PlaceByRule(TShapeTree& parent, std::vector<int>& waiting, const std::vector<std::vector<bool>>& inside)
{
  std::vector<int> direct;
  for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
    const int x = *it;
    bool held = false;
    for (const int y : waiting) {
      held = held || (y != x && inside[static_cast<size_t>(x)][static_cast<size_t>(y)]);
    }
    // Being inside the parent is not enough: a contour also held by one still waiting belongs
    // deeper. With A around B around C, the root takes A, then A takes B, and only then is C free
    // for B.
    if (!held && (parent.shape < 0 || inside[static_cast<size_t>(x)][static_cast<size_t>(parent.shape)])) {
      direct.push_back(x);
    }
  }
  // Removal waits until the walk is over, so every contour is judged against the same full waiting
  // list.
  for (const int x : direct) {
    waiting.erase(std::find(waiting.begin(), waiting.end(), x));
    parent.children.push_back({x, {}});
  }
  // The waiting list is shared by all branches: what the subtree of one child takes is gone for
  // its later siblings, so the order of the children matters for overlapping shapes.
  for (TShapeTree& child : parent.children) {
    PlaceByRule(child, waiting, inside);
  }
}

// The two-level tree by the moving rule: walking the top list, each contour takes every
// other contour still at the top that lies inside it.
TShapeTree TakeByRule(size_t n, const std::vector<std::vector<bool>>& inside)
{
  std::vector<TShapeTree> top;
  for (size_t i = 0; i < n; ++i) {
    top.push_back({static_cast<int>(i), {}});
  }
  for (size_t i = 0; i < top.size(); ++i) {
    for (size_t j = 0; j < top.size();) {
      if (j != i && inside[static_cast<size_t>(top[j].shape)][static_cast<size_t>(top[i].shape)]) {
        TShapeTree moved = std::move(top[j]);
        top.erase(top.begin() + static_cast<long>(j));
        // Erasing an entry before i shifts the current contour down by one, so i follows it. With
        // the small shape at 0 and the big one at 1, the big one takes the small one and is then
        // itself at 0.
        if (j < i) {
          --i;
        }
        top[i].children.push_back(std::move(moved));
      } else {
        // Advances only when nothing was taken, because erasing has already brought the next entry
        // to j.
        ++j;
      }
    }
  }
  return {-1, std::move(top)};
}

struct RandomNestCase {
  unsigned seed;
  bool overlaps;
};

class RandomNests : public ::testing::TestWithParam<RandomNestCase> {};

TEST_P(RandomNests, LevelsAreThoseOfThePairwisePasses)
{
  const std::vector<TShape> shapes = RandomNest(GetParam().seed, GetParam().overlaps);
  T2DElemList input;
  for (const TShape& s : shapes) {
    AddShape(input, s);
  }
  TContoursList contours;
  contours.AddAndOrder(input);
  ASSERT_EQ(contours.Count(), static_cast<int>(shapes.size()));
  std::vector<const T2DElemList*> all;
  for (int i = 0; i < contours.Count(); ++i) {
    // The reference works on the contours of the result, in their order, so both sets of levels
    // share the same index.
    all.push_back(contours.GetContour(i));
  }
  const std::vector<int> expected = LevelsByPasses(all);
  // LevelsByPasses returns an empty list when it does not settle; this stops the test before that
  // list is indexed.
  ASSERT_EQ(expected.size(), shapes.size());
  for (int i = 0; i < contours.Count(); ++i) {
    EXPECT_EQ(contours.GetContour(i)->Level, expected[static_cast<size_t>(i)]) << "contour " << i;
    EXPECT_EQ(contours.GetContour(i)->IsClockOtherWise(), expected[static_cast<size_t>(i)] % 2 == 1) << "contour " << i;
  }
}

TEST_P(RandomNests, TreesAreThoseOfThePlacingAndMovingRules)
{
  const std::vector<TShape> shapes = RandomNest(GetParam().seed, GetParam().overlaps);
  // Keeps one contour per shape, with the shape's index, as the common key: the inside table uses
  // these indices and TreeOf maps the result's nodes back to them.
  const auto contours = ShapeContours(shapes);
  T2DElemList input;
  for (const TShape& s : shapes) {
    AddShape(input, s);
  }
  std::vector<const T2DElemList*> all;
  for (const auto& c : contours) {
    all.push_back(c.get());
  }
  const auto inside = InsideTable(all);

  TNestedContour deep;
  deep.OrderContoursRecursive(input);
  TShapeTree expectedDeep;
  std::vector<int> waiting(shapes.size());
  std::iota(waiting.begin(), waiting.end(), 0);
  PlaceByRule(expectedDeep, waiting, inside);
  EXPECT_EQ(TreeOf(deep, contours), expectedDeep);

  TNestedContour flat;
  flat.OrderContours(input);
  // Checks the order of the children too, so the moving rule has to be followed step by step and
  // not just in its final grouping.
  EXPECT_EQ(TreeOf(flat, contours), TakeByRule(shapes.size(), inside));
  for (int i = 0; i < flat.ChildCount(); ++i) {
    EXPECT_FALSE(flat.Children(i)->IsClockOtherWise());
    for (int k = 0; k < flat.Children(i)->ChildCount(); ++k) {
      EXPECT_TRUE(flat.Children(i)->Children(k)->IsClockOtherWise());
    }
  }
}

std::vector<RandomNestCase> RandomNestCases()
{
  std::vector<RandomNestCase> cases;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    // Every third seed adds the rectangles laid across the others, which makes 10 of the 30 cases.
    cases.push_back({seed, seed % 3 == 0});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomNests, ::testing::ValuesIn(RandomNestCases()),
                         [](const ::testing::TestParamInfo<RandomNestCase>& info) {
                           // Gives names such as Seed2 or Seed3Overlapping: unique within the
                           // suite and made of letters and digits only, as GoogleTest requires.
                           return "Seed" + std::to_string(info.param.seed) + (info.param.overlaps ? "Overlapping" : "");
                         });

}  // namespace
