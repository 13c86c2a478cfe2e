/*
 * Cuts the corner between two picked contour lines with a new line, set by two lengths or by a
 * length and an angle. Moves find the candidate line, and clicks store it together with the click
 * point, which decides the side of the corner that stays. CalcFlatFace does the geometry for both
 * modes and, when asked, also trims the lines. FElem1, FElem2 and FCurElem are plain pointers to
 * contour elements, so they are cleared once the chamfer is added.
 */
#include "editors3d/contour/ChamferTool.h"

#include "editors3d/contour/ToolControls.h"
#include "kernel3d/Designer3D.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>

namespace {

// Measured in line parameter, not in millimetres. It lets a chamfer that uses up exactly the whole
// line pass despite rounding.
constexpr double ParamTolerance = 1e-10;

} // namespace

void TFlatFaceSubAction::Start()
{
  TContourSubAction::Start();
  GetEditor()->ClearSelection();
  TContourEditorImages* images = GetEditor()->BtnImages();
  F2Length = contourtool::AddButton(this, TranslateText("Фаска по двум длинам"), images->FlatFace2Length,
                                    [this](IDynControl*) { SetTwoLengthMode(true); });
  FLengthAngle = contourtool::AddButton(this, TranslateText("Фаска по длине и углу"), images->FlatFaceLengthAngle,
                                        [this](IDynControl*) { SetTwoLengthMode(false); });
  contourtool::GroupButtons(this, {F2Length, FLengthAngle});
  auto changed = [this](IDynControl*) {
    CalcFlatFace(false);
    DoMove();
  };
  FLength1 = contourtool::AddFloat(this, TranslateText("Длина 1"), 20, true, changed);
  FLength2 = contourtool::AddFloat(this, TranslateText("Длина 2"), 20, true, changed);
  FAngle = contourtool::AddFloat(this, TranslateText("Угол"), 45, true, changed);
  FAngle->SetVisible(false);
  FCutEnds = contourtool::AddToggle(this, TranslateText("Удалять отрезки"), true, nullptr);
  F2Length->SetDown(true);
  SetCursor(acPicker);
}

// The first length is used in both modes and so stays visible; only the second length and the
// angle take turns.
void TFlatFaceSubAction::ShowModeFields()
{
  const bool two = F2Length->GetDown();
  FLength2->SetVisible(two);
  FAngle->SetVisible(!two);
}

void TFlatFaceSubAction::SetTwoLengthMode(bool Value)
{
  F2Length->SetDown(Value);
  FLengthAngle->SetDown(!Value);
  ShowModeFields();
  DoMove();
}

void TFlatFaceSubAction::SaveTo(pugi::xml_node Node)
{
  Node.append_child("Mode").text().set(F2Length->GetDown());
  Node.append_child("L1").text().set(FLength1->GetValue());
  Node.append_child("L2").text().set(FLength2->GetValue());
  Node.append_child("Angle").text().set(FAngle->GetValue());
  Node.append_child("CutEnds").text().set(FCutEnds->GetDown());
}

// Missing nodes read as 0 or false rather than the values set in Start, so without a Mode node the
// length and angle mode is chosen.
void TFlatFaceSubAction::LoadFrom(pugi::xml_node Node)
{
  const bool two = Node.child("Mode").text().as_bool(false);
  F2Length->SetDown(two);
  FLengthAngle->SetDown(!two);
  FLength1->SetValue(Node.child("L1").text().as_double(0));
  FLength2->SetValue(Node.child("L2").text().as_double(0));
  FAngle->SetValue(Node.child("Angle").text().as_double(0));
  FCutEnds->SetDown(Node.child("CutEnds").text().as_bool(false));
  ShowModeFields();
}

