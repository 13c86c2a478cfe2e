// The circle tool: by points, through three points with a typed diameter, tangent to
// two elements, and its stored modes.
#include "editors3d/tests/StretchTestSupport.h"

#include "editors3d/contour/CircleTool.h"
#include "platform/InputEvents.h"

namespace {

// Begin lays out a contour, opens the circle tool and puts it in the wanted mode; the cases then
// pick points or type a diameter. A finished circle is expected at the end of the contour, as one
// history step, with the tool ready for another.
class CircleToolTest : public StretchFixture {
protected:
  // The contour always gets one short line of its own before Fill adds more, so tests compare with
  // the count taken after Begin. The mode button is pressed just when the tool is not in that mode
  // already, which lets a mode loaded from storage stand.
  TAddCircleSubAction* Begin(int Mode, const std::function<void(T2DElemList&)>& Fill = {})
  {
    StartWith([&](T2DElemList& L) {
      L.AddLine(-50, -50, -40, -50);
      if (Fill)
        Fill(L);
    });
    Editor->AddCircle();
    auto* tool = dynamic_cast<TAddCircleSubAction*>(Editor->ChildAction());
    EXPECT_NE(tool, nullptr);
    if (tool && Mode != tool->Mode())
      AsFake(tool->ModeButton(Mode))->Press();
    return tool;
  }
  const T2DCircle& LastCircle() const { return Elem(Count() - 1)->AsCircle(); }
};

TEST_F(CircleToolTest, ThePointModesAddTheirCircleInOneStep)
{
  const struct {
    // Centre mode takes the distance from (10, 10) to (13, 14), a 3-4-5 triangle, as radius 5. Two
    // points span a diameter of 50, so the centre is their midpoint and the radius 25. The three
    // points all lie 10 from (10, 0).
    int Mode;
    std::vector<T2DPoint> Points;
    T2DPoint Center;
    double Radius;
  } cases[] = {
      {TAddCircleSubAction::cmCenterDiam, {{10, 10}, {13, 14}}, {10, 10}, 5},
      {TAddCircleSubAction::cm2Points, {{0, 0}, {30, 40}}, {15, 20}, 25},
      {TAddCircleSubAction::cm3Points, {{0, 0}, {20, 0}, {10, 10}}, {10, 0}, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    TAddCircleSubAction* tool = Begin(c.Mode);
    const int steps = Steps(), count = Count();
    for (const T2DPoint& p : c.Points)
      Pick(p);
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_EQ(Count(), count + 1);
    EXPECT_TRUE(Near(LastCircle().Center, c.Center));
    EXPECT_NEAR(LastCircle().CirRadius, c.Radius, 1e-9);
    EXPECT_EQ(tool->NewCircle(), nullptr);
    TearDown();
    SetUp();
  }
}

TEST_F(CircleToolTest, ThreePointsOnALineShowTheErrorAndAddNothing)
{
  TAddCircleSubAction* tool = Begin(TAddCircleSubAction::cm3Points);
  const int steps = Steps(), count = Count();
  Pick({0, 0});
  Pick({40, 0});
  // The error shows as soon as the cursor makes the three points collinear, before the click.
  PointAt({80, 0});
  EXPECT_TRUE(tool->IsError());
  EXPECT_EQ(tool->NewCircle(), nullptr);
  Pick({80, 0});
  EXPECT_EQ(Count(), count);
  EXPECT_EQ(Steps(), steps);
}

TEST_F(CircleToolTest, ATypedDiameterBelowTheChordIsRefusedAndAFittingOneIsAdded)
{
  TAddCircleSubAction* tool = Begin(TAddCircleSubAction::cm3Points);
  const int count = Count();
  Pick({0, 0});
  Pick({40, 0});
  PointAt({20, 10});
  // The two picked points are 40 apart, and no circle of diameter 30 can pass through both.
  AsFake(tool->DiameterField())->Type(30);
  EXPECT_TRUE(tool->IsError());
  EXPECT_EQ(Count(), count);
  // The centre lies on the side of the third point.
  AsFake(tool->DiameterField())->Type(50);
  // Typing a fitting value adds the circle without a third click. With radius 25 and half the
  // chord 20, the centre lies sqrt(625 - 400) = 15 off the chord.
  ASSERT_EQ(Count(), count + 1);
  EXPECT_TRUE(Near(LastCircle().Center, {20, 15}));
  EXPECT_NEAR(LastCircle().CirRadius, 25, 1e-9);
}

TEST_F(CircleToolTest, TangentCirclesBetweenTwoParallels)
{
  const struct {
    // The parallels are 10 apart, so a circle touching both has a diameter of 10 and one of 30
    // cannot exist.
    double Diameter;
    bool Fits;
  } cases[] = {{10, true}, {30, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Diameter);
    TAddCircleSubAction* tool = Begin(TAddCircleSubAction::cm2Tangent, [](T2DElemList& L) {
      L.AddLine(0, 0, 100, 0);
      L.AddLine(0, 10, 100, 10);
    });
    EXPECT_TRUE(tool->DynamicButton()->GetVisible());
    const int count = Count();
    Pick({50, 0});
    // The same element cannot be the second tangent too.
    Pick({60, 0});
    EXPECT_NE(tool->FirstTangent(), nullptr);
    EXPECT_EQ(tool->SecondTangent(), nullptr);
    Pick({50, 10});
    ASSERT_NE(tool->SecondTangent(), nullptr);
    PointAt({30, 5});
    AsFake(tool->DiameterField())->Type(c.Diameter);
    EXPECT_EQ(tool->CandidatesOffered(), c.Fits);
    if (c.Fits) {
      ASSERT_GT(tool->Candidates().Count(), 0);
      for (int i = 0; i < tool->Candidates().Count(); ++i) {
        const T2DCircle& k = tool->Candidates()[i]->AsCircle();
        // Whatever candidates are offered, their centres lie midway between the lines, at y = 5.
        EXPECT_NEAR(k.Center.y, 5, 1e-6);
        EXPECT_NEAR(k.CirRadius, 5, 1e-9);
      }
      Pick({30, 5});
      ASSERT_EQ(Count(), count + 1);
      EXPECT_NEAR(LastCircle().Center.y, 5, 1e-6);
    } else {
      // A diameter that fits nowhere drops both chosen tangents, so the choice starts over with
      // the contour unchanged.
      EXPECT_EQ(tool->FirstTangent(), nullptr);
      EXPECT_EQ(tool->SecondTangent(), nullptr);
      EXPECT_EQ(Count(), count);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(CircleToolTest, EscapeAfterTheFirstPointStartsAnew)
{
  TAddCircleSubAction* tool = Begin(TAddCircleSubAction::cmCenterDiam);
  const int count = Count();
  Pick({0, 0});
  PointAt({10, 0});
  ASSERT_NE(tool->NewCircle(), nullptr);
  Input.Type(vk::Escape);
  // Escape gives up the circle in progress but not the tool. The next two picks are again a centre
  // and a point 8 away from it.
  EXPECT_EQ(Editor->ChildAction(), tool);
  EXPECT_EQ(tool->NewCircle(), nullptr);
  EXPECT_FALSE(tool->DiameterField()->GetVisible());
  Pick({50, 50});
  Pick({50, 58});
  ASSERT_EQ(Count(), count + 1);
  EXPECT_TRUE(Near(LastCircle().Center, {50, 50}));
  EXPECT_NEAR(LastCircle().CirRadius, 8, 1e-9);
}

TEST_F(CircleToolTest, TheModeTheDynamicButtonAndTheDiameterAreStored)
{
  // The storage has to be set up before Begin, because it installs the hook that loads options
  // into a tool when the tool is created.
  TActionDataStorage& storage = StoredOptions();
  pugi::xml_node node = storage.NodeByName("TAddCircleSubAction", true);
  node.append_child("BtnCircle2D").text().set(2);
  node.append_child("Dynamic").text().set(false);
  TAddCircleSubAction* tool = Begin(TAddCircleSubAction::cm3Points);
  EXPECT_EQ(tool->Mode(), TAddCircleSubAction::cm3Points);
  EXPECT_TRUE(tool->ModeButton(TAddCircleSubAction::cm3Points)->GetDown());
  EXPECT_FALSE(tool->ModeButton(TAddCircleSubAction::cmCenterDiam)->GetDown());
  EXPECT_FALSE(tool->DynamicButton()->GetDown());
  // No diameter was stored, so the field keeps its default of 50, and SaveTo writes that value
  // out.
  EXPECT_EQ(tool->DiameterField()->GetValue(), 50);
  pugi::xml_document doc;
  pugi::xml_node saved = doc.append_child("A");
  tool->SaveTo(saved);
  // The fallbacks, -1 here and true below, differ from the expected values, so a node that was not
  // written fails the check.
  EXPECT_EQ(saved.child("BtnCircle2D").text().as_int(-1), 2);
  EXPECT_FALSE(saved.child("Dynamic").text().as_bool(true));
  EXPECT_DOUBLE_EQ(saved.child("CircleDiameter").text().as_double(), 50);
}

} // namespace
