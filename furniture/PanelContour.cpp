// The preparation of a panel's outline for building: the stored elements ordered into
// closed outer contours and holes, each element moved by the edge bands on it, the
// corners joined again, and one record per prepared element that ties it back to the
// stored outline, its band and the material of its side.
#include "furniture/FurnPanel.h"

#include "geometry/Geometry2D.h"
#include "geometry/ListError.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double JoinTolerance = 0.001;

// Data is a borrowed pointer: FTempButtList owns the record. It may be null, so callers test it
// before use.
TElemButtInfo* RecordOf(const T2DElement& Elem) { return static_cast<TElemButtInfo*>(Elem.Data); }

// Anything that is not a line is read as an arc here and in the three helpers below. JoinElements
// therefore rejects other element types before it calls them.
T2DPoint StartOf(const T2DElement& E) { return E.IsLine() ? E.AsLine().Pos1 : E.AsArc().Pos1; }
T2DPoint EndOf(const T2DElement& E) { return E.IsLine() ? E.AsLine().Pos2 : E.AsArc().Pos2; }

void SetStart(T2DElement& E, const T2DPoint& P)
{
  if (E.IsLine()) {
    E.AsLine().Pos1 = P;
  } else {
    E.AsArc().Pos1 = P;
  }
}

void SetEnd(T2DElement& E, const T2DPoint& P)
{
  if (E.IsLine()) {
    E.AsLine().Pos2 = P;
  } else {
    E.AsArc().Pos2 = P;
  }
}

// Outward means away from the material, which lies on the left of every element.
void MoveOutward(T2DElement& E, double D)
{
  // The shift is the direction turned clockwise and scaled to D. A line from (0,0) to (10,0) with
  // D = 2 gets the shift (0,-2), to the right of its travel. A negative D moves it into the
  // material.
  if (E.IsLine()) {
    T2DLine& line = E.AsLine();
    T2DPoint dir = line.Pos2 - line.Pos1;
    const double len = VectorLength2D(dir);
    // A line without length has no direction to divide by, so it stays where it is.
    if (len < EpsSmall) {
      return;
    }
    const T2DPoint shift{dir.y / len * D, -dir.x / len * D};
    line.Pos1 = line.Pos1 + shift;
    line.Pos2 = line.Pos2 + shift;
  } else if (E.IsArc()) {
    T2DArc& arc = E.AsArc();
    // An inward move larger than the radius would turn the arc inside out, so the radius stops at
    // 0.001. With ArcDir set, radius 5 and D = -8 give 0.001 instead of -3. The end points keep
    // their angles about the same centre, so the sweep does not change.
    const double r = std::max(0.001, arc.ArcDir ? arc.ArcRadius() + D : arc.ArcRadius() - D);
    const double a1 = DirectionAngle2D(arc.Center, arc.Pos1);
    const double a2 = DirectionAngle2D(arc.Center, arc.Pos2);
    arc.Pos1 = PolarPoint2D(arc.Center, r, a1);
    arc.Pos2 = PolarPoint2D(arc.Center, r, a2);
  } else if (E.IsCircle()) {
    T2DCircle& c = E.AsCircle();
    c.CirRadius = std::max(0.001, c.Dir ? c.CirRadius - D : c.CirRadius + D);
  }
}

double OffsetOf(const T2DElement& E)
{
  const TElemButtInfo* r = RecordOf(E);
  return r ? r->Thickness : 0;
}

