// Edge bands of a panel block (bound to its outline edges and drawn as marks) and
// the size and part reports the size lists and bills of materials rely on.
#include "draft2d/base/DraftElemList.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/EditHelpers.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/furniture2d/TextHeightGuard.h"
#include "draft2d/furniture2d/Trimming.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/DraftServices.h"
#include "services/Localization.h"
#include "services/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
// A mark farther than this from every edge stays unbound in NewKromka.
constexpr double BindDistance = 1.0;
constexpr int MarkSignKind = 25;

bool IsEdgeKind(const TElement& E)
{
  return E.nom == ElemLine || E.nom == ElemCircle || E.nom == ElemArc || E.nom == ElemSpline;
}

void Extents(const TOblBufer& O, double& W, double& H)
{
  Pnt a, b;
  O.GabaritM(a, b);
  W = b.xp - a.xp;
  H = b.yp - a.yp;
}

void ExtentsG(const TOblBufer& O, double& W, double& H)
{
  Pnt a, b;
  O.GabaritG(a, b);
  W = b.xp - a.xp;
  H = b.yp - a.yp;
}

// An arc counts as its sweep in radians times the distance from pl3 to pl1, so a quarter turn at
// 100 gives about 157.08. A spline sums its inner elements, and other kinds give 0.
double EdgeLength(const TElement& E)
{
  if (auto* l = dynamic_cast<const TLin*>(&E))
    return PntDistance(l->Tli.pl1, l->Tli.pl2);
  if (auto* o = dynamic_cast<const TOkr*>(&E))
    return 2 * Pi * o->TOk.RO;
  if (auto* d = dynamic_cast<const TDug*>(&E))
    return DugaSweepAngle(d->Tdu) * PntDistance(d->Tdu.pl3, d->Tdu.pl1);
  if (E.nom == ElemSpline && E.Inner()) {
    double s = 0;
    for (int i = 0; i < E.Inner()->Count(); ++i)
      s += EdgeLength(*E.Inner()->Items(i));
    return s;
  }
  return 0;
}

// Keeps the order of first appearance, which the report lists inherit.
template <class T>
void AddOnce(std::vector<T>& V, const T& X)
{
  if (std::find(V.begin(), V.end(), X) == V.end())
    V.push_back(X);
}

} // namespace

// The kind is part of the name, so Dai_MaterialK lists one txt twice when it occurs with both
// kinds.
std::string TKrepeg::GetFullimj() const
{
  return txt + "(" + TranslateText(Tipkr != 0 ? "Лист" : "Лента") + ")";
}

void TKrepeg::BuildKromkaMark()
{
  TEditorContext& c = Editor();
  Pnt end = tp22;
  // SetPntDistance needs a direction, which two coinciding points would not give.
  if (PntEqual(end, tp2))
    end = tp2 + Pnt{1, 0};
  // Dividing by the scale sets the leader length in drawing units: 200 at MstbTek 0.1.
  SetPntDistance(tp2, end, 20 / c.Drafting.MstbTek);
  OB->AllClear();
  {
    // The sign and the height guard end with this block, before OB is drawn. Without a
    // BuildMarkSign service the mark is just its leader line.
    auto sign = NewSpecznak(*OB, MarkSignKind, tp2);
    AddLin(sign.Target(), TLinSpec{c.Drafting.LineColors[2], 2, LIN{tp2, end}, -1, 0, 0});
    if (const auto& build = DraftServices().BuildMarkSign) {
      const std::string f = TipIz == 1 ? "&2&" : "";
      const double g = std::nearbyint(std::fabs(Param2));
      const std::string gs = g != 0 ? FloatToStrNoZeros(g) : "";
      std::string n = Uslimj;
      if (Diam != 0)
        n += "$(" + FloatToStrNoZeros(Diam) + ")$";
      TSignTexts t;
      // Param1 takes the last text and moves the others up one place. With Param1 = 0, Param2 =
      // -3, Diam = 2 and Uslimj K, the texts are empty, empty, 3 and K$(2)$; the sign of Param2 is
      // not shown.
      if (Param1 != 0)
        t = {f, gs, n, "&3&" + FloatToStrNoZeros(Param1)};
      else
        t = {f, "", gs, n};
      THSimStrGuard height(hsum);
      const Pnt d = end - tp2;
      build(MarkSignKind, end, t[0], d.xp, d.yp, t[1], t[2], t[3]);
    }
  }
  if (!c.NotDraw)
    OB->Draw();
}

