/*
 * Builds the extension lines, the dimension line and the measured value from the command points,
 * either as rubber bands or as written elements. Linear layouts first solve the geometry for one
 * of two modes, perpendicular or parallel to the measured points, then choose arrows and line
 * types and write. The results stay in the builder state: PrimitivTek holds the text's line and
 * the value, while PrimitivAux and PrimitivExt1 carry a series from one dimension to the next. For
 * angles LayoutAngularArc must come first, then the ordering that sets DimAngle, then
 * CheckAngularTextFits.
 */
#include "draftcmds/dimensions/DimensionLines.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/dimensions/DimensionLayout.h"
#include "draftcmds/dimensions/DimensionSupport.h"

#include <cmath>
#include <numbers>

namespace {

using DimensionSupport::operator*;
using DimensionSupport::Scale;
using DimensionSupport::U;

constexpr double Pi = std::numbers::pi;
constexpr int ThinLine = 2, HiddenLine = 10;
constexpr uint16_t ArrowInside = 1, ArrowOutside = 2, Dot = 4;

double Dot2(const Pnt& A, const Pnt& B)
{
  return A.xp * B.xp + A.yp * B.yp;
}

// The foot of P on the line through A along Dir (A itself for a zero direction).
Pnt Foot(const Pnt& A, const Pnt& Dir, const Pnt& P)
{
  const double dd = Dot2(Dir, Dir);
  // Without this test coinciding points would cause a division by zero.
  if (dd == 0)
    return A;
  return A + (Dot2(P - A, Dir) / dd) * Dir;
}

// The common point of the lines through A along U1 and through B along U2; False for
// parallel lines.
bool Meet(const Pnt& A, const Pnt& U1, const Pnt& B, const Pnt& U2, Pnt& P)
{
  // Solves A + s * U1 = B + t * U2 for s; the directions need not have unit length. For A (0, 0)
  // along (1, 0) and B (3, 4) along (0, 1), det is -1, s is 3 and P is (3, 0). P is untouched on
  // failure, so callers preset it with a fallback.
  const double det = U2.xp * U1.yp - U1.xp * U2.yp;
  if (std::abs(det) < 1e-12)
    return false;
  const Pnt w = B - A;
  const double s = (U2.xp * w.yp - w.xp * U2.yp) / det;
  P = A + s * U1;
  return true;
}

bool OnLineThrough(const TEditorContext& C, const Pnt& P, const Pnt& A, const Pnt& B)
{
  // Coinciding points define no line, and the callers then take their special case for any P.
  if (PntEqual(A, B))
    return true;
  return PntDistance(P, Foot(A, B - A, P)) <= C.Eps2D;
}

void Write(const TEditorContext& C, const LIN& L, int LineType, uint16_t StartStyle = 0, uint16_t EndStyle = 0)
{
  AddLin(WriteTarget(), TLinSpec{.Color = C.ColorTek,
                                 .LineType = LineType,
                                 .Seg = L,
                                 .EndStyle = EndStyle,
                                 .StartStyle = StartStyle});
}

// Lengthened by Delta beyond its second point.
LIN Lengthened(LIN L, double Delta)
{
  // A line of zero length has no direction to extend along.
  if (!PntEqual(L.pl1, L.pl2))
    ExtendLin(L, Delta);
  return L;
}

bool CanvasOn(const TEditorContext& C)
{
  return C.CanvasTek != nullptr;
}

} // namespace

