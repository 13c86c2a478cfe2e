// The drawing set of a cabinet row as the drawset tool makes it from the model file:
// into a new library, every drawing written into it as it is made, and into windows
// whose sheets are written into a folder after the run (the library's share shows in
// the difference). Measured: the whole run (numbering and drilling, specifications,
// every part drawing, the library or the sheets written) and the part drawings alone,
// per drawing. The row is the hidden-line bench's (sections of five panels: bottom, two
// sides, top and a shelf), 50 to 400 panels; in "alike" every section is the same, so
// the row has three part drawings whatever its length, in "distinct" each section is a
// little wider than the one before, so every section adds drawings of its own; the
// "drilled" row is the distinct one with its sides drilled (twenty holes of three kinds
// each) and its shelves on pins, 50 to 400 panels. After the runs the growth with the
// panel count is fitted as time ~ n^k beside the k of n log n. Peak memory is the
// process's resident peak during the run (VmHWM, reset before each run), and that peak
// above the resident size the run began with. Times are
// given by the wall clock and by this thread's processor time.
#include "bench/FontSystemSupport.h"
#include "bench/GrowthSupport.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/tools/HeadlessDrawingSet.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "services/Dialogs.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <time.h>

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

enum TRow : int { rowAlike = 0, rowDistinct = 1, rowDrilled = 2 };
// Into a library, each drawing written into it as it is made, or into windows, whose
// sheets are written into a folder after the run: the library's share of the time.
enum TTarget : int { toLibrary = 0, toFolder = 1 };

// A fitting of round holes into the face of a side that lies in the plane x = 0 of the
// fitting, drilled along Direction: (diameter, depth, y, z) each.
TFastener* SideFitting(TDesigner3D& DS, const char* Name, double Direction,
                       const std::vector<std::array<double, 4>>& Holes)
{
  auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
  f->SetName(Name);
  for (const auto& [diameter, depth, y, z] : Holes) {
    THole* h = f->Holes().NewHole();
    h->SetPosition({0, y, z});
    h->SetDirection({Direction, 0, 0});
    h->SetDiameter(diameter);
    h->SetDepth(depth);
    h->SetDrillMode(hdmBlind);
  }
  f->MakeFromHoles();
  return f;
}

// The drilled row's fittings: into each side's inner face ten shelf-line holes (5 mm),
// four dowels (8 mm) and four connector holes (10 mm), and under every shelf four
// pins, two a side (5 mm): twenty holes of three kinds on each side. The designs are
// made once and copied, as a model stores one description per design.
class TRowFittings {
public:
  explicit TRowFittings(TDesigner3D& DS) : FDS(DS)
  {
    std::vector<std::array<double, 4>> side;
    for (const double y : {37.0, 463.0})
      for (const double z : {176.0, 240.0, 304.0, 496.0, 560.0})
        side.push_back({5, 12, y, z});
    for (const double y : {40.0, 460.0})
      for (const double z : {60.0, 692.0})
        side.push_back({8, 12, y, z});
    for (const double y : {100.0, 400.0})
      for (const double z : {420.0, 640.0})
        side.push_back({10, 11, y, z});
    // Left sides are drilled towards -x from their inner face, right sides towards +x.
    for (const int s : {0, 1}) {
      FSide[s] = SideFitting(DS, "Присадка боковины", s == 0 ? -1 : 1, side);
      FPin[s] = SideFitting(DS, "Полкодержатель", s == 0 ? -1 : 1, {{5, 10, 0, 0}});
      FUsed[s] = FUsedPin[s] = false;
    }
  }
  // The inner face of the left side at x = Left, of the right one at x = Right; the
  // shelf's underside at ShelfZ.
  void Section(double Left, double Right, double ShelfZ)
  {
    for (const int s : {0, 1}) {
      const double x = s == 0 ? Left : Right;
      Place(FSide[s], FUsed[s], {x, 0, 0});
      for (const double y : {37.0, 463.0})
        Place(FPin[s], FUsedPin[s], {x, y, ShelfZ - 8});
    }
  }

private:
  void Place(TFastener* Design, bool& Used, const TVector3d& At)
  {
    if (!Used) {
      Design->SetPosition(At);
      Used = true;
      return;
    }
    std::unique_ptr<TObject3D> copy = Design->Clone();
    copy->SetPosition(At);
    FDS.Model()->Add(std::move(copy));
  }
  TDesigner3D& FDS;
  TFastener* FSide[2] = {};
  TFastener* FPin[2] = {};
  bool FUsed[2] = {}, FUsedPin[2] = {};
};

