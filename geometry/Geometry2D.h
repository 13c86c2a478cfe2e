// Plane geometry: the point, matrix and rectangle records, the point list and the free
// routines for points, vectors, matrices, lines, segments and circles. Angles are in
// radians, counter-clockwise positive, with y pointing up. A matrix maps a row vector:
// (x, y) -> (x*m11 + y*m21 + m31, x*m12 + y*m22 + m32).
#pragma once

#include "geometry/FastList.h"
#include "geometry/Vector3D.h"
#include "platform/Exception.h"

#include <cmath>

class T2DElement;

// The exception of the 2D geometry.
class E2DError : public Exception {
public:
  using Exception::Exception;
  // "Invalid element type": an element of a type the operation cannot handle.
  static E2DError CreateInvalidElType(const T2DElement* obj);
};

struct T2DMatrix;

// A point or a vector of the plane.
struct T2DPoint {
  double x = 0, y = 0;

  constexpr T2DPoint() = default;
  constexpr T2DPoint(double ax, double ay) : x(ax), y(ay) {}
  constexpr explicit T2DPoint(const TVector3d& pos) : x(pos.x), y(pos.y) {}
  static constexpr T2DPoint Create(double ax, double ay) { return {ax, ay}; }
  static constexpr T2DPoint Create(const TVector3d& pos) { return T2DPoint(pos); }

  double Length() const { return std::sqrt(x * x + y * y); }
  // No guard for the zero vector.
  void Normalize()
  {
    const double k = 1.0 / Length();
    x *= k;
    y *= k;
  }
  constexpr void Invert()
  {
    x = -x;
    y = -y;
  }
  constexpr void Scale(double value)
  {
    x *= value;
    y *= value;
  }
  bool Empty() const { return std::fabs(x) < Eps && std::fabs(y) < Eps; }
  constexpr TVector3d ToVector() const { return {x, y, 0}; }
  constexpr T2DPoint PerpCCW() const { return {-y, x}; }
  constexpr T2DPoint PerpCW() const { return {y, -x}; }
  // 0 is x, 1 is y; any other index raises "Invalid axis".
  double GetCoord(int index) const;
  void SetCoord(int index, double value);
};

using P2DPoint = T2DPoint*;

// Equal within Eps in each coordinate.
bool operator==(const T2DPoint& a, const T2DPoint& b);
inline bool operator!=(const T2DPoint& a, const T2DPoint& b) { return !(a == b); }
constexpr T2DPoint operator-(const T2DPoint& a) { return {-a.x, -a.y}; }
constexpr T2DPoint operator+(const T2DPoint& a, const T2DPoint& b) { return {a.x + b.x, a.y + b.y}; }
constexpr T2DPoint operator-(const T2DPoint& a, const T2DPoint& b) { return {a.x - b.x, a.y - b.y}; }
constexpr T2DPoint operator+(const T2DPoint& a, double s) { return {a.x + s, a.y + s}; }
constexpr T2DPoint operator-(const T2DPoint& a, double s) { return {a.x - s, a.y - s}; }
constexpr T2DPoint operator*(const T2DPoint& a, double s) { return {a.x * s, a.y * s}; }
constexpr T2DPoint operator/(const T2DPoint& a, double s) { return {a.x / s, a.y / s}; }
// Dot product.
constexpr double operator*(const T2DPoint& a, const T2DPoint& b) { return a.x * b.x + a.y * b.y; }
// Cross product.
constexpr double operator/(const T2DPoint& a, const T2DPoint& b) { return a.x * b.y - a.y * b.x; }

// A plane affine transform in the row-vector convention of TMatrix4; (m31, m32) is the
// translation.
struct T2DMatrix {
  double m11 = 0, m21 = 0, m31 = 0, m12 = 0, m22 = 0, m32 = 0;

  bool IsReflected() const { return m11 * m22 - m21 * m12 < 0; }
  constexpr TVector2d GetTranslate() const { return {m31, m32}; }
  // Decomposition into rotation, scale and skew.
  double GetAngleRotation() const;
  TVector2d GetScale() const;
  TVector2d GetScrew() const;
  // The plane part placed in a 3D matrix; z passes unchanged.
  TMatrix4 To3D() const;
  // To3D, with a mirror turned into a half turn about Y and a reflection of z about
  // z = MiddleZ, so the result never mirrors.
  TMatrix4 To3DNonReflected(double middleZ) const;
};

