// Speed of the text reflow: a paragraph of 10 000 words (Russian words that split at
// their syllables, words with capitals and digits that never split, runs in
// asterisks) reflowed to a column of the sheet with the drafting font's metrics, and
// the hyphenation of the words alone. The font's metrics are built before the loop.
#include "bench/FontSystemSupport.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/elements/FontRenderer.h"
#include "draftcmds/texts/TextLayout.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using bench_support::StartFontSystem;

const char* const Words[] = {"перенос",  "кольцо",      "изделие", "панель",   "размер", "присадка",
                             "кромка",   "облицовка",   "ДСП-16",  "Деталь",   "по",     "для",
                             "крепление", "отверстие",  "шкант",   "конфирмат", "*ГОСТ 2.316*", "мм."};

std::vector<std::string> Paragraph(int Count)
{
  std::mt19937 rnd(10000);
  std::vector<std::string> lines(1);
  for (int i = 0; i < Count; ++i) {
    lines.back() += Words[rnd() % std::size(Words)];
    lines.back() += ' ';
    // An input line every 40 words, a paragraph break every 400.
    if (i % 40 == 39)
      lines.emplace_back(i % 400 == 399 ? "" : "   ");
  }
  return lines;
}

struct TLayoutContext {
  TFontRenderer Renderer;
  TEditorContext Context{EmptyDraftServices()};
  TEditorScope Scope{Context};
  TLayoutContext()
  {
    Context.Texts = &Renderer;
    std::vector<std::string> warm{"перенос"};
    WrapText(Context, warm, 3.5, 10);
  }
};

void BM_WrapTenThousandWords(benchmark::State& State)
{
  StartFontSystem();
  TLayoutContext ctx;
  const std::vector<std::string> para = Paragraph(10000);
  size_t lines = 0;
  for (auto _ : State) {
    std::vector<std::string> l = para;
    WrapText(ctx.Context, l, 3.5, 175);
    lines = l.size();
    benchmark::DoNotOptimize(l.data());
  }
  State.counters["lines"] = double(lines);
  State.counters["words/s"] = benchmark::Counter(10000.0 * double(State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WrapTenThousandWords)->Unit(benchmark::kMillisecond);

void BM_HyphenateWords(benchmark::State& State)
{
  size_t pieces = 0;
  for (auto _ : State)
    for (const char* w : Words)
      pieces += size_t(HyphenateWord(w).Count());
  benchmark::DoNotOptimize(pieces);
  State.SetItemsProcessed(int64_t(State.iterations()) * int64_t(std::size(Words)));
}
BENCHMARK(BM_HyphenateWords);

} // namespace
