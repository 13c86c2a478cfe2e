/*
 * Works out scalar, vector, line, plane, triangle, ray and box geometry on plain records, with
 * results returned by value or written through reference parameters. Throughout, `*` between two
 * vectors is the dot product and `/` between two vectors is the cross product, so operand order
 * matters in the latter. Larger routines are built from smaller ones: the circle centre comes from
 * a line intersection, and box transforms use the component-wise minimum and maximum. The bool
 * routines report degenerate input through their result, so outputs are to be read only after
 * true. No state is kept between calls.
 */
#include "geometry/Routines3D.h"

#include "geometry/Matrix3D.h"
#include "geometry/Polynomial.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

TRanged RangeByCenter(double center, double delta) { return {center - delta, center + delta}; }

double NormalizeAngle180(double angle)
{
  // trunc drops whole turns towards zero, so r keeps the sign of angle and stays within one turn.
  // One correction is then enough: 270 becomes -90, while 540 leaves 180 and -540 leaves -180,
  // both of which stay as they are.
  const double r = angle - std::trunc(angle * (1.0 / 360)) * 360;
  if (r > 180)
    return r - 360;
  if (r < -180)
    return r + 360;
  return r;
}

double NormalizeAngle360(double angle)
{
  double r = angle < 0 ? angle + 360 : angle;
  while (r > 360)
    r -= 360;
  // The loop stops at exactly 360, so 720 arrives here as 360 and becomes 0. Values just short of
  // a full turn also snap to 0, which keeps angles that differ only by rounding from landing at
  // opposite ends of the range.
  return std::fabs(r - 360) < Eps ? 0 : r;
}

double NormalizeAngle2Pi(double angle)
{
  constexpr double twoPi = 2 * std::numbers::pi;
  // The remainder has the sign of angle, so a negative input needs the turn added below: -pi/2
  // becomes 3*pi/2.
  const double r = angle - std::trunc(angle * 0.5 / std::numbers::pi) * twoPi;
  if (r > twoPi)
    return r - twoPi;
  if (r < 0)
    return r + twoPi;
  return r;
}

bool IsEqualEps(double a, double b) { return std::fabs(b - a) < Eps; }
double MinOf3(double a, double b, double c) { return std::min({a, b, c}); }
double MaxOf3(double a, double b, double c) { return std::max({a, b, c}); }
bool InRangeEps(double value, double min, double max) { return min - Eps < value && value < max + Eps; }

// A NaN value fails both comparisons and is returned unchanged.
double ClampValue(double value, double min, double max)
{
  if (value < min)
    return min;
  if (value > max)
    return max;
  return value;
}

void ExchangeDoubles(double& a, double& b) { std::swap(a, b); }
void ExchangeVectors(TVector3d& a, TVector3d& b) { std::swap(a, b); }

bool VectorsEqual(const TVector3d& a, const TVector3d& b) { return a == b; }

bool VectorsEqualExact(const TVector3d& a, const TVector3d& b)
{
  // Despite the name this is a tolerance test: each component may differ by less than EpsSmall.
  return std::fabs(a.x - b.x) < EpsSmall && std::fabs(a.y - b.y) < EpsSmall && std::fabs(a.z - b.z) < EpsSmall;
}

bool IsZeroVector(const TVector3d& v) { return v.Empty(); }

bool PlanesEqual(const TPlane& p, const TPlane& q) { return std::fabs(p.d - q.d) < Eps && p.N == q.N; }

// For unit vectors the product is the cosine of the angle, which is flat near 0, so directions up
// to about sqrt(2 * Eps) radians apart pass. With other lengths the product no longer measures the
// angle.
bool VectorsParallel(const TVector3d& a, const TVector3d& b) { return std::fabs(a * b) > 1 - Eps; }

