// For readers that take a file name: the fuzz input written into a file of this
// process, rewritten for every input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// The file's name, empty when it cannot be written.
inline std::string FuzzInputFile(const char* Name, const uint8_t* Data, size_t Size)
{
  const std::string file = "/tmp/" + std::string(Name) + "_" + std::to_string(getpid());
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr)
    return {};
  bool ok = std::fwrite(Data, 1, Size, f) == Size;
  ok = std::fclose(f) == 0 && ok;
  return ok ? file : std::string();
}

// A folder of this process for readers that look for files beside the one they read,
// or that must find a file under its own name; made once.
inline const std::string& FuzzFolder()
{
  static const std::string folder = [] {
    const std::string f = "/tmp/kdfuzz_" + std::to_string(getpid()) + "/";
    std::error_code ec;
    std::filesystem::create_directories(f, ec);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all("/tmp/kdfuzz_" + std::to_string(getpid()) + "/", ignored);
    });
    return f;
  }();
  return folder;
}

// The fuzz input written as Name in FuzzFolder(); empty when it cannot be written.
inline std::string FuzzNamedFile(const std::string& Name, const uint8_t* Data, size_t Size)
{
  const std::string file = FuzzFolder() + Name;
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr)
    return {};
  bool ok = std::fwrite(Data, 1, Size, f) == Size;
  ok = std::fclose(f) == 0 && ok;
  return ok ? file : std::string();
}
