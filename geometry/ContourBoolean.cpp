// Splitting, merging, side tests, Boolean operations and bind points of contours.
#include "geometry/ContourBoolean.h"

#include "geometry/ContourIndex.h"
#include "geometry/ContourOrder.h"
#include "geometry/CrossingsAlong.h"
#include "geometry/ElementPool.h"
#include "geometry/NearPairs.h"
#include "geometry/OwnershipGuard.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

namespace {

using Crossings::OfferCrossings;
using Crossings::SamePoint;
using Crossings::TPointsAlong;

constexpr double Pi = std::numbers::pi;

// Element boxes grown by the tolerance that intersections allow, so that a pair whose
// boxes miss each other cannot meet.
TElemBox BoxOf(const T2DElement& e) { return ElemBoxOf(e, 2 * Eps); }

bool PointInBox(const T2DPoint& p, const TElemBox& b)
{
  return b.min.x <= p.x && p.x <= b.max.x && b.min.y <= p.y && p.y <= b.max.y;
}

// Scratch vectors of the crossing search, kept from one element to the next.
struct TCollectScratch {
  std::vector<int> near;
  std::vector<int> met;  // with Listed, every cutter whose box meets the element's
  bool listed = false;
  std::vector<double> lengths;
};

// The crossings of Elem with the elements of List, offered in list order; pairs whose
// boxes miss each other cannot cross and are passed over. False when no box of List
// meets Elem's.
// OwnIndex, when not -1, is the position of Elem among the boxes of List (its box then
// known and filed in the grid).
// Next, when given, gets the element of List continuing Elem at its end as
// SplitElemsMovingUncut tells: an end within Eps of Elem's end lies in a box meeting
// Elem's, so the elements tried here are all there are.
// Near, when given, lists the elements of List that may come near Elem, in place of
// the grid.
bool CollectPoints(const T2DElement& elem, const T2DElemList& list, const std::vector<TElemBox>* boxes,
                   const TElemBoxGrid* grid, T2DPointList& points, TCollectScratch& scratch, int ownIndex = -1,
                   int* next = nullptr, const std::span<const int>* near = nullptr)
{
  TPointsAlong along(elem, points, scratch.lengths);
  const bool filed = ownIndex >= 0 && boxes != nullptr;
  const TElemBox own = filed ? (*boxes)[static_cast<size_t>(ownIndex)] : BoxOf(elem);
  bool met = false;
  T2DPoint end;
  int meetings = 0;
  int meeting = -1;
  bool meetsStart = false;
  if (next != nullptr) {
    T2DPoint start;
    GetElemEndPoint(elem, true, start);
    GetElemEndPoint(elem, false, end);
    if (PointsEqual2D(start, end)) {
      meetings = 2;  // its own start would meet it too
    }
  }
  auto tryOne = [&](int i) {
    // The filed box first: most candidates miss, and the element is not touched then.
    if (boxes != nullptr && !ElemBoxesMeet(own, (*boxes)[static_cast<size_t>(i)])) {
      return;
    }
    const T2DElement* o = list[i];
    if (o == nullptr || o == &elem) {
      return;
    }
    if (boxes == nullptr && !ElemBoxesMeet(own, BoxOf(*o))) {
      return;
    }
    met = true;
    scratch.met.push_back(i);
    // An end within Eps of Elem's end lies inside O's box, grown by twice that.
    if (next != nullptr && (o->IsLine() || o->IsArc()) &&
        (boxes == nullptr || PointInBox(end, (*boxes)[static_cast<size_t>(i)]))) {
      T2DPoint os, oe;
      GetElemEndPoint(*o, true, os);
      GetElemEndPoint(*o, false, oe);
      if (PointsEqual2D(os, end)) {
        ++meetings;
        meeting = i;
        meetsStart = true;
      }
      if (PointsEqual2D(oe, end)) {
        ++meetings;
        meetsStart = false;
      }
    }
    OfferCrossings(elem, *o, along);
  };
  auto done = [&] {
    if (next != nullptr) {
      *next = meetings == 1 && meetsStart ? meeting : -1;
    }
    return met;
  };
  scratch.met.clear();
  if (near != nullptr) {
    scratch.listed = true;
    for (const int i : *near) {
      tryOne(i);
    }
    return done();
  }
  std::vector<int>& found = scratch.near;
  scratch.listed = grid != nullptr &&
                   (filed ? grid->QueryFiled(static_cast<size_t>(ownIndex), own, found) : grid->Query(own, found));
  if (scratch.listed) {
    for (const int i : found) {
      tryOne(i);
    }
    return done();
  }
  for (int i = 0; i < list.Count(); ++i) {
    tryOne(i);
  }
  return done();
}

void CopyBase(const T2DElement& from, T2DElement& to)
{
  to.Data = from.Data;
  to.SetColor(from.Color());
}

}  // namespace

void CollectIntersectionPoints(const T2DElement& elem, const T2DElemList& list, T2DPointList& points)
{
  TCollectScratch scratch;
  CollectPoints(elem, list, nullptr, nullptr, points, scratch);  // every crossing, met or not
}

namespace {

// Whether the lines, arcs and circles of a list, taken in order, close up into loops:
// each element begins where the one before ended, or the loop before has closed.
bool ClosedLoops(const T2DElemList& list)
{
  bool any = false;
  T2DPoint loopStart, end;
  for (int i = 0; i < list.Count(); ++i) {
    const T2DElement* e = list[i];
    if (e == nullptr || e->IsCircle()) {
      continue;
    }
    if (!(e->IsLine() || e->IsArc())) {
      return false;
    }
    T2DPoint s, f;
    GetElemEndPoint(*e, true, s);
    GetElemEndPoint(*e, false, f);
    if (!any) {
      loopStart = s;
      any = true;
    } else if (!PointsEqual2D(end, s)) {
      if (!PointsEqual2D(end, loopStart)) {
        return false;
      }
      loopStart = s;
    }
    end = f;
  }
  return !any || PointsEqual2D(end, loopStart);
}

// The boxes of a cutting set and their grid; with Within, the grid files only the boxes
// meeting it (the elements cut by them and their pieces lie there).
struct TCutterIndex {
  explicit TCutterIndex(const T2DElemList& cutters) : boxes(BoxesOf(cutters)), grid(std::in_place, boxes) {}
  // Own are the boxes of the cutters, Extent the box holding them all.
  TCutterIndex(std::vector<TElemBox> own, const TElemBox& extent, const TElemBox& within)
      : boxes(std::move(own)), extent(extent), extentKnown(true), grid(std::in_place, boxes, &within)
  {
  }
  // Without a grid: the cutters near each element come from Pairs.
  TCutterIndex(std::vector<TElemBox> own, const TElemBox& extent)
      : boxes(std::move(own)), extent(extent), extentKnown(true)
  {
  }

