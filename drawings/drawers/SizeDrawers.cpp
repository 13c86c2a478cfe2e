/*
 * Draws linear, aligned, diameter and radius dimensions into a buffer of drawing elements, and
 * lays out the rows of hole dimensions around a part with their notes. Control runs from
 * DrawHolesSizes through DrawGroupSizes and DrawSizeChain to DrawFastSize, which adds one step per
 * hole in the chain or common-line style. All drawers share the state in Editor(): BeginDimension
 * resets its flags, the layout calls leave the measured value and line in Dim.PrimitivTek, and the
 * text is then made from them. Whether a step joins the one before it is also kept there, so
 * ResetChain must run before the first step of a new chain.
 */
#include "drawings/drawers/SizeDrawers.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/ElemContours.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/dimensions/DimensionLayout.h"
#include "draftcmds/dimensions/DimensionLines.h"
#include "draftcmds/dimensions/DimensionPoints.h"
#include "draftcmds/dimensions/DimensionText.h"
#include "draftcmds/signs/LeaderSigns.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "geometry/ElemList2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using DrawingRules::TDrawingCalc;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int ThinLine = 2, AuxLine = 10;
// The tests "style < 3" and "a < 3" below let both arrow styles through and keep Dot out, so a
// setting of Dot is never exchanged for arrows.
constexpr uint16_t ArrowInside = 1, ArrowOutside = 2, Dot = 4;
// The linear styles of the engine: a chain of adjacent dimensions, one common line.
constexpr uint8_t ChainStyle = 2, CommonLineStyle = 3;

Pnt ToPnt(const T2DPoint& P) { return {P.x, P.y}; }
// A step of length L in the direction A.
Pnt Along(double A, double L) { return {L * std::cos(A), L * std::sin(A)}; }

// The drafting scale of the context a dimension is built in; the public drawers read
// it once and hand it on.
double Mstb(const TEditorContext& C) { return C.Drafting.MstbTek; }

// Looked up again at each call, so a change of the active set takes effect with the next
// dimension.
const TCreateDrawingsParamsDrawing& Options() { return ActiveSet().Drawing; }

// What every dimension starts from: no fit code, no shelf of the parameters, the
// colour of thin lines, and the builder set for the kind.
void BeginDimension(TEditorContext& C, uint8_t Kind, uint8_t Subtype, bool Parallel)
{
  // These fields live in the shared context and outlast a dimension. DrawDiamRazmer, for one,
  // leaves DimOnShelf set, and the next dimension would inherit it without this reset. PrimitivTek
  // is left alone on purpose of the chains: its npr and tns carry over from step to step.
  C.Drafting.ParRaz.Kwalitet.clear();
  C.Drafting.ParRaz.polka = false;
  C.ColorTek = C.Drafting.LineColors[ThinLine];
  TDimBuilderState& b = C.Dim;
  b.DimKind = Kind;
  b.DimSubtype = Subtype;
  b.DimParallel = Parallel;
  b.DimFramed = false;
  b.DimOnShelf = false;
  b.DimTextAlong = false;
  b.DimLeaderToCentre = false;
  b.DimValueKept = false;
}

// The composed text of Value measured and made the builder's first text.
void SetText(TEditorContext& C, int Kind, int Attr, double Value, int Star)
{
  // Star is -1 for no star and 0 for a star, the same code that ParamsOf stores as Mark; callers
  // pass one value to both so that text and parameters agree.
  SetDimensionTexts(C, ComposeDimensionText(Kind, "", Attr, Value, 0, 0, Star, false, "", "", ""), "");
}

// A dimension the engine wrote nothing into is taken out again.
void DropIfEmpty(TOblBufer& Buf, TRazmer* R)
{
  // Lines, arcs and texts of a dimension are the contents of Structur, so a count of zero means
  // that nothing would be visible.
  if (R->Structur->Count() > 0)
    return;
  // An element that is not in the buffer gives a negative index and is left alone.
  const int i = Buf.IndexOf(R);
  if (i >= 0)
    Buf.Delete(i);
}

