// The colours that mark the role of each body a box builds. What reads a built model back
// (the preview names the materials by them) tells the roles apart by these values alone,
// so they are written here once. Windows colour values, red in the low byte.
#pragma once

#include "platform/Color.h"

// Sides, backs and false fronts of the case: brown.
inline constexpr TColor BoxCaseColor = RgbColor(128, 64, 0);
// Bottoms and shelves: orange.
inline constexpr TColor BoxBottomColor = RgbColor(255, 128, 0);
// Facades: green.
inline constexpr TColor BoxFacadeColor = RgbColor(0, 147, 0);
// Guide rails and the sides of a metal-system drawer: grey.
inline constexpr TColor BoxRailColor = RgbColor(128, 128, 128);
// The fixing pieces of a metal-system drawer: dark grey.
inline constexpr TColor BoxFixColor = RgbColor(96, 96, 96);
