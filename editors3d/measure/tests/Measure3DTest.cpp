// The measuring command as a script of points and keys in a view without a window: the
// angle of two faces picked with the mouse, the highlight of a face made of many
// triangles, the angle of two edges as the screen shows it, the distance label at the
// view's edge, and the modes switched on the running command.
#include "editors3d/measure/Measure3D.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Undo3D.h"

#include "editors3d/tests/ContourEditorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

// Each test gets a fresh view, panel and undo store. The usual order is to build the geometry,
// call Look, start the command, then feed it pixels through Input and read the results from the
// mode or from the panel's fields.
class Measure3DTest : public ::testing::Test {
protected:
  static constexpr int W = 400, H = 300;

  // Runs once per suite, so again for FaceAngle, which inherits it; the call has to bear being
  // repeated in one process.
  static void SetUpTestSuite() { EnsureHeadlessApplication(); }

  void SetUp() override
  {
    DS = View.DS();
    // The view's time is Now, which moves on only in ClickAt, so timing doesn't depend on how fast
    // a test runs.
    DS->SetTickClock([this] { return Now; });
    DS->SetPerspective(false);
    Options = std::make_unique<TActionOptions>(DS, nullptr, nullptr);
    Options->SetGridEnabled(false);
    Options->SetCapturePoints(false);
    Undo = std::make_unique<TUndo3D>(DS);
  }
  // The command goes first because it was given plain pointers to Options and Undo. Root is
  // cleared before the posted work is drained, so Input can't reach the freed command meanwhile.
  void TearDown() override
  {
    TBaseAction::Free(Root);
    Root = nullptr;
    DrainPosted();
    Undo.reset();
    Options.reset();
  }

  // A square face of side 100 centred at Centre, turned by Angle degrees about the
  // x axis from the XY plane; both sides face the viewer.
  TTriMesh* AddFace(const TVector3d& Centre, double Angle)
  {
    auto* mesh = TObject3D::CreateOwned<TTriMesh>(DS->Model());
    // At 0 degrees v is (0, 100, 0), at 90 it is (0, 0, 100). The corner passed on is Centre less
    // half of u and of v, which puts the middle of the square at Centre.
    const double a = Angle * std::numbers::pi / 180;
    const TVector3d u(100, 0, 0), v(0, 100 * std::cos(a), 100 * std::sin(a));
    mesh->AddTriList()->AddRect(Centre - u * 0.5 - v * 0.5, u, v, true, true);
    mesh->SizeChanged();
    return mesh;
  }

  // Call it after the geometry is added and before Pixel, whose results hold only for the camera
  // as it stands. The view is oblique because a face turned by 90 degrees contains the z axis and
  // would shrink to a line if seen along it.
  void Look()
  {
    DS->SetAngleX(25);
    DS->SetAngleY(-30);
    DS->Model()->SizeChanged();
    DS->ViewAll(-1, false);
    DS->Camera()->Update();
  }

  TMeasure3DAcion* StartMeasure()
  {
    Root = TBaseAction::New<TMeasure3DAcion>(&View, Panel, Options.get(), Undo.get());
    return static_cast<TMeasure3DAcion*>(Root);
  }

  TPoint Pixel(const TVector3d& P) const { return DS->ModelCoordToScreen(P); }
  // The cursor goes to a neighbouring pixel first, so the second move is a real change of position
  // even when it already rested at P.
  void MoveTo(const TPoint& P)
  {
    Input.Move(P.X + 1, P.Y + 1);
    Input.Move(P.X, P.Y);
  }
  void ClickAt(const TPoint& P)
  {
    MoveTo(P);
    // Puts successive clicks 1000 ticks apart on the view's clock instead of at the same instant.
    Now += 1000;
    Input.Press(mbLeft, P.X, P.Y);
    Input.Release(mbLeft, P.X, P.Y);
    DrainPosted();
  }
  // The last field of the panel with that caption.
  TFakeFloat* Field(const std::string& Caption) const
  {
    // Searched from the end because modes share captions: both angle modes have an "Угол1", and
    // the latest one is wanted. Callers use the result unchecked, so the caption must match
    // exactly.
    for (auto it = Panel->Floats.rbegin(); it != Panel->Floats.rend(); ++it)
      if ((*it)->Caption == Caption)
        return it->get();
    return nullptr;
  }

