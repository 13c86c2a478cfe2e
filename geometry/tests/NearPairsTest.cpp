#include "geometry/NearPairs.h"

#include "geometry/tests/ContourCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Reach = 4 * Eps;

std::vector<TElemBox> BoxesOf(const T2DElemList& list)
{
  std::vector<TElemBox> boxes;
  for (int i = 0; i < list.Count(); ++i) {
    boxes.push_back(ElemBoxOf(*list[i], 2 * Eps));
  }
  return boxes;
}

double PointToSegment(const T2DPoint& p, const T2DPoint& a, const T2DPoint& b)
{
  const T2DPoint d = b - a;
  const double len2 = d * d;
  const double t = len2 > 0 ? std::clamp(((p - a) * d) / len2, 0.0, 1.0) : 0.0;
  return PointDistance2D(p, a + d * t);
}

// The distance between two segments: none where they cross, else the least from an
// end of one to the other.
double SegmentDistance(const T2DLine& a, const T2DLine& b)
{
  const T2DPoint da = a.Pos2 - a.Pos1, db = b.Pos2 - b.Pos1;
  const double s1 = da / (b.Pos1 - a.Pos1), s2 = da / (b.Pos2 - a.Pos1);
  const double s3 = db / (a.Pos1 - b.Pos1), s4 = db / (a.Pos2 - b.Pos1);
  if (s1 * s2 < 0 && s3 * s4 < 0) {
    return 0;
  }
  return std::min({PointToSegment(a.Pos1, b.Pos1, b.Pos2), PointToSegment(a.Pos2, b.Pos1, b.Pos2),
                   PointToSegment(b.Pos1, a.Pos1, a.Pos2), PointToSegment(b.Pos2, a.Pos1, a.Pos2)});
}

struct TPairsCase {
  std::string name;
  std::function<void(T2DElemList&, T2DElemList&)> build;
};

void PrintTo(const TPairsCase& c, std::ostream* os) { *os << c.name; }

void Parallel(T2DElemList& list, int n, bool upright, double shift)
{
  for (int i = 0; i < n; ++i) {
    const double at = i + shift;
    if (upright) {
      list.AddLine(at, -1, at, n + 1);
    } else {
      list.AddLine(-1, at, n + 1, at);
    }
  }
}

// A zigzag whose corners lie at heights the bands halve to (multiples of 8 up to 64).
void Zigzag(T2DElemList& list, double dx)
{
  std::vector<T2DPoint> pts;
  for (int i = 0; i <= 8; ++i) {
    pts.push_back({dx + (i % 2 == 0 ? 0 : 3), 8.0 * i});
  }
  for (int i = 8; i >= 0; --i) {
    pts.push_back({dx + 20 + (i % 2 == 0 ? 0 : 3), 8.0 * i});
  }
  ContourCases::AddPolyline(list, pts);
}

const std::vector<TPairsCase>& PairsCases()
{
  using namespace ContourCases;
  static const std::vector<TPairsCase> cases = {
      {"SlantedTeeth",
       [](T2DElemList& a, T2DElemList& b) {
         AddStar(a, 3000, 100, 96, {0, 0}, 0, 7);
         AddStar(b, 3000, 100, 96, {0.01, 0.02}, 2 * Pi / 3000, 8);
       }},
      {"SlantedTeethJustOff",
       [](T2DElemList& a, T2DElemList& b) {
         AddStar(a, 3000, 100, 96, {0, 0}, 0, 7);
         AddStar(b, 3000, 100, 96, {0.6 * Reach, 0.6 * Reach}, 0, 7);
       }},
      // Long lines side by side, and short ones ending within the reach of their
      // middles but farther off than that along the bands.
      {"EndsNearMiddles",
       [](T2DElemList& a, T2DElemList& b) {
         const double off = 0.9 * Reach * std::sqrt(2.0);
         for (int i = 0; i < 200; ++i) {
           a.AddLine(i, 0, i + 100, 100);
           b.AddLine(i + 50 + off, 50, i + 50.4 + off, 49.6);
         }
       }},
      // Upright lines broken just below and just above the height the bands are
      // halved at first: the ends across it are within the reach.
      {"EndsAcrossAHalving",
       [](T2DElemList& a, T2DElemList& b) {
         for (int i = 0; i < 100; ++i) {
           for (const double dx : {0.0, 0.3 * Reach}) {
             T2DElemList& list = dx == 0 ? a : b;
             list.AddLine(i + dx, 0, i + dx, 32 - 0.4 * Reach);
             list.AddLine(i + dx, 32 + 0.4 * Reach, i + dx, 64);
           }
         }
       }},
      {"CopyJustOff",
       [](T2DElemList& a, T2DElemList& b) {
         AddNGon(a, 500, 50, {0, 0}, 0, 0.05, 3);
         AddNGon(b, 500, 50, {0.9 * Reach, 0.3 * Reach}, 0, 0.05, 3);
       }},
      {"LevelAcrossUpright",
       [](T2DElemList& a, T2DElemList& b) {
         Parallel(a, 40, true, 0);
         Parallel(b, 40, false, 0.5);
       }},
      // Every line at one height: the bands have no height to halve.
      {"AllAtOneHeight",
       [](T2DElemList& a, T2DElemList& b) {
         for (int i = 0; i < 50; ++i) {
           a.AddLine(2 * i, 0, 2 * i + 1.5, 0);
           b.AddLine(2 * i + 1, 0, 2 * i + 2.5, 0);
         }
       }},
      {"SharedStretch",
       [](T2DElemList& a, T2DElemList& b) { BuildPair(EPairKind::Touching, 400, 1, a, b); }},
      {"CornersAtBandEdges",
       [](T2DElemList& a, T2DElemList& b) {
         Zigzag(a, 0);
         Zigzag(b, 0.5 * Reach);
       }},
  };
  return cases;
}

