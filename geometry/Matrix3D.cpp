/*
 * Builds matrices and quaternions for turns, moves, scales and projections, multiplies and inverts
 * them, and runs points through the result. The free functions share no state: builders return a
 * fresh matrix, while the in-place routines overwrite their argument. A quaternion reaches points
 * by way of QuaternionToMatrix. TMatrix3D holds the only lasting state, a current matrix and a
 * stack of saved copies; its building methods make a matrix with a free function and pass it to
 * Apply, which puts it ahead of the transforms already there. A zero axis, a near-zero determinant
 * and a near-zero quaternion are answered with the identity and no error.
 */
#include "geometry/Matrix3D.h"

#include <cmath>
#include <numbers>

TVector3d TransformPoint(const TVector3d& p, const TMatrix4& m) { return p * m; }

TVector3d TransformDirection(const TVector3d& d, const TMatrix4& m)
{
  return {d.x * m[0][0] + d.y * m[1][0] + d.z * m[2][0], d.x * m[0][1] + d.y * m[1][1] + d.z * m[2][1],
          d.x * m[0][2] + d.y * m[1][2] + d.z * m[2][2]};
}

// The fourth coordinate of p * m, with p taken as (x, y, z, 1). It is 1 for an affine matrix;
// after CreatePerspectiveMatrix it is -z, so a point at z = -5 gives 5.
double TransformPointW(const TVector3d& p, const TMatrix4& m)
{
  return p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
}

double TransformPointZ(const TVector3d& p, const TMatrix4& m)
{
  return p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2];
}

TVector3d TransformPointPerspective(const TVector3d& p, const TMatrix4& m)
{
  const TVector3d r = p * m;
  const double w = TransformPointW(p, m);
  // An affine matrix leaves w at 1, so the division is skipped. A NaN w fails this test and goes
  // on into the division.
  if (std::fabs(w - 1) < Eps)
    return r;
  return r / w;
}

// There is no division by w here, so a projection matrix needs TransformPointPerspective instead.
TVector2f TransformVector2f(const TVector2f& p, const TMatrix4& m)
{
  const double x = p.x, y = p.y;
  return {static_cast<float>(x * m[0][0] + y * m[1][0] + m[3][0]),
          static_cast<float>(x * m[0][1] + y * m[1][1] + m[3][1])};
}

TMatrix4 CreateScaleMatrix(double sx, double sy, double sz)
{
  TMatrix4 m = IdentityMatrix;
  m[0][0] = sx;
  m[1][1] = sy;
  m[2][2] = sz;
  return m;
}

TMatrix4 CreateTranslationMatrix(double tx, double ty, double tz)
{
  TMatrix4 m = IdentityMatrix;
  m[3][0] = tx;
  m[3][1] = ty;
  m[3][2] = tz;
  return m;
}

TMatrix4 CreateTranslationMatrixV(const TVector3d& v) { return CreateTranslationMatrix(v.x, v.y, v.z); }

namespace {

// The rotation in the plane of axes i and j of the identity: i turns towards j.
TMatrix4 AxisRotation(int i, int j, double angle)
{
  const double s = std::sin(angle), c = std::cos(angle);
  TMatrix4 m = IdentityMatrix;
  m[i][i] = c;
  // The positive sine stands in row i because points are row vectors; swapping the two signs would
  // reverse the turn. With i = 0, j = 1 and a quarter turn, row 0 becomes (0, 1, 0, 0), so the X
  // axis lands on Y.
  m[i][j] = s;
  m[j][i] = -s;
  m[j][j] = c;
  return m;
}

}  // namespace

TMatrix4 CreateRotationMatrixX(double angle) { return AxisRotation(1, 2, angle); }
// The axes go in as (2, 0), not (0, 2), to keep the cyclic order X, Y, Z: a positive angle turns Z
// towards X.
TMatrix4 CreateRotationMatrixY(double angle) { return AxisRotation(2, 0, angle); }
TMatrix4 CreateRotationMatrixZ(double angle) { return AxisRotation(0, 1, angle); }

