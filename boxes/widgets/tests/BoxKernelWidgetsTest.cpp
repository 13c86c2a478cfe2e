// The frames' helpers on real widgets: pictures, focus through tab pages, enabling, the
// property grid read and written, and a fastener's name in a grid.
#include "boxes/widgets/BoxKernelWidgets.h"

#include "boxes/BoxParams.h"
#include "furniture/ParamFastenerKinds.h"
#include "persistence/PropertyTable.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// QApplication keeps references to argc and argv, so they must live as long as it does; hence
// namespace scope.
int argc = 1;
char arg0[] = "boxes_widgets_tests";
char* argv[] = {arg0, nullptr};

class BoxKernelUI : public ::testing::Test {
protected:
  // Widgets need an application object first. One is created if the process has none, and it is
  // deliberately not deleted between suites.
  static void SetUpTestSuite()
  {
    if (!QApplication::instance())
      new QApplication(argc, argv);
  }
};

// A record with two Double properties, bound by name.
class TSizes : public TPersistentObject {
  KD_PERSISTENT(TSizes, TPersistentObject);

public:
  // The names given here are the ones a TPropList row uses to find its property.
  static void DescribeProperties(TPropertyTableBuilder<TSizes>& t)
  {
    t.Float("Width", &TSizes::Width);
    t.Float("Depth", &TSizes::Depth);
  }
  // One fractional and one whole default: the grid must show "12.5" and plain "3", without
  // trailing zeros.
  double Width = 12.5;
  double Depth = 3;
};

} // namespace

TEST_F(BoxKernelUI, PictureOfTheWizardIsShownAndAnUnknownNameLeavesTheLabelEmpty)
{
  QLabel label;
  TBoxKernelUI::LoadImageR(&label, "MainHeightKorob");
  EXPECT_FALSE(label.pixmap().isNull());
  EXPECT_EQ(label.alignment(), Qt::AlignCenter);
  // The same label is reused, so this also checks that the earlier picture is removed.
  TBoxKernelUI::LoadImageR(&label, "NoSuchPicture");
  EXPECT_TRUE(label.pixmap().isNull());
  EXPECT_FALSE(BoxPicture("MainHeightFacade").isNull());
}

TEST_F(BoxKernelUI, ImageListPictureByIndex)
{
  QPixmap red(4, 4);
  red.fill(Qt::red);
  QLabel label;
  // Entry 0 is a null pixmap, so a 4 by 4 result can only come from entry 1.
  TBoxKernelUI::LoadImage(&label, {QPixmap(), red}, 1);
  EXPECT_EQ(label.pixmap().size(), QSize(4, 4));
  TBoxKernelUI::LoadImage(&label, {red}, 5);
  EXPECT_TRUE(label.pixmap().isNull());
}

TEST_F(BoxKernelUI, FocusBringsItsTabPageForward)
{
  QTabWidget tabs;
  auto* first = new QWidget;
  auto* second = new QWidget;
  auto* edit = new QLineEdit(second);
  tabs.addTab(first, "1");
  tabs.addTab(second, "2");
  // The tabs must be shown, as SetFocusControl gives focus only to visible controls. The first
  // page is current at this point, so the index has to change for the test to pass.
  tabs.show();
  ASSERT_EQ(tabs.currentIndex(), 0);
  TBoxKernelUI::SetFocusControl(edit);
  EXPECT_EQ(tabs.currentIndex(), 1);
}

TEST_F(BoxKernelUI, EnablingChildrenLeavesTheControlItself)
{
  QWidget panel;
  auto* inner = new QWidget(&panel);
  auto* edit = new QLineEdit(inner);
  // Both levels are checked: inner is a direct child, edit is reached only by the recursion.
  TBoxKernelUI::EnableComponents(&panel, false);
  EXPECT_TRUE(panel.isEnabled());
  EXPECT_FALSE(inner->isEnabled());
  EXPECT_FALSE(edit->isEnabled());
  TBoxKernelUI::EnableComponentsSelf(&panel, false);
  EXPECT_FALSE(panel.isEnabled());
  // Starts from a state where all three are disabled; the walk goes from edit through inner to
  // panel, which has no parent and is its own window.
  TBoxKernelUI::EnableControlAndParent(edit);
  EXPECT_TRUE(panel.isEnabled());
  EXPECT_TRUE(inner->isEnabled());
  EXPECT_TRUE(edit->isEnabled());
}

