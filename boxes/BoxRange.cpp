/*
 * Turns a pair of box sides into the edge where they meet, then spreads fasteners along it. A side
 * set is mapped to an axis and a corner, the corner picks a segment out of the box range, and the
 * position routines read that segment from Min to Max. Main positions come first, because the
 * additional ones are placed relative to them. Nothing is kept between calls.
 */
#include "boxes/BoxRange.h"

#include "boxes/BoxSetupFastener.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The direction of a setup vector; zero for a degenerate one so that positions stay finite.
TVector3d UnitDir(const TVector3d& a, const TVector3d& b, double length)
{
  return length < EpsSmall ? ZeroVector : (b - a) / length;
}

// Trunc of a quotient, kept inside the integer range.
int TruncCount(double value)
{
  // Only NaN differs from itself; it counts as 0, since converting it to int would be undefined.
  if (!(value == value))
    return 0;
  const double t = std::trunc(value);
  // Stopping one short of INT_MAX leaves room for the + 1 that callers add to turn gaps into
  // positions.
  if (t >= static_cast<double>(INT_MAX - 1))
    return INT_MAX - 1;
  if (t <= static_cast<double>(INT_MIN + 1))
    return INT_MIN + 1;
  return static_cast<int>(t);
}

TVector3d Middle(const TVector3d& a, const TVector3d& b) { return (a + b) / 2.0; }

} // namespace

void TBoxRange::GetAlignVector(TBoxSideSet Sides, TBoxAxis& Axis, TBoxAlign& Align)
{
  // The table knows only the front, so a facade is looked up as one: {bsLeft, bsFacade} gives
  // bAxisY with baBottomLeft.
  if (Sides.Contains(bsFacade)) {
    Sides.Exclude(bsFacade);
    Sides.Include(bsFront);
  }
  struct TRow {
    TBoxSideSet Sides;
    TBoxAxis Axis;
    TBoxAlign Align;
  };
  static constexpr TRow Rows[] = {
      {{bsLeft, bsBack}, bAxisY, baTopLeft},        {{bsRight, bsBack}, bAxisY, baTopRight},
      {{bsLeft, bsFront}, bAxisY, baBottomLeft},    {{bsRight, bsFront}, bAxisY, baBottomRight},
      {{bsLeft, bsBottom}, bAxisZ, baBottomLeft},   {{bsRight, bsBottom}, bAxisZ, baBottomRight},
      {{bsBack, bsBottom}, bAxisX, baBottomLeft},   {{bsFront, bsBottom}, bAxisX, baBottomRight},
  };
  for (const TRow& r : Rows)
    if (r.Sides == Sides) {
      Axis = r.Axis;
      Align = r.Align;
      return;
    }
  // Sets without a row, such as left with right, end up at the vertical rear left edge.
  Axis = bAxisY;
  Align = baTopLeft;
}

TRange3d TBoxRange::GetEdge(const TRange3d& BoxGab, TBoxAxis Axis, TBoxAlign Align)
{
  const double x0 = BoxGab.Min.x, y0 = BoxGab.Min.y, z0 = BoxGab.Min.z;
  const double x1 = BoxGab.Max.x, y1 = BoxGab.Max.y, z1 = BoxGab.Max.z;
  const bool right = Align == baTopRight || Align == baBottomRight;
  const bool bottom = Align == baBottomLeft || Align == baBottomRight;
  switch (Axis) {
  case bAxisX: {
    const double y = bottom ? y0 : y1, z = right ? z1 : z0;
    return TRange3d::Create({x0, y, z}, {x1, y, z});
  }
  case bAxisY: {
    // Seen from above, bottom is the front, so here it selects z1 and not a low Y.
    const double x = right ? x1 : x0, z = bottom ? z1 : z0;
    return TRange3d::Create({x, y0, z}, {x, y1, z});
  }
  case bAxisZ: {
    const double x = right ? x1 : x0, y = bottom ? y0 : y1;
    return TRange3d::Create({x, y, z0}, {x, y, z1});
  }
  default:
    return TRange3d::Create(ZeroVector, ZeroVector);
  }
}

TRange3d TBoxRange::GetEdgePlanes(const TRange3d& BoxGab, TBoxSideSet Sides)
{
  TBoxAxis axis = bNone;
  TBoxAlign align = baTopLeft;
  GetAlignVector(Sides, axis, align);
  return GetEdge(BoxGab, axis, align);
}

TRange3d TBoxRange::GetEdgeRange(const TRange3d& PlaneGab, TBoxAxis Axis)
{
  // Z is left alone, so the segment is parallel to the axis only for a face range of one depth.
  // For other axes the range comes back unchanged.
  TRange3d r = PlaneGab;
  if (Axis == bAxisX)
    r.Max.y = r.Min.y;
  else if (Axis == bAxisY)
    r.Max.x = r.Min.x;
  return r;
}

