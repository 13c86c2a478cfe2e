// The emulated task dialog: layout, buttons, results, messages and notifications.
#include "widgets/TaskDialogEmu.h"

#include "WidgetTestSupport.h"

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

// Runs the emulated task dialog from a configuration record and checks its layout, its results and
// the notifications it sends. Execute wraps the caller's record with a callback that logs each
// notification and, once the window is created, queues the test's action for the modal loop. The
// action looks at the widgets, sends messages or clicks, and must bring the dialog to a close.
// Execute then returns a TRun with everything the entry function wrote. Tests that expect a
// failure, or an end before the window is shown, call the entry function themselves.
struct TRun {
  // The starting values differ from S_OK and from the button and radio identifiers used here, so
  // an output that was never written shows up in a comparison.
  HRESULT Result = 12345;
  int Button = -1;
  int Radio = -1;
  bool Checked = false;
  // Each notification with its wParam, in order of arrival.
  std::vector<std::pair<unsigned, uintptr_t>> Notifications;
};

using TShown = std::function<void(TTaskForm*)>;
using TAnswer = std::function<HRESULT(TTaskForm*, unsigned, uintptr_t, intptr_t)>;

// Runs the dialog; shown acts on the window once its modal loop runs.
TRun Execute(TTaskDialogConfig config, const TShown& shown, const TAnswer& answer = nullptr)
{
  TRun run;
  // The record is taken by value, so replacing its callback leaves the caller's copy reusable.
  // Capturing locals by reference works because the entry function returns only after the dialog
  // has ended.
  config.pfCallback = [&](TTaskForm* window, unsigned notification, uintptr_t wParam, intptr_t lParam, intptr_t) {
    run.Notifications.emplace_back(notification, wParam);
    if (notification == TDN_CREATED) {
      // A zero timer fires only when the event loop runs, so the action meets a window that is
      // already in its modal loop and not one still inside the TDN_CREATED callback.
      QTimer::singleShot(0, window, [window, shown] { shown(window); });
      // Without this limit a dialog that ignores its click would hang the whole test run. The
      // window is the timer's context object, so the timer dies with it and cannot touch a
      // destroyed window.
      QTimer::singleShot(10000, window, [window] {
        ADD_FAILURE() << "the dialog did not close";
        window->done(0);
      });
    }
    // Without an answer function every notification gets S_OK, which lets a clicked button close
    // the dialog.
    return answer ? answer(window, notification, wParam, lParam) : S_OK;
  };
  run.Result = TaskDialogIndirectEntry(&config, &run.Button, &run.Radio, &run.Checked);
  return run;
}

// Push buttons of the button area from left to right (the chevron excluded).
std::vector<QPushButton*> PushButtons(TTaskForm* window)
{
  // Only direct children count, so buttons nested deeper in the area are left out. A command link
  // is also a QPushButton in Qt and has to be excluded by its own type.
  std::vector<QPushButton*> buttons;
  for (QPushButton* b : window->findChild<QWidget*>("ButtonArea")->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
    if (b->objectName() != "Chevron" && qobject_cast<QCommandLinkButton*>(b) == nullptr)
      buttons.push_back(b);
  // Children come in creation order, so the visual order has to be made from the x positions.
  std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  return buttons;
}

QStringList Captions(const std::vector<QPushButton*>& buttons)
{
  // The ampersand marks a keyboard shortcut and is removed, so that the captions compare as they
  // are read.
  QStringList captions;
  for (QPushButton* b : buttons)
    captions << QString(b->text()).remove('&');
  return captions;
}

int Count(const TRun& run, unsigned notification)
{
  // Compares the notification code alone and ignores wParam.
  return static_cast<int>(std::count_if(run.Notifications.begin(), run.Notifications.end(),
                                        [&](const auto& n) { return n.first == notification; }));
}

// The smallest useful record: a title, a text and the given common buttons. With 0 the dialog has
// to supply a button itself.
TTaskDialogConfig Config(uint32_t commonButtons = 0)
{
  TTaskDialogConfig c;
  c.pszWindowTitle = "Заголовок";
  c.pszContent = "Текст сообщения";
  c.dwCommonButtons = commonButtons;
  return c;
}

TEST(TaskDialogEmu, AWrongRecordSizeIsRejectedAndTouchesNothing)
{
  TTaskDialogConfig c = Config();
  // One byte less than the real size is enough for rejection. The check comes before the outputs
  // are cleared, so the values 77, 77 and true must survive.
  c.cbSize = sizeof(TTaskDialogConfig) - 1;
  int button = 77, radio = 77;
  bool checked = true;
  EXPECT_EQ(TaskDialogIndirectEntry(&c, &button, &radio, &checked), E_INVALIDARG);
  EXPECT_EQ(button, 77);
  EXPECT_EQ(radio, 77);
  EXPECT_TRUE(checked);
}

TEST(TaskDialogEmu, WithoutButtonsOneDefaultOKClosesWithOne)
{
  const TRun run = Execute(Config(), [](TTaskForm* w) {
    const auto buttons = PushButtons(w);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->text(), "OK");
    EXPECT_TRUE(buttons[0]->isDefault());
    EXPECT_EQ(w->windowTitle(), "Заголовок");
    // Return goes to the window and not to the button, so it works only through the default
    // button.
    QTest::keyClick(w, Qt::Key_Return);
  });
  EXPECT_EQ(run.Result, S_OK);
  EXPECT_EQ(run.Button, IDOK);
}

