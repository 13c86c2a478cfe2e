// The settings every generated drawing, table and specification reads: named setting
// sets with one of them active, four fixed sets that callers switch to through a mode,
// and the parts shared by all sets. Kept in "CreateDrawings.xml" in the documents
// settings folder, or in a set file (".pdrw") of the same form.
#pragma once

#include "drawings/settings/DrawingSetOptions.h"
#include "drawings/settings/PartDrawingParams.h"
#include "drawings/settings/SymbolTables.h"
#include "settings/SettingKeys.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

enum TTxtSaveMode { txtsmToDisk, txtsmToLibrary, txtsmToAll };

struct TCreateDrawingsParamsTitlePage {
  bool Make = false;
  std::string FragmentFileName;

  static const TSettingKeys<TCreateDrawingsParamsTitlePage>& Keys();
  void LoadFrom(const pugi::xml_node& Node) { LoadSettingKeys(Keys(), *this, Node); }
  void SaveTo(pugi::xml_node Node) const { SaveSettingKeys(Keys(), *this, Node); }
};

// The cell of a fastener table, in millimetres.
struct TFastenerTableParams {
  double CellWidth = 30.0;
  double CellHeight = 30.0;

  static const TSettingKeys<TFastenerTableParams>& Keys();
  void LoadFrom(const pugi::xml_node& Node) { LoadSettingKeys(Keys(), *this, Node); }
  void SaveTo(pugi::xml_node Node) const { SaveSettingKeys(Keys(), *this, Node); }
};

class TCreateDrawingsParamsSet {
public:
  TCrDrawingShtamp Shtamp;
  TCreateDrawingsParamsDrawing Drawing;
  TCrDrawingParAssembly Assembly;
  TCrDrawingParAssemblyOnBlock AssemblyOnDoors;
  TCrDrawingParAssemblyOnBlock AssemblyOnBoxes;
  TCrDrawingParAssemblyOnBlock AssemblyOnBlocks;
  TCrDrawingParSpecif Specif;
  TCreateDrawingsParamsTitlePage TitlePage;
  std::string Name = "Стандартная";
  bool SaveToLibrary = false;
  TTxtSaveMode TxtSaveMode = txtsmToDisk;
  bool AddHiddenObjects = false; // not stored
  // Read from an element with no content; while it still holds the defaults it is
  // written back so, so that files of many empty sets do not swell on every save.
  bool ReadFromEmpty = false;

  static const TSettingKeys<TCreateDrawingsParamsSet>& Keys();
  // ReadVersion below 9 reads the set a second time from the older layout.
  void LoadFrom(const pugi::xml_node& Node, int ReadVersion);
  void SaveTo(pugi::xml_node Node) const;
  void SetPreviewParams(TDrawingMode Mode);
};

// Sets past this many in a file are left unread: far more than anyone keeps, and few
// enough that a file of empty sets cannot make the settings huge.
inline constexpr int MaxDrawingSettingSets = 256;

class TCreateDrawingsParamsSetList {
public:
  std::vector<std::unique_ptr<TCreateDrawingsParamsSet>> Items;
  int ActiveSetIndex = 0;
  // What the last LoadFrom found in its node: the sets read (0 when the one set of
  // defaults stands in) and those left unread beyond MaxDrawingSettingSets.
  int StoredCount = 0;
  int DroppedCount = 0;

  // The set at ActiveSetIndex; an index outside the list falls back to the first set
  // (and becomes 0). nullptr for an empty list.
  TCreateDrawingsParamsSet* ActiveSet();
  int Count() const { return int(Items.size()); }
  TCreateDrawingsParamsSet& Add();

  void LoadFrom(const pugi::xml_node& Node, int ReadVersion);
  void SaveTo(pugi::xml_node Node) const;
};

class TCreateDrawingsParams {
public:
  TCreateDrawingsParams();

  bool ShowParams = true;
  bool ProjectDrawings = false;
  // Set by callers from outside; not stored.
  std::string LibPath;
  std::string ActivePath;
  std::string ProjectOrderName;
  pugi::xml_node SpecificXML; // not owned
  int ReadVersion = 9;
  TCreateDrawingsParamsSetList ParamsSetList;
  TMvrFastSymbols FastSymbols;
  TMvrCutSymbols CutSymbols;
  TSchemeAssemblyParams SchemeAssembly;
  TFastenerTableParams FastenerTable;
  bool MakeForSelected = false;
  int CountInZakaz = 0;
  // The products of the order that counts multiply by: a count never set (0) is one product.
  int OrderCount() const { return CountInZakaz > 1 ? CountInZakaz : 1; }

