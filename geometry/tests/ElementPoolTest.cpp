// Elements made in pools: freed by delete like any other, whenever and on whatever
// thread, before or after their pool goes.
#include "geometry/ElementPool.h"

#include "geometry/ElemList2D.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

T2DPoint PointOf(int k) { return {static_cast<double>(k), static_cast<double>(-k)}; }

// Every other element a line from PointOf(k), else an arc about it.
void MakeInto(TElementPool& pool, T2DElemList& list, int from, int count)
{
  for (int k = from; k < from + count; ++k) {
    if (k % 2 == 0) {
      list.Add(pool.Make<T2DLine>(PointOf(k), PointOf(k + 1)));
    } else {
      T2DArc* arc = pool.Make<T2DArc>();
      arc->Pos1 = PointOf(k);
      arc->Pos2 = PointOf(k + 2);
      arc->Center = PointOf(k + 1);
      arc->ArcDir = true;
      arc->Data = &list;
      arc->SetColor(k);
      list.Add(arc);
    }
  }
}

bool Intact(const T2DElement& e, int k)
{
  if (k % 2 == 0) {
    return e.IsLine() && e.AsLine().Pos1 == PointOf(k) && e.AsLine().Pos2 == PointOf(k + 1);
  }
  return e.IsArc() && e.AsArc().Pos1 == PointOf(k) && e.AsArc().Pos2 == PointOf(k + 2) &&
         e.AsArc().Center == PointOf(k + 1) && e.AsArc().ArcDir && e.Color() == k;
}

class ElementPoolCapacity : public testing::TestWithParam<size_t> {};

TEST_P(ElementPoolCapacity, ElementsOutliveThePoolAndFreeInAnyOrder)
{
  constexpr int Count = 6000;
  T2DElemList list;
  {
    TElementPool pool(GetParam());
    MakeInto(pool, list, 0, Count);
  }
  ASSERT_EQ(list.Count(), Count);
  for (int k = 0; k < Count; ++k) {
    ASSERT_TRUE(Intact(*list[k], k)) << k;
  }
  // Every third one freed, then the heap busy with elements of the same sizes, which
  // would land on any block given back too early.
  for (int k = Count - 1; k >= 0; --k) {
    if (k % 3 == 0) {
      list.NilElem(k);
    }
  }
  std::vector<std::unique_ptr<T2DElement>> others;
  for (int k = 0; k < Count; ++k) {
    others.push_back(k % 2 == 0 ? std::unique_ptr<T2DElement>(std::make_unique<T2DLine>())
                                : std::make_unique<T2DArc>());
  }
  for (int k = 0; k < Count; ++k) {
    if (k % 3 != 0) {
      ASSERT_TRUE(Intact(*list[k], k)) << k;
    }
  }
  list.Clear();
}

TEST_P(ElementPoolCapacity, ElementsFreedWhileThePoolStillFills)
{
  TElementPool pool(GetParam());
  T2DElemList list;
  for (int round = 0; round < 50; ++round) {
    MakeInto(pool, list, 100 * round, 100);
    // All but the last few made so far go at once, the pool's current block among
    // them.
    while (list.Count() > 3) {
      list.Delete(0);
    }
  }
  ASSERT_EQ(list.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Intact(*list[i], 100 * 49 + 97 + i));
  }
}

INSTANTIATE_TEST_SUITE_P(Capacities, ElementPoolCapacity,
                         testing::Values(size_t{0}, size_t{5000}, size_t{60} << 10, SIZE_MAX));

// Each element is checked by the thread that frees it, and rounds of this leave the heap
// as they found it: a count that lost a release would keep its block for good, one that
// freed a block early would show elements overwritten.
TEST(ElementPool, ElementsOfOneBlockFreedOnSeveralThreads)
{
  constexpr int Count = 20000;
  constexpr int Rounds = 40;
  size_t before = 0;
  for (int round = 0; round < Rounds; ++round) {
    if (round == 1) {
      before = mallinfo2().uordblks;
    }
    T2DElemList list;
    {
      TElementPool pool;
      MakeInto(pool, list, 0, Count);
    }
    std::vector<std::vector<std::pair<int, T2DElement*>>> shares(4);
    for (int k = 0; k < Count; ++k) {
      shares[static_cast<size_t>(k % 4)].emplace_back(k, list[k]);
    }
    list.SetOwnsObjects(false);
    list.Clear();
    std::vector<int> intact(shares.size(), 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < shares.size(); ++t) {
      threads.emplace_back([&share = shares[t], &n = intact[t]] {
        for (const auto& [k, e] : share) {
          n += Intact(*e, k) ? 1 : 0;
          delete e;
        }
      });
    }
    for (std::thread& t : threads) {
      t.join();
    }
    int total = 0;
    for (int n : intact) {
      total += n;
    }
    ASSERT_EQ(total, Count) << "round " << round;
  }
  // The blocks of one round alone take about a megabyte.
  const size_t after = mallinfo2().uordblks;
  EXPECT_LT(after, before + (size_t{1} << 20)) << before << " -> " << after;
}

}  // namespace
