/*
 * Implements the points, lines, circles, arcs and texts of a drawing and the functions that add,
 * insert and replace them in a buffer. Added lines, circles, arcs and texts are checked, handed to
 * the buffer, which then owns them, and drawn unless drawing is off. With ris, Affin and Summet
 * add a changed copy; without it Affin only shows a preview, while Summet changes the element
 * itself. Middles, quadrants and text ends are stored beside the geometry and must follow its
 * changes. Delete only erases the picture; the element stays in its buffer.
 */
#include "draft2d/elements/Primitives.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/LinePattern.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/view/ViewDraw.h"
#include "services/TextCase.h"

#include <cmath>
#include <numbers>

namespace {

// A NaN passes every magnitude test and an infinity only some: both count as too large.
bool InRange(double V)
{
  return std::isfinite(V) && std::fabs(V) <= MaxDraftCoord;
}

bool InRange(const Pnt& P)
{
  return InRange(P.xp) && InRange(P.yp);
}

bool Drawing()
{
  return !Editor().NotDraw;
}

TColor ShownColor(const TElement& E)
{
  return E.widim ? E.ColorEl.Color : Editor().DrawSettings.wid_color;
}

int ShownMode(const TElement& E)
{
  return E.jrk ? 3 : 1;
}

// Chooses where a changed copy goes: the element's own buffer with gde, else the model's write
// buffer. Either way a missing buffer throws before anything is added.
TOblBufer& Target(const TElement& E, bool gde)
{
  if (gde) {
    if (!E.AdresObl)
      throw EDraft2DError("the element belongs to no buffer");
    return *E.AdresObl;
  }
  return WriteTarget();
}

uint16_t Word(int V)
{
  // The check keeps the cast from wrapping, which would turn 65537 into line type 1 without
  // notice.
  if (V < 0 || V > 0xFFFF)
    throw EDraft2DError("line type or style out of range: " + std::to_string(V));
  return static_cast<uint16_t>(V);
}

void SnapZero(double& V)
{
  if (std::fabs(V) <= MinDraftLength)
    V = 0;
}

void SnapZero(Pnt& P)
{
  SnapZero(P.xp);
  SnapZero(P.yp);
}

Pnt Mapped(Pnt P, double fi, double dx, double dy, double ms, const Pnt& tpov)
{
  TransformPnt(P, tpov, fi, dx, dy, ms);
  return P;
}

// Where a pen step of a line puts its pieces when it is drawn into a buffer.
class TBufferPen : public IPenOutput {
public:
  explicit TBufferPen(TOblBufer& Obl) : FObl(Obl) {}
  // The leading :: is needed: without it the name would find this member, not the function that
  // fills the buffer.
  void AddLin(const LIN& L) override { ::AddLin(FObl, TLinSpec{.Seg = L}); }
  void AddOkr(const OKR& O) override { ::AddOkr(FObl, TOkrSpec{.Circle = O}); }

private:
  TOblBufer& FObl;
};

void SnapPoint(const Pnt& P, double m, int Kind)
{
  TDraftModel* model = CurrentModel();
  if (!model || !model->SnapWindow || !model->SnapWindow->AutoCapture())
    return;
  // Kinds passed by the elements: 1 line ends, 2 line middle, 3 arc ends and centre, 4 arc middle,
  // 5 text start, 6 circle centre, 7 circle quadrants.
  model->SnapWindow->AddSnapPointKind(P / m, Kind);
}

// Characters of a UTF-8 text.
size_t CharCount(const std::string& S)
{
  size_t n = 0;
  for (unsigned char ch : S)
    if ((ch & 0xC0) != 0x80)
      ++n;
  return n;
}

} // namespace

TOblBufer& WriteTarget()
{
  TOblBufer* w = Model().OblWrite;
  if (!w)
    throw EDraft2DError("no target buffer for new elements");
  return *w;
}

// ---- TPnt

TPnt::TPnt(const Pnt& P) : TElement(ElemPoint, TPColor{PointColor, false}, 0, 0, 0, -1), Tp(P) {}

std::unique_ptr<TElement> TPnt::Copy() const
{
  auto p = std::make_unique<TPnt>(Tp);
  p->ColorEl = ColorEl;
  p->widim = widim;
  CopyBaseTo(*p);
  return p;
}

void TPnt::Draw()
{
  DrawPointMark(1, ColorEl.Color, Tp);
}

void TPnt::Delete()
{
  DrawPointMark(2, ColorEl.Color, Tp);
}

