// Resizing elastic blocks: the stretch across planes, the share of each plane, planes
// proposed from the gaps between the parts, a parametric scheme on another axis, the
// resize by a dimension, and the answers of the one-call operations.
#include "editors3d/elastic/ElasticBlock.h"

#include "editors3d/elastic/ParametricScheme.h"
#include "editors3d/tests/ElasticTestSupport.h"
#include "kernel3d/Construction3D.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geometry/Matrix3D.h"

namespace {

using namespace ElasticTest;

class ElasticBlock : public ElasticFixture {
protected:
  // A cabinet 800 wide, 720 high, 600 deep: two sides, a shelf between them and a back.
  void MakeCabinet()
  {
    Block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
    Left = NewSide(Block, 0);
    Right = NewSide(Block, 784);
    Shelf = NewShelf(Block, 16, 300, 768);
    Back = NewPanel(Block, 768, 720, 4);
    Back->SetPosition(TVector3d(16, 0, -600));
    Back->Build();
    Block->Build();
  }
  void SetPlanes(std::initializer_list<std::pair<double, double>> XPlanes)
  {
    TElasticBlockTransformer t;
    for (auto [pos, weight] : XPlanes)
      t.AddPlane(0, pos)->Weight = weight;
    t.SaveTo(Block);
  }
  static double GlobalMinX(TObject3D* O) { return O->GetGabMin().x; }
  static double GlobalMaxX(TObject3D* O) { return O->GetGabMax().x; }

  TFurnBlock* Block = nullptr;
  TFurnPanel *Left = nullptr, *Right = nullptr, *Shelf = nullptr, *Back = nullptr;
};

TEST_F(ElasticBlock, CabinetWidensAcrossItsPlane)
{
  MakeCabinet();
  SetPlanes({{400, 1}});
  ExpectNear(TElasticBlockTransformer::CalcBlockArea(Block), TVector3d(800, 720, 600));
  const double shelfMin = GlobalMinX(Shelf);
  const TVector3d reached = TElasticBlockTransformer::ResizeBlock(Block, TVector3d(1000, 720, 600), nullptr, false);
  ExpectNear(reached, TVector3d(1000, 720, 600));
  EXPECT_NEAR(GlobalMinX(Left), 0, Tol);
  EXPECT_NEAR(GlobalMaxX(Right), 1000, Tol);
  EXPECT_NEAR(GlobalMinX(Shelf), shelfMin, Tol);
  EXPECT_NEAR(GlobalMaxX(Shelf), 984, Tol);
  EXPECT_NEAR(GlobalMaxX(Back), 984, Tol);
  // Stretched, never thicker.
  EXPECT_NEAR(Shelf->GetZThickness(), 16, Tol);
  EXPECT_NEAR(Back->GetZThickness(), 4, Tol);
  ExpectNear(TElasticBlockTransformer::CalcBlockArea(Block), TVector3d(1000, 720, 600));
  // The plane moved with the stretch and was stored.
  TElasticBlockTransformer back;
  ASSERT_TRUE(back.LoadFrom(Block));
  EXPECT_NEAR(back.Planes(0)->Position, 600, Tol);
  // And narrower again.
  TElasticBlockTransformer::ResizeBlock(Block, TVector3d(500, 720, 600), nullptr, false);
  EXPECT_NEAR(GlobalMaxX(Right), 500, Tol);
  EXPECT_NEAR(GlobalMaxX(Shelf), 484, Tol);
}

TEST_F(ElasticBlock, PlanesShareTheChangeByWeightInPositionOrder)
{
  MakeCabinet();
  // A second shelf beyond the first plane, a third side beyond both.
  TFurnPanel* middle = NewSide(Block, 250);
  Block->Build();
  SetPlanes({{500, 3}, {100, 1}});
  const double middleMin = GlobalMinX(middle);
  const double rightMax = GlobalMaxX(Right);
  TElasticBlockTransformer::ResizeBlock(Block, TVector3d(840, 720, 600), nullptr, false);
  EXPECT_NEAR(GlobalMinX(middle), middleMin + 10, Tol);
  EXPECT_NEAR(GlobalMaxX(Right), rightMax + 40, Tol);
  TElasticBlockTransformer t;
  ASSERT_TRUE(t.LoadFrom(Block));
  // The second plane had moved by 10 when its own 30 came.
  EXPECT_NEAR(t.Planes(0)->Position, 540, Tol);
  EXPECT_NEAR(t.Planes(1)->Position, 110, Tol);
}

TEST_F(ElasticBlock, AnAxisWithoutPlanesKeepsItsSize)
{
  MakeCabinet();
  SetPlanes({{400, 1}});
  const TVector3d r = TElasticBlockTransformer::ResizeBlock(Block, TVector3d(800, 900, 600), nullptr, false);
  ExpectNear(r, TVector3d(800, 720, 600));
  EXPECT_NEAR(Left->GetGabMax().y - Left->GetGabMin().y, 720, Tol);
}

// Face-on strips laid along x with the given gaps between them.
struct TGapCase {
  std::vector<double> Gaps;
  std::vector<double> Planes;
};

TEST_F(ElasticBlock, ProposedPlanesComeFromTheWideGaps)
{
  const TGapCase cases[] = {
    {{150, 150, 150}, {199, 359, 519}},  // three equal gaps
    {{200, 180, 120}, {249, 439}},       // the third too short beside the best
    {{200, 140}, {249}},                 // the second more than a quarter shorter
    {{99.9, 99.9}, {}},                  // no gap wide enough
  };
  for (const TGapCase& c : cases) {
    auto* block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
    double x = 0;
    for (size_t i = 0; i <= c.Gaps.size(); ++i) {
      TFurnPanel* p = NewPanel(block, i == 0 ? 50 : 10, 100);
      p->SetPosition(TVector3d(x, 0, 0));
      p->Build();
      x += (i == 0 ? 50 : 10) + (i < c.Gaps.size() ? c.Gaps[i] : 0);
    }
    block->Build();
    TElasticBlockTransformer t;
    const bool any = t.ComputePlanes(block, 0);
    EXPECT_EQ(any, !c.Planes.empty());
    ASSERT_EQ(t.PlaneCount(), static_cast<int>(c.Planes.size())) << c.Gaps[0];
    std::vector<double> got;
    for (int i = 0; i < t.PlaneCount(); ++i)
      got.push_back(t.Planes(i)->Position);
    std::sort(got.begin(), got.end());
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], c.Planes[i], Tol);
    if (!c.Planes.empty()) {
      double used = 0;
      for (size_t i = 0; i < c.Planes.size(); ++i)
        used += c.Gaps[i];
      EXPECT_NEAR(t.AreaMin().x, block->GetGSize().x - used + 100 * c.Planes.size(), Tol);
    }
  }
}