TRazmerParams ParamsOf(uint8_t Kind, uint8_t Attr, double Value, int Star)
{
  return TRazmerParams{.Kind = Kind, .Attribute = Attr, .Value = Value, .Mark = static_cast<int8_t>(Star)};
}

// The last line of the dimension standing last in Buf, null when there is none.
TRazmer* LastDimension(TOblBufer& Buf)
{
  // Gives the dimension itself, not one of its lines. The result is also null when the last
  // element of the buffer is of another kind, so callers must test it.
  return Buf.Count() > 0 ? dynamic_cast<TRazmer*>(Buf.Items(Buf.Count() - 1)) : nullptr;
}

// Searches backwards because the chain style treats the line written last as the dimension line,
// the one that carries the arrows. Gives -1 when the dimension holds no line.
int LastLineIndex(const TRazmer& R)
{
  for (int i = R.Structur->Count() - 1; i >= 0; --i)
    if (dynamic_cast<const TLin*>(R.Structur->Items(i)))
      return i;
  return -1;
}

// A nonzero npr means that the next step joins the previous one; ResetChain puts it back to 0.
bool ChainContinues(const TEditorContext& C) { return C.Dim.PrimitivTek.npr != 0; }
void SetChainContinuing(TEditorContext& C) { C.Dim.PrimitivTek.npr = 1; }

// A chain step's first extension line runs from the base to the line position.
TLinearDimPoints PointsOfFastSize(const T2DPoint& Base, const T2DPoint& LinePos, const T2DPoint& HolePoint)
{
  // The line position goes second and the measured hole third, whereas DrawLinear passes both
  // measured points first and the line's foot last.
  return {ToPnt(Base), ToPnt(LinePos), ToPnt(HolePoint)};
}

// The chain style: adjacent dimensions whose arrows turn into dots where two meet.
void DrawChainSize(TEditorContext& C, TOblBufer& Buf, const TLinearDimPoints& Points, bool Star, double Scale)
{
  TDimBuilderState& b = C.Dim;
  // Arrows outside the extension lines do not suit a chain; the setting stays.
  uint16_t style = C.ParRaz80.strraz;
  if (style == ArrowOutside)
    style = ArrowInside;
  bool ok = false;
  // A first pass with the drawing flag false, made before a dimension exists: the arrow style
  // depends on the value it leaves in MIN. The second pass below, with true, uses the chosen
  // styles.
  LayoutLinearDimension(C, Points, false, ArrowInside, Dot, ok);
  const double value = b.PrimitivTek.MIN;
  // A step without length, as between two holes at one coordinate, adds nothing. The chain state
  // stays as it was, so the next hole joins the last step drawn.
  if (!ok || std::abs(value) < Eps)
    return;
  uint16_t a = style, e = style;
  // Arrow lengths are paper sizes, and dividing by the scale turns them into drawing units. With
  // arrows of 4 at scale 0.1 two of them need 80: a step of 50 gets its arrows outside, a step of
  // 100 keeps them inside.
  if (style < 3 && 2 * C.ParRaz80.strrazmm / Scale > value)
    a = e = ArrowOutside;
  if (ChainContinues(C)) {
    // Start style of the previous step, stored below under the same field. It must be read before
    // this step overwrites it.
    const uint16_t prevA = b.PrimitivTek.tns;
    if (prevA == Dot) {
      e = Dot;
    } else if (e == ArrowOutside) {
      // An outside arrow here would run into the neighbouring step, so both steps get a dot where
      // they meet. The previous dimension is already in the buffer, hence its last line is
      // replaced by one with the same colour, geometry and start style but a dot at its end.
      if (TRazmer* prev = LastDimension(Buf)) {
        const int i = LastLineIndex(*prev);
        if (i >= 0) {
          const TElement& l = *prev->Structur->Items(i);
          ReplaceLin(*prev->Structur, i,
                     TLinSpec{.Color = l.ColorEl, .LineType = ThinLine, .Seg = l.View().L, .EndStyle = Dot,
                              .StartStyle = prevA});
        }
      }
      e = Dot;
    }
  }
  // Kept for the next step, which reads it as prevA.
  b.PrimitivTek.tns = a;
  const int star = Star ? 0 : -1;
  // Declared outside the block because r must be destroyed, and the building of the dimension with
  // it, before DropIfEmpty may delete the dimension from the buffer. The other drawers follow the
  // same order.
  TRazmer* made = nullptr;
  {
    auto r = NewRazmer(Buf);
    made = &r.Made();
    SetParamRazmer(*made, ParamsOf(1, 0, value, star));
    LayoutLinearDimension(C, Points, true, a, e, ok);
    SetText(C, 1, 0, b.PrimitivTek.MIN, star);
    LIN l = b.PrimitivTek.L;
    bool shelf = false;
    OrderDimensionLine(C, l, shelf);
    PlaceDimensionTextOnLine(C, l);
    made->gde_nadp = 1;
    made->podtip = ChainStyle;
    made->paral = false;
  }
  DropIfEmpty(Buf, made);
  SetChainContinuing(C);
}

