// Offset contours, element gaps and elastic stretch.
#include "geometry/ContourOffset.h"

#include "geometry/ContourBoolean.h"
#include "geometry/ContourIndex.h"
#include "geometry/ContourOrder.h"
#include "geometry/CrossingsAlong.h"
#include "geometry/ElementEnds.h"
#include "geometry/ElementPool.h"
#include "geometry/OffsetBand.h"
#include "geometry/OwnershipGuard.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <variant>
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

double DistanceToBox(const TElemBox& b, const T2DPoint& p)
{
  const double dx = std::max({b.min.x - p.x, 0.0, p.x - b.max.x});
  const double dy = std::max({b.min.y - p.y, 0.0, p.y - b.max.y});
  return std::sqrt(dx * dx + dy * dy);
}

// ElemBoxOf's box of a line, without the call.
TElemBox LineBox(const T2DLine& l, double pad)
{
  return {{std::min(l.Pos1.x, l.Pos2.x) - pad, std::min(l.Pos1.y, l.Pos2.y) - pad},
          {std::max(l.Pos1.x, l.Pos2.x) + pad, std::max(l.Pos1.y, l.Pos2.y) + pad}};
}

// BoxHolding of any element but a line.
TElemBox CurveBox(const T2DElement& e, double pad)
{
  if (!e.IsArc() || PointsEqual2D(e.AsArc().Pos1, e.AsArc().Pos2)) {
    return ElemBoxOf(e, pad);
  }
  const T2DArc& a = e.AsArc();
  const T2DPoint u1 = a.Pos1 - a.Center, u2 = a.Pos2 - a.Center;
  const double r1 = u1.Length(), r2 = u2.Length();
  const double turn = (a.ArcDir ? 1 : -1) * (u1 / u2);
  const T2DPoint chord = a.Pos2 - a.Pos1;
  const double length = chord.Length();
  if (!(turn > 1e-6 * r1 * r2) || !(length > 0)) {
    return ElemBoxOf(e, pad);
  }
  const double r = std::max(r1, r2);
  const double fromChord = std::fabs(chord / (a.Center - a.Pos1)) / length;
  const double grow = std::max(r - fromChord, 0.0) + 1e-6 * (1 + r) + pad;
  return {{std::min(a.Pos1.x, a.Pos2.x) - grow, std::min(a.Pos1.y, a.Pos2.y) - grow},
          {std::max(a.Pos1.x, a.Pos2.x) + grow, std::max(a.Pos1.y, a.Pos2.y) + grow}};
}

// A box holding ElemBoxOf(E, Pad), found for an arc of less than half a turn without
// the extreme points of its circle: such an arc lies over its chord, no farther from it
// than the largest radius of its ends less the centre's distance from the chord. Other
// arcs (arcs near no turn or half a turn, where the side of the chord is not sure, and
// arcs whose ends meet within Eps, which the box takes as a whole circle's or a point's)
// and lines get ElemBoxOf's box. A larger box lets more pairs of pieces be tested, or
// more pieces be measured, never fewer.
inline TElemBox BoxHolding(const T2DElement& e, double pad)
{
  return e.IsLine() ? LineBox(e.AsLine(), pad) : CurveBox(e, pad);
}

// A box holding BoxHolding's, found faster and for an arc larger: its whole circle,
// over a radius no smaller than those of its ends (the sum of the coordinates'
// sizes). For a bound on the distance of a piece, where most pieces lie far.
TElemBox RoughBoxHolding(const T2DElement& e, double pad)
{
  if (!e.IsArc()) {
    return BoxHolding(e, pad);
  }
  const T2DArc& a = e.AsArc();
  const T2DPoint u1 = a.Pos1 - a.Center, u2 = a.Pos2 - a.Center;
  const double r = std::max(std::fabs(u1.x) + std::fabs(u1.y), std::fabs(u2.x) + std::fabs(u2.y));
  if (!std::isfinite(r)) {
    return BoxHolding(e, pad);
  }
  const double grow = r + 1e-6 * (1 + r) + pad;
  return {{a.Center.x - grow, a.Center.y - grow}, {a.Center.x + grow, a.Center.y + grow}};
}

T2DArc* AddClockwiseCap(T2DElemList& pieces, const T2DPoint& center, const T2DPoint& from, const T2DPoint& to)
{
  return pieces.AddArc(from, to, center, false);
}

}  // namespace

namespace {

// OffsetElem, the offset lines and arcs made by Pool when given.
void OffsetPieces(const T2DElement& elem, T2DElemList& pieces, bool caps, const T2DPoint& pos, double dist,
                  TElementPool* pool)
{
  switch (elem.ElType()) {
    case etLine: {
      const T2DLine& l = elem.AsLine();
      const T2DPoint n = l.NormDir().PerpCCW() * dist;
      if (caps) {
        AddClockwiseCap(pieces, l.Pos1, l.Pos1 - n, l.Pos1 + n);
      }
      AddLineMadeBy(pool, pieces, l.Pos1 + n, l.Pos2 + n)->Data = &OffsetMark;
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
      if (!caps) {  // the offset arc alone
        if (hasArc) {
          AddArcMadeBy(pool, pieces, a.Pos1 + u1, a.Pos2 + u2, a.Center, a.ArcDir)->Data = &OffsetMark;
        }
        return;
      }
      // The caps about both ends, cut where they cross each other, round the offset arc.
      T2DArc startCap, endCap;
      startCap.Center = a.Pos1;
      startCap.Pos1 = a.Pos1 - u1;
      startCap.Pos2 = a.Pos1 + u1;
      endCap.Center = a.Pos2;
      endCap.Pos1 = a.Pos2 + u2;
      endCap.Pos2 = a.Pos2 - u2;
      bool cutCaps = false;
      T2DArc startRest, endRest;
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
      if (hasArc) {
        pieces.AddArc(a.Pos1 + u1, a.Pos2 + u2, a.Center, a.ArcDir)->Data = &OffsetMark;
      }
      if (cutCaps) {
        pieces.AddCopy(endRest);
      }
      pieces.AddCopy(endCap);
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

// The bytes of blocks the pieces of a rounded offset, and those split along the chain,
// may take.
constexpr size_t PooledBytes = 60 * 1024;
// A sharp offset of more elements than this makes the pieces of its last HeapTail
// elements one by one from the heap, the others in blocks.
constexpr int FewSharpElements = 1024;
constexpr int HeapTail = 256;

}  // namespace

void OffsetElem(const T2DElement& elem, T2DElemList& pieces, bool caps, const T2DPoint& pos, double dist)
{
  OffsetPieces(elem, pieces, caps, pos, dist, nullptr);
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
  // Lines and arcs asked directly, as the element's crossing test asks them.
  int k = 0;
  if (e1.IsLine() && e2.IsLine()) {
    k = e1.AsLine().Intersect(e2.AsLine(), q1) ? 1 : 0;
  } else if (e1.IsLine() != e2.IsLine() && IsLineOrArc(e1) && IsLineOrArc(e2)) {
    // A line and an arc: the arc's crossings with the line, as the element's test asks.
    const T2DArc& arc = e1.IsArc() ? e1.AsArc() : e2.AsArc();
    k = std::min(arc.Intersect(e1.IsLine() ? e1.AsLine() : e2.AsLine(), q1, q2), 2);
  } else {
    k = e1.Intersect(e2, q1, q2);
  }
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

namespace {

// JoinPieces of two lines, the lengths and directions of their segments' crossing test
// found once. Where those directions are within Eps of parallel by a margin no rounding
// closes, so are the unit tangents that the corner is sought with, and the connector
// follows without them.
void JoinLines(T2DLine& l1, T2DLine& l2, T2DElemList& pieces, TElementPool* pool)
{
  // TrimOffsetPair: where the segments cross, but at the start of the first; else where
  // the lines through them do.
  const double la = PointDistance2D(l1.Pos1, l1.Pos2);
  const double lb = PointDistance2D(l2.Pos1, l2.Pos2);
  bool parallel = false;
  if (!(la < Eps || lb < Eps)) {
    const T2DPoint ua = (l1.Pos2 - l1.Pos1) / la;
    const T2DPoint ub = (l2.Pos2 - l2.Pos1) / lb;
    double t1 = 0, t2 = 0;
    if (IntersectLinesParams2D(l1.Pos1, ua, l2.Pos1, ub, t1, t2)) {
      if (-Eps < t1 && t1 < la + Eps && -Eps < t2 && t2 < lb + Eps) {
        const T2DPoint q = l1.Pos1 + ua * t1;
        if (!PointsEqual2D(q, l1.Pos1)) {
          l1.Pos2 = q;
          l2.Pos1 = q;
          return;
        }
      }
    } else {
      parallel = std::fabs(ua / ub) < Eps * (1 - 1e-9);
    }
  }
  T2DPoint q;
  if (IntersectLines2D(l1.Pos1, l1.Pos2, l2.Pos1, l2.Pos2, q)) {
    l1.Pos2 = q;
    l2.Pos1 = q;
    return;
  }
  const T2DPoint p = l1.Pos2;
  q = l2.Pos1;
  if (!parallel) {
    const T2DPoint t1 = l1.NormDir();
    const T2DPoint t2 = l2.NormDir();
    double s1, s2;
    if (IntersectLinesParams2D(p, t1, q, t2, s1, s2)) {
      const T2DPoint c = p + t1 * s1;
      l1.Pos2 = c;
      l2.Pos1 = c;
      return;
    }
  }
  if (l2.DistanceToPoint(p) < Eps) {
    l2.Pos1 = p;
  } else if (!PointsEqual2D(p, q)) {
    AddLineMadeBy(pool, pieces, p, q);
  }
}

// JoinOffsetElems, the connectors made by Pool when given.
void JoinPieces(T2DElement& e1, T2DElement& e2, T2DElemList& pieces, TElementPool* pool)
{
  if (e1.IsLine() && e2.IsLine()) {
    JoinLines(e1.AsLine(), e2.AsLine(), pieces, pool);
    return;
  }
  if (!IsLineOrArc(e1) || !IsLineOrArc(e2) || TrimOffsetPair(e1, e2)) {
    return;
  }
  T2DPoint p, q;
  GetElemEndPoint(e1, false, p);
  GetElemEndPoint(e2, true, q);
  const T2DPoint t1 = PieceTangent(e1, false);
  const T2DPoint t2 = PieceTangent(e2, true);
  double s1, s2;
  if (IntersectLinesParams2D(p, t1, q, t2, s1, s2)) {
    const T2DPoint c = p + t1 * s1;
    if (e1.IsLine()) {
      e1.AsLine().Pos2 = c;
    } else if (!PointsEqual2D(c, p)) {
      AddLineMadeBy(pool, pieces, p, c);
    }
    if (e2.IsLine()) {
      e2.AsLine().Pos1 = c;
    } else if (!PointsEqual2D(c, q)) {
      AddLineMadeBy(pool, pieces, c, q);
    }
    return;
  }
  if (e2.DistanceToPoint(p) < Eps) {
    SetStart(e2, p);
  } else if (!PointsEqual2D(p, q)) {
    AddLineMadeBy(pool, pieces, p, q);
  }
}

// Whether a line now runs against the way it ran from From to To.
bool TurnedRound(const T2DElement& e, const T2DPoint& from, const T2DPoint& to)
{
  return e.IsLine() && (e.AsLine().Pos2 - e.AsLine().Pos1) * (to - from) < 0;
}

// JoinPieces of the offsets of two consecutive elements. Where the source turns
// towards the offset side so sharply that the two offsets overlap past the length of
// one of them, joining them at the crossing of their lines would turn that line round,
// into a spike that may reach out of the band. The two are then left as they are and
// bridged by a connector between their ends: it lies in the band (nearer to the
// vertex the elements meet at than the offset), so the side the raw offset winds round
// stays that of the offsets themselves. Without Bridge, or where no line turns round,
// as JoinPieces.
void JoinOrBridge(T2DElement& e1, T2DElement& e2, bool bridge, T2DElemList& pieces, TElementPool* pool)
{
  if (!bridge || !(e1.IsLine() || e2.IsLine())) {
    JoinPieces(e1, e2, pieces, pool);
    return;
  }
  T2DPoint a1, b1, a2, b2;
  GetElemEndPoint(e1, true, a1);
  GetElemEndPoint(e1, false, b1);
  GetElemEndPoint(e2, true, a2);
  GetElemEndPoint(e2, false, b2);
  const int before = pieces.Count();
  JoinPieces(e1, e2, pieces, pool);
  if (!TurnedRound(e1, a1, b1) && !TurnedRound(e2, a2, b2)) {
    return;
  }
  while (pieces.Count() > before) {
    pieces.Delete(pieces.Count() - 1);
  }
  SetStart(e1, a1);
  SetEnd(e1, b1);
  SetStart(e2, a2);
  SetEnd(e2, b2);
  if (!PointsEqual2D(b1, a2)) {
    AddLineMadeBy(pool, pieces, b1, a2);
  }
}

}  // namespace

void JoinOffsetElems(T2DElement& e1, T2DElement& e2, T2DElemList& pieces)
{
  JoinPieces(e1, e2, pieces, nullptr);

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
// themselves); the caller then takes every cap. Order gets the indices of the pieces in
// the order they follow each other along the source: each offset, then what joins it to
// the next one.
bool RoundedPieces(const T2DElemList& src, double dist, bool closed, T2DElemList& pieces, T2DElemList& endCaps,
                   std::vector<int>& order, TElementPool& pool)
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
    OffsetPieces(*e, offsets, false, {0, 0}, dist, &pool);
    if (offsets.Count() != before + 1) {
      return false;
    }
  }
  T2DElemList corners;
  corners.SetOwnsObjects(true);
  const int joints = closed ? n : n - 1;
  std::vector<int> jointStart;  // the first corner piece of every joint
  jointStart.reserve(static_cast<size_t>(joints + 1));
  for (int i = 0; i < joints; ++i) {
    jointStart.push_back(corners.Count());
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
        JoinOrBridge(*offsets[i], *offsets[(i + 1) % n], closed, corners, nullptr);
      }
      continue;
    }
    if (PointsEqual2D(p, q)) {
      continue;
    }
    corners.AddArc(p, q, v, false);
  }
  jointStart.push_back(corners.Count());
  order.clear();
  order.reserve(static_cast<size_t>(n + corners.Count()));
  const int base = pieces.Count();
  for (int i = 0; i < n; ++i) {
    order.push_back(base + i);
    if (i < joints) {
      for (int c = jointStart[static_cast<size_t>(i)]; c < jointStart[static_cast<size_t>(i) + 1]; ++c) {
        order.push_back(base + n + c);
      }
    }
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
  const TElemBox own = boxed ? BoxHolding(elem, Eps) : TElemBox{};
  for (int i = 0; i < list.Count(); ++i) {
    const T2DElement* e = list[i];
    if (e == nullptr) {
      continue;
    }
    if (boxed && IsLineOrArc(*e) &&
        !ElemBoxesMeet(own, BoxHolding(*e, limit + Eps))) {
      continue;
    }
    if (ElemDistance(*e, elem) <= limit) {
      return true;
    }
  }
  return false;
}

// The ends of a line or an arc, read in place.

// The unit tangent of GetElemEndTangent up to rounding (of a line the same): an arc's
// from its radius at the end, turned a quarter the way the arc runs.
// The direction of QuickTangent, not brought to unit length.
T2DPoint RoughTangent(const T2DElement& e, bool atStart)
{
  if (e.IsLine()) {
    return e.AsLine().Pos2 - e.AsLine().Pos1;
  }
  const T2DArc& arc = e.AsArc();
  const T2DPoint r = (atStart ? arc.Pos1 : arc.Pos2) - arc.Center;
  return arc.ArcDir ? r.PerpCCW() : r.PerpCW();
}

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
// splitting (it may be Pieces itself). The chained pieces lose their Data. False, with
// nothing changed, when the walk would not close on its start before running out of
// candidates or turning straight back (the chain would then grow backwards too), or a
// piece is no line or arc; the caller then chains as usual.
bool ChainLinked(const T2DElemList& pieces, const std::vector<int>& next, int start, T2DElemList& split,
                 T2DElemList& dest)
{
  const int n = pieces.Count();
  if (split.Count() != n || static_cast<int>(next.size()) != n || start < 0 || start >= n) {
    return false;
  }
  if (&pieces != &split) {
    for (int i = 0; i < n; ++i) {
      if (split[i] != pieces[i]) {
        return false;
      }
    }
  }
  auto usable = [&](int i) { return pieces[i] != nullptr && IsLineOrArc(*pieces[i]); };
  std::vector<char> taken(static_cast<size_t>(n), 0);
  std::vector<int> order;
  order.reserve(static_cast<size_t>(n));
  if (!usable(start)) {
    return false;
  }
  const T2DPoint s = StartOf(*pieces[start]);
  // The rough tangent at the end of the current piece: a line's is the one at its start.
  T2DPoint endTangent = RoughTangent(*pieces[start], false);
  for (int current = start;;) {
    taken[static_cast<size_t>(current)] = 1;
    order.push_back(current);
    if (PointsEqual2D(EndOf(*pieces[current]), s)) {
      break;
    }
    const int following = next[static_cast<size_t>(current)];
    if (following < 0 || taken[static_cast<size_t>(following)] != 0 || !usable(following)) {
      return false;
    }
    // A turn of less than a quarter is far from the limit: the directions need no unit
    // length to tell. Nearer, the turn comes from the radii of arcs, without their
    // angles; only a turn near the limit is measured as the chaining measures it.
    const T2DElement& followingPiece = *pieces[following];
    const T2DPoint startTangent = RoughTangent(followingPiece, true);
    if (!(endTangent * startTangent > 0)) {
      const double quick = QuickTangent(*pieces[current], false) * QuickTangent(*pieces[following], true);
      if (!(quick >= Eps - 1 + 1e-6)) {  // also when an arc without radius gave no number
        T2DPoint t, u;
        GetElemEndTangent(*pieces[current], false, t);
        GetElemEndTangent(*pieces[following], true, u);
        if (t * u < Eps - 1) {
          return false;  // runs straight back: no candidate
        }
      }
    }
    endTangent = followingPiece.IsLine() ? startTangent : RoughTangent(followingPiece, false);
    current = following;
  }
  std::vector<T2DElement*> rest;
  rest.reserve(static_cast<size_t>(n) - order.size());
  for (int i = 0; i < n; ++i) {
    if (taken[static_cast<size_t>(i)] == 0) {
      if (!usable(i)) {
        return false;
      }
      rest.push_back(split[i]);
    }
  }
  TOwnershipGuard keep(split, false);
  // Pieces may be Split itself: the chain is taken before Split changes.
  dest.Reserve(dest.Count() + static_cast<int>(order.size()));
  for (const int i : order) {
    T2DElement* e = pieces[i];
    e->Data = nullptr;
    dest.Add(e);
  }
  split.Clear();
  for (T2DElement* e : rest) {
    split.Add(e);
  }
  return true;
}

// Runs of consecutive pieces along the chain whose boxes move one way in x and one way
// in y (neither bound of the box going back): the boxes of a run meeting a given box
// then lie in one stretch of it, found by halving.
struct TBoxRun {
  int first = 0;
  int last = 0;  // inclusive
  int dx = 0;  // +1 growing, -1 shrinking, 0 not yet known (equal so far)
  int dy = 0;
  TElemBox box;
};

// +1 when both bounds grow (or stay), -1 when both shrink, 0 when both stay, 2 when one
// grows and the other shrinks (the one box holds the other).
int StepWay(double min0, double max0, double min1, double max1)
{
  const bool up = min1 >= min0 && max1 >= max0;
  const bool down = min1 <= min0 && max1 <= max0;
  if (up && down) {
    return 0;
  }
  return up ? 1 : down ? -1 : 2;
}

// The first position of [A, B) where Holds stops holding; it holds on a head of the range.
template <class Pred>
int EndOfHead(int a, int b, Pred holds)
{
  while (a < b) {
    const int m = a + (b - a) / 2;
    if (holds(m)) {
      a = m + 1;
    } else {
      b = m;
    }
  }
  return a;
}

// The positions First..Last of a run whose bounds on one axis overlap [Lo, Hi], as the
// half-open range [From, To); Way is the run's way on that axis.
template <class MinOf, class MaxOf>
void OverlapRange(int first, int last, int way, double lo, double hi, MinOf minOf, MaxOf maxOf, int& from, int& to)
{
  if (way >= 0) {
    // Both bounds never shrink: those reaching Lo form a tail, those starting by Hi a head.
    from = EndOfHead(first, last + 1, [&](int m) { return maxOf(m) < lo; });
    to = EndOfHead(from, last + 1, [&](int m) { return minOf(m) <= hi; });
  } else {
    from = EndOfHead(first, last + 1, [&](int m) { return minOf(m) > hi; });
    to = EndOfHead(from, last + 1, [&](int m) { return maxOf(m) >= lo; });
  }
}

// Two lines that the crossing search of the split passes over whichever of them asks:
// with an end in common, or too short or parallel for the crossing test of segments.
// That test's lengths and directions are worked out once here for both ways round,
// and its parallel test (the cross product of the directions within Eps of 0) asked
// both ways round as it asks it.
bool LinesPassedOver(const T2DPoint& a1, const T2DPoint& a2, const T2DPoint& b1, const T2DPoint& b2)
{
  auto same = [](const T2DPoint& p, const T2DPoint& q) { return p.x == q.x && p.y == q.y; };
  // The end of one that the next along a chain starts at first.
  if (same(a2, b1) || same(a1, b2) || same(a1, b1) || same(a2, b2)) {
    return true;
  }
  const double la = PointDistance2D(a1, a2);
  const double lb = PointDistance2D(b1, b2);
  if (la < Eps || lb < Eps) {
    return true;
  }
  const T2DPoint ua = (a2 - a1) / la;
  const T2DPoint ub = (b2 - b1) / lb;
  return std::fabs(ua / ub) <= Eps && std::fabs(ub / ua) <= Eps;
}

// Offers to Pair, once each, every pair of positions K < J of the N along a chain,
// neighbours (J = K + 1) left out, whose boxes (BoxOf of a position) may meet, and some
// others; Pair tests the boxes itself. Stop, set by Pair, ends the search. The positions
// split into a few runs going one way in x and y, so that the pieces of a run meeting a
// box lie in one stretch of it. False when the runs are too many for this to pay or
// Budget (counting the pairs offered) runs out; then some pairs may not have been
// offered.
template <class BoxOf, class Pair>
bool ForEachPairAlongChain(int n, BoxOf boxOf, long long budget, Pair pair, const bool& stop)
{
  if (n == 0) {
    return true;
  }
  std::vector<TBoxRun> runs;
  runs.push_back({0, 0, 0, 0, boxOf(0)});
  for (int k = 1; k < n; ++k) {
    const TElemBox& b0 = boxOf(k - 1);
    const TElemBox& b1 = boxOf(k);
    TBoxRun& run = runs.back();
    const int sx = StepWay(b0.min.x, b0.max.x, b1.min.x, b1.max.x);
    const int sy = StepWay(b0.min.y, b0.max.y, b1.min.y, b1.max.y);
    const bool fitsX = sx == 0 || (sx != 2 && (run.dx == 0 || run.dx == sx));
    const bool fitsY = sy == 0 || (sy != 2 && (run.dy == 0 || run.dy == sy));
    if (fitsX && fitsY) {
      run.last = k;
      run.dx = sx != 0 ? sx : run.dx;
      run.dy = sy != 0 ? sy : run.dy;
      run.box.min.x = std::min(run.box.min.x, b1.min.x);
      run.box.min.y = std::min(run.box.min.y, b1.min.y);
      run.box.max.x = std::max(run.box.max.x, b1.max.x);
      run.box.max.y = std::max(run.box.max.y, b1.max.y);
    } else {
      runs.push_back({k, k, 0, 0, b1});
    }
  }
  // Every pair of runs is compared: that pays while they are few.
  const size_t runCount = runs.size();
  if (runCount > 64 && runCount * runCount > static_cast<size_t>(n) * 16) {
    return false;
  }
  auto minX = [&](int m) { return boxOf(m).min.x; };
  auto maxX = [&](int m) { return boxOf(m).max.x; };
  auto minY = [&](int m) { return boxOf(m).min.y; };
  auto maxY = [&](int m) { return boxOf(m).max.y; };
  // The positions of Run whose boxes may meet Box.
  auto within = [&](const TBoxRun& run, const TElemBox& box, int& from, int& to) {
    int fx, tx, fy, ty;
    OverlapRange(run.first, run.last, run.dx, box.min.x, box.max.x, minX, maxX, fx, tx);
    OverlapRange(run.first, run.last, run.dy, box.min.y, box.max.y, minY, maxY, fy, ty);
    from = std::max(fx, fy);
    to = std::min(tx, ty);
  };
  for (size_t r1 = 0; r1 < runCount && !stop; ++r1) {
    for (size_t r2 = r1; r2 < runCount && !stop; ++r2) {
      const TBoxRun& one = runs[r1];
      const TBoxRun& two = runs[r2];
      if (!ElemBoxesMeet(one.box, two.box)) {
        continue;
      }
      if (r1 == r2) {
        // Along one run: from each piece on, until the boxes have left its box for good.
        for (int k = one.first; k <= one.last && !stop; ++k) {
          const TElemBox& bk = boxOf(k);
          for (int j = k + 2; j <= one.last && !stop; ++j) {  // the next one is paired
            const TElemBox& bj = boxOf(j);
            if ((one.dx > 0 && bj.min.x > bk.max.x) || (one.dx < 0 && bj.max.x < bk.min.x) ||
                (one.dy > 0 && bj.min.y > bk.max.y) || (one.dy < 0 && bj.max.y < bk.min.y)) {
              break;
            }
            if (--budget < 0) {
              return false;
            }
            pair(k, j);
          }
        }
        continue;
      }
      int from1, to1;
      within(one, two.box, from1, to1);
      for (int k = from1; k < to1 && !stop; ++k) {
        int from2, to2;
        within(two, boxOf(k), from2, to2);
        budget -= std::max(0, to2 - from2);
        if (budget < 0) {
          return false;
        }
        for (int j = from2; j < to2 && !stop; ++j) {
          if (j != k + 1) {  // neighbours are paired
            pair(k, j);
          }
        }
      }
    }
  }
  return true;
}

// The piece at place K of the chain order Order over Pieces, marked in Seen; nil when
// Order names no piece there or one met before, or the piece is no line or arc or
// carries a tag.
const T2DElement* PieceInChain(const T2DElemList& pieces, const std::vector<int>& order, int k,
                               std::vector<char>& seen)
{
  const int i = order[static_cast<size_t>(k)];
  if (i < 0 || i >= pieces.Count() || seen[static_cast<size_t>(i)] != 0) {
    return nullptr;
  }
  seen[static_cast<size_t>(i)] = 1;
  const T2DElement* e = pieces[i];
  if (e == nullptr || !IsLineOrArc(*e) || !std::holds_alternative<std::monostate>(e->Tag)) {
    return nullptr;
  }
  return e;
}

// Whether Line, which has an end at P, runs along Arc at P, an end of the arc too, so
// closely that the line meets the arc's circle only within a quarter of Eps of P: that
// is within Eps of an end of both, where the crossing search of the split keeps no
// point. The meeting points lie no farther from P than twice the distance from P to
// the foot of the centre on the line and the root of how far P lies off the circle
// (|P - Centre|^2 - Radius^2), each bounded by an eighth of Eps here; with the radius
// and the line below a thousand, rounding moves them by far less than the rest of Eps.
bool LeavesArcAt(const T2DPoint& p, const T2DLine& line, const T2DElement& arc)
{
  if (!arc.IsArc()) {
    return false;
  }
  const T2DArc& a = arc.AsArc();
  const T2DPoint d = line.Pos2 - line.Pos1;
  const T2DPoint w = p - a.Center;
  const double r = a.ArcRadius();
  constexpr double most = 1e6;  // the square of a thousand
  const double along = d * w;  // the distance to the foot times the line's length
  const double off = w * w - r * r;
  constexpr double bound = Eps / 16;
  return w * w <= most && d * d <= most && along * along <= bound * bound * (d * d) &&
         std::fabs(off) <= 4 * bound * bound;
}

// The Next that SplitElemsMovingUncut gives (from the ends that meet) when no piece
// cuts another, so that every piece would move whole, found without a grid; the pieces
// stay where they are. Order lists the pieces as they follow each other, so that the
// pieces split into a few runs going one way in x and y, and each pair of pieces whose
// boxes (the split's or larger ones) meet is met once, both of its crossing tests and
// its meeting ends together; neighbours along the chain first, as the boxes are made.
// False, with Next unchanged, when some piece cuts another, a piece is no line or arc
// or carries a tag, Order is no arrangement of the pieces or the runs are too many for
// this to pay; the caller then splits as usual.
bool LinkUncutAlongChain(const T2DElemList& pieces, const std::vector<int>& order, std::vector<int>& next)
{
  const int n = pieces.Count();
  if (n < 2 || static_cast<int>(order.size()) != n) {
    return false;
  }
  std::vector<char> seen(static_cast<size_t>(n), 0);
  // The pieces in chain order, filled as they are met: each one's box, that of the
  // split (or a larger one) grown by the tolerance of a crossing, and its ends, at hand
  // for the many tests of ends meeting and of lines passed over.
  struct TPlace {
    TElemBox box;
    T2DPoint start, end;
  };
  std::vector<TPlace> at;
  at.reserve(static_cast<size_t>(n));
  std::vector<const T2DElement*> pieceAt;
  pieceAt.reserve(static_cast<size_t>(n));
  auto startOf = [&](int k) -> const T2DPoint& { return at[static_cast<size_t>(k)].start; };
  auto endOf = [&](int k) -> const T2DPoint& { return at[static_cast<size_t>(k)].end; };
  auto piece = [&](int k) -> const T2DElement& { return *pieceAt[static_cast<size_t>(k)]; };
  auto boxOf = [&](int k) -> const TElemBox& { return at[static_cast<size_t>(k)].box; };
  // What meets a piece's end: -1 nothing, the position of the one piece whose start
  // meets it, -2 the end of one piece, -3 two ends or more (one alone links).
  std::vector<int> links(static_cast<size_t>(n), -1);
  // Whether the crossing search of the split keeps a point of Elem met by O, the
  // pieces' boxes known to meet: a crossing, or where they run along each other an end
  // of O on Elem, that is not within Eps of Elem's own ends. Two lines with an end in
  // common are passed over there.
  auto keeps = [&](int k, const T2DPoint& q) {
    return !PointsEqual2D(q, startOf(k)) && !PointsEqual2D(q, endOf(k));
  };
  auto keepsAlong = [&](const T2DElement& elem, int k, int j) {
    for (const T2DPoint& e : {startOf(j), endOf(j)}) {
      if (elem.DistanceToPoint(e) < EpsSmall && keeps(k, e)) {
        return true;
      }
    }
    return false;
  };
  auto cuts = [&](const T2DElement& elem, int k, const T2DElement& o, int j) {
    T2DPoint p1, p2;
    const int count = elem.IsLine() && o.IsLine() ? (elem.AsLine().Intersect(o.AsLine(), p1) ? 1 : 0)
                                                   : elem.Intersect(o, p1, p2);
    return (count >= 1 && keeps(k, p1)) || (count >= 2 && keeps(k, p2)) || (count == -1 && keepsAlong(elem, k, j));
  };
  // A line and an arc: the crossings are the arc's with the line whichever asks, so
  // they are found once for both. Lines and arcs are asked directly, as the element's
  // crossing test would ask them.
  auto cutsEither = [&](int k, int j) {
    const bool lines = piece(k).IsLine() && piece(j).IsLine();
    if (lines && LinesPassedOver(startOf(k), endOf(k), startOf(j), endOf(j))) {
      return false;
    }
    const T2DElement& a = piece(k);
    const T2DElement& b = piece(j);
    if (a.IsLine() == b.IsLine()) {
      return cuts(a, k, b, j) || cuts(b, j, a, k);
    }
    T2DPoint p1, p2;
    const T2DArc& arc = a.IsArc() ? a.AsArc() : b.AsArc();
    const int count = std::min(arc.Intersect(a.IsLine() ? a.AsLine() : b.AsLine(), p1, p2), 2);
    return (count >= 1 && (keeps(k, p1) || keeps(j, p1))) || (count >= 2 && (keeps(k, p2) || keeps(j, p2))) ||
           (count == -1 && (keepsAlong(a, k, j) || keepsAlong(b, j, k)));
  };
  // The ends of K and J meeting others within Eps, as the split counts them for Next;
  // whether the two ends meet is the same either way round.
  auto meet = [&](int k, int j) {
    const bool endToEnd = PointsEqual2D(endOf(j), endOf(k));
    int& linkK = links[static_cast<size_t>(k)];
    if (PointsEqual2D(startOf(j), endOf(k))) {
      linkK = linkK == -1 ? j : -3;
    }
    if (endToEnd) {
      linkK = linkK == -1 ? -2 : -3;
    }
    int& linkJ = links[static_cast<size_t>(j)];
    if (PointsEqual2D(startOf(k), endOf(j))) {
      linkJ = linkJ == -1 ? k : -3;
    }
    if (endToEnd) {
      linkJ = linkJ == -1 ? -2 : -3;
    }
  };
  // A bound on the pairs whose boxes are compared, against a run going back on itself
  // along an axis it does not leave.
  const long long budget = 64LL * n + 4096;
  bool cut = false;
  auto pair = [&](int k, int j) {
    if (!ElemBoxesMeet(boxOf(k), boxOf(j))) {
      return;
    }
    if (cutsEither(k, j)) {
      cut = true;
      return;
    }
    meet(k, j);
  };
  for (int k = 0; k < n; ++k) {
    const T2DElement* e = PieceInChain(pieces, order, k, seen);
    if (e == nullptr) {
      return false;
    }
    at.push_back({BoxHolding(*e, 2 * Eps), StartOf(*e), EndOf(*e)});
    pieceAt.push_back(e);
    if (PointsEqual2D(startOf(k), endOf(k))) {
      links[static_cast<size_t>(k)] = -3;  // its own start would meet it too
    }
    // Neighbours along the chain are paired here, so that a cut between them (the
    // usual one) stops the search before the runs are made.
    if (k > 0) {
      // A piece starting where the one before ends, as joined pieces do: their boxes
      // meet, and of two lines the crossing search passes them over, of a line and an
      // arc running along each other there it keeps nothing.
      const T2DPoint& joint = endOf(k - 1);
      const T2DElement& before = *pieceAt[static_cast<size_t>(k) - 1];
      const bool joined = joint.x == startOf(k).x && joint.y == startOf(k).y;
      if (joined && (e->IsLine() ? before.IsLine() || LeavesArcAt(joint, e->AsLine(), before)
                                 : before.IsLine() && LeavesArcAt(joint, before.AsLine(), *e))) {
        meet(k - 1, k);
      } else {
        pair(k - 1, k);
        if (cut) {
          return false;
        }
      }
    }
  }
  if (!ForEachPairAlongChain(n, boxOf, budget, pair, cut)) {
    return false;
  }
  if (cut) {
    return false;
  }
  next.assign(static_cast<size_t>(n), -1);
  for (int k = 0; k < n; ++k) {
    const int j = links[static_cast<size_t>(k)];
    if (j >= 0) {
      next[static_cast<size_t>(order[static_cast<size_t>(k)])] = order[static_cast<size_t>(j)];
    }
  }
  return true;
}

// Where the pieces of SplitAlongChain came from: the pieces of element I of the split
// list lie at positions First[I] .. First[I + 1] - 1 of the split, and the elements
// whose boxes may meet element I's are Near[NearStart[I]] .. Near[NearStart[I + 1] - 1],
// ascending.
struct TSplitAlong {
  std::vector<int> first;
  std::vector<int> sourceOf;  // the element of every piece
  std::vector<int> nearStart;
  std::vector<int> near;
};

// The crossing search of the split, by its own rules (CrossingsAlong.h), for one line
// or arc Elem against some of the cutters in list order, as the split offers them:
// every crossing, and where the two run along each other the ends of the cutter on
// Elem, but none within Eps of Elem's ends or of a point already found, sorted by
// their length along Elem. Boxes are the split's boxes (ElemBoxOf grown by twice Eps)
// by list position, Own Elem's. Points is emptied first.
class TCrossingsAlong {
public:
  void Collect(const T2DElement& elem, const TElemBox& own, const std::vector<T2DElement*>& at,
               const std::vector<TElemBox>& boxes, const int* first, const int* last, T2DPointList& points)
  {
    points.SetCount(0);
    Crossings::TPointsAlong along(elem, points, FLengths);
    for (const int* c = first; c != last; ++c) {
      const T2DElement* o = at[static_cast<size_t>(*c)];
      if (o == &elem || !ElemBoxesMeet(own, boxes[static_cast<size_t>(*c)])) {
        continue;
      }
      Crossings::OfferCrossings(elem, *o, along);
    }
  }

private:
  std::vector<double> FLengths;  // scratch, kept from one element to the next
};

// The pieces SplitElemsMovingUncut(Pieces, Pieces, Split) gives, found without the grid
// of the split: the elements whose boxes may meet are found along the chain, as Order
// lists the pieces, and each element is cut by those alone, offered in list order as
// the grid offers them. Along learns where the pieces came from; Pool makes the new
// pieces. False, with nothing changed, for what LinkUncutAlongChain does not take (but
// cuts) or too many runs. Local, when given, tells whether the boxes of no two elements
// but neighbours along the closed chain meet, so that no element is cut but by them.
bool SplitAlongChain(T2DElemList& pieces, const std::vector<int>& order, T2DElemList& split, TSplitAlong& along,
                     TElementPool& pool, bool* local = nullptr)
{
  const int n = pieces.Count();
  if (n < 2 || static_cast<int>(order.size()) != n) {
    return false;
  }
  std::vector<char> seen(static_cast<size_t>(n), 0);
  std::vector<TElemBox> boxes;  // in chain order
  boxes.reserve(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const T2DElement* e = PieceInChain(pieces, order, k, seen);
    if (e == nullptr) {
      return false;
    }
    // Boxes holding the split's (grown by twice Eps), so that every cutter meeting an
    // element is near it, and grown further: an end within Eps of a piece's end, which
    // may lie off its element by the rounding of a crossing, then lies in the boxes of
    // both elements.
    boxes.push_back(BoxHolding(*e, 4 * Eps));
  }
  // The pairs of elements whose boxes meet, both ways round, by their list positions.
  std::vector<std::pair<int, int>> pairs;
  pairs.reserve(4 * static_cast<size_t>(n));
  bool neighboursOnly = true;
  auto pair = [&](int k, int j) {
    if (ElemBoxesMeet(boxes[static_cast<size_t>(k)], boxes[static_cast<size_t>(j)])) {
      const int apart = std::abs(k - j);
      neighboursOnly = neighboursOnly && (apart <= 1 || apart == n - 1);
      const int a = order[static_cast<size_t>(k)], b = order[static_cast<size_t>(j)];
      pairs.emplace_back(a, b);
      pairs.emplace_back(b, a);
    }
  };
  for (int k = 1; k < n; ++k) {
    pair(k - 1, k);
  }
  const bool stop = false;
  auto boxOf = [&](int m) -> const TElemBox& { return boxes[static_cast<size_t>(m)]; };
  if (!ForEachPairAlongChain(n, boxOf, 64LL * n + 4096, pair, stop)) {
    return false;
  }
  // Filed by their first element, each one's list sorted: the lists are short.
  along.nearStart.assign(static_cast<size_t>(n) + 1, 0);
  for (const auto& ab : pairs) {
    ++along.nearStart[static_cast<size_t>(ab.first) + 1];
  }
  for (int i = 0; i < n; ++i) {
    along.nearStart[static_cast<size_t>(i) + 1] += along.nearStart[static_cast<size_t>(i)];
  }
  along.near.resize(pairs.size());
  std::vector<int> fill(along.nearStart.begin(), along.nearStart.end() - 1);
  for (const auto& [a, b] : pairs) {
    along.near[static_cast<size_t>(fill[static_cast<size_t>(a)]++)] = b;
  }
  for (int i = 0; i < n; ++i) {
    std::sort(along.near.begin() + along.nearStart[static_cast<size_t>(i)],
              along.near.begin() + along.nearStart[static_cast<size_t>(i) + 1]);
  }
  // The elements as they cut: those moving on whole leave their slots empty.
  std::vector<T2DElement*> at(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    at[static_cast<size_t>(i)] = pieces[i];
  }
  along.first.assign(static_cast<size_t>(n) + 1, 0);
  along.sourceOf.clear();
  along.sourceOf.reserve(3 * static_cast<size_t>(n));
  split.Reserve(split.Count() + 3 * n);
  // The split's boxes, by list position.
  std::vector<TElemBox> exact(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const T2DElement& e = *at[static_cast<size_t>(i)];
    exact[static_cast<size_t>(i)] = e.IsLine() ? BoxHolding(e, 2 * Eps) : ElemBoxOf(e, 2 * Eps);
  }
  TCrossingsAlong crossings;
  T2DPointList points;
  for (int i = 0; i < n; ++i) {
    along.first[static_cast<size_t>(i)] = split.Count();
    T2DElement* e = at[static_cast<size_t>(i)];
    const int* near = along.near.data();
    crossings.Collect(*e, exact[static_cast<size_t>(i)], at, exact, near + along.nearStart[static_cast<size_t>(i)],
                      near + along.nearStart[static_cast<size_t>(i) + 1], points);
    if (points.Count() == 0) {
      {
        TOwnershipGuard release(pieces, false);
        pieces.SetObjects(i, nullptr);
      }
      split.Add(e);
      along.sourceOf.push_back(i);
      continue;
    }
    points.Insert(0, StartOf(*e));
    points.Add(EndOf(*e));
    for (int k = 0; k + 1 < points.Count(); ++k) {
      T2DElement* piece =
          e->IsLine() ? static_cast<T2DElement*>(AddLineMadeBy(&pool, split, points[k], points[k + 1]))
                      : AddArcMadeBy(&pool, split, points[k], points[k + 1], e->AsArc().Center, e->AsArc().ArcDir);
      piece->Data = e->Data;
      piece->SetColor(e->Color());
      along.sourceOf.push_back(i);
    }
  }
  along.first[static_cast<size_t>(n)] = split.Count();
  if (local != nullptr) {
    *local = neighboursOnly;
  }
  return true;
}

// ChainContour(Split, Dest) after Split.Exchange(0, Start) (when Start is not -1), Split
// the pieces of SplitAlongChain: the candidates of each step are looked for among the
// pieces of the element the current piece came from and of the elements near it (an end
// within Eps of the current piece's end lies on an element whose box meets its
// element's), and rated in list order as the chaining rates them.
void ChainAlong(T2DElemList& split, const TSplitAlong& along, int start, T2DElemList& dest)
{
  const int count = split.Count();
  if (count == 0 || static_cast<int>(along.sourceOf.size()) != count) {
    return;
  }
  if (start >= 0) {
    split.Exchange(0, start);
  }
  // The position of a piece and the piece at a position: the exchange swaps both ways.
  auto moved = [&](int q) { return start <= 0 ? q : q == 0 ? start : q == start ? 0 : q; };
  std::vector<char> taken(static_cast<size_t>(count), 0);
  std::vector<int> found;
  T2DElemList candidates;
  candidates.SetOwnsObjects(false);
  auto findNext = [&](int current, bool rightMost, int& index) {
    const T2DElement& elem = *split[current];
    const T2DPoint& p = EndOf(elem);
    found.clear();
    auto offer = [&](int source) {
      for (int q = along.first[static_cast<size_t>(source)]; q < along.first[static_cast<size_t>(source) + 1]; ++q) {
        const int at = moved(q);
        if (taken[static_cast<size_t>(at)] == 0) {
          const T2DElement& c = *split[at];
          if (PointsEqual2D(StartOf(c), p) || PointsEqual2D(EndOf(c), p)) {
            found.push_back(at);
          }
        }
      }
    };
    const int source = along.sourceOf[static_cast<size_t>(moved(current))];
    offer(source);
    const int last = along.nearStart[static_cast<size_t>(source) + 1];
    for (int c = along.nearStart[static_cast<size_t>(source)]; c < last; ++c) {
      offer(along.near[static_cast<size_t>(c)]);
    }
    std::sort(found.begin(), found.end());
    candidates.Clear();
    for (const int at : found) {
      candidates.Add(split[at]);
    }
    int k = -1;
    if (!FindNextContourElem(candidates, elem, rightMost, k)) {
      return false;
    }
    index = found[static_cast<size_t>(k)];
    return true;
  };
  TOwnershipGuard keep(split, false);  // the chained pieces pass to Dest
  const int chainStart = dest.Count();
  const T2DPoint s = StartOf(*split[0]);
  int first = 0;
  for (int index = 0;;) {
    taken[static_cast<size_t>(index)] = 1;
    dest.Add(split[index]);
    if (PointsEqual2D(EndOf(*split[index]), s) || !findNext(index, false, index)) {
      break;
    }
  }
  if (!PointsEqual2D(EndOf(*dest.Last()), s)) {
    // Grown backwards from its start: reversed, the chain now ends there.
    for (int i = chainStart; i < dest.Count(); ++i) {
      dest[i]->InvertDirection();
    }
    for (int i = chainStart, j = dest.Count() - 1; i < j; ++i, --j) {
      dest.Exchange(i, j);
    }
    for (int current = first, index = 0; findNext(current, true, index); current = index) {
      taken[static_cast<size_t>(index)] = 1;
      dest.Add(split[index]);
      if (PointsEqual2D(EndOf(*split[index]), s)) {
        break;
      }
    }
  }
  std::vector<T2DElement*> rest;
  rest.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    if (taken[static_cast<size_t>(i)] == 0) {
      rest.push_back(split[i]);
    }
  }
  split.Clear();
  for (T2DElement* e : rest) {
    split.Add(e);
  }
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
  std::vector<int> order;  // the pieces as they follow each other, where known
  // The rounded offsets and the pieces split along the chain of a small offset come
  // from blocks; a large one's from the heap, whose memory stays mapped from one call
  // to the next.
  TElementPool smallPool(PooledBytes);
  const bool fewPieces = !cornerMode && testMode != OffsetAllPieces && testMode != OffsetAllPiecesStartFirst &&
                         RoundedPieces(src, dist, closed, pieces, endCaps, order, smallPool);
  if (!fewPieces) {
    // One offset an element, and in corner mode up to one connector a corner.
    pieces.Reserve(cornerMode ? 2 * src.Count() : src.Count());
  }
  // The sharp offset's lines, arcs and connectors come from blocks, but for the last
  // elements' offsets and joins of a large offset. Blocks alone, freed together with
  // the result, would leave the heap a free stretch at its top beyond what it keeps,
  // given back to the system and paged in afresh by the next offset; the pieces made
  // last, freed one by one, are kept for reuse and keep that stretch from forming.
  TElementPool pool;
  const int tailFrom = src.Count() > FewSharpElements ? src.Count() - HeapTail : src.Count();
  for (int i = 0; i < src.Count() && !fewPieces; ++i) {
    if (src[i] != nullptr) {
      OffsetPieces(*src[i], pieces, !cornerMode, pos, dist, cornerMode && i < tailFrom ? &pool : nullptr);
    }
  }
  if (pieces.Count() == 0) {
    return;
  }
  const int n = pieces.Count();
  // A closed source whose every element gave one offset, chained: the offsets may be
  // bridged where they overlap.
  const bool bridge = closed && n == src.Count() && testMode != OffsetAllPieces &&
                      testMode != OffsetAllPiecesStartFirst;
  if (cornerMode && n > 1) {
    order.reserve(static_cast<size_t>(2 * n));
    for (int i = 0; i + 1 < n; ++i) {
      order.push_back(i);
      const int before = pieces.Count();
      JoinOrBridge(*pieces[i], *pieces[i + 1], bridge, pieces, i < tailFrom ? &pool : nullptr);
      for (int c = before; c < pieces.Count(); ++c) {
        order.push_back(c);
      }
    }
    order.push_back(n - 1);
    if (closed) {
      const int before = pieces.Count();
      JoinOrBridge(*pieces[n - 1], *pieces[0], bridge, pieces, n - 1 < tailFrom ? &pool : nullptr);
      for (int c = before; c < pieces.Count(); ++c) {
        order.push_back(c);
      }
    }
  }
  // Where the chain is wanted and every piece may go on whole, the split also tells
  // which piece continues which (free end caps come with open sources only).
  const bool mayLink = testMode != OffsetAllPieces && testMode != OffsetAllPiecesStartFirst && closed &&
                       endCaps.Count() == 0;
  T2DElemList split;
  std::vector<int> next;
  // Pieces following each other without a cut are the split's pieces as they stand,
  // found without cutters: they are chained from where they are.
  const bool uncut = mayLink && LinkUncutAlongChain(pieces, order, next);
  // The raw offset, as its pieces follow each other before they are split: the side
  // it winds round tells the pieces on the offset from those in the band.
  const bool mayWind = mayLink && !uncut && testMode != OffsetAllPiecesStartFirst &&
                       static_cast<int>(order.size()) == pieces.Count();
  std::vector<const T2DElement*> rawChain;
  if (mayWind) {
    rawChain.reserve(order.size());
    for (const int i : order) {
      rawChain.push_back(pieces[i]);
    }
  }
  // The cutters are the pieces themselves (and the free end caps), not copies: the
  // pieces that nothing cuts then move on whole.
  T2DElemList cutters;
  cutters.SetOwnsObjects(false);
  T2DElemList freeCaps;  // the caps at the free ends of every cap: they only cut
  // Pieces that cut each other along the chain are split and chained by their
  // neighbours along it, without the grids of the split and of the chaining.
  TSplitAlong along;
  bool local = false;
  const bool splitAlong = mayLink && !uncut && SplitAlongChain(pieces, order, split, along, smallPool, &local);
  if (!uncut && !splitAlong) {
    cutters.AddList(pieces, false);
    cutters.AddList(endCaps, false);
    if (!cornerMode && !closed && !fewPieces && pieces.Count() >= 2) {
      freeCaps.Add(pieces.Extract(pieces.Count() - 1));
      freeCaps.Add(pieces.Extract(0));
    }
    SplitElemsMovingUncut(pieces, cutters, split, mayLink ? &next : nullptr);
  }
  // Where only neighbours along the raw chain cut each other, each crossing cuts off a
  // loop at one joint and nothing else crosses: the chaining's turn rule takes the
  // pieces on the offset by itself. Elsewhere (pieces vanishing between their
  // neighbours, or crossing many others in the band) those in the band are told by the
  // winding and left out first. Every element of the raw chain is still there: moved
  // whole to the split, or cut and still held by Pieces.
  TOffsetWinding winding;
  const bool wound = mayWind && !(splitAlong && local) && winding.Build(rawChain, src);
  std::vector<const T2DElement*>().swap(rawChain);
  if (splitAlong && wound) {
    // The elements that were cut are not asked again (the winding holds their course):
    // their room takes the winding's index and the chaining's, so that an offset needs
    // little more memory at once than its pieces, which the heap then keeps from one
    // offset to the next instead of giving it back and paging it in afresh.
    pieces.Clear();
  }
  if (wound) {
    winding.Index();
  }
  bool linked = false;  // the chain's pieces then carry no Data
  if (testMode == OffsetAllPieces) {
    dest.AddList(split, true);
  } else {
    // The split pieces in their order.
    T2DElemList& cutPieces = uncut ? pieces : split;
    // Pieces that cut each other are chained without those inside the band.
    const bool outsideBand = wound && winding.DropInside(cutPieces);
    // The start: the offset piece nearest to Pos that keeps its distance from the source.
    std::vector<int> candidates;
    int startAt = -1;
    double best = HugeValue;
    size_t bestAt = 0;
    bool found = false;
    auto offer = [&](size_t k) {
      const T2DElement& piece = *cutPieces[candidates[k]];
      // A piece lies no nearer than its box (grown by the tolerance, so that rounding
      // keeps it a bound): one whose box is no nearer than the best so far is passed.
      if (best < HugeValue &&
          DistanceToBox(RoughBoxHolding(piece, Eps), pos) >= best) {
        return;
      }
      const double d = piece.DistanceToPoint(pos);
      if (d < best) {
        best = d;
        bestAt = k;
        found = true;
      }
    };
    // The candidates are offered as they are found.
    for (int i = 0; i < cutPieces.Count(); ++i) {
      if (cutPieces[i]->Data == &OffsetMark) {
        candidates.push_back(i);
        offer(candidates.size() - 1);
      }
    }
    while (found) {
      const int index = candidates[bestAt];
      if (!ComesCloserThan(src, *cutPieces[index], dist - Eps)) {
        startAt = index;
        break;
      }
      candidates.erase(candidates.begin() + static_cast<long>(bestAt));
      best = HugeValue;
      found = false;
      for (size_t k = 0; k < candidates.size(); ++k) {
        offer(k);
      }
    }
    linked = !outsideBand && mayLink && !splitAlong &&
             ChainLinked(uncut ? pieces : cutters, next, startAt, cutPieces, dest);
    if (outsideBand) {
      ChainOffsetPieces(cutPieces, std::max(startAt, 0), dest);
    } else if (splitAlong) {
      ChainAlong(split, along, startAt, dest);
    } else if (!linked) {
      if (uncut) {
        // The pieces move on to the split as it would have moved them.
        split.Reserve(split.Count() + pieces.Count());
        TOwnershipGuard release(pieces, false);
        for (int i = 0; i < pieces.Count(); ++i) {
          split.Add(pieces[i]);
        }
        pieces.Clear();
      }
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
  for (int i = destStart; i < dest.Count() && !linked; ++i) {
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