void AddPnt(const Pnt& P)
{
  TOblBufer* layer = Model().OblSloi[0];
  if (!layer)
    throw EDraft2DError("the current view has no layer 0");
  layer->Add(std::make_unique<TPnt>(P))->Draw();
}

// ---- TLin

TLin::TLin(TPColor Cl, uint16_t LineType, uint16_t EndStyle, uint16_t StartStyle, double Thickness, const LIN& L)
    : TElement(ElemLine, Cl, LineType, StartStyle, EndStyle, Thickness), Tli(L), tc(LinMiddle(L))
{
}

std::unique_ptr<TElement> TLin::Copy() const
{
  LIN l = Tli;
  SnapZero(l.pl1);
  SnapZero(l.pl2);
  auto p = std::make_unique<TLin>(ColorEl, tipl, tipks, tipns, tolst, l);
  p->widim = widim;
  p->tc = tc;
  p->Paz = Paz;
  CopyBaseTo(*p);
  return p;
}

void TLin::Paint(int Mode, TColor Color, IPenOutput* List)
{
  if (TmpNotWidim || tipl == LineTypeHidden)
    return;
  DrawLineWithType(Mode, Color, tipl, List, Tli, tipks, tipns, tolst);
}

void TLin::Draw()
{
  Paint(ShownMode(*this), ShownColor(*this), nullptr);
}

void TLin::Delete()
{
  if (!Editor().CanvasTek)
    return;
  // The flags are forced for one Paint call and put back after it; left changed, a hidden line
  // would show up at the next Draw.
  const bool hidden = TmpNotWidim;
  const uint16_t t = tipl;
  // Erasing ignores the flags that keep a line from being drawn.
  TmpNotWidim = false;
  tipl = t == LineTypeHidden ? 1 : t;
  Paint(2, ColorEl.Color, nullptr);
  TmpNotWidim = hidden;
  tipl = t;
}

void TLin::DrawToObl(TOblBufer& AOblBufer)
{
  // Each piece of the pattern becomes a line of its own, so a dashed line arrives in the buffer as
  // separate dashes. With a target nothing is clipped, so the parts outside the window come too.
  TBufferPen pen(AOblBufer);
  Paint(1, ShownColor(*this), &pen);
}

void TLin::SaveToFile(TMvrStreamWrapper& S, int)
{
  WriteElHeader(S, ElemLine, 51);
  // The order written here is the file format: start style before end style, while the constructor
  // takes the end style first.
  S.WriteWord(tipl);
  S.WriteWord(tipns);
  S.WriteWord(tipks);
  S.WriteDouble(tipl == 0 ? 0.0 : tolst);
  ::SaveTo(S, ColorEl);
  ::SaveTo(S, Tli);
}

void TLin::DaiPnt(double m)
{
  SnapPoint(Tli.pl1, m, 1);
  SnapPoint(Tli.pl2, m, 1);
  SnapPoint(tc, m, 2);
}

void TLin::Gabarit(Pnt& p1, Pnt& p2)
{
  p1 = Tli.pl1;
  p2 = Tli.pl2;
  OrderPnts(p1, p2);
  ExpandBoundsPnt(Tli.pl1, p1, p2);
  ExpandBoundsPnt(Tli.pl2, p1, p2);
}

void TLin::Sdwig(double dx, double dy)
{
  const Pnt d{dx, dy};
  Tli.pl1 = Tli.pl1 + d;
  Tli.pl2 = Tli.pl2 + d;
  // The stored middle moves along, because DaiPnt offers it as a snap point and does not compute
  // it anew.
  tc = tc + d;
}

void TLin::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris)
{
  const LIN l{Mapped(Tli.pl1, fi, dx, dy, ms, tpov), Mapped(Tli.pl2, fi, dx, dy, ms, tpov)};
  if (!ris) {
    if (tipl != LineTypeHidden)
      DrawRubberLine(l.pl1, l.pl2);
    return;
  }
  AddLin(Target(*this, gde), TLinSpec{ColorEl, tipl, l, tolst, tipks, tipns});
}

void TLin::Summet(bool gde, const LIN& l, bool ris)
{
  LIN m = Tli;
  MirrorPnt(m.pl1, l);
  MirrorPnt(m.pl2, l);
  // Here, unlike in Affin, ris false is no preview: the line itself is mirrored and its middle
  // recomputed.
  if (!ris) {
    Tli = m;
    tc = LinMiddle(Tli);
    return;
  }
  AddLin(Target(*this, gde), TLinSpec{ColorEl, tipl, m, tolst, tipks, tipns});
}

TDraftElemView TLin::View() const
{
  TDraftElemView v;
  v.Type = nom;
  v.L = Tli;
  return v;
}

