/*
 * Runs one edit as a small state machine over a preview copy, FElem, and the element it came from,
 * FOrigElem. EditElem loads both; releasing the left button on a grip starts a drag, moves then
 * reshape the preview and copies of the touching elements, and the next click commits. Values
 * typed in the panel take another road to the same Commit. Commit only raises FNeedFinish, and the
 * mouse release or the field handler that follows ends the tool. Click has to arrive before the
 * MouseUp of the same press, or the release that picks a grip would be followed by a commit at
 * once.
 */
#include "editors3d/contour/ElemEditor.h"

#include "kernel3d/Designer3D.h"
#include "geometry/Routines3D.h"
#include "services/DynParameters.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Geometry here runs in radians and the angle fields in degrees, so values are multiplied on the
// way out and divided on the way in: a typed 90 becomes 1.5708.
constexpr double DegPerRad = 180 / std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;
// Numbers from this value up are taken as nonsense.
constexpr double AbsurdValue = 2147483647.0;

// The field tags.
enum : int { tagLength = 1, tagAngle = 2, tagDiameter = 3, tagRadius = 4 };

// A missing control counts as up, and in IsFixed as not fixed, so both can be asked when there is
// no panel.
bool IsDown(const std::shared_ptr<IDynButton>& B) { return B && B->GetDown(); }
bool IsFixed(const std::shared_ptr<IDynFloat>& F) { return F && F->GetFixed(); }

void Show(const std::shared_ptr<IDynControl>& C, bool Value)
{
  if (C)
    C->SetVisible(Value);
}

void SetValue(const std::shared_ptr<IDynFloat>& F, double Value)
{
  if (F)
    F->SetValue(Value);
}

// The unit vector from A towards B; zero when they coincide.
T2DPoint UnitFrom(const T2DPoint& A, const T2DPoint& B)
{
  T2DPoint d = B - A;
  const double len = d.Length();
  // With the zero vector, A + UnitFrom(A, B) * r stays at A instead of turning into NaN.
  return len > 0 ? d / len : T2DPoint(0, 0);
}

// The difference goes through NormalizeAngle180 in degrees and comes back in radians without its
// sign, so directions of 350 and 10 degrees count as 20 apart, not 340.
double AngleDiff(double A, double B) { return std::fabs(NormalizeAngle180((A - B) * DegPerRad)) / DegPerRad; }

} // namespace

void TElemEditorSubAction::Start()
{
  TContourSubAction::Start();
  FEditList1.clear();
  FEditList2.clear();
  // Without a panel the buttons and fields stay null; the mode tests then fall back on FNumButton1
  // and the stored toggles.
  if (!Params())
    return;
  TContourEditorImages* images = GetEditor()->BtnImages();
  // Both handlers hold a bare this, so they must not run once the sub-action is gone.
  auto mode = [this](IDynControl* Sender) { ModeChanged(Sender); };
  auto typed = [this](IDynControl* Sender) { ValueTyped(Sender); };
  auto button = [&](const char* Hint, int Image, int Tag, bool Toggle) {
    std::shared_ptr<IDynButton> b = Params()->AddButton("");
    b->SetHint(TranslateText(Hint));
    b->SetImageIndex(Image);
    b->SetTag(Tag);
    b->SetToggle(Toggle);
    b->SetVisible(false);
    // Attached last, so none of the setup calls above can reach ModeChanged through this button.
    b->SetOnChange(mode);
    return b;
  };
  FLineButtons[lmLength] = button("Изменение длины", images->LDlina, lmLength, false);
  FLineButtons[lmSymLength] = button("Симметричное изменение длины", images->LDlina2, lmSymLength, false);
  FLineButtons[lmAngle] = button("Изменение угла наклона", images->LUgol, lmAngle, false);
  FLineButtons[lmLengthAndAngle] = button("Изменение длины и угла", images->LUgolD, lmLengthAndAngle, false);
  // The four line modes form one group, while the arc buttons are toggles whose exclusion
  // ModeChanged handles itself.
  Params()->GroupButtons({FLineButtons[0], FLineButtons[1], FLineButtons[2], FLineButtons[3]});
  FBtnChangleRadius = button("Изменение радиуса", images->Dug1, 4, true);
  FBtnChangleAngleArc = button("Изменение угла", images->Dug2, 5, true);
  FBtnSymChangleAngleArc = button("Симметричное изменение угла", images->Dug3, 6, true);
  FSep1 = Params()->AddSeparator();
  FSep1->SetVisible(false);
  FBtnEditContiguousElements = button("Редактировать смежные элементы", images->LUgolD, 7, true);
  auto field = [&](const char* Hint, int Tag) {
    std::shared_ptr<IDynFloat> f = Params()->AddFloat("");
    f->SetHint(TranslateText(Hint));
    f->SetFixable(true);
    f->SetTag(Tag);
    f->SetVisible(false);
    f->SetOnChange(typed);
    return f;
  };
  FLength = field("Длина", tagLength);
  FAngle = field("Угол", tagAngle);
  FDiameter = field("Диаметр", tagDiameter);
  FRadius = field("Радиус", tagRadius);
  // FNumButton1 is used as an index here, so it must stay within 0 to 3; LoadFrom enforces that
  // for stored values.
  FLineButtons[FNumButton1]->SetDown(true);
}