// s and c must be the sine and cosine of one angle; this is not checked, and other values give a
// matrix that is no rotation. The axis may have any length but zero.
TMatrix4 CreateRotationMatrixSinCos(const TVector3d& axis, double s, double c)
{
  TVector3d a = axis;
  a.Normalize();
  const double len = a.Length();
  // Catches a zero axis whether normalising leaves it zero or turns it into NaN.
  if (len == 0 || std::isnan(len))
    return IdentityMatrix;
  const double t = 1 - c;
  const double x = a.x, y = a.y, z = a.z;
  // For the axis (0, 0, 1) the t terms vanish from rows 0 and 1, leaving (c, s, 0, 0) and (-s, c,
  // 0, 0), the same as CreateRotationMatrixZ.
  return {{{t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0},
           {t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0},
           {t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0},
           {0, 0, 0, 1}}};
}

TMatrix4 CreateRotationMatrix(const TVector3d& axis, double angle)
{
  return CreateRotationMatrixSinCos(axis, std::sin(angle), std::cos(angle));
}

TMatrix4 CreateRotationMatrixFromTo(const TVector3d& fromDir, const TVector3d& toDir)
{
  if (fromDir.Length() < Eps || toDir.Length() < Eps)
    return IdentityMatrix;
  const TVector3d f = fromDir.NormalizeVec();
  const TVector3d t = toDir.NormalizeVec();
  const double c = f * t;
  if (std::fabs(1 - c) < EpsSmall)
    return IdentityMatrix;
  // For opposite directions the cross product vanishes and gives no axis, so a half turn about
  // some perpendicular is used. Choosing by the larger of x and z keeps that axis at least
  // sqrt(1/2) long: f = (0, 0, 1) gives (0, 1, 0), and f = (0, 1, 0) gives (1, 0, 0).
  if (std::fabs(1 + c) < EpsSmall) {
    const TVector3d axis = f.x * f.x >= f.z * f.z ? TVector3d{f.y, -f.x, 0} : TVector3d{0, f.z, -f.y};
    return CreateRotationMatrix(axis, std::numbers::pi);
  }
  // Between vectors, / is the cross product. Its direction carries the sense of the turn, so the
  // sine can always be taken as the positive root.
  return CreateRotationMatrixSinCos(f / t, std::sqrt(1 - c * c), c);
}

TMatrix4 CreateShearMatrix(double k)
{
  TMatrix4 m = IdentityMatrix;
  m[1][0] = k;
  return m;
}

// The result is a pure rotation only for unit, perpendicular inputs. With zDir of length 2 and a
// perpendicular unit yDir, row X has length 2 and row Y length 4; parallel inputs give zero rows.
TMatrix4 CreateOrientMatrix(const TVector3d& zDir, const TVector3d& yDir)
{
  const TVector3d x = yDir / zDir;
  const TVector3d y = zDir / x;
  return {{{x.x, x.y, x.z, 0}, {y.x, y.y, y.z, 0}, {zDir.x, zDir.y, zDir.z, 0}, {0, 0, 0, 1}}};
}

TMatrix4 CreateLookAtMatrix(const TVector3d& eye, const TVector3d& target, const TVector3d& up)
{
  const TVector3d f = (target - eye).NormalizeVec();
  // Removes the part of up that lies along the view, so up need not be perpendicular to it. It
  // must not be parallel, as nothing would be left to normalise.
  const TVector3d u = (up - f * (up * f)).NormalizeVec();
  const TVector3d s = u / f;
  // The camera axes stand in the columns, which inverts their rotation, and row 3 takes the eye to
  // the origin. With the eye at (0, 0, 5) looking at the origin, f is (0, 0, -1) and the target
  // gets z = 5.
  return {{{s.x, u.x, f.x, 0}, {s.y, u.y, f.y, 0}, {s.z, u.z, f.z, 0}, {-(eye * s), -(eye * u), -(eye * f), 1}}};
}

