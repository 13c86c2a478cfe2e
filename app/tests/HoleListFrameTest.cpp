/*
 * Drives the hole list frame through its grid and its own methods, then checks both the cells and
 * the records behind them. The fixture owns the frame, the list and a fake fastener chooser; a
 * test hands the list over with SetHoleList, which fills the grid from it. Edits then go in as
 * cell texts, or through calls such as AddHole, DeleteHole and ChooseFastener. A test that changes
 * records directly afterwards calls SetHoleList again to bring the grid up to date.
 */
#include "app/frames/HoleListFrame.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/FrameTestSupport.h"
#include "boxes/BoxParams.h"
#include "furniture/ParamFastenerKinds.h"
#include "persistence/XBSDoc.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTableWidget>

namespace {

// A new fixture is built for each test, so every list starts empty. The bases are constructed
// before the members, so what TWithApplication sets up is there before Frame and its grid.
class HoleListFrameTest : public ::testing::Test, public TWithApplication {
protected:
  TFrmHoleList Frame;
  TBoxPanelHoleList List;
  TFakeFastChooser Chooser;

  QTableWidget* Grid() { return Frame.StringGridHoleList; }
  std::string Cell(int Row, int Col) { return GridCell(Grid(), Row, Col); }
  std::string Header(int Col) { return Grid()->horizontalHeaderItem(Col)->text().toStdString(); }

  // Returns the fastener inside the list's own record. Passing 0 for D or H makes a hole that
  // counts as having no fitting.
  THoleFastener& AddHole(double X, double Y, double D, double H)
  {
    TBoxPanelHole& hole = List.AddNew();
    THoleFastener* fast = hole.Hole();
    fast->x = X;
    fast->y = Y;
    fast->d = D;
    fast->h = H;
    return *fast;
  }
};

} // namespace

TEST_F(HoleListFrameTest, TheGridShowsEachHoleAndItsSizeOnlyWhenBothAreSet)
{
  AddHole(50, 32, 5, 12.5);
  AddHole(-10, 0, 0, 10); // a new hole: no diameter yet
  Frame.SetXY("L", "Y");
  Frame.SetHoleList(&List);
  // The list gets to know the grid, which is how ReadHoleGrid can find the cells when it is given
  // only the list.
  EXPECT_EQ(Grid(), List.Grid);
  EXPECT_EQ((std::vector<std::string>{"N", "L", "Y", "D", "H"}),
            (std::vector<std::string>{Header(0), Header(1), Header(2), Header(3), Header(4)}));
  ASSERT_EQ(2, Grid()->rowCount());
  struct TRow {
    std::string N, X, Y, D, H;
  };
  // The second hole has H = 10 but D = 0, so both of its size cells are expected empty.
  const std::vector<TRow> rows = {{"1", "50", "32", "5", "12.5"}, {"2", "-10", "0", "", ""}};
  for (int r = 0; r < 2; ++r) {
    const TRow& want = rows[static_cast<size_t>(r)];
    EXPECT_EQ(want.N, Cell(r, 0));
    EXPECT_EQ(want.X, Cell(r, 1));
    EXPECT_EQ(want.Y, Cell(r, 2));
    EXPECT_EQ(want.D, Cell(r, 3));
    EXPECT_EQ(want.H, Cell(r, 4));
    EXPECT_EQ(&List.Items(r), HoleOfRow(Grid(), r));
  }
  // Another owner's captions, and none.
  Frame.SetXY("", "");
  // Empty captions fall back to X and Y.
  Frame.SetHoleList(&List);
  EXPECT_EQ("X", Header(1));
  EXPECT_EQ("Y", Header(2));
}

// One bad cell makes the reading fail but does not stop it: "abc" gives x = 0, and the 9 beside it
// is still stored.
TEST_F(HoleListFrameTest, ReadingTheGridStoresPositionsAndReportsBadCells)
{
  AddHole(1, 2, 5, 10);
  AddHole(3, 4, 5, 10);
  Frame.SetHoleList(&List);
  {
    // Without the blocker each text would be handled at once as typing, and ReadHoleGrid would not
    // be what stores it.
    const QSignalBlocker typingUnseen(Grid());
    SetGridCell(Grid(), 0, 1, "60,5");
    SetGridCell(Grid(), 0, 2, "-7");
    SetGridCell(Grid(), 1, 1, "abc");
    SetGridCell(Grid(), 1, 2, "9");
  }
  TErrorList errors;
  EXPECT_FALSE(ReadHoleGrid(List, errors));
  EXPECT_EQ((TErrorList{"Некорректный ввод параметров в таблице"}), errors);
  EXPECT_DOUBLE_EQ(60.5, List.Items(0).Hole()->x);
  EXPECT_DOUBLE_EQ(-7, List.Items(0).Hole()->y);
  EXPECT_DOUBLE_EQ(0, List.Items(1).Hole()->x) << "a cell that is no number reads as 0";
  EXPECT_DOUBLE_EQ(9, List.Items(1).Hole()->y);

  // What was read is what the list stores and reads back.
  TXBSDoc doc;
  List.SaveTo(&doc);
  TBoxPanelHoleList back;
  back.LoadFrom(&doc);
  ASSERT_EQ(2, back.Count());
  EXPECT_DOUBLE_EQ(60.5, back.Items(0).Hole()->x);
  EXPECT_DOUBLE_EQ(9, back.Items(1).Hole()->y);
}

// Two holes lack a diameter but one message is expected, unlike SaveParams below, which reports
// each such hole.
TEST_F(HoleListFrameTest, ReadingStopsAtTheFirstHoleWithoutAFitting)
{
  AddHole(1, 2, 0, 10);
  AddHole(3, 4, 0, 10);
  Frame.SetHoleList(&List);
  TErrorList errors;
  EXPECT_FALSE(ReadHoleGrid(List, errors));
  EXPECT_EQ((TErrorList{"Не выбрано крепежное отверстие"}), errors);
}

