/*
 * Checks the geometry behind fastener placement with tables of cases: which edge of a box a joint
 * runs along, and where the fasteners sit on it. A pair of sides is turned into an axis and an
 * alignment, these pick an edge as a segment, and the position calculators fill a list with points
 * along such a segment. The position tests share one helper that builds the layout settings and
 * another that compares distances within a tolerance. Segments mostly start at the origin along X,
 * so a point's x is its distance from the start. The calculators replace what the list held
 * before.
 */
#include "boxes/BoxRange.h"
#include "boxes/BoxSetupFastener.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TBoxSetupFastener Layout(double OffsetSide, double Step, int Main, int Additional = 0)
{
  TBoxSetupFastener f;
  // Defaults have to come first, since the lines below override part of them. The "after" counts
  // keep their defaults, which do not matter while the joint counts as short.
  f.SetDefaults();
  f.OffsetSide = OffsetSide;
  f.Step = Step;
  f.SizeInter = 1e9; // every joint counts as short: the "before" counts apply
  f.FastMainCountBefore = Main;
  f.FastAdditionalCountBefore = Additional;
  return f;
}

// Distances of the positions from the start of a segment along X.
std::vector<double> XOf(const TVectorList& L)
{
  std::vector<double> r;
  for (int i = 0; i < L.Count(); ++i)
    r.push_back(L[i].x);
  return r;
}

void ExpectNear(const std::vector<double>& Got, const std::vector<double>& Want)
{
  // Stops before the loop could index past the shorter list. It leaves only this helper, so the
  // calling test goes on with its next case.
  ASSERT_EQ(Got.size(), Want.size());
  for (size_t i = 0; i < Got.size(); ++i)
    EXPECT_NEAR(Got[i], Want[i], 1e-9) << "position " << i;
}

const TRange3d Seg500 = TRange3d::Create({0, 0, 0}, {500, 0, 0});

} // namespace

TEST(BoxRange, AlignVectorTable)
{
  struct TCase {
    TBoxSideSet Sides;
    TBoxAxis Axis;
    TBoxAlign Align;
  };
  // The facade is treated like the front. The last two rows, opposite sides and an empty set, name
  // no single edge and fall back to the Y axis at top left.
  const TCase cases[] = {
      {{bsLeft, bsBack}, bAxisY, baTopLeft},       {{bsRight, bsBack}, bAxisY, baTopRight},
      {{bsLeft, bsFront}, bAxisY, baBottomLeft},   {{bsRight, bsFront}, bAxisY, baBottomRight},
      {{bsLeft, bsFacade}, bAxisY, baBottomLeft},  {{bsLeft, bsBottom}, bAxisZ, baBottomLeft},
      {{bsRight, bsBottom}, bAxisZ, baBottomRight}, {{bsBack, bsBottom}, bAxisX, baBottomLeft},
      {{bsFront, bsBottom}, bAxisX, baBottomRight}, {{bsFacade, bsBottom}, bAxisX, baBottomRight},
      {{bsTop, bsBottom}, bAxisY, baTopLeft},      {{}, bAxisY, baTopLeft},
  };
  for (const TCase& c : cases) {
    // No case expects bNone, so a call that left the axis unset would fail.
    TBoxAxis axis = bNone;
    TBoxAlign align = baBottomRight;
    TBoxRange::GetAlignVector(c.Sides, axis, align);
    EXPECT_EQ(axis, c.Axis);
    EXPECT_EQ(align, c.Align);
  }
}

