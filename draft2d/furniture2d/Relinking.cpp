/*
 * Repairs what a loaded drawing says about fasteners: it settles numbers, joins the halves of a
 * joint, and converts the five older fastener lists of a panel into its current one. Halves find
 * each other through a shared Fnom, and linking stores the joined panels in MasP, which the
 * conversion then reads to reach a partner's fastener. Conversion therefore runs after linking,
 * panel by panel, and may edit the partner's old fastener so that the partner's own turn sees the
 * change. The last function works on the live selection and looks up the same shared numbers in
 * the current view.
 */
#include "draft2d/furniture2d/Relinking.h"

#include "draft2d/base/ListIntersect.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/EditHelpers.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/BufferOps.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/view/ViewSearch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// The panels of a list, inside blocks and assemblies but not other structures.
void CollectPanels(const TOblBufer& L, std::vector<TBlockM*>& Out)
{
  // Recursion enters plain blocks and assemblies, but a panel is taken whole: its own contents are
  // not searched for further panels.
  for (int i = 0; i < L.Count(); ++i) {
    TElement* e = L.Items(i);
    if (auto* b = dynamic_cast<TBlockM*>(e))
      Out.push_back(b);
    else if ((e->nom == ElemBlock || e->nom == ElemAssembly) && e->Inner())
      CollectPanels(*e->Inner(), Out);
  }
}

// The panels of every layer from 1 of every view.
std::vector<TBlockM*> PanelsOf(const TOblOkn& Okn)
{
  std::vector<TBlockM*> r;
  for (int v = 0; v < Okn.Count(); ++v) {
    const TOblWid& w = *Okn.Items(v);
    for (int l = 1; l < w.Count(); ++l)
      CollectPanels(*w.Items(l), r);
  }
  return r;
}

std::vector<TBlockM*> PanelsOf(const TOblBufer& L)
{
  std::vector<TBlockM*> r;
  CollectPanels(L, r);
  return r;
}

// The old lists in the order the relinking reads them.
std::vector<TOblKrep*> OldLists(TBlockM& B)
{
  // The position in this list is also an index: the switch in Run and the List argument of Mate
  // rely on it, 1 being OblVint1 and 2 OblSkant1. Reordering it would send fasteners to the wrong
  // conversion.
  return {&B.OblUgol1, &B.OblVint1, &B.OblSkant1, &B.OblPetli1, &B.OblPolkoder1};
}

void Link(bool Old, const std::vector<TBlockM*>& Panels, int Version)
{
  // Raw pointers into the panels' lists, so no list may gain or lose fasteners until the linking
  // loop below has finished.
  std::vector<TKrepeg*> f;
  for (TBlockM* b : Panels) {
    std::vector<TOblKrep*> lists{&b->OblKrepPanel};
    for (TOblKrep* l : OldLists(*b))
      lists.push_back(l);
    for (TOblKrep* l : lists)
      for (int i = 0; i < l->Count(); ++i) {
        TKrepeg& k = l->Items(i);
        // MasP restarts with the owning panel alone. The owner stays at the front, which the
        // collection of owners below depends on.
        k.MasP = {b};
        // EdtK serves here as the "already linked" mark, so it has to be cleared on the whole set
        // before the first group is handled.
        k.EdtK = false;
        f.push_back(&k);
      }
  }
  if (f.empty())
    return;
  // The members of each number, in list order.
  std::unordered_map<int32_t, std::vector<TKrepeg*>> byNumber;
  for (TKrepeg* k : f)
    byNumber[k->Fnom].push_back(k);
  for (TKrepeg* a : f) {
    if (a->EdtK)
      continue;
    const std::vector<TKrepeg*>& group = byNumber[a->Fnom];
    // The group is a and the members after it: a is the first not yet linked.
    for (TKrepeg* m : group)
      if (m != a && (a->Tipkr == 6 || m->Tipkr == 6))
        a->Tipkr = m->Tipkr = 6;
    // Owners are collected before any MasP grows. Two halves in panels P and Q end with {P, Q} and
    // {Q, P}: the own panel first, then the partner, without duplicates.
    std::vector<TBlockM*> owners;
    for (TKrepeg* m : group)
      owners.push_back(m->MasP.front());
    for (TKrepeg* m : group) {
      for (TBlockM* o : owners)
        if (std::find(m->MasP.begin(), m->MasP.end(), o) == m->MasP.end())
          m->MasP.push_back(o);
      m->EdtK = true;
      // A fastener that joined no second panel but whose text names a blind hole is a plain hole,
      // so type 2 becomes 9.
      if (m->MasP.size() == 1 && m->Tipkr == 2 && m->txt.rfind("Отв.глухие", 0) == 0)
        m->Tipkr = 9;
    }
  }
  // Conversion waits until the links of the whole set exist, because it looks up partners through
  // MasP. It also clears and refills OblKrepPanel, into which f still points, so f must not be
  // used after this.
  if (Old)
    for (TBlockM* b : Panels)
      RebuildOldFasteners(*b, Version);
}