// The common-line style: every dimension from the base, its text along its extension
// line beyond the dimension line. Gives the room the text takes.
double DrawCommonLineSize(TEditorContext& C, TOblBufer& Buf, const TLinearDimPoints& Points, double Scale)
{
  TDimBuilderState& b = C.Dim;
  bool ok = false;
  LayoutLinearDimension(C, Points, false, 0, 0, ok);
  // Measured from the base, not from the previous hole, as every dimension of this style starts
  // there.
  const double value = b.PrimitivTek.MIN;
  uint16_t a = C.ParRaz80.strraz, e = C.ParRaz80.strraz;
  if (a < 3) {
    e = Dot;
    const LIN& prev = b.PrimitivAux.L;
    // Only the stretch beyond the previous dimension line is free for an arrow. With a value of
    // 100 and a previous line of 70 the room is 30; two arrows of 4 at scale 0.1 need 80, so the
    // start becomes a dot too.
    const double room = ChainContinues(C) ? value - PntDistance(prev.pl1, prev.pl2) : value;
    if (2 * C.ParRaz80.strrazmm / Scale >= room)
      a = Dot;
  }
  // The zero height leaves the caller's row height as it is, and the chain state is not touched.
  if (!ok)
    return 0;
  double height = 0;
  TRazmer* made = nullptr;
  {
    auto r = NewRazmer(Buf);
    made = &r.Made();
    SetParamRazmer(*made, ParamsOf(1, 0, value, -1));
    LayoutLinearDimension(C, Points, true, a, e, ok);
    SetText(C, 1, 0, b.PrimitivTek.MIN, -1);
    const LIN l = b.PrimitivTek.L;
    // Paper distance of 6 in drawing units plus the extent of the text. SetText has to come first,
    // since DimTextExtent must belong to this text.
    height = 6 / Scale + b.DimTextExtent;
    LIN text{l.pl2, l.pl1 + Along(PntAngle(l.pl1, l.pl2), height)};
    bool shelf = false;
    OrderDimensionLine(C, text, shelf);
    // The line of the text replaces the measured dimension line in the shared state before the
    // text is placed, so MIN and L are read above and not after this point.
    b.PrimitivTek.L = text;
    PlaceDimensionTextOnLine(C, text);
    made->gde_nadp = 3;
    made->podtip = CommonLineStyle;
    made->paral = false;
  }
  DropIfEmpty(Buf, made);
  SetChainContinuing(C);
  return height;
}