TMatrix4 CreatePerspectiveMatrix(double fovy, double aspect, double zNear, double zFar)
{
  // Starts from zero because m[3][3] has to be 0; the 1 of the identity would be added to w.
  TMatrix4 m = ZeroMatrix;
  const double c = std::cos(fovy / 2) / std::sin(fovy / 2);
  m[0][0] = c / aspect;
  m[1][1] = c;
  // Together with m[3][2] this takes z = -zNear to -1 and z = -zFar to 1 after the division by w.
  // For 1 and 3 the two elements are -2 and -3: z = -3 gives 6 - 3 = 3, over w = 3.
  m[2][2] = (zFar + zNear) / (zNear - zFar);
  m[2][3] = -1;
  m[3][2] = 2 * zFar * zNear / (zNear - zFar);
  return m;
}

// Maps the given box onto -1..1 on each axis, with z reversed. For left = 0 and right = 800 the
// scale is 0.0025 and the offset -1, so x = 800 lands on 1. Equal bounds divide by zero.
TMatrix4 CreateOrthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar)
{
  TMatrix4 m = IdentityMatrix;
  m[0][0] = 2 / (right - left);
  m[1][1] = 2 / (top - bottom);
  m[2][2] = -2 / (zFar - zNear);
  m[3][0] = -(right + left) / (right - left);
  m[3][1] = -(top + bottom) / (top - bottom);
  m[3][2] = -(zFar + zNear) / (zFar - zNear);
  return m;
}

TMatrix4 MultiplyMatrices(const TMatrix4& a, const TMatrix4& b)
{
  TMatrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r[i][j] = b[i][0] * a[0][j] + b[i][1] * a[1][j] + b[i][2] * a[2][j] + b[i][3] * a[3][j];
  return r;
}

TMatrix4 MultiplyAffineMatrices(const TMatrix4& a, const TMatrix4& b)
{
  TMatrix4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j)
      r[i][j] = b[i][0] * a[0][j] + b[i][1] * a[1][j] + b[i][2] * a[2][j];
    r[i][3] = 0;
  }
  // The last column of b is taken as (0, 0, 0, 1) without being read, so the translation of a is
  // added exactly once.
  for (int j = 0; j < 3; ++j)
    r[3][j] += a[3][j];
  r[3][3] = 1;
  return r;
}

double Determinant3x3(double a1, double a2, double a3, double b1, double b2, double b3, double c1, double c2,
                      double c3)
{
  return a1 * (b2 * c3 - b3 * c2) - b1 * (a2 * c3 - a3 * c2) + c1 * (a2 * b3 - a3 * b2);
}

namespace {

// Determinant of m without row r and column c.
double Minor(const TMatrix4& m, int r, int c)
{
  int rows[3], cols[3];
  for (int i = 0, k = 0; i < 4; ++i)
    if (i != r)
      rows[k++] = i;
  for (int j = 0, k = 0; j < 4; ++j)
    if (j != c)
      cols[k++] = j;
  return Determinant3x3(m[rows[0]][cols[0]], m[rows[0]][cols[1]], m[rows[0]][cols[2]], m[rows[1]][cols[0]],
                        m[rows[1]][cols[1]], m[rows[1]][cols[2]], m[rows[2]][cols[0]], m[rows[2]][cols[1]],
                        m[rows[2]][cols[2]]);
}

double Cofactor(const TMatrix4& m, int r, int c) { return ((r + c) % 2 == 0 ? 1 : -1) * Minor(m, r, c); }

// Transposed cofactors; columns from `columns` on are left as they are.
void AdjointColumns(TMatrix4& m, int columns)
{
  // The cofactors must come from a copy, since the loop overwrites elements that later ones still
  // need.
  const TMatrix4 src = m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < columns; ++j)
      m[i][j] = Cofactor(src, j, i);
}

}  // namespace

double Matrix4Determinant(const TMatrix4& m)
{
  return m[0][0] * Minor(m, 0, 0) - m[0][1] * Minor(m, 0, 1) + m[0][2] * Minor(m, 0, 2) - m[0][3] * Minor(m, 0, 3);
}

