// Speed of the hatch drawing (per draw of one hatch of 100 to 10k boundary pieces at
// two steps and two scales), of closing a contour by a click in drawings of 1k to 100k
// elements, and of the spline trace of curves 1e3 and 1e7 drawing units long.
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/view/DraftCanvas.h"
#include "draftcmds/contours/ContourSearch.h"
#include "draftcmds/contours/Hatching.h"
#include "draftcmds/splines/SplineCurve.h"
#include "PeerReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

class TCountingCanvas : public IDraftCanvas {
public:
  long Lines = 0;
  int Width() const override { return 1366; }
  int Height() const override { return 768; }
  void SetPen(TColor, TPenMode, int, TPenStyle) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override { ++Lines; }
  void Ellipse(int, int, int, int) override {}
  void Polygon(const std::vector<TCanvasPoint>&, bool) override {}
  void TextOut(int, int, const std::string&) override {}
  void Fill(TColor) override {}
};

// A hatch of Pieces boundary lines round a circle of radius 100 / Scale, drawn at Step
// paper millimetres; the window holds the whole hatch.
void BM_DrawHatch(benchmark::State& State)
{
  const int pieces = int(State.range(0));
  const double step = double(State.range(1)) / 10;
  const double scale = double(State.range(2)) / 10;
  TEditorContext c{EmptyDraftServices()};
  TEditorScope scope(c);
  TCountingCanvas canvas;
  c.CanvasTek = &canvas;
  c.Drafting.MstbTek = scale;
  c.PixPerMmX = c.PixPerMmY = 96 / 25.4;
  c.SetPaint(nullptr, 1366, 768);
  c.Xokno = c.Yokno = -1000 / scale;
  c.KFokno = 0.3;
  c.UpdateWorldWindow();
  c.WinMin = {-1e9, -1e9};
  c.WinMax = {1e9, 1e9};
  TOblBufer boundary(ScratchLayerNumber);
  c.NotDraw = true;
  const double r = 100 / scale;
  for (int i = 0; i < pieces; ++i) {
    const double a1 = 2 * std::numbers::pi * i / pieces, a2 = 2 * std::numbers::pi * (i + 1) / pieces;
    AddLin(boundary, TLinSpec{{}, 10, {{r * std::cos(a1), r * std::sin(a1)}, {r * std::cos(a2), r * std::sin(a2)}}, -1,
                              0, 0});
  }
  for (auto _ : State)
    DrawHatch(1, 30, boundary, 1, 0, step);
  State.counters["strokes/draw"] = double(canvas.Lines) / double(State.iterations());
}
BENCHMARK(BM_DrawHatch)
    ->ArgsProduct({{100, 1000, 10000}, {30, 5}, {10, 1}})
    ->ArgNames({"pieces", "step_x10", "scale_x10"})
    ->Unit(benchmark::kMicrosecond);

// A rectangle cut by long lines, among short lines scattered away from it: the click
// closes the rectangle's face.
TContourBoundary RectangleAmongLines(int Elements)
{
  TContourBoundary b;
  auto line = [&](double x1, double y1, double x2, double y2) {
    Primitiv p;
    p.npr = 1;
    p.tl = 1;
    p.L = {{x1, y1}, {x2, y2}};
    b.push_back(p);
  };
  line(-10, 0, 110, 0);
  line(100, -10, 100, 60);
  line(110, 50, -10, 50);
  line(0, 60, 0, -10);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0, 10000);
  while (int(b.size()) < Elements) {
    const double x = 200 + u(rng), y = 200 + u(rng);
    line(x, y, x + 3, y + 2);
  }
  return b;
}

bool CloseByClick(const TContourBoundary& B)
{
  Primitiv found = B[0];
  found.pl = {30, 0};
  TOblBufer select(ScratchLayerNumber);
  TContourSearch s;
  s.Boundary = &B;
  s.Select = &select;
  int mode = 4;
  return s.FindContourByPoint(mode, found, {30, 20});
}

// The walk alone, the boundary's grid made at the first click: the work of a click
// follows the face, so the time is about the same at every size.
void BM_CloseContour(benchmark::State& State)
{
  TEditorContext c{EmptyDraftServices()};
  TEditorScope scope(c);
  const TContourBoundary b = RectangleAmongLines(int(State.range(0)));
  for (auto _ : State)
    benchmark::DoNotOptimize(CloseByClick(b));
}
BENCHMARK(BM_CloseContour)->Arg(1000)->Arg(10000)->Arg(100000)->ArgName("elements")->Unit(benchmark::kMicrosecond);

// The first click on a new boundary: its grid made (linear in the drawing), then the
// walk.
void BM_CloseContourFirstClick(benchmark::State& State)
{
  TEditorContext c{EmptyDraftServices()};
  TEditorScope scope(c);
  const TContourBoundary made = RectangleAmongLines(int(State.range(0)));
  for (auto _ : State) {
    State.PauseTiming();
    TContourBoundary b = made;
    State.ResumeTiming();
    benchmark::DoNotOptimize(CloseByClick(b));
  }
}
BENCHMARK(BM_CloseContourFirstClick)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("elements")
    ->Unit(benchmark::kMicrosecond);

// A natural spline through four points whose chord is Length long.
void BM_SplineTrace(benchmark::State& State)
{
  const double length = std::pow(10.0, double(State.range(0)));
  const double xs[] = {0, length / 3, 2 * length / 3, length};
  const double ys[] = {0, length / 10, -length / 10, 0};
  size_t points = 0;
  std::vector<std::array<double, 2>> out;
  for (auto _ : State) {
    TSplineWork w;
    BuildSplineCoefs(1, w, 4, xs, ys);
    out.clear();
    TraceSpline(w, 4, xs, ys, out);
    points = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  State.counters["points"] = double(points);
}
BENCHMARK(BM_SplineTrace)->Arg(3)->Arg(7)->ArgName("log10_length")->Unit(benchmark::kMicrosecond);

// The click's rows with their growth from 10k to 100k elements and the aim.
class TCloseReporter : public TPeerReporter {
public:
  void PrintGrowth() const
  {
    for (const auto& [name, times] : FTimes) {
      std::printf("\n%-28s", name.c_str());
      for (const auto& [n, t] : times)
        std::printf("  %d: %.1f us", n, t * 1e6);
      const auto a = times.find(10000), b = times.find(100000);
      if (a != times.end() && b != times.end())
        std::printf("  growth n^%.2f from 10k to 100k", std::log(b->second / a->second) / std::log(10.0));
    }
    std::printf("\naim: the walk near-linear in the elements near the click (flat across drawing sizes); the first "
                "click also makes the grid, linear in the drawing\n");
  }

protected:
  void Measured(const std::string& Name, double Seconds) override
  {
    const size_t at = Name.find("/elements:");
    if (Name.rfind("BM_CloseContour", 0) != 0 || at == std::string::npos)
      return;
    auto& times = FTimes[Name.substr(0, at)];
    const int n = std::stoi(Name.substr(at + 10));
    const auto known = times.find(n);
    times[n] = known == times.end() ? Seconds : std::min(known->second, Seconds);
  }

private:
  std::map<std::string, std::map<int, double>> FTimes;
};

} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  TCloseReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintGrowth();
  benchmark::Shutdown();
  return 0;
}
