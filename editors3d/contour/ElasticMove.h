// Stretching a window of the contour: elements wholly inside the window move, lines and
// arcs with one end inside are stretched by that end, so the contour stays connected.
// The window, the base point, an optional reference direction and the target (or the
// typed Dx, Dy) are the steps; the thread tools replace how elements are caught, moved
// and committed.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>
#include <vector>

class IDynControl;
class IDynFloat;

enum TElasticActionState : uint8_t {
  easRectStart = 0,
  easRectEnd = 1,
  easPointFrom = 2,
  easPointFromDir = 3,
  easPointTo = 4,
};

class TElasticMoveSubAction : public TObjListEditSubAction {
public:
  using TObjListEditSubAction::TObjListEditSubAction;
  std::string ClassName() const override { return "TElasticMoveSubAction"; }

  void Start() override;
  void Stop() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;

  // The elements the window from A to B (any two opposite corners) catches.
  virtual void CollectElems(const T2DPoint& A, const T2DPoint& B);
  // The preview of the caught elements shifted by D.
  virtual void ApplyShift(const T2DPoint& D);
  // The preview into the contour, one history step.
  virtual void CommitShift();

  TElasticActionState State() const { return FState; }
  const std::shared_ptr<IDynFloat>& DxField() const { return FDx; }
  const std::shared_ptr<IDynFloat>& DyField() const { return FDy; }
  const T2DElemList& SourceElems() const { return *FSourceElems; }

protected:
  void SetState(TElasticActionState S);
  void ValueTyped(IDynControl* Sender);
  void FinishMove();
  // The contour's elements whose boxes meet or touch the window [Lo, Hi].
  std::vector<T2DElement*> ElemsMeeting(const T2DPoint& Lo, const T2DPoint& Hi);

  std::unique_ptr<T2DElemList> FSourceElems;
  TElasticActionState FState = easRectStart;
  T2DPoint FRectStart, FRectEnd;
  T2DPoint FPointFrom;
  std::shared_ptr<IDynFloat> FDx, FDy;
  T2DPoint FPointFromDir;
  bool FNeedFromDir = false;
};
