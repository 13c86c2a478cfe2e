// Snapping to ends, midpoints, centres, corners, grid nodes and crossings, and the search
// of edges near the cursor, in parallel and perspective projection.
#include "kernel3d/Camera3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/ParamAnchor.h"
#include "kernel3d/tests/KernelTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// A cube of half size 1 about the origin in a 1024 x 512 window, parallel at scale 1:
// 256 pixels per model unit. Edges are added to the cube.
class SnapScene : public testing::Test {
protected:
  // Pins the projection that At() has built in: the origin falls at window (511.5, 255.5) and 256
  // pixels make one unit. Another window size, scale or move would shift the pixel coordinates
  // used in the tests.
  void SetUp() override
  {
    ds.SetWindowSize(1024, 512);
    box = MakeBox(ds.Model(), {-1, -1, -1}, {1, 1, 1}, "box");
    ds.Camera()->Update();
    ds.SetPerspective(false);
    ds.SetScale(1);
    ds.SetMoveX(0);
    ds.SetMoveY(0);
  }
  // The model point at window position (wx, wy) and depth z.
  static TVector3d At(double wx, double wy, double z = 1) { return {(wx + 0.5) / 256 - 2, 1 - (wy + 0.5) / 256, z}; }
  // SnapDistance goes in as the reach in pixels and comes back as the distance of the hit. Kind is
  // reset to bptGrid, which no test expects back from here, so a value left over from an earlier
  // call can't pass for a result.
  TObject3D* Snap(const TPoint& Cursor, TBindPointTypes Types, double Distance = 10)
  {
    SnapDistance = Distance;
    Kind = bptGrid;
    return ds.FindBindingPoint(Cursor, Pos, Types, SnapDistance, Kind, nullptr, nullptr);
  }

  TDesigner3D ds;
  TTriMesh* box = nullptr;
  TVector3d Pos;
  double SnapDistance = 0;
  TBindPointType Kind = bptGrid;
};

constexpr TBindPointTypes Ends = BindPointBit(bptEnd);
constexpr TBindPointTypes Middles = BindPointBit(bptMiddle);

TEST_F(SnapScene, TheNearestEndWinsAndShrinksTheDistance)
{
  box->Edges()->AddLine(At(500, 200), At(600, 200));
  EXPECT_EQ(Snap({503, 204}, Ends), box);
  EXPECT_NEAR((Pos - At(500, 200)).Length(), 0, 1e-12);
  // The cursor is 3 and 4 pixels off the end at (500, 200), so the distance drops from 10 to 5.
  EXPECT_NEAR(SnapDistance, 5, 1e-9);
  EXPECT_EQ(Kind, bptEnd);
  // The nearest end is 20 pixels away, beyond the reach of 10. A miss leaves the distance as it
  // was passed.
  EXPECT_EQ(Snap({520, 200}, Ends), nullptr);
  EXPECT_EQ(SnapDistance, 10);
}

struct TTieCase {
  const char* Name;
  // Two lines whose offered points fall on the same pixel: the first line's end (or
  // midpoint) at depth Z1, then the second's at Z2.
  bool FirstIsMiddle;
  // The larger z is nearer to the viewer.
  double Z1, Z2;
  bool SecondIsMiddle;
  double ExpectedZ;
  TBindPointType ExpectedKind;
  friend void PrintTo(const TTieCase& c, std::ostream* os) { *os << c.Name; }
};

class SnapTies : public SnapScene, public testing::WithParamInterface<TTieCase> {};

// The nearer point wins whatever the order of adding; at equal depth an end wins over a midpoint.
TEST_P(SnapTies, AreSettledByDepthThenKind)
{
  const TTieCase& c = GetParam();
  // In line mode the cube hides nothing. Otherwise points at depth 0.999, just behind its front
  // face at 1, could be dropped before the tie is judged.
  ds.SetDrawMode(dmLines);
  // Both shapes offer pixel (500, 300): one as the midpoint between x 480 and 520, the other as
  // its upper end. Their remaining ends and midpoint are at least 18 pixels from the cursor,
  // outside the reach of 10, so only the intended pair competes.
  auto offer = [&](bool middle, double z) {
    if (middle) {
      box->Edges()->AddLine(At(480, 300, z), At(520, 300, z));
    } else {
      box->Edges()->AddLine(At(500, 300, z), At(500, 400, z));
    }
  };
  offer(c.FirstIsMiddle, c.Z1);
  offer(c.SecondIsMiddle, c.Z2);
  ASSERT_EQ(Snap({502, 300}, TBindPointTypes(Ends | Middles)), box);
  EXPECT_NEAR(Pos.z, c.ExpectedZ, 1e-12);
  EXPECT_EQ(Kind, c.ExpectedKind);
}

