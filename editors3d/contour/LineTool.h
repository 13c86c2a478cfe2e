// Line tool: first click sets one end and the next click the other, or length and
// direction are typed instead of using the mouse. Each segment is its own history step;
// the following one starts fresh.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>

class IDynFloat;

class TAddLineSubAction : public TAddSubAction {
public:
  using TAddSubAction::TAddSubAction;
  std::string ClassName() const override { return "TAddLineSubAction"; }

  void Start() override;
  void Stop() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;

  // The segment being drawn; null between segments.
  const T2DLine* NewLine() const { return FNewLine.get(); }
  const std::shared_ptr<IDynFloat>& LengthField() const { return FLength; }
  const std::shared_ptr<IDynFloat>& AngleField() const { return FAngle; }

private:
  void Reset();
  // The second end from the cursor and the values typed.
  void UpdateSegment();
  void ValueTyped();
  bool LengthFixed() const;
  bool AngleFixed() const;

  std::unique_ptr<T2DLine> FNewLine;
  std::shared_ptr<IDynFloat> FLength, FAngle;
};
