// Offset contours, element gaps and elastic stretch.
#include "geometry/ContourOffset.h"

#include "geometry/ContourBoolean.h"
#include "geometry/ContourIndex.h"
#include "geometry/ContourOrder.h"
#include "geometry/OwnershipGuard.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Marks the offset lines and arcs among the pieces (caps and connectors stay unmarked);
// only its address is used.
char OffsetMark;

void SetStart(T2DElement& e, const T2DPoint& p)
{
  if (e.IsLine()) {
    e.AsLine().Pos1 = p;
  } else {
    e.AsArc().Pos1 = p;
  }
}

void SetEnd(T2DElement& e, const T2DPoint& p)
{
  if (e.IsLine()) {
    e.AsLine().Pos2 = p;
  } else {
    e.AsArc().Pos2 = p;
  }
}

bool IsLineOrArc(const T2DElement& e) { return e.IsLine() || e.IsArc(); }

double DistanceToBox(const TElemBox& b, const T2DPoint& p)
{
  const double dx = std::max({b.min.x - p.x, 0.0, p.x - b.max.x});
  const double dy = std::max({b.min.y - p.y, 0.0, p.y - b.max.y});
  return std::sqrt(dx * dx + dy * dy);
}

T2DArc* AddClockwiseCap(T2DElemList& pieces, const T2DPoint& center, const T2DPoint& from, const T2DPoint& to)
{
  return pieces.AddArc(from, to, center, false);
}

}  // namespace

void OffsetElem(const T2DElement& elem, T2DElemList& pieces, bool caps, const T2DPoint& pos, double dist)
{
  switch (elem.ElType()) {
    case etLine: {
      const T2DLine& l = elem.AsLine();
      const T2DPoint n = l.NormDir().PerpCCW() * dist;
      if (caps) {
        AddClockwiseCap(pieces, l.Pos1, l.Pos1 - n, l.Pos1 + n);
      }
      pieces.AddLine(l.Pos1 + n, l.Pos2 + n)->Data = &OffsetMark;
      if (caps) {
        AddClockwiseCap(pieces, l.Pos2, l.Pos2 + n, l.Pos2 - n);
      }
      return;
    }
    case etArc: {
      const T2DArc& a = elem.AsArc();
      const double x = a.ArcDir ? -dist : dist;
      const T2DPoint u1 = a.Pos1Dir() * x;
      const T2DPoint u2 = a.Pos2Dir() * x;
      const bool hasArc = a.ArcRadius() + x > EpsSmall;
      T2DArc startCap, endCap;
      startCap.Center = a.Pos1;
      startCap.Pos1 = a.Pos1 - u1;
      startCap.Pos2 = a.Pos1 + u1;
      endCap.Center = a.Pos2;
      endCap.Pos1 = a.Pos2 + u2;
      endCap.Pos2 = a.Pos2 - u2;
      bool cutCaps = false;
      T2DArc startRest, endRest;
      if (caps) {
        T2DPoint q1, q2;
        const int k = startCap.Intersect(endCap, q1, q2);
        if (!hasArc && k >= 1) {
          // The arc collapsed: the two caps meet at the crossing away from the end.
          const T2DPoint meet =
              k == 2 && PointDistance2D(q2, endCap.Pos2) > PointDistance2D(q1, endCap.Pos2) ? q2 : q1;
          startCap.Pos2 = meet;
          endCap.Pos1 = meet;
        } else if (hasArc && k == 2) {
          const bool firstFar = PointDistance2D(q1, a.Center) >= PointDistance2D(q2, a.Center);
          const T2DPoint far = firstFar ? q1 : q2;
          const T2DPoint near = firstFar ? q2 : q1;
          startRest.Assign(startCap);
          startRest.Pos1 = near;
          startCap.Pos2 = far;
          endRest.Assign(endCap);
          endRest.Pos2 = near;
          endCap.Pos1 = far;
          cutCaps = true;
        }
        pieces.AddCopy(startCap);
        if (cutCaps) {
          pieces.AddCopy(startRest);
        }
      }
      if (hasArc) {
        pieces.AddArc(a.Pos1 + u1, a.Pos2 + u2, a.Center, a.ArcDir)->Data = &OffsetMark;
      }
      if (caps) {
        if (cutCaps) {
          pieces.AddCopy(endRest);
        }
        pieces.AddCopy(endCap);
      }
      return;
    }
    case etCircle: {
      const T2DCircle& c = elem.AsCircle();
      const bool inside = PointDistance2D(pos, c.Center) < c.CirRadius;
      const double r = inside != c.Dir ? c.CirRadius + dist : c.CirRadius - dist;
      if (r > Eps) {
        pieces.AddCopy(c);
        pieces.Last()->AsCircle().CirRadius = r;
        pieces.Last()->Data = nullptr;
      }
      return;
    }
    default:
      return;
  }
}

