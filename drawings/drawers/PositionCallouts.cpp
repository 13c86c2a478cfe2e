/*
 * Decides which object rectangles of a drawing's views carry a position callout, then places and
 * draws those callouts around each view. The list side filters out objects that get no number,
 * links every object's rectangles across the views, and settles on a view for each position by
 * marking DrawSPC. The aligner side reads those marks for one view, spreads the marked rectangles
 * over the four sides of a frame round the model and writes a slot into SPCPos. AlignAndDrawSPC
 * then draws from Center and SPCPos. The two halves share only the rectangles, so the marks must
 * be settled before any view is aligned.
 */
#include "drawings/drawers/PositionCallouts.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/FontRenderer.h"
#include "drawings/DrawingError.h"
#include "drawings/drawers/HoleDrawers.h"
#include "drawings/settings/PartDrawingParams.h"
#include "furniture/FurnitureModel.h"
#include "geometry/Geometry2D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Object3D.h"
#include "kernel3d/ObjectList3D.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// An object that is not a list at all counts as childless too. The const_cast serves only to reach
// AsList; nothing is changed through it.
bool NoChildren(const TObject3D& Obj)
{
  auto* list = const_cast<TObject3D&>(Obj).AsList();
  return !list || list->Count() == 0;
}

// Ascending by shape ratio, values closer than EpsSmall kept in their order.
void SortByKoef(TObjectViewRectList& List)
{
  std::stable_sort(List.begin(), List.end(),
                   [](const TObjectViewRect* A, const TObjectViewRect* B) { return A->KoefRect < B->KoefRect - EpsSmall; });
}

// The most elongated rectangle, a degenerate one only when nothing else is there.
TObjectViewRect* ChooseByKoef(TObjectViewRectList List)
{
  // The list is taken by value, so sorting leaves the caller's order alone. Null comes back for an
  // empty list, which happens when every rectangle of an object has FNotDrawSPC set; callers test
  // for it.
  if (List.empty())
    return nullptr;
  SortByKoef(List);
  // After the ascending sort a ratio near zero stands first, so the next usable one is looked for:
  // 0, 0.2, 0.9 gives 0.2. With nothing but zeros the first one is returned.
  if (std::fabs(List.front()->KoefRect) < Eps)
    for (TObjectViewRect* r : List)
      if (std::fabs(r->KoefRect) >= Eps)
        return r;
  return List.front();
}

// Min and Max may be swapped on either axis; the frame and the overlap test need ordered corners.
TBoundRect2P Box(const TObjectViewRect& R)
{
  return {{std::min(R.Min.x, R.Max.x), std::min(R.Min.y, R.Max.y)},
          {std::max(R.Min.x, R.Max.x), std::max(R.Min.y, R.Max.y)}};
}

} // namespace

// --- the rectangle list ------------------------------------------------------------------

void TRectList::CalcRectsKoefs()
{
  for (TObjectViewRect* r : *this)
    r->CalcRectKoef();
}

// Objects are matched by address, not by content; the first match wins and -1 means the view does
// not show the object.
int TRectList::RectIndexByObj(const TObject3D* Obj) const
{
  for (size_t i = 0; i < size(); ++i)
    if ((*this)[i]->Obj == Obj)
      return static_cast<int>(i);
  return -1;
}

TObjectViewRect* TRectList::RectByObj(const TObject3D* Obj) const
{
  const int i = RectIndexByObj(Obj);
  return i < 0 ? nullptr : (*this)[static_cast<size_t>(i)];
}

void TRectList::UnCheckDuplicates()
{
  // Walking from the end keeps the lower indices valid after an erase, and makes the earliest of
  // several equal rectangles the one that stays. The break is needed because entry i is gone once
  // erased.
  for (int i = static_cast<int>(size()) - 1; i > 0; --i) {
    const TObjectViewRect* r = (*this)[static_cast<size_t>(i)];
    for (int j = 0; j < i; ++j) {
      const TObjectViewRect* e = (*this)[static_cast<size_t>(j)];
      if (e->Obj->ArtPos() == r->Obj->ArtPos() && PointsEqual2D(e->Center, r->Center)) {
        erase(begin() + i);
        break;
      }
    }
  }
}

// --- which rectangles carry a callout ----------------------------------------------------

