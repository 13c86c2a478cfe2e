// The hit test (Find) and the window test (Inokno) of the points, lines, circles, arcs,
// texts, structures and blocks. Hatches, pictures and dimensions have their own.
#include "draft2d/elements/HitTests.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/view/ViewDraw.h"

#include <array>
#include <cmath>

bool InWindow(const Pnt& P, const Pnt& p1, const Pnt& p2)
{
  return P.xp >= p1.xp && P.yp >= p1.yp && P.xp <= p2.xp && P.yp <= p2.yp;
}

std::array<LIN, 4> WindowSides(const Pnt& p1, const Pnt& p2)
{
  const Pnt c3{p2.xp, p1.yp}, c4{p1.xp, p2.yp};
  return {LIN{p1, c3}, LIN{c3, p2}, LIN{p2, c4}, LIN{c4, p1}};
}

bool MeetsWindowMode(uint8_t peres)
{
  return peres == 2 || peres == 4 || peres == 5;
}

bool IsOnlyAll(const TElemTypes& Types)
{
  return Types.count() == 1 && Types[0];
}

// ---- points

void TPnt::Find(const TElemTypes&, const Pnt& P, double& Dist, Pnt& Pn, int&)
{
  Dist = PntDistance(P, Tp);
  Pn = Tp;
}

// ---- lines

void TLin::Find(const TElemTypes&, const Pnt& P, double& Dist, Pnt& Pn, int&)
{
  // A hidden line leaves Dist and Pn as they came. FindInner carries its distance on from the
  // element before, which is never below its best so far, so such a line cannot win there.
  if (tipl == LineTypeHidden)
    return;
  NearestPntOnLin(1, P, Tli, Pn, Dist);
}

void TLin::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us)
{
  if (tipl == LineTypeHidden) {
    us = false;
    return;
  }
  if (peres == 1) {
    us = InWindow(Tli.pl1, p1, p2) && InWindow(Tli.pl2, p1, p2);
  } else if (MeetsWindowMode(peres)) {
    Pnt a = Tli.pl1, b = Tli.pl2;
    us = ClipLine(p1, p2, a, b);
  } else {
    // In the other modes one end inside is enough, so a line that crosses the window with both
    // ends outside is not taken.
    us = InWindow(Tli.pl1, p1, p2) || InWindow(Tli.pl2, p1, p2);
  }
}

// ---- circles

void TOkr::Find(const TElemTypes&, const Pnt& P, double& Dist, Pnt& Pn, int&)
{
  if (tipl == LineTypeHidden)
    return;
  NearestPntOnOkr(P, TOk, Dist, Pn);
}

void TOkr::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us)
{
  if (tipl == LineTypeHidden) {
    us = false;
    return;
  }
  const Pnt c = TOk.pl1;
  const double r = TOk.RO;
  if (peres == 1) {
    // The circle is inside when its four outermost points are. The bounds are inclusive, so radius
    // 5 about (0, 0) still fits a window from (-5, -5) to (5, 5).
    us = InWindow({c.xp - r, c.yp}, p1, p2) && InWindow({c.xp + r, c.yp}, p1, p2) &&
         InWindow({c.xp, c.yp - r}, p1, p2) && InWindow({c.xp, c.yp + r}, p1, p2);
  } else if (MeetsWindowMode(peres)) {
    us = false;
    for (const LIN& side : WindowSides(p1, p2)) {
      uint8_t code = 0;
      Pnt pa, pb;
      IntersectOkrLin(TOk, side, code, pa, pb);
      if (code == 1 || code == 2) {
        us = true;
        return;
      }
    }
    // No side is crossed, so the circle lies inside, lies outside or surrounds the window. With
    // the centre (5, 5) in a window from 0 to 10, p1 is 7.07 away: radius 2 passes, radius 20
    // surrounds the window and fails.
    us = InWindow(c, p1, p2) && PntDistance(c, p1) > r;
  } else {
    us = InWindow(c, p1, p2);
  }
}

// ---- arcs

void TDug::Find(const TElemTypes&, const Pnt& P, double& Dist, Pnt& Pn, int&)
{
  if (tipl == LineTypeHidden)
    return;
  NearestPntOnDuga(1, P, Tdu, Pn, Dist);
}

