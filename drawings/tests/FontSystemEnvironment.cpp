// The drafting font measures texts through Qt's font system, which runs inside an
// application object; the drawer tests need nothing else of it.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FontSystemEnvironment : public ::testing::Environment {
public:
  void SetUp() override
  {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "drawings_drawers_tests";
    static char* argv[] = {name, nullptr};
    FApp = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { FApp.reset(); }

private:
  std::unique_ptr<QGuiApplication> FApp;
};

const auto* const Registered = ::testing::AddGlobalTestEnvironment(new FontSystemEnvironment);

} // namespace
