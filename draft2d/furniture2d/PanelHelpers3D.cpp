/*
 * Answers about a panel come from a short-lived TPanel3D built from its block: the question is put
 * into the panel's own axes and the panel's matrix carries the result to scene axes. Blocks keep
 * their axes in reverse order, so values that go in or out swap x with z, and the angle about
 * scene x is fiz with its sign changed. RotateBlockOtnOsi needs no model and rewrites the block's
 * own placement. TipBlockPosleAffin only reads the placement the block has at the call, and
 * BlockOtwTorec hands a new block to its caller.
 */
#include "draft2d/furniture2d/PanelHelpers3D.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/furniture2d/WireFrame.h"

#include <array>
#include <memory>
#include <cmath>
#include <numbers>

namespace Karkas3D {

using namespace GprDatKarkas3D;

namespace {

constexpr double Pi = std::numbers::pi;

// The 3D panel of PanelM for its place, turn and faces. These come from the block
// alone, so its prisms are not made: an outline with an arc of a huge radius has some
// hundred thousand chords, and every edge hole of a sheet being read asks for its
// panel.
struct TOnePanel {
  explicit TOnePanel(TBlockM& PanelM) : Panel(std::make_unique<TPanel3D>(PanelM)) {}
  std::unique_ptr<TPanel3D> Panel;
};

// Turning through matrices leaves traces such as 1e-17 where a zero belongs; below 1e-6 they
// become an exact 0 before they are stored in a block.
double Tidy(double V) { return std::fabs(V) < 1e-6 ? 0.0 : V; }

bool QuarterTurn(double A)
{
  return ValuesEqual(A, 0) || ValuesEqual(A, Pi / 2) || ValuesEqual(A, Pi) || ValuesEqual(A, 3 * Pi / 2);
}

bool EitherOf(double A, double V1, double V2) { return ValuesEqual(A, V1) || ValuesEqual(A, V2); }

} // namespace

void Pnt3DForPlastikBlock(TBlockM& PanelM, ZPoint3D& P3D, double Dl)
{
  P3D = {};
  TOnePanel one(PanelM);
  P3D = one.Panel->GetPnt3DForPlastik(Dl);
}

void Pnt3DBlock(TBlockM& PanelM, const Pnt& Tp, ZPoint3D& P3D, double u)
{
  TOnePanel one(PanelM);
  const TPanel3D& p = *one.Panel;
  Pnt t = Tp;
  // The drawing point is made relative to the panel's origin. Kind 2 is drawn with y = -z, so
  // taking the origin off means adding Z: with X = 100 and Z = -50 the point (130, 70) becomes
  // (30, 20).
  switch (p.TipPan) {
  case 1: t = {Tp.xp - p.Z, Tp.yp - p.Y}; break;
  case 2: t = {Tp.xp - p.X, Tp.yp + p.Z}; break;
  case 3: t = {Tp.xp - p.X, Tp.yp - p.Y}; break;
  default: P3D = {Tp.xp, Tp.yp, u}; return; // no kind has no 3D points: the drawing point as it is
  }
  P3D = Point3DMulMatrix44(p.GetMatrixPaneli(), p.GetPointDroska(t, u));
}

void RotateBlockOtnOsi(int Axis, TBlockM& PanelM, const Pnt& Pivot, double Dx, double Dy, double Fi)
{
  ZLine3D l{};
  ZPoint3D s{};
  // Pivot and shift are read in the drawing the axis is perpendicular to: x and y for 0, z and y
  // for 1, x and -z for 2. For axis 2 a Pivot of (10, 20) gives the line x = 10, z = -20, and Dy =
  // 5 moves the block by -5 along z.
  switch (Axis) {
  case 0:
    l.p1 = {Pivot.xp, Pivot.yp, 0};
    l.p2 = {Pivot.xp, Pivot.yp, 1};
    s = {Dx, Dy, 0};
    break;
  case 1:
    l.p1 = {0, Pivot.yp, Pivot.xp};
    l.p2 = {1, Pivot.yp, Pivot.xp};
    s = {0, Dy, Dx};
    break;
  case 2:
    l.p1 = {Pivot.xp, 0, -Pivot.yp};
    l.p2 = {Pivot.xp, 1, -Pivot.yp};
    s = {Dx, 0, -Dy};
    break;
  default: break;
  }
  ZPoint3D p{PanelM.p.zp, PanelM.p.yp, PanelM.p.xp};
  double fx = -PanelM.fiz, fy = PanelM.fiy, fz = PanelM.fix;
  RotatePlacementOtnLine3D(p, fx, fy, fz, Fi, l);
  // The shift is added after the turn, so it is not turned itself.
  PanelM.p.xp = Tidy(p.z + s.z);
  PanelM.p.yp = Tidy(p.y + s.y);
  PanelM.p.zp = Tidy(p.x + s.x);
  PanelM.fiz = Tidy(-fx);
  PanelM.fiy = Tidy(fy);
  PanelM.fix = Tidy(fz);
}

bool TipBlockPosleAffin(int Axis, TBlockM& PanelM, int& Tip, bool& Zerk, Pnt3& Corner)
{
  const int own = PanelM.Tip;
  Tip = own;
  Zerk = false;
  const double a1 = -PanelM.fiz, a2 = PanelM.fiy, a3 = PanelM.fix;
  // A refusal leaves Tip at the block's own kind and Zerk false but does not write Corner, so
  // Corner has a meaning only after true.
  if (!QuarterTurn(a1) || !QuarterTurn(a2) || !QuarterTurn(a3))
    return false;
  TOnePanel one(PanelM);
  const TPanel3D& p = *one.Panel;

  // The corner opposite the panel's origin, with the thickness Z on the axis of the kind's normal.
  // After quarter turns the box is still parallel to the scene axes, so the smaller value of the
  // two mapped corners on each axis gives the lowest corner.
  ZPoint3D q2{};
  switch (p.TipPan) {
  case 1: q2 = {PanelM.Z, PanelM.Y, PanelM.X}; break;
  case 2: q2 = {PanelM.X, PanelM.Z, PanelM.Y}; break;
  case 3: q2 = {PanelM.X, PanelM.Y, PanelM.Z}; break;
  default: break;
  }
  const ZMatrix44 m = p.GetMatrixPaneli();
  const ZPoint3D c1 = Point3DMulMatrix44(m, ZPoint3D{0, 0, 0});
  const ZPoint3D c2 = Point3DMulMatrix44(m, q2);
  // On equal values the second point's value is the one taken.
  auto low = [](double A, double B) { return A < B ? A : B; };
  Corner.xp = low(c1.z, c2.z);
  Corner.yp = low(c1.y, c2.y);
  Corner.zp = low(c1.x, c2.x);

  const ZPoint3D n = p.GetNormal();
  // Kinds come in three groups, and a turn changes the kind within its group only: kind 5 is in
  // group 1, so a normal along x makes it 6 and one along z makes it 4.
  const int triple = own >= 1 && own <= 3 ? 0 : own >= 4 && own <= 6 ? 1 : 2;
  if (ValuesEqual(std::fabs(n.x), 1))
    Tip = std::array{1, 6, 9}[size_t(triple)];
  else if (ValuesEqual(std::fabs(n.y), 1))
    Tip = std::array{2, 5, 8}[size_t(triple)];
  else if (ValuesEqual(std::fabs(n.z), 1))
    Tip = std::array{3, 4, 7}[size_t(triple)];

  // The kind before the turn decides here, not the new Tip. The axis along the panel's own normal
  // has no term, since such a turn keeps the drawing in its plane. For kind 2 and Axis 0, a3 = Pi
  // gives true and Pi / 2 gives false.
  switch (TipPanOfBlock(own)) {
  case 2: // kinds 2, 5, 8
    Zerk = (Axis == 0 && EitherOf(a3, Pi, 3 * Pi / 2)) || (Axis == 1 && EitherOf(a1, Pi, 3 * Pi / 2));
    break;
  case 3: // kinds 3, 4, 7
    Zerk = (Axis == 1 && EitherOf(a1, Pi / 2, Pi)) || (Axis == 2 && EitherOf(a2, Pi / 2, Pi));
    break;
  case 1: // kinds 1, 6, 9
    Zerk = (Axis == 0 && EitherOf(a3, Pi / 2, Pi)) || (Axis == 2 && EitherOf(a2, Pi, 3 * Pi / 2));
    break;
  default: break;
  }
  return true;
}

std::unique_ptr<TBlockM> BlockOtwTorec(TBlockM& PanelM, const Pnt& Tp, double Dx, double Ugol, double Gl,
                                       double Diam)
{
  const double r = Diam / 2;
  TOnePanel one(PanelM);
  const TPanel3D& p = *one.Panel;
  TSumMatrix m;
  ZPoint3D q0{};
  int kind = 0;
  // Dx goes on the axis of the host's normal and the hole is turned about that same axis. q0 steps
  // back by the radius in the two directions across the hole and by nothing along it: Diam = 8 on
  // a host of kind 1 gives (-4, -4, 0).
  switch (p.TipPan) {
  case 1:
    m.Sdvig(Dx, Tp.yp - p.Y, Tp.xp - p.Z);
    m.Rotate(-Ugol, 0, 0);
    q0 = {-r, -r, 0};
    kind = 3;
    break;
  case 2:
    m.Sdvig(Tp.xp - p.X, Dx, -Tp.yp - p.Z);
    m.Rotate(0, Ugol, 0);
    q0 = {0, -r, -r};
    kind = 1;
    break;
  case 3:
    m.Sdvig(Tp.xp - p.X, Tp.yp - p.Y, Dx);
    m.Rotate(0, 0, Ugol);
    q0 = {0, -r, -r};
    kind = 1;
    break;
  default: return nullptr;
  }
  ZPoint3D q = m.GetKoord(q0);
  // q is still in the host's own axes here and is replaced by its scene point further down, so the
  // centre has to be taken first.
  const Pnt centre = p.TipPan == 1 ? Pnt{q.x + r, q.y + r} : Pnt{q.z + r, q.y + r};

  // The matrix is started again with turns alone, the host's and then the hole's, because only the
  // angles are wanted from it.
  m.LoadOneMatrix();
  m.Rotate(p.FiX, p.FiY, p.FiZ);
  switch (p.TipPan) {
  case 1: m.Rotate(-Ugol, 0, 0); break;
  case 2: m.Rotate(0, Ugol, 0); break;
  default: m.Rotate(0, 0, Ugol); break;
  }
  double fx = 0, fy = 0, fz = 0;
  MatrixToAngles(m.M44, 0, 0, 0, fx, fy, fz);
  q = Point3DMulMatrix44(p.GetMatrixPaneli(), q);

  auto block = std::make_unique<TBlockM>(kind, PanelM.ColorEl);
  TOblBufer* outline = nullptr;
  block->Dai_KonturPaneli(outline);
  if (outline)
    AddOkr(*outline, TOkrSpec{PanelM.ColorEl, 1, OKR{centre, r}, -1});
  block->p.xp = q.z;
  block->p.yp = q.y;
  block->p.zp = q.x;
  block->fix = fz;
  block->fiy = fy;
  block->fiz = -fx;
  block->Z = Gl;
  return block;
}

} // namespace Karkas3D
