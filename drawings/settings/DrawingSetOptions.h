// The remaining parts of a setting set: the title block of every sheet, the assembly
// drawings of the model and of its doors, drawers and blocks, and the specifications;
// and the assembly-scheme options the settings object holds once for all sets.
#pragma once

#include "drawings/settings/ColumnFormats.h"
#include "drawings/settings/DrawingMode.h"
#include "drawings/settings/PartDrawingParams.h"
#include "geometry/Geometry2D.h"
#include "settings/ParamsDrawing.h"
#include "settings/SettingKeys.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>

enum TShtampType { shtNone, shtMebShtamp, shtA4, shtUser };

// A new object is shtNone with empty texts and zeros; reading gives the stored defaults.
class TCrDrawingShtamp {
public:
  TShtampType ShtampType = shtNone;
  std::string UserFileName;
  bool WriteToGabarits = false;
  T2DPoint Gab1{0, 0};
  T2DPoint Gab2{0, 0};
  std::string ValRazrab;
  std::string ValProveril;
  std::string ValTKontr;
  std::string ValNKontr;
  std::string ValUtv;
  std::string ValFirm;
  int MashFormat = 0;
  int MashKratn = 0;
  bool MashOrientHoriz = false;

  // Drawings fit an engineering format, or the rectangle of a user format.
  bool NeedWriteToFormat() const { return ShtampType == shtA4 || (ShtampType == shtUser && WriteToGabarits); }

  static const TSettingKeys<TCrDrawingShtamp>& Keys();
  void LoadFrom(const pugi::xml_node& Node) { LoadSettingKeys(Keys(), *this, Node); }
  void SaveTo(pugi::xml_node Node) const;
  void SetPreviewParams(TDrawingMode Mode);
};

enum TAssemblyViewType { avFront, avBack, avLeft, avRight, avTop, avBottom, avStandart, avCamera };
using TAsmViews = uint8_t; // bit n is the view n

constexpr TAsmViews AsmView(TAssemblyViewType View) { return TAsmViews(1u << View); }

class TCrDrawingParAssembly {
public:
  TCrDrawingParAssembly() { ModelViewParams.ShowGabaritSizes = true; }
  virtual ~TCrDrawingParAssembly() = default;
  TCrDrawingParAssembly(const TCrDrawingParAssembly&) = default;
  TCrDrawingParAssembly& operator=(const TCrDrawingParAssembly&) = default;

  bool AssemblyCreate = false;
  bool AssemblyForAllObjects = false;
  int AsseblyType = 0;
  TAsmViews AsmViews = 0;
  double ViewOffset = 0;
  TMvrModelViewParams ModelViewParams;

  bool HasView(TAssemblyViewType View) const { return (AsmViews & AsmView(View)) != 0; }

  virtual void SaveTo(pugi::xml_node Node) const;
  virtual void LoadFrom(const pugi::xml_node& Node);

protected:
  static const TSettingKeys<TCrDrawingParAssembly>& Keys();
};

class TCrDrawingParAssemblyOnBlock : public TCrDrawingParAssembly {
public:
  bool SpecificOnPanels = false;
  bool SpecificOnProfiles = false;
  bool SpecificOnAsmFast = false;
  TOutInfoFormatAssemblyOnBlock SpecifFormatPanels;
  TOutInfoFormatAssemblyOnBlock SpecifFormatProfiles;
  TOutInfoFormatAssembly SpecifFormatFurnAsm;

  void SaveTo(pugi::xml_node Node) const override;
  void LoadFrom(const pugi::xml_node& Node) override;

private:
  static const TSettingKeys<TCrDrawingParAssemblyOnBlock>& OwnKeys();
};

enum TSpecifSortType { sstNone, sstPosit, sstName, sstWidth, sstHeight, sstCount, ssMaterial };
enum TCrDrawingParSpecifPlasticRotate { prAuto, prFromPanel };
enum TSpecifFileFormat { ffLDW, ffTXT, ffDBF, ffXLS, ffGOST, ffXML, ffExtXLS };
using TSpecifFileFormats = uint8_t; // bit n is the format n

constexpr TSpecifFileFormats SpecifFormat(TSpecifFileFormat Format) { return TSpecifFileFormats(1u << Format); }

class TCrDrawingParSpecif {
public:
  TCrDrawingParSpecif();

  bool ForAssembly = false;
  bool ForFastener = false;
  bool ForAsmFast = false;
  TSpecifSortType SortType = sstNone;
  TSpecifSortType SortAssemblyType = sstNone;
  bool AddGOSTMater = false;
  bool TablesInBlocks = false;
  bool ModelBlocksValue = false;
  bool HierarchyBlock = false;
  std::string SeparatorBlocks;
  // Stored under a name that says the opposite: true splits the tables by material.
  bool IsTableSplitMaterial = false;
  bool OutPutXLSinOneSheet = false;
  bool OutPutTXTinOneFile = false;
  bool OutPutLDWinOneFile = false;
  bool WriteMaterial = false;
  bool StructureProject = false;
  bool DraftBlockIsBlock = false;
  bool DeliveryList = false;
  TCrDrawingParSpecifPlasticRotate PlasticAutoRotate = prAuto;
  bool SpecificForAllObjects = false;
  TSpecifFileFormats FileFormats = 0;
  TOutInfoFormatPanel OutInfoFormatPanel;
  TOutInfoFormatAssembly OutInfoFormatAssembly;
  TOutInfoFormatSpecifButts OutInfoFormatSpecifButts;
  TCreateDrawingsParamsObjFilter ButtFilter;
  // Not stored: always the defaults.
  TOutInfoFormatGOST OutInfoFormatGOST;
  TOutInfoFormatPanelDeliveryList OutInfoFormatPanelDeliveryList;
  TOutInfoFormatAssemblyDeliveryList OutInfoFormatAssemblyDeliveryList;
  TOutInfoFormatHierarchyBlock OutInfoFormatHierarchyBlock;

  bool HasFormat(TSpecifFileFormat Format) const { return (FileFormats & SpecifFormat(Format)) != 0; }
  // Specifications per model block, unless the drawings are made for a selection only.
  bool ModelBlocks() const;

  static const TSettingKeys<TCrDrawingParSpecif>& Keys();
  void LoadFrom(const pugi::xml_node& Node) { LoadSettingKeys(Keys(), *this, Node); }
  void SaveTo(pugi::xml_node Node) const;
  void SetPreviewParams(TDrawingMode Mode);
};

class TSchemeAssemblyParams {
public:
  TSchemeAssemblyParams();

  bool SchemeForBlocks = false;
  bool SaveToLibrary = false;
  double SpreadX = 0.5;
  double SpreadY = 0.3;
  double SpreadZ = 1.0;
  bool MoveBlocks = false;
  bool MoveExpandedBlocks = true;
  bool DrawLinkLines = true;
  TCreateDrawingsParamsObjFilter FastFilter;
  bool SaveInLines = true;
  int SaveInLinesType = 0;
  bool MakeFastTable = true;
  TMvrModelViewParams ModelViewParams;
  bool CreateSchemeSelected = false; // not stored

  bool DisablePositionsInBlocks() const { return SchemeForBlocks; }
  bool SaveInLinesAllInOne() const { return SaveInLinesType == 1; }

  static const TSettingKeys<TSchemeAssemblyParams>& Keys();
  void LoadFrom(const pugi::xml_node& Node) { LoadSettingKeys(Keys(), *this, Node); }
  void SaveTo(pugi::xml_node Node) const;
};
