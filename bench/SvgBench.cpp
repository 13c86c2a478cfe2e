// Speed of the SVG import on a seeded drawing of about 8 MB: groups of paths with
// lines, curves and arcs, plus circles and rectangles. Each case reports the file
// bytes per second: the tree alone (reading and flattening) and the whole import into
// drafting elements and blocks.
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/svg/SvgImport.h"

#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <string>

namespace {

// The text is built on the first call and kept for the life of the program, so both cases parse
// the same bytes. They call this before their loops, which keeps the generation out of the timing.
const std::string& Drawing()
{
  static const std::string text = [] {
    // The fixed seed gives the same coordinates on every run, so timings stay comparable.
    std::mt19937 rng(20261228);
    std::uniform_real_distribution<double> c(0, 2100);
    std::ostringstream s;
    s.precision(7);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" viewBox=\"0 0 2100 2970\">\n";
    // The size is checked only between groups, so the text ends up to one group past 8 << 20 =
    // 8,388,608 bytes, plus the closing tag.
    while (s.tellp() < 8 << 20) {
      s << "<g id=\"part\" stroke=\"#0000FF\">\n";
      for (int p = 0; p < 20; ++p) {
        s << "<path d=\"M " << c(rng) << "," << c(rng);
        for (int k = 0; k < 10; ++k) {
          s << " L " << c(rng) << " " << c(rng) << " C " << c(rng) << " " << c(rng) << " " << c(rng) << " "
            << c(rng) << " " << c(rng) << " " << c(rng) << " A 50 50 0 0 1 " << c(rng) << " " << c(rng);
        }
        s << " z\" stroke=\"black\"/>\n";
      }
      s << "<circle cx=\"" << c(rng) << "\" cy=\"" << c(rng) << "\" r=\"25\"/>"
        << "<rect x=\"" << c(rng) << "\" y=\"" << c(rng) << "\" width=\"100\" height=\"50\"/>\n</g>\n";
    }
    s << "</svg>\n";
    return s.str();
  }();
  return text;
}

// The empty Import leaves only the reading of the tree to be timed.
class TTreeOnly : public TSVGCustomImporter {
protected:
  void Import() override {}
};

void BM_SvgReadTree(benchmark::State& state)
{
  const std::string& text = Drawing();
  for (auto _ : state) {
    // A new importer for each pass starts without the previous tree; building and freeing it is
    // part of the time.
    TTreeOnly imp;
    if (!imp.LoadFromBuffer(text.data(), text.size())) {
      state.SkipWithError(imp.ErrorText().c_str());
      return;
    }
    benchmark::DoNotOptimize(imp.Root().Count());
  }
  // Ten passes over 8 MB count as 80 MB, from which the library derives the rate.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SvgReadTree)->Unit(benchmark::kMillisecond);

void BM_SvgImportElements(benchmark::State& state)
{
  const std::string& text = Drawing();
  TEditorContext context{EmptyDraftServices()};
  TEditorScope scope(context);
  TDraftModel model(context);
  context.NotDraw = true;
  for (auto _ : state) {
    // Declared before the importer that writes to it, so it is destroyed after it.
    TOblBufer out{ScratchLayerNumber};
    TSVGImporter2D imp(out);
    if (!imp.LoadFromBuffer(text.data(), text.size())) {
      state.SkipWithError(imp.ErrorText().c_str());
      return;
    }
    benchmark::DoNotOptimize(out.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SvgImportElements)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main for every benchmark registered in the linked program, so only one source may have
// it.
BENCHMARK_MAIN();
