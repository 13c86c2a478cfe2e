// Methods of the 3D records that need more than one line.
#include "geometry/Vector3D.h"

#include <algorithm>

void TRange3d::Union(const TRange3d& src)
{
  Min = {std::min(Min.x, src.Min.x), std::min(Min.y, src.Min.y), std::min(Min.z, src.Min.z)};
  Max = {std::max(Max.x, src.Max.x), std::max(Max.y, src.Max.y), std::max(Max.z, src.Max.z)};
}

void TPlane::NormalizeForExtrusion()
{
  const double len = N.Length();
  if (len < Eps) {
    // Too short to give a direction, so +Z stands in; d keeps its value.
    N = ZAxis;
  } else if (std::fabs(len - 1) >= Eps) {
    N = N / len;
    // d shrinks with N, so the plane stays put: N (0, 0, 2), d -10 becomes (0, 0, 1), -5, still z
    // = 5.
    d = d / len;
  }
}

void TPlane::Transform(const TMatrix4& m)
{
  const TVector3d n{N.x * m[0][0] + N.y * m[1][0] + N.z * m[2][0],
                    N.x * m[0][1] + N.y * m[1][1] + N.z * m[2][1],
                    N.x * m[0][2] + N.y * m[1][2] + N.z * m[2][2]};
  const TVector3d t{m[3][0], m[3][1], m[3][2]};
  N = n;
  // Needs the rotated normal, not the old one: z = 5 (d = -5) moved up by 2 gives d = -7.
  d = d - n * t;
}
