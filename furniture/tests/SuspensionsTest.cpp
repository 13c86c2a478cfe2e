// Cabinet suspensions: the holes each bracket drills for either hand, holes skipped for
// steps below 0.001, the cup that keeps its rings without a hole, the bracket shapes.
#include "furniture/ParamFastenerKinds.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "furniture/Suspensions.h"
#include "furniture/tests/ParamItemTestSupport.h"

#include "kernel3d/Designer3D.h"

#include <gtest/gtest.h>

namespace {

using namespace ParamItemTest;

// Gives each test registered furniture classes and its own designer, which outlives the blocks
// built in the test body. The brackets take their hand and panel sizes through Prepare, which has
// to run before MakeFurn; the tests then compare the fasteners and bodies in the block's assembly
// with positions worked out from the steps. Lists are compared by index, so the order in which a
// bracket adds its holes and bodies matters here.
class SuspensionsTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }
  TDesigner3D DS{nullptr};
};

// Z is the face the holes start from and Dir the way they go; both depend on the hand alone.
struct TFrontCase {
  const char* Name;
  bool Left;
  double Z;
  TVector3d Dir;
};

class FrontWallHand : public SuspensionsTest, public ::testing::WithParamInterface<TFrontCase> {};

TEST_P(FrontWallHand, DrillsFromTheSideOfItsHand)
{
  const TFrontCase& c = GetParam();
  TParamFurnSuspensionFrontWall bracket;
  bracket.X1 = 10;
  bracket.X2 = 50;
  bracket.Y1 = 20;
  bracket.Y2 = 30;
  bracket.Hole().d = 4;
  bracket.Hole().h = 10;
  bracket.Prepare(c.Left);
  std::unique_ptr<TFurnBlock> block = bracket.MakeFurn(&DS);
  EXPECT_DOUBLE_EQ(bracket.Thickness(), 12);
  TFurnAsm* assembly = Assembly(*block);
  std::vector<TFastener*> holes = Fittings(*assembly);
  ASSERT_EQ(holes.size(), 2u);
  // X2 is a step from the first hole, so the second lies at 10 + 50 = 60. Y1 and Y2 are both
  // measured from the top, giving -20 and -30 rather than a running sum.
  ExpectNear(holes[0]->Position(), TVector3d(10, -20, c.Z));
  ExpectNear(holes[1]->Position(), TVector3d(60, -30, c.Z));
  for (TFastener* hole : holes)
    ExpectNear(hole->Holes()[0]->Direction(), c.Dir);

  std::vector<TExtrusionBody*> bodies = Bodies(*assembly);
  ASSERT_EQ(bodies.size(), 2u);
  ExpectBox(bodies[0]->Contour(), T2DPoint(0, -50), T2DPoint(80, 0));
  EXPECT_DOUBLE_EQ(bodies[0]->Thickness(), 12);
  ExpectBox(bodies[1]->Contour(), T2DPoint(-24, -20), T2DPoint(0, -10));
  EXPECT_EQ(bodies[1]->Contour().Count(), 5);
  EXPECT_TRUE(bodies[1]->Contour().IsClosedContour());
  ExpectNear(bodies[1]->Position(), TVector3d(0, 0, 1.8));
}

