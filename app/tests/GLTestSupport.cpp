#include "app/tests/GLTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The GL driver is unloaded when the display connection closes, before the leak checker
// looks at what is left: its allocations would then have no module to be named by.
// Pinning the loaded driver modules keeps them nameable, so the checker's rules for
// the driver apply.
void KeepGLDriverLoaded()
{
  std::vector<std::string> drivers;
  dl_iterate_phdr(
    [](dl_phdr_info* Info, size_t, void* Data) {
      const char* name = Info->dlpi_name;
      if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libGLX_mesa") ||
                   std::strstr(name, "libEGL_mesa") || std::strstr(name, "libgallium")))
        static_cast<std::vector<std::string>*>(Data)->emplace_back(name);
      return 0;
    },
    &drivers);
  // RTLD_NOLOAD only takes another reference, which is never given back.
  for (const std::string& name : drivers)
    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// After each test, when the drivers a test used are loaded.
class TGLDriverKeeper : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { KeepGLDriverLoaded(); }
};

[[maybe_unused]] const bool DriverKept = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TGLDriverKeeper);
  return true;
}();

} // namespace

bool WaitFor(const std::function<bool()>& Done)
{
  for (int i = 0; i < 3000 && !Done(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  QCoreApplication::processEvents();
  return Done();
}

bool TQueuedFileDialogs::Run(TFileDialogRun& Run)
{
  ++Runs;
  if (Answers.empty())
    return false;
  Run.Files = {Answers.front()};
  Answers.pop_front();
  return true;
}
