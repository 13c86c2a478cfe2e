/*
 * Lets the user draw arcs and full circles in a contour in four ways: by three points, by centre
 * and two points, by two points and a radius, or by two points and an opening angle. FPointNum is
 * the step reached: mouse moves write the cursor into the point of that step and rebuild the
 * preview, and clicks advance the step or add a copy of the preview to the contour. Values typed
 * into the fields go through ValueTyped, which corrects them and may itself take the next step.
 * SetMode starts a construction over, both for a new mode and after a finished or cancelled arc.
 * FNewArc is what is previewed, and it either belongs to FOwnedArc or points into FElems, so it
 * must be dropped before FElems is cleared.
 */
#include "editors3d/contour/ArcTool.h"

#include "editors3d/contour/ToolControls.h"
#include "editors3d/contour/ToolSupport.h"
#include "geometry/ContourBoolean.h"
#include "kernel3d/Designer3D.h"
#include "platform/InputEvents.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace contour_tools;

namespace {

constexpr double Pi = std::numbers::pi;
// The field tags of the value handler.
enum : int { tagRadius = 1, tagAngle = 2, tagLength = 3 };

} // namespace

// Creates the lists, buttons and fields that the other methods use without checking, so it has to
// run before LoadFrom or SetMode.
void TAddArcSubAction::Start()
{
  TAddSubAction::Start();
  FMode = aam3Point;
  FStartAngle = Pi / 6;
  FElems = std::make_unique<T2DElemList>();
  FElemsList = std::make_unique<T2DElemList>();
  const TContourEditorImages* images = Editor()->BtnImages();
  FApply = contourtool::AddApplyButton(this, TranslateText("Закончить"), images->Ok,
                                       [this](IDynControl*) { ApplyPressed(); });
  FApply->SetVisible(false);
  // The button tags are the numeric values of TAddArcMode, so the two must change together.
  // SetMode clears only FElems, hence the separate clearing of the angle candidates.
  auto mode = [this](IDynControl* Sender) {
    SetMode(static_cast<TAddArcMode>(Sender ? Sender->GetTag() : 0));
    FElemsList->Clear();
  };
  FBtn3Points = contourtool::AddButton(this, TranslateText("Дуга по 3 точкам"), images->Arc3Points, mode, 0);
  FBtn2PointsRad =
      contourtool::AddButton(this, TranslateText("Дуга по 2 точкам и радиусу"), images->Arc2PointsRad, mode, 2);
  FBtnCenter2Points = contourtool::AddButton(this, TranslateText("Дуга по центру и двум точкам"),
                                             images->ArcCenter2Points, mode, 1);
  FBtn2PointAndAngle = contourtool::AddButton(this, TranslateText("Дуга по двум точкам и углу раствора"),
                                              images->Arc2PointAngAngle, mode, 3);
  contourtool::GroupButtons(this, {FBtn3Points, FBtn2PointsRad, FBtnCenter2Points, FBtn2PointAndAngle});
  FBtn3Points->SetDown(true);
  auto typed = [this](IDynControl* Sender) { ValueTyped(Sender); };
  FRadius = contourtool::AddFloat(this, TranslateText("Радиус"), 0, true, typed);
  FArcAngle = contourtool::AddFloat(this, TranslateText("Угол"), 0, true, typed);
  FArcLength = contourtool::AddFloat(this, TranslateText("Длина"), 0, true, typed);
  // All three fields share one handler, which tells them apart by these tags.
  FRadius->SetTag(tagRadius);
  FArcAngle->SetTag(tagAngle);
  FArcLength->SetTag(tagLength);
  for (const auto& f : {FRadius, FArcAngle, FArcLength})
    f->SetVisible(false);
  UpdateHint();
}

void TAddArcSubAction::Stop()
{
  // Comes before the lists are freed, as FNewArc may point at an element of FElems.
  FreePreview();
  FElems.reset();
  FElemsList.reset();
  TAddSubAction::Stop();
}

const std::shared_ptr<IDynButton>& TAddArcSubAction::ModeButton(TAddArcMode Mode) const
{
  switch (Mode) {
  case aamCenter2Points: return FBtnCenter2Points;
  case aam2PointsRad: return FBtn2PointsRad;
  case aam2PointAngAngle: return FBtn2PointAndAngle;
  default: return FBtn3Points;
  }
}

void TAddArcSubAction::SaveTo(pugi::xml_node Node)
{
  TAddSubAction::SaveTo(Node);
  // The mode is stored as a number, so reordering TAddArcMode would change the meaning of saved
  // settings.
  WriteInt(Node, "Mode", FMode);
}

void TAddArcSubAction::LoadFrom(pugi::xml_node Node)
{
  TAddSubAction::LoadFrom(Node);
  const int mode = ReadInt(Node, "Mode", aam3Point);
  // A number outside the enumeration, like a missing one, falls back to the three-point mode. The
  // buttons are then set by hand, because SetMode does not touch them.
  SetMode(mode >= aam3Point && mode <= aam2PointAngAngle ? static_cast<TAddArcMode>(mode) : aam3Point);
  for (TAddArcMode m : {aam3Point, aamCenter2Points, aam2PointsRad, aam2PointAngAngle})
    ModeButton(m)->SetDown(m == FMode);
  UpdateHint();
}

// ---- the preview ----

void TAddArcSubAction::FreePreview()
{
  FOwnedArc.reset();
  FNewArc = nullptr;
}

// Takes ownership and frees the preview owned before, so anything read from the old one must be
// read before this call.
void TAddArcSubAction::SetPreview(std::unique_ptr<T2DElement> Elem)
{
  FOwnedArc = std::move(Elem);
  FNewArc = FOwnedArc.get();
}

// Shows an element that stays the property of its list. Null is allowed and means no preview.
void TAddArcSubAction::SetPreviewPiece(T2DElement* Piece)
{
  FOwnedArc.reset();
  FNewArc = Piece;
}

// Gives null for an empty list. Of elements at equal distance the first one wins.
T2DElement* TAddArcSubAction::Nearest(const T2DElemList& List)
{
  const T2DPoint p = CurPoint2D();
  T2DElement* best = nullptr;
  double distance = AbsurdValue;
  for (int i = 0; i < List.Count(); ++i)
    if (T2DElement* e = List[i]; e && e->DistanceToPoint(p) < distance) {
      distance = e->DistanceToPoint(p);
      best = e;
    }
  return best;
}

// Also called with the current mode, as a plain restart. The points and the typed values are kept;
// only the step count, the preview and the pieces go.
void TAddArcSubAction::SetMode(TAddArcMode Value)
{
  FMode = Value;
  SetCursor(acPointer);
  FPointNum = 0;
  FreePreview();
  FElems->Clear();
  EndOrtho();
  FApply->SetVisible(false);
  DS()->Repaint();
  UpdateHint();
}

void TAddArcSubAction::BuildPreview()
{
  switch (FMode) {
  case aam3Point: Build3Points(); break;
  case aamCenter2Points: BuildCenter(); break;
  case aam2PointsRad: BuildRadius(); break;
  // The angle mode builds its preview in MoveAngleMode, not here.
  default: break;
  }
}

void TAddArcSubAction::Build3Points()
{
  const T2DPoint& p0 = FPoints[0];
  const T2DPoint& p1 = FPoints[1];
  const T2DPoint& p2 = FPoints[2];
  if (FPointNum == 2) {
    // The third point back on the first asks for a full circle with the first two as its diameter:
    // (0,0) and (10,0) give centre (5,0) and radius 5.
    if (PointsEqual2D(p0, p2)) {
      auto circle = std::make_unique<T2DCircle>();
      circle->Center = MiddlePoint2D(p0, p1);
      circle->CirRadius = PointDistance2D(p0, p1) / 2;
      SetPreview(std::move(circle));
      return;
    }
    T2DPoint c;
    if (CircleCenterBy3Points2D(p0, p1, p2, c)) {
      auto arc = std::make_unique<T2DArc>();
      arc->Center = c;
      arc->Pos1 = p0;
      arc->Pos2 = p2;
      // The two ends and the centre leave two possible arcs; the right one passes through the
      // middle point.
      if (!arc->PointOnCircleOnArc(p1))
        arc->InvertDir();
      SetPreview(std::move(arc));
      return;
    }
  }
  if (FPointNum == 0)
    FreePreview();
  else
    SetPreview(std::make_unique<T2DLine>(p0, FPoints[std::min(FPointNum, 2)]));
}

