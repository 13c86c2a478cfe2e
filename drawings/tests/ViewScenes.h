// Pieces of the scenes that the view tests and bench_views draw: fittings as closed
// cylinders of triangles.
#pragma once

#include "geometry/Vector3D.h"
#include "kernel3d/TriMesh.h"

#include <cmath>
#include <numbers>

namespace view_test {

// A closed cylinder of Sides facets about Axis from Base; only its rims are edges.
inline void AddCylinder(TTriangleList* L, const TVector3d& Base, const TVector3d& Axis, double R, double H,
                        int Sides = 24)
{
  const auto unit = [](TVector3d V) {
    V.Normalize();
    return V;
  };
  const TVector3d a = unit(Axis);
  const TVector3d x = unit((std::fabs(a.x) < 0.9 ? XAxis : YAxis) / a), y = a / x;
  const TVector3d top = Base + a * H;
  for (int i = 0; i < Sides; ++i) {
    const double t0 = 2 * std::numbers::pi * i / Sides, t1 = 2 * std::numbers::pi * (i + 1) / Sides;
    const TVector3d d0 = x * (R * std::cos(t0)) + y * (R * std::sin(t0));
    const TVector3d d1 = x * (R * std::cos(t1)) + y * (R * std::sin(t1));
    T3DTriangle* s1 = L->Add(Base + d0, Base + d1, top + d1);
    s1->Edge12 = true;
    T3DTriangle* s2 = L->Add(Base + d0, top + d1, top + d0);
    s2->Edge23 = true;
    L->Add(Base, Base + d1, Base + d0);
    L->Add(top, top + d0, top + d1);
  }
}

} // namespace view_test
