// The arc tool: through three points, by centre and two points, by two ends and a
// radius (the pieces of the possible circles offered for choice), and by two ends and
// an opening angle (the two arcs offered). Radius, angle and length can be typed; every
// arc is one history step.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>

class IDynButton;
class IDynControl;
class IDynFloat;

enum TAddArcMode : uint8_t {
  aam3Point = 0,
  aamCenter2Points = 1,
  aam2PointsRad = 2,
  aam2PointAngAngle = 3,
};

class TAddArcSubAction : public TAddSubAction {
public:
  using TAddSubAction::TAddSubAction;
  std::string ClassName() const override { return "TAddArcSubAction"; }

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  TAddArcMode Mode() const { return FMode; }
  void SetMode(TAddArcMode Value);
  int PointNum() const { return FPointNum; }
  // The preview; null when there is none.
  const T2DElement* Preview() const { return FNewArc; }
  const T2DElemList& Pieces() const { return *FElems; }
  const T2DElemList& AngleCandidates() const { return *FElemsList; }
  const std::shared_ptr<IDynButton>& ModeButton(TAddArcMode Mode) const;
  const std::shared_ptr<IDynButton>& ApplyButton() const { return FApply; }
  const std::shared_ptr<IDynFloat>& RadiusField() const { return FRadius; }
  const std::shared_ptr<IDynFloat>& AngleField() const { return FArcAngle; }
  const std::shared_ptr<IDynFloat>& LengthField() const { return FArcLength; }

private:
  // The preview owned by the tool, or one of the pieces (not owned).
  void SetPreview(std::unique_ptr<T2DElement> Elem);
  void SetPreviewPiece(T2DElement* Piece);
  void FreePreview();
  void BuildPreview();
  void Build3Points();
  void BuildCenter();
  void BuildRadius();
  void BuildAngleCandidates(double A);
  // The element of List nearest to the cursor point; null for an empty list.
  T2DElement* Nearest(const T2DElemList& List);
  void ValueTyped(IDynControl* Sender);
  void ApplyPressed();
  void ClickAngleMode();
  void MoveAngleMode();

  T2DElement* FNewArc = nullptr;
  std::unique_ptr<T2DElement> FOwnedArc;
  int FPointNum = 0;
  T2DPoint FPoints[3];
  TAddArcMode FMode = aam3Point;
  std::shared_ptr<IDynButton> FBtn3Points, FBtn2PointsRad, FBtnCenter2Points, FBtn2PointAndAngle, FApply;
  std::shared_ptr<IDynFloat> FRadius, FArcAngle, FArcLength;
  std::unique_ptr<T2DElemList> FElems;
  std::unique_ptr<T2DElemList> FElemsList;
  bool FFixedRad = false;
  double FRad = 0;
  double FStartAngle = 0;
};
