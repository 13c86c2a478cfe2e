// Growth, index and argument rules of the fast lists and the operations of the typed lists.
#include "geometry/FastList.h"

#include "geometry/tests/Geometry2DTestSupport.h"
#include "geometry/tests/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// One row of the growth table: after that many appends to an empty list, the capacity has to match
// exactly. gtest finds PrintTo through argument-dependent lookup and shows a failing row as "17
// adds" instead of raw bytes.
struct GrowthCase {
  int adds;
  int capacity;
  friend void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.adds << " adds"; }
};

class FastListGrowth : public ::testing::TestWithParam<GrowthCase> {};

// A full block of up to 64 values grows by 16, so the 65th value takes it from 64 to 80. A larger
// block grows by half its size: 80 becomes 120, and 120 becomes 180.
TEST_P(FastListGrowth, StepsBySixteenThenByHalf)
{
  TFastList<double> list;
  for (int i = 0; i < GetParam().adds; ++i) {
    // Add returns the index of the new value, which equals the loop counter while the list is
    // filled by Add alone.
    EXPECT_EQ(list.Add(i), i);
  }
  EXPECT_EQ(list.Count(), GetParam().adds);
  EXPECT_EQ(list.Capacity(), GetParam().capacity);
}

// Rows such as 16 and 17, 64 and 65 or 80 and 81 lie on both sides of a step. They pin down that a
// block is used up completely before it grows.
INSTANTIATE_TEST_SUITE_P(Cases, FastListGrowth,
                         ::testing::Values(GrowthCase{0, 0}, GrowthCase{1, 16}, GrowthCase{16, 16},
                                           GrowthCase{17, 32}, GrowthCase{64, 64}, GrowthCase{65, 80},
                                           GrowthCase{80, 80}, GrowthCase{81, 120}, GrowthCase{100, 120},
                                           GrowthCase{121, 180}));

TEST(FastList, InsertGrowsByTheSameStep)
{
  TFastList<int> list;
  for (int i = 0; i < 65; ++i) {
    // Each value goes in front of the earlier ones, so the list ends up as 64, 63, ..., 0. The
    // 65th insert finds 64 slots full and takes the same step to 80 as Add would.
    list.Insert(0, i);
  }
  EXPECT_EQ(list.Capacity(), 80);
  EXPECT_EQ(list.First(), 64);
  EXPECT_EQ(list.Last(), 0);
}

TEST(FastList, ClearReleasesTheBlockAndGrowthStartsAgain)
{
  TFastList<int> list;
  for (int i = 0; i < 70; ++i) {
    list.Add(i);
  }
  // With 70 values the block has room for 80. Clear gives up that block as well as the values, so
  // the next Add starts again with the first step of 16.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
  list.Add(1);
  EXPECT_EQ(list.Capacity(), 16);
}

TEST(FastList, NegativeCountIsAnArgumentErrorAndChangesNothing)
{
  TFastList<int> list;
  list.Add(7);
  list.Add(8);
  // A negative size is refused with its own message, without an index. The checks after both calls
  // show that the refusal comes before any change: two values and the block of 16 remain.
  EXPECT_EQ(ListErrorText([&] { list.SetCount(-1); }), "Argument out of range");
  EXPECT_EQ(ListErrorText([&] { list.SetCapacity(-1); }), "Argument out of range");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Capacity(), 16);
  EXPECT_EQ(list[1], 8);
}

