// The whole part drawing of a drilled panel: preparing it (merging 2,000 holes and
// bringing them into the panel), trying the candidates of scale and orientation, drawing
// the views with their holes, chains and callouts, the tables and the title block, and
// laying the sheet out; with one contour view, and with the face and the back view of
// a panel drilled from both faces.
#include "bench/DrawingBenchSupport.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/sheets/DrawingPanel.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// A 2000 x 1000 panel with Count holes, seeded: shelf-pin rows and hinge cups on the
// face, dowels on the back, through holes, and repeats of a tenth of them as a second
// fitting drills them again.
struct TDrilledPanel {
  TDrilledPanel(int Count, bool BothFaces)
  {
    RegisterFurnitureClasses();
    Fast = TObject3D::CreateOwned<TFastener>(DS.Model());
    Fast->SetName("Шкант 8x30");
    Panel = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    Panel->SetThickness(16);
    Panel->MakeRectangleContour(2000, 1000);
    Panel->Build();
    Panel->SetName("Бок");
    Panel->SetArtPos("1");
    Shown.SetTag(0);
    std::mt19937 random(20261228);
    std::uniform_int_distribution<int> column(0, 59), row(0, 29), kind(0, 9);
    for (int i = 0; i < Count; ++i) {
      const double x = 37 + 32 * column(random), y = 37 + 32 * row(random);
      const int k = kind(random);
      const bool back = BothFaces && k < 3;
      const bool through = k == 9;
      const double d = k < 3 ? 8 : k < 8 ? 5 : 35;
      auto h = std::make_unique<TDrilledHole>(nullptr, Fast);
      h->SetPosition({x, y, back ? Panel->LowZ() : Panel->HighZ()});
      h->SetDirection({0, 0, back ? 1.0 : -1.0});
      h->SetDiameter(through ? 5 : d);
      h->SetDepth(through ? 16 : d > 30 ? 13 : 12);
      h->SetDrillMode(through ? hdmThrough : hdmBlind);
      h->SetOldHole(&Shown);
      Holes.Add(std::move(h));
    }
  }

  TDesigner3D DS;
  TFastener* Fast = nullptr;
  TFurnPanel* Panel = nullptr;
  THole Shown;
  TDrillHoleList Holes;
};

void BM_PanelDrawing(benchmark::State& State)
{
  const int count = static_cast<int>(State.range(0));
  const bool both = State.range(1) != 0;
  bench_support::TDrawingBench bench(1);
  TCreateDrawingsParamsDrawing& options = CreateDrawingsParams().ActiveSet()->Drawing;
  options.Advanced.SecondViewDraw = both ? svdHolesFrontAndBack : svdNone;
  options.Advanced.HoleDeleteDuplicates = true;
  TDrilledPanel scene(count, both);
  TEditorContext& c = bench.W->Editor().Context;
  int views = 0, elements = 0, sheets = 0;
  for (auto _ : State) {
    TDrawingObj obj(scene.Panel);
    obj.MakeCopy();
    obj.HoleList().AddList(scene.Holes);
    TDrawingPanel drawing(&obj, c, bench.W->Editor().Model);
    drawing.DrawAction();
    views = drawing.DrawContourCount();
    sheets = drawing.SecondPageExist() ? 2 : 1;
    elements = 0;
    const TOblOkn& doc = drawing.OblOkn();
    for (int v = 0; v < doc.Count(); ++v)
      for (int l = 0; l < doc.Items(v)->Count(); ++l)
        elements += doc.Items(v)->Items(l)->Count();
    benchmark::DoNotOptimize(elements);
  }
  State.counters["views"] = views;
  State.counters["sheets"] = sheets;
  State.counters["elements"] = elements;
}

} // namespace

BENCHMARK(BM_PanelDrawing)->ArgsProduct({{2000}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
