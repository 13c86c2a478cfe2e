/*
 * Finds what lies nearest to a point in drafting layers: an element, a snap point of an element,
 * or a crossing of two elements. Most element searches pass through SearchLayer, which sets up a
 * TLayerSearch, lets it walk the list and the composites it opens, and then may shift the hit onto
 * the ortho line. FindPrmInBuf is a simpler walk over the top level alone. Results go into a
 * Primitiv whose npr is 0 on a miss and which points into the searched list, so it holds only
 * while that list is unchanged. FindIntersectionSnap first picks an element by the layer search
 * and then crosses it with the contents of the shown views.
 */
#include "draft2d/view/ViewSearch.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"

#include <cmath>
#include <numbers>

namespace {

// Sets of option members used by the commands.
constexpr int OptLineTypes = 60;
constexpr int OptNoBlocks = 115;
constexpr int OptIgnored = 33;
// Composites whose inner elements give no snap points.
constexpr uint8_t ElemNoSnapInside = 39;

// An option member in the set counts too, so a block code together with an option is no longer
// "only blocks".
bool IsOnly(const TElemTypes& T, int Code)
{
  return T.count() == 1 && T[size_t(Code)];
}

// A style buffer of zeros means that no styles were chosen, and Candidate then does not filter by
// style.
bool LinStrSet()
{
  for (const auto b : Editor().Drafting.LineStyleBuffer)
    if (b != 0)
      return true;
  return false;
}

// One run of the layer search: the sets, the exclusion and the best hit so far.
struct TLayerSearch {
  TElemTypes Types;
  // Types decides which elements qualify, while Measure is what their Find receives; SearchLayer
  // derives one from the other.
  TElemTypes Measure;
  // List and index together name one element to leave out; the list may also be a nested one.
  const TOblBufer* ExcludeList = nullptr;
  int ExcludeIndex = -1;
  bool Plain = false; // estimates and assemblies are ordinary elements
  Primitiv* Prm = nullptr;
  const TElement* Hit = nullptr;
  // Index in the layer itself of the element that holds the hit, however deep the hit lies.
  int Top = 0;

  bool Candidate(const TElement& E, int Depth) const
  {
    // When blocks alone are wanted, the elements inside opened composites are measured, and the
    // hit is then credited to the block by Search.
    if (IsOnly(Types, ElemBlock))
      return Depth > 0;
    if (Types[OptLineTypes] && LinStrSet() && !Editor().LinStrContains(E.tipl))
      return false;
    const bool all = Types[0];
    // The size test must come first, as indexing the set beyond its size is undefined.
    if (!all && (E.nom >= Types.size() || !Types[E.nom]))
      return false;
    // Beside member 0, other members narrow types 1 to 5: with {0, 3} type 3 passes, type 2 is
    // rejected, and a type above 5 still passes this test.
    if (all && Types.count() > 1 && E.nom >= 1 && E.nom <= 5 && !Types[E.nom])
      return false;
    // Member 0 does not cover points and hatches; they must be asked for by their own code.
    if ((E.nom == ElemPoint || E.nom == ElemHatch) && !Types[E.nom])
      return false;
    return true;
  }

  // Tells whether Search descends into a composite. One that isn't opened is measured as a whole
  // by its own Find, which also reports the inner element.
  bool Container(const TElement& E) const
  {
    if (!E.Inner())
      return false;
    if (E.nom == ElemFramedText)
      return IsOnly(Types, ElemText);
    if (E.nom == ElemBlock)
      return true;
    if (E.nom == ElemAssembly && !Plain)
      return E.ExtraParam(4) == 1.0 && !IsOnly(Types, ElemAssembly);
    return false;
  }