TEST(FastList, IndexErrorsNameTheIndex)
{
  TFastList<int> list;
  // On an empty list First asks for index 0 and Last for Count - 1, which is -1. The message
  // carries that computed index, and the pointer versions report the same numbers.
  EXPECT_EQ(ListErrorText([&] { list.First(); }), "List index out of bounds (0)");
  EXPECT_EQ(ListErrorText([&] { list.Last(); }), "List index out of bounds (-1)");
  EXPECT_EQ(ListErrorText([&] { list.PFirst(); }), "List index out of bounds (0)");
  EXPECT_EQ(ListErrorText([&] { list.PLast(); }), "List index out of bounds (-1)");
  for (int i = 0; i < 5; ++i) {
    list.Add(i * 10);
  }
  // Five values make 0 to 4 the valid indexes, so 5 and -1 are the nearest invalid ones on either
  // side.
  EXPECT_EQ(ListErrorText([&] { list.GetItem(5); }), "List index out of bounds (5)");
  EXPECT_EQ(ListErrorText([&] { list.GetItem(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(ListErrorText([&] { list.SetItem(5, 1); }), "List index out of bounds (5)");
  EXPECT_EQ(ListErrorText([&] { list.GetPItem(5); }), "List index out of bounds (5)");
  EXPECT_EQ(ListErrorText([&] { list.Delete(5); }), "List index out of bounds (5)");
  // Insert accepts one index more than the other calls, because 5 means append here. That makes 6
  // the first index it refuses.
  EXPECT_EQ(ListErrorText([&] { list.Insert(6, 1); }), "List index out of bounds (6)");
  EXPECT_EQ(ListErrorText([&] { list.Insert(-1, 1); }), "List index out of bounds (-1)");
  // Every refused call above must leave the list alone: no value added, removed or overwritten at
  // the end.
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Last(), 40);
}

TEST(FastList, InsertAtCountAppendsAndInsideShiftsUp)
{
  TFastList<int> list;
  for (int i = 0; i < 5; ++i) {
    list.Add(i);
  }
  // An index equal to Count appends, giving 0 1 2 3 4 99. The next insert at 1 then moves 1 2 3 4
  // 99 up by one place.
  list.Insert(5, 99);
  list.Insert(1, 50);
  const std::vector<int> expected{0, 50, 1, 2, 3, 4, 99};
  // ASSERT stops the test here if the count is wrong, because the loop below reads indexes up to
  // 6.
  ASSERT_EQ(list.Count(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(list[i], expected[i]) << i;
  }
}

TEST(FastList, DeleteKeepsTheCapacityAndMovesLaterValuesDown)
{
  TFastList<int> one;
  one.Add(3);
  // Deleting the only value is the case with nothing to move down. The block of 16 stays for later
  // use, unlike after Clear.
  one.Delete(0);
  EXPECT_EQ(one.Count(), 0);
  EXPECT_EQ(one.Capacity(), 16);

  TFastList<int> list;
  for (int i = 0; i < 4; ++i) {
    list.Add(i);
  }
  // From 0 1 2 3 the value at index 1 goes and the two behind it move down, which leaves 0 2 3 in
  // the old order.
  list.Delete(1);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0], 0);
  EXPECT_EQ(list[1], 2);
  EXPECT_EQ(list[2], 3);
}

TEST(FastList, SetCapacityBelowCountTruncates)
{
  TFastList<int> list;
  for (int i = 0; i < 5; ++i) {
    list.Add(i + 1);
  }
  // A capacity below the count cuts values off the end: 1 2 3 4 5 becomes 1 2, and the count
  // follows the capacity down.
  list.SetCapacity(2);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Capacity(), 2);
  EXPECT_EQ(list.Last(), 2);
  // Raising the capacity changes neither the count nor the values that survived the cut.
  list.SetCapacity(40);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list[1], 2);
}

TEST(FastList, SetCountRaisesTheCapacityExactly)
{
  TFastList<int> list;
  // SetCount takes exactly the room asked for, 21, where 21 single Adds would have ended at 32.
  // Lowering the count afterwards keeps the block.
  list.SetCount(21);
  EXPECT_EQ(list.Count(), 21);
  EXPECT_EQ(list.Capacity(), 21);
  list.SetCount(3);
  EXPECT_EQ(list.Capacity(), 21);
}

TEST(FastList, PointersWriteInPlace)
{
  TFastList<TVector3d> list;
  list.Add({1, 2, 3});
  list.Add({4, 5, 6});
  // The pointers lead to the stored values themselves, so a write through them shows up in the
  // list. They are fetched after the last Add, so no growth comes between fetching and writing.
  list.GetPItem(1)->z = 9;
  list.PFirst()->x = -1;
  EXPECT_EQ(list[1].z, 9);
  EXPECT_EQ(list.First().x, -1);
  EXPECT_EQ(list.PLast(), list.GetPItem(1));
}

TEST(FastList, AddListAppendsInOrderAndReservesOnce)
{
  TFastList<int> a, b;
  a.Add(1);
  for (int i = 0; i < 20; ++i) {
    b.Add(100 + i);
  }
  // The room for all values is taken in one go: 1 + 20 gives a capacity of exactly 21, not the 32
  // of step-by-step growth. The last value, 119, lands at index 1 + 19 = 20.
  a.AddList(b);
  EXPECT_EQ(a.Count(), 21);
  EXPECT_EQ(a.Capacity(), 21);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(a[20], 119);
  // Source and destination are the same list here. The 21 values present at the call are appended
  // once, so the copy starts at index 21 with the value 1 and ends at index 41 with 119.
  a.AddList(a);
  EXPECT_EQ(a.Count(), 42);
  EXPECT_EQ(a[41], 119);
  EXPECT_EQ(a[21], 1);
}

