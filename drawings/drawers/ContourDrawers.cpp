/*
 * Draws one panel view in two phases: setters and TransformData bring the data into view
 * coordinates, then Draw writes it to the drawer's buffer step by step. The steps are tied by
 * shared state: the contours set the bounds, the hole pass fills the size and callout lists, and
 * the dimensions, marks and texture arrows are placed from these. Each step therefore needs those
 * before it. The options are read from the active set while drawing, so a view must be drawn again
 * after they change. The group drawer merely joins finished buffers, and the bent-panel drawer
 * builds its section by offsetting one line.
 */
#include "drawings/drawers/ContourDrawers.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/ElemContours.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "drawings/sheets/AlignViews.h"
#include "drawings/drawers/BandMarks.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/drawers/SizeDrawers.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using DrawingRules::TDrawingCalc;

namespace {

constexpr double Pi = std::numbers::pi;

// The drafting scale: dividing a length on the sheet by S() gives a model length, as the gap of
// the end views and the caption of the bent view do.
double S() { return Editor().Drafting.MstbTek; }
double H() { return Editor().ParRaz80.htxtrn; }
// A line type beyond the colour table (a damaged setting) is drawn by layer.
TPColor LineColor(int LineType)
{
  const auto& table = Editor().Drafting.LineColors;
  return LineType >= 0 && LineType < static_cast<int>(table.size()) ? table[static_cast<size_t>(LineType)]
                                                                      : MakePColor(0, true);
}
const TCreateDrawingsParamsDrawing& Options() { return ActiveSet().Drawing; }
const TCreateDrawingsParamsDrawingAdvanced& Adv() { return Options().Advanced; }

Pnt ToPnt(const T2DPoint& P) { return {P.x, P.y}; }
T2DPoint ToPoint(const Pnt& P) { return {P.xp, P.yp}; }

// The extreme points of what a buffer holds, in model lengths.
TBoundRect4P Extremes(const TOblBufer& B)
{
  Pnt l{}, r{}, lo{}, hi{};
  B.MinMaxPnt(l, r, lo, hi);
  // Nothing measurable: zero bounds rather than the search's far sentinels.
  if (l.xp > r.xp || lo.yp > hi.yp)
    return {};
  // MinMaxPnt hands out the lowest point before the highest, while the bounds take the top before
  // the bottom, hence the swapped last two.
  return {ToPoint(l), ToPoint(r), ToPoint(hi), ToPoint(lo)};
}

// The extreme points of the block just appended to B.
TBoundRect4P LastBlockExtremes(const TOblBufer& B)
{
  // Works only directly after the block was written: anything appended in between would be
  // measured instead. An empty buffer gives zero bounds.
  if (B.Count() == 0)
    return {};
  const TOblBufer* inner = B.Items(B.Count() - 1)->Inner();
  return inner ? Extremes(*inner) : TBoundRect4P{};
}

// An element keeps a colour of its own; the others take Color.
TPColor ElemColor(const T2DElement& E, TPColor Color)
{
  return E.Color() != ColorNotSet ? ColorToPColor(E.Color()) : Color;
}

// One contour element as a drafting element of the same shape; Thickness below 0 for
// the line type's own.
void AddElement(TOblBufer& B, const T2DElement& E, int LineType, TPColor Color, double Thickness)
{
  const TPColor c = ElemColor(E, Color);
  switch (E.ElType()) {
  case etLine: {
    TLinSpec s{.Color = c, .LineType = LineType, .Thickness = Thickness};
    T2DLineToLin(E.AsLine(), s.Seg);
    AddLin(B, s);
    break;
  }
  case etArc: {
    TDugSpec s{.Color = c, .LineType = LineType, .Thickness = Thickness};
    T2DArcToDug(E.AsArc(), s.Arc);
    AddDug(B, s);
    break;
  }
  case etCircle: {
    // A circle gets 0 where lines and arcs pass the negative thickness on.
    TOkrSpec s{.Color = c, .LineType = LineType, .Thickness = Thickness < 0 ? 0 : Thickness};
    T2DCircleToOkr(E.AsCircle(), s.Circle);
    AddOkr(B, s);
    break;
  }
  // Members are added one by one with the caller's Color, so a nested list may mix elements with
  // colours of their own and elements that take the common one.
  case etList: {
    const T2DElemList& list = E.AsList();
    for (int i = 0; i < list.Count(); ++i)
      AddElement(B, *list[i], LineType, Color, Thickness);
    break;
  }
  default:
    break;
  }
}

void AddElements(TOblBufer& B, const T2DElemList& List, int LineType, TPColor Color)
{
  for (int i = 0; i < List.Count(); ++i)
    AddElement(B, *List[i], LineType, Color, -1);
}

// A mirrored element runs the other way so that the contour keeps its turning sense;
// the order of the elements stays, for the bands refer to them by index.
void TransformElemList(T2DElemList& List, const T2DMatrix& Mt, TSortAxis MirrorAxis)
{
  for (int i = 0; i < List.Count(); ++i) {
    List[i]->Transform(Mt);
    if (MirrorAxis != sNone)
      List[i]->InvertDirection();
  }
}

// Dest is emptied before Source is read, so the two must be different lists; the setters compare
// addresses first for this reason.
void CopyList(T2DElemList& Dest, const T2DElemList& Source)
{
  Dest.Clear();
  Dest.AddList(Source, true);
}

// An empty list gives a zero rectangle, so callers get usable numbers without a check of their
// own.
TBoundRect2P ListGabarits(const T2DElemList& List)
{
  if (List.Count() == 0)
    return {};
  T2DPoint mn{}, mx{};
  List.Gabarits(mn, mx);
  return {mn, mx};
}

// Where an element starts and ends; a circle starts and ends at its point at angle 0.
T2DPoint ElemEnd(const T2DElement& E, bool First)
{
  // For a list the search goes down into its first or last member, so nested lists work too; an
  // empty list yields the origin.
  switch (E.ElType()) {
  case etLine: return First ? E.AsLine().Pos1 : E.AsLine().Pos2;
  case etArc: return First ? E.AsArc().Pos1 : E.AsArc().Pos2;
  case etCircle: return E.AsCircle().Center + T2DPoint{E.AsCircle().CirRadius, 0};
  case etList: {
    const T2DElemList& l = E.AsList();
    if (l.Count() > 0)
      return ElemEnd(First ? *l.First() : *l.Last(), First);
    return {};
  }
  default: return {};
  }
}

// A plain difference without wrap-around at a full turn. That is enough here, because callers
// compare only with a quarter, a half and three quarters of a turn.
bool NearAngle(double A, double B) { return std::abs(A - B) < Eps; }

// One quarter turn of the base sides with the view: left to bottom, bottom to right,
// right to top, top to left.
TSizedBase TurnBase(TSizedBase Base)
{
  // The four side bits are cleared in out but tested in Base, so a bit moved by one test is not
  // moved again by the next. Left and bottom together become bottom and right.
  TSizedBase out = Base & ~(SizedBit(sLeft) | SizedBit(sRight) | SizedBit(sTop) | SizedBit(sBottom));
  if (HasSide(Base, sLeft))
    out |= SizedBit(sBottom);
  if (HasSide(Base, sBottom))
    out |= SizedBit(sRight);
  if (HasSide(Base, sRight))
    out |= SizedBit(sTop);
  if (HasSide(Base, sTop))
    out |= SizedBit(sLeft);
  return out;
}

TSizedBase SwapSides(TSizedBase Base, TSizedGroup A, TSizedGroup B)
{
  // With both sides set, or neither, the result equals Base; with A alone set, only B remains of
  // the two.
  TSizedBase out = Base & ~(SizedBit(A) | SizedBit(B));
  if (HasSide(Base, A))
    out |= SizedBit(B);
  if (HasSide(Base, B))
    out |= SizedBit(A);
  return out;
}

// Distance to the segment, not to its endless line: the foot of the perpendicular is clamped to
// the ends. For A (0,0), B (10,0) and P (13,4), t is 1.3, clamped to 1, and the distance is 5. A
// segment of almost no length counts as the point A.
double SegmentDistance(const T2DPoint& P, const T2DPoint& A, const T2DPoint& B)
{
  const double dx = B.x - A.x, dy = B.y - A.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 < EpsSmall ? 0 : ((P.x - A.x) * dx + (P.y - A.y) * dy) / len2;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(P.x - (A.x + t * dx), P.y - (A.y + t * dy));
}

} // namespace