// Rebuilds the bindings from the marks in OblRasklad: each outline element is reset first, then
// each mark is copied to its nearest edge, the earlier one on a tie. OldKromka goes the other way,
// so a mark left unbound here is gone after that call.
void TBlockM::NewKromka()
{
  TOblBufer* outline = OutlineBuffer();
  if (!outline)
    return;
  for (int i = 0; i < outline->Count(); ++i) {
    TElement& e = *outline->Items(i);
    e.MasKromka.clear();
    e.tipl = 1;
    e.tolst = -1;
  }
  const TElemTypes any;
  for (int k = 0; k < OblRasklad.Count(); ++k) {
    const TKrepeg& mark = OblRasklad.Items(k);
    TElement* best = nullptr;
    double bestDist = 1e21;
    for (int i = 0; i < outline->Count(); ++i) {
      TElement& e = *outline->Items(i);
      if (!IsEdgeKind(e))
        continue;
      double d = 1e21;
      Pnt q;
      int index = 0;
      e.Find(any, mark.tp2, d, q, index);
      if (d < bestDist) {
        bestDist = d;
        best = &e;
      }
    }
    if (!best || bestDist > BindDistance)
      continue;
    best->MasKromka.push_back(mark.Copy());
    // The first band replaces the reset value -1 and later ones add to it: Dlina 0.4 and 2 give a
    // tolst of 2.4.
    if (best->tipl == 8) {
      best->tolst += mark.Dlina;
    } else {
      best->tipl = 8;
      best->tolst = mark.Dlina;
    }
  }
}

// Rebuilds OblRasklad from the copies held by the edges. The list is emptied even when there is no
// outline.
void TBlockM::OldKromka()
{
  OblRasklad.AllClear();
  TOblBufer* outline = OutlineBuffer();
  if (!outline)
    return;
  for (int i = 0; i < outline->Count(); ++i) {
    TElement& e = *outline->Items(i);
    if (e.MasKromka.empty()) {
      // An edge still styled as banded but without any band goes back to the plain line style.
      if (e.tipl == 8) {
        e.tipl = 1;
        e.tolst = -1;
      }
      continue;
    }
    for (const auto& b : e.MasKromka)
      if (auto* k = dynamic_cast<const TKrepeg*>(b.get()))
        OblRasklad.Add(k->Copy());
  }
}

// A bent panel's outline is its profile, running along both faces and both ends, so half its
// length less the thickness is the unfolded width. Faces of 500 and ends of 16 give 1032 / 2 - 16
// = 500.
void TBlockM::Dai_HW(double& h, double& w)
{
  h = w = 0;
  const TOblBufer* outline = OutlineBuffer();
  if (!outline)
    return;
  Extents(*outline, w, h);
  if (GetG()) {
    double t = 0;
    for (int i = 0; i < ParamM.FCount(); ++i)
      t += ParamM.Items(i).tlM;
    w = ElemsLength(*outline, false) / 2 - t;
    h = Z;
  }
}