void WriteLinearDimensionLines(TEditorContext& C, bool Commit, int Mode, int Type1, int Type2)
{
  TEditorScope scope(C);
  TEditorContext& c = C;
  TDimBuilderState& b = c.Dim;
  const Pnt p1 = c.KomPnt[1], p2 = c.KomPnt[2], d = c.KomPnt[3];
  LIN e1, e2, dl;
  bool degenerate = false;
  // The dimension line lies on the measured points themselves. This is accepted when the points
  // coincide or the third equals the second; otherwise nothing is drawn and the state stays
  // unchanged.
  if (OnLineThrough(c, d, p1, p2)) {
    if (PntEqual(p1, p2))
      dl = {d, d};
    else if (PntEqual(p2, d))
      dl = {p2, p1};
    else
      return;
    degenerate = true;
    e2 = {p2, d};
    e1 = {p1, p1};
  } else if (!b.DimParallel) {
    e2 = {p2, d};
    // The first extension line runs parallel to the second, and the dimension line is
    // perpendicular to both. Points (0, 0) and (10, 5) with d at (10, 20) give f1 at (0, 20) and
    // the value 10.
    const Pnt f1 = Foot(p1, d - p2, d);
    e1 = {p1, f1};
    if (PntEqual(p1, f1))
      e1.pl2 = p1 + 0.1 * U(PntAngle(p2, d));
    dl = {d, f1};
  } else {
    e2 = {p2, d};
    Pnt f1 = p1;
    // Here the dimension line is parallel to the measured points: (0, 0) and (3, 4) with d at (3,
    // 14) give f1 at (0, 10) and the value 5.
    Meet(d, p2 - p1, p1, d - p2, f1);
    e1 = {p1, f1};
    dl = {d, f1};
  }
  if (!Commit) {
    DrawRubberLine(e2.pl1, e2.pl2);
    DrawRubberLine(e1.pl1, e1.pl2);
    DrawRubberLine(dl.pl1, dl.pl2);
    b.PrimitivTek.L = dl;
    return;
  }
  const double n = PntDistance(dl.pl1, dl.pl2);
  uint16_t start = c.ParRaz80.strraz, end = Mode == 3 ? Dot : c.ParRaz80.strraz;
  // With arrows of 4 at scale 1 a line of 8 turns them outside, while one of 9 keeps them inside.
  if (n <= 2 * c.ParRaz80.strrazmm / Scale()) {
    // No room for two arrows between the extension lines.
    if (start == ArrowInside)
      start = ArrowOutside;
    if (end == ArrowInside)
      end = ArrowOutside;
    if (Mode == 3)
      start = Dot;
  }
  int t1 = ThinLine, t2 = ThinLine;
  const double gap = b.DimTextGap;
  const double across = PntAngle(dl.pl1, dl.pl2) + Pi / 2;
  if (degenerate) {
    // A zero value has both extension lines in one place, so the second is moved 0.2 aside and the
    // first gets HiddenLine. In the other case both become short strokes across the line. Either
    // way two extension lines are written before the dimension line.
    if (n == 0) {
      e1 = e2;
      e2 = {e2.pl1 + 0.2 * U(across), e2.pl2 + 0.2 * U(across)};
      t1 = HiddenLine;
    } else {
      e1 = {e1.pl1, e1.pl1 + gap * U(across)};
      e2 = {e2.pl1, e2.pl1 + gap * U(across)};
      t1 = t2 = HiddenLine;
    }
  } else {
    e1 = Lengthened(e1, gap);
    e2 = Lengthened(e2, gap);
  }
  // Comes last, so the caller's types also replace those chosen for the special cases.
  if (Mode == 1) {
    t1 = Type1;
    t2 = Type2;
  }
  Write(c, e1, t1);
  Write(c, e2, t2);
  Write(c, dl, ThinLine, start, end);
  b.PrimitivTek.L = dl;
  if (b.PrimitivTek.npr == 0)
    b.PrimitivExt1.L = e1;
  b.PrimitivTek.MIN = n;
  // The text's line now runs from the dimension line along the lengthened part of the second
  // extension line.
  if (Mode == 3)
    b.PrimitivTek.L.pl2 = e2.pl2;
}

