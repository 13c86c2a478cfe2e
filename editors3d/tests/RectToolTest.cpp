// The rectangle tool: its three ways of giving a rectangle, typed sizes, the refusal
// of a flat one, Escape and the stored mode.
#include "editors3d/tests/ShapeToolTestSupport.h"

#include "editors3d/contour/RectTool.h"
#include "platform/InputEvents.h"

namespace {

// Checks the rectangle tool from its clicks and typed sizes to the four lines it leaves in the
// contour. SetUp empties the contour before starting the tool, so each count is made up of
// rectangle sides alone. In the two-point and centre modes two points give the size and a third
// click or a typed angle finishes the shape, while in the three-point mode the third point gives
// the height. A finished rectangle is one history step, and the tool then waits for a new first
// point.
class RectToolTest : public ShapeToolFixture {
protected:
  void SetUp() override
  {
    ShapeToolFixture::SetUp();
    StartEditor();
    ClearContour();
    Editor->AddRect();
    Tool = dynamic_cast<TAddRectSubAction*>(Editor->ChildAction());
    ASSERT_NE(Tool, nullptr);
  }
  // Compares the ends in order, so a side drawn the other way round fails. This is how the
  // direction of travel around the rectangle is checked.
  void ExpectLine(int Index, const T2DPoint& A, const T2DPoint& B)
  {
    const T2DLine& l = Contour()[Index]->AsLine();
    EXPECT_TRUE(Near(l.Pos1, A, 1e-9) && Near(l.Pos2, B, 1e-9))
        << Index << ": (" << l.Pos1.x << ", " << l.Pos1.y << ")-(" << l.Pos2.x << ", " << l.Pos2.y << ")";
  }
  TAddRectSubAction* Tool = nullptr;
};

TEST_F(RectToolTest, TwoPointsGiveTheFourSidesInOrderAsOneStep)
{
  const int steps = Steps();
  ClickExact({0, 0});
  ClickExact({100, 50});
  EXPECT_TRUE(Tool->SecondPointSet());
  // The cursor was put on corner D: clicking there keeps the angle at 0.
  Leaf()->DoClick();
  ASSERT_EQ(Count(), 4);
  ExpectLine(0, {0, 0}, {0, 50});
  ExpectLine(1, {0, 50}, {100, 50});
  ExpectLine(2, {100, 50}, {100, 0});
  ExpectLine(3, {100, 0}, {0, 0});
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_FALSE(Tool->FirstPointSet());
}

TEST_F(RectToolTest, TypedSizesExtendTowardsTheCursorAndStartTheAngleStep)
{
  ClickExact({0, 0});
  // The cursor only supplies the direction here. Sizes are typed as positive numbers, and since
  // the cursor is left of and below the first point, 100 by 50 puts the opposite corner at (-100,
  // -50).
  AimAt({-30, -20});
  Field("W")->Type(100);
  Field("H")->Type(50);
  EXPECT_TRUE(Tool->SecondPointSet());
  EXPECT_DOUBLE_EQ(Field("W")->GetValue(), 100);
  EXPECT_DOUBLE_EQ(Field("H")->GetValue(), 50);
  const auto c = Tool->Corners();
  EXPECT_TRUE(Near(c[0], {0, 0}, 1e-9));
  EXPECT_TRUE(Near(c[2], {-100, -50}, 1e-9)) << c[2].x << " " << c[2].y;
  EXPECT_TRUE(Field("Угол")->GetVisible());
  EXPECT_TRUE(Field("Угол")->GetFixable());
  // The angle typed finishes it.
  Field("Угол")->Type(0);
  ASSERT_EQ(Count(), 4);
  T2DPoint mn, mx;
  Contour().Gabarits(mn, mx);
  EXPECT_TRUE(Near(mn, {-100, -50}, 1e-9) && Near(mx, {0, 0}, 1e-9));
}

TEST_F(RectToolTest, ThreePointsLieOnTheCursorsSideOfTheBase)
{
  Panel->Button("Прямоугольник по трем точкам")->Press();
  ASSERT_EQ(Tool->Mode(), TAddRectSubAction::rmThreePoints);
  for (const double side : {30.0, -30.0}) {
    ClickExact({0, 0});
    ClickExact({100, 0});
    ClickExact({50, side});
    ASSERT_EQ(Count() % 4, 0);
    T2DPoint mn, mx;
    T2DElemList last;
    // The list only borrows the contour's elements. If it owned them, they would be freed with it
    // while the contour still holds them.
    last.SetOwnsObjects(false);
    // The second pass adds to the first one's rectangle, so only the last four sides are measured.
    for (int i = Count() - 4; i < Count(); ++i)
      last.Add(Contour()[i]);
    last.Gabarits(mn, mx);
    // For a side of -30 the box runs from (0, -30) to (100, 0), for 30 from (0, 0) to (100, 30).
    EXPECT_TRUE(Near(mn, {0, std::min(0.0, side)}, 1e-9)) << side;
    EXPECT_TRUE(Near(mx, {100, std::max(0.0, side)}, 1e-9)) << side;
  }
  EXPECT_EQ(Count(), 8);
}

TEST_F(RectToolTest, CentreAndVertexGiveARectangleAboutTheCentre)
{
  Panel->Button("Прямоугольник по центру и вершине")->Press();
  ClickExact({0, 0});
  ClickExact({50, 20});
  Leaf()->DoClick();
  ASSERT_EQ(Count(), 4);
  T2DPoint mn, mx;
  Contour().Gabarits(mn, mx);
  // The vertex gives half the size: (50, 20) from the centre makes a rectangle of 100 by 40.
  EXPECT_TRUE(Near(mn, {-50, -20}, 1e-9) && Near(mx, {50, 20}, 1e-9));
}

TEST_F(RectToolTest, AZeroHeightIsRefusedWithTheErrorHint)
{
  const int steps = Steps();
  ClickExact({0, 0});
  // Both points have the same y, so the height is zero. The click that would finish the rectangle
  // must leave contour and history untouched and keep the points already given.
  ClickExact({100, 0});
  Leaf()->DoClick();
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Steps(), steps);
  EXPECT_EQ(Tool->Hint(), "Требуемое построение выполнить невозможно");
  EXPECT_EQ(Tool->HintKind(), imkError);
  EXPECT_TRUE(Tool->SecondPointSet());
}