namespace {

bool LinAllowed(const TLinSpec& S)
{
  // The shortest length keeps segments without a direction out of the buffer. The coordinates are
  // tested first, so the distance is taken from finite values.
  return InRange(S.Seg.pl1) && InRange(S.Seg.pl2) && std::isfinite(S.Thickness) &&
         PntDistance(S.Seg.pl1, S.Seg.pl2) >= MinDraftLength;
}

bool OkrAllowed(const TOkrSpec& S)
{
  return InRange(S.Circle.pl1) && InRange(S.Circle.RO) && std::isfinite(S.Thickness) &&
         S.Circle.RO >= MinDraftLength;
}

bool Finite(const Pnt& P)
{
  return std::isfinite(P.xp) && std::isfinite(P.yp);
}

bool Finite(const DUGA& D)
{
  return Finite(D.pl1) && Finite(D.pl2) && Finite(D.pl3);
}

TElement* AddDrawn(TOblBufer& Obl, std::unique_ptr<TElement> E)
{
  // The buffer owns the element from here on; p only points to it and is good as long as the
  // element stays there.
  TElement* p = Obl.Add(std::move(E));
  if (Drawing())
    p->Draw();
  return p;
}

template <class T>
T& ElementAt(TOblBufer& Obl, int Index, const char* What)
{
  // A bad index or another element type throws, so the callers fail before they have erased or
  // changed anything.
  if (Index < 0 || Index >= Obl.Count())
    throw EDraft2DError(std::string("no ") + What + " at index " + std::to_string(Index));
  T* e = dynamic_cast<T*>(Obl.Items(Index));
  if (!e)
    throw EDraft2DError(std::string("the element at index ") + std::to_string(Index) + " is no " + What);
  return *e;
}

// The thickness rule of new elements: only line type 8 keeps its own thickness, and
// such a line has no end marks.
void SetLineStyle(TElement& E, uint16_t LineType, uint16_t StartStyle, uint16_t EndStyle, double Thickness)
{
  E.tipl = LineType;
  const bool thick = LineType == LineTypeThick;
  E.tipns = thick ? 0 : StartStyle;
  E.tipks = thick ? 0 : EndStyle;
  E.tolst = thick ? Thickness : -1.0;
}

} // namespace

bool AddLin(TOblBufer& Obl, const TLinSpec& S)
{
  if (!LinAllowed(S))
    return false;
  // A negative type means Paz: -3 makes a line of type 3 with Paz set. The end style comes before
  // the start style here, while TDug takes the start style first.
  auto e = std::make_unique<TLin>(S.Color, Word(std::abs(S.LineType)), S.EndStyle, S.StartStyle, S.Thickness, S.Seg);
  e->Paz = S.LineType < 0;
  AddDrawn(Obl, std::move(e));
  return true;
}

bool InsertLin(TOblBufer& Obl, int Index, const TLinSpec& S)
{
  // No sign is taken off here, so a negative type throws, where AddLin would set Paz. The line is
  // stored but not drawn.
  const uint16_t t = Word(S.LineType);
  if (!LinAllowed(S))
    return false;
  Obl.Insert(Index, std::make_unique<TLin>(S.Color, t, S.EndStyle, S.StartStyle, S.Thickness, S.Seg));
  return true;
}

void ReplaceLin(TOblBufer& Obl, int Index, const TLinSpec& S)
{
  TLin& l = ElementAt<TLin>(Obl, Index, "line");
  // The type is converted before erasing, so that a throw for one out of range leaves the old line
  // on the screen. Delete must in turn run before Tli changes, as it erases along the stored
  // geometry.
  const uint16_t t = Word(S.LineType);
  l.Delete();
  if (!Finite(S.Seg.pl1) || !Finite(S.Seg.pl2) || !std::isfinite(S.Thickness) ||
      PntDistance(S.Seg.pl1, S.Seg.pl2) < MinDraftLength)
    return;
  l.Tli = S.Seg;
  l.tc = LinMiddle(l.Tli);
  SetLineStyle(l, t, S.StartStyle, S.EndStyle, S.Thickness);
  if (Drawing())
    l.Draw();
}

bool AddRectangle(TOblBufer& Obl, TPColor Color, int LineType, const Pnt& P1, const Pnt& P2)
{
  const Pnt a{P2.xp, P1.yp}, b{P1.xp, P2.yp};
  AddLin(Obl, TLinSpec{Color, LineType, LIN{P1, a}});
  AddLin(Obl, TLinSpec{Color, LineType, LIN{a, P2}});
  AddLin(Obl, TLinSpec{Color, LineType, LIN{P2, b}});
  return AddLin(Obl, TLinSpec{Color, LineType, LIN{b, P1}});
}

