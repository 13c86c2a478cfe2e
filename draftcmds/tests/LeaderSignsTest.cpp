#include "draftcmds/signs/LeaderSigns.h"

#include "draft2d/elements/Annotation.h"
#include "draftcmds/tests/SignTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

class LeaderSigns : public TSignTest {
protected:
  void Kind1(const Pnt& P1, const Pnt& P2, const Pnt& P3, const TSignTexts& T)
  {
    FWrite.AllClear();
    BuildSpecznak1to18(FContext, 1, P1, P2, P3, 4, 0, T);
  }
};

TEST_F(LeaderSigns, EmptyTextsStillGiveTheLines)
{
  Kind1({-20, -20}, {0, 0}, {30, 2}, {});
  EXPECT_EQ("L2 4/0 (-20 -20)-(0 0)\n"
            "L2 0/0 (0 0)-(30 0)\n",
            Dump(FWrite));
  FWrite.AllClear();
  std::vector<std::string> lines;
  BuildPositionSign(FContext, true, {-10, -10}, {0, 0}, lines);
  EXPECT_EQ("L2 4/0 (-10 -10)-(0 0)\n", Dump(FWrite)); // the bar has no length
}

TEST_F(LeaderSigns, ShelvesSnapToTheNearerAxis)
{
  struct Case {
    Pnt P3, End;
  } cases[] = {
      {{10, 3}, {10, 0}}, {{3, 10}, {0, 10}}, {{5, 5}, {0, 5}}, {{-5, 5}, {0, 5}}, {{-7, -6}, {-7, 0}},
  };
  for (const Case& c : cases) {
    Kind1({-20, -20}, {0, 0}, c.P3, {});
    ASSERT_EQ(2, FWrite.Count());
    ExpectNear(c.End, Line(1).pl2);
    ExpectNear(c.End, FContext.KomPnt[3]);
  }
}

TEST_F(LeaderSigns, ShorterTextIsCentredUnderTheLongerOne)
{
  // Forward: the texts start near the knee.
  Kind1({-20, -20}, {0, 0}, {50, 0}, {"ABCD", "AB", "", ""});
  ASSERT_EQ(4, FWrite.Count());
  ExpectNear({12, 0}, Line(1).pl2); // the longer text plus 2 mm
  ExpectNear({2, 2}, Text(2).tp);
  ExpectNear({4.5, -7}, Text(3).tp); // top 2 mm under the shelf
  // Backward: they end near the knee.
  Kind1({20, -20}, {0, 0}, {-50, 0}, {"AB", "ABCD", "", ""});
  ExpectNear({-12, 0}, Line(1).pl2);
  ExpectNear({-9.5, 2}, Text(2).tp);
  ExpectNear({-12, -7}, Text(3).tp);
  // A vertical shelf has text 1 on its left, reading upwards.
  Kind1({-20, -20}, {0, 0}, {1, 40}, {"ABCD", "AB", "", ""});
  ExpectNear({0, 12}, Line(1).pl2);
  ExpectNear({-2, 2}, Text(2).tp);
  ExpectNear({7, 4.5}, Text(3).tp);
  EXPECT_NEAR(Pi / 2, Text(2).nakstr, 1e-12);
}

TEST_F(LeaderSigns, LeaderThroughTheTextZoneMovesTheTextsAlong)
{
  // The leader comes down at a slope of 2 through text 1's test segment at x = 2: the
  // clearance is |cot a| (h + 4) less the 2 mm already there.
  Kind1({10, 20}, {0, 0}, {50, 0}, {"ABCD", "", "", ""});
  ExpectNear({4.5, 2}, Text(2).tp);
  ExpectNear({14.5, 0}, Line(1).pl2);
  // At scale 2 every sheet length halves, the clearance with them.
  SetScale(2);
  Kind1({5, 10}, {0, 0}, {50, 0}, {"ABCD", "", "", ""});
  ExpectNear({2.25, 1}, Text(2).tp);
  ExpectNear({7.25, 0}, Line(1).pl2);
}

