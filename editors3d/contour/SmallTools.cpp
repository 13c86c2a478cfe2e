/*
 * Implements four independent tools on one pattern: Start sets up the hint, cursor and fields,
 * mouse events update a candidate, the drawing methods show it and Click acts on it. The overrides
 * call their base first. The deleting and measuring tools keep plain pointers to elements owned
 * elsewhere, so these must be dropped once the element is gone.
 */
#include "editors3d/contour/SmallTools.h"

#include "editors3d/contour/ToolControls.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>

// ---- a line at an angle to the horizontal ----

void TAuxInclinedLineSubAction::Start()
{
  TAuxSubSubAction::Start();
  // Entering an angle first moves, which rebuilds the line from the entered value, and then
  // clicks, which commits it. In the other order the line from the previous cursor position would
  // be added.
  FAngle = contourtool::AddFloat(this, TranslateText("Угол"), 0, true, [this](IDynControl*) {
    DoMove();
    DoClick();
  });
}

void TAuxInclinedLineSubAction::Stop()
{
  TAuxSubSubAction::Stop();
  FAuxElem1.reset();
  FAuxElem2.reset();
}

void TAuxInclinedLineSubAction::UpdateHint()
{
  TAuxSubSubAction::UpdateHint();
  SetCursor(acPointer);
  SetHint(FAuxElem1 ? TranslateText("Укажите угол наклона линии")
                    : TranslateText("Укажите точку, через которую должна пройти линия"));
}

void TAuxInclinedLineSubAction::Click()
{
  TAuxSubSubAction::Click();
  // FAuxElem1 doubles as the stage: null waits for the point, set waits for the angle. Moving it
  // out on the second click brings the tool back to the first stage.
  if (!FAuxElem1) {
    FSrcPos = CurPoint2D();
    BeginOrtho(FSrcPos);
    // A horizontal line stands in until a mouse move supplies a direction.
    FAuxElem1 = MakeAuxLine(FSrcPos, FSrcPos + T2DPoint(1, 0));
  } else {
    AppendAux(std::move(FAuxElem1));
    ContourChanged();
    if (FAuxElem2) {
      AppendAux(std::move(FAuxElem2));
      ContourChanged();
    }
    // Releases a typed angle so that the next line follows the mouse again.
    FAngle->SetFixed(false);
  }
  UpdateHint();
  DS()->Repaint();
}

void TAuxInclinedLineSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TAuxSubSubAction::MouseMove(Shift, x, y);
  FElem.reset();
  if (!FAuxElem1)
    return;
  FAuxElem2.reset();
  T2DPoint q;
  // Only the direction of q matters, so a unit distance is enough. A typed 90 becomes about 1.571
  // radians and puts q one unit straight above FSrcPos.
  if (FAngle->GetFixed()) {
    q = PolarPoint2D(FSrcPos, 1, FAngle->GetValue() / contourtool::DegPerRad);
  } else {
    const T2DPoint p = CurPoint2D();
    // A cursor on the source point gives no direction, so the line falls back to the horizontal
    // and the field shows 0.
    q = PointDistance2D(p, FSrcPos) < Eps ? FSrcPos + T2DPoint(1, 0) : p;
    FAngle->SetValue(NormalizeAngle360(DirectionAngle2D(FSrcPos, q) * contourtool::DegPerRad));
  }
  FAuxElem1 = MakeAuxLine(FSrcPos, q);
  DS()->Repaint();
}

void TAuxInclinedLineSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TAuxSubSubAction::AfterDrawModel(Renderer);
  if (FAuxElem1) {
    DrawDynamicElem(*FAuxElem1);
    DrawCross(FSrcPos);
  }
}

// ---- deleting one auxiliary line ----

void TDeleteAuxiliarySubAction::Start()
{
  TContourSubAction::Start();
  SetHint(TranslateText("Укажите вспомогательную для удаления"));
  SetCursor(acPicker);
}

void TDeleteAuxiliarySubAction::MouseHover()
{
  TContourSubAction::MouseHover();
  double distance = ActiveAction()->EdgeSearchDistance() * GetEditor()->MMPerPixel();
  T2DElement* found = nullptr;
  if (!GetEditor()->AuxContour()->FindNearestObject(CurPoint2D(), distance, found))
    found = nullptr;
  // Repaints only when the candidate changes; moving away from the lines clears it.
  if (found != FElement) {
    FElement = found;
    DS()->Repaint();
  }
}

