// Wardrobe rods and holders: the tubes' sections and lengths, the pull-out rod's holes
// and brackets, and the holder built to fit a copy of the tube it was handed.
#include "furniture/ParamFastenerKinds.h"
#include "furniture/Profiles.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "furniture/WardrobeRods.h"
#include "furniture/tests/ParamItemTestSupport.h"

#include "kernel3d/Designer3D.h"

#include <gtest/gtest.h>

namespace {

using namespace ParamItemTest;

// Supplies registered classes and a designer to tests of two kinds of objects. Tubes give a single
// extrusion whose length comes from Prepare, while the pull-out rod and the holder give a block
// with an assembly. The holder depends on a tube: Prepare hands it the rod and a thickness, and
// MakeFurn then picks the shape by the kind of rod it holds. Pointers read from a block are good
// only until that block is replaced.
class WardrobeRodsTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }
  TDesigner3D DS{nullptr};
};

TEST_F(WardrobeRodsTest, RoundTubeIsTheRodLessItsAllowance)
{
  TParamFurnRodTubeCircle tube;
  tube.Z = 4;
  tube.Prepare(1000);
  // A tube has no block of its own; its only product is the extrusion, so a caller has to expect
  // null here.
  EXPECT_EQ(tube.MakeFurn(&DS), nullptr);
  std::unique_ptr<TExtrusionBody> body = tube.MakeExtrusion(&DS);
  EXPECT_DOUBLE_EQ(body->Thickness(), 996);
  EXPECT_DOUBLE_EQ(CircleRadius(body->Contour()), 12.5);
  // Without Prepare the length is -Z.
  std::unique_ptr<TParamFurnCustom> copy = tube.MakeCopy();
  // The copy takes over Z but not the prepared length, which leaves 0 - 4. A copied tube needs its
  // own Prepare.
  EXPECT_DOUBLE_EQ(copy->MakeExtrusion(&DS)->Thickness(), -4);
}

TEST_F(WardrobeRodsTest, SideOvalFitsTheLargestHoleAndTheHighestStep)
{
  TParamFurnRodTubeEllipseSide tube;
  // The largest diameter belongs to the third hole and the highest step to the second, so neither
  // the first nor the last values alone give the right section.
  tube.Hole1().d = 4;
  tube.Hole2().d = 5;
  tube.Hole3().d = 6;
  tube.Y1 = 10;
  tube.Y2 = 30;
  tube.Y3 = 20;
  tube.Prepare(800);
  std::unique_ptr<TExtrusionBody> body = tube.MakeExtrusion(&DS);
  // R is 8 for the largest diameter of 6, and the height is the highest step plus a full circle:
  // 30 + 2 * 8 = 46.
  ExpectBox(body->Contour(), T2DPoint(-8, 0), T2DPoint(8, 46));
  EXPECT_DOUBLE_EQ(body->Thickness(), 800);
  EXPECT_TRUE(body->Contour().IsClosedContour());
}

struct TTopOvalCase {
  const char* Name;
  double Y1, Y2, D1, D2;
  double Height, Width;
};

class TopOval : public WardrobeRodsTest, public ::testing::WithParamInterface<TTopOvalCase> {};

TEST_P(TopOval, HeightFromTheStepsWidthFromTheHoles)
{
  const TTopOvalCase& c = GetParam();
  TParamFurnRodTubeEllipseTop tube;
  tube.Y1 = c.Y1;
  tube.Y2 = c.Y2;
  tube.Hole1().d = c.D1;
  tube.Hole2().d = c.D2;
  tube.Z = 3;
  tube.Prepare(600);
  std::unique_ptr<TExtrusionBody> body = tube.MakeExtrusion(&DS);
  // Height is the distance between the centres of the two rounded ends, so the box goes down by
  // Height + Width: -30 - 20 = -50 for the defaults. Z = 3 is used twice, as the gap at the top
  // and as the allowance on the length below.
  ExpectBox(body->Contour(), T2DPoint(-c.Width / 2, -c.Height - c.Width), T2DPoint(c.Width / 2, -3));
  EXPECT_DOUBLE_EQ(body->Thickness(), 597);
  EXPECT_DOUBLE_EQ(tube.HeightDef(), 30);
  EXPECT_DOUBLE_EQ(tube.RodThickness(), 20);
}

