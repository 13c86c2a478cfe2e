// The raster canvas's own lines (not-xor, and solid copies one and two pixels wide) set
// the pixels the painter sets, on seeded lines of every direction and length, also
// partly outside the image.
#include "draft2d/view/QImageCanvas.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// The painter's way: the end pixel left out, both ends of the rest drawn.
void PainterLine(QPainter& P, QPoint From, QPoint To)
{
  if (To == From)
    return;
  const QPoint d = To - From;
  const int steps = std::max(std::abs(d.x()), std::abs(d.y()));
  const QPoint end(To.x() - (2 * d.x() + (d.x() >= 0 ? steps : -steps)) / (2 * steps),
                   To.y() - (2 * d.y() + (d.y() >= 0 ? steps : -steps)) / (2 * steps));
  if (end == From)
    P.drawPoint(From);
  else
    P.drawLine(From, end);
}

// The line on the painter's image and on the canvas.
void DrawBoth(QPainter& P, TQImageCanvas& C, QPoint A, QPoint B)
{
  PainterLine(P, A, B);
  C.MoveTo(A.x(), A.y());
  C.LineTo(B.x(), B.y());
}

bool SameBits(const QImage& A, const QImage& B)
{
  if (A.size() != B.size() || A.format() != B.format())
    return false;
  for (int y = 0; y < A.height(); ++y)
    if (std::memcmp(A.constScanLine(y), B.constScanLine(y), size_t(A.width()) * 4) != 0)
      return false;
  return true;
}

} // namespace

TEST(QImageCanvas, NotXorLinesSetThePixelsThePainterSets)
{
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> x(-40, 340), y(-40, 240), small(-3, 3), pick(0, 4), edge(-2, 2);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    TQImageCanvas canvas(300, 200);
    QImage want(300, 200, QImage::Format_RGB32);
    want.fill(Qt::white);
    const TColor colour = round % 2 ? 0x00FF00 : 0x8040C0;
    canvas.SetPen(colour, TPenMode::NotXor, 1);
    QPainter p(&want);
    p.setPen(QPen(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)), 1));
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    for (int k = 0; k < 30; ++k) {
      QPoint a(x(rng), y(rng));
      // Long lines, short ones, and the axis and diagonal directions; chains too.
      QPoint b;
      switch (pick(rng)) {
      case 0:
        b = QPoint(x(rng), y(rng));
        break;
      case 1:
        b = a + QPoint(small(rng), small(rng));
        break;
      case 2:
        b = a + (k % 2 ? QPoint(small(rng) * 20, 0) : QPoint(0, small(rng) * 20));
        break;
      case 3: {
        const int s = small(rng) * 15;
        b = a + QPoint(s, k % 2 ? s : -s);
        break;
      }
      default:
        // Both ends on or just beyond the image's edges.
        b = QPoint(k % 2 ? 300 + edge(rng) : x(rng) % 300, k % 2 ? y(rng) % 200 : 200 + edge(rng));
        a = QPoint(k % 3 ? edge(rng) : 300 + edge(rng), y(rng) % 200);
      }
      DrawBoth(p, canvas, a, b);
      // The same line again takes it off.
      if (k % 7 == 0) {
        DrawBoth(p, canvas, a, b);
      }
    }
    p.end();
    canvas.Flush();
    ASSERT_TRUE(SameBits(canvas.Image(), want));
  }
}