// ---- the conversion of the old lists

int ValueCount(int Tipkr)
{
  // The length of MasParamKr for a converted fastener, chosen by its new type; types not listed
  // get 2 values.
  switch (Tipkr) {
  case 1:
  case 10: return 12;
  case 2:
  case 4:
  case 5:
  case 6: return 4;
  case 3: return 3;
  case 7: return 7;
  case 11: return 6;
  case 12: return 1;
  case 13: return 5;
  default: return 2;
  }
}

TElement* FirstBlock(const TKrepeg& K)
{
  // Looks at the top level of the symbol only and returns null when it holds no plain block;
  // callers test for that or pass the null on to CirclesOf.
  for (int i = 0; i < K.OB->Count(); ++i)
    if (K.OB->Items(i)->nom == ElemBlock)
      return K.OB->Items(i);
  return nullptr;
}

std::vector<OKR> CirclesOf(const TElement* Block)
{
  // Takes the circles lying directly in the block, in list order, unlike AllCircles, which
  // descends. A null block gives an empty list, so callers can loop over the result without a
  // test.
  std::vector<OKR> r;
  if (!Block || !Block->Inner())
    return r;
  const TOblBufer& in = *Block->Inner();
  for (int i = 0; i < in.Count(); ++i)
    if (in.Items(i)->nom == ElemCircle)
      r.push_back(in.Items(i)->View().O);
  return r;
}

// Circles anywhere in a list, inside blocks and assemblies too.
void AllCircles(const TOblBufer& L, std::vector<OKR>& Out)
{
  for (int i = 0; i < L.Count(); ++i) {
    const TElement* e = L.Items(i);
    if (e->nom == ElemCircle)
      Out.push_back(e->View().O);
    else if ((e->nom == ElemBlock || e->nom == ElemAssembly) && e->Inner())
      AllCircles(*e->Inner(), Out);
  }
}

bool HasCircle(const TKrepeg& K)
{
  // Conversions use this to tell the two views of a hole: a symbol with a circle is drilled into
  // the face, one without into the edge.
  std::vector<OKR> c;
  AllCircles(*K.OB, c);
  return !c.empty();
}

// The point an element stands at: a line's start, a circle's or arc's centre.
Pnt PointOf(const TElement& E)
{
  const TDraftElemView v = E.View();
  if (E.nom == ElemCircle)
    return v.O.pl1;
  if (E.nom == ElemArc)
    return v.D.pl3;
  return v.L.pl1;
}

// Converts the old fasteners of one panel. Each step edits the old fastener in place, setting its
// new type and TipIz and adding its holes; Run then stores a copy in OblKrepPanel. The old lists
// stay filled, since a partner panel converted later still searches them through Mate.
class TOldConversion {
public:
  TOldConversion(TBlockM& P, int Version) : FP(P), FVersion(Version)
  {
    // The outline is handed back through the pointer; InwardAngle copes with it staying null.
    P.Dai_KonturPaneli(FOutline);
    FKind = PanelProjKind(P.Tip);
    FDraw = P.GetTipB();
    FZp = P.Z;
  }

  void Run()
  {
    // Starting from an empty list keeps a repeated conversion from storing the fasteners twice.
    FP.OblKrepPanel.AllClear();
    std::vector<TOblKrep*> lists = OldLists(FP);
    for (int l = 0; l < 5; ++l)
      for (int i = 0; i < lists[size_t(l)]->Count(); ++i) {
        TKrepeg& k = lists[size_t(l)]->Items(i);
        MarkBlockEnds(k);
        bool keep = true;
        switch (l) {
        case 0: keep = Bracket(k); break;
        case 1: keep = Screw(k); break;
        case 2: Dowel(k); break;
        case 3: keep = Hinge(k); break;
        default: ShelfSupport(k); break;
        }
        // A rejected fastener stays in its old list but gets no current counterpart: a bracket
        // without a block, a screw with TipIz -1 and no mate, or a hinge with neither a block nor
        // a positive TipIz.
        if (!keep)
          continue;
        std::unique_ptr<TKrepeg> c = k.Copy();
        // The size depends on Tipkr, so this has to follow the conversion step that sets it. The
        // values start at zero.
        c->MasCount = ValueCount(c->Tipkr);
        c->MasParamKr.assign(size_t(c->MasCount), 0.0);
        TKrepeg& added = FP.OblKrepPanel.Add(std::move(c));
        // Hole blocks are made from the stored copy's holes, not from those of the old fastener,
        // which remains outside OblKrepPanel.
        for (int h = 0; h < added.MasOtw.Count(); ++h)
          FP.MakeKrepegBlock(added.MasOtw.Items(h));
      }
  }

private:
  TBlockM& FP;
  int FVersion;
  TOblBufer* FOutline = nullptr;
  int FKind = 0;
  int FDraw = 0;
  double FZp = 0;

