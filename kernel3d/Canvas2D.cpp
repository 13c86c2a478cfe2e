/*
 * Traces a closed rectangle through the derived canvas's own LineTo.
 */
#include "kernel3d/Canvas2D.h"

void TCanvas2D::Rect(double x1, double y1, double x2, double y2)
{
  MoveTo(x1, y1);
  LineTo(x2, y1);
  LineTo(x2, y2);
  LineTo(x1, y2);
  LineTo(x1, y1);
}
