// Frames per second of the OpenGL control showing 1,000 furniture panels shaded, each
// paint finished by the device. Needs a display with OpenGL (xvfb-run -a on a headless
// machine; Mesa's llvmpipe renders in software there).
#include "furniture/FurnPanel.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "view3d/GLBackground.h"
#include "view3d/GLControl.h"

#include <QApplication>
#include <QThread>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace {

void BM_ShadedPanels(benchmark::State& State)
{
  const int count = static_cast<int>(State.range(0));
  TGLControlGroup group;
  TGLControl control(&group);
  control.resize(640, 480);
  control.show();
  for (int i = 0; i < 500 && !(control.RCAvailable() && control.windowHandle()->isExposed()); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  if (!control.RCAvailable()) {
    State.SkipWithError("no OpenGL context on this display");
    return;
  }
  TDesigner3D* ds = control.DS();
  int triangles = 0;
  // A wall of panels: 40 across, 25 up, 20 mm apart, each 600 x 400 x 16 with edges.
  for (int i = 0; i < count; ++i) {
    auto* panel = TObject3D::CreateOwned<TFurnPanel>(ds->Model());
    panel->SetThickness(16);
    panel->MakeRectangleContour(600, 400);
    panel->SetPosition(TVector3d((i % 40) * 620.0, (i / 40) * 420.0, (i % 7) * 30.0));
    panel->Build();
    for (int l = 0; l < panel->TriListsCount(); ++l)
      triangles += panel->GetTriList(l)->Count();
  }
  control.Background()->SetMode(bmFillColor);
  ds->SetDrawMode(dmShade);
  ds->SetPerspective(false);
  ds->SetAngleX(20);
  ds->SetAngleY(-30);
  ds->ViewAll(-1, false);
  const TGLEntryPoints& gl = group.GL();
  for (auto _ : State) {
    control.PaintNow();
    control.makeCurrent();
    gl.glFinish();
    control.doneCurrent();
  }
  State.counters["fps"] = benchmark::Counter(static_cast<double>(State.iterations()), benchmark::Counter::kIsRate);
  State.counters["panels"] = count;
  State.counters["triangles"] = triangles;
}

BENCHMARK(BM_ShadedPanels)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
  // Every control shares Qt's one context, as in a program.
  PrepareGLControls();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
