// Video textures without a display: the player decodes the test videos (made by
// tools/make_test_avi.py: 40 x 24 pixels, 10 frames a second, red, green, blue, white)
// and the frames are taken as texture pixels; nothing is uploaded without a context.
#include "view3d/GLVideoTexture.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

const std::string DataDir = KD_TEST_DATA_DIR;
const std::string Colours = DataDir + "/colours.avi";
const std::string ColoursAudio = DataDir + "/colours_audio.avi";
const std::string Broken = DataDir + "/broken.avi";

constexpr uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, White = 0xFFFFFF;

// Index counts pixels, not bytes: 31 reads bytes 93 to 95. Rows are taken as packed without
// padding, and at() throws on a short or empty buffer instead of reading past it.
uint32_t PixelOf(const std::vector<uint8_t>& Rgb, size_t Index)
{
  return uint32_t(Rgb.at(3 * Index)) << 16 | uint32_t(Rgb.at(3 * Index + 1)) << 8 | Rgb.at(3 * Index + 2);
}

TEST(VideoFrames, UploadsArePacedBy50ms)
{
  // Each case is first, now, last, due: 1049 - 1000 is 49 and too early, 1050 is just due. The
  // last two cross the wrap of the 32-bit clock, 30 - 0xFFFFFFF0 being 46 and 40 - 0xFFFFFFF0
  // being 56, so the difference must be taken unsigned.
  const std::tuple<bool, uint32_t, uint32_t, bool> cases[] = {
      {true, 0, 0, true},         {false, 1049, 1000, false}, {false, 1050, 1000, true},
      {false, 1000, 1000, false}, {false, 30, 0xFFFFFFF0u, false}, {false, 40, 0xFFFFFFF0u, true}};
  for (const auto& [first, now, last, due] : cases)
    EXPECT_EQ(VideoFrameDue(first, now, last), due) << now << " " << last;
}

TEST(VideoFrames, VolumeIsAHundredthOfTheDecibelRange)
{
  // Twenty steps of volume are a factor of ten, as in 10^((80 - 100) / 20) = 0.1. At 0 that
  // formula would give 0.00001, outside the tolerance, so 0 has to be treated as silence; values
  // outside 0 to 100 are clamped.
  const std::pair<int, float> cases[] = {{100, 1.0f}, {80, 0.1f}, {60, 0.01f}, {0, 0.0f}, {150, 1.0f}, {-5, 0.0f}};
  for (const auto& [volume, linear] : cases)
    EXPECT_NEAR(VideoVolumeToLinear(volume), linear, 1e-6) << volume;
  for (int v = 0; v <= 100; ++v)
    EXPECT_EQ(LinearToVideoVolume(VideoVolumeToLinear(v)), v);
  EXPECT_EQ(LinearToVideoVolume(2.0f), 100);
}

TEST(VideoFrames, FramesAreStretchedToTheTextureRowsFromTheTop)
{
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_BGR888}) {
    QImage frame(40, 24, format);
    // The red half, rows 0 to 11 of 24, shrinks to rows 0 to 7 of 16. Blue and green split the
    // lower half, so a flip in either direction changes the corners checked below.
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 40; ++x)
        frame.setPixel(x, y, y < 12 ? qRgb(255, 0, 0) : (x < 20 ? qRgb(0, 0, 255) : qRgb(0, 255, 0)));
    const std::vector<uint8_t> rgb = VideoFrameToRGB(frame, 32, 16);
    ASSERT_EQ(rgb.size(), 32u * 16 * 3);
    EXPECT_EQ(PixelOf(rgb, 0), Red) << format;
    EXPECT_EQ(PixelOf(rgb, 31), Red);
    EXPECT_EQ(PixelOf(rgb, 15 * 32), Blue);
    EXPECT_EQ(PixelOf(rgb, 15 * 32 + 31), Green);
  }
}

class VideoTextureTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    // Qt keeps references to argc and argv for as long as the application lives, hence the
    // statics. An existing application is reused, as a process may have only one.
    static int argc = 1;
    static char name[] = "view3d_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
      new QGuiApplication(argc, argv);
  }

  // Plays for up to ten seconds of events until Done, taking every due frame on a tick
  // clock that advances 50 ms a pass; the centre colours of the frames taken, each run
  // of equal colours once.
  template <class F> std::vector<uint32_t> Play(TGLAviTexture& Video, F Done)
  {
    std::vector<uint32_t> seen;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int taken = Video.FramesTaken();
    while (!Done(seen) && std::chrono::steady_clock::now() < end) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      // processEvents returns at once when nothing is pending; the sleep gives playback real time
      // without a busy loop.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // A step of 50 is exactly the least gap between frames, so the pacing holds nothing back and
      // only the lack of a new frame leaves the count unchanged.
      Video.AVIUpdateFrame(FNow += 50);
      if (Video.FramesTaken() == taken)
        continue;
      taken = Video.FramesTaken();
      const uint32_t c = PixelOf(Video.FrameData(), 8 * 32 + 16);
      if (seen.empty() || seen.back() != c)
        seen.push_back(c);
    }
    // On a timeout this is whatever was seen so far, perhaps nothing, so callers check the result.
    return seen;
  }

  uint32_t FNow = 1000;
};

