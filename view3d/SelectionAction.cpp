/*
 * Turns mouse events into picks: a click goes through SelectAt and RayPick, a dragged rectangle
 * through SelectInWindow, WalkWindow and Matches. SelectObj maps whatever was hit to the unit that
 * may be selected, in both paths. FObjUnderCursor carries the pick from press to move and release,
 * and SelectionChanged clears it once that object is unselected. The light command runs on top,
 * calling the inherited handlers first and dragging a light found under the press.
 */
#include "view3d/SelectionAction.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ParamAnchor.h"
#include "kernel3d/TriMesh.h"
#include "kernel3d/Undo3D.h"
#include "kernel3d/Viewport3D.h"
#include "services/DynParameters.h"
#include "services/Format.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>

namespace {

// Either key alone is enough.
bool Added(TShiftState Shift) { return (Shift & (ssShift | ssCtrl)) != 0; }

} // namespace

bool TSelectionAction::TSelectRay::CanIntersect(TObject3D* Obj)
{
  // Compares the exact class, so only objects whose own class is TAuxLine3D are skipped here; the
  // rest is left to the base test.
  if (!SelectAuxLines && Obj && Obj->ClassType() == &TAuxLine3D::ClassInfo)
    return false;
  return TRayInfo::CanIntersect(Obj);
}

void TSelectionAction::Start()
{
  TBaseAction::Start();
  FIgnoreGrid = true;
  SetShowEdges(true);
  FTempRay = std::make_unique<TSelectRay>();
  // Read here only, so a change of this option takes effect at the next Start, whereas
  // OptionsChanged refreshes the Shift option at once.
  FSelectOnMouseUp = Options()->ClickOnMouseUp();
  FSelectionUsingShift = Options()->SelectionUsingShift();
}

void TSelectionAction::Stop()
{
  TBaseAction::Stop();
  FTempRay.reset();
}

void TSelectionAction::OptionsChanged() { FSelectionUsingShift = Options()->SelectionUsingShift(); }

void TSelectionAction::SelectionChanged(TObject3D* Obj)
{
  // Drops the pointer as soon as its object loses the selection, so later mouse handlers don't act
  // on a pick that is gone.
  if (Obj && Obj == FObjUnderCursor && !Obj->Selected())
    FObjUnderCursor = nullptr;
}

TObject3D* TSelectionAction::SelectObj(TObject3D* Obj) { return Obj ? Options()->GetSelectObj(Obj) : nullptr; }

TObject3D* TSelectionAction::RayPick(int x, int y)
{
  // Lets a pick work before Start or after Stop, when no ray exists.
  if (!FTempRay)
    FTempRay = std::make_unique<TSelectRay>();
  DS()->GetRayFromPoint(x, y, FTempRay.get());
  FTempRay->SelectAuxLines = Options()->SelectAuxObjects();
  // The ray is reused between picks; without the reset a miss would return the object of the
  // previous hit.
  FTempRay->SetObject3D(nullptr);
  FTempRay->Start();
  Model()->RayIntersect(FTempRay.get());
  return FTempRay->Object3D();
}

void TSelectionAction::UnPick(TObject3D* Obj)
{
  // Both flags are cleared because SelectAt counts a merely highlighted object as picked too.
  Obj->SetSelected(false);
  Obj->SetHighlighted(false);
}

void TSelectionAction::SelectAt(int x, int y, TShiftState Shift)
{
  // A light hit wins over objects and ends the click here, without ObjectClicked. Shift adds the
  // light to the selection; otherwise it replaces it.
  if (FSelectLights && DS()->LightList()->EnableLighting()) {
    if (TLightSource* light = DS()->GetLightAtPos(x, y, FSelectLightTarget)) {
      FObjUnderCursor = light;
      if (Shift & ssShift)
        light->SetSelected(true);
      else {
        Model()->UnSelectAll();
        light->SetSelected(true);
      }
      return;
    }
    // The click missed the lights, so a selection led by a light is dropped before objects are
    // tried.
    if (Model()->SelectionCount() > 0 && Model()->GetSelections(0)->Is<TLightSource>())
      Model()->UnSelectAll();
  }
  if (!FSelectObjects)
    return;
  // The object of the parameter anchor comes before the ray; the ray is cast only when the anchor
  // gives nothing selectable.
  FObjUnderCursor = ParAnchor() ? SelectObj(ParAnchor()->GetObj()) : nullptr;
  if (!FObjUnderCursor)
    FObjUnderCursor = SelectObj(RayPick(x, y));
  FObjAlreadySelect = false;
  if (!FObjUnderCursor)
    return;
  TObject3D* obj = FObjUnderCursor;
  // Taken before the selection changes, since both the toggle below and FObjAlreadySelect need the
  // state from before the click.
  const bool picked = obj->Selected() || obj->Highlighted();
  FObjAlreadySelect = picked;
  // With the Shift option, a plain click on an unselected object replaces the selection, while one
  // on a selected object leaves the whole group as it is. Shift or Ctrl toggles the object.
  // Without the option each click toggles: with A selected, a click on B gives A and B, and a
  // second click on B gives A again.
  if (FSelectionUsingShift) {
    if (!Added(Shift) && !obj->Selected())
      Model()->UnSelectAll(obj);
    if (Added(Shift) && picked)
      UnPick(obj);
    else
      obj->SetSelected(true);
  } else if (picked)
    UnPick(obj);
  else
    obj->SetSelected(true);
  // An unpick clears the field through the selection notification: the host then
  // hears of a click that left nothing picked.
  ObjectClicked(FObjUnderCursor);
}