bool GabaritsIntersect(const TVector3d& min1, const TVector3d& max1, const TVector3d& min2, const TVector3d& max2)
{
  // One axis with a gap is enough to separate the boxes. The negated form also makes a NaN bound
  // count as a gap.
  for (int i = 0; i < 3; ++i)
    if (!(max2[i] + Eps > min1[i] && min2[i] - Eps < max1[i]))
      return false;
  return true;
}

void AbsVector(TVector3d& v) { v = VectorAbs(v); }
TVector3d VectorAbs(const TVector3d& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
void NegateVector(TVector3d& v) { v = -v; }
TVector3d VectorNegated(const TVector3d& v) { return -v; }

TVector3d VectorMaxComponents(const TVector3d& a, const TVector3d& b)
{
  return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

TVector3d VectorMinComponents(const TVector3d& a, const TVector3d& b)
{
  return {a.x >= b.x ? b.x : a.x, a.y >= b.y ? b.y : a.y, a.z >= b.z ? b.z : a.z};
}

// Only the upper side is limited: with s = 5, a component of 7 becomes 5 but -10 stays -10.
void CapVectorComponents(TVector3d& v, double s)
{
  for (int i = 0; i < 3; ++i)
    if (v[i] > s)
      v[i] = s;
}

void AddToVector(TVector3d& v, const TVector3d& a) { v = v + a; }
TVector3d AddVectors(const TVector3d& a, const TVector3d& b) { return a + b; }
void AddScalarToVector(TVector3d& v, double s) { v = v + s; }
void SubtractFromVector(TVector3d& v, const TVector3d& a) { v = v - a; }
TVector3d SubtractVectors(const TVector3d& a, const TVector3d& b) { return a - b; }
TVector3d VectorDifference(const TVector3d& a, const TVector3d& b) { return a - b; }
TVector2f SubtractVectors2f(const TVector2f& a, const TVector2f& b) { return {a.x - b.x, a.y - b.y}; }
TVector2f Vector2fDifference(const TVector2f& a, const TVector2f& b) { return SubtractVectors2f(a, b); }
// The product is complete before v is assigned, so a may be v itself, which squares each
// component.
void MultiplyVectorBy(TVector3d& v, const TVector3d& a) { v = MultiplyVectorComponents(v, a); }
TVector3d MultiplyVectorComponents(const TVector3d& a, const TVector3d& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
void ScaleVector(TVector3d& v, double s) { v = v * s; }
TVector3d VectorScaled(const TVector3d& v, double s) { return v * s; }
TVector3d VectorMultiplied(const TVector3d& v, double s) { return v * s; }
TVector3d MidPoint3D(const TVector3d& a, const TVector3d& b) { return (a + b) / 2.0; }
// t is not clamped, so values outside 0..1 extrapolate. At t = 1 the result can differ from b by
// rounding.
TVector3d LerpVectors(const TVector3d& a, const TVector3d& b, double t) { return a + (b - a) * t; }
TVector3d PointOnRay(const TVector3d& p, const TVector3d& d, double t) { return p + d * t; }
TVector3d VectorAddScaled(const TVector3d& p, const TVector3d& d, double t) { return p + d * t; }
TVector3d CombineVectors(const TVector3d& a, const TVector3d& b, double s, double t) { return a * s + b * t; }
// n has to be of unit length. With v = (1, -1, 0) and n = (0, 1, 0) the dot product is -1 and the
// result is (1, 1, 0).
TVector3d ReflectVector(const TVector3d& v, const TVector3d& n) { return v - n * (2 * (v * n)); }

int DominantAxis(const TVector3d& v)
{
  const TVector3d a = VectorAbs(v);
  // Both tests are strict, which settles ties: (2, 2, 1) gives 1, (3, 1, 3) gives 2, and the zero
  // vector gives 2.
  if (a.x > a.y && a.x > a.z)
    return 0;
  return a.y > a.z ? 1 : 2;
}

double VectorLength(const TVector3d& v) { return v.Length(); }
// The squares are formed in double, so a component such as 1e30f does not overflow before the root
// is taken.
float Vector2fLength(const TVector2f& v) { return static_cast<float>(std::sqrt(double(v.x) * v.x + double(v.y) * v.y)); }
double VectorLengthSqr(const TVector3d& v) { return v * v; }
void NormalizeVector(TVector3d& v) { v.Normalize(); }
TVector3d VectorNormalized(const TVector3d& v) { return v.NormalizeVec(); }

void NormalizeVector2f(TVector2f& v)
{
  const float k = 1.0f / Vector2fLength(v);
  v.x *= k;
  v.y *= k;
}

double DotProduct(const TVector3d& a, const TVector3d& b) { return a * b; }
TVector3d CrossProduct(const TVector3d& a, const TVector3d& b) { return a / b; }
TVector3d VectorCross(const TVector3d& a, const TVector3d& b) { return a / b; }
double VectorDistance(const TVector3d& a, const TVector3d& b) { return (a - b).Length(); }
float Vector2fDistance(const TVector2f& a, const TVector2f& b) { return Vector2fLength(SubtractVectors2f(a, b)); }
double VectorDistanceSqr(const TVector3d& a, const TVector3d& b) { return (a - b) * (a - b); }

double LineProjectionParam3D(const TVector3d& p, const TVector3d& a, const TVector3d& d)
{
  // Dividing by d * d makes the result a multiple of d, not a distance: with a at the origin, d =
  // (2, 0, 0) and p = (6, 5, 0) it is 12 / 4 = 3. A zero d gives NaN.
  return ((p - a) * d) / (d * d);
}

TVector3d ProjectPointOnLine3D(const TVector3d& p, const TVector3d& a, const TVector3d& d)
{
  return a + d * LineProjectionParam3D(p, a, d);
}

double DistanceToLine3D(const TVector3d& p, const TVector3d& a, const TVector3d& d)
{
  return (ProjectPointOnLine3D(p, a, d) - p).Length();
}

// The line's point comes first here and the projected point second, the reverse of
// ProjectPointOnLine3D. Both have the same type, so a swapped call compiles and projects the wrong
// point.
TVector3d ProjectPointOnUnitLine3D(const TVector3d& a, const TVector3d& p, const TVector3d& d)
{
  return a + d * ((p * d) - (d * a));
}

TVector3d PerpendicularComponent(const TVector3d& v, const TVector3d& d) { return v - d * (v * d); }

TVector3d ClosestPointOnSegment3D(const TVector3d& p, const TVector3d& a, const TVector3d& b)
{
  const TVector3d ab = b - a;
  // The parameter runs from 0 at a to 1 at b. The upper test below is written as a negation
  // because a plain t > 1 is false for NaN and would let it through to the result.
  double t = ((p - a) * ab) / (ab * ab);
  // A zero-length segment gives NaN here, which lands on 1: the point is A all the same.
  if (t < 0)
    t = 0;
  else if (!(t <= 1))
    t = 1;
  return a + ab * t;
}

double DistanceToSegment3D(const TVector3d& p, const TVector3d& a, const TVector3d& b)
{
  return (p - ClosestPointOnSegment3D(p, a, b)).Length();
}

// Planes satisfy N * x + d = 0, so d is negative when the plane lies on the side N points to. For
// N = (0, 0, 1) and d = -5 the point (0, 0, 7) gives 2. The value is a true distance only for a
// unit normal.
double PlaneSignedDistance(const TPlane& plane, const TVector3d& p) { return plane.N * p + plane.d; }
double DistanceToPlaneThrough(const TVector3d& p, const TVector3d& q, const TVector3d& n) { return (p - q) * n; }
double PointPlaneDistance(const TVector3d& p, const TVector3d& q, const TVector3d& n) { return (p - q) * n; }

TVector3d ProjectPointOnPlane(const TVector3d& p, const TPlane& plane)
{
  return p + plane.N * (-(plane.N * p) - plane.d);
}

double DistanceToPlane(const TVector3d& p, const TPlane& plane) { return (p - ProjectPointOnPlane(p, plane)).Length(); }

TPlane PlaneByNormalAndPoint(const TVector3d& n, const TVector3d& p) { return {n, -(p * n)}; }

TPlane PlaneBy3Points(const TVector3d& a, const TVector3d& b, const TVector3d& c)
{
  // The order of the points sets the orientation: they run counter-clockwise when seen from the
  // side the normal points to.
  const TVector3d n = TriangleNormal(a, b, c);
  return {n, -(a * n)};
}

double DistanceBetweenPlanes(const TPlane& p, const TPlane& q)
{
  // The same plane can be stored with either normal, which flips the sign of d as well, so opposed
  // normals need the sum. Planes z = 3 as (0, 0, 1), -3 and z = 5 as (0, 0, -1), 5 give |-3 + 5| =
  // 2.
  return p.N * q.N <= 0 ? std::fabs(p.d + q.d) : std::fabs(p.d - q.d);
}

bool IntersectPlanes(const TPlane& p, const TPlane& q, TVector3d& dir, TVector3d& point)
{
  // For unit normals the length of this product is the sine of the angle between the planes, so it
  // has to be tested before normalising removes that information.
  dir = p.N / q.N;
  if (dir.Length() <= Eps)
    return false;
  dir.Normalize();
  const TVector3d a = VectorAbs(dir);
  // The coordinate set to zero, and the two solved by Cramer's rule.
  int zero, u, v;
  // The coordinate where dir is largest is set to zero: the line surely crosses that coordinate
  // plane, and det, which equals that component of the cross product up to sign, is as far from
  // zero as possible.
  if (a.z > a.x && a.z > a.y) {
    zero = 2, u = 0, v = 1;
  } else if (a.x > a.y) {
    zero = 0, u = 1, v = 2;
  } else {
    zero = 1, u = 0, v = 2;
  }
  // For the planes x = 2 and y = 3, dir is (0, 0, 1), det is 1 and the point comes out as (2, 3,
  // 0).
  const double det = p.N[u] * q.N[v] - p.N[v] * q.N[u];
  point[u] = -(p.d * q.N[v] - q.d * p.N[v]) / det;
  point[v] = (p.d * q.N[u] - q.d * p.N[u]) / det;
  point[zero] = 0;
  return true;
}

bool LinePlaneParameter(const TVector3d& p, const TVector3d& d, const TVector3d& q, const TVector3d& n, double& t)
{
  const double a = d * n;
  if (a > Eps || a < -Eps) {
    t = ((q - p) * n) / a;
    return true;
  }
  return false;
}

bool IntersectLinePlaneParam(const TVector3d& p, const TVector3d& d, const TPlane& plane, double& t)
{
  const double a = plane.N * d;
  if (std::fabs(a) < Eps)
    return false;
  // t counts multiples of d: from the origin along (0, 0, 2) to the plane z = 5 it is 2.5. On the
  // parallel exit above t keeps its old value.
  t = -(plane.N * p + plane.d) / a;
  return true;
}

bool IntersectLinePlane(const TVector3d& p, const TVector3d& d, const TPlane& plane, TVector3d& point)
{
  double t = 0;
  if (!IntersectLinePlaneParam(p, d, plane, t))
    return false;
  // t may be negative, so a crossing behind p counts too; this treats p and d as a full line, not
  // a ray.
  point = p + d * t;
  return true;
}

double TriangleArea3D(const TVector3d& a, const TVector3d& b, const TVector3d& c)
{
  return ((b - a) / (c - a)).Length() / 2;
}

TVector3d TriangleNormal(const TVector3d& a, const TVector3d& b, const TVector3d& c)
{
  const TVector3d n = (b - a) / (c - a);
  // This length is twice the triangle's area, so the threshold concerns area: a very small
  // triangle falls back to ZAxis even when well shaped.
  const double len = n.Length();
  return len > EpsSmall ? n / len : ZAxis;
}

bool PointsCollinear3D(const TVector3d& a, const TVector3d& b, const TVector3d& c)
{
  // Compares twice the triangle's area with the tolerance, so coinciding points count as collinear
  // and the outcome depends on the triangle's size as well as its shape.
  return ((b - a) / (c - a)).Length() < 10 * Eps;
}

bool CircleBy3Points3D(const TVector3d& a, const TVector3d& b, const TVector3d& c, TVector3d& center,
                       TVector3d& normal)
{
  // Points a, b, c run counter-clockwise about this normal. It is written before the checks, so it
  // changes even when the result is false.
  normal = (b - a) / (c - b);
  if (normal.Empty())
    return false;
  normal.Normalize();
  const TVector3d ab = b - a, bc = c - b;
  if (ab.Empty() || bc.Empty())
    return false;
  // The perpendicular bisectors of AB and BC, within the circle's plane, meet at the centre.
  const TVector3d b1 = ab.NormalizeVec() / normal;
  // Unit directions make the parallel test in the line intersection depend on the angle between
  // the chords, not on their lengths. For (1, 0, 0), (0, 1, 0), (-1, 0, 0) the bisectors meet at
  // the origin.
  const TVector3d b2 = bc.NormalizeVec() / normal;
  return LinesIntersectionPoint3D(MidPoint3D(a, b), b1, MidPoint3D(b, c), b2, center);
}

bool IntersectLines3D(const TVector3d& p1, const TVector3d& d1, const TVector3d& p2, const TVector3d& d2, double& t1,
                      double& t2)
{
  const TVector3d n = VectorAbs(d1 / d2);
  // Solve in the coordinate plane the lines are least foreshortened in; check the third.
  int u, v, w;
  // u and v span the solving plane and w is left for the check. Dropping the axis with the largest
  // cross product component keeps den, which is that component up to sign, away from zero.
  if (n.z > Eps && n.z > n.x && n.z > n.y) {
    u = 0, v = 1, w = 2;
  } else if (n.y > Eps && n.y > n.x) {
    u = 0, v = 2, w = 1;
  } else if (n.x > Eps) {
    u = 1, v = 2, w = 0;
  } else {
    return false;
  }
  // For p1 = (0, 0, 0), d1 = (1, 0, 0), p2 = (3, -2, 0), d2 = (0, 1, 0): den = 1, du = -3, dv = 2,
  // so t1 = 3 and t2 = 2. Raising p2 to z = 1 keeps both parameters but fails the last test.
  const double den = d1[u] * d2[v] - d1[v] * d2[u];
  const double du = p1[u] - p2[u], dv = p1[v] - p2[v];
  t1 = (d2[u] * dv - d2[v] * du) / den;
  t2 = (d1[u] * dv - d1[v] * du) / den;
  return std::fabs((p1[w] + d1[w] * t1) - (p2[w] + d2[w] * t2)) < Eps;
}

bool LinesIntersectionPoint3D(const TVector3d& p1, const TVector3d& d1, const TVector3d& p2, const TVector3d& d2,
                              TVector3d& point)
{
  double t1 = 0, t2 = 0;
  if (!IntersectLines3D(p1, d1, p2, d2, t1, t2))
    return false;
  point = p1 + d1 * t1;
  return true;
}

bool RayTriangleIntersect(const TVector3d& origin, const TVector3d& dir, const TVector3d& v0, const TVector3d& v1,
                          const TVector3d& v2, double& t)
{
  // The edges are taken relative to v0, as the shared test expects; t must hold the current limit
  // on entry.
  return RayTriangleIntersectEdges(origin, dir, v0, v1 - v0, v2 - v0, t);
}

bool RayCylinderIntersect(const TVector3d& origin, const TVector3d& dir, double& t, double radius, double zMin,
                          double zMax)
{
  // The bounds, the squared radius and the ray parameters are held in single precision.
  const float zmin = static_cast<float>(zMin), zmax = static_cast<float>(zMax);
  const float r2 = static_cast<float>(radius * radius);
  // Tells whether a crossing with a cap's plane falls on the cap's disc, rim included.
  auto withinRadius = [&](float tc) {
    const TVector3d h = origin + dir * tc;
    return h.x * h.x + h.y * h.y <= r2;
  };
  bool hit = false;
  float tmin, tmax;
  if (std::fabs(dir.z) < EpsSmall) {
    if (origin.z > zmax || origin.z < zmin)
      return false;
    // A ray level with the caps never leaves the height range, so infinite limits let any finite
    // side root through the range test below.
    tmin = -std::numeric_limits<float>::infinity();
    tmax = std::numeric_limits<float>::infinity();
  } else {
    const float invZ = static_cast<float>(1 / dir.z);
    const float t1 = static_cast<float>((zmax - origin.z) * invZ);
    if (t1 > 0 && withinRadius(t1)) {
      t = t1;
      hit = true;
    }
    // The bottom cap when it is nearer than the top, or when the top was not hit: a ray
    // leaving the inside downwards exits through it.
    const float t2 = static_cast<float>((zmin - origin.z) * invZ);
    if (t2 > 0 && (t2 < t1 || !hit) && withinRadius(t2)) {
      t = t2;
      hit = true;
    }
    // The sign of dir.z decides which cap plane is crossed first, so the two parameters are sorted
    // into the interval where the ray is between zMin and zMax.
    tmin = std::fmin(t1, t2);
    tmax = std::fmax(t1, t2);
  }
  // The side: no finite root for a ray parallel to the axis.
  const double coeffs[3] = {origin.x * origin.x + origin.y * origin.y - r2, 2 * (origin.x * dir.x + origin.y * dir.y),
                            dir.x * dir.x + dir.y * dir.y};
  double roots[2];
  const int n = QuadraticRoots(coeffs, roots);
  double side = 0;
  if (MinNonNegativeRoot(roots, n, side)) {
    const float r = static_cast<float>(side);
    if (tmin <= r && r < tmax) {
      t = r;
      hit = true;
    }
  }
  return hit;
}

TVector3d ClosestPointInGabarits(const TVector3d& min, const TVector3d& max, const TVector3d& p)
{
  // A point inside the box passes through unchanged, which is what makes DistanceToGabarits zero
  // there.
  TVector3d r = p;
  for (int i = 0; i < 3; ++i) {
    if (r[i] < min[i])
      r[i] = min[i];
    else if (r[i] > max[i])
      r[i] = max[i];
  }
  return r;
}

double DistanceToGabarits(const TVector3d& min, const TVector3d& max, const TVector3d& p)
{
  return (p - ClosestPointInGabarits(min, max, p)).Length();
}

namespace {

// Replaces the box by the one around its transformed corners. All eight are needed: turning the
// unit square by 45 degrees sends two opposite corners to (0, 0) and (0, 1.41), which alone would
// give zero width. Successive rotations can enlarge the box, since each wraps the previous box and
// not its contents.
template <class Transform>
void TransformCorners(TVector3d& min, TVector3d& max, Transform transform)
{
  // Copies are needed because min and max are overwritten while the corners are still being built.
  const TVector3d lo = min, hi = max;
  min = max = transform(lo);
  for (int corner = 1; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of corner pick the high x, y and z, so 5 is (hi.x, lo.y, hi.z). Corner 0
    // already seeded both bounds, hence the loop starts at 1.
    const TVector3d c{(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z};
    const TVector3d tc = transform(c);
    min = VectorMinComponents(min, tc);
    max = VectorMaxComponents(max, tc);
  }
}

}  // namespace

void TransformGabarits(TVector3d& min, TVector3d& max, const TMatrix4& m)
{
  TransformCorners(min, max, [&](const TVector3d& p) { return TransformPoint(p, m); });
}

void TransformGabaritsPerspective(TVector3d& min, TVector3d& max, const TMatrix4& m)
{
  TransformCorners(min, max, [&](const TVector3d& p) { return TransformPointPerspective(p, m); });
}
