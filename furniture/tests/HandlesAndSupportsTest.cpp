// Handles and legs: a handle gives only its named, coloured block; a leg's plate radius
// follows its mounting holes, the holes follow the arrangement, and the kitchen leg
// stacks its four cylinders.
#include "furniture/HandlesAndSupports.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "furniture/tests/ParamItemTestSupport.h"

#include "kernel3d/Designer3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace ParamItemTest;

class HandlesAndSupportsTest : public ::testing::Test {
protected:
  // SetUp runs before each test, so registering the classes has to bear being repeated within one
  // process.
  void SetUp() override { RegisterFurnitureClasses(); }
  TDesigner3D DS{nullptr};
};

TEST_F(HandlesAndSupportsTest, HandlesBuildANamedColouredBlockWithoutChildren)
{
  for (const TParamFurnType kind : {TParamFurnType::pftHandleBracket, TParamFurnType::pftHandleButton,
                                    TParamFurnType::pftHandleSinkRound, TParamFurnType::pftHandleSinkRectangular}) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::unique_ptr<TParamFurnCustom> handle = TParamFurnCustom::CreateNew(kind);
    // The text holds a carriage return; the block's name must carry it whole, not just the part
    // before it.
    handle->SetMaterial("Brass\rH-1");
    handle->SetColor(0x3366CC);
    handle->SetDatumMode(fdmFaceEdge);
    std::unique_ptr<TFurnBlock> block = handle->MakeFurn(&DS);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->Count(), 0);
    EXPECT_EQ(block->Name(), "Brass\rH-1");
    EXPECT_EQ(block->Color(), 0x3366CC);
    EXPECT_EQ(block->DatumMode(), fdmFaceEdge);
  }
}

TEST_F(HandlesAndSupportsTest, TheRectangularRecessedHandleKeepsEachMeasure)
{
  TParamFurnHandleSinkRectangular handle;
  handle.L = 120;
  handle.H = 40;
  handle.G = 12;
  handle.R = 6;
  std::unique_ptr<TParamFurnCustom> copy = handle.MakeCopy();
  // MakeCopy returns the base type, so this cast relies on the copy being of the same kind. The
  // four measures differ from one another, so two exchanged fields would show.
  auto& back = static_cast<TParamFurnHandleSinkRectangular&>(*copy);
  EXPECT_DOUBLE_EQ(back.L, 120);
  EXPECT_DOUBLE_EQ(back.H, 40);
  EXPECT_DOUBLE_EQ(back.G, 12);
  EXPECT_DOUBLE_EQ(back.R, 6);
}

// Inputs of a cylindrical leg, then the plate radius and the number of mounting holes they must
// give.
struct TRadiusCase {
  const char* Name;
  int HolesCount;
  double L1, L2, D2, HoleD;
  double Radius;
  int MountingHoles;
};

