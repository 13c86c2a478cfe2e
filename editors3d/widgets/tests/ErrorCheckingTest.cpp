// The error-check window: shown by the first notice with its first line selected,
// command buttons in place of "Проверить", clicks that select what a notice names.
#include "editors3d/widgets/ErrorChecking.h"
#include "editors3d/widgets/tests/WidgetsApplication.h"

#include <QAction>
#include <QListWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {


// The counter lives in the test and is held by reference, because the window takes ownership of
// the button. It must outlive the button.
class TCountingButton : public TNotifyWindowButton {
public:
  TCountingButton(const std::string& Caption, int& Clicks) : TNotifyWindowButton(Caption), FClicks(Clicks) {}
  void Click() override { ++FClicks; }

private:
  int& FClicks;
};

class ErrorChecking : public testing::Test {
protected:
  static void SetUpTestSuite() { EnsureWidgetsApplication(); }
  TMvrErrorChecking Wnd;
};

// The window owns the notice after Add, so the test watches it only through the counter its
// handler raises.
TEST_F(ErrorChecking, TheFirstNoticeShowsTheWindowAndSelectsLineOne)
{
  EXPECT_FALSE(Wnd.GetVisible());
  int selected = 0;
  auto n = std::make_unique<TActionNotify>("Первая");
  n->SetOnSelect([&](TActionNotify*) { ++selected; });
  Wnd.Add(std::move(n));
  EXPECT_TRUE(Wnd.GetVisible());
  QListWidget* list = Wnd.Form()->ListViewErrors();
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentRow(), 0);
  // The window puts two spaces before the text of a notice.
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("  Первая"));
  Wnd.Add(std::make_unique<TActionNotify>("Вторая"));
  // The second notice leaves the selection on the first line.
  EXPECT_EQ(list->currentRow(), 0);
  // Adding selects nothing by itself.
  EXPECT_EQ(selected, 0);
}

// Triggering the toolbar item must do two things: click the button and hide the window. Clear then
// drops the item and shows "Проверить" again.
TEST_F(ErrorChecking, ACommandButtonHidesCheckAndClearBringsItBack)
{
  Wnd.Open("Ошибки контура");
  QAction* check = Wnd.Form()->ItemUpdate();
  EXPECT_TRUE(check->isVisible());
  int clicks = 0;
  Wnd.AddButton(std::make_unique<TCountingButton>("Исправить", clicks));
  EXPECT_FALSE(check->isVisible());
  ASSERT_EQ(Wnd.Form()->ButtonItems().size(), 1u);
  EXPECT_EQ(Wnd.Form()->ButtonItems()[0]->text(), QStringLiteral("Исправить"));
  Wnd.Form()->ButtonItems()[0]->trigger();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Wnd.GetVisible());
  Wnd.Clear();
  EXPECT_TRUE(check->isVisible());
  EXPECT_TRUE(Wnd.Form()->ButtonItems().empty());
}

TEST_F(ErrorChecking, CheckCallsTheUpdateHandler)
{
  IActionNotificationWindow* sender = nullptr;
  Wnd.SetOnUpdate([&](IActionNotificationWindow* S) { sender = S; });
  Wnd.Form()->ItemUpdate()->trigger();
  // The handler gets the window itself as the sender, so one handler can serve several windows.
  EXPECT_EQ(sender, &Wnd);
}

TEST_F(ErrorChecking, AClickSelectsWhatTheNoticeNames)
{
  std::vector<int> picked;
  for (int i = 0; i < 3; ++i) {
    auto n = std::make_unique<TActionNotify>("Ошибка " + std::to_string(i));
    // The index is captured by value, since the handler runs long after the loop variable has
    // changed.
    n->SetOnSelect([&picked, i](TActionNotify*) { picked.push_back(i); });
    Wnd.Add(std::move(n));
  }
  QListWidget* list = Wnd.Form()->ListViewErrors();
  // The click needs the place of the line in the viewport, which is the widget that receives mouse
  // events in a Qt list.
  const QRect r = list->visualItemRect(list->item(2));
  list->setCurrentRow(2);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(picked, std::vector<int>{2});
  // The host's "nothing found" line does nothing.
  Wnd.Add(std::make_unique<TActionNotify>("Ошибок не найдено"));
  Wnd.SelectLine(3);
  EXPECT_EQ(picked, std::vector<int>{2});
}

// Closing by the box leaves the one notice in place, while Open starts a new list: the count goes
// from 1 to 0 and the caption reaches the title bar.
TEST_F(ErrorChecking, TheCloseBoxKeepsTheListOpenEmptiesIt)
{
  Wnd.Add(std::make_unique<TActionNotify>("Ошибка"));
  Wnd.Form()->close();
  EXPECT_FALSE(Wnd.GetVisible());
  EXPECT_EQ(Wnd.Count(), 1);
  Wnd.Open("Ошибки контура");
  EXPECT_EQ(Wnd.Count(), 0);
  EXPECT_EQ(Wnd.Caption(), "Ошибки контура");
  EXPECT_EQ(Wnd.Form()->windowTitle(), QStringLiteral("Ошибки контура"));
}

}  // namespace
