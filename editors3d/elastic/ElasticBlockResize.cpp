// Resizing elastic blocks: planes proposed from the gaps between the parts, a size change
// shared out over an axis's planes, the stretch across one plane through the elastic
// stretching, parametric remounts, and the one-call class operations.
#include "editors3d/elastic/ElasticBlock.h"

#include "editors3d/elastic/ElasticTransformer.h"
#include "editors3d/elastic/ParametricBox.h"
#include "editors3d/elastic/ParametricScheme.h"
#include "furniture/FurnPanel.h"
#include "geometry/ElementEnds.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Trajectory2D.h"

#include <algorithm>
#include <cmath>

namespace {

// The positive axis directions, then the negative ones.
const TVector3d AxisDirections[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};

// Indices 0 to 2 are +X, +Y, +Z and 3 to 5 their opposites, so 4 gives -Y and index % 3 names the
// bare axis. An index outside 0 to 5 throws.
const TVector3d& AxisDirection(int Index)
{
  if (Index < 0 || Index >= 6)
    throw E3DError("Invalid direction");
  return AxisDirections[Index];
}

// An interval start (y = -1) or end (y = +1) at a coordinate x.
using TEvent = T2DPoint;

// Sorts the two ends, so an element drawn from 300 down to 100 still opens at 100 and closes at
// 300. The sweep in ComputePlanes relies on each start lying at or before its end.
void AddInterval(std::vector<TEvent>& Events, double A, double B)
{
  Events.push_back({std::min(A, B), -1});
  Events.push_back({std::max(A, B), 1});
}

// Each line or arc of List in the frame of Obj, as an interval along the block axis.
void AddElementIntervals(std::vector<TEvent>& Events, const T2DElemList& List, TObject3D* Obj, int Axis)
{
  for (int i = 0; i < List.Count(); ++i) {
    const T2DElement* e = List[i];
    if (e->IsList()) {
      // Nested lists are flattened into the same events, in the frame of the same Obj.
      AddElementIntervals(Events, e->AsList(), Obj, Axis);
      continue;
    }
    if (!IsLineOrArc(*e))
      continue;
    const T2DPoint a = StartOf(*e), b = EndOf(*e);
    // An arc counts as the interval between its end points, just like a line.
    AddInterval(Events, Obj->ObjectToLocal(TVector3d(a.x, a.y, 0))[Axis], Obj->ObjectToLocal(TVector3d(b.x, b.y, 0))[Axis]);
  }
}

// A stretch between two neighbouring events in which nothing starts or ends; a higher Score makes
// it a better place for a plane.
struct TGap {
  double Start, End, Score;
  double Length() const { return End - Start; }
};

} // namespace

