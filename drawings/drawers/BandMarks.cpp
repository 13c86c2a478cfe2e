/*
 * Spreads one sign per butt along a contour element and draws it in the full or the short form
 * that ButtsDrawType selects. TButtHelper::Draw handles the butts of one element: PlaceMark finds
 * the point and the sign's place, PushOff moves a sign on the contour's box clear of what the
 * buffer holds, and a builder writes it. TFurnPanelButtsDrawer runs this over a whole panel,
 * element by element. Scale, text height and settings come from the current editor and the active
 * set, so both must be in place before drawing.
 */
#include "drawings/drawers/BandMarks.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/signs/FramedSigns.h"
#include "drawings/sheets/AlignViews.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/settings/DrawingScales.h"
#include "furniture/FurnPanel.h"
#include "geometry/Element2D.h"
#include "geometry/ElemList2D.h"

#include <cmath>
#include <functional>
#include <numbers>

using DrawingRules::TDrawingCalc;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int FullMarkKind = 25;
constexpr int ShortMarkKind = 35;

double S() { return Editor().Drafting.MstbTek; }
double H() { return Editor().ParRaz80.htxtrn; }
TCreateDrawingsParamsDrawingAdvanced& Adv() { return ActiveSet().Drawing.Advanced; }

// There is no wrap-around: an angle just below 2 Pi does not match 0, so LineSide tests both.
bool NearAngle(double A, double B) { return std::abs(A - B) < Eps; }

// The side of the part contour's box a line lies on, if any.
enum TBoxSide { bsNone, bsLeft, bsRight, bsTop, bsBottom };

// The direction is checked first, so one end is enough to tell the side. With Top.y at 400, a
// horizontal line at y = 400 gives bsTop and one at y = 200 gives bsNone, as does any slanted
// line.
TBoxSide LineSide(const T2DLine& L, const TBoundRect4P& B)
{
  const double a = TDrawingCalc::AngleNormalize(L.LineAngle());
  const T2DPoint& p = L.Pos1;
  if (NearAngle(a, 0) || NearAngle(a, Pi) || NearAngle(a, 2 * Pi)) {
    if (std::abs(p.y - B.Top.y) < Eps)
      return bsTop;
    if (std::abs(p.y - B.Bottom.y) < Eps)
      return bsBottom;
  } else if (NearAngle(a, Pi / 2) || NearAngle(a, 3 * Pi / 2)) {
    if (std::abs(p.x - B.Left.x) < Eps)
      return bsLeft;
    if (std::abs(p.x - B.Right.x) < Eps)
      return bsRight;
  }
  return bsNone;
}

// How far the view's drawing reaches beyond the part contour on a side.
double Overreach(const TButtHelperData& D, TBoxSide Side)
{
  const TBoundRect4P& b = D.Bounds;
  const TBoundRect2P& all = D.BoundsAll;
  switch (Side) {
  case bsLeft: return std::abs(b.Left.x - all.BottomLeft.x);
  // With the contour ending at x = 600 and the drawing at 650, the result is 50.
  case bsRight: return std::abs(all.TopRight.x - b.Right.x);
  case bsTop: return std::abs(all.TopRight.y - b.Top.y);
  case bsBottom: return std::abs(b.Bottom.y - all.BottomLeft.y);
  case bsNone: break;
  }
  return 0;
}

// P is the point on the element, Q the place of the sign. Side stays bsNone for arcs and circles,
// so their marks are never pushed off.
struct TMarkPlace {
  Pnt P{}, Q{};
  TBoxSide Side = bsNone;
};

Pnt At(const T2DPoint& C, double R, double Angle) { return {C.x + R * std::cos(Angle), C.y + R * std::sin(Angle)}; }

