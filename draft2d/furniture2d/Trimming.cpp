#include "draft2d/furniture2d/Trimming.h"

#include "draft2d/base/DraftElemList.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/ListIntersect.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/EditHelpers.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/furniture2d/Fasteners.h"
#include "draft2d/furniture2d/Offset.h"
#include "draft2d/model/OblBufer.h"

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double ProbeStep = 0.2;

void CopyInto(const TOblBufer& From, TOblBufer& To)
{
  To.AllClear();
  for (int i = 0; i < From.Count(); ++i)
    To.Wrobl(*From.Items(i));
}

Pnt ArcCentre(const DUGA& D) { return D.pl3; }

// The probe beside the middle of the element, Step towards the left of a line, towards
// the centre of a circle or an arc.
Pnt Probe(const TElement& E, double Step)
{
  if (auto* l = dynamic_cast<const TLin*>(&E))
    return PolarPnt(LinMiddle(l->Tli), PntAngle(l->Tli.pl1, l->Tli.pl2) + Pi / 2, Step);
  if (auto* o = dynamic_cast<const TOkr*>(&E)) {
    const Pnt right{o->TOk.pl1.xp + o->TOk.RO, o->TOk.pl1.yp};
    return PolarPnt(right, Pi, Step);
  }
  if (auto* d = dynamic_cast<const TDug*>(&E)) {
    const Pnt m = DugaMiddle(d->Tdu);
    return PolarPnt(m, PntAngle(m, ArcCentre(d->Tdu)), Step);
  }
  return {};
}

Primitiv ToPrimitiv(const TElement& E)
{
  Primitiv p;
  if (auto* l = dynamic_cast<const TLin*>(&E)) {
    p.npr = ElemLine;
    p.L = l->Tli;
  } else if (auto* o = dynamic_cast<const TOkr*>(&E)) {
    p.npr = ElemCircle;
    p.O = o->TOk;
  } else if (auto* d = dynamic_cast<const TDug*>(&E)) {
    p.npr = ElemArc;
    p.D = d->Tdu;
  }
  return p;
}

// Puts the offset geometry into E; false when there is none (a circle or an arc that
// would have no positive radius), and the element is to go.
bool Apply(TElement& E, const Primitiv& Dst)
{
  if (auto* l = dynamic_cast<TLin*>(&E)) {
    if (Dst.npr != ElemLine)
      return false;
    l->Tli = Dst.L;
    return true;
  }
  if (auto* o = dynamic_cast<TOkr*>(&E)) {
    if (!(Dst.O.RO > 0))
      return false;
    o->TOk = Dst.O;
    o->SetQuadrants();
    return true;
  }
  if (auto* d = dynamic_cast<TDug*>(&E)) {
    if (Dst.npr != ElemArc || !(PntDistance(Dst.D.pl1, Dst.D.pl3) > 0))
      return false;
    d->Tdu = Dst.D;
    return true;
  }
  return true;
}

struct TEnds {
  Pnt* A = nullptr;
  Pnt* B = nullptr;
};

TEnds EndsOf(TElement& E)
{
  if (auto* l = dynamic_cast<TLin*>(&E))
    return {&l->Tli.pl1, &l->Tli.pl2};
  if (auto* d = dynamic_cast<TDug*>(&E))
    return {&d->Tdu.pl1, &d->Tdu.pl2};
  return {};
}

// The crossings of E and Nb taken as whole lines and circles.
int Crossings(TElement& E, TElement& Nb, Pnt& Pa, Pnt& Pb)
{
  uint8_t code = 0;
  auto* le = dynamic_cast<TLin*>(&E);
  auto* ln = dynamic_cast<TLin*>(&Nb);
  auto* de = dynamic_cast<TDug*>(&E);
  auto* dn = dynamic_cast<TDug*>(&Nb);
  auto circle = [](const DUGA& D) { return OKR{D.pl3, PntDistance(D.pl3, D.pl1)}; };
  if (le && ln) {
    code = 1; // the whole lines, not only the segments
    IntersectLinLines(le->Tli, ln->Tli, code, Pa);
    return code == 1 ? 1 : 0;
  }
  if (le && dn)
    IntersectOkrLin(circle(dn->Tdu), le->Tli, code, Pa, Pb);
  else if (de && ln)
    IntersectOkrLin(circle(de->Tdu), ln->Tli, code, Pa, Pb);
  else if (de && dn)
    IntersectOkrOkr(circle(de->Tdu), circle(dn->Tdu), code, Pa, Pb);
  else
    return 0;
  return code;
}

