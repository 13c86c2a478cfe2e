// Speed of one drag step of the dimension edit command: a mouse move over the 2D
// window takes the rubber band off at the last cursor point (not-xor) and draws it at
// the new one, for a linear origin, an angular arc and the turn of a diameter
// dimension with its texts. The window runs offscreen with the real command engine
// over a sheet of 20 000 lines, which the step must not redraw.
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/view/QImageCanvas.h"
#include "draft2d/view/ViewDraw.h"
#include "draft2d/widgets/Child2D.h"
#include "draftcmds/dimensions/DimensionEdit.h"
#include "draftcmds/dimensions/DimensionLayout.h"
#include "draftcmds/dimensions/DimensionLines.h"
#include "draftcmds/dimensions/DimensionText.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"
#include "services/DynControlHolders.h"
#include "settings/MvrParams.h"

#include "bench/Window2DBenchSupport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

namespace {

// Reads give 0 and writes are dropped, so a position the command sets through this control does
// not come back.
class TPos : public IDynPos {
public:
  double GetX() const override { return 0; }
  void SetX(double) override {}
  double GetY() const override { return 0; }
  void SetY(double) override {}
  double GetZ() const override { return 0; }
  void SetZ(double) override {}
};

// A panel whose controls only hold their values.
class THeldPanel : public IDynParameters {
public:
  // Each Add call returns a new holder that nothing here keeps, so a control lives only as long as
  // its caller holds it. GetPos differs: it hands out the one FPos object on every call.
  void ChildWindowActivated() override {}
  std::shared_ptr<IDynButton> AddButton(const std::string&) override { return std::make_shared<TDynButtonHolder>(); }
  std::shared_ptr<IDynButton> AddTextButton(const std::string&) override
  {
    return std::make_shared<TDynButtonHolder>();
  }
  std::shared_ptr<IDynButton> AddApplyButton(const std::string&) override
  {
    return std::make_shared<TDynButtonHolder>();
  }
  std::shared_ptr<IDynButton> AddMenuItem(const std::string&) override
  {
    return std::make_shared<TDynButtonHolder>();
  }
  std::shared_ptr<IDynSeparator> AddSeparator() override { return std::make_shared<TDynSeparatorHolder>(); }
  std::shared_ptr<IDynFloat> AddFloat(const std::string&, double) override
  {
    return std::make_shared<TDynNumberHolder<IDynFloat>>();
  }
  std::shared_ptr<IDynInteger> AddInteger(const std::string&, int) override
  {
    return std::make_shared<TDynNumberHolder<IDynInteger>>();
  }
  void GroupButtons(const std::vector<std::shared_ptr<IDynButton>>&) override {}
  void BeginUpdate() override {}
  void EndUpdate() override {}
  std::shared_ptr<IDynPos> GetPos() override { return FPos; }

private:
  std::shared_ptr<TPos> FPos = std::make_shared<TPos>();
};

// Degrees run from the positive x axis towards positive y: Polar({500, 300}, 30, 200) is about
// {673.2, 400}.
Pnt Polar(const Pnt& C, double Degrees, double R)
{
  const double a = Degrees * 3.14159265358979323846 / 180;
  return C + Pnt{R * std::cos(a), R * std::sin(a)};
}

// A window of 1200 x 800 pixels, one pixel a drawing unit, over a sheet of lines.
struct TBench {
  // The scope makes this context the current one, but only until the constructor ends. A benchmark
  // that goes on to use the free drafting routines has to open its own scope.
  TBench()
  {
    TEditorScope scope(Editor.Context);
    Engine = std::make_unique<TCommandEngine>(Editor);
    RegisterEditCommands(*Engine);
    Window = std::make_unique<TChild2D>(std::make_shared<TBenchHost>(std::make_shared<THeldPanel>()), Editor, *Engine);
    Window->resize(1200, 800);
    Window->ResizeCanvas(1200, 800);
    Window->ActivateChild();
    TEditorContext& c = Editor.Context;
    // These settings make a drawing unit one pixel with the origin at 0. They are stored with the
    // window's canvas by SaveParamCanvas below, after UpdateWorldWindow, because Pixel loads them
    // from there again before each conversion.
    c.PixPerMmX = c.PixPerMmY = 1;
    c.Xokno = c.Yokno = 0;
    c.KFokno = 1;
    c.Drafting.MstbTek = 1;
    c.UpdateWorldWindow();
    c.SaveParamCanvas(Window->ParamCanvas());
    c.ParRaz80.strraz = 1;
    c.ParRaz80.strrazmm = 5;
    c.ParRaz80.htxtrn = 5;
    // The fixed seed gives each TBench the same sheet, so the three drags and repeated runs are
    // timed over equal content.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(0, 1200), y(0, 800);
    TOblBufer& layer = *Window->OknObl().TekBufer();
    TNotDrawGuard quiet;
    for (int i = 0; i < 20000; ++i)
      AddLin(layer, TLinSpec{.LineType = 1, .Seg = {{x(random), y(random)}, {x(random), y(random)}}});
  }

