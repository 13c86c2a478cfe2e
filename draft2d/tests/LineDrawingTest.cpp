// Line types drawn as their fitted patterns: dashes fitted to the segment, the wave
// and the zig-zag.
#include "draft2d/elements/LinePattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double Len(const LIN& L)
{
  return std::hypot(L.pl2.xp - L.pl1.xp, L.pl2.yp - L.pl1.yp);
}

struct TPatternCase {
  int Type;
  double LengthMm;
  double Scale;
  // Drawn pieces in paper millimetres; -1 stands for the fitted dash.
  std::vector<double> Pieces;
  double Dash;
};

class LinePatterns : public ::testing::TestWithParam<TPatternCase> {};

TEST_P(LinePatterns, FitTheSegment)
{
  const TPatternCase& c = GetParam();
  // Drawing units: millimetres of paper divided by the scale.
  const double len = c.LengthMm / c.Scale;
  const double a = 0.6;
  const LIN seg{{5, 7}, {5 + len * std::cos(a), 7 + len * std::sin(a)}};
  const std::vector<LIN> pieces = LinePatternPieces(c.Type, seg, c.Scale);
  ASSERT_EQ(pieces.size(), c.Pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    const double want = c.Pieces[i] < 0 ? c.Dash : c.Pieces[i];
    EXPECT_NEAR(Len(pieces[i]) * c.Scale, want, 1e-9) << "piece " << i;
  }
  // Every fitted line begins and ends with a full dash, on the ends of the segment.
  EXPECT_EQ(pieces.front().pl1, seg.pl1);
  EXPECT_NEAR(pieces.back().pl2.xp, seg.pl2.xp, 1e-12);
  EXPECT_NEAR(pieces.back().pl2.yp, seg.pl2.yp, 1e-12);
}

TEST_P(LinePatterns, GapsFollowTheTable)
{
  const TPatternCase& c = GetParam();
  const double len = c.LengthMm / c.Scale;
  const LIN seg{{0, 0}, {len, 0}};
  const std::vector<LIN> pieces = LinePatternPieces(c.Type, seg, c.Scale);
  double covered = 0;
  for (const LIN& p : pieces)
    covered += Len(p);
  // What is not drawn are the gaps of 2 mm, one after each dash and each dot.
  const double gaps = (len - covered) * c.Scale;
  EXPECT_NEAR(gaps, 2.0 * double(pieces.size() - 1), 1e-9);
}

const double Dash31 = (40.0 - 9) / 3;

INSTANTIATE_TEST_SUITE_P(
    Table, LinePatterns,
    ::testing::Values(TPatternCase{3, 30, 1, {6, 6, 6, 6}, 0}, TPatternCase{3, 8, 1, {8}, 0},
                      TPatternCase{4, 20, 1, {20}, 0}, TPatternCase{7, 30, 1, {30}, 0},
                      TPatternCase{4, 40, 1, {-1, 0.5, -1, 0.5, -1}, Dash31},
                      TPatternCase{5, 40, 1, {-1, 0.5, -1, 0.5, -1}, Dash31},
                      // Half the scale: the same paper lengths, twice the drawing units.
                      TPatternCase{3, 30, 0.5, {6, 6, 6, 6}, 0}, TPatternCase{0, 30, 1, {30}, 0},
                      TPatternCase{1, 30, 1, {30}, 0}, TPatternCase{8, 30, 1, {30}, 0},
                      TPatternCase{101, 30, 1, {30}, 0}, TPatternCase{7, 60, 1, {-1, 0.5, 0.5, -1, 0.5, 0.5, -1, 0.5, 0.5, -1}, 9.75}));

TEST(LinePatternPieces, HalfTheScaleDoublesTheDashes)
{
  const LIN seg{{0, 0}, {60, 0}};
  const auto one = LinePatternPieces(3, seg, 1);
  const auto half = LinePatternPieces(3, LIN{{0, 0}, {120, 0}}, 0.5);
  ASSERT_EQ(one.size(), half.size());
  for (size_t i = 0; i < one.size(); ++i)
    EXPECT_NEAR(Len(half[i]), 2 * Len(one[i]), 1e-9);
}

TEST(LinePatternPieces, BoundaryTypeAndEmptySegmentGiveNothing)
{
  EXPECT_TRUE(LinePatternPieces(10, LIN{{0, 0}, {50, 0}}, 1).empty());
  EXPECT_TRUE(LinePatternPieces(3, LIN{{4, 4}, {4, 4}}, 1).empty());
}

TEST(LinePatternPieces, WaveAndZigZag)
{
  const auto wave = LinePatternPieces(6, LIN{{0, 0}, {45, 0}}, 1);
  ASSERT_EQ(wave.size(), 45u);
  double top = 0;
  for (const LIN& p : wave)
    top = std::max(top, std::abs(p.pl2.yp));
  EXPECT_NEAR(top, 1.0, 0.02);
  EXPECT_NEAR(wave.back().pl2.xp, 45, 1e-9);
  EXPECT_NEAR(wave.back().pl2.yp, 0, 1e-9);
  // Three whole waves: back on the axis every 15 mm.
  EXPECT_NEAR(wave[14].pl2.yp, 0, 1e-9);
  const auto zig = LinePatternPieces(9, LIN{{0, 0}, {40, 0}}, 1);
  ASSERT_EQ(zig.size(), 5u);
  EXPECT_NEAR(Len(zig[0]), 18, 1e-9);
  EXPECT_NEAR(Len(zig[2]), 6, 1e-9);
  EXPECT_EQ(LinePatternPieces(9, LIN{{0, 0}, {6, 0}}, 1).size(), 1u);
}

} // namespace
