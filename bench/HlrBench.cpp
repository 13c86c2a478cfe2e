// Hidden-line removal of a cabinet row (sections of five panels, bottom, two sides, top
// and a shelf, held by 25 fittings each: screws through bottom and top, dowels into the
// shelf) in the front, left, top and axonometric views and the mirror images of the first
// three (back, right, bottom: the row seen from its far end), the standard ones through a
// camera as a view drawer makes them, beside OpenCASCADE's polyhedral
// hidden-line removal on the same bodies meshed to the same polygons, one thread each.
// Ours: HideLines, the three joins of both lists and the hidden-under-visible removal;
// OpenCASCADE's: the algorithm's update and the shapes of its visible and hidden edges
// and outlines. Both outputs are then cleaned alike (joins, hidden under visible) and
// their visible and hidden lengths compared, the hidden length without what visible
// pieces cover (ours has an edge between a face towards the viewer and one away from it
// twice, visible and hidden, and keeps a hidden piece partly under a visible one whole).
// Then each view beside its mirror image, which should take about as long, the growth
// with the panel count, the joins alone on 100k segments of tessellated cylinders, and
// the peak memory of ours.
#include "drawings/tests/HLTestScenes.h"

#include "drawings/sheets/ObjectViews.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/ElemList2D.h"
#include "geometry/Element2D.h"
#include "geometry/RandomSource.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Model3D.h"

#include "drawings/tests/OcctHlrPeer.h"
#include "bench/PeerReporter.h"


#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <new>

using namespace hl_test;

// --- Memory of our own allocations -------------------------------------------------

namespace {
std::atomic<size_t> GLiveBytes{0}, GPeakBytes{0};
}

void* operator new(size_t Size)
{
  void* p = std::malloc(Size + 16);
  if (!p) {
    throw std::bad_alloc();
  }
  *static_cast<size_t*>(p) = Size;
  const size_t live = GLiveBytes += Size;
  size_t peak = GPeakBytes.load();
  while (live > peak && !GPeakBytes.compare_exchange_weak(peak, live)) {
  }
  return static_cast<char*>(p) + 16;
}
void operator delete(void* P) noexcept
{
  if (P) {
    char* base = static_cast<char*>(P) - 16;
    GLiveBytes -= *reinterpret_cast<size_t*>(base);
    std::free(base);
  }
}
void operator delete(void* P, size_t) noexcept { operator delete(P); }
void* operator new[](size_t Size) { return operator new(Size); }
void operator delete[](void* P) noexcept { operator delete(P); }
void operator delete[](void* P, size_t) noexcept { operator delete(P); }

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int CylinderSides = 24;
const TView Views[] = {vFront, vLeft, vTop, vAxonometric, vBack, vRight, vBottom};
// Each view that sees the row from its far end (or from behind, or from below) beside
// the one it mirrors.
const std::pair<TView, TView> Mirrors[] = {{vRight, vLeft}, {vBack, vFront}, {vBottom, vTop}};
constexpr int Sizes[] = {50, 100, 200, 400, 800};
// Aims: ours at most half the peer's time, a view within this factor of its mirror.
constexpr double PeerAim = 0.5, MirrorAim = 1.3;

// --- The scene ---------------------------------------------------------------------

struct TScene {
  std::unique_ptr<TDesigner3D> DS;
  std::vector<THlrBody> Bodies;
  std::unique_ptr<THlrPeer> Peer;
  int Panels = 0, Fittings = 0, Triangles = 0;
};

TFurnPanel* Panel(TScene& S, double W, double H, const TVector3d& Z, const TVector3d& Pos)
{
  auto* p = TObject3D::CreateOwned<TFurnPanel>(S.DS->Model());
  p->SetThickness(16);
  p->MakeRectangleContour(W, H);
  p->SetRotMatrix(CreateOrientMatrix(Z, YAxis));
  p->SetPosition(Pos);
  p->Build();
  p->SizeChanged();
  TVector3d mn, mx;
  p->GetGlobalGabarits(mn, mx);
  S.Bodies.push_back(BoxBody(mn, mx));
  ++S.Panels;
  return p;
}

