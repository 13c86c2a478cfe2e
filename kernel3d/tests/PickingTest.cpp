// Window positions of model points, eye rays, visibility, what lies under the cursor and
// the cursor on planes and lines.
#include "geometry/Matrix3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/Viewport3D.h"
#include "kernel3d/tests/KernelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

// A solid cube of half size 1 about the origin in a 1024 x 512 window. Parallel: 512 pixels
// per two model units at scale 1, so window and model coordinates convert exactly.
class PickingScene : public testing::Test {
protected:
  // Leaves the projection at its default, which the perspective tests rely on. Tests that need
  // exact pixel arithmetic call Parallel() first.
  void SetUp() override
  {
    ds.SetWindowSize(1024, 512);
    box = MakeBox<TSolidBody>(ds.Model(), {-1, -1, -1}, {1, 1, 1}, "box");
    camera().Update();
  }
  // Clears both shifts so that the model origin falls on the window centre. ModelOf holds only at
  // Scale 1, since the scale multiplies the pixels per unit.
  void Parallel(double Scale = 1)
  {
    ds.SetPerspective(false);
    ds.SetScale(Scale);
    ds.SetMoveX(0);
    ds.SetMoveY(0);
  }
  TCamera3D& camera() { return *ds.Camera(); }
  // Where a window position lies on the plane z = 0 in parallel projection, scale 1.
  static TVector3d ModelOf(double wx, double wy) { return {((wx + 0.5) / 512 - 1) * 2, 1 - (wy + 0.5) / 256, 0}; }

  TDesigner3D ds;
  TTriMesh* box = nullptr;
};

TEST_F(PickingScene, ModelCoordToScreenRoundsHalvesToEven)
{
  Parallel();
  EXPECT_DOUBLE_EQ(ds.ModelToScreen(ModelOf(10.5, 100)).x, 10.5);
  // Both directions of rounding are needed here: 10.5 goes down to 10, where half-up would give
  // 11, and 11.5 goes up to 12, where truncation would give 11.
  EXPECT_EQ(ds.ModelCoordToScreen(ModelOf(10.5, 100)), (TPoint{10, 100}));
  EXPECT_EQ(ds.ModelCoordToScreen(ModelOf(11.5, 100.5)), (TPoint{12, 100}));
  // The overload with a second argument returns floats and keeps the half that the integer form
  // rounds away.
  const TVector2f f = ds.ModelCoordToScreen(ModelOf(11.5, 100.5), 0);
  EXPECT_FLOAT_EQ(f.x, 11.5f);
  EXPECT_FLOAT_EQ(f.y, 100.5f);
}

TEST_F(PickingScene, ParallelEyeRayStartsOnTheNearPlaneAndRunsAlongTheView)
{
  Parallel();
  TVector3d pos, dir;
  ds.GetRayFromPoint(100, 40, pos, dir);
  // The ray of a pixel runs half a pixel past its integer position, hence 100.5 and 40.5. Traced
  // through ModelOf: x = (101 / 512 - 1) * 2 = -1.60546875 and y = 1 - 41 / 256 = 0.83984375.
  EXPECT_NEAR(pos.x, ModelOf(100.5, 40.5).x, 1e-9);
  EXPECT_NEAR(pos.y, ModelOf(100.5, 40.5).y, 1e-9);
  EXPECT_NEAR((dir - TVector3d(0, 0, -1)).Length(), 0, 1e-12);
  // The near clip plane lies in front of the model.
  EXPECT_GT(pos.z, 1);
  EXPECT_DOUBLE_EQ(ds.GetPointPerspCorrection({0.3, 0.2, 0.1}), 1);
}

TEST_F(PickingScene, PerspectiveEyeRaysFanOutFromTheEye)
{
  const TVector3d eye = camera().ViewPosition();
  for (const TPoint& p : {TPoint{0, 0}, TPoint{511, 255}, TPoint{1000, 500}}) {
    TVector3d pos, dir;
    ds.GetRayFromPoint(p.X, p.Y, pos, dir);
    // Comparing with a normalized vector checks two things at once: the ray's line passes through
    // the eye, and dir has unit length.
    EXPECT_NEAR(((pos - eye).NormalizeVec() - dir).Length(), 0, 1e-9) << p.X;
    // Round trip: a point further along the ray must project back to the window position the ray
    // was made from, whatever its depth.
    const T2DPoint s = ds.ModelToScreen(pos + dir * 3);
    EXPECT_NEAR(s.x, p.X + 0.5, 1e-6);
    EXPECT_NEAR(s.y, p.Y + 0.5, 1e-6);
  }
  EXPECT_GT(ds.GetPointPerspCorrection({0, 0, 0}), 1);
}

