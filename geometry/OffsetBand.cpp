// The pieces of an offset outside the band along its source, and their chain.
#include "geometry/OffsetBand.h"

#include "geometry/ContourIndex.h"
#include "geometry/ContourOrder.h"
#include "geometry/ElementEnds.h"
#include "geometry/OwnershipGuard.h"
#include "geometry/SparseCells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// A point in the frame of a ray: the plane as it is, or turned a quarter clockwise.
T2DPoint InFrame(const T2DPoint& p, bool turned) { return turned ? T2DPoint{p.y, -p.x} : p; }

// Whether the direction V from an arc's centre lies on the arc that runs
// counter-clockwise from the direction From to the direction To.
bool OnArcFrom(const T2DPoint& from, const T2DPoint& to, const T2DPoint& v)
{
  if (from / to >= 0) {  // half a turn or less
    return from / v >= 0 && v / to >= 0;
  }
  return !(to / v > 0 && v / from > 0);
}

// Twice the area between the origin and a line or an arc, signed by the way round it
// runs.
double TwiceSignedArea(const T2DElement& e)
{
  const T2DPoint& a = StartOf(e);
  const T2DPoint& b = EndOf(e);
  double area = a / b;
  if (e.IsArc()) {
    // With the segment between the arc and its chord.
    const T2DArc& arc = e.AsArc();
    const T2DPoint from = (arc.ArcDir ? a : b) - arc.Center, to = (arc.ArcDir ? b : a) - arc.Center;
    double sweep = std::atan2(from / to, from * to);
    sweep = sweep < 0 ? sweep + 2 * std::numbers::pi : sweep;
    area += (arc.ArcDir ? 1 : -1) * (from * from) * (sweep - std::sin(sweep));
  }
  return area;
}

}  // namespace

bool TOffsetWinding::Build(const std::vector<const T2DElement*>& chain, const T2DElemList& source)
{
  for (int i = 0; i < source.Count(); ++i) {
    if (!IsLineOrArc(source[i])) {
      return false;
    }
  }
  FRaw.clear();
  size_t steps = 0;
  for (size_t k = 0; k < chain.size(); ++k) {
    if (!IsLineOrArc(chain[k])) {
      return false;
    }
    const T2DPoint& end = EndOf(*chain[k]);
    const T2DPoint& next = StartOf(*chain[(k + 1) % chain.size()]);
    steps += next.x != end.x || next.y != end.y ? 1 : 0;
  }
  FRaw.reserve(chain.size() + steps);
  for (size_t k = 0; k < chain.size(); ++k) {
    const T2DElement& e = *chain[k];
    TRaw raw;
    raw.a = StartOf(e);
    raw.b = EndOf(e);
    if (e.IsArc()) {
      raw.arc = true;
      raw.center = e.AsArc().Center;
      raw.ccw = e.AsArc().ArcDir;
      raw.radius = PointDistance2D(raw.center, raw.a);
    }
    FRaw.push_back(raw);
    const T2DPoint& next = StartOf(*chain[(k + 1) % chain.size()]);
    if (next.x != raw.b.x || next.y != raw.b.y) {
      TRaw step;
      step.a = raw.b;
      step.b = next;
      FRaw.push_back(step);
    }
  }
  // The source turns the way its area is signed.
  double area = 0;
  for (int i = 0; i < source.Count(); ++i) {
    area += TwiceSignedArea(*source[i]);
  }
  FOutside = area < 0 ? -1 : 0;
  return true;
}

void TOffsetWinding::Index()
{
  File(FStrips[0], false);
  File(FStrips[1], true);
}

