/*
 * Turns lists of drilled holes into dimension chains and prepares the related hole data for a part
 * drawing. AddSizeFromHoles sorts holes along a side and cuts them into points of one coordinate.
 * BalanceSides then shares the finished chains between opposite sides, using the representatives
 * that GetSizedHoles picks. Spacing and number formats come from the current editor, and several
 * choices come from the active drawing settings, so the same holes can give other results under
 * other settings. For fasteners, AddFastener first marks holes as shown and UnCheckAllHoles hides
 * some afterwards, so they must run in that order. The grouping helpers nest simple passes and
 * hand the resulting groups to a callback.
 */
#include "drawings/drawers/DrawingSizes.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/Element.h"
#include "draft2d/model/OblBufer.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "drawings/settings/SymbolTables.h"
#include "furniture/FurnitureModel.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/ObjectList3D.h"
#include "services/Localization.h"
#include "services/TextCase.h"
#include "settings/ParamsDrawing.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

using DrawingRules::TDrawingCalc;

namespace {

const TCreateDrawingsParamsDrawing& ActiveDrawing() { return ActiveSet().Drawing; }

// Differences up to and including Tol count as a tie, so with Tol 0.1 the pair 5.0 and 5.05 gives
// 0, while 5.0 and 5.2 gives -1.
int CompareWithin(double A, double B, double Tol)
{
  if (std::abs(A - B) <= Tol)
    return 0;
  return A < B ? -1 : 1;
}

int LinearDigits()
{
  // Without a current editor the digits come from a default Tparraz, so size texts can still be
  // made.
  const TEditorContext* ed = CurrentEditor();
  return ed ? ed->Drafting.ParRaz.toslraz : Tparraz{}.toslraz;
}

// Holes taken out of Rest into groups by a key: each group starts at the first hole
// left and takes every later hole whose key is within Eps of it.
template <class Key>
void GroupByValue(const TDrilledHoles& Holes, const TGroupHolesAction& Action, Key KeyOf)
{
  TDrilledHoles rest = Holes;
  while (!rest.empty()) {
    // The key of the first remaining hole stays the reference for the whole pass; it does not
    // drift as holes join. Keys 8, 5, 8 give {8, 8} and then {5}. The first hole matches itself,
    // so rest shrinks on each pass and the loop ends.
    const double k = KeyOf(*rest.front());
    TDrilledHoles group, left;
    for (TDrilledHole* h : rest)
      (std::abs(KeyOf(*h) - k) < Eps ? group : left).push_back(h);
    Action(group);
    rest.swap(left);
  }
}

void GroupByType(const TDrilledHoles& Holes, const TGroupHolesAction& Action)
{
  // The order of the checks is the order of the groups, and a hole that passes two checks goes to
  // the earlier one. Holes that pass none stay in rest and never reach Action.
  static constexpr bool (*Checks[])(const TDrilledHole&) = {THoleType::IsSkvoznHole, THoleType::IsFrontHole,
                                                             THoleType::IsBackHole, THoleType::IsTorecHole};
  TDrilledHoles rest = Holes;
  for (auto check : Checks) {
    TDrilledHoles group, left;
    for (TDrilledHole* h : rest)
      (check(*h) ? group : left).push_back(h);
    if (!group.empty())
      Action(group);
    rest.swap(left);
  }
}

void GroupByFastener(const TDrilledHoles& Holes, const TGroupHolesAction& Action,
                     const std::vector<std::string>* Names)
{
  if (!Names)
    return;
  TDrilledHoles rest = Holes;
  // Groups follow the order of Names. Matched holes leave rest, so a name listed twice finds
  // nothing the second time. Holes without a fastener, or with a name not listed, are dropped.
  for (const std::string& name : *Names) {
    TDrilledHoles group, left;
    for (TDrilledHole* h : rest)
      (h->Fastener() && SameTextUtf8(h->Fastener()->Name(), name) ? group : left).push_back(h);
    if (!group.empty())
      Action(group);
    rest.swap(left);
  }
}

void ByDiameter(const TDrilledHoles& H, const TGroupHolesAction& A)
{
  GroupByValue(H, A, [](const TDrilledHole& h) { return h.Diameter(); });
}

void ByDepth(const TDrilledHoles& H, const TGroupHolesAction& A)
{
  GroupByValue(H, A, [](const TDrilledHole& h) { return h.Depth(); });
}

// Estimates how much extension line a chain needs on one side: each representative crosses the
// chains already stacked there and its own gap to the bounds. With 3 representatives, 2 chains, a
// step of 5 and gaps of 10, 20 and 30 the cost is 5 * 2 * 3 + 60 = 90.
double CostOf(const TSizePoint& Reps, int Chains, double Step, const std::function<double(const TDrilledHole&)>& Gap)
{
  double cost = Step * Chains * Reps.Count();
  for (int i = 0; i < Reps.Count(); ++i)
    cost += Gap(*Reps[i]);
  return cost;
}

} // namespace

