// Picking through the model's index answers as the plain walk down the object tree: on
// seeded random models of nested, turned groups holding boxes, triangle soups, fine noisy
// sheets, hidden objects, guide lines and clones; with back faces, excluded objects and a
// ray kind that refuses objects; and after the model changes under an index already made.
#include "geometry/Matrix3D.h"
#include "geometry/RandomSource.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/PickIndex.h"
#include "kernel3d/tests/KernelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Refuses every object whose name ends in "x", as a ray kind that skips objects does.
class TPickyRay : public TRayInfo {
public:
  bool CanIntersect(TObject3D* Obj) override
  {
    const std::string& n = Obj->Name();
    if (!n.empty() && n.back() == 'x')
      return false;
    return TRayInfo::CanIntersect(Obj);
  }
};

struct TRandomModel {
  TDesigner3D DS;
  TRandomSource Rnd;
  std::vector<TTriMesh*> Meshes;
  std::vector<T3DObjectList*> Lists;
  std::vector<TVector3d> Targets;

  // Meshes alone: no guide lines or clones, which bring tests of their own.
  bool MeshesOnly;

  explicit TRandomModel(uint64_t Seed, bool OnlyMeshes = false) : DS(nullptr), Rnd(Seed), MeshesOnly(OnlyMeshes)
  {
    Lists.push_back(DS.Model());
    for (int i = 0; i < 40; ++i)
      AddSomething(Lists[static_cast<size_t>(Rnd.Value() * static_cast<double>(Lists.size()))], i);
  }

  double Range(double Lo, double Hi) { return Lo + (Hi - Lo) * Rnd.Value(); }
  TVector3d Point(double R) { return {Range(-R, R), Range(-R, R), Range(-R, R)}; }

  void Place(TObject3D* Obj)
  {
    Obj->SetPosition(Point(300));
    if (Rnd.Value() < 0.7)
      Obj->Rotate(Point(1).NormalizeVec(), Range(-3, 3));
  }

  std::string NameOf(int I) { return "o" + std::to_string(I) + (Rnd.Value() < 0.15 ? "x" : ""); }

  void AddSomething(T3DObjectList* Owner, int I)
  {
    const double kind = Rnd.Value();
    if (kind < 0.2) {
      auto* list = TObject3D::CreateOwned<T3DObjectList>(Owner);
      list->SetName(NameOf(I));
      Place(list);
      Lists.push_back(list);
      return;
    }
    TTriMesh* mesh = nullptr;
    if (kind < 0.45) {
      const TVector3d lo = Point(200);
      mesh = MakeBox(Owner, lo, lo + TVector3d(Range(5, 120), Range(5, 120), Range(5, 120)), NameOf(I));
    } else if (kind < 0.7) {
      // A soup of random triangles, some facing each way.
      mesh = TObject3D::CreateOwned<TTriMesh>(Owner);
      mesh->SetName(NameOf(I));
      for (int l = 0; l < 2; ++l) {
        TTriangleList* list = mesh->AddTriList();
        const TVector3d c = Point(150);
        for (int k = 0; k < 150; ++k) {
          const TVector3d a = c + Point(60);
          list->Add(a, a + Point(25), a + Point(25));
        }
      }
      mesh->SizeChanged();
    } else if (kind < 0.85) {
      // A finely tessellated noisy sheet.
      mesh = TObject3D::CreateOwned<TTriMesh>(Owner);
      mesh->SetName(NameOf(I));
      TTriangleList* list = mesh->AddTriList();
      const int n = 40;
      const double step = Range(1, 6);
      std::vector<double> h(static_cast<size_t>((n + 1) * (n + 1)));
      for (double& v : h)
        v = Range(-3, 3);
      auto p = [&](int x, int y) { return TVector3d(x * step, y * step, h[static_cast<size_t>(y * (n + 1) + x)]); };
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
          list->Add(p(x, y), p(x + 1, y), p(x + 1, y + 1));
          list->Add(p(x, y), p(x + 1, y + 1), p(x, y + 1));
        }
      mesh->SizeChanged();
    } else if (MeshesOnly) {
      return;
    } else if (kind < 0.92) {
      auto* line = TObject3D::CreateOwned<TAuxLine3D>(Owner);
      line->SetName(NameOf(I));
      Place(line);
      return;
    } else if (!Meshes.empty()) {
      auto* clone = TObject3D::CreateOwned<T3DObjectClone>(Owner);
      clone->SetName(NameOf(I));
      clone->SetOriginal(Meshes[static_cast<size_t>(Rnd.Value() * static_cast<double>(Meshes.size()))]);
      Place(clone);
      return;
    } else {
      return;
    }
    Place(mesh);
    if (Rnd.Value() < 0.1)
      mesh->SetVisible(false);
    Meshes.push_back(mesh);
    // Points on the mesh's triangles, in model coordinates, for rays that hit.
    const TMatrix4 global = mesh->GlobalMatrix();
    TTriangleList* list = mesh->GetTriList(0);
    for (int k = 0; k < 6; ++k) {
      const T3DTriangle* t = list->GetTriangle(static_cast<int>(Rnd.Value() * list->Count()));
      const double u = Rnd.Value() * 0.9, v = Rnd.Value() * (0.95 - u);
      Targets.push_back(
          TransformPoint(t->Vertex1 + (t->Vertex2 - t->Vertex1) * u + (t->Vertex3 - t->Vertex1) * v, global));
    }
  }
};