TEST_F(PickingScene, PixelRectangleOfTheModel)
{
  Parallel();
  TPoint lo, hi;
  // The cube's edges fall on half positions. By ModelOf, x = -1 is 255.5 and y = 1 is -0.5,
  // reported as 256 and 0; the opposite corner is 767.5 and 511.5, reported as 768 and 512.
  ds.CalculateGabaritsInPixels(lo, hi);
  // The cube spans x in [-1, 1] of [-2, 2] and y in [-1, 1] of [-1, 1].
  EXPECT_EQ(lo, (TPoint{256, 0}));
  EXPECT_EQ(hi, (TPoint{768, 512}));
}

TEST_F(PickingScene, MillimetersInPixelFollowsTheZoom)
{
  Parallel();
  EXPECT_NEAR(ds.MillimetersInPixel(), 2.0 / 512, 1e-12);
  ds.SetScale(4);
  EXPECT_NEAR(ds.MillimetersInPixel(), 2.0 / 512 / 4, 1e-12);
}

TEST_F(PickingScene, HitsAtTheCursor)
{
  Parallel();
  // A value no hit on the cube could give, so the check after the miss shows that pos is left
  // untouched.
  TVector3d pos{7, 7, 7};
  EXPECT_FALSE(ds.Get3DPoint(5, 5, pos));
  EXPECT_EQ(pos, TVector3d(7, 7, 7));
  EXPECT_EQ(ds.Get3DObject(5, 5), nullptr);
  // Pixel (511, 255) plus the half pixel is exactly the window centre: (512 / 512 - 1) * 2 = 0 and
  // 1 - 256 / 256 = 0. The ray therefore runs down the Z axis and meets the front face at z = 1.
  ASSERT_TRUE(ds.Get3DPoint(511, 255, pos));
  EXPECT_NEAR(pos.z, 1, 1e-9);
  TObject3D* obj = nullptr;
  TMaterial* mt = nullptr;
  EXPECT_TRUE(ds.GetPointInfo(511, 255, pos, obj, mt));
  EXPECT_EQ(obj, box);
  EXPECT_EQ(ds.Get3DObject(600, 300), box);
  TVector3d n;
  ASSERT_TRUE(ds.Get3DNormal(511, 255, n));
  EXPECT_NEAR((n - ZAxis).Length(), 0, 1e-12);
  EXPECT_FALSE(ds.Get3DNormal(5, 5, n));
}

TEST_F(PickingScene, NormalsComeFromSolidBodiesOnly)
{
  Parallel();
  // A plain mesh in front of the body: its faces are hit, but the normal is the body's.
  TTriMesh* sheet = MakeBox(ds.Model(), {-0.5, -0.5, 1.5}, {0.5, 0.5, 1.6}, "sheet");
  // The tilt makes the sheet's normals differ from the body's. Unturned, its front face would also
  // give +Z and the test could not tell which object answered.
  sheet->RotateX(0.3);
  ds.Model()->SizeChanged();
  TVector3d n;
  ASSERT_TRUE(ds.Get3DNormal(511, 255, n));
  EXPECT_NEAR((n - ZAxis).Length(), 0, 1e-12);
}

TEST_F(PickingScene, NormalOfATurnedBodyIsGlobal)
{
  Parallel();
  // Object rotations take radians, while the camera angles below take degrees. After this quarter
  // turn the face towards the viewer is one of the body's own X faces, so a normal left in body
  // coordinates would lie along X and fail.
  box->RotateY(std::numbers::pi / 2);
  ds.Model()->SizeChanged();
  TVector3d n;
  ASSERT_TRUE(ds.Get3DNormal(511, 255, n));
  EXPECT_NEAR((n - ZAxis).Length(), 0, 1e-9);
  // At 90 degrees the camera looks straight down, so the ray now meets the top face and the
  // expected normal is +Y.
  camera().SetAngleX(90);
  ASSERT_TRUE(ds.Get3DNormal(511, 255, n));
  EXPECT_NEAR((n - YAxis).Length(), 0, 1e-9);
}

struct TVisibilityCase {
  // Also serves as the test name suffix, so it must be unique in the table and hold only
  // characters GoogleTest accepts in names.
  const char* Name;
  bool Perspective;
  TModelDrawMode Mode;
  // When true, the cube hides points even in a line mode that otherwise shows everything.
  bool IgnoreDrawMode;
  TVector3d Point;
  bool Visible;
  // GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
  // bytes of the struct.
  friend void PrintTo(const TVisibilityCase& c, std::ostream* os) { *os << c.Name; }
};

class Visibility : public PickingScene, public testing::WithParamInterface<TVisibilityCase> {};