TEST_F(VideoTextureTest, FramesArriveInTheirColoursAndTheVideoLoops)
{
  TGLEntryPoints gl;
  TGLTextureCache cache(&gl);
  auto a = cache.Load(Colours, false);
  auto* video = dynamic_cast<TGLAviTexture*>(a->Texture());
  ASSERT_NE(video, nullptr);
  ASSERT_TRUE(video->IsAviOpen()) << "the test video does not play";
  EXPECT_EQ(video->AVIWidth(), 40);
  EXPECT_EQ(video->AVIHeight(), 24);
  // The texture sides are the largest powers of two that fit in the video's: 40 gives 32 and 24
  // gives 16.
  EXPECT_EQ(video->AVIGLWidth(), 32);
  EXPECT_EQ(video->AVIGLHeight(), 16);
  // Without a context there is no texture name, so nothing counts as animated.
  EXPECT_FALSE(video->IsLoaded());
  EXPECT_FALSE(cache.HasAnimatedTextures());

  // Waits for a red after the first white, which proves the loop, and for the restart counter as
  // well, since both are checked below.
  const std::vector<uint32_t> seen = Play(*video, [&](const std::vector<uint32_t>& s) {
    const auto white = std::find(s.begin(), s.end(), White);
    return white != s.end() && std::find(white, s.end(), Red) != s.end() && video->Restarts() > 0;
  });
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), Red);
  for (const uint32_t c : {Red, Green, Blue, White})
    EXPECT_NE(std::find(seen.begin(), seen.end(), c), seen.end()) << std::hex << c;
  for (const uint32_t c : seen)
    EXPECT_TRUE(c == Red || c == Green || c == Blue || c == White) << std::hex << c;
  // After the last frame the first comes again.
  const auto white = std::find(seen.begin(), seen.end(), White);
  EXPECT_NE(std::find(white, seen.end(), Red), seen.end());
  EXPECT_GE(video->Restarts(), 1);
  EXPECT_EQ(video->ImageWidth(), 32);
  EXPECT_EQ(video->ImageHeight(), 16);

  // Shared by name like pictures; unloading closes the video.
  auto b = cache.Load(Colours, false);
  EXPECT_EQ(b->Texture(), video);
  cache.UnloadTextures();
  EXPECT_FALSE(video->IsAviOpen());
  EXPECT_TRUE(video->FrameData().empty());
}

TEST_F(VideoTextureTest, FramesAreTakenAtMostEvery50ms)
{
  TGLEntryPoints gl;
  TGLTextureCache cache(&gl);
  auto a = cache.Load(Colours, false);
  auto* video = dynamic_cast<TGLAviTexture*>(a->Texture());
  ASSERT_TRUE(video && video->IsAviOpen());
  // No events are run between Load and this call, so a first frame must already be waiting when
  // Load returns.
  video->AVIUpdateFrame(1000);
  ASSERT_EQ(video->FramesTaken(), 1);
  // Several new frames arrive in 400 ms of playing, but the clock stands still.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  while (std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    video->AVIUpdateFrame(1049);
  }
  EXPECT_EQ(video->FramesTaken(), 1);
  // One call takes one frame: those that came during the wait, about four at 10 a second, are not
  // queued up.
  video->AVIUpdateFrame(1050);
  EXPECT_EQ(video->FramesTaken(), 2);
}

