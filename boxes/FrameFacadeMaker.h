// The maker of a frame facade: up to four profile bars around the filling panel, the
// fasteners of their corner joints, and the area left for the filling.
#pragma once

#include "geometry/Vector3D.h"

#include <array>

class T3DObjectList;
class TExtrusionBody;
class TFurnBlock;
class TBoxesSetupParamsFrame;
class TParamFurnProfileEnd;

class TBoxesSetupFrameMaker {
public:
  TBoxesSetupFrameMaker(T3DObjectList* AOwner, TBoxesSetupParamsFrame* AParams, const TRange3d& AGabs)
      : FParams(AParams), FGabs(AGabs), FOwner(AOwner)
  {
  }

  // Builds the frame block "Рамка" in the owner; afterwards Gabs() is the filling area.
  void Make();

  const TRange3d& Gabs() const { return FGabs; }
  // The frame block made by Make (owned by the owner block), nullptr before.
  TFurnBlock* Block() const { return FBlock; }
  // The bars by side: left, right, top, bottom; nullptr for a bar not made.
  TExtrusionBody* Vert(int Index) const { return FVert[static_cast<size_t>(Index)]; }
  TExtrusionBody* Top() const { return FTop; }
  TExtrusionBody* Bottom() const { return FBottom; }

private:
  TExtrusionBody* MakeBar(TParamFurnProfileEnd& Profile, double Length, double Z, bool Mitred);
  void MakeVerticals(bool Mitred);
  void MakeTop(bool Mitred);
  void MakeBottom(bool Mitred);
  void MakeCornerFasteners();

  TBoxesSetupParamsFrame* FParams;
  TRange3d FGabs;
  T3DObjectList* FOwner;
  TFurnBlock* FBlock = nullptr;

  TRange3d FArea{};
  TRange3d FWork{};
  double FMaxY2 = 0;
  std::array<TExtrusionBody*, 2> FVert{};
  TExtrusionBody* FTop = nullptr;
  TExtrusionBody* FBottom = nullptr;
};
