// One application object for all tests of the program, on the offscreen platform
// unless another one is asked for; made before any test and destroyed after the last.
#include "app/tests/AppTestSupport.h"

#include "app/MainWindow.h"
#include "settings/CommandLine.h"
#include "settings/SettingsFolders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

namespace {

TKandrivelApplication* Application = nullptr;

class TAppEnvironment : public ::testing::Environment {
public:
  void SetUp() override
  {
    TestApplication();
    // No test reads or writes the user's own settings and documents.
    ASSERT_TRUE(Folders.isValid());
    const std::string root = Folders.path().toStdString();
    for (const char* sub : {"settings", "documents", "config"})
      QDir(Folders.path()).mkpath(sub);
    SetSpecialFolderPath(CSIDL_PERSONAL, root + "/documents/");
    SetSpecialFolderPath(CSIDL_APPDATA, root + "/config/");
    SetSettingsFolder(root + "/settings/");
    // The main window opens the first argument: the test program's own are none of its.
    SetCommandLineArgs(std::vector<std::string>{});
  }
  void TearDown() override
  {
    delete Application;
    Application = nullptr;
    SetSettingsFolder("");
    SetSpecialFolderPath(CSIDL_PERSONAL, "");
    SetSpecialFolderPath(CSIDL_APPDATA, "");
  }

private:
  QTemporaryDir Folders;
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

TUnexpectedModalCloser::TUnexpectedModalCloser() : FTimer(std::make_unique<QTimer>())
{
  FTimer->setSingleShot(true);
  QObject::connect(FTimer.get(), &QTimer::timeout, [this] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      FClosed = true;
      modal->close();
    }
  });
  FTimer->start(0);
}

TUnexpectedModalCloser::~TUnexpectedModalCloser() = default;

bool TUnexpectedModalCloser::Stop()
{
  FTimer->stop();
  return FClosed;
}
