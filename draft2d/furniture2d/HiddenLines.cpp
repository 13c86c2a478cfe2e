#include "draft2d/furniture2d/HiddenLines.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/furniture2d/WireFrame.h"

#include <algorithm>
#include <cmath>

namespace Karkas3D {

using namespace GprDatKarkas3D;

namespace {

// Where a point lies against a face's plane.
enum TDepth : uint8_t { dpFront = 0, dpOnPlane = 1, dpBehind = 2 };

TDepth DepthCode(const TPoligon& F, const ZPoint3D& P, double Eps)
{
  const double d = F.GetOtklPoint(P);
  if (std::fabs(d) < Eps)
    return dpOnPlane;
  return d <= 0 ? dpBehind : dpFront;
}

bool SamePlane(const TPoligon& Q, const TPoligon& P)
{
  return ValuesEqual(Q.A, P.A) && ValuesEqual(Q.B, P.B) && ValuesEqual(Q.C, P.C) && ValuesEqual(Q.D, P.D);
}

Pnt Xy(const ZPoint3D& P) { return {P.x, P.y}; }

// The point of L's projection C with its depth taken from L.
ZPoint3D OnLine(const ZLine3D& L, const Pnt& C) { return {C.xp, C.yp, ZOnLine3D(L, C)}; }

ZLine3D Piece(const ZLine3D& T, const ZPoint3D& A, const ZPoint3D& B, int Code) { return {Code, T.Poverhn, A, B}; }

// 0 equal, 1 when A is greater, -1 otherwise.
int Compare(double A, double B) { return A == B ? 0 : (A > B ? 1 : -1); }

} // namespace

bool GabaritReaches(const ZLine3D& H, const ZLine3D& K)
{
  return H.p1.x <= K.p2.x && K.p1.x <= H.p2.x && H.p1.y <= K.p2.y && K.p1.y <= H.p2.y && H.p1.z <= K.p2.z;
}

void HideLinePoligon(TPoligon& Q, const TPoligon& P)
{
  if (!GabaritReaches(Q.Gabarit, P.Gabarit) || SamePlane(Q, P))
    return;
  TWireFrameContext& w = WireFrame();
  const bool keepHidden = w.MetodDrawTek == mdShtrihLine;
  TSpLine3D& tmp = *w.SpLine3DTmp;
  tmp.AllClear();
  const ZLine3D& box = P.Gabarit;
  const double eps = Editor().Eps2D;
  TSpLine3D& lines = Q.SpLine3D;
  int i = 0;
  while (i < lines.Count()) {
    ZLine3D t = lines.Items(i).L3D;
    ZLine3D& line = lines.Items(i).L3D;
    if (t.TipL == LineHidden || t.TipL == LineNever || std::max(t.p1.x, t.p2.x) < box.p1.x ||
        std::min(t.p1.x, t.p2.x) > box.p2.x || std::max(t.p1.y, t.p2.y) < box.p1.y ||
        std::min(t.p1.y, t.p2.y) > box.p2.y || std::min(t.p1.z, t.p2.z) > box.p2.z) {
      ++i;
      continue;
    }
    TDepth s1 = DepthCode(P, t.p1, eps);
    TDepth s2 = DepthCode(P, t.p2, eps);
    if (s1 != dpBehind && s2 != dpBehind) {
      ++i;
      continue;
    }
    auto hideWhole = [&] {
      if (keepHidden) {
        line.TipL = LineHidden;
        ++i;
      } else {
        lines.Delete(i);
      }
    };
    auto hidden = [&](const ZPoint3D& A, const ZPoint3D& B) {
      if (keepHidden)
        tmp.Add(Piece(t, A, B, LineHidden));
    };
    // The piercing case: one end in front of the plane, the other behind it.
    if ((s1 == dpFront && s2 == dpBehind) || (s1 == dpBehind && s2 == dpFront)) {
      int n = 0;
      ZPoint3D x;
      bool kas = false;
      P.PrsLine(t, n, x, kas);
      if (n == 1 && P.Kontur.PointInKontur(Xy(x)) == gpVnutri) {
        if (s2 == dpFront) {
          std::swap(t.p1, t.p2);
          std::swap(s1, s2);
        }
        line = Piece(t, t.p1, x, LineVisible);
        Pnt c1, c2;
        bool k1 = false, k2 = false;
        P.Kontur.GetPointPrs(t, false, n, c1, c2, k1, k2);
        if (n == 1) {
          const bool out = P.Kontur.PointInKontur(Xy(t.p2)) == gpSnarugi;
          hidden(x, out ? OnLine(t, c1) : t.p2);
          if (out)
            tmp.Add(Piece(t, OnLine(t, c1), t.p2, LineVisible));
        } else if (n == 2) {
          hidden(x, OnLine(t, c2));
          tmp.Add(Piece(t, OnLine(t, c2), t.p2, LineVisible));
        } else {
          hidden(x, t.p2);
        }
        ++i;
        continue;
      }
    }
    // The outline case: where the ends lie against P's outline.
    const TGdePoint i1 = P.Kontur.PointInKontur(Xy(t.p1));
    const TGdePoint i2 = P.Kontur.PointInKontur(Xy(t.p2));
    int n = 0;
    Pnt c1, c2;
    bool k1 = false, k2 = false;
    P.Kontur.GetPointPrs(t, true, n, c1, c2, k1, k2);
    auto is = [&](TGdePoint a, TGdePoint b) { return i1 == a && i2 == b; };
    auto splitAtC1 = [&] {
      const ZPoint3D c = OnLine(t, c1);
      if (i1 == gpSnarugi && s2 != dpFront) {
        hidden(c, t.p2);
        line = Piece(t, t.p1, c, LineVisible);
      } else if (i1 != gpSnarugi && s1 != dpFront) {
        hidden(t.p1, c);
        line = Piece(t, c, t.p2, LineVisible);
      }
      ++i;
    };
    const bool crossesIn = is(gpVnutri, gpSnarugi) || is(gpSnarugi, gpVnutri);
    if (n == 0) {
      if (is(gpSnarugi, gpSnarugi))
        ++i;
      else
        hideWhole();
    } else if (n == 1) {
      if (is(gpVnutri, gpVnutri) || is(gpVnutri, gpNaGranice) || is(gpNaGranice, gpVnutri))
        hideWhole();
      else if (crossesIn)
        splitAtC1();
      else
        ++i;
    } else if (is(gpNaGranice, gpNaGranice)) {
      hideWhole();
    } else if (is(gpSnarugi, gpSnarugi)) {
      // Over the whole face: the middle is hidden when a crossing lies behind the
      // plane; the first crossing is allowed a whole unit of slack.
      const ZPoint3D x1 = OnLine(t, c1), x2 = OnLine(t, c2);
      double d1 = P.GetOtklPoint(x1), d2 = P.GetOtklPoint(x2);
      if (std::fabs(d1) < 1.0)
        d1 = 0;
      if (std::fabs(d2) < 0.0001)
        d2 = 0;
      if (d1 < 0 || d2 < 0) {
        line = Piece(t, t.p1, x1, LineVisible);
        hidden(x1, x2);
        tmp.Add(Piece(t, x2, t.p2, LineVisible));
      }
      ++i;
    } else if (is(gpNaGranice, gpSnarugi) && s1 != dpFront) {
      hidden(t.p1, OnLine(t, c2));
      line = Piece(t, OnLine(t, c2), t.p2, LineVisible);
      ++i;
    } else if (is(gpSnarugi, gpNaGranice) && s2 != dpFront) {
      line = Piece(t, t.p1, OnLine(t, c1), LineVisible);
      hidden(OnLine(t, c1), t.p2);
      ++i;
    } else if (crossesIn) {
      splitAtC1();
    } else {
      ++i;
    }
  }
  for (int k = 0; k < tmp.Count(); ++k)
    lines.Add(tmp.Items(k).L3D);
  tmp.AllClear();
}

void PrsPoligonov(TPoligon& Q, const TPoligon& P)
{
  if (!GabaritReaches(Q.Gabarit, P.Gabarit) || SamePlane(Q, P))
    return;
  ZPoint3D o, u;
  if (!PlanesIntersection(o.x, o.y, o.z, Q.A, Q.B, Q.C, Q.D, P.A, P.B, P.C, P.D, u.x, u.y, u.z))
    return;
  const ZLine3D along{LineVisible, tpBok, {o.x - 1e6 * u.x, o.y - 1e6 * u.y, o.z - 1e6 * u.z},
                      {o.x + 1e6 * u.x, o.y + 1e6 * u.y, o.z + 1e6 * u.z}};
  int nq = 0, nr = 0;
  Pnt q1, q2, r1, r2;
  bool k1 = false, k2 = false;
  Q.Kontur.GetPointPrs(along, false, nq, q1, q2, k1, k2);
  if (nq != 2)
    return;
  P.Kontur.GetPointPrs(along, false, nr, r1, r2, k1, k2);
  if (nr != 2)
    return;
  TSpLine3D& tmp = *WireFrame().SpLine3DTmp;
  tmp.AllClear();
  const bool byY = ValuesEqual(q1.xp, q2.xp);
  auto key = [byY](const Pnt& p) { return byY ? p.yp : p.xp; };
  if (key(q1) > key(q2))
    std::swap(q1, q2);
  if (key(r1) > key(r2))
    std::swap(r1, r2);
  if (!(key(q2) > key(r1) && key(r2) >= key(q1)))
    return;
  const Pnt a = key(r1) > key(q1) ? r1 : q1;
  const Pnt b = key(r2) < key(q2) ? r2 : q2;
  if (PntEqual(a, b))
    return;
  // The seam belongs to both faces: it is tagged as a side line.
  tmp.Add({LineVisible, tpBok, OnLine(along, a), OnLine(along, b)});
  for (int k = 0; k < tmp.Count(); ++k)
    Q.SpLine3D.Add(tmp.Items(k).L3D);
  tmp.AllClear();
}

// Sorting: ascending by the largest z of the extents (faces then by the largest y
// and x). Equal keys may come in any order; a stable sort keeps the result the same
// from run to run.
void TPrizma::Sort()
{
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
    int c = Compare(a->Gabarit.p2.z, b->Gabarit.p2.z);
    if (c == 0)
      c = Compare(a->Gabarit.p2.y, b->Gabarit.p2.y);
    if (c == 0)
      c = Compare(a->Gabarit.p2.x, b->Gabarit.p2.x);
    return c < 0;
  });
}