TSortAxis GroupSortAxis(TSizedGroup Group)
{
  switch (Group) {
  case sLeft:
  case sRight:
    return sAxisY;
  case sTop:
  case sBottom:
    return sAxisX;
  default:
    return sNone;
  }
}

bool IsTopBottomGroup(TSizedGroup Group) { return Group == sTop || Group == sBottom; }

double SizeStepOfEditor()
{
  const TEditorContext& c = Editor();
  // Dividing by MstbTek turns a paper distance into drawing units: a step of 7 at 0.1 becomes 70.
  return SizeLineStep(c.ParRaz80.htxtrn) / c.Drafting.MstbTek;
}

double AxisCoord(const TVector3d& P, TSortAxis Axis) { return Axis == sAxisX ? P.x : P.y; }

int TSorterHoles::Compare(const TDrilledHole& A, const TDrilledHole& B) const
{
  return CompareWithin(AxisCoord(A.Position(), FSortAxis), AxisCoord(B.Position(), FSortAxis), EpsSmall);
}

int TSorterTSizePoints::Compare(const TSizePoint& A, const TSizePoint& B) const
{
  // Handles empty points before the first holes are read, since indexing an empty point throws. An
  // empty A against a filled B gives 0 - 1 = -1, and two empty points tie.
  if (A.Count() == 0 || B.Count() == 0)
    return (A.Count() == 0 ? 0 : 1) - (B.Count() == 0 ? 0 : 1);
  return TSorterHoles(FSortAxis).Compare(*A[0], *B[0]);
}

// ---- TSizePoint

TDrilledHole& TSizePoint::AddHole(const TDrilledHole& Hole)
{
  // Holes are held through unique_ptr, so the returned reference stays valid when the vector
  // grows, until the point is cleared or destroyed.
  FItems.push_back(Hole.MakeCopy());
  return *FItems.back();
}

void TSizePoint::Sort(TSortAxis Axis)
{
  const TSorterHoles sorter(Axis);
  std::stable_sort(FItems.begin(), FItems.end(),
                   [&](const auto& A, const auto& B) { return sorter.Compare(*A, *B) < 0; });
}

void TSizePoint::Reverse() { std::reverse(FItems.begin(), FItems.end()); }

TDrilledHoles TSizePoint::Holes() const
{
  // The pointers are borrowed from this point and dangle once it is cleared or destroyed.
  TDrilledHoles out;
  out.reserve(FItems.size());
  for (const auto& h : FItems)
    out.push_back(h.get());
  return out;
}

// ---- TSize

std::unique_ptr<TSize> TSize::CreateCopy() const
{
  auto copy = std::make_unique<TSize>(FGroup);
  // Assign brings over the points alone, so the representatives and the height have to be copied
  // separately below.
  copy->Assign(*this);
  for (int i = 0; i < FSizedHoles.Count(); ++i)
    copy->FSizedHoles.AddHole(*FSizedHoles[i]);
  copy->FHeight = FHeight;
  return copy;
}

void TSize::Assign(const TSize& Source)
{
  // Source must be a different chain: AddNew grows FItems, which would invalidate this loop if
  // both were the same object.
  for (const auto& p : Source.FItems) {
    TSizePoint& point = AddNew();
    for (int i = 0; i < p->Count(); ++i)
      point.AddHole(*(*p)[i]);
  }
}

