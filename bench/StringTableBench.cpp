// Speed of drawing a generated table: 2,000 rows of 30 columns with a text in every
// cell and a merged range every tenth row, its columns widened to the texts, the grid
// fused and the texts laid out, on a windowless drafting workbench.
#include "bench/FontSystemSupport.h"
#include "draft2d/base/EditorContext.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/drawers/ItemDrawers.h"
#include "settings/MvrParams.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using bench_support::StartFontSystem;

void BM_StringTableMergedDraw(benchmark::State& State)
{
  StartFontSystem();
  TMvrParams params("", false);
  SetMvrParams(&params);
  auto w = MakeDraftWorkbench();
  TEditorScope scope(w->Editor().Context);
  w->Editor().Context.NotDraw = true;
  const int rows = static_cast<int>(State.range(0)), cols = 30;
  for (auto _ : State) {
    State.PauseTiming();
    auto t = std::make_unique<TStringTableMerged>(cols, rows);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c)
        t->SetCells(c, r, std::to_string(r * 7 + c) + (c % 3 ? " шт." : " Панель"));
      if (r % 10 == 0)
        t->MergeCells(0, r, 2, r, 5);
    }
    State.ResumeTiming();
    t->Draw();
    benchmark::DoNotOptimize(t->DrBufer().Count());
    State.PauseTiming();
    t.reset();
    State.ResumeTiming();
  }
  SetMvrParams(nullptr);
}

} // namespace

BENCHMARK(BM_StringTableMergedDraw)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
