// Rays through nested lists and clones, and clones following the object they show.
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/tests/KernelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

namespace {

// The scene: a unit box "near" at x 0..10 in the model; a group moved to x = 100 and
// turned a quarter about Z holding a list moved by y = 50 that holds the box "deep";
// a clone of "near" placed at x = -100; a hidden box "hidden" at x = 200.
struct TRayScene {
  TDesigner3D DS;
  TTriMesh* Near;
  T3DObjectList* Group;
  T3DObjectList* Inner;
  TTriMesh* Deep;
  T3DObjectClone* Clone;
  TTriMesh* Hidden;

  TRayScene()
  {
    Near = MakeBox(DS.Model(), {0, 0, 0}, {10, 10, 10}, "near");
    Group = TObject3D::CreateOwned<T3DObjectList>(DS.Model());
    Group->SetName("group");
    Group->SetPosition({100, 0, 0});
    Group->RotateZ(std::numbers::pi / 2);
    Inner = TObject3D::CreateOwned<T3DObjectList>(Group);
    Inner->SetPosition({0, 50, 0});
    Deep = MakeBox(Inner, {0, 0, 0}, {10, 10, 10}, "deep");
    Clone = TObject3D::CreateOwned<T3DObjectClone>(DS.Model());
    Clone->SetName("clone");
    Clone->SetOriginal(Near);
    Clone->SetPosition({-100, 0, 0});
    Hidden = MakeBox(DS.Model(), {200, 0, 0}, {210, 10, 10}, "hidden");
    Hidden->SetVisible(false);
  }
};

struct TRayCase {
  const char* Name;
  TVector3d Pos, Dir;
  bool Hidden;           // also enter invisible objects
  const char* Hit;       // name of the object reported, empty for a miss
  double Distance;       // ray parameter of the hit (or the start distance)
  TVector3d Normal;      // global face normal of the hit
  friend void PrintTo(const TRayCase& c, std::ostream* os) { *os << c.Name; }
};

class RayQuery : public testing::TestWithParam<TRayCase> {};

TEST_P(RayQuery, FindsTheNearestTriangleInGlobalCoordinates)
{
  const TRayCase& c = GetParam();
  TRayScene s;
  TRayInfo ray;
  ray.SetIntersectHiddenObjects(c.Hidden);
  ray.SetPosition(c.Pos);
  ray.SetDirection(c.Dir);
  ray.SetDistance(1000);
  ray.Start();
  s.DS.Model()->RayIntersect(&ray);
  EXPECT_EQ(ray.StackDepth(), 0);
  EXPECT_EQ(ray.Position(), c.Pos);
  if (!*c.Hit) {
    EXPECT_FALSE(ray.Intersected());
    EXPECT_EQ(ray.GetInterPos(), c.Pos + c.Dir * 1000);
    EXPECT_THROW(ray.GetInterNormal(), E3DError);
    return;
  }
  ASSERT_TRUE(ray.Intersected());
  ASSERT_NE(ray.Object3D(), nullptr);
  EXPECT_EQ(ray.Object3D()->Name(), c.Hit);
  EXPECT_NEAR(ray.Distance(), c.Distance, 1e-9);
  EXPECT_EQ(ray.GetInterPos(), c.Pos + c.Dir * c.Distance);
  EXPECT_EQ(ray.GetInterNormal(), c.Normal);
}

// "deep" lies, in global coordinates, at x 40..50 (the inner offset y = 50 turned onto
// -x, then moved by 100) and y 0..10.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayQuery,
    testing::Values(TRayCase{"DirectBox", {5, 5, 100}, {0, 0, -1}, false, "near", 90, {0, 0, 1}},
                    TRayCase{"ThroughNestedLists", {45, 5, 100}, {0, 0, -1}, false, "deep", 90, {0, 0, 1}},
                    TRayCase{"FromTheSide", {30, 5, 5}, {1, 0, 0}, false, "deep", 10, {-1, 0, 0}},
                    TRayCase{"ThroughAClone", {-95, 5, 100}, {0, 0, -1}, false, "clone", 90, {0, 0, 1}},
                    TRayCase{"NearestOfTwo", {-200, 5, 5}, {1, 0, 0}, false, "clone", 100, {-1, 0, 0}},
                    TRayCase{"HiddenIsSkipped", {205, 5, 100}, {0, 0, -1}, false, "", 0, {}},
                    TRayCase{"HiddenWhenAsked", {205, 5, 100}, {0, 0, -1}, true, "hidden", 90, {0, 0, 1}},
                    TRayCase{"Miss", {5, 500, 100}, {0, 0, -1}, false, "", 0, {}}),
    [](const testing::TestParamInfo<TRayCase>& info) { return info.param.Name; });

TEST(RayQuery, BackFacesNeedAskingFor)
{
  TRayScene s;
  TRayInfo* ray = s.DS.Model()->RayModelIntersect({5, 5, 5}, {0, 0, 1}, 1000, false);
  EXPECT_FALSE(ray->Intersected());
  TRayInfo inside(1000);
  inside.SetIntersectBackFaces(true);
  inside.SetPosition({5, 5, 5});
  inside.SetDirection({0, 0, 1});
  inside.Start();
  s.DS.Model()->RayIntersect(&inside);
  ASSERT_TRUE(inside.Intersected());
  EXPECT_NEAR(inside.Distance(), 5, 1e-9);
}

