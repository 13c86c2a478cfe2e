// Speed of drawing the wire-frame scene with hidden lines: seeded rows of cabinets of
// 50, 200 and 1000 panels (sides, shelves and fronts with round holes and a rounded
// corner, positions off by up to 0.3) seen from the upper left, drawn into one output
// buffer: view lines, hidden-line removal with seams, and the drafting elements.
// Reported as time per picture, with the elements drawn.
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/furniture2d/WireFrame.h"
#include "draft2d/furniture2d/tests/SceneSupport.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_HiddenLinePicture(benchmark::State& State)
{
  TEditorContext context{EmptyDraftServices()};
  TEditorScope scope(context);
  TDraftModel model(context);
  context.NotDraw = true;
  TOblBufer layer(1);
  SceneSupport::AddCabinets(layer, int(State.range(0)), 4711, 0.3);
  Karkas3D::TScena& scene = *Karkas3D::WireFrame().ScenaTek;
  scene.FiX = 0.35;
  scene.FiY = -0.6;
  TOblBufer out(ScratchLayerNumber);
  Karkas3D::TModel3D& m = scene.Add(std::make_unique<Karkas3D::TModel3D>(1, "bench"));
  m.MetodDrawModel = GprDatKarkas3D::TMetodDraw(State.range(1));
  m.OblViwoda = &out;
  m.LoadModelObl(layer);
  for (auto _ : State) {
    out.AllClear();
    scene.Draw();
    benchmark::DoNotOptimize(out.Count());
  }
  State.counters["panels"] = double(m.Count());
  State.counters["elements"] = double(out.Count());
}

} // namespace

// Second argument: 2 hidden lines removed, 1 kept as dashes.
BENCHMARK(BM_HiddenLinePicture)
    ->ArgsProduct({{50, 200, 1000}, {2, 1}})
    ->ArgNames({"panels", "method"})
    ->Unit(benchmark::kMillisecond);
