// Settings sections "Set3D" (3D view and colours, undo depth, selection and mouse, script
// hot keys) and "Furniture" (default sizes and size limits of new objects, offsets,
// naming of panels, parametrization).
#pragma once

#include "geometry/Geometry2D.h"
#include "platform/Color.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsValues.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>


// Script files with their hot keys; paths compare without regard to case.
class TFileHotKeys {
public:
  const TStringList& Files() const { return FFiles; }
  int Count() const { return GetCount(); }
  int GetCount() const { return static_cast<int>(FFiles.size()); }

  // Found: Value replaces the key, 0 removes the entry. Not found: appended unless 0.
  void SetHotKey(const std::string& Path, uint16_t Value);
  uint16_t GetHotKey(const std::string& Path) const;
  // Path of the first entry with HotKey; empty when none.
  std::string HotKeyFile(uint16_t HotKey) const;
  uint16_t GetHotKeyByIndex(int Index) const;
  const std::string& GetFile(int Index) const;
  void Clear();
  void Assign(const TFileHotKeys& Source);

  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;

private:
  TStringList FFiles;
  std::vector<uint32_t> FHotKeys; // parallel to FFiles
};

class TMvrParamsGL {
public:
  int DrawMode = 4;
  int Projection = 0;
  TColor BackGrColor = 0xFFFFFF;
  TColor BackGrColorTop = 0xFFFFFF;
  TColor GripColor = 0xFF0000;
  TColor SelectLineColor = 0xFF0000;
  TColor SelectTexturColor = 0xFF5555;
  TColor HideLineColor = 0x808080;
  TColor Elem2DColor = 0x808000;
  bool EdgesHighlight = true;
  bool Gestures = false;
  bool AutoEdit = false;
  double CapturePlaneTransparency = 0.25;
  TColor CapturePlaneColor = 0xFF5555;  // hex
  TColor CapturePlaneColor2 = 0x808000; // hex
  TColor HighlightedColor = 0x808000;
  int BackGrType = 0;
  std::string BackGrImage;
  bool AnimateEnabled = true;
  int AnimateTime = 250;
  std::string DefaultTexture;
  int ActionMode = 0;
  bool SelectionUsingShift = true;
  bool AutomaticEditorProjection = true;
  bool SmoothLines = false;
  int SmoothModel = 0;
  float SmoothArc = 0.05f;
  bool SoftwareRendering = false;
  bool MakePreview = true;
  int UndoCount = 100;
  bool UndoSaveToFile = true;
  bool CapturePoints = true;
  bool SelectAuxLines = true;
  bool C3DExperimental = false;
  bool MiddleButtonChangeView = true;
  bool MiddleButtonInvMode = true;
  bool SelectFasteners = true;
  bool SelectObjectsInsideBlocks = false;
  TColor ActiveColor = ColorNotSet; // hex
  TColor NullMaterialColor = 0x0000FF;
  bool DrawNullMaterialAsDefault = true;
  bool HighlightActiveMaterial = true;
  bool ShowMaterialPreview = false;
  bool NumberingObjects = true;
  bool ManualPanelNaming = false;
  int ShowHoleAxes = 0;
  double HoleAxesOffset = 2.0;
  TFileHotKeys Scripts;
  std::string AnalyzeSettings;
  std::string AnalyzeBeforeSaving;

  static const TSettingKeys<TMvrParamsGL>& Keys();
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;
};

class TMvrParamsMebelGabarits {
public:
  double Depth = 100, Height = 300, Width = 200, GridSize = 0;
  double FastDepth = 100, FastHeight = 100, FastWidth = 100;
  double FragWidth = 100, FragHeight = 100, FragDepth = 100;
  TColor Color = 0x00FF00;
  bool Visible = true;

  static const TSettingKeys<TMvrParamsMebelGabarits>& Keys();
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;
};

class TMvrParamsMebelOffset {
public:
  double Left = 0, Right = 0, Top = 0, Bottom = 0;
  bool Enabled = false; // neither read nor written

  // The offsets when enabled, otherwise the null rectangle.
  T2DRect Rect() const;
  static const TSettingKeys<TMvrParamsMebelOffset>& Keys();
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;
};

class TMvrParamsMebel {
public:
  bool AutoNamePanels = true;
  bool EnableParametrization = false;

  TMvrParamsMebelGabarits& Gabarits() { return FGabarits; }
  TMvrParamsMebelOffset& Offsets() { return FOffsets; }
  const TMvrParamsMebelGabarits& Gabarits() const { return FGabarits; }
  const TMvrParamsMebelOffset& Offsets() const { return FOffsets; }

  static const TSettingKeys<TMvrParamsMebel>& Keys();
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;

private:
  TMvrParamsMebelGabarits FGabarits;
  TMvrParamsMebelOffset FOffsets;
};