// ---- TContourDrawer

TContourDrawer::TContourDrawer(TCachedFragments* Fragments) : FFragments(Fragments) {}

TContourDrawer::~TContourDrawer() = default;

// The size and callout groups are filled anew by each Draw, so they go together with the buffer;
// left in place, a second Draw would add the same groups again.
void TContourDrawer::Clear()
{
  TCustomItemDrawer::Clear();
  FSizesList.Clear();
  FTextedHolesList.Clear();
}

// Holes are copied, but the coordinate-table entries are copied as pointers, so both drawers refer
// to the same table and it must outlive them both. Bounds are not taken over; they come from the
// next Draw.
void TContourDrawer::Assign(const TContourDrawer& Source)
{
  if (&Source == this)
    return;
  SetContWithButts(Source.FContWithButts);
  SetContWithOutButts(Source.FContWithOutButts);
  FPanelLowZ = Source.FPanelLowZ;
  FPanelHighZ = Source.FPanelHighZ;
  SetAllHoles(HolesOf(Source.FAllHoles));
  SetAllHolesNumbers(Source.FAllHolesNumbers);
  SetCutList(Source.FCutList);
  SetButtList(Source.FButtList);
  SetPlasticList(Source.FPlasticList);
  FSizedBase = Source.FSizedBase;
  FTextureOrientation = Source.FTextureOrientation;
  FIsRotated = Source.FIsRotated;
  FPanelLinesColor = Source.FPanelLinesColor;
  FIsFrontSide = Source.FIsFrontSide;
  FAdditionalData.Assign(Source.FAdditionalData);
}

void TContourDrawer::SetContWithButts(const T2DElemList& Source)
{
  if (&Source != &FContWithButts)
    CopyList(FContWithButts, Source);
}

void TContourDrawer::SetContWithOutButts(const T2DElemList& Source)
{
  if (&Source != &FContWithOutButts)
    CopyList(FContWithOutButts, Source);
}