void TDug::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us)
{
  if (tipl == LineTypeHidden) {
    us = false;
    return;
  }
  const Pnt s = Tdu.pl1, e = Tdu.pl2, c = Tdu.pl3;
  if (peres == 1) {
    us = InWindow(s, p1, p2) && InWindow(e, p1, p2);
    if (!us)
      return;
    const double r = PntDistance(c, s);
    // Both ends inside do not suffice, since the arc may bulge out between them. A half circle
    // from (5, 0) over (0, 5) to (-5, 0) fails a window that stops at y = 3.
    for (const Pnt& x : {Pnt{c.xp - r, c.yp}, Pnt{c.xp + r, c.yp}, Pnt{c.xp, c.yp - r}, Pnt{c.xp, c.yp + r}})
      if (PntOnDuga(x, Tdu) && !InWindow(x, p1, p2)) {
        us = false;
        return;
      }
  } else if (MeetsWindowMode(peres)) {
    for (const LIN& side : WindowSides(p1, p2)) {
      uint8_t code = 0;
      Pnt pa, pb;
      IntersectDugaLin(Tdu, side, code, pa, pb);
      if (code == 1 || code == 2) {
        us = true;
        return;
      }
    }
    // Without a crossing the whole arc is on one side of the border, so its start answers for all
    // of it.
    us = InWindow(s, p1, p2);
  } else {
    us = InWindow(s, p1, p2) || InWindow(e, p1, p2);
  }
}

// ---- texts

void TText::Find(const TElemTypes&, const Pnt& P, double& Dist, Pnt& Pn, int&)
{
  Pnt q = P;
  // Turns P back about the text's start, so that it can be compared with the level edges of the
  // box measured at angle 0.
  TransformPnt(q, Tte.tp, -Tte.nakstr, Tte.tp.xp, Tte.tp.yp, 1);
  TTextPlacement t = Placement();
  t.Start = Tte.tp;
  t.Angle = 0;
  Pnt a, b;
  TextRenderer().TextBox(t, 0, a, b);
  const double y1 = std::min(a.yp, b.yp), y2 = std::max(a.yp, b.yp);
  const double x1 = std::min(a.xp, b.xp), x2 = std::max(a.xp, b.xp);
  Pnt f;
  double d1 = 0, d2 = 0;
  NearestPntOnLin(1, q, LIN{{x1, y1}, {x2, y1}}, f, d1);
  NearestPntOnLin(1, q, LIN{{x1, y2}, {x2, y2}}, f, d2);
  // Between the two edges the distances add up to the height: 2 and 3 in a box 5 high give 0. A
  // point 3 above the top has 3 and 8, more than 5, and gets the smaller one. Eps2D absorbs
  // rounding.
  if ((y2 - y1) + Editor().Eps2D >= d1 + d2)
    Dist = 0;
  else
    Dist = d1 < d2 ? d1 : d2;
  Pn = Tte.tp;
}

void TText::Inokno(const Pnt& p1, const Pnt& p2, uint8_t, bool& us)
{
  us = tipl != LineTypeHidden && InWindow(Tte.tp, p1, p2);
}

// ---- structures

void FindInner(TOblBufer& Inner, const TElemTypes& Types, double& Dist, Pnt& Pn, int& Index,
               bool Filtered, const std::function<void(TElement&, double&, Pnt&)>& Test)
{
  double best = Dist;
  double d = Dist;
  Pnt bestPn = Pn;
  int bestIndex = Index;
  const bool all = !Filtered || IsOnlyAll(Types);
  const bool descend = Editor().FindInAllLayers;
  for (int i = 0; i < Inner.Count(); ++i) {
    TElement& e = *Inner.Items(i);
    if (!all && !(e.nom < Types.size() && Types[e.nom]) && !(descend && e.Inner()))
      continue;
    Pnt pn = Pn;
    Test(e, d, pn);
    // A tie keeps the earlier element: with an incoming Dist of 5 and elements at 7, 3 and 3 the
    // second one wins.
    if (d < best) {
      best = d;
      bestIndex = i;
      bestPn = pn;
    }
  }
  if (best < Dist) {
    Dist = best;
    Pn = bestPn;
    Index = bestIndex;
  }
}

void TStructurs::Find(const TElemTypes& Types, const Pnt& P, double& Dist, Pnt& Pn, int& Index)
{
  FindInner(*Structur, Types, Dist, Pn, Index, true, [&](TElement& e, double& d, Pnt& pn) {
    // The index found inside a nested structure is dropped, so Index names the direct child of
    // this one.
    int local = 0;
    e.Find(Types, P, d, pn, local);
  });
}

void TStructurs::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us)
{
  us = false;
  bool all = true;
  bool first = true;
  const bool whole = Editor().SelectWhole;
  for (int i = 0; i < Structur->Count(); ++i) {
    TElement& e = *Structur->Items(i);
    if (e.tipl == LineTypeHidden)
      continue;
    e.Inokno(p1, p2, peres, us);
    // With SelectWhole every visible element must pass, so the loop runs on; otherwise the first
    // that passes ends it.
    all = first ? us : all && us;
    first = false;
    if (!whole && us)
      break;
  }
  if (whole)
    us = all;
}

void TBlock::Find(const TElemTypes& Types, const Pnt& P, double& Dist, Pnt& Pn, int& Index)
{
  if (!IsRamka())
    TStructurs::Find(Types, P, Dist, Pn, Index);
}

void TBlock::Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us)
{
  if (!IsSystem())
    TStructurs::Inokno(p1, p2, peres, us);
}
