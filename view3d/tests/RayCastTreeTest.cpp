// The ray tracer's triangles and KD tree: the hit rules (back faces, near hits, ties),
// the split limits, the empty model, hidden objects and clones, the nearest hit of
// the tree against a test of every triangle on a large seeded scene, lazily split by
// several threads at once, and full builds on one thread and on several against the
// tree split node by node.
#include "kernel3d/ObjectClone3D.h"
#include "view3d/RayCastTree.h"

#include "view3d/tests/RayTraceSupport.h"

#include "geometry/Matrix3D.h"
#include "geometry/RandomSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <thread>

namespace {

TRTriangle Record(const TVector3d& A, const TVector3d& B, const TVector3d& C)
{
  TRTriangle t;
  t.V[0] = A;
  t.V[1] = B;
  t.V[2] = C;
  EXPECT_TRUE(PrepareTriangle(t));
  return t;
}

struct THitCase {
  const char* Name;
  TVector3d Pos, Dir;
  bool Shadow;
  bool Hit;
};

TEST(RayCastTriangleTest, BackFacesAndNearHitsNeverHit)
{
  // Facing +z at z = 0.
  const TRTriangle t = Record({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  const THitCase cases[] = {
      {"front", {0.2, 0.2, 5}, {0, 0, -1}, false, true},
      {"front shadow", {0.2, 0.2, 5}, {0, 0, -1}, true, true},
      {"back", {0.2, 0.2, -5}, {0, 0, 1}, false, false},
      {"back shadow", {0.2, 0.2, -5}, {0, 0, 1}, true, false},
      {"oblique back", {-1, 0.2, -1}, {1.2, 0, 1}, false, false},
      {"grazing", {-1, 0.2, 0}, {1, 0, 0}, false, false},
      {"nearer than 0.001", {0.2, 0.2, 0.0009}, {0, 0, -1}, false, false},
      {"just beyond 0.001", {0.2, 0.2, 0.0011}, {0, 0, -1}, false, true},
      {"outside", {0.8, 0.8, 5}, {0, 0, -1}, false, false},
      {"on the edge", {0.5, 0.5, 5}, {0, 0, -1}, false, true},
  };
  for (const THitCase& c : cases) {
    double d = 100;
    const bool hit = RayCastTriangle(t, c.Pos, c.Dir.NormalizeVec(), d, c.Shadow);
    EXPECT_EQ(hit, c.Hit) << c.Name;
    if (hit && !c.Shadow) {
      EXPECT_NEAR(d, std::fabs(c.Pos.z) / std::fabs(c.Dir.NormalizeVec().z), 1e-9) << c.Name;
    }
    if (c.Shadow) {
      EXPECT_EQ(d, 100) << c.Name;
    }
  }
}

TEST(RayCastTriangleTest, EveryDominantAxisAndWindingIsInside)
{
  // A triangle facing each of the six directions: the ray through its centroid from the
  // front hits, the one from the back misses, a point beyond an edge misses.
  TRandomSource rnd(7);
  for (int i = 0; i < 200; ++i) {
    auto v = [&] { return TVector3d(rnd.Value() * 10 - 5, rnd.Value() * 10 - 5, rnd.Value() * 10 - 5); };
    const TVector3d a = v(), b = v(), c = v();
    TRTriangle t;
    t.V[0] = a;
    t.V[1] = b;
    t.V[2] = c;
    if (!PrepareTriangle(t))
      continue;
    const TVector3d n = ((b - a) / (c - a)).NormalizeVec();
    const TVector3d g = (a + b + c) / 3.0;
    double d = 1e3;
    EXPECT_TRUE(RayCastTriangle(t, g + n * 10, -n, d, false)) << i;
    EXPECT_NEAR(d, 10, 1e-6);
    d = 1e3;
    EXPECT_FALSE(RayCastTriangle(t, g - n * 10, n, d, false)) << i;
    const TVector3d out = a + (a - g) * 0.5;
    d = 1e3;
    EXPECT_FALSE(RayCastTriangle(t, out + n * 10, -n, d, false)) << i;
  }
}

TEST(RayCastTriangleTest, LaterTriangleWinsATie)
{
  TRTriangle first = Record({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  TRTriangle second = first;
  TRTriangleList list;
  list.Add(&first);
  list.Add(&second);
  PRTriangle hit = nullptr;
  double d = 100;
  ASSERT_TRUE(list.RayCastIntersect({0.2, 0.2, 3}, {0, 0, -1}, 1, hit, d, false));
  EXPECT_EQ(hit, &second);
  TRTriangleList reversed;
  reversed.Add(&second);
  reversed.Add(&first);
  d = 100;
  ASSERT_TRUE(reversed.RayCastIntersect({0.2, 0.2, 3}, {0, 0, -1}, 1, hit, d, false));
  EXPECT_EQ(hit, &first);
  // A triangle of a deeper level is not seen by a primary ray.
  second.Level = 2;
  d = 100;
  ASSERT_TRUE(list.RayCastIntersect({0.2, 0.2, 3}, {0, 0, -1}, 1, hit, d, false));
  EXPECT_EQ(hit, &first);
}

TEST(RayCastTriangleTest, SortsByDepthLargerFirstKeepingTies)
{
  // Depths 1.0, 1.0005, 0.9996, 1.0 (equal to the first), 3: within 0.001 of each other
  // they still sort by their value; exact ties keep their order.
  const double z[] = {1.0, 1.0005, 0.9996, 1.0, 3};
  std::vector<TRTriangle> t;
  for (double v : z)
    t.push_back(Record({0, 0, v}, {1, 0, v}, {0, 1, v}));
  TRTriangleList list;
  for (TRTriangle& r : t)
    list.Add(&r);
  list.SotByZ(IdentityMatrix);
  const int expected[] = {4, 1, 0, 3, 2};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(list.GetTriangle(i), &t[static_cast<size_t>(expected[i])]) << i;
}

TEST(RayCastTriangleTest, InterpolatesNormalsAndTexture)
{
  TRTriangle t;
  t.V[0] = {0, 0, 0};
  t.V[1] = {1, 0, 0};
  t.V[2] = {0, 1, 0};
  t.N[0] = {0, 0, 1};
  t.N[1] = {1, 0, 1};
  t.N[2] = {0, 1, 1};
  t.T[0] = {0, 0};
  t.T[1] = {1, 0};
  t.T[2] = {0, 1};
  ASSERT_TRUE(PrepareTriangle(t));
  TVector3d n;
  TVector2f tex;
  InterpolateAtHit(t, {0.25, 0.5, 0}, n, tex);
  EXPECT_NEAR(tex.x, 0.25, 1e-5);
  EXPECT_NEAR(tex.y, 0.5, 1e-5);
  const TVector3d e = TVector3d(0.25, 0.5, 1).NormalizeVec();
  EXPECT_NEAR(n.x, e.x, 1e-5);
  EXPECT_NEAR(n.y, e.y, 1e-5);
  EXPECT_NEAR(n.z, e.z, 1e-5);
}

class KDTreeTest : public ::testing::Test {
protected:
  TDesigner3D DS;
  TRCMtList Materials;
};

// Small triangles spread along x, each facing +z.
std::vector<TTri> Row(int Count, double Step = 10)
{
  std::vector<TTri> r;
  for (int i = 0; i < Count; ++i)
    r.push_back({{i * Step, 0, 0}, {i * Step + 1, 0, 0}, {i * Step, 1, 0}});
  return r;
}

TEST_F(KDTreeTest, FifteenTrianglesNeverSplit)
{
  for (int count : {1, 15, 16}) {
    TDesigner3D ds;
    TRCMtList mts;
    AddMesh(ds, Row(count), RgbColor(1, 2, 3));
    TKDTree tree(ds.Model());
    tree.AddObjects(mts, ds.Model(), IdentityMatrix, 1);
    tree.Build(true, IdentityMatrix);
    EXPECT_EQ(tree.Root()->IsSplit(), count > 15) << count;
  }
}

TEST_F(KDTreeTest, NodeBelowTheDepthLimitNeverSplits)
{
  AddMesh(DS, Row(40), RgbColor(1, 2, 3));
  TKDTree tree(DS.Model());
  tree.AddObjects(Materials, DS.Model(), IdentityMatrix, 1);
  // A chain of nodes down to level 17, the deepest holding 16 or 40 triangles.
  for (int level : {16, 17}) {
    std::vector<std::unique_ptr<TKDNode>> chain;
    chain.push_back(std::make_unique<TKDNode>(&tree, nullptr));
    while (chain.back()->Level() < level)
      chain.push_back(std::make_unique<TKDNode>(&tree, chain.back().get()));
    TKDNode* node = chain.back().get();
    node->Add(std::make_unique<TKDMeshObject>(tree.Mesh(0)));
    node->FitBox();
    node->SplitNode(false);
    EXPECT_EQ(node->IsSplit(), level == 16) << level;
    if (!node->IsSplit()) {
      EXPECT_EQ(node->LeafTriangles().size(), 40u);
    }
  }
}

TEST_F(KDTreeTest, ModelWithoutMeshesHasTheUnitBoxAndNoHits)
{
  TKDTree tree(DS.Model());
  tree.AddObjects(Materials, DS.Model(), IdentityMatrix, 1);
  tree.Build(false, IdentityMatrix);
  const TKDNode* root = tree.Root();
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(root->Pos()[a], 0, 1e-9);
    EXPECT_NEAR(root->Size()[a], 1, 1e-6);
  }
  TRCRayInfo r = Ray({0, 0, 10}, {0, 0, -1});
  EXPECT_EQ(tree.RayCastIntersect(r), nullptr);
}

TEST_F(KDTreeTest, HiddenObjectsAreSkippedAndClonesTracedWhereTheyStand)
{
  TTriMesh* shown = AddMesh(DS, Square(0, 0, 0, 10), RgbColor(200, 0, 0), "a");
  auto* group = TObject3D::CreateOwned<T3DObjectList>(DS.Model());
  AddMesh(DS, Square(50, 0, 0, 10), RgbColor(0, 200, 0), "b", group);
  group->SetVisible(false);
  auto* clone = TObject3D::CreateOwned<T3DObjectClone>(DS.Model());
  clone->SetOriginal(shown);
  clone->SetPosition({100, 0, 0});
  TKDTree tree(DS.Model());
  tree.AddObjects(Materials, DS.Model(), IdentityMatrix, 1);
  tree.Build(true, IdentityMatrix);
  EXPECT_EQ(tree.MeshCount(), 2);
  struct {
    double X;
    bool Hit;
  } cases[] = {{0, true}, {50, false}, {100, true}, {150, false}};
  for (const auto& c : cases) {
    TRCRayInfo r = Ray({c.X, 0, 10}, {0, 0, -1});
    EXPECT_EQ(tree.RayCastIntersect(r) != nullptr, c.Hit) << c.X;
  }
}

TEST_F(KDTreeTest, OfTwoTrianglesAtOneDistanceTheLaterInTheLeafWins)
{
  // The same square twice, in two materials, among enough triangles to split the root.
  AddMesh(DS, Row(40), RgbColor(1, 1, 1), "row");
  AddMesh(DS, Square(5, 5, 3, 4), RgbColor(200, 0, 0), "first");
  AddMesh(DS, Square(5, 5, 3, 4), RgbColor(0, 200, 0), "second");
  TKDTree tree(DS.Model());
  tree.AddObjects(Materials, DS.Model(), IdentityMatrix, 1);
  tree.Build(true, IdentityMatrix);
  ASSERT_TRUE(tree.Root()->IsSplit());
  for (const TVector3d& p : {TVector3d(4, 4, 20), TVector3d(6, 6.5, 20), TVector3d(5.5, 4.2, 20)}) {
    TRCRayInfo r = Ray(p, {0, 0, -1});
    const PRTriangle hit = tree.RayCastIntersect(r);
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(r.Distance, 17, 1e-9);
    EXPECT_EQ(hit->Mt->Source(), DS.MtList()->Find("second"));
  }
}

// The nearest hit by testing every triangle.
double BruteForce(TKDTree& Tree, const TRCRayInfo& R, bool& Hit)
{
  double d = R.Distance;
  Hit = false;
  for (int m = 0; m < Tree.MeshCount(); ++m)
    for (int i = 0; i < Tree.Mesh(m)->TriCount(); ++i)
      Hit = RayCastTriangle(*Tree.Mesh(m)->GetTriangleAddr(i), R.Pos, R.Dir, d, false) || Hit;
  return d;
}

TEST_F(KDTreeTest, FindsTheNearestHitOfEveryTriangleOnManyThreads)
{
  // 6000 small triangles of random orientation in a box of 200, in 6 meshes.
  TRandomSource rnd(20261228);
  auto v = [&](double s) { return TVector3d(rnd.Value() * s, rnd.Value() * s, rnd.Value() * s); };
  for (int m = 0; m < 6; ++m) {
    std::vector<TTri> tris;
    for (int i = 0; i < 1000; ++i) {
      const TVector3d c = v(200);
      tris.push_back({c + v(8), c + v(8), c + v(8)});
    }
    AddMesh(DS, tris, RgbColor(m, 0, 0), "m" + std::to_string(m));
  }
  struct TCase {
    TRCRayInfo R;
    double Expected;
    bool Hit;
  };
  std::vector<TCase> cases;
  for (int full = 0; full < 2; ++full) {
    TKDTree tree(DS.Model());
    TRCMtList mts;
    tree.AddObjects(mts, DS.Model(), IdentityMatrix, 1);
    tree.Build(full == 1, IdentityMatrix);
    if (cases.empty())
      for (int i = 0; i < 3000; ++i) {
        TVector3d dir = v(2) - TVector3d(1, 1, 1);
        // Some rays parallel to one or two axes.
        if (i % 5 == 0)
          dir[i % 3] = 0;
        if (i % 7 == 0)
          dir[(i + 1) % 3] = 0;
        if (dir.Length() < 0.1)
          continue;
        TCase c{Ray(v(260) - TVector3d(30, 30, 30), dir, 400), 0, false};
        c.Expected = BruteForce(tree, c.R, c.Hit);
        cases.push_back(c);
      }
    ASSERT_TRUE(tree.Root()->IsSplit());
    std::atomic<int> wrong{0}, hits{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&, t] {
        for (size_t i = static_cast<size_t>(t); i < cases.size(); i += 2) {
          TRCRayInfo r = cases[i].R;
          const bool hit = tree.RayCastIntersect(r) != nullptr;
          hits += hit;
          if (hit != cases[i].Hit || (hit && std::fabs(r.Distance - cases[i].Expected) > 1e-9))
            ++wrong;
          TRCRayInfo s = cases[i].R;
          s.TestShadowOnly = true;
          if ((tree.RayCastIntersect(s) != nullptr) != cases[i].Hit || s.Distance != cases[i].R.Distance)
            ++wrong;
        }
      });
    for (std::thread& t : threads)
      t.join();
    EXPECT_EQ(wrong, 0) << "full build " << full;
    EXPECT_GT(hits, 300);
  }
}

// A noisy, finely tessellated height field of 180 x 150 quads, its far side sagging
// into a fold, with a cloud of small triangles through it and a few long slivers
// across: what a scanned or sculpted surface gives, large enough for a build to share
// its subtrees out.
void NoisySurface(TDesigner3D& DS)
{
  TRandomSource rnd(9711);
  const int nx = 180, ny = 150;
  std::vector<double> h(static_cast<size_t>(nx + 1) * (ny + 1));
  for (int y = 0; y <= ny; ++y)
    for (int x = 0; x <= nx; ++x)
      h[static_cast<size_t>(y) * (nx + 1) + x] =
          20 * std::sin(x * 0.05) * std::cos(y * 0.07) + (y > 100 ? (y - 100) * 0.8 : 0) + rnd.Value() * 1.5;
  auto p = [&](int x, int y) {
    return TVector3d(x * 1.3 + rnd.Value() * 0.2, y * 1.1, h[static_cast<size_t>(y) * (nx + 1) + x]);
  };
  std::vector<TTri> ground;
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x) {
      const TVector3d a = p(x, y), b = p(x + 1, y), c = p(x + 1, y + 1), d = p(x, y + 1);
      ground.push_back({a, b, c});
      ground.push_back({a, c, d});
    }
  AddMesh(DS, ground, RgbColor(10, 200, 10), "ground");
  auto v = [&](double s) { return TVector3d(rnd.Value() * s, rnd.Value() * s, rnd.Value() * s); };
  std::vector<TTri> cloud;
  for (int i = 0; i < 4000; ++i) {
    const TVector3d c = TVector3d(rnd.Value() * 230, rnd.Value() * 160, rnd.Value() * 70 - 25);
    cloud.push_back({c + v(3), c + v(3), c + v(3)});
  }
  AddMesh(DS, cloud, RgbColor(200, 10, 10), "cloud");
  std::vector<TTri> slivers;
  for (int i = 0; i < 40; ++i) {
    const double y = rnd.Value() * 160, z = rnd.Value() * 50 - 20;
    slivers.push_back({{-5, y, z}, {240, y + 0.5, z + 1}, {-5, y + 1, z + rnd.Value()}});
  }
  AddMesh(DS, slivers, RgbColor(10, 10, 200), "slivers");
}

// Full has the nodes of Lazy, every one split when built: splits, boxes and leaf lists
// (by ToLazy, as each tree has its own records); Where names the first that differs.
void ExpectSameNodes(TKDNode* Lazy, TKDNode* Full, const std::map<PRTriangle, PRTriangle>& ToLazy,
                     const std::string& Where, int& Nodes)
{
  ++Nodes;
  ASSERT_TRUE(Full->TriedToSplit()) << Where;
  ASSERT_EQ(Lazy->IsSplit(), Full->IsSplit()) << Where;
  for (int a = 0; a < 3; ++a) {
    ASSERT_EQ(Lazy->Pos()[a], Full->Pos()[a]) << Where;
    ASSERT_EQ(Lazy->Size()[a], Full->Size()[a]) << Where;
  }
  if (!Lazy->IsSplit()) {
    std::vector<PRTriangle> leaf;
    for (PRTriangle t : Full->LeafTriangles())
      leaf.push_back(ToLazy.at(t));
    ASSERT_EQ(Lazy->LeafTriangles(), leaf) << Where;
    return;
  }
  ASSERT_EQ(Lazy->SplitAxis(), Full->SplitAxis()) << Where;
  ASSERT_EQ(Lazy->SplitPos(), Full->SplitPos()) << Where;
  ExpectSameNodes(Lazy->ChildL(), Full->ChildL(), ToLazy, Where + "L", Nodes);
  ExpectSameNodes(Lazy->ChildR(), Full->ChildR(), ToLazy, Where + "R", Nodes);
}

TEST_F(KDTreeTest, FullBuildsOnOneAndManyThreadsMakeTheTreeOfNodeByNodeSplits)
{
  NoisySurface(DS);
  // Leaves sort by depth through a perspective view, as a picture's build does.
  const TMatrix4 view = MultiplyMatrices(CreateLookAtMatrix({-60, -90, 140}, {110, 80, 0}, {0, 0, 1}),
                                         CreatePerspectiveMatrix(0.8, 1.3, 1, 1000));
  // The reference: every node split the first time the walk reaches it, as the rays do.
  TKDTree lazy(DS.Model());
  TRCMtList lazyMts;
  lazy.AddObjects(lazyMts, DS.Model(), IdentityMatrix, 1);
  lazy.Build(false, view);
  std::vector<std::unique_ptr<TKDTree>> trees;
  std::vector<TRCMtList> mts(3);
  for (int threads : {1, 4, 0}) {
    trees.push_back(std::make_unique<TKDTree>(DS.Model()));
    TKDTree& tree = *trees.back();
    tree.AddObjects(mts[trees.size() - 1], DS.Model(), IdentityMatrix, 1);
    tree.SetBuildThreads(threads);
    // Twice: the second build reuses the first one's memory.
    tree.Build(true, IdentityMatrix);
    tree.Build(true, view);
    ASSERT_EQ(tree.MeshCount(), lazy.MeshCount());
    std::map<PRTriangle, PRTriangle> toLazy;
    for (int m = 0; m < tree.MeshCount(); ++m)
      for (int i = 0; i < tree.Mesh(m)->TriCount(); ++i)
        toLazy[tree.Mesh(m)->GetTriangleAddr(i)] = lazy.Mesh(m)->GetTriangleAddr(i);
    int nodes = 0;
    ExpectSameNodes(lazy.Root(), tree.Root(), toLazy, "threads " + std::to_string(threads) + ": ", nodes);
    EXPECT_GT(nodes, 2000) << threads;
  }
  // The same hits, nearest and shadow, on rays through the surface from all sides.
  TRandomSource rnd(404);
  int hits = 0;
  for (int i = 0; i < 4000; ++i) {
    const TVector3d from(rnd.Value() * 300 - 35, rnd.Value() * 220 - 30, rnd.Value() * 160 - 60);
    const TVector3d to(rnd.Value() * 240, rnd.Value() * 170, rnd.Value() * 60 - 20);
    if ((to - from).Length() < 1)
      continue;
    for (bool shadow : {false, true}) {
      TRCRayInfo ref = Ray(from, to - from, 500, shadow);
      const PRTriangle expected = lazy.RayCastIntersect(ref);
      hits += expected != nullptr;
      for (size_t t = 0; t < trees.size(); ++t) {
        TRCRayInfo r = Ray(from, to - from, 500, shadow);
        const PRTriangle hit = trees[t]->RayCastIntersect(r);
        ASSERT_EQ(hit != nullptr, expected != nullptr) << i << " tree " << t;
        EXPECT_EQ(r.Distance, ref.Distance) << i << " tree " << t;
        if (hit && !shadow) {
          EXPECT_EQ(hit->Mt->Source(), expected->Mt->Source()) << i;
          EXPECT_EQ(hit->V[0], expected->V[0]) << i;
        }
      }
    }
  }
  EXPECT_GT(hits, 3000);
}

// Every ray's hit is the one a test of each triangle on its own finds, to the last bit:
// the triangle, its distance, and for a shadow ray whether anything is hit; rays from
// above at the angles of a picture, and from anywhere, on lazily and fully built trees.
TEST_F(KDTreeTest, HitsAreTheTriangleTestsOwnToTheBit)
{
  NoisySurface(DS);
  for (bool full : {false, true}) {
    TKDTree tree(DS.Model());
    TRCMtList mts;
    tree.AddObjects(mts, DS.Model(), IdentityMatrix, 1);
    tree.Build(full, IdentityMatrix);
    TRandomSource rnd(full ? 733 : 811);
    int hits = 0;
    for (int i = 0; i < 1000; ++i) {
      const bool above = i % 2 == 0;
      const TVector3d from = above ? TVector3d(rnd.Value() * 60 - 80, rnd.Value() * 60 - 90, rnd.Value() * 60 + 120)
                                   : TVector3d(rnd.Value() * 300 - 35, rnd.Value() * 220 - 30, rnd.Value() * 160 - 60);
      const TVector3d to(rnd.Value() * 240, rnd.Value() * 170, rnd.Value() * 60 - 20);
      if ((to - from).Length() < 1)
        continue;
      for (bool shadow : {false, true}) {
        TRCRayInfo r = Ray(from, to - from, 500, shadow);
        // The reference: the nearest of all, ties to any of them.
        double best = r.Distance;
        bool any = false;
        for (int m = 0; m < tree.MeshCount(); ++m)
          for (int k = 0; k < tree.Mesh(m)->TriCount(); ++k)
            any = RayCastTriangle(*tree.Mesh(m)->GetTriangleAddr(k), r.Pos, r.Dir, best, false) || any;
        const PRTriangle hit = tree.RayCastIntersect(r);
        ASSERT_EQ(hit != nullptr, any) << i << " full " << full << " shadow " << shadow;
        if (!hit)
          continue;
        hits += !shadow;
        double own = 500;
        ASSERT_TRUE(RayCastTriangle(*hit, r.Pos, r.Dir, own, false)) << i;
        if (shadow) {
          EXPECT_EQ(r.Distance, 500) << i;
          continue;
        }
        EXPECT_EQ(r.Distance, best) << i << " full " << full;
        EXPECT_EQ(own, best) << i << " full " << full;
      }
    }
    EXPECT_GT(hits, 450) << full;
  }
}

}  // namespace
