// The options of the drawings of single panels inside a setting set: document names,
// dimensions, scale, views, holes, grooves, edge bands, tables, the second sheet. A
// new object holds the values of creation (false, zero, the first enumerator, with the
// few exceptions noted); reading an element, even a missing one, gives the stored
// defaults, and the fixed sets of the modes take presets instead.
#pragma once

#include "drawings/settings/ColumnFormats.h"
#include "drawings/settings/DrawingMode.h"
#include "drawings/settings/DrawingScales.h"
#include "settings/SettingKeys.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum TGabaritSize { gsNone, gsBlank, gsDetail };
enum TBaseType {
  btBackBottomLeft,
  btBackBottomRight,
  btBackTopLeft,
  btBackTopRight,
  btFrontBottomLeft,
  btFrontBottomRight,
  btFrontTopLeft,
  btFrontTopRight,
  bt2DLeftTop,
  bt2DLeftBottom,
  bt2DRightTop,
  bt2DRightBottom
};
enum TSymmetrBaseType { sbtNone, sbtValue, sbtCenter };
enum THoleGroupStyle { hgsNone, hgsFastener, hgsHole };
enum TFastSizeType { fstGeneralSizeLine, fstCepnoy };
enum TFirstViewMirror { fvmNone, fvmMaxBackHoles, fvmMaxSkvoznHoles, fvmMaxCuts, fvmMinBackHoles };
enum TSecondViewDraw { svdNone, svdHolesFrontAndBack };
enum TSecondViewPosition { svpAuto, svpRight, svpBottom };
enum TRotatePanel { rpAuto, rpModel, rpLengthAxisX, rpLengthAxisY, rpTextureAxisX, rpTextureAxisY };
enum TContourBlankType { cbtNotDraw, cbtDraw, cbtDraw2Layer };
enum THoleSpecznaksDraw { hsdNone, hsdBlind, hsdThrough, hsdBoth };
enum TButtDrawType { bdNone, bdFull, bdShort };

// Which objects of one kind ("Fastener", "Butt") a drawing leaves out, by name.
class TCreateDrawingsParamsObjFilter {
public:
  // ObjName names the kind in the keys; DefFilter is the mask a file without the
  // mask element gets (and a new filter holds).
  TCreateDrawingsParamsObjFilter(std::string ObjName, std::string DefFilter);

  const std::string& ObjName() const { return FObjName; }
  const std::string& DefFilter() const { return FDefFilter; }

  // Sorted, without duplicates.
  TStringList Exceptions;
  TStringList UserChecked;
  TStringList UserUnChecked;
  bool DrawUnChecked = false;

  // True when an object of this name is left out: it matches a mask (without regard
  // to case) and the user did not check it, or it matches none and the user
  // unchecked it.
  bool IsUnChecked(const std::string& Name) const;
  static void AddSorted(TStringList& List, const std::string& Text);

  // The filter's keys sit in the owner's element.
  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;

private:
  std::string FObjName;
  std::string FDefFilter;
};

class TCreateDrawingsParamsDrawingAdvanced {
public:
  TCreateDrawingsParamsDrawingAdvanced();

  TFirstViewMirror FirstViewMirror = fvmNone;
  TSecondViewDraw SecondViewDraw = svdNone;
  TSecondViewPosition SecondViewPosition = svpAuto;
  TRotatePanel RotatePanel = rpAuto;
  TContourBlankType ContourBlankType = cbtNotDraw;
  bool DrawTexturDirection = false;
  bool PanelBentAddTopView = false;
  bool DrawSideText = false;
  bool DrawTorecViews = false;
  bool DrawTorecViewsForHolesNotCenterOnly = false;
  bool DrawTorecViewsProjection = false;
  bool SizesHolesInfoDraw = false;
  int SizesHolesInfoCountSym = 0;
  bool SizesHelpSizeStar = false;
  bool SizesHelpSizeDraw = false;
  bool TableHolesCoordDraw = false;
  bool TableHolesCoordGroup = false;
  bool TableHolesCoordSortByType = false;
  bool TableHolesCoordDrawHoleNumbers = false;
  double HoleAxisLength = 0;
  THoleSpecznaksDraw HoleSpecznaksDraw = hsdNone;
  bool HoleAxisDraw = false;
  bool HoleDeleteDuplicates = false;
  bool HolesFRGDraw = false;
  bool HolesFRGTableDraw = false;
  bool CutsDrawSpecznak = false;
  bool CutsUseFragmets = false;
  bool CutsViewDraw = false;
  uint8_t ContourLineType = 0;
  uint8_t ButtsLineType = 0;
  TButtDrawType ButtsDrawType = bdNone;
  bool ButtsShowNumber = false;
  bool PlasticsTableDraw = false;
  bool TableOperCreate = false;
  // Column formats of the edge-band and face-covering tables.
  TOutInfoFormatButts OutInfoFormatButts;
  TOutInfoFormatPlastics OutInfoFormatPlastics;
  TCreateDrawingsParamsObjFilter FastFilter;
  TCreateDrawingsParamsObjFilter ButtFilter;
  // Not stored.
  bool DrawSizesForArcCircle = true;
  bool ButtsSPCPositionForDrawing = false;

