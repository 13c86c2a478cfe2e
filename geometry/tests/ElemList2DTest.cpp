// List management, chaining, orientation and point-in-contour of element lists.
#include "geometry/ElemList2D.h"

#include "geometry/RandomSource.h"
#include "geometry/tests/Geometry2DTestSupport.h"
#include "geometry/tests/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// Anything that is not a line is read as an arc, so a circle or a nested list raises E2DError
// here. Callers must pass only ranges made of lines and arcs.
T2DPoint StartOf(const T2DElement* e) { return e->IsLine() ? e->AsLine().Pos1 : e->AsArc().Pos1; }
T2DPoint EndOf(const T2DElement* e) { return e->IsLine() ? e->AsLine().Pos2 : e->AsArc().Pos2; }

// Every element of [from, to) ends where the next one starts.
void ExpectJoined(const T2DElemList& list, int from, int to)
{
  // A range of n elements has n - 1 joints: for 0 to 4 these are 0-1, 1-2 and 2-3. The joint from
  // the last element back to the first is not looked at, so closed contours need a separate check.
  for (int i = from; i + 1 < to; ++i) {
    EXPECT_TRUE(EndOf(list[i]) == StartOf(list[i + 1])) << "joint after " << i;
  }
}

// Counts the elements freed, to check ownership.
class TCountedLine : public T2DLine {
public:
  // Only a reference to the counter is kept, so the counter must outlive the line and every list
  // that may free it.
  TCountedLine(T2DPoint a, T2DPoint b, int& freed) : T2DLine(a, b), FFreed(freed) {}
  ~TCountedLine() override { ++FFreed; }

private:
  int& FFreed;
};

// Management and ownership --------------------------------------------------------

TEST(ElemList2D, OwningListFreesAndAdopts)
{
  // Declared outside the inner block so that it outlives the list and can still be read after the
  // list's destructor has run.
  int freed = 0;
  {
    T2DElemList list;
    EXPECT_TRUE(list.OwnsObjects());
    EXPECT_EQ(list.ElType(), etList);
    auto* a = new TCountedLine({0, 0}, {1, 0}, freed);
    auto* b = new TCountedLine({1, 0}, {1, 1}, freed);
    auto* c = new TCountedLine({1, 1}, {0, 0}, freed);
    EXPECT_EQ(list.Add(a), 0);
    // The third side is added before the second, so the Insert that follows has to shift an
    // element to give the order a, b, c.
    EXPECT_EQ(list.Add(c), 1);
    list.Insert(1, b);
    EXPECT_EQ(a->Owner(), &list);
    EXPECT_EQ(list.IndexOf(b), 1);
    list.Delete(0);
    EXPECT_EQ(freed, 1);
    // Extract gives the element back without freeing it, which leaves the caller to delete it. The
    // element still names the list as its Owner afterwards, so Owner alone does not prove that it
    // is in the list.
    T2DElement* extracted = list.Extract(0);
    EXPECT_EQ(extracted, b);
    EXPECT_EQ(extracted->Owner(), &list);
    delete extracted;
    EXPECT_EQ(freed, 2);
    // NilElem frees the element but keeps its slot: the count stays 1 and the slot reads as null.
    // Code that walks a list must therefore expect null entries.
    list.NilElem(0);
    EXPECT_EQ(freed, 3);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], nullptr);
    // The cast selects the overload that deletes by pointer. Looking for null finds the slot
    // emptied by NilElem and removes it, with nothing to free.
    list.Delete(static_cast<const T2DElement*>(nullptr));
    EXPECT_EQ(list.Count(), 0);
    list.Add(new TCountedLine({0, 0}, {1, 0}, freed));
    // The outer list owns the nested list, which in turn owns its line, so leaving the block has
    // to free through both levels.
    list.AddNewList()->Add(new TCountedLine({0, 0}, {1, 0}, freed));
  }
  // One by Delete, one by the test's own delete and one by NilElem make 3; the destructor adds the
  // direct line and the nested one.
  EXPECT_EQ(freed, 5);
}

