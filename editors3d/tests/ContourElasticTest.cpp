// The contour adapters: how the screen box maps into the contour plane seen face-on,
// edge-on and obliquely, what moves a whole body, and how the z faces of extrusions move.
#include "editors3d/elastic/ContourElastic.h"

#include "editors3d/tests/ElasticTestSupport.h"
#include "editors3d/tests/PanelEditorTestSupport.h"
#include "kernel3d/Extrusion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace ElasticTest;

class ContourElastic : public ElasticFixture {
protected:
  void SetUp() override { Panel = NewPanel(DS.Model(), 400, 300); }
  // The elastic stretching of the model for the box A-B seen by C, moved by D.
  void Stretch(TCamera3D& C, const TVector3d& A, const TVector3d& B, const TVector3d& D)
  {
    TElasticTransformer t(true);
    ASSERT_TRUE(t.Prepare(DS.Model(), &C, A, B, false));
    t.Move(D);
    t.Apply(nullptr, nullptr);
  }
  static void ContourBox(const T2DElemList& L, T2DPoint& Min, T2DPoint& Max) { L.Gabarits(Min, Max); }
  TExtrusionBody* NewExtrusion(double Thickness)
  {
    auto* e = TObject3D::CreateOwned<TExtrusionBody>(DS.Model());
    e->Contour().AddRectangle(0, 0, 400, 300);
    e->SetThickness(Thickness);
    e->SetPosition(TVector3d(0, 1000, 0));
    e->Build();
    return e;
  }
  // Looking down from above: the contour plane is seen as a horizontal line, its z axis
  // up the screen.
  std::unique_ptr<TCamera3D> EdgeCamera() { return Camera(TVector3d(0, -1, 0), ZAxis); }

  TFurnPanel* Panel = nullptr;
};

TEST_F(ContourElastic, AFaceOnBoxStretchesThePointsInsideAlongItsLargerShift)
{
  auto cam = FrontCamera();
  // A diagonal shift keeps its y component.
  Stretch(*cam, TVector3d(200, -10, -50), TVector3d(500, 400, 50), TVector3d(30, 30, 0));
  T2DPoint mn, mx;
  ContourBox(Panel->Contour(), mn, mx);
  EXPECT_NEAR(mx.x, 400, Tol);
  EXPECT_NEAR(mx.y, 330, Tol);
  EXPECT_NEAR(mn.y, 0, Tol);
  EXPECT_NEAR(Panel->GetZThickness(), 16, Tol);
  // A mainly sideways shift stretches along x only.
  Stretch(*cam, TVector3d(200, -10, -50), TVector3d(500, 400, 50), TVector3d(50, 20, 0));
  ContourBox(Panel->Contour(), mn, mx);
  EXPECT_NEAR(mx.x, 450, Tol);
  EXPECT_NEAR(mx.y, 330, Tol);
}

TEST_F(ContourElastic, AContourWhollyInsideMovesTheBody)
{
  auto cam = FrontCamera();
  TPanelElasticObject a(Panel);
  const TElasticRect rect(cam.get(), TVector3d(-10, -10, -50), TVector3d(500, 400, 50));
  ASSERT_TRUE(a.Accept(Panel, rect));
  EXPECT_TRUE(a.MoveOnly());
  a.Move(TVector3d(25, -5, 0));
  EXPECT_EQ(a.NewContour().Count(), 0);
  ExpectNear(a.PanelMove(), TVector3d(25, -5, 0));
  a.Apply(nullptr, nullptr);
  ExpectNear(Panel->Position(), TVector3d(25, -5, 0));
  T2DPoint mn, mx;
  ContourBox(Panel->Contour(), mn, mx);
  EXPECT_NEAR(mx.x, 400, Tol);
}

