// The 16-byte globally unique identifier record in its usual layout:
// a 32-bit, two 16-bit and eight 8-bit fields.
#pragma once

#include <cstdint>

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  uint8_t D4[8] = {};

  friend bool operator==(const TGUID&, const TGUID&) = default;
};
