// The 2D records' methods and the free point, line and circle routines.
#include "geometry/Geometry2D.h"

#include "geometry/Matrix3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Computes plane affine transforms, bounds, projections, intersections and chord counts in plain
// double arithmetic, with tolerances deciding the near-degenerate cases. Lines are handled
// parametrically: the parameter solvers for line pairs and for a line with a circle do the work,
// and the wrappers turn parameters into points or restrict them to a segment. Three-point circle
// centres reuse the line solver on perpendicular bisectors. Matrix composition, inversion and
// decomposition share one row-vector layout, so changing a sign or index in one of them means
// changing the others. Nothing is kept between calls.
constexpr double Pi = std::numbers::pi;

// The decompositions below share this test, so angle, scale and skew are taken from the same axis
// image for a given matrix. It also guards their divisions by a squared or plain length.
bool ColumnPresent(double a, double b) { return std::fabs(a) >= Eps || std::fabs(b) >= Eps; }

}  // namespace

// Builds the exception without throwing it; the caller has to throw the result. The element is not
// examined.
E2DError E2DError::CreateInvalidElType(const T2DElement* /*obj*/) { return E2DError("Invalid element type"); }

double T2DPoint::GetCoord(int index) const
{
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    default:
      throw Exception("Invalid axis");
  }
}

void T2DPoint::SetCoord(int index, double value)
{
  switch (index) {
    case 0:
      x = value;
      break;
    case 1:
      y = value;
      break;
    default:
      throw Exception("Invalid axis");
  }
}

// Equality within a tolerance is not transitive: a may equal b and b equal c while a differs from
// c. Unsuitable as a key for hashing or sorting.
bool operator==(const T2DPoint& a, const T2DPoint& b) { return PointsEqual2D(a, b); }

T2DPoint operator*(const T2DPoint& a, const T2DMatrix& m) { return TransformPoint2D(a, m); }

bool operator==(const T2DMatrix& a, const T2DMatrix& b)
{
  return std::fabs(a.m11 - b.m11) < EpsSmall && std::fabs(a.m21 - b.m21) < EpsSmall &&
         std::fabs(a.m31 - b.m31) < EpsSmall && std::fabs(a.m12 - b.m12) < EpsSmall &&
         std::fabs(a.m22 - b.m22) < EpsSmall && std::fabs(a.m32 - b.m32) < EpsSmall;
}

double T2DMatrix::GetAngleRotation() const
{
  if (ColumnPresent(m11, m12)) {
    const double r = std::sqrt(m11 * m11 + m12 * m12);
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp. acos
    // yields 0..pi, so the sign comes from m12: a quarter turn has m11 = 0, m12 = 1 and gives
    // +pi/2.
    const double a = std::acos(std::clamp(m11 / r, -1.0, 1.0));
    return m12 > 0 ? a : -a;
  }
  if (ColumnPresent(m21, m22)) {
    // The second column is the image of the y axis: (-sin, cos) of the angle.
    return std::atan2(-m21, m22);
  }
  return 0;
}

TVector2d T2DMatrix::GetScale() const
{
  const double det = m11 * m22 - m12 * m21;
  if (ColumnPresent(m11, m12)) {
    const double sx = std::sqrt(m11 * m11 + m12 * m12);
    // The first factor is a length and so positive; a mirror shows up as a negative second factor.
    // Scaling by (2, -3) gives det = -6 and the result (2, -3), while (-2, 3) also gives (2, -3),
    // with the half turn reported by GetAngleRotation.
    return {sx, det / sx};
  }
  if (ColumnPresent(m21, m22)) {
    const double sy = std::sqrt(m21 * m21 + m22 * m22);
    return {det / sy, sy};
  }
  return {0, 0};
}