// The common end point of a line and an arc on the line's support and the arc's circle.
bool TrimLineArc(const T2DElement& E1, const T2DElement& E2, T2DPoint& P)
{
  const bool lineFirst = E1.IsLine();
  const T2DLine& line = lineFirst ? E1.AsLine() : E2.AsLine();
  const T2DArc& arc = lineFirst ? E2.AsArc() : E1.AsArc();
  const T2DPoint dir = line.Pos2 - line.Pos1;
  double t[2] = {0, 0};
  const int n = IntersectLineCircleParams2D(line.Pos1, dir, arc.Center, arc.ArcRadius(), t[0], t[1]);
  // This is the arc's end away from the join, and the chord runs from it towards the joining end.
  // A crossing with a dot product of zero or less lies at or beyond that far end and is refused.
  const T2DPoint corner = lineFirst ? arc.Pos2 : arc.Pos1;
  const T2DPoint other = lineFirst ? arc.Pos1 : arc.Pos2;
  const T2DPoint chord = other - corner;
  const T2DPoint end1 = EndOf(E1);
  bool found = false;
  double best = 0;
  for (int i = 0; i < n; ++i) {
    // The line may be lengthened at the joining end but must not collapse or flip at its other
    // end. As the first element it accepts t = 1.2, a fifth beyond its end, but not t = -0.1; as
    // the second it accepts -0.2 but not 1.1.
    const bool usable = lineFirst ? t[i] > JoinTolerance : t[i] < 1 - JoinTolerance;
    if (!usable) {
      continue;
    }
    const T2DPoint q = line.Pos1 + dir * t[i];
    if (DotProduct2D(q - corner, chord) <= 0) {
      continue;
    }
    // When both crossings qualify, the one nearer to the old end of E1 wins.
    const double d = PointDistance2D(q, end1);
    if (!found || d < best) {
      found = true;
      best = d;
      P = q;
    }
  }
  return found;
}

} // namespace

TMaterial* TFurnPanel::ButtMaterial(const TFurnButt& Butt) const
{
  // The editor mode does not consult the setting that ignores band materials, so there a band
  // keeps its own material whenever a material list exists.
  if (FForDrawing != fcmEditor && DS() && DS()->IgnoreButtMaterial()) {
    return Material();
  }
  if (!DS() || !DS()->MtList()) {
    return Material();
  }
  return DS()->MtList()->AddMaterial(Butt.Material);
}

void TFurnPanel::FreeContourList()
{
  // The elements go before the records their Data points to. Record and element pointers taken
  // earlier, including the Data of the stored elements, must not be used after this.
  FContourList.reset();
  FTempButtList.clear();
}

void TFurnPanel::CalcContourList()
{
  FreeContourList();
  FContourList = std::make_unique<TNestedContour>();
  RollButts();
  FContourSizeMin = FContourSizeMax = T2DPoint{0, 0};
  if (FContourList->Count() > 0) {
    // The inverted start values let the first element set both corners. An empty list skips this
    // and keeps a size of zero.
    T2DPoint min{HugeValue, HugeValue}, max{-HugeValue, -HugeValue};
    FContourList->Gabarits(min, max);
    FContourSizeMin = min;
    FContourSizeMax = max;
  }
}

