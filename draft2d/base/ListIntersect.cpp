/*
 * Collects the crossings of one line, circle or arc with the elements of draft lists, then uses
 * them to split a line or to pick the piece of a curve around a point. IntersectPrmWithList fills
 * a Tmas with raw crossings; PeresLinObl and the Urez functions add the curve's own ends or close
 * the circle, sort by the key in fi and take neighbouring points as pieces. PntInObl takes another
 * path and counts ray crossings without a Tmas. Comparisons use the tolerance of the current
 * editor context.
 */
#include "draft2d/base/ListIntersect.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// SkipFirst compares Q with item 0 alone; other duplicates stay in the list. It is set for arcs,
// where UrezDug has put the arc's start in item 0: a crossing on that start would get a sweep near
// 2pi from DugaSweepAngle and sort to the wrong end.
void AddPoint(Tmas& Points, const Pnt& Q, bool SkipFirst)
{
  if (SkipFirst && Points.Count() > 0 && PntEqual(Q, Points[0].tp))
    return;
  Points.Add(Q);
}

// Sorts the points along a segment: by x, or by y for a vertical one; equal keys
// keep their order.
void SortAlongLin(Tmas& Points, const LIN& L)
{
  // The key is the bare coordinate, so the order rises in x or y whichever way L was drawn: for L
  // from (10, 0) to (0, 0) the end pl2 comes first.
  const bool byX = std::abs(L.pl1.xp - L.pl2.xp) >= Editor().Eps2D;
  for (int i = 0; i < Points.Count(); ++i)
    Points[i].fi = byX ? Points[i].tp.xp : Points[i].tp.yp;
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i + 1 < Points.Count(); ++i)
      if (Points[i + 1].fi < Points[i].fi) {
        std::swap(Points[i], Points[i + 1]);
        swapped = true;
      }
  }
}

// Whole items are swapped, so fi travels with its point. The strict comparison leaves equal keys
// alone, which also lets the loop end.
void SortByFi(Tmas& Points)
{
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i + 1 < Points.Count(); ++i)
      if (Points[i + 1].fi < Points[i].fi) {
        std::swap(Points[i], Points[i + 1]);
        swapped = true;
      }
  }
}

void IntersectLists(std::span<const IDraftElemList* const> Lists, const Primitiv& Prm, const Pnt& P, Tmas& Points)
{
  // Gathered because the call needs it, then dropped; the callers test P against the finished
  // pieces instead.
  bool touch = false;
  for (const IDraftElemList* list : Lists)
    if (list)
      IntersectPrmWithList(*list, Prm, P, touch, true, 0, Points);
}

// Half-open crossings of the ray from P to the right with the pieces of one list: a
// piece crosses when one end lies above the ray and the other not.
void CountCrossings(const IDraftElemList& List, const Pnt& P, int& Crossings, bool& Touch)
{
  // With P at y 5, a piece from 0 to 5 does not cross and the next from 5 to 10 does, so their
  // shared vertex counts once. A level piece has both ends on the same side and does not count.
  const double py = P.yp;
  const auto crossLevel = [&](double y0, double y1) { return (y0 > py) != (y1 > py); };
  const int n = List.Count();
  // Crossings and Touch are shared with the nested calls, so a touch found inside a block also
  // ends the outer loop.
  for (int i = 0; i < n && !Touch; ++i) {
    const TDraftElemView e = List.Element(i);
    switch (e.Type) {
    case ElemSpline:
    case ElemBlock:
      if (e.Content)
        CountCrossings(*e.Content, P, Crossings, Touch);
      break;
    case ElemLine: {
      if (PntOnLin(P, e.L)) {
        Touch = true;
        break;
      }
      const Pnt& a = e.L.pl1;
      const Pnt& b = e.L.pl2;
      // The level test comes first because it rules out a zero divisor. For a (0, 0), b (4, 8) and
      // py 2 the crossing lies at x = 0 + 2 * 4 / 8 = 1.
      if (crossLevel(a.yp, b.yp) && a.xp + (py - a.yp) * (b.xp - a.xp) / (b.yp - a.yp) > P.xp)
        ++Crossings;
      break;
    }
    case ElemCircle: {
      if (PntOnOkr(P, e.O)) {
        Touch = true;
        break;
      }
      const double yc = e.O.pl1.yp;
      const double r = e.O.RO;
      // Two halves, each running from the top to the bottom.
      if (crossLevel(yc + r, yc - r)) {
        // Half the chord at the height of the ray; the max keeps rounding from giving the root a
        // negative argument. With centre (0, 0), radius 5 and py 3, h is 4: P at x 0 counts one
        // crossing, P at x -10 counts two.
        const double h = std::sqrt(std::max(0.0, r * r - (py - yc) * (py - yc)));
        Crossings += (e.O.pl1.xp - h > P.xp) + (e.O.pl1.xp + h > P.xp);
      }
      break;
    }
    case ElemArc: {
      if (PntOnDuga(P, e.D)) {
        Touch = true;
        break;
      }
      // Pieces between the top and bottom points of the circle run one way in y;
      // their ends are the arc's own end points or those extreme points.
      const Pnt& c = e.D.pl3;
      const double r = std::hypot(e.D.pl1.xp - c.xp, e.D.pl1.yp - c.yp);
      const double d = e.D.ORN ? 1.0 : -1.0;
      const double start = std::atan2(e.D.pl1.yp - c.yp, e.D.pl1.xp - c.xp);
      // The end is measured on from start with its sign, so it may leave the range of atan2; cut
      // below runs on the same unbroken scale.
      const double end = start + d * DugaSweepAngle(e.D);
      const double h = std::sqrt(std::max(0.0, r * r - (py - c.yp) * (py - c.yp)));
      constexpr double pi = std::numbers::pi;
      // The first top or bottom point strictly beyond start in the arc's sense. Start 0 gives pi/2
      // when d is 1 and -pi/2 when d is -1; start pi/2 with d 1 gives 3pi/2, so no empty first
      // piece arises.
      double cut = d > 0 ? pi / 2 + (std::floor((start - pi / 2) / pi) + 1) * pi
                         : pi / 2 + (std::ceil((start - pi / 2) / pi) - 1) * pi;
      double t0 = start;
      double y0 = e.D.pl1.yp;
      for (;;) {
        const bool last = d > 0 ? cut >= end : cut <= end;
        const double t1 = last ? end : cut;
        // The last piece ends at the stored pl2, not at a computed sine, so a neighbour sharing
        // that point sees the same y and the vertex is not counted twice or missed by rounding.
        const double y1 = last ? e.D.pl2.yp : c.yp + r * std::sin(t1);
        if (crossLevel(y0, y1)) {
          // A piece stays in the right or left half of the circle, so the cosine of its middle
          // angle tells which of the two chord ends it holds.
          const double x = std::cos((t0 + t1) / 2) > 0 ? c.xp + h : c.xp - h;
          if (x > P.xp)
            ++Crossings;
        }
        if (last)
          break;
        t0 = t1;
        y0 = y1;
        cut += d * pi;
      }
      break;
    }
    default:
      break;
    }
  }
}

} // namespace

