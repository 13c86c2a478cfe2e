// Box grid and deterministic point-in-contour index of contour elements.
#include "geometry/ContourIndex.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

bool IsFiniteBox(const TElemBox& b)
{
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) && std::isfinite(b.max.y);
}

double Cross(const T2DPoint& a, const T2DPoint& b) { return a.x * b.y - a.y * b.x; }

// The number of cells of a range. Cell numbers are clamped to about +-2e9, so a side
// spans less than 2^32 cells and the product fits unsigned 64 bits (signed, it may not).
uint64_t CellsIn(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
  return static_cast<uint64_t>(x1 - x0 + 1) * static_cast<uint64_t>(y1 - y0 + 1);
}

// Whether the direction D from the centre lies on the counter-clockwise sweep from U1 to
// U2 (which turns neither none nor all the way), or within rounding of either end: the
// angle tests of Gabarits allow as much.
bool OnSweep(const T2DPoint& u1, const T2DPoint& u2, const T2DPoint& d)
{
  const double c1d = Cross(u1, d);
  const double cd2 = Cross(d, u2);
  if ((std::fabs(c1d) <= 1e-9 * (std::fabs(u1.x) + std::fabs(u1.y)) && u1 * d > 0) ||
      (std::fabs(cd2) <= 1e-9 * (std::fabs(u2.x) + std::fabs(u2.y)) && u2 * d > 0)) {
    return true;
  }
  const double c12 = Cross(u1, u2);
  if (c12 > 0) {
    return c1d > 0 && cd2 > 0;  // less than half a turn
  }
  if (c12 < 0) {
    return c1d > 0 || cd2 > 0;  // more than half a turn
  }
  return c1d > 0;  // half a turn
}

// An arc's box as its Gabarits gives it (within rounding), told without angles: the ends and the
// extreme points of its circle that the arc passes.
void ArcBox(const T2DArc& arc, TElemBox& b)
{
  const T2DPoint u1 = arc.Pos1 - arc.Center, u2 = arc.Pos2 - arc.Center;
  if (PointsEqual2D(arc.Pos1, arc.Pos2) || (Cross(u1, u2) == 0 && u1 * u2 >= 0)) {
    arc.Gabarits(b.min, b.max);  // no sweep (or a full turn): its own rule
    return;
  }
  b.min = {std::min(arc.Pos1.x, arc.Pos2.x), std::min(arc.Pos1.y, arc.Pos2.y)};
  b.max = {std::max(arc.Pos1.x, arc.Pos2.x), std::max(arc.Pos1.y, arc.Pos2.y)};
  const double r = arc.ArcRadius();
  // Clockwise from Pos1 to Pos2 is counter-clockwise from Pos2 to Pos1.
  const T2DPoint& from = arc.ArcDir ? u1 : u2;
  const T2DPoint& to = arc.ArcDir ? u2 : u1;
  if (OnSweep(from, to, {1, 0})) {
    b.max.x = std::max(b.max.x, arc.Center.x + r);
  }
  if (OnSweep(from, to, {0, 1})) {
    b.max.y = std::max(b.max.y, arc.Center.y + r);
  }
  if (OnSweep(from, to, {-1, 0})) {
    b.min.x = std::min(b.min.x, arc.Center.x - r);
  }
  if (OnSweep(from, to, {0, -1})) {
    b.min.y = std::min(b.min.y, arc.Center.y - r);
  }
}

}  // namespace

TElemBox ElemBoxOf(const T2DElement& e, double pad)
{
  TElemBox b;
  if (e.IsLine()) {
    // A line's box as its Gabarits gives it, without the virtual call.
    const T2DLine& l = e.AsLine();
    b.min = {std::min(l.Pos1.x, l.Pos2.x), std::min(l.Pos1.y, l.Pos2.y)};
    b.max = {std::max(l.Pos1.x, l.Pos2.x), std::max(l.Pos1.y, l.Pos2.y)};
  } else if (e.IsArc()) {
    ArcBox(e.AsArc(), b);
  } else {
    e.Gabarits(b.min, b.max);
  }
  b.min = b.min - pad;
  b.max = b.max + pad;
  return b;
}

// TElemBoxGrid -----------------------------------------------------------------------

