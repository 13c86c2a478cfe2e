/*
 * Draws one segment at a time, with FNewLine marking the state: null before the first click, owned
 * here until the second. UpdateSegment works out the second end from the cursor and from whichever
 * of the two fields are fixed, and writes the free values back to the fields. Moving the mouse and
 * typing both go through it, and Click hands the result to the contour and resets the tool.
 */
#include "editors3d/contour/LineTool.h"

#include "kernel3d/Designer3D.h"
#include "services/DynParameters.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>

namespace {

// The angle field holds degrees, while the geometry calls take radians.
constexpr double DegPerRad = 180 / std::numbers::pi;

} // namespace

void TAddLineSubAction::Start()
{
  TAddSubAction::Start();
  if (Params()) {
    auto typed = [this](IDynControl*) { ValueTyped(); };
    FLength = Params()->AddFloat(TranslateText("Длина"));
    FLength->SetFixable(true);
    FLength->SetOnChange(typed);
    FAngle = Params()->AddFloat(TranslateText("Угол"));
    FAngle->SetFixable(true);
    FAngle->SetOnChange(typed);
  }
  Reset();
}

void TAddLineSubAction::Stop()
{
  FNewLine.reset();
  TAddSubAction::Stop();
}

void TAddLineSubAction::Reset()
{
  FNewLine.reset();
  EndOrtho();
  if (FLength)
    FLength->SetFixed(false);
  if (FAngle)
    FAngle->SetFixed(false);
  SetHint(TranslateText("Укажите начало линии"));
}

// Also false when there is no field, so a true result means FLength can be dereferenced.
bool TAddLineSubAction::LengthFixed() const { return FLength && FLength->GetFixed(); }

bool TAddLineSubAction::AngleFixed() const { return FAngle && FAngle->GetFixed(); }

void TAddLineSubAction::Click()
{
  TAddSubAction::Click();
  if (FNewLine) {
    // A segment of no length is dropped, but the tool still starts over.
    if (PointsEqual2D(FNewLine->Pos1, FNewLine->Pos2))
      FNewLine.reset();
    else
      AddElem(std::move(FNewLine), true, true);
    Reset();
    DS()->Repaint();
  } else if (!WasMoved()) {
    const T2DPoint p = CurPoint2D();
    FNewLine = std::make_unique<T2DLine>(p, p);
    BeginOrtho(p);
    SetHint(TranslateText("Укажите конец линии"));
  }
}

void TAddLineSubAction::UpdateSegment()
{
  T2DLine& l = *FNewLine;
  l.Pos2 = l.Pos1;
  const T2DPoint p = CurPoint2D();
  if (LengthFixed() && AngleFixed()) {
    l.Pos2 = PolarPoint2D(l.Pos1, FLength->GetValue(), FAngle->GetValue() / DegPerRad);
  } else if (LengthFixed()) {
    // A cursor on the start gives no direction, so the angle shown in the field is kept.
    const double angle = PointsEqual2D(p, l.Pos1) ? (FAngle ? FAngle->GetValue() / DegPerRad : 0)
                                                   : DirectionAngle2D(l.Pos1, p);
    l.Pos2 = PolarPoint2D(l.Pos1, FLength->GetValue(), angle);
    if (FAngle)
      FAngle->SetValue(angle * DegPerRad);
  } else if (AngleFixed()) {
    const T2DPoint dir = VectorFromAngle2D(1, FAngle->GetValue() / DegPerRad);
    // The cursor is projected on the typed direction and never goes behind the start. At 90
    // degrees a cursor offset of (3, 4) gives the end (0, 4), and (3, -4) gives t = 0.
    const double t = std::max(0.0, (p - l.Pos1) * dir);
    l.Pos2 = l.Pos1 + dir * t;
    if (FLength)
      FLength->SetValue(l.ObjLength());
  } else {
    l.Pos2 = p;
    if (FLength)
      FLength->SetValue(l.ObjLength());
    if (FAngle && !PointsEqual2D(l.Pos1, l.Pos2))
      FAngle->SetValue(l.LineAngle() * DegPerRad);
  }
  DS()->Repaint();
}

void TAddLineSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  if (FNewLine)
    UpdateSegment();
  TAddSubAction::MouseMove(Shift, x, y);
}

void TAddLineSubAction::ValueTyped()
{
  if (!FNewLine)
    return;
  UpdateSegment();
  // The cursor goes to the second end, so that the view and the next move agree.
  const TVector3d end = ContourToGlobal(FNewLine->Pos2);
  SetPos3(end);
  UpdateSegment();
  // Two typed values leave nothing for the mouse to decide, so the segment is added at once.
  if (LengthFixed() && AngleFixed()) {
    Click();
    UpdateHint();
  }
}

void TAddLineSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TAddSubAction::AfterDrawModel(Renderer);
  if (FNewLine)
    DrawDynamicElem(*FNewLine);
}
