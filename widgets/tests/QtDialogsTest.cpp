// Messages through the windows: the task-dialog component and the dialog seam
// that shows real windows, with the exclusion list behind it.
#include "services/Dialogs.h"
#include "widgets/QtDialogUI.h"
#include "widgets/TaskDialog.h"
#include "widgets/TaskDialogEmu.h"

#include "WidgetTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Runs message calls against real modal windows and checks both what the user sees and what the
// caller gets back. The fixture puts a window-showing UI behind TDialogs for one test and restores
// the previous one afterwards. A modal call blocks until its window closes, so each test first
// hands WhenModal the action that inspects and answers the window, and only then makes the call.
// The exclusion list outlives a single test, so it is emptied before and after each one. The tests
// at the end use the task-dialog component and the file filter conversion directly, without the
// fixture.
class QtDialogs : public ::testing::Test {
protected:
  void SetUp() override
  {
    FPrevious = TDialogs::SetUI(&FUI);
    TDialogs::ClearExcludeList();
  }
  void TearDown() override
  {
    TDialogs::ClearExcludeList();
    // The previous UI must be back before FUI is destroyed with the fixture, or TDialogs would
    // keep a dangling pointer.
    TDialogs::SetUI(FPrevious);
  }

  TQtDialogUI FUI;
  // Not owned; it is only kept to be handed back in TearDown.
  IDialogUI* FPrevious = nullptr;
};

TEST_F(QtDialogs, AQuestionShowsTitleTextAndTranslatedButtons)
{
  WhenModal([](QWidget* w) {
    EXPECT_NE(qobject_cast<TTaskForm*>(w), nullptr);
    EXPECT_EQ(w->windowTitle(), "Подтверждение");
    EXPECT_EQ(w->findChild<QLabel*>("Content")->text(), "Удалить блок?");
    EXPECT_NE(w->findChild<QLabel*>("MainIcon"), nullptr);
    QAbstractButton* yes = ButtonWithText(w, "Да");
    QAbstractButton* no = ButtonWithText(w, "Нет");
    ASSERT_TRUE(yes != nullptr && no != nullptr);
    // Positions are compared because the order of child widgets says nothing about where they
    // stand.
    EXPECT_LT(yes->x(), no->x());
    EXPECT_TRUE(qobject_cast<QPushButton*>(yes)->isDefault());
    EXPECT_EQ(w->findChild<QCheckBox*>(), nullptr);
    no->click();
  });
  EXPECT_FALSE(TDialogs::MsgDlgYesNo("Удалить блок?", mtConfirmation));
}

TEST_F(QtDialogs, ASwitchedOffQuestionIsNotShownAgain)
{
  WhenModal([](QWidget* w) {
    auto* check = w->findChild<QCheckBox*>();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), "Больше не спрашивать");
    // The box is ticked and the answer is No, so the second call must return false without a
    // window.
    check->click();
    ButtonWithText(w, "Нет")->click();
  });
  EXPECT_FALSE(TDialogs::MsgDlgYesNoCheck("Перезаписать файл?", mtWarning));
  // No window now: a shown one would wait in vain for a click.
  EXPECT_FALSE(TDialogs::MsgDlgYesNoCheck("Перезаписать файл?", mtWarning));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Questions are remembered by their text; removing this one makes the window appear again, and a
  // different answer proves that it was really asked.
  TDialogs::ClearExcludeItem("Перезаписать файл?");
  WhenModal([](QWidget* w) { ButtonWithText(w, "Да")->click(); });
  EXPECT_TRUE(TDialogs::MsgDlgYesNoCheck("Перезаписать файл?", mtWarning));
}

TEST_F(QtDialogs, CustomButtonsReturnFiveHundredPlusTheirIndex)
{
  WhenModal([](QWidget* w) {
    EXPECT_EQ(ButtonWithText(w, ""), nullptr);
    ButtonWithText(w, "Третий")->click();
  });
  // The third caption has index 2, so the result is 500 + 2 = 502.
  EXPECT_EQ(TDialogs::MessageDlg("Какой?", mtCustom, {"Первый", "", "Третий"}, 0), 502);
}

TEST_F(QtDialogs, EscapeAnswersCancelWhenTheDialogMayBeCancelled)
{
  // The button set contains mbCancel, so Escape has an answer to give.
  WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  EXPECT_EQ(TDialogs::MessageDlg("Продолжить?", mtWarning, {mbYes, mbNo, mbCancel}), mrCancel);
}