TElemBoxGrid::TElemBoxGrid(const std::vector<TElemBox>& boxes, const TElemBox* within)
{
  // A box missing Within is passed over unless it might not be finite (a sum of finite
  // values may overflow, which only keeps a box more).
  auto wanted = [&](const TElemBox& b) {
    return within == nullptr || ElemBoxesMeet(b, *within) || !std::isfinite(b.min.x + b.min.y + b.max.x + b.max.y);
  };
  // With Within, the boxes wanted, told once.
  std::vector<int> kept;
  // Cells twice as wide as most boxes (three in four fit half a cell across), so that
  // a query of such a box looks up few cells, filed sparsely by
  // their number: the elements of an outline lie along a curve, and a grid dividing
  // the whole extent evenly would crowd them into few cells.
  // The sizes of an even sample of at most some four thousand boxes tell most boxes'.
  const size_t stride = std::max<size_t>(1, boxes.size() / 4096);
  std::vector<double> sizes;
  sizes.reserve(std::min<size_t>(boxes.size(), 4096 + 1));
  bool any = false;
  size_t filed = 0;
  size_t sampled = 0;  // the next index sampled: every stride-th
  for (size_t i = 0; i < boxes.size(); ++i) {
    const TElemBox& b = boxes[i];
    const bool sample = i == sampled;
    if (sample) {
      sampled += stride;
    }
    if (!wanted(b)) {
      continue;
    }
    ++filed;
    if (within != nullptr) {
      kept.push_back(static_cast<int>(i));
    }
    if (IsFiniteBox(b)) {
      FMin = any ? T2DPoint{std::min(FMin.x, b.min.x), std::min(FMin.y, b.min.y)} : b.min;
      FMax = any ? T2DPoint{std::max(FMax.x, b.max.x), std::max(FMax.y, b.max.y)} : b.max;
      any = true;
      if (sample) {
        sizes.push_back(std::max(b.max.x - b.min.x, b.max.y - b.min.y));
      }
    }
  }
  double cell = 1;
  if (!sizes.empty()) {
    const size_t at = sizes.size() * 3 / 4;
    std::nth_element(sizes.begin(), sizes.begin() + static_cast<long>(at), sizes.end());
    // Beyond some ten thousand boxes the hash of the cells outgrows the second-level
    // cache and its misses cost more than the boxes of a wider cell: cells twice as
    // wide again, a quarter as many.
    cell = (filed > WideCellsFrom ? 4 : 2) * sizes[at];
  }
  FFiniteExtent = std::isfinite(FMax.x - FMin.x) && std::isfinite(FMax.y - FMin.y);
  cell = std::max({cell, (FMax.x - FMin.x) / 1e9, (FMax.y - FMin.y) / 1e9, 1e-300});
  FCell = std::isfinite(cell) ? cell : HugeValue;
  FPerCell = 1 / FCell;
  FBlockMap = filed >= BlockMapFrom;
  if (FBlockMap) {
    SizeBlocks(filed);
  }
  FOwnCell.assign(boxes.size(), -1);
  // The entries (cell key, box) in box order, for the cells; gone with the filing, so
  // that the next index made reuses their memory.
  std::vector<std::pair<int64_t, int>> keys;
  keys.reserve(2 * filed);  // most boxes lie in one or two cells
  for (size_t k = 0; k < (within != nullptr ? kept.size() : boxes.size()); ++k) {
    const size_t i = within != nullptr ? static_cast<size_t>(kept[k]) : k;
    int64_t x0, y0, x1, y1;
    if (!CellRange(boxes[i], x0, y0, x1, y1) || CellsIn(x0, y0, x1, y1) > uint64_t{MaxCellsPerBox}) {
      FEverywhere.push_back(static_cast<int>(i));
      continue;
    }
    if (FBlockMap) {
      MarkBlocks(boxes[i]);
    }
    if (x0 == x1 && y0 == y1) {
      FOwnCell[i] = static_cast<int>(keys.size());  // the entry, made its cell below
    }
    for (int64_t y = y0; y <= y1; ++y) {
      for (int64_t x = x0; x <= x1; ++x) {
        keys.emplace_back(TSparseCells::Key(x, y), static_cast<int>(i));
      }
    }
  }
  FCells.Build(keys);
  for (int& c : FOwnCell) {
    if (c >= 0) {
      c = FCells.EntryCell(static_cast<size_t>(c));
    }
  }
  FCells.DropEntryCells();
}

bool TElemBoxGrid::QueryFiled(size_t i, const TElemBox& box, std::vector<int>& found) const
{
  if (i >= FOwnCell.size() || FOwnCell[i] < 0) {
    return Query(box, found);
  }
  // As Query for a box within one cell, the cell known.
  found.clear();
  const auto [first, last] = FCells.Items(FOwnCell[i]);
  found.insert(found.end(), first, last);
  if (!FEverywhere.empty()) {
    const auto middle = static_cast<long>(found.size());
    found.insert(found.end(), FEverywhere.begin(), FEverywhere.end());
    std::inplace_merge(found.begin(), found.begin() + middle, found.end());
  }
  return true;
}