void TOffsetWinding::File(TStrips& strips, bool turned) const
{
  // The range of every piece across the ray (v) and along it (u, kept in Strips).
  struct TRange {
    double v0, v1, u0, u1;
  };
  std::vector<std::pair<double, double>> range(FRaw.size());
  strips.near.resize(FRaw.size());
  strips.far.resize(FRaw.size());
  double lo = HugeValue, hi = -HugeValue;
  for (size_t i = 0; i < FRaw.size(); ++i) {
    const TRaw& r = FRaw[i];
    const T2DPoint a = InFrame(r.a, turned), b = InFrame(r.b, turned);
    TRange g{std::min(a.y, b.y), std::max(a.y, b.y), std::min(a.x, b.x), std::max(a.x, b.x)};
    if (r.arc) {
      // The ends' range, and the circle's where the arc passes its extremes.
      const double radius = r.radius;
      const T2DPoint c = InFrame(r.center, turned);
      const T2DPoint from = InFrame(r.ccw ? r.a : r.b, turned) - c;
      const T2DPoint to = InFrame(r.ccw ? r.b : r.a, turned) - c;
      g.v1 = OnArcFrom(from, to, {0, radius}) ? c.y + radius : g.v1;
      g.v0 = OnArcFrom(from, to, {0, -radius}) ? c.y - radius : g.v0;
      g.u1 = OnArcFrom(from, to, {radius, 0}) ? c.x + radius : g.u1;
      g.u0 = OnArcFrom(from, to, {-radius, 0}) ? c.x - radius : g.u0;
    }
    range[i] = {g.v0, g.v1};
    strips.near[i] = g.u0;
    strips.far[i] = g.u1;
    lo = std::min(lo, g.v0);
    hi = std::max(hi, g.v1);
  }
  strips.min = lo;
  // Some 8 pieces a strip: the long pieces of a far offset would be filed in many
  // more strips than scanning a few more pieces costs.
  strips.count = std::max(1, static_cast<int>(FRaw.size() / 8));
  strips.height = hi > lo ? (hi - lo) / strips.count : 1;
  auto stripOf = [&](double v) {
    return std::clamp(static_cast<int>(std::floor((v - strips.min) / strips.height)), 0, strips.count - 1);
  };
  // Each piece's strips, found once for the count and the filing.
  std::vector<std::pair<int, int>> spans(range.size());
  std::vector<int>& count = strips.start;
  count.assign(static_cast<size_t>(strips.count) + 1, 0);
  for (size_t i = 0; i < range.size(); ++i) {
    spans[i] = {stripOf(range[i].first), stripOf(range[i].second)};
    for (int k = spans[i].first; k <= spans[i].second; ++k) {
      ++count[static_cast<size_t>(k) + 1];
    }
  }
  for (size_t k = 1; k < count.size(); ++k) {
    count[k] += count[k - 1];
  }
  strips.items.resize(static_cast<size_t>(count.back()));
  std::vector<int> fill(count.begin(), count.end() - 1);
  for (size_t i = 0; i < range.size(); ++i) {
    for (int k = spans[i].first; k <= spans[i].second; ++k) {
      strips.items[static_cast<size_t>(fill[static_cast<size_t>(k)]++)] = static_cast<int>(i);
    }
  }
}

int TOffsetWinding::WindingAt(const T2DPoint& p, bool turned, int& atP) const
{
  atP = 0;
  const TStrips& strips = FStrips[turned ? 1 : 0];
  const T2DPoint q = InFrame(p, turned);
  const int k = static_cast<int>(std::floor((q.y - strips.min) / strips.height));
  if (k < 0 || k >= strips.count) {
    return 0;
  }
  // A crossing this near P is that of the piece P lies on.
  const double at = 1e-9 * (1 + std::fabs(q.x));
  const size_t first = static_cast<size_t>(strips.start[static_cast<size_t>(k)]);
  const size_t last = static_cast<size_t>(strips.start[static_cast<size_t>(k) + 1]);
  // The curve is closed: the crossings of the whole line cancel, so the winding
  // beyond P is also minus those behind it and at it. Both are counted in one pass
  // over the strip, the one of the pieces reaching past P forwards and the one of
  // those reaching past it backwards; the side with fewer such pieces answers.
  struct TSide {
    size_t pieces = 0;
    int beyond = 0, at = 0, back = 0;
    void Count(double u, int way, double x, double tol)
    {
      if (u > x + tol) {
        beyond += way;
      } else if (u >= x - tol) {
        at += way;
      } else {
        back += way;
      }
    }
  } ahead, behind;
  for (size_t j = first; j < last; ++j) {
    const size_t i = static_cast<size_t>(strips.items[j]);
    const bool forwards = strips.far[i] >= q.x - at;
    const bool backwards = strips.near[i] <= q.x + at;
    ahead.pieces += forwards ? 1 : 0;
    behind.pieces += backwards ? 1 : 0;
    auto count = [&](double u, int way) {
      if (forwards) {
        ahead.Count(u, way, q.x, at);
      }
      if (backwards) {
        behind.Count(u, way, q.x, at);
      }
    };
    const TRaw& r = FRaw[i];
    if (!r.arc) {
      const T2DPoint a = InFrame(r.a, turned), b = InFrame(r.b, turned);
      if ((a.y <= q.y) == (b.y <= q.y)) {
        continue;
      }
      count(a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y), b.y > a.y ? 1 : -1);
      continue;
    }
    const T2DPoint c = InFrame(r.center, turned);
    const double radius = r.radius;
    const double dv = q.y - c.y;
    const double h2 = radius * radius - dv * dv;
    if (!(h2 > 0)) {
      continue;
    }
    const double h = std::sqrt(h2);
    // From the start counter-clockwise to the end (or back for a clockwise arc).
    const T2DPoint from = InFrame(r.ccw ? r.a : r.b, turned) - c;
    const T2DPoint to = InFrame(r.ccw ? r.b : r.a, turned) - c;
    for (const double u : {c.x - h, c.x + h}) {
      if (!OnArcFrom(from, to, T2DPoint{u - c.x, dv})) {
        continue;
      }
      // The tangent's part across the ray: counter-clockwise it follows the side of
      // the centre.
      const double across = (r.ccw ? 1 : -1) * (u - c.x);
      if (across != 0) {
        count(u, across > 0 ? 1 : -1);
      }
    }
  }
  if (ahead.pieces <= behind.pieces) {
    atP = ahead.at;
    return ahead.beyond;
  }
  atP = behind.at;
  return -(behind.back + behind.at);
}

