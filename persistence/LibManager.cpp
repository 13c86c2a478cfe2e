// The open object libraries of the process and the opening of files by plain or
// library path.
#include "persistence/Library.h"

#include <algorithm>
#include <filesystem>

#include "persistence/LibPaths.h"
#include "services/TextCase.h"

namespace fs = std::filesystem;

namespace {

const char* const TextNotFound = "Библиотека %s не найдена";

// The error_code overload makes an unreadable or malformed path count as no file instead of
// throwing.
bool IsFile(const std::string& FileName)
{
  std::error_code ec;
  return fs::is_regular_file(FileName, ec);
}

} // namespace

// The separator is a double backslash, searched from index 1 so that the pair opening a network
// path is not taken for it: \\srv\a.l\\dir\f gives \\srv\a.l. A plain file path gives an empty
// string, which callers use as the test.
std::string ExtractLibFileName(const std::string& Path)
{
  size_t p = Path.size() < 2 ? std::string::npos : Path.find("\\\\", 1);
  return p == std::string::npos ? std::string() : Path.substr(0, p);
}

// Without a separator the whole path comes back, so check ExtractLibFileName first to know which
// kind it is.
std::string ExtractPathInLib(const std::string& Path)
{
  size_t p = Path.size() < 2 ? std::string::npos : Path.find("\\\\", 1);
  return p == std::string::npos ? Path : Path.substr(p + 2);
}

TLibManager::TLibManager() = default;

TLibManager::~TLibManager() = default;

TLibManager& GetLibManager()
{
  static TLibManager manager;
  return manager;
}

// The list holds plain pointers and keeps no library alive, so each one must be unregistered
// before its memory goes.
void TLibManager::Register(TLibrary* Lib)
{
  std::lock_guard<std::mutex> lock(FLock);
  FLibs.push_back(Lib);
}

void TLibManager::Unregister(TLibrary* Lib)
{
  std::lock_guard<std::mutex> lock(FLock);
  FLibs.erase(std::remove(FLibs.begin(), FLibs.end(), Lib), FLibs.end());
}

size_t TLibManager::Count()
{
  std::lock_guard<std::mutex> lock(FLock);
  return FLibs.size();
}

std::shared_ptr<ILibrary> TLibManager::FindOpenLib(const std::string& FileName)
{
  std::lock_guard<std::mutex> lock(FLock);
  for (TLibrary* lib : FLibs)
    if (SameTextUtf8(lib->Name(), FileName))
      if (std::shared_ptr<TLibrary> found = lib->weak_from_this().lock())
        return found;
  return nullptr;
}

// A library that is already open is returned as it is; ReadOnlyOpen matters only when the file is
// loaded now.
std::shared_ptr<ILibrary> TLibManager::OpenLibrary(const std::string& FileName, bool ReadOnlyOpen)
{
  if (std::shared_ptr<ILibrary> open = FindOpenLib(FileName))
    return open;
  if (!IsFile(FileName))
    throw ELibraryError(FormatLibText(TextNotFound, {FileName}));
  auto lib = std::make_shared<TLibrary>(this);
  lib->LoadLibrary(FileName, ReadOnlyOpen);
  return lib;
}

std::shared_ptr<ILibrary> TLibManager::CreateLibrary(const std::string& FileName)
{
  auto lib = std::make_shared<TLibrary>(this);
  lib->CreateNewLib(FileName);
  return lib;
}

// For a plain file, Mode 0 means reading while denying writes to others; for a library path the
// mode is passed on unchanged.
std::unique_ptr<TStream> TLibManager::OpenFileStream(const std::string& FileName, uint32_t Mode)
{
  std::string libName = ExtractLibFileName(FileName);
  if (libName.empty())
    return std::make_unique<TFileStream>(FileName, Mode == 0 ? (fmOpenRead | fmShareDenyWrite) : Mode);
  if (!IsFile(libName))
    throw ELibraryError(FormatLibText(TextNotFound, {libName}));
  return OpenLibrary(libName, false)->GetFileStream(ExtractPathInLib(FileName), Mode);
}

bool TLibManager::FileExists(const std::string& FileName)
{
  std::string libName = ExtractLibFileName(FileName);
  if (libName.empty())
    return IsFile(FileName);
  if (!IsFile(libName))
    return false;
  return OpenLibrary(libName, true)->FileExists(ExtractPathInLib(FileName));
}

// Works only on a bare name after the separator. GetFullPath replaces inner with the path it
// finds, say f with dir\f, and APath changes only on success, from a.l\\f to a.l\\dir\f.
bool TLibManager::GetFullPathInLib(std::string& APath)
{
  std::string libName = ExtractLibFileName(APath);
  if (libName.empty())
    return false;
  std::string inner = ExtractPathInLib(APath);
  if (inner.find('\\') != std::string::npos || !IsFile(libName))
    return false;
  if (!OpenLibrary(libName, true)->GetFullPath(inner))
    return false;
  APath = libName + "\\\\" + inner;
  return true;
}
