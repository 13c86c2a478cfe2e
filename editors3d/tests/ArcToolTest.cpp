// The arc tool in its four modes, with typed radius, angle and length.
#include "editors3d/tests/StretchTestSupport.h"

#include "editors3d/contour/ArcTool.h"

#include <numbers>

namespace {

// Drives the arc tool through faked buttons, typed fields and mouse picks, then checks its
// preview, its fields and what reaches the contour. Each test gets its tool from Begin, feeds
// points with Pick or PointAt, and compares the element and step counts with those taken
// beforehand. Tests that loop over whole constructions take the fixture down and set it up again
// between cases, so the tool pointer must be fetched anew from Begin each time.
constexpr double Pi = std::numbers::pi;

class ArcToolTest : public StretchFixture {
protected:
  // Presses the mode button only when the tool has not opened in the wanted mode already. A failed
  // cast is reported but does not stop the test, hence the null check before the tool is used; the
  // result can then be null.
  TAddArcSubAction* Begin(TAddArcMode Mode)
  {
    StartWith([](T2DElemList& L) { L.AddLine(-50, -50, -40, -50); });
    Editor->AddArc();
    auto* tool = dynamic_cast<TAddArcSubAction*>(Editor->ChildAction());
    EXPECT_NE(tool, nullptr);
    if (tool && Mode != tool->Mode())
      AsFake(tool->ModeButton(Mode))->Press();
    return tool;
  }
  // Relies on new elements being appended, so check that the count has grown before reading it. On
  // an empty contour the index would be -1.
  const T2DElement& Last() const { return *Elem(Count() - 1); }
};

TEST_F(ArcToolTest, ThreePointsGiveTheArcThroughThemOrNothingOnALine)
{
  // The middle points at y 10 and y -10 lie on one circle, centre (10, 0) and radius 10, so the
  // first two cases bend to opposite sides. In the last case the third point falls back on the
  // first.
  const struct {
    T2DPoint P[3];
    T2DElementType Added;  // etUnknown: nothing
  } cases[] = {
      {{{0, 0}, {10, 10}, {20, 0}}, etArc},
      {{{0, 0}, {10, -10}, {20, 0}}, etArc},
      {{{0, 0}, {10, 0}, {20, 0}}, etUnknown},
      {{{0, 0}, {20, 0}, {0, 0}}, etCircle},
  };
  for (const auto& c : cases) {
    // Gives each case its own label: 10 + 100 * 20 = 2010, then 1990, 2000 and 0.
    SCOPED_TRACE(c.P[1].y + 100 * c.P[2].x);
    TAddArcSubAction* tool = Begin(aam3Point);
    const int count = Count(), steps = Steps();
    Pick(c.P[0]);
    Pick(c.P[1]);
    PointAt(c.P[2]);
    ASSERT_NE(tool->Preview(), nullptr);
    // Three points on a line still have a preview, but as a straight line; the third pick then
    // adds neither an element nor a step.
    if (c.Added == etUnknown) {
      EXPECT_TRUE(tool->Preview()->IsLine());
    }
    Pick(c.P[2]);
    if (c.Added == etUnknown) {
      EXPECT_EQ(Count(), count);
      EXPECT_EQ(Steps(), steps);
    } else {
      ASSERT_EQ(Count(), count + 1);
      EXPECT_EQ(Steps(), steps + 1);
      EXPECT_EQ(Last().ElType(), c.Added);
    }
    // The ends keep the order of the picks: Pos1 is the first point and Pos2 the third, whichever
    // way the arc bends.
    if (c.Added == etArc) {
      EXPECT_TRUE(ArcPasses(Last().AsArc(), c.P[1]));
      EXPECT_TRUE(Near(Last().AsArc().Pos1, c.P[0]));
      EXPECT_TRUE(Near(Last().AsArc().Pos2, c.P[2]));
    }
    if (c.Added == etCircle) {
      // The full circle on the diameter P0 P1.
      EXPECT_TRUE(Near(Last().AsCircle().Center, {10, 0}));
      EXPECT_NEAR(Last().AsCircle().CirRadius, 10, 1e-9);
    }
    TearDown();
    SetUp();
  }
}

// The first pick is the centre and the second the start, which fixes the radius at 30. The cursor
// runs at distance 20, so it gives the direction alone.
TEST_F(ArcToolTest, TheCentreModeFollowsTheCursorOnceRoundWithoutJumping)
{
  TAddArcSubAction* tool = Begin(aamCenter2Points);
  Pick({0, 0});
  Pick({30, 0});
  for (int a = 10; a <= 350; a += 10) {
    SCOPED_TRACE(a);
    PointAt(PolarPoint2D({0, 0}, 20, a * Pi / 180));
    ASSERT_NE(tool->Preview(), nullptr);
    ASSERT_TRUE(tool->Preview()->IsArc());
    const T2DArc& arc = tool->Preview()->AsArc();
    // Past 180 degrees the short way would be clockwise: at 190 it would measure 170. The arc must
    // stay counterclockwise and show 190, which is why the cursor goes round in small steps.
    EXPECT_TRUE(arc.ArcDir);
    EXPECT_NEAR(arc.ArcAngle() * 180 / Pi, a, 1e-6);
    EXPECT_NEAR(tool->AngleField()->GetValue(), a, 1e-6);
    EXPECT_NEAR(tool->LengthField()->GetValue(), 30 * a * Pi / 180, 1e-6);
  }
  // Clockwise from the start the short way.
  TearDown();
  SetUp();
  tool = Begin(aamCenter2Points);
  Pick({0, 0});
  Pick({30, 0});
  // The first move of a new tool goes straight to -40 degrees, with no earlier sweep to continue.
  // The direction turns clockwise while the field shows the angle without a sign.
  PointAt(PolarPoint2D({0, 0}, 20, -40 * Pi / 180));
  EXPECT_FALSE(tool->Preview()->AsArc().ArcDir);
  EXPECT_NEAR(tool->AngleField()->GetValue(), 40, 1e-6);
}

TEST_F(ArcToolTest, ATypedLengthAboveTheFullCircleGivesTheFullCircle)
{
  TAddArcSubAction* tool = Begin(aamCenter2Points);
  Pick({0, 0});
  Pick({10, 0});
  PointAt({0, 10});
  EXPECT_TRUE(tool->LengthField()->GetVisible());
  // The circumference at radius 10 is about 62.8, so 100 is more than one turn and the angle stops
  // at 360.
  AsFake(tool->LengthField())->Type(100);
  EXPECT_DOUBLE_EQ(tool->AngleField()->GetValue(), 360);
  ASSERT_NE(tool->Preview(), nullptr);
  EXPECT_TRUE(tool->Preview()->IsCircle());
  // A typed quarter's length gives the quarter on the cursor's side.
  AsFake(tool->LengthField())->Type(10 * Pi / 2);
  ASSERT_TRUE(tool->Preview()->IsArc());
  // A quarter is 10 * Pi / 2, about 15.7, and ends at the cursor's (0, 10).
  EXPECT_TRUE(Near(tool->Preview()->AsArc().Pos2, {0, 10}, 1e-9));
  const int count = Count();
  // The long length is typed again, so the pick at the quarter point must add the circle and not
  // the quarter.
  AsFake(tool->LengthField())->Type(100);
  Pick({0, 10});
  ASSERT_EQ(Count(), count + 1);
  EXPECT_TRUE(Last().IsCircle());
  EXPECT_NEAR(Last().AsCircle().CirRadius, 10, 1e-9);
}

// The chord is 20 long, so no radius below 10 can reach both ends. At 10 there are two half
// circles; at 20 there are two circles, each cut by the chord's ends into two arcs.
TEST_F(ArcToolTest, TheRadiusModeKeepsAtLeastHalfTheChord)
{
  const struct {
    double Typed, Shown;
    int Pieces;
  } cases[] = {{4, 10, 0}, {10, 10, 2}, {20, 20, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    TAddArcSubAction* tool = Begin(aam2PointsRad);
    Pick({0, 0});
    Pick({20, 0});
    EXPECT_EQ(tool->PointNum(), 2);
    EXPECT_DOUBLE_EQ(tool->RadiusField()->GetValue(), 10);
    // Typing takes longer than a double click.
    Now += 1000;
    AsFake(tool->RadiusField())->Type(c.Typed);
    EXPECT_DOUBLE_EQ(tool->RadiusField()->GetValue(), c.Shown);
    // A radius that had to be raised offers no pieces and leaves the tool at the same point,
    // waiting for another value.
    if (c.Pieces == 0) {
      EXPECT_EQ(tool->PointNum(), 2);
    } else {
      ASSERT_EQ(tool->Pieces().Count(), c.Pieces);
      for (int i = 0; i < c.Pieces; ++i) {
        const T2DArc& a = tool->Pieces()[i]->AsArc();
        EXPECT_NEAR(a.ArcRadius(), c.Shown, 1e-6);
        if (c.Pieces == 2) {
          EXPECT_NEAR(a.ArcAngle(), Pi, 1e-9);
        }
      }
      // The piece under the cursor goes in; the rest stay on offer.
      const int count = Count();
      Pick({10, -10});
      ASSERT_EQ(Count(), count + 1);
      EXPECT_TRUE(ArcPasses(Last().AsArc(), Last().AsArc().ClosestPoint({10, -10})));
      EXPECT_EQ(tool->Pieces().Count(), c.Pieces - 1);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(ArcToolTest, FinishingThePickOfPiecesStartsTheNextArc)
{
  TAddArcSubAction* tool = Begin(aam2PointsRad);
  Pick({0, 0});
  Pick({20, 0});
  Now += 1000;
  AsFake(tool->RadiusField())->Type(20);
  ASSERT_EQ(tool->Pieces().Count(), 4);
  EXPECT_FALSE(tool->ApplyButton()->GetVisible());
  const int count = Count(), steps = Steps();
  // At radius 20 the shallow arc dips 20 - sqrt(400 - 100), about 2.68, below the chord, so this
  // pick lands almost on it.
  Pick({10, -2.7});
  EXPECT_EQ(tool->PointNum(), 5);
  EXPECT_TRUE(tool->ApplyButton()->GetVisible());
  Now += 1000;
  AsFake(tool->ApplyButton())->Press();
  EXPECT_EQ(tool->PointNum(), 0);
  EXPECT_EQ(tool->Pieces().Count(), 0);
  EXPECT_FALSE(tool->ApplyButton()->GetVisible());
  // Applying ends the choice without adding anything: the one element and the one step come from
  // the pick.
  EXPECT_EQ(Count(), count + 1);
  EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(ArcToolTest, TheAngleModeOffersTwoArcsAndRefusesNoOpening)
{
  TAddArcSubAction* tool = Begin(aam2PointAngAngle);
  Pick({0, 0});
  Pick({20, 0});
  EXPECT_TRUE(tool->AngleField()->GetVisible());
  // Neither 0 nor 360 degrees leaves an arc between two separate points, so the field returns to
  // 30 and the tool keeps its two points.
  for (double refused : {0.0, 360.0}) {
    AsFake(tool->AngleField())->Type(refused);
    EXPECT_NEAR(tool->AngleField()->GetValue(), 30, 1e-9) << refused;
    EXPECT_EQ(tool->PointNum(), 2);
  }
  AsFake(tool->AngleField())->Type(180);
  ASSERT_EQ(tool->AngleCandidates().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const T2DArc& a = tool->AngleCandidates()[i]->AsArc();
    EXPECT_NEAR(a.ArcAngle(), Pi, 1e-9);
    EXPECT_TRUE(Near(a.Center, {10, 0}));
  }
  // The two half circles lie on both sides of the chord.
  EXPECT_LT(tool->AngleCandidates()[0]->AsArc().ArcCenter().y * tool->AngleCandidates()[1]->AsArc().ArcCenter().y,
            0);
  const int count = Count();
  // One unit from the top of the upper half circle at (10, 10) and 19 from the bottom of the lower
  // one. Unlike the radius mode, one pick ends the construction here.
  Pick({10, 9});
  ASSERT_EQ(Count(), count + 1);
  EXPECT_TRUE(ArcPasses(Last().AsArc(), {10, 10}));
  EXPECT_EQ(tool->PointNum(), 0);
}

TEST_F(ArcToolTest, AnOpeningAngleGivesArcsOfThatSweepOnBothSides)
{
  // A sweep above 180 must come back whole: 270 gives 4.712 radians, not the 90 degrees left over.
  for (double degrees : {60.0, 270.0}) {
    SCOPED_TRACE(degrees);
    TAddArcSubAction* tool = Begin(aam2PointAngAngle);
    Pick({0, 0});
    Pick({20, 0});
    AsFake(tool->AngleField())->Type(degrees);
    ASSERT_EQ(tool->AngleCandidates().Count(), 2);
    for (int i = 0; i < 2; ++i)
      EXPECT_NEAR(tool->AngleCandidates()[i]->AsArc().ArcAngle(), degrees * Pi / 180, 1e-9);
    TearDown();
    SetUp();
  }
}

TEST_F(ArcToolTest, TheModeIsStored)
{
  TActionDataStorage& storage = StoredOptions();
  // The stored mode has to be in place before Begin opens the tool.
  storage.NodeByName("TAddArcSubAction", true).append_child("Mode").text().set(2);
  TAddArcSubAction* tool = Begin(aam2PointsRad);
  EXPECT_EQ(tool->Mode(), aam2PointsRad);
  EXPECT_TRUE(tool->ModeButton(aam2PointsRad)->GetDown());
  EXPECT_FALSE(tool->ModeButton(aam3Point)->GetDown());
}

} // namespace