TVector2d T2DMatrix::GetScrew() const
{
  // Zero when the images of the two axes are perpendicular. Dividing by the squared length of one
  // image gives the shear as a multiple of it: images (1, 0) and (1, 1) give 1 / 1, a skew of
  // pi/4.
  const double dot = m11 * m21 + m12 * m22;
  if (ColumnPresent(m11, m12)) {
    return {std::atan(dot / (m11 * m11 + m12 * m12)), 0};
  }
  if (ColumnPresent(m21, m22)) {
    return {0, std::atan(dot / (m21 * m21 + m22 * m22))};
  }
  return {0, 0};
}

TMatrix4 T2DMatrix::To3D() const
{
  TMatrix4 r = IdentityMatrix;
  r[0][0] = m11;
  r[1][0] = m21;
  r[3][0] = m31;
  r[0][1] = m12;
  r[1][1] = m22;
  r[3][1] = m32;
  return r;
}

TMatrix4 T2DMatrix::To3DNonReflected(double middleZ) const
{
  TMatrix4 r = To3D();
  if (IsReflected()) {
    r = MultiplyMatrices(CreateTranslationMatrix(0, 0, -2 * middleZ), r);
    // The -1 in z negates the determinant once more, which cancels the mirror; the translation and
    // the half turn leave its sign alone.
    r = MultiplyMatrices(CreateScaleMatrix(1, 1, -1), r);
    r = MultiplyMatrices(CreateRotationMatrixY(Pi), r);
  }
  return r;
}

// Expects Left <= Right and Bottom <= Top. A default or nulled rectangle already holds the origin:
// adding (5, 5) to it gives 0..5, not a single point. To bound points alone, set both corners from
// the first one.
void T2DRect::AddPoint(const T2DPoint& p)
{
  Left = std::min(Left, p.x);
  Right = std::max(Right, p.x);
  Bottom = std::min(Bottom, p.y);
  Top = std::max(Top, p.y);
}

void T2DRect::Union(const T2DRect& r)
{
  // The accessors order R's corners, so R may be inverted; this rectangle's own fields are not
  // reordered.
  AddPoint(r.GetLeftBottom());
  AddPoint(r.GetRightTop());
}

bool T2DRect::IsInside(const T2DPoint& p) const
{
  return Left - Eps < p.x && p.x < Right + Eps && Bottom - Eps < p.y && p.y < Top + Eps;
}

T2DPoint T2DRect::GetLeftBottom() const { return {std::min(Left, Right), std::min(Bottom, Top)}; }
T2DPoint T2DRect::GetRightTop() const { return {std::max(Left, Right), std::max(Bottom, Top)}; }
T2DPoint T2DRect::GetLeftTop() const { return {std::min(Left, Right), std::max(Bottom, Top)}; }
T2DPoint T2DRect::GetRightBottom() const { return {std::max(Left, Right), std::min(Bottom, Top)}; }

bool T2DPointList::FindClosestPoint(const T2DPoint& pos, double distance, T2DPoint& dest) const
{
  bool found = false;
  for (int i = 0; i < FCount; ++i) {
    const double d = PointDistance2D(pos, FItems[i]);
    if (d < distance) {
      // The by-value limit doubles as the best distance so far; the strict comparison keeps the
      // earlier point on a tie.
      distance = d;
      dest = FItems[i];
      found = true;
    }
  }
  return found;
}

T2DMatrix MakeTranslateMatrix2D(double dx, double dy) { return {1, 0, dx, 0, 1, dy}; }

T2DMatrix MakeScaleMatrix2D(double sx, double sy) { return {sx, 0, 0, 0, sy, 0}; }

T2DMatrix MakeRotateMatrix2D(double angle)
{
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {c, -s, 0, s, c, 0};
}

// Order matters: with A a translation by (10, 0) and B a quarter turn, (1, 0) goes to (0, 1) and
// then (10, 1); swapped, it ends at (0, 11). The result is built in a local, so it may be assigned
// back to either argument.
T2DMatrix MultiplyMatrix2D(const T2DMatrix& a, const T2DMatrix& b)
{
  T2DMatrix r;
  r.m11 = a.m11 * b.m11 + a.m21 * b.m12;
  r.m12 = a.m12 * b.m11 + a.m22 * b.m12;
  r.m21 = a.m11 * b.m21 + a.m21 * b.m22;
  r.m22 = a.m12 * b.m21 + a.m22 * b.m22;
  r.m31 = a.m11 * b.m31 + a.m21 * b.m32 + a.m31;
  r.m32 = a.m12 * b.m31 + a.m22 * b.m32 + a.m32;
  return r;
}

