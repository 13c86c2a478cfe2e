// Chaining of loose elements into contours, nesting levels, orientation and the
// outer/hole tree.
#include "geometry/ContourOrder.h"

#include "geometry/BoxStabbing.h"
#include "geometry/ContourIndex.h"
#include "geometry/ElementEnds.h"
#include "geometry/ListError.h"
#include "geometry/OwnershipGuard.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <limits>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace {

constexpr double Pi = std::numbers::pi;

// Reverses the travel of the elements from index First on, and their order.
void InvertTail(T2DElemList& list, int first)
{
  for (int i = first; i < list.Count(); ++i) {
    list[i]->InvertDirection();
  }
  for (int i = first, j = list.Count() - 1; i < j; ++i, --j) {
    list.Exchange(i, j);
  }
}

// Cell values of the containment memo.
constexpr uint8_t NotKnown = 0;
constexpr uint8_t Inside = 1;
constexpr uint8_t NotInside = 2;

}  // namespace

// TByteTable ---------------------------------------------------------------------

TByteTable::TByteTable(int width, int height) : FWidth(std::max(width, 0)), FHeight(std::max(height, 0))
{
  Data.assign(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight), 0);
}

size_t TByteTable::IndexOf(int x, int y) const
{
  const long long index = static_cast<long long>(x) + static_cast<long long>(y) * FWidth;
  if (x < 0 || y < 0 || index >= static_cast<long long>(Data.size())) {
    throw ERangeError("Range check error");
  }
  return static_cast<size_t>(index);
}

uint8_t TByteTable::GetItem(int x, int y) const { return Data[IndexOf(x, y)]; }

void TByteTable::SetItem(int x, int y, uint8_t value) { Data[IndexOf(x, y)] = value; }

// End points and tangents ----------------------------------------------------------

void GetOtherElemEndPoint(const T2DElement& elem, bool atStart, T2DPoint& p)
{
  switch (elem.ElType()) {
    case etLine:
      p = atStart ? elem.AsLine().Pos1 : elem.AsLine().Pos2;
      return;
    case etArc:
      p = atStart ? elem.AsArc().Pos1 : elem.AsArc().Pos2;
      return;
    case etCircle:
      p = {elem.AsCircle().Center.x + elem.AsCircle().CirRadius, elem.AsCircle().Center.y};
      return;
    case etList: {
      const T2DElemList& list = elem.AsList();
      if (list.Count() == 0) {
        p = {0, 0};
      } else {
        GetElemEndPoint(atStart ? *list.First() : *list.Last(), atStart, p);
      }
      return;
    }
    default:
      throw E2DError::CreateInvalidElType(&elem);
  }
}

void GetElemEndTangent(const T2DElement& elem, bool atStart, T2DPoint& t)
{
  if (elem.IsLine()) {
    t = elem.AsLine().NormDir();
    return;
  }
  const T2DArc& arc = elem.AsArc();
  const double a = atStart ? arc.Pos1Angle() : arc.Pos2Angle();
  t = VectorFromAngle2D(1, arc.ArcDir ? a + Pi / 2 : a - Pi / 2);
}

namespace {

// One candidate of FindNextContourElem: reversed in place when it meets P with its end,
// then rated against the best so far. True when it becomes the best.
// Lone: C is the only candidate. The first candidate that continues the chain always
// becomes the best (its angle stays above -pi + Eps, as it does not run straight back),
// so a lone one needs no angle.
bool RateNextCandidate(T2DElement* c, const T2DPoint& p, const T2DPoint& t, bool rightMost, double& bestAngle,
                       double& bestTie, bool lone = false)
{
  if (!IsLineOrArc(c)) {
    return false;
  }
  T2DPoint start, end;
  GetElemEndPoint(*c, true, start);
  GetElemEndPoint(*c, false, end);
  if (!PointsEqual2D(start, p)) {
    if (!PointsEqual2D(end, p)) {
      return false;
    }
    c->InvertDirection();
  }
  T2DPoint u;
  GetElemEndTangent(*c, true, u);
  const double dot = t * u;
  if (dot < Eps - 1) {
    return false;  // runs straight back
  }
  if (lone && bestAngle == -Pi) {
    return true;
  }
  double angle = std::acos(std::clamp(dot, -1.0, 1.0));
  if (t / u < 0) {
    angle = -angle;
  }
  if (rightMost) {
    angle = -angle;
  }
  double tie = 0;
  if (c->IsArc()) {
    const double r = c->AsArc().ArcRadius();
    tie = c->AsArc().ArcDir ? 1e9 - r : r - 1e9;
  }
  if (rightMost) {
    tie = -tie;
  }
  if (angle > bestAngle + Eps || (std::fabs(angle - bestAngle) < Eps && tie > bestTie)) {
    bestAngle = angle;
    bestTie = tie;
    return true;
  }
  return false;
}

// Below this many elements a chain is searched directly.
constexpr int ChainIndexThreshold = 32;

// Looked-up neighbourhood of a point: wider than Eps so that rounding cannot hide an
// end within Eps of it. Cells are at least eight times as wide: a look-up then mostly
// stays in one cell (one probe of the hash instead of four), while cells still hold few
// ends along an outline of elements longer than a cell.
constexpr double EndLookupMargin = 2 * Eps;
constexpr double MinEndCellSize = 8 * EndLookupMargin;

bool IsFinitePoint(const T2DPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

bool FindNextContourElem(T2DElemList& list, const T2DElement& elem, bool rightMost, int& index)
{
  T2DPoint t, p;
  GetElemEndTangent(elem, false, t);
  GetElemEndPoint(elem, false, p);
  double bestAngle = -Pi;
  double bestTie = -1e9;
  bool found = false;
  for (int i = 0; i < list.Count(); ++i) {
    if (RateNextCandidate(list[i], p, t, rightMost, bestAngle, bestTie)) {
      index = i;
      found = true;
    }
  }
  return found;
}

void ChainContour(T2DElemList& src, T2DElemList& dest)
{
  if (src.Count() == 0) {
    return;
  }
  TOwnershipGuard keep(src, false);
  // Long lists are chained through the grid of ends; the taken elements leave Src in
  // one pass at the end (also when an error ends the chain early).
  std::optional<TContourEndIndex> ends;
  struct TDropTaken {
    std::optional<TContourEndIndex>& ends;
    T2DElemList& src;
    ~TDropTaken()
    {
      if (ends) {
        ends->RemoveTaken(src);
      }
    }
  } dropTaken{ends, src};
  if (src.Count() > ChainIndexThreshold) {
    ends.emplace(src);
  }
  // From is the slot Elem was taken from, -1 when not known.
  auto findNext = [&](const T2DElement& elem, bool rightMost, int& index, int from) {
    return ends ? ends->FindNext(elem, rightMost, index, from) : FindNextContourElem(src, elem, rightMost, index);
  };
  auto extract = [&](int index) { return ends ? ends->Take(index) : src.Extract(index); };
  const int chainStart = dest.Count();
  T2DPoint s, e;
  GetElemEndPoint(*src[0], true, s);
  int index = 0;
  for (;;) {
    T2DElement* current = extract(index);
    dest.Add(current);
    GetElemEndPoint(*current, false, e);
    if (PointsEqual2D(e, s) || !findNext(*current, false, index, index)) {
      break;
    }
  }
  GetElemEndPoint(*dest.Last(), false, e);
  if (PointsEqual2D(e, s)) {
    return;
  }
  // Grow the chain backwards from its start: reversed, it now ends there.
  InvertTail(dest, chainStart);
  const T2DElement* current = dest.Last();
  int from = -1;
  while (findNext(*current, true, index, from)) {
    from = index;
    T2DElement* next = extract(index);
    dest.Add(next);
    current = next;
    GetElemEndPoint(*next, false, e);
    if (PointsEqual2D(e, s)) {
      break;
    }
  }
}

// TContourEndIndex ---------------------------------------------------------------

TContourEndIndex::TContourEndIndex(const T2DElemList& list)
{
  const int n = list.Count();
  FElems.reserve(static_cast<size_t>(n));
  FTaken.assign(static_cast<size_t>(n), 0);
  // Both ends of every line and arc, since reversal swaps them. A coordinate that is not
  // finite never equals another one and is left out.
  std::vector<std::pair<T2DPoint, int>> points;
  points.reserve(2 * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    T2DElement* e = list[i];
    FElems.push_back(e);
    if (IsLineOrArc(e)) {
      T2DPoint start, end;
      GetElemEndPoint(*e, true, start);
      GetElemEndPoint(*e, false, end);
      for (const T2DPoint& p : {start, end}) {
        if (IsFinitePoint(p)) {
          points.emplace_back(p, i);
        }
      }
    }
  }
  // Cells just wide enough for the looked-up neighbourhood of a point, filed sparsely by
  // their number: ends crowd nowhere, whatever the sizes of the elements.
  T2DPoint max{0, 0};
  for (size_t k = 0; k < points.size(); ++k) {
    const T2DPoint& p = points[k].first;
    FMin = k == 0 ? p : T2DPoint{std::min(FMin.x, p.x), std::min(FMin.y, p.y)};
    max = k == 0 ? p : T2DPoint{std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  FCell = std::max({MinEndCellSize, (max.x - FMin.x) / 1e9, (max.y - FMin.y) / 1e9});
  if (!std::isfinite(FCell)) {
    FCell = HugeValue;  // an extent beyond the range of doubles: one cell
  }
  FPerCell = 1 / FCell;
  std::vector<std::pair<int64_t, int>> keys;
  keys.reserve(points.size());
  for (const auto& [p, slot] : points) {
    keys.emplace_back(TSparseCells::Key(CellOf(p.x, FMin.x), CellOf(p.y, FMin.y)), slot);
  }
  FCells.Build(keys);
  FEndCells.assign(2 * static_cast<size_t>(n), {0, -1});
  for (size_t k = 0; k < keys.size(); ++k) {
    const size_t at = 2 * static_cast<size_t>(keys[k].second);
    FEndCells[FEndCells[at].second < 0 ? at : at + 1] = {keys[k].first, FCells.EntryCell(k)};
  }
}

bool TContourEndIndex::FindNext(const T2DElement& elem, bool rightMost, int& slot, int from)
{
  T2DPoint t, p;
  GetElemEndTangent(elem, false, t);
  GetElemEndPoint(elem, false, p);
  if (!IsFinitePoint(p)) {
    return false;
  }
  FFound.clear();
  auto collect = [&](std::pair<const int*, const int*> items) {
    for (const int* it = items.first; it != items.second; ++it) {
      if (!FTaken[static_cast<size_t>(*it)]) {
        FFound.push_back(*it);
      }
    }
  };
  const int64_t x0 = CellOf(p.x - EndLookupMargin, FMin.x);
  const int64_t y0 = CellOf(p.y - EndLookupMargin, FMin.y);
  const int64_t x1 = CellOf(p.x + EndLookupMargin, FMin.x);
  const int64_t y1 = CellOf(p.y + EndLookupMargin, FMin.y);
  // A look-up within one cell where Elem's own end is filed reads that cell directly.
  int known = -1;
  if (x0 == x1 && y0 == y1 && from >= 0 && static_cast<size_t>(from) < FElems.size() &&
      FElems[static_cast<size_t>(from)] == &elem) {
    const int64_t key = TSparseCells::Key(x0, y0);
    for (size_t k = 2 * static_cast<size_t>(from); k < 2 * static_cast<size_t>(from) + 2; ++k) {
      if (FEndCells[k].second >= 0 && FEndCells[k].first == key) {
        known = FEndCells[k].second;
      }
    }
  }
  if (known >= 0) {
    collect(FCells.Items(known));
  } else {
    for (int64_t y = y0; y <= y1; ++y) {
      for (int64_t x = x0; x <= x1; ++x) {
        collect(FCells.Cell(TSparseCells::Key(x, y)));
      }
    }
  }
  // Rated in list order, as the plain search meets them. One cell holds its slots
  // ascending, the two ends of a slot side by side.
  if (x0 != x1 || y0 != y1) {
    std::sort(FFound.begin(), FFound.end());
  }
  FFound.erase(std::unique(FFound.begin(), FFound.end()), FFound.end());
  double bestAngle = -Pi;
  double bestTie = -1e9;
  bool found = false;
  for (const int s : FFound) {
    if (RateNextCandidate(FElems[static_cast<size_t>(s)], p, t, rightMost, bestAngle, bestTie, FFound.size() == 1)) {
      slot = s;
      found = true;
    }
  }
  return found;
}

T2DElement* TContourEndIndex::Take(int slot)
{
  if (slot < 0 || slot >= static_cast<int>(FElems.size()) || FTaken[static_cast<size_t>(slot)]) {
    RaiseListIndexError(slot);
  }
  FTaken[static_cast<size_t>(slot)] = 1;
  return FElems[static_cast<size_t>(slot)];
}

void TContourEndIndex::RemoveTaken(T2DElemList& list) const
{
  TOwnershipGuard keep(list, false);
  list.Clear();
  for (size_t i = 0; i < FElems.size(); ++i) {
    if (!FTaken[i]) {
      list.Add(FElems[i]);
    }
  }
}

// TContoursList ------------------------------------------------------------------

TContoursList::TContoursList() = default;

void TContoursList::CollectElements(const T2DElemList& aContour)
{
  for (int i = 0; i < aContour.Count(); ++i) {
    const T2DElement* e = aContour[i];
    if (e == nullptr) {
      continue;
    }
    switch (e->ElType()) {
      case etLine:
      case etArc:
      case etCircle:
      case etEllipse:
        TempList.AddCopy(*e);
        break;
      case etList:
        CollectElements(e->AsList());
        break;
      default:
        break;
    }
  }
}

void TContoursList::AddAndOrder(const T2DElemList& aContour)
{
  CollectElements(aContour);
  const int before = Count();
  const std::vector<int> turns = OrderClosed(true);
  TempList.Clear();
  SetLevelsAndOrient(&turns, before);
}

void TContoursList::AddAndOrderNonManifold(const T2DElemList& aContour)
{
  CollectElements(aContour);
  OrderNonManifold();
  TempList.Clear();
  SetLevelsAndOrient();
}

std::vector<int> TContoursList::OrderClosed(bool adopt)
{
  std::vector<int> turns;
  TContourChainer chainer(TempList);
  while (!chainer.Empty()) {
    auto contour = std::make_unique<TOrderedContour>();
    bool closed;
    int clockwise;
    {
      TOwnershipGuard refer(*contour, adopt);
      closed = chainer.FindContour(*contour, true, &clockwise);
    }
    if (closed) {
      Add(contour.release());
      turns.push_back(clockwise);
    }
  }
  return turns;
}

void TContoursList::OrderNonManifold()
{
  while (TempList.Count() > 0) {
    auto contour = std::make_unique<TOrderedContour>();
    if (ExtractNonManifoldContour(TempList, *contour)) {
      Add(contour.release());
    }
  }
}

bool TContoursList::ExtractNonManifoldContour(T2DElemList& list, T2DElemList& contour)
{
  TOwnershipGuard keep(list, false);
  for (int i = 0; i < list.Count(); ++i) {
    if (list[i] != nullptr && (list[i]->IsCircle() || list[i]->IsEllipse())) {
      contour.Add(list.Extract(i));
      return true;
    }
  }
  if (list.Count() == 0) {
    return false;
  }
  ChooseOuterStartElem(list);
  const int before = contour.Count();
  ChainContour(list, contour);
  return contour.Count() - before > 1;
}

void TContoursList::ChooseOuterStartElem(T2DElemList& list)
{
  if (list.Count() == 0) {
    return;
  }
  T2DPoint m, n, boxMin, boxMax;
  list[0]->PointOn(0.5, m);
  list[0]->NormalOn(0.5, n);
  list.Gabarits(boxMin, boxMax);
  const double d = PointDistance2D(boxMin, boxMax);
  const T2DLine probe(m + n * d, m - n * d);
  int best = 0;
  double bestDist = 0;
  for (int i = 1; i < list.Count(); ++i) {
    T2DPoint p1, p2;
    const int count = probe.Intersect(*list[i], p1, p2);
    if (count >= 1 && PointDistance2D(p1, m) > bestDist) {
      bestDist = PointDistance2D(p1, m);
      best = i;
    }
    if (count >= 2 && PointDistance2D(p2, m) > bestDist) {
      bestDist = PointDistance2D(p2, m);
      best = i;
    }
  }
  T2DElement* chosen = list[best];
  chosen->PointOn(0.5, m);
  chosen->NormalOn(0.5, n);
  if (list.IsPointInside(m - n * (10 * Eps))) {
    chosen->InvertDirection();
  }
  list.Exchange(best, 0);
}

bool TContoursList::IsContourInside(TByteTable& table, int i, int j) const
{
  switch (table.GetItem(i, j)) {
    case NotKnown: {
      const bool inside = GetContour(i)->IsInContour(*GetContour(j));
      table.SetItem(i, j, inside ? Inside : NotInside);
      if (inside) {
        table.SetItem(j, i, NotInside);
      }
      return inside;
    }
    case Inside:
      return true;
    case NotInside:
      return false;
    default:
      throw ERangeError("Error in contour in contour value");
  }
}

namespace {

// The point by which IsInContour judges a contour; false when it has none.
bool ContourProbe(const T2DElemList& c, T2DPoint& p)
{
  const T2DElement* first = c.Count() > 0 ? c[0] : nullptr;
  if (first == nullptr) {
    return false;
  }
  switch (first->ElType()) {
    case etLine:
      p = first->AsLine().Pos1;
      return true;
    case etArc:
      p = first->AsArc().Pos1;
      return true;
    case etCircle:
      p = {first->AsCircle().Center.x + first->AsCircle().CirRadius, first->AsCircle().Center.y};
      return true;
    case etEllipse:
      p = TransformPoint2D({1, 0}, first->AsEllipse().TransformFromCircle());
      return true;
    default:
      return false;
  }
}

// Which contours may hold the probe point of which: a point outside the box of a closed
// contour is not inside it, so only the contours whose box holds the point (and open
// chains, which a ray may cross oddly from anywhere) need the point test.
class TContainmentCandidates {
public:
  explicit TContainmentCandidates(const std::vector<const T2DElemList*>& contours)
  {
    const size_t n = contours.size();
    FProbe.resize(n);
    FHasProbe.assign(n, false);
    FBoxes.resize(n);
    FOpen.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
      const T2DElemList& c = *contours[i];
      FHasProbe[i] = ContourProbe(c, FProbe[i]);
      FOpen[i] = !c.IsClosedContour();
      if (FOpen[i] || c.Count() == 0) {
        constexpr double Inf = std::numeric_limits<double>::infinity();
        FBoxes[i] = {{-Inf, -Inf}, {Inf, Inf}};  // offered to every query
      } else {
        FBoxes[i] = ElemBoxOf(c, 2 * Eps);
      }
    }
    FGrid.emplace(FBoxes);
  }

  // Whether the probe of contour X may lie inside contour Y.
  bool MayLieInside(size_t x, size_t y) const
  {
    if (!FHasProbe[x]) {
      return false;
    }
    if (FOpen[y]) {
      return true;
    }
    const T2DPoint& p = FProbe[x];
    const TElemBox& b = FBoxes[y];
    return b.min.x <= p.x && p.x <= b.max.x && b.min.y <= p.y && p.y <= b.max.y;
  }

  // The others whose box holds the probe point of contour X (or that are open).
  void HoldersOf(size_t x, std::vector<int>& holders) const
  {
    holders.clear();
    if (!FHasProbe[x]) {
      return;
    }
    std::vector<int>& found = FFound;
    if (!FGrid->QueryPoint(FProbe[x], found)) {
      found.clear();
      for (size_t y = 0; y < FProbe.size(); ++y) {
        found.push_back(static_cast<int>(y));
      }
    }
    for (const int y : found) {
      if (static_cast<size_t>(y) != x && MayLieInside(x, static_cast<size_t>(y))) {
        holders.push_back(y);
      }
    }
  }

  // The pairs (i < k) in which either contour may lie inside the other, in order.
  std::vector<std::pair<int, int>> Pairs() const
  {
    std::vector<std::pair<int, int>> pairs;
    std::vector<int> found;
    const size_t n = FProbe.size();
    for (size_t x = 0; x < n; ++x) {
      if (!FHasProbe[x]) {
        continue;
      }
      const TElemBox at{FProbe[x], FProbe[x]};
      if (!FGrid->Query(at, found)) {
        found.clear();
        for (size_t y = 0; y < n; ++y) {
          found.push_back(static_cast<int>(y));
        }
      }
      for (const int y : found) {
        if (static_cast<size_t>(y) != x && MayLieInside(x, static_cast<size_t>(y))) {
          pairs.emplace_back(std::min(static_cast<int>(x), y), std::max(static_cast<int>(x), y));
        }
      }
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
  }

private:
  std::vector<T2DPoint> FProbe;
  std::vector<bool> FHasProbe;
  std::vector<TElemBox> FBoxes;
  std::vector<bool> FOpen;
  std::optional<TElemBoxGrid> FGrid;
  mutable std::vector<int> FFound;
};

// The area a contour encloses, used only to order contours from the outside in.
double EnclosedArea(const T2DElemList& c)
{
  double twice = 0;
  for (int i = 0; i < c.Count(); ++i) {
    const T2DElement& e = *c[i];
    switch (e.ElType()) {
      case etLine:
        twice += e.AsLine().Pos1 / e.AsLine().Pos2;
        break;
      case etArc: {
        // The area swept about the centre plus the triangle of the centre and the chord.
        const T2DArc& a = e.AsArc();
        const double r = a.ArcRadius();
        twice += a.Center / (a.Pos2 - a.Pos1) + r * r * (a.ArcDir ? a.ArcAngle() : -a.ArcAngle());
        break;
      }
      case etCircle:
        twice += 2 * Pi * e.AsCircle().CirRadius * e.AsCircle().CirRadius;
        break;
      case etEllipse:
        twice += 2 * Pi * e.AsEllipse().MajorRadius * e.AsEllipse().MinorRadius;
        break;
      default:
        break;
    }
  }
  return std::fabs(twice) / 2;
}

// The boxes and probe points of a set of contours as the candidates above take them.
// Closed contours may hold others (within their boxes); a contour of one element that
// is no circle or ellipse holds nothing; a contour without a probe point lies inside
// nothing. False for anything else (open chains, which a ray may cross oddly from
// anywhere, or values that are not finite): the plain tests handle those.
struct TNestingSet {
  std::vector<T2DPoint> probes;
  std::vector<bool> hasProbe;
  std::vector<int> holders;         // the contours that may hold others
  std::vector<TElemBox> boxes;      // of the holders, in that order
  std::vector<int> slot;            // place among the holders, -1 for the others
  std::vector<int> holding;         // boxes of holders other than its own holding the probe point

  // Without Count, Holding is left empty.
  bool Build(const std::vector<const T2DElemList*>& contours, bool count = true)
  {
    const size_t n = contours.size();
    probes.assign(n, T2DPoint{0, 0});
    hasProbe.assign(n, false);
    slot.assign(n, -1);
    holders.clear();
    boxes.clear();
    for (size_t i = 0; i < n; ++i) {
      const T2DElemList& c = *contours[i];
      hasProbe[i] = ContourProbe(c, probes[i]);
      if (hasProbe[i] && !(std::isfinite(probes[i].x) && std::isfinite(probes[i].y))) {
        return false;
      }
      if (c.IsClosedContour()) {
        const TElemBox b = ElemBoxOf(c, 2 * Eps);
        if (!std::isfinite(b.min.x) || !std::isfinite(b.min.y) || !std::isfinite(b.max.x) || !std::isfinite(b.max.y) ||
            !hasProbe[i] || !TBoxHierarchy::Holds(b, probes[i])) {
          return false;
        }
        slot[i] = static_cast<int>(holders.size());
        holders.push_back(static_cast<int>(i));
        boxes.push_back(b);
      } else if (c.Count() != 1 || c[0] == nullptr || c[0]->IsCircle() || c[0]->IsEllipse()) {
        return false;
      }
    }
    if (!count) {
      holding.clear();
      return true;
    }
    holding = CountHoldingBoxes(boxes, probes);
    for (size_t i = 0; i < n; ++i) {
      if (slot[i] >= 0) {
        --holding[i];
      }
    }
    return true;
  }
};

bool BoxWithin(const TElemBox& inner, const TElemBox& outer)
{
  return outer.min.x <= inner.min.x && inner.max.x <= outer.max.x && outer.min.y <= inner.min.y &&
         inner.max.y <= outer.max.y;
}

// The holder tree of a nest in which the contours holding any contour are exactly its
// ancestors, found in n log n: contours are taken from the largest area down and each
// one's parent is the latest taken contour whose box holds its probe point, tested
// once with Holds (parent, child). The tree is accepted only when it is provably what
// testing every pair would give: the parent holds the child, the child's box lies in
// the parent's (so every ancestor's box holds the probe point), and the number of boxes
// holding the probe point equals the depth, so no contour but an ancestor could hold
// it. Anything else (overlapping contours, equal ones) answers false, and the caller
// tests pairs. Parent and Depth are set per contour (-1 and 0 at the top).
template <class THolds>
bool NestByArea(const std::vector<const T2DElemList*>& contours, THolds&& holds, std::vector<int>& parent,
                std::vector<int>& depth)
{
  const size_t n = contours.size();
  TNestingSet set;
  if (!set.Build(contours)) {
    return false;
  }
  parent.assign(n, -1);
  depth.assign(n, 0);
  // No box holding another contour's probe point: every contour lies inside none, as
  // many separate pieces of a Boolean result do.
  if (std::all_of(set.holding.begin(), set.holding.end(), [](int h) { return h == 0; })) {
    return true;
  }
  std::vector<double> area(n);
  for (size_t i = 0; i < n; ++i) {
    area[i] = EnclosedArea(*contours[i]);
  }
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return area[static_cast<size_t>(a)] > area[static_cast<size_t>(b)]; });
  std::vector<long long> rank(n);
  for (size_t r = 0; r < n; ++r) {
    rank[static_cast<size_t>(order[r])] = static_cast<long long>(r);
  }
  std::vector<long long> keys(set.holders.size());
  for (size_t h = 0; h < keys.size(); ++h) {
    keys[h] = -rank[static_cast<size_t>(set.holders[h])];  // the latest taken first
  }
  const TBoxHierarchy hierarchy(set.boxes, keys);
  for (const int x : order) {
    const size_t ux = static_cast<size_t>(x);
    if (!set.hasProbe[ux]) {
      continue;  // inside nothing
    }
    const int own = set.slot[ux];
    const int h = hierarchy.FirstAccepted(set.probes[ux], [own](int id) { return id != own; });
    if (h < 0) {
      continue;
    }
    const int m = set.holders[static_cast<size_t>(h)];
    const size_t um = static_cast<size_t>(m);
    if (rank[um] > rank[ux] || set.holding[ux] != depth[um] + 1 ||
        (own >= 0 && !BoxWithin(set.boxes[static_cast<size_t>(own)], set.boxes[static_cast<size_t>(h)])) ||
        !holds(m, x)) {
      return false;
    }
    parent[ux] = m;
    depth[ux] = depth[um] + 1;
  }
  return true;
}

// The levels of a set whose containment goes nowhere round, found from the few boxes
// holding each contour's probe point: a contour's holders are those of them that Holds
// (holder, contour) accepts, and its level is one more than the deepest level among
// them (the fixed point that repeated pairwise raising reaches). False, with Level
// unchanged, for sets the probes do not suit or containment that goes round.
template <class THolds>
bool LevelsByHolders(const std::vector<const T2DElemList*>& contours, THolds&& holds, std::vector<int>& level)
{
  const size_t n = contours.size();
  TNestingSet set;
  if (!set.Build(contours, false)) {
    return false;
  }
  // Every box holding a probe is visited, in any order: a grid of the boxes answers that
  // with less building than a hierarchy.
  const TElemBoxGrid grid(set.boxes);
  std::vector<int> near;
  std::vector<int> first(n + 1, 0);
  std::vector<int> holders;
  // Deep nests put every contour's point in the boxes of all its holders: the holder
  // tree settles them with one test each, so too many holders give up here. Boxes
  // that hold a point without their contour holding it (crowded thin pieces) cost the
  // pairwise tests the same test each, and are not counted.
  long long budget = 4 * static_cast<long long>(n) + 64;
  for (size_t x = 0; x < n && budget >= 0; ++x) {
    first[x] = static_cast<int>(holders.size());
    if (!set.hasProbe[x]) {
      continue;
    }
    const int own = set.slot[x];
    const T2DPoint& p = set.probes[x];
    if (!grid.QueryPoint(p, near)) {
      near.resize(set.boxes.size());
      std::iota(near.begin(), near.end(), 0);
    }
    for (const int h : near) {
      if (h != own && TBoxHierarchy::Holds(set.boxes[static_cast<size_t>(h)], p)) {
        const int m = set.holders[static_cast<size_t>(h)];
        if (holds(m, static_cast<int>(x))) {
          holders.push_back(m);
          if (--budget < 0) {
            break;  // too many holders
          }
        }
      }
    }
  }
  if (budget < 0) {
    return false;
  }
  first[n] = static_cast<int>(holders.size());
  // The deepest chain of holders above each contour, depth first without recursion.
  std::vector<int> found(n, -1);
  std::vector<char> open(n, 0);
  std::vector<std::pair<int, int>> stack;  // a contour and its next holder to visit
  for (size_t root = 0; root < n; ++root) {
    if (found[root] >= 0) {
      continue;
    }
    stack.emplace_back(static_cast<int>(root), first[root]);
    open[root] = 1;
    while (!stack.empty()) {
      auto& [x, next] = stack.back();
      const size_t ux = static_cast<size_t>(x);
      if (next < first[ux + 1]) {
        const int m = holders[static_cast<size_t>(next++)];
        const size_t um = static_cast<size_t>(m);
        if (open[um] != 0) {
          return false;  // containment going round
        }
        if (found[um] < 0) {
          open[um] = 1;
          stack.emplace_back(m, first[um]);
        }
        continue;
      }
      int deepest = 0;
      for (int k = first[ux]; k < first[ux + 1]; ++k) {
        deepest = std::max(deepest, found[static_cast<size_t>(holders[static_cast<size_t>(k)])] + 1);
      }
      found[ux] = deepest;
      open[ux] = 0;
      stack.pop_back();
    }
  }
  level = std::move(found);
  return true;
}

// Whether contour X lies inside contour Y of a set as the candidates above decide it:
// its probe point within Y's box (when Y is closed) and inside Y. The set is asked
// about many pairs: the probe point and the box of every contour are found once, when
// first asked for.
class TLiesInside {
public:
  explicit TLiesInside(const std::vector<const T2DElemList*>& contours)
      : FContours(contours), FKnown(contours.size(), 0), FProbe(contours.size()), FBox(contours.size())
  {
  }

  bool operator()(int x, int y)
  {
    const size_t ux = static_cast<size_t>(x);
    const size_t uy = static_cast<size_t>(y);
    Know(ux);
    Know(uy);
    return (FKnown[ux] & HasProbe) != 0 && ((FKnown[uy] & Boxed) == 0 || TBoxHierarchy::Holds(FBox[uy], FProbe[ux])) &&
           FContours[ux]->IsInContour(*FContours[uy]);
  }

private:
  static constexpr uint8_t Found = 1, HasProbe = 2, Boxed = 4;

  void Know(size_t i)
  {
    if (FKnown[i] != 0) {
      return;
    }
    const T2DElemList& c = *FContours[i];
    uint8_t known = Found;
    if (ContourProbe(c, FProbe[i])) {
      known |= HasProbe;
    }
    if (c.IsClosedContour() && c.Count() != 0) {
      known |= Boxed;
      FBox[i] = ElemBoxOf(c, 2 * Eps);
    }
    FKnown[i] = known;
  }

  const std::vector<const T2DElemList*>& FContours;
  std::vector<uint8_t> FKnown;
  std::vector<T2DPoint> FProbe;
  std::vector<TElemBox> FBox;
};

}  // namespace

void TContoursList::SetLevelsAndOrient(const std::vector<int>* turns, int first)
{
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    GetContour(i)->Level = 0;
  }
  if (n >= 2) {
    // A contour's level is one more than the deepest level of the contours holding it:
    // the fixed point that repeated pairwise raising reaches, whatever the order and
    // the depth of the contours. A nest of contours that do not overlap is settled by
    // its holder tree with one test per contour; any other set by the pairs.
    std::vector<const T2DElemList*> all;
    for (int i = 0; i < n; ++i) {
      all.push_back(GetContour(i));
    }
    // Of a pair (i < k) the test whether k lies inside i comes first, and a positive
    // answer settles the pair.
    TLiesInside liesInside(all);
    auto holdsPlain = [&](int j, int k) { return j < k ? liesInside(k, j) : !liesInside(j, k) && liesInside(k, j); };
    std::vector<int> parentOf, depthOf;
    if (LevelsByHolders(all, holdsPlain, depthOf) || NestByArea(all, holdsPlain, parentOf, depthOf)) {
      for (int i = 0; i < n; ++i) {
        GetContour(i)->Level = depthOf[static_cast<size_t>(i)];
      }
    } else {
      LevelsByPairs(all);
    }
  }
  for (int i = 0; i < n; ++i) {
    TOrderedContour* c = GetContour(i);
    const size_t k = static_cast<size_t>(i - first);
    const int known = turns != nullptr && i >= first && k < turns->size() ? (*turns)[k] : -1;
    const bool clockwise = known >= 0 ? known == 1 : c->IsClockOtherWise();
    if (clockwise != (c->Level % 2 == 1)) {
      c->InvertDirection();
    }
  }
}

void TContoursList::LevelsByPairs(const std::vector<const T2DElemList*>& all)
{
  // The pairwise raising itself, over the pairs (i < k) whose boxes allow either to lie
  // inside the other, each ordered pair tested at most once: of a pair the test whether
  // k lies inside i comes first, and a positive answer settles the reverse. Passes run
  // until one changes nothing; a nest deeper than the usual cap of passes still gets
  // every level, and containment going round (which never settles) stops after as
  // many passes as there are contours.
  const int n = static_cast<int>(all.size());
  const TContainmentCandidates candidates(all);
  struct TPair {
    int i, k;
    uint8_t kInI = NotKnown, iInK = NotKnown;
  };
  std::vector<TPair> pairs;
  for (const auto& [i, k] : candidates.Pairs()) {
    pairs.push_back({i, k});
  }
  auto test = [&](uint8_t& cell, int x, int y, uint8_t& reverse) {
    if (cell == NotKnown) {
      const bool in = candidates.MayLieInside(static_cast<size_t>(x), static_cast<size_t>(y)) &&
                      all[static_cast<size_t>(x)]->IsInContour(*all[static_cast<size_t>(y)]);
      cell = in ? Inside : NotInside;
      if (in) {
        reverse = NotInside;
      }
    }
    return cell == Inside;
  };
  std::vector<int> level(static_cast<size_t>(n), 0);
  const int maxPasses = std::max(101, n + 1);
  for (int pass = 0; pass < maxPasses; ++pass) {
    bool changed = false;
    for (TPair& pr : pairs) {
      int& li = level[static_cast<size_t>(pr.i)];
      int& lk = level[static_cast<size_t>(pr.k)];
      if (lk <= li && test(pr.kInI, pr.k, pr.i, pr.iInK)) {
        lk = li + 1;
        changed = true;
      } else if (li <= lk && test(pr.iInK, pr.i, pr.k, pr.kInI)) {
        li = lk + 1;
        changed = true;
      }
    }
    if (!changed) {
      break;
    }
  }
  for (int i = 0; i < n; ++i) {
    GetContour(i)->Level = level[static_cast<size_t>(i)];
  }
}

namespace {

// Moves the ordered contours back into List, which is emptied first; without Adopt the
// elements are known to have List as their owner already.
bool MoveIntoList(TContoursList& ordered, T2DElemList& list, bool adopt)
{
  list.Clear();
  int total = 0;
  for (int i = 0; i < ordered.Count(); ++i) {
    total += ordered.GetContour(i)->Count();
  }
  list.Reserve(total);
  // The ordered contours hold copies made for this call: their elements move over
  // instead of being copied once more.
  for (int i = 0; i < ordered.Count(); ++i) {
    TOrderedContour& contour = *ordered.GetContour(i);
    const bool owned = contour.OwnsObjects();
    TOwnershipGuard keep(contour, false);
    TOwnershipGuard refer(list, list.OwnsObjects() && (adopt || !owned));
    for (int k = 0; k < contour.Count(); ++k) {
      if (owned) {
        list.Add(contour[k]);
      } else {
        list.AddCopy(*contour[k]);
      }
    }
    if (owned) {
      contour.Clear();
    }
  }
  return list.Count() > 0;
}

}  // namespace

void TContoursList::OrderTaking(T2DElemList& list, bool nonManifold, bool pieces)
{
  // A list owning loose elements only hands them over: they are replaced by the ordered
  // ones anyway, so copies would only be made to be freed. Told while they are handed
  // over, in one pass over the elements; pieces are known to be loose, and not looked at.
  bool loose = pieces || list.OwnsObjects();
  if (loose) {
    // Held without being adopted on the way: they go back to List at the end, and every
    // element touched once more costs a pass over memory of its own.
    TOwnershipGuard refer(TempList, false);
    const int before = TempList.Count();
    TempList.Reserve(before + list.Count());
    for (int i = 0; loose && i < list.Count(); ++i) {
      T2DElement* e = list[i];
      loose = pieces || (e != nullptr && (e->IsLine() || e->IsArc() || e->IsCircle() || e->IsEllipse()));
      if (loose) {
        TempList.Add(e);
      }
    }
    if (loose) {
      TOwnershipGuard keep(list, false);
      list.Clear();
    } else {
      while (TempList.Count() > before) {
        TempList.Delete(TempList.Count() - 1);
      }
    }
  }
  if (!loose) {
    CollectElements(list);
  }
  const int before = Count();
  std::vector<int> turns;
  if (nonManifold) {
    OrderNonManifold();
  } else {
    turns = OrderClosed(false);
  }
  TempList.Clear();
  SetLevelsAndOrient(&turns, before);
}

bool TContoursList::OrderContourList(T2DElemList& list)
{
  TContoursList ordered;
  ordered.OrderTaking(list, false, false);
  return MoveIntoList(ordered, list, true);
}

namespace {

// Whether the lines and arcs of List, in list order, each start where the one before
// ends and close at the first one's start: the chainer, which tries the first element
// left before any other, takes them so, one chain in list order with none reversed.
bool IsOneChainInOrder(const T2DElemList& list)
{
  const int n = list.Count();
  if (n < 2) {
    return false;
  }
  T2DPoint start, end;
  for (int i = 0; i < n; ++i) {
    const T2DElement* e = list[i];
    if (!IsLineOrArc(e)) {
      return false;
    }
    T2DPoint s;
    GetElemEndPoint(*e, true, s);
    if (i == 0) {
      start = s;
    } else if (!PointsEqual2D(s, end)) {
      return false;
    }
    GetElemEndPoint(*e, false, end);
  }
  return PointsEqual2D(end, start);
}

}  // namespace

bool TContoursList::OrderPieceList(T2DElemList& list)
{
  // The pieces of one closed outline come as its one chain: a contour alone, at level
  // zero, turned counter-clockwise where it runs the other way; ordering would make
  // and fill a contour only to move the same elements back.
  if (IsOneChainInOrder(list)) {
    if (list.IsClockOtherWise()) {
      list.InvertDirection();
    }
    return true;
  }
  TContoursList ordered;
  ordered.OrderTaking(list, false, true);
  return MoveIntoList(ordered, list, false);
}

bool TContoursList::OrderContourListNonManifold(T2DElemList& list)
{
  TContoursList ordered;
  ordered.OrderTaking(list, true, false);
  return MoveIntoList(ordered, list, true);
}

// TNestedContour -----------------------------------------------------------------

TNestedContour::TNestedContour() = default;

TNestedContour::~TNestedContour()
{
  // The node's own list refers to contours owned by the tree; drop the references
  // before the tree goes.
  if (!OwnsObjects()) {
    Clear();
  }
}

TNestedContour* TNestedContour::GetChildren(int index) const
{
  if (index < 0 || index >= ChildCount()) {
    RaiseListIndexError(index);
  }
  return FChildren[static_cast<size_t>(index)].get();
}

void TNestedContour::AddChild(TNestedContour* child) { FChildren.emplace_back(child); }

namespace {

// Copies of the elements of List, those of nested lists in their place: a contour given
// as a list of its own is chained, nested and oriented as its loose elements are.
void CopyWithoutLists(const T2DElemList& list, T2DElemList& into)
{
  for (int i = 0; i < list.Count(); ++i) {
    const T2DElement* e = list[i];
    if (e == nullptr) {
      continue;
    }
    if (e->ElType() == etList) {
      CopyWithoutLists(e->AsList(), into);
    } else {
      into.AddCopy(*e);
    }
  }
}

}  // namespace

std::vector<std::unique_ptr<TNestedContour>> TNestedContour::ChainClosed(const T2DElemList& contours,
                                                                         T2DElemList* openChains)
{
  T2DElemList loose;
  CopyWithoutLists(contours, loose);
  std::vector<std::unique_ptr<TNestedContour>> found;
  TContourChainer chainer(loose);
  while (!chainer.Empty()) {
    auto node = std::make_unique<TNestedContour>();
    if (chainer.FindContour(*node, true)) {
      found.push_back(std::move(node));
    } else if (openChains != nullptr) {
      TOwnershipGuard keep(*node, false);
      while (node->Count() > 0) {
        openChains->Add(node->Extract(0));
      }
    }
  }
  return found;
}

void TNestedContour::ReferAll(const TNestedContour& node)
{
  for (const auto& child : node.FChildren) {
    Add(child.get());
  }
}

void TNestedContour::OrderContours(const T2DElemList& contours)
{
  auto found = ChainClosed(contours, nullptr);
  SetOwnsObjects(false);
  Clear();
  for (auto& c : found) {
    FChildren.push_back(std::move(c));
  }
  ReferAll(*this);
  std::vector<const T2DElemList*> all(FChildren.size());
  for (size_t k = 0; k < FChildren.size(); ++k) {
    all[k] = FChildren[k].get();
  }
  if (!TakeByFirstHolder(all)) {
    TakeByPairs(all);
  }
  for (auto& top : FChildren) {
    if (top->IsClockOtherWise()) {
      top->InvertDirection();
    }
    for (auto& hole : top->FChildren) {
      if (!hole->IsClockOtherWise()) {
        hole->InvertDirection();
      }
    }
  }
}

void TNestedContour::OrderContoursRecursive(const T2DElemList& contours)
{
  std::vector<std::unique_ptr<TNestedContour>> work = ChainClosed(contours, &TempListRecursive);
  SetOwnsObjects(false);
  Clear();
  std::vector<const T2DElemList*> all;
  for (const auto& w : work) {
    all.push_back(w.get());
  }
  std::vector<int> parentOf, depthOf;
  TLiesInside liesInside(all);
  auto inside = [&](int m, int x) { return liesInside(x, m); };
  if (NestByArea(all, inside, parentOf, depthOf)) {
    // Every contour under the innermost one holding it; the direct children of a node,
    // as the top ones, from the last contour found to the first.
    std::vector<TNestedContour*> nodes(work.size());
    for (size_t x = 0; x < work.size(); ++x) {
      nodes[x] = work[x].get();
    }
    for (size_t x = work.size(); x-- > 0;) {
      const int m = parentOf[x];
      (m < 0 ? this : nodes[static_cast<size_t>(m)])->AddChild(work[x].release());
    }
  } else {
    NestByPairs(work);
  }
  // Even depths counter-clockwise, odd depths clockwise.
  std::vector<std::pair<TNestedContour*, int>> orient;
  for (auto& top : FChildren) {
    orient.emplace_back(top.get(), 0);
  }
  while (!orient.empty()) {
    auto [node, depth] = orient.back();
    orient.pop_back();
    if (node->IsClockOtherWise() != (depth % 2 == 1)) {
      node->InvertDirection();
    }
    for (auto& child : node->FChildren) {
      orient.emplace_back(child.get(), depth + 1);
    }
  }
}

void TNestedContour::NestByPairs(std::vector<std::unique_ptr<TNestedContour>>& work)
{
  const int n = static_cast<int>(work.size());
  std::vector<const T2DElemList*> all;
  for (const auto& w : work) {
    all.push_back(w.get());
  }
  const TContainmentCandidates candidates(all);
  // inside[x*n + y]: contour x lies inside contour y, each ordered pair tested once
  // (unless the boxes rule it out).
  std::vector<uint8_t> inside(static_cast<size_t>(n) * static_cast<size_t>(n), NotInside);
  std::vector<int> holders(static_cast<size_t>(n), 0);
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      if (x != y && candidates.MayLieInside(static_cast<size_t>(x), static_cast<size_t>(y)) &&
          work[static_cast<size_t>(x)]->IsInContour(*work[static_cast<size_t>(y)])) {
        inside[static_cast<size_t>(x) * static_cast<size_t>(n) + static_cast<size_t>(y)] = Inside;
        ++holders[static_cast<size_t>(x)];
      }
    }
  }
  // A contour becomes a direct child of a parent when the parent holds it (any contour
  // for the root) and no contour still waiting holds it.
  std::vector<TNestedContour*> nodeOf(static_cast<size_t>(n), nullptr);
  std::vector<bool> placed(static_cast<size_t>(n), false);
  struct TPending {
    TNestedContour* node;
    int index;  // -1 for the root
  };
  std::vector<TPending> pending{{this, -1}};
  while (!pending.empty()) {
    const TPending parent = pending.back();
    pending.pop_back();
    std::vector<int> direct;
    for (int x = n - 1; x >= 0; --x) {
      if (placed[static_cast<size_t>(x)] || holders[static_cast<size_t>(x)] != 0) {
        continue;
      }
      if (parent.index < 0 ||
          inside[static_cast<size_t>(x) * static_cast<size_t>(n) + static_cast<size_t>(parent.index)] == Inside) {
        direct.push_back(x);
      }
    }
    for (const int x : direct) {
      placed[static_cast<size_t>(x)] = true;
      for (int z = 0; z < n; ++z) {
        if (inside[static_cast<size_t>(z) * static_cast<size_t>(n) + static_cast<size_t>(x)] == Inside) {
          --holders[static_cast<size_t>(z)];
        }
      }
      TNestedContour* child = work[static_cast<size_t>(x)].release();
      parent.node->AddChild(child);
      nodeOf[static_cast<size_t>(x)] = child;
    }
    // Depth first: the first child's subtree is settled before the second's.
    for (auto it = direct.rbegin(); it != direct.rend(); ++it) {
      pending.push_back({nodeOf[static_cast<size_t>(*it)], *it});
    }
  }
  for (auto& rest : work) {
    if (rest) {
      Add(rest.get());
      FUnplaced.push_back(std::move(rest));
    }
  }
}

