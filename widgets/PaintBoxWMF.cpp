/*
 * Keeps one picture, vector or bitmap as FKind tells, and draws it through FZoom. Callers fetch
 * the picture with WMF or BMP, draw into it and call ShowAll to fit it and repaint. Wheel and drag
 * change only FZoom, and paintEvent asks it for the rectangle the picture fills. A resize fits the
 * picture again, so the zoom set by the user is given up.
 */
#include "widgets/PaintBoxWMF.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

TPaintBoxWMF::TPaintBoxWMF(QWidget* parent) : QWidget(parent)
{
  // The box paints every pixel itself; nothing is erased first, so nothing flickers.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBoxWMF::ClearImage()
{
  FKind = TKind::None;
  FMetafile = QPicture();
  FBitmap = QImage();
  update();
}

QPicture& TPaintBoxWMF::WMF()
{
  FKind = TKind::Metafile;
  FBitmap = QImage();
  FMetafile = QPicture();
  FMetafileSize = size();
  FMetafile.setBoundingRect(QRect(QPoint(0, 0), FMetafileSize));
  return FMetafile;
}

QImage& TPaintBoxWMF::BMP()
{
  // Unlike WMF, a bitmap already held keeps its drawing. After a resize it is copied to the top
  // left corner of a white image: going from 200x100 to 300x80 loses the lowest 20 rows and adds
  // 100 white columns.
  if (FKind != TKind::Bitmap) {
    FKind = TKind::Bitmap;
    FMetafile = QPicture();
    FBitmap = QImage(size(), QImage::Format_ARGB32);
    FBitmap.fill(Qt::white);
  } else if (FBitmap.size() != size()) {
    QImage resized(size(), QImage::Format_ARGB32);
    resized.fill(Qt::white);
    QPainter painter(&resized);
    painter.drawImage(0, 0, FBitmap);
    painter.end();
    FBitmap = resized;
  }
  return FBitmap;
}

QSize TPaintBoxWMF::PictureSize() const
{
  switch (FKind) {
  case TKind::Metafile:
    // A caller may put a picture of its own size in place of the one handed out.
    return FMetafile.boundingRect().isValid() ? FMetafile.boundingRect().size() : FMetafileSize;
  case TKind::Bitmap:
    return FBitmap.size();
  case TKind::None:
    break;
  }
  return {0, 0};
}

void TPaintBoxWMF::ShowAll()
{
  const QSize picture = PictureSize();
  FZoom.ShowAll(width(), height(), picture.width(), picture.height());
  update();
}

void TPaintBoxWMF::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const QSize picture = PictureSize();
  // Also keeps the divisions below from dividing by zero.
  if (picture.width() <= 0 || picture.height() <= 0)
    return;
  int left, top, width, height;
  FZoom.PictureRect(picture.width(), picture.height(), left, top, width, height);
  if (FKind == TKind::Bitmap) {
    painter.drawImage(QRect(left, top, width, height), FBitmap);
    return;
  }
  // Moved first and scaled second, so left and top stay in box pixels. A picture 200 wide shown
  // 300 wide is scaled by 1.5.
  painter.translate(left, top);
  painter.scale(static_cast<double>(width) / picture.width(), static_cast<double>(height) / picture.height());
  // A picture's bounds need not start at 0,0; drawing at -origin brings its corner to left, top.
  const QPoint origin = FMetafile.boundingRect().isValid() ? FMetafile.boundingRect().topLeft() : QPoint();
  painter.drawPicture(-origin, FMetafile);
}

void TPaintBoxWMF::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  ShowAll();
}

void TPaintBoxWMF::wheelEvent(QWheelEvent* event)
{
  if (!AllowZoom) {
    QWidget::wheelEvent(event);
    return;
  }
  const QSize picture = PictureSize();
  const QPoint p = event->position().toPoint();
  FZoom.Wheel(event->angleDelta().y(), {p.x(), p.y()}, width(), height(), picture.width(), picture.height());
  update();
  event->accept();
}

void TPaintBoxWMF::mousePressEvent(QMouseEvent* event)
{
  QWidget::mousePressEvent(event);
  // FDownPoint follows the drag, while FMouseDownPoint stays at the press to tell a click from a
  // drag.
  FDownPoint = FMouseDownPoint = event->position().toPoint();
}

void TPaintBoxWMF::mouseMoveEvent(QMouseEvent* event)
{
  QWidget::mouseMoveEvent(event);
  const Qt::MouseButtons buttons = event->buttons();
  const bool oneButton = buttons == Qt::LeftButton || buttons == Qt::RightButton;
  if (!AllowZoom || !oneButton || event->modifiers() != Qt::NoModifier)
    return;
  const QPoint p = event->position().toPoint();
  FZoom.Pan({FDownPoint.x(), FDownPoint.y()}, {p.x(), p.y()});
  // The next move then pans only by the distance since this one.
  FDownPoint = p;
  update();
}

void TPaintBoxWMF::mouseReleaseEvent(QMouseEvent* event)
{
  QWidget::mouseReleaseEvent(event);
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::MiddleButton)
    ShowAll();
  else if (event->button() == Qt::RightButton && AllowZoom && p == FMouseDownPoint && PopupMenuMain != nullptr)
    PopupMenuMain->popup(mapToGlobal(p));
}