  TTestActionView View{W, H};
  TDesigner3D* DS = nullptr;
  std::shared_ptr<TFakePanel> Panel = std::make_shared<TFakePanel>();
  std::unique_ptr<TActionOptions> Options;
  std::unique_ptr<TUndo3D> Undo;
  TBaseAction* Root = nullptr;
  // Root is read at each event, not captured by value, so Input can be built before the command
  // exists.
  TActionInput Input{&View, [this] { return Root; }};
  uint32_t Now = 100000;
};

// The second angle is 180 less the first. The cases expect it hidden at 0 and at 90, where it
// would be 180 or merely repeat the first.
struct TFaceAngleCase {
  double Second;   // the second face's turn from the first, degrees
  double Angle1;   // what the command shows
  bool Angle2Shown;
};

class FaceAngle : public Measure3DTest, public ::testing::WithParamInterface<TFaceAngleCase> {};

TEST_P(FaceAngle, PickedWithTheMouse)
{
  const TFaceAngleCase c = GetParam();
  // With sides of 100 the faces span x from -50 to 50 and from 350 to 450, a gap of 300.
  const TVector3d a(0, 0, 0), b(400, 0, 0);
  TTriMesh* first = AddFace(a, 0);
  AddFace(b, c.Second);
  Look();
  StartMeasure()->SetMode(m3dmAngle);
  auto* mode = dynamic_cast<TMeasure3DAngle*>(Root->ChildAction());
  ASSERT_NE(mode, nullptr);
  // Three levels are running here: the command, its angle mode, and the picking action as the
  // mode's child.
  ASSERT_NE(dynamic_cast<TSelectPlaneAction*>(Root->ActiveAction()), nullptr);

  // The point (10, 5) lies off both diagonals of the square, so the click doesn't fall on the seam
  // between its two triangles.
  ClickAt(Pixel(a + TVector3d(10, 5, 0)));
  ASSERT_TRUE(mode->FirstNormalSet());
  // The first face is kept highlighted whole: both sides of its two triangles.
  ASSERT_NE(mode->FirstObj(), nullptr);
  EXPECT_EQ(mode->FirstObj()->TriCount(), first->TriCount());
  // The first click ended one pick, and picking must be active again for the second face.
  ASSERT_NE(dynamic_cast<TSelectPlaneAction*>(Root->ActiveAction()), nullptr);
  EXPECT_FALSE(Field("Угол1")->GetVisible());

  // Hovering alone gives the result, no second click is made. The offset runs along x, the axis
  // the face is turned about, so the point lies on the face for every case.
  MoveTo(Pixel(b + TVector3d(-10, 0, 0)));
  ASSERT_TRUE(mode->SecondNormalSet());
  EXPECT_NEAR(Field("Угол1")->GetValue(), c.Angle1, 1e-6);
  EXPECT_TRUE(Field("Угол1")->GetVisible());
  EXPECT_EQ(Field("Угол2")->GetVisible(), c.Angle2Shown);
  if (c.Angle2Shown) {
    EXPECT_NEAR(Field("Угол2")->GetValue(), 180 - c.Angle1, 1e-6);
  }
}

// The angle uses |N1 · N2|: a face turned by 150 degrees shows 30.
INSTANTIATE_TEST_SUITE_P(Faces, FaceAngle,
                         ::testing::Values(TFaceAngleCase{90, 90, false}, TFaceAngleCase{0, 0, false},
                                           TFaceAngleCase{30, 30, true}, TFaceAngleCase{150, 30, true}));

TEST_F(Measure3DTest, AClickBesideTheFacesChoosesNothing)
{
  AddFace({0, 0, 0}, 0);
  Look();
  StartMeasure()->SetMode(m3dmAngle);
  auto* mode = dynamic_cast<TMeasure3DAngle*>(Root->ChildAction());
  ASSERT_NE(mode, nullptr);
  ClickAt(TPoint{W - 2, H - 2});
  EXPECT_FALSE(mode->FirstNormalSet());
  auto* pick = dynamic_cast<TSelectPlaneAction*>(Root->ActiveAction());
  ASSERT_NE(pick, nullptr);
  EXPECT_FALSE(pick->PlaneFound());
  // The highlight object exists even when nothing is found; it is just empty.
  EXPECT_EQ(pick->PlaneObj()->TriCount(), 0);
}