TEST(ElemList2D, NonOwningListOnlyRefers)
{
  int freed = 0;
  // The line lives on the stack, so a list that tried to free it would corrupt memory. It is also
  // declared before the list so that it outlives it.
  TCountedLine line({0, 0}, {1, 0}, freed);
  {
    T2DElemList list;
    // Ownership is switched off before the first Add, because an owning list makes itself the
    // Owner of what it is given.
    list.SetOwnsObjects(false);
    list.Add(&line);
    EXPECT_EQ(line.Owner(), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Add(&line);
    list.Delete(0);
    // Left in the list on purpose: after Clear and Delete, the destructor is the third way in
    // which an element leaves, and it must not free the line either.
    list.Add(&line);
  }
  EXPECT_EQ(freed, 0);
}

TEST(ElemList2D, IndexErrors)
{
  T2DElemList list;
  EXPECT_EQ(ListErrorText([&] { list.First(); }), "List index out of bounds (0)");
  // Last asks for index Count - 1, which is -1 for an empty list, and the message shows that
  // index.
  EXPECT_EQ(ListErrorText([&] { list.Last(); }), "List index out of bounds (-1)");
  list.AddLine(0, 0, 1, 0);
  list.AddLine(1, 0, 1, 1);
  EXPECT_EQ(ListErrorText([&] { list.GetObjects(2); }), "List index out of bounds (2)");
  EXPECT_EQ(ListErrorText([&] { list.SetObjects(-1, nullptr); }), "List index out of bounds (-1)");
  EXPECT_EQ(ListErrorText([&] { list.Delete(2); }), "List index out of bounds (2)");
  EXPECT_EQ(ListErrorText([&] { list.Extract(5); }), "List index out of bounds (5)");
  EXPECT_EQ(ListErrorText([&] { list.NilElem(2); }), "List index out of bounds (2)");
  EXPECT_EQ(ListErrorText([&] { list.Exchange(0, 2); }), "List index out of bounds (2)");
  // Insert accepts an index equal to Count, which appends. With two elements 3 is refused, while 2
  // is accepted just below.
  EXPECT_EQ(ListErrorText([&] { list.Insert(3, nullptr); }), "List index out of bounds (3)");
  auto* line = new T2DLine({5, 5}, {6, 6});
  list.Insert(2, line);
  EXPECT_EQ(list.Last(), line);
  list.Exchange(0, 2);
  EXPECT_EQ(list.First(), line);
  T2DElemList empty;
  T2DElemList other;
  other.AddRectangle(10, 10);
  // An empty list raises here instead of answering false, so callers have to check for emptiness
  // first.
  EXPECT_THROW(empty.IsInContour(other), EListError);
}

TEST(ElemList2D, AssignCopiesOrShares)
{
  T2DElemList source;
  source.AddLine(0, 0, 1, 0);
  source.AddCircle(0, 0, 1);
  source.AddArc({1, 0}, {0, 1}, {0, 0}, true);
  source.SetColor(255);
  source.Tag = std::string("outline");
  int data = 0;
  source.Data = &data;

  T2DElemList copy;
  // This line must vanish: Assign replaces the content, so the count becomes 3 and not 4.
  copy.AddLine(5, 5, 6, 6);
  copy.Assign(source);
  ASSERT_EQ(copy.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    // The source does not find the copied pointer among its own, so the elements were duplicated
    // and each list can free its own set.
    EXPECT_EQ(source.IndexOf(copy[i]), -1);
    EXPECT_EQ(copy[i]->Owner(), &copy);
    EXPECT_EQ(copy[i]->ElType(), source[i]->ElType());
  }
  EXPECT_EQ(copy.Color(), 255);
  EXPECT_EQ(std::get<std::string>(copy.Tag), "outline");
  // Colour and Tag travel with a list's Assign, but the raw Data pointer does not.
  EXPECT_EQ(copy.Data, nullptr);

  T2DElemList shared;
  shared.SetOwnsObjects(false);
  // With false the pointers themselves are added, and the elements go on belonging to source,
  // which must outlive this list.
  shared.AddList(source, false);
  T2DElemList view;
  // Assigning from a non-owning list takes over that mode as well: view holds the same pointers
  // and will not free them. Had it become an owner, the elements would be freed twice.
  view.Assign(shared);
  EXPECT_FALSE(view.OwnsObjects());
  ASSERT_EQ(view.Count(), 3);
  EXPECT_EQ(view[1], source[1]);
  EXPECT_EQ(source[1]->Owner(), &source);

  // Copying an owning list duplicates its elements too, so the result can live longer than source.
  const std::unique_ptr<T2DElement> made = source.MakeCopy();
  ASSERT_TRUE(made->IsList());
  EXPECT_EQ(made->AsList().Count(), 3);
  EXPECT_NE(made->AsList()[0], source[0]);
}

TEST(ElemList2D, AddListAndAddCopy)
{
  T2DElemList a, b;
  a.AddRectangle(2, 1);
  b.AddList(a, true);
  EXPECT_EQ(b.Count(), 4);
  EXPECT_NE(b[0], a[0]);
  // The return value is the index of the new element: four sides are already there, so it is 4.
  EXPECT_EQ(b.AddCopy(*a[1]), 4);
  EXPECT_TRUE(b[4]->AsLine().Pos1 == a[1]->AsLine().Pos1);
}

// Builders ------------------------------------------------------------------------

TEST(ElemList2D, LineToStartsWhereTheLastElementEnds)
{
  T2DElemList list;
  // With no element to continue from, the line starts at the origin.
  T2DLine* first = list.LineTo(10, 0);
  EXPECT_TRUE(PointNear(first->Pos1, {0, 0}));
  EXPECT_TRUE(PointNear(first->Pos2, {10, 0}));
  T2DLine* second = list.LineTo(10, 10);
  EXPECT_TRUE(PointNear(second->Pos1, {10, 0}));
  // The half circle ends at (0, 10), and the next LineTo has to start from there, so the end of an
  // arc counts just like the end of a line.
  list.AddArc({10, 10}, {0, 10}, {5, 10}, true);
  T2DLine* third = list.LineTo(0, 0);
  EXPECT_TRUE(PointNear(third->Pos1, {0, 10}, 1e-9));
}

TEST(ElemList2D, ArcByThreePointsAndCollinearPoints)
{
  T2DElemList list;
  // Three points on one line define no circle. The result is null and the list stays as it was, so
  // callers must test the pointer before using it.
  EXPECT_EQ(list.AddArc3(0, 0, 1, 1, 2, 2), nullptr);
  EXPECT_EQ(list.Count(), 0);
  T2DArc* arc = list.AddArc3({10, 0}, {0, 10}, {-10, 0});
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(list.Count(), 1);
  // Going from (10, 0) through (0, 10) to (-10, 0) is counter-clockwise, so the middle point
  // decides the direction.
  EXPECT_TRUE(arc->ArcDir);
  EXPECT_FALSE(list.AddCircle({1, 1}, 3)->Dir);
}

TEST(ElemList2D, RectanglesAndRoundRectangles)
{
  T2DElemList rect;
  rect.AddRectangle({0, 0}, {10, 5});
  ASSERT_EQ(rect.Count(), 4);
  ExpectJoined(rect, 0, 4);
  EXPECT_TRUE(rect.IsClosedContour());
  EXPECT_TRUE(rect.IsContourRectangle());
  // The sides run counter-clockwise, and the answer for that is false.
  EXPECT_FALSE(rect.IsClockOtherWise());
  EXPECT_DOUBLE_EQ(rect.ObjLength(), 30);

  T2DElemList round;
  round.AddRoundRect(0, 0, 20, 10, 2);
  ASSERT_EQ(round.Count(), 8);
  ExpectJoined(round, 0, 8);
  EXPECT_TRUE(round.IsClosedContour());
  EXPECT_FALSE(round.IsContourRectangle());
  EXPECT_FALSE(round.IsClockOtherWise());
  // The corners of radius 2 shorten the sides to 20 - 4 = 16 and 10 - 4 = 6, and the four quarter
  // arcs add up to one full circle of radius 2.
  EXPECT_NEAR(round.ObjLength(), 2 * (16 + 6) + 2 * Pi * 2, 1e-9);
  // Sides and corners alternate, starting with a side, so the arcs sit at the odd indices.
  for (int i = 1; i < 8; i += 2) {
    EXPECT_TRUE(round[i]->AsArc().ArcDir);
    EXPECT_NEAR(round[i]->AsArc().ArcAngle(), Pi / 2, 1e-12);
  }
  T2DPoint min, max;
  round.Gabarits(min, max);
  EXPECT_TRUE(PointNear(min, {0, 0}, 1e-12));
  EXPECT_TRUE(PointNear(max, {20, 10}, 1e-12));

  T2DElemList sized;
  // With two numbers the rectangle starts at the origin and they are its width and height. The
  // second side ends at the opposite corner, (4, 3).
  sized.AddRectangle(4.0, 3.0);
  EXPECT_TRUE(PointNear(sized[1]->AsLine().Pos2, {4, 3}));
}

// Element operations over the list ------------------------------------------------

TEST(ElemList2D, ElementOperationsWalkEveryElement)
{
  T2DElemList list;
  T2DPoint min, max;
  // An empty list has no extent and reports a default box from (-1, -1) to (1, 1). Its closest
  // point to any query is the query point itself, which gives a distance of 0.
  list.Gabarits(min, max);
  EXPECT_TRUE(PointNear(min, {-1, -1}));
  EXPECT_TRUE(PointNear(max, {1, 1}));
  EXPECT_TRUE(PointNear(list.ClosestPoint({3, 4}), {3, 4}));

  list.AddLine(0, 0, 10, 0);
  list.AddCircle(20, 0, 2);
  T2DElemList* nested = list.AddNewList();
  nested->AddLine(0, 5, 10, 5);
  // Each part sets a different limit: the circle gives the lowest y, -2, and the highest x, 20 + 2
  // = 22, while the nested line gives the highest y, 5.
  list.Gabarits(min, max);
  EXPECT_TRUE(PointNear(min, {0, -2}));
  EXPECT_TRUE(PointNear(max, {22, 5}));
  // The two lines give 10 each, one of them from inside the nested list, and the circle of radius
  // 2 gives 4 * pi.
  EXPECT_NEAR(list.ObjLength(), 20 + 4 * Pi, 1e-12);
  EXPECT_TRUE(PointNear(list.ClosestPoint({5, 4}), {5, 5}));
  // Of two equally near elements the first wins.
  EXPECT_TRUE(PointNear(list.ClosestPoint({5, 2.5}), {5, 0}));

  TFastList<double> t;
  EXPECT_TRUE(list.RayIntersect({-5, 0}, {1, 0}, t));
  EXPECT_EQ(t.Count(), 2);  // the circle; the collinear line is parallel
  // The distance is both input and output: it goes in as the search limit and comes out as the
  // distance found. The point is 3 from the centre of a circle of radius 2, so 1 is found within
  // 100, but nothing within 0.5.
  double distance = 100;
  T2DElement* nearest = nullptr;
  EXPECT_TRUE(list.FindNearestObject({20, 3}, distance, nearest));
  EXPECT_EQ(nearest, list[1]);
  EXPECT_NEAR(distance, 1, 1e-12);
  distance = 0.5;
  nearest = nullptr;
  EXPECT_FALSE(list.FindNearestObject({20, 3}, distance, nearest));
  EXPECT_EQ(nearest, nullptr);

  list.Move({1, 1});
  // The nested line started at (0, 5), so moving the outer list also moves what its nested lists
  // hold.
  EXPECT_TRUE(PointNear(nested->First()->AsLine().Pos1, {1, 6}));
  list.Transform(MakeScaleMatrix2D(2, 2));
  EXPECT_NEAR(list[1]->AsCircle().CirRadius, 4, 1e-12);
  TVectorList points;
  list.Approximate(0.01, points, 0);
  // The two lines give two points each, so more than 4 shows that the circle was divided as well.
  EXPECT_GT(points.Count(), 4);

  TRecordingDraw2D target;
  list.Draw(0.1);
  // One primitive for each of the direct line, the circle and the nested line; the nested list
  // adds none of its own.
  EXPECT_EQ(target.Primitives.size(), 3u);
}

TEST(ElemList2D, InvertDirectionReversesElementsAndOrder)
{
  T2DElemList list;
  list.AddRectangle({0, 0}, {10, 5});
  // The pointer is kept to show that the same objects are reordered and not replaced: the first
  // element becomes the last.
  T2DElement* first = list.First();
  list.InvertDirection();
  EXPECT_EQ(list.Last(), first);
  ExpectJoined(list, 0, 4);
  EXPECT_TRUE(list.IsClosedContour());
  EXPECT_TRUE(list.IsClockOtherWise());
}

// Closed-contour queries ----------------------------------------------------------

struct ClosedCase {
  std::string name;
  // A plain function pointer, so the case lambdas must not capture anything.
  void (*build)(T2DElemList&);
  bool closed;
  friend void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }
};

