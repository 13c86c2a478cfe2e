#include "editors3d/contour/PasteTool.h"

#include "editors3d/contour/ToolControls.h"
#include "geometry/Transform2D.h"
#include "kernel3d/Designer3D.h"
#include "services/Localization.h"

void TPasteSubAction::Start()
{
  TClipBoardSubAction::Start();
  FPasteContour = std::make_unique<T2DElemList>();
  FDrawContour = std::make_unique<T2DElemList>();
  auto changed = [this](IDynControl*) { FieldsChanged(); };
  FAngle = contourtool::AddFloat(this, TranslateText("Угол"), 0, false, changed);
  FScale = contourtool::AddFloat(this, "M", 1, false, changed);
  SetHint(TranslateText("Укажите местоположение фрагмента"));
  GetEditor()->ClearSelection();
}

void TPasteSubAction::Stop()
{
  FPasteContour.reset();
  FDrawContour.reset();
  TClipBoardSubAction::Stop();
}

void TPasteSubAction::SetPasteContour(const T2DElemList& Value)
{
  // Copies even from a list that does not own its elements.
  FPasteContour->Clear();
  FPasteContour->AddList(Value, true);
}

void TPasteSubAction::FieldsChanged()
{
  // No scale shrinks the fragment to nothing or mirrors it.
  if (FScale->GetValue() < EpsSmall)
    FScale->SetValue(1);
  DoMove();
}

void TPasteSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  // Placed after the base has put the cursor on the new point (the hover comes before
  // it and would see the last one).
  TClipBoardSubAction::MouseMove(Shift, x, y);
  if (!NoneMouseBtnDown())
    return;
  FDrawContour->Clear();
  FDrawContour->AddList(*FPasteContour, true);
  const double s = FScale->GetValue();
  T2DTransform t;
  t.Translate(CurPoint2D());
  t.Rotate(FAngle->GetValue() / contourtool::DegPerRad);
  t.Scale(s, s);
  FDrawContour->Transform(t);
  DS()->Repaint();
}

void TPasteSubAction::Click()
{
  TClipBoardSubAction::Click();
  // The preview stays: a second click at the same place adds a second copy.
  if (FDrawContour->Count() > 0)
    AddElem(*FDrawContour, true, false);
}

void TPasteSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TClipBoardSubAction::AfterDrawModel(Renderer);
  // One by one: a list drawn whole would join its elements' ends.
  for (int i = 0; i < FDrawContour->Count(); ++i)
    if (const T2DElement* e = (*FDrawContour)[i])
      DrawDynamicElem(*e);
}
