#include "geometry/ContourCompare.h"
#include "geometry/ContourOrder.h"
#include "geometry/RandomSource.h"

#include "geometry/tests/Geometry2DTestSupport.h"
#include "geometry/tests/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// One closed shape of an input set: a rectangle or a circle centred at the origin.
struct TShape {
  bool circle;
  double half;  // half width of the rectangle, radius of the circle
  bool reversed;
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
  list.AddList(one, true);
}

// Width of a contour's box: tells the shapes of a case apart.
double WidthOf(const T2DElemList& c)
{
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
  SetRandomSeed(11);
  T2DElemList input;
  for (const TShape& s : c.shapes) {
    AddShape(input, s);
  }
  if (c.scramble) {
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
  ASSERT_EQ(contours.Count(), static_cast<int>(c.shapes.size()));
  for (int i = 0; i < contours.Count(); ++i) {
    const TOrderedContour& oc = *contours.GetContour(i);
    EXPECT_TRUE(oc.IsClosedContour());
    const double w = WidthOf(oc);
    int expected = -1;
    for (size_t k = 0; k < c.shapes.size(); ++k) {
      if (std::fabs(2 * c.shapes[k].half - w) < 1e-9) {
        expected = c.levels[k];
      }
    }
    EXPECT_EQ(oc.Level, expected) << "contour of width " << w;
    EXPECT_EQ(oc.IsClockOtherWise(), oc.Level % 2 == 1) << "contour of width " << w;
  }
}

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

// Deeper than any fixed number of raising passes would reach, given innermost first.
TEST(ContourNesting, DeepNestingInAnyOrderGetsEveryLevel)
{
  SetRandomSeed(5);
  T2DElemList input;
  const int n = 150;
  for (int i = 0; i < n; ++i) {
    AddShape(input, {false, 1.0 + i, i % 2 == 0});
  }
  TContoursList contours;
  contours.AddAndOrder(input);
  ASSERT_EQ(contours.Count(), n);
  for (int i = 0; i < n; ++i) {
    const TOrderedContour& oc = *contours.GetContour(i);
    const int size = static_cast<int>(std::lround(WidthOf(oc) / 2 - 1));
    EXPECT_EQ(oc.Level, n - 1 - size);
    EXPECT_EQ(oc.IsClockOtherWise(), oc.Level % 2 == 1);
  }
}

TEST(ContourOrdering, OpenChainsAreDroppedOrKeptByVariant)
{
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
  EXPECT_EQ(root.TempListRecursive.Count(), 3);
}

TEST(ContourOrdering, EmptyInputGivesNothing)
{
  T2DElemList list;
  TContoursList contours;
  contours.AddAndOrder(list);
  EXPECT_EQ(contours.Count(), 0);
  EXPECT_FALSE(TContoursList::OrderContourList(list));
  EXPECT_EQ(list.Count(), 0);
}

TEST(ContourOrdering, OrderContourListIsFlatAndOriented)
{
  T2DElemList list;
  AddShape(list, {false, 2, false});
  AddShape(list, {false, 10, true});
  ASSERT_TRUE(TContoursList::OrderContourList(list));
  ASSERT_EQ(list.Count(), 8);
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_TRUE(list[i]->IsLine());
  }
}

