// Door lifts: the side and door fittings (at most four each, made even without a
// diameter), the door plate, mirroring, the telescopic arm and the hinge linkage's arm
// length, and a linkage whose two points coincide.
#include "furniture/DoorLifts.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "furniture/tests/ParamItemTestSupport.h"

#include "kernel3d/Designer3D.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using namespace ParamItemTest;

class DoorLiftsTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }

  // A lift whose pivot sits 100 deep and 50 down, 30 from the side.
  template <class T>
  static void Setup(T& Lift)
  {
    Lift.X = 100;
    Lift.Y = 50;
    Lift.S = 30;
    Lift.L = 20;
  }

  TDesigner3D DS{nullptr};
};

TEST_F(DoorLiftsTest, AtMostFourSideHolesAndTheDoorHoles)
{
  TParamFurnLiftTelescopic lift;
  Setup(lift);
  lift.HoleCountOnSide = 6;
  lift.X1 = 110;
  lift.Y1 = 60;
  lift.X2 = 120;
  lift.Y2 = 70;
  lift.X3 = 130;
  lift.Y3 = 80;
  lift.X4 = 140;
  lift.Y4 = 90;
  lift.HoleCountOnDoor = 2;
  lift.T1 = 10;
  lift.T2 = -30;
  lift.Prepare(200, false, false);
  std::unique_ptr<TFurnBlock> block = lift.MakeFurn(&DS);
  // Diameter 0 and depth 0: the fittings are made all the same, without holes.
  std::vector<TFastener*> fittings = Fittings(*block);
  ASSERT_EQ(fittings.size(), 4u + 2u);
  for (int i = 0; i < 4; ++i)
    ExpectNear(fittings[static_cast<size_t>(i)]->Position(), TVector3d(0, 10.0 + 10 * i, 10.0 + 10 * i));
  ExpectNear(fittings[4]->Position(), TVector3d(30, 180 - 10, 0));
  ExpectNear(fittings[5]->Position(), TVector3d(30, 180 + 30, 0));
  EXPECT_EQ(fittings[0]->Holes().Count(), 0);
  ExpectNear(lift.PosSide(), TVector3d(30, -50, -100));
  ExpectNear(lift.PosDoor(), TVector3d(30, 180, -13));

  TFurnAsm* assembly = Assembly(*block);
  ASSERT_EQ(Fittings(*assembly).size(), 1u);
  ExpectNear(Fittings(*assembly)[0]->Position(), TVector3d(0, -50, -100));
  // Disc, axle, plate, two brackets, then the arm's cylinder, bracket, tube and rod.
  std::vector<TExtrusionBody*> bodies = Bodies(*assembly);
  ASSERT_EQ(bodies.size(), 9u);
  // The plate reaches 8 past the door holes at -10 and +30.
  ExpectBox(bodies[2]->Contour(), T2DPoint(-8, -18), T2DPoint(8, 38));
  ExpectNear(bodies[2]->Position(), TVector3d(30, 180, -4));
  ExpectNear(bodies[3]->Position(), TVector3d(33, 180, -4));
  ExpectNear(bodies[4]->Position(), TVector3d(22, 180, -4));
  ExpectBox(bodies[3]->Contour(), T2DPoint(-7, 0), T2DPoint(7, 16));
  // United: the bottom and sides of the bar and the upper half of the round end.
  EXPECT_NEAR(bodies[3]->Contour().ObjLength(), 14 + 2 * 9 + std::numbers::pi * 7, 1e-6);
  // The rod starts at the tube's far end.
  ExpectNear(bodies[8]->Position(), bodies[7]->ObjectToLocal(TVector3d(0, 0, bodies[7]->Thickness())), 1e-9);
}

TEST_F(DoorLiftsTest, WithoutDoorHolesThePlateSurroundsTheDoorPoint)
{
  TParamFurnLiftHinge lift;
  Setup(lift);
  lift.Prepare(0, false, false);
  std::unique_ptr<TFurnBlock> block = lift.MakeFurn(&DS);
  EXPECT_EQ(Fittings(*block).size(), 0u);
  std::vector<TExtrusionBody*> bodies = Bodies(*Assembly(*block));
  ASSERT_GE(bodies.size(), 3u);
  ExpectBox(bodies[2]->Contour(), T2DPoint(-8, -8), T2DPoint(8, 8));
}

struct TMirrorCase {
  const char* Name;
  bool ReflectX, ReflectY;
  TVector3d DiscNormal;
  double AxleX, PivotY;
};

class LiftMirror : public DoorLiftsTest, public ::testing::WithParamInterface<TMirrorCase> {};

TEST_P(LiftMirror, TurnsTheDiscAndMovesTheAxle)
{
  const TMirrorCase& c = GetParam();
  TParamFurnLiftTelescopic lift;
  Setup(lift);
  lift.Prepare(0, c.ReflectX, c.ReflectY);
  std::unique_ptr<TFurnBlock> block = lift.MakeFurn(&DS);
  std::vector<TExtrusionBody*> bodies = Bodies(*Assembly(*block));
  ASSERT_GE(bodies.size(), 2u);
  ExpectNear(bodies[0]->NObjectToLocal(ZAxis), c.DiscNormal);
  ExpectNear(bodies[0]->Position(), TVector3d(0, c.PivotY, -100));
  ExpectNear(bodies[1]->Position(), TVector3d(c.AxleX, c.PivotY, -100));
  EXPECT_DOUBLE_EQ(bodies[1]->Thickness(), 26);
  ExpectNear(lift.PosSide(), TVector3d(c.AxleX / 4 * 30, c.PivotY, -100));
}

