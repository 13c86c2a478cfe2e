// The searches of the drafting commands across the views and layers of a document:
// each layer is searched in its view's own units and the nearest hit is reported in
// the units of the current view.
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/view/ViewSearch.h"

#include <limits>

namespace {

// State 3 hides a view whatever WidimV says, and a cleared WidimV hides it in any state.
bool ViewHidden(const TOblWid& W)
{
  return W.SostW == 3 || !W.WidimV;
}

// Dividing the fixed 20 by the three display factors gives a distance in current view units: with
// KFokno 2, PixPerMmX 5 and MstbTek 1 it is 2.
double CaptureDistance()
{
  const TEditorContext& c = Editor();
  return 20.0 / c.KFokno / c.PixPerMmX / c.Drafting.MstbTek;
}

// MIN starts at SearchFar so that a nearer hit replaces it, npr 0 marks a miss, and pl keeps the
// queried point for that case.
Primitiv EmptyHit(const Pnt& p)
{
  Primitiv r;
  r.MIN = SearchFar;
  r.pl = p;
  r.nomsl = Editor().SloyTek;
  r.npr = 0;
  return r;
}

// The hit's point and geometry from its view's units into the current view's.
void ScaleHit(Primitiv& Prm, double k, bool Geometry)
{
  Prm.pl = Prm.pl * k;
  // FindPrmInBuf leaves L, O, D and tt unfilled, so after a structure search only the point may be
  // scaled.
  if (!Geometry)
    return;
  switch (Prm.npr) {
  case ElemLine:
    Prm.L = {Prm.L.pl1 * k, Prm.L.pl2 * k};
    break;
  case ElemCircle:
    Prm.O = {Prm.O.pl1 * k, Prm.O.RO * k};
    break;
  case ElemArc:
    Prm.D.pl1 = Prm.D.pl1 * k;
    Prm.D.pl2 = Prm.D.pl2 * k;
    Prm.D.pl3 = Prm.D.pl3 * k;
    break;
  case ElemText:
    Prm.tt.tp = Prm.tt.tp * k;
    Prm.tt.tk = Prm.tt.tk * k;
    break;
  default:
    break;
  }
}

// The search of every layer of every shown view; Layer searches one layer in its view's
// units and gives false when an estimate ended the search.
template <class F>
void AcrossViews(const TOblOkn& Okn, const Pnt& p, bool AllLayers, bool Structures, Primitiv& Prm, F&& Layer)
{
  TEditorContext& c = Editor();
  const double mt = c.Drafting.MstbTek;
  Primitiv best = EmptyHit(p);
  for (int i = 0; i < Okn.Count(); ++i) {
    const TOblWid& view = *Okn.Items(i);
    if (ViewHidden(view))
      continue;
    // The point goes into the view's units and the winning hit comes back by the inverse factor:
    // with mt 2 and MstbW 4, x = 10 is searched at 5, and a hit at 5 returns as 10.
    const Pnt q = p * mt / view.MstbW;
    for (int j = 0; j < view.Count(); ++j) {
      const TOblBufer& layer = *view.Items(j);
      if (layer.NotWork() || (!layer.Dostup && !AllLayers))
        continue;
      // An estimate bypasses best and the final scaling, so Prm keeps exactly what the layer
      // search wrote.
      if (!Layer(layer, q, Prm)) {
        c.OrthoSnapped = false;
        return;
      }
      // The element-wise search compares its distances as measured.
      if (!Structures)
        Prm.MIN = Prm.MIN / mt * view.MstbW;
      // The strict comparison keeps the earlier view and layer when distances are equal.
      if (Prm.npr != 0 && Prm.MIN < best.MIN) {
        best = Prm;
        best.nomsl = uint16_t(j);
        best.mstbw = view.MstbW;
        best.nomerwid = i;
      }
    }
  }
  Prm = best;
  c.OrthoSnapped = false;
  if (Prm.npr != 0)
    ScaleHit(Prm, Prm.mstbw / mt, !Structures);
}

} // namespace

void TOblOkn::FindPrm(const TElemTypes& Types, const Pnt& p, Primitiv& Prm) const
{
  FindPrmAll(Types, p, false, Prm);
}

void TOblOkn::FindPrmAll(const TElemTypes& Types, const Pnt& p, bool AllLayers, Primitiv& Prm) const
{
  Prm.npr = 0;
  TEditorContext& c = Editor();
  TFindInAllLayersGuard inner(true);
  const bool all = AllLayers || c.AuxConstructionCommand;
  AcrossViews(*this, p, all, false, Prm, [&](const TOblBufer& Layer, const Pnt& q, Primitiv& r) {
    const double saved = c.Drafting.MstbTek;
    // The point is already in the view's units, so the layer search runs at scale 1. AcrossViews
    // has read the real scale beforehand, and the old value must return on an exception too, or
    // the editor would stay at scale 1.
    c.Drafting.MstbTek = 1.0;
    try {
      FindPrmInObl(Layer, Types, q, r);
    } catch (...) {
      c.Drafting.MstbTek = saved;
      throw;
    }
    c.Drafting.MstbTek = saved;
    return r.npr != ElemEstimate;
  });
}

