// What the action base draws over a shown control (xvfb-run), read back from the
// framebuffer: the capture square and the dashed near square, the highlighted edge, the
// tenfold grid lines, the middle-button view choice, the maximise box of a viewport, the
// selection rectangle and the value editors. Also the control as the actions' view: its
// pointer is the system pointer.
#include "kernel3d/Camera3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Viewport3D.h"
#include "view3d/GLBackground.h"

#include "view3d/tests/ActionSceneSupport.h"
#include "view3d/tests/GLControlSupport.h"

#include <QCursor>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

class DrawingTest : public TActionSceneOf<GLControlFixture> {
protected:
  // The scene again in a shown control, its box drawn black on black: only the overlays
  // show.
  TGLControl* Show()
  {
    TGLControl* shown = NewShownControl(W, H);
    if (!shown)
      return nullptr;
    C = shown;
    Build(C);
    DS->SetCoordinateSystemVisible(false);
    DS->SetLinesColor(0);
    C->Background()->SetMode(bmFillColor);
    C->Background()->SetColor(0);
    Options = std::make_unique<TActionOptions>(DS, nullptr, nullptr);
    Options->SetCapturePoints(true);
    Options->SetBindingTypes(BindPointBit(bptEnd));
    return C;
  }
  void Grab() { Image = C->grabFramebuffer(); }
  TColor Pixel(int x, int y) const
  {
    const QRgb p = Image.pixel(x, y);
    return RgbColor(qRed(p), qGreen(p), qBlue(p));
  }
  bool Near(int x, int y, TColor Color, int Tolerance = 8) const
  {
    const TColor p = Pixel(x, y);
    return std::abs(RedOf(p) - RedOf(Color)) <= Tolerance && std::abs(GreenOf(p) - GreenOf(Color)) <= Tolerance &&
           std::abs(BlueOf(p) - BlueOf(Color)) <= Tolerance;
  }
  // The largest red of the pixels within one of (x, y).
  int MaxRedAround(int x, int y) const
  {
    int r = 0;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        r = std::max(r, RedOf(Pixel(x + dx, y + dy)));
    return r;
  }

  QImage Image;
  TGLControl* C = nullptr;
};

TEST_F(DrawingTest, CapturedPointHasASolidSquareAndANearPointADashedOne)
{
  if (!Show())
    GTEST_SKIP() << "No OpenGL context on this display";
  MakeRoot();
  const TPoint p{300, 80};
  Root->SetPos3(At(p.X, p.Y));
  Root->SetPointParams(true, true, bptEnd);
  Grab();
  // The square's half side is the capture distance (6).
  int lit = 0;
  for (int x = p.X - 5; x <= p.X + 5; ++x)
    lit += MaxRedAround(x, p.Y - 6) > 200;
  EXPECT_EQ(lit, 11);
  EXPECT_TRUE(Near(p.X, p.Y, 0));
  // Near: dashed, three pixels on, three off.
  Root->SetPointParams(false, false, bptEnd);
  Options->FShowNearPoint = true;
  Options->FPos3Near = At(p.X, p.Y);
  DS->Repaint();
  Grab();
  int on = 0, off = 0;
  for (int x = p.X - 5; x <= p.X + 5; ++x) {
    bool any = false;
    for (int dy = -1; dy <= 1; ++dy)
      any = any || RedOf(Pixel(x, p.Y - 6 + dy)) > 200;
    (any ? on : off) += 1;
  }
  EXPECT_GE(on, 3);
  EXPECT_GE(off, 3);
}

TEST_F(DrawingTest, EdgeUnderTheMouseIsDrawnInTheCaptureColour)
{
  if (!Show())
    GTEST_SKIP() << "No OpenGL context on this display";
  Box->Edges()->AddLine(At(100, 200), At(300, 200));
  Options->SetCapturePoints(false);
  MakeRoot();
  Root->SetShowEdges(true);
  Move(10, 10);
  Move(200, 203);
  ASSERT_NE(Root->Edge(), nullptr);
  Grab();
  EXPECT_GT(MaxRedAround(150, 200), 200);
  EXPECT_GT(BlueOf(Pixel(150, 200)) + BlueOf(Pixel(150, 199)) + BlueOf(Pixel(150, 201)), 200);
  EXPECT_TRUE(Near(150, 190, 0));
  Options->SetDynamicHighlight(false);
  DS->Repaint();
  Grab();
  EXPECT_LT(MaxRedAround(150, 200), 8);
}

