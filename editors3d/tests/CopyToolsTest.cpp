// Copies of the selection: along a line, round a circle, on a grid, at points, and to
// the caller's clipboard.
#include "editors3d/tests/ConstructionTestSupport.h"

#include "editors3d/contour/CopyTools.h"

#include <cmath>

namespace {

// Drives the editor's copy commands with simulated picks and typed fields, then compares the
// copies with coordinates worked out by hand. Most tests start from one selected line, (0, 0) to
// (5, 0), and their first pick at its start makes that the base point, so a copy's first end lands
// right on its target. Copies follow the laid-out elements in the contour, which is why results
// are read from a fixed index on. The history step count is read just before the finishing pick.
class CopyToolsTest : public ConstructionFixture {
protected:
  // A short line at the origin, selected, and what else Fill lays out.
  void StartWithFragment(const std::function<void(T2DElemList&)>& Fill = {})
  {
    StartWith([&](T2DElemList& L) {
      L.AddLine(0, 0, 5, 0);
      if (Fill)
        Fill(L);
    });
    // Selection goes by index, so the line has to be added before Fill runs to be element 0.
    Select({0});
  }
  // The first ends of the elements from Index on.
  std::vector<T2DPoint> StartsFrom(int Index) const
  {
    std::vector<T2DPoint> result;
    // Each element from Index on is read as a line, so a test that lays out a circle has to pass
    // an index beyond it.
    for (int i = Index; i < Count(); ++i)
      result.push_back(LineAt(i)->Pos1);
    return result;
  }
};

TEST_F(CopyToolsTest, TheCountOrTheStepTypedLastRulesTheLineCopies)
{
  // The first copy stands at x = 10 and the end point at 70, a span of 60. Four copies leave three
  // gaps of 20. A step of 25 fits twice, giving three copies at 10, 35 and 60, with the last 10
  // unused.
  const struct {
    bool TypeStep;
    std::vector<double> Xs;
    double Step;
  } cases[] = {{false, {10, 30, 50, 70}, 20}, {true, {10, 35, 60}, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.TypeStep);
    StartWithFragment();
    Editor->CopyLine();
    auto* tool = dynamic_cast<TCopyAlongLine*>(Editor->ChildAction());
    ASSERT_NE(tool, nullptr);
    Pick({0, 0});
    Pick({10, 10});
    PointAt({70, 10});
    TypeInteger(tool->CountField(), 4);
    EXPECT_NEAR(tool->StepField()->GetValue(), 20, 1e-9);
    // Typing the count frees the step, which then follows from the span; typing the step below
    // frees the count in turn.
    EXPECT_FALSE(tool->StepField()->GetFixed());
    ASSERT_NE(tool->Copies(), nullptr);
    EXPECT_EQ(tool->Copies()->Count(), 4);
    if (c.TypeStep) {
      AsFake(tool->StepField())->Type(25);
      EXPECT_EQ(tool->CountField()->GetValue(), 3);
      EXPECT_FALSE(tool->CountField()->GetFixed());
    }
    const int steps = Steps();
    Pick({70, 10});
    DrainPosted();
    EXPECT_EQ(Editor->ChildAction(), nullptr);
    const std::vector<T2DPoint> starts = StartsFrom(1);
    ASSERT_EQ(starts.size(), c.Xs.size());
    for (size_t i = 0; i < starts.size(); ++i)
      EXPECT_TRUE(Near(starts[i], {c.Xs[i], 10}, 1e-6)) << i;
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_TRUE(Near(LineAt(0)->Pos1, {0, 0}));
    // The fixture is rebuilt by hand for the next case. The closing SetUp also leaves a live
    // fixture for the TearDown that gtest runs after the body.
    TearDown();
    SetUp();
  }
}

TEST_F(CopyToolsTest, UntypedLineCopiesTakeTheStepAndDeriveTheCount)
{
  StartWithFragment();
  Editor->CopyLine();
  auto* tool = dynamic_cast<TCopyAlongLine*>(Editor->ChildAction());
  // The step is fixed from the start, so the count follows from it: the span from y = 10 to 75 is
  // 65, a step of 20 fits three times, and the fourth copy ends at 70, short of the cursor.
  EXPECT_TRUE(tool->StepField()->GetFixed());
  Pick({0, 0});
  Pick({10, 10});
  Pick({10, 10});
  // A direction point on the first copy's point is ignored.
  EXPECT_EQ(Editor->ChildAction(), tool);
  Pick({10, 75});
  EXPECT_EQ(StartsFrom(1).size(), 4u);
  EXPECT_TRUE(Near(StartsFrom(1).back(), {10, 70}, 1e-6));
}

TEST_F(CopyToolsTest, CopiesEvenlyRoundACircleStartAtTheStepAndMayTurn)
{
  for (const bool turn : {false, true}) {
    SCOPED_TRACE(turn);
    // The circle becomes element 1, so the copies begin at index 2 and copy k is LineAt(1 + k).
    StartWithFragment([](T2DElemList& L) { L.AddCircle(100, 50, 30); });
    Editor->CopyCircle();
    auto* tool = dynamic_cast<TCopyAlongCircle*>(Editor->ChildAction());
    ASSERT_NE(tool, nullptr);
    Pick({0, 0});
    Panel->Button("Равномерно по окружности")->Press();
    EXPECT_FALSE(tool->StepField()->GetEnabled());
    if (turn)
      Panel->Button("Поворот копий")->Press();
    Pick({130, 50});
    // The cursor is 50 from the centre, off the circle of radius 30; the copies are still expected
    // on the circle.
    PointAt({60, 20});
    ASSERT_EQ(tool->Copies()->Count(), 6);
    Pick({60, 20});
    ASSERT_EQ(Count(), 8);
    for (int k = 1; k <= 6; ++k) {
      const T2DLine& l = *LineAt(1 + k);
      EXPECT_TRUE(Near(l.Pos1, PolarPoint2D({100, 50}, 30, k * 60 * DegToRad), 1e-6)) << k;
      // Six copies stand 60 degrees apart, beginning at 60. The sixth has gone the full 360
      // degrees, which reads as a line angle of 0, hence the fmod.
      const double expected = turn ? std::fmod(k * 60.0, 360.0) : 0;
      EXPECT_NEAR(l.LineAngle() / DegToRad, expected, 1e-6) << k;
    }
    TearDown();
    SetUp();
  }
}

TEST_F(CopyToolsTest, AGridWithOneRowAndTurnedCopiesKeepsItsRowsAlongX)
{
  const struct {
    int CountY;
    double Angle;
  } cases[] = {{1, 0}, {0, 0}, {1, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.CountY);
    StartWithFragment();
    Editor->CopyGrid();
    auto* tool = dynamic_cast<TCopyAlongGrid*>(Editor->ChildAction());
    ASSERT_NE(tool, nullptr);
    TypeInteger(tool->CountXField(), 3);
    AsFake(tool->StepXField())->Type(10);
    TypeInteger(tool->CountYField(), c.CountY);
    AsFake(tool->AngleField())->Type(c.Angle);
    Pick({0, 0});
    const int steps = Steps();
    Pick({20, 20});
    ASSERT_EQ(Count(), 4);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(Near(LineAt(1 + i)->Pos1, {20 + 10.0 * i, 20}, 1e-6)) << i;
      EXPECT_NEAR(LineAt(1 + i)->LineAngle() / DegToRad, c.Angle, 1e-6);
    }
    EXPECT_EQ(Steps(), steps + 1);
    TearDown();
    SetUp();
  }
}