void TContourDrawer::SetAllHoles(const TDrilledHoles& Source)
{
  // The callout groups point into the old holes.
  FTextedHolesList.Clear();
  // The copies are made before the old holes are freed, because Source may point into FAllHoles
  // itself.
  TDrillHoleList copies;
  for (const TDrilledHole* h : Source)
    copies.Add(h->MakeCopy());
  FAllHoles.Clear();
  FAllHoles.AddList(copies);
}

// Entries pair with holes by index, so this list has to follow the order given to SetAllHoles.
// Replacing the holes does not touch it; set both together.
void TContourDrawer::SetAllHolesNumbers(const TDrilledHoles& Source) { FAllHolesNumbers = Source; }

void TContourDrawer::SetButtList(const TDrButtList& Source)
{
  if (&Source != &FButtList)
    FButtList.AddList(Source);
}

void TContourDrawer::SetCutList(const TDrCutList& Source)
{
  if (&Source != &FCutList)
    FCutList.AddList(Source);
}

void TContourDrawer::SetPlasticList(const TFurnPlasticList& Source)
{
  if (&Source != &FPlasticList)
    FPlasticList.Assign(Source);
}

void TContourDrawer::TransformData(TSortAxis AMirrorAxis, double AngR)
{
  // One matrix serves contours, hole contours, grooves and bands, so that they stay in register.
  // Bands refer to contour elements by index, which is why the two are transformed together.
  const T2DMatrix m2 = TDrawingCalc::GetMirror2DMatrixNorm(AMirrorAxis, AngR);
  TransformElemList(FContWithButts, m2, AMirrorAxis);
  TransformElemList(FContWithOutButts, m2, AMirrorAxis);
  for (int i = 0; i < FAllHoles.Count(); ++i)
    if (T2DElemList* c = FAllHoles[i]->Contour())
      c->Transform(m2);
  // The 3D matrix mirrors before it turns, the 2D one after: the holes take the turn
  // and the mirror as two steps, so that they stay where the contour puts its edges.
  const TDrilledHoles holes = HolesOf(FAllHoles);
  TDrawingCalc::TransformHoles(TDrawingCalc::GetMirror3DMatrix(sNone, AngR), holes);
  TDrawingCalc::TransformHoles(TDrawingCalc::GetMirror3DMatrix(AMirrorAxis, 0), holes);
  FCutList.Transform(m2, AMirrorAxis);
  FButtList.Transform(m2, AMirrorAxis);

  // A mirrored view shows the panel from its other side, so depth changes sign and the limits
  // trade places: a range of 0 to 16 becomes -16 to 0. Facings change sides for the same reason. A
  // turn alone leaves all of this as it was.
  if (AMirrorAxis != sNone) {
    const double low = std::min(-FPanelHighZ, -FPanelLowZ);
    const double high = std::max(-FPanelHighZ, -FPanelLowZ);
    FPanelLowZ = low;
    FPanelHighZ = high;
    for (int i = 0; i < FPlasticList.Count(); ++i) {
      TFurnPlastic& p = *FPlasticList.Plastics(i);
      p.Side = p.Side != fpfFront ? fpfFront : fpfBack;
    }
    FIsFrontSide = !FIsFrontSide;
  }

  const double a = TDrawingCalc::AngleNormalize(AngR);
  // Toggled, not set: two quarter turns in separate calls cancel out. A half turn changes neither
  // the flag nor the texture direction.
  if (NearAngle(a, Pi / 2) || NearAngle(a, 3 * Pi / 2)) {
    FIsRotated = !FIsRotated;
    if (FTextureOrientation == ftoHorizontal)
      FTextureOrientation = ftoVertical;
    else if (FTextureOrientation == ftoVertical)
      FTextureOrientation = ftoHorizontal;
  }
  // Stays 0 for an angle that is no multiple of a quarter turn; the base sides are then not
  // turned, although the contour is.
  int turns = 0;
  if (NearAngle(a, Pi / 2))
    turns = 1;
  else if (NearAngle(a, Pi))
    turns = 2;
  else if (NearAngle(a, 3 * Pi / 2))
    turns = 3;
  // Example: base left and bottom, a quarter turn and a mirror on sAxisX in one call. The turn
  // gives bottom and right, the swap of left and right then gives bottom and left.
  for (int i = 0; i < turns; ++i)
    FSizedBase = TurnBase(FSizedBase);
  // The matrix turns first and mirrors afterwards; the base sides do the same, so that
  // a mirror and a quarter turn in one call leave them where the contour's edges went.
  if (AMirrorAxis == sAxisX)
    FSizedBase = SwapSides(FSizedBase, sLeft, sRight);
  else if (AMirrorAxis == sAxisY)
    FSizedBase = SwapSides(FSizedBase, sTop, sBottom);
}

void TContourDrawer::ContourGabarits(TBoundRect2P& Out) const { Out = ListGabarits(FContWithButts); }

void TContourDrawer::ContourCropGabarits(TBoundRect2P& Out) const { Out = ListGabarits(FContWithOutButts); }

void TContourDrawer::GetFRGItems(ITableFGR& TableFGR, bool OnlyBlind) const
{
  FillHolesFRGTable(HolesOf(FAllHoles), TableFGR, OnlyBlind);
}