void Fitting(TScene& S, const TVector3d& Base, const TVector3d& Axis, double R, double H)
{
  auto* f = TObject3D::CreateOwned<TFastener>(S.DS->Model());
  AddCylinderMesh(f->AddTriList(), Base, Axis, R, H, CylinderSides);
  S.Bodies.push_back(CylinderBody(Base, Axis, R, H));
  ++S.Fittings;
}

void Section(TScene& S, double X)
{
  Panel(S, 600, 500, ZAxis, {X, 0, 0});
  Panel(S, 720, 500, NegXAxis, {X + 16, 0, 16});
  Panel(S, 720, 500, NegXAxis, {X + 600, 0, 16});
  Panel(S, 600, 500, ZAxis, {X, 0, 736});
  Panel(S, 568, 500, ZAxis, {X + 16, 0, 368});
  for (double y : {50.0, 150.0, 250.0, 350.0, 450.0}) {
    // Screw heads stand 3 mm out of the bottom and the top.
    Fitting(S, {X + 8, y, -3}, ZAxis, 3.5, 40);
    Fitting(S, {X + 592, y, -3}, ZAxis, 3.5, 40);
    Fitting(S, {X + 8, y, 755}, NegZAxis, 3.5, 40);
    Fitting(S, {X + 592, y, 755}, NegZAxis, 3.5, 40);
  }
  for (double y : {100.0, 400.0}) {
    Fitting(S, {X + 4, y, 376}, XAxis, 4, 30);
    Fitting(S, {X + 612, y, 376}, NegXAxis, 4, 30);
  }
  Fitting(S, {X + 300, 20, 752}, ZAxis, 10, 25);  // a knob on the top
}

std::map<int, std::unique_ptr<TScene>>& Scenes()
{
  static std::map<int, std::unique_ptr<TScene>> scenes;
  return scenes;
}

TScene& Cabinet(int Panels)
{
  auto& s = Scenes()[Panels];
  if (!s) {
    RegisterFurnitureClasses();
    s = std::make_unique<TScene>();
    s->DS = std::make_unique<TDesigner3D>(nullptr);
    for (int i = 0; i < Panels / 5; ++i) {
      Section(*s, i * 640.0);
    }
    s->DS->Model()->SizeChanged();
    TModel3D* m = s->DS->Model();
    for (int i = 0; i < m->GetCount(); ++i) {
      if (TTriMesh* mesh = m->GetObjectByIndex(i)->IsMesh() ? m->GetObjectByIndex(i)->AsMesh() : nullptr) {
        s->Triangles += mesh->TriCount();
      }
    }
    s->Peer = std::make_unique<THlrPeer>(s->Bodies, CylinderSides);
  }
  return *s;
}

// --- The views ---------------------------------------------------------------------

// A view as a drawer makes it: the designer's camera turned to the view's angles, after an
// exact quarter turn of the bench's world (z up) into the camera's (y up); the
// axonometric view is the bench's own.
TMatrix4 DrawerView(TScene& S, TView V)
{
  if (V == vAxonometric) {
    return ViewMatrix(V);
  }
  const std::map<TView, TAssemblyViewType> types = {{vFront, avFront}, {vBack, avBack},   {vLeft, avLeft},
                                                     {vRight, avRight}, {vTop, avTop},     {vBottom, avBottom}};
  double ax = 0, ay = 0;
  ViewTypeAngles(types.at(V), ax, ay);
  TCamera3D cam(S.DS.get());
  cam.Update();
  SetStandardView(cam, ax, ay);
  TMatrix4 up = IdentityMatrix;
  up[1][1] = 0;
  up[1][2] = -1;
  up[2][1] = 1;
  up[2][2] = 0;
  return MultiplyMatrices(CameraViewMatrix(*S.DS, cam), up);
}

// --- Ours --------------------------------------------------------------------------

struct TOurResult {
  int Candidates = 0, Visible = 0, Hidden = 0, Elements = 0;
  double VisibleLength = 0, HiddenLength = 0;
};

