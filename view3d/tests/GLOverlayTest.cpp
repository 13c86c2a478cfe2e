// Overlays of the OpenGL renderer in a real context (Mesa under xvfb-run): outlines of
// bodies, hole axes, the selected material's edges and the flash, and the model's
// vertex-buffer cache. A parallel camera looks at the model; pixels are read back.
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "kernel3d/Viewport3D.h"
#include "view3d/GLRenderer.h"

#include "view3d/tests/GLPixels.h"
#include "view3d/tests/GLTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds small models of boxes, panels and holes, paints them as a window would, and judges the
// result by counting coloured pixels along rows and columns. The base fixture ties a texture
// cache, a renderer and a designer together. A test adds its bodies, calls LookAtModel to fit them
// into the view, then Paint, and uses ToPixel to find where model points landed before probing
// around them. The contour test also draws outlines on their own, outside a scene, by opening the
// frame itself. The flash tests read no pixels; they drive a clock of their own and check when the
// renderer gives up its body.
constexpr TColor White = 0xFFFFFF, Black = 0x000000;

// Compares element by element with an absolute tolerance of 1e-12, so rounding in a recomputed
// matrix passes while a real change of the view does not.
bool SameMatrix(const TMatrix4& A, const TMatrix4& B)
{
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::fabs(A[i][j] - B[i][j]) > 1e-12)
        return false;
  return true;
}

class TTestGLRenderer : public TGLRenderer {
public:
  using TGLRenderer::TGLRenderer;
  // Marks a frame as open or closed without DrawScene, so that a test can issue single drawing
  // calls such as DrawBoundaries.
  void StartFrame(bool Value) { SetRendering(Value); }
  void Collect(TTriangleList* List) { const_cast<std::vector<TTriangleList*>&>(BoundaryList()).push_back(List); }
};

class GLOverlayTest : public TGLContextFixture<160, 160> {
protected:
  void SetUp() override
  {
    TGLContextFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so each derived SetUp has to ask
    // again before it touches the context.
    if (IsSkipped())
      return;
    // Each object gets a raw pointer to the one before it: the renderer to the cache, the designer
    // to the renderer. TearDown therefore releases them in the opposite order.
    FTextures = std::make_unique<TGLTextureCache>(&FGL);
    FRender = std::make_unique<TTestGLRenderer>(&FGL, FTextures.get());
    FDS = std::make_unique<TDesigner3D>(FRender.get());
    FDS->SetWindowSize(W, H);
    FDS->SetLinesColor(Black);
    FView = FDS->ActiveViewport();
    FRender->SetDefaultOptions();
  }

  void TearDown() override
  {
    // TearDown also runs after a skipped SetUp, when FRender is still null. A flash body left by a
    // test was constructed on the designer, so it is dropped while the designer still exists.
    if (FRender)
      FRender->FlashBody(nullptr, 0);
    // All three go before the base TearDown, while the context they were made on is still there.
    FDS.reset();
    FRender.reset();
    FTextures.reset();
    TGLContextFixture::TearDown();
  }

  // A box of Size centred at Centre, one list with edges, outlined when collected.
  TTriMesh* AddBox(const TVector3d& Centre, const TVector3d& Size, TMaterial* Mt, bool Outlined)
  {
    auto* box = TObject3D::CreateOwned<TTriMesh>(FDS->Model());
    TTriangleList* list = box->AddTriList(Mt);
    // o is the corner with the smallest coordinates. A box of size 100 at the origin starts at
    // (-50, -50, -50) and ends at (50, 50, 50).
    const TVector3d x(Size.x, 0, 0), y(0, Size.y, 0), z(0, 0, Size.z), o = Centre - Size * 0.5;
    // The order of the two side vectors sets the facing: their cross product points out of the
    // box. Here y cross x gives -z for the back face, and the next call takes x cross y for the
    // front.
    list->AddRect(o, y, x, false, true);
    list->AddRect(o + z, x, y, false, true);
    list->AddRect(o, x, z, false, true);
    list->AddRect(o + y, z, x, false, true);
    list->AddRect(o, z, y, false, true);
    list->AddRect(o + x, y, z, false, true);
    list->SetAdvBoundary(Outlined);
    // The bounds are refreshed only after all six faces are in, since ViewAll later fits the
    // camera to the model's extent.
    box->SizeChanged();
    return box;
  }

