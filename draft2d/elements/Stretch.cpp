/*
 * Works out what a stretch leaves of a line, circle, arc or text and either writes the pieces as
 * new elements or previews them. The window corners must already stand in KomPnt[1] and KomPnt[2]
 * of the shared editor context, which the inside tests and the clipping read. Lines are clipped to
 * the window. Circles and arcs are cut at its edges and moved piece by piece through TMove, and
 * TPieces then decides between writing and rubber bands. These stretches leave the element itself
 * unchanged, whereas the EditPnt methods alter it in place.
 */
#include "draft2d/elements/Stretch.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/view/ViewDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// Opens the window to the full WideStretchWindow square. The old corners are kept in the guard, so
// they come back even when a stretch ends in an exception such as the one WriteTarget raises.
TWideStretchWindowGuard::TWideStretchWindowGuard()
    : FContext(Editor()), FC1(FContext.KomPnt[1]), FC2(FContext.KomPnt[2])
{
  FContext.KomPnt[1] = {-WideStretchWindow, -WideStretchWindow};
  FContext.KomPnt[2] = {WideStretchWindow, WideStretchWindow};
}

TWideStretchWindowGuard::~TWideStretchWindowGuard()
{
  FContext.KomPnt[1] = FC1;
  FContext.KomPnt[2] = FC2;
}

// Copies all of KomPnt but puts back only First to Last; changes made to other entries during the
// guard's life survive it. Last is clamped to the final valid index.
TKomPntGuard::TKomPntGuard(size_t First, size_t Last)
    : FContext(Editor()), FFirst(First), FLast(std::min(Last, FContext.KomPnt.size() - 1)), FSaved(FContext.KomPnt)
{
}

TKomPntGuard::~TKomPntGuard()
{
  for (size_t i = FFirst; i <= FLast; ++i)
    FContext.KomPnt[i] = FSaved[i];
}

Pnt StretchShifted(const Pnt& P, double dx, double dy)
{
  return {P.xp + dx, P.yp + dy};
}

// Fi is in radians, positive counter-clockwise. The point is rebuilt from its distance and
// direction to Pc, so a point on Pc has r = 0 and stays there.
Pnt StretchTurned(const Pnt& P, const Pnt& Pc, double Fi)
{
  const double r = std::hypot(P.xp - Pc.xp, P.yp - Pc.yp);
  const double a = PntAngle(Pc, P) + Fi;
  return {Pc.xp + r * std::cos(a), Pc.yp + r * std::sin(a)};
}

// Moves P along the ray from Pc by Dr. A negative Dr larger than the distance carries the point
// through Pc: 3 to the right with Dr = -5 gives r = -2, which is 2 to the left.
Pnt StretchPushed(const Pnt& P, const Pnt& Pc, double Dr)
{
  const double r = std::hypot(P.xp - Pc.xp, P.yp - Pc.yp) + Dr;
  const double a = PntAngle(Pc, P);
  return {Pc.xp + r * std::cos(a), Pc.yp + r * std::sin(a)};
}

// The borders count as inside. KomPnt[1] must hold the smaller x and y and KomPnt[2] the larger,
// otherwise no point passes.
bool InStretchWindow(const Pnt& P)
{
  const TEditorContext& c = Editor();
  const Pnt& a = c.KomPnt[1];
  const Pnt& b = c.KomPnt[2];
  return a.xp <= P.xp && P.xp <= b.xp && a.yp <= P.yp && P.yp <= b.yp;
}

namespace {

// The four corners of the window; the circle and arc stretches keep the two derived
// ones in entries 3 and 4 of KomPnt while they run.
class TWindow {
public:
  // FGuard is built before this body runs, so it saves entries 3 and 4 before they are overwritten
  // below.
  TWindow() : FGuard(3, 4)
  {
    TEditorContext& c = Editor();
    c1 = c.KomPnt[1];
    c2 = c.KomPnt[2];
    c3 = {c2.xp, c1.yp};
    c4 = {c1.xp, c2.yp};
    c.KomPnt[3] = c3;
    c.KomPnt[4] = c4;
  }
  // The edges counter-clockwise: bottom, right, top, left.
  std::array<LIN, 4> Edges() const { return {LIN{c1, c3}, LIN{c3, c2}, LIN{c2, c4}, LIN{c4, c1}}; }

