/*
 * Feeds contours to TGLUTriangulator and judges the resulting triangles by count, area, turning
 * direction and edge flags, so the way a figure is cut up may change without breaking a test. The
 * helpers come first: some build contours, the others reduce a contour or a triangle list to
 * values that can be compared, such as an area or a set of rounded edges. Tests on the fixture
 * triangulate into a list made for a mesh inside a designer's model, while the standalone ones
 * pass no mesh at all. Expected areas and counts follow from the geometry of each figure.
 */
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/GLUTriangulator.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const TVector3d Up{0, 0, 1};

TVectorList Contour(const std::vector<TVector3d>& Points)
{
  TVectorList l;
  for (const TVector3d& p : Points) {
    l.Add(p);
  }
  return l;
}

// Both orders start at (x1, y1). The default order is counter-clockwise about +z only while x1 <
// x2 and y1 < y2, so callers pass the lower corner first.
TVectorList Rect(double x1, double y1, double x2, double y2, bool Clockwise = false)
{
  if (Clockwise) {
    return Contour({{x1, y1, 0}, {x1, y2, 0}, {x2, y2, 0}, {x2, y1, 0}});
  }
  return Contour({{x1, y1, 0}, {x2, y1, 0}, {x2, y2, 0}, {x1, y2, 0}});
}

// Signed area about +z: positive when the triangle turns counter-clockwise.
double SignedArea(const T3DTriangle& t)
{
  // Half the z part of the cross product of sides 1-2 and 1-3; the z coordinates are ignored. For
  // (0,0), (4,0), (0,3) it is (4 * 3 - 0 * 0) / 2 = 6, and swapping two vertices gives -6.
  return ((t.Vertex2.x - t.Vertex1.x) * (t.Vertex3.y - t.Vertex1.y) -
          (t.Vertex3.x - t.Vertex1.x) * (t.Vertex2.y - t.Vertex1.y)) / 2;
}

// Checks the sign of each triangle while summing, because a turned-over triangle could otherwise
// cancel an overlapping one and leave the total right. The check does not stop the loop, and an
// empty list gives 0.
double TotalArea(const TTriangleList& l)
{
  double a = 0;
  for (int i = 0; i < l.Count(); ++i) {
    const double s = SignedArea(*l.GetTriangle(i));
    EXPECT_GT(s, 0) << "triangle " << i << " is degenerate or turned over";
    a += s;
  }
  return a;
}

// Holds for contours that do not cross themselves. The index modulo the count joins the last point
// to the first, and the absolute value makes the direction irrelevant.
double ShoelaceArea(const TVectorList& c)
{
  double a = 0;
  for (int i = 0; i < c.Count(); ++i) {
    const TVector3d p = c.GetItem(i), q = c.GetItem((i + 1) % c.Count());
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a) / 2;
}

using TPointKey = std::pair<long long, long long>;
using TEdgeKey = std::pair<TPointKey, TPointKey>;

TPointKey Key(const TVector3d& p) { return {std::llround(p.x * 1000), std::llround(p.y * 1000)}; }

// The smaller key goes first, so an edge shared by two triangles, which run along it in opposite
// directions, has one key.
TEdgeKey EdgeKey(const TVector3d& a, const TVector3d& b)
{
  TPointKey ka = Key(a), kb = Key(b);
  return ka < kb ? TEdgeKey{ka, kb} : TEdgeKey{kb, ka};
}

// Being a set, the result tells which edges are flagged but not how many triangles flag them.
std::set<TEdgeKey> FlaggedEdges(const TTriangleList& l)
{
  std::set<TEdgeKey> r;
  for (int i = 0; i < l.Count(); ++i) {
    const T3DTriangle& t = *l.GetTriangle(i);
    if (t.Edge12) {
      r.insert(EdgeKey(t.Vertex1, t.Vertex2));
    }
    if (t.Edge23) {
      r.insert(EdgeKey(t.Vertex2, t.Vertex3));
    }
    if (t.Edge31) {
      r.insert(EdgeKey(t.Vertex3, t.Vertex1));
    }
  }
  return r;
}

std::set<TEdgeKey> ContourEdges(const TVectorList& c)
{
  std::set<TEdgeKey> r;
  for (int i = 0; i < c.Count(); ++i) {
    r.insert(EdgeKey(c.GetItem(i), c.GetItem((i + 1) % c.Count())));
  }
  return r;
}

// Vertices of the triangles that are none of the given points: the crossings.
size_t CombinedVertexCount(const TTriangleList& l, const std::vector<TVectorList>& Input)
{
  std::set<TPointKey> in, made;
  for (const TVectorList& c : Input) {
    for (int i = 0; i < c.Count(); ++i) {
      in.insert(Key(c.GetItem(i)));
    }
  }
  for (int i = 0; i < l.Count(); ++i) {
    const T3DTriangle& t = *l.GetTriangle(i);
    for (const TVector3d* v : {&t.Vertex1, &t.Vertex2, &t.Vertex3}) {
      // Several triangles meet at a crossing, so the new points go into a set and count once each.
      if (!in.count(Key(*v))) {
        made.insert(Key(*v));
      }
    }
  }
  return made.size();
}

