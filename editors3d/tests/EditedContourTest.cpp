// The edited contour's history: steps are never lost, auxiliary lines travel with the
// contour, and undo and redo stop at the ends.
#include "editors3d/contour/EditedContour.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The contour as a short text: the x of each line's first end.
std::string Shape(const T2DElemList& L)
{
  std::string s;
  for (int i = 0; i < L.Count(); ++i)
    s += std::to_string(static_cast<int>(L[i]->AsLine().Pos1.x)) + ";";
  return s;
}

class EditedContourTest : public ::testing::Test {
protected:
  // A new state: the contour's lines start at the given x values.
  void SetState(std::initializer_list<int> Xs)
  {
    Contour.Clear();
    for (int x : Xs)
      Contour.AddLine(x, 0, x + 5, 5);
    Contour.Changed();
  }

  T2DElemList Aux;
  TEditedContour Contour{&Aux};
};

TEST_F(EditedContourTest, UndoingTwiceThenChangingKeepsEveryState)
{
  SetState({1});       // A
  SetState({1, 2});    // B
  SetState({1, 2, 3}); // C
  Contour.Undo();
  Contour.Undo();
  EXPECT_EQ(Shape(Contour), "1;");
  EXPECT_TRUE(Contour.CanRedo());
  SetState({7}); // D
  EXPECT_EQ(Contour.HistoryCount(), 5);
  EXPECT_FALSE(Contour.CanRedo());
  std::vector<std::string> walked{Shape(Contour)};
  while (Contour.CanUndo()) {
    Contour.Undo();
    walked.push_back(Shape(Contour));
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"7;", "1;", "1;2;3;", "1;2;", "1;"}));
  // And forward again to the last state.
  while (Contour.CanRedo())
    Contour.Redo();
  EXPECT_EQ(Shape(Contour), "7;");
}

TEST_F(EditedContourTest, AuxiliaryLinesComeBackWithTheContour)
{
  SetState({1});
  Aux.AddLine(-50, 0, 50, 0);
  SetState({1, 2});
  Aux.Clear();
  SetState({1, 2, 3});
  Contour.Undo();
  ASSERT_EQ(Aux.Count(), 1);
  EXPECT_DOUBLE_EQ(Aux[0]->AsLine().Pos1.x, -50);
  Contour.Undo();
  EXPECT_EQ(Aux.Count(), 0);
  Contour.Redo();
  Contour.Redo();
  EXPECT_EQ(Aux.Count(), 0);
  EXPECT_EQ(Shape(Contour), "1;2;3;");
}

TEST_F(EditedContourTest, UndoAndRedoStopAtTheEnds)
{
  EXPECT_FALSE(Contour.CanUndo());
  EXPECT_FALSE(Contour.CanRedo());
  Contour.Undo();
  Contour.Redo();
  SetState({4});
  Contour.Undo();
  EXPECT_EQ(Shape(Contour), "4;");
  EXPECT_EQ(Contour.HistoryIndex(), 0);
  SetState({4, 5});
  Contour.Redo();
  EXPECT_EQ(Contour.HistoryIndex(), 1);
  // The snapshots copy the elements: later edits of the contour do not reach them.
  Contour[0]->AsLine().Pos1.x = 99;
  Contour.Undo();
  EXPECT_EQ(Shape(Contour), "4;");
}

} // namespace
