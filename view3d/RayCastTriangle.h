// The triangles of the ray tracer: each model triangle copied once into a flat record
// with what the inner loop needs precomputed (plane, projection axis, edge coefficients
// of the inside test, interpolation vector), the ray record the search and the shading
// pass around, the ray/triangle test, and the sorted triangle list of one tree leaf.
#pragma once

#include "geometry/Vector3D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

class TRCMaterial;

struct TRTriangle {
  TVector3d V[3];
  TVector3d N[3];
  // After the triangle list's texture matrix.
  TVector2f T[3];
  TPlane Plane;
  // Scaled so that (P - V[0]) . Perp is 0 at V[0] and 1 along the opposite edge.
  TVector3d Perp;
  // Edge coefficients of the 2D inside test along Dominant_Axis.
  float b[6] = {};
  TRCMaterial* Mt = nullptr;
  int Dominant_Axis = 0;
  // Largest component of V[2] - V[1]: the interpolation divides along it.
  int vAxis = 0;
  int Level = 1;
};
using PRTriangle = TRTriangle*;
using TRTriangleData = std::vector<TRTriangle>;

struct TRCRayInfo {
  TVector3d Pos;
  // Unit length.
  TVector3d Dir;
  TVector3d AbsDir;
  // Maximum length on entry, the nearest hit's distance after a successful search.
  double Distance = 0;
  // Any hit ends the search and Distance stays.
  bool TestShadowOnly = false;
  // Depth of the ray: 1 for primary rays, plus one for every bounce or pass through
  // glass.
  int RecurseLevel = 1;
  int XScreen = 0, YScreen = 0;
  bool FromViewer = false;
  TVector3d Mid;
  double HalfDist = 0;
};

// Fills the derived fields of a record whose V, N and T are set (normals shorter than
// EpsSmall take the plane's); false for a triangle too small to trace. May exchange
// vertex 0 and 1 (with their normals and texture coordinates) for the inside test.
bool PrepareTriangle(TRTriangle& Tri);

// The ray against one triangle: back faces, grazing rays and hits nearer than Eps or
// beyond Distance miss; points on an edge are inside. On a hit Distance becomes the hit's
// unless ShadowOnly.
bool RayCastTriangle(const TRTriangle& Tri, const TVector3d& Pos, const TVector3d& Dir, double& Distance,
                     bool ShadowOnly);

// The smooth normal and the texture coordinate at a point P of the triangle.
void InterpolateAtHit(const TRTriangle& Tri, const TVector3d& P, TVector3d& Normal, TVector2f& TexCoord);

