// List management, shape builders, chaining and the closed-contour queries.
#include "geometry/ElemList2D.h"

#include "geometry/ElementEnds.h"
#include "geometry/ListError.h"
#include "geometry/OwnershipGuard.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace {

constexpr double Pi = std::numbers::pi;

}  // namespace

T2DElemList& T2DElement::AsList()
{
  if (!IsList()) {
    throw E2DError::CreateInvalidElType(this);
  }
  return static_cast<T2DElemList&>(*this);
}

const T2DElemList& T2DElement::AsList() const
{
  if (!IsList()) {
    throw E2DError::CreateInvalidElType(this);
  }
  return static_cast<const T2DElemList&>(*this);
}

// List management ----------------------------------------------------------------

T2DElemList::~T2DElemList() { Clear(); }

void T2DElemList::CheckIndex(int index) const
{
  if (index < 0 || index >= Count()) {
    RaiseListIndexError(index);
  }
}

void T2DElemList::RaiseIndexError(int index) { RaiseListIndexError(index); }

void T2DElemList::SetObjects(int index, T2DElement* value)
{
  CheckIndex(index);
  FList[static_cast<size_t>(index)] = value;
}

void T2DElemList::Reserve(int count)
{
  // Growing at least twice over, as adding would: callers reserving a little more on
  // every call stay linear.
  const auto wanted = static_cast<size_t>(std::max(count, 0));
  if (wanted > FList.capacity()) {
    FList.reserve(std::max(wanted, 2 * FList.capacity()));
  }
}

void T2DElemList::Insert(int index, T2DElement* obj)
{
  if (index < 0 || index > Count()) {
    RaiseListIndexError(index);
  }
  FList.insert(FList.begin() + index, obj);
  Adopt(obj);
}

int T2DElemList::AddCopy(const T2DElement& obj) { return Add(obj.MakeCopy().release()); }

void T2DElemList::AddList(const T2DElemList& list, bool copy)
{
  const int n = list.Count();
  if (Count() + n > static_cast<int>(FList.capacity())) {
    FList.reserve(static_cast<size_t>(Count() + n));
  }
  for (int i = 0; i < n; ++i) {
    T2DElement* e = list.FList[static_cast<size_t>(i)];
    if (copy && e != nullptr) {
      AddCopy(*e);
    } else {
      Add(e);
    }
  }
}

T2DElemList* T2DElemList::AddNewList()
{
  auto* list = new T2DElemList();
  Add(list);
  return list;
}

void T2DElemList::Delete(int index)
{
  CheckIndex(index);
  T2DElement* e = FList[static_cast<size_t>(index)];
  FList.erase(FList.begin() + index);
  if (FOwnsObjects) {
    delete e;
  }
}

void T2DElemList::Delete(const T2DElement* obj)
{
  const int index = IndexOf(obj);
  if (index >= 0) {
    Delete(index);
  }
}

T2DElement* T2DElemList::Extract(int index)
{
  CheckIndex(index);
  T2DElement* e = FList[static_cast<size_t>(index)];
  FList.erase(FList.begin() + index);
  return e;
}

void T2DElemList::NilElem(int index)
{
  CheckIndex(index);
  T2DElement*& slot = FList[static_cast<size_t>(index)];
  if (FOwnsObjects) {
    delete slot;
  }
  slot = nullptr;
}

void T2DElemList::Clear()
{
  if (FOwnsObjects) {
    // From the last to the first, as deleting them one by one would; an element's
    // destructor never looks at the list that held it.
    for (auto it = FList.rbegin(); it != FList.rend(); ++it) {
      delete *it;
    }
  }
  FList.clear();
}

void T2DElemList::Exchange(int index1, int index2)
{
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(FList[static_cast<size_t>(index1)], FList[static_cast<size_t>(index2)]);
}