struct TPicked {
  bool Intersected;
  TObject3D* Object;
  T3DTriangle* Triangle;
  TMaterial* Material;
  double Distance;
  TVector3d Pos;
};

TPicked Cast(TModel3D* Model, TRayInfo& Ray, const TVector3d& Pos, const TVector3d& Dir, bool Walk,
             double Distance = 5000)
{
  Ray.SetPosition(Pos);
  Ray.SetDirection(Dir);
  Ray.SetDistance(Distance);
  Ray.Start();
  if (Walk)
    Model->T3DObjectList::RayIntersect(&Ray);
  else
    Model->RayIntersect(&Ray);
  return {Ray.Intersected(), Ray.Object3D(), Ray.Triangle(), Ray.Material(), Ray.Distance(), Ray.Position()};
}

// Casts rays at the targets and in random directions, both ways, and compares.
int CompareAll(TRandomModel& M, TRayInfo& Ray, int Rays)
{
  int hits = 0;
  TRandomSource rnd(7);
  for (int i = 0; i < Rays; ++i) {
    const TVector3d from = M.Point(900);
    TVector3d dir;
    if (!M.Targets.empty() && i % 3 != 0)
      dir = (M.Targets[static_cast<size_t>(i) % M.Targets.size()] - from).NormalizeVec();
    else
      dir = TVector3d(rnd.Value() - 0.5, rnd.Value() - 0.5, rnd.Value() - 0.5).NormalizeVec();
    // Some rays along an axis, where the slab tests meet zero components.
    if (i % 17 == 0)
      dir = TVector3d(0, 0, -1);
    Ray.SetIntersectBackFaces(i % 5 == 0);
    const TPicked walk = Cast(M.DS.Model(), Ray, from, dir, true);
    const TPicked index = Cast(M.DS.Model(), Ray, from, dir, false);
    EXPECT_EQ(index.Intersected, walk.Intersected) << "ray " << i;
    EXPECT_EQ(index.Object, walk.Object) << "ray " << i;
    EXPECT_EQ(index.Triangle, walk.Triangle) << "ray " << i;
    EXPECT_EQ(index.Material, walk.Material) << "ray " << i;
    EXPECT_EQ(index.Distance, walk.Distance) << "ray " << i;
    EXPECT_EQ(index.Pos, from) << "ray " << i;
    hits += walk.Intersected;
  }
  return hits;
}

class PickIndex : public testing::TestWithParam<uint64_t> {};

TEST_P(PickIndex, AnswersAsTheWalkOnRandomModels)
{
  TRandomModel m(GetParam());
  TRayInfo ray;
  const int hits = CompareAll(m, ray, 1500);
  // Most rays aim at a triangle: the comparison is not one of misses.
  EXPECT_GT(hits, 300);
}