  // Looks along -z (x to the right, y up) at the whole model, in parallel projection.
  void LookAtModel()
  {
    // With both angles at zero and no perspective, model x and y map to the window by scale and
    // shift alone, so a body's side is a straight row or column of pixels whatever its z.
    TCamera3D* camera = FView->Camera();
    camera->SetPerspective(false);
    camera->SetAngleX(0);
    camera->SetAngleY(0);
    // The model's extent has to be current before ViewAll uses it, so call this after the last
    // body is added and placed.
    FDS->Model()->SizeChanged();
    camera->Update();
    FView->ViewAll(20, false);
  }

  // One viewport paint as the window does it, on white.
  void Paint(TModelDrawMode Mode, bool Boundary, bool Axes = false, double AxesOffset = 0)
  {
    FGL.glClearColor(1, 1, 1, 1);
    FGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    FView->SetDrawMode(Mode);
    // The renderer gets the viewport, with its draw mode already set, before any matrix is loaded
    // or anything is drawn.
    FRender->BeforeDraw(FView);
    TCamera3D* camera = FView->Camera();
    FGL.glMatrixMode(GL_PROJECTION);
    // The matrices are passed without transposing: rows for row vectors, stored one after another,
    // are the same sixteen numbers in memory as the columns OpenGL expects.
    FGL.glLoadMatrixd(&camera->ProjectionMatrix().M[0][0]);
    FGL.glMatrixMode(GL_MODELVIEW);
    FGL.glLoadMatrixd(&camera->ModelViewMatrix().M[0][0]);
    FRender->SetLineWidth(1);
    // OpenGL transforms a light's position by the modelview matrix current at the time of the
    // call, so the lights are set after the camera's matrix is loaded.
    FRender->ApplyLighting(FDS->LightList());
    FRender->DrawScene(Boundary, Axes, AxesOffset);
    FGL.glDisable(GL_LIGHTING);
    FGL.glDisable(GL_DEPTH_TEST);
    FRender->ResetColors();
    FRender->AfterDraw();
  }

  // Window pixel of a model point (y downwards).
  std::pair<int, int> ToPixel(const TVector3d& P)
  {
    // Rounds to the nearest whole pixel, which can be one off from the pixel OpenGL fills. The
    // counts in the tests leave room for that.
    const T2DPoint p = FView->ModelToScreen(P);
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
  }

  TColor Pixel(int x, int y) { return ReadPixel(FGL, H, x, y); }

  // Pixels within Tolerance of Color on row y from x0 to x1 (exclusive).
  int CountRow(int y, int x0, int x1, TColor Color, int Tolerance = 40)
  {
    // Each match adds one, as the comparison converts to 0 or 1. An empty range, x0 not below x1,
    // gives 0.
    int n = 0;
    for (int x = x0; x < x1; ++x)
      n += ColorDistance(Pixel(x, y), Color) <= Tolerance;
    return n;
  }
  int CountColumn(int x, int y0, int y1, TColor Color, int Tolerance = 40)
  {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      n += ColorDistance(Pixel(x, y), Color) <= Tolerance;
    return n;
  }

  std::unique_ptr<TGLTextureCache> FTextures;
  std::unique_ptr<TTestGLRenderer> FRender;
  std::unique_ptr<TDesigner3D> FDS;
  TViewport3D* FView = nullptr;
};

