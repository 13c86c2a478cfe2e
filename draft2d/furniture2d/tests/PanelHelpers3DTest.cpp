/*
 * Checks the helpers that place panels in space: a point at a given depth, a turn about a drawing
 * axis, the panel kind that results from quarter turns, and the body of an edge hole. Panel
 * positions are held as (xp, yp, zp), while scene points have x along zp and z along xp, so the
 * expected values appear swapped. The helpers answer through reference arguments or by changing
 * the block, and the tests start from values that differ from the answer where that matters.
 */
#include "draft2d/elements/Primitives.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/furniture2d/PanelHelpers3D.h"
#include "draft2d/furniture2d/tests/PanelTestSupport.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using namespace Karkas3D;
constexpr double Pi = std::numbers::pi;

class PanelHelpers3DTest : public TModelTest {};

TEST_F(PanelHelpers3DTest, PlasticPointAtDepthZeroIsTheOriginInSceneAxes)
{
  for (int tip : {1, 2, 3}) {
    auto b = RectanglePanel(tip, 600, 400, 16);
    b->p = {12, 34, 56};
    GprDatKarkas3D::ZPoint3D q{1, 1, 1};
    Pnt3DForPlastikBlock(*b, q, 0);
    EXPECT_NEAR(56, q.x, 1e-9) << tip;
    EXPECT_NEAR(34, q.y, 1e-9) << tip;
    EXPECT_NEAR(12, q.z, 1e-9) << tip;
    // Depth goes along the normal: 16 further on the panel's own axis.
    Pnt3DForPlastikBlock(*b, q, 16);
    // The sum over the three axes lets one check serve every Tip, whichever axis its normal
    // follows.
    const double moved = std::fabs(q.x - 56) + std::fabs(q.y - 34) + std::fabs(q.z - 12);
    EXPECT_NEAR(16, moved, 1e-9) << tip;
  }
}

TEST_F(PanelHelpers3DTest, NoTurnAndNoShiftLeavesThePlacement)
{
  auto b = RectanglePanel(3, 600, 400, 16);
  b->p = {10, 20.5, -30};
  b->fix = 0.3;
  // An angle this small is noise and has to come back as exactly zero, while the 0.3 above
  // survives.
  b->fiy = 1e-9;
  RotateBlockOtnOsi(0, *b, Pnt{100, 200}, 0, 0, 0);
  EXPECT_NEAR(10, b->p.xp, 1e-9);
  EXPECT_NEAR(20.5, b->p.yp, 1e-9);
  EXPECT_NEAR(-30, b->p.zp, 1e-9);
  EXPECT_NEAR(0.3, b->fix, 1e-9);
  EXPECT_EQ(0.0, b->fiy);
  EXPECT_EQ(0.0, b->fiz);
}

TEST_F(PanelHelpers3DTest, AQuarterTurnAboutTheDrawingNormalMovesTheCorner)
{
  auto b = RectanglePanel(3, 600, 400, 16);
  b->p = {0, 0, 100};
  RotateBlockOtnOsi(0, *b, Pnt{0, 0}, 5, 7, Pi / 2);
  // (x 100, y 0) turned a quarter about the origin is (0, 100), then shifted.
  EXPECT_NEAR(5, b->p.zp, 1e-9);
  EXPECT_NEAR(107, b->p.yp, 1e-9);
  // The turn may land in any of the three angles, so only their total is checked.
  EXPECT_NEAR(Pi / 2, std::fabs(b->fix) + std::fabs(b->fiy) + std::fabs(b->fiz), 1e-9);
}

TEST_F(PanelHelpers3DTest, KindAfterQuarterTurns)
{
  // Quarter and half turns are accepted and may change the kind or mirror the panel. An angle of
  // 0.3 and a full 2 * Pi are refused, although the next test shows that no turn at all is
  // accepted.
  struct Case {
    int Tip;
    double Fix;
    bool Result;
    int NewTip;
    bool Zerk;
  } cases[] = {
      {2, Pi / 2, true, 1, false},
      {2, Pi, true, 2, true},
      {2, 2 * Pi, false, 2, false},
      {2, 0.3, false, 2, false},
      {1, Pi / 2, true, 2, true},
      {3, Pi / 2, true, 3, false},
      {8, Pi / 2, true, 9, false},
  };
  for (const Case& c : cases) {
    auto b = RectanglePanel(c.Tip, 600, 400, 16);
    b->fix = c.Fix;
    // Start values that no case expects for the kind, and a mirror flag that most cases must
    // clear: both outputs are written even when the answer is false.
    int tip = -1;
    bool zerk = true;
    Pnt3 corner;
    EXPECT_EQ(c.Result, TipBlockPosleAffin(0, *b, tip, zerk, corner)) << c.Tip << " " << c.Fix;
    EXPECT_EQ(c.NewTip, tip) << c.Tip << " " << c.Fix;
    EXPECT_EQ(c.Zerk, zerk) << c.Tip << " " << c.Fix;
  }
}

TEST_F(PanelHelpers3DTest, CornerOfAnUnturnedPanelIsItsPosition)
{
  auto b = RectanglePanel(3, 600, 400, 16);
  b->p = {3, 4, 5};
  int tip = 0;
  bool zerk = false;
  Pnt3 corner;
  ASSERT_TRUE(TipBlockPosleAffin(0, *b, tip, zerk, corner));
  EXPECT_NEAR(3, corner.xp, 1e-9);
  EXPECT_NEAR(4, corner.yp, 1e-9);
  EXPECT_NEAR(5, corner.zp, 1e-9);
}

TEST_F(PanelHelpers3DTest, EdgeHoleBodyIsOneCircleOfHalfTheDiameter)
{
  auto host = RectanglePanel(3, 600, 400, 16);
  auto body = BlockOtwTorec(*host, Pnt{0, 50}, 8, 0, 30, 8);
  ASSERT_TRUE(body);
  EXPECT_EQ(1, body->Tip);
  EXPECT_EQ(30, body->Z);
  TOblBufer* o = nullptr;
  body->Dai_KonturPaneli(o);
  ASSERT_TRUE(o);
  ASSERT_EQ(1, o->Count());
  auto* c = dynamic_cast<TOkr*>(o->Items(0));
  ASSERT_TRUE(c);
  // Diameter 8 gives radius 4, and the depth of 30 became the body's thickness above.
  EXPECT_NEAR(4, c->TOk.RO, 1e-9);

  auto none = RectanglePanel(0, 600, 400, 16);
  // A host of Tip 0 yields no body, so callers have to test the result before using it.
  EXPECT_FALSE(BlockOtwTorec(*none, Pnt{0, 50}, 8, 0, 30, 8));
}

} // namespace