TEST_P(PickIndex, AnswersAsTheWalkForARayKindThatRefusesObjects)
{
  TRandomModel m(GetParam());
  TPickyRay ray;
  ray.SetIntersectHiddenObjects(GetParam() % 2 == 0);
  if (!m.Meshes.empty())
    ray.SetExcludedObject(m.Meshes.front());
  CompareAll(m, ray, 1000);
}

TEST_P(PickIndex, FollowsTheModelWhenItChanges)
{
  TRandomModel m(GetParam());
  TRayInfo ray;
  CompareAll(m, ray, 200);
  ASSERT_GE(m.Meshes.size(), 4u);
  // Moved, grown, emptied, deleted and re-ordered after the index was made.
  m.Meshes[0]->SetPosition({5, 5, 5});
  m.Meshes[1]->GetTriList(0)->Add({-900, -900, 0}, {900, -900, 0}, {0, 900, 0});
  m.Meshes[1]->SizeChanged();
  m.Meshes[2]->GetTriList(0)->Clear();
  delete m.Meshes[3];
  m.Meshes.erase(m.Meshes.begin() + 3);
  T3DObjectList* model = m.DS.Model();
  model->ChangeObjectIndex(model->GetObjectByIndex(0), model->Count() - 1);
  CompareAll(m, ray, 400);
  // Inside an update block the shape is new before the owners hear of it.
  m.Meshes[0]->BeginUpdate();
  m.Meshes[0]->SetPosition({-50, 20, 0});
  m.Meshes[0]->GetTriList(0)->Add({-400, -400, 30}, {400, -400, 30}, {0, 400, 30});
  CompareAll(m, ray, 300);
  m.Meshes[0]->EndUpdate(true);
  CompareAll(m, ray, 300);
}

// The index keeps the frame changes of the groups and meshes and asks whether an object may
// be entered only of the meshes a ray hits: each kind of change made after the index holds
// them shows in the next picks.
TEST_P(PickIndex, FollowsOwnersAndMeshesChangedAfterTheIndexIsMade)
{
  TRandomModel m(GetParam());
  TRayInfo ray;
  CompareAll(m, ray, 100);
  ASSERT_GE(m.Lists.size(), 2u);
  ASSERT_GE(m.Meshes.size(), 3u);
  T3DObjectList* group = m.Lists[1];
  const std::vector<std::function<void()>> changes = {
      [&] { group->SetPosition({40, -30, 20}); },
      [&] { group->Rotate({0, 0, 1}, 0.7); },
      [&] { group->SetDefaultTransform(); },
      [&] { m.Meshes[0]->Rotate({1, 0, 0}, -1.1); },
      [&] { m.Meshes[0]->SetDefaultTransform(); },
      [&] { group->SetVisible(false); },
      [&] { m.Meshes[1]->SetVisible(false); },
      [&] { group->SetVisible(true); },
      [&] { m.Meshes[1]->SetVisible(true); },
      [&] {
        m.Meshes[2]->SetSelected(true);
        m.Meshes[2]->SetVisible(false);
      },
  };
  for (const auto& change : changes) {
    change();
    CompareAll(m, ray, 150);
  }
}

