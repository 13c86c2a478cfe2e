// The rectangle tool: a rectangle by its diagonal, by a base and a height, or by its
// centre and a vertex, optionally turned in the plane. Every size can be typed instead
// of taken from the mouse; a typed value stays and the mouse supplies the rest. A
// rectangle is committed as four lines, one history step, and the next one starts.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <array>
#include <memory>

class IDynButton;
class IDynControl;
class IDynFloat;

class TAddRectSubAction : public TAddSubAction {
public:
  using TAddSubAction::TAddSubAction;
  std::string ClassName() const override { return "TAddRectSubAction"; }

  // The ways of giving a rectangle (the button tags).
  enum : int { rmDiagonal = 2, rmThreePoints = 3, rmCentre = 4 };

  void Start() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void AfterDrawModel(TRenderer* Renderer) override;

  virtual void ValuesChanged();
  virtual void SetStage(int Stage);
  virtual void CommitRectangle();

  int Mode() const { return FMode; }
  bool FirstPointSet() const { return FIsFirstPoint; }
  bool SecondPointSet() const { return FIsSecondPoint; }
  // The corners A, B, C, D of the preview.
  std::array<T2DPoint, 4> Corners() const { return {FAPoint, FBPoint, FCPoint, FDPoint}; }
  const std::shared_ptr<IDynFloat>& WidthField() const { return FWidth; }
  const std::shared_ptr<IDynFloat>& HeightField() const { return FHeight; }
  const std::shared_ptr<IDynFloat>& AngleField() const { return FAngle; }

private:
  bool BuildByCorner(const T2DPoint& A, double Width, double Height, double Angle);
  bool BuildByCenter(const T2DPoint& Center, double Width, double Height, double Angle);
  void ModeButtonClick(IDynControl* Sender);
  void SetCorners(const T2DPoint& A, double Width, double Height, double Angle);
  // In the three-point mode the height field holds the base angle and the angle field
  // the height, so the panel reads in the order that mode asks for them.
  const std::shared_ptr<IDynFloat>& HeightOf() const { return FMode == rmThreePoints ? FAngle : FHeight; }
  const std::shared_ptr<IDynFloat>& AngleOf() const { return FMode == rmThreePoints ? FHeight : FAngle; }
  // The height of the third step of the three-point mode, signed by the cursor's side.
  double SignedHeight(const T2DPoint& P) const;
  void StartNext();

  int FMode = rmDiagonal;
  bool FIsFirstPoint = false, FIsSecondPoint = false;
  T2DPoint FFirstPoint, FSecondPoint, FCenter;
  std::shared_ptr<IDynButton> FBtn3Points, FBtnDiagonal, FBtnCentrAndPoint;
  std::shared_ptr<IDynFloat> FWidth, FHeight, FAngle;
  T2DPoint FAPoint, FBPoint, FCPoint, FDPoint;
};