TEST_P(Visibility, HiddenBehindTheCube)
{
  const TVisibilityCase& c = GetParam();
  if (!c.Perspective) {
    Parallel();
  }
  ds.SetDrawMode(c.Mode);
  EXPECT_EQ(ds.IsPointVisible(c.Point, c.IgnoreDrawMode), c.Visible);
}

// A point on the front face counts as visible, so the face it lies on must not hide it.
// "ParallelBeside" is as deep as the back face but at x = 1.5, clear of the cube.
// "LinesShowEverything" and "IgnoringTheLinesMode" differ only in the flag, which alone turns the
// result from true to false.
INSTANTIATE_TEST_SUITE_P(
    Cases, Visibility,
    testing::Values(TVisibilityCase{"ParallelFrontFace", false, dmShade, false, {0, 0, 1}, true},
                    TVisibilityCase{"ParallelBackFace", false, dmShade, false, {0, 0, -1}, false},
                    TVisibilityCase{"ParallelInside", false, dmShadeAndLines, false, {0, 0, 0}, false},
                    TVisibilityCase{"ParallelBeside", false, dmVisibleLine, false, {1.5, 0, -1}, true},
                    TVisibilityCase{"PerspectiveFrontFace", true, dmShade, false, {0.5, 0.5, 1}, true},
                    TVisibilityCase{"PerspectiveBackFace", true, dmShade, false, {0, 0, -1}, false},
                    TVisibilityCase{"LinesShowEverything", false, dmLines, false, {0, 0, 0}, true},
                    TVisibilityCase{"HiddenLinesShowEverything", true, dmVisibleAndHideLine, false, {0, 0, 0}, true},
                    TVisibilityCase{"IgnoringTheLinesMode", false, dmLines, true, {0, 0, 0}, false}),
    [](const testing::TestParamInfo<TVisibilityCase>& i) { return std::string(i.param.Name); });

TEST_F(PickingScene, PointsOnPlanes)
{
  Parallel();
  // Only the z of the given point matters here; x and y come from the cursor.
  const TVector3d onPlane = ds.Get3dPointOnPlane(100, 40, {0, 0, 0.25});
  EXPECT_NEAR(onPlane.z, 0.25, 1e-9);
  EXPECT_NEAR(onPlane.x, ModelOf(100.5, 40.5).x, 1e-9);
  // Looking along -Z every eye ray is horizontal: the given point comes back.
  EXPECT_EQ(ds.Get3dPointOnPlaneXZ(100, 40, {3, 2, 1}), TVector3d(3, 2, 1));
  // Looking along -Y, the eye rays now cross the horizontal plane that they ran parallel to
  // before.
  camera().SetAngleX(90);
  const TVector3d onFloor = ds.Get3dPointOnPlaneXZ(100, 40, {0, -0.5, 0});
  EXPECT_NEAR(onFloor.y, -0.5, 1e-9);
  // The plane x = 0 contains the new view direction, so there is no single crossing and the given
  // point must come back.
  const TPlane edgeOn{XAxis, 0};
  EXPECT_EQ(ds.Get3dPointOnCustomPlane(100, 40, edgeOn, {5, 5, 5}), TVector3d(5, 5, 5));
  EXPECT_EQ(ds.ObservedDir(), TVector3d(0, -1, 0));
  // With the view along Y, the plane chosen is the horizontal one through the point, which keeps y
  // at 0.75.
  EXPECT_NEAR(ds.Get3dPointOnNearestPlane(100, 40, {0, 0.75, 0}).y, 0.75, 1e-9);
}

TEST_F(PickingScene, CursorOnALine)
{
  Parallel();
  const TVector3d target = ModelOf(700.5, 100.5);
  // A line along X at the height of the cursor, behind the view plane.
  const double t = ds.Get3dPointOnLine(700, 100, {0, target.y, -0.5}, XAxis);
  // The line starts at x = 0 and has a unit direction, so the parameter equals the x coordinate:
  // (701 / 512 - 1) * 2 = 0.73828125. The start's depth of -0.5 has no effect in parallel
  // projection.
  EXPECT_NEAR(t, target.x, 1e-9);
  // A line pointing at the eye gives 0, and its start in the vector form.
  EXPECT_EQ(ds.Get3dPointOnLine(700, 100, {0.2, 0.1, 0}, ZAxis), 0);
  // The extra last argument selects the overload that returns the point instead of the parameter.
  EXPECT_EQ(ds.Get3dPointOnLine(700, 100, {0.2, 0.1, 0}, ZAxis, 0), TVector3d(0.2, 0.1, 0));
}