// Each element within EpsSmall.
bool operator==(const T2DMatrix& a, const T2DMatrix& b);
inline bool operator!=(const T2DMatrix& a, const T2DMatrix& b) { return !(a == b); }

inline constexpr T2DMatrix IdentityMatrix2D{1, 0, 0, 0, 1, 0};

T2DPoint operator*(const T2DPoint& a, const T2DMatrix& m);

// Axis-aligned rectangle; y grows upwards. The fields are not normalised, the corner
// accessors are.
struct T2DRect {
  double Left = 0, Bottom = 0, Right = 0, Top = 0;

  static constexpr T2DRect Create(double left, double bottom, double right, double top)
  {
    return {left, bottom, right, top};
  }
  constexpr void Null() { Left = Bottom = Right = Top = 0; }
  void AddPoint(const T2DPoint& p);
  void Union(const T2DRect& r);
  // Strict, within Eps; the fields are taken as they are.
  bool IsInside(const T2DPoint& p) const;
  T2DPoint GetLeftBottom() const;
  T2DPoint GetRightTop() const;
  T2DPoint GetLeftTop() const;
  T2DPoint GetRightBottom() const;
  constexpr void SetLeftBottom(const T2DPoint& p)
  {
    Left = p.x;
    Bottom = p.y;
  }
  constexpr void SetRightTop(const T2DPoint& p)
  {
    Right = p.x;
    Top = p.y;
  }
  // (width, height).
  T2DPoint GetSize() const { return GetRightTop() - GetLeftBottom(); }
};

class T2DPointList : public TFastList<T2DPoint> {
public:
  using TFastList<T2DPoint>::TFastList;
  using TFastList<T2DPoint>::Add;

  int Add(double x, double y) { return Add(T2DPoint{x, y}); }
  // The point strictly nearer than Distance, nearest of all, first of equals; false and
  // dest untouched when there is none.
  bool FindClosestPoint(const T2DPoint& pos, double distance, T2DPoint& dest) const;
};

// Matrices.
T2DMatrix MakeTranslateMatrix2D(double dx, double dy);
T2DMatrix MakeScaleMatrix2D(double sx, double sy);
T2DMatrix MakeRotateMatrix2D(double angle);
// Applies B first, then A.
T2DMatrix MultiplyMatrix2D(const T2DMatrix& a, const T2DMatrix& b);
double MatrixDeterminant2D(const T2DMatrix& m);
// The identity when |det| <= EpsTiny.
T2DMatrix InvertMatrix2D(const T2DMatrix& m);
T2DMatrix Matrix4ToMatrix2D(const TMatrix4& m);
TMatrix4 Matrix2DToMatrix4(const T2DMatrix& m);
T2DPoint TransformPoint2D(const T2DPoint& p, const T2DMatrix& m);
// The transposed linear part, no translation.
T2DPoint TransformVectorTransposed2D(const T2DPoint& v, const T2DMatrix& m);

