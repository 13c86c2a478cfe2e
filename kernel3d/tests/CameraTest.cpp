// The camera: the limits of its setters, the standard views, the projection of model
// points to window pixels, the eye ray through a pixel and the camera's stored forms.
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/RayInfo.h"
#include "kernel3d/Viewport3D.h"
#include "persistence/XBSDoc.h"
#include "kernel3d/tests/KernelTestSupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>

namespace {

// One row of the table: Set drives a fresh camera, then Get reads back the value to compare with
// Expected. Get need not read the property that Set changed: the IsoAngle rows set AngleX and read
// IsoAngleX.
struct TClampCase {
  const char* Name;
  std::function<void(TCamera3D&)> Set;
  std::function<double(const TCamera3D&)> Get;
  double Expected;
  // GoogleTest finds this friend by argument-dependent lookup and prints the row's name in failure
  // messages instead of a dump of its bytes.
  friend void PrintTo(const TClampCase& c, std::ostream* os) { *os << c.Name; }
};

class CameraClamp : public testing::TestWithParam<TClampCase> {};

TEST_P(CameraClamp, StoresTheLimitedValue)
{
  // A new designer per row keeps one row's camera settings from leaking into the next. The camera
  // reference below is used while ds is alive.
  TDesigner3D ds;
  TCamera3D& camera = *ds.Camera();
  GetParam().Set(camera);
  // The comparison allows a few units in the last place, so the arithmetic of a wrapped angle need
  // not come out bit for bit.
  EXPECT_DOUBLE_EQ(GetParam().Get(camera), GetParam().Expected);
}

// Angles wrap by whole turns into the half circle on either side of zero: 200 - 360 = -160 and
// -190 + 360 = 170. The last argument turns Name into part of the test's name, so names must be
// unique and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraClamp,
    testing::Values(
        TClampCase{"AngleXWrapsAround", [](TCamera3D& c) { c.SetAngleX(200); },
                   [](const TCamera3D& c) { return c.AngleX(); }, -160},
        TClampCase{"AngleYWrapsAround", [](TCamera3D& c) { c.SetAngleY(-190); },
                   [](const TCamera3D& c) { return c.AngleY(); }, 170},
        TClampCase{"WalkThroughLimitsAngleX",
                   [](TCamera3D& c) {
                     // Navigation mode has to be on before the angle is set, so that the setter
                     // meets 80 while the walk-through limit of 75 applies. Outside that mode
                     // steeper angles are accepted; the view tests below use 90.
                     c.SetNavigation(true);
                     c.SetAngleX(80);
                   },
                   [](const TCamera3D& c) { return c.AngleX(); }, 75},
        TClampCase{"ScaleZero", [](TCamera3D& c) { c.SetScale(0); }, [](const TCamera3D& c) { return c.Scale(); },
                   1e-6},
        TClampCase{"ScaleHuge", [](TCamera3D& c) { c.SetScale(1e9); }, [](const TCamera3D& c) { return c.Scale(); },
                   10000000},
        TClampCase{"PerspAspectBelowTwo", [](TCamera3D& c) { c.SetPerspAspect(1); },
                   [](const TCamera3D& c) { return c.PerspAspect(); }, 2},
        TClampCase{"NarrowFieldOfView", [](TCamera3D& c) { c.SetNavigationAngleOfView(5); },
                   [](const TCamera3D& c) { return c.NavigationAngleOfView(); }, 15},
        TClampCase{"WideFieldOfView", [](TCamera3D& c) { c.SetNavigationAngleOfView(170); },
                   [](const TCamera3D& c) { return c.NavigationAngleOfView(); }, 120},
        TClampCase{"IsoAngleFollowsAFreeView", [](TCamera3D& c) { c.SetAngleX(30); },
                   [](const TCamera3D& c) { return c.IsoAngleX(); }, 30},
        TClampCase{"IsoAngleStaysInAFixedView",
                   [](TCamera3D& c) {
                     // The order carries the test: 30 is set in the free view and copied to
                     // IsoAngleX, then the fixed projection comes on, and the later 90 must not
                     // overwrite the 30.
                     c.SetAngleX(30);
                     c.SetFixedProjection(true);
                     c.SetAngleX(90);
                   },
                   [](const TCamera3D& c) { return c.IsoAngleX(); }, 30}),
    [](const testing::TestParamInfo<TClampCase>& i) { return std::string(i.param.Name); });

