// A box that shows a vector picture (recorded drawing commands) or a bitmap fitted
// into it, zoomed by the mouse wheel and moved by dragging.
#pragma once

#include "services/PictureZoom.h"

#include <QImage>
#include <QPicture>
#include <QPoint>
#include <QWidget>

class QMenu;

class TPaintBoxWMF : public QWidget {
  Q_OBJECT

public:
  explicit TPaintBoxWMF(QWidget* parent = nullptr);

  void ClearImage();
  // The picture as a vector picture sized to the box, replacing what it held; the
  // caller draws into it and calls ShowAll.
  QPicture& WMF();
  // The picture as a bitmap sized to the box.
  QImage& BMP();
  void ShowAll();

  bool AllowZoom = true;
  double KoefTransfocation() const { return FZoom.KoefTransfocation; }
  void SetKoefTransfocation(double value) { FZoom.KoefTransfocation = value; }
  QMenu* PopupMenuMain = nullptr; // not owned
  const TPictureZoom& Zoom() const { return FZoom; }
  QSize PictureSize() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  enum class TKind { None, Metafile, Bitmap };

  TKind FKind = TKind::None;
  QPicture FMetafile;
  QSize FMetafileSize;
  QImage FBitmap;
  TPictureZoom FZoom;
  QPoint FDownPoint;
  QPoint FMouseDownPoint;
};