// The two pairs differ only when a flat panel has marks: the d sizes come from trimming with
// false, the z sizes from trimming with true.
void TBlockM::Dai_Gabarit(double& g1z, double& g2z, double& g1d, double& g2d)
{
  g1z = g2z = g1d = g2d = 0;
  const TOblBufer* outline = OutlineBuffer();
  if (!outline)
    return;
  if (GetG()) {
    double h, w;
    Dai_HW(h, w);
    g1z = g1d = w;
    g2z = g2d = Z;
    return;
  }
  if (OblRasklad.Count() == 0) {
    ExtentsG(*outline, g1z, g2z);
    g1d = g1z;
    g2d = g2z;
    return;
  }
  TOblBufer scratch(ScratchLayerNumber);
  Urezali(*outline, scratch, false);
  ExtentsG(scratch, g1d, g2d);
  // This result stays in WorkOblU after the call and replaces what was there, while the other trim
  // goes to a local buffer.
  Urezali(*outline, *WorkOblU, true);
  ExtentsG(*WorkOblU, g1z, g2z);
}

namespace {

// The orientation rule of the reports: "W" keeps, "H" swaps, "N" swaps unless the
// panel lies in the top view; a bent panel always swaps.
bool SwapSizes(const TBlockM& B)
{
  if (B.GetG())
    return true;
  const std::string o = B.GetOrient();
  if (o == "W")
    return false;
  if (o == "H")
    return true;
  return B.GetTipB() != 2;
}

} // namespace

// Measures three trims, modes 1, 0 and 3, into g1/g2, g12/g22 and g11/g21; a bent panel or one
// without marks gets equal pairs. All pairs swap together so that they stay comparable: a plain
// 600 by 300 outline with orientation H reports 300 by 600.
void TBlockM::Dai_GabPaneli(double& g1, double& g2, double& g11, double& g21, double& g12, double& g22)
{
  g1 = g2 = g11 = g21 = g12 = g22 = 0;
  const TOblBufer* outline = OutlineBuffer();
  if (!outline)
    return;
  if (GetG() || OblRasklad.Count() == 0) {
    double h = 0, w = 0;
    if (GetG())
      Dai_HW(h, w);
    else
      Extents(*outline, w, h);
    g1 = g11 = g12 = w;
    g2 = g21 = g22 = h;
  } else {
    TOblBufer scratch(ScratchLayerNumber);
    UrezaliNew(*outline, scratch, 1);
    ExtentsG(scratch, g1, g2);
    UrezaliNew(*outline, scratch, 0);
    ExtentsG(scratch, g12, g22);
    UrezaliNew(*outline, scratch, 3);
    ExtentsG(scratch, g11, g21);
  }
  if (SwapSizes(*this)) {
    std::swap(g1, g2);
    std::swap(g11, g21);
    std::swap(g12, g22);
  }
}