class ClosedContour : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedContour, IsClosed)
{
  T2DElemList list;
  GetParam().build(list);
  EXPECT_EQ(list.IsClosedContour(), GetParam().closed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedContour,
    ::testing::Values(ClosedCase{"empty", [](T2DElemList&) {}, false},
                      ClosedCase{"single_line", [](T2DElemList& l) { l.AddLine(0, 0, 1, 0); }, false},
                      ClosedCase{"single_circle", [](T2DElemList& l) { l.AddCircle(0, 0, 1); }, true},
                      ClosedCase{"single_ellipse", [](T2DElemList& l) { l.Add(new T2DEllipse()); }, true},
                      ClosedCase{"rectangle", [](T2DElemList& l) { l.AddRectangle(3, 2); }, true},
                      ClosedCase{"open_chain",
                                 [](T2DElemList& l) {
                                   l.AddLine(0, 0, 1, 0);
                                   l.AddLine(1, 0, 1, 1);
                                 },
                                 false},
                      ClosedCase{"ends_within_eps",
                                 [](T2DElemList& l) {
                                   l.AddLine(0, 0, 1, 0);
                                   // The arc ends 0.0005 away from the start of the line, and a
                                   // gap of that size still counts as closed.
                                   l.AddArc({1, 0}, {0.0005, 0}, {0.5, 0}, true);
                                 },
                                 true},
                      ClosedCase{"circle_last",
                                 [](T2DElemList& l) {
                                   l.AddLine(0, 0, 1, 0);
                                   // A circle is a closed contour only when it stands alone;
                                   // behind a line it has no end point that could close a chain.
                                   l.AddCircle(0, 0, 1);
                                 },
                                 false}),
    CaseName());

TEST(ElemList2D, RectangleTestNeedsFourAxisLines)
{
  T2DElemList tilted;
  // There are four lines, but this one rises by 0.01 over a length of 1, which is already too much
  // for a side parallel to an axis.
  tilted.AddLine(0, 0, 1, 0.01);
  tilted.AddLine(1, 0, 1, 1);
  tilted.AddLine(1, 1, 0, 1);
  tilted.AddLine(0, 1, 0, 0);
  EXPECT_FALSE(tilted.IsContourRectangle());
  T2DElemList three;
  three.AddLine(0, 0, 1, 0);
  three.AddLine(1, 0, 1, 1);
  three.AddLine(1, 1, 0, 0);
  EXPECT_FALSE(three.IsContourRectangle());
}

TEST(ElemList2D, OrientationFromTheFirstElement)
{
  T2DElemList empty;
  EXPECT_TRUE(empty.IsClockOtherWise());

  // A clockwise contour that starts with an arc.
  T2DElemList cw;
  // The arc runs from (0, 0) over the top to (10, 0), and the line returns along the diameter, so
  // the contour goes clockwise.
  cw.AddArc({0, 0}, {10, 0}, {5, 0}, false);
  cw.AddLine(10, 0, 0, 0);
  EXPECT_TRUE(cw.IsClosedContour());
  EXPECT_TRUE(cw.IsClockOtherWise());
  cw.InvertDirection();
  EXPECT_FALSE(cw.IsClockOtherWise());

  T2DElemList circle;
  // For a lone circle there is no chain to judge by, and the answer follows its Dir flag.
  circle.AddCircle(0, 0, 5)->Dir = true;
  EXPECT_TRUE(circle.IsClockOtherWise());
  circle.First()->AsCircle().Dir = false;
  EXPECT_FALSE(circle.IsClockOtherWise());
}

// Point in contour ----------------------------------------------------------------

struct InsideCase {
  // Carries one expected answer for each of the two contours, since they differ near a rounded
  // corner.
  std::string name;
  T2DPoint p;
  bool inSquare, inRound;
  friend void PrintTo(const InsideCase& c, std::ostream* os) { *os << c.name; }
};

class PointInContourWithHole : public ::testing::TestWithParam<InsideCase> {};

// A square with a round hole, and a round-cornered square with a square hole made of
// lines, under several seeds of the ray directions.
TEST_P(PointInContourWithHole, AnySeed)
{
  const auto& c = GetParam();
  T2DElemList squareWithCircle;
  squareWithCircle.AddLine(0, 0, 10, 0);
  squareWithCircle.AddLine(10, 10, 0, 10);  // scrambled order and direction do not matter
  squareWithCircle.AddLine(10, 0, 10, 10);
  squareWithCircle.AddLine(0, 0, 0, 10);
  // The hole spans 3 to 7 on both axes, the same extent as the square hole below, so both shapes
  // can share most expected answers.
  squareWithCircle.AddCircle(5, 5, 2);

  T2DElemList roundWithSquare;
  roundWithSquare.AddRoundRect(0, 0, 10, 10, 1);
  roundWithSquare.AddRectangle({3, 3}, {7, 7});

  // Without a source the ray depends on the point alone; with one, on its seed: the
  // answer must not depend on either.
  EXPECT_EQ(squareWithCircle.IsPointInside(c.p), c.inSquare);
  EXPECT_EQ(roundWithSquare.IsPointInside(c.p.x, c.p.y), c.inRound);
  for (uint64_t seed : {1u, 2u, 3u, 12345u, 987654321u}) {
    // Both queries draw from this one source, so the order of the two calls can affect which ray
    // each of them gets.
    TRandomSource random(seed);
    EXPECT_EQ(squareWithCircle.IsPointInside(c.p, random), c.inSquare) << "seed " << seed;
    EXPECT_EQ(roundWithSquare.IsPointInside(c.p, random), c.inRound) << "seed " << seed;
  }
}

// The point (6.9, 5) is 1.9 from the centre of the round hole of radius 2. The point (0.05, 0.05)
// is about 1.34 from the corner centre (1, 1), beyond the corner radius 1, so it is outside the
// rounded square but inside the plain one.
INSTANTIATE_TEST_SUITE_P(Cases, PointInContourWithHole,
                         ::testing::Values(InsideCase{"in_the_hole", {5, 5}, false, false},
                                           InsideCase{"in_the_hole_near_its_edge", {6.9, 5}, false, false},
                                           InsideCase{"between_hole_and_border", {8, 5}, true, true},
                                           InsideCase{"near_a_corner", {0.5, 9.5}, true, true},
                                           InsideCase{"near_the_bottom", {5, 0.01}, true, true},
                                           InsideCase{"outside_right", {11, 5}, false, false},
                                           InsideCase{"outside_left_below", {-1, -1}, false, false},
                                           InsideCase{"outside_above", {5, 12}, false, false},
                                           InsideCase{"cut_off_corner", {0.05, 0.05}, true, false}),
                         CaseName());

TEST(ElemList2D, SeededRaysRepeat)
{
  TRandomSource first(77);
  const double a = first.Value();
  const double b = first.Value();
  TRandomSource second(77);
  EXPECT_EQ(second.Value(), a);
  EXPECT_EQ(second.Value(), b);
  EXPECT_NE(a, b);
  EXPECT_GE(a, 0);
  EXPECT_LT(a, 1);
  // Seeding again rewinds the sequence to its first draw, however many values were taken before.
  first.Seed(77);
  EXPECT_EQ(first.Value(), a);
}

// The point-seeded ray of IsPointInside takes its direction from the first two draws of
// a freshly seeded source, worked out without making the generator: they must be the
// generator's own, bit for bit, or answers near an edge would change.
TEST(ElemList2D, FirstTwoDrawsOfASeedAreTheGenerators)
{
  // A fixed seed makes the 2000 extra cases the same on each run, so a failure can be repeated.
  std::mt19937_64 seeds(11);
  std::vector<uint64_t> cases = {0, 1, TRandomSource::DefaultSeed, UINT64_MAX, uint64_t{1} << 63};
  for (int i = 0; i < 2000; ++i) {
    cases.push_back(seeds());
  }
  for (const uint64_t seed : cases) {
    TRandomSource source(seed);
    const double a = source.Value();
    const double b = source.Value();
    // Draws lie in the range from 0 up to but not including 1, so an output left unwritten at -1
    // cannot pass by chance.
    double first = -1, second = -1;
    TRandomSource::FirstTwoValues(seed, first, second);
    ASSERT_EQ(first, a) << "seed " << seed;
    ASSERT_EQ(second, b) << "seed " << seed;
  }
}

TEST(ElemList2D, SourcesOfTwoThreadsAreTheirOwn)
{
  // A worker's draws never move another thread's sequence.
  TRandomSource mine(5);
  // The expected value comes from a separate source with the same seed, so that mine has drawn
  // nothing before the worker runs.
  const double expected = TRandomSource(5).Value();
  // Joined at once, so all of the worker's draws are finished before mine takes its first.
  std::thread([] {
    TRandomSource other(5);
    for (int i = 0; i < 1000; ++i)
      other.Value();
  }).join();
  EXPECT_EQ(mine.Value(), expected);
}

TEST(ElemList2D, PointInsideOfSingleElements)
{
  T2DElemList line;
  line.AddLine(0, 0, 10, 10);
  // A lone line encloses nothing, neither for a point on it nor for one beside it.
  EXPECT_FALSE(line.IsPointInside({5, 5}));
  EXPECT_FALSE(line.IsPointInside({1, 5}));
  T2DElemList circle;
  circle.AddCircle(0, 0, 5);
  EXPECT_TRUE(circle.IsPointInside({4.99, 0}));
  // A point exactly on the edge counts as outside.
  EXPECT_FALSE(circle.IsPointInside({5, 0}));
  T2DElemList ellipse;
  auto* e = new T2DEllipse();
  e->Center = {1, 1};
  e->MajorRadius = 5;
  e->MinorRadius = 2;
  // The major axis stands upright, so the ellipse reaches y = 6 but only x = 3. If the angle were
  // ignored, both answers below would be reversed.
  e->MajorAxisAngle = Pi / 2;
  ellipse.Add(e);
  EXPECT_TRUE(ellipse.IsPointInside({1, 5.9}));
  EXPECT_FALSE(ellipse.IsPointInside({3.5, 1}));
  T2DElemList nothing;
  EXPECT_FALSE(nothing.IsPointInside({0, 0}));
}

TEST(ElemList2D, ArcsBoundTheInside)
{
  // A half disc: the upper half circle closed by its diameter.
  T2DElemList half;
  half.AddArc({10, 0}, {-10, 0}, {0, 0}, true);
  half.AddLine(-10, 0, 10, 0);
  for (uint64_t seed : {5u, 6u, 7u}) {
    TRandomSource random(seed);
    EXPECT_TRUE(half.IsPointInside({0, 5}, random));
    // (9, 1) is about 9.06 from the centre and inside. (9, 9) is about 12.7 away, outside the arc
    // although it lies within the box around the half disc.
    EXPECT_TRUE(half.IsPointInside({9, 1}, random));
    EXPECT_FALSE(half.IsPointInside({0, -5}, random));
    EXPECT_FALSE(half.IsPointInside({9, 9}, random));
    EXPECT_FALSE(half.IsPointInside({-15, 5}, random));
  }
}

TEST(ElemList2D, ContourInsideAnother)
{
  T2DElemList outer;
  outer.AddRectangle(0, 0, 10, 10);
  T2DElemList inner;
  inner.AddRectangle(2, 2, 4, 4);
  T2DElemList apart;
  apart.AddRectangle(20, 20, 30, 30);
  T2DElemList circle;
  circle.AddCircle(5, 5, 1);
  T2DElemList bigCircle;
  bigCircle.AddCircle(5, 5, 20);
  T2DElemList ellipse;
  auto* e = new T2DEllipse();
  e->Center = {5, 5};
  e->MajorRadius = 3;
  e->MinorRadius = 1;
  ellipse.Add(e);
  T2DElemList nested;
  // The rectangle lies well within outer, yet the answer is false: an element that is itself a
  // list does not count as inside.
  nested.AddNewList()->AddRectangle(1, 1, 2, 2);
  EXPECT_TRUE(inner.IsInContour(outer));
  EXPECT_FALSE(apart.IsInContour(outer));
  EXPECT_TRUE(circle.IsInContour(outer));
  // This circle reaches from -15 to 25 and surrounds outer, so sharing its centre is not enough.
  EXPECT_FALSE(bigCircle.IsInContour(outer));
  EXPECT_TRUE(ellipse.IsInContour(outer));
  EXPECT_TRUE(inner.IsInContour(bigCircle));
  EXPECT_FALSE(nested.IsInContour(outer));
}

// Chaining ------------------------------------------------------------------------

TEST(ElemList2D, ScrambledSquareBecomesOneClosedChain)
{
  T2DElemList list;
  // From (10, 10) the chain goes on with the fourth line, then the second, then the third. Each of
  // the three is met at its end and has to be turned round.
  T2DLine* first = list.AddLine(10, 0, 10, 10);
  list.AddLine(0, 0, 0, 10);
  list.AddLine(10, 0, 0, 0);
  list.AddLine(0, 10, 10, 10);
  EXPECT_TRUE(list.OrderContours(true));
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.First(), first);
  ExpectJoined(list, 0, 4);
  EXPECT_TRUE(list.IsClosedContour());
  EXPECT_TRUE(list.OwnsObjects());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list[i]->Owner(), &list);
  }
}

