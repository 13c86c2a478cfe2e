// A canvas that records into a QPicture, the metafile of the drawing previews: a
// fixed size in picture units, pens in copy mode (a recording has no destination to
// combine with, so not-xor pens draw as copy pens).
#pragma once

#include "draft2d/view/DraftCanvas.h"

#include <QColor>
#include <QPainter>
#include <QPicture>

#include <memory>

class TQPictureCanvas : public IDraftCanvas {
public:
  // Records into Picture, which is cleared first; Width by Height is the picture's size.
  TQPictureCanvas(QPicture& Picture, int Width, int Height);
  ~TQPictureCanvas() override;
  TQPictureCanvas(const TQPictureCanvas&) = delete;
  TQPictureCanvas& operator=(const TQPictureCanvas&) = delete;

  // Ends the recording and gives the picture its size; nothing is recorded afterwards.
  void Finish();

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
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
  QPicture& FPicture;
  int FWidth;
  int FHeight;
  std::unique_ptr<QPainter> FPainter;
  QColor FColor;
  QPoint FPos;
};