bool TElemBoxGrid::Query(const TElemBox& box, std::vector<int>& found) const
{
  found.clear();
  int64_t x0, y0, x1, y1;
  if (!CellRange(box, x0, y0, x1, y1)) {
    return false;
  }
  if (BlocksEmpty(box)) {
    found.insert(found.end(), FEverywhere.begin(), FEverywhere.end());  // ascending
    return true;
  }
  if (x0 == x1 && y0 == y1) {
    // One cell holds each box once, in filing order, and no box filed everywhere: both
    // runs ascend and do not meet.
    const auto [first, last] = FCells.Cell(TSparseCells::Key(x0, y0));
    found.insert(found.end(), first, last);
    if (!FEverywhere.empty()) {
      const auto middle = static_cast<long>(found.size());
      found.insert(found.end(), FEverywhere.begin(), FEverywhere.end());
      std::inplace_merge(found.begin(), found.begin() + middle, found.end());
    }
    return true;
  }
  if (CellsIn(x0, y0, x1, y1) == 2 && FEverywhere.empty()) {
    // A box over two cells, the common case: each cell's run ascends, so merging the
    // two (a box filed in both taken once) gives the ascending answer without marks or
    // a sort.
    auto [p, pEnd] = FCells.Cell(TSparseCells::Key(x0, y0));
    auto [q, qEnd] = FCells.Cell(TSparseCells::Key(x1, y1));
    while (p != pEnd && q != qEnd) {
      if (*p < *q) {
        found.push_back(*p++);
      } else {
        if (*q == *p) {
          ++p;
        }
        found.push_back(*q++);
      }
    }
    found.insert(found.end(), p, pEnd);
    found.insert(found.end(), q, qEnd);
    return true;
  }
  if (FSeen.size() != FOwnCell.size()) {
    FSeen.assign(FOwnCell.size(), 0);
    FStamp = 0;
  }
  if (++FStamp == 0) {
    std::fill(FSeen.begin(), FSeen.end(), 0);
    FStamp = 1;
  }
  auto take = [&](int i) {
    if (FSeen[static_cast<size_t>(i)] != FStamp) {
      FSeen[static_cast<size_t>(i)] = FStamp;
      found.push_back(i);
    }
  };
  if (CellsIn(x0, y0, x1, y1) > uint64_t{4 * MaxCellsPerBox}) {
    // A box wider than the filed ones: every box filed in a cell of its range.
    FCells.ForEachCell([&](int64_t key, const int* first, const int* last) {
      const int64_t x = TSparseCells::KeyX(key);
      const int64_t y = TSparseCells::KeyY(key);
      if (x0 <= x && x <= x1 && y0 <= y && y <= y1) {
        for (const int* it = first; it != last; ++it) {
          take(*it);
        }
      }
    });
  } else {
    for (int64_t y = y0; y <= y1; ++y) {
      for (int64_t x = x0; x <= x1; ++x) {
        const auto [first, last] = FCells.Cell(TSparseCells::Key(x, y));
        for (const int* it = first; it != last; ++it) {
          take(*it);
        }
      }
    }
  }
  for (const int i : FEverywhere) {
    take(i);
  }
  std::sort(found.begin(), found.end());
  return true;
}

bool TElemBoxGrid::QueryPoint(const T2DPoint& p, std::vector<int>& found) const
{
  found.clear();
  int64_t x0, y0, x1, y1;
  if (!CellRange({p, p}, x0, y0, x1, y1)) {
    return false;
  }
  // A point lies in one cell, and a box is filed either in cells or everywhere.
  if (BlocksEmpty({p, p})) {
    found.insert(found.end(), FEverywhere.begin(), FEverywhere.end());
    return true;
  }
  const auto [first, last] = FCells.Cell(TSparseCells::Key(x0, y0));
  found.insert(found.end(), first, last);
  found.insert(found.end(), FEverywhere.begin(), FEverywhere.end());
  return true;
}

namespace {

// The block of a coordinate: never decreasing in V (a value shared by two boxes lies in
// a block of each), the values beyond the extent in the blocks at its edges.
int BlockOf(double v, double origin, double perBlock, int blocks)
{
  const double t = (v - origin) * perBlock;
  if (!(t > 0)) {
    return 0;
  }
  return t >= blocks - 1 ? blocks - 1 : static_cast<int>(t);
}

}  // namespace

void TElemBoxGrid::SizeBlocks(size_t boxes)
{
  // About eight bits a box, blocks no smaller than cells: an outline crosses a small
  // share of them.
  const double w = FMax.x - FMin.x, h = FMax.y - FMin.y;
  if (!(std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0 && std::isfinite(FPerCell))) {
    FBlocksX = FBlocksY = 1;
    FPerBlockX = FPerBlockY = 0;
  } else {
    const double cellsX = std::max(1.0, w * FPerCell), cellsY = std::max(1.0, h * FPerCell);
    const double budget = std::max(64.0, 8.0 * static_cast<double>(boxes));
    const double side = std::max(1.0, std::sqrt(cellsX * cellsY / budget));  // cells a block across
    FBlocksX = static_cast<int>(std::clamp(std::ceil(cellsX / side), 1.0, 4096.0));
    FBlocksY = static_cast<int>(std::clamp(std::ceil(cellsY / side), 1.0, 4096.0));
    FPerBlockX = FBlocksX / w;
    FPerBlockY = FBlocksY / h;
  }
  FBlockBits.assign((static_cast<size_t>(FBlocksX) * static_cast<size_t>(FBlocksY) + 63) / 64, 0);
}

