// The spatial index of the boolean operations: the planar triangle test, splitting, the
// inside test, rays and distances, and the text of the diagnostic view.
#include "geometry/Routines3D.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/tests/CSGTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Triangles owned by the test, with normal, box and axis as an operand gives them.
class TTriangles {
public:
  // The order matters: normal and box are computed from the vertices, so SetVertices comes first.
  // The returned pointer stays valid while more triangles are added, since growing the lists moves
  // only pointers, not the triangles.
  TCSG3DTriangle* Add(const TVector3d& A, const TVector3d& B, const TVector3d& C)
  {
    auto t = std::make_unique<TCSG3DTriangle>(nullptr);
    t->SetVertices(A, B, C);
    t->CalcNormal();
    t->CalcSize();
    FList.push_back(std::move(t));
    All.push_back(FList.back().get());
    return All.back();
  }
  std::vector<TCSG3DTriangle*> All;

private:
  // Owns the triangles; All holds the same ones in the same order, so both must grow together and
  // a tree built from All must not be used after this object is gone.
  std::vector<std::unique_ptr<TCSG3DTriangle>> FList;
};

// ---- PointInTriangle -------------------------------------------------------------------

struct TSharedEdgeCase {
  const char* Name;
  // Corners of a unit square in the plane dropping this axis; the shared edge is the
  // diagonal from corner 0 to corner 2.
  int DroppedAxis;
  bool Reversed;  // winding that turns the dominant normal component negative
  // The answer expected from both triangles for the middle of the diagonal.
  bool Inside;
};

// googletest finds this by argument type, so it has to stay in the namespace of the struct;
// without it a failing case is printed as raw bytes.
void PrintTo(const TSharedEdgeCase& c, std::ostream* os) { *os << c.Name; }

class CSGSharedEdge : public testing::TestWithParam<TSharedEdgeCase> {};

TEST_P(CSGSharedEdge, APointOnTheSharedEdgeIsInNeitherOrInBoth)
{
  const TSharedEdgeCase& c = GetParam();
  // Taking the next two axes cyclically makes p0, p1, p2 wind towards the positive dropped axis in
  // all cases. Dropping y (1), for example, gives u = 2 (z) and v = 0 (x), and z cross x is +y.
  const int u = (c.DroppedAxis + 1) % 3, v = (c.DroppedAxis + 2) % 3;
  auto at = [&](double a, double b) {
    TVector3d p;
    p[u] = a;
    p[v] = b;
    return p;
  };
  const TVector3d p0 = at(0, 0), p1 = at(1, 0), p2 = at(1, 1), p3 = at(0, 1);
  TTriangles tris;
  TCSG3DTriangle* t1 = c.Reversed ? tris.Add(p0, p2, p1) : tris.Add(p0, p1, p2);
  TCSG3DTriangle* t2 = c.Reversed ? tris.Add(p0, p3, p2) : tris.Add(p0, p2, p3);
  // These three stop the test if the triangles do not have the axis and sign the case is named
  // for, as the answers below depend on both.
  ASSERT_EQ(t1->MaxNormalCoord, c.DroppedAxis);
  ASSERT_EQ(t2->MaxNormalCoord, c.DroppedAxis);
  ASSERT_EQ(t1->Normal[c.DroppedAxis] < 0, c.Reversed);
  // One half is exact in binary, so the point lies precisely on the diagonal and rounding cannot
  // push it to one side.
  const TVector3d onEdge = at(0.5, 0.5);
  EXPECT_EQ(PointInTriangle(*t1, onEdge), c.Inside);
  EXPECT_EQ(PointInTriangle(*t2, onEdge), c.Inside);
  // Away from the edge each point lies in exactly one of them, whatever the winding.
  EXPECT_TRUE(PointInTriangle(*t1, at(0.7, 0.2)));
  // Points with u greater than v belong to t1 and the others to t2. The last point, (1.2, 0.7), is
  // on t1's side of the diagonal but beyond the square's edge at u = 1.
  EXPECT_FALSE(PointInTriangle(*t2, at(0.7, 0.2)));
  EXPECT_TRUE(PointInTriangle(*t2, at(0.2, 0.7)));
  EXPECT_FALSE(PointInTriangle(*t1, at(1.2, 0.7)));
}