bool ExtendLineToArc(T2DElement& e1, T2DElement& e2)
{
  const bool lineFirst = e1.IsLine();
  const T2DLine& line = lineFirst ? e1.AsLine() : e2.AsLine();
  const T2DArc& arc = lineFirst ? e2.AsArc() : e1.AsArc();
  const T2DPoint d = line.Pos2 - line.Pos1;
  double t[2];
  const int n = IntersectLineCircleParams2D(line.Pos1, d, arc.Center, arc.ArcRadius(), t[0], t[1]);
  T2DPoint e1End;
  GetElemEndPoint(e1, false, e1End);
  bool found = false;
  T2DPoint best;
  for (int i = 0; i < n; ++i) {
    const bool lineOk = lineFirst ? t[i] > Eps : t[i] < 1 - Eps;
    const T2DPoint q = line.Pos1 + d * t[i];
    const bool arcOk = lineFirst ? (arc.Pos1 - arc.Pos2) * (q - arc.Pos2) > 0 : (arc.Pos2 - arc.Pos1) * (q - arc.Pos1) > 0;
    if (lineOk && arcOk && (!found || PointDistance2D(q, e1End) < PointDistance2D(best, e1End))) {
      best = q;
      found = true;
    }
  }
  if (!found) {
    return false;
  }
  SetEnd(e1, best);
  SetStart(e2, best);
  return true;
}

bool TrimOffsetPair(T2DElement& e1, T2DElement& e2)
{
  T2DPoint q1, q2, start, end;
  const int k = e1.Intersect(e2, q1, q2);
  GetElemEndPoint(e1, true, start);
  GetElemEndPoint(e1, false, end);
  T2DPoint q;
  if (k >= 1 && !PointsEqual2D(q1, start)) {
    q = k == 2 && PointDistance2D(q2, end) < PointDistance2D(q1, end) ? q2 : q1;
  } else if (e1.IsLine() && e2.IsLine()) {
    if (!IntersectLines2D(e1.AsLine().Pos1, e1.AsLine().Pos2, e2.AsLine().Pos1, e2.AsLine().Pos2, q)) {
      return false;
    }
  } else if ((e1.IsLine() && e2.IsArc()) || (e1.IsArc() && e2.IsLine())) {
    return ExtendLineToArc(e1, e2);
  } else {
    return false;
  }
  SetEnd(e1, q);
  SetStart(e2, q);
  return true;
}

void JoinOffsetElems(T2DElement& e1, T2DElement& e2, T2DElemList& pieces)
{
  if (!IsLineOrArc(e1) || !IsLineOrArc(e2) || TrimOffsetPair(e1, e2)) {
    return;
  }
  T2DPoint p, q, t1, t2;
  GetElemEndPoint(e1, false, p);
  GetElemEndPoint(e2, true, q);
  GetElemEndTangent(e1, false, t1);
  GetElemEndTangent(e2, true, t2);
  double s1, s2;
  if (IntersectLinesParams2D(p, t1, q, t2, s1, s2)) {
    const T2DPoint c = p + t1 * s1;
    if (e1.IsLine()) {
      e1.AsLine().Pos2 = c;
    } else if (!PointsEqual2D(c, p)) {
      pieces.AddLine(p, c);
    }
    if (e2.IsLine()) {
      e2.AsLine().Pos1 = c;
    } else if (!PointsEqual2D(c, q)) {
      pieces.AddLine(c, q);
    }
    return;
  }
  if (e2.DistanceToPoint(p) < Eps) {
    SetStart(e2, p);
  } else if (!PointsEqual2D(p, q)) {
    pieces.AddLine(p, q);
  }
}

