/*
 * Runs the window stretch as a series of clicks, with FState telling what the next click means.
 * CollectElems fills the edit list and marks on each caught element which part of it moves,
 * ApplyShift rebuilds the preview for each new shift, and CommitShift passes it to the contour.
 * Fixing both typed values can replace the target click; either way FinishMove ends the move and
 * waits for a new window.
 */
#include "editors3d/contour/ElasticMove.h"

#include "editors3d/contour/ToolControls.h"
#include "kernel3d/Designer3D.h"
#include "services/Localization.h"

// Needs FDx and FDy, so Start creates the fields before its first call. The comparisons here and
// in ValueTyped depend on the order of the enum values.
void TElasticMoveSubAction::SetState(TElasticActionState S)
{
  FState = S;
  // Tracking in line with snapped points only helps once the base point is asked for.
  FOrtho2DActive = S > easRectEnd;
  FDx->SetVisible(S > easRectEnd);
  FDy->SetVisible(S > easRectEnd);
  switch (S) {
  case easRectStart: SetHint(TranslateText("Укажите начало диагонали окна")); break;
  case easRectEnd: SetHint(TranslateText("Укажите конец диагонали окна")); break;
  case easPointFrom: SetHint(TranslateText("Укажите базовую точку")); break;
  case easPointFromDir: SetHint(TranslateText("Укажите исходное направление")); break;
  case easPointTo: SetHint(TranslateText("Укажите новое положение точки")); break;
  }
}

void TElasticMoveSubAction::Start()
{
  TObjListEditSubAction::Start();
  FSourceElems = std::make_unique<T2DElemList>();
  GetEditor()->ClearSelection();
  auto typed = [this](IDynControl* Sender) { ValueTyped(Sender); };
  FDx = contourtool::AddFloat(this, "Dx", 0, true, typed);
  FDy = contourtool::AddFloat(this, "Dy", 0, true, typed);
  SetState(easRectStart);
}

void TElasticMoveSubAction::Stop()
{
  TObjListEditSubAction::Stop();
  FSourceElems.reset();
}

// Commits whatever preview ApplyShift built last, so both callers apply the final shift first.
void TElasticMoveSubAction::FinishMove()
{
  EndOrtho();
  SetState(easRectStart);
  FDx->SetValue(0);
  FDy->SetValue(0);
  CommitShift();
}

void TElasticMoveSubAction::Click()
{
  TObjListEditSubAction::Click();
  switch (FState) {
  case easRectStart:
    FRectStart = CurPoint2D();
    SetState(easRectEnd);
    FDx->SetFixed(false);
    FDy->SetFixed(false);
    FDx->SetFixable(true);
    break;
  case easRectEnd:
    FRectEnd = CurPoint2D();
    CollectElems(FRectStart, FRectEnd);
    SetState(easPointFrom);
    break;
  case easPointFrom:
    FPointFrom = CurPoint2D();
    // The extra step is taken only when a derived tool sets FNeedFromDir, as the turning tool
    // does.
    SetState(FNeedFromDir ? easPointFromDir : easPointTo);
    BeginOrtho(FPointFrom);
    break;
  case easPointFromDir:
    // Stored as a vector from the base point, the same form as the shift, so that the two can be
    // compared as directions.
    FPointFromDir = CurPoint2D() - FPointFrom;
    SetState(easPointTo);
    break;
  case easPointTo:
    // The shift of the click itself: a click with no move since the base point must
    // not commit a preview never built.
    ApplyShift(contourtool::LockedShift(CurPoint2D() - FPointFrom, *FDx, *FDy));
    FinishMove();
    break;
  }
  DS()->Repaint();
}

void TElasticMoveSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TObjListEditSubAction::MouseMove(Shift, x, y);
  if (FState != easPointTo)
    return;
  ApplyShift(contourtool::LockedShift(CurPoint2D() - FPointFrom, *FDx, *FDy));
  DS()->Repaint();
}

// A typed value updates the preview at once, but the move ends only when both fields are fixed and
// a window has been chosen. The base point need not be picked by then.
void TElasticMoveSubAction::ValueTyped(IDynControl*)
{
  ApplyShift(T2DPoint(FDx->GetValue(), FDy->GetValue()));
  if (FState >= easPointFrom && FDx->GetFixed() && FDy->GetFixed()) {
    FinishMove();
    DS()->Repaint();
  }
}