// The row of Panels panels written as a model file.
void WriteRow(int Panels, TRow Row, const fs::path& File)
{
  TDesigner3D ds;
  std::unique_ptr<TRowFittings> fittings = Row == rowDrilled ? std::make_unique<TRowFittings>(ds) : nullptr;
  std::unique_ptr<TFurnArticle> article = TObject3D::CreateTemp<TFurnArticle>(&ds);
  article->SetName("Шкаф");
  const auto panel = [&](double W, double H, const TVector3d& Z, const TVector3d& Pos, const char* Name) {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(ds.Model());
    p->SetThickness(16);
    p->SetMaterialName("ЛДСП 16");
    p->MakeRectangleContour(W, H);
    p->SetRotMatrix(CreateOrientMatrix(Z, YAxis));
    p->SetPosition(Pos);
    p->Build();
    p->SetName(Name);
  };
  double x = 0;
  for (int i = 0; i < Panels / 5; ++i) {
    // 3 mm a section: no shelf is ever as wide as another section's bottom.
    const double w = Row != rowAlike ? 600 + 3 * i : 600;
    panel(w, 500, ZAxis, {x, 0, 0}, "Дно");
    panel(720, 500, NegXAxis, {x + 16, 0, 16}, "Стенка");
    panel(720, 500, NegXAxis, {x + w, 0, 16}, "Стенка");
    panel(w, 500, ZAxis, {x, 0, 736}, "Крышка");
    panel(w - 32, 500, ZAxis, {x + 16, 0, 368}, "Полка");
    if (fittings)
      fittings->Section(x + 16, x + w - 16, 368);
    x += w + 40;
  }
  ds.Model()->SizeChanged();
  TXBS3DFile doc(&ds);
  doc.WriteHeader();
  article->SaveToXBS(doc.ArticleNode());
  doc.SaveList(static_cast<const T3DObjectList*>(ds.Model()), doc.ModelNode());
  doc.SaveToFile(File.string());
}

// A line of the process's status in MB: "VmHWM:" the resident peak since the last
// reset, "VmRSS:" the resident size now.
double StatusMB(const std::string& Key)
{
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(Key, 0) == 0)
      return std::stod(line.substr(Key.size())) / 1024;
  return 0;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Seconds of this thread's processor time: on a shared machine the wall clock also
// counts the other jobs' time.
double CpuSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

struct TFigures {
  double RunSeconds = 0, PartSeconds = 0; // wall clock
  double RunCpu = 0, PartCpu = 0;         // processor
  int Drawings = 0;
  int Holes = 0; // drilled into the row's panels
};
// Per row and target, per panel count.
std::map<std::pair<int, int>, std::map<int, TFigures>>& Figures()
{
  static std::map<std::pair<int, int>, std::map<int, TFigures>> figures;
  return figures;
}

// A drawing into windows ends when its window opens; one into a library at the progress
// step after it.
class TTimedWindows : public THeadlessDrawingWindows {
public:
  using THeadlessDrawingWindows::THeadlessDrawingWindows;
  std::function<void()> OnNewWindow;
  TDrawingWindowID NewWindow(const std::string& Caption) override
  {
    if (OnNewWindow)
      OnNewWindow();
    return THeadlessDrawingWindows::NewWindow(Caption);
  }
};

void BM_DrawingSet(benchmark::State& State)
{
  const int panels = int(State.range(0));
  const TRow row = TRow(State.range(1));
  const TTarget target = TTarget(State.range(2));
  bench_support::StartFontSystem();
  RegisterFurnitureClasses();
  std::random_device seed;
  const fs::path dir = fs::temp_directory_path() / ("kd_drawset_bench_" + std::to_string(seed()));
  fs::create_directories(dir / "settings");
  SetSettingsFolder((dir / "settings").string());
  const fs::path model = dir / "row.b3d";
  WriteRow(panels, row, model);

  std::unique_ptr<IDialogUI> dialogs = MakePrintedDialogs(nullptr);
  IDialogUI* previousDialogs = TDialogs::SetUI(dialogs.get());
  TFigures f;
  double peak = 0, added = 0;
  for (auto _ : State) {
    State.PauseTiming();
    std::error_code ec;
    fs::remove_all(dir / "out", ec);
    fs::create_directories(dir / "out");
    TMvrParams settings("", false);
    SetMvrParams(&settings);
    TCreateDrawingsParamsStore store;
    TCreateDrawingsParamsStore* previousStore = SetCreateDrawingsParamsStore(&store);
    auto document = std::make_unique<TModelFileDocument>(model.string());
    {
      TDrawingMaker maker;
      TTimedWindows windows(maker.Workbench().Editor());
      // A part drawing runs from its request to the progress step that follows it.
      TClock::time_point start;
      double startCpu = 0;
      bool drawing = false;
      f = {};
      const TDrawingFactory factory = maker.DrawingFactory;
      maker.DrawingFactory = [&](const TDrawingRequest& R) {
        if (R.Class == TDrawingClass::Panel) {
          start = TClock::now();
          startCpu = CpuSeconds();
          drawing = true;
          ++f.Drawings;
        }
        return factory(R);
      };
      const auto done = [&] {
        if (drawing) {
          f.PartSeconds += std::chrono::duration<double>(TClock::now() - start).count();
          f.PartCpu += CpuSeconds() - startCpu;
        }
        drawing = false;
      };
      windows.OnProgress = [&](double, bool&, const std::string&) { done(); };
      windows.OnNewWindow = done;
      THeadlessSetRun run;
      if (target == toLibrary)
        run.Library = (dir / "out" / "set.bln").string();
      else
        run.Folder = (dir / "out").string();
      run.TextFolder = dir / "out";
      ResetPeak();
      const double before = StatusMB("VmRSS:");
      State.ResumeTiming();
      const TClock::time_point begin = TClock::now();
      const double beginCpu = CpuSeconds();
      MakeHeadlessDrawingSet(maker, windows, std::move(document), run);
      f.RunSeconds = std::chrono::duration<double>(TClock::now() - begin).count();
      f.RunCpu = CpuSeconds() - beginCpu;
      State.PauseTiming();
      TBodyDrillInfoList& bodies = maker.HoleDrilling().Bodies();
      for (int i = 0; i < bodies.Count(); ++i)
        f.Holes += bodies[i]->Holes().Count();
      peak = std::max(peak, StatusMB("VmHWM:"));
      added = std::max(added, StatusMB("VmHWM:") - before);
    }
    FreeCreateDrawingsParams();
    SetCreateDrawingsParamsStore(previousStore);
    SetMvrParams(nullptr);
    State.ResumeTiming();
  }
  TDialogs::SetUI(previousDialogs);
  Figures()[{row, target}][panels] = f;
  State.counters["part_drawings"] = f.Drawings;
  State.counters["drilled_holes"] = f.Holes;
  State.counters["ms_per_drawing"] = f.Drawings ? 1000 * f.PartSeconds / f.Drawings : 0;
  State.counters["cpu_ms_per_drawing"] = f.Drawings ? 1000 * f.PartCpu / f.Drawings : 0;
  State.counters["parts_s"] = f.PartSeconds;
  State.counters["run_cpu_s"] = f.RunCpu;
  State.counters["peak_MB"] = peak;
  State.counters["peak_added_MB"] = added;
  std::error_code ec;
  fs::remove_all(dir, ec);
  SetSettingsFolder({});
}