TEST_F(VideoTextureTest, UnplayableFilesTakeThePicturePath)
{
  // 17 x 9 becomes 16 x 8, which cannot be confused with the 128 of the built-in picture.
  const std::filesystem::path def = std::filesystem::temp_directory_path() / "kd_view3d_video_def.png";
  ASSERT_TRUE(QImage(17, 9, QImage::Format_RGB888).save(QString::fromStdString(def.string()), "PNG"));
  const std::string missing = DataDir + "/no_such_clip.avi";
  // A directory counts as not found although the path exists; a file that exists but cannot be
  // decoded gets the decoder message.
  const std::pair<std::string, const char*> cases[] = {{Broken, "No video decoders found"},
                                                       {missing, "File not found"},
                                                       {DataDir, "File not found"}};
  for (const auto& [path, message] : cases) {
    TVideoPlayer player;
    try {
      player.Open(path);
      ADD_FAILURE() << path << " opened";
    } catch (const EVideoError& e) {
      EXPECT_STREQ(e.what(), message) << path;
    }
    EXPECT_FALSE(player.IsOpen());
  }
  TGLEntryPoints gl;
  TGLTextureCache cache(&gl);
  for (const std::string& path : {Broken, missing}) {
    // The pass before left the default picture set; without this reset the check for 128 would see
    // 16 the second time.
    cache.SetDefaultTexture("");
    auto a = cache.Load(path, false);
    auto* video = dynamic_cast<TGLAviTexture*>(a->Texture());
    ASSERT_NE(video, nullptr) << path;
    EXPECT_FALSE(video->IsAviOpen());
    EXPECT_EQ(video->ImageFile(), path);
    EXPECT_EQ(video->ImageWidth(), 128) << "the built-in default picture";
    EXPECT_FALSE(video->AVIOpen(path));
    cache.SetDefaultTexture(def.string());
    video->Reload();
    EXPECT_EQ(video->ImageWidth(), 16) << "the cache's default picture";
    EXPECT_EQ(video->ImageHeight(), 8);
    EXPECT_EQ(a->GetVolume(), TGLAviTexture::NoVolume);
    video->AVIUpdateFrame(5000); // not open: nothing
    EXPECT_EQ(video->FramesTaken(), 0);
  }
  std::filesystem::remove(def);
}

TEST_F(VideoTextureTest, TheCacheChoosesTheClassByExtension)
{
  TGLEntryPoints gl;
  TGLTextureCache cache(&gl);
  // The bool tells whether the video class is expected. The extension decides, in either letter
  // case, and not whether the file plays: broken.avi still gets the video class.
  const std::pair<std::string, bool> cases[] = {
      {DataDir + "/x.av", true}, {DataDir + "/x.WMV", true}, {DataDir + "/x.mpg", true}, {Broken, true},
      {DataDir + "/x.png", false}, {DataDir + "/x.mp4", false}, {"res:WOOD", false}};
  for (const auto& [name, video] : cases) {
    auto a = cache.Load(name, false);
    EXPECT_EQ(dynamic_cast<TGLAviTexture*>(a->Texture()) != nullptr, video) << name;
  }
}

TEST_F(VideoTextureTest, VolumeAndBalanceAreForwardedToAVideoWithSound)
{
  TGLEntryPoints gl;
  TGLTextureCache cache(&gl);
  auto sound = cache.Load(ColoursAudio, false);
  auto* video = dynamic_cast<TGLAviTexture*>(sound->Texture());
  ASSERT_TRUE(video && video->IsAviOpen());
  EXPECT_EQ(sound->GetVolume(), 100);
  EXPECT_EQ(sound->GetBalance(), 0);
  // Volume set and read, then balance set and read: volume is held to 0 to 100 and balance to -100
  // to 100, so 130 reads 100 and -250 reads -100.
  const std::tuple<int, int, int, int> cases[] = {{50, 50, -30, -30}, {0, 0, 100, 100}, {130, 100, -250, -100}, {75, 75, 0, 0}};
  for (const auto& [volume, readVolume, balance, readBalance] : cases) {
    sound->SetVolume(volume);
    sound->SetBalance(balance);
    EXPECT_EQ(sound->GetVolume(), readVolume) << volume;
    EXPECT_EQ(video->Volume(), readVolume);
    EXPECT_EQ(sound->GetBalance(), readBalance) << balance;
  }

  // A video without sound, and a picture, have neither.
  auto mute = cache.Load(Colours, false);
  // The video has to be open, or the missing volume below could come from a failed load instead of
  // the missing sound.
  ASSERT_TRUE(dynamic_cast<TGLAviTexture*>(mute->Texture())->IsAviOpen());
  auto picture = cache.Load(TBitmap(8, 8), false);
  for (TGLTextureAdapter* a : {mute.get(), picture.get()}) {
    a->SetVolume(40);
    a->SetBalance(20);
    // Both answers lie outside the valid ranges, so they cannot be mistaken for a setting; the two
    // Set calls above are accepted without effect.
    EXPECT_EQ(a->GetVolume(), -1);
    EXPECT_EQ(a->GetBalance(), 0x7FFFFFFF);
  }
}

} // namespace
