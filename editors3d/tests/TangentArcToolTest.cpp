// Arcs touching an element and passing through a point: by radius, or touching at a
// picked point; each candidate taken is one history step.
#include "editors3d/tests/ShapeToolTestSupport.h"

#include "editors3d/contour/TangentArcTool.h"

#include <cmath>

namespace {

// Checks arcs that touch a line along the x axis and pass through a given point. SetUp leaves that
// line as the only element, so it is index 0 and counts start at one. Clicks pick the element and
// then the points, after which the tool offers a list of candidates; each click on a candidate
// moves it into the contour as one step, and taking the last one returns the tool to choosing an
// element. Candidates can be arcs or full circles.
class TangentArcToolTest : public ShapeToolFixture {
protected:
  void SetUp() override
  {
    ShapeToolFixture::SetUp();
    StartEditor();
    ClearContour();
    AddLine({-100, 0}, {100, 0});
    Editor->ContourChanged();
    Editor->AddRoundingPoint();
    Tool = dynamic_cast<TRoundingPointMavSubAction*>(Editor->ChildAction());
    ASSERT_NE(Tool, nullptr);
  }
  // Candidates must exist before this is called, since the list is dereferenced at once. An
  // element that is not an arc is read as a circle.
  std::vector<T2DPoint> Centres() const
  {
    std::vector<T2DPoint> c;
    const T2DElemList& list = *Tool->Candidates();
    for (int i = 0; i < list.Count(); ++i)
      c.push_back(list[i]->IsArc() ? list[i]->AsArc().Center : list[i]->AsCircle().Center);
    return c;
  }
  TRoundingPointMavSubAction* Tool = nullptr;
};

TEST_F(TangentArcToolTest, ARadiusGivesTheCentresOnTheNearSideTwoArcsEach)
{
  AsFake(Tool->RadiusField())->Type(50);
  ClickExact({60, 0});
  ASSERT_EQ(Tool->Element(), Contour()[0]);
  ClickExact({0, 40});
  ASSERT_NE(Tool->Candidates(), nullptr);
  ASSERT_EQ(Tool->Candidates()->Count(), 4);
  // A circle of radius 50 touching the line has its centre at height 50, which is 10 above the
  // point (0, 40). The sideways distance is the root of 2500 - 100, about 48.99. A centre at -50
  // would be 90 away from the point, so only the near side has solutions.
  const double x = std::sqrt(50.0 * 50 - 10 * 10);
  int left = 0, right = 0;
  for (const T2DPoint& c : Centres()) {
    EXPECT_NEAR(c.y, 50, 1e-9);
    EXPECT_NEAR(std::fabs(c.x), x, 1e-9);
    (c.x < 0 ? left : right) += 1;
  }
  // Each centre gives two arcs, the short and the long way from the point to the line.
  EXPECT_EQ(left, 2);
  EXPECT_EQ(right, 2);
  for (int i = 0; i < 4; ++i) {
    const T2DArc& a = (*Tool->Candidates())[i]->AsArc();
    EXPECT_TRUE(Near(a.Pos1, {0, 40}, 1e-9));
    EXPECT_NEAR(a.Pos2.y, 0, 1e-9);
    EXPECT_NEAR(std::fabs(a.Pos2.x), x, 1e-9);
  }
  // Each candidate clicked is added alone.
  const int steps = Steps();
  // The top of the right-hand circle. Only its long arc passes there, so the click is unambiguous.
  ClickExact({x, 100});
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(Tool->Candidates()->Count(), 3);
}

TEST_F(TangentArcToolTest, ATooSmallRadiusGrowsToHalfTheDistance)
{
  // The point is 40 from the line, and no circle smaller than 20 can reach both. The field must
  // show the radius actually used.
  AsFake(Tool->RadiusField())->Type(10);
  ClickExact({60, 0});
  ClickExact({0, 40});
  EXPECT_DOUBLE_EQ(Tool->RadiusField()->GetValue(), 20);
  ASSERT_EQ(Tool->Candidates()->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const T2DArc& a = (*Tool->Candidates())[i]->AsArc();
    EXPECT_TRUE(Near(a.Center, {0, 20}, 1e-9));
    EXPECT_TRUE(Near(a.Pos1, {0, 40}, 1e-9));
    EXPECT_TRUE(Near(a.Pos2, {0, 0}, 1e-9));
    EXPECT_NEAR(a.ArcAngle(), std::numbers::pi, 1e-9);
  }
  // Both halves share centre and ends, so only their direction tells them apart.
  EXPECT_NE((*Tool->Candidates())[0]->AsArc().ArcDir, (*Tool->Candidates())[1]->AsArc().ArcDir);
}

TEST_F(TangentArcToolTest, APointOnTheLineGivesFullCircles)
{
  AsFake(Tool->RadiusField())->Type(30);
  ClickExact({60, 0});
  // The point is on the line, so it is also the touching point and an arc would have no separate
  // ends. One circle of radius 30 is offered on each side, with centres at y = 30 and y = -30.
  ClickExact({20, 0});
  ASSERT_EQ(Tool->Candidates()->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE((*Tool->Candidates())[i]->IsCircle());
    EXPECT_NEAR((*Tool->Candidates())[i]->AsCircle().CirRadius, 30, 1e-9);
    EXPECT_NEAR(std::fabs((*Tool->Candidates())[i]->AsCircle().Center.y), 30, 1e-9);
  }
}

TEST_F(TangentArcToolTest, TheSecondModeTouchesAtThePickedPoint)
{
  Panel->Button("Элемент, точка на элементе, точка")->Press();
  EXPECT_FALSE(Tool->RadiusField()->GetVisible());
  ClickExact({60, 0});
  ClickExact({0, 0});
  ClickExact({0, 40});
  ASSERT_EQ(Tool->Candidates()->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const T2DArc& a = (*Tool->Candidates())[i]->AsArc();
    // Touching the line at (0, 0) puts the centre straight above it, and passing through (0, 40)
    // makes that height 20.
    EXPECT_TRUE(Near(a.Center, {0, 20}, 1e-9));
    EXPECT_NEAR(a.ArcRadius(), 20, 1e-9);
  }
  // Both taken: back to choosing the element, one step each.
  const int steps = Steps();
  // The outermost points of the right and left halves, so each click hits a different candidate.
  ClickExact({20, 20});
  ClickExact({-20, 20});
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Steps(), steps + 2);
  EXPECT_EQ(Tool->Element(), nullptr);
}

TEST_F(TangentArcToolTest, TheRadiusAndTheModeAreStored)
{
  Panel->Button("Элемент, точка на элементе, точка")->Press();
  AsFake(Tool->RadiusField())->Type(35);
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("TRoundingPointMavSubAction");
  Tool->SaveTo(node);
  // The fallback is true, so a missing node fails the check instead of passing for a stored false.
  EXPECT_FALSE(node.child("Mode").text().as_bool(true));
  EXPECT_DOUBLE_EQ(node.child("Radius").text().as_double(), 35);
}

} // namespace
