// Immediate drawing reaches the renderer through its hooks.
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/CSGTree.h"
#include "kernel3d/DirectDraw.h"
#include "kernel3d/RandomGenerator.h"
#include "kernel3d/tests/RecordingRenderer.h"

#include <gtest/gtest.h>

namespace {

// Reduces the record to the bare call names, so one comparison checks both which hooks ran and in
// what order.
std::vector<std::string> Names(const TRecordingRenderer& RD)
{
  std::vector<std::string> n;
  for (const auto& c : RD.Calls) {
    n.push_back(c.Name);
  }
  return n;
}

TEST(DirectDraw, ColoursSizesAndSwitchesGoToTheirHooks)
{
  // The renderer is declared before the drawer in these tests, so it outlives the drawer that
  // holds its address.
  TRecordingRenderer RD;
  TDirectDraw gl(&RD);
  gl.SetGLColor(0x123456, 0.25);
  gl.Color3f(0, 0, 1);
  gl.Color3f(1, 0.5f, 0);
  gl.PointSize(4);
  gl.LineWidth(2.5);
  gl.SetDepthTest(false);
  gl.SetLighting(false);
  SetGLColor(&RD, 0xABCDEF, 1);
  // Stops the test on a mismatch, because the lines below index into Calls and rely on these eight
  // entries.
  ASSERT_EQ(Names(RD), (std::vector<std::string>{"Color", "Color", "Color", "PointSize", "LineWidth", "DepthOff",
                                                  "LightOff", "Color"}));
  EXPECT_EQ(RD.Calls[0].Color, 0x123456);
  // The hook receives one minus the given value: 0.25 arrives as 0.75, and the 1 passed to the
  // free function below arrives as 0.
  EXPECT_DOUBLE_EQ(RD.Calls[0].Value, 0.75);
  EXPECT_EQ(RD.Calls[1].Color, 0xFF0000);
  // Red sits in the lowest byte and blue in the highest. Half of 255 is 127.5, which comes out as
  // 0x80, so (1, 0.5, 0) becomes 0x0080FF.
  EXPECT_EQ(RD.Calls[2].Color, 0x0080FF);
  EXPECT_DOUBLE_EQ(RD.Calls[3].Value, 4);
  EXPECT_DOUBLE_EQ(RD.PointSize(), 4);
  EXPECT_DOUBLE_EQ(RD.Calls[4].Value, 2.5);
  EXPECT_DOUBLE_EQ(RD.Calls[7].Value, 0);
}

struct TPrimitiveCase {
  const char* Name;
  TDirectPrimitive Kind;
  int Vertices;
  const char* Call;
  int Points;  // handed to the renderer; 0: no call
};

void PrintTo(const TPrimitiveCase& c, std::ostream* os) { *os << c.Name; }

class DirectDrawPrimitive : public testing::TestWithParam<TPrimitiveCase> {};

TEST_P(DirectDrawPrimitive, VerticesBecomePointsOrSegmentPairs)
{
  const TPrimitiveCase& c = GetParam();
  TRecordingRenderer RD;
  TDirectDraw gl(&RD);
  gl.Begin(c.Kind);
  for (int i = 0; i < c.Vertices; ++i) {
    // Each vertex differs from the others, so the closing point of a loop can be told from its
    // neighbours.
    gl.Vertex3d(i, 2 * i, 0);
  }
  gl.End();
  // With too few vertices for a single point or segment, the hook is not called at all, not even
  // with a count of zero.
  if (c.Points == 0) {
    EXPECT_TRUE(RD.Calls.empty());
    return;
  }
  ASSERT_EQ(RD.Calls.size(), 1u);
  EXPECT_EQ(RD.Calls[0].Name, c.Call);
  EXPECT_EQ(RD.Calls[0].Points, c.Points);
  // The closing segment must end where the loop began, at vertex 0, which is the origin.
  if (c.Kind == dpLineLoop) {
    EXPECT_TRUE(VectorsEqual(RD.Calls[0].Vertices.back(), TVector3d(0, 0, 0)));
  }
}

// Segments are handed over as separate pairs. Four strip vertices make 3 segments and so 6 points;
// a loop adds the closing segment and reaches 8. Five dpLines vertices make two pairs, and the
// fifth is left out.
INSTANTIATE_TEST_SUITE_P(Table, DirectDrawPrimitive,
                         testing::Values(TPrimitiveCase{"Points", dpPoints, 3, "Points", 3},
                                         TPrimitiveCase{"NoPoints", dpPoints, 0, "", 0},
                                         TPrimitiveCase{"Lines", dpLines, 4, "Lines3", 4},
                                         TPrimitiveCase{"LinesOddVertexDropped", dpLines, 5, "Lines3", 4},
                                         TPrimitiveCase{"Strip", dpLineStrip, 4, "Lines3", 6},
                                         TPrimitiveCase{"Loop", dpLineLoop, 4, "Lines3", 8},
                                         TPrimitiveCase{"LoneVertexStrip", dpLineStrip, 1, "", 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DirectDraw, MatrixStepsActBeforeTheCurrentMatrix)
{
  TRecordingRenderer RD;
  {
    // The inner scope ends the drawer's life before the checks, so its destructor has already
    // restored the matrices.
    TDirectDraw gl(&RD);
    gl.PushMatrix();
    gl.Translated(10, 0, 0);
    gl.Rotated(90, 0, 0, 1);
    gl.Scalef(2, 2, 2);
    gl.Begin(dpPoints);
    gl.Vertex3f(1, 0, 0);
    gl.End();
    // Left pushed on purpose: the drawer pops it.
  }
  ASSERT_EQ(RD.Calls.size(), 1u);
  // Scaled, then turned, then moved: (1, 0, 0) -> (2, 0, 0) -> (0, 2, 0) -> (10, 2, 0).
  const TVector3d p = TransformPoint(RD.Calls[0].Vertices[0], RD.Calls[0].Matrix);
  EXPECT_NEAR(p.x, 10, 1e-9);
  EXPECT_NEAR(p.y, 2, 1e-9);
  EXPECT_NEAR(p.z, 0, 1e-9);
  // No saved matrix is left over, and the translation by 10 is gone from the current matrix;
  // without the drawer's pop the last check would find 10.
  EXPECT_TRUE(RD.Saved.empty());
  EXPECT_NEAR(RD.TextMatrix[3][0], 0, 1e-12);
}

TEST(DirectDraw, UnbalancedCallsAreRefused)
{
  TRecordingRenderer RD;
  TDirectDraw gl(&RD);
  EXPECT_THROW(gl.End(), E3DError);
  EXPECT_THROW(gl.Vertex3d(0, 0, 0), E3DError);
  EXPECT_THROW(gl.PopMatrix(), E3DError);
  // One Begin is accepted and left open, so that the second one is refused for nesting and not for
  // its kind.
  gl.Begin(dpLines);
  EXPECT_THROW(gl.Begin(dpLines), E3DError);
}

TEST(DirectDraw, TheBoxOfATreeNodeIsTwelveBlueEdgesWithoutDepthTestAndLighting)
{
  TRandomGenerator random;
  TCSG3DTriangle t(nullptr);
  // The corners span 4 by 2 by 3, three different extents, so an edge drawn along the wrong axis
  // changes the total length.
  t.SetVertices(TVector3d(0, 0, 0), TVector3d(4, 0, 0), TVector3d(0, 2, 3));
  t.CalcNormal();
  t.CalcSize();
  TCSGKDTree tree(random, std::vector<TCSG3DTriangle*>{&t});
  TRecordingRenderer RD;
  DrawNodeBox(&RD, &tree);
  ASSERT_EQ(Names(RD), (std::vector<std::string>{"DepthOff", "LightOff", "Color", "Lines3", "LightOn", "DepthOn"}));
  EXPECT_EQ(RD.Calls[2].Color, 0xFF0000);
  // Twelve edges of two points each, read below as consecutive pairs.
  ASSERT_EQ(RD.Calls[3].Points, 24);
  double length = 0;
  for (size_t i = 0; i < 24; i += 2) {
    length += VectorDistance(RD.Calls[3].Vertices[i], RD.Calls[3].Vertices[i + 1]);
  }
  // Four edges of each extent, the box enlarged by Eps on every side.
  EXPECT_NEAR(length, 4 * (4.002 + 2.002 + 3.002), 1e-9);
}

}  // namespace
