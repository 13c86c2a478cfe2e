// Speed of the wire-frame scene: a scene of 200 and one of 1000 panel blocks (sides,
// shelves and fronts of seeded sizes, each with two to four round holes and a
// rounded corner) is built into prisms, every face gets its plane and its view lines.
// Reported as faces per second. Also the reading of a small sheet whose panel holds
// an arc of a huge radius.
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/furniture2d/WireFrame.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/furniture2d/FurnitureFiles.h"
#include "draft2d/furniture2d/tests/FurnitureBytes.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "persistence/Stream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

std::unique_ptr<TOblBufer> MakePanels(int N, unsigned Seed)
{
  std::mt19937 rng(Seed);
  std::uniform_real_distribution<double> size(200, 900);
  std::uniform_int_distribution<int> holes(2, 4);
  auto layer = std::make_unique<TOblBufer>(1);
  const int kinds[] = {1, 2, 3};
  for (int i = 0; i < N; ++i) {
    auto b = std::make_unique<TBlockM>(kinds[i % 3], TPColor{});
    b->NomerPanel = i + 1;
    b->Z = 16;
    b->p = {double(i % 7) * 50, double(i % 11) * 40, double(i % 5) * 60};
    TOblBufer* out = nullptr;
    b->Dai_KonturPaneli(out);
    const double w = size(rng), h = size(rng), r = 30;
    AddLin(*out, TLinSpec{.Seg = {{0, 0}, {w, 0}}});
    AddLin(*out, TLinSpec{.Seg = {{w, 0}, {w, h - r}}});
    DUGA corner;
    corner.ORN = true;
    corner.pl1 = {w, h - r};
    corner.pl2 = {w - r, h};
    corner.pl3 = {w - r, h - r};
    AddDug(*out, TDugSpec{.Arc = corner});
    AddLin(*out, TLinSpec{.Seg = {{w - r, h}, {0, h}}});
    AddLin(*out, TLinSpec{.Seg = {{0, h}, {0, 0}}});
    const int n = holes(rng);
    for (int k = 0; k < n; ++k)
      AddOkr(*out, TOkrSpec{.Circle = {{w * (k + 1) / (n + 1), h / 2}, 4.0 + k}});
    layer->Add(std::move(b));
  }
  return layer;
}

void BM_WireFrameScene(benchmark::State& State)
{
  TEditorContext context{EmptyDraftServices()};
  TEditorScope scope(context);
  context.NotDraw = true;
  const std::unique_ptr<TOblBufer> layer = MakePanels(int(State.range(0)), 4711);
  Karkas3D::WireFrame().MetodDrawTek = GprDatKarkas3D::mdShtrihLine;
  int64_t faces = 0;
  for (auto _ : State) {
    Karkas3D::TModel3D model(1, "bench");
    model.LoadModelObl(*layer);
    for (int p = 0; p < model.Count(); ++p)
      for (int q = 0; q < model.Items(p).Count(); ++q) {
        Karkas3D::TPrizma& prism = model.Items(p).Items(q);
        for (int f = 0; f < prism.Count(); ++f) {
          prism.Items(f).GetNaprCos();
          prism.Items(f).ZapolniSpLine3D();
          ++faces;
        }
      }
    model.GetGabarit();
    benchmark::DoNotOptimize(model.Gabarit);
  }
  State.counters["faces/s"] = benchmark::Counter(double(faces), benchmark::Counter::kIsRate);
  State.counters["faces"] = double(faces) / double(State.iterations());
}

// A sheet of one panel whose outline is half a disc of radius 1.7e7 or 1.1e9 (some
// 6,500 and 52,000 chords), with a fastener of two edge holes, in the bytes the
// furniture reader's tests make; the read places each hole by the panel's model. The aim: well below a second
// (the file is a few kilobytes).
// The editor, the furniture readers and the sheet of the case.
struct THalfDiscCase {
  explicit THalfDiscCase(int64_t Radius) : Bytes(HalfDiscSheet(Radius == 0 ? 1.7e7 : 1.1e9, 2))
  {
    InstallFurnitureFileReaders();
    Context.NotDraw = true;
  }
  ~THalfDiscCase() { InstallFurnitureReaders({}); }
  // The sheet into Doc; its panel, or null when it did not read.
  TBlockM* Read(TOblOkn& Doc)
  {
    Model.OknTek = &Doc;
    TBufferStream in(Bytes);
    const bool ok = TRWFiles::ReadLDWFromStream(Editor(), in, Doc) && Doc.Items(1)->Items(1)->Count() == 1;
    Model.OknTek = nullptr;
    return ok ? dynamic_cast<TBlockM*>(Doc.Items(1)->Items(1)->Items(0)) : nullptr;
  }

  TEditorContext Context{EmptyDraftServices()};
  TEditorScope Scope{Context};
  TDraftModel Model{Context};
  const std::string Bytes;
};

void BM_ReadHalfDiscSheet(benchmark::State& State)
{
  THalfDiscCase c(State.range(0));
  for (auto _ : State) {
    TOblOkn doc{"", 1.0};
    if (!c.Read(doc)) {
      State.SkipWithError("the sheet did not read");
      break;
    }
  }
  State.counters["bytes"] = double(c.Bytes.size());
}

// The 3D model of that panel, its arc cut into chords: a prism of a side per chord.
void BM_HalfDiscModel(benchmark::State& State)
{
  THalfDiscCase c(State.range(0));
  TOblOkn doc{"", 1.0};
  TBlockM* panel = c.Read(doc);
  if (!panel)
    State.SkipWithError("the sheet did not read");
  int64_t faces = 0;
  for (auto _ : State) {
    if (!panel)
      break;
    Karkas3D::TModel3D m(0, "");
    faces = m.AddPanelM(*panel).Items(0).Count();
  }
  State.counters["faces"] = double(faces);
}

} // namespace

BENCHMARK(BM_WireFrameScene)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHalfDiscSheet)->Arg(0)->Arg(1)->ArgName("radius_1.7e7_1.1e9")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HalfDiscModel)->Arg(0)->Arg(1)->ArgName("radius_1.7e7_1.1e9")->Unit(benchmark::kMillisecond);
