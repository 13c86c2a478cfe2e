// Video textures in a real OpenGL context (Mesa under xvfb-run): the frames of the test
// video (red, green, blue, white; made by tools/make_test_avi.py) reach the texture,
// first as a whole image and then as replacements.
#include "view3d/GLVideoTexture.h"

#include "view3d/tests/GLTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class GLVideoTextureTest : public TGLContextFixture<64, 64> {
protected:
  // Draws the bound texture over the whole viewport and reads the centre pixel.
  uint32_t DrawnColour(GLuint Texture)
  {
    FGL.glClearColor(0.5f, 0.5f, 0.5f, 1);
    FGL.glClear(GL_COLOR_BUFFER_BIT);
    FGL.glEnable(GL_TEXTURE_2D);
    FGL.glBindTexture(GL_TEXTURE_2D, Texture);
    FGL.glColor3f(1, 1, 1);
    FGL.glBegin(GL_QUADS);
    FGL.glTexCoord2f(0, 0);
    FGL.glVertex2f(-1, -1);
    FGL.glTexCoord2f(1, 0);
    FGL.glVertex2f(1, -1);
    FGL.glTexCoord2f(1, 1);
    FGL.glVertex2f(1, 1);
    FGL.glTexCoord2f(0, 1);
    FGL.glVertex2f(-1, 1);
    FGL.glEnd();
    FGL.glDisable(GL_TEXTURE_2D);
    FGL.glFinish();
    uint8_t rgba[4] = {};
    FGL.glReadPixels(W / 2, H / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
  }
};

TEST_F(GLVideoTextureTest, FramesAreUploadedAndDrawnInTheirColours)
{
  TGLTextureCache cache(&FGL);
  auto a = cache.Load(KD_TEST_DATA_DIR "/colours.avi", false);
  auto* video = dynamic_cast<TGLAviTexture*>(a->Texture());
  ASSERT_NE(video, nullptr);
  ASSERT_TRUE(video->IsAviOpen()) << "the test video does not play";
  ASSERT_TRUE(video->IsLoaded());
  EXPECT_TRUE(cache.HasAnimatedTextures());
  EXPECT_EQ(QOpenGLContext::currentContext(), FContext.get());

  std::vector<uint32_t> seen;
  uint32_t now = 1000;
  int taken = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Until every colour was drawn and the first came again after the last.
  auto done = [&] {
    const auto white = std::find(seen.begin(), seen.end(), 0xFFFFFFu);
    return white != seen.end() && std::find(white, seen.end(), 0xFF0000u) != seen.end() &&
           std::find(seen.begin(), seen.end(), 0x00FF00u) != seen.end() &&
           std::find(seen.begin(), seen.end(), 0x0000FFu) != seen.end();
  };
  while (!done() && std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    FGL.glBindTexture(GL_TEXTURE_2D, video->GLID());
    video->AVIUpdateFrame(now += 50);
    // Decoding may use a context of the video layer's; ours stays current.
    ASSERT_EQ(QOpenGLContext::currentContext(), FContext.get());
    if (video->FramesTaken() == taken)
      continue;
    taken = video->FramesTaken();
    EXPECT_NO_THROW(CheckGLError(FGL));
    const uint32_t c = DrawnColour(video->GLID());
    if (seen.empty() || seen.back() != c)
      seen.push_back(c);
  }
  EXPECT_TRUE(done()) << "colours drawn: " << seen.size();
  for (const uint32_t c : seen)
    EXPECT_TRUE(c == 0xFF0000 || c == 0x00FF00 || c == 0x0000FF || c == 0xFFFFFF) << std::hex << c;
  EXPECT_EQ(video->ImageWidth(), 32);
  EXPECT_EQ(video->ImageHeight(), 16);

  // Unloading closes the video and frees the name; the next load opens it again.
  cache.UnloadTextures();
  EXPECT_FALSE(video->IsLoaded());
  EXPECT_FALSE(cache.HasAnimatedTextures());
  video->Reload();
  EXPECT_TRUE(video->IsAviOpen());
  EXPECT_TRUE(cache.HasAnimatedTextures());
  video->AVIUpdateFrame(now += 50);
  EXPECT_EQ(video->FramesTaken(), 1);
  EXPECT_NO_THROW(CheckGLError(FGL));
}

TEST_F(GLVideoTextureTest, AnUnplayableVideoIsDrawnWithThePicture)
{
  TGLTextureCache cache(&FGL);
  cache.SetSampling(tsNone);
  auto a = cache.Load(KD_TEST_DATA_DIR "/broken.avi", false);
  auto* video = dynamic_cast<TGLAviTexture*>(a->Texture());
  ASSERT_NE(video, nullptr);
  EXPECT_FALSE(video->IsAviOpen());
  ASSERT_TRUE(video->IsLoaded());
  EXPECT_FALSE(cache.HasAnimatedTextures());
  // The built-in default picture is a grey check.
  const uint32_t c = DrawnColour(video->GLID());
  EXPECT_TRUE(c == 0x969696 || c == 0xC8C8C8) << std::hex << c;
}

} // namespace
