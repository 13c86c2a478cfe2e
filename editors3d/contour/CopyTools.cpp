/*
 * Duplicates the selected elements, either as a fragment handed to a callback or as copies placed
 * at points, along a line, round a circle or on a grid. In the placing tools the first click fixes
 * the fragment's base point and later clicks choose the target. Each Build starts a new FCopyCon
 * from the current field values, so nothing accumulates between mouse moves. The committing click
 * either adds that list to the contour or builds once more with no preview list and then sends one
 * ContourChanged.
 */
#include "editors3d/contour/CopyTools.h"

#include "editors3d/contour/ToolControls.h"
#include "geometry/Transform2D.h"
#include "kernel3d/Designer3D.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>

namespace {

// Rounds to the nearest whole number, so 4.6 counts as 5; with zero or a negative count the
// copying loops do not run.
int CountOf(const IDynNumEdit& Field) { return static_cast<int>(std::lround(Field.GetValue())); }

} // namespace

// ---- to the clipboard ----

void TCopySubAction::Start()
{
  TClipBoardSubAction::Start();
  SetHint(TranslateText("Укажите базовую точку"));
}

void TCopySubAction::Click()
{
  TClipBoardSubAction::Click();
  TContourEditorAction* editor = GetEditor();
  T2DElemList list;
  TEditedContour* contour = EditContour();
  for (int i = 0; i < contour->Count(); ++i)
    if (T2DElement* e = (*contour)[i]; e && editor->GetElemSelected(e))
      list.AddCopy(*e);
  // The picked base point becomes the fragment's origin.
  const T2DPoint p = CurPoint2D();
  // With the base at (30, 10), a point at (35, 12) is stored as (5, 2). Only the copies move; the
  // contour's elements stay where they are.
  list.Move(T2DPoint(-p.x, -p.y));
  if (FOnCopy)
    FOnCopy(list);
  if (FCutMode)
    editor->DeleteSelection();
  Finish();
}

// ---- at picked points ----

void TCopyByPoints::Start()
{
  TSelectionEditSubAction::Start();
  // There is no base point yet, so the working copies stay hidden until the first click.
  FDrawNewElems = false;
  FPointPriv = false;
  auto changed = [this](IDynControl*) {
    // A scale of zero would collapse the copy and a negative one would flip it through the base
    // point, so anything under Eps becomes 1.
    if (FMst->GetValue() < Eps)
      FMst->SetValue(1);
    DoMove();
  };
  FAngle = contourtool::AddFloat(this, TranslateText("Угол"), 0, true, changed);
  FMst = contourtool::AddFloat(this, TranslateText("Масштаб копии"), 1, true, changed);
  SetHint(TranslateText("Укажите базовую точку фрагмента"));
}

void TCopyByPoints::Stop()
{
  TSelectionEditSubAction::Stop();
  SetHint(TranslateText("Укажите базовую точку фрагмента"));
  FCopyCon.reset();
}

void TCopyByPoints::SaveTo(pugi::xml_node Node)
{
  Node.append_child("Angle").text().set(FAngle->GetValue());
  Node.append_child("Scale").text().set(FMst->GetValue());
}

void TCopyByPoints::LoadFrom(pugi::xml_node Node)
{
  // The angle is written but a new start begins unturned.
  FMst->SetValue(Node.child("Scale").text().as_double(0));
  // A missing node reads as 0 and so also ends up as scale 1.
  if (FMst->GetValue() < Eps)
    FMst->SetValue(1);
}

void TCopyByPoints::Build(const T2DPoint& P)
{
  FCopyCon = std::make_unique<T2DElemList>();
  const double s = FMst->GetValue();
  T2DTransform t;
  // Turn and scale are centred on the fragment's base point, not on the origin. The order of the
  // calls matters, because moving and turning do not commute.
  t.Translate(P - FBindPoint);
  t.Rotate(FBindPoint, FAngle->GetValue() / contourtool::DegPerRad);
  t.Scale(FBindPoint, s, s);
  PlaceCopy(t, FCopyCon.get());
}