TEST_F(GLOverlayTest, NoOutlineWithoutBoundary)
{
  // The box asks for an outline and the lines are 4 wide, so a rim would be plain to see if the
  // boundary flag of Paint were ignored.
  AddBox({0, 0, 0}, {100, 100, 100}, nullptr, true)->SetColor(RgbColor(255, 0, 0));
  FDS->SetLinesWidth(4);
  LookAtModel();
  Paint(dmLines, false);
  const auto [left, y] = ToPixel({-50, 0, 50});
  // Every pixel from 0 to left - 2 must be exactly white. Pixel left - 1 is left out because the
  // box's own edge line may touch it.
  EXPECT_EQ(CountRow(y, 0, left - 1, White, 0), left - 1);
  EXPECT_TRUE(FRender->BoundaryList().empty());
}

class GLOutlineWidth : public GLOverlayTest, public testing::WithParamInterface<int> {};

TEST_P(GLOutlineWidth, TheRimIsTheLinesWidthWideInTheBodysColour)
{
  const int w = GetParam();
  const TColor red = RgbColor(255, 0, 0);
  AddBox({0, 0, 0}, {100, 100, 100}, nullptr, true)->SetColor(red);
  FDS->SetLinesWidth(w);
  LookAtModel();
  Paint(dmLines, true);
  // One list was collected for the single box; the renderer keeps it after the paint, so it can be
  // checked here.
  ASSERT_EQ(FRender->BoundaryList().size(), 1u);
  // The top left and bottom right corners of the front face give all four sides in window pixels.
  const auto [left, top] = ToPixel({-50, 50, 50});
  const auto [right, bottom] = ToPixel({50, -50, 50});
  const int cx = (left + right) / 2, cy = (top + bottom) / 2;
  // Outside each side a rim of w pixels, give or take the edge pixel; white beyond it and
  // inside the wire frame.
  for (const auto& [n, beyond] : {std::pair{CountRow(cy, left - w - 3, left, red), Pixel(left - w - 3, cy)},
                                  {CountRow(cy, right + 1, right + w + 4, red), Pixel(right + w + 3, cy)},
                                  {CountColumn(cx, top - w - 3, top, red), Pixel(cx, top - w - 3)},
                                  {CountColumn(cx, bottom + 1, bottom + w + 4, red), Pixel(cx, bottom + w + 3)}}) {
    // For w = 2 the row on the left covers the 5 pixels from left - 5 to left - 1. One to three of
    // them must be red, and the outermost must be white.
    EXPECT_GE(n, w - 1);
    EXPECT_LE(n, w + 1);
    EXPECT_EQ(beyond, White);
  }
  // In dmLines the faces are not filled, so the middle stays white. The next check, w + 2 pixels
  // inside the left side, shows that the rim does not grow inwards.
  EXPECT_EQ(Pixel(cx, cy), White);
  EXPECT_EQ(Pixel(left + w + 2, cy), White);
}

INSTANTIATE_TEST_SUITE_P(Widths, GLOutlineWidth, testing::Values(2, 6));

// One draw mode and whether the part of the rim behind the wall should still be visible in it.
struct TWallCase {
  TModelDrawMode Mode;
  bool HiddenRimShown;
};

class GLOutlineBehindAWall : public GLOverlayTest, public testing::WithParamInterface<TWallCase> {};

TEST_P(GLOutlineBehindAWall, ADepthTestedRimHidesBehindNearerBodies)
{
  const TColor red = RgbColor(255, 0, 0);
  AddBox({0, 0, 0}, {100, 100, 100}, nullptr, true)->SetColor(red);
  // A wall in front of the box's left edge, not outlined itself.
  AddBox({-70, 0, 100}, {80, 200, 10}, nullptr, false);
  // The wall spans x from -110 to -30 and z from 95 to 105, so it covers the box's left side at x
  // = -50 and leaves the right side at x = 50 open.
  FDS->SetLinesWidth(4);
  LookAtModel();
  Paint(GetParam().Mode, true);
  // Only the box is collected; the wall was added with its outline off.
  ASSERT_EQ(FRender->BoundaryList().size(), 1u);
  const auto [left, cy] = ToPixel({-50, 0, 50});
  const auto [right, top] = ToPixel({50, 50, 50});
  EXPECT_GE(CountRow(cy, right + 1, right + 8, red), 3) << "the open side";
  // Eight pixels left of the box's side are searched for a rim 4 wide. Three red ones count as
  // shown, which allows for a smoothed edge pixel.
  EXPECT_EQ(CountRow(cy, left - 8, left, red) >= 3, GetParam().HiddenRimShown) << "the side behind the wall";
}