// Counter-clockwise from (r, 0); the first point is not repeated at the end.
TVectorList RegularPolygon(int n, double r)
{
  TVectorList l;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    l.Add(r * std::cos(a), r * std::sin(a), 0);
  }
  return l;
}

// The order of the members matters: the mesh is created in the model of DS, and the list is built
// on the mesh. The cast gives the null material a pointer type for choosing the constructor.
class Triangulator : public testing::Test {
protected:
  TDesigner3D DS;
  TTriMesh* Mesh = TObject3D::CreateOwned<TTriMesh>(DS.Model());
  TGLUTriangulator* List = new TGLUTriangulator(Mesh, static_cast<TMaterial*>(nullptr));
};

TEST_F(Triangulator, SquareGivesTwoTrianglesWithOuterEdgesFlagged)
{
  const TVectorList square = Rect(0, 0, 10, 10);
  List->Triangulate(square, Up);
  // Stops the test here on a wrong count, since the loop below dereferences triangles 0 and 1.
  ASSERT_EQ(List->Count(), 2);
  EXPECT_DOUBLE_EQ(TotalArea(*List), 100);
  // The four sides are marked, the diagonal is not.
  EXPECT_EQ(FlaggedEdges(*List), ContourEdges(square));
  for (int i = 0; i < 2; ++i) {
    const T3DTriangle& t = *List->GetTriangle(i);
    for (const TVector3d* n : {&t.Normal, &t.Normal1, &t.Normal2, &t.Normal3}) {
      EXPECT_TRUE(VectorsEqualExact(*n, Up));
    }
    // With the normal along +z the texture coordinates are the plain x and y of the vertex,
    // compared without tolerance.
    EXPECT_EQ(t.TexCoord1.x, t.Vertex1.x);
    EXPECT_EQ(t.TexCoord1.y, t.Vertex1.y);
    EXPECT_EQ(t.TexCoord2.x, t.Vertex2.x);
    EXPECT_EQ(t.TexCoord2.y, t.Vertex2.y);
    EXPECT_EQ(t.TexCoord3.x, t.Vertex3.x);
    EXPECT_EQ(t.TexCoord3.y, t.Vertex3.y);
  }
}

struct TContourCase {
  std::string Name;
  TVectorList Points;
  int Triangles;
  double Area;
  friend void PrintTo(const TContourCase& c, std::ostream* os) { *os << c.Name; }
};

class OneContour : public Triangulator, public testing::WithParamInterface<TContourCase> {};

TEST_P(OneContour, GivesTheExpectedTriangles)
{
  const TContourCase& c = GetParam();
  List->Triangulate(c.Points, Up);
  EXPECT_EQ(List->Count(), c.Triangles);
  // The tolerance grows with the area but does not drop below 1e-6, which keeps the case of area 0
  // usable.
  EXPECT_NEAR(TotalArea(*List), c.Area, 1e-6 * std::max(1.0, c.Area));
}

// A simple polygon of n distinct points gives n - 2 triangles, so 5000 points give 4998. The
// repeated closing point adds nothing, and two points give an empty list instead of an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneContour,
    testing::Values(
        TContourCase{"LastRepeatsFirst", Contour({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {0, 0, 0}}), 1, 6},
        TContourCase{"TwoPoints", Contour({{0, 0, 0}, {4, 0, 0}}), 0, 0},
        TContourCase{"ClockwiseSquare", Rect(0, 0, 2, 2, true), 2, 4},
        TContourCase{"Polygon5000", RegularPolygon(5000, 100), 4998, ShoelaceArea(RegularPolygon(5000, 100))},
        TContourCase{"Polygon2001", RegularPolygon(2001, 50), 1999, ShoelaceArea(RegularPolygon(2001, 50))}),
    [](const testing::TestParamInfo<TContourCase>& i) { return i.param.Name; });

// The parameter turns the hole's contour round; both directions must give the same ring, because
// the winding rule counts enclosing contours and not their direction.
class RingWithHole : public Triangulator, public testing::WithParamInterface<bool> {};

