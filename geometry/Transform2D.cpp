// The composed steps of the plane transform.
#include "geometry/Transform2D.h"

void T2DTransform::Rotate(const T2DPoint& center, double angle)
{
  Translate(center);
  Rotate(angle);
  Translate(-center);
}

void T2DTransform::Scale(const T2DPoint& center, double sx, double sy)
{
  Translate(center);
  Scale(sx, sy);
  Translate(-center);
}