  // The box holding every box, false when one is not finite.
  static bool ExtentOf(const std::vector<TElemBox>& boxes, TElemBox& extent)
  {
    extent = boxes.empty() ? TElemBox{} : boxes.front();
    for (const TElemBox& b : boxes) {
      if (!(std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) && std::isfinite(b.max.y))) {
        return false;
      }
      extent.min = {std::min(extent.min.x, b.min.x), std::min(extent.min.y, b.min.y)};
      extent.max = {std::max(extent.max.x, b.max.x), std::max(extent.max.y, b.max.y)};
    }
    return !boxes.empty();
  }

  // With Min and Max, also the box of the whole list as its Gabarits gives it, told in
  // the same pass over the elements.
  // Circles, when given, is set where the list holds one.
  // Chain, when given, is set where the list holds two lines and arcs or more, each
  // starting where the one before ends and the last ending at the first one's start
  // (within Eps): one chain in order, as ordering takes it.
  static std::vector<TElemBox> BoxesOf(const T2DElemList& list, T2DPoint* min = nullptr, T2DPoint* max = nullptr,
                                       bool* circles = nullptr, bool* chain = nullptr)
  {
    std::vector<TElemBox> boxes(static_cast<size_t>(list.Count()));
    bool first = true;
    bool chained = list.Count() >= 2;
    T2DPoint chainStart, chainEnd;
    auto link = [&](int i, const T2DPoint& s, const T2DPoint& f) {
      if (i == 0) {
        chainStart = s;
      } else if (chained && !PointsEqual2D(s, chainEnd)) {
        chained = false;
      }
      chainEnd = f;
    };
    for (int i = 0; i < list.Count(); ++i) {
      const T2DElement* e = list[i];
      if (e == nullptr) {
        chained = false;
        continue;
      }
      T2DPoint emin, emax;
      TElemBox& box = boxes[static_cast<size_t>(i)];
      if (e->IsLine()) {
        // Most elements: the box and the extent from one look at the ends.
        const T2DLine& l = e->AsLine();
        emin = {std::min(l.Pos1.x, l.Pos2.x), std::min(l.Pos1.y, l.Pos2.y)};
        emax = {std::max(l.Pos1.x, l.Pos2.x), std::max(l.Pos1.y, l.Pos2.y)};
        box = {emin - 2 * Eps, emax + 2 * Eps};
        link(i, l.Pos1, l.Pos2);
      } else {
        box = BoxOf(*e);
        if (circles != nullptr && e->IsCircle()) {
          *circles = true;
        }
        if (min != nullptr) {
          e->Gabarits(emin, emax);
        }
        if (e->IsArc()) {
          link(i, e->AsArc().Pos1, e->AsArc().Pos2);
        } else {
          chained = false;
        }
      }
      if (min == nullptr) {
        continue;
      }
      if (first) {
        *min = emin;
        *max = emax;
        first = false;
      } else {
        *min = {std::min(min->x, emin.x), std::min(min->y, emin.y)};
        *max = {std::max(max->x, emax.x), std::max(max->y, emax.y)};
      }
    }
    if (min != nullptr && first) {
      list.Gabarits(*min, *max);  // nothing but empty slots
    }
    if (chain != nullptr) {
      *chain = chained && PointsEqual2D(chainEnd, chainStart);
    }
    return boxes;
  }

  std::vector<TElemBox> boxes;
  TElemBox extent{};
  bool extentKnown = false;  // Extent holds every box
  std::optional<TElemBoxGrid> grid;
  // When set, the cutters near each element of the list they cut, in place of the grid:
  // the red or the blue side of Pairs.
  const TNearPairs* pairs = nullptr;
  bool pairsOfRed = true;
};

// Which sides of a kept piece lie inside the other operand. The inside only changes
// where the piece meets the other operand, and pieces are cut there, so a piece that
// does not run along the other operand lies wholly on one side of it: its middle
// point answers for both sides, however close the other operand passes (a side point
// Eps away could land across it beside a crossing). A piece running along the other
// operand is judged by its two side points as usual, brought closer than any other
// element of the other operand so that they cannot jump over one.
class TPieceSides {
public:
  // Own is the extent of the boxes of the pieces' operand (the points asked lie there).
  // ClosedChain: Other is known to be one chain in order that closes, so it closes up
  // into loops without a pass over it.
  TPieceSides(const T2DElemList& other, const TCutterIndex& boxes, const TElemBox* own, bool closedChain)
      : FOther(other), FBoxes(boxes), FInside(other, own, &boxes.boxes), FClosedChain(closedChain)
  {
  }

  // A piece whose element comes near no element of the other operand lies wholly on
  // one side of it, and so do the elements joined to it the same way: the first of such
  // a run asks the point index, the others take its answer. Joined is whether the piece
  // begins where the piece before ended.
  // A line or an arc made here carries no tag until it is handed out, and carries its
  // answer there meanwhile, read from the piece itself; a circle, a copy keeping its
  // tag, is known by its address.
  void KnowIsolated(T2DElement* piece, bool joined)
  {
    const bool inside = IsolatedInside(*piece, joined);
    if (IsMarkable(*piece)) {
      MarkLineOrArc(*piece, inside);
    } else {
      FKnown.emplace_back(KeyOf(piece), inside ? 1 : 0);
    }
  }

  // KnowIsolated in two steps, for a line or an arc that may not be made: whether it
  // lies inside (Piece, or its element, whose copy it would be), then the mark of the
  // piece made.
  bool IsolatedInside(const T2DElement& piece, bool joined)
  {
    // Nothing of the other operand passes the joint either.
    if (!(FChain.known && joined && (FChain.isolated || Closed()))) {
      FChain.inside = InsideAlong(piece);
    }
    FChain.known = FChain.isolated = true;
    return FChain.inside;
  }
  static void MarkLineOrArc(T2DElement& piece, bool inside) { piece.Tag = inside ? KnownInside : KnownOutside; }

  // The next piece asks the point index whatever came before.
  void BreakChain() { FChain.known = false; }

  // For an operation whose pieces will ask many points.
  void ExpectManyPoints() const { FInside.MakeBands(); }

  // Call once every isolated piece is known, before the first Classify.
  void IndexKnown()
  {
    if (!FKnown.empty()) {
      FKnownCells.Build(FKnown);
    }
  }

  void Classify(const T2DElement& piece, bool& left, bool& right) const
  {
    if (IsMarkable(piece)) {
      if (const int64_t* mark = std::get_if<int64_t>(&piece.Tag)) {
        if (*mark >= KnownAlong) {
          // Judged as cut; turned round since, its sides have swapped.
          const bool turned = Forward(piece) != ((*mark & 4) != 0);
          left = (*mark & (turned ? 2 : 1)) != 0;
          right = (*mark & (turned ? 1 : 2)) != 0;
          return;
        }
        left = right = *mark == KnownInside;
        return;
      }
    } else if (!FKnown.empty()) {
      const auto [first, last] = FKnownCells.Cell(KeyOf(&piece));
      if (first != last) {
        left = right = *first != 0;
        return;
      }
    }
    const T2DPoint m = MiddleOf(piece);
    TNearMiddle near(m);
    std::vector<int>& found = FFound;
    if (FBoxes.grid && FBoxes.grid->Query(near.box, found)) {
      for (const int i : found) {
        Look(i, near);
      }
    } else {
      for (int i = 0; i < FOther.Count(); ++i) {
        Look(i, near);
      }
    }
    const bool along = near.along;
    const double clearance = near.clearance;
    if (!along) {
      left = right = InsideAlong(piece);
      return;
    }
    // Pieces along the other operand come by the stretch, each asking two points.
    FInside.MakeBands();
    T2DPoint l, r;
    SidePoints(piece, m, clearance, l, r);
    left = FInside.IsInside(l);
    right = FInside.IsInside(r);
  }