void TElemBoxGrid::MarkBlocks(const TElemBox& b)
{
  const int x0 = BlockOf(b.min.x, FMin.x, FPerBlockX, FBlocksX), x1 = BlockOf(b.max.x, FMin.x, FPerBlockX, FBlocksX);
  const int y0 = BlockOf(b.min.y, FMin.y, FPerBlockY, FBlocksY), y1 = BlockOf(b.max.y, FMin.y, FPerBlockY, FBlocksY);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const size_t bit = static_cast<size_t>(y) * static_cast<size_t>(FBlocksX) + static_cast<size_t>(x);
      FBlockBits[bit >> 6] |= uint64_t{1} << (bit & 63);
    }
  }
}

bool TElemBoxGrid::BlocksEmpty(const TElemBox& b) const
{
  // The filed boxes lie within the extent.
  if (b.max.x < FMin.x || b.min.x > FMax.x || b.max.y < FMin.y || b.min.y > FMax.y) {
    return true;
  }
  if (!FBlockMap) {
    return false;
  }
  const int x0 = BlockOf(b.min.x, FMin.x, FPerBlockX, FBlocksX), x1 = BlockOf(b.max.x, FMin.x, FPerBlockX, FBlocksX);
  const int y0 = BlockOf(b.min.y, FMin.y, FPerBlockY, FBlocksY), y1 = BlockOf(b.max.y, FMin.y, FPerBlockY, FBlocksY);
  if (static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) > 16) {
    return false;  // a wide query: the cells answer it
  }
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const size_t bit = static_cast<size_t>(y) * static_cast<size_t>(FBlocksX) + static_cast<size_t>(x);
      if ((FBlockBits[bit >> 6] >> (bit & 63)) & 1) {
        return false;
      }
    }
  }
  return true;
}

bool TElemBoxGrid::CellRange(const TElemBox& b, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) const
{
  // A box within the filed extent lies at or above the origin and no farther from it
  // than 1e9 cells: its cell numbers are the truncated offsets, no clamping or floor
  // needed (the same numbers the general rule gives).
  if (FFiniteExtent && FMin.x <= b.min.x && b.min.x <= b.max.x && b.max.x <= FMax.x && FMin.y <= b.min.y &&
      b.min.y <= b.max.y && b.max.y <= FMax.y) {
    x0 = static_cast<int64_t>((b.min.x - FMin.x) * FPerCell);
    x1 = static_cast<int64_t>((b.max.x - FMin.x) * FPerCell);
    y0 = static_cast<int64_t>((b.min.y - FMin.y) * FPerCell);
    y1 = static_cast<int64_t>((b.max.y - FMin.y) * FPerCell);
    return true;
  }
  if (!IsFiniteBox(b)) {
    return false;
  }
  x0 = CellOf(b.min.x, FMin.x);
  x1 = CellOf(b.max.x, FMin.x);
  y0 = CellOf(b.min.y, FMin.y);
  y1 = CellOf(b.max.y, FMin.y);
  return true;
}

// TContourPointIndex -----------------------------------------------------------------

template <class F>
void TContourPointIndex::ForEachPart(const T2DElement& e, F&& f)
{
  auto offer = [&](const TPart& part) {
    if (part.a.y == part.b.y) {
      return;  // level: no ray at any height crosses it under the half-open rule
    }
    TPart p = part;
    p.xMax = std::max(p.a.x, p.b.x);
    if (p.side > 0) {
      p.xMax = std::max(p.xMax, p.center.x + p.radius);
    }
    f(p);
  };
  if (e.IsLine()) {
    TPart part;
    part.a = e.AsLine().Pos1;
    part.b = e.AsLine().Pos2;
    offer(part);
  } else if (e.IsArc()) {
    // Counter-clockwise from Start over Sweep, cut where it turns in y (the top and
    // the bottom of its circle).
    const T2DArc& arc = e.AsArc();
    const double r = arc.ArcRadius();
    const double sweep = arc.ArcAngle();
    const T2DPoint start = arc.ArcDir ? arc.Pos1 : arc.Pos2;
    const T2DPoint end = arc.ArcDir ? arc.Pos2 : arc.Pos1;
    const double a0 = DirectionAngle2D(arc.Center, start);
    // The turning angles pi/2 + k*pi strictly inside the sweep.
    std::vector<double> cuts;
    double t = std::ceil((a0 - Pi / 2) / Pi) * Pi + Pi / 2;
    if (t <= a0) {
      t += Pi;
    }
    for (; t < a0 + sweep; t += Pi) {
      cuts.push_back(t);
    }
    T2DPoint from = start;
    double fromAngle = a0;
    for (size_t k = 0; k <= cuts.size(); ++k) {
      const bool last = k == cuts.size();
      const double toAngle = last ? a0 + sweep : cuts[k];
      const T2DPoint to = last ? end : T2DPoint{arc.Center.x, arc.Center.y + r * std::sin(toAngle)};
      TPart part;
      part.a = from;
      part.b = to;
      part.center = arc.Center;
      part.radius = r;
      part.side = std::cos((fromAngle + toAngle) / 2) >= 0 ? 1 : -1;
      offer(part);
      from = to;
      fromAngle = toAngle;
    }
  }
}

