// Minimal 3D toolkit for the wire-frame furniture scene: a 4 x 4 matrix stack that
// multiplies row vectors, the point and line records it needs, and helpers for planes,
// lines and placements given as a position and three angles. It is deliberately separate
// from the geometry library's matrices, since this scene has its own conventions (row
// vectors, latest transform applied first).
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace GprDatKarkas3D {

struct ZPoint3D {
  double x = 0;
  double y = 0;
  double z = 0;
  bool operator==(const ZPoint3D&) const = default;
};

// The surface a scene line belongs to.
enum TTipPoverhn : uint8_t { tpVerh = 0, tpNiz = 1, tpBok = 2 };

// What the scene's faces draw and hide.
enum TMetodDraw : uint8_t { mdKarkasLine = 0, mdShtrihLine = 1, mdHideLine = 2, mdVseStrih = 3 };

// A 3D line of the scene. The file form is 53 packed bytes: TipL, Poverhn, p1, p2.
struct ZLine3D {
  int32_t TipL = 0;
  TTipPoverhn Poverhn = tpVerh;
  ZPoint3D p1;
  ZPoint3D p2;
  bool operator==(const ZLine3D&) const = default;
};
inline constexpr int ZLine3DPackedSize = 53;

// Rows and columns from 0 here (1 to 4 in the drafting texts); the translation is row 3.
using ZMatrix44 = std::array<std::array<double, 4>, 4>;

ZMatrix44 IdentityMatrix44();
ZMatrix44 SdvigMatrix44(double Dx, double Dy, double Dz);
ZMatrix44 MstbMatrix44(double Mx, double My, double Mz);
// Rz(Fz) * Ry(Fy) * Rx(Fx): a point turns about z first, then y, then x.
ZMatrix44 RotateMatrix44(double Fx, double Fy, double Fz);
// Turns clockwise by Angle about Axis (row vectors). A zero axis gives the identity.
ZMatrix44 RotateAxisMatrix44(const ZPoint3D& Axis, double Angle);

class TMatrix44 {
public:
  ZMatrix44 M44 = IdentityMatrix44();
};

// The stack of saved matrices and the current one. Every builder multiplies its
// matrix in front (M := T * M), so the newest transform acts on a point first.
class TSumMatrix {
public:
  ZMatrix44 M44 = IdentityMatrix44();

  int Count() const { return static_cast<int>(FSaved.size()); }
  void LoadOneMatrix();
  void PushMatrix();
  // Nothing on an empty stack.
  void PopMatrix();
  void Sdvig(double Dx, double Dy, double Dz);
  // Nothing when all three angles are 0 within Eps2D.
  void Rotate(double Fx, double Fy, double Fz);
  // Turns counter-clockwise by Fi about the direction from L3D.p1 to L3D.p2.
  void RotateOtnLine3D(const ZLine3D& L3D, double Fi);
  void Mstb(double Mx, double My, double Mz);
  ZPoint3D GetKoord(const ZPoint3D& Point3D) const;
  double MatrixDeterminant() const;
  void AdjointMatrix();
  void ScaleMatrix(double Factor);
  // A singular matrix (|det| < 1e-20) stays as it is.
  void InvertMatrix();

private:
  void Prepend(const ZMatrix44& T);
  std::vector<std::unique_ptr<TMatrix44>> FSaved;
};

ZMatrix44 MultMatrix44(const ZMatrix44& A, const ZMatrix44& B);
std::array<double, 4> VectorMulMatrix44(const ZMatrix44& M, const std::array<double, 4>& V);
ZPoint3D Point3DMulMatrix44(const ZMatrix44& M, const ZPoint3D& P);
double Det3(double a11, double a12, double a13, double a21, double a22, double a23, double a31, double a32,
            double a33);
bool EqualMatrix44(const ZMatrix44& A, const ZMatrix44& B);
// Each coordinate within 0.005.
bool EqualPoint3D(const ZPoint3D& P, const ZPoint3D& Q);
double Distance3D(const ZPoint3D& P, const ZPoint3D& Q);
ZPoint3D Line3DDirection(const ZLine3D& L);
// A zero vector comes back unchanged.
ZPoint3D Normalize3D(const ZPoint3D& V);
void SwapDouble(double& A, double& B);
LIN Line3DToLin(const ZLine3D& L);
double ZOnLine3D(const ZLine3D& L, const Pnt& P);
double SnapValue(double Value, double Target, double Tol);
// The plane A*x + B*y + C*z = D with a unit normal; False for collinear points.
bool Plane3DBy3Points(const ZPoint3D& P1, const ZPoint3D& P2, const ZPoint3D& P3, double& A, double& B, double& C,
                      double& D);
bool PlanesIntersection(double& X, double& Y, double& Z, double A1, double B1, double C1, double D1, double A2,
                        double B2, double C2, double D2, double& Dx, double& Dy, double& Dz);
bool LinePlaneIntersection(const ZLine3D& L, ZPoint3D& P, double A, double B, double C, double D);
// The angles whose rotation followed by the translation (Tx, Ty, Tz) rebuilds M;
// unchanged when none does.
void MatrixToAngles(const ZMatrix44& M, double Tx, double Ty, double Tz, double& Fx, double& Fy, double& Fz);
void RotatePlacementOtnLine3D(ZPoint3D& P, double& Fx, double& Fy, double& Fz, double Fi, const ZLine3D& L);

} // namespace GprDatKarkas3D