void TDrawerListPositions::SetParams(const TMvrModelViewParams& Value)
{
  FParams.Assign(Value);
  // With positions disabled, clearing these flags makes Struck reject parts, fasteners and
  // assemblies alike, so Filter empties the lists without a test of its own.
  if (!FParams.PositionsEnabled) {
    FParams.PositionsForFast = false;
    FParams.PositionsForDetails = false;
    FParams.PositionsForAsm = false;
    FParams.PositionsDeleteDuplicates = false;
  }
}

TObjViewDrawer& TDrawerListPositions::Item(int Index) const
{
  auto* view = dynamic_cast<TObjViewDrawer*>(Items(Index));
  if (!view)
    throw EDrawingError("Item " + std::to_string(Index) + " of the positions list is not an object view");
  return *view;
}

// True when the callback asked to stop. Without a callback the work can never be cancelled.
bool TDrawerListPositions::Report(double Percent, const std::string& Info)
{
  bool cancel = false;
  if (OnProgress)
    OnProgress(Percent, cancel, Info);
  return cancel;
}

int TDrawerListPositions::ViewIndex(const TObjViewDrawer* View) const
{
  for (int v = 0; v < Count(); ++v)
    if (Items(v) == View)
      return v;
  return -1;
}

// True when the object must get no callout. The tests run from the object's own number through its
// kind and owners to the name filter in the settings, and one hit is enough. A draft block is
// treated either as an assembly or as a block, never both, depending on DraftBlockIsAsm.
bool TDrawerListPositions::Struck(const TObject3D& Obj) const
{
  const bool draftIsAsm = TCreateDrawingsParamsDrawing::DraftBlockIsAsm();
  const bool draft = Obj.Is<TDraftBlock>();
  const bool assembly = Obj.Is<TFurnAsm>() || (draft && draftIsAsm);
  const bool block = Obj.Is<TFurnBlock>() || (draft && !draftIsAsm);
  const bool fastener = Obj.Is<TFastener>();
  if (Obj.ArtPos().empty())
    return true;
  // Blocks fall under this test as well as plain parts, since only assemblies and fasteners have
  // flags of their own.
  if (!assembly && !fastener && !FParams.PositionsForDetails)
    return true;
  // Being inside an assembly or a kit rules an object out whatever the flags say; being inside a
  // plain block does so only with DisablePositionsInBlocks.
  if (Obj.FindOwnerEquals(&TFurnAsm::ClassInfo) || Obj.FindOwnerEquals(&TAsmKit::ClassInfo) ||
      (draftIsAsm && Obj.FindOwnerEquals(&TDraftBlock::ClassInfo)))
    return true;
  if (DisablePositionsInBlocks &&
      (Obj.FindOwnerEquals(&TFurnBlock::ClassInfo) || (!draftIsAsm && Obj.FindOwnerEquals(&TDraftBlock::ClassInfo))))
    return true;
  if (assembly && (!FParams.PositionsForAsm || NoChildren(Obj)))
    return true;
  if (block && NoChildren(Obj))
    return true;
  if (fastener && !FParams.PositionsForFast)
    return true;
  return !FParams.CanPosition(Obj.Name());
}

void TDrawerListPositions::Filter(bool& Cancel)
{
  // The first view's list leads: its objects are the ones examined, and a rejected one is removed
  // from every view so that the lists stay in step.
  TRectList& lead = Item(0).RectList();
  const int n = static_cast<int>(lead.size());
  for (int i = n - 1; i >= 0; --i) {
    if (i < static_cast<int>(lead.size())) {
      const TObject3D* obj = lead[static_cast<size_t>(i)]->Obj;
      if (Struck(*obj))
        for (int v = 0; v < Count(); ++v) {
          TRectList& rects = Item(v).RectList();
          const int at = rects.RectIndexByObj(obj);
          if (at >= 0)
            rects.erase(rects.begin() + at);
        }
    }
    if (Report((i + 1) * 100.0 / n * 25 / 100, {})) {
      Cancel = true;
      return;
    }
  }
}