TContourPointIndex::TContourPointIndex(const T2DElemList& contour, const TElemBox* within,
                                       const std::vector<TElemBox>* boxes)
    : FContour(contour),
      FBoxes(boxes != nullptr && boxes->size() == static_cast<size_t>(contour.Count()) ? boxes : nullptr)
{
  FLimited = within != nullptr && std::isfinite(within->min.x) && std::isfinite(within->min.y) &&
             std::isfinite(within->max.x) && std::isfinite(within->max.y);
  if (FLimited) {
    FWithin = *within;
    const double reach = std::max({std::fabs(within->min.x), std::fabs(within->max.x), std::fabs(within->min.y),
                                   std::fabs(within->max.y)});
    const double margin = 4e-9 * (1 + 2 * reach);  // beyond the end tolerance of any point there
    FLowest = within->min.y - margin;
    FHighest = within->max.y + margin;
  }
}

void TContourPointIndex::MakeBands() const
{
  if (!FIndexed && FContour.Count() != 1) {
    FIndexed.emplace(FContour, FLimited ? &FWithin : nullptr, FLowest, FHighest, FBoxes);
  }
}

TContourPointIndex::TBands::TBands(const T2DElemList& contour, const TElemBox* within, double lowest, double highest,
                                   const std::vector<TElemBox>* boxes)
{
  FParts.reserve(static_cast<size_t>(contour.Count()) + 8);
  for (int i = 0; i < contour.Count(); ++i) {
    if (within != nullptr && boxes != nullptr) {
      // Every part of an element whose box lies off the region as below is left out
      // there, and a circle there holds no point of it: the element is not looked at.
      const TElemBox& b = (*boxes)[static_cast<size_t>(i)];
      if (b.max.y < lowest || b.min.y > highest || b.max.x <= within->min.x) {
        continue;
      }
    }
    const T2DElement* e = contour[i];
    if (e == nullptr) {
      continue;
    }
    if (e->IsCircle()) {
      FCircles.push_back(&e->AsCircle());
      continue;
    }
    ForEachPart(*e, [&](const TPart& part) {
      // A part whose heights all lie off the region's, or lying wholly to the left of
      // it, is crossed by no ray from a point there, nor passed near an end.
      if (within != nullptr && (std::max(part.a.y, part.b.y) < lowest || std::min(part.a.y, part.b.y) > highest ||
                       part.xMax <= within->min.x)) {
        return;
      }
      FParts.push_back(part);
    });
  }
  // Bands of equal height over the parts' extent; a part is filed in every band it
  // spans, so the band of a point holds every part a ray at its height may cross.
  bool any = false;
  double maxY = 0;
  double heights = 0;  // of all parts together
  for (const TPart& part : FParts) {
    const double lo = std::min(part.a.y, part.b.y), hi = std::max(part.a.y, part.b.y);
    if (std::isfinite(lo) && std::isfinite(hi)) {
      FMinY = any ? std::min(FMinY, lo) : lo;
      maxY = any ? std::max(maxY, hi) : hi;
      any = true;
      heights += hi - lo;
    }
  }
  const size_t n = FParts.size();
  FBands = static_cast<int>(std::clamp<size_t>(n, 1, 1 << 16));
  // A part meets more bands than its height holds band heights, so band counts whose
  // filing that alone rules out are passed over without a pass over the parts.
  if (any && maxY > FMinY && std::isfinite(heights)) {
    while (FBands > 1 && heights * FBands / (maxY - FMinY) > static_cast<double>(8 * n + static_cast<size_t>(FBands))) {
      FBands = std::max(1, FBands / 2);
    }
  }
  std::vector<int> first(n), last(n);
  size_t filed = 0;
  for (;;) {
    FBandH = any && maxY > FMinY ? (maxY - FMinY) / FBands : 1;
    if (!std::isfinite(FBandH)) {
      FBandH = HugeValue;
    }
    FPerBand = 1 / FBandH;
    filed = 0;
    FWide.clear();
    for (size_t i = 0; i < n; ++i) {
      const double lo = std::min(FParts[i].a.y, FParts[i].b.y), hi = std::max(FParts[i].a.y, FParts[i].b.y);
      if (!std::isfinite(lo) || !std::isfinite(hi)) {
        first[i] = 0;
        last[i] = -1;
        FWide.push_back(static_cast<int>(i));
        continue;
      }
      first[i] = BandOf(lo);
      last[i] = BandOf(hi);
      filed += static_cast<size_t>(last[i] - first[i] + 1);
    }
    // Many tall parts: fewer bands keep the filing linear in the parts.
    if (FBands == 1 || filed <= 8 * n + static_cast<size_t>(FBands)) {
      break;
    }
    FBands = std::max(1, FBands / 2);
  }
  // Lines passing bands through pay for their sorting only where many parts are tall
  // against the bands (mostly they span a band or two), and not below some hundreds of
  // parts, whose bands are short anyway.
  const bool apart = n >= 256 && filed > 3 * n;
  if (apart) {
    double reach = 0;
    for (const TPart& part : FParts) {
      const double m =
          std::max({std::fabs(part.a.x), std::fabs(part.a.y), std::fabs(part.b.x), std::fabs(part.b.y)});
      if (std::isfinite(m)) {
        reach = std::max(reach, m);
      }
    }
    // Beyond the end tolerance of any point within the parts' extent, four times over.
    FThroughMargin = 4e-9 * (1 + 2 * reach);
  }
  SpreadParts(first, last, apart);
}

