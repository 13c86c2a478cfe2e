// The groove symbol dialog, offscreen: the rows, the in-cell editor of the fragment
// column, choosing and clearing files, the inert row of an empty table, and that only
// OK writes the rows back.
#include "drawings/widgets/GrooveSymbolDialog.h"

#include "drawings/widgets/tests/SettingsDialogTestSupport.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixture for tests that open the dialog on Symbols. The inherited Files stands in for the file
// dialog: Answer is the path the next run returns, with an empty one meaning cancelled, and Runs
// logs each run.
class CutSymbols : public TSettingsDialogTest {
protected:
  void Add(const std::string& Name, const std::string& Fragment)
  {
    Symbols.Items.push_back(std::make_unique<TMvrCutSymbol>(TMvrCutSymbol{Name, Fragment}));
  }
  static void Click(QTableWidget* Grid, int Row, int Column, bool Double = false)
  {
    // visualRect gives viewport coordinates, so the events below go to the viewport and not to the
    // table widget around it.
    const QRect cell = Grid->visualRect(Grid->model()->index(Row, Column));
    if (Double) {
      QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, cell.center());
      // The editor panel is over the cell now: the second click reaches it.
      QWidget* target = Grid->viewport()->childAt(cell.center());
      // childAt returns null when nothing covers the cell, as in the inert row; the viewport then
      // takes the double click itself. Otherwise the point is mapped into the child's own
      // coordinates.
      QTest::mouseDClick(target ? target : Grid->viewport(), Qt::LeftButton, {},
                         target ? target->mapFrom(Grid->viewport(), cell.center()) : cell.center());
    }
    else
      QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, cell.center());
  }

  TMvrCutSymbols Symbols;
};

