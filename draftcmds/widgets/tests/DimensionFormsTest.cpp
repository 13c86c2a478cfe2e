// The dimension dialogs offscreen, driven through their widgets.
#include "draftcmds/widgets/DimensionForms.h"

#include "draftcmds/tests/ToleranceTableSupport.h"
#include "draftcmds/widgets/tests/EngineTestSupport.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/tests/ElementsTestSupport.h"
#include "services/DialogAnswerer.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The dialogs read and write the shared drafting context, so these tests set it up, work the
// widgets and read the results back through P(). No command engine is needed for that.
class DimensionFormsTest : public TElementsTest {
protected:
  DimensionFormsTest()
  {
    FContext.ParRaz80.htxtrn = 5;
    // The members are built before the constructor's body runs, so the folder exists by the time
    // the standard tolerance tables are written into it.
    Table.WriteStandard();
    FContext.Dim.DimKind = 1;
    // The measured length, which the dialog shows as 25 and the tolerance tables are looked up by.
    FContext.Dim.PrimitivTek.MIN = 25;
  }
  Tparraz& P() { return FContext.Drafting.ParRaz; }
  TToleranceTableFolder Table;
  TDialogAnswerer Dialogs;
};

TEST_F(DimensionFormsTest, NewDimensionClearsTheDeviations)
{
  // Deviations left over from an earlier dimension. The false passed to the form marks a new
  // dimension, for which building the form resets them to 0; an edit keeps them.
  P().vdop = 0.3;
  P().ndop = -0.3;
  TNewStructure<TRazmer> made = NewRazmer(FObl);
  TForm81 form(made.Made(), false);
  EXPECT_EQ(form.Upper()->text(), "0");
  EXPECT_EQ(form.Lower()->text(), "0");
  EXPECT_EQ(P().vdop, 0);
  EXPECT_EQ(form.Value()->text(), "25");
  EXPECT_TRUE(form.Choose()->isEnabled());
}

TEST_F(DimensionFormsTest, ChamferButtonShowsFortyFiveAndHidesTheCode)
{
  TNewStructure<TRazmer> made = NewRazmer(FObl);
  TForm81 form(made.Made(), false);
  // isVisible() is true only in a window that is shown, so the form has to be shown before the
  // checks.
  form.show();
  EXPECT_TRUE(form.Code()->isVisible());
  form.ChamferButton()->click();
  EXPECT_FALSE(form.Code()->isVisible());
  EXPECT_FALSE(form.Choose()->isVisible());
  // The field for the upper deviation is reused for the chamfer angle, so its label changes along
  // with its value.
  EXPECT_EQ(form.UpperLabel()->text(), "Угол фаски");
  EXPECT_EQ(form.Upper()->text(), "45");
  EXPECT_FALSE(form.Lower()->isVisible());
  EXPECT_TRUE(P().faska);
}

TEST_F(DimensionFormsTest, PositionalToleranceOnAThreadEmptiesTheCode)
{
  TNewStructure<TRazmer> made = NewRazmer(FObl);
  TForm81 form(made.Made(), false);
  form.show();
  form.ThreadButton()->click();
  form.Code()->setText("6g");
  // setText() does not emit editingFinished, so the signal is emitted by hand to make the form
  // store the code.
  emit form.Code()->editingFinished();
  EXPECT_EQ(P().Kwalitet, "6g");
  // The typed 6g is dropped when the dimension becomes positional, but the code field stays
  // visible and the label still asks for the thread pitch.
  form.PositionalButton()->click();
  EXPECT_TRUE(form.Code()->isVisible());
  EXPECT_EQ(form.Code()->text(), "");
  EXPECT_EQ(form.UpperLabel()->text(), "Шаг резьбы");
  EXPECT_TRUE(P().pozdop);
}

TEST_F(DimensionFormsTest, StarTwelveRefusedEmptyNone)
{
  TNewStructure<TRazmer> made = NewRazmer(FObl);
  TForm81 form(made.Made(), false);
  form.StarEdit()->setText("12");
  // The result tells whether the field may be left. A refusal empties the field and gives one
  // message; an empty field passes and is stored as -1.
  EXPECT_FALSE(form.LeaveStar());
  EXPECT_EQ(form.StarEdit()->text(), "");
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
  form.StarEdit()->setText("");
  EXPECT_TRUE(form.LeaveStar());
  EXPECT_EQ(P().zwezda, -1);
}

