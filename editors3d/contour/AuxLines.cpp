/*
 * Runs the construction line tool and four of its constructions. The outer tool holds one nested
 * action at a time, and switching mode finishes the running one before the next starts. Inside a
 * construction, mouse moves pick a reference or rebuild the preview, and clicks advance from
 * reference to placement and pass the finished line to the auxiliary contour. Which of the owned
 * pointers are set, together with FSrcElemAssigned for the normal, tells the stage, so clearing
 * them is what returns a construction to its beginning.
 */
#include "editors3d/contour/AuxLines.h"

#include "editors3d/contour/AuxBiSector.h"
#include "editors3d/contour/SmallTools.h"
#include "editors3d/contour/ToolControls.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "services/Dialogs.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double HalfLength = 100000;

T2DPoint UnitAt(double Angle) { return {std::cos(Angle), std::sin(Angle)}; }

} // namespace

// ---- the construction line ----

void TAuxLine::Draw(double accuracy) const { T2DLine::Draw(accuracy); }

// Pos1 serves as the origin for both ends, so Pos2 has to be computed first. From (0, 0) towards
// (3, 4) the direction is (0.6, 0.8), and the ends become (-60000, -80000) and (60000, 80000). The
// given point is afterwards the middle of the line, no longer Pos1.
void TAuxLine::MakeAux()
{
  T2DPoint d = Pos2 - Pos1;
  if (VectorLength2D(d) >= Eps)
    NormalizeVector2D(d);
  else
    d = T2DPoint(1, 0);
  Pos2 = Pos1 + d * HalfLength;
  Pos1 = Pos1 - d * HalfLength;
}

std::unique_ptr<TAuxLine> MakeAuxLine(const T2DPoint& P, const T2DPoint& Q)
{
  auto line = std::make_unique<TAuxLine>(P, Q);
  line->MakeAux();
  return line;
}

// ---- the tool ----

void TAuxiliarySubAction::Start()
{
  TContourSubAction::Start();
  TContourEditorImages* images = GetEditor()->BtnImages();
  // One handler serves all the mode buttons by reading the mode back from the tag of the pressed
  // control.
  auto mode = [this](IDynControl* Sender) { SetMode(static_cast<TAuxiliarySubActionMode>(Sender->GetTag())); };
  struct {
    TAuxiliarySubActionMode Mode;
    const char* Caption;
    int Image;
  } const buttons[] = {
      {samInclined, "Линия под углом", images->AuxInclined},
      {samInclinedElem, "Линия под углом к отрезку", images->AuxInclinedElem},
      {samPerpendicular, "Нормаль к элементу", images->AuxPerpendicular},
      {samBiSector, "Построение биссектрис", images->AuxBiSector},
      {samParallel, "Параллельные линии", images->AuxParallel},
  };
  std::vector<std::shared_ptr<IDynButton>> group;
  for (const auto& b : buttons) {
    FModeButtons[b.Mode] = contourtool::AddButton(this, TranslateText(b.Caption), b.Image, mode, b.Mode);
    group.push_back(FModeButtons[b.Mode]);
  }
  contourtool::GroupButtons(this, group);
  FDelAux = contourtool::AddButton(this, TranslateText("Удалить вспомогательные"), TContourEditorImages::NoImage,
                                   [this](IDynControl*) { DeleteAllAux(); });
  FDelAux->SetShortCut(0);
  // Comes after the buttons are made, because SetMode presses the button of the new mode and skips
  // that when its slot is still empty.
  SetMode(samParallel);
}

// For samNone the running construction is finished and none takes its place; no button is pressed
// either.
void TAuxiliarySubAction::SetMode(TAuxiliarySubActionMode Value)
{
  FMode = Value;
  FinishChild();
  switch (Value) {
  case samInclined: RunSubAction<TAuxInclinedLineSubAction>(); break;
  case samInclinedElem: RunSubAction<TAuxInclinedLineElemSubAction>(); break;
  case samPerpendicular: RunSubAction<TAuxPerpendicularSubAction>(); break;
  case samBiSector: RunSubAction<TAuxBiSectorSubAction>(); break;
  case samParallel: RunSubAction<TAuxParallelSubAction>(); break;
  default: return;
  }
  if (FModeButtons[Value])
    FModeButtons[Value]->SetDown(true);
}

// Answering no leaves the tool running. After a deletion the whole tool ends, not just the current
// construction.
void TAuxiliarySubAction::DeleteAllAux()
{
  if (!TDialogs::MsgDlgYesNo(TranslateText("Удалить вспомогательные построения?"), mtConfirmation))
    return;
  GetEditor()->DeleteAux();
  DS()->Repaint();
  Finish();
}