TEST_P(RingWithHole, CoversTheRingOnly)
{
  const std::vector<TVectorList> ring{Rect(0, 0, 4, 4), Rect(1, 1, 3, 3, GetParam())};
  List->Triangulate(ring, Up);
  EXPECT_NEAR(TotalArea(*List), 12, 1e-9);
  for (int i = 0; i < List->Count(); ++i) {
    const T3DTriangle& t = *List->GetTriangle(i);
    // The area alone could come right with a triangle misplaced, so the centroid of each one is
    // also tested against the hole.
    const TVector3d c = (t.Vertex1 + t.Vertex2 + t.Vertex3) * (1.0 / 3);
    EXPECT_FALSE(c.x > 1 && c.x < 3 && c.y > 1 && c.y < 3) << "triangle " << i << " lies in the hole";
  }
  std::set<TEdgeKey> sides = ContourEdges(ring[0]);
  sides.merge(ContourEdges(ring[1]));
  EXPECT_EQ(FlaggedEdges(*List), sides);
}

INSTANTIATE_TEST_SUITE_P(HoleDirection, RingWithHole, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "Clockwise" : "CounterClockwise");
                         });

// 20 horizontal and 20 vertical strips cross in 1600 points; the odd winding rule makes
// every crossing square a hole.
std::vector<TVectorList> CrossingStrips()
{
  std::vector<TVectorList> r;
  for (int i = 0; i < 20; ++i) {
    // Each strip is 42 long and 1 wide. A horizontal and a vertical one meet in 4 points, which
    // makes 20 * 20 * 4 = 1600.
    r.push_back(Rect(-1, 2 * i, 41, 2 * i + 1));
    r.push_back(Rect(2 * i, -1, 2 * i + 1, 41));
  }
  return r;
}

TEST_F(Triangulator, ManyCrossingsAreCombinedWithoutLimit)
{
  const std::vector<TVectorList> strips = CrossingStrips();
  List->Triangulate(strips, Up);
  EXPECT_EQ(CombinedVertexCount(*List, strips), 1600u);
  // The 40 strips cover 1680 in sum. Each of the 400 unit squares where two overlap is counted
  // twice there and is a hole here, so 800 goes off and 880 remains.
  EXPECT_NEAR(TotalArea(*List), 2 * 20 * 42 - 2 * 400, 1e-4);
  // The same list takes another polygon of as many crossings.
  const int first = List->Count();
  List->Triangulate(strips, Up);
  // A second call appends to the list and leaves the earlier triangles in place.
  EXPECT_EQ(List->Count(), 2 * first);
}

TEST_F(Triangulator, SelfCrossingContourIsCombinedAtEveryCrossing)
{
  // The star polygon {301/2}: every edge crosses its two neighbours.
  TVectorList star;
  // Each step goes two points on; as 301 is odd, the path visits all 301 points before it closes.
  for (int i = 0; i < 301; ++i) {
    const double a = 2 * std::numbers::pi * 2 * i / 301;
    star.Add(100 * std::cos(a), 100 * std::sin(a), 0);
  }
  List->Triangulate(star, Up);
  // Each of the 301 edges has 2 crossings and each crossing belongs to 2 edges, hence 301 new
  // points.
  EXPECT_GE(CombinedVertexCount(*List, {star}), 301u);
  // The odd rule leaves the points of the star and drops the doubly enclosed core.
  const double area = TotalArea(*List);
  EXPECT_GT(area, 0);
  EXPECT_LT(area, ShoelaceArea(RegularPolygon(301, 100)));
}

TEST(TriangulatorAlone, ListWithoutMeshTriangulatesToo)
{
  TGLUTriangulator list(nullptr, static_cast<TMaterial*>(nullptr));
  list.Triangulate(Rect(0, 0, 1, 2), Up);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_DOUBLE_EQ(TotalArea(list), 2);
}

TEST(TriangulatorAlone, PointsBeyondTheModelsLimitsAreRefused)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One bad coordinate per contour: NaN in y, a z beyond the limit, an infinite x. A refused
  // contour must leave the list empty.
  const TVectorList damaged[] = {
      Contour({{0, 0, 0}, {1, nan, 0}, {1, 1, 0}}),
      Contour({{0, 0, 0}, {1, 0, 0}, {1, 1, 2 * ModelCoordinateLimit}}),
      Contour({{-std::numeric_limits<double>::infinity(), 0, 0}, {1, 0, 0}, {1, 1, 0}}),
  };
  for (const TVectorList& c : damaged) {
    TGLUTriangulator list(nullptr, static_cast<TMaterial*>(nullptr));
    EXPECT_THROW(list.Triangulate(c, Up), E3DError);
    EXPECT_EQ(list.Count(), 0);
  }
  TGLUTriangulator list(nullptr, static_cast<TMaterial*>(nullptr));
  EXPECT_THROW(list.Triangulate(Rect(0, 0, 1, 2), TVector3d(0, 0, nan)), E3DError);
  // A coordinate equal to the limit is still accepted, and the list works on after the refused
  // normal.
  list.Triangulate(Rect(0, 0, ModelCoordinateLimit, 1), Up);
  EXPECT_EQ(list.Count(), 2);
}

} // namespace
