// Colours as the system stores them: $00BBGGRR (red in the low byte).
#pragma once

#include <cstdint>

using TColor = int32_t;
// An object, edge or element without a colour of its own.
inline constexpr TColor ColorNotSet = 0x1FFFFFFF;
