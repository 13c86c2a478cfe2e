// The progress window: bars, the overall position, cancelling, and the modal run.
#include "widgets/FormProgress.h"

#include "WidgetTestSupport.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <stdexcept>

namespace {

TEST(FormProgress, OneStepShowsOneBar)
{
  // This constructor shows the window itself and returns at once, so the test needs no show().
  TFormProgress form("Загрузка библиотеки", 1);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "Загрузка библиотеки");
  EXPECT_TRUE(form.LabelAll->isHidden());
  EXPECT_TRUE(form.ProgressBarAll->isHidden());
  EXPECT_EQ(form.width(), 431);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(form.ButtonCancel->text(), "Отмена");
  EXPECT_EQ(form.ButtonCancel->size(), QSize(85, 27));
  EXPECT_EQ(form.ProgressBar->height(), 25);
  EXPECT_TRUE(form.LabelPercent->text().isEmpty());
}

TEST(FormProgress, TheOverallBarCountsTheStepsDone)
{
  TFormProgress form("Расчет", 4);
  EXPECT_FALSE(form.ProgressBarAll->isHidden());
  form.NextProgress();
  bool cancel = false;
  // One of four steps is done and the second is half way: (1 * 100 + 50) / 4 = 37.5, cut to 37.
  form.OnProgress(50, cancel, "Шаг 2");
  EXPECT_EQ(form.ProgressBar->value(), 50);
  EXPECT_EQ(form.ProgressBarAll->value(), 37);
  EXPECT_EQ(form.LabelProc->text(), "Шаг 2");
  // The fraction is cut, not rounded: 60.9 gives 60.
  form.OnProgress(60.9, cancel, "");
  EXPECT_EQ(form.ProgressBar->value(), 60);
  EXPECT_EQ(form.LabelProc->text(), "Шаг 2") << "an empty info keeps the label";
  EXPECT_FALSE(cancel);
  EXPECT_EQ(TFormProgress::OverallPosition(50, 4, 1), 37);
  // The last step at its end fills the bar exactly: (2 * 100 + 100) / 3 = 100.
  EXPECT_EQ(TFormProgress::OverallPosition(100, 3, 2), 100);
}

TEST(FormProgress, CancellingOnlySetsTheFlag)
{
  TFormProgress form("Расчет", 2);
  form.ButtonCancel->click();
  EXPECT_TRUE(form.Cancel());
  EXPECT_TRUE(form.isVisible());
  bool cancel = false;
  // The running work learns of the click here: OnProgress sets the caller's flag by reference, and
  // stopping is left to the caller.
  form.OnProgress(10, cancel, "");
  EXPECT_TRUE(cancel);
}

TEST(FormProgress, EndlessProgressSwitchesToMarquee)
{
  TFormProgress form("Ожидание", 1);
  form.InfinityProgress();
  // Qt draws a busy indicator instead of a percentage when minimum and maximum are both 0.
  EXPECT_EQ(form.ProgressBar->maximum(), 0);
}

TEST(FormProgress, TheModalFormRunsTheProcedureAndCloses)
{
  int runs = 0;
  bool wasVisible = false;
  // This constructor runs the procedure and returns after the form has closed, so the counters can
  // be checked right behind it. The procedure reports three steps, matching the count passed last.
  TFormProgress form(
    "Построение",
    [&](TFormProgress& f) {
      ++runs;
      wasVisible = f.isVisible();
      bool cancel = false;
      for (int step = 0; step < 3; ++step) {
        f.OnProgress(100, cancel, "Шаг");
        f.NextProgress();
      }
    },
    3);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(wasVisible);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(FormProgress, AnErrorOfTheProcedureReachesTheCaller)
{
  // The exception leaves the constructor, so no form object remains. The check after it makes sure
  // that no modal window is left blocking the application.
  EXPECT_THROW(TFormProgress("Построение", [](TFormProgress&) { throw std::runtime_error("broken"); }, 1),
               std::runtime_error);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