// Leaves out the m[0][3] term, which is zero for an affine matrix.
double AffineMatrixDeterminant(const TMatrix4& m)
{
  return m[0][0] * Minor(m, 0, 0) - m[0][1] * Minor(m, 0, 1) + m[0][2] * Minor(m, 0, 2);
}

void MultiplyMatrixByScalar(TMatrix4& m, double s)
{
  for (auto& row : m.M)
    for (double& e : row)
      e *= s;
}

void MultiplyAffineMatrixByScalar(TMatrix4& m, double s)
{
  for (auto& row : m.M)
    for (int j = 0; j < 3; ++j)
      row[j] *= s;
}

void MatrixAdjoint(TMatrix4& m) { AdjointColumns(m, 4); }

// The true cofactor at [3][3] would be the determinant. It is set to 1 instead because
// MultiplyAffineMatrixByScalar skips the last column; the two must be used together to give an
// inverse.
void AffineMatrixAdjoint(TMatrix4& m)
{
  AdjointColumns(m, 3);
  m[0][3] = m[1][3] = m[2][3] = 0;
  m[3][3] = 1;
}

void InvertMatrixInPlace(TMatrix4& m)
{
  // Taken before the adjoint overwrites m. A NaN determinant fails the comparison too and ends in
  // the identity; callers who must tell a singular matrix have to test the determinant themselves.
  const double det = Matrix4Determinant(m);
  if (std::fabs(det) >= EpsTiny) {
    MatrixAdjoint(m);
    MultiplyMatrixByScalar(m, 1 / det);
  } else {
    m = IdentityMatrix;
  }
}

void InvertAffineMatrixInPlace(TMatrix4& m)
{
  const double det = AffineMatrixDeterminant(m);
  if (std::fabs(det) >= EpsTiny) {
    AffineMatrixAdjoint(m);
    MultiplyAffineMatrixByScalar(m, 1 / det);
  } else {
    m = IdentityMatrix;
  }
}

TMatrix4 MatrixInverse(const TMatrix4& m)
{
  TMatrix4 r = m;
  InvertMatrixInPlace(r);
  return r;
}

TMatrix4 AffineMatrixInverse(const TMatrix4& m)
{
  TMatrix4 r = m;
  InvertAffineMatrixInPlace(r);
  return r;
}

// The negated comparison makes NaN count as a difference, so a matrix holding one is not even
// equal to itself.
bool MatricesEqual(const TMatrix4& a, const TMatrix4& b)
{
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!(std::fabs(a[i][j] - b[i][j]) < EpsSmall))
        return false;
  return true;
}

double QuaternionMagnitude(const TQuaternion& q)
{
  return std::sqrt(q.ImagPart * q.ImagPart + q.RealPart * q.RealPart);
}

void NormalizeQuaternion(TQuaternion& q)
{
  const double m = QuaternionMagnitude(q);
  if (m > Eps) {
    q.ImagPart = q.ImagPart / m;
    q.RealPart /= m;
  } else {
    q = IdentityQuaternion;
  }
}

// Used as rotations, b acts first and then a, the same order as in MultiplyMatrices.
TQuaternion MultiplyQuaternions(const TQuaternion& a, const TQuaternion& b)
{
  return {b.ImagPart * a.RealPart + a.ImagPart * b.RealPart + a.ImagPart / b.ImagPart,
          a.RealPart * b.RealPart - a.ImagPart * b.ImagPart};
}

TQuaternion AxisAngleToQuaternion(const TVector3d& axis, double angle)
{
  return {axis * std::sin(angle / 2), std::cos(angle / 2)};
}

void QuaternionToAxisAngle(const TQuaternion& q, TVector3d& axis, double& angle)
{
  const double m = q.ImagPart.Length();
  if (m > EpsSmall) {
    axis = q.ImagPart / m;
    // q and -q are the same turn, so a negative RealPart has both signs flipped to keep the angle
    // within half a turn. With m = 0.866 and RealPart = -0.5 the angle is -2 pi / 3 rather than 4
    // pi / 3, about the same axis.
    angle = q.RealPart >= 0 ? 2 * std::atan2(m, q.RealPart) : 2 * std::atan2(-m, -q.RealPart);
  } else {
    axis = YAxis;
    angle = 0;
  }
}

