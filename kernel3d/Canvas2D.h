// The 2D overlay surface of a view: a pen, a current position, lines, rectangles,
// circles and points, in the current view transformation. The designer takes one from
// its renderer; the OpenGL view supplies the real one, a designer without a view has
// none.
#pragma once

#include "geometry/Vector3D.h"
#include "platform/Color.h"
#include "platform/Point.h"

class TCanvas2D {
public:
  virtual ~TCanvas2D() = default;

  virtual TColor PenColor() const = 0;
  virtual void SetPenColor(TColor Value) = 0;
  virtual double PenWidth() const = 0;
  virtual void SetPenWidth(double Value) = 0;

  virtual void BeginPaint() {}
  virtual void EndPaint() {}
  void MoveTo(double X, double Y) { FCurPos = {static_cast<float>(X), static_cast<float>(Y)}; }
  void MoveTo(const TPoint& P) { MoveTo(P.X, P.Y); }
  virtual void LineTo(double X, double Y) = 0;
  void LineTo(const TPoint& P) { LineTo(P.X, P.Y); }
  // Four segments; the current position ends at (x1, y1).
  void Rect(double x1, double y1, double x2, double y2);
  virtual void Circle(double xc, double yc, double Rad) = 0;
  virtual void Point(double xc, double yc, double Size) = 0;

  TVector2f CurPos() const { return FCurPos; }

protected:
  TVector2f FCurPos;
};