// ---- TOkr

TOkr::TOkr(TPColor Cl, uint16_t LineType, double Thickness, const OKR& O)
    : TElement(ElemCircle, Cl, LineType, 0, 0, Thickness), TOk(O)
{
  SetQuadrants();
}

// Sets the left, right, top and bottom points. Must run after a change of TOk that is not a plain
// shift; Sdwig moves the four points along instead.
void TOkr::SetQuadrants()
{
  const Pnt c = TOk.pl1;
  const double r = TOk.RO;
  T1 = {c.xp - r, c.yp};
  t2 = {c.xp + r, c.yp};
  t3 = {c.xp, c.yp + r};
  t4 = {c.xp, c.yp - r};
}

std::unique_ptr<TElement> TOkr::Copy() const
{
  OKR o = TOk;
  SnapZero(o.pl1);
  auto p = std::make_unique<TOkr>(ColorEl, tipl, tolst, o);
  p->tipns = tipns;
  p->tipks = tipks;
  p->widim = widim;
  p->T1 = T1;
  p->t2 = t2;
  p->t3 = t3;
  p->t4 = t4;
  p->Paz = Paz;
  CopyBaseTo(*p);
  return p;
}

void TOkr::Draw()
{
  if (TmpNotWidim || tipl == LineTypeHidden)
    return;
  DrawOkrTl(ShownMode(*this), ShownColor(*this), tipl, TOk, tolst);
}

void TOkr::Delete()
{
  // The circle drawing skips hidden lines, so erase them as solid ones.
  DrawOkrTl(2, ColorEl.Color, tipl == LineTypeHidden ? 1 : tipl, TOk, tolst);
}

void TOkr::SaveToFile(TMvrStreamWrapper& S, int)
{
  WriteElHeader(S, ElemCircle, 39);
  S.WriteWord(tipl);
  S.WriteDouble(tipl == 0 ? 0.0 : tolst);
  ::SaveTo(S, ColorEl);
  ::SaveTo(S, TOk);
}

void TOkr::DaiPnt(double m)
{
  SnapPoint(TOk.pl1, m, 6);
  for (const Pnt& q : {T1, t2, t3, t4})
    SnapPoint(q, m, 7);
}

void TOkr::Gabarit(Pnt& p1, Pnt& p2)
{
  p1 = {TOk.pl1.xp - TOk.RO, TOk.pl1.yp - TOk.RO};
  p2 = {TOk.pl1.xp + TOk.RO, TOk.pl1.yp + TOk.RO};
}

void TOkr::Sdwig(double dx, double dy)
{
  const Pnt d{dx, dy};
  TOk.pl1 = TOk.pl1 + d;
  T1 = T1 + d;
  t2 = t2 + d;
  t3 = t3 + d;
  t4 = t4 + d;
}

void TOkr::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris)
{
  // Turning cannot change a circle, so only the centre is mapped and the radius takes the scale
  // alone: 4 with ms 2.5 gives 10.
  const OKR o{Mapped(TOk.pl1, fi, dx, dy, ms, tpov), TOk.RO * ms};
  if (!ris) {
    if (tipl != LineTypeHidden)
      DrawRubberCircle(o.pl1, Pnt{o.pl1.xp, o.pl1.yp + o.RO});
    return;
  }
  AddOkr(Target(*this, gde), TOkrSpec{ColorEl, tipl, o, tolst});
}

void TOkr::Summet(bool gde, const LIN& l, bool ris)
{
  OKR o = TOk;
  MirrorPnt(o.pl1, l);
  if (!ris) {
    TOk = o;
    SetQuadrants();
    return;
  }
  AddOkr(Target(*this, gde), TOkrSpec{ColorEl, tipl, o, tolst});
}

TDraftElemView TOkr::View() const
{
  TDraftElemView v;
  v.Type = nom;
  v.O = TOk;
  return v;
}

bool AddOkr(TOblBufer& Obl, const TOkrSpec& S)
{
  if (!OkrAllowed(S))
    return false;
  AddDrawn(Obl, std::make_unique<TOkr>(S.Color, Word(S.LineType), S.Thickness, S.Circle));
  return true;
}

bool InsertOkr(TOblBufer& Obl, int Index, const TOkrSpec& S)
{
  const uint16_t t = Word(S.LineType);
  if (!OkrAllowed(S))
    return false;
  Obl.Insert(Index, std::make_unique<TOkr>(S.Color, t, S.Thickness, S.Circle));
  return true;
}

