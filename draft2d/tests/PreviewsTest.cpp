/*
 * Checks that drawings, contours, element lists and files come out as pictures of the right size,
 * place and colour. Most tests build a small document or file with drawing switched off, ask for
 * its preview, play the QPicture into a white image and measure the pixels that differ from the
 * background. The longer side of a picture is 2000 pixels and the other follows the extents. The
 * tests share the fixture's editor context, which must be the current one again after a preview,
 * and a temporary directory for their files.
 */
#include "draft2d/files/Previews.h"
#include "draft2d/base/Draft2DError.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/FurnitureRecords.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/tests/ElementsTestSupport.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/view/ViewDraw.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr double PixPerMm = 96 / 25.4;

// The box of the pixels that are not the background colour; empty for none.
QRect DrawnBox(const QImage& Image, QRgb Background = qRgb(255, 255, 255))
{
  // Starting from an inverted box lets the first differing pixel set all four sides, and leaves x2
  // at -1 if there is none. QRect built from two points includes both, so columns 15 to 1984 give
  // a width of 1970.
  int x1 = Image.width(), y1 = Image.height(), x2 = -1, y2 = -1;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if (Image.pixel(x, y) != Background) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
      }
  return x2 < 0 ? QRect() : QRect(QPoint(x1, y1), QPoint(x2, y2));
}

