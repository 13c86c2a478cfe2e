// Translating windows through the test catalogues: at creation, on switches, and
// always from the Russian identifiers.
#include "services/Localization.h"
#include "widgets/ComponentTranslation.h"
#include "widgets/Form.h"
#include "widgets/WidgetServices.h"

#include "WidgetTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLocale>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A frame nested in the test form. It counts calls of its GTTranslate, so the tests can tell
// whether it is translated once per switch or again through its parent.
class TTestFrame : public TFrame {
public:
  explicit TTestFrame(QWidget* parent) : TFrame(parent)
  {
    Label = new QLabel("Да", this);
    // Called after the label exists, because with a language set the translation happens inside
    // this call.
    AfterConstruction();
  }
  void GTTranslate() override { ++Translations; }
  QLabel* Label;
  int Translations = 0;
};

// A form with one widget of each kind whose texts matter: label, tooltip, button, combo items,
// menu, action, edit box and nested frame. The Russian texts given here serve as the identifiers
// looked up in the catalogues.
class TTestForm : public TForm {
public:
  TTestForm()
  {
    setWindowTitle("Окно");
    auto* layout = new QVBoxLayout(this);
    Label = new QLabel("Отмена", this);
    Label->setToolTip("Подсказка");
    Button = new QPushButton("Первый", this);
    Combo = new QComboBox(this);
    Combo->addItems({"Первый", "Второй"});
    // Holds the same text as Label, so if it stays unchanged the reason is the kind of widget, not
    // a missing catalogue entry.
    Edit = new QLineEdit("Отмена", this);
    Built = new QLabel(this);
    auto* bar = new QMenuBar(this);
    Menu = bar->addMenu("Окно");
    Action = Menu->addAction("Первый");
    Frame = new TTestFrame(this);
    for (QWidget* w : {static_cast<QWidget*>(Label), static_cast<QWidget*>(Button), static_cast<QWidget*>(Combo),
                       static_cast<QWidget*>(Edit), static_cast<QWidget*>(Built), static_cast<QWidget*>(Frame)})
      layout->addWidget(w);
    // Has to come last: with a language set it translates the children present by now and calls
    // GTTranslate, which writes to Built.
    AfterConstruction();
  }
  // Builds a text of its own, which the automatic translation does not know.
  void GTTranslate() override
  {
    ++Translations;
    Built->setText(QString::fromStdString(TranslateText("Загрузка...")));
  }

  QLabel* Label;
  QPushButton* Button;
  QComboBox* Combo;
  QLineEdit* Edit;
  QLabel* Built;
  QMenu* Menu;
  QAction* Action;
  TTestFrame* Frame;
  int Translations = 0;
};

class FormTranslation : public ::testing::Test {
protected:
  // The language is shared by the whole process, so each test hands it back as none; otherwise the
  // next test's windows would be translated as they are built.
  void TearDown() override
  {
    TLocalization::SetLanguage("ru");
    TLocalization::SetLanguage("");
  }
};

TEST_F(FormTranslation, AWindowCreatedBeforeAnyLanguageKeepsItsTexts)
{
  TLocalization::SetLanguage("");
  TTestForm form;
  EXPECT_EQ(form.Label->text(), "Отмена");
  EXPECT_EQ(form.windowTitle(), "Окно");
  // With no language set, even the form's own GTTranslate is not called.
  EXPECT_EQ(form.Translations, 0);
}

TEST_F(FormTranslation, SwitchingTwiceTranslatesFromTheRussianOriginals)
{
  TLocalization::SetLanguage("");
  TTestForm form;
  TLocalization::SetLanguage("en");
  EXPECT_EQ(form.windowTitle(), "Window");
  EXPECT_EQ(form.Label->text(), "Cancel");
  EXPECT_EQ(form.Label->toolTip(), "Hint");
  EXPECT_EQ(form.Button->text(), "First");
  EXPECT_EQ(form.Combo->itemText(0), "First");
  EXPECT_EQ(form.Combo->itemText(1), "Second");
  EXPECT_EQ(form.Menu->title(), "Window");
  EXPECT_EQ(form.Action->text(), "First");
  EXPECT_EQ(form.Frame->Label->text(), "Yes");
  EXPECT_EQ(form.Edit->text(), "Отмена") << "typed input is no interface text";
  EXPECT_EQ(form.Built->text(), "Loading...");
  // One switch means one call for the form and one for the frame, although the frame lies inside
  // the form.
  EXPECT_EQ(form.Translations, 1);
  EXPECT_EQ(form.Frame->Translations, 1);

  // The Lithuanian catalogue also "translates" the English texts; none of that shows.
  TLocalization::SetLanguage("lt");
  EXPECT_EQ(form.windowTitle(), "Langas");
  EXPECT_EQ(form.Label->text(), "Atšaukti");
  EXPECT_EQ(form.Label->toolTip(), "Подсказка") << "no Lithuanian entry: the identifier";
  EXPECT_EQ(form.Button->text(), "Pirmas");
  EXPECT_EQ(form.Combo->itemText(0), "Pirmas");
  // No Lithuanian entry here either: the item returns to its Russian identifier and does not keep
  // "Second" from the switch before.
  EXPECT_EQ(form.Combo->itemText(1), "Второй");
  EXPECT_EQ(form.Menu->title(), "Langas");
  EXPECT_EQ(form.Action->text(), "Pirmas");
  EXPECT_EQ(form.Frame->Label->text(), "Taip");
  // TranslateText also hands back the identifier when the catalogue lacks it, so texts built in
  // GTTranslate behave like the automatic ones.
  EXPECT_EQ(form.Built->text(), "Загрузка...");
  EXPECT_EQ(form.Translations, 2);
  EXPECT_EQ(form.Frame->Translations, 2);

  TLocalization::SetLanguage("en");
  EXPECT_EQ(form.Label->text(), "Cancel");
  EXPECT_EQ(form.Menu->title(), "Window");
}

