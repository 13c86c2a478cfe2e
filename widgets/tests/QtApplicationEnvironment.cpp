// One application object for all widget tests, on the offscreen platform unless
// another one is asked for.
#include "widgets/WidgetServices.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
public:
  void SetUp() override
  {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "services_widgets_tests";
    static char* argv[] = {name, nullptr};
    FApplication = new QApplication(argc, argv);
    QApplication::setApplicationName("Kandrivel");
    // As the program does at start-up.
    InstallWidgetServices();
  }
  void TearDown() override
  {
    delete FApplication;
    FApplication = nullptr;
  }

private:
  QApplication* FApplication = nullptr;
};

[[maybe_unused]] ::testing::Environment* const Environment =
  ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace
