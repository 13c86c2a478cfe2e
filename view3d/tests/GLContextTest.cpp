// Tests in a real OpenGL context (Mesa under xvfb-run). They skip, saying why, only when
// no context can be made.
#include "geometry/Matrix3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "view3d/GLCanvas.h"
#include "view3d/GLEntryPoints.h"
#include "view3d/GLTextManager.h"

#include "view3d/tests/GLTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class GLContextTest : public TGLContextFixture<200, 150> {
protected:
  void SetUp() override
  {
    TGLContextFixture::SetUp();
    if (IsSkipped())
      return;
    FGL.glMatrixMode(GL_PROJECTION);
    // Window pixels, y downwards, as the overlays draw.
    FGL.glOrtho(0, W, H, 0, -10, 10);
    FGL.glMatrixMode(GL_MODELVIEW);
    FGL.glClearColor(1, 1, 1, 1);
    FGL.glClear(GL_COLOR_BUFFER_BIT);
  }

  // The colour at a window pixel (y downwards).
  TColor PixelAt(int x, int y)
  {
    uint8_t rgba[4] = {};
    FGL.glFinish();
    FGL.glReadPixels(x, H - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return RgbColor(rgba[0], rgba[1], rgba[2]);
  }

};

// The renderer of a designer drawn into the test's context: it supplies the GL canvas.
class TCanvasRenderer : public TNullRenderer {
public:
  explicit TCanvasRenderer(const TGLEntryPoints* GL) : FGL(GL) {}
  std::unique_ptr<TCanvas2D> CreateCanvas() override { return std::make_unique<TGLCanvas>(FGL); }

private:
  const TGLEntryPoints* FGL;
};

TEST_F(GLContextTest, EntryPointsAndCapabilitiesOfARealContext)
{
  EXPECT_EQ(FGL.MissingCount(), 0);
  const TGLCapabilities caps = ReadGLCapabilities(FGL);
  EXPECT_TRUE(caps.GL_1_0 && caps.GL_1_1 && caps.GL_1_2);
  EXPECT_TRUE(caps.GLU_1_1 && caps.GLU_1_3);
  int major = 0, minor = 0;
  SplitVersionText(reinterpret_cast<const char*>(FGL.glGetString(GL_VERSION)), major, minor);
  EXPECT_GE(major, 1);
  EXPECT_GT(caps.Extensions.count(), 0u);
  EXPECT_NO_THROW(CheckGLError(FGL));
  FGL.glEnable(0xFFFF); // an invalid enumerant
  FGL.glLineWidth(-1);  // an invalid value
  try {
    CheckGLError(FGL);
    FAIL() << "no error raised";
  } catch (const EOpenGLError& e) {
    EXPECT_STREQ(e.what(), reinterpret_cast<const char*>(gluErrorString(GL_INVALID_ENUM)));
  }
  EXPECT_NO_THROW(CheckGLError(FGL)); // drained
}

TEST_F(GLContextTest, CoordinateSystemIsDrawnWithKnownPixels)
{
  TCanvasRenderer render(&FGL);
  TDesigner3D ds(&render);
  ASSERT_NE(ds.Canvas(), nullptr);
  ds.SetWindowSize(W, H);
  ds.DrawCoordinateSystem(IdentityMatrix, 25, 3);
  const T2DPoint o = ds.ModelToScreen({0, 0, 0});
  const double len = ds.MillimetersInPixel() * 25;
  const struct {
    TVector3d End;
    TColor Color;
  } axes[] = {{{len, 0, 0}, 0x0000FF}, {{0, len, 0}, 0x00FF00}, {{0, 0, len}, 0xFF0000}};
  int checked = 0;
  for (const auto& a : axes) {
    const T2DPoint e = ds.ModelToScreen(a.End);
    if (std::hypot(e.x - o.x, e.y - o.y) < 8)
      continue; // seen end-on: the letters of the other axes cover it
    const int x = static_cast<int>(std::lround(o.x + 0.6 * (e.x - o.x)));
    const int y = static_cast<int>(std::lround(o.y + 0.6 * (e.y - o.y)));
    EXPECT_EQ(PixelAt(x, y), a.Color) << x << "," << y;
    ++checked;
  }
  EXPECT_GE(checked, 2);
  EXPECT_EQ(PixelAt(1, 1), 0xFFFFFF);
  EXPECT_DOUBLE_EQ(ds.Canvas()->PenWidth(), 3);
}

TEST_F(GLContextTest, CanvasLinesLandOnTheirPixels)
{
  TGLCanvas canvas(&FGL);
  canvas.SetPenColor(0x0000FF);
  canvas.SetPenWidth(1);
  canvas.MoveTo(10.5, 20.5);
  canvas.LineTo(100.5, 20.5);
  EXPECT_EQ(canvas.PenColor(), 0x0000FF);
  EXPECT_EQ(PixelAt(50, 20), 0x0000FF);
  EXPECT_EQ(PixelAt(50, 22), 0xFFFFFF);
  EXPECT_EQ(PixelAt(110, 20), 0xFFFFFF);
  canvas.SetPenColor(0x00FF00);
  canvas.Circle(150.5, 80.5, 20);
  int green = 0;
  for (int y = 78; y <= 83; ++y)
    for (int x = 168; x <= 172; ++x)
      green += PixelAt(x, y) == 0x00FF00;
  EXPECT_GT(green, 0);
  EXPECT_EQ(PixelAt(150, 80), 0xFFFFFF);
}

TEST_F(GLContextTest, EachGlyphIsBuiltOnce)
{
  TGLTextManager text;
  EXPECT_THROW(text.TextOut("A"), EText3DError);
  EXPECT_NO_THROW(text.TextOut(""));
  text.CreateRC(&FGL);
  text.TextOut("AA");
  EXPECT_EQ(text.GlyphsBuilt(), 1);
  text.TextOut("A");
  EXPECT_EQ(text.GlyphsBuilt(), 1);
  text.TextOut("AB", 10, 10, 12, 30);
  EXPECT_EQ(text.GlyphsBuilt(), 2);
  const TVector2f ab = text.TextSize("AB");
  EXPECT_FLOAT_EQ(ab.x, text.GetGlyph('A').Metrics.CellIncX + text.GetGlyph('B').Metrics.CellIncX);
  EXPECT_GT(text.GetGlyph('A').Metrics.CellIncX, 0.3f);
  EXPECT_EQ(text.TextSize("").x, 0.0f);
  // A Cyrillic letter has its own code of the single-byte page and its own glyph.
  text.TextOut("Ж");
  EXPECT_EQ(text.GlyphsBuilt(), 3);
  EXPECT_TRUE(FGL.glIsList(text.GetGlyph(0xC6).List));
  // A long font name is used as it stands; a new name drops the built glyphs.
  text.SetFontName(std::string(40, 'x') + " Sans");
  text.TextOut("A");
  EXPECT_EQ(text.GlyphsBuilt(), 4);
  EXPECT_THROW(text.GetGlyph(256), EText3DError);
  EXPECT_NO_THROW(CheckGLError(FGL));
  text.DeleteRC();
  text.DeleteRC();
  EXPECT_THROW(text.GetGlyph('A'), EText3DError);
}

} // namespace