// The point on the element and the sign's place of mark K of a row spread over Slots;
// Scale turns the paper distances into the view's.
bool PlaceMark(const T2DElement& E, int K, int Slots, const TButtHelperData& D, double Scale, TMarkPlace& M)
{
  // Four text heights on paper: a height of 3 at scale 0.1 gives 4 * 3 / 0.1 = 120 in the view.
  const double far = 4 * H() / Scale;
  if (E.IsLine()) {
    const T2DLine& l = E.AsLine();
    const double len = l.ObjLength();
    const double a = l.LineAngle();
    // Dividing by Slots + 1 keeps marks off the ends: two slots on a length of 600 fall at 200 and
    // 400.
    const double t = len * (K + 1) / (Slots + 1);
    M.Side = LineSide(l, D.Bounds);
    const double d = M.Side == bsNone ? far : 2 * H() / Scale + Overreach(D, M.Side);
    M.P = At(l.Pos1, t, a);
    // The sign goes to the right of the line's direction. A line running along +x has its sign
    // below, so signs fall outside a contour that runs counterclockwise.
    M.Q = {M.P.xp + d * std::cos(a - Pi / 2), M.P.yp + d * std::sin(a - Pi / 2)};
    return true;
  }
  if (E.IsArc()) {
    const T2DArc& arc = E.AsArc();
    // One sign serves both the walk along the arc and the side of the mark: with ArcDir set the
    // angle grows and the mark lies outside, otherwise the angle falls and the mark lies toward
    // the center.
    const double sigma = arc.ArcDir ? 1 : -1;
    const double r = arc.ArcRadius();
    const double theta = arc.Pos1Angle() + sigma * arc.ArcAngle() * (K + 1) / (Slots + 1);
    M.P = At(arc.Center, r, theta);
    M.Q = At(arc.Center, r + sigma * far, theta);
    return true;
  }
  if (E.IsCircle()) {
    const T2DCircle& c = E.AsCircle();
    const double sigma = c.Dir ? -1 : 1;
    // A circle has no ends to keep clear of, so the full turn is divided by Slots: three marks
    // stand at 60, 180 and 300 degrees.
    const double theta = Pi / 3 + 2 * Pi * K / Slots;
    M.P = At(c.Center, c.CirRadius, theta);
    M.Q = At(c.Center, c.CirRadius + sigma * far, theta);
    return true;
  }
  return false;
}

struct TFullTexts {
  std::string Clip, Number, Sign, Allowance;
};

TFullTexts FullTexts(const TFurnButt& B, bool ShowNumber)
{
  TFullTexts t;
  if (B.ClipPanel)
    t.Clip = "&2&";
  // The tag wins when numbers are shown; otherwise a CutIndex of 0 or more is used, and a negative
  // one leaves the number empty.
  if (ShowNumber)
    t.Number = std::to_string(B.Tag);
  else if (B.CutIndex >= 0)
    t.Number = std::to_string(B.CutIndex);
  t.Sign = B.Sign;
  // An overhang of 2 turns the sign A into A$(2)$; zero adds nothing.
  if (B.Overhung > 0)
    t.Sign += "$(" + FloatToStrNoZeros(B.Overhung) + ")$";
  if (B.Allowance > 0)
    t.Allowance = "&3&" + FloatToStrNoZeros(B.Allowance);
  return t;
}

void BuildFullMark(TOblBufer& Into, const TMarkPlace& M, const TFullTexts& T, bool WithLeader)
{
  // The sign is opened before BuildMarkSign, which is given no buffer of its own, and has to stay
  // open until that call is done.
  auto sign = NewSpecznak(Into, FullMarkKind, M.P);
  if (WithLeader)
    AddLin(sign.Target(), TLinSpec{.Color = Editor().Drafting.LineColors[2],
                                   .LineType = 2,
                                   .Seg = {M.P, M.Q},
                                   .EndStyle = 1});
  BuildMarkSign(Editor(), FullMarkKind, M.Q, T.Clip, M.Q.xp - M.P.xp, M.Q.yp - M.P.yp, T.Number, T.Sign,
                T.Allowance);
}