// The engine takes the point where the second extension line meets the dimension
// line; callers give any point the line passes. A line beside the points' span in y
// measures along x, one beside their span in x along y, otherwise the longer side.
T2DPoint LinearLineFoot(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& LinePos)
{
  // Eps widens the span on both sides, so a line position level with one of the points does not
  // count as beyond it.
  const auto outside = [](double V, double A, double B) { return V < std::min(A, B) - Eps || V > std::max(A, B) + Eps; };
  const bool beyondY = outside(LinePos.y, P1.y, P2.y), beyondX = outside(LinePos.x, P1.x, P2.x);
  // For points (0,0) and (100,40) a line through (50,-20) lies beyond y only, so it measures along
  // x and the foot is (100,-20). Through (120,-20) it lies beyond both spans, and the longer side,
  // 100 against 40, decides for x as well; equal sides also give x.
  const bool alongX = beyondY != beyondX ? beyondY : std::abs(P2.x - P1.x) >= std::abs(P2.y - P1.y);
  return alongX ? T2DPoint{P2.x, LinePos.y} : T2DPoint{LinePos.x, P2.y};
}

// The same for a line parallel to P1-P2: the extension lines stand square to it.
T2DPoint AlignedLineFoot(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& LinePos)
{
  // Coinciding points have no direction, and dividing by their distance would fail; the line
  // position is then taken as it stands.
  const double len = PointDistance2D(P1, P2);
  if (len < EpsSmall)
    return LinePos;
  const T2DPoint n{-(P2.y - P1.y) / len, (P2.x - P1.x) / len};
  // Signed distance of the line from P2 along the unit normal n. For P1 (0,0), P2 (30,40) and a
  // line through (0,50), n is (-0.8,0.6), k is 24 + 6 = 30 and the foot is (6,58).
  const double k = (LinePos.x - P2.x) * n.x + (LinePos.y - P2.y) * n.y;
  return {P2.x + k * n.x, P2.y + k * n.y};
}

// A null Value means that the measured length is shown. A given Value changes only the text and
// the stored parameters; the lines still follow P1 and P2.
void DrawLinear(TOblBufer& Buf, const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& LinePos, bool Parallel,
                const double* Value, int Star)
{
  TEditorContext& c = Editor();
  BeginDimension(c, 1, 0, Parallel);
  const TLinearDimPoints points{ToPnt(P1), ToPnt(P2),
                                 ToPnt(Parallel ? AlignedLineFoot(P1, P2, LinePos) : LinearLineFoot(P1, P2, LinePos))};
  TDimBuilderState& b = c.Dim;
  TRazmer* made = nullptr;
  {
    auto r = NewRazmer(Buf);
    made = &r.Made();
    WriteLinearDimensionLines(c, points, true, 0, ThinLine, ThinLine);
    // Text and parameters are added only to a dimension that got lines. Otherwise Structur stays
    // empty and DropIfEmpty removes the dimension.
    if (made->Structur->Count() > 0) {
      const double value = Value ? *Value : b.PrimitivTek.MIN;
      SetParamRazmer(*made, ParamsOf(1, 0, value, Star));
      SetText(c, 1, 0, value, Star);
      LIN l = b.PrimitivTek.L;
      bool shelf = false;
      OrderDimensionLine(c, l, shelf);
      PlaceDimensionTextOnLine(c, l);
      made->gde_nadp = 1;
      made->podtip = 0;
      made->paral = Parallel;
    }
  }
  DropIfEmpty(Buf, made);
}

// Moves a point of the dimension line along the chain to the coordinate of From and keeps its
// distance from the part.
T2DPoint WithAxisCoord(T2DPoint P, TSortAxis Axis, const T2DPoint& From)
{
  if (Axis == sAxisX)
    P.x = From.x;
  else
    P.y = From.y;
  return P;
}

// Absolute, so it holds whether the chain runs up or down the axis from its base.
double AlongAxis(const T2DPoint& A, const T2DPoint& B, TSortAxis Axis)
{
  return Axis == sAxisX ? std::abs(B.x - A.x) : std::abs(B.y - A.y);
}