TEST(FastList, EnumerationVisitsIndexesInOrder)
{
  TFastList<int> list;
  std::vector<int> seen;
  for (int v : list) {
    seen.push_back(v);
  }
  EXPECT_TRUE(seen.empty());
  // An enumerator starts in front of the first value, so MoveNext has to succeed before GetCurrent
  // may be read. On an empty list the first MoveNext already returns false.
  auto empty = list.GetEnumerator();
  EXPECT_FALSE(empty.MoveNext());

  list.Add(10);
  list.Add(11);
  list.Add(12);
  for (int v : list) {
    seen.push_back(v);
  }
  EXPECT_EQ(seen, (std::vector<int>{10, 11, 12}));
  auto e = list.GetEnumerator();
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.GetCurrent(), 10);
}

TEST(FastList, SortListUsesTheComparer)
{
  TFastList<double> list;
  for (double v : {3.0, -1.0, 2.5, 0.0}) {
    list.Add(v);
  }
  // The comparer returns a positive number when its first argument belongs behind the second. This
  // one does so for the smaller value, which gives the descending order 3, 2.5, 0, -1.
  list.SortList([](double a, double b) { return a < b ? 1 : (a > b ? -1 : 0); });
  EXPECT_EQ(list[0], 3.0);
  EXPECT_EQ(list[3], -1.0);
}

TEST(FastList, CopiesAreIndependent)
{
  TFastList<int> a;
  a.Add(1);
  // The copy has its own values: writing 2 into b leaves the 1 in a.
  TFastList<int> b = a;
  b.SetItem(0, 2);
  EXPECT_EQ(a[0], 1);
  TFastList<int> c = std::move(b);
  EXPECT_EQ(c[0], 2);
  // The list's move empties its source, so b can still be asked for its count and must answer 0.
  EXPECT_EQ(b.Count(), 0);
}

TEST(IntegerList, RemoveTakesOnlyTheFirstOccurrence)
{
  TIntegerList list;
  for (int v : {5, 7, 5, 9}) {
    list.Add(v);
  }
  // Remove returns the index where the value was found. Taking the first 5 out of 5 7 5 9 leaves 7
  // 5 9, so the other 5 is now at index 1. A missing value gives -1 and changes nothing.
  EXPECT_EQ(list.Remove(5), 0);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.IndexOf(5), 1);
  EXPECT_EQ(list.Remove(42), -1);
  EXPECT_EQ(list.Count(), 3);
}

// An input for the sort test. The names keep to letters, digits and underscores, the characters
// gtest accepts in generated test names.
struct SortCase {
  std::string name;
  std::vector<int> values;
  friend void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }
};

class IntegerListSort : public ::testing::TestWithParam<SortCase> {};

// std::sort on a copy of the same input supplies the expected order. Equal integers cannot be told
// apart, so it does not matter whether either sort is stable.
TEST_P(IntegerListSort, Ascending)
{
  TIntegerList list;
  for (int v : GetParam().values) {
    list.Add(v);
  }
  list.Sort();
  std::vector<int> expected = GetParam().values;
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list[i], expected[i]) << i;
  }
}

// Draws n values from -range to range, both ends included. The fixed seed makes the input repeat
// from run to run, so a failing case can be reproduced with the same standard library.
std::vector<int> RandomValues(unsigned seed, int n, int range)
{
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> dist(-range, range);
  std::vector<int> v(n);
  for (int& x : v) {
    x = dist(gen);
  }
  return v;
}

// The small range has just 11 different values for 500 entries and so is full of duplicates, while
// the wide one is nearly free of them. Empty, single, sorted, reversed and all-equal inputs cover
// the edges of a partitioning sort.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerListSort,
    ::testing::Values(SortCase{"empty", {}}, SortCase{"one", {4}}, SortCase{"two_reversed", {2, 1}},
                      SortCase{"sorted", {1, 2, 3, 4, 5}}, SortCase{"reversed", {9, 7, 5, 3, 1, -1}},
                      SortCase{"all_equal", {3, 3, 3, 3}}, SortCase{"duplicates", {2, 1, 2, 1, 0, 2}},
                      SortCase{"random_small_range", RandomValues(1, 500, 5)},
                      SortCase{"random_wide", RandomValues(2, 1000, 1000000)}),
    CaseName());

