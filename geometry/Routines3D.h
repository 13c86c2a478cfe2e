// Free routines over the 3D records: scalars and angles, component-wise vector helpers,
// lengths, projections, planes and their intersections, lines in space, triangles, ray
// hits and boxes (gabarits).
//
// No state, no allocation, no exceptions: bad or degenerate input yields false, a fixed
// fallback or a NaN/infinity. Tolerance tests are strict (the difference has to be
// smaller than the tolerance).
#pragma once

#include "geometry/Vector3D.h"

// Scalars and angles.
TRanged RangeByCenter(double center, double delta);
// Degrees into [-180, 180].
double NormalizeAngle180(double angle);
// Degrees into [0, 360) for angles above -360; 360 is added once to a negative angle.
double NormalizeAngle360(double angle);
// Radians into [0, 2*pi].
double NormalizeAngle2Pi(double angle);
bool IsEqualEps(double a, double b);
double MinOf3(double a, double b, double c);
double MaxOf3(double a, double b, double c);
bool InRangeEps(double value, double min, double max);
// Min is tested first, so Min wins when it lies above Max.
double ClampValue(double value, double min, double max);
void ExchangeDoubles(double& a, double& b);
void ExchangeVectors(TVector3d& a, TVector3d& b);

// Comparisons.
bool VectorsEqual(const TVector3d& a, const TVector3d& b);
bool VectorsEqualExact(const TVector3d& a, const TVector3d& b);
bool IsZeroVector(const TVector3d& v);
// The same plane with the opposite orientation is not equal.
bool PlanesEqual(const TPlane& p, const TPlane& q);
// Unit vectors, parallel or opposite.
bool VectorsParallel(const TVector3d& a, const TVector3d& b);
// Boxes that touch or lie up to Eps apart intersect.
bool GabaritsIntersect(const TVector3d& min1, const TVector3d& max1, const TVector3d& min2, const TVector3d& max2);

// Component-wise helpers; the void ones work in place.
void AbsVector(TVector3d& v);
TVector3d VectorAbs(const TVector3d& v);
void NegateVector(TVector3d& v);
TVector3d VectorNegated(const TVector3d& v);
TVector3d VectorMaxComponents(const TVector3d& a, const TVector3d& b);
TVector3d VectorMinComponents(const TVector3d& a, const TVector3d& b);
// Each component greater than s becomes s.
void CapVectorComponents(TVector3d& v, double s);
void AddToVector(TVector3d& v, const TVector3d& a);
TVector3d AddVectors(const TVector3d& a, const TVector3d& b);
void AddScalarToVector(TVector3d& v, double s);
void SubtractFromVector(TVector3d& v, const TVector3d& a);
TVector3d SubtractVectors(const TVector3d& a, const TVector3d& b);
TVector3d VectorDifference(const TVector3d& a, const TVector3d& b);
TVector2f SubtractVectors2f(const TVector2f& a, const TVector2f& b);
TVector2f Vector2fDifference(const TVector2f& a, const TVector2f& b);
void MultiplyVectorBy(TVector3d& v, const TVector3d& a);
TVector3d MultiplyVectorComponents(const TVector3d& a, const TVector3d& b);
void ScaleVector(TVector3d& v, double s);
TVector3d VectorScaled(const TVector3d& v, double s);
TVector3d VectorMultiplied(const TVector3d& v, double s);
TVector3d MidPoint3D(const TVector3d& a, const TVector3d& b);
TVector3d LerpVectors(const TVector3d& a, const TVector3d& b, double t);
TVector3d PointOnRay(const TVector3d& p, const TVector3d& d, double t);
TVector3d VectorAddScaled(const TVector3d& p, const TVector3d& d, double t);
// a * s + b * t.
TVector3d CombineVectors(const TVector3d& a, const TVector3d& b, double s, double t);
TVector3d ReflectVector(const TVector3d& v, const TVector3d& n);
// The index of the largest absolute component; ties go to the later axis.
int DominantAxis(const TVector3d& v);

// Lengths and products. Normalising has no zero test.
double VectorLength(const TVector3d& v);
float Vector2fLength(const TVector2f& v);
double VectorLengthSqr(const TVector3d& v);
void NormalizeVector(TVector3d& v);
TVector3d VectorNormalized(const TVector3d& v);
void NormalizeVector2f(TVector2f& v);
double DotProduct(const TVector3d& a, const TVector3d& b);
TVector3d CrossProduct(const TVector3d& a, const TVector3d& b);
TVector3d VectorCross(const TVector3d& a, const TVector3d& b);
double VectorDistance(const TVector3d& a, const TVector3d& b);
float Vector2fDistance(const TVector2f& a, const TVector2f& b);
double VectorDistanceSqr(const TVector3d& a, const TVector3d& b);

