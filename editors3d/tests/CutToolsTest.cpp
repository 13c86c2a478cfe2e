// Removing parts of elements, splitting at a cutter, and trimming or extending to a
// boundary.
#include "editors3d/tests/ShapeToolTestSupport.h"

#include "editors3d/contour/CutByElemTools.h"
#include "editors3d/contour/CutPartTools.h"

#include <cmath>

namespace {

// Checks the commands that remove, split, trim and extend contour elements by clicking at exact
// coordinates and reading the contour back. SetUp starts the editor and empties the contour, so
// each test adds its own elements and then starts a command. The running command is reached
// through Tool, whose preview can be examined after AimAt, before a click changes anything. Loops
// close the command with FinishChild before the next case clears the contour.
class CutToolsTest : public ShapeToolFixture {
protected:
  void SetUp() override
  {
    ShapeToolFixture::SetUp();
    StartEditor();
    ClearContour();
  }
  template <class T>
  T* Tool()
  {
    // The cast gives null when the running action is of another type or there is none.
    return dynamic_cast<T*>(Editor->ChildAction());
  }
  // The lines of the contour, as (start, end) pairs sorted by their start.
  int LinesThrough(double Y) const
  {
    // Both ends must lie at height Y, so a vertical cutter that merely crosses it is not counted.
    int n = 0;
    for (int i = 0; i < Count(); ++i)
      if (Contour()[i]->IsLine() && std::fabs(Contour()[i]->AsLine().Pos1.y - Y) < 1e-9 &&
          std::fabs(Contour()[i]->AsLine().Pos2.y - Y) < 1e-9)
        ++n;
    return n;
  }
  const T2DLine* LineOn(double Y, double X) const
  {
    // The start height is compared as well because a vertical cutter can pass through the same
    // point. Null means that no such line was found.
    for (int i = 0; i < Count(); ++i)
      if (Contour()[i]->IsLine() && Contour()[i]->DistanceToPoint({X, Y}) < 1e-9 &&
          std::fabs(Contour()[i]->AsLine().Pos1.y - Y) < 1e-9)
        return &Contour()[i]->AsLine();
    return nullptr;
  }
};

// ---- the piece between crossings ----

struct TPieceCase {
  double HoverX;
  std::vector<std::pair<double, double>> Left;  // the pieces of the cut line left
};

TEST_F(CutToolsTest, TheLineLosesThePieceUnderTheCursor)
{
  // The uprights at x = 50 and 150 divide the line into three. Hovering at 100 removes the middle
  // and leaves two pieces; hovering at 20 removes only 0 to 50, and the rest stays one line, not
  // split at 150.
  const TPieceCase cases[] = {
      {100, {{0, 50}, {150, 200}}},
      {20, {{50, 200}}},
      {180, {{0, 150}}},
  };
  for (const TPieceCase& c : cases) {
    ClearContour();
    AddLine({0, 0}, {200, 0});
    AddLine({50, -50}, {50, 50});
    AddLine({150, -50}, {150, 50});
    Editor->ContourChanged();
    Editor->CutElemAuto();
    // Read after ContourChanged, so that laying out the lines does not count towards the one step
    // expected from the cut.
    const int steps = Steps();
    ClickExact({c.HoverX, 0});
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_EQ(LinesThrough(0), static_cast<int>(c.Left.size())) << c.HoverX;
    for (const auto& [a, b] : c.Left) {
      const T2DLine* l = LineOn(0, (a + b) / 2);
      ASSERT_NE(l, nullptr) << c.HoverX;
      // Smaller and larger x are compared so that the direction of the remaining piece does not
      // matter.
      EXPECT_NEAR(std::min(l->Pos1.x, l->Pos2.x), a, 1e-9);
      EXPECT_NEAR(std::max(l->Pos1.x, l->Pos2.x), b, 1e-9);
    }
    Editor->FinishChild();
  }
}

TEST_F(CutToolsTest, ALineWithoutCrossingsGoesWhole)
{
  AddLine({0, 0}, {200, 0});
  AddLine({0, 60}, {200, 60});
  Editor->CutElemAuto();
  ClickExact({100, 0});
  ASSERT_EQ(Count(), 1);
  EXPECT_TRUE(Near(Contour()[0]->AsLine().Pos1, {0, 60}));
}

TEST_F(CutToolsTest, ACircleCrossedTwiceLosesThePieceUnderTheCursorTouchedOnceItGoesWhole)
{
  Contour().AddCircle({0, 0}, 40);
  AddLine({-100, 0}, {100, 0});
  Editor->CutElemAuto();
  AimAt({0, 40});
  ASSERT_NE(Tool<TCutElemSubAction>()->CutPart(), nullptr);
  ClickExact({0, 40});
  ASSERT_EQ(Count(), 2);
  const T2DArc& rest = Contour()[1]->AsArc();
  // The line crosses at (-40, 0) and (40, 0). With the upper half gone, the middle of the
  // remaining arc is near (0, -40) and its angle is half a turn.
  EXPECT_LT(rest.ArcCenter().y, -39);
  EXPECT_NEAR(rest.ArcAngle(), std::numbers::pi, 1e-9);

  ClearContour();
  Contour().AddCircle({0, 0}, 40);
  AddLine({-100, 40}, {100, 40});
  // The command from the first half is still running. The line at y = 40 only touches the circle
  // at (0, 40), and one common point bounds no piece, so the whole circle goes.
  ClickExact({0, -40});
  ASSERT_EQ(Count(), 1);
  EXPECT_TRUE(Contour()[0]->IsLine());
}

TEST_F(CutToolsTest, AnAuxiliaryLineCutsButIsNotCut)
{
  AddLine({0, 0}, {200, 0});
  Editor->AuxContour()->AddLine({100, -50}, {100, 50});
  Editor->CutElemAuto();
  AimAt({100, 30});
  // Over the auxiliary line there is nothing to cut, yet at x = 100 it still bounds the piece
  // removed by the next click.
  EXPECT_EQ(Tool<TCutElemSubAction>()->CutPart(), nullptr);
  ClickExact({50, 0});
  ASSERT_EQ(Count(), 1);
  EXPECT_TRUE(Near(Contour()[0]->AsLine().Pos1, {100, 0}));
  EXPECT_EQ(Editor->AuxContour()->Count(), 1);
}

TEST_F(CutToolsTest, TwoPointsInEitherOrderGiveOneResult)
{
  for (const bool reversed : {false, true}) {
    ClearContour();
    AddLine({0, 0}, {100, 0});
    Editor->CutElem2Points();
    // The first click only chooses the element; the next two mark the part to remove. Points at 20
    // and 70 leave 0 to 20 and 70 to 100, whichever comes first.
    ClickExact({50, 0});
    ASSERT_EQ(Tool<TCutElem2Points>()->Step(), 1);
    ClickExact(reversed ? T2DPoint{70, 0} : T2DPoint{20, 0});
    ClickExact(reversed ? T2DPoint{20, 0} : T2DPoint{70, 0});
    ASSERT_EQ(Count(), 2) << reversed;
    EXPECT_TRUE(Near(Contour()[0]->AsLine().Pos1, {0, 0}, 1e-9) && Near(Contour()[0]->AsLine().Pos2, {20, 0}, 1e-9));
    EXPECT_TRUE(Near(Contour()[1]->AsLine().Pos1, {70, 0}, 1e-9) && Near(Contour()[1]->AsLine().Pos2, {100, 0}, 1e-9));
    EXPECT_EQ(Tool<TCutElem2Points>()->Step(), 0);
    Editor->FinishChild();
  }
}

// ---- splitting at a cutter ----

TEST_F(CutToolsTest, ThreeParallelsCrossedByACutterGiveSixPiecesInOneStep)
{
  for (const double y : {0.0, 20.0, 40.0})
    AddLine({0, y}, {100, y});
  AddLine({50, -10}, {50, 60});
  Editor->CutElemsByElem();
  // At y = 55 the click is above the highest parallel, so only the cutter can be meant.
  ClickExact({50, 55});
  auto* tool = Tool<TCutElemsByElemSubAction>();
  ASSERT_NE(tool->Cutter(), nullptr);
  EXPECT_TRUE(tool->ApplyButton()->GetVisible());
  const int steps = Steps();
  Panel->Button("Закончить")->Press();
  // Three lines in two pieces each, plus the cutter, which stays whole.
  EXPECT_EQ(Count(), 7);
  EXPECT_EQ(Steps(), steps + 1);
  for (const double y : {0.0, 20.0, 40.0})
    EXPECT_EQ(LinesThrough(y), 2);
  EXPECT_EQ(tool->Cutter(), nullptr);
}

TEST_F(CutToolsTest, ACircleCutsACrossingLineIntoThreeATouchingLineStays)
{
  Contour().AddCircle({50, 0}, 30);
  AddLine({0, 0}, {100, 0});
  AddLine({0, 30}, {100, 30});
  Editor->CutElemsByElem();
  ClickExact({50, -30});
  Panel->Button("Закончить")->Press();
  // The circle meets y = 0 at x = 20 and 80, which makes three pieces, but only touches y = 30 at
  // (50, 30). With the circle itself that is five elements.
  EXPECT_EQ(LinesThrough(0), 3);
  EXPECT_EQ(LinesThrough(30), 1);
  EXPECT_EQ(Count(), 5);
}

// ---- trimming and extending ----

TEST_F(CutToolsTest, TrimmingKeepsThePieceUnderTheCursor)
{
  const struct {
    double X, From, To;
  } cases[] = {{50, 20, 80}, {5, 0, 20}, {95, 80, 100}};
  // Here the clicked piece is kept, the opposite of the cutting command: clicking at 50 keeps 20
  // to 80 and drops both outer pieces.
  for (const auto& c : cases) {
    ClearContour();
    Contour().AddCircle({50, 0}, 30);
    AddLine({0, 0}, {100, 0});
    Editor->CutElemByElem();
    ClickExact({50, -30});
    ClickExact({c.X, 0});
    ASSERT_EQ(Count(), 2) << c.X;
    const T2DLine& l = Contour()[1]->AsLine();
    EXPECT_NEAR(std::min(l.Pos1.x, l.Pos2.x), c.From, 1e-9) << c.X;
    EXPECT_NEAR(std::max(l.Pos1.x, l.Pos2.x), c.To, 1e-9) << c.X;
    // The boundary stays for the next element.
    EXPECT_NE(Tool<TCutElemByElemSubAction>()->Boundary(), nullptr);
    Editor->FinishChild();
  }
}

TEST_F(CutToolsTest, ExtensionReachesTheBoundarysLineBeyondItsSegment)
{
  AddLine({100, 50}, {100, 80});
  AddLine({0, 0}, {60, 0});
  Editor->CutElemByElem();
  ClickExact({100, 70});
  AimAt({30, 0});
  // The boundary runs from y = 50 to 80, so the line at y = 0 can only meet its continuation, at
  // (100, 0). The result is available while aiming, before the contour changes.
  const T2DElement* r = Tool<TCutElemByElemSubAction>()->Result();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(Near(r->AsLine().Pos1, {0, 0}, 1e-9));
  EXPECT_TRUE(Near(r->AsLine().Pos2, {100, 0}, 1e-9));
  const int steps = Steps();
  ClickExact({30, 0});
  EXPECT_EQ(Steps(), steps + 1);
  ASSERT_EQ(Count(), 2);
  EXPECT_TRUE(Near(Contour()[1]->AsLine().Pos2, {100, 0}, 1e-9));
}

TEST_F(CutToolsTest, ALineInsideACircleStretchesToTheChord)
{
  Contour().AddCircle({0, 0}, 50);
  AddLine({-10, 10}, {10, 10});
  Editor->CutElemByElem();
  ClickExact({0, -50});
  AimAt({0, 10});
  const T2DElement* r = Tool<TCutElemByElemSubAction>()->Result();
  ASSERT_NE(r, nullptr);
  // Half the chord at height 10 in a circle of radius 50 is the root of 2400, about 48.99. Neither
  // end reaches the circle, so both are extended.
  const double x = std::sqrt(50.0 * 50 - 10 * 10);
  EXPECT_TRUE(Near(r->AsLine().Pos1, {-x, 10}, 1e-9));
  EXPECT_TRUE(Near(r->AsLine().Pos2, {x, 10}, 1e-9));
}

} // namespace