// dmLines draws the rim over everything, while dmVisibleLine lets the nearer wall hide it.
INSTANTIATE_TEST_SUITE_P(Modes, GLOutlineBehindAWall,
                         testing::Values(TWallCase{dmLines, true}, TWallCase{dmVisibleLine, false}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.Mode); });

TEST_F(GLOverlayTest, GreyAndHiddenLinesOutlineInGreyAndInTheBodysColour)
{
  // The "grey" is really a green, so that it cannot be mistaken for black lines, white background
  // or a smoothed mix of the two.
  const TColor red = RgbColor(255, 0, 0), grey = RgbColor(0, 160, 0);
  AddBox({0, 0, 0}, {100, 100, 100}, nullptr, true)->SetColor(red);
  AddBox({-70, 0, 100}, {80, 200, 10}, nullptr, false);
  FDS->SetGreyLinesColor(grey);
  FDS->SetLinesWidth(4);
  LookAtModel();
  Paint(dmVisibleAndHideLine, true);
  const auto [left, cy] = ToPixel({-50, 0, 50});
  const auto [right, top] = ToPixel({50, 50, 50});
  // Behind the wall only the grey rim of the first pass is left.
  EXPECT_GE(CountRow(cy, left - 8, left, grey), 3);
  // Red must be absent behind the wall, not just weaker: the rim in the body's colour is hidden
  // there, and the open right side proves that it was drawn at all.
  EXPECT_EQ(CountRow(cy, left - 8, left, red), 0);
  EXPECT_GE(CountRow(cy, right + 1, right + 8, red), 3);
}

TEST_F(GLOverlayTest, ContourOutlinesAreKeptWhileTheViewZooms)
{
  const TColor red = RgbColor(255, 0, 0);
  AddBox({0, 0, 0}, {100, 100, 100}, nullptr, true)->SetColor(red);
  LookAtModel();
  Paint(dmLines, true);
  ASSERT_EQ(FRender->BoundaryList().size(), 1u);
  // Clears the colour only, then draws just the outlines. The frame is opened by hand because
  // DrawBoundaries is called here outside DrawScene.
  auto outline = [&] {
    FGL.glClear(GL_COLOR_BUFFER_BIT);
    FRender->StartFrame(true);
    FRender->DrawBoundaries();
    FRender->StartFrame(false);
  };
  outline();
  EXPECT_EQ(FRender->ContoursCache()->Count(), 1);
  // Copied by value, so the comparison after the zoom is made against the old matrix and not
  // against the cache's current one.
  const TMatrix4 cached = FRender->ContoursCache()->TransformMatrix();
  auto [left, cy] = ToPixel({-50, 0, 50});
  auto [right, top] = ToPixel({50, 50, 50});
  // The column covers 20 pixels, of which 18 must be red. The row below it covers right - left -
  // 20 pixels and may likewise miss two.
  EXPECT_GE(CountColumn(left, cy - 10, cy + 10, red, 60), 18);
  EXPECT_GE(CountRow(top, left + 10, right - 10, red, 60), right - left - 22);
  EXPECT_EQ(Pixel((left + right) / 2, cy), White);

  // Zooming keeps the contour; it is drawn through the change of the view.
  FView->Camera()->SetScale(FView->Camera()->Scale() * 0.5);
  // The renderer is told of the changed camera, but no new Paint runs, so the outline comes from
  // the list collected before.
  FRender->BeforeDraw(FView);
  outline();
  EXPECT_EQ(FRender->ContoursCache()->Count(), 1);
  EXPECT_TRUE(SameMatrix(FRender->ContoursCache()->TransformMatrix(), cached));
  // The corners have moved on the screen, so their pixels are worked out again; the old ones would
  // probe the wrong place.
  std::tie(left, cy) = ToPixel({-50, 0, 50});
  std::tie(right, top) = ToPixel({50, 50, 50});
  EXPECT_GE(CountColumn(left, cy - 10, cy + 10, red, 60), 18) << "at the zoomed place";
  EXPECT_GE(CountRow(top, left + 5, right - 5, red, 60), right - left - 12);

  // Turning the view finds the contour again under the new view.
  FView->Camera()->SetAngleY(30);
  FRender->BeforeDraw(FView);
  outline();
  // Still one entry: the contour for the new direction replaces the old one instead of joining it.
  // With the cached matrix equal to the camera's, no further transform is needed, hence the
  // identity.
  EXPECT_EQ(FRender->ContoursCache()->Count(), 1);
  EXPECT_TRUE(SameMatrix(FRender->ContoursCache()->TransformMatrix(), FView->Camera()->TransformMatrix()));
  EXPECT_TRUE(SameMatrix(FRender->ContoursCache()->AdvTransform(), IdentityMatrix));
}