// Gives each rectangle of an object the list of that object's rectangles in all views, itself
// included. Later steps reach other views only through ViewBrothers, so this must follow Filter
// and precede any grouping.
void TDrawerListPositions::Brothers(bool& Cancel)
{
  const TRectList& lead = Item(0).RectList();
  const size_t n = lead.size();
  for (size_t i = 0; i < n; ++i) {
    TObjectViewRectList fetched, set;
    for (int v = 0; v < Count(); ++v)
      if (TObjectViewRect* r = Item(v).RectList().RectByObj(lead[i]->Obj)) {
        fetched.push_back(r);
        // A rectangle that may not carry a callout still receives the list but is not in it, so it
        // can never be chosen.
        if (!r->FNotDrawSPC)
          set.push_back(r);
      }
    for (TObjectViewRect* r : fetched)
      r->ViewBrothers.insert(r->ViewBrothers.end(), set.begin(), set.end());
    // This step covers 25 to 50 percent: with four objects it reports 31.25, 37.5, 43.75 and 50.
    if (Report(25 + (i + 1) * 100.0 / n * 25 / 100, {})) {
      Cancel = true;
      return;
    }
  }
}

// Picks the one view where the group's rectangles overlap least and moves the group's callouts
// there. ByPosition says that the members share a position number, which allows a single callout
// for all of them when duplicates are to be dropped.
void TDrawerListPositions::CalculateGroupPos(const TObjectViewRectList& Group, bool SetDraw, bool ByPosition)
{
  // A lone rectangle is left with Calculated unset, which is how SetPositionsOnRemaining later
  // recognises it.
  if (Group.size() <= 1)
    return;
  int best = -1;
  long long bestCount = 0;
  for (int v = 0; v < Count(); ++v) {
    const TObjViewDrawer* view = &Item(v);
    std::vector<TBoundRect2P> boxes;
    for (const TObjectViewRect* g : Group)
      for (const TObjectViewRect* b : g->ViewBrothers)
        if (b->FViewDrawer == view)
          boxes.push_back(Box(*b));
    // Each overlapping pair is met in both orders and counts twice: three boxes with one overlap
    // give 2. A view showing none of the group gets a prohibitive 100000. On equal counts the
    // earlier view wins.
    long long count = 0;
    if (boxes.empty())
      count = 100000;
    else
      for (size_t j = 0; j < boxes.size(); ++j)
        for (size_t k = 0; k < boxes.size(); ++k)
          if (j != k && boxes[j].Intersect(boxes[k]))
            ++count;
    if (best < 0 || count < bestCount) {
      best = v;
      bestCount = count;
    }
  }
  const TObjViewDrawer* bestView = &Item(best);
  // The members themselves count as decided too: a member that cannot carry a callout
  // in its own view would otherwise win a second callout for its object later.
  for (TObjectViewRect* g : Group) {
    g->Calculated = true;
    for (TObjectViewRect* b : g->ViewBrothers)
      b->Calculated = true;
  }
  if (!SetDraw)
    return;
  const bool single = FParams.PositionsDeleteDuplicates && ByPosition;
  TObjectViewRectList inBest;
  for (TObjectViewRect* g : Group)
    for (TObjectViewRect* b : g->ViewBrothers) {
      // This also clears marks set earlier in the other views, so a regrouped callout moves
      // instead of being doubled.
      b->DrawSPC = !single && b->FViewDrawer == bestView;
      if (b->FViewDrawer == bestView)
        inBest.push_back(b);
    }
  if (single)
    if (TObjectViewRect* chosen = ChooseByKoef(inBest))
      chosen->DrawSPC = true;
}

// Groups the first view's rectangles by position number and settles each group. It works on a copy
// of the pointer list, so the view keeps its entries; each pass removes at least the last one,
// which ends the loop.
void TDrawerListPositions::EqualPositions()
{
  TObjectViewRectList rest = Item(0).RectList();
  while (!rest.empty()) {
    const std::string pos = rest.back()->Obj->ArtPos();
    TObjectViewRectList group;
    for (int i = static_cast<int>(rest.size()) - 1; i >= 0; --i)
      if (rest[static_cast<size_t>(i)]->Obj->ArtPos() == pos) {
        group.push_back(rest[static_cast<size_t>(i)]);
        rest.erase(rest.begin() + i);
      }
    CalculateGroupPos(group, true, true);
  }
  Report(75, {});
}

