// One application object for all tests of the program, on the offscreen platform
// unless another one is asked for; made before any test and destroyed after the last.
#include "app/tests/AppTestSupport.h"

#include "app/MainWindow.h"

#include <gtest/gtest.h>

namespace {

TKandrivelApplication* Application = nullptr;

class TAppEnvironment : public ::testing::Environment {
public:
  void SetUp() override { TestApplication(); }
  void TearDown() override
  {
    delete Application;
    Application = nullptr;
  }
};

[[maybe_unused]] ::testing::Environment* const Environment =
  ::testing::AddGlobalTestEnvironment(new TAppEnvironment);

} // namespace

QApplication& TestApplication()
{
  if (!Application) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    Application = new TKandrivelApplication(argc, argv);
  }
  return *Application;
}
