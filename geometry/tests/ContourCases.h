// Seeded contour inputs of many elements (jittered polygons, stars, contours with arcs,
// touching and nested pairs) and their flattening for the independent polygon library
// that checks the contour algorithms. Shared by the comparison tests and the bench, so
// both run the very same inputs.
#pragma once

#include "geometry/ContourBoolean.h"
#include "geometry/ContourOffset.h"
#include "geometry/ContourOrder.h"
#include "geometry/ElemList2D.h"

#include <clipper.hpp>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace ContourCases {

constexpr double Pi = std::numbers::pi;

// Integer units per drawing unit handed to the polygon library.
constexpr double ClipperScale = 1e6;
// The largest distance between an arc and the chords that replace it.
constexpr double ChordError = 1e-5;

// A repeatable uniform value in [-1, 1) from the case's own generator.
inline double Jitter(std::mt19937_64& gen) { return static_cast<double>(gen() >> 11) * 0x1.0p-52 - 1.0; }

// A closed polygon through the points, counter-clockwise when they run so.
inline void AddPolyline(T2DElemList& list, const std::vector<T2DPoint>& pts)
{
  for (size_t i = 0; i < pts.size(); ++i) {
    list.AddLine(pts[i], pts[(i + 1) % pts.size()]);
  }
}

// n lines on a circle, each vertex's radius jittered by up to Jit.
inline void AddNGon(T2DElemList& list, int n, double r, T2DPoint c, double phase, double jit, uint64_t seed)
{
  std::mt19937_64 gen(seed);
  std::vector<T2DPoint> pts;
  for (int i = 0; i < n; ++i) {
    pts.push_back(PolarPoint2D(c, r + jit * Jitter(gen), phase + 2 * Pi * i / n));
  }
  AddPolyline(list, pts);
}

// n lines whose vertices alternate between an outer and an inner radius: two such
// stars turned against each other by half a tooth cross about once per element.
inline void AddStar(T2DElemList& list, int n, double rOut, double rIn, T2DPoint c, double phase, uint64_t seed)
{
  std::mt19937_64 gen(seed);
  const double jit = 0.05 * (rOut - rIn);
  std::vector<T2DPoint> pts;
  for (int i = 0; i < n; ++i) {
    const double r = (i % 2 == 0 ? rOut : rIn) + jit * Jitter(gen);
    pts.push_back(PolarPoint2D(c, r, phase + 2 * Pi * i / n));
  }
  AddPolyline(list, pts);
}

// n elements round a circle, lines and arcs alternating; each arc bulges outwards
// through a point Bulge beyond the circle.
inline void AddArcGon(T2DElemList& list, int n, double r, T2DPoint c, double phase, double bulge)
{
  for (int i = 0; i < n; ++i) {
    const double a1 = phase + 2 * Pi * i / n;
    const double a2 = phase + 2 * Pi * (i + 1) / n;
    const T2DPoint p1 = PolarPoint2D(c, r, a1);
    const T2DPoint p2 = PolarPoint2D(c, r, a2);
    if (i % 2 == 0) {
      list.AddLine(p1, p2);
    } else {
      // Centre from the chord and the rise (three points this close to a line would
      // not give a centre reliably).
      const T2DPoint mid = MiddlePoint2D(p1, p2);
      const double half = PointDistance2D(p1, p2) / 2;
      const double rise = r + bulge - PointDistance2D(c, mid);
      const double radius = (half * half + rise * rise) / (2 * rise);
      T2DPoint out = mid - c;
      out.Normalize();
      list.AddArc(p1, p2, mid + out * (rise - radius), true);
    }
  }
}

// A regular polygon of Corners sides whose corners are rounded by arcs of radius Rad
// tangent to the sides: 2*Corners elements, no corner between an arc and a line.
inline void AddRoundedGon(T2DElemList& list, int corners, double r, double rad)
{
  const double half = Pi / corners;  // half the turn at a corner
  const double back = rad * std::tan(half);  // from the corner to the ends of its arc
  std::vector<T2DPoint> v;
  for (int i = 0; i < corners; ++i) {
    v.push_back(PolarPoint2D({0, 0}, r, 2 * Pi * i / corners));
  }
  for (int i = 0; i < corners; ++i) {
    const T2DPoint p = v[static_cast<size_t>(i)];
    const T2DPoint prev = v[static_cast<size_t>((i + corners - 1) % corners)];
    const T2DPoint next = v[static_cast<size_t>((i + 1) % corners)];
    T2DPoint din = p - prev, dout = next - p;
    din.Normalize();
    dout.Normalize();
    const T2DPoint inward = T2DPoint{0, 0} - p;
    T2DPoint toCentre = inward;
    toCentre.Normalize();
    const T2DPoint centre = p + toCentre * (rad / std::cos(half));
    const T2DPoint a1 = p - din * back, a2 = p + dout * back;
    list.AddArc(a1, a2, centre, true);
    const T2DPoint nextStart = next - dout * back;
    list.AddLine(a2, nextStart);
  }
}

// A radius waving Lobes times round the circle: a contour with gentle concave stretches.
inline void AddWavy(T2DElemList& list, int n, double r, double amplitude, int lobes, T2DPoint c, double phase)
{
  std::vector<T2DPoint> pts;
  for (int i = 0; i < n; ++i) {
    const double a = phase + 2 * Pi * i / n;
    pts.push_back(PolarPoint2D(c, r + amplitude * std::sin(lobes * a), a));
  }
  AddPolyline(list, pts);
}

// The axis-parallel rectangle with each side cut into PerSide lines, counter-clockwise.
inline void AddCutRectangle(T2DElemList& list, T2DPoint mn, T2DPoint mx, int perSide)
{
  const T2DPoint corners[4] = {mn, {mx.x, mn.y}, mx, {mn.x, mx.y}};
  std::vector<T2DPoint> pts;
  for (int s = 0; s < 4; ++s) {
    const T2DPoint a = corners[s], b = corners[(s + 1) % 4];
    for (int k = 0; k < perSide; ++k) {
      const double t = static_cast<double>(k) / perSide;
      pts.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  AddPolyline(list, pts);
}

// A pair of operands of about n elements each.
// RegularNGons are two unjittered polygons whose union has a piece shorter than 2*Eps
// beside a crossing at 20,000 elements (its side point lands across the other one).
enum class EPairKind { NGons, RegularNGons, Stars, ArcGons, Touching, Nested };

inline const char* PairKindName(EPairKind k)
{
  switch (k) {
    case EPairKind::NGons:
      return "NGons";
    case EPairKind::RegularNGons:
      return "RegularNGons";
    case EPairKind::Stars:
      return "Stars";
    case EPairKind::ArcGons:
      return "ArcGons";
    case EPairKind::Touching:
      return "Touching";
    case EPairKind::Nested:
      return "Nested";
  }
  return "";
}

inline void BuildPair(EPairKind kind, int n, uint64_t seed, T2DElemList& a, T2DElemList& b)
{
  switch (kind) {
    case EPairKind::NGons:
      AddNGon(a, n, 100, {0, 0}, 0, 60.0 / n, seed);
      AddNGon(b, n, 100, {60, 10}, 0.3 / n, 60.0 / n, seed + 1);
      return;
    case EPairKind::RegularNGons:
      AddNGon(a, n, 100, {0, 0}, 0, 0, seed);
      AddNGon(b, n, 100, {60, 10}, 0.3 / n, 0, seed);
      return;
    case EPairKind::Stars:
      // Half a tooth apart and slightly shifted: the edges cross about once each.
      AddStar(a, n, 100, 96, {0, 0}, 0, seed);
      AddStar(b, n, 100, 96, {0.01, 0.02}, 2 * Pi / n, seed + 1);
      return;
    case EPairKind::ArcGons:
      AddArcGon(a, n, 100, {0, 0}, 0, 125.0 / n);
      AddArcGon(b, n, 100, {55, 15}, 0.7 / n, 125.0 / n);
      return;
    case EPairKind::Touching: {
      // Side by side along part of one edge, the shared stretch cut differently.
      const int perSide = std::max(1, n / 4);
      AddCutRectangle(a, {0, 0}, {100, 100}, perSide);
      AddCutRectangle(b, {100, 30}, {200, 130}, perSide + 1);
      return;
    }
    case EPairKind::Nested:
      AddNGon(a, n, 100, {0, 0}, 0, 60.0 / n, seed);
      AddNGon(b, n, 50, {10, 5}, 0.5, 30.0 / n, seed + 1);
      return;
  }
}

// Clipper side ------------------------------------------------------------------------

inline ClipperLib::IntPoint ToInt(const T2DPoint& p)
{
  return {static_cast<ClipperLib::cInt>(std::llround(p.x * ClipperScale)),
          static_cast<ClipperLib::cInt>(std::llround(p.y * ClipperScale))};
}

// The elements of one chained contour as one path: lines by their starts, arcs by chords
// no farther than ChordError from them, a circle as a closed polygon of such chords.
inline ClipperLib::Path Flatten(const T2DElemList& contour)
{
  ClipperLib::Path path;
  auto chords = [](double radius, double sweep) {
    const double step = 2 * std::acos(std::max(-1.0, 1 - ChordError / radius));
    return std::max(1, static_cast<int>(std::ceil(sweep / step)));
  };
  for (int i = 0; i < contour.Count(); ++i) {
    const T2DElement& e = *contour[i];
    if (e.IsLine()) {
      path.push_back(ToInt(e.AsLine().Pos1));
    } else if (e.IsArc()) {
      const T2DArc& arc = e.AsArc();
      const double sweep = arc.ArcAngle();
      const int m = chords(arc.ArcRadius(), sweep);
      const double a0 = arc.Pos1Angle();
      for (int k = 0; k < m; ++k) {
        const double a = a0 + (arc.ArcDir ? 1 : -1) * sweep * k / m;
        path.push_back(ToInt(k == 0 ? arc.Pos1 : PolarPoint2D(arc.Center, arc.ArcRadius(), a)));
      }
    } else if (e.IsCircle()) {
      const T2DCircle& c = e.AsCircle();
      const int m = chords(c.CirRadius, 2 * Pi);
      for (int k = 0; k < m; ++k) {
        path.push_back(ToInt(PolarPoint2D(c.Center, c.CirRadius, 2 * Pi * k / m)));
      }
    }
  }
  return path;
}

// Every contour of the operand (chained as the operand is laid out: one contour after
// another) as paths.
inline ClipperLib::Paths FlattenOperand(const T2DElemList& operand)
{
  T2DElemList work;
  work.AddList(operand, true);
  ClipperLib::Paths paths;
  while (work.Count() > 0) {
    T2DElemList one;
    work.FindContour(one, false);
    paths.push_back(Flatten(one));
  }
  return paths;
}

inline double PathsArea(const ClipperLib::Paths& paths)
{
  double area = 0;
  for (const ClipperLib::Path& p : paths) {
    area += ClipperLib::Area(p);
  }
  return area / (ClipperScale * ClipperScale);
}

inline ClipperLib::ClipType ClipTypeOf(int op)
{
  switch (op) {
    case ContourDifference:
      return ClipperLib::ctDifference;
    case ContourUnion:
      return ClipperLib::ctUnion;
    default:
      return ClipperLib::ctIntersection;
  }
}

// Collinear points are kept: by default the library drops them, and with them most of
// the work on outlines cut along straight sides, while our result keeps every piece.
inline ClipperLib::Paths ClipperBoolean(const ClipperLib::Paths& a, const ClipperLib::Paths& b, int op)
{
  ClipperLib::Clipper clipper;
  clipper.PreserveCollinear(true);
  clipper.AddPaths(a, ClipperLib::ptSubject, true);
  clipper.AddPaths(b, ClipperLib::ptClip, true);
  ClipperLib::Paths solution;
  clipper.Execute(ClipTypeOf(op), solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return solution;
}

// The offset by Dist on the outside (Outward) or the inside of a counter-clockwise path;
// rounded corners by chords within ChordError, sharp ones mitred without a limit.
inline ClipperLib::Paths ClipperOffset(const ClipperLib::Paths& ccw, bool outward, bool sharp, double dist)
{
  ClipperLib::ClipperOffset offset(1e6, ChordError * ClipperScale);
  offset.AddPaths(ccw, sharp ? ClipperLib::jtMiter : ClipperLib::jtRound, ClipperLib::etClosedPolygon);
  ClipperLib::Paths solution;
  offset.Execute(solution, (outward ? dist : -dist) * ClipperScale);
  return solution;
}

// Offsets ----------------------------------------------------------------------------

enum class EOffsetShape { NGon, Wavy, RoundedGon };

inline const char* OffsetShapeName(EOffsetShape s)
{
  switch (s) {
    case EOffsetShape::NGon:
      return "NGon";
    case EOffsetShape::Wavy:
      return "Wavy";
    case EOffsetShape::RoundedGon:
      return "RoundedGon";
  }
  return "";
}

// The counter-clockwise source of an offset case.
inline void BuildOffsetSource(EOffsetShape shape, int n, uint64_t seed, T2DElemList& src)
{
  switch (shape) {
    case EOffsetShape::NGon:
      AddNGon(src, n, 100, {0, 0}, 0, 0, seed);
      return;
    case EOffsetShape::Wavy:
      AddWavy(src, n, 100, 5, 7, {0, 0}, 0.1);
      return;
    case EOffsetShape::RoundedGon:
      AddRoundedGon(src, n / 2, 100, 20);
      return;
  }
}

// The edge of an n-gon on the circle of radius 100 that the jittered sources lie on.
inline double JitteredEdge(int n) { return 2 * 100 * std::sin(Pi / n); }

// A noisy outline, as scanned or finely tessellated ones are: n lines on the circle of
// radius 100, each vertex moved along its radius by up to Jitter edge lengths.
inline void BuildJitteredSource(int n, double jitter, uint64_t seed, T2DElemList& src)
{
  AddNGon(src, n, 100, {0, 0}, 0, jitter * JitteredEdge(n), seed);
}

// The project's offset of the counter-clockwise Src by Dist: outwards the source runs
// clockwise (the offset lies on the left of travel); Pos lies beside the first element
// on the offset side, where the chain starts.
// The source as the offset takes it (the offset side on the left of travel: reversed
// for an outward offset) and a position on the offset side of its first element.
inline void OrientOffsetSource(const T2DElemList& ccwSrc, bool outward, double dist, T2DElemList& src, T2DPoint& pos)
{
  src.AddList(ccwSrc, true);
  if (outward) {
    src.InvertDirection();
  }
  T2DPoint m, nrm;
  src[0]->PointOn(0.5, m);
  src[0]->NormalOn(0.5, nrm);  // right of travel
  pos = m - nrm * dist;
}

inline void ProjectOffset(const T2DElemList& ccwSrc, bool outward, bool sharp, double dist, T2DElemList& dest)
{
  T2DElemList src;
  T2DPoint pos;
  OrientOffsetSource(ccwSrc, outward, dist, src, pos);
  OffsetContour(src, dest, pos, 0, sharp, dist);
}

}  // namespace ContourCases
