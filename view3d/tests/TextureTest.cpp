/*
 * Checks how pictures are turned into OpenGL textures, from the size arithmetic through file
 * loading to the cache that shares them, with no rendering context. The size and byte-order tests
 * build their pictures in memory, while the file and cache tests write PNG files into the system's
 * temporary directory and remove them when done. Pictures of different sizes show which source a
 * load ended at: 30 wide for the named file, 17 for the default file, 128 when neither can be
 * read. The cache tests then follow the texture count as adapters come and go.
 */
#include "view3d/GLTexture.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Writes a W by H gradient as a PNG and returns its path. The name is used unchanged, so a second
// call with the same name overwrites the first file, and the caller has to remove it. The divisors
// are kept at 1 or more so that a picture one pixel wide or high does not divide by zero.
std::string TempPicture(const std::string& Name, int W, int H)
{
  const std::filesystem::path p = std::filesystem::temp_directory_path() / Name;
  QImage img(W, H, QImage::Format_RGB888);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      img.setPixel(x, y, qRgb(x * 255 / std::max(1, W - 1), y * 255 / std::max(1, H - 1), 7));
  EXPECT_TRUE(img.save(QString::fromStdString(p.string()), "PNG"));
  return p.string();
}

TEST(TextureSizes, PowerOfTwoNotAbove)
{
  // The result is rounded down, not to the nearest: 600 gives 512 and 1023 also gives 512. It is
  // at least 4, even for 0, and at most the given maximum, so 5000 ends at 1024.
  const std::tuple<int, int, int> cases[] = {{600, 1024, 512}, {3, 1024, 4}, {1, 1024, 4},     {4, 1024, 4},
                                             {1024, 1024, 1024}, {5000, 1024, 1024}, {720, 512, 512}, {576, 512, 512},
                                             {1023, 1024, 512}, {0, 1024, 4}};
  for (const auto& [n, max, r] : cases)
    EXPECT_EQ(PowerOfTwoSize(n, max), r) << n;
}

TEST(TextureSizes, PreparedPictures)
{
  // The tiled sizes fit doubling before rounding: 100 by 40 becomes 200 by 80 and then 128 by 64.
  // The 2 by 2 case tells the orders apart, since rounding first would give 4 and then 8.
  const std::tuple<int, int, bool, int, int> cases[] = {
      {600, 300, false, 512, 256}, {600, 300, true, 1024, 512}, {2, 2, false, 4, 4}, {2, 2, true, 4, 4},
      {100, 40, true, 128, 64}};
  for (const auto& [w, h, tile, tw, th] : cases) {
    const TBitmap out = ResizeTexture(TBitmap(w, h), tile);
    EXPECT_EQ(out.Width(), tw) << w << "x" << h << " " << tile;
    EXPECT_EQ(out.Height(), th);
  }
}

TEST(TextureSizes, TilesAreMirroredIntoTheOtherQuarters)
{
  // Both sides are already powers of two, so the tiled result is exactly twice as large and its
  // first quarter can be compared pixel for pixel, without any scaling.
  QImage img(64, 32, QImage::Format_RGB888);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      img.setPixel(x, y, qRgb(x * 4, y * 8, (x * y) % 256));
  const TBitmap out = ResizeTexture(TBitmap(img), true);
  ASSERT_EQ(out.Width(), 128);
  ASSERT_EQ(out.Height(), 64);
  const QImage& o = out.Image();
  for (int y = 0; y < 64; y += 5)
    for (int x = 0; x < 128; x += 7) {
      // Column x must equal column 127 - x, so the middle columns 63 and 64 match and the picture
      // has no seam there. The next check does the same for rows.
      EXPECT_EQ(o.pixel(x, y), o.pixel(127 - x, y)) << x << "," << y;
      EXPECT_EQ(o.pixel(x, y), o.pixel(x, 63 - y)) << x << "," << y;
    }
  // The top-left quarter is the picture itself.
  EXPECT_EQ(o.pixel(10, 20), img.pixel(10, 20));
}