// The last case shows that depth outranks kind: a midpoint only 0.001 nearer beats an end.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnapTies,
    testing::Values(TTieCase{"NearerSecondWins", false, 0.999, 1, false, 1, bptEnd},
                    TTieCase{"NearerFirstStays", false, 1, 0.999, false, 1, bptEnd},
                    TTieCase{"EndBeatsMiddleAtEqualDepth", true, 1, 1, false, 1, bptEnd},
                    TTieCase{"MiddleDoesNotDisplaceEnd", false, 1, 1, true, 1, bptEnd},
                    TTieCase{"NearerMiddleBeatsEnd", false, 0.999, 1, true, 1, bptMiddle}),
    [](const testing::TestParamInfo<TTieCase>& i) { return std::string(i.param.Name); });

TEST_F(SnapScene, HiddenPointsAndFilteredPointsAreNotTaken)
{
  box->Edges()->AddPoint(At(300, 300, -1));
  // 20 pixels from the cursor, so it is out of reach until the search below widens the distance to
  // 30.
  box->Edges()->AddPoint(At(320, 300, 1));
  const TBindPointTypes centres = BindPointBit(bptCenter);
  // The point on the back face is hidden by the cube.
  EXPECT_EQ(Snap({300, 300}, centres), nullptr);
  ds.SetDrawMode(dmLines);
  EXPECT_EQ(Snap({300, 300}, centres), box);
  // A point edge is found through the centre bit but reported as an end.
  EXPECT_EQ(Kind, bptEnd);
  double distance = 30;
  TBindPointType kind = bptEnd;
  const T3DPointFilter onlyFront = [](const TVector3d& p) { return p.z > 0; };
  // Both points are now within reach. The filter rejects the one exactly under the cursor, at z =
  // -1, so the farther one at z = 1 is taken.
  ASSERT_EQ(ds.FindBindingPoint({300, 300}, Pos, centres, distance, kind, nullptr, onlyFront), box);
  EXPECT_NEAR(Pos.z, 1, 1e-12);
}

TEST_F(SnapScene, ALineSeenEndOnOffersNoMidpoint)
{
  ds.SetDrawMode(dmLines);
  // Both ends fall on pixel (400, 100), and so would the midpoint. The line has no length on
  // screen and is passed over, while the 20-pixel line added next does offer its midpoint there.
  box->Edges()->AddLine(At(400, 100, 1), At(400, 100, 0.5));
  EXPECT_EQ(Snap({400, 100}, Middles), nullptr);
  box->Edges()->AddLine(At(390, 100, 1), At(410, 100, 1));
  EXPECT_EQ(Snap({400, 100}, Middles), box);
  EXPECT_EQ(Kind, bptMiddle);
}

TEST_F(SnapScene, CornersArcsAndCircles)
{
  // The corner (1, 1, 1) lies at window (767.5, -0.5), about 2 pixels from the cursor. Like a
  // point edge, it is reported as bptEnd.
  EXPECT_EQ(Snap({766, 1}, BindPointBit(bptCorner)), box);
  EXPECT_NEAR((Pos - TVector3d(1, 1, 1)).Length(), 0, 1e-12);
  EXPECT_EQ(Kind, bptEnd);
  T3DArcEdge* arc = box->Edges()->AddArc();
  arc->SetCenter(At(600, 300));
  arc->SetNormal(ZAxis);
  // A half circle of 50 pixels: the first and last vertices are its ends, and the middle one is
  // where the midpoint is expected.
  arc->AddVertex(At(650, 300));
  arc->AddVertex(At(600, 250));
  arc->AddVertex(At(550, 300));
  EXPECT_EQ(Snap({601, 252}, Middles), box);
  EXPECT_NEAR((Pos - At(600, 250)).Length(), 0, 1e-12);
  EXPECT_EQ(Snap({598, 299}, BindPointBit(bptCenter)), box);
  EXPECT_EQ(Kind, bptCenter);
  EXPECT_EQ(Snap({552, 300}, Ends), box);
  EXPECT_NEAR((Pos - At(550, 300)).Length(), 0, 1e-12);
}

TEST_F(SnapScene, GridNodesComeWithEndsOnly)
{
  // Nodes start at -0.5 and step by 0.25, so (0.25, 0) is three steps along the first direction
  // and two along the second.
  T3DGridEdge* grid = box->Edges()->AddGrid({-0.5, -0.5, 1}, {1, 0, 0}, {0, 1, 0}, 0.25, 0.25);
  grid->SetCount1(4);
  grid->SetCount2(4);
  // The grid bit alone does not bring these nodes; they are offered under the end bit.
  EXPECT_EQ(Snap({575, 256}, BindPointBit(bptGrid)), nullptr);
  ASSERT_EQ(Snap({575, 256}, Ends), box);
  // The node (0.25, 0) lies at window x 575.5.
  EXPECT_NEAR((Pos - TVector3d(0.25, 0, 1)).Length(), 0, 1e-12);
  // Beyond the last node nothing.
  EXPECT_EQ(Snap({780, 256}, Ends), nullptr);
}

