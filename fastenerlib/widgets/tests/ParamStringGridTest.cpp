/*
 * Checks the string grid by itself, without an editor around it: rows added, deleted and sorted,
 * and cells edited from the keyboard. Cells are addressed by column first and row second, with the
 * header in row 0. A row carries its texts, a colour and the objects its cells own, and these must
 * stay together when rows move and be freed when a row goes. A counting object shared by the tests
 * makes such freeing visible.
 */
#include "fastenerlib/widgets/ParamStringGrid.h"
#include "fastenerlib/widgets/tests/QtApp.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ParamStringGridTest : public ::testing::Test {
protected:
  void SetUp() override { EnsureQtApplication(); }
};

// Counts the living objects so that freeing shows.
struct TCounted : TGridCellObject {
  // The counter is held by reference, so it must outlive the grid's objects or be checked before
  // they go.
  explicit TCounted(int& ALive) : Live(ALive) { ++Live; }
  ~TCounted() override { --Live; }
  int& Live;
};

std::vector<std::string> Column(const TParamStringGrid& Grid, int Col)
{
  std::vector<std::string> cells;
  for (int r = Grid.FixedRows(); r < Grid.rowCount(); ++r)
    cells.push_back(Grid.Cell(Col, r));
  return cells;
}

} // namespace

TEST_F(ParamStringGridTest, AddRowFillsABlankLastRowFirst)
{
  TParamStringGrid grid;
  grid.SetColCount(3);
  EXPECT_EQ(grid.rowCount(), 2);
  EXPECT_EQ(grid.AddRow({"1", "a"}), 1);
  EXPECT_EQ(grid.rowCount(), 2);
  // Row 1 is filled by now, so this call appends; the one before reused the blank row and left the
  // count at 2.
  EXPECT_EQ(grid.AddRow({"2", "b", "c"}), 2);
  EXPECT_EQ(grid.rowCount(), 3);
  EXPECT_FALSE(grid.IsRowEmpty(2));
  grid.SetRowCount(4);
  EXPECT_TRUE(grid.IsRowEmpty(3));
  EXPECT_EQ(grid.AddRow({"3"}), 3);
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"a", "b", ""}));
}

TEST_F(ParamStringGridTest, DeleteRowFreesTheObjectsOfTheRowOnly)
{
  TParamStringGrid grid;
  grid.SetColCount(3);
  int live = 0;
  for (int i = 0; i < 3; ++i) {
    const int row = grid.AddRow({std::to_string(i), "x"});
    grid.SetRowColor(row, 0xFF00u + static_cast<uint32_t>(i));
    grid.SetObject(1, row, std::make_unique<TCounted>(live));
  }
  // The object offered to column 0 is not kept but freed at once, so the count stays at 3.
  grid.SetObject(0, 1, std::make_unique<TCounted>(live));
  EXPECT_EQ(live, 3) << "column 0 holds a colour, never an object";
  grid.DeleteRow(2);
  EXPECT_EQ(live, 2);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"0", "2"}));
  // The colour moves up with its row: what was row 3 is now row 2.
  EXPECT_EQ(grid.RowColor(2), 0xFF02u);
  grid.DeleteRow(0);
  EXPECT_EQ(grid.rowCount(), 3) << "the header row stays";
  grid.Clear();
  EXPECT_EQ(live, 0);
  EXPECT_EQ(grid.rowCount(), 1);
}

TEST_F(ParamStringGridTest, SortNumbersThenEmptyAndTextInTheLastColumn)
{
  TParamStringGrid grid;
  grid.SetColCount(3);
  int live = 0;
  grid.AddRow({"", "10", "b"});
  grid.SetObject(2, 1, std::make_unique<TCounted>(live));
  TGridCellObject* carried = grid.Object(2, 1);
  grid.AddRow({"", "9", "a"});
  grid.AddRow({"", "", "c"});
  grid.Sort(1, false);
  // Compared as numbers, 9 comes before 10; as text "10" would lead. The empty cell goes last.
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"9", "10", ""}));
  EXPECT_EQ(grid.Object(2, 2), carried) << "objects move with their rows";
  // Descending keeps every row that does not compare greater, so the empty one leads.
  grid.Sort(1, true);
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"", "10", "9"}));
  grid.Sort(2, false);
  EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(live, 1);
}

TEST_F(ParamStringGridTest, NearlyEqualNumbersKeepTheirOrder)
{
  TParamStringGrid grid;
  grid.SetColCount(2);
  // 1.0004 and 1 differ by 0.0004 and count as equal, so they keep the order they were added in,
  // while 0.5 still moves ahead.
  grid.AddRow({"1.0004", "first"});
  grid.AddRow({"1", "second"});
  grid.AddRow({"0.5", "third"});
  grid.Sort(0, false);
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"third", "first", "second"}));
}

TEST_F(ParamStringGridTest, KeysEditCellsButNeverTheLastColumn)
{
  TParamStringGrid grid;
  grid.SetColCount(3);
  grid.AddRow({"1", "2", "name"});
  grid.resize(400, 200);
  grid.show();
  grid.activateWindow();
  // Key events and focus need an active window, so the test stops here if it doesn't get one.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
  QSignalSpy spy(&grid, &TParamStringGrid::TopLeftChanged);

  grid.setCurrentCell(1, 1);
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "2");
  editor->selectAll();
  QTest::keyClicks(editor, "42");
  EXPECT_EQ(editor->text(), "42");
  QTest::keyClick(editor, Qt::Key_Return);
  // The editor hands its text over through a queued call.
  QCoreApplication::processEvents();
  EXPECT_EQ(grid.Cell(1, 1), "42");

  // Column 2 is the last one: F2 and typing must open no editor there and leave the text alone.
  grid.setCurrentCell(1, 2);
  QTest::keyClick(&grid, Qt::Key_F2);
  QTest::keyClicks(&grid, "zz");
  EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
  EXPECT_EQ(grid.Cell(2, 1), "name");
  EXPECT_FALSE(grid.CanEditShow(2));
  EXPECT_TRUE(grid.CanEditShow(1));

  grid.setColumnWidth(0, 120);
  // A changed column width also has to raise TopLeftChanged. The spy has been listening since
  // before the edits, hence at least one and not exactly one.
  EXPECT_GE(spy.count(), 1);
}
