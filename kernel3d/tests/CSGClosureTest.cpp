// Closedness of mesh booleans on finely tessellated, turned bodies: every edge of the
// result, cut at the vertices lying on it, has its partner, and the volume does not
// depend on the origin it is taken about.
#include "kernel3d/CSG.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/tests/CSGTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

struct TClosureCase {
  const char* Name;
  // Fills the body and turns it into place.
  std::function<void(TSolidBody*)> MakeA, MakeB;
  double Difference;  // the volume of the subtraction; 0 when only the identities are known
};

void PrintTo(const TClosureCase& c, std::ostream* os) { *os << c.Name; }

void Turn(TSolidBody* Body, const TVector3d& Position, double X, double Y, double Z)
{
  Body->RotateX(X);
  Body->RotateY(Y);
  Body->RotateZ(Z);
  Body->SetPosition(Position);
}

// 29 cells a face side: 10,092 triangles.
auto TurnedBox(const TVector3d& Lo, const TVector3d& Hi, const TVector3d& Position)
{
  return [=](TSolidBody* b) {
    AddGridBox(b->AddTriList(), Lo, Hi, 29);
    Turn(b, Position, 0.31, -0.47, 0.73);
  };
}

// 100 x 51: 10,000 triangles.
auto TurnedSphere(const TVector3d& Centre, double Radius, double X, double Y, double Z)
{
  return [=](TSolidBody* b) {
    AddUVSphere(b->AddTriList(), TVector3d(0, 0, 0), Radius, 100, 51);
    Turn(b, Centre, X, Y, Z);
  };
}

// A box of 12 triangles, turned: its faces are crossed in the middle of single triangles.
auto CoarseBox(const TVector3d& Lo, const TVector3d& Hi, const TVector3d& Position, double X, double Y, double Z)
{
  return [=](TSolidBody* b) {
    AddGridBox(b->AddTriList(), Lo, Hi, 1);
    Turn(b, Position, X, Y, Z);
  };
}

class CSGClosure : public testing::TestWithParam<TClosureCase> {};

// Every function gives a closed result, and the volumes agree with each other: the
// difference and the intersection make up the first body, the union is both bodies
// less the intersection.
TEST_P(CSGClosure, ResultsOfFineTurnedBodiesAreClosed)
{
  const TClosureCase& c = GetParam();
  double volume[3] = {0, 0, 0}, volumeA = 0, volumeB = 0;
  for (TCSGFunction f : {csgfSubstraction, csgfUnion, csgfIntersection}) {
    SCOPED_TRACE(static_cast<int>(f));
    TDesigner3D DS;
    auto* a = TObject3D::CreateOwned<TSolidBody>(DS.Model());
    auto* b = TObject3D::CreateOwned<TSolidBody>(DS.Model());
    c.MakeA(a);
    c.MakeB(b);
    a->SizeChanged();
    b->SizeChanged();
    volumeA = MeshVolume({a});
    volumeB = MeshVolume({b});
    TCSGOperator op;
    op.SetCSGFunction(f);
    op.Operand1()->AddObject(a);
    op.Operand2()->AddObject(b);
    op.Apply();
    ASSERT_GT(a->TriCount() + b->TriCount(), 0);
    const TClosure closure = MeshClosure({a, b});
    EXPECT_EQ(closure.Unpaired, 0u);
    EXPECT_LE(closure.VolumeShift, closure.VolumeShiftAllowed);
    volume[f] = MeshVolume({a, b});
  }
  const double tolerance = 1e-9 * (volumeA + volumeB);
  EXPECT_NEAR(volume[csgfSubstraction] + volume[csgfIntersection], volumeA, tolerance);
  EXPECT_NEAR(volume[csgfUnion], volumeA + volumeB - volume[csgfIntersection], tolerance);
  EXPECT_GT(volume[csgfIntersection], 0.01 * std::min(volumeA, volumeB));
  if (c.Difference > 0) {
    EXPECT_NEAR(volume[csgfSubstraction], c.Difference, 1e-9 * c.Difference);
  }
}

// The two boxes share their turn, so the notch is a box of the first one's frame; their
// cell lines do not meet.
const double Notch = 1000.0 * 1000 * 1000 - (1000 - 503.7) * (1000 - 497.1) * (1000 - 511.3);

