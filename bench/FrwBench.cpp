// Speed and memory of the drawing file reader and writer on a sheet of about 50 MB
// (lines, texts and blocks in the model view). Each case reports the bytes per second
// and the peak of live heap bytes during one call, also as a multiple of the file size
// ("peak_per_file"; the aim is below 3).
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/elements/TextMetrics.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

// Live heap bytes of this program and their peak, so that a case can show what it holds.
std::atomic<long long> Live{0};
std::atomic<long long> Peak{0};

void Grow(void* p)
{
  const long long now = Live.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                        static_cast<long long>(malloc_usable_size(p));
  long long peak = Peak.load();
  while (now > peak && !Peak.compare_exchange_weak(peak, now)) {
  }
}

} // namespace

void* operator new(std::size_t size)
{
  if (void* p = std::malloc(size ? size : 1)) {
    Grow(p);
    return p;
  }
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
  if (p)
    Live.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
  operator delete(p);
}

namespace {

class TBenchTexts : public ITextRenderer {
public:
  double TextWidth(const TTextPlacement& T) const override { return 0.5 * T.Height * double(T.Text.size()); }
  void TextBox(const TTextPlacement& T, double, Pnt& P1, Pnt& P2) const override
  {
    P1 = T.Start;
    P2 = {T.Start.xp + TextWidth(T), T.Start.yp + T.Height};
  }
  void DrawText(const TTextPlacement&, TColor, int, TOblBufer*) override {}
};

constexpr size_t TargetSize = 50u << 20;

struct TSheetBench {
  TEditorContext Context{EmptyDraftServices(), {}, true};
  TEditorScope Scope{Context};
  TDraftModel Model{Context};
  TBenchTexts Texts;
  TOblOkn Doc{"", 1.0};
  std::string Bytes;

  TSheetBench()
  {
    Context.Texts = &Texts;
    Context.NotDraw = true;
    TOblBufer& layer = *Doc.Items(1)->Items(1);
    // Every hundredth element a block of ten lines, every tenth a text, else a line.
    int i = 0;
    while (Sheet().size() < TargetSize) {
      // About 10 MB between two measurements.
      for (int k = 0; k < 160000; ++k, ++i) {
        const double x = i % 1000, y = i / 1000;
        if (k % 100 == 0) {
          auto b = NewBlock(layer, "Узел " + std::to_string(i), false);
          for (int j = 0; j < 10; ++j)
            AddLin(b.Target(), TLinSpec{.Seg = {{x, y + j}, {x + 1, y + j}}});
        } else if (k % 10 == 0) {
          AddText(layer, TTextSpec{.FontName = "GostMavor", .Text = "Поз. " + std::to_string(i), .Start = {x, y}});
        } else {
          AddLin(layer, TLinSpec{.Seg = {{x, y}, {x + 0.5, y + 0.5}}});
        }
      }
    }
    Bytes = Sheet();
  }

  size_t Written()
  {
    if (Bytes.empty())
      Bytes = Sheet();
    return Bytes.size();
  }

  std::string Sheet()
  {
    TMemoryStream m;
    TMvrStreamWrapper w{&m};
    TRWFiles::WriteOblToStream(Editor(), Doc, w, FileVersionCurrent, false);
    return m.AsByteString();
  }
};

TSheetBench& Fixture()
{
  static TSheetBench* b = new TSheetBench; // built once, on the benchmark thread
  return *b;
}

void Report(benchmark::State& State, size_t Size, long long PeakBytes)
{
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Size));
  State.counters["file_MB"] = double(Size) / (1 << 20);
  State.counters["peak_MB"] = double(PeakBytes) / (1 << 20);
  State.counters["peak_per_file"] = double(PeakBytes) / double(Size);
}

void BM_SheetRead(benchmark::State& State)
{
  TSheetBench& b = Fixture();
  long long peak = 0;
  for (auto _ : State) {
    State.PauseTiming();
    auto doc = std::make_unique<TOblOkn>("", 1.0);
    const long long base = Live.load();
    Peak.store(base);
    State.ResumeTiming();
    TBufferStream in(b.Bytes);
    benchmark::DoNotOptimize(TRWFiles::ReadLDWFromStream(Editor(), in, *doc));
    State.PauseTiming();
    peak = std::max(peak, Peak.load() - base);
    doc.reset();
    State.ResumeTiming();
  }
  Report(State, b.Bytes.size(), peak);
}

void BM_SheetWrite(benchmark::State& State)
{
  TSheetBench& b = Fixture();
  long long peak = 0;
  for (auto _ : State) {
    const long long base = Live.load();
    Peak.store(base);
    TMemoryStream out;
    TMvrStreamWrapper w{&out};
    TRWFiles::WriteOblToStream(Editor(), b.Doc, w, FileVersionCurrent, false);
    benchmark::DoNotOptimize(out.Memory());
    peak = std::max(peak, Peak.load() - base);
  }
  Report(State, b.Bytes.size(), peak);
}

BENCHMARK(BM_SheetRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SheetWrite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
