// Legacy binary fixtures written byte by byte: little-endian integers and doubles, and
// counted text fields in the Windows Cyrillic code page, encoded by iconv rather than
// by the code pages under test.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

class TLegacyBytes {
public:
  TLegacyBytes& Int(int32_t V) { return LE(static_cast<uint32_t>(V), 4); }
  TLegacyBytes& Dbl(double V)
  {
    uint64_t bits;
    std::memcpy(&bits, &V, 8);
    return LE(bits, 8);
  }
  TLegacyBytes& Byte(uint8_t V) { return LE(V, 1); }
  TLegacyBytes& Doubles(const std::vector<double>& Values)
  {
    for (double v : Values)
      Dbl(v);
    return *this;
  }
  // A length byte, then Length bytes of which the first are the text.
  TLegacyBytes& Str(const std::string& Utf8, int Length = 255)
  {
    const std::string text = Cp1251(Utf8);
    if (text.size() > static_cast<size_t>(Length))
      throw std::runtime_error("fixture text too long");
    Byte(static_cast<uint8_t>(text.size()));
    FBytes += text;
    FBytes.append(static_cast<size_t>(Length) - text.size(), '\0');
    return *this;
  }
  TLegacyBytes& Zeros(size_t Count)
  {
    FBytes.append(Count, '\0');
    return *this;
  }
  TLegacyBytes& Append(const std::string& Bytes)
  {
    FBytes += Bytes;
    return *this;
  }
  // Fields of a packed record laid out beforehand (Zeros), written at their offsets.
  TLegacyBytes& PutInt(size_t Off, int32_t V) { return Put(Off, TLegacyBytes().Int(V)); }
  TLegacyBytes& PutDbl(size_t Off, double V) { return Put(Off, TLegacyBytes().Dbl(V)); }
  TLegacyBytes& PutByte(size_t Off, uint8_t V) { return Put(Off, TLegacyBytes().Byte(V)); }
  TLegacyBytes& PutStr(size_t Off, const std::string& Utf8, int Length = 255)
  {
    return Put(Off, TLegacyBytes().Str(Utf8, Length));
  }
  const std::string& Bytes() const { return FBytes; }
  size_t Size() const { return FBytes.size(); }

  static std::string Cp1251(const std::string& Utf8)
  {
    iconv_t cd = iconv_open("CP1251", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error("iconv_open failed");
    std::string in = Utf8;
    std::string out(in.size() + 1, '\0');
    char* ip = in.data();
    char* op = out.data();
    size_t il = in.size(), ol = out.size();
    const size_t rc = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
      throw std::runtime_error("iconv failed");
    out.resize(out.size() - ol);
    return out;
  }

private:
  TLegacyBytes& Put(size_t Off, const TLegacyBytes& Field)
  {
    if (Off + Field.Size() > FBytes.size())
      throw std::runtime_error("field beyond the record");
    FBytes.replace(Off, Field.Size(), Field.Bytes());
    return *this;
  }
  TLegacyBytes& LE(uint64_t V, int N)
  {
    for (int i = 0; i < N; ++i)
      FBytes += static_cast<char>((V >> (8 * i)) & 0xFF);
    return *this;
  }

  std::string FBytes;
};