TEST_F(FormTranslation, AWindowCreatedAfterASwitchIsTranslatedInItsConstructor)
{
  TLocalization::SetLanguage("en");
  TTestForm form;
  EXPECT_EQ(form.Label->text(), "Cancel");
  // The frame finishes its own construction before the form does, and its count must still be 1
  // once the form has been translated.
  EXPECT_EQ(form.Frame->Label->text(), "Yes");
  EXPECT_EQ(form.Translations, 1);
  EXPECT_EQ(form.Frame->Translations, 1);
  form.show();
  EXPECT_EQ(form.Translations, 1) << "showing does not translate again";
  TLocalization::SetLanguage("lt");
  EXPECT_EQ(form.Label->text(), "Atšaukti");
  EXPECT_EQ(form.Frame->Label->text(), "Taip");
  EXPECT_EQ(form.Translations, 2);
}

TEST_F(FormTranslation, AnEmptyCodeLeavesOpenWindowsAsTheyAre)
{
  TLocalization::SetLanguage("en");
  TTestForm form;
  // Unlike a real code, the empty one does not reach open windows: the English text stays and the
  // count is not raised.
  TLocalization::SetLanguage("");
  EXPECT_EQ(form.Label->text(), "Cancel");
  EXPECT_EQ(form.Translations, 1);
  TTestForm later;
  EXPECT_EQ(later.Label->text(), "Отмена") << "no language: new windows stay Russian";
  EXPECT_EQ(later.Translations, 0);
}

TEST_F(FormTranslation, ATextChangedByTheProgramBecomesTheNewIdentifier)
{
  TLocalization::SetLanguage("en");
  TTestForm form;
  // The label showed "Cancel" from the earlier identifier. The new text replaces that identifier,
  // so the next switches look up "Нет": Lithuanian has no entry and shows it as it is, English
  // gives "No".
  form.Label->setText("Нет");
  TLocalization::SetLanguage("lt");
  EXPECT_EQ(form.Label->text(), "Нет");
  TLocalization::SetLanguage("en");
  EXPECT_EQ(form.Label->text(), "No");
}

TEST_F(FormTranslation, WindowsOfOtherClassesAreTranslatedToo)
{
  TLocalization::SetLanguage("");
  // A plain QDialog has no GTTranslate and no AfterConstruction, and it is not shown here, yet a
  // switch still reaches its children.
  QDialog plain;
  auto* label = new QLabel("Отмена", &plain);
  TLocalization::SetLanguage("en");
  EXPECT_EQ(label->text(), "Cancel");
  TLocalization::SetLanguage("lt");
  EXPECT_EQ(label->text(), "Atšaukti");
}

TEST_F(FormTranslation, AFormThatMissesAfterConstructionIsTranslatedBeforeItShows)
{
  TLocalization::SetLanguage("en");
  // Nothing calls AfterConstruction for a bare TForm, so the label stays Russian until show()
  // makes up for it.
  TForm form;
  auto* label = new QLabel("Отмена", &form);
  EXPECT_EQ(label->text(), "Отмена");
  form.show();
  EXPECT_EQ(label->text(), "Cancel");
}

} // namespace

TEST(QtTranslations, QtsOwnTextsAndDatesFollowTheInterfaceLanguage)
{
  const QLocale before;
  {
    // The caller owns the translator. Destroying a QTranslator removes it from the application, so
    // the end of this block brings back Qt's English texts.
    std::unique_ptr<QTranslator> russian = FollowLanguageInQt("ru");
    ASSERT_NE(nullptr, russian) << "Qt's Russian catalogue is installed with the program's packages";
    EXPECT_EQ(QStringLiteral("Отмена"), QCoreApplication::translate("QPlatformTheme", "Cancel"));
    EXPECT_EQ(QLocale::Russian, QLocale().language());
    // The standalone form is the nominative "январь", not the "января" used inside dates; toLower
    // keeps the check independent of capitals.
    EXPECT_EQ(QStringLiteral("январь"), QLocale().standaloneMonthName(1).toLower());
  }
  EXPECT_EQ(QStringLiteral("Cancel"), QCoreApplication::translate("QPlatformTheme", "Cancel"))
      << "a translator let go is removed";
  {
    // The ISO code of Ukrainian is "uk", so "ua" has to be mapped before Qt can know the language.
    std::unique_ptr<QTranslator> ukrainian = FollowLanguageInQt("ua");
    EXPECT_EQ(QLocale::Ukrainian, QLocale().language()) << "the program's own code of the language";
  }
  EXPECT_EQ(nullptr, FollowLanguageInQt(""));
  // The default locale does not go away with the translators, so it is put back by hand for the
  // tests that follow.
  QLocale::setDefault(before);
}
