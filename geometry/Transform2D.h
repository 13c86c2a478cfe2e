// An accumulated plane transform in the manner of a graphics library's current matrix:
// each call composes a further matrix so that the one given last acts first on points.
#pragma once

#include "geometry/Geometry2D.h"

class T2DTransform {
public:
  T2DTransform() = default;

  const T2DMatrix& Matrix() const { return FMatrix; }

  void LoadIdentity() { FMatrix = IdentityMatrix2D; }
  // Points go through Mt first, then through the former matrix.
  void Multiply(const T2DMatrix& mt) { FMatrix = MultiplyMatrix2D(FMatrix, mt); }
  void Translate(double dx, double dy) { Multiply(MakeTranslateMatrix2D(dx, dy)); }
  void Translate(const T2DPoint& dir) { Translate(dir.x, dir.y); }
  // Counter-clockwise, radians.
  void Rotate(double angle) { Multiply(MakeRotateMatrix2D(angle)); }
  void Rotate(const T2DPoint& center, double angle);
  void Scale(double sx, double sy) { Multiply(MakeScaleMatrix2D(sx, sy)); }
  void Scale(double s) { Scale(s, s); }
  void Scale(const T2DPoint& center, double sx, double sy);
  // A singular matrix becomes the identity.
  void Invert() { FMatrix = InvertMatrix2D(FMatrix); }
  T2DPoint Transform(const T2DPoint& p) const { return TransformPoint2D(p, FMatrix); }

private:
  T2DMatrix FMatrix = IdentityMatrix2D;
};

inline T2DPoint operator*(const T2DPoint& p, const T2DTransform& t) { return TransformPoint2D(p, t.Matrix()); }