void TNestedContour::TakeByPairs(const std::vector<const T2DElemList*>& all)
{
  // Boxes rule out most pairs without a point test; they are filed by the contours
  // themselves, which keep their boxes while they move between lists.
  const TContainmentCandidates candidates(all);
  std::unordered_map<const T2DElemList*, size_t> slotOf;
  for (size_t k = 0; k < all.size(); ++k) {
    slotOf[all[k]] = k;
  }
  auto mayLieInside = [&](const TNestedContour* x, const TNestedContour* y) {
    return candidates.MayLieInside(slotOf.at(x), slotOf.at(y));
  };
  for (int i = 0; i < ChildCount(); ++i) {
    for (int j = 0; j < ChildCount();) {
      const TNestedContour* cj = FChildren[static_cast<size_t>(j)].get();
      const TNestedContour* ci = FChildren[static_cast<size_t>(i)].get();
      if (j != i && mayLieInside(cj, ci) && cj->IsInContour(*ci)) {
        auto moved = std::move(FChildren[static_cast<size_t>(j)]);
        FChildren.erase(FChildren.begin() + j);
        if (j < i) {
          --i;
        }
        FChildren[static_cast<size_t>(i)]->FChildren.push_back(std::move(moved));
      } else {
        ++j;
      }
    }
  }
}