void TElemEditorSubAction::Stop()
{
  // Dropped before the repaint, so AfterDrawModel finds no preview and adds nothing to the
  // picture.
  FElem.reset();
  FEditList1.clear();
  FEditList2.clear();
  DS()->Repaint();
  TContourSubAction::Stop();
}

void TElemEditorSubAction::SaveTo(pugi::xml_node Node)
{
  // Takes the mode from the buttons first, so the stored number is the one in use and not the one
  // last loaded.
  FNumButton1 = LineMode();
  // These node names are the stored format and LoadFrom reads the same ones; renaming one side
  // would silently bring back the default.
  Node.append_child("BtnEditElem2D_1").text().set(FNumButton1);
  Node.append_child("BtnEditElem2D_2").text().set(FNumButton2);
  Node.append_child("BtnEditElem2D_3").text().set(FBtnChangleRadius ? IsDown(FBtnChangleRadius) : FRadiusMode);
  Node.append_child("FBtnChangleAngleArc").text().set(FBtnChangleAngleArc ? IsDown(FBtnChangleAngleArc) : FAngleArcMode);
  Node.append_child("FBtnSymChangleAngleArc")
      .text()
      .set(FBtnSymChangleAngleArc ? IsDown(FBtnSymChangleAngleArc) : FSymAngleArcMode);
}

void TElemEditorSubAction::LoadFrom(pugi::xml_node Node)
{
  const int mode = Node.child("BtnEditElem2D_1").text().as_int(0);
  // A number outside the modes, say 7, becomes lmLength, because the value later indexes
  // FLineButtons.
  FNumButton1 = mode >= lmLength && mode <= lmLengthAndAngle ? mode : lmLength;
  FNumButton2 = Node.child("BtnEditElem2D_2").text().as_int(0);
  FRadiusMode = Node.child("BtnEditElem2D_3").text().as_bool(false);
  FAngleArcMode = Node.child("FBtnChangleAngleArc").text().as_bool(false);
  FSymAngleArcMode = Node.child("FBtnSymChangleAngleArc").text().as_bool(false);
  for (int i = 0; i < 4; ++i)
    if (FLineButtons[i])
      FLineButtons[i]->SetDown(i == FNumButton1);
  if (FBtnChangleRadius)
    FBtnChangleRadius->SetDown(FRadiusMode);
  if (FBtnChangleAngleArc)
    FBtnChangleAngleArc->SetDown(FAngleArcMode);
  if (FBtnSymChangleAngleArc)
    FBtnSymChangleAngleArc->SetDown(FSymAngleArcMode);
  // Does nothing until an element is loaded, so settings may be read before EditElem.
  UpdateFields();
}

// The first pressed button gives the mode; with no panel, or none pressed, the stored number does.
int TElemEditorSubAction::LineMode() const
{
  for (int i = 0; i < 4; ++i)
    if (IsDown(FLineButtons[i]))
      return i;
  return FNumButton1;
}

// Scales the capture distance by the current zoom, so the catch zone keeps its size on screen: at
// 0.5 mm per pixel a distance of 10 gives 5 mm.
double TElemEditorSubAction::CatchDistance() { return GetEditor()->MMPerPixel() * Options()->CaptureDistance(); }

bool TElemEditorSubAction::Contiguous() const { return IsDown(FBtnEditContiguousElements); }

// True when both ends move together, in which case Commit and AfterDrawModel handle both neighbour
// lists instead of one.
bool TElemEditorSubAction::SymmetricMode() const
{
  return (FOrigElem && FOrigElem->IsLine() && LineMode() == lmSymLength) ||
         (FOrigElem && FOrigElem->IsArc() && (FBtnSymChangleAngleArc ? IsDown(FBtnSymChangleAngleArc) : FSymAngleArcMode));
}

void TElemEditorSubAction::EditElem(T2DElement* Elem)
{
  {
    // The controls change as one batch.
    TPanelUpdate update(Params().get());
    // Held as a bare pointer into the contour: the element must outlive the edit, which is why
    // KeyDown clears it before deleting.
    FOrigElem = Elem;
    FElem = Elem->MakeCopy();
    GetEditor()->SetElemSelected(Elem, false);
    for (const auto& b : FLineButtons)
      Show(b, Elem->IsLine());
    Show(FBtnChangleRadius, Elem->IsArc());
    Show(FBtnChangleAngleArc, Elem->IsArc());
    Show(FBtnSymChangleAngleArc, Elem->IsArc());
    Show(FSep1, Elem->IsLine() || Elem->IsArc());
    Show(FBtnEditContiguousElements, Elem->IsLine() || Elem->IsArc());
    Show(FDiameter, Elem->IsCircle());
    // Filled here because UpdateFields writes the radius only while the arc's middle grip is
    // active.
    if (Elem->IsArc())
      SetValue(FRadius, Elem->AsArc().ArcRadius());
    if (Elem->IsCircle())
      SetValue(FDiameter, Elem->AsCircle().CirRadius * 2);
    UpdateFields();
  }
  FEditPoint = epNone;
  DS()->Repaint();
  GetEditor()->AddToSelection(Elem, false);
  // Grips are looked for off the grid, so an end lying between grid nodes can still be hit.
  // MouseUp turns the grid back on for the drag and Click turns it off again.
  SetIgnoreGrid(true);
}

