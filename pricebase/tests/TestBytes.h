// Fixtures of the fixed-field files built byte by byte: little-endian numbers and text
// fields of a length byte and a fixed number of bytes in code page 1251.
#pragma once

#include "persistence/CodePage.h"

#include <cstdint>
#include <cstring>
#include <string>

class TBytes {
public:
  std::string Data;

  TBytes& I32(int32_t V)
  {
    for (int i = 0; i < 4; ++i)
      Data.push_back(char((uint32_t(V) >> (8 * i)) & 0xFF));
    return *this;
  }
  TBytes& U16(uint16_t V)
  {
    Data.push_back(char(V & 0xFF));
    Data.push_back(char(V >> 8));
    return *this;
  }
  TBytes& F64(double V)
  {
    uint64_t u = 0;
    std::memcpy(&u, &V, 8);
    for (int i = 0; i < 8; ++i)
      Data.push_back(char((u >> (8 * i)) & 0xFF));
    return *this;
  }
  TBytes& Bool(bool V)
  {
    Data.push_back(V ? '\1' : '\0');
    return *this;
  }
  TBytes& U8(uint8_t V)
  {
    Data.push_back(char(V));
    return *this;
  }
  // A text field of Width bytes after the length byte, zeros after the text.
  TBytes& Str(const std::string& Utf8, int Width)
  {
    std::string b = Utf8ToCodePage(Utf8, CodePageAnsi);
    if (b.size() > size_t(Width))
      b.resize(size_t(Width));
    Data.push_back(char(b.size()));
    Data += b;
    Data.append(size_t(Width) - b.size(), '\0');
    return *this;
  }
  TBytes& SS(const std::string& T) { return Str(T, 255); }
  TBytes& S40(const std::string& T) { return Str(T, 40); }
  TBytes& S10(const std::string& T) { return Str(T, 10); }
  // The counted text of the warehouse exchange file.
  TBytes& Counted(const std::string& Utf8)
  {
    const std::string b = Utf8ToCodePage(Utf8, CodePageAnsi);
    I32(int32_t(b.size()) + 1);
    Data.push_back(char(b.size()));
    Data += b;
    Data.push_back('\0');
    return *this;
  }
  TBytes& Raw(const std::string& B)
  {
    Data += B;
    return *this;
  }
  size_t Size() const { return Data.size(); }
};
