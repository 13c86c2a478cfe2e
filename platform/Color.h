// Colours as the system stores them: $00BBGGRR (red in the low byte).
#pragma once

#include <cstdint>

using TColor = int32_t;
// An object, edge or element without a colour of its own.
inline constexpr TColor ColorNotSet = 0x1FFFFFFF;

// The colour of red, green and blue, each 0..255.
inline constexpr TColor RgbColor(int Red, int Green, int Blue)
{
  return static_cast<TColor>(static_cast<uint32_t>(Red & 0xFF) | static_cast<uint32_t>(Green & 0xFF) << 8 |
                             static_cast<uint32_t>(Blue & 0xFF) << 16);
}
inline constexpr int RedOf(TColor Color) { return static_cast<int>(static_cast<uint32_t>(Color) & 0xFF); }
inline constexpr int GreenOf(TColor Color) { return static_cast<int>(static_cast<uint32_t>(Color) >> 8 & 0xFF); }
inline constexpr int BlueOf(TColor Color) { return static_cast<int>(static_cast<uint32_t>(Color) >> 16 & 0xFF); }