TEST(ElemList2D, OpenChainIsTakenButNotReportedClosed)
{
  // The second line is met at its end and must be reversed; the third belongs in front of the
  // first. Built through a lambda because both calls below rearrange the list that they work on.
  const auto build = [](T2DElemList& l) {
    l.AddLine(1, 0, 2, 0);
    l.AddLine(3, 0, 2, 0);
    l.AddLine(0, 0, 1, 0);
  };
  T2DElemList list;
  build(list);
  // True although the chain is open: it used up the whole list, and nothing was left undone.
  EXPECT_TRUE(list.OrderContours(true));
  ASSERT_EQ(list.Count(), 3);
  ExpectJoined(list, 0, 3);
  // The backward step put the element before the first one in front.
  EXPECT_TRUE(PointNear(StartOf(list.First()), {0, 0}));
  EXPECT_TRUE(PointNear(EndOf(list.Last()), {3, 0}));

  T2DElemList again;
  build(again);
  T2DElemList dest;
  // The result tells whether the chain is closed, not whether one was found. The three elements
  // move to dest in any case, and dest becomes their owner.
  EXPECT_FALSE(again.FindContour(dest, true));
  EXPECT_EQ(again.Count(), 0);
  EXPECT_EQ(dest.Count(), 3);
  EXPECT_TRUE(again.OwnsObjects());
  EXPECT_EQ(dest[0]->Owner(), &dest);
}