// A 60 x 60 panel 16 thick in the xy plane, looked at from its front.
class GLHoleAxesTest : public GLOverlayTest {
protected:
  void SetUp() override
  {
    GLOverlayTest::SetUp();
    if (IsSkipped())
      return;
    FPanel = TObject3D::CreateOwned<TFurnPanel>(FDS->Model());
    FPanel->SetThickness(16);
    FPanel->MakeRectangleContour(T2DPoint(-30, -30), T2DPoint(30, 30));
    FPanel->Build();
    // An assertion that fails in SetUp keeps the test body from running, so no test meets a null
    // FFitting.
    ASSERT_EQ(FPanel->BuildError(), "");
    FPanel->SizeChanged();
    // The front is the larger z of the global bounds, so the tests do not depend on which way the
    // thickness grows from the contour.
    FFront = std::max(FPanel->GMin().z, FPanel->GMax().z);
    FFitting = TObject3D::CreateOwned<TFastener>(FDS->Model());
  }

  // Makes a blind hole of radius 4 and depth 12, less than the panel's 16, so it never comes out
  // at the back. Direction points from the mouth into the material.
  THole* AddHole(const TVector3d& Position, const TVector3d& Direction)
  {
    THole* h = FFitting->Holes().NewHole();
    h->SetPosition(Position);
    h->SetDirection(Direction);
    h->SetRadius(4);
    h->SetDepth(12);
    h->SetDrillMode(hdmBlind);
    return h;
  }

  TFurnPanel* FPanel = nullptr;
  TFastener* FFitting = nullptr;
  double FFront = 0;
};

TEST_F(GLHoleAxesTest, APanelsHolesShowACrossOverTheirMouths)
{
  AddHole({-12, 0, FFront}, {0, 0, -1});
  AddHole({12, 0, FFront}, {0, 0, -1});
  ASSERT_TRUE(FFitting->DrillHoles(FPanel)) << "both holes go into the panel";
  LookAtModel();
  for (const bool axes : {false, true}) {
    SCOPED_TRACE(axes ? "with axes" : "without axes");
    Paint(dmLines, false, axes, 2);
    for (const double x : {-12.0, 12.0}) {
      const auto [cx, cy] = ToPixel({x, 0, FFront});
      const auto [armEnd, armY] = ToPixel({x + 6, 0, FFront});
      // The arm length in pixels is measured from the view itself, so the limits below hold for
      // any scale that ViewAll picks.
      const int arm = armEnd - cx;
      ASSERT_GT(arm, 8) << "the view is large enough";
      // The arms are 6 long (radius 4 and offset 2); the dashes start solid at the centre.
      const int lit = CountRow(cy, cx - arm + 1, cx + arm, Black, 60);
      const int litColumn = CountColumn(cx, cy - arm + 1, cy + arm, Black, 60);
      if (axes) {
        // The row spans 2 * arm - 1 pixels and may miss two. With an arm of 9 that is 17 pixels,
        // at least 15 of them black.
        EXPECT_GE(lit, 2 * arm - 3);
        EXPECT_GE(litColumn, 2 * arm - 3);
        EXPECT_EQ(CountRow(cy, cx + arm + 2, cx + arm + 6, Black, 60), 0) << "no longer than the radius and offset";
      } else {
        // Only where the hole's own outline crosses.
        EXPECT_LE(lit, 4);
        EXPECT_LE(litColumn, 4);
      }
    }
  }
}

