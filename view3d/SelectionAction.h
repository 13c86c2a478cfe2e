// The idle commands of a 3D view. The selection command picks the object (or the light)
// under a click, adds to and removes from the selection with Shift or Ctrl, and selects
// by a dragged rectangle: everything inside it when dragged to the right, everything it
// touches when dragged to the left. Between clicks the view navigation of the action
// base runs. The light command also drags light sources and their target points.
#pragma once

#include "kernel3d/RayInfo.h"
#include "kernel3d/Viewport3D.h"
#include "view3d/BaseAction.h"

#include <memory>

class TLightSource;

class TSelectionAction : public TBaseAction {
public:
  // The picking ray: auxiliary construction lines are skipped unless asked for.
  class TSelectRay : public TRayInfo {
  public:
    bool SelectAuxLines = false;
    bool CanIntersect(TObject3D* Obj) override;
  };

  using TBaseAction::TBaseAction;
  std::string ClassName() const override { return "TSelectionAction"; }

  bool SelectObjects() const { return FSelectObjects; }
  void SetSelectObjects(bool Value) { FSelectObjects = Value; }
  bool SelectLights() const { return FSelectLights; }
  void SetSelectLights(bool Value) { FSelectLights = Value; }
  bool SelectLightTarget() const { return FSelectLightTarget; }
  TObject3D* ObjUnderCursor() const { return FObjUnderCursor; }
  void SetObjUnderCursor(TObject3D* Value) { FObjUnderCursor = Value; }
  bool SelectByWindow() const { return FSelectByWindow; }

  // The object the eye ray through the window point hits first; null for none.
  TObject3D* RayPick(int x, int y);
  // The click selection at a window point.
  void SelectAt(int x, int y, TShiftState Shift);

  // Selection by a window rectangle: given with Left <= Right it selects what lies
  // inside, else what it crosses.
  virtual void SelectInWindow(const TRect& Rect, bool Select);
  // After a click changed the selection (Obj null after a click into empty space).
  virtual void ObjectClicked(TObject3D* /*Obj*/) {}
  // The selection unit of an object; null when it cannot be selected.
  virtual TObject3D* SelectObj(TObject3D* Obj);

  void Start() override;
  void Stop() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int x, int y) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int x, int y) override;
  void DblClick(TMouseButton Button, int x, int y) override;
  void Paint2D() override;
  void SelectionChanged(TObject3D* Obj) override;
  void OptionsChanged() override;

protected:
  // The window point of a model point.
  TPoint WindowPoint(const TVector3d& Pos) const;
  // Unselects and unhighlights.
  static void UnPick(TObject3D* Obj);

  bool FSelectObjects = true;
  bool FSelectLights = false;
  bool FSelectOnMouseUp = false;
  bool FSelectLightTarget = false;
  TObject3D* FObjUnderCursor = nullptr;
  bool FObjAlreadySelect = false;
  bool FSelectByWindow = false;
  TVector3d FSelectWindowPos1;
  bool FSelectionUsingShift = true;
  std::unique_ptr<TSelectRay> FTempRay;

private:
  bool Matches(TObject3D* Obj, const TRect& Rect, bool WindowMode);
  bool Inside(const TVector3d& Local, const TMatrix4& Global, const TRect& Rect) const;
  void WalkWindow(T3DObjectList* List, const TRect& Rect, bool WindowMode, bool Select);
};

class TMoveLightAction : public TSelectionAction {
public:
  using TSelectionAction::TSelectionAction;
  std::string ClassName() const override { return "TMoveLightAction"; }

  bool SmartTargetPoint() const { return FSmartTargetPoint; }
  void SetSmartTargetPoint(bool Value) { FSmartTargetPoint = Value; }
  TLightSource* MoveLight() const { return FMoveLight; }

  void Start() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int x, int y) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int x, int y) override;

protected:
  bool FSmartTargetPoint = false;
  bool FMoveStarted = false;
  TLightSource* FMoveLight = nullptr;
};