// The test is by bounding box, so an element may be returned without entering the window: a line
// from (0, 0) to (10, 10) is found for the window (6, 1) to (9, 4). Callers have to look closer.
std::vector<T2DElement*> TElasticMoveSubAction::ElemsMeeting(const T2DPoint& Lo, const T2DPoint& Hi)
{
  std::vector<T2DElement*> result;
  TEditedContour* contour = EditContour();
  for (int i = 0; i < contour->Count(); ++i) {
    T2DElement* e = (*contour)[i];
    if (!e)
      continue;
    T2DPoint emin, emax;
    e->Gabarits(emin, emax);
    if (RectsIntersect2D(emin, emax, Lo, Hi))
      result.push_back(e);
  }
  return result;
}

void TElasticMoveSubAction::CollectElems(const T2DPoint& A, const T2DPoint& B)
{
  ClearEditList();
  FSourceElems->Clear();
  const T2DPoint lo = MinPoint2D(A, B), hi = MaxPoint2D(A, B);
  // The comparison is strict, so a point on the border counts as outside.
  auto inside = [&](const T2DPoint& p) { return p.x > lo.x && p.y > lo.y && p.x < hi.x && p.y < hi.y; };
  for (T2DElement* e : ElemsMeeting(lo, hi)) {
    T2DPoint emin, emax;
    e->Gabarits(emin, emax);
    TEditedPoint kind = epNone;
    // A line with both ends inside has its whole box inside and is caught here, so the line test
    // below finds at most one end. For the window (0, 0) to (10, 10), the line (2, 2) to (15, 5)
    // gets epLine1.
    if (inside(emin) && inside(emax))
      kind = epMove;
    else if (e->IsLine())
      kind = inside(e->AsLine().Pos1) ? epLine1 : inside(e->AsLine().Pos2) ? epLine2 : epNone;
    else if (e->IsArc())
      kind = inside(e->AsArc().Pos1) ? epArc1 : inside(e->AsArc().Pos2) ? epArc2 : epNone;
    // Circles and nested lists across the border have no end to stretch.
    if (kind == epNone)
      continue;
    AddEditObject(e)->PointType = kind;
    // These copies keep the original position highlighted while the preview moves.
    FSourceElems->AddCopy(*e);
  }
}

void TElasticMoveSubAction::ApplyShift(const T2DPoint& D)
{
  for (const auto& o : FEditList) {
    // D is the whole shift from the base point, not the step since the last mouse move. Without
    // going back first, shifts of 3 and then 5 would add up to 8.
    o->Revert();
    T2DElement* e = o->NewObj.get();
    switch (o->PointType) {
    case epMove: e->Move(D); break;
    case epLine1: e->AsLine().Pos1 = e->AsLine().Pos1 + D; break;
    case epLine2: e->AsLine().Pos2 = e->AsLine().Pos2 + D; break;
    case epArc1:
    case epArc2: {
      // The arc keeps passing through its middle shifted by half, so it bends.
      T2DArc& a = e->AsArc();
      // The middle has to be read before the arc is rebuilt. With D = (4, 0) the moving end goes
      // by 4, the middle by 2 and the other end stays.
      const T2DPoint mid = a.ArcCenter() + D * 0.5;
      if (o->PointType == epArc1)
        a.From3Points(a.Pos1 + D, mid, a.Pos2);
      else
        a.From3Points(a.Pos1, mid, a.Pos2 + D);
      break;
    }
    default: break;
    }
  }
  DS()->Repaint();
}

void TElasticMoveSubAction::CommitShift()
{
  // The edits must reach the contour before the list that holds them is cleared.
  ApplyEdits(false, true);
  ClearEditList();
  FSourceElems->Clear();
}

void TElasticMoveSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TObjListEditSubAction::AfterDrawModel(Renderer);
  for (int i = 0; i < FSourceElems->Count(); ++i)
    if (const T2DElement* e = (*FSourceElems)[i])
      DrawSelectedElem(*e);
  // FRectEnd is set only by the second click, so until then the cursor serves as the opposite
  // corner.
  if (FState == easRectEnd && !IsMouseBtnDown()) {
    const T2DPoint a = FRectStart, c = CurPoint2D();
    const T2DPoint b(c.x, a.y), d(a.x, c.y);
    const T2DLine sides[] = {{a, b}, {b, c}, {c, d}, {d, a}};
    for (const T2DLine& s : sides)
      DrawSelectorElem(s, true);
  }
  if (FState == easPointFromDir || FState == easPointTo) {
    DrawCross(FPointFrom);
    DrawArrow(FPointFrom, CurPoint2D());
  }
}
