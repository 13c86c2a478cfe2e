// View lines and drawing of the wire-frame scene. The view pass brings every face's
// edges into view coordinates, removes edges two faces of a prism share, puts true
// circles in place of the chords of holes seen straight on and adds the silhouettes
// of round surfaces; drawing writes the lines and circles as drafting elements into
// each panel block's own structure or into a model's output buffer, hidden lines
// first so that visible ones lie on top. Picking finds the view line nearest to a
// point of the drawing.
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/HiddenLines.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/furniture2d/WireFrame.h"
#include "draft2d/model/DraftModel.h"

#include <cmath>
#include <numbers>
#include <string>

namespace Karkas3D {

using namespace GprDatKarkas3D;

namespace {

constexpr double Pi = std::numbers::pi;

void SetCodes(TPoligon& F, int Code)
{
  for (int i = 0; i < F.SpLine3D.Count(); ++i)
    F.SpLine3D.Items(i).L3D.TipL = Code;
}

bool SameEnds(const ZLine3D& A, const ZLine3D& B)
{
  return (EqualPoint3D(A.p1, B.p1) && EqualPoint3D(A.p2, B.p2)) ||
         (EqualPoint3D(A.p1, B.p2) && EqualPoint3D(A.p2, B.p1));
}

// Every face of every prism of the panel, in order.
template <class F>
void ForEachFace(const TPanel3D& P, F&& Fn)
{
  for (int k = 0; k < P.Count(); ++k)
    for (int f = 0; f < P.Items(k).Count(); ++f)
      Fn(P.Items(k).Items(f));
}

// Of a face's never-drawn lines (a round surface's edges across the thickness) the
// one where the surface turns away from the viewer becomes a silhouette.
void MarkSilhouette(TPoligon& G, int Code)
{
  if (G.GranDug != gdNaDuge)
    return;
  TLine3D* first = nullptr;
  TLine3D* last = nullptr;
  for (int i = 0; i < G.SpLine3D.Count(); ++i)
    if (G.SpLine3D.Items(i).L3D.TipL == LineNever) {
      if (!first)
        first = &G.SpLine3D.Items(i);
      last = &G.SpLine3D.Items(i);
    }
  if (!first)
    return;
  if (first->L3D.p1.z >= last->L3D.p2.z)
    last->L3D.TipL = Code;
  else
    first->L3D.TipL = Code;
}

bool IsRound(const TPoligon& F) { return F.Tip == ekOkr || F.Tip == ekDuga; }

// A point of the panel's local axes in its drawing plane.
Pnt InDrawingPlane(int TipPan, const ZPoint3D& P)
{
  switch (TipPan) {
  case 1: return {P.z, P.y};
  case 2: return {P.x, P.z};
  default: return {P.x, P.y};
  }
}

void PlaceBy(TSumMatrix& M, double X, double Y, double Z, double FiX, double FiY, double FiZ)
{
  M.Sdvig(X, Y, Z);
  M.Rotate(FiX, FiY, FiZ);
}

TScena& Scene() { return *WireFrame().ScenaTek; }

// Silhouettes are hidden lines in the all-dashes method, visible otherwise.
int SilhouetteCode(TMetodDraw Method) { return Method == mdVseStrih ? LineHidden : LineVisible; }

} // namespace

// Hidden lines go in front of everything their target holds. One by one that moves
// the whole buffer each time; they are collected while a drawing runs and put in
// front once at its end, in the order single insertions would give (the last first).
class THiddenBatch {
public:
  explicit THiddenBatch(TOblBufer* Target) : FTarget(Target), FSaved(WireFrame().HiddenBatch)
  {
    WireFrame().HiddenBatch = this;
  }
  ~THiddenBatch()
  {
    WireFrame().HiddenBatch = FSaved;
    if (!FTarget || FPending.Count() == 0)
      return;
    std::vector<std::unique_ptr<TElement>> held;
    held.reserve(size_t(FTarget->Count()));
    while (FTarget->Count() > 0)
      held.push_back(FTarget->Extract(FTarget->Count() - 1));
    while (FPending.Count() > 0)
      FTarget->Add(FPending.Extract(FPending.Count() - 1));
    for (auto e = held.rbegin(); e != held.rend(); ++e)
      FTarget->Add(std::move(*e));
  }
  THiddenBatch(const THiddenBatch&) = delete;
  THiddenBatch& operator=(const THiddenBatch&) = delete;