INSTANTIATE_TEST_SUITE_P(
    Table, CSGClosure,
    testing::Values(
        TClosureCase{"BoxCorner", TurnedBox({0, 0, 0}, {1000, 1000, 1000}, {12.5, -40.25, 7}),
                     TurnedBox({503.7, 497.1, 511.3}, {1503.7, 1497.1, 1511.3}, {12.5, -40.25, 7}), Notch},
        // A sphere's worth of bites out of another, turned apart.
        TClosureCase{"SphereBite", TurnedSphere({0, 0, 0}, 100, 0.2, 0.1, 0.3),
                     TurnedSphere({61.3, 37.9, -22.1}, 80, -0.7, 1.1, 0.4), 0},
        TClosureCase{"BoxMinusSphere", TurnedBox({0, 0, 0}, {300, 300, 300}, {0, 0, 0}),
                     TurnedSphere({250.4, 180.2, 120.7}, 120, 0.9, -0.3, 0.5), 0},
        // The cut curve closes inside single triangles of the coarse operand.
        TClosureCase{"SphereThroughCoarseFace", CoarseBox({0, 0, 0}, {300, 300, 300}, {0, 0, 0}, 0.2, 0.3, 0.1),
                     TurnedSphere({120.3, 140.1, 291.7}, 40, 0.5, 0.2, -0.4), 0},
        // Round the corner of three coarse faces: the curve crosses their diagonals and
        // the box's edges, so cut points fall on edges shared by two coarse triangles.
        TClosureCase{"SphereRoundCoarseCorner", CoarseBox({0, 0, 0}, {300, 300, 300}, {0, 0, 0}, 0.2, 0.3, 0.1),
                     TurnedSphere({0, 0, 0}, 120, 0.5, 0.2, -0.4), 0},
        TClosureCase{"RodThroughCoarseBox", CoarseBox({0, 0, 0}, {300, 300, 300}, {0, 0, 0}, 0.2, 0.3, 0.1),
                     CoarseBox({-20, -20, -250}, {20, 20, 250}, {140.5, 170.3, 160.2}, 0.15, -0.1, 0.3), 0}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

// A prism over a convex outline (counter-clockwise) between two heights, outward.
void AddPrism(TTriangleList* List, const std::vector<TVector3d>& Outline, double Z0, double Z1)
{
  const size_t n = Outline.size();
  auto at = [&](size_t i, double z) { return TVector3d(Outline[i % n].x, Outline[i % n].y, z); };
  for (size_t i = 0; i < n; ++i) {
    List->Add(at(i, Z0), at(i + 1, Z0), at(i + 1, Z1));
    List->Add(at(i, Z0), at(i + 1, Z1), at(i, Z1));
  }
  for (size_t i = 1; i + 1 < n; ++i) {
    List->Add(at(0, Z1), at(i, Z1), at(i + 1, Z1));
    List->Add(at(0, Z0), at(i + 1, Z0), at(i, Z0));
  }
}

// A bar whose end face holds a convex corner edge of the body it is taken from, half of
// it outside: the end lies against both faces at the corner, in the plane of neither.
TEST(CSGClosureCorner, AnEndFaceThroughAConvexCornerEdge)
{
  TDesigner3D DS;
  auto* a = TObject3D::CreateOwned<TSolidBody>(DS.Model());
  auto* b = TObject3D::CreateOwned<TSolidBody>(DS.Model());
  AddPrism(a->AddTriList(), {{0, 0, 0}, {10, 0, 0}, {8, 10, 0}, {2, 10, 0}}, 0, 10);
  AddGridBox(b->AddTriList(), {4, -1, 4}, {10, 3, 6}, 3);
  a->SizeChanged();
  b->SizeChanged();
  TCSGOperator op;
  op.Operand1()->AddObject(a);
  op.Operand2()->AddObject(b);
  op.Apply();
  EXPECT_TRUE(MeshClosure({a, b}).Closed());
  // The trapezoid's 800 less the bar within it: x from 4 to the slanted side 10 - y / 5,
  // y from 0 to 3, 2 high.
  EXPECT_NEAR(MeshVolume({a, b}), 800 - 2 * (18 - 0.9), 1e-9);
  // Nothing of the bar is left outside the body.
  for (int i = 0; i < b->TriCount(); ++i) {
    const T3DTriangle* t = b->GetTriList(0)->GetTriangle(i);
    EXPECT_GE(std::min({t->Vertex1.y, t->Vertex2.y, t->Vertex3.y}), -1e-9);
  }
}

}  // namespace

namespace {

// Triangles that share no corner (a soup of loose pieces, as unwelded imports are) give
// three points each to the welding of the points: their table must still have room.
TEST(CSGSoup, LooseTrianglesThatShareNoCornerAreCut)
{
  TDesigner3D DS;
  auto* a = TObject3D::CreateOwned<TSolidBody>(DS.Model());
  auto* b = TObject3D::CreateOwned<TSolidBody>(DS.Model());
  AddGridBox(a->AddTriList(), {0, 0, 0}, {10, 10, 10});
  TTriangleList* soup = b->AddTriList();
  // Nearly all of them lie in the box: more points than two slots a triangle hold.
  for (int i = 0; i < 60; ++i)
    for (int j = 0; j < 60; ++j) {
      const double x = 0.1 + 0.16 * i, y = 0.1 + 0.16 * j;
      soup->Add({x, y, 5.1}, {x + 0.1, y, 4.9}, {x, y + 0.1, 5});
    }
  a->SizeChanged();
  b->SizeChanged();
  TCSGOperator op;
  op.Operand1()->AddObject(a);
  op.Operand2()->AddObject(b);
  op.Apply();
  // The loose pieces bound nothing: the box keeps its volume.
  EXPECT_NEAR(MeshVolume({a}), 1000, 1e-6);
}

}  // namespace