TEST_F(DrawingTest, CoarseGridLinesEveryTenGridSteps)
{
  if (!Show())
    GTEST_SKIP() << "No OpenGL context on this display";
  DS->SetLinesColor(0xFFFFFF);
  // Keep the box out of sight: it would be drawn in the lines colour.
  Box->SetVisible(false);
  Options->SetGridSize(5 * DS->MillimetersInPixel());
  MakeRoot();
  Root->SetDisableRotation(true);
  Grab();
  const T2DPoint o = Screen({0, 0, 0});
  const int y = static_cast<int>(o.y) + 25;
  // White at opacity 0.1 over black.
  EXPECT_NEAR(MaxRedAround(static_cast<int>(std::lround(o.x + 50)), y), 26, 8);
  EXPECT_NEAR(MaxRedAround(static_cast<int>(std::lround(o.x - 100)), y), 26, 8);
  EXPECT_EQ(MaxRedAround(static_cast<int>(std::lround(o.x + 25)), y), 0);
  EXPECT_FALSE(Root->FDrawGrid);
}

TEST_F(DrawingTest, ViewChoiceShowsTheChosenArrowInGreen)
{
  if (!Show())
    GTEST_SKIP() << "No OpenGL context on this display";
  Options->SetMiddleButtonChangeView(true);
  MakeRoot();
  const int w = C->ScreenWidth();
  const int t = w / 90 + (w / 90) / 5;
  const int s = w / 45;
  Press(mbMiddle, 200, 150);
  Move(201, 150);
  Move(201 + 2 * t, 150);
  ASSERT_EQ(Root->FSelectViewIndex, 3);
  Grab();
  const int reach = static_cast<int>(0.75 * s);
  EXPECT_TRUE(Near(201 + reach, 150, RgbColor(0, 255, 0)));
  EXPECT_TRUE(Near(201 - reach, 150, 0xC0C0C0));
  EXPECT_TRUE(Near(201, 150 + reach, 0xC0C0C0));
  EXPECT_TRUE(Near(201, 150, 0xC0C0C0));
  Release(mbMiddle, 201 + 2 * t, 150);
}

TEST_F(DrawingTest, ViewportsShowTheirMaximiseBox)
{
  if (!Show())
    GTEST_SKIP() << "No OpenGL context on this display";
  TViewport3D* v0 = DS->GetViewports(0);
  TViewport3D* v1 = DS->AddViewport();
  v0->SetRight(0.5);
  v1->SetLeft(0.5);
  MakeRoot();
  Grab();
  const TColor boxColor = RgbColor(0xA0, 0xA0, 0xA4);
  // Right edge 4 pixels left of the viewport's, top 4 below its top, 16 x 10.
  EXPECT_TRUE(Near(W - 12, 9, boxColor));
  EXPECT_TRUE(Near(W / 2 - 12, 9, boxColor));
  EXPECT_FALSE(Near(W - 30, 9, boxColor));
  Options->SetViewportMaximization(false);
  DS->Repaint();
  Grab();
  EXPECT_FALSE(Near(W - 12, 9, boxColor));
}

// A tool that drags a selection rectangle: the one of the action base from the press to
// the mouse, or one it chose itself.
class TRectangleTool : public TBaseAction {
public:
  TRectangleTool(IActionView* View, TActionOptions* Options) : TBaseAction(View, nullptr, Options, nullptr) {}
  void MouseMove(TShiftState, int, int) override { DS()->Repaint(); }
  void Paint2D() override
  {
    TBaseAction::Paint2D();
    if (LeftBtnDown() && WasMoved())
      DrawSelectionRect();
    if (Own)
      DrawRubberBand(OwnP1, OwnP2, OwnToRight);
  }
  bool Own = false;
  TPoint OwnP1, OwnP2;
  bool OwnToRight = true;
};