TSizePoint& TSize::AddNew()
{
  FItems.push_back(std::make_unique<TSizePoint>());
  return *FItems.back();
}

void TSize::GetSizedHoles(TSizedGroup Group, TSizePoint& SizedHoles)
{
  SizedHoles.Clear();
  const TSortAxis across = OtherAxis(GroupSortAxis(Group));
  const bool immediate = ActiveDrawing().DrawFastImmediate;
  for (const auto& p : FItems) {
    // Sorts the point's own holes, so the call changes the chain as well as SizedHoles. Because
    // the sort is repeated on each call, a reversal left by an earlier call for the opposite side
    // does not carry over.
    p->Sort(across);
    if (!immediate)
      p->Reverse();
    if (p->Count() == 0)
      throw EDrawingError("SPoint.Count = 0");
    // Coordinates ascend, so the hole nearest the right or top side is last and the one nearest
    // the left or bottom is first. The reversal above turns this into the farthest hole. For
    // sRight and holes at x 10, 40 and 70, DrawFastImmediate picks 70; without it the pick is 10.
    const bool last = Group == sRight || Group == sTop;
    SizedHoles.AddHole(*(*p)[last ? p->Count() - 1 : 0]);
  }
}

int TSize::GetRealCountHoles() const
{
  int n = 0;
  for (const auto& p : FItems)
    n += p->Count();
  return n;
}

void TSize::Merge(const TSize& Source)
{
  const TSortAxis axis = IsTopBottomGroup(FGroup) ? sAxisX : sAxisY;
  for (const auto& sp : Source.FItems) {
    if (sp->Count() == 0)
      continue;
    const double c = AxisCoord((*sp)[0]->Position(), axis);
    TSizePoint* into = nullptr;
    // The search covers points added earlier in this same merge too, so two source points of one
    // coordinate end up together. The first hole stands for the whole point in the comparison.
    for (const auto& p : FItems)
      if (p->Count() > 0 && std::abs(AxisCoord((*p)[0]->Position(), axis) - c) < Eps) {
        into = p.get();
        break;
      }
    // A new point goes to the end whatever its coordinate: merging 30 into points 10 and 50 leaves
    // 10, 50, 30. SortSizePoints restores the order along the side.
    if (!into)
      into = &AddNew();
    for (int i = 0; i < sp->Count(); ++i)
      into->AddHole(*(*sp)[i]);
  }
}

void TSize::SortSizePoints()
{
  const TSorterTSizePoints sorter(GroupSortAxis(FGroup));
  std::stable_sort(FItems.begin(), FItems.end(),
                   [&](const auto& A, const auto& B) { return sorter.Compare(*A, *B) < 0; });
}

// ---- TGroupSizes

void TGroupSizes::AddSizeFromHoles(TDrilledHoles& HoleList)
{
  auto size = std::make_unique<TSize>(FGroup);
  const TSortAxis axis = GroupSortAxis(FGroup);
  // Reorders the caller's list. The loop below depends on it, because it finds holes of one
  // coordinate only when they are neighbours.
  std::stable_sort(HoleList.begin(), HoleList.end(), TSorterHoles(axis));
  const size_t n = HoleList.size();
  size_t i = 0;
  while (i < n) {
    const TDrilledHole& h = *HoleList[i];
    // A hidden hole never opens a point, and an edge hole drilled along the chain's
    // axis has no place on it.
    if (!IsCheckedHole(h) || (THoleType::IsTorecHole(h) && TDrawingCalc::TorecHoleAxis(h) == axis)) {
      ++i;
      continue;
    }
    TSizePoint& point = size->AddNew();
    point.AddHole(h);
    const double c = AxisCoord(h.Position(), axis);
    size_t j = i + 1;
    // Later holes are compared with the coordinate of the opening hole, not with their neighbour.
    // The visibility and edge checks are not repeated here, so a hidden hole sorted after the
    // opener joins its point. Coordinates 0, 32, 32, 64 of shown face holes give three points, the
    // middle one with two holes.
    while (j < n && std::abs(AxisCoord(HoleList[j]->Position(), axis) - c) < Eps)
      point.AddHole(*HoleList[j++]);
    i = j;
  }
  // A chain without points is discarded, so chains built here have at least one.
  if (size->Count() > 0)
    FItems.push_back(std::move(size));
}

