// Dividing an element into equal parts: replaced by N elements in one step, or marked
// with N + 1 snap points; arcs keep their direction, circles start at a given angle.
#include "editors3d/tests/ShapeToolTestSupport.h"

#include "editors3d/contour/DivideTool.h"

#include <cmath>
#include <numbers>

namespace {

// Divides lines, arcs and circles with the N-parts tool and checks the pieces or the snap points
// it leaves. Start opens the tool and keeps a pointer to it, so it has to come before SetCount and
// be called again once FinishChild has ended the action. A fresh tool marks points; pressing the
// panel button switches it to replacing the element.
class DivideToolTest : public ShapeToolFixture {
protected:
  void SetUp() override
  {
    ShapeToolFixture::SetUp();
    StartEditor();
    ClearContour();
  }
  void Start()
  {
    Editor->CutElemNParts();
    Tool = dynamic_cast<TCutElemNPartsSubAction*>(Editor->ChildAction());
    ASSERT_NE(Tool, nullptr);
  }
  void SetCount(int N)
  {
    Tool->CountField()->SetValue(N);
    // The change handler is called by hand with the field as its sender, as if the user had edited
    // the count.
    Tool->CountField()->GetOnChange()(Tool->CountField().get());
  }
  TCutElemNPartsSubAction* Tool = nullptr;
};

TEST_F(DivideToolTest, ALineBecomesNLinesInOneStep)
{
  AddLine({0, 0}, {90, 0});
  Start();
  Panel->Button("Разбить элемент на N частей")->Press();
  SetCount(3);
  const int steps = Steps();
  ClickExact({45, 0});
  ASSERT_EQ(Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Near(Contour()[i]->AsLine().Pos1, {30.0 * i, 0}, 1e-9));
    EXPECT_TRUE(Near(Contour()[i]->AsLine().Pos2, {30.0 * (i + 1), 0}, 1e-9));
  }
  EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(DivideToolTest, InMarkModeTheLineStaysAndFourSnapPointsAppear)
{
  AddLine({0, 0}, {90, 0});
  Start();
  SetCount(3);
  const int steps = Steps();
  ClickExact({45, 0});
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Steps(), steps);
  const std::vector<T2DPoint>& points = Editor->BindPoints2D();
  // Three parts have four ends, at x = 0, 30, 60 and 90. The points are kept apart from the
  // contour, so neither its count nor its history changes.
  ASSERT_EQ(points.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Near(points[static_cast<size_t>(i)], {30.0 * i, 0}, 1e-9));
}

TEST_F(DivideToolTest, AClockwiseArcKeepsItsDirection)
{
  // A half circle under the axis from (100, 0) to (0, 0), clockwise.
  Contour().AddArc({100, 0}, {0, 0}, {50, 0}, false);
  Start();
  Panel->Button("Разбить элемент на N частей")->Press();
  SetCount(4);
  ClickExact({50, -50});
  ASSERT_EQ(Count(), 4);
  T2DPoint at = {100, 0};
  for (int i = 0; i < 4; ++i) {
    const T2DArc& a = Contour()[i]->AsArc();
    EXPECT_FALSE(a.ArcDir);
    // Each part has to begin where the one before ended, which proves both the order and the
    // absence of gaps from (100, 0) to (0, 0).
    EXPECT_TRUE(Near(a.Pos1, at, 1e-9));
    EXPECT_NEAR(a.ArcAngle(), std::numbers::pi / 4, 1e-9);
    EXPECT_LT(a.ArcCenter().y, 0);
    at = a.Pos2;
  }
  EXPECT_TRUE(Near(at, {0, 0}, 1e-9));
}

TEST_F(DivideToolTest, ACircleStartsAtTheTypedAngle)
{
  Contour().AddCircle({0, 0}, 40);
  Start();
  Panel->Button("Разбить элемент на N частей")->Press();
  SetCount(4);
  ClickExact({40, 0});
  // A circle has no end to start from, so the click only makes it the candidate and the tool waits
  // for an angle.
  ASSERT_NE(Tool->Candidate(), nullptr);
  EXPECT_TRUE(Tool->AngleField()->GetVisible());
  EXPECT_EQ(Count(), 1);
  // The typed angle divides at once.
  AsFake(Tool->AngleField())->Type(45);
  ASSERT_EQ(Count(), 4);
  for (int i = 0; i < 4; ++i) {
    const T2DArc& a = Contour()[i]->AsArc();
    EXPECT_TRUE(a.ArcDir);
    EXPECT_NEAR(a.Pos1Angle() * 180 / std::numbers::pi, 45 + 90 * i, 1e-9);
    // The parts start at 45, 135, 225 and 315 degrees. The last ends at 405, which is read back as
    // 45.
    EXPECT_NEAR(a.Pos2Angle() * 180 / std::numbers::pi, std::fmod(135 + 90 * i, 360.0), 1e-9);
  }
}

TEST_F(DivideToolTest, ACountBelowTwoShowsTwo)
{
  Start();
  for (const int n : {1, 0}) {
    SetCount(n);
    EXPECT_EQ(Tool->CountField()->GetValue(), 2) << n;
  }
}

TEST_F(DivideToolTest, TheModeAndTheCountSurviveARestart)
{
  Start();
  Panel->Button("Разбить элемент на N частей")->Press();
  SetCount(5);
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("TCutElemNPartsSubAction");
  Tool->SaveTo(node);
  Editor->FinishChild();
  Start();
  // The new tool is back in mark mode, so the state checked after LoadFrom can only have come from
  // the node.
  EXPECT_FALSE(Panel->Button("Разбить элемент на N частей")->GetDown());
  Tool->LoadFrom(node);
  EXPECT_TRUE(Panel->Button("Разбить элемент на N частей")->GetDown());
  EXPECT_EQ(Tool->CountField()->GetValue(), 5);
}

} // namespace