// Either size at 0 is enough: row 0 has no diameter, row 2 no depth, and the good row 1 between
// them adds no message.
TEST_F(HoleListFrameTest, SavingReportsEveryHoleWithoutAFitting)
{
  AddHole(1, 2, 0, 10);
  AddHole(3, 4, 5, 10);
  AddHole(5, 6, 5, 0);
  Frame.SetHoleList(&List);
  TErrorList errors;
  EXPECT_FALSE(Frame.SaveParams(errors));
  EXPECT_EQ((TErrorList{"Не выбран крепеж", "Не выбран крепеж"}), errors);
  EXPECT_EQ(2, Grid()->currentRow()) << "the last failing row is selected";
}

TEST_F(HoleListFrameTest, TypingIntoTheEmptyRowOfAnEmptyListMakesTheFirstHole)
{
  Frame.SetHoleList(&List);
  ASSERT_EQ(1, Grid()->rowCount());
  EXPECT_FALSE(Frame.ActionDelete->isEnabled()) << "nothing to delete";
  // The grid's signals are not blocked here, so setText alone reaches the frame and creates the
  // record.
  Grid()->item(0, 1)->setText("45"); // as the cell editor commits it
  ASSERT_EQ(1, List.Count());
  EXPECT_DOUBLE_EQ(45, List.Items(0).Hole()->x);
  EXPECT_EQ("1", Cell(0, 0)) << "the grid was filled again";
  EXPECT_TRUE(Frame.ActionDelete->isEnabled());
  Grid()->item(0, 2)->setText("not a number");
  EXPECT_DOUBLE_EQ(0, List.Items(0).Hole()->y) << "a text that is no number changes nothing";
  EXPECT_EQ(1, List.Count());
}

TEST_F(HoleListFrameTest, WithoutAListNothingIsEditable)
{
  Frame.SetHoleList(nullptr);
  // Both calls bypass the disabled controls, so the methods themselves have to cope with a null
  // list.
  Frame.AddHole();
  Frame.CellTyped(0, 1, "5");
  EXPECT_EQ(1, Grid()->rowCount());
  EXPECT_FALSE(Grid()->item(0, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(Frame.ActionAdd->isEnabled());
}

TEST_F(HoleListFrameTest, AChosenFittingKeepsThePositionOfTheHole)
{
  AddHole(50, 32, 0, 10);
  Frame.SelectFast = Chooser.Func();
  Frame.SetHoleList(&List);
  auto drill = std::make_unique<TBlindHoleFastener>();
  drill->d = 8;
  drill->h = 12;
  // A marker: 999 must not reach the hole, which takes only the sizes from the chosen fastener and
  // stays at 50, 32.
  drill->x = 999;
  Chooser.Next = std::move(drill);
  Frame.ChooseFastener(0);
  EXPECT_EQ(FastKind(pftBlindHole), Chooser.LastFilter);
  // Fetched after the choice, so the checks see the fastener the list holds now.
  THoleFastener* hole = List.Items(0).Hole();
  EXPECT_DOUBLE_EQ(50, hole->x);
  EXPECT_DOUBLE_EQ(32, hole->y);
  EXPECT_DOUBLE_EQ(8, hole->d);
  EXPECT_EQ("8", Cell(0, 3));
  EXPECT_EQ("12", Cell(0, 4));
  TErrorList errors;
  EXPECT_TRUE(Frame.SaveParams(errors));

  // Nothing chosen: the hole keeps its fitting.
  Chooser.Next.reset();
  // With Next empty the chooser returns nothing, as when the user cancels.
  Frame.ChooseFastener(0);
  EXPECT_DOUBLE_EQ(8, List.Items(0).Hole()->d);
}

TEST_F(HoleListFrameTest, AddingAndDeletingHoles)
{
  Frame.SetHoleList(&List);
  Frame.AddHole();
  Frame.AddHole();
  Frame.AddHole();
  ASSERT_EQ(3, List.Count());
  List.Items(0).Hole()->x = 1;
  List.Items(1).Hole()->x = 2;
  List.Items(2).Hole()->x = 3;
  // The x values were written past the grid, so it is filled again before a row is picked.
  Frame.SetHoleList(&List);
  // DeleteHole works on the current row: of x = 1, 2, 3 the middle one goes, and row 1 then shows
  // 3.
  Grid()->setCurrentCell(1, 1);
  Frame.DeleteHole();
  ASSERT_EQ(2, List.Count());
  EXPECT_DOUBLE_EQ(1, List.Items(0).Hole()->x);
  EXPECT_DOUBLE_EQ(3, List.Items(1).Hole()->x);
  EXPECT_EQ("3", Cell(1, 1));
}

TEST_F(HoleListFrameTest, EnterMovesFromXToYAndOnToTheNextRow)
{
  AddHole(1, 2, 5, 10);
  AddHole(3, 4, 5, 10);
  Frame.SetHoleList(&List);
  Grid()->setCurrentCell(0, 1);
  Frame.EnterPressed();
  EXPECT_EQ(std::make_pair(0, 2), std::make_pair(Grid()->currentRow(), Grid()->currentColumn()));
  Frame.EnterPressed();
  EXPECT_EQ(std::make_pair(1, 1), std::make_pair(Grid()->currentRow(), Grid()->currentColumn()));
  Grid()->setCurrentCell(1, 2);
  Frame.EnterPressed();
  EXPECT_EQ(std::make_pair(1, 2), std::make_pair(Grid()->currentRow(), Grid()->currentColumn()))
      << "nothing below the last row";
}