QImage Played(const QPicture& P)
{
  // Only the size of the bounding rectangle is used, not its corner, so the pixel checks hold for
  // pictures that begin at (0, 0). The tests assert that rectangle first where they rely on exact
  // positions.
  QImage image(P.boundingRect().width(), P.boundingRect().height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawPicture(0, 0, P);
  painter.end();
  return image;
}

class Previews : public TElementsTest {
protected:
  Previews()
  {
    // The process id keeps test processes that run at the same time out of each other's files,
    // since the destructor deletes the whole directory.
    FDir = fs::path(::testing::TempDir()) / ("previews-" + std::to_string(::getpid()));
    fs::create_directories(FDir);
    // White here matches the default background of DrawnBox, so bitmaps filled with the context's
    // background colour can be measured without naming it.
    FContext.DrawSettings.ColorFon = 0xFFFFFF;
  }
  ~Previews() override { fs::remove_all(FDir); }

  // A fragment of the rectangle (0, 0)-(W, H) with base point 0.
  std::string RectangleFragment(double W, double H, const std::string& Name = "rect.frw")
  {
    TOblBufer l(ScratchLayerNumber);
    {
      // The guard stops the new lines from being drawn on the current canvas. Its block ends
      // before the file is written, so drawing is suppressed just for the additions.
      TNotDrawGuard quiet;
      AddRectangle(l, {0, false}, 1, {0, 0}, {W, H});
    }
    const std::string file = (FDir / Name).string();
    TRWFiles::WriteFrgToFile(l, file, FrgPlacementOf(Editor()));
    return file;
  }

  fs::path FDir;
};

TEST_F(Previews, ADocumentFillsAPictureOfItsOwnProportionsCentred)
{
  struct TCase {
    double W, H;
    int PicW, PicH;
  };
  for (const TCase& t : {TCase{100, 50, 2000, 1000}, TCase{50, 100, 1000, 2000}, TCase{30, 30, 2000, 2000}}) {
    TOblOkn doc("D", 1);
    {
      TNotDrawGuard quiet;
      // The offset (10, 20) keeps the rectangle away from the origin, so the centring below fails
      // if the drawing's own position is not taken out.
      AddRectangle(*doc.Items(1)->Items(1), {0, false}, 1, {10, 20}, {10 + t.W, 20 + t.H});
    }
    QPicture picture;
    DrawOblOknToWMF(doc, picture);
    ASSERT_EQ(QRect(0, 0, t.PicW, t.PicH), picture.boundingRect()) << t.W;
    const QRect box = DrawnBox(Played(picture));
    // The extents fit the picture less 4 millimetres, at 96 pixels an inch.
    const double k = std::min((t.PicW / PixPerMm - 4) / t.W, (t.PicH / PixPerMm - 4) / t.H);
    // For 100 x 50 the height decides: 1000 pixels are 264.58 mm, less 4 is 260.58, and divided by
    // 50 gives k = 5.21. The box is then about 1970 x 985 pixels. The tolerance covers line width
    // and rounding.
    EXPECT_NEAR(t.W * k * PixPerMm, box.width(), 2.5) << t.W;
    EXPECT_NEAR(t.H * k * PixPerMm, box.height(), 2.5) << t.W;
    EXPECT_NEAR(t.PicW / 2.0, box.center().x(), 2) << t.W;
    EXPECT_NEAR(t.PicH / 2.0, box.center().y(), 2) << t.W;
  }
}

TEST_F(Previews, DrawingLeavesTheCallersEditorAsItWasAndShowsHiddenLayers)
{
  TOblOkn own("Caller", 1);
  FModel.OknTek = &own;
  FModel.WidTek = own.TekView();
  own.TekView()->FillOblSloi();
  // This is a copy, not a reference, so the later comparison notices a layer table that was
  // refilled for the drawn document and not put back.
  const auto layers = FModel.OblSloi;
  // Unusual values are set in the fields that drawing may need to change, so that a field left at
  // the picture's setting shows up in the comparisons at the end.
  FContext.KFokno = 3;
  FContext.Xokno = 7;
  FContext.PaintBottom = 599;
  FContext.ScreenMmX2 = 123;
  FContext.Drafting.MstbTek = 2.5;
  FContext.DrawSettings.WidthTolst = 4;

  TOblOkn doc("D", 1);
  TOblBufer* hidden = doc.Items(1)->AddNS(2, "hidden");
  {
    TNotDrawGuard quiet;
    AddRectangle(*doc.Items(1)->Items(1), {0, false}, 1, {0, 0}, {100, 50});
    AddLin(*hidden, TLinSpec{.Seg = {{0, 25}, {100, 25}}});
  }
  // Drawing turns state 3 into 2 and leaves it there. The caller's editor is restored, but the
  // document passed in is not: its hidden layer stays changed after the call.
  hidden->SostS = 3;
  QPicture picture;
  DrawOblOknToWMF(doc, picture);
  EXPECT_EQ(2, hidden->SostS);
  // The hidden line is drawn across the middle.
  const QImage image = Played(picture);
  int across = 0;
  // The line at y = 25 of 50 falls near row 500 of 1000. The rectangle's sides lie near the
  // picture's edges, so a differing pixel in column 1000 between rows 480 and 520 can come only
  // from that line.
  for (int y = 480; y <= 520; ++y)
    across += image.pixel(1000, y) != qRgb(255, 255, 255);
  EXPECT_GE(across, 1);

  EXPECT_EQ(&FContext, CurrentEditor());
  EXPECT_EQ(&own, FModel.OknTek);
  EXPECT_EQ(own.TekView(), FModel.WidTek);
  EXPECT_EQ(layers, FModel.OblSloi);
  EXPECT_EQ(&FCanvas, FContext.CanvasTek);
  EXPECT_EQ(3.0, FContext.KFokno);
  EXPECT_EQ(7.0, FContext.Xokno);
  EXPECT_EQ(599, FContext.PaintBottom);
  EXPECT_EQ(123.0, FContext.ScreenMmX2);
  EXPECT_EQ(2.5, FContext.Drafting.MstbTek);
  EXPECT_EQ(4, FContext.DrawSettings.WidthTolst);
  // No line reached the caller's own canvas: the additions were made under the guard and the
  // drawing went to the picture.
  EXPECT_EQ(0, FCanvas.Lines);
}

TEST_F(Previews, NothingToDrawGivesAnEmptyPicture)
{
  TOblOkn doc("D", 1);
  QPicture picture;
  DrawOblOknToWMF(doc, picture);
  EXPECT_EQ(0, picture.boundingRect().width());
  EXPECT_EQ(0, picture.boundingRect().height());
}

TEST_F(Previews, AContourIsDrawnInTheColourOfMainLines)
{
  FContext.Drafting.LineColors[1] = MakePColor(0x0000FF, false);
  T2DElemList square;
  square.AddRectangle(0, 0, 40, 40);
  square.AddCircle(20, 20, 10);
  QPicture picture;
  DrawContourToWMF(square, picture);
  ASSERT_EQ(QRect(0, 0, 2000, 2000), picture.boundingRect());
  const QImage image = Played(picture);
  const QRect box = DrawnBox(image);
  EXPECT_NEAR(1000, box.center().x(), 2);
  EXPECT_GT(box.width(), 1800);
  // The circle spans 10 to 30 and lies inside the square, so the leftmost pixel at mid-height
  // belongs to the square's left side. The colour is compared by components because the context's
  // colours and QRgb need not order their bytes alike.
  const QRgb line = image.pixel(box.left(), box.center().y());
  EXPECT_EQ(qRgb(RedOf(0x0000FF), GreenOf(0x0000FF), BlueOf(0x0000FF)), line);
}

TEST_F(Previews, AListIsDrawnThroughATemporaryDocument)
{
  {
    TNotDrawGuard quiet;
    AddRectangle(FObl, {0, false}, 1, {0, 0}, {100, 50});
  }
  QPicture picture;
  DrawOblBuferToWMF(FObl, picture);
  EXPECT_EQ(QRect(0, 0, 2000, 1000), picture.boundingRect());
  // A rectangle is four lines, and all four must still be in the caller's list after it was drawn
  // through another document.
  EXPECT_EQ(4, FObl.Count());
  EXPECT_FALSE(DrawnBox(Played(picture)).isEmpty());
}

// A file dialog's preview runs where no editor is current: it reads and draws with the
// table it is given, and with none it refuses rather than take any other.
TEST(PreviewsWithoutAnEditor, APreviewWorksWithTheServicesItIsGiven)
{
  const fs::path dir = fs::path(::testing::TempDir()) / ("previews-alone-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string frw = (dir / "rect.frw").string();
  {
    TEditorContext context{TestDraftServices()};
    // The scope makes this context current just while the file is written. It has to end before
    // the preview, because the test needs CurrentEditor() to be null from there on.
    TEditorScope scope(context);
    TOblBufer l(ScratchLayerNumber);
    {
      TNotDrawGuard quiet;
      AddRectangle(l, {0, false}, 1, {0, 0}, {100, 50});
    }
    TRWFiles::WriteFrgToFile(l, frw, FrgPlacementOf(context));
  }
  ASSERT_EQ(CurrentEditor(), nullptr);
  QPicture picture;
  // With two arguments the services come from the current editor, so without one the call throws
  // instead of returning false. The same file succeeds on the next line, which shows that the file
  // is not the cause.
  EXPECT_THROW(GetFilePreviewWMF(frw, picture), EDraft2DError);
  EXPECT_TRUE(GetFilePreviewWMF(frw, picture, TestDraftServices()));
  EXPECT_EQ(QRect(0, 0, 2000, 1000), picture.boundingRect());
  EXPECT_EQ(CurrentEditor(), nullptr);
  fs::remove_all(dir);
}

TEST_F(Previews, FilePreviewsByExtension)
{
  const std::string frw = RectangleFragment(100, 50);
  QPicture picture;
  EXPECT_TRUE(GetFilePreviewWMF(frw, picture));
  EXPECT_EQ(QRect(0, 0, 2000, 1000), picture.boundingRect());

  const std::string upper = RectangleFragment(50, 100, "UPPER.FRW");
  EXPECT_TRUE(GetFilePreviewWMF(upper, picture));
  EXPECT_EQ(QRect(0, 0, 1000, 2000), picture.boundingRect());

  // A sheet without elements: true and an empty picture.
  TOblOkn empty("E", 1);
  const std::string ldw = (FDir / "empty.ldw").string();
  TRWFiles::WriteOblToFile(::Editor(), empty, ldw, FileVersionCurrent, false);
  // The picture still holds the 1000 x 2000 preview from above. A new one makes sure that the zero
  // width belongs to the empty sheet, for which the call still returns true.
  picture = QPicture();
  EXPECT_TRUE(GetFilePreviewWMF(ldw, picture));
  EXPECT_EQ(0, picture.boundingRect().width());

  const std::string damaged = (FDir / "damaged.frw").string();
  // The unnamed stream is destroyed at the end of the statement, which closes the file, so its
  // bytes are written before the preview reads it.
  std::ofstream(damaged, std::ios::binary) << "*MAVOR*BAD* not a fragment";
  for (const std::string& name : {(FDir / "rect.txt").string(), (FDir / "missing.frw").string(), damaged,
                                  (FDir / "missing.ldw").string(), (FDir / "missing.bmp").string()})
    EXPECT_FALSE(GetFilePreviewWMF(name, picture)) << name;
  EXPECT_EQ(&FContext, CurrentEditor());
}

TEST_F(Previews, ASheetPreviewLeavesOutAuxiliaryLines)
{
  TOblOkn doc("S", 1);
  {
    TNotDrawGuard quiet;
    AddRectangle(*doc.Items(1)->Items(1), {0, false}, 1, {0, 0}, {100, 50});
    // Far out, of line type 0: it would widen the extents; also inside a block.
    AddLin(*doc.Items(1)->Items(1), TLinSpec{.LineType = 0, .Seg = {{0, 0}, {400, 0}}});
    auto block = NewBlock(*doc.Items(1)->Items(1), "B", false);
    AddLin(block.Target(), TLinSpec{.Seg = {{10, 10}, {20, 20}}});
    // If the two lines of type 0 counted, the extents would grow from 100 x 50 to 400 x 300 and
    // the picture would no longer be 2000 x 1000. The one in the block shows that blocks are
    // searched too.
    AddLin(block.Target(), TLinSpec{.LineType = 0, .Seg = {{0, 0}, {0, 300}}});
  }
  const std::string ldw = (FDir / "aux.ldw").string();
  TRWFiles::WriteOblToFile(::Editor(), doc, ldw, FileVersionCurrent, false);
  QPicture picture;
  ASSERT_TRUE(GetFilePreviewWMF(ldw, picture));
  EXPECT_EQ(QRect(0, 0, 2000, 1000), picture.boundingRect());
}

// A sheet read for its picture is renumbered but its fasteners are not linked.
TEST_F(Previews, ASheetPreviewRenumbersWithoutLinking)
{
  TOblOkn doc("S", 1);
  {
    TNotDrawGuard quiet;
    AddRectangle(*doc.Items(1)->Items(1), {0, false}, 1, {0, 0}, {100, 50});
  }
  const std::string ldw = (FDir / "steps.ldw").string();
  TRWFiles::WriteOblToFile(::Editor(), doc, ldw, FileVersionCurrent, false);
  const TFurnitureReaders saved = FurnitureReaders();
  std::vector<std::string> steps;
  TFurnitureReaders readers = saved;
  readers.AfterSheet = [&](TOblOkn&, int Version) { steps.push_back("after " + std::to_string(Version)); };
  readers.RenumberSheet = [&](TOblOkn&, int Version) { steps.push_back("renumber " + std::to_string(Version)); };
  // The readers are shared by the whole process and these lambdas refer to the local steps, so the
  // saved set must be put back before the test returns.
  InstallFurnitureReaders(readers);
  QPicture picture;
  const bool previewed = GetFilePreviewWMF(ldw, picture);
  const std::vector<std::string> forPicture = steps;
  steps.clear();
  TOblOkn read("R", 1);
  const bool loaded = TRWFiles::ReadLDWFromFile(::Editor(), ldw, read);
  InstallFurnitureReaders(saved);
  EXPECT_TRUE(previewed);
  EXPECT_TRUE(loaded);
  // The same file takes two paths: a preview calls just RenumberSheet, a full read just
  // AfterSheet, once each and with the file's version, 100.
  EXPECT_EQ(std::vector<std::string>{"renumber 100"}, forPicture);
  EXPECT_EQ(std::vector<std::string>{"after 100"}, steps);
}

TEST_F(Previews, TheBitmapTakesThePictureFittedAndCentred)
{
  const std::string frw = RectangleFragment(100, 50);
  QImage bitmap(400, 300, QImage::Format_RGB32);
  bitmap.fill(Qt::black);
  ASSERT_TRUE(GetFilePreviewBMP(frw, bitmap));
  const QRect box = DrawnBox(bitmap);
  // 2000 x 1000 into 400 x 300: 400 x 200 from row 50.
  EXPECT_GE(box.top(), 50);
  EXPECT_LE(box.bottom(), 249);
  EXPECT_NEAR(150, box.center().y(), 1.5);
  EXPECT_NEAR(200, box.center().x(), 1.5);
  EXPECT_GT(box.width(), 380);
  EXPECT_EQ(qRgb(255, 255, 255), bitmap.pixel(0, 0));
  EXPECT_EQ(qRgb(255, 255, 255), bitmap.pixel(200, 30));

  // A tall bitmap: the width fills, centred in the height.
  QImage tall(100, 300, QImage::Format_RGB32);
  // This image is not filled beforehand, so its box comes out right only if the preview paints the
  // whole image. The scale is 100 / 2000 = 0.05, giving 100 x 50 in rows 125 to 174.
  ASSERT_TRUE(GetFilePreviewBMP(frw, tall));
  const QRect t = DrawnBox(tall);
  EXPECT_NEAR(150, t.center().y(), 1.5);
  EXPECT_LE(t.height(), 51);
}

TEST_F(Previews, AnEmptyBitmapTakesThePictureAtItsOwnSize)
{
  const std::string frw = RectangleFragment(100, 50);
  QImage bitmap;
  // For a null image the result is false although the image receives the picture's size and its
  // drawing, so here false does not mean that nothing was drawn.
  EXPECT_FALSE(GetFilePreviewBMP(frw, bitmap));
  EXPECT_EQ(QSize(2000, 1000), bitmap.size());
  EXPECT_FALSE(DrawnBox(bitmap).isEmpty());
}

TEST_F(Previews, NoPictureLeavesTheBackground)
{
  FContext.DrawSettings.ColorFon = 0x00FFFF;
  TOblOkn empty("E", 1);
  const std::string ldw = (FDir / "empty.ldw").string();
  TRWFiles::WriteOblToFile(::Editor(), empty, ldw, FileVersionCurrent, false);
  for (const std::string& name : {ldw, (FDir / "missing.frw").string()}) {
    QImage bitmap(40, 30, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    // The bitmap call returns false for an empty sheet, where the picture call returns true. In
    // both cases the black fill must be replaced by the background colour.
    EXPECT_FALSE(GetFilePreviewBMP(name, bitmap)) << name;
    const QRgb background = qRgb(RedOf(0x00FFFF), GreenOf(0x00FFFF), BlueOf(0x00FFFF));
    EXPECT_TRUE(DrawnBox(bitmap, background).isEmpty()) << name;
  }
}

// Picture files: one raster element at the origin whose extents are the picture's
// pixels, so that the preview has the picture's proportions and shows its colours.
TEST_F(Previews, PictureFilesPreviewAsOneRasterElement)
{
  QImage source(40, 20, QImage::Format_RGB32);
  source.fill(qRgb(200, 0, 0));
  for (const char* format : {"BMP", "JPG"}) {
    const std::string name = (FDir / (std::string("picture.") + format)).string();
    ASSERT_TRUE(source.save(QString::fromStdString(name), format)) << format;
    QPicture picture;
    ASSERT_TRUE(GetFilePreviewWMF(name, picture)) << format;
    EXPECT_EQ(QRect(0, 0, 2000, 1000), picture.boundingRect()) << format;
    const QImage played = Played(picture);
    const QColor middle = played.pixelColor(1000, 500);
    // The limits are loose because JPEG does not keep colours exactly: red was saved as 200 and
    // green as 0.
    EXPECT_GT(middle.red(), 150) << format;
    EXPECT_LT(middle.green(), 60) << format;
    QImage bitmap(100, 100, QImage::Format_RGB32);
    EXPECT_TRUE(GetFilePreviewBMP(name, bitmap)) << format;
    EXPECT_GT(bitmap.pixelColor(50, 50).red(), 150) << format;
    // The 2 : 1 picture takes rows 25 to 74 of the 100 x 100 bitmap, so (50, 50) is inside it and
    // (50, 10) is on the background above.
    EXPECT_EQ(qRgb(255, 255, 255), bitmap.pixel(50, 10)) << format;
  }
  // Bytes that are no picture.
  const std::string damaged = (FDir / "damaged.jpg").string();
  std::ofstream(damaged, std::ios::binary) << "not a picture";
  QPicture picture;
  EXPECT_FALSE(GetFilePreviewWMF(damaged, picture));
  EXPECT_EQ(&FContext, CurrentEditor());
}

// The furniture's entry is asked for the document being drawn, before it is drawn:
// what it adds is in the picture.
TEST_F(Previews, TheInstalledPanelEntryRelinksTheDocumentBeforeItIsDrawn)
{
  const TFurnitureReaders saved = FurnitureReaders();
  std::vector<const TOblOkn*> asked;
  TFurnitureReaders readers = saved;
  readers.RelinkPanels = [&](TOblOkn& Okn) {
    asked.push_back(&Okn);
    AddLin(*Okn.Items(1)->Items(1), TLinSpec{.Seg = {{0, 25}, {100, 25}}});
  };
  InstallFurnitureReaders(readers);
  TOblOkn doc("D", 1);
  {
    TNotDrawGuard quiet;
    AddRectangle(*doc.Items(1)->Items(1), {0, false}, 1, {0, 0}, {100, 50});
  }
  QPicture picture;
  DrawOblOknToWMF(doc, picture);
  // The saved readers go back before the first ASSERT, which would leave the test at once and keep
  // a lambda installed that refers to the destroyed asked.
  InstallFurnitureReaders(saved);
  ASSERT_EQ(1u, asked.size());
  EXPECT_EQ(&doc, asked[0]);
  const QImage image = Played(picture);
  int across = 0;
  for (int y = 480; y <= 520; ++y)
    across += image.pixel(1000, y) != qRgb(255, 255, 255);
  EXPECT_GE(across, 1);

  // A document without extents is not drawn, and not relinked.
  TOblOkn empty("E", 1);
  // The reader would add a line to this document too, but it must not be called: a document is
  // judged empty by what it holds before relinking.
  asked.clear();
  InstallFurnitureReaders(readers);
  DrawOblOknToWMF(empty, picture);
  InstallFurnitureReaders(saved);
  EXPECT_TRUE(asked.empty());
}

} // namespace