void TOblOkn::FindStrPrm(const TElemTypes& Types, const Pnt& p, Primitiv& Prm) const
{
  Prm.npr = 0;
  AcrossViews(*this, p, true, true, Prm, [&](const TOblBufer& Layer, const Pnt& q, Primitiv& r) {
    FindPrmInBuf(Layer, Types, q, r);
    return r.npr != ElemEstimate;
  });
}

void TOblOkn::FindPnt(const Pnt& p, Pnt& pn, bool konec, bool centr, bool& log) const
{
  const TEditorContext& c = Editor();
  pn = {c.XLsk, c.YLsk};
  double best = std::numeric_limits<double>::max();
  log = true;
  // Snap points are compared in a common scale: the point is multiplied by the current scale, each
  // candidate by its view's MstbW, and the winner is divided back at the end.
  const Pnt q = p * c.Drafting.MstbTek;
  for (int i = 0; i < Count(); ++i) {
    const TOblWid& view = *Items(i);
    if (ViewHidden(view))
      continue;
    for (int j = 0; j < view.Count(); ++j) {
      const TOblBufer& layer = *view.Items(j);
      if (layer.NotWork())
        continue;
      const Pnt cand = FindNearestSnapPnt(layer, q, konec, centr, view.MstbW);
      const double d = PntDistance(cand, q);
      if (d < best) {
        best = d;
        pn = cand;
      }
    }
  }
  pn = pn / c.Drafting.MstbTek;
}

void TOblWid::FindPrmAllW(const TElemTypes& Types, const Pnt& p, Primitiv& Prm, bool Layer0, bool Capture) const
{
  TEditorContext& c = Editor();
  Primitiv best = EmptyHit(p);
  const double capture = CaptureDistance();
  bool ended = false;
  {
    TFindInAllLayersGuard inner(true);
    auto search = [&](int j, bool Check) {
      const TOblBufer& layer = *Items(j);
      if (layer.NotWork() || !layer.Dostup)
        return;
      FindPrmInObl(layer, Types, p, Prm);
      if (Prm.npr == ElemEstimate) {
        ended = true;
        return;
      }
      // With Capture, a hit beyond reach doesn't become best, which leaves layer 0 its turn. With
      // reach 2, a hit at 5 in layer 1 is dropped and one at 1 in layer 0 wins; without Capture
      // the first stays and layer 0 is not searched.
      if (Prm.npr != 0 && Prm.MIN < best.MIN && (!Check || Prm.MIN < capture)) {
        best = Prm;
        best.nomsl = uint16_t(j);
        best.mstbw = c.Drafting.MstbTek;
        best.nomerwid = 1;
      }
    };
    for (int j = 1; j < Count() && !ended; ++j)
      search(j, Capture);
    if (!ended && Layer0 && best.npr == 0 && Count() > 0)
      search(0, false);
  }
  c.OrthoSnapped = false;
  if (ended)
    return;
  Prm = best;
  // Layer 0 is searched without the reach check, so its far hits are dropped here. Only npr is
  // cleared; the other fields still describe the dropped hit.
  if (Capture && Prm.npr != 0 && Prm.MIN > capture)
    Prm.npr = 0;
}

void TOblWid::FindPrm(const TElemTypes& Types, const Pnt& p, Primitiv& Prm, bool Capture) const
{
  FindPrmAllW(Types, p, Prm, false, Capture);
}

void ZaswetPrimitiv(const Primitiv& Prm, bool Whole, bool On)
{
  if (Prm.npr == 0)
    return;
  auto* list = dynamic_cast<TOblBufer*>(Prm.OblAdres);
  // The record holds a list pointer and an index, not the element, so the index is checked against
  // the list's present size.
  if (!list || Prm.adres < 0 || Prm.adres >= list->Count())
    return;
  TElement* e = list->Items(Prm.adres);
  if (Prm.ins != 0 && !Whole) {
    TOblBufer* inner = e->Inner();
    if (!inner || Prm.adres_ins < 0 || Prm.adres_ins >= inner->Count())
      return;
    e = inner->Items(Prm.adres_ins);
  }
  TEditorContext& c = Editor();
  const TDraftModel* m = CurrentModel();
  const double scale = c.Drafting.MstbTek;
  const bool other = m && m->OknTek && Prm.nomerwid != m->OknTek->Vtekwid;
  e->Zaswet(On);
  // An element of another view is drawn in that view's scale; the saved scale must be put back
  // afterwards, or later drawing would use the wrong one.
  if (other)
    SetViewMstb(false, Prm.mstbw);
  e->Draw();
  if (other)
    SetViewMstb(false, scale);
}