// Gives the sizes, area and edge lengths of one panel and appends a part to MR for each band bound
// to an edge. It reads MasKromka, so NewKromka must have run after the marks last changed, and it
// overwrites WorkOblU. Parts the caller already had in MR are kept ahead of the new ones.
void TBlockM::Dai_ParamPaneli(double& g1, double& g2, double& s, double& dl, double& d1, double& d2, double& d3,
                              LegacyPrice::TMasDl& MR)
{
  g1 = g2 = s = dl = d1 = d2 = d3 = 0;
  const TOblBufer* outline = OutlineBuffer();
  if (!outline)
    return;
  if (GetG()) {
    double h = 0;
    Dai_HW(h, g1);
    g2 = h;
  } else {
    Extents(*outline, g1, g2);
  }
  if (OblRasklad.Count() == 0 || GetG()) {
    WorkOblU->AllClear();
    WorkOblU->CopyObl(*outline);
  } else {
    UrezaliNew(*outline, *WorkOblU, 1);
    Extents(*WorkOblU, g1, g2);
  }
  // Must come before dl is taken, since dl is the first size after the swap; area and perimeter do
  // not depend on it.
  if (SwapSizes(*this))
    std::swap(g1, g2);
  dl = g1;
  s = g1 * g2;
  d1 = 2 * g1 + 2 * g2;

  Pnt lo, hi;
  outline->GabaritM(lo, hi);
  const double thickness = ParamM.FCount() > 0 ? ParamM.Items(0).tlM : 0;
  const int first = MR.Count();
  for (int i = 0; i < outline->Count(); ++i) {
    const TElement& e = *outline->Items(i);
    if (e.tipl == 4 || !IsEdgeKind(e))
      continue;
    const double a = EdgeLength(e);
    if (auto* l = dynamic_cast<const TLin*>(&e)) {
      // Straight edges on the bounding box are already in the perimeter, so those off it are added
      // to d1. A 600 by 400 outline with a 100 by 50 corner notch gives 2000 + 100 + 50 = 2150.
      // Slanted lines go to d3 and curves to d2.
      const bool horizontal = IsEqualEps2D(l->Tli.pl1.yp, l->Tli.pl2.yp);
      const bool vertical = IsEqualEps2D(l->Tli.pl1.xp, l->Tli.pl2.xp);
      if (!horizontal && !vertical)
        d3 += a;
      else if (horizontal && !IsEqualEps2D(l->Tli.pl1.yp, lo.yp) && !IsEqualEps2D(l->Tli.pl1.yp, hi.yp))
        d1 += a;
      else if (vertical && !IsEqualEps2D(l->Tli.pl1.xp, lo.xp) && !IsEqualEps2D(l->Tli.pl1.xp, hi.xp))
        d1 += a;
    } else {
      d2 += a;
    }
    for (const auto& b : e.MasKromka) {
      auto* k = dynamic_cast<const TKrepeg*>(b.get());
      if (!k)
        continue;
      // Diam is an allowance at each end, left out when Param2 is negative. An edge of 600 with
      // Diam 20 gives 640; at thickness 16 a band with nonzero Tipkr then has area 10240 and
      // perimeter 1312.
      const double dk = a == 0 || k->Param2 < 0 ? a : a + 2 * k->Diam;
      const double sk = k->Tipkr != 0 ? dk * thickness : 0;
      const double pk = k->Tipkr != 0 ? 2 * (thickness + dk) : 0;
      const bool line = e.nom == ElemLine;
      LegacyPrice::TZapdl& z = MR.AddPar(k->Tipkr, k->txt, k->Dlina, sk, pk, 0, 0, line ? dk : 0, line ? 0 : dk, 1);
      z.NomPaket = int32_t(DopParamPanel.Count() > 0 ? DopParamPanel.Items(0).znar : 0);
      z.ParamFFF = int32_t(std::nearbyint(k->Param2));
    }
  }

  // One positive group number among the new parts turns merging on; with negative numbers and
  // zeros alone the parts stay separate.
  bool grouped = false;
  for (int i = first; i < MR.Count(); ++i)
    grouped = grouped || MR.Items(i).ParamFFF > 0;
  if (!grouped)
    return;
  for (int i = first; i < MR.Count(); ++i) {
    LegacyPrice::TZapdl& z = MR.Items(i);
    if (z.ParamFFF == 0 || z.Tmp)
      continue;
    // Signs are ignored when groups are matched, so 3 and -3 join. The first part of a group
    // collects the sums and the others are flagged Tmp; zero means no group.
    const int g = std::abs(z.ParamFFF);
    for (int j = i + 1; j < MR.Count(); ++j) {
      LegacyPrice::TZapdl& o = MR.Items(j);
      if (o.Tmp || std::abs(o.ParamFFF) != g)
        continue;
      z.ParamFFF = g;
      z.tl += o.tl;
      z.s += o.s;
      z.dl1 += o.dl1;
      z.dlk1 += o.dlk1;
      z.dlk2 += o.dlk2;
      o.Tmp = true;
    }
  }
  // The list offers no removal: the parts of this panel are put back without the
  // merged ones.
  std::vector<LegacyPrice::TZapdl> kept;
  for (int i = first; i < MR.Count(); ++i)
    if (!MR.Items(i).Tmp)
      kept.push_back(MR.Items(i));
  std::vector<LegacyPrice::TZapdl> before;
  for (int i = 0; i < first; ++i)
    before.push_back(MR.Items(i));
  MR.AllClear();
  auto putBack = [&MR](const LegacyPrice::TZapdl& z) {
    // The assignment restores the fields AddPar does not take, among them NomPaket and ParamFFF.
    MR.AddPar(z.tipP, z.imj, z.tl, z.s, z.dl1, z.dl2, z.dl3, z.dlk1, z.dlk2, z.CountKromka) = z;
  };
  for (const auto& z : before)
    putBack(z);
  for (auto z : kept) {
    // A grouped part with any curved length is reported as curved throughout: 600 straight and 157
    // curved become 0 and 757.
    if (z.ParamFFF != 0 && z.dlk2 > 0) {
      z.dlk2 += z.dlk1;
      z.dlk1 = 0;
    }
    putBack(z);
  }
}