// ---- grips ----

void TElemEditorSubAction::CollectNeighbours(const T2DPoint& End, TEditList& List)
{
  // Built anew at every grip lookup, so the list starts from fresh copies and nothing is left of
  // an earlier drag.
  List.clear();
  TEditedContour* contour = EditContour();
  for (int i = 0; i < contour->Count(); ++i) {
    T2DElement* e = (*contour)[i];
    // The edited element would match its own end, and elements other than lines and arcs are not
    // followed.
    if (!e || e == FOrigElem || !(e->IsLine() || e->IsArc()))
      continue;
    const T2DPoint p1 = e->IsLine() ? e->AsLine().Pos1 : e->AsArc().Pos1;
    const T2DPoint p2 = e->IsLine() ? e->AsLine().Pos2 : e->AsArc().Pos2;
    // An element is entered once, by the first end that matches, and PointType remembers which end
    // has to follow.
    if (PointDistance2D(p1, End) < Eps) {
      List.push_back(std::make_unique<TEditedObject>(e));
      List.back()->PointType = e->IsLine() ? epLine1 : epArc1;
      if (e->IsLine())
        AddOrthoPoint(p2);
    } else if (PointDistance2D(p2, End) < Eps) {
      List.push_back(std::make_unique<TEditedObject>(e));
      List.back()->PointType = e->IsLine() ? epLine2 : epArc2;
      if (e->IsLine())
        AddOrthoPoint(p1);
    }
  }
}

// Works by side effect even on a miss: it refills both neighbour lists for a line or an arc,
// refreshes the fields and resets FOldPos. Grips are tested in order and the first hit wins, so on
// a line shorter than the catch distance Pos1 is preferred.
bool TElemEditorSubAction::FindGrip(const T2DPoint& P)
{
  FEditPoint = epNone;
  const double d = CatchDistance();
  if (FElem->IsLine()) {
    const T2DLine& l = FElem->AsLine();
    if (PointDistance2D(P, l.Pos1) < d)
      FEditPoint = epLine1;
    else if (PointDistance2D(P, l.Pos2) < d)
      FEditPoint = epLine2;
    SetValue(FLength, l.ObjLength());
    CollectNeighbours(l.Pos1, FEditList1);
    CollectNeighbours(l.Pos2, FEditList2);
  } else if (FElem->IsArc()) {
    const T2DArc& a = FElem->AsArc();
    if (PointDistance2D(P, a.Pos1) < d)
      FEditPoint = epArc1;
    else if (PointDistance2D(P, a.Pos2) < d)
      FEditPoint = epArc2;
    else if (PointDistance2D(P, a.Center) > d && PointDistance2D(P, a.ArcCenter()) < d)
      FEditPoint = epArcCenter;
    else if (PointDistance2D(P, a.Center) < d)
      FEditPoint = epCircleCenter;
    // The arc's middle at the moment of the pick. Symmetric dragging opens the arc about this
    // point, and DragArcMiddle uses it to tell the arc's original side of the chord.
    FArcCenter = a.ArcCenter();
    CollectNeighbours(a.Pos1, FEditList1);
    CollectNeighbours(a.Pos2, FEditList2);
  } else if (FElem->IsCircle()) {
    // The centre is tried before the rim. With a radius of 50 and a catch distance of 5, a point
    // 47 from the centre takes the rim and one at 44 takes nothing.
    const T2DCircle& c = FElem->AsCircle();
    if (PointDistance2D(P, c.Center) < d)
      FEditPoint = epCircleCenter;
    else if (std::fabs(PointDistance2D(P, c.Center) - c.CirRadius) < d)
      FEditPoint = epCircleRadius;
  }
  UpdateFields();
  FOldPos = P;
  return FEditPoint != epNone;
}

// Changes only the copies in NewObj; the contour's own elements wait for Commit.
void TElemEditorSubAction::MoveNeighbours(TEditList& List, const T2DPoint& P)
{
  if (!Contiguous())
    return;
  for (const auto& o : List) {
    T2DElement* e = o->NewObj.get();
    switch (o->PointType) {
    case epLine1:
      // An end is not put onto the line's other end, which would leave it without length; the copy
      // keeps its last good position.
      if (!PointsEqual2D(e->AsLine().Pos2, P))
        e->AsLine().Pos1 = P;
      break;
    case epLine2:
      if (!PointsEqual2D(e->AsLine().Pos1, P))
        e->AsLine().Pos2 = P;
      break;
    case epArc1:
      e->AsArc().Pos1 = P;
      // The old centre no longer fits the moved end, so it is worked out again from the new ends
      // and the angle kept in the record.
      e->AsArc().CalcCenter(o->ArcAngle);
      break;
    case epArc2:
      e->AsArc().Pos2 = P;
      e->AsArc().CalcCenter(o->ArcAngle);
      break;
    default: break;
    }
  }
}

// ---- mouse and keys ----

