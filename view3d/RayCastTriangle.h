// The triangles of the ray tracer: each model triangle copied once into a flat record
// with what the inner loop needs precomputed (plane, projection axis, edge coefficients
// of the inside test, interpolation vector), the ray record the search and the shading
// pass around, the ray/triangle test, and the sorted triangle list of one tree leaf.
#pragma once

#include "geometry/Vector3D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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

// What the inner loop of a tree leaf reads of a triangle, packed into one record kept in
// the leaf itself: the same numbers as the triangle's own, so the test answers alike.
struct TLeafTriangle {
  // First cache line: what rejects most triangles (level, back face, distance).
  double N[3];
  double D;
  int Level;
  int8_t PAxis, QAxis;
  // The p and q coordinates of the edges' end points V[1], V[2], V[0].
  double P[3], Q[3];
  float B[6];
  // Place in the leaf's sorted list: between hits at one distance the later one wins.
  int Index;
  PRTriangle Tri;

  TLeafTriangle(PRTriangle T, int AIndex);
};

// RayCastTriangle on the packed record.
inline bool RayCastLeafTriangle(const TLeafTriangle& T, const double* Pos, const double* Dir, double& Distance,
                                bool ShadowOnly)
{
  const double a = T.N[0] * Dir[0] + T.N[1] * Dir[1] + T.N[2] * Dir[2];
  if (a > -EpsSmall)
    return false;
  // t = num / -a; clearly out of [Eps, Distance] is told without the division.
  const double num = T.D + (T.N[0] * Pos[0] + T.N[1] * Pos[1] + T.N[2] * Pos[2]);
  const double b = -a;
  if (num > Distance * b * (1 + 1e-9) || num < Eps * b * (1 - 1e-9))
    return false;
  const double t = num / b;
  if (t < Eps || t > Distance)
    return false;
  const double hp = Pos[T.PAxis] + t * Dir[T.PAxis], hq = Pos[T.QAxis] + t * Dir[T.QAxis];
  for (int i = 0; i < 3; ++i)
    if ((T.Q[i] - hq) * T.B[2 * i + 1] > (T.P[i] - hp) * T.B[2 * i])
      return false;
  if (!ShadowOnly)
    Distance = t;
  return true;
}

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
