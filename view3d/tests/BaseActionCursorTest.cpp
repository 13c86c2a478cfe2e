// The 3D cursor of an action run as a script of points in a view without a window (no
// display): capture and near points at their pixel distances, ortho tracking, the
// grid, the edge highlight, the pinned cursor, the cursor commands, the point search on
// edges, the projection of the cursor and the panning of a point back into the view.
#include "kernel3d/Camera3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/ParamAnchor.h"

#include "view3d/tests/ActionSceneSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using CursorTest = ActionScene;

// ---- capture distances ----

struct TCaptureCase {
  const char* Name;
  double Offset; // pixels between the mouse and the point
  // No case sets both: a captured point takes the place of the near one, and beyond the outer
  // distance neither is set.
  bool Captured, Near;
};

class CaptureDistanceTest : public ActionScene, public ::testing::WithParamInterface<TCaptureCase> {};

TEST_P(CaptureDistanceTest, CapturedBelowDistancePlusTwoNearWithinFiveTimes)
{
  const TCaptureCase& c = GetParam();
  // Far from the coordinate system's origin, itself a binding point.
  const TVector3d point = At(300 - c.Offset, 80);
  Box->Edges()->AddLine(point, At(300 - c.Offset, 250));
  MakeRoot();
  Move(10, 10);
  Move(300, 80);
  EXPECT_EQ(Root->PointAvailable(), c.Captured);
  EXPECT_EQ(Options->FShowNearPoint, c.Near);
  if (c.Captured) {
    EXPECT_NEAR((Root->Pos3() - point).Length(), 0, 1e-9);
    EXPECT_TRUE(Root->PointAvailableDraw());
  } else {
    // The cursor stays on the plane under the mouse.
    EXPECT_NEAR((Root->Pos3() - DS->Get3dPointOnNearestPlane(300, 80, {})).Length(), 0, 1e-9);
  }
  if (c.Near) {
    // A near point is only marked: the shared options hold it in FPos3Near while the cursor itself
    // stays with the mouse.
    EXPECT_NEAR((Options->FPos3Near - point).Length(), 0, 1e-9);
  }
}

// With the scene's capture distance of 6, a point is captured below 6 + 2 = 8 pixels and is near
// up to 5 * 6 = 30. So 7.9 captures, 8 itself no longer does, 29 is near and 31 is neither.
INSTANTIATE_TEST_SUITE_P(Cases, CaptureDistanceTest,
                         ::testing::Values(TCaptureCase{"Twenty", 20, false, true},
                                           TCaptureCase{"SevenPointNine", 7.9, true, false},
                                           TCaptureCase{"ExactlyEight", 8, false, true},
                                           TCaptureCase{"TwentyNine", 29, false, true},
                                           TCaptureCase{"ThirtyOne", 31, false, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(CursorTest, WithoutForthcomingPointsOnlyTheCaptureDistanceSearches)
{
  // The line's end is 20 pixels from the mouse, where the case Twenty above shows a near point;
  // with the option off nothing is found.
  Options->SetCaptureForthcomingPoints(false);
  Box->Edges()->AddLine(At(280, 80), At(280, 250));
  MakeRoot();
  Move(10, 10);
  Move(300, 80);
  EXPECT_FALSE(Root->PointAvailable());
  EXPECT_FALSE(Options->FShowNearPoint);
}

// ---- ortho ----

struct TOrthoCase {
  const char* Name;
  int Dx, Dy;        // the mouse from the ortho base, pixels (y downwards)
  bool KeepY, KeepX; // the base's coordinate replaces the mouse's
};

class OrthoTest : public ActionScene, public ::testing::WithParamInterface<TOrthoCase> {};

TEST_P(OrthoTest, SmallAngleKeepsTheBaseCoordinate)
{
  const TOrthoCase& c = GetParam();
  // The grid and the capture move the cursor too, so both are off to leave ortho alone at work.
  Options->SetGridEnabled(false);
  Options->SetCapturePoints(false);
  MakeRoot();
  Move(100, 200);
  const TVector3d base = Root->Pos3();
  // Ortho takes the cursor's present position as its base, so the first move and the reading of
  // base have to come before it.
  Root->BeginOrtho3();
  // Window y grows downwards and Dy is subtracted, so a positive Dy moves the mouse up.
  Move(100 + c.Dx, 200 - c.Dy);
  const TVector3d p = Root->Pos3();
  // Where the mouse alone would put the cursor, on the view plane through the base.
  const TVector3d free = DS->Get3dPointOnNearestPlane(100 + c.Dx, 200 - c.Dy, base);
  EXPECT_NEAR(p.y, c.KeepY ? base.y : free.y, 1e-9);
  EXPECT_NEAR(p.x, c.KeepX ? base.x : free.x, 1e-9);
  Root->EndOrtho3();
  // Once ortho has ended, y follows the mouse again, also in the cases that held it before.
  Move(101 + c.Dx, 200 - c.Dy);
  EXPECT_NEAR(Root->Pos3().y, DS->Get3dPointOnNearestPlane(101 + c.Dx, 200 - c.Dy, base).y, 1e-9);
}

// The limit is the default ortho angle, about 0.122 radians, measured from the nearer axis. 10
// over 100 gives 0.100 and 12 over 100 gives 0.119, both held; 15 over 100 gives 0.149 and stays
// free. The signs of the offsets do not matter, as the case to the lower left shows.
INSTANTIATE_TEST_SUITE_P(Cases, OrthoTest,
                         ::testing::Values(TOrthoCase{"Horizontal100By10", 100, 10, true, false},
                                           TOrthoCase{"Horizontal100By15", 100, 15, false, false},
                                           TOrthoCase{"Vertical10By100", 10, 100, false, true},
                                           TOrthoCase{"LeftDown100By12", -100, -12, true, false},
                                           TOrthoCase{"Diagonal", 60, 60, false, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(CursorTest, CapturedPointOverridesOrthoAndGrid)
{
  // The point is 5 pixels below the ortho base and 200 to its right, an angle of 0.025 radians, so
  // ortho alone would pull the cursor up to the base's row. Ending exactly on the point shows that
  // capture wins over it.
  const TVector3d point = At(300, 205);
  Box->Edges()->AddLine(point, At(300, 280));
  MakeRoot();
  Root->SetDisableRotation(true); // the grid is active
  Move(100, 200);
  Root->BeginOrtho3();
  Move(302, 205);
  ASSERT_TRUE(Root->PointAvailable());
  // The cursor is the point itself, projected onto the view plane through the origin.
  const TVector3d p = Root->Pos3();
  // In the parallel front view the projection runs along z, so x and y keep the point's values and
  // only its depth of 1 is lost.
  EXPECT_NEAR(p.x, point.x, 1e-9);
  EXPECT_NEAR(p.y, point.y, 1e-9);
  EXPECT_NEAR(p.z, 0, 1e-9);
}

// ---- grid ----

TEST_F(CursorTest, CoarseGridBelowTenPixelsSnapsToTenfoldStep)
{
  // Multiplying by the millimetres in a pixel gives a grid step of 5 window pixels, whatever the
  // scale of the view.
  Options->SetGridSize(5 * DS->MillimetersInPixel());
  MakeRoot();
  Root->SetDisableRotation(true);
  // Called directly, as there is no window to paint. At this step the grid itself is too dense to
  // draw and only the tenfold lines remain.
  Root->DrawGrid();
  EXPECT_FALSE(Root->FDrawGrid);
  EXPECT_TRUE(Root->FDrawGridLines);
  const T2DPoint o = Screen({0, 0, 0});
  // The cursor snaps to steps of 10 * 5 = 50 pixels: 73 / 50 = 1.46 goes to the first line, at 50,
  // and -20 / 50 = -0.4 back to the origin. The cast drops less than a pixel, too little to change
  // either result.
  Move(static_cast<int>(o.x) + 73, static_cast<int>(o.y) - 20);
  const T2DPoint s = Screen(Root->Pos3());
  EXPECT_NEAR(s.x, o.x + 50, 1e-6);
  EXPECT_NEAR(s.y, o.y, 1e-6);
}

TEST_F(CursorTest, FineGridFromTenPixelsSnapsToGridSize)
{
  // A step of 12 pixels is above the limit of ten, so the grid is drawn as well and the cursor
  // snaps to the single step.
  Options->SetGridSize(12 * DS->MillimetersInPixel());
  MakeRoot();
  Root->SetDisableRotation(true);
  Root->DrawGrid();
  EXPECT_TRUE(Root->FDrawGrid);
  EXPECT_TRUE(Root->FDrawGridLines);
  const T2DPoint o = Screen({0, 0, 0});
  // The nearest node is taken on each axis: 19 / 12 = 1.58 rounds to 2 steps, 24 pixels, and 17 /
  // 12 = 1.42 to 1 step, 12 pixels.
  Move(static_cast<int>(o.x) + 19, static_cast<int>(o.y) + 17);
  const T2DPoint s = Screen(Root->Pos3());
  EXPECT_NEAR(s.x, o.x + 24, 1e-6);
  EXPECT_NEAR(s.y, o.y + 12, 1e-6);
}

TEST_F(CursorTest, GridNeedsFixedViewOrDisabledRotation)
{
  Options->SetGridSize(12 * DS->MillimetersInPixel());
  MakeRoot();
  const T2DPoint o = Screen({0, 0, 0});
  const int x = static_cast<int>(o.x) + 19, y = static_cast<int>(o.y) + 17;
  // The same offsets as in the test above, where they snap to 24 and 12. Here the view can still
  // be rotated, so the cursor stays under the mouse.
  Move(x, y);
  EXPECT_NEAR(Root->Pos3().x, DS->Get3dPointOnNearestPlane(x, y, {}).x, 1e-9);
  // The other condition: with rotation disabled but the grid switched off there is no snapping
  // either.
  Options->SetGridEnabled(false);
  Root->SetDisableRotation(true);
  Move(x + 1, y);
  EXPECT_NEAR(Root->Pos3().x, DS->Get3dPointOnNearestPlane(x + 1, y, {}).x, 1e-9);
}

// ---- edges ----

TEST_F(CursorTest, EdgeUnderMouseIsHighlightedUnlessAPointIsCaptured)
{
  T3DEdge* line = Box->Edges()->AddLine(At(100, 100), At(300, 100));
  MakeRoot();
  Root->SetShowEdges(true);
  Move(10, 10);
  // 3 pixels below the line and 100 from either end, so the edge is in reach and no end point is.
  Move(200, 103);
  EXPECT_EQ(Root->Edge(), line);
  EXPECT_EQ(Root->ParAnchor()->EdgeIndex(), Box->Edges()->IndexOf(line));
  // About 1.4 pixels from the line's start: the edge is still under the mouse, but the captured
  // point suppresses it.
  Move(101, 101);
  EXPECT_TRUE(Root->PointAvailable());
  EXPECT_EQ(Root->Edge(), nullptr);
  // 60 pixels below the line neither the edge nor an end is in reach.
  Move(200, 160);
  EXPECT_EQ(Root->Edge(), nullptr);
}

TEST_F(CursorTest, EdgeFilterOfTheActionIsAsked)
{
  struct TNoEdges : TCursorAction {
    using TCursorAction::TCursorAction;
    bool EdgeFilter(T3DEdge*) override { return false; }
  };
  Box->Edges()->AddLine(At(100, 100), At(300, 100));
  auto* a = TBaseAction::New<TNoEdges>(V, Options.get());
  EXPECT_EQ(a->FindEdge(TPoint{200, 101}), nullptr);
  // TearDown frees only Root, so this action has to be freed here, while the options it was given
  // still exist.
  TBaseAction::Free(a);
  MakeRoot();
  // The same position finds the line with the default filter, so the null above came from the
  // filter and not from the distance.
  EXPECT_NE(Root->FindEdge(TPoint{200, 101}), nullptr);
}

TEST_F(CursorTest, LargeEdgeSearchDistance)
{
  MakeRoot();
  EXPECT_FALSE(Root->LargeEdgeSearchDistance());
  Root->SetLargeEdgeSearchDistance(true);
  EXPECT_EQ(Root->EdgeSearchDistance(), 500.0);
  EXPECT_TRUE(Root->LargeEdgeSearchDistance());
  Root->SetLargeEdgeSearchDistance(false);
  EXPECT_EQ(Root->EdgeSearchDistance(), 10.0);
}

// ---- the cursor's storage ----

TEST_F(CursorTest, Pos3IsKeptInTheCoordinateSystem)
{
  MakeRoot();
  DS->SetCoordinateSystem(CreateTranslationMatrix(10, 0, 0));
  Root->SetPos3({1, 2, 3});
  // The stored value is relative to the coordinate system, whose origin is at x = 10: 1 - 10 = -9.
  // Pos3 converts it back, so callers see the position they set.
  EXPECT_NEAR((Options->FPosValue - TVector3d(-9, 2, 3)).Length(), 0, 1e-12);
  EXPECT_NEAR((Root->Pos3() - TVector3d(1, 2, 3)).Length(), 0, 1e-12);
}

TEST_F(CursorTest, StandardViewZeroesTheCoordinateAlongTheViewAxis)
{
  MakeRoot();
  Root->SetPos3({1, 2, 3});
  Root->SetProjection3d(p3dTop);
  EXPECT_EQ(DS->Camera()->Projection(), p3dTop);
  // The top view looks along y, so (1, 2, 3) becomes (1, 0, 3) and the other two coordinates stay.
  EXPECT_NEAR((Root->Pos3() - TVector3d(1, 0, 3)).Length(), 0, 1e-9);
  Root->SetDisableRotation(true);
  EXPECT_EQ(Root->Projection3d(), p3dNone);
}

TEST_F(CursorTest, PointOutsideIsPannedTwentyPixelsInside)
{
  MakeRoot();
  // X and Y are the point handed in, Ex and Ey where it must end, Mx and My the camera's shift.
  // MoveY grows upwards, against window y: from -5 to 20 the point goes 25 pixels down and MoveY
  // is -25. The last point is already inside and moves nothing.
  struct TCase {
    int X, Y, Ex, Ey;
    double Mx, My;
  } cases[] = {{-5, 100, 20, 100, 25, 0},
               {W + 10, 100, W - 20, 100, -30, 0},
               {50, -5, 50, 20, 0, -25},
               {50, H + 3, 50, H - 20, 0, 23},
               {50, 60, 50, 60, 0, 0}};
  for (const TCase& c : cases) {
    // The shift adds up from call to call, so it is cleared for each case before the reference
    // position is taken.
    DS->SetMoveX(0);
    DS->SetMoveY(0);
    const T2DPoint before = Screen({0.1, 0.2, 1});
    int x = c.X, y = c.Y;
    // Both coordinates are passed by reference and come back as the corrected point.
    Root->AdjustPointAndCameraToViewport(x, y);
    EXPECT_EQ(x, c.Ex);
    EXPECT_EQ(y, c.Ey);
    EXPECT_EQ(DS->MoveX(), c.Mx);
    EXPECT_EQ(DS->MoveY(), c.My);
    // The view moved with the point.
    EXPECT_NEAR(Screen({0.1, 0.2, 1}).x - before.x, c.Ex - c.X, 1e-6);
    EXPECT_NEAR(Screen({0.1, 0.2, 1}).y - before.y, c.Ey - c.Y, 1e-6);
  }
}

// ---- the pinned cursor ----

TEST_F(CursorTest, ClosestPointPinsTheCursorForThreePixels)
{
  const TVector3d point = At(250, 120);
  Box->Edges()->AddLine(point, At(250, 20));
  MakeRoot();
  Move(10, 10);
  // About 22 pixels from the line's end: too far to be captured by the move, so it is the command
  // that brings the cursor there.
  Move(240, 140);
  Root->CursorToClosestPoint();
  EXPECT_NEAR((Root->Pos3() - point).Length(), 0, 1e-9);
  EXPECT_TRUE(Root->Pos3Fixed());
  EXPECT_TRUE(Root->PointAvailable());
  EXPECT_EQ(Root->PrevMousePos(), (TPoint{250, 120}));
  const int moves = Root->Moves;
  // 3 pixels off on both axes, 4.2 along the diagonal, and still pinned: the limit holds for each
  // axis by itself. The action's MouseMove is not even called.
  Move(253, 117);
  EXPECT_EQ(Root->Moves, moves);
  EXPECT_TRUE(Root->Pos3Fixed());
  EXPECT_NEAR((Root->Pos3() - point).Length(), 0, 1e-9);
  // 4 pixels on one axis are enough to release the cursor, and this move reaches the action again.
  Move(254, 120);
  EXPECT_EQ(Root->Moves, moves + 1);
  EXPECT_FALSE(Root->Pos3Fixed());
}

TEST_F(CursorTest, MiddleOfLineCommandPinsTheMiddle)
{
  Box->Edges()->AddLine(At(100, 100), At(300, 100));
  MakeRoot();
  Move(10, 10);
  // The mouse is 100 pixels below the line, and the scene enables only the end type; the command
  // finds the middle regardless of both.
  Move(150, 200);
  Root->CursorToMiddleOfLine();
  EXPECT_NEAR((Root->Pos3() - At(200, 100)).Length(), 0, 1e-9);
  EXPECT_EQ(Options->FPoint3Type, bptMiddle);
  EXPECT_TRUE(Root->Pos3Fixed());
}

TEST_F(CursorTest, ClosestLineCommandTakesTheNearestEdgePoint)
{
  Box->Edges()->AddLine(At(100, 100), At(300, 100));
  MakeRoot();
  Move(10, 10);
  Move(150, 130);
  const double mouseX = Screen(DS->Get3dPointOnNearestPlane(150, 130, {})).x;
  // The nearest point of the edge lies straight above the mouse, at (150, 100), away from both
  // ends.
  Root->CursorToClosestLine();
  EXPECT_NEAR(Screen(Root->Pos3()).x, mouseX, 1e-6);
  EXPECT_NEAR(Screen(Root->Pos3()).y, 100, 1e-6);
  EXPECT_TRUE(Root->PointAvailable());
  // The position counts as a point, but not as one to be drawn, unlike the line end captured by a
  // move.
  EXPECT_FALSE(Root->PointAvailableDraw());
  EXPECT_TRUE(Root->Pos3Fixed());
}

// ---- the system pointer ----

TEST_F(CursorTest, DoClickClicksTheRootAtTheLastMousePosition)
{
  MakeRoot();
  Move(120, 80);
  // The command runs a whole press and release: one press, one click, and no button left down
  // afterwards.
  Root->DoClick();
  EXPECT_EQ(Root->Downs, 1);
  EXPECT_EQ(Root->Clicks, 1);
  EXPECT_FALSE(Root->IsMouseBtnDown());
  EXPECT_EQ(Root->PrevMouseDownPos(), (TPoint{120, 80}));
}

TEST_F(CursorTest, DoMoveKeepsTheButtonsHeld)
{
  MakeRoot();
  Press(mbLeft, 50, 50);
  const int moves = Root->Moves;
  // Unlike DoClick this must not touch the buttons, or a drag in progress would end. It makes
  // exactly one move.
  Root->DoMove(150, 120);
  EXPECT_TRUE(Root->LeftBtnDown());
  EXPECT_EQ(Root->Moves, moves + 1);
  EXPECT_EQ(Root->MousePos(), (TPoint{150, 120}));
  Release(mbLeft, 150, 120);
}

TEST_F(CursorTest, ForcedPointerMoveGoesThereAnUnforcedOneOnlyFromInside)
{
  MakeRoot();
  ASSERT_TRUE(Root->MoveCursor(10, 20, true));
  EXPECT_EQ(Headless.PointerPos(), (TPoint{10, 20}));
  EXPECT_EQ(Root->MousePos(), (TPoint{10, 20}));
  EXPECT_TRUE(Root->MoveCursor(30, 40, false));
  EXPECT_EQ(Headless.PointerPos(), (TPoint{30, 40}));
  Headless.PutPointer(W + 20, H + 20);
  // The pointer is outside the view, so an unforced move is refused and leaves it there. The
  // action still takes (50, 60) as its mouse position.
  EXPECT_FALSE(Root->MoveCursor(50, 60, false));
  EXPECT_EQ(Headless.PointerPos(), (TPoint{W + 20, H + 20}));
  EXPECT_EQ(Root->PrevMousePos(), (TPoint{50, 60}));
  // Forced, it goes there from outside as well; a pointer that does not move is told.
  EXPECT_TRUE(Root->MoveCursor(70, 80, true));
  EXPECT_EQ(Headless.PointerPos(), (TPoint{70, 80}));
  Headless.HoldPointer(true);
  // The result tells whether the pointer really went there, so even a forced move can return
  // false; the action's own mouse position changes all the same.
  EXPECT_FALSE(Root->MoveCursor(90, 100, true));
  EXPECT_EQ(Root->MousePos(), (TPoint{90, 100}));
}

TEST_F(CursorTest, NewActionStartsWhereThePointerIs)
{
  // The pointer has to be placed before the action is made, which reads it at that moment.
  Headless.PutPointer(123, 45);
  MakeRoot();
  EXPECT_EQ(Root->MousePos(), (TPoint{123, 45}));
  EXPECT_EQ(Root->PrevMouseDownPos(), (TPoint{123, 45}));
}

TEST_F(CursorTest, DoClickPutsThePointerOnTheClick)
{
  MakeRoot();
  Move(120, 80);
  Root->DoClick();
  EXPECT_EQ(Headless.PointerPos(), (TPoint{120, 80}));
}

TEST_F(CursorTest, CursorSetFromOutsideBecomesTheFixedViewPointAndMovesTheMouse)
{
  MakeRoot();
  const TVector3d p = At(260, 70);
  Root->SetPos3(p);
  // SetPos3 only stores the position; this call makes the camera and the mouse follow it, to the
  // pixel (260, 70) that p was computed from.
  Root->Pos3Changed();
  EXPECT_NEAR((DS->Camera()->FixedProjectionPos() - p).Length(), 0, 1e-12);
  EXPECT_TRUE(Root->PointAvailable());
  EXPECT_FALSE(Root->PointAvailableDraw());
  EXPECT_EQ(Root->PrevMousePos(), (TPoint{260, 70}));
}

// ---- the point search on edges ----

TEST_F(CursorTest, FaceOnCircleGivesThePointOnTheCircle)
{
  T3DCircleEdge* circle = Box->Edges()->AddCircle();
  circle->SetCenter({0.2, 0.1, 1});
  circle->SetRadius(0.5);
  circle->SetNormal({0, 0, 1});
  // Called last, because the polyline follows from the centre, the radius and the normal.
  circle->Approximate();
  MakeRoot();
  TVector3d pos;
  // The source is (0.6, 0.8) from the centre, a length of 1. Scaled to the radius 0.5 this gives
  // the offset (0.3, 0.4).
  ASSERT_TRUE(Root->FindPointOnEdge({0.2 + 0.6, 0.1 + 0.8, 1}, pos));
  // On the ray from the centre through the source, at the radius.
  EXPECT_NEAR(pos.x, 0.2 + 0.3, 1e-9);
  EXPECT_NEAR(pos.y, 0.1 + 0.4, 1e-9);
  EXPECT_NEAR(pos.z, 1, 1e-9);
}

TEST_F(CursorTest, CircleSeenEdgeOnUsesItsPolyline)
{
  T3DCircleEdge* circle = Box->Edges()->AddCircle();
  circle->SetCenter({0.2, 0.1, 0.5});
  circle->SetRadius(0.5);
  // The normal is across the view direction, so the circle appears as a horizontal stroke at y =
  // 0.1 and a ray from its centre in the view cannot give the point.
  circle->SetNormal({0, 1, 0});
  circle->Approximate();
  MakeRoot();
  TVector3d pos;
  ASSERT_TRUE(Root->FindPointOnEdge({0.35, 0.6, 1}, pos));
  // The point found is straight below the source: same window x, with y on the circle's plane.
  EXPECT_NEAR(Screen(pos).x, Screen({0.35, 0.6, 1}).x, 1e-6);
  EXPECT_NEAR(pos.y, 0.1, 1e-9);
  // A chord point: inside the circle, not on it.
  EXPECT_LT(std::hypot(pos.x - 0.2, pos.z - 0.5), 0.5 + 1e-9);
}

TEST_F(CursorTest, FaceOnArcRefusesItsMissingPart)
{
  T3DArcEdge* arc = Box->Edges()->AddArc();
  arc->SetCenter({0, 0, 1});
  arc->SetRadius(0.5);
  arc->SetNormal({0, 0, 1});
  // The upper half.
  for (int i = 0; i <= 16; ++i) {
    // acos(-1) is pi, so the 17 vertices run from angle 0 to pi in steps of 11.25 degrees and
    // leave the lower half open.
    const double a = std::acos(-1.0) * i / 16;
    arc->AddVertex({0.5 * std::cos(a), 0.5 * std::sin(a), 1});
  }
  Box->Edges()->AddLine({-0.8, -0.9, 1}, {0.8, -0.9, 1});
  MakeRoot();
  TVector3d pos;
  // The source lies at about 53 degrees, within the arc and between two vertices. Agreement to
  // 1e-9 therefore means a point on the true circle and not on a chord.
  ASSERT_TRUE(Root->FindPointOnEdge({0.6, 0.8, 1}, pos));
  EXPECT_NEAR((pos - TVector3d(0.3, 0.4, 1)).Length(), 0, 1e-9);
  // Below the centre the circle has no arc: the line wins although the circle is nearer.
  ASSERT_TRUE(Root->FindPointOnEdge({0.0, -0.6, 1}, pos));
  // The circle would offer (0, -0.5), only 0.1 from the source, but at 270 degrees the arc has
  // nothing. The line, 0.3 away, is taken instead.
  EXPECT_NEAR((pos - TVector3d(0.0, -0.9, 1)).Length(), 0, 1e-9);
}

} // namespace