double ElementsLength(const T2DElemList& L)
{
  double s = 0;
  for (int i = 0; i < L.Count(); ++i) {
    s += L.GetObjects(i)->ObjLength();
  }
  return s;
}

// Processor seconds of this thread in the steps of one run (other jobs on a shared machine
// do not add to them as they do to the wall clock): outlines, adding, removal, the three joins of both
// lists, the removal of hidden pieces under visible ones.
struct TPhases {
  double Seconds[7] = {};
  static constexpr const char* Names[7] = {"outlines", "add", "hide", "point joins", "line joins", "arcs",
                                           "under visible"};
};

double ThreadSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

class TPhaseClock {
public:
  explicit TPhaseClock(TPhases* APhases) : FPhases(APhases) {}
  void Lap(int Phase)
  {
    const double now = ThreadSeconds();
    if (FPhases) {
      FPhases->Seconds[Phase] += now - FLast;
    }
    FLast = now;
  }

private:
  TPhases* FPhases;
  double FLast = ThreadSeconds();
};

// The cleaning of a view drawer: both lists joined and turned into arcs, then the
// hidden pieces under visible ones dropped.
void Clean(THLLines& Visible, THLLines& Hidden, T2DElemList& VisibleArcs, T2DElemList& HiddenArcs,
           TPhaseClock* Clock = nullptr)
{
  auto lap = [&](int Phase) {
    if (Clock) {
      Clock->Lap(Phase);
    }
  };
  Visible.FuseByPointKD();
  Hidden.FuseByPointKD();
  lap(3);
  Visible.FuseByLinesKD();
  Hidden.FuseByLinesKD();
  lap(4);
  Visible.FuseLinesToArcsAndCircles({}, VisibleArcs);
  Hidden.FuseLinesToArcsAndCircles({}, HiddenArcs);
  lap(5);
  Visible.RemoveInvisibleUnderVisible(Hidden);
  lap(6);
}

std::map<std::string, TPhases> GPhases;

// With Phases the seconds of its steps, with Lengths the lengths of the result too
// (outside the timed runs).
TOurResult RunOurs(TScene& S, TView V, TPhases* Phases = nullptr, bool Lengths = false)
{
  TPhaseClock clock(Phases);
  const TMatrix4 view = DrawerView(S, V);
  PrepareOutlines(S.DS->Model(), view);
  clock.Lap(0);
  THLModel hl;
  SetView(hl, view);
  hl.AddObjectEdges(S.DS->Model());
  hl.AddObject(S.DS->Model());
  TOurResult r;
  r.Candidates = hl.LineCount();
  clock.Lap(1);
  hl.HideLines();
  clock.Lap(2);
  THLLines visible(hl.Lines()), hidden(hl.HiddenLines());
  T2DElemList va, ha;
  Clean(visible, hidden, va, ha, &clock);
  r.Visible = visible.Count();
  r.Hidden = hidden.Count();
  r.Elements = va.Count() + ha.Count();
  if (Lengths) {
    r.VisibleLength = TotalLength(visible.Items()) + ElementsLength(va);
    r.HiddenLength = HiddenBeyondVisible(hidden, visible) + ElementsLength(ha);
  }
  return r;
}

// --- OpenCASCADE's -------------------------------------------------------------------

// The drawing axes of a view: x, and the direction towards the viewer.
void Projection(TScene& S, TView V, double X[3], double ToViewer[3])
{
  const TMatrix4 m = DrawerView(S, V);
  for (int r = 0; r < 3; ++r) {
    X[r] = m[r][0];
    ToViewer[r] = -m[r][2];
  }
}

void ToLines(const std::vector<THlrSegment>& Segments, std::deque<THLLine>& Store, THLLines& Dest)
{
  for (const THlrSegment& g : Segments) {
    Dest.Add(&Store.emplace_back(TVector3d(g.X1, g.Y1, 0), TVector3d(g.X2, g.Y2, 0), nullptr));
  }
}

struct TPeerLengths {
  int Visible = 0, Hidden = 0;
  double VisibleLength = 0, HiddenLength = 0;
};

