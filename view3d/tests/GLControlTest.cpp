// The OpenGL control on a real display (Mesa under xvfb-run): a cube in each draw mode read
// back through the control's stored picture (within a tolerance, as llvmpipe may smooth
// edges), plane elements in the scene, shared contexts, camera animations painting their
// frames, the stored picture's pixel access, and the view settings.
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "geometry/Element2D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Canvas2D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "kernel3d/Viewport3D.h"
#include "settings/ParamsGL.h"
#include "view3d/GLBackground.h"
#include "view3d/GLRenderer.h"
#include "view3d/ThreadedTimer.h"

#include "view3d/tests/GLControlSupport.h"
#include "view3d/tests/GLPixels.h"

#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The scene tests show a control, fill it through MakeCube or by hand, paint it and compare
// colours at places worked out with ModelToScreen. There are two ways to read a paint.
// PrepareImage stores a picture that GetPixel reads with row 0 at the bottom, while
// grabFramebuffer returns the live window as a QImage with row 0 at the top. ModelToScreen counts
// from the top too, so its y is flipped for the first way alone. The remaining tests check paint
// counts, sharing, settings and sample levels without looking at a scene. A TColor keeps red in
// its lowest byte.
constexpr TColor White = 0xFFFFFF, Black = 0x000000;

// Two lines drawn as a plane element while the scene draws.
class TPlaneCross : public TObject3D {
  KD_OBJECT3D_CLASS(TPlaneCross)
public:
  explicit TPlaneCross(const TObject3DInit& Init) : TObject3D(Init) {}
  void Draw(TRenderer* RD) override
  {
    RD->SetColor(RgbColor(0, 160, 0));
    // The lines are not handed the renderer, so they have to find their 2D target by themselves.
    // That is why the test that uses this class also checks that CurrentDraw2D() is null again
    // after the paint.
    T2DLine(T2DPoint(-40, 0), T2DPoint(40, 0)).Draw(0);
    T2DLine(T2DPoint(0, -40), T2DPoint(0, 40)).Draw(0);
  }
};
KD_OBJECT3D_CLASS_IMPL(TPlaneCross, TObject3D);

class GLControlTest : public GLControlFixture {
protected:
  static constexpr int W = 160, H = 120;

  // A cube of 100 at the origin with one colour material, seen from a general direction
  // in parallel projection on a white fill.
  void MakeCube(TGLControl* C)
  {
    // The materials, the light list, the model and the view all hang off the control's designer. A
    // test may therefore empty the model after this call and still keep the view set up here.
    TDesigner3D* ds = C->DS();
    TMaterial* mt = ds->MtList()->AddMaterial("red");
    mt->SetColorUse(true);
    mt->SetDiffuseColor(RgbColor(200, 40, 40));
    // Without brightness and shininess no highlight should pull a face away from red, which
    // Reddish relies on.
    mt->SetBrightValue(0);
    mt->SetShinessValue(0);
    auto* cube = TObject3D::CreateOwned<TTriMesh>(ds->Model());
    TTriangleList* list = cube->AddTriList(mt);
    const TVector3d x(100, 0, 0), y(0, 100, 0), z(0, 0, 100), o(-50, -50, -50);
    // The two side vectors are ordered so that their cross product points out of the cube. Here y
    // × x is -z for the face at z = -50, and the next call has x × y = +z for the face at z = 50.
    // Swapping a pair would turn that face inwards.
    list->AddRect(o, y, x, false, true);
    list->AddRect(o + z, x, y, false, true);
    list->AddRect(o, x, z, false, true);
    list->AddRect(o + y, z, x, false, true);
    list->AddRect(o, z, y, false, true);
    list->AddRect(o + x, y, z, false, true);
    cube->SizeChanged();
    C->Background()->SetMode(bmFillColor);
    C->Background()->SetColor(White);
    ds->SetLinesColor(Black);
    ds->SetCoordinateSystemVisible(false);
    ds->SetPerspective(false);
    // Two oblique angles keep three faces in sight and stop near and far edges from falling on
    // each other on the screen.
    ds->SetAngleX(30);
    ds->SetAngleY(-40);
    // The fit comes last because it depends on the model's extent, the projection and the angles
    // set above.
    ds->ViewAll(-1, false);
  }

  // The cube's corner nearest to and farthest from the viewer.
  static void NearAndFarCorners(TDesigner3D* DS, TVector3d& Nearest, TVector3d& Farthest)
  {
    // The view direction points away from the viewer, so the corner with the smallest dot product
    // is the nearest and the one with the largest is the farthest.
    const TVector3d v = DS->CurViewDirection();
    double lo = 1e18, hi = -1e18;
    for (int c = 0; c < 8; ++c) {
      // The three bits of c pick the signs of x, y and z: c = 5 gives (50, -50, 50). The 50 must
      // stay half the side used in MakeCube.
      const TVector3d p((c & 1) ? 50 : -50, (c & 2) ? 50 : -50, (c & 4) ? 50 : -50);
      const double d = p.x * v.x + p.y * v.y + p.z * v.z;
      if (d < lo) {
        lo = d;
        Nearest = p;
      }
      if (d > hi) {
        hi = d;
        Farthest = p;
      }
    }
  }