// AngleX and AngleY are in degrees. Expected is the view that the camera must name from the two
// angles.
struct TViewCase {
  const char* Name;
  double AngleX, AngleY;
  TProjection3d Expected;
  friend void PrintTo(const TViewCase& c, std::ostream* os) { *os << c.Name; }
};

class FixedView : public testing::TestWithParam<TViewCase> {};

TEST_P(FixedView, IsRecognisedWithinAThousandthOfADegree)
{
  TDesigner3D ds;
  TCamera3D& camera = *ds.Camera();
  // The fixed projection goes on first, because a free camera answers perspective or isometric
  // instead of naming a standard view, as the test after this table shows.
  camera.SetFixedProjection(true);
  camera.SetAngleX(GetParam().AngleX);
  camera.SetAngleY(GetParam().AngleY);
  EXPECT_EQ(camera.Projection(), GetParam().Expected);
}

// The two Top rows bracket the tolerance of 0.001 degrees: 90.0005 is off by 0.0005 and still
// counts as top, 90.002 is off by 0.002 and does not. Angles that match no standard view fall back
// to p3dIsometric.
INSTANTIATE_TEST_SUITE_P(Cases, FixedView,
                         testing::Values(TViewCase{"Front", 0, 0, p3dFront}, TViewCase{"Back", 0, 180, p3dBack},
                                         TViewCase{"Left", 0, 90, p3dLeft}, TViewCase{"Right", 0, -90, p3dRight},
                                         TViewCase{"TopWithinTolerance", 90.0005, 0, p3dTop},
                                         TViewCase{"TopOutsideTolerance", 90.002, 0, p3dIsometric},
                                         TViewCase{"Bottom", -90, 0, p3dBottom},
                                         TViewCase{"Other", 30, 45, p3dIsometric}),
                         [](const testing::TestParamInfo<TViewCase>& i) { return std::string(i.param.Name); });

TEST(Camera, FreeViewReadsAsPerspectiveOrIsometric)
{
  TDesigner3D ds;
  // A new designer starts in perspective. The CameraOnBox fixture relies on this and does not set
  // the mode itself.
  EXPECT_EQ(ds.Camera()->Projection(), p3dPerspective);
  ds.Camera()->SetPerspective(false);
  EXPECT_EQ(ds.Camera()->Projection(), p3dIsometric);
}

// Window pixels of model points in parallel projection, worked out by hand: the empty
// model turns about the origin, x_ndc = Scale * x / Aspect + 2 MoveX / Width,
// y_ndc = Scale * y + 2 MoveY / Height, pixel = ((x_ndc + 1) W / 2 - 0.5, (1 - y_ndc) H / 2 - 0.5).
struct TPixelCase {
  const char* Name;
  // The moves are in pixels with MoveY pointing up, while window y grows downward. A MoveY of -50
  // therefore raises the expected Y from 299.5 to 349.5.
  double Scale, MoveX, MoveY;
  TVector3d Point;
  double X, Y;
  friend void PrintTo(const TPixelCase& c, std::ostream* os) { *os << c.Name; }
};

class ParallelPixel : public testing::TestWithParam<TPixelCase> {};

TEST_P(ParallelPixel, LandsWhereTheWindowMappingPutsIt)
{
  const TPixelCase& c = GetParam();
  TDesigner3D ds;
  // The expected pixels in the table hold for this window size, with its aspect of 4/3. Changing
  // it means working out the rows again.
  ds.SetWindowSize(800, 600);
  TCamera3D& camera = *ds.Camera();
  // Perspective is on by default and would make the result depend on depth, so it must be switched
  // off for the formula above to apply.
  camera.SetPerspective(false);
  camera.SetScale(c.Scale);
  camera.SetMoveX(c.MoveX);
  camera.SetMoveY(c.MoveY);
  const T2DPoint p = camera.ToScreen(c.Point);
  EXPECT_NEAR(p.x, c.X, 1e-9);
  EXPECT_NEAR(p.y, c.Y, 1e-9);
  // The designer's own mapping must agree exactly with the camera's, with no tolerance, so the two
  // may not drift into separate calculations.
  const T2DPoint v = ds.ModelToScreen(c.Point);
  EXPECT_EQ(v.x, p.x);
  EXPECT_EQ(v.y, p.y);
}