// Both fi and main stay in their places. I + 1 must be below Count, as there is no range check.
void Tmas::SwapPntItems(int I)
{
  std::swap(FItems[size_t(I)].tp, FItems[size_t(I) + 1].tp);
}

// Touch is set but not cleared here, so the caller must start it at false. Blocks and splines are
// entered by recursion into the same Points, and an unsupported primitive kind adds nothing.
void IntersectPrmWithList(const IDraftElemList& List, const Primitiv& Prm, const Pnt& P, bool& Touch, bool Keep,
                          uint8_t Mode, Tmas& Points)
{
  const bool arcPrm = Prm.npr == ElemArc;
  const int n = List.Count();
  for (int i = 0; i < n; ++i) {
    const TDraftElemView e = List.Element(i);
    // Set anew for each element: the intersection routines read the mode from this variable and
    // overwrite it with their result.
    uint8_t code = Mode;
    Pnt pa, pb;
    switch (e.Type) {
    case ElemSpline:
    case ElemBlock:
      if (e.Content)
        IntersectPrmWithList(*e.Content, Prm, P, Touch, Keep, Mode, Points);
      continue;
    case ElemLine:
      if (!Touch)
        Touch = PntOnLin(P, e.L);
      if (Prm.npr == ElemLine)
        IntersectLinSegments(e.L, Prm.L, code, pb);
      else if (Prm.npr == ElemCircle)
        IntersectOkrLin(Prm.O, e.L, code, pa, pb);
      else if (arcPrm)
        IntersectDugaLin(Prm.D, e.L, code, pa, pb);
      else
        continue;
      if (!Keep && code == 1 && !PntOnLin(pb, e.L))
        code = 0;
      // Coincident lines have no single crossing, so the list line's two ends are taken instead.
      if (code == 255 && Prm.npr == ElemLine) {
        Points.Add(e.L.pl1);
        Points.Add(e.L.pl2);
        continue;
      }
      break;
    case ElemCircle:
      if (!Touch)
        Touch = PntOnOkr(P, e.O);
      if (Prm.npr == ElemLine)
        IntersectOkrLin(e.O, Prm.L, code, pa, pb);
      else if (Prm.npr == ElemCircle)
        IntersectOkrOkr(e.O, Prm.O, code, pa, pb);
      else if (arcPrm)
        IntersectOkrDuga(e.O, Prm.D, code, pa, pb);
      else
        continue;
      break;
    case ElemArc:
      if (!Touch)
        Touch = PntOnDuga(P, e.D);
      if (Prm.npr == ElemLine)
        IntersectDugaLin(e.D, Prm.L, code, pa, pb);
      else if (Prm.npr == ElemCircle)
        IntersectOkrDuga(Prm.O, e.D, code, pa, pb);
      else if (arcPrm)
        IntersectDugaDuga(Prm.D, e.D, code, pa, pb);
      else
        continue;
      if (!Keep) {
        // A single result is expected in pb, so when pa alone lies on the arc it is moved there.
        if (code == 1 && !PntOnDuga(pb, e.D)) {
          code = 0;
        } else if (code == 2) {
          const bool onB = PntOnDuga(pb, e.D);
          const bool onA = PntOnDuga(pa, e.D);
          if (!onA && !onB)
            code = 0;
          else if (!onA || !onB) {
            code = 1;
            if (onA)
              pb = pa;
          }
        }
      }
      break;
    default:
      continue;
    }
    // The other codes, such as those for parallel lines or coincident circles, add no point.
    if (code == 1 || code == 2) {
      AddPoint(Points, pb, arcPrm);
      if (code == 2)
        AddPoint(Points, pa, arcPrm);
    }
  }
}