  void Take(const TOblBufer& List, int Index, const TElement& E, double Dist, const Pnt& Pn, int Inner, int TopIndex)
  {
    Primitiv& r = *Prm;
    Primitiv geo;
    // A composite takes its geometry from the inner element that Find named, a simple element from
    // its own place in the list. The scratch record geo keeps dai_lod from overwriting the other
    // fields of the result.
    if (const TOblBufer* in = E.Inner()) {
      r.ins = E.nom;
      r.adres_ins = Inner;
      if (Inner >= 0 && Inner < in->Count())
        in->dai_lod(Inner, geo);
    } else {
      r.ins = 0;
      r.adres_ins = Index;
      if (E.nom != ElemHatch)
        List.dai_lod(Index, geo);
    }
    // A hatch has no geometry to copy, so L, O, D and tt keep their earlier contents and must not
    // be read for it.
    if (E.nom != ElemHatch) {
      r.L = geo.L;
      r.O = geo.O;
      r.D = geo.D;
      r.tt = geo.tt;
    }
    r.MIN = Dist;
    r.npr = E.nom;
    r.adres = Index;
    r.OblAdres = const_cast<TOblBufer*>(&List);
    r.jrk_swet = E.jrk;
    r.pl = Pn;
    Hit = &E;
    Top = TopIndex;
  }

