// Speed of picking: the element under the cursor among 5000 texts of a layer (each
// measured by its own hit test through the drafting font), and the search across the
// views of a document of 10 000 and 100 000 lines, circles, arcs and annotation
// structures spread over three views of different scales. Reported as picks per
// second.
#include "bench/FontSystemSupport.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/view/ViewSearch.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using bench_support::StartFontSystem;

struct TBenchEditor {
  // The comma operator runs StartFontSystem before SharedFontMetricsCache is called, so the order
  // inside these parentheses matters. Renderer is declared ahead of Context because Context keeps
  // its address; members are destroyed in reverse order, so the renderer outlives the context that
  // points to it.
  TBenchEditor() : Renderer((StartFontSystem(), SharedFontMetricsCache()))
  {
    Context.Texts = &Renderer;
    Context.NotDraw = true;
  }
  TFontRenderer Renderer;
  TEditorContext Context{EmptyDraftServices()};
  TEditorScope Scope{Context};
  TDraftModel Model{Context};
};

const char* const Words[] = {"Сборочный чертёж", "R5 max", "A-A (2:1)", "Поз. 12", "45\u00B0 \u00D7 2 фаски",
                             "Ra 3,2", "Паз 10x4", "Кромка 2 мм"};

// The cursor points of the picks, spread over the drawing.
std::vector<Pnt> Cursors(double Extent, int N, unsigned Seed)
{
  std::mt19937 rng(Seed);
  std::uniform_real_distribution<double> c(0, Extent);
  std::vector<Pnt> p;
  // Both coordinates come from one generator inside braces, which evaluate left to right, so x is
  // drawn before y. The same seed gives the same points on every run of a build, which keeps
  // timings comparable.
  for (int i = 0; i < N; ++i)
    p.push_back({c(rng), c(rng)});
  return p;
}

