// Views of a cabinet row of 200 panels (sections of a bottom, two sides, a top and a
// shelf, each held by 25 fittings: screws through bottom and top, dowels into the
// shelf, a knob) drawn by the object-view drawer in each of its seven standard views,
// in blocks per object, and the whole assembly drawing of the row in all seven views
// with its callouts and layout. The phases of a view are timed apart from its progress
// reports: reading the objects, hidden-line removal, handing the lines to their
// objects, the joins and arcs, and writing the elements.
#include "bench/DrawingBenchSupport.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "drawings/sheets/AlignViews.h"
#include "drawings/sheets/DrawingAssembly.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/sheets/ObjectViews.h"
#include "drawings/tests/ViewScenes.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

struct TScene {
  TScene()
  {
    RegisterFurnitureClasses();
    for (int s = 0; s < 40; ++s)
      Section(s * 640.0);
    DS.Model()->SizeChanged();
  }
  void Panel(double W, double H, const TVector3d& Normal, const TVector3d& Up, const TVector3d& Pos)
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    p->SetThickness(16);
    p->MakeRectangleContour(W, H);
    p->SetRotMatrix(CreateOrientMatrix(Normal, Up));
    p->SetPosition(Pos);
    p->Build();
    p->SizeChanged();
    p->SetName("Деталь");
    p->SetArtPos(std::to_string(++Count));
  }
  void Fitting(const TVector3d& Base, const TVector3d& Axis, double R, double H)
  {
    auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
    view_test::AddCylinder(f->AddTriList(), Base, Axis, R, H);
    f->SizeChanged();
  }
  // Width along x, height along y, depth along z (the front at z = 500).
  void Section(double X)
  {
    Panel(600, 500, YAxis, NegZAxis, {X, 0, 500});
    Panel(500, 720, XAxis, YAxis, {X, 16, 500});
    Panel(500, 720, XAxis, YAxis, {X + 584, 16, 500});
    Panel(600, 500, YAxis, NegZAxis, {X, 736, 500});
    Panel(568, 500, YAxis, NegZAxis, {X + 16, 368, 500});
    for (double z : {50.0, 150.0, 250.0, 350.0, 450.0}) {
      Fitting({X + 8, -3, z}, YAxis, 3.5, 40);
      Fitting({X + 592, -3, z}, YAxis, 3.5, 40);
      Fitting({X + 8, 755, z}, NegYAxis, 3.5, 40);
      Fitting({X + 592, 755, z}, NegYAxis, 3.5, 40);
    }
    for (double z : {100.0, 400.0}) {
      Fitting({X + 4, 376, z}, XAxis, 4, 30);
      Fitting({X + 612, 376, z}, NegXAxis, 4, 30);
    }
    Fitting({X + 300, 752, 20}, YAxis, 10, 25);
  }
  TDesigner3D DS;
  int Count = 0;
};

TScene& Scene()
{
  static TScene scene;
  return scene;
}

// Seconds from one progress text to the next, summed by text.
class TPhaseClock {
public:
  void Report(const std::string& Info)
  {
    const auto now = std::chrono::steady_clock::now();
    if (!FInfo.empty())
      Seconds[FInfo] += std::chrono::duration<double>(now - FLast).count();
    FInfo = Info;
    FLast = now;
  }
  void End() { Report({}); }
  std::map<std::string, double> Seconds;

private:
  std::string FInfo;
  std::chrono::steady_clock::time_point FLast;
};

