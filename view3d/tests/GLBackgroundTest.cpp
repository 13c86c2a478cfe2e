// Backgrounds of the OpenGL view drawn into a real context (Mesa under xvfb-run) and read
// back pixel by pixel.
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Viewport3D.h"
#include "view3d/GLBackground.h"
#include "view3d/GLRenderer.h"

#include "view3d/tests/GLPixels.h"
#include "view3d/tests/GLTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Covers the fill, gradient and picture modes of the background, both what they paint and the
// state they keep. The fixture first fills the window with white and a depth of 0.5, so a pixel
// the background left alone can be told from one it painted or cleared. Drawing tests set up
// FBack, draw it for FView and sample colour and depth. The others look at the material's path,
// the copied properties, or the line colour the renderer derives from the background.
constexpr TColor Red = RgbColor(255, 0, 0), Green = RgbColor(0, 255, 0), Blue = RgbColor(0, 0, 255),
                 White = 0xFFFFFF;

class GLBackgroundTest : public TGLContextFixture<128, 128> {
protected:
  void SetUp() override
  {
    TGLContextFixture::SetUp();
    // A skip in the base SetUp only leaves that function, so without this return the lines below
    // would run with no context.
    if (IsSkipped())
      return;
    // Each object is handed a pointer to an earlier one: renderer to cache, designer and
    // background to renderer. TearDown therefore releases them in the opposite order.
    FTextures = std::make_unique<TGLTextureCache>(&FGL);
    FTextures->SetSampling(tsNone);
    FRender = std::make_unique<TGLRenderer>(&FGL, FTextures.get());
    FDS = std::make_unique<TDesigner3D>(FRender.get());
    // The designer needs the renderer in its constructor, so the link back can only be made
    // afterwards.
    FRender->SetDS(FDS.get());
    FDS->SetWindowSize(W, H);
    FView = FDS->ActiveViewport();
    FBack = std::make_unique<TGLBackground>(FRender.get());
    // The seed depth of 0.5 shows whether a draw cleared the depth. The clear value then returns
    // to 1, so a later clear leaves 1.
    FGL.glClearColor(1, 1, 1, 1);
    ::glClearDepth(0.5);
    FGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ::glClearDepth(1);
  }

  void TearDown() override
  {
    // Done while the base fixture still holds the context. After a skip the pointers are null and
    // the resets do nothing.
    FBack.reset();
    FDS.reset();
    FRender.reset();
    FTextures.reset();
    if (!FPicture.empty())
      std::filesystem::remove(FPicture);
    TGLContextFixture::TearDown();
  }

  // Here y counts down from the top: the gradient test finds the top colour at y = 0.
  TColor Pixel(int x, int y) { return ReadPixel(FGL, H, x, y); }
  float Depth(int x, int y) { return ReadDepth(FGL, H, x, y); }

  // 64 x 64: red top left, green top right, blue bottom left, white bottom right.
  const std::string& Picture()
  {
    // The process id keeps test programs running side by side from overwriting each other's
    // picture; TearDown deletes the file.
    FPicture = (std::filesystem::temp_directory_path() / ("kd_background_" + std::to_string(getpid()) + ".png")).string();
    QImage img(64, 64, QImage::Format_RGB888);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        img.setPixel(x, y, y < 32 ? (x < 32 ? qRgb(255, 0, 0) : qRgb(0, 255, 0)) : (x < 32 ? qRgb(0, 0, 255) : qRgb(255, 255, 255)));
    EXPECT_TRUE(img.save(QString::fromStdString(FPicture), "PNG"));
    return FPicture;
  }

  std::unique_ptr<TGLTextureCache> FTextures;
  std::unique_ptr<TGLRenderer> FRender;
  std::unique_ptr<TDesigner3D> FDS;
  // Obtained from FDS and not owned here.
  TViewport3D* FView = nullptr;
  std::unique_ptr<TGLBackground> FBack;
  std::string FPicture;
};

TEST_F(GLBackgroundTest, CreatedAsAWhiteToBlueGradient)
{
  EXPECT_EQ(FBack->Mode(), bmInterpolateColor);
  EXPECT_EQ(FBack->Color(), White);
  EXPECT_EQ(FBack->TopColor(), Blue);
  // A tile size of -1 is the starting value; the picture cases below show that it stretches one
  // picture over the viewport.
  EXPECT_EQ(FBack->ImageWidth(), -1);
  EXPECT_EQ(FBack->ImageHeight(), -1);
  EXPECT_TRUE(FBack->Image().empty());
  ASSERT_NE(FBack->Mt(), nullptr);
  EXPECT_TRUE(FBack->Mt()->MaterialName().empty());
}

// DepthAfter is 1 where the fill clears the depth and 0.5, the value seeded in SetUp, where it
// leaves it alone.
struct TFillCase {
  TModelDrawMode DrawMode;
  float DepthAfter;
};

class GLFillBackground : public GLBackgroundTest, public testing::WithParamInterface<TFillCase> {};

