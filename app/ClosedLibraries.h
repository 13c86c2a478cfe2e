// Start and stop of the maker's two material libraries around the program's run, and
// the provider that stands for them on this platform.
#pragma once

#include "app/FormChooseMaterial.h"
#include "settings/MakerLibraries.h"

#include <utility>

// Starts the furniture-materials library, then the materials database; a start that
// fails shows "Ошибка подключения библиотеки " with the library's name, and the
// program goes on.
void StartClosedLibraries();
// Stops both in the same order; their errors are swallowed.
void StopClosedLibraries();

// The catalogue of material bases in the settings folder: "Sheet" and "Band" elements
// under the root "MaterialCatalogue", each with the children "Mat" (the material
// string, its carriage return written as "&#13;"), "Thick" and "Width"; a band holds
// the further children of its stored record.
inline constexpr const char* MaterialCatalogueFileName = "MaterialCatalogue.xml";

// The libraries of this platform: their start and stop succeed silently; the material
// bases come from the catalogue (empty without one). The item choice offers the
// catalogue's sheet materials through Chooser (the choice window unless a test answers
// in its place); nothing is offered, and no window shown, while the catalogue holds no
// sheet. The other choices have no window here: they come back cancelled and typed
// names stay as they are. Estimates are not available.
class TPlatformMakerLibraries : public IMakerLibraries {
public:
  explicit TPlatformMakerLibraries(TMaterialChoiceFunc Chooser = &TFormChooseMaterial::Choose)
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
  TMaterialChoiceFunc FChooser;
};
