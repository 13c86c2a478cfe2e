// What the tests of elastic stretching share: a designer, panels laid out as in a
// cabinet, and comparisons of vectors.
#pragma once

#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/Vector3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"

#include <gtest/gtest.h>

#include <numbers>

namespace ElasticTest {

inline constexpr double Pi = std::numbers::pi;
inline constexpr double Tol = 1e-6;

inline void ExpectNear(const TVector3d& A, const TVector3d& B, double T = Tol)
{
  EXPECT_NEAR(A.x, B.x, T);
  EXPECT_NEAR(A.y, B.y, T);
  EXPECT_NEAR(A.z, B.z, T);
}

class ElasticFixture : public testing::Test {
protected:
  ElasticFixture() { RegisterFurnitureClasses(); }
  // A flat panel W x H in its xy plane, z from 0 to Thick.
  TFurnPanel* NewPanel(T3DObjectList* Owner, double W, double H, double Thick = 16)
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(Owner);
    p->SetThickness(Thick);
    p->MakeRectangleContour(W, H);
    p->Build();
    return p;
  }
  // A vertical side standing on its edge: its faces at x = X and X + 16, 600 deep
  // (z from -600 to 0) and H high.
  TFurnPanel* NewSide(T3DObjectList* Owner, double X, double H = 720)
  {
    TFurnPanel* p = NewPanel(Owner, 600, H);
    p->Rotate(YAxis, Pi / 2);
    p->SetPosition(TVector3d(X + 16, 0, 0));
    p->Build();
    return p;
  }
  // A horizontal shelf W wide from x = X, 500 deep, its lower face at y = Y.
  TFurnPanel* NewShelf(T3DObjectList* Owner, double X, double Y, double W = 400)
  {
    TFurnPanel* p = NewPanel(Owner, W, 500);
    p->Rotate(XAxis, -Pi / 2);
    p->SetPosition(TVector3d(X, Y, -50));
    p->Build();
    return p;
  }

  TDesigner3D DS;
};

} // namespace ElasticTest