TEST(TaskDialogEmu, CommonButtonsReadLeftToRightAndEscCancels)
{
  // The flags are combined in a different order from the one expected; a bit mask carries no
  // order, so the dialog's own sequence decides.
  const TRun run = Execute(Config(TDCBF_CANCEL_BUTTON | TDCBF_NO_BUTTON | TDCBF_YES_BUTTON), [](TTaskForm* w) {
    EXPECT_EQ(Captions(PushButtons(w)), (QStringList{"Yes", "No", "Cancel"}));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    QTest::keyClick(w, Qt::Key_Escape);
  });
  EXPECT_EQ(run.Button, IDCANCEL);
}

TEST(TaskDialogEmu, WithoutCancellationEscAndCloseDoNothing)
{
  const TRun run = Execute(Config(TDCBF_YES_BUTTON | TDCBF_NO_BUTTON), [](TTaskForm* w) {
    // With neither a Cancel button nor a flag allowing cancellation, the title bar offers no close
    // button, and Escape and close() must leave the window visible until Yes is clicked.
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    w->close();
    EXPECT_TRUE(w->isVisible());
    ButtonWithText(w, "Yes")->click();
  });
  EXPECT_EQ(run.Button, IDYES);
}

TEST(TaskDialogEmu, OwnButtonsStandLeftOfTheCommonOnesInRecordOrder)
{
  TTaskDialogConfig c = Config(TDCBF_OK_BUTTON | TDCBF_CLOSE_BUTTON);
  c.pButtons = {{101, "Первая"}, {102, "Вторая"}};
  // The default is chosen by identifier, not by position: 102 is the second button in the record.
  c.nDefaultButton = 102;
  const TRun run = Execute(c, [](TTaskForm* w) {
    const auto buttons = PushButtons(w);
    EXPECT_EQ(Captions(buttons), (QStringList{"Первая", "Вторая", "OK", "Close"}));
    EXPECT_TRUE(buttons[1]->isDefault());
    // QRect::right() is x + width - 1, so adding 1 gives the true edge. After it comes a gap of
    // 10, and the last button ends 10 before the window's right edge.
    for (size_t i = 1; i < buttons.size(); ++i)
      EXPECT_EQ(buttons[i]->x(), buttons[i - 1]->geometry().right() + 1 + 10);
    EXPECT_EQ(buttons.back()->geometry().right() + 1, w->width() - 10);
    EXPECT_EQ(buttons[0]->y(), 10);
    buttons[0]->click();
  });
  EXPECT_EQ(run.Button, 101);
}