TEST_F(RectToolTest, EscapeOnceClearsTwiceEnds)
{
  ClickExact({0, 0});
  AimAt({40, 40});
  Input.Type(vk::Escape);
  EXPECT_EQ(Editor->ChildAction(), Tool);
  EXPECT_FALSE(Tool->FirstPointSet());
  EXPECT_FALSE(Field("W")->GetVisible());
  Input.Type(vk::Escape);
  EXPECT_EQ(Editor->ChildAction(), nullptr);
}

TEST_F(RectToolTest, TheModeSurvivesARestart)
{
  Panel->Button("Прямоугольник по центру и вершине")->Press();
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("TAddRectSubAction");
  Tool->SaveTo(node);
  EXPECT_EQ(node.child("BtnRect2D").text().as_int(), 4);
  Editor->FinishChild();
  Editor->AddRect();
  Tool = dynamic_cast<TAddRectSubAction*>(Editor->ChildAction());
  ASSERT_NE(Tool, nullptr);
  // The new tool is back in its starting mode, so the centre mode seen below can only come from
  // the loaded node.
  EXPECT_EQ(Tool->Mode(), TAddRectSubAction::rmDiagonal);
  Tool->LoadFrom(node);
  EXPECT_EQ(Tool->Mode(), TAddRectSubAction::rmCentre);
  EXPECT_TRUE(Panel->Button("Прямоугольник по центру и вершине")->GetDown());
  EXPECT_FALSE(Panel->Button("Прямоугольник по двум точкам")->GetDown());
}

} // namespace