  // A line or an arc cut from Element, Near listing at least every element of the
  // other operand within four times Eps of Element (all that can pass the piece or come
  // near a point of it): a piece along none of them lies wholly on one side and
  // carries its answer from here, as an isolated one; a piece running along one
  // carries the answers of its two sides and its direction, as ordering may turn it
  // round and swap them.
  // A piece not along the other operand, when that is made of closed loops, takes its
  // answer from the piece before where nothing but one line of the other operand
  // passes between them: the same answer over a joint of elements nothing passes
  // (First: the piece begins Element, Joined: where the piece before ended), the other
  // answer over a crossing of two lines.
  void KnowCut(T2DElement* piece, const std::vector<int>& near, const T2DElement& element, bool first, bool joined,
               const T2DPoint& start)
  {
    if (!IsMarkable(*piece)) {
      BreakChain();
      return;
    }
    piece->Tag = JudgeCut(*piece, near, element, first, joined, start);
  }
  // The answer KnowCut marks a line or an arc Piece with. It looks at the piece's ends
  // and course alone, so a stand-in answers for a piece not made yet.
  int64_t JudgeCut(const T2DElement& piece, const std::vector<int>& near, const T2DElement& element, bool first,
                   bool joined, const T2DPoint& start)
  {
    const T2DPoint m = MiddleOf(piece);
    TNearMiddle middle(m);
    for (const int i : near) {
      Look(i, middle);
    }
    if (!middle.along) {
      bool inside;
      if (FChain.known && (first ? joined && NoneNear(near, start) : LinesCrossCleanly(near, element, start)) &&
          Closed()) {
        inside = first ? FChain.inside : !FChain.inside;
      } else {
        inside = InsideAlong(piece);
      }
      FChain = {true, false, inside};
      return inside ? KnownInside : KnownOutside;
    }
    BreakChain();
    FInside.MakeBands();
    T2DPoint l, r;
    SidePoints(piece, m, middle.clearance, l, r);
    return KnownAlong + (FInside.IsInside(l) ? 1 : 0) + (FInside.IsInside(r) ? 2 : 0) + (Forward(piece) ? 4 : 0);
  }
  // Whether a piece so marked lies wholly on one side, inside or not: the operation
  // keeps or drops it whichever way it runs.
  static bool WhollyOnOneSide(int64_t mark) { return mark == KnownInside || mark == KnownOutside; }
  static bool MarkedInside(int64_t mark) { return mark == KnownInside; }

  // The side test of IsElemSideInside for the modes of the Boolean operations; the
  // piece's answer is taken off it.
  bool SideInside(T2DElement& piece, uint8_t mode) const
  {
    bool left, right;
    Classify(piece, left, right);
    if (IsMarkable(piece)) {
      piece.Tag = std::monostate{};
    }
    switch (mode) {
      case 0:
        return left;
      case 1:
        return right;
      case 2:
        return left || right;
      case 3:
        return left && right;
      default:
        return false;
    }
  }

private:
  static constexpr double NearRadius = 2 * Eps;
  static constexpr int64_t KnownOutside = 0, KnownInside = 1;
  // And above: a piece along the other operand, plus 1 for its left side inside, 2 for
  // its right side, 4 when it ran Forward then.
  static constexpr int64_t KnownAlong = 8;

  // The direction of a piece, told apart from its turned round self: a line's ends are
  // swapped then, an arc's direction toggled.
  static bool Forward(const T2DElement& piece)
  {
    if (piece.IsArc()) {
      return piece.AsArc().ArcDir;
    }
    const T2DLine& line = piece.AsLine();
    return line.Pos1.x < line.Pos2.x || (line.Pos1.x == line.Pos2.x && line.Pos1.y < line.Pos2.y);
  }

  // The elements of the other operand passing a piece's middle M: along when one passes
  // it within rounding, else the clearance the side points keep from the nearest.
  struct TNearMiddle {
    explicit TNearMiddle(const T2DPoint& middle)
        : m(middle), box{m - NearRadius, m + NearRadius}, onTol(1e-9 * (1 + std::fabs(m.x) + std::fabs(m.y)))
    {
    }
    T2DPoint m;
    TElemBox box;
    double onTol;
    bool along = false;
    double clearance = Eps;
  };

  void Look(int i, TNearMiddle& near) const
  {
    const T2DElement* o = FOther[i];
    if (o == nullptr || !ElemBoxesMeet(near.box, FBoxes.boxes[static_cast<size_t>(i)])) {
      return;
    }
    const double d = o->DistanceToPoint(near.m);
    if (d <= near.onTol) {
      near.along = true;
    } else {
      near.clearance = std::min(near.clearance, d / 2);
    }
  }

  static bool IsMarkable(const T2DElement& piece) { return piece.IsLine() || piece.IsArc(); }

  // Whether the other operand closes up into loops (its inside changes where it is
  // crossed), told by a pass over it once a few pieces could have taken their side
  // from the one before: the pass costs about what as many points cost the index
  // without its bands, and spares every later piece its point.
  static constexpr int CarriedFrom = 8;
  bool Closed()
  {
    if (FClosedChain) {
      return true;
    }
    if (FClosed < 0) {
      if (++FCarries < CarriedFrom) {
        return false;
      }
      FClosed = ClosedLoops(FOther) ? 1 : 0;
    }
    return FClosed == 1;
  }

  // Nothing of the other operand within twice Eps of a point (the boxes are grown by as
  // much), where every element Near may come.
  static constexpr double Clear = 2 * Eps;
  bool NearPoint(int i, const T2DPoint& p) const
  {
    const T2DElement* o = FOther[i];
    return o != nullptr && PointInBox(p, FBoxes.boxes[static_cast<size_t>(i)]) && o->DistanceToPoint(p) <= Clear;
  }
  bool NoneNear(const std::vector<int>& near, const T2DPoint& p) const
  {
    return std::none_of(near.begin(), near.end(), [&](int i) { return NearPoint(i, p); });
  }

  // Element, a line, crosses a line of the other operand at P, away from that line's
  // ends, and nothing else of the other operand passes near.
  bool LinesCrossCleanly(const std::vector<int>& near, const T2DElement& element, const T2DPoint& p) const
  {
    if (!element.IsLine()) {
      return false;
    }
    const T2DElement* crossing = nullptr;
    for (const int i : near) {
      if (NearPoint(i, p)) {
        if (crossing != nullptr) {
          return false;
        }
        crossing = FOther[i];
      }
    }
    return crossing != nullptr && crossing->IsLine() && PointDistance2D(p, crossing->AsLine().Pos1) > Clear &&
           PointDistance2D(p, crossing->AsLine().Pos2) > Clear;
  }