namespace {

// The pieces of a rounded offset that can lie on the offset itself.
// A point of a cap about a joint V whose direction from V lies outside the angle
// between the offset normals of the two elements meeting at V is nearer than Dist to
// one of those elements (a step along it from V brings it closer), so it lies inside
// the offset band and no chain along the offset passes it. What is left of the two
// caps is the part of the end cap of the first element between the two normals, and
// only where the contour turns right (away from the offset side); elsewhere nothing.
// The offset lines and arcs are those of OffsetElem. Cutting these few pieces gives
// the same pieces along the offset as cutting every cap, without the crowd of
// crossings of the caps inside the band. An open source also gives the caps at its free
// ends, which cut the pieces as in the full set but are not pieces themselves. False,
// with Pieces and EndCaps unchanged, for a source this does not cover (other elements,
// ends that do not meet, arcs whose offset vanishes, joints turning back on
// themselves); the caller then takes every cap.
bool RoundedPieces(const T2DElemList& src, double dist, bool closed, T2DElemList& pieces, T2DElemList& endCaps)
{
  const int n = src.Count();
  if (n < 2) {
    return false;
  }
  T2DElemList freeEnds;
  if (!closed) {
    // The caps at the two free ends only cut (they are not returned); they are taken
    // whole from lines (a short arc's caps would come in parts).
    const T2DElement* first = src[0];
    const T2DElement* last = src[n - 1];
    if (first == nullptr || last == nullptr || !first->IsLine() || !last->IsLine()) {
      return false;
    }
    T2DElemList capped;
    OffsetElem(*first, capped, true, {0, 0}, dist);
    freeEnds.AddCopy(*capped.First());
    capped.Clear();
    OffsetElem(*last, capped, true, {0, 0}, dist);
    freeEnds.AddCopy(*capped.Last());
  }
  T2DElemList offsets;
  for (int i = 0; i < n; ++i) {
    const T2DElement* e = src[i];
    if (e == nullptr || !IsLineOrArc(*e)) {
      return false;
    }
    if (e->IsArc() && !(e->AsArc().ArcRadius() + (e->AsArc().ArcDir ? -dist : dist) > Eps)) {
      return false;
    }
    const int before = offsets.Count();
    OffsetElem(*e, offsets, false, {0, 0}, dist);
    if (offsets.Count() != before + 1) {
      return false;
    }
  }
  T2DElemList corners;
  corners.SetOwnsObjects(true);
  for (int i = 0; i < (closed ? n : n - 1); ++i) {
    const T2DElement& e1 = *src[i];
    const T2DElement& e2 = *src[(i + 1) % n];
    T2DPoint v, v2, t1, t2, p, q;
    GetElemEndPoint(e1, false, v);
    GetElemEndPoint(e2, true, v2);
    if (!PointsEqual2D(v, v2)) {
      return false;
    }
    GetElemEndTangent(e1, false, t1);
    GetElemEndTangent(e2, true, t2);
    const double turn = t1 / t2;
    if (t1 * t2 < Eps - 1) {
      return false;  // turns back on itself
    }
    GetElemEndPoint(*offsets[i], false, p);
    GetElemEndPoint(*offsets[(i + 1) % n], true, q);
    if (turn >= 0) {
      // Straight on or to the left: the caps lie inside the band and the two offsets
      // cross near their ends. Where cutting would not find that crossing (within Eps
      // of an end, or at an angle below the tolerance of a crossing) the two would not
      // meet: they are joined as in the sharp mode.
      T2DPoint x1, x2;
      const bool cut = offsets[i]->Intersect(*offsets[(i + 1) % n], x1, x2) >= 1 && !PointsEqual2D(x1, p) &&
                       !PointsEqual2D(x1, q);
      if (!PointsEqual2D(p, q) && !cut) {
        JoinOffsetElems(*offsets[i], *offsets[(i + 1) % n], corners);
      }
      continue;
    }
    if (PointsEqual2D(p, q)) {
      continue;
    }
    corners.AddArc(p, q, v, false);
  }
  // The offsets in source order, then the corner arcs and connectors.
  TOwnershipGuard keepOffsets(offsets, false);
  TOwnershipGuard keepCorners(corners, false);
  for (int i = 0; i < offsets.Count(); ++i) {
    pieces.Add(offsets[i]);
  }
  for (int i = 0; i < corners.Count(); ++i) {
    pieces.Add(corners[i]);
  }
  offsets.Clear();
  corners.Clear();
  endCaps.AddList(freeEnds, true);
  return true;
}

// Whether MinDistanceToList(List, Elem) <= Limit. A line or an arc whose
// box lies farther from Elem's than Limit cannot come that close and is passed over.
bool ComesCloserThan(const T2DElemList& list, const T2DElement& elem, double limit)
{
  if (limit < 0) {
    return false;  // no distance is negative
  }
  const bool boxed = IsLineOrArc(elem);
  const TElemBox own = boxed ? ElemBoxOf(elem, Eps) : TElemBox{};
  for (int i = 0; i < list.Count(); ++i) {
    const T2DElement* e = list[i];
    if (e == nullptr) {
      continue;
    }
    if (boxed && IsLineOrArc(*e) && !ElemBoxesMeet(own, ElemBoxOf(*e, limit + Eps))) {
      continue;
    }
    if (ElemDistance(*e, elem) <= limit) {
      return true;
    }
  }
  return false;
}

// The unit tangent of GetElemEndTangent up to rounding (of a line the same): an arc's
// from its radius at the end, turned a quarter the way the arc runs.
T2DPoint QuickTangent(const T2DElement& e, bool atStart)
{
  if (e.IsLine()) {
    return e.AsLine().NormDir();
  }
  const T2DArc& arc = e.AsArc();
  T2DPoint r = (atStart ? arc.Pos1 : arc.Pos2) - arc.Center;
  r.Normalize();
  return arc.ArcDir ? r.PerpCCW() : r.PerpCW();
}

// The chain of ChainContour from Start when every piece moved on uncut and each one's
// end is met by the start of one other piece alone (Next, from the split): the search
// for the sharpest turn then always has that one candidate, and the chain is the walk
// along Next. Pieces holds the pieces as the cutters were, Split the same pieces after
// splitting. False, with nothing changed, when the walk would not close on its start
// before running out of candidates or turning straight back (the chain would then grow
// backwards too); the caller then chains as usual.
bool ChainLinked(const T2DElemList& pieces, const std::vector<int>& next, int start, T2DElemList& split,
                 T2DElemList& dest)
{
  const int n = pieces.Count();
  if (split.Count() != n || static_cast<int>(next.size()) != n || start < 0 || start >= n) {
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (split[i] != pieces[i] || pieces[i] == nullptr || !IsLineOrArc(*pieces[i])) {
      return false;
    }
  }
  std::vector<char> taken(static_cast<size_t>(n), 0);
  std::vector<int> order;
  T2DPoint s;
  GetElemEndPoint(*pieces[start], true, s);
  for (int current = start;;) {
    taken[static_cast<size_t>(current)] = 1;
    order.push_back(current);
    T2DPoint e;
    GetElemEndPoint(*pieces[current], false, e);
    if (PointsEqual2D(e, s)) {
      break;
    }
    const int following = next[static_cast<size_t>(current)];
    if (following < 0 || taken[static_cast<size_t>(following)] != 0) {
      return false;
    }
    // The turn from the radii of arcs, without their angles; only a turn near the
    // limit is measured as the chaining measures it.
    const double quick = QuickTangent(*pieces[current], false) * QuickTangent(*pieces[following], true);
    if (!(quick >= Eps - 1 + 1e-6)) {  // also when an arc without radius gave no number
      T2DPoint t, u;
      GetElemEndTangent(*pieces[current], false, t);
      GetElemEndTangent(*pieces[following], true, u);
      if (t * u < Eps - 1) {
        return false;  // runs straight back: no candidate
      }
    }
    current = following;
  }
  TOwnershipGuard keep(split, false);
  std::vector<T2DElement*> rest;
  for (int i = 0; i < n; ++i) {
    if (taken[static_cast<size_t>(i)] == 0) {
      rest.push_back(split[i]);
    }
  }
  split.Clear();
  for (const int i : order) {
    dest.Add(pieces[i]);
  }
  for (T2DElement* e : rest) {
    split.Add(e);
  }
  return true;
}

}  // namespace

