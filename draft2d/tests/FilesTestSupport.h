// Hand-made fragment and sheet bytes for the file tests and the fuzz corpus.
#pragma once

#include "persistence/MvrStream.h"
#include "persistence/Stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TFileBytes {
public:
  explicit TFileBytes(int Version = 100) : FVersion(Version) {}

  // The file header with the magic, the version and a header block of Size bytes
  // whose first doubles are the given ones.
  TFileBytes& Header(const std::string& Magic, int HeaderSize = 80, std::vector<double> Doubles = {})
  {
    W.WriteAlfOld(Magic);
    W.WriteKommentF("test");
    W.WriteWord(uint16_t(FVersion));
    W.WriteWord(uint16_t(HeaderSize));
    Doubles.resize(size_t(std::min(HeaderSize / 8, 10)), 0.0);
    for (double d : Doubles)
      W.WriteDouble(d);
    if (HeaderSize > 80) {
      W.WriteShortString("parol");
      W.WriteShortString("kod");
    }
    return *this;
  }
  TFileBytes& Frw(std::vector<double> Doubles = {}) { return Header("*MAVOR*FRW*", 80, std::move(Doubles)); }
  TFileBytes& Ldw(std::vector<double> Doubles = {}) { return Header("*MAVOR*LDW*", 80, std::move(Doubles)); }
  TFileBytes& Rec(uint16_t Type, int32_t Count = 0)
  {
    W.WriteWord(Type);
    if (FVersion >= 81)
      W.WriteInteger(Count);
    else
      W.WriteWord(uint16_t(Count));
    return *this;
  }
  TFileBytes& Word(uint16_t V) { return W.WriteWord(V), *this; }
  TFileBytes& Int(int32_t V) { return W.WriteInteger(V), *this; }
  TFileBytes& Dbl(double V) { return W.WriteDouble(V), *this; }
  TFileBytes& Byte(uint8_t V) { return W.WriteByte(V), *this; }
  TFileBytes& Str(const std::string& V, int N) { return W.WriteString(V, N), *this; }
  TFileBytes& Zeros(int N)
  {
    for (int i = 0; i < N; ++i)
      W.WriteByte(0);
    return *this;
  }
  TFileBytes& Raw(const std::string& B) { return W.WriteBlock(B.data(), int64_t(B.size())), *this; }
  // A line record of line type 1 colour 5 (not by layer).
  TFileBytes& Line(double x1, double y1, double x2, double y2, uint16_t LineType = 1)
  {
    Rec(1, 51).Word(LineType).Word(0).Word(0).Dbl(LineType == 0 ? 0 : -1).Int(5).Byte(0);
    return Dbl(x1).Dbl(y1).Dbl(x2).Dbl(y2);
  }
  // A circle record of line type 1 colour 5.
  TFileBytes& Circle(double cx, double cy, double r, uint16_t LineType = 1)
  {
    Rec(2, 39).Word(LineType).Dbl(-1).Int(5).Byte(0);
    return Dbl(cx).Dbl(cy).Dbl(r);
  }
  // An arc record of line type 1 colour 5: its ends and centre, counter-clockwise
  // when Orn.
  TFileBytes& Arc(bool Orn, double x1, double y1, double x2, double y2, double cx, double cy, uint16_t LineType = 1)
  {
    Rec(3, 68).Word(LineType).Word(0).Word(0).Dbl(-1).Int(5).Byte(0).Byte(Orn ? 1 : 0);
    return Dbl(x1).Dbl(y1).Dbl(x2).Dbl(y2).Dbl(cx).Dbl(cy);
  }
  TFileBytes& BlockRec(int32_t Count, const std::string& Caption = "B")
  {
    return Rec(115, Count).Str(Caption, 255);
  }
  // An empty estimate.
  TFileBytes& Estimate(int32_t Materials = 0)
  {
    Rec(23, 0).Str("Вариант601", 255).Int(0).Str("zak", 255).Str("izd", 255).Dbl(1);
    return Int(Materials).Int(0).Int(0);
  }

  std::string Bytes() const { return FMem.AsByteString(); }
  int Version() const { return FVersion; }

private:
  int FVersion;
  TMemoryStream FMem;

public:
  TMvrStreamWrapper W{&FMem};
};

// Equal bytes, or the first offset where they differ.
inline ::testing::AssertionResult SameBytes(const std::string& A, const std::string& B)
{
  if (A == B)
    return ::testing::AssertionSuccess();
  size_t i = 0;
  while (i < A.size() && i < B.size() && A[i] == B[i])
    ++i;
  return ::testing::AssertionFailure() << "sizes " << A.size() << " and " << B.size() << ", first difference at "
                                       << i;
}

// Written into the folder the independent checker names (KD_DRAFT_GOLDEN_DIR), when it
// names one.
inline void SaveGolden(const std::string& Name, const std::string& Bytes)
{
  const char* dir = std::getenv("KD_DRAFT_GOLDEN_DIR");
  if (!dir)
    return;
  std::ofstream f(std::filesystem::path(dir) / Name, std::ios::binary);
  f.write(Bytes.data(), std::streamsize(Bytes.size()));
  ASSERT_TRUE(f.good()) << Name;
}
