// The parameter records of the three drawer kinds: the standard drawer of flat panels,
// the drawer on a metal drawer system and the pull-out shelf. Each adds its own stored
// values to the common record and stores its hole lists after the common part.
#pragma once

#include "boxes/BoxParams.h"
#include "boxes/BoxSetupFastener.h"
#include "settings/CutEdgeDocument.h"

#include <memory>

enum TBoxConstructionType {
  bctFPFrontVert,
  bctFPVertFront,
  bctFPAllFront,
  bctFPFrontAll,
  bctFrontVert,
  bctVertFront,
  bctAllFacade
};
// Keep these names in the order of the enumeration: the XML reader casts the ordinal found for a
// name back to the type. "bctVertFront" is at position 5, counting from 0, and so is its
// enumerator.
KD_ENUM_INFO(TBoxConstructionType, bctFPFrontVert, bctFPVertFront, bctFPAllFront, bctFPFrontAll, bctFrontVert,
             bctVertFront, bctAllFacade);

enum TBoxBottomType { bbtCutsAllPanels, bbtCutsSides, bbtAddOnPanelDVP, bbtAddOnPanelDSP, bbtInsertPanel };
// The XML reader finds the bottom type by these names, so renaming one makes it miss the texts in
// existing files and keep the record's current value.
KD_ENUM_INFO(TBoxBottomType, bbtCutsAllPanels, bbtCutsSides, bbtAddOnPanelDVP, bbtAddOnPanelDSP, bbtInsertPanel);

enum TBoxGuideRailsType { bgrtBottom, bgrtSide, bgrtUnderBottom };
// LoadFromXML does not consult these names for the rails; it tests two texts itself. A value added
// here would be read from XML as bgrtUnderBottom until it is tested there too.
KD_ENUM_INFO(TBoxGuideRailsType, bgrtBottom, bgrtSide, bgrtUnderBottom);

enum TCutInFacadeType { ciftSaw, ciftCutter };
KD_ENUM_INFO(TCutInFacadeType, ciftSaw, ciftCutter);

enum TBoxSysFacadeType { bsftFacade, bsftFalsity };
KD_ENUM_INFO(TBoxSysFacadeType, bsftFacade, bsftFalsity);

// Owns its cut parameters, fastener layouts and hole list through pointers that the constructor
// fills, which is why the accessors dereference them without a check. The unique_ptr members also
// rule out an implicit copy constructor.
class TBoxParamsStandart : public TBoxParamsCustom {
  KD_PERSISTENT(TBoxParamsStandart, TBoxParamsCustom);

public:
  TBoxParamsStandart();
  ~TBoxParamsStandart() override;

  // A member missing from this table is not covered by the property-based part of storing and
  // needs its own code, as HolesBack has.
  static void DescribeProperties(TPropertyTableBuilder<TBoxParamsStandart>& t);

  void SetDefaults() override;
  // The common form, then the back's holes in "HolesBack".
  void SaveTo(TXBSNode* Node) const override;
  // With a null Node the call still reaches the inherited reader, but HolesBack is left alone.
  void LoadFrom(TXBSNode* Node) override;
  // The common keys, then the kind's; the four panel-position flags are not in this form.
  void LoadFromXML(const pugi::xml_node& Node) override;
  void ForEachFastener(const TFastenerVisit& Fn) const override;

  // The XML text "bctHorizontal" is also read as this initial value.
  TBoxConstructionType BoxConstruction = bctFPFrontVert;
  TBoxBottomType BoxBottomType = bbtCutsAllPanels;
  double BottomInsertDepth = 0;
  TBoxGuideRailsType BoxGuideRailsType = bgrtBottom;
  // Stays 0 after construction alone; SetDefaults makes it 16.
  double MaxSideThickness = 0;
  double OffsetSide = 0;
  double OffsetBottomPanel = 0;
  // This flag and the next three go through the property table only. Reading XML into a record
  // already in use therefore leaves them at their previous values.
  bool BackPanelYEqalsTopPanelY = false;
  bool FalsityPanelYEqalsTopPanelY = false;
  bool BackPanelOnBottom = false;
  bool FalsityPanelOnBottom = false;
  double CutDepthEps = 0;
  double RailsInCutDepth = 0;
  bool CutInFacade = false;
  TCutInFacadeType CutInFacadeType = ciftSaw;
  double CutFacadeAdd = 0;
  double CutForRailsBackWidth = 0;
  double CutForRailsFalsityWidth = 0;
  double BoxDepthMinus = 0;
  bool BokBaza = false;
  double Rez1 = 0;
  double Rez2 = 0;