TEST(ElemList2D, FindContourOfAnEmptyListAndOfAClosedChain)
{
  T2DElemList empty, dest;
  EXPECT_FALSE(empty.FindContour(dest, false));
  T2DElemList square;
  square.AddRectangle(5, 5);
  square.AddLine(20, 20, 30, 30);
  EXPECT_TRUE(square.FindContour(dest, true));
  EXPECT_EQ(dest.Count(), 4);
  // Only the elements of the chain leave the source; the separate line stays for the next call.
  EXPECT_EQ(square.Count(), 1);
}

TEST(ElemList2D, CirclesAreContoursOfTheirOwn)
{
  T2DElemList circleFirst;
  T2DCircle* circle = circleFirst.AddCircle(50, 50, 3);
  circleFirst.AddLine(0, 10, 10, 10);
  circleFirst.AddLine(0, 0, 10, 0);
  circleFirst.AddLine(10, 10, 10, 0);
  circleFirst.AddLine(0, 0, 0, 10);
  EXPECT_TRUE(circleFirst.OrderContours(true));
  ASSERT_EQ(circleFirst.Count(), 5);
  EXPECT_EQ(circleFirst.First(), circle);
  ExpectJoined(circleFirst, 1, 5);
  // Closes the loop by hand, since ExpectJoined does not look at the joint from the last element
  // to the first.
  EXPECT_TRUE(EndOf(circleFirst[4]) == StartOf(circleFirst[1]));

  T2DElemList circleLast;
  circleLast.AddLine(0, 10, 10, 10);
  circleLast.AddLine(0, 0, 10, 0);
  circleLast.AddLine(10, 10, 10, 0);
  circleLast.AddLine(0, 0, 0, 10);
  circle = circleLast.AddCircle(50, 50, 3);
  EXPECT_TRUE(circleLast.OrderContours(true));
  ASSERT_EQ(circleLast.Count(), 5);
  EXPECT_EQ(circleLast.Last(), circle);
  ExpectJoined(circleLast, 0, 4);
}

