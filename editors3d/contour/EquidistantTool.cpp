/*
 * Builds a contour at a set distance from a selected one and previews it until a click adds it.
 * Work runs in two phases split by FSrcSelected: the base class first collects elements into FSrc,
 * then SourceDoneClick() switches to placing. From then on each mouse move rebuilds FDest from
 * FSrc, the cursor and the panel values, and Click() adds FDest to the contour and returns to
 * selection. FDest lives from Start() to Stop().
 */
#include "editors3d/contour/EquidistantTool.h"

#include "editors3d/contour/ToolSupport.h"
#include "geometry/ContourBoolean.h"
#include "geometry/ContourCompare.h"
#include "geometry/ContourOffset.h"
#include "kernel3d/Designer3D.h"
#include "services/Localization.h"

#include <cmath>

using namespace contour_tools;

void TEquidistantSubAction::Start()
{
  FDest = std::make_unique<T2DElemList>();
  TSelectContourSubAction::Start();
  Editor()->ClearSelection();
  if (IDynParameters* panel = Params().get()) {
    const TContourEditorImages* images = Editor()->BtnImages();
    FApply = panel->AddApplyButton(TranslateText("Закончить"));
    FApply->SetImageIndex(images->Ok);
    FApply->SetVisible(false);
    FApply->SetOnChange([this](IDynControl*) { SourceDoneClick(); });
    FOffset = panel->AddFloat("D");
    FOffset->SetFixable(true);
    // A typed distance needs no mouse click: the move step rebuilds the preview with it and the
    // click step places the result.
    FOffset->SetOnChange([this](IDynControl*) {
      DoMove();
      DoClick();
    });
    auto mode = [this](IDynControl* Sender) { SetMode(Sender->GetTag()); };
    FModeCorner = panel->AddButton(TranslateText("Угловая"));
    FModeCorner->SetTag(cmSharp);
    FModeCorner->SetImageIndex(images->EquidistantCorner);
    FModeCorner->SetOnChange(mode);
    FModeRounding = panel->AddButton(TranslateText("Сглаженная"));
    FModeRounding->SetTag(cmRounded);
    FModeRounding->SetImageIndex(images->EquidistantRounding);
    FModeRounding->SetOnChange(mode);
    FModeRounding->SetDown(true);
    panel->GroupButtons({FModeCorner, FModeRounding});
    FRemoveSrc = panel->AddButton(TranslateText("Удалить исходный"));
    FRemoveSrc->SetToggle(true);
  }
  FSelectOneContour = true;
  FMode = cmRounded;
  UpdateHint();
}

void TEquidistantSubAction::Stop()
{
  TSelectContourSubAction::Stop();
  FDest.reset();
}

void TEquidistantSubAction::SaveTo(pugi::xml_node Node)
{
  TSelectContourSubAction::SaveTo(Node);
  WriteInt(Node, "Mode", FMode);
  WriteFloat(Node, "Offset", ValueOf(FOffset));
  WriteBool(Node, "Remove", IsDown(FRemoveSrc));
}

void TEquidistantSubAction::LoadFrom(pugi::xml_node Node)
{
  TSelectContourSubAction::LoadFrom(Node);
  // Any stored number other than cmRounded is read as cmSharp, so FMode ends up as one of the two.
  // SetMode() does not touch the buttons, so they are set separately.
  SetMode(ReadInt(Node, "Mode", cmRounded) != cmRounded ? cmSharp : cmRounded);
  if (FModeCorner) {
    FModeCorner->SetDown(FMode != cmRounded);
    FModeRounding->SetDown(FMode == cmRounded);
  }
  SetValueOf(FOffset, ReadFloat(Node, "Offset", 0));
  if (FRemoveSrc)
    FRemoveSrc->SetDown(ReadBool(Node, "Remove", false));
}

void TEquidistantSubAction::SetMode(int Mode)
{
  FMode = Mode;
  DoMove();
}

void TEquidistantSubAction::SourceDoneClick()
{
  FFocusedContour->Clear();
  FSrcSelected = true;
  if (FApply)
    FApply->SetVisible(false);
  SetCursor(acPointer);
  UpdateHint();
}

