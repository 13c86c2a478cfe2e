// Picking a source contour out of the edited contour: by a point inside a closed region
// (its boundary is traced through the pieces of the contour split at all crossings) or
// element by element. Picking a region or an element again takes it out of the source.
// The tool only collects; a descendant decides what to do with the source.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>

class IDynButton;
class IDynControl;

class TSelectContourSubAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TSelectContourSubAction"; }

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;
  // The handler of both mode buttons.
  virtual void SelectModeChanged(IDynControl* Sender);

  const T2DElemList& Source() const { return *FSrc; }
  const T2DElemList& Focused() const { return *FFocusedContour; }
  const T2DElemList& CropContour() const { return *FCropContour; }
  bool PointMode() const;

protected:
  // The pieces of the working copy split at all their crossings; in point mode without
  // the pieces that cannot bound a region.
  void RebuildCropContour();
  // The region around P traced through the pieces, into FFocusedContour.
  void FocusRegion(const T2DPoint& P);

  std::unique_ptr<T2DElemList> FSrc, FCropContour, FFocusedContour;
  bool FSrcSelected = false;
  std::shared_ptr<IDynButton> FSelectPoint, FSelectElem;
  bool FSelectOneContour = true;
};
