/*
 * Checks the outline that the detector finds for triangles seen along the view's z axis. Each test
 * fills the fixture's one triangle list, renders it or its mesh, and examines the resulting
 * segments. The order and starting point of the segments are left open: the checks use sets of
 * corners, lengths and the number of closed loops.
 */
#include "kernel3d/BoundaryDetection.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

class BoundaryTest : public ::testing::Test {
protected:
  BoundaryTest()
  {
    Mesh = TObject3D::CreateOwned<TTriMesh>(DS.Model());
    List = Mesh->AddTriList();
    // With the identity the view looks down on the xy plane, so triangles wound counter-clockwise
    // there face the viewer.
    Detector.SetTransformMatrix(IdentityMatrix);
  }

  // Loops of the outline: each segment's end is the next one's start.
  static int LoopCount(const std::vector<TBDLine>& Lines)
  {
    int loops = 0;
    for (size_t i = 0; i < Lines.size(); ++i) {
      const TBDLine& next = Lines[(i + 1) % Lines.size()];
      // Counts the breaks in the chain, the step from the last segment to the first included. One
      // closed loop has no break and is raised to 1 below; two loops stored one after the other
      // break at the end of each, which gives 2.
      if (!(Lines[i].V2 == next.V1))
        ++loops;
    }
    return Lines.empty() ? 0 : std::max(loops, 1);
  }

  TDesigner3D DS;
  TTriMesh* Mesh;
  TTriangleList* List;
  TBoundaryDetection Detector;
};