class NearPairs : public ::testing::TestWithParam<TPairsCase> {};

// Every pair within the reach is found, every pair found has boxes that meet, and the
// lists are ascending, each pair once, the same both ways round.
TEST_P(NearPairs, FindEveryPairWithinReach)
{
  T2DElemList red, blue;
  GetParam().build(red, blue);
  const std::vector<TElemBox> redBoxes = BoxesOf(red), blueBoxes = BoxesOf(blue);
  TNearPairs pairs;
  ASSERT_TRUE(pairs.Find(red, redBoxes, blue, blueBoxes, Reach, size_t{1} << 30));
  std::vector<std::vector<int>> ofBlue(static_cast<size_t>(blue.Count()));
  int within = 0;
  for (int i = 0; i < red.Count(); ++i) {
    const auto near = pairs.NearRed(i);
    ASSERT_TRUE(std::is_sorted(near.begin(), near.end())) << "red " << i;
    ASSERT_TRUE(std::adjacent_find(near.begin(), near.end()) == near.end()) << "red " << i;
    for (const int j : near) {
      ASSERT_TRUE(ElemBoxesMeet(redBoxes[static_cast<size_t>(i)], blueBoxes[static_cast<size_t>(j)]));
      ofBlue[static_cast<size_t>(j)].push_back(i);
    }
    for (int j = 0; j < blue.Count(); ++j) {
      if (!ElemBoxesMeet(redBoxes[static_cast<size_t>(i)], blueBoxes[static_cast<size_t>(j)]) ||
          SegmentDistance(red[i]->AsLine(), blue[j]->AsLine()) > Reach) {
        continue;
      }
      ++within;
      ASSERT_TRUE(std::binary_search(near.begin(), near.end(), j)) << "red " << i << " blue " << j;
    }
  }
  EXPECT_GT(within, 0);
  for (int j = 0; j < blue.Count(); ++j) {
    const auto near = pairs.NearBlue(j);
    ASSERT_EQ(std::vector<int>(near.begin(), near.end()), ofBlue[static_cast<size_t>(j)]) << "blue " << j;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NearPairs, ::testing::ValuesIn(PairsCases()),
                         [](const ::testing::TestParamInfo<TPairsCase>& info) { return info.param.name; });

// Short slanted lines side by side, each of one outline between two of the other and
// farther off than the reach: their boxes meet by the dozen, their lines never come near.
TEST(NearPairs, LeaveOutLinesWhollyBesideEachOther)
{
  T2DElemList red, blue;
  for (int i = 0; i < 60; ++i) {
    const double x = 0.1 * i;
    red.AddLine(x, 0, x + 1, 1);
    blue.AddLine(x + 0.05, 0, x + 1.05, 1);
  }
  // And one pair that crosses.
  red.AddLine(10, 0, 11, 1);
  blue.AddLine(11, 0, 10, 1);
  const std::vector<TElemBox> redBoxes = BoxesOf(red), blueBoxes = BoxesOf(blue);
  TNearPairs pairs;
  ASSERT_TRUE(pairs.Find(red, redBoxes, blue, blueBoxes, Reach, size_t{1} << 30));
  EXPECT_EQ(pairs.Count(), 1u);
  const auto near = pairs.NearRed(60);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0], 60);
}

