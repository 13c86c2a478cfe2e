/*
 * Checks the frames' shared helpers on bare widgets: the filter for typed numbers, the turning of
 * tab pages towards a focused control, and the showing of a fastener in a grid. Typing is played
 * as key events sent straight to an edit, and the grid tests reuse one grid for several fasteners,
 * so each call must also replace what the one before it left.
 */
#include "app/frames/FrameKernel.h"
#include "app/tests/AppTestSupport.h"
#include "furniture/ParamFastenerKinds.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

class FrameKernelTest : public ::testing::Test, public TWithApplication {};

// What a line edit holds after typing Text with the filter on it.
std::string Typed(bool AllowMinus, const QString& Text)
{
  QLineEdit edit;
  TNumKeyFilter filter(&edit, AllowMinus);
  edit.installEventFilter(&filter);
  for (const QChar c : Text) {
    // The key code is 0, so only the event's text tells which character was typed.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&edit, &press);
  }
  return edit.text().toStdString();
}

} // namespace

TEST_F(FrameKernelTest, TheKeyFilterAdmitsDigitsTheSeparatorAndTheMinusWhenAsked)
{
  struct TCase {
    bool AllowMinus;
    const char* Typed;
    const char* Kept;
  };
  // A comma is kept as a point, a minus that is not allowed is dropped while the digits after it
  // stay, and letters or a plus vanish: "4a5+" leaves "45".
  const std::vector<TCase> cases = {
      {true, "-12,5", "-12.5"},
      {false, "-12,5", "12.5"},
      {false, "4a5+", "45"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(c.Kept, Typed(c.AllowMinus, QString::fromUtf8(c.Typed))) << c.Typed;
}

TEST_F(FrameKernelTest, FocusingAControlTurnsTheTabPagesThatHoldIt)
{
  QWidget window;
  auto* outer = new QTabWidget(&window);
  auto* first = new QWidget;
  auto* second = new QWidget;
  outer->addTab(first, "1");
  outer->addTab(second, "2");
  // Both tab widgets start on their first page, so reaching the edit takes two turns, one at each
  // level.
  auto* inner = new QTabWidget(second);
  auto* innerFirst = new QWidget;
  auto* innerSecond = new QWidget;
  inner->addTab(innerFirst, "a");
  inner->addTab(innerSecond, "b");
  auto* edit = new QLineEdit(innerSecond);
  window.show();
  SetFocusControl(edit);
  EXPECT_EQ(second, outer->currentWidget());
  EXPECT_EQ(innerSecond, inner->currentWidget());
}

TEST_F(FrameKernelTest, AFastenerGridShowsNameAndArticle)
{
  QTableWidget grid;
  TScrewFastener screw;
  // The carriage return separates the name from the article.
  screw.SetName("Конфирмат\r7x50");
  ShowFastInGrid(&grid, &screw);
  EXPECT_EQ("Наименование", grid.horizontalHeaderItem(0)->text().toStdString());
  EXPECT_EQ("Артикул", grid.horizontalHeaderItem(1)->text().toStdString());
  EXPECT_EQ("Конфирмат", GridCell(&grid, 0, 0));
  EXPECT_EQ("7x50", GridCell(&grid, 0, 1));
  // No fastener must blank the cells filled just before.
  ShowFastInGrid(&grid, nullptr);
  EXPECT_EQ("", GridCell(&grid, 0, 0));
  EXPECT_EQ("", GridCell(&grid, 0, 1));
}

TEST_F(FrameKernelTest, ANamelessHoleIsShownByItsSizes)
{
  QTableWidget grid;
  TBlindHoleFastener blind;
  blind.d = 8;
  blind.h = 12.5;
  ShowFastInGrid(&grid, &blind);
  EXPECT_EQ("8x12.5", GridCell(&grid, 0, 0)) << "a blind hole: diameter and depth";
  EXPECT_EQ("", GridCell(&grid, 0, 1));
  THoleFastener through;
  through.d = 5;
  ShowFastInGrid(&grid, &through);
  EXPECT_EQ("5", GridCell(&grid, 0, 0)) << "a through hole: its diameter";
  through.SetName("Отверстие\rH5");
  ShowFastInGrid(&grid, &through);
  EXPECT_EQ("Отверстие", GridCell(&grid, 0, 0)) << "a name of its own wins";
  EXPECT_EQ("H5", GridCell(&grid, 0, 1));
}
