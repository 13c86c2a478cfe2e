// The one program-wide settings object. It groups the settings into sections, reads
// them from "Settings.xml" and writes them back; every part of the program reads
// them through MvrParams. Saving re-reads the file and replaces only the sections
// of this object, so elements written by others survive.
#pragma once

#include "services/WindowPlacement.h"
#include "settings/CutEdgeDocument.h"
#include "settings/DraftingState.h"
#include "settings/FurnPositionOptions.h"
#include "settings/ParamsDrawing.h"
#include "settings/ParamsGL.h"
#include "settings/ParamsMain.h"
#include "settings/ParamsPaths.h"
#include "settings/SettingKeys.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Column widths of a string grid; columns before FixedCols are not stored.
struct TGridColumns {
  int FixedCols = 0;
  std::vector<int> ColWidths;
};

class TMvrParams {
public:
  // Creates every section with its defaults; does not read the file. An empty file
  // name means that no file backs the object.
  TMvrParams(std::string AFileName, bool SaveOnDestroy);
  // Saves when asked to at creation.
  ~TMvrParams();
  TMvrParams(const TMvrParams&) = delete;
  TMvrParams& operator=(const TMvrParams&) = delete;

  TMvrParamsColors& Colors() { return *FColors; }
  TMvrParamsGL& GLPar() { return *FParamsGL; }
  TMvrParamsPaths& Paths() { return *FPaths; }
  // The paths object for holders that keep it beyond the settings object.
  std::shared_ptr<IPathInterface> PathInterface() const { return FPaths; }
  TMvrParamsMebel& Mebel() { return *FMebel; }
  TMvrParamsLines& Lines() { return *FLines; }
  TMvrParamsText& Text() { return *FText; }
  TMvrParamsMain& Main() { return *FMain; }
  TMvrParamsDrawing& Drawing() { return *FDrawing; }
  TMvrModelViewParams& ClipboardPasteParams() { return *FClipboardPasteParams; }
  TMvrModelViewParams& SaveToLinesParams() { return *FSaveToLinesParams; }
  TMvrModelViewParams& PrintModelParams() { return *FPrintModelParams; }
  TMvrModelTreeOptions& ModelTree() { return *FModelTreeOptions; }
  TFurnPositionOptions& FurnPositions() { return FFurnPositions; }
  uint32_t SettingsNotificationMessage() const { return FSettingsNotificationMessage; }
  TCutEdgeDocument& CutEdgeDoc() { return GetCutEdgeDoc(); }
  // The drafting state read from the file; a drafting editor works on a copy.
  TDraftingState& Drafting() { return FDrafting; }

  const std::string& FileName() const { return FFileName; }

  // Re-reads the file over the current values (absent values take their defaults).
  void Reload();
  void LoadFromIni();
  // Merges the sections into the file and replaces it. False when the file could not
  // be written, or was refused on reading (nested too deeply, an unknown encoding):
  // the old file is then unchanged and the user has been told.
  bool SaveToIni();

  TCutEdgeDocument& GetCutEdgeDoc();
  // Folder of the settings file + "CutEdge.xml"; empty without a file.
  std::string GetCutEdgeFileName() const;

  // The child of "FormData" for a window class, created when missing.
  pugi::xml_node GetFormParams(const std::string& FormClassName);
  void SaveWindowSize(const std::string& FormClassName, const TWindowPlacement& Placement);
  void LoadWindowSize(const std::string& FormClassName, TWindowPlacement& Placement, int DesktopWidth,
                      int DesktopHeight);
  void SaveGridColumns(const TGridColumns& Grid, const std::string& AName);
  // Columns without a stored width keep theirs.
  void LoadGridColumns(TGridColumns& Grid, const std::string& AName);
  pugi::xml_node FormData() { return FFormData.document_element(); }

  void Activate() {}
  void DeActivate() {}

  // Starts ExeName with FileName and Params (see RunApplication.h).
  bool RunApplication(const std::string& ExeName, const std::string& FileName, const std::string& Params);

private:
  pugi::xml_node FindOrCreateGridNode(const std::string& AName);

  std::string FFileName;
  bool FSaveOnDestroy;
  // Before the sections that load into it.
  TDraftingState FDrafting;
  std::unique_ptr<TMvrParamsColors> FColors;
  std::unique_ptr<TMvrParamsGL> FParamsGL;
  std::shared_ptr<TMvrParamsPaths> FPaths;
  std::unique_ptr<TMvrParamsMebel> FMebel;
  std::unique_ptr<TMvrParamsLines> FLines;
  std::unique_ptr<TMvrParamsText> FText;
  std::unique_ptr<TMvrParamsMain> FMain;
  std::unique_ptr<TMvrParamsDrawing> FDrawing;
  std::unique_ptr<TMvrModelViewParams> FClipboardPasteParams;
  std::unique_ptr<TMvrModelViewParams> FSaveToLinesParams;
  std::unique_ptr<TMvrModelViewParams> FPrintModelParams;
  std::unique_ptr<TMvrModelTreeOptions> FModelTreeOptions;
  TFurnPositionOptions FFurnPositions;
  pugi::xml_document FFormData;
  uint32_t FSettingsNotificationMessage = 0;
  std::unique_ptr<TCutEdgeDocument> FCutEdgeDoc;
};

// One section of the file: its element and how the settings object reads, writes
// and lists it.
struct TSettingsSection {
  const char* Name;
  void (*Load)(TMvrParams& Params, const pugi::xml_node& Node);
  void (*Save)(TMvrParams& Params, pugi::xml_node Node);
  // The keys the section writes; nullptr for a section whose content is not ours.
  void (*Describe)(TMvrParams& Params, TSettingKeyInfos& Keys);
};
// The sections in the order they are written; "FormData" follows them.
std::span<const TSettingsSection> SettingsSections();

// The program's settings object; nullptr until the main window creates it. Tests put an
// object of their own here and take it away again; worker threads only read it.
// SetMvrParams answers the previous one.
TMvrParams* MvrParams();
TMvrParams* SetMvrParams(TMvrParams* Params);
// The settings object's groove presets, for the main thread only (a worker keeps a
// document of its own); nullptr without a settings object.
TCutEdgeDocument* SettingsCutPresets();