TEST_F(ContourElastic, APanelKeepsItsThicknessButMovesAlongZWhenCoveredWhole)
{
  auto cam = EdgeCamera();
  // Over part of the panel, through its whole thickness.
  Stretch(*cam, TVector3d(100, -500, -10), TVector3d(500, 500, 30), TVector3d(0, 0, 40));
  EXPECT_NEAR(Panel->Position().z, 40, Tol);
  EXPECT_NEAR(Panel->GetZThickness(), 16, Tol);
  // Over its upper face only: a panel has no face to move.
  TPanelElasticObject a(Panel);
  const TElasticRect rect(cam.get(), TVector3d(100, -500, 50), TVector3d(500, 500, 70));
  ASSERT_TRUE(a.Accept(Panel, rect));
  EXPECT_EQ(a.MoveMode(), TContourElasticObject::mmContour);
  a.Move(TVector3d(0, 0, 40));
  a.Apply(nullptr, nullptr);
  EXPECT_NEAR(Panel->Position().z, 40, Tol);
  EXPECT_NEAR(Panel->GetZThickness(), 16, Tol);
}

TEST_F(ContourElastic, AnExtrusionsFaceMovesAndANegativeThicknessSwapsTheFaces)
{
  auto cam = EdgeCamera();
  struct TCase {
    double Thickness, BoxLow, BoxHigh, Dz;
    double Low, High; // global z range afterwards
  };
  const TCase cases[] = {
    {20, 15, 40, 10, 0, 30},    // the high face is the far one
    {-20, -5, 30, 10, -20, 10}, // the high face is the near one: the body moves
    {20, -30, 5, -10, -10, 20}, // the low face
  };
  for (const TCase& c : cases) {
    TExtrusionBody* e = NewExtrusion(c.Thickness);
    TExtrusionElasticObject a(e);
    const TElasticRect rect(cam.get(), TVector3d(-100, 500, c.BoxLow), TVector3d(600, 1500, c.BoxHigh));
    ASSERT_TRUE(a.Accept(e, rect));
    EXPECT_NE(a.MoveMode(), TContourElasticObject::mmContour);
    a.Move(TVector3d(0, 0, c.Dz));
    a.Apply(nullptr, nullptr);
    EXPECT_NEAR(e->ObjectToGlobal(TVector3d(0, 0, e->LowZ())).z, c.Low, Tol) << c.Thickness;
    EXPECT_NEAR(e->ObjectToGlobal(TVector3d(0, 0, e->HighZ())).z, c.High, Tol) << c.Thickness;
    e->Free();
  }
}

TEST_F(ContourElastic, AnObliqueViewStretchesAlongOneScreenAxisOnly)
{
  // The up direction lies in the contour plane; the view is neither face-on nor edge-on.
  auto cam = Camera(TVector3d(1, 0, -1).NormalizeVec(), YAxis);
  TPanelElasticObject a(Panel);
  const TElasticRect rect(cam.get(), TVector3d(-100, 200, 0), TVector3d(600, 400, 0));
  ASSERT_TRUE(a.Accept(Panel, rect));
  EXPECT_TRUE(a.ElasticXAxisOnly());
  a.Move(TVector3d(20, 30, 0));
  T2DPoint mn, mx;
  ContourBox(a.NewContour(), mn, mx);
  EXPECT_NEAR(mx.y, 330, Tol);
  EXPECT_NEAR(mx.x, 400, Tol);
  // Mainly across the screen axis: nothing stretches.
  a.Move(TVector3d(40, 30, 0));
  ContourBox(a.NewContour(), mn, mx);
  EXPECT_NEAR(mx.y, 300, Tol);
  EXPECT_NEAR(mx.x, 400, Tol);
}

TEST_F(ContourElastic, AContourThatFailsItsCheckIsReportedAndKept)
{
  auto cam = FrontCamera();
  TFakeNotifyWindow wnd;
  TElasticTransformer t(true);
  // One corner dragged below the opposite side: the outline would cross itself.
  ASSERT_TRUE(t.Prepare(DS.Model(), cam.get(), TVector3d(350, 250, -50), TVector3d(450, 350, 50), false));
  t.Move(TVector3d(0, -400, 0));
  t.Apply(nullptr, &wnd);
  EXPECT_FALSE(wnd.Texts().empty());
  T2DPoint mn, mx;
  ContourBox(Panel->Contour(), mn, mx);
  EXPECT_NEAR(mn.y, 0, Tol);
  EXPECT_NEAR(mx.y, 300, Tol);
}

} // namespace
