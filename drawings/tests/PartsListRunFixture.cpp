#include "drawings/tests/PartsListRunFixture.h"

#include "draftcmds/engine/Workbench.h"

#include <QApplication>

namespace {

// The drafting font measures texts through Qt, and the delivery list opens its models
// in a 3D control, a widget: one widget application on the offscreen platform.
class TWidgetApplication : public ::testing::Environment {
public:
  void SetUp() override
  {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "drawings_specifications_tests";
    static char* argv[] = {name, nullptr};
    FApp = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { FApp.reset(); }

private:
  std::unique_ptr<QApplication> FApp;
};

const auto* const Registered = ::testing::AddGlobalTestEnvironment(new TWidgetApplication);

} // namespace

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
  UI = std::make_unique<TWindowSide>(Maker->Workbench().Editor().Context);
  Maker->Host = std::make_shared<TQuietMainForm>();
  Maker->Workbench().Editor().Context.ParRaz80.htxtrn = 3.5;
  Params().ShowParams = false;
  Set().Shtamp.ShtampType = shtNone;
  Set().Assembly.AssemblyCreate = false;
  Set().Specif.FileFormats = 0;
}

} // namespace spectest