  Pnt c1, c2, c3, c4;

private:
  TKomPntGuard FGuard;
};

// Where the pieces of one stretch go: new elements in OblWrite with the element's
// colour, line type and thickness, or rubber bands (none for line type 10).
class TPieces {
public:
  // Keeps a reference to the element, which must outlive this object. With Commit the pieces go to
  // WriteTarget, which raises when no buffer is set.
  TPieces(const TElement& E, bool Commit) : FE(E), FCommit(Commit) {}

  void Line(const LIN& L, bool Styles)
  {
    // Both records are filled by position: the line's takes the end style before the start style,
    // the arc's the start style first. Swapping them would still compile. The result is ignored,
    // so a piece too short to be an element simply drops out.
    if (FCommit)
      AddLin(WriteTarget(), TLinSpec{FE.ColorEl, FE.tipl, L, FE.tolst, Styles ? FE.tipks : uint16_t(0),
                                     Styles ? FE.tipns : uint16_t(0)});
    else if (FE.tipl != LineTypeHidden)
      DrawRubberLine(L.pl1, L.pl2);
  }
  void Arc(const DUGA& D, bool Styles)
  {
    if (FCommit)
      AddDug(WriteTarget(), TDugSpec{FE.ColorEl, FE.tipl, Styles ? FE.tipns : uint16_t(0),
                                     Styles ? FE.tipks : uint16_t(0), FE.tolst, D});
    else if (FE.tipl != LineTypeHidden)
      DrawDugTl(1, Editor().DrawSettings.SysColor, 100, D, 0, 0);
  }
  void Circle(const OKR& O)
  {
    if (FCommit)
      AddOkr(WriteTarget(), TOkrSpec{FE.ColorEl, FE.tipl, O, FE.tolst});
    else if (FE.tipl != LineTypeHidden)
      DrawRubberCircle(O.pl1, Pnt{O.pl1.xp, O.pl1.yp + O.RO});
  }
  // The connector of an angular stretch from From to To: a line, or the arc about Pc
  // that follows the turn (counter-clockwise when Ccw).
  void Connector(const Pnt& From, const Pnt& To, bool Straight, const Pnt& Pc, bool Ccw)
  {
    if (Straight)
      Line(LIN{From, To}, false);
    else
      Arc(DUGA{Ccw, From, To, Pc}, false);
  }

private:
  const TElement& FE;
  bool FCommit;
};

// The moves of the three window stretches as one kind of step.
struct TMove {
  enum Kind { Shift, Turn } K = Shift;
  double dx = 0, dy = 0;
  Pnt pc;
  double fi = 0;

