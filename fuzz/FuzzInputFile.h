// For readers that take a file name: the fuzz input written into a folder of this
// process, rewritten for every input, so that nothing is left in the temporary folder.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <signal.h>
#include <unistd.h>

// The input written to File; File, or empty when it cannot be written.
inline std::string WriteFuzzFile(const std::string& File, const uint8_t* Data, size_t Size)
{
  std::FILE* f = std::fopen(File.c_str(), "wb");
  if (f == nullptr)
    return {};
  bool ok = std::fwrite(Data, 1, Size, f) == Size;
  ok = std::fclose(f) == 0 && ok;
  return ok ? File : std::string();
}

namespace fuzz_files {

inline constexpr const char* FolderPrefix = "kdfuzz_";

inline std::filesystem::path TempFolder()
{
  std::error_code ec;
  std::filesystem::path t = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : t;
}

// Folders of runs that ended without their exit handlers (a crash, a timeout, a kill):
// the process that made one is gone.
inline void RemoveAbandonedFolders(const std::filesystem::path& Temp)
{
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Temp, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(FolderPrefix, 0) != 0)
      continue;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + std::char_traits<char>::length(FolderPrefix), &end, 10);
    if (pid <= 0 || *end != '\0' || pid == getpid())
      continue;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }
}

inline std::string& FolderName()
{
  static std::string folder;
  return folder;
}

} // namespace fuzz_files

// A folder of this process for every file a target writes, made once and removed with
// its files at exit.
inline const std::string& FuzzFolder()
{
  static const std::string& folder = [] () -> const std::string& {
    const std::filesystem::path temp = fuzz_files::TempFolder();
    fuzz_files::RemoveAbandonedFolders(temp);
    std::string& f = fuzz_files::FolderName();
    f = (temp / (fuzz_files::FolderPrefix + std::to_string(getpid()))).string() + "/";
    std::error_code ec;
    std::filesystem::create_directories(f, ec);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(fuzz_files::FolderName(), ignored);
    });
    return f;
  }();
  return folder;
}

// The fuzz input written as Name in FuzzFolder(); empty when it cannot be written.
inline std::string FuzzNamedFile(const std::string& Name, const uint8_t* Data, size_t Size)
{
  return WriteFuzzFile(FuzzFolder() + Name, Data, Size);
}

// The same for readers that do not care for the file's name.
inline std::string FuzzInputFile(const char* Name, const uint8_t* Data, size_t Size)
{
  return FuzzNamedFile(Name, Data, Size);
}