TPeerLengths PeerLengths(TScene& S, TView V)
{
  double x[3], toViewer[3];
  Projection(S, V, x, toViewer);
  std::vector<THlrSegment> vis, hid;
  S.Peer->Segments(x, toViewer, vis, hid);
  std::deque<THLLine> store;
  THLLines visible, hidden;
  ToLines(vis, store, visible);
  ToLines(hid, store, hidden);
  T2DElemList va, ha;
  Clean(visible, hidden, va, ha);
  TPeerLengths l;
  l.Visible = visible.Count() + va.Count();
  l.Hidden = hidden.Count() + ha.Count();
  l.VisibleLength = TotalLength(visible.Items()) + ElementsLength(va);
  l.HiddenLength = HiddenBeyondVisible(hidden, visible) + ElementsLength(ha);
  return l;
}

// --- Benchmarks ----------------------------------------------------------------------

std::map<std::string, TOurResult> GOurs;
std::map<std::string, size_t> GOurPeak;

void BM_Ours(benchmark::State& State, TView V, int Panels)
{
  TScene& s = Cabinet(Panels);
  TOurResult r;
  for (auto _ : State) {
    r = RunOurs(s, V);
    benchmark::DoNotOptimize(r);
  }
  const size_t before = GLiveBytes.load();
  GPeakBytes = before;
  const std::string key = std::string(ViewName(V)) + "/" + std::to_string(Panels);
  // The steps' least seconds over five runs: the machine may be shared.
  TPhases& best = GPhases[key];
  for (int run = 0; run < 5; ++run) {
    TPhases p;
    RunOurs(s, V, &p);
    for (int k = 0; k < 7; ++k) {
      best.Seconds[k] = run == 0 ? p.Seconds[k] : std::min(best.Seconds[k], p.Seconds[k]);
    }
  }
  if (Panels == 200) {
    r = RunOurs(s, V, nullptr, true);
  }
  GOurPeak[std::string(ViewName(V)) + "/" + std::to_string(Panels)] = GPeakBytes.load() - before;
  GOurs[std::string(ViewName(V)) + "/" + std::to_string(Panels)] = r;
  State.counters["triangles"] = s.Triangles;
  State.counters["candidates"] = r.Candidates;
  State.counters["visible"] = r.Visible;
  State.counters["hidden"] = r.Hidden;
}

void BM_Peer(benchmark::State& State, TView V, int Panels)
{
  TScene& s = Cabinet(Panels);
  double x[3], toViewer[3];
  Projection(s, V, x, toViewer);
  for (auto _ : State) {
    s.Peer->Run(x, toViewer);
  }
}

// 100k segments of tessellated cylinders in a front view: rims seen end-on as 32-gons
// (near and far rim on top of each other), rims seen side-on as overlapping chords, and
// the generator lines; a third of them again as hidden pieces.
void BM_OptimiserAlone(benchmark::State& State)
{
  TRandomSource rnd(131);
  std::vector<THLLine> base;
  while (base.size() < 100000) {
    const double cx = rnd.Value() * 5000, cy = rnd.Value() * 2000, r = 2 + rnd.Value() * 20, h = 5 + rnd.Value() * 60;
    const bool endOn = rnd.Value() < 0.5;
    for (int i = 0; i < 32; ++i) {
      const double a = 2 * Pi * i / 32, b = 2 * Pi * (i + 1) / 32;
      if (endOn) {
        for (int rim = 0; rim < 2; ++rim) {
          base.emplace_back(TVector3d(cx + r * std::cos(a), cy + r * std::sin(a), rim * h),
                            TVector3d(cx + r * std::cos(b), cy + r * std::sin(b), rim * h), nullptr);
        }
      } else {
        // Side-on along x: each rim's chords fall on one vertical segment.
        for (double x : {cx, cx + h}) {
          if (std::fabs(std::sin(a) - std::sin(b)) > 1e-9) {
            base.emplace_back(TVector3d(x, cy + r * std::sin(a), 0), TVector3d(x, cy + r * std::sin(b), 0), nullptr);
          }
        }
        base.emplace_back(TVector3d(cx, cy + r * std::sin(a), 0), TVector3d(cx + h, cy + r * std::sin(a), 0),
                          nullptr);
      }
    }
  }
  std::vector<THLLine> work;
  int outVisible = 0, outHidden = 0, elements = 0;
  for (auto _ : State) {
    State.PauseTiming();
    work = base;
    THLLines visible, hidden;
    for (size_t i = 0; i < work.size(); ++i) {
      (i % 3 == 2 ? hidden : visible).Add(&work[i]);
    }
    T2DElemList va, ha;
    State.ResumeTiming();
    Clean(visible, hidden, va, ha);
    outVisible = visible.Count();
    outHidden = hidden.Count();
    elements = va.Count() + ha.Count();
  }
  State.counters["segments"] = static_cast<double>(base.size());
  State.counters["visible"] = outVisible;
  State.counters["hidden"] = outHidden;
  State.counters["arcs"] = elements;
}