  TDrawingMode Mode() const { return FMode; }
  // Entering the preview takes the edge-band line type of the user's active set along.
  void SetMode(TDrawingMode Value);
  // The set of the mode in force; in dmDefault the list's active set.
  TCreateDrawingsParamsSet* ActiveSet();
  TCreateDrawingsParamsSet& PreviewSet() { return *FPreviewSet; }
  TCreateDrawingsParamsSet& ContourEditorSet() { return *FContourEditorSet; }
  TCreateDrawingsParamsSet& SpecifProjectSet() { return *FSpecifProjectSet; }
  TCreateDrawingsParamsSet& CuttingBirkaSet() { return *FCuttingBirkaSet; }

  // An empty path means "CreateDrawings.xml" in the documents settings folder. A
  // missing file gives the defaults. So does one that cannot be read, is no XML or
  // holds no drawing settings, and the user is told why (through the dialogs); the
  // same for sets dropped beyond MaxDrawingSettingSets. An error in the content
  // raises, with the object holding what was read before it.
  void LoadFromFile(const std::string& Path);
  // Refuses (EDrawingError) to write over a file whose content failed to read or that
  // could not be opened; one read only in part is first copied aside as ".damaged"
  // (refused when that copy fails).
  void SaveToFile(const std::string& Path) const;
  void LoadFrom(const pugi::xml_node& Node);
  void SaveTo(pugi::xml_node Node) const;
  static std::string DefaultFileName();
  // Why the file is no set file that may replace the settings in force: unreadable, no
  // XML, another kind of file, no setting set in it, or an error in its content (the
  // translated reason); empty when it is one. The settings in force are not touched.
  static std::string SetFileFault(const std::string& FileName);

  // A copy of the active set appended and made active.
  void CloneActiveParams();
  void DeleteActiveParams();
  void GetSetList(TStringList& List) const;
  // The first set of exactly this name becomes active; no match changes nothing.
  void SetIndexByName(const std::string& Name);

private:
  TDrawingMode FMode = TDrawingMode::dmDefault;
  std::unique_ptr<TCreateDrawingsParamsSet> FPreviewSet;
  std::unique_ptr<TCreateDrawingsParamsSet> FContourEditorSet;
  std::unique_ptr<TCreateDrawingsParamsSet> FSpecifProjectSet;
  std::unique_ptr<TCreateDrawingsParamsSet> FCuttingBirkaSet;
  std::string FUnreadFile;  // its content failed to read: never written over
  // Read in part or not at all (no XML, another kind of file, sets dropped): copied
  // aside before it is first replaced.
  mutable std::string FBrokenFile;
};

// Switches the settings to a fixed set for the guard's life; back to dmDefault however
// the scope is left.
class TDrawingModeGuard {
public:
  TDrawingModeGuard(TCreateDrawingsParams& Params, TDrawingMode Mode) : FParams(Params) { FParams.SetMode(Mode); }
  ~TDrawingModeGuard() { FParams.SetMode(TDrawingMode::dmDefault); }
  TDrawingModeGuard(const TDrawingModeGuard&) = delete;
  TDrawingModeGuard& operator=(const TDrawingModeGuard&) = delete;

private:
  TCreateDrawingsParams& FParams;
};

// Holds the settings object of the process, made from a file on first use, and the
// maker's answer on semi-finished products, which outlives any replacement of it.
class TCreateDrawingsParamsStore {
public:
  // The object, created and published before it is read from Path (the default file
  // for an empty one); later calls return it and ignore Path. A content error of the
  // file reaches the caller and leaves the object published.
  TCreateDrawingsParams& Get(const std::string& Path);
  TCreateDrawingsParams* Current() const { return FParams.get(); }
  void Free() { FParams.reset(); }

  bool DraftBlockIsAsm() const { return FDraftBlockIsAsm; }
  void SetDraftBlockIsAsm(bool Value) { FDraftBlockIsAsm = Value; }

private:
  std::unique_ptr<TCreateDrawingsParams> FParams;
  bool FDraftBlockIsAsm = true;
};

// The process's store; tests put their own in its place (nullptr restores the
// process's own) and get the previous one back.
TCreateDrawingsParamsStore& CreateDrawingsParamsStore();
TCreateDrawingsParamsStore* SetCreateDrawingsParamsStore(TCreateDrawingsParamsStore* Store);

TCreateDrawingsParams& CreateDrawingsParams(const std::string& Path = {});
void FreeCreateDrawingsParams();
// The set of the process's settings that drawings are made with now (its mode's set
// or the user's active one).
TCreateDrawingsParamsSet& ActiveSet();