// Band names come from a throwaway run of Dai_ParamPaneli, so this call refills WorkOblU too.
// Bands with tipP 0 are left to Dai_MaterialK.
void TBlockM::Dai_MaterialP(std::vector<std::string>& SM)
{
  for (int i = 0; i < ParamM.FCount(); ++i)
    AddOnce(SM, Trim(ParamM.Items(i).imjM));
  for (int i = 0; i < OblPlastik.Count(); ++i)
    if (OblPlastik.Items(i).Mpl)
      AddOnce(SM, OblPlastik.Items(i).Mpl->imjM);
  LegacyPrice::TMasDl parts;
  double g1, g2, s, dl, d1, d2, d3;
  Dai_ParamPaneli(g1, g2, s, dl, d1, d2, d3, parts);
  for (int i = 0; i < parts.Count(); ++i)
    if (parts.Items(i).tipP != 0)
      AddOnce(SM, Trim(parts.Items(i).imj));
}

void TBlockM::Dai_MaterialK(std::vector<std::string>& SK) const
{
  for (int i = 0; i < OblRasklad.Count(); ++i)
    AddOnce(SK, OblRasklad.Items(i).GetFullimj());
}

// Every repeat counts, also of the name at the head of the caller's list.
void TBlockM::Dai_Krepeg(std::vector<std::pair<std::string, TKrepeg*>>& Mas) const
{
  for (int i = 0; i < OblKrepPanel.Count(); ++i) {
    TKrepeg& k = OblKrepPanel.Items(i);
    const std::string name = Trim(k.txt);
    if (name.empty())
      continue;
    auto it = std::find_if(Mas.begin(), Mas.end(), [&](const auto& e) { return e.first == name; });
    if (it == Mas.end()) {
      // The count is kept in the first item of a name, and the list merely points to it, so
      // OblKrepPanel must outlive Mas. Passing the same list through several blocks adds up their
      // counts.
      Mas.emplace_back(name, &k);
      k.TmpCnt = 1;
    } else if (it->second) {
      ++it->second->TmpCnt;
    }
  }
}

void TBlockM::Dai_MasPaz(std::vector<std::string>& Mas) const
{
  for (int i = 0; i < OblPaz.Count(); ++i)
    AddOnce(Mas, OblPaz.Items(i).Param.ImjP);
}

void TBlockM::Dai_PL(std::vector<std::string>& Mas) const
{
  for (int i = 0; i < OblPlastik.Count(); ++i)
    if (OblPlastik.Items(i).Mpl)
      AddOnce(Mas, OblPlastik.Items(i).Mpl->imjM);
}

// Each hole falls into one count, with torec tested first: a hole with both torec and skw set adds
// to OtwTor alone. Items with Tipkr 6 contribute nothing.
void TBlockM::Dai_ParamOtw(int& Otw, int& OtwGl, int& OtwTor) const
{
  Otw = OtwGl = OtwTor = 0;
  for (int i = 0; i < OblKrepPanel.Count(); ++i) {
    const TKrepeg& k = OblKrepPanel.Items(i);
    if (k.Tipkr == 6)
      continue;
    for (int h = 0; h < k.MasOtw.Count(); ++h) {
      const auto& o = k.MasOtw.Items(h);
      if (o.torec)
        ++OtwTor;
      else if (o.skw)
        ++Otw;
      else
        ++OtwGl;
    }
  }
}