// A Y1 of 0 brings in the default height of 30 even though the steps are 40 apart. Otherwise the
// height is the distance between the steps in either order, 60 - 10 or 25 - 5. The width is five
// times the larger diameter, 5 * 6 = 30, or 20 when both diameters are 0.
INSTANTIATE_TEST_SUITE_P(Sizes, TopOval,
                         ::testing::Values(TTopOvalCase{"Defaults", 0, 40, 0, 0, 30, 20},
                                           TTopOvalCase{"FromStepsAndHoles", 10, 60, 4, 6, 50, 30},
                                           TTopOvalCase{"OneHoleGivesTheWidth", 25, 5, 0, 5, 20, 25}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TPullOutCase {
  const char* Name;
  double Y1;
  std::vector<double> BracketZ;
};

class PullOutRod : public WardrobeRodsTest, public ::testing::WithParamInterface<TPullOutCase> {};

TEST_P(PullOutRod, TwoOrThreeBracketsWithTheirHoles)
{
  const TPullOutCase& c = GetParam();
  TParamFurnRodTelescopic rod;
  rod.SetMaterial("Chrome\rT-4");
  rod.X = 32;
  rod.Y1 = c.Y1;
  rod.Y2 = 400;
  rod.L = 500;
  rod.Hole().d = 4;
  rod.Hole().h = 12;
  std::unique_ptr<TFurnBlock> block = rod.MakeFurn(&DS);
  TFurnAsm* assembly = Assembly(*block);
  std::vector<TFastener*> holes = Fittings(*assembly);
  ASSERT_EQ(holes.size(), 2 * c.BracketZ.size());
  for (size_t i = 0; i < c.BracketZ.size(); ++i) {
    SCOPED_TRACE(i);
    // Each bracket adds its two holes together, X / 2 = 16 to either side, so bracket i owns
    // entries 2i and 2i + 1.
    ExpectNear(holes[2 * i]->Position(), TVector3d(16, 0, c.BracketZ[i]));
    ExpectNear(holes[2 * i + 1]->Position(), TVector3d(-16, 0, c.BracketZ[i]));
    ExpectNear(holes[2 * i]->Holes()[0]->Direction(), YAxis);
  }
  std::vector<TExtrusionBody*> bodies = Bodies(*assembly);
  // Two bodies for each bracket, then the rail, which is why the rail is read from the back of the
  // list.
  ASSERT_EQ(bodies.size(), 2 * c.BracketZ.size() + 1);
  for (size_t i = 0; i < c.BracketZ.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(bodies[2 * i]->Position(), TVector3d(0, -5, c.BracketZ[i]));
    // Starting 12 before the bracket with a length of 24 centres this body on the bracket's Z.
    ExpectNear(bodies[2 * i + 1]->Position(), TVector3d(0, -25, c.BracketZ[i] - 12));
    EXPECT_DOUBLE_EQ(bodies[2 * i + 1]->Thickness(), 24);
  }
  TExtrusionBody* rail = bodies.back();
  ExpectBox(rail->Contour(), T2DPoint(0, 0), T2DPoint(500, 40));
  ExpectNear(rail->Position(), TVector3d(-2.5, -56.5, 0));
  EXPECT_EQ(rail->Name(), "Chrome\rT-4");
}

// The second bracket lies Y2 = 400 beyond the first. The third comes last in the list although it
// sits between them, at -450 + 100 = -350; a Y1 of 0 leaves it out.
INSTANTIATE_TEST_SUITE_P(Brackets, PullOutRod,
                         ::testing::Values(TPullOutCase{"TwoEndBrackets", 0, {-50, -450}},
                                           TPullOutCase{"AThirdOneBetween", 100, {-50, -450, -350}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(WardrobeRodsTest, HolderWithoutARodHasNoAssembly)
{
  TParamFurnRodHolder holder;
  holder.SetMaterial("Zinc\rH-7");
  std::unique_ptr<TFurnBlock> block = holder.MakeFurn(&DS);
  // With no rod the caller still gets a block, named after the material, and must be ready to find
  // nothing in it.
  EXPECT_EQ(block->Count(), 0);
  EXPECT_EQ(block->Name(), "Zinc\rH-7");
}

TEST_F(WardrobeRodsTest, HolderOfAnotherKindOfRodHasAnEmptyAssembly)
{
  TParamFurnProfileDust profile;
  TParamFurnRodHolder holder;
  // A dust profile is accepted as the rod, but the holder has no shape for it, so the assembly is
  // made and stays empty.
  holder.Prepare(&profile, 16);
  std::unique_ptr<TFurnBlock> block = holder.MakeFurn(&DS);
  ASSERT_EQ(block->Count(), 1);
  TFurnAsm* assembly = Assembly(*block);
  ASSERT_TRUE(assembly);
  EXPECT_EQ(assembly->Count(), 0);
  // Passing null lets go of the rod held so far.
  holder.Prepare(nullptr, 0);
  EXPECT_EQ(holder.Rod(), nullptr);
}

TEST_F(WardrobeRodsTest, HolderOfARoundTubeKeepsItsOwnCopy)
{
  TParamFurnRodTubeCircle tube;
  tube.X = 40;
  tube.Y1 = 30;
  // A second step of 0 leaves out the pair of side holes, so the first build has just the hole of
  // Y1.
  tube.Y2 = 0;
  tube.Hole1().d = 4;
  tube.Hole1().h = 10;
  tube.Hole2().d = 4;
  tube.Hole2().h = 10;
  TParamFurnRodHolder holder;
  holder.Prepare(&tube, 16);
  // The caller's rod changing afterwards does not reach the holder.
  tube.Y2 = 20;
  std::unique_ptr<TFurnBlock> block = holder.MakeFurn(&DS);
  TFurnAsm* assembly = Assembly(*block);
  std::vector<TFastener*> holes = Fittings(*assembly);
  ASSERT_EQ(holes.size(), 1u);
  // Holes are measured from the tube's centre line: the step of 30 less the radius of 12.5 gives
  // 17.5.
  ExpectNear(holes[0]->Position(), TVector3d(0, 17.5, 0));

  // Only another Prepare brings the changed Y2 in. The new build frees the old block, so assembly
  // and holes have to be read again before use.
  holder.Prepare(&tube, 16);
  block = holder.MakeFurn(&DS);
  assembly = Assembly(*block);
  holes = Fittings(*assembly);
  ASSERT_EQ(holes.size(), 3u);
  // The pair stands X / 2 = 20 to either side at 20 - 12.5 = 7.5.
  ExpectNear(holes[1]->Position(), TVector3d(-20, 7.5, 0));
  ExpectNear(holes[2]->Position(), TVector3d(20, 7.5, 0));
  std::vector<TExtrusionBody*> bodies = Bodies(*assembly);
  ASSERT_EQ(bodies.size(), 2u);
  // The radii follow from the tube's 12.5: 1.3 times for the plate and 1.1 times for the ring,
  // whose inner circle is the tube itself.
  EXPECT_DOUBLE_EQ(CircleRadius(bodies[0]->Contour()), 16.25);
  EXPECT_DOUBLE_EQ(CircleRadius(bodies[1]->Contour(), 0), 13.75);
  EXPECT_DOUBLE_EQ(CircleRadius(bodies[1]->Contour(), 1), 12.5);
  ExpectNear(bodies[1]->Position(), TVector3d(0, 0, -17));
}

TEST_F(WardrobeRodsTest, HolderOfASideOvalWithoutAllowanceHasAThinPlate)
{
  TParamFurnRodTubeEllipseSide tube;
  tube.Hole1().d = 4;
  tube.Hole2().d = 6;
  tube.Hole3().d = 5;
  tube.Y1 = 10;
  tube.Y2 = 0;
  tube.Y3 = 30;
  TParamFurnRodHolder holder;
  holder.Prepare(&tube, 0);
  std::unique_ptr<TFurnBlock> block = holder.MakeFurn(&DS);
  TFurnAsm* assembly = Assembly(*block);
  std::vector<TFastener*> holes = Fittings(*assembly);
  ASSERT_EQ(holes.size(), 2u);
  // Unlike the round tube, the steps are used as they are, with no radius taken off, and the Y2 of
  // 0 again gives no hole.
  ExpectNear(holes[0]->Position(), TVector3d(0, 10, 0));
  ExpectNear(holes[1]->Position(), TVector3d(0, 30, 0));
  std::vector<TExtrusionBody*> bodies = Bodies(*assembly);
  ASSERT_EQ(bodies.size(), 2u);
  // R = 8, H = 30 + 16.
  EXPECT_DOUBLE_EQ(bodies[0]->Thickness(), 0.1);
  ExpectNear(bodies[0]->Position(), TVector3d());
  // The plate is the tube's section with the radius raised from 8 to 12 about the same centres, Y
  // 8 and Y 38: it runs from 8 - 12 = -4 to 38 + 12 = 50.
  ExpectBox(bodies[0]->Contour(), T2DPoint(-12, -4), T2DPoint(12, 50));
  EXPECT_TRUE(bodies[1]->Contour().IsClosedContour());
  // The cup ends at the upper centre, Y 38, instead of going round it, which leaves the top open.
  ExpectBox(bodies[1]->Contour(), T2DPoint(-12, -4), T2DPoint(12, 38));
  ExpectNear(bodies[1]->Position(), TVector3d(0, 0, -15));
}

TEST_F(WardrobeRodsTest, HolderOfAShelfOvalFromItsDefaults)
{
  TParamFurnRodTubeEllipseTop tube;
  tube.Y1 = 0;
  tube.Y2 = 15;
  tube.Z = 3;
  tube.X = 10;
  tube.Hole3().d = 5;
  TParamFurnRodHolder holder;
  holder.Prepare(&tube, 18);
  std::unique_ptr<TFurnBlock> block = holder.MakeFurn(&DS);
  // c 30, e 20, r 10, m 15.
  EXPECT_DOUBLE_EQ(holder.YRod(), 40 - 15);
  TFurnAsm* assembly = Assembly(*block);
  std::vector<TFastener*> holes = Fittings(*assembly);
  // The shelf's through hole only: the hole definitions of the steps have diameter 0.
  ASSERT_EQ(holes.size(), 1u);
  ExpectNear(holes[0]->Holes()[0]->Direction(), YAxis);
  // The depth is the shelf thickness given to Prepare; Hole3 itself has only a diameter.
  EXPECT_DOUBLE_EQ(holes[0]->Holes()[0]->Depth(), 18);
  // X = 10 sets the hole back along minus Z.
  ExpectNear(holes[0]->Position(), TVector3d(0, 0, -10));
  std::vector<TExtrusionBody*> bodies = Bodies(*assembly);
  ASSERT_EQ(bodies.size(), 3u);
  ExpectNear(bodies[0]->Position(), TVector3d(0, -3, -3));
  // The lower end comes to -25, 2 short of the next body's -15 - 12 = -27.
  ExpectBox(bodies[0]->Contour(), T2DPoint(-12, 2 - 15 - 12), T2DPoint(12, 0));
  ExpectBox(bodies[1]->Contour(), T2DPoint(-12, -15 - 12), T2DPoint(12, -15 + 0.55 * 30));
  // The plate is 1.5 X long, with the shelf's hole X from its edge.
  ExpectBox(bodies[2]->Contour(), T2DPoint(-12, 0), T2DPoint(12, 15));
  // The hole is element 4, after the four sides of the plate, with half of Hole3's diameter.
  EXPECT_DOUBLE_EQ(CircleRadius(bodies[2]->Contour(), 4), 2.5);
  EXPECT_TRUE(bodies[2]->Name().empty());
}

} // namespace