// The left hand starts at Z 12, the bracket's full thickness, and drills on along plus Z; the
// right hand starts at 0 and drills along minus Z. Either way the hole leads out of the bracket.
INSTANTIATE_TEST_SUITE_P(Hands, FrontWallHand,
                         ::testing::Values(TFrontCase{"Left", true, 12, ZAxis},
                                           TFrontCase{"Right", false, 0, NegZAxis}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TRearCase {
  const char* Name;
  bool Left;
  double Y1, Y2, Y3, Y4, Y5;
  std::vector<TVector3d> Positions; // side holes, then rear-wall holes
  size_t SideHoles;
};

// Steps add up downwards. Side holes lie at Y1, Y1 + Y2 and Y1 + Y2 + Y3, rear holes at Y1 + Y4
// and Y1 + Y4 + Y5. A step that gives no hole still counts in the sum: in the last case Y4 =
// 0.0005 is skipped, yet the next hole lies at 10 + 0.0005 + 15 = 25.0005.
const TRearCase RearCases[] = {
    {"AllHolesLeft", true, 10, 20, 30, 5, 15, {{0, -10, 22}, {0, -30, 22}, {0, -60, 22}, {8, -15, 25}, {8, -30, 25}}, 3},
    {"NoSecondStepRight", false, 10, 0, 30, 5, 0, {{16, -10, 22}, {16, -40, 22}, {8, -15, 25}}, 2},
    {"StepsBelowTheLeastAreNone", false, 10, 0.0005, 0.0005, 0.0005, 15, {{16, -10, 22}, {8, -25.0005, 25}}, 1},
};

class RearWallHoles : public SuspensionsTest, public ::testing::WithParamInterface<TRearCase> {};

TEST_P(RearWallHoles, OneHolePerStepOfAtLeastTheLeast)
{
  const TRearCase& c = GetParam();
  TParamFurnSuspensionRearWall bracket;
  bracket.X1 = 3;
  bracket.X2 = 8;
  bracket.Y1 = c.Y1;
  bracket.Y2 = c.Y2;
  bracket.Y3 = c.Y3;
  bracket.Y4 = c.Y4;
  bracket.Y5 = c.Y5;
  bracket.Hole().d = 4;
  bracket.Hole().h = 10;
  bracket.Hole1().d = 5;
  // The 6 comes back as the depth of the rear holes and the 25 as ThicknessZ. Side holes lie X1 =
  // 3 short of that, at Z 22, and rear holes on the face at 25.
  bracket.Prepare(c.Left, 6, 25);
  std::unique_ptr<TFurnBlock> block = bracket.MakeFurn(&DS);
  EXPECT_DOUBLE_EQ(bracket.ThicknessX(), 16);
  EXPECT_DOUBLE_EQ(bracket.ThicknessZ(), 25);
  std::vector<TFastener*> holes = Fittings(*Assembly(*block));
  ASSERT_EQ(holes.size(), c.Positions.size());
  for (size_t i = 0; i < holes.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(holes[i]->Position(), c.Positions[i]);
    THole* hole = holes[i]->Holes()[0];
    // The side holes come first in the list, so SideHoles is the index at which the expectations
    // switch to the rear wall.
    if (i < c.SideHoles) {
      // The left hand drills from X 0 towards minus X, the right hand from X 16 towards plus X.
      ExpectNear(hole->Direction(), c.Left ? NegXAxis : XAxis);
      EXPECT_EQ(hole->DrillMode(), hdmBlind);
    } else {
      ExpectNear(hole->Direction(), ZAxis);
      EXPECT_EQ(hole->DrillMode(), hdmThrough);
      // Hole1 is given only a diameter; the depth is the 6 from Prepare, not the 10 set for the
      // side holes.
      EXPECT_DOUBLE_EQ(hole->Depth(), 6);
    }
  }
  std::vector<TExtrusionBody*> bodies = Bodies(*Assembly(*block));
  ASSERT_EQ(bodies.size(), 2u);
  // The height takes in all three side steps, drilled or not, plus 15: 10 + 20 + 30 + 15 = 75 in
  // the first case.
  ExpectBox(bodies[0]->Contour(), T2DPoint(0, -(c.Y1 + c.Y2 + c.Y3 + 15)), T2DPoint(16, 0));
  EXPECT_DOUBLE_EQ(bodies[0]->Thickness(), 25);
}

INSTANTIATE_TEST_SUITE_P(Steps, RearWallHoles, ::testing::ValuesIn(RearCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SuspensionsTest, CupWithoutAHoleStillBuildsItsRings)
{
  TParamFurnSuspensionCutOnRear cup;
  // Half of the least size of 0.001, so nothing is drilled, while the bodies still take their
  // radii from this diameter.
  cup.Hole().d = 0.0005;
  cup.Hole().h = 12;
  std::unique_ptr<TFurnBlock> block = cup.MakeFurn(&DS);
  TFurnAsm* assembly = Assembly(*block);
  EXPECT_TRUE(Fittings(*assembly).empty());
  std::vector<TExtrusionBody*> bodies = Bodies(*assembly);
  ASSERT_EQ(bodies.size(), 3u);
  const double r = 0.00025;
  EXPECT_DOUBLE_EQ(CircleRadius(bodies[0]->Contour(), 0), r);
  EXPECT_DOUBLE_EQ(CircleRadius(bodies[0]->Contour(), 1), r - 1.5);
  EXPECT_DOUBLE_EQ(bodies[0]->Thickness(), 12);
  EXPECT_DOUBLE_EQ(CircleRadius(bodies[1]->Contour(), 0), r + 2);
  ExpectNear(bodies[1]->Position(), TVector3d(0, 0, -1.5));
  // The last ring ends flush with the cup's depth: 12 - 1.5 = 10.5.
  ExpectNear(bodies[2]->Position(), TVector3d(0, 0, 10.5));
}

TEST_F(SuspensionsTest, CupWithAHoleDrillsIt)
{
  TParamFurnSuspensionCutOnRear cup;
  cup.Hole().d = 35;
  cup.Hole().h = 12;
  std::unique_ptr<TFurnBlock> block = cup.MakeFurn(&DS);
  std::vector<TFastener*> holes = Fittings(*Assembly(*block));
  ASSERT_EQ(holes.size(), 1u);
  ExpectNear(holes[0]->Holes()[0]->Direction(), ZAxis);
  EXPECT_DOUBLE_EQ(holes[0]->Holes()[0]->Depth(), 12);
  std::vector<TExtrusionBody*> bodies = Bodies(*Assembly(*block));
  // The diameter of 35 gives 17.5, less the 1.5 of the wall.
  EXPECT_DOUBLE_EQ(CircleRadius(bodies[2]->Contour()), 16);
}

// The box of a rounded rectangle's bottom and top edges (its first and fifth elements):
// the corners and sides stick out of a plate lower than the corner radius.
void OutlineBox(const T2DElemList& List, T2DPoint& Min, T2DPoint& Max)
{
  // The two edges are copied into a list of their own, so the body's contour stays as it is. List
  // must hold at least five elements.
  T2DElemList outline;
  outline.AddCopy(*List[0]);
  outline.AddCopy(*List[4]);
  outline.Gabarits(Min, Max);
}

// PlateHeight is the distance between the bottom and top edges: 40 + 16 = 56 for the lower hole at
// 40, and 0 when both holes have a negative Y.
struct THingeCase {
  const char* Name;
  double Y1, Y2;
  double PlateHeight;
};

class HingeOnSidePlate : public SuspensionsTest, public ::testing::WithParamInterface<THingeCase> {};

TEST_P(HingeOnSidePlate, IsAsHighAsTheLowerHoleAllows)
{
  const THingeCase& c = GetParam();
  TParamFurnSuspensionHingeOnSide bracket;
  bracket.X1 = 20;
  bracket.X2 = 30;
  bracket.Y1 = c.Y1;
  bracket.Y2 = c.Y2;
  bracket.Hole1().d = 4;
  bracket.Hole1().h = 8;
  bracket.Hole2().d = 5;
  bracket.Hole2().h = 8;
  bracket.Prepare(true);
  std::unique_ptr<TFurnBlock> block = bracket.MakeFurn(&DS);
  EXPECT_DOUBLE_EQ(bracket.ThicknessZ(), 7);
  EXPECT_DOUBLE_EQ(bracket.ThicknessX(), 15);
  TFurnAsm* assembly = Assembly(*block);
  std::vector<TFastener*> holes = Fittings(*assembly);
  ASSERT_EQ(holes.size(), 2u);
  ExpectNear(holes[0]->Position(), TVector3d(15, -c.Y1, 7));
  // X2 = 30 is the distance between the holes, 15 + 30 = 45, and each Y is taken from the top on
  // its own.
  ExpectNear(holes[1]->Position(), TVector3d(45, -c.Y2, 7));
  std::vector<TExtrusionBody*> bodies = Bodies(*assembly);
  ASSERT_EQ(bodies.size(), 4u);
  T2DPoint min, max;
  OutlineBox(bodies[0]->Contour(), min, max);
  EXPECT_NEAR(max.y - min.y, c.PlateHeight, 1e-9);
  // Each edge stops one corner radius of 3 short at both ends, so a plate 75 wide has straight
  // edges of 69.
  EXPECT_NEAR(max.x - min.x, 75 - 2 * 3, 1e-9);
  // The hole is the contour's last element, with half of Hole2's diameter of 5.
  EXPECT_DOUBLE_EQ(CircleRadius(bodies[0]->Contour(), bodies[0]->Contour().Count() - 1), 2.5);
  ExpectNear(bodies[2]->Position(), TVector3d(0, 0, 7));
  ExpectNear(bodies[3]->Position(), TVector3d(0, 0, -7));
}

INSTANTIATE_TEST_SUITE_P(Heights, HingeOnSidePlate,
                         ::testing::Values(THingeCase{"BothBelowTheTop", 10, 40, 56},
                                           THingeCase{"BothAboveTheTop", -10, -40, 0}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SuspensionsTest, KeyholePlateAndTopAngle)
{
  TParamFurnSuspensionPlankOnSide plate;
  plate.SetMaterial("Zinc\rP-2");
  std::unique_ptr<TFurnBlock> block = plate.MakeFurn(&DS);
  EXPECT_DOUBLE_EQ(plate.FromTopY(), 39);
  std::vector<TExtrusionBody*> bodies = Bodies(*Assembly(*block));
  ASSERT_EQ(bodies.size(), 1u);
  // The plate carries the material as its material name and leaves its own name empty.
  EXPECT_EQ(bodies[0]->GetMaterialName(), "Zinc\rP-2");
  EXPECT_TRUE(bodies[0]->Name().empty());
  EXPECT_EQ(bodies[0]->Contour().Count(), 4 + 2 + 4);
  ExpectBox(bodies[0]->Contour(), T2DPoint(-5, 0), T2DPoint(5, 60));

  TParamFurnSuspensionCornetOnCover angle;
  EXPECT_DOUBLE_EQ(angle.Hole().h, 0);
  angle.B = 12;
  angle.Hole().d = 5;
  angle.Hole().h = 1; // a through hole of depth 0 drills nothing
  angle.Prepare(18);
  // Assigning here destroys the plate's block, so the bodies taken from it must not be used any
  // more.
  block = angle.MakeFurn(&DS);
  std::vector<TFastener*> holes = Fittings(*Assembly(*block));
  ASSERT_EQ(holes.size(), 1u);
  ExpectNear(holes[0]->Position(), TVector3d(0, 0, 12));
  ExpectNear(holes[0]->Holes()[0]->Direction(), NegYAxis);
  // The depth is the 18 from Prepare; the h of 1 only keeps the hole from being dropped.
  EXPECT_DOUBLE_EQ(holes[0]->Holes()[0]->Depth(), 18);
  EXPECT_EQ(Bodies(*Assembly(*block)).size(), 3u);
}

} // namespace
