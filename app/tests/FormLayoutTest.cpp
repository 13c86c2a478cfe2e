// The main window's frames as a user on a small screen meets them, in Russian and in
// English: nothing scrolls sideways, every number shows whole, fields that only show a
// value look so, a wheel turned over a count list scrolls the frame, another type
// opens at the top of its frame, and the preview's frame lies on the screen.
#include "app/FormKandrivel.h"
#include "app/frames/BoxParamsHost.h"
#include "app/frames/StandartFrame.h"
#include "app/tests/FormFixture.h"
#include "app/tests/InterfaceLanguage.h"
#include "boxes/BoxKinds.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxesLibrary.h"
#include "services/DialogAnswerer.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <filesystem>
#include <functional>

namespace {

// Finds widgets and actions by object name, so renaming one in the form breaks these tests at run
// time, not when they compile.
class FormLayoutTest : public TFormFixture {
protected:

  // An ASSERT that fails here returns from this helper alone; the calling test goes on with the
  // failure recorded. Pending events are run after the trigger so that the caller measures a
  // settled layout.
  static void Act(TFrmKandrivel& Form, const char* Name)
  {
    QAction* action = Form.findChild<QAction*>(Name);
    ASSERT_TRUE(action) << Name;
    action->trigger();
    QApplication::processEvents();
  }
  static void Click(TFrmKandrivel& Form, const char* Name)
  {
    auto* button = Form.findChild<QPushButton*>(Name);
    ASSERT_TRUE(button) << Name;
    button->click();
    QApplication::processEvents();
  }
  // Gathers the messages raised during a test, which lets a test demand at its end that there were
  // none.
  TDialogAnswerer Answers;

  // Gives null when the form holds no such area, so a test asserts it or relies on it being there.
  static QScrollArea* Scroll(TFrmKandrivel& Form) { return Form.findChild<QScrollArea*>("ScrollParams"); }

  // Runs Check on every page of the active kind's frame, each made current in turn.
  static void OnEveryPage(TFrmKandrivel& Form, const std::function<void(const std::string& Page)>& Check)
  {
    QWidget* frame = Form.FrameHost()->ActiveAdapter()->FrameCustom();
    // The search takes in nested tab widgets too, and each is left on its last visible tab. A
    // frame with no tab widget never reaches Check, and widgets on a page that is not in front are
    // not visible, which is why the checks ask isVisible().
    for (QTabWidget* pages : frame->findChildren<QTabWidget*>()) {
      for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabVisible(i))
          continue;
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        Check(pages->tabText(i).toStdString());
      }
    }
  }
};

// The widgets under Root whose least width is more than Width, named, for a failure.
std::string WiderThan(QWidget* Root, int Width)
{
  std::string names;
  for (QWidget* w : Root->findChildren<QWidget*>()) {
    // Windows below Root are passed over, since they take no part in its layout.
    if (w->isWindow() || w->minimumSizeHint().width() <= Width)
      continue;
    // A container is often wide just because of what it holds, so only the innermost wide widgets
    // are named. With Width 300, a box needing 400 around an edit needing 350 reports the edit
    // alone.
    bool deeper = false;
    for (QWidget* c : w->findChildren<QWidget*>())
      deeper = deeper || (!c->isWindow() && c->minimumSizeHint().width() > Width);
    if (!deeper)
      names += " " + w->objectName().toStdString() + "(" + std::to_string(w->minimumSizeHint().width()) + ")";
  }
  return names;
}

// Object names of the actions that start editing a new type, one for each kind; a test leaves that
// edit through ButtonCancelEdit before it triggers the next.
constexpr const char* Kinds[] = {"aAddSys", "aAddStandart", "aAddBoard"};
constexpr const char* Languages[] = {"ru", "en"};

} // namespace

TEST_F(FormLayoutTest, NoKindsFrameScrollsSidewaysInEitherLanguage)
{
  for (const char* language : Languages) {
    SCOPED_TRACE(language);
    // Set before the form is built, so that its texts are made in this language, and released
    // after the form is gone.
    TInterfaceLanguage speaking(language);
    TFrmKandrivel form;
    form.show();
    QScrollArea* scroll = Scroll(form);
    ASSERT_NE(nullptr, scroll);
    // Pins the window's width, because the fit checked below holds for that width alone.
    ASSERT_EQ(752, form.width());
    for (const char* kind : Kinds) {
      Act(form, kind);
      // A maximum of 0 means the contents fit the viewport. On failure the widgets needing more
      // than half of it are named, so that one which overflows only together with its neighbour is
      // listed too.
      EXPECT_EQ(0, scroll->horizontalScrollBar()->maximum())
          << kind << " is " << scroll->widget()->minimumSizeHint().width() << " wide for "
          << scroll->viewport()->width() << ":" << WiderThan(scroll->widget(), scroll->viewport()->width() / 2);
      Click(form, "ButtonCancelEdit");
    }
  }
}

