/*
 * Turns the furniture panels of a drawing into prisms with flat faces and answers placement
 * questions about one panel. LoadModel walks views, layers and nested blocks, and hands each panel
 * block to AddPanelM, which collects the outline through KonturIzObl, splits it into pieces and
 * builds one TPrizma from each. Arcs travel a side path: AddPanelM points the shared context at a
 * fresh arc list, and AddDugaKontur fills it while cutting the chords. The context's matrix stack
 * is shared too, so code that loads its own placement pushes first and pops afterwards.
 */
#include "draft2d/furniture2d/WireFrame.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"

#include <cmath>
#include <numbers>

namespace Karkas3D {

using namespace GprDatKarkas3D;

namespace {

constexpr double Pi = std::numbers::pi;

bool IsChord(const TLinKont& k) { return k.ElKont == ekOkr || k.ElKont == ekDuga; }

void Widen(ZLine3D& G, const ZPoint3D& P)
{
  G.p1 = {std::min(G.p1.x, P.x), std::min(G.p1.y, P.y), std::min(G.p1.z, P.z)};
  G.p2 = {std::max(G.p2.x, P.x), std::max(G.p2.y, P.y), std::max(G.p2.z, P.z)};
}

// An inverted box: the first point given to Widen replaces both corners. A point with x = 5 gives
// min(1e20, 5) and max(-1e20, 5), so x runs from 5 to 5.
ZLine3D EmptyExtents() { return {0, tpVerh, {1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20}}; }

// The extents of Items, each measured first.
template <class L>
ZLine3D ExtentsOf(const L& Items)
{
  ZLine3D g = EmptyExtents();
  for (auto& p : Items) {
    p->GetGabarit();
    Widen(g, p->Gabarit.p1);
    Widen(g, p->Gabarit.p2);
  }
  return g;
}

// A placement turned by Fi about the line L3D.
void TurnPlacement(double& X, double& Y, double& Z, double& FiX, double& FiY, double& FiZ, const ZLine3D& L3D,
                   double Fi)
{
  ZPoint3D p{X, Y, Z};
  RotatePlacementOtnLine3D(p, FiX, FiY, FiZ, Fi, L3D);
  X = p.x;
  Y = p.y;
  Z = p.z;
}

// Points of the arcs and prisms through the stack: identity, then the placement.
template <class F>
void WithPlacement(double Dx, double Dy, double Dz, double FiX, double FiY, double FiZ, F&& Fn)
{
  // The stack belongs to the editor context and may hold a view matrix. Pushing and loading
  // identity keeps that matrix out of the panel-local points, and the pop gives it back, so Fn
  // must leave the stack as deep as it found it.
  TSumMatrix& m = WireFrame().SumMatrixTek;
  m.PushMatrix();
  m.LoadOneMatrix();
  m.Sdvig(Dx, Dy, Dz);
  m.Rotate(FiX, FiY, FiZ);
  Fn(m);
  m.PopMatrix();
}

} // namespace

TWireFrameContext::TWireFrameContext() : ScenaTek(std::make_unique<TScena>()), SpLine3DTmp(std::make_unique<TSpLine3D>())
{
}

// Defined here because the header only forward-declares TScena and TSpLine3D, and unique_ptr needs
// the complete types to delete them.
TWireFrameContext::~TWireFrameContext() = default;

// Both bounds are inclusive. Each call advances FRandom, so a result depends on the seed and on
// how many probes were drawn before.
int TWireFrameContext::RandomProbeDegrees() { return std::uniform_int_distribution<int>(0, 88)(FRandom); }

TWireFrameContext& WireFrame()
{
  TEditorContext& e = Editor();
  // The cast gives null for an empty slot as well as for a slot of another type; both cases get a
  // fresh context, which replaces whatever the slot held.
  if (auto* w = dynamic_cast<TWireFrameContext*>(e.WireFrame.get()))
    return *w;
  e.WireFrame = std::make_unique<TWireFrameContext>();
  return static_cast<TWireFrameContext&>(*e.WireFrame);
}

int TipPanOfBlock(int Tip)
{
  switch (Tip) {
  case 1:
  case 6:
  case 9: return 1;
  case 2:
  case 5:
  case 8: return 2;
  case 3:
  case 4:
  case 7: return 3;
  default: return 0;
  }
}

TParDugi& TSpParDug::Add(std::unique_ptr<TParDugi> P)
{
  // The list holds pointers, so the returned reference survives later growth of the vector; it
  // ends with AllClear or the list itself.
  FItems.push_back(std::move(P));
  return *FItems.back();
}

// Overwrites the points, so repeated calls add up. R, Fi1 and Fi2 are left alone and still
// describe the arc in the plane of the outline.
void TSpParDug::Affin(double Dx, double Dy, double Dz, double FiX, double FiY, double FiZ)
{
  WithPlacement(Dx, Dy, Dz, FiX, FiY, FiZ, [this](const TSumMatrix& m) {
    for (auto& d : FItems) {
      d->P1 = m.GetKoord(d->P1);
      d->P2 = m.GetKoord(d->P2);
      d->PC = m.GetKoord(d->PC);
    }
  });
}

void TSpParDug::ObratiY()
{
  for (auto& d : FItems) {
    d->P1.y = -d->P1.y;
    d->P2.y = -d->P2.y;
    d->PC.y = -d->PC.y;
  }
}

void TSpParDug::SdvigToTP(const Pnt& Tp)
{
  for (auto& d : FItems)
    for (ZPoint3D* p : {&d->P1, &d->P2, &d->PC}) {
      p->x -= Tp.xp;
      p->y -= Tp.yp;
    }
}

// Writes the N points from P1, P2 and PC without changing those, so it can run again for another
// view. The wanted matrix must already be on top of the context's stack.
void TSpParDug::ZapolniSpPoint3D()
{
  const TSumMatrix& m = WireFrame().SumMatrixTek;
  for (auto& d : FItems) {
    d->P1N = m.GetKoord(d->P1);
    d->P2N = m.GetKoord(d->P2);
    d->PCN = m.GetKoord(d->PC);
  }
}

namespace {

// The arc's angles from the first end round to the second in its sense, and its radius.
struct TArcSweep {
  double Fi1 = 0, Fi2 = 0, R = 0;
};

TArcSweep SweepOf(const DUGA& d)
{
  TArcSweep a;
  a.Fi1 = PntAngle(d.pl3, d.pl1);
  a.Fi2 = PntAngle(d.pl3, d.pl2);
  // Coinciding ends would give a sweep of zero; a full turn is added instead. AddOkrKontur relies
  // on this to pass a circle as an arc.
  if (a.Fi2 == a.Fi1)
    a.Fi2 = a.Fi1 + 2 * Pi;
  // Angles have to rise from Fi1 to Fi2, so with ORN false the ends trade places and Fi1 belongs
  // to the second end. If Fi1 is then 3Pi/2 and Fi2 is Pi/2, the next step lifts Fi2 to 5Pi/2, a
  // sweep of Pi.
  if (!d.ORN)
    std::swap(a.Fi1, a.Fi2);
  if (a.Fi1 > a.Fi2)
    a.Fi2 += 2 * Pi;
  a.R = PntDistance(d.pl1, d.pl3);
  return a;
}

// Chords of at most half a unit's sagitta, at least 7.
double ChordsOf(const TArcSweep& a)
{
  // A chord spanning the angle 2t has the sagitta R(1 - cos t); setting that to 0.5 gives cos t =
  // 1 - 0.5 / R. For R = 100, t is about 0.1 and the step 0.2, so a full circle gives 31.4,
  // rounded to 31, plus 1: 32 chords. The clamp keeps acos in its domain for radii below 0.25.
  const double e = std::clamp(1 - 0.5 / a.R, -1.0, 1.0);
  const double step = 2 * std::acos(e);
  // The step is 0 when R is so large that 0.5 / R no longer changes 1; the test avoids dividing by
  // it.
  const double n = step > 0 ? std::nearbyint((a.Fi2 - a.Fi1) / step) + 1 : 7;
  return std::max(n, 7.0);
}

} // namespace

long long DugaChordCount(const DUGA& d)
{
  const double n = ChordsOf(SweepOf(d));
  // Capped before the cast, since converting a double beyond the range of long long is undefined.
  return std::isfinite(n) ? static_cast<long long>(std::min(n, 9e18)) : 0;
}

long long OutlineChordCount(const TOblBufer& List, long long Limit)
{
  long long n = 0;
  // Nested lists get only what is left of Limit. The result may pass Limit by the last arc added:
  // with Limit 100 and 90 counted, an arc of 32 returns 122. Callers can rely on it being above
  // Limit, not on the exact total.
  for (int i = 0; i < List.Count() && n <= Limit; ++i) {
    const TElement& e = *List.Items(i);
    if (e.tipl != 1 && e.tipl != LineTypeThick)
      continue;
    if (e.nom == ElemSpline || e.nom == ElemBlock || e.nom == 115) {
      if (const TOblBufer* inner = e.Inner())
        n += OutlineChordCount(*inner, Limit - n);
      continue;
    }
    if (e.nom == ElemArc)
      n += DugaChordCount(e.View().D);
    else if (e.nom == ElemCircle) {
      const OKR o = e.View().O;
      n += DugaChordCount(DUGA{true, {o.pl1.xp + o.RO, o.pl1.yp}, {o.pl1.xp + o.RO, o.pl1.yp}, o.pl1});
    }
  }
  return n;
}

void AddDugaKontur(const DUGA& d, TKontur& Kontur)
{
  TWireFrameContext& w = WireFrame();
  // AddPanelM resets the counter to -1, so the first arc of a panel gets number 0. All chords of
  // one arc carry the same number.
  w.NomDugTek++;
  const TElKont kind = PntEqual(d.pl1, d.pl2) ? ekOkr : ekDuga;
  const TArcSweep sweep = SweepOf(d);
  const double fi1 = sweep.Fi1, fi2 = sweep.Fi2, r = sweep.R;
  const double chords = ChordsOf(sweep);
  // A radius that is no number cuts into no chords that could be added.
  const int n = chords < 2e9 ? int(chords) : 7;
  const Pnt& c = d.pl3;
  // Neighbouring chords compute their common point with the same expression, so there is no gap
  // between them. The points come from the centre, angle and radius, not from pl1 and pl2.
  auto at = [&](int k) {
    const double f = fi1 + k * (fi2 - fi1) / n;
    return Pnt{c.xp + r * std::cos(f), c.yp + r * std::sin(f)};
  };
  for (int k = 0; k < n; ++k) {
    TGranDug place = gdNaDuge;
    // Only an open arc has marked ends: of 17 chords, 0 is gdBegin, 16 is gdEnd and the rest
    // gdNaDuge. With at least 7 chords the first is never also the last.
    if (kind == ekDuga)
      place = k == 0 ? gdBegin : (k == n - 1 ? gdEnd : gdNaDuge);
    Kontur.Add({at(k), at(k + 1)}, 1, w.NomDugTek, kind, place);
  }
  auto a = std::make_unique<TParDugi>();
  a->Tip = ValuesEqual(fi2 - fi1, 2 * Pi) ? ekOkr : ekDuga;
  a->NomDug = w.NomDugTek;
  a->R = r;
  a->Fi1 = fi1;
  a->Fi2 = fi2;
  a->P1 = {c.xp + r * std::cos(fi1), c.yp + r * std::sin(fi1), 0};
  a->P2 = {c.xp + r * std::cos(fi2), c.yp + r * std::sin(fi2), 0};
  a->PC = {c.xp, c.yp, 0};
  // The list is set only while AddPanelM collects an outline. Otherwise the chords still go into
  // Kontur and the arc record is dropped.
  if (w.SpParDugTek)
    w.SpParDugTek->Add(std::move(a));
}

void AddOkrKontur(const OKR& o, TKontur& Kontur)
{
  DUGA d;
  d.ORN = true;
  d.pl1 = {o.pl1.xp + o.RO, o.pl1.yp};
  d.pl2 = d.pl1;
  d.pl3 = o.pl1;
  AddDugaKontur(d, Kontur);
}

void KonturIzObl(const TOblBufer& List, TKontur& Kontur, double Height)
{
  TWireFrameContext& w = WireFrame();
  // Works on the last arc of the list, so it must run directly after the call that appended it.
  auto setHeight = [&] {
    if (w.SpParDugTek && w.SpParDugTek->Last())
      w.SpParDugTek->Last()->H = Height;
  };
  for (int i = 0; i < List.Count(); ++i) {
    const TElement& e = *List.Items(i);
    if (e.tipl != 1 && e.tipl != LineTypeThick)
      continue;
    const TDraftElemView v = e.View();
    switch (e.nom) {
    case ElemLine: Kontur.Add(v.L, e.tipl, -1, ekOtr, gdNaDuge); break;
    case ElemCircle:
      AddOkrKontur(v.O, Kontur);
      setHeight();
      break;
    case ElemArc:
      AddDugaKontur(v.D, Kontur);
      setHeight();
      break;
    case ElemSpline:
    case ElemBlock:
    case 115:
      if (const TOblBufer* inner = e.Inner())
        KonturIzObl(*inner, Kontur, Height);
      break;
    default: break;
    }
  }
}

// Moves and twice reverses the caller's Kontur in place: the reversals cancel out, the shift by Tp
// stays. A piece should therefore be used for one prism only.
void TPrizma::Add(TKontur& Kontur, const Pnt& Tp, double Dl)
{
  Kontur.ShiftBack(Tp);
  // Each chord overwrites the tags, so a flat face ends up with those of its last chord.
  auto chordOf = [](TPoligon& f, const TLinKont& k) {
    if (IsChord(k)) {
      f.Tip = k.ElKont;
      f.NomDug = k.NomDug;
      f.GranDug = k.GranDug;
    }
  };
  auto flat = [&](TTipPoverhn side, double z) {
    auto f = std::make_unique<TPoligon>();
    f->Poverhn = side;
    for (int i = 0; i < Kontur.Count(); ++i) {
      const TLinKont& k = Kontur.Items(i);
      const LIN& s = k.Seg();
      f->Add({k.LineType(), side, {s.pl1.xp, s.pl1.yp, z}, {s.pl2.xp, s.pl2.yp, z}});
      chordOf(*f, k);
    }
    FItems.push_back(std::move(f));
  };
  // The piece comes counter-clockwise. Reversed at z = 0 it faces -z, and restored at Dl it faces
  // +z, both away from the body. The sides are built from the reversed order and wind outwards as
  // well; GetGabarit's test of C depends on this winding.
  Kontur.ZamenaOrient();
  flat(tpVerh, 0);
  for (int i = 0; i < Kontur.Count(); ++i) {
    const TLinKont& k = Kontur.Items(i);
    const int tl = k.LineType();
    // Such an edge gets no side face, but it stays in both flat faces and keeps their loops
    // closed.
    if (tl == LineNever)
      continue;
    const LIN& s = k.Seg();
    const double x1 = s.pl1.xp, y1 = s.pl1.yp, x2 = s.pl2.xp, y2 = s.pl2.yp;
    // The edges running along the depth between chords get LineNever, so a round side is not ruled
    // with lines. Where a straight side meets the arc, the straight side's own face still carries
    // that edge with its type.
    const int across = IsChord(k) ? LineNever : tl;
    auto f = std::make_unique<TPoligon>();
    f->Poverhn = tpBok;
    f->Tip = k.ElKont;
    f->NomDug = k.NomDug;
    f->GranDug = k.GranDug;
    f->Add({tl, tpVerh, {x2, y2, 0}, {x1, y1, 0}});
    f->Add({across, tpBok, {x1, y1, 0}, {x1, y1, Dl}});
    f->Add({tl, tpNiz, {x1, y1, Dl}, {x2, y2, Dl}});
    f->Add({across, tpBok, {x2, y2, Dl}, {x2, y2, 0}});
    FItems.push_back(std::move(f));
  }
  Kontur.ZamenaOrient();
  flat(tpNiz, Dl);
}

void TPrizma::Affin(double Dx, double Dy, double Dz, double FiX, double FiY, double FiZ)
{
  WithPlacement(Dx, Dy, Dz, FiX, FiY, FiZ, [this](const TSumMatrix& m) {
    for (auto& f : FItems)
      for (int i = 0; i < f->Count(); ++i) {
        ZLine3D& l = f->Items(i).L3D;
        l.p1 = m.GetKoord(l.p1);
        l.p2 = m.GetKoord(l.p2);
      }
  });
}

void TPrizma::GetGabarit()
{
  Gabarit = EmptyExtents();
  // Under mdHideLine, faces turned away from the viewer do not count. Faces are not measured here:
  // their C and Gabarit must already be up to date.
  const bool hide = WireFrame().MetodDrawTek == mdHideLine;
  for (auto& f : FItems) {
    if (hide && f->C <= 0)
      continue;
    Widen(Gabarit, f->Gabarit.p1);
    Widen(Gabarit, f->Gabarit.p2);
  }
}

// Keeps the address of PanelM, which must outlive the panel because GetGabarit writes to it.
// NomPlastika and Visible are not taken over here; AddPanelM sets them.
TPanel3D::TPanel3D(TBlockM& PanelM)
    : NomPan(PanelM.NomerPanel), TipPan(TipPanOfBlock(PanelM.Tip)), X(PanelM.p.zp), Y(PanelM.p.yp),
      Z(PanelM.p.xp), FiX(-PanelM.fiz), FiY(PanelM.fiy), FiZ(PanelM.fix), Color(PanelM.ColorEl),
      AdrBlockM(&PanelM), OblDug(std::make_unique<TOblBufer>(ScratchLayerNumber)),
      SpParDug(std::make_unique<TSpParDug>())
{
}

TPanel3D::~TPanel3D() = default;

TPrizma& TPanel3D::Add(std::unique_ptr<TPrizma> P)
{
  FItems.push_back(std::move(P));
  return *FItems.back();
}

ZPoint3D TPanel3D::GetNormal() const
{
  ZPoint3D n;
  switch (TipPan) {
  case 1: n = {1, 0, 0}; break;
  case 2: n = {0, 1, 0}; break;
  case 3: n = {0, 0, 1}; break;
  default: return {0, 0, 1}; // no kind, no turn
  }
  // Only the turn is applied, because a normal is a direction; X, Y and Z would spoil it.
  TSumMatrix m;
  m.Rotate(FiX, FiY, FiZ);
  return m.GetKoord(n);
}

ZMatrix44 TPanel3D::GetMatrixPaneli() const
{
  TSumMatrix m;
  m.Sdvig(X, Y, Z);
  m.Rotate(FiX, FiY, FiZ);
  return m.M44;
}

// Starts at the panel's origin and goes Dl along its normal; a negative Dl goes the other way. An
// unturned panel of kind 3 at (10, 20, 30) with Dl = 5 gives (10, 20, 35).
ZPoint3D TPanel3D::GetPnt3DForPlastik(double Dl) const
{
  const ZPoint3D n = GetNormal();
  return {X + Dl * n.x, Y + Dl * n.y, Z + Dl * n.z};
}

// The result is panel-local, without placement or turn. For p = (30, 40) and u = 5, kind 1 gives
// (5, 40, 30), kind 2 (30, 5, -40) and kind 3 (30, 40, 5).
ZPoint3D TPanel3D::GetPointDroska(const Pnt& p, double u) const
{
  switch (TipPan) {
  case 1: return {u, p.yp, p.xp};
  case 2: return {p.xp, u, -p.yp};
  case 3: return {p.xp, p.yp, u};
  default: return {p.xp, p.yp, 0};
  }
}

void TPanel3D::GetABCDPoverhnostiPaneli(double Dl, double& A, double& B, double& C, double& D) const
{
  TPoligon f;
  ZPoint3D a, b, c;
  // Three points of the plane at depth Dl, ordered so that (b - a) x (c - a) points along the
  // positive thickness axis. Swapping two of them would flip the signs of A, B, C and D.
  switch (TipPan) {
  case 1: a = {Dl, 0, 0}, b = {Dl, 1, 0}, c = {Dl, 0, 1}; break;
  case 2: a = {0, Dl, 0}, b = {0, Dl, 1}, c = {1, Dl, 0}; break;
  default: a = {0, 0, Dl}, b = {1, 0, Dl}, c = {0, 1, Dl}; break;
  }
  f.Add({0, tpVerh, a, b});
  f.Add({0, tpVerh, b, c});
  f.Add({0, tpVerh, c, a});
  TSumMatrix& m = WireFrame().SumMatrixTek;
  m.PushMatrix();
  m.LoadOneMatrix();
  m.Sdvig(X, Y, Z);
  m.Rotate(FiX, FiY, FiZ);
  // Has to run before the pop, while the panel's placement is on top of the stack.
  f.GetNaprCos();
  m.PopMatrix();
  A = f.A;
  B = f.B;
  C = f.C;
  D = f.D;
}

// The highest arc number on any face plus one, since numbers start at 0; faces with numbers 0 and
// 2 give 3.
int TPanel3D::GetCountDug() const
{
  int n = 0;
  for (const auto& p : FItems)
    for (int i = 0; i < p->Count(); ++i)
      n = std::max(n, p->Items(i).NomDug + 1);
  return n;
}

void TPanel3D::GetGabarit()
{
  Gabarit = ExtentsOf(FItems);
  // Side effect on the drawing's block: it receives the middle of the measured extents, so x from
  // 10 to 50 stores 30.
  if (AdrBlockM)
    AdrBlockM->POtvKr = {(Gabarit.p1.x + Gabarit.p2.x) / 2, (Gabarit.p1.y + Gabarit.p2.y) / 2};
}

void TPanel3D::RotateOtnLine3D(const ZLine3D& L3D, double Fi)
{
  TurnPlacement(X, Y, Z, FiX, FiY, FiZ, L3D, Fi);
}

TModel3D::TModel3D(int FNomMod, const std::string& FName) : NomMod(FNomMod), Name(FName) {}

void TModel3D::SetSelect(bool Value)
{
  FSelect = Value;
  for (auto& p : FItems)
    p->SetSelect(Value);
  Draw(); // in the colour of the selection, or back in the panels' own
}

// Appends to the panels already held, so a second call adds them again. Without a current document
// nothing changes.
void TModel3D::LoadModel()
{
  const TDraftModel* m = CurrentModel();
  if (!m || !m->OknTek)
    return;
  const TOblOkn& doc = *m->OknTek;
  for (int v = 1; v < doc.Count(); ++v) {
    const TOblWid& view = *doc.Items(v);
    if (view.SostW == 3)
      continue;
    for (int l = 1; l < view.Count(); ++l)
      if (view.Items(l)->SostS != 3)
        LoadModelObl(*view.Items(l));
  }
}

void TModel3D::LoadModelObl(TOblBufer& Obl)
{
  if (!Obl.NotWork())
    LoadModelElementy(Obl);
}

void TModel3D::LoadModelElementy(TOblBufer& Obl)
{
  for (int i = 0; i < Obl.Count(); ++i) {
    TElement* e = Obl.Items(i);
    if (e->TmpNotWidim)
      continue;
    if ((e->nom == ElemBlock || e->nom == ElemAssembly || e->nom == 115) && e->Inner()) {
      LoadModelElementy(*e->Inner());
      continue;
    }
    auto* b = e->nom == ElemPanel ? dynamic_cast<TBlockM*>(e) : nullptr;
    if (!b)
      continue;
    // Set before AddPanelM, which copies it into the new panel: -1 marks the panel itself, and 0
    // upwards the index of its facing in OblPlastik.
    b->NomPlastika = -1;
    AddPanelM(*b);
    for (int k = 0; k < b->OblPlastik.Count(); ++k) {
      TBlockM* mbp = b->OblPlastik.Items(k).MBP.get();
      if (!mbp)
        continue;
      mbp->NomPlastika = k;
      AddPanelM(*mbp).AdrParentPanel = b;
    }
    for (int k = 0; k < b->OblKrepPanel.Count(); ++k) {
      TKrepeg& kr = b->OblKrepPanel.Items(k);
      for (int h = 0; h < kr.MasOtw.Count(); ++h) {
        // The cast also skips a fastener hole whose B01 is null or is not a panel block.
        auto* body = dynamic_cast<TBlockM*>(kr.MasOtw.Items(h).B01);
        if (!body)
          continue;
        TPanel3D& p = AddPanelM(*body);
        p.AdrParentPanel = b;
        p.AdrTmp = &kr;
        p.NomKr = kr.Fnom;
      }
    }
  }
}

TPanel3D& TModel3D::AddPanelM(TBlockM& PanelM)
{
  TWireFrameContext& w = WireFrame();
  w.NomDugTek = -1;
  auto arcs = std::make_unique<TSpParDug>();
  // AddDugaKontur writes into this list through the context. The list stays owned by arcs and
  // later moves into the panel.
  w.SpParDugTek = arcs.get();
  TKontur collected;
  {
    TOblBufer scratch(ScratchLayerNumber);
    PanelM.Dai_KonturPaneliWR(scratch);
    KonturIzObl(scratch, collected, PanelM.Z);
  }
  TSpKonturov pieces;
  pieces.RazbitNaKontura(collected);
  pieces.SetVlogenieKontura();
  pieces.Triangle();
  // Cleared once the outline is read, so that later arcs cut elsewhere do not land in this panel's
  // list.
  w.SpParDugTek = nullptr;

  auto panel = std::make_unique<TPanel3D>(PanelM);
  panel->SpParDug = std::move(arcs);
  // The constructor has copied the block's colour, so this override must come after it.
  if (OblViwoda)
    panel->Color.Color = 0;
  panel->NomPlastika = PanelM.NomPlastika;
  panel->Visible = !PanelM.TmpNotWidim;
  const Pnt3& p = PanelM.p;
  const double z = PanelM.Z;
  TSpParDug& a = *panel->SpParDug;
  switch (panel->TipPan) {
  case 1:
    a.SdvigToTP({p.xp, p.yp});
    a.Affin(0, 0, 0, 0, -Pi / 2, 0);
    break;
  case 2:
    // Arcs are mirrored and turned by +Pi/2 where the prisms below are turned by -Pi/2. With p.xp
    // = 100, an outline y of -130 becomes 130 - 100 = 30 here and -130 + 100 = -30 there; the
    // opposite turns bring both to the same z.
    a.ObratiY();
    a.SdvigToTP({p.zp, p.xp});
    a.Affin(0, 0, 0, Pi / 2, 0, 0);
    break;
  case 3: a.SdvigToTP({p.zp, p.yp}); break;
  default: break;
  }
  // A panel of no kind has no defined faces: no prisms.
  if (panel->TipPan != 0)
    for (int i = 0; i < pieces.Count(); ++i) {
      auto prism = std::make_unique<TPrizma>();
      TKontur& piece = pieces.Items(i);
      switch (panel->TipPan) {
      case 1:
        prism->Add(piece, {p.xp, p.yp}, z);
        // The quarter turn lays the depth along negative x, and the shift by z brings the prism
        // back to 0..z.
        prism->Affin(z, 0, 0, 0, -Pi / 2, 0);
        break;
      case 2:
        prism->Add(piece, {p.zp, -p.xp}, z);
        prism->Affin(0, 0, 0, -Pi / 2, 0, 0);
        break;
      default: prism->Add(piece, {p.zp, p.yp}, z); break;
      }
      panel->Add(std::move(prism));
    }
  FItems.push_back(std::move(panel));
  return *FItems.back();
}

void TModel3D::GetGabarit() { Gabarit = ExtentsOf(FItems); }

// Changes only the model's own placement; the panels and their faces keep their coordinates.
void TModel3D::RotateOtnLine3D(const ZLine3D& L3D, double Fi)
{
  TurnPlacement(X, Y, Z, FiX, FiY, FiZ, L3D, Fi);
}

TScena::TScena() = default;

// Each model draws itself again inside its SetSelect, so a scene of three models is drawn in three
// passes.
void TScena::SetSelect(bool Value)
{
  FSelect = Value;
  for (auto& m : FItems)
    m->SetSelect(Value);
}

TModel3D& TScena::Add(std::unique_ptr<TModel3D> M)
{
  FItems.push_back(std::move(M));
  return *FItems.back();
}

void TScena::SetTipLin(int Vidim, int NeVidim)
{
  TipLinVidim = Vidim;
  TipLinNeVidim = NeVidim;
}

// Reaches only the models present now; one added later keeps its own MetodDrawModel.
void TScena::SetNewMetodDrawModel3D(TMetodDraw MetodDraw)
{
  for (auto& m : FItems)
    m->MetodDrawModel = MetodDraw;
}

void TScena::RotateOtnLine3D(const ZLine3D& L3D, double Fi)
{
  TurnPlacement(X, Y, Z, FiX, FiY, FiZ, L3D, Fi);
}

} // namespace Karkas3D