// ---- TDug

TDug::TDug(TPColor Cl, uint16_t LineType, uint16_t StartStyle, uint16_t EndStyle, double Thickness, const DUGA& D)
    : TElement(ElemArc, Cl, LineType, StartStyle, EndStyle, Thickness), Tdu(D), tc(DugaMiddle(D))
{
}

std::unique_ptr<TElement> TDug::Copy() const
{
  DUGA d = Tdu;
  SnapZero(d.pl1);
  SnapZero(d.pl2);
  auto p = std::make_unique<TDug>(ColorEl, tipl, tipns, tipks, tolst, d);
  p->widim = widim;
  p->tc = tc;
  p->Paz = Paz;
  CopyBaseTo(*p);
  return p;
}

void TDug::Draw()
{
  if (TmpNotWidim || tipl == LineTypeHidden)
    return;
  DrawDugTl(ShownMode(*this), ShownColor(*this), tipl, Tdu, tipns, tipks, tolst);
}

void TDug::Delete()
{
  DrawDugTl(2, ColorEl.Color, tipl == LineTypeHidden ? 1 : tipl, Tdu, tipns, tipks, tolst);
}

void TDug::SaveToFile(TMvrStreamWrapper& S, int)
{
  WriteElHeader(S, ElemArc, 68);
  S.WriteWord(tipl);
  S.WriteWord(tipns);
  S.WriteWord(tipks);
  S.WriteDouble(tipl == 0 ? 0.0 : tolst);
  ::SaveTo(S, ColorEl);
  S.WriteBoolean(Tdu.ORN);
  ::SaveTo(S, Tdu);
}

void TDug::DaiPnt(double m)
{
  SnapPoint(Tdu.pl1, m, 3);
  SnapPoint(Tdu.pl2, m, 3);
  SnapPoint(Tdu.pl3, m, 3);
  SnapPoint(tc, m, 4);
}

void TDug::Gabarit(Pnt& p1, Pnt& p2)
{
  p1 = Tdu.pl1;
  // The box starts at one end, grows to the other and then to each outermost point of the full
  // circle that the arc passes. For a half circle from (5, 0) over (0, 5) to (-5, 0) the ends give
  // height 0 and the top point raises it to 5.
  p2 = Tdu.pl1;
  ExpandBoundsPnt(Tdu.pl2, p1, p2);
  const Pnt c = Tdu.pl3;
  const double r = PntDistance(c, Tdu.pl1);
  for (const Pnt& q : {Pnt{c.xp + r, c.yp}, Pnt{c.xp, c.yp + r}, Pnt{c.xp - r, c.yp}, Pnt{c.xp, c.yp - r}})
    if (PntOnDuga(q, Tdu))
      ExpandBoundsPnt(q, p1, p2);
}

void TDug::Sdwig(double dx, double dy)
{
  const Pnt d{dx, dy};
  Tdu.pl1 = Tdu.pl1 + d;
  Tdu.pl2 = Tdu.pl2 + d;
  Tdu.pl3 = Tdu.pl3 + d;
  tc = tc + d;
}

void TDug::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris)
{
  DUGA d = Tdu;
  d.pl1 = Mapped(d.pl1, fi, dx, dy, ms, tpov);
  d.pl2 = Mapped(d.pl2, fi, dx, dy, ms, tpov);
  d.pl3 = Mapped(d.pl3, fi, dx, dy, ms, tpov);
  if (!ris) {
    if (tipl != LineTypeHidden)
      DrawDugTl(1, Editor().DrawSettings.SysColor, 100, d, 0, 0);
    return;
  }
  AddDug(Target(*this, gde), TDugSpec{ColorEl, tipl, tipns, tipks, tolst, d});
}

void TDug::Summet(bool gde, const LIN& l, bool ris)
{
  DUGA d = Tdu;
  MirrorPnt(d.pl1, l);
  MirrorPnt(d.pl2, l);
  MirrorPnt(d.pl3, l);
  // Mirroring reverses the sense of travel; with ORN kept, the same two ends would bound the other
  // part of the circle.
  d.ORN = !d.ORN;
  if (!ris) {
    Tdu = d;
    tc = DugaMiddle(Tdu);
    return;
  }
  AddDug(Target(*this, gde), TDugSpec{ColorEl, tipl, tipns, tipks, tolst, d});
}

TDraftElemView TDug::View() const
{
  TDraftElemView v;
  v.Type = nom;
  v.D = Tdu;
  return v;
}