namespace {

template <class V>
void SortByDepth(V& Items)
{
  std::stable_sort(Items.begin(), Items.end(),
                   [](const auto& a, const auto& b) { return a->Gabarit.p2.z < b->Gabarit.p2.z; });
}

bool HidingRuns()
{
  const TMetodDraw m = WireFrame().MetodDrawTek;
  return m != mdKarkasLine && m != mdVseStrih;
}

// Every face of S turned to the viewer against every face of R turned to it.
template <class F>
void FacePairs(const TPrizma& S, const TPrizma& R, F&& Fn)
{
  for (int f = 0; f < S.Count(); ++f) {
    TPoligon& a = S.Items(f);
    if (a.C <= 0)
      continue;
    for (int g = 0; g < R.Count(); ++g)
      if (R.Items(g).C > 0)
        Fn(a, R.Items(g));
  }
}

// The prisms of Q (in order) against those of P (in order, or from the last to the
// first), for boxes that reach each other.
template <class F>
void PrismPairs(const TPanel3D& P, const TPanel3D& Q, bool Backwards, F&& Fn)
{
  for (int k = 0; k < P.Count(); ++k) {
    const TPrizma& r = P.Items(Backwards ? P.Count() - 1 - k : k);
    for (int l = 0; l < Q.Count(); ++l) {
      const TPrizma& s = Q.Items(l);
      if (GabaritReaches(s.Gabarit, r.Gabarit))
        FacePairs(s, r, Fn);
    }
  }
}

void Hide(TPoligon& F, const TPoligon& G) { HideLinePoligon(F, G); }
void Seam(TPoligon& F, const TPoligon& G) { PrsPoligonov(F, G); }

// Every visible panel of B against every visible panel of A (A's in order, or from
// the last to the first).
template <class F>
void ModelPairs(const TModel3D& A, const TModel3D& B, bool Backwards, F&& Fn)
{
  for (int k = 0; k < A.Count(); ++k) {
    const TPanel3D& s = A.Items(Backwards ? A.Count() - 1 - k : k);
    if (!s.Visible)
      continue;
    for (int l = 0; l < B.Count(); ++l) {
      const TPanel3D& t = B.Items(l);
      if (t.Visible && GabaritReaches(t.Gabarit, s.Gabarit))
        PrismPairs(s, t, Backwards, Fn);
    }
  }
}

// Seams: every visible item with every visible later one whose box reaches it; the
// seam goes onto the later one.
template <class L, class F>
void LaterPairs(const L& List, F&& Fn)
{
  for (int i = 0; i < List.Count(); ++i) {
    const auto& a = List.Items(i);
    if (!a.Visible)
      continue;
    for (int j = i + 1; j < List.Count(); ++j) {
      const auto& b = List.Items(j);
      if (b.Visible && GabaritReaches(b.Gabarit, a.Gabarit))
        Fn(a, b);
    }
  }
}

// Hiding: every visible item from the last to the first, hiding every other visible
// item whose box reaches it.
template <class L, class F>
void HidingPairs(const L& List, F&& Fn)
{
  for (int i = List.Count() - 1; i >= 0; --i) {
    const auto& a = List.Items(i);
    if (!a.Visible)
      continue;
    for (int j = 0; j < List.Count(); ++j) {
      const auto& b = List.Items(j);
      if (j != i && b.Visible && GabaritReaches(b.Gabarit, a.Gabarit))
        Fn(a, b);
    }
  }
}

} // namespace

