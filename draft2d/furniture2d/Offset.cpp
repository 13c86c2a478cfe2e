/*
 * Computes parallels of lines, circles and arcs. OffsetPrimitiv finds on which side of the source
 * P lies and handles circles itself; for lines and arcs it expresses that side relative to the
 * normal from LinEquation and passes it to OffsetLinDuga. An arc is treated through the tangent at
 * its start, supplied by DugaEndTangent.
 */
#include "draft2d/furniture2d/Offset.h"

#include "draft2d/base/DraftElemList.h"
#include "draft2d/base/PlaneGeometry.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double HalfPi = std::numbers::pi / 2;

// |e + C - s| against |e + C + s| for the line A*x + B*y + C = 0 and the point's e.
bool NearerSide(double e, double C, double s) { return std::fabs(e + C - s) < std::fabs(e + C + s); }

} // namespace

// With centre (0, 0) and ORN true, a start at (10, 0) gives the segment (10, 0) to (10, 10), and
// an end at (0, 10) gives (10, 10) to (0, 10).
void DugaEndTangent(const DUGA& Arc, bool AtStart, LIN& Result)
{
  const double r = PntDistance(Arc.pl1, Arc.pl3);
  const Pnt e = AtStart ? Arc.pl1 : Arc.pl2;
  const double a = PntAngle(Arc.pl3, e);
  const bool back = (AtStart && !Arc.ORN) || (!AtStart && Arc.ORN);
  const double b = back ? a - HalfPi : a + HalfPi;
  const Pnt q = PolarPnt(e, b, r);
  Result = AtStart ? LIN{e, q} : LIN{q, e};
}

void OffsetLinDuga(const Primitiv& Src, bool Side, Primitiv& Dst, double Dist)
{
  // Cleared before Src.npr is read, so Dst has to be a different object from Src.
  Dst.npr = 0;
  if (Src.npr == ElemLine) {
    Dst.npr = ElemLine;
    double a, b, c;
    LinEquation(Src.L, a, b, c);
    const double s = Dist * std::hypot(a, b);
    const double c2 = Side ? c - s : c + s;
    // Drops a perpendicular from p onto the shifted line; if the system has no solution, out keeps
    // its old value.
    auto project = [&](const Pnt& p, Pnt& out) {
      double x, y;
      if (SolveLinear2x2(a, b, -c2, b, -a, b * p.xp - a * p.yp, x, y))
        out = {x, y};
    };
    project(Src.L.pl1, Dst.L.pl1);
    project(Src.L.pl2, Dst.L.pl2);
    return;
  }
  if (Src.npr != ElemArc)
    return;
  LIN t;
  DugaEndTangent(Src.D, true, t);
  double a, b, c;
  LinEquation(t, a, b, c);
  const double len = std::hypot(a, b);
  const double r = PntDistance(Src.D.pl3, Src.D.pl1);
  // The trial shift is half the radius whatever Dist is. The centre then lies r/2 or 3r/2 from the
  // moved tangent (5 or 15 for r = 10), which tells shrinking from growing even when Dist is
  // large.
  const double c2 = Side ? c - 0.5 * r * len : c + 0.5 * r * len;
  const double h = len > 0 ? std::fabs(a * Src.D.pl3.xp + b * Src.D.pl3.yp + c2) / len : 0;
  const double r2 = h >= r ? r + Dist : r - Dist;
  if (r2 <= 0)
    return;
  Dst.npr = ElemArc;
  const Pnt& pc = Src.D.pl3;
  const double a1 = VectorAngle(Src.D.pl1.xp - pc.xp, Src.D.pl1.yp - pc.yp);
  const double a2 = VectorAngle(Src.D.pl2.xp - pc.xp, Src.D.pl2.yp - pc.yp);
  Dst.D.pl1 = {pc.xp + r2 * std::cos(a1), pc.yp + r2 * std::sin(a1)};
  Dst.D.pl2 = {pc.xp + r2 * std::cos(a2), pc.yp + r2 * std::sin(a2)};
  Dst.D.pl3 = pc;
  Dst.D.ORN = Src.D.ORN;
}

void OffsetPrimitiv(const Pnt& P, const Primitiv& Src, Primitiv& Dst, double Dist)
{
  if (Dist == 0) {
    Dst = Src;
    return;
  }
  if (Src.npr == ElemCircle) {
    Dst.O.pl1 = Src.O.pl1;
    // A point exactly on the circle counts as outside and enlarges it.
    Dst.O.RO = PntDistance(P, Src.O.pl1) >= Src.O.RO ? Src.O.RO + Dist : Src.O.RO - Dist;
    return;
  }
  if (Src.npr == ElemLine) {
    double a, b, c;
    LinEquation(Src.L, a, b, c);
    const double s = Dist * std::hypot(a, b);
    // For a = 0, b = 1, c = 0, P = (3, 8) and Dist = 5, |8 - 5| < |8 + 5| gives Side true and the
    // line y = 5.
    OffsetLinDuga(Src, NearerSide(a * P.xp + b * P.yp, c, s), Dst, Dist);
    return;
  }
  if (Src.npr == ElemArc) {
    LIN t;
    DugaEndTangent(Src.D, true, t);
    const double r = PntDistance(Src.D.pl3, Src.D.pl1);
    const bool outside = PntDistance(Src.D.pl3, P) > r;
    double a, b, c;
    LinEquation(t, a, b, c);
    const double s = Dist * std::hypot(a, b);
    const double e = a * Src.D.pl3.xp + b * Src.D.pl3.yp;
    // Distances are taken from the centre, not P: for r = 10 and Dist = 2 the parallels lie 8 and
    // 12 away, and an outside point takes the 12.
    const bool side = outside ? std::fabs(e + c - s) > std::fabs(e + c + s) : NearerSide(e, c, s);
    OffsetLinDuga(Src, side, Dst, Dist);
  }
}