namespace {

TOkrSpec ClosedArcCircle(const TDugSpec& S)
{
  // The radius is the distance from the centre to the start; the end styles are dropped, since a
  // circle has no ends.
  return TOkrSpec{S.Color, S.LineType, OKR{S.Arc.pl3, PntDistance(S.Arc.pl3, S.Arc.pl1)}, S.Thickness};
}

} // namespace

bool AddDug(TOblBufer& Obl, const TDugSpec& S)
{
  const DUGA& d = S.Arc;
  if (!InRange(d.pl1) || !InRange(d.pl2) || !InRange(d.pl3) || !std::isfinite(S.Thickness))
    return false;
  // Coinciding ends mean a full circle, so this test must come before the length test, which would
  // refuse them.
  if (PntEqual(d.pl1, d.pl2))
    return AddOkr(Obl, ClosedArcCircle(S));
  if (PntDistance(d.pl1, d.pl2) < MinDraftLength)
    return false;
  AddDrawn(Obl, std::make_unique<TDug>(S.Color, Word(S.LineType), S.StartStyle, S.EndStyle, S.Thickness, d));
  return true;
}

bool InsertDug(TOblBufer& Obl, int Index, const TDugSpec& S)
{
  const uint16_t t = Word(S.LineType);
  // Far arcs are taken as they are, but a NaN or an infinity would poison the buffer.
  if (!Finite(S.Arc) || !std::isfinite(S.Thickness))
    return false;
  if (PntEqual(S.Arc.pl1, S.Arc.pl2))
    return InsertOkr(Obl, Index, ClosedArcCircle(S));
  Obl.Insert(Index, std::make_unique<TDug>(S.Color, t, S.StartStyle, S.EndStyle, S.Thickness, S.Arc));
  return true;
}

void ReplaceDug(TOblBufer& Obl, int Index, const TDugSpec& S)
{
  TDug& a = ElementAt<TDug>(Obl, Index, "arc");
  const uint16_t t = Word(S.LineType);
  a.Delete();
  if (!Finite(S.Arc) || !std::isfinite(S.Thickness) || PntEqual(S.Arc.pl1, S.Arc.pl2))
    return;
  a.Tdu = S.Arc;
  a.tc = DugaMiddle(a.Tdu);
  SetLineStyle(a, t, S.StartStyle, S.EndStyle, S.Thickness);
  if (Drawing())
    a.Draw();
}

// ---- TText

ITextRenderer& TextRenderer()
{
  ITextRenderer* r = Editor().Texts;
  if (!r)
    throw EDraft2DError("no text renderer bound to the editor");
  return *r;
}

TText::TText(TPColor Cl, const StrTxtNew& T) : TElement(ElemText, Cl, 1, 0, 0, -1), Tte(T) {}

TTextPlacement TText::Placement() const
{
  return TTextPlacement{Tte.txt, Tte.FontName, Tte.tp, Tte.hsim, Tte.sug, Tte.nakstr, Tte.Italic};
}

// Measures the box level at Start, then turns its four corners about Start by Angle. c1 to c4 go
// round the box, with c1 and c3 opposite; Affin and Summet rely on that order.
void TText::BoxCorners(const Pnt& Start, double Angle, Pnt& c1, Pnt& c2, Pnt& c3, Pnt& c4) const
{
  TTextPlacement t = Placement();
  t.Start = Start;
  Pnt a, b;
  TextRenderer().TextBox(t, 0, a, b);
  c1 = a;
  c2 = {b.xp, a.yp};
  c3 = b;
  c4 = {a.xp, b.yp};
  for (Pnt* q : {&c1, &c2, &c3, &c4})
    TransformPnt(*q, Start, Angle, Start.xp, Start.yp, 1);
}

bool TText::NewTL_Color(int tl, TPColor Cl)
{
  // The line type follows from the height: a text 10 high takes type 1 and refuses 2, while -1
  // passes for any height. On refusal the colour is not changed either.
  const int rule = std::fabs(Tte.hsim) >= 7 ? 1 : 2;
  if (tl != -1 && tl != rule)
    return false;
  return TElement::NewTL_Color(tl, Cl);
}

std::unique_ptr<TElement> TText::Copy() const
{
  auto p = std::make_unique<TText>(ColorEl, Tte);
  p->tipl = tipl;
  p->tipns = tipns;
  p->tipks = tipks;
  p->tolst = -1;
  p->widim = widim;
  CopyBaseTo(*p);
  return p;
}

void TText::Draw()
{
  if (TmpNotWidim)
    return;
  TextRenderer().DrawText(Placement(), ShownColor(*this), ShownMode(*this), nullptr);
}

void TText::Delete()
{
  TextRenderer().DrawText(Placement(), ColorEl.Color, 2, nullptr);
}

