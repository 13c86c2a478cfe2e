// Copies of the selected elements: to the caller's clipboard relative to a picked base
// point, and into the contour at picked points, in a row along a line, round a circle
// and on a grid. The sources always stay where they are.
#pragma once

#include "editors3d/contour/TransformTools.h"

#include <functional>
#include <memory>

class IDynButton;
class IDynControl;
class IDynFloat;
class IDynInteger;

// Receives the copied elements; the list stays the sender's.
using T2DCopyNotifyEvent = std::function<void(T2DElemList& List)>;

// The base of the tools that exchange fragments with the caller's clipboard.
class TClipBoardSubAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TClipBoardSubAction"; }
};

class TCopySubAction : public TClipBoardSubAction {
public:
  using TClipBoardSubAction::TClipBoardSubAction;
  std::string ClassName() const override { return "TCopySubAction"; }

  void Start() override;
  void Click() override;

  void SetOnCopy(T2DCopyNotifyEvent Value) { FOnCopy = std::move(Value); }
  bool CutMode() const { return FCutMode; }
  void SetCutMode(bool Value) { FCutMode = Value; }

private:
  T2DCopyNotifyEvent FOnCopy;
  bool FCutMode = false;
};

class TCopyByPoints : public TSelectionEditSubAction {
public:
  using TSelectionEditSubAction::TSelectionEditSubAction;
  std::string ClassName() const override { return "TCopyByPoints"; }

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;

  const std::shared_ptr<IDynFloat>& AngleField() const { return FAngle; }
  const std::shared_ptr<IDynFloat>& ScaleField() const { return FMst; }

private:
  void Build(const T2DPoint& P);

  bool FPointPriv = false;
  T2DPoint FBindPoint;
  std::shared_ptr<IDynFloat> FAngle, FMst;
  std::unique_ptr<T2DElemList> FCopyCon;
};

class TCopyAlongLine : public TSelectionEditSubAction {
public:
  using TSelectionEditSubAction::TSelectionEditSubAction;
  std::string ClassName() const override { return "TCopyAlongLine"; }

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;

  const std::shared_ptr<IDynInteger>& CountField() const { return FCount; }
  const std::shared_ptr<IDynFloat>& StepField() const { return FStep; }
  const T2DElemList* Copies() const { return FCopyCon.get(); }

private:
  void ValueTyped(IDynControl* Sender);
  void Build(bool Commit);

  std::shared_ptr<IDynInteger> FCount;
  std::shared_ptr<IDynFloat> FStep;
  bool FStart = false, FPointPriv = false;
  T2DPoint FLinePos1, FLinePos2, BindPoint;
  std::unique_ptr<T2DLine> FLineCopy;
  std::unique_ptr<T2DElemList> FCopyCon;
};

class TCopyAlongCircle : public TSelectionEditSubAction {
public:
  using TSelectionEditSubAction::TSelectionEditSubAction;
  std::string ClassName() const override { return "TCopyAlongCircle"; }

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;

  const std::shared_ptr<IDynInteger>& CountField() const { return FCount; }
  const std::shared_ptr<IDynFloat>& StepField() const { return FStep; }
  const std::shared_ptr<IDynFloat>& FragmentAngleField() const { return FAngle1; }
  const std::shared_ptr<IDynButton>& AroundButton() const { return FAround; }
  const std::shared_ptr<IDynButton>& RotateCopiesButton() const { return FPovCopy; }
  const T2DElemList* Copies() const { return FCopyCon.get(); }

private:
  void ValueChanged();
  void Build(bool Commit);

  bool FPointPriv = false, EsCircle = false;
  T2DPoint BindPoint;
  std::shared_ptr<IDynInteger> FCount;
  std::shared_ptr<IDynFloat> FStep, FAngle1;
  std::shared_ptr<IDynButton> FAround, FPovCopy;
  T2DElement* FCurElem = nullptr;
  std::unique_ptr<T2DCircle> FCircle;
  std::unique_ptr<T2DElemList> FCopyCon;
};

class TCopyAlongGrid : public TSelectionEditSubAction {
public:
  using TSelectionEditSubAction::TSelectionEditSubAction;
  std::string ClassName() const override { return "TCopyAlongGrid"; }

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;

  const std::shared_ptr<IDynFloat>& AngleField() const { return FAngle; }
  const std::shared_ptr<IDynInteger>& CountXField() const { return FCountX; }
  const std::shared_ptr<IDynInteger>& CountYField() const { return FCountY; }
  const std::shared_ptr<IDynFloat>& StepXField() const { return FStepX; }
  const std::shared_ptr<IDynFloat>& StepYField() const { return FStepY; }

private:
  void Build(const T2DPoint& P);

  std::shared_ptr<IDynFloat> FAngle;
  std::shared_ptr<IDynInteger> FCountX, FCountY;
  std::shared_ptr<IDynFloat> FStepX, FStepY;
  T2DPoint BindPoint;
  bool FPointPriv = false;
  std::unique_ptr<T2DElemList> FCopyCon;
};
