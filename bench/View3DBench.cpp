// The outline of a grid of quads (two triangles each) as the renderer's outline cache
// asks for it, by grid size.
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "kernel3d/BoundaryDetection.h"

#include <benchmark/benchmark.h>

static void BM_BoundaryOfGrid(benchmark::State& State)
{
  const int n = static_cast<int>(State.range(0));
  TDesigner3D ds;
  TTriMesh* mesh = TObject3D::CreateOwned<TTriMesh>(ds.Model());
  TTriangleList* list = mesh->AddTriList();
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      list->Add({double(i), double(j), 0}, {i + 1.0, double(j), 0}, {i + 1.0, j + 1.0, 0});
      list->Add({i + 1.0, j + 1.0, 0}, {double(i), j + 1.0, 0}, {double(i), double(j), 0});
    }
  TBoundaryDetection detector;
  detector.SetTransformMatrix(IdentityMatrix);
  for (auto _ : State) {
    detector.Render(list);
    benchmark::DoNotOptimize(detector.Boundary().data());
  }
  State.counters["segments"] = static_cast<double>(detector.Boundary().size());
  State.SetItemsProcessed(State.iterations() * 2 * n * n);
}
BENCHMARK(BM_BoundaryOfGrid)->Arg(10)->Arg(50)->Arg(150);
