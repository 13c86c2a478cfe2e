// The circle tool: by centre and diameter, by the two ends of a diameter, through three
// points, and tangent to two elements of the contour (the candidates offered for
// choice). The diameter can be typed; every circle is one history step.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>

class IDynButton;
class IDynFloat;
class IDynSeparator;

class TAddCircleSubAction : public TAddSubAction {
public:
  using TAddSubAction::TAddSubAction;
  std::string ClassName() const override { return "TAddCircleSubAction"; }

  // The modes, the index of the button down.
  enum : int { cmCenterDiam = 0, cm2Points = 1, cm3Points = 2, cm2Tangent = 3 };

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  int Mode() const { return FNumberBtnCircle2D; }
  // The preview; null when there is none.
  const T2DCircle* NewCircle() const { return FNewCircle.get(); }
  bool IsError() const { return FIsError; }
  bool CandidatesOffered() const { return FisAddRounding; }
  const T2DElemList& Candidates() const { return *FRoundingList; }
  T2DElement* FirstTangent() const { return FElem1; }
  T2DElement* SecondTangent() const { return FElem2; }
  const std::shared_ptr<IDynFloat>& DiameterField() const { return FDiameter; }
  const std::shared_ptr<IDynButton>& DynamicButton() const { return FDynamic; }
  const std::shared_ptr<IDynButton>& ModeButton(int Mode) const;

private:
  void Reset();
  bool SetCircle(const T2DPoint& C, double R);
  void DiameterTyped();
  void ClearPoints();
  // The candidates tangent to both picked elements: of radius R, or (R = 0) through P.
  void FindCandidates(double R, const T2DPoint& P);

  std::shared_ptr<IDynFloat> FDiameter;
  std::unique_ptr<T2DCircle> FNewCircle;
  T2DPoint FFirstPoint, FSecondPoint, FThirdPoint;
  bool FIsSecondPoint = false, FIsFirstPoint = false;
  bool FIsError = false;
  bool FisAddRounding = false;
  std::shared_ptr<IDynSeparator> FSep1;
  std::shared_ptr<IDynButton> FBtnCenterDiam, FBtn2Points, FBtn3Points, FBtn2Tangent, FDynamic;
  int FNumberBtnCircle2D = cmCenterDiam;
  std::unique_ptr<T2DElemList> FRoundingList;
  T2DElement* FElem1 = nullptr;
  T2DElement* FElem2 = nullptr;
  T2DElement* FCurElem = nullptr;
};
