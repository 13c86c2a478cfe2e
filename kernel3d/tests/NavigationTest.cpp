// Turning, zooming, rubber-band zoom, standard views, fitting, walking and animated
// changes of the view, with a test clock so that animations take no real time.
#include "geometry/Matrix3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Viewport3D.h"
#include "kernel3d/tests/KernelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>
#include <string>

namespace {

// 800 x 600 pixels, one full-window viewport, a cube of half size 10 about the origin;
// the clock advances 100 ms each time it is read.
class NavigationScene : public testing::Test {
protected:
  void SetUp() override
  {
    ds.SetWindowSize(800, 600);
    // The clock moves only when it is read, so the number of animation frames depends on the reads
    // and not on the speed of the machine.
    ds.SetTickClock([this] { return Now += 100; });
    MakeBox(ds.Model(), {-10, -10, -10}, {10, 10, 10}, "box");
    camera().Update();
  }
  TCamera3D& camera() { return *ds.Camera(); }
  // Brings scale and shift to known values, which the tests with worked numbers start from.
  void Reset(bool Perspective)
  {
    ds.SetPerspective(Perspective);
    ds.SetScale(1);
    ds.SetMoveX(0);
    ds.SetMoveY(0);
  }

  // Declared before the designer, which takes its address on construction; being destroyed in
  // reverse order, the designer also goes first.
  TCountingUpdates render;
  TDesigner3D ds{&render};
  uint32_t Now = 1000;
};

TEST_F(NavigationScene, ViewRectOfAnEmptyRectangleChangesNothing)
{
  Reset(false);
  // The first rectangle has no width and the second no height. Neither gives a scale, so the call
  // reports false and draws nothing.
  EXPECT_FALSE(ds.ViewRect(10, 10, 10, 200));
  EXPECT_FALSE(ds.ViewRect(10, 10, 300, 10));
  EXPECT_EQ(ds.Scale(), 1);
  EXPECT_EQ(ds.MoveX(), 0);
  EXPECT_EQ(render.Updates, 0);
}

TEST_F(NavigationScene, ViewRectZoomsOntoTheQuarterWindowWithAnAnimation)
{
  Reset(false);
  ds.SetAnimateTime(250);
  // Corners in any order.
  EXPECT_TRUE(ds.ViewRect(400, 300, 0, 0));
  // The rectangle is 400 x 300, half the window each way, hence scale 2. Its centre lies 200
  // pixels left of and 150 above the window's centre; doubled, that is 400 to the right and 300
  // down, and down is negative in MoveY.
  EXPECT_DOUBLE_EQ(ds.Scale(), 2);
  EXPECT_DOUBLE_EQ(ds.MoveX(), 400);
  EXPECT_DOUBLE_EQ(ds.MoveY(), -300);
  // Frames at 100, 200 and 300 ms of 250.
  EXPECT_EQ(render.Updates, 3);
  EXPECT_FALSE(camera().IsAnimating());
  EXPECT_EQ(camera().SrcAnimateCamera(), nullptr);
}

TEST_F(NavigationScene, ZoomAboutTheMouseByNumbers)
{
  Reset(false);
  // The point lies 200 pixels right of and 150 above the window's centre. Doubling would push it
  // out by the same amounts again, so the shift takes them back: -200 and -150.
  ds.SetScaleFromPoint(2, TPoint{600, 150});
  EXPECT_DOUBLE_EQ(ds.Scale(), 2);
  EXPECT_DOUBLE_EQ(ds.MoveX(), -200);
  EXPECT_DOUBLE_EQ(ds.MoveY(), -150);
  // The limits of the zoom hold.
  camera().SetScaleFromPoint(1e9, TPoint{400, 300});
  EXPECT_DOUBLE_EQ(ds.Scale(), TCamera3D::MaxScale);
  camera().SetScale(4);
  // Zoom multiplies the present scale, 4 * 0.5 = 2, where SetScale replaces it.
  camera().Zoom(0.5);
  EXPECT_DOUBLE_EQ(ds.Scale(), 2);
}

TEST_F(NavigationScene, ZoomAboutAModelPointKeepsItsWindowPosition)
{
  // In perspective, with the camera tilted, a point's place in the window also depends on its
  // depth, which the flat case above does not cover.
  Reset(true);
  camera().SetAngleX(25);
  const TVector3d p{3, -7, 10};
  const T2DPoint before = ds.ModelToScreen(p);
  camera().SetScaleFromPoint(3.5, p);
  const T2DPoint after = ds.ModelToScreen(p);
  EXPECT_NEAR(after.x, before.x, 1e-6);
  EXPECT_NEAR(after.y, before.y, 1e-6);
  EXPECT_DOUBLE_EQ(ds.Scale(), 3.5);
}

// A view chosen from a free position: the angles before, the projection asked for and the angles
// expected after it.
struct TViewCase {
  const char* Name;
  double AngleX, AngleY;
  TProjection3d Projection;
  double ResultX, ResultY;
  friend void PrintTo(const TViewCase& c, std::ostream* os) { *os << c.Name; }
};

class StandardViews : public NavigationScene, public testing::WithParamInterface<TViewCase> {};

TEST_P(StandardViews, SetTheAnglesAndKeepTheCentrePoint)
{
  const TViewCase& c = GetParam();
  camera().SetAngleX(c.AngleX);
  camera().SetAngleY(c.AngleY);
  // The shift keeps the ray through the window's centre from passing through the model's centre,
  // so the point followed below is not simply that centre.
  ds.SetMoveX(37);
  TVector3d pos, dir;
  ds.GetRayFromPoint(400, 300, pos, dir);
  // The point of the centre ray nearest to the model's centre: the way from pos to that centre is
  // projected onto dir, which must have unit length for this. After the change of view it has to
  // be at pixel (400, 300) again.
  const TVector3d p = pos + dir * ((ds.Model()->GCenter() - pos) * dir);
  camera().SetProjection(c.Projection);
  EXPECT_NEAR(ds.AngleX(), c.ResultX, 1e-9);
  EXPECT_NEAR(ds.AngleY(), c.ResultY, 1e-9);
  EXPECT_TRUE(camera().FixedProjection());
  EXPECT_FALSE(ds.Perspective());
  // The free angles are remembered for the free views.
  EXPECT_DOUBLE_EQ(camera().IsoAngleX(), c.AngleX);
  const T2DPoint s = ds.ModelToScreen(p);
  EXPECT_NEAR(s.x, 400, 1e-6);
  EXPECT_NEAR(s.y, 300, 1e-6);
}

// The expected angles of the Auto cases follow from rounding to the nearest quarter turn and then
// stepping by 90. AutoStandart only rounds: 50 gives 90 and -130 gives -90. AutoRight has 135,
// which is 1.5 quarters; a half goes to the even number, so 180, and 180 + 90 = 270 is the same as
// -90. AutoBottom rounds 45 down to 0 and steps to -90.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandardViews,
    testing::Values(TViewCase{"Front", 30, 44, p3dFront, 0, 0}, TViewCase{"Back", 30, 44, p3dBack, 0, 180},
                    TViewCase{"Left", 30, 44, p3dLeft, 0, 90}, TViewCase{"Right", 30, 44, p3dRight, 0, -90},
                    TViewCase{"Top", 30, 44, p3dTop, 90, 0}, TViewCase{"Bottom", 30, 44, p3dBottom, -90, 0},
                    TViewCase{"None", 30, 44, p3dNone, 30, 44},
                    TViewCase{"AutoStandart", 50, -130, p3dAutoStandart, 90, -90},
                    TViewCase{"AutoLeft", 30, 44, p3dAutoLeft, 0, -90},
                    TViewCase{"AutoRight", 30, 135, p3dAutoRight, 0, -90},
                    TViewCase{"AutoTop", 30, 46, p3dAutoTop, 90, 90},
                    TViewCase{"AutoBottomHalfTurnsToEven", 45, 0, p3dAutoBottom, -90, 0}),
    [](const testing::TestParamInfo<TViewCase>& i) { return std::string(i.param.Name); });