void TAddArcSubAction::BuildCenter()
{
  const T2DPoint& p0 = FPoints[0];
  // Not const, because a typed radius moves the point itself, and the next step measures its
  // radius from it.
  T2DPoint& p1 = FPoints[1];
  const T2DPoint& p2 = FPoints[2];
  if (FPointNum == 1) {
    double r = PointDistance2D(p0, p1);
    if (!FFixedRad) {
      if (r > Eps)
        FRadius->SetValue(r);
    } else if (r > Eps) {
      r = FRadius->GetValue();
      // With a fixed radius the cursor gives only the direction: centre (0,0), cursor (3,4) and
      // radius 10 put the point at (6,8).
      p1 = PointTowards2D(p0, p1, r);
    } else {
      // The cursor is on the centre and gives no direction, so the point stays and only the circle
      // takes the typed radius.
      r = FRadius->GetValue();
    }
    auto circle = std::make_unique<T2DCircle>();
    circle->Center = p0;
    circle->CirRadius = r;
    SetPreview(std::move(circle));
    return;
  }
  if (FPointNum != 2)
    return;
  const double r = PointDistance2D(p0, p1);
  // Without a radius or a direction no arc can be built, and the last preview stays on screen.
  if (r <= Eps || PointDistance2D(p0, p2) <= Eps)
    return;
  auto arc = std::make_unique<T2DArc>();
  arc->Center = p0;
  arc->Pos1 = p1;
  arc->Pos2 = PointTowards2D(p0, p2, r);
  const bool angleFixed = FArcAngle->GetFixed(), lengthFixed = FArcLength->GetFixed();
  if (!angleFixed && !lengthFixed) {
    // The preview of the step before is a circle, so the first arc has no predecessor and starts
    // as the shorter of the two. The pointer is good only until SetPreview below.
    const T2DArc* previous = FNewArc && FNewArc->IsArc() ? &FNewArc->AsArc() : nullptr;
    if (!previous) {
      if (arc->ArcAngle() > Pi)
        arc->InvertDir();
    } else {
      // The direction stays while the cursor goes round; it turns over only when the
      // cursor crosses back over the first end.
      arc->ArcDir = previous->ArcDir;
      // A jump from under 45 to over 315 degrees means the first end was crossed: from 5 degrees,
      // going back by 10 gives 355, and turning the arc over makes it 5 on the other side.
      if (arc->ArcAngle() > 7 * Pi / 4 && previous->ArcAngle() < Pi / 4)
        arc->InvertDir();
    }
    FArcAngle->SetValue(arc->ArcAngle() * DegPerRad);
    FArcLength->SetValue(arc->ObjLength());
  } else {
    double a = 0;
    if (angleFixed) {
      // The fields are in degrees, the computation in radians. 90 degrees at radius 100 give a
      // length of about 157.08; a fixed length of 50 at that radius gives 0.5 radians.
      a = FArcAngle->GetValue() / DegPerRad;
      if (a > 2 * Pi) {
        a = 2 * Pi;
        FArcAngle->SetValue(360);
      }
      FArcLength->SetValue(a * r);
    } else {
      a = FArcLength->GetValue() / r;
      if (a > 2 * Pi) {
        a = 2 * Pi;
        FArcAngle->SetValue(360);
      }
    }
    // The size is fixed, so the cursor only chooses, by its side of the line through the centre
    // and the first end, which way the arc runs. ArcDir true adds the angle, false subtracts it.
    arc->ArcDir = SideOfLine2D(p0, p1, p2) < 0;
    arc->Pos2 = PolarPoint2D(p0, r, arc->Pos1Angle() + (arc->ArcDir ? a : -a));
  }
  // Equal ends, as after a typed 360 degrees, become a circle that keeps the direction.
  if (PointsEqual2D(arc->Pos1, arc->Pos2)) {
    auto circle = std::make_unique<T2DCircle>();
    circle->Center = p0;
    circle->CirRadius = r;
    circle->Dir = arc->ArcDir;
    SetPreview(std::move(circle));
    return;
  }
  SetPreview(std::move(arc));
}