void LayoutLinearDimension(TEditorContext& C, bool Commit, uint16_t StartStyle, uint16_t EndStyle, bool& Ok)
{
  TEditorScope scope(C);
  TEditorContext& c = C;
  TDimBuilderState& b = c.Dim;
  const Pnt p1 = c.KomPnt[1], p2 = c.KomPnt[2], d = c.KomPnt[3];
  Ok = false;
  if (OnLineThrough(c, d, p1, p2))
    return;
  // PrimitivTek.npr is only read here; the caller has to raise it after the first dimension of a
  // series.
  const bool first = b.PrimitivTek.npr == 0;
  LIN e1, e2, dl;
  Pnt f;
  if (first) {
    e1 = {p1, p2};
    if (!b.DimParallel) {
      // With the first extension line from (0, 0) to (0, 20) and d at (10, 5), f is (10, 20) and
      // the value 10.
      f = Foot(d, p2 - p1, p2);
    } else {
      f = p2;
      Meet(d, p2 - p1, p2, d - p1, f);
    }
    e2 = {d, f};
    dl = {f, p2};
    if (!Commit && CanvasOn(c))
      DrawRubberLine(e1.pl1, e1.pl2);
  } else {
    const LIN& prev = b.PrimitivAux.L;
    if (!b.DimParallel) {
      f = Foot(prev.pl1, prev.pl2 - prev.pl1, d);
    } else {
      f = d;
      Meet(prev.pl1, prev.pl2 - prev.pl1, d, b.PrimitivExt1.L.pl2 - b.PrimitivExt1.L.pl1, f);
    }
    e2 = {d, f};
    // Subtype 2 measures from the previous foot, the others from the base shared by the series.
    // For a base at 0 and feet at 10 and 25 the second value is 15 or 25.
    const Pnt base = b.DimSubtype == 2 ? prev.pl1 : prev.pl2;
    dl = {f, base};
    // A series does not turn back against its direction.
    const Pnt way = f - base, dir = b.PrimitivExt1.pl;
    // Compared by component: against a direction of (10, 0), a step of (-3, 0) gives -30 and is
    // refused with Ok still False.
    if (way.xp * dir.xp < 0 || way.yp * dir.yp < 0)
      return;
  }
  Ok = true;
  if (!Commit) {
    DrawRubberLine(dl.pl1, dl.pl2);
    DrawRubberLine(e2.pl1, e2.pl2);
  } else {
    const double eps = c.Eps2D;
    if (first) {
      b.PrimitivExt1.L = e1;
      Pnt dir = f - p2;
      // Rounding noise in a component would otherwise count as a direction and refuse valid later
      // points.
      if (std::abs(dir.xp) <= eps)
        dir.xp = 0;
      if (std::abs(dir.yp) <= eps)
        dir.yp = 0;
      b.PrimitivExt1.pl = dir;
    }
    e1 = b.PrimitivExt1.L;
    // With subtype 2 the stored line is the previous second one, already lengthened; extending it
    // again would make it grow along the series.
    if (first)
      e1 = Lengthened(e1, b.DimTextGap);
    e2 = Lengthened(e2, b.DimTextGap);
    Write(c, e1, ThinLine);
    Write(c, e2, ThinLine);
    // Taken just before the dimension line is added, so it is that line's index, which the shelf
    // layout uses to replace it.
    b.PrimitivTek.adres = WriteTarget().Count();
    Write(c, dl, ThinLine, StartStyle, EndStyle);
    b.PrimitivAux.L = dl;
    if (b.DimSubtype == 2) {
      b.PrimitivTek.L = dl;
      b.PrimitivExt1.L = e2;
    } else {
      b.PrimitivTek.L = {f, e2.pl2};
      b.PrimitivTek.pl = e2.pl2;
    }
  }
  // Applies to previews too; a kept value is not overwritten by the measured one.
  if (!b.DimValueKept)
    b.PrimitivTek.MIN = PntDistance(dl.pl1, dl.pl2);
}

void WriteRadialDimensionLine(TEditorContext& C, bool Commit)
{
  TEditorScope scope(C);
  TEditorContext& c = C;
  TDimBuilderState& b = c.Dim;
  const Pnt centre = b.PrimitivTek.pl;
  const double r = b.PrimitivTek.max;
  const double a = PntAngle(centre, c.KomPnt[0]);
  const LIN dl{centre + r * U(a), centre - r * U(a)};
  if (Commit) {
    const double d = 2 * r;
    uint16_t style = c.ParRaz80.strraz;
    // At scale 1 a radius of 5 gives 10 and turns the arrows outside; a radius of 6 gives 12 and
    // leaves them.
    if (style == ArrowInside && 11 / Scale() > d)
      style = ArrowOutside;
    Write(c, dl, ThinLine, style, style);
    b.PrimitivTek.MIN = d;
  } else {
    DrawRubberLine(dl.pl1, dl.pl2);
  }
  b.PrimitivTek.L = dl;
}

