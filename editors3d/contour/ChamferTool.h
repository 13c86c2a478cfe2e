// The chamfer of two lines: a straight line across the corner where the two lines meet
// (or would meet if extended), given by its two legs from the corner or by one leg and
// its angle to the second line; the lines can be trimmed back to it. The lines are
// picked on the parts that stay.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>

class IDynButton;
class IDynFloat;

class TFlatFaceSubAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TFlatFaceSubAction"; }

  void Start() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  // The chamfer for the picked lines; with Apply the lines are cut back to it. False
  // when it does not fit (FFlatFace then keeps what it held).
  bool CalcFlatFace(bool Apply);

  const T2DElement* First() const { return FElem1; }
  const T2DElement* Second() const { return FElem2; }
  const T2DLine* FlatFace() const { return FFlatFace.get(); }
  const std::shared_ptr<IDynButton>& TwoLengthButton() const { return F2Length; }
  const std::shared_ptr<IDynButton>& LengthAngleButton() const { return FLengthAngle; }
  const std::shared_ptr<IDynButton>& CutEndsButton() const { return FCutEnds; }
  const std::shared_ptr<IDynFloat>& Length1Field() const { return FLength1; }
  const std::shared_ptr<IDynFloat>& Length2Field() const { return FLength2; }
  const std::shared_ptr<IDynFloat>& AngleField() const { return FAngle; }

private:
  void SetTwoLengthMode(bool Value);
  void ShowModeFields();

  T2DElement* FElem1 = nullptr;
  T2DElement* FElem2 = nullptr;
  T2DPoint FElemP1, FElemP2;
  T2DElement* FCurElem = nullptr;
  std::unique_ptr<T2DLine> FFlatFace;
  std::shared_ptr<IDynButton> F2Length, FLengthAngle, FCutEnds;
  std::shared_ptr<IDynFloat> FLength1, FLength2, FAngle;
};