bool TNestedContour::TakeByFirstHolder(const std::vector<const T2DElemList*>& all)
{
  // Walking the contours in order, each one still at the top takes every contour still
  // at the top that lies inside it. So a contour is reached at the top when no earlier
  // contour reached there holds it, and it goes to the first contour reached at the
  // top that holds it (later or earlier than itself). The holders of a contour are
  // looked for among the boxes holding its probe point, in the order of the contours.
  TNestingSet set;
  if (!set.Build(all)) {
    return false;
  }
  const size_t n = all.size();
  std::vector<long long> keys(set.holders.size());
  for (size_t h = 0; h < keys.size(); ++h) {
    keys[h] = set.holders[h];
  }
  const TBoxHierarchy hierarchy(set.boxes, keys);
  std::vector<bool> reached(n, false);
  for (size_t i = 0; i < n; ++i) {
    const int own = static_cast<int>(i);
    int r = -1;
    if (set.hasProbe[i]) {
      r = hierarchy.FirstAccepted(set.probes[i], [&](int h) {
        const int id = set.holders[static_cast<size_t>(h)];
        return id >= own || (reached[static_cast<size_t>(id)] && all[i]->IsInContour(*all[static_cast<size_t>(id)]));
      });
    }
    reached[i] = r < 0 || set.holders[static_cast<size_t>(r)] >= own;
  }
  std::vector<int> taker(n, -1);
  for (size_t j = 0; j < n; ++j) {
    if (!set.hasProbe[j]) {
      continue;
    }
    const int own = static_cast<int>(j);
    const int h = hierarchy.FirstAccepted(set.probes[j], [&](int hh) {
      const int id = set.holders[static_cast<size_t>(hh)];
      return id != own && reached[static_cast<size_t>(id)] && all[j]->IsInContour(*all[static_cast<size_t>(id)]);
    });
    taker[j] = h < 0 ? -1 : set.holders[static_cast<size_t>(h)];
  }
  std::vector<std::unique_ptr<TNestedContour>> found = std::move(FChildren);
  FChildren.clear();
  std::vector<TNestedContour*> nodes(n);
  for (size_t j = 0; j < n; ++j) {
    nodes[j] = found[j].get();
  }
  for (size_t j = 0; j < n; ++j) {
    auto& into = taker[j] < 0 ? FChildren : nodes[static_cast<size_t>(taker[j])]->FChildren;
    into.push_back(std::move(found[j]));
  }
  return true;
}