void TGroupSizes::MoveItems(TGroupSizes& Source)
{
  // Chains are copied from the back, which reverses their order, and the copies keep the Group
  // they were built with. Source must be another group, or the loop would add one chain for each
  // it removes and never end.
  while (!Source.FItems.empty()) {
    FItems.push_back(Source.FItems.back()->CreateCopy());
    Source.FItems.pop_back();
  }
}

void TGroupSizes::SortSizes()
{
  // Chains with equal point counts keep their present order.
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& A, const auto& B) { return A->Count() > B->Count(); });
}

double TGroupSizes::GetAllSizeHeight(bool AddOffs, bool AddGabSize) const
{
  double h = 0;
  for (const auto& s : FItems)
    h += s->Height();
  const double step = SizeStepOfEditor();
  // GetGabSizesPos depends on the current chain counts of the owner, so the result can change when
  // chains move between sides. A left group with heights 7 and 7 and a step of 7 that gets both
  // extras returns 28.
  if (AddGabSize && ActiveDrawing().GabaritSize != gsNone && FOwner && HasSide(FOwner->GetGabSizesPos(), FGroup))
    h += step;
  if (AddOffs && (FGroup == sLeft || FGroup == sTop))
    h += step;
  return h;
}

void TGroupSizes::GetSizeLinePoints(TSizedBase Flags, T2DPoint& Start, T2DPoint& Finish, T2DPoint& Base,
                                    double Offset) const
{
  // When Flags names neither end of the side, Start and Finish keep the caller's values, and Base
  // still takes one coordinate from Start. When it names both, the second test wins. For a left
  // group with sBottom set, Bounds.Left.x at 0, Bounds.Bottom.y at 0 and Offset 20, Start is the
  // bottom point and Base is (-20, 0).
  const TBoundRect4P& b = Bounds;
  if (FGroup == sLeft || FGroup == sRight) {
    if (HasSide(Flags, sTop)) {
      Start = b.Top;
      Finish = b.Bottom;
    }
    if (HasSide(Flags, sBottom)) {
      Start = b.Bottom;
      Finish = b.Top;
    }
    Base = FGroup == sLeft ? T2DPoint{b.Left.x - Offset, Start.y} : T2DPoint{b.Right.x + Offset, Start.y};
  } else if (FGroup == sTop || FGroup == sBottom) {
    if (HasSide(Flags, sLeft)) {
      Start = b.Left;
      Finish = b.Right;
    }
    if (HasSide(Flags, sRight)) {
      Start = b.Right;
      Finish = b.Left;
    }
    Base = FGroup == sTop ? T2DPoint{Start.x, b.Top.y + Offset} : T2DPoint{Start.x, b.Bottom.y - Offset};
  }
}

// ---- TSizesList

TSizesList::TSizesList() = default;

void TSizesList::Clear()
{
  FLeft.Clear();
  FRight.Clear();
  FTop.Clear();
  FBottom.Clear();
}

int TSizesList::Count() const { return FLeft.Count() + FRight.Count() + FTop.Count() + FBottom.Count(); }

TGroupSizes* TSizesList::GetSizesGroup(TSizedGroup Group)
{
  switch (Group) {
  case sLeft:
    return &FLeft;
  case sRight:
    return &FRight;
  case sTop:
    return &FTop;
  case sBottom:
    return &FBottom;
  default:
    return nullptr;
  }
}

TSizedBase TSizesList::GetGabSizesPos() const
{
  // Strict comparisons make bottom and left win ties. One top chain against two bottom ones, with
  // left and right equal, gives 8 | 2 = 10.
  const TSizedBase v = FTop.Count() < FBottom.Count() ? SizedBit(sTop) : SizedBit(sBottom);
  const TSizedBase h = FRight.Count() < FLeft.Count() ? SizedBit(sRight) : SizedBit(sLeft);
  return v | h;
}

