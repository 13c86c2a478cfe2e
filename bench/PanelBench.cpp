// Building a furniture panel with a number of grooves: the boolean steps dominate.
#include "furniture/FurnPanel.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PanelWithGrooves(benchmark::State& State)
{
  TDesigner3D ds;
  auto* panel = TObject3D::CreateOwned<TFurnPanel>(ds.Model());
  panel->SetThickness(16);
  panel->MakeRectangleContour(600, 400);
  const int grooves = static_cast<int>(State.range(0));
  for (int i = 0; i < grooves; ++i) {
    TFurnCut* cut = panel->Cuts().Add();
    // The step divides 360 by the number of grooves: 20 grooves lie 18 apart, from y = 20 to 362,
    // and 5 lie 72 apart. Being 4 wide, they never overlap.
    const double y = 20 + i * (360.0 / std::max(1, grooves));
    cut->Trajectory().AddLine(50, y, 550, y);
    cut->Contour().AddRectangle(-2, 12, 2, 20);
  }
  for (auto _ : State) {
    // The cuts are added once before the loop, so each pass builds the same panel again; the
    // argument 0 gives the cost without grooves.
    panel->Build();
    benchmark::DoNotOptimize(panel->TriListsCount());
  }
  State.counters["lists"] = panel->TriListsCount();
}

BENCHMARK(BM_PanelWithGrooves)->Arg(0)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