// First, each object not settled by a group gets one callout, in the view where its rectangle is
// most elongated. Then, view by view, callouts that would start from the same centre are regrouped
// and sent together to the view with the least overlap.
void TDrawerListPositions::SetPositionsOnRemaining()
{
  for (TObjectViewRect* r : Item(0).RectList())
    if (!r->Calculated)
      if (TObjectViewRect* chosen = ChooseByKoef(r->ViewBrothers))
        chosen->DrawSPC = true;
  for (int v = 0; v < Count(); ++v) {
    TObjectViewRectList rest;
    for (TObjectViewRect* r : Item(v).RectList())
      if (!r->Calculated && r->DrawSPC)
        rest.push_back(r);
    while (!rest.empty()) {
      const T2DPoint c = rest.back()->Center;
      TObjectViewRectList cluster;
      for (int i = static_cast<int>(rest.size()) - 1; i >= 0; --i)
        if (PointsEqual2D(rest[static_cast<size_t>(i)]->Center, c)) {
          cluster.push_back(rest[static_cast<size_t>(i)]);
          rest.erase(rest.begin() + i);
        }
      if (cluster.size() > 1)
        CalculateGroupPos(cluster, true, false);
    }
  }
  Report(100, {});
}

// Runs the whole choice; false means a cancel was requested, and an empty list is a success. Shape
// ratios must be ready before any rectangle is chosen, and duplicates go last because the earlier
// steps look rectangles up in these lists.
bool TDrawerListPositions::CheckNeededPositions()
{
  if (Count() == 0)
    return true;
  const bool stopAtStart = Report(0, TranslateText("Расстановка позиций..."));
  for (int v = 0; v < Count(); ++v)
    Item(v).RectList().CalcRectsKoefs();
  bool cancel = false;
  Filter(cancel);
  if (stopAtStart)
    return false;
  Brothers(cancel);
  EqualPositions();
  SetPositionsOnRemaining();
  for (int v = 0; v < Count(); ++v)
    Item(v).RectList().UnCheckDuplicates();
  return !cancel;
}

// --- sides of the frame ------------------------------------------------------------------

double TSPCAlignerSidesCount::Ratio(int Side) const
{
  switch (Side) {
  case spcLeft: return static_cast<double>(LeftCount) / CountV;
  case spcRight: return static_cast<double>(RightCount) / CountV;
  case spcTop: return static_cast<double>(TopCount) / CountH;
  case spcBottom: return static_cast<double>(BottomCount) / CountH;
  default: return 0;
  }
}

// The fullest side by ratio, not by number. Sides within Eps of the maximum count as equal, and
// the first in enum order is taken.
int TSPCAlignerSidesCount::GetCurrentSide() const
{
  double most = 0;
  for (int s = spcLeft; s <= spcBottom; ++s)
    most = std::max(most, Ratio(s));
  for (int s = spcLeft; s <= spcBottom; ++s)
    if (std::fabs(Ratio(s) - most) < Eps)
      return s;
  return spcNone;
}

bool TSPCAlignerSidesCount::NeedMove() const
{
  return LeftCount > CountV || RightCount > CountV || TopCount > CountH || BottomCount > CountH;
}

// The emptier of the two sides adjacent to Side; on a tie bottom or right is taken. ToRight tells
// ReferenceLine which of the side's two corner diagonals leads to the chosen neighbour.
int TSPCAlignerSidesCount::GetSosedMinSide(int Side, bool& ToRight) const
{
  int to = spcNone;
  if (Side == spcLeft || Side == spcRight)
    to = Ratio(spcBottom) > Ratio(spcTop) ? spcTop : spcBottom;
  else if (Side == spcTop || Side == spcBottom)
    to = Ratio(spcRight) > Ratio(spcLeft) ? spcLeft : spcRight;
  // Clockwise neighbours: left, top, right, bottom.
  ToRight = (Side == spcLeft && to == spcBottom) || (Side == spcBottom && to == spcRight) ||
            (Side == spcRight && to == spcTop) || (Side == spcTop && to == spcLeft);
  return to;
}

// --- placing the callouts of one view ----------------------------------------------------