void TSizesList::BalanceSides(const TBoundRect4P& Bounds)
{
  const double step = SizeStepOfEditor();
  const auto balance = [&](TGroupSizes& A, TGroupSizes& B, TSizedGroup GA, TSizedGroup GB,
                           const std::function<double(const TDrilledHole&)>& GapA,
                           const std::function<double(const TDrilledHole&)>& GapB) {
    TGroupSizes work(sNil, this);
    // Both sides are emptied before anything is placed, so the counts used in the costs cover just
    // the chains already assigned in this run. Sorting puts the longest chains first, while the
    // sides still hold few lines.
    work.MoveItems(A);
    work.MoveItems(B);
    work.SortSizes();
    TSizePoint reps;
    while (work.Count() > 0) {
      // This reference points into work and is valid until Delete below, so the copy must be added
      // to its side first.
      TSize& c = work[0];
      c.GetSizedHoles(GA, reps);
      const double costA = CostOf(reps, A.Count(), step, GapA);
      c.GetSizedHoles(GB, reps);
      // The two sides may choose different representatives for the same chain, so each cost is
      // taken from a fresh selection. On equal costs the chain goes to B, which is the bottom or
      // the right side.
      const double costB = CostOf(reps, B.Count(), step, GapB);
      (costA < costB ? A : B).Add(c.CreateCopy());
      work.Delete(0);
    }
  };
  balance(
      FTop, FBottom, sTop, sBottom, [&](const TDrilledHole& h) { return Bounds.Top.y - h.Position().y; },
      [&](const TDrilledHole& h) { return h.Position().y - Bounds.Bottom.y; });
  balance(
      FLeft, FRight, sLeft, sRight, [&](const TDrilledHole& h) { return h.Position().x - Bounds.Left.x; },
      [&](const TDrilledHole& h) { return Bounds.Right.x - h.Position().x; });
}

void TSizesList::SortGroups()
{
  FLeft.SortSizes();
  FRight.SortSizes();
  FTop.SortSizes();
  FBottom.SortSizes();
}

// ---- fasteners

std::string FastHoleSizeText(const THole& Hole)
{
  // The digits come from the editor settings, so the same hole can get another text, and thus
  // another name for the filter, when they change.
  const int digits = LinearDigits();
  std::string s = "[D=" + FloatToStrTrimDigits(digits, Hole.Diameter());
  if (Hole.DrillMode() == hdmBlind)
    s += "x" + FloatToStrTrimDigits(digits, Hole.Depth());
  return s + "]";
}

TFastHole* TFastHoles::AddNew(const THole& Hole)
{
  if (Hole.Contour())
    return nullptr;
  const std::string shortName = FastHoleSizeText(Hole);
  const std::string fullName = FFastName + " " + shortName;
  // Sizes are told apart by their text, so holes whose diameters or depths print alike share one
  // entry.
  if (FindFastHole(fullName))
    return nullptr;
  auto entry = std::make_unique<TFastHole>();
  // A provisional value from the hole's mark; AddFastener replaces it with the filter's verdict.
  entry->Checked = Hole.Tag() == 0;
  entry->FullName = fullName;
  entry->ShortName = shortName;
  FItems.push_back(std::move(entry));
  return FItems.back().get();
}

TFastHole* TFastHoles::FindFastHole(const std::string& FullHoleName) const
{
  for (const auto& e : FItems)
    if (e->FullName == FullHoleName)
      return e.get();
  return nullptr;
}

TFastenerList::~TFastenerList()
{
  if (FOwnsObjects)
    for (TFastener* f : FItems)
      delete f;
}

TFastHoles* TFastenerList::FindFastHoles(const std::string& Name) const
{
  // The binary search relies on FFastNames staying sorted by the same plain string comparison that
  // AddFastener uses to find its insertion point.
  const auto it = std::lower_bound(FFastNames.begin(), FFastNames.end(), Name,
                                   [](const TFastName& E, const std::string& N) { return E.first < N; });
  return it != FFastNames.end() && it->first == Name ? it->second.get() : nullptr;
}