TEST_F(DimensionFormsTest, OkComposesAndStoresCancelOnlyWritesTheFields)
{
  // Cancel runs first, then OK, each on a new dimension. The code and its deviation reach the
  // shared settings both times, but the dimension itself takes them only on OK.
  for (bool ok : {false, true}) {
    TNewStructure<TRazmer> made = NewRazmer(FObl);
    QTimer::singleShot(0, [ok] {
      auto* form = qobject_cast<TForm81*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      form->Code()->setText("h7");
      emit form->Code()->editingFinished();
      if (ok)
        form->ButtonOk()->click();
      else
        form->reject();
    });
    EXPECT_EQ(ShowDimensionTextDialog(made.Made(), false), ok);
    EXPECT_EQ(P().Kwalitet, "h7");
    // For a size of 25 the table gives h7 a lower deviation of -0.021. On OK the text is joined
    // from the size, the code and that deviation in brackets.
    EXPECT_DOUBLE_EQ(P().ndop, -0.021);
    EXPECT_EQ(made.Made().Kw, ok ? "h7" : "");
    if (ok) {
      EXPECT_EQ(FContext.Dim.PrimitivText1.tt.txt, "25h7$(-0.021)$");
    }
  }
}

TEST_F(DimensionFormsTest, ToleranceTableListsTheFirstRangeAndTakesTheCode)
{
  // A size of 2 falls in the first range, up to 3. Row 0 of a grid holds the codes, so choosing
  // its column 3 among the holes returns K6.
  TForm811 table("2", 2);
  EXPECT_FALSE(table.Message()->isVisibleTo(&table));
  EXPECT_EQ(table.Shafts()->columnCount(), 5);
  EXPECT_EQ(table.Shafts()->item(1, 0)->text(), "До 3");
  EXPECT_EQ(table.Holes()->item(0, 3)->text(), "K6");
  table.HoleSystem()->click();
  table.Holes()->setCurrentCell(0, 3);
  table.ButtonOk()->click();
  EXPECT_EQ(table.Chosen(), "K6");
  // For 60 the dialog shows its message instead of the shafts, and OK then returns an empty code.
  TForm811 none("60", 60);
  EXPECT_TRUE(none.Message()->isVisibleTo(&none));
  EXPECT_FALSE(none.Shafts()->isVisibleTo(&none));
  none.ButtonOk()->click();
  EXPECT_EQ(none.Chosen(), "");
  // The counts are checked before any grid is built.
  Table.WriteRaw(1, 0x7fffffff, 64);
  EXPECT_THROW(TForm811("1", 1), EReadError);
}

TEST_F(DimensionFormsTest, ParametersDialogKeepsOpenOnABadNumber)
{
  TFormParRazm form(false);
  EXPECT_FALSE(form.ApplyToAll()->isVisibleTo(&form));
  EXPECT_EQ(form.Font()->currentIndex(), 0);
  // An arrow size of 20 is refused: the form stays open and the context keeps 5. The comma in 2,5
  // is accepted and stored as 2.5.
  form.ArrowSize()->setEditText("20");
  form.ButtonOk()->click();
  EXPECT_EQ(form.result(), 0);
  EXPECT_EQ(FContext.ParRaz80.strrazmm, 5);
  form.ArrowSize()->setEditText("2,5");
  form.ArrowType()->setCurrentIndex(3);
  form.ButtonOk()->click();
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
  EXPECT_EQ(FContext.ParRaz80.strrazmm, 2.5);
  // The stored arrow type counts from 1 while the list counts from 0, so index 3 becomes 4. Index
  // 0 of the font list is stored as an empty name.
  EXPECT_EQ(FContext.ParRaz80.strraz, 4);
  EXPECT_EQ(FContext.ParRaz80.FontName, "");
  TFormParRazm edit(true);
  EXPECT_TRUE(edit.ApplyToAll()->isVisibleTo(&edit));
}

class DimensionTextSeamTest : public TEngineTest {};

TEST_F(DimensionTextSeamTest, TheEngineOpensTheDialogForAnEditKeepingTheDeviations)
{
  InstallDimensionTextDialog(*Cmd);
  ASSERT_TRUE(Cmd->DimensionTextDialog);
  TEditorContext& c = Editor->Context;
  c.Dim.DimKind = 1;
  c.Dim.PrimitivTek.MIN = 25;
  c.Drafting.ParRaz.vdop = 0.3;
  c.Drafting.ParRaz.ndop = -0.3;
  TNewStructure<TRazmer> made = NewRazmer(Layer());
  std::string upper;
  QTimer::singleShot(0, [&upper] {
    auto* form = qobject_cast<TForm81*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    upper = FromQt(form->Upper()->text());
    form->reject();
  });
  // The true marks an edit, so the 0.3 set above is still there when the form opens. Rejecting the
  // form makes the call return false.
  EXPECT_FALSE(Cmd->DimensionTextDialog(made.Made(), true));
  EXPECT_EQ("0.3", upper);
}

} // namespace
