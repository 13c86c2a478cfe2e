// Moving, rotating and mirroring the selected elements, in place or, with "copy" down,
// as transformed copies beside the sources. The selection becomes the tool's edit
// list; the sources are selected again when the tool ends.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>

class T2DTransform;

class IDynButton;
class IDynFloat;

// The base of every tool that works on the current selection.
class TSelectionEditSubAction : public TObjListEditSubAction {
public:
  using TObjListEditSubAction::TObjListEditSubAction;
  std::string ClassName() const override { return "TSelectionEditSubAction"; }

  void Start() override;
  void Stop() override;

protected:
  // One copy of the sources through T: committed as copies (no history step) when Into
  // is null, else the transformed working copies appended to Into.
  void PlaceCopy(const T2DTransform& T, T2DElemList* Into);
};

class TTransformSubAction : public TSelectionEditSubAction {
public:
  using TSelectionEditSubAction::TSelectionEditSubAction;
  std::string ClassName() const override { return "TTransformSubAction"; }

  void Start() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;

  bool IsCopy() const;
  void SetCopy(bool Value);
  const std::shared_ptr<IDynButton>& CopyButton() const { return FCopy; }

protected:
  // Copies or the sources themselves, one history step.
  void Apply();
  void Preview(const T2DMatrix& M);

  std::shared_ptr<IDynButton> FCopy;
};

class TMoveSubAction : public TTransformSubAction {
public:
  using TTransformSubAction::TTransformSubAction;
  std::string ClassName() const override { return "TMoveSubAction"; }

  void Start() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  bool Moving() const { return FMoveStarted; }
  const std::shared_ptr<IDynFloat>& DxField() const { return FDx; }
  const std::shared_ptr<IDynFloat>& DyField() const { return FDy; }
  const std::shared_ptr<IDynFloat>& AngleField() const { return FAngle; }

private:
  void ValueTyped();

  T2DPoint FSrcPoint;
  bool FMoveStarted = false;
  std::shared_ptr<IDynFloat> FDx, FDy, FAngle;
};

class TRotateSubAction : public TTransformSubAction {
public:
  using TTransformSubAction::TTransformSubAction;
  std::string ClassName() const override { return "TRotateSubAction"; }

  void Start() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  const std::shared_ptr<IDynFloat>& AngleField() const { return FAngle; }

private:
  void AngleTyped();
  void RotatePreview(double Angle);

  T2DPoint FRotCenter, FSrcPoint;
  bool FCenterSelected = false, FRotStarted = false;
  std::shared_ptr<IDynFloat> FAngle;
};

class TSymmetrySubAction : public TTransformSubAction {
public:
  using TTransformSubAction::TTransformSubAction;
  std::string ClassName() const override { return "TSymmetrySubAction"; }

  void Start() override;
  void Stop() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;

  // The mirror about the axis through P and Q.
  static T2DMatrix MirrorMatrix(const T2DPoint& P, const T2DPoint& Q);

private:
  void Reset();
  void MirrorPreview(const T2DPoint& P, const T2DPoint& Q);

  std::unique_ptr<T2DLine> FSymmetryElem;
  T2DPoint FLinePos1, FLinePos2;
  bool FPos1Assigned = false;
};