namespace {

// The direction from A has unit length, so t is the distance from A to the crossing. Lines without
// a crossing raise E3DError naming the case in Which.
T2DPoint Meet(const T2DPoint& A, double AngleA, const T2DPoint& B, double AngleB, const char* Which)
{
  const T2DPoint da = VectorFromAngle2D(1, AngleA);
  double t = 0;
  if (!IntersectLinesParam2D(A, da, B, VectorFromAngle2D(1, AngleB), t))
    throw E3DError(std::string("Not found intersection (") + Which + ")");
  return {A.x + t * da.x, A.y + t * da.y};
}

} // namespace

// Sets up the frame and the lines that divide it into four zones. ModelRect must not be null;
// AlignAndDrawSPC checks that first.
void TSPCAligner::BuildFrame()
{
  const TEditorContext& ctx = Editor();
  // A paper length divided by the scale gives drawing units: a text height of 5 at scale 0.1 puts
  // the frame 200 units outside the model.
  const double d = 4 * ctx.ParRaz80.htxtrn / ctx.Drafting.MstbTek;
  const TObjectViewRect& root = *FViewDrawer.RectList().ModelRect;
  const TBoundRect2P box = Box(root);
  BL = {box.BottomLeft.x - d, box.BottomLeft.y - d};
  TR = {box.TopRight.x + d, box.TopRight.y + d};
  BR = {TR.x, BL.y};
  TL = {BL.x, TR.y};
  const double w = TR.x - BL.x, h = TR.y - BL.y;
  FRatio = h / w;
  Wide = h < w;
  // The 45-degree lines from the corners of each short side meet inside the frame. For 400 by 100
  // ML and MR lie at mid-height, 50 from the left and right edges, leaving triangles at the ends
  // and trapezoids above and below. A square takes the other branch. Only one pair of points is
  // set, so all users must branch on Wide too.
  if (Wide) {
    ML = Meet(BL, Pi / 4, TL, -Pi / 4, "Type8");
    MR = Meet(BR, 3 * Pi / 4, TR, 5 * Pi / 4, "Type9");
  } else {
    MT = Meet(TL, -Pi / 4, TR, 5 * Pi / 4, "Type6");
    MB = Meet(BL, Pi / 4, BR, 3 * Pi / 4, "Type7");
  }
}

void TSPCAligner::Recount()
{
  Counts.LeftCount = static_cast<int>(Sides[spcLeft].size());
  Counts.RightCount = static_cast<int>(Sides[spcRight].size());
  Counts.TopCount = static_cast<int>(Sides[spcTop].size());
  Counts.BottomCount = static_cast<int>(Sides[spcBottom].size());
}

// Gives the diagonal that Side shares with the neighbour it hands a callout to. The order of the
// points matters: it makes SideOfLine2D positive for centres in Side's own zone, so the smallest
// value is the one nearest the border.
void TSPCAligner::ReferenceLine(int Side, bool ToRight, T2DPoint& P1, T2DPoint& P2) const
{
  struct TLine {
    const T2DPoint *A, *B;
  };
  // Per side: the line when moving towards the clockwise neighbour, and the other.
  TLine right{}, left{};
  if (Wide)
    switch (Side) {
    case spcLeft: right = {&ML, &BL}, left = {&TL, &ML}; break;
    case spcRight: right = {&MR, &TR}, left = {&BR, &MR}; break;
    case spcTop: right = {&ML, &TL}, left = {&TR, &MR}; break;
    default: right = {&MR, &BR}, left = {&BL, &ML}; break;
    }
  else
    switch (Side) {
    case spcLeft: right = {&MB, &BL}, left = {&TL, &MT}; break;
    case spcRight: right = {&MT, &TR}, left = {&BR, &MB}; break;
    case spcTop: right = {&MT, &TL}, left = {&TR, &MT}; break;
    default: right = {&MB, &BR}, left = {&BL, &MB}; break;
    }
  const TLine& l = ToRight ? right : left;
  P1 = *l.A;
  P2 = *l.B;
}