void TElemEditorSubAction::MouseDown(TMouseButton Button, TShiftState Shift, int x, int y)
{
  TContourSubAction::MouseDown(Button, Shift, x, y);
  if (Button == mbLeft && FElem && FEditPoint == epNone && !FSelectPoint) {
    if (FindGrip(CurPoint2D())) {
      // The lookup was only a hit test. The grip must be cleared again, since MouseUp takes one
      // only while FEditPoint is epNone.
      FEditPoint = epNone;
    } else {
      // A click outside every grip ends the tool with the element selected.
      TContourEditorAction* editor = GetEditor();
      if (!(Shift & ssShift))
        editor->ClearSelection();
      editor->AddToSelection(FOrigElem, false);
      Finish();
    }
  } else if (Button == mbRight && !FSelectPoint) {
    FnotSelect = true;
    Finish();
  }
}

void TElemEditorSubAction::MouseUp(TMouseButton Button, TShiftState Shift, int x, int y)
{
  TContourSubAction::MouseUp(Button, Shift, x, y);
  // Set by the Commit that ran in Click; the tool ends here, once the click has been handled.
  if (FNeedFinish) {
    Finish();
    return;
  }
  // Finishing() covers the press that missed every grip and has already ended the tool in
  // MouseDown.
  if (Button != mbLeft || !FElem || FEditPoint != epNone || FSelectPoint || Finishing())
    return;
  // Ends what the hit test in MouseDown set up before FindGrip adds the ortho points again.
  EndOrtho();
  const T2DPoint p = CurPoint2D();
  if (!FindGrip(p))
    return;
  switch (FEditPoint) {
  case epMove:
  case epCircleCenter: AddOrthoPoint(FOldPos); break;
  // The end opposite the grip stays in place, so it serves as the ortho point for the drag.
  case epLine1: AddOrthoPoint(FOrigElem->AsLine().Pos2); break;
  case epLine2: AddOrthoPoint(FOrigElem->AsLine().Pos1); break;
  default: break;
  }
  SetIgnoreGrid(false);
  // From here the drag follows the mouse with the button released, until the next click.
  FSelectPoint = true;
}

void TElemEditorSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TContourSubAction::MouseMove(Shift, x, y);
  if (FElem && FEditPoint != epNone && FSelectPoint)
    Drag(CurPoint2D());
}

void TElemEditorSubAction::Click()
{
  TContourSubAction::Click();
  // The click that picks a grip arrives before the drag has begun and is left to MouseUp.
  if (!FSelectPoint)
    return;
  // The grip is cleared before the commit, so its kind is saved and passed on for choosing the
  // neighbour list.
  const TEditedPoint grip = FEditPoint;
  FEditPoint = epNone;
  SetIgnoreGrid(true);
  Commit(grip);
}

void TElemEditorSubAction::KeyDown(uint16_t& Key, TShiftState Shift)
{
  if (Key == vk::Delete && FOrigElem) {
    // Marks the key as used, so the base class called below does not act on Delete again.
    Key = 0;
    TContourEditorAction* editor = GetEditor();
    T2DElement* elem = FOrigElem;
    // All references to the element and its neighbours go before the deletion, so a repaint during
    // it cannot reach a removed element.
    FOrigElem = nullptr;
    FElem.reset();
    FEditList1.clear();
    FEditList2.clear();
    editor->AddToSelection(elem, false);
    editor->DeleteSelection();
    Finish();
  }
  TContourSubAction::KeyDown(Key, Shift);
}

// ---- dragging ----

void TElemEditorSubAction::Drag(const T2DPoint& P)
{
  switch (FEditPoint) {
  case epMove:
  // The only step-by-step change: the preview moves by the distance since the last event, which is
  // why FOldPos is updated at the end of every drag call.
  case epCircleCenter: FElem->Move(P - FOldPos); break;
  case epLine1:
  case epLine2: DragLine(P); break;
  case epArc1:
  case epArc2: DragArcEnd(P); break;
  case epArcCenter: DragArcMiddle(P); break;
  case epCircleRadius:
    // A cursor on the centre would give a circle without radius, so the last radius is kept.
    if (PointDistance2D(P, FElem->AsCircle().Center) > Eps)
      FElem->AsCircle().CirRadius = PointDistance2D(P, FElem->AsCircle().Center);
    break;
  default: break;
  }
  if (FEditPoint != epMove && FEditPoint != epCircleCenter) {
    if (FElem->IsArc())
      SetValue(FRadius, FElem->AsArc().ArcRadius());
    if (FElem->IsCircle())
      SetValue(FDiameter, FElem->AsCircle().CirRadius * 2);
  }
  FOldPos = P;
  DS()->Repaint();
}

void TElemEditorSubAction::SetLineEnds(const T2DPoint& P1, const T2DPoint& P2, bool Moved1, bool Moved2)
{
  T2DLine& l = FElem->AsLine();
  l.Pos1 = P1;
  l.Pos2 = P2;
  if (Moved1)
    MoveNeighbours(FEditList1, P1);
  if (Moved2)
    MoveNeighbours(FEditList2, P2);
}