void TContourPointIndex::TBands::SpreadParts(const std::vector<int>& first, const std::vector<int>& last, bool apart)
{
  const size_t bands = static_cast<size_t>(FBands);
  const double m = FThroughMargin;
  // Only with lines apart: the bands between First and Last a line passes from well
  // below to well above are those from Through to Past, their feet rising with the
  // band: a step or two from either end finds them.
  auto passed = [&](const TPart& part, int first, int last, int& through, int& past) {
    through = past = last;
    if (part.side != 0 || !std::isfinite(part.b.x - part.a.x)) {
      return;
    }
    const double lo = std::min(part.a.y, part.b.y), hi = std::max(part.a.y, part.b.y);
    through = first + 1;
    while (through < last && !(lo < FMinY + through * FBandH - m)) {
      ++through;
    }
    past = last;
    while (past > through && !(hi > FMinY + (past - 1) * FBandH + FBandH + m)) {
      --past;
    }
  };
  // Bounds of X at the heights InBand lets through, held off the values Crosses works
  // out there by far more than the rounding of either; K is the part's dx / dy.
  auto bounds = [&](const TPart& part, int b, double k) {
    const double y0 = FMinY + b * FBandH, y1 = y0 + FBandH;
    const double xa = part.a.x + (y0 - m / 4 - part.a.y) * k, xb = part.a.x + (y1 + m / 4 - part.a.y) * k;
    const double e = 1e-12 * (1 + std::fabs(part.a.x) + std::fabs(part.b.x));
    return TThrough{std::min(xa, xb) - e, std::max(xa, xb) + e, 0, 0};
  };
  FBandStart.assign(bands + 1, 0);
  const size_t n = FParts.size();
  if (!apart) {
    FThroughStart.clear();
    for (size_t i = 0; i < n; ++i) {
      for (int b = first[i]; b <= last[i]; ++b) {
        ++FBandStart[static_cast<size_t>(b) + 1];
      }
    }
    for (size_t b = 1; b <= bands; ++b) {
      FBandStart[b] += FBandStart[b - 1];
    }
    FBandParts.resize(static_cast<size_t>(FBandStart.back()));
    std::vector<int> fill(FBandStart.begin(), FBandStart.end() - 1);
    for (size_t i = 0; i < n; ++i) {
      for (int b = first[i]; b <= last[i]; ++b) {
        FBandParts[static_cast<size_t>(fill[static_cast<size_t>(b)]++)] = static_cast<int>(i);
      }
    }
    return;
  }
  FThroughStart.assign(bands + 1, 0);
  // A part's first and last bands hold its ends (its lowest point lies at or above the
  // foot of its first band, far closer than the margin): only bands between may be
  // passed through.
  for (size_t i = 0; i < n; ++i) {
    if (last[i] < first[i]) {
      continue;  // not filed
    }
    ++FBandStart[static_cast<size_t>(first[i]) + 1];
    if (last[i] > first[i]) {
      ++FBandStart[static_cast<size_t>(last[i]) + 1];
    }
    int through, past;
    passed(FParts[i], first[i], last[i], through, past);
    for (int b = first[i] + 1; b < last[i]; ++b) {
      ++(b >= through && b < past ? FThroughStart : FBandStart)[static_cast<size_t>(b) + 1];
    }
  }
  for (size_t b = 1; b <= bands; ++b) {
    FBandStart[b] += FBandStart[b - 1];
    FThroughStart[b] += FThroughStart[b - 1];
  }
  FBandParts.resize(static_cast<size_t>(FBandStart.back()));
  FThrough.resize(static_cast<size_t>(FThroughStart.back()));
  std::vector<int> fill(FBandStart.begin(), FBandStart.end() - 1);
  std::vector<int> fillThrough(FThroughStart.begin(), FThroughStart.end() - 1);
  for (size_t i = 0; i < n; ++i) {
    if (last[i] < first[i]) {
      continue;  // not filed
    }
    FBandParts[static_cast<size_t>(fill[static_cast<size_t>(first[i])]++)] = static_cast<int>(i);
    if (last[i] > first[i]) {
      FBandParts[static_cast<size_t>(fill[static_cast<size_t>(last[i])]++)] = static_cast<int>(i);
    }
    const TPart& part = FParts[i];
    int through, past;
    passed(part, first[i], last[i], through, past);
    const double k = through < past ? (part.b.x - part.a.x) / (part.b.y - part.a.y) : 0;
    for (int b = first[i] + 1; b < last[i]; ++b) {
      const size_t at = static_cast<size_t>(b);
      if (b >= through && b < past) {
        TThrough t = bounds(part, b, k);
        t.part = static_cast<int>(i);
        FThrough[static_cast<size_t>(fillThrough[at]++)] = t;
      } else {
        FBandParts[static_cast<size_t>(fill[at]++)] = static_cast<int>(i);
      }
    }
  }
  // The rest of a band farthest reaching first: a ray passes every part ending to its
  // left, so the visit stops at the first of them.
  for (size_t b = 0; b < bands; ++b) {
    std::sort(FBandParts.begin() + FBandStart[b], FBandParts.begin() + FBandStart[b + 1], [&](int u, int v) {
      return FParts[static_cast<size_t>(u)].xMax > FParts[static_cast<size_t>(v)].xMax;
    });
  }
  for (size_t b = 0; b < bands; ++b) {
    const auto begin = FThrough.begin() + FThroughStart[b], end = FThrough.begin() + FThroughStart[b + 1];
    if (begin == end) {
      continue;
    }
    std::sort(begin, end, [](const TThrough& u, const TThrough& v) { return u.xLo < v.xLo; });
    double most = begin->xHi;
    for (auto it = begin; it != end; ++it) {
      most = std::max(most, it->xHi);
      it->reach = most;
    }
  }
}