void TAddArcSubAction::BuildRadius()
{
  const T2DPoint& p0 = FPoints[0];
  const T2DPoint& p1 = FPoints[1];
  if (FPointNum == 2) {
    FreePreview();
    FElems->Clear();
    // Half the distance is the smallest radius that reaches both points; ValueTyped uses it as the
    // lower limit.
    FRad = PointDistance2D(p0, p1) / 2;
    FRadius->SetValue(FRad);
    SetPreviewPiece(FElems->AddCircle(MiddlePoint2D(p0, p1), FRad));
  } else if (FPointNum == 3) {
    FreePreview();
    FElems->Clear();
    const double r = FRadius->GetValue();
    T2DPoint c1, c2;
    // The circles of radius r around both points meet at the two possible centres. For (0,0),
    // (6,0) and r = 5 these are (3,4) and (3,-4), and the circles drawn there cut each other at
    // the given points into four arcs.
    if (std::fabs(r - FRad) >= Eps && IntersectCircles2D(p0, r, p1, r, c1, c2) == 2) {
      T2DElemList circles;
      circles.AddCircle(c1, r);
      circles.AddCircle(c2, r);
      SplitElemsAtIntersections(circles, circles, *FElems);
    } else {
      // At the smallest radius both centres fall together in the middle, leaving two half circles.
      const T2DPoint m = MiddlePoint2D(p0, p1);
      FElems->AddArc(p0, p1, m, true);
      FElems->AddArc(p0, p1, m, false);
    }
    // Moves past this step at once, so that later mouse moves choose among the pieces instead of
    // building them again.
    FPointNum = 4;
    SetCursor(acPicker);
  }
  if (FPointNum >= 4 && FPointNum <= 7)
    SetPreviewPiece(Nearest(*FElems));
}

// Takes radians and leaves the list empty when no arc exists: at 0 or 360 degrees, or with both
// points in one place. The radius would be half the chord over sin(A/2), so a chord of 10 at 60
// degrees gives 5 / 0.5 = 10.
void TAddArcSubAction::BuildAngleCandidates(double A)
{
  FArcAngle->SetValue(A * DegPerRad);
  FElemsList->Clear();
  if (std::fabs(std::sin(A / 2)) < Eps)
    return;
  const double h = PointDistance2D(FPoints[0], FPoints[1]) / 2;
  if (h < Eps)
    return;
  // Swapping the ends gives the same arc on the other side of the chord.
  for (const auto& [from, to] : {std::pair(FPoints[0], FPoints[1]), std::pair(FPoints[1], FPoints[0])}) {
    auto arc = std::make_unique<T2DArc>();
    arc->Pos1 = from;
    arc->Pos2 = to;
    arc->ArcDir = A > Pi;
    // Needs both ends and the direction, so it comes after them.
    arc->CalcCenter(A);
    FElemsList->Add(arc.release());
  }
}

// ---- the user's steps ----

void TAddArcSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TAddSubAction::MouseMove(Shift, x, y);
  if (FMode == aam2PointAngAngle) {
    MoveAngleMode();
  } else {
    if (FPointNum <= 2)
      FPoints[FPointNum] = CurPoint2D();
    BuildPreview();
  }
  DS()->Repaint();
}

void TAddArcSubAction::MoveAngleMode()
{
  if (FPointNum == 1) {
    FPoints[1] = CurPoint2D();
    BuildAngleCandidates(FStartAngle);
  } else if (FPointNum > 1) {
    BuildAngleCandidates(FArcAngle->GetValue() / DegPerRad);
    // A copy, because the next call of BuildAngleCandidates clears the list the nearest arc lives
    // in.
    if (T2DElement* e = Nearest(*FElemsList))
      SetPreview(e->MakeCopy());
    else
      FreePreview();
  }
}

void TAddArcSubAction::ClickAngleMode()
{
  const T2DPoint p = CurPoint2D();
  if (FPointNum == 0) {
    // Both points start equal, so there are no candidates until the cursor moves away.
    FPoints[0] = FPoints[1] = p;
    BuildAngleCandidates(FStartAngle);
    FPointNum = 1;
  } else if (FPointNum == 1) {
    FPoints[1] = p;
    FPointNum = 2;
    BuildAngleCandidates(FStartAngle);
    SetCursor(acPicker);
  } else {
    BuildAngleCandidates(FArcAngle->GetValue() / DegPerRad);
    if (FNewArc && FNewArc->ObjLength() > Eps)
      AddElem(FNewArc->MakeCopy(), true, true);
    FreePreview();
    FElemsList->Clear();
    FPointNum = 0;
  }
}