  void Add(TKrepeg& K, const Pnt& At, double dk, double gk, double uk, double dxk, bool skk, bool tork, int32_t indk,
           int32_t tipk)
  {
    // The side and the text are read from K at the moment of the call, so a conversion must settle
    // Speredi and txt before it adds a hole.
    FP.AddMBKr(K, At, dk, gk, uk, dxk, skk, tork, K.Speredi, K.txt, indk, tipk);
  }

  static void MarkBlockEnds(TKrepeg& K)
  {
    // Only a block in first place is treated. Repeating the step does no harm, as 131 no longer
    // matches 13.
    if (K.OB->Count() == 0 || K.OB->Items(0)->nom != ElemBlock)
      return;
    if (TOblBufer* in = K.OB->Items(0)->Inner())
      for (int i = 0; i < in->Count(); ++i)
        if (in->Items(i)->tipns == 13)
          in->Items(i)->tipns = 131;
  }

  TBlockM* Other(const TKrepeg& K) const
  {
    // MasP must already be linked. With more than two joined panels the first one after this panel
    // is taken; an unlinked fastener gives null.
    for (TBlockM* b : K.MasP)
      if (b != &FP)
        return b;
    return nullptr;
  }

  // The fastener of the same number in the same old list of another joined panel.
  TKrepeg* Mate(const TKrepeg& K, int List) const
  {
    // The search does not stop at a match, so with several the last one wins. The result is not
    // const because Screw and Dowel write to it.
    TKrepeg* found = nullptr;
    for (TBlockM* b : K.MasP) {
      if (b == &FP)
        continue;
      TOblKrep& l = *OldLists(*b)[size_t(List)];
      for (int i = 0; i < l.Count(); ++i)
        if (l.Items(i).Fnom == K.Fnom)
          found = &l.Items(i);
    }
    return found;
  }

  // The coordinate of a 3D point across the panel, by its drawing kind.
  double Across(const Pnt3& P) const
  {
    // The axis is that of the panel's thickness; differences of two such values give a depth
    // measured from the panel's origin.
    switch (FDraw) {
    case 1: return P.zp;
    case 2: return P.yp;
    case 3: return P.xp;
    default: return 0;
    }
  }

  // The angle pointing into the outline at Q; Found gets the outline point found.
  double InwardAngle(const Pnt& Q, Pnt* Found = nullptr) const
  {
    // Without an outline or a hit the angle is 0 and Found keeps the caller's value, so callers
    // preset it with a usable point.
    if (!FOutline)
      return 0;
    Primitiv prm;
    FindPrmInObl(*FOutline, MakeElemTypes({0}), Q, prm);
    if (prm.npr == 0)
      return 0;
    if (Found)
      *Found = prm.pl;
    // a is the direction along the outline. The edge's normal is tried one unit away and reversed
    // if that lands outside. For a line from (0,0) to (100,0) the probe is (50,1): inside gives
    // Pi/2, outside gives 3*Pi/2.
    double a = 0;
    Pnt mid;
    if (prm.npr == ElemLine) {
      a = PntAngle(prm.L.pl1, prm.L.pl2);
      mid = {(prm.L.pl1.xp + prm.L.pl2.xp) / 2, (prm.L.pl1.yp + prm.L.pl2.yp) / 2};
    } else {
      // On a curve a is the tangent, so a + Pi/2 points to the centre: with centre (0,0) and
      // outline point (10,0) the probe is (9,0).
      const Pnt c = prm.npr == ElemCircle ? prm.O.pl1 : prm.D.pl3;
      a = PntAngle(c, prm.pl) + Pi / 2;
      mid = prm.pl;
    }
    const Pnt t{mid.xp + std::cos(a + Pi / 2), mid.yp + std::sin(a + Pi / 2)};
    return PntInObl(t, FOutline) ? a + Pi / 2 : a + 3 * Pi / 2;
  }

