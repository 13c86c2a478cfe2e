// Box and triangle routines of the geometry core used by the scene tree.
#pragma once

#include "geometry/Matrix3D.h"

#include <algorithm>
#include <cmath>

inline bool IsZeroVector(const TVector3d& v) { return v.Empty(); }
inline TVector3d VectorMaxComponents(const TVector3d& a, const TVector3d& b)
{
  return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}
inline TVector3d VectorMinComponents(const TVector3d& a, const TVector3d& b)
{
  return {a.x >= b.x ? b.x : a.x, a.y >= b.y ? b.y : a.y, a.z >= b.z ? b.z : a.z};
}
// Rotation can make any corner the extreme one, so all eight are transformed; the new box may be
// larger than its turned contents.
inline void TransformGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& M)
{
  const TVector3d lo = Min, hi = Max;
  Min = Max = TransformPoint(lo, M);
  for (int i = 1; i < 8; ++i) {
    // The bits of i choose the corner: 5 takes hi.x, lo.y, hi.z.
    const TVector3d c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    const TVector3d p = TransformPoint(c, M);
    Min = VectorMinComponents(Min, p);
    Max = VectorMaxComponents(Max, p);
  }
}
inline double DistanceToGabarits(const TVector3d& Min, const TVector3d& Max, const TVector3d& P)
{
  // The nearest point of the box, P itself when inside, giving 0. Min must not exceed Max on any
  // axis, as std::clamp requires.
  const TVector3d c{std::clamp(P.x, Min.x, Max.x), std::clamp(P.y, Min.y, Max.y), std::clamp(P.z, Min.z, Max.z)};
  return (P - c).Length();
}
inline bool RayTriangleIntersect(const TVector3d& Origin, const TVector3d& Dir, const TVector3d& V0,
                                 const TVector3d& V1, const TVector3d& V2, double& T)
{
  const TVector3d e1 = V1 - V0, e2 = V2 - V0;
  // Between vectors, / is the cross product and * the dot product.
  const TVector3d p = Dir / e2;
  const double det = e1 * p;
  // Near zero when the ray runs parallel to the triangle or the triangle is degenerate; either
  // sign passes, so both faces count.
  if (std::fabs(det) < EpsSmall) {
    return false;
  }
  const double inv = 1.0 / det;
  const TVector3d s = Origin - V0;
  const double u = (s * p) * inv;
  if (u < 0 || u > 1) {
    return false;
  }
  const TVector3d q = s / e1;
  const double v = (Dir * q) * inv;
  if (v < 0 || u + v > 1) {
    return false;
  }
  const double t = (e2 * q) * inv;
  // T comes in as the farthest distance accepted, in lengths of Dir, and changes only on a hit.
  if (t > 0 && t < T) {
    T = t;
    return true;
  }
  return false;
}
