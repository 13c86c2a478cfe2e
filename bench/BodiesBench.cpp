// Building parametric bodies: extruding a contour of 1,000 arcs at two accuracies and
// sweeping a profile along a path of 100 segments.
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Trajectory2D.h"
#include "kernel3d/tests/BodyTestSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// A closed ring of 1,000 half circles over the chords of a circle of radius 2000.
void AddArcRing(T2DElemList& List)
{
  constexpr int n = 1000;
  constexpr double r = 2000;
  for (int k = 0; k < n; ++k) {
    const double a0 = 2 * std::numbers::pi * k / n, a1 = 2 * std::numbers::pi * (k + 1) / n;
    const T2DPoint p1{r * std::cos(a0), r * std::sin(a0)}, p2{r * std::cos(a1), r * std::sin(a1)};
    List.AddArc(p1, p2, T2DPoint{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2}, false);
  }
}

void BM_ExtrudeThousandArcs(benchmark::State& State)
{
  TDesigner3D ds;
  auto body = TObject3D::Create<TAccurate<TExtrusionBody>>(&ds);
  body->Accuracy = State.range(0) / 10.0;
  body->SetThickness(16);
  AddArcRing(body->Contour());
  for (auto _ : State) {
    body->Build();
    benchmark::DoNotOptimize(body->TriCount());
  }
  State.counters["triangles"] = body->TriCount();
  State.SetLabel("accuracy " + std::to_string(body->Accuracy).substr(0, 3));
}
BENCHMARK(BM_ExtrudeThousandArcs)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_SweepAlongHundredSegments(benchmark::State& State)
{
  TDesigner3D ds;
  auto body = TObject3D::Create<T2DTrajectoryBody>(&ds);
  // A zigzag of 100 lines.
  for (int k = 0; k < 100; ++k) {
    body->Trajectory2D().AddLine(k * 100.0, (k % 2) * 50.0, (k + 1) * 100.0, ((k + 1) % 2) * 50.0);
  }
  body->Contour2D().AddRoundRect(0, 0, 20, 30, 5);
  for (auto _ : State) {
    body->Build();
    benchmark::DoNotOptimize(body->TriCount());
  }
  State.counters["triangles"] = body->TriCount();
}
BENCHMARK(BM_SweepAlongHundredSegments)->Unit(benchmark::kMillisecond);

} // namespace