  Pnt operator()(const Pnt& P) const { return K == Shift ? StretchShifted(P, dx, dy) : StretchTurned(P, pc, fi); }
  // The centre moves with the ends. A shift or turn never mirrors, so the direction flag ORN stays
  // valid.
  DUGA operator()(const DUGA& D) const { return DUGA{D.ORN, (*this)(D.pl1), (*this)(D.pl2), (*this)(D.pl3)}; }
};

// Collects points, at most ten, leaving out one equal to a point already held: a
// window corner on the curve is met by two edges but cuts the curve once.
class TPointList {
public:
  void Add(const Pnt& P)
  {
    if (FPoints.size() >= 10)
      return;
    for (const Pnt& q : FPoints)
      if (PntEqual(q, P))
        return;
    FPoints.push_back(P);
  }
  // Skips both the duplicate test and the limit; used for an arc's first end, which must be entry
  // 0.
  void AddAlways(const Pnt& P) { FPoints.push_back(P); }
  std::vector<Pnt>& Points() { return FPoints; }

private:
  std::vector<Pnt> FPoints;
};

// The sweep from the arc's first end to P along the arc; 0 at the first end.
double SweepTo(const DUGA& D, const Pnt& P)
{
  // Equal ends are answered here, so DugaSweepAngle is not asked about an arc that starts and ends
  // at one point.
  if (PntEqual(D.pl1, P))
    return 0;
  return DugaSweepAngle(DUGA{D.ORN, D.pl1, P, D.pl3});
}

// An arc through new ends that keeps the sweep of the old one: its centre lies at the
// old distance from the chord, scaled with the chord.
DUGA RefitArc(const DUGA& Old, const Pnt& S, const Pnt& E)
{
  const double a = PntDistance(Old.pl1, Old.pl2) / 2;
  const double r = PntDistance(Old.pl3, Old.pl1);
  // Distance of the centre from the chord. Half chord 3 and radius 5 give h = 4; a new half chord
  // of 6 gives hn = 8 and so radius 10 with the same sweep. The fabs keeps rounding on a half
  // circle, where r equals a, from putting a negative number under the root.
  const double h = std::sqrt(std::fabs(r * r - a * a));
  const double an = PntDistance(S, E) / 2;
  const double hn = a > 0 ? h * an / a : 0;
  const Pnt m = MiddlePnt(S, E);
  const double dir = PntAngle(S, E) + std::numbers::pi / 2;
  const DUGA first{Old.ORN, S, E, PolarPnt(m, dir, hn)};
  const DUGA second{Old.ORN, S, E, PolarPnt(m, dir, -hn)};
  // The centre may lie on either side of the chord. With ORN fixed, one side gives the short way
  // round and the other the long way, so the old sweep decides.
  return ValuesEqual(DugaSweepAngle(first), DugaSweepAngle(Old)) ? first : second;
}

// The pieces of an arc (or a whole circle cut at the window edges) under a window
// stretch; the arc connectors of an angular stretch when Straight is false.
void StretchArcPieces(const TElement& E, const DUGA& D, const TMove& M, bool Commit, bool Straight)
{
  TWindow w;
  TPieces out(E, Commit);
  TPointList list;
  list.AddAlways(D.pl1);
  for (const LIN& edge : w.Edges()) {
    uint8_t code = 0;
    Pnt pa, pb;
    IntersectDugaLin(D, edge, code, pa, pb);
    // A single hit is returned in pb; pa counts only when there are two.
    if (code == 1 || code == 2)
      list.Add(pb);
    if (code == 2)
      list.Add(pa);
  }
  std::vector<Pnt>& pts = list.Points();
  // No cut apart from the first end: the arc is kept or moved whole, depending on where that end
  // lies.
  if (pts.size() == 1) {
    out.Arc(InStretchWindow(D.pl1) ? M(D) : D, true);
    return;
  }
  if (std::none_of(pts.begin(), pts.end(), [&](const Pnt& q) { return PntEqual(q, D.pl2); }))
    pts.push_back(D.pl2);
  // The cuts were found edge by edge, so they are put in order along the arc. Entry 0 stays out of
  // the sort because the pieces must start at the first end.
  std::stable_sort(pts.begin() + 1, pts.end(),
                   [&](const Pnt& a, const Pnt& b) { return SweepTo(D, a) < SweepTo(D, b); });
  bool inside = false;
  // Only the first piece is tested, at its middle, because its ends may lie on the border; each
  // further cut switches sides. For an arc that starts outside and is cut at A and B, this gives
  // the piece up to A, a connector from A to its image, the moved piece, a connector back to B and
  // the rest.
  for (size_t k = 0; k + 1 < pts.size(); ++k) {
    const DUGA piece{D.ORN, pts[k], pts[k + 1], D.pl3};
    if (k == 0)
      inside = InStretchWindow(DugaMiddle(piece));
    else
      inside = !inside;
    if (k > 0) {
      // Joins the boundary point and its image, following the turn.
      const Pnt p = pts[k], q = M(pts[k]);
      if (inside)
        out.Connector(p, q, Straight, M.pc, M.fi > 0);
      else
        out.Connector(q, p, Straight, M.pc, M.fi < 0);
    }
    out.Arc(inside ? M(piece) : piece, true);
  }
}

void StretchCirclePieces(const TElement& E, const OKR& O, const TMove& M, bool Commit, bool Straight)
{
  TWindow w;
  TPieces out(E, Commit);
  const Pnt c = O.pl1;
  const double r = O.RO;
  const Pnt quad[] = {{c.xp - r, c.yp}, {c.xp + r, c.yp}, {c.xp, c.yp + r}, {c.xp, c.yp - r}};
  // The window is axis-parallel, so when the four extreme points are inside, the whole circle is.
  // It then moves as a circle, with its radius unchanged.
  if (std::all_of(std::begin(quad), std::end(quad), InStretchWindow)) {
    out.Circle(OKR{M(c), r});
    return;
  }
  TPointList list;
  for (const LIN& edge : w.Edges()) {
    uint8_t code = 0;
    Pnt pa, pb;
    IntersectOkrLin(O, edge, code, pa, pb);
    if (code == 1 || code == 2)
      list.Add(pb);
    if (code == 2)
      list.Add(pa);
  }
  const std::vector<Pnt>& pts = list.Points();
  // No edge is met, so the circle surrounds the window or lies away from it and stays as it is.
  if (pts.empty()) {
    out.Circle(O);
    return;
  }
  const size_t n = pts.size();
  // Nothing is sorted here: the arcs rely on the cuts coming counter-clockwise, as the edges do.
  // The modulo closes the ring from the last cut to the first. Each cut is the end of exactly one
  // arc, so it gets exactly one connector, always drawn from its image back to the cut.
  for (size_t k = 0; k < n; ++k) {
    const Pnt& from = pts[k];
    const Pnt& to = pts[(k + 1) % n];
    const DUGA arc{true, from, to, c};
    out.Arc(InStretchWindow(DugaMiddle(arc)) ? M(arc) : arc, false);
    out.Connector(M(to), to, Straight, M.pc, M.fi < 0);
  }
}

// The line clipped to the window: false when no part of it is inside.
bool ClipToWindow(const LIN& L, Pnt& A, Pnt& B)
{
  const TEditorContext& c = Editor();
  // A and B start as the line's ends and are cut back by ClipLine. Callers compare them with the
  // original ends: an unchanged one was inside the window.
  A = L.pl1;
  B = L.pl2;
  return ClipLine(c.KomPnt[1], c.KomPnt[2], A, B);
}

void TextBoxPreview(const TText& T, const Pnt& Start)
{
  Pnt c1, c2, c3, c4;
  T.BoxCorners(Start, T.Tte.nakstr, c1, c2, c3, c4);
  DrawRubberLine(c1, c2);
  DrawRubberLine(c2, c3);
  DrawRubberLine(c3, c4);
  DrawRubberLine(c4, c1);
}

} // namespace

