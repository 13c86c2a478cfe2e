// Picking a source contour by a point inside a region or element by element, and the
// fillet of two elements.
#include "editors3d/tests/ShapeToolTestSupport.h"

#include "editors3d/contour/FilletTool.h"
#include "editors3d/contour/SelectContourTool.h"
#include "platform/InputEvents.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// The selection tool alone: the editor has no starter for it, so the test runs it.
class SelectContourToolTest : public ShapeToolFixture {
protected:
  // The contour has to be complete before the tool runs, because the tool works on a split copy of
  // it. A contour changed later is not split again until a mode button is pressed.
  void SetUp() override
  {
    ShapeToolFixture::SetUp();
    StartEditor();
    ClearContour();
    // A 100 x 50 rectangle crossed by its diagonal, and a line sticking out of it.
    Contour().AddRectangle(0, 0, 100, 50);
    AddLine({0, 0}, {100, 50});
    AddLine({100, 25}, {140, 25});
    Editor->ContourChanged();
    Tool = Editor->RunSubAction<TSelectContourSubAction>();
    ASSERT_NE(Tool, nullptr);
  }
  // Every piece of the list lies on the boundary of the triangle with corners A, B, C.
  static bool OnTriangle(const T2DElemList& L, const T2DPoint& A, const T2DPoint& B, const T2DPoint& C)
  {
    // The middles are tested rather than the ends: a piece crossing the inside can have both ends
    // on the boundary, but its middle is off it. An empty list passes, so callers check the count
    // first.
    for (int i = 0; i < L.Count(); ++i) {
      const T2DPoint m = L[i]->AsLine().LineCenter();
      if (DistanceToSegment2D(m, A, B) > 1e-9 && DistanceToSegment2D(m, B, C) > 1e-9 &&
          DistanceToSegment2D(m, C, A) > 1e-9)
        return false;
    }
    return true;
  }
  TSelectContourSubAction* Tool = nullptr;
};

TEST_F(SelectContourToolTest, APointInsideFocusesTheTriangleOnItsSide)
{
  // At x = 80 the diagonal is at y = 40, so the point lies below it. The triangle there has the
  // bottom, the diagonal and the two halves of the right side.
  AimAt({80, 10});
  // The right side is split where the dangling line starts.
  ASSERT_EQ(Tool->Focused().Count(), 4);
  EXPECT_TRUE(Tool->Focused().IsClosedContour());
  EXPECT_TRUE(OnTriangle(Tool->Focused(), {0, 0}, {100, 0}, {100, 50}));
  // A region around the cursor runs clockwise.
  EXPECT_TRUE(Tool->Focused().IsClockOtherWise());
  // At x = 20 the diagonal is at y = 10, so this point is above it. The left side, the top and the
  // diagonal are whole, which makes three pieces.
  AimAt({20, 40});
  ASSERT_EQ(Tool->Focused().Count(), 3);
  EXPECT_TRUE(OnTriangle(Tool->Focused(), {0, 0}, {100, 50}, {0, 50}));
}

TEST_F(SelectContourToolTest, ADanglingLineDropsOutInPointModeAndCanBePickedByElement)
{
  for (int i = 0; i < Tool->CropContour().Count(); ++i)
    EXPECT_GT(Tool->CropContour()[i]->DistanceToPoint({130, 25}), 1);
  // The cursor is outside the rectangle and right next to the dangling line. Something must still
  // be focused, but not that line, as it bounds no region.
  AimAt({130, 26});
  ASSERT_GT(Tool->Focused().Count(), 0);
  for (int i = 0; i < Tool->Focused().Count(); ++i)
    EXPECT_GT(Tool->Focused()[i]->DistanceToPoint({130, 25}), 1);
  Panel->Button("Указанием элементов")->Press();
  AimAt({130, 25});
  ASSERT_EQ(Tool->Focused().Count(), 1);
  EXPECT_TRUE(Near(Tool->Focused()[0]->AsLine().Pos2, {140, 25}, 1e-9));
  Leaf()->DoClick();
  EXPECT_EQ(Tool->Source().Count(), 1);
}

TEST_F(SelectContourToolTest, ARegionPickedTwiceLeavesTheSource)
{
  ClickExact({20, 40});
  EXPECT_EQ(Tool->Source().Count(), 3);
  // The second click finds its three pieces already in the source and takes them out again.
  ClickExact({20, 40});
  EXPECT_EQ(Tool->Source().Count(), 0);
}

TEST_F(SelectContourToolTest, AfterTheFirstPickOnlyRegionsSharingAnElementAreFocused)
{
  ClearContour();
  // Two squares 20 apart have no element in common, so with the first one picked the second cannot
  // extend the source.
  Contour().AddRectangle(0, 0, 40, 40);
  Contour().AddRectangle(60, 0, 100, 40);
  Editor->ContourChanged();
  // The mode pressed again splits the new contour.
  Panel->Button("Точкой внутри контура")->Press();
  ClickExact({20, 20});
  ASSERT_EQ(Tool->Source().Count(), 4);
  AimAt({80, 20});
  EXPECT_EQ(Tool->Focused().Count(), 0);
  AimAt({20, 20});
  EXPECT_EQ(Tool->Focused().Count(), 4);
}

