// Speed of merging the holes of a drilled cabinet side before its drawing: 1,000 holes
// (and 4,000 to show how each search grows) in clusters of shelf pins, dowels,
// confirmats, hinge screws, through holes drilled from both faces and edge holes, with
// and without deleting duplicates, found through the grid of positions and, as the
// peer, by trying every pair. Both give the same holes (the drawing tests check it).
#include "drawings/sheets/PanelPreparation.h"
#include "drawings/tests/HoleClusters.h"

#include <benchmark/benchmark.h>

namespace {

void Merge(benchmark::State& State, THolePairSearch Search)
{
  const int count = static_cast<int>(State.range(0));
  const bool duplicates = State.range(1) != 0;
  int left = 0;
  for (auto _ : State) {
    State.PauseTiming();
    THoleClusters scene(7, count);
    State.ResumeTiming();
    MergeHoles(scene.Holes, duplicates, Search);
    left = scene.Holes.Count();
    benchmark::DoNotOptimize(left);
  }
  State.counters["left"] = left;
}

void BM_MergeHolesGrid(benchmark::State& State) { Merge(State, THolePairSearch::hpsGrid); }
void BM_MergeHolesAllPairs(benchmark::State& State) { Merge(State, THolePairSearch::hpsAllPairs); }

} // namespace

BENCHMARK(BM_MergeHolesGrid)->ArgsProduct({{1000, 4000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeHolesAllPairs)->ArgsProduct({{1000, 4000}, {0, 1}})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