void TFastenerList::Clear()
{
  // An owning list deletes its fasteners here, so pointers taken from Items must not be used
  // afterwards. A list that does not own them just forgets them.
  if (FOwnsObjects)
    for (TFastener* f : FItems)
      delete f;
  FItems.clear();
  FFastNames.clear();
}

void TFastenerList::AddFasteners(const T3DObjectList& Model)
{
  Clear();
  for (TObject3D* o : Model.Enumerate(&TFastener::ClassInfo))
    if (auto* f = dynamic_cast<TFastener*>(o))
      AddFastener(f);
  // AddFastener appends at the end, so FItems is in name order only after this sort; a later
  // direct AddFastener call can break it.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const TFastener* A, const TFastener* B) { return A->Name() < B->Name(); });
}

void TFastenerList::AddFastener(TFastener* Fast)
{
  FItems.push_back(Fast);
  const std::string& name = Fast->Name();
  auto it = std::lower_bound(FFastNames.begin(), FFastNames.end(), name,
                             [](const TFastName& E, const std::string& N) { return E.first < N; });
  if (it == FFastNames.end() || it->first != name)
    it = FFastNames.insert(it, TFastName{name, std::make_unique<TFastHoles>(name)});
  TFastHoles& holes = *it->second;
  for (int i = 0; i < Fast->Holes().Count(); ++i) {
    THole& h = *Fast->Holes()[i];
    // The mark is reset before the contour test, so shaped holes become shown too although they
    // get no entry in the list. It also undoes an earlier UnCheckAllHoles for this fastener.
    h.SetTag(0);
    if (h.Contour())
      continue;
    // AddNew returns null for a size already listed, so the filter is asked once per new entry and
    // existing Checked values stay.
    if (TFastHole* entry = holes.AddNew(h))
      entry->Checked = !UnChecked(entry->FullName);
  }
}

void TFastenerList::UnCheckAllHoles()
{
  for (TFastener* f : FItems)
    for (int i = 0; i < f->Holes().Count(); ++i) {
      THole& h = *f->Holes()[i];
      // The name must be built exactly as TFastHoles::AddNew builds FullName, or the list and the
      // holes would disagree on visibility. Marks are only ever set to -1 here; a hole the filter
      // now allows is not shown again by this call.
      if (UnChecked(f->Name() + " " + FastHoleSizeText(h)))
        h.SetTag(-1);
    }
}

bool TFastenerList::UnChecked(const std::string& Name) const
{
  if (!FastFilter)
    return false;
  const std::string name = LowerCaseUtf8(Name);
  const bool masked = std::any_of(FastFilter->Exceptions.begin(), FastFilter->Exceptions.end(),
                                  [&](const std::string& Mask) { return MatchesMask(name, LowerCaseUtf8(Mask)); });
  const auto listed = [&](const TStringList& L) {
    return std::any_of(L.begin(), L.end(), [&](const std::string& E) { return SameTextUtf8(E, Name); });
  };
  // A match with an exception mask reverses the default. A masked name is hidden unless
  // UserChecked lists it; any other name is shown unless UserUnChecked lists it. If a mask matches
  // "Dowel [D=8]", that size stays hidden until the full name is in UserChecked.
  return masked ? !listed(FastFilter->UserChecked) : listed(FastFilter->UserUnChecked);
}

void TTextedHolesList::AddHolesGroup(const TDrilledHoles& HoleList)
{
  TDrilledHoles group;
  for (TDrilledHole* h : HoleList)
    if (h->Tag() == 0)
      group.push_back(h);
  // The group is added even when no hole qualified, so the count grows by one per call and a
  // reader must expect empty groups.
  FItems.push_back(std::move(group));
}

// ---- groupings

void TDrillHoleListHelper::GroupByHoleTypeAction(const TGroupHolesAction& Action) const { GroupByType(FHoles, Action); }

void TDrillHoleListHelper::GroupBy_Diam_Depth(const TGroupHolesAction& Action) const
{
  // Depth is split inside each diameter, so groups of one diameter come together. Holes 8x12,
  // 5x12, 8x30, 8x12 give {8x12, 8x12}, {8x30}, {5x12}.
  ByDiameter(FHoles, [&](const TDrilledHoles& D) { ByDepth(D, Action); });
}