// Without objects of their own test, a ray that passes by the box of all meshes is turned
// away before the search: rays at the vertices that span that box graze it, from far and
// near, along the axes, and with a reach that ends just before or just after the vertex.
TEST_P(PickIndex, AnswersAsTheWalkAtTheEdgesOfTheBoxOfAllMeshes)
{
  TRandomModel m(GetParam(), true);
  std::vector<TVector3d> extremes;
  for (TTriMesh* mesh : m.Meshes) {
    const TMatrix4 global = mesh->GlobalMatrix();
    for (int l = 0; l < mesh->TriListsCount(); ++l)
      for (int k = 0; k < mesh->GetTriList(l)->Count(); ++k) {
        const T3DTriangle* t = mesh->GetTriList(l)->GetTriangle(k);
        for (const TVector3d& v : {t->Vertex1, t->Vertex2, t->Vertex3}) {
          const TVector3d p = TransformPoint(v, global);
          if (extremes.empty())
            extremes.assign(6, p);
          for (int a = 0; a < 3; ++a) {
            if (p[a] < extremes[static_cast<size_t>(a)][a])
              extremes[static_cast<size_t>(a)] = p;
            if (p[a] > extremes[static_cast<size_t>(3 + a)][a])
              extremes[static_cast<size_t>(3 + a)] = p;
          }
        }
      }
  }
  ASSERT_EQ(extremes.size(), 6u);
  TRayInfo ray;
  TRandomSource rnd(GetParam() + 100);
  int hits = 0;
  for (int i = 0; i < 1200; ++i) {
    const TVector3d target = extremes[static_cast<size_t>(i) % 6];
    TVector3d dir = TVector3d(rnd.Value() - 0.5, rnd.Value() - 0.5, rnd.Value() - 0.5).NormalizeVec();
    if (i % 11 == 0)
      dir = TVector3d(i % 2 ? 1 : -1, 0, 0);
    const double away = i % 3 == 0 ? 2 : 800;
    const TVector3d from = target - dir * away;
    const double reach = i % 4 == 0 ? away * (1 - 1e-12) : (i % 4 == 1 ? away * (1 + 1e-12) : 5000);
    ray.SetIntersectBackFaces(i % 2 == 0);
    const TPicked walk = Cast(m.DS.Model(), ray, from, dir, true, reach);
    const TPicked index = Cast(m.DS.Model(), ray, from, dir, false, reach);
    EXPECT_EQ(index.Intersected, walk.Intersected) << "ray " << i;
    EXPECT_EQ(index.Triangle, walk.Triangle) << "ray " << i;
    EXPECT_EQ(index.Distance, walk.Distance) << "ray " << i;
    hits += walk.Intersected;
  }
  // Both hits and misses are compared.
  EXPECT_GT(hits, 100);
  EXPECT_LT(hits, 1100);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PickIndex, testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

// Two meshes with the same triangles, and one triangle twice in a mesh: the walk keeps
// the first it meets, and so does the index, whatever its own order of visits.
TEST(PickIndexTies, TheFirstOnTheWalkWinsAtOneDistance)
{
  TDesigner3D ds(nullptr);
  TTriMesh* later = nullptr;
  TTriMesh* first = nullptr;
  // Many boxes in front, so that the tree's order is not the walk's.
  for (int i = 0; i < 50; ++i)
    MakeBox(ds.Model(), {i * 30.0, 0, 0}, {i * 30.0 + 20, 20, 20}, "box" + std::to_string(i));
  first = MakeBox(ds.Model(), {0, 100, 0}, {1500, 120, 20}, "first");
  later = MakeBox(ds.Model(), {0, 100, 0}, {1500, 120, 20}, "later");
  TTriangleList* list = first->GetTriList(0);
  const T3DTriangle* top = nullptr;
  for (int i = 0; i < list->Count(); ++i)
    if (list->GetTriangle(i)->Normal.z > 0.5) {
      top = list->GetTriangle(i);
      break;
    }
  ASSERT_NE(top, nullptr);
  list->Add(top->Vertex1, top->Vertex2, top->Vertex3);
  first->SizeChanged();
  TRayInfo ray;
  for (int i = 0; i < 200; ++i) {
    const TVector3d from(7.5 * i + 1.3, 111.1, 500);
    const TPicked walk = Cast(ds.Model(), ray, from, {0, 0, -1}, true);
    const TPicked index = Cast(ds.Model(), ray, from, {0, 0, -1}, false);
    ASSERT_TRUE(walk.Intersected);
    EXPECT_EQ(walk.Object, first);
    EXPECT_EQ(index.Object, walk.Object);
    EXPECT_EQ(index.Triangle, walk.Triangle);
    EXPECT_EQ(index.Distance, walk.Distance);
  }
  EXPECT_NE(later, nullptr);
}

// A mesh class without a class declaration of its own, whose ray test finds nothing.
class TGhostMesh : public TTriMesh {
public:
  explicit TGhostMesh(const TObject3DInit& Init) : TTriMesh(Init) {}
  void RayIntersect(TRayInfo*) override {}
};

TEST(PickIndexKinds, AClassWithoutItsOwnDeclarationRunsItsOwnTest)
{
  TDesigner3D ds(nullptr);
  TTriMesh* box = MakeBox(ds.Model(), {0, 0, 0}, {10, 10, 10}, "box");
  MakeBox<TGhostMesh>(ds.Model(), {0, 0, 20}, {10, 10, 30}, "ghost");
  TRayInfo ray;
  const TPicked walk = Cast(ds.Model(), ray, {5, 5, 100}, {0, 0, -1}, true);
  const TPicked index = Cast(ds.Model(), ray, {5, 5, 100}, {0, 0, -1}, false);
  EXPECT_EQ(walk.Object, box);
  EXPECT_EQ(index.Object, box);
  EXPECT_EQ(index.Distance, 90);
}

// The mesh tree alone: the nearest of a large noisy sheet's triangles as a loop over
// them all finds it.
TEST(PickIndexTree, FindsTheNearestOfALargeSheet)
{
  TDesigner3D ds(nullptr);
  auto* mesh = TObject3D::CreateOwned<TTriMesh>(ds.Model());
  TTriangleList* list = mesh->AddTriList();
  TRandomSource rnd(11);
  const int n = 120;
  std::vector<double> h(static_cast<size_t>((n + 1) * (n + 1)));
  for (double& v : h)
    v = 40 * rnd.Value();
  auto p = [&](int x, int y) { return TVector3d(x * 2.0, y * 2.0, h[static_cast<size_t>(y * (n + 1) + x)]); };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      list->Add(p(x, y), p(x + 1, y), p(x + 1, y + 1));
      list->Add(p(x, y), p(x + 1, y + 1), p(x, y + 1));
    }
  mesh->SizeChanged();
  const TMeshPickTree& tree = mesh->PickTree();
  EXPECT_EQ(tree.Count(), 2 * n * n);
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    const TVector3d from(rnd.Value() * 240, rnd.Value() * 240, 100);
    const TVector3d dir = TVector3d(rnd.Value() - 0.5, rnd.Value() - 0.5, -1).NormalizeVec();
    double loop = 1e9;
    T3DTriangle* loopTri = nullptr;
    for (int k = 0; k < list->Count(); ++k) {
      T3DTriangle* t = list->GetTriangle(k);
      if (t->Normal * dir < -Eps && RayTriangleIntersect(from, dir, t->Vertex1, t->Vertex2, t->Vertex3, loop))
        loopTri = t;
    }
    // The walk for this processor and the plain one.
    for (bool wide : {true, false}) {
      double d = 1e9;
      int64_t best = -1;
      T3DTriangle* tri = nullptr;
      TTriangleList* triList = nullptr;
      const bool found = tree.Intersect(from, dir, false, 0, 0, tree.Count(), d, best, tri, triList, wide);
      EXPECT_EQ(found, loopTri != nullptr) << "wide " << wide;
      EXPECT_EQ(tri, loopTri) << "wide " << wide;
      EXPECT_EQ(triList, found ? list : nullptr) << "wide " << wide;
      EXPECT_EQ(d, loop) << "wide " << wide;
      hits += found;
    }
  }
  EXPECT_GT(hits, 2000);
}