BENCHMARK(BM_DrawingSet)
    ->ArgsProduct({{50, 100, 200, 400}, {rowAlike, rowDistinct}, {toLibrary, toFolder}})
    ->ArgNames({"panels", "distinct", "folder"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
// The drilled row: sections of distinct widths, the sides drilled and the shelves on pins.
BENCHMARK(BM_DrawingSet)
    ->ArgsProduct({{50, 200, 400}, {rowDrilled}, {toLibrary, toFolder}})
    ->ArgNames({"panels", "row", "folder"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

double Exponent(const std::map<int, TFigures>& Runs, double TFigures::*Seconds)
{
  std::map<int, double> seconds;
  for (const auto& [panels, f] : Runs)
    seconds[panels] = f.*Seconds;
  return bench_support::GrowthExponent(seconds);
}

} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const char* const rows[] = {"alike", "distinct", "drilled"};
  std::printf("\n%-40s %9s %9s %9s %9s %9s   %s\n", "whole run (ms)", "50", "100", "200", "400", "growth",
              "aim: at most n log n");
  for (const auto& [key, runs] : Figures()) {
    const auto [row, target] = key;
    const std::string name = std::string(rows[row]) + (target == toLibrary ? " into a library" : " into windows");
    // The wall clock, then this thread's processor time, which other jobs disturb less.
    for (double TFigures::*seconds : {&TFigures::RunSeconds, &TFigures::RunCpu}) {
      std::printf("%-40s", (name + (seconds == &TFigures::RunCpu ? " (processor)" : "")).c_str());
      for (const int n : {50, 100, 200, 400}) {
        const auto f = runs.find(n);
        if (f == runs.end())
          std::printf(" %9s", "-");
        else
          std::printf(" %9.1f", f->second.*seconds * 1e3);
      }
      if (runs.size() < 2) {
        std::printf("\n");
        continue;
      }
      const double bound = bench_support::NLogNExponent(runs.begin()->first, runs.rbegin()->first);
      const double k = Exponent(runs, seconds);
      std::printf("    n^%.2f   n log n: n^%.2f %s\n", k, bound, k <= bound ? "holds" : "MISSED");
    }
  }
  for (const auto& [key, runs] : Figures()) {
    if (runs.size() < 2)
      continue;
    const auto [row, target] = key;
    std::printf("%s row into %s: the whole run grows as n^%.2f (processor n^%.2f), the part drawings as n^%.2f "
                "(processor n^%.2f); n log n: n^%.2f\n",
                rows[row], target == toLibrary ? "a library" : "windows", Exponent(runs, &TFigures::RunSeconds),
                Exponent(runs, &TFigures::RunCpu), Exponent(runs, &TFigures::PartSeconds),
                Exponent(runs, &TFigures::PartCpu),
                bench_support::NLogNExponent(runs.begin()->first, runs.rbegin()->first));
  }
  return 0;
}
