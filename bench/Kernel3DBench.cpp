// Scene tree costs: creating, moving and freeing many objects, and a ray cast through a
// model of a thousand boxes in nested groups.
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int ManyObjects = 100000;

void BM_CreateMoveFree(benchmark::State& state)
{
  for (auto _ : state) {
    TDesigner3D ds;
    T3DObjectList* from = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
    T3DObjectList* to = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
    // Update blocks collapse the box work of every change into one per list.
    ds.Model()->BeginUpdate();
    from->BeginUpdate();
    to->BeginUpdate();
    from->Reserve(ManyObjects);
    for (int i = 0; i < ManyObjects; ++i) {
      TObject3D::CreateOwned<TObject3D>(from)->SetPosition({double(i), 0, 0});
    }
    // Moved from the end, as a selection is moved between groups.
    while (from->Count() > 0) {
      TObject3D* o = from->GetObjectByIndex(from->Count() - 1);
      o->SetOwner(to);
      o->Translate(0, 1, 0);
    }
    to->Clear();
    to->EndUpdate(true);
    from->EndUpdate(true);
    ds.Model()->EndUpdate(true);
    benchmark::DoNotOptimize(ds.UIDGen()->CurrentValue());
  }
  state.SetItemsProcessed(state.iterations() * ManyObjects);
}
BENCHMARK(BM_CreateMoveFree)->Unit(benchmark::kMillisecond);

void AddBox(T3DObjectList* Owner, const TVector3d& Lo, const TVector3d& Hi)
{
  auto* mesh = TObject3D::CreateOwned<TTriMesh>(Owner);
  TTriangleList* list = mesh->AddTriList();
  auto c = [&](int i) { return TVector3d{(i & 1) ? Hi.x : Lo.x, (i & 2) ? Hi.y : Lo.y, (i & 4) ? Hi.z : Lo.z}; };
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    list->Add(c(f[0]), c(f[1]), c(f[2]));
    list->Add(c(f[0]), c(f[2]), c(f[3]));
  }
  mesh->SizeChanged();
}

void BM_RayThroughModel(benchmark::State& state)
{
  TDesigner3D ds;
  ds.Model()->BeginUpdate();
  // 10 groups of 10 rows of 10 boxes: 1,000 objects under two levels of lists.
  for (int g = 0; g < 10; ++g) {
    auto* group = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
    group->SetPosition({0, 0, g * 100.0});
    for (int r = 0; r < 10; ++r) {
      auto* row = TObject3D::CreateOwned<T3DObjectList>(group);
      row->SetPosition({0, r * 100.0, 0});
      for (int b = 0; b < 10; ++b) {
        AddBox(row, {b * 100.0, 0, 0}, {b * 100.0 + 50, 50, 50});
      }
    }
  }
  ds.Model()->EndUpdate(true);
  int hits = 0;
  for (auto _ : state) {
    TRayInfo* ray = ds.Model()->RayModelIntersect({525, 525, 5000}, {0, 0, -1}, 1e6, false);
    hits += ray->Intersected() ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RayThroughModel)->Unit(benchmark::kMicrosecond);

}  // namespace