void TDrillHoleListHelper::GroupBy_Diam_Depth_Type(const TGroupHolesAction& Action) const
{
  ByDiameter(FHoles, [&](const TDrilledHoles& D) {
    ByDepth(D, [&](const TDrilledHoles& E) { GroupByType(E, Action); });
  });
}

void TDrillHoleListHelper::GroupBy_Diam_Depth_Fast(const TGroupHolesAction& Action,
                                                   const std::vector<std::string>* FastenerNames) const
{
  if (!FastenerNames)
    return;
  ByDiameter(FHoles, [&](const TDrilledHoles& D) {
    ByDepth(D, [&](const TDrilledHoles& E) { GroupByFastener(E, Action, FastenerNames); });
  });
}

void TDrillHoleListHelper::GroupBy_Diam_Depth_Fast_Type(const TGroupHolesAction& Action,
                                                        const std::vector<std::string>* FastenerNames) const
{
  if (!FastenerNames)
    return;
  ByDiameter(FHoles, [&](const TDrilledHoles& D) {
    ByDepth(D, [&](const TDrilledHoles& E) {
      // Kind is split before fastener, so for one diameter and depth the fastener groups of one
      // kind follow each other.
      GroupByType(E, [&](const TDrilledHoles& T) { GroupByFastener(T, Action, FastenerNames); });
    });
  });
}

// ---- plain routines

TSizedBase GetPanelSizedBase(TFurnPanel& Panel)
{
  constexpr TSizedBase L = SizedBit(sLeft), R = SizedBit(sRight), T = SizedBit(sTop), B = SizedBit(sBottom);
  // Rows by base type, columns by face axis (along Y, along X, along Z).
  static constexpr TSizedBase Table[8][3] = {
      {L | T, L | B, L | B}, // back bottom left
      {R | T, L | B, R | B}, // back bottom right
      {L | T, L | T, L | T}, // back top left
      {R | T, L | T, R | T}, // back top right
      {L | B, R | B, L | B}, // front bottom left
      {R | B, R | B, R | B}, // front bottom right
      {L | B, R | T, L | T}, // front top left
      {R | B, R | T, R | T}, // front top right
  };
  const TBaseType base = ActiveDrawing().CurrentBase;
  // Table is indexed with the base itself, so the values from btBackBottomLeft to btFrontTopRight
  // must run from 0 to 7 in the order of the rows. Values outside that range give the empty set.
  if (base < btBackBottomLeft || base > btFrontTopRight)
    return 0;
  const int axis = GetPanelFaceAxis(Panel);
  if (axis < 0 || axis > 2)
    return 0;
  return Table[base][axis];
}

bool NoCheckedHoles(const TDrilledHoles& Holes)
{
  // An empty list also counts as having no checked holes.
  return std::none_of(Holes.begin(), Holes.end(), [](const TDrilledHole* h) { return IsCheckedHole(*h); });
}

void TransformHolesToPanel(const TDrilledHoles& Holes, TFurnPanel& Panel)
{
  if (Panel.Bent()) {
    const double middle = (Panel.HighZ() + Panel.LowZ()) / 2;
    for (TDrilledHole* h : Holes) {
      // The global position is kept because SetPosition overwrites it, while the direction below
      // still needs the global point.
      const TVector3d g = h->Position();
      const TVector3d p = Panel.V3DGlobalToObject(g);
      h->SetPosition(p);
      // A hole away from the contour is treated as drilled from a face and pointed towards the
      // middle of the thickness: with LowZ 0 and HighZ 16, one at z 0 gets +z and one at z 16 gets
      // -z. For a hole on the contour, the tip of its direction is converted as a point and the
      // converted position subtracted.
      if (Panel.Contour().DistanceToPoint({p.x, p.y}) >= Eps)
        h->SetDirection(p.z <= middle ? TVector3d{0, 0, 1} : TVector3d{0, 0, -1});
      else
        h->SetDirection(Panel.V3DGlobalToObject(g + h->Direction()) - p);
    }
    return;
  }
  const TMatrix4 inverse = MatrixInverse(Panel.GlobalMatrix());
  for (TDrilledHole* h : Holes) {
    h->Transform(inverse);
    // The direction is tested after the transform, so it is already in panel coordinates. For a
    // shaped hole pointing to negative z, x changes sign in its contour: (3, 2) becomes (-3, 2).
    if (h->Contour() && h->Direction().z < 0)
      h->Contour()->Transform(MakeScaleMatrix2D(-1, 1));
  }
}

