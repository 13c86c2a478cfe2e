// A sheet with panel blocks drawn into a picture: the furniture's relinking entry,
// installed with its file readers, rebuilds the panels' drawings first.
#include "draft2d/files/FurnitureRecords.h"
#include "draft2d/files/Previews.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/furniture2d/FurnitureFiles.h"
#include "draft2d/furniture2d/tests/FurnitureBytes.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

QImage Played(const QPicture& P)
{
  QImage image(P.boundingRect().width(), P.boundingRect().height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.drawPicture(0, 0, P);
  return image;
}

// The rows between Y1 and Y2 with a drawn pixel within 5 columns of X.
int DrawnInColumn(const QImage& I, int X, int Y1, int Y2)
{
  int n = 0;
  for (int y = Y1; y <= Y2; ++y) {
    bool drawn = false;
    for (int x = X - 5; x <= X + 5; ++x)
      drawn = drawn || I.pixel(x, y) != qRgb(255, 255, 255);
    n += drawn;
  }
  return n;
}

class PanelPreview : public TModelTest {
protected:
  PanelPreview()
  {
    FDir = fs::path(::testing::TempDir()) / ("panel-preview-" + std::to_string(::getpid()));
    fs::create_directories(FDir);
    FContext.DrawSettings.ColorFon = 0xFFFFFF;
    InstallFurnitureFileReaders();
  }
  ~PanelPreview() override
  {
    InstallFurnitureReaders({});
    fs::remove_all(FDir);
  }

  // A sheet of a front panel 100 x 50 with a groove along y 10 to 12, and a frame
  // line 220 x 50 around it. The file holds no drawing of the panel.
  std::string PanelSheet()
  {
    TFileBytes f;
    f.Ldw();
    TPanelData s;
    s.Grooves = 1;
    WritePanel(f, s);
    f.Line(0, 0, 220, 0).Line(220, 0, 220, 50).Line(220, 50, 0, 50).Line(0, 50, 0, 0);
    const std::string file = (FDir / "panels.ldw").string();
    std::ofstream(file, std::ios::binary) << f.Bytes();
    return file;
  }

  fs::path FDir;
};

TEST_F(PanelPreview, ASheetWithPanelsIsDrawnWithTheirRebuiltDrawings)
{
  const std::string file = PanelSheet();
  QPicture picture;
  ASSERT_TRUE(GetFilePreviewWMF(file, picture));
  // 220 x 50 into 2000 x 455: the groove runs across the panel at rows 337 to 373.
  ASSERT_EQ(QRect(0, 0, 2000, 455), picture.boundingRect());
  const QImage image = Played(picture);
  const double k = 2000.0 / 220.0;
  EXPECT_GE(DrawnInColumn(image, int(50 * k), 330, 380), 1);
  // The panel's right edge.
  EXPECT_GE(DrawnInColumn(image, int(100 * k), 100, 300), 150);

  // Without the entry the panel keeps the empty drawing the file gave them.
  TFurnitureReaders readers = FurnitureReaders();
  readers.RelinkPanels = nullptr;
  InstallFurnitureReaders(readers);
  QPicture bare;
  ASSERT_TRUE(GetFilePreviewWMF(file, bare));
  const QImage plain = Played(bare);
  EXPECT_EQ(0, DrawnInColumn(plain, int(50 * k), 330, 380));
  EXPECT_EQ(0, DrawnInColumn(plain, int(100 * k), 100, 300));
}

} // namespace