  bool Bracket(TKrepeg& K)
  {
    K.Tipkr = 1;
    const TElement* block = FirstBlock(K);
    if (!block)
      return false;
    // The side follows from whether the fastener lies in the plane of the panel's origin, within
    // 0.001. Kind 1 reads that plane as Speredi true, kinds 2 and 3 as false.
    switch (FDraw) {
    case 1: K.Speredi = std::fabs(FP.p.zp - K.tp.zp) < 0.001; break;
    case 2: K.Speredi = std::fabs(FP.p.yp - K.tp.yp) >= 0.001; break;
    case 3: K.Speredi = std::fabs(FP.p.xp - K.tp.xp) >= 0.001; break;
    default: break;
    }
    const std::vector<OKR> circles = CirclesOf(block);
    // One hole for each circle of the symbol, with the circle's own diameter; the first takes its
    // depth from Dlina, the others from Param2.
    for (size_t i = 0; i < circles.size(); ++i)
      Add(K, circles[i].pl1, 2 * circles[i].RO, i == 0 ? K.Dlina : K.Param2, 0, 0, false, false, K.TipIz, 1);
    return true;
  }

  bool Screw(TKrepeg& K)
  {
    // The pair is settled from whichever half comes first. A half with TipIz 5 marks its partner
    // -5, and a -1 half that meets a 5 marks itself; either way the second half takes the -5
    // branch below. The branches leave TipIz at 0, 1 or 2, which no later test here matches.
    TKrepeg* mate = Mate(K, 1);
    if (K.TipIz == 5 && mate) {
      if (mate->TipIz == -1 || mate->txt.empty())
        mate->txt = K.txt;
      if (mate->TipIz == 4 || mate->TipIz == -1)
        mate->TipIz = -5;
    } else if (K.TipIz == -1 && mate && mate->TipIz == 5) {
      K.txt = mate->txt;
      K.TipIz = -5;
    }
    if (K.TipIz == -1 && !mate)
      return false;
    TBlockM* other = Other(K);
    if (K.TipIz >= -1 && K.TipIz <= 1) {
      K.Tipkr = 2;
      const int32_t indk = K.TipIz == 1 ? 1 : 0;
      double uk = 0, dxk = 0;
      // TipIz 0 is drilled into the edge: at half the panel's thickness, 8 for a panel of 16, and
      // pointing into the outline. The through flag below is therefore kept for the other cases.
      if (K.TipIz == 0) {
        dxk = FZp / 2;
        uk = InwardAngle(K.tp2);
      }
      const bool skk = K.TipIz != 0 && K.Dlina >= FZp;
      Add(K, K.tp2, K.Diam, K.Dlina, uk, dxk, skk, K.TipIz == 0, indk, 2);
      K.TipIz = indk;
    }
    if (K.TipIz == 2 || K.TipIz == 3) {
      K.Tipkr = 5;
      const int32_t indk = K.TipIz == 3 ? 1 : 0;
      // Without a joined panel the screw's own length is taken.
      double gk = K.Dlina;
      // The part of the screw left after crossing the partner: length 50 through a panel of 16
      // leaves 34. A screw shorter than that panel gives 0, and Thread then sets the diameter to 0
      // too.
      if (K.TipIz == 2 && other)
        gk = std::max(0.0, K.Dlina - other->Z);
      Thread(K, gk, indk, 5);
    }
    if (K.TipIz == 5 || K.TipIz == -5) {
      K.Tipkr = 6;
      int32_t indk = 1;
      double gk = FZp;
      if (K.TipIz == -5) {
        indk = 0;
        gk = K.Dlina;
        // This half takes length, diameter and place from the partner's screw. The partner's 3D
        // point is projected into this panel's view and snapped to the outline; found starts as
        // the projected point so a miss leaves it there.
        if (other) {
          TOblKrep& l = other->OblVint1;
          for (int i = 0; i < l.Count(); ++i)
            if (l.Items(i).Fnom == K.Fnom) {
              const TKrepeg& q = l.Items(i);
              K.Dlina = q.Dlina;
              K.Diam = q.Diam;
              K.tp2 = ProjectPnt3(FKind, q.tp);
              Pnt found = K.tp2;
              K.ugol = InwardAngle(K.tp2, &found);
              K.tp2 = found;
              break;
            }
          gk = K.Dlina - other->Z;
        }
      }
      // Comes before Thread but after ugol and tp2 are set, because the symbol is placed by them.
      // It contains no circle, so it does not change Thread's choice between face and edge.
      if (!FirstBlock(K))
        NailSymbol(K, gk);
      Thread(K, gk, indk, 6);
    }
    if (K.TipIz == 6) {
      if (FVersion <= 61)
        K.txt = "Отв.сквозные(" + FloatToStrNoZeros(K.Diam) + "мм)";
      K.Tipkr = 8;
      K.TipIz = 1;
      Add(K, K.tp2, K.Diam, K.Dlina, 0, 0, true, false, 1, 8);
    }
    if (K.TipIz == 7) {
      K.Tipkr = 9;
      // Without a circle the hole goes into the edge, at offset Param1 and angle ugol; with one it
      // goes into the face and needs neither.
      const bool none = !HasCircle(K);
      double dxk = 0, uk = 0;
      if (none) {
        K.TipIz = 2;
        dxk = K.Param1;
        uk = K.ugol;
      } else {
        K.TipIz = 1;
      }
      Add(K, K.tp2, K.Diam, K.Dlina, uk, dxk, false, none, K.TipIz, 9);
    }
    return true;
  }

