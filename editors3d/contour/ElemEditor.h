// The element editor: edits one element of the contour in place, by dragging its grips
// or by typing values. A line's length and slope, an arc's radius and sweep, a circle's
// diameter, or the place of the whole element; the elements meeting its ends may be
// dragged along so that the contour stays closed. It works on a preview and writes it
// into the element only at a commit, one history step each.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>
#include <vector>

class IDynButton;
class IDynControl;
class IDynFloat;
class IDynSeparator;

class TElemEditorSubAction : public TContourSubAction {
public:
  // The line modes, in the order of their buttons.
  enum TLineMode : int { lmLength = 0, lmSymLength = 1, lmAngle = 2, lmLengthAndAngle = 3 };

  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TElemEditorSubAction"; }

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int x, int y) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int x, int y) override;
  void Click() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void Paint2D() override;

  void EditElem(T2DElement* Elem);

  T2DElement* OrigElem() const { return FOrigElem; }
  const T2DElement* Preview() const { return FElem.get(); }
  TEditedPoint EditPointKind() const { return FEditPoint; }
  bool Dragging() const { return FSelectPoint; }
  int LineMode() const;
  const std::shared_ptr<IDynButton>& LineButton(int Mode) const { return FLineButtons[static_cast<size_t>(Mode)]; }
  const std::shared_ptr<IDynButton>& ChangeRadiusBtn() const { return FBtnChangleRadius; }
  const std::shared_ptr<IDynButton>& ChangeAngleArcBtn() const { return FBtnChangleAngleArc; }
  const std::shared_ptr<IDynButton>& SymChangeAngleArcBtn() const { return FBtnSymChangleAngleArc; }
  const std::shared_ptr<IDynButton>& EditContiguousBtn() const { return FBtnEditContiguousElements; }
  const std::shared_ptr<IDynFloat>& LengthField() const { return FLength; }
  const std::shared_ptr<IDynFloat>& AngleField() const { return FAngle; }
  const std::shared_ptr<IDynFloat>& RadiusField() const { return FRadius; }
  const std::shared_ptr<IDynFloat>& DiameterField() const { return FDiameter; }

private:
  using TEditList = std::vector<std::unique_ptr<TEditedObject>>;

  double CatchDistance();
  // Looks up the grip under P: sets the grip kind, collects the neighbours and updates
  // the fields; false when there is none.
  bool FindGrip(const T2DPoint& P);
  void CollectNeighbours(const T2DPoint& End, TEditList& List);
  void MoveNeighbours(TEditList& List, const T2DPoint& P);
  bool Contiguous() const;
  bool SymmetricMode() const;
  void Drag(const T2DPoint& P);
  void DragLine(const T2DPoint& P);
  void DragArcEnd(const T2DPoint& P);
  void DragArcMiddle(const T2DPoint& P);
  void Commit(TEditedPoint Grip);
  void ModeChanged(IDynControl* Sender);
  void ValueTyped(IDynControl* Sender);
  void TypedLine(IDynControl* Sender);
  void TypedArcRadius();
  void TypedArcAngle();
  void TypedDiameter();
  void UpdateFields();
  // The line's ends with the moving end given, neighbours following.
  void SetLineEnds(const T2DPoint& P1, const T2DPoint& P2, bool Moved1, bool Moved2);
  void SetArcEnd(bool First, const T2DPoint& P);

  std::shared_ptr<IDynButton> FLineButtons[4];
  std::shared_ptr<IDynButton> FBtnChangleRadius, FBtnChangleAngleArc, FBtnSymChangleAngleArc,
      FBtnEditContiguousElements;
  int FNumButton1 = 0;
  int FNumButton2 = 0;
  std::shared_ptr<IDynSeparator> FSep1;
  std::unique_ptr<T2DElement> FElem;
  T2DElement* FOrigElem = nullptr;
  TEditedPoint FEditPoint = epNone;
  T2DPoint FOldPos;
  T2DPoint FArcCenter;
  std::shared_ptr<IDynFloat> FRadius, FDiameter, FLength, FAngle;
  bool FNeedFinish = false;
  bool FSelectPoint = false;
  bool FnotSelect = false;
  TEditList FEditList1, FEditList2;
  // The stored toggles, for a run without a panel.
  bool FRadiusMode = false, FAngleArcMode = false, FSymAngleArcMode = false;
};