// RightAndUp traced: x_ndc = 0.5 / (4/3) = 0.375, so X = 1.375 * 400 - 0.5 = 549.5; y_ndc = 0.25,
// so Y = 0.75 * 300 - 0.5 = 224.5. With Scale 2 the same point has x_ndc 0.75 and y_ndc 0.5, which
// gives 699.5 and 149.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParallelPixel,
    testing::Values(TPixelCase{"DeviceOriginIsBetweenTheCentrePixels", 1, 0, 0, {0, 0, 0}, 399.5, 299.5},
                    TPixelCase{"RightAndUp", 1, 0, 0, {0.5, 0.25, 0}, 549.5, 224.5},
                    TPixelCase{"DepthDoesNotMove", 1, 0, 0, {0.5, 0.25, -0.004}, 549.5, 224.5},
                    TPixelCase{"PanInPixels", 1, 100, -50, {0, 0, 0}, 499.5, 349.5},
                    TPixelCase{"ZoomAboutTheCentre", 2, 0, 0, {0.5, 0.25, 0}, 699.5, 149.5},
                    TPixelCase{"TopLeftCorner", 1, 0, 0, {-4.0 / 3, 1, 0}, -0.5, -0.5}),
    [](const testing::TestParamInfo<TPixelCase>& i) { return std::string(i.param.Name); });

// A box of half size 10 about the origin, seen in perspective along -Z.
class CameraOnBox : public testing::Test {
protected:
  void SetUp() override
  {
    ds.SetWindowSize(800, 600);
    MakeBox(ds.Model(), {-10, -10, -10}, {10, 10, 10}, "box");
    // Update runs after the box is in the model, so that the camera's centre and sphere radius
    // describe the box. The tests derive the eye distance from that radius.
    ds.Camera()->Update();
  }
  TDesigner3D ds;
};

TEST_F(CameraOnBox, PerspectiveFollowsTheThirtyDegreeFrustum)
{
  TCamera3D& camera = *ds.Camera();
  // The eye distance is the sphere radius times PerspAspect, which is 5 unless changed. The same
  // product serves as the reference length in the depth range test.
  const double e = camera.RotSphereRad() * camera.PerspAspect();
  // With a zero radius the eye would sit at the centre and the numbers below would mean nothing,
  // so the test stops here.
  ASSERT_GT(e, 0);
  // This is the cotangent of half the vertical field of view. For 30 degrees it is 1 / tan(15
  // degrees), about 3.732.
  const double f = 1 / std::tan(TCamera3D::PerspectiveFovy / 2);
  const double aspect = 800.0 / 600.0;
  const TVector3d point{10, 5, 10};
  // The eye sits at z = e; the point is e - 10 in front of it.
  const double depth = e - 10;
  // The field of view spans the window's height, so x is divided by the aspect and y is not.
  const double xNdc = f / aspect * point.x / depth;
  const double yNdc = f * point.y / depth;
  const T2DPoint p = camera.ToScreen(point);
  EXPECT_NEAR(p.x, (xNdc + 1) * 400 - 0.5, 1e-6);
  EXPECT_NEAR(p.y, (1 - yNdc) * 300 - 0.5, 1e-6);
  EXPECT_TRUE(VectorsEqual(camera.ViewPosition(), TVector3d(0, 0, e)));
  EXPECT_TRUE(VectorsEqual(camera.ViewDirection(), TVector3d(0, 0, -1)));
  EXPECT_TRUE(VectorsEqual(camera.UpDirection(), YAxis));
  EXPECT_TRUE(VectorsEqual(camera.RightDirection(), XAxis));
}

