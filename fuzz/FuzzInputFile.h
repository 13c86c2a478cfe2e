// For readers that take a file name: the fuzz input written into a file of this
// process, rewritten for every input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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

// The file's name, empty when it cannot be written.
inline std::string FuzzInputFile(const char* Name, const uint8_t* Data, size_t Size)
{
  return WriteFuzzFile("/tmp/" + std::string(Name) + "_" + std::to_string(getpid()), Data, Size);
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
  return WriteFuzzFile(FuzzFolder() + Name, Data, Size);
}