// Sorts the marked rectangles into the zone their centre lies in, then evens out the sides until
// none exceeds its quota.
void TSPCAligner::FillItems()
{
  for (auto& s : Sides)
    s.clear();
  int n = 0;
  for (TObjectViewRect* r : FViewDrawer.RectList()) {
    if (!r->DrawSPC)
      continue;
    ++n;
    const T2DPoint& c = r->Center;
    int side = spcNone;
    if (Wide) {
      if (SideOfLine2D(ML, BL, c) > 0 && SideOfLine2D(ML, TL, c) < 0)
        side = spcLeft;
      else if (SideOfLine2D(MR, TR, c) > 0 && SideOfLine2D(MR, BR, c) < 0)
        side = spcRight;
      else
        side = SideOfLine2D(ML, MR, c) < 0 ? spcTop : spcBottom;
    } else {
      if (SideOfLine2D(MT, TL, c) > 0 && SideOfLine2D(MT, TR, c) < 0)
        side = spcTop;
      else if (SideOfLine2D(MB, BL, c) < 0 && SideOfLine2D(MB, BR, c) > 0)
        side = spcBottom;
      else
        side = SideOfLine2D(MB, MT, c) <= 0 ? spcLeft : spcRight;
    }
    Sides[static_cast<size_t>(side)].push_back(r);
  }
  // Quotas follow the side lengths: 10 callouts on a frame with ratio 0.25 give b = 4, so 5 each
  // for top and bottom and 2 each for left and right. The added 1 keeps the total above n, so
  // while one side is overfull another still has room.
  const double b = n / (2 * (1 + FRatio));
  Counts.CountH = static_cast<int>(std::trunc(b)) + 1;
  Counts.CountV = static_cast<int>(std::trunc(FRatio * b)) + 1;
  Recount();

  // Each round moves one callout to an adjacent side. The limit of n rounds guarantees an end even
  // if callouts would pass back and forth.
  for (int round = 0; round < n && Counts.NeedMove(); ++round) {
    const int side = Counts.GetCurrentSide();
    TObjectViewRectList& from = Sides[static_cast<size_t>(side)];
    if (from.empty())
      continue;
    bool toRight = false;
    const int to = Counts.GetSosedMinSide(side, toRight);
    T2DPoint p1, p2;
    ReferenceLine(side, toRight, p1, p2);
    std::stable_sort(from.begin(), from.end(), [&](const TObjectViewRect* A, const TObjectViewRect* B) {
      return SideOfLine2D(p1, p2, A->Center) < SideOfLine2D(p1, p2, B->Center) - Eps;
    });
    // The front one is nearest the shared diagonal, so its leader changes sides with the least
    // detour.
    Sides[static_cast<size_t>(to)].push_back(from.front());
    from.erase(from.begin());
    Recount();
  }
}

