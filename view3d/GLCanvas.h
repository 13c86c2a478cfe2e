// The 2D overlay canvas over OpenGL: the pen is the current colour and line width of the
// context, and lines, rectangles, circles and points are drawn at z = 0 in the current
// transformation. Every call but MoveTo needs the context current.
#pragma once

#include "kernel3d/Canvas2D.h"
#include "geometry/Vector3D.h"
#include "view3d/GLEntryPoints.h"

#include <functional>

// glColor4f with red, green and blue over 255 and Alpha.
void SetGLColor(const TGLEntryPoints& GL, TColor Color, double Alpha);

class TGLGraphicsObject {
public:
  virtual ~TGLGraphicsObject() = default;
  std::function<void(TGLGraphicsObject* Sender)> OnChange;
  virtual void Changed()
  {
    if (OnChange)
      OnChange(this);
  }
};

// Reads and writes the OpenGL state itself; it caches nothing.
class TGLPen : public TGLGraphicsObject {
public:
  explicit TGLPen(const TGLEntryPoints* GL) : FGL(GL) {}
  TColor Color() const;
  void SetColor(TColor Value);
  double Width() const;
  void SetWidth(double Value);
  // The width, then the colour of Source, read back from the current context.
  void Assign(const TGLPen& Source);

private:
  const TGLEntryPoints* FGL;
};

class TGLCanvas : public TCanvas2D {
public:
  // GL must outlive the canvas.
  explicit TGLCanvas(const TGLEntryPoints* GL) : FGL(GL), FPen(GL) {}

  TGLPen* Pen() { return &FPen; }
  TColor PenColor() const override { return FPen.Color(); }
  void SetPenColor(TColor Value) override { FPen.SetColor(Value); }
  double PenWidth() const override { return FPen.Width(); }
  void SetPenWidth(double Value) override { FPen.SetWidth(Value); }

  void LineTo(double X, double Y) override;
  using TCanvas2D::LineTo;
  // A closed loop whose chords stay within half a unit of the circle. A radius below
  // 0.25 has no such loop and raises ERangeError before anything is drawn.
  void Circle(double xc, double yc, double Rad) override;
  void Point(double xc, double yc, double Size) override;
  // The snapping square around (XPos, YPos) with the mark of the point kind beside it.
  void DrawCaptureRect(double XPos, double YPos, double Size, double Scale, TBindPointType PointType, TColor Color,
                       double Width);

  // The number of chords of Circle for a radius (ERangeError below 0.25).
  static int CircleChordCount(double Rad);

private:
  const TGLEntryPoints* FGL;
  TGLPen FPen;
};
