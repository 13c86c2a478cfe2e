// Matrix and quaternion routines of the geometry core, and TMatrix3D, the small matrix
// stack the renderer, the camera and the mesh builders compose transforms with.
// Row vectors throughout: p' = p * M, translation in row 3, right-handed radians.
#pragma once

#include "geometry/Vector3D.h"

#include <vector>

// Point and direction transforms.
TVector3d TransformPoint(const TVector3d& p, const TMatrix4& m);
// The 3 x 3 part only (no translation).
TVector3d TransformDirection(const TVector3d& d, const TMatrix4& m);
double TransformPointW(const TVector3d& p, const TMatrix4& m);
double TransformPointZ(const TVector3d& p, const TMatrix4& m);
// Divides by w only when w is not within Eps of 1; w = 0 gives non-finite coordinates.
TVector3d TransformPointPerspective(const TVector3d& p, const TMatrix4& m);
// The point taken at z = 0.
TVector2f TransformVector2f(const TVector2f& p, const TMatrix4& m);

// Constructors; elements not set are those of the identity.
TMatrix4 CreateScaleMatrix(double sx, double sy, double sz);
TMatrix4 CreateTranslationMatrix(double tx, double ty, double tz);
TMatrix4 CreateTranslationMatrixV(const TVector3d& v);
TMatrix4 CreateRotationMatrixX(double angle);
TMatrix4 CreateRotationMatrixY(double angle);
TMatrix4 CreateRotationMatrixZ(double angle);
// Turn by angle about an axis through the origin; a zero axis gives the identity.
TMatrix4 CreateRotationMatrix(const TVector3d& axis, double angle);
TMatrix4 CreateRotationMatrixSinCos(const TVector3d& axis, double sinA, double cosA);
// The rotation that turns fromDir into toDir.
TMatrix4 CreateRotationMatrixFromTo(const TVector3d& fromDir, const TVector3d& toDir);
// x' = x + k * y (slanted text).
TMatrix4 CreateShearMatrix(double k);
// Rows X = yDir x zDir, Y = zDir x X, Z = zDir, not normalised.
TMatrix4 CreateOrientMatrix(const TVector3d& zDir, const TVector3d& yDir);
// Camera matrix; points ahead of the eye end up with positive z.
TMatrix4 CreateLookAtMatrix(const TVector3d& eye, const TVector3d& target, const TVector3d& up);
// fovy in radians.
TMatrix4 CreatePerspectiveMatrix(double fovy, double aspect, double zNear, double zFar);
TMatrix4 CreateOrthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar);

// Returns B x A: the result applies B first, then A.
TMatrix4 MultiplyMatrices(const TMatrix4& a, const TMatrix4& b);
// The same for affine matrices; the last column of the result is (0, 0, 0, 1).
TMatrix4 MultiplyAffineMatrices(const TMatrix4& a, const TMatrix4& b);
double Determinant3x3(double a1, double a2, double a3, double b1, double b2, double b3, double c1, double c2,
                      double c3);
double Matrix4Determinant(const TMatrix4& m);
// Equal to the determinant of the 3 x 3 part for an affine matrix.
double AffineMatrixDeterminant(const TMatrix4& m);
void MultiplyMatrixByScalar(TMatrix4& m, double s);
// Every element but the last column.
void MultiplyAffineMatrixByScalar(TMatrix4& m, double s);
// Classical adjoint (transposed cofactor matrix).
void MatrixAdjoint(TMatrix4& m);
void AffineMatrixAdjoint(TMatrix4& m);
// A matrix whose determinant is below EpsTiny becomes the identity; never reported.
void InvertMatrixInPlace(TMatrix4& m);
void InvertAffineMatrixInPlace(TMatrix4& m);
TMatrix4 MatrixInverse(const TMatrix4& m);
TMatrix4 AffineMatrixInverse(const TMatrix4& m);
// Every element differs by less than EpsSmall.
bool MatricesEqual(const TMatrix4& a, const TMatrix4& b);

// Quaternions (x, y, z, w) = (ImagPart, RealPart).
double QuaternionMagnitude(const TQuaternion& q);
// A quaternion of magnitude up to Eps becomes the identity.
void NormalizeQuaternion(TQuaternion& q);
// Hamilton product a (x) b.
TQuaternion MultiplyQuaternions(const TQuaternion& a, const TQuaternion& b);
// The axis is used as given (unit length expected).
TQuaternion AxisAngleToQuaternion(const TVector3d& axis, double angle);
// Angle in (-pi, pi]; a rotation-free quaternion gives the Y axis and angle 0.
void QuaternionToAxisAngle(const TQuaternion& q, TVector3d& axis, double& angle);
TMatrix4 QuaternionToMatrix(const TQuaternion& q);
TMatrix4 MatrixFromPositionRotation(const TVector3d& position, const TQuaternion& q);
// Inverse of "rotate by q, then translate by position".
TMatrix4 InverseMatrixFromPositionRotation(const TVector3d& position, const TQuaternion& q);
// The result is normalised.
TQuaternion MatrixToQuaternion(const TMatrix4& m);
// Along the shorter arc; the result is normalised.
TQuaternion QuaternionSlerp(const TQuaternion& q1, const TQuaternion& q2, double t);
void RotateVectorAroundAxis(TVector3d& v, const TVector3d& axis, double angle);

// Matrix stack with OpenGL-like operations: the transform given last acts on a point
// first. Every builder uses the full product; only Multiply honours Affine.
class TMatrix3D {
public:
  TMatrix4 Matrix = IdentityMatrix;

  bool Affine() const { return FAffine; }
  void SetAffine(bool value) { FAffine = value; }

  void PushMatrix();
  // Nothing happens on an empty stack.
  void PopMatrix();
  void LoadIdentity();
  // mt is applied before the current matrix.
  void Multiply(const TMatrix4& mt);
  void Translate(double tx, double ty, double tz);
  void Translate(const TVector3d& v);
  void Rotate(double angle, const TVector3d& axis);
  void Rotate(double angle, double rx, double ry, double rz);
  void Rotate(const TVector3d& fromDir, const TVector3d& toDir);
  void RotateX(double angle);
  void RotateY(double angle);
  void RotateZ(double angle);
  void Scale(double sx, double sy, double sz);
  void Perspective(double fovy, double aspect, double zNear, double zFar);
  void Ortho(double left, double right, double bottom, double top, double zNear, double zFar);
  void LookAt(const TVector3d& from, const TVector3d& at, const TVector3d& worldUp);
  TVector3d TransformVector(const TVector3d& v) const;
  TVector3d TransformVectorPerspective(const TVector3d& v) const;

private:
  void Apply(const TMatrix4& mt);

  std::vector<TMatrix4> FStack;
  bool FAffine = false;
};