void TText::DrawToObl(TOblBufer& AOblBufer)
{
  if (TmpNotWidim)
    return;
  TextRenderer().DrawText(Placement(), ShownColor(*this), ShownMode(*this), &AOblBufer);
}

void TText::SaveToFile(TMvrStreamWrapper& S, int AVersion)
{
  WriteElHeader(S, 25, 83);
  ::SaveTo(S, ColorEl);
  ::SaveTo(S, Tte, AVersion);
}

void TText::DaiPnt(double m)
{
  SnapPoint(Tte.tp, m, 5);
}

void TText::Gabarit(Pnt& p1, Pnt& p2)
{
  Pnt c2, c4;
  BoxCorners(Tte.tp, Tte.nakstr, p1, c2, p2, c4);
}

void TText::Sdwig(double dx, double dy)
{
  const Pnt d{dx, dy};
  Tte.tp = Tte.tp + d;
  Tte.tk = Tte.tk + d;
}

void TText::AddMoved(bool gde, const Pnt& Start, double Angle) const
{
  // Height and width factor go over unchanged, so the scale of Affin moves a text but does not
  // enlarge it.
  AddText(Target(*this, gde), TTextSpec{ColorEl, Tte.FontName, Tte.txt, Start, Tte.zerk, Tte.gde_tp, Tte.sug,
                                        Tte.hsim, Angle, Tte.Italic});
}

void TText::Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris)
{
  // The new angle is read from the mapped start and end points, so tk must be kept up to date
  // whenever the text moves, as Sdwig does.
  const Pnt a = Mapped(Tte.tp, fi, dx, dy, ms, tpov);
  const Pnt b = Mapped(Tte.tk, fi, dx, dy, ms, tpov);
  double angle = PntAngle(a, b);
  if (Tte.sug < 0)
    angle -= std::numbers::pi;
  if (!ris) {
    Pnt c1, c2, c3, c4;
    BoxCorners(a, angle, c1, c2, c3, c4);
    DrawRubberLine(c1, c2);
    DrawRubberLine(c2, c3);
    DrawRubberLine(c3, c4);
    DrawRubberLine(c4, c1);
    return;
  }
  AddMoved(gde, a, angle);
}

void TText::Summet(bool gde, const LIN& l, bool ris)
{
  Pnt c1, c2, c3, c4;
  BoxCorners(Tte.tp, Tte.nakstr, c1, c2, c3, c4);
  // The mirrored end of the text becomes the new start, which keeps the text readable. A level
  // text 10 wide from (0, 0), mirrored in the line x = 0, has its end at (-10, 0); it starts
  // there, and the angle from c2 to c1 is 0.
  Pnt e = PolarPnt(Tte.tp, Tte.nakstr, TextRenderer().TextWidth(Placement()));
  MirrorPnt(e, l);
  MirrorPnt(c1, l);
  MirrorPnt(c2, l);
  MirrorPnt(c4, l);
  Pnt start = e;
  double angle = PntAngle(c2, c1);
  if (ValuesEqual(std::fabs(angle - Tte.nakstr), std::numbers::pi)) {
    // The mirrored text would run backwards: keep it readable.
    angle = Tte.nakstr;
    start = ValuesEqual(Tte.nakstr, 0) ? Pnt{c4.xp, c1.yp} : Pnt{c1.xp, c4.yp};
  }
  if (ris) {
    AddMoved(gde, start, angle);
    return;
  }
  Tte.tp = start;
  Tte.nakstr = angle;
  // The end point is worked out anew from the new start and angle, since a later Affin reads it.
  Tte.tk = PolarPnt(start, angle, TextRenderer().TextWidth(Placement()));
}