void TAddArcSubAction::Click()
{
  TAddSubAction::Click();
  if (FMode == aam2PointAngAngle) {
    ClickAngleMode();
  } else if (FPointNum == 2 && (FMode == aam3Point || FMode == aamCenter2Points)) {
    // Only an arc or a full circle is added: three points on a line give none.
    if (FNewArc && !FNewArc->IsLine() && FNewArc->ObjLength() > Eps)
      AddElem(FNewArc->MakeCopy(), true, true);
    FreePreview();
    // A click made without moving the mouse then starts the next arc at this last point.
    FPoints[0] = FPoints[2];
    SetMode(FMode);
  } else if (FMode == aam2PointsRad && FPointNum > 2) {
    if (FNewArc) {
      if (FNewArc->ObjLength() > Eps)
        AddElem(FNewArc->MakeCopy(), true, true);
      // Remembered before FreePreview clears the pointer, and deleted only after the copy was
      // added and the preview let go.
      T2DElement* piece = FNewArc;
      FreePreview();
      FElems->Delete(piece);
    }
    // Four pieces take clicks at steps 4 to 7, and the fourth empties the list. Step 8 comes from
    // the apply button and ends the construction with pieces left over.
    if (FElems->Count() > 0 && FPointNum < 8) {
      ++FPointNum;
      SetPreviewPiece(Nearest(*FElems));
    } else {
      SetMode(FMode);
    }
  } else {
    if (FPointNum == 0 && (FMode == aamCenter2Points || FMode == aam2PointsRad))
      BeginOrtho(FPoints[0]);
    // The last mouse move has already stored the clicked point. The next one starts at the cursor,
    // so that the preview does not use an old position.
    ++FPointNum;
    if (FPointNum <= 2)
      FPoints[FPointNum] = CurPoint2D();
    BuildPreview();
  }
  UpdateHint();
  DS()->Repaint();
}

void TAddArcSubAction::ApplyPressed()
{
  // The preview is one of the pieces: forgotten, not freed.
  FNewArc = nullptr;
  // Lies outside the steps 4 to 7 in which BuildRadius picks a piece, so the click adds nothing
  // and ends in SetMode.
  FPointNum = 8;
  DoClick();
}

void TAddArcSubAction::ValueTyped(IDynControl* Sender)
{
  const int tag = Sender ? Sender->GetTag() : 0;
  if (tag == tagRadius) {
    FFixedRad = true;
    // The sign is dropped and a radius near zero is replaced: -25 becomes 25, 0 becomes 10.
    if (FRadius->GetValue() < 0)
      FRadius->SetValue(-FRadius->GetValue());
    if (FRadius->GetValue() < Eps)
      FRadius->SetValue(10);
  }
  // Angle and length determine each other at a given radius, so fixing one releases the other.
  if (tag == tagAngle && FArcAngle->GetFixed())
    FArcLength->SetFixed(false);
  if (tag == tagLength && FArcLength->GetFixed())
    FArcAngle->SetFixed(false);
  if (FMode != aam2PointAngAngle) {
    if (FArcAngle->GetValue() > 360 + EpsSmall)
      FArcAngle->SetValue(360);
    if (FArcLength->GetValue() < EpsSmall)
      FArcLength->SetValue(1);
  }
  if (FMode == aam2PointsRad && tag == tagRadius && FPointNum == 2) {
    // With points 100 apart, a typed 30 goes back to 50, while 80 is accepted and moves on to the
    // choice of arcs.
    if (FRadius->GetValue() <= FRad - Eps) {
      FRadius->SetValue(FRad);
    } else {
      DoClick();
      DoMove();
    }
  }
  if (FMode == aam2PointAngAngle && tag == tagAngle && FArcAngle->GetFixed() && FPointNum > 1) {
    const double a = FArcAngle->GetValue();
    // Neither 0 nor 360 degrees gives an arc through two different points, so the last accepted
    // angle comes back.
    if (a <= 0 || a >= 360) {
      FArcAngle->SetValue(FStartAngle * DegPerRad);
    } else {
      BuildAngleCandidates(a / DegPerRad);
      if (T2DElement* e = Nearest(*FElemsList))
        SetPreview(e->MakeCopy());
      // The accepted angle also becomes the starting one for the next arc.
      FStartAngle = a / DegPerRad;
      FPointNum = 3;
      UpdateHint();
    }
    FArcAngle->SetFixed(false);
  }
  DoMove();
}

