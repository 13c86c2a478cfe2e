// Arcs touching an element (a line, an arc or a circle) and passing through a point:
// either every arc of a given radius through the point, or the one circle touching the
// element at a picked point. Each solution is offered as two complementary arcs (a
// full circle where they would be degenerate); every candidate clicked is added, one
// history step each.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>

class IDynButton;
class IDynFloat;

class TRoundingPointMavSubAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TRoundingPointMavSubAction"; }

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  const T2DElement* Element() const { return FElem; }
  const T2DElemList* Candidates() const { return FRoundingList.get(); }
  const std::shared_ptr<IDynFloat>& RadiusField() const { return FRadius; }

private:
  bool FirstMode() const;
  void PickCandidate(bool Commit);
  void TouchPoint();
  void BuildCandidates();
  void ModeChanged();
  void RadiusChanged();
  void BackToElement();
  // The arc about C from A to B and the arc the other way round.
  void AddArcPair(const T2DPoint& C, const T2DPoint& A, const T2DPoint& B);

  T2DElement* FElem = nullptr;
  T2DElement* FCurElem = nullptr;
  T2DPoint FPointSopr, FPointElem;
  std::unique_ptr<T2DElement> FRounding;
  std::unique_ptr<T2DElemList> FRoundingList;
  std::shared_ptr<IDynFloat> FRadius;
  bool FStartAssigned = false;
  bool EstPointEl = false;
  std::shared_ptr<IDynButton> FSoprElTUg, FSoprEl2T;
};
