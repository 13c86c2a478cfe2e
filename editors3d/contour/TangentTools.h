// Lines constructed against existing elements: a perpendicular from a point onto a line,
// arc or circle; tangent lines from a point to a circle or arc (or two helper lines
// touching it at a set angle); and the common tangents of two circles or arcs. An arc is
// treated as its whole circle.
#pragma once

#include "editors3d/contour/AuxLines.h"

#include <array>
#include <memory>

class IDynButton;
class IDynFloat;

// The foot of the normal from P on Elem (a line, arc or circle).
T2DPoint NormalFoot(const T2DElement& Elem, const T2DPoint& P);
// The tangents from P to the circle (C, R): none from inside, one (of length R along
// the clockwise tangent) from a point on it, else two, each from its touch point to P.
int TangentsFromPoint(const T2DPoint& C, double R, const T2DPoint& P, T2DLine& T1, T2DLine& T2);
// The common tangents of two circles, outer ones first; missing ones stay null.
std::array<std::unique_ptr<T2DLine>, 4> CommonTangents(T2DPoint C1, double R1, T2DPoint C2, double R2);

class TAddPerpendicularSubAction : public TAddSubAction {
public:
  using TAddSubAction::TAddSubAction;
  std::string ClassName() const override { return "TAddPerpendicularSubAction"; }

  void Start() override;
  void Stop() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  const T2DElement* Chosen() const { return FElem; }
  const std::shared_ptr<IDynFloat>& LengthField() const { return FLength; }
  const std::shared_ptr<IDynButton>& ApplyButton() const { return FApply; }

private:
  void Build(const T2DPoint& P);
  void Done();

  T2DElement* FElem = nullptr;
  T2DElement* FCurElem = nullptr;
  std::unique_ptr<T2DLine> FPerpendicular;
  std::shared_ptr<IDynFloat> FLength;
  std::shared_ptr<IDynButton> FApply;
};

class TAddTangent1CircleSubAction : public TAddSubAction {
public:
  using TAddSubAction::TAddSubAction;
  std::string ClassName() const override { return "TAddTangent1CircleSubAction"; }

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;

  const T2DElement* Chosen() const { return FElem; }
  bool Choosing() const { return EsTangent; }
  const T2DLine* Tangent1() const { return FTangent1.get(); }
  const T2DLine* Tangent2() const { return FTangent2.get(); }
  const std::shared_ptr<IDynButton>& PointModeButton() const { return FTangentPoint; }
  const std::shared_ptr<IDynButton>& AngleModeButton() const { return FTangentAngle; }
  const std::shared_ptr<IDynFloat>& AngleField() const { return FAngle; }

private:
  void Reset();
  void Build(const T2DPoint& P);
  void ModeChanged();
  bool AngleMode() const;

  T2DElement* FElem = nullptr;
  T2DElement* FCurElem = nullptr;
  std::unique_ptr<T2DLine> FTangent1, FTangent2;
  std::shared_ptr<IDynButton> FTangentPoint, FTangentAngle;
  std::unique_ptr<TAuxLine> FAuxTangent1, FAuxTangent2;
  bool EsTangent = false;
  std::shared_ptr<IDynFloat> FAngle;
};

class TAddTangentTwoCircleSubAction : public TAddSubAction {
public:
  using TAddSubAction::TAddSubAction;
  std::string ClassName() const override { return "TAddTangentTwoCircleSubAction"; }

  void Start() override;
  void Stop() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void AfterDrawModel(TRenderer* Renderer) override;

  const T2DElement* First() const { return FElem1; }
  const T2DElement* Second() const { return FElem2; }
  const T2DLine* Tangent(int Index) const { return FTangents[static_cast<size_t>(Index)].get(); }

private:
  void Release();

  T2DElement* FElem1 = nullptr;
  T2DElement* FElem2 = nullptr;
  T2DElement* FCurElem = nullptr;
  std::array<std::unique_ptr<T2DLine>, 4> FTangents;
};