T2DPoint HoleAt(const TSizePoint& Holes, int I)
{
  const TVector3d& p = Holes[I]->Position();
  return {p.x, p.y};
}

} // namespace

// ---- single dimensions

void TSizeDrawer::DrawLineRazmer(TOblBufer& AOblBufer, const T2DPoint& P1, const T2DPoint& P2,
                                 const T2DPoint& LinePos, bool Star)
{
  DrawLinear(AOblBufer, P1, P2, LinePos, false, nullptr, Star ? 0 : -1);
}

void TSizeDrawer::DrawParallelRazmer(TOblBufer& AOblBufer, const T2DPoint& P1, const T2DPoint& P2,
                                     const T2DPoint& LinePos, double Value)
{
  DrawLinear(AOblBufer, P1, P2, LinePos, true, &Value, -1);
}

void TSizeDrawer::DrawDiamRazmer(TOblBufer& AOblBufer, const OKR& Circle)
{
  TEditorContext& c = Editor();
  BeginDimension(c, 5, 0, false);
  TDimBuilderState& b = c.Dim;
  const double r = Circle.RO, scale = Mstb(c);
  const Pnt centre = Circle.pl1;
  TRazmer* made = nullptr;
  {
    auto d = NewRazmer(AOblBufer);
    made = &d.Made();
    SetParamRazmer(*made, ParamsOf(5, 1, 2 * r, -1));
    // The point towards which the line runs only gives a direction, here left of the centre; its
    // distance of 1 has no meaning.
    WriteRadialDimensionLine(c, TDiameterDimPoints{.Centre = centre, .Radius = r, .Toward = centre - Pnt{1, 0}}, true);
    if (made->Structur->Count() > 0) {
      SetText(c, 5, 1, b.PrimitivTek.MIN, -1);
      bool shelf = false;
      OrderDimensionLine(c, b.PrimitivTek.L, shelf);
      // The leader goes on from the circle at 180 degrees and the shelf further left.
      b.DimOnShelf = true;
      // With a radius of 20 at scale 0.5 the leader ends 20 + 20 = 40 left of the centre, thus 20
      // outside the circle.
      const Pnt leaderEnd = centre - Pnt{r + 10 / scale, 0};
      PlaceDimensionTextWithShelf(c, TShelfDimPoints{.LeaderEnd = leaderEnd, .ShelfToward = leaderEnd - Pnt{1, 0}}, 1,
                                  false, true);
      made->gde_nadp = 2;
      made->podtip = 0;
      made->paral = false;
    }
  }
  DropIfEmpty(AOblBufer, made);
}

void TSizeDrawer::DrawRadialRazmer(TOblBufer& AOblBufer, const DUGA& Arc)
{
  TEditorContext& c = Editor();
  BeginDimension(c, 3, 0, false);
  TDimBuilderState& b = c.Dim;
  const Pnt m = DugaMiddle(Arc);
  const Pnt centre = Arc.pl3;
  // Taken from the arc's middle point and rounded to three decimals, so that noise of the
  // conversion does not show in the text: 12.49996 becomes 12.5.
  const double radius = std::round(PntDistance(centre, m) * 1000) / 1000;
  const double inward = PntAngle(m, centre), scale = Mstb(c);
  TRazmer* made = nullptr;
  {
    auto d = NewRazmer(AOblBufer);
    made = &d.Made();
    SetParamRazmer(*made, ParamsOf(3, 0, radius, -1));
    // Comes before the leader, whose length depends on the extent of this text.
    SetText(c, 3, 0, radius, -1);
    const TPColor aux = c.Drafting.LineColors[AuxLine];
    AddDug(d.Target(), TDugSpec{.Color = aux, .LineType = AuxLine, .Arc = Arc});
    const LIN leader{m, m + Along(inward, 10 / scale + b.DimTextExtent)};
    AddLin(d.Target(), TLinSpec{.Color = c.ColorTek, .LineType = ThinLine, .Seg = leader, .EndStyle = ArrowInside});
    b.PrimitivTek.L = leader;
    // Starts at the arc like the leader but reaches 10 / scale further towards the centre; it only
    // serves to place the text and is not drawn.
    LIN text{m, m + Along(inward, 20 / scale + b.DimTextExtent)};
    bool shelf = false;
    OrderDimensionLine(c, text, shelf);
    PlaceDimensionTextOnLine(c, text);
  }
  DropIfEmpty(AOblBufer, made);
}