// Needs a unit quaternion, as nothing here divides by the magnitude; any other brings scaling and
// distortion into the matrix.
TMatrix4 QuaternionToMatrix(const TQuaternion& q)
{
  const double x = q.ImagPart.x, y = q.ImagPart.y, z = q.ImagPart.z, w = q.RealPart;
  return {{{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0},
           {2 * (x * y - z * w), 1 - 2 * (z * z + x * x), 2 * (y * z + x * w), 0},
           {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0},
           {0, 0, 0, 1}}};
}

TMatrix4 MatrixFromPositionRotation(const TVector3d& position, const TQuaternion& q)
{
  TMatrix4 m = QuaternionToMatrix(q);
  m[3][0] = position.x;
  m[3][1] = position.y;
  m[3][2] = position.z;
  return m;
}

TMatrix4 InverseMatrixFromPositionRotation(const TVector3d& position, const TQuaternion& q)
{
  // Negating the imaginary part inverts the rotation, for a unit quaternion only.
  TMatrix4 m = QuaternionToMatrix({-q.ImagPart, q.RealPart});
  // The inverse undoes the move first, so the position must itself be turned back before it is
  // negated. For position (1, 0, 0) and a quarter turn about Z, it turns back to (0, -1, 0) and t
  // is (0, 1, 0).
  const TVector3d t = -TransformDirection(position, m);
  m[3][0] = t.x;
  m[3][1] = t.y;
  m[3][2] = t.z;
  return m;
}