void TBoxSetupFastCalcPos::GetFastMainPositions(const TRange3d& SetupVector, TVectorList& List, bool Additional,
                                                const TBoxSetupFastener& AParams)
{
  List.Clear();
  TVector3d a = SetupVector.Min, b = SetupVector.Max;
  const double length = (b - a).Length();
  const TVector3d d = UnitDir(a, b, length);
  int n = Additional ? AParams.FastAdditionalCount(length) : AParams.FastMainCount(length);
  a = a + d * AParams.OffsetSide;
  b = b - d * AParams.OffsetSide;
  const double l2 = (b - a).Length();
  const double step = AParams.Step;
  const int steps = std::fabs(step) < Eps ? 0 : TruncCount(l2 / step);
  // No more fasteners than whole steps plus one: 300 long with OffsetSide 25 and Step 32 leaves
  // 250, that is 7 steps and at most 8 positions. A step near zero gives no position.
  if (std::fabs(step) < Eps)
    n = 0;
  else
    n = std::min(n, steps + 1);
  if (n <= 0)
    return;
  // Handled apart because the spacing below divides by n - 1.
  if (n == 1) {
    List.Add(Middle(a, b));
    return;
  }
  // The whole steps are centred in what the offsets leave. In the 300 example span is 224 and
  // first lies 25 + 13 = 38 from Min, so two fasteners land at 38 and 262. A third goes to 150,
  // which need not be a whole number of steps away.
  const double span = steps * step;
  const TVector3d first = a + d * ((l2 - span) / 2);
  for (int i = 0; i < n; ++i)
    List.Add(first + d * (span * i / (n - 1)));
}

void TBoxSetupFastCalcPos::GetFastAddPositions(const TRange3d& SetupVector, TVectorList& List,
                                               const TBoxSetupFastener& AParams)
{
  TVectorList main;
  GetFastMainPositions(SetupVector, main, false, AParams);
  GetFastMainAddPositions(SetupVector, main, List, AParams);
}

void TBoxSetupFastCalcPos::GetFastMainAddPositions(const TRange3d& SetupVector, const TVectorList& ListMain,
                                                   TVectorList& List, const TBoxSetupFastener& AParams)
{
  List.Clear();
  const double length = SetupVector.Length();
  const TVector3d d = UnitDir(SetupVector.Min, SetupVector.Max, length);
  const TVector3d sd = d * AParams.Step;
  const int c = AParams.FastAdditionalCount(length);
  const int m = ListMain.Count();
  // Without main fasteners to relate to, the additional count is laid out by the main rule.
  if (m == 0) {
    GetFastMainPositions(SetupVector, List, true, AParams);
    return;
  }
  if (c < 1 || c > 3 || m > 3)
    return;
  const auto at = [&](int i) { return ListMain[i]; };
  switch (m) {
  case 1:
    if (c == 1)
      List.Add(at(0) - sd);
    else if (c == 2)
      GetFastMainPositions(SetupVector, List, true, AParams);
    else {
      // Two additional ones by the layout, then one more before the main fastener;
      // the layout itself is left as it is.
      TBoxSetupFastener two = AParams;
      // Both counts are set because GetFastMainPositions chooses between them by length again. It
      // also clears List, so the extra position has to be added afterwards.
      two.FastAdditionalCountBefore = 2;
      two.FastAdditionalCountAfter = 2;
      GetFastMainPositions(SetupVector, List, true, two);
      List.Add(at(0) - sd);
    }
    break;
  case 2:
    if (c == 1)
      List.Add(Middle(at(0), at(1)));
    else {
      List.Add(at(0) + sd);
      List.Add(at(1) - sd);
      if (c == 3)
        List.Add(Middle(at(0), at(1)));
    }
    break;
  default: // three main positions
    // With mains at 38, 150 and 262 and Step 32, one goes to 118, two to 70 and 230, three to 70,
    // 118 and 230.
    if (c == 1)
      List.Add(at(1) - sd);
    else {
      List.Add(at(0) + sd);
      if (c == 3)
        List.Add(at(1) - sd);
      List.Add(at(2) - sd);
    }
    break;
  }
}

void TBoxSetupFastCalcPos::GetFastFacadePositions(const TRange3d& SetupVector, TVectorList& List,
                                                  const TBoxSetupFastener& Params,
                                                  const TBoxSetupFastener& ParamsAdd, bool FastAdditional)
{
  List.Clear();
  TVectorList xs, ys;
  GetFastMainPositions(TBoxRange::GetEdgeRange(SetupVector, bAxisX), xs, false, Params);
  // FastAdditional switches only this vertical run to the additional count; the horizontal one
  // keeps the main count.
  GetFastMainPositions(TBoxRange::GetEdgeRange(SetupVector, bAxisY), ys, FastAdditional, ParamsAdd);
  if (xs.Count() == 0 || ys.Count() == 0)
    return;
  for (int i = 0; i < xs.Count(); ++i)
    for (int j = 0; j < ys.Count(); ++j)
      List.Add({xs[i].x, ys[j].y, ys[j].z});
}

void TBoxSetupFastCalcPos::GetFastBottomDVPPositions(const TRange3d& SetupVector, TVectorList& List,
                                                     const TBoxSetupFastener& AParams)
{
  List.Clear();
  // The gap is a divisor here: without a positive one there is no layout.
  if (!(AParams.OffsetSide > 0))
    return;
  const TVector3d a = SetupVector.Min, b = SetupVector.Max;
  const double length = (b - a).Length();
  const TVector3d d = UnitDir(a, b, length);
  // Truncation decides the number of gaps: 500 long with OffsetSide 150 gives 3 gaps, so 4
  // positions about 166.7 apart, both ends included.
  const int n = TruncCount(length / AParams.OffsetSide) + 1;
  if (n <= 0)
    return;
  if (n == 1) {
    List.Add(Middle(a, b));
    return;
  }
  for (int i = 0; i < n; ++i)
    List.Add(a + d * (length * i / (n - 1)));
}
