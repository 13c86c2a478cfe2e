// Boolean operation costs: a subtraction of two subdivided boxes overlapping at a corner
// (about 1,000, 10,000 and 100,000 triangles each), the overlap test of two panels
// meeting in a joint, and inside-test queries against the triangle count of the index.
#include "kernel3d/CSG.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/tests/CSGTestSupport.h"

#include <benchmark/benchmark.h>

#include <tuple>

namespace {

TSolidBody* MakeBox(TDesigner3D& DS, const TVector3d& Lo, const TVector3d& Hi, int N)
{
  auto* body = TObject3D::CreateOwned<TSolidBody>(DS.Model());
  TTriangleList* list = body->AddTriList();
  list->SetCapacity(12 * N * N);
  AddGridBox(list, Lo, Hi, N);
  return body;
}

// Cells per face side for about the wanted number of triangles (12 N^2).
int CellsFor(int64_t Triangles)
{
  int n = 1;
  while (12 * (n + 1) * (n + 1) <= Triangles) {
    ++n;
  }
  return n;
}

void BM_SubtractCorner(benchmark::State& state)
{
  const int n = CellsFor(state.range(0));
  TDesigner3D ds;
  int64_t left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ds.Model()->Clear();
    TSolidBody* a = MakeBox(ds, TVector3d(0, 0, 0), TVector3d(1000, 1000, 1000), n);
    // Cell lines of the two boxes do not meet: every cut is a general one.
    TSolidBody* b = MakeBox(ds, TVector3d(503.7, 497.1, 511.3), TVector3d(1503.7, 1497.1, 1511.3), n);
    TCSGOperator op;
    op.Operand1()->AddObject(a);
    op.Operand2()->AddObject(b);
    state.ResumeTiming();
    left = op.Apply();
    benchmark::DoNotOptimize(left);
  }
  state.counters["triangles_per_box"] = static_cast<double>(12 * n * n);
  state.counters["triangles_left"] = static_cast<double>(left);
}
BENCHMARK(BM_SubtractCorner)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_IntersectPanelPair(benchmark::State& state)
{
  TDesigner3D ds;
  // A shelf and a side panel entering it 5 mm: the inspector's kind of pair.
  TSolidBody* shelf = MakeBox(ds, TVector3d(0, 0, 0), TVector3d(600, 400, 16), 1);
  TSolidBody* side = MakeBox(ds, TVector3d(100, 0, 11), TVector3d(116, 400, 700), 1);
  bool hit = false;
  for (auto _ : state) {
    TCSGOperator op;
    op.Operand1()->AddObject(shelf);
    op.Operand2()->AddObject(side);
    hit = op.Intersect(0.1);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["overlap"] = hit;
}
BENCHMARK(BM_IntersectPanelPair)->Unit(benchmark::kMicrosecond);

void BM_InsideQueries(benchmark::State& state)
{
  const int n = CellsFor(state.range(0));
  TDesigner3D ds;
  TSolidBody* box = MakeBox(ds, TVector3d(0, 0, 0), TVector3d(1000, 1000, 1000), n);
  TCSGOperand operand;
  operand.AddObject(box);
  TRandomGenerator random(1);
  TCSGKDTree tree(random, &operand);
  TRandomGenerator points(2);
  auto point = [&] { return TVector3d(points.Random(), points.Random(), points.Random()) * 1400 - 200; };
  // The index splits on the first queries: warm it up.
  for (int i = 0; i < 2000; ++i) {
    tree.IsPointInside(point());
  }
  int inside = 0;
  for (auto _ : state) {
    inside += tree.IsPointInside(point());
  }
  benchmark::DoNotOptimize(inside);
  state.SetItemsProcessed(state.iterations());
  state.counters["triangles"] = static_cast<double>(12 * n * n);
}
BENCHMARK(BM_InsideQueries)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