// Sweeps along the axis over the starts and ends of all collected intervals, scores the wide gaps
// between neighbouring events and puts planes into the best one, two or three. On false the axis
// keeps the planes it had, because DeletePlanes runs only once a gap has been found.
bool TElasticBlockTransformer::ComputePlanes(T3DObjectList* Root, int Axis)
{
  std::vector<TEvent> events;
  for (int i = 0; i < Root->Count(); ++i) {
    TObject3D* o = Root->GetObjectByIndex(i);
    TVector3d mn, mx;
    if (o->CalculateSurroundGabarits(mn, mx, o->GetLocalMatrix()))
      AddInterval(events, mn[Axis], mx[Axis]);
    if (auto* panel = dynamic_cast<TFurnPanel*>(o)) {
      AddElementIntervals(events, panel->Contour(), panel, Axis);
      for (int c = 0; c < panel->Cuts().Count(); ++c) {
        const TFurnCut* cut = panel->Cuts().Cuts(c);
        AddElementIntervals(events, cut->CutType == fctExtrusion ? cut->Contour() : cut->Trajectory(), panel, Axis);
      }
    } else if (auto* extr = dynamic_cast<TExtrusionBody*>(o)) {
      AddElementIntervals(events, extr->Contour(), extr, Axis);
    } else if (auto* traj = dynamic_cast<T2DTrajectoryBody*>(o)) {
      AddElementIntervals(events, traj->Trajectory2D(), traj, Axis);
    }
  }
  if (events.size() < 2)
    return false;
  // At equal coordinates starts sort before ends, so an interval of zero length opens before it
  // closes and depth does not drop below zero.
  std::stable_sort(events.begin(), events.end(),
                   [](const TEvent& a, const TEvent& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  const double size = Root->GetGSize()[Axis];
  // Each interval gave two events, so this is the number of intervals, the greatest depth
  // possible.
  const double half = static_cast<double>(events.size() / 2);
  int depth = 0;
  double prev = events.front().x;
  std::vector<TGap> gaps;
  for (const TEvent& e : events) {
    if (e.x - prev > 100 - Eps) {
      // Length counts 60 percent and emptiness 40. A gap of 500 in a block of 600, crossed by 2 of
      // 4 intervals, scores 0.6 * 500 / 600 + 0.4 * (1 - 2 / 4) = 0.7.
      const double score = 0.6 * (e.x - prev) / size + 0.4 * (1 - depth / half);
      if (score > 0.2)
        gaps.push_back({prev, e.x, score});
    }
    // The depth changes only after the gap before this event has been scored, so the score uses
    // the intervals that really cross that gap.
    prev = e.x;
    if (e.y < -Eps)
      ++depth;
    else if (e.y > Eps)
      --depth;
  }
  if (gaps.empty())
    return false;
  std::stable_sort(gaps.begin(), gaps.end(), [](const TGap& a, const TGap& b) { return a.Score > b.Score; });
  DeletePlanes(Axis);
  size_t used = 1;
  // Further planes are added only for near equals of the best gap: scores less than 0.1 apart and
  // lengths within a quarter of it. Gaps of 400 and 380 differ by 5 percent and can share the
  // change; 400 and 280 differ by 30 percent, so only the first is used.
  if (gaps.size() > 1) {
    const double g0 = gaps[0].Length(), g1 = gaps[1].Length();
    const bool second = gaps[0].Score - gaps[1].Score < 0.1 && std::fabs(g0 - g1) / g0 < 0.25;
    if (gaps.size() >= 3 && gaps[0].Score - gaps[2].Score < 0.1 && std::fabs(g0 - g1) / g0 < 0.25 &&
        std::fabs(g0 - gaps[2].Length()) / g0 < 0.25)
      used = 3;
    else if (second)
      used = 2;
  }
  double sum = 0;
  for (size_t i = 0; i < used; ++i) {
    // The plane sits one unit before the gap's end, so the part that closes the gap lies beyond it
    // and moves. A gap from 16 to 584 gets its plane at 583.
    AddPlane(Axis, gaps[i].End - 1);
    sum += gaps[i].Length();
  }
  // Each used gap may shrink to 100. With a size of 600 and one gap of 568 the minimum is 600 -
  // 568 + 100 = 132.
  FAreaMin[Axis] = size - sum + 100.0 * static_cast<double>(used);
  return true;
}

bool TElasticBlockTransformer::ComputeAllPlanes(T3DObjectList* Root)
{
  bool any = false;
  // ComputePlanes stands first in the condition so that a success on one axis does not skip the
  // axes after it.
  for (int a = 0; a < 3; ++a)
    any = ComputePlanes(Root, a) || any;
  return any;
}

TVector3d TElasticBlockTransformer::Resize(T3DObjectList* Root, const TVector3d& NewSize, bool ForceRemount)
{
  // A remount needs the scheme; without one the planes do the work.
  if (FScheme && (ForceRemount || FPlanes.empty())) {
    FScheme->SetDS(Root->DS());
    {
      TParametricBox box(Root, FScheme.get());
      box.SetDisableCache(true);
      box.Remount(NewSize);
    }
    // The size is measured after the remount, so the caller gets what the block became, which may
    // differ from NewSize.
    const TVector3d reached = CalcBlockArea(Root);
    RebuildPlanes(Root);
    return reached;
  }
  TVector3d s = NewSize;
  const TVector3d a = CalcBlockArea(Root);
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(a[axis] - s[axis]) < Eps)
      continue;
    // The correction runs again for each axis that still differs, so it sees the sizes already
    // settled, including an axis put back to its old value because it could not be stretched.
    s = GetCorrectSize(Root, s);
    if (std::fabs(a[axis] - s[axis]) >= Eps && !ResizeAxis(Root, axis, s[axis] - a[axis], TRanged::Create(true)))
      s[axis] = a[axis];
  }
  return s;
}

TVector3d TElasticBlockTransformer::Resize(T3DObjectList* Root, TSize3D* Size, double NewValue)
{
  // The dimension's direction in the block's frame. It must run along a block axis, either way
  // round; for a slanting dimension nothing is resized and the present area is returned.
  const TVector3d x = Root->NGlobalToObject(Size->NObjectToGlobal(XAxis));
  int axis = -1;
  for (int a = 0; a < 3 && axis < 0; ++a)
    if (std::fabs(x[a]) > 1 - Eps)
      axis = a;
  if (axis >= 0) {
    const double p1 = Root->GlobalToObject(Size->ObjectToGlobal(ZeroVector))[axis];
    const double p2 = Root->GlobalToObject(Size->ObjectToGlobal(TVector3d(Size->Size(), 0, 0)))[axis];
    // Only planes between the two ends of the dimension take part. Changing a dimension of 400 to
    // 450 shares 50 among those planes, and planes elsewhere on the axis are left out.
    ResizeAxis(Root, axis, NewValue - Size->Size(), TRanged::Create(p1, p2));
  }
  return CalcBlockArea(Root);
}