void TCopyByPoints::Click()
{
  TSelectionEditSubAction::Click();
  if (!FPointPriv) {
    FBindPoint = CurPoint2D();
    FPointPriv = true;
    FDrawNewElems = true;
    BeginOrtho(FBindPoint);
    SetHint(TranslateText("Укажите точку привязки копии"));
    return;
  }
  // Built again at the click, so the copy does not depend on the last mouse move. There is no
  // Finish: each further click places another copy as its own history step.
  Build(CurPoint2D());
  AddElem(*FCopyCon, true, true);
}

void TCopyByPoints::MouseMove(TShiftState Shift, int x, int y)
{
  TSelectionEditSubAction::MouseMove(Shift, x, y);
  if (FPointPriv)
    Build(CurPoint2D());
}

void TCopyByPoints::AfterDrawModel(TRenderer* Renderer)
{
  TSelectionEditSubAction::AfterDrawModel(Renderer);
  if (FPointPriv)
    DrawArrow(FBindPoint, CurPoint2D());
}

// ---- along a line ----

void TCopyAlongLine::Start()
{
  TSelectionEditSubAction::Start();
  FStart = false;
  FPointPriv = false;
  auto typed = [this](IDynControl* Sender) { ValueTyped(Sender); };
  FCount = contourtool::AddInteger(this, TranslateText("Число копий"), 1, true, typed);
  FCount->SetTag(1);
  FStep = contourtool::AddFloat(this, TranslateText("Шаг копирования"), 20, true, typed);
  FStep->SetTag(2);
  FStep->SetFixed(true);
  SetHint(TranslateText("Укажите базовую точку фрагмента"));
}

void TCopyAlongLine::Stop()
{
  FCopyCon.reset();
  FLineCopy.reset();
  TSelectionEditSubAction::Stop();
}

void TCopyAlongLine::SaveTo(pugi::xml_node Node)
{
  Node.append_child("Count").text().set(CountOf(*FCount));
  Node.append_child("Step").text().set(FStep->GetValue());
  Node.append_child("CountFixed").text().set(FCount->GetFixed());
  Node.append_child("StepFixed").text().set(FStep->GetFixed());
}

void TCopyAlongLine::LoadFrom(pugi::xml_node Node)
{
  FCount->SetValue(Node.child("Count").text().as_int(0));
  FStep->SetValue(Node.child("Step").text().as_double(0));
  FCount->SetFixed(Node.child("CountFixed").text().as_bool(false));
  FStep->SetFixed(Node.child("StepFixed").text().as_bool(false));
}

void TCopyAlongLine::ValueTyped(IDynControl* Sender)
{
  // Of count and step the one typed last rules; the other follows from the length.
  if (Sender && Sender->GetTag() == 1)
    FStep->SetFixed(false);
  else if (Sender && Sender->GetTag() == 2)
    FCount->SetFixed(false);
  DoMove();
}

void TCopyAlongLine::Build(bool Commit)
{
  FCopyCon = std::make_unique<T2DElemList>();
  FLinePos2 = CurPoint2D();
  if (FLineCopy)
    FLineCopy->Pos2 = FLinePos2;
  T2DPoint u = FLinePos2 - FLinePos1;
  const double length = VectorLength2D(u);
  // A zero-length line leaves u at zero, which puts the copies on the first point and avoids a
  // division by zero.
  if (length > 0)
    u = u * (1 / length);
  int n = 0;
  double step = FStep->GetValue();
  // With both values fixed the line gives only the direction; the copies may stop short of its end
  // or run past it.
  if (FCount->GetFixed() && FStep->GetFixed()) {
    n = CountOf(*FCount);
  } else if (!FCount->GetFixed()) {
    // The extra one is the copy at the start of the line. A length of 95 with a step of 20 gives
    // 5.75, so 6 copies, the last at 100: the step is kept and the end is met only roughly. A step
    // near zero gives a single copy.
    n = std::abs(step) > EpsSmall ? static_cast<int>(std::nearbyint(length / step + 1)) : 1;
    FCount->SetValue(n);
  } else {
    n = CountOf(*FCount);
    // One copy has no spacing: the step keeps its value.
    if (n > 1) {
      // Here the copies fill the line exactly: 5 copies over a length of 100 have 4 gaps of 25.
      step = length / (n - 1);
      FStep->SetValue(step);
    }
  }
  for (int i = 0; i < n; ++i) {
    T2DTransform t;
    t.Translate(FLinePos1 - BindPoint + u * (i * step));
    PlaceCopy(t, Commit ? nullptr : FCopyCon.get());
  }
}