TEST(TaskDialogEmu, ACallbackAnsweringOneKeepsTheDialogOpen)
{
  TTaskDialogConfig c = Config();
  c.pButtons = {{100, "Применить"}};
  int clicks = 0;
  const TRun run = Execute(
    c,
    [](TTaskForm* w) {
      QAbstractButton* apply = ButtonWithText(w, "Применить");
      apply->click();
      EXPECT_TRUE(w->isVisible());
      apply->click();
    },
    [&](TTaskForm*, unsigned n, uintptr_t, intptr_t) -> HRESULT {
      // The first click is answered S_FALSE and the window stays; the second gets S_OK and closes
      // it. Both are reported, hence the count of 2.
      if (n == TDN_BUTTON_CLICKED)
        return ++clicks == 1 ? S_FALSE : S_OK;
      return S_OK;
    });
  EXPECT_EQ(run.Button, 100);
  EXPECT_EQ(Count(run, TDN_BUTTON_CLICKED), 2);
}

TEST(TaskDialogEmu, NotificationsComeInOrder)
{
  const TRun run = Execute(Config(TDCBF_OK_BUTTON), [](TTaskForm* w) { ButtonWithText(w, "OK")->click(); });
  std::vector<unsigned> order;
  for (const auto& n : run.Notifications)
    order.push_back(n.first);
  // TDN_CREATED follows construction, and the destruction notice comes last, after the click that
  // closed the window.
  EXPECT_EQ(order, (std::vector<unsigned>{TDN_DIALOG_CONSTRUCTED, TDN_CREATED, TDN_BUTTON_CLICKED, TDN_DESTROYED}));
}

TEST(TaskDialogEmu, ALongCaptionWidensItsButtonAndManyButtonsWidenTheWindow)
{
  TTaskDialogConfig c = Config();
  c.pszVerificationText = "Больше никогда не показывать это сообщение";
  // Six long captions exceed both the button width of 75 and the window width of 454, so both have
  // to grow.
  for (int i = 0; i < 6; ++i)
    c.pButtons.push_back({200 + i, "Кнопка с длинной надписью " + std::to_string(i)});
  Execute(c, [](TTaskForm* w) {
    const auto buttons = PushButtons(w);
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_GT(buttons[0]->width(), 75);
    EXPECT_GT(w->width(), 454);
    const QCheckBox* check = w->findChild<QCheckBox*>();
    ASSERT_NE(check, nullptr);
    // The check box shares the row with the buttons; the window must widen enough for both to fit
    // side by side.
    EXPECT_GE(buttons[0]->x(), check->geometry().right() + 1) << "buttons do not cover the check box";
    EXPECT_EQ(buttons.back()->geometry().right() + 1, w->width() - 10);
    buttons[0]->click();
  });
}

