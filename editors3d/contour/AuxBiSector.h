// The bisectors of two lines as construction lines: two lines that cross give the
// bisectors of both pairs of vertical angles, two parallel lines the line midway.
#pragma once

#include "editors3d/contour/AuxLines.h"

class TAuxBiSectorSubAction : public TAuxSubSubAction {
public:
  using TAuxSubSubAction::TAuxSubSubAction;
  std::string ClassName() const override { return "TAuxBiSectorSubAction"; }

  void Start() override;
  void Stop() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;

  bool FirstFixed() const { return FElem1Assigned; }
  const TAuxLine* BiSector1() const { return FBiSector1.get(); }
  const TAuxLine* BiSector2() const { return FBiSector2.get(); }

private:
  void ResetBisector();

  std::unique_ptr<T2DLine> FSrcElem1, FSrcElem2;
  bool FElem1Assigned = false;
  std::unique_ptr<TAuxLine> FBiSector1, FBiSector2;
};
