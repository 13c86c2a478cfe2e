// The drilling and position check dialog: which rows it shows, when it closes, fixing
// and renumbering from the result list, a failed numbering and cancelling.
#include "drawings/widgets/FormPanelsCompare.h"
#include "drawings/tests/PositionTestScene.h"
#include "drawings/widgets/tests/WindowTestSupport.h"

#include "furniture/Holes.h"
#include "kernel3d/UndoOperations.h"
#include "services/DialogAnswerer.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// A test sets up panels in the scene, builds the dialog over the scene's model and undo list, and
// lets Start run it without a modal loop. ShowForm is used instead where the return value or the
// closing by itself matters.
class PanelsCompare : public PositionScene {
protected:
  void SetUp() override {
    PositionScene::SetUp();
    // Qt cannot construct a widget before a QApplication exists, so this has to precede any test
    // body that builds the dialog.
    StartWindowTestApplication();
  }
  // Fills the four pointers, which are null until then, so a test calls this before using them. A
  // and A2 are alike but numbered 3 and 5; P and Q differ but share 4. That makes two conflicts.
  void MakeConflicts() {
    const TConflicts C = Conflicts();
    A = C.A;
    A2 = C.A2;
    P = C.P;
    Q = C.Q;
  }
  // Runs the posted work the way the dialog's event loop would.
  void Start(TFormPanelsCompare& Form) {
    Form.show();
    Form.PostStart();
    // PostStart only queues the work. Without this call the checks would look at a dialog that has
    // not begun.
    QCoreApplication::processEvents();
  }
  TDialogAnswerer Answers;
  THoleDrilling Drilling;
  TFurnPanel *A = nullptr, *A2 = nullptr, *P = nullptr, *Q = nullptr;
};

TEST_F(PanelsCompare, PositionsOnlyDrillsNothing) {
  MakeConflicts();
  bool Called = false;
  Drilling.OnProgress = [&](int, bool&) { Called = true; };
  TFormPanelsCompare Form(&Drilling, DS.Model(), pctPositions, &Undo, TFurnPositionOptions());
  Start(Form);
  EXPECT_TRUE(Form.PanelDrill->isHidden());
  EXPECT_FALSE(Form.PanelPos->isHidden());
  EXPECT_FALSE(Form.DrillDone());
  EXPECT_TRUE(Form.PositionsDone());
  // The drilling kept the handler it had: the dialog never drilled.
  EXPECT_TRUE(static_cast<bool>(Drilling.OnProgress));
  EXPECT_FALSE(Called);
  // One row for each conflicting pair: A with A2, and P with Q.
  EXPECT_EQ(Form.ListBoxErrors->count(), 2);
  EXPECT_FALSE(Form.PanelErrors->isHidden());
  EXPECT_TRUE(Form.PanelProgress->isHidden());
}

TEST_F(PanelsCompare, DrillOnlyClosesAfterDrilling) {
  TFurnPanel* Unnumbered = Panel(600, 400);
  Drilling.AddBodies(DS.Model());
  // Set beforehand so that an empty handler afterwards shows that the dialog did drill and cleared
  // it.
  Drilling.OnProgress = [](int, bool&) {};
  EXPECT_TRUE(TFormPanelsCompare::ShowForm(&Drilling, DS.Model(), pctDrill, &Undo));
  EXPECT_FALSE(static_cast<bool>(Drilling.OnProgress));
  EXPECT_EQ(Unnumbered->ArtPos(), "");
}

TEST_F(PanelsCompare, NoConflictsCloseAtOnceWithNewNumbers) {
  TFurnPanel* X = Panel(600, 400);
  // The same panel turned round: 400 by 600 matches 600 by 400, so both get number 1 and there is
  // no conflict to wait for.
  TFurnPanel* Y = Panel(400, 600);
  EXPECT_TRUE(TFormPanelsCompare::ShowForm(&Drilling, DS.Model(), pctAll, &Undo, "kitchen.k3"));
  EXPECT_EQ(X->ArtPos(), "1");
  EXPECT_EQ(Y->ArtPos(), "1");
}