  // Where a hidden line for Out goes: the batch's list, or nowhere (null) when the
  // batch collects for another buffer.
  TOblBufer* For(const TOblBufer* Out) { return Out == FTarget ? &FPending : nullptr; }

private:
  TOblBufer* FTarget;
  THiddenBatch* FSaved;
  TOblBufer FPending{ScratchLayerNumber};
};

void TPrizma::ZapolniSpLine3D()
{
  const TMetodDraw method = WireFrame().MetodDrawTek;
  const bool hide = method == mdHideLine;
  for (auto& f : FItems) {
    f->GetNaprCos();
    f->ZapolniSpLine3D(); // empties the lines first; none for a face turned away when hiding
  }
  // Edges two faces share: the visible copy stays.
  for (size_t a = 0; a < FItems.size(); ++a) {
    TPoligon& r = *FItems[a];
    if (ValuesEqual(r.C, 0) || (method == mdKarkasLine && r.Tip == ekOkr)) {
      SetCodes(r, LineNever);
      continue;
    }
    if (hide && r.C < 0)
      continue;
    for (int i = 0; i < r.SpLine3D.Count(); ++i) {
      ZLine3D& s = r.SpLine3D.Items(i).L3D;
      if (s.TipL == 0 || s.TipL == LineNever)
        continue;
      for (size_t b = a + 1; b < FItems.size(); ++b) {
        TPoligon& g = *FItems[b];
        if (ValuesEqual(g.C, 0)) {
          SetCodes(g, LineNever);
          continue;
        }
        if (hide && g.C < 0)
          continue;
        for (int j = 0; j < g.SpLine3D.Count(); ++j) {
          ZLine3D& h = g.SpLine3D.Items(j).L3D;
          if (!SameEnds(s, h))
            continue;
          if (h.TipL != LineHidden)
            s.TipL = 0;
          else
            h.TipL = 0;
        }
      }
    }
  }
  for (auto& f : FItems)
    for (int i = f->SpLine3D.Count() - 1; i >= 0; --i)
      if (f->SpLine3D.Items(i).L3D.TipL == 0)
        f->SpLine3D.Delete(i);
  Sort();
}

void TPanel3D::ZapolniSpLine3D()
{
  TWireFrameContext& w = WireFrame();
  const TMetodDraw method = w.MetodDrawTek;
  // Fastener bodies appear only in wire-frame pictures.
  if (method != mdKarkasLine && NomKr >= 0) {
    FItems.clear();
    return;
  }
  TSumMatrix& m = w.SumMatrixTek;
  m.PushMatrix();
  PlaceBy(m, X, Y, Z, FiX, FiY, FiZ);
  for (auto& p : FItems)
    p->ZapolniSpLine3D();
  SpParDug->ZapolniSpPoint3D();
  m.PopMatrix();

  // The panel's normal in the view of the last plane view (wire-frame only).
  const bool karkas = method == mdKarkasLine;
  ZPoint3D n;
  double a = 0, b = 0, c = 0, d = 0;
  if (karkas) {
    GetABCDPoverhnostiPaneli(0, a, b, c, d);
    ZMatrix44 turn = w.MatrixVida;
    turn[3] = {0, 0, 0, turn[3][3]};
    n = Point3DMulMatrix44(turn, {a, b, c});
  }
  const int silhouette = SilhouetteCode(method);
  // Circles and silhouettes are scratch elements: they are never shown on their own.
  TNotDrawGuard quiet(true);
  OblDug->AllClear();
  const int arcs = GetCountDug();
  const int holeType = NomKr >= 0 ? 2 : Scene().TipLinVidim;
  for (int j = 0; j < arcs; ++j) {
    bool circle = false;
    ForEachFace(*this, [&](TPoligon& f) {
      if (karkas && 1 - std::fabs(f.C) < 1e-4 && 1 - std::fabs(n.z) < 1e-4 && f.Tip == ekOkr && !circle)
        for (int u = 0; u < SpParDug->Count(); ++u) {
          const TParDugi& arc = SpParDug->Items(u);
          if (arc.NomDug == j && arc.Tip == ekOkr) {
            AddOkr(*OblDug, TOkrSpec{.Color = w.ColorTek3D,
                                     .LineType = holeType,
                                     .Circle = {{arc.PCN.x, arc.PCN.y}, arc.R},
                                     .Thickness = -1});
            circle = true;
            break;
          }
        }
      if (circle && f.NomDug == j)
        SetCodes(f, LineNever);
      // Where a rounded corner meets the flat sides.
      if (f.Tip != ekOtr && f.C > 0 && f.GranDug != gdNaDuge && f.Poverhn == tpBok)
        for (int i = 0; i < f.SpLine3D.Count(); ++i) {
          ZLine3D& la = f.SpLine3D.Items(i).L3D;
          if (la.TipL != LineNever)
            continue;
          for (int k = i + 1; k < f.SpLine3D.Count(); ++k) {
            ZLine3D& lb = f.SpLine3D.Items(k).L3D;
            if (lb.TipL != LineNever)
              continue;
            (f.GranDug == gdBegin ? la : lb).TipL = silhouette;
          }
        }
    });
  }
  if (karkas && ValuesEqual(n.x, 0) && ValuesEqual(n.y, 0))
    return; // seen face-on
  if (!karkas) {
    // Silhouettes of round side surfaces: the face that turns least toward the viewer.
    for (int q = 0; q < arcs; ++q) {
      TPoligon* g = nullptr;
      ForEachFace(*this, [&](TPoligon& f) {
        if (f.Poverhn == tpBok && IsRound(f) && f.NomDug == q && f.C > 0 && f.C < 1 && (!g || f.C < g->C))
          g = &f;
      });
      if (!g)
        continue;
      MarkSilhouette(*g, silhouette);
      if (g->Tip != ekOkr)
        continue;
      // A cylinder shows a second silhouette.
      TPoligon* h = nullptr;
      ForEachFace(*this, [&](TPoligon& f) {
        if (f.Poverhn == tpBok && f.Tip == ekOkr && f.NomDug == q && f.C > g->C && f.C - g->C < 1 &&
            (!h || f.C - g->C < h->C - g->C))
          h = &f;
      });
      if (h)
        MarkSilhouette(*h, silhouette);
    }
    return;
  }
  // Wire-frame, not face-on: the outlines of holes and round sides across the panel.
  const double v = VectorAngle(n.x, n.y);
  auto line = [&](const Pnt& s, const Pnt& e) {
    AddLin(*OblDug,
           TLinSpec{.Color = w.ColorTek3D, .LineType = Scene().TipLinVidim, .Seg = {s, e}, .Thickness = -1});
  };
  for (int u = 0; u < SpParDug->Count(); ++u) {
    const TParDugi& arc = SpParDug->Items(u);
    const Pnt centre{arc.PCN.x, arc.PCN.y};
    const Pnt across{arc.H * n.x, arc.H * n.y};
    if (arc.Tip == ekOkr) {
      const Pnt s1 = PolarPnt(centre, v + Pi / 2, arc.R), s2 = PolarPnt(centre, v - Pi / 2, arc.R);
      const Pnt e1 = s1 + across, e2 = s2 + across;
      line(s1, e1);
      line(s2, e2);
      line(s1, s2);
      line(e1, e2);
      continue;
    }
    DUGA inPlane;
    inPlane.ORN = true;
    inPlane.pl1 = InDrawingPlane(TipPan, arc.P1);
    inPlane.pl2 = InDrawingPlane(TipPan, arc.P2);
    inPlane.pl3 = InDrawingPlane(TipPan, arc.PC);
    if (TipPan == 2)
      std::swap(inPlane.pl1, inPlane.pl2);
    for (const double angle : {v + Pi / 2, v - Pi / 2}) {
      const Pnt s = PolarPnt(centre, angle, arc.R);
      ZPoint3D x;
      if (!LinePlaneIntersection({0, tpVerh, {s.xp, s.yp, 0}, {s.xp, s.yp, 1000}}, x, n.x, n.y, n.z, d))
        x = {s.xp, s.yp, arc.PCN.z};
      TSumMatrix back;
      back.M44 = m.M44;
      back.Sdvig(X, Y, Z);
      back.InvertMatrix();
      if (PntOnDuga(InDrawingPlane(TipPan, back.GetKoord(x)), inPlane))
        line(s, s + across);
    }
  }
}

void TModel3D::ZapolniSpLine3D()
{
  TWireFrameContext& w = WireFrame();
  w.MetodDrawTek = MetodDrawModel;
  w.SumMatrixTek.PushMatrix();
  PlaceBy(w.SumMatrixTek, X, Y, Z, FiX, FiY, FiZ);
  for (auto& p : FItems)
    p->ZapolniSpLine3D();
  w.SumMatrixTek.PopMatrix();
}

void TScena::ZapolniSpLine3D()
{
  TSumMatrix& m = WireFrame().SumMatrixTek;
  m.PushMatrix();
  PlaceBy(m, X, Y, Z, FiX, FiY, FiZ);
  for (auto& model : FItems)
    model->ZapolniSpLine3D();
  m.PopMatrix();
}

void TLine3D::Draw() const
{
  TOblBufer* out = Model().OblWrite;
  if (L3D.TipL == LineNever || !out)
    return;
  const TScena& s = Scene();
  const LIN seg = Line3DToLin(L3D);
  TElement* e = nullptr;
  TWireFrameContext& w = WireFrame();
  TOblBufer* batch = w.HiddenBatch ? w.HiddenBatch->For(out) : nullptr;
  const TLinSpec hidden{.Color = s.ColorNeVidim, .LineType = s.TipLinNeVidim, .Seg = seg};
  if (L3D.TipL == LineVisible) {
    if (AddLin(*out, TLinSpec{.Color = w.ColorTek3D, .LineType = s.TipLinVidim, .Seg = seg}))
      e = out->Items(out->Count() - 1);
  } else if (batch && hidden.LineType >= 0) { // a negative type is refused as an insertion refuses it
    if (AddLin(*batch, hidden))
      e = batch->Items(batch->Count() - 1);
  } else if (InsertLin(*out, 0, hidden)) {
    e = out->Items(0);
  }
  if (e)
    e->inkont = L3D.Poverhn == tpVerh ? 1 : (L3D.Poverhn == tpNiz ? 2 : 0);
}

void TSpLine3D::Draw() const
{
  for (const auto& l : FItems)
    l->Draw();
}

void TPoligon::Draw() const
{
  if (C <= 0 && WireFrame().MetodDrawTek == mdHideLine)
    return;
  if (std::fabs(C) < 1e-4 && Poverhn == tpBok)
    return; // seen edge-on
  SpLine3D.Draw();
}

void TPrizma::Draw() const
{
  for (const auto& f : FItems)
    f->Draw();
}

void TPanel3D::Draw()
{
  TWireFrameContext& w = WireFrame();
  // A fastener body shows only in wire-frame pictures: elsewhere it leaves not even
  // an empty block in its parent's drawing.
  if (!Visible || (NomKr >= 0 && w.MetodDrawTek != mdKarkasLine))
    return;
  TScena& s = Scene();
  TDraftModel& model = Model();
  if (s.KudaDraw == kdPanelObl)
    model.OblWrite = AdrBlockM->Structur.get();
  w.ColorTek3D = Select() ? s.ColorSelect : AdrBlockM->ColorEl;
  {
    // A model drawing into its output buffer collects for all its panels.
    std::unique_ptr<THiddenBatch> own;
    if (!w.HiddenBatch || !w.HiddenBatch->For(model.OblWrite))
      own = std::make_unique<THiddenBatch>(model.OblWrite);
    for (const auto& p : FItems)
      p->Draw();
  }
  if (model.OblWrite)
    for (int i = 0; i < OblDug->Count(); ++i)
      model.OblWrite->Wrobl(*OblDug->Items(i));
  if (!AdrParentPanel)
    return;
  // A fastener body or an edge plastic becomes a block in its parent panel's drawing.
  // OblWrite comes back afterwards, so that the next panel does not write into it.
  TOblBufer& own = *AdrBlockM->Structur;
  TOblBufer& parent = *AdrParentPanel->Structur;
  if (NomKr >= 0) {
    const TOblWriteGuard block = NewBlock(parent, "~$KR" + std::to_string(NomKr), false);
    for (int i = 0; i < own.Count(); ++i)
      own.Items(i)->tipl = 2;
    block.Target().CopyObl(own);
  } else if (NomPlastika >= 0) {
    const TOblWriteGuard block = NewBlock(parent, "~$PL" + std::to_string(NomPlastika), false);
    block.Target().CopyObl(own);
    if (NomPlastika < AdrParentPanel->OblPlastik.Count())
      parent.Items(parent.Count() - 1)->TMPAdres = &AdrParentPanel->OblPlastik.Items(NomPlastika);
  }
}

void TModel3D::Draw()
{
  TScena& s = Scene();
  if (!Visible || (s.KudaDraw == kdUserObl && !OblViwoda))
    return;
  TWireFrameContext& w = WireFrame();
  // The target buffer comes back at the end: the panels point it at their own blocks.
  const TOblWriteGuard target(OblViwoda);
  w.MetodDrawTek = MetodDrawModel;
  for (auto& p : FItems)
    if (p->AdrBlockM)
      p->AdrBlockM->Structur->AllClear();
  if (OblViwoda)
    s.KudaDraw = kdUserObl;
  TDraftModel& model = Model();
  const THiddenBatch batch(OblViwoda);
  for (auto& p : FItems) {
    p->Draw();
    if (!s.TpPanelDraw || !model.OblWrite)
      continue;
    TSumMatrix turn;
    turn.Rotate(s.FiX, s.FiY, s.FiZ);
    const ZPoint3D o = turn.GetKoord({p->X, p->Y, p->Z});
    const TColor colour = p->TipPan == 1 ? 0x0000FF : (p->TipPan == 2 ? 0x00FF00 : 0xFF0000);
    AddOkr(*model.OblWrite, TOkrSpec{.Color = {colour, false}, .Circle = {{o.x, o.y}, 10}});
    AddOkr(*model.OblWrite, TOkrSpec{.Color = {colour, false}, .Circle = {p->AdrBlockM->POtvKr, 5}});
  }
}

void TScena::Draw()
{
  if (!Visible)
    return;
  ZapolniSpLine3D();
  HideLine();
  TNotDrawGuard quiet(true);
  for (auto& m : FItems)
    m->Draw();
}

void TScena::GetObject3D(const Pnt& p, int& NomModel3D, int& NomPanel3D, ZLine3D& Line3D, ZPoint3D& P3D,
                         TTipPoverhn& TipPoverhn) const
{
  NomModel3D = -1;
  NomPanel3D = -1;
  Line3D = {};
  if (!Visible)
    return;
  const bool hide = WireFrame().MetodDrawTek == mdHideLine;
  double best = 1e20;
  for (int mi = 0; mi < Count(); ++mi) {
    const TModel3D& m = Items(mi);
    if (!m.Visible)
      continue;
    for (int k = 0; k < m.Count(); ++k) {
      const TPanel3D& panel = m.Items(k);
      if (!panel.Visible)
        continue;
      ForEachFace(panel, [&](const TPoligon& f) {
        if (f.C <= 0 && hide)
          return;
        for (int i = 0; i < f.SpLine3D.Count(); ++i) {
          const ZLine3D& L = f.SpLine3D.Items(i).L3D;
          if (L.TipL == LineNever)
            continue;
          const LIN l = Line3DToLin(L);
          LIN foot;
          double d = 0;
          PerpendicularToLin(l, p, foot, d);
          Pnt F = foot.pl2;
          if (!PntOnLin(F, l)) {
            const double d1 = PntDistance(p, l.pl1), d2 = PntDistance(p, l.pl2);
            if (d1 >= best && d2 >= best)
              continue;
            F = d1 < d2 ? l.pl1 : l.pl2;
            d = d1 < d2 ? d1 : d2;
          }
          if (d > best)
            continue;
          best = d;
          NomModel3D = mi;
          NomPanel3D = k;
          TipPoverhn = f.Poverhn;
          Line3D = L;
          P3D = {F.xp, F.yp, ZOnLine3D(L, F)};
        }
      });
    }
  }
}

} // namespace Karkas3D