void BM_CabinetView(benchmark::State& State)
{
  bench_support::TDrawingBench bench;
  TScene& scene = Scene();
  TList3D all;
  all.AddList(scene.DS.Model());
  TMvrModelViewParams view;
  view.ViewStyle = 3;
  view.MakeObjectsBlocks = true;
  TPhaseClock clock;
  int elements = 0;
  for (auto _ : State) {
    TObjViewDrawer d(TAssemblyViewType(State.range(0)));
    d.SetParams(view);
    d.OnProgress = [&](double, bool&, const std::string& Info) { clock.Report(Info); };
    d.Draw(&scene.DS, all);
    clock.End();
    elements = d.DrBufer().Count();
  }
  // Phases by their step texts, as seconds per view.
  const struct {
    const char* Name;
    const char* Info;
  } phases[] = {{"load", "Загрузка объектов..."},
                {"hide", "Удаление невидимых линий..."},
                {"distribute", "Добавление видимых линий..."},
                {"distribute_hidden", "Добавление невидимых линий..."},
                {"fusions", "Объединение линий..."},
                {"write", "Отрисовка объектов..."}};
  for (const auto& p : phases)
    State.counters[p.Name] = benchmark::Counter(clock.Seconds[p.Info], benchmark::Counter::kAvgIterations);
  State.counters["blocks"] = elements;
}

// The progress window of the assembly drawing: the phases by their texts, and each
// view's time from one step to the next.
class TClockProgress : public IFormProgress {
public:
  TClockProgress(TPhaseClock& Clock, std::vector<double>& Views) : FClock(Clock), FViews(Views) {}
  void OnProgress(double, bool&, const std::string& Info) override { FClock.Report(Info); }
  void NextProgress() override
  {
    const auto now = std::chrono::steady_clock::now();
    FViews.push_back(std::chrono::duration<double>(now - FLast).count());
    FLast = now;
  }
  bool Cancel() const override { return false; }

private:
  TPhaseClock& FClock;
  std::vector<double>& FViews;
  std::chrono::steady_clock::time_point FLast = std::chrono::steady_clock::now();
};

void BM_CabinetAssemblyDrawing(benchmark::State& State)
{
  bench_support::TDrawingBench bench;
  TScene& scene = Scene();
  TCreateDrawingsParamsSet& set = *CreateDrawingsParams().ActiveSet();
  set.Shtamp.ShtampType = shtNone;
  set.Assembly.ViewOffset = 20;
  for (int t = avFront; t <= avStandart; ++t)
    set.Assembly.AsmViews |= AsmView(TAssemblyViewType(t));
  TMvrModelViewParams& view = set.Assembly.ModelViewParams;
  view.ViewStyle = 3;
  view.MakeObjectsBlocks = true;
  view.DrawMstb = 0.1;
  TPhaseClock clock;
  // Seconds per view in callout-list order, summed over the iterations.
  std::vector<double> perView(7, 0.0);
  double layout = 0;
  int elements = 0;
  TDrawingObj obj(scene.DS.Model());
  obj.DrawingObjType = dotAssembly;
  for (auto _ : State) {
    TDrawingAssembly d(&obj, bench.W->Editor().Context, bench.W->Editor().Model);
    std::vector<double> views;
    d.ProgressWindow = [&](const std::string&, int) -> std::unique_ptr<IFormProgress> {
      return std::make_unique<TClockProgress>(clock, views);
    };
    const auto start = std::chrono::steady_clock::now();
    d.BuildDrawing();
    clock.End();
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double drawn = 0;
    for (size_t i = 0; i < views.size() && i < perView.size(); ++i) {
      perView[i] += views[i];
      drawn += views[i];
    }
    layout += total - drawn;
    elements = d.OblOkn().TekBufer()->Count();
  }
  const char* names[] = {"front", "left", "right", "back", "top", "bottom", "standard"};
  for (size_t i = 0; i < perView.size(); ++i)
    State.counters[names[i]] = benchmark::Counter(perView[i], benchmark::Counter::kAvgIterations);
  const struct {
    const char* Name;
    const char* Info;
  } phases[] = {{"distribute", "Добавление видимых линий..."},
                {"distribute_hidden", "Добавление невидимых линий..."},
                {"fusions", "Объединение линий..."}};
  for (const auto& p : phases)
    State.counters[p.Name] = benchmark::Counter(clock.Seconds[p.Info], benchmark::Counter::kAvgIterations);
  State.counters["callouts_layout"] = benchmark::Counter(layout, benchmark::Counter::kAvgIterations);
  State.counters["blocks"] = elements;
}

