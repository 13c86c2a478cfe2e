// Bending a built panel along its bend line, and the identity hashes of a model of
// many panels.
#include "furniture/FurnPanel.h"
#include "furniture/ObjectHash.h"
#include "furniture/RegisterFurnitureClasses.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// A 2 m panel bent round a quarter circle and on along a straight line, with bands.
TFurnPanel* BentPanel(TDesigner3D& DS)
{
  auto* panel = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  panel->SetThickness(16);
  panel->MakeRectangleContour(2000, 600);
  // One band for each of the four sides of the rectangle.
  for (int i = 0; i < 4; ++i) {
    TFurnButt* b = panel->Butts().Add();
    b->ElemIndex = i;
    b->Thickness = 2;
  }
  T2DElemList line;
  // The radius is 800, so the arc is about 1257 long. The line starts where the arc ends and
  // continues its tangent; together they measure about 2257, more than the panel's 2000.
  line.AddArc(T2DPoint(800, 0), T2DPoint(0, 800), T2DPoint(0, 0), true);
  line.AddLine(0, 800, -1000, 800);
  panel->SetBentContour(&line);
  return panel;
}

void BM_BendMesh(benchmark::State& State)
{
  TDesigner3D ds;
  TFurnPanel* panel = BentPanel(ds);
  size_t triangles = 0;
  for (auto _ : State) {
    State.PauseTiming();
    // Each pass starts from a mesh built flat, outside the timing. Without this rebuild, BendMesh
    // would be handed the mesh already bent by the pass before.
    panel->SetBent(false);
    panel->Build();
    panel->SetBent(true);
    State.ResumeTiming();
    panel->BendMesh();
    State.PauseTiming();
    // Reset on each pass, so the counter shows the triangles of one bent panel and not a sum over
    // the passes.
    triangles = 0;
    for (int i = 0; i < panel->TriListsCount(); ++i) {
      triangles += static_cast<size_t>(panel->GetTriList(i)->Count());
    }
    State.ResumeTiming();
  }
  State.counters["triangles"] = static_cast<double>(triangles);
}

BENCHMARK(BM_BendMesh)->Unit(benchmark::kMillisecond);

// 500 panels of 50 sizes, with facings, bands and a groove, placed and turned at random.
void BM_HashModel(benchmark::State& State)
{
  RegisterFurnitureClasses();
  TDesigner3D ds;
  std::mt19937 random(60);
  std::uniform_int_distribution<int> size(0, 49);
  std::uniform_real_distribution<double> place(-2000, 2000), angle(0, 6.28);
  std::vector<TFurnPanel*> panels;
  for (int n = 0; n < 500; ++n) {
    // Thickness, contour and facing all follow from k, so panels that draw the same k differ only
    // in place and angle. For example, k = 7 gives a 370 x 249 panel, 17 thick, faced with Oak.
    const int k = size(random);
    auto* p = TObject3D::CreateOwned<TFurnPanel>(ds.Model());
    p->SetThickness(16 + k % 3);
    p->SetMaterialName("Board");
    p->MakeRectangleContour(300 + 10 * k, 200 + 7 * k);
    TFurnPlastic* f = p->Plastics().Add();
    f->Material = k % 2 ? "Oak" : "Lacquer";
    f->Thickness = 0.6;
    // Steps by two, so the bands go on elements 0 and 2, two opposite sides.
    for (int e = 0; e < 4; e += 2) {
      TFurnButt* b = p->Butts().Add();
      b->ElemIndex = e;
      b->Material = "ABS";
      b->Thickness = 2;
    }
    TFurnCut* groove = p->Cuts().Add();
    // The groove is the same for all sizes and ends at 280, within the smallest contour of 300 x
    // 200.
    groove->Trajectory().AddLine(20, 50, 280, 50);
    groove->Contour().AddRectangle(-2, 10, 2, 16);
    p->SetPosition(TVector3d(place(random), place(random), place(random)));
    p->Rotate(ZAxis, angle(random));
    panels.push_back(p);
  }
  // One calculator serves all panels and passes, so whatever it keeps between calls carries over.
  // One iteration covers all 500 panels.
  THashCalculator calc(nullptr);
  for (auto _ : State) {
    for (TFurnPanel* p : panels) {
      benchmark::DoNotOptimize(calc.Hash(p));
    }
  }
  State.counters["panels"] = static_cast<double>(panels.size());
}

BENCHMARK(BM_HashModel)->Unit(benchmark::kMillisecond);

} // namespace