TEST(TaskDialogEmu, ProgressBarMessagesAnswerThePreviousValues)
{
  TTaskDialogConfig c = Config(TDCBF_OK_BUTTON);
  c.dwFlags = TDF_SHOW_PROGRESS_BAR;
  Execute(c, [](TTaskForm* w) {
    // A range is packed into one number, with the maximum in the high word and the minimum in the
    // low word. The answer is the range before the call, here the initial 0 to 100.
    EXPECT_EQ(w->SendTaskMessage(TDM_SET_PROGRESS_BAR_RANGE, 0, 100 << 16), 100 << 16);
    EXPECT_EQ(w->SendTaskMessage(TDM_SET_PROGRESS_BAR_POS, 30, 0), 0);
    EXPECT_EQ(w->SendTaskMessage(TDM_SET_PROGRESS_BAR_POS, 60, 0), 30);
    QProgressBar* bar = w->findChild<QProgressBar*>();
    EXPECT_EQ(bar->value(), 60);
    // This sets 10 to 50. The position 60 lies outside and is pulled back to 50, which the later
    // position message also reports as the previous value.
    EXPECT_EQ(w->SendTaskMessage(TDM_SET_PROGRESS_BAR_RANGE, 0, (50 << 16) | 10), 100 << 16);
    EXPECT_EQ(bar->value(), 50) << "the position stays inside the new range";
    EXPECT_EQ(w->SendTaskMessage(TDM_SET_PROGRESS_BAR_RANGE, 0, 100 << 16), (50 << 16) | 10);
    EXPECT_EQ(w->SendTaskMessage(TDM_SET_PROGRESS_BAR_POS, 60, 0), 50);
    w->SendTaskMessage(TDM_SET_MARQUEE_PROGRESS_BAR, 1, 0);
    // In Qt a maximum of 0 together with a minimum of 0 turns the bar into a busy indicator.
    // Leaving this mode has to bring back the earlier maximum of 100.
    EXPECT_EQ(bar->maximum(), 0);
    w->SendTaskMessage(TDM_SET_MARQUEE_PROGRESS_BAR, 0, 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(w->SendTaskMessage(TDM_SET_PROGRESS_BAR_STATE, PBST_ERROR, 0), 0);
    EXPECT_EQ(w->SendTaskMessage(0x46D, 0, 0), 0);
    ButtonWithText(w, "OK")->click();
  });
}

TEST(TaskDialogEmu, APreTickedCheckBoxLeftAloneIsReportedTicked)
{
  TTaskDialogConfig c = Config(TDCBF_OK_BUTTON);
  c.dwFlags = TDF_VERIFICATION_FLAG_CHECKED;
  c.pszVerificationText = "Больше не показывать";
  const TRun run = Execute(c, [](TTaskForm* w) {
    EXPECT_TRUE(w->findChild<QCheckBox*>()->isChecked());
    ButtonWithText(w, "OK")->click();
  });
  EXPECT_TRUE(run.Checked);
  // The initial tick comes from the record, not from a click, so it must not be notified.
  EXPECT_EQ(Count(run, TDN_VERIFICATION_CLICKED), 0);
}

TEST(TaskDialogEmu, TheCheckBoxFollowsItsMessage)
{
  TTaskDialogConfig c = Config(TDCBF_OK_BUTTON);
  c.pszVerificationText = "Больше не показывать";
  const TRun run = Execute(c, [](TTaskForm* w) {
    // wParam is the wanted state. The sequence on, off, on changes the state three times, so there
    // are three notifications and the box ends ticked.
    w->SendTaskMessage(TDM_CLICK_VERIFICATION, 1, 0);
    w->SendTaskMessage(TDM_CLICK_VERIFICATION, 0, 0);
    w->SendTaskMessage(TDM_CLICK_VERIFICATION, 1, 1);
    ButtonWithText(w, "OK")->click();
  });
  EXPECT_TRUE(run.Checked);
  EXPECT_EQ(Count(run, TDN_VERIFICATION_CLICKED), 3);
}

// A resource module that knows one string and no icon, so both a successful and a failing lookup
// can be tried.
class TModule : public ITaskDialogModule {
public:
  std::optional<std::string> LoadStringResource(int id) const override
  {
    if (id == 5)
      return "Строка ресурса пять";
    // No value tells the dialog that the identifier is unknown.
    return std::nullopt;
  }
  // A default-constructed QIcon is null, which makes every icon lookup fail.
  QIcon LoadIconResource(int) const override { return {}; }
};

TEST(TaskDialogEmu, TextsGivenAsResourceIdentifiersComeFromTheModule)
{
  const TModule module;
  TTaskDialogConfig c = Config(TDCBF_OK_BUTTON);
  c.hInstance = &module;
  c.pszContent = TTaskDialogString::Resource(5);
  Execute(c, [](TTaskForm* w) {
    EXPECT_EQ(w->findChild<QLabel*>("Content")->text(), "Строка ресурса пять");
    // The same message parameter can carry a text pointer or a resource identifier; the small
    // number 5 is looked up in the module here.
    w->SendTaskMessage(TDM_UPDATE_ELEMENT_TEXT, TDE_CONTENT, 5);
    EXPECT_EQ(w->findChild<QLabel*>("Content")->text(), "Строка ресурса пять");
    ButtonWithText(w, "OK")->click();
  });
}

TEST(TaskDialogEmu, AnIconThatCannotBeLoadedFailsTheDialog)
{
  const TModule module;
  TTaskDialogConfig c = Config(TDCBF_OK_BUTTON);
  c.hInstance = &module;
  c.pszMainIcon = 77;
  int button = 5, radio = 5;
  bool checked = true;
  EXPECT_EQ(TaskDialogIndirectEntry(&c, &button, &radio, &checked), HResultFromWin32(ERROR_RESOURCE_TYPE_NOT_FOUND));
  // Unlike a wrong record size, this failure comes after the outputs have been reset, so 5, 5 and
  // true become 0, 0 and false.
  EXPECT_EQ(button, 0);
  EXPECT_EQ(radio, 0);
  EXPECT_FALSE(checked);
}

TEST(TaskDialogEmu, RadioButtonsStartAtTheDefaultAndReportTheChosenOne)
{
  TTaskDialogConfig c = Config(TDCBF_OK_BUTTON);
  c.pRadioButtons = {{10, "Первый"}, {20, "Второй"}, {30, "Третий"}};
  c.nDefaultRadioButton = 20;
  const TRun run = Execute(c, [](TTaskForm* w) {
    auto radios = w->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    EXPECT_TRUE(ButtonWithText(w, "Второй")->isChecked());
    // Choosing by message has the same effect as a user's click: 30 replaces the default 20 in the
    // result. Disabling button 10 afterwards does not alter the choice.
    w->SendTaskMessage(TDM_CLICK_RADIO_BUTTON, 30, 0);
    w->SendTaskMessage(TDM_ENABLE_RADIO_BUTTON, 10, 0);
    EXPECT_FALSE(ButtonWithText(w, "Первый")->isEnabled());
    ButtonWithText(w, "OK")->click();
  });
  EXPECT_EQ(run.Radio, 30);
  ASSERT_GE(run.Notifications.size(), 2u);
  // Selecting the default already sends a notification, so a callback must be ready for it before
  // TDN_DIALOG_CONSTRUCTED arrives.
  EXPECT_EQ(run.Notifications[0], (std::pair<unsigned, uintptr_t>{TDN_RADIO_BUTTON_CLICKED, 20}))
    << "the default is checked while the dialog is built";
}

TEST(TaskDialogEmu, WithoutADefaultRadioButtonNoneIsChosen)
{
  TTaskDialogConfig c = Config(TDCBF_OK_BUTTON);
  c.dwFlags = TDF_NO_DEFAULT_RADIO_BUTTON;
  c.pRadioButtons = {{10, "Первый"}, {20, "Второй"}};
  const TRun run = Execute(c, [](TTaskForm* w) { ButtonWithText(w, "OK")->click(); });
  EXPECT_EQ(run.Radio, 0);
  // Without the flag and with no default named, the first radio button is selected, so the result
  // changes from 0 to 10.
  c.dwFlags = 0;
  const TRun first = Execute(c, [](TTaskForm* w) { ButtonWithText(w, "OK")->click(); });
  EXPECT_EQ(first.Radio, 10);
}

TEST(TaskDialogEmu, TheChevronShowsAndHidesTheExpandedInformation)
{
  TTaskDialogConfig c = Config(TDCBF_OK_BUTTON);
  c.pszExpandedInformation = "Подробности";
  c.pszCollapsedControlText = "Показать";
  c.pszExpandedControlText = "Скрыть";
  const TRun run = Execute(c, [](TTaskForm* w) {
    QWidget* area = w->findChild<QWidget*>("ExpansionArea");
    auto* chevron = w->findChild<QPushButton*>("Chevron");
    ASSERT_TRUE(area != nullptr && chevron != nullptr);
    EXPECT_FALSE(area->isVisible());
    EXPECT_EQ(chevron->text(), "\\/");
    EXPECT_EQ(chevron->geometry(), QRect(10, 10, 25, 25));
    ASSERT_NE(ButtonWithText(w, "OK"), nullptr);
    // The collapsed height is the reference: expanding must add exactly the height of the area,
    // and collapsing must take exactly that away again.
    const int height = w->height();
    chevron->click();
    EXPECT_TRUE(area->isVisible());
    EXPECT_EQ(w->height(), height + area->height());
    EXPECT_EQ(chevron->text(), "/\\");
    bool shown = false;
    // The label beside the chevron changes with the state; it is searched for by its text among
    // all labels.
    for (QLabel* l : w->findChildren<QLabel*>())
      shown = shown || l->text() == "Скрыть";
    EXPECT_TRUE(shown);
    // The work area ends where the expansion area begins.
    EXPECT_EQ(w->findChild<QWidget*>("WorkArea")->geometry().bottom() + 1, area->y());
    chevron->click();
    EXPECT_EQ(w->height(), height);
    ButtonWithText(w, "OK")->click();
  });
  std::vector<uintptr_t> expando;
  for (const auto& n : run.Notifications)
    if (n.first == TDN_EXPANDO_BUTTON_CLICKED)
      expando.push_back(n.second);
  // wParam is the new state: 1 after expanding and 0 after collapsing.
  EXPECT_EQ(expando, (std::vector<uintptr_t>{1, 0}));
}

TEST(TaskDialogEmu, ExpandedByDefaultStartsExpanded)
{
  TTaskDialogConfig c = Config(TDCBF_OK_BUTTON);
  // The second flag moves the area from below the work area into the button area, which the parent
  // check confirms.
  c.dwFlags = TDF_EXPANDED_BY_DEFAULT | TDF_EXPAND_FOOTER_AREA;
  c.pszExpandedInformation = "Подробности";
  Execute(c, [](TTaskForm* w) {
    QWidget* area = w->findChild<QWidget*>("ExpansionArea");
    EXPECT_TRUE(area->isVisible());
    EXPECT_EQ(area->parentWidget()->objectName(), "ButtonArea") << "the footer variant lies in the button area";
    ButtonWithText(w, "OK")->click();
  });
}

TEST(TaskDialogEmu, SettingALongerTextGrowsTheWindowAndMovesWhatLiesBelow)
{
  TTaskDialogConfig c = Config(TDCBF_OK_BUTTON);
  c.dwFlags = TDF_SHOW_PROGRESS_BAR;
  Execute(c, [](TTaskForm* w) {
    auto* content = w->findChild<QLabel*>("Content");
    QProgressBar* bar = w->findChild<QProgressBar*>();
    const int height = w->height();
    const int barTop = bar->y();
    const int labelHeight = content->height();
    // The message carries a bare pointer, so the bytes are held in a named variable that outlives
    // the call and the comparison below.
    const QByteArray text = "Первая строка\nВторая строка\nТретья строка";
    w->SendTaskMessage(TDM_SET_ELEMENT_TEXT, TDE_CONTENT, TaskTextParam(text.constData()));
    // All checks use the growth of the label and not fixed heights, since text height depends on
    // the font. Window and progress bar must both shift by this same amount.
    const int delta = content->height() - labelHeight;
    EXPECT_GT(delta, 0);
    EXPECT_EQ(w->height(), height + delta);
    EXPECT_EQ(bar->y(), barTop + delta);
    EXPECT_EQ(content->text(), QString::fromUtf8(text));
    // Without re-layout the text changes and nothing moves.
    w->SendTaskMessage(TDM_UPDATE_ELEMENT_TEXT, TDE_CONTENT, TaskTextParam("Коротко"));
    EXPECT_EQ(content->text(), "Коротко");
    EXPECT_EQ(w->height(), height + delta);
    // An element the dialog does not show is ignored.
    w->SendTaskMessage(TDM_SET_ELEMENT_TEXT, TDE_FOOTER, TaskTextParam("Подвал"));
    EXPECT_EQ(w->height(), height + delta);
    ButtonWithText(w, "OK")->click();
  });
}

TEST(TaskDialogEmu, TheWorkAreaHoldsIconInstructionAndContent)
{
  TTaskDialogConfig c = Config(TDCBF_OK_BUTTON);
  c.pszMainIcon = TD_WARNING_ICON;
  c.pszMainInstruction = "Главное";
  Execute(c, [](TTaskForm* w) {
    auto* icon = w->findChild<QLabel*>("MainIcon");
    auto* title = w->findChild<QLabel*>("MainInstruction");
    auto* content = w->findChild<QLabel*>("Content");
    ASSERT_TRUE(icon != nullptr && title != nullptr && content != nullptr);
    EXPECT_EQ(icon->pos(), QPoint(10, 10));
    EXPECT_EQ(title->x(), icon->geometry().right() + 1 + 10);
    EXPECT_EQ(title->y(), 10);
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(0, 90, 206));
    // The gap between instruction and content is 15, while the outer margins and the gap beside
    // the icon are 10.
    EXPECT_EQ(content->y(), title->geometry().bottom() + 1 + 15);
    EXPECT_EQ(content->geometry().right() + 1, w->width() - 10);
    QWidget* buttons = w->findChild<QWidget*>("ButtonArea");
    EXPECT_EQ(buttons->height(), 46);
    EXPECT_EQ(buttons->geometry().bottom() + 1, w->height());
    EXPECT_EQ(w->width(), 454);
    ButtonWithText(w, "OK")->click();
  });
}

