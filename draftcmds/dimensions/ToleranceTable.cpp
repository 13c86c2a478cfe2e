/*
 * Reads the binary tolerance table: two counts, the range bounds, the codes, then a pair of
 * deviations for each code and range. A lookup finds the range and the code by scanning and seeks
 * straight to one pair, while ReadToleranceTable loads everything in file order. Both go through
 * ReadHeader, so the counts are checked before they are used for sizes or positions.
 */
#include "draftcmds/dimensions/ToleranceTable.h"

#include "draftcmds/engine/Command.h"
#include "persistence/MvrStream.h"
#include "services/Localization.h"
#include "settings/SettingsFolders.h"

#include <algorithm>
#include <filesystem>

namespace {

std::string TrimRight(std::string S)
{
  while (!S.empty() && S.back() == ' ')
    S.pop_back();
  return S;
}

// Byte offsets after the two 4-byte counts: with N = 2 and M = 3 the codes start at 24 and the
// deviations at 42.
struct THeader {
  int32_t N = 0;
  int32_t M = 0;
  int64_t CodesAt() const { return 8 + 8 * int64_t(N); }
  int64_t DeviationsAt() const { return CodesAt() + 6 * int64_t(M); }
};

// N and M as the file gives them, checked against its size before anything is
// allocated or sought: a negative count or a file shorter than the counts promise is
// a short table.
THeader ReadHeader(TMvrFileReader& R)
{
  THeader h;
  h.N = R.ReadInteger();
  h.M = R.ReadInteger();
  // In doubles: the products of two 32-bit counts do not fit 64 bits.
  const double need = 8.0 + 8.0 * h.N + 6.0 * h.M + 16.0 * double(h.N) * double(h.M);
  // The signs are tested on their own because two negative counts would give a positive product.
  if (h.N < 0 || h.M < 0 || need > double(R.Stream()->GetSize()))
    RaiseStreamReadError();
  return h;
}

bool HasUpper(const std::string& S)
{
  return std::any_of(S.begin(), S.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string Lower(std::string S)
{
  for (char& c : S)
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  return S;
}

} // namespace

std::string ToleranceTablePath()
{
  return ProgramFolder() + ToleranceTableName;
}

std::string LookupTolerance(const std::string& Code, double& Upper, double& Lower, double Value)
{
  // Cleared first, so each early return leaves both at 0.
  Upper = 0;
  Lower = 0;
  std::string code = TrimRight(Code);
  if (code.empty())
    return {};
  // One capital letter marks a hole; this must be read before the code is lowered for the
  // comparison.
  const bool hole = HasUpper(code);
  code = ::Lower(code);
  const std::string path = ToleranceTablePath();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return TranslateText("Файл допусков не создан");
  return ReadFileNamed(path, [&]() -> std::string {
    TMvrFileReader r(path);
    const THeader h = ReadHeader(r);
    int32_t j = -1;
    // The first bound not below Value wins, so a bound belongs to its own range: with 3, 6, 10 a
    // size of 6 falls in the second.
    for (int32_t i = 0; i < h.N; ++i)
      if (Value <= r.ReadDouble()) {
        j = i;
        break;
      }
    if (j < 0)
      return TranslateText("Допусков для данного размера нет в файле допусков.");
    // The scan above stops early, so the position has to be set anew.
    r.Seek(h.CodesAt());
    int32_t k = -1;
    for (int32_t i = 0; i < h.M; ++i)
      if (TrimRight(r.ReadStringNL6()) == code) {
        k = i;
        break;
      }
    if (k < 0)
      return TranslateText("Нет указанного квалитета");
    // Each code has N pairs of 16 bytes: with N = 10, k = 2 and j = 3 it is pair 23, 368 bytes in.
    r.Seek(h.DeviationsAt() + 16 * (int64_t(k) * h.N + j));
    double up = r.ReadDouble() / 1000;
    double low = r.ReadDouble() / 1000;
    if (hole) {
      // The hole's field is the shaft's mirrored about the zero line.
      if (up != 0)
        up = -up;
      if (low != 0)
        low = -low;
      if (low > up)
        std::swap(up, low);
    }
    Upper = up;
    Lower = low;
    return {};
  });
}

TToleranceTable ReadToleranceTable(const std::string& FileName)
{
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FileName, ec))
    throw EDraftCommandError(TranslateText("Файл допусков не создан") + ": " + FileName);
  return ReadFileNamed(FileName, [&] {
    TMvrFileReader r(FileName);
    const THeader h = ReadHeader(r);
    TToleranceTable t;
    t.Bounds.resize(size_t(h.N));
    for (double& b : t.Bounds)
      b = r.ReadDouble();
    t.Codes.resize(size_t(h.M));
    for (std::string& c : t.Codes)
      c = TrimRight(r.ReadStringNL6());
    t.Upper.resize(size_t(h.N) * size_t(h.M));
    t.Lower.resize(t.Upper.size());
    // The file stores upper and lower alternately; they are parted here into two arrays with the
    // same index.
    for (size_t i = 0; i < t.Upper.size(); ++i) {
      t.Upper[i] = r.ReadDouble();
      t.Lower[i] = r.ReadDouble();
    }
    return t;
  });
}
