// 3D value records of the geometry core and the tolerances every geometric test uses.
// Points are row vectors: p' = p * M, translation in row 3 of a TMatrix4.
#pragma once

#include <cmath>
#include <cstdint>

inline constexpr double Eps = 0.001;         // general geometric tolerance
inline constexpr double EpsSmall = 1e-10;    // exact comparisons
inline constexpr double EpsTiny = 1e-30;     // determinant threshold of inversion
inline constexpr double HugeValue = 1e25;    // start of minimum and maximum searches
inline constexpr double DoubleZero = 0.0;
inline constexpr double DoubleOne = 1.0;

struct TMatrix4;

struct TVector3f {
  float x = 0, y = 0, z = 0;
};

struct TVector2f {
  float x = 0, y = 0;
};

struct TVector2d {
  double x = 0, y = 0;
};

struct TVector3d {
  double x = 0, y = 0, z = 0;

  constexpr TVector3d() = default;
  constexpr TVector3d(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
  constexpr explicit TVector3d(const TVector3f& v) : x(v.x), y(v.y), z(v.z) {}
  constexpr explicit operator TVector3f() const
  {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }

  // V[0..2] is the same storage as x, y, z.
  constexpr double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  double Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr double Min() const { return x < y ? (x < z ? x : z) : (y < z ? y : z); }
  constexpr double Max() const { return x > y ? (x > z ? x : z) : (y > z ? y : z); }
  bool Empty() const { return std::fabs(x) < Eps && std::fabs(y) < Eps && std::fabs(z) < Eps; }
  constexpr void Make(double value) { x = y = z = value; }
  constexpr TVector3d Negate() const { return {-x, -y, -z}; }
  // No zero test: a zero vector becomes non-finite, as callers expect.
  void Normalize()
  {
    const double k = 1.0 / Length();
    x *= k;
    y *= k;
    z *= k;
  }
  TVector3d NormalizeVec() const
  {
    TVector3d r = *this;
    r.Normalize();
    return r;
  }
};

using PVector3d = TVector3d*;
using PVector3f = TVector3f*;

constexpr TVector3d operator-(const TVector3d& a) { return {-a.x, -a.y, -a.z}; }
// Equal when every component differs by strictly less than Eps.
inline bool operator==(const TVector3d& a, const TVector3d& b)
{
  return std::fabs(a.x - b.x) < Eps && std::fabs(a.y - b.y) < Eps && std::fabs(a.z - b.z) < Eps;
}
inline bool operator!=(const TVector3d& a, const TVector3d& b) { return !(a == b); }
constexpr TVector3d operator+(const TVector3d& a, const TVector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr TVector3d operator+(const TVector3d& a, double s) { return {a.x + s, a.y + s, a.z + s}; }
constexpr TVector3d operator-(const TVector3d& a, const TVector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr TVector3d operator-(const TVector3d& a, double s) { return {a.x - s, a.y - s, a.z - s}; }
constexpr TVector3d operator*(const TVector3d& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
// Dot product.
constexpr double operator*(const TVector3d& a, const TVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr TVector3d operator/(const TVector3d& a, double s) { return {a.x / s, a.y / s, a.z / s}; }
// Cross product.
constexpr TVector3d operator/(const TVector3d& a, const TVector3d& b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct TMatrix4 {
  double M[4][4] = {};

  constexpr double* operator[](int r) { return M[r]; }
  constexpr const double* operator[](int r) const { return M[r]; }
};

using PMatrix = TMatrix4*;

// Point transform with translation, no division by w.
constexpr TVector3d operator*(const TVector3d& a, const TMatrix4& m)
{
  return {a.x * m[0][0] + a.y * m[1][0] + a.z * m[2][0] + m[3][0],
          a.x * m[0][1] + a.y * m[1][1] + a.z * m[2][1] + m[3][1],
          a.x * m[0][2] + a.y * m[1][2] + a.z * m[2][2] + m[3][2]};
}

struct TRanged {
  double Min = 0, Max = 0;

  // Empty gives the null interval Min = 1, Max = -1.
  static constexpr TRanged Create(bool empty) { return empty ? TRanged{1, -1} : TRanged{0, 0}; }
  static constexpr TRanged Create(double t1, double t2) { return t1 < t2 ? TRanged{t1, t2} : TRanged{t2, t1}; }
  constexpr void Null()
  {
    Min = 1;
    Max = -1;
  }
  constexpr bool IsNull() const { return Min > Max; }
  constexpr double Middle() const { return (Min + Max) / 2; }
  constexpr bool InRange(double value) const { return Min - Eps < value && value < Max + Eps; }
};

struct TRange3d {
  TVector3d Min, Max;

  static constexpr TRange3d Create(const TVector3d& aMin, const TVector3d& aMax) { return {aMin, aMax}; }
  double Width() const { return std::fabs(Max.x - Min.x); }
  double Height() const { return std::fabs(Max.y - Min.y); }
  double Depth() const { return std::fabs(Max.z - Min.z); }
  constexpr TVector3d Size() const { return Max - Min; }
  constexpr TVector3d Dir() const { return Max - Min; }
  double Length() const { return (Max - Min).Length(); }
  constexpr TVector3d Center() const { return (Min + Max) / 2.0; }
  constexpr void Exchange()
  {
    const TVector3d t = Min;
    Min = Max;
    Max = t;
  }
  // A box never shrinks; a null box is not treated specially.
  void Union(const TRange3d& src);

  constexpr double GetMinX() const { return Min.x; }
  constexpr double GetMinY() const { return Min.y; }
  constexpr double GetMinZ() const { return Min.z; }
  constexpr double GetMaxX() const { return Max.x; }
  constexpr double GetMaxY() const { return Max.y; }
  constexpr double GetMaxZ() const { return Max.z; }
  constexpr void SetMinX(double v) { Min.x = v; }
  constexpr void SetMinY(double v) { Min.y = v; }
  constexpr void SetMinZ(double v) { Min.z = v; }
  constexpr void SetMaxX(double v) { Max.x = v; }
  constexpr void SetMaxY(double v) { Max.y = v; }
  constexpr void SetMaxZ(double v) { Max.z = v; }
};

// The plane N . p + d = 0; N is normally, not necessarily, of unit length.
struct TPlane {
  TVector3d N;
  double d = 0;

  constexpr TVector3d GetPoint() const { return N * -d; }
  constexpr void Invert()
  {
    N = -N;
    d = -d;
  }
  void NormalizeForExtrusion();
  // Exact for rigid transforms; the normal is not renormalised.
  void Transform(const TMatrix4& matrix);
  // The matrix that carries the XY plane onto this plane.
  TMatrix4 Transformation() const;
};

struct TQuaternion {
  TVector3d ImagPart;
  double RealPart = 1;
};

// Rigid placement: rotate, then translate.
struct TTransformation {
  TVector3d Position;
  TQuaternion Rotation;

  TMatrix4 Matrix() const;
};

// Snap point kinds of interactive picking; TBindPointTypes holds bit i for value i.
enum TBindPointType : uint8_t { bptEnd, bptMiddle, bptCenter, bptIntersection, bptGrid, bptCorner };
using TBindPointTypes = uint32_t;
constexpr TBindPointTypes BindPointBit(TBindPointType t) { return TBindPointTypes(1) << t; }

inline constexpr TVector3d ZeroVector{0, 0, 0};
inline constexpr TVector3d XAxis{1, 0, 0};
inline constexpr TVector3d YAxis{0, 1, 0};
inline constexpr TVector3d ZAxis{0, 0, 1};
inline constexpr TVector3d NegXAxis{-1, 0, 0};
inline constexpr TVector3d NegYAxis{0, -1, 0};
inline constexpr TVector3d NegZAxis{0, 0, -1};
inline constexpr TMatrix4 IdentityMatrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
inline constexpr TMatrix4 ZeroMatrix{};
inline constexpr TQuaternion IdentityQuaternion{{0, 0, 0}, 1};
