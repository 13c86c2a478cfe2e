/*
 * Leads the user from two picked elements to a rounding arc as a small state machine driven by
 * mouse events. Hovering marks a line, arc or circle, clicks turn the marks into FElem1 and
 * FElem2, and the next step fills FRoundingList with candidates and sets FisAddRounding. From then
 * on hovering chooses one candidate into FConjugation, together with trimmed copies of both
 * elements, and a click puts these into the contour. RadiusTyped feeds a radius into the same
 * Click path, and Reset returns to the first pick.
 */
#include "editors3d/contour/FilletTool.h"

#include "editors3d/contour/ToolSupport.h"
#include "geometry/Fillet2D.h"
#include "kernel3d/Designer3D.h"
#include "platform/InputEvents.h"
#include "services/Localization.h"

using namespace contour_tools;

namespace {

constexpr double DefaultRadius = 50;

double RadiusOf(const T2DElement& E)
{
  if (E.IsArc())
    return E.AsArc().ArcRadius();
  if (E.IsCircle())
    return E.AsCircle().CirRadius;
  return 0;
}

} // namespace

void TRoundingSubAction::Start()
{
  TContourSubAction::Start();
  Editor()->ClearSelection();
  SetCursor(acPicker);
  FisAddRounding = false;
  FRoundingList = std::make_unique<T2DElemList>();
  if (IDynParameters* panel = Params().get()) {
    FDynamic = panel->AddButton(TranslateText("Динамически"));
    FDynamic->SetToggle(true);
    FDynamic->SetDown(true);
    FDynamic->SetOnChange([this](IDynControl*) { DoMove(); });
    FRadius = panel->AddFloat(TranslateText("Радиус сопряжения"), DefaultRadius);
    FRadius->SetFixed(true);
    FRadius->SetFixable(true);
    FRadius->SetOnChange([this](IDynControl*) { RadiusTyped(); });
    FCutEnds = panel->AddButton(TranslateText("Удалять отрезки"));
    FCutEnds->SetToggle(true);
    FCutEnds->SetDown(true);
  }
  UpdateHint();
}

void TRoundingSubAction::Stop()
{
  TContourSubAction::Stop();
  FConjugation.reset();
  FElem1Cut.reset();
  FElem2Cut.reset();
  FRoundingList.reset();
}

void TRoundingSubAction::SaveTo(pugi::xml_node Node)
{
  TContourSubAction::SaveTo(Node);
  WriteFloat(Node, "Radius", ValueOf(FRadius));
  WriteBool(Node, "CutEnds", IsDown(FCutEnds));
  WriteBool(Node, "Dynamic", IsDown(FDynamic));
}

// A node without these values leaves radius 0 and both buttons up, unlike the state Start sets;
// RadiusTyped ignores such a radius.
void TRoundingSubAction::LoadFrom(pugi::xml_node Node)
{
  TContourSubAction::LoadFrom(Node);
  SetValueOf(FRadius, ReadFloat(Node, "Radius", 0));
  if (FCutEnds)
    FCutEnds->SetDown(ReadBool(Node, "CutEnds", false));
  if (FDynamic)
    FDynamic->SetDown(ReadBool(Node, "Dynamic", false));
}

void TRoundingSubAction::MouseHover()
{
  TContourSubAction::MouseHover();
  const T2DPoint p = CurPoint2D();
  if (FisAddRounding) {
    FConjugation.reset();
    // Trimming alters the copies, so each move starts from fresh ones, and the picked elements
    // stay whole until Click.
    FElem1Cut = FElem1->MakeCopy();
    FElem2Cut = FElem2->MakeCopy();
    FConjugation = ChooseTangentArc(*FElem1Cut, *FElem2Cut, p, *FRoundingList, IsDown(FCutEnds));
    if (FConjugation)
      SetValueOf(FRadius, RadiusOf(*FConjugation));
  } else if (FElem1 && FElem2) {
    FRoundingList->Clear();
    if (IsDown(FDynamic)) {
      // Here the circles are only shown. FisAddRounding stays false, so a click still has to make
      // the candidates.
      CalcTangentCirclesThroughPoint(*FElem1, *FElem2, p, *FRoundingList);
      if (FRoundingList->Count() > 0)
        SetValueOf(FRadius, RadiusOf(*(*FRoundingList)[0]));
      return;
    }
    // Without dynamic mode the radius in the field counts as typed, so a usable one brings up the
    // candidates on this move, without another click.
    if (FRadius)
      FRadius->SetFixed(true);
    RadiusTyped();
  } else {
    T2DElement* e = FindCurElem();
    // The last match stays current when the cursor leaves it, so a click on empty space still
    // picks it.
    if (e && (e->IsLine() || e->IsArc() || e->IsCircle()) && e != FCurElem)
      FCurElem = e;
  }
  DS()->Repaint();
}

