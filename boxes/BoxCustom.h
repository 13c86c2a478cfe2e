// The shared base of every box builder: the box's range and block, the material queries
// by panel kind, builders of panels, grooves, bodies and assemblies, the progress report
// and the common checks. A box object is no scene object: what it builds goes into its
// block, which belongs to the model.
#pragma once

#include "boxes/BoxRange.h"
#include "geometry/Geometry2D.h"
#include "geometry/Vector3D.h"
#include "kernel3d/List3D.h"
#include "services/ProgressEvent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class T3DObjectList;
class TFurnPanel;
class TFurnCut;
class TFurnAsm;
class TAsmKit;
class TExtrusionBody;
class T2DTrajectoryBody;
class TBoxesSetupParams;
class TBoxParamsCustom;
class TBoxSetupErrorList;
class TBoxMaterialCustom;
class TFastener;
class TParamFastener;
class IButtMaterial;
class T2DElemList;
class TCutEdgeDocument;

// The panel kinds that choose a material.
enum TBoxMaterialKind : uint8_t {
  bmkSide = 0,
  bmkBack = 1,
  bmkFront = 2, // the false front
  bmkBottom = 3,
  bmkFacade = 4,
  bmkGuideRail = 5,
};

class TBoxCustom {
public:
  TBoxCustom() = default;
  TBoxCustom(const TBoxCustom&) = delete;
  TBoxCustom& operator=(const TBoxCustom&) = delete;
  virtual ~TBoxCustom() = default;

  const TRange3d& Gabs() const { return FGabarits; }
  void SetGabs(const TRange3d& Value) { FGabarits = Value; }
  T3DObjectList* Owner() const { return FOwner; }
  virtual void SetOwner(T3DObjectList* Value) { FOwner = Value; }

  // Without a setup: the translated "ДСП", 16 mm, width 0.
  virtual void GetMaterialName(uint8_t Kind, std::string& Name) const;
  virtual double GetMaterialThickness(uint8_t Kind, bool Linear) const;
  virtual double GetMaterialWidth(uint8_t Kind) const;
  virtual bool Make() = 0;
  virtual bool FindErrors() = 0;

  // A panel in Owner with the kind's material, lying in the XY plane from (0, 0) to
  // (Width, Height), its thickness along +Z.
  TFurnPanel* CreatePanel(uint8_t Kind, double Width, double Height);
  TFurnPanel* CreateFrontPanel(uint8_t Kind, double Width, double Height) { return CreatePanel(Kind, Width, Height); }
  // X 0..Width, Y 0..thickness, Z 0..Depth.
  TFurnPanel* CreateHorizPanel(uint8_t Kind, double Width, double Depth);
  // X 0..thickness, Y 0..Height, Z 0..Depth.
  TFurnPanel* CreateSidePanel(uint8_t Kind, double Depth, double Height);
  // One U-shaped piece of side material forming two sides and the front of Gab; not
  // positioned, not named.
  T2DTrajectoryBody* CreateSidesBody(const TRange3d& Gab);
  // A groove along the contour's X at Offset from its lower edge, into the back face
  // (Face 0) or the front face (Face 1); an empty profile for another face. Nil for a
  // nil panel.
  TFurnCut* CreateCut(TFurnPanel* Panel, uint8_t Face, double Offset, double Width, double Depth);
  TFurnCut* CreateCutRange(TFurnPanel* Panel, uint8_t Face, double Offset, double Width, double Depth, double X1,
                           double X2);
  // Builds the panel, then bands contour elements 0 (Bottom), 1 (Right), 2 (Top) and
  // 3 (Left) in this order; a nil material or one without name bands nothing. A band's
  // groove preset is looked up in CutPresets.
  void ApplyButts(TFurnPanel* Panel, const IButtMaterial* Left, const IButtMaterial* Right, const IButtMaterial* Top,
                  const IButtMaterial* Bottom, uint8_t FrontFace);
  TAsmKit* CreateAsmKit(T3DObjectList* List, const std::string& Name);
  TFurnAsm* CreateAsm(T3DObjectList* AOwner, const std::string& Name);
  TExtrusionBody* CreateExtrusion(T3DObjectList* AOwner, const std::string& MaterialName);
  // The fitting of ParamFast for panels of these thicknesses, in no list yet: the caller
  // gives it its owner.
  std::unique_ptr<TFastener> CreateFastener(TParamFastener* ParamFast, double Thick1, double Thick2);

  // The groove presets the bands name, read again at each lookup; not owned, and on a
  // worker the worker's own. Nil: bands get no groove of a preset.
  TCutEdgeDocument* CutPresets = nullptr;

private:
  TRange3d FGabarits{};
  T3DObjectList* FOwner = nullptr;
};