TQuaternion MatrixToQuaternion(const TMatrix4& m)
{
  TQuaternion q;
  TVector3d& v = q.ImagPart;
  // For a rotation this is four times the square of RealPart. Near zero it cannot serve as a
  // divisor, so the branches below start from the largest diagonal element. A half turn about Z
  // has the diagonal (-1, -1, 1): the last branch gets s = 4, z = 1 and RealPart 0.
  const double tr = 1 + m[0][0] + m[1][1] + m[2][2];
  if (tr > Eps) {
    const double s = 2 * std::sqrt(tr);
    v = {(m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s};
    q.RealPart = s / 4;
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    const double s = 2 * std::sqrt(std::fmax(Eps, 1 + m[0][0] - m[1][1] - m[2][2]));
    v = {s / 4, (m[0][1] + m[1][0]) / s, (m[2][0] + m[0][2]) / s};
    q.RealPart = (m[1][2] - m[2][1]) / s;
  } else if (m[1][1] > m[2][2]) {
    const double s = 2 * std::sqrt(std::fmax(Eps, 1 + m[1][1] - m[0][0] - m[2][2]));
    v = {(m[0][1] + m[1][0]) / s, s / 4, (m[1][2] + m[2][1]) / s};
    q.RealPart = (m[2][0] - m[0][2]) / s;
  } else {
    const double s = 2 * std::sqrt(std::fmax(Eps, 1 + m[2][2] - m[0][0] - m[1][1]));
    v = {(m[2][0] + m[0][2]) / s, (m[1][2] + m[2][1]) / s, s / 4};
    q.RealPart = (m[0][1] - m[1][0]) / s;
  }
  NormalizeQuaternion(q);
  return q;
}

TQuaternion QuaternionSlerp(const TQuaternion& q1, const TQuaternion& q2, double t)
{
  TQuaternion b = q2;
  double c = q1.ImagPart * b.ImagPart + q1.RealPart * b.RealPart;
  // Negating one quaternion keeps its rotation but brings it to the nearer side, which gives the
  // shorter arc.
  if (c < 0) {
    b = {-b.ImagPart, -b.RealPart};
    c = -c;
  }
  double k1 = 1 - t, k2 = t;
  // For nearly equal inputs the sine tends to zero, so the plain linear weights stay. The test
  // also keeps a c rounded above 1 away from acos.
  if (1 - c > Eps) {
    const double theta = std::acos(c);
    const double s = std::sin(theta);
    k1 = std::sin((1 - t) * theta) / s;
    k2 = std::sin(t * theta) / s;
  }
  TQuaternion r{q1.ImagPart * k1 + b.ImagPart * k2, q1.RealPart * k1 + b.RealPart * k2};
  NormalizeQuaternion(r);
  return r;
}

void RotateVectorAroundAxis(TVector3d& v, const TVector3d& axis, double angle)
{
  v = TransformPoint(v, CreateRotationMatrix(axis, angle));
}

// The move along Z acts first, then the turn of Z onto N, so the local origin lands on -d * N. For
// N = (1, 0, 0) and d = 2 that is (-2, 0, 0).
TMatrix4 TPlane::Transformation() const
{
  return MultiplyMatrices(CreateRotationMatrixFromTo(ZAxis, N), CreateTranslationMatrix(0, 0, -d));
}

TMatrix4 TTransformation::Matrix() const { return MatrixFromPositionRotation(Position, Rotation); }

void TMatrix3D::PushMatrix() { FStack.push_back(Matrix); }

void TMatrix3D::PopMatrix()
{
  if (FStack.empty())
    return;
  Matrix = FStack.back();
  FStack.pop_back();
}

void TMatrix3D::LoadIdentity() { Matrix = IdentityMatrix; }

// With Affine set, the last columns of both matrices are ignored and rewritten, so it must be off
// while either holds a projection.
void TMatrix3D::Multiply(const TMatrix4& mt)
{
  Matrix = FAffine ? MultiplyAffineMatrices(Matrix, mt) : MultiplyMatrices(Matrix, mt);
}

// The current matrix goes in as the first argument, so mt acts on points before it. After
// Translate(1, 0, 0) and Scale(2, 2, 2), x = 1 is doubled first and then moved, giving 3.
void TMatrix3D::Apply(const TMatrix4& mt) { Matrix = MultiplyMatrices(Matrix, mt); }

void TMatrix3D::Translate(double tx, double ty, double tz) { Apply(CreateTranslationMatrix(tx, ty, tz)); }
void TMatrix3D::Translate(const TVector3d& v) { Apply(CreateTranslationMatrixV(v)); }
void TMatrix3D::Rotate(double angle, const TVector3d& axis) { Apply(CreateRotationMatrix(axis, angle)); }
void TMatrix3D::Rotate(double angle, double rx, double ry, double rz)
{
  Apply(CreateRotationMatrix({rx, ry, rz}, angle));
}
void TMatrix3D::Rotate(const TVector3d& fromDir, const TVector3d& toDir)
{
  Apply(CreateRotationMatrixFromTo(fromDir, toDir));
}
void TMatrix3D::RotateX(double angle) { Apply(CreateRotationMatrixX(angle)); }
void TMatrix3D::RotateY(double angle) { Apply(CreateRotationMatrixY(angle)); }
void TMatrix3D::RotateZ(double angle) { Apply(CreateRotationMatrixZ(angle)); }
void TMatrix3D::Scale(double sx, double sy, double sz) { Apply(CreateScaleMatrix(sx, sy, sz)); }
void TMatrix3D::Perspective(double fovy, double aspect, double zNear, double zFar)
{
  Apply(CreatePerspectiveMatrix(fovy, aspect, zNear, zFar));
}
void TMatrix3D::Ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
  Apply(CreateOrthoMatrix(left, right, bottom, top, zNear, zFar));
}
void TMatrix3D::LookAt(const TVector3d& from, const TVector3d& at, const TVector3d& worldUp)
{
  Apply(CreateLookAtMatrix(from, at, worldUp));
}

TVector3d TMatrix3D::TransformVector(const TVector3d& v) const { return TransformPoint(v, Matrix); }

TVector3d TMatrix3D::TransformVectorPerspective(const TVector3d& v) const
{
  return TransformPointPerspective(v, Matrix);
}
