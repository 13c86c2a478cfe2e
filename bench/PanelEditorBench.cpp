// One editing step of the panel editor on a banded panel of 500 sides: a side moved and
// the change committed (a history step with the side data of every element, the bands
// renumbered, the signs rebuilt), and one more side banded.
#include "editors3d/panel/PanelButtActions.h"
#include "editors3d/panel/PanelEditor.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Undo3D.h"
#include "view3d/ActionOptions.h"

#include "view3d/tests/TestActionView.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

namespace {

// One editing session for a benchmark: a regular polygon of N sides and radius 1000, banded on
// every side and opened in the editor with side banding started. View comes first because DS is
// taken from it; members are destroyed in reverse order, so Undo and Options go before the view.
struct TPanelScene {
  explicit TPanelScene(int N)
  {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    EnsureHeadlessApplication();
    DS = View.DS();
    DS->SetAnimateTime(0);
    Options = std::make_unique<TActionOptions>(DS, nullptr, nullptr);
    Options->SetGridEnabled(false);
    Undo = std::make_unique<TUndo3D>(DS);
    Panel = TObject3D::CreateOwned<TFurnPanel>(DS->Model());
    Panel->SetThickness(16);
    auto corner = [N](int i) {
      const double a = 2 * std::numbers::pi * i / N;
      return T2DPoint(1000 * std::cos(a), 1000 * std::sin(a));
    };
    for (int i = 0; i < N; ++i) {
      // The modulo closes the outline: with 500 sides, side 499 runs from corner 499 back to
      // corner 0.
      Panel->Contour().AddLine(corner(i), corner((i + 1) % N));
      TFurnButt* b = Panel->Butts().Add();
      b->Material = "Кромка";
      b->Thickness = 2;
      b->ElemIndex = i;
    }
    Panel->Build();
    DS->Camera()->Update();
    Editor = TBaseAction::New<TFurnPanelEditor>(&View, nullptr, Options.get(), Undo.get());
    Editor->EditPanel(Panel);
    auto m = std::make_shared<TTempButtMaterial>("Кромка 2");
    m->SetThickness(1);
    Editor->RevetSide(m, {});
  }
  ~TPanelScene()
  {
    // Cancelling and draining belong in the destructor body, while View, Options and Undo still
    // exist.
    TBaseAction* editor = Editor;
    TBaseAction::CancelAndNil(editor);
    DrainPosted();
  }
  TTestActionView View{400, 300};
  TDesigner3D* DS = nullptr;
  std::unique_ptr<TActionOptions> Options;
  std::unique_ptr<TUndo3D> Undo;
  TFurnPanel* Panel = nullptr;
  TFurnPanelEditor* Editor = nullptr;
};

void BM_PanelEditStep(benchmark::State& State)
{
  TPanelScene scene(static_cast<int>(State.range(0)));
  TEditedContour& contour = *scene.Editor->EditContour();
  int i = 0;
  for (auto _ : State) {
    // At 500 sides the 200 iterations take elements 0 to 199, none twice. The shift of 0.001 is
    // tiny beside a side of about 12.6 (2 * 1000 * sin(pi / 500)).
    T2DElement* e = contour[i++ % contour.Count()];
    e->Move({0.001, 0});
    scene.Editor->ContourChanged();
  }
  State.counters["signs"] = scene.Editor->ButtData().Count();
}
// Each commit adds a history step, so the fixed count gives every run a history of the same
// length.
BENCHMARK(BM_PanelEditStep)->Arg(500)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_PanelBandOneSide(benchmark::State& State)
{
  TPanelScene scene(static_cast<int>(State.range(0)));
  TEditedContour& contour = *scene.Editor->EditContour();
  // Relies on the RevetSide call at the end of the scene's constructor, which leaves the banding
  // tool as the child action.
  auto* revet = dynamic_cast<TRevetSideSubAction*>(scene.Editor->ChildAction());
  int i = 0;
  for (auto _ : State)
    revet->ReventElem(contour[i++ % contour.Count()]);
  State.counters["bands"] = static_cast<double>(scene.Editor->AllButts().size());
}
BENCHMARK(BM_PanelBandOneSide)->Arg(500)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