// Every edit of the frames shows a number of four digits with a sign and a fraction
// whole, the named sizes' grid shows its values without scrolling, and the fields
// that take no typing are drawn on the window's colour.
TEST_F(FormLayoutTest, NumbersShowWholeAndShownFieldsLookReadOnly)
{
  for (const char* language : Languages) {
    SCOPED_TRACE(language);
    TInterfaceLanguage speaking(language);
    TFrmKandrivel form;
    form.show();
    for (const char* kind : Kinds) {
      SCOPED_TRACE(kind);
      Act(form, kind);
      QWidget* frame = form.FrameHost()->ActiveAdapter()->FrameCustom();
      OnEveryPage(form, [&](const std::string& Page) {
        for (QLineEdit* edit : frame->findChildren<QLineEdit*>()) {
          // Spin boxes and combo boxes hold a line edit of their own inside, whose width is set by
          // its owner, so those are left out.
          if (!edit->isVisible() || edit->parentWidget()->inherits("QAbstractSpinBox") ||
              edit->parentWidget()->inherits("QComboBox"))
            continue;
          // Measured in the edit's own font, with 8 pixels to spare beside the text.
          const int needed = edit->fontMetrics().horizontalAdvance(QStringLiteral("-1234.5")) + 8;
          EXPECT_GE(edit->width(), needed) << Page << ": " << edit->objectName().toStdString();
        }
        for (QTableWidget* grid : frame->findChildren<QTableWidget*>("StringGridPaz")) {
          if (!grid->isVisible())
            continue;
          // Three conditions together: nothing to scroll, the right edge of column 1 inside the
          // viewport, and that column wide enough for the sample. A column starting at 120 and 80
          // wide needs a viewport of at least 200.
          EXPECT_EQ(0, grid->horizontalScrollBar()->maximum()) << Page << ": the values lie out of sight";
          EXPECT_LE(grid->columnViewportPosition(1) + grid->columnWidth(1), grid->viewport()->width()) << Page;
          EXPECT_GE(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(QStringLiteral("-1234.5"))) << Page;
        }
      });
      Click(form, "ButtonCancelEdit");
    }
  }
  // The colours are compared on a separate form, built after the language loop has ended.
  TFrmKandrivel form;
  form.show();
  Act(form, "aAddStandart");
  auto* standard = dynamic_cast<TBoxesFrameAdapterStandart*>(form.FrameHost()->ActiveAdapter());
  ASSERT_NE(nullptr, standard);
  QLineEdit* typed = standard->Frame()->findChild<QLineEdit*>("EditDlBoxMinus");
  ASSERT_NE(nullptr, typed);
  for (QLineEdit* shown : {standard->Frame()->EditBoxCutH, standard->Frame()->EditBoxCutG,
                           standard->Frame()->EditBoxCutDX}) {
    SCOPED_TRACE(shown->objectName().toStdString());
    EXPECT_TRUE(shown->isReadOnly());
    // Both edits are emptied so that the pixel at the centre is background and not part of a
    // digit.
    shown->setText(QString());
    typed->setText(QString());
    const QImage shownPicture = shown->grab().toImage();
    const QImage typedPicture = typed->grab().toImage();
    const QPoint inside(shown->width() / 2, shown->height() / 2);
    // The centre lies clear of the border. It has to match the window's colour and also differ
    // from the typed field, so a style painting both alike fails.
    EXPECT_EQ(form.palette().color(QPalette::Window), shownPicture.pixelColor(inside)) << "drawn as read-only";
    EXPECT_NE(typedPicture.pixelColor(typed->width() / 2, typed->height() / 2), shownPicture.pixelColor(inside))
        << "it looks like a field that takes typing";
  }
}

