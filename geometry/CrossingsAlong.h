// The crossing rules the splitting of elements keeps, shared by the Boolean operations
// and the offsets: which pairs of lines need no test, and the crossings of two elements
// offered in order along the first.
#pragma once

#include "geometry/ContourOrder.h"
#include "geometry/ElemList2D.h"

#include <algorithm>
#include <vector>

namespace Crossings {

// Length along Elem from its start to Q (Q on Elem).
inline double LengthTo(const T2DElement& elem, const T2DPoint& start, const T2DPoint& q)
{
  switch (elem.ElType()) {
    case etLine:
      return PointDistance2D(elem.AsLine().Pos1, q);
    case etArc: {
      T2DArc measure;
      measure.Assign(elem);
      measure.Pos2 = q;
      return measure.ObjLength();
    }
    case etCircle: {
      T2DArc measure;
      measure.Center = elem.AsCircle().Center;
      measure.Pos1 = start;
      measure.Pos2 = q;
      measure.ArcDir = true;
      return measure.ObjLength();
    }
    default:
      return 0;
  }
}

// Points sorted along one element, with their lengths along it.
class TPointsAlong {
public:
  // Lengths is scratch space of the caller's, reused from one element to the next.
  TPointsAlong(const T2DElement& elem, T2DPointList& points, std::vector<double>& lengths)
      : FElem(elem), FPoints(points), FLengths(lengths)
  {
    FLengths.clear();
    GetElemEndPoint(elem, true, FStart);
    GetElemEndPoint(elem, false, FEnd);
    for (int i = 0; i < points.Count(); ++i) {
      FLengths.push_back(LengthTo(elem, FStart, points[i]));
    }
  }

  void Offer(const T2DPoint& q)
  {
    if (!FElem.IsCircle() && (PointsEqual2D(q, FStart) || PointsEqual2D(q, FEnd))) {
      return;
    }
    const double l = LengthTo(FElem, FStart, q);
    for (int i = 0; i < FPoints.Count(); ++i) {
      if (PointsEqual2D(q, FPoints[i])) {
        return;
      }
      if (FLengths[static_cast<size_t>(i)] > l) {
        FPoints.Insert(i, q);
        FLengths.insert(FLengths.begin() + i, l);
        return;
      }
    }
    FPoints.Add(q);
    FLengths.push_back(l);
  }

private:
  const T2DElement& FElem;
  T2DPointList& FPoints;
  T2DPoint FStart, FEnd;
  std::vector<double>& FLengths;
};

inline bool SamePoint(const T2DPoint& a, const T2DPoint& b) { return a.x == b.x && a.y == b.y; }

// Two lines with an end in common meet nowhere else unless they run along each other,
// and then the crossing test finds no point: the one point it can find is that end
// (within rounding), which is no cut. Such pairs, the neighbours along an outline, need
// no test.
inline bool LinesOnlyShareAnEnd(const T2DElement& elem, const T2DElement& o)
{
  if (!elem.IsLine() || !o.IsLine()) {
    return false;
  }
  const T2DLine& a = elem.AsLine();
  const T2DLine& b = o.AsLine();
  return SamePoint(a.Pos1, b.Pos1) || SamePoint(a.Pos1, b.Pos2) || SamePoint(a.Pos2, b.Pos1) ||
         SamePoint(a.Pos2, b.Pos2);
}

// The segment B1-B2 wholly on one side of the line through A1 and A2, farther off than
// Reach (four times the reach of the crossing test for the splits): the two lines cross
// beyond that reach from the segments' ends, where the test finds nothing. Close
// parallel outlines (the teeth of a fine star) give many such pairs whose boxes meet;
// this answers them without the test's roots and quotients.
inline bool LineBesideLine(const T2DPoint& a1, const T2DPoint& a2, const T2DPoint& b1, const T2DPoint& b2,
                           double reach)
{
  const T2DPoint d = a2 - a1;
  const double c1 = d / (b1 - a1), c2 = d / (b2 - a1);
  return c1 * c2 > 0 && std::min(c1 * c1, c2 * c2) > reach * reach * (d * d);
}

inline bool LinesApart(const T2DPoint& a1, const T2DPoint& a2, const T2DPoint& b1, const T2DPoint& b2,
                       double reach = 4 * Eps)
{
  return LineBesideLine(a1, a2, b1, b2, reach) || LineBesideLine(b1, b2, a1, a2, reach);
}

inline bool LinesApart(const T2DElement& elem, const T2DElement& o)
{
  if (!elem.IsLine() || !o.IsLine()) {
    return false;
  }
  const T2DLine& a = elem.AsLine();
  const T2DLine& b = o.AsLine();
  return LinesApart(a.Pos1, a.Pos2, b.Pos1, b.Pos2);
}

inline void OfferCrossings(const T2DElement& elem, const T2DElement& o, TPointsAlong& along)
{
  if (LinesOnlyShareAnEnd(elem, o) || LinesApart(elem, o)) {
    return;
  }
  T2DPoint p1, p2;
  const int n = elem.Intersect(o, p1, p2);
  if (n >= 1) {
    along.Offer(p1);
  }
  if (n >= 2) {
    along.Offer(p2);
  }
  if (n == -1 && (o.IsLine() || o.IsArc())) {
    T2DPoint e1, e2;
    GetElemEndPoint(o, true, e1);
    GetElemEndPoint(o, false, e2);
    for (const T2DPoint& e : {e1, e2}) {
      if (elem.DistanceToPoint(e) < EpsSmall) {
        along.Offer(e);
      }
    }
  }
}

}  // namespace Crossings
