/*
 * Builds and combines 4 x 4 matrices for placing points in space, and supplies the line and plane
 * geometry that goes with them. Points are row vectors multiplied from the left, so translation
 * sits in the last row and in a product A * B the left matrix acts first. TSumMatrix accumulates
 * such steps in M44, can save and restore it, and maps points through GetKoord. The free functions
 * derive planes, intersections and depths, and turn a finished matrix back into three angles.
 * Planes are written A*x + B*y + C*z = D throughout.
 */
#include "draft2d/furniture2d/MatrixStack.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace GprDatKarkas3D {

namespace {

constexpr double Pi = std::numbers::pi;

bool NearZero(double V) { return IsEqualEps2D(V, 0); }

double Snap0(double V, double Tol) { return std::fabs(V) < Tol ? 0 : V; }

ZPoint3D Sub(const ZPoint3D& A, const ZPoint3D& B) { return {A.x - B.x, A.y - B.y, A.z - B.z}; }

} // namespace

ZMatrix44 IdentityMatrix44()
{
  ZMatrix44 m{};
  for (int i = 0; i < 4; ++i)
    m[size_t(i)][size_t(i)] = 1;
  return m;
}

ZMatrix44 SdvigMatrix44(double Dx, double Dy, double Dz)
{
  ZMatrix44 m = IdentityMatrix44();
  m[3] = {Dx, Dy, Dz, 1};
  return m;
}

ZMatrix44 MstbMatrix44(double Mx, double My, double Mz)
{
  ZMatrix44 m{};
  m[0][0] = Mx;
  m[1][1] = My;
  m[2][2] = Mz;
  m[3][3] = 1;
  return m;
}

// The product of a turn about z, then y, then x, in the order a point meets them. A positive Fz
// carries the x axis toward y. MatrixToAngles reads its angles out of these cells, so a change of
// order or sign here has to be repeated there.
ZMatrix44 RotateMatrix44(double Fx, double Fy, double Fz)
{
  const double cx = std::cos(Fx), sx = std::sin(Fx);
  const double cy = std::cos(Fy), sy = std::sin(Fy);
  const double cz = std::cos(Fz), sz = std::sin(Fz);
  ZMatrix44 m{};
  m[0] = {cz * cy, sz * cx + cz * sy * sx, sz * sx - cz * sy * cx, 0};
  m[1] = {-cy * sz, cz * cx - sz * sy * sx, cz * sx + sz * sy * cx, 0};
  m[2] = {sy, -cy * sx, cy * cx, 0};
  m[3] = {0, 0, 0, 1};
  return m;
}

// The sign is opposite to RotateMatrix44: about +z a positive Angle carries x toward -y.
// RotateOtnLine3D makes up for this by passing the axis reversed.
ZMatrix44 RotateAxisMatrix44(const ZPoint3D& Axis, double Angle)
{
  const double len = std::sqrt(Axis.x * Axis.x + Axis.y * Axis.y + Axis.z * Axis.z);
  // A line whose ends coincide has no axis: no turn rather than NaNs.
  if (len == 0)
    return IdentityMatrix44();
  const double x = Axis.x / len, y = Axis.y / len, z = Axis.z / len;
  const double c = std::cos(Angle), s = std::sin(Angle), t = 1 - c;
  ZMatrix44 m{};
  m[0] = {t * x * x + c, t * x * y - s * z, t * x * z + s * y, 0};
  m[1] = {t * x * y + s * z, t * y * y + c, t * y * z - s * x, 0};
  m[2] = {t * x * z - s * y, t * y * z + s * x, t * z * z + c, 0};
  m[3] = {0, 0, 0, 1};
  return m;
}

// The new step goes on the left, so the step added last reaches the point first. After Sdvig(10,
// 0, 0) and a quarter turn about z, the point (1, 0, 0) becomes (0, 1, 0) and then (10, 1, 0).
void TSumMatrix::Prepend(const ZMatrix44& T) { M44 = MultMatrix44(T, M44); }

