// The section "Paths": one entry per kind of document (description, extensions,
// folder or file, open dialog kind, last save folder), the fixed folders of the
// installation and the folders the user added. A path inside the program folder
// is stored relative ("./" and the rest) so that a moved installation keeps it.
#pragma once

#include "settings/SettingKeys.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

enum TMvrDialogType { dtDefault = 0, dtPreview = 1, dtPicture = 2 };
enum TMvrPathType { ptDir = 0, ptFile = 1 };

class TMvrParamsPath {
public:
  std::string Lang;      // language Descr was last translated to
  std::string FOrigDescr; // Descr before its first translation
  std::string Descr;
  std::string Ext; // ".ldwt.b3dt.f3dt"
  TMvrDialogType DialogType = dtDefault;
  TMvrPathType PathType = ptDir;
  std::string SavePath;

  // The stored path made absolute; a folder gets a trailing delimiter.
  std::string GetPath() const;
  // A path under the program folder (compared with case) is stored relative.
  void SetPath(const std::string& Value);
  // The stored form.
  const std::string& RealPath() const { return FPath; }
  void SetRealPath(const std::string& Value) { FPath = Value; }

  // "Models (*.b3d)", "Templates (*.ldwt;*.b3dt;*.f3dt)"; the description alone
  // without extensions.
  std::string DescrWithExt() const;
  // Translates Value into Descr when the interface language changed since the last
  // translation. Force has no effect.
  void TranslateDescr(const std::string& Value, bool Force);

private:
  std::string FPath;
};

// The folders of the document kinds, by position: code that holds the interface
// relies on this order.
class IPathInterface {
public:
  virtual ~IPathInterface() = default;
  virtual std::string GetModelsPath() = 0;
  virtual std::string GetDrawingsPath() = 0;
  virtual std::string GetLibrariesPath() = 0;
  virtual std::string GetCabinetsPath() = 0;
  virtual std::string GetProjectsPath() = 0;
  virtual std::string GetPanelListsPath() = 0;
  virtual std::string GetOrdersPath() = 0;
  virtual std::string GetEstimatesPath() = 0;
  virtual std::string GetFragmentsPath() = 0;
  virtual std::string GetTexturesPath() = 0;
  virtual std::string GetOffcutsPath() = 0;
};

class TMvrParamsPaths : public IPathInterface {
public:
  // Builds the table, fixes the folders, creates the documents folder and gives
  // every entry its default folder (creating the default subfolders).
  TMvrParamsPaths();
  TMvrParamsPaths(const TMvrParamsPaths&) = delete;
  TMvrParamsPaths& operator=(const TMvrParamsPaths&) = delete;

  TMvrParamsPath B3D, LDW, TEMPLATES, FRW, BLF, FAST, MtBase, BOXES, BOXX, DOORS, DOORX, TXT, PRK, TEXTUR, Blum,
      BlumFiles, ImportExport3D, TEMP, BazaZakaz, CMT, Raskr, Bir, ObrAndZag, Package, PNC, Excel, SHN, ShNames,
      ShFasts, ShAngleSec, ShNormSh, ShAngleSh, ShAngleAn, ShAntr, ShKroms, ShBuilds, ShPatts, Script3D;
  TMvrParamsPath DocumentsPath; // not stored
  TMvrParamsPath DocSetPath;    // not stored
  std::vector<std::unique_ptr<TMvrParamsPath>> CustomPaths;
  std::string LastActiveDescr;

  const std::string& EXEDir() const { return FEXE; }
  const std::string& DocSet() const { return FDocSet; }
  const std::string& Documents() const { return FDocuments; }
  const std::string& WinTempDir() const { return FWinTempDir; }
  bool SavePath() const { return FSavePath; }
  void SetSavePath(bool Value) { FSavePath = Value; }
  std::string AutoSavePath() const { return GetAutoSavePath(); }
  std::string GetAutoSavePath() const { return TEMP.GetPath(); }

  void GTTranslate(bool Force);
  // Paths of the kind entries and the save-folder switch.
  void Assign(const TMvrParamsPaths& Value);
  // Each kind of document has four keys: its folder ("Path…") and the "_ext",
  // "_descr" and "_lang" of its entry.
  static const TSettingKeys<TMvrParamsPaths>& Keys();
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;

  std::string GetModelsPath() override { return B3D.GetPath(); }
  std::string GetDrawingsPath() override { return LDW.GetPath(); }
  std::string GetLibrariesPath() override { return BLF.GetPath(); }
  std::string GetCabinetsPath() override { return SHN.GetPath(); }
  std::string GetProjectsPath() override { return PRK.GetPath(); }
  std::string GetPanelListsPath() override { return Raskr.GetPath(); }
  std::string GetOrdersPath() override { return BazaZakaz.GetPath(); }
  std::string GetEstimatesPath() override { return CMT.GetPath(); }
  std::string GetFragmentsPath() override { return FRW.GetPath(); }
  std::string GetTexturesPath() override { return TEXTUR.GetPath(); }
  std::string GetOffcutsPath() override { return ObrAndZag.GetPath(); }

private:
  // Reads the folder of a kind; a folder that does not exist gets the kind's default.
  void ReadPathEntry(TMvrParamsPath& Entry, const pugi::xml_node& Node, const char* Key);

  std::string FEXE;
  std::string FDocSet;
  std::string FDocuments;
  std::string FWinTempDir;
  bool FSavePath = true;
};
