// Locks, planks, lights, clips and saddles: how many hole fittings each places, the
// plank's legs, the key lock's key hole, the light's cut-out, the clip's holes and leg,
// and the saddle's outline for each hole count.
#include "furniture/ParamFastenerKinds.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "furniture/SmallFittings.h"
#include "furniture/tests/ParamItemTestSupport.h"

#include "kernel3d/Designer3D.h"

#include <gtest/gtest.h>

namespace {

using namespace ParamItemTest;

// Registers the furniture classes before each test and holds the designer the blocks are built in.
// The tests fill in a parameter object, call Prepare where the kind takes a size from outside,
// build with MakeFurn, and read fasteners and extrusion bodies back out of the block. The block is
// local to the test body, so it is destroyed before DS. An ASSERT on a list's size ends the test
// at once, so it has to stand before the lines that index that list.
class SmallFittingsTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }
  TDesigner3D DS{nullptr};
};

// Fittings is the number expected in the block; it parts from HoleCount once that goes above four.
struct TLockCase {
  const char* Name;
  int HoleCount;
  size_t Fittings;
};

class LockHoles : public SmallFittingsTest, public ::testing::WithParamInterface<TLockCase> {};

TEST_P(LockHoles, AtMostFourAndEvenWithoutADiameter)
{
  const TLockCase& c = GetParam();
  TParamFurnCastleLock lock;
  lock.L1 = 60;
  lock.L2 = 40;
  lock.Z1 = 5;
  lock.Z2 = 25;
  lock.S = 4;
  lock.HoleCount = c.HoleCount;
  // All four definitions are filled in whatever HoleCount says. The second has diameter 0 and
  // still counts: with HoleCount 2 the block must hold two fittings, not one.
  for (int i = 1; i <= 4; ++i) {
    lock.Holes(i).X = 10.0 * i;
    lock.Holes(i).Y = -3.0 * i;
    lock.Holes(i).Hole().d = i == 2 ? 0 : 3;
    lock.Holes(i).Hole().h = 10;
  }
  std::unique_ptr<TFurnBlock> block = lock.MakeFurn(&DS);
  std::vector<TFastener*> fittings = Fittings(*block);
  ASSERT_EQ(fittings.size(), c.Fittings);
  for (size_t i = 0; i < fittings.size(); ++i) {
    SCOPED_TRACE(i);
    // Z1 is taken off X and Y stays as set: hole 1, given as (10, -3), is expected at (5, -3), and
    // hole 4, given as (40, -12), at (35, -12).
    ExpectNear(fittings[i]->Position(), TVector3d(10.0 * static_cast<double>(i + 1) - 5, -3.0 * static_cast<double>(i + 1), 0));
    ExpectNear(fittings[i]->NObjectToLocal(ZAxis), NegZAxis);
  }
  std::vector<TExtrusionBody*> bodies = Bodies(*Assembly(*block));
  ASSERT_EQ(bodies.size(), 2u);
  // The first body reaches L2 = 40 back from X 0 and L1 / 2 = 30 to either side. The second starts
  // at X 0 and runs the other way, to 20, which is Z2 - Z1 here.
  ExpectBox(bodies[0]->Contour(), T2DPoint(-40, -30), T2DPoint(0, 30));
  EXPECT_DOUBLE_EQ(bodies[0]->Thickness(), 11);
  ExpectNear(bodies[0]->Position(), TVector3d(0, 0, -11));
  ExpectBox(bodies[1]->Contour(), T2DPoint(0, -15), T2DPoint(20, 15));
  ExpectNear(bodies[1]->Position(), TVector3d(0, 0, -7));
  EXPECT_TRUE(bodies[0]->Name().empty());
  EXPECT_TRUE(bodies[0]->GetMaterialName().empty());
}