TEST_F(GLHoleAxesTest, AHoleSeenFromTheSideShowsOnlyItsDashedAxis)
{
  // Across the view, in the open in front of the panel's upper half.
  AddHole({-8, 15, FFront + 30}, {1, 0, 0});
  LookAtModel();
  Paint(dmLines, false, true, 2);
  const auto [mouth, y] = ToPixel({-8, 15, FFront + 30});
  const auto [start, y0] = ToPixel({-10, 15, FFront + 30});
  const auto [end, y1] = ToPixel({6, 15, FFront + 30});
  const auto [dashEnd, y2] = ToPixel({-10 + 6.5, 15, FFront + 30});
  // From 2 before the mouth; dashed (a gap after the first dash); never past 2 beyond the depth.
  EXPECT_EQ(Pixel(start - 2, y), White);
  EXPECT_GE(CountRow(y, start, dashEnd, Black, 60), dashEnd - start - 2);
  // At least five pixels between the ends must not be black, so a solid line fails although its
  // first dash would pass.
  EXPECT_LT(CountRow(y, start, end, Black, 60), end - start - 4) << "dashed";
  EXPECT_EQ(CountRow(y, end + 2, end + 10, Black, 60), 0);
  // No cross at the mouth: nothing above or below the axis.
  const auto [mx, crossTop] = ToPixel({-8, 15 + 6, FFront + 30});
  // An arm of a cross would reach 6 above the mouth, radius 4 plus offset 2. The search stops just
  // short of the axis row, which is black itself.
  EXPECT_EQ(CountColumn(mouth, crossTop, y - 2, Black, 60), 0);
}

TEST_F(GLHoleAxesTest, HiddenFittingsShowNoAxes)
{
  // The hole is not drilled into the panel, so it leaves no outline there and the count can be
  // held to exactly zero.
  AddHole({0, 0, FFront}, {0, 0, -1});
  LookAtModel();
  FFitting->SetVisible(false);
  Paint(dmLines, false, true, 2);
  const auto [cx, cy] = ToPixel({0, 0, FFront});
  EXPECT_EQ(CountRow(cy, cx - 10, cx + 10, Black, 60), 0);
}

TEST_F(GLOverlayTest, TheSelectedMaterialsEdgesShowThroughTheShading)
{
  TMaterial* mt = FDS->MtList()->AddMaterial("red");
  mt->SetColorUse(true);
  mt->SetDiffuseColor(RgbColor(200, 40, 40));
  TTriMesh* box = AddBox({0, 0, 0}, {100, 100, 100}, mt, false);
  box->SetLocalMatrix(MultiplyMatrices(CreateRotationMatrixX(0.45), CreateRotationMatrixY(0.6)));
  FDS->SetSelectionLinesColor(RgbColor(0, 0, 255));
  LookAtModel();
  // The corner farthest from the viewer, where three hidden edges meet.
  TVector3d hidden;
  // Starts above any z in the model, so the first corner always replaces it. The bits of c choose
  // the signs: c = 5 gives (50, -50, 50).
  double zmin = 1e9;
  for (int c = 0; c < 8; ++c) {
    const TVector3d p = TransformPoint({(c & 1) ? 50.0 : -50.0, (c & 2) ? 50.0 : -50.0, (c & 4) ? 50.0 : -50.0},
                                       box->GlobalMatrix());
    if (p.z < zmin) {
      zmin = p.z;
      hidden = p;
    }
  }
  const std::pair<int, int> h = ToPixel(hidden);
  const int hx = h.first, hy = h.second;
  // Counts blue pixels in the 5 x 5 square around the far corner, since smoothing or rounding may
  // move a thin line by a pixel or two.
  auto blueNear = [&] {
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy)
      n += CountRow(hy + dy, hx - 2, hx + 3, RgbColor(0, 0, 255), 60);
    return n;
  };
  // Painting first without a selection shows that the blue comes from the selected material and
  // not from ordinary edges.
  Paint(dmShade, false);
  EXPECT_EQ(blueNear(), 0);
  FRender->SetSelectedMaterial(mt);
  Paint(dmShade, false);
  EXPECT_GT(blueNear(), 0);
}

