// Fillet tool: an arc or circle touching two elements. After picking both, the user types
// a radius or through-points (or lets the cursor drive it), picks a candidate, and it is
// added, optionally cutting both elements back to where they touch it. Each fillet is one
// history step.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>

class IDynButton;
class IDynFloat;

class TRoundingSubAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TRoundingSubAction"; }

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseHover() override;
  void Click() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  const T2DElement* First() const { return FElem1; }
  const T2DElement* Second() const { return FElem2; }
  bool Choosing() const { return FisAddRounding; }
  const T2DElemList& Candidates() const { return *FRoundingList; }
  const T2DElement* Chosen() const { return FConjugation.get(); }
  const std::shared_ptr<IDynFloat>& RadiusField() const { return FRadius; }

private:
  void RadiusTyped();
  void Reset();

  T2DElement* FElem1 = nullptr;
  T2DElement* FElem2 = nullptr;
  std::unique_ptr<T2DElement> FElem1Cut, FElem2Cut;
  T2DElement* FCurElem = nullptr;
  std::unique_ptr<T2DElement> FConjugation;
  std::unique_ptr<T2DElemList> FRoundingList;
  bool FisAddRounding = false;
  std::shared_ptr<IDynButton> FCutEnds, FDynamic;
  std::shared_ptr<IDynFloat> FRadius;
};