TEST_F(NavigationScene, FreeViewsRestoreTheLastFreeAngles)
{
  camera().SetAngleX(20);
  camera().SetAngleY(30);
  camera().SetProjection(p3dTop);
  camera().SetProjection(p3dIsometric);
  EXPECT_FALSE(camera().FixedProjection());
  EXPECT_FALSE(ds.Perspective());
  EXPECT_NEAR(ds.AngleX(), 20, 1e-9);
  EXPECT_NEAR(ds.AngleY(), 30, 1e-9);
  camera().SetProjection(p3dPerspective);
  EXPECT_TRUE(ds.Perspective());
  camera().SetProjection(p3dFront);
  // Unlike the isometric view, this only lifts the fixing and keeps the angles of the front view:
  // AngleY stays 0 and does not return to 30.
  camera().SetProjection(p3dAllowRotate);
  EXPECT_FALSE(camera().FixedProjection());
  EXPECT_NEAR(ds.AngleY(), 0, 1e-9);
}

TEST_F(NavigationScene, RotateCameraOneDegreePerPixel)
{
  // Vertical movement turns about X and horizontal about Y. With the last argument true the 120
  // pixels stop at 90.
  camera().RotateCamera({0, 0}, {15, 120}, true);
  EXPECT_DOUBLE_EQ(ds.AngleX(), 90);
  EXPECT_DOUBLE_EQ(ds.AngleY(), 15);
  camera().SetAngleX(0);
  // 200 degrees read as -160 and end at the lower limit.
  camera().RotateCamera({0, 0}, {0, 200}, true);
  EXPECT_DOUBLE_EQ(ds.AngleX(), -5);
  camera().SetAngleX(0);
  // Without the limit the 120 pixels down count in full. Ten pixels to the left take AngleY from
  // 15 to 5.
  camera().RotateCamera({10, 10}, {0, 130}, false);
  EXPECT_DOUBLE_EQ(ds.AngleX(), 120);
  EXPECT_DOUBLE_EQ(ds.AngleY(), 5);
  // The amounts are added to the present angles: 120 - 20 = 100 and 5 + 10 = 15.
  ds.RotateTo(-20, 10);
  EXPECT_DOUBLE_EQ(ds.AngleX(), 100);
  EXPECT_DOUBLE_EQ(ds.AngleY(), 15);
  // The tolerance lies between the two probes: a difference of 0.0005 passes and 0.002 does not.
  EXPECT_TRUE(camera().IsAnglesEqualTo(100.0005, 14.9995));
  EXPECT_FALSE(camera().IsAnglesEqualTo(100.002, 15));
}