  // GetElemSidePoint at Dist on the left (L) and the right (R) of a piece whose middle
  // is M; of a line along its normal, without its angle (the same points within
  // rounding).
  static void SidePoints(const T2DElement& piece, const T2DPoint& m, double dist, T2DPoint& l, T2DPoint& r)
  {
    if (piece.IsLine()) {
      const T2DLine& line = piece.AsLine();
      const T2DPoint d = line.LineDir();
      const double len = std::sqrt(d.x * d.x + d.y * d.y);
      if (len > 0 && std::isfinite(len)) {
        const T2DPoint toLeft{-d.y / len * dist, d.x / len * dist};
        l = m + toLeft;
        r = m - toLeft;
        return;
      }
    }
    GetElemSidePoint(piece, l, dist);
    GetElemSidePoint(piece, r, -dist);
  }

  // GetElemSidePoint at no distance: the middle of a line without its angle.
  static T2DPoint MiddleOf(const T2DElement& piece)
  {
    if (piece.IsLine()) {
      return piece.AsLine().LineCenter();
    }
    T2DPoint m;
    GetElemSidePoint(piece, m, 0);
    return m;
  }

  // Whether a piece lying wholly on one side of the other operand lies inside it, told
  // by its middle point; should the ray from there pass an element's end within
  // rounding (where elements meeting within the tolerance may leave a gap), by another
  // point of the piece whose ray passes clear of every end.
  bool InsideAlong(const T2DElement& piece) const
  {
    const T2DPoint m = MiddleOf(piece);
    bool clear = true;
    const bool atMiddle = FInside.IsInside(m, &clear);
    if (clear) {
      return atMiddle;
    }
    for (const double t : {0.3819660112501051, 0.6180339887498949, 0.2763932022500210, 0.7236067977499790}) {
      T2DPoint q;
      if (!piece.PointOn(t, q)) {
        break;
      }
      const bool inside = FInside.IsInside(q, &clear);
      if (clear) {
        return inside;
      }
    }
    return atMiddle;
  }

  // A piece is known by its address, hashed rather than sorted.
  static int64_t KeyOf(const T2DElement* piece) { return static_cast<int64_t>(reinterpret_cast<uintptr_t>(piece)); }

  const T2DElemList& FOther;
  const TCutterIndex& FBoxes;
  TContourPointIndex FInside;
  mutable std::vector<int> FFound;
  std::vector<std::pair<int64_t, int>> FKnown;  // circles (address, inside)
  TSparseCells FKnownCells;
  // The answer of the last piece known, if one not along the other operand.
  struct TChain {
    bool known = false;
    bool isolated = false;  // of an element nothing came near
    bool inside = false;
  } FChain;
  int FClosed = -1;  // not told yet
  bool FClosedChain;  // the other operand is one closed chain in order
  int FCarries = 0;  // pieces that could have carried a side before

};

// The pieces of one operand lying wholly on one side of the other (isolated, or cut and
// judged so) that the operation drops whatever their order, when that operand is one
// chain in order: its pieces are then one chain too, which ordering leaves in its order,
// turning it round where it runs clockwise, as IsClockOtherWise tells from the ray by
// the first piece. A piece not made counts its crossings with that ray all the same
// (those of its element, or of its stand-in, which are its own), and is dropped by not
// being made.
class TUnmadePieces {
public:
  // Inside: the answer of the pieces dropped.
  explicit TUnmadePieces(bool inside) : FDropped(inside) {}

  // Takes a piece with the ends and course of E, lying Inside or not, as not made when
  // it is dropped and the first piece of its list, Made, is there.
  bool Take(const T2DElement& e, bool inside, const T2DElemList& made)
  {
    if (inside != FDropped || made.Count() == 0) {
      return false;
    }
    if (!FTurn) {
      FTurn.emplace(*made[0]);
    }
    FTurn->Add(e);
    ++FCount;
    return true;
  }
  int Count() const { return FCount; }

  // Counts the crossings of the pieces of Made not counted yet, the first piece giving
  // the ray: called while the pieces just made are at hand, it spares a pass over all
  // of them, which a large operation would fetch from memory afresh.
  void CountMade(const T2DElemList& made)
  {
    if (made.Count() == FMadeCounted) {
      return;
    }
    if (!FTurn) {
      FTurn.emplace(*made[0]);
    }
    FTurn->AddFrom(made, FMadeCounted);
    FMadeCounted = made.Count();
  }
  // The pieces of so many elements are counted together, still in the cache.
  static constexpr int CountedTogether = 32;

  // Orders the pieces made, the first of the chain among them, as OrderPieceList would
  // order them with the others.
  void Order(T2DElemList& made)
  {
    if (made.Count() == 0) {
      return;
    }
    CountMade(made);
    if (FTurn->ClockOtherWise()) {
      made.InvertDirection();
    }
  }

private:
  bool FDropped;
  std::optional<TTurnCount> FTurn;
  int FCount = 0;
  int FMadeCounted = 0;  // the pieces of the list made whose crossings are counted
};

// The line or arc piece of E from S to F appended to Dest, made by Pool when given.
T2DElement* AddPiece(TElementPool* pool, T2DElemList& dest, const T2DElement& e, const T2DPoint& s,
                     const T2DPoint& f)
{
  T2DElement* piece = e.IsLine() ? static_cast<T2DElement*>(AddLineMadeBy(pool, dest, s, f))
                                 : AddArcMadeBy(pool, dest, s, f, e.AsArc().Center, e.AsArc().ArcDir);
  CopyBase(e, *piece);
  return piece;
}

// The piece of E (a line or an arc) from S to F that AddPiece would make, but for its
// data and colour, in Line or Arc: a stand-in to judge before the piece is made.
const T2DElement& StandIn(const T2DElement& e, const T2DPoint& s, const T2DPoint& f, T2DLine& line, T2DArc& arc)
{
  if (e.IsLine()) {
    line.Pos1 = s;
    line.Pos2 = f;
    return line;
  }
  arc.Pos1 = s;
  arc.Pos2 = f;
  arc.Center = e.AsArc().Center;
  arc.ArcDir = e.AsArc().ArcDir;
  return arc;
}