  TEditorContext& C() { return Editor.Context; }
  TOblBufer& Layer() { return *Window->OknObl().TekBufer(); }

  // WorldToScreen gets no context argument, so the window's settings have to be loaded into the
  // editor context first. PaintBottom is the last pixel row, 799 on a canvas 800 high.
  TCanvasPoint Pixel(const Pnt& P)
  {
    C().LoadParamCanvas(Window->ParamCanvas());
    C().PaintBottom = Window->Canvas().Height() - 1;
    int px = 0, py = 0;
    WorldToScreen(P.xp, P.yp, px, py);
    return {px, py};
  }
  void Move(const Pnt& P)
  {
    const TCanvasPoint p = Pixel(P);
    Window->PaintBoxMouseMove(0, p.x, p.y);
  }
  // The move comes first so that the window has seen the cursor at P before the button goes down.
  // Delivering the posted events at the end lets work queued by the click run before the next
  // input.
  void Click(const Pnt& P)
  {
    Move(P);
    const TCanvasPoint p = Pixel(P);
    Window->PaintBoxMouseDown(mbLeft2D, ssLeft, p.x, p.y);
    Window->PaintBoxMouseUp(mbLeft2D, 0, p.x, p.y);
    QCoreApplication::sendPostedEvents();
  }
  // The edit of the dimension at On, its grip At taken.
  void Grab(const Pnt& On, const Pnt& At)
  {
    // The order counts: the first click picks the dimension and the second its grip. Nothing is
    // checked here; Run finds out from the command step whether the grip was taken.
    Engine->StartCommand("TcmRazmEdit");
    QCoreApplication::sendPostedEvents();
    Click(On);
    Click(At);
  }
  TRazmer& Finish(TNewStructure<TRazmer>& Made, uint8_t Kind, double Value)
  {
    TRazmer& r = Made.Made();
    SetParamRazmer(r, TRazmerParams{.Kind = Kind, .Value = Value, .Mark = -1});
    r.gde_nadp = 1;
    r.podtip = 0;
    return r;
  }
  // The whole builder state is replaced so that nothing of an earlier dimension stays in it. The
  // kind must be set after that, or the reset would wipe it.
  void Fresh(uint8_t Kind)
  {
    C().Dim = TDimBuilderState{};
    C().Dim.DimKind = Kind;
  }
  std::string Value(uint8_t Kind, double V) { return ComposeDimensionText(Kind, "", 0, V, 0, 0, -1, false, "", "", ""); }

  // P1 and P2 are the measured points and D a point the dimension line passes through. The lines
  // are written before the texts, because the value and the line that carries the text are read
  // back from PrimitivTek.
  void AddLinear(const Pnt& P1, const Pnt& P2, const Pnt& D)
  {
    TNotDrawGuard quiet;
    Fresh(1);
    auto made = NewRazmer(Layer());
    C().KomPnt[1] = P1;
    C().KomPnt[2] = P2;
    C().KomPnt[3] = D;
    // The global Editor() needs its qualifier, since inside TBench the plain name finds the
    // member. It takes the current context, so the caller's TEditorScope must be open.
    WriteLinearDimensionLines(::Editor(), true, 0, 0, 0);
    bool zone = false;
    OrderDimensionLine(::Editor(), C().Dim.PrimitivTek.L, zone);
    const double v = C().Dim.PrimitivTek.MIN;
    SetDimensionTexts(::Editor(), Value(1, v), "");
    PlaceDimensionTextOnLine(::Editor(), C().Dim.PrimitivTek.L);
    Finish(made, 1, v);
  }
  void AddAngular(const Pnt& V, double R)
  {
    TNotDrawGuard quiet;
    Fresh(2);
    auto made = NewRazmer(Layer());
    TDimBuilderState& b = C().Dim;
    // The sides of the angle are stubs one unit long, from 40 to 41 units off the vertex, at 0 and
    // 60 degrees. The arc is placed by a point at 30 degrees, halfway between them, at distance R.
    b.PrimitivExt1.L = {Polar(V, 0, 40), Polar(V, 0, 41)};
    b.PrimitivExt2.L = {Polar(V, 60, 40), Polar(V, 60, 41)};
    b.PrimitivExt1.tl = b.PrimitivExt2.tl = 2;
    b.PrimitivTek.pl = V;
    C().KomPnt[2] = Polar(V, 30, R);
    WriteAngularDimensionLines(true, true);
    bool zone = false;
    OrderDimensionLine(::Editor(), b.PrimitivTek.L, zone);
    const double v = b.PrimitivTek.MIN;
    SetDimensionTexts(::Editor(), Value(2, v), "");
    CheckAngularTextFits(::Editor(), b.PrimitivExt1.D);
    WriteDimensionTexts(::Editor(), b.DimAngle);
    Finish(made, 2, v);
  }
  // The value is computed as 2 * R, 300 for a radius of 150, and not read back from the builder as
  // in the other two. KomPnt[0] puts the end of the line at angle 0, where BM_TurnDiameter takes
  // the grip.
  void AddDiameter(const Pnt& Centre, double R)
  {
    TNotDrawGuard quiet;
    Fresh(5);
    auto made = NewRazmer(Layer());
    C().Dim.PrimitivTek.pl = Centre;
    C().Dim.PrimitivTek.max = R;
    C().KomPnt[0] = Centre + Pnt{R, 0};
    WriteRadialDimensionLine(::Editor(), true);
    bool zone = false;
    OrderDimensionLine(::Editor(), C().Dim.PrimitivTek.L, zone);
    SetDimensionTexts(::Editor(), Value(5, 2 * R), "");
    PlaceDimensionTextOnLine(::Editor(), C().Dim.PrimitivTek.L);
    Finish(made, 5, 2 * R);
  }

