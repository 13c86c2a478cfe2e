// Speed of the inner loops of picking and ray tracing: the ray-triangle test, and the
// quartic solver behind ellipse intersections.
#include "geometry/Geometry3D.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

struct TTriangle {
  TVector3d v0, v1, v2;
};

// A ray against a soup of triangles, keeping the nearest hit as a ray query does.
void BM_RayTriangleIntersect(benchmark::State& state)
{
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(-10, 10);
  std::vector<TTriangle> triangles(static_cast<size_t>(state.range(0)));
  for (auto& t : triangles) {
    const TVector3d c{coord(rng), coord(rng), coord(rng)};
    t = {c, c + TVector3d{coord(rng), coord(rng), 0} * 0.2, c + TVector3d{0, coord(rng), coord(rng)} * 0.2};
  }
  const TVector3d origin{0, 0, -50};
  const TVector3d dir = TVector3d{0.01, 0.02, 1}.NormalizeVec();
  for (auto _ : state) {
    double nearest = HugeValue;
    int hits = 0;
    for (const auto& t : triangles)
      hits += RayTriangleIntersect(origin, dir, t.v0, t.v1, t.v2, nearest);
    benchmark::DoNotOptimize(nearest);
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RayTriangleIntersect)->Arg(1000)->Arg(100000);

// Quartics with four, two and no real roots, as ellipse intersections produce them.
void BM_SolveQuarticEquation(benchmark::State& state)
{
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> root(-5, 5);
  struct TCoeffs {
    double a, b, c, d, e;
  };
  std::vector<TCoeffs> cases;
  for (int i = 0; i < 1024; ++i) {
    // (x^2 + p1 x + q1)(x^2 + p2 x + q2) with real or complex pairs.
    const double p1 = root(rng), q1 = root(rng), p2 = root(rng), q2 = root(rng);
    cases.push_back({1, p1 + p2, q1 + q2 + p1 * p2, p1 * q2 + p2 * q1, q1 * q2});
  }
  size_t i = 0;
  for (auto _ : state) {
    const TCoeffs& k = cases[i++ & 1023];
    double x1 = 0, x2 = 0, x3 = 0, x4 = 0;
    try {
      benchmark::DoNotOptimize(SolveQuarticEquation(k.a, k.b, k.c, k.d, k.e, x1, x2, x3, x4));
    } catch (const EMLibError&) {
    }
    benchmark::DoNotOptimize(x1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SolveQuarticEquation);

}  // namespace