// Boxes of all sizes, some level or upright (no width across), some spanning the
// whole region, some sharing an edge exactly: every meeting pair is found, none else.
TEST(NearPairs, FindEveryPairOfMeetingBoxes)
{
  std::mt19937_64 gen(11);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); };
  for (const int n : {1, 7, 60, 700}) {
    std::vector<TElemBox> sets[2];
    for (std::vector<TElemBox>& boxes : sets) {
      for (int i = 0; i < n; ++i) {
        const T2DPoint c{uniform(-50, 50), uniform(-50, 50)};
        const double kind = uniform(0, 1);
        const T2DPoint h = kind < 0.1   ? T2DPoint{0, uniform(0, 5)}
                           : kind < 0.2 ? T2DPoint{uniform(0, 5), 0}
                           : kind < 0.25 ? T2DPoint{60, 60}
                                         : T2DPoint{uniform(0, 3), uniform(0, 3)};
        boxes.push_back({c - h, c + h});
      }
      boxes.push_back({{-10, -10}, {0, 0}});  // meets the next set's copy at an edge
      boxes.push_back({{0, 0}, {10, 10}});
    }
    TNearPairs pairs;
    ASSERT_EQ(pairs.FindMeetingBoxes(sets[0], sets[1]), TNearPairs::EBoxPairs::Found) << n;
    for (size_t i = 0; i < sets[0].size(); ++i) {
      std::vector<int> expected;
      for (size_t j = 0; j < sets[1].size(); ++j) {
        if (ElemBoxesMeet(sets[0][i], sets[1][j])) {
          expected.push_back(static_cast<int>(j));
        }
      }
      const auto near = pairs.NearRed(static_cast<int>(i));
      ASSERT_EQ(std::vector<int>(near.begin(), near.end()), expected) << n << " red " << i;
    }
  }
  // Apart, one box a point, and not finite.
  TNearPairs pairs;
  ASSERT_EQ(pairs.FindMeetingBoxes({{{0, 0}, {1, 1}}}, {{{2, 2}, {3, 3}}}), TNearPairs::EBoxPairs::Found);
  EXPECT_TRUE(pairs.NearRed(0).empty());
  ASSERT_EQ(pairs.FindMeetingBoxes({{{0, 0}, {1, 1}}}, {{{1, 1}, {1, 1}}}), TNearPairs::EBoxPairs::Found);
  EXPECT_EQ(pairs.NearBlue(0).size(), 1u);
  EXPECT_EQ(pairs.FindMeetingBoxes({{{0, 0}, {HUGE_VAL, 1}}}, {{{1, 1}, {1, 1}}}), TNearPairs::EBoxPairs::NotFinite);
}

// Pairs left out go from both sides; the rest keep their order, and each blue's reds
// stay ascending.
TEST(NearPairs, LeaveOutFromBothSides)
{
  std::mt19937_64 gen(5);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); };
  std::vector<TElemBox> sets[2];
  for (std::vector<TElemBox>& boxes : sets) {
    for (int i = 0; i < 300; ++i) {
      const T2DPoint c{uniform(-20, 20), uniform(-20, 20)};
      const T2DPoint h{uniform(0, 3), uniform(0, 3)};
      boxes.push_back({c - h, c + h});
    }
  }
  TNearPairs pairs;
  ASSERT_EQ(pairs.FindMeetingBoxes(sets[0], sets[1]), TNearPairs::EBoxPairs::Found);
  auto apart = [](int r, int b) { return (r * 7 + b) % 3 == 0; };
  std::vector<std::vector<int>> kept(sets[0].size());
  size_t left = 0;
  for (size_t r = 0; r < sets[0].size(); ++r) {
    for (const int b : pairs.NearRed(static_cast<int>(r))) {
      if (!apart(static_cast<int>(r), b)) {
        kept[r].push_back(b);
      }
    }
    left += kept[r].size();
  }
  ASSERT_GT(left, 300u);
  pairs.LeaveOut(apart);
  std::vector<std::vector<int>> ofBlue(sets[1].size());
  for (size_t r = 0; r < sets[0].size(); ++r) {
    const auto near = pairs.NearRed(static_cast<int>(r));
    ASSERT_EQ(std::vector<int>(near.begin(), near.end()), kept[r]) << "red " << r;
    for (const int b : kept[r]) {
      ofBlue[static_cast<size_t>(b)].push_back(static_cast<int>(r));
    }
  }
  for (size_t b = 0; b < sets[1].size(); ++b) {
    const auto near = pairs.NearBlue(static_cast<int>(b));
    ASSERT_EQ(std::vector<int>(near.begin(), near.end()), ofBlue[b]) << "blue " << b;
  }
  pairs.LeaveOut([](int, int) { return true; });
  EXPECT_TRUE(pairs.NearRed(0).empty());
  EXPECT_TRUE(pairs.NearBlue(0).empty());
}