TEST_F(DrawingTest, SelectionRectangleOutlinedInTheSelectionColourFilledByItsDirection)
{
  if (!Show())
    GTEST_SKIP() << "No OpenGL context on this display";
  Box->SetVisible(false);
  DS->SetSelectionColor(RgbColor(0, 255, 0));
  Options->SetCapturePlaneColor(RgbColor(255, 0, 0));
  Options->SetCapturePlaneColor2(RgbColor(0, 0, 255));
  auto* tool = TBaseAction::New<TRectangleTool>(C, Options.get());
  TActionInput input(C, [&] { return tool; });
  // A drag from the press to the mouse; Inside shows the fill (a quarter of the capture
  // plane colour of the direction over black), Outside only the background.
  const struct {
    TPoint From, Mid, To, Inside, Outside;
    TColor Fill;
  } drags[] = {{{100, 80}, {150, 120}, {220, 200}, {160, 140}, {230, 140}, RgbColor(64, 0, 0)},
               {{300, 80}, {250, 120}, {200, 200}, {250, 140}, {160, 140}, RgbColor(0, 0, 64)}};
  for (const auto& d : drags) {
    Now += 1000;
    input.Press(mbLeft, d.From.X, d.From.Y);
    input.Move(d.Mid.X, d.Mid.Y);
    input.Move(d.To.X, d.To.Y);
    Grab();
    EXPECT_TRUE(Near(d.Inside.X, d.Inside.Y, d.Fill)) << std::hex << Pixel(d.Inside.X, d.Inside.Y);
    EXPECT_TRUE(Near(d.Outside.X, d.Outside.Y, 0));
    EXPECT_TRUE(Near(d.Inside.X, d.From.Y - 10, 0));
    // The outline, one pixel wide, under the fill.
    int outline = 0;
    for (int x = d.From.X - 3; x <= d.From.X + 3; ++x)
      outline += GreenOf(Pixel(x, d.Inside.Y)) > 150;
    EXPECT_EQ(outline, 1);
    EXPECT_GT(GreenOf(Pixel(d.Inside.X, d.From.Y - 1)) + GreenOf(Pixel(d.Inside.X, d.From.Y)) +
                GreenOf(Pixel(d.Inside.X, d.From.Y + 1)),
              150);
    input.Release(mbLeft, d.To.X, d.To.Y);
  }
  // Nothing without a drag; a rectangle the tool chose shows in the colour of its
  // direction whichever way its corners run.
  DS->Repaint();
  Grab();
  EXPECT_TRUE(Near(250, 140, 0));
  tool->Own = true;
  tool->OwnP1 = {40, 40};
  tool->OwnP2 = {20, 60};
  DS->Repaint();
  Grab();
  EXPECT_TRUE(Near(30, 50, RgbColor(64, 0, 0))) << std::hex << Pixel(30, 50);
  tool->OwnToRight = false;
  DS->Repaint();
  Grab();
  EXPECT_TRUE(Near(30, 50, RgbColor(0, 0, 64))) << std::hex << Pixel(30, 50);
  TBaseAction::Free(tool);
}

// The editors draw over a painted view without disturbing it.
TEST_F(DrawingTest, ViewWithValueEditorsPaints)
{
  if (!Show())
    GTEST_SKIP() << "No OpenGL context on this display";
  Box->SetVisible(false);
  auto* action = TBaseAction::New<TBaseAction>(C, nullptr, Options.get(), nullptr);
  auto* e1 = new TActionValueEditor(action);
  e1->SetText("12,5");
  e1->SetPosition(T2DPoint(20, 40));
  auto* e2 = new TActionValueEditor(action);
  e2->SetText("90");
  e2->SetPosition(T2DPoint(20, 80));
  uint16_t key = '3';
  action->OnKeyDown(C, key, 0);
  ASSERT_TRUE(e1->Editing());
  Grab();
  const auto grey = [&](int x, int y) { return RedOf(Pixel(x, y)); };
  // White boxes over black: the current editor at 0.8, the other (transparent) at 0.4,
  // framed in grey; outside them the background.
  EXPECT_NEAR(grey(18, 24), 204, 3);
  EXPECT_NEAR(grey(18, 64), 102, 3);
  EXPECT_NEAR(grey(17, 30), 128, 3);
  EXPECT_EQ(grey(10, 30), 0);
  EXPECT_EQ(grey(18, 50), 0);
  TBaseAction::Free(action);
}

// The control's pointer is the system pointer, in device pixels of the control.
TEST_F(DrawingTest, ControlPointerIsTheSystemPointer)
{
  if (!Show())
    GTEST_SKIP() << "No OpenGL context on this display";
  ASSERT_TRUE(C->SetPointerPos(10, 20));
  const double r = C->devicePixelRatioF();
  EXPECT_EQ(QCursor::pos(), C->mapToGlobal(QPoint(static_cast<int>(std::lround(10 / r)),
                                                  static_cast<int>(std::lround(20 / r)))));
  EXPECT_TRUE(C->PointerInView());
  EXPECT_EQ(C->PointerPos(), (TPoint{10, 20}));
  MakeRoot();
  EXPECT_EQ(Root->MousePos(), (TPoint{10, 20}));
  const QPoint outside = C->mapToGlobal(QPoint(W + 20, H + 20));
  QCursor::setPos(outside);
  if (QCursor::pos() != outside)
    GTEST_SKIP() << "The screen ends at the control";
  EXPECT_FALSE(C->PointerInView());
  EXPECT_FALSE(Root->MoveCursor(50, 60, false));
  EXPECT_EQ(QCursor::pos(), outside);
}

} // namespace
