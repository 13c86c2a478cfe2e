// For readers that take a file name: the fuzz input written into a file of this
// process, rewritten for every input.
#pragma once

#include <cstdint>
#include <cstdio>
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
