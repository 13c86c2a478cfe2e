// Setup of a box set in a niche: box count and the bounds of the set, facade variant,
// gaps and heights, panel and facade materials, handles, part naming and grouping of the
// result. Sub-records belong to their owner and are created with it. Creating applies no
// defaults; loading first calls each record's SetDefaults and then takes the stored
// values.
#pragma once

#include "boxes/BoxMaterials.h"
#include "boxes/FrameFacadeParams.h"
#include "geometry/Vector3D.h"
#include "persistence/XBSObject.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

class TParamFastener;

// How the made boxes are grouped: one group block, a block per box, or no block.
enum TBoxesSetupParamsBlockType { btGroupBlocks, btBlocks, btNone };
KD_ENUM_INFO(TBoxesSetupParamsBlockType, btGroupBlocks, btBlocks, btNone);
// Which bounds limit the set, upper one first and lower one second; each is a horizontal
// panel, a line or the floor of the niche.
enum TBoxSetupSelectType { bsstAuto, bsstPanPan, bsstPanLine, bsstLinePan, bsstLineLine, bsstPanBott, bsstLineBott };
KD_ENUM_INFO(TBoxSetupSelectType, bsstAuto, bsstPanPan, bsstPanLine, bsstLinePan, bsstLineLine, bsstPanBott,
             bsstLineBott);
// Overlay or inset facade.
enum TBoxFacadeSetupType { bfstAddOnFacade, bfstInsertFacade };
KD_ENUM_INFO(TBoxFacadeSetupType, bfstAddOnFacade, bfstInsertFacade);
// Which edges of the box panels get a band.
enum TBoxPanelButtType { bpbtOnlyOpen, bpbtAll, bpbtNone };
KD_ENUM_INFO(TBoxPanelButtType, bpbtOnlyOpen, bpbtAll, bpbtNone);
// A handle fitting, a cut-out in the facade, or none.
enum TBoxHandleType { bhtFast, bhtCut, bhtNone };
KD_ENUM_INFO(TBoxHandleType, bhtFast, bhtCut, bhtNone);
enum TBoxHandleCutType { bhcArc, bhcLine };
KD_ENUM_INFO(TBoxHandleCutType, bhcArc, bhcLine);
enum TBoxHandleCount { bhcOne, bhcTwo };
KD_ENUM_INFO(TBoxHandleCount, bhcOne, bhcTwo);

// The names given to the parts of the boxes.
class TBoxPanelsNamesCustom : public TXBSObject {
  KD_PERSISTENT(TBoxPanelsNamesCustom, TXBSObject);

public:
  static void DescribeProperties(TPropertyTableBuilder<TBoxPanelsNamesCustom>& t);
  // The six names as child elements; a missing one reads as empty.
  virtual void LoadFromXML(const pugi::xml_node& Node);

  std::string PanelLeft, PanelRight, PanelBottom, PanelFront, PanelBack, PanelFacade;
};

// Standard drawers and shelves.
class TBoxPanelsNamesStandart : public TBoxPanelsNamesCustom {
  KD_PERSISTENT(TBoxPanelsNamesStandart, TBoxPanelsNamesCustom);

public:
  void SetDefaults() override;
  // PanelBottom holds "drawer / shelf": the trimmed part for a shelf (Polka) or for a
  // drawer; without a slash the whole name for both.
  std::string PanelBottomName(bool Polka) const;
};

// Drawer-system boxes; the names of the fixing brackets are not stored.
class TBoxPanelsNamesSys : public TBoxPanelsNamesCustom {
  KD_PERSISTENT(TBoxPanelsNamesSys, TBoxPanelsNamesCustom);

public:
  void SetDefaults() override;
  void LoadFromXML(const pugi::xml_node& Node) override;

  std::string FixFrontLeft, FixFrontRight, FixBackLeft, FixBackRight;
};

// The gaps Z1..Z5 of one box variant.
class TBoxesSetupParamsBoxOffsets : public TXBSObject {
  KD_PERSISTENT(TBoxesSetupParamsBoxOffsets, TXBSObject);

public:
  static void DescribeProperties(TPropertyTableBuilder<TBoxesSetupParamsBoxOffsets>& t);
  void SetDefaults() override;
  void LoadFromXML(const pugi::xml_node& Node);

  double Z1 = 0, Z2 = 0, Z3 = 0, Z4 = 0, Z5 = 0;
};

