// Ray-traced pictures of a control on a real display (Mesa under xvfb-run): into the
// control's stored picture or into a picture window, the progress reports, closing the
// window during the trace, anti-aliasing, and known pixels of a small scene compared
// with what OpenGL draws of it.
#include "kernel3d/LightSource.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "view3d/GLBackground.h"
#include "view3d/RayCast.h"
#include "view3d/RenderForm.h"

#include "view3d/tests/GLControlSupport.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <chrono>
#include <set>

namespace {

constexpr TColor White = 0xFFFFFF;
// The square's colour lit by the head light: its diffuse colour (160, 80, 40) times the
// ambient share 0.25 plus 1.
constexpr TColor Lit = RgbColor(200, 100, 50);

class RayCastControlTest : public GLControlFixture {
protected:
  // A square facing the viewer, turned on the screen, on a white fill; no lights.
  void MakeScene(TGLControl* C)
  {
    TDesigner3D* ds = C->DS();
    ds->LightList()->Clear();
    C->Background()->SetMode(bmFillColor);
    C->Background()->SetColor(White);
    ds->SetCoordinateSystemVisible(false);
    ds->SetPerspective(false);
    ds->SetAngleX(30);
    ds->SetAngleY(-40);
    TMaterial* mt = ds->MtList()->AddMaterial("square");
    mt->SetColorUse(true);
    mt->SetDiffuseColor(RgbColor(160, 80, 40));
    const TVector3d n = -ds->CurViewDirection().NormalizeVec();
    const TVector3d u = (n / TVector3d(0.3, 1, 0.2)).NormalizeVec(), v = n / u;
    const double h = 50;
    const TVector3d a = (-u - v) * h, b = (u - v) * h, c = (u + v) * h, d = (v - u) * h;
    auto* mesh = TObject3D::CreateOwned<TTriMesh>(ds->Model());
    TTriangleList* list = mesh->AddTriList(mt);
    list->Add(a, b, c);
    list->Add(a, c, d);
    mesh->SizeChanged();
    ds->Model()->SizeChanged();
    ds->ViewAll(-1, false);
    // A margin of background around the square.
    ds->SetScale(ds->Scale() * 0.7);
  }

  // Events until the control's trace is over and its scene freed.
  bool WaitForTrace(TGLControl* C)
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((C->Rendering() || C->RayCastScene()) && std::chrono::steady_clock::now() < end)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    return !C->Rendering() && !C->RayCastScene();
  }

  std::vector<int> FProgress;
};

TEST_F(RayCastControlTest, SizeZeroRendersIntoTheControlWithKnownPixels)
{
  KD_SHOWN_CONTROL(c, 96, 72);
  MakeScene(c);
  const int w = c->DS()->Width(), h = c->DS()->Height();
  // What OpenGL draws of the scene: white around, the square's colour inside.
  c->PrepareImage();
  const std::vector<uint8_t> gl = c->PixMap();
  c->SetDrawFromBitmap(false);
  ASSERT_EQ(gl.size(), static_cast<size_t>(w) * h * 3);
  c->RayCast(false, true, true, [this](int P) { FProgress.push_back(P); }, nullptr, 0, 0);
  ASSERT_NE(c->RayCastScene(), nullptr);
  EXPECT_FALSE(c->RayCastScene()->RenderInWindow());
  EXPECT_TRUE(c->Rendering());
  EXPECT_TRUE(c->DrawFromBitmap());
  ASSERT_TRUE(WaitForTrace(c));
  ASSERT_TRUE(c->DrawFromBitmap()) << "the traced picture stays shown";
  EXPECT_EQ(c->GetPixel(w / 2, h / 2), Lit);
  EXPECT_EQ(c->GetPixel(0, 0), White);
  EXPECT_EQ(c->GetPixel(w - 1, h - 1), White);
  // Away from the square's edges the trace and OpenGL agree on what is background.
  auto white = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * w + x) * 3;
    return gl[i] == 255 && gl[i + 1] == 255 && gl[i + 2] == 255;
  };
  int compared = 0, disagree = 0;
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      bool same = true;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          same = same && white(x + dx, y + dy) == white(x, y);
      if (!same)
        continue;
      ++compared;
      disagree += (c->GetPixel(x, y) == White) != white(x, y);
      if (!white(x, y)) {
        EXPECT_EQ(c->GetPixel(x, y), Lit) << x << ", " << y;
      }
    }
  EXPECT_GT(compared, w * h / 2);
  EXPECT_EQ(disagree, 0);
  ASSERT_FALSE(FProgress.empty());
  EXPECT_EQ(FProgress.back(), 101);
}