// Long teeth side by side meet some hundred boxes each: crowded, nothing found; the
// boxes of two n-gons a handful each.
TEST(NearPairs, TellCrowdedBoxes)
{
  using namespace ContourCases;
  T2DElemList teeth[2], gons[2];
  BuildPair(EPairKind::Stars, 5000, 1, teeth[0], teeth[1]);
  BuildPair(EPairKind::NGons, 5000, 1, gons[0], gons[1]);
  TNearPairs pairs;
  EXPECT_EQ(pairs.FindMeetingBoxes(BoxesOf(teeth[0]), BoxesOf(teeth[1]), 12), TNearPairs::EBoxPairs::Crowded);
  EXPECT_TRUE(pairs.NearRed(0).empty());
  EXPECT_EQ(pairs.FindMeetingBoxes(BoxesOf(gons[0]), BoxesOf(gons[1]), 12), TNearPairs::EBoxPairs::Found);
  EXPECT_EQ(pairs.FindMeetingBoxes(BoxesOf(teeth[0]), BoxesOf(teeth[1])), TNearPairs::EBoxPairs::Found);
}

// Crowded exactly from the mean count of blue boxes the 64 sampled red ones meet, whether
// the grid is made first (small boxes) or not (boxes taking many cells each).
TEST(NearPairs, TellCrowdedBoxesAtTheSampleMean)
{
  using namespace ContourCases;
  for (const bool teeth : {true, false}) {
    T2DElemList a, b;
    if (teeth) {
      BuildPair(EPairKind::Stars, 5000, 1, a, b);
    } else {
      AddNGon(a, 5000, 50, {0, 0}, 0, 0.05, 3);
      AddNGon(b, 5000, 50, {0.01, 0}, 0, 0.05, 3);
    }
    const std::vector<TElemBox> red = BoxesOf(a), blue = BoxesOf(b);
    size_t met = 0;
    for (size_t k = 0; k < 64; ++k) {
      const size_t i = k * red.size() / 64;
      if (k > 0 && i == (k - 1) * red.size() / 64) {
        continue;
      }
      for (const TElemBox& box : blue) {
        met += ElemBoxesMeet(red[i], box) ? 1 : 0;
      }
    }
    const int mean = static_cast<int>(met / 64);
    ASSERT_GE(mean, 1) << teeth;
    TNearPairs pairs;
    EXPECT_EQ(pairs.FindMeetingBoxes(red, blue, mean), TNearPairs::EBoxPairs::Crowded) << teeth;
    EXPECT_EQ(pairs.FindMeetingBoxes(red, blue, mean + 1), TNearPairs::EBoxPairs::Found) << teeth;
  }
}

TEST(NearPairs, RefuseWhatTheBandsCannotOrder)
{
  T2DElemList square;
  square.AddRectangle(0, 0, 10, 10);
  T2DElemList withArc;
  withArc.AddLine(0, 0, 10, 0);
  withArc.AddArc(T2DPoint{10, 0}, T2DPoint{0, 0}, T2DPoint{5, 0}, true);
  // Two lines of one list crossing inside the band the other list's line makes.
  T2DElemList cross, level;
  cross.AddLine(0, 0, 10, 10);
  cross.AddLine(10, 0, 0, 10);
  level.AddLine(-5, 5, 15, 5.1);
  struct TCase {
    const char* name;
    const T2DElemList& red;
    const T2DElemList& blue;
    size_t budget;
  };
  for (const TCase& c : {TCase{"an arc", withArc, square, 1000}, TCase{"crossing lines", cross, level, 1000},
                         TCase{"over budget", square, square, 3}}) {
    TNearPairs pairs;
    EXPECT_FALSE(pairs.Find(c.red, BoxesOf(c.red), c.blue, BoxesOf(c.blue), Reach, c.budget)) << c.name;
    EXPECT_TRUE(pairs.NearRed(0).empty()) << c.name;
  }
  // The same lines the other way round, with room: found.
  TNearPairs pairs;
  ASSERT_TRUE(pairs.Find(level, BoxesOf(level), square, BoxesOf(square), Reach, 1000));
  EXPECT_EQ(std::vector<int>(pairs.NearRed(0).begin(), pairs.NearRed(0).end()), (std::vector<int>{1, 3}));
}

}  // namespace
