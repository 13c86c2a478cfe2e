// Legacy library files (".blf") built in memory, shared by the library tests, the fuzz
// target's tests and the benchmarks: a 256-byte title field, the directory offset, the
// contents, then the directory of 268-byte entries.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "persistence/CodePage.h"

class BlfWriter {
public:
  BlfWriter()
  {
    std::string title = Utf8ToCodePage("*Библиотека Чертежей МАВОР*", CodePageAnsi);
    FBytes.assign(260, 0);
    FBytes[0] = static_cast<std::uint8_t>(title.size());
    std::copy(title.begin(), title.end(), FBytes.begin() + 1);
  }
  // Kind 1 is a folder, 2 a drawing sheet, 3 a fragment.
  void Entry(const std::string& Name, std::uint16_t Level, std::uint16_t Kind, const std::string& Contents = "")
  {
    auto a1 = static_cast<std::int32_t>(FBytes.size());
    FBytes.insert(FBytes.end(), Contents.begin(), Contents.end());
    FEntries.push_back({Name, Level, Kind, a1, static_cast<std::int32_t>(FBytes.size())});
  }
  std::vector<std::uint8_t> Bytes() const
  {
    std::vector<std::uint8_t> out = FBytes;
    Put32(out, 256, static_cast<std::int32_t>(out.size()));
    Put16(out, FEntries.size());
    for (const auto& e : FEntries) {
      std::string name = Utf8ToCodePage(e.Name, CodePageAnsi);
      std::vector<std::uint8_t> field(256, 0x20);
      field[0] = static_cast<std::uint8_t>(name.size());
      std::copy(name.begin(), name.end(), field.begin() + 1);
      out.insert(out.end(), field.begin(), field.end());
      Put16(out, e.Level);
      Put16(out, e.Kind);
      Put32(out, out.size(), e.Start);
      Put32(out, out.size(), e.End);
    }
    return out;
  }
  static void Put16(std::vector<std::uint8_t>& b, size_t v)
  {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  static void Put32(std::vector<std::uint8_t>& b, size_t At, std::int32_t v)
  {
    if (At == b.size())
      b.resize(b.size() + 4);
    for (int i = 0; i < 4; ++i)
      b[At + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
  }

private:
  struct TEntry {
    std::string Name;
    std::uint16_t Level, Kind;
    std::int32_t Start, End;
  };
  std::vector<std::uint8_t> FBytes;
  std::vector<TEntry> FEntries;
};

// A root folder and Count drawing sheets outside any folder, all named Name.
inline std::vector<std::uint8_t> SameNamedSheets(const std::string& Name, size_t Count)
{
  BlfWriter blf;
  blf.Entry("root", 0, 1);
  for (size_t i = 0; i < Count; ++i)
    blf.Entry(Name, 1, 2, "s");
  return blf.Bytes();
}