void TAuxiliarySubAction::SaveTo(pugi::xml_node Node) { Node.append_child("Mode").text().set(static_cast<int>(FMode)); }

void TAuxiliarySubAction::LoadFrom(pugi::xml_node Node)
{
  // A missing node reads as 0, which is samNone, and a number outside the enum, such as 7, is
  // turned into samNone before it can index FModeButtons.
  const int mode = Node.child("Mode").text().as_int(0);
  SetMode(mode >= samNone && mode <= samParallel ? static_cast<TAuxiliarySubActionMode>(mode) : samNone);
}

void TAuxiliarySubAction::ChildFinishing()
{
  TContourSubAction::ChildFinishing();
  // Escape with nothing held ends the whole tool.
  if (ChildAction() && ChildAction()->Canceled())
    Finish();
}

// ---- the common base of the constructions ----

void TAuxSubSubAction::Start()
{
  TContourNestedAction::Start();
  GetEditor()->ClearSelection();
}

void TAuxSubSubAction::Stop()
{
  FAuxElem.reset();
  FElem.reset();
  TContourNestedAction::Stop();
}

void TAuxSubSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TContourNestedAction::MouseMove(Shift, x, y);
  // Picked afresh on each move, so a construction that needs the line for longer has to take its
  // own copy on the click.
  FElem = PickLine();
  DS()->Repaint();
}

void TAuxSubSubAction::MouseUp(TMouseButton Button, TShiftState Shift, int x, int y)
{
  TContourNestedAction::MouseUp(Button, Shift, x, y);
  HideEdge();
}

void TAuxSubSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TContourNestedAction::AfterDrawModel(Renderer);
  if (FElem)
    DrawCurElem(*FElem);
  if (FAuxElem)
    DrawDynamicElem(*FAuxElem);
}

// A null Line is ignored, which lets callers pass an optional second line without testing it.
void TAuxSubSubAction::AppendAux(std::unique_ptr<TAuxLine> Line)
{
  if (Line)
    GetEditor()->AuxContour()->Add(Line.release());
}

// ---- a normal to an element ----

void TAuxPerpendicularSubAction::Stop()
{
  FSrcElem.reset();
  TAuxSubSubAction::Stop();
}

void TAuxPerpendicularSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  // The element is followed here, not by the common move.
  TContourNestedAction::MouseMove(Shift, x, y);
  if (!FSrcElemAssigned) {
    if (T2DElement* e = FindCurElem())
      FSrcElem = e->MakeCopy();
    else
      FSrcElem = PickLine();
  } else if (FSrcElem) {
    const T2DPoint p = CurPoint2D();
    // With q left equal to p, for another kind of element or with the cursor exactly on the
    // centre, MakeAuxLine falls back to a horizontal line. A line at 30 degrees gives a normal at
    // 120; for arcs and circles the normal runs through the centre.
    T2DPoint q = p;
    if (FSrcElem->IsLine())
      q = p + UnitAt(FSrcElem->AsLine().LineAngle() + std::numbers::pi / 2);
    else if (FSrcElem->IsArc())
      q = FSrcElem->AsArc().Center;
    else if (FSrcElem->IsCircle())
      q = FSrcElem->AsCircle().Center;
    FAuxElem = MakeAuxLine(p, q);
  }
  DS()->Repaint();
}

void TAuxPerpendicularSubAction::Click()
{
  TAuxSubSubAction::Click();
  // The preview is tested first because FSrcElem is still set at that stage. It appears only with
  // a move after the element was fixed, so a second click without moving just fixes the same
  // element again.
  if (FAuxElem) {
    // The normal is kept without a history step of its own.
    AppendAux(std::move(FAuxElem));
    FSrcElemAssigned = false;
    FSrcElem.reset();
  } else if (FSrcElem) {
    FSrcElemAssigned = true;
  }
  DS()->Repaint();
}

void TAuxPerpendicularSubAction::KeyDown(uint16_t& Key, TShiftState Shift)
{
  // The first Escape only lets go of the fixed element and is swallowed by zeroing Key. With
  // nothing fixed, Escape goes on to the base class.
  if (Key == vk::Escape && FSrcElemAssigned) {
    FAuxElem.reset();
    FSrcElem.reset();
    FSrcElemAssigned = false;
    DS()->Repaint();
    Key = 0;
    UpdateHint();
    return;
  }
  TAuxSubSubAction::KeyDown(Key, Shift);
}

void TAuxPerpendicularSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TAuxSubSubAction::AfterDrawModel(Renderer);
  if (!FSrcElem)
    return;
  if (FSrcElemAssigned)
    DrawSelectedElem(*FSrcElem);
  else
    DrawCurElem(*FSrcElem);
}