class TFurnBoxCustom : public TBoxCustom {
public:
  // Creates the box's own block in Value (a draft block when the setup asks for one),
  // named with the box type, and makes it the Owner.
  void SetOwner(T3DObjectList* Value) override;
  void GetMaterialName(uint8_t Kind, std::string& Name) const override;
  double GetMaterialThickness(uint8_t Kind, bool Linear) const override;
  double GetMaterialWidth(uint8_t Kind) const override;
  // The checks of panels, bodies, grooves and the box height; without an error list
  // nothing is checked. Never raises; always true.
  bool FindErrors() override;
  // The box's range, over the gap the maker handed (BottomGap).
  TRange3d GetBoxGab() const { return BoxGabWithGap(BottomGap); }
  // The range as the setup's gaps lay it out, without the gap the maker handed. The
  // checks after a build judge this one: the gap of a bottom box on a panel may place
  // it below its facade by design.
  TRange3d LaidOutBoxGab() const { return BoxGabWithGap(std::nullopt); }
  // The height of a box without facade; 0 for the kinds that have one.
  static double GetBoxHeight(const TBoxParamsCustom* AParams, const TBoxesSetupParams* ASetupParams);

  // Bands the edges of Sides (bsLeft, bsRight, bsTop, bsBottom) with ButtMaterial; the
  // setup's band rule may band all four edges or none instead.
  void SetPanelButts(TFurnPanel* Panel, const IButtMaterial* ButtMaterial, TBoxSideSet Sides, uint8_t FrontFace);
  // One empty fitting per component part of the active guide rail, at the centre of
  // Gab, carrying the part into the model; nothing without a guide rail.
  void MakeParts(const TRange3d& Gab);
  // Calls OnProgress when assigned; otherwise Cancel stays as it was.
  void DoProgress(bool& Cancel, const std::string& Info, double Progress) const;

  // Draws one rail's profile into Contour: the plain rail rectangle.
  virtual void MakeRailsProfile(const T2DRect& Rect, T2DElemList& Contour);
  // The two guide rails of the part Gab of the box, each an assembly with one extruded
  // rail in Block (the rail set in the box's block), and the rail holes into the niche
  // sides (and, WithBoxHoles, into the box) in Block's owner. Sets RailsPosY.
  virtual void MakeGuideRails(const TRange3d& Gab, T3DObjectList* Block, bool WithBoxHoles);
  // Builds (or rebuilds) the facade panel, with its frame unless NoFrame. Raises EBoxError
  // for a box without setup.
  void MakeFacade(bool NoFrame);
  // The handles of the setup: fittings on the facade, or the cut-out in the facade's
  // top edge; FalsePanel is the box's false front or nil. Without a facade panel
  // nothing.
  void MakeHandles(TFurnPanel* FalsePanel);
  TFurnPanel* FacadePanel() const { return PanelFacade; }

  TBoxesSetupParams* SetupParams = nullptr; // not owned; nil in the maker's niche
  TBoxParamsCustom* ParamsBase = nullptr;   // not owned
  TFurnPanel* PanelNicheLeft = nullptr;
  TFurnPanel* PanelNicheRight = nullptr;
  TFurnPanel* PanelNicheTop = nullptr;
  int BoxIndex = 0; // 0 = top box
  TFormProgressEvent OnProgress;
  TBoxSetupErrorList* SetupErrorList = nullptr; // shared; nil disables the checks
  // The gap kept between the box and the lower edge of its range, as the maker chose it
  // for this box; unset, a kind that keeps one takes Z5 of the setup's offsets.
  std::optional<double> BottomGap;
  double RailsPosY() const { return FRailsPosY; }
  // The scene objects that form the facade; refers to them, owns none.
  TList3D& FacadeObjects() { return FFacadeObjects; }
  // Drops every reference to scene objects (the block, the facade, the niche panels)
  // once they are gone, so that the box can no longer reach them; kinds drop their own.
  virtual void ForgetSceneObjects();

protected:
  // The box's range over Gap above its lower bound; without one, as the kind keeps the
  // setup's Z5. Empty for a kind without a range of its own.
  virtual TRange3d BoxGabWithGap(const std::optional<double>&) const { return TRange3d{}; }

  double FRailsPosY = 0;
  TFurnPanel* PanelFacade = nullptr;
  TList3D FFacadeObjects;

private:
  // The material record of a kind; nil without a setup or for an unknown kind.
  const TBoxMaterialCustom* MaterialOf(uint8_t Kind) const;
};

// False for a pull-out shelf and for a metal-system drawer with a false front.
bool BoxHasFacade(const TBoxParamsCustom* Params);