bool TContourDrawer::HoleShown(const TDrilledHole& Hole) const
{
  return IsCheckedHole(Hole) || Adv().FastFilter.DrawUnChecked;
}

// Null when the list of table entries is shorter than the hole list, so a view without a
// coordinate table can still be drawn.
const TDrilledHole* TContourDrawer::TableEntry(int HoleIndex) const
{
  return HoleIndex >= 0 && HoleIndex < static_cast<int>(FAllHolesNumbers.size())
             ? FAllHolesNumbers[static_cast<size_t>(HoleIndex)]
             : nullptr;
}

// The blank's bounds are measured only when the blank contour is drawn. Without it they are zero
// or left from an earlier Draw, so the finished outline has to serve.
const TBoundRect4P& TContourDrawer::SizingBounds() const
{
  return Options().DrawFastOtKromki || Adv().ContourBlankType == cbtNotDraw ? FBoundsWithButts : FBoundsWithOutButts;
}

void TContourDrawer::Draw()
{
  Clear();
  const TCreateDrawingsParamsDrawing& options = Options();
  const TCreateDrawingsParamsDrawingAdvanced& adv = options.Advanced;
  const bool blank = adv.ContourBlankType != cbtNotDraw;
  if (blank)
    DrawBlankContour();
  DrawPartContour();
  // Taken while the buffer holds nothing but the contours, before dimensions and hole symbols
  // enlarge it. DrawGabaritSizes widens these bounds later.
  FBoundsAll = Extremes(DrBufer());
  if (adv.DrawSizesForArcCircle && blank)
    TSizeDrawer::DrawSizesContour(FContWithOutButts, DrBufer());
  // Fills FSizesList and FTextedHolesList, which the next two steps read; it must run even when no
  // hole symbol is visible.
  DrawAndSizesHoles();
  if (options.DrawFastSizes) {
    // The colour is global editor state, so it is set right before the dimensions that use it.
    Editor().ColorTek = LineColor(2);
    DrawHolesSizes(FSizesList, FSizedBase, SizingBounds(), DrBufer(), FBoundsAll);
  }
  if (adv.HoleSpecznaksDraw != hsdNone)
    DrawTextedHolesSpecznaks(FTextedHolesList, SizingBounds(), FSizedBase, DrBufer(), FSizesList);
  if (options.GabaritSize != gsNone)
    DrawGabaritSizes();
  // Comes after the dimensions because DrawButts passes on the extents of all that has been drawn
  // up to then.
  if (adv.ButtsDrawType != bdNone)
    DrawButts();
  DrawCuts();
  if (adv.DrawTexturDirection && FTextureOrientation != ftoNone)
    DrawTexturDirection();
  if (CreateDrawingsParams().Mode() == TDrawingMode::dmContourEditor && adv.DrawSideText && !FIsFrontSide)
    DrawSideText();
  // Has to stay last: it reuses FSizesList, which wipes the chains of this view, and it places the
  // end views against the finished drawing.
  if (FMainView && adv.DrawTorecViews)
    DrawTorecViews();
}

void TContourDrawer::DrawBlankContour()
{
  const int lt = Adv().ContourLineType;
  {
    // The inner scope ends the write guard before the bounds are read below, so the finished block
    // is measured.
    TOblWriteGuard block = NewBlock(DrBufer(), TranslateText("Контур заготовки"), false);
    AddElements(block.Target(), FContWithOutButts, lt, LineColor(lt));
  }
  FBoundsWithOutButts = LastBlockExtremes(DrBufer());
}

void TContourDrawer::DrawPartContour()
{
  // The tags are set and the list is sorted before GetElemButts is asked, with the same flag in
  // both calls. DrawButts repeats this with its own flag, so neither step relies on the state the
  // other left.
  FButtList.SetButtsTags(true);
  FButtList.SortByTag();
  const int buttsLt = Adv().ButtsLineType;
  {
    TOblWriteGuard block = NewBlock(DrBufer(), TranslateText("Контур детали"), false);
    TDrButtList butts;
    for (int i = 0; i < FContWithButts.Count(); ++i) {
      const T2DElement& e = *FContWithButts[i];
      FButtList.GetElemButts(butts, i, true);
      if (butts.Count() == 0) {
        AddElement(block.Target(), e, 1, FPanelLinesColor, -1);
        continue;
      }
      // Bands on one element add up to a single thick line: 0.4 and 2 give 2.4. An element without
      // bands is drawn above as a plain panel line instead.
      double thickness = 0;
      for (int k = 0; k < butts.Count(); ++k)
        thickness += butts.Items(k).Butt().Thickness;
      AddElement(block.Target(), e, buttsLt, LineColor(buttsLt), thickness);
    }
  }
  FBoundsWithButts = LastBlockExtremes(DrBufer());
}