int T2DElemList::IndexOf(const T2DElement* obj) const
{
  const auto it = std::find(FList.begin(), FList.end(), obj);
  return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

// Shape builders -----------------------------------------------------------------

T2DLine* T2DElemList::AddLine(double x1, double y1, double x2, double y2) { return AddLine({x1, y1}, {x2, y2}); }

T2DLine* T2DElemList::AddLine(const T2DPoint& p1, const T2DPoint& p2)
{
  auto* line = new T2DLine(p1, p2);
  Add(line);
  return line;
}

T2DLine* T2DElemList::LineTo(double x, double y)
{
  T2DPoint start;
  if (Count() > 0 && Last() != nullptr) {
    Last()->PointOn(1.0, start);
  }
  return AddLine(start, {x, y});
}

T2DCircle* T2DElemList::AddCircle(double xc, double yc, double rad) { return AddCircle({xc, yc}, rad); }

T2DCircle* T2DElemList::AddCircle(const T2DPoint& pc, double rad)
{
  auto* circle = new T2DCircle();
  circle->Center = pc;
  circle->CirRadius = rad;
  Add(circle);
  return circle;
}

T2DArc* T2DElemList::AddArc(const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& center, bool dir)
{
  auto* arc = new T2DArc();
  arc->Pos1 = p1;
  arc->Pos2 = p2;
  arc->Center = center;
  arc->ArcDir = dir;
  Add(arc);
  return arc;
}

T2DArc* T2DElemList::AddArc3(const T2DPoint& p1, const T2DPoint& p2, const T2DPoint& p3)
{
  auto arc = std::make_unique<T2DArc>();
  if (!arc->From3Points(p1, p2, p3)) {
    return nullptr;
  }
  Add(arc.get());
  return arc.release();
}

T2DArc* T2DElemList::AddArc3(double x1, double y1, double x2, double y2, double x3, double y3)
{
  return AddArc3({x1, y1}, {x2, y2}, {x3, y3});
}

void T2DElemList::AddRectangle(const T2DPoint& min, const T2DPoint& max)
{
  const T2DPoint p2{max.x, min.y};
  const T2DPoint p4{min.x, max.y};
  AddLine(min, p2);
  AddLine(p2, max);
  AddLine(max, p4);
  AddLine(p4, min);
}

void T2DElemList::AddRectangle(double x1, double y1, double x2, double y2) { AddRectangle({x1, y1}, {x2, y2}); }

void T2DElemList::AddRectangle(double width, double height) { AddRectangle({0, 0}, {width, height}); }

void T2DElemList::AddRoundRect(double x1, double y1, double x2, double y2, double rad)
{
  const double r = rad;
  AddLine({x1 + r, y1}, {x2 - r, y1});
  AddArc({x2 - r, y1}, {x2, y1 + r}, {x2 - r, y1 + r}, true);
  AddLine({x2, y1 + r}, {x2, y2 - r});
  AddArc({x2, y2 - r}, {x2 - r, y2}, {x2 - r, y2 - r}, true);
  AddLine({x2 - r, y2}, {x1 + r, y2});
  AddArc({x1 + r, y2}, {x1, y2 - r}, {x1 + r, y2 - r}, true);
  AddLine({x1, y2 - r}, {x1, y1 + r});
  AddArc({x1, y1 + r}, {x1 + r, y1}, {x1 + r, y1 + r}, true);
}

// Element operations -------------------------------------------------------------

void T2DElemList::Assign(const T2DElement& src)
{
  const auto* list = dynamic_cast<const T2DElemList*>(&src);
  if (list == nullptr || list == this) {
    return;
  }
  Clear();
  FOwnsObjects = list->FOwnsObjects;
  Tag = list->Tag;
  SetColor(list->Color());
  AddList(*list, FOwnsObjects);
}

void T2DElemList::Draw(double accuracy) const
{
  for (const T2DElement* e : FList) {
    if (e != nullptr) {
      e->Draw(accuracy);
    }
  }
}

void T2DElemList::Approximate(double accuracy, TVectorList& points, double zVal) const
{
  for (const T2DElement* e : FList) {
    if (e != nullptr) {
      e->Approximate(accuracy, points, zVal);
    }
  }
}

double T2DElemList::ObjLength() const
{
  double sum = 0;
  for (const T2DElement* e : FList) {
    if (e != nullptr) {
      sum += e->ObjLength();
    }
  }
  return sum;
}

bool T2DElemList::RayIntersect(const T2DPoint& pos, const T2DPoint& dir, TFastList<double>& intersections) const
{
  bool any = false;
  for (const T2DElement* e : FList) {
    if (e != nullptr && e->RayIntersect(pos, dir, intersections)) {
      any = true;
    }
  }
  return any;
}

void T2DElemList::Gabarits(T2DPoint& min, T2DPoint& max) const
{
  bool first = true;
  for (const T2DElement* e : FList) {
    if (e == nullptr) {
      continue;
    }
    T2DPoint emin, emax;
    e->Gabarits(emin, emax);
    if (first) {
      min = emin;
      max = emax;
      first = false;
    } else {
      min = MinPoint2D(min, emin);
      max = MaxPoint2D(max, emax);
    }
  }
  if (first) {
    T2DElement::Gabarits(min, max);
  }
}

T2DPoint T2DElemList::ClosestPoint(const T2DPoint& p) const
{
  T2DPoint best = p;
  double bestDistance = HugeValue;
  for (const T2DElement* e : FList) {
    if (e == nullptr) {
      continue;
    }
    const T2DPoint q = e->ClosestPoint(p);
    const double d = PointDistance2D(p, q);
    if (d < bestDistance) {
      bestDistance = d;
      best = q;
    }
  }
  return best;
}

void T2DElemList::Move(const T2DPoint& dir)
{
  for (T2DElement* e : FList) {
    if (e != nullptr) {
      e->Move(dir);
    }
  }
}

void T2DElemList::Transform(const T2DMatrix& mt)
{
  for (T2DElement* e : FList) {
    if (e != nullptr) {
      e->Transform(mt);
    }
  }
}

void T2DElemList::InvertDirection()
{
  for (T2DElement* e : FList) {
    if (e != nullptr) {
      e->InvertDirection();
    }
  }
  std::reverse(FList.begin(), FList.end());
}

// Contour queries ----------------------------------------------------------------

bool T2DElemList::FindNearestObject(const T2DPoint& pos, double& distance, T2DElement*& obj) const
{
  bool found = false;
  for (T2DElement* e : FList) {
    if (e == nullptr) {
      continue;
    }
    const double d = e->DistanceToPoint(pos);
    if (d < distance) {
      distance = d;
      obj = e;
      found = true;
    }
  }
  return found;
}

bool T2DElemList::IsClosedContour() const
{
  if (FList.empty()) {
    return false;
  }
  const T2DElement* first = FList.front();
  if (FList.size() == 1) {
    return first != nullptr && (first->IsCircle() || first->IsEllipse());
  }
  const T2DElement* last = FList.back();
  if (!IsLineOrArc(first) || !IsLineOrArc(last)) {
    return false;
  }
  return PointsEqual2D(StartOf(*first), EndOf(*last));
}

bool T2DElemList::IsContourRectangle() const
{
  if (FList.size() != 4) {
    return false;
  }
  for (const T2DElement* e : FList) {
    if (e == nullptr || !e->IsLine()) {
      return false;
    }
    const T2DPoint d = e->AsLine().LineDir();
    if (!(std::fabs(d.x) < Eps || std::fabs(d.y) < Eps)) {
      return false;
    }
  }
  return true;
}

namespace {

// The point beside the first element (a line or an arc) of a contour by which
// IsClockOtherWise judges it.
T2DPoint TurnProbe(const T2DElement& first)
{
  if (first.IsLine()) {
    const T2DLine& line = first.AsLine();
    return PolarPoint2D(line.LineCenter(), Eps, DirectionAngle2D(line.Pos2, line.Pos1) + Pi / 2);
  }
  const T2DArc& arc = first.AsArc();
  const T2DPoint middle = arc.ArcCenter();
  T2DPoint outward = middle - arc.Center;
  outward.Normalize();
  return middle + (arc.ArcDir ? outward : -outward) * Eps;
}

}  // namespace

bool T2DElemList::IsClockOtherWise() const
{
  if (FList.empty() || FList.front() == nullptr) {
    return true;
  }
  const T2DElement& first = *FList.front();
  switch (first.ElType()) {
    case etLine:
    case etArc:
      return IsPointInside(TurnProbe(first));
    case etCircle:
      return first.AsCircle().Dir;
    default:
      return true;
  }
}

namespace {

// The direction of the ray IsPointInside casts from P, mixed from the point itself.
T2DPoint RayFrom(const T2DPoint& p)
{
  uint64_t x, y;
  std::memcpy(&x, &p.x, sizeof x);
  std::memcpy(&y, &p.y, sizeof y);
  double r1, r2;
  TRandomSource::MixedValues(x * 0x9E3779B97F4A7C15ull ^ (y + 0x632BE59BD9B4E019ull), r1, r2);
  return {r1 + 0.1, r2 + 0.1};
}

}  // namespace

bool T2DElemList::IsPointInside(const T2DPoint& p) const
{
  if (FList.size() == 1) {
    return IsLonePointInside(p);
  }
  return CountsRayCrossingsOdd(p, RayFrom(p));
}

bool T2DElemList::IsPointInside(const T2DPoint& p, TRandomSource& Random) const
{
  if (FList.size() == 1) {
    return IsLonePointInside(p);
  }
  const double r1 = Random.Value();
  const double r2 = Random.Value();
  return CountsRayCrossingsOdd(p, {r1 + 0.1, r2 + 0.1});
}

bool T2DElemList::IsLonePointInside(const T2DPoint& p) const
{
  const T2DElement* e = FList.front();
  if (e == nullptr) {
    return false;
  }
  if (e->IsCircle()) {
    return e->AsCircle().CirRadius > PointDistance2D(p, e->AsCircle().Center);
  }
  if (e->IsEllipse()) {
    return VectorLength2D(TransformPoint2D(p, e->AsEllipse().TransformToCircle())) < 1;
  }
  return false;
}

namespace {

// The crossings of the ray from P along D with one element, as CountsRayCrossingsOdd
// counts them.
inline int RayCrossings(const T2DElement* e, const T2DPoint& p, const T2DPoint& d)
{
  int crossings = 0;
  switch (e->ElType()) {
    case etLine: {
      const T2DLine& line = e->AsLine();
      if (std::max(line.Pos1.x, line.Pos2.x) < p.x || std::max(line.Pos1.y, line.Pos2.y) < p.y) {
        break;
      }
      const T2DPoint ld = line.Pos2 - line.Pos1;
      const double c = d.x * ld.y - d.y * ld.x;
      if (std::fabs(c) <= EpsSmall) {
        break;
      }
      const double s = (d.x * (p.y - line.Pos1.y) - d.y * (p.x - line.Pos1.x)) / c;
      if (0 <= s && s < 1 && line.Pos1.x + s * ld.x > p.x) {
        ++crossings;
      }
      break;
    }
    case etArc: {
      const T2DArc& arc = e->AsArc();
      const double r = arc.ArcRadius();
      if (arc.Center.x + r < p.x || arc.Center.y + r < p.y) {
        break;
      }
      const T2DPoint w = p - arc.Center;
      const double a = d * d;
      const double b = 2 * (w * d);
      const double c = w * w - r * r;
      const double disc = b * b - 4 * a * c;
      if (!(disc > 0)) {
        break;
      }
      const double root = std::sqrt(disc);
      for (const double t : {(-b - root) / (2 * a), (-b + root) / (2 * a)}) {
        if (t >= 0) {
          const T2DPoint x = p + d * t;
          if (((arc.Pos1 - x) / (arc.Pos2 - x) > 0) != arc.ArcDir) {
            ++crossings;
          }
        }
      }
      break;
    }
    case etCircle:
      if (e->AsCircle().CirRadius > PointDistance2D(p, e->AsCircle().Center)) {
        ++crossings;
      }
      break;
    default:
      break;
  }
  return crossings;
}

}  // namespace

TTurnCount::TTurnCount(const T2DElement& first) : FProbe(TurnProbe(first)), FRay(RayFrom(FProbe)) {}

void TTurnCount::Add(const T2DElement& e) { FCrossings += RayCrossings(&e, FProbe, FRay); }

void TTurnCount::AddFrom(const T2DElemList& list, int first)
{
  for (int i = std::max(first, 0); i < list.Count(); ++i) {
    if (const T2DElement* e = list[i]) {
      FCrossings += RayCrossings(e, FProbe, FRay);
    }
  }
}

bool T2DElemList::CountsRayCrossingsOdd(const T2DPoint& p, const T2DPoint& d) const
{
  int crossings = 0;
  for (const T2DElement* e : FList) {
    if (e != nullptr) {
      crossings += RayCrossings(e, p, d);
    }
  }
  return crossings % 2 == 1;
}

bool T2DElemList::IsInContour(const T2DElemList& contour) const
{
  const T2DElement* first = First();
  if (first == nullptr) {
    return false;
  }
  T2DPoint p;
  switch (first->ElType()) {
    case etLine:
      p = first->AsLine().Pos1;
      break;
    case etArc:
      p = first->AsArc().Pos1;
      break;
    case etCircle:
      p = {first->AsCircle().Center.x + first->AsCircle().CirRadius, first->AsCircle().Center.y};
      break;
    case etEllipse:
      p = TransformPoint2D({1, 0}, first->AsEllipse().TransformFromCircle());
      break;
    default:
      return false;
  }
  return contour.IsPointInside(p);
}

namespace {

// The first line or arc of the list meeting the point, Pos1 tested before Pos2 for each
// element; it is reversed when met at Pos2, so that it starts there. -1 when none.
int TakeElementMeeting(T2DElemList& list, const T2DPoint& point)
{
  for (int i = 0; i < list.Count(); ++i) {
    T2DElement* e = list[i];
    if (!IsLineOrArc(e)) {
      continue;
    }
    if (PointsEqual2D(StartOf(*e), point)) {
      return i;
    }
    if (PointsEqual2D(EndOf(*e), point)) {
      e->InvertDirection();
      return i;
    }
  }
  return -1;
}

}  // namespace

namespace {

// Below this many elements a chain is searched for by scanning the list.
constexpr size_t ChainerThreshold = 32;

// Looked-up neighbourhood of an end: wider than Eps so that rounding cannot hide an end
// within Eps of it. Cells are at least eight times as wide: a look-up then mostly stays
// in one cell (one probe of the hash instead of four), while cells still hold few ends
// along an outline of elements longer than a cell.
constexpr double EndMargin = 2 * Eps;
constexpr double MinEndCell = 8 * EndMargin;

bool IsFinitePoint(const T2DPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

bool T2DElemList::FindContour(T2DElemList& dest, bool closet)
{
  if (FList.size() > ChainerThreshold) {
    TContourChainer chainer(*this);
    return chainer.FindContour(dest, closet);
  }
  TOwnershipGuard keep(*this, false);
  if (FList.empty()) {
    return false;
  }
  const int chainStart = dest.Count();
  T2DElement* first = Extract(0);
  dest.Add(first);
  // A circle, an ellipse or anything without two ends is a contour of its own.
  if (!IsLineOrArc(first)) {
    return true;
  }
  const T2DPoint s = StartOf(*first);
  T2DPoint e = EndOf(*first);
  for (int i = TakeElementMeeting(*this, e); i >= 0; i = TakeElementMeeting(*this, e)) {
    T2DElement* next = Extract(i);
    dest.Add(next);
    e = EndOf(*next);
  }
  const T2DPoint f = e;
  if (!PointsEqual2D(f, s)) {
    T2DPoint c = s;
    for (int i = TakeElementMeeting(*this, c); i >= 0; i = TakeElementMeeting(*this, c)) {
      T2DElement* previous = Extract(i);
      c = EndOf(*previous);
      dest.Insert(chainStart, previous);
      previous->InvertDirection();
    }
  }
  if (!closet) {
    return true;
  }
  return dest.Count() - chainStart >= 2 && PointsEqual2D(s, f);
}

bool T2DElemList::OrderContours(bool closet)
{
  // The chains wait in a list that owns them exactly when this one does, so the
  // elements' owners stay right whichever way this list holds them.
  T2DElemList chains;
  chains.SetOwnsObjects(FOwnsObjects);
  {
    TContourChainer chainer(*this);
    while (chainer.FindContour(chains, closet)) {
    }
  }
  const bool all = FList.empty();
  chains.SetOwnsObjects(false);
  AddList(chains, false);
  return all;
}

// TContourChainer ------------------------------------------------------------------

TContourChainer::TContourChainer(T2DElemList& list) : FList(list)
{
  const int n = list.Count();
  FElems.reserve(static_cast<size_t>(n));
  FTaken.assign(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    FElems.push_back(list[i]);
  }
  // Few enough to scan; otherwise the index waits until a chain's end is not met by the
  // first element left, so that a list already laid out chain after chain needs none.
  FWantIndex = static_cast<size_t>(n) > ChainerThreshold;
}

void TContourChainer::BuildIndex()
{
  // Both ends of every line and arc left, since reversal swaps them. A coordinate that
  // is not finite never equals another one and is left out.
  std::vector<std::pair<T2DPoint, int>> points;
  points.reserve(2 * (FElems.size() - FFirst));
  for (size_t slot = FFirst; slot < FElems.size(); ++slot) {
    const int i = static_cast<int>(slot);
    T2DElement* e = FElems[slot];
    if (!FTaken[slot] && IsLineOrArc(e)) {
      for (const T2DPoint& p : {StartOf(*e), EndOf(*e)}) {
        if (IsFinitePoint(p)) {
          points.emplace_back(p, i);
        }
      }
    }
  }
  // Cells just wide enough for the looked-up neighbourhood of a point, filed sparsely by
  // their number: ends crowd nowhere, whatever the sizes of the elements.
  // Found in locals: the member would be stored and loaded again at every point.
  T2DPoint min{0, 0}, max{0, 0};
  for (size_t k = 0; k < points.size(); ++k) {
    const T2DPoint& p = points[k].first;
    min = k == 0 ? p : T2DPoint{std::min(min.x, p.x), std::min(min.y, p.y)};
    max = k == 0 ? p : T2DPoint{std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  FMin = min;
  FCell = std::max({MinEndCell, (max.x - FMin.x) / 1e9, (max.y - FMin.y) / 1e9});
  if (!std::isfinite(FCell)) {
    FCell = HugeValue;  // an extent beyond the range of doubles: one cell
  }
  FPerCell = 1 / FCell;
  FCells.Reset(points.size());
  for (auto it = points.rbegin(); it != points.rend(); ++it) {
    FCells.File(TSparseCells::Key(CellOf(it->first.x, FMin.x), CellOf(it->first.y, FMin.y)), it->second);
  }
  FIndexed = true;
}

TContourChainer::~TContourChainer()
{
  TOwnershipGuard keep(FList, false);
  FList.Clear();
  for (size_t i = 0; i < FElems.size(); ++i) {
    if (!FTaken[i]) {
      FList.Add(FElems[i]);
    }
  }
}

bool TContourChainer::Empty()
{
  while (FFirst < FElems.size() && FTaken[FFirst]) {
    ++FFirst;
  }
  return FFirst == FElems.size();
}

int TContourChainer::TakeMeeting(const T2DPoint& p)
{
  auto meets = [&](int slot) {
    T2DElement* e = FElems[static_cast<size_t>(slot)];
    if (FTaken[static_cast<size_t>(slot)] || !IsLineOrArc(e)) {
      return false;
    }
    if (PointsEqual2D(StartOf(*e), p)) {
      return true;
    }
    if (PointsEqual2D(EndOf(*e), p)) {
      e->InvertDirection();
      return true;
    }
    return false;
  };
  int found = -1;
  // The first element left is the lowest slot there is: when it meets P it is the one.
  if (!Empty() && meets(static_cast<int>(FFirst))) {
    FTaken[FFirst] = 1;
    return static_cast<int>(FFirst);
  }
  if (FWantIndex && !FIndexed && !Empty()) {
    BuildIndex();
  }
  if (!FIndexed) {
    for (size_t i = FFirst; i < FElems.size(); ++i) {
      if (meets(static_cast<int>(i))) {
        found = static_cast<int>(i);
        break;
      }
    }
  } else if (IsFinitePoint(p)) {
    // The lowest slot meeting P: collect the candidates, then test them in list order.
    std::vector<int>& near = FNear;
    near.clear();
    const int64_t x0 = CellOf(p.x - EndMargin, FMin.x);
    const int64_t y0 = CellOf(p.y - EndMargin, FMin.y);
    const int64_t x1 = CellOf(p.x + EndMargin, FMin.x);
    const int64_t y1 = CellOf(p.y + EndMargin, FMin.y);
    for (int64_t y = y0; y <= y1; ++y) {
      for (int64_t x = x0; x <= x1; ++x) {
        FCells.ForEach(TSparseCells::Key(x, y), [&](int slot) {
          if (!FTaken[static_cast<size_t>(slot)]) {
            near.push_back(slot);
          }
        });
      }
    }
    // One cell holds its slots ascending, the two ends of a slot side by side.
    if (x0 != x1 || y0 != y1) {
      std::sort(near.begin(), near.end());
      near.erase(std::unique(near.begin(), near.end()), near.end());
    }
    for (const int s : near) {
      if (meets(s)) {
        found = s;
        break;
      }
    }
  }
  if (found >= 0) {
    FTaken[static_cast<size_t>(found)] = 1;
  }
  return found;
}

bool TContourChainer::FindContour(T2DElemList& dest, bool closet, int* clockwise)
{
  if (clockwise != nullptr) {
    *clockwise = -1;
  }
  if (Empty()) {
    return false;
  }
  T2DElement* first = FElems[FFirst];
  FTaken[FFirst] = 1;
  // A circle, an ellipse or anything without two ends is a contour of its own.
  if (!IsLineOrArc(first)) {
    dest.Add(first);
    return true;
  }
  std::vector<T2DElement*>& forward = FForward;
  forward.assign(1, first);
  const T2DPoint s = StartOf(*first);
  T2DPoint e = EndOf(*first);
  // The crossings of IsClockOtherWise's ray, counted while each element is at hand (its
  // direction settled once it is taken); they answer for a chain closing without being
  // grown backwards, which starts with First.
  const bool turn = clockwise != nullptr && dest.Count() == 0;
  T2DPoint probe, ray;
  int crossings = 0;
  if (turn) {
    probe = TurnProbe(*first);
    ray = RayFrom(probe);
    crossings = RayCrossings(first, probe, ray);
  }
  for (int i = TakeMeeting(e); i >= 0; i = TakeMeeting(e)) {
    forward.push_back(FElems[static_cast<size_t>(i)]);
    e = EndOf(*forward.back());
    if (turn) {
      crossings += RayCrossings(forward.back(), probe, ray);
    }
  }
  const T2DPoint f = e;
  if (turn && forward.size() >= 2 && PointsEqual2D(f, s)) {
    *clockwise = crossings % 2 == 1 ? 1 : 0;
  }
  // Grown backwards from the start: each element found leads into the chain, the last
  // one found first.
  std::vector<T2DElement*>& backward = FBackward;
  backward.clear();
  if (!PointsEqual2D(f, s)) {
    T2DPoint c = s;
    for (int i = TakeMeeting(c); i >= 0; i = TakeMeeting(c)) {
      T2DElement* previous = FElems[static_cast<size_t>(i)];
      c = EndOf(*previous);
      previous->InvertDirection();
      backward.push_back(previous);
    }
  }
  dest.Reserve(dest.Count() + static_cast<int>(forward.size() + backward.size()));
  for (auto it = backward.rbegin(); it != backward.rend(); ++it) {
    dest.Add(*it);
  }
  for (T2DElement* elem : forward) {
    dest.Add(elem);
  }
  const size_t count = forward.size() + backward.size();
  return !closet || (count >= 2 && PointsEqual2D(s, f));
}