TEST_F(CopyToolsTest, AGridPlacesEveryRowAStepUp)
{
  StartWithFragment();
  Editor->CopyGrid();
  auto* tool = dynamic_cast<TCopyAlongGrid*>(Editor->ChildAction());
  TypeInteger(tool->CountXField(), 2);
  TypeInteger(tool->CountYField(), 3);
  AsFake(tool->StepXField())->Type(10);
  AsFake(tool->StepYField())->Type(15);
  Pick({0, 0});
  Pick({0, 20});
  const std::vector<T2DPoint> starts = StartsFrom(1);
  // The order matters: x runs fastest within a row, then the next row follows 15 higher.
  const std::vector<T2DPoint> expected = {{0, 20}, {10, 20}, {0, 35}, {10, 35}, {0, 50}, {10, 50}};
  ASSERT_EQ(starts.size(), expected.size());
  for (size_t i = 0; i < starts.size(); ++i)
    EXPECT_TRUE(Near(starts[i], expected[i], 1e-6)) << i;
}

TEST_F(CopyToolsTest, CopiesAtPointsAreScaledAndTurnedAndAScaleOfZeroBecomesOne)
{
  StartWithFragment();
  Editor->CopyPoint();
  auto* tool = dynamic_cast<TCopyByPoints*>(Editor->ChildAction());
  ASSERT_NE(tool, nullptr);
  AsFake(tool->ScaleField())->Type(0);
  EXPECT_EQ(tool->ScaleField()->GetValue(), 1);
  AsFake(tool->ScaleField())->Type(2);
  AsFake(tool->AngleField())->Type(90);
  Pick({0, 0});
  const int steps = Steps();
  Pick({40, 40});
  Pick({-40, 40});
  ASSERT_EQ(Count(), 3);
  EXPECT_TRUE(Near(LineAt(1)->Pos1, {40, 40}, 1e-6));
  // The line is 5 long; doubled and turned a quarter it points up from (40, 40) to (40, 50).
  EXPECT_TRUE(Near(LineAt(1)->Pos2, {40, 50}, 1e-6));
  EXPECT_TRUE(Near(LineAt(2)->Pos2, {-40, 50}, 1e-6));
  // Every pick after the base point is a step of its own, and the tool stays open for more.
  EXPECT_EQ(Steps(), steps + 2);
  EXPECT_EQ(Editor->ChildAction(), tool);
}