void LayoutAngularArc(TEditorContext& C, const DUGA& Arc)
{
  TEditorScope scope(C);
  TDimBuilderState& b = C.Dim;
  const double sweep = DugaSweepAngle(Arc);
  const Pnt m = DugaMiddle(Arc);
  const double r = PntDistance(Arc.pl3, Arc.pl1);
  const double degrees = sweep * 180 / Pi;
  b.PrimitivTek.MIN = degrees;
  const Pnt chord = Arc.pl2 - Arc.pl1;
  // At a half circle the radii are parallel to the tangent and have no common point with it, so
  // the small tolerance keeps that case here. The line is then a tangent stretch of one radius
  // either way.
  if (degrees - 180 < 0.001) {
    const double ca = PntAngle(Arc.pl1, Arc.pl2);
    b.PrimitivTek.L = {m + r * U(ca), m - r * U(ca)};
  } else {
    // Beyond a half circle the tangent at the middle meets the radii lines.
    Pnt q1 = Arc.pl1, q2 = Arc.pl2;
    Meet(m, chord, Arc.pl3, Arc.pl1 - Arc.pl3, q1);
    Meet(m, chord, Arc.pl3, Arc.pl2 - Arc.pl3, q2);
    b.PrimitivTek.L = {q1, q2};
  }
  b.PrimitivExt1.D = Arc;
  // The sweep is kept in radians here, while PrimitivTek.MIN holds degrees.
  b.PrimitivExt1.MIN = sweep;
  b.DimValueKept = true;
}

void CheckAngularTextFits(TEditorContext& C, const DUGA& Arc)
{
  TEditorScope scope(C);
  TEditorContext& c = C;
  TDimBuilderState& b = c.Dim;
  // Needs the line and value left by LayoutAngularArc and a matching DimAngle.
  CalcDimensionTextPos(c, b.PrimitivTek.L);
  const double R = PntDistance(Arc.pl3, Arc.pl1);
  const double span = b.PrimitivTek.MIN < 180.001 ? 2 * R : PntDistance(Arc.pl1, Arc.pl2);
  const double r = R - b.DimTextGap;
  const double a = b.DimAngle;
  const double h = c.ParRaz80.htxtrn / Scale();
  const double spare = 4 / Scale();
  const LIN radius{Arc.pl3, Arc.pl2};
  // Whether T's baseline passes inside the circle; then T moves outward by the
  // sagitta of its half width, along Normal.
  auto inside = [&](Primitiv& T, const Pnt& Normal) {
    const Pnt foot = Foot(T.pl, U(a), Arc.pl3);
    if (PntDistance(foot, Arc.pl3) >= R)
      return false;
    // A text too wide for the arc is left in place and sent to a shelf.
    if (spare + T.MIN >= span) {
      b.DimOnShelf = true;
      return false;
    }
    const double half = T.MIN / 2;
    const double under = r * r - half * half;
    // With r of 50 and a half width of 14 the root is 48, so the text moves out by 2. The lower
    // bound of 0 keeps the root defined for a half width above r.
    T.pl = T.pl + (r - std::sqrt(std::max(under, 0.0))) * Normal;
    return true;
  };
  auto crosses = [&](const LIN& S) {
    uint8_t code = 0;
    Pnt p;
    IntersectLinSegments(S, radius, code, p);
    return code == 1;
  };
  Primitiv& t1 = b.PrimitivText1;
  if (inside(t1, U(a + Pi / 2))) {
    // The first text is tested along its top edge, the second along its baseline.
    const Pnt top = t1.pl + (h + b.DimTextGap) * U(a + Pi / 2);
    if (crosses({top, top + (spare + t1.MIN) * U(a)}))
      b.DimOnShelf = true;
    else if (R <= h + b.DimTextGap)
      b.DimOnShelf = true;
  }
  Primitiv& t2 = b.PrimitivText2;
  // DimOnShelf is set but never cleared here, so an earlier True also skips the second text.
  if (!b.DimOnShelf && !t2.tt.txt.empty() && inside(t2, U(a - Pi / 2))) {
    if (crosses({t2.pl, t2.pl + (spare + t2.MIN) * U(a)}))
      b.DimOnShelf = true;
  }
}