// A panel contour of 1200 x 800 with 2,000 holes in its right half and a notch at its top
// right, and a second view of 300 x 200 with 200 holes pulled into the notch. The peer
// is the same search testing every pair of parts at every step.
struct TApproachScene {
  TCustomItemDrawer Source, Moved;
  TApproachScene()
  {
    const auto line = [](TCustomItemDrawer& D, double x1, double y1, double x2, double y2) {
      AddLin(D.DrBufer(), TLinSpec{.Seg = {{x1, y1}, {x2, y2}}});
    };
    const double l[][2] = {{0, 0}, {1200, 0}, {1200, 400}, {700, 400}, {700, 800}, {0, 800}, {0, 0}};
    for (int i = 0; i + 1 < 7; ++i)
      line(Source, l[i][0], l[i][1], l[i + 1][0], l[i + 1][1]);
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 2000; ++i)
      AddOkr(Source.DrBufer(), TOkrSpec{.Circle = {{20 + u(gen) * 1160, 20 + u(gen) * 360}, 2.5 + u(gen) * 2.5}});
    for (int i = 0; i < 4; ++i)
      line(Moved, i == 1 || i == 2 ? 300 : 0, i >= 2 ? 200 : 0, i == 0 || i == 1 ? 300 : 0, i == 1 || i == 2 ? 200 : 0);
    for (int i = 0; i < 200; ++i)
      AddOkr(Moved.DrBufer(), TOkrSpec{.Circle = {{10 + u(gen) * 280, 10 + u(gen) * 180}, 4}});
    Moved.DrBufer().MoveElements(2000, 500, false);
  }
};

void BM_ApproachIntoNotch(benchmark::State& State)
{
  bench_support::TDrawingBench bench(1);
  TApproachScene scene;
  T2DPoint shift{};
  for (auto _ : State) {
    shift = {};
    TDrawersAligner::MoveItemOffset(scene.Source, scene.Moved, shift, true, 0, 10, alLeft);
  }
  State.counters["shift_x"] = shift.x;
}

void BM_ApproachIntoNotchAllPairs(benchmark::State& State)
{
  bench_support::TDrawingBench bench(1);
  TApproachScene scene;
  double result = 0;
  for (auto _ : State) {
    scene.Source.CalcObjectsRects();
    scene.Moved.CalcObjectsRects();
    const TBoundRect2P s = scene.Source.Gabarits(), m = scene.Moved.Gabarits();
    const double base = 10 + s.TopRight.x - m.BottomLeft.x;
    const double travel = s.BottomLeft.x - (m.BottomLeft.x + base);
    const int n = int(std::ceil(std::abs(travel) / m.Width() * 3));
    const auto hit = [&](double t) {
      for (const auto& a : scene.Moved.ObjectsRects())
        for (const auto& b : scene.Source.ObjectsRects())
          if (b.Intersect({{a.BottomLeft.x + base + t, a.BottomLeft.y}, {a.TopRight.x + base + t, a.TopRight.y}}))
            return true;
      return false;
    };
    double lo = 0, hi = travel, mid = 0;
    for (int k = 0; k <= n; ++k) {
      const double t = travel / n * k;
      if (hit(t)) {
        hi = t;
        break;
      }
      lo = t;
    }
    for (int i = 0; i < 11; ++i) {
      mid = (lo + hi) / 2;
      (hit(mid) ? hi : lo) = mid;
    }
    result = base + mid + 10;
  }
  State.counters["shift_x"] = result;
}

} // namespace

BENCHMARK(BM_ApproachIntoNotch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApproachIntoNotchAllPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CabinetView)->DenseRange(avFront, avStandart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CabinetAssemblyDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);
