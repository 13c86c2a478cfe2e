/*
 * Moves, turns and mirrors the selected contour elements with a live preview. Start takes the
 * selection into the edit list, mouse moves rebuild the preview from the untouched sources, and a
 * click commits what the preview last showed. Stop selects the sources again. The tools differ in
 * the points they gather and the matrix they build; reverting, previewing and committing are
 * shared through the base classes.
 */
#include "editors3d/contour/TransformTools.h"

#include "editors3d/contour/ToolControls.h"
#include "geometry/Transform2D.h"
#include "kernel3d/Designer3D.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>

// ---- the selection as the edit list ----

void TSelectionEditSubAction::Start()
{
  // The base is started first, then the list is filled and only afterwards the selection cleared,
  // since the loop still asks which elements are selected.
  TObjListEditSubAction::Start();
  TContourEditorAction* editor = GetEditor();
  TEditedContour* contour = EditContour();
  for (int i = 0; i < contour->Count(); ++i)
    if (T2DElement* e = (*contour)[i]; e && editor->GetElemSelected(e))
      AddEditObject(e);
  editor->ClearSelection();
}

void TSelectionEditSubAction::Stop()
{
  TContourEditorAction* editor = GetEditor();
  // Sources that have left the contour in the meantime are skipped. The base is stopped last
  // because this loop still reads the edit list.
  for (const auto& o : FEditList)
    if (EditContour()->IndexOf(o->OrigObj) >= 0)
      editor->AddToSelection(o->OrigObj, false);
  TObjListEditSubAction::Stop();
}

void TSelectionEditSubAction::PlaceCopy(const T2DTransform& T, T2DElemList* Into)
{
  // Reverting first makes T count from the sources; without it, placing several copies in a row
  // would add each transform to the one before.
  RevertAll();
  TransformAll(T.Matrix());
  if (!Into) {
    ApplyEdits(true, false);
    return;
  }
  for (const auto& o : FEditList)
    Into->AddCopy(*o->NewObj);
}

// ---- the common base ----

void TTransformSubAction::Start()
{
  TSelectionEditSubAction::Start();
  // IsCopy and SetCopy use this button without a check, so saving, loading and applying need Start
  // to have run.
  FCopy = contourtool::AddToggle(this, TranslateText("Копировать"), false, nullptr);
  FDrawNewElems = false;
}

// Commits the working copies as they stand, so the wanted transform must have been previewed
// before.
void TTransformSubAction::Apply() { ApplyEdits(IsCopy(), true); }

bool TTransformSubAction::IsCopy() const { return FCopy->GetDown(); }

void TTransformSubAction::SetCopy(bool Value) { FCopy->SetDown(Value); }

// M is the whole transform from the sources, not a step from the last preview. Two previews of a
// 10 mm shift leave the elements 10 mm away, not 20.
void TTransformSubAction::Preview(const T2DMatrix& M)
{
  RevertAll();
  TransformAll(M);
}

void TTransformSubAction::SaveTo(pugi::xml_node Node) { Node.append_child("Copy").text().set(IsCopy()); }

// Settings without the node read as "copy" up.
void TTransformSubAction::LoadFrom(pugi::xml_node Node) { SetCopy(Node.child("Copy").text().as_bool(false)); }

// ---- moving ----

void TMoveSubAction::Start()
{
  TTransformSubAction::Start();
  auto typed = [this](IDynControl*) { ValueTyped(); };
  FDx = contourtool::AddFloat(this, "Dx", 0, true, typed);
  FDy = contourtool::AddFloat(this, "Dy", 0, true, typed);
  FAngle = contourtool::AddFloat(this, TranslateText("Угол"), 0, false, typed);
}

// A typed number refreshes the preview through the ordinary move handling. Once both shifts are
// locked the cursor has no more say in the displacement, so the click is made for the user.
void TMoveSubAction::ValueTyped()
{
  DoMove();
  if (FDx->GetFixed() && FDy->GetFixed())
    DoClick(0);
}