TEST_F(RayCastControlTest, ProgressRunsFromTheFirstLineTo101)
{
  KD_SHOWN_CONTROL(c, 64, 48);
  MakeScene(c);
  const int h = c->DS()->Height();
  c->RayCast(true, true, false, [this](int P) { FProgress.push_back(P); }, nullptr, 0, 0);
  ASSERT_TRUE(WaitForTrace(c));
  ASSERT_GE(FProgress.size(), 2u);
  EXPECT_EQ(FProgress.front(), 100 - (h - 1) * 100 / h);
  EXPECT_EQ(FProgress.back(), 101);
  for (size_t i = 1; i + 1 < FProgress.size(); ++i)
    EXPECT_LE(FProgress[i - 1], FProgress[i]);
}

TEST_F(RayCastControlTest, OtherSizesOpenThePictureWindow)
{
  KD_SHOWN_CONTROL(c, 64, 48);
  MakeScene(c);
  c->RayCast(false, true, true, nullptr, nullptr, 120, 90);
  ASSERT_NE(c->RayCastScene(), nullptr);
  ASSERT_TRUE(c->RayCastScene()->RenderInWindow());
  QPointer<TRenderForm> form = c->RayCastScene()->RenderForm();
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->Rendering());
  EXPECT_FALSE(c->DrawFromBitmap());
  ASSERT_TRUE(WaitForTrace(c));
  ASSERT_FALSE(form.isNull()) << "the finished picture stays open";
  EXPECT_FALSE(form->Rendering());
  EXPECT_EQ(form->GetColor(60, 45), Lit);
  EXPECT_EQ(form->GetColor(0, 0), White);
  EXPECT_EQ(form->GetColor(119, 89), White);
  form->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
}

TEST_F(RayCastControlTest, ClosingTheWindowDuringTheTraceHidesItUntilTheEnd)
{
  KD_SHOWN_CONTROL(c, 64, 48);
  MakeScene(c);
  c->RayCast(true, true, true, nullptr, nullptr, 200, 150);
  QPointer<TRenderForm> form = c->RayCastScene()->RenderForm();
  ASSERT_FALSE(form.isNull());
  // The trace cannot end before the main thread gets back to its events.
  form->close();
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form.isNull());
  EXPECT_TRUE(c->Rendering());
  ASSERT_TRUE(WaitForTrace(c));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
}

TEST_F(RayCastControlTest, AntiAliasingBlendsOnlyWhenOn)
{
  KD_SHOWN_CONTROL(c, 64, 48);
  MakeScene(c);
  for (bool aa : {false, true}) {
    c->RayCast(aa, true, true, nullptr, nullptr, 160, 120);
    QPointer<TRenderForm> form = c->RayCastScene()->RenderForm();
    ASSERT_TRUE(WaitForTrace(c));
    ASSERT_FALSE(form.isNull());
    int blended = 0, edge = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x) {
        const TColor p = form->GetColor(x, y);
        const bool pure = p == White || p == Lit;
        blended += !pure;
        if (!pure && (x < 2 || x > 157 || y < 2 || y > 117))
          ++edge;
      }
    if (aa) {
      EXPECT_GT(blended, 20);
    } else {
      EXPECT_EQ(blended, 0);
    }
    EXPECT_EQ(edge, 0);
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(RayCastControlTest, SwitchingRenderingOffStopsAndFreesTheScene)
{
  KD_SHOWN_CONTROL(c, 64, 48);
  MakeScene(c);
  c->RayCast(true, true, true, nullptr, nullptr, 400, 300);
  QPointer<TRenderForm> form = c->RayCastScene()->RenderForm();
  c->SetRendering(false);
  EXPECT_EQ(c->RayCastScene(), nullptr);
  // The window stays for the user with what was traced so far.
  ASSERT_FALSE(form.isNull());
  EXPECT_FALSE(form->Rendering());
  form->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
  // A new trace can start.
  c->RayCast(false, true, true, nullptr, nullptr, 0, 0);
  EXPECT_NE(c->RayCastScene(), nullptr);
  ASSERT_TRUE(WaitForTrace(c));
  EXPECT_EQ(c->GetPixel(0, 0), White);
}

}  // namespace
