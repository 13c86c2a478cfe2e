/*
 * Builds a circle from clicks or from a typed diameter and adds it to the contour. Click gathers
 * points or two picked elements, MouseMove turns them into a preview, and the next Click adds a
 * copy of it and resets the tool. In tangent mode FindCandidates fills a list and the preview
 * follows the candidate nearest to the cursor. A typed diameter rebuilds the preview or the list
 * and then simulates a click. Start has to run first, because it creates the controls and the list
 * that the other methods use unchecked.
 */
#include "editors3d/contour/CircleTool.h"

#include "editors3d/contour/ToolControls.h"
#include "editors3d/contour/ToolSupport.h"
#include "geometry/Fillet2D.h"
#include "kernel3d/Designer3D.h"
#include "platform/InputEvents.h"
#include "services/Localization.h"

#include <cmath>

using namespace contour_tools;

void TAddCircleSubAction::Start()
{
  TAddSubAction::Start();
  const TContourEditorImages* images = Editor()->BtnImages();
  auto mode = [this](IDynControl*) { Reset(); };
  FBtnCenterDiam = contourtool::AddButton(this, TranslateText("Окружность по центру и диаметру"),
                                          images->CirCenterDiam, mode, 1);
  FBtn2Points =
      contourtool::AddButton(this, TranslateText("Окружность по двум точкам"), images->Cir2Points, mode, 2);
  FBtn3Points =
      contourtool::AddButton(this, TranslateText("Окружность по трем точкам"), images->Cir3Points, mode, 3);
  FBtn2Tangent = contourtool::AddButton(this, TranslateText("Окружность, касательная к двум элементам"),
                                        images->Cir2Tangent, mode, 4);
  contourtool::GroupButtons(this, {FBtnCenterDiam, FBtn2Points, FBtn3Points, FBtn2Tangent});
  // Pressed before Reset below, which reads the mode back from the buttons.
  FBtnCenterDiam->SetDown(true);
  FSep1 = contourtool::AddSeparator(this);
  FDynamic = contourtool::AddToggle(this, TranslateText("Динамически"), true, [this](IDynControl*) { DoMove(); });
  FDiameter =
      contourtool::AddFloat(this, TranslateText("Диаметр"), 0, true, [this](IDynControl*) { DiameterTyped(); });
  FDiameter->SetVisible(false);
  FNumberBtnCircle2D = cmCenterDiam;
  FRoundingList = std::make_unique<T2DElemList>();
  Reset();
}

void TAddCircleSubAction::Stop()
{
  FNewCircle.reset();
  FRoundingList.reset();
  FIsFirstPoint = FIsSecondPoint = FIsError = FisAddRounding = false;
  FElem1 = FElem2 = FCurElem = nullptr;
  TAddSubAction::Stop();
}

const std::shared_ptr<IDynButton>& TAddCircleSubAction::ModeButton(int Mode) const
{
  switch (Mode) {
  case cm2Points: return FBtn2Points;
  case cm3Points: return FBtn3Points;
  case cm2Tangent: return FBtn2Tangent;
  default: return FBtnCenterDiam;
  }
}

void TAddCircleSubAction::SaveTo(pugi::xml_node Node)
{
  TAddSubAction::SaveTo(Node);
  WriteInt(Node, "BtnCircle2D", FNumberBtnCircle2D);
  WriteBool(Node, "Dynamic", IsDown(FDynamic));
  WriteFloat(Node, "CircleDiameter", ValueOf(FDiameter));
}

void TAddCircleSubAction::LoadFrom(pugi::xml_node Node)
{
  TAddSubAction::LoadFrom(Node);
  FDynamic->SetDown(ReadBool(Node, "Dynamic", true));
  const int mode = ReadInt(Node, "BtnCircle2D", cmCenterDiam);
  // A stored mode outside 0 to 3 matches no button; if none is down, Reset falls back to centre
  // and diameter.
  for (int m = cmCenterDiam; m <= cm2Tangent; ++m)
    ModeButton(m)->SetDown(m == mode);
  FDiameter->SetValue(ReadFloat(Node, "CircleDiameter", 50));
  Reset();
}

void TAddCircleSubAction::ClearPoints()
{
  FIsFirstPoint = FIsSecondPoint = FIsError = false;
  EndOrtho();
}

// Returns to the first step of the mode whose button is down. The state is cleared before
// UpdateHint, since the hint, the cursor and the visibility of FDynamic and FDiameter are worked
// out from it.
void TAddCircleSubAction::Reset()
{
  FDynamic->SetVisible(false);
  SetCursor(acPointer);
  FNumberBtnCircle2D = cmCenterDiam;
  for (int m = cmCenterDiam; m <= cm2Tangent; ++m)
    if (IsDown(ModeButton(m)))
      FNumberBtnCircle2D = m;
  FNewCircle.reset();
  FDiameter->SetFixed(false);
  FDiameter->SetVisible(false);
  ClearPoints();
  FisAddRounding = false;
  FElem1 = FElem2 = FCurElem = nullptr;
  FRoundingList->Clear();
  UpdateHint();
  DS()->Repaint();
}

// The point modes make their preview here: a radius outside Eps to AbsurdValue drops it and raises
// the error, so a following click has nothing to add. On success the field shows the diameter, 2 *
// R.
bool TAddCircleSubAction::SetCircle(const T2DPoint& C, double R)
{
  const bool ok = R >= Eps && R <= AbsurdValue;
  if (ok) {
    if (!FNewCircle)
      FNewCircle = std::make_unique<T2DCircle>();
    FNewCircle->Center = C;
    FNewCircle->CirRadius = R;
    FDiameter->SetValue(2 * R);
    FIsError = false;
  } else {
    FNewCircle.reset();
    FIsError = true;
  }
  UpdateHint();
  return ok;
}

void TAddCircleSubAction::FindCandidates(double R, const T2DPoint& P)
{
  FRoundingList->Clear();
  if (R > 0)
    CalcTangentCirclesByRadius(*FElem1, *FElem2, *FRoundingList, R);
  else
    CalcTangentCirclesThroughPoint(*FElem1, *FElem2, P, *FRoundingList);
  // Parallel lines a diameter apart touch every circle between them on their middle
  // line: the one level with the cursor is offered.
  if (R > 0 && FRoundingList->Count() == 0 && FElem1->IsLine() && FElem2->IsLine()) {
    const T2DLine& a = FElem1->AsLine();
    const T2DLine& b = FElem2->AsLine();
    T2DPoint u = a.LineDir();
    NormalizeVector2D(u);
    // u has length 1, so the product is the second line's length times the sine of the angle;
    // scaling Eps by that length makes the test independent of how long the line is.
    const bool parallel = std::fabs(CrossProduct2D(u, b.LineDir())) < Eps * VectorLength2D(b.LineDir());
    if (parallel && std::fabs(DistanceToLine2D(b.Pos1, a.Pos1, u) - 2 * R) < Eps) {
      // For lines y = 0 and y = 10 with R = 5, the middle point has y = 5 and a cursor at (30, 8)
      // gives the centre (30, 5).
      const T2DPoint middle = MiddlePoint2D(a.Pos1, ProjectPointToLine2D(a.Pos1, b.Pos1, b.LineDir()));
      FRoundingList->AddCircle(ProjectPointToLine2D(P, middle, u), R);
    }
  }
}

void TAddCircleSubAction::DiameterTyped()
{
  const double d = FDiameter->GetValue();
  if (FNumberBtnCircle2D == cm2Tangent) {
    if (FDiameter->GetFixed() && d > Eps && d < AbsurdValue) {
      // The offer is withdrawn so that the click searches with the typed diameter instead of
      // adding the current preview; the move then picks the nearest candidate.
      FRoundingList->Clear();
      FisAddRounding = false;
      DoClick();
      DoMove();
    }
    return;
  }
  if (FNumberBtnCircle2D == cmCenterDiam && FIsFirstPoint) {
    SetCircle(FFirstPoint, d / 2);
  } else if (FNumberBtnCircle2D == cm2Points && FNewCircle) {
    // The first point stays on the circle and the centre slides towards the second: from (0, 0)
    // towards (10, 0), a typed 30 puts the centre at (15, 0).
    SetCircle(PointTowards2D(FFirstPoint, FSecondPoint, d / 2), d / 2);
  } else if (FNumberBtnCircle2D == cm3Points && FIsSecondPoint) {
    const double chord = PointDistance2D(FFirstPoint, FSecondPoint);
    // Squared distance from the chord to the centre. With a chord of 6, a diameter of 10 gives 25
    // - 9 = 16, so the centre is 4 off the chord; a diameter of 4 gives -5, as no such circle
    // reaches both points.
    const double h2 = d * d / 4 - chord * chord / 4;
    if (h2 < 0) {
      FIsError = true;
      FNewCircle.reset();
      UpdateHint();
      return;
    }
    T2DPoint n(FSecondPoint.y - FFirstPoint.y, FFirstPoint.x - FSecondPoint.x);
    NormalizeVector2D(n);
    double h = std::sqrt(h2);
    // Two circles of this diameter pass through both points, one on either side of the chord; the
    // third point, last set by the cursor, decides which.
    if (SideOfLine2D(FFirstPoint, FSecondPoint, FThirdPoint) < 0)
      h = -h;
    SetCircle(MiddlePoint2D(FFirstPoint, FSecondPoint) + n * h, d / 2);
  }
  if (FNewCircle)
    DoClick();
}