// Solid lines in copy mode, each in a colour of its own so that the order of drawing
// shows: long and short ones, near level and near upright ones, diagonals, ends on and
// beyond the edges, and chains.
TEST(QImageCanvas, SolidLinesSetThePixelsThePainterSets)
{
  for (const int width : {1, 2, 3, 5, 8}) {
    std::mt19937 rng(29 + width);
    std::uniform_int_distribution<int> x(-40, 340), y(-40, 240), small(-3, 3), pick(0, 6), edge(-2, 2), tilt(-1, 1);
    for (int round = 0; round < 300; ++round) {
      SCOPED_TRACE(testing::Message() << "width " << width << " round " << round);
      TQImageCanvas canvas(300, 200);
      QImage want(300, 200, QImage::Format_RGB32);
      want.fill(Qt::white);
      QPainter p(&want);
      QPoint chain(150, 100);
      for (int k = 0; k < 30; ++k) {
        const TColor colour = RgbColor((k * 37) & 255, (k * 91 + round) & 255, (k * 53) & 255);
        canvas.SetPen(colour, TPenMode::Copy, width);
        QPen pen(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
        pen.setWidth(width);
        p.setPen(pen);
        QPoint a(x(rng), y(rng));
        QPoint b;
        switch (pick(rng)) {
        case 0:
          b = QPoint(x(rng), y(rng));
          break;
        case 1:
          b = a + QPoint(small(rng), small(rng));
          break;
        case 2:
          // Level and upright, and a step off them.
          b = a + (k % 2 ? QPoint(small(rng) * 40, tilt(rng)) : QPoint(tilt(rng), small(rng) * 40));
          break;
        case 3: {
          const int s = small(rng) * 15;
          b = a + QPoint(s, k % 2 ? s : -s);
          break;
        }
        case 4:
          // On from the end of the last one.
          a = chain;
          b = QPoint(x(rng) % 300, y(rng) % 200);
          break;
        case 5:
          // Well inside, the common case of a drawing.
          a = QPoint(3 + x(rng) % 290, 3 + y(rng) % 190);
          b = QPoint(3 + x(rng) % 290, 3 + y(rng) % 190);
          break;
        default:
          b = QPoint(k % 2 ? 300 + edge(rng) : x(rng) % 300, k % 2 ? y(rng) % 200 : 200 + edge(rng));
          a = QPoint(k % 3 ? edge(rng) : 300 + edge(rng), y(rng) % 200);
        }
        chain = b;
        DrawBoth(p, canvas, a, b);
      }
      p.end();
      canvas.Flush();
      ASSERT_TRUE(SameBits(canvas.Image(), want));
    }
  }
}

// Thousands of lines on a large image are set band by band of rows: mixed widths, copy
// and not-xor, lines ending off the image (the painter's), and an ellipse the painter
// draws between them, which must land over the lines before it and under those after.
TEST(QImageCanvas, ManyLinesOnALargeImageSetAsThePainterSets)
{
  constexpr int W = 1100, H = 900;
  std::mt19937 rng(77);
  std::uniform_int_distribution<int> x(2, W - 3), y(2, H - 3), step(-150, 150), pick(0, 9);
  TQImageCanvas canvas(W, H);
  QImage want(W, H, QImage::Format_RGB32);
  want.fill(Qt::white);
  QPainter p(&want);
  // Short lines, seldom over each other: a pixel set wrongly mostly stays in sight.
  for (int k = 0; k < 4000; ++k) {
    const int kind = pick(rng);
    const int width = kind < 4 ? 2 : (kind < 7 ? 1 : (kind < 9 ? 3 : 1));
    const bool notXor = kind == 9;
    const TColor colour = RgbColor((k * 37) & 255, (k * 91) & 255, (k * 53) & 255);
    canvas.SetPen(colour, notXor ? TPenMode::NotXor : TPenMode::Copy, width);
    QPen pen(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    pen.setWidth(width);
    p.setPen(pen);
    p.setCompositionMode(notXor ? QPainter::RasterOp_NotSourceXorDestination : QPainter::CompositionMode_SourceOver);
    if (k == 2000) {
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRect(QPoint(100, 100), QPoint(699, 499)));
      canvas.Ellipse(100, 100, 700, 500);
    }
    // Within the image, as a clipped drawing is; once in a while one across its edge,
    // which the painter draws, between the canvas's own.
    const QPoint a(x(rng), y(rng));
    QPoint b = a + QPoint(step(rng), step(rng));
    if (k % 700 != 0)
      b = QPoint(std::clamp(b.x(), 2, W - 3), std::clamp(b.y(), 2, H - 3));
    DrawBoth(p, canvas, a, b);
  }
  p.end();
  canvas.Flush();
  EXPECT_TRUE(SameBits(canvas.Image(), want));
}

TEST(QImageCanvas, NotXorLinesAndPainterDrawingsMix)
{
  TQImageCanvas canvas(100, 80);
  canvas.SetPen(0x000000, TPenMode::Copy, 1);
  canvas.MoveTo(5, 5);
  canvas.LineTo(90, 70);
  canvas.SetPen(0x0000FF, TPenMode::NotXor, 1);
  canvas.MoveTo(10, 60);
  canvas.LineTo(80, 10);
  canvas.Ellipse(20, 20, 60, 50);
  canvas.MoveTo(10, 60);
  canvas.LineTo(80, 10);
  canvas.Ellipse(20, 20, 60, 50);
  canvas.Flush();
  // Only the copied line is left.
  QImage want(100, 80, QImage::Format_RGB32);
  want.fill(Qt::white);
  {
    QPainter p(&want);
    p.setPen(QPen(Qt::black, 1));
    PainterLine(p, {5, 5}, {90, 70});
  }
  EXPECT_TRUE(SameBits(canvas.Image(), want));
}