void TSumMatrix::LoadOneMatrix() { M44 = IdentityMatrix44(); }

void TSumMatrix::PushMatrix()
{
  auto saved = std::make_unique<TMatrix44>();
  saved->M44 = M44;
  FSaved.push_back(std::move(saved));
}

// Without a saved matrix the current one stays as it is.
void TSumMatrix::PopMatrix()
{
  if (FSaved.empty())
    return;
  M44 = FSaved.back()->M44;
  FSaved.pop_back();
}

void TSumMatrix::Sdvig(double Dx, double Dy, double Dz) { Prepend(SdvigMatrix44(Dx, Dy, Dz)); }

void TSumMatrix::Rotate(double Fx, double Fy, double Fz)
{
  if (ValuesEqual(Fx, 0) && ValuesEqual(Fy, 0) && ValuesEqual(Fz, 0))
    return;
  Prepend(RotateMatrix44(Fx, Fy, Fz));
}

// The steps are added in reverse: a point is first moved so that p1 is the origin, then turned,
// then moved back. The axis runs from p2 to p1, which makes a positive Fi counterclockwise seen
// with p1->p2 pointing at the viewer.
void TSumMatrix::RotateOtnLine3D(const ZLine3D& L3D, double Fi)
{
  const ZPoint3D& p1 = L3D.p1;
  Prepend(SdvigMatrix44(p1.x, p1.y, p1.z));
  Prepend(RotateAxisMatrix44(Sub(L3D.p1, L3D.p2), Fi));
  Prepend(SdvigMatrix44(-p1.x, -p1.y, -p1.z));
}

void TSumMatrix::Mstb(double Mx, double My, double Mz) { Prepend(MstbMatrix44(Mx, My, Mz)); }

ZPoint3D TSumMatrix::GetKoord(const ZPoint3D& Point3D) const { return Point3DMulMatrix44(M44, Point3D); }

namespace {

// The 3 x 3 minor of M without row r and column c.
double Minor(const ZMatrix44& M, int r, int c)
{
  double a[9];
  int k = 0;
  for (int i = 0; i < 4; ++i) {
    if (i == r)
      continue;
    for (int j = 0; j < 4; ++j)
      if (j != c)
        a[k++] = M[size_t(i)][size_t(j)];
  }
  return Det3(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
}

} // namespace

// Expansion along the first row with alternating signs.
double TSumMatrix::MatrixDeterminant() const
{
  double d = 0;
  for (int j = 0; j < 4; ++j) {
    const double term = M44[0][size_t(j)] * Minor(M44, 0, j);
    d += (j % 2 == 0) ? term : -term;
  }
  return d;
}

// Cofactors are stored transposed. They go into a separate matrix because Minor still reads M44
// until the last one is done.
void TSumMatrix::AdjointMatrix()
{
  ZMatrix44 adj{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const double cof = Minor(M44, i, j) * (((i + j) % 2 == 0) ? 1 : -1);
      adj[size_t(j)][size_t(i)] = cof;
    }
  M44 = adj;
}

void TSumMatrix::ScaleMatrix(double Factor)
{
  for (auto& row : M44)
    for (double& v : row)
      v *= Factor;
}

// The determinant must be taken before AdjointMatrix overwrites M44. For a uniform scale of 2 it
// is 8, the adjoint has the diagonal 4, 4, 4, 8, and dividing gives 0.5, 0.5, 0.5, 1. A matrix
// with a determinant near zero, such as one with a zero scale factor, stays unchanged and the
// caller gets no signal.
void TSumMatrix::InvertMatrix()
{
  const double d = MatrixDeterminant();
  if (std::fabs(d) < 1e-20)
    return;
  AdjointMatrix();
  ScaleMatrix(1 / d);
}

ZMatrix44 MultMatrix44(const ZMatrix44& A, const ZMatrix44& B)
{
  ZMatrix44 r{};
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = 0; j < 4; ++j) {
      double s = 0;
      for (size_t k = 0; k < 4; ++k)
        s += A[i][k] * B[k][j];
      r[i][j] = s;
    }
  return r;
}