void OffsetContour(const T2DElemList& src, T2DElemList& dest, const T2DPoint& pos, int testMode, bool cornerMode,
                   double dist)
{
  const int destStart = dest.Count();
  if (src.Count() == 1 && src[0] != nullptr && src[0]->IsCircle()) {
    const T2DCircle& c = src[0]->AsCircle();
    const bool inside = PointDistance2D(pos, c.Center) < c.CirRadius;
    const double r = inside != c.Dir ? c.CirRadius - dist : c.CirRadius + dist;
    if (r > Eps) {
      dest.AddCopy(c);
      dest.Last()->AsCircle().CirRadius = r;
      dest.Last()->Data = nullptr;
    }
    return;
  }
  const bool closed = src.IsClosedContour();
  T2DElemList pieces;
  // The chained rounded offset is built from the pieces that can lie on it; the test
  // modes return the pieces of every cap.
  T2DElemList endCaps;
  const bool fewPieces = !cornerMode && testMode != OffsetAllPieces && testMode != OffsetAllPiecesStartFirst &&
                         RoundedPieces(src, dist, closed, pieces, endCaps);
  if (!fewPieces) {
    // One offset an element, and in corner mode up to one connector a corner.
    pieces.Reserve(cornerMode ? 2 * src.Count() : src.Count());
  }
  for (int i = 0; i < src.Count() && !fewPieces; ++i) {
    if (src[i] != nullptr) {
      OffsetElem(*src[i], pieces, !cornerMode, pos, dist);
    }
  }
  if (pieces.Count() == 0) {
    return;
  }
  const int n = pieces.Count();
  if (cornerMode && n > 1) {
    for (int i = 0; i + 1 < n; ++i) {
      JoinOffsetElems(*pieces[i], *pieces[i + 1], pieces);
    }
    if (closed) {
      JoinOffsetElems(*pieces[n - 1], *pieces[0], pieces);
    }
  }
  // The cutters are the pieces themselves (and the free end caps), not copies: the
  // pieces that nothing cuts then move on whole.
  T2DElemList cutters;
  cutters.SetOwnsObjects(false);
  cutters.AddList(pieces, false);
  cutters.AddList(endCaps, false);
  T2DElemList freeCaps;  // the caps at the free ends of every cap: they only cut
  if (!cornerMode && !closed && !fewPieces && pieces.Count() >= 2) {
    freeCaps.Add(pieces.Extract(pieces.Count() - 1));
    freeCaps.Add(pieces.Extract(0));
  }
  T2DElemList split;
  // Where the chain is wanted and every piece may go on whole, the split also tells
  // which piece continues which.
  const bool mayLink = testMode != OffsetAllPieces && testMode != OffsetAllPiecesStartFirst && closed &&
                       endCaps.Count() == 0 && freeCaps.Count() == 0;
  std::vector<int> next;
  SplitElemsMovingUncut(pieces, cutters, split, mayLink ? &next : nullptr);
  if (testMode == OffsetAllPieces) {
    dest.AddList(split, true);
  } else {
    // The start: the offset piece nearest to Pos that keeps its distance from the source.
    std::vector<int> candidates;
    int startAt = -1;
    for (int i = 0; i < split.Count(); ++i) {
      if (split[i]->Data == &OffsetMark) {
        candidates.push_back(i);
      }
    }
    while (!candidates.empty()) {
      double best = HugeValue;
      size_t bestAt = candidates.size();
      for (size_t k = 0; k < candidates.size(); ++k) {
        const T2DElement& piece = *split[candidates[k]];
        // A piece lies no nearer than its box (grown by the tolerance, so that rounding
        // keeps it a bound): one whose box is no nearer than the best so far is passed.
        if (best < HugeValue && DistanceToBox(ElemBoxOf(piece, Eps), pos) >= best) {
          continue;
        }
        const double d = piece.DistanceToPoint(pos);
        if (d < best) {
          best = d;
          bestAt = k;
        }
      }
      if (bestAt == candidates.size()) {
        break;
      }
      const int index = candidates[bestAt];
      if (ComesCloserThan(src, *split[index], dist - Eps)) {
        candidates.erase(candidates.begin() + static_cast<long>(bestAt));
        continue;
      }
      startAt = index;
      break;
    }
    if (!mayLink || !ChainLinked(cutters, next, startAt, split, dest)) {
      if (startAt >= 0) {
        split.Exchange(0, startAt);
      }
      if (testMode == OffsetAllPiecesStartFirst) {
        dest.AddList(split, true);
      } else {
        ChainContour(split, dest);
      }
    }
  }
  for (int i = destStart; i < dest.Count(); ++i) {
    dest[i]->Data = nullptr;
  }
}

