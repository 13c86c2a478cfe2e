// View navigation of the base action run as a script of points in a view without a
// window (no display): wheel zoom about the 3D cursor, panning and walking with the right button,
// turning with the left button, the middle-button choice of a standard view, and with
// several viewports the maximise box, the sizing cursor and the border drag.
#include "kernel3d/Camera3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Viewport3D.h"

#include "view3d/tests/ActionSceneSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using NavigationTest = ActionScene;

// ---- wheel ----

struct TWheelCase {
  const char* Name;
  int Delta;
  double Factor;
  // What the scale is multiplied by. A negative delta multiplies it by Factor, while zero and a
  // positive delta divide: with a factor of 1.2, -120 gives 1.2 and 120 gives about 0.833.
  double ScaleRatio;
};

class WheelTest : public ActionScene, public ::testing::WithParamInterface<TWheelCase> {};

TEST_P(WheelTest, ZoomsByTheFactorAboutTheCursor)
{
  const TWheelCase& c = GetParam();
  Options->SetScaleFactor(c.Factor);
  MakeRoot();
  Root->SetPos3({0.3, 0.2, 1});
  const double scale = DS->Scale();
  // The zoom keeps Pos3 in place, not the mouse at (50, 60), so the pixel of Pos3 is noted before
  // the wheel and compared after it.
  const T2DPoint before = Screen(Root->Pos3());
  Wheel(50, 60, c.Delta);
  EXPECT_NEAR(DS->Scale(), scale * c.ScaleRatio, 1e-12);
  EXPECT_NEAR(Screen(Root->Pos3()).x, before.x, 1e-6);
  EXPECT_NEAR(Screen(Root->Pos3()).y, before.y, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelTest,
                         ::testing::Values(TWheelCase{"TowardsTheUser", -120, 1.2, 1.2},
                                           TWheelCase{"AwayFromTheUser", 120, 1.2, 1 / 1.2},
                                           TWheelCase{"ZeroZoomsOut", 0, 1.2, 1 / 1.2},
                                           TWheelCase{"OtherFactor", -120, 2, 2}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// With a button held, the fixed point is the model point under the mouse instead of Pos3. It has
// to be computed before the wheel: taken afterwards from the same pixel, it would land on that
// pixel whatever the zoom did.
TEST_F(NavigationTest, WheelWithAButtonDownKeepsThePointUnderTheMouse)
{
  MakeRoot();
  Root->SetPos3({0.3, 0.2, 0.5});
  Press(mbRight, 120, 90);
  const TVector3d under = DS->Get3dPointOnNearestPlane(120, 90, Root->Pos3());
  const T2DPoint before = Screen(under);
  const double scale = DS->Scale();
  Wheel(120, 90, -120);
  // The test sets no factor, so 1.2 is the one the scene's options start with.
  EXPECT_NEAR(DS->Scale(), scale * 1.2, 1e-12);
  EXPECT_NEAR(Screen(under).x, before.x, 1e-6);
  EXPECT_NEAR(Screen(under).y, before.y, 1e-6);
  Release(mbRight, 120, 90);
}

// In walk mode a notch moves the viewer by 0.03 of RotSphereRad, which is 3 units at a radius of
// 100. The opposite notch has to bring it back to the start.
TEST_F(NavigationTest, WheelInWalkModeStepsForwardAndBack)
{
  MakeRoot();
  DS->SetNavigation(true);
  const double r = DS->Camera()->RotSphereRad();
  const TVector3d p0 = DS->NavigationPosition();
  Wheel(100, 100, -120);
  const TVector3d p1 = DS->NavigationPosition();
  EXPECT_NEAR((p1 - p0).Length(), r * 0.03, 1e-9);
  Wheel(100, 100, 120);
  EXPECT_NEAR((DS->NavigationPosition() - p0).Length(), 0, 1e-9);
}

// ---- right button ----

TEST_F(NavigationTest, RightDragPansWithTheMouse)
{
  MakeRoot();
  const TVector3d p{0.3, -0.2, 1};
  const T2DPoint before = Screen(p);
  const double moveX = DS->MoveX(), moveY = DS->MoveY();
  Press(mbRight, 100, 100);
  Move(130, 80);
  Move(150, 90);
  Release(mbRight, 150, 90);
  // The two steps of the drag add up to 50 pixels right and 10 up. The picture follows the mouse
  // pixel for pixel, but MoveY grows upwards, against the screen's y, so it gains 10 while the y
  // on the screen loses 10.
  EXPECT_NEAR(Screen(p).x - before.x, 50, 1e-6);
  EXPECT_NEAR(Screen(p).y - before.y, -10, 1e-6);
  EXPECT_NEAR(DS->MoveX() - moveX, 50, 1e-9);
  EXPECT_NEAR(DS->MoveY() - moveY, 10, 1e-9);
}

TEST_F(NavigationTest, RightDragInWalkModeMovesTheViewer)
{
  MakeRoot();
  DS->SetNavigation(true);
  const double r = DS->Camera()->RotSphereRad();
  Press(mbRight, 100, 100);
  const TVector3d p0 = DS->NavigationPosition();
  Move(100, 90); // up: forward
  const TVector3d forward = DS->NavigationPosition() - p0;
  EXPECT_NEAR(forward.Length(), 10 * r * 0.001, 1e-12);
  // Going back to the pixel of the press undoes the forward step, so the sideways step starts from
  // p0 again and holds no forward part.
  Move(100, 100); // down: back
  EXPECT_NEAR((DS->NavigationPosition() - p0).Length(), 0, 1e-12);
  Move(110, 100); // right: sideways
  const TVector3d side = DS->NavigationPosition() - p0;
  EXPECT_NEAR(side.Length(), 10 * r * 0.001, 1e-12);
  // The product of the two vectors is a number, and zero means that they stand at right angles.
  EXPECT_NEAR(side * forward, 0, 1e-12);
  Release(mbRight, 110, 100);
}

// ---- left button ----

struct TRotateCase {
  const char* Name;
  bool Shift, Fixed, Disabled;
  // False as soon as one of the three conditions above holds, as each of them alone stops the
  // turn.
  bool Turns;
};

class RotateTest : public ActionScene, public ::testing::WithParamInterface<TRotateCase> {};

TEST_P(RotateTest, LeftDragTurnsOneDegreePerPixelOnceMoved)
{
  const TRotateCase& c = GetParam();
  MakeRoot();
  if (c.Fixed)
    DS->Camera()->SetFixedProjection(true);
  Root->SetDisableRotation(c.Disabled);
  const double ax = DS->AngleX(), ay = DS->AngleY();
  Press(mbLeft, 100, 100);
  Move(105, 100); // within the drag threshold: nothing yet
  EXPECT_EQ(DS->AngleY(), ay);
  // The turn counts from this point and not from the press: ending at (118, 107) gives 8 degrees
  // in AngleY and 7 in AngleX, whereas counting from the press would give 18 in AngleY.
  Move(110, 100); // crosses the threshold
  const TShiftState mods = c.Shift ? TShiftState(ssShift) : TShiftState(0);
  // Shift comes with the moves after the threshold and not with the press, so it has to be read
  // from the moves themselves.
  Move(115, 103, mods);
  Move(118, 107, mods);
  Release(mbLeft, 118, 107);
  EXPECT_NEAR(DS->AngleY() - ay, c.Turns ? 8 : 0, 1e-9);
  EXPECT_NEAR(DS->AngleX() - ax, c.Turns ? 7 : 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotateTest,
                         ::testing::Values(TRotateCase{"Free", false, false, false, true},
                                           TRotateCase{"WithShift", true, false, false, false},
                                           TRotateCase{"FixedView", false, true, false, false},
                                           TRotateCase{"RotationDisabled", false, false, true, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- middle-button view choice ----

int GestureStep(const IActionView& View)
{
  const int w = View.ScreenWidth();
  // Both divisions cut off the remainder, and the second works on the result of the first: a width
  // of 400 gives 4 + 0 = 4, a width of 900 gives 10 + 2 = 12.
  return w / 90 + (w / 90) / 5;
}

struct TGestureCase {
  const char* Name;
  double Dx, Dy; // in gesture steps t
  // Turns the chosen view round without changing the index: a gesture to the right picks 3 either
  // way, but AngleY ends at -90 instead of 90.
  bool InvDir;
  // The choice while the button is still down. It starts at 5, the centre, and goes back to -1 on
  // the release.
  int Index;
  double AngleX, AngleY; // the view after the release
};

class GestureTest : public ActionScene, public ::testing::WithParamInterface<TGestureCase> {};

TEST_P(GestureTest, ShortMiddleGestureChoosesAStandardView)
{
  const TGestureCase& c = GetParam();
  Options->SetMiddleButtonChangeView(true);
  Options->SetMiddleButtonInvDir(c.InvDir);
  MakeRoot();
  const int t = GestureStep(Headless);
  Press(mbMiddle, 150, 150);
  // One pixel is enough to open the choice. The target below is counted from this point, hence 151
  // and not 150.
  Move(151, 150);
  EXPECT_TRUE(Root->FShowViewSelection);
  EXPECT_EQ(Root->FSelectViewIndex, 5);
  // Rounded to whole pixels: for a step of 4 the centre case (0.9, 0.3) moves by 4 and 1 pixels.
  const int x = 151 + static_cast<int>(std::lround(c.Dx * t)), y = 150 + static_cast<int>(std::lround(c.Dy * t));
  Move(x, y);
  EXPECT_EQ(Root->FSelectViewIndex, c.Index);
  EXPECT_TRUE(Root->FShowViewSelection);
  Release(mbMiddle, x, y);
  EXPECT_FALSE(Root->FShowViewSelection);
  EXPECT_EQ(Root->FSelectViewIndex, -1);
  // A chosen view fixes the projection, and this also holds for the centre, where the index never
  // left 5.
  EXPECT_TRUE(DS->Camera()->FixedProjection());
  EXPECT_NEAR(DS->AngleX(), c.AngleX, 1e-9);
  EXPECT_NEAR(DS->AngleY(), c.AngleY, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, GestureTest,
                         ::testing::Values(TGestureCase{"Centre", 0.9, 0.3, false, 5, 0, 0},
                                           TGestureCase{"Right", 2, 0, false, 3, 0, 90},
                                           TGestureCase{"RightInverted", 2, 0, true, 3, 0, -90},
                                           TGestureCase{"Left", -2, 0.5, false, 1, 0, -90},
                                           TGestureCase{"Down", 0, 2, false, 0, 90, 0},
                                           TGestureCase{"Up", 0.5, -2, false, 2, -90, 0}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(NavigationTest, DiagonalMiddleGestureTurnsIntoFreeRotation)
{
  Options->SetMiddleButtonChangeView(true);
  MakeRoot();
  const int t = GestureStep(Headless);
  Press(mbMiddle, 150, 150);
  Move(151, 150);
  // More than a step along both axes names no standard view, so the choice closes and the drag
  // goes on as a free turn.
  Move(151 + t + 1, 150 + t + 1);
  EXPECT_TRUE(Root->FMiddleRotate);
  EXPECT_FALSE(Root->FShowViewSelection);
  // Read after the switch, because the turn counts from here: 4 more pixels across and 2 down give
  // 4 and 2 degrees.
  const double ax = DS->AngleX(), ay = DS->AngleY();
  Move(151 + t + 5, 150 + t + 3);
  EXPECT_NEAR(DS->AngleY() - ay, 4, 1e-9);
  EXPECT_NEAR(DS->AngleX() - ax, 2, 1e-9);
  Release(mbMiddle, 151 + t + 5, 150 + t + 3);
  EXPECT_FALSE(Root->FMiddleRotate);
  EXPECT_FALSE(DS->Camera()->FixedProjection());
}

TEST_F(NavigationTest, MiddlePressCapturesTheClosestPointUnlessItChoosesViews)
{
  const TVector3d point = At(250, 120);
  Box->Edges()->AddLine(point, At(250, 20));
  MakeRoot();
  // The mouse is 10 pixels left of the line's lower end and 20 below it, about 22 away. The line
  // runs upwards from there, so this end is its closest point.
  Move(240, 140);
  Press(mbMiddle, 240, 140);
  EXPECT_NEAR((Root->Pos3() - point).Length(), 0, 1e-9);
  EXPECT_TRUE(Root->Pos3Fixed());
  Release(mbMiddle, 240, 140);
}

TEST_F(NavigationTest, UnmovedMiddleReleaseCapturesWhenViewsAreChosen)
{
  Options->SetMiddleButtonChangeView(true);
  const TVector3d point = At(250, 120);
  Box->Edges()->AddLine(point, At(250, 20));
  MakeRoot();
  Move(240, 140);
  Press(mbMiddle, 240, 140);
  // With the option on, the press may still become a gesture, so the capture waits for a release
  // without a move.
  EXPECT_FALSE(Root->Pos3Fixed());
  Release(mbMiddle, 240, 140);
  EXPECT_NEAR((Root->Pos3() - point).Length(), 0, 1e-9);
  EXPECT_TRUE(Root->Pos3Fixed());
}

// ---- viewports ----

class ViewportTest : public ActionScene {
protected:
  // Left and right halves.
  void SplitInTwo()
  {
    V0 = DS->GetViewports(0);
    V1 = DS->AddViewport();
    // Both edges get the same value, which makes them one shared border that a drag moves
    // together.
    V0->SetRight(0.5);
    V1->SetLeft(0.5);
    DS->SetActiveViewport(V0);
  }
  // Null until SplitInTwo has run.
  TViewport3D* V0 = nullptr;
  TViewport3D* V1 = nullptr;
};

struct TBorderDragCase {
  const char* Name;
  int ToX;
  // The scene is 400 pixels wide, so 280 gives 0.7 and 60 gives 0.15. A refused drag leaves the
  // border at 0.5 instead of stopping at the nearest allowed place: 360 and 40 would each leave a
  // viewport of 40 pixels.
  double Border; // where the shared edge ends up
};

class BorderDragTest : public ViewportTest, public ::testing::WithParamInterface<TBorderDragCase> {};

TEST_P(BorderDragTest, DragMovesTheSharedEdgeUnlessAViewportGetsTooSmall)
{
  const TBorderDragCase& c = GetParam();
  SplitInTwo();
  MakeRoot();
  Press(mbLeft, 200, 150);
  EXPECT_TRUE(Root->FMoveViewBorder);
  // The border takes the press, so it is not counted as one for the action.
  EXPECT_EQ(Root->Downs, 0);
  Move(c.ToX, 150);
  Release(mbLeft, c.ToX, 150);
  EXPECT_FALSE(Root->FMoveViewBorder);
  EXPECT_DOUBLE_EQ(V0->Right(), c.Border);
  EXPECT_DOUBLE_EQ(V1->Left(), c.Border);
  EXPECT_EQ(V0->Left(), 0);
  EXPECT_EQ(V1->Right(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BorderDragTest,
                         ::testing::Values(TBorderDragCase{"Right", 280, 0.7}, TBorderDragCase{"Left", 60, 0.15},
                                           TBorderDragCase{"RightViewportTooNarrow", 360, 0.5},
                                           TBorderDragCase{"LeftViewportTooNarrow", 40, 0.5},
                                           TBorderDragCase{"OutsideTheInnerMargin", 398, 0.5}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ViewportTest, PressBesideABorderIsAnOrdinaryPress)
{
  SplitInTwo();
  MakeRoot();
  // The border lies at x = 200, and five pixels beside it the press already belongs to the action.
  Press(mbLeft, 205, 150);
  EXPECT_FALSE(Root->FMoveViewBorder);
  EXPECT_EQ(Root->Downs, 1);
  Release(mbLeft, 205, 150);
}

TEST_F(ViewportTest, SizingCursorOverBorders)
{
  // Four quarters.
  TViewport3D* v0 = DS->GetViewports(0);
  TViewport3D* v1 = DS->AddViewport();
  TViewport3D* v2 = DS->AddViewport();
  TViewport3D* v3 = DS->AddViewport();
  v0->SetRight(0.5);
  v0->SetBottom(0.5);
  v1->SetLeft(0.5);
  v1->SetBottom(0.5);
  v2->SetRight(0.5);
  v2->SetTop(0.5);
  v3->SetLeft(0.5);
  v3->SetTop(0.5);
  MakeRoot();
  // The points form one path of the mouse, so the last arrow shows that the cursor is put back
  // after leaving a border. The borders lie at x = 200 and y = 150; close to both, as at (201,
  // 149), the cursor sizes in all directions.
  struct {
    int X, Y;
    Qt::CursorShape Shape;
  } cases[] = {{200, 60, Qt::SizeHorCursor}, {100, 150, Qt::SizeVerCursor}, {201, 149, Qt::SizeAllCursor},
               {100, 60, Qt::ArrowCursor},   {203, 240, Qt::SizeHorCursor}, {100, 60, Qt::ArrowCursor}};
  for (const auto& c : cases) {
    Move(c.X, c.Y);
    EXPECT_EQ(Headless.CursorShape(), c.Shape) << c.X << "," << c.Y;
  }
}

TEST_F(ViewportTest, MaximiseBoxMaximisesAndRestores)
{
  SplitInTwo();
  MakeRoot();
  ASSERT_EQ(DS->ActiveViewport(), V0);
  // The box is in the top right corner of V1 while V0 is active, so the click has to activate V1
  // as well as maximise it.
  Press(mbLeft, 395, 3);
  Release(mbLeft, 395, 3);
  EXPECT_TRUE(V1->Maximized());
  EXPECT_FALSE(V0->Maximized());
  EXPECT_EQ(DS->ActiveViewport(), V1);
  EXPECT_EQ(Root->Downs, 0);
  // The model is fitted into the whole window.
  TPoint lo, hi;
  DS->CalculateGabaritsInPixels(lo, hi);
  EXPECT_GT(hi.X - lo.X, 100);
  // The maximised V1 still has its corner in the corner of the window, so the same pixel hits its
  // box again.
  Press(mbLeft, 395, 3);
  Release(mbLeft, 395, 3);
  EXPECT_FALSE(V1->Maximized());
  EXPECT_EQ(Root->Downs, 0);
  // Without maximisation the box is an ordinary press.
  Options->SetViewportMaximization(false);
  Press(mbLeft, 395, 3);
  Release(mbLeft, 395, 3);
  EXPECT_FALSE(V1->Maximized());
  EXPECT_EQ(Root->Downs, 1);
}

} // namespace