// Rays through the corners and edges of a fine noisy sheet, where the ray grazes the boxes
// of the tree, from near and from far beyond the sheet (where the rounding of the ray's
// origin outweighs the boxes' margins): the tree misses none of a loop's hits.
TEST(PickIndexTree, MissesNoHitOnTheEdgesOfBoxes)
{
  struct TCase {
    double Offset, Away;
  };
  for (const TCase& c : {TCase{0, 300}, TCase{5e3, 2e6}, TCase{-2e4, 5e7}}) {
    TDesigner3D ds(nullptr);
    auto* mesh = TObject3D::CreateOwned<TTriMesh>(ds.Model());
    TTriangleList* list = mesh->AddTriList();
    TRandomSource rnd(23);
    const int n = 48;
    std::vector<TVector3d> v(static_cast<size_t>((n + 1) * (n + 1)));
    for (int y = 0; y <= n; ++y)
      for (int x = 0; x <= n; ++x)
        v[static_cast<size_t>(y * (n + 1) + x)] =
            TVector3d(c.Offset + x * 1.5 + rnd.Value() * 0.3, c.Offset + y * 1.5 + rnd.Value() * 0.3, 6 * rnd.Value());
    auto p = [&](int x, int y) { return v[static_cast<size_t>(y * (n + 1) + x)]; };
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        list->Add(p(x, y), p(x + 1, y), p(x + 1, y + 1));
        list->Add(p(x, y), p(x + 1, y + 1), p(x, y + 1));
      }
    mesh->SizeChanged();
    const TMeshPickTree& tree = mesh->PickTree();
    int hits = 0;
    for (int i = 0; i < 1500; ++i) {
      const int x = static_cast<int>(rnd.Value() * n), y = static_cast<int>(rnd.Value() * n);
      // A corner, the middle of an edge or of a diagonal.
      const int kind = i % 3;
      const TVector3d target = kind == 0 ? p(x, y) : (p(x, y) + (kind == 1 ? p(x + 1, y) : p(x + 1, y + 1))) * 0.5;
      const TVector3d dir = TVector3d(rnd.Value() - 0.5, rnd.Value() - 0.5, -1 - rnd.Value()).NormalizeVec();
      const TVector3d from = target - dir * c.Away;
      const bool back = i % 4 == 0;
      double loop = 1e9;
      T3DTriangle* loopTri = nullptr;
      for (int k = 0; k < list->Count(); ++k) {
        T3DTriangle* t = list->GetTriangle(k);
        if ((back || t->Normal * dir < -Eps) && RayTriangleIntersect(from, dir, t->Vertex1, t->Vertex2, t->Vertex3, loop))
          loopTri = t;
      }
      for (bool wide : {true, false}) {
        double d = 1e9;
        int64_t best = -1;
        T3DTriangle* tri = nullptr;
        TTriangleList* triList = nullptr;
        const bool found = tree.Intersect(from, dir, back, 0, 0, tree.Count(), d, best, tri, triList, wide);
        EXPECT_EQ(triList, found ? tri->Owner : nullptr);
        EXPECT_EQ(found, loopTri != nullptr) << "case " << c.Offset << " ray " << i << " wide " << wide;
        EXPECT_EQ(tri, loopTri) << "case " << c.Offset << " ray " << i << " wide " << wide;
        EXPECT_EQ(d, loop) << "case " << c.Offset << " ray " << i << " wide " << wide;
        hits += found;
      }
    }
    EXPECT_GT(hits, 2000) << "case " << c.Offset;
  }
}