// Adds one step and never resets the chain itself. Height stays 0 in the chain style, where rows
// are spaced by the fixed step instead.
void TSizeDrawer::DrawFastSize(TOblBufer& AOblBufer, const T2DPoint& Base, const T2DPoint& LinePos,
                               const T2DPoint& HolePoint, bool Star, double& Height)
{
  TEditorContext& c = Editor();
  Height = 0;
  const bool chain = Options().FastSizeType == fstCepnoy;
  BeginDimension(c, 1, chain ? ChainStyle : CommonLineStyle, false);
  const TLinearDimPoints points = PointsOfFastSize(Base, LinePos, HolePoint);
  if (chain)
    DrawChainSize(c, AOblBufer, points, Star, Mstb(c));
  else
    Height = DrawCommonLineSize(c, AOblBufer, points, Mstb(c));
}

void TSizeDrawer::DrawSizesContour(const T2DElemList& List, TOblBufer& AOblBufer)
{
  // Nested lists are followed to any depth. Arcs get a radius and circles a diameter; elements of
  // other kinds are passed over.
  for (int i = 0; i < List.Count(); ++i) {
    const T2DElement* e = List.GetObjects(i);
    if (const auto* inner = dynamic_cast<const T2DElemList*>(e)) {
      DrawSizesContour(*inner, AOblBufer);
    } else if (const auto* arc = dynamic_cast<const T2DArc*>(e)) {
      DUGA d;
      T2DArcToDug(*arc, d);
      DrawRadialRazmer(AOblBufer, d);
    } else if (const auto* circle = dynamic_cast<const T2DCircle*>(e)) {
      OKR o;
      T2DCircleToOkr(*circle, o);
      DrawDiamRazmer(AOblBufer, o);
    }
  }
}

// Without this the first step of a new chain would join the last step of the previous one, and the
// chain style could even change the arrows of that foreign dimension.
void TSizeDrawer::ResetChain() { Editor().Dim.PrimitivTek.npr = 0; }

// ---- hole chains

void DrawHolesSizes(TSizesList& SizesList, TSizedBase SizedBase, const TBoundRect4P& Bounds, TOblBufer& AOblBufer,
                    const TBoundRect4P& BoundsAll)
{
  TEditorContext& c = Editor();
  // The chains leave the editor's dimension parameters as they found them.
  TParRaz80Guard params(c, c.ParRaz80);
  if (Options().AutoArrageSizes)
    SizesList.BalanceSides(Bounds);
  else
    SizesList.SortGroups();
  // Left and right groups take their left and right edges from BoundsAll, so their rows clear
  // everything drawn, but keep the top and bottom of Bounds, the extent they measure along. Top
  // and bottom groups do the reverse.
  TBoundRect4P sides = Bounds, ends = Bounds;
  sides.Left = BoundsAll.Left;
  sides.Right = BoundsAll.Right;
  ends.Top = BoundsAll.Top;
  ends.Bottom = BoundsAll.Bottom;
  for (TSizedGroup g : {sLeft, sRight, sTop, sBottom}) {
    TGroupSizes& group = *SizesList.GetSizesGroup(g);
    group.Bounds = IsTopBottomGroup(g) ? ends : sides;
    DrawGroupSizes(group, SizedBase, AOblBufer);
  }
}