// Works from the original line at every event, so rounding does not build up. In the code t is the
// end being dragged and u the one that stays.
void TElemEditorSubAction::DragLine(const T2DPoint& P)
{
  const T2DLine& orig = FOrigElem->AsLine();
  const bool first = FEditPoint == epLine1;
  const T2DPoint t = first ? orig.Pos1 : orig.Pos2;
  const T2DPoint u = first ? orig.Pos2 : orig.Pos1;
  auto place = [&](const T2DPoint& end) {
    if (first)
      SetLineEnds(end, u, true, false);
    else
      SetLineEnds(u, end, false, true);
  };
  // The end moved along the line to the foot of P (a negative shift lengthens it).
  auto alongLine = [&] {
    // The cosine projects P onto the line. For u (0,0), t (10,0) and P (14,3) the distance is 5
    // and the cosine -0.8, so the shift is -4 and the end lands on (14,0).
    const double shift = PointDistance2D(P, t) * std::cos(DirectionAngle2D(P, t) - DirectionAngle2D(u, t));
    return t + UnitFrom(t, u) * shift;
  };
  switch (LineMode()) {
  case lmLength: {
    const T2DPoint end = alongLine();
    place(end);
    SetValue(FLength, PointDistance2D(end, u));
    break;
  }
  case lmSymLength: {
    // Both ends are set at the projected distance from the middle. For (0,0)-(10,0) and P (8,3)
    // that distance is 3, giving (2,0) and (8,0) with length 6; the absolute value makes either
    // side of the middle work alike.
    const T2DPoint m = orig.LineCenter();
    const double d =
        std::fabs(PointDistance2D(P, m) * std::cos(DirectionAngle2D(P, m) - DirectionAngle2D(u, t)));
    SetLineEnds(m + UnitFrom(m, orig.Pos1) * d, m + UnitFrom(m, orig.Pos2) * d, true, true);
    SetValue(FLength, 2 * d);
    break;
  }
  case lmAngle: {
    // Turning the original end about u keeps the length: with u (0,0), t (10,0) and P (0,7) the
    // end becomes (0,10).
    place(RotatePoint2D(u, t, DirectionAngle2D(u, P) - DirectionAngle2D(u, t)));
    SetValue(FAngle, DirectionAngle2D(u, P) * DegPerRad);
    break;
  }
  case lmLengthAndAngle: {
    // A fixed field limits the drag. With both fixed the end stays at t; with only the angle
    // fixed, the length comes from the foot of P on the original line.
    const bool lengthFixed = IsFixed(FLength), angleFixed = IsFixed(FAngle);
    T2DPoint end = t;
    if (!lengthFixed && !angleFixed) {
      end = P;
    } else if (lengthFixed && !angleFixed) {
      end = PolarPoint2D(u, FLength->GetValue(), DirectionAngle2D(u, P));
    } else if (angleFixed && !lengthFixed) {
      end = PolarPoint2D(u, PointDistance2D(alongLine(), u), FAngle->GetValue() / DegPerRad);
    }
    place(end);
    // Coinciding ends have no direction, so the fields keep their values; a fixed field is never
    // overwritten here.
    if (!PointsEqual2D(end, u)) {
      if (!lengthFixed)
        SetValue(FLength, PointDistance2D(end, u));
      if (!angleFixed)
        SetValue(FAngle, DirectionAngle2D(u, end) * DegPerRad);
    }
    break;
  }
  default: break;
  }
}

void TElemEditorSubAction::SetArcEnd(bool First, const T2DPoint& P)
{
  T2DArc& a = FElem->AsArc();
  (First ? a.Pos1 : a.Pos2) = P;
  MoveNeighbours(First ? FEditList1 : FEditList2, P);
}

void TElemEditorSubAction::DragArcEnd(const T2DPoint& P)
{
  const T2DArc& orig = FOrigElem->AsArc();
  T2DArc& a = FElem->AsArc();
  const bool first = FEditPoint == epArc1;
  const T2DPoint other = first ? a.Pos2 : a.Pos1;
  const bool angleMode = FBtnChangleAngleArc ? IsDown(FBtnChangleAngleArc) : FAngleArcMode;
  const bool symMode = FBtnSymChangleAngleArc ? IsDown(FBtnSymChangleAngleArc) : FSymAngleArcMode;
  if (angleMode) {
    // The end slides along the arc's circle in the direction of P, and a cursor on the centre
    // gives no direction.
    if (PointDistance2D(P, a.Center) > Eps) {
      const T2DPoint end = a.Center + UnitFrom(a.Center, P) * a.ArcRadius();
      if (!PointsEqual2D(end, other))
        SetArcEnd(first, end);
    }
  } else if (symMode) {
    // Half of the new sweep, measured from the arc's middle. With the middle at 90 degrees, P at
    // 30 and ArcDir true, it is 60, so the ends go to 30 and 150.
    const double delta = AngleDiff(DirectionAngle2D(a.Center, P), DirectionAngle2D(a.Center, FArcCenter));
    if (delta > Eps) {
      // The first end lies before the middle in the arc's direction, the second after.
      const double s = orig.ArcDir ? 1 : -1;
      const T2DPoint p1 = RotatePoint2D(orig.Center, FArcCenter, -s * delta);
      const T2DPoint p2 = RotatePoint2D(orig.Center, FArcCenter, s * delta);
      if (a.From3Points(p1, FArcCenter, p2)) {
        MoveNeighbours(FEditList1, a.Pos1);
        MoveNeighbours(FEditList2, a.Pos2);
      }
    }
  } else if (!PointsEqual2D(P, other)) {
    SetArcEnd(first, P);
    // The sweep comes from the original because the preview's end has already left its circle.
    // With the sweep held, the radius follows the chord: 90 degrees over a chord of 10 gives about
    // 7.07.
    a.CalcCenter(orig.ArcAngle());
  }
  SetValue(FAngle, a.ArcAngle() * DegPerRad);
}