INSTANTIATE_TEST_SUITE_P(Mirroring, LiftMirror,
                         ::testing::Values(TMirrorCase{"None", false, false, XAxis, 4, -50},
                                           TMirrorCase{"InX", true, false, NegXAxis, -4, -50},
                                           TMirrorCase{"InY", false, true, XAxis, 4, 50}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TArmCase {
  const char* Name;
  double Apart;
  double Arm;
};

class HingeArm : public DoorLiftsTest, public ::testing::WithParamInterface<TArmCase> {};

TEST_P(HingeArm, LengthFollowsTheDistanceOfThePoints)
{
  const TArmCase& c = GetParam();
  TParamFurnLiftHinge lift;
  // Side point (S, 0, -13); door point (S, -L, -13).
  lift.X = 13;
  lift.Y = 0;
  lift.S = 30;
  lift.L = c.Apart;
  lift.Prepare(0, false, false);
  std::unique_ptr<TFurnBlock> block = lift.MakeFurn(&DS);
  EXPECT_DOUBLE_EQ(lift.ArmLength(), c.Arm);
  std::vector<TExtrusionBody*> bodies = Bodies(*Assembly(*block));
  ASSERT_EQ(bodies.size(), 6u);
  TExtrusionBody* linkage = bodies.back();
  ExpectNear(linkage->Position(), TVector3d(33, 0, 0));
  EXPECT_DOUBLE_EQ(linkage->Thickness(), 6);
  // Both joining points lie inside the united outline.
  T2DPoint min, max;
  linkage->Contour().Gabarits(min, max);
  EXPECT_LE(max.y, 7 + 1e-9);
  EXPECT_NEAR(min.y, -c.Apart - 7, 1e-6);
  EXPECT_LT(min.x, -13 - 7);
  // The pieces are united: their overlaps are gone from the outline.
  const double pieces = 3 * 2 * std::numbers::pi * 7 + 2 * (2 * c.Arm + 28);
  EXPECT_LT(linkage->Contour().ObjLength(), pieces - 50);
}

INSTANTIATE_TEST_SUITE_P(Distances, HingeArm,
                         ::testing::Values(TArmCase{"Near", 150, 100}, TArmCase{"Far", 300, 180}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TJointCase {
  const char* Name;
  TParamFurnJointType Joint;
  bool TowardsTheDoorPoint;
};

class HingeJoint : public DoorLiftsTest, public ::testing::WithParamInterface<TJointCase> {};

TEST_P(HingeJoint, OfTwoJointsBehindTheFrontTheTypeChooses)
{
  const TJointCase& c = GetParam();
  TParamFurnLiftHinge lift;
  // Side point (-200, -100), door point (-13, 0) in (Z, Y): the arms of 0.6 d meet at
  // about (-139.7, 12) and (-73.3, -112), both behind the front, the second the nearer.
  lift.X = 200;
  lift.Y = 100;
  lift.S = 30;
  lift.JointType = c.Joint;
  lift.Prepare(0, false, false);
  std::unique_ptr<TFurnBlock> block = lift.MakeFurn(&DS);
  TExtrusionBody* linkage = Bodies(*Assembly(*block)).back();
  T2DPoint min, max;
  linkage->Contour().Gabarits(min, max);
  if (c.TowardsTheDoorPoint) {
    EXPECT_NEAR(max.y, 7, 1e-6);
    EXPECT_LT(min.y, -115);
  } else {
    EXPECT_GT(max.y, 15);
    EXPECT_NEAR(min.y, -107, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(Types, HingeJoint,
                         ::testing::Values(TJointCase{"InCabinetTakesTheSmallerFirst", jtInCabinet, false},
                                           TJointCase{"ToHingeTakesTheNearer", jtToHinge, true},
                                           TJointCase{"FromHingeTakesTheFarther", jtFromHinge, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(DoorLiftsTest, HingeLiftWithCoincidingPointsHasNoLinkage)
{
  TParamFurnLiftHinge lift;
  lift.X = 13;
  lift.S = 30;
  lift.Prepare(0, false, false);
  std::unique_ptr<TFurnBlock> block = lift.MakeFurn(&DS);
  ExpectNear(lift.PosSide(), lift.PosDoor());
  // The base's five bodies and no linkage built from points that do not exist.
  EXPECT_EQ(Bodies(*Assembly(*block)).size(), 5u);
}

TEST_F(DoorLiftsTest, TheBaseIsNeverMadeByTheFactory)
{
  TParamFurnLiftCustom base;
  EXPECT_EQ(base.FurnType(), TParamFurnType::pftNone);
  EXPECT_EQ(base.GetCategoryName(), "Лифт (Базовый класс)");
  EXPECT_THROW(TParamFurnCustom::CreateNew(TParamFurnType::pftNone), E3DError);
}

} // namespace
