// The table dialogs offscreen, driven through their widgets.
#include "draftcmds/widgets/TableForms.h"

#include "draft2d/tests/ElementsTestSupport.h"
#include "persistence/TempFile.h"
#include "services/DialogAnswerer.h"
#include "draftcmds/tests/SettingsScope.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class TableFormsTest : public TElementsTest {
protected:
  TSettingsScope FParams;
  // Collects the messages the dialogs raise, so a refused OK can be counted and does not wait for
  // a click.
  TDialogAnswerer Dialogs;
};

// A cell that was never filled has no item, and item() returns null for it. Such a cell reads as
// empty here, unlike a loaded empty field, which holds one space.
QString CellText(const QTableWidget* G, int Row, int Col)
{
  const QTableWidgetItem* i = G->item(Row, Col);
  return i ? i->text() : QString();
}

TEST_F(TableFormsTest, AFileLineFillsItsCellsAndCopyPasteReproducesThem)
{
  TTempFolder dir("tb");
  {
    // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
    // file before LoadFile reads it.
    std::ofstream(dir.PathOf("t.txt")) << "a;;b\nc;d\n";
  }
  TTableGrid grid;
  TFormTablica f(grid);
  // Replaces the question for the separator, so loading opens no dialog.
  f.AskSeparator = [] { return ';'; };
  f.LoadFile(dir.PathOf("missing.txt"));
  EXPECT_EQ(f.Grid()->rowCount(), 1);
  f.LoadFile(dir.PathOf("t.txt"));
  // The longest line sets the width: "a;;b" has three fields and "c;d" only two.
  ASSERT_EQ(f.Grid()->columnCount(), 3);
  ASSERT_EQ(f.Grid()->rowCount(), 2);
  EXPECT_EQ(CellText(f.Grid(), 0, 1), " ");
  EXPECT_EQ(CellText(f.Grid(), 0, 2), "b");
  EXPECT_EQ(f.ColumnsEdit()->text(), "3");
  // The arguments are top, left, bottom, right, so this is the 2 by 2 block of "a", a space, "c"
  // and "d".
  f.Grid()->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
  f.CopySelection(false);
  f.Grid()->clearSelection();
  f.Grid()->setCurrentCell(1, 2);
  f.PasteAtCurrent();
  // Pasting two rows and two columns at row 1, column 2 needs 1 + 2 = 3 rows and 2 + 2 = 4
  // columns, so the grid grows to fit.
  EXPECT_EQ(f.Grid()->columnCount(), 4);
  EXPECT_EQ(f.Grid()->rowCount(), 3);
  EXPECT_EQ(CellText(f.Grid(), 1, 2), "a");
  EXPECT_EQ(CellText(f.Grid(), 1, 3), " ");
  EXPECT_EQ(CellText(f.Grid(), 2, 2), "c");
  EXPECT_EQ(CellText(f.Grid(), 2, 3), "d");
  // This button swaps rows and columns: 3 by 4 becomes 4 by 3, and "d" goes from (2, 3) to (3, 2).
  f.Button("Развернуть таблицу")->click();
  EXPECT_EQ(f.Grid()->columnCount(), 3);
  EXPECT_EQ(f.Grid()->rowCount(), 4);
  EXPECT_EQ(CellText(f.Grid(), 3, 2), "d");
  f.TitleEdit()->setText("Итог");
  f.accept();
  EXPECT_EQ(grid.Title, "Итог");
  // Cell takes the column first and counts from 1, so the widget's row 3, column 2 is Cell(3, 4).
  EXPECT_EQ(grid.Cell(3, 4), "d");
}

TEST_F(TableFormsTest, TypedCountsAndTheRowButtons)
{
  TTableGrid grid;
  TFormTablica f(grid);
  // A comma is accepted as the decimal sign, and 2.6 is rounded to 3 columns.
  f.ColumnsEdit()->setText("2,6");
  f.RowsEdit()->setText("2");
  // setText does not send editingFinished, so it is emitted by hand. The one signal applies both
  // counts.
  emit f.ColumnsEdit()->editingFinished();
  EXPECT_EQ(f.Grid()->columnCount(), 3);
  EXPECT_EQ(f.Grid()->rowCount(), 2);
  f.Grid()->setCurrentCell(0, 0);
  f.Button("Удалить строку")->click();
  // The second click changes nothing, because the last row cannot be deleted.
  f.Button("Удалить строку")->click();
  EXPECT_EQ(f.Grid()->rowCount(), 1);
  f.Button("Добавить столбец")->click();
  EXPECT_EQ(f.RowsEdit()->text(), "1");
  EXPECT_EQ(f.ColumnsEdit()->text(), "4");
}

TEST_F(TableFormsTest, AnOtherSeparatorMustBeGiven)
{
  TFormSetRazdel f;
  f.show();
  f.Choice(4)->setChecked(true);
  EXPECT_TRUE(f.Other()->isEnabled());
  f.Other()->clear();
  f.ButtonOk()->click();
  EXPECT_TRUE(f.isVisible());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  f.Other()->setText("#");
  f.ButtonOk()->click();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Separator(), '#');
}

TEST_F(TableFormsTest, TextParametersGoBackIntoTheSettings)
{
  FParams.Text().FontName = "";
  FParams.Text().HSimStr = 3.5;
  TFormTextParam f;
  // An empty font name is shown as entry 0 and goes back as an empty name, not as that entry's
  // caption.
  EXPECT_EQ(f.Font()->currentIndex(), 0);
  EXPECT_EQ(f.HeightEdit()->text(), "3.5");
  f.HeightEdit()->setText("5");
  f.AngleEdit()->setText("30");
  f.Italic()->setChecked(false);
  f.ButtonOk()->click();
  EXPECT_EQ(FParams.Text().HSimStr, 5);
  EXPECT_FALSE(FParams.Text().Italic);
  // The angle is typed in degrees and stored in radians: 30 becomes about 0.5236.
  EXPECT_NEAR(FParams.Text().UgolNaklon, 30 * 3.14159265358979 / 180, 1e-9);
  EXPECT_EQ(FParams.Text().FontName, "");
}

} // namespace
