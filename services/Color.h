// Colours as the system stores them: $00BBGGRR (red in the low byte).
#pragma once

#include <cstdint>

using TColor = int32_t;
