// Costs of the contour algorithms on large outlines: Boolean operations and offsets of
// polygons with many elements, and the ordering of deeply nested contours.
#include "geometry/ContourBoolean.h"
#include "geometry/ContourOffset.h"
#include "geometry/ContourOrder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// A regular polygon of n lines, counter-clockwise, turned by Phase.
void AddPolygon(T2DElemList& list, int n, double radius, T2DPoint center, double phase)
{
  // The end angle of one line and the start angle of the next come from the same expression, so
  // neighbouring lines share their corner. The last line ends a full turn after the first begins,
  // which closes the outline to within rounding.
  for (int i = 0; i < n; ++i) {
    const double a1 = phase + 2 * std::numbers::pi * i / n;
    const double a2 = phase + 2 * std::numbers::pi * (i + 1) / n;
    list.AddLine(PolarPoint2D(center, radius, a1), PolarPoint2D(center, radius, a2));
  }
}

void BM_ContourBoolean(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Both polygons are rebuilt for every iteration with the clock stopped, so each operation
    // starts from fresh operands and their construction is not measured.
    state.PauseTiming();
    T2DElemList a, b;
    AddPolygon(a, n, 100, {0, 0}, 0);
    // The centres are about 61 apart, less than the two radii together, so the outlines cross. The
    // turn of 0.3 / n is roughly a twentieth of the angle between corners and keeps the sides of
    // the two polygons from being parallel.
    AddPolygon(b, n, 100, {60, 10}, 0.3 / n);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ContourBoolean(a, b, static_cast<int>(state.range(1))));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ContourBoolean)
    ->ArgsProduct({{100, 1000, 5000}, {ContourDifference, ContourUnion}})
    ->Unit(benchmark::kMillisecond);

void BM_OffsetContour(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  const bool cornerMode = state.range(1) != 0;
  T2DElemList src;
  AddPolygon(src, n, 100, {0, 0}, 0);
  for (auto _ : state) {
    T2DElemList dest;
    // The point (95, 0) lies inside the outline, 5 from its corner at (100, 0).
    OffsetContour(src, dest, {95, 0}, 0, cornerMode, 2);
    benchmark::DoNotOptimize(dest.Count());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_OffsetContour)->ArgsProduct({{100, 1000, 5000}, {1, 0}})->Unit(benchmark::kMillisecond);

// Nested rectangles given innermost first, every other one clockwise.
void AddNestedRectangles(T2DElemList& list, int n)
{
  for (int i = 0; i < n; ++i) {
    // Each rectangle is built in its own list because InvertDirection is called on a whole list;
    // calling it on the common one would also involve the rectangles already added. Half sizes
    // grow by 1, so number 0 spans -1 to 1 and number 1, reversed, spans -2 to 2.
    T2DElemList one;
    const double h = 1.0 + i;
    one.AddRectangle(-h, -h, h, h);
    if (i % 2 == 1) {
      one.InvertDirection();
    }
    list.AddList(one, true);
  }
}

void BM_OrderNestedRectangles(benchmark::State& state)
{
  T2DElemList input;
  AddNestedRectangles(input, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TContoursList contours;
    contours.AddAndOrder(input);
    benchmark::DoNotOptimize(contours.Count());
  }
}
BENCHMARK(BM_OrderNestedRectangles)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// Every rectangle directly encloses just the next smaller one, so the nesting is as deep as the
// argument: 2000 levels for the larger run.
void BM_NestedTreeOfRectangles(benchmark::State& state)
{
  T2DElemList input;
  AddNestedRectangles(input, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TNestedContour root;
    root.OrderContoursRecursive(input);
    benchmark::DoNotOptimize(root.ChildCount());
  }
}
BENCHMARK(BM_NestedTreeOfRectangles)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
