// The screen outlines of bodies kept between frames while the view only zooms and pans.
#include "view3d/RenderCaches.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

bool SameMatrix(const TMatrix4& A, const TMatrix4& B, double Eps = 1e-9)
{
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::fabs(A[i][j] - B[i][j]) > Eps)
        return false;
  return true;
}

// First A, then B, on row vectors.
TMatrix4 Then(const TMatrix4& A, const TMatrix4& B) { return MultiplyMatrices(B, A); }

class ContoursCacheTest : public testing::Test {
protected:
  ContoursCacheTest()
  {
    Mesh = TObject3D::CreateOwned<TTriMesh>(DS.Model());
    First = Mesh->AddTriList();
    First->Add({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    Second = Mesh->AddTriList();
    Second->Add({20, 0, 0}, {30, 0, 0}, {20, 10, 0});
  }

  static std::set<std::pair<double, double>> Corners(const TBodyBoundaryContour* C)
  {
    std::set<std::pair<double, double>> corners;
    for (const TBDLine& l : C->Lines)
      corners.insert({std::round(l.V1.x * 1e6) / 1e6, std::round(l.V1.y * 1e6) / 1e6});
    return corners;
  }

  TDesigner3D DS;
  TTriMesh* Mesh;
  TTriangleList* First;
  TTriangleList* Second;
  TBoundaryContoursCache Cache;
};

TEST_F(ContoursCacheTest, ContoursAreFoundOnceUnderTheIdentityView)
{
  EXPECT_TRUE(SameMatrix(Cache.TransformMatrix(), IdentityMatrix, 0));
  EXPECT_TRUE(SameMatrix(Cache.AdvTransform(), IdentityMatrix, 0));
  TBodyBoundaryContour* c = Cache.GetBoundary(First);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Body, First);
  EXPECT_EQ(Corners(c), (std::set<std::pair<double, double>>{{0, 0}, {10, 0}, {0, 10}}));
  EXPECT_EQ(Cache.GetBoundary(First), c);
  EXPECT_EQ(Cache.Count(), 1);
  EXPECT_NE(Cache.GetBoundary(Second), c);
  EXPECT_EQ(Cache.Count(), 2);
}

TEST_F(ContoursCacheTest, AZoomOfTheFirstViewKeepsFindingContoursInTheCachedView)
{
  // The first view given is a zoom of the identity: the cache keeps the identity view,
  // so new contours must be found in it too.
  Cache.SetTransformMatrix(CreateScaleMatrix(2, 2, 2));
  EXPECT_TRUE(SameMatrix(Cache.AdvTransform(), CreateScaleMatrix(2, 2, 2)));
  EXPECT_EQ(Corners(Cache.GetBoundary(First)), (std::set<std::pair<double, double>>{{0, 0}, {10, 0}, {0, 10}}));
}

struct TViewChange {
  const char* Name;
  TMatrix4 Change;  // applied after the cached view, on the screen side
  bool Kept;
  friend void PrintTo(const TViewChange& c, std::ostream* os) { *os << c.Name; }
};

TMatrix4 PerspectivePart()
{
  TMatrix4 m = IdentityMatrix;
  m[2][3] = -0.1;
  return m;
}

class ContoursCacheViewChange : public ContoursCacheTest, public testing::WithParamInterface<TViewChange> {};

TEST_P(ContoursCacheViewChange, OnlyZoomsAndPansKeepTheContours)
{
  // A turned view replaces the identity view.
  const TMatrix4 turned = Then(CreateRotationMatrixX(0.4), CreateRotationMatrixY(0.7));
  Cache.SetTransformMatrix(turned);
  EXPECT_TRUE(SameMatrix(Cache.TransformMatrix(), turned, 0));
  Cache.GetBoundary(First);
  ASSERT_EQ(Cache.Count(), 1);
  const TMatrix4 next = Then(turned, GetParam().Change);
  Cache.SetTransformMatrix(next);
  if (GetParam().Kept) {
    EXPECT_EQ(Cache.Count(), 1);
    EXPECT_TRUE(SameMatrix(Cache.TransformMatrix(), turned, 0));
    // Cached screen to the new one: the contours land where the new view puts them.
    EXPECT_TRUE(SameMatrix(Cache.AdvTransform(), GetParam().Change));
  } else {
    EXPECT_EQ(Cache.Count(), 0);
    EXPECT_TRUE(SameMatrix(Cache.TransformMatrix(), next, 0));
    EXPECT_TRUE(SameMatrix(Cache.AdvTransform(), IdentityMatrix, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ContoursCacheViewChange,
    testing::Values(TViewChange{"Zoom", CreateScaleMatrix(1.5, 1.5, 1.5), true},
                    TViewChange{"Pan", CreateTranslationMatrix(0.2, -0.1, 0), true},
                    TViewChange{"ZoomAndPan", Then(CreateScaleMatrix(3, 3, 1), CreateTranslationMatrix(4, 5, 6)), true},
                    TViewChange{"Turn", CreateRotationMatrixZ(0.1), false},
                    TViewChange{"Tilt", CreateRotationMatrixX(1e-6), false},
                    TViewChange{"Perspective", PerspectivePart(), false}),
    [](const testing::TestParamInfo<TViewChange>& i) { return std::string(i.param.Name); });

}  // namespace