// A face of many coplanar triangles, slightly jittered inside its plane and lying off the
// axes, with triangles 0.005 and 0.02 off the plane.
TEST_F(Measure3DTest, HighlightTakesTheWholeFaceAndNothingOffIt)
{
  auto* mesh = TObject3D::CreateOwned<TTriMesh>(DS->Model());
  // Moved and turned, so that local and global coordinates differ: Make takes local ones, while
  // PlaneNormal returns a global one.
  mesh->SetPosition(TVector3d(50, -20, 30));
  mesh->SetRotMatrix(CreateRotationMatrix(TVector3d(1, 2, 3).NormalizeVec(), 0.7));
  TTriangleList* list = mesh->AddTriList();
  const TVector3d normal = TVector3d(1, -1, 2).NormalizeVec();
  // Here / is the cross product: u is perpendicular to the normal, so u and v are unit vectors
  // spanning the plane.
  const TVector3d u = TVector3d(1, 1, 0).NormalizeVec(), v = normal / u;
  const TVector3d origin(10, 20, 30);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  // Every call draws new jitter, so triangles meeting at a grid point don't share exact corners.
  // With a step of 5 and at most 0.3 of jitter per corner they can't collapse, and the shifts stay
  // in the plane.
  auto at = [&](int i, int j) {
    return origin + u * (i * 5.0 + jitter(random)) + v * (j * 5.0 + jitter(random));
  };
  int inPlane = 0;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) {
      list->Add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      list->Add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
      inPlane += 2;
    }
  // Together with the next triangle this brackets the tolerance: 0.005 off the plane still counts,
  // 0.02 doesn't. The last two triangles also have corners in the plane, so a triangle must be
  // left out if even one corner is off. The expected count is 20 * 20 * 2 + 1 = 801 of 803.
  list->Add(origin + normal * 0.005, origin + u * 5 + normal * 0.005, origin + v * 5 + normal * 0.005);
  ++inPlane;
  list->Add(origin + normal * 0.02, origin + u * 5 + normal * 0.02, origin + v * 5);
  list->Add(origin + normal * 50, origin + u * 5, origin + v * 5);
  mesh->SizeChanged();

  auto* highlight = TObject3D::CreateOwned<TSelectedPlaneObject>(DS->Model()->Temp());
  // The normal is passed with length 3, yet the check below expects a unit one back.
  highlight->Make(origin + u * 12 + v * 7, normal * 3, mesh);
  EXPECT_EQ(highlight->TriCount(), inPlane);
  EXPECT_EQ(highlight->Object3D(), mesh);
  // Kept globally, lying just above the face.
  EXPECT_NEAR((highlight->PlaneNormal() - mesh->NObjectToGlobal(normal).NormalizeVec()).Length(), 0, 1e-9);
  // The same local point is taken through both objects' transforms, so the difference is the lift
  // alone. It scales with the model: a bounding radius of 100 gives 0.01.
  const TVector3d g = highlight->ObjectToGlobal(origin);
  const double lift = (g - mesh->ObjectToGlobal(origin)) * highlight->PlaneNormal();
  EXPECT_GT(lift, 0);
  EXPECT_NEAR(lift, DS->Model()->SphereRad() / 10000, 1e-9);
  highlight->Free();
}

TEST_F(Measure3DTest, DegenerateNormalIsRefused)
{
  EXPECT_THROW(FaceOrientation(TVector3d(0, 0, 0.0001)), E3DError);
  // Two of these aren't of unit length, and only the Z axis is checked; the turn about it is left
  // open.
  for (const TVector3d n : {TVector3d(0, 1, 0), TVector3d(0, -3, 0.5), TVector3d(1, 0.2, -0.3)}) {
    const TMatrix4 m = FaceOrientation(n);
    const TVector3d z = TransformDirection(TVector3d(0, 0, 1), m);
    EXPECT_NEAR((z - n.NormalizeVec()).Length(), 0, 1e-9);
  }
}

// The edge has no owner, so its vertices count as global, which is what EdgeAngle expects.
std::unique_ptr<T3DEdge> Line(const TVector3d& A, const TVector3d& B)
{
  auto e = std::make_unique<T3DEdge>();
  e->AddVertex(A);
  e->AddVertex(B);
  return e;
}

