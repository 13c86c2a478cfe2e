// One GUI application for the tests of the drafting commands without a window: the
// drafting font and the images need it, no widget does.
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class GuiApplicationEnvironment : public ::testing::Environment {
public:
  void SetUp() override
  {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "draftcmds_tests";
    static char* argv[] = {name, nullptr};
    FApplication = new QGuiApplication(argc, argv);
    QGuiApplication::setApplicationName("Kandrivel");
  }
  void TearDown() override
  {
    delete FApplication;
    FApplication = nullptr;
  }

private:
  QGuiApplication* FApplication = nullptr;
};

const auto* const Registered = ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);

} // namespace