void TElemEditorSubAction::DragArcMiddle(const T2DPoint& P)
{
  const T2DArc& orig = FOrigElem->AsArc();
  T2DArc& a = FElem->AsArc();
  const bool radiusMode = FBtnChangleRadius ? IsDown(FBtnChangleRadius) : FRadiusMode;
  if (radiusMode) {
    const double r = PointDistance2D(orig.Center, P);
    if (r > Eps) {
      // Each end moves along its own radius, so centre and sweep stay: about (0,0), an end at
      // (10,0) goes to (15,0) for r = 15.
      a.Pos1 = orig.Center + UnitFrom(orig.Center, orig.Pos1) * r;
      a.Pos2 = orig.Center + UnitFrom(orig.Center, orig.Pos2) * r;
    }
  } else if (DistanceToLine2D(P, orig.Pos1, orig.Pos2 - orig.Pos1) > 100 * Eps) {
    // Reached only when P is clear of the chord's line, as three points nearly in a row give no
    // usable centre; otherwise the preview keeps its last shape.
    T2DPoint centre;
    if (CircleCenterBy3Points2D(orig.Pos1, P, orig.Pos2, centre)) {
      a.Pos1 = orig.Pos1;
      a.Pos2 = orig.Pos2;
      a.Center = centre;
      // Across the chord the arc bends the other way round.
      const bool otherSide = SideOfLine2D(orig.Pos1, orig.Pos2, P) * SideOfLine2D(orig.Pos1, orig.Pos2, FArcCenter) < 0;
      a.ArcDir = otherSide ? !orig.ArcDir : orig.ArcDir;
    }
  }
  SetValue(FRadius, a.ArcRadius());
}

// ---- commit ----

void TElemEditorSubAction::Commit(TEditedPoint Grip)
{
  FSelectPoint = false;
  // An element without length is refused: nothing is written and the tool goes on.
  if (!FElem || FElem->ObjLength() <= Eps)
    return;
  TContourEditorAction* editor = GetEditor();
  // Copies into the existing element instead of replacing it, so pointers to it stay valid.
  FOrigElem->Assign(*FElem);
  if (editor->OnElemChanged)
    editor->OnElemChanged(FOrigElem);
  editor->SetElemSelected(FOrigElem, false);
  if (Contiguous()) {
    auto write = [&](TEditList& List) {
      for (const auto& o : List) {
        o->OrigObj->Assign(*o->NewObj);
        if (editor->OnElemChanged)
          editor->OnElemChanged(FOrigElem);
      }
    };
    const bool firstEnd = Grip == epLine1 || Grip == epArc1;
    if (SymmetricMode()) {
      write(FEditList1);
      write(FEditList2);
    } else {
      write(firstEnd ? FEditList1 : FEditList2);
    }
  }
  // Comes after the element and its neighbours are written, so one change covers them all.
  ContourChanged();
  DS()->Repaint();
  // Callers still use the preview or stand inside a control's handler, so ending the tool is left
  // to MouseUp and ValueTyped.
  FNeedFinish = true;
}

// ---- panel ----

void TElemEditorSubAction::ModeChanged(IDynControl* Sender)
{
  // Starts again from the original, dropping the shape dragged under the former mode.
  if (FOrigElem)
    FElem = FOrigElem->MakeCopy();
  auto* button = dynamic_cast<IDynButton*>(Sender);
  if (button && button->GetDown()) {
    // Pressing one of the two arc angle modes releases the other. Should that call back here, the
    // released button fails the GetDown test and nothing repeats.
    if (button == FBtnChangleAngleArc.get() && FBtnSymChangleAngleArc)
      FBtnSymChangleAngleArc->SetDown(false);
    else if (button == FBtnSymChangleAngleArc.get() && FBtnChangleAngleArc)
      FBtnChangleAngleArc->SetDown(false);
  }
  DS()->Repaint();
  if (FEditPoint != epNone || FSelectPoint)
    UpdateFields();
}

