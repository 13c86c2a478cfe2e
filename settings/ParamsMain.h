// The general sections of the settings: "Main" (language, recent files, preview
// and interaction switches, decimals shown), "Colors" (colours of the drafting
// view) and "ModelTree" (what the model tree shows).
#pragma once

#include "platform/Color.h"
#include "settings/DraftingState.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsValues.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>

// Remembered page indexes of the drawing dialogs.
class TMvrDrawingsInterface {
public:
  int PageIndexMain = 0;
  int PageIndexAdv = 0;
  int PageIndexDrawing = 0;
  int PageIndexAssembly = 0;
  int PageIndexSpecif = 0;

  static const TSettingKeys<TMvrDrawingsInterface>& Keys();
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;
};

// Most-recent-first list without a repeat of FileName, cut to MaxCount entries.
void AddFileToListExt(const std::string& FileName, TStringList& List, int MaxCount);

class TMvrParamsMain {
public:
  std::string ActiveLanguage = "ru";
  int ListFilesMaxCount = 5;
  TStringList ListOpenFiles;
  TStringList ListOpenPackFiles;
  int ListCabinetsMaxCount = 5;
  TStringList ListOpenCabinets;
  int ListBLFMaxCount = 5;
  TStringList ListOpenBLF;
  TStringList ListLibraryWork;
  bool LibraryPreviewFile = true;
  int LibraryPreviewFileAlign = 0;
  bool LibraryCopyFile = false;
  bool ProjectPreviewFile = false;
  bool ProjectPreviewFileAlign = true;
  int ProjectPreviewFileSize = 5;
  std::string ProjectFormatSign = "%O";
  bool ActivateDockWindow = true;
  bool ClickOnMouseUp = true;
  int AutoSaveTime = 3;
  bool MaterialNameWithArticul = true;
  bool DeleteAutoSaveFiles = false;
  bool CreateCopyLibraryOnRead = false; // not stored
  uint8_t DigitsCount = 3;
  int ExplorerViewStyle = 0;
  bool ModelTreePreview = true;
  int ModelTreePreviewAlign = 0;
  bool OpenDialogPreview = true;
  int CursorSize = 24;
  TColor CursorColor = 0;
  bool CheckForUpdates = true;
  bool DeveloperMode = false;
  TMvrDrawingsInterface DrawingsInterface;

  static const TSettingKeys<TMvrParamsMain>& Keys();

  void AddFileToList(const std::string& FileName);
  void AddFileToPackList(const std::string& FileName);
  void AddCabinetToList(const std::string& FileName);
  void AddBLFtoList(const std::string& FileName);
  // Remove the first entry equal to FileName without regard to case; false when none.
  bool DeleteFileInList(const std::string& FileName);
  bool DeleteFileInPackList(const std::string& FileName);
  bool DeleteCabinetInList(const std::string& FileName);

  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;
};

class TMvrParamsColors {
public:
  explicit TMvrParamsColors(TDraftingState& Drafting) : FDrafting(Drafting) {}

  bool CursorBlack = true;
  TColor SysColor = 0xC0C0C0;  // not stored
  TColor jrk_color = 0xFF00FF; // not stored
  TColor wid_color = 0xC0C0C0; // not stored
  TColor ColorFon = 0xFFFFFF;
  TColor LskColor = 0xFF00FF;
  int LskSize = 3;

  TDraftingState& Drafting() { return FDrafting; }
  const TDraftingState& Drafting() const { return FDrafting; }

  static const TSettingKeys<TMvrParamsColors>& Keys();
  // Also sets the drafting default layer colour from the background.
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;

private:
  TDraftingState& FDrafting;
};

// Stored as an options object: one child element per property, "true"/"false";
// saving replaces only these elements, so others in the node survive.
class TMvrModelTreeOptions {
public:
  TMvrModelTreeOptions() { SetDefaults(); }

  bool ShowAuxLines() const { return FShowAuxLines; }
  bool ShowBlocks() const { return FShowBlocks; }
  bool ShowFasteners() const { return FShowFasteners; }
  bool ShowBodies() const { return FShowBodies; }
  bool ShowAsms() const { return FShowAsms; }
  bool ShowPlanarObjects() const { return FShowPlanarObjects; }
  bool Flat() const { return FFlat; }
  void SetShowAuxLines(bool Value) { FShowAuxLines = Value; }
  void SetShowBlocks(bool Value) { FShowBlocks = Value; }
  void SetShowFasteners(bool Value) { FShowFasteners = Value; }
  void SetShowBodies(bool Value) { FShowBodies = Value; }
  void SetShowAsms(bool Value) { FShowAsms = Value; }
  void SetShowPlanarObjects(bool Value) { FShowPlanarObjects = Value; }
  void SetFlat(bool Value) { FFlat = Value; }

  static const TSettingKeys<TMvrModelTreeOptions>& Keys();
  void SetDefaults();
  // SetDefaults, then the properties found in Node.
  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;

private:
  bool FShowAuxLines = true;
  bool FShowBlocks = true;
  bool FShowFasteners = true;
  bool FShowBodies = true;
  bool FShowAsms = true;
  bool FShowPlanarObjects = true;
  bool FFlat = false;
};