  // The stored picture's colour under a model point, or the best match within two
  // pixels of it.
  static TColor PictureAt(TGLControl* C, const TVector3d& P)
  {
    const T2DPoint s = C->DS()->ModelToScreen(P);
    // The flip turns a row counted from the top into one counted from the bottom: with a height of
    // 120, screen row 0 becomes picture row 119. One pixel is read, and the clamp keeps a point
    // just off the picture from making GetPixel throw.
    const int x = static_cast<int>(std::lround(s.x)), y = C->DS()->Height() - 1 - static_cast<int>(std::lround(s.y));
    return C->GetPixel(std::clamp(x, 0, C->DS()->Width() - 1), std::clamp(y, 0, C->DS()->Height() - 1));
  }

  // Searches the 5 by 5 pixels around the point, so a line that rounding or smoothing has moved
  // slightly is still found. A false result says that none of those pixels matches, which makes
  // the function fit for checking that something is absent.
  static bool PictureNear(TGLControl* C, const TVector3d& P, TColor Color, int Tolerance)
  {
    const T2DPoint s = C->DS()->ModelToScreen(P);
    const int x0 = static_cast<int>(std::lround(s.x)), y0 = C->DS()->Height() - 1 - static_cast<int>(std::lround(s.y));
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int x = x0 + dx, y = y0 + dy;
        // The bounds are tested first because GetPixel throws for a pixel outside a stored
        // picture.
        if (x >= 0 && y >= 0 && x < C->DS()->Width() && y < C->DS()->Height() &&
            ColorDistance(C->GetPixel(x, y), Color) <= Tolerance)
          return true;
      }
    return false;
  }

  // Compares channels instead of an exact colour, since lighting changes how bright a face is. Red
  // has to lead green and blue by more than 50, so white, grey and black all fail.
  static bool Reddish(TColor C) { return RedOf(C) > GreenOf(C) + 50 && RedOf(C) > BlueOf(C) + 50; }
  static int RedOf(TColor C) { return C & 0xFF; }
  static int GreenOf(TColor C) { return (C >> 8) & 0xFF; }
  static int BlueOf(TColor C) { return (C >> 16) & 0xFF; }
};

// What a draw mode should leave in the stored picture of the cube. White in HiddenEdge doubles as
// the mark for "no hidden edges", and the test then looks for the absence of both line colours.
struct TControlModeCase {
  TModelDrawMode Mode;
  bool FacesShaded;
  bool VisibleEdgeDrawn;
  // The colour of the hidden edges; the white fill when they are not drawn.
  TColor HiddenEdge;
};

class GLControlModes : public GLControlTest, public testing::WithParamInterface<TControlModeCase> {};

// Three kinds of places are probed for each mode: a face, one visible and one hidden edge, and the
// empty background.
TEST_P(GLControlModes, CubeReadBackThroughTheStoredPicture)
{
  KD_SHOWN_CONTROL(c, W, H);
  MakeCube(c);
  c->DS()->SetDrawMode(GetParam().Mode);
  c->PrepareImage();
  ASSERT_TRUE(c->DrawFromBitmap());
  // Three bytes a pixel with no row padding: 160 * 120 * 3 = 57600.
  ASSERT_EQ(c->PixMap().size(), static_cast<size_t>(W) * H * 3);
  TVector3d nearest, farthest;
  NearAndFarCorners(c->DS(), nearest, farthest);
  // The middle of a face touching the nearest corner, away from its edges.
  const TVector3d faceCentre(nearest.x, nearest.y * 0.4, nearest.z * 0.4);
  const TColor face = PictureAt(c, faceCentre);
  if (GetParam().FacesShaded)
    EXPECT_TRUE(Reddish(face)) << std::hex << face;
  else
    EXPECT_EQ(face, White) << std::hex << face;
  // An edge from the nearest corner is always visible; one from the farthest never is.
  const TVector3d visibleEdge(nearest.x, nearest.y, 0), hiddenEdge(farthest.x, farthest.y, 0);
  // The flag is compared with the search result, so the shaded mode also proves that no edge is
  // drawn there.
  EXPECT_EQ(PictureNear(c, visibleEdge, Black, 70), GetParam().VisibleEdgeDrawn) << "visible edge";
  if (GetParam().HiddenEdge == White) {
    EXPECT_FALSE(PictureNear(c, hiddenEdge, Black, 70)) << "hidden edge";
    EXPECT_FALSE(PictureNear(c, hiddenEdge, 0xA0A0A0, 40)) << "hidden edge";
  } else {
    EXPECT_TRUE(PictureNear(c, hiddenEdge, GetParam().HiddenEdge, 40)) << "hidden edge";
  }
  // Two opposite corners of the picture lie outside the fitted cube and must keep the fill colour
  // exactly.
  EXPECT_EQ(c->GetPixel(1, 1), White);
  EXPECT_EQ(c->GetPixel(W - 2, H - 2), White);
}

// The name generator builds names such as "Mode" followed by the enum's number. Test names must be
// unique and made of letters, digits or underscores, so a mode may be listed here once only.
INSTANTIATE_TEST_SUITE_P(Modes, GLControlModes,
                         testing::Values(TControlModeCase{dmShade, true, false, White},
                                         TControlModeCase{dmLines, false, true, Black},
                                         TControlModeCase{dmVisibleLine, false, true, White},
                                         TControlModeCase{dmVisibleAndHideLine, false, true, 0xA0A0A0},
                                         TControlModeCase{dmShadeAndLines, true, true, White}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.Mode); });

// MakeCube is called for its view, background and scale; its cube is then cleared away. With both
// angles at 0 the model's x and y axes run along the screen, so the cross is seen face on.
TEST_F(GLControlTest, PlaneElementsDrawThroughTheRendererInTheView)
{
  KD_SHOWN_CONTROL(c, W, H);
  MakeCube(c);
  c->DS()->Model()->Clear();
  TObject3D::CreateOwned<TPlaneCross>(c->DS()->Model());
  c->DS()->SetAngleX(0);
  c->DS()->SetAngleY(0);
  c->DS()->SetDrawMode(dmLines);
  c->PrepareImage();
  const TColor green = RgbColor(0, 160, 0);
  // (20, 0) lies on the horizontal line and (0, -20) on the vertical one, both of which run from
  // -40 to 40. (20, 20) is on neither and shows that the green comes from the lines.
  EXPECT_TRUE(PictureNear(c, TVector3d(20, 0, 0), green, 30));
  EXPECT_TRUE(PictureNear(c, TVector3d(0, -20, 0), green, 30));
  EXPECT_FALSE(PictureNear(c, TVector3d(20, 20, 0), green, 30));
  EXPECT_EQ(CurrentDraw2D(), nullptr);
}

// The colour of a grabbed window picture at (x, y), or the best match within two pixels.
bool GrabNear(const QImage& Image, double X, double Y, TColor Color, int Tolerance)
{
  // There is no flip here, unlike in PictureNear, because a QImage counts its rows from the top as
  // ModelToScreen does.
  const int x0 = static_cast<int>(std::lround(X)), y0 = static_cast<int>(std::lround(Y));
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int x = x0 + dx, y = y0 + dy;
      if (x < 0 || y < 0 || x >= Image.width() || y >= Image.height())
        continue;
      const QRgb p = Image.pixel(x, y);
      // QRgb has red in the higher bits and TColor has it in the lowest byte, so the channels are
      // taken apart and packed again before comparing.
      if (ColorDistance(RgbColor(qRed(p), qGreen(p), qBlue(p)), Color) <= Tolerance)
        return true;
    }
  return false;
}

// The same scene is read first from the live window and then from the stored picture. Light
// symbols and axes must be in the first alone, the 2D overlay in both.
TEST_F(GLControlTest, LiveViewShowsLightsAxesAndOverlaysTheStoredPictureLeavesOut)
{
  KD_SHOWN_CONTROL(c, W, H);
  MakeCube(c);
  TDesigner3D* ds = c->DS();
  ds->SetCoordinateSystemVisible(true);
  TLightSource* light = ds->LightList()->AddLight();
  light->SetGPosition(TVector3d(-45, 45, 45));
  ds->On2DPaint = [](TCanvas2D* Canvas) {
    Canvas->SetPenColor(RgbColor(0, 0, 255));
    Canvas->SetPenWidth(1);
    Canvas->Rect(5, 5, 25, 25);
  };
  const QImage live = c->grabFramebuffer();
  // The grab must be as wide as the control, or the screen coordinates below would point at other
  // pixels.
  ASSERT_EQ(live.width(), W);
  const T2DPoint o = ds->ModelToScreen(TVector3d(0, 0, 0));
  // MillimetersInPixel turns 25 pixels into a model length, so the probed midpoint sits on the X
  // axis near the origin whatever the scale.
  const T2DPoint x = ds->ModelToScreen(TVector3d(25 * ds->MillimetersInPixel(), 0, 0));
  const T2DPoint l = ds->ModelToScreen(light->GPosition());
  const TColor red = RgbColor(255, 0, 0), yellow = RgbColor(255, 255, 0), blue = RgbColor(0, 0, 255);
  EXPECT_TRUE(GrabNear(live, (o.x + x.x) / 2, (o.y + x.y) / 2, red, 60)) << "X axis";
  EXPECT_TRUE(GrabNear(live, l.x, l.y, yellow, 60)) << "light symbol";
  // The rectangle runs from (5, 5) to (25, 25), so (15, 5) is the middle of its top side.
  EXPECT_TRUE(GrabNear(live, 15, 5, blue, 40)) << "2D overlay";
  c->PrepareImage();
  // Flips the row for the stored picture: the overlay's screen row 5 is read at 120 - 1 - 5 = 114.
  auto stored = [&](double X, double Y) { return c->GetPixel(static_cast<int>(std::lround(X)), H - 1 - static_cast<int>(std::lround(Y))); };
  EXPECT_GT(ColorDistance(stored((o.x + x.x) / 2, (o.y + x.y) / 2), red), 60);
  EXPECT_GT(ColorDistance(stored(l.x, l.y), yellow), 60);
  EXPECT_LE(ColorDistance(stored(15, 5), blue), 40) << "the 2D paint event is part of pictures";
  // PrepareImage must put back the settings it changes for the picture, or the next live paint
  // would lack the symbols.
  EXPECT_TRUE(c->DrawLights()) << "restored";
  EXPECT_TRUE(ds->CoordinateSystemVisible()) << "restored";
}

TEST_F(GLControlTest, FlashBlinksInTheLiveViewUntilItsTimeIsUp)
{
  KD_SHOWN_CONTROL(c, W, H);
  MakeCube(c);
  TDesigner3D* ds = c->DS();
  uint32_t now = 5000;
  // The test's own clock decides when the flash ends, so nothing waits on real time. The lambda
  // holds a reference, and raising now is enough to move the time on.
  ds->SetTickClock([&now] { return now; });
  auto* cube = static_cast<TTriMesh*>(ds->Model()->GetObjectByIndex(0));
  // With the mesh itself hidden, anything other than white at the centre comes from the flash. The
  // cast above relies on the cube being the model's first object.
  cube->SetVisible(false);
  c->Render()->FlashTriList(cube->GetTriList(0), 1000);
  const T2DPoint centre = ds->ModelToScreen(TVector3d(0, 0, 0));
  const QImage flashing = c->grabFramebuffer();
  EXPECT_FALSE(GrabNear(flashing, centre.x, centre.y, White, 10)) << "the flash body shows";
  EXPECT_TRUE(c->Timer()->Enabled()) << "a running flash keeps the timer going";
  c->PrepareImage();
  EXPECT_EQ(c->GetPixel(static_cast<int>(centre.x), H - 1 - static_cast<int>(centre.y)), White)
      << "pictures leave the flash out";
  // Back to painting the model; otherwise the grabs below would show the stored picture.
  c->SetDrawFromBitmap(false);
  // The flash started at 5000 for 1000 ms, so 6001 is just past its end.
  now += 1001;
  // The first paint after the flash's time ends it; the next shows the model alone.
  c->grabFramebuffer();
  EXPECT_EQ(c->Render()->FlashObject(), nullptr);
  EXPECT_FALSE(c->Timer()->Enabled());
  const QImage after = c->grabFramebuffer();
  EXPECT_TRUE(GrabNear(after, centre.x, centre.y, White, 0));
}

// One axes mode, whether the camera has a fixed projection, and whether the hole's cross should
// then be drawn.
struct THoleAxesCase {
  TDrawHoleAxesMode Mode;
  bool FixedView;
  bool Shown;
};

class GLControlHoleAxes : public GLControlTest, public testing::WithParamInterface<THoleAxesCase> {};

TEST_P(GLControlHoleAxes, APanelsHoleShowsItsAxesByTheMode)
{
  // Twice the usual size, so that the few units of an arm cover enough pixels to count.
  KD_SHOWN_CONTROL(c, 2 * W, 2 * H);
  TDesigner3D* ds = c->DS();
  c->Background()->SetMode(bmFillColor);
  c->Background()->SetColor(White);
  ds->SetLinesColor(Black);
  ds->SetCoordinateSystemVisible(false);
  auto* panel = TObject3D::CreateOwned<TFurnPanel>(ds->Model());
  panel->SetThickness(16);
  panel->MakeRectangleContour(T2DPoint(-30, -30), T2DPoint(30, 30));
  panel->Build();
  panel->SizeChanged();
  // The larger z of the panel's global box is the face turned to the viewer. Taking the maximum of
  // both corners keeps this right whichever way the panel was built.
  const double front = std::max(panel->GMin().z, panel->GMax().z);
  auto* fitting = TObject3D::CreateOwned<TFastener>(ds->Model());
  THole* hole = fitting->Holes().NewHole();
  hole->SetPosition({0, 0, front});
  // The hole starts on the front face and goes in along -z. Its depth of 12 stays within the
  // thickness of 16, which suits a blind hole.
  hole->SetDirection({0, 0, -1});
  hole->SetRadius(4);
  hole->SetDepth(12);
  hole->SetDrillMode(hdmBlind);
  // The hole belongs to the fitting, and the panel receives it through this call. Without it there
  // would be no drilled hole to look at.
  ASSERT_TRUE(fitting->DrillHoles(panel));
  ds->SetPerspective(false);
  ds->SetAngleX(0);
  ds->SetAngleY(0);
  // The extent is refreshed after drilling and before ViewAll, which fits the view to it.
  ds->Model()->SizeChanged();
  ds->ViewAll(20, false);
  ds->SetDrawMode(dmLines);
  ds->Camera()->SetFixedProjection(GetParam().FixedView);
  c->SetDrawHoleAxesMode(GetParam().Mode);
  c->SetDrawHoleAxesOffset(2);
  c->PrepareImage();
  // The arms of the cross reach 6 from the centre (radius 4, offset 2): dark pixels on
  // the row through the centre between the hole's own outline and the arm's end.
  const T2DPoint centre = ds->ModelToScreen({0, 0, front});
  const T2DPoint armEnd = ds->ModelToScreen({6, 0, front});
  const int y = ds->Height() - 1 - static_cast<int>(std::lround(centre.y));
  // The walk starts beside the centre and stops short of the arm's end, so it crosses the hole's
  // outline at radius 4. That outline alone may give up to two dark pixels, which is why the case
  // without axes allows 2 and the one with axes asks for at least 4.
  int dark = 0;
  for (int x = static_cast<int>(std::lround(centre.x)) + 1; x < static_cast<int>(std::lround(armEnd.x)) - 1; ++x)
    dark += ColorDistance(c->GetPixel(x, y), Black) <= 90;
  ASSERT_GT(armEnd.x - centre.x, 8) << "the view is large enough";
  if (GetParam().Shown)
    EXPECT_GE(dark, 4);
  else
    EXPECT_LE(dark, 2);
}

// The fixed-views mode appears twice, with and without a fixed projection, as it is the one whose
// result depends on the camera. The other two use the view in which a mistake for that mode would
// show.
INSTANTIATE_TEST_SUITE_P(Modes, GLControlHoleAxes,
                         testing::Values(THoleAxesCase{dhamNone, true, false}, THoleAxesCase{dhamFixedViews, false, false},
                                         THoleAxesCase{dhamFixedViews, true, true},
                                         THoleAxesCase{dhamAlways, false, true}));

TEST_F(GLControlTest, SeveralViewportsGetFramesAndTheActiveOneAnInnerFrame)
{
  KD_SHOWN_CONTROL(c, W, H);
  MakeCube(c);
  TDesigner3D* ds = c->DS();
  TViewport3D* left = ds->ActiveViewport();
  TViewport3D* right = ds->AddViewport();
  // Viewport borders are fractions of the control's size, so the two meet in the middle of the 160
  // pixels.
  left->SetRight(0.5);
  right->SetLeft(0.5);
  right->SetDrawMode(dmLines);
  const QImage live = c->grabFramebuffer();
  const TColor frame = 0x808080, inner = 0xD0B0B0;
  // The left viewport is active: its right edge has the grey frame and, inside, the
  // active frame.
  const int edge = left->WRight();
  EXPECT_TRUE(GrabNear(live, edge, H / 2.0, frame, 30));
  // Three pixels inside the edge, with the search reaching two further either way, covers edge - 5
  // to edge - 1 and so leaves out the outer frame's own column.
  EXPECT_TRUE(GrabNear(live, edge - 3, H / 2.0, inner, 30));
  EXPECT_FALSE(GrabNear(live, right->WLeft() + 4, H / 2.0, inner, 30)) << "the other one has none";
}

TEST_F(GLControlTest, StoredPictureShowsUntilSwitchedOff)
{
  KD_SHOWN_CONTROL(c, W, H);
  MakeCube(c);
  c->PrepareImage();
  // A copy, so that the second PrepareImage has something to be compared with.
  const std::vector<uint8_t> picture = c->PixMap();
  c->PrepareImage(); // already shown: kept as it is
  EXPECT_EQ(c->PixMap(), picture);
  c->SetDrawFromBitmap(false);
  EXPECT_TRUE(c->PixMap().empty());
  // 255 is the answer when there is no picture. It is also the value of pure red, so a caller
  // cannot tell the two apart by colour alone; the empty PixMap can.
  EXPECT_EQ(c->GetPixel(0, 0), 255u);
}

TEST_F(GLControlTest, PixelsOutsideTheStoredPictureAreRefused)
{
  KD_SHOWN_CONTROL(c, W, H);
  // Without a picture: 255 and nothing written, wherever.
  EXPECT_EQ(c->GetPixel(-5, 100000), 255u);
  EXPECT_NO_THROW(c->SetPixel(-5, 100000, 0));
  // Switching the stored picture on without painting gives one to write into, whose untouched
  // pixels read as 0, as the last check shows.
  c->SetDrawFromBitmap(true);
  c->SetPixel(3, 4, RgbColor(10, 20, 30));
  EXPECT_EQ(c->GetPixel(3, 4), RgbColor(10, 20, 30));
  // The bytes are red, green, blue, row after row from the bottom. Pixel (3, 4) starts at (4 * 160
  // + 3) * 3 = 1929, and its blue byte is at 1931.
  EXPECT_EQ(c->PixMap()[(4 * W + 3) * 3 + 2], 30);
  // The pairs cover one step past each side, the far corner and a point far off. Once a picture
  // exists, such pixels throw instead of answering 255.
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {W, 0}, {0, H}, {W, H}, {-100000, 100000}}) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    EXPECT_THROW(c->GetPixel(x, y), EGLControlError);
    EXPECT_THROW(c->SetPixel(x, y, 0), EGLControlError);
  }
  const std::vector<uint8_t> before = c->PixMap();
  // A row outside the picture is ignored by FillLine, where SetPixel would throw.
  c->FillLine(-1, White);
  c->FillLine(H, White);
  EXPECT_EQ(c->PixMap(), before);
  c->FillLine(H - 1, RgbColor(1, 2, 3));
  EXPECT_EQ(c->GetPixel(0, H - 1), RgbColor(1, 2, 3));
  EXPECT_EQ(c->GetPixel(W - 1, H - 1), RgbColor(1, 2, 3));
  EXPECT_EQ(c->GetPixel(0, H - 2), 0u);
}

TEST_F(GLControlTest, TwoControlsShareOneContext)
{
  KD_SHOWN_CONTROL(a, W, H);
  KD_SHOWN_CONTROL(b, W, H);
  EXPECT_EQ(FGroup->Users(), 2);
  ASSERT_NE(a->context(), b->context());
  EXPECT_EQ(a->context()->shareGroup(), b->context()->shareGroup());
  // The entry points belong to the group, so this reference stays good after control a is gone.
  const TGLEntryPoints& gl = FGroup->GL();
  // GL calls act on the current context, hence the makeCurrent before each group of them. The list
  // is made in a's context and looked up in b's.
  a->makeCurrent();
  const GLuint list = gl.glGenLists(1);
  gl.glNewList(list, GL_COMPILE);
  gl.glEndList();
  a->doneCurrent();
  b->makeCurrent();
  EXPECT_TRUE(gl.glIsList(list));
  b->doneCurrent();
  // Destroys the first control, so a must not be used from here on. What the contexts share has to
  // live on with b.
  Forget(a);
  EXPECT_EQ(FGroup->Users(), 1);
  EXPECT_EQ(FGroup->Controls().front(), b);
  b->makeCurrent();
  EXPECT_TRUE(gl.glIsList(list)) << "the list outlives the first control";
  gl.glDeleteLists(list, 1);
  b->doneCurrent();
  // The other control still paints.
  MakeCube(b);
  b->PrepareImage();
  EXPECT_EQ(b->GetPixel(1, 1), White);
  Forget(b);
  EXPECT_EQ(FGroup->Users(), 0);
}

TEST_F(GLControlTest, CameraAnimationPaintsEveryFrame)
{
  KD_SHOWN_CONTROL(c, W, H);
  MakeCube(c);
  uint32_t now = 1000;
  // Each reading of the clock is 50 ms later: 250 ms take five frames.
  c->DS()->SetTickClock([&now] { return now += 50; });
  c->DS()->SetAnimateTime(250);
  const int before = c->PaintCount();
  // The paints are counted straight after the call with no event loop in between, so the whole
  // animation has to run inside AnimateTo.
  c->DS()->Camera()->AnimateTo(60.0, 20.0);
  EXPECT_EQ(c->PaintCount() - before, 5);
  EXPECT_NEAR(c->DS()->AngleX(), 60, 1e-6);
  // A hidden control has no window to paint: the frames pass without painting.
  c->hide();
  QCoreApplication::processEvents();
  const int hidden = c->PaintCount();
  c->DS()->Camera()->AnimateTo(10.0, 10.0);
  EXPECT_EQ(c->PaintCount(), hidden);
}

TEST_F(GLControlTest, RepaintRequestsMergeUntilThePaint)
{
  KD_SHOWN_CONTROL(c, W, H);
  // Paints still pending from showing the control are worked off first, or they would be counted
  // below.
  QCoreApplication::processEvents();
  const int before = c->PaintCount();
  c->DS()->Repaint();
  c->DS()->Repaint();
  EXPECT_TRUE(c->Render()->NeedDraw());
  // Two requests should lead to two paints, one draft and one final, not to two of each. The loop
  // stops as soon as both have come and gives up after 50 rounds.
  for (int i = 0; i < 50 && c->PaintCount() < before + 2; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  // The draft paint asks for one final paint.
  EXPECT_EQ(c->PaintCount() - before, 2);
  EXPECT_FALSE(c->Render()->NeedDraw());
  EXPECT_FALSE(c->Timer()->Enabled()) << "nothing animated";
}

TEST_F(GLControlTest, TheStoredPictureIsWhatTheWindowShows)
{
  KD_SHOWN_CONTROL(c, W, H);
  MakeCube(c);
  c->PrepareImage();
  // As a ray tracer reports its rows: row 10 from the bottom turns blue.
  c->FillLine(10, RgbColor(0, 0, 255));
  const QImage shown = c->grabFramebuffer();
  // Picture row 10 from the bottom is grabbed row 120 - 1 - 10 = 109.
  const QRgb p = shown.pixel(W / 2, H - 1 - 10);
  EXPECT_EQ(RgbColor(qRed(p), qGreen(p), qBlue(p)), RgbColor(0, 0, 255));
  const QRgb q = shown.pixel(1, 1);
  EXPECT_EQ(RgbColor(qRed(q), qGreen(q), qBlue(q)), White);
  EXPECT_FALSE(c->Timer()->Enabled());
  // A new size leaves the picture.
  c->resize(W + 10, H);
  QCoreApplication::processEvents();
  EXPECT_FALSE(c->DrawFromBitmap());
  EXPECT_EQ(c->DS()->Width(), W + 10);
}

TEST_F(GLControlTest, ViewportsPaintedInOrderExceptTinyOnesAndAMaximisedOneAlone)
{
  KD_SHOWN_CONTROL(c, W, H);
  TDesigner3D* ds = c->DS();
  TViewport3D* left = ds->ActiveViewport();
  TViewport3D* right = ds->AddViewport();
  left->SetRight(0.5);
  right->SetLeft(0.5);
  std::vector<TViewport3D*> painted;
  // The callback runs for a viewport that is painted, so the list records both which ones were
  // painted and in what order.
  ds->OnDrawView2D = [&painted](TViewport3D* View) { painted.push_back(View); };
  c->grabFramebuffer();
  EXPECT_EQ(painted, (std::vector<TViewport3D*>{left, right}));
  painted.clear();
  right->SetLeft(1 - 1.0 / W); // one pixel wide
  c->grabFramebuffer();
  EXPECT_EQ(painted, std::vector<TViewport3D*>{left});
  painted.clear();
  // With no animation time, maximising takes effect at once and the next grab already shows the
  // final layout.
  ds->SetAnimateTime(0);
  left->SetMaximized(true);
  c->grabFramebuffer();
  EXPECT_EQ(painted, std::vector<TViewport3D*>{left});
}

TEST_F(GLControlTest, SettingsOfTheViewSection)
{
  // This control is not shown and so has no context, which lets the requested format be checked as
  // it is. It is a local, destroyed before TearDown releases the group it belongs to.
  TGLControl c(FGroup.get());
  TMvrParamsGL s;
  s.DrawMode = dmLines;
  s.BackGrType = bmFillColor;
  s.BackGrColor = RgbColor(1, 2, 3);
  s.BackGrColorTop = RgbColor(4, 5, 6);
  s.ShowHoleAxes = dhamAlways;
  s.HoleAxesOffset = 3.5;
  s.AnimateEnabled = false;
  s.AnimateTime = 400;
  s.SmoothLines = true;
  s.SmoothModel = fsaa4x;
  s.SoftwareRendering = true;
  c.ApplySettings(s);
  EXPECT_EQ(c.DS()->DrawMode(), dmLines);
  EXPECT_EQ(c.Background()->Mode(), bmFillColor);
  EXPECT_EQ(c.Background()->Color(), RgbColor(1, 2, 3));
  EXPECT_EQ(c.Background()->TopColor(), RgbColor(4, 5, 6));
  EXPECT_EQ(c.DrawHoleAxesMode(), dhamAlways);
  EXPECT_DOUBLE_EQ(c.DrawHoleAxesOffset(), 3.5);
  // Switching animation off is expressed as a time of 0, although the settings carry 400; the 400
  // counts once the flag is on again.
  EXPECT_EQ(c.DS()->AnimateTime(), 0);
  EXPECT_TRUE(c.DS()->LineSmooth());
  EXPECT_EQ(c.FSAALevel(), fsaa4x) << "no context yet: the request follows";
  EXPECT_EQ(c.format().samples(), 4);
  // The sampling and software settings also become the group's defaults, from which the second
  // control below starts.
  EXPECT_EQ(FGroup->DefaultFSAALevel(), fsaa4x);
  EXPECT_TRUE(FGroup->DefaultSoftwareRendering());
  s.AnimateEnabled = true;
  s.ShowHoleAxes = 99;
  c.ApplySettings(s);
  EXPECT_EQ(c.DS()->AnimateTime(), 400);
  EXPECT_EQ(c.DrawHoleAxesMode(), dhamAlways) << "out of range: the last mode";
  TGLControl second(FGroup.get());
  EXPECT_EQ(second.FSAALevel(), fsaa4x);
  EXPECT_TRUE(second.SoftwareRendering());
  // Dropping files is accepted exactly while a handler is set.
  EXPECT_FALSE(second.acceptDrops());
  std::vector<std::string> dropped;
  second.SetOnFilesDrop([&dropped](const std::vector<std::string>& Files) { dropped = Files; });
  EXPECT_TRUE(second.acceptDrops());
  second.SetOnFilesDrop(nullptr);
  EXPECT_FALSE(second.acceptDrops());
}

TEST_F(GLControlTest, MultisampledControlsReadBackResolvedPictures)
{
  // Must come before the control is made, because a new control takes its level from the group.
  FGroup->SetDefaultFSAALevel(fsaa4x);
  KD_SHOWN_CONTROL(c, W, H);
  // The device's limit is asked for after a control has its context. With fewer than 4 samples the
  // level could not be kept, so the test skips.
  if (FGroup->MaxSamples() < 4)
    GTEST_SKIP() << "The device offers " << FGroup->MaxSamples() << " samples";
  EXPECT_EQ(c->FSAALevel(), fsaa4x);
  MakeCube(c);
  c->DS()->SetDrawMode(dmShade);
  c->PrepareImage();
  TVector3d nearest, farthest;
  NearAndFarCorners(c->DS(), nearest, farthest);
  EXPECT_TRUE(Reddish(PictureAt(c, TVector3d(nearest.x, nearest.y * 0.4, nearest.z * 0.4))));
  EXPECT_EQ(c->GetPixel(1, 1), White);
}

// A sample count with the level it stands for and the highest level it allows.
struct TSamplesCase {
  int Samples;
  TFSAALevel Level, MaxLevel;
};

class SamplesToLevels : public testing::TestWithParam<TSamplesCase> {};

TEST_P(SamplesToLevels, LevelsOfSampleCounts)
{
  EXPECT_EQ(FSAALevelOfSamples(GetParam().Samples), GetParam().Level);
  EXPECT_EQ(MaxFSAALevelOfSamples(GetParam().Samples), GetParam().MaxLevel);
}

// Counts between two levels go up, so 6 gives 8x and 64 still gives 16x. The two functions differ
// at the ends: 1 is no smoothing but allows 2x, and 128 matches no level while the highest allowed
// stays at 16x.
INSTANTIATE_TEST_SUITE_P(Counts, SamplesToLevels,
                         testing::Values(TSamplesCase{0, fsaaNone, fsaaNone}, TSamplesCase{1, fsaaNone, fsaa2x},
                                         TSamplesCase{2, fsaa2x, fsaa2x}, TSamplesCase{4, fsaa4x, fsaa4x},
                                         TSamplesCase{6, fsaa8x, fsaa8x}, TSamplesCase{16, fsaa16x, fsaa16x},
                                         TSamplesCase{64, fsaa16x, fsaa16x}, TSamplesCase{128, fsaaNone, fsaa16x}));

TEST(GLControlFormat, SurfaceRequestOfALevel)
{
  for (TFSAALevel level : {fsaaNone, fsaa2x, fsaa8x}) {
    const QSurfaceFormat f = GLControlSurfaceFormat(level);
    EXPECT_EQ(f.depthBufferSize(), 24);
    EXPECT_EQ(f.stencilBufferSize(), 8);
    EXPECT_EQ(f.swapBehavior(), QSurfaceFormat::DoubleBuffer);
    EXPECT_EQ(f.profile(), QSurfaceFormat::CompatibilityProfile);
    // QSurfaceFormat reports -1 when no sample count was set; the maximum turns that into the 0
    // expected for no smoothing.
    EXPECT_EQ(std::max(0, f.samples()), FSAASamples(level));
  }
}

}  // namespace