// A viewing direction and the two angles that RotateTo must derive from it.
struct TDirCase {
  const char* Name;
  TVector3d Dir;
  double AngleX, AngleY;
  friend void PrintTo(const TDirCase& c, std::ostream* os) { *os << c.Name; }
};

class LookAlong : public NavigationScene, public testing::WithParamInterface<TDirCase> {};

TEST_P(LookAlong, GivesTheAngles)
{
  camera().RotateTo(GetParam().Dir);
  EXPECT_NEAR(ds.AngleX(), GetParam().AngleX, 1e-9);
  EXPECT_NEAR(ds.AngleY(), GetParam().AngleY, 1e-9);
}

// "Up" has no horizontal part, so its heading is undetermined and 0 is expected. "BeyondOne" has a
// component of -1.5, outside the domain of an arcsine; it must end at -90 and not as a NaN.
INSTANTIATE_TEST_SUITE_P(Cases, LookAlong,
                         testing::Values(TDirCase{"PlusZ", {0, 0, 1}, 0, 0}, TDirCase{"MinusZ", {0, 0, -1}, 0, 180},
                                         TDirCase{"MinusX", {-1, 0, 0}, 0, 90},
                                         TDirCase{"Up", {0, 1, 0}, 90, 0},
                                         TDirCase{"BeyondOne", {0, -1.5, 0}, -90, 0}),
                         [](const testing::TestParamInfo<TDirCase>& i) { return std::string(i.param.Name); });

TEST_F(NavigationScene, ViewAllFitsTheModelByNumbers)
{
  Reset(false);
  // Starts from an unrelated scale, since the fit may not depend on the one in force.
  ds.SetScale(7);
  ds.ViewAll(-1, false);
  // At scale 1 the cube is 6000 pixels wide and high; 580 of 600 are free.
  const double s = 580.0 / 6000;
  EXPECT_NEAR(ds.Scale(), s, 1e-12);
  EXPECT_NEAR(ds.MoveX(), s / 2, 1e-9);
  EXPECT_NEAR(ds.MoveY(), -s / 2, 1e-9);
  // The border counts on both sides: 600 - 2 * 50 = 500. The -1 used before amounts to 10 on each
  // side, 600 - 20 = 580. The height decides, being smaller than the width.
  ds.ActiveViewport()->ViewAll(50, false);
  EXPECT_NEAR(ds.Scale(), 500.0 / 6000, 1e-12);
}

TEST_F(NavigationScene, ViewAllOfTheSelectionAndOfOneObject)
{
  Reset(false);
  TTriMesh* small = MakeBox(ds.Model(), {20, -1, -1}, {22, 1, 1}, "small");
  ds.Model()->SetSelectedObj(small);
  ds.ViewAll(-1, true);
  // 2 units are 600 pixels at scale 1; its centre comes to the window centre (taken as
  // W/2, H/2 of the pixel edges: half a scaled pixel off the pixel centres).
  const double s = 580.0 / 600;
  EXPECT_NEAR(ds.Scale(), s, 1e-12);
  const T2DPoint c = ds.ModelToScreen({21, 0, 0});
  EXPECT_NEAR(c.x, 399.5 + s / 2, 1e-6);
  EXPECT_NEAR(c.y, 299.5 + s / 2, 1e-6);
  // Undoes the first fit, which would otherwise already satisfy the check of the second.
  ds.SetScale(1);
  ds.ActiveViewport()->ViewAll(small);
  EXPECT_NEAR(ds.Scale(), 580.0 / 600, 1e-12);
}