void TRoundingSubAction::Click()
{
  TContourSubAction::Click();
  if (FisAddRounding) {
    // A click without a move first chooses at the cursor, so the elements are never
    // deleted without their trimmed copies.
    if (!FElem1Cut || !FElem2Cut) {
      FElem1Cut = FElem1->MakeCopy();
      FElem2Cut = FElem2->MakeCopy();
      FConjugation = ChooseTangentArc(*FElem1Cut, *FElem2Cut, CurPoint2D(), *FRoundingList, IsDown(FCutEnds));
    }
    if (IsDown(FCutEnds)) {
      // The trimmed copies replace both elements, and a remainder no longer than Eps is left out.
      // Reset then drops the pointers to the deleted elements.
      DeleteElem(FElem1);
      DeleteElem(FElem2);
      for (const auto* cut : {&FElem1Cut, &FElem2Cut})
        if (*cut && (*cut)->ObjLength() > Eps)
          EditContour()->AddCopy(**cut);
    }
    if (FConjugation)
      AddElem(FConjugation->MakeCopy(), false, true);
    ContourChanged();
    Reset();
  } else if (FElem1 && FElem2) {
    FRoundingList->Clear();
    // A fixed radius gives arcs of that radius. A free one gives arcs through the cursor, and when
    // there are none the elements stay picked for another try.
    const bool fixed = FRadius && FRadius->GetFixed();
    if (fixed)
      MakeTangentArcsByRadius(*FElem1, *FElem2, *FRoundingList, ValueOf(FRadius));
    else
      MakeTangentArcsThroughPoint(*FElem1, *FElem2, CurPoint2D(), *FRoundingList);
    if (FRoundingList->Count() == 0) {
      // No fillet of that radius: the user starts over.
      if (fixed)
        FElem1 = FElem2 = nullptr;
    } else {
      FisAddRounding = true;
    }
    // Once free, the field can show the radius of the chosen arc without RadiusTyped taking it for
    // input.
    if (FRadius)
      FRadius->SetFixed(false);
  } else if (FCurElem) {
    // Clicking the first element again only clears the mark, since an element can't be rounded
    // with itself.
    if (!FElem1)
      FElem1 = FCurElem;
    else if (!FElem2 && FCurElem != FElem1)
      FElem2 = FCurElem;
    FCurElem = nullptr;
  }
  UpdateHint();
  DS()->Repaint();
}

void TRoundingSubAction::RadiusTyped()
{
  const double r = ValueOf(FRadius);
  if (!FRadius || !FRadius->GetFixed() || r <= Eps || r >= AbsurdValue || !FElem1 || !FElem2)
    return;
  // With the flag still set, Click would add the current arc instead of building candidates for
  // the new radius.
  FisAddRounding = false;
  Click();
  DoMove();
}

void TRoundingSubAction::KeyDown(uint16_t& Key, TShiftState Shift)
{
  // Escape is used up only while something is picked; otherwise the base class gets it.
  if (Key == vk::Escape && (FElem1 || FElem2)) {
    Reset();
    Key = 0;
    return;
  }
  TContourSubAction::KeyDown(Key, Shift);
}

void TRoundingSubAction::Reset()
{
  FElem1 = FElem2 = FCurElem = nullptr;
  FConjugation.reset();
  FElem1Cut.reset();
  FElem2Cut.reset();
  FisAddRounding = false;
  FRoundingList->Clear();
  SetCursor(acPicker);
  UpdateHint();
  DS()->Repaint();
}

void TRoundingSubAction::UpdateHint()
{
  TContourSubAction::UpdateHint();
  SetTangentPickHint(this, FisAddRounding, (FElem1 ? 1 : 0) + (FElem1 && FElem2 ? 1 : 0));
}

void TRoundingSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TContourSubAction::AfterDrawModel(Renderer);
  if (FCurElem)
    DrawCurElem(*FCurElem);
  for (const T2DElement* e : {FElem1, FElem2})
    if (e)
      DrawSelectedElem(*e);
  if (FRoundingList)
    for (int i = 0; i < FRoundingList->Count(); ++i)
      DrawDynamicElem(*(*FRoundingList)[i]);
  for (const T2DElement* e : {FConjugation.get(), FElem1Cut.get(), FElem2Cut.get()})
    if (e)
      DrawSelectorElem(*e, false);
}