TEST(TextureData, RowsFromTheTopAsRedGreenBlue)
{
  // Four bytes a pixel go in and three come out, without alpha. A row of two pixels takes 6 bytes
  // and is not padded to 8, as the 12 expected bytes show.
  QImage img(2, 2, QImage::Format_ARGB32);
  img.setPixel(0, 0, qRgb(1, 2, 3));
  img.setPixel(1, 0, qRgb(4, 5, 6));
  img.setPixel(0, 1, qRgb(7, 8, 9));
  img.setPixel(1, 1, qRgb(10, 11, 12));
  const std::vector<uint8_t> data = GetBMPData(TBitmap(img));
  EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(TextureFiles, VideoNamesByExtensionText)
{
  // Case does not matter, and only the extension of the last path part counts, so a directory
  // called dir.avi does not make its file a video.
  const std::pair<const char*, bool> cases[] = {{"a.avi", true}, {"a.WMV", true}, {"x/y.mpg", true},
                                                {"a.av", true},  {"a.jpg", false}, {"a.mp4", false},
                                                {"dir.avi/file", false}, {"noext", false}};
  for (const auto& [name, video] : cases)
    EXPECT_EQ(IsVideoTextureName(name), video) << name;
}

TEST(TextureFiles, ReadingFallsBackInOrder)
{
  const std::string pic = TempPicture("kd_view3d_pic.png", 30, 20);
  const std::string def = TempPicture("kd_view3d_def.png", 17, 9);
  // The same bitmap is passed to each call, so every load has to replace what the previous one
  // left.
  TBitmap bmp;
  ReadTextureBitmap(pic, def, bmp);
  EXPECT_EQ(bmp.Width(), 30);
  ReadTextureBitmap("/no/such/picture.jpg", def, bmp);
  EXPECT_EQ(bmp.Width(), 17);
  ReadTextureBitmap("/no/such/picture.jpg", "", bmp);
  EXPECT_EQ(bmp.Width(), 128);
  EXPECT_EQ(bmp.Height(), 128);
  ReadTextureBitmap("", def, bmp);
  EXPECT_EQ(bmp.Width(), 17);
  // For an absent resource we expect the "Texture not found" image rather than the
  // default one.
  ReadTextureBitmap("res:WOOD", def, bmp);
  EXPECT_EQ(bmp.Width(), 200);
  EXPECT_EQ(bmp.Height(), 50);
  std::filesystem::remove(pic);
  std::filesystem::remove(def);
}

TEST(TextureFiles, NamesAreOpenedOnlyAsLocalFiles)
{
  // The file URL names a picture that exists and is 30 wide. A width of 128 therefore proves that
  // the name was refused, not that the file was absent.
  const std::string pic = TempPicture("kd_view3d_local.png", 30, 20);
  // A URL or a Qt resource name is never decoded: it is not a local file, so the default
  // picture stands in.
  for (const std::string& name : {"file://" + pic, std::string(":/qt-project.org/styles/commonstyle/images/up-16.png"),
                                  std::string("qrc:/x.png"), std::string("http://localhost/x.png")}) {
    TBitmap bmp;
    ReadTextureBitmap(name, "", bmp);
    EXPECT_EQ(bmp.Width(), 128) << name;
  }
  std::filesystem::remove(pic);
}

TEST(TextureCache, SharesByNameAndTileAndFreesWithTheLastAdapter)
{
  const std::string pic = TempPicture("kd_view3d_cache.png", 600, 300);
  TGLEntryPoints gl;
  // The cache is given the address of the entry points, so they are declared first and outlive it.
  TGLTextureCache cache(&gl);
  auto a = cache.Load(pic, false);
  auto b = cache.Load(pic, false);
  EXPECT_EQ(a->Texture(), b->Texture());
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(a->Texture()->UsageCount(), 2);
  EXPECT_EQ(a->Texture()->ImageWidth(), 512);
  EXPECT_EQ(a->Texture()->ImageHeight(), 256);
  // Without a current context nothing is uploaded.
  EXPECT_FALSE(a->Texture()->IsLoaded());
  auto t = cache.Load(pic, true);
  // The tile setting is part of the key because it changes the pixels: 600 is doubled to 1200 and
  // rounded down to 1024, against 512 untiled.
  EXPECT_NE(t->Texture(), a->Texture());
  EXPECT_EQ(cache.Count(), 2);
  EXPECT_EQ(t->Texture()->ImageWidth(), 1024);
  // A video that cannot be played takes the picture path, which ends at the default.
  auto v = cache.Load("/no/such/clip.avi", false);
  EXPECT_EQ(v->Texture()->ImageWidth(), 128);
  EXPECT_FALSE(cache.HasAnimatedTextures());
  EXPECT_EQ(v->GetVolume(), -1);
  EXPECT_EQ(cache.Count(), 3);
  v.reset();
  EXPECT_EQ(cache.Count(), 2);
  // The adapter b still holds the shared texture, so the count falls only when b goes too. What
  // then remains is the tiled texture.
  a.reset();
  EXPECT_EQ(cache.Count(), 2);
  b.reset();
  EXPECT_EQ(cache.Count(), 1);
  // A bitmap texture is never shared.
  auto m1 = cache.Load(TBitmap(8, 8), false);
  auto m2 = cache.Load(TBitmap(8, 8), false);
  EXPECT_NE(m1->Texture(), m2->Texture());
  EXPECT_EQ(cache.Count(), 3);
  std::filesystem::remove(pic);
}

TEST(TextureCache, AdaptersMayOutliveTheCache)
{
  TGLEntryPoints gl;
  // Held by pointer so that the cache can be destroyed while the adapter is still alive.
  auto cache = std::make_unique<TGLTextureCache>(&gl);
  auto a = cache->Load(TBitmap(8, 8), true);
  cache.reset();
  EXPECT_EQ(a->Texture()->ImageWidth(), 16);
  a.reset(); // frees the texture without touching the cache
}

} // namespace