void TMoveSubAction::Click()
{
  TTransformSubAction::Click();
  if (!FMoveStarted) {
    // The first click only fixes the start point; the second one commits.
    FSrcPoint = CurPoint2D();
    FMoveStarted = true;
    BeginOrtho(FSrcPoint);
  } else {
    Apply();
    // With copies the tool keeps moving from the same start point.
    FMoveStarted = IsCopy();
    EndOrtho();
    // The locks come off along with the values, otherwise the next move would still be held to the
    // old shift.
    contourtool::ResetValue(*FDx, 0);
    contourtool::ResetValue(*FDy, 0);
    FAngle->SetValue(0);
  }
  FDrawNewElems = FMoveStarted;
  UpdateHint();
}

void TMoveSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TTransformSubAction::MouseMove(Shift, x, y);
  if (!FMoveStarted)
    return;
  const T2DPoint d = contourtool::LockedShift(CurPoint2D() - FSrcPoint, *FDx, *FDy);
  // Turned about the start point first, then shifted.
  T2DTransform t;
  // The call made last acts first. With the start point at (0, 0), an angle of 90 degrees and a
  // shift of (10, 0), the point (1, 0) turns to (0, 1) and ends at (10, 1).
  t.Translate(d);
  t.Rotate(FSrcPoint, FAngle->GetValue() / contourtool::DegPerRad);
  Preview(t.Matrix());
}

void TMoveSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TTransformSubAction::AfterDrawModel(Renderer);
  const T2DPoint p = CurPoint2D();
  // An arrow between coinciding points would have no direction.
  if (FMoveStarted && PointDistance2D(p, FSrcPoint) > Eps) {
    DrawCross(FSrcPoint);
    DrawArrow(FSrcPoint, p);
  }
}

void TMoveSubAction::UpdateHint()
{
  SetHint(FMoveStarted ? TranslateText("Укажите конечную точку") : TranslateText("Укажите исходную точку"));
}

// ---- rotating ----

void TRotateSubAction::Start()
{
  TTransformSubAction::Start();
  FAngle = contourtool::AddFloat(this, TranslateText("Угол"), 0, true, [this](IDynControl*) { AngleTyped(); });
}

// Angle is in radians, while the panel field holds degrees; callers convert.
void TRotateSubAction::RotatePreview(double Angle)
{
  T2DTransform t;
  t.Rotate(FRotCenter, Angle);
  Preview(t.Matrix());
}

// Raising FRotStarted before the click sends Click to its committing branch, so a typed angle
// needs no reference point.
void TRotateSubAction::AngleTyped()
{
  RotatePreview(FAngle->GetValue() / contourtool::DegPerRad);
  FRotStarted = true;
  DoClick();
}

// The clicks give the centre, then the reference point, then the final angle. With copies on,
// centre and reference stay, and every further click commits another copy at the angle shown.
void TRotateSubAction::Click()
{
  TTransformSubAction::Click();
  if (FRotStarted) {
    Apply();
    if (!IsCopy()) {
      FRotStarted = false;
      FCenterSelected = false;
      EndOrtho();
    }
  } else if (FCenterSelected) {
    FSrcPoint = CurPoint2D();
    FRotStarted = true;
  } else {
    FRotCenter = CurPoint2D();
    FCenterSelected = true;
    BeginOrtho(FRotCenter);
  }
  FDrawNewElems = FRotStarted;
  UpdateHint();
}

void TRotateSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TTransformSubAction::MouseMove(Shift, x, y);
  if (!FRotStarted)
    return;
  RevertAll();
  // The turn is the cursor's direction from the centre less that of the reference point: a
  // reference at 30 degrees and a cursor at 75 give 45.
  const double a = DirectionAngle2D(FRotCenter, CurPoint2D()) - DirectionAngle2D(FRotCenter, FSrcPoint);
  FAngle->SetValue(a * contourtool::DegPerRad);
  RotatePreview(a);
  DS()->Repaint();
}

void TRotateSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TTransformSubAction::AfterDrawModel(Renderer);
  if (FCenterSelected) {
    DrawCross(FRotCenter);
    DrawArrow(FRotCenter, CurPoint2D());
  }
}