// The radius is never below 30. Two holes 64 apart with diameter 5 give 64 / 2 + 5 = 37, while 20
// apart gives only 15 and so 30. Three holes on a circle of 80 give 40 + 6 = 46. Four holes go by
// the longer side: 60 + 2 * 4 = 68, or 70 + 8 = 78. A count of five places no mounting holes and
// leaves 30.
const TRadiusCase RadiusCases[] = {
    {"NoHoles", 0, 0, 0, 0, 5, 30, 0},
    {"TwoCloseHolesKeepTheLeast", 2, 20, 0, 0, 5, 30, 2},
    {"TwoWideHoles", 2, 64, 0, 0, 5, 37, 2},
    {"FourHolesByTheLongerSide", 4, 40, 60, 0, 4, 68, 4},
    {"FourHolesLongFirstSide", 4, 70, 60, 0, 4, 78, 4},
    {"ThreeHoles", 3, 0, 0, 80, 6, 46, 3},
    {"FiveHolesAreNone", 5, 40, 60, 80, 6, 30, 0},
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SupportRadius : public HandlesAndSupportsTest, public ::testing::WithParamInterface<TRadiusCase> {};

TEST_P(SupportRadius, FollowsTheMountingHoles)
{
  const TRadiusCase& c = GetParam();
  TParamFurnSupportCylindrical leg;
  leg.SetMaterial("Steel\rL-1");
  leg.HolesCount = c.HolesCount;
  leg.L1 = c.L1;
  leg.L2 = c.L2;
  leg.D2 = c.D2;
  leg.Hole().d = 10;
  leg.Hole1().d = c.HoleD;
  leg.Hole1().h = 12;
  // Prepare gives the leg's height 100, the thickness 18 of the panel it is screwed to and the
  // arrangement of the holes. It comes before MakeFurn, and Radius is read after MakeFurn.
  leg.Prepare(100, 18, 1);
  std::unique_ptr<TFurnBlock> block = leg.MakeFurn(&DS);
  EXPECT_DOUBLE_EQ(leg.Radius(), c.Radius);

  TFurnAsm* assembly = Assembly(*block);
  ASSERT_TRUE(assembly);
  std::vector<TFastener*> fittings = Fittings(*assembly);
  // The central hole's fitting comes first and the mounting holes follow, hence one more than the
  // case's count.
  ASSERT_EQ(fittings.size(), static_cast<size_t>(1 + c.MountingHoles));
  // The central hole runs through the panel the leg is screwed to.
  ExpectNear(fittings[0]->Position(), TVector3d());
  ASSERT_EQ(fittings[0]->Holes().Count(), 1);
  EXPECT_DOUBLE_EQ(fittings[0]->Holes()[0]->Depth(), 18);
  ExpectNear(fittings[0]->Holes()[0]->Direction(), NegZAxis);

  std::vector<TExtrusionBody*> bodies = Bodies(*assembly);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_DOUBLE_EQ(CircleRadius(bodies[0]->Contour()), c.Radius);
  EXPECT_DOUBLE_EQ(bodies[0]->Thickness(), 100);
  EXPECT_EQ(bodies[0]->Name(), "Steel\rL-1");
  EXPECT_EQ(bodies[0]->GetMaterialName(), "Steel\rL-1");
  // The leg's axis is turned from +Z to -Y.
  ExpectNear(block->NToGlobal(ZAxis), NegYAxis);
}

INSTANTIATE_TEST_SUITE_P(Holes, SupportRadius, ::testing::ValuesIn(RadiusCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(HandlesAndSupportsTest, WithoutACentralHoleOnlyTheMountingHolesArePlaced)
{
  TParamFurnSupportCylindrical leg;
  leg.HolesCount = 0;
  // A diameter this close to zero counts as no hole, so no central fitting is made; the radius is
  // still the least one, 30.
  leg.Hole().d = 0.0005;
  leg.Prepare(100, 18, 1);
  std::unique_ptr<TFurnBlock> block = leg.MakeFurn(&DS);
  EXPECT_TRUE(Fittings(*Assembly(*block)).empty());
  EXPECT_DOUBLE_EQ(leg.Radius(), 30);
}

struct TArrangementCase {
  const char* Name;
  int HolesCount, LocHoles;
  std::vector<TVector3d> Positions;
};

const double R3 = 40; // D2 / 2 below
// This is the sine of 60 degrees. The table below uses it, and variables of one source file are
// initialised from top to bottom, so it must stay above the table.
const double S3 = std::sqrt(3.0) / 2;

// With L1 = 20 and L2 = 30 the holes lie 10 and 15 from the centre. LocHoles turns the pattern:
// four holes with 3 sit on the axes, L1 along y and L2 along x. Three holes stand 120 degrees
// apart on a radius of 40, so from (40, 0) the next is at (-20, 34.64). The order within a row is
// checked too.
const TArrangementCase ArrangementCases[] = {
    {"TwoAlongX", 2, 1, {{-10, 0, 0}, {10, 0, 0}}},
    {"TwoAlongY", 2, 2, {{0, -10, 0}, {0, 10, 0}}},
    {"FourAtCorners", 4, 1, {{-10, -15, 0}, {-10, 15, 0}, {10, 15, 0}, {10, -15, 0}}},
    {"FourOnAxes", 4, 3, {{0, -10, 0}, {15, 0, 0}, {0, 10, 0}, {-15, 0, 0}}},
    {"ThreeFromPlusX", 3, 2, {{R3, 0, 0}, {-R3 / 2, R3 * S3, 0}, {-R3 / 2, -R3 * S3, 0}}},
    {"ThreeFromMinusY", 3, 3, {{0, -R3, 0}, {R3 * S3, R3 / 2, 0}, {-R3 * S3, R3 / 2, 0}}},
    {"ThreeFromPlusY", 3, 4, {{0, R3, 0}, {-R3 * S3, -R3 / 2, 0}, {R3 * S3, -R3 / 2, 0}}},
    {"ThreeFromMinusX", 3, 1, {{-R3, 0, 0}, {R3 / 2, -R3 * S3, 0}, {R3 / 2, R3 * S3, 0}}},
};

class SupportArrangement : public HandlesAndSupportsTest,
                           public ::testing::WithParamInterface<TArrangementCase> {};

TEST_P(SupportArrangement, PlacesTheHolesInOrder)
{
  const TArrangementCase& c = GetParam();
  TParamFurnSupportKitchen leg;
  leg.HolesCount = c.HolesCount;
  leg.L1 = 20;
  leg.L2 = 30;
  leg.D2 = 2 * R3;
  leg.Hole().d = 10;
  leg.Hole1().d = 4;
  leg.Hole1().h = 10;
  leg.Prepare(100, 16, c.LocHoles);
  std::unique_ptr<TFurnBlock> block = leg.MakeFurn(&DS);
  std::vector<TFastener*> fittings = Fittings(*Assembly(*block));
  ASSERT_EQ(fittings.size(), c.Positions.size() + 1);
  for (size_t i = 0; i < c.Positions.size(); ++i) {
    SCOPED_TRACE(i);
    // Index 0 is the central hole, so mounting hole i is fitting i + 1.
    ExpectNear(fittings[i + 1]->Position(), c.Positions[i]);
    ASSERT_EQ(fittings[i + 1]->Holes().Count(), 1);
    ExpectNear(fittings[i + 1]->Holes()[0]->Direction(), NegZAxis);
    EXPECT_EQ(fittings[i + 1]->Holes()[0]->DrillMode(), hdmBlind);
  }
}

INSTANTIATE_TEST_SUITE_P(Holes, SupportArrangement, ::testing::ValuesIn(ArrangementCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(HandlesAndSupportsTest, KitchenLegStacksFourCylinders)
{
  TParamFurnSupportKitchen leg;
  leg.Prepare(100, 16, 1);
  std::unique_ptr<TFurnBlock> block = leg.MakeFurn(&DS);
  EXPECT_DOUBLE_EQ(leg.Radius(), 30);
  std::vector<TExtrusionBody*> bodies = Bodies(*Assembly(*block));
  ASSERT_EQ(bodies.size(), 4u);
  // The thicknesses add up to the height, 4 + 20 + 56 + 20 = 100, and each cylinder starts where
  // the one before it ends: 0, 4, 24, 80. The radii are 1, 0.8, 0.4 and 0.8 of the plate's 30.
  const double thickness[] = {4, 20, 56, 20};
  const double z[] = {0, 4, 24, 80};
  const double radius[] = {30, 24, 12, 24};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(bodies[i]->Thickness(), thickness[i], 1e-12);
    ExpectNear(bodies[i]->Position(), TVector3d(0, 0, z[i]));
    EXPECT_NEAR(CircleRadius(bodies[i]->Contour()), radius[i], 1e-12);
  }
}

TEST_F(HandlesAndSupportsTest, CasterBuildsPlatePivotWheelsAndFork)
{
  TParamFurnSupportWheel leg;
  leg.Prepare(100, 16, 1);
  std::unique_ptr<TFurnBlock> block = leg.MakeFurn(&DS);
  std::vector<TExtrusionBody*> bodies = Bodies(*Assembly(*block));
  ASSERT_EQ(bodies.size(), 5u);
  // Rw = 35, R = 30: the wheels hang at the leg's foot, 0.3 R wide.
  ExpectNear(bodies[2]->Position(), TVector3d(-15 - 0.9, 0.4 * (100 - 35 - 4 - 8), 65));
  EXPECT_NEAR(bodies[2]->Thickness(), 9, 1e-12);
  EXPECT_NEAR(CircleRadius(bodies[2]->Contour()), 35, 1e-12);
  // The fork's outline closes and spans the wheel track.
  EXPECT_TRUE(bodies[4]->Contour().IsClosedContour());
  // The upper limit 53 is 100 - 35 - 4 - 8, the same difference as in the wheel's y offset.
  ExpectBox(bodies[4]->Contour(), T2DPoint(-53, -4), T2DPoint(53, 53), 1e-9);
  EXPECT_GT(bodies[4]->GetGSize().Length(), 0);
}

TEST_F(HandlesAndSupportsTest, PrepareIsNotStored)
{
  TParamFurnSupportKitchen leg;
  leg.Prepare(250, 22, 3);
  // The copy takes over the stored measures but not what Prepare set, so a copied leg needs its
  // own Prepare before MakeFurn to have any height.
  std::unique_ptr<TParamFurnCustom> copy = leg.MakeCopy();
  std::unique_ptr<TFurnBlock> block = copy->MakeFurn(&DS);
  // Height 0: every cylinder is flat.
  for (TExtrusionBody* body : Bodies(*Assembly(*block)))
    EXPECT_DOUBLE_EQ(body->Thickness(), 0);
}

} // namespace
