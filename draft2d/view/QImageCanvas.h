// The raster canvas: draws into a QImage through QPainter. Not-xor needs the raster
// paint engine, which a QImage always has.
#pragma once

#include "draft2d/view/DraftCanvas.h"

#include <QImage>
#include <QPainter>

#include <memory>

class TQImageCanvas : public IDraftCanvas {
public:
  TQImageCanvas(int Width, int Height);
  ~TQImageCanvas() override;

  const QImage& Image() const { return FImage; }
  // Ends the painting so that the image can be read; the next call starts it again.
  void Flush();

  int Width() const override { return FImage.width(); }
  int Height() const override { return FImage.height(); }
  void SetPen(TColor Color, TPenMode Mode, int Width, TPenStyle Style = TPenStyle::Solid) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(const std::vector<TCanvasPoint>& Points, bool Filled) override;
  void TextOut(int x, int y, const std::string& Text) override;
  void FillOutline(const TCanvasOutline& Outline) override;
  void Fill(TColor Color) override;
  void StretchImage(const QImage& Image, int Left, int Top, int Right, int Bottom) override;

private:
  QPainter& Painter();
  void ApplyPen();
  // Within a pixel of the image: a line between two such points is not clipped.
  bool NearImage(QPoint P) const;
  // The solid one-pixel not-xor line from A to B, both ends set, its pixels in the
  // image.
  void NotXorLine(QPoint A, QPoint B);

  QImage FImage;
  std::unique_ptr<QPainter> FPainter;
  QColor FColor;
  TPenMode FMode = TPenMode::Copy;
  int FWidth = 1;
  TPenStyle FStyle = TPenStyle::Solid;
  QPoint FPos;
};
