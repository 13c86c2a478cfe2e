/*
 * Turns canvas calls into QPainter commands recorded in the caller's QPicture. The constructor
 * clears the picture and opens a painter on it, and the drawing methods pass their figures to that
 * painter. Finish destroys the painter, whose absence then makes further drawing calls do nothing.
 * The pen's colour and the current position are kept here for filled figures and for LineTo.
 */
#include "draft2d/files/PictureCanvas.h"

#include <QPainterPath>
#include <QPolygon>
#include <QString>

namespace {

QColor ToQColor(TColor C)
{
  return QColor(RedOf(C), GreenOf(C), BlueOf(C));
}

} // namespace

TQPictureCanvas::TQPictureCanvas(QPicture& Picture, int Width, int Height)
    : FPicture(Picture), FWidth(Width), FHeight(Height)
{
  FPicture = QPicture();
  FPainter = std::make_unique<QPainter>(&FPicture);
  FPainter->setRenderHint(QPainter::Antialiasing, false);
  SetPen(0, TPenMode::Copy, 1);
}

TQPictureCanvas::~TQPictureCanvas()
{
  Finish();
}

void TQPictureCanvas::Finish()
{
  // A second call returns here, so the destructor may follow an explicit Finish.
  if (!FPainter)
    return;
  FPainter->end();
  FPainter.reset();
  // Set by hand, so that the picture measures as the whole canvas and not as the area its figures
  // happen to cover.
  FPicture.setBoundingRect(QRect(0, 0, FWidth, FHeight));
}

void TQPictureCanvas::SetPen(TColor Color, TPenMode, int Width, TPenStyle Style)
{
  FColor = ToQColor(Color);
  if (!FPainter)
    return;
  // Width 0 is the thinnest line the device draws.
  QPen pen(FColor);
  pen.setWidth(Width < 0 ? 0 : Width);
  pen.setStyle(Style == TPenStyle::Dash ? Qt::DashLine : Qt::SolidLine);
  FPainter->setPen(pen);
  FPainter->setBrush(Qt::NoBrush);
}

void TQPictureCanvas::MoveTo(int x, int y)
{
  FPos = QPoint(x, y);
}

void TQPictureCanvas::LineTo(int x, int y)
{
  const QPoint to(x, y);
  if (FPainter && to != FPos)
    FPainter->drawLine(FPos, to);
  FPos = to;
}

void TQPictureCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
  // The right and bottom edges are exclusive here, while a QRect made of two points includes both:
  // x from 0 to 10 gives a width of 10.
  if (FPainter)
    FPainter->drawEllipse(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

void TQPictureCanvas::Polygon(const std::vector<TCanvasPoint>& Points, bool Filled)
{
  if (!FPainter)
    return;
  QPolygon poly;
  for (const TCanvasPoint& pt : Points)
    poly << QPoint(pt.x, pt.y);
  FPainter->setBrush(Filled ? QBrush(FColor) : QBrush(Qt::NoBrush));
  FPainter->drawPolygon(poly);
  // Ellipse draws with the current brush, so a brush left set would fill later circles.
  FPainter->setBrush(Qt::NoBrush);
}

void TQPictureCanvas::TextOut(int x, int y, const std::string& Text)
{
  if (FPainter)
    FPainter->drawText(QPoint(x, y), QString::fromStdString(Text));
}

void TQPictureCanvas::FillOutline(const TCanvasOutline& Outline)
{
  if (!FPainter)
    return;
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  size_t first = 0;
  // Each end is the index one past a ring's last point: ends 4 and 7 give the rings 0 to 3 and 4
  // to 6. An empty ring adds nothing.
  for (size_t end : Outline.Ends) {
    if (end > first) {
      path.moveTo(Outline.Points[first].x, Outline.Points[first].y);
      for (size_t i = first + 1; i < end; ++i)
        path.lineTo(Outline.Points[i].x, Outline.Points[i].y);
      path.closeSubpath();
    }
    first = end;
  }
  FPainter->fillPath(path, FColor);
}

void TQPictureCanvas::Fill(TColor Color)
{
  if (FPainter)
    FPainter->fillRect(QRect(0, 0, FWidth, FHeight), ToQColor(Color));
}

void TQPictureCanvas::StretchImage(const QImage& Image, int Left, int Top, int Right, int Bottom)
{
  if (FPainter)
    FPainter->drawImage(QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)), Image);
}