TEST_F(QtDialogs, InputQueryReturnsTheTrimmedText)
{
  WhenModal([](QWidget* w) {
    auto* edit = w->findChild<QLineEdit*>();
    edit->setText("  abc  ");
    ButtonWithText(w, "ОК")->click();
  });
  // The variable is both the initial value and the result; the old text must be gone after OK.
  std::string value = "старое";
  EXPECT_TRUE(TDialogs::InputQuery("Имя", "Введите имя:", value));
  EXPECT_EQ(value, "abc");
}

TEST(TaskDialog, TheComponentReportsPressedButtonRadioAndCheckBox)
{
  TTaskDialog dialog;
  dialog.Caption = "Окно";
  dialog.Title = "Заголовок";
  dialog.Text = "Текст";
  dialog.VerificationText = "Запомнить";
  // The third field makes a button the default and the fourth enables it; the second field is the
  // result it reports.
  dialog.Buttons.push_back({"Первая", 100, false, true, false, ""});
  dialog.Buttons.push_back({"Вторая", 101, true, true, false, ""});
  dialog.RadioButtons.push_back({"А", 7, false, true});
  dialog.RadioButtons.push_back({"Б", 8, true, true});
  int constructed = 0, clicked = 0;
  dialog.OnDialogConstructed = [&](TTaskDialog& d) {
    ++constructed;
    EXPECT_NE(d.Handle, nullptr);
  };
  dialog.OnButtonClicked = [&](TTaskDialog&, int result, bool& canClose) {
    ++clicked;
    // Only 101 may close the window: the first button is reported and refused, the second
    // accepted, which gives two clicks in all.
    canClose = result == 101;
  };
  WhenModal([](QWidget* w) {
    EXPECT_TRUE(qobject_cast<QPushButton*>(ButtonWithText(w, "Вторая"))->isDefault());
    ButtonWithText(w, "Первая")->click();
    EXPECT_TRUE(w->isVisible());
    w->findChild<QCheckBox*>()->click();
    ButtonWithText(w, "Вторая")->click();
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.ModalResult, 101);
  ASSERT_NE(dialog.Button, nullptr);
  EXPECT_EQ(dialog.Button->Caption, "Вторая");
  ASSERT_NE(dialog.RadioButton, nullptr);
  EXPECT_EQ(dialog.RadioButton->ID, 8);
  EXPECT_TRUE(dialog.Flags & TDF_VERIFICATION_FLAG_CHECKED);
  EXPECT_EQ(constructed, 1);
  EXPECT_EQ(clicked, 2);
  // The handle is valid only while the window exists; it was set in OnDialogConstructed and is
  // null again here.
  EXPECT_EQ(dialog.Handle, nullptr);
}

TEST(TaskDialog, DisabledButtonsStartDisabled)
{
  TTaskDialog dialog;
  dialog.Buttons.push_back({"Нельзя", 100, false, false, false, ""});
  dialog.Buttons.push_back({"Можно", 101, false, true, false, ""});
  WhenModal([](QWidget* w) {
    EXPECT_FALSE(ButtonWithText(w, "Нельзя")->isEnabled());
    ButtonWithText(w, "Можно")->click();
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.ModalResult, 101);
  EXPECT_FALSE(dialog.Flags & TDF_VERIFICATION_FLAG_CHECKED);
}

TEST(FileDialogFilters, BecomeNameFiltersWithSpaceSeparatedPatterns)
{
  // Labels and masks alternate between the bars. Qt reads patterns from the parentheses and wants
  // spaces between them, so the semicolons are replaced there. A label without parentheses, as in
  // the next case, gets its mask appended.
  EXPECT_EQ(FileDialogNameFilters("DXF (*.dxf;*.dwg)|*.dxf;*.dwg|Все файлы (*.*)|*.*"),
            (QStringList{"DXF (*.dxf *.dwg)", "Все файлы (*.*)"}));
  EXPECT_EQ(FileDialogNameFilters("Чертежи|*.ldw"), QStringList{"Чертежи (*.ldw)"});
  EXPECT_TRUE(FileDialogNameFilters("").isEmpty());
}

} // namespace