void TAuxPerpendicularSubAction::UpdateHint()
{
  if (FSrcElemAssigned) {
    SetHint(TranslateText("Укажите точку, через которую провести линию"));
    SetCursor(acPointer);
  } else {
    SetHint(TranslateText("Укажите элемент, к которому построить нормаль"));
    SetCursor(acPicker);
  }
}

// ---- a parallel ----

void TAuxParallelSubAction::Start()
{
  TAuxSubSubAction::Start();
  FDistance = contourtool::AddFloat(this, TranslateText("Расстояние"), 0, true, [this](IDynControl*) { DistanceTyped(); });
  // The distance has no meaning without a reference line, so the field is shown by the click that
  // fixes one and hidden again by ReleaseReference.
  FDistance->SetVisible(false);
  SetLargeEdgeSearchDistance(true);
}

void TAuxParallelSubAction::Stop()
{
  FSrcElem.reset();
  TAuxSubSubAction::Stop();
}

void TAuxParallelSubAction::ReleaseReference()
{
  FSrcElem.reset();
  contourtool::ResetValue(*FDistance, 0);
  FDistance->SetVisible(false);
}

void TAuxParallelSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  if (!FSrcElem) {
    TAuxSubSubAction::MouseMove(Shift, x, y);
    return;
  }
  // The preview passes through the cursor, and the field shows the distance from the cursor to its
  // foot on the reference. For a reference along y = 0 and the cursor at (30, 12) the foot is (30,
  // 0) and the field shows 12.
  const T2DPoint p = CurPoint2D();
  const T2DPoint dir = UnitAt(FSrcElem->LineAngle());
  FAuxElem = MakeAuxLine(p, p + dir);
  FDistance->SetValue(PointDistance2D(p, ProjectPointToLine2D(p, FSrcElem->Pos1, dir)));
  DS()->Repaint();
}

void TAuxParallelSubAction::Click()
{
  TAuxSubSubAction::Click();
  if (FAuxElem) {
    AppendAux(std::move(FAuxElem));
    ContourChanged();
    ReleaseReference();
  } else if (FElem) {
    // Copied because FElem is replaced by the next pick.
    FSrcElem = std::make_unique<T2DLine>(FElem->Pos1, FElem->Pos2);
    FDistance->SetVisible(true);
  }
  // Repeats the move at once, so that the preview or the picked line matches the new stage before
  // the mouse is moved again.
  DoMove();
  UpdateHint();
}

// Places the parallel at the typed distance and finishes the construction without a click. The
// cursor supplies only the side: with the reference on y = 0, a distance of 10 and the cursor at
// (30, 12), the line goes through (30, 10).
void TAuxParallelSubAction::DistanceTyped()
{
  if (!FSrcElem)
    return;
  FAuxElem.reset();
  const double d = FDistance->GetValue();
  const double alpha = FSrcElem->LineAngle();
  const T2DPoint dir = UnitAt(alpha);
  const T2DPoint p = CurPoint2D();
  const T2DPoint foot = ProjectPointToLine2D(p, FSrcElem->Pos1, dir);
  std::vector<T2DPoint> through;
  // Within two pixels of the reference the cursor does not tell a side, and normalizing so short a
  // vector would be unreliable, so a line is laid on both sides. With the cursor at (30, 0) and a
  // distance of 10 they pass through (30, -10) and (30, 10).
  if (PointDistance2D(p, foot) < GetEditor()->MMPerPixel() * 2) {
    const T2DPoint n = UnitAt(alpha - std::numbers::pi / 2);
    through = {foot - n * d, foot + n * d};
  } else {
    T2DPoint towards = p - foot;
    NormalizeVector2D(towards);
    through = {foot + towards * d};
  }
  for (const T2DPoint& q : through)
    AppendAux(MakeAuxLine(q, q + dir));
  ContourChanged();
  ReleaseReference();
  HideEdge();
  UpdateHint();
  DoMove();
  DS()->Repaint();
}

void TAuxParallelSubAction::KeyDown(uint16_t& Key, TShiftState Shift)
{
  if (Key == vk::Escape && FSrcElem) {
    FAuxElem.reset();
    ReleaseReference();
    DS()->Repaint();
    // The base class is still called below, but with a zero key, so it does not see this Escape.
    Key = 0;
    UpdateHint();
  }
  TAuxSubSubAction::KeyDown(Key, Shift);
}

void TAuxParallelSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TAuxSubSubAction::AfterDrawModel(Renderer);
  if (FSrcElem)
    DrawSelectedElem(*FSrcElem);
}