// Sides, when given, learns the pieces of the elements that meet no cutter.
// Moved, when given, is List itself: a line or an arc no cutter cuts (and carrying no
// tag, which the pieces do not keep) moves to Dest instead of being copied, leaving nil
// in List; it is the piece its copy would be.
// ListBoxes, when given, are the boxes of List's elements: one missing the cutters'
// extent meets no cutter, without a query. Pool, when given, makes the line and arc pieces.
// Unmade, when given with Sides, takes the pieces after the first one of Dest that lie
// wholly on the side the operation drops (isolated, or cut and judged so), instead of
// their being made, and counts the turn of those made as they come (Dest empty at
// first).
void SplitWith(const T2DElemList& list, const T2DElemList& cutters, const TCutterIndex& index, T2DElemList& dest,
               TPieceSides* sides = nullptr, T2DElemList* moved = nullptr, std::vector<int>* next = nullptr,
               const std::vector<TElemBox>* listBoxes = nullptr, TElementPool* pool = nullptr,
               TUnmadePieces* unmade = nullptr)
{
  const bool byExtent = listBoxes != nullptr && index.extentKnown;
  if (next != nullptr) {
    next->assign(static_cast<size_t>(list.Count()), -1);
  }
  bool previousKnown = false;  // the element before was a line or an arc, ending at PreviousEnd
  T2DPoint previousEnd;
  const std::vector<TElemBox>& boxes = index.boxes;
  const TElemBoxGrid* const grid = index.grid ? &*index.grid : nullptr;
  const TNearPairs* const pairs = index.pairs;
  T2DPointList points;
  TCollectScratch scratch;
  T2DLine lineStandIn;
  T2DArc arcStandIn;
  dest.Reserve(dest.Count() + list.Count());  // at least one piece an element, mostly
  auto splitOne = [&](int i) {
    const T2DElement* e = list[i];
    if (e == nullptr || !(e->IsLine() || e->IsArc() || e->IsCircle())) {
      return;
    }
    points.SetCount(0);
    // An element cutting the others has its box filed already.
    // Most elements of large operands lie off the cutters' extent: nothing more is asked.
    bool isolated = byExtent && !ElemBoxesMeet((*listBoxes)[static_cast<size_t>(i)], index.extent);
    if (!isolated) {
      const bool known = i < cutters.Count() && cutters[i] == e;
      int* nextOfE =
          next != nullptr && known && (e->IsLine() || e->IsArc()) ? &(*next)[static_cast<size_t>(i)] : nullptr;
      std::span<const int> near;
      if (pairs != nullptr) {
        near = index.pairsOfRed ? pairs->NearRed(i) : pairs->NearBlue(i);
      }
      isolated = !CollectPoints(*e, cutters, &boxes, grid, points, scratch, known ? i : -1, nextOfE,
                                pairs != nullptr ? &near : nullptr);
    }
    if (e->IsCircle()) {
      const T2DCircle& c = e->AsCircle();
      previousKnown = false;
      if (points.Count() < 2) {
        dest.AddCopy(c);
        if (isolated && sides != nullptr) {
          sides->KnowIsolated(dest[dest.Count() - 1], false);
        }
        return;
      }
      points.Add(points[0]);
      for (int k = 0; k + 1 < points.Count(); ++k) {
        T2DArc* arc = dest.AddArc(points[k], points[k + 1], c.Center, true);
        CopyBase(c, *arc);
      }
      if (sides != nullptr) {
        sides->BreakChain();
      }
      return;
    }
    T2DPoint s, f;
    GetElemEndPoint(*e, true, s);
    GetElemEndPoint(*e, false, f);
    const bool joined = previousKnown && PointsEqual2D(previousEnd, s);
    previousKnown = true;
    previousEnd = f;
    if (isolated && sides != nullptr) {
      // The piece would be a copy of the element: the element answers for it.
      const bool inside = sides->IsolatedInside(*e, joined);
      if (unmade == nullptr || !unmade->Take(*e, inside, dest)) {
        TPieceSides::MarkLineOrArc(*AddPiece(pool, dest, *e, s, f), inside);
      }
      return;
    }
    if (moved != nullptr && points.Count() == 0 && std::holds_alternative<std::monostate>(e->Tag)) {
      T2DElement* whole = list[i];
      {
        TOwnershipGuard release(*moved, false);
        moved->SetObjects(i, nullptr);
      }
      dest.Add(whole);
      return;
    }
    points.Insert(0, s);
    points.Add(f);
    const bool knowCut = sides != nullptr && scratch.listed;
    if (sides != nullptr && !knowCut) {
      sides->BreakChain();
    }
    for (int k = 0; k + 1 < points.Count(); ++k) {
      if (knowCut && unmade != nullptr) {
        // Judged before it is made: a piece on one side that the operation drops is
        // not made either.
        const T2DElement& standIn = StandIn(*e, points[k], points[k + 1], lineStandIn, arcStandIn);
        const int64_t mark = sides->JudgeCut(standIn, scratch.met, *e, k == 0, joined, points[k]);
        if (!TPieceSides::WhollyOnOneSide(mark) || !unmade->Take(standIn, TPieceSides::MarkedInside(mark), dest)) {
          AddPiece(pool, dest, *e, points[k], points[k + 1])->Tag = mark;
        }
        continue;
      }
      T2DElement* piece = AddPiece(pool, dest, *e, points[k], points[k + 1]);
      if (knowCut) {
        sides->KnowCut(piece, scratch.met, *e, k == 0, joined, points[k]);
      }
    }
  };
  for (int from = 0; from < list.Count(); from += TUnmadePieces::CountedTogether) {
    const int to = std::min(list.Count(), from + TUnmadePieces::CountedTogether);
    for (int i = from; i < to; ++i) {
      splitOne(i);
    }
    if (unmade != nullptr) {
      unmade->CountMade(dest);  // the pieces just made
    }
  }
}

}  // namespace

void SplitElemsAtIntersections(const T2DElemList& list, const T2DElemList& cutters, T2DElemList& dest)
{
  const TCutterIndex index(cutters);
  SplitWith(list, cutters, index, dest);
}

void SplitElemsMovingUncut(T2DElemList& list, const T2DElemList& cutters, T2DElemList& dest, std::vector<int>* next)
{
  const TCutterIndex index(cutters);
  SplitWith(list, cutters, index, dest, nullptr, &list, next);
}

std::unique_ptr<T2DLine> MergeCollinearLines(const T2DLine& l1, const T2DLine& l2)
{
  const T2DPoint d1 = l1.NormDir();
  const T2DPoint d2 = l2.NormDir();
  if (std::fabs(d1 * d2) < 0.999999 || DistanceToLine2D(l1.Pos1, l2.Pos1, l2.LineDir()) > Eps) {
    return nullptr;
  }
  const int axis = std::fabs(d2.x) > std::fabs(d2.y) ? 0 : 1;
  const int other = 1 - axis;
  const double min1 = std::min(l1.Pos1.GetCoord(axis), l1.Pos2.GetCoord(axis));
  const double max1 = std::max(l1.Pos1.GetCoord(axis), l1.Pos2.GetCoord(axis));
  const double min2 = std::min(l2.Pos1.GetCoord(axis), l2.Pos2.GetCoord(axis));
  const double max2 = std::max(l2.Pos1.GetCoord(axis), l2.Pos2.GetCoord(axis));
  if (!(min1 - Eps <= max2 && max1 + Eps >= min2)) {
    return nullptr;
  }
  auto onCarrier = [&](double a) {
    T2DPoint p;
    p.SetCoord(axis, a);
    p.SetCoord(other, l2.Pos1.GetCoord(other) +
                          d2.GetCoord(other) * (a - l2.Pos1.GetCoord(axis)) / d2.GetCoord(axis));
    return p;
  };
  auto merged = std::make_unique<T2DLine>(onCarrier(std::min(min1, min2)), onCarrier(std::max(max1, max2)));
  merged->SetColor(l1.Color());
  return merged;
}