void TSelectionAction::MouseDown(TMouseButton Button, TShiftState Shift, int x, int y)
{
  TBaseAction::MouseDown(Button, Shift, x, y);
  if (FLeftBtnDown && !FSelectOnMouseUp)
    SelectAt(x, y, Shift);
}

void TSelectionAction::MouseMove(TShiftState Shift, int x, int y)
{
  // The rectangle starts only after real movement, with Shift or Ctrl held or in a fixed
  // projection; other drags go to the base class.
  if (!FSelectByWindow && FLeftBtnDown && FWasMoved && (Added(Shift) || DS()->Camera()->FixedProjection())) {
    if (FObjUnderCursor && (FObjUnderCursor->Selected() || FObjUnderCursor->Highlighted())) {
      // Kept in a local because UnPick can clear FObjUnderCursor through SelectionChanged, and
      // ObjectClicked still needs the object. This takes back the pick made by the press that
      // began the rectangle.
      TObject3D* obj = FObjUnderCursor;
      UnPick(obj);
      ObjectClicked(obj);
    }
    FSelectByWindow = true;
    // Stored as a model point and projected again when drawn or used, so the corner stays on the
    // same place in the model if the view changes.
    FSelectWindowPos1 = Pos3();
  }
  if (FSelectByWindow)
    DS()->Repaint();
  else
    TBaseAction::MouseMove(Shift, x, y);
}

void TSelectionAction::MouseUp(TMouseButton Button, TShiftState Shift, int x, int y)
{
  TBaseAction::MouseUp(Button, Shift, x, y);
  if (Button == mbLeft && FSelectObjects) {
    if (FSelectOnMouseUp)
      SelectAt(x, y, Shift);
    if (FWasMoved) {
      if (FSelectByWindow) {
        const TPoint p1 = WindowPoint(FSelectWindowPos1);
        // The corners are passed unsorted, start first, because SelectInWindow reads the drag
        // direction from their order.
        SelectInWindow(TRect{p1.X, p1.Y, FPrevMousePos.X, FPrevMousePos.Y}, true);
      }
    } else if (FSelectionUsingShift && !FObjUnderCursor && !Added(Shift)) {
      // A click without movement on empty space clears everything, but only with the Shift option
      // and no added key, so a missed Ctrl click keeps the selection.
      Model()->UnSelectAll();
      Model()->UnHighlightAll();
      ObjectClicked(nullptr);
    }
  }
  // Reset for every button, so no release leaves the rectangle mode on.
  FSelectByWindow = false;
}

void TSelectionAction::DblClick(TMouseButton Button, int x, int y)
{
  if (Button == mbLeft)
    SelectAt(x, y, 0);
}

void TSelectionAction::Paint2D()
{
  TBaseAction::Paint2D();
  if (FSelectByWindow) {
    const TPoint start = WindowPoint(FSelectWindowPos1);
    DrawRubberBand(start, FMousePos, start.X < FMousePos.X);
  }
}

