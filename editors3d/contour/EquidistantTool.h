// The equidistant of a contour: a source picked out of the contour (a region or single
// elements) is confirmed, then offset by D towards the cursor, with sharp or rounded
// corners; a click adds the offset (one history step), optionally deleting the source.
#pragma once

#include "editors3d/contour/SelectContourTool.h"

class IDynFloat;

class TEquidistantSubAction : public TSelectContourSubAction {
public:
  using TSelectContourSubAction::TSelectContourSubAction;
  std::string ClassName() const override { return "TEquidistantSubAction"; }

  // The corner styles (the button tags).
  enum : int { cmRounded = 0, cmSharp = 1 };

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;
  void SelectModeChanged(IDynControl* Sender) override;

  bool SourceDone() const { return FSrcSelected; }
  const T2DElemList& Preview() const { return *FDest; }
  const std::shared_ptr<IDynButton>& ApplyButton() const { return FApply; }
  const std::shared_ptr<IDynFloat>& OffsetField() const { return FOffset; }

private:
  void SourceDoneClick();
  void SetMode(int Mode);
  // The source turned so that the offset to its left lies on P's side.
  void OrientSource(const T2DPoint& P);

  std::unique_ptr<T2DElemList> FDest;
  std::shared_ptr<IDynFloat> FOffset;
  std::shared_ptr<IDynButton> FModeCorner, FModeRounding, FRemoveSrc, FApply;
  int FMode = cmRounded;
  // The offset routine's result mode: one chained contour.
  int FTestMode = 0;
};