void DrawGroupSizes(TGroupSizes& Group, TSizedBase SizedBase, TOblBufer& AOblBufer)
{
  const double step = SizeStepOfEditor();
  const bool chain = Options().FastSizeType == fstCepnoy;
  // The holes must run away from the base. When the base is the right edge, or the top edge for
  // the side groups, their order is turned round after CalcSizedHoles has filled the list.
  const bool reverse = IsTopBottomGroup(Group.Group()) ? HasSide(SizedBase, sRight) : HasSide(SizedBase, sTop);
  double offset = step;
  for (int i = 0; i < Group.Count(); ++i) {
    TSize& size = Group[i];
    size.SetGroup(Group.Group());
    size.CalcSizedHoles();
    if (reverse)
      size.SizedHoles().Reverse();
    // Sets the least height of the row; DrawSizeChain can only raise it, so this must come first.
    size.SetHeight(step);
    DrawSizeChain(Group, size, size.SizedHoles(), SizedBase, offset, AOblBufer);
    // In the common-line style the texts stand out beyond the line, so the next row clears the
    // tallest of them. With a step of 80 and a text room of 110 the rows lie at 80 and 190.
    offset += chain ? step : size.Height();
  }
}

void DrawSizeChain(TGroupSizes& Group, TSize& Size, const TSizePoint& Holes, TSizedBase SizedBase, double Offset,
                   TOblBufer& AOblBufer)
{
  if (Holes.Count() == 0)
    throw EDrawingError("HoleList.Count = 0");
  const TSizedGroup g = Group.Group();
  const TSortAxis axis = GroupSortAxis(g);
  T2DPoint base, far, line;
  Group.GetSizeLinePoints(SizedBase, base, far, line, Offset);
  const TCreateDrawingsParamsDrawing& o = Options();
  const TCreateDrawingsParamsDrawingAdvanced& adv = o.Advanced;
  const auto fast = [&](const T2DPoint& From, const T2DPoint& Line, const T2DPoint& Hole) {
    double h = 0;
    TSizeDrawer::DrawFastSize(AOblBufer, From, Line, Hole, false, h);
    // The row is as high as its tallest text, not its last one.
    Size.SetHeight(std::max(Size.Height(), h));
  };
  const int n = Holes.Count();
  if (o.SymmetrBaseType == sbtNone) {
    TSizeDrawer::ResetChain();
    for (int i = 0; i < n; ++i)
      fast(base, line, HoleAt(Holes, i));
    // The closing dimension from the last hole to the far edge.
    if (adv.SizesHelpSizeDraw)
      TSizeDrawer::DrawLineRazmer(AOblBufer, HoleAt(Holes, n - 1), far, WithAxisCoord(line, axis, far),
                                  adv.SizesHelpSizeStar);
  } else {
    const TBoundRect4P& b = Group.Bounds;
    // Distance from the base up to which holes are measured from it: the set value, or half the
    // length of the part along the chain.
    const double limit = o.SymmetrBaseType == sbtValue
                             ? o.SymmetrBaseValue
                             : (axis == sAxisX ? std::abs(b.Right.x - b.Left.x) : std::abs(b.Top.y - b.Bottom.y)) / 2;
    TSizeDrawer::ResetChain();
    int taken = 0;
    // Stops at the first hole beyond the limit and so relies on the holes being ordered away from
    // the base. On a length of 600 with holes at 50, 250, 350 and 550 the limit is 300: the first
    // two are taken here and the others are measured from the far edge as 50 and 250. A hole
    // exactly at the limit belongs to the base.
    while (taken < n && AlongAxis(base, HoleAt(Holes, taken), axis) <= limit)
      fast(base, line, HoleAt(Holes, taken++));
    if (adv.SizesHelpSizeDraw) {
      // The closing dimension bridges the gap between the two chains, 250 to 350 in that example.
      // If one chain is empty, its edge stands in for the missing hole.
      const T2DPoint from = taken > 0 ? HoleAt(Holes, taken - 1) : base;
      const T2DPoint to = taken < n ? HoleAt(Holes, taken) : far;
      TSizeDrawer::DrawLineRazmer(AOblBufer, from, to, WithAxisCoord(line, axis, from), adv.SizesHelpSizeStar);
    }
    // The second chain starts from the far edge and must not join the first.
    TSizeDrawer::ResetChain();
    const T2DPoint farLine = WithAxisCoord(line, axis, far);
    // Runs backwards so that this chain, too, moves away from its own starting edge.
    for (int i = n - 1; i >= 0; --i)
      if (AlongAxis(base, HoleAt(Holes, i), axis) > limit)
        fast(far, farLine, HoleAt(Holes, i));
  }
  if ((o.HoleGroupStyle == hgsFastener || o.HoleGroupStyle == hgsHole) && adv.SizesHolesInfoDraw) {
    // The type of the first hole stands for the whole row; side groups get a note only for holes
    // that pass this test.
    if (!IsTopBottomGroup(g) && !THoleType::IsSkvoznTorecHole(*Holes[0]))
      return;
    const T2DPoint last = HoleAt(Holes, n - 1);
    T2DPoint anchor;
    // Picks the end of the chain nearer to the place where DrawHolesInfo puts the note: right for
    // the top, left for the bottom, up for the left side and down for the right side. The two
    // switches have to agree, or the leader would run back across the chain.
    switch (g) {
    case sTop:
      anchor = base.x >= last.x ? base : last;
      break;
    case sBottom:
      anchor = base.x <= last.x ? base : last;
      break;
    case sLeft:
      anchor = base.y >= last.y ? base : last;
      break;
    default:
      anchor = base.y <= last.y ? base : last;
      break;
    }
    DrawHolesInfo(Group, Size, Holes, anchor, Offset, AOblBufer);
  }
}