// The list must leave the wheel to the scroll area around it: its index stays put while the bar
// moves.
TEST_F(FormLayoutTest, AWheelOverAnUnfocusedCountListScrollsTheFrame)
{
  TFrmKandrivel form;
  form.show();
  Act(form, "aAddStandart");
  QScrollArea* scroll = Scroll(form);
  ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the frame is taller than the window";
  QWidget* frame = form.FrameHost()->ActiveAdapter()->FrameCustom();
  int turned = 0;
  OnEveryPage(form, [&](const std::string& Page) {
    for (QComboBox* count : frame->findChildren<QComboBox*>()) {
      // A list with fewer than two entries has no index 1 to select, and a list with the focus is
      // outside this rule.
      if (!count->isVisible() || count->count() < 2 || count->hasFocus())
        continue;
      count->setCurrentIndex(1);
      // Starting from the top, any movement of the bar shows as a value above 0.
      scroll->verticalScrollBar()->setValue(0);
      const QPointF at = QRectF(count->rect()).center();
      // An angle of -120 is one notch downwards. Qt passes a wheel event that the widget ignores
      // on to its parents, which is how it gets to the scroll area.
      QWheelEvent wheel(at, count->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(count, &wheel);
      EXPECT_EQ(1, count->currentIndex()) << Page << ": " << count->objectName().toStdString();
      EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << Page << ": " << count->objectName().toStdString();
      // Counted so that the test cannot pass without having turned the wheel over a single list.
      ++turned;
    }
  });
  EXPECT_GT(turned, 0) << "no count list was found to turn the wheel over";
}

TEST_F(FormLayoutTest, AnotherTypeOpensAtTheTopOfItsFrame)
{
  QTemporaryDir dir;
  const std::string file = dir.filePath("lib.bbb").toStdString();
  {
    TBoxesLibrary library;
    // Inserting at Count() appends, so Альфа has index 0 and Бета index 1 in the list used below.
    for (const char* name : {"Альфа", "Бета"})
      library.InsertBox(library.Count(), &TBoxParamsStandart::StaticClassInfo()).Name = name;
    library.SaveToFile(file);
  }
  TFrmKandrivel form;
  form.show();
  ASSERT_TRUE(form.LoadLibrary(file));
  QApplication::processEvents();
  auto* list = form.findChild<QComboBox*>("ComboBoxList");
  QScrollBar* bar = Scroll(form)->verticalScrollBar();
  // Without a range to scroll, the bar would stand at 0 whatever the form did.
  ASSERT_GT(bar->maximum(), 0);
  list->setCurrentIndex(0);
  bar->setValue(bar->maximum());
  list->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(0, bar->value()) << "the other type opens at the top";
  // Editing and cancelling the same type must keep the place. More than half the range is asked
  // for, not the exact value, so a small change of the range is tolerated.
  bar->setValue(bar->maximum());
  Act(form, "aEdit");
  Click(form, "ButtonCancelEdit");
  EXPECT_GT(bar->value(), bar->maximum() / 2) << "the same type stays where it was";
  for (const char* kind : Kinds) {
    // Back to the bottom before each kind, so that a 0 afterwards comes from opening the new type.
    bar->setValue(bar->maximum());
    Act(form, kind);
    EXPECT_EQ(0, bar->value()) << kind << ": a new type opens at the top";
    EXPECT_EQ(0, Scroll(form)->horizontalScrollBar()->value()) << kind;
    Click(form, "ButtonCancelEdit");
  }
  EXPECT_TRUE(Answers.Messages.empty());
}

// The preview's frame (title bar and borders) lies on the work area, beside the main
// window's frame, however thick the window manager draws it.
TEST(PreviewPlace, TheFrameNotOnlyTheInsideLiesOnTheScreen)
{
  // QRect::right() is left + width - 1: the main frame ends at 759 and the screen at 1365, so the
  // preview's frame spans 760 to 1365, 606 pixels. With margins 4, 24, 4, 4 its inside is 598 wide
  // and starts at 764, 24.
  const QRect area(0, 0, 1366, 738);
  const QRect mainFrame(0, 0, 760, 738);
  for (const QMargins& margins : {QMargins(0, 0, 0, 0), QMargins(4, 24, 4, 4), QMargins(8, 30, 8, 8)}) {
    SCOPED_TRACE(margins.top());
    const QRect frame = PreviewFrameBeside(mainFrame, area);
    const QRect inner = InnerOfFrame(frame, margins);
    const QRect framed = inner.marginsAdded(margins);
    EXPECT_TRUE(area.contains(framed));
    EXPECT_EQ(area.top(), framed.top()) << "the title bar at the top of the screen";
    EXPECT_EQ(area.bottom(), framed.bottom());
    EXPECT_EQ(mainFrame.right() + 1, framed.left()) << "beside the main window, not over it";
    EXPECT_EQ(area.right(), framed.right());
  }
  // A main window wider than the screen still leaves the preview its least width.
  EXPECT_EQ(200, PreviewFrameBeside(QRect(0, 0, 1300, 738), area).width());
}

TEST(PreviewPlace, FrameMarginsOfAnUnframedWindowAreNone)
{
  // A QWidget may be created only once the application object exists.
  TestApplication();
  // Never shown, so no window manager has put a frame around it.
  QWidget window;
  window.setGeometry(10, 20, 300, 200);
  EXPECT_EQ(QMargins(), FrameMargins(window));
}