// Lines through A with direction D (not necessarily of unit length unless stated).
double LineProjectionParam3D(const TVector3d& p, const TVector3d& a, const TVector3d& d);
TVector3d ProjectPointOnLine3D(const TVector3d& p, const TVector3d& a, const TVector3d& d);
double DistanceToLine3D(const TVector3d& p, const TVector3d& a, const TVector3d& d);
// D of unit length.
TVector3d ProjectPointOnUnitLine3D(const TVector3d& a, const TVector3d& p, const TVector3d& d);
// The part of V across the unit direction D.
TVector3d PerpendicularComponent(const TVector3d& v, const TVector3d& d);
// A segment of zero length yields A.
TVector3d ClosestPointOnSegment3D(const TVector3d& p, const TVector3d& a, const TVector3d& b);
double DistanceToSegment3D(const TVector3d& p, const TVector3d& a, const TVector3d& b);

// Planes.
double PlaneSignedDistance(const TPlane& plane, const TVector3d& p);
// Signed distance of P from the plane through Q with unit normal N.
double DistanceToPlaneThrough(const TVector3d& p, const TVector3d& q, const TVector3d& n);
double PointPlaneDistance(const TVector3d& p, const TVector3d& q, const TVector3d& n);
// The orthogonal foot for a unit normal.
TVector3d ProjectPointOnPlane(const TVector3d& p, const TPlane& plane);
double DistanceToPlane(const TVector3d& p, const TPlane& plane);
TPlane PlaneByNormalAndPoint(const TVector3d& n, const TVector3d& p);
// Collinear points give the plane with normal (0, 0, 1) through A.
TPlane PlaneBy3Points(const TVector3d& a, const TVector3d& b, const TVector3d& c);
// For parallel planes with unit normals.
double DistanceBetweenPlanes(const TPlane& p, const TPlane& q);
// The line common to two planes; false for parallel planes (dir then holds their short
// cross product, point is untouched).
bool IntersectPlanes(const TPlane& p, const TPlane& q, TVector3d& dir, TVector3d& point);
// Solves P + D*T on the plane through Q with normal N for T. Returns false, leaving T
// alone, when D is parallel to the plane within Eps.
bool LinePlaneParameter(const TVector3d& p, const TVector3d& d, const TVector3d& q, const TVector3d& n, double& t);
bool IntersectLinePlaneParam(const TVector3d& p, const TVector3d& d, const TPlane& plane, double& t);
bool IntersectLinePlane(const TVector3d& p, const TVector3d& d, const TPlane& plane, TVector3d& point);

// Triangles, circles and lines in space.
double TriangleArea3D(const TVector3d& a, const TVector3d& b, const TVector3d& c);
// (0, 0, 1) for a degenerate triangle.
TVector3d TriangleNormal(const TVector3d& a, const TVector3d& b, const TVector3d& c);
bool PointsCollinear3D(const TVector3d& a, const TVector3d& b, const TVector3d& c);
bool CircleBy3Points3D(const TVector3d& a, const TVector3d& b, const TVector3d& c, TVector3d& center,
                       TVector3d& normal);
// P1 + D1*T1 = P2 + D2*T2. Parallel lines: false, T1 and T2 untouched. Skew lines: false
// with T1 and T2 at the crossing of their projections.
bool IntersectLines3D(const TVector3d& p1, const TVector3d& d1, const TVector3d& p2, const TVector3d& d2, double& t1,
                      double& t2);
bool LinesIntersectionPoint3D(const TVector3d& p1, const TVector3d& d1, const TVector3d& p2, const TVector3d& d2,
                              TVector3d& point);
// A hit at 0 < t < T replaces T; callers start T large and keep the nearest hit over many
// triangles.
bool RayTriangleIntersect(const TVector3d& origin, const TVector3d& dir, const TVector3d& v0, const TVector3d& v1,
                          const TVector3d& v2, double& t);
// The same test with the edges e1 = v1 - v0 and e2 = v2 - v0 given, for callers that keep
// them: it answers exactly as the form above.
inline bool RayTriangleIntersectEdges(const TVector3d& origin, const TVector3d& dir, const TVector3d& v0,
                                      const TVector3d& e1, const TVector3d& e2, double& t)
{
  const TVector3d p = dir / e2;
  const double det = e1 * p;
  if (std::fabs(det) < Eps)
    return false;
  const double inv = 1 / det;
  const TVector3d s = origin - v0;
  const double u = (s * p) * inv;
  if (u < 0 || u > 1)
    return false;
  const TVector3d q = s / e1;
  const double v = (dir * q) * inv;
  if (v < -EpsSmall || u + v > 1 + EpsSmall)
    return false;
  const double hit = (e2 * q) * inv;
  if (!(hit > 0 && hit < t))
    return false;
  t = hit;
  return true;
}
// The finite cylinder about the Z axis between zMin and zMax, caps included. A hit always
// overwrites T.
bool RayCylinderIntersect(const TVector3d& origin, const TVector3d& dir, double& t, double radius, double zMin,
                          double zMax);

// Boxes (gabarits).
TVector3d ClosestPointInGabarits(const TVector3d& min, const TVector3d& max, const TVector3d& p);
// 0 inside.
double DistanceToGabarits(const TVector3d& min, const TVector3d& max, const TVector3d& p);
// The axis-aligned box around the eight transformed corners.
void TransformGabarits(TVector3d& min, TVector3d& max, const TMatrix4& m);
void TransformGabaritsPerspective(TVector3d& min, TVector3d& max, const TMatrix4& m);
