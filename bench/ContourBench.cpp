// Costs of the plane contour work that panels and drawings repeat most: growing point
// lists, approximating circles, chaining loose elements and point-in-contour tests.
#include "geometry/ElemList2D.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// A regular polygon of n lines about the origin, counter-clockwise.
void AddPolygon(T2DElemList& list, int n, double radius)
{
  // Neighbouring lines share exactly equal corners, since the end angle of line i and the start
  // angle of line i + 1 come from the same expression. The last line ends at the angle 2 pi
  // instead of 0, so the outline closes only to rounding: with radius 100 its end y is about
  // -2e-14, not 0.
  for (int i = 0; i < n; ++i) {
    const double a1 = 2 * std::numbers::pi * i / n;
    const double a2 = 2 * std::numbers::pi * (i + 1) / n;
    list.AddLine(radius * std::cos(a1), radius * std::sin(a1), radius * std::cos(a2), radius * std::sin(a2));
  }
}

void BM_FastListAdd(benchmark::State& state)
{
  for (auto _ : state) {
    // A new list on every pass, so growth from empty is what gets timed.
    TVectorList list;
    for (int i = 0; i < state.range(0); ++i) {
      list.Add(i, i, i);
    }
    benchmark::DoNotOptimize(list.PFirst());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FastListAdd)->Arg(100)->Arg(100000);

void BM_CircleApproximate(benchmark::State& state)
{
  T2DCircle circle;
  circle.CirRadius = 100;
  TVectorList points;
  for (auto _ : state) {
    points.SetCount(0);
    circle.Approximate(0.01, points, 0);
    benchmark::DoNotOptimize(points.PLast());
  }
}
BENCHMARK(BM_CircleApproximate);

void BM_PointInside(benchmark::State& state)
{
  T2DElemList contour;
  AddPolygon(contour, static_cast<int>(state.range(0)), 100);
  contour.AddCircle(0, 0, 10);
  double x = 0;
  for (auto _ : state) {
    // x climbs by 0.37 and returns to 0 once past 90, so it peaks near 90.28. At y = 3 each point
    // is inside the outline, and those with x below about 9.5 are inside the circle too.
    x = x > 90 ? 0 : x + 0.37;
    benchmark::DoNotOptimize(contour.IsPointInside({x, 3}));
  }
}
BENCHMARK(BM_PointInside)->Arg(16)->Arg(1000);

void BM_OrderContours(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    T2DElemList source;
    AddPolygon(source, n, 100);
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) {
      order[i] = i;
    }
    // The generator is made anew with a fixed seed, so every pass orders the same permutation.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    T2DElemList list;
    for (int i : order) {
      list.AddCopy(*source[i]);
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(list.OrderContours(true));
  }
}
BENCHMARK(BM_OrderContours)->Arg(64)->Arg(512);

}  // namespace
