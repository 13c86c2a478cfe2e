// Still pictures of the OpenGL control on a real display (Mesa under xvfb-run): saved JPEG
// and bitmap files decoded back and compared with the stored picture, the extension rules,
// the cut to the model, and PNG previews with the settings they leave alone.
#include "furniture/FurnitureModel.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "persistence/XBSDoc.h"
#include "services/DialogAnswerer.h"
#include "view3d/GLBackground.h"
#include "view3d/GLRenderer.h"
#include "view3d/PictureFiles.h"

#include "view3d/tests/GLControlSupport.h"
#include "view3d/tests/GLPixels.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include <jpeglib.h>

namespace {

namespace fs = std::filesystem;
// Puts a known red cube in a control of 150 by 110 pixels, has the control write files or
// previews, and reads them back by separate means: LE for bitmap fields, libjpeg for JPEG and
// QImage for PNG. The control's PixMap is the reference. Its rows run from the bottom with red
// first, so TopDown turns them over for the JPEG comparison, while the bitmap comparison only
// swaps channels. Files go to a folder that is removed after each test. The PictureFiles tests at
// the end call the encoders directly, without a control.
constexpr TColor White = 0xFFFFFF;

// A file that cannot be opened gives an empty vector, so callers check the size or read through
// at().
std::vector<uint8_t> ReadBytes(const fs::path& Path)
{
  std::ifstream in(Path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Reads a little-endian number of up to four bytes, highest byte first: 6E C2 00 00 becomes
// 0xC26E, or 49774. Through at() a short file throws instead of being read past its end.
uint32_t LE(const std::vector<uint8_t>& B, size_t At, int Bytes)
{
  uint32_t v = 0;
  for (int i = Bytes; i-- > 0;)
    v = (v << 8) | B.at(At + i);
  return v;
}

// Decodes a JPEG file with libjpeg into rows from the top, red, green, blue.
std::vector<uint8_t> DecodeJpeg(const std::vector<uint8_t>& Bytes, int& Width, int& Height)
{
  jpeg_decompress_struct info{};
  jpeg_error_mgr err{};
  // The error manager has to be in place before jpeg_create_decompress, which may already report
  // through it.
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  // The source reads straight from Bytes without copying, so the vector must stay alive until
  // decoding ends.
  jpeg_mem_src(&info, Bytes.data(), static_cast<unsigned long>(Bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Set between the two calls: reading the header fills in a default colour space, and starting
  // the decompression fixes the choice.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  Width = static_cast<int>(info.output_width);
  Height = static_cast<int>(info.output_height);
  std::vector<uint8_t> out(static_cast<size_t>(Width) * Height * 3);
  // Each read moves output_scanline on by one, which also moves the row pointer, so the loop ends
  // after the last row.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.data() + static_cast<size_t>(info.output_scanline) * Width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

class GLControlPictureTest : public GLControlFixture {
protected:
  // A row takes 150 * 3 = 450 bytes, not a multiple of 4, so the bitmap tests also meet row
  // padding.
  static constexpr int W = 150, H = 110;

  void SetUp() override
  {
    GLControlFixture::SetUp();
    // One folder per process, so programs running in parallel do not delete each other's files.
    FDir = fs::temp_directory_path() / ("kd_glcontrol_" + std::to_string(getpid()));
    fs::create_directories(FDir);
  }

  void TearDown() override
  {
    GLControlFixture::TearDown();
    fs::remove_all(FDir);
  }

  // A red cube of 100 on a white fill, seen from a general direction.
  static void MakeCube(TGLControl* C)
  {
    TDesigner3D* ds = C->DS();
    TMaterial* mt = ds->MtList()->AddMaterial("red");
    mt->SetColorUse(true);
    mt->SetDiffuseColor(RgbColor(200, 40, 40));
    auto* cube = TObject3D::CreateOwned<TTriMesh>(ds->Model());
    TTriangleList* list = cube->AddTriList(mt);
    // The corner at -50 on each axis centres the cube on the origin.
    const TVector3d x(100, 0, 0), y(0, 100, 0), z(0, 0, 100), o(-50, -50, -50);
    // Each face is a corner and two edges whose cross product points out of the cube: y by x gives
    // -z for the bottom, x by y gives +z for the top. Swapping two edges would turn that face
    // inwards.
    list->AddRect(o, y, x, false, true);
    list->AddRect(o + z, x, y, false, true);
    list->AddRect(o, x, z, false, true);
    list->AddRect(o + y, z, x, false, true);
    list->AddRect(o, z, y, false, true);
    list->AddRect(o + x, y, z, false, true);
    cube->SizeChanged();
    // A plain white fill without axes leaves the cube as the only colour, which the margin and
    // centre checks rely on.
    C->Background()->SetMode(bmFillColor);
    C->Background()->SetColor(White);
    ds->SetCoordinateSystemVisible(false);
    ds->SetPerspective(false);
    ds->SetAngleX(30);
    ds->SetAngleY(-40);
    ds->SetDrawMode(dmShadeAndLines);
    ds->ViewAll(-1, false);
  }

  // The stored picture as rows from the top.
  static std::vector<uint8_t> TopDown(TGLControl* C)
  {
    // For y = 0 the copy starts at stored row 109, byte 109 * 450 = 49050, the top line of the
    // picture.
    const int w = C->DS()->Width(), h = C->DS()->Height();
    std::vector<uint8_t> out(C->PixMap().size());
    for (int y = 0; y < h; ++y)
      std::copy_n(C->PixMap().data() + static_cast<size_t>(h - 1 - y) * w * 3, w * 3,
                  out.data() + static_cast<size_t>(y) * w * 3);
    return out;
  }

  fs::path FDir;
};

TEST_F(GLControlPictureTest, JpegDecodesBackToTheStoredPicture)
{
  KD_SHOWN_CONTROL(c, W, H);
  MakeCube(c);
  // The capitals are deliberate input: the extension has to be recognised in either case.
  const fs::path file = FDir / "view.JPG";
  c->SavePicture(file.string(), false);
  const std::vector<uint8_t> bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 100u);
  // FF D8 opens every JPEG stream.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  int w = 0, h = 0;
  const std::vector<uint8_t> decoded = DecodeJpeg(bytes, w, h);
  ASSERT_EQ(w, W);
  ASSERT_EQ(h, H);
  const std::vector<uint8_t> stored = TopDown(c);
  // The loop below indexes both vectors with one counter, so a difference in size has to stop the
  // test here.
  ASSERT_EQ(decoded.size(), stored.size());
  double sum = 0;
  for (size_t i = 0; i < stored.size(); ++i)
    sum += std::abs(int(decoded[i]) - int(stored[i]));
  // Quality 90: a few steps on average, edges included.
  EXPECT_LT(sum / stored.size(), 4.0);
  EXPECT_GT(sum, 0.0) << "a JPEG is not lossless";
}

TEST_F(GLControlPictureTest, BitmapFileHoldsTheStoredPictureExactly)
{
  KD_SHOWN_CONTROL(c, W, H);
  MakeCube(c);
  const fs::path file = FDir / "view.bmp";
  c->SavePicture(file.string(), false);
  const std::vector<uint8_t> b = ReadBytes(file);
  // Rounds a row up to a multiple of 4: 450 + 3 = 453, with the low two bits cleared 452.
  const uint32_t stride = (W * 3 + 3) & ~3u;
  // 54 + 452 * 110 = 49774 bytes. An ASSERT, because the unchecked indexing below depends on this
  // size.
  ASSERT_EQ(b.size(), 54 + stride * H);
  // The headers, field by field.
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(LE(b, 2, 4), b.size());
  EXPECT_EQ(LE(b, 6, 4), 0u);
  EXPECT_EQ(LE(b, 10, 4), 54u);
  EXPECT_EQ(LE(b, 14, 4), 40u);
  EXPECT_EQ(LE(b, 18, 4), static_cast<uint32_t>(W));
  // A positive height means that the rows run from the bottom up.
  EXPECT_EQ(LE(b, 22, 4), static_cast<uint32_t>(H));
  EXPECT_EQ(LE(b, 26, 2), 1u);
  EXPECT_EQ(LE(b, 28, 2), 24u);
  EXPECT_EQ(LE(b, 30, 4), 0u);
  EXPECT_EQ(LE(b, 34, 4), stride * H);
  // Rows from the bottom, blue green red, as the stored picture's rows run.
  const std::vector<uint8_t>& pix = c->PixMap();
  int differing = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Both sides start at the bottom row, so y is not turned over; only the padding differs.
      // Pixel (1, 1) is at 54 + 452 + 3 = 509 in the file and at 151 * 3 = 453 in the stored
      // picture.
      const size_t f = 54 + y * stride + x * 3, p = (static_cast<size_t>(y) * W + x) * 3;
      // Mismatches are counted, so a broken picture gives one failure and not one for each of
      // 16500 pixels.
      differing += b[f] != pix[p + 2] || b[f + 1] != pix[p + 1] || b[f + 2] != pix[p];
    }
  EXPECT_EQ(differing, 0);
  // Bytes 450 and 451 of the first row are the padding.
  for (uint32_t pad = W * 3; pad < stride; ++pad)
    EXPECT_EQ(b[54 + pad], 0);
}

TEST_F(GLControlPictureTest, ExtensionsDecideTheFormat)
{
  KD_SHOWN_CONTROL(c, W, H);
  MakeCube(c);
  TDialogAnswerer answers;
  // A name without an extension is saved as JPEG with .jpg added.
  c->SavePicture((FDir / "plain").string(), false);
  EXPECT_TRUE(fs::exists(FDir / "plain.jpg"));
  EXPECT_FALSE(fs::exists(FDir / "plain"));
  c->SavePicture((FDir / "other.jpeg").string(), false);
  EXPECT_EQ(ReadBytes(FDir / "other.jpeg").at(0), 0xFF);
  EXPECT_TRUE(answers.Messages.empty());
  // An unknown extension leaves no file and shows exactly one message.
  c->SavePicture((FDir / "view.PNG").string(), false);
  EXPECT_FALSE(fs::exists(FDir / "view.PNG"));
  ASSERT_EQ(answers.Messages.size(), 1u);
  EXPECT_EQ(answers.Messages[0].Text, "Неподдерживаемое расширение");
}

TEST_F(GLControlPictureTest, TruncatedPictureKeepsTheModelAndItsMargins)
{
  KD_SHOWN_CONTROL(c, W, H);
  MakeCube(c);
  // At half scale the model is clearly smaller than the window, so the cut must be smaller as
  // well.
  c->DS()->SetScale(c->DS()->Scale() * 0.5);
  const fs::path file = FDir / "cut.bmp";
  c->SavePicture(file.string(), true);
  const std::vector<uint8_t> b = ReadBytes(file);
  TPoint lo, hi;
  c->DS()->CalculateGabaritsInPixels(lo, hi);
  const int w = static_cast<int>(LE(b, 18, 4)), h = static_cast<int>(LE(b, 22, 4));
  // The cut is 20 pixels larger than the model's extent in each direction.
  EXPECT_EQ(w, hi.X - lo.X + 20);
  EXPECT_EQ(h, hi.Y - lo.Y + 20);
  EXPECT_LT(w, W);
  EXPECT_LT(h, H);
  // The corner of the cut is margin: white.
  EXPECT_EQ(b.at(54), 0xFF);
  // An empty model keeps the cut inside the window.
  c->SetDrawFromBitmap(false);
  c->DS()->Model()->Clear();
  const fs::path empty = FDir / "empty.bmp";
  // Two outcomes are accepted: a file no larger than the window, or an error that leaves no file
  // behind.
  try {
    c->SavePicture(empty.string(), true);
    const std::vector<uint8_t> e = ReadBytes(empty);
    EXPECT_LE(LE(e, 18, 4), static_cast<uint32_t>(W));
    EXPECT_LE(LE(e, 22, 4), static_cast<uint32_t>(H));
  } catch (const EGLControlError&) {
    EXPECT_FALSE(fs::exists(empty)) << "no file for an empty cut";
  }
}

// Size is the side of the square preview: 128 when the model holds an article marked as furniture,
// otherwise 256.
struct TPreviewCase {
  bool FurnitureArticle;
  int Size;
};

class GLControlPreviews : public GLControlPictureTest, public testing::WithParamInterface<TPreviewCase> {};

TEST_P(GLControlPreviews, PngPreviewOfTheArticlesSize)
{
  KD_SHOWN_CONTROL(c, W, H);
  MakeCube(c);
  if (GetParam().FurnitureArticle)
    TObject3D::CreateOwned<TFurnArticle>(c->DS()->Model())->Furniture = true;
  // Dark gradient and lines mode differ from what the preview shows, so the checks prove both that
  // it uses its own settings and that it puts these back.
  c->Background()->SetMode(bmInterpolateColor);
  c->Background()->SetColor(RgbColor(10, 10, 10));
  c->DS()->SetDrawMode(dmLines);
  const double angleX = c->DS()->AngleX();
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Thumbnail");
  c->WritePreview(node, false, -1, 0);
  QImage png;
  ASSERT_TRUE(png.loadFromData(node->Data().data(), static_cast<int>(node->GetDataSize()), "PNG"));
  EXPECT_EQ(png.width(), GetParam().Size);
  EXPECT_EQ(png.height(), GetParam().Size);
  // A white fill around a shaded model in the middle.
  EXPECT_EQ(png.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
  const QRgb centre = png.pixel(GetParam().Size / 2, GetParam().Size / 2);
  // Shading darkens the material's 200 red and 40 green together, so the test asks for a gap: at
  // half brightness, 100 against 20 still passes.
  EXPECT_GT(qRed(centre), qGreen(centre) + 40);
  // Everything is as it was.
  EXPECT_EQ(c->Background()->Mode(), bmInterpolateColor);
  EXPECT_EQ(c->Background()->Color(), RgbColor(10, 10, 10));
  EXPECT_EQ(c->DS()->DrawMode(), dmLines);
  EXPECT_DOUBLE_EQ(c->DS()->AngleX(), angleX);
  EXPECT_EQ(c->DS()->Width(), W);
  EXPECT_EQ(c->DS()->Height(), H);
  EXPECT_FALSE(c->DrawFromBitmap());
  // A lock left behind would show here as a level above zero.
  EXPECT_EQ(c->Render()->LockLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(Articles, GLControlPreviews,
                         testing::Values(TPreviewCase{false, 256}, TPreviewCase{true, 128}),
                         [](const auto& info) { return info.param.FurnitureArticle ? "Furniture" : "Model"; });

TEST_F(GLControlPictureTest, PreviewOfTheSelectionOnly)
{
  KD_SHOWN_CONTROL(c, W, H);
  MakeCube(c);
  TObject3D* cube = c->DS()->Model()->GetObjectByIndex(0);
  TBitmap all(64, 64), none(64, 64);
  c->MakePreview(all, true, false);
  // With nothing selected, the cube must be missing from the picture but visible again in the
  // model afterwards.
  c->MakePreview(none, true, true); // nothing selected: everything hidden
  EXPECT_GT(qRed(all.Image().pixel(32, 32)), qGreen(all.Image().pixel(32, 32)) + 40);
  EXPECT_EQ(none.Image().pixel(32, 32) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_TRUE(cube->Visible()) << "visibility restored";
  // The same call with the cube selected must show it, so the blank picture above came from the
  // selection.
  cube->SetSelected(true);
  TBitmap selected(64, 64);
  c->MakePreview(selected, true, true);
  EXPECT_GT(qRed(selected.Image().pixel(32, 32)), qGreen(selected.Image().pixel(32, 32)) + 40);
  EXPECT_TRUE(cube->Selected()) << "selection restored";
}

TEST_F(GLControlPictureTest, PreviewOfAControlNeverShown)
{
  TGLControl c(FGroup.get());
  c.resize(80, 60);
  MakeCube(&c);
  TBitmap bitmap(96, 96);
  try {
    // The control has no context yet and MakePreview has to obtain one; where that fails, its
    // error becomes the reason for the skip.
    c.MakePreview(bitmap, true, false);
  } catch (const EGLControlError& e) {
    GTEST_SKIP() << e.what();
  }
  EXPECT_TRUE(c.RCAvailable());
  EXPECT_EQ(bitmap.Width(), 96);
  EXPECT_EQ(bitmap.Image().pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_GT(qRed(bitmap.Image().pixel(48, 48)), qGreen(bitmap.Image().pixel(48, 48)) + 40);
}

// A default QImage has no pixels, and each encoder must throw for it instead of returning bytes.
TEST(PictureFiles, EncodersRefuseEmptyPictures)
{
  EXPECT_THROW(EncodeJpeg(QImage(), 90), EPictureFileError);
  EXPECT_THROW(EncodeBmp(QImage()), EPictureFileError);
  EXPECT_THROW(EncodePng(QImage()), EPictureFileError);
}

// Two pixels take 6 bytes, padded to 8, so the file is 54 + 8 = 62 bytes. The first pixel (1, 2,
// 3) is stored as 3, 2, 1, and six different values make any mix-up of order visible.
TEST(PictureFiles, BitmapOfTwoPixelsHasKnownBytes)
{
  QImage img(2, 1, QImage::Format_RGB888);
  img.setPixel(0, 0, qRgb(1, 2, 3));
  img.setPixel(1, 0, qRgb(4, 5, 6));
  const std::vector<uint8_t> b = EncodeBmp(img);
  const std::vector<uint8_t> expected = {
      'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                // file header
      40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, // information header
      8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      3, 2, 1, 6, 5, 4, 0, 0};                                        // one row, padded
  EXPECT_EQ(b, expected);
}

}  // namespace