void TCopyAlongLine::Click()
{
  TSelectionEditSubAction::Click();
  if (!FPointPriv) {
    BindPoint = CurPoint2D();
    FPointPriv = true;
    SetHint(TranslateText("Укажите точку привязки первой копии"));
  } else if (!FStart) {
    FStart = true;
    FLinePos1 = CurPoint2D();
    // The line has to exist once FStart is set, since MouseMove writes to it without a check.
    FLineCopy = std::make_unique<T2DLine>(FLinePos1, FLinePos1);
    BeginOrtho(FLinePos1);
    SetHint(TranslateText("Задайте направление копирования"));
  } else {
    FLinePos2 = CurPoint2D();
    // Points closer than Eps give no direction; the click is ignored and the tool goes on waiting.
    if (PointDistance2D(FLinePos1, FLinePos2) > Eps) {
      Build(true);
      ContourChanged();
      Finish();
    }
  }
}

void TCopyAlongLine::MouseMove(TShiftState Shift, int x, int y)
{
  TSelectionEditSubAction::MouseMove(Shift, x, y);
  if (FStart) {
    FLinePos2 = CurPoint2D();
    FLineCopy->Pos2 = FLinePos2;
    DS()->Repaint();
    Build(false);
  } else if (FPointPriv) {
    RevertAll();
    T2DTransform t;
    t.Translate(CurPoint2D() - BindPoint);
    TransformAll(t.Matrix());
  } else {
    SetHint(TranslateText("Укажите базовую точку фрагмента"));
  }
}

void TCopyAlongLine::AfterDrawModel(TRenderer* Renderer)
{
  TSelectionEditSubAction::AfterDrawModel(Renderer);
  if (FLineCopy) {
    DrawCross(FLinePos1);
    DrawArrow(FLinePos1, FLinePos2);
  }
  if (FCopyCon)
    for (int i = 0; i < FCopyCon->Count(); ++i)
      DrawDynamicElem(*(*FCopyCon)[i]);
}

// ---- round a circle ----

void TCopyAlongCircle::Start()
{
  TSelectionEditSubAction::Start();
  SetHint(TranslateText("Укажите базовую точку фрагмента"));
  auto changed = [this](IDynControl*) { ValueChanged(); };
  FAngle1 = contourtool::AddFloat(this, TranslateText("Угол поворота фрагмента"), 0, true, changed);
  FStep = contourtool::AddFloat(this, TranslateText("Шаг"), 60, true, changed);
  FCount = contourtool::AddInteger(this, TranslateText("Число копий"), 6, true, changed);
  FAround = contourtool::AddToggle(this, TranslateText("Равномерно по окружности"), false, changed);
  FPovCopy = contourtool::AddToggle(this, TranslateText("Поворот копий"), false, changed);
}

void TCopyAlongCircle::Stop()
{
  TSelectionEditSubAction::Stop();
  FCircle.reset();
  FCopyCon.reset();
}

void TCopyAlongCircle::SaveTo(pugi::xml_node Node)
{
  Node.append_child("FullCircle").text().set(FAround->GetDown());
  Node.append_child("Rotate").text().set(FPovCopy->GetDown());
  Node.append_child("Count").text().set(CountOf(*FCount));
  Node.append_child("Step").text().set(FStep->GetValue());
  // Stored as StartAngle, but Build uses it to turn the fragment, not to shift the first copy's
  // place on the circle.
  Node.append_child("StartAngle").text().set(FAngle1->GetValue());
}

