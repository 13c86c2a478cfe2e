// Point binding: the snap-point store, the binding modes and the grid.
#include "draft2d/widgets/tests/WindowTestSupport.h"

#include "draft2d/view/QImageCanvas.h"

#include <QImage>

#include <cmath>
#include <numbers>

namespace {

// Sets up what a search needs: a drawing command, cursor 3 and an empty store. The store is
// cleared last, so the repaint and the cursor change cannot leave points in it.
class SnapPointsTest : public TWindowTest {
protected:
  void SetUp() override
  {
    TWindowTest::SetUp();
    PlainView();
    Window->RepaintAll();
    Engine.Current = "TcmLine";
    Window->SetTekCursor(3);
    Snaps().AllClear();
  }
  TMaspntRastr& Snaps() { return Window->Snaps(); }
  QImage FlushedScreen()
  {
    Window->Canvas().Flush();
    // A copy of its own, so later drawing does not change a picture kept for comparison.
    return Window->Canvas().Image().copy();
  }
};

// Two squares are in play. Below 6 pixels on both axes a point is captured in esp; further off,
// but within 23 on both, it is just noted in espB. (5, 7) is near and not captured, and (24, 3) is
// neither.
TEST_F(SnapPointsTest, BothOffsetsMustBeBelowSixPixels)
{
  // One pixel is one unit here.
  struct TCase {
    double Dx, Dy;
    bool Captured, Near;
  } cases[] = {{5, 7, false, true}, {5, 5, true, false}, {5.9, -5.9, true, false}, {24, 3, false, false},
               {23, 23, false, true}, {30, 30, false, false}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(std::to_string(k.Dx) + "," + std::to_string(k.Dy));
    Snaps().AllClear();
    Snaps().add(1, {100 + k.Dx, 100 + k.Dy});
    Pnt p{100, 100};
    // Find takes the point by reference and moves it onto the snap point it captures.
    Snaps().Find(p);
    EXPECT_EQ(Snaps().esp != nullptr, k.Captured);
    EXPECT_EQ(Snaps().espB != nullptr, k.Near);
    EXPECT_EQ(p == (Pnt{100 + k.Dx, 100 + k.Dy}), k.Captured);
  }
}

// The offsets are (3, 2) and (-3, -2), equally large, so the order of adding decides.
TEST_F(SnapPointsTest, TheEarlierOfEquallyNearPointsIsCaptured)
{
  Snaps().add(1, {103, 102});
  Snaps().add(5, {97, 98});
  Pnt p{100, 100};
  Snaps().Find(p);
  ASSERT_NE(Snaps().esp, nullptr);
  EXPECT_EQ(Snaps().esp->tip, 1);
  EXPECT_EQ(p, (Pnt{103, 102}));
  EXPECT_TRUE(Editor->AutoBindingEnabled);
}

TEST_F(SnapPointsTest, MovingInsideTheCaptureSquareDoesNotRedrawTheMarker)
{
  Snaps().add(1, {100, 100});
  // Taken after the point is added, so the later difference is the marker alone.
  const QImage empty = FlushedScreen();
  Pnt p{102, 101};
  Snaps().Find(p);
  const QImage marked = FlushedScreen();
  EXPECT_NE(marked, empty);
  const TpntRastr* captured = Snaps().esp;
  p = {98, 103};
  Snaps().Find(p);
  // The captured record itself must stay the same, not just one with equal coordinates.
  EXPECT_EQ(Snaps().esp, captured);
  EXPECT_EQ(FlushedScreen(), marked);
  // Leaving it erases the marker.
  p = {150, 150};
  Snaps().Find(p);
  EXPECT_EQ(Snaps().esp, nullptr);
  EXPECT_EQ(FlushedScreen(), empty);
}

TEST_F(SnapPointsTest, NoSearchWhileCaptureIsOffOrNotWanted)
{
  Snaps().add(1, {100, 100});
  // With this command running, a point one pixel away is not even looked for.
  Engine.Current = CmdClass::EditElem;
  Pnt p{101, 101};
  Snaps().Find(p);
  EXPECT_EQ(Snaps().esp, nullptr);
  Engine.Current = "TcmLine";
  Window->AutoBinding(false);
  Snaps().add(1, {100, 100});
  // Switching the capture off empties the store and makes it refuse new points: neither the point
  // from above nor the one just offered is counted.
  EXPECT_EQ(Snaps().Count(), 0);
}

// From (100, 100) the end and the crossing are both 3 units away and the end is kept. From (102,
// 100) the crossing is 1 away and the end about 3.6, so the crossing wins.
TEST_F(SnapPointsTest, AutomaticBindingKeepsTheEndAgainstAnEquallyNearIntersection)
{
  // Two lines crossing at (103, 100); the end of a third line at (100, 97).
  AddLine({103, 50}, {103, 150});
  AddLine({50, 100}, {150, 100});
  AddLine({100, 97}, {30, 20});
  Editor->BindEnds = Editor->BindIntersections = true;
  Editor->BindOrigin = Editor->BindCentres = false;
  Editor->Context.CursorPnt = {100, 100};
  Window->KewDownBind(5);
  EXPECT_EQ(Editor->Context.CursorPnt, (Pnt{100, 97}));
  EXPECT_TRUE(Editor->AutoBindingEnabled);
  // Nearer, the intersection wins.
  Editor->Context.CursorPnt = {102, 100};
  Window->KewDownBind(5);
  EXPECT_EQ(Editor->Context.CursorPnt, (Pnt{103, 100}));
  // With nothing else found the local origin is taken.
  Editor->BindOrigin = true;
  Editor->BindEnds = Editor->BindIntersections = false;
  Editor->Context.XLsk = 7;
  Editor->Context.YLsk = 9;
  Window->KewDownBind(5);
  // The origin has no distance limit here: the cursor jumps to it from (102, 100).
  EXPECT_EQ(Editor->Context.CursorPnt, (Pnt{7, 9}));
}

// Key 1 asks for dx and dy, key 0 for a length and an angle. Returning false means cancelled.
TEST_F(SnapPointsTest, TypedOffsetsMoveTheCursorAndACancelLeavesIt)
{
  Editor->AutoBindingEnabled = true;
  Editor->Context.CursorPnt = {10, 10};
  Window->CursorOffset.DxDy = [](double&, double&) { return false; };
  Engine.Calls.clear();
  Window->KewDownBind(1);
  EXPECT_EQ(Editor->Context.CursorPnt, (Pnt{10, 10}));
  // Even a cancelled offset ends the automatic binding and makes the step; just the cursor stays.
  EXPECT_FALSE(Editor->AutoBindingEnabled);
  EXPECT_EQ(Engine.StepsOn, 1);
  Window->CursorOffset.DxDy = [](double& dx, double& dy) {
    dx = 5;
    dy = -2;
    return true;
  };
  Window->KewDownBind(1);
  // The offsets add to where the cursor stands: 10 + 5 and 10 - 2.
  EXPECT_EQ(Editor->Context.CursorPnt, (Pnt{15, 8}));
  Window->CursorOffset.Polar = [](double& l, double& a) {
    l = 20;
    a = std::numbers::pi / 4;
    return true;
  };
  Window->KewDownBind(0);
  // The polar offset starts from (15, 8), the result of the previous one: 20 units at 45 degrees
  // add about 14.14 to each coordinate.
  EXPECT_NEAR(Editor->Context.CursorPnt.xp, 15 + 20 * std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(Editor->Context.CursorPnt.yp, 8 + 20 * std::sqrt(0.5), 1e-9);
  EXPECT_FALSE(Editor->AutoBindingEnabled);
}

TEST_F(SnapPointsTest, TheGridSnapsOnlyWhenShownWithAStepFromFiveThousandths)
{
  struct TCase {
    double Step;
    Pnt Expected;
  } cases[] = {{10, {10, 20}}, {0.004, {12.3, 17.6}}, {0.005, {12.3, 17.6}}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Step);
    Editor->Context.DrawSettings.GridStep = k.Step;
    Editor->Context.DrawSettings.ShowGrid = true;
    Window->gdwmrk({12.3, 17.6}, false);
    EXPECT_NEAR(Editor->Context.CursorPnt.xp, k.Expected.xp, 1e-9);
    EXPECT_NEAR(Editor->Context.CursorPnt.yp, k.Expected.yp, 1e-9);
  }
  // Halves go to the even node; the grid counts from the local origin.
  Editor->Context.DrawSettings.GridStep = 10;
  Editor->Context.XLsk = 1;
  Window->gdwmrk({16, 25}, false);
  // From the origin at x 1, 16 is 1.5 steps and goes to the even 2, which is 1 + 20 = 21. In y, 25
  // is 2.5 steps and goes down to 2, which is 20.
  EXPECT_EQ(Editor->Context.CursorPnt, (Pnt{21, 20}));
  Editor->Context.XLsk = 0;
  // A bound point stays off the grid.
  AddLine({13.5, 17.25}, {80, 80});
  Editor->Context.CursorPnt = {14, 18};
  Window->KewDownBind(3);
  // The grid with step 10 is still shown and would have given (10, 20).
  EXPECT_EQ(Editor->Context.CursorPnt, (Pnt{13.5, 17.25}));
}

TEST_F(SnapPointsTest, ThePositionControlShowsTheCursorFromTheLocalOrigin)
{
  TFakePos& pos = *Host->Params->Pos;
  Editor->Context.XLsk = 10;
  Editor->Context.YLsk = -5;
  Window->gdwmrk({30, 40}, false);
  // Shown relative to the origin (10, -5): 30 - 10 = 20 and 40 + 5 = 45.
  EXPECT_DOUBLE_EQ(pos.X, 20);
  EXPECT_DOUBLE_EQ(pos.Y, 45);
  // Typed into the control, the values are taken as drawing coordinates as they are.
  pos.X = 70;
  pos.Y = 80;
  Window->PositionChanged();
  EXPECT_EQ(Editor->Context.CursorPnt, (Pnt{70, 80}));
  // After the entry the control goes back to showing the offset from the origin, 70 - 10 = 60.
  EXPECT_DOUBLE_EQ(pos.X, 60);
}

TEST_F(SnapPointsTest, MovingTheLocalOriginRunsTheAutomaticCommandsTool)
{
  Engine.AutoActive = true;
  Engine.Calls.clear();
  // The running command is finished first; then the tool starts at its step 1.
  Window->ChangeLSKPosition();
  EXPECT_EQ(Engine.Count("Finish"), 1);
  EXPECT_EQ(Engine.AutoTool, AutoToolMoveLsk);
  EXPECT_EQ(Engine.FStep, 1);
  // While the tool runs, moves search the snap points even for the default command.
  Engine.Current = CmdClass::Default;
  Window->SetTekCursor(1);
  Snaps().add(1, {100, 100});
  const TCanvasPoint px = Pixel({102, 102});
  // The mouse goes to (102, 102), and the cursor ends on the snap point two units away.
  Window->PaintBoxMouseMove(0, px.x, px.y);
  EXPECT_EQ(Editor->Context.CursorPnt, (Pnt{100, 100}));
}

} // namespace