TEST_F(BoxKernelUI, PropertyRowsAreShownAndReadBack)
{
  TSizes sizes;
  TPropList list;
  list.Add("Width", "Ширина");
  list.Add("Depth", "Глубина");
  // Rows added without an object are all bound here in one call; the next test passes the object
  // to each Add instead.
  list.SetObj(&sizes);
  QTableWidget grid(0, 2);
  TBoxKernelUI::SaveToStringGrid(list, &grid);
  ASSERT_EQ(grid.rowCount(), 2);
  EXPECT_TRUE(grid.isEnabled());
  EXPECT_EQ(grid.item(0, 0)->text().toStdString(), "Ширина");
  EXPECT_EQ(grid.item(0, 1)->text().toStdString(), "12.5");
  EXPECT_EQ(grid.item(1, 1)->text().toStdString(), "3");

  // Only the text in column 1 changes, as typing would do; the bindings in column 0 stay in place.
  grid.item(0, 1)->setText("20.25");
  grid.item(1, 1)->setText("7");
  std::vector<std::string> errors;
  EXPECT_TRUE(TBoxKernelUI::LoadFromStringGrid(&grid, &errors));
  EXPECT_TRUE(errors.empty());
  EXPECT_DOUBLE_EQ(sizes.Width, 20.25);
  EXPECT_DOUBLE_EQ(sizes.Depth, 7);
}

TEST_F(BoxKernelUI, BadCellsAreReportedOnceEachAndTheGoodRowsStillSet)
{
  TSizes sizes;
  TPropList list;
  list.Add("Width", "Ширина", &sizes);
  list.Add("Depth", "Глубина", &sizes);
  // A second row on the same property: both Width rows get bad text, so Width must keep its 12.5,
  // while the good Depth row between them shows that reading goes on after an error.
  list.Add("Width", "Ширина 2", &sizes);
  QTableWidget grid(0, 2);
  TBoxKernelUI::SaveToStringGrid(list, &grid);
  grid.item(0, 1)->setText("abc");
  grid.item(1, 1)->setText("9");
  grid.item(2, 1)->setText("");
  std::vector<std::string> errors;
  EXPECT_FALSE(TBoxKernelUI::LoadFromStringGrid(&grid, &errors));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "Некорректный ввод параметров в таблице");
  EXPECT_DOUBLE_EQ(sizes.Depth, 9);
  EXPECT_DOUBLE_EQ(sizes.Width, 12.5);
  // Without an error list the answer is still false.
  EXPECT_FALSE(TBoxKernelUI::LoadFromStringGrid(&grid, nullptr));
}

TEST_F(BoxKernelUI, EmptyListDisablesTheGridAndBlanksItsFirstRow)
{
  // Three rows and an old text at the start show that the grid shrinks to one row and the old text
  // goes.
  QTableWidget grid(3, 2);
  grid.setItem(0, 0, new QTableWidgetItem("old"));
  TBoxKernelUI::SaveToStringGrid(TPropList(), &grid);
  EXPECT_FALSE(grid.isEnabled());
  EXPECT_EQ(grid.rowCount(), 1);
  EXPECT_TRUE(grid.item(0, 0)->text().isEmpty());
  // The remaining row has no binding, yet the answer is true, because a disabled grid is not read
  // at all.
  EXPECT_TRUE(TBoxKernelUI::LoadFromStringGrid(&grid, nullptr));
}

TEST_F(BoxKernelUI, FastenerNameAndArticleInTheGrid)
{
  TScrewFastener screw;
  // The carriage return separates the name from the article: the part before it goes to column 0,
  // the part after it to column 1.
  screw.SetName("Конфирмат\r7x50");
  // Starting with no rows or columns checks that the grid is enlarged before its cells are
  // written.
  QTableWidget grid(0, 0);
  TBoxKernelUI::ShowFastInGrid(&grid, &screw);
  EXPECT_EQ(grid.item(0, 0)->text().toStdString(), "Наименование");
  EXPECT_EQ(grid.item(0, 1)->text().toStdString(), "Артикул");
  EXPECT_EQ(grid.item(1, 0)->text().toStdString(), "Конфирмат");
  EXPECT_EQ(grid.item(1, 1)->text().toStdString(), "7x50");
  // Reuses the filled grid, so null has to overwrite the previous name and article with empty
  // text.
  TBoxKernelUI::ShowFastInGrid(&grid, nullptr);
  EXPECT_TRUE(grid.item(1, 0)->text().isEmpty());
  EXPECT_TRUE(grid.item(1, 1)->text().isEmpty());
}