void TPanel3D::Sort() { SortByDepth(FItems); }
void TModel3D::Sort() { SortByDepth(FItems); }
void TScena::Sort() { SortByDepth(FItems); }

void TPanel3D::HideLine()
{
  Visible = !(AdrBlockM && AdrBlockM->TmpNotWidim);
  if (!Visible || !HidingRuns())
    return;
  Sort();
  for (int k = Count() - 1; k >= 0; --k) {
    const TPrizma& p = Items(k);
    for (int l = 0; l < Count(); ++l) {
      const TPrizma& q = Items(l);
      if (l != k && GabaritReaches(q.Gabarit, p.Gabarit))
        FacePairs(q, p, Hide);
    }
  }
}

void TModel3D::HideLine()
{
  WireFrame().MetodDrawTek = MetodDrawModel;
  if (!Visible || !HidingRuns())
    return;
  Sort();
  LaterPairs(*this, [](const TPanel3D& P, const TPanel3D& Q) { PrismPairs(P, Q, false, Seam); });
  for (int i = 0; i < Count(); ++i)
    Items(i).HideLine();
  HidingPairs(*this, [](const TPanel3D& P, const TPanel3D& Q) { PrismPairs(P, Q, true, Hide); });
}

void TScena::HideLine()
{
  if (!Visible || !HidingRuns())
    return;
  for (int i = 0; i < Count(); ++i) {
    Items(i).GetGabarit();
    Items(i).Sort();
  }
  Sort();
  LaterPairs(*this, [](const TModel3D& A, const TModel3D& B) { ModelPairs(A, B, false, Seam); });
  for (int i = 0; i < Count(); ++i)
    Items(i).HideLine();
  HidingPairs(*this, [](const TModel3D& A, const TModel3D& B) { ModelPairs(A, B, true, Hide); });
}

} // namespace Karkas3D