namespace {

std::unique_ptr<T2DElement> FullCircleOf(const T2DArc& a)
{
  auto c = std::make_unique<T2DCircle>();
  c->Center = a.Center;
  c->CirRadius = a.ArcRadius();
  c->SetColor(a.Color());
  return c;
}

std::unique_ptr<T2DElement> CopyOf(const T2DElement& e) { return e.MakeCopy(); }

}  // namespace

std::unique_ptr<T2DElement> MergeCoCircularArcs(const T2DArc& a1, const T2DArc& a2)
{
  if (!PointsEqual2D(a1.Center, a2.Center) || std::fabs(a1.ArcRadius() - a2.ArcRadius()) >= Eps) {
    return nullptr;
  }
  const bool a = a2.PointOnCircleOnArc(a1.Pos1);
  const bool b = a2.PointOnCircleOnArc(a1.Pos2);
  const bool c = a1.PointOnCircleOnArc(a2.Pos1);
  const bool d = a1.PointOnCircleOnArc(a2.Pos2);
  const bool sameDir = a1.ArcDir == a2.ArcDir;
  if (a && b && c && d) {
    if ((sameDir && PointsEqual2D(a1.Pos1, a2.Pos1)) || (!sameDir && PointsEqual2D(a1.Pos1, a2.Pos2))) {
      return CopyOf(a1);
    }
    return FullCircleOf(a1);
  }
  if (a && b && a2.PointOnCircleOnArc(a1.ArcCenter())) {
    return CopyOf(a2);
  }
  if (c && d && a1.PointOnCircleOnArc(a2.ArcCenter())) {
    return CopyOf(a1);
  }
  if (!a && !b && !c && !d) {
    return nullptr;
  }
  auto grown = std::make_unique<T2DArc>();
  grown->Assign(a1);
  if (a) {
    grown->Pos1 = sameDir ? a2.Pos1 : a2.Pos2;
  }
  if (b && !PointsEqual2D(grown->Pos1, grown->Pos2)) {
    grown->Pos2 = sameDir ? a2.Pos2 : a2.Pos1;
  }
  if (!PointsEqual2D(grown->Pos1, grown->Pos2)) {
    return grown;
  }
  return FullCircleOf(a1);
}

namespace {

bool SameCircle(const T2DPoint& c1, double r1, const T2DPoint& c2, double r2)
{
  return PointsEqual2D(c1, c2) && std::fabs(r1 - r2) < Eps;
}

// The element covering E and O when they overlap, nil otherwise.
std::unique_ptr<T2DElement> MergePair(const T2DElement& e, const T2DElement& o)
{
  if (e.IsLine() && o.IsLine()) {
    return MergeCollinearLines(e.AsLine(), o.AsLine());
  }
  if (e.IsArc() && o.IsArc()) {
    return MergeCoCircularArcs(e.AsArc(), o.AsArc());
  }
  if (e.IsArc() && o.IsCircle()) {
    const T2DArc& a = e.AsArc();
    const T2DCircle& c = o.AsCircle();
    return SameCircle(a.Center, a.ArcRadius(), c.Center, c.CirRadius) ? CopyOf(c) : nullptr;
  }
  if (e.IsCircle() && (o.IsArc() || o.IsCircle())) {
    const T2DCircle& c = e.AsCircle();
    const T2DPoint oc = o.IsArc() ? o.AsArc().Center : o.AsCircle().Center;
    const double orad = o.IsArc() ? o.AsArc().ArcRadius() : o.AsCircle().CirRadius;
    return SameCircle(c.Center, c.CirRadius, oc, orad) ? CopyOf(c) : nullptr;
  }
  return nullptr;
}

}  // namespace

void MergeOverlappingElems(T2DElemList& list)
{
  for (int i = 0; i < list.Count(); ++i) {
    T2DElement* e = list[i];
    if (e == nullptr || !(e->IsLine() || e->IsArc() || e->IsCircle())) {
      continue;
    }
    for (int j = i + 1; j < list.Count();) {
      const T2DElement* o = list[j];
      std::unique_ptr<T2DElement> r = o != nullptr ? MergePair(*e, *o) : nullptr;
      if (!r) {
        ++j;
        continue;
      }
      list.Delete(j);
      r->Data = e->Data;
      if (r->ElType() == e->ElType()) {
        e->Assign(*r);
      } else {
        list.Delete(i);
        e = r.release();
        list.Insert(i, e);
      }
      j = i + 1;
    }
  }
}

void GetElemSidePoint(const T2DElement& elem, T2DPoint& p, double dist)
{
  switch (elem.ElType()) {
    case etLine: {
      const T2DLine& l = elem.AsLine();
      p = PolarPoint2D(l.LineCenter(), dist, l.LineAngle() + Pi / 2);
      return;
    }
    case etArc: {
      const T2DArc& a = elem.AsArc();
      const T2DPoint middle = a.ArcCenter();
      T2DPoint outward = middle - a.Center;
      outward.Normalize();
      p = middle + outward * (a.ArcDir ? -dist : dist);
      return;
    }
    case etCircle: {
      const T2DCircle& c = elem.AsCircle();
      p = {c.Center.x + c.CirRadius + (c.Dir ? dist : -dist), c.Center.y};
      return;
    }
    default:
      throw E2DError::CreateInvalidElType(&elem);
  }
}

bool IsElemSideInside(const T2DElement& elem, const T2DElemList& contour, uint8_t mode)
{
  T2DPoint l, r;
  GetElemSidePoint(elem, l, Eps);
  GetElemSidePoint(elem, r, -Eps);
  switch (mode) {
    case 0:
      return contour.IsPointInside(l);
    case 1:
      return contour.IsPointInside(r);
    case 2:
      return contour.IsPointInside(l) || contour.IsPointInside(r);
    case 3:
      return contour.IsPointInside(l) && contour.IsPointInside(r);
    default:
      return false;
  }
}

