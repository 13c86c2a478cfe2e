// Contour building of the drafting editor (the furniture panel outlines go through it):
// 5000 segments of one closed polygon, in order and shuffled with every third one
// reversed. Reports the time per build and the contours built (1 expected).
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/elements/EditHelpers.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

std::vector<LIN> Polygon(int N, bool Shuffled)
{
  std::vector<LIN> sides;
  for (int i = 0; i < N; ++i) {
    // Adjacent sides get identical corner coordinates from the same angle expression. Only the
    // closing corner, taken at 2 pi, differs from the first by rounding, about 2e-13 at radius
    // 1000.
    const double a0 = 2 * std::numbers::pi * i / N, a1 = 2 * std::numbers::pi * (i + 1) / N;
    sides.push_back({{1000 * std::cos(a0), 1000 * std::sin(a0)}, {1000 * std::cos(a1), 1000 * std::sin(a1)}});
  }
  if (Shuffled) {
    std::mt19937 random(11);
    std::shuffle(sides.begin(), sides.end(), random);
    // Swapping the ends reverses a side without moving it. It runs after the shuffle, so the
    // reversed sides are spread around the polygon: positions 0, 3, 6 and so on, 1667 of 5000.
    for (size_t i = 0; i < sides.size(); i += 3)
      std::swap(sides[i].pl1, sides[i].pl2);
  }
  return sides;
}

void BuildContoursOf(benchmark::State& State, bool Shuffled)
{
  TEditorContext context{EmptyDraftServices()};
  TEditorScope scope(context);
  TDraftModel model(context);
  context.NotDraw = true;
  const std::vector<LIN> sides = Polygon(int(State.range(0)), Shuffled);
  TOblBufer source(ScratchLayerNumber);
  for (const LIN& s : sides)
    AddLin(source, TLinSpec{.Seg = s});
  int contours = 0;
  for (auto _ : State) {
    // BuildContours works on the list in place, so each pass needs a fresh copy of the source; the
    // copying is kept out of the time.
    State.PauseTiming();
    TOblBufer list(ScratchLayerNumber);
    list.CopyObl(source);
    State.ResumeTiming();
    BuildContours(list);
    // After the build the list's count is the number of contours; the value of the last pass is
    // reported.
    contours = list.Count();
    benchmark::DoNotOptimize(contours);
  }
  State.counters["contours"] = contours;
  // Items are input segments, so the rate reads as segments per second.
  State.SetItemsProcessed(int64_t(State.iterations()) * State.range(0));
}

void BM_BuildContoursInOrder(benchmark::State& State)
{
  BuildContoursOf(State, false);
}

void BM_BuildContoursShuffled(benchmark::State& State)
{
  BuildContoursOf(State, true);
}

} // namespace

BENCHMARK(BM_BuildContoursInOrder)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildContoursShuffled)->Arg(5000)->Unit(benchmark::kMillisecond);
