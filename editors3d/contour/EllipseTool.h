// Ellipse tool. There is no ellipse element: the result is 32 circular arcs through
// points lying exactly on the ellipse (a single circle if both semi-axes match), so other
// tools see only arcs. Input: both axes, a bounding rectangle (diagonal, or centre and
// corner), or a circle tilted out of the screen plane; sizes may be typed.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>

class IDynButton;
class IDynFloat;

class TAddEllipseArcsSubAction : public TAddSubAction {
public:
  using TAddSubAction::TAddSubAction;
  std::string ClassName() const override { return "TAddEllipseArcsSubAction"; }

  // The ways of giving an ellipse (the button tags).
  enum : int { emAxes = 0, emDiagonal = 1, emCentre = 2, emRotatedCircle = 3 };

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  int Mode() const { return FNumberBtn; }
  // The preview; null when there is none.
  const T2DElemList* Ellipse() const { return FEllipse.get(); }
  bool IsError() const { return FIsError; }
  const std::shared_ptr<IDynFloat>& AField() const { return FAdistance; }
  const std::shared_ptr<IDynFloat>& BField() const { return FBdistance; }
  const std::shared_ptr<IDynFloat>& GField() const { return FAngle; }

  // The arcs of the ellipse with semi-axis A along X and B along Y about the origin.
  static void MakeEllipseArcs(double A, double B, T2DElemList& Dest);

private:
  void Reset();
  bool BuildEllipse(const T2DPoint& Center, const T2DPoint& AxisPoint, double SemiAxisA, double SemiAxisB);
  bool BuildInRectByCenter(const T2DPoint& Center, double Width, double Height, double Angle);
  bool BuildInRectByCorner(const T2DPoint& A, double Width, double Height, double Angle);
  bool BuildRotatedCircle(const T2DPoint& Center, const T2DPoint& TiltPoint, const T2DPoint& DirPoint, double Radius);
  void ValuesChanged();
  void CommitEllipse();
  void SetFields(double A, double B, double G);
  void ClearSteps();
  // Rectangle modes: the build from the sizes shown, signed by the cursor's side.
  bool BuildFromFields(const T2DPoint& P);
  void MoveAxes(const T2DPoint& P);
  void MoveInRect(const T2DPoint& P);
  void MoveRotated(const T2DPoint& P);
  void ClickAxes(const T2DPoint& P);
  void ClickInRect(const T2DPoint& P);
  void ClickRotated(const T2DPoint& P);
  void TypedAxes();
  void TypedInRect();
  void TypedRotated();
  double Radius() const;
  // Only Field takes the next typed value.
  void OnlyFixable(const std::shared_ptr<IDynFloat>& Field);
  // The field after the last one typed: G, then A; B, then G; A, then B.
  void NextFixable();

  std::unique_ptr<T2DElemList> FEllipse;
  T2DPoint FCenter, FFirstPoint, FSecondPoint;
  T2DPoint FAPoint, FBPoint, FCPoint, FDPoint;
  bool FIsCenterPoint = false, FIsFirstPoint = false, FIsSecondPoint = false;
  bool FIsError = false;
  std::shared_ptr<IDynButton> FBtn3Points, FBtnDiagonal, FBtnCentrAndPoint, FBtnRotateCircle;
  std::shared_ptr<IDynFloat> FAdistance, FBdistance, FAngle;
  int FNumberBtn = emAxes;
};