// A small group of a leaf's triangles as the search tests them: each field of all of them
// side by side, so that two triangles take one packed step. The numbers are the
// triangle's own and every lane goes through RayCastTriangle's operations in its order,
// so a lane answers as that test does. The lanes are the count rounded up to even; a
// padding lane has a zero normal, which never hits.
namespace leaf_lanes {

// Doubles: the normal, the plane's d, and the p and q coordinates of the edges' end points
// V[1], V[2], V[0]; then the records, the edge coefficients as floats, the levels, the
// places in the leaf's sorted list (between hits at one distance the later one wins) and
// the two axes. Bytes per lane from each field on.
enum : int { N0, N1, N2, D, P0, Q0 = P0 + 3, Doubles = Q0 + 3 };
constexpr int TrisAt = 8 * Doubles, FloatsAt = TrisAt + 8, LevelsAt = FloatsAt + 4 * 6, IndexAt = LevelsAt + 4,
              AxesAt = IndexAt + 4;

constexpr int LanesOf(int Count) { return (Count + 1) & ~1; }
// Bytes of a group of Count triangles, a multiple of 16.
constexpr size_t Bytes(int Count) { return (static_cast<size_t>(LanesOf(Count)) * (AxesAt + 2) + 15) / 16 * 16; }
// Writes the Count triangles into Memory (aligned to 16), with their places in the leaf.
void Fill(std::byte* Memory, const PRTriangle* Tris, const int* Places, int Count);

inline const double* Field(const std::byte* G, int Lanes, int F)
{
  return reinterpret_cast<const double*>(G) + F * Lanes;
}

// Whether a lane that passed within some distance still does within Distance (shorter):
// the same two comparisons as the first pass.
inline bool Within(double Num, double B, double T, double Distance)
{
  return !(Num > Distance * B * (1 + 1e-9)) && !(T > Distance);
}

// The lanes (a bit each) that RayCastTriangle would let hit within Distance, with their
// distance T and the numerator and denominator it came from. Levels are not looked at.
inline unsigned Test(const std::byte* G, int Lanes, const double* Pos, const double* Dir, double Distance, double* T,
                     double* Num, double* Den)
{
  const float* b = reinterpret_cast<const float*>(G + FloatsAt * Lanes);
  const int8_t* axes = reinterpret_cast<const int8_t*>(G + AxesAt * Lanes);
  unsigned mask = 0;
#ifdef __SSE2__
  const __m128d dx = _mm_set1_pd(Dir[0]), dy = _mm_set1_pd(Dir[1]), dz = _mm_set1_pd(Dir[2]);
  const __m128d px = _mm_set1_pd(Pos[0]), py = _mm_set1_pd(Pos[1]), pz = _mm_set1_pd(Pos[2]);
  const __m128d dist = _mm_set1_pd(Distance), eps = _mm_set1_pd(Eps);
  const __m128d sign = _mm_set1_pd(-0.0);
  for (int j = 0; j < Lanes; j += 2) {
    const __m128d n0 = _mm_load_pd(Field(G, Lanes, N0) + j), n1 = _mm_load_pd(Field(G, Lanes, N1) + j),
                  n2 = _mm_load_pd(Field(G, Lanes, N2) + j);
    const __m128d a = _mm_add_pd(_mm_add_pd(_mm_mul_pd(n0, dx), _mm_mul_pd(n1, dy)), _mm_mul_pd(n2, dz));
    __m128d ok = _mm_cmpngt_pd(a, _mm_set1_pd(-EpsSmall));
    if (_mm_movemask_pd(ok) == 0)
      continue;
    const __m128d num = _mm_add_pd(_mm_load_pd(Field(G, Lanes, D) + j),
                                   _mm_add_pd(_mm_add_pd(_mm_mul_pd(n0, px), _mm_mul_pd(n1, py)), _mm_mul_pd(n2, pz)));
    const __m128d den = _mm_xor_pd(a, sign);
    ok = _mm_and_pd(ok, _mm_cmpngt_pd(num, _mm_mul_pd(_mm_mul_pd(dist, den), _mm_set1_pd(1 + 1e-9))));
    ok = _mm_and_pd(ok, _mm_cmpnlt_pd(num, _mm_mul_pd(_mm_mul_pd(eps, den), _mm_set1_pd(1 - 1e-9))));
    if (_mm_movemask_pd(ok) == 0)
      continue;
    const __m128d t = _mm_div_pd(num, den);
    ok = _mm_and_pd(ok, _mm_and_pd(_mm_cmpnlt_pd(t, eps), _mm_cmpngt_pd(t, dist)));
    if (_mm_movemask_pd(ok) == 0)
      continue;
    const int pa0 = axes[j], pa1 = axes[j + 1], qa0 = axes[Lanes + j], qa1 = axes[Lanes + j + 1];
    const __m128d hp = _mm_add_pd(_mm_set_pd(Pos[pa1], Pos[pa0]), _mm_mul_pd(t, _mm_set_pd(Dir[pa1], Dir[pa0])));
    const __m128d hq = _mm_add_pd(_mm_set_pd(Pos[qa1], Pos[qa0]), _mm_mul_pd(t, _mm_set_pd(Dir[qa1], Dir[qa0])));
    for (int i = 0; i < 3; ++i) {
      const __m128d bp = _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(b + 2 * i * Lanes + j))));
      const __m128d bq =
          _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(b + (2 * i + 1) * Lanes + j))));
      const __m128d lhs = _mm_mul_pd(_mm_sub_pd(_mm_load_pd(Field(G, Lanes, Q0 + i) + j), hq), bq);
      const __m128d rhs = _mm_mul_pd(_mm_sub_pd(_mm_load_pd(Field(G, Lanes, P0 + i) + j), hp), bp);
      ok = _mm_and_pd(ok, _mm_cmpngt_pd(lhs, rhs));
    }
    _mm_storeu_pd(T + j, t);
    _mm_storeu_pd(Num + j, num);
    _mm_storeu_pd(Den + j, den);
    mask |= static_cast<unsigned>(_mm_movemask_pd(ok)) << j;
  }