// ---- lines

void TLin::LinRN(bool gde, double dx, double dy)
{
  TPieces out(*this, gde);
  const Pnt p1 = Tli.pl1, p2 = Tli.pl2;
  Pnt a, b;
  if (!ClipToWindow(Tli, a, b)) {
    out.Line(Tli, true);
    return;
  }
  const bool in1 = PntEqual(a, p1), in2 = PntEqual(b, p2);
  const Pnt as = StretchShifted(a, dx, dy), bs = StretchShifted(b, dx, dy);
  // A sideways shift breaks the line. For (0,0)-(10,0) with the window from x = 4 past the second
  // end, a shift of (0,2) gives (0,0)-(4,0), (4,0)-(4,2) and (4,2)-(10,2). A shift of (3,0) keeps
  // it one line and the code further down lengthens it to (0,0)-(13,0).
  if (!PntOnLine(as, p1, p2)) {
    if (!in1) {
      out.Line(LIN{p1, a}, true);
      out.Line(LIN{a, as}, true);
    }
    out.Line(LIN{as, bs}, true);
    if (!in2) {
      out.Line(LIN{bs, b}, true);
      out.Line(LIN{b, p2}, true);
    }
    return;
  }
  // The stretch runs along the line.
  if (in1 && in2)
    out.Line(LIN{StretchShifted(p1, dx, dy), StretchShifted(p2, dx, dy)}, true);
  else if (in2)
    out.Line(LIN{p1, bs}, true);
  else if (in1)
    out.Line(LIN{as, p2}, true);
  else
    out.Line(Tli, true);
}

// Each end is tested by itself and the line is never cut, so a line that only passes through the
// window keeps its geometry.
void TLin::PntRN(bool gde, double dx, double dy)
{
  LIN l = Tli;
  if (InStretchWindow(l.pl1))
    l.pl1 = StretchShifted(l.pl1, dx, dy);
  if (InStretchWindow(l.pl2))
    l.pl2 = StretchShifted(l.pl2, dx, dy);
  TPieces(*this, gde).Line(l, true);
}