namespace {

std::unique_ptr<TText> MakeText(const TTextSpec& S)
{
  if (!InRange(S.Start) || !std::isfinite(S.Angle))
    return nullptr;
  StrTxtNew t;
  t.txt = S.Text;
  // Counts characters, not bytes, and stops at 65535, the most that 16 bits hold.
  t.kolsim = static_cast<uint16_t>(std::min<size_t>(CharCount(S.Text), 0xFFFF));
  t.zerk = S.zerk;
  t.gde_tp = S.gde_tp;
  t.nakstr = S.Angle;
  // A height that is not finite or is beyond the limit becomes 5. A width factor near zero or not
  // finite becomes 1, while a negative one such as -0.8 is kept.
  t.hsim = std::isfinite(S.Height) && S.Height <= 2147483647.0 ? S.Height : 5;
  t.sug = std::isfinite(S.WidthFactor) && std::fabs(S.WidthFactor) >= Editor().Eps2D ? S.WidthFactor : 1;
  t.tp = S.Start;
  t.FontName = S.FontName;
  t.Italic = S.Italic;
  auto e = std::make_unique<TText>(S.Color, t);
  // The width can be measured only once the element exists, as Placement reads its record; the end
  // point then follows from the width.
  e->Tte.dlina = TextRenderer().TextWidth(e->Placement());
  e->Tte.tk = PolarPnt(t.tp, t.nakstr, e->Tte.dlina);
  return e;
}

// Byte length of the UTF-8 character that starts at S[I].
size_t CharLength(const std::string& S, size_t I)
{
  // Starts at 1, so the loops built on it move on even at a stray continuation byte.
  size_t n = 1;
  while (I + n < S.size() && (static_cast<unsigned char>(S[I + n]) & 0xC0) == 0x80)
    ++n;
  return n;
}

// Text with every occurrence of Find (compared without case, character by character)
// replaced by By; Found tells whether there was one.
std::string ReplaceNoCase(const std::string& Text, const std::string& Find, const std::string& By, bool& Found)
{
  Found = false;
  // Find must not be empty: with no characters to compare, every place would match and i would
  // never advance. ReplaceText turns an empty one away first.
  const std::string want = LowerCaseUtf8(Find);
  const size_t chars = CharCount(Find);
  std::string out;
  size_t i = 0;
  while (i < Text.size()) {
    size_t end = i;
    size_t k = 0;
    // The piece compared has as many characters as Find, not bytes, as the two cases of a letter
    // may differ in length. Near the end k stays below chars and nothing matches. "Ab ab" with
    // Find "AB" and By "x" gives "x x".
    for (; k < chars && end < Text.size(); ++k)
      end += CharLength(Text, end);
    if (k == chars && LowerCaseUtf8(std::string_view(Text).substr(i, end - i)) == want) {
      out += By;
      // Goes on behind the match in Text and does not look into By, so replacing "a" by "aa" comes
      // to an end.
      i = end;
      Found = true;
      continue;
    }
    const size_t n = CharLength(Text, i);
    out.append(Text, i, n);
    i += n;
  }
  return out;
}

} // namespace

bool AddText(TOblBufer& Obl, const TTextSpec& S)
{
  if (S.Text.empty())
    return false;
  std::unique_ptr<TText> e = MakeText(S);
  if (!e)
    return false;
  AddDrawn(Obl, std::move(e));
  return true;
}

bool InsertText(TOblBufer& Obl, int Index, const TTextSpec& S)
{
  std::unique_ptr<TText> e = MakeText(S);
  // An empty text is accepted here, unlike in AddText, so a replacement that leaves nothing still
  // fills the slot of the old text.
  if (!e)
    return false;
  Obl.Insert(Index, std::move(e));
  if (TDraftModel* m = CurrentModel(); m && m->Hooks.Repaint2D)
    m->Hooks.Repaint2D();
  return true;
}

bool TText::ReplaceText(TReplaceTextData& Data, bool Replace)
{
  if (!(Data.ReplacedObjects & (1u << unsigned(TReplacedObject::roText))) || Data.FindText.empty())
    return false;
  bool found = false;
  const std::string changed = ReplaceNoCase(Tte.txt, Data.FindText, Data.ReplaceText, found);
  if (!found)
    return false;
  // The find is reported either way. Without Replace the text stays and the answer is false, so
  // true means that the text was replaced.
  Data.AddResult(Tte.txt, changed);
  if (!Replace)
    return false;
  TOblBufer* obl = AdresObl;
  if (!obl || obl->IndexOf(this) < 0)
    throw EDraft2DError("the text to replace belongs to no buffer");
  // The position is taken before the removal, and the new text goes in at the same index, which
  // keeps the order of the buffer.
  const int index = obl->IndexOf(this);
  const TTextSpec spec{ColorEl, Tte.FontName, changed, Tte.tp, 0, Tte.gde_tp, Tte.sug, Tte.hsim, Tte.nakstr, Tte.Italic};
  auto* undo = static_cast<TOtkat*>(Data.Undo);
  if (undo) {
    // The step must be open before Delete, so that the buffer has somewhere to hand the old
    // element.
    ++undo->CountOtkat;
    undo->Open();
  }
  // The buffer hands this element to the open step, or frees it: from here on only the
  // copies above are used.
  std::unique_ptr<TElement> removed = obl->Delete(index);
  InsertText(*obl, index, spec);
  if (undo) {
    undo->SetAdres(index, index, obl);
    undo->AddCount();
  }
  return true;
}
