// What the action base draws over a shown control (xvfb-run), read back from the
// framebuffer: the capture square and the dashed near square, the highlighted edge, the
// tenfold grid lines, the middle-button view choice and the maximise box of a viewport.
#include "kernel3d/Camera3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Viewport3D.h"
#include "view3d/GLBackground.h"

#include "view3d/tests/ActionSceneSupport.h"

#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

class DrawingTest : public ActionScene {
protected:
  // The scene's box drawn black on black: only the overlays show.
  TGLControl* Show()
  {
    TGLControl* shown = NewShownControl(W, H);
    if (!shown)
      return nullptr;
    C = shown;
    DS = C->DS();
    DS->SetAnimateTime(0);
    DS->SetTickClock([this] { return Now; });
    Box = MakeBox(DS->Model(), {-1, -1, -1}, {1, 1, 1}, "box");
    DS->Camera()->Update();
    DS->SetDrawMode(dmLines);
    DS->SetPerspective(false);
    DS->SetScale(1);
    DS->SetMoveX(0);
    DS->SetMoveY(0);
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
  const int w = static_cast<int>(C->screen()->size().width() * C->screen()->devicePixelRatio());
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

} // namespace