void TFurnPanel::RollButts()
{
  FHasEdging = false;
  for (int i = 0; i < FContour.Count(); ++i) {
    auto record = std::make_unique<TElemButtInfo>();
    // Record i belongs to stored element i, which is why a band's ElemIndex can index
    // FTempButtList directly below. This needs the list to be empty on entry; records of joining
    // elements are appended later.
    record->ElemIndex = i;
    FContour[i]->Data = record.get();
    FTempButtList.push_back(std::move(record));
  }
  for (int b = 0; b < FButts.Count(); ++b) {
    TFurnButt* butt = FButts.Butts(b);
    if (butt->ElemIndex >= FContour.Count()) {
      continue;
    }
    // A negative index is the list's index error, never an unchecked read.
    if (butt->ElemIndex < 0) {
      RaiseListIndexError(butt->ElemIndex);
    }
    TElemButtInfo& record = *FTempButtList[static_cast<size_t>(butt->ElemIndex)];
    if (FForDrawing != fcmEditor && butt->Profile()) {
      FHasEdging = true;
    }
    // With several bands on one element the last one sets the material and the band, while their
    // offsets add up in Thickness.
    record.Material = ButtMaterial(*butt);
    record.Butt = butt;
    // If ContourOffset returns 2 and Allowance is 0.5, a clipping band adds 2.5 for a drawing and
    // 2 for a workpiece. Without ClipPanel these become 0.5 and 0. The two part modes add the
    // offset regardless of ClipPanel, and the remaining modes leave the outline unmoved.
    switch (FForDrawing) {
      case fcmDrawing:
      case fcmWorkpiece:
        if (butt->ClipPanel) {
          record.Thickness += butt->ContourOffset(FForDrawing);
        }
        if (FForDrawing == fcmDrawing) {
          record.Thickness += butt->Allowance;
        }
        break;
      case fcmPart:
      case fcmPartContour:
        record.Thickness += butt->ContourOffset(FForDrawing);
        break;
      default:
        break;
    }
  }
  // Data must be set before this call, because the loop below finds each record through the
  // ordered element.
  FContourList->OrderContours(FContour);
  for (int c = 0; c < FContourList->Count(); ++c) {
    auto& contour = static_cast<T2DElemList&>(*FContourList->GetObjects(c));
    bool changed = false;
    for (int i = 0; i < contour.Count(); ++i) {
      T2DElement* e = contour[i];
      TElemButtInfo* record = RecordOf(*e);
      if (!record) {
        continue;
      }
      record->OrderedElem = e;
      if (std::fabs(record->Thickness) > 0.001) {
        MoveOutward(*e, record->Thickness);
        changed = true;
      }
    }
    // Joining waits until the whole contour has moved, since a corner depends on both neighbours,
    // and because it may insert elements into the list being walked. A single element has no
    // corner to join.
    if (changed && contour.Count() >= 2) {
      JoinCorners(contour);
    }
  }
}

void TFurnPanel::JoinCorners(T2DElemList& Contour)
{
  // Going backwards keeps the remaining indices valid: an element inserted at k shifts only pairs
  // already handled. Four elements are joined as 2-3, 1-2, 0-1, and then the last with the first,
  // where the count is read again.
  for (int k = Contour.Count() - 1; k >= 1; --k) {
    JoinElements(Contour, k - 1, k, k);
  }
  JoinElements(Contour, Contour.Count() - 1, 0, Contour.Count());
}