TVector3d TElasticBlockTransformer::EditSize(T3DObjectList* Root, const TVector3d& Delta)
{
  return Resize(Root, CalcBlockArea(Root) + Delta, false);
}

// Tries the parametric scheme first and falls back to the planes of the axis that lie in Range.
// True means that something was changed, not that the whole Delta was reached.
bool TElasticBlockTransformer::ResizeAxis(T3DObjectList* Root, int Axis, double Delta, const TRanged& Range)
{
  if (FScheme && ResizeParametric(Root, Axis, Delta))
    return true;
  std::vector<TElasticPlane*> planes;
  double w = 0;
  for (const auto& p : FPlanes)
    if (p->Axis == Axis && (Range.IsNull() || Range.InRange(p->Position))) {
      planes.push_back(p.get());
      w += p->Weight;
    }
  // With no plane in range, or only weightless ones, there is nothing to share the change; this
  // also keeps the division by w below valid.
  if (w <= Eps)
    return false;
  // Ascending order matters: a stretch moves everything beyond its plane, so later planes have to
  // be shifted before their own turn.
  std::stable_sort(planes.begin(), planes.end(),
                   [](const TElasticPlane* a, const TElasticPlane* b) { return a->Position < b->Position; });
  bool done = false;
  for (size_t i = 0; i < planes.size(); ++i) {
    TElasticPlane* p = planes[i];
    // Weights 1 and 2 split a Delta of 90 into 30 and 60.
    const double d = Delta * p->Weight / w;
    // A plane may not pass the block's minimum.
    if (Root->GMin()[Axis] + Eps > p->Position + d)
      break;
    StretchAtPlane(Root, Axis, p->Position, d);
    // Starts at i because the plane itself moves too. With planes at 200 and 500 and 30 for each,
    // the first stretch puts them at 230 and 530, and the second then works at 530 and leaves that
    // plane at 560.
    for (size_t j = i; j < planes.size(); ++j)
      planes[j]->Position += d;
    done = true;
  }
  return done;
}

// Does what a user's drag would do: boxes everything beyond the plane, looks at it from the side
// and moves it by Delta along the axis. The side view is essential, since the box is compared in
// window coordinates and a view along the axis would put both sides of the plane on the same spot.
void TElasticBlockTransformer::StretchAtPlane(T3DObjectList* Root, int Axis, double Pos, double Delta)
{
  TElasticTransformer transformer(FTrasformHidden);
  TCamera3D camera(Root->DS());
  // Everything of the block beyond the plane, with generous margins across.
  TVector3d mn = Root->GMin() - 10000, mx = Root->GMax() + 10000;
  // Only the near side along the axis is tight; Eps lets points lying exactly on the plane move
  // with the far side.
  mn[Axis] = Pos - Eps;
  // The axis lies in the view plane.
  if (Axis == 2)
    AimElasticCamera(camera, Root->NToGlobal(TVector3d(0, -1, 0)), Root->NToGlobal(TVector3d(0, 0, -1)));
  else
    AimElasticCamera(camera, Root->NToGlobal(TVector3d(0, 0, -1)), Root->NToGlobal(YAxis));
  transformer.Prepare(Root, &camera, Root->ToGlobal(mn), Root->ToGlobal(mx), false);
  transformer.Move(Root->NToGlobal(AxisDirection(Axis)) * Delta);
  transformer.Apply(nullptr, FNotify);
}

bool TElasticBlockTransformer::ResizeParametric(T3DObjectList* Root, int Axis, double Delta)
{
  // The scheme can change the size only along its mount axis; for the others false sends
  // ResizeAxis on to the planes.
  if (FScheme->MountAxis() != Axis)
    return false;
  TVector3d area = CalcBlockArea(Root);
  area[Axis] += Delta;
  FScheme->SetDS(Root->DS());
  {
    TParametricBox box(Root, FScheme.get());
    box.Remount(area);
  }
  RebuildPlanes(Root);
  return true;
}