// Returns false for a missing line, for parallel lines, or when a chamfer end falls off its
// segment. The lines are changed only after these checks, so a failed call leaves them as they
// were.
bool TFlatFaceSubAction::CalcFlatFace(bool Apply)
{
  if (!FElem1 || !FElem2)
    return false;
  T2DLine& l1 = FElem1->AsLine();
  T2DLine& l2 = FElem2->AsLine();
  const T2DPoint d1 = l1.LineDir(), d2 = l2.LineDir();
  double t1 = 0, t2 = 0;
  if (!IntersectLinesParams2D(l1.Pos1, d1, l2.Pos1, d2, t1, t2))
    return false;
  const T2DPoint x = l1.Pos1 + d1 * t1;
  // Which way from the corner the part that stays lies.
  const double s1 = (FElemP1 - x) * d1 > 0 ? 1 : -1;
  const double s2 = (FElemP2 - x) * d2 > 0 ? 1 : -1;
  double a1 = 0, a2 = 0;
  if (F2Length->GetDown()) {
    a1 = FLength1->GetValue();
    a2 = FLength2->GetValue();
  } else {
    // In this mode the typed length is measured along the second line. The length on the first
    // follows from crossing it with a line through q at the given angle: with the corner at (0,
    // 0), the lines along +y and +x, a length of 20 and 45 degrees, q is (20, 0), the crossing (0,
    // 20) and a1 is 20.
    a2 = FLength1->GetValue();
    const double len2 = VectorLength2D(d2);
    const T2DPoint q = x + d2 * (s2 * a2 / len2);
    double angle = FAngle->GetValue() / contourtool::DegPerRad;
    if (s1 > 0)
      angle = -angle;
    const double phi = l2.LineAngle() + angle;
    double r = 0;
    if (!IntersectLinesParam2D(l1.Pos1, d1, q, VectorFromAngle2D(1, phi), r))
      return false;
    a1 = PointDistance2D(l1.Pos1 + d1 * r, x);
  }
  // Lengths become parameters running from 0 at Pos1 to 1 at Pos2. On a line from the corner (0,
  // 0) to (100, 0) a length of 20 gives 0.2, while 120 gives 1.2 and is refused. The corner itself
  // may lie off the segments, as only the chamfer ends are checked.
  const double u1 = t1 + s1 * a1 / VectorLength2D(d1);
  const double u2 = t2 + s2 * a2 / VectorLength2D(d2);
  auto onSegment = [](double t) { return t > -ParamTolerance && t < 1 + ParamTolerance; };
  if (!onSegment(u1) || !onSegment(u2))
    return false;
  const T2DPoint p1 = l1.Pos1 + d1 * u1, p2 = l2.Pos1 + d2 * u2;
  FFlatFace = std::make_unique<T2DLine>(p1, p2);
  // A positive sign means the kept part runs towards Pos2, so Pos1 is the end that moves to the
  // chamfer.
  if (Apply) {
    (s1 > 0 ? l1.Pos1 : l1.Pos2) = p1;
    (s2 > 0 ? l2.Pos1 : l2.Pos2) = p2;
  }
  return true;
}

void TFlatFaceSubAction::Click()
{
  TContourSubAction::Click();
  if (FCurElem) {
    if (!FElem1) {
      FElem1 = FCurElem;
      FElemP1 = CurPoint2D();
    } else if (!FElem2) {
      FElem2 = FCurElem;
      FElemP2 = CurPoint2D();
      if (CalcFlatFace(false)) {
        CalcFlatFace(FCutEnds->GetDown());
        // A line cut back to nothing leaves the contour.
        for (T2DElement* e : {FElem1, FElem2})
          if (e->ObjLength() < Eps)
            DeleteElem(e);
        AddElem(std::move(FFlatFace), true, true);
        FElem1 = FElem2 = nullptr;
      }
    }
    // The element now belongs to FElem1 or FElem2, or may have been deleted just above, so it must
    // not remain current.
    FCurElem = nullptr;
  }
  DS()->Repaint();
  UpdateHint();
}

void TFlatFaceSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TContourSubAction::MouseMove(Shift, x, y);
  if (!FElem2) {
    T2DElement* e = FindCurElem();
    // The first line cannot be picked twice. Moving off a line keeps the last candidate, so a
    // click a little aside still takes it.
    if (!e || !e->IsLine() || e == FElem1 || e == FCurElem)
      return;
    FCurElem = e;
  }
  DS()->Repaint();
}

void TFlatFaceSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TContourSubAction::AfterDrawModel(Renderer);
  if (FCurElem)
    DrawCurElem(*FCurElem);
  if (FFlatFace)
    DrawSelectedElem(*FFlatFace);
  if (FElem1)
    DrawSelectedElem(*FElem1);
  if (FElem2)
    DrawSelectedElem(*FElem2);
}

void TFlatFaceSubAction::UpdateHint()
{
  SetHint(FElem2   ? TranslateText("Укажите требуемую фаску")
          : FElem1 ? TranslateText("Укажите второй отрезок")
                   : TranslateText("Укажите первый отрезок"));
}