  // False when an estimate ended the search.
  bool Search(const TOblBufer& List, const Pnt& P, int Depth, int TopIndex)
  {
    for (int i = 0; i < List.Count(); ++i) {
      const TElement& e = *List.Items(i);
      // Deeper levels pass the outer index on: for inner element 2 of a block at layer index 7,
      // Take records adres 2 and Top 7.
      const int top = Depth == 0 ? i : TopIndex;
      if (e.TmpNotWidim)
        continue;
      if (Types[OptNoBlocks] && (e.nom == ElemBlock || !e.widim))
        continue;
      // Tested before a composite is opened, so leaving out a composite leaves out its contents as
      // well.
      if (&List == ExcludeList && i == ExcludeIndex)
        continue;
      // A wanted estimate ends the whole search at the first one met, whatever its distance, and
      // MIN is not set for it. With Plain it is measured like other elements.
      if (e.nom == ElemEstimate && !Plain) {
        if (!Types[ElemEstimate])
          continue;
        Prm->npr = ElemEstimate;
        Prm->ins = 0;
        Prm->adres = i;
        Prm->OblAdres = const_cast<TOblBufer*>(&List);
        Hit = &e;
        return false;
      }
      if (Container(e)) {
        const TElement* before = Hit;
        if (!Search(*e.Inner(), P, Depth + 1, top))
          return false;
        // Hit changes only when Take accepted something nearer, so this notices a hit inside the
        // block just searched. The address then becomes the block's own in the layer, while npr
        // keeps the inner element's type.
        if (Hit != before && Types[ElemBlock] && Depth == 0 && e.nom == ElemBlock) {
          Prm->adres = i;
          Prm->OblAdres = const_cast<TOblBufer*>(&List);
        }
        continue;
      }
      if (!Candidate(e, Depth))
        continue;
      double d = SearchFar;
      Pnt pn = P;
      int inner = -1;
      const_cast<TElement&>(e).Find(Measure, P, d, pn, inner);
      // Here Measure is {0}, so a hatch wanted alone is measured a second time with its own code,
      // and the nearer result counts.
      if (e.nom == ElemHatch && IsOnly(Types, ElemHatch)) {
        double d2 = SearchFar;
        Pnt pn2 = P;
        int inner2 = -1;
        const_cast<TElement&>(e).Find(Types, P, d2, pn2, inner2);
        if (d2 < d) {
          d = d2;
          pn = pn2;
          inner = inner2;
        }
      }
      // MIN is shared by all depths. Of two elements at equal distance the first met stays, and
      // one whose Find leaves d at SearchFar is never taken.
      if (d < Prm->MIN)
        Take(List, i, e, d, pn, inner, top);
    }
    return true;
  }
};

// Moves the hit onto the horizontal or vertical line that the ortho mode drew.
void OrthoAdjust(Primitiv& Prm)
{
  TEditorContext& c = Editor();
  if (!c.Drafting.OrthoOn || !c.OrthoSnapped)
    return;
  // The angle in quarter turns: 270 degrees gives 3 and qualifies, 45 degrees gives 0.5 and leaves
  // the hit alone.
  const double q = PntAngle(c.OrthoP1, c.OrthoP2) / (std::numbers::pi / 2);
  // The distance to the nearest multiple: an angle just below one counts too.
  if (std::abs(q - std::round(q)) < c.Eps2D) {
    const LIN ortho{c.OrthoP1, c.OrthoP2};
    const Pnt& target = c.OrthoP2;
    auto nearer = [&](const Pnt& A, const Pnt& B) { return PntDistance(A, target) <= PntDistance(B, target) ? A : B; };
    bool moved = false;
    Pnt p;
    if (Prm.npr == ElemLine) {
      uint8_t code = 0;
      IntersectLinLines(Prm.L, ortho, code, p);
      moved = code == 1 && PntOnLin(p, Prm.L);
    } else if (Prm.npr == ElemCircle || Prm.npr == ElemArc) {
      // An arc is crossed as its full circle, with pl3 as centre; the crossings off the arc are
      // dropped below.
      const OKR o = Prm.npr == ElemCircle ? Prm.O : OKR{Prm.D.pl3, PntDistance(Prm.D.pl1, Prm.D.pl3)};
      uint8_t code = 0;
      Pnt pa, pb;
      IntersectOkrLine(o, ortho, code, pa, pb, PntAngle(ortho.pl1, ortho.pl2));
      // A single crossing comes back in pb; copying it to pa lets one and two crossings share the
      // code below.
      if (code == 1)
        pa = pb;
      if (code == 1 || code == 2) {
        if (Prm.npr == ElemCircle) {
          p = nearer(pa, pb);
          moved = true;
        } else {
          const bool onA = PntOnDuga(pa, Prm.D);
          const bool onB = PntOnDuga(pb, Prm.D);
          moved = onA || onB;
          p = onA && onB ? nearer(pa, pb) : (onA ? pa : pb);
        }
      }
    }
    if (moved) {
      Prm.pl = p;
      // The distance now counts from the end of the ortho line, not from the searched point.
      Prm.MIN = PntDistance(p, target);
    }
  }
  // The snap serves one search, so the flag is cleared even when the hit could not be moved.
  c.OrthoSnapped = false;
}

// The search of one layer; gives the element hit.
const TElement* SearchLayer(const TOblBufer& List, const TElemTypes& Types, const Pnt& P, Primitiv& Prm,
                            const TOblBufer* ExcludeList, int ExcludeIndex, bool Plain)
{
  TLayerSearch s;
  s.Types = Types;
  // Removed before any counting, since an extra member would make the IsOnly tests fail.
  s.Types.reset(OptIgnored);
  // Examples: {line, circle} is measured with {0}, {0, arc} with {arc}, and {0} alone stays {0}.
  s.Measure = s.Types;
  if (!s.Types[0])
    s.Measure = MakeElemTypes({0});
  else if (s.Types.count() > 1)
    s.Measure.reset(0);
  s.ExcludeList = ExcludeList;
  s.ExcludeIndex = ExcludeIndex;
  s.Plain = Plain;
  s.Prm = &Prm;
  // pl is not reset, so after a miss it holds what the caller put there; FindInCurrentLayer fills
  // it itself.
  Prm.npr = 0;
  Prm.MIN = SearchFar;
  Prm.ins = 0;
  Prm.nomsl = Editor().SloyTek;
  s.Search(List, P, 0, 0);
  // An estimate ends the search without setting Top, so its address must stay as Search wrote it.
  if (Prm.npr != 0 && Prm.npr != ElemEstimate) {
    Prm.adrsloy = s.Top;
    // With {0} alone the caller wants whole layer elements, so a hit inside a block is readdressed
    // to the block.
    if (IsOnly(s.Types, 0)) {
      Prm.adres = s.Top;
      Prm.OblAdres = const_cast<TOblBufer*>(&List);
    }
  }
  OrthoAdjust(Prm);
  // The element itself, possibly a nested one, even where Prm.adres names the outer block.
  return s.Hit;
}

void FindInCurrentLayer(const TElemTypes& Types, const Pnt& P, const TOblBufer* ExcludeList, int ExcludeIndex,
                        bool Plain, bool AlsoLayer0, Primitiv& Prm)
{
  const TEditorContext& c = Editor();
  const TDraftModel& m = Model();
  Prm.npr = 0;
  Prm.MIN = SearchFar;
  if (const TOblBufer* layer = m.OblSloi[c.SloyTek])
    SearchLayer(*layer, Types, P, Prm, ExcludeList, ExcludeIndex, Plain);
  if (AlsoLayer0 && c.SloyTek != 0 && m.OblSloi[0]) {
    Primitiv p0 = Prm;
    SearchLayer(*m.OblSloi[0], Types, P, p0, nullptr, -1, false);
    // Layer 0 must be nearer by more than Eps2D, so that of coinciding elements the one in the
    // current layer is chosen.
    if (p0.npr != 0 && p0.MIN < Prm.MIN - c.Eps2D)
      Prm = p0;
  }
  if (Prm.npr == 0)
    Prm.pl = P;
  // Recording the current view and scale lets ZaswetPrimitiv draw the hit without switching
  // scales.
  Prm.nomerwid = m.OknTek ? m.OknTek->Vtekwid : 0;
  Prm.mstbw = c.Drafting.MstbTek;
}

// C is in the list's units, P and Q in the scaled ones: with Scale 2, C at x = 5 is compared at
// 10, which is 1 from P at 11. Best and Q change together.
void SnapCandidate(const Pnt& C, const Pnt& P, double Scale, double& Best, Pnt& Q)
{
  const Pnt s = C * Scale;
  const double d = PntDistance(s, P);
  if (d < Best) {
    Best = d;
    Q = s;
  }
}

void SnapList(const TOblBufer& List, const Pnt& P, bool Ends, bool Middles, double Scale, double& Best, Pnt& Q)
{
  for (int i = 0; i < List.Count(); ++i) {
    const TElement& e = *List.Items(i);
    if (e.TmpNotWidim)
      continue;
    // A composite gives no points of its own; its inner elements compete for the same Best and Q.
    if (const TOblBufer* in = e.Inner()) {
      if (e.nom != ElemNoSnapInside)
        SnapList(*in, P, Ends, Middles, Scale, Best, Q);
      continue;
    }
    const TDraftElemView v = e.View();
    switch (e.nom) {
    case ElemLine:
      if (Ends) {
        SnapCandidate(v.L.pl1, P, Scale, Best, Q);
        SnapCandidate(v.L.pl2, P, Scale, Best, Q);
      }
      // The length limit applies in the list's own units, before Scale; a longer line still offers
      // its ends.
      if (Middles && PntDistance(v.L.pl1, v.L.pl2) <= 1e6)
        SnapCandidate(LinMiddle(v.L), P, Scale, Best, Q);
      break;
    case ElemCircle:
      // The centre is offered whatever Ends and Middles say, whereas an arc gives its centre pl3
      // only with Ends.
      SnapCandidate(v.O.pl1, P, Scale, Best, Q);
      break;
    case ElemArc:
      if (Ends) {
        SnapCandidate(v.D.pl1, P, Scale, Best, Q);
        SnapCandidate(v.D.pl2, P, Scale, Best, Q);
        SnapCandidate(v.D.pl3, P, Scale, Best, Q);
      }
      if (Middles)
        SnapCandidate(DugaMiddle(v.D), P, Scale, Best, Q);
      break;
    case ElemPoint:
    case ElemRaster: {
      // A point's extent is the point; a picture's is its frame.
      Pnt a, b;
      const_cast<TElement&>(e).Gabarit(a, b);
      SnapCandidate(a, P, Scale, Best, Q);
      if (e.nom == ElemRaster) {
        SnapCandidate({b.xp, a.yp}, P, Scale, Best, Q);
        SnapCandidate(b, P, Scale, Best, Q);
        SnapCandidate({a.xp, b.yp}, P, Scale, Best, Q);
      }
      break;
    }
    case ElemText:
      if (const StrTxtNew* t = e.TextLine()) {
        if (Ends) {
          SnapCandidate(t->tp, P, Scale, Best, Q);
          SnapCandidate(t->tk, P, Scale, Best, Q);
        }
        if (Middles)
          SnapCandidate(MiddlePnt(t->tp, t->tk), P, Scale, Best, Q);
      }
      break;
    default:
      break;
    }
  }
}

// The line, circle or arc of a primitive record in another scale.
Primitiv Scaled(const TDraftElemView& V, double K)
{
  Primitiv r;
  r.npr = V.Type;
  r.L = {V.L.pl1 * K, V.L.pl2 * K};
  r.O = {V.O.pl1 * K, V.O.RO * K};
  r.D = {V.D.ORN, V.D.pl1 * K, V.D.pl2 * K, V.D.pl3 * K};
  return r;
}

// The crossings of the element Prm with the elements of List (in the scale K),
// the element Self left out.
void CrossList(const TOblBufer& List, double K, const TElement* Self, const Primitiv& Prm, const Pnt& P, double& Best,
               Pnt& Q, bool& Found)
{
  for (int i = 0; i < List.Count(); ++i) {
    const TElement& e = *List.Items(i);
    // Compared by address, so a second element lying exactly over the first is still crossed with
    // it.
    if (&e == Self)
      continue;
    if (e.nom == ElemPoint || e.nom == ElemText || e.nom == ElemHatch || e.nom == ElemSign ||
        e.nom == ElemFramedText)
      continue;
    if (const TOblBufer* in = e.Inner()) {
      CrossList(*in, K, Self, Prm, P, Best, Q, Found);
      continue;
    }
    const Primitiv o = Scaled(e.View(), K);
    uint8_t code = 0;
    Pnt pa, pb;
    // Both types are packed into one number, which is unambiguous while the code of Prm is below
    // 4. Mixed pairs swap their arguments, because the routines take the circle or arc before the
    // line.
    switch (o.npr * 4 + Prm.npr) {
    case ElemLine * 4 + ElemLine:
      IntersectLinSegments(o.L, Prm.L, code, pb);
      break;
    case ElemLine * 4 + ElemCircle:
      IntersectOkrLin(Prm.O, o.L, code, pa, pb);
      break;
    case ElemLine * 4 + ElemArc:
      IntersectDugaLin(Prm.D, o.L, code, pa, pb);
      break;
    case ElemCircle * 4 + ElemLine:
      IntersectOkrLin(o.O, Prm.L, code, pa, pb);
      break;
    case ElemCircle * 4 + ElemCircle:
      IntersectOkrOkr(o.O, Prm.O, code, pa, pb);
      break;
    case ElemCircle * 4 + ElemArc:
      IntersectOkrDuga(o.O, Prm.D, code, pa, pb);
      break;
    case ElemArc * 4 + ElemLine:
      IntersectDugaLin(o.D, Prm.L, code, pa, pb);
      break;
    case ElemArc * 4 + ElemCircle:
      IntersectOkrDuga(Prm.O, o.D, code, pa, pb);
      break;
    case ElemArc * 4 + ElemArc:
      IntersectDugaDuga(Prm.D, o.D, code, pa, pb);
      break;
    default:
      continue;
    }
    if (code != 1 && code != 2)
      continue;
    // The code is the number of crossings: pb is read first, since a single crossing is there, and
    // pa only when there are two.
    for (int k = 0; k < code; ++k) {
      const Pnt& x = k == 0 ? pb : pa;
      const double d = PntDistance(x, P);
      Found = true;
      if (d < Best) {
        Best = d;
        Q = x;
      }
    }
  }
}

// The exact opposite of ViewHidden in ViewFinds.cpp; the two must change together, or the searches
// would disagree on which views count.
bool ViewShown(const TOblWid& W)
{
  return W.SostW != 3 && W.WidimV;
}

} // namespace