  // The hole of a screw into its depth gk, through the face or into the edge.
  void Thread(TKrepeg& K, double gk, int32_t indk, int32_t tipk)
  {
    const bool tork = !HasCircle(K);
    double dxk = 0, uk = 0;
    if (tork) {
      dxk = FZp / 2;
      uk = InwardAngle(K.tp2);
    }
    // Only a face hole can go through, and only when its depth reaches the thickness: for a panel
    // of 16, depth 16 does and 12 does not.
    const bool skk = !tork && gk >= FZp;
    if (gk == 0)
      K.Diam = 0;
    Add(K, K.tp2, K.Diam, gk, uk, dxk, skk, tork, indk, tipk);
    K.TipIz = indk;
  }

  void NailSymbol(TKrepeg& K, double gk)
  {
    TNotDrawGuard quiet;
    const double m = Editor().Drafting.MstbTek;
    TOblBufer scratch{ScratchLayerNumber};
    {
      // The symbol is drawn along the x axis from 0 to gk, then turned by ugol and moved to tp2.
      // The inner scope closes the block before that transformation. The axis line's overhang is
      // divided by the scale m.
      TOblWriteGuard block = NewBlock(scratch, "VGwozd", false);
      AddRectangle(block.Target(), Editor().Drafting.LineColors[2], 2, Pnt{0, -K.Diam / 2}, Pnt{gk, K.Diam / 2});
      AddLin(block.Target(), TLinSpec{.Color = Editor().Drafting.LineColors[4], .LineType = 4,
                                      .Seg = {{-2 / m, 0}, {gk + 2 / m, 0}}, .Thickness = -1});
    }
    RebuildAffin(scratch, K.ugol, K.tp2.xp, K.tp2.yp, 1, Pnt{0, 0});
    K.OB->CopyObl(scratch);
  }

  void Dowel(TKrepeg& K)
  {
    TKrepeg* mate = Mate(K, 2);
    // In files up to version 61 the roles of a pair are worked out from both halves. The negative
    // codes written to the mate are read when the mate's own panel is converted.
    if (FVersion <= 61 && mate) {
      if (K.TipIz == 3 && mate->TipIz == 2) {
        mate->TipIz = -3;
      } else if (K.TipIz == 1) {
        if (mate->TipIz == -1) {
          K.TipIz = 2;
          mate->TipIz = -2;
          K.Speredi = !K.Speredi;
          mate->Speredi = !mate->Speredi;
        } else if (mate->TipIz == 0) {
          K.TipIz = 2;
          mate->TipIz = 1;
          K.Speredi = !K.Speredi;
        }
      }
    }
    TBlockM* other = Other(K);
    const std::vector<OKR> circles = CirclesOf(FirstBlock(K));
    if (K.TipIz == 3 || K.TipIz == -3) {
      K.Tipkr = 4;
      K.TipIz = K.TipIz == 3 ? 1 : 0;
      Add(K, K.tp2, K.Diam, K.Dlina / 2, K.ugol, FZp / 2, false, true, K.TipIz, 4);
    }
    if (K.TipIz == 2 || K.TipIz == -2) {
      K.Tipkr = 4;
      K.TipIz = K.TipIz == 2 ? 1 : 0;
      // Without a joined panel a third of the length, as for a panel of another type.
      const double gk = other && other->Tip == FP.Tip ? K.Dlina / 2 : K.Dlina / 3;
      for (const OKR& c : circles)
        Add(K, c.pl1, K.Diam, gk, 0, 0, false, false, K.TipIz, 4);
    }
    if (K.TipIz >= -1 && K.TipIz <= 1) {
      K.Tipkr = 4;
      K.TipIz = 0;
      Add(K, K.tp2, K.Diam, 2 * K.Dlina / 3, K.ugol, FZp / 2, false, true, 0, 4);
    }
    if (K.TipIz == 5 || K.TipIz == -5 || K.TipIz == 6)
      Eccentric(K, mate);
    if (K.TipIz == 7) {
      K.Tipkr = 11;
      K.TipIz = 1;
      Add(K, K.tp2, K.Diam, K.Dlina, 0, 0, false, false, 1, 11);
    } else if (K.TipIz == 8) {
      K.Tipkr = 11;
      K.TipIz = 0;
      Add(K, K.tp2, K.Diam, K.Dlina, K.ugol, FZp / 2, false, true, 0, 11);
    }
    if (K.TipIz == 9) {
      K.Tipkr = 13;
      K.TipIz = 1;
      // A partner converted earlier already has its half in OblKrepPanel as type 13. Of two panels
      // converted in turn, the first thus gets TipIz 1 and the second 0, keeping the halves
      // distinct.
      if (other)
        for (int i = 0; i < other->OblKrepPanel.Count(); ++i)
          if (other->OblKrepPanel.Items(i).Fnom == K.Fnom && other->OblKrepPanel.Items(i).Tipkr == 13)
            K.TipIz = 0;
      for (const OKR& c : circles)
        Add(K, c.pl1, K.Diam, K.Dlina, 0, 0, false, false, K.TipIz, 13);
      const double dxk = std::fabs(Across(FP.p) - Across(K.tp));
      Add(K, K.tp2, K.Param1, K.Param2, K.ugol, dxk, false, true, K.TipIz, 13);
    }
  }

