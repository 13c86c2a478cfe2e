// Booleans of pairs of cubes, the overlap test and the cutting of outline edges.
#include "geometry/Routines3D.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/tests/CSGTestSupport.h"

#include <gtest/gtest.h>

namespace {

const TVector3d Lo(0, 0, 0), Hi(10, 10, 10);

struct TPairCase {
  const char* Name;
  TVector3d BLo, BHi;
  TCSGFunction Function;
  double Volume;
  double AreaA, AreaB;  // of the first cube's and the second cube's material
};

void PrintTo(const TPairCase& c, std::ostream* os) { *os << c.Name; }

class CSGCubePair : public testing::TestWithParam<TPairCase> {
protected:
  TDesigner3D DS;
};

TEST_P(CSGCubePair, VolumeClosednessAndFaceMaterials)
{
  const TPairCase& c = GetParam();
  // Subdivided faces, so that the index really splits and many cuts meet.
  TSolidBody* a = MakeSolidBox(DS.Model(), Lo, Hi, "A", 3);
  TSolidBody* b = MakeSolidBox(DS.Model(), c.BLo, c.BHi, "B", 2);
  TCSGOperator op;
  op.SetCSGFunction(c.Function);
  op.Operand1()->AddObject(a);
  op.Operand2()->AddObject(b);
  const int left = op.Apply();
  const std::vector<TTriMesh*> both{a, b};
  EXPECT_EQ(left, a->TriCount() + b->TriCount());
  EXPECT_NEAR(MeshVolume(both), c.Volume, 1e-6);
  EXPECT_TRUE(MeshClosed(both));
  EXPECT_NEAR(MaterialArea(both, DS.MtList()->AddMaterial("A")), c.AreaA, 1e-6);
  EXPECT_NEAR(MaterialArea(both, DS.MtList()->AddMaterial("B")), c.AreaB, 1e-6);
  // Pieces stay in the lists, and so with the material, of the triangle they came from.
  for (int i = 0; i < b->TriListsCount(); ++i) {
    EXPECT_EQ(b->GetTriList(i)->Material()->MaterialName(), "B");
  }
  EXPECT_EQ(op.Operand1()->TriCount(), 0);
  EXPECT_EQ(op.Operand2()->TriCount(), 0);
}

const TVector3d CornerLo(5, 5, 5), CornerHi(15, 15, 15);
const TVector3d FarLo(20, 20, 20), FarHi(30, 30, 30);
const TVector3d SideLo(10, 0, 0), SideHi(20, 10, 10);
const TVector3d InLo(3, 3, 3), InHi(7, 7, 7);

INSTANTIATE_TEST_SUITE_P(
    Table, CSGCubePair,
    testing::Values(
        // The notch's three inner faces are the second cube's faces, turned over.
        TPairCase{"CornerSubtraction", CornerLo, CornerHi, csgfSubstraction, 875, 525, 75},
        TPairCase{"CornerUnion", CornerLo, CornerHi, csgfUnion, 1875, 525, 525},
        TPairCase{"CornerIntersection", CornerLo, CornerHi, csgfIntersection, 125, 75, 75},
        TPairCase{"DisjointSubtraction", FarLo, FarHi, csgfSubstraction, 1000, 600, 0},
        TPairCase{"DisjointUnion", FarLo, FarHi, csgfUnion, 2000, 600, 600},
        TPairCase{"DisjointIntersection", FarLo, FarHi, csgfIntersection, 0, 0, 0},
        // Coincident faces: one copy, the first operand's.
        TPairCase{"EqualSubtraction", Lo, Hi, csgfSubstraction, 0, 0, 0},
        TPairCase{"EqualUnion", Lo, Hi, csgfUnion, 1000, 600, 0},
        TPairCase{"EqualIntersection", Lo, Hi, csgfIntersection, 1000, 600, 0},
        // Touching faces: both go in the union, the first body's stays in the subtraction.
        TPairCase{"TouchingSubtraction", SideLo, SideHi, csgfSubstraction, 1000, 600, 0},
        TPairCase{"TouchingUnion", SideLo, SideHi, csgfUnion, 2000, 500, 500},
        TPairCase{"TouchingIntersection", SideLo, SideHi, csgfIntersection, 0, 0, 0},
        TPairCase{"InsideSubtraction", InLo, InHi, csgfSubstraction, 936, 600, 96},
        TPairCase{"InsideUnion", InLo, InHi, csgfUnion, 1000, 600, 0},
        TPairCase{"InsideIntersection", InLo, InHi, csgfIntersection, 64, 0, 96}),
    [](const auto& info) { return std::string(info.param.Name); });

// The operand order and placement do not matter: a moved and turned body is combined in
// global coordinates and written back into its own.
TEST(CSGOperator, MovedBodiesAreCombinedInGlobalCoordinates)
{
  TDesigner3D DS;
  TSolidBody* a = MakeSolidBox(DS.Model(), Lo, Hi, "A");
  TSolidBody* b = MakeSolidBox(DS.Model(), TVector3d(-5, -5, -5), TVector3d(5, 5, 5), "B");
  b->SetPosition(TVector3d(10, 10, 10));
  b->RotateZ(std::numbers::pi / 2);
  TCSGOperator op;
  op.Operand1()->AddObject(a);
  op.Operand2()->AddObject(b);
  op.Apply();
  EXPECT_NEAR(MeshVolume({a, b}), 875, 1e-6);
  EXPECT_TRUE(MeshClosed({a, b}));
  // b's own coordinates: the notch faces lie within its box around its origin.
  EXPECT_LE(b->GMax().x, 0 + 1e-9);
  EXPECT_GE(b->GMin().x, -5 - 1e-9);
}

TEST(CSGOperator, CutLinesAreFlaggedAsEdges)
{
  TDesigner3D DS;
  TSolidBody* a = MakeSolidBox(DS.Model(), Lo, Hi, "A");
  TSolidBody* b = MakeSolidBox(DS.Model(), CornerLo, CornerHi, "B");
  for (TSolidBody* body : {a, b}) {
    for (int i = 0; i < body->GetTriList(0)->Count(); ++i) {
      T3DTriangle* t = body->GetTriList(0)->GetTriangle(i);
      t->Edge12 = t->Edge23 = t->Edge31 = false;
    }
  }
  TCSGOperator op;
  op.Operand1()->AddObject(a);
  op.Operand2()->AddObject(b);
  op.Apply();
  // The cut lines run on a face of the first cube (a coordinate 10) along a face of the
  // second (another coordinate 5); every triangle edge on them, pieces included, carries
  // the flag.
  auto onOutline = [](const TVector3d& p, const TVector3d& q) {
    auto is = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        const int k = 3 - i - j;
        if (i == j || k < 0 || k > 2 || k == i || k == j) {
          continue;
        }
        if (is(p[i], 10) && is(q[i], 10) && is(p[j], 5) && is(q[j], 5) && p[k] > 5 - 1e-6 && q[k] > 5 - 1e-6 &&
            !is(p[k], q[k])) {
          return true;
        }
      }
    }
    return false;
  };
  int flagged = 0;
  for (TSolidBody* body : {a, b}) {
    TTriangleList* list = body->GetTriList(0);
    for (int i = 0; i < list->Count(); ++i) {
      const T3DTriangle* t = list->GetTriangle(i);
      const std::pair<bool, std::pair<TVector3d, TVector3d>> edges[3] = {{t->Edge12, {t->Vertex1, t->Vertex2}},
                                                                          {t->Edge23, {t->Vertex2, t->Vertex3}},
                                                                          {t->Edge31, {t->Vertex3, t->Vertex1}}};
      for (const auto& [flag, e] : edges) {
        if (onOutline(e.first, e.second)) {
          EXPECT_TRUE(flag) << e.first.x << " " << e.first.y << " " << e.first.z << " - " << e.second.x << " "
                            << e.second.y << " " << e.second.z;
          flagged += flag;
        }
      }
    }
  }
  EXPECT_GT(flagged, 0);
}

