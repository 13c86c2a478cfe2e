/*
 * Draws 2D overlay shapes with immediate-mode OpenGL, keeping colour and line width in the context
 * and the current position in FCurPos. DrawCaptureRect builds on the pen, LineTo, Circle and
 * Point, so its colour, width and position remain in force afterwards. Circle takes its vertex
 * count from CircleChordCount.
 */
#include "view3d/GLCanvas.h"

#include "kernel3d/ColorConvert.h"

#include <cmath>
#include <numbers>

void SetGLColor(const TGLEntryPoints& GL, TColor Color, double Alpha)
{
  const TGLColor4 c = ColorToGLColor4(Color, Alpha);
  GL.glColor4f(c[0], c[1], c[2], c[3]);
}

TColor TGLPen::Color() const
{
  // Zeros give a defined result should the query fail and write nothing.
  GLfloat c[4] = {0, 0, 0, 0};
  FGL->glGetFloatv(GL_CURRENT_COLOR, c);
  return GLColor4ToColor(c[0], c[1], c[2], c[3]);
}

void TGLPen::SetColor(TColor Value) { SetGLColor(*FGL, Value, 1.0); }

double TGLPen::Width() const
{
  GLfloat w = 0;
  FGL->glGetFloatv(GL_LINE_WIDTH, &w);
  return w;
}

void TGLPen::SetWidth(double Value) { FGL->glLineWidth(static_cast<GLfloat>(Value)); }

void TGLPen::Assign(const TGLPen& Source)
{
  SetWidth(Source.Width());
  SetColor(Source.Color());
}

void TGLCanvas::LineTo(double X, double Y)
{
  FGL->glBegin(GL_LINES);
  // Passes x and the y stored right after it; FCurPos then moves to the end point, so successive
  // calls join up.
  FGL->glVertex2fv(&FCurPos.x);
  FCurPos = {static_cast<float>(X), static_cast<float>(Y)};
  FGL->glVertex2fv(&FCurPos.x);
  FGL->glEnd();
}

int TGLCanvas::CircleChordCount(double Rad)
{
  // The sagitta of each chord is half a unit; below a radius of 0.25 no chord fits.
  if (!(Rad >= 0.25))
    throw ERangeError("Circle radius below 0.25");
  // Half a chord's angle is acos(1 - 0.5 / Rad). Radius 10 gives about 0.318, hence 9.89, rounded
  // to 10 chords.
  const double n = std::nearbyint(2 * std::numbers::pi / (2 * std::acos(1 - 0.5 / Rad)));
  // For a huge radius acos reaches 0 and n becomes infinite; converting that to int would be
  // undefined.
  if (!(n >= 1 && n <= 2147483647.0))
    throw ERangeError("Circle radius out of range");
  return static_cast<int>(n);
}

void TGLCanvas::Circle(double xc, double yc, double Rad)
{
  // Counted before glBegin, so an exception leaves no primitive open.
  const int n = CircleChordCount(Rad);
  const double step = 2 * std::numbers::pi / n;
  double a = 0;
  FGL->glBegin(GL_LINE_LOOP);
  for (int i = 0; i <= n; ++i) {
    FGL->glVertex2d(xc + Rad * std::cos(a), yc + Rad * std::sin(a));
    a += step;
  }
  FGL->glEnd();
}

void TGLCanvas::Point(double xc, double yc, double Size)
{
  FGL->glPointSize(static_cast<GLfloat>(Size));
  FGL->glBegin(GL_POINTS);
  FGL->glVertex2d(xc, yc);
  FGL->glEnd();
}

void TGLCanvas::DrawCaptureRect(double XPos, double YPos, double Size, double Scale, TBindPointType PointType,
                                TColor Color, double Width)
{
  // a is half the square's side. h lengthens each side by half the pen width to fill the corners:
  // a = 10 and Width 2 run the first side from -10 to 11.
  const double a = Size * Scale, h = Width / 2;
  FPen.SetColor(Color);
  FPen.SetWidth(Width);
  MoveTo(XPos - a, YPos - a);
  LineTo(XPos + a + h, YPos - a);
  MoveTo(XPos + a, YPos - a);
  LineTo(XPos + a, YPos + a + h);
  MoveTo(XPos + a, YPos + a);
  LineTo(XPos - a - h, YPos + a);
  MoveTo(XPos - a, YPos + a);
  LineTo(XPos - a, YPos - a - h);
  switch (PointType) {
  case bptMiddle:
    MoveTo(XPos + a, YPos + 2 * a);
    LineTo(XPos + 3 * a, YPos + 2 * a);
    MoveTo(XPos + 2 * a, YPos + 1.5 * a);
    LineTo(XPos + 2 * a, YPos + 2.5 * a);
    break;
  case bptCenter:
    // Raises ERangeError when 0.9 * a is below 0.25, with the square already drawn.
    Circle(XPos + 2 * a, YPos + 2 * a, 0.9 * a);
    Point(XPos + 2 * a, YPos + 2 * a, 1.5);
    break;
  case bptIntersection: {
    // The cross is centred at 2 * a: for a = 10 its first stroke runs from 13 to 26 on both axes.
    const double p1 = 1.4 * a, p2 = 2.6 * a;
    MoveTo(XPos + p1 - 1, YPos + p1 - 1);
    LineTo(XPos + p2, YPos + p2);
    MoveTo(XPos + p1 - 1, YPos + p2 + 1);
    LineTo(XPos + p2, YPos + p1);
    break;
  }
  default:
    break;
  }
}