std::array<double, 4> VectorMulMatrix44(const ZMatrix44& M, const std::array<double, 4>& V)
{
  std::array<double, 4> r{};
  for (size_t j = 0; j < 4; ++j)
    for (size_t k = 0; k < 4; ++k)
      r[j] += V[k] * M[k][j];
  return r;
}

// The fourth coordinate 1 lets the last row add its translation. The resulting fourth coordinate
// is dropped without a division, so perspective matrices do not fit here.
ZPoint3D Point3DMulMatrix44(const ZMatrix44& M, const ZPoint3D& P)
{
  const auto v = VectorMulMatrix44(M, {P.x, P.y, P.z, 1});
  return {v[0], v[1], v[2]};
}

double Det3(double a11, double a12, double a13, double a21, double a22, double a23, double a31, double a32,
            double a33)
{
  return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31);
}

bool EqualMatrix44(const ZMatrix44& A, const ZMatrix44& B)
{
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = 0; j < 4; ++j)
      if (!ValuesEqual(A[i][j], B[i][j]))
        return false;
  return true;
}

// The tolerance holds for each axis separately: points 0.004 apart on all three axes are equal
// though their distance is about 0.007.
bool EqualPoint3D(const ZPoint3D& P, const ZPoint3D& Q)
{
  return std::fabs(P.x - Q.x) < 0.005 && std::fabs(P.y - Q.y) < 0.005 && std::fabs(P.z - Q.z) < 0.005;
}

double Distance3D(const ZPoint3D& P, const ZPoint3D& Q)
{
  const ZPoint3D d = Sub(Q, P);
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

ZPoint3D Line3DDirection(const ZLine3D& L) { return Sub(L.p2, L.p1); }

ZPoint3D Normalize3D(const ZPoint3D& V)
{
  const double len = std::sqrt(V.x * V.x + V.y * V.y + V.z * V.z);
  if (len == 0)
    return V;
  return {V.x / len, V.y / len, V.z / len};
}

void SwapDouble(double& A, double& B) { std::swap(A, B); }

LIN Line3DToLin(const ZLine3D& L) { return {{L.p1.x, L.p1.y}, {L.p2.x, L.p2.y}}; }

// Interpolates by x, or by y when the line has no extent in x; a point beyond the ends is
// extrapolated. From (0, 0, 0) to (10, 0, 20), x = 5 gives 10. A line seen end-on gives the depth
// of its first end.
double ZOnLine3D(const ZLine3D& L, const Pnt& P)
{
  const double x1 = L.p1.x, y1 = L.p1.y, z1 = L.p1.z;
  const double x2 = L.p2.x, y2 = L.p2.y, z2 = L.p2.z;
  if (std::fabs(x2 - x1) > 1e-10)
    return z1 + (z2 - z1) * (P.xp - x1) / (x2 - x1);
  if (std::fabs(y2 - y1) > 1e-10)
    return z1 + (z2 - z1) * (P.yp - y1) / (y2 - y1);
  return z1;
}

double SnapValue(double Value, double Target, double Tol) { return std::fabs(Value - Target) < Tol ? Target : Value; }

// The unit normal is the cross product of the sides, so C is positive when the points run
// counterclockwise in x and y. Coincident or collinear points give false and four zeros.
bool Plane3DBy3Points(const ZPoint3D& P1, const ZPoint3D& P2, const ZPoint3D& P3, double& A, double& B, double& C,
                      double& D)
{
  const double x1 = P1.x, y1 = P1.y, z1 = P1.z, x2 = P2.x, y2 = P2.y, z2 = P2.z, x3 = P3.x, y3 = P3.y, z3 = P3.z;
  A = Snap0(y1 * (z2 - z3) + y2 * (z3 - z1) + y3 * (z1 - z2), 1e-10);
  B = Snap0(z1 * (x2 - x3) + z2 * (x3 - x1) + z3 * (x1 - x2), 1e-10);
  C = Snap0(x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2), 1e-10);
  if (A == 0 && B == 0 && C == 0) {
    D = 0;
    return false;
  }
  D = Det3(x1, y1, z1, x2, y2, z2, x3, y3, z3);
  const double len = std::sqrt(A * A + B * B + C * C);
  const double old = A != 0 ? A : (B != 0 ? B : C);
  A /= len;
  B /= len;
  C /= len;
  const double now = A != 0 ? A : (B != 0 ? B : C);
  // The ratio is 1 / len, taken from a nonzero coefficient, so D shrinks with the normal. For (0,
  // 0, 5), (2, 0, 5), (0, 2, 5) C is 4 and D is 20, which become 1 and 5.
  D *= now / old;
  A = Snap0(A, 1e-10);
  B = Snap0(B, 1e-10);
  C = Snap0(C, 1e-10);
  D = Snap0(D, 1e-10);
  return true;
}

