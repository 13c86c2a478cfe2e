// The line tool: segments from two clicks or from typed values, each one history step.
#include "editors3d/tests/ContourEditorTestSupport.h"

#include "editors3d/contour/LineTool.h"

#include <numbers>

namespace {

// Every test begins with the line tool running on a contour that already holds four elements, so
// the first new segment has index 4. A segment is built in NewLine from the first click on and
// enters the contour once its end is settled, by a second click or by typing both length and
// angle. NewLine is null between segments.
class LineToolTest : public ContourEditorFixture {
protected:
  void SetUp() override
  {
    ContourEditorFixture::SetUp();
    StartEditor();
    Editor->AddLine();
    Tool = dynamic_cast<TAddLineSubAction*>(Editor->ChildAction());
    ASSERT_NE(Tool, nullptr);
  }
  int Count() const { return Editor->EditContour()->Count(); }
  TAddLineSubAction* Tool = nullptr;
};

TEST_F(LineToolTest, ALengthAndAnAngleTypedAfterTheFirstClickCommitAtOnce)
{
  ClickAt({50, 30});
  ASSERT_NE(Tool->NewLine(), nullptr);
  // The start is read back from the tool, so the check doesn't depend on the click landing exactly
  // on (50, 30).
  const T2DPoint start = Tool->NewLine()->Pos1;
  const int steps = Editor->EditContour()->HistoryCount();
  // A length alone leaves the direction open, so nothing is added yet. The angle of 90 settles the
  // end at start + (0, 100) and commits without a second click.
  AsFake(Tool->LengthField())->Type(100);
  EXPECT_EQ(Count(), 4);
  AsFake(Tool->AngleField())->Type(90);
  ASSERT_EQ(Count(), 5);
  const T2DLine& l = (*Editor->EditContour())[4]->AsLine();
  EXPECT_TRUE(Near(l.Pos1, start, 1e-9));
  EXPECT_TRUE(Near(l.Pos2 - l.Pos1, {0, 100}, 1e-9));
  EXPECT_EQ(Editor->EditContour()->HistoryCount(), steps + 1);
  // The tool waits for the next segment with both values free again.
  EXPECT_EQ(Tool->NewLine(), nullptr);
  EXPECT_FALSE(Tool->LengthField()->GetFixed());
  EXPECT_FALSE(Tool->AngleField()->GetFixed());
}

TEST_F(LineToolTest, WithOnlyTheAngleTypedTheEndSlidesAlongTheDirection)
{
  ClickAt({50, 30});
  const T2DPoint start = Tool->NewLine()->Pos1;
  AsFake(Tool->AngleField())->Type(30);
  // Seen from the start, the cursor is only about 8 degrees up, so a line at 30 degrees must owe
  // its direction to the typed value.
  MoveTo({120, 40});
  const T2DLine& l = *Tool->NewLine();
  EXPECT_NEAR(l.LineAngle(), 30 * std::numbers::pi / 180, 1e-9);
  EXPECT_TRUE(Near(l.Pos1, start, 1e-9));
  EXPECT_NEAR(Tool->LengthField()->GetValue(), l.ObjLength(), 1e-9);
  EXPECT_GT(l.ObjLength(), 50);
}

TEST_F(LineToolTest, TwoClicksOnOnePointAddNothing)
{
  const int steps = Editor->EditContour()->HistoryCount();
  ClickAt({50, 30});
  // A segment of zero length is dropped without a history step, and the tool goes back to waiting
  // for a first point.
  ClickAt({50, 30});
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(Editor->EditContour()->HistoryCount(), steps);
  EXPECT_EQ(Tool->NewLine(), nullptr);
}

TEST_F(LineToolTest, EachSegmentUndoesAlone)
{
  // The clicks pair up: the third starts a new segment instead of continuing from the second, so
  // four clicks give two segments.
  ClickAt({40, 20});
  ClickAt({80, 60});
  ClickAt({140, 20});
  ClickAt({170, 75});
  ASSERT_EQ(Count(), 6);
  EXPECT_TRUE(Near((*Editor->EditContour())[4]->AsLine().Pos2, {80, 60}, 1.0));
  // Undo also ends the running tool; the steps after it work on the editor alone.
  Editor->UndoLast();
  EXPECT_EQ(Count(), 5);
  EXPECT_EQ(Editor->ChildAction(), nullptr);
  Editor->UndoLast();
  EXPECT_EQ(Count(), 4);
  Editor->RedoLast();
  Editor->RedoLast();
  EXPECT_EQ(Count(), 6);
}

} // namespace