void TDeleteAuxiliarySubAction::Click()
{
  TContourSubAction::Click();
  if (!FElement)
    return;
  // No history step: the line is gone until the next recorded step says otherwise.
  GetEditor()->RemoveElem(FElement);
  // The pointer must be cleared before the repaint, as AfterDrawModel dereferences it.
  FElement = nullptr;
  DS()->Repaint();
}

void TDeleteAuxiliarySubAction::AfterDrawModel(TRenderer* Renderer)
{
  TContourSubAction::AfterDrawModel(Renderer);
  if (FElement)
    DrawCurElem(*FElement);
}

// ---- measuring a radius ----

void TMeasure2DRadiusSubAction::Start()
{
  TContourSubAction::Start();
  FRadius = contourtool::AddFloat(this, TranslateText("Радиус"), 0, false, nullptr);
  FRadius->SetReadOnly(true);
  FDiameter = contourtool::AddFloat(this, TranslateText("Диаметр"), 0, false, nullptr);
  FDiameter->SetReadOnly(true);
  SetHint(TranslateText("Укажите дугу или окружность"));
  SetCursor(acPicker);
}

// Anything that is not an arc is read as a circle, which holds because MouseHover accepts just
// these two kinds.
void TMeasure2DRadiusSubAction::Refresh()
{
  if (!FElement)
    return;
  if (FElement->IsArc()) {
    FRadius->SetValue(FElement->AsArc().ArcRadius());
    FCenter = FElement->AsArc().Center;
  } else {
    FRadius->SetValue(FElement->AsCircle().CirRadius);
    FCenter = FElement->AsCircle().Center;
  }
  FDiameter->SetValue(2 * FRadius->GetValue());
}

void TMeasure2DRadiusSubAction::MouseHover()
{
  TContourSubAction::MouseHover();
  T2DElement* e = FindCurElem();
  // Leaving the element keeps the last one measured, so its values stay on the panel and its
  // centre can still be clicked.
  if (!e || !(e->IsArc() || e->IsCircle()))
    return;
  if (e != FElement) {
    FElement = e;
    DS()->Repaint();
  }
  Refresh();
}

void TMeasure2DRadiusSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TContourSubAction::AfterDrawModel(Renderer);
  if (!FElement)
    return;
  // An undo may have taken the element away meanwhile.
  TContourEditorAction* editor = GetEditor();
  // Looks the pointer up in both contours before anything dereferences it.
  if (editor->EditContour()->IndexOf(FElement) < 0 && editor->AuxContour()->IndexOf(FElement) < 0) {
    FElement = nullptr;
    return;
  }
  DrawCurElem(*FElement);
  // Reading the element again at each drawing keeps the fields and the centre in step with edits
  // made to it.
  Refresh();
}

void TMeasure2DRadiusSubAction::Paint2D()
{
  TContourSubAction::Paint2D();
  if (FElement)
    GetEditor()->DrawPointMarker(FCenter, ColorNotSet, 0.75);
}

// Adds the measured centre to the editor's binding points; with nothing measured the click has no
// effect here.
void TMeasure2DRadiusSubAction::Click()
{
  TContourSubAction::Click();
  if (FElement)
    GetEditor()->BindPoints2D().push_back(FCenter);
}

// ---- the coordinate system ----

void TSetupLCSAction2D::Start()
{
  TContourSubAction::Start();
  SetShowPoints(true);
  SetCursor(acPicker);
  SetHint(TranslateText("Укажите положение системы координат"));
}

// A pure translation, so the axes are not turned. Paint2D and Click both use it, so the system is
// set where the preview shows it.
TMatrix4 TSetupLCSAction2D::Placement() { return CreateTranslationMatrixV(ContourToGlobal(CurPoint2D())); }

void TSetupLCSAction2D::Paint2D()
{
  TContourSubAction::Paint2D();
  DS()->DrawCoordinateSystem(Placement(), 25, 1.5);
}

void TSetupLCSAction2D::Click()
{
  TContourSubAction::Click();
  // The cursor is kept in the designer's coordinate system: it must stay where it is.
  const TVector3d pos = GetPos3();
  DS()->SetCoordinateSystem(Placement());
  SetPos3(pos);
  Finish();
}