void TAddArcSubAction::KeyDown(uint16_t& Key, TShiftState Shift)
{
  if (Key == vk::Escape && FPointNum >= 1) {
    // The key is used up here, so Escape first cancels the arc being built; with no point placed
    // it goes on to the base class.
    Key = 0;
    for (const auto& f : {FRadius, FArcAngle, FArcLength})
      f->SetVisible(false);
    SetMode(FMode);
    UpdateHint();
    DS()->Repaint();
    return;
  }
  TAddSubAction::KeyDown(Key, Shift);
}

// ---- drawing and hints ----

void TAddArcSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TAddSubAction::AfterDrawModel(Renderer);
  if (FMode == aam2PointAngAngle) {
    if (FPointNum > 1) {
      for (int i = 0; i < FElemsList->Count(); ++i)
        DrawDynamicElem(*(*FElemsList)[i]);
      if (FNewArc)
        DrawSelectorElem(*FNewArc, false);
    }
  } else if (FMode == aam2PointsRad) {
    for (int i = 0; i < FElems->Count(); ++i)
      DrawDynamicElem(*(*FElems)[i]);
    if (FNewArc)
      DrawSelectorElem(*FNewArc, false);
  } else if (FNewArc) {
    DrawDynamicElem(*FNewArc);
    if (FMode == aamCenter2Points && FPointNum >= 1) {
      DrawDynamicElem(T2DLine(FPoints[0], FPoints[1]));
      if (FNewArc->IsArc())
        DrawDynamicElem(T2DLine(FNewArc->AsArc().Center, FNewArc->AsArc().Pos2));
    }
  }
  // In this mode the step counts on to 8 while only two points are given, so the crosses are
  // limited to those two.
  if (FMode == aam2PointsRad) {
    if (FPointNum >= 1)
      DrawCross(FPoints[0]);
    if (FPointNum >= 2)
      DrawCross(FPoints[1]);
  } else {
    for (int i = 0; i < std::min(FPointNum, 3); ++i)
      DrawCross(FPoints[i]);
  }
}

void TAddArcSubAction::UpdateHint()
{
  TAddSubAction::UpdateHint();
  // Offered once at least one piece has been taken, for leaving the remaining ones out.
  FApply->SetVisible(FMode == aam2PointsRad && FPointNum > 4);
  const bool radius = (FMode == aamCenter2Points && FPointNum == 1) || (FMode == aam2PointsRad && FPointNum == 2);
  FRadius->SetVisible(radius);
  if (radius)
    FRadius->SetFixed(false);
  FArcAngle->SetVisible((FMode == aamCenter2Points && FPointNum == 2) ||
                        (FMode == aam2PointAngAngle && FPointNum > 1));
  FArcLength->SetVisible(FMode == aamCenter2Points && FPointNum == 2);
  // Each mode has four hints, and the later steps of the radius mode share the last one.
  const int n = std::min(FPointNum, 3);
  switch (FMode) {
  case aam3Point: {
    const char* hints[] = {"Укажите начальную точку дуги", "Укажите точку на дуге", "Укажите конечную точку дуги",
                           "Укажите конечную точку дуги"};
    SetHint(TranslateText(hints[n]));
    break;
  }
  case aamCenter2Points: {
    const char* hints[] = {"Укажите центр дуги", "Укажите начальную точку дуги", "Укажите конечную точку дуги",
                           "Укажите конечную точку дуги"};
    SetHint(TranslateText(hints[n]));
    break;
  }
  case aam2PointsRad: {
    const char* hints[] = {"Укажите начальную точку дуги", "Укажите конечную точку дуги", "Введите радиус дуги",
                           "Выберите необходимые дуги"};
    SetHint(TranslateText(hints[n]));
    break;
  }
  case aam2PointAngAngle: {
    const char* hints[] = {"Укажите начальную точку дуги", "Укажите конечную точку дуги",
                           "Введите угол раствора дуги", "Выберите необходимые дуги"};
    SetHint(TranslateText(hints[n]));
    break;
  }
  }
}