TEST(TaskDialogEmu, CommandLinksReplaceTheOwnPushButtons)
{
  TTaskDialogConfig c = Config();
  c.dwFlags = TDF_USE_COMMAND_LINKS;
  // The first line becomes the link's caption and the rest its description, with the surrounding
  // spaces trimmed.
  c.pButtons = {{101, "Сохранить\n  В файл на диске "}, {102, "Отправить"}};
  const TRun run = Execute(c, [](TTaskForm* w) {
    auto links = w->findChildren<QCommandLinkButton*>();
    ASSERT_EQ(links.size(), 2);
    // The link is found by its caption, so the test does not depend on the order of the children.
    QCommandLinkButton* save = links[0]->text() == "Сохранить" ? links[0] : links[1];
    EXPECT_EQ(save->description(), "В файл на диске");
    EXPECT_EQ(save->height(), 35);
    // With the own buttons turned into links and no common button asked for, no default OK is
    // added and the button area stays hidden.
    EXPECT_TRUE(PushButtons(w).empty());
    EXPECT_FALSE(w->findChild<QWidget*>("ButtonArea")->isVisible()) << "nothing left in the button area";
    save->click();
  });
  EXPECT_EQ(run.Button, 101);
}

TEST(TaskDialogEmu, TheTimerReportsMillisecondsAndHyperlinksTheirTarget)
{
  TTaskDialogConfig c = Config(TDCBF_OK_BUTTON);
  c.dwFlags = TDF_CALLBACK_TIMER | TDF_ENABLE_HYPERLINKS;
  c.pszContent = "См. <a href=\"doc#2\">справку</a> & далее";
  std::string target;
  const TRun run = Execute(
    c,
    [](TTaskForm* w) {
      auto* content = w->findChild<QLabel*>("Content");
      EXPECT_EQ(content->textFormat(), Qt::RichText);
      // The label is rich text, so the bare ampersand has to be escaped while the link markup
      // stays intact.
      EXPECT_TRUE(content->text().contains("&amp;"));
      // The signal is emitted directly, because a mouse click would need the link's position in
      // the laid-out text.
      emit content->linkActivated("doc#2");
      QTest::keyClick(w, Qt::Key_F1);
    },
    [&](TTaskForm* w, unsigned n, uintptr_t, intptr_t lParam) -> HRESULT {
      if (n == TDN_HYPERLINK_CLICKED)
        target = reinterpret_cast<const char*>(lParam);
      if (n == TDN_TIMER)
        w->SendTaskMessage(TDM_CLICK_BUTTON, IDOK, 0);
      return S_OK;
    });
  EXPECT_EQ(target, "doc#2");
  EXPECT_EQ(Count(run, TDN_HELP), 1);
  EXPECT_GE(Count(run, TDN_TIMER), 1);
  EXPECT_EQ(run.Button, IDOK);
}