// Lays out the slots of one side and hands them to its rectangles, writing SPCPos. List is emptied
// on the way, so the side's entry in Sides is used up afterwards.
void TSPCAligner::RecalcPosAutoArrange(int Side, TObjectViewRectList& List)
{
  const size_t count = List.size();
  if (count == 0)
    return;
  const TEditorContext& ctx = Editor();
  const double h = ctx.ParRaz80.htxtrn, m = ctx.Drafting.MstbTek;
  // The widest number of the side, two digits at least. The font measures a paper
  // height in drawing units (divided by the scale) as every other length here is.
  const auto width = [&](const std::string& Text) {
    return GetTextWidth(ctx.ParRaz80.FontName, ctx.ParRaz80.Italic, Text, 2 * h, 1);
  };
  double widest = width("99");
  for (const TObjectViewRect* r : List)
    widest = std::max(widest, width(r->Obj->ArtPos()));
  // With h = 5, scale 0.1 and a widest number of 150 units this is max(240, 190) = 240; along the
  // top or bottom it rises to 2 * (150 + 20) + 10 = 350.
  double s = std::max((2 * h + 2) / m * 2, 4 / m + widest);
  // Along the top and bottom two neighbours' numbers may face each other, each on its
  // shelf 2 mm off its leader: room for both, and a gap.
  if (Side == spcTop || Side == spcBottom)
    s = std::max(s, 2 * (widest + 2 / m) + 1 / m);
  T2DPoint start, end;
  // The sides are walked clockwise round the frame: left upwards, top to the right, right
  // downwards, bottom to the left.
  switch (Side) {
  case spcLeft: start = BL, end = TL; break;
  case spcRight: start = TR, end = BR; break;
  case spcTop: start = TL, end = TR; break;
  default: start = BR, end = BL; break;
  }
  const double len = PointDistance2D(start, end);
  // The side is cut into count + 1 steps: only a side that many spacings long keeps
  // its slots a spacing apart.
  const double need = static_cast<double>(count + 1) * s;
  if (need > len) {
    // The side grows at both ends along the diagonals through its corners.
    const double v = (need - len) / 2;
    // The shift across the side is tied to the growth along it by FRatio, so the side moves
    // outwards as it lengthens. The new length equals need, which makes the step exactly s.
    if (Side == spcTop || Side == spcBottom) {
      const double w = Side == spcTop ? v : -v;
      start.x -= w;
      start.y += w * FRatio;
      end.x += w;
      end.y += w * FRatio;
    } else {
      const double w = Side == spcRight ? v : -v;
      const double b = w / FRatio;
      start.x += b;
      start.y += w;
      end.x += b;
      end.y -= w;
    }
  }
  // Four callouts on a side of 100 give a step of 20 and slots at 10, 30, 50 and 70 from the
  // start. The angle is fixed per axis, so the right and bottom sides, walked against it, need a
  // negative step.
  const double along = PointDistance2D(start, end) / static_cast<double>(count + 1);
  const double step = Side == spcTop || Side == spcLeft ? along : -along;
  const double angle = Side == spcTop || Side == spcBottom ? 0 : Pi / 2;
  T2DPoint p = PolarPoint2D(start, step / 2, angle);
  while (!List.empty()) {
    TObjectViewRect* cand = List.front();
    TObjectViewRectList tie;
    for (size_t i = 1; i < List.size(); ++i) {
      TObjectViewRect* r = List[i];
      // A positive value means r lies further to the side the walk comes from, seen from the slot,
      // so it replaces the candidate. The remaining centres then lie on the other side of this
      // leader, towards the slots still to come, which keeps leaders from crossing.
      const double hs = SideOfLine2D(p, cand->Center, r->Center);
      if (std::fabs(hs) < Eps)
        tie.push_back(r);
      else if (hs > 0) {
        tie.clear();
        cand = r;
      }
    }
    if (!tie.empty()) {
      std::stable_sort(tie.begin(), tie.end(), [&](const TObjectViewRect* A, const TObjectViewRect* B) {
        return PointDistance2D(p, A->Center) < PointDistance2D(p, B->Center) - Eps;
      });
      cand = tie.front();
    }
    const auto at = std::find(List.begin(), List.end(), cand);
    if (at == List.end())
      throw Exception(TranslateText("Позиция не найдена в списке"));
    cand->SPCPos = p;
    List.erase(at);
    p = PolarPoint2D(p, step, angle);
  }
}

// The order is fixed: the zones need the frame, and the slots need the balanced sides.
void TSPCAligner::AlignPositions()
{
  BuildFrame();
  FillItems();
  for (int side : {spcTop, spcBottom, spcLeft, spcRight})
    RecalcPosAutoArrange(side, Sides[static_cast<size_t>(side)]);
}

void TObjViewDrawer::AlignAndDrawSPC()
{
  // Without ModelRect there is neither a box to build the frame from nor a buffer to fall back on.
  if (!FParams.DrawPositions() || !FRectList.ModelRect)
    return;
  {
    TSPCAligner aligner(*this);
    aligner.AlignPositions();
  }
  TOblBufer& whole = *FRectList.ModelRect->BlockBufer;
  for (TObjectViewRect* r : FRectList) {
    if (!r->DrawSPC || r->Obj->ArtPos().empty())
      continue;
    // A callout goes into its object's own block when blocks are made per object and this one has
    // a buffer; otherwise into the model's.
    TOblBufer& into = FParams.MakeObjectsBlocks && r->BlockBufer ? *r->BlockBufer : whole;
    const Pnt c{r->Center.x, r->Center.y}, at{r->SPCPos.x, r->SPCPos.y};
    const std::string& pos = r->Obj->ArtPos();
    switch (FParams.PositionsType) {
    case 0: TSPCDrawer::DrawAssembly(into, c, at, pos); break;
    // This kind sits on the object's centre, so the slot computed by the aligner is not used.
    case 1: TSPCDrawer::DrawAssemblyCircle(into, c, pos); break;
    case 2: TSPCDrawer::DrawAssemblyShelfCircle(into, c, at, pos); break;
    default: break;
    }
  }
}