TEST_F(CopyToolsTest, TheClipboardCopyInCutModeRemovesTheElementsAfterTheCallback)
{
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut);
    StartWith([](T2DElemList& L) {
      L.AddLine(10, 10, 30, 10);
      L.AddLine(50, 50, 60, 70);
      L.AddCircle(30, 40, 5);
    });
    Select({0, 2});
    std::vector<T2DPoint> got;
    int countInCallback = -1;
    Editor->CopyToClipboard(
        [&](T2DElemList& List) {
          // Counting inside the callback shows the order: all three elements are still there in
          // cut mode too, and the selected two go afterwards. The initial -1 would remain if the
          // callback never ran.
          countInCallback = Count();
          got.push_back(List[0]->AsLine().Pos1);
          got.push_back(List[0]->AsLine().Pos2);
          got.push_back(List[1]->AsCircle().Center);
        },
        cut);
    const int steps = Steps();
    Pick({10, 10});
    DrainPosted();
    EXPECT_EQ(Editor->ChildAction(), nullptr);
    ASSERT_EQ(got.size(), 3u);
    // The list holds only the selected line and circle, shifted so that the picked (10, 10)
    // becomes the origin; the circle's centre (30, 40) arrives as (20, 30).
    EXPECT_TRUE(Near(got[0], {0, 0}, 1e-6));
    EXPECT_TRUE(Near(got[1], {20, 0}, 1e-6));
    EXPECT_TRUE(Near(got[2], {20, 30}, 1e-6));
    EXPECT_EQ(countInCallback, 3);
    EXPECT_EQ(Count(), cut ? 1 : 3);
    // A plain copy leaves the contour alone and so adds no history step.
    EXPECT_EQ(Steps(), cut ? steps + 1 : steps);
    TearDown();
    SetUp();
  }
}

} // namespace
