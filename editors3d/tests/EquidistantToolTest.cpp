// The equidistant: a picked source offset towards the cursor, sharp or rounded, and
// the source deleted when asked.
#include "editors3d/tests/ShapeToolTestSupport.h"

#include "editors3d/contour/EquidistantTool.h"

#include <cmath>

namespace {

// The tests emptied of other geometry draw a source, start the tool, pick and confirm the source,
// then click on one side of it to add the offset. SetUp stops short of starting the tool, because
// each test fills the contour first and reports it with ContourChanged. Tool stays null until
// Start has run, so PickSource must come after it.
class EquidistantToolTest : public ShapeToolFixture {
protected:
  void SetUp() override
  {
    ShapeToolFixture::SetUp();
    StartEditor();
    ClearContour();
  }
  void Start()
  {
    Editor->Equidistant();
    Tool = dynamic_cast<TEquidistantSubAction*>(Editor->ChildAction());
    ASSERT_NE(Tool, nullptr);
  }
  // Picks the region around P as the source and confirms it.
  void PickSource(const T2DPoint& P)
  {
    ClickExact(P);
    ASSERT_TRUE(Tool->ApplyButton()->GetVisible());
    Panel->Button("Закончить")->Press();
    ASSERT_TRUE(Tool->SourceDone());
  }
  static void Box(const T2DElemList& L, T2DPoint& Min, T2DPoint& Max) { L.Gabarits(Min, Max); }
  static int Arcs(const T2DElemList& L)
  {
    int n = 0;
    for (int i = 0; i < L.Count(); ++i)
      n += L[i]->IsArc() ? 1 : 0;
    return n;
  }
  TEquidistantSubAction* Tool = nullptr;
};

TEST_F(EquidistantToolTest, ARectangleOffsetOutsideAndInside)
{
  // The 100 by 50 rectangle is offset by 10. Outside, its box grows from (0, 0)-(100, 50) to (-10,
  // -10)-(110, 60); inside, it shrinks to (10, 10)-(90, 40). Rounding puts an arc at each of the
  // four corners outside only: inside, the shifted sides already meet, so both styles give no
  // arcs.
  const struct {
    bool Sharp;
    T2DPoint Cursor;
    T2DPoint Min, Max;
    int Arcs;
  } cases[] = {
      {true, {120, 25}, {-10, -10}, {110, 60}, 0},
      {false, {120, 25}, {-10, -10}, {110, 60}, 4},
      {true, {50, 25}, {10, 10}, {90, 40}, 0},
      {false, {50, 25}, {10, 10}, {90, 40}, 0},
  };
  for (const auto& c : cases) {
    ClearContour();
    Contour().AddRectangle(0, 0, 100, 50);
    Editor->ContourChanged();
    Start();
    Panel->Button(c.Sharp ? "Угловая" : "Сглаженная")->Press();
    PickSource({50, 25});
    // Fixing the field leaves the click to choose only the side. Following the cursor, the
    // distance at (120, 25) would be 20, not 10.
    AsFake(Tool->OffsetField())->SetFixed(true);
    Tool->OffsetField()->SetValue(10);
    const int steps = Steps();
    ClickExact(c.Cursor);
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_GT(Count(), 4);
    T2DElemList added;
    // The contour keeps ownership of these elements; an owning list would delete them a second
    // time.
    added.SetOwnsObjects(false);
    // The source takes indexes 0 to 3, and the offset is appended after it.
    for (int i = 4; i < Count(); ++i)
      added.Add(Contour()[i]);
    T2DPoint mn, mx;
    Box(added, mn, mx);
    EXPECT_TRUE(Near(mn, c.Min, 1e-6) && Near(mx, c.Max, 1e-6))
        << c.Sharp << " (" << mn.x << ", " << mn.y << ")-(" << mx.x << ", " << mx.y << ")";
    EXPECT_EQ(Arcs(added), c.Arcs) << c.Sharp;
    EXPECT_TRUE(added.IsClosedContour());
    // A commit drops the source, so the next offset starts with a new pick.
    EXPECT_FALSE(Tool->SourceDone());
    Editor->FinishChild();
  }
}

TEST_F(EquidistantToolTest, ACircleGrowsOrShrinksAndVanishesWhenTooSmall)
{
  const struct {
    T2DPoint Cursor;
    double D, Radius;  // 0: nothing
  } cases[] = {{{60, 0}, 5, 25}, {{5, 0}, 5, 15}, {{5, 0}, 25, 0}};
  // From radius 20, a cursor outside gives 20 + 5 = 25 and one inside gives 20 - 5 = 15. An inward
  // offset of 25 would need radius -5, so nothing is added and the source stays picked.
  for (const auto& c : cases) {
    ClearContour();
    Contour().AddCircle({0, 0}, 20);
    Editor->ContourChanged();
    Start();
    PickSource({0, 0});
    Tool->OffsetField()->SetFixed(true);
    Tool->OffsetField()->SetValue(c.D);
    ClickExact(c.Cursor);
    if (c.Radius == 0) {
      EXPECT_EQ(Count(), 1);
      EXPECT_TRUE(Tool->SourceDone());
    } else {
      ASSERT_EQ(Count(), 2);
      EXPECT_NEAR(Contour()[1]->AsCircle().CirRadius, c.Radius, 1e-9);
    }
    Editor->FinishChild();
  }
}

TEST_F(EquidistantToolTest, RemovingTheSourceTakesItsDuplicatesToo)
{
  Contour().AddRectangle(0, 0, 100, 50);
  // This line lies exactly over the rectangle's right side.
  AddLine({100, 0}, {100, 50});
  Editor->ContourChanged();
  Start();
  Panel->Button("Удалить исходный")->Press();
  PickSource({50, 25});
  Tool->OffsetField()->SetFixed(true);
  Tool->OffsetField()->SetValue(10);
  ClickExact({120, 25});
  T2DPoint mn, mx;
  Contour().Gabarits(mn, mx);
  EXPECT_TRUE(Near(mn, {-10, -10}, 1e-6) && Near(mx, {110, 60}, 1e-6));
  // The box above would be the same with the source still there, as the offset encloses it. This
  // loop proves the removal: a leftover right side or its duplicate would be at distance 0 from
  // (100, 25), while the new side at x = 110 is 10 away.
  for (int i = 0; i < Count(); ++i)
    EXPECT_GT(Contour()[i]->DistanceToPoint({100, 25}), 5);
}

TEST_F(EquidistantToolTest, WithoutATypedValueDFollowsTheCursor)
{
  Contour().AddRectangle(0, 0, 100, 50);
  Editor->ContourChanged();
  Start();
  PickSource({50, 25});
  AimAt({130, 25});
  // The cursor at x = 130 is 30 from the right side at x = 100. The top then rises from 50 to 80,
  // and the preview shows it before any click.
  EXPECT_NEAR(Tool->OffsetField()->GetValue(), 30, 1e-9);
  T2DPoint mn, mx;
  Tool->Preview().Gabarits(mn, mx);
  EXPECT_TRUE(Near(mx, {130, 80}, 1e-6));
}

} // namespace