// P lies at a height of band B as the lines through it were told apart.
bool TContourPointIndex::TBands::InBand(int b, const T2DPoint& p) const
{
  const double y0 = FMinY + b * FBandH, y1 = y0 + FBandH;
  return p.y >= y0 - FThroughMargin / 4 && p.y <= y1 + FThroughMargin / 4;
}

// Never decreasing in Y, so a part spanning heights lo..hi is filed in the band of any
// height between.
inline int TContourPointIndex::TBands::BandOf(double y) const
{
  const double t = (y - FMinY) * FPerBand;
  if (!(t > 0)) {
    return 0;
  }
  return t >= FBands - 1 ? FBands - 1 : static_cast<int>(t);
}

// The ray from P towards +x crosses the part when the part's ends lie on either side of
// P's height (an end exactly at that height counts as above), to the right of P.
inline bool TContourPointIndex::Crosses(const TPart& part, const T2DPoint& p)
{
  if ((part.a.y > p.y) == (part.b.y > p.y) || part.xMax <= p.x) {
    return false;
  }
  double x;
  if (part.side == 0) {
    x = part.a.x + (p.y - part.a.y) * (part.b.x - part.a.x) / (part.b.y - part.a.y);
  } else {
    const double dy = p.y - part.center.y;
    x = part.center.x + part.side * std::sqrt(std::max(0.0, part.radius * part.radius - dy * dy));
  }
  return x > p.x;
}

inline bool TContourPointIndex::NearAnEnd(const TPart& part, const T2DPoint& p, double tol)
{
  return part.xMax > p.x && (std::fabs(part.a.y - p.y) <= tol || std::fabs(part.b.y - p.y) <= tol);
}

struct TContourPointIndex::TRay {
  // Near ends are looked for only when Ends.
  TRay(const T2DPoint& at, bool ends) : p(at), tol(1e-9 * (1 + std::fabs(at.x) + std::fabs(at.y))), ends(ends) {}

  void Visit(const TPart& part)
  {
    inside ^= Crosses(part, p);
    near = near || (ends && NearAnEnd(part, p, tol));
  }
  void Circle(const T2DCircle& c) { inside ^= c.CirRadius > PointDistance2D(p, c.Center); }
  bool Answer(bool* clear) const
  {
    if (clear != nullptr && near) {
      *clear = false;
    }
    return inside;
  }

  const T2DPoint p;
  const double tol;
  const bool ends;
  bool near = false;
  bool inside = false;
};

bool TContourPointIndex::IsInside(const T2DPoint& p) const { return IsInside(p, nullptr); }