void TRotateSubAction::UpdateHint()
{
  if (!FCenterSelected)
    SetHint(TranslateText("Укажите центр поворота"));
  else if (FRotStarted)
    SetHint(TranslateText("Задайте угол поворота"));
  else
    SetHint(TranslateText("Укажите исходную точку или введите угол поворота"));
}

// ---- mirroring ----

void TSymmetrySubAction::Start()
{
  TTransformSubAction::Start();
  // Mirroring keeps the sources unless the user lets the switch up.
  SetCopy(true);
  Reset();
}

void TSymmetrySubAction::Stop()
{
  FSymmetryElem.reset();
  TTransformSubAction::Stop();
}

// Back to waiting for an axis, either a picked line or two points. It is used at the start and
// after each committed mirroring.
void TSymmetrySubAction::Reset()
{
  FSymmetryElem.reset();
  FPos1Assigned = false;
  SetHint(TranslateText("Укажите первую точку или выберите ось симметрии"));
}

// The axis is moved to the origin and laid along x, where mirroring is a change of sign in y. For
// a vertical axis through P = (2, 0) the point (5, 1) becomes (3, 1), (1, -3), (1, 3), (-3, 1) and
// finally (-1, 1).
T2DMatrix TSymmetrySubAction::MirrorMatrix(const T2DPoint& P, const T2DPoint& Q)
{
  const double a = DirectionAngle2D(P, Q);
  // Told in the order the steps act: -P, turn by -a, y := -y, turn by a, +P.
  T2DTransform t;
  t.Translate(P);
  t.Rotate(a);
  t.Scale(1, -1);
  t.Rotate(-a);
  t.Translate(-P.x, -P.y);
  return t.Matrix();
}

void TSymmetrySubAction::MirrorPreview(const T2DPoint& P, const T2DPoint& Q)
{
  Preview(MirrorMatrix(P, Q));
  FDrawNewElems = true;
}

void TSymmetrySubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TTransformSubAction::MouseMove(Shift, x, y);
  // Drawing is switched off until an axis is known; MirrorPreview switches it on again.
  FDrawNewElems = false;
  if (FPos1Assigned) {
    FLinePos2 = CurPoint2D();
    // Two coinciding points define no direction, so a vertical axis through the first point stands
    // in.
    if (PointDistance2D(FLinePos1, FLinePos2) < Eps)
      FLinePos2 = FLinePos1 + T2DPoint(0, 1);
    MirrorPreview(FLinePos1, FLinePos2);
    return;
  }
  // Removes the preview of a line the cursor may have just left.
  RevertAll();
  // On a snap point the point wins: no axis line is taken there.
  FSymmetryElem.reset();
  if (PointAvailable())
    return;
  FSymmetryElem = PickLine();
  if (FSymmetryElem) {
    SetCursor(acPicker);
    MirrorPreview(FSymmetryElem->Pos1, FSymmetryElem->Pos2);
  } else {
    SetCursor(acPointer);
  }
}

void TSymmetrySubAction::Click()
{
  TTransformSubAction::Click();
  // A highlighted line serves as the axis with a single click; otherwise this click ends a
  // two-point axis.
  if (FSymmetryElem || FPos1Assigned) {
    Apply();
    Reset();
  } else {
    // Both ends start equal so that the axis can be drawn before the next mouse move.
    FLinePos1 = FLinePos2 = CurPoint2D();
    FPos1Assigned = true;
    BeginOrtho(FLinePos1);
    SetHint(TranslateText("Укажите вторую точку оси симметрии"));
  }
}

void TSymmetrySubAction::AfterDrawModel(TRenderer* Renderer)
{
  TTransformSubAction::AfterDrawModel(Renderer);
  if (FSymmetryElem) {
    DrawCurElem(*FSymmetryElem);
  } else if (FPos1Assigned) {
    DrawCross(FLinePos1);
    DrawDynamicElem(T2DLine(FLinePos1, FLinePos2));
  }
}
