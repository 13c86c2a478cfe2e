/*
 * Writes binary tolerance tables into a temporary folder that acts as the program folder for as
 * long as the object lives. A table holds two 32-bit counts, the bounds, the six-byte codes and
 * then the deviation pairs, code by code. Each write replaces the previous table.
 */
#include "draftcmds/tests/ToleranceTableSupport.h"

#include "draftcmds/dimensions/ToleranceTable.h"
#include "settings/SettingsFolders.h"

#include <cstring>
#include <fstream>

namespace {

// Appends the bytes of the value as they lie in memory, so the argument's type fixes the field
// width. The counts are cast to int32_t for that reason.
template <class T>
void Put(std::string& Out, T V)
{
  char b[sizeof(T)];
  std::memcpy(b, &V, sizeof(T));
  Out.append(b, sizeof(T));
}

} // namespace

TToleranceTableFolder::TToleranceTableFolder() : FFolder(std::make_unique<TTempFolder>("kdtol"))
{
  SetProgramFolder(FFolder->Path() + "/");
}

TToleranceTableFolder::~TToleranceTableFolder()
{
  // Runs before the member holding the folder is destroyed, so the setting never names a deleted
  // folder.
  SetProgramFolder("");
}

std::string TToleranceTableFolder::Path() const
{
  return FFolder->PathOf(ToleranceTableName);
}

void TToleranceTableFolder::Write(const std::vector<double>& Bounds, const std::vector<TTableCode>& Codes)
{
  std::string out;
  Put(out, int32_t(Bounds.size()));
  Put(out, int32_t(Codes.size()));
  for (double b : Bounds)
    Put(out, b);
  for (const TTableCode& c : Codes) {
    std::string code = c.Code;
    // Codes have a fixed width: "h6" gets four trailing spaces, and a longer code would be cut.
    code.resize(6, ' ');
    out += code;
  }
  for (const TTableCode& c : Codes)
    for (size_t j = 0; j < Bounds.size(); ++j) {
      // Every code must bring at least one pair per bound. The standard table takes 8 + 48 + 24 +
      // 384 = 464 bytes.
      Put(out, c.Deviations[j].first);
      Put(out, c.Deviations[j].second);
    }
  std::ofstream(Path(), std::ios::binary) << out;
}

void TToleranceTableFolder::WriteStandard()
{
  Write({3, 6, 10, 18, 30, 50},
        {{"h6", {{0, -6}, {0, -8}, {0, -9}, {0, -11}, {0, -13}, {0, -16}}},
         {"h7", {{0, -10}, {0, -12}, {0, -15}, {0, -18}, {0, -21}, {0, -25}}},
         {"k6", {{6, 0}, {9, 1}, {10, 1}, {12, 1}, {15, 2}, {18, 2}}},
         {"js8", {{7, -7}, {9, -9}, {11, -11}, {13.5, -13.5}, {16.5, -16.5}, {19.5, -19.5}}}});
}

void TToleranceTableFolder::WriteRaw(int32_t N, int32_t M, size_t PayloadBytes)
{
  std::string out;
  Put(out, N);
  Put(out, M);
  out.append(PayloadBytes, '\0');
  std::ofstream(Path(), std::ios::binary) << out;
}