class TBoxesSetupParamsBox : public TXBSObject {
  KD_PERSISTENT(TBoxesSetupParamsBox, TXBSObject);

public:
  TBoxesSetupParamsBox();
  static void DescribeProperties(TPropertyTableBuilder<TBoxesSetupParamsBox>& t);
  void SetDefaults() override;
  // A stored set without "MiddleFacadeWithBottom" is an older one: it counted the bottom.
  void LoadFrom(TXBSNode* Node) override;
  void LoadFromXML(const pugi::xml_node& Node);

  // The display text of a bounding; "Автоматический" for the others.
  static std::string SetupSelectTypeStr(TBoxSetupSelectType ASelectType);

  TBoxSetupSelectType SetupSelectType = bsstAuto;
  bool SizeTop = false;
  double SizeTopValue = 0;
  double Height = 0;
  bool MiddleFacade = false;
  bool MiddleFacadeWithBottom = false;
  bool SysBoxFrontPanelDSP = false;
  bool SysBoxBackPanelDSP = false;
  double PanelThicknessLeft = 0;
  double PanelThicknessRight = 0;
  double PanelThicknessTop = 0;
  TBoxesSetupParamsBoxOffsets& OffsetsAddOnFacade() { return *FOffsetsAddOnFacade; }
  TBoxesSetupParamsBoxOffsets& OffsetsInsertFacade() { return *FOffsetsInsertFacade; }
  TBoxesSetupParamsBoxOffsets& OffsetsBoard() { return *FOffsetsBoard; }
  TBoxesSetupParamsBoxOffsets& OffsetsSys() { return *FOffsetsSys; }
  // The gap set in force, chosen by the maker among the four; not owned, not stored.
  TBoxesSetupParamsBoxOffsets* Offsets = nullptr;

private:
  std::unique_ptr<TBoxesSetupParamsBoxOffsets> FOffsetsAddOnFacade, FOffsetsInsertFacade, FOffsetsBoard, FOffsetsSys;
};

// The user's facade heights, one per box, and the ranges the maker computes.
class TBoxesSetupParamsFacadeHeights : public TXBSObject {
  KD_PERSISTENT(TBoxesSetupParamsFacadeHeights, TXBSObject);

public:
  // Child "Heights" with one double "Value1", "Value2", ... per height.
  void SaveTo(TXBSNode* Node) const override;
  // The heights are the children of "Heights" in order, whatever their names.
  void LoadFrom(TXBSNode* Node) override;
  void LoadFromXML(const pugi::xml_node& Node);

  int HeightsCount() const { return static_cast<int>(Heights.size()); }
  // Sets the length of both arrays.
  void SetHeightsCount(int Value);

  std::vector<double> Heights;
  std::vector<TRange3d> CalcedGabs;
};

class TBoxesSetupParamsFacade : public TXBSObject {
  KD_PERSISTENT(TBoxesSetupParamsFacade, TXBSObject);

public:
  TBoxesSetupParamsFacade();
  ~TBoxesSetupParamsFacade() override;
  static void DescribeProperties(TPropertyTableBuilder<TBoxesSetupParamsFacade>& t);
  void SetDefaults() override;
  void LoadFromXML(const pugi::xml_node& Node);

  TBoxFacadeSetupType SetupType = bfstAddOnFacade;
  double AddLeft = 0, AddRight = 0;
  double InsBack = 0;
  double InsSide = 0;
  bool UseFrameFacade = false;
  bool TopFacadeUnderCover = false;
  bool BottomFacadeOverBottomPanel = false;
  bool AllFacadeEqualsHeight = false;
  double MinHeight = 0;
  TBoxesSetupParamsFrame& FrameFacadeParams() { return *FFrameFacadeParams; }
  TBoxesSetupParamsFacadeHeights& FacadeHeights() { return *FFacadeHeights; }
  TBoxesSetupParamsFacadeHeights& BoardHeights() { return *FBoardHeights; }
  TBoxesSetupParamsFacadeHeights& SysBoxHeights() { return *FSysBoxHeights; }

private:
  std::unique_ptr<TBoxesSetupParamsFrame> FFrameFacadeParams;
  std::unique_ptr<TBoxesSetupParamsFacadeHeights> FFacadeHeights, FBoardHeights, FSysBoxHeights;
};

class TBoxesSetupParamsMaterials : public TXBSObject {
  KD_PERSISTENT(TBoxesSetupParamsMaterials, TXBSObject);

public:
  TBoxesSetupParamsMaterials();
  static void DescribeProperties(TPropertyTableBuilder<TBoxesSetupParamsMaterials>& t);
  // The four panels' names (translated "ДСП бук") and thicknesses (16), the two
  // drawer-system flags, and one more default facade material.
  void SetDefaults() override;
  void LoadFromXML(const pugi::xml_node& Node);

