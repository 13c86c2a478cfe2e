/*
 * Checks the ranges, repeatability and stamps of the random generator, then the rounding of the
 * free function Round against a table. Each generator test builds its own generators, so no
 * sequence carries over from one test to the next. The range checks draw so many values that an
 * even generator has practically no chance of missing a part of its range.
 */
#include "kernel3d/RandomGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(RandomGenerator, RangeStaysWithinAndCoversIt)
{
  TRandomGenerator r;
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const int32_t v = r.Random(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    seen.insert(v);
  }
  // Seven distinct values within 0..6 mean that each one came up.
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(r.Random(1), 0);
  // An empty or negative range gives 0 instead of failing.
  EXPECT_EQ(r.Random(0), 0);
  EXPECT_EQ(r.Random(-5), 0);
}

TEST(RandomGenerator, UniformValuesLieInTheHalfOpenUnitInterval)
{
  TRandomGenerator r(3);
  double lo = 1, hi = 0;
  for (int i = 0; i < 10000; ++i) {
    const double v = r.Random();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // With even draws, the chance that none of 10000 falls below 0.01 is 0.99^10000, about 2e-44.
  EXPECT_LT(lo, 0.01);
  EXPECT_GT(hi, 0.99);
}

TEST(RandomGenerator, StampsAreNonZero31BitValues)
{
  TRandomGenerator r(11);
  for (int i = 0; i < 100000; ++i) {
    const uint32_t s = r.Stamp();
    ASSERT_NE(s, 0u);
    // The top bit stays clear, so a stamp also fits a positive int32_t.
    ASSERT_LE(s, 0x7FFFFFFFu);
  }
}

TEST(RandomGenerator, ASeedRepeatsTheSequenceAndGeneratorsAreIndependent)
{
  TRandomGenerator a(42), b(42), c(43);
  std::vector<int32_t> sa, sb, sc;
  for (int i = 0; i < 20; ++i) {
    sa.push_back(a.Random(1000000));
    sc.push_back(c.Random(1000000));
  }
  // Drawing from a third generator meanwhile does not disturb b's sequence.
  for (int i = 0; i < 20; ++i) {
    c.Random();
    sb.push_back(b.Random(1000000));
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  a.Seed(42);
  EXPECT_EQ(a.Random(1000000), sa[0]);
}

TEST(RandomGenerator, RandomizeLeavesTheFixedStart)
{
  TRandomGenerator fixed, clocked;
  clocked.Randomize();
  std::vector<int32_t> f, c;
  // Eight draws are compared because a single one could coincide by chance.
  for (int i = 0; i < 8; ++i) {
    f.push_back(fixed.Random(1 << 30));
    c.push_back(clocked.Random(1 << 30));
  }
  EXPECT_NE(f, c);
}

struct TRoundCase {
  double Value;
  int64_t Expected;
};

class RoundHalfEven : public testing::TestWithParam<TRoundCase> {};

TEST_P(RoundHalfEven, GoesToTheNearestAndHalvesToEven)
{
  EXPECT_EQ(Round(GetParam().Value), GetParam().Expected) << GetParam().Value;
}

// 2.5 and 3.5 go to 2 and 4, which tells half-to-even from half-up. The last value is stored
// exactly in a double and needs a 64-bit result.
INSTANTIATE_TEST_SUITE_P(Table, RoundHalfEven,
                         testing::Values(TRoundCase{0.5, 0}, TRoundCase{1.5, 2}, TRoundCase{2.5, 2},
                                         TRoundCase{3.5, 4}, TRoundCase{-0.5, 0}, TRoundCase{-1.5, -2},
                                         TRoundCase{-2.5, -2}, TRoundCase{2.4999, 2}, TRoundCase{2.5001, 3},
                                         TRoundCase{-2.5001, -3}, TRoundCase{7, 7}, TRoundCase{-7.2, -7},
                                         TRoundCase{1e12 + 0.5, 1000000000000}));

}  // namespace