TEST_F(SnapScene, TheAnchorRemembersTheObject)
{
  box->Edges()->AddLine(At(500, 200), At(600, 200));
  TParamAnchor anchor(box);
  double distance = 10;
  TBindPointType kind = bptEnd;
  ASSERT_EQ(ds.FindBindingPoint({500, 200}, Pos, Ends, distance, kind, &anchor, nullptr), box);
  EXPECT_EQ(anchor.GetObj(), box);
  EXPECT_EQ(anchor.GetClone(), nullptr);
}

TEST_F(SnapScene, CrossingsOfLines)
{
  ds.SetDrawMode(dmLines);
  box->Edges()->AddLine(At(400, 200), At(500, 300));
  // Halfway along, this line is at depth 0.75 while the first stays at 1, so they cross on screen
  // at (450, 250) without touching in space.
  box->Edges()->AddLine(At(400, 300), At(500, 200, 0.5));
  TVector3d p;
  T3DEdge* edge = nullptr;
  // The second line lies deeper where they cross on screen: only skew lines meet.
  ASSERT_TRUE(ds.FindEdgeIntPoint({452, 250}, false, p, edge, 10));
  // True with an edge set means that only a point on that edge was found. A real crossing leaves
  // the edge null.
  EXPECT_NE(edge, nullptr);
  ASSERT_TRUE(ds.FindEdgeIntPoint({452, 250}, true, p, edge, 10));
  EXPECT_EQ(edge, nullptr);
  EXPECT_NEAR((p - At(450, 250)).Length(), 0, 1e-9);
  // A negative distance means 12 pixels.
  EXPECT_TRUE(ds.FindEdgeIntPoint({461, 250}, true, p, edge, -1));
  EXPECT_EQ(edge, nullptr);
  // The crossing is out of reach, but the lines pass about 11 / sqrt(2) = 7.8 pixels away, so one
  // of them is returned instead.
  EXPECT_TRUE(ds.FindEdgeIntPoint({461, 250}, true, p, edge, 10));
  EXPECT_NE(edge, nullptr);
}

TEST_F(SnapScene, SnappingToACrossingReportsTheModel)
{
  ds.SetDrawMode(dmLines);
  box->Edges()->AddLine(At(400, 200), At(500, 300));
  box->Edges()->AddLine(At(400, 300), At(500, 200));
  // A crossing is reported with the model as its object, even though both lines belong to the box.
  EXPECT_EQ(Snap({452, 251}, BindPointBit(bptIntersection)), ds.Model());
  EXPECT_EQ(Kind, bptIntersection);
  EXPECT_NEAR((Pos - At(450, 250)).Length(), 0, 1e-9);
}

TEST_F(SnapScene, CircleFaceOnCrossesALineWithSkewLines)
{
  ds.SetDrawMode(dmLines);
  T3DCircleEdge* circle = box->Edges()->AddCircle();
  circle->SetCenter(At(500, 250));
  circle->SetNormal(ZAxis);
  circle->SetRadius(50.0 / 256);
  // Works from the centre, normal and radius, so it comes after they are set.
  circle->Approximate();
  box->Edges()->AddLine(At(400, 250), At(600, 250));
  TVector3d p;
  T3DEdge* edge = nullptr;
  ASSERT_TRUE(ds.FindEdgeIntPoint({548, 251}, true, p, edge, 10));
  EXPECT_EQ(edge, nullptr);
  EXPECT_NEAR((p - At(550, 250)).Length(), 0, 1e-6);
  // Circle and line share the plane z = 1, yet without the skew flag their crossing is not
  // reported and an edge comes back.
  ASSERT_TRUE(ds.FindEdgeIntPoint({548, 251}, false, p, edge, 10));
  EXPECT_NE(edge, nullptr);
}

struct TEdgeCase {
  const char* Name;
  TPoint Cursor;
  double Distance;
  bool Found;
  // Can be 0 while Found is true: an edge in the tie band is returned but not listed.
  size_t Listed;
  friend void PrintTo(const TEdgeCase& c, std::ostream* os) { *os << c.Name; }
};

class EdgeSearch : public SnapScene, public testing::WithParamInterface<TEdgeCase> {};