void BuildShortMark(TOblBufer& Into, const TMarkPlace& M, const std::string& Number, bool Trial)
{
  auto sign = NewSpecznak(Into, ShortMarkKind, M.P);
  // The trial below takes the leader out by its index, 2, so it depends on the order in which this
  // call adds its parts.
  BuildShelfSign(Editor(), ShortMarkKind, true, M.P, M.Q, Number, "", "");
  // The leader reaches back to the contour: a trial is measured without it.
  if (Trial && sign.Target().Count() > 2)
    sign.Target().Extract(2);
}

// A mark on the contour's box goes beyond everything the view holds on that side: the
// trial sign Build makes is measured against the view, and the shift returned.
T2DPoint PushOff(TButtHelperData& D, TBoxSide Side, double Scale, const std::function<void(TOblBufer&)>& Build)
{
  TCustomItemDrawer trial;
  Build(trial.DrBufer());
  TCustomItemDrawer view;
  // Declared after view, so the borrow ends while view still exists.
  TDrBuferBorrow borrow(view, *D.AOblBufer);
  TAlign align = alNone;
  switch (Side) {
  // The alignment is the opposite of the side: a mark on the left is passed alRight.
  case bsLeft: align = alRight; break;
  case bsRight: align = alLeft; break;
  case bsTop: align = alBottom; break;
  case bsBottom: align = alTop; break;
  case bsNone: return {};
  }
  T2DPoint shift{};
  TDrawersAligner::MoveItemOffset(view, trial, shift, false, 0, 2 * H() / Scale, align);
  return shift;
}

// Sets the draw type for one block and restores the former one on every way out, exceptions
// included. It cannot be copied, as a copy would restore a second time.
class TButtsDrawTypeScope {
public:
  TButtsDrawTypeScope(TCreateDrawingsParamsDrawingAdvanced& Adv, TButtDrawType Type)
      : FAdv(Adv), FSaved(Adv.ButtsDrawType)
  {
    FAdv.ButtsDrawType = Type;
  }
  ~TButtsDrawTypeScope() { FAdv.ButtsDrawType = FSaved; }
  TButtsDrawTypeScope(const TButtsDrawTypeScope&) = delete;
  TButtsDrawTypeScope& operator=(const TButtsDrawTypeScope&) = delete;

private:
  TCreateDrawingsParamsDrawingAdvanced& FAdv;
  TButtDrawType FSaved;
};

} // namespace

TButtHelperData::TButtHelperData() : FButtList(std::make_unique<TFurnButtList>()) {}

TButtHelperData::~TButtHelperData() = default;

void TButtHelper::Draw(TButtHelperData& Data, const TDrButtList& Butts)
{
  if (Butts.Count() == 0 || !Butts.Items(0).Elem() || !Data.AOblBufer)
    return;
  const TCreateDrawingsParamsDrawingAdvanced& adv = Adv();
  if (adv.ButtsDrawType == bdNone)
    return;
  // The first butt's element places all the marks, so the butts of one call must belong to the
  // same element.
  const std::unique_ptr<T2DElement> elem = Butts.Items(0).Elem()->MakeCopy();
  const int n = Butts.Count();
  // In drawings an odd count gets one slot more, which leaves the middle of a line or arc free: a
  // single mark on a length of 600 falls at 200 instead of 300.
  const int slots = Data.ForDrawing && n % 2 == 1 ? n + 1 : n;
  const double scale = S();
  for (int k = 0; k < n; ++k) {
    const TFurnButt& b = Butts.Items(k).Butt();
    TMarkPlace m;
    if (!PlaceMark(*elem, k, slots, Data, scale, m))
      return;
    // The engine's target buffer comes back however the mark's drawing ends.
    TOblWriteGuard keep(Model().OblWrite);
    // The count is read anew for each mark, so a later mark is also pushed clear of the ones just
    // drawn.
    const bool push = m.Side != bsNone && Data.AOblBufer->Count() > 0;
    if (adv.ButtsDrawType == bdFull) {
      const TFullTexts t = FullTexts(b, adv.ButtsShowNumber);
      if (push) {
        const T2DPoint s = PushOff(Data, m.Side, scale, [&](TOblBufer& B) { BuildFullMark(B, m, t, false); });
        // Only Q moves; P stays on the element, and the leader grows with the shift.
        m.Q = {m.Q.xp + s.x, m.Q.yp + s.y};
      }
      BuildFullMark(*Data.AOblBufer, m, t, true);
    } else {
      int number = b.Tag;
      if (!adv.ButtsShowNumber) {
        // Equal butts share a number, their index in Data's list. The first new one gets 0, the
        // third 2, and the list carries on over later calls with the same Data.
        number = Data.ButtList().FindButt(b);
        if (number < 0) {
          Data.ButtList().Add()->Assign(b);
          number = Data.ButtList().Count() - 1;
        }
      }
      const std::string text = std::to_string(number);
      if (push) {
        const T2DPoint s = PushOff(Data, m.Side, scale, [&](TOblBufer& B) { BuildShortMark(B, m, text, true); });
        m.Q = {m.Q.xp + s.x, m.Q.yp + s.y};
      }
      BuildShortMark(*Data.AOblBufer, m, text, false);
    }
  }
}

// ---- the panel editor's marks

TFurnPanelButtsDrawer::TFurnPanelButtsDrawer() = default;

TFurnPanelButtsDrawer::~TFurnPanelButtsDrawer() = default;

void TFurnPanelButtsDrawer::SetPanel(TFurnPanel* Value)
{
  // The panel is not owned and must stay alive while it is set here.
  FPanel = Value;
  if (FPanel)
    AddPanelButts(*FPanel, FButtList);
}

void TFurnPanelButtsDrawer::Transform(TSortAxis Axis, double AngR)
{
  const T2DMatrix mt = TDrawingCalc::GetMirror2DMatrixNorm(Axis, AngR);
  FButtList.Transform(mt, Axis);
  // The butts are turned at once, the contour only when drawn. The matrix gathers every turn so
  // that both end up in the same position.
  FMatrix = FMatrix ? MultiplyMatrix2D(mt, *FMatrix) : mt;
}

double TFurnPanelButtsDrawer::GetDrawMstb() const
{
  if (!FPanel || FPanel->Contour().Count() == 0)
    return 1;
  T2DPoint mn, mx;
  FPanel->Contour().Gabarits(mn, mx);
  const double extent = std::max(std::abs(mx.x - mn.x), std::abs(mx.y - mn.y));
  // A contour of no extent has no scale of its own: it is drawn at full size.
  if (extent < Eps)
    return 1;
  // The longer side of the box decides: a contour of 600 by 400 is scaled by 600.
  return TMstbList::CalcMstbDrawing(extent, 300);
}

void TFurnPanelButtsDrawer::DrawButtsSpecznaks(TOblBufer& AOblBufer)
{
  if (FButtList.Count() == 0 || !FPanel)
    return;
  T2DPoint mn, mx;
  {
    // The box of the contour as the bands were turned with it.
    T2DElemList contour;
    contour.Assign(FPanel->Contour());
    if (FMatrix)
      contour.Transform(*FMatrix);
    contour.Gabarits(mn, mx);
  }
  TButtHelperData data;
  // Two corners serve all four sides, because only x is read from Left and Right and only y from
  // Top and Bottom. BoundsAll is the same box, so Overreach is 0 here and PushOff does the
  // clearing.
  data.Bounds = {mn, mx, mx, mn};
  data.BoundsAll = {mn, mx};
  data.AOblBufer = &AOblBufer;
  data.ForDrawing = false;
  // TButtHelper::Draw reads the type from the settings, so the scope must last through the loop.
  TButtsDrawTypeScope full(Adv(), bdFull);
  // The tags must be set before the list is sorted by them.
  FButtList.SetButtsTags(true);
  FButtList.SortByTag();
  TDrButtList elemButts;
  for (int e = 0; e < FPanel->Contour().Count(); ++e) {
    FButtList.GetElemButts(elemButts, e, true);
    if (elemButts.Count() > 0)
      TButtHelper::Draw(data, elemButts);
  }
}