void FindPrmInObl(const TOblBufer& List, const TElemTypes& Types, const Pnt& P, Primitiv& Prm)
{
  SearchLayer(List, Types, P, Prm, nullptr, -1, false);
}

void FindPrmTek(const TElemTypes& Types, const Pnt& P, bool AlsoLayer0, Primitiv& Prm)
{
  FindInCurrentLayer(Types, P, nullptr, -1, false, AlsoLayer0, Prm);
}

void FindPrmTekEx(const TElemTypes& Types, const Pnt& P, const TOblBufer* ExcludeList, int ExcludeIndex,
                  bool AlsoLayer0, Primitiv& Prm)
{
  // Plain is on here, so estimates are measured like other elements and assemblies aren't opened,
  // unlike in FindPrmTek.
  FindInCurrentLayer(Types, P, ExcludeList, ExcludeIndex, true, AlsoLayer0, Prm);
}

void FindPrmInBuf(const TOblBufer& List, const TElemTypes& Types, const Pnt& P, Primitiv& Prm)
{
  Prm.npr = 0;
  Prm.MIN = SearchFar;
  for (int i = 0; i < List.Count(); ++i) {
    TElement& e = *List.Items(i);
    if (e.TmpNotWidim)
      continue;
    double d = SearchFar;
    Pnt pn = P;
    int inner = -1;
    // No type filter is applied here: the element's Find gets the full set, and an element drops
    // out only by leaving d too large.
    e.Find(Types, P, d, pn, inner);
    if (d < Prm.MIN) {
      Prm.MIN = d;
      Prm.npr = e.nom;
      Prm.adres = i;
      // For a simple element both addresses are its own index; ins tells the two cases apart.
      Prm.adres_ins = e.Inner() ? inner : i;
      Prm.ins = e.Inner() ? e.nom : 0;
      Prm.OblAdres = const_cast<TOblBufer*>(&List);
      Prm.jrk_swet = e.jrk;
      Prm.pl = pn;
    }
  }
}

