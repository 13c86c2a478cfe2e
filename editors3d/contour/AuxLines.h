// Auxiliary construction lines: straight lines 200000 mm long that are no part of the
// contour but are drawn in the auxiliary colour and offer their crossings as snap
// points. The auxiliary tool runs one construction at a time as its child (a normal to
// an element, a parallel, a line at an angle to the horizontal or to a line, the
// bisectors of two lines) and keeps running while the user draws any number of lines.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>

class IDynButton;
class IDynFloat;

class TAuxLine : public T2DLine {
public:
  using T2DLine::T2DLine;
  void Draw(double accuracy) const override;
  // A construction line through Pos1 along Pos2 - Pos1 (along x when they meet),
  // 100000 mm to each side.
  void MakeAux();

protected:
  std::unique_ptr<T2DElement> CreateSame() const override { return std::make_unique<TAuxLine>(); }
};

// A construction line from P towards Q, made a construction line.
std::unique_ptr<TAuxLine> MakeAuxLine(const T2DPoint& P, const T2DPoint& Q);

enum TAuxiliarySubActionMode : uint8_t {
  samNone = 0,
  samInclined = 1,
  samInclinedElem = 2,
  samPerpendicular = 3,
  samBiSector = 4,
  samParallel = 5,
};

class TAuxiliarySubAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TAuxiliarySubAction"; }

  void Start() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void ChildFinishing() override;

  TAuxiliarySubActionMode Mode() const { return FMode; }
  void SetMode(TAuxiliarySubActionMode Value);
  const std::shared_ptr<IDynButton>& ModeButton(TAuxiliarySubActionMode M) const { return FModeButtons[M]; }
  const std::shared_ptr<IDynButton>& DelAuxButton() const { return FDelAux; }

private:
  void DeleteAllAux();

  // Indexed by mode; none for samNone.
  std::shared_ptr<IDynButton> FModeButtons[6];
  std::shared_ptr<IDynButton> FDelAux;
  TAuxiliarySubActionMode FMode = samNone;
};

// The common base of the constructions: the line under the cursor is followed and the
// construction line previewed.
class TAuxSubSubAction : public TContourNestedAction {
public:
  using TContourNestedAction::TContourNestedAction;
  std::string ClassName() const override { return "TAuxSubSubAction"; }

  void Start() override;
  void Stop() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int x, int y) override;
  void AfterDrawModel(TRenderer* Renderer) override;

  const TAuxLine* Preview() const { return FAuxElem.get(); }

protected:
  // Appends Line to the auxiliary contour, which owns it from now on.
  void AppendAux(std::unique_ptr<TAuxLine> Line);

  std::unique_ptr<T2DLine> FElem;
  std::unique_ptr<TAuxLine> FAuxElem;
};

class TAuxPerpendicularSubAction : public TAuxSubSubAction {
public:
  using TAuxSubSubAction::TAuxSubSubAction;
  std::string ClassName() const override { return "TAuxPerpendicularSubAction"; }

  void Stop() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  bool ElementFixed() const { return FSrcElemAssigned; }

private:
  std::unique_ptr<T2DElement> FSrcElem;
  bool FSrcElemAssigned = false;
};

class TAuxParallelSubAction : public TAuxSubSubAction {
public:
  using TAuxSubSubAction::TAuxSubSubAction;
  std::string ClassName() const override { return "TAuxParallelSubAction"; }

  void Start() override;
  void Stop() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  const T2DLine* Reference() const { return FSrcElem.get(); }
  const std::shared_ptr<IDynFloat>& DistanceField() const { return FDistance; }

private:
  void DistanceTyped();
  void ReleaseReference();

  std::unique_ptr<T2DLine> FSrcElem;
  std::shared_ptr<IDynFloat> FDistance;
};

class TAuxInclinedLineElemSubAction : public TAuxSubSubAction {
public:
  using TAuxSubSubAction::TAuxSubSubAction;
  std::string ClassName() const override { return "TAuxInclinedLineElemSubAction"; }

  void Start() override;
  void Stop() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  const T2DLine* Reference() const { return FSrcElem.get(); }
  const TAuxLine* Preview1() const { return FAuxElem1.get(); }
  const TAuxLine* Preview2() const { return FAuxElem2.get(); }
  const std::shared_ptr<IDynFloat>& AngleField() const { return FAngle; }

private:
  T2DPoint FSrcPos;
  std::unique_ptr<T2DLine> FSrcElem;
  double FSrcAngle = 0;
  std::unique_ptr<TAuxLine> FAuxElem1, FAuxElem2;
  std::shared_ptr<IDynFloat> FAngle;
};