// A ray whose direction is not a number, or beyond the floats, finds nothing and ends.
// Four triangles at once answer as the scalar test does, lane by lane and bit for bit, on
// both widths: noisy triangles of every size, slivers and collinear ones, rays aimed at
// corners and edges from near and far, with and without back faces.
TEST(PickIndexTree, TheFourLaneTestAnswersAsTheScalarOne)
{
  TRandomSource rnd(71);
  auto range = [&](double Lo, double Hi) { return Lo + (Hi - Lo) * rnd.Value(); };
  auto point = [&](double R) { return TVector3d(range(-R, R), range(-R, R), range(-R, R)); };
  int hits = 0, checked = 0;
  for (int round = 0; round < 3000; ++round) {
    TMeshPickTree::TBlock block{};
    TVector3d v[4][3];
    const double size = std::pow(10.0, range(-3, 4));
    const TVector3d centre = point(std::pow(10.0, range(0, 6)));
    for (int l = 0; l < 4; ++l) {
      for (TVector3d& p : v[l])
        p = centre + point(size);
      if (l == 3 && round % 5 == 0)
        v[l][2] = v[l][0] + (v[l][1] - v[l][0]) * range(-1, 2);  // collinear
      if (l == 2 && round % 7 == 0)
        v[l][2] = v[l][1] + point(size * 1e-9);  // a sliver
      const TVector3d e1 = v[l][1] - v[l][0], e2 = v[l][2] - v[l][0];
      const TVector3d n = TriangleNormal(v[l][0], v[l][1], v[l][2]);
      for (int a = 0; a < 3; ++a) {
        block.V0[a][l] = v[l][0][a];
        block.E1[a][l] = e1[a];
        block.E2[a][l] = e2[a];
        block.N[a][l] = n[a];
      }
    }
    // Aimed at a corner, an edge's middle or inside one of the triangles.
    const TVector3d* t = v[static_cast<int>(range(0, 4))];
    const TVector3d target =
        round % 3 == 0 ? t[0] : (round % 3 == 1 ? (t[0] + t[1]) * 0.5 : (t[0] + t[1] + t[2]) / 3.0);
    const TVector3d dir = point(1).NormalizeVec();
    const TVector3d from = target - dir * (size * std::pow(10.0, range(-1, 5)));
    const bool back = round % 2 == 0;
    double wide[4], pairs[4];
    const int wideBits = PickBlockHits(block, from, dir, back, wide, true);
    const int pairBits = PickBlockHits(block, from, dir, back, pairs, false);
    for (int l = 0; l < 4; ++l) {
      const TVector3d n(block.N[0][l], block.N[1][l], block.N[2][l]);
      double d = HUGE_VAL;
      const bool scalar = (back || n * dir < -Eps) &&
                          RayTriangleIntersectEdges(from, dir, v[l][0], v[l][1] - v[l][0], v[l][2] - v[l][0], d);
      for (const auto& [bits, hit] : {std::pair{wideBits, wide}, std::pair{pairBits, pairs}}) {
        const bool lane = (bits >> l & 1) != 0;
        ASSERT_EQ(lane, scalar) << "round " << round << " lane " << l;
        if (scalar) {
          ASSERT_EQ(hit[l], d) << "round " << round << " lane " << l;
        }
      }
      hits += scalar;
      ++checked;
    }
  }
  EXPECT_GT(hits, checked / 20);
}