INSTANTIATE_TEST_SUITE_P(Table, CSGSharedEdge,
                         testing::Values(TSharedEdgeCase{"PositiveZ", 2, false, false},
                                         TSharedEdgeCase{"NegativeZ", 2, true, true},
                                         TSharedEdgeCase{"PositiveX", 0, false, false},
                                         TSharedEdgeCase{"NegativeX", 0, true, true},
                                         TSharedEdgeCase{"PositiveY", 1, false, false},
                                         TSharedEdgeCase{"NegativeY", 1, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- splitting -------------------------------------------------------------------------

// Narrow triangles spanning the whole y and z range, at x near Low or near High.
void AddSpanning(TTriangles& Tris, int Count, double X)
{
  // With X at 0 and at 9 the triangles cover x from 0 to 0.5 and from 9 to 9.5, leaving a wide gap
  // in x, while in y and z they all cover 0 to 1. Only x can separate them.
  for (int i = 0; i < Count; ++i) {
    Tris.Add(TVector3d(X, 0, 0), TVector3d(X + 0.5, 1, 0), TVector3d(X, 0, 1));
  }
}

TEST(CSGKDTree, FewerThanFifteenTrianglesNeverSplit)
{
  TRandomGenerator random;
  TTriangles tris;
  AddSpanning(tris, 7, 0);
  AddSpanning(tris, 7, 9);
  TCSGKDTree small(random, tris.All);
  EXPECT_FALSE(small.Splitted());
  // The fifteenth triangle repeats the shape of those at x = 9, so the bounds stay the same and
  // the count alone brings about the split. It lands in the upper child: 7 and 8.
  tris.Add(TVector3d(9, 0, 0), TVector3d(9.5, 1, 0), TVector3d(9, 0, 1));
  TCSGKDTree enough(random, tris.All);
  EXPECT_TRUE(enough.Splitted());
  EXPECT_EQ(enough.SplitAxis(), 0);
  EXPECT_EQ(enough.ChildL()->TriCount(), 7);
  EXPECT_EQ(enough.ChildR()->TriCount(), 8);
  EXPECT_EQ(enough.ChildL()->Level(), 1);
  // The lower child's box ends at the plane.
  EXPECT_DOUBLE_EQ(enough.ChildL()->GMax().x, 0.5 + Eps);
  // The upper child begins Eps below 9, the smallest x among its triangles.
  EXPECT_DOUBLE_EQ(enough.ChildR()->GMin().x, 9 - Eps);
}

TEST(CSGKDTree, TrianglesStraddlingEveryMidpointStayInOneLeaf)
{
  TRandomGenerator random;
  TTriangles tris;
  for (int i = 0; i < 40; ++i) {
    // Each triangle runs from 0 to 10 in x and y and from 0 to at least 10 in z, so a plane near 5
    // on any axis would put all 40 into both children and gain nothing.
    tris.Add(TVector3d(0, 0, 0), TVector3d(10, 10, 0), TVector3d(0, 10, 10 + i * 0.01));
  }
  TCSGKDTree tree(random, tris.All);
  EXPECT_FALSE(tree.Splitted());
  EXPECT_EQ(tree.ChildL(), nullptr);
}

TEST(CSGKDTree, StraddlingTrianglesGoToBothChildren)
{
  TRandomGenerator random;
  TTriangles tris;
  AddSpanning(tris, 8, 0);
  AddSpanning(tris, 8, 9);
  // These two reach from x = 0 to x = 10, so each child holds its own 8 plus both of them, 10 in
  // all. The leaves together hold 20 for 18 triangles, and 20 / 18 is the 111.11 percent shown at
  // the root.
  tris.Add(TVector3d(0, 0, 0), TVector3d(10, 1, 0), TVector3d(0, 0, 1));
  tris.Add(TVector3d(0, 0, 0), TVector3d(10, 1, 0), TVector3d(0, 0.5, 1));
  TCSGKDTree tree(random, tris.All);
  TCSGTreeLines lines;
  EXPECT_EQ(tree.AddToTree(lines, -1), 20);
  // The root comes first, then the lower child, then the upper one; Parent is the index of the
  // parent's line in this same list.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].Text, "18 (111.11)");
  EXPECT_EQ(lines[0].Parent, -1);
  EXPECT_EQ(lines[1].Text, "10");
  EXPECT_EQ(lines[1].Parent, 0);
  EXPECT_EQ(lines[2].Text, "10");
  EXPECT_EQ(lines[2].Node, tree.ChildR());
}

TEST(CSGKDTree, TheViewShowsWholePercentsWithoutDecimals)
{
  TRandomGenerator random;
  TTriangles tris;
  AddSpanning(tris, 8, 0);
  AddSpanning(tris, 8, 9);
  TCSGKDTree tree(random, tris.All);
  TCSGTreeLines lines;
  tree.AddToTree(lines, -1);
  ASSERT_EQ(lines.size(), 3u);
  // No triangle straddles here, so the leaves hold 8 + 8 = 16 of 16, exactly 100 percent.
  EXPECT_EQ(lines[0].Text, "16 (100)");
  TCSGTreeLines leaf;
  TTriangles one;
  one.Add(TVector3d(0, 0, 0), TVector3d(1, 0, 0), TVector3d(0, 1, 0));
  TCSGKDTree single(random, one.All);
  EXPECT_EQ(single.AddToTree(leaf, 4), 1);
  ASSERT_EQ(leaf.size(), 1u);
  EXPECT_EQ(leaf[0].Text, "1");
  EXPECT_EQ(leaf[0].Parent, 4);
}

// ---- inside test -----------------------------------------------------------------------

struct TInsideCase {
  const char* Name;
  TVector3d Pos;
  bool Inside;
};

void PrintTo(const TInsideCase& c, std::ostream* os) { *os << c.Name; }

class CSGInside : public testing::TestWithParam<TInsideCase> {};

// 10 Eps from the surface is far enough for every random ray.
TEST_P(CSGInside, PointsTenEpsFromTheSurfaceAreAnsweredForEveryRay)
{
  TDesigner3D DS;
  // A grid of 1 gives 12 triangles, too few to split, and a grid of 5 gives 6 * 25 * 2 = 300, so
  // the same points are tried on a single leaf and on a real tree.
  for (int n : {1, 5}) {
    TSolidBody* box = MakeSolidBox(DS.Model(), TVector3d(0, 0, 0), TVector3d(10, 10, 10), "A", n);
    // Turned and moved: the test runs in global coordinates.
    box->SetPosition(TVector3d(100, -50, 3));
    box->Rotate(VectorNormalized(TVector3d(1, 2, 3)), 0.7);
    TCSGOperand operand;
    operand.AddObject(box);
    // A fixed seed per grid makes a failing ray number repeatable.
    TRandomGenerator random(static_cast<uint64_t>(n));
    TCSGKDTree tree(random, &operand);
    // Has to follow the placement above, because the case gives the point in the box's own
    // coordinates and the tree is asked in global ones.
    const TVector3d p = box->ObjectToGlobal(GetParam().Pos);
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(tree.IsPointInside(p), GetParam().Inside) << "grid " << n << ", ray " << i;
    }
    if (n == 5) {
      EXPECT_TRUE(tree.Splitted());
    }
    box->Free();
  }
}

// Offsets from the faces at 0; at the faces at 10 they are subtracted. So 10 - In lies just inside
// the far face, and 10 - Out, which is 10 + 10 Eps, just outside it.
constexpr double In = 10 * Eps, Out = -10 * Eps;

INSTANTIATE_TEST_SUITE_P(
    Table, CSGInside,
    testing::Values(TInsideCase{"Centre", {5, 5, 5}, true}, TInsideCase{"NearFace", {In, 5, 5}, true},
                    TInsideCase{"NearFarFace", {5, 10 - In, 5}, true}, TInsideCase{"NearEdge", {In, In, 5}, true},
                    TInsideCase{"NearCorner", {10 - In, 10 - In, 10 - In}, true},
                    TInsideCase{"OnAGridLine", {10.0 / 5, 5, In}, true},
                    TInsideCase{"BesideFace", {Out, 5, 5}, false}, TInsideCase{"AboveTop", {5, 5, 10 - Out}, false},
                    TInsideCase{"BesideEdge", {Out, Out, 5}, false},
                    TInsideCase{"BesideCorner", {10 - Out, 10 - Out, 10 - Out}, false},
                    TInsideCase{"FarAway", {500, -300, 40}, false}, TInsideCase{"InTheBoxPlane", {5, 5, 40}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CSGKDTree, EveryRayDrawsAFreshStampThatNoFreshTriangleCarries)
{
  TDesigner3D DS;
  TSolidBody* box = MakeSolidBox(DS.Model(), TVector3d(0, 0, 0), TVector3d(10, 10, 10), "A");
  TCSGOperand operand;
  operand.AddObject(box);
  for (int i = 0; i < operand.TriCount(); ++i) {
    // Zero means that no ray has handled the triangle yet, which is why a ray's own number must
    // never be 0.
    EXPECT_EQ(operand.GetTriangle(i)->LastRayNum, 0u);
  }
  TRandomGenerator random(5);
  TCSGKDTree tree(random, &operand);
  uint32_t last = 0;
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(tree.IsPointInside(TVector3d(5, 5, 5)));
    EXPECT_NE(tree.Ray().Num, 0u);
    // Compares with the previous ray only; a repeat of an older number would not be noticed here.
    EXPECT_NE(tree.Ray().Num, last);
    last = tree.Ray().Num;
  }
  // Every triangle the last ray handled carries its stamp.
  int stamped = 0;
  for (int i = 0; i < operand.TriCount(); ++i) {
    // The comparison adds 0 or 1. How many triangles a random ray handles is not fixed, so only a
    // count above zero is required.
    stamped += operand.GetTriangle(i)->LastRayNum == last;
  }
  EXPECT_GT(stamped, 0);
}

// ---- rays and distances ----------------------------------------------------------------

class CSGSquare : public testing::Test {
protected:
  void SetUp() override
  {
    // Both triangles share the diagonal from (0, 0) to (10, 10), so the cases at x = y = 3 meet
    // the square right on that edge.
    Tris.Add(TVector3d(0, 0, 5), TVector3d(10, 0, 5), TVector3d(10, 10, 5));
    Tris.Add(TVector3d(0, 0, 5), TVector3d(10, 10, 5), TVector3d(0, 10, 5));
  }
  TRandomGenerator Random;
  TTriangles Tris;
};

struct TRayCase {
  const char* Name;
  TVector3d Pos, Dir;
  // Length of the segment searched, handed in through the distance argument.
  double Limit;
  bool Hit;
  // The distance argument after the call: that of the hit, or still Limit when there is none.
  double Distance;
};

void PrintTo(const TRayCase& c, std::ostream* os) { *os << c.Name; }

// CSGSquare already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CSGRayHit : public CSGSquare, public testing::WithParamInterface<TRayCase> {};

TEST_P(CSGRayHit, FindsOnlyHitsStrictlyInsideTheSegment)
{
  const TRayCase& c = GetParam();
  TCSGKDTree tree(Random, Tris.All);
  TCSGTestRay ray(Random);
  ray.SetRay(c.Pos, c.Dir);
  // Goes in as the limit and comes out as the result. Through starts at z = 0 with limit 8 and
  // gets 5; EndsOnTheFace has limit 5, equal to the distance, which does not count as a hit.
  double d = c.Limit;
  EXPECT_EQ(tree.FindIntersectDistance(ray, d), c.Hit);
  EXPECT_NEAR(d, c.Distance, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, CSGRayHit,
                         testing::Values(TRayCase{"Through", {3, 3, 0}, {0, 0, 1}, 8, true, 5},
                                         TRayCase{"EndsOnTheFace", {3, 3, 0}, {0, 0, 1}, 5, false, 5},
                                         TRayCase{"EndsBefore", {3, 3, 0}, {0, 0, 1}, 4.9, false, 4.9},
                                         TRayCase{"StartsOnTheFace", {3, 3, 5}, {0, 0, 1}, 3, false, 3},
                                         TRayCase{"FromAbove", {3, 3, 9}, {0, 0, -1}, 10, true, 4},
                                         TRayCase{"AwayFromIt", {3, 3, 9}, {0, 0, 1}, 10, false, 10},
                                         TRayCase{"Beside", {13, 3, 0}, {0, 0, 1}, 10, false, 10}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CSGSquare, ClosestDistanceIsToTheFaceOrToTheNearestEdge)
{
  TCSGKDTree tree(Random, Tris.All);
  EXPECT_NEAR(tree.ClosestDistance(TVector3d(3, 3, 5)), 0, 1e-12);
  EXPECT_NEAR(tree.ClosestDistance(TVector3d(3, 7, 7)), 2, 1e-12);
  EXPECT_NEAR(tree.ClosestDistance(TVector3d(13, 3, 5)), 3, 1e-12);
  // Nearest is the corner (10, 10, 5), which is 3, 4 and 4 away along the axes: the root of 41,
  // about 6.4.
  EXPECT_NEAR(tree.ClosestDistance(TVector3d(13, 14, 9)), std::sqrt(9.0 + 16 + 16), 1e-12);
}

TEST(CSGKDTree, CountsEachCrossingOnceThoughTrianglesLieInSeveralLeaves)
{
  TDesigner3D DS;
  // A grid of 6 gives 432 triangles, far above the 15 needed for a split.
  TSolidBody* box = MakeSolidBox(DS.Model(), TVector3d(0, 0, 0), TVector3d(10, 10, 10), "A", 6);
  TCSGOperand operand;
  operand.AddObject(box);
  TRandomGenerator random;
  TCSGKDTree tree(random, &operand);
  TCSGTestRay ray(random);
  // From outside straight through: in and out.
  ray.SetRay(TVector3d(-5, 3.3, 4.1), VectorNormalized(TVector3d(1, 0.01, 0.02)));
  // The ray enters at x = 0 and leaves at x = 10. Its slight tilt keeps it from running parallel
  // to the faces and the grid lines.
  EXPECT_EQ(tree.IntersectCount(ray), 2);
  ray.SetRay(TVector3d(5.1, 3.3, 4.1), VectorNormalized(TVector3d(0.02, 1, 0.03)));
  // Starting inside, it only leaves, through y = 10: an odd count for an inner point, an even one
  // for an outer point.
  EXPECT_EQ(tree.IntersectCount(ray), 1);
}

}  // namespace