void TContourDrawer::DrawAndSizesHoles()
{
  TDrilledHoles holes;
  THoleType::GetHolesType(HolesOf(FAllHoles), holes, THoleType::IsAnyHole);
  TBoundRect2P r;
  ContourGabarits(r);
  // Set before the loop, since the hole drawer reads it through the pointer to FAdditionalData.
  // For the same reason the table entry changed inside the loop reaches the drawer without being
  // passed.
  FAdditionalData.ContourCenter = r.Center();
  THoleDrawer drawer(FFragments);
  drawer.FData = &FAdditionalData;
  for (int i = 0; i < FAllHoles.Count(); ++i) {
    const TDrilledHole* h = FAllHoles[i];
    if (!HoleShown(*h))
      continue;
    // One drawer serves all holes; without clearing, each hole would be appended again together
    // with every later one.
    drawer.Clear();
    FAdditionalData.HoleAddrInTableCoord = TableEntry(i);
    drawer.FHole = h;
    drawer.Draw();
    drawer.DrawTo(DrBufer());
  }
  // Reset so that no later user of FAdditionalData takes the last hole's table entry for its own.
  FAdditionalData.HoleAddrInTableCoord = nullptr;
  std::vector<std::string> names;
  const std::vector<std::string>* fastNames = nullptr;
  if (FAdditionalData.DrawingObj) {
    // The names are kept in this local because fastNames only points to them. Without a drawing
    // object the pointer stays null and the grouping runs without names.
    names = FAdditionalData.DrawingObj->FastNames();
    fastNames = &names;
  }
  SetSizes(holes, fastNames);
  SetSpecznaks(holes, fastNames);
}

void TContourDrawer::SetSizes(const TDrilledHoles& Holes, const std::vector<std::string>* FastNames)
{
  // Gives a group one entry on each base side: with left and bottom set, a group goes into two
  // size groups. A view without base sides gets no hole chains at all.
  const auto addSize = [&](const TDrilledHoles& Group) {
    for (TSizedGroup side : {sTop, sBottom, sRight, sLeft}) {
      if (!HasSide(FSizedBase, side))
        continue;
      // A fresh copy for each side, so that whatever AddSizeFromHoles does to the list for one
      // side cannot affect the next.
      TDrilledHoles list = Group;
      FSizesList.GetSizesGroup(side)->AddSizeFromHoles(list);
    }
  };
  const TDrillHoleListHelper helper(Holes);
  switch (Options().HoleGroupStyle) {
  // Without grouping all holes share one chain; the check keeps an empty group out of the size
  // lists.
  case hgsNone:
    if (!Holes.empty())
      addSize(Holes);
    break;
  case hgsFastener:
    helper.GroupBy_Diam_Depth_Fast_Type(addSize, FastNames);
    break;
  case hgsHole:
    helper.GroupBy_Diam_Depth_Type(addSize);
    break;
  }
}

void TContourDrawer::SetSpecznaks(const TDrilledHoles& Holes, const std::vector<std::string>* FastNames)
{
  const THoleSpecznaksDraw mode = Adv().HoleSpecznaksDraw;
  if (mode == hsdNone)
    return;
  TDrillHoleListHelper(Holes).GroupBy_Diam_Depth_Fast_Type(
      [&](const TDrilledHoles& Group) {
        // The first hole speaks for the whole group. Even hsdBoth takes only blind and through
        // holes, so a group with another drill mode gets no callout.
        const THoleDrillMode m = Group.front()->DrillMode();
        const bool take = (mode == hsdBlind && m == hdmBlind) || (mode == hsdThrough && m == hdmThrough) ||
                          (mode == hsdBoth && (m == hdmBlind || m == hdmThrough));
        if (take)
          FTextedHolesList.AddHolesGroup(Group);
      },
      FastNames);
}

void TContourDrawer::DrawGabaritSizes()
{
  // The blank can be dimensioned only if it was drawn, because its bounds are not measured
  // otherwise; in that case the finished outline is used even when gsBlank is chosen.
  const bool blankRect = Adv().ContourBlankType != cbtNotDraw && Options().GabaritSize == gsBlank;
  const TBoundRect4P r = blankRect ? FBoundsWithOutButts : FBoundsWithButts;
  Editor().ColorTek = LineColor(2);
  // Each side moves out by the height of its hole chains, so the overall dimension lies beyond
  // them: a left edge at 0 with chains 20 high moves to -20. The wider bounds are kept, and the
  // texture arrows and the side text are placed in them afterwards.
  FBoundsAll.Left.x -= FSizesList.LeftList().GetAllSizeHeight(true, false);
  FBoundsAll.Right.x += FSizesList.RightList().GetAllSizeHeight(true, true);
  FBoundsAll.Top.y += FSizesList.TopList().GetAllSizeHeight(true, false);
  FBoundsAll.Bottom.y -= FSizesList.BottomList().GetAllSizeHeight(true, true);
  const TSizedBase pos = FSizesList.GetGabSizesPos();
  // The horizontal dimension goes below unless the top is asked for, and the vertical one goes
  // left unless the right is.
  const double lineY = HasSide(pos, sTop) ? FBoundsAll.Top.y : FBoundsAll.Bottom.y;
  TSizeDrawer::DrawLineRazmer(DrBufer(), r.Left, r.Right, {(r.Left.x + r.Right.x) / 2, lineY}, false);
  const double lineX = HasSide(pos, sRight) ? FBoundsAll.Right.x : FBoundsAll.Left.x;
  TSizeDrawer::DrawLineRazmer(DrBufer(), r.Bottom, r.Top, {lineX, (r.Bottom.y + r.Top.y) / 2}, false);
}