void TElemEditorSubAction::UpdateFields()
{
  if (!FElem)
    return;
  if (FElem->IsLine()) {
    const T2DLine& l = FElem->AsLine();
    const int mode = LineMode();
    Show(FRadius, false);
    Show(FDiameter, false);
    for (const auto& b : FLineButtons)
      Show(b, true);
    Show(FBtnChangleRadius, false);
    Show(FBtnChangleAngleArc, false);
    Show(FBtnSymChangleAngleArc, false);
    Show(FLength, mode == lmLength || mode == lmSymLength || mode == lmLengthAndAngle);
    Show(FAngle, mode == lmAngle || mode == lmLengthAndAngle);
    // The slope is measured from the end that stays. For (0,0)-(10,0) dragged by Pos1 the field
    // shows the direction from Pos2, 180 and not 0, in line with DragLine.
    if (!PointsEqual2D(l.Pos1, l.Pos2))
      SetValue(FAngle, (FEditPoint == epLine1 ? DirectionAngle2D(l.Pos2, l.Pos1) : l.LineAngle()) * DegPerRad);
    SetValue(FLength, l.ObjLength());
  } else if (FElem->IsArc()) {
    const T2DArc& a = FElem->AsArc();
    SetValue(FAngle, a.ArcAngle() * DegPerRad);
    Show(FLength, false);
    // The middle grip changes the radius and the other grips the sweep, so the two sets of
    // controls are never shown together.
    if (FEditPoint == epArcCenter) {
      Show(FAngle, false);
      Show(FRadius, true);
      SetValue(FRadius, a.ArcRadius());
      Show(FBtnChangleRadius, true);
      Show(FBtnChangleAngleArc, false);
      Show(FBtnSymChangleAngleArc, false);
    } else {
      Show(FRadius, false);
      Show(FBtnChangleRadius, false);
      Show(FBtnChangleAngleArc, true);
      Show(FBtnSymChangleAngleArc, true);
      Show(FAngle, IsDown(FBtnChangleAngleArc) || IsDown(FBtnSymChangleAngleArc));
    }
  }
}

void TElemEditorSubAction::ValueTyped(IDynControl* Sender)
{
  if (!FElem || !Sender)
    return;
  if (FElem->IsLine())
    TypedLine(Sender);
  else if (FElem->IsArc() && Sender->GetTag() == tagRadius)
    TypedArcRadius();
  else if (FElem->IsArc() && Sender->GetTag() == tagAngle)
    TypedArcAngle();
  else if (FElem->IsCircle() && Sender->GetTag() == tagDiameter)
    TypedDiameter();
  DS()->Repaint();
  // The sending control is still inside its handler, hence PostFinish and not the direct Finish
  // used in MouseUp.
  if (FNeedFinish)
    PostFinish();
}

void TElemEditorSubAction::TypedLine(IDynControl* /*Sender*/)
{
  T2DLine& l = FElem->AsLine();
  // Without a grip on the second end, the first end is the one that moves.
  const bool second = FEditPoint == epLine2;
  auto moveEnd = [&](const T2DPoint& end) {
    if (second)
      SetLineEnds(l.Pos1, end, false, true);
    else
      SetLineEnds(end, l.Pos2, true, false);
  };
  auto applyLength = [&] {
    const T2DPoint other = second ? l.Pos1 : l.Pos2, moving = second ? l.Pos2 : l.Pos1;
    // Keeps the direction and changes the distance: from (0,0) towards (6,8) a length of 5 gives
    // (3,4).
    moveEnd(other + UnitFrom(other, moving) * FLength->GetValue());
  };
  auto applyAngle = [&] {
    const T2DPoint other = second ? l.Pos1 : l.Pos2;
    // Reads the preview's current length, so a length applied just before is kept.
    moveEnd(PolarPoint2D(other, l.ObjLength(), FAngle->GetValue() / DegPerRad));
  };
  bool commit = true;
  switch (LineMode()) {
  case lmLength:
    if (IsFixed(FLength))
      applyLength();
    break;
  case lmSymLength:
    if (IsFixed(FLength)) {
      const T2DLine before(l.Pos1, l.Pos2);
      const T2DPoint m = before.LineCenter();
      const double half = FLength->GetValue() / 2;
      SetLineEnds(m + UnitFrom(m, before.Pos1) * half, m + UnitFrom(m, before.Pos2) * half, true, true);
    }
    break;
  case lmAngle:
    if (IsFixed(FAngle))
      applyAngle();
    break;
  case lmLengthAndAngle:
    if (IsFixed(FLength))
      applyLength();
    if (IsFixed(FAngle))
      applyAngle();
    // With only one of the two values fixed, the preview changes and the tool waits for the other.
    commit = IsFixed(FLength) && IsFixed(FAngle);
    break;
  default: break;
  }
  if (commit)
    Commit(FEditPoint);
}

void TElemEditorSubAction::TypedArcRadius()
{
  T2DArc& a = FElem->AsArc();
  const double r = std::fabs(FRadius->GetValue());
  const bool radiusMode = FBtnChangleRadius ? IsDown(FBtnChangleRadius) : FRadiusMode;
  // A value out of range is replaced in the field by the arc's present radius, and nothing is
  // committed.
  if (r >= AbsurdValue || r <= Eps) {
    FRadius->SetValue(a.ArcRadius());
    return;
  }
  if (radiusMode) {
    a.Pos1 = a.Center + UnitFrom(a.Center, a.Pos1) * r;
    a.Pos2 = a.Center + UnitFrom(a.Center, a.Pos2) * r;
  } else {
    // The ends stay and the centre moves along the chord's perpendicular bisector. A radius below
    // half the chord cannot reach both ends and is refused.
    const double halfChord = PointDistance2D(a.Pos1, a.Pos2) / 2;
    if (r < halfChord) {
      FRadius->SetValue(a.ArcRadius());
      return;
    }
    const T2DPoint mid = MiddlePoint2D(a.Pos1, a.Pos2);
    T2DPoint normal = (a.Pos2 - a.Pos1).PerpCCW();
    normal.Normalize();
    // Keeps the centre on its old side of the chord; for an exact half circle the product is 0 and
    // the counter-clockwise side is taken.
    if ((a.Center - mid) * normal < 0)
      normal.Invert();
    // Pythagoras gives the distance from the chord: ends (0,0) and (6,0) with r = 5 put the centre
    // 4 away from (3,0).
    a.Center = mid + normal * std::sqrt(r * r - halfChord * halfChord);
  }
  Commit(FEditPoint);
}