TEST(VectorList, IndexOfUsesTheTolerance)
{
  TVectorList list;
  list.Add(0, 0, 0);
  list.Add(1, 2, 3.0004);
  list.Add(5, 5, 5);
  list.Add(1, 2, 3);
  // Coordinates match within a tolerance: 3.0004 is 0.0004 from 3, so index 1 is found before the
  // exact match at index 3. Searching from the end finds index 3 first.
  EXPECT_EQ(list.IndexOf({1, 2, 3}), 1);
  EXPECT_EQ(list.LastIndexOf({1, 2, 3}), 3);
  // 2.9992 is 0.0012 away from 3.0004, which is too far, but 0.0008 away from 3, which still
  // matches.
  EXPECT_EQ(list.IndexOf({1, 2, 2.9992}), 3);
  EXPECT_EQ(list.IndexOf({9, 9, 9}), -1);
  EXPECT_EQ(list.LastIndexOf({9, 9, 9}), -1);
}

TEST(VectorList, TransformsPointsAndNormals)
{
  TMatrix4 m = IdentityMatrix;
  // Quarter turn about z, then a move by (10, 0, 5).
  m[0][0] = 0;
  // Points are row vectors, so row 0 is the image of the x axis and row 3 holds the move.
  m[0][1] = 1;
  m[1][0] = -1;
  m[1][1] = 0;
  m[3][0] = 10;
  m[3][2] = 5;
  TVectorList points;
  points.Add(1, 0, 0);
  TVectorList normals;
  normals.Add(1, 0, 0);
  // The point (1, 0, 0) turns to (0, 1, 0) and is then moved to (10, 1, 5). A normal is a
  // direction and must ignore the move, so it stays at (0, 1, 0).
  points.Transform(m);
  normals.TransformAsNormals(m);
  EXPECT_TRUE(points[0] == TVector3d(10, 1, 5));
  EXPECT_TRUE(normals[0] == TVector3d(0, 1, 0));
}

TEST(VectorList, ReverseTranslateAndAppend)
{
  TVectorList list;
  list.Add(1, 1, 1);
  list.Add(2, 2, 2);
  list.Add(3, 3, 3);
  list.Reverse();
  EXPECT_EQ(list[0].x, 3);
  EXPECT_EQ(list[2].x, 1);
  // After the reversal the first point is (3, 3, 3). Translate takes it to (4, 3, 2) and
  // TranslateZ raises z alone to 2.5.
  list.Translate({1, 0, -1});
  list.TranslateZ(0.5);
  EXPECT_TRUE(list[0] == TVector3d(4, 3, 2.5));

  TVector2fList flat;
  flat.Add(1.5f, 2.5f);
  // The flat points have no z, so the caller supplies one for the appended points, here 7.
  list.AddFromList(flat, 7);
  EXPECT_TRUE(list.Last() == TVector3d(1.5, 2.5, 7));
  TVectorList other;
  other.AddFromList(list);
  EXPECT_EQ(other.Count(), 4);
}

TEST(Vector2fList, NarrowsAndDropsZ)
{
  TVectorList list;
  list.Add(0.1, 2, 3);
  TVector2fList flat;
  flat.AddFromList(list);
  // Appending the list to itself doubles its one point. Index 1 therefore holds a copy made from
  // the list's own storage.
  flat.AddFromList(flat);
  ASSERT_EQ(flat.Count(), 2);
  // The double 0.1 is rounded to float on the way in, so the exact comparison has to be with 0.1f.
  EXPECT_EQ(flat[0].x, 0.1f);
  EXPECT_EQ(flat[1].y, 2.0f);
}

TEST(PlaneList, EqualPlanesAndCoincidentPlanes)
{
  TPlaneList list;
  list.Add(TPlane{{0, 0, 1}, -5});
  list.Add(TPlane{{1, 0, 0}, 0});
  // Both planes consist of the points with z = 5, since z - 5 = 0 and -z + 5 = 0 say the same.
  // IndexOf compares the stored normal and distance and finds no match; IndexOfPlane also accepts
  // the reversed plane.
  const TPlane opposite{{0, 0, -1}, 5};
  EXPECT_EQ(list.IndexOf(opposite), -1);
  EXPECT_EQ(list.IndexOfPlane(opposite), 0);
  EXPECT_EQ(list.IndexOf(TPlane{{0, 0, 1}, -5.0005}), 0);
  EXPECT_EQ(list.IndexOfPlane(TPlane{{0, 1, 0}, 3}), -1);
}

TEST(PlaneList, TransformMovesEveryPlane)
{
  TPlaneList list;
  list.Add(TPlane{{0, 0, 1}, 0});
  TMatrix4 m = IdentityMatrix;
  m[3][2] = 4;
  list.Transform(m);
  // The plane z = 0 moves up by 4 and becomes z - 4 = 0, so d turns negative although the move is
  // positive.
  EXPECT_DOUBLE_EQ(list[0].d, -4);
}

}  // namespace