  static const TSettingKeys<TCreateDrawingsParamsDrawingAdvanced>& Keys();
  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;
  void SetPreviewParams(TDrawingMode Mode);
};

// A layout of views and tables on a sheet; its content comes with the sheet layout.
class TAlignViewsModelParams;

// One preset layout of a sheet: its name and its own tree (copies take copies).
struct TAlignViewsModelsParams {
  explicit TAlignViewsModelsParams(const std::string& APreset);
  TAlignViewsModelsParams(const TAlignViewsModelsParams& Source);
  TAlignViewsModelsParams& operator=(const TAlignViewsModelsParams& Source);
  ~TAlignViewsModelsParams();
  std::string Preset; // which preset made it
  std::unique_ptr<TAlignViewsModelParams> Params;
};

class TCreateDrawingsParamsDrawingAlignViews {
public:
  int Page1Index = 0;
  int Page2Index = 0;
  std::vector<TAlignViewsModelsParams> Page1Items;
  std::vector<TAlignViewsModelsParams> Page2Items;

  // The stored indexes are read and then dropped: both lists come back as their two
  // preset layouts with the first one chosen.
  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;
  void SetPreviewParams(TDrawingMode Mode);
  // The chosen layout, the index held within the list; nullptr for an empty list.
  const TAlignViewsModelsParams* GetPage1() const;
  const TAlignViewsModelsParams* GetPage2() const;
};

// What moves to the second sheet of a part drawing.
class TCreateDrawingsParamsDrawingElemsPage {
public:
  bool PanelBentNextList = false;
  bool TableHolesCoordNextList = false;
  bool HolesFRGTableNextList = false;
  bool CutsNextList = false;
  bool ButtsNextList = false;
  bool PlasticsTableNextList = false;
  bool TableOperNextList = false;

  static const TSettingKeys<TCreateDrawingsParamsDrawingElemsPage>& Keys();
  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;
  void SetPreviewParams(TDrawingMode Mode);
};

class TCreateDrawingsParamsDrawing {
public:
  TGabaritSize GabaritSize = gsNone;
  TBaseType CurrentBase = btBackBottomLeft;
  bool BaseCloneForPanelSecondView = false;
  TSymmetrBaseType SymmetrBaseType = sbtNone;
  double SymmetrBaseValue = 0;
  std::string FormatNameDrawing;
  std::string FormatNameAssembly;
  std::string FormatNameSpecif;
  std::string FormatNameStamp;
  std::string FormatCodeNameSpecif;
  std::string FormatNameLibrary;
  int FormatLengthArtikul = 0;
  int FormatLengthZakaz = 0;
  int FormatLengthIzdelie = 0;
  int FormatLengthPosition = 0;
  bool FormatTransLiter = false;
  std::string SpaceSymbol;
  bool FormatUseLength = false;
  bool DrawFastSizes = false;
  bool DrawFastImmediate = false;
  THoleGroupStyle HoleGroupStyle = hgsNone;
  bool AutoArrageSizes = false;
  bool DrawFastOtKromki = false;
  TFastSizeType FastSizeType = fstGeneralSizeLine;
  bool AutoMstbDraw = false;
  double MstbDrawing = 1.0;
  TCreateDrawingsParamsDrawingAdvanced Advanced;
  TMstbList Scopes;
  TCreateDrawingsParamsDrawingAlignViews AlignViews;
  TCreateDrawingsParamsDrawingElemsPage ElemsPage;

  // False once the maker was told to read semi-finished products as blocks; the
  // answer lasts for the process, past any reload of the settings.
  static bool DraftBlockIsAsm();

  static const TSettingKeys<TCreateDrawingsParamsDrawing>& Keys();
  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;
  void SetPreviewParams(TDrawingMode Mode);
};