TEST(ElemList2D, ClosedOrderingStopsAtTheFirstOpenChain)
{
  T2DElemList list;
  list.AddLine(100, 0, 101, 0);  // an open chain of one line, taken first
  list.AddRectangle(5, 5);
  // Asked for closed contours, the ordering ends at the open line while the square is still
  // waiting, so the answer is false. No element is lost: all five are still in the list.
  EXPECT_FALSE(list.OrderContours(true));
  ASSERT_EQ(list.Count(), 5);
  // The square stays in front, the open line follows.
  EXPECT_TRUE(PointNear(StartOf(list.Last()), {100, 0}));
  ExpectJoined(list, 0, 4);
}

TEST(ElemList2D, EveryChainStaysInOnePieceWhenItGrowsBackwards)
{
  T2DElemList list;
  // Two open paths, each given from its middle.
  list.AddLine(1, 0, 2, 0);
  list.AddLine(0, 0, 1, 0);
  list.AddLine(11, 5, 12, 5);
  list.AddLine(10, 5, 11, 5);
  // This line continues the first path but is given after the second one, so the search has to
  // pass over elements that do not fit.
  list.AddLine(2, 0, 3, 0);
  EXPECT_TRUE(list.OrderContours(false));
  ASSERT_EQ(list.Count(), 5);
  EXPECT_TRUE(PointNear(StartOf(list[0]), {0, 0}));
  EXPECT_TRUE(PointNear(EndOf(list[2]), {3, 0}));
  ExpectJoined(list, 0, 3);
  EXPECT_TRUE(PointNear(StartOf(list[3]), {10, 5}));
  ExpectJoined(list, 3, 5);
}