INSTANTIATE_TEST_SUITE_P(Counts, LockHoles,
                         ::testing::Values(TLockCase{"None", 0, 0}, TLockCase{"Two", 2, 2},
                                           TLockCase{"SixPlaceFour", 6, 4}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SmallFittingsTest, KeyLockAddsItsKeyHoleAndCylinder)
{
  TParamFurnCastleKey lock;
  lock.L1 = 60;
  lock.L2 = 40;
  lock.Z1 = 12;
  lock.CenterHole().d = 16;
  std::unique_ptr<TFurnBlock> block = lock.MakeFurn(&DS);
  TFurnAsm* assembly = Assembly(*block);
  // The key hole is looked up in the assembly, while LockHoles reads the mounting holes from the
  // block itself.
  std::vector<TFastener*> key = Fittings(*assembly);
  ASSERT_EQ(key.size(), 1u);
  ExpectNear(key[0]->Position(), TVector3d(-12, 0, 0));
  std::vector<TExtrusionBody*> bodies = Bodies(*assembly);
  ASSERT_EQ(bodies.size(), 3u);
  // The cylinder shares the key hole's centre: its box from -20 to -4 has its middle at -12, which
  // is -Z1, and its radius is half the hole's diameter of 16.
  EXPECT_DOUBLE_EQ(CircleRadius(bodies[2]->Contour()), 8);
  EXPECT_DOUBLE_EQ(bodies[2]->Thickness(), 18);
  ExpectBox(bodies[2]->Contour(), T2DPoint(-20, -8), T2DPoint(-4, 8));
}

struct TPlankCase {
  const char* Name;
  int HoleCount;
  size_t Fittings;
  double FirstLeg;
};

class PlankHoles : public SmallFittingsTest, public ::testing::WithParamInterface<TPlankCase> {};

TEST_P(PlankHoles, AtMostThreeAndTheFirstLegReachesTheFarthest)
{
  const TPlankCase& c = GetParam();
  TParamFurnPlank plank;
  plank.L = 300;
  plank.B = 40;
  plank.S1 = 3;
  plank.S2 = 2;
  plank.HoleCount = c.HoleCount;
  // The farthest hole is the second, not the last: a leg measured from the last hole would come to
  // 50 + 20 = 70 instead of 90.
  const double xs[] = {30, 70, 50};
  for (int i = 1; i <= 3; ++i) {
    plank.Holes(i).X = xs[i - 1];
    plank.Holes(i).Y = 20;
    plank.Holes(i).Hole().d = 4;
    plank.Holes(i).Hole().h = 8;
  }
  std::unique_ptr<TFurnBlock> block = plank.MakeFurn(&DS);
  std::vector<TFastener*> fittings = Fittings(*block);
  ASSERT_EQ(fittings.size(), c.Fittings);
  // A hole's X runs down the leg as negative Z, and its Y of 20, half of B, comes out as 0.
  for (size_t i = 0; i < fittings.size(); ++i)
    ExpectNear(fittings[i]->Position(), TVector3d(0, 0, -xs[i]));
  std::vector<TExtrusionBody*> bodies = Bodies(*Assembly(*block));
  ASSERT_EQ(bodies.size(), 2u);
  // The leg is the largest X among the placed holes plus B / 2: 0 + 20, 30 + 20 and 70 + 20 in the
  // three cases. With HoleCount 1 the 70 and 50 of the other definitions must not count.
  EXPECT_DOUBLE_EQ(bodies[0]->Thickness(), c.FirstLeg);
  ExpectNear(bodies[0]->Position(), TVector3d(-2, 0, -c.FirstLeg));
  EXPECT_DOUBLE_EQ(bodies[1]->Thickness(), 300);
  ExpectNear(bodies[1]->Position(), TVector3d(0, 0, -3));
}

INSTANTIATE_TEST_SUITE_P(Counts, PlankHoles,
                         ::testing::Values(TPlankCase{"NoneGiveHalfTheWidth", 0, 0, 20},
                                           TPlankCase{"OneHole", 1, 1, 50},
                                           TPlankCase{"FivePlaceThree", 5, 3, 90}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SmallFittingsTest, LightCutsThroughThePanelItSitsIn)
{
  TParamFurnLight light;
  light.SetMaterial("Lamp\rL-58");
  light.Hole().d = 58;
  light.Prepare(16);
  std::unique_ptr<TFurnBlock> block = light.MakeFurn(&DS);
  TFurnAsm* assembly = Assembly(*block);
  std::vector<TFastener*> cut = Fittings(*assembly);
  ASSERT_EQ(cut.size(), 1u);
  // The test sets no h, so the depth has to follow the 16 given to Prepare.
  EXPECT_DOUBLE_EQ(cut[0]->Holes()[0]->Depth(), 16);
  ExpectNear(cut[0]->Holes()[0]->Direction(), NegZAxis);
  std::vector<TExtrusionBody*> bodies = Bodies(*assembly);
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_DOUBLE_EQ(bodies[0]->Thickness(), -20);
  // 0.6 of the diameter is a radius of 34.8 against the hole's 29, so this body covers the edge of
  // the cut-out by 5.8 all round.
  EXPECT_DOUBLE_EQ(CircleRadius(bodies[1]->Contour()), 0.6 * 58);
  ExpectNear(bodies[2]->Position(), TVector3d(0, 0, 2));
  EXPECT_EQ(bodies[2]->Name(), "Lamp\rL-58");
}

TEST_F(SmallFittingsTest, ClipDrillsIntoTheBlockBeforeItsAssembly)
{
  TParamFurnClip clip;
  clip.X = 10;
  clip.Y = 20;
  clip.Hole().d = 4;
  clip.Hole().h = 8;
  clip.Prepare(8);
  // Prepare's argument becomes RNoga, which is also the outer radius of the half ring checked
  // below.
  EXPECT_DOUBLE_EQ(clip.RNoga, 8);
  std::unique_ptr<TFurnBlock> block = clip.MakeFurn(&DS);
  // The order is part of the contract: both holes come first and the assembly last, directly in
  // the block. The count is asserted first because the casts index up to 2.
  ASSERT_EQ(block->Count(), 3);
  ASSERT_TRUE(dynamic_cast<TFastener*>((*block)[0]));
  ASSERT_TRUE(dynamic_cast<TFastener*>((*block)[1]));
  ASSERT_TRUE(dynamic_cast<TFurnAsm*>((*block)[2]));
  // The holes lie diagonally opposite each other. X is used in full to either side but Y is
  // halved, so 10 and 20 give (10, 10) and (-10, -10).
  ExpectNear((*block)[0]->Position(), TVector3d(10, 10, 0));
  ExpectNear((*block)[1]->Position(), TVector3d(-10, -10, 0));
  std::vector<TExtrusionBody*> bodies = Bodies(*Assembly(*block));
  ASSERT_EQ(bodies.size(), 2u);
  ExpectBox(bodies[0]->Contour(), T2DPoint(-14, -24), T2DPoint(14, 24));
  // The half ring of radii 8 and 5 above its centre (0, 8).
  EXPECT_TRUE(bodies[1]->Contour().IsClosedContour());
  ExpectBox(bodies[1]->Contour(), T2DPoint(-8, 0), T2DPoint(8, 8));
  ExpectNear(bodies[1]->Position(), TVector3d(0, -6, -5));
}

struct TSaddleCase {
  const char* Name;
  int HolesCount;
  size_t Fittings;
  double Width;
  int Elements;
};

class SaddleShape : public SmallFittingsTest, public ::testing::WithParamInterface<TSaddleCase> {};

TEST_P(SaddleShape, OutlineAndWidthByTheHoleCount)
{
  const TSaddleCase& c = GetParam();
  TParamFurnSaddle saddle;
  saddle.HolesCount = c.HolesCount;
  saddle.Height = 4;
  saddle.A = 40;
  saddle.Hole().d = 6;
  saddle.Hole().h = 10;
  std::unique_ptr<TFurnBlock> block = saddle.MakeFurn(&DS);
  // Only two holes take the width from A; with none or one it is 30, although A is 40 there too.
  EXPECT_DOUBLE_EQ(saddle.Width(), c.Width);
  TFurnAsm* assembly = Assembly(*block);
  EXPECT_EQ(Fittings(*assembly).size(), c.Fittings);
  std::vector<TExtrusionBody*> bodies = Bodies(*assembly);
  // Three holes still give one body of thickness 4, but its contour is empty.
  ASSERT_EQ(bodies.size(), 1u);
  // The count rises by one with each hole, from 8 to 9 to 10.
  EXPECT_EQ(bodies[0]->Contour().Count(), c.Elements);
  EXPECT_DOUBLE_EQ(bodies[0]->Thickness(), 4);
}

INSTANTIATE_TEST_SUITE_P(Counts, SaddleShape,
                         ::testing::Values(TSaddleCase{"NoHole", 0, 0, 30, 8}, TSaddleCase{"OneHole", 1, 1, 30, 9},
                                           TSaddleCase{"TwoHoles", 2, 2, 40, 10},
                                           TSaddleCase{"ThreeAreNone", 3, 0, 0, 0}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SmallFittingsTest, TwoHoleSaddleIsAsLongAsItsHolesNeed)
{
  TParamFurnSaddle saddle;
  saddle.HolesCount = 2;
  saddle.A = 40;
  saddle.Hole().d = 6;
  std::unique_ptr<TFurnBlock> block = saddle.MakeFurn(&DS);
  // The box is 60 long, 10 beyond A / 2 at either end.
  ExpectBox(Bodies(*Assembly(*block))[0]->Contour(), T2DPoint(-30, -8), T2DPoint(30, 8));
}

} // namespace