TEST(RayQuery, FirstIntersectionStopsAtTheFirstChildThatHits)
{
  TDesigner3D ds;
  MakeBox(ds.Model(), {0, 0, 50}, {10, 10, 60}, "far");
  MakeBox(ds.Model(), {0, 0, 0}, {10, 10, 10}, "close");
  TRayInfo* all = ds.Model()->RayModelIntersect({5, 5, -100}, {0, 0, 1}, 1000, false);
  EXPECT_EQ(all->Object3D()->Name(), "close");
  TRayInfo* first = ds.Model()->RayModelIntersect({5, 5, -100}, {0, 0, 1}, 1000, true);
  EXPECT_EQ(first->Object3D()->Name(), "far");
}

TEST(RayQuery, BoundingSphereTestIsOnTheWholeLine)
{
  TDesigner3D ds;
  TTriMesh* box = MakeBox(ds.Model(), {0, 0, 0}, {10, 10, 10}, "box");
  TRayInfo ray;
  ray.SetPosition({5, 5, 5});
  ray.SetDirection({1, 0, 0});
  EXPECT_TRUE(ray.IntersectSize(box));
  ray.SetPosition({5, 5, -100});
  ray.SetDirection({0, 0, -1});  // pointing away, still passes
  EXPECT_TRUE(ray.IntersectSize(box));
  ray.SetPosition({100, 100, -100});
  EXPECT_FALSE(ray.IntersectSize(box));
}

TEST(RayQuery, ExcludedObjectIsNeverEntered)
{
  TRayScene s;
  TRayInfo ray(1000);
  ray.SetExcludedObject(s.Near);
  ray.SetPosition({5, 5, 100});
  ray.SetDirection({0, 0, -1});
  ray.Start();
  s.DS.Model()->RayIntersect(&ray);
  EXPECT_FALSE(ray.Intersected());
}

// ---- clones ----

TEST(Clone, HasTheShownObjectsBoxInItsOwnFrame)
{
  TRayScene s;
  EXPECT_TRUE(s.Clone->HasFlag(o3fClone));
  EXPECT_EQ(s.Clone->GMin(), TVector3d(0, 0, 0));
  EXPECT_EQ(s.Clone->GMax(), TVector3d(10, 10, 10));
  EXPECT_EQ(s.Clone->GetGabMin(), TVector3d(-100, 0, 0));
}

TEST(Clone, FollowsTheShownObjectAndNotItsPlacement)
{
  TRayScene s;
  // Moving the original leaves what the clone shows where the clone is.
  s.Near->SetPosition({0, 0, 500});
  TRayInfo* ray = s.DS.Model()->RayModelIntersect({-95, 5, 100}, {0, 0, -1}, 1000, false);
  ASSERT_TRUE(ray->Intersected());
  EXPECT_EQ(ray->Object3D(), s.Clone);
  EXPECT_NEAR(ray->Distance(), 90, 1e-9);
  // A change of the original's geometry shows through the clone at once.
  s.Near->GetTriList(0)->Clear();
  TTriangleList* list = s.Near->GetTriList(0);
  list->Add({-10, -10, 20}, {10, -10, 20}, {10, 10, 20});
  list->Add({-10, -10, 20}, {10, 10, 20}, {-10, 10, 20});
  s.Near->SizeChanged();
  ray = s.DS.Model()->RayModelIntersect({-95, 5, 100}, {0, 0, -1}, 1000, false);
  ASSERT_TRUE(ray->Intersected());
  EXPECT_EQ(ray->Object3D(), s.Clone);
  EXPECT_NEAR(ray->Distance(), 80, 1e-9);
  s.Clone->SizeChanged();
  EXPECT_EQ(s.Clone->GMin(), TVector3d(-10, -10, 20));
  // Moving the clone moves the hit.
  s.Clone->SetPosition({-300, 0, 0});
  ray = s.DS.Model()->RayModelIntersect({-295, 5, 100}, {0, 0, -1}, 1000, false);
  EXPECT_EQ(ray->Object3D(), s.Clone);
}

TEST(Clone, OfADeletedObjectShowsNothing)
{
  TRayScene s;
  s.Near->Free();
  s.Clone->SizeChanged();
  EXPECT_EQ(s.Clone->Original(), nullptr);
  EXPECT_FALSE(s.Clone->HasFlag(o3fSize));
  EXPECT_EQ(s.Clone->GMin(), TVector3d(0, 0, 0));
  EXPECT_EQ(s.Clone->GMax(), TVector3d(1, 1, 1));
  TRayInfo* ray = s.DS.Model()->RayModelIntersect({-95, 5, 100}, {0, 0, -1}, 1000, false);
  EXPECT_FALSE(ray->Intersected());
}

TEST(Clone, OfAListShowsTheWholeSubtree)
{
  TRayScene s;
  auto* clone = TObject3D::CreateOwned<T3DObjectClone>(s.DS.Model());
  clone->SetName("groupClone");
  clone->SetOriginal(s.Inner);
  clone->SetPosition({0, 0, 1000});
  // The inner list's own offset plays no part: "deep" shows at the clone's origin.
  TRayInfo* ray = s.DS.Model()->RayModelIntersect({5, 5, 1100}, {0, 0, -1}, 1000, false);
  ASSERT_TRUE(ray->Intersected());
  EXPECT_EQ(ray->Object3D(), clone);
  EXPECT_NEAR(ray->Distance(), 90, 1e-9);
}

}  // namespace