double AngleOf(TVector3d A, TVector3d B)
{
  // Rounding can carry the product of two unit vectors slightly past 1, where acos would return
  // NaN.
  return std::acos(std::clamp(A.NormalizeVec() * B.NormalizeVec(), -1.0, 1.0)) * 180 / std::numbers::pi;
}

TEST_F(Measure3DTest, EdgeAngleIsTheScreensInAFixedProjection)
{
  Look();
  StartMeasure()->SetMode(m3dmLineAngle);
  auto* mode = dynamic_cast<TMeasure3DLineAngle*>(Root->ChildAction());
  ASSERT_NE(mode, nullptr);
  // In space these directions enclose acos(1 / sqrt(3)), about 54.7 degrees. Seen along z, d2
  // would flatten to (1, 1, 0) and the angle to 45.
  const TVector3d d1(1, 0, 0), d2(1, 1, 1);
  auto e1 = Line({5, 5, 5}, TVector3d(5, 5, 5) + d1 * 40), e2 = Line({0, 0, 0}, d2 * 30);
  double free = 0;
  ASSERT_TRUE(mode->EdgeAngle(e1.get(), e2.get(), free));
  EXPECT_NEAR(free, AngleOf(d1, d2), 1e-9);

  DS->Camera()->SetProjection(p3dFront);
  DS->Camera()->SetFixedProjection(true);
  DS->Camera()->Update();
  const TVector3d view = DS->Camera()->ViewDirection().NormalizeVec();
  // Removes the part of d along the view, which is right only because view has unit length.
  auto across = [&](const TVector3d& d) { return d - view * (d * view); };
  double fixed = 0;
  ASSERT_TRUE(mode->EdgeAngle(e1.get(), e2.get(), fixed));
  EXPECT_NEAR(fixed, AngleOf(across(d1), across(d2)), 1e-9);
  EXPECT_GT(std::fabs(fixed - free), 1);
  // An edge seen end on has no angle on the screen.
  auto endOn = Line({0, 0, 0}, view * 50);
  EXPECT_FALSE(mode->EdgeAngle(e1.get(), endOn.get(), fixed));
}

// Edges picked with the mouse: two lines give their angle, a circle its radius.
TEST_F(Measure3DTest, EdgesAndCirclesPickedWithTheMouse)
{
  auto* holder = TObject3D::CreateOwned<TTriMesh>(DS->Model());
  // A plate one unit off in z lies under all the edges, so the cursor has a surface there as well
  // as an edge.
  holder->AddTriList()->AddRect(TVector3d(-50, -50, -1), TVector3d(400, 0, 0), TVector3d(0, 300, 0), true, false);
  holder->Edges()->AddLine(TVector3d(0, 0, 0), TVector3d(100, 0, 0));
  // Runs along (1, 1, 0), hence 45 degrees to the first line and 135 for the supplement. Both
  // lines are clicked at their midpoints.
  holder->Edges()->AddLine(TVector3d(0, 50, 0), TVector3d(100, 150, 0));
  T3DCircleEdge* circle = holder->Edges()->AddCircle();
  circle->SetCenter(TVector3d(250, 100, 0));
  circle->SetRadius(40);
  // Comes after the centre and radius, which it works from.
  circle->Approximate();
  holder->SizeChanged();
  DS->Camera()->SetProjection(p3dFront);
  DS->Camera()->SetFixedProjection(true);
  DS->Model()->SizeChanged();
  DS->ViewAll(-1, false);
  DS->Camera()->Update();
  // Aims two pixels beside the edge, so picking has to work within a tolerance and not just on an
  // exact hit.
  auto near = [&](const TVector3d& P) {
    const TPoint p = Pixel(P);
    return TPoint{p.X, p.Y + 2};
  };
  StartMeasure()->SetMode(m3dmLineAngle);
  auto* lines = dynamic_cast<TMeasure3DLineAngle*>(Root->ChildAction());
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->Hint(), "Укажите первую линию");
  ClickAt(near({50, 0, 0}));
  ASSERT_NE(lines->Edge1(), nullptr);
  EXPECT_EQ(lines->Hint(), "Укажите вторую линию");
  ClickAt(near({50, 100, 0}));
  ASSERT_NE(lines->Edge2(), nullptr);
  EXPECT_NEAR(Field("Угол1")->GetValue(), 45, 1e-6);
  EXPECT_NEAR(Field("Угол2")->GetValue(), 135, 1e-6);
  // The finished pair stays on show while the mode is already waiting for a new first line.
  EXPECT_EQ(lines->Hint(), "Укажите первую линию");
  Input.Type('C', ssCtrl);
  EXPECT_EQ(Field("Угол1")->GetValue(), 0);

  static_cast<TMeasure3DAcion*>(Root)->SetMode(m3dmRadius);
  ASSERT_NE(dynamic_cast<TMeasure3DRadius*>(Root->ChildAction()), nullptr);
  // The circle's point with the smallest y: 100 - 40 = 60.
  ClickAt(near({250, 60, 0}));
  EXPECT_NEAR(Field("Радиус")->GetValue(), 40, 1e-6);
  EXPECT_NEAR(Field("Диаметр")->GetValue(), 80, 1e-6);
  EXPECT_TRUE(Field("Радиус")->GetReadOnly());
}