double ElemDistance(const T2DElement& e1, const T2DElement& e2)
{
  if (e1.IsIntersected(e2)) {
    return 0;
  }
  if (e1.IsLine() && e2.IsLine()) {
    const T2DLine& a = e1.AsLine();
    const T2DLine& b = e2.AsLine();
    return std::min({b.DistanceToPoint(a.Pos1), b.DistanceToPoint(a.Pos2), a.DistanceToPoint(b.Pos1),
                     a.DistanceToPoint(b.Pos2)});
  }
  if ((e1.IsLine() && e2.IsArc()) || (e1.IsArc() && e2.IsLine())) {
    const T2DLine& l = e1.IsLine() ? e1.AsLine() : e2.AsLine();
    const T2DArc& a = e1.IsArc() ? e1.AsArc() : e2.AsArc();
    return std::min({l.DistanceToPoint(a.Pos1), l.DistanceToPoint(a.Pos2), a.DistanceToPoint(l.Pos1),
                     a.DistanceToPoint(l.Pos2), a.DistanceToPoint(l.ClosestPoint(a.Center))});
  }
  if (e1.IsArc() && e2.IsArc()) {
    const T2DArc& a = e1.AsArc();
    const T2DArc& b = e2.AsArc();
    return std::min({b.DistanceToPoint(a.Pos1), b.DistanceToPoint(a.Pos2), a.DistanceToPoint(b.Pos1),
                     a.DistanceToPoint(b.Pos2), a.DistanceToPoint(b.ClosestPoint(a.ArcCenter())),
                     b.DistanceToPoint(a.ClosestPoint(b.ArcCenter()))});
  }
  if (e1.IsCircle() && e2.IsCircle()) {
    const double r1 = e1.AsCircle().CirRadius;
    const double r2 = e2.AsCircle().CirRadius;
    const double d = PointDistance2D(e1.AsCircle().Center, e2.AsCircle().Center);
    if (d >= r1 && d >= r2) {
      return d - r1 - r2;
    }
    return std::max(r1, r2) - d - std::min(r1, r2);
  }
  return 0;
}