void TAuxParallelSubAction::UpdateHint()
{
  if (FSrcElem) {
    SetHint(TranslateText("Задайте положение параллельной линии"));
    SetCursor(acPointer);
  } else {
    SetHint(TranslateText("Укажите отрезок, параллельно которому проводить линию"));
    SetCursor(acPicker);
  }
}

// ---- a line at an angle to a line ----

void TAuxInclinedLineElemSubAction::Start()
{
  TAuxSubSubAction::Start();
  FAngle = contourtool::AddFloat(this, TranslateText("Угол"), 0, true, [this](IDynControl*) {
    // The move has to precede the click: it turns the typed angle into the two previews that the
    // click then appends.
    DoMove();
    DoClick();
  });
}

void TAuxInclinedLineElemSubAction::Stop()
{
  FSrcElem.reset();
  FAuxElem1.reset();
  FAuxElem2.reset();
  TAuxSubSubAction::Stop();
}

void TAuxInclinedLineElemSubAction::Click()
{
  TAuxSubSubAction::Click();
  // The stages are tested from last to first, since FSrcElem is still set while the previews
  // exist. Clicks choose the reference, then the pivot point, then the result.
  if (FAuxElem1) {
    AppendAux(std::move(FAuxElem1));
    ContourChanged();
    if (FAuxElem2) {
      AppendAux(std::move(FAuxElem2));
      ContourChanged();
    }
    FSrcElem.reset();
    // Releases the typed angle, so the next line follows the cursor again.
    FAngle->SetFixed(false);
  } else if (!PointAvailable() && !FSrcElem && FElem) {
    FSrcElem = std::make_unique<T2DLine>(FElem->Pos1, FElem->Pos2);
    FSrcAngle = FSrcElem->LineAngle();
  } else if (FSrcElem) {
    FSrcPos = CurPoint2D();
    BeginOrtho(FSrcPos);
    // A horizontal placeholder; its presence tells MouseMove that the pivot is set and the real
    // direction can be worked out.
    FAuxElem1 = MakeAuxLine(FSrcPos, FSrcPos + T2DPoint(1, 0));
  }
  UpdateHint();
  DS()->Repaint();
}

void TAuxInclinedLineElemSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TAuxSubSubAction::MouseMove(Shift, x, y);
  if (!FAuxElem1)
    return;
  FAuxElem2.reset();
  if (FAngle->GetFixed()) {
    // A typed angle does not say to which side it opens, so both are offered. For a reference at
    // 30 degrees and an angle of 45 the lines run at 75 and -15 degrees.
    const double a = FAngle->GetValue() / contourtool::DegPerRad;
    FAuxElem1 = MakeAuxLine(FSrcPos, FSrcPos + UnitAt(FSrcAngle + a));
    FAuxElem2 = MakeAuxLine(FSrcPos, FSrcPos + UnitAt(FSrcAngle - a));
  } else {
    const T2DPoint p = CurPoint2D();
    // With the cursor on the pivot there is no direction to take, so the x axis stands in.
    const T2DPoint q = PointDistance2D(p, FSrcPos) < Eps ? FSrcPos + T2DPoint(1, 0) : p;
    FAuxElem1 = MakeAuxLine(FSrcPos, q);
    // A line has no sense of direction, so the shown angle is folded into 0 to 180. With the
    // reference at 30 degrees and the cursor at 10, the difference of -20 becomes 340 and is shown
    // as 160.
    double shown = NormalizeAngle360((DirectionAngle2D(FSrcPos, q) - FSrcAngle) * contourtool::DegPerRad);
    if (shown > 180)
      shown -= 180;
    // Checked after the folding, so that a parallel line reads 0 and not 180, also when rounding
    // leaves a value just short of 180.
    if (std::fabs(shown - 180) < Eps)
      shown = 0;
    FAngle->SetValue(shown);
  }
  DS()->Repaint();
}

void TAuxInclinedLineElemSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TAuxSubSubAction::AfterDrawModel(Renderer);
  if (FSrcElem)
    DrawSelectedElem(*FSrcElem);
  if (FAuxElem1) {
    DrawDynamicElem(*FAuxElem1);
    DrawCross(FSrcPos);
  }
  if (FAuxElem2)
    DrawDynamicElem(*FAuxElem2);
}

void TAuxInclinedLineElemSubAction::UpdateHint()
{
  if (!FSrcElem && !FAuxElem1) {
    SetHint(TranslateText("Укажите отрезок, относительно которого задавать угол"));
    SetCursor(acPicker);
    return;
  }
  SetHint(FAuxElem1 ? TranslateText("Введите угол наклона линии")
                    : TranslateText("Укажите точку, через которую провести линию"));
  SetCursor(acPointer);
}