TEST_F(CameraOnBox, AnglesTurnTheViewAboutTheCentre)
{
  TCamera3D& camera = *ds.Camera();
  camera.SetAngleY(90);
  // Turned by 90 degrees about Y the eye looks along +X.
  EXPECT_TRUE(VectorsEqual(camera.ViewDirection(), TVector3d(1, 0, 0)));
  // AngleY goes back to zero first, so that the second check sees the turn about X alone. At 90
  // degrees the eye looks straight down, which matches the top view in the table above.
  camera.SetAngleY(0);
  camera.SetAngleX(90);
  EXPECT_TRUE(VectorsEqual(camera.ViewDirection(), TVector3d(0, -1, 0)));
}

TEST_F(CameraOnBox, TheEyeRayThroughAPixelPassesThroughThePointSeenThere)
{
  TCamera3D& camera = *ds.Camera();
  // Two unequal angles of opposite sign keep the view off the axes, where a swapped or transposed
  // rotation could go unnoticed.
  camera.SetAngleX(20);
  camera.SetAngleY(-35);
  const TVector3d point{3, -4, 7};
  const T2DPoint p = camera.ToScreen(point);
  TVector3d pos, dir;
  // The ray of pixel (xp, yp) runs through the window position (xp + 0.5, yp + 0.5).
  ds.GetRayFromPoint(p.x - 0.5, p.y - 0.5, pos, dir);
  // Comparing unit directions from the ray's start leaves open where on the line the ray begins.
  const TVector3d toPoint = (point - pos).NormalizeVec();
  EXPECT_NEAR((toPoint - dir).Length(), 0, 1e-6);
  EXPECT_NEAR(dir.Length(), 1, 1e-12);
}

TEST_F(CameraOnBox, TheScreenRayHitsTheFrontFace)
{
  // Pixel (399, 299) is half a pixel from the window's centre at (399.5, 299.5), so its ray runs
  // almost along the view axis. The eye is on the +Z side, so the nearest face is z = 10; a hit on
  // the far face would read -10.
  TRayInfo* ray = ds.Model()->RayModelIntersect(399, 299);
  ASSERT_TRUE(ray->Intersected());
  EXPECT_FALSE(ray->FindFirstIntersection());
  EXPECT_NEAR(ray->InterPos().z, 10, 1e-6);
  EXPECT_EQ(ray->Object3D()->Name(), "box");
  EXPECT_FALSE(ds.Model()->RayModelIntersect(5, 5)->Intersected());
}

TEST_F(CameraOnBox, DepthRangeTakesInALightBehindTheEye)
{
  TCamera3D& camera = *ds.Camera();
  // Both lengths are taken before the light is added, while the box alone shapes the model. The
  // range around the centre then reaches 0.2 r to either side of e.
  const double e = camera.RotSphereRad() * camera.PerspAspect();
  const double r = ds.Model()->SphereRad();
  double zNear = 0, zFar = 0;
  // The empty scratch area sits at the model's centre, e in front of the eye.
  ds.GetDepthRange(camera.ModelViewMatrix(), zNear, zFar);
  EXPECT_NEAR(zNear, e - 0.2 * r, 1e-9);
  EXPECT_NEAR(zFar, e + 0.2 * r, 1e-9);
  auto* light = TObject3D::CreateOwned<TLightSource>(ds.Model());
  // From z = e looking along -Z, a light at z = -10 e lies e + 10 e = 11 e ahead, so it pushes the
  // far limit out. The sphere radius in the check is read again after the light has joined the
  // model.
  light->SetPosition({0, 0, -10 * e});
  ds.GetDepthRange(camera.ModelViewMatrix(), zNear, zFar);
  // The light is 11 e in front of the eye.
  EXPECT_NEAR(zFar, 0.2 * ds.Model()->SphereRad() + 11 * e, 1e-6);
}

TEST(Camera, CachesUntilTheNextChange)
{
  TDesigner3D ds;
  TCamera3D& camera = *ds.Camera();
  int changes = 0;
  camera.OnChange = [&](TCamera3D* Sender) {
    EXPECT_EQ(Sender, &camera);
    ++changes;
  };
  // The matrix is copied by value, so the comparison after SetMoveX sets the old matrix against a
  // newly read one.
  const TMatrix4 before = camera.TransformMatrix();
  camera.SetMoveX(10);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(MatricesEqual(before, camera.TransformMatrix()));
  // The inverse must follow the same change; a stale one would belong to the matrix before the
  // move.
  EXPECT_TRUE(MatricesEqual(camera.InvTransformMatrix(), MatrixInverse(camera.TransformMatrix())));
}