  void Eccentric(TKrepeg& K, const TKrepeg* Mate)
  {
    const TElement* block = FirstBlock(K);
    // Files up to version 61 need the 3D point rebuilt: for TipIz 5 it is put on the face that
    // Speredi names, with kind 1 counting opposite to kinds 2 and 3; otherwise it comes from the
    // mate.
    if (FVersion <= 61) {
      if (K.TipIz == 5) {
        const bool s = K.Speredi;
        switch (FDraw) {
        case 1: K.tp.zp = s ? FP.p.zp : FP.p.zp + FZp; break;
        case 2: K.tp.yp = s ? FZp + FP.p.yp : FP.p.yp; break;
        case 3: K.tp.xp = s ? FZp + FP.p.xp : FP.p.xp; break;
        default: break;
        }
      } else {
        if (Mate)
          K.tp = Mate->tp;
        // Rotates the three sizes when the first exceeds the second: Dlina 34, Param1 12, Param2 8
        // become 12, 8 and 34.
        if (K.Dlina > K.Param1) {
          const double d = K.Dlina;
          K.Dlina = K.Param1;
          K.Param1 = K.Param2;
          K.Param2 = d;
        }
        std::vector<OKR> all;
        AllCircles(*K.OB, all);
        if (!all.empty())
          K.tp2 = all.back().pl1;
      }
    }
    K.Tipkr = 7;
    const int32_t indk = K.TipIz == 6 ? 1 : 0;
    Add(K, K.tp2, K.Diam, K.Dlina, 0, 0, false, false, indk, 7);
    // The hole in the edge is measured from the drawn symbol. The points of the last two elements
    // give its width, and the distance from a reference point to the line through them gives its
    // depth.
    if (K.TipIz == 6 && block && block->Inner() && block->Inner()->Count() >= 2) {
      const TOblBufer& e = *block->Inner();
      const int n = e.Count();
      const Pnt a = PointOf(*e.Items(n - 2)), b = PointOf(*e.Items(n - 1));
      const double w = PntDistance(a, b);
      const std::vector<OKR> circles = CirclesOf(block);
      Pnt ref = a;
      if (!circles.empty())
        ref = circles.back().pl1;
      else if (n >= 3)
        ref = PointOf(*e.Items(n - 3));
      const double len = PntDistance(a, b);
      // Cross product over length is the distance from ref to the line ab. With a (0,-4), b (0,4)
      // and ref (34,0) it is 272 / 8 = 34, and w is 8. Coinciding points would divide by zero, so
      // the plain distance serves then.
      const double gk = len > 0 ? std::fabs((b.xp - a.xp) * (a.yp - ref.yp) - (a.xp - ref.xp) * (b.yp - a.yp)) / len
                                : PntDistance(a, ref);
      double dxk = std::fabs(Across(FP.p) - Across(K.tp));
      // On these sides the offset counts from the opposite face: 5 in a panel of 16 becomes 11.
      if ((FDraw == 1 && !K.Speredi) || ((FDraw == 2 || FDraw == 3) && K.Speredi))
        dxk = FZp - dxk;
      if (K.MasOtw.Count() > 0) {
        LegacyPrice::TpntOtw& last = K.MasOtw.Items(K.MasOtw.Count() - 1);
        // When the edge hole's depth equals Param1 the last hole's depth is simply Param2.
        // Otherwise it is deepened, never reduced, to reach the far side of the edge hole: w 8 at
        // offset 8 needs 12.
        if (ValuesEqual(gk, K.Param1))
          last.Gl = K.Param2;
        else if (std::fabs(w / 2 + dxk) > last.Gl)
          last.Gl = std::fabs(w / 2 + dxk);
      }
      // Steps back against ugol by the depth, so the hole starts at the edge and ends at the
      // former tp2.
      K.tp2 = {K.tp2.xp + gk * std::cos(K.ugol + Pi), K.tp2.yp + gk * std::sin(K.ugol + Pi)};
      Add(K, K.tp2, w, gk, K.ugol, dxk, false, true, indk, 7);
    }
    // Written last because the test for the edge hole above still needs the old value 6.
    K.TipIz = indk;
  }

