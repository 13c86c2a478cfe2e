// The drawing set of a cabinet row made into a new document library by the drawing-set
// maker: sections of a bottom, two sides, a top and a shelf, held by 25 fittings each
// (screws through bottom and top, dowels into the shelf, a knob), as bench_hlr builds
// them, every panel a position of its own so that every panel gets its part drawing.
// 50, 100, 200 and 400 panels, into windows without a screen and into a library: the
// time of the whole set and per part drawing, the fit of the growth against n log n,
// and the process's peak memory after each size.
#include "bench/DrawingBenchSupport.h"
#include "drawings/CreateDrawingsParams.h"
#include "drawings/DrawingMaker.h"
#include "drawings/HeadlessMakerWindows.h"
#include "drawings/tests/ViewScenes.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/Library.h"
#include "persistence/Stream.h"
#include "settings/MainForm.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

class TCabinetRow : public IDrawingSetDocument {
public:
  explicit TCabinetRow(int Panels)
  {
    RegisterFurnitureClasses();
    FArticle = TObject3D::CreateTemp<TFurnArticle>(&FDS);
    FArticle->SetName("Ряд шкафов");
    for (int s = 0; s < Panels / 5; ++s)
      Section(s * 640.0);
    FDS.Model()->SizeChanged();
  }
  TModel3D* Model() const override { return FDS.Model(); }
  TFurnArticle* Article() const override { return FArticle.get(); }
  int32_t UID() const override { return 1; }
  TUndo3D* Undo() const override { return nullptr; }
  TControl3D* Control() const override { return nullptr; }
  void SaveToLibraryPath(const std::string& Path) override
  {
    TXBS3DFile doc(const_cast<TDesigner3D*>(&FDS));
    doc.WriteHeader();
    FArticle->SaveToXBS(doc.ArticleNode());
    doc.SaveList(static_cast<const T3DObjectList*>(FDS.Model()), doc.ModelNode());
    TMemoryStream bytes;
    doc.SaveToStream(bytes);
    std::unique_ptr<TStream> s = GetLibManager().OpenFileStream(Path, fmCreate);
    s->WriteBuffer(bytes.Bytes().data(), int64_t(bytes.Bytes().size()));
  }

private:
  void Panel(double W, double H, const TVector3d& Normal, const TVector3d& Up, const TVector3d& Pos)
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(FDS.Model());
    p->SetThickness(16);
    p->SetMaterialName("ЛДСП 16");
    p->MakeRectangleContour(W, H);
    p->SetRotMatrix(CreateOrientMatrix(Normal, Up));
    p->SetPosition(Pos);
    p->Build();
    p->SizeChanged();
    p->SetName("Деталь");
    p->SetArtPos(std::to_string(++FCount));
  }
  void Fitting(const TVector3d& Base, const TVector3d& Axis, double R, double H)
  {
    auto* f = TObject3D::CreateOwned<TFastener>(FDS.Model());
    view_test::AddCylinder(f->AddTriList(), Base, Axis, R, H);
    f->SizeChanged();
  }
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

  TDesigner3D FDS;
  std::unique_ptr<TFurnArticle> FArticle;
  int FCount = 0;
};

double PeakMegabytes()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

// Into a library (Library) or into windows without a screen, which keep their sheets.
void DrawingSet(benchmark::State& State, bool Library)
{
  const int panels = int(State.range(0));
  bench_support::TDrawingBench bench;
  const std::filesystem::path library =
      std::filesystem::temp_directory_path() / ("kd_bench_set_" + std::to_string(panels) + ".bln");
  double seconds = 0;
  for (auto _ : State) {
    State.PauseTiming();
    std::filesystem::remove(library);
    TDrawingMaker maker;
    maker.Host = std::make_shared<TQuietMainForm>();
    THeadlessMakerWindows windows(maker.Workbench().Editor());
    IDrawingMakerUI* previous = SetDrawingMakerUI(&windows);
    TCreateDrawingsParams& params = CreateDrawingsParams();
    params.ShowParams = false;
    params.LibPath = library.string();
    params.ActiveSet()->SaveToLibrary = Library;
    maker.SetDocument(std::make_unique<TCabinetRow>(panels));
    State.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    maker.MakeDrawings(true);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    State.PauseTiming();
    SetDrawingMakerUI(previous);
    if (maker.DrawingObjects().Count() != panels)
      State.SkipWithError("not every panel got its drawing");
    State.ResumeTiming();
  }
  std::filesystem::remove(library);
  State.SetComplexityN(panels);
  State.counters["ms_per_part"] = seconds * 1000.0 / double(panels) / double(State.iterations());
  State.counters["peak_MB"] = PeakMegabytes();
}

void BM_DrawingSetIntoLibrary(benchmark::State& State) { DrawingSet(State, true); }
void BM_DrawingSetIntoWindows(benchmark::State& State) { DrawingSet(State, false); }

} // namespace

// The windows first: the peak memory grows with the sizes run so far.
BENCHMARK(BM_DrawingSetIntoWindows)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_DrawingSetIntoLibrary)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity(benchmark::oNLogN);
