// Dividing a line, an arc or a circle of the contour into N equal parts: either the
// element is replaced by N elements (one history step), or it stays whole and its N + 1
// division points become snap points. A circle has no start, so for a circle the angle
// of the first division point is given as well (by the mouse or typed).
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>

class IDynButton;
class IDynFloat;
class IDynInteger;

class TCutElemNPartsSubAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TCutElemNPartsSubAction"; }

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  const T2DElement* Candidate() const { return FCutElem.get(); }
  const std::shared_ptr<IDynInteger>& CountField() const { return FCount; }
  const std::shared_ptr<IDynFloat>& AngleField() const { return FAngle; }

private:
  void ResetDivide();
  void CountChanged();
  void AngleChanged();
  int PartCount() const;
  // The division points of the candidate (N + 1 of them) and, when dividing, its parts.
  void Divide(bool Replace);

  T2DElement* FSrcElem = nullptr;
  std::unique_ptr<T2DElement> FCutElem;
  int FPointNum = 0;
  std::shared_ptr<IDynButton> FRazbitTochki, FRazbitNaN;
  std::shared_ptr<IDynInteger> FCount;
  std::shared_ptr<IDynFloat> FAngle;
};