TEST(Camera, RotationNeedsTrackballMode)
{
  TDesigner3D ds;
  TCamera3D& camera = *ds.Camera();
  camera.SetAngleX(30);
  const TQuaternion before = camera.Rotation();
  const TQuaternion q = AxisAngleToQuaternion(ZAxis, 1);
  // If SetRotation returns quietly, FAIL ends the test at once. An exception of another type
  // passes this handler and is reported by GoogleTest as a failure.
  try {
    camera.SetRotation(q);
    FAIL() << "no error";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Camera is not in trackball mode");
  }
  // The refused call must leave the rotation untouched, hence the exact comparison. After
  // trackball mode ends the value is worked out from the angles again, so that check allows 1e-12.
  EXPECT_EQ(camera.Rotation().RealPart, before.RealPart);
  camera.SetTrackBall(true);
  camera.SetRotation(q);
  // The rotation acts first, then the eye distance.
  EXPECT_TRUE(MatricesEqual(camera.ModelViewMatrix(), MultiplyMatrices(CreateTranslationMatrix(0, 0, -camera.RotSphereRad() * 5),
                                                                       QuaternionToMatrix(q))));
  // Leaving trackball mode takes the rotation from the angles again.
  camera.SetTrackBall(false);
  EXPECT_NEAR(camera.Rotation().RealPart, before.RealPart, 1e-12);
}

// ---- storage ----

void Customise(TCamera3D& c)
{
  // Navigation mode is on before the angles are set, and 12.5 stays well inside its limit of 75,
  // so the angle is stored as given.
  c.SetNavigation(true);
  c.SetAngleX(12.5);
  c.SetAngleY(-33.25);
  c.SetMoveX(14);
  c.SetMoveY(-6);
  // Fractions such as 2.5, 12.5 and -33.25 are exact in binary, which lets ExpectSame compare
  // without a tolerance.
  c.SetScale(2.5);
  c.SetFixedProjection(true);
  c.SetFixedProjectionPos({1, 2, 3});
  // The key lists below have no entry named after this flag, yet ExpectSame compares it, so it has
  // to follow from what is stored.
  c.SetPerspective(false);
  c.SetPerspAspect(7);
  c.SetNavigationAngleOfView(45);
}

void ExpectSame(const TCamera3D& a, const TCamera3D& b)
{
  // Comparisons are exact, and a mismatch does not stop the function, so one run reports each
  // field that differs. TrackBall and NavigationPosition are compared too, although Customise sets
  // neither directly.
  EXPECT_EQ(a.Navigation(), b.Navigation());
  EXPECT_EQ(a.TrackBall(), b.TrackBall());
  EXPECT_EQ(a.AngleX(), b.AngleX());
  EXPECT_EQ(a.AngleY(), b.AngleY());
  EXPECT_EQ(a.MoveX(), b.MoveX());
  EXPECT_EQ(a.MoveY(), b.MoveY());
  EXPECT_EQ(a.Scale(), b.Scale());
  EXPECT_EQ(a.FixedProjection(), b.FixedProjection());
  EXPECT_EQ(a.FixedProjectionPos(), b.FixedProjectionPos());
  EXPECT_EQ(a.Perspective(), b.Perspective());
  EXPECT_EQ(a.PerspAspect(), b.PerspAspect());
  EXPECT_EQ(a.NavigationPosition(), b.NavigationPosition());
  EXPECT_EQ(a.NavigationAngleOfView(), b.NavigationAngleOfView());
  EXPECT_EQ(a.Rotation().ImagPart, b.Rotation().ImagPart);
  EXPECT_EQ(a.Rotation().RealPart, b.Rotation().RealPart);
}