void TContourDrawer::DrawButts()
{
  // Shared by all elements of this pass, so that band numbers run on from element to element; a
  // new Draw starts numbering afresh.
  TButtHelperData data;
  data.Bounds = FBoundsWithButts;
  data.BoundsAll = Gabarits();
  data.AOblBufer = &DrBufer();
  data.ForDrawing = Adv().ButtsSPCPositionForDrawing;
  // DrawPartContour passes true in every mode. In dmDefault the flag is false here, so an element
  // drawn there as banded may get no mark.
  const bool withInvisible = CreateDrawingsParams().Mode() != TDrawingMode::dmDefault;
  FButtList.SetButtsTags(withInvisible);
  FButtList.SortByTag();
  TDrButtList butts;
  for (int i = 0; i < FContWithButts.Count(); ++i) {
    FButtList.GetElemButts(butts, i, withInvisible);
    if (butts.Count() > 0)
      TButtHelper::Draw(data, butts);
  }
}

void TContourDrawer::DrawCuts()
{
  for (int i = 0; i < FCutList.Count(); ++i) {
    TDrCut& cut = FCutList[i];
    cut.Draw(FPanelLinesColor);
    cut.DrawTo(DrBufer());
  }
}

void TContourDrawer::DrawTexturDirection()
{
  TTexturDirectionDrawer arrows;
  arrows.Rect = FBoundsAll;
  arrows.TextureOrientation = FTextureOrientation;
  arrows.DrawAsArrows();
  arrows.DrawTo(DrBufer());
}

void TContourDrawer::DrawSideText()
{
  TTextDrawer::DrawText(DrBufer(), TranslateText("Перевернута"), FBoundsAll.Center(), H(), taCenter, alClient);
}

// Adds a view of each side of the contour's bounding rectangle that carries edge holes. Each is
// built in a buffer of its own, at a position taken from the z range, and then moved beside the
// main view.
void TContourDrawer::DrawTorecViews()
{
  const TCreateDrawingsParamsDrawingAdvanced& adv = Adv();
  const bool projection = adv.DrawTorecViewsProjection;
  const double e = projection ? 1 : -1;
  const double middleZ = (FPanelLowZ + FPanelHighZ) / 2;
  TBoundRect2P r;
  ContourGabarits(r);
  struct TEdge {
    T2DPoint A, B;
    int Code;
  };
  // Code chooses both the formulas below and, cast to TAlign, where the view is placed, so its
  // numbers must agree with that enumeration. The projection option swaps the codes of opposite
  // edges.
  const TEdge edges[] = {{r.BottomLeft, r.BottomRight(), projection ? 2 : 1},
                         {r.TopLeft(), r.TopRight, projection ? 1 : 2},
                         {r.BottomLeft, r.TopLeft(), projection ? 3 : 4},
                         {r.BottomRight(), r.TopRight, projection ? 4 : 3}};
  std::vector<std::string> names;
  const std::vector<std::string>* fastNames = nullptr;
  if (FAdditionalData.DrawingObj) {
    names = FAdditionalData.DrawingObj->FastNames();
    fastNames = &names;
  }
  for (const TEdge& edge : edges) {
    // Tests against the sides of the bounding rectangle, so a hole on a slanted or inner edge does
    // not count, while one in a corner belongs to two edges. With the option set, holes at
    // mid-thickness are left out: for a range of 0 to 16, one at z 8 is dropped and one at z 5
    // stays.
    const auto onEdge = [&](const TDrilledHole& h) {
      const TVector3d& p = h.Position();
      if (SegmentDistance({p.x, p.y}, edge.A, edge.B) >= Eps)
        return false;
      return !adv.DrawTorecViewsForHolesNotCenterOnly || std::abs(p.z - middleZ) >= Eps;
    };
    // Hidden holes count here too; a side that has nothing else is dropped later, when no chain
    // comes out of it.
    bool needed = false;
    for (int i = 0; i < FAllHoles.Count() && !needed; ++i)
      needed = onEdge(*FAllHoles[i]);
    if (!needed)
      continue;

    const int k = edge.Code;
    T2DPoint mn{}, mx{};
    // The signs of e and Code cancel out, so the option changes the placing and not the face:
    // bottom and left edges run along +z, top and right ones along -z. For z from 0 to 16 the
    // bottom face spans y 0 to 16 and the top face -16 to 0. The hole positions below must use the
    // same signs.
    if (k == 1 || k == 2) {
      const double sign = k == 1 ? -e : e;
      mn = {r.BottomLeft.x, std::min(sign * FPanelLowZ, sign * FPanelHighZ)};
      mx = {r.TopRight.x, std::max(sign * FPanelLowZ, sign * FPanelHighZ)};
    } else {
      const double sign = k == 3 ? e : -e;
      mn = {std::min(sign * FPanelLowZ, sign * FPanelHighZ), r.BottomLeft.y};
      mx = {std::max(sign * FPanelLowZ, sign * FPanelHighZ), r.TopRight.y};
    }
    TCustomItemDrawer scratch;
    {
      const int lt = adv.ContourLineType;
      TOblWriteGuard block = NewBlock(scratch.DrBufer(), TranslateText("Вид торца"), false);
      T2DElemList face;
      face.AddRectangle(mn, mx);
      AddElements(block.Target(), face, lt, LineColor(lt));
    }
    // Measured before the holes are added, so the chains start from the face outline and not from
    // a symbol that reaches beyond it.
    const TBoundRect4P faceBounds = Extremes(scratch.DrBufer());

    // A separate copy, because the centre and the table entry differ for the face while the main
    // view's data must stay unchanged.
    TContourDrawerAddData data;
    data.Assign(FAdditionalData);
    data.TableCoord = FAdditionalData.TableCoord;
    data.ContourCenter = {(mn.x + mx.x) / 2, (mn.y + mx.y) / 2};
    THoleDrawer drawer(FFragments);
    drawer.FData = &data;
    TDrillHoleList moved;
    for (int i = 0; i < FAllHoles.Count(); ++i) {
      const TDrilledHole& h = *FAllHoles[i];
      if (!onEdge(h) || !HoleShown(h))
        continue;
      std::unique_ptr<TDrilledHole> copy = h.MakeCopy();
      // The contour lies in the plane of the panel and has no place in the end view.
      copy->SetContour(nullptr);
      const TVector3d p = h.Position();
      // Depth becomes the coordinate across the face and the old in-plane coordinate becomes the
      // new depth. On the bottom edge a hole at (100, 0, 5) moves to (100, 5, 0), inside the face
      // spanned above.
      switch (k) {
      case 1: copy->SetPosition({p.x, -e * p.z, p.y}); break;
      case 2: copy->SetPosition({p.x, e * p.z, p.y}); break;
      case 3: copy->SetPosition({e * p.z, p.y, p.x}); break;
      default: copy->SetPosition({-e * p.z, p.y, p.x}); break;
      }
      copy->SetDirection({0, 0, -1});
      drawer.Clear();
      // Looked up by the index of the original hole, so the end view refers to the same table
      // entry as the main view.
      data.HoleAddrInTableCoord = TableEntry(i);
      drawer.FHole = copy.get();
      drawer.Draw();
      drawer.DrawTo(scratch.DrBufer());
      // The list keeps the copies alive beyond the loop, as endHoles only points to them.
      moved.Add(std::move(copy));
    }

    // The main view's chains are already in the buffer, so the list is free for reuse; clearing
    // also removes the chains of the previous face.
    FSizesList.Clear();
    TDrilledHoles endHoles = HolesOf(moved);
    SetSizes(endHoles, fastNames);
    if (Options().DrawFastSizes)
      DrawHolesSizes(FSizesList, FSizedBase, faceBounds, scratch.DrBufer(), faceBounds);
    // A face without chains is discarded along with its scratch buffer, so end views also depend
    // on the base sides being set.
    if (FSizesList.Count() == 0)
      continue;
    T2DPoint shift{};
    // The gap is a sheet length turned into a model length: with H() at 3 and a scale of 0.1 it is
    // 60. Faces placed earlier are already part of this drawer's buffer.
    TDrawersAligner::MoveItemOffset(*this, scratch, shift, false, 0, 2 * H() / S(), static_cast<TAlign>(k));
    scratch.DrBufer().MoveElements(shift.x, shift.y, false);
    scratch.DrawTo(DrBufer());
  }
}