inline bool TContourPointIndex::TBands::IsInside(const T2DPoint& p, bool* clear) const
{
  TRay ray(p, clear != nullptr);
  const double tol = ray.tol;
  if (std::isfinite(p.y) && FBands > 0 && !FBandStart.empty()) {
    const int b = BandOf(p.y);
    const size_t at = static_cast<size_t>(b);
    // With lines apart, the band's other parts come farthest reaching first.
    const bool byReach = !FThroughStart.empty();
    for (int k = FBandStart[at]; k < FBandStart[at + 1]; ++k) {
      const TPart& part = FParts[static_cast<size_t>(FBandParts[static_cast<size_t>(k)])];
      if (byReach && part.xMax <= p.x) {
        break;  // neither crossed nor passed near an end, nor any after it
      }
      ray.Visit(part);
    }
    const TThrough* begin = FThroughStart.empty() ? nullptr : FThrough.data() + FThroughStart[at];
    const TThrough* end = FThroughStart.empty() ? nullptr : FThrough.data() + FThroughStart[at + 1];
    if (begin != end) {
      if (tol <= FThroughMargin / 4 && InBand(b, p)) {
        // Every line beginning to the right of P is crossed, none has an end near its
        // height; of the rest only those reaching past P need working out.
        const TThrough* right =
            std::upper_bound(begin, end, p.x, [](double x, const TThrough& t) { return x < t.xLo; });
        ray.inside ^= ((end - right) & 1) != 0;
        for (const TThrough* it = right; it != begin && (it - 1)->reach > p.x;) {
          --it;
          if (it->xHi > p.x) {
            ray.inside ^= Crosses(FParts[static_cast<size_t>(it->part)], p);
          }
        }
      } else {
        for (const TThrough* it = begin; it != end; ++it) {
          ray.Visit(FParts[static_cast<size_t>(it->part)]);
        }
      }
    }
    // An end within rounding of P's height across the edge of its band is filed only
    // beyond it, where a pass over every part meets it as well.
    const int from = BandOf(p.y - tol), to = BandOf(p.y + tol);
    for (int o = from; o <= to && clear != nullptr && !ray.near; ++o) {
      if (o == b) {
        continue;
      }
      const size_t ot = static_cast<size_t>(o);
      for (int k = FBandStart[ot]; k < FBandStart[ot + 1] && !ray.near; ++k) {
        ray.near = NearAnEnd(FParts[static_cast<size_t>(FBandParts[static_cast<size_t>(k)])], p, tol);
      }
      if (byReach) {
        for (int k = FThroughStart[ot]; k < FThroughStart[ot + 1] && !ray.near; ++k) {
          ray.near = NearAnEnd(FParts[static_cast<size_t>(FThrough[static_cast<size_t>(k)].part)], p, tol);
        }
      }
    }
  }
  for (const int i : FWide) {
    ray.Visit(FParts[static_cast<size_t>(i)]);
  }
  for (const T2DCircle* c : FCircles) {
    ray.Circle(*c);
  }
  return ray.Answer(clear);
}

bool TContourPointIndex::IsInside(const T2DPoint& p, bool* clear) const
{
  if (clear != nullptr) {
    *clear = true;
  }
  const bool held =
      !FLimited || (FWithin.min.x <= p.x && p.x <= FWithin.max.x && FWithin.min.y <= p.y && p.y <= FWithin.max.y);
  if (FIndexed && held) {
    return FIndexed->IsInside(p, clear);
  }
  if (FContour.Count() == 1) {
    return FContour.IsPointInside(p);  // the lone element's own rule, no ray
  }
  if (!held || FPasses < PassesFirst) {
    FPasses += held ? 1 : 0;
    return PassOver(p, clear);  // off the region the bands hold, or one of the first
  }
  MakeBands();
  return FIndexed->IsInside(p, clear);
}

bool TContourPointIndex::PassOver(const T2DPoint& p, bool* clear) const
{
  TRay ray(p, clear != nullptr);
  const double tol = ray.tol;
  auto element = [&](const T2DElement* e) {
    if (e == nullptr) {
      return;
    }
    if (e->IsCircle()) {
      ray.Circle(e->AsCircle());
    } else {
      ForEachPart(*e, [&](const TPart& part) { ray.Visit(part); });
    }
  };
  if (FBoxes != nullptr) {
    // Elements whose boxes lie off P's height are neither crossed nor passed near an
    // end, and no circle among them holds P.
    const TElemBox* boxes = FBoxes->data();
    const double lo = p.y - tol, hi = p.y + tol;
    const int count = FContour.Count();
    for (int i = 0; i < count; ++i) {
      const TElemBox& b = boxes[i];
      if (b.min.y > hi || b.max.y < lo) {
        continue;
      }
      element(FContour[i]);
    }
  } else {
    for (int i = 0; i < FContour.Count(); ++i) {
      element(FContour[i]);
    }
  }
  return ray.Answer(clear);
}