TEST_F(PickingScene, EdgeDistanceInPixels)
{
  Parallel();
  T3DEdgeList* edges = box->Edges();
  T3DEdge* point = edges->AddPoint(0, 0, 0);
  // A point edge has no segment to measure, and the huge result keeps it from winning a search for
  // the nearest edge.
  EXPECT_EQ(ds.PointToEdgeDistance({511, 255}, point), 1e25);
  // A horizontal polyline through the window centre row, two pieces.
  T3DEdge* line = edges->AddLine(ModelOf(100, 255), ModelOf(200, 255));
  // In window positions the edge now runs (100, 255), (200, 255), (200, 155).
  line->AddVertex(ModelOf(200, 155));
  // The cursor is compared as it stands, without the half pixel that GetRayFromPoint adds: row 250
  // against row 255 gives 5.
  EXPECT_NEAR(ds.PointToEdgeDistance({150, 250}, line), 5, 1e-9);
  EXPECT_NEAR(ds.PointToEdgeDistance({210, 180}, line), 10, 1e-9);
  // Left of the first vertex the distance is to the end point, 100 - 90 = 10. Measured to the
  // endless line it would be 0.
  EXPECT_NEAR(ds.PointToEdgeDistance({90, 255}, line), 10, 1e-9);
}

TEST_F(PickingScene, LightsUnderTheCursor)
{
  Parallel();
  TLightSource* omni = ds.LightList()->AddLight();
  omni->SetGPosition(ModelOf(100, 100));
  // Puts the would-be target 0.5 * 256 = 128 pixels to the right, away from both points of the
  // spot light, so a hit there could only come from this light.
  omni->SetDirection({0.5, 0, 0});
  TLightSource* spot = ds.LightList()->AddLight();
  spot->SetLightStyle(lsSpot);
  spot->SetGPosition(ModelOf(300, 100));
  spot->SetDirection(ModelOf(400, 100) - ModelOf(300, 100));
  const TPoint omniTarget = ds.ModelCoordToScreen(omni->GPosition() + omni->Direction());
  const TPoint spotTarget = ds.ModelCoordToScreen(spot->GPosition() + spot->Direction());
  ASSERT_EQ(spotTarget, (TPoint{400, 100}));
  // Starts as true so that a hit on the light itself has to clear it.
  bool target = true;
  // An offset of 3 pixels on both axes still hits, and 4 misses.
  EXPECT_EQ(ds.GetLightAtPos(103, 103, target), omni);
  EXPECT_FALSE(target);
  EXPECT_EQ(ds.GetLightAtPos(104, 104, target), nullptr);
  EXPECT_EQ(ds.GetLightAtPos(omniTarget.X, omniTarget.Y, target), nullptr);
  // Two pixels right of the spot's target and one above. Only the spot light can be picked by its
  // target; the same try on the first light found nothing.
  EXPECT_EQ(ds.GetLightAtPos(402, 99, target), spot);
  EXPECT_TRUE(target);
  ds.LightList()->SetEnableLighting(false);
  EXPECT_EQ(ds.GetLightAtPos(100, 100, target), nullptr);
}

struct TObservedCase {
  const char* Name;
  double AngleX, AngleY;
  // Indices of model axes: 0 for X, 1 for Y, 2 for Z. Looking straight down, screen vertical is
  // model Z (2) and depth is model Y (1).
  int XAxis, YAxis, ZAxis;
  // Signed directions: X points to the left of the screen, Y down it and Z towards the viewer.
  // From the front this gives -X, -Y and +Z.
  TVector3d X, Y, Z;
  friend void PrintTo(const TObservedCase& c, std::ostream* os) { *os << c.Name; }
};

class ObservedAxes : public PickingScene, public testing::WithParamInterface<TObservedCase> {};

TEST_P(ObservedAxes, FollowTheScreenDirections)
{
  const TObservedCase& c = GetParam();
  camera().SetAngleX(c.AngleX);
  camera().SetAngleY(c.AngleY);
  // -1 is no axis index, so an output left unset fails the comparison.
  int x = -1, y = -1, z = -1;
  ds.FindObservedPlane(x, y, z);
  EXPECT_EQ(x, c.XAxis);
  EXPECT_EQ(y, c.YAxis);
  EXPECT_EQ(z, c.ZAxis);
  TVector3d vx, vy, vz;
  ds.FindObservedVectors(vx, vy, vz);
  EXPECT_EQ(vx, c.X);
  EXPECT_EQ(vy, c.Y);
  EXPECT_EQ(vz, c.Z);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObservedAxes,
    testing::Values(TObservedCase{"Front", 0, 0, 0, 1, 2, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
                    TObservedCase{"StraightDown", 90, 0, 0, 2, 1, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                    TObservedCase{"FromTheLeft", 0, 90, 2, 1, 0, {0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}),
    [](const testing::TestParamInfo<TObservedCase>& i) { return std::string(i.param.Name); });

}  // namespace