// Solves both plane equations at coordinate 0 and again at coordinate 1 of one axis; the first
// solution is the point, their difference the direction. That axis must have a nonzero component
// in the cross product of the normals, otherwise the line never leaves its coordinate. For z = 5
// and x = 3 the y axis is chosen, giving (3, 0, 5) and direction (0, 1, 0). Parallel planes give
// false and zeros.
bool PlanesIntersection(double& X, double& Y, double& Z, double A1, double B1, double C1, double D1, double A2,
                        double B2, double C2, double D2, double& Dx, double& Dy, double& Dz)
{
  X = Y = Z = 0;
  Dx = Dy = Dz = 0;
  if (ValuesEqual(A1, A2) && ValuesEqual(B1, B2) && ValuesEqual(C1, C2))
    return false;
  const double cx = B1 * C2 - B2 * C1;
  const double cy = A1 * C2 - A2 * C1;
  const double cz = A1 * B2 - A2 * B1;
  if (NearZero(cx) && NearZero(cy) && NearZero(cz))
    return false;
  ZPoint3D q;
  if (!NearZero(cx)) {
    X = 0;
    Z = (B1 * D2 - B2 * D1) / cx;
    // Divides by whichever B is usable: with B2 near zero, a nonzero cx means B1 is not zero.
    Y = NearZero(B2) ? (D1 - C1 * Z) / B1 : (D2 - C2 * Z) / B2;
    q.x = 1;
    q.z = (B1 * (D2 - A2) + B2 * (A1 - D1)) / cx;
    q.y = NearZero(B2) ? (D1 - C1 * q.z - A1) / B1 : (D2 - C2 * q.z - A2) / B2;
  } else if (!NearZero(cy)) {
    Y = 0;
    Z = (A1 * D2 - A2 * D1) / cy;
    X = NearZero(A2) ? (D1 - C1 * Z) / A1 : (D2 - C2 * Z) / A2;
    q.y = 1;
    q.z = (A1 * (D2 - B2) + A2 * (B1 - D1)) / cy;
    q.x = NearZero(A2) ? (D1 - C1 * q.z - B1) / A1 : (D2 - C2 * q.z - B2) / A2;
  } else {
    Z = 0;
    Y = (A1 * D2 - A2 * D1) / cz;
    X = NearZero(A2) ? (D1 - B1 * Y) / A1 : (D2 - B2 * Y) / A2;
    q.z = 1;
    q.y = (A1 * (D2 - C2) + A2 * (C1 - D1)) / cz;
    q.x = NearZero(A2) ? (D1 - B1 * q.y - C1) / A1 : (D2 - B2 * q.y - C2) / A2;
  }
  const ZPoint3D d = Normalize3D(Sub(q, {X, Y, Z}));
  Dx = d.x;
  Dy = d.y;
  Dz = d.z;
  return true;
}