// Counts its destruction.
class TFlashBodyProbe : public TTriMesh {
public:
  TFlashBodyProbe(TDesigner3D* DS, int* Freed) : TTriMesh(TObject3DInit{DS, -1}), FFreed(Freed) {}
  ~TFlashBodyProbe() override { ++*FFreed; }

private:
  int* FFreed;
};

// Time is the length passed to FlashBody, with 0 for an endless flash; Elapsed is how far the
// clock moves on. Phase is compared only when Running is true.
struct TFlashCase {
  uint32_t Time;
  uint32_t Elapsed;
  bool Running;
  double Phase;
};

class GLFlash : public GLOverlayTest, public testing::WithParamInterface<TFlashCase> {};

TEST_P(GLFlash, RunsForItsTimeOrInTwoSecondCycles)
{
  // The start is 256 ticks below the wrap. After 500 more the clock reads 244, and the unsigned
  // difference is still 500.
  uint32_t now = 0xFFFFFF00u;  // across the wrap of the tick count
  FDS->SetTickClock([&] { return now; });
  int freed = 0;
  FRender->SetNeedDraw(false);
  FRender->FlashBody(std::make_unique<TFlashBodyProbe>(FDS.get(), &freed), GetParam().Time);
  EXPECT_TRUE(FRender->NeedDraw());
  now += GetParam().Elapsed;
  // FlashAnimation is asked first, and an expired flash must have given up its body by the time
  // the next two lines look.
  EXPECT_EQ(FRender->FlashAnimation(), GetParam().Running);
  EXPECT_EQ(FRender->FlashObject() != nullptr, GetParam().Running);
  EXPECT_EQ(freed, GetParam().Running ? 0 : 1);
  if (GetParam().Running) {
    EXPECT_NEAR(FRender->FlashPhase(), GetParam().Phase, 1e-9);
  }
}

// A timed flash still runs at exactly its time, with phase 1, and ends one tick later. With time 0
// the phase is the rest over 2000: 2500 leaves 500, which is 0.25, and 1000000 leaves 0.
INSTANTIATE_TEST_SUITE_P(Times, GLFlash,
                         testing::Values(TFlashCase{1000, 0, true, 0}, TFlashCase{1000, 500, true, 0.5},
                                         TFlashCase{1000, 1000, true, 1}, TFlashCase{1000, 1001, false, 0},
                                         TFlashCase{0, 500, true, 0.25}, TFlashCase{0, 2500, true, 0.25},
                                         TFlashCase{0, 1000000, true, 0}));

TEST_F(GLOverlayTest, ANewFlashFreesTheOldBody)
{
  int freed = 0;
  FRender->FlashBody(std::make_unique<TFlashBodyProbe>(FDS.get(), &freed), 0);
  // Starting a second flash destroys the first body at once, although neither has a time limit.
  // The null call further down then ends the second without starting another.
  FRender->FlashBody(std::make_unique<TFlashBodyProbe>(FDS.get(), &freed), 0);
  EXPECT_EQ(freed, 1);
  FRender->FlashBody(nullptr, 0);
  EXPECT_EQ(freed, 2);
  EXPECT_FALSE(FRender->FlashAnimation());
}

}  // namespace