void TAddCircleSubAction::Click()
{
  TAddSubAction::Click();
  const T2DPoint p = CurPoint2D();
  if (FNumberBtnCircle2D == cm2Tangent) {
    if (FisAddRounding && FNewCircle) {
      AddElem(FNewCircle->MakeCopy(), true, true);
      Reset();
      return;
    }
    if (FElem1 && FElem2) {
      const bool fixed = FDiameter->GetFixed();
      FindCandidates(fixed ? FDiameter->GetValue() / 2 : 0, p);
      if (FRoundingList->Count() == 0) {
        // With a typed diameter that fits nowhere the picks are dropped for a fresh start; without
        // one they stay, and another cursor position can be tried.
        if (fixed)
          FElem1 = FElem2 = nullptr;
      } else {
        FisAddRounding = true;
      }
      FDiameter->SetFixed(false);
    } else if (FCurElem) {
      if (!FElem1)
        FElem1 = FCurElem;
      else if (FCurElem != FElem1)
        FElem2 = FCurElem;
    }
    UpdateHint();
    DS()->Repaint();
    return;
  }
  if (FNewCircle) {
    AddElem(FNewCircle->MakeCopy(), true, true);
    contourtool::ResetValue(*FDiameter, 0);
    ClearPoints();
    Reset();
    return;
  }
  if (FNumberBtnCircle2D == cm3Points) {
    if (!FIsFirstPoint) {
      FFirstPoint = p;
      FIsFirstPoint = true;
      BeginOrtho(FFirstPoint);
    } else if (!FIsSecondPoint && PointDistance2D(p, FFirstPoint) >= 2 * Eps) {
      FSecondPoint = p;
      FIsSecondPoint = true;
      EndOrtho();
      FDiameter->SetVisible(true);
      FIsError = false;
    }
  } else if (!FIsFirstPoint) {
    FFirstPoint = FSecondPoint = p;
    FIsFirstPoint = true;
    FDiameter->SetVisible(true);
  }
  UpdateHint();
  DS()->Repaint();
}

void TAddCircleSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TAddSubAction::MouseMove(Shift, x, y);
  if (IsMouseBtnDown())
    return;
  const T2DPoint p = CurPoint2D();
  if (FNumberBtnCircle2D == cm2Tangent) {
    if (FisAddRounding) {
      double best = -1;
      for (int i = 0; i < FRoundingList->Count(); ++i) {
        const T2DCircle& c = (*FRoundingList)[i]->AsCircle();
        const double dist = c.DistanceToPoint(p);
        if (best < 0 || dist < best) {
          best = dist;
          if (!FNewCircle)
            FNewCircle = std::make_unique<T2DCircle>();
          // A copy, because the next search clears the list that holds the candidate.
          FNewCircle->Assign(c);
        }
      }
      if (FNewCircle)
        FDiameter->SetValue(2 * FNewCircle->CirRadius);
    } else if (FElem1 && FElem2 && IsDown(FDynamic)) {
      FindCandidates(0, p);
      if (FRoundingList->Count() > 0)
        FDiameter->SetValue(2 * (*FRoundingList)[0]->AsCircle().CirRadius);
    } else if (FElem1 && FElem2) {
      // The typed or stored diameter is used at once.
      FDiameter->SetFixed(true);
      // This runs Click and then this method again. The nesting ends because Click either offers
      // candidates or drops both picks, and neither state leads back to this branch.
      DiameterTyped();
    } else {
      T2DElement* e = ContourElemUnderCursor(this);
      FCurElem = e && (e->IsLine() || e->IsArc() || e->IsCircle()) ? e : nullptr;
    }
    DS()->Repaint();
    return;
  }
  if (!FIsFirstPoint)
    return;
  switch (FNumberBtnCircle2D) {
  case cmCenterDiam:
    FSecondPoint = p;
    SetCircle(FFirstPoint, PointDistance2D(FFirstPoint, FSecondPoint));
    break;
  case cm2Points:
    FSecondPoint = p;
    SetCircle(MiddlePoint2D(FFirstPoint, FSecondPoint), PointDistance2D(FFirstPoint, FSecondPoint) / 2);
    break;
  case cm3Points: {
    if (!FIsSecondPoint) {
      FIsError = PointDistance2D(p, FFirstPoint) < 2 * Eps;
      UpdateHint();
      break;
    }
    FThirdPoint = p;
    T2DPoint c;
    // A third point on the chord or in line with it defines no circle; dropping the preview keeps
    // a click from adding the last good one.
    if (DistanceToSegment2D(FThirdPoint, FFirstPoint, FSecondPoint) < Eps ||
        !CircleCenterBy3Points2D(FFirstPoint, FSecondPoint, FThirdPoint, c)) {
      FNewCircle.reset();
      FIsError = true;
      UpdateHint();
    } else {
      SetCircle(c, PointDistance2D(c, FFirstPoint));
    }
    break;
  }
  default: break;
  }
  DS()->Repaint();
}

// Escape first gives up the points and stays in the tool; zeroing Key marks it as handled. In
// tangent mode FIsFirstPoint stays false, so Escape goes straight to the base class.
void TAddCircleSubAction::KeyDown(uint16_t& Key, TShiftState Shift)
{
  if (Key == vk::Escape && FIsFirstPoint) {
    Key = 0;
    FNewCircle.reset();
    ClearPoints();
    ResetField(FDiameter);
    DS()->Repaint();
    UpdateHint();
    return;
  }
  TAddSubAction::KeyDown(Key, Shift);
}

void TAddCircleSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TAddSubAction::AfterDrawModel(Renderer);
  if (FNumberBtnCircle2D == cm2Tangent) {
    if (FCurElem)
      DrawCurElem(*FCurElem);
    for (const T2DElement* e : {FElem1, FElem2})
      if (e)
        DrawSelectedElem(*e);
    for (int i = 0; i < FRoundingList->Count(); ++i)
      DrawDynamicElem(*(*FRoundingList)[i]);
    if (FisAddRounding && FNewCircle)
      DrawSelectorElem(*FNewCircle, false);
    return;
  }
  if (FNewCircle)
    DrawDynamicElem(*FNewCircle);
  if (FIsFirstPoint)
    DrawCross(FFirstPoint);
  if (FNewCircle && FNumberBtnCircle2D == cm2Points)
    DrawCross(FNewCircle->Center);
  if (FNumberBtnCircle2D == cm3Points && FIsSecondPoint) {
    DrawCross(FSecondPoint);
    if (FNewCircle)
      DrawCross(FNewCircle->Center);
  }
}

void TAddCircleSubAction::UpdateHint()
{
  TAddSubAction::UpdateHint();
  if (FNumberBtnCircle2D == cm2Tangent) {
    SetCursor(acPicker);
    FDynamic->SetVisible(true);
    if (!FisAddRounding && FElem1 && FElem2)
      FDiameter->SetVisible(true);
    SetTangentPickHint(this, FisAddRounding, (FElem1 ? 1 : 0) + (FElem1 && FElem2 ? 1 : 0));
    return;
  }
  // The error outranks the step hints. In the centre and two-point modes FIsSecondPoint stays
  // false, so the second-point hint remains until the circle is placed.
  if (FIsError)
    SetErrorHint(TranslateText("Требуемое построение выполнить невозможно"));
  else if (!FIsFirstPoint && FNumberBtnCircle2D == cmCenterDiam)
    SetHint(TranslateText("Укажите центр окружности"));
  else if (!FIsFirstPoint)
    SetHint(TranslateText("Укажите первую точку на окружности"));
  else if (!FIsSecondPoint)
    SetHint(TranslateText("Укажите вторую точку на окружности"));
  else
    SetHint(TranslateText("Укажите третью точку на окружности"));
}