void BM_PickAmong5000Texts(benchmark::State& state)
{
  TBenchEditor e;
  TOblBufer layer{1};
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> c(0, 2000), a(0, 2 * std::numbers::pi);
  // Both bounds of this distribution are inclusive, hence the minus one: with eight words the
  // index runs from 0 to 7.
  std::uniform_int_distribution<size_t> w(0, std::size(Words) - 1);
  // Heights cycle through 3.5, 4.5 and 5.5, even texts are italic, and every fourth is turned by a
  // random angle. Text 4, for example, is 4.5 high, italic and turned. An angle is drawn only for
  // the turned texts, so changing that condition shifts the random values of all later texts.
  for (int i = 0; i < 5000; ++i)
    AddText(layer, TTextSpec{.FontName = "GostMavor", .Text = Words[w(rng)], .Start = {c(rng), c(rng)},
                             .Height = 3.5 + (i % 3), .Angle = (i % 4) == 0 ? a(rng) : 0, .Italic = (i % 2) == 0});
  const std::vector<Pnt> cursors = Cursors(2000, 256, 9);
  const TElemTypes texts = MakeElemTypes({ElemText});
  size_t k = 0;
  int found = 0;
  for (auto _ : state) {
    // A new result for each pick keeps a hit from the previous cursor from being counted again
    // below. The 256 cursors are reused in turn, so pick 256 is back at cursor 0.
    Primitiv prm;
    FindPrmInObl(layer, texts, cursors[k++ % cursors.size()], prm);
    found += prm.npr != 0;
    benchmark::DoNotOptimize(prm.MIN);
  }
  // kIsRate divides the count by the measured time: 500 picks in 0.25 s are reported as 2000.
  state.counters["picks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_PickAmong5000Texts)->Unit(benchmark::kMillisecond);

// A document of Count elements in views of scales 1, 0.5 and 0.2, two layers each:
// lines, circles, arcs, and every tenth element a dimension, hatch, sign or text block.
std::unique_ptr<TOblOkn> Document(int Count)
{
  auto doc = std::make_unique<TOblOkn>("bench", 1.0);
  doc->AddWid(0.5);
  doc->AddWid(0.2);
  // Elements are dealt to layers 1 and 2 of each view below, so the second layer has to exist in
  // every view before the filling starts.
  for (int v = 1; v < doc->Count(); ++v)
    doc->Items(v)->AddS(2, "second", true);
  std::mt19937 rng(21);
  std::uniform_real_distribution<double> c(0, 4000), r(1, 40), d(-30, 30);
  for (int i = 0; i < Count; ++i) {
    // The view changes with every element and the layer after every three, so the pattern repeats
    // after six. Element 10 goes to view 2 (10 % 3 = 1) and layer 2 (10 / 3 = 3, odd).
    TOblBufer& layer = *doc->Items(1 + i % 3)->Items(1 + (i / 3) % 2);
    const Pnt p{c(rng), c(rng)};
    // Of each ten elements three are structures, two circles, two arcs and three lines. Ten is not
    // a multiple of three, so each kind moves on to another view in the next ten and reaches all
    // three.
    switch (i % 10) {
    case 0: {
      auto dim = NewRazmer(layer);
      SetParamRazmer(dim.Made(), TRazmerParams{.Kind = 1, .Value = 40});
      AddLin(dim.Target(), TLinSpec{.LineType = 2, .Seg = {p, p + Pnt{0, 22}}});
      AddLin(dim.Target(), TLinSpec{.LineType = 2, .Seg = {p + Pnt{40, 0}, p + Pnt{40, 22}}});
      AddLin(dim.Target(), TLinSpec{.LineType = 2, .Seg = {p + Pnt{40, 20}, p + Pnt{0, 20}}});
      AddText(dim.Target(), TTextSpec{.Text = "40", .Start = p + Pnt{17, 22}, .Height = 3.5});
      break;
    }
    case 1: {
      auto h = NewStrih(layer, TPColor{}, 1, 45, 3);
      AddRectangle(h.Target(), TPColor{}, LineTypeHidden, p, p + Pnt{r(rng), r(rng)});
      break;
    }
    case 2: {
      auto s = NewSpecznak(layer, 5, p);
      AddLin(s.Target(), TLinSpec{.LineType = 2, .Seg = {p, p + Pnt{10, 10}}});
      AddLin(s.Target(), TLinSpec{.LineType = 2, .Seg = {p + Pnt{10, 10}, p + Pnt{25, 10}}});
      AddText(s.Target(), TTextSpec{.Text = "1", .Start = p + Pnt{11, 11}, .Height = 5});
      break;
    }
    case 3:
    case 4:
      AddOkr(layer, TOkrSpec{.Circle = {p, r(rng)}});
      break;
    case 5:
    case 6:
      AddDug(layer, TDugSpec{.Arc = {true, p + Pnt{r(rng), 0}, p + Pnt{0, r(rng)}, p}});
      break;
    default:
      AddLin(layer, TLinSpec{.Seg = {p, p + Pnt{d(rng), d(rng)}}});
      break;
    }
  }
  return doc;
}

void BM_FindPrmAllAcrossViews(benchmark::State& state)
{
  TBenchEditor e;
  const std::unique_ptr<TOblOkn> doc = Document(int(state.range(0)));
  // The model is given only the address; doc keeps ownership of the document.
  e.Model.OknTek = doc.get();
  const std::vector<Pnt> cursors = Cursors(4000, 256, 3);
  const TElemTypes all = MakeElemTypes({0});
  size_t k = 0;
  for (auto _ : state) {
    Primitiv prm;
    doc->FindPrmAll(all, cursors[k++ % cursors.size()], false, prm);
    benchmark::DoNotOptimize(prm.MIN);
  }
  state.counters["picks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// The tenfold step shows how the cost of a pick grows with the document. At 100000 each view holds
// about 33333 of the elements counted by the loop.
BENCHMARK(BM_FindPrmAllAcrossViews)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