// --- Ratios --------------------------------------------------------------------------

const char* Verdict(double Ratio, double Aim) { return std::isnan(Ratio) ? "" : (Ratio <= Aim ? "met" : "missed"); }

class TRatioReporter : public TPeerReporter {
public:
  void Print() const
  {
    std::printf("\n%-13s %8s %8s %6s %8s %8s %6s %10s %10s %7s %10s %10s %7s %8s %6s\n", "view (200)", "ours ms",
                "occt ms", "ratio", "ours cpu", "occt cpu", "ratio", "vis ours", "vis occt", "ratio", "hid ours",
                "hid occt", "ratio", "peak MB", "aim");
    for (TView v : Views) {
      const std::string key = std::string(ViewName(v)) + "/200";
      const auto o = FTimes.find("Ours/" + key), p = FTimes.find("Peer/" + key);
      if (o == FTimes.end() || p == FTimes.end() || !GOurs.count(key)) {
        continue;
      }
      TScene& s = Cabinet(200);
      const TPeerLengths pl = PeerLengths(s, v);
      const TOurResult& r = GOurs.at(key);
      const double oc = FCpu.at("Ours/" + key), pc = FCpu.at("Peer/" + key);
      std::printf("%-13s %8.1f %8.1f %6.2f %8.1f %8.1f %6.2f %10.0f %10.0f %7.4f %10.0f %10.0f %7.4f %8.1f %6s %s\n",
                  ViewName(v), o->second * 1e3, p->second * 1e3, o->second / p->second, oc * 1e3, pc * 1e3, oc / pc,
                  r.VisibleLength, pl.VisibleLength,
                  r.VisibleLength / pl.VisibleLength, r.HiddenLength, pl.HiddenLength,
                  pl.HiddenLength > 0 ? r.HiddenLength / pl.HiddenLength : 0.0,
                  static_cast<double>(GOurPeak.at(key)) / (1 << 20), "<= 0.5",
                  Verdict(oc / pc, PeerAim));
    }
    // A view and its mirror see the same row, only from the other side: compared by the
    // sums of their steps' least processor seconds, which other jobs on the machine
    // disturb least, beside the ratio of the mean processor times.
    std::printf("\n%-16s %8s %12s %14s %8s %10s %6s\n", "mirror", "panels", "view cpu ms", "mirror cpu ms",
                "ratio", "mean ratio", "aim");
    for (const auto& [v, m] : Mirrors) {
      for (int n : Sizes) {
        const std::string a = std::string(ViewName(v)) + "/" + std::to_string(n),
                          b = std::string(ViewName(m)) + "/" + std::to_string(n);
        if (!FCpu.count("Ours/" + a) || !FCpu.count("Ours/" + b)) {
          continue;
        }
        const double ca = FCpu.at("Ours/" + a), cb = FCpu.at("Ours/" + b);
        double la = 0, lb = 0;
        for (int k = 0; k < 7; ++k) {
          la += GPhases.at(a).Seconds[k];
          lb += GPhases.at(b).Seconds[k];
        }
        const double ratio = std::max(la, lb) / std::min(la, lb), cpu = std::max(ca, cb) / std::min(ca, cb);
        const std::string name = std::string(ViewName(v)) + "/" + ViewName(m);
        std::printf("%-16s %8d %12.1f %14.1f %8.2f %10.2f %6s %s\n", name.c_str(), n, la * 1e3, lb * 1e3, ratio, cpu,
                    "<= 1.3", Verdict(ratio, MirrorAim));
      }
    }
    std::printf("\n%-13s", "steps (cpu ms)");
    for (const char* n : TPhases::Names) {
      std::printf(" %13s", n);
    }
    std::printf("\n");
    for (const auto& [view, p] : GPhases) {
      std::printf("%-13s", view.c_str());
      for (double t : p.Seconds) {
        std::printf(" %13.1f", t * 1e3);
      }
      std::printf("\n");
    }
    std::printf("\n%-16s %8s %12s %12s %12s %14s %9s\n", "growth", "panels", "candidates", "ours ms", "ours cpu ms",
                "cpu ns/edge", "exponent");
    for (TView v : Views) {
      double lastCpu = 0, lastCount = 0;
      for (int n : Sizes) {
        const std::string key = std::string(ViewName(v)) + "/" + std::to_string(n);
        const auto o = FTimes.find("Ours/" + key);
        if (o == FTimes.end() || !GOurs.count(key)) {
          continue;
        }
        const int c = GOurs.at(key).Candidates;
        const double cpu = FCpu.at("Ours/" + key);
        // The slope of log time over log candidates from the size before.
        const double exponent = lastCpu > 0 ? std::log(cpu / lastCpu) / std::log(c / lastCount) : std::nan("");
        std::printf("%-16s %8d %12d %12.1f %12.1f %14.1f %9.2f\n", ViewName(v), n, c, o->second * 1e3, cpu * 1e3,
                    cpu * 1e9 / c, exponent);
        lastCpu = cpu;
        lastCount = c;
      }
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("\nprocess peak resident set: %.0f MB\n", static_cast<double>(u.ru_maxrss) / 1024);
  }

  // The machine may be shared: the processor time of the one thread is kept beside the
  // wall time.
  void ReportRuns(const std::vector<Run>& Runs) override
  {
    for (const Run& run : Runs) {
      if (!run.error_occurred && run.iterations > 0 && run.run_type == Run::RT_Iteration) {
        FCpu[Key(run.benchmark_name())] = run.cpu_accumulated_time / static_cast<double>(run.iterations);
      }
    }
    TPeerReporter::ReportRuns(Runs);
  }

protected:
  static std::string Key(const std::string& Name)
  {
    // "Hlr/<Ours|Peer>/<view>/<panels>..." without the first part and the suffixes.
    const size_t a = Name.find('/');
    if (a == std::string::npos || Name.compare(0, a, "Hlr") != 0) {
      return {};
    }
    std::string key = Name.substr(a + 1);
    const size_t cut = key.find('/', key.find('/', key.find('/') + 1) + 1);
    if (cut != std::string::npos) {
      key.resize(cut);
    }
    return key;
  }

  void Measured(const std::string& Name, double Seconds) override
  {
    const std::string key = Key(Name);
    if (!key.empty()) {
      FTimes[key] = Seconds;
    }
  }

private:
  std::map<std::string, double> FTimes, FCpu;
};

void Register()
{
  for (TView v : Views) {
    for (int n : Sizes) {
      const std::string name = std::string(ViewName(v)) + "/" + std::to_string(n);
      benchmark::RegisterBenchmark(("Hlr/Ours/" + name).c_str(), BM_Ours, v, n)->Unit(benchmark::kMillisecond);
      if (n == 200) {
        benchmark::RegisterBenchmark(("Hlr/Peer/" + name).c_str(), BM_Peer, v, n)->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::RegisterBenchmark("Optimiser/100kCylinderSegments", BM_OptimiserAlone)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Print();
  benchmark::Shutdown();
  return 0;
}
