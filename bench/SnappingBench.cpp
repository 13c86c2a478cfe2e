// Snapping as it runs on every mouse move: FindBindingPoint with every kind requested on
// a model of 1,000,000 triangles (1,000 sheets of 1,000 triangles, each with its four
// border lines and a centre point), in parallel and in perspective projection.
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A sheet of 10 x 50 quads (1,000 triangles) in the plane z = 0, size 50 x 50.
void AddSheet(T3DObjectList* Owner, const TVector3d& At)
{
  auto* mesh = TObject3D::CreateOwned<TTriMesh>(Owner);
  mesh->SetPosition(At);
  TTriangleList* list = mesh->AddTriList();
  list->SetCapacity(1000);
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 50; ++j) {
      const TVector3d p{i * 5.0, j * 1.0, 0};
      list->Add(p, p + TVector3d(5, 0, 0), p + TVector3d(5, 1, 0));
      list->Add(p, p + TVector3d(5, 1, 0), p + TVector3d(0, 1, 0));
    }
  }
  T3DEdgeList* edges = mesh->Edges();
  edges->AddLine({0, 0, 0}, {50, 0, 0});
  edges->AddLine({50, 0, 0}, {50, 50, 0});
  edges->AddLine({50, 50, 0}, {0, 50, 0});
  edges->AddLine({0, 50, 0}, {0, 0, 0});
  edges->AddPoint(25, 25, 0);
  mesh->SizeChanged();
}

struct TSnapModel {
  TSnapModel()
  {
    ds.SetWindowSize(1280, 800);
    ds.Model()->BeginUpdate();
    // 10 groups of 10 rows of 10 sheets.
    for (int g = 0; g < 10; ++g) {
      auto* group = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
      group->SetPosition({0, g * 600.0, 0});
      for (int r = 0; r < 10; ++r) {
        auto* row = TObject3D::CreateOwned<T3DObjectList>(group);
        row->SetPosition({0, r * 60.0, 0});
        for (int s = 0; s < 10; ++s) {
          AddSheet(row, {s * 60.0, 0, 0});
        }
      }
    }
    ds.Model()->EndUpdate(true);
    ds.Camera()->Update();
  }
  TDesigner3D ds;
};

TSnapModel& Model()
{
  static auto model = std::make_unique<TSnapModel>();
  return *model;
}

void RunSnapping(benchmark::State& state, bool Perspective)
{
  TDesigner3D& ds = Model().ds;
  ds.SetPerspective(Perspective);
  ds.ViewAll(-1, false);
  const TBindPointTypes all = BindPointBit(bptEnd) | BindPointBit(bptMiddle) | BindPointBit(bptCenter) |
                              BindPointBit(bptIntersection) | BindPointBit(bptCorner);
  int x = 0;
  int found = 0;
  for (auto _ : state) {
    // The cursor sweeps the window as a mouse would.
    x = (x + 37) % 1280;
    TVector3d pos;
    double distance = 10;
    TBindPointType kind = bptEnd;
    found += ds.FindBindingPoint({x, 400}, pos, all, distance, kind, nullptr, nullptr) ? 1 : 0;
  }
  benchmark::DoNotOptimize(found);
}

void BM_FindBindingPointParallel(benchmark::State& state) { RunSnapping(state, false); }
void BM_FindBindingPointPerspective(benchmark::State& state) { RunSnapping(state, true); }
BENCHMARK(BM_FindBindingPointParallel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindBindingPointPerspective)->Unit(benchmark::kMillisecond);

}  // namespace
