// Speed of the hole dimensions of a panel view with 2,000 holes: 20 noisy rows of 100
// holes gathered into chains for the top and the left side, the chains balanced
// between opposite sides, and all of them drawn as dimensions by the drafting engine of
// a windowless workbench, in both chain styles.
#include "bench/DrawingBenchSupport.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/OblBufer.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/drawers/DrawingSizes.h"
#include "drawings/drawers/SizeDrawers.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int Rows = 20, PerRow = 100;
const TBoundRect4P Panel{{0, 800}, {2400, 800}, {1200, 1600}, {1200, 0}};

// The holes of the view: rows 80 apart, holes 24 apart, positions off by up to
// 0.0004 as drilling results are.
struct THoleScene {
  THoleScene()
  {
    RegisterFurnitureClasses();
    Fast = TObject3D::CreateOwned<TFastener>(DS.Model());
    Fast->SetName("Полкодержатель");
    std::mt19937 rnd(11);
    std::uniform_real_distribution<double> jitter(-0.0004, 0.0004);
    for (int r = 0; r < Rows; ++r)
      for (int i = 0; i < PerRow; ++i) {
        auto old = std::make_unique<THole>();
        old->SetDrillMode(hdmBlind);
        old->SetDiameter(5);
        old->SetDepth(12);
        auto h = std::make_unique<TDrilledHole>(nullptr, Fast);
        h->SetPosition({12 + 24 * i + jitter(rnd), 40 + 80 * r + jitter(rnd), 0});
        h->SetDirection({0, 0, -1});
        h->SetDrillMode(hdmBlind);
        h->SetDiameter(5);
        h->SetDepth(12);
        h->SetOldHole(old.get());
        Olds.push_back(std::move(old));
        Holes.push_back(std::move(h));
      }
  }
  // One chain per row for the top side and one for the left side.
  void Gather(TSizesList& List)
  {
    for (int r = 0; r < Rows; ++r) {
      TDrilledHoles row, column;
      for (int i = 0; i < PerRow; ++i) {
        row.push_back(Holes[size_t(r * PerRow + i)].get());
        column.push_back(Holes[size_t(r * PerRow + i)].get());
      }
      List.TopList().AddSizeFromHoles(row);
      List.LeftList().AddSizeFromHoles(column);
    }
  }

  TDesigner3D DS;
  TFastener* Fast = nullptr;
  std::vector<std::unique_ptr<THole>> Olds;
  std::vector<std::unique_ptr<TDrilledHole>> Holes;
};

// The chains are drawn at 1:10 with dimension texts 3.5 high.
struct TBench : bench_support::TDrawingBench {
  TBench() { W->Editor().Context.ParRaz80.htxtrn = 3.5; }
};

void BM_GatherAndBalance(benchmark::State& State)
{
  TBench bench;
  THoleScene scene;
  for (auto _ : State) {
    TSizesList list;
    scene.Gather(list);
    list.BalanceSides(Panel);
    benchmark::DoNotOptimize(list.Count());
  }
}

void BM_DrawHoleChains(benchmark::State& State)
{
  TBench bench;
  THoleScene scene;
  TCreateDrawingsParamsDrawing& d = CreateDrawingsParams().ActiveSet()->Drawing;
  d.FastSizeType = State.range(0) ? fstCepnoy : fstGeneralSizeLine;
  d.AutoArrageSizes = true;
  d.SymmetrBaseType = sbtCenter;
  d.Advanced.SizesHelpSizeDraw = true;
  size_t dims = 0;
  for (auto _ : State) {
    State.PauseTiming();
    TSizesList list;
    scene.Gather(list);
    TOblBufer out(ScratchLayerNumber);
    State.ResumeTiming();
    DrawHolesSizes(list, SizedBit(sLeft) | SizedBit(sBottom), Panel, out, Panel);
    dims = size_t(out.Count());
    State.PauseTiming();
    out.AllClear();
    State.ResumeTiming();
  }
  State.counters["dimensions"] = double(dims);
}

} // namespace

BENCHMARK(BM_GatherAndBalance)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawHoleChains)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
