// Speed of the hole drawing of one panel view with 2,000 holes on a windowless drafting
// workbench: every hole drawn by the hole drawer (circle, centre lines, number label)
// and copied into the view's buffer, and the callouts of the view's six hole groups
// (one leader per hole).
#include "bench/DrawingBenchSupport.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/OblBufer.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/drawers/DrawingSizes.h"
#include "drawings/drawers/HoleDrawers.h"
#include "drawings/drawers/HoleTables.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace {


class TIndexTable : public ITableHolesCoord {
public:
  int GetIndexByAddr(const TDrilledHole* Hole) const override
  {
    const auto it = FIndex.find(Hole);
    return it == FIndex.end() ? -1 : it->second;
  }
  std::unordered_map<const TDrilledHole*, int> FIndex;
};

// A 2,000 x 800 panel view with holes of six sizes, on both faces and through, at
// seeded places.
struct TScene {
  explicit TScene(int Count)
  {
    RegisterFurnitureClasses();
    Fast = TObject3D::CreateOwned<TFastener>(DS.Model());
    Fast->SetName("Конфирмат 7x50");
    std::mt19937 rng(2000);
    std::uniform_real_distribution<double> x(10, 1990), y(10, 790);
    const double diameters[] = {5, 8, 10, 15, 20, 35};
    for (int i = 0; i < Count; ++i) {
      auto h = std::make_unique<TDrilledHole>(nullptr, Fast);
      h->SetPosition({x(rng), y(rng), 0});
      const int kind = static_cast<int>(rng() % 3);
      h->SetDirection({0, 0, kind == 1 ? 1.0 : -1.0});
      h->SetDrillMode(kind == 2 ? hdmThrough : hdmBlind);
      h->SetDiameter(diameters[rng() % 6]);
      h->SetDepth(12);
      Table.FIndex[h.get()] = i;
      Holes.push_back(std::move(h));
    }
    // One group per size, as the contour drawer collects them for notes.
    for (const double d : diameters) {
      TDrilledHoles group;
      for (const auto& h : Holes)
        if (h->Diameter() == d)
          group.push_back(h.get());
      Groups.AddHolesGroup(group);
    }
  }

  TDesigner3D DS;
  TFastener* Fast = nullptr;
  std::vector<std::unique_ptr<TDrilledHole>> Holes;
  TIndexTable Table;
  TTextedHolesList Groups;
};

// Holes with their centre lines and numbers in the coordinate table.
struct TBench : bench_support::TDrawingBench {
  TBench()
  {
    TCreateDrawingsParamsDrawingAdvanced& adv = CreateDrawingsParams().ActiveSet()->Drawing.Advanced;
    adv.HoleAxisDraw = true;
    adv.HoleAxisLength = 2;
    adv.TableHolesCoordDraw = true;
    adv.TableHolesCoordDrawHoleNumbers = true;
  }
};

void BM_HoleDrawerView(benchmark::State& State)
{
  TBench bench;
  TScene scene(static_cast<int>(State.range(0)));
  TContourDrawerAddData data;
  data.TableCoord = &scene.Table;
  data.ContourCenter = {1000, 400};
  THoleDrawer drawer;
  drawer.FData = &data;
  TOblBufer view(ScratchLayerNumber);
  for (auto _ : State) {
    for (const auto& h : scene.Holes) {
      drawer.Clear();
      drawer.FHole = h.get();
      data.HoleAddrInTableCoord = h.get();
      drawer.Draw();
      drawer.DrawTo(view);
    }
    benchmark::DoNotOptimize(view.Count());
    State.PauseTiming();
    view.AllClear();
    State.ResumeTiming();
  }
}

void BM_HoleGroupCallouts(benchmark::State& State)
{
  TBench bench;
  TScene scene(static_cast<int>(State.range(0)));
  TSizesList sizes;
  const TBoundRect4P bounds{{0, 400}, {2000, 400}, {1000, 800}, {1000, 0}};
  TOblBufer view(ScratchLayerNumber);
  for (auto _ : State) {
    DrawTextedHolesSpecznaks(scene.Groups, bounds, SizedBit(sLeft) | SizedBit(sBottom), view, sizes);
    benchmark::DoNotOptimize(view.Count());
    State.PauseTiming();
    view.AllClear();
    State.ResumeTiming();
  }
}

} // namespace

BENCHMARK(BM_HoleDrawerView)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoleGroupCallouts)->Arg(2000)->Unit(benchmark::kMillisecond);
