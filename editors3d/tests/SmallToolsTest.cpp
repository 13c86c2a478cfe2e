// The small tools: the construction line at an angle to the horizontal, the deletion
// of one auxiliary line, the radius measuring and the coordinate system.
#include "editors3d/tests/ConstructionTestSupport.h"

#include "editors3d/contour/SmallTools.h"
#include "geometry/Matrix3D.h"

namespace {

using SmallToolsTest = ConstructionFixture;

// The inclined line tool runs as a child of the auxiliary line tool, so two levels are cast and
// checked. The clicked point fixes the line's position, and the angle comes from the cursor or
// from the field.
TEST_F(SmallToolsTest, ATypedAngleAddsTheLineAtOnceAndTheCursorOnThePointKeepsItHorizontal)
{
  StartWith([](T2DElemList& L) { L.AddLine(0, 0, 120, 0); });
  Editor->AddAux();
  auto* aux = dynamic_cast<TAuxiliarySubAction*>(Editor->ChildAction());
  ASSERT_NE(aux, nullptr);
  Panel->Button("Линия под углом")->Press();
  auto* inclined = dynamic_cast<TAuxInclinedLineSubAction*>(aux->ChildAction());
  ASSERT_NE(inclined, nullptr);
  Pick({50, 40});
  ASSERT_NE(inclined->Preview1(), nullptr);
  // With the cursor on the point itself there is no direction to measure, and the preview must
  // fall back to horizontal.
  PointAt({50, 40});
  EXPECT_NEAR(LineDegrees(*inclined->Preview1()), 0, 1e-9);
  // An offset of (-10, -10) points down and to the left, so the field shows 225 and not 45,
  // although both describe the same line.
  PointAt({50 - 10, 40 - 10});
  EXPECT_NEAR(inclined->AngleField()->GetValue(), 225, 1e-6);
  const int steps = Steps();
  Now += 1000;
  AsFake(inclined->AngleField())->Type(30);
  ASSERT_EQ(AuxCount(), 1);
  EXPECT_NEAR(LineDegrees(Aux(0)), 30, 1e-9);
  EXPECT_TRUE(Near(Aux(0).LineCenter(), {50, 40}, 1e-6));
  EXPECT_EQ(Steps(), steps + 1);
  // The tool is ready for another line: no preview is left and the typed angle no longer holds.
  EXPECT_EQ(inclined->Preview1(), nullptr);
  EXPECT_FALSE(inclined->AngleField()->GetFixed());
}

TEST_F(SmallToolsTest, ADeletedAuxiliaryLineRecordsNoStep)
{
  StartWith([](T2DElemList& L) { L.AddLine(0, 0, 120, 0); });
  // The lines go straight into the auxiliary contour, which takes over the released pointers. One
  // is horizontal at y = 60, the other vertical at x = 30.
  Editor->AuxContour()->Add(MakeAuxLine({0, 60}, {1, 60}).release());
  Editor->AuxContour()->Add(MakeAuxLine({30, 0}, {30, 1}).release());
  Editor->DeleteAuxiliary();
  auto* tool = dynamic_cast<TDeleteAuxiliarySubAction*>(Editor->ChildAction());
  ASSERT_NE(tool, nullptr);
  const int steps = Steps();
  // This point is on the horizontal line and 50 away from the vertical one, so there is no doubt
  // about which is meant.
  PointAt({80, 60});
  ASSERT_NE(tool->Element(), nullptr);
  Pick({80, 60});
  ASSERT_EQ(AuxCount(), 1);
  // An x of 30 shows that the vertical line is the one left.
  EXPECT_NEAR(Aux(0).Pos1.x, 30, 1e-9);
  EXPECT_EQ(Steps(), steps);
  EXPECT_EQ(Editor->ChildAction(), tool);
  // Nothing auxiliary under the cursor: nothing goes.
  Pick({80, 20});
  EXPECT_EQ(AuxCount(), 1);
  EXPECT_EQ(Count(), 1);
}

TEST_F(SmallToolsTest, ACircleShowsItsRadiusAndDiameterAndALineNothing)
{
  StartWith([](T2DElemList& L) {
    L.AddLine(0, 0, 60, 0);
    L.AddCircle(120, 50, 40);
  });
  Editor->Measure2DRadius();
  auto* tool = dynamic_cast<TMeasure2DRadiusSubAction*>(Editor->ChildAction());
  ASSERT_NE(tool, nullptr);
  EXPECT_TRUE(tool->RadiusField()->GetReadOnly());
  PointAt({30, 0});
  EXPECT_EQ(tool->Element(), nullptr);
  EXPECT_EQ(tool->RadiusField()->GetValue(), 0);
  // The rightmost point of the circle, 120 + 40. The tool needs the cursor on the curve, not at
  // its centre.
  PointAt({160, 50});
  ASSERT_NE(tool->Element(), nullptr);
  EXPECT_NEAR(tool->RadiusField()->GetValue(), 40, 1e-9);
  EXPECT_NEAR(tool->DiameterField()->GetValue(), 80, 1e-9);
  Pick({160, 50});
  ASSERT_EQ(Editor->BindPoints2D().size(), 1u);
  // The click was on the rim, but the point handed to the editor is the centre.
  EXPECT_TRUE(Near(Editor->BindPoints2D()[0], {120, 50}));
  EXPECT_EQ(Editor->ChildAction(), tool);
}

TEST_F(SmallToolsTest, TheCoordinateSystemLandsOnTheSnappedPoint)
{
  StartEditor();
  // With snapping limited to end points, nothing but a corner can attract the click.
  Options->SetBindingTypes(BindPointBit(bptEnd));
  Editor->SetupLCS();
  ASSERT_NE(dynamic_cast<TSetupLCSAction2D*>(Editor->ChildAction()), nullptr);
  // A little off the corner: the snapping takes the corner.
  ClickAt({198.6, 101.2});
  // Posted work has to run before the checks, which expect the tool to be gone and the new system
  // in place.
  DrainPosted();
  EXPECT_EQ(Editor->ChildAction(), nullptr);
  // The system's own zero point taken through its matrix gives its position in space, which must
  // match the contour's corner (200, 100).
  const TVector3d origin = TransformPoint(TVector3d(0, 0, 0), DS->CoordinateSystem());
  const TVector3d corner = Editor->ContourToGlobal({200, 100});
  EXPECT_NEAR(origin.x, corner.x, 1e-6);
  EXPECT_NEAR(origin.y, corner.y, 1e-6);
  EXPECT_NEAR(origin.z, corner.z, 1e-6);
}

} // namespace