// Points and vectors.
// The small ones are inline: the contour algorithms call them in their inner loops.
inline double VectorLength2D(const T2DPoint& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline double VectorLengthSqr2D(const T2DPoint& v) { return v.x * v.x + v.y * v.y; }
inline double PointDistance2D(const T2DPoint& p1, const T2DPoint& p2)
{
  return VectorLength2D({p2.x - p1.x, p2.y - p1.y});
}
inline bool PointsEqual2D(const T2DPoint& p1, const T2DPoint& p2)
{
  return std::fabs(p1.x - p2.x) < Eps && std::fabs(p1.y - p2.y) < Eps;
}
double DotProduct2D(const T2DPoint& a, const T2DPoint& b);
double CrossProduct2D(const T2DPoint& a, const T2DPoint& b);
// In [0, 2*pi).
double DirectionAngle2D(const T2DPoint& p1, const T2DPoint& p2);
T2DPoint MinPoint2D(const T2DPoint& a, const T2DPoint& b);
T2DPoint MaxPoint2D(const T2DPoint& a, const T2DPoint& b);
// Touching counts; no tolerance.
inline bool RectsIntersect2D(const T2DPoint& min1, const T2DPoint& max1, const T2DPoint& min2,
                             const T2DPoint& max2)
{
  return max1.x >= min2.x && min1.x <= max2.x && max1.y >= min2.y && min1.y <= max2.y;
}
// Strict, within Eps.
bool PointInRect2D(const T2DPoint& p, const T2DPoint& min, const T2DPoint& max);
void NormalizeVector2D(T2DPoint& v);
T2DPoint NegateVector2D(const T2DPoint& v);
T2DPoint AbsVector2D(const T2DPoint& v);
T2DPoint AddPoints2D(const T2DPoint& a, const T2DPoint& b);
T2DPoint SubtractPoints2D(const T2DPoint& a, const T2DPoint& b);
T2DPoint MiddlePoint2D(const T2DPoint& a, const T2DPoint& b);
T2DPoint LerpPoints2D(const T2DPoint& p1, const T2DPoint& p2, double t);
T2DPoint CombinePoints2D(const T2DPoint& p1, const T2DPoint& p2, double k1, double k2);
T2DPoint ScaleVector2D(const T2DPoint& v, double s);
T2DPoint MovePointAlong2D(const T2DPoint& p, const T2DPoint& dir, double t);
T2DPoint VectorFromAngle2D(double len, double angle);
T2DPoint PolarPoint2D(const T2DPoint& p, double dist, double angle);
// Raises E2DError "Invalid direction point" when the points are closer than Eps.
T2DPoint PointTowards2D(const T2DPoint& p1, const T2DPoint& p2, double dist);
T2DPoint RotateVector2D(const T2DPoint& v, double angle);
T2DPoint RotatePoint2D(const T2DPoint& center, const T2DPoint& p, double angle);
void ExchangePoints2D(T2DPoint& a, T2DPoint& b);

// Lines, segments and circles. Results reporting a failure leave their var arguments
// untouched.
// Negative when P3 lies left of the direction P1 -> P2, positive right, 0 on the line.
double SideOfLine2D(const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& p3);
T2DPoint ProjectPointToLine2D(const T2DPoint& p, const T2DPoint& origin, const T2DPoint& dir);
T2DPoint ProjectPointToSegment2D(const T2DPoint& p, const T2DPoint& a, const T2DPoint& b);
double DistanceToSegment2D(const T2DPoint& p, const T2DPoint& a, const T2DPoint& b);
double DistanceToLine2D(const T2DPoint& p, const T2DPoint& origin, const T2DPoint& dir);
bool CircleCenterBy3Points2D(const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& p3, T2DPoint& center);
// P1 + D1*T1 = P2 + D2*T2; false when |D1 x D2| <= Eps.
bool IntersectLinesParams2D(const T2DPoint& p1, const T2DPoint& d1, const T2DPoint& p2, const T2DPoint& d2,
                            double& t1, double& t2);
bool IntersectLinesParam2D(const T2DPoint& p1, const T2DPoint& d1, const T2DPoint& p2, const T2DPoint& d2,
                           double& t1);
bool IntersectLines2D(const T2DPoint& a1, const T2DPoint& a2, const T2DPoint& b1, const T2DPoint& b2, T2DPoint& p);
// Ends included within Eps.
bool IntersectSegments2D(const T2DPoint& a1, const T2DPoint& a2, const T2DPoint& b1, const T2DPoint& b2,
                         T2DPoint& p);
// 0, 1 (tangent) or 2 parameters of P + Dir*t, T1 < T2.
int IntersectLineCircleParams2D(const T2DPoint& p, const T2DPoint& dir, const T2DPoint& center, double r,
                                double& t1, double& t2);
int IntersectLineCircle2D(const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& center, double r, T2DPoint& q1,
                          T2DPoint& q2);
int IntersectSegmentCircle2D(const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& center, double r,
                             T2DPoint& q1, T2DPoint& q2);
// -1 for the same circle, else the number of points.
int IntersectCircles2D(const T2DPoint& c1, double r1, const T2DPoint& c2, double r2, T2DPoint& q1, T2DPoint& q2);

// Chords for an arc of the given radius and sweep so that none leaves the arc by more
// than Tol, kept within MinCount..MaxCount.
int ArcSegmentCount(int minCount, int maxCount, double tol, double radius, double angle);