  bool Hinge(TKrepeg& K)
  {
    if (FVersion <= 61) {
      // Later versions keep the Tipkr they were read with; only here is it derived from TipIz.
      K.Tipkr = K.TipIz == 2 ? 12 : 10;
      if (K.Dlina == 0)
        K.Dlina = 12;
      switch (FP.Tip) {
      case 1:
      case 6:
      case 9: K.Speredi = std::fabs(K.tp.zp - FP.p.zp) < 0.001; break;
      case 2:
      case 5:
      case 8: K.Speredi = K.tp.yp > FP.p.yp; break;
      case 3:
      case 4:
      case 7: K.Speredi = K.tp.xp > FP.p.xp; break;
      default: break;
      }
      for (int i = 0; i < K.OB->Count(); ++i)
        if (K.OB->Items(i)->nom == ElemBlock) {
          const std::vector<OKR> c = CirclesOf(K.OB->Items(i));
          // The place is the midpoint of a symbol's two circles: (10,0) and (42,0) give (26,0).
          if (c.size() == 2)
            K.tp2 = {(c[0].pl1.xp + c[1].pl1.xp) / 2, (c[0].pl1.yp + c[1].pl1.yp) / 2};
        }
    }
    const TElement* block = FirstBlock(K);
    const std::vector<OKR> circles = CirclesOf(block);
    // With a positive TipIz the holes take the circles' own diameters, the first with index 1 and
    // the others with 2. A missing block leaves the fastener without holes but still kept.
    if (K.TipIz > 0) {
      for (size_t i = 0; i < circles.size(); ++i)
        Add(K, circles[i].pl1, 2 * circles[i].RO, K.Dlina, 0, 0, false, false, i == 0 ? 1 : 2, K.Tipkr);
      K.TipIz = 1;
      return true;
    }
    if (!block)
      return false;
    for (size_t i = 0; i < circles.size() && i < 2; ++i)
      Add(K, circles[i].pl1, K.Diam, 4, 0, 0, false, false, 0, K.Tipkr);
    if (circles.size() == 2) {
      K.tp2 = {(circles[0].pl1.xp + circles[1].pl1.xp) / 2, (circles[0].pl1.yp + circles[1].pl1.yp) / 2};
      // A zero-depth entry marks the middle of the pair. It is added last and then moved to the
      // front, so it precedes the two real holes in MasOtw.
      Add(K, K.tp2, K.Diam, 0, 0, 0, false, false, 0, K.Tipkr);
      K.MasOtw.MoveToFront(K.MasOtw.Count() - 1);
    }
    K.TipIz = 0;
    return true;
  }

  void ShelfSupport(TKrepeg& K)
  {
    K.Tipkr = 3;
    if (K.TipIz == 2)
      K.TipIz = 0;
    std::vector<OKR> all;
    AllCircles(*K.OB, all);
    // The last circle found, nested ones included, sets the diameter; a symbol without circles
    // gives 0.
    K.Diam = all.empty() ? 0 : 2 * all.back().RO;
    Add(K, K.tp2, K.Diam, K.Dlina, 0, 0, false, false, K.TipIz, 3);
  }
};

} // namespace