namespace {

bool BoxTooThin(const T2DPoint& mn, const T2DPoint& mx) { return mx.x - mn.x < Eps || mx.y - mn.y < Eps; }

// Deletes every piece the test rejects, keeping the order of the others, in one pass;
// with Into, the others move on to its end instead; with Dropped, which has room for
// them, the rejected ones move on to it instead of being deleted. Each piece is done
// with while the test has it at hand: another pass would fetch every piece from memory
// once more.
template <class Reject>
void DropPieces(T2DElemList& pieces, Reject reject, T2DElemList* into = nullptr, T2DElemList* dropped = nullptr)
{
  const bool owns = pieces.OwnsObjects();
  TOwnershipGuard hold(pieces, false);
  const int count = pieces.Count();
  int kept = 0;  // in place, without Into
  int i = 0;
  try {
    for (; i < count; ++i) {
      T2DElement* e = pieces[i];
      if (e != nullptr && reject(*e)) {
        if (owns && dropped != nullptr) {
          dropped->Add(e);
        } else if (owns) {
          delete e;
        }
      } else if (into != nullptr) {
        into->Add(e);
      } else {
        pieces.SetObjects(kept++, e);
      }
    }
  } catch (...) {
    // The slots done with hold nothing of their own any more.
    for (int k = kept; k < i; ++k) {
      pieces.SetObjects(k, nullptr);
    }
    throw;
  }
  if (kept == 0) {
    pieces.Clear();
    return;
  }
  while (pieces.Count() > kept) {
    pieces.Delete(pieces.Count() - 1);
  }
}

// Whether the boxes of a sample of List's elements meet many of the cutters' boxes each
// (long lines side by side at a slant): the crossing search then takes the lines near
// each other from a search by bands, which costs more where the boxes keep apart.
constexpr int CrowdedFrom = 2000;  // elements on each side: below, the boxes serve as well
constexpr int CrowdedBoxes = 20;   // boxes met an element

bool LinesCrowd(const T2DElemList& list, const std::vector<TElemBox>& boxes, const TCutterIndex& cutters)
{
  constexpr int Samples = 64;
  if (list.Count() < CrowdedFrom || static_cast<int>(cutters.boxes.size()) < CrowdedFrom) {
    return false;
  }
  std::vector<int> found;
  size_t met = 0;
  for (int k = 0; k < Samples; ++k) {
    const auto i = static_cast<size_t>(static_cast<int64_t>(k) * list.Count() / Samples);
    if (!cutters.grid || !cutters.grid->Query(boxes[i], found)) {
      return false;
    }
    for (const int j : found) {
      met += ElemBoxesMeet(boxes[i], cutters.boxes[static_cast<size_t>(j)]) ? 1 : 0;
    }
  }
  return met >= static_cast<size_t>(CrowdedBoxes * Samples);
}

// How many lines the search by bands may file before the grid serves better: it files
// a line in a few bands of each level.
size_t SearchBudget(const T2DElemList& a, const T2DElemList& b)
{
  const auto lines = static_cast<size_t>(a.Count() + b.Count());
  return lines * (8 + 4 * static_cast<size_t>(std::bit_width(lines)));
}

// Pieces of an operation from which the dropped ones wait to be freed until its
// indexes are gone.
constexpr int DeferDropsFrom = 16384;

// Room for about five hundred pieces: all those of a small operation, made without a
// heap allocation each.
constexpr size_t PooledPieceBytes = size_t{60} << 10;
constexpr size_t MostPooledBytes = size_t{32} << 20;

// With Into, the pieces kept move on to it, those of A first; what the cases without
// pieces keep is left in KeptA and KeptB. In a large operation the pieces dropped move
// on to Dropped, to be freed once the operation's indexes are gone: freed among them,
// they let the heap join a large free stretch at its top and give it back to the
// system, which the next operation then faults in again page by page.
bool ContourBooleanOp(const T2DElemList& a, const T2DElemList& b, int op, T2DElemList& keptA, T2DElemList& keptB,
                      T2DElemList& dropped, T2DElemList* into = nullptr)
{
  // B's boxes and the box of B as a whole come from one pass over its elements.
  T2DPoint minB, maxB;
  bool circles = false;
  bool chainA = false, chainB = false;  // one chain in order each
  std::vector<TElemBox> ownB =
      b.Count() != 0 ? TCutterIndex::BoxesOf(b, &minB, &maxB, &circles, &chainB) : std::vector<TElemBox>{};
  if (b.Count() == 0 || BoxTooThin(minB, maxB)) {
    if (op == ContourDifference || op == ContourUnion) {
      keptA.AddList(a, true);
    }
    return true;
  }
  if (a.Count() == 0) {
    if (op == ContourUnion) {
      keptB.AddList(b, true);
    }
    return true;
  }
  // Each grid files only the boxes meeting the other operand's extent, and each point
  // index holds only what points there need: every element asked against them, every
  // piece and its side points lie there.
  std::vector<TElemBox> ownA = TCutterIndex::BoxesOf(a, nullptr, nullptr, &circles, &chainA);
  TElemBox extentA, extentB;
  const bool knownA = TCutterIndex::ExtentOf(ownA, extentA), knownB = TCutterIndex::ExtentOf(ownB, extentB);
  const bool limited = knownA && knownB;
  // Without circles (whose pieces are judged against the grid), the pairs whose boxes
  // meet come from one dense grid, cheaper than the box grids; crowded lines' pairs
  // from the bands.
  const bool dense = limited && !circles;
  auto index = [&](std::vector<TElemBox>& own, const TElemBox& extent, const TElemBox& other, const T2DElemList& l) {
    return dense ? TCutterIndex(std::move(own), extent)
                 : limited ? TCutterIndex(std::move(own), extent, other) : TCutterIndex(l);
  };
  TCutterIndex boxesA = index(ownA, extentA, extentB, a);
  TCutterIndex boxesB = index(ownB, extentB, extentA, b);
  TNearPairs pairs;
  bool paired = false, banded = false;
  auto bands = [&] { return pairs.Find(a, boxesA.boxes, b, boxesB.boxes, 4 * Eps, SearchBudget(a, b)); };
  if (dense) {
    using EBoxPairs = TNearPairs::EBoxPairs;
    const bool large = a.Count() >= CrowdedFrom && b.Count() >= CrowdedFrom;
    const EBoxPairs found =
        pairs.FindMeetingBoxes(boxesA.boxes, extentA, boxesB.boxes, extentB, large ? CrowdedBoxes : 0);
    banded = found == EBoxPairs::Crowded && bands();
    paired = found == EBoxPairs::Found || banded ||
             (found == EBoxPairs::Crowded &&
              pairs.FindMeetingBoxes(boxesA.boxes, extentA, boxesB.boxes, extentB, 0) == EBoxPairs::Found);
  } else {
    banded = paired = LinesCrowd(a, boxesA.boxes, boxesB) && bands();
  }
  // The bands are asked only where lines crowd, and leave out those side by side in
  // their last bands already: the others go here as well.
  const bool crowd = paired && (banded || pairs.Count() > static_cast<size_t>(std::min(a.Count(), b.Count())));
  if (crowd) {
    // Where boxes crowd, most of their pairs are lines side by side beyond the reach of
    // the crossing test, which neither cut each other nor pass near an end or the middle
    // of the other's pieces: left out, each element meets only what may cut or touch it.
    pairs.LeaveOut([&](int i, int j) {
      const T2DElement* x = a[i];
      const T2DElement* y = b[j];
      return x != nullptr && y != nullptr && Crossings::LinesApart(*x, *y);
    });
  }
  if (paired) {
    boxesB.pairs = &pairs;
    boxesB.pairsOfRed = true;
    boxesA.pairs = &pairs;
    boxesA.pairsOfRed = false;
  }
  TPieceSides sidesB(b, boxesB, limited ? &extentA : nullptr, chainB),
      sidesA(a, boxesA, limited ? &extentB : nullptr, chainA);
  // Elements near the other operand by the thousand along a shared stretch make as
  // many pieces asking points, which the bands answer best; the pieces between a crowd
  // of crossings take their sides from the one before and ask a few.
  if (paired && !crowd && pairs.Count() * 16 >= static_cast<size_t>(a.Count() + b.Count())) {
    sidesA.ExpectManyPoints();
    sidesB.ExpectManyPoints();
  }
  // The first pieces from a few blocks, the others from the heap: blocks of many times
  // the operation's own buffers, freed together, would go back to the system at once
  // and have to be paged in afresh by the next one, where single small pieces are
  // reused. The heap keeps a free stretch at its top about twice its largest buffer
  // given back (the point index of the larger operand, some dozens of bytes an
  // element), up to some tens of megabytes, so room for one line an element of that
  // operand stays with it.
  const size_t pooled = sizeof(T2DLine) * static_cast<size_t>(std::max(a.Count(), b.Count()));
  TElementPool pool(std::clamp(pooled, PooledPieceBytes, MostPooledBytes));
  // The isolated pieces each operand drops (those inside the other, or outside), where
  // that operand is one chain in order: not made at all.
  auto unmadeOf = [&](bool chain, bool inside) {
    const bool drops = op == ContourDifference || op == ContourUnion || op == ContourIntersection;
    return drops && chain ? std::optional<TUnmadePieces>(inside) : std::nullopt;
  };
  std::optional<TUnmadePieces> unmadeA = unmadeOf(chainA, op != ContourIntersection);
  std::optional<TUnmadePieces> unmadeB = unmadeOf(chainB, op == ContourUnion);
  SplitWith(a, b, boxesB, keptA, &sidesB, nullptr, nullptr, &boxesA.boxes, &pool, unmadeA ? &*unmadeA : nullptr);
  SplitWith(b, a, boxesA, keptB, &sidesA, nullptr, nullptr, &boxesB.boxes, &pool, unmadeB ? &*unmadeB : nullptr);
  // Ordering moves the pieces it keeps (a piece known by its address stays known) and
  // may turn them round, which changes nothing for a piece lying wholly on one side.
  auto order = [](T2DElemList& kept, std::optional<TUnmadePieces>& unmade) {
    if (unmade) {
      unmade->Order(kept);
      return true;
    }
    return TContoursList::OrderPieceList(kept);
  };
  if (!order(keptA, unmadeA) || !order(keptB, unmadeB)) {
    return false;
  }
  sidesB.IndexKnown();
  sidesA.IndexKnown();
  // Small operations free their pieces at once: their heap stays below the size given back.
  T2DElemList* dropInto = nullptr;
  const int unmade = (unmadeA ? unmadeA->Count() : 0) + (unmadeB ? unmadeB->Count() : 0);
  if (keptA.Count() + keptB.Count() + unmade >= DeferDropsFrom) {
    dropped.Reserve(dropped.Count() + keptA.Count() + keptB.Count());  // moving a piece there cannot fail
    dropInto = &dropped;
  }
  auto inB = [&](uint8_t mode) { return [&, mode](T2DElement& e) { return sidesB.SideInside(e, mode); }; };
  auto inA = [&](uint8_t mode) { return [&, mode](T2DElement& e) { return sidesA.SideInside(e, mode); }; };
  auto notIn = [](auto test) { return [test](T2DElement& e) { return !test(e); }; };
  switch (op) {
    case ContourDifference:
      DropPieces(keptA, inB(0), into, dropInto);
      DropPieces(keptB, notIn(inA(3)), into, dropInto);
      break;
    case ContourUnion:
      DropPieces(keptA, inB(1), into, dropInto);
      DropPieces(keptB, inA(2), into, dropInto);
      break;
    case ContourIntersection:
      DropPieces(keptA, notIn(inB(0)), into, dropInto);
      DropPieces(keptB, notIn(inA(3)), into, dropInto);
      break;
    default: {
      // Nothing dropped: the answers still have to come off the pieces.
      auto none = [](TPieceSides& sides) {
        return [&sides](T2DElement& e) {
          sides.SideInside(e, 0);
          return false;
        };
      };
      DropPieces(keptA, none(sidesB), into);
      DropPieces(keptB, none(sidesA), into);
      break;
    }
  }
  return true;
}

// Replaces the elements of Target by copies of those of Src, keeping Target's own
// colour and tag.
void ReplaceElements(T2DElemList& target, const T2DElemList& src)
{
  const TColor color = target.Color();
  const TElementTag tag = target.Tag;
  target.Assign(src);
  target.SetColor(color);
  target.Tag = tag;
}

}  // namespace

