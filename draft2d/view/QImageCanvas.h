// The raster canvas: draws into a QImage through QPainter. Not-xor needs the raster
// paint engine, which a QImage always has. Solid lines of the drafting's widths are
// set by loops of its own, pixel for pixel as the painter sets them: the painter's
// path for a line costs several times as much.
#pragma once

#include "draft2d/view/DraftCanvas.h"
#include "draft2d/view/RasterLines.h"

#include <QImage>
#include <QPainter>

#include <memory>

class TQImageCanvas : public IDraftCanvas {
public:
  TQImageCanvas(int Width, int Height);
  ~TQImageCanvas() override;

  // With every line drawn so far.
  const QImage& Image()
  {
    SetPendingLines();
    return FImage;
  }
  // Ends the painting (sets the lines taken) so that the image can be read; the next
  // call starts it again.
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
  // The line from A to B, both ends set, taken by the canvas itself (set with the
  // next batch); false when it is left to the painter.
  bool OwnLine(QPoint A, QPoint B);
  // Sets the lines taken so far, in their order.
  void SetPendingLines();

  // The widest pen the canvas draws itself: the thick lines and most lines of a set
  // thickness.
  static constexpr int MaxOwnLineWidth = 8;
  static constexpr size_t MaxPendingLines = 8192;

  QImage FImage;
  std::unique_ptr<QPainter> FPainter;
  QColor FColor;
  TPenMode FMode = TPenMode::Copy;
  int FWidth = 1;
  TPenStyle FStyle = TPenStyle::Solid;
  QPoint FPos;
  // Lines taken and not yet set: they are set band by band of rows, before anything
  // the painter draws and when the canvas is flushed.
  std::vector<TRasterLine> FLines;
};