double MinDistanceToList(const T2DElemList& list, const T2DElement& elem)
{
  double best = HugeValue;
  for (int i = 0; i < list.Count(); ++i) {
    if (list[i] != nullptr) {
      best = std::min(best, ElemDistance(*list[i], elem));
    }
  }
  return best;
}

void StretchContour(T2DElemList& list, const T2DPoint& shift, const T2DPoint& min, const T2DPoint& max)
{
  auto inside = [&](const T2DPoint& p) { return PointInRect2D(p, min, max); };
  for (int i = 0; i < list.Count(); ++i) {
    T2DElement* e = list[i];
    if (e == nullptr) {
      continue;
    }
    switch (e->ElType()) {
      case etLine: {
        T2DLine& l = e->AsLine();
        const bool in1 = inside(l.Pos1), in2 = inside(l.Pos2);
        if (!in1 && !in2) {
          break;
        }
        const T2DLine moved(in1 ? l.Pos1 + shift : l.Pos1, in2 ? l.Pos2 + shift : l.Pos2);
        if (moved.ObjLength() > Eps) {
          l.Pos1 = moved.Pos1;
          l.Pos2 = moved.Pos2;
        }
        break;
      }
      case etArc: {
        T2DArc& a = e->AsArc();
        const T2DPoint middle = a.ArcCenter();
        const bool in1 = inside(a.Pos1), in2 = inside(a.Pos2), inMiddle = inside(middle);
        if (in1 && in2) {
          if (inMiddle) {
            a.Move(shift);
          } else {
            a.From3Points(a.Pos1 + shift, middle, a.Pos2 + shift);
          }
        } else if (in1) {
          a.From3Points(a.Pos1 + shift, middle + shift / 2, a.Pos2);
        } else if (in2) {
          a.From3Points(a.Pos1, middle + shift / 2, a.Pos2 + shift);
        } else if (inMiddle) {
          a.From3Points(a.Pos1, middle + shift, a.Pos2);
        }
        break;
      }
      case etCircle:
        if (inside(e->AsCircle().Center)) {
          e->AsCircle().Center = e->AsCircle().Center + shift;
        }
        break;
      default:
        break;
    }
  }
}
