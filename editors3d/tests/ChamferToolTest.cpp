// Chamfers of two lines.
#include "editors3d/tests/ConstructionTestSupport.h"

#include "editors3d/contour/ChamferTool.h"

#include <cmath>

namespace {

// Each case lays out two lines, starts the chamfer tool as the editor's child action, types the
// sizes and picks the lines one after the other. The second pick makes the chamfer, which is
// appended after the existing elements, so index 2 is the new line as long as both originals
// survive.
class ChamferToolTest : public ConstructionFixture {
protected:
  TFlatFaceSubAction* StartCorner(double Length1 = 20, double Length2 = 20)
  {
    StartWith([&](T2DElemList& L) {
      L.AddLine(0, 0, Length1, 0);
      L.AddLine(0, 0, 0, Length2);
    });
    Editor->AddFlatFace();
    Tool = dynamic_cast<TFlatFaceSubAction*>(Editor->ChildAction());
    return Tool;
  }
  TFlatFaceSubAction* Tool = nullptr;
};

TEST_F(ChamferToolTest, TwoLegsAtARightCornerTrimTheLinesWhenAsked)
{
  for (const bool cut : {true, false}) {
    SCOPED_TRACE(cut);
    ASSERT_NE(StartCorner(), nullptr);
    EXPECT_TRUE(Tool->CutEndsButton()->GetDown());
    // Trimming is on when the tool starts, so pressing the button turns it off.
    if (!cut)
      Panel->Button("Удалять отрезки")->Press();
    AsFake(Tool->Length1Field())->Type(3);
    AsFake(Tool->Length2Field())->Type(4);
    const int steps = Steps();
    Pick({10, 0});
    Pick({0, 10});
    ASSERT_EQ(Count(), 3);
    // The first length is measured along the line picked first and the second along the other: 3
    // gives (3, 0) and 4 gives (0, 4).
    EXPECT_TRUE(Near(LineAt(2)->Pos1, {3, 0}, 1e-9));
    EXPECT_TRUE(Near(LineAt(2)->Pos2, {0, 4}, 1e-9));
    EXPECT_TRUE(Near(LineAt(0)->Pos1, cut ? T2DPoint(3, 0) : T2DPoint(0, 0), 1e-9));
    EXPECT_TRUE(Near(LineAt(1)->Pos1, cut ? T2DPoint(0, 4) : T2DPoint(0, 0), 1e-9));
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Tool->First(), nullptr);
    // The fixture is rebuilt by hand because the test framework does so per test, not per pass of
    // a loop.
    TearDown();
    SetUp();
  }
}

TEST_F(ChamferToolTest, ALengthAndAnAngle)
{
  const struct {
    // The typed length of 5 ends up on the second line, at (0, 5), and the angle is the one
    // between that line and the chamfer. The leg on the first line is therefore 5 * tan(angle): 5
    // for 45 degrees, about 2.887 for 30.
    double Angle, Leg1;
  } cases[] = {{45, 5}, {30, 5 * std::tan(30 * DegToRad)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Angle);
    ASSERT_NE(StartCorner(), nullptr);
    Panel->Button("Фаска по длине и углу")->Press();
    EXPECT_FALSE(Tool->Length2Field()->GetVisible());
    EXPECT_TRUE(Tool->AngleField()->GetVisible());
    AsFake(Tool->Length1Field())->Type(5);
    AsFake(Tool->AngleField())->Type(c.Angle);
    Pick({10, 0});
    Pick({0, 10});
    ASSERT_EQ(Count(), 3);
    EXPECT_TRUE(Near(LineAt(2)->Pos1, {c.Leg1, 0}, 1e-9));
    EXPECT_TRUE(Near(LineAt(2)->Pos2, {0, 5}, 1e-9));
    EXPECT_NEAR(c.Leg1, c.Angle == 30 ? 2.887 : 5, 1e-3);
    TearDown();
    SetUp();
  }
}

TEST_F(ChamferToolTest, ALegPastTheSegmentGivesNoneAndAWholeLegRemovesTheLine)
{
  ASSERT_NE(StartCorner(), nullptr);
  // A leg of 25 does not fit on a line of 20, so nothing is added and the second pick is kept.
  AsFake(Tool->Length1Field())->Type(25);
  AsFake(Tool->Length2Field())->Type(4);
  Pick({10, 0});
  Pick({0, 10});
  EXPECT_EQ(Count(), 2);
  EXPECT_NE(Tool->Second(), nullptr);
  TearDown();
  SetUp();
  ASSERT_NE(StartCorner(), nullptr);
  AsFake(Tool->Length1Field())->Type(20);
  AsFake(Tool->Length2Field())->Type(4);
  Pick({10, 0});
  Pick({0, 10});
  ASSERT_EQ(Count(), 2);
  // A leg of exactly 20 uses up the first line, which is removed. The second line moves down to
  // index 0 and the chamfer gets index 1.
  EXPECT_TRUE(Near(LineAt(0)->Pos1, {0, 4}, 1e-9));
  EXPECT_TRUE(Near(LineAt(1)->Pos1, {20, 0}, 1e-9));
  EXPECT_TRUE(Near(LineAt(1)->Pos2, {0, 4}, 1e-9));
}

TEST_F(ChamferToolTest, LinesShortOfTheCornerStillGetAChamfer)
{
  // Both lines stop 2 short of the corner, yet the legs are measured from where they would meet,
  // at (0, 0). The second line is drawn towards the corner, so its Pos2 is the trimmed end.
  StartWith([](T2DElemList& L) {
    L.AddLine(2, 0, 20, 0);
    L.AddLine(0, 20, 0, 2);
  });
  Editor->AddFlatFace();
  Tool = dynamic_cast<TFlatFaceSubAction*>(Editor->ChildAction());
  AsFake(Tool->Length1Field())->Type(5);
  AsFake(Tool->Length2Field())->Type(6);
  Pick({10, 0});
  Pick({0, 10});
  ASSERT_EQ(Count(), 3);
  EXPECT_TRUE(Near(LineAt(2)->Pos1, {5, 0}, 1e-9));
  EXPECT_TRUE(Near(LineAt(2)->Pos2, {0, 6}, 1e-9));
  EXPECT_TRUE(Near(LineAt(1)->Pos2, {0, 6}, 1e-9));
}

TEST_F(ChamferToolTest, ArcsAreNeverOfferedNorTheFirstLineAgain)
{
  StartWith([](T2DElemList& L) {
    L.AddLine(0, 0, 20, 0);
    L.AddArc({40, 0}, {60, 0}, {50, 0}, true);
  });
  Editor->AddFlatFace();
  Tool = dynamic_cast<TFlatFaceSubAction*>(Editor->ChildAction());
  Pick({50, -5});
  EXPECT_EQ(Tool->First(), nullptr);
  Pick({10, 0});
  ASSERT_NE(Tool->First(), nullptr);
  // This point lies on the line already taken as the first, so it does not count as the second.
  Pick({12, 0});
  EXPECT_EQ(Tool->Second(), nullptr);
}

} // namespace
