#include "kernel3d/Designer3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Silhouette.h"
#include "kernel3d/TriMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

T3DTriangle* Flat(TTriangleList* list, const TVector3d& a, const TVector3d& b, const TVector3d& c)
{
  return list->Add(a, b, c);
}

// A cube of flat faces, two triangles each.
void FillCube(TTriangleList* list)
{
  auto corner = [](int i) { return TVector3d((i & 1) ? 1 : 0, (i & 2) ? 1 : 0, (i & 4) ? 1 : 0); };
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    Flat(list, corner(f[0]), corner(f[1]), corner(f[2]));
    Flat(list, corner(f[2]), corner(f[3]), corner(f[0]));
  }
}

// A closed cylinder about the z axis: smooth sides (radial vertex normals), flat caps.
void FillCylinder(TTriangleList* list, int n)
{
  auto ring = [&](int i, double z) {
    const double a = 2 * M_PI * i / n;
    return TVector3d(std::cos(a), std::sin(a), z);
  };
  auto radial = [&](int i) {
    const double a = 2 * M_PI * i / n;
    return TVector3d(std::cos(a), std::sin(a), 0);
  };
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    T3DTriangle* t = list->Add(ring(i, 0), ring(j, 0), ring(j, 1));
    t->Normal1 = radial(i);
    t->Normal2 = t->Normal3 = radial(j);
    t = list->Add(ring(j, 1), ring(i, 1), ring(i, 0));
    t->Normal1 = radial(j);
    t->Normal2 = t->Normal3 = radial(i);
    list->Add({0, 0, 1}, ring(i, 1), ring(j, 1));
    list->Add({0, 0, 0}, ring(j, 0), ring(i, 0));
  }
}

int FlaggedEdges(const TTriangleList* list)
{
  int n = 0;
  for (int i = 0; i < list->Count(); ++i) {
    const T3DTriangle* t = list->GetTriangle(i);
    n += t->Edge12 + t->Edge23 + t->Edge31;
  }
  return n;
}

class FeatureEdges : public testing::Test {
protected:
  TDesigner3D DS;
  TTriMesh* Mesh = TObject3D::CreateOwned<TTriMesh>(DS.Model());
  TTriangleList* List = Mesh->AddTriList();
};

TEST_F(FeatureEdges, CubeCreasesAreFlaggedOnceAndRecorded)
{
  FillCube(List);
  EXPECT_EQ(TTriangleEdges::SetEdges(List, true, Mesh->Edges(), 1.0), 12);
  EXPECT_EQ(FlaggedEdges(List), 12);
  EXPECT_EQ(Mesh->Edges()->Count(), 12);
}

TEST_F(FeatureEdges, CubeWithoutNormalChecksIsClosed)
{
  FillCube(List);
  EXPECT_EQ(TTriangleEdges::SetEdges(List, false, nullptr, 1.0), 0);
}

TEST_F(FeatureEdges, CoplanarPairKeepsOnlyItsBorder)
{
  Flat(List, {0, 0, 0}, {1, 0, 0}, {1, 1, 0});
  Flat(List, {1, 1, 0}, {0, 1, 0}, {0, 0, 0});
  EXPECT_EQ(TTriangleEdges::SetEdges(List, true, Mesh->Edges(), 1.0), 4);
  EXPECT_FALSE(List->GetTriangle(0)->Edge31);
  EXPECT_FALSE(List->GetTriangle(1)->Edge31);
  EXPECT_EQ(Mesh->Edges()->Count(), 0);
}

TEST_F(FeatureEdges, CylinderKeepsRimsNotSideSeams)
{
  const int n = 16;
  FillCylinder(List, n);
  // The two rims, n segments each; the smooth side and the cap fans are inside faces.
  EXPECT_EQ(TTriangleEdges::SetEdges(List, true, Mesh->Edges(), 1.0), 2 * n);
  // A rim joins a smooth and a flat face: it is a silhouette there, not a fixed line.
  EXPECT_EQ(Mesh->Edges()->Count(), 0);
}

TEST_F(FeatureEdges, CylinderSilhouetteFromTheSide)
{
  const int n = 16;
  FillCylinder(List, n);
  List->SetEdgeFlags(true, false, 1.0);
  // Seen along y the outline runs at x = +1 and x = -1.
  List->PrepareBoundary({0, 1, 0});
  const TVectorList& e = List->SilhouetteData()->Edges();
  ASSERT_EQ(e.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(std::fabs(e.GetItem(i).x), 1, 1e-9);
    EXPECT_NEAR(e.GetItem(i).y, 0, 1e-9);
  }
  // Along the axis every side face is edge-on, so every seam between them counts.
  List->PrepareBoundary({0, 0, 1});
  EXPECT_EQ(List->SilhouetteData()->Edges().Count(), 2 * n);
}

TEST_F(FeatureEdges, CubeSilhouetteSkipsFeatureEdges)
{
  FillCube(List);
  TSilhouetteData raw;
  for (int i = 0; i < List->Count(); ++i) {
    raw.AddTri(List->GetTriangle(i));
  }
  raw.MakeEdges(TVector3d(1, 1, 1) / std::sqrt(3.0));
  // Without flags every cube edge pairs; six of them separate lit from unlit faces.
  EXPECT_EQ(raw.PairedCount(), 12);
  EXPECT_EQ(raw.Edges().Count(), 12);

  List->SetEdgeFlags(true, false, 1.0);
  List->PrepareBoundary(TVector3d(1, 1, 1));
  EXPECT_EQ(List->SilhouetteData()->PairedCount(), 0);
}

TEST(SilhouetteData, BordersAndThreeTriangleEdges)
{
  TTriangleList list(nullptr, static_cast<TMaterial*>(nullptr));
  list.Add({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  list.Add({1, 0, 0}, {0, 0, 0}, {0, 0, 1});
  list.Add({0, 0, 0}, {1, 0, 0}, {0, -1, 1});
  TSilhouetteData borders(true);
  TSilhouetteData data;
  for (int i = 0; i < list.Count(); ++i) {
    borders.AddTri(list.GetTriangle(i));
    data.AddTri(list.GetTriangle(i));
  }
  borders.MakeEdges({0, 1, 0});
  EXPECT_EQ(borders.Edges().Count(), 0);
  EXPECT_EQ(borders.PairedCount(), 0);
  EXPECT_EQ(data.PairedCount(), 1);
  // The third copy of the shared edge and the six outer edges wait.
  EXPECT_EQ(data.WaitingCount(), 7);
}

}  // namespace