TEST(ElemList2D, ArcsAreReversedWhenChained)
{
  T2DElemList list;
  list.AddLine(-10, 0, 10, 0);
  // Met at its end: it is turned round and keeps covering the upper half.
  list.AddArc({-10, 0}, {10, 0}, {0, 0}, false);
  EXPECT_TRUE(list.OrderContours(true));
  ASSERT_EQ(list.Count(), 2);
  const T2DArc& arc = list[1]->AsArc();
  EXPECT_TRUE(PointNear(arc.Pos1, {10, 0}));
  // Turning an arc round swaps its ends and flips the flag. Swapping the ends alone would leave
  // the arc covering the lower half.
  EXPECT_TRUE(arc.ArcDir);
  EXPECT_TRUE(PointNear(arc.ArcCenter(), {0, 10}, 1e-9));
  EXPECT_FALSE(list.IsClockOtherWise());
}

TEST(ElemList2D, OrderingANonOwningListKeepsTheOwners)
{
  T2DElemList owner;
  owner.AddLine(0, 0, 1, 0);
  owner.AddLine(1, 1, 1, 0);
  T2DElemList view;
  view.SetOwnsObjects(false);
  view.AddList(owner, false);
  EXPECT_TRUE(view.OrderContours(false));
  EXPECT_EQ(view.Count(), 2);
  EXPECT_FALSE(view.OwnsObjects());
  // The ordering must not make view or a temporary list the owner, or the elements would be freed
  // twice.
  EXPECT_EQ(view[0]->Owner(), &owner);
  EXPECT_EQ(view[1]->Owner(), &owner);
}

}  // namespace
