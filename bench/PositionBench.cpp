// Position numbering of large models: the comparison-based numbering of 1,000 panels
// and the hash-based numbering of 5,000, both of seeded sizes of which many repeat,
// with edge bands and a turned copy now and then.
#include "drawings/numbering/ComparatorNumbering.h"
#include "drawings/numbering/PositionNumbering.h"
#include "furniture/FurnPanel.h"
#include "furniture/RegisterFurnitureClasses.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <benchmark/benchmark.h>

#include <numbers>
#include <random>
#include <vector>

namespace {

// Count panels of about Count / 5 different parts.
std::vector<TObject3D*> MakePanels(TDesigner3D& DS, int Count) {
  std::mt19937 Rng(20261228);
  std::uniform_int_distribution<int> Size(10, 120);
  std::vector<std::pair<double, double>> Parts;
  for (int I = 0; I < Count / 5; ++I)
    Parts.emplace_back(Size(Rng) * 10.0, Size(Rng) * 5.0);
  std::vector<TObject3D*> Panels;
  for (int I = 0; I < Count; ++I) {
    const auto [W, H] = Parts[Rng() % Parts.size()];
    auto* P = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    P->SetThickness(16);
    P->SetMaterialName(Rng() % 4 == 0 ? "Oak" : "Board");
    // Half of the copies lie turned in their plane.
    if (Rng() % 2)
      P->MakeRectangleContour(H, W);
    else
      P->MakeRectangleContour(W, H);
    TFurnButt* B = P->Butts().Add();
    B->ElemIndex = 0;
    B->Thickness = 2;
    B->Material = "PVC";
    P->Build();
    P->SetPosition(TVector3d(I % 50 * 1500.0, I / 50 * 1000.0, 0));
    Panels.push_back(P);
  }
  return Panels;
}

void BM_ComparatorNumbering(benchmark::State& State) {
  RegisterFurnitureClasses();
  TDesigner3D DS;
  const std::vector<TObject3D*> Panels = MakePanels(DS, static_cast<int>(State.range(0)));
  for (auto _ : State) {
    CompareNumbering::TFurnModelPositionMaker Maker(nullptr);
    Maker.ArrangeMode = CompareNumbering::fpmAll;
    benchmark::DoNotOptimize(Maker.ArrangeList(Panels));
  }
  State.counters["panels"] = static_cast<double>(Panels.size());
}
BENCHMARK(BM_ComparatorNumbering)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_HashNumbering(benchmark::State& State) {
  RegisterFurnitureClasses();
  TDesigner3D DS;
  const std::vector<TObject3D*> Panels = MakePanels(DS, static_cast<int>(State.range(0)));
  for (auto _ : State) {
    HashNumbering::TAutoPositionMaker Maker(nullptr);
    Maker.SetArrangeMode(HashNumbering::apmAll);
    benchmark::DoNotOptimize(Maker.Arrange(Panels, nullptr));
  }
  State.counters["panels"] = static_cast<double>(Panels.size());
}
BENCHMARK(BM_HashNumbering)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

