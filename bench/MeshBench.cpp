// Mesh costs: pairing the feature edges of a 200,000-triangle smooth grid and saving and
// loading its triangle list in the plain stream layout.
#include "kernel3d/Silhouette.h"
#include "kernel3d/TriMesh.h"
#include "persistence/Stream.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A wavy sheet of 2 x Cells x Cells triangles with vertex normals of the surface.
void FillSheet(TTriangleList& list, int Cells)
{
  // The height is z = 3 sin(0.05 i) cos(0.05 j). Every vertex is computed from its integer
  // indices, so neighbouring cells get bit-identical coordinates along a shared edge.
  auto point = [](int i, int j) { return TVector3d(i, j, 3 * std::sin(i * 0.05) * std::cos(j * 0.05)); };
  // The vector is (-dz/di, -dz/dj, 1) scaled to length 1. The factor 0.15 is the height 3 times
  // the frequency 0.05, so a change to the surface above has to be repeated here.
  auto normal = [](int i, int j) {
    const TVector3d n(-0.15 * std::cos(i * 0.05) * std::cos(j * 0.05), 0.15 * std::sin(i * 0.05) * std::sin(j * 0.05), 1);
    return n / n.Length();
  };
  list.SetCapacity(2 * Cells * Cells);
  for (int i = 0; i < Cells; ++i) {
    for (int j = 0; j < Cells; ++j) {
      // Both triangles of a cell share the diagonal from (i, j) to (i + 1, j + 1) and run along it
      // in opposite directions, which gives the whole sheet one winding.
      T3DTriangle* a = list.Add(point(i, j), point(i + 1, j), point(i + 1, j + 1));
      a->Normal1 = normal(i, j);
      a->Normal2 = normal(i + 1, j);
      a->Normal3 = normal(i + 1, j + 1);
      T3DTriangle* b = list.Add(point(i + 1, j + 1), point(i, j + 1), point(i, j));
      b->Normal1 = normal(i + 1, j + 1);
      b->Normal2 = normal(i, j + 1);
      b->Normal3 = normal(i, j);
    }
  }
}

constexpr int Cells = 317;  // 2 x 317 x 317 = 200,978 triangles

void BM_FeatureEdgePairing(benchmark::State& state)
{
  TTriangleList list(nullptr, static_cast<TMaterial*>(nullptr));
  FillSheet(list, Cells);
  for (auto _ : state) {
    benchmark::DoNotOptimize(TTriangleEdges::SetEdges(&list, true, nullptr, 1.0));
  }
  state.SetItemsProcessed(state.iterations() * list.Count());
}
BENCHMARK(BM_FeatureEdgePairing)->Unit(benchmark::kMillisecond);

void BM_SilhouettePairing(benchmark::State& state)
{
  TTriangleList list(nullptr, static_cast<TMaterial*>(nullptr));
  FillSheet(list, Cells);
  for (auto _ : state) {
    // Called on every pass, so that PrepareBoundary meets a list just marked as changed; its own
    // cost is part of the measured time.
    list.Changed();
    list.PrepareBoundary({0.3, 0.4, 0.5});
  }
  state.SetItemsProcessed(state.iterations() * list.Count());
}
BENCHMARK(BM_SilhouettePairing)->Unit(benchmark::kMillisecond);

void BM_TriangleListSave(benchmark::State& state)
{
  TTriangleList list(nullptr, static_cast<TMaterial*>(nullptr));
  FillSheet(list, Cells);
  int64_t bytes = 0;
  for (auto _ : state) {
    // A new stream for each pass, so the growth of its memory is timed with the writing.
    TMemoryStream s;
    list.SaveToStream(s);
    bytes += s.GetSize();
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_TriangleListSave)->Unit(benchmark::kMillisecond);

void BM_TriangleListLoad(benchmark::State& state)
{
  TTriangleList list(nullptr, static_cast<TMaterial*>(nullptr));
  FillSheet(list, Cells);
  TMemoryStream s;
  list.SaveToStream(s);
  TTriangleList back(nullptr, static_cast<TMaterial*>(nullptr));
  for (auto _ : state) {
    // Saving and each load leave the position behind the data, so every pass has to rewind first.
    s.SetPosition(0);
    back.LoadFromStream(s);
  }
  state.SetBytesProcessed(state.iterations() * s.GetSize());
}
BENCHMARK(BM_TriangleListLoad)->Unit(benchmark::kMillisecond);

}  // namespace