TPoint TSelectionAction::WindowPoint(const TVector3d& Pos) const
{
  const T2DPoint p = DS()->ModelToScreen(Pos);
  return TPoint{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}

// ---- rectangle selection ----

bool TSelectionAction::Inside(const TVector3d& Local, const TMatrix4& Global, const TRect& Rect) const
{
  // Local to global, then through the view matrix to the range -1 to 1, then to pixels with y
  // turned downward. In a window of 800 by 600 the point (0.5, 0.5) lands at 600, 150. The
  // comparisons are strict, so a point on the border is outside.
  const TVector3d ndc = TransformPointPerspective(TransformPoint(Local, Global), DS()->CurTransformMatrix());
  const double px = DS()->Width() * (ndc.x + 1) / 2;
  const double py = DS()->Height() * (1 - ndc.y) / 2;
  return Rect.Left < px && px < Rect.Right && Rect.Top < py && py < Rect.Bottom;
}

bool TSelectionAction::Matches(TObject3D* Obj, const TRect& Rect, bool WindowMode)
{
  // A list is judged by its visible children, recursively: all must match in window mode, one is
  // enough otherwise.
  if (Obj->IsList()) {
    auto* list = static_cast<T3DObjectList*>(Obj);
    bool any = false, all = true;
    for (int i = 0; i < list->Count(); ++i) {
      TObject3D* child = (*list)[i];
      if (!child->Visible())
        continue;
      const bool m = Matches(child, Rect, WindowMode);
      any = any || m;
      all = all && m;
    }
    return WindowMode ? all : any;
  }
  const TMatrix4 global = Obj->GlobalMatrix();
  std::vector<TVector3d> points;
  // Meshes are tested by their triangle corners, other objects by the vertices of their edges,
  // leaving out point edges.
  if (auto* mesh = dynamic_cast<TTriMesh*>(Obj)) {
    for (int l = 0; l < mesh->TriListsCount(); ++l) {
      TTriangleList* tris = mesh->GetTriList(l);
      for (int t = 0; t < tris->Count(); ++t) {
        const T3DTriangle* tri = tris->GetTriangle(t);
        points.insert(points.end(), {tri->Vertex1, tri->Vertex2, tri->Vertex3});
      }
    }
  } else if (T3DEdgeList* edges = Obj->Edges()) {
    for (int e = 0; e < edges->Count(); ++e) {
      const T3DEdge* edge = edges->GetEdge(e);
      if (edge->EdgeType() == T3DEdge::e3tPoint)
        continue;
      for (int v = 0; v < edge->Count(); ++v)
        points.push_back(edge->GetVertices(v));
    }
  }
  // Without any geometry the object's own origin stands for it.
  if (points.empty())
    return Inside(TVector3d(), global, Rect);
  auto inside = [&](const TVector3d& p) { return Inside(p, global, Rect); };
  return WindowMode ? std::all_of(points.begin(), points.end(), inside)
                    : std::any_of(points.begin(), points.end(), inside);
}

void TSelectionAction::WalkWindow(T3DObjectList* List, const TRect& Rect, bool WindowMode, bool Select)
{
  for (int i = 0; i < List->Count(); ++i) {
    TObject3D* obj = (*List)[i];
    if (!obj->Visible())
      continue;
    // An object that is its own selection unit is tested as a whole and not entered. Otherwise
    // only lists are descended into, to find units deeper down. Objects that don't match keep
    // their state.
    if (SelectObj(obj) == obj) {
      if (Matches(obj, Rect, WindowMode))
        obj->SetSelected(Select);
    } else if (obj->IsList())
      WalkWindow(static_cast<T3DObjectList*>(obj), Rect, WindowMode, Select);
  }
}

void TSelectionAction::SelectInWindow(const TRect& Rect, bool Select)
{
  // The direction must be read before the corners are sorted. A drag from x 300 to 100 gives Left
  // 300 and Right 100, so crossing mode, and is then tested as 100 to 300.
  const bool windowMode = Rect.Left <= Rect.Right;
  TRect r{std::min(Rect.Left, Rect.Right), std::min(Rect.Top, Rect.Bottom), std::max(Rect.Left, Rect.Right),
          std::max(Rect.Top, Rect.Bottom)};
  WalkWindow(Model(), r, windowMode, Select);
  DS()->Repaint();
}

// ---- lights ----

void TMoveLightAction::Start()
{
  TSelectionAction::Start();
  FSelectLights = true;
}

void TMoveLightAction::MouseDown(TMouseButton Button, TShiftState Shift, int x, int y)
{
  TSelectionAction::MouseDown(Button, Shift, x, y);
  FMoveStarted = false;
  // Looked up again after the inherited handler, because that one looks for lights only when it
  // selects on the press. Null leaves the drag to the selection command.
  FMoveLight = DS()->GetLightAtPos(x, y, FSelectLightTarget);
}

void TMoveLightAction::MouseMove(TShiftState Shift, int x, int y)
{
  if (!(FLeftBtnDown && FMoveLight && FWasMoved)) {
    TSelectionAction::MouseMove(Shift, x, y);
    return;
  }
  // Opens the undo step once per drag and before the first change, so the step holds the light's
  // state from before the move.
  if (!FMoveStarted) {
    if (Undo())
      Undo()->Changing(FMoveLight, Format(TranslateText("Перемещение %s"), {FMoveLight->Name()}));
    FMoveStarted = true;
  }
  // Alt turns an omni light into an attached spot in mid-drag, and from then on the drag moves its
  // target point instead of its position.
  if ((Shift & ssAlt) && FMoveLight->LightStyle() == lsOmni) {
    FMoveLight->SetLightStyle(lsSpot);
    FMoveLight->SetAttached(true);
    FSelectLightTarget = true;
  }
  if (!FSelectLightTarget)
    FMoveLight->SetGPosition(DS()->Get3dPointOnPlane(x, y, FMoveLight->GPosition()));
  else {
    TVector3d pos;
    // The point found under the cursor is preferred; when there is none, the target moves on a
    // plane as usual.
    if (FSmartTargetPoint && DS()->Get3DPoint(x, y, pos))
      FMoveLight->SetTargetPoint(pos);
    else
      FMoveLight->SetTargetPoint(DS()->Get3dPointOnPlane(x, y, FMoveLight->TargetPoint()));
  }
  DS()->Repaint();
}

void TMoveLightAction::MouseUp(TMouseButton Button, TShiftState Shift, int x, int y)
{
  TSelectionAction::MouseUp(Button, Shift, x, y);
  FMoveLight = nullptr;
  // The content is updated only after a real drag, not after a mere click on a light.
  if (FMoveStarted) {
    FMoveStarted = false;
    Options()->UpdateContent();
  }
}
