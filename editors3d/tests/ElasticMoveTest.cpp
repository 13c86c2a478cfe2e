// Stretching a window of the contour: what moves, what stretches, what stays.
#include "editors3d/tests/StretchTestSupport.h"

#include "editors3d/contour/ElasticMove.h"

namespace {

// Stretches contours by a window and checks which ends follow. Begin lays out the elements and
// opens the tool; Stretch then makes the four picks in the order the tool expects: two window
// corners, a base point and a target. Only the offset from base to target matters. After a stretch
// the tool returns to easRectStart, ready for another window.
class ElasticMoveTest : public StretchFixture {
protected:
  TElasticMoveSubAction* Begin(const std::function<void(T2DElemList&)>& Fill)
  {
    StartWith(Fill);
    Editor->ElasticMove();
    auto* tool = dynamic_cast<TElasticMoveSubAction*>(Editor->ChildAction());
    EXPECT_NE(tool, nullptr);
    return tool;
  }
  // Window A-B, base point From, target To.
  void Stretch(const T2DPoint& A, const T2DPoint& B, const T2DPoint& From, const T2DPoint& To)
  {
    Pick(A);
    Pick(B);
    Pick(From);
    PointAt(To);
    Pick(To);
  }
};

TEST_F(ElasticMoveTest, TheWindowDecidesWhatMovesAndWhatStretches)
{
  // With the corner window only (40, 30) is caught and moves by (10, 5) to (50, 35). The two sides
  // meeting there stretch, and the other two keep both ends.
  const struct {
    const char* Name;
    T2DPoint A, B;
    std::vector<std::pair<T2DPoint, T2DPoint>> Lines;
  } cases[] = {
      {"whole rectangle", {-5, -5}, {45, 35}, {{{10, 5}, {50, 5}}, {{50, 5}, {50, 35}}, {{50, 35}, {10, 35}}, {{10, 35}, {10, 5}}}},
      {"one corner", {35, 25}, {45, 35}, {{{0, 0}, {40, 0}}, {{40, 0}, {50, 35}}, {{50, 35}, {0, 30}}, {{0, 30}, {0, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TElasticMoveSubAction* tool = Begin([](T2DElemList& L) { L.AddRectangle(0, 0, 40, 30); });
    const int steps = Steps();
    Stretch(c.A, c.B, {0, 0}, {10, 5});
    EXPECT_EQ(tool->State(), easRectStart);
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_EQ(Count(), 4);
    for (const auto& [a, b] : c.Lines)
      EXPECT_EQ(LinesBetween(a, b), 1) << a.x << "," << a.y << " - " << b.x << "," << b.y;
    TearDown();
    SetUp();
  }
}

TEST_F(ElasticMoveTest, AnArcWithOneEndInsideBendsThroughItsHalfShiftedMiddle)
{
  // The lower half circle over (0, 0)-(40, 0); its second end is caught.
  Begin([](T2DElemList& L) { L.AddArc({0, 0}, {40, 0}, {20, 0}, true); });
  const T2DPoint middle = Elem(0)->AsArc().ArcCenter();
  ASSERT_TRUE(Near(middle, {20, -20}));
  const T2DPoint d{6, 12};
  Stretch({35, -5}, {45, 5}, {40, 0}, T2DPoint{40, 0} + d);
  ASSERT_EQ(Count(), 1);
  const T2DArc& arc = Elem(0)->AsArc();
  EXPECT_TRUE(Near(arc.Pos1, {0, 0}));
  EXPECT_TRUE(Near(arc.Pos2, T2DPoint{40, 0} + d));
  // The free end stays, the caught end moves by (6, 12) and the middle by half of that, from (20,
  // -20) to (23, -14). The circle through these three points has a radius of about 24.15 instead
  // of 20.
  EXPECT_TRUE(ArcPasses(arc, middle + d * 0.5));
  // Not merely stretched: the radius changed with the bend.
  EXPECT_GT(std::fabs(arc.ArcRadius() - 20), 0.5);
}

TEST_F(ElasticMoveTest, ACircleAcrossTheBorderStays)
{
  TElasticMoveSubAction* tool = Begin([](T2DElemList& L) {
    L.AddCircle({0, 0}, 10);
    L.AddLine(8, 0, 20, 0);
  });
  // The window's edge at x = 5 cuts through the circle, which reaches from -10 to 10, while the
  // line from 8 to 20 lies inside.
  Pick({5, -20});
  Pick({30, 20});
  // Only the line, wholly inside, is caught.
  EXPECT_EQ(tool->SourceElems().Count(), 1);
  Pick({0, 0});
  Pick({5, 5});
  EXPECT_TRUE(Near(Elem(0)->AsCircle().Center, {0, 0}));
  EXPECT_DOUBLE_EQ(Elem(0)->AsCircle().CirRadius, 10);
  EXPECT_EQ(LinesBetween({13, 5}, {25, 5}), 1);
}

TEST_F(ElasticMoveTest, TypedDxAndDyFinishAtOnceAndOneUndoRestoresEverything)
{
  TElasticMoveSubAction* tool = Begin([](T2DElemList& L) { L.AddRectangle(0, 0, 40, 30); });
  const int steps = Steps();
  // The window takes in both ends of the right side, so that side moves whole while the top and
  // bottom stretch after it.
  Pick({35, -5});
  Pick({45, 35});
  Pick({40, 0});
  EXPECT_EQ(tool->State(), easPointTo);
  EXPECT_TRUE(tool->DxField()->GetVisible());
  AsFake(tool->DxField())->Type(15);
  // One typed offset is not enough to finish; the stretch is recorded only when the second is
  // entered.
  EXPECT_EQ(Steps(), steps);
  AsFake(tool->DyField())->Type(-4);
  EXPECT_EQ(tool->State(), easRectStart);
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LinesBetween({55, -4}, {55, 26}), 1);
  EXPECT_EQ(LinesBetween({0, 0}, {55, -4}), 1);
  EXPECT_EQ(LinesBetween({55, 26}, {0, 30}), 1);
  // The whole stretch is one history step, so a single undo brings back all four sides.
  Editor->UndoLast();
  for (const auto& [a, b] : std::vector<std::pair<T2DPoint, T2DPoint>>{
           {{0, 0}, {40, 0}}, {{40, 0}, {40, 30}}, {{40, 30}, {0, 30}}, {{0, 30}, {0, 0}}})
    EXPECT_EQ(LinesBetween(a, b), 1);
}

} // namespace