void DrawHolesInfo(TGroupSizes& Group, TSize& Size, const TSizePoint& Holes, const T2DPoint& Anchor, double Offset,
                   TOblBufer& AOblBufer)
{
  if (Holes.Count() == 0)
    return;
  const TSizedGroup g = Group.Group();
  TDrilledHoles all;
  // The comparison of hole types looks at every hole of the row, while the text is built on the
  // first sized hole.
  for (int i = 0; i < Size.Count(); ++i)
    for (TDrilledHole* h : Size[i].Holes())
      all.push_back(h);
  const bool withName = Options().HoleGroupStyle == hgsFastener;
  const std::string text =
      TDrawingCalc::GetHolesText(*Holes[0], Size.GetRealCountHoles(), withName, TDrawingCalc::GetHolesEqualsType(all));
  const double step = SizeStepOfEditor();
  const TBoundRect4P& b = Group.Bounds;
  T2DPoint anchor = Anchor, note;
  // The anchor is moved onto the dimension line, and the note goes one step past its end. Each
  // side uses another corner of the frame, so notes of neighbouring sides keep apart. With the
  // left edge at 0, the top at 400, an offset of 160 and a step of 80, the left note stands at
  // (-160,480).
  switch (g) {
  case sLeft:
    anchor.x = b.Left.x - Offset;
    note = {anchor.x, b.Top.y + step};
    break;
  case sRight:
    anchor.x = b.Right.x + Offset;
    note = {anchor.x, b.Bottom.y - step};
    break;
  case sTop:
    anchor.y = b.Top.y + Offset;
    note = {b.Right.x + step, anchor.y};
    break;
  default:
    anchor.y = b.Bottom.y - Offset;
    note = {b.Left.x - step, anchor.y};
    break;
  }
  // Along the left and right sides the text is turned by a quarter turn to run with the vertical
  // dimension line.
  const bool sideways = !IsTopBottomGroup(g);
  const int side = g == sLeft || g == sTop ? 1 : -1;
  BuildLeaderText(Editor(), AOblBufer, 1, side, 1, ToPnt(anchor), ToPnt(note), -Offset, 0, 0, text, "", sideways ? Pi / 2 : 0);
}
