// Speed of the 2D window's repaint: a sheet of 50 000 lines drawn into the window's
// raster canvas (the aim is below 100 ms), and texts rasterised per second through the
// drafting font (the aim is 10 000 a second). The window runs on the offscreen platform
// with a command engine that does nothing.
#include "draft2d/editor/Selection.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/widgets/Child2D.h"
#include "settings/MvrParams.h"

#include "bench/Window2DBenchSupport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

namespace {

class TIdleEngine : public I2DCommandEngine {
public:
  void RunCommandStep(bool) override {}
  std::string CurrentCommandClass() const override { return CmdClass::Default; }
  void StartCommand(const std::string&) override {}
  void PostCommand(const std::string&) override {}
  void ClearPostedCommand() override {}
  void FinishCommand() override {}
  void CancelCommand() override {}
  void RunCommandNow(const std::string&) override {}
  bool OpenFragment(const std::string&) override { return false; }
  bool Finished() const override { return true; }
  void SetFinished(bool) override {}
  bool Cancelled() const override { return false; }
  int SubCommand() const override { return 0; }
  void SetSubCommand(int) override {}
  int CommandStep() const override { return 0; }
  void SetCommandStep(int) override {}
  bool FirstRun() const override { return false; }
  void ClearFirstRun() override {}
  void DoMouseDown() override {}
  void MouseMiddleButtonDown() override {}
  void MouseMiddleButtonUp() override {}
  void KeyDown(int&, TShiftState) override {}
  void KeyUp(int&, TShiftState) override {}
  void UpdateHint() override {}
  void UpdateCtrls() override {}
  void Error(const std::string&) override {}
  void SetErrorHintState(bool) override {}
  void SetPickMode(TPickModeProc, int) override {}
  void ClearPickMode() override {}
  void EditSelected() override {}
  void CollectElementGrips() override {}
  bool ElementEditPending() const override { return false; }
  void SetElementEditPending(bool) override {}
  void CreateAutoCommand() override {}
  bool AutoCommandExists() const override { return false; }
  bool AutoCommandActive() const override { return false; }
  int AutoToolIndex() const override { return 0; }
  void RunAutoCommand(int) override {}
  void DeactivateAutoCommand() override {}
};

// A window of 1600 x 1000 pixels over a sheet of Lines lines and Texts texts, all in view.
struct TBenchWindow {
  TBenchWindow(int Lines, int Texts, int LineTypes = 1)
  {
    Editor.Engine = &Engine;
    TEditorScope scope(Editor.Context);
    Window = std::make_unique<TChild2D>(std::make_shared<TBenchHost>(), Editor, Engine);
    Window->ResizeCanvas(1600, 1000);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coord(0, 400);
    TOblBufer& layer = *Window->OknObl().TekBufer();
    TNotDrawGuard quiet;
    for (int i = 0; i < Lines; ++i) {
      TLinSpec s;
      s.LineType = LineTypes == 1 ? 1 : 1 + i % LineTypes;
      s.Seg = {{coord(random), coord(random) * 0.6}, {coord(random), coord(random) * 0.6}};
      AddLin(layer, s);
    }
    for (int i = 0; i < Texts; ++i) {
      TTextSpec s;
      s.Start = {coord(random), coord(random) * 0.6};
      s.Text = "Поз. " + std::to_string(i);
      s.Height = 3.5;
      AddText(layer, s);
    }
    Window->ShowAllForce();
  }
  // Before the editor: its text renderer needs the application's font system.
  bool Started = (StartOffscreenApplication(), true);
  TMvrParams Params{"", false};
  T2DEditor Editor{EmptyDraftServices()};
  TIdleEngine Engine;
  std::unique_ptr<TChild2D> Window;
};

// Arg 0: solid thick lines, as bench_draft2d's BM_Redraw50kLines draws them straight
// onto the canvas; arg 1: the same without the snap points collected after the
// drawing; arg 4: the line types 1 to 4 (solid, thin, dashed, dash-dot) mixed.
void BM_Child2DRepaint50kLines(benchmark::State& state)
{
  const int kind = int(state.range(0));
  TBenchWindow b(50000, 0, kind == 4 ? 4 : 1);
  if (kind == 1)
    b.Window->AutoBinding(false);
  for (auto _ : state)
    b.Window->RepaintAll();
  state.SetItemsProcessed(int64_t(state.iterations()) * 50000);
}
BENCHMARK(BM_Child2DRepaint50kLines)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_Child2DRepaintTexts(benchmark::State& state)
{
  const int n = int(state.range(0));
  TBenchWindow b(0, n);
  for (auto _ : state)
    b.Window->RepaintAll();
  state.counters["texts_per_s"] = benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Child2DRepaintTexts)->Arg(10000)->Unit(benchmark::kMillisecond);

// One preview frame of a transform command with 10 000 elements selected: the image
// at the last cursor point taken off (not-xor) and drawn at the new one.
void BM_TransformPreview10kSelected(benchmark::State& state)
{
  TBenchWindow b(10000, 0);
  TEditorScope scope(b.Editor.Context);
  TOblBufer& layer = *b.Window->OknObl().TekBufer();
  for (int i = 0; i < layer.Count(); ++i)
    layer.Items(i)->jrk = true;
  CollectSelect(b.Editor);
  const Pnt base{200, 120};
  Pnt last{210, 125};
  double t = 0;
  AffinSelected(last, base, false, 1, 0.1);
  for (auto _ : state) {
    const Pnt next{200 + 20 * std::cos(t), 120 + 20 * std::sin(t)};
    AffinSelected(last, base, false, 1, 0.1);
    AffinSelected(next, base, false, 1, 0.1);
    last = next;
    t += 0.01;
  }
  state.counters["selected"] = double(b.Editor.Model.OblSelect.Count());
}
BENCHMARK(BM_TransformPreview10kSelected)->Unit(benchmark::kMillisecond);

} // namespace