  TBoxMaterialPanel& PanelSide() { return *FPanelSide; }
  TBoxMaterialPanel& PanelFront() { return *FPanelFront; }
  TBoxMaterialPanel& PanelBack() { return *FPanelBack; }
  TBoxMaterialPanel& PanelBottom() { return *FPanelBottom; }
  TBoxMaterialFacades& PanelsFacade() { return *FPanelsFacade; }
  bool TextureHorizOrient = false;
  TBoxPanelButtType PanelButtType = bpbtOnlyOpen;
  bool FacadeAddPlastic = false;
  bool FacadesEqualsMaterials = false;
  bool FacadesEqualsPlastics = false;
  bool FacadesEqualsButts = false;
  bool SysBoxFrontPanelDSP = false;
  bool SysBoxBackPanelDSP = false;

private:
  std::unique_ptr<TBoxMaterialPanel> FPanelSide, FPanelFront, FPanelBack, FPanelBottom;
  std::unique_ptr<TBoxMaterialFacades> FPanelsFacade;
};

class TBoxesSetupParamsHandles : public TXBSObject {
  KD_PERSISTENT(TBoxesSetupParamsHandles, TXBSObject);

public:
  TBoxesSetupParamsHandles();
  ~TBoxesSetupParamsHandles() override;
  static void DescribeProperties(TPropertyTableBuilder<TBoxesSetupParamsHandles>& t);
  // Every value but HandleRotate.
  void SetDefaults() override;
  // The stored values, then child "Fastener" when a fitting is set.
  void SaveTo(TXBSNode* Node) const override;
  // No fitting when the child is missing or names an unknown kind.
  void LoadFrom(TXBSNode* Node) override;
  // Only the fitting is read from the XML form.
  void LoadFromXML(const pugi::xml_node& Node);

  TParamFastener* Fastener() const { return FFastener.get(); }
  void SetFastener(std::unique_ptr<TParamFastener> Value);

  TBoxHandleType HandleType = bhtFast;
  TBoxHandleCutType HandleCutType = bhcArc;
  bool SizesCenter = false;
  TBoxHandleCount HandleCount = bhcOne;
  bool VertSymmetry = false;
  double SizeX = 0, SizeX1 = 0, SizeY = 0, SizeR = 0;
  double PosX = 0, PosY = 0;
  double HandleRotate = 0;

private:
  std::unique_ptr<TParamFastener> FFastener;
};

class TBoxesSetupParams : public TXBSObject {
  KD_PERSISTENT(TBoxesSetupParams, TXBSObject);

public:
  TBoxesSetupParams();
  ~TBoxesSetupParams() override;
  static void DescribeProperties(TPropertyTableBuilder<TBoxesSetupParams>& t);
  // The grouping, draft-block flag, box count and accuracy; sub-records are left alone.
  void SetDefaults() override;
  // SetDefaults of the set and of its names, box (with its offsets), facade,
  // materials and handles records.
  void SetDefaultsWithRecords();
  // The XML form of box setup files; no defaults are applied.
  void LoadFromXML(const pugi::xml_node& Node);
  // A new set with the same stored data (the preview thread works on one).
  std::unique_ptr<TBoxesSetupParams> MakeCopy() const;

  TBoxPanelsNamesStandart& NamesStand() { return *FNamesStand; }
  TBoxPanelsNamesSys& NamesSys() { return *FNamesSys; }
  TBoxesSetupParamsBlockType WriteBoxesToBlock = btGroupBlocks;
  bool WriteBoxesToDraftBlock = false;
  int32_t BoxCount = 0;
  double CalcAccuracy = 0;
  bool CalcSystem32 = false;
  TBoxesSetupParamsBox& Box() { return *FBox; }
  TBoxesSetupParamsFacade& Facade() { return *FFacade; }
  TBoxesSetupParamsMaterials& Materials() { return *FMaterials; }
  TBoxesSetupParamsHandles& Handles() { return *FHandles; }
  bool ForPreView = false;
  TBoxMaterialPanel& RailMaterial() { return *FRailMaterial; }

private:
  std::unique_ptr<TBoxPanelsNamesStandart> FNamesStand;
  std::unique_ptr<TBoxPanelsNamesSys> FNamesSys;
  std::unique_ptr<TBoxesSetupParamsBox> FBox;
  std::unique_ptr<TBoxesSetupParamsFacade> FFacade;
  std::unique_ptr<TBoxesSetupParamsMaterials> FMaterials;
  std::unique_ptr<TBoxesSetupParamsHandles> FHandles;
  std::unique_ptr<TBoxMaterialPanel> FRailMaterial;
};
