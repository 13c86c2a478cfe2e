// The contour editor's work per mouse move and per committed change: FindBindPoint2D
// (contour ends and middles, extra points, crossings of the elements near the cursor
// with each other and with the model's straight edges) on a closed contour of 1,000
// and 10,000 lines, searched within the forthcoming capture distance, at points that
// walk around the contour; and the history after 500 recorded steps of a contour of
// 2,000 lines: the time of one more step (Changed) and the memory the steps hold.
#include "editors3d/contour/ContourEditor.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "view3d/ActionOptions.h"

#include "view3d/tests/TestActionView.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

namespace {

// A regular polygon of N sides, radius 1000.
void AddPolygon(T2DElemList& List, int N)
{
  auto corner = [N](int i) {
    const double a = 2 * std::numbers::pi * i / N;
    return T2DPoint(1000 * std::cos(a), 1000 * std::sin(a));
  };
  for (int i = 0; i < N; ++i)
    List.AddLine(corner(i), corner((i + 1) % N));
}

struct TEditorScene {
  explicit TEditorScene(int N)
  {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    EnsureHeadlessApplication();
    DS = View.DS();
    Options = std::make_unique<TActionOptions>(DS, nullptr, nullptr);
    Options->SetGridEnabled(false);
    Body = TObject3D::CreateOwned<TExtrusionBody>(DS->Model());
    Body->SetThickness(16);
    AddPolygon(Body->Contour(), N);
    Body->FullBuild();
    DS->Camera()->Update();
    Editor = TBaseAction::New<TContourEditorAction>(&View, nullptr, Options.get(), nullptr);
    Editor->Edit(Body, &Body->Contour());
  }
  ~TEditorScene()
  {
    TBaseAction* editor = Editor;
    TBaseAction::CancelAndNil(editor);
    DrainPosted();
  }
  TTestActionView View{400, 300};
  TDesigner3D* DS = nullptr;
  std::unique_ptr<TActionOptions> Options;
  TExtrusionBody* Body = nullptr;
  TContourEditorAction* Editor = nullptr;
};

void BM_FindBindPoint2D(benchmark::State& State)
{
  const int n = static_cast<int>(State.range(0));
  TEditorScene scene(n);
  const double distance = scene.Editor->MMPerPixel() * scene.Options->CaptureDistance() * 5;
  int i = 0, found = 0;
  for (auto _ : State) {
    // Beside a corner of the contour, a little off it.
    const double a = 2 * std::numbers::pi * (i++ % n) / n + 0.3 / n;
    T2DPoint p(1003 * std::cos(a), 1003 * std::sin(a));
    double d = distance;
    TBindPointType type = bptEnd;
    found += scene.Editor->FindBindPoint2D(p, d, type);
    benchmark::DoNotOptimize(p);
  }
  State.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
  State.counters["elements"] = n;
}
BENCHMARK(BM_FindBindPoint2D)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 500 steps of a 2,000-line contour, one line moved each step.
void BM_HistoryChanged(benchmark::State& State)
{
  constexpr int Lines = 2000, Steps = 500;
  T2DElemList aux;
  const size_t before = mallinfo2().uordblks;
  auto contour = std::make_unique<TEditedContour>(&aux);
  AddPolygon(*contour, Lines);
  for (int s = 0; s < Steps; ++s) {
    (*contour)[s % Lines]->Move({0.5, 0});
    contour->Changed();
  }
  const size_t held = mallinfo2().uordblks - before;
  int s = Steps;
  for (auto _ : State) {
    (*contour)[s++ % Lines]->Move({0.5, 0});
    contour->Changed();
    State.PauseTiming();
    // Back to 500 steps, so that every timed step sees the same history.
    contour = std::make_unique<TEditedContour>(&aux);
    AddPolygon(*contour, Lines);
    for (int k = 0; k < Steps; ++k)
      contour->Changed();
    State.ResumeTiming();
  }
  State.counters["steps"] = Steps;
  State.counters["history_MB"] = static_cast<double>(held) / (1024.0 * 1024.0);
  State.counters["bytes_per_element"] =
      static_cast<double>(held) / static_cast<double>(Lines) / static_cast<double>(Steps + 1);
}
BENCHMARK(BM_HistoryChanged)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace
