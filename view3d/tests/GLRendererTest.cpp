// The OpenGL renderer drawing into a real context (Mesa under xvfb-run): pixels are read
// back and compared within a tolerance, as llvmpipe may smooth edges.
#include "geometry/FastList.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "view3d/GLRenderer.h"

#include "view3d/tests/GLPixels.h"
#include "view3d/tests/GLTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <unistd.h>

namespace {

// Draws lit cubes, lines, text and textured rectangles through the renderer and checks both the
// pixels and the OpenGL state left behind. The cube tests share one turned cube and work out the
// expected place and shade of a face themselves, so renderer and test reach the same colour by
// separate ways. The texture fixture hands the renderer a copy of the entry points with a counting
// bind, which makes binds per paint observable, while the cache keeps the plain ones. The
// remaining tests check a colour function directly, and how repaint requests reach the window's
// callbacks.
constexpr TColor White = 0xFFFFFF;

// Opens the frame for drawing calls outside a scene.
class TTestGLRenderer : public TGLRenderer {
public:
  using TGLRenderer::TGLRenderer;
  void StartFrame(bool Value) { SetRendering(Value); }
};

class GLRendererTest : public TGLContextFixture<120, 120> {
protected:
  void SetUp() override
  {
    TGLContextFixture::SetUp();
    // The base SetUp may have skipped the test without leaving this function, and then there is no
    // context to build on.
    if (IsSkipped())
      return;
    FTextures = std::make_unique<TGLTextureCache>(&FGL);
    FRender = std::make_unique<TTestGLRenderer>(&FGL, FTextures.get());
    FDS = std::make_unique<TDesigner3D>(FRender.get());
    FRender->SetDefaultOptions();
    FGL.glMatrixMode(GL_PROJECTION);
    // glOrtho multiplies onto the current matrix, so this relies on the projection still being the
    // identity. One unit is then 60 pixels, and a larger z is nearer the viewer.
    FGL.glOrtho(-1, 1, -1, 1, -10, 10);
    FGL.glMatrixMode(GL_MODELVIEW);
    FGL.glClearColor(1, 1, 1, 1);
    FGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  void TearDown() override
  {
    // Released in the reverse of the order in SetUp, because the designer points to the renderer
    // and the renderer to the cache; the context goes last.
    FDS.reset();
    FRender.reset();
    FTextures.reset();
    TGLContextFixture::TearDown();
  }

  // Pixel coordinates of a point of the ortho view, y downwards.
  static int PixelX(const TVector3d& P) { return static_cast<int>(std::lround((P.x + 1) / 2 * W - 0.5)); }
  // The half pixel turns a position into the index of the pixel whose centre is nearest: y = 0.5
  // gives 0.25 * 120 - 0.5 = 29.5, rounded to row 30. The lower border y = -1 gives 120, one past
  // the last row, so probe points must stay inside the view.
  static int PixelY(const TVector3d& P) { return static_cast<int>(std::lround((1 - P.y) / 2 * H - 0.5)); }

  // OpenGL counts rows from the bottom, so window row 0 is read as row 119. glFinish makes sure
  // that the drawing is complete before the read.
  TColor PixelAt(int x, int y)
  {
    uint8_t rgba[4] = {};
    FGL.glFinish();
    FGL.glReadPixels(x, H - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return RgbColor(rgba[0], rgba[1], rgba[2]);
  }

  // The largest difference in one channel, not the sum: (200, 40, 40) against (192, 42, 40) gives
  // 8.
  static int Distance(TColor a, TColor b)
  {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
      d = std::max(d, std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)));
    return d;
  }

  // Some pixel within two of (x, y) has Color.
  bool Near(int x, int y, TColor Color, int Tolerance = 40)
  {
    // Searches 25 pixels and stops at the first match. Use it for thin lines, whose exact pixel
    // depends on rounding; for the inside of a face, PixelAt is stricter.
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (Distance(PixelAt(x + dx, y + dy), Color) <= Tolerance)
          return true;
    return false;
  }

  // Counts pixels that differ from Color by more than 40 in some channel. The rectangle excludes
  // x1 and y1, and an empty one gives 0.
  int CountNot(TColor Color, int x0, int y0, int x1, int y1)
  {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        n += Distance(PixelAt(x, y), Color) > 40;
    return n;
  }

  std::unique_ptr<TGLTextureCache> FTextures;
  std::unique_ptr<TTestGLRenderer> FRender;
  std::unique_ptr<TDesigner3D> FDS;
};

// A unit cube at the origin, turned so that three faces face the viewer, with one colour
// material without highlights.
class GLCubeTest : public GLRendererTest {
protected:
  void SetUp() override
  {
    GLRendererTest::SetUp();
    if (IsSkipped())
      return;
    FMt = FDS->MtList()->AddMaterial("red");
    FMt->SetColorUse(true);
    FMt->SetDiffuseColor(RgbColor(200, 40, 40));
    // Without brightness and shininess no highlight is added, which ShadedFace needs because it
    // computes only a constant and a diffuse part.
    FMt->SetBrightValue(0);
    FMt->SetShinessValue(0);
    FCube = TObject3D::CreateOwned<TTriMesh>(FDS->Model());
    TTriangleList* list = FCube->AddTriList(FMt);
    const TVector3d x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), o(-0.5, -0.5, -0.5);
    list->AddRect(o, y, x, false, true);            // z = -0.5, normal -z
    list->AddRect(o + z, x, y, false, true);        // z = +0.5, normal +z
    list->AddRect(o, x, z, false, true);            // y = -0.5, normal -y
    list->AddRect(o + y, z, x, false, true);        // y = +0.5, normal +y
    list->AddRect(o, z, y, false, true);            // x = -0.5, normal -x
    list->AddRect(o + x, y, z, false, true);        // x = +0.5, normal +x
    FMatrix = MultiplyMatrices(CreateRotationMatrixX(0.45), CreateRotationMatrixY(0.6));
    FCube->SetLocalMatrix(FMatrix);
    FDS->SetLinesColor(0x000000);
    // There is no viewport here; the cube is seen through the fixed parallel view that the base
    // SetUp loaded.
    FRender->BeforeDraw(nullptr);
  }

  // The cube's matrix is a pure rotation about the origin, so the same product turns points and
  // normals alike.
  TVector3d Turned(const TVector3d& P) const { return P * FCube->GetLocalMatrix(); }

  // The corner farthest from the viewer, where three hidden edges meet.
  TVector3d HiddenEdgePoint() const
  {
    TVector3d hidden;
    double zmin = 1e9;
    for (int c = 0; c < 8; ++c) {
      const TVector3d p((c & 1) ? 0.5 : -0.5, (c & 2) ? 0.5 : -0.5, (c & 4) ? 0.5 : -0.5);
      const TVector3d t = Turned(p);
      // The viewer looks along -z, so the smallest turned z is the farthest corner. The untouched
      // corner is stored and turned once more on return.
      if (t.z < zmin) {
        zmin = t.z;
        hidden = p;
      }
    }
    return Turned(hidden);
  }

  // The centre of the face of local normal N and its shaded colour under the head light.
  TColor ShadedFace(const TVector3d& N) const
  {
    const TVector3d n = Turned(N);
    // The light comes from direction (0.35, 0.35, 1), and l is its length, about 1.116, which
    // makes the dot product a cosine.
    const double l = std::sqrt(0.35 * 0.35 * 2 + 1);
    // A face turned away keeps the constant 0.12, and (200, 40, 40) becomes (24, 5, 5). One
    // looking straight at the viewer gets 0.12 + 0.896 = 1.016, so 200 becomes 203; the clamp
    // matters for brighter colours.
    const double k = 0.2 * 0.6 + std::max(0.0, (n.x * 0.35 + n.y * 0.35 + n.z) / l);
    auto c = [&](int v) { return std::clamp(static_cast<int>(std::lround(v * k)), 0, 255); };
    return RgbColor(c(200), c(40), c(40));
  }

  void Draw(TModelDrawMode Mode)
  {
    // The mode is set on the renderer itself, as no viewport takes part, and the boundary pass
    // stays off.
    FRender->SetDrawMode(Mode);
    FRender->ApplyLighting(FDS->LightList());
    FRender->DrawScene(false);
    FRender->ResetColors();
  }

  TMaterial* FMt = nullptr;
  TTriMesh* FCube = nullptr;
  TMatrix4 FMatrix{};
};

TEST_F(GLCubeTest, ShadedFacesFollowTheHeadLight)
{
  Draw(dmShade);
  for (const TVector3d& n : {TVector3d(0, 0, 1), TVector3d(0, 1, 0), TVector3d(1, 0, 0)}) {
    const TVector3d centre = Turned(n * 0.5);
    // Faces turned away or nearly edge-on are passed over, since the pixel at their centre would
    // belong to another face or to an edge.
    if (Turned(n).z <= 0.05)
      continue;
    SCOPED_TRACE(testing::Message() << "face " << n.x << n.y << n.z);
    EXPECT_LE(Distance(PixelAt(PixelX(centre), PixelY(centre)), ShadedFace(n)), 8);
  }
  // With shading alone, no black edge may show at the far corner; a pixel there has the colour of
  // the face in the middle of the view.
  EXPECT_TRUE(Near(PixelX(HiddenEdgePoint()), PixelY(HiddenEdgePoint()), PixelAt(60, 60), 12));
  EXPECT_EQ(PixelAt(1, 1), White);
  // An opaque material leaves no depth mask waiting to be restored.
  EXPECT_FALSE(FRender->RestoreDepthMask());
}

// What a draw mode should show: filled faces, and edges that lie behind them.
struct TModeCase {
  TModelDrawMode Mode;
  bool FacesShaded;
  bool HiddenEdgeDrawn;
};

class GLCubeModes : public GLCubeTest, public testing::WithParamInterface<TModeCase> {};

TEST_P(GLCubeModes, FacesAndEdgesOfEachDrawMode)
{
  Draw(GetParam().Mode);
  // The centre of the front face lies away from its own edges, so it tells a filled face from an
  // empty one.
  const TVector3d front = Turned(TVector3d(0, 0, 0.5));
  const TColor centre = PixelAt(PixelX(front), PixelY(front));
  if (GetParam().FacesShaded)
    EXPECT_LE(Distance(centre, ShadedFace(TVector3d(0, 0, 1))), 8);
  else
    EXPECT_EQ(centre, White);
  // A visible edge: the middle of the front face's upper edge.
  const TVector3d edge = Turned(TVector3d(0, 0.5, 0.5));
  EXPECT_TRUE(Near(PixelX(edge), PixelY(edge), 0x000000, 60)) << "visible edge";
  // Three hidden edges meet here, so a mode that draws hidden lines must leave black near it, and
  // one that hides them must not.
  const TVector3d hidden = HiddenEdgePoint();
  EXPECT_EQ(Near(PixelX(hidden), PixelY(hidden), 0x000000, 60), GetParam().HiddenEdgeDrawn) << "hidden edge";
}

// dmLines shows every edge and no faces, dmVisibleLine drops the hidden edges, and dmShadeAndLines
// adds the shading on top of that.
INSTANTIATE_TEST_SUITE_P(Modes, GLCubeModes,
                         testing::Values(TModeCase{dmLines, false, true}, TModeCase{dmVisibleLine, false, false},
                                         TModeCase{dmShadeAndLines, true, false}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.Mode); });

TEST_F(GLCubeTest, VisibleAndHiddenLinesDrawHiddenEdgesGrey)
{
  // A green stands in for grey, so a match cannot come from a smoothed black line on white.
  FDS->SetGreyLinesColor(RgbColor(0, 160, 0));
  Draw(dmVisibleAndHideLine);
  const TVector3d hidden = HiddenEdgePoint();
  EXPECT_TRUE(Near(PixelX(hidden), PixelY(hidden), RgbColor(0, 160, 0), 40))
      << std::hex << PixelAt(PixelX(hidden), PixelY(hidden)) << " " << PixelAt(PixelX(hidden) + 1, PixelY(hidden));
  const TVector3d edge = Turned(TVector3d(0, 0.5, 0.5));
  EXPECT_TRUE(Near(PixelX(edge), PixelY(edge), 0x000000, 60));
  const TVector3d front = Turned(TVector3d(0, 0, 0.5));
  EXPECT_EQ(PixelAt(PixelX(front), PixelY(front)), White);
}

TEST_F(GLCubeTest, TranslucentMaterialStopsDepthWritingUntilAnOpaqueColour)
{
  FMt->SetTransparentValue(0.2f);
  FRender->StartFrame(true);
  FRender->SetMaterial(FMt);
  // Preset to 1, so the check for 0 below passes only if the query really reports that depth
  // writing is off.
  GLint depthMask = 1;
  FGL.glGetIntegerv(GL_DEPTH_WRITEMASK, &depthMask);
  EXPECT_EQ(depthMask, 0);
  EXPECT_TRUE(FRender->RestoreDepthMask());
  // Setting a plain colour, here with 0.05 as the second argument, turns depth writing back on and
  // clears the pending restore.
  FRender->SetColor(0x000000, 0.05);
  FGL.glGetIntegerv(GL_DEPTH_WRITEMASK, &depthMask);
  EXPECT_EQ(depthMask, 1);
  EXPECT_FALSE(FRender->RestoreDepthMask());
  // Leaves the translucent material active on purpose, so that DrawScene starts with depth writing
  // off.
  FRender->SetMaterial(FMt);
  FRender->StartFrame(false);
  FRender->SetDrawMode(dmShade);
  FRender->DrawScene(false);
  FGL.glGetIntegerv(GL_DEPTH_WRITEMASK, &depthMask);
  // OpenGL's depth mask also governs glClear, so leaving it off would keep the next frame from
  // clearing its depth buffer.
  EXPECT_EQ(depthMask, 1) << "the scene ends with depth writing on";
}

TEST_F(GLCubeTest, SelectedColourMaterialMovesAQuarterTowardsTheSelectionColour)
{
  // The low byte of a TColor is red, so this is pure red, and the selection colour below is pure
  // green.
  FMt->SetDiffuseColor(0x0000FF);
  FRender->SetSelectionColor(0x00FF00);
  // The selected state must be on when the material is set, as that is when the colour is mixed.
  // Popping it afterwards does not change what OpenGL already holds.
  FRender->PushState(rosSelected);
  FRender->SetMaterial(FMt);
  FRender->PopState();
  GLfloat diffuse[4] = {};
  ::glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  // Red goes from 1 a quarter of the way to 0, giving 0.75; green goes from 0 a quarter of the way
  // to 1, giving 0.25.
  EXPECT_NEAR(diffuse[0], 0.75, 1e-6);
  EXPECT_NEAR(diffuse[1], 0.25, 1e-6);
  EXPECT_NEAR(diffuse[2], 0, 1e-6);
}

TEST_F(GLRendererTest, LinesAndPointsInTheCurrentColour)
{
  FRender->StartFrame(true);
  FRender->SetColor(RgbColor(0, 0, 255));
  FRender->SetLineWidth(3);
  TVectorList lines;
  lines.Add(TVector3d(-0.8, 0, 0));
  lines.Add(TVector3d(0.8, 0, 0));
  FRender->DrawLines(&lines);
  FRender->SetColor(RgbColor(255, 0, 0));
  FRender->SetPointSize(6);
  TVectorList points;
  points.Add(TVector3d(0.5, 0.5, 0));
  FRender->DrawPoints(&points);
  FRender->StartFrame(false);
  // The current colour is red by now, so if this call drew anything, the blue pixel checked next
  // would have been painted over.
  FRender->DrawLines(&lines); // outside a frame: nothing
  EXPECT_EQ(Distance(PixelAt(30, 60), RgbColor(0, 0, 255)), 0);
  // The point at (0.5, 0.5) lands on pixel (90, 30); see PixelX and PixelY for the rounding.
  EXPECT_EQ(Distance(PixelAt(90, 30), RgbColor(255, 0, 0)), 0);
  EXPECT_EQ(PixelAt(60, 100), White);
  // The line starts at x = -0.8, about pixel 12, so column 2 lies clear of its end.
  EXPECT_EQ(PixelAt(2, 60), White);
}

TEST_F(GLRendererTest, StrokeTextDrawsOnlyInItsBox)
{
  FRender->StartFrame(true);
  FRender->SetColor(0x000000);
  // Four letters 0.2 high from (-0.8, -0.1).
  FRender->DrawText(TVector3d(-0.8, -0.1, 0), "HHHH", 0.2, std::numbers::pi / 2);
  FRender->StartFrame(false);
  // Measured with the same height and angle as the drawing, so the length describes the text just
  // drawn.
  const double length = FRender->TextLength("HHHH", 0.2, std::numbers::pi / 2);
  ASSERT_GT(length, 0.3);
  const int x1 = PixelX(TVector3d(-0.8 + length, 0, 0));
  // The text has to leave more than 20 dark pixels between its baseline and its height. The two
  // checks below keep the area above it and to the right of it white.
  EXPECT_GT(CountNot(White, PixelX(TVector3d(-0.8, 0, 0)), PixelY(TVector3d(0, 0.1, 0)), x1, PixelY(TVector3d(0, -0.1, 0)) + 1), 20);
  EXPECT_EQ(CountNot(White, 0, 0, W, PixelY(TVector3d(0, 0.2, 0))), 0);
  EXPECT_EQ(CountNot(White, x1 + 3, 0, W, H), 0);
}

TEST_F(GLRendererTest, PlaneElementsDrawThroughTheRendererWhileASceneDraws)
{
  FRender->SetColor(RgbColor(0, 128, 0));
  // The strip runs along the bottom and up the right side. It is not closed, so the left side must
  // stay white.
  FRender->Begin(dpLineStrip);
  FRender->Vertex2d(-0.5, -0.5);
  FRender->Vertex2d(0.5, -0.5);
  FRender->Vertex2d(0.5, 0.5);
  FRender->End();
  EXPECT_LE(Distance(PixelAt(60, PixelY(TVector3d(0, -0.5, 0))), RgbColor(0, 128, 0)), 2);
  EXPECT_TRUE(Near(PixelX(TVector3d(0.5, 0, 0)), 60, RgbColor(0, 128, 0), 2));
  EXPECT_EQ(PixelAt(PixelX(TVector3d(-0.5, 0, 0)), 60), White);
  EXPECT_EQ(CurrentDraw2D(), nullptr);
  // The scene may install its own target for plane drawing, but it has to put back the one it
  // found, here none.
  FRender->DrawScene(false);
  EXPECT_EQ(CurrentDraw2D(), nullptr) << "the previous target is back after the scene";
}

TEST_F(GLRendererTest, LightsInListOrderUpToTheContextsMaximum)
{
  GLint maxLights = 0;
  FGL.glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
  // One light more than the context has, with one then hidden. For a maximum of 8 there are still
  // 8 visible, so every slot must be in use; a hidden light must not take one up.
  for (int i = 0; i < maxLights + 1; ++i)
    FDS->LightList()->AddLight();
  FDS->LightList()->GetLight(1)->SetVisible(false);
  FRender->ApplyLighting(FDS->LightList());
  for (int i = 0; i < maxLights; ++i)
    EXPECT_TRUE(FGL.glIsEnabled(static_cast<GLenum>(GL_LIGHT0 + i))) << i;
  // Switching the list's lighting off does not leave the scene dark: a single head light remains
  // in slot 0 and the other slots are turned off.
  FDS->LightList()->SetEnableLighting(false);
  FRender->ApplyLighting(FDS->LightList());
  EXPECT_TRUE(FGL.glIsEnabled(GL_LIGHT0));
  for (int i = 1; i < maxLights; ++i)
    EXPECT_FALSE(FGL.glIsEnabled(static_cast<GLenum>(GL_LIGHT0 + i))) << i;
  GLfloat position[4] = {};
  ::glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  EXPECT_FLOAT_EQ(position[0], 0.35f);
  EXPECT_FLOAT_EQ(position[2], 1.0f);
  // A fourth component of 0 makes it a directional light. Its direction is the one that ShadedFace
  // uses.
  EXPECT_FLOAT_EQ(position[3], 0.0f);
}

struct TGreyCase {
  TGLBackgroundMode Mode;
  TColor Color, TopColor, Expected;
};

// Needs no OpenGL context, because the function under test only computes a colour.
class GreyLinesOnBackgrounds : public testing::TestWithParam<TGreyCase> {};

TEST_P(GreyLinesOnBackgrounds, LinesStandOutOnTheBackground)
{
  EXPECT_EQ(GreyLinesColorOnBackground(GetParam().Mode, GetParam().Color, GetParam().TopColor), GetParam().Expected);
}

// Dark fills get their inverse: (40, 20, 10) gives (215, 235, 245). White gets 0xBFBFBF rather
// than black, and a picture gets a fixed grey even though its two colours are passed as 0, the
// value that gives white for a plain fill.
INSTANTIATE_TEST_SUITE_P(Backgrounds, GreyLinesOnBackgrounds,
                         testing::Values(TGreyCase{bmFillColor, 0xFFFFFF, 0, 0xBFBFBF},
                                         TGreyCase{bmFillColor, 0x000000, 0, 0xFFFFFF},
                                         TGreyCase{bmFillColor, RgbColor(40, 20, 10), 0, RgbColor(215, 235, 245)},
                                         TGreyCase{bmInterpolateColor, 0xFFFFFF, 0x000000, RgbColor(96, 96, 96)},
                                         TGreyCase{bmPicture, 0, 0, 0xC0C0C0}));

// Binds of 2D textures through the renderer's entry points, counted for one test at a
// time (tests of one binary run one after another).
int TextureBinds = 0;
// Set in SetUp from the fixture's entry points, before the renderer can bind anything; the
// counting function calls through it without a check.
decltype(&::glBindTexture) RealBindTexture = nullptr;

void GLAPIENTRY CountingBindTexture(GLenum Target, GLuint Texture)
{
  // Binding 0 only releases the target, so it is not counted as the use of a texture.
  if (Target == GL_TEXTURE_2D && Texture != 0)
    ++TextureBinds;
  // Every call is passed on, so drawing works as usual while it is counted.
  RealBindTexture(Target, Texture);
}

// A renderer whose texture binds are counted; the texture cache uploads through the
// plain entry points.
class GLRendererTextureTest : public TGLContextFixture<64, 64> {
protected:
  void SetUp() override
  {
    TGLContextFixture::SetUp();
    if (IsSkipped())
      return;
    // A copy of the table, so replacing one pointer leaves FGL and the cache that uses it
    // unchanged. The renderer keeps the address of the copy, which is why it is a member.
    FCounting = FGL;
    RealBindTexture = FGL.glBindTexture;
    FCounting.glBindTexture = &CountingBindTexture;
    // The counter is global and would otherwise carry over from the test before.
    TextureBinds = 0;
    FTextures = std::make_unique<TGLTextureCache>(&FGL);
    FRender = std::make_unique<TGLRenderer>(&FCounting, FTextures.get());
    FDS = std::make_unique<TDesigner3D>(FRender.get());
    FRender->SetDefaultOptions();
  }

  void TearDown() override
  {
    FDS.reset();
    FRender.reset();
    FTextures.reset();
    // The pictures are removed only after the cache and the materials that refer to them are gone.
    for (const std::string& f : FFiles)
      std::filesystem::remove(f);
    TGLContextFixture::TearDown();
  }

  // 8 x 4: the top two rows red on the left and blue on the right, the bottom two green
  // (a second picture has its colours swapped).
  std::string Picture(const std::string& Name, bool Swapped = false)
  {
    // The process id keeps test programs running side by side from overwriting each other's files;
    // Name keeps the pictures of one test apart.
    const std::string f =
        (std::filesystem::temp_directory_path() / ("kd_renderer_" + std::to_string(getpid()) + "_" + Name + ".png")).string();
    QImage img(8, 4, QImage::Format_RGB888);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x)
        img.setPixel(x, y, y >= 2 ? qRgb(0, 255, 0) : (x < 4) != Swapped ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    // An EXPECT, as the fatal assertions can only be used in functions that return nothing.
    EXPECT_TRUE(img.save(QString::fromStdString(f), "PNG"));
    FFiles.push_back(f);
    return f;
  }

  // Only the path is set here; the texture object behind the material is made from it later by the
  // renderer.
  TMaterial* Textured(const std::string& Name, const std::string& File)
  {
    TMaterial* mt = FDS->MtList()->AddMaterial(Name);
    mt->SetColorUse(false);
    mt->SetPath(File);
    return mt;
  }

  TTriMesh* AddMesh(std::initializer_list<TMaterial*> Materials)
  {
    // One list per material in the given order, all with the same rectangle. A material may appear
    // twice and gets a list each time, which the bind counts rely on.
    auto* mesh = TObject3D::CreateOwned<TTriMesh>(FDS->Model());
    for (TMaterial* mt : Materials)
      mesh->AddTriList(mt)->AddRect({-0.5, -0.5, 0}, {1, 0, 0}, {0, 1, 0}, false, false);
    return mesh;
  }

  // A whole paint from BeforeDraw to AfterDraw. Bind counts and the unloading of unused textures
  // are judged per call of this function.
  void Paint()
  {
    FRender->BeforeDraw(nullptr);
    FRender->SetDrawMode(dmShade);
    FRender->DrawScene(false);
    FRender->ResetColors();
    FRender->AfterDraw();
  }

  static TGLTexture* TextureOf(const TMaterial* Mt)
  {
    // Gives null both for a material without a texture object yet and for one of another kind.
    auto* adapter = dynamic_cast<TGLTextureAdapter*>(Mt->TextureObject());
    return adapter ? adapter->Texture() : nullptr;
  }

  TGLEntryPoints FCounting;
  std::unique_ptr<TGLTextureCache> FTextures;
  std::unique_ptr<TGLRenderer> FRender;
  std::unique_ptr<TDesigner3D> FDS;
  std::vector<std::string> FFiles;
};

TEST_F(GLRendererTextureTest, ATextureIsBoundOncePerPaint)
{
  const std::string file = Picture("a");
  TMaterial* a1 = Textured("a1", file);
  TMaterial* a2 = Textured("a2", file);
  // Three lists, each with a material other than the one before, all on one picture.
  AddMesh({a1, a2, a1});
  Paint();
  ASSERT_NE(TextureOf(a1), nullptr) << "the texture object comes from the path";
  EXPECT_EQ(TextureOf(a1), TextureOf(a2)) << "one cached texture";
  EXPECT_FALSE(TextureOf(a1)->Tile());
  // The lists change material from a1 to a2 and back, but the picture stays the same, so one bind
  // serves all three.
  EXPECT_EQ(TextureBinds, 1);
  Paint();
  EXPECT_EQ(TextureBinds, 2) << "every paint binds afresh";
  const std::string other = Picture("b", true);
  AddMesh({Textured("b", other), a1});
  Paint();
  // Two binds so far, and this paint adds three: the first mesh needs a, the new one b, and its
  // second list a again.
  EXPECT_EQ(TextureBinds, 5) << "a, b and a again";
}

TEST_F(GLRendererTextureTest, TexturesNotUsedInAPaintLeaveVideoMemory)
{
  TMaterial* a = Textured("a", Picture("a"));
  TMaterial* b = Textured("b", Picture("b", true));
  AddMesh({a});
  TTriMesh* second = AddMesh({b});
  Paint();
  ASSERT_TRUE(TextureOf(a) && TextureOf(b));
  EXPECT_TRUE(TextureOf(a)->IsLoaded());
  EXPECT_TRUE(TextureOf(b)->IsLoaded());
  second->SetVisible(false);
  // b takes no part in this paint, so its video memory is freed, while the texture object remains
  // and can still be asked.
  Paint();
  EXPECT_TRUE(TextureOf(a)->IsLoaded());
  EXPECT_FALSE(TextureOf(b)->IsLoaded());
  EXPECT_EQ(FTextures->Count(), 2) << "it stays in the cache";
  second->SetVisible(true);
  const int binds = TextureBinds;
  Paint();
  EXPECT_TRUE(TextureOf(b)->IsLoaded()) << "loaded again when bound";
  // One bind for a and one for b; loading b again goes through the cache's own entry points and is
  // not counted.
  EXPECT_EQ(TextureBinds, binds + 2);
}

struct TTextureDataCase {
  bool Tile;
  int Width, Height;
  int X, Y;  // a pixel of the prepared picture
  TColor Expected;
};

class GLRendererTextureData : public GLRendererTextureTest, public testing::WithParamInterface<TTextureDataCase> {};

TEST_P(GLRendererTextureData, RowsFromTheTopAsRedGreenBlue)
{
  TMaterial* mt = Textured("a", Picture("a"));
  // Asks for the tiled form, in which the prepared picture is twice as wide and twice as high.
  mt->SetRetry(GetParam().Tile);
  int w = 0, h = 0;
  std::vector<uint8_t> data;
  ASSERT_TRUE(FRender->GetTextureData(mt, w, h, data));
  EXPECT_EQ(w, GetParam().Width);
  EXPECT_EQ(h, GetParam().Height);
  // Three bytes a pixel and no padding at the row ends. The check also guards the indexing below.
  ASSERT_EQ(data.size(), static_cast<size_t>(w * h * 3));
  // Pixel (0, 3) of a picture 16 wide starts at byte (3 * 16 + 0) * 3 = 144.
  const size_t i = static_cast<size_t>((GetParam().Y * w + GetParam().X) * 3);
  EXPECT_LE(ColorDistance(RgbColor(data[i], data[i + 1], data[i + 2]), GetParam().Expected), 8);
}

// In the tiled picture column 15 mirrors column 0 and row 7 mirrors row 0, so both are red. Plain
// repetition would give blue and green there.
INSTANTIATE_TEST_SUITE_P(Pictures, GLRendererTextureData,
                         testing::Values(TTextureDataCase{false, 8, 4, 0, 0, RgbColor(255, 0, 0)},
                                         TTextureDataCase{false, 8, 4, 7, 0, RgbColor(0, 0, 255)},
                                         TTextureDataCase{false, 8, 4, 0, 3, RgbColor(0, 255, 0)},
                                         // Tiled: twice the size, mirrored into the other quarters.
                                         TTextureDataCase{true, 16, 8, 15, 0, RgbColor(255, 0, 0)},
                                         TTextureDataCase{true, 16, 8, 0, 7, RgbColor(255, 0, 0)},
                                         TTextureDataCase{true, 16, 8, 0, 3, RgbColor(0, 255, 0)}));

TEST_F(GLRendererTextureTest, RepaintRequestsMergeUntilThePaint)
{
  int invalidated = 0;
  FRender->OnInvalidate = [&] { ++invalidated; };
  // Both flags are cleared first, so that the checks below see what Repaint sets.
  FRender->SetNeedDraw(false);
  FRender->SetDraftRender(false);
  FRender->Repaint();
  FRender->Repaint();
  FDS->Repaint();
  // Three requests, one of them through the designer, reach the window once, because a paint is
  // already pending after the first.
  EXPECT_EQ(invalidated, 1);
  EXPECT_TRUE(FRender->NeedDraw());
  EXPECT_TRUE(FRender->DraftRender());
  FRender->SetNeedDraw(false);  // the window painted
  // Once the pending mark is cleared, the next request has to reach the window again, or the view
  // would stop refreshing.
  FRender->Repaint();
  EXPECT_EQ(invalidated, 2);
}

TEST_F(GLRendererTextureTest, UpdatePaintsAtOnceThroughTheWindow)
{
  int painted = 0;
  // Returns true to report that the window has painted.
  FRender->OnPaintNow = [&] {
    ++painted;
    return true;
  };
  FDS->Update();
  // Unlike Repaint, a second call is not merged with the first, although nothing was reset in
  // between.
  FDS->Update();
  EXPECT_EQ(painted, 2) << "every frame of an animation paints";
}

}  // namespace