void TLin::EditPnt(bool gde, const Pnt& p1, const Pnt& p2)
{
  LIN l = Tli;
  // Any value other than LineSecond drags the first end.
  if (DragEnds == TDragEnds::LineSecond)
    l.pl2 = p2;
  else
    l.pl1 = p1;
  if (!gde) {
    if (tipl != LineTypeHidden)
      DrawRubberLine(l.pl1, l.pl2);
    return;
  }
  // Must come before Tli changes, so that it still works on the old ends.
  Delete();
  // A line dragged onto itself or out of range keeps its old ends.
  if (std::isfinite(l.pl1.xp) && std::isfinite(l.pl1.yp) && std::isfinite(l.pl2.xp) && std::isfinite(l.pl2.yp) &&
      PntDistance(l.pl1, l.pl2) >= MinDraftLength) {
    Tli = l;
    // tc is derived from Tli and has to be renewed with it.
    tc = LinMiddle(Tli);
  }
  if (!Editor().NotDraw)
    Draw();
}

// Has no preview: the pieces are always written. The connectors run in drawing order, out from a
// to its image and back from the image of b, hence the opposite signs of fi. Line styles survive
// only when the window misses the line.
void TLin::UglRN(const Pnt& pc, double fi, bool vs_lin)
{
  TPieces out(*this, true);
  const Pnt p1 = Tli.pl1, p2 = Tli.pl2;
  Pnt a, b;
  if (!ClipToWindow(Tli, a, b)) {
    out.Line(Tli, true);
    return;
  }
  const bool in1 = PntEqual(a, p1), in2 = PntEqual(b, p2);
  const Pnt at = StretchTurned(a, pc, fi), bt = StretchTurned(b, pc, fi);
  if (!in1) {
    out.Line(LIN{p1, a}, false);
    out.Connector(a, at, vs_lin, pc, fi > 0);
  }
  out.Line(LIN{at, bt}, false);
  if (!in2) {
    out.Connector(bt, b, vs_lin, pc, fi < 0);
    out.Line(LIN{b, p2}, false);
  }
}

// Pushes just the ends inside the window. Cut points serve only to recognise those ends, so the
// line stays in one piece.
void TLin::RadRN(const Pnt& pc, double dr)
{
  TPieces out(*this, true);
  Pnt a, b;
  if (!ClipToWindow(Tli, a, b)) {
    out.Line(Tli, true);
    return;
  }
  LIN l = Tli;
  if (PntEqual(a, l.pl1))
    l.pl1 = StretchPushed(l.pl1, pc, dr);
  if (PntEqual(b, l.pl2))
    l.pl2 = StretchPushed(l.pl2, pc, dr);
  out.Line(l, true);
}

// ---- circles

void TOkr::LinRN(bool gde, double dx, double dy)
{
  StretchCirclePieces(*this, TOk, TMove{TMove::Shift, dx, dy, {}, 0}, gde, true);
}

void TOkr::PntRN(bool gde, double dx, double dy)
{
  OKR o = TOk;
  if (InStretchWindow(o.pl1))
    o.pl1 = StretchShifted(o.pl1, dx, dy);
  TPieces(*this, gde).Circle(o);
}

void TOkr::UglRN(const Pnt& pc, double fi, bool vs_lin)
{
  StretchCirclePieces(*this, TOk, TMove{TMove::Turn, 0, 0, pc, fi}, true, vs_lin);
}

void TOkr::RadRN(const Pnt& pc, double dr)
{
  OKR o = TOk;
  // A circle about pc changes its radius, any other one moves away at the same size. With radius 5
  // and dr = -6 the radius would be -1, and AddOkr makes no element.
  if (PntEqual(o.pl1, pc))
    o.RO += dr;
  else
    o.pl1 = StretchPushed(o.pl1, pc, dr);
  TPieces(*this, true).Circle(o);
}

// ---- arcs

void TDug::LinRN(bool gde, double dx, double dy)
{
  StretchArcPieces(*this, Tdu, TMove{TMove::Shift, dx, dy, {}, 0}, gde, true);
}

