/*
 * Feeds flat contours to a polygon tessellator and checks the triangles that come back by count,
 * total area and outline flags. Contours go in between BeginPolygon and EndPolygon, and the vertex
 * and triangle lists are read after the polygon is closed. Areas and edge flags are compared
 * instead of exact triangles, so the tests do not depend on how a shape is cut up. Tests that
 * expect or rule out messages create an answerer first and read the texts it collected. The last
 * test covers the growth steps and limit of the triangle list.
 */
#include "draft2d/furniture2d/MeshPanel.h"
#include "services/DialogAnswerer.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

using namespace Triangle3D;

namespace {

void Contour(TMeshPanel& M, const std::vector<std::pair<double, double>>& Pts)
{
  M.BeginContour();
  for (auto [x, y] : Pts)
    M.AddContourVertex({x, y, 0});
  M.EndContour();
}

// Half the cross product of two edges, so the sign follows the turning direction. The tests sum
// absolute values because triangles may come out turned either way.
double Area(const TMeshPanel& M, const TSTriangle& T)
{
  const TSVector& a = *M.GetVertex(T.V1);
  const TSVector& b = *M.GetVertex(T.V2);
  const TSVector& c = *M.GetVertex(T.V3);
  return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// How often each undirected edge between vertex positions is flagged as outline.
std::map<std::pair<int, int>, int> FlaggedEdges(const TMeshPanel& M)
{
  // The key holds the smaller index first, so an edge met as 3 to 0 in one triangle and 0 to 3 in
  // another lands in the same entry.
  std::map<std::pair<int, int>, int> r;
  for (int i = 0; i < M.TriangleCount(); ++i) {
    const TSTriangle& t = *M.GetTriangle(i);
    const int v[3] = {t.V1, t.V2, t.V3};
    for (int k = 0; k < 3; ++k)
      if (t.VState & (1 << k)) {
        // Bit k of VState belongs to the edge from corner k to the next corner, with corner 2
        // wrapping round to corner 0.
        const int a = v[k], b = v[(k + 1) % 3];
        r[{std::min(a, b), std::max(a, b)}]++;
      }
  }
  return r;
}

TEST(MeshPanel, ASquareGivesTwoTrianglesWithItsFourOutlineEdgesFlaggedOnce)
{
  TDialogAnswerer answerer;
  TMeshPanel m;
  m.BeginPolygon();
  Contour(m, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  m.EndPolygon();
  EXPECT_FALSE(m.InProgress());
  ASSERT_EQ(2, m.TriangleCount());
  EXPECT_EQ(4, m.VertexCount());
  double area = 0;
  for (int i = 0; i < 2; ++i)
    area += std::fabs(Area(m, *m.GetTriangle(i)));
  EXPECT_NEAR(100, area, 1e-9);
  const auto flagged = FlaggedEdges(m);
  // The diagonal shared by the two triangles must not appear here, and a count of 2 would mean
  // that both neighbours claim the same outline edge.
  const std::map<std::pair<int, int>, int> want{{{0, 1}, 1}, {{1, 2}, 1}, {{2, 3}, 1}, {{0, 3}, 1}};
  EXPECT_EQ(want, flagged);
  EXPECT_TRUE(answerer.Messages.empty());
}

TEST(MeshPanel, ASquareWithAHoleGivesEightTrianglesNoneInTheHole)
{
  TMeshPanel m;
  m.BeginPolygon();
  Contour(m, {{0, 0}, {30, 0}, {30, 30}, {0, 30}});
  Contour(m, {{10, 10}, {10, 20}, {20, 20}, {20, 10}});
  m.EndPolygon();
  // Eight corners and one hole give 8 + 2 * 1 - 2 = 8 triangles.
  ASSERT_EQ(8, m.TriangleCount());
  double area = 0;
  for (int i = 0; i < m.TriangleCount(); ++i) {
    const TSTriangle& t = *m.GetTriangle(i);
    area += std::fabs(Area(m, t));
    const TSVector& a = *m.GetVertex(t.V1);
    const TSVector& b = *m.GetVertex(t.V2);
    const TSVector& c = *m.GetVertex(t.V3);
    // No triangle may cross the hole's border, so testing the centroid is enough to tell whether a
    // triangle lies in the hole.
    const double cx = (a.x + b.x + c.x) / 3, cy = (a.y + b.y + c.y) / 3;
    EXPECT_FALSE(cx > 10 && cx < 20 && cy > 10 && cy < 20) << i;
  }
  EXPECT_NEAR(900 - 100, area, 1e-9);
  // Four outer edges and four hole edges; the inner cuts between them must stay unflagged.
  EXPECT_EQ(8u, FlaggedEdges(m).size());
}

TEST(MeshPanel, OverlappingContoursAppendCombinedVerticesAfterTheGivenOnes)
{
  TMeshPanel m;
  m.BeginPolygon();
  Contour(m, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  Contour(m, {{5, 5}, {15, 5}, {15, 15}, {5, 15}});
  m.EndPolygon();
  ASSERT_EQ(10, m.VertexCount());
  // The eight given corners keep indices 0 to 7, so the crossing points made by the tessellator
  // start at 8. Their order is left open, hence the check against both positions.
  const TSVector& c1 = *m.GetVertex(8);
  const TSVector& c2 = *m.GetVertex(9);
  auto isCrossing = [](const TSVector& v) {
    return (std::fabs(v.x - 10) < 1e-9 && std::fabs(v.y - 5) < 1e-9) ||
           (std::fabs(v.x - 5) < 1e-9 && std::fabs(v.y - 10) < 1e-9);
  };
  EXPECT_TRUE(isCrossing(c1));
  EXPECT_TRUE(isCrossing(c2));
  // Odd winding: the two squares without their common square.
  double area = 0;
  for (int i = 0; i < m.TriangleCount(); ++i)
    area += std::fabs(Area(m, *m.GetTriangle(i)));
  EXPECT_NEAR(100 + 100 - 2 * 25, area, 1e-9);
}

TEST(MeshPanel, CallsOutsideAPolygonAreIgnoredAndASecondBeginToo)
{
  TMeshPanel m;
  m.AddContourVertex({1, 2, 3});
  m.BeginContour();
  m.EndContour();
  EXPECT_EQ(0, m.VertexCount());
  m.BeginPolygon();
  m.BeginContour();
  m.AddContourVertex({0, 0, 0});
  m.AddContourVertex({4, 0, 0});
  m.BeginPolygon(); // ignored: the vertices go on into the open polygon
  m.AddContourVertex({0, 4, 0});
  m.EndContour();
  m.EndPolygon();
  EXPECT_EQ(3, m.VertexCount());
  EXPECT_EQ(1, m.TriangleCount());
  // 7 is 1 + 2 + 4: in a lone triangle all three edges are outline.
  EXPECT_EQ(7, m.GetTriangle(0)->VState);
  // Results accumulate until cleared.
  m.BeginPolygon();
  Contour(m, {{0, 0}, {1, 0}, {0, 1}});
  m.EndPolygon();
  EXPECT_EQ(2, m.TriangleCount());
  m.ClearData();
  EXPECT_EQ(0, m.TriangleCount());
  EXPECT_EQ(0, m.VertexCount());
}

TEST(MeshPanel, ATessellatorErrorIsShownWithItsOwnText)
{
  TDialogAnswerer answerer;
  {
    TMeshPanel m;
    m.BeginPolygon();
    m.AddContourVertex({0, 0, 0}); // no contour begun
    m.EndPolygon();
  }
  ASSERT_FALSE(answerer.Messages.empty());
  // GLU returns the text as unsigned bytes, so the cast is needed for the string comparison.
  EXPECT_EQ(reinterpret_cast<const char*>(gluErrorString(GLU_TESS_MISSING_BEGIN_CONTOUR)),
            answerer.Messages[0].Text);
}

TEST(MeshPanel, APolygonLeftOpenIsFreedWithTheMesh)
{
  // Run under the sanitizers: the tessellator of an open polygon must not leak.
  auto m = std::make_unique<TMeshPanel>();
  m->BeginPolygon();
  Contour(*m, {{0, 0}, {1, 0}, {0, 1}});
  EXPECT_TRUE(m->InProgress());
  m.reset();
}

TEST(TriangleList, GrowsInStepsAndRefusesBeyondItsLimit)
{
  TDialogAnswerer answerer;
  TTriangleList l;
  l.Add({});
  // Capacity goes 0, 4, 8, 12, 28: steps of 4 at first, then one of 16. Each group of adds below
  // puts in just enough entries to force the next step.
  EXPECT_EQ(4, l.Capacity());
  for (int i = 0; i < 4; ++i)
    l.Add({});
  EXPECT_EQ(8, l.Capacity());
  for (int i = 0; i < 4; ++i)
    l.Add({});
  EXPECT_EQ(12, l.Capacity());
  for (int i = 0; i < 4; ++i)
    l.Add({});
  EXPECT_EQ(28, l.Capacity());
  while (l.Count() < 117491)
    ASSERT_GE(l.Add({nullptr, 1, 2, 3, 0}), 0) << l.Count();
  EXPECT_EQ(117491, l.Capacity());
  EXPECT_TRUE(answerer.Messages.empty());
  // A refused Add returns -1 in place of an index and leaves the count as it was.
  EXPECT_EQ(-1, l.Add({}));
  EXPECT_EQ(117491, l.Count());
  ASSERT_EQ(1u, answerer.Messages.size());
  EXPECT_EQ("Неправильный размер списка", answerer.Messages[0].Text);
  l.SetCapacity(10);
  // A capacity below the current count is refused with a message, so the stored triangles stay.
  // Together with the refused Add and the negative count this makes the three messages expected
  // below.
  EXPECT_EQ(117491, l.Capacity());
  l.SetCount(-1);
  EXPECT_EQ(3u, answerer.Messages.size());
  l.SetCount(5);
  EXPECT_EQ(5, l.Count());
  l.SetCount(8);
  EXPECT_EQ(0, l.Get(7)->V1);
  l.Clear();
  EXPECT_EQ(0, l.Capacity());
}

} // namespace
