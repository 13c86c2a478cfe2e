// A fresh temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TTestFolder {
public:
  TTestFolder()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "fastenerlib-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place and creates the folder, hence the writable data().
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
  }
  ~TTestFolder()
  {
    std::error_code ec;
    // The error_code overload does not throw on file errors, which a destructor must not do.
    std::filesystem::remove_all(FPath, ec);
  }
  // A copy would delete the folder while the other object still uses it.
  TTestFolder(const TTestFolder&) = delete;
  TTestFolder& operator=(const TTestFolder&) = delete;

  const std::string& Path() const { return FPath; }
  std::string operator/(const std::string& Name) const { return (std::filesystem::path(FPath) / Name).string(); }

  static void Write(const std::string& FileName, const std::string& Bytes)
  {
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    out << Bytes;
  }
  static std::string Read(const std::string& FileName)
  {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(FileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

private:
  std::string FPath;
};
