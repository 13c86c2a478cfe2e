// The hover search of the contour editor's cutting and region tools on a contour of
// 2,000 elements: a regular polygon of 1,000 sides whose every side is crossed by a
// short radial line. Removing a piece looks for the crossings of the element under the
// cursor with every element; the region tool finds the piece nearest to the cursor
// among the contour split at all crossings and traces the region it bounds (here the
// whole polygon, 2,000 pieces). The cursor walks around the contour.
#include "editors3d/contour/CutPartTools.h"
#include "editors3d/contour/SelectContourTool.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "view3d/ActionOptions.h"

#include "view3d/tests/TestActionView.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

namespace {

constexpr int Sides = 1000;

T2DPoint Corner(int I, double R)
{
  const double a = 2 * std::numbers::pi * I / Sides;
  return T2DPoint(R * std::cos(a), R * std::sin(a));
}

struct TToolScene {
  TToolScene()
  {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    EnsureHeadlessApplication();
    DS = View.DS();
    Options = std::make_unique<TActionOptions>(DS, nullptr, nullptr);
    Options->SetGridEnabled(false);
    Body = TObject3D::CreateOwned<TExtrusionBody>(DS->Model());
    Body->SetThickness(16);
    T2DElemList& contour = Body->Contour();
    for (int i = 0; i < Sides; ++i)
      contour.AddLine(Corner(i, 1000), Corner(i + 1, 1000));
    Body->FullBuild();
    DS->Camera()->Update();
    Editor = TBaseAction::New<TContourEditorAction>(&View, nullptr, Options.get(), nullptr);
    Editor->Edit(Body, &Body->Contour());
    // The crossing lines, through the middle of every side.
    for (int i = 0; i < Sides; ++i) {
      const T2DPoint m = MiddlePoint2D(Corner(i, 1000), Corner(i + 1, 1000));
      Editor->EditContour()->AddLine(m * 0.99, m * 1.01);
    }
    Editor->ContourChanged();
  }
  ~TToolScene()
  {
    TBaseAction* editor = Editor;
    TBaseAction::CancelAndNil(editor);
    DrainPosted();
  }
  // The cursor on P, handled as a move of the mouse.
  void HoverAt(TBaseAction* Tool, const T2DPoint& P)
  {
    Tool->SetPos3(Editor->ContourToGlobal(P));
    const T2DPoint s = Editor->ContourToScreen(P);
    Tool->DoMove(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  TTestActionView View{400, 300};
  TDesigner3D* DS = nullptr;
  std::unique_ptr<TActionOptions> Options;
  TExtrusionBody* Body = nullptr;
  TContourEditorAction* Editor = nullptr;
};

void BM_RemovePieceHover(benchmark::State& State)
{
  TToolScene scene;
  auto* tool = scene.Editor->RunSubAction<TCutElemSubAction>();
  int i = 0, found = 0;
  for (auto _ : State) {
    // On a side, a quarter along it.
    const int k = (i++ * 7) % Sides;
    scene.HoverAt(tool, LerpPoints2D(Corner(k, 1000), Corner(k + 1, 1000), 0.25));
    found += tool->CutPart() != nullptr;
  }
  State.counters["found"] = static_cast<double>(found) / static_cast<double>(std::max(1, i));
}
BENCHMARK(BM_RemovePieceHover)->Unit(benchmark::kMicrosecond);

void BM_RegionHover(benchmark::State& State)
{
  TToolScene scene;
  auto* tool = scene.Editor->RunSubAction<TSelectContourSubAction>();
  int i = 0;
  double pieces = 0;
  for (auto _ : State) {
    // Just inside a side.
    const int k = (i++ * 7) % Sides;
    scene.HoverAt(tool, LerpPoints2D(Corner(k, 990), Corner(k + 1, 990), 0.25));
    pieces += tool->Focused().Count();
  }
  State.counters["pieces"] = pieces / std::max(1, i);
}
BENCHMARK(BM_RegionHover)->Unit(benchmark::kMillisecond);

} // namespace