void TCopyAlongCircle::LoadFrom(pugi::xml_node Node)
{
  FAround->SetDown(Node.child("FullCircle").text().as_bool(false));
  FPovCopy->SetDown(Node.child("Rotate").text().as_bool(false));
  FCount->SetValue(Node.child("Count").text().as_int(0));
  FStep->SetValue(Node.child("Step").text().as_double(0));
  FAngle1->SetValue(Node.child("StartAngle").text().as_double(0));
  ValueChanged();
}

void TCopyAlongCircle::ValueChanged()
{
  // Evenly spread copies take their spacing from the count, so the typed step has no effect then.
  FStep->SetEnabled(!FAround->GetDown());
  DoMove();
}

void TCopyAlongCircle::Build(bool Commit)
{
  FCopyCon = std::make_unique<T2DElemList>();
  // Until a circle is picked the new list stays empty.
  if (!FCircle)
    return;
  const int n = CountOf(*FCount);
  // Spreading 6 copies evenly gives a sixth of a turn, 60 degrees; a count of 0 is caught before
  // the division.
  const double a = FAround->GetDown() ? (n != 0 ? 2 * std::numbers::pi / n : 0) : FStep->GetValue() / contourtool::DegPerRad;
  const T2DPoint c = FCircle->Center;
  const double r = FCircle->CirRadius;
  // Counting from 1 puts the first copy one step on from angle zero; 6 even copies fall at 60 to
  // 360 degrees, so the last one takes the place at zero.
  for (int k = 1; k <= n; ++k) {
    const T2DPoint pk = c + T2DPoint(std::cos(k * a), std::sin(k * a)) * r;
    double turn = FAngle1->GetValue() / contourtool::DegPerRad;
    // Turning copies follow the circle: with a step of 60 and a fragment angle of 10, the second
    // copy turns by 130 degrees.
    if (FPovCopy->GetDown())
      turn += k * a;
    T2DTransform t;
    t.Translate(pk - BindPoint);
    t.Rotate(BindPoint, turn);
    PlaceCopy(t, Commit ? nullptr : FCopyCon.get());
  }
}

void TCopyAlongCircle::Click()
{
  TSelectionEditSubAction::Click();
  if (!FPointPriv) {
    BindPoint = CurPoint2D();
    FPointPriv = true;
    EsCircle = false;
    SetHint(TranslateText("Укажите окружность или дугу для копирования"));
  } else if (!EsCircle) {
    // FCurElem is the arc or circle MouseMove last found, and it stays set after the cursor has
    // left it. With none found yet the click does nothing.
    if (FCurElem) {
      EsCircle = true;
      // Centre and radius are copied, so later builds do not depend on the picked element; an arc
      // stands for its whole circle.
      FCircle = std::make_unique<T2DCircle>();
      if (FCurElem->IsArc()) {
        FCircle->Center = FCurElem->AsArc().Center;
        FCircle->CirRadius = FCurElem->AsArc().ArcRadius();
      } else {
        FCircle->Center = FCurElem->AsCircle().Center;
        FCircle->CirRadius = FCurElem->AsCircle().CirRadius;
      }
    }
  } else {
    // AfterDrawModel dereferences this borrowed pointer, so it is dropped before the contour
    // changes.
    FCurElem = nullptr;
    Build(true);
    ContourChanged();
    Finish();
  }
}

void TCopyAlongCircle::MouseMove(TShiftState Shift, int x, int y)
{
  TSelectionEditSubAction::MouseMove(Shift, x, y);
  if (FPointPriv && EsCircle) {
    Build(false);
    DS()->Repaint();
  } else if (!FPointPriv) {
    SetHint(TranslateText("Укажите базовую точку фрагмента"));
  } else if (T2DElement* e = FindCurElem(); e && (e->IsArc() || e->IsCircle())) {
    FCurElem = e;
    DS()->Repaint();
  }
}

void TCopyAlongCircle::AfterDrawModel(TRenderer* Renderer)
{
  TSelectionEditSubAction::AfterDrawModel(Renderer);
  if (FCurElem)
    DrawCurElem(*FCurElem);
  if (FCopyCon)
    for (int i = 0; i < FCopyCon->Count(); ++i)
      DrawDynamicElem(*(*FCopyCon)[i]);
}

// ---- on a grid ----