// The line is taken as endless: t is not held to 0..1, so P may lie beyond either end. A line
// parallel to the plane gives false and a zero point.
bool LinePlaneIntersection(const ZLine3D& L, ZPoint3D& P, double A, double B, double C, double D)
{
  P = {};
  const ZPoint3D v = Line3DDirection(L);
  const double f = A * v.x + B * v.y + C * v.z;
  if (std::fabs(f) < 1e-6)
    return false;
  const double t = -(A * L.p1.x + B * L.p1.y + C * L.p1.z - D) / f;
  P = {L.p1.x + t * v.x, L.p1.y + t * v.y, L.p1.z + t * v.z};
  return true;
}

namespace {

// An arcsine or arctangent leaves the quadrant open; these are the angles that can share its
// value, up to sign.
std::array<double, 4> Candidates(double b) { return {b, -b, Pi - b, b + Pi}; }

double NormaliseAngle(double a)
{
  if (a > 2 * Pi)
    a -= 2 * Pi;
  if (a < 0)
    a += 2 * Pi;
  // An angle just under a full turn counts as 0, or rounding noise would spoil the smallest-sum
  // choice in MatrixToAngles.
  if (ValuesEqual(a, 0) || ValuesEqual(a, 2 * Pi))
    a = 0;
  return a;
}

// Rounding can push a matrix cell slightly past 1, where asin would return NaN.
double ClampUnit(double v) { return v < -1 ? -1 : (v > 1 ? 1 : v); }

} // namespace

// Tries the candidate angles, rebuilds the matrix from each set and keeps the match with the
// smallest sum. A quarter turn about z also equals (180, 180, 270) degrees, but (0, 0, 90) wins.
// Tx, Ty, Tz must be M's own translation. If nothing matches, as with a scaled or mirrored matrix,
// Fx, Fy and Fz keep their values.
void MatrixToAngles(const ZMatrix44& M, double Tx, double Ty, double Tz, double& Fx, double& Fy, double& Fz)
{
  const ZMatrix44 shift = SdvigMatrix44(Tx, Ty, Tz);
  double best = 2.3810742e38;
  auto consider = [&](double ax, double ay, double az) {
    if (!EqualMatrix44(MultMatrix44(RotateMatrix44(ax, ay, az), shift), M))
      return;
    ax = NormaliseAngle(ax);
    ay = NormaliseAngle(ay);
    az = NormaliseAngle(az);
    if (ax + ay + az < best) {
      best = ax + ay + az;
      Fx = ax;
      Fy = ay;
      Fz = az;
    }
  };
  const double m31 = M[2][0];
  const double fy0 = std::asin(ClampUnit(m31));
  // With Fy at a quarter turn, x and z turn about the same axis and only their combination is
  // known, so Fz is fixed at 0 and Fx takes it all.
  if (std::fabs(std::cos(fy0)) <= 1e-5) {
    const double m23 = Snap0(M[1][2], 1e-5);
    for (double ax : Candidates(std::asin(ClampUnit(m23))))
      consider(ax, fy0, 0);
    return;
  }
  for (double az : Candidates(std::atan2(-M[1][0], M[0][0])))
    for (double ay : Candidates(fy0))
      for (double ax : Candidates(std::atan2(-M[2][1], M[2][2])))
        consider(ax, ay, az);
}

// The placement turns the item by its angles, then moves it to P; the turn about L comes after
// both, hence m1 on the left. The last row of the product is the new position.
void RotatePlacementOtnLine3D(ZPoint3D& P, double& Fx, double& Fy, double& Fz, double Fi, const ZLine3D& L)
{
  TSumMatrix m1;
  m1.Sdvig(P.x, P.y, P.z);
  m1.Rotate(Fx, Fy, Fz);
  TSumMatrix m2;
  m2.RotateOtnLine3D(L, Fi);
  const ZMatrix44 m = MultMatrix44(m1.M44, m2.M44);
  MatrixToAngles(m, m[3][0], m[3][1], m[3][2], Fx, Fy, Fz);
  P = {m[3][0], m[3][1], m[3][2]};
}

} // namespace GprDatKarkas3D