TEST(TaskDialogEmu, AClickWhileTheDialogIsBuiltEndsItUnshown)
{
  TTaskDialogConfig c = Config(TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON);
  TRun run;
  // The callback is set directly because Execute would queue its action at TDN_CREATED, while this
  // test acts already at TDN_DIALOG_CONSTRUCTED.
  c.pfCallback = [&](TTaskForm* w, unsigned n, uintptr_t wParam, intptr_t, intptr_t) -> HRESULT {
    run.Notifications.emplace_back(n, wParam);
    if (n == TDN_DIALOG_CONSTRUCTED) {
      w->SendTaskMessage(TDM_ENABLE_BUTTON, IDOK, 0);
      EXPECT_FALSE(ButtonWithText(w, "OK")->isEnabled());
      w->SendTaskMessage(TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE, IDCANCEL, 1);
      EXPECT_FALSE(ButtonWithText(w, "Cancel")->icon().isNull());
      // The click arrives before the modal loop starts. It must be remembered as the result, so
      // that the entry function returns IDCANCEL without waiting for a user.
      w->SendTaskMessage(TDM_CLICK_BUTTON, IDCANCEL, 0);
    }
    return S_OK;
  };
  // The radio and check box outputs are optional and may be null.
  EXPECT_EQ(TaskDialogIndirectEntry(&c, &run.Button, nullptr, nullptr), S_OK);
  EXPECT_EQ(run.Button, IDCANCEL);
}

} // namespace