class CSGDegenerate : public testing::TestWithParam<TCSGFunction> {};

TEST_P(CSGDegenerate, TriangleWithATinyEdgeDisappears)
{
  TDesigner3D DS;
  TSolidBody* a = MakeSolidBox(DS.Model(), Lo, Hi, "A");
  TSolidBody* b = MakeSolidBox(DS.Model(), CornerLo, CornerHi, "B");
  // 0.0003 long: its square is below 1e-7. It lies on a face that every function keeps
  // in part.
  a->GetTriList(0)->Add(TVector3d(1, 1, 0), TVector3d(1.0003, 1, 0), TVector3d(1, 2, 0));
  TCSGOperator op;
  op.SetCSGFunction(GetParam());
  op.Operand1()->AddObject(a);
  op.Operand2()->AddObject(b);
  op.Apply();
  for (TSolidBody* body : {a, b}) {
    for (int i = 0; i < body->GetTriList(0)->Count(); ++i) {
      const T3DTriangle* t = body->GetTriList(0)->GetTriangle(i);
      EXPECT_GE(VectorDistanceSqr(t->Vertex1, t->Vertex2), 1e-7);
      EXPECT_GE(VectorDistanceSqr(t->Vertex2, t->Vertex3), 1e-7);
      EXPECT_GE(VectorDistanceSqr(t->Vertex3, t->Vertex1), 1e-7);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Functions, CSGDegenerate, testing::Values(csgfSubstraction, csgfUnion, csgfIntersection));

TEST(CSGOperator, AnOtherFunctionValueKeepsBothSides)
{
  TDesigner3D DS;
  TSolidBody* a = MakeSolidBox(DS.Model(), Lo, Hi, "A");
  TSolidBody* b = MakeSolidBox(DS.Model(), CornerLo, CornerHi, "B");
  TCSGOperator op;
  op.SetCSGFunction(static_cast<TCSGFunction>(7));
  op.Operand1()->AddObject(a);
  op.Operand2()->AddObject(b);
  op.Apply();
  // Split but all kept: the volumes of both cubes.
  EXPECT_NEAR(MeshVolume({a}), 1000, 1e-6);
  EXPECT_NEAR(MeshVolume({b}), 1000, 1e-6);
  EXPECT_GT(a->TriCount(), 12);
}

// ---- Intersect -------------------------------------------------------------------------

struct TDepthCase {
  const char* Name;
  TVector3d BLo, BHi;
  double Depth;
  bool Swap;  // the second cube as the first operand
  bool Expected;
};

void PrintTo(const TDepthCase& c, std::ostream* os) { *os << c.Name; }

class CSGIntersectDepth : public testing::TestWithParam<TDepthCase> {};

TEST_P(CSGIntersectDepth, ComparesTheOverlapWithTheDepthInEveryAxis)
{
  const TDepthCase& c = GetParam();
  TDesigner3D DS;
  TSolidBody* a = MakeSolidBox(DS.Model(), Lo, Hi, "A", 2);
  TSolidBody* b = MakeSolidBox(DS.Model(), c.BLo, c.BHi, "B");
  const int trisA = a->TriCount(), trisB = b->TriCount();
  TCSGOperator op;
  op.Operand1()->AddObject(c.Swap ? b : a);
  op.Operand2()->AddObject(c.Swap ? a : b);
  EXPECT_EQ(op.Intersect(c.Depth), c.Expected);
  // Nothing is written back.
  EXPECT_EQ(a->TriCount(), trisA);
  EXPECT_EQ(b->TriCount(), trisB);
  EXPECT_EQ(op.Operand1()->TriCount(), 0);
  // The class operation on the same bodies.
  EXPECT_EQ(TCSGOperator::IsBodiesIntersect(c.Swap ? b : a, c.Swap ? a : b, c.Depth), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CSGIntersectDepth,
    testing::Values(TDepthCase{"CornerDepth0", CornerLo, CornerHi, 0, false, true},
                    TDepthCase{"CornerBelowOverlap", CornerLo, CornerHi, 4.9, false, true},
                    TDepthCase{"CornerAboveOverlap", CornerLo, CornerHi, 5.1, false, false},
                    TDepthCase{"CornerSwapped", CornerLo, CornerHi, 4.9, true, true},
                    // Thin in one axis only: 1 mm deep in x.
                    TDepthCase{"SlabDepth0", TVector3d(9, 2, 2), TVector3d(19, 8, 8), 0, false, true},
                    TDepthCase{"SlabDepth1", TVector3d(9, 2, 2), TVector3d(19, 8, 8), 1.1, false, false},
                    TDepthCase{"Disjoint", FarLo, FarHi, 0, false, false},
                    TDepthCase{"Touching", SideLo, SideHi, 0, false, false},
                    TDepthCase{"TouchingSwapped", SideLo, SideHi, 0, true, false},
                    TDepthCase{"InsideFirst", InLo, InHi, 3.9, false, true},
                    TDepthCase{"InsideSecond", InLo, InHi, 3.9, true, true},
                    TDepthCase{"InsideDeeperThanItIs", InLo, InHi, 4.1, true, false},
                    TDepthCase{"Equal", Lo, Hi, 9.9, false, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- outline edges ---------------------------------------------------------------------

class CSGEdges : public testing::TestWithParam<bool> {};

TEST_P(CSGEdges, CrossingEdgesEndAtTheSurfaceAndRemovedOnesGo)
{
  const bool process = GetParam();
  TDesigner3D DS;
  TSolidBody* a = MakeSolidBox(DS.Model(), Lo, Hi, "A");
  TSolidBody* b = MakeSolidBox(DS.Model(), CornerLo, CornerHi, "B");
  T3DEdgeList* edges = a->TObject3D::GetEdges();
  edges->AddLine(TVector3d(7, 7, 1), TVector3d(7, 7, 20));  // crosses the notch floor
  edges->AddLine(TVector3d(7, 7, 7), TVector3d(8, 8, 8));   // in the removed corner
  edges->AddLine(TVector3d(0, 0, 0), TVector3d(10, 0, 0));  // on the result surface
  TCSGOperator op;
  op.SetProcessEdges(process);
  op.Operand1()->AddObject(a);
  op.Operand2()->AddObject(b);
  op.Apply();
  ASSERT_EQ(a->GetEdgesCount(), process ? 2 : 3);
  if (!process) {
    EXPECT_TRUE(VectorsEqual(edges->GetEdge(0)->Last(), TVector3d(7, 7, 20)));
    return;
  }
  const T3DEdge* cut = edges->GetEdge(0);
  ASSERT_EQ(cut->Count(), 2);
  EXPECT_TRUE(VectorsEqual(cut->First(), TVector3d(7, 7, 1)));
  EXPECT_TRUE(VectorsEqual(cut->Last(), TVector3d(7, 7, 5)));
  EXPECT_TRUE(VectorsEqual(edges->GetEdge(1)->First(), TVector3d(0, 0, 0)));
}

INSTANTIATE_TEST_SUITE_P(Modes, CSGEdges, testing::Bool());

TEST(CSGOperator, TheRemainderOfACutEdgeIsAnEdgeOfItsOwn)
{
  TDesigner3D DS;
  TSolidBody* a = MakeSolidBox(DS.Model(), Lo, Hi, "A");
  TSolidBody* b = MakeSolidBox(DS.Model(), CornerLo, CornerHi, "B");
  // Intersection: the part before the crossing lies outside the result and goes, the
  // part after it runs inside and stays as an edge of its own.
  a->TObject3D::GetEdges()->AddLine(TVector3d(7, 7, 1), TVector3d(7, 7, 8));
  TCSGOperator op;
  op.SetCSGFunction(csgfIntersection);
  op.SetProcessEdges(true);
  op.Operand1()->AddObject(a);
  op.Operand2()->AddObject(b);
  op.Apply();
  T3DEdgeList* edges = a->TObject3D::GetEdges();
  ASSERT_EQ(edges->Count(), 1);
  EXPECT_TRUE(VectorsEqual(edges->GetEdge(0)->First(), TVector3d(7, 7, 5)));
  EXPECT_TRUE(VectorsEqual(edges->GetEdge(0)->Last(), TVector3d(7, 7, 8)));
}

}  // namespace
