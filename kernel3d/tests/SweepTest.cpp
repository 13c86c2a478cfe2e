// Bodies of revolution, spheres, sweeps along 2D paths with their mitres, real length and
// split, chains of path elements and the pyramid, built with their own mesh code.
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Pyramid.h"
#include "kernel3d/Trajectory2D.h"

#include "kernel3d/tests/BodyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// Counts the mesh's lists that dynamic_cast accepts as TList, so a list of a class derived from
// TList counts as well.
template <class TList>
int CountLists(const TTriMesh& Mesh)
{
  int n = 0;
  for (int i = 0; i < Mesh.TriListsCount(); ++i) {
    n += dynamic_cast<TList*>(Mesh.GetTriList(i)) ? 1 : 0;
  }
  return n;
}

// The mean of the corners lies inside the triangle's own plane, which makes it a fair point from
// which to test whether Normal leaves the solid.
TVector3d Centroid(const T3DTriangle& T) { return (T.Vertex1 + T.Vertex2 + T.Vertex3) / 3.0; }

// ---- revolution ------------------------------------------------------------------------------

struct TRingCase {
  const char* Name;
  double EndAngle;
  // Expected number of end caps. Zero also stands for a body that must report FullAngle, so the
  // two expectations cannot be set apart.
  int Plugs;
  // GoogleTest finds this friend by argument-dependent lookup and prints the case name in failure
  // messages instead of the raw bytes.
  friend void PrintTo(const TRingCase& c, std::ostream* os) { *os << c.Name; }
};

class RotationRing : public testing::TestWithParam<TRingCase> {};

