// The parts of file names the 2D window works with.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

// The name after the last folder separator.
inline std::string FileNameOnly(const std::string& Path)
{
  const size_t slash = Path.find_last_of("/\\");
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

// The extension of the name with its dot, lower-cased; empty for none.
inline std::string LowerExt(const std::string& Path)
{
  const std::string base = FileNameOnly(Path);
  const size_t dot = base.find_last_of('.');
  std::string ext = dot == std::string::npos ? std::string() : base.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  return ext;
}