  TCutParams& CutForBottom() { return *FCutForBottom; }
  // A unique_ptr does not pass constness on to its target, so the const return type is what keeps
  // the parts of a const record read-only. The same holds for the pairs below.
  const TCutParams& CutForBottom() const { return *FCutForBottom; }
  TCutParams& CutForRails() { return *FCutForRails; }
  const TCutParams& CutForRails() const { return *FCutForRails; }
  TBoxSetupFastener& FastSetupBox() { return *FFastSetupBox; }
  const TBoxSetupFastener& FastSetupBox() const { return *FFastSetupBox; }
  TBoxSetupFastener& FastSetupFacadeHor() { return *FFastSetupFacadeHor; }
  const TBoxSetupFastener& FastSetupFacadeHor() const { return *FFastSetupFacadeHor; }
  TBoxSetupFastener& FastSetupFacadeVert() { return *FFastSetupFacadeVert; }
  const TBoxSetupFastener& FastSetupFacadeVert() const { return *FFastSetupFacadeVert; }
  TBoxSetupFastener& FastSetupBottom() { return *FFastSetupBottom; }
  const TBoxSetupFastener& FastSetupBottom() const { return *FFastSetupBottom; }
  // Holes drilled in the back for rails under the bottom.
  TBoxPanelHoleList& HolesBack() { return *FHolesBack; }
  const TBoxPanelHoleList& HolesBack() const { return *FHolesBack; }

private:
  // DescribeProperties registers the address of this private pointer member, so renaming or
  // retyping it means changing the table too.
  std::unique_ptr<TCutParams> FCutForBottom;
  std::unique_ptr<TCutParams> FCutForRails;
  std::unique_ptr<TBoxSetupFastener> FFastSetupBox;
  std::unique_ptr<TBoxSetupFastener> FFastSetupFacadeHor;
  std::unique_ptr<TBoxSetupFastener> FFastSetupFacadeVert;
  std::unique_ptr<TBoxSetupFastener> FFastSetupBottom;
  std::unique_ptr<TBoxPanelHoleList> FHolesBack;
};

// Holds plain values and three hole lists, which are created in the constructor and then refilled
// in place, so a reference from an accessor remains good for the life of the record.
class TBoxParamsSys : public TBoxParamsCustom {
  KD_PERSISTENT(TBoxParamsSys, TBoxParamsCustom);

public:
  TBoxParamsSys();
  ~TBoxParamsSys() override;

  static void DescribeProperties(TPropertyTableBuilder<TBoxParamsSys>& t);

  void SetDefaults() override;
  // The common form, then "HoleListFront", "HoleListBack" and "HoleListBottom".
  void SaveTo(TXBSNode* Node) const override;
  void LoadFrom(TXBSNode* Node) override;
  // Resets absent numbers to 0 and absent flags to false, but keeps FacadeType when its text names
  // no value.
  void LoadFromXML(const pugi::xml_node& Node) override;
  void ForEachFastener(const TFastenerVisit& Fn) const override;

  TBoxSysFacadeType FacadeType = bsftFacade;
  double FalsityWidthMinus = 0;
  double FalsityHeight = 0;
  double BackWidthMinus = 0;
  double BackHeight = 0;
  bool BackTop = false;
  // Starts at 0, becomes 100 through SetDefaults, and returns to 0 when XML without this key is
  // read.
  double SideHeight = 0;
  double BottomWidthMinus = 0;
  double MinusFalsityDSPBackDSP = 0;
  double MinusFalsityDSPBackNotDSP = 0;
  double MinusFalsityNotDSPBackDSP = 0;
  double MinusFalsityNotDSPBackNotDSP = 0;
  double BottomInsertFrontPanel = 0;
  double BottomInsertBackPanel = 0;
  bool HolesFrontBaseTop = false;
  bool HolesBackBaseTop = false;

  TBoxPanelHoleList& HoleListFront() { return *FHoleListFront; }
  const TBoxPanelHoleList& HoleListFront() const { return *FHoleListFront; }
  TBoxPanelHoleList& HoleListBack() { return *FHoleListBack; }
  const TBoxPanelHoleList& HoleListBack() const { return *FHoleListBack; }
  TBoxPanelHoleList& HoleListBottom() { return *FHoleListBottom; }
  const TBoxPanelHoleList& HoleListBottom() const { return *FHoleListBottom; }

private:
  std::unique_ptr<TBoxPanelHoleList> FHoleListFront;
  std::unique_ptr<TBoxPanelHoleList> FHoleListBack;
  std::unique_ptr<TBoxPanelHoleList> FHoleListBottom;
};

// The pull-out shelf: its two values are stored in the binary form only; the legacy XML
// reader is the common one.
class TBoxParamsBoard : public TBoxParamsCustom {
  // With no hole list to store or visit, the shelf needs no overrides of SaveTo, LoadFrom or
  // ForEachFastener.
  KD_PERSISTENT(TBoxParamsBoard, TBoxParamsCustom);

public:
  TBoxParamsBoard() = default;

  static void DescribeProperties(TPropertyTableBuilder<TBoxParamsBoard>& t);

  // Reading XML leaves this and BoxDepthMinus at whatever they held, 0 in a new record.
  double OffsetSide = 0;
  double BoxDepthMinus = 0;
};