TEST_F(PanelsCompare, FixClearsEveryListedPairInOneStepAndRenumbers) {
  MakeConflicts();
  TFormPanelsCompare Form(&Drilling, DS.Model(), pctPositions, &Undo, TFurnPositionOptions());
  Start(Form);
  ASSERT_EQ(Form.ListBoxErrors->count(), 2);
  EXPECT_FALSE(Form.ButtonFix->isHidden());
  // The count is taken just before the click, so earlier steps do not disturb the check for
  // exactly one new one.
  const int Ops = Undo.OpCount();
  Form.ButtonFix->click();
  EXPECT_EQ(A->ArtPos(), A2->ArtPos());
  EXPECT_NE(P->ArtPos(), Q->ArtPos());
  EXPECT_FALSE(Q->ArtPos().empty());
  EXPECT_EQ(Form.result(), QDialog::Accepted);
  EXPECT_FALSE(Form.Cancelled());
  ASSERT_EQ(Undo.OpCount(), Ops + 1);
  auto* Step = dynamic_cast<TMultipleOperation*>(Undo.Last());
  ASSERT_NE(Step, nullptr);
  EXPECT_EQ(Step->Name(), "Расстановка позиций");
  ASSERT_GE(Step->OpCount(), 1);
  // Operation 0 is the clearing, so the old numbers go before new ones are given. It covers four
  // objects, two panels in each of two pairs.
  auto* Cleared = dynamic_cast<TPropertyChange*>(Step->GetOpers(0));
  ASSERT_NE(Cleared, nullptr);
  EXPECT_EQ(Cleared->Name(), "Удаление позиций");
  EXPECT_EQ(Cleared->ObjCount(), 4);
  // One undo has to bring back the conflicting numbers too, since clearing and numbering are a
  // single step.
  Undo.Undo();
  EXPECT_EQ(A->ArtPos(), "3");
  EXPECT_EQ(A2->ArtPos(), "5");
  EXPECT_EQ(P->ArtPos(), "4");
  EXPECT_EQ(Q->ArtPos(), "4");
}

TEST_F(PanelsCompare, RenumberGivesEveryoneANewNumber) {
  MakeConflicts();
  // Null for the undo list: renumbering has to work without one.
  TFormPanelsCompare Form(&Drilling, DS.Model(), pctPositions, nullptr, TFurnPositionOptions());
  Start(Form);
  Form.ButtonRePos->click();
  EXPECT_EQ(A->ArtPos(), "1");
  EXPECT_EQ(A2->ArtPos(), "1");
  EXPECT_EQ(P->ArtPos(), "2");
  EXPECT_EQ(Q->ArtPos(), "3");
  EXPECT_EQ(Form.ListBoxErrors->count(), 0);
  EXPECT_EQ(Form.result(), QDialog::Accepted);
}

TEST_F(PanelsCompare, FailureIsShownAndTheDialogStaysOpen) {
  // Too long for the hashes' rounding.
  Panel(1e7, 400);
  // Queued before Start, because the message comes up while Start is processing events.
  Answers.AnswerMessage(mrOk);
  TFormPanelsCompare Form(&Drilling, DS.Model(), pctPositions, &Undo, TFurnPositionOptions());
  Start(Form);
  ASSERT_EQ(Answers.Messages.size(), 1u);
  EXPECT_EQ(Answers.Messages[0].Text, "Невозможно расставить позиции");
  EXPECT_TRUE(Form.isVisible());
  EXPECT_FALSE(Form.PanelErrors->isHidden());
  EXPECT_TRUE(Form.ButtonFix->isHidden());
}

TEST_F(PanelsCompare, CancellingIsReported) {
  // From the result list.
  MakeConflicts();
  QTimer Poll;
  // ShowForm does not return until the dialog closes, so the click has to come from a timer
  // running inside its loop. The conditions hold it back until the result list is showing.
  QObject::connect(&Poll, &QTimer::timeout, [&] {
    for (QWidget* W : QApplication::topLevelWidgets())
      if (auto* F = dynamic_cast<TFormPanelsCompare*>(W); F && F->isVisible() && !F->PanelErrors->isHidden())
        F->ButtonCancel2->click();
  });
  Poll.start(5);
  EXPECT_FALSE(TFormPanelsCompare::ShowForm(&Drilling, DS.Model(), pctPositions, &Undo));
  // A timer left running could press the button in the next dialog too.
  Poll.stop();

  // During the numbering: the rest stays unnumbered and the dialog closes cancelled.
  DS.Model()->Clear();
  TFurnPanel* First = Panel(900, 400);
  TFurnPanel* Second = Panel(800, 400);
  TFormPanelsCompare Form(&Drilling, DS.Model(), pctPositions, &Undo, TFurnPositionOptions());
  // Pressed before the work begins, yet the first panel still gets its number: the cancel takes
  // effect after a panel, not before it.
  Form.ButtonCancel->click();
  Start(Form);
  EXPECT_TRUE(Form.Cancelled());
  EXPECT_EQ(First->ArtPos(), "1");
  EXPECT_EQ(Second->ArtPos(), "");
}

} // namespace
