// Moving, rotating and mirroring the selection, in place and as copies.
#include "editors3d/tests/ConstructionTestSupport.h"

#include "editors3d/contour/TransformTools.h"

namespace {

class TransformToolsTest : public ConstructionFixture {
protected:
  // A contour of one line, selected.
  void StartWithLine(const T2DPoint& A, const T2DPoint& B)
  {
    StartWith([&](T2DElemList& L) {
      L.AddLine(A, B);
      // This second line stays unselected, so the contour starts with two elements and the first
      // copy gets index 2.
      L.AddLine(0, -50, 10, -50);
    });
    Select({0});
  }
  void ExpectLine(int Index, const T2DPoint& A, const T2DPoint& B)
  {
    // The trace puts the line's index into a failure message, which matters when the checks run in
    // a loop.
    SCOPED_TRACE(Index);
    EXPECT_TRUE(Near(LineAt(Index)->Pos1, A, 1e-6));
    EXPECT_TRUE(Near(LineAt(Index)->Pos2, B, 1e-6));
  }
};

// Each copy is shifted from the source by its target minus the one start point (0, 0), not from
// the previous copy: target (50, 60) gives (50, 60) to (70, 60). The start point survives each
// commit, so the tool is still moving after three.
TEST_F(TransformToolsTest, ThreeClicksWithCopyAddThreeSetsFromOneStartPoint)
{
  StartWithLine({0, 0}, {20, 0});
  Editor->MoveSelection();
  auto* tool = dynamic_cast<TMoveSubAction*>(Editor->ChildAction());
  ASSERT_NE(tool, nullptr);
  Panel->Button("Копировать")->Press();
  ASSERT_TRUE(tool->IsCopy());
  const int steps = Steps();
  Pick({0, 0});
  const T2DPoint targets[] = {{10, 30}, {50, 60}, {-20, 40}};
  for (const T2DPoint& t : targets)
    Pick(t);
  ASSERT_EQ(Count(), 5);
  ExpectLine(0, {0, 0}, {20, 0});
  for (int i = 0; i < 3; ++i)
    ExpectLine(2 + i, targets[i], targets[i] + T2DPoint(20, 0));
  EXPECT_EQ(Steps(), steps + 3);
  EXPECT_TRUE(tool->Moving());
  Editor->FinishChild();
  DrainPosted();
  // The selection stays on the source line; the copies do not take it over.
  ASSERT_EQ(Editor->Selection().size(), 1u);
  EXPECT_EQ(Editor->Selection()[0], Elem(0));
}

// A typed Dx of 30 changes nothing in the contour until Dy is known too. Typing 40 then completes
// the shift, commits it without a click and releases the fixed fields.
TEST_F(TransformToolsTest, TypedDxThenDyCommitAtOnceAndDxAloneFixesX)
{
  StartWithLine({0, 0}, {20, 0});
  Editor->MoveSelection();
  auto* tool = dynamic_cast<TMoveSubAction*>(Editor->ChildAction());
  Pick({0, 0});
  PointAt({5, 7});
  Now += 1000;
  AsFake(tool->DxField())->Type(30);
  EXPECT_TRUE(Near(LineAt(0)->Pos1, {0, 0}));
  Now += 1000;
  AsFake(tool->DyField())->Type(40);
  ExpectLine(0, {30, 40}, {50, 40});
  EXPECT_FALSE(tool->Moving());
  EXPECT_FALSE(tool->DxField()->GetFixed());
  // Dx alone: x stays, y follows the cursor.
  Pick({30, 40});
  Now += 1000;
  // From the start (30, 40) a fixed Dx of -30 holds x at 0 whatever the cursor's x is. The
  // cursor's y of 25 gives Dy = 25 - 40 = -15, so the line lands at (0, 25).
  AsFake(tool->DxField())->Type(-30);
  PointAt({12, 25});
  EXPECT_NEAR(tool->DyField()->GetValue(), -15, 1e-9);
  Pick({12, 25});
  ExpectLine(0, {0, 25}, {20, 25});
}

// Turning first gives (0, 0) to (0, 20), and the shift by 10 then gives (10, 0) to (10, 20). The
// opposite order would end at (0, 10) to (0, 30).
TEST_F(TransformToolsTest, ATypedMoveAngleTurnsAboutTheStartBeforeTheShift)
{
  StartWithLine({0, 0}, {20, 0});
  Editor->MoveSelection();
  auto* tool = dynamic_cast<TMoveSubAction*>(Editor->ChildAction());
  Pick({0, 0});
  AsFake(tool->AngleField())->Type(90);
  Pick({10, 0});
  ExpectLine(0, {10, 0}, {10, 20});
}

// A typed 90 commits at once and takes (10, 0) to (0, 10). The later clicks turn from the
// direction of (0, 30) to that of (-30, 0), again 90 degrees, measured about the picked centre.
TEST_F(TransformToolsTest, ARotationTypedBeforeAnyCentreTurnsAboutTheOrigin)
{
  StartWithLine({10, 0}, {30, 0});
  Editor->RotateSelection();
  auto* tool = dynamic_cast<TRotateSubAction*>(Editor->ChildAction());
  ASSERT_NE(tool, nullptr);
  const int steps = Steps();
  Now += 1000;
  AsFake(tool->AngleField())->Type(90);
  ExpectLine(0, {0, 10}, {0, 30});
  EXPECT_EQ(Steps(), steps + 1);
  // A centre, a start point and an end point.
  Pick({0, 0});
  Pick({0, 30});
  Pick({-30, 0});
  ExpectLine(0, {-10, 0}, {-30, 0});
  EXPECT_NEAR(tool->AngleField()->GetValue(), 90, 1e-6);
}

// Two equal points give no direction, so the axis is the vertical x = 50 and x becomes 100 - x: 10
// goes to 90 and 30 to 70. The second axis, y = x, swaps the coordinates of the source, not of the
// first copy.
TEST_F(TransformToolsTest, BothAxisPointsOnOneSpotMirrorAboutAVerticalAxisKeepingTheSource)
{
  StartWithLine({10, 0}, {30, 10});
  Editor->SymmetrySelection();
  auto* tool = dynamic_cast<TSymmetrySubAction*>(Editor->ChildAction());
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(tool->IsCopy());
  Pick({50, 50});
  Pick({50, 50});
  ASSERT_EQ(Count(), 3);
  ExpectLine(0, {10, 0}, {30, 10});
  ExpectLine(2, {90, 0}, {70, 10});
  // An axis through two points.
  Pick({0, 0});
  Pick({10, 10});
  ASSERT_EQ(Count(), 4);
  ExpectLine(3, {0, 10}, {10, 30});
  Editor->FinishChild();
  DrainPosted();
  ASSERT_EQ(Editor->Selection().size(), 1u);
  EXPECT_EQ(Editor->Selection()[0], Elem(0));
}

// The option is stored before the tool is started, which picks it up. With copying off the source
// itself is mirrored and the count stays at two.
TEST_F(TransformToolsTest, AStoredCopyFalseStartsMirroringWithTheSwitchUp)
{
  TActionDataStorage& storage = StoredOptions();
  storage.NodeByName("TSymmetrySubAction", true).append_child("Copy").text().set(false);
  StartWithLine({10, 0}, {30, 10});
  Editor->SymmetrySelection();
  auto* tool = dynamic_cast<TSymmetrySubAction*>(Editor->ChildAction());
  ASSERT_NE(tool, nullptr);
  EXPECT_FALSE(tool->IsCopy());
  Pick({50, 50});
  Pick({50, 50});
  ASSERT_EQ(Count(), 2);
  ExpectLine(0, {90, 0}, {70, 10});
}

// Nothing is selected here, so both clicks of the move pass without adding or shifting a line.
TEST_F(TransformToolsTest, AnEmptySelectionCommitsNothing)
{
  StartWith([](T2DElemList& L) { L.AddLine(0, 0, 20, 0); });
  Editor->MoveSelection();
  Pick({0, 0});
  Pick({10, 10});
  EXPECT_EQ(Count(), 1);
  ExpectLine(0, {0, 0}, {20, 0});
}

} // namespace
