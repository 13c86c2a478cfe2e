// Chained lines and three-point arcs, each beginning at the end of the previous one, plus
// a command to close the chain back to its start; and regular polygons around a centre,
// either inside or around a circle of given diameter.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>

// Both tools keep an unfinished figure between mouse events: the points already clicked, flags
// telling whether those points are valid, and an owned preview. Start creates the controls that
// the other methods use without checking for null, so it has to run first. Stop releases the
// preview but leaves the points and flags as they are.
class IDynButton;
class IDynControl;
class IDynFloat;
class IDynInteger;
class IDynSeparator;

// Each added element hands its end to the next as FLastPoint, whatever the mode.
class TAddSequenceSubAction : public TAddSubAction {
public:
  using TAddSubAction::TAddSubAction;
  std::string ClassName() const override { return "TAddSequenceSubAction"; }

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  int Mode() const { return FMode; }
  void SetMode(int Value);
  // Null until a move has produced something to draw, and again after each added element.
  const T2DElement* Preview() const { return FCurElem.get(); }
  const std::shared_ptr<IDynButton>& LineButton() const { return FBtnLine; }
  const std::shared_ptr<IDynButton>& ArcButton() const { return FBtnArc; }
  const std::shared_ptr<IDynButton>& CloseButton() const { return FBtnClose; }
  const std::shared_ptr<IDynButton>& CloseMenu() const { return FMenuClose; }
  const std::shared_ptr<IDynFloat>& LengthField() const { return FLength; }
  const std::shared_ptr<IDynFloat>& AngleField() const { return FAngle; }

private:
  void BuildPreview(const T2DPoint& P);
  void ValueTyped();
  void CloseChain();
  // Enables both close controls only while the chain has a gap to its start.
  void UpdateClose();

  std::shared_ptr<IDynButton> FBtnLine, FBtnArc, FBtnClose, FMenuClose;
  std::shared_ptr<IDynFloat> FLength, FAngle;
  // Meaningful only while FLastPointAssigned is set; FFirstPoint keeps the start for closing.
  T2DPoint FFirstPoint, FLastPoint;
  bool FLastPointAssigned = false;
  // The point the arc passes through, valid only with FArcPointAssigned.
  T2DPoint FArcPoint;
  bool FArcPointAssigned = false;
  std::unique_ptr<T2DElement> FCurElem;
  // 0 draws lines, 1 draws arcs; the same numbers are button tags and the saved value.
  int FMode = 0;
  std::shared_ptr<IDynSeparator> FSep;
};

// The first click sets the centre, the second adds all sides in one call.
class TAddPolygonSubAction : public TAddSubAction {
public:
  using TAddSubAction::TAddSubAction;
  std::string ClassName() const override { return "TAddPolygonSubAction"; }

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  // Null before Start and after Stop, and empty while no centre is set.
  const T2DElemList* Polygon() const { return FPolygon.get(); }
  const std::shared_ptr<IDynButton>& InnerButton() const { return FBtnIn; }
  const std::shared_ptr<IDynButton>& OuterButton() const { return FBtnOut; }
  const std::shared_ptr<IDynInteger>& VertexCountField() const { return FVertexCount; }
  const std::shared_ptr<IDynFloat>& DiameterField() const { return FDiameter; }
  const std::shared_ptr<IDynFloat>& AngleField() const { return FAngle; }

private:
  void BuildPreview(const T2DPoint& P);
  // Corrects the typed numbers before rebuilding, and finishes the polygon once diameter and angle
  // are both fixed.
  void ValueChanged();

  std::unique_ptr<T2DElemList> FPolygon;
  T2DPoint FPolygonStart;
  bool FStartAssigned = false;
  std::shared_ptr<IDynButton> FBtnIn, FBtnOut;
  std::shared_ptr<IDynInteger> FVertexCount;
  std::shared_ptr<IDynFloat> FDiameter, FAngle;
};