TEST_F(SelectContourToolTest, AFinelyTessellatedNoisyOutlineCutByAChordGivesTheHalfOnTheCursorsSide)
{
  ClearContour();
  // 360 sides with radii jittered by up to 0.5 (seeded), cut by a horizontal chord.
  std::mt19937 random(68);
  // The radius stays between 44.5 and 45.5, so neighbouring sides meet at slightly uneven angles.
  std::uniform_real_distribution<double> jitter(-0.5, 0.5);
  std::vector<T2DPoint> corners;
  // The half degree keeps corners off the chord's ends: the nearest ones are at 0.5 and 359.5
  // degrees, so the chord cuts through a side and not through a corner.
  for (int i = 0; i < 360; ++i)
    corners.push_back(T2DPoint(100, 50) + VectorFromAngle2D(45 + jitter(random), (i + 0.5) * std::numbers::pi / 180));
  for (size_t i = 0; i < corners.size(); ++i)
    AddLine(corners[i], corners[(i + 1) % corners.size()]);
  // The chord reaches 60 from the centre, past the largest radius of 45.5. It crosses the outline
  // on both sides, and the pieces sticking out must drop away.
  AddLine({40, 50}, {160, 50});
  Editor->ContourChanged();
  // The mode pressed again splits the new contour.
  Panel->Button("Точкой внутри контура")->Press();
  for (const double side : {1.0, -1.0}) {
    AimAt({100, 50 + 25 * side});
    const T2DElemList& region = Tool->Focused();
    // Each half has about 180 of the 360 sides plus the chord, so 150 leaves room without
    // accepting a small fragment.
    ASSERT_GT(region.Count(), 150) << side;
    EXPECT_TRUE(region.IsClosedContour()) << side;
    EXPECT_TRUE(region.IsPointInside({100, 50 + 25 * side})) << side;
    EXPECT_FALSE(region.IsPointInside({100, 50 - 25 * side})) << side;
    // Multiplying by the side mirrors the lower half, so one comparison holds for both: no piece
    // may lie across the chord. The tolerance is for the chord itself, which lies at y = 50.
    for (int i = 0; i < region.Count(); ++i)
      EXPECT_GE(side * (region[i]->AsLine().LineCenter().y - 50), -1e-9) << side << " " << i;
  }
}

// ---- the fillet ----

class FilletToolTest : public ShapeToolFixture {
protected:
  void SetUp() override
  {
    ShapeToolFixture::SetUp();
    StartEditor();
    ClearContour();
  }
  // Kept out of SetUp so that each test can lay down its elements first, and start the tool again
  // where it loops.
  void Start()
  {
    Editor->AddRounding();
    Tool = dynamic_cast<TRoundingSubAction*>(Editor->ChildAction());
    ASSERT_NE(Tool, nullptr);
  }
  TRoundingSubAction* Tool = nullptr;
};

TEST_F(FilletToolTest, ATypedRadiusWithoutAFilletDropsBothPicks)
{
  AddLine({0, 0}, {100, 0});
  // The lines are parallel and 100 apart. Only a radius of 50 could touch both, so 20 has no
  // solution and the picks are given up.
  AddLine({0, 100}, {100, 100});
  Start();
  ClickExact({50, 0});
  ClickExact({50, 100});
  ASSERT_NE(Tool->Second(), nullptr);
  AsFake(Tool->RadiusField())->Type(20);
  EXPECT_EQ(Tool->First(), nullptr);
  EXPECT_EQ(Tool->Second(), nullptr);
  EXPECT_FALSE(Tool->Choosing());
}

TEST_F(FilletToolTest, AZeroOrAnAbsurdRadiusIsIgnored)
{
  AddLine({0, 0}, {100, 0});
  AddLine({0, 0}, {0, 100});
  Start();
  ClickExact({50, 0});
  ClickExact({0, 50});
  // These values are not tried at all, so the second pick stays, unlike with a usable radius that
  // finds no fillet.
  for (const double r : {0.0, 2147483647.0, 3e9}) {
    AsFake(Tool->RadiusField())->Type(r);
    EXPECT_FALSE(Tool->Choosing()) << r;
    EXPECT_NE(Tool->Second(), nullptr) << r;
  }
}

TEST_F(FilletToolTest, TheFilletTrimsTheElementsOnlyWhenAsked)
{
  for (const bool cut : {true, false}) {
    ClearContour();
    AddLine({0, 0}, {100, 0});
    AddLine({0, 0}, {0, 100});
    Start();
    // Trimming is on at the start, and pressing the button switches it off.
    if (!cut)
      Panel->Button("Удалять отрезки")->Press();
    ClickExact({50, 0});
    ClickExact({0, 50});
    AsFake(Tool->RadiusField())->Type(20);
    ASSERT_TRUE(Tool->Choosing()) << cut;
    // The cursor between the corner and the arc selects the candidate in the quadrant where both
    // lines run, with its centre 20 from each.
    AimAt({8, 8});
    ASSERT_NE(Tool->Chosen(), nullptr);
    EXPECT_TRUE(Near(Tool->Chosen()->AsArc().Center, {20, 20}, 1e-9));
    const int steps = Steps();
    Leaf()->DoClick();
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_EQ(Count(), 3) << cut;
    double total = 0;
    const T2DArc* arc = nullptr;
    for (int i = 0; i < 3; ++i) {
      if (Contour()[i]->IsArc())
        arc = &Contour()[i]->AsArc();
      else
        total += Contour()[i]->ObjLength();
    }
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->ArcRadius(), 20, 1e-9);
    EXPECT_NEAR(total, cut ? 160 : 200, 1e-9) << cut;
    EXPECT_FALSE(Tool->Choosing());
    // The tool is ended so that the next pass starts a new one on the replaced contour.
    Editor->FinishChild();
  }
}

TEST_F(FilletToolTest, EscapeDropsThePicksAndKeepsTheTool)
{
  AddLine({0, 0}, {100, 0});
  Start();
  ClickExact({50, 0});
  ASSERT_NE(Tool->First(), nullptr);
  Input.Type(vk::Escape);
  EXPECT_EQ(Tool->First(), nullptr);
  EXPECT_EQ(Editor->ChildAction(), Tool);
}

} // namespace