void TEquidistantSubAction::SelectModeChanged(IDynControl* Sender)
{
  if (FDest)
    FDest->Clear();
  TSelectContourSubAction::SelectModeChanged(Sender);
}

// Gives the source a direction that depends on which side of it P lies. A lone circle is left as
// it is.
void TEquidistantSubAction::OrientSource(const T2DPoint& P)
{
  T2DElemList& src = *FSrc;
  if (src.Count() == 1 && src[0]->IsCircle())
    return;
  if (src.IsClosedContour()) {
    // Reversed when P is inside and the contour is counter-clockwise by this test, or outside and
    // it is not. Cursors inside and outside thus end up with opposite directions.
    if (src.IsPointInside(P) == src.IsClockOtherWise())
      src.InvertDirection();
    return;
  }
  double d = HugeValue;
  T2DElement* nearest = nullptr;
  if (!src.FindNearestObject(P, d, nearest) || !nearest || !(nearest->IsLine() || nearest->IsArc()))
    return;
  // Odd crossings between a point just left of the nearest element and P: P lies on
  // the right.
  T2DPoint s;
  // The probe starts slightly off the element, so that the element itself is not counted as
  // crossed at the start. Each crossing changes sides: one crossing means a reversal, two bring
  // the probe back to the side it started from.
  GetElemSidePoint(*nearest, s, 10 * Eps);
  const T2DLine probe(s, P);
  int crossings = 0;
  for (int i = 0; i < src.Count(); ++i) {
    T2DPoint q1, q2;
    const int n = probe.Intersect(*src[i], q1, q2);
    if (n > 0)
      crossings += n;
  }
  if (crossings % 2 == 1)
    src.InvertDirection();
}

void TEquidistantSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TSelectContourSubAction::MouseMove(Shift, x, y);
  if (!FSrcSelected || !FDest)
    return;
  FDest->Clear();
  const T2DPoint p = CurPoint2D();
  if (FSrc->Count() == 0)
    return;
  // The distance follows the cursor until a value is fixed in the field.
  if (!IsFixed(FOffset)) {
    double d = HugeValue;
    T2DElement* nearest = nullptr;
    if (FSrc->FindNearestObject(p, d, nearest))
      SetValueOf(FOffset, d);
  }
  FSrc->OrderContours(false);
  OrientSource(p);
  // Only the size of the offset is used, so -5 and 5 give the same distance; the side depends on
  // the cursor.
  OffsetContour(*FSrc, *FDest, p, FTestMode, FMode != cmRounded, std::fabs(ValueOf(FOffset)));
  DS()->Repaint();
}

void TEquidistantSubAction::Click()
{
  TSelectContourSubAction::Click();
  if (FApply && !FSrcSelected)
    FApply->SetVisible(FSrc->Count() > 0);
  if (!FSrcSelected || FDest->Count() == 0)
    return;
  if (IsDown(FRemoveSrc)) {
    TEditedContour* contour = EditContour();
    // Runs backwards so that a deletion does not shift the elements still to be visited. It also
    // comes before AddElem(), so new elements that happen to equal source ones are not deleted
    // with them.
    for (int i = contour->Count() - 1; i >= 0; --i)
      if ((*contour)[i] && TContourComparator::IndexOfElem(*(*contour)[i], *FSrc) >= 0)
        DeleteElem((*contour)[i]);
  }
  AddElem(*FDest, true, true);
  FSrc->Clear();
  FDest->Clear();
  FSrcSelected = false;
  RebuildCropContour();
  DS()->Repaint();
}

void TEquidistantSubAction::UpdateHint()
{
  if (FSrcSelected)
    SetHint(TranslateText("Укажите положение эквидистанты"));
  else
    TSelectContourSubAction::UpdateHint();
}

void TEquidistantSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TSelectContourSubAction::AfterDrawModel(Renderer);
  if (FDest)
    for (int i = 0; i < FDest->Count(); ++i)
      DrawDynamicElem(*(*FDest)[i]);
}
