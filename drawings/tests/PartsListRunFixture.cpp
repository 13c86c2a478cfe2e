/*
 * Builds the surroundings of a drawing test: a temporary folder with a random suffix, the settings
 * that point into it, and a parameter store and maker installed in place of the current ones. The
 * earlier store and maker are remembered so that the destructor can put them back. Parameters are
 * adjusted last, once the test's own store is active.
 */
#include "drawings/tests/PartsListRunFixture.h"

#include "draftcmds/engine/Workbench.h"

namespace spectest {

TSpecificationsEnvironment::TSpecificationsEnvironment()
{
  std::random_device seed;
  Dir = std::filesystem::temp_directory_path() / ("kd_spec_" + std::to_string(seed()));
  std::filesystem::create_directories(Dir / "settings");
  std::filesystem::create_directories(Dir / "docs");
  std::filesystem::create_directories(Dir / "txt");
  SetSettingsFolder((Dir / "settings").string());
  SetSpecialFolderPath(CSIDL_PERSONAL, (Dir / "docs").string());
  RegisterFurnitureClasses();
  Settings = std::make_unique<TMvrParams>("", false);
  SetMvrParams(Settings.get());
  Settings->Paths().TXT.SetPath(TextFolder());
  PreviousStore = SetCreateDrawingsParamsStore(&Store);
  Maker = std::make_unique<TDrawingMaker>();
  PreviousMaker = SetDrawingMaker(Maker.get());
  // The window side keeps a reference to the maker's editor context, so the maker has to exist
  // first.
  UI = std::make_unique<TWindowSide>(Maker->Workbench().Editor().Context);
  Maker->Host = std::make_shared<TQuietMainForm>();
  Maker->Workbench().Editor().Context.ParRaz80.htxtrn = 3.5;
  Params().ShowParams = false;
  Set().Shtamp.ShtampType = shtNone;
  Set().Assembly.AssemblyCreate = false;
  Set().Specif.FileFormats = 0;
}

} // namespace spectest