void FillHolesFRGTable(const TDrilledHoles& Holes, ITableFGR& TableFGR, bool OnlyBlind)
{
  TCreateDrawingsParams& params = CreateDrawingsParams();
  if (!params.ActiveSet()->Drawing.Advanced.HolesFRGDraw)
    return;
  TEditorContext& c = Editor();
  for (TDrilledHole* h : Holes) {
    const THole* old = h->OldHole();
    const std::string fastName = h->Fastener() ? h->Fastener()->Name() : std::string();
    // The symbol is looked up by the depth and drill mode of the old hole when there is one.
    // Otherwise the drilled hole's own depth is used and the blind flag is false.
    const TMvrHoleSymbol* symbol = params.FastSymbols.FindHole(fastName, h->Diameter(), old ? old->Depth() : h->Depth(),
                                                               old && old->DrillMode() == hdmBlind);
    if (!symbol)
      continue;
    if (OnlyBlind && (THoleType::IsSkvoznHole(*h) || THoleType::IsTorecHole(*h)))
      continue;
    // Through holes share the front fragment but keep their own kind. A hole of no known kind
    // leaves file null and is skipped below.
    const std::string* file = nullptr;
    TTableFGRHoleType kind{};
    if (THoleType::IsFrontHole(*h)) {
      file = &symbol->FrontFragment;
      kind = tfhtFront;
    } else if (THoleType::IsSkvoznHole(*h)) {
      file = &symbol->FrontFragment;
      kind = tfhtSkvozn;
    } else if (THoleType::IsBackHole(*h)) {
      file = &symbol->BackFragment;
      kind = tfhtBack;
    } else if (THoleType::IsTorecHole(*h)) {
      file = &symbol->TorecFragment;
      kind = tfhtTorec;
    }
    // With an error code, a file that cannot be examined counts as absent and does not throw.
    std::error_code ec;
    if (!file || file->empty() || !std::filesystem::is_regular_file(*file, ec))
      continue;
    // The row exists before its picture is read, so a failed read below leaves it in the table as
    // Add made it.
    TCustomItemDrawer* row = TableFGR.Add(*file, *symbol, kind);
    if (!row)
      continue;
    TOblBufer fragment(ScratchLayerNumber);
    TFrgHeader header;
    double mstb = 1;
    // A stream error costs just this picture and the loop goes on; other exceptions leave the
    // function.
    try {
      if (!TRWFiles::ReadFrgFromFileMstb(c, *file, fragment, mstb, &header))
        continue;
    } catch (const EStreamError&) {
      continue;
    }
    fragment.DeleteMebelElems();
    row->Clear();
    {
      // The inner scope ends the borrow first and the block second, both before the fragment is
      // cleared.
      TOblWriteGuard block = NewBlock(row->DrBufer(), TranslateText("Фрагмент отверстия"), false);
      TDrBuferBorrow borrow(*row, block.Target());
      // Rescales the fragment from its own scale to the drawing's: mstb 1 in a drawing at 0.1
      // gives a factor of 10.
      const double k = mstb / c.Drafting.MstbTek;
      for (int i = 0; i < fragment.Count(); ++i)
        fragment.Items(i)->Affin(false, 0, 0, 0, k, header.Base, true);
    }
    fragment.AllClear();
  }
}

TDrilledHoles HolesOf(const TDrillHoleList& List)
{
  // The list keeps ownership, so it must outlive the returned pointers.
  TDrilledHoles out;
  out.reserve(static_cast<size_t>(List.Count()));
  for (int i = 0; i < List.Count(); ++i)
    out.push_back(List[i]);
  return out;
}