TEST_F(BoundaryTest, OneTriangleGivesItsThreeEdges)
{
  List->Add({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  Detector.Render(List);
  const auto& b = Detector.Boundary();
  ASSERT_EQ(b.size(), 3u);
  std::set<std::pair<double, double>> corners;
  for (const TBDLine& l : b) {
    corners.insert({l.V1.x, l.V1.y});
    EXPECT_FALSE(l.V1 == l.V2);
  }
  EXPECT_EQ(corners, (std::set<std::pair<double, double>>{{0, 0}, {10, 0}, {0, 10}}));
  EXPECT_EQ(LoopCount(b), 1);
}

TEST_F(BoundaryTest, BackFacingAndEdgeOnTrianglesAreSkipped)
{
  List->Add({0, 0, 0}, {0, 10, 0}, {10, 0, 0}); // normal -z
  List->Add({0, 0, 0}, {10, 0, 0}, {0, 0, 10}); // normal -y: edge-on
  Detector.Render(List);
  EXPECT_TRUE(Detector.Boundary().empty());
}

TEST_F(BoundaryTest, SharedEdgeVanishesFromAQuad)
{
  List->Add({0, 0, 0}, {10, 0, 0}, {10, 10, 0});
  // The diagonal runs from (10, 10) to (0, 0) here and the opposite way in the first triangle. Of
  // six edges these two cancel, and four remain.
  List->Add({10, 10, 0}, {0, 10, 0}, {0, 0, 0});
  Detector.Render(List);
  const auto& b = Detector.Boundary();
  ASSERT_EQ(b.size(), 4u);
  for (const TBDLine& l : b) {
    // Every segment is a side of the square, none the diagonal.
    const bool horizontal = l.V1.y == l.V2.y, vertical = l.V1.x == l.V2.x;
    EXPECT_TRUE(horizontal || vertical);
    EXPECT_DOUBLE_EQ(std::hypot(l.V2.x - l.V1.x, l.V2.y - l.V1.y), 10);
  }
}

TEST_F(BoundaryTest, BoxSeenFromACornerGivesAHexagon)
{
  // The bits of the index are the coordinates: corner 5 is (1, 0, 1).
  auto corner = [](int i) { return TVector3d((i & 1) ? 1 : 0, (i & 2) ? 1 : 0, (i & 4) ? 1 : 0); };
  // Each face is wound counter-clockwise seen from outside, so its normal points outward; a face
  // listed the other way round would be taken for a visible one on the far side.
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    List->Add(corner(f[0]), corner(f[1]), corner(f[2]));
    List->Add(corner(f[2]), corner(f[3]), corner(f[0]));
  }
  // A view along (-1, -1, -1): the +x, +y and +z faces face the viewer.
  TMatrix4 m = IdentityMatrix;
  const TVector3d z = TVector3d(1, 1, 1) / std::sqrt(3.0);
  const TVector3d x = TVector3d(1, -1, 0) / std::sqrt(2.0);
  // The cross product of z and x, which completes a right-handed set of unit axes.
  const TVector3d y = {z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x};
  const TVector3d cols[3] = {x, y, z};
  for (int c = 0; c < 3; ++c) {
    // The axes go into the columns because points are multiplied as row vectors: each result
    // coordinate is the point's product with one axis.
    m[0][c] = (&cols[c].x)[0];
    m[1][c] = (&cols[c].x)[1];
    m[2][c] = (&cols[c].x)[2];
  }
  Detector.SetTransformMatrix(m);
  Detector.Render(Mesh);
  const auto& b = Detector.Boundary();
  // The three visible faces have 12 sides. The three edges between them are counted twice, so 6
  // drop out and 6 remain.
  ASSERT_EQ(b.size(), 6u);
  EXPECT_EQ(LoopCount(b), 1);
  for (const TBDLine& l : b)
    EXPECT_NEAR(std::hypot(l.V2.x - l.V1.x, l.V2.y - l.V1.y), std::sqrt(2.0 / 3.0), 1e-9);
}

TEST_F(BoundaryTest, TheMeshIsPlacedBeforeTheViewTransforms)
{
  List->Add({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  Mesh->SetLocalMatrix(CreateTranslationMatrix(100, 0, 0));
  Detector.SetTransformMatrix(CreateScaleMatrix(2, 2, 2));
  Detector.Render(List);
  std::set<std::pair<double, double>> corners;
  for (const TBDLine& l : Detector.Boundary())
    corners.insert({l.V1.x, l.V1.y});
  // Moved first and then scaled, x = 0 becomes 200 and x = 10 becomes 220. The other order would
  // give 100 and 120.
  EXPECT_EQ(corners, (std::set<std::pair<double, double>>{{200, 0}, {220, 0}, {200, 20}}));
}

TEST_F(BoundaryTest, RingGivesAnOuterAndAnInnerLoop)
{
  // A square frame from 0 to 30 with a hole from 10 to 20, as eight quads.
  auto quad = [&](double x0, double y0, double x1, double y1) {
    List->Add({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0});
    List->Add({x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0});
  };
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (i != 1 || j != 1)
        quad(i * 10, j * 10, i * 10 + 10, j * 10 + 10);
  Detector.Render(List);
  const auto& b = Detector.Boundary();
  EXPECT_EQ(LoopCount(b), 2);
  double outer = 0, inner = 0;
  for (const TBDLine& l : b) {
    const double len = std::hypot(l.V2.x - l.V1.x, l.V2.y - l.V1.y);
    // A segment belongs to the hole only if both ends lie within 10 to 20 in x and in y. The outer
    // piece from (10, 0) to (20, 0) fails on y.
    const bool onHole = std::min(l.V1.x, l.V2.x) >= 10 && std::max(l.V1.x, l.V2.x) <= 20 &&
                        std::min(l.V1.y, l.V2.y) >= 10 && std::max(l.V1.y, l.V2.y) <= 20;
    (onHole ? inner : outer) += len;
  }
  // Lengths are compared rather than segment counts, so it does not matter whether a straight side
  // comes as one segment or three: 4 sides of 30 outside, 4 of 10 inside.
  EXPECT_NEAR(outer, 120, 1e-9);
  EXPECT_NEAR(inner, 40, 1e-9);
}

TEST_F(BoundaryTest, EmptyListAndReuseStartAfresh)
{
  Detector.Render(List);
  EXPECT_TRUE(Detector.Boundary().empty());
  List->Add({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  Detector.Render(List);
  EXPECT_EQ(Detector.Boundary().size(), 3u);
  // Rendering the same list again must replace the outline; adding to it would give 6 segments.
  Detector.Render(List);
  EXPECT_EQ(Detector.Boundary().size(), 3u);
}

TEST_F(BoundaryTest, PoolGrowsPastItsFirstSizeWithoutLosingVertices)
{
  // 35,000 separate front-facing triangles need 105,000 pool slots.
  const int n = 35000;
  for (int i = 0; i < n; ++i) {
    // A grid of 200 triangles per row at a spacing of 3, with legs of 1, so no two touch and no
    // edge cancels. The last, 34,999, lies at (597, 522).
    const double x = (i % 200) * 3, y = (i / 200) * 3;
    List->Add({x, y, 0}, {x + 1, y, 0}, {x, y + 1, 0});
  }
  Detector.Render(List);
  EXPECT_GT(Detector.PoolSize(), TBoundaryDetection::InitialPoolSize);
  const auto& b = Detector.Boundary();
  ASSERT_EQ(b.size(), static_cast<size_t>(3 * n));
  // Every segment is a leg or the hypotenuse of one of the triangles: no vertex moved.
  for (const TBDLine& l : b) {
    const double len = std::hypot(l.V2.x - l.V1.x, l.V2.y - l.V1.y);
    EXPECT_TRUE(std::abs(len - 1) < 1e-9 || std::abs(len - std::sqrt(2.0)) < 1e-9) << len;
  }
}

} // namespace