TEST_P(EdgeSearch, AcceptsTheTieBandBeyondTheDistance)
{
  const TEdgeCase& c = GetParam();
  T3DEdge* line = box->Edges()->AddLine(At(400, 200), At(500, 200));
  std::vector<T3DEdge*> list;
  EXPECT_EQ(ds.FindEdgeList(ds.Model(), c.Cursor, c.Distance, &list, nullptr, true), c.Found ? line : nullptr);
  EXPECT_EQ(list.size(), c.Listed);
}

// The line lies at y = 200 and the distance is 5. At 3 pixels it is found and listed, at 6 only
// found, at 7 neither. The ends differ: a cursor exactly on the first one finds nothing, on the
// last one it finds the line.
INSTANTIATE_TEST_SUITE_P(Cases, EdgeSearch,
                         testing::Values(TEdgeCase{"Within", {450, 203}, 5, true, 1},
                                         TEdgeCase{"InTheBand", {450, 206}, 5, true, 0},
                                         TEdgeCase{"BeyondTheBand", {450, 207}, 5, false, 0},
                                         TEdgeCase{"OnTheFirstEnd", {400, 200}, 5, false, 0},
                                         TEdgeCase{"OnTheLastEnd", {500, 200}, 5, true, 1}),
                         [](const testing::TestParamInfo<TEdgeCase>& i) { return std::string(i.param.Name); });

TEST_F(SnapScene, InsideTheTieBandTheNearerEdgeWins)
{
  ds.SetDrawMode(dmLines);
  box->Edges()->AddLine(At(400, 200, 0.5), At(500, 200, 0.5));
  T3DEdge* front = box->Edges()->AddLine(At(400, 203, 1), At(500, 203, 1));
  // The back line is 1 pixel away and the front one 2. That difference is inside the tie band, so
  // depth decides.
  EXPECT_EQ(ds.FindEdge({450, 201}, 10, nullptr, false), front);
  // Outside the band the nearer on screen wins.
  T3DEdge* farBack = box->Edges()->AddLine(At(400, 230, 0.5), At(500, 230, 0.5));
  T3DEdge* farFront = box->Edges()->AddLine(At(400, 236, 1), At(500, 236, 1));
  // Here it is 2 pixels against 4, too far apart for a tie, so the back line wins despite its
  // depth.
  EXPECT_EQ(ds.FindEdge({450, 232}, 10, nullptr, false), farBack);
  const T3DEdgeFilter notBack = [&](T3DEdge* e) { return e != farBack; };
  EXPECT_EQ(ds.FindEdge(box, {450, 232}, 10, notBack, false), farFront);
}

TEST_F(SnapScene, PerspectiveClipsSegmentsAtTheNearPlane)
{
  ds.SetPerspective(true);
  ds.SetScale(1);
  ds.SetMoveX(0);
  ds.SetMoveY(0);
  TCamera3D& camera = *ds.Camera();
  const double eye = camera.ViewPosition().z;
  // Keeps eye / 2 beyond the cube's front face at z = 1, so the probe point below lies on the line
  // and before the eye.
  ASSERT_GT(eye, 5);
  // A line from in front of the cube to far behind the eye, on its own always-tested
  // object.
  auto* holder = TObject3D::CreateOwned<TObject3D>(ds.Model());
  holder->SetFlag(o3fLayer, true);
  // The far end is behind the eye, where a plain projection would mirror it. The line is found
  // only if it is cut at the near plane first.
  T3DEdge* line = holder->Edges()->AddLine({0.5, 0.2, 1}, {0.5, 0.2, 3 * eye});
  const TPoint cursor = ds.ModelCoordToScreen({0.5, 0.2, eye / 2});
  EXPECT_EQ(ds.FindEdge(cursor, 3, nullptr, false), line);
  // Snapping in perspective: the end in front.
  box->Edges()->AddLine({0.5, 0.5, 1}, {-0.5, 0.5, 1});
  const TPoint end = ds.ModelCoordToScreen({0.5, 0.5, 1});
  ASSERT_EQ(Snap(end, Ends), box);
  EXPECT_NEAR((Pos - TVector3d(0.5, 0.5, 1)).Length(), 0, 1e-12);
  // Arcs and circles give no crossings in perspective.
  T3DCircleEdge* circle = box->Edges()->AddCircle();
  circle->SetCenter({0, 0, 1});
  circle->SetNormal(ZAxis);
  circle->SetRadius(0.3);
  circle->Approximate();
  box->Edges()->AddLine({-1, 0, 1}, {1, 0, 1});
  // Line and circle really do meet here, so the edge returned below is not for want of a crossing.
  const TPoint onCircle = ds.ModelCoordToScreen({0.3, 0, 1});
  TVector3d p;
  T3DEdge* edge = nullptr;
  EXPECT_TRUE(ds.FindEdgeIntPoint(onCircle, true, p, edge, 10));
  EXPECT_NE(edge, nullptr);
}

}  // namespace
