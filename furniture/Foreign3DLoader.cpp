/*
 * Keeps one process-wide provider pointer behind a mutex; callers swap it or look it up, and
 * Foreign3DLoader throws, naming the library, when none is installed.
 */
#include "furniture/Foreign3DLoader.h"

#include "services/Localization.h"
#include "settings/MakerLibraries.h"

#include <mutex>

namespace {

std::mutex LoaderLock;
IForeign3DLoader* Installed = nullptr;

} // namespace

IForeign3DLoader* SetForeign3DLoader(IForeign3DLoader* Loader)
{
  std::lock_guard lock(LoaderLock);
  IForeign3DLoader* old = Installed;
  Installed = Loader;
  return old;
}

IForeign3DLoader* InstalledForeign3DLoader()
{
  std::lock_guard lock(LoaderLock);
  return Installed;
}

IForeign3DLoader& Foreign3DLoader(const char* LibraryName)
{
  std::lock_guard lock(LoaderLock);
  if (!Installed) {
    throw EMakerLibraryError(TranslateText("Ошибка подключения библиотеки ") + LibraryName);
  }
  // The lock ends here, so the installed object must outlive the returned reference.
  return *Installed;
}
