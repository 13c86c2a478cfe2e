// The drawing surface of the 2D views: pens in copy or not-xor mode, lines, ellipses,
// polygons, glyph outlines and text runs in pixels of the paint box. The raster canvas draws into an
// image; an OpenGL surface and the tests' recording canvas implement it too.
#pragma once

#include "platform/Color.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

class QImage;

enum class TPenMode : uint8_t { Copy, NotXor };
enum class TPenStyle : uint8_t { Solid, Dash };

struct TCanvasPoint {
  int x = 0;
  int y = 0;
  bool operator==(const TCanvasPoint&) const = default;
};

struct TCanvasPointF {
  double x = 0;
  double y = 0;
};

// Closed contours in pixels, filled together by the non-zero rule (glyphs with holes):
// contour k runs from Points[Ends[k - 1]] (0 for the first) up to Points[Ends[k] - 1].
struct TCanvasOutline {
  std::vector<TCanvasPointF> Points;
  std::vector<size_t> Ends;
  void Clear()
  {
    Points.clear();
    Ends.clear();
  }
};

class IDraftCanvas {
public:
  virtual ~IDraftCanvas() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  virtual void SetPen(TColor Color, TPenMode Mode, int Width, TPenStyle Style = TPenStyle::Solid) = 0;
  // The line from the current pen position to (x, y), the last pixel left out.
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  // The outline of the ellipse inscribed in the box, with the pen.
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  // A closed polygon: filled in the pen colour when Filled, else outlined.
  virtual void Polygon(const std::vector<TCanvasPoint>& Points, bool Filled) = 0;
  virtual void TextOut(int x, int y, const std::string& Text) = 0;
  // Fills the outline, anti-aliased, in the pen colour and mode. A surface that cannot
  // fill draws the contours' edges with the pen instead.
  virtual void FillOutline(const TCanvasOutline& Outline)
  {
    size_t first = 0;
    for (size_t end : Outline.Ends) {
      if (end > first) {
        auto px = [&](size_t i) {
          return TCanvasPoint{int(std::lround(Outline.Points[i].x)), int(std::lround(Outline.Points[i].y))};
        };
        const TCanvasPoint start = px(first);
        MoveTo(start.x, start.y);
        for (size_t i = first + 1; i < end; ++i)
          LineTo(px(i).x, px(i).y);
        LineTo(start.x, start.y);
      }
      first = end;
    }
  }
  // The whole surface in one colour.
  virtual void Fill(TColor Color) = 0;
  // The image stretched into the rectangle. A surface that cannot show pictures
  // leaves it out (the picture's frame still shows where it stands).
  virtual void StretchImage(const QImage& Image, int Left, int Top, int Right, int Bottom)
  {
    (void)Image;
    (void)Left;
    (void)Top;
    (void)Right;
    (void)Bottom;
  }
};

// The paint box's side of the mouse pointer: where one of its pixels lies on the
// screen, and moving the pointer there. The window toolkit implements it.
class IDraftPointer {
public:
  virtual ~IDraftPointer() = default;
  virtual TCanvasPoint ToScreen(TCanvasPoint Pixel) const = 0;
  virtual void MoveCursor(TCanvasPoint Screen) = 0;
};
