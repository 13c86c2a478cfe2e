// The face highlight of the measuring command on a finely tessellated mesh: a box of
// 100 000 triangles whose picked face holds a sixth of them, the rest on five other
// faces. The highlight tests every triangle against the picked plane.
#include "editors3d/measure/Measure3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A face of the box: Cells x Cells quads of two triangles each on the plane through
// Origin spanned by U and V.
void AddGrid(TTriangleList* List, const TVector3d& Origin, const TVector3d& U, const TVector3d& V, int Cells)
{
  for (int i = 0; i < Cells; ++i)
    for (int j = 0; j < Cells; ++j) {
      const TVector3d a = Origin + U * (double(i) / Cells) + V * (double(j) / Cells);
      const TVector3d b = a + U * (1.0 / Cells), c = b + V * (1.0 / Cells), d = a + V * (1.0 / Cells);
      List->Add(a, b, c);
      List->Add(a, c, d);
    }
}

} // namespace

static void BM_FaceHighlight(benchmark::State& State)
{
  const int cells = static_cast<int>(State.range(0));
  TDesigner3D ds;
  auto* mesh = TObject3D::CreateOwned<TTriMesh>(ds.Model());
  TTriangleList* list = mesh->AddTriList();
  const TVector3d x(800, 0, 0), y(0, 600, 0), z(0, 0, 400);
  AddGrid(list, {0, 0, 0}, y, x, cells);
  AddGrid(list, z, x, y, cells);
  AddGrid(list, {0, 0, 0}, x, z, cells);
  AddGrid(list, y, z, x, cells);
  AddGrid(list, {0, 0, 0}, z, y, cells);
  AddGrid(list, x, y, z, cells);
  mesh->SizeChanged();
  auto* highlight = TObject3D::CreateOwned<TSelectedPlaneObject>(ds.Model()->Temp());
  for (auto _ : State) {
    highlight->Make(TVector3d(300, 200, 400), TVector3d(0, 0, 1), mesh);
    benchmark::DoNotOptimize(highlight->TriCount());
  }
  State.counters["triangles"] = mesh->TriCount();
  State.counters["highlighted"] = highlight->TriCount();
  State.SetItemsProcessed(State.iterations() * mesh->TriCount());
}
// 6 faces x 2 x 91 x 91 = 99 372 triangles.
BENCHMARK(BM_FaceHighlight)->Arg(91)->Unit(benchmark::kMillisecond);