bool PeresLinObl(LIN& L, LIN& Rest, const IDraftElemList& Buffer)
{
  Rest = L;
  Tmas points;
  points.Add(L.pl1);
  Primitiv prm;
  prm.npr = ElemLine;
  prm.L = L;
  bool touch = false;
  IntersectPrmWithList(Buffer, prm, L.pl1, touch, true, 0, points);
  // Count includes the start of L, so more than one means a crossing was found.
  if (points.Count() > 1) {
    points.Add(L.pl2);
    SortAlongLin(points, L);
  }
  const int n = points.Count();
  if (n <= 2)
    return false;
  // Crossings at 3 and 7 on a line from 0 to 10 sort to 0, 3, 7, 10, and both results are 3 to 7.
  // A single crossing at 4 gives L 4 to 10 and Rest 0 to 4.
  L = {points[1].tp, points[2].tp};
  Rest = {points[n - 3].tp, points[n - 2].tp};
  return true;
}

bool PntInObl(const Pnt& P, const IDraftElemList* List)
{
  if (!List)
    return false;
  int crossings = 0;
  bool touch = false;
  CountCrossings(*List, P, crossings, touch);
  // The count stops early on a touch, so its parity means something only without one.
  return touch || crossings % 2 == 1;
}

// Piece is L whenever the result is false. Otherwise it runs in rising x or y, which may be
// against L; picking at 1 on a line from 0 to 10 crossed at 3 gives 0 to 3.
bool UrezLin(const LIN& L, LIN& Piece, const Pnt& P, std::span<const IDraftElemList* const> Lists)
{
  Tmas points;
  points.Add(L.pl1);
  Primitiv prm;
  prm.npr = ElemLine;
  prm.L = L;
  IntersectLists(Lists, prm, P, points);
  Piece = L;
  if (points.Count() <= 1)
    return false;
  points.Add(L.pl2);
  SortAlongLin(points, L);
  for (int i = 0; i + 1 < points.Count(); ++i) {
    const LIN piece{points[i].tp, points[i + 1].tp};
    // Duplicate crossings leave pieces without length, which are passed over.
    if (!PntEqual(piece.pl1, piece.pl2) && PntOnLin(P, piece)) {
      Piece = piece;
      return true;
    }
  }
  return false;
}

// One crossing cannot bound a piece of a circle, so at least two are needed. Piece is left
// untouched when the result is false.
bool UrezOkr(const OKR& O, DUGA& Piece, const Pnt& P, std::span<const IDraftElemList* const> Lists)
{
  Tmas points;
  Primitiv prm;
  prm.npr = ElemCircle;
  prm.O = O;
  IntersectLists(Lists, prm, P, points);
  if (points.Count() < 2)
    return false;
  for (int i = 0; i < points.Count(); ++i)
    points[i].fi = PntAngle(O.pl1, points[i].tp);
  SortByFi(points);
  // Repeating the first point closes the circle: with crossings at 10, 100 and 200 degrees, a pick
  // at 300 falls in the arc from 200 to 10.
  points.Add(points[0].tp);
  for (int i = 0; i + 1 < points.Count(); ++i) {
    const DUGA arc{true, points[i].tp, points[i + 1].tp, O.pl1};
    if (!PntEqual(arc.pl1, arc.pl2) && PntOnDuga(P, arc)) {
      Piece = arc;
      return true;
    }
  }
  return false;
}

bool UrezDug(const DUGA& D, DUGA& Piece, const Pnt& P, std::span<const IDraftElemList* const> Lists)
{
  Tmas points;
  points.Add(D.pl1);
  Primitiv prm;
  prm.npr = ElemArc;
  prm.D = D;
  IntersectLists(Lists, prm, P, points);
  Piece = D;
  if (points.Count() <= 1)
    return false;
  points.Add(D.pl2);
  // Set by hand, because DugaSweepAngle from the start to itself gives a full turn. The other keys
  // are positive sweeps from pl1 in the arc's own sense, so clockwise arcs sort the same way.
  points[0].fi = 0;
  for (int i = 1; i < points.Count(); ++i)
    points[i].fi = DugaSweepAngle({D.ORN, D.pl1, points[i].tp, D.pl3});
  SortByFi(points);
  for (int i = 0; i + 1 < points.Count(); ++i) {
    const DUGA arc{D.ORN, points[i].tp, points[i + 1].tp, D.pl3};
    if (!PntEqual(arc.pl1, arc.pl2) && PntOnDuga(P, arc)) {
      Piece = arc;
      return true;
    }
  }
  return false;
}