// ---- TContourDrawers

TContourDrawers::TContourDrawers(bool AOwnObjects, TCachedFragments* Fragments) : FOwnObjects(AOwnObjects)
{
  if (!FOwnObjects)
    return;
  FLeftDrawer.Set(std::make_unique<TContourDrawer>(Fragments));
  FRightDrawer.Set(std::make_unique<TContourDrawer>(Fragments));
  FBottomDrawer.Set(std::make_unique<TContourDrawer>(Fragments));
}

TContourDrawers::~TContourDrawers() = default;

void TContourDrawers::Assign(const TCustomItemDrawer& Src)
{
  const auto* src = dynamic_cast<const TContourDrawers*>(&Src);
  if (!src || src == this)
    return;
  const auto assign = [](TSlot& To, const TSlot& From) {
    // Copies into the drawer already here instead of rebinding the slot, so a drawer set by
    // reference is changed for its owner as well.
    if (To.Ref && From.Ref)
      To.Ref->Assign(*From.Ref);
  };
  assign(FLeftDrawer, src->FLeftDrawer);
  assign(FRightDrawer, src->FRightDrawer);
  assign(FBottomDrawer, src->FBottomDrawer);
}

void TContourDrawers::Draw()
{
  Clear();
  for (const TSlot* slot : {&FLeftDrawer, &FRightDrawer, &FBottomDrawer})
    if (slot->Ref)
      slot->Ref->DrawTo(DrBufer());
}

// ---- TPanelBentViewDrawer

TPanelBentViewDrawer::TPanelBentViewDrawer() = default;

TPanelBentViewDrawer::~TPanelBentViewDrawer() = default;

void TPanelBentViewDrawer::Assign(const TCustomItemDrawer& Src)
{
  if (const auto* src = dynamic_cast<const TPanelBentViewDrawer*>(&Src); src && src != this)
    SetBentContour(src->FBentContour);
}

void TPanelBentViewDrawer::SetBentContour(const T2DElemList& Value)
{
  if (&Value != &FBentContour)
    CopyList(FBentContour, Value);
}