TEST_P(GLFillBackground, ClearsTheColourAndTheDepthExceptForWireFrames)
{
  FBack->SetMode(bmFillColor);
  // Three different channel values, so swapped red and blue would show.
  FBack->SetColor(RgbColor(10, 200, 30));
  FView->SetDrawMode(GetParam().DrawMode);
  FBack->Draw(FView);
  for (const auto& [x, y] : {std::pair{0, 0}, {64, 64}, {127, 127}, {5, 120}}) {
    EXPECT_EQ(Pixel(x, y), RgbColor(10, 200, 30)) << x << "," << y;
    EXPECT_FLOAT_EQ(Depth(x, y), GetParam().DepthAfter) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(DrawModes, GLFillBackground,
                         testing::Values(TFillCase{dmShade, 1.0f}, TFillCase{dmVisibleLine, 1.0f},
                                         TFillCase{dmLines, 0.5f}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.DrawMode); });

TEST_F(GLBackgroundTest, GradientRunsFromTheTopColourDownToTheColourInsideTheViewport)
{
  FBack->SetColor(Red);
  FBack->SetTopColor(Blue);
  // The viewport now starts halfway, at x = 64 of 128, leaving the left half to show what is
  // painted outside it.
  FView->SetLeft(0.5);
  // The mode in which a plain fill keeps the depth, so the depth of 1 below sets the gradient
  // apart.
  FView->SetDrawMode(dmLines);
  FBack->Draw(FView);
  // Only the viewport's rectangle is painted; the depth is cleared in every draw mode.
  EXPECT_EQ(Pixel(32, 64), White);
  EXPECT_LE(ColorDistance(Pixel(96, 0), Blue), 4);
  EXPECT_LE(ColorDistance(Pixel(96, 127), Red), 4);
  // Row 64 has its centre at 64.5 / 128 = 0.504 of the way down, giving about 128 red and 127
  // blue. Row 32 is at 0.254, about 65 red and 190 blue. The tolerance absorbs the rounding.
  EXPECT_LE(ColorDistance(Pixel(96, 64), RgbColor(127, 0, 128)), 4);
  EXPECT_LE(ColorDistance(Pixel(70, 32), RgbColor(64, 0, 191)), 4);
  EXPECT_FLOAT_EQ(Depth(96, 64), 1.0f);
  EXPECT_FALSE(FGL.glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(FGL.glIsEnabled(GL_LIGHTING));
}

TEST_F(GLBackgroundTest, GradientOfOneColourClearsLikeAFill)
{
  FBack->SetColor(Green);
  FBack->SetTopColor(Green);
  FView->SetLeft(0.5);
  // The chosen mode is still the gradient; only the mode in effect changes when both colours are
  // equal.
  EXPECT_EQ(FBack->ModeInEffect(), bmFillColor);
  FBack->Draw(FView);
  // A clear is not bounded by the viewport: the window's scissor box is.
  EXPECT_EQ(Pixel(32, 64), Green);
  EXPECT_EQ(Pixel(96, 64), Green);
  EXPECT_FLOAT_EQ(Depth(32, 64), 1.0f);
}

// On a 128-pixel viewport a tile of 32 repeats 4 times and one of 64 twice. A tile of 0 also gives
// 2, the picture's own 64 pixels, and -1 gives a single copy.
struct TPictureCase {
  int Tile;     // ImageWidth and ImageHeight
  int Repeats;  // across the 128-pixel viewport
};

class GLPictureBackground : public GLBackgroundTest, public testing::WithParamInterface<TPictureCase> {};

TEST_P(GLPictureBackground, RepeatsThePictureByItsTileSize)
{
  FBack->SetImage(Picture());
  FBack->SetImageWidth(GetParam().Tile);
  FBack->SetImageHeight(GetParam().Tile);
  FBack->SetMode(bmPicture);
  EXPECT_EQ(FBack->Mt()->Path(), FPicture);
  FBack->Draw(FView);
  // With 4 repeats a tile is 32 pixels and q is 8, so samples fall 8 and 24 pixels in: the middle
  // of each quadrant, away from edges where filtering mixes colours.
  const int n = GetParam().Repeats, tile = W / n;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      SCOPED_TRACE(testing::Message() << "tile " << i << "," << j);
      const int x = i * tile, y = j * tile, q = tile / 4;
      EXPECT_LE(ColorDistance(Pixel(x + q, y + q), Red), 8);
      EXPECT_LE(ColorDistance(Pixel(x + 3 * q, y + q), Green), 8);
      EXPECT_LE(ColorDistance(Pixel(x + q, y + 3 * q), Blue), 8);
      EXPECT_LE(ColorDistance(Pixel(x + 3 * q, y + 3 * q), White), 8);
    }
  EXPECT_FLOAT_EQ(Depth(64, 64), 1.0f);
  // With the depth mask off, glClear would leave the depth buffer unchanged in later frames.
  GLint depthMask = 0;
  FGL.glGetIntegerv(GL_DEPTH_WRITEMASK, &depthMask);
  EXPECT_EQ(depthMask, 1) << "depth writing is on again";
}

// Named by index because a tile of -1 would put a minus sign in the test name, which GoogleTest
// does not accept.
INSTANTIATE_TEST_SUITE_P(Tiles, GLPictureBackground,
                         testing::Values(TPictureCase{-1, 1}, TPictureCase{32, 4}, TPictureCase{64, 2},
                                         TPictureCase{0, 2}),
                         [](const auto& info) { return "Tile" + std::to_string(info.index); });

TEST_F(GLBackgroundTest, ThePictureStaysInVideoMemoryFromPaintToPaint)
{
  FBack->SetImage(Picture());
  FBack->SetMode(bmPicture);
  FRender->SetBackground(FBack.get());
  // The second pass matters: it shows that finishing the first frame did not cost the background
  // its texture.
  for (int paint = 0; paint < 2; ++paint) {
    // The window's order: background, then the renderer's frame.
    FBack->Draw(FView);
    FRender->BeforeDraw(FView);
    FRender->AfterDraw();
    auto* adapter = dynamic_cast<TGLTextureAdapter*>(FBack->Mt()->TextureObject());
    ASSERT_NE(adapter, nullptr);
    EXPECT_TRUE(adapter->Texture()->IsLoaded()) << "paint " << paint;
  }
  // TearDown destroys the background before the renderer, so the renderer must not keep the
  // pointer.
  FRender->SetBackground(nullptr);
}

TEST_F(GLBackgroundTest, ModeChangesSetThePictureFileAndAskForARepaint)
{
  // The file need not exist, since this test only follows the path and draws nothing.
  FBack->SetImage("a.png");
  EXPECT_TRUE(FBack->Mt()->Path().empty()) << "a gradient holds no picture";
  // Cleared first, so the request seen below comes from the mode change.
  FRender->SetNeedDraw(false);
  FBack->SetMode(bmPicture);
  EXPECT_EQ(FBack->Mt()->Path(), "a.png");
  EXPECT_TRUE(FRender->NeedDraw());
  FBack->SetImage("b.png");
  EXPECT_EQ(FBack->Mt()->Path(), "b.png") << "a new file in picture mode is taken at once";
  // Leaving picture mode empties the material's path but keeps the name in Image, from which
  // SetMode can fill the path again.
  FBack->SetMode(bmFillColor);
  EXPECT_TRUE(FBack->Mt()->Path().empty());
  EXPECT_EQ(FBack->Image(), "b.png");
}

TEST_F(GLBackgroundTest, AssignCopiesModeColoursAndPictureButNotItsTileSize)
{
  FBack->SetColor(Red);
  FBack->SetTopColor(Green);
  FBack->SetImage("p.png");
  // Any value other than the initial -1 will do: finding -1 in the copy shows that the width was
  // not carried over.
  FBack->SetImageWidth(40);
  FBack->SetMode(bmPicture);
  // Built without a renderer, so copying has to work on the properties alone.
  TGLBackground copy(nullptr);
  FBack->AssignTo(copy);
  EXPECT_EQ(copy.Mode(), bmPicture);
  EXPECT_EQ(copy.Color(), Red);
  EXPECT_EQ(copy.TopColor(), Green);
  EXPECT_EQ(copy.Image(), "p.png");
  EXPECT_EQ(copy.Mt()->Path(), "p.png");
  EXPECT_EQ(copy.ImageWidth(), -1);
  TGLBackground other(nullptr);
  other.Assign(copy);
  EXPECT_EQ(other.Mt()->Path(), "p.png");
}

// Lines is the colour the renderer is expected to choose for its grey lines over this background.
struct TGreyBackCase {
  TGLBackgroundMode Mode;
  TColor Color, TopColor, Lines;
};

class GLGreyLinesOnTheBackground : public GLBackgroundTest, public testing::WithParamInterface<TGreyBackCase> {};

TEST_P(GLGreyLinesOnTheBackground, TheRendererTakesItsGreyLinesColourFromTheBackground)
{
  FBack->SetMode(GetParam().Mode);
  FBack->SetColor(GetParam().Color);
  FBack->SetTopColor(GetParam().TopColor);
  FRender->SetBackground(FBack.get());
  FRender->SetForceGreyLinesColor(true);
  // The lines colour is read after BeforeDraw, with the background attached and the grey lines
  // forced beforehand.
  FRender->BeforeDraw(FView);
  EXPECT_EQ(FRender->LinesColor(), GetParam().Lines);
  FRender->SetBackground(nullptr);
}

// Black backgrounds give white lines, and the red top colour does not change that in fill mode.
// White running up to black gives the middle grey 96, and a picture gives 0xC0C0C0 even with both
// colours black.
INSTANTIATE_TEST_SUITE_P(Backgrounds, GLGreyLinesOnTheBackground,
                         testing::Values(TGreyBackCase{bmFillColor, 0x000000, Red, White},
                                         TGreyBackCase{bmInterpolateColor, 0x000000, 0x000000, White},
                                         TGreyBackCase{bmInterpolateColor, White, 0x000000, RgbColor(96, 96, 96)},
                                         TGreyBackCase{bmPicture, 0x000000, 0x000000, 0xC0C0C0}));

}  // namespace