TEST_P(RotationRing, RectangleProfileTurnedInThirtySixSections)
{
  TDesigner3D ds;
  auto* body = TObject3D::CreateOwned<T2DRotationBody>(ds.Model());
  // Turned about the z axis, x from -50 to -10 gives a ring with inner radius 10 and outer radius
  // 50, and y from 0 to 20 becomes its height.
  body->Contour2D().AddRectangle(-50, 0, -10, 20);
  body->SetEndAngle(GetParam().EndAngle);
  body->Build();
  EXPECT_EQ(body->FullAngle(), GetParam().Plugs == 0);
  EXPECT_EQ(CountLists<TTrajectoryPlug>(*body), GetParam().Plugs);
  ASSERT_EQ(CountLists<TTrajectorySide>(*body), 1);
  TTriangleList* side = body->GetTriList(0);
  EXPECT_TRUE(side->AdvBoundary());
  // Four profile segments, 36 strips, two triangles each.
  EXPECT_EQ(side->Count(), 4 * 36 * 2);
  // 36 strips need 37 sections, since each strip lies between two neighbours. The number does not
  // depend on the parameter: the quarter turn must give it too.
  EXPECT_EQ(body->Trajectory().Count(), 37);
  for (int i = 0; i < side->Count(); ++i) {
    const T3DTriangle* t = side->GetTriangle(i);
    const TVector3d c = Centroid(*t);
    const double phi = std::atan2(c.y, c.x);
    // The middle of the ring's cross-section at the triangle's own angle: radius (10 + 50) / 2 =
    // 30, height 20 / 2 = 10. Measuring from here instead of from the axis makes the test hold on
    // the inner wall too, where outwards means towards the axis.
    const TVector3d core(30 * std::cos(phi), 30 * std::sin(phi), 10);
    EXPECT_GT((c - core) * t->Normal, 0) << i;
  }
  // Section outlines at every 60 degrees (7 sections of 4 lines and 4 corner points),
  // the corners' lines between them and the point on the axis.
  EXPECT_EQ(CountEdges(body, T3DEdge::e3tLine), 7 * 4);
  EXPECT_EQ(CountEdges(body, T3DEdge::e3tPoint), 7 * 4 + 1);
  // Each of the 4 profile corners gives one curve for each of the 6 gaps between the 7 outlined
  // sections, 24 in all.
  EXPECT_EQ(CountEdges(body, T3DEdge::e3tSpline), 4 * 6);
  EXPECT_NEAR(body->GMax().x, 50, 1e-6);
  EXPECT_NEAR(body->GMin().z, 0, 1e-6);
  EXPECT_NEAR(body->GMax().z, 20, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotationRing,
                         testing::Values(TRingCase{"FullTurn", 2 * Pi, 0}, TRingCase{"HalfTurnIsFull", Pi, 0},
                                         TRingCase{"QuarterTurnGetsCaps", Pi / 2, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Rotation, FullAngleIsEveryMultipleOfHalfTurns)
{
  // The body is never built here, so FullAngle has to answer from the two angles alone. What
  // counts is their difference: Pi / 2 to 3 * Pi / 2 is one half turn and passes, equal angles
  // pass as zero half turns, and an excess of 0.01 radians is already too much to be rounded away.
  TDesigner3D ds;
  auto body = TObject3D::Create<TRotationBody>(&ds);
  const struct {
    double Start, End;
    bool Full;
  } cases[] = {{0, 2 * Pi, true}, {0, Pi, true}, {Pi / 2, 3 * Pi / 2, true}, {0, Pi / 2, false}, {0, 0, true},
               {0, Pi + 0.01, false}};
  for (const auto& c : cases) {
    body->SetStartAngle(c.Start);
    body->SetEndAngle(c.End);
    EXPECT_EQ(body->FullAngle(), c.Full) << c.Start << " " << c.End;
  }
}

TEST(Rotation, OpenOrEmptyContourGivesAnEmptyMesh)
{
  TDesigner3D ds;
  auto* body = TObject3D::CreateOwned<T2DRotationBody>(ds.Model());
  // First build with no contour at all. The same body is then built again with two lines that meet
  // at (-20, 0) but never return to (-10, 0), and neither build may throw or leave a list behind.
  body->Build();
  EXPECT_EQ(body->TriListsCount(), 0);
  body->Contour2D().AddLine(-10, 0, -20, 0);
  body->Contour2D().AddLine(-20, 0, -20, 10);
  body->Build();
  EXPECT_EQ(body->TriListsCount(), 0);
}

TEST(Rotation, PlugsFaceAwayFromEachOther)
{
  TDesigner3D ds;
  auto* body = TObject3D::CreateOwned<T2DRotationBody>(ds.Model());
  body->Contour2D().AddRectangle(-50, 0, -10, 20);
  body->SetEndAngle(Pi / 2);
  body->Build();
  std::vector<TVector3d> normals;
  for (int i = 0; i < body->TriListsCount(); ++i) {
    // The cast passes over the side list, so normals holds just the caps, in list order. The
    // checks after the loop rely on the begin cap being stored before the end cap.
    if (auto* plug = dynamic_cast<TTrajectoryPlug*>(body->GetTriList(i))) {
      ASSERT_GT(plug->Count(), 0);
      normals.push_back(plug->GetTriangle(0)->Normal);
      // Both caps lie in the section at angle 0 (the plane y = 0).
      EXPECT_NEAR(plug->GetTriangle(0)->Vertex1.y, 0, 1e-6);
    }
  }
  ASSERT_EQ(normals.size(), 2u);
  // The begin cap faces against the direction of travel (+Y at angle 0), the end cap along it.
  EXPECT_EQ(normals[0], TVector3d(0, -1, 0));
  EXPECT_EQ(normals[1], TVector3d(0, 1, 0));
}

// ---- spheres ---------------------------------------------------------------------------------

class SphereAccuracy : public testing::TestWithParam<double> {};

TEST_P(SphereAccuracy, EighteenSegmentsWhateverTheAccuracy)
{
  TDesigner3D ds;
  auto* sphere = TObject3D::CreateOwned<TAccurate<TSphere3D>>(ds.Model());
  // Accuracy has to be in place before Build for the test to mean anything. The values run from
  // 0.01 up to 25, which is more than the radius of 10, and all must give the same mesh.
  sphere->Accuracy = GetParam();
  sphere->SetRadius(10);
  sphere->Build();
  // 18 segments have 19 end points. The assertion stops the test here because the loop below
  // indexes up to 18.
  ASSERT_EQ(sphere->ContourPoints().Count(), 19);
  for (int i = 0; i < 19; ++i) {
    // The marked points are 0, 4, 8, 12 and 16. The last point, 18, is not a multiple of 4 and
    // stays unmarked.
    EXPECT_EQ(sphere->ContourEdge()[static_cast<size_t>(i)], i % 4 == 0 && i <= 16) << i;
  }
  ASSERT_EQ(sphere->TriListsCount(), 1);
  TTriangleList* side = sphere->GetTriList(0);
  // The two pole triangles of every strip are left out.
  EXPECT_EQ(side->Count(), (18 * 2 - 2) * 36);
  for (int i = 0; i < side->Count(); ++i) {
    const T3DTriangle* t = side->GetTriangle(i);
    // No two corners may coincide, which shows that the pole triangles were really left out and
    // not stored as collapsed ones.
    EXPECT_FALSE(t->Vertex1 == t->Vertex2 || t->Vertex2 == t->Vertex3 || t->Vertex1 == t->Vertex3) << i;
    EXPECT_NEAR(t->Vertex1.Length(), 10, 1e-5);
    // The sphere is centred on the origin, so the centroid itself serves as the outward direction.
    EXPECT_GT(Centroid(*t) * t->Normal, 0);
    // The normal at a corner must run along the radius through that corner: the dot product of two
    // equal unit vectors is 1. This differs from the face normal tested above.
    EXPECT_NEAR(t->Normal1 * t->Vertex1.NormalizeVec(), 1, 1e-5);
  }
  EXPECT_NEAR(sphere->GMin().z, -10, 1e-5);
  EXPECT_NEAR(sphere->GMax().z, 10, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Accuracies, SphereAccuracy, testing::Values(0.01, 0.1, 1.0, 25.0));

TEST(Sphere, RadiusZeroIsADegenerateMeshAtTheCentre)
{
  TDesigner3D ds;
  auto* sphere = TObject3D::CreateOwned<TSphere3D>(ds.Model());
  // SetRadius is not called, so the radius is still at its initial value. The profile keeps its 19
  // points, but no triangle may be stored.
  sphere->Build();
  EXPECT_EQ(sphere->TriCount(), 0);
  EXPECT_EQ(sphere->ContourPoints().Count(), 19);
}

// ---- chains ----------------------------------------------------------------------------------

TEST(Chains, ExtractChainReversesAndExtendsBothWays)
{
  T2DElemList list;
  list.AddLine(10, 0, 20, 0);
  list.AddLine(30, 0, 20, 0);  // meets the end with its end: reversed
  list.AddLine(0, 0, 10, 0);   // before the start
  list.AddCircle(100, 100, 5);
  list.AddLine(50, 50, 60, 60);
  // Each call takes the chain it returns out of the list. The five elements therefore come out as
  // a chain of three, then the circle, then the lone line, and the fourth call returns null
  // because nothing is left.
  std::unique_ptr<T2DElemList> chain = ExtractChain(list, false);
  ASSERT_TRUE(chain);
  ASSERT_EQ(chain->Count(), 3);
  EXPECT_EQ(chain->GetObjects(0)->AsLine().Pos1, (T2DPoint{0, 0}));
  EXPECT_EQ(chain->GetObjects(2)->AsLine().Pos1, (T2DPoint{20, 0}));
  // This element was added as (30, 0) to (20, 0), so ending at (30, 0) proves that it was turned
  // round to follow the chain.
  EXPECT_EQ(chain->GetObjects(2)->AsLine().Pos2, (T2DPoint{30, 0}));
  chain = ExtractChain(list, false);
  ASSERT_TRUE(chain);
  EXPECT_TRUE(chain->First()->IsCircle());
  chain = ExtractChain(list, false);
  ASSERT_TRUE(chain);
  EXPECT_EQ(chain->Count(), 1);
  EXPECT_FALSE(ExtractChain(list, false));
}

TEST(Chains, ClosedOnlySkipsOpenChains)
{
  T2DElemList list;
  list.AddLine(0, 0, 10, 0);
  list.AddRectangle(20, 20, 30, 30);
  // The open line comes first in the list but must not stop the search: the four sides of the
  // rectangle are returned. The second call finds no other closed chain and returns null.
  std::unique_ptr<T2DElemList> chain = ExtractChain(list, true);
  ASSERT_TRUE(chain);
  EXPECT_EQ(chain->Count(), 4);
  EXPECT_TRUE(chain->IsClosedContour());
  EXPECT_FALSE(ExtractChain(list, true));
}

// ---- sweeps along 2D paths -------------------------------------------------------------------

class PathSweep : public testing::Test {
protected:
  // Each call puts a further body into the model of the fixture's designer, so a test may hold
  // several at once. The tests do not delete the pointers they get.
  T2DTrajectoryBody* Body()
  {
    auto* body = TObject3D::CreateOwned<T2DTrajectoryBody>(DS.Model());
    return body;
  }
  TDesigner3D DS;
};

TEST_F(PathSweep, LShapedPathHasAMitreAtItsCorner)
{
  T2DTrajectoryBody* body = Body();
  body->Trajectory2D().AddLine(0, 0, 100, 0);
  body->Trajectory2D().AddLine(100, 0, 100, 100);
  body->Contour2D().AddRectangle(0, 0, 20, 30);
  body->Build();
  ASSERT_EQ(body->Trajectory().Count(), 3);
  const TVector3d corner = body->TrajectoryDirections()[1];
  EXPECT_EQ(corner, TVector3d(1, 1, 0).NormalizeVec());
  // At the corner the section stands along the bisector, 45 degrees off both legs, so its width
  // must grow by 1 / cos(45°) = sqrt(2) for the legs to keep theirs. The path turns in the
  // horizontal plane, so the profile's y scale stays 1.
  EXPECT_NEAR(body->TrajectoryScale()[1].x, std::sqrt(2.0), 1e-6);
  EXPECT_FLOAT_EQ(body->TrajectoryScale()[1].y, 1);
  EXPECT_EQ(body->TrajectoryScale()[0].x, 1);
  EXPECT_NEAR(body->TrajectoryLength(), 200, 1e-9);
  // The perimeter of the 20 by 30 profile: 2 * (20 + 30).
  EXPECT_NEAR(body->ContourLength(), 100, 1e-5);
  EXPECT_EQ(CountLists<TTrajectorySide>(*body), 1);
  ASSERT_EQ(CountLists<TTrajectoryPlug>(*body), 2);
  // Begin cap backwards (-X), end cap forwards (+Y).
  EXPECT_EQ(body->GetTriList(1)->GetTriangle(0)->Normal, TVector3d(-1, 0, 0));
  EXPECT_EQ(body->GetTriList(2)->GetTriangle(0)->Normal, TVector3d(0, 1, 0));
  // The profile's x lies left of the travel, its y upwards: the first leg covers y in
  // [0, 20] and z in [0, 30]; the outer corner is at (100, 0), the inner at (80, 20).
  EXPECT_NEAR(body->GMin().y, 0, 1e-5);
  EXPECT_NEAR(body->GMax().z, 30, 1e-5);
  EXPECT_NEAR(body->GMin().x, 0, 1e-5);
  EXPECT_NEAR(body->GMax().x, 100, 1e-5);
  // Every side triangle faces out of the material.
  TTriangleList* side = body->GetTriList(0);
  EXPECT_EQ(side->Count(), 4 * 2 * 2);
  for (int i = 0; i < side->Count(); ++i) {
    const T3DTriangle* t = side->GetTriangle(i);
    const TVector3d c = Centroid(*t);
    // The first strip's triangles come first.
    const TVector3d core = i < 8 ? TVector3d(c.x, 10, 15) : TVector3d(90, c.y, 15);
    EXPECT_GT((c - core) * t->Normal, 0) << i;
  }
}

TEST_F(PathSweep, CounterClockwiseProfileIsTurned)
{
  // Both directions of the same rectangle must give outward normals, so the body has to bring the
  // profile to one direction itself.
  for (bool turnIt : {false, true}) {
    T2DTrajectoryBody* body = Body();
    body->Trajectory2D().AddLine(0, 0, 100, 0);
    body->Contour2D().AddRectangle(0, 0, 20, 30);
    if (turnIt) {
      body->Contour2D().InvertDirection();
    }
    body->Build();
    TTriangleList* side = body->GetTriList(0);
    for (int i = 0; i < side->Count(); ++i) {
      const T3DTriangle* t = side->GetTriangle(i);
      // The solid is a box of 100 by 20 by 30, and (50, 10, 15) is its middle. As a box is convex,
      // one inner point serves for all its sides.
      EXPECT_GT((Centroid(*t) - TVector3d(50, 10, 15)) * t->Normal, 0);
    }
  }
}

TEST_F(PathSweep, ClosedPathSeparatePiecesAndCircles)
{
  struct TCase {
    const char* Name;
    std::function<void(T2DElemList&)> Path;
    // Each separate open piece brings one side and two caps, so two lines give 2 and 4. A closed
    // path has no ends and gets no caps.
    int Sides, Plugs;
  } cases[] = {
      {"ClosedRectangle", [](T2DElemList& p) { p.AddRectangle(0, 0, 200, 100); }, 1, 0},
      {"TwoSeparateLines", [](T2DElemList& p) { p.AddLine(0, 0, 100, 0); p.AddLine(0, 50, 100, 50); }, 2, 4},
      {"LoneCircle", [](T2DElemList& p) { p.AddCircle(0, 0, 100); }, 1, 0},
  };
  for (const TCase& c : cases) {
    T2DTrajectoryBody* body = Body();
    c.Path(body->Trajectory2D());
    body->Contour2D().AddRectangle(0, 0, 10, 10);
    body->Build();
    EXPECT_EQ(CountLists<TTrajectorySide>(*body), c.Sides) << c.Name;
    EXPECT_EQ(CountLists<TTrajectoryPlug>(*body), c.Plugs) << c.Name;
    EXPECT_GT(body->TriCount(), 0) << c.Name;
  }
  // The closing corner of the rectangle: first and last sections share its bisector.
  T2DTrajectoryBody* body = Body();
  body->Trajectory2D().AddRectangle(0, 0, 200, 100);
  body->Contour2D().AddRectangle(0, 0, 10, 10);
  body->Build();
  const int last = body->TrajectoryDirections().Count() - 1;
  EXPECT_EQ(body->TrajectoryDirections()[0], body->TrajectoryDirections()[last]);
  // In an open path the first section has scale 1. Here it is a mitre like the other corners, and
  // must match the last section or the seam would show a step.
  EXPECT_NEAR(body->TrajectoryScale()[0].x, std::sqrt(2.0), 1e-6);
}

TEST_F(PathSweep, PathEndingInACircleIsIncorrect)
{
  T2DTrajectoryBody* body = Body();
  auto path = std::make_unique<T2DElemList>();
  path->AddLine(0, 0, 100, 0);
  path->AddCircle(0, 0, 5);
  // A circle is accepted as a path of its own, but not after another element. The list goes
  // straight to PrepareTrajectory, without being split into chains by Build.
  EXPECT_THROW(body->PrepareTrajectory(*path, 10), E3DError);
}

TEST_F(PathSweep, RealLengthIsTheLongerExtremeLine)
{
  T2DTrajectoryBody* straight = Body();
  straight->Trajectory2D().AddLine(0, 0, 1000, 0);
  straight->Contour2D().AddRectangle(-10, 0, 40, 20);
  EXPECT_NEAR(straight->GetRealLength(), 1000, 1e-6);
  // Around the corner the outer line (20 to the right) is 120 + 120 long, the inner one
  // (10 to the left) 90 + 90.
  T2DTrajectoryBody* corner = Body();
  corner->Trajectory2D().AddLine(0, 0, 100, 0);
  corner->Trajectory2D().AddLine(100, 0, 100, 100);
  corner->Contour2D().AddRectangle(-20, 0, 10, 20);
  // The longer of the two extreme lines counts, 240, and not the 200 of the path itself or the 180
  // of the inner line.
  EXPECT_NEAR(corner->GetRealLength(), 240, 1e-6);
}

TEST_F(PathSweep, SplitIntoMitredExtrusions)
{
  T2DTrajectoryBody* body = Body();
  body->SetName("Rail");
  body->Trajectory2D().AddLine(0, 0, 100, 0);
  body->Trajectory2D().AddLine(100, 0, 100, 100);
  body->Contour2D().AddRectangle(-20, 0, 10, 20);
  auto* dest = TObject3D::CreateOwned<T3DObjectList>(DS.Model());
  ASSERT_TRUE(body->Split(dest));
  ASSERT_EQ(dest->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    auto* ext = dynamic_cast<TExtrusionBody*>(dest->GetObjectByIndex(i));
    ASSERT_TRUE(ext);
    EXPECT_EQ(ext->Name(), "Rail");
    // From the square end to the outer mitre corner.
    EXPECT_NEAR(ext->Thickness(), 120, 1e-6);
    // One clip plane for each piece: it cuts the mitre, while the free end of the leg stays
    // square.
    ASSERT_EQ(ext->ClipPlanes().Count(), 1);
    // A plain box has 6 faces of 2 triangles, 12 in all. More than that shows that the clip has
    // reached the mesh.
    EXPECT_GT(ext->TriCount(), 12);
    // Each keeps its own side of the mitre line x + y = 100.
    for (int l = 0; l < ext->TriListsCount(); ++l) {
      const TTriangleList* list = ext->GetTriList(l);
      for (int k = 0; k < list->Count(); ++k) {
        // The mesh is stored in the piece's own coordinates, so each corner has to be brought into
        // global ones before it is compared with the mitre line.
        const TVector3d g = ext->ObjectToGlobal(list->GetTriangle(k)->Vertex1);
        if (i == 0) {
          EXPECT_LE(g.x + g.y, 100 + 1e-3);
        } else {
          EXPECT_GE(g.x + g.y, 100 - 1e-3);
        }
        EXPECT_GE(g.z, -1e-6);
        EXPECT_LE(g.z, 20 + 1e-6);
      }
    }
  }
  // The outer corner of the first leg: 20 to the right of it, at the mitre.
  auto* first = static_cast<TExtrusionBody*>(dest->GetObjectByIndex(0));
  // The piece's own z runs along the leg and its x points to the left of the travel, so x = -20
  // and z = 120 land at global (120, -20, 0).
  EXPECT_EQ(first->ObjectToGlobal(TVector3d(-20, 0, 120)), TVector3d(120, -20, 0));
  EXPECT_NEAR(first->CalcRealHeight(), 120, 1e-6);
}

TEST_F(PathSweep, SplitLineAndArc)
{
  T2DTrajectoryBody* body = Body();
  body->Trajectory2D().AddLine(0, 0, 100, 0);
  // The arc's centre (100, 50) lies straight above its start, so it leaves along +X, the direction
  // in which the line arrives. With no corner there is no mitre, hence no clip plane and a
  // thickness of just 100.
  body->Trajectory2D().AddArc(T2DPoint{100, 0}, T2DPoint{150, 50}, T2DPoint{100, 50}, true);
  body->Contour2D().AddRectangle(0, 0, 10, 10);
  auto* dest = TObject3D::CreateOwned<T3DObjectList>(DS.Model());
  ASSERT_TRUE(body->Split(dest));
  ASSERT_EQ(dest->Count(), 2);
  auto* ext = dynamic_cast<TExtrusionBody*>(dest->GetObjectByIndex(0));
  ASSERT_TRUE(ext);
  EXPECT_EQ(ext->ClipPlanes().Count(), 0);
  EXPECT_NEAR(ext->Thickness(), 100, 1e-6);
  auto* sweep = dynamic_cast<T2DTrajectoryBody*>(dest->GetObjectByIndex(1));
  ASSERT_TRUE(sweep);
  // The arc cannot become an extrusion, so it stays a sweep whose path holds that one element.
  EXPECT_EQ(sweep->Trajectory2D().Count(), 1);
  EXPECT_GT(sweep->TriCount(), 0);
  T2DTrajectoryBody* empty = Body();
  // With no path or profile Split reports false, even though dest still holds the two pieces from
  // before.
  EXPECT_FALSE(empty->Split(dest));
}

// ---- pyramid ---------------------------------------------------------------------------------

class PyramidDepth : public testing::TestWithParam<double> {};

TEST_P(PyramidDepth, EveryFaceTurnsOutwards)
{
  TDesigner3D ds;
  auto* p = TObject3D::CreateOwned<TPyramid3D>(ds.Model());
  p->SetWidth(100);
  p->SetHeight(60);
  p->SetDepth(GetParam());
  p->Build();
  ASSERT_EQ(p->TriListsCount(), 1);
  TTriangleList* list = p->GetTriList(0);
  ASSERT_EQ(list->Count(), 6);
  // The centroid of a pyramid lies a quarter of the way from base to apex: z = 12.5 for depth 50
  // and -12.5 for -50, inside the solid both times.
  const TVector3d center(0, 0, GetParam() / 4);
  for (int i = 0; i < 6; ++i) {
    const T3DTriangle* t = list->GetTriangle(i);
    EXPECT_GT((Centroid(*t) - center) * t->Normal, 0) << i;
    // The stored normal must agree with the order of the corners, so a negative depth needs the
    // corners reordered and not merely the normal negated.
    EXPECT_EQ(t->Normal, TriangleNormal(t->Vertex1, t->Vertex2, t->Vertex3));
    EXPECT_EQ(t->Normal2, t->Normal);
  }
  // The base must face away from the apex: down when the apex is above it, up when the depth is
  // negative.
  EXPECT_EQ(list->GetTriangle(0)->Normal, TVector3d(0, 0, GetParam() > 0 ? -1 : 1));
  // The base diagonal is no edge.
  EXPECT_FALSE(list->GetTriangle(0)->Edge31);
  // Edge31 of the first triangle and Edge12 of the second are the same diagonal, so both flags
  // must be off. What remains is 4 base edges and 4 slanted ones, 8 in all.
  EXPECT_FALSE(list->GetTriangle(1)->Edge12);
  EXPECT_EQ(p->GetEdgesCount(), 8);
  if (GetParam() > 0) {
    EXPECT_LT(list->GetTriangle(2)->Normal.y, 0);
    EXPECT_NEAR(list->GetTriangle(2)->Normal.x, 0, 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, PyramidDepth, testing::Values(50.0, -50.0));

TEST(Pyramid, AllSizesZeroIsADegenerateMesh)
{
  TDesigner3D ds;
  auto* p = TObject3D::CreateOwned<TPyramid3D>(ds.Model());
  p->Build();
  // Unlike the sphere of radius zero, the pyramid keeps its 6 triangles when they have no area.
  EXPECT_EQ(p->TriCount(), 6);
  EXPECT_EQ(p->GMax(), TVector3d());
}

} // namespace
