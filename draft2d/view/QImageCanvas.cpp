#include "draft2d/view/QImageCanvas.h"

#include "draft2d/view/RasterLines.h"

#include <QPainterPath>
#include <QPolygon>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

QColor ToQColor(TColor C) { return QColor(RedOf(C), GreenOf(C), BlueOf(C)); }

} // namespace

TQImageCanvas::TQImageCanvas(int Width, int Height) : FImage(Width, Height, QImage::Format_RGB32)
{
  FImage.fill(Qt::white);
}

TQImageCanvas::~TQImageCanvas() = default;

void TQImageCanvas::Flush()
{
  SetPendingLines();
  FPainter.reset();
}

QPainter& TQImageCanvas::Painter()
{
  // What the painter draws goes over the lines drawn before it.
  SetPendingLines();
  if (!FPainter) {
    FPainter = std::make_unique<QPainter>(&FImage);
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    ApplyPen();
  }
  return *FPainter;
}

void TQImageCanvas::ApplyPen()
{
  QPen pen(FColor);
  pen.setWidth(FWidth);
  pen.setStyle(FStyle == TPenStyle::Dash ? Qt::DashLine : Qt::SolidLine);
  FPainter->setPen(pen);
  FPainter->setBrush(Qt::NoBrush);
  FPainter->setCompositionMode(FMode == TPenMode::NotXor ? QPainter::RasterOp_NotSourceXorDestination
                                                         : QPainter::CompositionMode_SourceOver);
}

void TQImageCanvas::SetPen(TColor Color, TPenMode Mode, int Width, TPenStyle Style)
{
  // Every element sets its pen: the painter's pen is rebuilt only when it changes.
  const QColor color = ToQColor(Color);
  if (FPainter && color == FColor && Mode == FMode && std::max(Width, 1) == FWidth && Style == FStyle)
    return;
  FColor = color;
  FMode = Mode;
  FWidth = Width < 1 ? 1 : Width;
  FStyle = Style;
  if (FPainter)
    ApplyPen();
}

void TQImageCanvas::MoveTo(int x, int y)
{
  FPos = QPoint(x, y);
}

bool TQImageCanvas::NearImage(QPoint P) const
{
  return P.x() >= -1 && P.y() >= -1 && P.x() <= FImage.width() + 1 && P.y() <= FImage.height() + 1;
}

bool TQImageCanvas::OwnLine(QPoint A, QPoint B)
{
  if (FStyle != TPenStyle::Solid || FImage.format() != QImage::Format_RGB32)
    return false;
  const uint colour = FColor.rgb() & 0x00ffffffu;
  if (FWidth == 1) {
    // Lines with an end more than a pixel outside the image stay the painter's, which
    // clips them in fractions of a pixel.
    if (!NearImage(A) || !NearImage(B))
      return false;
    FLines.push_back(PlanThinLine(A.x(), A.y(), B.x(), B.y(), colour, FMode == TPenMode::NotXor));
  } else {
    // Wider pens are only ever copied; a lone point is a square the painter draws.
    if (FMode != TPenMode::Copy || FWidth > MaxOwnLineWidth || A == B)
      return false;
    TRasterLine l;
    if (!PlanWideLine(A.x(), A.y(), B.x(), B.y(), FWidth, colour, FImage.width(), FImage.height(), l))
      return false;
    FLines.push_back(l);
  }
  // A bounded batch: enough lines for the bands to pay.
  if (FLines.size() >= MaxPendingLines)
    SetPendingLines();
  return true;
}

void TQImageCanvas::SetPendingLines()
{
  if (FLines.empty())
    return;
  // The painter hands the spans of a long line to its worker threads, and its path for
  // one line costs several times what setting its pixels does: the lines are set here.
  FPainter.reset();
  TRasterTarget target;
  target.Bits = reinterpret_cast<uint32_t*>(FImage.bits());
  target.WordsPerLine = FImage.bytesPerLine() / 4;
  target.Width = FImage.width();
  target.Height = FImage.height();
  SetLines(FLines, target);
  FLines.clear();
}

void TQImageCanvas::LineTo(int x, int y)
{
  const QPoint to(x, y);
  if (to != FPos) {
    // The end pixel is left out, as the window canvas does, so that a chain of
    // segments in not-xor sets every joint once.
    const QPoint d = to - FPos;
    const int steps = std::max(std::abs(d.x()), std::abs(d.y()));
    const QPoint end(to.x() - (2 * d.x() + (d.x() >= 0 ? steps : -steps)) / (2 * steps),
                     to.y() - (2 * d.y() + (d.y() >= 0 ? steps : -steps)) / (2 * steps));
    if (!OwnLine(FPos, end)) {
      QPainter& p = Painter();
      if (end == FPos)
        p.drawPoint(FPos);
      else
        p.drawLine(FPos, end);
    }
  }
  FPos = to;
}

void TQImageCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
  Painter().setBrush(Qt::NoBrush);
  Painter().drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void TQImageCanvas::Polygon(const std::vector<TCanvasPoint>& Points, bool Filled)
{
  QPolygon poly;
  for (const TCanvasPoint& pt : Points)
    poly << QPoint(pt.x, pt.y);
  QPainter& p = Painter();
  p.setBrush(Filled ? QBrush(FColor) : QBrush(Qt::NoBrush));
  p.drawPolygon(poly);
  p.setBrush(Qt::NoBrush);
}

void TQImageCanvas::TextOut(int x, int y, const std::string& Text)
{
  Painter().drawText(QPoint(x, y), QString::fromStdString(Text));
}

void TQImageCanvas::FillOutline(const TCanvasOutline& Outline)
{
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  size_t first = 0;
  for (size_t end : Outline.Ends) {
    if (end > first) {
      path.moveTo(Outline.Points[first].x, Outline.Points[first].y);
      for (size_t i = first + 1; i < end; ++i)
        path.lineTo(Outline.Points[i].x, Outline.Points[i].y);
      path.closeSubpath();
    }
    first = end;
  }
  // Without anti-aliasing: a text drawn again over itself in another colour (the
  // highlight taken off, an erase) must cover exactly the pixels it covered before,
  // or a fringe of the old colour stays on the canvas.
  Painter().fillPath(path, FColor);
}

void TQImageCanvas::Fill(TColor Color)
{
  // The fill covers every line not yet set.
  FLines.clear();
  if (FPainter) {
    const QPainter::CompositionMode mode = FPainter->compositionMode();
    FPainter->setCompositionMode(QPainter::CompositionMode_Source);
    FPainter->fillRect(FImage.rect(), ToQColor(Color));
    FPainter->setCompositionMode(mode);
  } else {
    FImage.fill(ToQColor(Color));
  }
}

void TQImageCanvas::StretchImage(const QImage& Image, int Left, int Top, int Right, int Bottom)
{
  // Pictures are drawn as they are, whatever the pen's mode.
  QPainter& p = Painter();
  const QPainter::CompositionMode mode = p.compositionMode();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.drawImage(QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)), Image);
  p.setCompositionMode(mode);
}
