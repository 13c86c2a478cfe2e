// The hatch parameters dialog offscreen, driven through its widgets.
#include "draftcmds/widgets/SplineForms.h"
#include "draft2d/tests/ServicesTestSupport.h"

#include "draft2d/base/EditorContext.h"
#include "services/DialogAnswerer.h"
#include "widgets/QtText.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Gives each test its own drafting state with known hatch parameters. TForm90 takes no arguments,
// yet it reads this state when built and writes to it on OK.
class HatchDialogTest : public ::testing::Test {
protected:
  HatchDialogTest()
  {
    FContext.Drafting.ParStrih = TParStrih{};
    FContext.Drafting.LineStyleBuffer.fill(0);
    // Bit n stands for type n: 0x06 has bits 1 and 2 set, so Inside starts with two rows and
    // Outside with the other seven, types 3 to 9.
    FContext.Drafting.LineStyleBuffer[0] = 0x06; // types 1 and 2
  }
  TEditorContext FContext{TestDraftServices()};
  // Declared after FContext because it refers to it: members are built in this order and destroyed
  // in reverse.
  TEditorScope FScope{FContext};
  TDialogAnswerer Dialogs;

  // Counts pixels with a grey value below 100, a measure of how much line is drawn in the sample.
  static int DarkPixels(const QLabel* L)
  {
    const QImage img = L->pixmap().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        n += qGray(img.pixel(x, y)) < 100;
    return n;
  }
};

TEST_F(HatchDialogTest, OpensWithTheCurrentParameters)
{
  TForm90 form;
  EXPECT_EQ(form.Types()->count(), 9);
  EXPECT_EQ(form.Types()->currentRow(), 0);
  EXPECT_EQ(FromQt(form.StepBox()->currentText()), "3");
  EXPECT_EQ(FromQt(form.AngleBox()->currentText()), "45");
  EXPECT_EQ(form.Inside()->count(), 2);
  EXPECT_EQ(form.Outside()->count(), 7);
  EXPECT_EQ(form.Outside()->currentRow(), 0);
  EXPECT_LE(form.sizeHint().width(), 1366);
  EXPECT_LE(form.sizeHint().height(), 768);
}

TEST_F(HatchDialogTest, AStepOfZeroIsRefused)
{
  TForm90 form;
  form.StepBox()->setEditText("0");
  // setEditText only changes the text, so the check is called directly. A refused value gives a
  // message, and the last valid one returns to the box.
  form.ParamsChanged();
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(FromQt(form.StepBox()->currentText()), "3");
  EXPECT_EQ(form.State().Step, 3);
  // 400 degrees is out of range and is put back to 45 in the same way.
  form.AngleBox()->setEditText("400");
  form.ParamsChanged();
  EXPECT_EQ(FromQt(form.AngleBox()->currentText()), "45");
}

TEST_F(HatchDialogTest, TheSampleFollowsTheStep)
{
  TForm90 form;
  const int wide = DarkPixels(form.Sample());
  form.StepBox()->setEditText("1.5");
  form.ParamsChanged();
  // Half the step, 1.5 against 3, puts more hatch lines into the same sample and so more dark
  // pixels.
  EXPECT_GT(DarkPixels(form.Sample()), wide);
  EXPECT_EQ(form.State().Step, 1.5);
}

TEST_F(HatchDialogTest, LineTypesMoveAcrossAndOkStoresEverything)
{
  TForm90 form;
  form.Outside()->setCurrentRow(1); // type 4
  // Type 4 leaves row 1 of Outside and the selection stays on that row, now holding the next type.
  // Inside then has 1, 2 and 4.
  form.MoveRight();
  EXPECT_EQ(form.Inside()->count(), 3);
  EXPECT_EQ(form.Outside()->currentRow(), 1);
  form.Inside()->setCurrentRow(0); // type 1
  form.MoveLeft();
  form.Types()->setCurrentRow(3);
  form.StepBox()->setEditText("2.5");
  form.AngleBox()->setEditText("30.7");
  form.TryAccept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  const TDraftingState& d = FContext.Drafting;
  // Row 3 is stored as type 4, since rows count from 0 and types from 1.
  EXPECT_EQ(d.ParStrih.TypStrihV, 4);
  EXPECT_EQ(d.ParStrih.StepStrihV, 2.5);
  // The angle is cut to a whole number, not rounded: 30.7 gives 30, where rounding would give 31.
  EXPECT_EQ(d.ParStrih.NaklStrihV, 30);
  EXPECT_FALSE(FContext.LinStrContains(1));
  EXPECT_TRUE(FContext.LinStrContains(2));
  EXPECT_TRUE(FContext.LinStrContains(4));
  EXPECT_FALSE(FContext.LinStrContains(3));
}

TEST_F(HatchDialogTest, AWrongNumberKeepsTheDialogOpen)
{
  TForm90 form;
  form.StepBox()->setEditText("abc");
  form.TryAccept();
  EXPECT_NE(form.result(), QDialog::Accepted);
  // The stored step is still 3, so a text that is no number is caught before anything is written.
  EXPECT_EQ(FContext.Drafting.ParStrih.StepStrihV, 3);
}

TEST_F(HatchDialogTest, EmptyingAListDisablesItsButton)
{
  TForm90 form;
  form.Inside()->setCurrentRow(0);
  form.MoveLeft();
  // After the first move the second type has become row 0, so selecting row 0 again empties the
  // list.
  form.Inside()->setCurrentRow(0);
  form.MoveLeft();
  EXPECT_EQ(form.Inside()->count(), 0);
  EXPECT_FALSE(form.MoveLeftButton()->isEnabled());
  // Nothing selected: nothing moves.
  form.MoveLeft();
  // The seven types outside plus the two moved make 9; the extra MoveLeft added none.
  EXPECT_EQ(form.Outside()->count(), 9);
}

} // namespace