double MatrixDeterminant2D(const T2DMatrix& m) { return m.m11 * m.m22 - m.m21 * m.m12; }

T2DMatrix InvertMatrix2D(const T2DMatrix& m)
{
  const double det = MatrixDeterminant2D(m);
  if (std::fabs(det) <= EpsTiny) {
    // A singular matrix is not reported; a caller that must tell it from a real identity has to
    // check the determinant itself.
    return IdentityMatrix2D;
  }
  const double k = 1.0 / det;
  T2DMatrix r;
  r.m11 = m.m22 * k;
  r.m21 = -m.m21 * k;
  r.m31 = (m.m21 * m.m32 - m.m31 * m.m22) * k;
  r.m12 = -m.m12 * k;
  r.m22 = m.m11 * k;
  r.m32 = -(m.m11 * m.m32 - m.m31 * m.m12) * k;
  return r;
}

// Undoes To3D. Anything the 3D matrix does with z, and its last column, is dropped.
T2DMatrix Matrix4ToMatrix2D(const TMatrix4& m) { return {m[0][0], m[1][0], m[3][0], m[0][1], m[1][1], m[3][1]}; }

TMatrix4 Matrix2DToMatrix4(const T2DMatrix& m) { return m.To3D(); }

T2DPoint TransformPoint2D(const T2DPoint& p, const T2DMatrix& m)
{
  return {p.x * m.m11 + p.y * m.m21 + m.m31, p.x * m.m12 + p.y * m.m22 + m.m32};
}

// Takes the dot products of V with the images of the x and y axes. For a pure rotation the
// transpose is the inverse, so this turns V back.
T2DPoint TransformVectorTransposed2D(const T2DPoint& v, const T2DMatrix& m)
{
  return {v.x * m.m11 + v.y * m.m12, v.x * m.m21 + v.y * m.m22};
}

double DotProduct2D(const T2DPoint& a, const T2DPoint& b) { return a.x * b.x + a.y * b.y; }

double CrossProduct2D(const T2DPoint& a, const T2DPoint& b) { return a.x * b.y - a.y * b.x; }

// Coincident points give 0. Straight down, atan2 returns -pi/2, which becomes 3*pi/2.
double DirectionAngle2D(const T2DPoint& p1, const T2DPoint& p2)
{
  double a = std::atan2(p2.y - p1.y, p2.x - p1.x);
  if (a < 0) {
    a += 2 * Pi;
  }
  // A tiny negative angle would round up to exactly 2*pi.
  return a >= 2 * Pi ? 0 : a;
}

T2DPoint MinPoint2D(const T2DPoint& a, const T2DPoint& b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }

T2DPoint MaxPoint2D(const T2DPoint& a, const T2DPoint& b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

bool PointInRect2D(const T2DPoint& p, const T2DPoint& min, const T2DPoint& max)
{
  return min.x - Eps < p.x && p.x < max.x + Eps && min.y - Eps < p.y && p.y < max.y + Eps;
}

void NormalizeVector2D(T2DPoint& v) { v.Normalize(); }

T2DPoint NegateVector2D(const T2DPoint& v) { return {-v.x, -v.y}; }

T2DPoint AbsVector2D(const T2DPoint& v) { return {std::fabs(v.x), std::fabs(v.y)}; }

T2DPoint AddPoints2D(const T2DPoint& a, const T2DPoint& b) { return a + b; }

T2DPoint SubtractPoints2D(const T2DPoint& a, const T2DPoint& b) { return a - b; }

T2DPoint MiddlePoint2D(const T2DPoint& a, const T2DPoint& b) { return (a + b) / 2.0; }

// This form returns P1 exactly at t = 0 and P2 exactly at t = 1; t outside 0..1 extrapolates.
T2DPoint LerpPoints2D(const T2DPoint& p1, const T2DPoint& p2, double t) { return p1 * (1 - t) + p2 * t; }

T2DPoint CombinePoints2D(const T2DPoint& p1, const T2DPoint& p2, double k1, double k2) { return p1 * k1 + p2 * k2; }

T2DPoint ScaleVector2D(const T2DPoint& v, double s) { return v * s; }

T2DPoint MovePointAlong2D(const T2DPoint& p, const T2DPoint& dir, double t) { return p + dir * t; }

T2DPoint VectorFromAngle2D(double len, double angle) { return {len * std::cos(angle), len * std::sin(angle)}; }

T2DPoint PolarPoint2D(const T2DPoint& p, double dist, double angle) { return p + VectorFromAngle2D(dist, angle); }

T2DPoint PointTowards2D(const T2DPoint& p1, const T2DPoint& p2, double dist)
{
  const T2DPoint d = p2 - p1;
  const double len = d.Length();
  if (len < Eps) {
    throw E2DError("Invalid direction point");
  }
  // Dist is not limited to the gap between the points: a larger one passes P2, a negative one
  // moves away from it.
  return p1 + d * (dist / len);
}

T2DPoint RotateVector2D(const T2DPoint& v, double angle)
{
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

T2DPoint RotatePoint2D(const T2DPoint& center, const T2DPoint& p, double angle)
{
  return center + RotateVector2D(p - center, angle);
}

void ExchangePoints2D(T2DPoint& a, T2DPoint& b) { std::swap(a, b); }

// Here / is the cross product, not a division. For P1 = (0, 0), P2 = (1, 0), P3 = (0, 1) it gives
// 0*0 - 1*1 = -1, so left is negative. The magnitude is twice the triangle's area, not a distance.
double SideOfLine2D(const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& p3) { return (p3 - p1) / (p2 - p1); }

T2DPoint ProjectPointToLine2D(const T2DPoint& p, const T2DPoint& origin, const T2DPoint& dir)
{
  const double len2 = VectorLengthSqr2D(dir);
  if (len2 < EpsSmall) {
    return origin;
  }
  // Dividing by the squared length lets Dir have any length. A nearly zero Dir has no line to
  // project on, so the origin stands in for it above.
  return origin + dir * (((p - origin) * dir) / len2);
}

T2DPoint ProjectPointToSegment2D(const T2DPoint& p, const T2DPoint& a, const T2DPoint& b)
{
  const T2DPoint d = b - a;
  const double len2 = VectorLengthSqr2D(d);
  if (len2 < EpsSmall) {
    return a;
  }
  // Clamping moves a foot beyond either end to that end.
  const double t = std::clamp(((p - a) * d) / len2, 0.0, 1.0);
  return a + d * t;
}

double DistanceToSegment2D(const T2DPoint& p, const T2DPoint& a, const T2DPoint& b)
{
  return PointDistance2D(p, ProjectPointToSegment2D(p, a, b));
}

double DistanceToLine2D(const T2DPoint& p, const T2DPoint& origin, const T2DPoint& dir)
{
  return PointDistance2D(p, ProjectPointToLine2D(p, origin, dir));
}

// Intersects the perpendicular bisectors of P1P2 and P2P3. Collinear points, or P3 equal to P1,
// make them parallel and give false. For (0, 0), (2, 0), (2, 2) the bisector from (1, 0) along (0,
// -2) is met at t1 = -0.5, giving the centre (1, 1).
bool CircleCenterBy3Points2D(const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& p3, T2DPoint& center)
{
  const T2DPoint a = p2 - p1;
  const T2DPoint b = p3 - p2;
  if (a.Length() < Eps || b.Length() < Eps) {
    return false;
  }
  const T2DPoint m1 = MiddlePoint2D(p1, p2);
  const T2DPoint d1{a.y, -a.x};
  double t1 = 0;
  if (!IntersectLinesParam2D(m1, d1, MiddlePoint2D(p2, p3), T2DPoint{b.y, -b.x}, t1)) {
    return false;
  }
  center = m1 + d1 * t1;
  return true;
}

bool IntersectLinesParams2D(const T2DPoint& p1, const T2DPoint& d1, const T2DPoint& p2, const T2DPoint& d2,
                            double& t1, double& t2)
{
  // Crossing P1 + D1*T1 = P2 + D2*T2 with one direction removes that direction's unknown. The
  // determinant grows with both direction lengths, so the parallel test depends on how long the
  // directions are unless they are unit vectors.
  const double c = d1 / d2;
  if (std::fabs(c) <= Eps) {
    return false;
  }
  const T2DPoint w = p2 - p1;
  t1 = (w / d2) / c;
  t2 = (w / d1) / c;
  return true;
}

bool IntersectLinesParam2D(const T2DPoint& p1, const T2DPoint& d1, const T2DPoint& p2, const T2DPoint& d2,
                           double& t1)
{
  double t2 = 0;
  return IntersectLinesParams2D(p1, d1, p2, d2, t1, t2);
}

bool IntersectLines2D(const T2DPoint& a1, const T2DPoint& a2, const T2DPoint& b1, const T2DPoint& b2, T2DPoint& p)
{
  const T2DPoint d1 = a2 - a1;
  double t1 = 0;
  if (!IntersectLinesParam2D(a1, d1, b1, b2 - b1, t1)) {
    return false;
  }
  p = a1 + d1 * t1;
  return true;
}

bool IntersectSegments2D(const T2DPoint& a1, const T2DPoint& a2, const T2DPoint& b1, const T2DPoint& b2,
                         T2DPoint& p)
{
  const double la = PointDistance2D(a1, a2);
  const double lb = PointDistance2D(b1, b2);
  if (la < Eps || lb < Eps) {
    return false;
  }
  // With unit directions the parameters are distances along the segments, so Eps at the ends is a
  // length, and the parallel test compares the sine of the angle. Collinear segments yield false
  // even when they overlap.
  const T2DPoint ua = (a2 - a1) / la;
  const T2DPoint ub = (b2 - b1) / lb;
  double t1 = 0, t2 = 0;
  if (!IntersectLinesParams2D(a1, ua, b1, ub, t1, t2)) {
    return false;
  }
  if (-Eps < t1 && t1 < la + Eps && -Eps < t2 && t2 < lb + Eps) {
    p = a1 + ua * t1;
    return true;
  }
  return false;
}

int IntersectLineCircleParams2D(const T2DPoint& p, const T2DPoint& dir, const T2DPoint& center, double r,
                                double& t1, double& t2)
{
  const double len = dir.Length();
  const T2DPoint u = dir / len;
  const T2DPoint w = p - center;
  const double c = u * w;
  // Equals r*r minus the squared distance from the centre to the line, so the tolerance for
  // tangency applies to squared lengths. Roots are found along the unit direction, then divided by
  // len to suit Dir as passed: P = (0, 0), Dir = (2, 0), centre (5, 0), r = 3 gives disc = 9, t1 =
  // 1, t2 = 4.
  const double disc = c * c - (w * w - r * r);
  if (disc > EpsSmall) {
    const double s = std::sqrt(disc);
    t1 = (-c - s) / len;
    t2 = (s - c) / len;
    return 2;
  }
  if (disc < -EpsSmall) {
    return 0;
  }
  // Also a zero direction ends here with non-finite values: no usable parameter.
  if (!std::isfinite(disc)) {
    return 0;
  }
  // T2 keeps its old value for a tangent.
  t1 = -c / len;
  return 1;
}

int IntersectLineCircle2D(const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& center, double r, T2DPoint& q1,
                          T2DPoint& q2)
{
  const T2DPoint d = p2 - p1;
  double t1 = 0, t2 = 0;
  const int n = IntersectLineCircleParams2D(p1, d, center, r, t1, t2);
  if (n >= 1) {
    q1 = p1 + d * t1;
  }
  if (n == 2) {
    q2 = p1 + d * t2;
  }
  return n;
}

int IntersectSegmentCircle2D(const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& center, double r,
                             T2DPoint& q1, T2DPoint& q2)
{
  const T2DPoint d = p2 - p1;
  double t[2] = {0, 0};
  const int n = IntersectLineCircleParams2D(p1, d, center, r, t[0], t[1]);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    // The tolerance is a fraction of the segment's length, not a distance. The first hit kept goes
    // to Q1, so a segment starting inside the circle and leaving it returns its exit there; a
    // result of 1 therefore need not mean tangency.
    if (-EpsSmall < t[i] && t[i] < 1 + EpsSmall) {
      (kept == 0 ? q1 : q2) = p1 + d * t[i];
      ++kept;
    }
  }
  return kept;
}

int IntersectCircles2D(const T2DPoint& c1, double r1, const T2DPoint& c2, double r2, T2DPoint& q1, T2DPoint& q2)
{
  const T2DPoint d = c2 - c1;
  const double dist2 = d * d;
  if ((r1 + r2) * (r1 + r2) + Eps < dist2) {
    return 0;
  }
  // Must come before the divisions by the centre distance below. Concentric circles either
  // coincide or have no common point.
  if (std::fabs(d.x) <= Eps && std::fabs(d.y) <= Eps) {
    return std::fabs(r1 - r2) < EpsSmall ? -1 : 0;
  }
  const double dist = std::sqrt(dist2);
  const double gap = r1 + r2 - dist;
  if (gap <= -Eps) {
    return 0;
  }
  // Touching from outside: the point lies on the line of centres, R1 from C1.
  if (gap <= Eps) {
    q1 = c1 + d * (r1 / dist);
    return 1;
  }
  // The larger circle first (the first one on a tie).
  const bool firstLarger = r1 >= r2;
  const double a = firstLarger ? r1 : r2;
  const double b = firstLarger ? r2 : r1;
  const T2DPoint o = firstLarger ? c1 : c2;
  const T2DPoint dd = firstLarger ? d : -d;
  if (a + Eps < dist + b) {
    // Distance from the larger circle's centre to the common chord, measured along the line of
    // centres. Radii 5 and 5 with centres 6 apart give foot = 36 / 12 = 3 and h = 4, the points
    // (3, -4) and (3, 4) when C1 is the origin and C2 is (6, 0). Q1 lies to the right of the
    // direction from the larger circle to the smaller, so which radius is larger affects the
    // order. The max guards the root against rounding below zero.
    const double foot = (a * a - b * b + dist2) / (2 * dist);
    const T2DPoint f = o + dd * (foot / dist);
    const double h = std::sqrt(std::max(0.0, a * a - foot * foot));
    const T2DPoint n{dd.y, -dd.x};
    q1 = f + n * (h / dist);
    q2 = f - n * (h / dist);
    return 2;
  }
  // The smaller circle lies wholly inside the larger. What remains is touching from inside, at
  // distance a from the larger centre: radii 5 and 2 with centres 3 apart meet at 5.
  if (dist + b <= a - Eps) {
    return 0;
  }
  q1 = o + dd * (a / dist);
  return 1;
}

int ArcSegmentCount(int minCount, int maxCount, double tol, double radius, double angle)
{
  double step;
  if (tol > radius) {
    step = Pi / 2;
  } else {
    // Written negated so that NaN is raised to Eps too, along with zero and negative tolerances.
    if (!(tol > Eps)) {
      tol = Eps;
    }
    // A chord spanning the angle s leaves its arc by radius * (1 - cos(s / 2)); this solves for s.
    // Radius 1 and Tol 0.5 give s = 2*pi/3, three chords for a full circle.
    step = 2 * std::acos(1 - tol / radius);
  }
  const double count = std::nearbyint(angle / step);
  // A degenerate radius or sweep gives no number: the fewest chords then.
  if (std::isnan(count) || count < minCount) {
    return minCount;
  }
  // Compared while still a double: a huge count would not fit an int in the cast below.
  if (count > maxCount) {
    return maxCount;
  }
  return static_cast<int>(count);
}