#else
  for (int j = 0; j < Lanes; ++j) {
    const double n0 = Field(G, Lanes, N0)[j], n1 = Field(G, Lanes, N1)[j], n2 = Field(G, Lanes, N2)[j];
    const double a = n0 * Dir[0] + n1 * Dir[1] + n2 * Dir[2];
    if (a > -EpsSmall)
      continue;
    const double num = Field(G, Lanes, D)[j] + (n0 * Pos[0] + n1 * Pos[1] + n2 * Pos[2]);
    const double den = -a;
    if (num > Distance * den * (1 + 1e-9) || num < Eps * den * (1 - 1e-9))
      continue;
    const double t = num / den;
    if (t < Eps || t > Distance)
      continue;
    const int pa = axes[j], qa = axes[Lanes + j];
    const double hp = Pos[pa] + t * Dir[pa], hq = Pos[qa] + t * Dir[qa];
    bool inside = true;
    for (int i = 0; i < 3; ++i)
      if ((Field(G, Lanes, Q0 + i)[j] - hq) * b[(2 * i + 1) * Lanes + j] >
          (Field(G, Lanes, P0 + i)[j] - hp) * b[2 * i * Lanes + j])
        inside = false;
    if (!inside)
      continue;
    T[j] = t;
    Num[j] = num;
    Den[j] = den;
    mask |= 1u << j;
  }
#endif
  return mask;
}

inline int Level(const std::byte* G, int Lanes, int Lane)
{
  return reinterpret_cast<const int32_t*>(G + LevelsAt * Lanes)[Lane];
}
inline int Index(const std::byte* G, int Lanes, int Lane)
{
  return reinterpret_cast<const int32_t*>(G + IndexAt * Lanes)[Lane];
}
inline PRTriangle Tri(const std::byte* G, int Lanes, int Lane)
{
  return reinterpret_cast<PRTriangle const*>(G + TrisAt * Lanes)[Lane];
}

}  // namespace leaf_lanes

class TRTriangleList {
public:
  int Count() const { return static_cast<int>(FList.size()); }
  PRTriangle GetTriangle(int Index) const { return FList[static_cast<size_t>(Index)]; }
  void Add(PRTriangle Tri) { FList.push_back(Tri); }
  void Clear() { FList.clear(); }
  const std::vector<PRTriangle>& Items() const { return FList; }

  // Every triangle whose level is at most Level, in list order; the last one accepted
  // wins, so the nearest hit is found and between equal distances the later triangle.
  // A shadow test stops at the first hit.
  bool RayCastIntersect(const TVector3d& RayPos, const TVector3d& RayDir, int Level, PRTriangle& Tri,
                        double& Distance, bool TestShadowOnly) const;
  // Larger first by the largest depth of the three vertices after Matrix (with the
  // perspective division), keeping the order of equal depths.
  void SotByZ(const TMatrix4& Matrix);
  // The depth SotByZ sorts a triangle by: z and w as TransformPointPerspective has them.
  static double DepthKey(const TRTriangle& Tri, const TMatrix4& Matrix)
  {
    double z = -HugeValue;
    for (const TVector3d& p : Tri.V) {
      const double r = p.x * Matrix[0][2] + p.y * Matrix[1][2] + p.z * Matrix[2][2] + Matrix[3][2];
      const double w = p.x * Matrix[0][3] + p.y * Matrix[1][3] + p.z * Matrix[2][3] + Matrix[3][3];
      z = std::max(z, std::fabs(w - 1) < Eps ? r : r / w);
    }
    return z;
  }

private:
  std::vector<PRTriangle> FList;
};
