// The ray tracer's triangle records and the tests on them.
#include "view3d/RayCastTriangle.h"

#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The two coordinates other than the projection axis, in increasing order.
constexpr int PAxis_[3] = {1, 0, 0};
constexpr int QAxis_[3] = {2, 2, 1};

}  // namespace

bool PrepareTriangle(TRTriangle& Tri)
{
  TVector3d* v = Tri.V;
  for (int i = 0; i < 3; ++i)
    if ((v[i] - v[(i + 1) % 3]).Length() < 1e-5)
      return false;
  if (((v[1] - v[0]) / (v[2] - v[0])).Length() < 10 * EpsSmall)
    return false;
  Tri.Plane = PlaneBy3Points(v[0], v[1], v[2]);
  for (TVector3d& n : Tri.N)
    if (n.Length() < EpsSmall)
      n = Tri.Plane.N;
  const int axis = DominantAxis(Tri.Plane.N);
  Tri.Dominant_Axis = axis;
  // The inside test expects one winding in the projection.
  if ((Tri.Plane.N[axis] < 0) != (axis == 1)) {
    // The plane was computed before this exchange and is not recomputed, so the front face stays
    // where the input order put it. A normal of (0, 0, 1) has axis 2 and keeps its order; (0, 1,
    // 0) has axis 1 and is exchanged, because taking x before z reverses the sense of turning.
    std::swap(v[0], v[1]);
    std::swap(Tri.N[0], Tri.N[1]);
    std::swap(Tri.T[0], Tri.T[1]);
  }
  Tri.vAxis = DominantAxis(v[2] - v[1]);
  TVector3d e = v[1] - v[2];
  if (e.Length() < Eps)
    return false;
  e.Normalize();
  const TVector3d f = v[0] - v[2];
  // The vector from V[0] to the foot of its perpendicular on the line through V[1] and V[2]. Once
  // normalized, c is minus the triangle's height: with a height of 4, perp is scaled by 1/4 and a
  // point on the opposite edge gives 1.
  TVector3d perp = e * (f * e) - f;
  if (perp.Empty())
    return false;
  perp.Normalize();
  const double c = f * perp;
  if (std::fabs(c) < EpsSmall)
    return false;
  Tri.Perp = perp * (-1 / c);
  const int p = PAxis_[axis], q = QAxis_[axis];
  for (int i = 0; i < 3; ++i) {
    const TVector3d& a = v[i];
    const TVector3d& b = v[(i + 1) % 3];
    // Even entries hold the q difference of edge i, odd ones the p difference, taken after the
    // exchange so that they carry its winding.
    Tri.b[2 * i] = static_cast<float>(b[q] - a[q]);
    Tri.b[2 * i + 1] = static_cast<float>(b[p] - a[p]);
  }
  return true;
}

bool RayCastTriangle(const TRTriangle& Tri, const TVector3d& Pos, const TVector3d& Dir, double& Distance,
                     bool ShadowOnly)
{
  const double a = Tri.Plane.N * Dir;
  if (a > -EpsSmall)
    return false;
  const double t = -(Tri.Plane.d + Tri.Plane.N * Pos) / a;
  if (t < Eps || t > Distance)
    return false;
  const int p = PAxis_[Tri.Dominant_Axis], q = QAxis_[Tri.Dominant_Axis];
  const double hp = Pos[p] + t * Dir[p], hq = Pos[q] + t * Dir[q];
  // Rejects a hit on the outer side of an edge. With p, q corners (0, 0), (1, 0), (0, 1) and a hit
  // at (0.2, -0.2), edge 0 compares 0.2 * 1 > 0.8 * 0 and misses; at q = 0 both sides are 0 and
  // the edge counts as inside.
  for (int i = 0; i < 3; ++i) {
    const TVector3d& n = Tri.V[i == 2 ? 0 : i + 1];
    if ((n[q] - hq) * Tri.b[2 * i + 1] > (n[p] - hp) * Tri.b[2 * i])
      return false;
  }
  if (!ShadowOnly)
    Distance = t;
  return true;
}

