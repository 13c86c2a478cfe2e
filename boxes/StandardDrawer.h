// The plain drawer type: flat panels (two sides, back, bottom and, if wanted, a false
// front) behind a facade, running on guide rails. The maker makes one of these per box in
// a niche and lets it build its furniture into the box's block.
#pragma once

#include "boxes/BoxCustom.h"

class TBoxParamsStandart;
class TFurnPanel;
class T2DTrajectoryBody;

class TFurnBoxStandart : public TFurnBoxCustom {
public:
  // A preview draws a grooved or thin bottom 3 thick, whatever its material.
  double GetMaterialThickness(uint8_t Kind, bool Linear) const override;
  // Builds the whole box step by step, reporting progress before each step; false when
  // the progress handler cancels (what was built so far stays in the block). Raises
  // EBoxError when the box type is not a standard drawer or the box has no setup.
  bool Make() override;
  bool FindErrors() override { return TFurnBoxCustom::FindErrors(); }
  // Rails in a groove of the sides, or under the bottom; otherwise the plain rail.
  void MakeRailsProfile(const T2DRect& Rect, T2DElemList& Contour) override;
  // The base's rails; rails under a grooved or inserted bottom then notch the back and
  // the false front and drill the sides.
  void MakeGuideRails(const TRange3d& Gab, T3DObjectList* Block, bool WithBoxHoles) override;
  // Also the box's own panels and body.
  void ForgetSceneObjects() override;

  // The box's panel on a side: the false front (or, without one, the facade) in front;
  // nil for the top, for none and for a panel not made.
  TFurnPanel* GetPanel(TBoxSide Side) const;
  // The constructions with a false front inside the facade.
  bool HasFalsity() const;

  // Joins sides, back, false front, bottom and facade with the type's fasteners.
  // Range is the box range.
  void AddFasteners(const TRange3d& Range);
  // Rails under the bottom: the back's holes, each item on both sides of the middle.
  void MakeBackHoles();
  // Rails under the bottom: the holes in the sides' inner faces and lower edges, into
  // the rail set Owner.
  void MakeSideHoles(T3DObjectList* Owner);

  // Scene objects in the box's block; valid once the step that makes them has run.
  TFurnPanel* PanelLeft = nullptr;
  TFurnPanel* PanelRight = nullptr;
  TFurnPanel* PanelBack = nullptr;
  TFurnPanel* PanelBottom = nullptr;
  TFurnPanel* PanelFalsity = nullptr;
  T2DTrajectoryBody* PanelTriple = nullptr; // the U-shaped back and sides of one piece

protected:
  // The niche range narrowed to the box: by the side offsets, the setup's height rule
  // over Gap, an inserted facade and the rail length. Depends on whether the bottom
  // exists.
  TRange3d BoxGabWithGap(const std::optional<double>& Gap) const override;

private:
  TBoxParamsStandart& Params() const;
  // The thickness of the bottom as it is (once made) or will be.
  double BottomThickness() const;
  bool BottomAddedOn() const;
  void MakeCasePanels(const TRange3d& R);
  void MakeBottom(const TRange3d& R);
  void MakeRailCuts(const TRange3d& R);
  void MakeFacadeCut();
  void RemoveAuxPanels();
  // Cuts the rail notches out of the lower edge of a back or false front.
  void NotchForRails(TFurnPanel* Panel, double Width);

  // The U body's constructions keep helper panels until the end.
  bool FAuxPanels = false;
};