TEST(CameraStorage, XBSKeysInOrderAndBack)
{
  TDesigner3D ds;
  Customise(*ds.Camera());
  TXBSDoc doc;
  ds.Camera()->SaveToXBS(&doc);
  std::vector<std::string> names;
  for (int i = 0; i < doc.Count(); ++i) {
    names.push_back(doc.GetNode(i)->GetName());
  }
  // Comparing the whole vector pins names, number and order together: a renamed, added or moved
  // key fails here even if the load still works.
  EXPECT_EQ(names, (std::vector<std::string>{"Navigation", "AngleX", "AngleY", "MoveX", "MoveY", "Scale", "Fixed",
                                             "FixedPos", "PerspAspect", "NavPos", "NavAngleOfView", "NavRot"}));
  // Loading into a second designer keeps the source camera's settings from hiding a key that was
  // not read.
  TDesigner3D other;
  other.Camera()->LoadFromXBS(&doc);
  ExpectSame(*ds.Camera(), *other.Camera());
}

TEST(CameraStorage, XmlKeysInOrderAndBack)
{
  TDesigner3D ds;
  Customise(*ds.Camera());
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Camera");
  ds.Camera()->SaveToXml(node);
  std::vector<std::string> names;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    names.emplace_back(c.name());
  }
  // Where XBS has one NavPos and one NavRot, XML splits them into three and four keys, so 12 names
  // become 17. FixedPos stays a single key in both forms.
  EXPECT_EQ(names, (std::vector<std::string>{"Navigation", "AngleX", "AngleY", "MoveX", "MoveY", "Scale", "Fixed",
                                             "FixedPos", "PerspAspect", "NavX", "NavY", "NavZ", "NavAngleOfView",
                                             "Navqx", "Navqy", "Navqz", "Navqw"}));
  TDesigner3D other;
  other.Camera()->LoadFromXml(node);
  ExpectSame(*ds.Camera(), *other.Camera());
}

TEST(CameraStorage, AssignCopiesStateAndSphere)
{
  TDesigner3D ds;
  // The box lies off the origin, so its centre and radius differ from those of the empty model in
  // the other designer and the copy can be seen.
  MakeBox(ds.Model(), {0, 0, 0}, {4, 4, 4}, "box");
  ds.Camera()->Update();
  Customise(*ds.Camera());
  TDesigner3D other;
  other.Camera()->Assign(ds.Camera());
  ExpectSame(*ds.Camera(), *other.Camera());
  EXPECT_EQ(other.Camera()->RotCenter(), ds.Camera()->RotCenter());
  EXPECT_EQ(other.Camera()->RotSphereRad(), ds.Camera()->RotSphereRad());
  // Assign must not carry over the owner: the target camera still belongs to its own designer.
  EXPECT_EQ(other.Camera()->DS(), &other);
}

// A node without zoom or eye distance must not give a degenerate projection.
TEST(CameraStorage, MissingZoomAndEyeDistanceKeepTheirDefaults)
{
  TDesigner3D ds;
  ds.SetWindowSize(800, 600);
  TXBSDoc empty;
  ds.Camera()->LoadFromXBS(&empty);
  EXPECT_EQ(ds.Camera()->Scale(), 1.0);
  EXPECT_EQ(ds.Camera()->PerspAspect(), 5.0);
  pugi::xml_document doc;
  ds.Camera()->LoadFromXml(doc.append_child("Camera"));
  EXPECT_EQ(ds.Camera()->Scale(), 1.0);
  EXPECT_EQ(ds.Camera()->PerspAspect(), 5.0);
  // A zero zoom would put this point on the centre pixel, 399.5, and a zero eye distance could
  // give values that are not finite. The two checks after it cover both.
  const T2DPoint p = ds.Camera()->ToScreen({0.5, 0.25, 0});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_NE(p.x, 399.5);
}

TEST(CameraStorage, LoadingANullNodeChangesNothing)
{
  TDesigner3D ds;
  int changes = 0;
  ds.Camera()->OnChange = [&](TCamera3D*) { ++changes; };
  ds.Camera()->LoadFromXBS(nullptr);
  // A null node must be neither read nor reported as a change; the test sees the latter through
  // the OnChange count.
  EXPECT_EQ(changes, 0);
}

}  // namespace