// Joins the nearest ends of E and its neighbour Nb at their crossing.
void Join(TElement& E, TElement& Nb)
{
  TEnds ee = EndsOf(E), en = EndsOf(Nb);
  if (!ee.A || !en.A)
    return;
  Pnt* mine = nullptr;
  Pnt* theirs = nullptr;
  double best = 1e300;
  for (Pnt* a : {ee.A, ee.B})
    for (Pnt* b : {en.A, en.B}) {
      const double d = PntDistance(*a, *b);
      if (d < best) {
        best = d;
        mine = a;
        theirs = b;
      }
    }
  Pnt pa, pb;
  const int n = Crossings(E, Nb, pa, pb);
  if (n == 0)
    return;
  Pnt x = pa;
  if (n >= 2) {
    // A line meeting an arc keeps the crossing nearer its own end.
    const Pnt& ref = dynamic_cast<TLin*>(&E) && dynamic_cast<TDug*>(&Nb) ? *mine : *theirs;
    if (PntDistance(pb, ref) < PntDistance(pa, ref))
      x = pb;
  }
  *mine = x;
  *theirs = x;
}

bool IsOutlineKind(const TElement& E)
{
  return dynamic_cast<const TLin*>(&E) || dynamic_cast<const TOkr*>(&E) || dynamic_cast<const TDug*>(&E);
}

// One pass over W against the reference R; true when an allowance asks for the second.
bool TrimPass(TOblBufer& W, const TOblBufer& R, int kak, bool Second)
{
  const bool odd = kak % 2 != 0;
  // The contour builder ends a contour where the line type changes, and a banded
  // outline mixes types 1 and 8: the pieces are chained as one type and get their own
  // back (they are moved, not copied, so they keep their addresses).
  std::map<const TElement*, uint16_t> types;
  for (int i = 0; i < W.Count(); ++i) {
    TElement& e = *W.Items(i);
    types[&e] = e.tipl;
    if (e.tipl == 8)
      e.tipl = 1;
  }
  TElement* open = nullptr;
  SplitToContours(W, open);
  for (int i = 0; i < W.Count(); ++i) {
    TElement& e = *W.Items(i);
    if (auto it = types.find(&e); it != types.end())
      e.tipl = it->second;
  }
  bool wantSecond = false;
  bool offset = false;
  std::vector<int> dropped;
  for (int i = 0; i < W.Count(); ++i) {
    TElement& e = *W.Items(i);
    if (e.tipl != 8 || !IsOutlineKind(e))
      continue;
    double d = 0, d2 = 0;
    for (const auto& b : e.MasKromka) {
      auto* k = dynamic_cast<const TKrepeg*>(b.get());
      if (!k || (!odd && k->TipIz < 2))
        continue;
      if (!Second) {
        if (!odd || k->TipIz < 2)
          d += k->Dlina;
        if (k->Param1 != 0 && kak <= 1)
          wantSecond = true;
      } else if (kak <= 1) {
        d2 += k->Param1;
      }
    }
    Pnt q = Probe(e, ProbeStep);
    if (d2 != 0) {
      d = d2;
      if (PntInObl(q, &R))
        q = Probe(e, -ProbeStep);
    } else if (d != 0) {
      if (PntInObl(q, &R) != odd)
        q = Probe(e, -ProbeStep);
    } else {
      continue;
    }
    const Primitiv src = ToPrimitiv(e);
    Primitiv dst = src;
    OffsetPrimitiv(q, src, dst, d);
    if (!Apply(e, dst))
      dropped.push_back(i);
    offset = true;
  }
  for (auto it = dropped.rbegin(); it != dropped.rend(); ++it)
    W.Extract(*it);
  if (!offset)
    return wantSecond;

  const bool keepMarks = odd && !Second && wantSecond;
  int firstOther = W.Count();
  for (int i = 0; i < W.Count(); ++i) {
    TElement& e = *W.Items(i);
    const bool circle = dynamic_cast<TOkr*>(&e) != nullptr;
    if (!circle && firstOther == W.Count())
      firstOther = i;
    if (!keepMarks && (circle || e.tipl == 8)) {
      e.tipl = 1;
      e.tolst = -1;
    }
  }
  for (int i = firstOther; i < W.Count(); ++i) {
    TElement& e = *W.Items(i);
    if (!EndsOf(e).A)
      continue;
    // The neighbours in the contour, cyclically.
    int first = i, last = i;
    while (first > 0 && W.Items(first - 1)->inkont == e.inkont)
      --first;
    while (last + 1 < W.Count() && W.Items(last + 1)->inkont == e.inkont)
      ++last;
    if (last == first)
      continue;
    const int prev = i == first ? last : i - 1;
    const int next = i == last ? first : i + 1;
    Join(e, *W.Items(prev));
    if (next != prev)
      Join(e, *W.Items(next));
  }
  return wantSecond;
}

} // namespace

void UrezaliNew(const TOblBufer& Obl, TOblBufer& OblN, int kak)
{
  TNotDrawGuard quiet;
  TOblBufer w(ScratchLayerNumber), r(ScratchLayerNumber);
  CopyInto(Obl, w);
  CopyInto(Obl, r);
  if (TrimPass(w, r, kak, false) && kak <= 1) {
    CopyInto(w, r);
    TrimPass(w, r, kak, true);
  }
  CopyInto(w, OblN);
}

void Urezali(const TOblBufer& Obl, TOblBufer& OblN, bool wnutri) { UrezaliNew(Obl, OblN, wnutri ? 1 : 0); }
