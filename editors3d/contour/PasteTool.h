// Places copies of a fragment from the caller's clipboard: the fragment's origin
// follows the cursor, turned and scaled by the typed values; every click adds a copy.
#pragma once

#include "editors3d/contour/CopyTools.h"

#include <memory>

class TPasteSubAction : public TClipBoardSubAction {
public:
  using TClipBoardSubAction::TClipBoardSubAction;
  std::string ClassName() const override { return "TPasteSubAction"; }

  void Start() override;
  void Stop() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;

  // The tool keeps a copy: the caller may free Value at once.
  void SetPasteContour(const T2DElemList& Value);
  const T2DElemList& PasteContour() const { return *FPasteContour; }
  const T2DElemList& DrawContour() const { return *FDrawContour; }
  const std::shared_ptr<IDynFloat>& AngleField() const { return FAngle; }
  const std::shared_ptr<IDynFloat>& ScaleField() const { return FScale; }

private:
  void FieldsChanged();

  std::unique_ptr<T2DElemList> FPasteContour;
  std::unique_ptr<T2DElemList> FDrawContour;
  std::shared_ptr<IDynFloat> FAngle, FScale;
};