  // The cursor runs round a circle about Centre: every move is one drag step. Arg 0
  // moves the mouse over the window (its snapping included), arg 1 sets the cursor and
  // runs the step alone.
  void Run(benchmark::State& State, const Pnt& Centre, double R)
  {
    // Step 2 is the state with the grip held. Without this check a missed click would be timed as
    // mouse moves that drag nothing; the same check after the loop catches a drag that ended on
    // the way.
    if (Engine->CommandStep() != 2) {
      State.SkipWithError("the grip was not taken");
      return;
    }
    const bool alone = State.range(0) == 1;
    double t = 0;
    for (auto _ : State) {
      const Pnt p = Centre + Pnt{R * std::cos(t), R * std::sin(t)};
      if (alone) {
        C().CursorPnt = p;
        Engine->RunCommandStep(true);
      } else {
        Move(p);
      }
      // A step of 0.05 radians goes round in about 126 moves. The cursor advances about 3 units a
      // move at radius 60 and 10 at radius 200, so successive moves fall on different pixels.
      t += 0.05;
    }
    if (Engine->CommandStep() != 2)
      State.SkipWithError("the drag ended");
    Engine->CancelCommand();
  }

  // Members are built in the order of declaration, so this one starts the application before the
  // editor and the window exist. The comma expression only turns the call into an initializer.
  bool Started = (StartOffscreenApplication(), true);
  TMvrParams Params{"", false};
  T2DEditor Editor{EmptyDraftServices()};
  // The engine is built on Editor, and the window on both. Declared in this order they are
  // destroyed in reverse, the window first, so neither outlives what it was given.
  std::unique_ptr<TCommandEngine> Engine;
  std::unique_ptr<TChild2D> Window;
};

void BM_DragLinearOrigin(benchmark::State& State)
{
  TBench b;
  TEditorScope scope(b.C());
  // The dimension line lies at y = 500 from x = 400 to 700. The click at {550, 500} meets its
  // middle, and the grip is the first measured point, which the cursor then circles.
  b.AddLinear({400, 400}, {700, 400}, {700, 500});
  b.Window->RepaintAll();
  b.Grab({550, 500}, {400, 400});
  b.Run(State, {400, 400}, 60);
}
BENCHMARK(BM_DragLinearOrigin)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DragAngularArc(benchmark::State& State)
{
  TBench b;
  TEditorScope scope(b.C());
  const Pnt v{500, 300};
  b.AddAngular(v, 200);
  b.Window->RepaintAll();
  b.Grab(Polar(v, 30, 200), Polar(v, 0, 200));
  // The circle's centre is 250 units from the vertex and its radius 40, so the cursor stays
  // between 210 and 290 units away, outside the original arc of 200.
  b.Run(State, Polar(v, 30, 250), 40);
}
BENCHMARK(BM_DragAngularArc)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TurnDiameter(benchmark::State& State)
{
  TBench b;
  TEditorScope scope(b.C());
  const Pnt c{600, 400};
  b.AddDiameter(c, 150);
  b.Window->RepaintAll();
  b.Grab(c, c + Pnt{150, 0});
  b.Run(State, c, 200);
}
BENCHMARK(BM_TurnDiameter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
