// Byte builders of the tagged and plain forms the kernel's golden tests expect.
#pragma once

#include "persistence/tests/ByteParts.h"

#include <string>

inline Bytes F32(std::initializer_list<float> v)
{
  Bytes out(4 * v.size());
  size_t at = 0;
  for (float f : v) {
    std::memcpy(out.data() + at, &f, 4);
    at += 4;
  }
  return out;
}

// ASCII text as a count and UTF-16LE code units.
inline Bytes Text16(const std::string& s)
{
  Bytes out = I32(static_cast<int32_t>(s.size()));
  for (char c : s) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);
  }
  return out;
}

// Tagged values.
inline Bytes TStr(const std::string& s) { return s.empty() ? B({0xA0}) : Cat({B({0xA3}), Text16(s)}); }
inline Bytes TInt(int32_t v) { return Cat({B({0xA2}), I32(v)}); }
inline Bytes TBool(bool v) { return B({v ? 0xA4 : 0xA5}); }
inline Bytes TDbl(double v) { return Cat({B({0xA7}), F64({v})}); }

inline Bytes IdentityBytes() { return F64({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}); }