void TCopyAlongGrid::Start()
{
  TSelectionEditSubAction::Start();
  FPointPriv = false;
  auto changed = [this](IDynControl*) { DoMove(); };
  FAngle = contourtool::AddFloat(this, TranslateText("Угол поворота фрагмента"), 0, true, changed);
  FCountX = contourtool::AddInteger(this, TranslateText("Число копий по Х"), 5, true, changed);
  FStepX = contourtool::AddFloat(this, TranslateText("Шаг по Х"), 100, true, changed);
  FCountY = contourtool::AddInteger(this, TranslateText("Число копий по Y"), 5, true, changed);
  FStepY = contourtool::AddFloat(this, TranslateText("Шаг по Y"), 100, true, changed);
  SetHint(TranslateText("Укажите базовую точку фрагмента"));
}

void TCopyAlongGrid::Stop()
{
  TSelectionEditSubAction::Stop();
  FCopyCon.reset();
}

void TCopyAlongGrid::SaveTo(pugi::xml_node Node)
{
  Node.append_child("Angle").text().set(FAngle->GetValue());
  Node.append_child("StepX").text().set(FStepX->GetValue());
  Node.append_child("StepY").text().set(FStepY->GetValue());
  Node.append_child("CountX").text().set(CountOf(*FCountX));
  Node.append_child("CountY").text().set(CountOf(*FCountY));
}

void TCopyAlongGrid::LoadFrom(pugi::xml_node Node)
{
  FAngle->SetValue(Node.child("Angle").text().as_double(0));
  FStepX->SetValue(Node.child("StepX").text().as_double(0));
  FStepY->SetValue(Node.child("StepY").text().as_double(0));
  FCountX->SetValue(Node.child("CountX").text().as_int(0));
  FCountY->SetValue(Node.child("CountY").text().as_int(0));
}

void TCopyAlongGrid::Build(const T2DPoint& P)
{
  FCopyCon = std::make_unique<T2DElemList>();
  T2DElemList row;
  const double stepX = FStepX->GetValue();
  for (int i = 0; i < CountOf(*FCountX); ++i) {
    // Each copy turns about its own base point; the rows stay along x.
    T2DTransform t;
    t.Translate(P - BindPoint + T2DPoint(i * stepX, 0));
    t.Rotate(BindPoint, FAngle->GetValue() / contourtool::DegPerRad);
    PlaceCopy(t, &row);
  }
  // The first row goes in whatever the Y count, so counts of 0 and 1 both give one row.
  FCopyCon->AddList(row, true);
  for (int j = 1; j < CountOf(*FCountY); ++j) {
    // The shifts add up: 5 rows at a step of 100 lie at 0, 100, 200, 300 and 400. The row is moved
    // again after being added, so FCopyCon must hold elements of its own.
    row.Move(T2DPoint(0, FStepY->GetValue()));
    FCopyCon->AddList(row, true);
  }
}

void TCopyAlongGrid::Click()
{
  TSelectionEditSubAction::Click();
  if (!FPointPriv) {
    BindPoint = CurPoint2D();
    FPointPriv = true;
    SetHint(TranslateText("Укажите точку привязки сетки"));
    // The cursor is still on the base point, so the first preview starts on top of the fragment
    // itself.
    Build(CurPoint2D());
    return;
  }
  Build(CurPoint2D());
  // The whole grid goes in with one notification, and unlike TCopyByPoints the tool then ends.
  AddElem(*FCopyCon, true, true);
  Finish();
}

void TCopyAlongGrid::MouseMove(TShiftState Shift, int x, int y)
{
  TSelectionEditSubAction::MouseMove(Shift, x, y);
  if (FPointPriv)
    Build(CurPoint2D());
  else
    SetHint(TranslateText("Укажите базовую точку фрагмента"));
}

void TCopyAlongGrid::AfterDrawModel(TRenderer* Renderer)
{
  TSelectionEditSubAction::AfterDrawModel(Renderer);
  if (FCopyCon)
    for (int i = 0; i < FCopyCon->Count(); ++i)
      DrawDynamicElem(*(*FCopyCon)[i]);
}