void leaf_lanes::Fill(std::byte* Memory, const PRTriangle* Tris, const int* Places, int Count)
{
  const int lanes = LanesOf(Count);
  // Must precede the writes, as it leaves the padding lane of an odd count zero. Rows are lanes
  // long, not Count: three triangles take four lanes, 488 bytes rounded up to 496. The even length
  // also keeps each row of doubles on the 16-byte boundary the packed loads need.
  std::memset(Memory, 0, Bytes(Count));
  auto* d = reinterpret_cast<double*>(Memory);
  auto* b = reinterpret_cast<float*>(Memory + FloatsAt * lanes);
  auto* levels = reinterpret_cast<int32_t*>(Memory + LevelsAt * lanes);
  auto* places = reinterpret_cast<int32_t*>(Memory + IndexAt * lanes);
  auto* tris = reinterpret_cast<PRTriangle*>(Memory + TrisAt * lanes);
  auto* axes = reinterpret_cast<int8_t*>(Memory + AxesAt * lanes);
  for (int j = 0; j < Count; ++j) {
    const TRTriangle& t = *Tris[j];
    const int p = PAxis_[t.Dominant_Axis], q = QAxis_[t.Dominant_Axis];
    d[N0 * lanes + j] = t.Plane.N.x;
    d[N1 * lanes + j] = t.Plane.N.y;
    d[N2 * lanes + j] = t.Plane.N.z;
    d[D * lanes + j] = t.Plane.d;
    for (int i = 0; i < 3; ++i) {
      const TVector3d& v = t.V[i == 2 ? 0 : i + 1];
      d[(P0 + i) * lanes + j] = v[p];
      d[(Q0 + i) * lanes + j] = v[q];
    }
    for (int i = 0; i < 6; ++i)
      b[i * lanes + j] = t.b[i];
    levels[j] = t.Level;
    places[j] = Places[j];
    // Only the pointer is kept while the numbers are copies, so the record must stay at its
    // address, and a changed one needs a new Fill.
    tris[j] = Tris[j];
    axes[j] = static_cast<int8_t>(p);
    axes[lanes + j] = static_cast<int8_t>(q);
  }
}

void InterpolateAtHit(const TRTriangle& Tri, const TVector3d& P, TVector3d& Normal, TVector2f& TexCoord)
{
  const TVector3d d = P - Tri.V[0];
  const float s = static_cast<float>(d * Tri.Perp);
  if (s < EpsSmall) {
    Normal = Tri.N[0];
    TexCoord = Tri.T[0];
    return;
  }
  // The line from V[0] through P meets the opposite edge at q, and u is the fraction of the way
  // from V[1] to V[2]. With s = 0.5 and u = 0.5 the corners weigh 0.5, 0.25 and 0.25. The early
  // return above keeps s from being a zero divisor.
  const TVector3d q = Tri.V[0] + d / s;
  const int k = Tri.vAxis;
  const float u = static_cast<float>((q[k] - Tri.V[1][k]) / (Tri.V[2][k] - Tri.V[1][k]));
  Normal = Tri.N[0] + ((Tri.N[1] - Tri.N[0]) + (Tri.N[2] - Tri.N[1]) * u) * s;
  Normal.Normalize();
  const TVector2f* t = Tri.T;
  TexCoord.x = t[0].x + s * ((t[1].x - t[0].x) + u * (t[2].x - t[1].x));
  TexCoord.y = t[0].y + s * ((t[1].y - t[0].y) + u * (t[2].y - t[1].y));
}

bool TRTriangleList::RayCastIntersect(const TVector3d& RayPos, const TVector3d& RayDir, int Level, PRTriangle& Tri,
                                      double& Distance, bool TestShadowOnly) const
{
  bool hit = false;
  for (PRTriangle t : FList) {
    // The level goes first because an accepted hit shortens Distance: a triangle above the level
    // must not hide those behind it.
    if (t->Level > Level || !RayCastTriangle(*t, RayPos, RayDir, Distance, TestShadowOnly))
      continue;
    Tri = t;
    hit = true;
    if (TestShadowOnly)
      break;
  }
  return hit;
}

void TRTriangleList::SotByZ(const TMatrix4& Matrix)
{
  std::vector<std::pair<double, PRTriangle>> keyed;
  keyed.reserve(FList.size());
  for (PRTriangle t : FList)
    keyed.emplace_back(DepthKey(*t, Matrix), t);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < keyed.size(); ++i)
    FList[i] = keyed[i].second;
}