TEST_F(ElasticBlock, ABlockWithoutSectionIsResizedByProposedPlanes)
{
  MakeCabinet();
  // The shelf and back reach from side to side: along x there is no gap, along y the
  // space over the shelf is one.
  TElasticBlockTransformer::ResizeBlock(Block, TVector3d(800, 900, 600), nullptr, false);
  EXPECT_FALSE(TElasticBlockTransformer::IsElasticBlock(Block));
  EXPECT_NEAR(Left->GetGabMax().y, 900, Tol);
  EXPECT_NEAR(Shelf->GetGabMin().y, 300, Tol);
}

TEST_F(ElasticBlock, ADimensionNotAlongAnAxisChangesNothing)
{
  MakeCabinet();
  SetPlanes({{400, 1}});
  auto* size = TObject3D::CreateOwned<TSize3D>(Block);
  size->SetSize(800);
  size->RotateZ(Pi / 4);
  size->Build();
  const double before = GlobalMaxX(Right);
  TElasticBlockTransformer::ResizeBlock(Block, size, 1000, nullptr);
  EXPECT_NEAR(GlobalMaxX(Right), before, Tol);
  // Along x it measures the block and reports the size reached.
  size->SetRotation(IdentityQuaternion);
  size->Build();
  const TVector3d r = TElasticBlockTransformer::ResizeBlock(Block, size, 1000, nullptr);
  EXPECT_NEAR(GlobalMaxX(Right), 1000, Tol);
  EXPECT_NEAR(r.x, 1000, Tol);
}

TEST_F(ElasticBlock, ASchemeOnAnotherAxisFallsBackToThePlanes)
{
  MakeCabinet();
  TElasticBlockTransformer t;
  t.AddPlane(0, 400);
  auto scheme = std::make_unique<TParametricScheme>();
  scheme->SetMountDirection(bmdTopToBottom);
  t.SetScheme(std::move(scheme));
  const TVector3d r = t.Resize(Block, TVector3d(900, 720, 600), false);
  EXPECT_NEAR(r.x, 900, Tol);
  EXPECT_NEAR(GlobalMaxX(Right), 900, Tol);
}

TEST_F(ElasticBlock, AdjustingDimensionsTellsWhetherTheRequestWasReached)
{
  MakeCabinet();
  SetPlanes({{400, 1}});
  EXPECT_TRUE(TElasticBlockTransformer::AdjustBlockDimensions(Block, TVector3d(0, 0, -600), TVector3d(900, 720, 0)));
  EXPECT_NEAR(GlobalMaxX(Right), 900, Tol);
  // A step of 100 from 900 cannot reach 950.
  TElasticBlockTransformer t;
  t.LoadFrom(Block);
  t.SetAreaStep(TVector3d(100, 0, 0));
  t.SaveTo(Block);
  EXPECT_FALSE(TElasticBlockTransformer::AdjustBlockDimensions(Block, TRange3d{{0, 0, -600}, {950, 720, 0}}));
  EXPECT_NEAR(GlobalMaxX(Right), 900, Tol);
}

TEST_F(ElasticBlock, PlanesFollowATurnOfTheBlock)
{
  TElasticBlockTransformer t;
  t.AddPlane(0, 100);
  t.AddPlane(1, 50);
  // A quarter turn about z: x onto y, y onto -x.
  t.TransformPlanes(CreateRotationMatrixFromTo(XAxis, YAxis));
  EXPECT_EQ(t.Planes(0)->Axis, 1);
  EXPECT_NEAR(t.Planes(0)->Position, 100, Tol);
  EXPECT_EQ(t.Planes(1)->Axis, 0);
  EXPECT_NEAR(t.Planes(1)->Position, -50, Tol);
  EXPECT_FALSE(t.AxisInverted(0));
  EXPECT_FALSE(t.AxisInverted(1));
  // A mirror in x turns the plane's direction over.
  TMatrix4 mirror = IdentityMatrix;
  mirror[0][0] = -1;
  t.TransformPlanes(mirror);
  EXPECT_EQ(t.Planes(1)->Axis, 0);
  EXPECT_NEAR(t.Planes(1)->Position, 50, Tol);
  EXPECT_TRUE(t.AxisInverted(0));
  EXPECT_FALSE(t.AxisInverted(1));
  t.Planes(0)->Axis = 7;
  EXPECT_THROW(t.TransformPlanes(mirror), E3DError);
}

} // namespace
