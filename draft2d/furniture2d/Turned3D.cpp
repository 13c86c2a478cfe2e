/*
 * Builds a short-lived solid out of a flat contour and draws it as seen from a given direction.
 * Constructing an element places its points in the scene and gives them the block turn at once;
 * Affin3D then derives the view position from those stored points, and Draw reads that view
 * position, so the three have to run in this order. DrawBlockM3D goes through them for the panel
 * and again for each plastic, choosing the destination by switching the model's OblWrite, which
 * receives all the lines and circles.
 */
#include "draft2d/furniture2d/Turned3D.h"

#include "draft2d/base/DraftElemList.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/model/DraftModel.h"

#include <cmath>
#include <numbers>

namespace Unit3DDat {

namespace {

constexpr double Pi = std::numbers::pi;

// Rotates (A, B) from A towards B by Angle in radians. Length and old direction are read before
// either value is overwritten: (10, 0) turned by Pi/2 becomes (0, 10).
void TurnPair(double& A, double& B, double Angle)
{
  const double r = std::hypot(A, B);
  const double f = VectorAngle(A, B);
  A = r * std::cos(f + Angle);
  B = r * std::sin(f + Angle);
}

// The scene point of contour point (x, y) at depth d for a panel of kind Tip.
bool MapPoint(int Tip, double x, double y, double d, Pnt3& P)
{
  // Kinds 2 and 8 flip y and lay contour x along Z: (100, 30) at depth 16 becomes (-30, 16, 100).
  // AxisOf, BaseDepth and the circle formulas in TDuga3D rely on the same mapping, so they must
  // change together with it.
  switch (Tip) {
  case 1:
  case 9: P = {x, y, d}; return true;
  case 2:
  case 8: P = {-y, d, x}; return true;
  case 3:
  case 7: P = {d, y, x}; return true;
  default: return false;
  }
}

// Number of the axis that MapPoint's depth runs along: 3 is Z, 1 is Y, 2 is X. Kinds MapPoint
// rejects would also get 2, but AddFrom returns before asking.
int AxisOf(int Tip)
{
  switch (Tip) {
  case 1:
  case 9: return 3;
  case 2:
  case 8: return 1;
  default: return 2;
  }
}

Pnt3 AlongAxis(const Pnt3& P, int os, double Dl)
{
  Pnt3 q = P;
  if (os == 3)
    q.zp += Dl;
  else if (os == 1)
    q.yp += Dl;
  else
    q.xp += Dl;
  return q;
}

TOblBufer& Out() { return *Model().OblWrite; }

// Adds the line to OblWrite; true when it was taken, and then it gets the mark.
bool Line2D(TPColor cl, int TekTl, const Pnt& A, const Pnt& B, int Mark)
{
  TOblBufer& o = Out();
  // Only a grown count shows that AddLin took the line. Without the test a refused line would put
  // its mark on the element before it.
  const int before = o.Count();
  AddLin(o, TLinSpec{cl, TekTl, LIN{A, B}, -1, 0, 0});
  if (o.Count() == before)
    return false;
  o.Items(o.Count() - 1)->inkont = Mark;
  return true;
}

} // namespace

Pnt3 TurnPnt3D(const TTurn& T, const Pnt3& P)
{
  const auto& a = T.TurnAngles;
  // Skips the trip through polar form, so an unturned point keeps its exact coordinates.
  if (a[0] == 0 && a[1] == 0 && a[2] == 0)
    return P;
  double u = P.xp - T.TurnCentre.xp, v = P.yp - T.TurnCentre.yp, w = P.zp - T.TurnCentre.zp;
  // Rotations do not commute, so the X, Y, Z order is part of the result. The argument order sets
  // the direction: here +Z moves towards +Y, next +X towards +Z, last +X towards +Y.
  if (a[0] != 0)
    TurnPair(w, v, a[0]);
  if (a[1] != 0)
    TurnPair(u, w, a[1]);
  if (a[2] != 0)
    TurnPair(u, v, a[2]);
  return {T.TurnCentre.xp + u, T.TurnCentre.yp + v, T.TurnCentre.zp + w};
}

TElement3D::TElement3D(int i, TPColor col) : tip(i), cl{col.Color, false} {}

// The base turn and drawing do nothing, so a bare TPoint3D is never drawn itself; it only supplies
// coordinates.
void TElement3D::Affin3D(double, double, double, double, double, double) {}

void TElement3D::Draw(int) {}

TPoint3D::TPoint3D(const TTurn& T, double x, double y, double z) : TElement3D(1, TPColor{})
{
  tp = TurnPnt3D(T, Pnt3{x, y, z});
  Projected = tp;
}

void TPoint3D::Affin3D(double, double, double, double fix, double fiy, double fiz)
{
  const double cx = std::cos(fix), sx = std::sin(fix);
  const double cy = std::cos(fiy), sy = std::sin(fiy);
  const double cz = std::cos(fiz), sz = std::sin(fiz);
  // Starts from tp, not from Projected, so a second call replaces the first view instead of adding
  // to it.
  const double X = tp.xp, Y = tp.yp, Z = tp.zp;
  // fix turns the X/Z pair first, then fiz the X/Y pair, and fiy last the Y/Z pair. With fix =
  // Pi/2 alone, (10, 0, 0) gets z = 10 and Out gives (10, 0).
  const double x1 = cx * cz * X + sz * Y - sx * cz * Z;
  const double y1 = -cx * sz * X + cz * Y + sx * sz * Z;
  const double z1 = sx * X + cx * Z;
  Projected = {x1, cy * y1 - sy * z1, sy * y1 + cy * z1};
}

TLine3DD::TLine3DD(const TTurn& T, TPColor col, const Pnt3& p1, const Pnt3& p2)
    : TElement3D(2, col), BegL(T, p1.xp, p1.yp, p1.zp), EndL(T, p2.xp, p2.yp, p2.zp)
{
}

void TLine3DD::Affin3D(double dx, double dy, double dz, double fix, double fiy, double fiz)
{
  BegL.Affin3D(dx, dy, dz, fix, fiy, fiz);
  EndL.Affin3D(dx, dy, dz, fix, fiy, fiz);
}

void TLine3DD::Draw(int TekTl) { Line2D(cl, TekTl, BegL.Out(), EndL.Out(), inkont); }

TDuga3D::TDuga3D(const TTurn& T, TPColor col, const Pnt3& pc, double R, double Fi1, double Fi2, int os, int Pov)
    : TElement3D(3, col)
{
  inkont = Pov;
  const double b = R >= 0.5 ? 1 - 0.5 / R : 0;
  // The step shrinks as the radius grows, which keeps chords close to the arc: R = 50 gives b =
  // 0.99 and about 0.14 rad, so 45 chords for a full circle. Radii up to 0.5 get Pi/4.
  const double step = std::atan(std::sqrt(1 - b * b));
  // Each case is MapPoint applied to (R cos f, R sin f), so angles measured in the flat contour
  // can be used unchanged.
  auto at = [&](double f) {
    switch (os) {
    case 3: return Pnt3{pc.xp + R * std::cos(f), pc.yp + R * std::sin(f), pc.zp};
    case 1: return Pnt3{pc.xp - R * std::sin(f), pc.yp, pc.zp + R * std::cos(f)};
    default: return Pnt3{pc.xp, pc.yp + R * std::sin(f), pc.zp + R * std::cos(f)};
    }
  };
  auto chord = [&](const Pnt3& a, const Pnt3& c) {
    auto l = std::make_unique<TLine3DD>(T, col, a, c);
    l->inkont = Pov;
    ml.push_back(std::move(l));
  };
  Pnt3 prev = at(Fi1);
  for (double f = Fi1 + step; f <= Fi2; f += step) {
    const Pnt3 next = at(f);
    chord(prev, next);
    prev = next;
  }
  // The remainder ends exactly at Fi2, whatever the step. Fi2 must not be below Fi1, or this
  // single chord is all that is built.
  chord(prev, at(Fi2));
}

void TDuga3D::Affin3D(double dx, double dy, double dz, double fix, double fiy, double fiz)
{
  for (auto& l : ml)
    l->Affin3D(dx, dy, dz, fix, fiy, fiz);
}

void TDuga3D::Draw(int TekTl)
{
  for (auto& l : ml)
    l->Draw(TekTl);
}

TCilindr::TCilindr(const TTurn& T, TPColor col, const Pnt3& pc, double R, double Fi1, double Fi2, double Dl, int os,
                   int Tip)
    : TElement3D(Tip, col), Rc(R)
{
  PcN = std::make_unique<TPoint3D>(T, pc.xp, pc.yp, pc.zp);
  Duga3DN = std::make_unique<TDuga3D>(T, col, pc, R, Fi1, Fi2, os, 1);
  // The far centre is found along the unturned axis; the block turn comes afterwards, inside the
  // constructors.
  const Pnt3 k = AlongAxis(pc, os, Dl);
  PcK = std::make_unique<TPoint3D>(T, k.xp, k.yp, k.zp);
  Duga3DK = std::make_unique<TDuga3D>(T, col, k, R, Fi1, Fi2, os, 2);
}

TCilindr::TCilindr(const TTurn& T, TPColor col, const Pnt3& pc, double R, double Dl, int os)
    : TCilindr(T, col, pc, R, 0, 2 * Pi, Dl, os, 4)
{
}

void TCilindr::Affin3D(double dx, double dy, double dz, double fix, double fiy, double fiz)
{
  PcN->Affin3D(dx, dy, dz, fix, fiy, fiz);
  PcK->Affin3D(dx, dy, dz, fix, fiy, fiz);
  Duga3DN->Affin3D(dx, dy, dz, fix, fiy, fiz);
  Duga3DK->Affin3D(dx, dy, dz, fix, fiy, fiz);
}

void TCilindr::Draw(int TekTl)
{
  TOblBufer& o = Out();
  // Remembers where this cylinder's elements begin, so that replacing them leaves earlier ones in
  // the buffer.
  const int start = o.Count();
  Duga3DN->Draw(TekTl);
  Duga3DK->Draw(TekTl);
  const Pnt n = PcN->Out(), k = PcK->Out();
  const double a = VectorAngle(k.xp - n.xp, k.yp - n.yp);
  // In a parallel view a cylinder is as wide as its diameter across the projected axis, so its
  // side lines lie exactly Rc either side of it.
  const Pnt off1{Rc * std::cos(a + Pi / 2), Rc * std::sin(a + Pi / 2)};
  const Pnt off2{Rc * std::cos(a - Pi / 2), Rc * std::sin(a - Pi / 2)};
  Line2D(cl, TekTl, n + off1, k + off1, inkont);
  const bool second = Line2D(cl, TekTl, n + off2, k + off2, inkont);
  if (!second && PntEqual(n + off2, k + off2)) {
    // Seen along its axis: one true circle instead of the chords.
    while (o.Count() > start)
      o.Extract(o.Count() - 1);
    const int before = o.Count();
    AddOkr(o, TOkrSpec{cl, TekTl, OKR{n, Rc}, -1});
    if (o.Count() > before)
      o.Items(o.Count() - 1)->inkont = inkont;
  }
}

TDugaCilindra::TDugaCilindra(const TTurn& T, TPColor col, const Pnt3& pc, double R, double Fi1, double Fi2, double Dl,
                             int os)
    : TCilindr(T, col, pc, R, Fi1, Fi2, Dl, os, 5)
{
}

void TDugaCilindra::Draw(int TekTl)
{
  Duga3DN->Draw(TekTl);
  Duga3DK->Draw(TekTl);
  const Pnt n = PcN->Out(), k = PcK->Out();
  const double a = VectorAngle(k.xp - n.xp, k.yp - n.yp);
  const double L = PntDistance(n, k);
  // The side lines start where this line across the axis meets the near arc. Chords reach at most
  // Rc from the centre, and the factor 1.1 keeps a crossing off the line's very end.
  const LIN cross{PolarPnt(n, a + Pi / 2, 1.1 * Rc), PolarPnt(n, a - Pi / 2, 1.1 * Rc)};
  Pnt boxLo{2e21, 2e21}, boxHi{-2e21, -2e21};
  bool overlap = false;
  int found = 0;
  for (auto& chord : Duga3DN->ml) {
    const LIN c{chord->BegL.Out(), chord->EndL.Out()};
    uint8_t code = 0;
    Pnt x;
    IntersectLinSegments(cross, c, code, x);
    if (code == 1) {
      Line2D(cl, TekTl, x, PolarPnt(x, a, L), inkont);
      if (++found == 2)
        break;
    } else if (code == 255) {
      // A chord lying along the cross line means the arc is seen edge-on. There is no single
      // crossing point then, so the extent of these chords is collected instead.
      overlap = true;
      for (const Pnt& q : {c.pl1, c.pl2}) {
        boxLo = {std::min(boxLo.xp, q.xp), std::min(boxLo.yp, q.yp)};
        boxHi = {std::max(boxHi.xp, q.xp), std::max(boxHi.yp, q.yp)};
      }
    }
  }
  if (overlap) {
    // The edge-on arc is perpendicular to the axis, hence a diagonal of the box. For a = Pi/4 it
    // falls, so its ends are (right, bottom) and (left, top); otherwise they are bottom left and
    // top right.
    const double m = std::fmod(a, Pi);
    const bool rising = m > 0 && m < Pi / 2;
    const Pnt s1{rising ? boxHi.xp : boxLo.xp, boxLo.yp};
    const Pnt s2{rising ? boxLo.xp : boxHi.xp, boxHi.yp};
    Line2D(cl, TekTl, s1, PolarPnt(s1, a, L), inkont);
    Line2D(cl, TekTl, s2, PolarPnt(s2, a, L), inkont);
  }
}

TPrizma::TPrizma(const TTurn& T, TPColor col, const TOblBufer& RObl, int Tip, double Z, double S) : TElement3D(0, col)
{
  AddFrom(T, RObl, Tip, Z, S);
}

void TPrizma::AddFrom(const TTurn& T, const TOblBufer& RObl, int Tip, double Z, double S)
{
  // One trial call settles whether the kind is supported, which is why later MapPoint results go
  // unchecked. An unsupported kind adds nothing.
  Pnt3 probe;
  if (!MapPoint(Tip, 0, 0, 0, probe))
    return;
  const int os = AxisOf(Tip);
  for (int i = 0; i < RObl.Count(); ++i) {
    const TElement& e = *RObl.Items(i);
    if (e.tipl == 4 || e.tipl == 10)
      continue;
    if (auto* l = dynamic_cast<const TLin*>(&e)) {
      Pnt3 a0, b0, a1, b1;
      MapPoint(Tip, l->Tli.pl1.xp, l->Tli.pl1.yp, Z, a0);
      MapPoint(Tip, l->Tli.pl2.xp, l->Tli.pl2.yp, Z, b0);
      MapPoint(Tip, l->Tli.pl1.xp, l->Tli.pl1.yp, Z + S, a1);
      MapPoint(Tip, l->Tli.pl2.xp, l->Tli.pl2.yp, Z + S, b1);
      auto add = [&](const Pnt3& p, const Pnt3& q, int mark) {
        auto s = std::make_unique<TLine3DD>(T, cl, p, q);
        s->inkont = mark;
        ml.push_back(std::move(s));
      };
      // Each line gives four segments: its copy on the base face, its copy on the far face, and an
      // edge across the thickness at both ends.
      add(a0, b0, 1);
      add(a1, b1, 2);
      add(a0, a1, 0);
      add(b0, b1, 0);
    } else if (auto* o = dynamic_cast<const TOkr*>(&e)) {
      Pnt3 c;
      MapPoint(Tip, o->TOk.pl1.xp, o->TOk.pl1.yp, Z, c);
      ml.push_back(std::make_unique<TCilindr>(T, cl, c, o->TOk.RO, S, os));
    } else if (auto* d = dynamic_cast<const TDug*>(&e)) {
      double a1 = PntAngle(d->Tdu.pl3, d->Tdu.pl1), a2 = PntAngle(d->Tdu.pl3, d->Tdu.pl2);
      // TDuga3D runs only upwards in angle, so an arc of the other orientation has its ends
      // swapped. An arc from 270 to 90 degrees then becomes 270 to 450.
      if (!d->Tdu.ORN)
        std::swap(a1, a2);
      if (a1 > a2)
        a2 += 2 * Pi;
      Pnt3 c;
      MapPoint(Tip, d->Tdu.pl3.xp, d->Tdu.pl3.yp, Z, c);
      ml.push_back(
          std::make_unique<TDugaCilindra>(T, cl, c, PntDistance(d->Tdu.pl1, d->Tdu.pl3), a1, a2, S, os));
    } else if ((e.nom == ElemSpline || e.nom == ElemBlock) && e.Inner()) {
      // Inner elements join the same prism with the same depth and thickness, however deeply they
      // are nested.
      AddFrom(T, *e.Inner(), Tip, Z, S);
    }
  }
}

void TPrizma::Affin3D(double dx, double dy, double dz, double fix, double fiy, double fiz)
{
  Ffix = fix;
  Ffiy = fiy;
  Ffiz = fiz;
  for (auto& e : ml) {
    if (e->tip == 4 || e->tip == 5)
      e->DlosiBlock = DlosiBlock;
    e->Affin3D(dx, dy, dz, fix, fiy, fiz);
  }
}

void TPrizma::Draw(int TekTl)
{
  for (auto& e : ml)
    e->Draw(TekTl);
}

namespace {

double BaseDepth(const TBlockM& B, const Pnt3& P)
{
  switch (B.Tip) {
  case 1:
  case 9: return P.zp;
  case 2:
  case 8: return P.yp;
  case 3:
  case 7: return P.xp;
  default: return 0;
  }
}

void DrawPrism(const TTurn& T, TPColor Colour, const TOblBufer& Contour, int Tip, double Z, double S, int TekTl,
               double ViewFix, double ViewFiz)
{
  TPrizma prism(T, Colour, Contour, Tip, Z, S);
  prism.Affin3D(0, 0, 0, ViewFix, 0, ViewFiz);
  prism.Draw(TekTl);
}

} // namespace

void DrawBlockM3D(TOblBufer& Buffer, TBlockM& Block, int TekTl, double ViewFix, double ViewFiz)
{
  TTurn turn{Block.p, {Block.fix, Block.fiy, Block.fiz}};
  Buffer.AllClear();
  // DrawPrism has no buffer argument and writes to the current OblWrite, so this redirection must
  // be in force before the first call.
  TOblWriteGuard into(&Buffer);
  TOblBufer* contour = nullptr;
  Block.Dai_KonturPaneli(contour);
  if (contour)
    DrawPrism(turn, Block.ColorEl, *contour, Block.Tip, BaseDepth(Block, Block.p), Block.Z, TekTl, ViewFix, ViewFiz);
  for (int i = 0; i < Block.OblPlastik.Count(); ++i) {
    TPlastik& pl = Block.OblPlastik.Items(i);
    // Held until the end of the pass, so this plastic's prism goes into its own structure and the
    // next one starts from Buffer again.
    TOblWriteGuard inner = NewBlock(Buffer, "~$PL" + std::to_string(i), false);
    TElement* structure = Buffer.Items(Buffer.Count() - 1);
    structure->TMPAdres = &pl;
    // Links plastic and structure both ways by plain pointers. The structure belongs to Buffer, so
    // AdrBlock is good only while it stays there.
    pl.AdrBlock = structure;
    if (pl.MBP)
      turn.TurnCentre = pl.MBP->p;
    double z = BaseDepth(Block, Block.p); // kinds without their own face keep the block's base
    switch (Block.Tip) {
    case 1: z = pl.tp.zp; break;
    case 2: z = pl.tp.yp; break;
    case 3: z = pl.tp.xp; break;
    default: break;
    }
    // Without a material the thickness is 0 and both faces fall on the same depth.
    const double s = pl.Mpl ? pl.Mpl->tlM : 0;
    DrawPrism(turn, Block.ColorEl, *pl.OB, Block.Tip, z, s, TekTl, ViewFix, ViewFiz);
    structure->Zaswet(pl.jrk);
  }
}

} // namespace Unit3DDat
