// The picture box: fitting, wheel zoom, dragging, the pop-up menu and painting.
#include "widgets/PaintBoxWMF.h"

#include "WidgetTestSupport.h"

#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

namespace {

// Checks the geometry of a picture box through its zoom factor, its offset and the pixels it
// renders. A picture takes the size the box has when BMP() or WMF() is called, and a later resize
// of the box leaves the picture's own size alone. That is why the tests resize, ask for the
// picture and then resize again. Mouse and wheel events are sent straight to the box, so their
// effect can be read as soon as the call returns.
void Wheel(QWidget* box, int delta, QPoint at)
{
  QWheelEvent event(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(box, &event);
}

TEST(PaintBoxWMF, ATinyPictureIsShownAtScaleOne)
{
  TPaintBoxWMF box;
  box.resize(3, 3);
  box.BMP().fill(Qt::black);
  box.resize(200, 100);
  // Filling the box would enlarge the 3 by 3 picture more than thirty times; the factor stays at 1
  // instead.
  box.ShowAll();
  EXPECT_EQ(box.PictureSize(), QSize(3, 3));
  EXPECT_DOUBLE_EQ(box.Zoom().ZoomKoef, 1.0);
  EXPECT_EQ(box.Zoom().Offset, (TPoint{0, 0}));
}

TEST(PaintBoxWMF, WheelZoomStopsAtSevenTimesTheFit)
{
  TPaintBoxWMF box;
  box.resize(100, 100);
  box.BMP();
  // The fit keeps 4 pixels free in each direction: min(200 / 100, 100 / 100) = 1. Centring then
  // gives the offset (204 - 100) / 2 = 52 and (104 - 100) / 2 = 2, which zooming out must restore.
  box.resize(204, 104);
  const double fit = box.Zoom().ZoomKoef;
  EXPECT_DOUBLE_EQ(fit, 1.0);
  for (int i = 0; i < 10; ++i)
    Wheel(&box, 120, {50, 50});
  EXPECT_DOUBLE_EQ(box.Zoom().ZoomKoef, 7 * fit);
  for (int i = 0; i < 10; ++i)
    Wheel(&box, -120, {50, 50});
  EXPECT_DOUBLE_EQ(box.Zoom().ZoomKoef, fit);
  EXPECT_EQ(box.Zoom().Offset, (TPoint{52, 2}));

  box.AllowZoom = false;
  Wheel(&box, 120, {50, 50});
  EXPECT_DOUBLE_EQ(box.Zoom().ZoomKoef, fit);
}

TEST(PaintBoxWMF, ARightClickPopsUpTheMenuAndARightDragMovesThePicture)
{
  TPaintBoxWMF box;
  box.resize(104, 104);
  box.BMP();
  box.show();
  QMenu menu;
  menu.addAction("Печать");
  box.PopupMenuMain = &menu;

  // Press and release at one point count as a click, so the menu opens.
  QTest::mousePress(&box, Qt::RightButton, Qt::NoModifier, {20, 20});
  QTest::mouseRelease(&box, Qt::RightButton, Qt::NoModifier, {20, 20});
  EXPECT_TRUE(menu.isVisible());
  menu.hide();

  const TPoint before = box.Zoom().Offset;
  QTest::mousePress(&box, Qt::RightButton, Qt::NoModifier, {20, 20});
  // A move has no button of its own; the held right button is passed in the buttons state, which
  // marks this as a drag of (30 - 20, 25 - 20) = (10, 5).
  QMouseEvent move(QEvent::MouseMove, QPointF(30, 25), box.mapToGlobal(QPointF(30, 25)), Qt::NoButton,
                   Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&box, &move);
  QTest::mouseRelease(&box, Qt::RightButton, Qt::NoModifier, {30, 25});
  EXPECT_FALSE(menu.isVisible());
  EXPECT_EQ(box.Zoom().Offset, (TPoint{before.X + 10, before.Y + 5}));

  QTest::mouseClick(&box, Qt::MiddleButton, Qt::NoModifier, {5, 5});
  EXPECT_EQ(box.Zoom().Offset, before) << "the middle button fits the picture again";
}

TEST(PaintBoxWMF, AVectorPictureIsStretchedIntoItsPlace)
{
  TPaintBoxWMF box;
  box.resize(44, 24);
  {
    // The inner block ends the painter, which completes the recording before the box plays it
    // back.
    QPainter painter(&box.WMF());
    painter.fillRect(QRect(0, 0, 22, 24), Qt::red);
    painter.fillRect(QRect(22, 0, 22, 24), Qt::blue);
  }
  box.resize(88, 48);
  box.ShowAll();
  // 84 / 44 is about 1.91 and 44 / 24 about 1.83, so the height decides.
  EXPECT_DOUBLE_EQ(box.Zoom().ZoomKoef, std::min(84.0 / 44, 44.0 / 24));
  QImage image(box.size(), QImage::Format_ARGB32);
  box.render(&image);
  int left, top, width, height;
  box.Zoom().PictureRect(44, 24, left, top, width, height);
  EXPECT_EQ(image.pixelColor(left + width / 4, top + height / 2), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(left + 3 * width / 4, top + height / 2), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
  box.ClearImage();
  EXPECT_EQ(box.PictureSize(), QSize(0, 0));
}

// A caller that puts a picture of its own size in place of the box's (a drawing's
// preview is larger than the box) sees the whole of it fitted, not the box-sized corner.
TEST(PaintBoxWMF, APictureOfItsOwnSizeIsFittedWhole)
{
  TPaintBoxWMF box;
  box.resize(100, 100);
  QPicture& target = box.WMF();
  QPicture own;
  own.setBoundingRect(QRect(0, 0, 400, 100));
  {
    QPainter painter(&own);
    painter.fillRect(QRect(0, 0, 200, 100), Qt::red);
    painter.fillRect(QRect(200, 0, 200, 100), Qt::blue);
  }
  // The assignment goes through the reference into the box's own picture. The fit becomes min(96 /
  // 400, 96 / 100) = 0.24, which makes it 96 pixels wide.
  target = own;
  box.ShowAll();
  EXPECT_EQ(box.PictureSize(), QSize(400, 100));
  QImage image(box.size(), QImage::Format_ARGB32);
  box.render(&image);
  int left, top, width, height;
  box.Zoom().PictureRect(400, 100, left, top, width, height);
  EXPECT_LE(width, 100);
  EXPECT_EQ(image.pixelColor(left + width / 4, top + height / 2), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(left + 3 * width / 4, top + height / 2), QColor(Qt::blue));
}

} // namespace
