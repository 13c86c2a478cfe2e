// Speed of the drafting font renderer: texts measured and drawn per second with the
// metrics of the font built once (the cache is made before the timed loop), and the
// cost of building them, which each font name pays once per process.
#include "bench/FontSystemSupport.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/view/DraftCanvas.h"
#include "draft2d/view/QImageCanvas.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench_support::StartFontSystem;

// Texts as drawings carry them: plain lines, dimensions with signs and tolerances,
// indices, fractions and a surface sign.
const std::vector<std::string>& Texts()
{
  static const std::vector<std::string> texts = {
    "Сборочный чертёж", "\u230020\u00B10,1", "R5 max", "x#2#$3$", "!1;2!", "&4;12&", "A-A (2:1)",
    "Ra 3,2", "45\u00B0 \u00D7 2 фаски", "Поз. 12",
  };
  return texts;
}

// A surface that takes the outlines and throws them away: the renderer's own cost.
class TNullCanvas : public IDraftCanvas {
public:
  size_t Points = 0;
  int Width() const override { return 1600; }
  int Height() const override { return 1200; }
  void SetPen(TColor, TPenMode, int, TPenStyle) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void Ellipse(int, int, int, int) override {}
  void Polygon(const std::vector<TCanvasPoint>&, bool) override {}
  void TextOut(int, int, const std::string&) override {}
  void Fill(TColor) override {}
  void FillOutline(const TCanvasOutline& Outline) override { Points += Outline.Points.size(); }
};

struct TBenchEditor {
  TBenchEditor() : Renderer(SharedCache())
  {
    Context.Texts = &Renderer;
    Context.WinMin = {-1000, -1000};
    Context.WinMax = {1000, 1000};
    Context.PaintBottom = 1200;
  }
  static TFontMetricsCache& SharedCache()
  {
    StartFontSystem();
    return SharedFontMetricsCache();
  }
  TFontRenderer Renderer;
  TEditorContext Context{EmptyDraftServices()};
  TEditorScope Scope{Context};
};

void BM_MeasureTexts(benchmark::State& state)
{
  TBenchEditor e;
  const std::vector<std::string>& texts = Texts();
  size_t i = 0;
  for (auto _ : state) {
    const TTextPlacement t{texts[i++ % texts.size()], "", {10, 20}, 5, 1, 0, false};
    benchmark::DoNotOptimize(e.Renderer.TextWidth(t));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MeasureTexts);

void BM_DrawTextsOutlines(benchmark::State& state)
{
  TBenchEditor e;
  TNullCanvas canvas;
  e.Context.CanvasTek = &canvas;
  const std::vector<std::string>& texts = Texts();
  size_t i = 0;
  for (auto _ : state) {
    const TTextPlacement t{texts[i++ % texts.size()], "", {10, 20}, 5, 1, 0.3, false};
    e.Renderer.DrawText(t, 0, 1, nullptr);
  }
  benchmark::DoNotOptimize(canvas.Points);
  state.counters["points_per_text"] = double(canvas.Points) / double(state.iterations());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTextsOutlines);

void BM_DrawTextsRaster(benchmark::State& state)
{
  TBenchEditor e;
  TQImageCanvas canvas(1600, 1200);
  e.Context.CanvasTek = &canvas;
  const std::vector<std::string>& texts = Texts();
  size_t i = 0;
  for (auto _ : state) {
    const TTextPlacement t{texts[i++ % texts.size()], "", {10, 20}, 5, 1, 0.3, false};
    e.Renderer.DrawText(t, 0, 1, nullptr);
  }
  canvas.Flush();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTextsRaster);

// What the first text of a font costs: opening it and taking its metrics and the
// shapes of the common characters.
void BM_BuildFontMetrics(benchmark::State& state)
{
  StartFontSystem();
  const TFontSource font = TFontMetricsCache::DraftingFont();
  for (auto _ : state) {
    TFontMetricsCache cache(TFontMetricsCache::FindInstalledFont, font);
    benchmark::DoNotOptimize(cache.SystemFont().CapHeight);
  }
}
BENCHMARK(BM_BuildFontMetrics)->Unit(benchmark::kMillisecond);

} // namespace
