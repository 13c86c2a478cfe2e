// Chains of lines and arcs, and regular polygons.
#include "editors3d/tests/ConstructionTestSupport.h"

#include "editors3d/contour/PolylineTools.h"

#include <cmath>

namespace {

// Drives two drawing tools through clicks, typed panel values and buttons: one chains lines and
// arcs, the other draws regular polygons. Both fixtures put the tool on an editor whose contour
// usually holds one seed line at index 0, so expected counts include it and drawn elements start
// at index 1. Cursor moves shape a preview, a typed value holds its quantity fixed, and the
// element is committed once enough is known. After a commit the fields are released for the next
// shape.
class SequenceTest : public ConstructionFixture {
protected:
  void SetUp() override
  {
    ConstructionFixture::SetUp();
    StartWith([](T2DElemList& L) { L.AddLine(-50, -50, -40, -50); });
    Editor->AddSequence();
    Tool = dynamic_cast<TAddSequenceSubAction*>(Editor->ChildAction());
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use Tool
    // without checking it.
    ASSERT_NE(Tool, nullptr);
  }
  TAddSequenceSubAction* Tool = nullptr;
};

TEST_F(SequenceTest, ATypedLengthFollowsTheCursorsDirectionAndKeepsItOnTheStart)
{
  Pick({10, 10});
  EXPECT_TRUE(Tool->LengthField()->GetVisible());
  PointAt({13, 14});
  Now += 1000;
  AsFake(Tool->LengthField())->Type(50);
  ASSERT_NE(Tool->Preview(), nullptr);
  // From (10, 10) towards (13, 14) the direction is (0.6, 0.8). A length of 50 gives the offset
  // (30, 40) and the end (40, 50).
  EXPECT_TRUE(Near(Tool->Preview()->AsLine().Pos2, {40, 50}, 1e-6));
  // A cursor on the start point gives no direction, so the last one has to be kept.
  PointAt({10, 10});
  EXPECT_TRUE(Near(Tool->Preview()->AsLine().Pos2, {40, 50}, 1e-6));
  PointAt({10, 60});
  EXPECT_TRUE(Near(Tool->Preview()->AsLine().Pos2, {10, 60}, 1e-6));
  EXPECT_NEAR(Tool->AngleField()->GetValue(), 90, 1e-9);
}

TEST_F(SequenceTest, LengthThenAngleCommitAtOnceAndTheNextSegmentStartsAtTheEnd)
{
  Pick({10, 10});
  const int steps = Steps();
  Now += 1000;
  AsFake(Tool->LengthField())->Type(30);
  // The length alone leaves the direction open, so only the seed line is there.
  EXPECT_EQ(Count(), 1);
  Now += 1000;
  AsFake(Tool->AngleField())->Type(90);
  // With the angle both values are known, and the segment is added without a click.
  ASSERT_EQ(Count(), 2);
  EXPECT_TRUE(Near(LineAt(1)->Pos1, {10, 10}, 1e-9));
  EXPECT_TRUE(Near(LineAt(1)->Pos2, {10, 40}, 1e-9));
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_FALSE(Tool->LengthField()->GetFixed());
  PointAt({50, 40});
  ASSERT_NE(Tool->Preview(), nullptr);
  EXPECT_TRUE(Near(Tool->Preview()->AsLine().Pos1, {10, 40}, 1e-9));
}

TEST_F(SequenceTest, CloseIsDisabledAfterOnePointAndClosingInArcModeAddsAnArcThroughTheMiddle)
{
  EXPECT_FALSE(Tool->CloseButton()->GetEnabled());
  Pick({0, 0});
  EXPECT_FALSE(Tool->CloseButton()->GetEnabled());
  EXPECT_FALSE(Tool->CloseMenu()->GetEnabled());
  Pick({40, 0});
  EXPECT_TRUE(Tool->CloseButton()->GetEnabled());
  Panel->Button("Дуга")->Press();
  EXPECT_EQ(Tool->Mode(), 1);
  // In arc mode this click is only the middle point. Closing then supplies the missing end, the
  // chain's first point (0, 0).
  Pick({60, 20});
  Panel->Button("Замкнуть")->Press();
  ASSERT_EQ(Count(), 3);
  ASSERT_TRUE(Elem(2)->IsArc());
  const T2DArc& arc = Elem(2)->AsArc();
  EXPECT_TRUE(Near(arc.Pos1, {40, 0}, 1e-9));
  EXPECT_TRUE(Near(arc.Pos2, {0, 0}, 1e-9));
  EXPECT_LT(arc.DistanceToPoint({60, 20}), 1e-6);
  EXPECT_FALSE(Tool->CloseButton()->GetEnabled());
  // The chain is over: the next click starts a new one.
  Pick({100, 100});
  EXPECT_EQ(Count(), 3);
}

TEST_F(SequenceTest, ArcsChainFromEndToEnd)
{
  // The first arc takes three clicks and the next one only two, because it starts at the previous
  // end. Five clicks therefore make two arcs, three elements with the seed line.
  Panel->Button("Дуга")->Press();
  Pick({0, 0});
  Pick({10, 10});
  Pick({20, 0});
  Pick({30, -10});
  Pick({40, 0});
  ASSERT_EQ(Count(), 3);
  EXPECT_TRUE(Near(Elem(1)->AsArc().Pos2, {20, 0}, 1e-9));
  EXPECT_TRUE(Near(Elem(2)->AsArc().Pos1, {20, 0}, 1e-9));
  EXPECT_LT(Elem(2)->AsArc().DistanceToPoint({30, -10}), 1e-6);
}

TEST_F(SequenceTest, TheLongestLineStopsOnItsRay)
{
  Editor->SetLineMaxLength(100);
  for (const double degrees : {0.0, 30.0, 200.0}) {
    SCOPED_TRACE(degrees);
    Pick({0, 0});
    // The click lies 150 away, beyond the limit of 100. The end must be pulled back along the same
    // ray, not moved to another direction.
    Pick(PolarPoint2D({0, 0}, 150, degrees * DegToRad));
    const T2DLine& l = *LineAt(Count() - 1);
    EXPECT_TRUE(Near(l.Pos2, PolarPoint2D({0, 0}, 100, degrees * DegToRad), 1e-6));
    // Ends the chain, so that the next pass's click on (0, 0) is a first point again.
    Panel->Button("Замкнуть")->Press();
    Count();
  }
}

class PolygonTest : public ConstructionFixture {
protected:
  // Starts the polygon tool and keeps it in Tool. The result is null when the editor's child
  // action is not that tool.
  TAddPolygonSubAction* Start()
  {
    Editor->AddPolygon();
    Tool = dynamic_cast<TAddPolygonSubAction*>(Editor->ChildAction());
    return Tool;
  }
  TAddPolygonSubAction* Tool = nullptr;
};

TEST_F(PolygonTest, InscribedAndCircumscribedHexagons)
{
  for (const bool inner : {true, false}) {
    SCOPED_TRACE(inner);
    StartWith([](T2DElemList& L) { L.AddLine(-50, -50, -40, -50); });
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(Tool->InnerButton()->GetDown());
    // The inscribed mode is the one a new tool starts in, so only the other needs its button.
    if (!inner)
      Panel->Button("Описанный многоугольник")->Press();
    const T2DPoint c(100, 50);
    Pick(c);
    const int steps = Steps();
    Now += 1000;
    AsFake(Tool->DiameterField())->Type(100);
    Now += 1000;
    AsFake(Tool->AngleField())->Type(0);
    ASSERT_EQ(Count(), 7);
    EXPECT_EQ(Steps(), steps + 1);
    // The typed diameter belongs to the circle. Inscribed, the corners lie on it at radius 50;
    // circumscribed, the sides touch it and the corners lie at 50 / cos(30°), about 57.735.
    const double r = inner ? 50 : 50 / std::cos(std::numbers::pi / 6);
    // At angle 0 the point (150, 50) of the circle tells the modes apart: it is a corner of the
    // inscribed hexagon and the middle of a side of the circumscribed one.
    bool vertexOnX = false, middleOnX = false;
    for (int i = 1; i < 7; ++i) {
      const T2DLine& l = *LineAt(i);
      EXPECT_NEAR(PointDistance2D(l.Pos1, c), r, 1e-9);
      vertexOnX = vertexOnX || Near(l.Pos1, {150, 50}, 1e-9);
      middleOnX = middleOnX || Near(l.LineCenter(), {150, 50}, 1e-9);
    }
    EXPECT_EQ(vertexOnX, inner);
    EXPECT_EQ(middleOnX, !inner);
    if (!inner) {
      EXPECT_NEAR(r, 57.735, 1e-3);
    }
    EXPECT_FALSE(Tool->DiameterField()->GetFixed());
    TearDown();
    SetUp();
  }
}

TEST_F(PolygonTest, NonsenseValuesAreMended)
{
  StartWith([](T2DElemList& L) { L.AddLine(-50, -50, -40, -50); });
  Start();
  TypeInteger(Tool->VertexCountField(), 2);
  EXPECT_EQ(Tool->VertexCountField()->GetValue(), 3);
  // A negative diameter loses its sign, zero and values close to it become 10, and a usable one
  // stays as typed.
  const struct {
    double Typed, Becomes;
  } cases[] = {{-40, 40}, {0, 10}, {1e-4, 10}, {25, 25}};
  for (const auto& c : cases) {
    AsFake(Tool->DiameterField())->Type(c.Typed);
    EXPECT_EQ(Tool->DiameterField()->GetValue(), c.Becomes) << c.Typed;
  }
  // The dragged polygon follows the cursor with three vertices.
  Pick({0, 0});
  // The typed diameter would stay fixed, so it is released to let the cursor set the size.
  AsFake(Tool->DiameterField())->SetFixed(false);
  PointAt({0, 20});
  ASSERT_EQ(Tool->Polygon()->Count(), 3);
  // The cursor is 20 above the centre, which makes the radius 20, the diameter 40 and the angle
  // 90.
  EXPECT_NEAR(Tool->DiameterField()->GetValue(), 40, 1e-9);
  EXPECT_NEAR(Tool->AngleField()->GetValue(), 90, 1e-9);
}

TEST_F(PolygonTest, WithoutAPanelTheToolStillDrawsFromTheMouse)
{
  // Cleared before the editor starts, so the tool never gets a panel. Its field objects must still
  // exist and hold values, as the diameter is read from one at the end.
  Panel = nullptr;
  StartWith([](T2DElemList& L) { L.AddLine(-50, -50, -40, -50); });
  ASSERT_NE(Start(), nullptr);
  Pick({100, 50});
  Pick({150, 50});
  ASSERT_EQ(Count(), 7);
  EXPECT_TRUE(Near(LineAt(1)->Pos1, {150, 50}, 1e-9));
  EXPECT_NEAR(Tool->DiameterField()->GetValue(), 100, 1e-9);
}

TEST_F(PolygonTest, StoredOptionsWithoutInnerStartCircumscribed)
{
  TActionDataStorage& storage = StoredOptions();
  // The tool's node exists but holds only an unrelated value. The missing setting then counts as
  // off, unlike the inscribed start seen when nothing was stored. The node must be in place before
  // the tool starts.
  storage.NodeByName("TAddPolygonSubAction", true).append_child("Other").text().set(1);
  StartWith([](T2DElemList& L) { L.AddLine(-50, -50, -40, -50); });
  ASSERT_NE(Start(), nullptr);
  EXPECT_TRUE(Tool->OuterButton()->GetDown());
  EXPECT_FALSE(Tool->InnerButton()->GetDown());
}

} // namespace