TEST(BoxRange, EdgesOfABox)
{
  const TRange3d box = TRange3d::Create({1, 2, 3}, {10, 20, 30});
  struct TCase {
    TBoxAxis Axis;
    TBoxAlign Align;
    TVector3d Min, Max;
  };
  // What the alignment means depends on the axis. Along X, top is the high y and left the low z;
  // along Y, left is the low x and top the low z; along Z, left is the low x and top the high y.
  // An axis outside these three gives a range of zeros.
  const TCase cases[] = {
      {bAxisX, baTopLeft, {1, 20, 3}, {10, 20, 3}},     {bAxisX, baTopRight, {1, 20, 30}, {10, 20, 30}},
      {bAxisX, baBottomLeft, {1, 2, 3}, {10, 2, 3}},    {bAxisX, baBottomRight, {1, 2, 30}, {10, 2, 30}},
      {bAxisY, baTopLeft, {1, 2, 3}, {1, 20, 3}},       {bAxisY, baTopRight, {10, 2, 3}, {10, 20, 3}},
      {bAxisY, baBottomLeft, {1, 2, 30}, {1, 20, 30}},  {bAxisY, baBottomRight, {10, 2, 30}, {10, 20, 30}},
      {bAxisZ, baTopLeft, {1, 20, 3}, {1, 20, 30}},     {bAxisZ, baTopRight, {10, 20, 3}, {10, 20, 30}},
      {bAxisZ, baBottomLeft, {1, 2, 3}, {1, 2, 30}},    {bAxisZ, baBottomRight, {10, 2, 3}, {10, 2, 30}},
      {bAxis_X, baTopLeft, {0, 0, 0}, {0, 0, 0}},       {bNone, baBottomRight, {0, 0, 0}, {0, 0, 0}},
  };
  for (const TCase& c : cases) {
    const TRange3d e = TBoxRange::GetEdge(box, c.Axis, c.Align);
    EXPECT_TRUE(e.Min == c.Min && e.Max == c.Max) << int(c.Axis) << " " << int(c.Align);
  }
  // The facade counts as the front.
  const TRange3d a = TBoxRange::GetEdgePlanes(box, {bsRight, bsFacade});
  // Both lookups combined: right and front give axis Y at bottom right, so x stays at 10, z at 30,
  // and y runs from 2 to 20.
  const TRange3d b = TBoxRange::GetEdgePlanes(box, {bsRight, bsFront});
  EXPECT_TRUE(a.Min == b.Min && a.Max == b.Max);
  EXPECT_TRUE(b.Min == TVector3d(10, 2, 30) && b.Max == TVector3d(10, 20, 30));

  // Unlike GetEdge this gives a whole face: the lower one for X, where y stays at 2, and the left
  // one for Y, where x stays at 1. For Z the box comes back unchanged.
  const TRange3d lower = TBoxRange::GetEdgeRange(box, bAxisX);
  EXPECT_TRUE(lower.Min == box.Min && lower.Max == TVector3d(10, 2, 30));
  const TRange3d left = TBoxRange::GetEdgeRange(box, bAxisY);
  EXPECT_TRUE(left.Min == box.Min && left.Max == TVector3d(1, 20, 30));
  const TRange3d same = TBoxRange::GetEdgeRange(box, bAxisZ);
  EXPECT_TRUE(same.Min == box.Min && same.Max == box.Max);
}

TEST(BoxSetupFastCalcPos, MainPositions)
{
  struct TCase {
    double Length, OffsetSide, Step;
    int Count;
    std::vector<double> Want;
  };
  // The span is the number of whole steps that fit, and the rest is shared between the ends: 500 /
  // 32 gives 15 steps, or 480, leaving 10 on each side. Inner positions divide the span evenly and
  // need not fall on a step: 250 is 7.5 steps from 10.
  const TCase cases[] = {
      {500, 0, 32, 3, {10, 250, 490}},        // span 480 of 15 steps, centred
      {500, 0, 0, 3, {}},                     // no step: no position
      {500, 0, 0.0005, 3, {}},                // below the tolerance counts as none
      {100, 0, 32, 9, {2, 34, 66, 98}},       // count reduced to Trunc(100 / 32) + 1
      {500, 50, 32, 1, {250}},                // one in the middle
      {500, 50, 32, 2, {58, 442}},            // 400 left: span 384 of 12 steps
      {500, 50, 32, 0, {}},
      {500, 50, 32, -2, {}},
  };
  for (const TCase& c : cases) {
    TVectorList list;
    list.Add({7, 7, 7}); // cleared first
    TBoxSetupFastCalcPos::GetFastMainPositions(TRange3d::Create({0, 0, 0}, {c.Length, 0, 0}), list, false,
                                               Layout(c.OffsetSide, c.Step, c.Count));
    SCOPED_TRACE(c.Length);
    ExpectNear(XOf(list), c.Want);
  }
  // Reversed segment: positions run from Min towards Max.
  TVectorList list;
  // Min is the larger y here and the range must keep it that way, so the first position is 10 away
  // from 500.
  TBoxSetupFastCalcPos::GetFastMainPositions(TRange3d::Create({0, 500, 0}, {0, 0, 0}), list, false,
                                             Layout(0, 32, 3));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_NEAR(list[0].y, 490, 1e-9);
  EXPECT_NEAR(list[2].y, 10, 1e-9);
}