void TElemEditorSubAction::TypedArcAngle()
{
  T2DArc& a = FElem->AsArc();
  const double angle = std::fabs(FAngle->GetValue()) / DegPerRad;
  // No sweep and a full turn would both make the ends coincide, so the field goes back to the
  // present angle.
  if (angle <= 0 || angle >= TwoPi || std::fabs(angle) < Eps || std::fabs(angle - TwoPi) < Eps) {
    FAngle->SetValue(a.ArcAngle() * DegPerRad);
    return;
  }
  const bool angleMode = FBtnChangleAngleArc ? IsDown(FBtnChangleAngleArc) : FAngleArcMode;
  const bool symMode = FBtnSymChangleAngleArc ? IsDown(FBtnSymChangleAngleArc) : FSymAngleArcMode;
  if (angleMode) {
    // The end that moves is the other one turned by the sweep. About (0,0) with Pos1 (10,0),
    // ArcDir true and 90 degrees, Pos2 becomes (0,10).
    if (FEditPoint == epArc2)
      SetArcEnd(false, RotatePoint2D(a.Center, a.Pos1, a.ArcDir ? angle : -angle));
    else
      SetArcEnd(true, RotatePoint2D(a.Center, a.Pos2, a.ArcDir ? -angle : angle));
  } else if (symMode) {
    const T2DPoint middle = a.ArcCenter();
    const double s = a.ArcDir ? 1 : -1;
    // Half of the sweep goes to each side of the middle: 60 degrees about a middle at 90 puts the
    // ends at 60 and 120.
    const T2DPoint p1 = RotatePoint2D(a.Center, middle, -s * angle / 2);
    const T2DPoint p2 = RotatePoint2D(a.Center, middle, s * angle / 2);
    if (a.From3Points(p1, middle, p2)) {
      MoveNeighbours(FEditList1, a.Pos1);
      MoveNeighbours(FEditList2, a.Pos2);
    }
  }
  Commit(FEditPoint);
}

void TElemEditorSubAction::TypedDiameter()
{
  T2DCircle& c = FElem->AsCircle();
  const double d = FDiameter->GetValue();
  // The lower limit also turns away negative input, whereas the radius field drops the sign.
  if (d < 2 * Eps || d >= AbsurdValue) {
    FDiameter->SetValue(c.CirRadius * 2);
    return;
  }
  c.CirRadius = d / 2;
  Commit(FEditPoint);
}

// ---- drawing ----

void TElemEditorSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TContourSubAction::AfterDrawModel(Renderer);
  if (!FElem || !FOrigElem)
    return;
  DrawDynamicElem(*FElem);
  if (FElem->IsArc()) {
    const T2DArc& a = FElem->AsArc();
    DrawDynamicElem(T2DLine(a.Pos1, a.Center));
    DrawDynamicElem(T2DLine(a.Pos2, a.Center));
  }
  if (Contiguous()) {
    auto draw = [&](const TEditList& List) {
      for (const auto& o : List)
        DrawDynamicElem(*o->NewObj);
    };
    // Shows the same choice of neighbours that Commit works with: both lists in a symmetric mode,
    // otherwise one.
    if (SymmetricMode()) {
      draw(FEditList1);
      draw(FEditList2);
    } else {
      draw(FEditPoint == epLine1 || FEditPoint == epArc1 ? FEditList1 : FEditList2);
    }
  }
  // Drawn after the preview, so the original stays visible for comparison during the drag.
  DrawSelectedElem(*FOrigElem);
}

void TElemEditorSubAction::Paint2D()
{
  TContourSubAction::Paint2D();
  // Markers sit on the preview, where FindGrip looks too, so they move with the drag. A circle's
  // rim can be caught as well but gets no marker.
  if (!FElem)
    return;
  TContourEditorAction* editor = GetEditor();
  const TColor colour = Options()->CaptureRectColor();
  if (FElem->IsLine()) {
    editor->DrawPointMarker(FElem->AsLine().Pos1, colour, 0.75);
    editor->DrawPointMarker(FElem->AsLine().Pos2, colour, 0.75);
  } else if (FElem->IsArc()) {
    const T2DArc& a = FElem->AsArc();
    for (const T2DPoint& p : {a.Pos1, a.Pos2, a.Center, a.ArcCenter()})
      editor->DrawPointMarker(p, colour, 1);
  } else if (FElem->IsCircle()) {
    editor->DrawPointMarker(FElem->AsCircle().Center, colour, 1);
  }
}
