// Four small tools of the contour editor: the construction line through a point at an
// angle to the horizontal (a construction of the auxiliary tool), the deletion of one
// auxiliary line, the measuring of a radius, and the placing of the user coordinate
// system on a point of the contour plane.
#pragma once

#include "editors3d/contour/AuxLines.h"

class TAuxInclinedLineSubAction : public TAuxSubSubAction {
public:
  using TAuxSubSubAction::TAuxSubSubAction;
  std::string ClassName() const override { return "TAuxInclinedLineSubAction"; }

  void Start() override;
  void Stop() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  const TAuxLine* Preview1() const { return FAuxElem1.get(); }
  const std::shared_ptr<IDynFloat>& AngleField() const { return FAngle; }

private:
  T2DPoint FSrcPos;
  std::unique_ptr<TAuxLine> FAuxElem1, FAuxElem2;
  std::shared_ptr<IDynFloat> FAngle;
};

class TDeleteAuxiliarySubAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TDeleteAuxiliarySubAction"; }

  void Start() override;
  void MouseHover() override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;

  const T2DElement* Element() const { return FElement; }

private:
  T2DElement* FElement = nullptr;
};

class TMeasure2DRadiusSubAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TMeasure2DRadiusSubAction"; }

  void Start() override;
  void MouseHover() override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void Paint2D() override;

  const T2DElement* Element() const { return FElement; }
  const std::shared_ptr<IDynFloat>& RadiusField() const { return FRadius; }
  const std::shared_ptr<IDynFloat>& DiameterField() const { return FDiameter; }

private:
  void Refresh();

  T2DElement* FElement = nullptr;
  std::shared_ptr<IDynFloat> FRadius, FDiameter;
  T2DPoint FCenter;
};

class TSetupLCSAction2D : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TSetupLCSAction2D"; }

  void Start() override;
  void Click() override;
  void Paint2D() override;

  // The placement at the snapped cursor, in global coordinates.
  TMatrix4 Placement();
};