TEST_F(LeaderSigns, LeaderAlongTheShelfLineTakesNoClearance)
{
  // A vertical leader that runs onto a vertical shelf crosses text 1's test segment
  // with no slope: the positions stay finite and the shelf fits the text.
  Kind1({0, -20}, {0, 0}, {0, -50}, {"ABCD", "", "", ""});
  ASSERT_EQ(3, FWrite.Count());
  for (const Pnt& p : {Line(1).pl2, Text(2).tp}) {
    EXPECT_TRUE(std::isfinite(p.xp) && std::isfinite(p.yp));
  }
  ExpectNear({0, -12}, Line(1).pl2);
  ExpectNear({-2, -12}, Text(2).tp);
  // The same along a horizontal shelf.
  Kind1({20, 0}, {0, 0}, {50, 0}, {"ABCD", "", "", ""});
  ExpectNear({12, 0}, Line(1).pl2);
  ExpectNear({2, 2}, Text(2).tp);
}

TEST_F(LeaderSigns, TextsAlongTheLeader)
{
  const TSignTexts t{"A", "B", "EF", "GHI"};
  // From the lower right of the knee's forbidden sector: texts 3 and 4 are dropped.
  Kind1(Pnt{std::cos(100 * Pi / 180), std::sin(100 * Pi / 180)} * 30, {0, 0}, {40, 0}, t);
  EXPECT_EQ(4, FWrite.Count());
  // From the left: turned so as not to stand on their head, starting max(W3, W4) +
  // |P1P2| / 3 from the knee; text 3 above the leader, text 4 below it.
  Kind1({-30, -0.0}, {0, 0}, {40, 0.5}, t);
  ASSERT_EQ(6, FWrite.Count());
  const double l = 10 + W("GHI");
  ExpectNear({-l, 2}, Text(4).tp);
  ExpectNear({-l, -7}, Text(5).tp);
  EXPECT_NEAR(0, std::fmod(Text(4).nakstr, 2 * Pi), 1e-12);
  // From the lower right they read along the leader, a third of its length out.
  Kind1({30, -30}, {0, 0}, {40, 0}, t);
  ASSERT_EQ(6, FWrite.Count());
  const double r = std::sqrt(0.5);
  ExpectNear(Pnt{10 + 2 * r, -10 + 2 * r}, Text(4).tp);
  ExpectNear(Pnt{10 - 7 * r, -10 - 7 * r}, Text(5).tp);
  EXPECT_NEAR(1.75 * Pi, Text(4).nakstr, 1e-12);
  // Straight down is still on the turned side: the texts read upwards.
  Kind1({0, -30}, {0, 0}, {40, 0}, t);
  ASSERT_EQ(6, FWrite.Count());
  ExpectNear({-2, -l}, Text(4).tp);
  ExpectNear({7, -l}, Text(5).tp);
  EXPECT_NEAR(Pi / 2, Text(4).nakstr, 1e-12);
  // Kinds from 12 on have no texts along the leader.
  FWrite.AllClear();
  BuildSpecznak1to18(FContext, 12, {0, -30}, {0, 0}, {40, 0}, 4, 0, t);
  EXPECT_EQ(4, FWrite.Count());
}

TEST_F(LeaderSigns, LeaderNoteOfTheDrawingGenerator)
{
  // Without texts the shelf ends at EndCoord; OblWrite stays where it was.
  BuildLeaderText(FContext, FObl, 1, 1, 1, {0, -10}, {0, 0}, 25, 0, 0, "", "", 0);
  EXPECT_EQ(&FWrite, FModel.OblWrite);
  ASSERT_EQ(1, FObl.Count());
  const TSpecznak& s = At<TSpecznak>(FObl, 0);
  EXPECT_EQ(1, s.nomspc);
  ExpectNear({0, -10}, s.Tp);
  EXPECT_EQ("L2 0/0 (0 -10)-(0 0)\n"
            "L2 0/0 (0 0)-(25 0)\n",
            Dump(*s.Structur));
  // A leader from the lower left: a run-out of 1 past the gap.
  BuildLeaderText(FContext, FObl, 1, 1, 1, {-10, -10}, {0, 0}, 0, 0, 0, "ABCD", "", 0);
  EXPECT_EQ("L2 0/0 (-10 -10)-(0 0)\n"
            "L2 0/0 (0 0)-(13 0)\n"
            "T 'ABCD' (1 2) a=0 h=5\n",
            Dump(*At<TSpecznak>(FObl, 1).Structur));
  // From the lower right the text clears the leader: |cot a| (h + 4) + 3.
  BuildLeaderText(FContext, FObl, 1, 1, 1, {10, -10}, {0, 0}, 0, 0, 0, "ABCD", "", 0);
  EXPECT_EQ("L2 0/0 (10 -10)-(0 0)\n"
            "L2 0/0 (0 0)-(24 0)\n"
            "T 'ABCD' (12 2) a=0 h=5\n",
            Dump(*At<TSpecznak>(FObl, 2).Structur));
  // Leftwards, at twice the height: the text ends at the run-out.
  BuildLeaderText(FContext, FObl, 1, -1, 2, {10, -10}, {0, 0}, 0, 0, 0, "AB", "C", 0);
  EXPECT_EQ("L2 0/0 (10 -10)-(0 0)\n"
            "L2 0/0 (0 0)-(-16 0)\n"
            "T 'AB' (-14 2) a=0 h=10\n"
            "T 'C' (-14 -7) a=0 h=10\n",
            Dump(*At<TSpecznak>(FObl, 3).Structur));
  EXPECT_EQ(&FWrite, FModel.OblWrite);
}