void RenumberPanelsAndFasteners(TOblOkn& Okn, int32_t& Next, int Version)
{
  // Works on pointers into the panels' lists and changes numbers only, not the lists. MasP is not
  // updated here, so links should be built from the numbers this leaves.
  std::vector<TBlockM*> panels = PanelsOf(Okn);
  // Equal numbers stand together, in the order of their first appearance; within one
  // number the later come first.
  std::unordered_map<int32_t, size_t> groupOf;
  std::vector<std::vector<TKrepeg*>> groups;
  int32_t m = 0;
  for (TBlockM* b : panels) {
    std::vector<TOblKrep*> lists;
    if (Version >= 70)
      lists = {&b->OblKrepPanel};
    else
      lists = {&b->OblUgol1, &b->OblVint1, &b->OblSkant1, &b->OblPolkoder1, &b->OblPetli1};
    for (TOblKrep* l : lists)
      for (int i = 0; i < l->Count(); ++i) {
        TKrepeg& k = l->Items(i);
        auto [it, fresh] = groupOf.try_emplace(k.Fnom, groups.size());
        if (fresh)
          groups.emplace_back();
        groups[it->second].push_back(&k);
      }
    m = std::max(m, b->NomerPanel);
  }
  if (panels.empty())
    return;
  std::vector<std::pair<int32_t, TBlockM*>> sorted;
  for (TBlockM* b : panels)
    sorted.emplace_back(b->NomerPanel, b);
  // The sort is stable, so among equal numbers the panel met first keeps its own. The pairs hold
  // the original numbers, so renumbering does not disturb the comparison: 3, 5, 5, 5 become 3, 5,
  // 6, 7 and NomPa ends at 7.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 1; i < sorted.size(); ++i)
    if (sorted[i].first == sorted[i - 1].first)
      sorted[i].second->NomerPanel = ++m;
  Okn.NomPa = m;

  int32_t n = Next;
  for (std::vector<TKrepeg*>& g : groups) {
    std::reverse(g.begin(), g.end());
    std::vector<bool> done(g.size(), false);
    for (size_t i = 0; i < g.size(); ++i) {
      if (done[i])
        continue;
      TKrepeg& k = *g[i];
      ++n;
      k.SetNom(n);
      done[i] = true;
      // Types 8 and 9 are holes in a single panel and never share a number.
      if (k.Tipkr == 8 || k.Tipkr == 9)
        continue;
      // The partner is the nearest later fastener of equal Tipkr but different TipIz. A group with
      // TipIz 0, 1, 0, 1 and Next 10 gets 11, 11, 12, 12; one left without a partner has its
      // number to itself.
      for (size_t j = i + 1; j < g.size(); ++j)
        if (!done[j] && g[j]->Tipkr == k.Tipkr && g[j]->TipIz != k.TipIz) {
          g[j]->SetNom(n);
          done[j] = true;
          break;
        }
    }
  }
  Next = n;
}

void LinkFastenersAfterLoad(bool Old, TOblOkn& Okn, int Version)
{
  Link(Old, PanelsOf(Okn), Version);
}

void LinkFastenersAfterLoad(bool Old, TOblBufer& List, int Version)
{
  Link(Old, PanelsOf(List), Version);
}

void RebuildOldFasteners(TBlockM& P, int Version)
{
  TNotDrawGuard quiet;
  TOldConversion(P, Version).Run();
}

void UpdateSelectedPanels(bool DeleteJoined)
{
  TDraftModel& model = Model();
  TNotDrawGuard quiet;
  std::vector<TBlockM*> selected = PanelsOf(model.OblSelect);
  std::vector<TBlockM*> view;
  // Without a current view no holder can be found, so the loop below just clears the NotOtw marks.
  if (model.WidTek)
    for (int l = 1; l < model.WidTek->Count(); ++l)
      CollectPanels(*model.WidTek->Items(l), view);
  for (TBlockM* s : selected) {
    MergeOverlappingLines(*s->Structur);
    for (int i = 0; i < s->OblKrepPanel.Count();) {
      TKrepeg& k = s->OblKrepPanel.Items(i);
      k.NotOtw = false;
      TBlockM* holder = nullptr;
      for (TBlockM* b : view) {
        // Skips the selected panel's own entry in the view, which would otherwise count as the
        // holder of its own fasteners.
        if (b->NomerPanel == s->NomerPanel)
          continue;
        if (b->OblKrepPanel.FindNom(k.Fnom) >= 0) {
          holder = b;
          break;
        }
      }
      // A holder with jrk set is left joined. Only the first holder found is examined.
      if (holder && !holder->jrk) {
        if (DeleteJoined) {
          s->OblKrepPanel.Delete(i);
          // Deleting moves the next fastener to index i, so i must not advance.
          continue;
        }
        k.NotOtw = true;
      }
      ++i;
    }
  }
}