TEST_F(Measure3DTest, DistanceLabelFlipsLeftAtTheRightEdge)
{
  AddFace({0, 0, 0}, 0);
  Look();
  StartMeasure();
  auto* mode = dynamic_cast<TMeasure3DDistance*>(Root->ChildAction());
  ASSERT_NE(mode, nullptr);
  ClickAt(TPoint{60, 150});
  ASSERT_TRUE(mode->FirstPointSet());
  // The size arguments must match those the mode measures its label with, or the positions below
  // won't agree.
  const double length = DS->Render()->TextLength(mode->LabelText(), 15, 1.31);
  ASSERT_GT(length, 20);

  MoveTo(TPoint{120, 100});
  // The text starts 10 pixels right of the mouse: 120 + 10.
  EXPECT_NEAR(mode->LabelPos().x, 130, 1e-9);
  EXPECT_GT(mode->DistanceValue(), 0);
  EXPECT_NEAR(Field("Расстояние")->GetValue(), mode->DistanceValue(), 1e-9);

  // Leaves room for only half the text. With a length of 60, x is 370 and the text would end at
  // 440, past 400, so it should start at 370 - 60 - 10 = 300.
  const int x = W - static_cast<int>(length / 2);
  MoveTo(TPoint{x, 100});
  // The move changed the distance and so perhaps the text's length; it is measured again, and the
  // assertion makes sure it still overflows.
  const double now = DS->Render()->TextLength(mode->LabelText(), 15, 1.31);
  ASSERT_GT(x + 10 + now, W);
  EXPECT_NEAR(mode->LabelPos().x, x - now - 10, 1e-9);
  // The label sits above the second point when that lies higher on the screen.
  const T2DPoint s2 = DS->ModelToScreen(mode->Pos3());
  EXPECT_NEAR(mode->LabelPos().y, s2.y - 10, 1e-9);
}

TEST_F(Measure3DTest, ModesReplaceEachOtherAndEscapeEndsTheCommand)
{
  Look();
  TMeasure3DAcion* measure = StartMeasure();
  bool finished = false;
  measure->SetOnFinish([&finished](TBaseAction*) { finished = true; });
  EXPECT_EQ(measure->Mode(), m3dmDistance);
  EXPECT_NE(dynamic_cast<TMeasure3DDistance*>(measure->ChildAction()), nullptr);
  measure->SetMode(m3dmRadius);
  DrainPosted();
  EXPECT_EQ(measure->Mode(), m3dmRadius);
  EXPECT_NE(dynamic_cast<TMeasure3DRadius*>(measure->ChildAction()), nullptr);
  // The radius mode picks edges itself and has no child, unlike the face mode.
  EXPECT_EQ(measure->ChildAction()->ChildAction(), nullptr);
  measure->SetMode(m3dmLineAngle);
  // Checked without draining: the new mode must be in place when SetMode returns.
  EXPECT_NE(dynamic_cast<TMeasure3DLineAngle*>(measure->ChildAction()), nullptr);
  // Escape reaches the running mode, but the whole command has to finish, since the callback is
  // set on measure.
  Input.Type(27);
  DrainPosted();
  EXPECT_TRUE(finished);
}

} // namespace