Pnt FindNearestSnapPnt(const TOblBufer& List, const Pnt& P, bool Ends, bool Middles, double Scale)
{
  double best = SearchFar;
  Pnt q{};
  SnapList(List, P, Ends, Middles, Scale, best, q);
  return q;
}

bool FindIntersectionSnap(const Pnt& P, Pnt& Q)
{
  Q = P;
  const TDraftModel* m = CurrentModel();
  if (!m || !m->OknTek)
    return false;
  const TOblOkn& okn = *m->OknTek;
  const double mt = Editor().Drafting.MstbTek;
  const TElemTypes types = MakeElemTypes({ElemLine, ElemCircle, ElemArc});
  // The nearest line, circle or arc, in the scale of the current view.
  const TElement* self = nullptr;
  Primitiv hit;
  double nearest = SearchFar;
  for (int w = 0; w < okn.Count(); ++w) {
    const TOblWid& view = *okn.Items(w);
    if (!ViewShown(view))
      continue;
    // Factor from the view's units to the current ones. With MstbW 4 and mt 2 it is 2: P at x = 10
    // is searched at 5, and a distance of 1.5 there counts as 3.
    const double k = view.MstbW / mt;
    for (int s = 0; s < view.Count(); ++s) {
      const TOblBufer& layer = *view.Items(s);
      if (layer.NotWork())
        continue;
      Primitiv prm;
      const TElement* e = SearchLayer(layer, types, P / k, prm, nullptr, -1, false);
      if (e && prm.MIN * k < nearest) {
        nearest = prm.MIN * k;
        self = e;
        // Taken afresh from the element, because the geometry in prm is still in the layer's
        // units.
        hit = Scaled(e->View(), k);
      }
    }
  }
  if (!self)
    return false;
  bool found = false;
  double best = SearchFar;
  // The second pass needs self and hit to be final, and covers the shown views again because the
  // crossing element may lie in another view or layer.
  for (int w = 0; w < okn.Count(); ++w) {
    const TOblWid& view = *okn.Items(w);
    if (!ViewShown(view))
      continue;
    const double k = view.MstbW / mt;
    for (int s = 0; s < view.Count(); ++s)
      if (!view.Items(s)->NotWork())
        CrossList(*view.Items(s), k, self, hit, P, best, Q, found);
  }
  return found;
}
