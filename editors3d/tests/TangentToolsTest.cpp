// Normals and tangents.
#include "editors3d/tests/ConstructionTestSupport.h"

#include "editors3d/contour/TangentTools.h"

#include <cmath>

namespace {

using TangentToolsTest = ConstructionFixture;

// The cursor at (30, 50) puts the foot straight below on the line, at (30, 0), so the live length
// reads 50. Typing 30 keeps that foot and direction and brings the free end down to (30, 30). Pos1
// is the free end and Pos2 the foot.
TEST_F(TangentToolsTest, ATypedNormalLengthEndsOnTheFoot)
{
  StartWith([](T2DElemList& L) { L.AddLine(0, 0, 100, 0); });
  Editor->AddPerpendicular();
  auto* tool = dynamic_cast<TAddPerpendicularSubAction*>(Editor->ChildAction());
  ASSERT_NE(tool, nullptr);
  Pick({40, 0});
  ASSERT_NE(tool->Chosen(), nullptr);
  PointAt({30, 50});
  EXPECT_NEAR(tool->LengthField()->GetValue(), 50, 1e-9);
  Now += 1000;
  AsFake(tool->LengthField())->Type(30);
  // The typed length commits the normal by itself, with no further click: the source line plus one
  // new line.
  ASSERT_EQ(Count(), 2);
  EXPECT_TRUE(Near(LineAt(1)->Pos1, {30, 30}, 1e-9));
  EXPECT_TRUE(Near(LineAt(1)->Pos2, {30, 0}, 1e-9));
  // The element stays chosen until "Закончить".
  EXPECT_TRUE(tool->ApplyButton()->GetVisible());
  Panel->Button("Закончить")->Press();
  EXPECT_EQ(tool->Chosen(), nullptr);
  EXPECT_FALSE(tool->ApplyButton()->GetVisible());
}

// On a circle the foot lies on the ray from the centre through the point, so (100, 90) outside and
// (100, 55) inside both give (100, 70). At the centre there is no such ray: the circle then
// answers with its point at angle zero, (120, 50), and the arc with its Pos1, (0, 10). On the line
// y = x the point (0, 10) projects to (5, 5).
TEST_F(TangentToolsTest, NormalFeetOnCirclesAndArcs)
{
  T2DCircle circle;
  circle.Center = {100, 50};
  circle.CirRadius = 20;
  T2DArc arc;
  arc.Center = {0, 0};
  arc.Pos1 = {0, 10};
  arc.Pos2 = {-10, 0};
  arc.ArcDir = true;
  const T2DLine line({0, 0}, {10, 10});
  const struct {
    const T2DElement* Elem;
    T2DPoint P, Foot;
  } cases[] = {
      {&circle, {100, 50}, {120, 50}}, {&arc, {0, 0}, {0, 10}},     {&circle, {100, 90}, {100, 70}},
      {&circle, {100, 55}, {100, 70}}, {&line, {0, 10}, {5, 5}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(Near(NormalFoot(*c.Elem, c.P), c.Foot, 1e-9)) << c.P.x << " " << c.P.y;
}

// The point (110, 50) is 10 from the centre and the radius is 6, so each tangent is sqrt(100 - 36)
// = 8 long. Pos1 is the touching point and Pos2 the picked one.
TEST_F(TangentToolsTest, TangentsFromAPointTouchAtTheTangentLength)
{
  StartWith([](T2DElemList& L) {
    L.AddCircle(100, 50, 6);
    L.AddLine(0, 0, 10, 0);
  });
  Editor->AddTangent1Circle();
  auto* tool = dynamic_cast<TAddTangent1CircleSubAction*>(Editor->ChildAction());
  ASSERT_NE(tool, nullptr);
  Pick({106, 50});
  ASSERT_NE(tool->Chosen(), nullptr);
  Pick({110, 50});
  EXPECT_TRUE(tool->Choosing());
  ASSERT_NE(tool->Tangent1(), nullptr);
  ASSERT_NE(tool->Tangent2(), nullptr);
  for (const T2DLine* t : {tool->Tangent1(), tool->Tangent2()}) {
    EXPECT_NEAR(t->ObjLength(), 8, 1e-9);
    EXPECT_NEAR(PointDistance2D(t->Pos1, {100, 50}), 6, 1e-9);
    EXPECT_TRUE(Near(t->Pos2, {110, 50}, 1e-9));
  }
  // Which of the two tangents comes first is left open, so the upper one is found by its touching
  // point, here at y = 54.8.
  const T2DPoint upper = tool->Tangent1()->Pos1.y > 50 ? tool->Tangent1()->LineCenter() : tool->Tangent2()->LineCenter();
  const int steps = Steps();
  Pick(upper);
  ASSERT_EQ(Count(), 3);
  EXPECT_GT(LineAt(2)->Pos1.y, 50);
  EXPECT_NE(tool->Chosen(), nullptr);
  // This click is off the lower tangent, yet it takes that one, since the upper is already in the
  // contour.
  Pick({105, 40});
  ASSERT_EQ(Count(), 4);
  EXPECT_LT(LineAt(3)->Pos1.y, 50);
  EXPECT_EQ(Steps(), steps + 2);
  // Both taken: back to choosing a circle.
  EXPECT_EQ(tool->Chosen(), nullptr);
}

// At angle 0 the tangents to a circle of radius 10 about y = 50 are horizontal, at y = 40 and y =
// 60. They go to the auxiliary lines, so the contour still counts its two elements.
TEST_F(TangentToolsTest, TheAngleModeAddsTwoAuxiliaryLinesTouchingTheCircle)
{
  StartWith([](T2DElemList& L) {
    L.AddCircle(100, 50, 10);
    L.AddLine(0, 0, 10, 0);
  });
  Editor->AddTangent1Circle();
  auto* tool = dynamic_cast<TAddTangent1CircleSubAction*>(Editor->ChildAction());
  ASSERT_NE(tool, nullptr);
  Panel->Button("Касательные под заданным углом")->Press();
  Pick({110, 50});
  EXPECT_TRUE(tool->AngleField()->GetVisible());
  PointAt({140, 80});
  const int steps = Steps();
  AsFake(tool->AngleField())->Type(0);
  ASSERT_EQ(AuxCount(), 2);
  EXPECT_EQ(Count(), 2);
  // Sorting keeps the check independent of the order in which the two lines were added.
  std::vector<double> ys = {Aux(0).Pos1.y, Aux(1).Pos1.y};
  std::sort(ys.begin(), ys.end());
  EXPECT_NEAR(ys[0], 40, 1e-9);
  EXPECT_NEAR(ys[1], 60, 1e-9);
  EXPECT_NEAR(LineDegrees(Aux(0)), 0, 1e-9);
  EXPECT_EQ(Steps(), steps + 2);
  EXPECT_EQ(tool->Chosen(), nullptr);
}

// The point (3, 4) is 5 from the origin: inside radius 10 it has no tangent, and on radius 5 it
// has one. The distance to the touching point is zero there, but the line returned still has
// length 5.
TEST_F(TangentToolsTest, NoTangentsFromInsideOrBetweenNestedCircles)
{
  T2DLine t1, t2;
  EXPECT_EQ(TangentsFromPoint({0, 0}, 10, {3, 4}, t1, t2), 0);
  EXPECT_EQ(TangentsFromPoint({0, 0}, 5, {3, 4}, t1, t2), 1);
  EXPECT_NEAR(t1.ObjLength(), 5, 1e-9);
  const struct {
    T2DPoint C2;
    double R2;
    // The first circle has radius 20. With a second of radius 5, outer tangents need a centre
    // distance above 15 and inner ones above 25: distances 2 and 12 give none, 20 gives the outer
    // pair, 40 gives both pairs. In the last case the radii add up to exactly 40, the circles
    // touch, and no inner tangents are returned.
    int Outer, Inner;
  } cases[] = {{{2, 0}, 5, 0, 0}, {{12, 0}, 5, 0, 0}, {{20, 0}, 5, 2, 0}, {{40, 0}, 5, 2, 2}, {{40, 0}, 20, 2, 0}};
  for (const auto& c : cases) {
    const auto t = CommonTangents({0, 0}, 20, c.C2, c.R2);
    // Slots 0 and 1 hold the outer tangents, 2 and 3 the inner ones; a null slot means that
    // tangent does not exist.
    EXPECT_EQ((t[0] != nullptr) + (t[1] != nullptr), c.Outer) << c.C2.x;
    EXPECT_EQ((t[2] != nullptr) + (t[3] != nullptr), c.Inner) << c.C2.x;
    for (const auto& l : t)
      if (l) {
        // Every tangent touches both circles.
        EXPECT_NEAR(OffLine(*l, {0, 0}), 20, 1e-9);
        EXPECT_NEAR(OffLine(*l, c.C2), c.R2, 1e-9);
      }
  }
}

// With equal radii the outer tangents run parallel at y = 5 and y = -5, while the inner pair
// crosses halfway between the centres, at (10, 0). The click at (10, 5) is on the upper outer
// tangent, so that one is added.
TEST_F(TangentToolsTest, TwoEqualCirclesGiveTwoOuterAndTwoCrossingTangents)
{
  StartWith([](T2DElemList& L) {
    L.AddCircle(0, 0, 5);
    L.AddCircle(20, 0, 5);
  });
  Editor->AddTangentTwoCircle();
  auto* tool = dynamic_cast<TAddTangentTwoCircleSubAction*>(Editor->ChildAction());
  ASSERT_NE(tool, nullptr);
  Pick({-5, 0});
  Pick({25, 0});
  ASSERT_NE(tool->Second(), nullptr);
  ASSERT_TRUE(tool->Tangent(0) && tool->Tangent(1) && tool->Tangent(2) && tool->Tangent(3));
  EXPECT_TRUE(Near(tool->Tangent(0)->Pos1, {0, 5}, 1e-9));
  EXPECT_TRUE(Near(tool->Tangent(0)->Pos2, {20, 5}, 1e-9));
  EXPECT_TRUE(Near(tool->Tangent(1)->Pos1, {0, -5}, 1e-9));
  EXPECT_TRUE(Near(tool->Tangent(1)->Pos2, {20, -5}, 1e-9));
  T2DPoint x;
  ASSERT_TRUE(tool->Tangent(2)->Intersect(*tool->Tangent(3), x));
  EXPECT_TRUE(Near(x, {10, 0}, 1e-9));
  Pick({10, 5});
  ASSERT_EQ(Count(), 3);
  EXPECT_TRUE(Near(LineAt(2)->Pos1, {0, 5}, 1e-9));
  // Escape releases both circles; the tool stays.
  Input.Type(vk::Escape);
  DrainPosted();
  EXPECT_EQ(tool->First(), nullptr);
  EXPECT_EQ(Editor->ChildAction(), tool);
}

} // namespace