bool TOffsetWinding::DropInside(T2DElemList& pieces) const
{
  for (int i = 0; i < pieces.Count(); ++i) {
    if (!IsLineOrArc(pieces[i])) {
      return false;
    }
  }
  // In place: the pieces kept move down over the slots of those freed, and nothing is
  // allocated while every piece is still held.
  const bool owns = pieces.OwnsObjects();
  TOwnershipGuard keep(pieces, false);
  const int count = pieces.Count();
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    T2DElement* e = pieces[i];
    T2DPoint middle, t;
    if (e->IsLine()) {
      middle = (e->AsLine().Pos1 + e->AsLine().Pos2) / 2;
      t = e->AsLine().Pos2 - e->AsLine().Pos1;
    } else {
      const T2DArc& arc = e->AsArc();
      e->PointOn(0.5, middle);
      const T2DPoint radius = middle - arc.Center;
      t = arc.ArcDir ? radius.PerpCCW() : radius.PerpCW();
    }
    // The ray runs across the piece, as far from along it as it can.
    const bool turned = std::fabs(t.x) > std::fabs(t.y);
    const double across = InFrame(t, turned).y;  // the piece crosses the ray this way
    // The winding just beyond the piece along the ray, and the crossings at the
    // piece's middle: its own, and those of raw pieces lying over it.
    int atMiddle = 0;
    const int beyond = WindingAt(middle, turned, atMiddle);
    const int before = beyond + atMiddle;  // on the side the ray comes from
    // The ray leaves the piece on its right when the piece crosses it forwards.
    const int left = across > 0 ? before : beyond;
    const int right = across > 0 ? beyond : before;
    const bool onBoundary = left > FOutside && right <= FOutside;
    if (onBoundary) {
      pieces.SetObjects(kept++, e);
    } else if (owns) {
      delete e;
    }
  }
  while (pieces.Count() > kept) {
    pieces.Delete(pieces.Count() - 1);
  }
  return true;
}

namespace {

// The starts of the pieces filed by cells of the point tolerance.
class TStartCells {
public:
  static constexpr double Cell = 2 * Eps;

  explicit TStartCells(const T2DElemList& pieces)
  {
    // Filed from the last: each cell then gives its pieces in list order.
    FCells.Reset(static_cast<size_t>(pieces.Count()));
    for (int i = pieces.Count() - 1; i >= 0; --i) {
      const T2DPoint& p = StartOf(*pieces[i]);
      FCells.File(TSparseCells::Key(CellOf(p.x), CellOf(p.y)), i);
    }
  }

  template <class Visit>
  void Near(const T2DPoint& p, int reach, Visit visit) const
  {
    const int64_t cx = CellOf(p.x), cy = CellOf(p.y);
    for (int64_t y = cy - reach; y <= cy + reach; ++y) {
      for (int64_t x = cx - reach; x <= cx + reach; ++x) {
        FCells.ForEach(TSparseCells::Key(x, y), visit);
      }
    }
  }

  // The cells that may hold a start within the point tolerance of P, in the order Near
  // visits them: the tolerance is half a cell, so on each axis P's own cell and the
  // neighbour on the side of P's half (both neighbours where rounding leaves the half
  // in doubt).
  template <class Visit>
  void NearTolerance(const T2DPoint& p, Visit visit) const
  {
    int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    Span(p.x, x0, x1);
    Span(p.y, y0, y1);
    for (int64_t y = y0; y <= y1; ++y) {
      for (int64_t x = x0; x <= x1; ++x) {
        FCells.ForEach(TSparseCells::Key(x, y), visit);
      }
    }
  }

private:
  static int64_t CellOf(double v) { return TSparseCells::CellNumber(v, 0, 1 / Cell); }
  static void Span(double v, int64_t& lo, int64_t& hi)
  {
    const int64_t c = CellOf(v);
    lo = c - 1;
    hi = c + 1;
    const double t = v * (1 / Cell);
    if (std::fabs(t) < 1e9) {
      const double f = t - static_cast<double>(c);
      if (f < 0.5 - 1e-4) {
        hi = c;
      } else if (f > 0.5 + 1e-4) {
        lo = c;
      }
    }
  }

