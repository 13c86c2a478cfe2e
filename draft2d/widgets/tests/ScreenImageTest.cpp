// Screen images written as BMP and JPEG files, read back by Qt's own readers.
#include "draft2d/widgets/tests/WindowTestSupport.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/widgets/ScreenImage.h"

#include <QImage>
#include <QImageReader>

namespace {

class ScreenImageTest : public TWindowTest {
protected:
  void SetUp() override
  {
    TWindowTest::SetUp();
    PlainView();
    // A thick line on layer 1 and one on the auxiliary layer 0.
    TLinSpec s;
    s.Seg = {{20, 250}, {60, 250}};
    s.LineType = 1;
    AddLin(Layer(), s);
    s.Seg = {{150, 250}, {190, 250}};
    AddLin(*Window->OknObl().TekView()->Items(0), s);
    Editor->Context.KomPnt[1] = {10, 240};
    Editor->Context.KomPnt[2] = {200, 260};
    Editor->Context.LoadParamCanvas(Window->ParamCanvas());
    Editor->Context.SetPaint(nullptr, 300, 280);
  }
  static int Dark(const QImage& Img, const QRect& R)
  {
    int n = 0;
    for (int y = R.top(); y <= R.bottom(); ++y)
      for (int x = R.left(); x <= R.right(); ++x)
        n += qGray(Img.pixel(x, y)) < 128;
    return n;
  }
};

TEST_F(ScreenImageTest, TheRectangleLandsAtTheTopLeftInEveryFormat)
{
  for (const char* name : {"shot.bmp", "shot.jpg", "shot.JPEG"}) {
    SCOPED_TRACE(name);
    const std::string file = (Folder / name).string();
    SaveScreenImage(file, Window->OknObl(), 300, 280);
    QImageReader reader(QString::fromStdString(file));
    reader.setDecideFormatFromContent(true);
    const QImage img = reader.read();
    ASSERT_FALSE(img.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(img.size(), QSize(300, 280));
    EXPECT_EQ(QImageReader::imageFormat(QString::fromStdString(file)).toStdString(),
              std::string(name).find(".bmp") != std::string::npos ? "bmp" : "jpeg");
    // The layer-1 line at rows 19..21 of the copied rectangle (world y 250 is 10 below
    // its top edge 260), columns 10..50; the auxiliary line is left out.
    EXPECT_GT(Dark(img, QRect(12, 8, 36, 5)), 30);
    EXPECT_EQ(Dark(img, QRect(145, 8, 40, 5)), 0);
  }
}

TEST_F(ScreenImageTest, OtherExtensionsAndOpenDialogsWriteNothing)
{
  SaveScreenImage((Folder / "shot.png").string(), Window->OknObl(), 300, 280);
  EXPECT_FALSE(std::filesystem::exists(Folder / "shot.png"));
  TDialogActiveGuard active(true);
  SaveScreenImage((Folder / "quiet.bmp").string(), Window->OknObl(), 300, 280);
  EXPECT_FALSE(std::filesystem::exists(Folder / "quiet.bmp"));
}

TEST_F(ScreenImageTest, AFolderThatCannotBeWrittenIsReported)
{
  EXPECT_THROW(SaveScreenImage((Folder / "no" / "such" / "x.bmp").string(), Window->OknObl(), 300, 280),
               EDraft2DError);
}

} // namespace