// Tries the cheapest repair first: ends that already meet, a real crossing, a crossing of the
// extended shapes, and finally an extra element placed at InsertAt.
void TFurnPanel::JoinElements(T2DElemList& Contour, int Index1, int Index2, int InsertAt)
{
  T2DElement& e1 = *Contour[Index1];
  T2DElement& e2 = *Contour[Index2];
  for (const T2DElement* e : {&e1, &e2}) {
    if (!e->IsLine() && !e->IsArc()) {
      throw E2DError::CreateInvalidElType(e);
    }
  }
  if (PointsEqual2D(EndOf(e1), StartOf(e2))) {
    return;
  }
  T2DPoint p1, p2;
  const int n = e1.Intersect(e2, p1, p2);
  // A crossing at the start of e1 is its other corner, and cutting there would leave e1 without
  // length.
  if (n > 0 && !PointsEqual2D(p1, StartOf(e1))) {
    T2DPoint p = p1;
    if (n == 2 && PointDistance2D(p2, EndOf(e1)) < PointDistance2D(p1, EndOf(e1))) {
      p = p2;
    }
    SetEnd(e1, p);
    SetStart(e2, p);
    return;
  }
  T2DPoint common;
  bool trimmed = false;
  if (e1.IsLine() && e2.IsLine()) {
    const T2DLine& l1 = e1.AsLine();
    const T2DLine& l2 = e2.AsLine();
    double t = 0;
    // Outward moves open a gap that the extended lines close. Lines (0,-2)-(10,-2) and
    // (12,0)-(12,10) give t = 1.2 and the common corner (12,-2).
    if (IntersectLinesParam2D(l1.Pos1, l1.Pos2 - l1.Pos1, l2.Pos1, l2.Pos2 - l2.Pos1, t)) {
      common = l1.Pos1 + (l1.Pos2 - l1.Pos1) * t;
      trimmed = true;
    }
  } else if (e1.IsLine() != e2.IsLine()) {
    trimmed = TrimLineArc(e1, e2, common);
  }
  if (trimmed) {
    SetEnd(e1, common);
    SetStart(e2, common);
    return;
  }
  // Neither meets the other: a joining element goes between them.
  const double d = std::max(OffsetOf(e1), OffsetOf(e2));
  // The copies are moved back by the larger offset to find the corner the gap opened from; with
  // equal offsets they return to their stored position. The real elements stay moved.
  std::unique_ptr<T2DElement> c1 = e1.MakeCopy();
  std::unique_ptr<T2DElement> c2 = e2.MakeCopy();
  MoveOutward(*c1, -d);
  MoveOutward(*c2, -d);
  T2DPoint q1, q2;
  std::unique_ptr<T2DElement> join;
  if (c1->Intersect(*c2, q1, q2) == 1) {
    const T2DPoint a = e1.ClosestPoint(q1);
    const T2DPoint b = e2.ClosestPoint(q1);
    // A gap of up to 0.1 is bridged by a straight line, a wider one by an arc around the found
    // corner.
    if (PointDistance2D(a, b) <= 0.1) {
      join = std::make_unique<T2DLine>(a, b);
    } else {
      auto arc = std::make_unique<T2DArc>();
      arc->Pos1 = a;
      arc->Pos2 = b;
      arc->Center = q1;
      // The arc has to take the short way round, so a sweep above half a turn is reversed.
      if (arc->ArcAngle() > std::numbers::pi) {
        arc->ArcDir = !arc->ArcDir;
      }
      join = std::move(arc);
    }
    SetEnd(e1, a);
    SetStart(e2, b);
  } else {
    join = std::make_unique<T2DLine>(EndOf(e1), StartOf(e2));
  }
  auto record = std::make_unique<TElemButtInfo>();
  // The index -1 marks an element with no stored counterpart, so FindOrderedContour copies it
  // without looking for bands.
  record->ElemIndex = -1;
  record->OrderedElem = join.get();
  const TElemButtInfo* r1 = RecordOf(e1);
  const TElemButtInfo* r2 = RecordOf(e2);
  record->Material = r1 && r1->Material ? r1->Material : (r2 ? r2->Material : nullptr);
  join->Data = record.get();
  // The list owns the record while the contour takes over the element. Growing the list moves the
  // owning pointers, not the records, so Data stays valid.
  FTempButtList.push_back(std::move(record));
  if (InsertAt >= Contour.Count()) {
    Contour.Add(join.release());
  } else {
    Contour.Insert(InsertAt, join.release());
  }
}

// Returns null for an unknown index and also for a stored element that has no ordered counterpart.
T2DElement* TFurnPanel::FindOrderedElem(int ElemIndex) const
{
  for (const auto& r : FTempButtList) {
    if (r->ElemIndex == ElemIndex) {
      return r->OrderedElem;
    }
  }
  return nullptr;
}

// Appends in record order: stored elements by their index, then the joining elements. The result
// therefore need not follow the outline from element to element.
void TFurnPanel::FindOrderedContour(T2DElemList& OutList, TFurnButtList* NewButts) const
{
  for (const auto& r : FTempButtList) {
    if (!r->OrderedElem) {
      continue;
    }
    if (NewButts && r->ElemIndex >= 0) {
      for (int b = 0; b < FButts.Count(); ++b) {
        const TFurnButt* butt = FButts.Butts(b);
        if (butt->ElemIndex == r->ElemIndex) {
          TFurnButt* copy = NewButts->Add();
          copy->Assign(*butt);
          // This is the position the element takes when it is added below, so it must be read
          // before AddCopy and set after Assign. If stored element 1 was skipped, the bands of
          // element 2 get index 1 in a list that began empty.
          copy->ElemIndex = OutList.Count();
        }
      }
    }
    OutList.AddCopy(*r->OrderedElem);
  }
}
