// Auxiliary construction lines: the parallel, the line at an angle to a line, the
// normal, the bisectors, and the tool that runs them one at a time.
#include "editors3d/tests/ConstructionTestSupport.h"

#include "editors3d/contour/AuxBiSector.h"
#include "editors3d/contour/AuxLines.h"
#include "services/DialogAnswerer.h"

#include <cmath>

namespace {

// Runs the auxiliary-line tool with picks, keys and typed values, and checks the lines that reach
// the auxiliary contour, the undo steps and the state left for the next line. StartAux opens the
// tool on an editor already started and keeps it in Tool; the construction for the current mode
// runs as that tool's child, and Construction fetches it by type. The resulting lines are very
// long, so tests judge them by angle and centre instead of by their ends. Looping tests rebuild
// the fixture between cases, which makes earlier pointers stale.
class AuxLinesTest : public ConstructionFixture {
protected:
  // Asking for samParallel sets no mode at all: the tool stays in whatever mode it opened with.
  // The stored-mode test depends on this, as it passes samParallel and expects the stored mode to
  // win.
  TAuxiliarySubAction* StartAux(TAuxiliarySubActionMode Mode)
  {
    Editor->AddAux();
    Tool = dynamic_cast<TAuxiliarySubAction*>(Editor->ChildAction());
    EXPECT_NE(Tool, nullptr);
    if (Tool && Mode != samParallel)
      Tool->SetMode(Mode);
    return Tool;
  }
  // Null when the running child is of another type, so a test can also use it to tell which
  // construction is active. Tool itself must not be null, and the result must be fetched again
  // after a change of mode.
  template <class T>
  T* Construction() const
  {
    return dynamic_cast<T*>(Tool->ChildAction());
  }
  // A line of the auxiliary contour is 200000 long and centred on Through.
  void ExpectAuxThrough(const T2DLine& L, const T2DPoint& Through)
  {
    EXPECT_NEAR(L.ObjLength(), 200000, 1e-6);
    EXPECT_TRUE(Near(L.LineCenter(), Through, 1e-6));
  }
  // Borrowed from the editor, not owned; each StartAux replaces it, and it must not be used once
  // the tool has ended.
  TAuxiliarySubAction* Tool = nullptr;
};

TEST_F(AuxLinesTest, MakeAuxCentresTheLineOnItsFirstPointAndFallsBackToX)
{
  // The first direction is atan2(4, 3), about 53.13 degrees. Two equal points give no direction,
  // so the line lies along X. A line pointing straight down reads 90 and not 270, since angles are
  // taken without regard to which way the line runs.
  const struct {
    T2DPoint P1, P2;
    double Degrees;
  } cases[] = {{{10, 20}, {13, 24}, std::atan2(4, 3) / DegToRad}, {{5, 5}, {5, 5}, 0}, {{0, 0}, {0, -7}, 90}};
  for (const auto& c : cases) {
    TAuxLine l(c.P1, c.P2);
    l.MakeAux();
    EXPECT_NEAR(l.ObjLength(), 200000, 1e-6);
    EXPECT_TRUE(Near(l.LineCenter(), c.P1, 1e-6));
    EXPECT_NEAR(LineDegrees(l), c.Degrees, 1e-9);
  }
  // A copy stays a construction line.
  TAuxLine l({0, 0}, {1, 0});
  // The temporary copy lives until the end of the whole expression, so the cast pointer is still
  // valid when compared.
  EXPECT_NE(dynamic_cast<TAuxLine*>(l.MakeCopy().get()), nullptr);
}

TEST_F(AuxLinesTest, ATypedDistanceGivesTwoLinesOnTheReferenceAndOneOnTheCursorsSideElse)
{
  // The cursor's offset from the reference, in pixels or millimetres.
  const struct {
    // At 0 and 1.5 pixels the cursor counts as being on the reference and gets both sides; at 2.5
    // it already has a side. These offsets are scaled by MMPerPixel, so the cases hold at any
    // zoom.
    double Off;
    bool Pixels;
    std::vector<double> Ys;
  } cases[] = {
      {0, true, {12, -12}},
      {1.5, true, {12, -12}},
      {2.5, true, {12}},
      {30, false, {12}},
      {-30, false, {-12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Off);
    StartWith([](T2DElemList& L) { L.AddLine(0, 0, 120, 0); });
    const T2DPoint cursor(60, c.Pixels ? c.Off * Editor->MMPerPixel() : c.Off);
    StartAux(samParallel);
    auto* parallel = Construction<TAuxParallelSubAction>();
    ASSERT_NE(parallel, nullptr);
    Pick({30, 0});
    ASSERT_NE(parallel->Reference(), nullptr);
    EXPECT_TRUE(parallel->DistanceField()->GetVisible());
    // The cursor has to be placed before the distance is typed, because its side decides which
    // lines are made.
    PointAt(cursor);
    const int steps = Steps();
    AsFake(parallel->DistanceField())->Type(12);
    ASSERT_EQ(AuxCount(), static_cast<int>(c.Ys.size()));
    for (int i = 0; i < AuxCount(); ++i) {
      EXPECT_NEAR(LineDegrees(Aux(i)), 0, 1e-9);
      // The x of 60 is both the cursor's and the middle of the reference, which runs from 0 to
      // 120.
      ExpectAuxThrough(Aux(i), {60, c.Ys[static_cast<size_t>(i)]});
    }
    // Two lines made by one typed distance still count as a single step.
    EXPECT_EQ(Steps(), steps + 1);
    // With the line made, the tool waits for a new reference, and the typed 12 no longer holds the
    // field.
    EXPECT_EQ(parallel->Reference(), nullptr);
    EXPECT_FALSE(parallel->DistanceField()->GetVisible());
    EXPECT_FALSE(parallel->DistanceField()->GetFixed());
    TearDown();
    SetUp();
  }
}

TEST_F(AuxLinesTest, AClickedParallelGoesThroughTheCursorAndIsOneStep)
{
  StartWith([](T2DElemList& L) { L.AddLine(0, 0, 100, 50); });
  StartAux(samParallel);
  auto* parallel = Construction<TAuxParallelSubAction>();
  Pick({40, 20});
  PointAt({40, 60});
  // The distance is measured square to the reference: for (40, 60) against the slope of 1 in 2 it
  // is 4000 / 111.8, about 35.8, and not the 40 straight down.
  EXPECT_NEAR(parallel->DistanceField()->GetValue(), OffLine(LineAt(0)[0], {40, 60}), 1e-9);
  const int steps = Steps();
  Pick({40, 60});
  ASSERT_EQ(AuxCount(), 1);
  // The line is centred on the clicked point itself, not on a point opposite the middle of the
  // reference.
  ExpectAuxThrough(Aux(0), {40, 60});
  EXPECT_NEAR(Aux(0).LineAngle(), LineAt(0)->LineAngle(), 1e-9);
  EXPECT_EQ(Steps(), steps + 1);
  // Undo takes the line away with the step.
  Editor->UndoLast();
  EXPECT_EQ(AuxCount(), 0);
}

TEST_F(AuxLinesTest, EscapeDropsTheReferenceFirstThenEndsTheTool)
{
  StartWith([](T2DElemList& L) { L.AddLine(0, 0, 120, 0); });
  StartAux(samParallel);
  auto* parallel = Construction<TAuxParallelSubAction>();
  Pick({30, 0});
  ASSERT_NE(parallel->Reference(), nullptr);
  Input.Type(vk::Escape);
  DrainPosted();
  // The first Escape takes back the reference alone; the same tool and the same construction go on
  // running. The second, with nothing left to drop, ends the tool but leaves the editor
  // uncancelled.
  EXPECT_EQ(parallel->Reference(), nullptr);
  ASSERT_EQ(Editor->ChildAction(), Tool);
  EXPECT_EQ(Tool->ChildAction(), parallel);
  Input.Type(vk::Escape);
  DrainPosted();
  EXPECT_EQ(Editor->ChildAction(), nullptr);
  EXPECT_FALSE(Editor->Canceled());
}

TEST_F(AuxLinesTest, ATypedAngleGivesLinesAtPlusAndMinusTheAngle)
{
  StartWith([](T2DElemList& L) { L.AddLine(0, 0, 120, 0); });
  StartAux(samInclinedElem);
  auto* inclined = Construction<TAuxInclinedLineElemSubAction>();
  ASSERT_NE(inclined, nullptr);
  Pick({30, 0});
  ASSERT_NE(inclined->Reference(), nullptr);
  // This pick fixes the point the lines pass through, and from here on there is a preview.
  Pick({50, 40});
  ASSERT_NE(inclined->Preview1(), nullptr);
  const int steps = Steps();
  // Typing takes longer than a double click.
  Now += 1000;
  AsFake(inclined->AngleField())->Type(30);
  ASSERT_EQ(AuxCount(), 2);
  EXPECT_NEAR(LineDegrees(Aux(0)), 30, 1e-9);
  // Minus 30 degrees reads as 180 - 30 = 150.
  EXPECT_NEAR(LineDegrees(Aux(1)), 150, 1e-9);
  ExpectAuxThrough(Aux(0), {50, 40});
  ExpectAuxThrough(Aux(1), {50, 40});
  // Each of the two lines is a step of its own here, unlike the pair of parallels, which share
  // one.
  EXPECT_EQ(Steps(), steps + 2);
  EXPECT_EQ(inclined->Reference(), nullptr);
  EXPECT_FALSE(inclined->AngleField()->GetFixed());
}

TEST_F(AuxLinesTest, AnAngleTypedBeforeThePointTakesTheCursorAsThePoint)
{
  StartWith([](T2DElemList& L) { L.AddLine(0, 0, 120, 0); });
  StartAux(samInclinedElem);
  auto* inclined = Construction<TAuxInclinedLineElemSubAction>();
  Pick({30, 0});
  // No point has been picked yet, so typing the angle will take this position as the point.
  PointAt({50, 40});
  Now += 1000;
  AsFake(inclined->AngleField())->Type(60);
  ASSERT_NE(inclined->Preview1(), nullptr);
  EXPECT_EQ(AuxCount(), 0);
  PointAt({70, 45});
  ASSERT_NE(inclined->Preview2(), nullptr);
  EXPECT_NEAR(LineDegrees(*inclined->Preview1()), 60, 1e-9);
  EXPECT_NEAR(LineDegrees(*inclined->Preview2()), 120, 1e-9);
  // Both lines stay tied to (50, 40) although the cursor has moved on to (70, 45); the pick there
  // confirms them and does not move them.
  EXPECT_TRUE(Near(inclined->Preview1()->LineCenter(), {50, 40}, 1e-6));
  Pick({70, 45});
  EXPECT_EQ(AuxCount(), 2);
}

TEST_F(AuxLinesTest, ADraggedAngleLineShowsItsAngleToTheReferenceBelow180)
{
  StartWith([](T2DElemList& L) { L.AddLine(0, 0, 120, 0); });
  StartAux(samInclinedElem);
  auto* inclined = Construction<TAuxInclinedLineElemSubAction>();
  Pick({30, 0});
  const T2DPoint s(50, 40);
  Pick(s);
  const struct {
    // A line has no front or back, so half turns drop out: 200 shows 20, 300 shows 120 and 180
    // shows 0.
    double Direction, Shown;
  } cases[] = {{40, 40}, {180, 0}, {200, 20}, {300, 120}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Direction);
    PointAt(PolarPoint2D(s, 30, c.Direction * DegToRad));
    EXPECT_NEAR(inclined->AngleField()->GetValue(), c.Shown, 1e-6);
    // Dragging previews a single line; the second one, at minus the angle, belongs to a typed
    // angle.
    EXPECT_EQ(inclined->Preview2(), nullptr);
  }
  Pick(PolarPoint2D(s, 30, 200 * DegToRad));
  ASSERT_EQ(AuxCount(), 1);
  EXPECT_NEAR(LineDegrees(Aux(0)), 20, 1e-9);
}

TEST_F(AuxLinesTest, ANormalToACircleFromItsCentreIsHorizontalAndAddsNoStep)
{
  StartWith([](T2DElemList& L) {
    L.AddCircle(100, 50, 30);
    L.AddLine(0, 0, 40, 40);
  });
  StartAux(samPerpendicular);
  auto* normal = Construction<TAuxPerpendicularSubAction>();
  ASSERT_NE(normal, nullptr);
  const int steps = Steps();
  Pick({130, 50});
  EXPECT_TRUE(normal->ElementFixed());
  // The centre gives no direction towards the circle, so the normal falls back to horizontal.
  Pick({100, 50});
  ASSERT_EQ(AuxCount(), 1);
  EXPECT_NEAR(LineDegrees(Aux(0)), 0, 1e-9);
  ExpectAuxThrough(Aux(0), {100, 50});
  // A normal to the line through a point off it stands square to it.
  Pick({20, 20});
  Pick({10, 30});
  ASSERT_EQ(AuxCount(), 2);
  // The line rises at 45 degrees, so its normal stands at 45 + 90 = 135.
  EXPECT_NEAR(LineDegrees(Aux(1)), 135, 1e-9);
  ExpectAuxThrough(Aux(1), {10, 30});
  // Compared with the count from before both normals: neither adds a step, whereas parallels,
  // angle lines and bisectors do.
  EXPECT_EQ(Steps(), steps);
}

TEST_F(AuxLinesTest, StoredModeZeroStartsNoConstruction)
{
  TActionDataStorage& storage = StoredOptions();
  // The mode must be stored before the tool opens.
  storage.NodeByName("TAuxiliarySubAction", true).append_child("Mode").text().set(0);
  StartWith([](T2DElemList& L) { L.AddLine(0, 0, 120, 0); });
  StartAux(samParallel);
  DrainPosted();
  EXPECT_EQ(Tool->Mode(), samNone);
  EXPECT_EQ(Tool->ChildAction(), nullptr);
  // The panel's buttons stay as they were.
  EXPECT_TRUE(Tool->ModeButton(samParallel)->GetDown());
  // A stored mode starts its construction.
  Editor->FinishChild();
  DrainPosted();
  // The Mode entry exists by now, so its value is changed in place instead of a second entry being
  // appended.
  storage.NodeByName("TAuxiliarySubAction", false).child("Mode").text().set(4);
  StartAux(samParallel);
  EXPECT_NE(Construction<TAuxBiSectorSubAction>(), nullptr);
}

TEST_F(AuxLinesTest, TheModeButtonsSwitchTheConstruction)
{
  StartWith([](T2DElemList& L) { L.AddLine(0, 0, 120, 0); });
  StartAux(samParallel);
  EXPECT_TRUE(Tool->ModeButton(samParallel)->GetDown());
  // The button is found by its caption, so this text has to match the panel's exactly.
  Panel->Button("Нормаль к элементу")->Press();
  EXPECT_EQ(Tool->Mode(), samPerpendicular);
  EXPECT_NE(Construction<TAuxPerpendicularSubAction>(), nullptr);
  EXPECT_FALSE(Tool->ModeButton(samParallel)->GetDown());
}

TEST_F(AuxLinesTest, AnotherToolEndsTheToolWithItsConstruction)
{
  StartWith([](T2DElemList& L) { L.AddLine(0, 0, 120, 0); });
  StartAux(samParallel);
  // Leaves the parallel half done, with a reference but no line, at the moment the other tool
  // starts.
  Pick({30, 0});
  Editor->AddLine();
  DrainPosted();
  ASSERT_NE(Editor->ChildAction(), nullptr);
  EXPECT_EQ(Editor->ChildAction()->ClassName(), "TAddLineSubAction");
  // The new tool stands directly under the editor, with nothing of the old construction below it.
  EXPECT_EQ(Editor->ChildAction()->ChildAction(), nullptr);
}

TEST_F(AuxLinesTest, DeletingEveryAuxiliaryLineAsksFirstAndEndsTheTool)
{
  for (const int answer : {mrNo, mrYes}) {
    SCOPED_TRACE(answer);
    // Made anew for each answer, so the list of messages starts empty and exactly one question can
    // be expected. The answer has to be queued before the button is pressed.
    TDialogAnswerer answers;
    answers.AnswerMessage(answer);
    StartWith([](T2DElemList& L) { L.AddLine(0, 0, 120, 0); });
    StartAux(samParallel);
    Pick({30, 0});
    Pick({30, 20});
    // The bind points share the fate of the lines: Yes clears both and ends the tool, No keeps
    // both and leaves the tool running.
    Editor->BindPoints2D().push_back({5, 5});
    ASSERT_EQ(AuxCount(), 1);
    Panel->Button("Удалить вспомогательные")->Press();
    DrainPosted();
    ASSERT_EQ(answers.Messages.size(), 1u);
    EXPECT_EQ(answers.Messages[0].Text, "Удалить вспомогательные построения?");
    EXPECT_EQ(AuxCount(), answer == mrYes ? 0 : 1);
    EXPECT_EQ(Editor->BindPoints2D().empty(), answer == mrYes);
    EXPECT_EQ(Editor->ChildAction() == nullptr, answer == mrYes);
    TearDown();
    SetUp();
  }
}

// ---- bisectors ----

class BiSectorTest : public AuxLinesTest {};

TEST_F(BiSectorTest, CrossingLinesGiveBothBisectorsWhicheverWayTheyRun)
{
  // The same two axes, first as they are, then with both reversed, then with only the first
  // reversed. The bisectors must not depend on these directions.
  const struct {
    T2DPoint A1, A2, B1, B2;
  } cases[] = {
      {{-50, 0}, {50, 0}, {0, -50}, {0, 50}},
      {{50, 0}, {-50, 0}, {0, 50}, {0, -50}},
      {{50, 0}, {-50, 0}, {0, -50}, {0, 50}},
  };
  for (const auto& c : cases) {
    StartWith([&](T2DElemList& L) {
      L.AddLine(c.A1, c.A2);
      L.AddLine(c.B1, c.B2);
    });
    StartAux(samBiSector);
    auto* bisector = Construction<TAuxBiSectorSubAction>();
    ASSERT_NE(bisector, nullptr);
    const int steps = Steps();
    Pick({30, 0});
    EXPECT_TRUE(bisector->FirstFixed());
    Pick({0, 30});
    ASSERT_EQ(AuxCount(), 2);
    std::vector<double> angles = {LineDegrees(Aux(0)), LineDegrees(Aux(1))};
    // Sorted so that the test does not depend on which bisector is added first.
    std::sort(angles.begin(), angles.end());
    EXPECT_NEAR(angles[0], 45, 1e-9);
    EXPECT_NEAR(angles[1], 135, 1e-9);
    ExpectAuxThrough(Aux(0), {0, 0});
    ExpectAuxThrough(Aux(1), {0, 0});
    // Both bisectors make one step, so a single undo removes the pair and a single redo brings it
    // back.
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_FALSE(bisector->FirstFixed());
    Editor->UndoLast();
    EXPECT_EQ(AuxCount(), 0);
    Editor->RedoLast();
    EXPECT_EQ(AuxCount(), 2);
    TearDown();
    SetUp();
  }
}

TEST_F(BiSectorTest, ParallelLinesGiveTheLineMidway)
{
  StartWith([](T2DElemList& L) {
    L.AddLine(0, 0, 100, 0);
    // Parallel lines have no crossing point to pass through; the result runs halfway between y 0
    // and y 10, though the lines differ in length and are shifted along X.
    L.AddLine(40, 10, 180, 10);
  });
  StartAux(samBiSector);
  Pick({70, 0});
  Pick({150, 10});
  ASSERT_EQ(AuxCount(), 1);
  EXPECT_NEAR(LineDegrees(Aux(0)), 0, 1e-9);
  // Both ends are checked, which also shows that the line does not tilt.
  EXPECT_NEAR(Aux(0).Pos1.y, 5, 1e-9);
  EXPECT_NEAR(Aux(0).Pos2.y, 5, 1e-9);
}

TEST_F(BiSectorTest, AModelEdgeServesAsALine)
{
  StartEditor();
  // Nothing of the contour is left: only the body's edges along y = 0 and y = 100.
  Editor->EditContour()->Clear();
  StartAux(samBiSector);
  Pick({70, 0});
  // With the contour empty, both picks can find only the body's edges; midway between y 0 and y
  // 100 is 50.
  Pick({150, 100});
  ASSERT_EQ(AuxCount(), 1);
  EXPECT_NEAR(Aux(0).Pos1.y, 50, 1e-6);
  EXPECT_NEAR(Aux(0).Pos2.y, 50, 1e-6);
}

} // namespace