// With both ends inside the arc moves rigidly; with one inside it is refitted, which keeps the
// sweep but changes the radius; with none it is passed on as it was.
void TDug::PntRN(bool gde, double dx, double dy)
{
  const bool in1 = InStretchWindow(Tdu.pl1), in2 = InStretchWindow(Tdu.pl2);
  DUGA d = Tdu;
  if (in1 && in2)
    d = TMove{TMove::Shift, dx, dy, {}, 0}(Tdu);
  else if (in1 || in2)
    d = RefitArc(Tdu, in1 ? StretchShifted(Tdu.pl1, dx, dy) : Tdu.pl1, in2 ? StretchShifted(Tdu.pl2, dx, dy) : Tdu.pl2);
  TPieces(*this, gde).Arc(d, true);
}

void TDug::EditPnt(bool gde, const Pnt& p1, const Pnt& p2)
{
  Pnt s = Tdu.pl1, e = Tdu.pl2;
  if (DragEnds == TDragEnds::ArcSecond) {
    e = p2;
  } else if (DragEnds == TDragEnds::ArcBoth) {
    s = p1;
    e = p2;
  } else {
    s = p1;
  }
  const DUGA d = RefitArc(Tdu, s, e);
  if (!gde) {
    if (tipl != LineTypeHidden)
      DrawDugTl(1, Editor().DrawSettings.SysColor, 100, d, 0, 0);
    return;
  }
  // Cleared only on the final call, since a preview must leave it set for the next call to pick
  // the same ends.
  DragEnds = TDragEnds::None;
  Delete();
  // Ends dragged onto each other would make no arc: the old one stays.
  const bool finite = std::isfinite(d.pl3.xp) && std::isfinite(d.pl3.yp) && std::isfinite(s.xp) &&
                      std::isfinite(s.yp) && std::isfinite(e.xp) && std::isfinite(e.yp);
  // The refit above runs on unchecked ends, so its centre is tested for finite values along with
  // them.
  if (finite && !PntEqual(s, e)) {
    Tdu = d;
    tc = DugaMiddle(Tdu);
  }
  if (!Editor().NotDraw)
    Draw();
}

void TDug::UglRN(const Pnt& pc, double fi, bool vs_lin)
{
  StretchArcPieces(*this, Tdu, TMove{TMove::Turn, 0, 0, pc, fi}, true, vs_lin);
}

void TDug::RadRN(const Pnt& pc, double dr)
{
  DUGA d = Tdu;
  d.pl1 = StretchPushed(Tdu.pl1, pc, dr);
  d.pl2 = StretchPushed(Tdu.pl2, pc, dr);
  // An arc centred on pc keeps its centre, as both ends move along its own radii. Otherwise the
  // radius grows with the chord: chord 6, radius 5 and a new chord of 9 give r = 7.5 and h = 6. Of
  // the two possible centres the one nearer the old centre is taken.
  if (!PntEqual(Tdu.pl3, pc)) {
    const double chord = PntDistance(Tdu.pl1, Tdu.pl2);
    const double chordNew = PntDistance(d.pl1, d.pl2);
    const double r = PntDistance(Tdu.pl3, Tdu.pl1) * (chord > 0 ? chordNew / chord : 1);
    const double an = chordNew / 2;
    const double h = std::sqrt(std::max(0.0, r * r - an * an));
    const Pnt m = MiddlePnt(d.pl1, d.pl2);
    const double dir = PntAngle(d.pl1, d.pl2) + std::numbers::pi / 2;
    const Pnt first = PolarPnt(m, dir, h), second = PolarPnt(m, dir, -h);
    d.pl3 = PntDistance(first, Tdu.pl3) < PntDistance(second, Tdu.pl3) ? first : second;
  }
  TPieces out(*this, true);
  out.Arc(d, false);
}

// ---- texts: they move whole

void TText::LinRN(bool gde, double dx, double dy)
{
  const Pnt start = StretchShifted(Tte.tp, dx, dy);
  if (gde)
    AddMoved(false, start, Tte.nakstr);
  else
    TextBoxPreview(*this, start);
}

void TText::PntRN(bool gde, double dx, double dy)
{
  LinRN(gde, dx, dy);
}

// Only the start point travels round pc; the text keeps its own slope, and the connector flag has
// no use here.
void TText::UglRN(const Pnt& pc, double fi, bool)
{
  AddMoved(false, StretchTurned(Tte.tp, pc, fi), Tte.nakstr);
}

void TText::RadRN(const Pnt& pc, double dr)
{
  AddMoved(false, StretchPushed(Tte.tp, pc, dr), Tte.nakstr);
}
