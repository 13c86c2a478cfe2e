// Parts-list entries of a large model: 10,000 banded and faced panels of seeded sizes
// under 2,000 positions, so that most calls merge into an entry already listed.
#include "drawings/partslists/PartsListObjects.h"
#include "furniture/FurnPanel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Kept out of the model: every build in a model measures the whole model again, which
// would make the setup quadratic.
std::vector<std::unique_ptr<TFurnPanel>> MakePanels(TDesigner3D& DS, int Count, int Positions)
{
  std::mt19937 rng(20261228);
  std::uniform_int_distribution<int> size(10, 120);
  std::vector<std::unique_ptr<TFurnPanel>> out;
  for (int i = 0; i < Count; ++i) {
    out.push_back(TObject3D::Create<TFurnPanel>(&DS));
    TFurnPanel* p = out.back().get();
    const int part = int(rng() % unsigned(Positions));
    std::mt19937 partRng{unsigned(part)};
    p->SetThickness(16);
    p->SetMaterialName("Board\rB-16");
    p->MakeRectangleContour(size(partRng) * 10.0, size(partRng) * 5.0);
    for (int e = 0; e < 2; ++e) {
      TFurnButt* b = p->Butts().Add();
      b->ElemIndex = e;
      b->Thickness = 2;
      b->Material = "Band\rK-2";
      b->ButtType = fbtSheet;
    }
    TFurnPlastic* f = p->Plastics().Add();
    f->Material = "Plastic\rP";
    f->Thickness = 0.8;
    p->Build();
    p->SetArtPos(std::to_string(part + 1));
    p->SetName("Panel " + std::to_string(part + 1));
  }
  return out;
}

void BM_AddObjectMerging10k(benchmark::State& State)
{
  RegisterFurnitureClasses();
  TDesigner3D ds;
  const std::vector<std::unique_ptr<TFurnPanel>> panels = MakePanels(ds, 10000, int(State.range(0)));
  for (auto _ : State) {
    TSpecifObjList list;
    for (const auto& p : panels)
      list.AddObject(p.get());
    benchmark::DoNotOptimize(list.Count());
    State.counters["entries"] = list.Count();
  }
  State.SetItemsProcessed(State.iterations() * int64_t(panels.size()));
}
BENCHMARK(BM_AddObjectMerging10k)->Arg(2000)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