TEST_F(CutSymbols, RowsHoldNumberNameAndFragment)
{
  Add("Паз 4x8", "/frag/paz.frw");
  Add("Четверть", "");
  TFormCutsFRG form(Symbols);
  ASSERT_EQ(form.StringGrid->rowCount(), 2);
  EXPECT_EQ(form.StringGrid->horizontalHeaderItem(1)->text().toStdString(), "Наименование паза");
  // Numbers count from 1, so row index 1 shows "2".
  EXPECT_EQ(form.StringGrid->item(1, TFormCutsFRG::ColNumber)->text().toStdString(), "2");
  EXPECT_EQ(form.StringGrid->item(0, TFormCutsFRG::ColName)->text().toStdString(), "Паз 4x8");
  EXPECT_EQ(form.StringGrid->item(0, TFormCutsFRG::ColFragment)->toolTip().toStdString(), "/frag/paz.frw");
  EXPECT_EQ(form.StringGrid->item(1, TFormCutsFRG::ColFragment)->text().toStdString(), "");
  // Qt's own item editor stays off, which leaves the panel as the way to edit a cell.
  EXPECT_EQ(form.StringGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(CutSymbols, TheEditorPanelShowsOverTheFragmentCellOnly)
{
  Add("Паз", "/frag/paz.frw");
  Add("Четверть", "");
  TFormCutsFRG form(Symbols);
  form.show();
  // Cell rectangles and isVisible() mean something once the window is really shown, so each
  // clicking test waits here first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  Click(form.StringGrid, 0, TFormCutsFRG::ColFragment);
  ASSERT_TRUE(form.PanelEditor->isVisible());
  // The rectangles are compared unmapped, so the panel has to be placed in the viewport's
  // coordinates.
  EXPECT_EQ(form.PanelEditor->geometry(),
            form.StringGrid->visualRect(form.StringGrid->model()->index(0, TFormCutsFRG::ColFragment)));
  EXPECT_EQ(form.EditFile->text().toStdString(), "/frag/paz.frw");
  EXPECT_TRUE(form.ButtonClear->isVisible());
  Click(form.StringGrid, 1, TFormCutsFRG::ColFragment);
  EXPECT_TRUE(form.PanelEditor->isVisible());
  EXPECT_FALSE(form.ButtonClear->isVisible()) << "no fragment, nothing to clear";
  Click(form.StringGrid, 1, TFormCutsFRG::ColName);
  EXPECT_FALSE(form.PanelEditor->isVisible());
}

TEST_F(CutSymbols, ChosenAndClearedFilesReachTheSymbolsOnOkOnly)
{
  Add("Паз", "/frag/old.frw");
  Add("Четверть", "/frag/q.frw");
  // The rejected pass runs first: it must leave Symbols as they were, or the accepted pass would
  // not start on "/frag/old.frw".
  for (const bool ok : {false, true}) {
    TFormCutsFRG form(Symbols);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Files.Answer = "/frag/new.frw";
    Click(form.StringGrid, 0, TFormCutsFRG::ColFragment);
    QTest::mouseClick(form.ButtonChoose, Qt::LeftButton);
    ASSERT_EQ(Files.Runs.size(), 1u);
    EXPECT_EQ(Files.Runs.back().FileName, "/frag/old.frw") << "the dialog starts on the current file";
    // Rows() is the dialog's working copy. It changes at once, while Symbols wait for accept().
    EXPECT_EQ(form.Rows()[0].Fragment, "/frag/new.frw");
    EXPECT_EQ(form.EditFile->text().toStdString(), "/frag/new.frw");
    EXPECT_EQ(form.StringGrid->item(0, TFormCutsFRG::ColFragment)->toolTip().toStdString(), "/frag/new.frw");
    // The Delete key on the second row.
    Click(form.StringGrid, 1, TFormCutsFRG::ColFragment);
    // The key goes to the grid, not to the panel that the click has just opened over the cell.
    QTest::keyClick(form.StringGrid, Qt::Key_Delete);
    EXPECT_EQ(form.Rows()[1].Fragment, "");
    EXPECT_EQ(form.StringGrid->item(1, TFormCutsFRG::ColFragment)->text().toStdString(), "");
    // A cancelled file dialog changes nothing; a double click opens it too.
    Files.Answer.clear();
    Click(form.StringGrid, 0, TFormCutsFRG::ColFragment, true);
    EXPECT_EQ(Files.Runs.size(), 2u);
    EXPECT_EQ(form.Rows()[0].Fragment, "/frag/new.frw");
    // Emptied so that the next pass again counts its runs from one.
    Files.Runs.clear();
    if (ok)
      form.accept();
    else
      form.reject();
    // Row 0 goes from old.frw to new.frw and row 1 from q.frw to empty when accepted; both keep
    // their first values when rejected.
    EXPECT_EQ(Symbols.Items[0]->Fragment, ok ? "/frag/new.frw" : "/frag/old.frw");
    EXPECT_EQ(Symbols.Items[1]->Fragment, ok ? "" : "/frag/q.frw");
    EXPECT_EQ(Symbols.Items[1]->Name, "Четверть");
  }
}

TEST_F(CutSymbols, AnEmptyTableShowsOneInertRow)
{
  TFormCutsFRG form(Symbols);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_TRUE(form.NilList());
  ASSERT_EQ(form.StringGrid->rowCount(), 1);
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(form.StringGrid->item(0, c)->text().toStdString(), "");
  // A usable answer is ready, so a file dialog opened by mistake would show up in Runs.
  Files.Answer = "/frag/new.frw";
  Click(form.StringGrid, 0, TFormCutsFRG::ColFragment);
  EXPECT_FALSE(form.PanelEditor->isVisible());
  Click(form.StringGrid, 0, TFormCutsFRG::ColFragment, true);
  // Called directly, because the button sits on a panel that stays hidden here.
  form.ChooseFile();
  QTest::keyClick(form.StringGrid, Qt::Key_Delete);
  EXPECT_TRUE(Files.Runs.empty()) << "no editing in the empty row";
  form.accept();
  // The placeholder row must not turn into a symbol when the rows are written back.
  EXPECT_EQ(Symbols.Count(), 0);
}

TEST_F(CutSymbols, TheEntryFitsTheScreen)
{
  Add("Паз", "");
  // The handler is set up first, since EditCutSymbols does not return until the dialog closes. It
  // calls ChooseFile without clicking a cell, so the first row must already be current when the
  // dialog opens.
  AnswerModal<TFormCutsFRG>([](TFormCutsFRG& F) {
    EXPECT_LE(F.frameGeometry().width(), 1366);
    EXPECT_LE(F.frameGeometry().height(), 768);
    F.ChooseFile();
    F.accept();
  });
  Files.Answer = "/frag/a.frw";
  EXPECT_TRUE(EditCutSymbols(Symbols));
  EXPECT_EQ(Symbols.Items[0]->Fragment, "/frag/a.frw");
}

} // namespace
