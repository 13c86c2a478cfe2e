// The holes a fitting holds, compared against a table of expected holes.
#pragma once

#include "furniture/FurnitureModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace param_fastener_test {

// Unit directions for the rows of expected holes.
inline constexpr TVector3d PlusX{1, 0, 0};
inline constexpr TVector3d MinusX{-1, 0, 0};
inline constexpr TVector3d PlusY{0, 1, 0};
inline constexpr TVector3d MinusY{0, -1, 0};
inline constexpr TVector3d MinusZ{0, 0, -1};

// Rows are written as brace lists in this order of fields; Optional may be left out and is then
// false.
struct THoleRow {
  TVector3d Dir;
  THoleDrillMode Mode;
  TVector3d Pos;
  double D, H;
  bool Optional = false;
};

// Holes are compared by position, so rows must follow the order of drilling. A wrong count ends
// only this function, before any index can run past the end, and the calling test goes on.
inline void ExpectHoles(const TFastener& Fit, const std::vector<THoleRow>& Rows)
{
  ASSERT_EQ(Fit.Holes().Count(), static_cast<int>(Rows.size()));
  for (size_t i = 0; i < Rows.size(); ++i) {
    SCOPED_TRACE("hole " + std::to_string(i));
    const THole& h = *Fit.Holes()[static_cast<int>(i)];
    const THoleRow& r = Rows[i];
    // Coordinates come from calculations, so they are compared within 1e-9 and not exactly.
    EXPECT_NEAR(h.Direction().x, r.Dir.x, 1e-9);
    EXPECT_NEAR(h.Direction().y, r.Dir.y, 1e-9);
    EXPECT_NEAR(h.Direction().z, r.Dir.z, 1e-9);
    EXPECT_EQ(h.DrillMode(), r.Mode);
    EXPECT_NEAR(h.Position().x, r.Pos.x, 1e-9);
    EXPECT_NEAR(h.Position().y, r.Pos.y, 1e-9);
    EXPECT_NEAR(h.Position().z, r.Pos.z, 1e-9);
    EXPECT_NEAR(h.Diameter(), r.D, 1e-9);
    EXPECT_NEAR(h.Depth(), r.H, 1e-9);
    EXPECT_EQ(h.Optional(), r.Optional);
  }
}

} // namespace param_fastener_test