// Replaces all planes after a remount, since the old positions no longer match the new parts. An
// axis gets one plane, a unit inside the far face, if the child block found has planes on it or
// the scheme mounts along it; a far face at 800 gives 799.
void TElasticBlockTransformer::RebuildPlanes(T3DObjectList* Block)
{
  const TRange3d box = CalcBlockBox(Block);
  TElasticBlockTransformer inner;
  const bool loaded = inner.LoadFrom(Block->FindChild(&T3DObjectList::ClassInfo, true));
  FPlanes.clear();
  for (int a = 0; a < 3; ++a)
    if ((loaded && inner.HasPlanes(a)) || (FScheme && FScheme->MountAxis() == a))
      AddPlane(a, box.Max[a] - 1);
}

// Carries each plane over by transforming a point on it and its direction. A half turn about Z
// takes an X plane from 300 to -300 and marks the axis inverted; a quarter turn from X to Y makes
// it a Y plane at 300 with no mark.
void TElasticBlockTransformer::TransformPlanes(const TMatrix4& Matrix)
{
  bool marked[3] = {false, false, false};
  for (const auto& p : FPlanes) {
    const TVector3d dir = AxisDirection(p->Axis);
    TVector3d pt;
    pt[p->Axis % 3] = p->Position;
    const TVector3d tp = TransformPoint(pt, Matrix);
    const TVector3d td = TransformDirection(dir, Matrix);
    const int axis = DominantAxis(td);
    p->Axis = axis;
    p->Position = tp[axis];
    if (dir * td < 0)
      marked[axis] = true;
  }
  // The marks are collected first, so several planes on one axis flip its flag once. A second
  // reversal flips it back.
  for (size_t a = 0; a < 3; ++a)
    FAxisInverted[a] = FAxisInverted[a] != marked[a];
}

// ---- the class operations ----

namespace {

// Loads the block's section (or proposes planes for this one resize), resizes, and stores
// the planes where the stretching moved them.
template <class TResize>
TVector3d ResizeWithSection(T3DObjectList* Block, IActionNotificationWindow* Notify, TResize Resize)
{
  TElasticBlockTransformer t;
  t.SetNotification(Notify);
  const bool loaded = t.LoadFrom(Block);
  if (!loaded)
    t.ComputeAllPlanes(Block);
  const TVector3d reached = Resize(t);
  // Planes proposed for a block without a section are dropped here, so such a block does not gain
  // a section by being resized.
  if (loaded)
    t.SaveTo(Block);
  return reached;
}

} // namespace

TVector3d TElasticBlockTransformer::ResizeBlock(T3DObjectList* Block, const TVector3d& NewSize,
                                                IActionNotificationWindow* Notify, bool ForceRemount)
{
  return ResizeWithSection(Block, Notify,
                           [&](TElasticBlockTransformer& T) { return T.Resize(Block, NewSize, ForceRemount); });
}

TVector3d TElasticBlockTransformer::ResizeBlock(T3DObjectList* Block, TSize3D* Size, double NewValue,
                                                IActionNotificationWindow* Notify)
{
  return ResizeWithSection(Block, Notify, [&](TElasticBlockTransformer& T) { return T.Resize(Block, Size, NewValue); });
}

TVector3d TElasticBlockTransformer::EditBlockSize(T3DObjectList* Block, const TVector3d& Delta,
                                                  IActionNotificationWindow* Notify)
{
  return ResizeBlock(Block, CalcBlockArea(Block) + Delta, Notify, false);
}

// Only the difference of the corners is used; the block is not moved to GMin. The result tells
// whether exactly the requested size was reached.
bool TElasticBlockTransformer::AdjustBlockDimensions(T3DObjectList* Block, const TVector3d& GMin, const TVector3d& GMax)
{
  const TVector3d requested = GMax - GMin;
  return VectorsEqual(ResizeBlock(Block, requested, nullptr, false), requested);
}

bool TElasticBlockTransformer::AdjustBlockDimensions(T3DObjectList* Block, const TRange3d& Box)
{
  return AdjustBlockDimensions(Block, Box.Min, Box.Max);
}

bool TElasticBlockTransformer::AdjustBlockDimensions(T3DObjectList* Block, TObject3D* Source)
{
  Block->AssignTransform(Source);
  // The transform is assigned first because NObjectToLocal needs the block's new orientation. The
  // shift then brings the block's corner onto that of Source before the resize.
  Block->Translate(Block->NObjectToLocal(CalcBlockCorner(Source) - CalcBlockCorner(Block)));
  const TVector3d area = CalcBlockArea(Source);
  return VectorsEqual(ResizeBlock(Block, area, nullptr, false), area);
}

void TElasticBlockTransformer::TransformPlanes(TObject3D* Block, const TMatrix4& Matrix)
{
  TElasticBlockTransformer t;
  // A block without a stored section is left untouched.
  if (t.LoadFrom(Block)) {
    t.TransformPlanes(Matrix);
    t.SaveTo(Block);
  }
}
