// The drawer on a metal drawer system: metal sides (and, at the niche's choice, a metal
// back and front) with a panel bottom, behind a facade or with a false front of its own.
// A part that is not chipboard is kept as a metal profile only: its panel is made for
// the geometry and the holes and deleted at the end.
#pragma once

#include "boxes/BoxCustom.h"

#include <functional>
#include <string>

class TBoxParamsSys;
class TBoxPanelHoleList;

class TFurnBoxSys : public TFurnBoxCustom {
public:
  bool Make() override;
  bool FindErrors() override { return TFurnBoxCustom::FindErrors(); }
  void ForgetSceneObjects() override;
  // The height of the drawer laid out without a facade: the back, the false front (for
  // a drawer with one) and the metal sides, whichever is highest.
  static double GetBoxHeight(const TBoxParamsCustom* AParams, const TBoxesSetupParams* ASetupParams);

  TFurnPanel* PanelBottom = nullptr;
  TFurnPanel* PanelBack = nullptr;
  TExtrusionBody* ExtrBack = nullptr;
  TFurnPanel* PanelFront = nullptr;
  TExtrusionBody* ExtrFront = nullptr;

protected:
  // Behind a facade the range rises by Gap (without one, by the offsets' Z5) unless the
  // facade centres the box; with a false front it keeps the niche's height.
  TRange3d BoxGabWithGap(const std::optional<double>& Gap) const override;

private:
  const TBoxParamsSys& Params() const;
  bool BackIsDSP() const;
  bool FrontIsDSP() const;
  // A chipboard back may stand on the bottom; a metal one never does.
  bool BackOnBottom() const;
  double FrontThickness() const;
  double BackThickness() const;
  double BottomThickness() const;
  // The rail length less the allowance for the kinds of front and back.
  double BottomDepth() const;
  // The bottom's range in the box range R: narrowed by the bottom's width reduction,
  // in front to the false front's inset, and cut to its depth unless the back stands
  // on it. The sides stand on the same range.
  TRange3d BottomRange(const TRange3d& R) const;

  void MakeBottom(const TRange3d& R);
  void MakeBack(const TRange3d& R, T3DObjectList* RailSet);
  void MakeFalseFront(const TRange3d& R, T3DObjectList* RailSet);
  void MakeSides(const TRange3d& R, T3DObjectList* RailSet);
  void MakeHoles(const TRange3d& R);
  // A metal profile along the width of a front or back part: the rectangle of the
  // linear material, turned to run along X, with the bottom's notch cut out of it.
  TExtrusionBody* MakeProfile(uint8_t Kind, double Length, double NotchX1, double NotchX2, bool Notch);
  // A fixing piece: an assembly in the rail set with one extrusion of the piece.
  void MakeFixPiece(T3DObjectList* RailSet, const std::string& Name, double Length, double X1, double X2, double Y1,
                    const TVector3d& Position);
  // Two holes of each item of List, mirrored across the part, at the points Point gives
  // for the item's x and the accumulated y.
  void MakeHolePairs(const TBoxPanelHoleList& List, double Thickness, TBoxAxis Axis, double Start, double Step,
                     const std::function<void(double X, double Y, TVector3d& P1, TVector3d& P2)>& Point);
};