// The trees' storage starts on a cache line at every size, a large one on a large page,
// and goes back as it came (the sanitizers check the pairing).
TEST(PickIndexTree, StorageStartsOnACacheLineAtEverySize)
{
  for (size_t bytes : {size_t{1}, (size_t{4} << 20) - 64, size_t{4} << 20, size_t{9} << 20}) {
    std::vector<TPickTree::TNode, TCacheLineAllocator<TPickTree::TNode>> nodes(bytes / sizeof(TPickTree::TNode) + 1);
    const auto at = reinterpret_cast<uintptr_t>(nodes.data());
    EXPECT_EQ(at % 64, 0u) << bytes;
    if (nodes.size() * sizeof(TPickTree::TNode) >= (size_t{4} << 20)) {
      EXPECT_EQ(at % (size_t{2} << 20), 0u) << bytes;
    }
    nodes.back().First[3] = 7;
    EXPECT_EQ(nodes.back().First[3], 7u);
  }
}

TEST(PickIndexTree, ARayOutOfRangeFindsNothing)
{
  TDesigner3D ds(nullptr);
  TTriMesh* mesh = MakeBox(ds.Model(), TVector3d(0, 0, 0), TVector3d(10, 10, 10), "b");
  const TMeshPickTree& tree = mesh->PickTree();
  for (const TVector3d& dir : {TVector3d(std::nan(""), 0, -1), TVector3d(1e300, -1e300, 1e300)}) {
    double d = 1e9;
    int64_t best = -1;
    T3DTriangle* tri = nullptr;
    TTriangleList* list = nullptr;
    EXPECT_FALSE(tree.Intersect(TVector3d(5, 5, 20), dir, true, 0, 0, tree.Count(), d, best, tri, list));
    EXPECT_EQ(tri, nullptr);
  }
}

}  // namespace