TEST(ContourOrdering, NonManifoldTakesTheOutlineOfTwoAdjacentSquares)
{
  SetRandomSeed(2);
  T2DElemList input;
  input.AddLine(0, 0, 10, 0);
  input.AddLine(10, 0, 20, 0);
  input.AddLine(20, 0, 20, 10);
  input.AddLine(20, 10, 10, 10);
  input.AddLine(10, 10, 0, 10);
  input.AddLine(0, 10, 0, 0);
  input.AddLine(10, 0, 10, 10);  // the shared edge
  TContoursList contours;
  contours.AddAndOrderNonManifold(input);
  ASSERT_EQ(contours.Count(), 1);
  const TOrderedContour& c = *contours.GetContour(0);
  EXPECT_EQ(c.Count(), 6);
  EXPECT_TRUE(c.IsClosedContour());
  EXPECT_FALSE(c.IsClockOtherWise());
  for (int i = 0; i < c.Count(); ++i) {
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
  EXPECT_TRUE(contours.GetContour(0)->First()->IsCircle());
}

TEST(ContourChaining, LeftTurnPrefersTheSmallerCounterClockwiseArc)
{
  T2DElemList list;
  list.AddLine({0, 0}, {10, 0});                       // straight on
  list.AddArc({0, 0}, {5, 5}, {0, 5}, true);           // radius 5, leaves along +x
  list.AddArc({0, 0}, {20, 20}, {0, 20}, true);        // radius 20, leaves along +x
  T2DLine incoming({-10, 0}, {0, 0});
  int index = -1;
  ASSERT_TRUE(FindNextContourElem(list, incoming, false, index));
  EXPECT_EQ(index, 1);
  ASSERT_TRUE(FindNextContourElem(list, incoming, true, index));
  EXPECT_EQ(index, 0) << "turning right: the line before counter-clockwise arcs";
}

TEST(ContourChaining, NeverRunsStraightBack)
{
  T2DElemList list;
  list.AddLine({0, 0}, {-10, 0});
  T2DLine incoming({-10, 0}, {0, 0});
  int index = -1;
  EXPECT_FALSE(FindNextContourElem(list, incoming, false, index));
  EXPECT_TRUE(PointNear(list[0]->AsLine().Pos1, {0, 0})) << "examined candidates are reversed";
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
  EXPECT_TRUE(PointNear(t, {0, 1}));
  GetElemEndTangent(arc, false, t);
  EXPECT_TRUE(PointNear(t, {-1, 0}));
  T2DCircle circle;
  circle.Center = {1, 2};
  circle.CirRadius = 3;
  GetElemEndPoint(circle, true, p);
  EXPECT_TRUE(PointNear(p, {4, 2}));
  T2DElemList empty;
  GetElemEndPoint(empty, true, p);
  EXPECT_TRUE(PointNear(p, {0, 0}));
  T2DEllipse ellipse;
  EXPECT_THROW(GetElemEndPoint(ellipse, true, p), E2DError);
  EXPECT_THROW(GetElemEndTangent(circle, true, t), E2DError);
}

TEST(NestedContour, TwoLevelTreeAndFullDepthTree)
{
  SetRandomSeed(9);
  T2DElemList input;
  AddShape(input, {false, 10, true});
  AddShape(input, {false, 6, true});
  AddShape(input, {false, 2, true});
  TNestedContour flat;
  flat.OrderContours(input);
  ASSERT_EQ(flat.ChildCount(), 1);
  const TNestedContour& outer = *flat.Children(0);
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
  EXPECT_EQ(deep.Count(), 0);
}

void AddPolygon(T2DElemList& list, const std::vector<T2DPoint>& p)
{
  for (size_t i = 0; i < p.size(); ++i) {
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
  SetRandomSeed(4);
  root.OrderContoursRecursive(input);
  EXPECT_EQ(root.ChildCount(), 0);
  EXPECT_EQ(root.Count(), 2);
}

// Comparison ------------------------------------------------------------------------

void Sample(T2DElemList& c)
{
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
    second.Exchange(0, 2);
  }
  TContourComparator cmp;
  cmp.CmpContour1 = &first;
  cmp.CmpContour2 = &second;
  cmp.AllowTransform = c.allowTransform;
  cmp.AllowMirror = c.allowMirror;
  ASSERT_EQ(cmp.Compare(), c.expected);
  if (c.expected) {
    EXPECT_EQ(cmp.NeedTransformation.IsReflected(), c.move.IsReflected());
    T2DElemList carried;
    carried.Assign(second);
    carried.Transform(cmp.NeedTransformation);
    EXPECT_TRUE(cmp.CompareContours(first, carried, IdentityMatrix2D));
  }
}

T2DMatrix Rigid(double angle, double dx, double dy)
{
  return MultiplyMatrix2D(MakeTranslateMatrix2D(dx, dy), MakeRotateMatrix2D(angle));
}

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
  b.ArcDir = true;
  EXPECT_FALSE(TContourComparator::CompareElems(a, b)) << "the complementary arc";
  T2DCircle c1, c2;
  c1.CirRadius = 5;
  c2.CirRadius = 5.0005;
  c2.Dir = true;
  EXPECT_TRUE(TContourComparator::CompareElems(c1, c2));
  T2DLine l({0, 0}, {1, 1});
  EXPECT_FALSE(TContourComparator::CompareElems(l, c1));
  T2DElemList list;
  Sample(list);
  EXPECT_EQ(TContourComparator::IndexOfElem(T2DLine({10, 20}, {40, 20}), list), 2);
  EXPECT_EQ(TContourComparator::IndexOfElem(T2DLine({11, 20}, {40, 20}), list), -1);
}

// An element of a type no class carries.
class TStrayElement : public T2DElement {
public:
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
  EXPECT_FALSE(cmp.Compare());
}

TEST(ByteTable, RangeIsChecked)
{
  TByteTable t(3, 2);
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
  EXPECT_THROW(contours.IsContourInside(table, 0, 1), ERangeError);
}

}  // namespace