TEST_F(LeaderSigns, PositionCalloutShelvesFollowEachOther)
{
  std::vector<std::string> lines{"12", "", "345"};
  BuildPositionSign(FContext, true, {-20, -5}, {0, 0}, lines);
  EXPECT_EQ(" ", lines[1]);
  EXPECT_EQ("L2 4/0 (-20 -5)-(0 0)\n"
            "T '12' (2 2) a=0 h=5\n"
            "L2 0/0 (0 0)-(9.5 0)\n"
            "T ' ' (2 -9) a=0 h=5\n"
            "L2 0/0 (0 -11)-(9.5 -11)\n"
            "T '345' (2 -20) a=0 h=5\n"
            "L2 0/0 (0 -22)-(9.5 -22)\n"
            "L2 0/0 (0 0)-(0 -22)\n",
            Dump(FWrite));
  // From the right the shelves run to the left and the texts end at the knee's side.
  FWrite.AllClear();
  lines = {"12"};
  BuildPositionSign(FContext, true, {20, -5}, {0, 0}, lines);
  EXPECT_EQ("L2 4/0 (20 -5)-(0 0)\n"
            "T '12' (-7 2) a=0 h=5\n"
            "L2 0/0 (0 0)-(-7 0)\n",
            Dump(FWrite));
}

TEST_F(LeaderSigns, CircleLeaderSign)
{
  BuildCircleLeaderSign(FContext, true, {0, 0}, {0, 5}, "AB", {60, 0}, {30, 40});
  EXPECT_EQ("C2 (0 0) 5\n"
            "L2 0/0 (3 4)-(30 40)\n"
            "L2 0/0 (30 40)-(37 0)\n"
            "T 'AB' (32 42) a=0 h=5\n",
            Dump(FWrite));
}

TEST_F(LeaderSigns, OutlineLeaderLeavesTheOutline)
{
  Pnt b{20, 10};
  const TOutline rect = BuildOutlineFrame(FContext, true, false, {0, 0}, b);
  ExpectNear({10, 5}, b);
  ASSERT_EQ(4, FWrite.Count());
  Pnt s{10, 5};
  // K inside: refused, nothing added, S kept.
  EXPECT_FALSE(BuildOutlineLeader(FContext, nullptr, true, rect, s, {5, 5}));
  EXPECT_EQ(4, FWrite.Count());
  ExpectNear({10, 5}, s);
  EXPECT_TRUE(BuildOutlineLeader(FContext, nullptr, true, rect, s, {40, 10}));
  ExpectNear({20, 5 + 5.0 / 3}, s);
  ExpectNear({40, 10}, Line(4).pl2);
  // A slot higher than wide is closed by half circles at top and bottom.
  FWrite.AllClear();
  b = {10, 30};
  const TOutline slot = BuildOutlineFrame(FContext, true, true, {0, 0}, b);
  EXPECT_EQ("L2 0/0 (0 0)-(0 30)\n"
            "A2 (0 30)-(10 30) c(5 30) cw\n"
            "L2 0/0 (10 30)-(10 0)\n"
            "A2 (10 0)-(0 0) c(5 0) cw\n",
            Dump(FWrite));
  s = {5, 15};
  EXPECT_TRUE(BuildOutlineLeader(FContext, nullptr, true, slot, s, {5, 60}));
  ExpectNear({5, 35}, s);
}

} // namespace
