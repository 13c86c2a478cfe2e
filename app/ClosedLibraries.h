// Start and stop of the maker's two material libraries around the program's run, and
// the provider that stands for them on this platform.
#pragma once

#include "app/FormChooseMaterial.h"
#include "settings/MakerLibraries.h"

#include <string>
#include <utility>
#include <vector>

// Starts the furniture-materials library, then the materials database; a start that
// fails shows "Ошибка подключения библиотеки " with the library's name, and the
// program goes on.
void StartClosedLibraries();
// Stops both in the same order; their errors are swallowed.
void StopClosedLibraries();

// The catalogue of materials in the settings folder, root "MaterialCatalogue", its
// entries in the order the choices offer them:
//   "Sheet" (children "Mat": the material string, its carriage return written as
//   "&#13;", "Thick", "Width" and "Length": the stock sheet's sizes across and along its
//   grain; a sheet without a length sets no size limit), "Band" ("Mat", "Thick" and the further children of its
//   stored record), "Item" (a furniture item, hardware or fittings: "Mat"), "Cut" and
//   "Pocket" (the name of a groove or a pocket: "Name"), "Base" (a material base:
//   "Name", "Path"). Unknown elements are passed over.
inline constexpr const char* MaterialCatalogueFileName = "MaterialCatalogue.xml";
// The presets of grooves and edgings, shipped with the catalogue.
inline constexpr const char* CutEdgeFileName = "CutEdge.xml";

// The folder of the files shipped for a new settings folder, found from the program's
// folder: share/kandrivel of the installation or, for a program in its build folder,
// the copy the build keeps in share/kandrivel beside it.
std::string DefaultSettingsFilesFolder();
// Copies the catalogue and the presets from DataFolder into SettingsFolder where the
// settings folder has none; a file there is never replaced, and a shipped file that is
// missing is passed over. The names copied.
std::vector<std::string> InstallDefaultSettingsFiles(const std::string& DataFolder, const std::string& SettingsFolder);

// The libraries of this platform: their start and stop succeed silently; the material
// bases and every choice come from the catalogue of the settings folder the call
// names. Each choice (a furniture item among the catalogue's items, an edge band, a
// groove or pocket name, a material base) asks through Chooser (the choice window
// unless a test answers in its place) and comes back empty only when the user
// cancels; a choice whose list is empty says so, naming the catalogue's file, and
// shows no window. The sheets are the stock the model inspector checks panels against
// (FindSheetMaterial). Estimates are not available.
class TPlatformMakerLibraries : public IMakerLibraries {
public:
  explicit TPlatformMakerLibraries(TCatalogueChoiceFunc Chooser = &TFormChooseMaterial::Choose)
      : FChooser(std::move(Chooser))
  {
  }
  void InitializeFurn() override {}
  void FinalizeFurn() override {}
  void InitializeBase() override {}
  void FinalizeBase() override {}
  void RunEstimate(std::shared_ptr<IEstimate>& Estimate, const TMakerCallContext& Context) override;
  void InitPluvetDll(std::shared_ptr<IPluvetDll>& Intf, const TMakerCallContext& Context) override;
  bool ShowFormOpenBase(const TMakerCallContext& Context, std::string& BasePath) override;
  void GetCutName(std::string& Name, const TMakerCallContext& Context) override;
  void GetPocketName(std::string& Name, const TMakerCallContext& Context) override;

private:
  TCatalogueChoiceFunc FChooser;
};
