// The drill-and-number step both the comparison dialog and the windowless driver run:
// which parts run for which switches, what the numbering gives new and conflicting
// objects, and that the drilling is left without the step's progress handler.
#include "drawings/numbering/DrillAndNumber.h"

#include "drawings/tests/PositionTestScene.h"
#include "furniture/Holes.h"

namespace {

class DrillAndNumberStep : public PositionScene {};

TEST_F(DrillAndNumberStep, EachSwitchRunsItsPartOnly)
{
  struct TCase {
    const char* Name;
    bool Drill, Number;
  } cases[] = {{"both", true, true}, {"drilling only", true, false}, {"numbering only", false, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    DS.Model()->Clear();
    // Two equal new panels, a third of another size, and two equal panels numbered apart.
    TFurnPanel* a = Panel(600, 400);
    TFurnPanel* b = Panel(600, 400);
    TFurnPanel* other = Panel(300, 200);
    Panel(500, 500, "7");
    Panel(500, 500, "9");
    THoleDrilling drilling;
    drilling.AddBodies(DS.Model());
    HashNumbering::TArrangeMessageList findings;
    int drilled = 0;
    TDrillAndNumberStep step;
    step.Drilling = &drilling;
    step.Model = DS.Model();
    step.Undo = &Undo;
    step.Drill = c.Drill;
    step.Number = c.Number;
    step.OnProgress = [](int, bool&) {};
    step.Drilled = [&] { ++drilled; };
    step.Findings = &findings;
    EXPECT_TRUE(DrillAndNumber(step));
    EXPECT_EQ(drilled, c.Drill ? 1 : 0);
    EXPECT_FALSE(drilling.OnProgress) << "the step's handler does not outlive it";
    if (c.Number) {
      EXPECT_FALSE(a->ArtPos().empty());
      EXPECT_EQ(a->ArtPos(), b->ArtPos()) << "equal panels share their number";
      EXPECT_NE(other->ArtPos(), a->ArtPos());
      EXPECT_GT(findings.Count(), 0) << "equal panels numbered apart are found";
    } else {
      EXPECT_TRUE(a->ArtPos().empty());
      EXPECT_TRUE(b->ArtPos().empty());
      EXPECT_EQ(findings.Count(), 0);
    }
  }
}

// Numbering everything anew gives the panels numbered apart one number again.
TEST_F(DrillAndNumberStep, NumberingAllAnewJoinsEqualPanels)
{
  TFurnPanel* first = Panel(500, 500, "7");
  TFurnPanel* second = Panel(500, 500, "9");
  THoleDrilling drilling;
  TDrillAndNumberStep step;
  step.Drilling = &drilling;
  step.Model = DS.Model();
  step.Drill = false;
  step.Mode = HashNumbering::apmAll;
  ASSERT_TRUE(DrillAndNumber(step));
  EXPECT_EQ(first->ArtPos(), second->ArtPos());
  EXPECT_FALSE(first->ArtPos().empty());
}

} // namespace