void TPanelBentViewDrawer::Transform(TSortAxis Axis, double AngR)
{
  TransformElemList(FBentContour, TDrawingCalc::GetMirror2DMatrixNorm(Axis, AngR), Axis);
}

void TPanelBentViewDrawer::Draw(const TFurnPanel& APanel)
{
  // The sign turns the offsets to the side the panel's thickness lies on, seen from the base line.
  const double sigma = APanel.BentDirection() == fpfBack ? -1 : 1;
  const double thickness = APanel.Thickness();
  // Every line is offset from the base contour itself, not from the line before it, so errors do
  // not add up over several facings.
  const auto offsetCopy = [&](double Offs) {
    auto list = std::make_unique<T2DElemList>();
    list->AddList(FBentContour, true);
    if (std::abs(Offs) > EpsSmall)
      TDrawingCalc::EkvidistContour(*list, Offs);
    return list;
  };
  T2DElemList outline;
  std::unique_ptr<T2DElemList> sideA = offsetCopy(0);
  std::unique_ptr<T2DElemList> sideB = offsetCopy(sigma * thickness);
  outline.AddList(*sideA, true);
  outline.AddList(*sideB, true);
  // Running offsets of the outermost line on each side. With thickness 16 and sigma 1, a facing of
  // 0.8 with an interlayer of 0.2 moves a from 0 to -1 when it is on the back, or b from 16 to 17
  // otherwise. The order of the facings is thus their order outwards.
  double a = 0, b = sigma * thickness;
  const TFurnPlasticList& facings = APanel.Plastics();
  for (int i = 0; i < facings.Count(); ++i) {
    const TFurnPlastic& p = *facings.Plastics(i);
    const double step = sigma * (p.Thickness + APanel.InterlayerThickness());
    if (p.Side == fpfBack) {
      a -= step;
      sideA = offsetCopy(a);
      outline.AddList(*sideA, true);
    } else {
      b += step;
      sideB = offsetCopy(b);
      outline.AddList(*sideB, true);
    }
  }
  // By now sideA and sideB are the outermost lines, so the end lines close the section over all
  // facings. The check protects First and Last from an empty contour.
  if (sideA->Count() > 0 && sideB->Count() > 0) {
    const T2DPoint aStart = ElemEnd(*sideA->First(), true), aEnd = ElemEnd(*sideA->Last(), false);
    const T2DPoint bStart = ElemEnd(*sideB->First(), true), bEnd = ElemEnd(*sideB->Last(), false);
    // The pairing goes by distance, so that the two end lines do not cross should one line run
    // opposite to the other.
    const bool startToStart = PointDistance2D(aStart, bStart) <= PointDistance2D(aStart, bEnd);
    outline.AddLine(aStart, startToStart ? bStart : bEnd);
    outline.AddLine(aEnd, startToStart ? bEnd : bStart);
  }

  TOblWriteGuard block = NewBlock(DrBufer(), TranslateText("Вид гнутой панели"), false);
  TOblBufer& target = block.Target();
  AddElements(target, outline, 1, ColorToPColor(TDrawingObjHelper::ObjColor(APanel)));
  TSizeDrawer::DrawSizesContour(FBentContour, target);
  Pnt p1{}, p2{};
  target.Gabarit(p1, p2);
  const double s = S();
  // Gabarit gives scaled lengths and the text position is in model lengths, hence the division. At
  // scale 0.1 a top edge at 50 puts the caption at 500 + 30 = 530.
  const T2DPoint at{(p1.xp + p2.xp) / 2 / s, p2.yp / s + 3 / s};
  TTextDrawer::DrawText(target, TranslateText("Вид гнутой панели"), at, H(), taCenter, alBottom);
}

// ---- TTexturDirectionDrawer

void TTexturDirectionDrawer::DrawAsArrows()
{
  TOblWriteGuard block = NewBlock(DrBufer(), TranslateText("Направление текстуры"), false);
  const double left = Rect.Left.x, right = Rect.Right.x, top = Rect.Top.y, bottom = Rect.Bottom.y;
  const double w = right - left, h = top - bottom;
  const T2DPoint c{(left + right) / 2, (top + bottom) / 2};
  const TPColor grey = MakePColor(RgbColor(0x80, 0x80, 0x80), false);
  const auto arrow = [&](const T2DPoint& A, const T2DPoint& B) {
    AddLin(block.Target(), TLinSpec{.Color = grey,
                                    .LineType = 2,
                                    .Seg = {ToPnt(A), ToPnt(B)},
                                    .EndStyle = 1,
                                    .StartStyle = 1});
  };
  // The arrows take the middle third of the area, a tenth of the other extent to each side of the
  // centre. In an area of 600 by 300 from the origin, horizontal arrows run from x 200 to 400 at y
  // 180 and 120. With ftoNone no arrow is added.
  if (TextureOrientation == ftoHorizontal) {
    for (double y : {c.y + h / 10, c.y - h / 10})
      arrow({left + w / 3, y}, {right - w / 3, y});
  } else if (TextureOrientation == ftoVertical) {
    for (double x : {c.x + w / 10, c.x - w / 10})
      arrow({x, bottom + h / 3}, {x, top - h / 3});
  }
}