bool ContourBoolean(T2DElemList& a, T2DElemList& b, int op)
{
  T2DElemList dropped;  // freed last
  T2DElemList keptA, keptB;
  if (!ContourBooleanOp(a, b, op, keptA, keptB, dropped)) {
    return false;
  }
  ReplaceElements(a, keptA);
  ReplaceElements(b, keptB);
  return true;
}

bool ContourBooleanToList(const T2DElemList& a, const T2DElemList& b, int op, T2DElemList& dest)
{
  T2DElemList dropped;  // freed last
  T2DElemList keptA, keptB;
  if (!ContourBooleanOp(a, b, op, keptA, keptB, dropped, &dest)) {
    return false;
  }
  dest.Reserve(dest.Count() + keptA.Count() + keptB.Count());
  for (T2DElemList* kept : {&keptA, &keptB}) {
    kept->SetOwnsObjects(false);
    for (int i = 0; i < kept->Count(); ++i) {
      dest.Add((*kept)[i]);
    }
    kept->Clear();
  }
  return true;
}

bool FindContourBindPoint(const T2DElemList& contour, const T2DPoint& pos, double& distance, uint8_t& kind,
                          int flags, T2DPoint& point)
{
  bool found = false;
  auto offer = [&](const T2DPoint& p, int flag, uint8_t k) {
    if ((flags & flag) == 0) {
      return;
    }
    const double d = PointDistance2D(p, pos);
    if (d < distance) {
      distance = d;
      kind = k;
      point = p;
      found = true;
    }
  };
  for (int i = 0; i < contour.Count(); ++i) {
    const T2DElement* e = contour[i];
    if (e == nullptr) {
      continue;
    }
    switch (e->ElType()) {
      case etLine:
        offer(e->AsLine().Pos1, BindElemEnds, 0);
        offer(e->AsLine().Pos2, BindElemEnds, 0);
        offer(e->AsLine().LineCenter(), BindElemMiddles, 1);
        break;
      case etArc:
        offer(e->AsArc().Pos1, BindElemEnds, 0);
        offer(e->AsArc().Pos2, BindElemEnds, 0);
        offer(e->AsArc().ArcCenter(), BindElemMiddles, 1);
        offer(e->AsArc().Center, BindElemCentres, 2);
        break;
      case etCircle:
        offer(e->AsCircle().Center, BindElemCentres, 2);
        break;
      default:
        break;
    }
  }
  return found;
}