TEST(Navigation, ViewAllOfAPointModelOnlyResetsTheZoom)
{
  TDesigner3D ds;
  ds.SetWindowSize(800, 600);
  MakeBox(ds.Model(), {1, 1, 1}, {1, 1, 1}, "point");
  ds.SetScale(5);
  ds.SetMoveX(12);
  ds.SetMoveY(-3);
  // Taken after the setters, so only what ViewAll itself does can change the count. A model
  // without extent gives no scale to fit to, and the cameras are not updated.
  const int updates = ds.UpdateCamerasCount();
  ds.ViewAll(-1, false);
  EXPECT_EQ(ds.Scale(), 1);
  EXPECT_EQ(ds.MoveX(), 0);
  EXPECT_EQ(ds.MoveY(), 0);
  EXPECT_EQ(ds.UpdateCamerasCount(), updates);
}

TEST_F(NavigationScene, AnimationInsideABracketPlaysAtItsEnd)
{
  ds.SetAnimateTime(250);
  camera().BeginAnimate();
  EXPECT_TRUE(camera().IsAnimating());
  camera().AnimateTo(0.0, 90.0);
  // Assigned at once, nothing drawn yet.
  EXPECT_NEAR(ds.AngleY(), 90, 1e-9);
  EXPECT_EQ(render.Updates, 0);
  std::vector<TVector3d> frames;
  // Records the viewing direction at each drawn frame; being set before EndAnimate, it sees the
  // animation from its first frame.
  render.OnUpdate = [&] { frames.push_back(camera().ViewDirection()); };
  camera().EndAnimate();
  ASSERT_EQ(frames.size(), 3u);
  // From looking along -Z to looking along +X, 40 % of the way at the first frame.
  const double a = std::atan2(frames[0].x, -frames[0].z) * 180 / std::numbers::pi;
  EXPECT_NEAR(a, 36, 1e-6);
  EXPECT_NEAR(ds.AngleY(), 90, 1e-9);
  EXPECT_FALSE(camera().TrackBall());
  EXPECT_FALSE(camera().IsAnimating());
}

TEST_F(NavigationScene, AnimationWithoutTimeJumpsToTheEnd)
{
  ds.SetAnimateTime(0);
  camera().SetTrackBall(true);
  const TQuaternion q = AxisAngleToQuaternion(YAxis, 0.5);
  camera().AnimateTo(q);
  // With no time to fill, just one frame is drawn, the final one.
  EXPECT_EQ(render.Updates, 1);
  EXPECT_NEAR(camera().Rotation().RealPart, q.RealPart, 1e-12);
}

TEST_F(NavigationScene, WalkingStaysInsideFiveModelRadii)
{
  camera().SetNavigation(true);
  const double r = ds.Model()->SphereRad();
  ds.SetNavigationPosition({0, 0, 0});
  ds.SetAngleY(90);
  ds.TranslatePosition(2 * r);
  // Turned by 90 degrees the walk goes along -X.
  EXPECT_NEAR((ds.NavigationPosition() - TVector3d(-2 * r, 0, 0)).Length(), 0, 1e-9);
  // This step would lead to six radii from the centre. It is refused as a whole and not shortened
  // to the limit, so the position stays at -2r.
  ds.TranslatePosition(4 * r);
  EXPECT_NEAR(ds.NavigationPosition().x, -2 * r, 1e-9);
  ds.TranslateSide(r);
  EXPECT_NEAR(ds.NavigationPosition().z, r, 1e-9);
  ds.TranslateHeight(1.5);
  EXPECT_NEAR(ds.NavigationPosition().y, 1.5, 1e-12);
}

TEST_F(NavigationScene, FittingInWalkThroughModePlacesTheEye)
{
  camera().SetNavigation(true);
  ds.SetAngleY(90);
  ds.ViewAll(-1, false);
  // The distance from which the model's sphere radius spans 30 degrees, t = r / tan(30°), about
  // 1.73 radii. In this mode the fit moves the eye instead of changing the scale.
  const double t = ds.Model()->SphereRad() / std::tan(30 * std::numbers::pi / 180);
  EXPECT_NEAR((ds.NavigationPosition() - TVector3d(-t, 0, 0)).Length(), 0, 1e-9);
}

}  // namespace