TEST(BoxSetupFastCalcPos, AdditionalNextToMainOnes)
{
  // A 500 long joint, 10 kept free at each end, step 32: one main fastener sits at 250,
  // two at 10 and 490, three at 10, 250 and 490.
  struct TCase {
    int Main, Additional;
    std::vector<double> Want;
  };
  // Additional fasteners keep clear of the main ones by one step. With two main ones at 10 and
  // 490, two additional ones go to 10 + 32 = 42 and 490 - 32 = 458, and a third goes to the
  // middle. Combinations that have no rule, such as 3/4 and 4/1, give an empty list.
  const TCase cases[] = {
      {0, 2, {10, 490}}, // no main one: the additional count laid out alone
      {1, 1, {218}},     // one step before the main one
      {1, 2, {10, 490}},
      {1, 3, {10, 490, 218}}, // two laid out, then one before the main one
      {2, 1, {250}},
      {2, 2, {42, 458}},
      {2, 3, {42, 458, 250}},
      {3, 1, {218}},
      {3, 2, {42, 458}},
      {3, 3, {42, 218, 458}},
      {3, 4, {}},
      {3, 0, {}},
      {4, 1, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Main << "/" << c.Additional);
    const TBoxSetupFastener f = Layout(10, 32, c.Main, c.Additional);
    TVectorList list;
    list.Add({7, 7, 7});
    TBoxSetupFastCalcPos::GetFastAddPositions(Seg500, list, f);
    ExpectNear(XOf(list), c.Want);
  }
  // The three-additional case leaves the layout as it was.
  TBoxSetupFastener f = Layout(10, 32, 1, 3);
  TVectorList list;
  TBoxSetupFastCalcPos::GetFastAddPositions(Seg500, list, f);
  // This case lays out two fasteners although three are set, so the caller's counts must come
  // through unchanged.
  EXPECT_EQ(f.FastAdditionalCountBefore, 3);
  EXPECT_EQ(f.FastAdditionalCountAfter, 0);
}

TEST(BoxSetupFastCalcPos, FacadeGrid)
{
  TVectorList list;
  TBoxSetupFastCalcPos::GetFastFacadePositions(TRange3d::Create({0, 0, 5}, {500, 100, 5}), list, Layout(0, 32, 2),
                                               Layout(0, 32, 1), false);
  // X: span 480 -> 10 and 490; Y: one in the middle, 50.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_TRUE(list[0] == TVector3d(10, 50, 5));
  EXPECT_TRUE(list[1] == TVector3d(490, 50, 5));
  // The list still holds the two points from the call above. A zero step gives no position along
  // Y, so there is nothing to pair with X and the list ends up empty.
  TBoxSetupFastCalcPos::GetFastFacadePositions(TRange3d::Create({0, 0, 5}, {500, 100, 5}), list, Layout(0, 32, 2),
                                               Layout(0, 0, 1), false);
  EXPECT_EQ(list.Count(), 0);
}

TEST(BoxSetupFastCalcPos, ThinBottomPositions)
{
  struct TCase {
    double Length, OffsetSide;
    std::vector<double> Want;
  };
  // OffsetSide acts as the wanted gap here: 600 / 250 gives two whole gaps, each widened to 300,
  // hence three positions including both ends. With 700 not even one gap fits, leaving a single
  // position in the middle. The step of 32 and the count of 2 have no effect.
  const TCase cases[] = {
      {600, 250, {0, 300, 600}},
      {600, 300, {0, 300, 600}},
      {600, 700, {300}},
      {600, 0, {}},     // no gap to divide by: no position
      {600, -50, {}},
  };
  for (const TCase& c : cases) {
    TBoxSetupFastener f = Layout(c.OffsetSide, 32, 2);
    TVectorList list;
    list.Add({1, 1, 1});
    TBoxSetupFastCalcPos::GetFastBottomDVPPositions(TRange3d::Create({0, 0, 0}, {c.Length, 0, 0}), list, f);
    SCOPED_TRACE(c.OffsetSide);
    ExpectNear(XOf(list), c.Want);
  }
}
