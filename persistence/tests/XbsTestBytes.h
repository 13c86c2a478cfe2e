// Builds expected XBS byte sequences in tests, field by field.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class TBytes {
public:
  TBytes& u8(uint8_t v)
  {
    s += static_cast<char>(v);
    return *this;
  }
  TBytes& raw(std::initializer_list<uint8_t> bytes)
  {
    for (const uint8_t b : bytes)
      u8(b);
    return *this;
  }
  TBytes& i32(int32_t v)
  {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
      u8(static_cast<uint8_t>(u >> (8 * i)));
    return *this;
  }
  TBytes& f64(double v)
  {
    const auto u = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i)
      u8(static_cast<uint8_t>(u >> (8 * i)));
    return *this;
  }
  TBytes& bytes(std::string_view b)
  {
    s += b;
    return *this;
  }
  // A table entry or any Integer-counted run of bytes.
  TBytes& name(std::string_view n)
  {
    i32(static_cast<int32_t>(n.size()));
    return bytes(n);
  }
  // Name index, child count, tag.
  TBytes& node(int32_t index, int32_t children, uint8_t tag) { return i32(index).i32(children).u8(tag); }
  TBytes& header(uint8_t flags = 0) { return raw({0x01, 0x00, 0x00, 0xFF, flags}); }
  // UTF-16LE text of ASCII characters with its count.
  TBytes& text16(std::string_view ascii)
  {
    i32(static_cast<int32_t>(ascii.size()));
    for (const char c : ascii)
      u8(static_cast<uint8_t>(c)).u8(0);
    return *this;
  }

  std::string s;
};

inline std::string HexDump(std::string_view b)
{
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (const char c : b) {
    const auto u = static_cast<uint8_t>(c);
    out += digits[u >> 4];
    out += digits[u & 15];
    out += ' ';
  }
  return out;
}
