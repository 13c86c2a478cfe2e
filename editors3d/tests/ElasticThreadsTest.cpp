// Moving and turning a window of the contour joined to the rest by threads.
#include "editors3d/tests/StretchTestSupport.h"

#include "editors3d/contour/ElasticThreads.h"

#include <numbers>

namespace {

// Drives the two thread tools of the contour editor with simulated picks. Both first take two
// corners of a window. The shifting tool then takes a base point and a target, the turning tool a
// centre, a reference direction and a direction to turn to. Until the last pick the outcome is
// visible only in the tool's NewContour; that pick puts it into the contour as one history step.
class ElasticThreadsTest : public StretchFixture {
protected:
  // T must be the class the editor opens for the command: TAngleElasticThreadSubAction when
  // Turning, otherwise TElasticThreadSubAction. With another class the cast gives null and the
  // test fails.
  template <class T>
  T* Begin(const std::function<void(T2DElemList&)>& Fill, bool Turning = false)
  {
    StartWith(Fill);
    if (Turning)
      Editor->AngleElasticThread();
    else
      Editor->ElasticThread();
    auto* tool = dynamic_cast<T*>(Editor->ChildAction());
    EXPECT_NE(tool, nullptr);
    return tool;
  }
};

TEST_F(ElasticThreadsTest, ARectangleShiftedAlongOrAcrossItsSides)
{
  // D is the shift, Count the number of elements after the commit. For the shift across, the two
  // horizontal sides are cut at x = 60 into four lines; with two threads and the two vertical
  // sides that makes 8.
  const struct {
    T2DPoint D;
    int Count;
    std::vector<std::pair<T2DPoint, T2DPoint>> Lines;
  } cases[] = {
      // Along the horizontal sides: they stretch whole, no threads.
      {{20, 0}, 4, {{{0, 0}, {120, 0}}, {{0, 50}, {120, 50}}, {{120, 0}, {120, 50}}, {{0, 0}, {0, 50}}}},
      // Across them: cut at the border, the inner parts moved up, two threads of 20.
      {{0, 20},
       8,
       {{{0, 0}, {60, 0}},
        {{60, 20}, {100, 20}},
        {{60, 0}, {60, 20}},
        {{0, 50}, {60, 50}},
        {{60, 70}, {100, 70}},
        {{60, 50}, {60, 70}},
        {{100, 20}, {100, 70}},
        {{0, 0}, {0, 50}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.D.y);
    auto* tool = Begin<TElasticThreadSubAction>([](T2DElemList& L) { L.AddRectangle(0, 0, 100, 50); });
    const int steps = Steps();
    Pick({60, -10});
    Pick({120, 60});
    EXPECT_EQ(tool->SourceElems().Count(), 0);
    Pick({100, 0});
    // Only moves the cursor, which fills the preview without touching the contour.
    PointAt(T2DPoint{100, 0} + c.D);
    // The preview replaces the elements the window meets: all but the left side.
    EXPECT_EQ(tool->NewContour().Count(), c.Count - 1);
    Pick(T2DPoint{100, 0} + c.D);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Count(), c.Count);
    for (const auto& [a, b] : c.Lines)
      EXPECT_EQ(LinesBetween(a, b), 1) << a.x << "," << a.y << " - " << b.x << "," << b.y;
    // One undo brings the rectangle back.
    Editor->UndoLast();
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(LinesBetween({100, 0}, {100, 50}), 1);
    // Gives the next case a fresh editor within one test. SetUp has to come last, as the framework
    // calls TearDown once more at the end.
    TearDown();
    SetUp();
  }
}

TEST_F(ElasticThreadsTest, ACircleAcrossTheBorderBecomesArcsJoinedByThreads)
{
  Begin<TElasticThreadSubAction>([](T2DElemList& L) { L.AddCircle({0, 0}, 10); });
  Pick({5, -20});
  Pick({30, 20});
  Pick({0, 0});
  Pick({10, 0});
  ASSERT_EQ(Count(), 4);
  EXPECT_EQ(CountOf(etArc), 2);
  // The window's border at x = 5 cuts the circle of radius 10 at y = sqrt(75), about 8.66 above
  // and below the axis. The threads start there and run the shift of 10.
  const double h = std::sqrt(100.0 - 25.0);
  EXPECT_EQ(LinesBetween({5, h}, {15, h}), 1);
  EXPECT_EQ(LinesBetween({5, -h}, {15, -h}), 1);
  // The inner arc moved with the window, the outer one stayed.
  const T2DArc* inner = ArcWithEnd({15, h});
  // The end tells the arcs apart: (5, h) belongs to the outer one, (15, h) to the shifted one.
  const T2DArc* outer = ArcWithEnd({5, h});
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(outer, nullptr);
  EXPECT_TRUE(Near(inner->Center, {10, 0}));
  EXPECT_TRUE(ArcPasses(*inner, {20, 0}));
  EXPECT_TRUE(Near(outer->Center, {0, 0}));
  EXPECT_TRUE(ArcPasses(*outer, {-10, 0}));
}

TEST_F(ElasticThreadsTest, TurningTheInsidePartJoinsItByAnArcAboutTheBase)
{
  auto* tool = Begin<TAngleElasticThreadSubAction>([](T2DElemList& L) { L.AddLine(0, 0, 100, 0); }, true);
  Pick({50, -10});
  Pick({110, 10});
  Pick({0, 0});
  EXPECT_EQ(tool->State(), easPointFromDir);
  Pick({10, 0});
  // From the reference direction along x to this point is a quarter turn, which takes the piece
  // from 50 to 100 onto the y axis and leaves a joint of radius 50.
  Pick({0, 10});
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(LinesBetween({0, 0}, {50, 0}), 1);
  EXPECT_EQ(LinesBetween({0, 50}, {0, 100}), 1);
  const T2DArc* joint = ArcWithEnd({50, 0});
  ASSERT_NE(joint, nullptr);
  EXPECT_TRUE(Near(joint->Center, {0, 0}));
  EXPECT_TRUE(ArcPasses(*joint, PolarPoint2D({0, 0}, 50, std::numbers::pi / 4)));
}

TEST_F(ElasticThreadsTest, TurningPastAHalfTurnKeepsTheJointsOnTheCursorsSide)
{
  auto* tool = Begin<TAngleElasticThreadSubAction>([](T2DElemList& L) { L.AddLine(0, 0, 100, 0); }, true);
  Pick({50, -10});
  Pick({110, 10});
  Pick({0, 0});
  Pick({10, 0});
  // Reads the joint from the preview as its direction, true for counterclockwise, and its sweep in
  // degrees. The line is cut once, so there is a single arc to find.
  auto jointDir = [&]() {
    for (int i = 0; i < tool->NewContour().Count(); ++i)
      if (const T2DElement* e = tool->NewContour()[i]; e->IsArc())
        return std::make_pair(e->AsArc().ArcDir, e->AsArc().ArcAngle() / DegToRad);
    ADD_FAILURE() << "no joint";
    return std::make_pair(false, 0.0);
  };
  auto aim = [&](double Degrees) { PointAt(PolarPoint2D({0, 0}, 30, Degrees * DegToRad)); };
  // Small steps matter: the tool follows the turn from one move to the next, which is how 200
  // degrees stays counterclockwise.
  for (int a = 10; a <= 200; a += 10)
    aim(a);
  auto [ccw, sweep] = jointDir();
  EXPECT_TRUE(ccw);
  EXPECT_NEAR(sweep, 200, 1e-6);
  // Straight to 200 the turn goes the short way.
  tool->CollectElems({50, -10}, {110, 10});
  aim(200);
  std::tie(ccw, sweep) = jointDir();
  EXPECT_FALSE(ccw);
  EXPECT_NEAR(sweep, 160, 1e-6);
  // Back towards the reference direction and across it: the joints flip.
  tool->CollectElems({50, -10}, {110, 10});
  for (int a = 10; a <= 30; a += 10)
    aim(a);
  // Goes back through 0 to -10, where the joint has to change to 10 degrees clockwise.
  for (int a = 20; a >= -10; a -= 10)
    aim(a);
  std::tie(ccw, sweep) = jointDir();
  EXPECT_FALSE(ccw);
  EXPECT_NEAR(sweep, 10, 1e-6);
}

TEST_F(ElasticThreadsTest, AnEmptyWindowRecordsAStepAndChangesNothing)
{
  auto* tool = Begin<TElasticThreadSubAction>([](T2DElemList& L) { L.AddRectangle(0, 0, 100, 50); });
  const int steps = Steps();
  Pick({60, -10});
  // Both corners have x = 60, so the window has no width and catches nothing, although two sides
  // cross that line.
  Pick({60, 60});
  Pick({100, 0});
  Pick({120, 0});
  EXPECT_EQ(tool->NewContour().Count(), 0);
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(LinesBetween({100, 0}, {100, 50}), 1);
}

TEST_F(ElasticThreadsTest, AClickWithoutAMoveSinceTheBasePointKeepsTheContour)
{
  const struct {
    const char* Name;
    std::function<void(T2DElemList&)> Fill;
    int Count;
  } cases[] = {
      {"rectangle", [](T2DElemList& L) { L.AddRectangle(0, 0, 100, 50); }, 4},
      // The circle comes back whole: no threads of no length between its pieces.
      {"circle", [](T2DElemList& L) { L.AddCircle({100, 25}, 10); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Begin<TElasticThreadSubAction>(c.Fill);
    Pick({60, -10});
    Pick({120, 60});
    Pick({100, 0});
    Now += 1000;
    // Clicks without a mouse move, so the cursor is still at the base point and the shift is zero.
    Editor->ActiveAction()->DoClick();
    EXPECT_EQ(Count(), c.Count);
    EXPECT_EQ(CountOf(etLine), c.Count == 4 ? 4 : 0);
    TearDown();
    SetUp();
  }
}

} // namespace
