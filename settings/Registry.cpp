#include "settings/Registry.h"

#include <mutex>

namespace {

std::mutex RegistryLock;
TRegistryReader& InstalledReader()
{
  static TRegistryReader reader;
  return reader;
}

} // namespace

std::optional<std::string> ReadLocalMachineString(const std::string& Key, const std::string& Name)
{
  TRegistryReader reader;
  {
    std::lock_guard lock(RegistryLock);
    reader = InstalledReader();
  }
  if (!reader)
    return std::nullopt;
  return reader(Key, Name);
}

TRegistryReader SetRegistryReader(TRegistryReader Reader)
{
  std::lock_guard lock(RegistryLock);
  TRegistryReader previous = std::move(InstalledReader());
  InstalledReader() = std::move(Reader);
  return previous;
}
