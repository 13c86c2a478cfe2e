/*
 * Works out the program folder and the settings folder on first use and keeps both in one shared
 * state object, guarded by a single mutex. SettingsFolder tries the override first, then an
 * existing "Settings" folder beside the program, then a folder under the application data folder.
 * Each of the three setters drops the kept settings folder, so the next call derives it again from
 * the new values. The mutex is not recursive, so a function here must not call another that locks
 * it while holding the lock.
 */
#include "settings/SettingsFolders.h"

#include "services/Localization.h"

#include <QStandardPaths>
#include <QString>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

namespace fs = std::filesystem;

namespace {

struct TFolderState {
  std::mutex Lock;
  std::optional<std::string> ProgramFolder;
  std::optional<std::string> SettingsFolder;
  std::string SettingsOverride;
  std::map<int, std::string> SpecialOverrides;
};

TFolderState& State()
{
  // Built on the first call, and the language makes that construction safe between threads, so the
  // mutex exists before anyone locks it.
  static TFolderState state;
  return state;
}

std::string ExecutableFolder()
{
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  // Without a readable link the current folder stands in; passing the error object keeps
  // current_path from throwing.
  if (error)
    return IncludeTrailingPathDelimiter(fs::current_path(error).string());
  return IncludeTrailingPathDelimiter(exe.parent_path().string());
}

std::string StandardFolder(int CSIDL)
{
  QString folder;
  if (CSIDL == CSIDL_APPDATA)
    folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  else if (CSIDL == CSIDL_PERSONAL)
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return folder.toStdString();
}

} // namespace

std::string IncludeTrailingPathDelimiter(const std::string& Path)
{
  if (Path.empty() || Path.back() == PathDelim)
    return Path;
  return Path + PathDelim;
}

bool DirectoryExists(const std::string& Path)
{
  if (Path.empty())
    return false;
  std::error_code error;
  return fs::is_directory(fs::path(Path), error);
}

bool ForceDirectories(const std::string& Path)
{
  if (Path.empty())
    return false;
  std::error_code error;
  fs::create_directories(fs::path(Path), error);
  // create_directories returns false for a folder that already exists, so the answer comes from
  // looking at the result instead.
  return DirectoryExists(Path);
}

std::string ProgramFolder()
{
  TFolderState& s = State();
  std::lock_guard lock(s.Lock);
  if (!s.ProgramFolder)
    s.ProgramFolder = ExecutableFolder();
  return *s.ProgramFolder;
}

std::string GetSpecialFolderPath(int CSIDL)
{
  std::string folder;
  {
    TFolderState& s = State();
    std::lock_guard lock(s.Lock);
    if (auto it = s.SpecialOverrides.find(CSIDL); it != s.SpecialOverrides.end())
      folder = it->second;
  }
  // The setter erases an entry rather than storing an empty one, so empty here means no override.
  // A number other than the two known ones stays empty after StandardFolder too and raises the
  // error.
  if (folder.empty())
    folder = StandardFolder(CSIDL);
  if (folder.empty())
    throw ESettingsFolderError(TranslateText("Can not find application data directory"));
  return IncludeTrailingPathDelimiter(folder);
}

std::string SettingsFolder()
{
  // Must come before the lock below: ProgramFolder locks the same mutex.
  const std::string program = ProgramFolder();
  TFolderState& s = State();
  {
    std::lock_guard lock(s.Lock);
    if (s.SettingsFolder)
      return *s.SettingsFolder;
    if (!s.SettingsOverride.empty()) {
      s.SettingsFolder = IncludeTrailingPathDelimiter(s.SettingsOverride);
      return *s.SettingsFolder;
    }
  }
  // A "Settings" folder beside the program is used only when someone put it there:
  // it is never created.
  std::string folder = program + "Settings" + PathDelim;
  // With the program in "/opt/app/" this looks for "/opt/app/Settings/".
  if (!DirectoryExists(folder)) {
    folder = GetSpecialFolderPath(CSIDL_APPDATA) + ProgramSubFolder + PathDelim;
    ForceDirectories(folder);
  }
  std::lock_guard lock(s.Lock);
  s.SettingsFolder = folder;
  return *s.SettingsFolder;
}

void SetProgramFolder(const std::string& Folder)
{
  TFolderState& s = State();
  std::lock_guard lock(s.Lock);
  if (Folder.empty())
    s.ProgramFolder.reset();
  else
    s.ProgramFolder = IncludeTrailingPathDelimiter(Folder);
  s.SettingsFolder.reset();
}

void SetSpecialFolderPath(int CSIDL, const std::string& Folder)
{
  TFolderState& s = State();
  std::lock_guard lock(s.Lock);
  if (Folder.empty())
    s.SpecialOverrides.erase(CSIDL);
  else
    s.SpecialOverrides[CSIDL] = Folder;
  s.SettingsFolder.reset();
}

void SetSettingsFolder(const std::string& Folder)
{
  TFolderState& s = State();
  std::lock_guard lock(s.Lock);
  s.SettingsOverride = Folder;
  s.SettingsFolder.reset();
}