  TSparseChains FCells;
};

}  // namespace

// Starts this close count as one point: the same crossing found from two pieces.
constexpr double Coincident = 1e-9;
// The longest step between pieces that the chain takes where no start lies within the
// point tolerance.
constexpr double StepReach = 8 * Eps;

void ChainOffsetPieces(T2DElemList& pieces, int start, T2DElemList& dest)
{
  const int n = pieces.Count();
  if (n == 0 || start < 0 || start >= n) {
    return;
  }
  const TStartCells starts(pieces);
  std::vector<char> taken(static_cast<size_t>(n), 0);
  std::vector<int> chain;
  std::vector<std::pair<int, double>> near;
  bool closed = false;
  for (int current = start;;) {
    taken[static_cast<size_t>(current)] = 1;
    chain.push_back(current);
    const T2DElement& e = *pieces[current];
    const T2DPoint& p = EndOf(e);
    // The starts met within the tolerance; those nearest (up to the rounding of a
    // crossing found from either piece) compete by their turn.
    near.clear();
    double nearest = HugeValue;
    starts.NearTolerance(p, [&](int i) {
      if (taken[static_cast<size_t>(i)] != 0 && i != start) {
        return;
      }
      const T2DPoint& s = StartOf(*pieces[i]);
      if (!PointsEqual2D(s, p)) {
        return;
      }
      const double gap = PointDistance2D(s, p);
      near.emplace_back(i, gap);
      nearest = std::min(nearest, gap);
    });
    int best = -1;
    double bestTurn = -HugeValue;
    // Most ends meet one start alone: the turns are measured only where starts compete.
    int rivals = 0;
    for (const auto& [i, gap] : near) {
      if (gap <= nearest + Coincident) {
        best = rivals++ == 0 ? i : -1;
      }
    }
    const T2DPoint t = rivals > 1 ? PieceTangent(e, false) : T2DPoint{};
    for (const auto& [i, gap] : near) {
      if (rivals < 2 || gap > nearest + Coincident) {
        continue;
      }
      // A piece running back is kept: a sharp corner turning almost straight back
      // makes a spike of the offset.
      const T2DPoint u = PieceTangent(*pieces[i], true);
      // The sharpest left turn; on a tie the first piece (the chain closes rather than
      // run round again), else the first one filed.
      const double turn = std::atan2(t / u, t * u);
      if (best < 0 || turn > bestTurn || (turn == bestTurn && i == start)) {
        best = i;
        bestTurn = turn;
      }
    }
    if (best < 0) {
      // Pieces shorter than the tolerance, which crossings within it of their ends do
      // not cut, may leave a step a little longer than it: the nearest start a few
      // times the tolerance away continues the chain.
      double gap = StepReach;
      starts.Near(p, static_cast<int>(std::ceil(StepReach / TStartCells::Cell)), [&](int i) {
        if (taken[static_cast<size_t>(i)] != 0 && i != start) {
          return;
        }
        const double d = PointDistance2D(StartOf(*pieces[i]), p);
        if (d < gap) {
          gap = d;
          best = i;
        }
      });
    }
    if (best < 0 || best == start) {
      closed = best == start;
      break;
    }
    current = best;
  }
  TOwnershipGuard keep(pieces, false);
  dest.Reserve(dest.Count() + static_cast<int>(chain.size()));
  for (size_t k = 0; k < chain.size(); ++k) {
    T2DElement* e = pieces[chain[k]];
    dest.Add(e);
    // A step longer than the tolerance gets a connector.
    const T2DPoint& to = StartOf(*pieces[chain[(k + 1) % chain.size()]]);
    if (!PointsEqual2D(EndOf(*e), to) && (k + 1 < chain.size() || closed)) {
      dest.AddLine(EndOf(*e), to);
    }
  }
  std::vector<T2DElement*> rest;
  rest.reserve(static_cast<size_t>(n) - chain.size());
  for (int i = 0; i < n; ++i) {
    if (taken[static_cast<size_t>(i)] == 0) {
      rest.push_back(pieces[i]);
    }
  }
  pieces.Clear();
  for (T2DElement* e : rest) {
    pieces.Add(e);
  }
}
