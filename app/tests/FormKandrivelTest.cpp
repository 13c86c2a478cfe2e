/*
 * Runs the program's main window as a user would: a test builds the form, triggers actions and
 * buttons by their object names, and checks the library, the list, the counter, the title and the
 * files on disk. Dialogs are answered from queues, so an answer has to be queued before the action
 * that asks. The settings object, command line, settings files, locale folder, style and program
 * launcher are shared by the whole process, and the fixture, helper classes or test bodies put
 * back what they change. Some tests need no form and check the skins, the message pump and the
 * fitting of a window frame alone.
 */
#include "app/FormKandrivel.h"
#include "app/FormAbout.h"
#include "app/MainWindow.h"
#include "app/preview/FormBoxPreview.h"
#include "app/tests/AppTestSupport.h"
#include "boxes/BoxKinds.h"
#include "boxes/BoxesLibrary.h"
#include "boxes/tests/LegacyBytes.h"
#include "fastenerlib/widgets/FastenerSelector.h"
#include "furniture/ParamFastener.h"
#include "furniture/ParamFastenerKinds.h"
#include "platform/ProgramLauncher.h"
#include "platform/WindowMessages.h"
#include "services/DialogAnswerer.h"
#include "services/Localization.h"
#include "settings/CommandLine.h"
#include "settings/FileDialogKinds.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>

namespace {

// Answers the file dialogs from a queue; an empty answer cancels.
class TFakeFileDialogs : public IFileDialogRunner {
public:
  // Registers itself for its own lifetime and keeps the runner it displaced, so instances can be
  // nested. They must be destroyed in reverse order, which scopes ensure, or a stale runner would
  // be put back.
  TFakeFileDialogs() { FPrevious = SetFileDialogRunner(this); }
  ~TFakeFileDialogs() override { SetFileDialogRunner(FPrevious); }
  bool Run(TFileDialogRun& Run) override
  {
    // Recorded before Files is filled in, so Runs shows the request as the program made it,
    // including the file name it proposed.
    Runs.push_back(Run);
    std::optional<std::string> answer;
    if (!Answers.empty()) {
      answer = Answers.front();
      Answers.pop_front();
    }
    // An exhausted queue and a queued nullopt both end here as a cancelled dialog, so a test that
    // expects no file needs no answer.
    if (!answer)
      return false;
    Run.Files = {*answer};
    return true;
  }
  bool RunColor(TColor&) override { return false; }

  std::deque<std::optional<std::string>> Answers;
  std::vector<TFileDialogRun> Runs;

private:
  IFileDialogRunner* FPrevious;
};

// Gives each test a temporary folder, queued dialog answers and a clean start of the process-wide
// settings. Windows are locals of the test bodies, so they are gone, and have written their
// settings, before TearDown deletes the files.
class FormTest : public TWithApplication, public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    // With no settings object registered, the window makes its own. The one found here is kept and
    // put back in TearDown.
    FPrevious = SetMvrParams(nullptr);
    RemoveSettingsFiles();
    // An empty command line keeps the window from opening a library named by the arguments of an
    // earlier test.
    SetCommandLineArgs(std::vector<std::string>{});
  }
  void TearDown() override
  {
    // A damaged settings file left here would stop the next main window of the program
    // at its error box.
    RemoveSettingsFiles();
    SetMvrParams(FPrevious);
    SetCommandLineArgs(std::vector<std::string>{});
  }
  static void RemoveSettingsFiles()
  {
    QFile::remove(QString::fromStdString(SettingsFolder() + FormSettingsFileName));
    // The copy kept of a damaged settings file has to go too, or a test that looks for it could
    // find one left by another test.
    QFile::remove(QString::fromStdString(SettingsFolder() + FormSettingsFileName + ".damaged"));
    QFile::remove(QString::fromStdString(SettingsFolder() + "Settings.xml"));
  }

  // Gives only a name inside the temporary folder; nothing is created, so tests also use it for
  // files that must be missing.
  std::string Path(const char* Name) const { return Dir.filePath(Name).toStdString(); }

  static void Act(TFrmKandrivel& Form, const char* Name)
  {
    QAction* action = Form.findChild<QAction*>(Name);
    // ASSERT in a helper leaves the helper alone, so after an unknown name the test records a
    // failure and continues.
    ASSERT_TRUE(action) << Name;
    action->trigger();
  }
  static void Click(TFrmKandrivel& Form, const char* Name)
  {
    auto* button = Form.findChild<QPushButton*>(Name);
    ASSERT_TRUE(button) << Name;
    button->click();
  }
  // Names come from the library itself, while ComboTexts below reads the drop-down list. Tests
  // compare both where the list has to follow a change of the library.
  static std::vector<std::string> Names(const TFrmKandrivel& Form)
  {
    std::vector<std::string> names;
    for (int i = 0; i < Form.Library().Count(); ++i)
      names.push_back(Form.Library().Items(i).Name);
    return names;
  }
  static QStringList ComboTexts(TFrmKandrivel& Form)
  {
    QStringList texts;
    auto* combo = Form.findChild<QComboBox*>("ComboBoxList");
    for (int i = 0; i < combo->count(); ++i)
      texts << combo->itemText(i);
    return texts;
  }
  static QString Counter(TFrmKandrivel& Form) { return Form.findChild<QLabel*>("LabelBoxIsBox")->text(); }
  // Changes the text of the name field only. The tests follow it with Apply or Save to bring the
  // name into the box.
  static void Rename(TFrmKandrivel& Form, const char* Name)
  {
    Form.findChild<QLineEdit*>("EditBoxName")->setText(QString::fromUtf8(Name));
  }
  // A standard drawer with its bottom in grooves applies only with a groove.
  static void SetGroove(TBoxParamsStandart& Box)
  {
    Box.CutForBottom().SetName("Паз 4x8");
    Box.CutForBottom().SetWidth(4);
    Box.CutForBottom().SetDepth(8);
  }
  // The groove chosen for the standard drawer being edited (others need none).
  static void SetGroove(TFrmKandrivel& Form)
  {
    // Works on the parameters the frames are editing, so it belongs after the action that starts
    // the editing and before Save. For the other kinds the cast gives null and nothing happens.
    if (auto* box = dynamic_cast<TBoxParamsStandart*>(Form.FrameHost()->Params()))
      SetGroove(*box);
  }
  // Writes a library of the given names, standard drawers, unsaved order.
  void WriteLibrary(const std::string& FileName, const std::vector<std::string>& BoxNames)
  {
    TBoxesLibrary library;
    for (const std::string& name : BoxNames) {
      // Inserting at Count appends, so the boxes are added in the order of BoxNames. The cast to a
      // reference would throw if another kind came back.
      auto& box = dynamic_cast<TBoxParamsStandart&>(
          library.InsertBox(library.Count(), &TBoxParamsStandart::StaticClassInfo()));
      box.Name = name;
      SetGroove(box);
    }
    library.SaveToFile(FileName);
  }
  // The result of the search is used unchecked, so Name must be the object name of an existing
  // action.
  static bool Enabled(TFrmKandrivel& Form, const char* Name) { return Form.findChild<QAction*>(Name)->isEnabled(); }

  QTemporaryDir Dir;
  TDialogAnswerer Answers;
  TFakeFileDialogs Files;

private:
  TMvrParams* FPrevious = nullptr;
};

TEST_F(FormTest, ActionsCarryTheirCaptionsAndKeys)
{
  TFrmKandrivel form;
  struct TCase {
    const char* Name;
    const char* Caption;
    QKeySequence Keys;
  };
  const std::vector<TCase> cases = {
      {"aNewLib", "Новая", QKeySequence("Ctrl+N")},
      {"aOpenLib", "Открыть...", QKeySequence("Ctrl+O")},
      {"aSaveLib", "Сохранить", QKeySequence("Ctrl+S")},
      {"aSaveAsLib", "Сохранить как...", QKeySequence("Ctrl+Shift+S")},
      {"aExit", "Выход", QKeySequence("Alt+F4")},
      {"aAddNewBox", "Добавить...", QKeySequence()},
      {"aAddSys", "Добавить ящик \"Система Box\"", QKeySequence("Ctrl+1")},
      {"aAddStandart", "Добавить ящик \"Направляющие\"", QKeySequence("Ctrl+2")},
      {"aAddBoard", "Добавить ящик \"Выдвижная полка\"", QKeySequence("Ctrl+4")},
      {"aAddFile", "Добавить из файла *.box", QKeySequence()},
      {"aMakeCopy", "Создать копию", QKeySequence("Ctrl+D")},
      {"aDelete", "Удалить", QKeySequence("Ctrl+Del")},
      {"aEdit", "Редактировать", QKeySequence("Ctrl+R")},
      {"aAbout", "О программе", QKeySequence()},
      {"aChangeFastDir", "Выбрать папку с крепежом", QKeySequence()},
      {"aChangeBoxDir", "Выбрать папку с библиотеками ящиков", QKeySequence()},
      {"aChangeMtBasePath", "Указать путь к базе материалов", QKeySequence()},
      {"aPreview", "Предварительный просмотр", QKeySequence("Ctrl+W")},
  };
  for (const TCase& c : cases) {
    QAction* action = form.findChild<QAction*>(c.Name);
    ASSERT_TRUE(action) << c.Name;
    EXPECT_EQ(QString::fromUtf8(c.Caption), action->text()) << c.Name;
    EXPECT_EQ(c.Keys, action->shortcut()) << c.Name;
  }
  // No key is carried twice, and none is Ctrl+3.
  QList<QKeySequence> keys;
  // Empty shortcuts are skipped, since several actions have none; the rest are gathered to find a
  // repeated one.
  for (QAction* action : form.findChildren<QAction*>())
    if (!action->shortcut().isEmpty()) {
      EXPECT_FALSE(keys.contains(action->shortcut())) << action->objectName().toStdString();
      keys << action->shortcut();
    }
  EXPECT_FALSE(keys.contains(QKeySequence("Ctrl+3")));
  // A fresh window: nothing to save, nothing to edit.
  for (const char* name : {"aSaveLib", "aMakeCopy", "aDelete", "aEdit"})
    EXPECT_FALSE(Enabled(form, name)) << name;
  EXPECT_TRUE(Enabled(form, "aAddFile"));
  // Whether the preview can be used depends on the machine, so the expectation is asked of the
  // preview form and not fixed.
  EXPECT_EQ(Enabled(form, "aPreview"), TFormPreviewBox::OpenGLAvailable());
  EXPECT_EQ("0 / 0", Counter(form));
  QStringList menus;
  for (QAction* action : form.menuBar()->actions())
    menus << action->text();
  EXPECT_EQ((QStringList{"Файл", "Правка", "Настройки", "Помощь"}), menus);
  EXPECT_TRUE(form.findChild<QToolBar*>("SpTBXToolbar1"));
}

TEST_F(FormTest, KeysReachTheirActionsAndTheAddKeysRestWhileEditing)
{
  TFrmKandrivel form;
  form.show();
  form.activateWindow();
  // Qt delivers window shortcuts to the active window only, so the key clicks below would have no
  // effect before this wait ends.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_4, Qt::ControlModifier);
  ASSERT_EQ(1, form.Library().Count());
  EXPECT_EQ(&TBoxParamsBoard::StaticClassInfo(), &form.Library().Items(0).ClassInfo());
  ASSERT_TRUE(form.IsEditing());
  // These are the keys that would add or copy a box. While one is being edited, four presses leave
  // the count at 1.
  for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_4, Qt::Key_D})
    QTest::keyClick(&form, key, Qt::ControlModifier);
  EXPECT_EQ(1, form.Library().Count());
  Click(form, "ButtonSave");
  QTest::keyClick(&form, Qt::Key_1, Qt::ControlModifier);
  ASSERT_EQ(2, form.Library().Count());
  EXPECT_EQ(&TBoxParamsSys::StaticClassInfo(), &form.Library().Items(1).ClassInfo());
  Click(form, "ButtonCancelEdit");
  // The box added by Ctrl+1 was never saved, so cancelling takes it away and leaves the saved
  // shelf.
  EXPECT_EQ(1, form.Library().Count());
}

TEST_F(FormTest, TheWindowTakesTheScreensHeightInTheMiddle)
{
  TFrmKandrivel form;
  const QRect wa = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(752, form.width());
  EXPECT_EQ(wa.height(), form.height());
  EXPECT_EQ(wa.top(), form.y());
  // The added 1 rounds an odd remainder up. For an area 1366 wide starting at 0 the result is
  // (1366 - 752 + 1) / 2 = 307, and for 1367 it is 308.
  EXPECT_EQ(wa.left() + (wa.width() - 752 + 1) / 2, form.x());
}

TEST_F(FormTest, AddingEachKindGivesANewUniqueBoxInEditing)
{
  TFrmKandrivel form;
  struct TCase {
    const char* Action;
    const TClassInfo* Kind;
    const char* Name;
  };
  // The names depend on the order of the cases: the library keeps the earlier boxes, so the second
  // and third get the numbers 1 and 2 to stay unique.
  const std::vector<TCase> cases = {
      {"aAddSys", &TBoxParamsSys::StaticClassInfo(), "Новый ящик"},
      {"aAddStandart", &TBoxParamsStandart::StaticClassInfo(), "Новый ящик1"},
      {"aAddBoard", &TBoxParamsBoard::StaticClassInfo(), "Новый ящик2"},
  };
  int count = 0;
  for (const TCase& c : cases) {
    Act(form, c.Action);
    // Only the standard drawer takes the groove; without it the Save below would not end its
    // editing.
    SetGroove(form);
    ++count;
    ASSERT_EQ(count, form.Library().Count());
    ASSERT_TRUE(form.IsEditing());
    // The new box follows the one that was selected and is the one being edited.
    EXPECT_EQ(count - 1, form.Library().ActiveIndex());
    EXPECT_EQ(c.Kind, &form.Library().Items(count - 1).ClassInfo());
    EXPECT_EQ(c.Name, form.Library().Items(count - 1).Name);
    EXPECT_EQ(QString::fromUtf8(c.Name), form.findChild<QLineEdit*>("EditBoxName")->text());
    // Editing swaps the list panel for the editing panel. The form is not shown here, so the
    // panels' own hidden state is checked.
    EXPECT_TRUE(form.findChild<QWidget*>("PanelList")->isHidden());
    EXPECT_FALSE(form.findChild<QWidget*>("PanelEditing")->isHidden());
    EXPECT_TRUE(form.FrameHost()->EnabledBox());
    for (const char* name : {"aEdit", "aDelete", "aMakeCopy", "aAddNewBox", "aAddSys", "aAddStandart", "aAddBoard"})
      EXPECT_FALSE(Enabled(form, name)) << name;
    Click(form, "ButtonSave");
    EXPECT_FALSE(form.IsEditing());
    EXPECT_FALSE(form.FrameHost()->EnabledBox());
    // Both places take the same number, since the box just saved is selected and is the last:
    // after the second case the text is "2 / 2".
    EXPECT_EQ(QString("%1 / %1").arg(count), Counter(form));
    for (const char* name : {"aEdit", "aDelete", "aMakeCopy", "aAddNewBox", "aSaveLib"})
      EXPECT_TRUE(Enabled(form, name)) << name;
  }
  EXPECT_TRUE(form.Library().IsChanged);
  // Cancelling a new box removes it and selects the one before.
  form.findChild<QComboBox*>("ComboBoxList")->setCurrentIndex(0);
  Act(form, "aAddBoard");
  EXPECT_EQ(4, form.Library().Count());
  EXPECT_EQ(1, form.Library().ActiveIndex());
  Click(form, "ButtonCancelEdit");
  EXPECT_EQ((std::vector<std::string>{"Новый ящик", "Новый ящик1", "Новый ящик2"}), Names(form));
  // The selection returns to the box that was selected before the addition.
  EXPECT_EQ(0, form.Library().ActiveIndex());
  EXPECT_EQ("1 / 3", Counter(form));
}

TEST_F(FormTest, CancellingTheOnlyNewBoxLeavesNothingToEdit)
{
  TFrmKandrivel form;
  Act(form, "aAddStandart");
  Click(form, "ButtonCancelEdit");
  EXPECT_EQ(0, form.Library().Count());
  EXPECT_FALSE(form.IsEditing());
  for (const char* name : {"aEdit", "aDelete", "aMakeCopy"})
    EXPECT_FALSE(Enabled(form, name)) << name;
  EXPECT_TRUE(Enabled(form, "aAddNewBox"));
  EXPECT_EQ("0 / 0", Counter(form));
  // An empty library has no active box, and ActiveParams then gives null.
  EXPECT_FALSE(form.ActiveParams());
}

TEST_F(FormTest, ACopyFollowsItsOriginalAndCancellingRemovesIt)
{
  const std::string file = Path("lib.bbb");
  WriteLibrary(file, {"Альфа", "Бета"});
  TFrmKandrivel form;
  ASSERT_TRUE(form.LoadLibrary(file));
  auto& alpha = dynamic_cast<TBoxParamsStandart&>(form.Library().Items(0));
  // Written straight into the library's record, so a 37 found in the copy can only have come from
  // the original.
  alpha.BoxDepthMinus = 37;
  form.findChild<QComboBox*>("ComboBoxList")->setCurrentIndex(0);
  Act(form, "aMakeCopy");
  ASSERT_EQ(3, form.Library().Count());
  // The copy stands directly behind its original, ahead of the second box.
  const auto& copy = dynamic_cast<const TBoxParamsStandart&>(form.Library().Items(1));
  EXPECT_EQ("Альфа копия", copy.Name);
  EXPECT_EQ(37, copy.BoxDepthMinus);
  EXPECT_TRUE(form.IsEditing());
  Click(form, "ButtonCancelEdit");
  EXPECT_EQ((std::vector<std::string>{"Альфа", "Бета"}), Names(form));
  EXPECT_EQ(0, form.Library().ActiveIndex());
  // A kept copy is a record of its own.
  Act(form, "aMakeCopy");
  Click(form, "ButtonSave");
  EXPECT_EQ((std::vector<std::string>{"Альфа", "Альфа копия", "Бета"}), Names(form));
  // Different addresses show that the library holds two records and not one listed twice.
  EXPECT_NE(&form.Library().Items(0), &form.Library().Items(1));
  EXPECT_EQ((QStringList{"Альфа", "Альфа копия", "Бета"}), ComboTexts(form));
}

TEST_F(FormTest, DeletingAsksFirst)
{
  const std::string file = Path("lib.bbb");
  WriteLibrary(file, {"A", "B", "C"});
  TFrmKandrivel form;
  ASSERT_TRUE(form.LoadLibrary(file));
  form.findChild<QComboBox*>("ComboBoxList")->setCurrentIndex(1);
  // The first answer refuses and the box must stay; the second answer below lets the same action
  // delete it.
  Answers.AnswerMessage(mrNo);
  Act(form, "aDelete");
  ASSERT_EQ(1u, Answers.Messages.size());
  EXPECT_EQ("Удалить ящик \"B\" из библиотеки?", Answers.Messages[0].Text);
  EXPECT_EQ(mtConfirmation, Answers.Messages[0].DlgType);
  EXPECT_EQ(3, form.Library().Count());
  Answers.AnswerMessage(mrYes);
  Act(form, "aDelete");
  EXPECT_EQ((std::vector<std::string>{"A", "C"}), Names(form));
  EXPECT_EQ((QStringList{"A", "C"}), ComboTexts(form));
  // After the middle box of three is gone, the one behind it moves up to its index and becomes the
  // active box, so the counter reads 2 of 2.
  EXPECT_EQ("2 / 2", Counter(form));
  EXPECT_EQ("C", form.ActiveParams()->Name);
  EXPECT_TRUE(form.Library().IsChanged);
}

TEST_F(FormTest, NamesMustBeUniqueWithoutRegardToCase)
{
  const std::string file = Path("lib.bbb");
  WriteLibrary(file, {"Ящик А", "Ящик Б"});
  TFrmKandrivel form;
  ASSERT_TRUE(form.LoadLibrary(file));
  form.findChild<QComboBox*>("ComboBoxList")->setCurrentIndex(1);
  Act(form, "aEdit");
  ASSERT_TRUE(form.IsEditing());
  // Its own name may stay.
  Click(form, "ButtonApply");
  EXPECT_TRUE(Answers.Messages.empty());
  // Differs from the first box's name in letter case alone, in Cyrillic, so a comparison that
  // folds only Latin letters would let it pass.
  Rename(form, "ЯЩИК а");
  Click(form, "ButtonSave");
  ASSERT_EQ(1u, Answers.Messages.size());
  EXPECT_EQ("Ящик с таким наименованием уже существует.\rИзмените наименование.", Answers.Messages[0].Text);
  EXPECT_EQ(mtError, Answers.Messages[0].DlgType);
  EXPECT_TRUE(form.IsEditing());
  EXPECT_EQ((std::vector<std::string>{"Ящик А", "Ящик Б"}), Names(form));
  // Applying keeps the editing and leaves the library as it is.
  Rename(form, "Ящик В");
  Click(form, "ButtonApply");
  EXPECT_EQ(1u, Answers.Messages.size());
  EXPECT_TRUE(form.IsEditing());
  EXPECT_EQ("Ящик В", form.ActiveParams()->Name);
  // ActiveParams already has the applied name while the library's record keeps the old one. Save
  // is what carries the edit into the library.
  EXPECT_EQ("Ящик Б", form.Library().Items(1).Name);
  Click(form, "ButtonSave");
  EXPECT_FALSE(form.IsEditing());
  EXPECT_EQ((std::vector<std::string>{"Ящик А", "Ящик В"}), Names(form));
  EXPECT_EQ((QStringList{"Ящик А", "Ящик В"}), ComboTexts(form));
  // Cancelling an edit drops it.
  Act(form, "aEdit");
  Rename(form, "Другое");
  Click(form, "ButtonApply");
  // Cancel also drops what Apply had already taken over, because the library's record was not
  // touched.
  Click(form, "ButtonCancelEdit");
  EXPECT_EQ("Ящик В", form.ActiveParams()->Name);
  EXPECT_EQ((std::vector<std::string>{"Ящик А", "Ящик В"}), Names(form));
}

TEST_F(FormTest, SavingAndReopeningALibrary)
{
  const std::string file = Path("new.bbb");
  {
    TFrmKandrivel form;
    // The names are added out of alphabetical order, so the sorting on saving becomes visible.
    for (const char* name : {"Вторая", "Первая"}) {
      Act(form, "aAddStandart");
      SetGroove(form);
      Rename(form, name);
      Click(form, "ButtonSave");
    }
    Act(form, "aAddBoard");
    Rename(form, "Альфа");
    Click(form, "ButtonSave");
    ASSERT_EQ((QStringList{"Вторая", "Первая", "Альфа"}), ComboTexts(form));
    ASSERT_TRUE(form.LibraryFileName().empty());
    // A library of no file is saved under a new name.
    Files.Answers.push_back(file);
    Act(form, "aSaveLib");
    // One run in total. The count must still be 1 after the second save below, which writes to the
    // known file without a dialog.
    ASSERT_EQ(1u, Files.Runs.size());
    EXPECT_EQ(TFileDialogRun::dcSave, Files.Runs[0].DialogClass);
    EXPECT_EQ(file, form.LibraryFileName());
    EXPECT_FALSE(form.Library().IsChanged);
    EXPECT_FALSE(Enabled(form, "aSaveLib"));
    EXPECT_EQ(form.windowTitle().toStdString(), ProgramTitle() + " - [new.bbb]");
    EXPECT_EQ(file, form.RecentFiles().front());
    // The file holds the library sorted by name; the list follows and the box that
    // was selected stays selected.
    EXPECT_EQ((QStringList{"Альфа", "Вторая", "Первая"}), ComboTexts(form));
    // This box was added last and was still selected. Sorting moves it from the third place to the
    // first, and the selection goes with it instead of staying at the old index.
    EXPECT_EQ("Альфа", form.ActiveParams()->Name);
    EXPECT_EQ("1 / 3", Counter(form));
    // A ".bbb" library is written over without asking.
    Act(form, "aAddSys");
    Click(form, "ButtonSave");
    Act(form, "aSaveLib");
    EXPECT_EQ(1u, Files.Runs.size());
    EXPECT_FALSE(form.Library().IsChanged);
  }
  TFrmKandrivel form;
  ASSERT_TRUE(form.LoadLibrary(file));
  // The type added before the second save has taken its place by name between the others, so that
  // save sorted the file as well.
  EXPECT_EQ((std::vector<std::string>{"Альфа", "Вторая", "Новый ящик", "Первая"}), Names(form));
  EXPECT_EQ(&TBoxParamsBoard::StaticClassInfo(), &form.Library().Items(0).ClassInfo());
  EXPECT_EQ(&TBoxParamsSys::StaticClassInfo(), &form.Library().Items(2).ClassInfo());
  EXPECT_FALSE(form.Library().IsChanged);
  EXPECT_FALSE(Enabled(form, "aSaveLib"));
  EXPECT_EQ(form.windowTitle().toStdString(), ProgramTitle() + " - [new.bbb]");
  EXPECT_EQ("Новый ящик", form.ActiveParams()->Name); // the active box was saved with it
}

TEST_F(FormTest, ALibraryThatCannotBeReadLeavesAnEmptyOneOfNoFile)
{
  const std::string good = Path("good.bbb");
  WriteLibrary(good, {"A"});
  const std::string damaged = Path("damaged.bbb");
  {
    QFile f(QString::fromStdString(damaged));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    f.write("\xff\x00\x00\x01garbage", 11);
  }
  // Another document of the program given the library's extension.
  const std::string foreign = Path("settings.bbb");
  {
    // This one is a well-formed document, so reading it succeeds and it must be turned down for
    // not being a library.
    TXBSDoc doc("Kandrivel");
    doc.WriteString("RecentFiles", "/x/a.bbb");
    doc.SaveToFile(foreign);
  }
  for (const std::string& bad : {Path("missing.bbb"), damaged, foreign}) {
    TFrmKandrivel form;
    // A good library is loaded first, so that the empty state checked below comes from the failed
    // load and not from a fresh window.
    ASSERT_TRUE(form.LoadLibrary(good));
    Answers.Messages.clear();
    EXPECT_FALSE(form.LoadLibrary(bad));
    EXPECT_EQ(1u, Answers.Messages.size()) << bad;
    EXPECT_EQ(0, form.Library().Count());
    EXPECT_TRUE(form.LibraryFileName().empty());
    EXPECT_EQ(form.windowTitle().toStdString(), ProgramTitle());
    // A file that could not be read still goes to the front of the recent list.
    EXPECT_EQ(bad, form.RecentFiles().front());
    EXPECT_EQ("0 / 0", Counter(form));
  }
}

namespace {

// A legacy library of one standard drawer whose side fastener is a legacy screw.
std::string LegacyLibrary()
{
  // The record is a block of 769 zero bytes with a few fields set at fixed offsets. The doubles at
  // 513 and 521 follow the single byte at 512 without alignment, so the layout is packed.
  TLegacyBytes rec;
  rec.Zeros(769).PutStr(0, "Старый ящик").PutByte(512, 1).PutDbl(513, 16).PutDbl(521, 16);
  TLegacyBytes b;
  b.Str("Kandrivel 70", 12).Int(1).Append(rec.Bytes());
  // The side fastener: its name, then its numbers, of which the 4 is read back as the screw's d1.
  b.Str("Шуруп").Str("").Int(5).Int(4).Doubles({4, 16, 0, 0});
  // Three further fastener entries are written empty, since the format has a place for each
  // whether it is used or not.
  for (int i = 0; i < 3; ++i)
    b.Str("").Str("").Int(0).Int(0);
  b.Int(0).Int(0).Int(0);
  return b.Bytes();
}

} // namespace

TEST_F(FormTest, ALegacyLibraryIsReadWithItsFastenersAndSavedOnlyUnderANewName)
{
  const std::string file = Path("old.bb");
  const std::string bytes = LegacyLibrary();
  {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  {
    TFrmKandrivel form;
    ASSERT_TRUE(form.LoadLibrary(file));
    ASSERT_EQ(1, form.Library().Count());
    EXPECT_EQ("Старый ящик", form.Library().Items(0).Name);
    // A legacy library counts as changed right after loading, although nobody edited it, because
    // it has not been saved in the present format yet.
    EXPECT_TRUE(form.Library().IsChanged);
    auto* screw = dynamic_cast<TScrewFastener*>(form.Library().Items(0).Fasts().Sides());
    ASSERT_TRUE(screw) << "the program's converter reaches the importer";
    EXPECT_EQ(4, screw->d1);
    EXPECT_EQ("Шуруп", screw->Name());
    // Saving asks for a new name, the legacy one with the extension of today; the
    // dialog cancelled, nothing is written.
    TFakeFileDialogs dialogs;
    Act(form, "aSaveLib");
    ASSERT_EQ(1u, dialogs.Runs.size());
    EXPECT_EQ("old.bbb", dialogs.Runs[0].FileName);
    EXPECT_TRUE(form.Library().IsChanged);
    // Closing asks; the answer No leaves the legacy file alone.
    Answers.Messages.clear();
    Answers.AnswerMessage(mrNo);
    ASSERT_TRUE(form.close());
    EXPECT_EQ(1u, Answers.Messages.size());
  }
  {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), bytes);
  }
  // One length drops the last byte alone; the other, 500, ends inside the first record, which is
  // 769 bytes long. Both must be refused as a whole, with one message that names the file.
  for (size_t cut : {bytes.size() - 1, size_t(500)}) {
    const std::string shortFile = Path("short.bb");
    {
      QFile f(QString::fromStdString(shortFile));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(bytes.data(), static_cast<qint64>(cut));
    }
    TFrmKandrivel form;
    Answers.Messages.clear();
    EXPECT_FALSE(form.LoadLibrary(shortFile));
    ASSERT_EQ(1u, Answers.Messages.size());
    EXPECT_NE(Answers.Messages[0].Text.find(shortFile), std::string::npos) << Answers.Messages[0].Text;
    EXPECT_FALSE(form.Library().IsChanged);
    EXPECT_TRUE(form.LibraryFileName().empty());
    // Nothing to save: the window closes without a question and the file stays.
    ASSERT_TRUE(form.close());
    EXPECT_EQ(1u, Answers.Messages.size());
    QFile f(QString::fromStdString(shortFile));
    // Compared byte for byte: neither the load nor the closing may touch the user's legacy file.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), bytes.substr(0, cut));
  }
}

TEST_F(FormTest, RecentFilesNewestFirstAtMostTen)
{
  TFrmKandrivel form;
  std::vector<std::string> files;
  // Twelve files for a list of ten: lib0 and lib1 drop off the end, so lib11 is at the front and
  // lib2 at the back.
  for (int i = 0; i < 12; ++i) {
    files.push_back(Path(("lib" + std::to_string(i) + ".bbb").c_str()));
    WriteLibrary(files.back(), {"Ящик " + std::to_string(i)});
    ASSERT_TRUE(form.LoadLibrary(files.back()));
  }
  ASSERT_EQ(10u, form.RecentFiles().size());
  EXPECT_EQ(files[11], form.RecentFiles().front());
  EXPECT_EQ(files[2], form.RecentFiles().back());
  // The same file in another letter case takes its place at the front.
  std::string upper = files[5];
  upper.replace(upper.size() - 4, 4, ".BBB");
  // Where the file system tells letter cases apart, the file with ".BBB" does not exist and the
  // load ends in a message, which this answers. Elsewhere it loads. The result is therefore not
  // checked, only the list.
  Answers.AnswerMessage(mrOk);
  form.LoadLibrary(upper);
  EXPECT_EQ(10u, form.RecentFiles().size());
  EXPECT_EQ(upper, form.RecentFiles().front());
  // The entry was replaced and not doubled: exactly one name in the list matches files[5] under
  // the program's own file name comparison.
  EXPECT_EQ(1, std::count_if(form.RecentFiles().begin(), form.RecentFiles().end(),
                             [&](const std::string& f) { return SameFileName(f, files[5]); }));
  // Both drop-downs list them; an item opens its file.
  for (const char* menuName : {"mRecentFilesMenu", "mRecentFilesToolbar"}) {
    auto* menu = form.findChild<QMenu*>(menuName);
    ASSERT_TRUE(menu) << menuName;
    emit menu->aboutToShow();
    QStringList captions;
    // The menu also holds separators and an open command, which are not recent files.
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && action->objectName() != "aOpenLib")
        captions << action->text();
    ASSERT_EQ(10, captions.size()) << menuName;
    // Index 0 is now the file with the upper-case extension, so the former front entry is second.
    EXPECT_EQ(QString::fromStdString(files[11]), captions[1]);
  }
  auto* menu = form.findChild<QMenu*>("mRecentFilesMenu");
  EXPECT_TRUE(menu->menuAction()->isVisible());
  QAction* third = nullptr;
  for (QAction* action : menu->actions())
    if (action->text() == QString::fromStdString(files[9]))
      third = action;
  ASSERT_TRUE(third);
  third->trigger();
  EXPECT_EQ(files[9], form.LibraryFileName());
  // Opening from the menu moves the file to the front as well, like any other load.
  EXPECT_EQ(files[9], form.RecentFiles().front());
  EXPECT_EQ("Ящик 9", form.Library().Items(0).Name);
}

TEST_F(FormTest, WindowSettingsRoundTrip)
{
  const std::string file = SettingsFolder() + FormSettingsFileName;
  {
    TXBSDoc doc("Kandrivel");
    doc.WriteString("RecentFiles", "/x/a.bbb\r\n/x/b.bbb");
    // The last argument is the default. The node is written here because false differs from it;
    // the second half of the test shows that a true switch leaves no node.
    doc.WriteBool("NeedShowPreview", false, true);
    doc.WriteString("CurrentSkinName", "Fusion");
    doc.SaveToFile(file);
  }
  {
    TFrmKandrivel form;
    EXPECT_EQ((TStringList{"/x/a.bbb", "/x/b.bbb"}), form.RecentFiles());
    EXPECT_FALSE(form.NeedShowPreview());
    EXPECT_EQ("Fusion", form.Skins().CurrentSkin());
    EXPECT_EQ("fusion", QApplication::style()->name().toLower());
    EXPECT_TRUE(form.findChild<QMenu*>("mRecentFilesMenu")->menuAction()->isVisible());
    // Closing is what writes the settings, so the file is read again only after this.
    ASSERT_TRUE(form.close());
  }
  TXBSDoc doc;
  doc.LoadFromFile(file);
  EXPECT_EQ("Kandrivel", doc.GetName());
  EXPECT_EQ("/x/a.bbb\r\n/x/b.bbb", doc.ReadString("RecentFiles"));
  ASSERT_TRUE(doc.FindNode("NeedShowPreview"));
  EXPECT_FALSE(doc.ReadBool("NeedShowPreview", true));
  EXPECT_EQ("Fusion", doc.ReadString("CurrentSkinName"));
  EXPECT_FALSE(doc.FindNode("PreviewParams"));

  // Without the file: the defaults, and the true preview switch is not written.
  QFile::remove(QString::fromStdString(file));
  {
    TFrmKandrivel form;
    EXPECT_TRUE(form.RecentFiles().empty());
    EXPECT_TRUE(form.NeedShowPreview());
    EXPECT_FALSE(form.findChild<QMenu*>("mRecentFilesMenu")->menuAction()->isVisible());
    EXPECT_TRUE(form.findChild<QAction*>("aOpenLibPlain")->isVisible());
    // The style belongs to the whole application and is still Fusion from the first half, so the
    // default is chosen here explicitly before it is saved.
    form.Skins().SetSkin(DefaultSkinName);
    ASSERT_TRUE(form.close());
  }
  TXBSDoc fresh;
  fresh.LoadFromFile(file);
  EXPECT_FALSE(fresh.FindNode("RecentFiles"));
  EXPECT_FALSE(fresh.FindNode("NeedShowPreview"));
  EXPECT_EQ(DefaultSkinName, fresh.ReadString("CurrentSkinName"));
  EXPECT_TRUE(Answers.Messages.empty());
}

// A settings file that may not be replaced (no write bit, which even root's saves honour)
// is told in the interface's language with the file and the system's reason.
TEST_F(FormTest, WindowSettingsThatCannotBeSavedAreTold)
{
  const std::string file = SettingsFolder() + FormSettingsFileName;
  {
    TXBSDoc doc("Kandrivel");
    doc.WriteString("CurrentSkinName", DefaultSkinName);
    doc.SaveToFile(file);
  }
  // Read permission stays, so the window starts without a message and the failure appears only
  // when it saves on closing.
  QFile::setPermissions(QString::fromStdString(file), QFileDevice::ReadOwner);
  {
    TFrmKandrivel form;
    EXPECT_TRUE(Answers.Messages.empty());
    ASSERT_TRUE(form.close());
  }
  // Given back before the checks, so that TearDown can delete the file even if one of them ends
  // the test.
  QFile::setPermissions(QString::fromStdString(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  ASSERT_EQ(1u, Answers.Messages.size());
  // A search limited to position 0 tests for a prefix. What follows the last colon is the system's
  // own reason, whose words vary.
  EXPECT_EQ(0u, Answers.Messages[0].Text.rfind("Не удалось сохранить настройки окна в файл " + file + ": ", 0))
      << Answers.Messages[0].Text;
}

TEST_F(FormTest, WindowSettingsFileMatchesItsFixture)
{
  const std::string fixture = std::string(KD_TEST_DATA_DIR) + "/Kandrivel.xml";
  const std::string file = SettingsFolder() + FormSettingsFileName;
  ASSERT_TRUE(QFile::copy(QString::fromStdString(fixture), QString::fromStdString(file)));
  {
    TFrmKandrivel form;
    EXPECT_EQ((TStringList{"/home/u/Кухни.bbb", "/home/u/old.bbb"}), form.RecentFiles());
    EXPECT_FALSE(form.NeedShowPreview());
    EXPECT_EQ("Fusion", form.Skins().CurrentSkin());
    // The window has already read the copy. Removing it here makes sure that the file compared
    // below was written by the closing window.
    QFile::remove(QString::fromStdString(file));
    ASSERT_TRUE(form.close());
  }
  QFile written(QString::fromStdString(file)), expected(QString::fromStdString(fixture));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  if (bytes != expected.readAll()) {
    const QString actual = Dir.filePath("Kandrivel.actual.xml");
    QFile::copy(written.fileName(), actual);
    // On a difference the written file is copied to the temporary folder and the folder is kept,
    // so both versions can be compared after the run.
    Dir.setAutoRemove(false);
    ADD_FAILURE() << "written differs from the fixture; see " << actual.toStdString();
  }
}

// A damaged window settings file is named in its message once; it is kept beside as
// "Kandrivel.xml.damaged", and the defaults are saved in its place on exit, so that the
// next start is quiet. A settings file that cannot be kept is not written over.
TEST_F(FormTest, DamagedWindowSettingsAreNamedKeptBesideAndReplacedByDefaults)
{
  const std::string file = SettingsFolder() + FormSettingsFileName;
  const QString kept = QString::fromStdString(file + ".damaged");
  QFile::remove(kept);
  std::string valid;
  {
    TXBSDoc doc("Kandrivel");
    doc.WriteString("RecentFiles", "/x/a.bbb");
    valid = doc.GetRawByteStr();
  }
  // Two kinds of damage: bytes that do not begin like a document, and a real document that lacks
  // its last three bytes.
  const std::vector<QByteArray> inputs = {
      QByteArray("\x01\x00\x00\xff not a document", 19), // no XBS header
      QByteArray::fromStdString(valid.substr(0, valid.size() - 3)), // cut off
  };
  for (const QByteArray& damaged : inputs) {
    {
      QFile f(QString::fromStdString(file));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(damaged);
    }
    Answers.Messages.clear();
    {
      TFrmKandrivel form;
      ASSERT_EQ(1u, Answers.Messages.size());
      EXPECT_NE(Answers.Messages[0].Text.find(file), std::string::npos) << Answers.Messages[0].Text;
      EXPECT_TRUE(form.RecentFiles().empty());
      EXPECT_TRUE(form.close());
    }
    QFile copy(kept);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy beside must hold exactly the damaged bytes, so that nothing the user had in the
    // file is lost when the defaults replace it.
    EXPECT_EQ(damaged, copy.readAll());
    TXBSDoc saved;
    saved.LoadFromFile(file);
    EXPECT_EQ("Kandrivel", saved.GetName());
    {
      TFrmKandrivel form;
      // The messages were not cleared after the first window, so a count that is still 1 means the
      // second window added none.
      EXPECT_TRUE(Answers.Messages.size() == 1u) << "the next start is quiet";
      EXPECT_TRUE(form.close());
    }
  }
  QFile::remove(kept);

  // Where no copy can be made (here: a folder takes the copy's name) the damaged file
  // stays as it is.
  const QByteArray damaged("\x01\x00\x00\xff not a document", 19);
  {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(damaged);
  }
  // A folder occupies the name the copy would take. The window then has nowhere to keep the
  // damaged file and must not overwrite it on closing.
  ASSERT_TRUE(QDir().mkpath(kept));
  {
    TFrmKandrivel form;
    EXPECT_TRUE(form.close());
  }
  // Removed by hand, because the fixture's clean-up deletes files and would leave a folder of that
  // name for later tests.
  QDir(kept).removeRecursively();
  QFile f(QString::fromStdString(file));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(damaged, f.readAll());
}

// A window settings document whose values do not read as their keys' types is damaged
// as much as one that does not read at all: told once, kept beside, started without.
TEST_F(FormTest, WindowSettingsOfTheWrongTypesAreDamagedToo)
{
  const std::string file = SettingsFolder() + FormSettingsFileName;
  {
    TXBSDoc doc("Kandrivel");
    doc.WriteString("RecentFiles", "/x/a.bbb");
    // The document itself reads well, but this text is no yes-or-no value. One such key is enough
    // to reject the whole file, including the valid list of recent files beside it.
    doc.WriteString("NeedShowPreview", "perhaps");
    doc.SaveToFile(file);
  }
  {
    TFrmKandrivel form;
    ASSERT_EQ(1u, Answers.Messages.size());
    EXPECT_NE(Answers.Messages[0].Text.find(file), std::string::npos) << Answers.Messages[0].Text;
    EXPECT_TRUE(form.RecentFiles().empty()) << "nothing of the damaged file is taken";
    EXPECT_TRUE(form.NeedShowPreview());
    EXPECT_TRUE(form.close());
  }
  EXPECT_TRUE(QFile::exists(QString::fromStdString(file + ".damaged")));
  TXBSDoc saved;
  saved.LoadFromFile(file);
  EXPECT_FALSE(saved.FindNode("RecentFiles"));
}

TEST_F(FormTest, CloseProtocolWithUnsavedChanges)
{
  const std::string file = Path("lib.bbb");
  struct TCase {
    int Answer;
    std::optional<std::string> SaveAs; // the file chosen in the save dialog
    bool Closes;
    bool Saved;
  };
  // Yes leads on to the save dialog, since the library has no file. If that dialog is cancelled,
  // the window stays open and the changes remain unsaved, just as after Cancel; only the last case
  // writes a file.
  const std::vector<TCase> cases = {
      {mrNo, std::nullopt, true, false},
      {mrCancel, std::nullopt, false, false},
      {mrYes, std::nullopt, false, false}, // the save dialog was cancelled: nothing is lost
      {mrYes, file, true, true},
  };
  for (const TCase& c : cases) {
    // A file left by an earlier case would make the check for a saved library pass wrongly.
    QFile::remove(QString::fromStdString(file));
    TFrmKandrivel form;
    // Unchanged: closes without a question.
    Answers.Messages.clear();
    ASSERT_TRUE(form.CloseQuery());
    EXPECT_TRUE(Answers.Messages.empty());
    Act(form, "aAddStandart");
    SetGroove(form);
    Click(form, "ButtonSave");
    Answers.AnswerMessage(c.Answer);
    if (c.SaveAs)
      Files.Answers.push_back(*c.SaveAs);
    else
      Files.Answers.push_back(std::nullopt);
    EXPECT_EQ(c.Closes, form.close()) << c.Answer;
    ASSERT_EQ(1u, Answers.Messages.size());
    EXPECT_EQ("Сохранить изменения в новой библиотеке?", Answers.Messages[0].Text) << "a library of no file";
    EXPECT_EQ(mtConfirmation, Answers.Messages[0].DlgType);
    EXPECT_EQ(3u, Answers.Messages[0].Buttons.size());
    EXPECT_EQ(c.Saved, QFile::exists(QString::fromStdString(file)));
    EXPECT_EQ(!c.Saved, form.Library().IsChanged);
    // For No and Cancel the save dialog is not reached and its queued answer is left over; without
    // this the next case would take it.
    Files.Answers.clear();
    Files.Runs.clear();
    if (!c.Closes) {
      // The window that refused to close is still changed and asks again, so No is queued to let
      // it go.
      Answers.AnswerMessage(mrNo);
      EXPECT_TRUE(form.close());
    }
  }
}

TEST_F(FormTest, NewAndOpenAskTheSameQuestion)
{
  const std::string file = Path("lib.bbb");
  WriteLibrary(file, {"A"});
  TFrmKandrivel form;
  Act(form, "aAddBoard");
  Click(form, "ButtonSave");
  Answers.AnswerMessage(mrCancel);
  Act(form, "aNewLib");
  EXPECT_EQ(1, form.Library().Count());
  Answers.AnswerMessage(mrCancel);
  Act(form, "aOpenLib");
  // Cancelling the question stops the action before its file dialog: no run was recorded and the
  // library still has its box.
  EXPECT_TRUE(Files.Runs.empty());
  EXPECT_EQ(1, form.Library().Count());
  Answers.AnswerMessage(mrNo);
  Files.Answers.push_back(file);
  Act(form, "aOpenLib");
  ASSERT_EQ(1u, Files.Runs.size());
  EXPECT_EQ(file, form.LibraryFileName());
  EXPECT_EQ((std::vector<std::string>{"A"}), Names(form));
  // Unchanged after the load: no question.
  Answers.Messages.clear();
  Act(form, "aNewLib");
  EXPECT_TRUE(Answers.Messages.empty());
  EXPECT_EQ(0, form.Library().Count());
  EXPECT_TRUE(form.LibraryFileName().empty());
  EXPECT_EQ(form.windowTitle().toStdString(), ProgramTitle());
  // Changes dropped with "No" do not follow into the new library.
  Act(form, "aAddBoard");
  Click(form, "ButtonSave");
  Answers.AnswerMessage(mrNo);
  Act(form, "aNewLib");
  // Starting a new library must clear the changed mark too; otherwise the closing check below
  // would ask about changes already given up.
  EXPECT_EQ(0, form.Library().Count());
  EXPECT_FALSE(form.Library().IsChanged);
  EXPECT_FALSE(Enabled(form, "aSaveLib"));
  Answers.Messages.clear();
  EXPECT_TRUE(form.CloseQuery());
  EXPECT_TRUE(Answers.Messages.empty());
}

TEST_F(FormTest, TheFirstArgumentOpensItsLibrary)
{
  const std::string file = Path("start.bbb");
  WriteLibrary(file, {"A", "B"});
  // The switch before the file name has to be passed over, so the library opened is the first
  // argument that names a file.
  SetCommandLineArgs(std::vector<std::string>{"/NOLOGO", file});
  TFrmKandrivel form;
  EXPECT_EQ(file, form.LibraryFileName());
  EXPECT_EQ(2, form.Library().Count());
  EXPECT_EQ("1 / 2", Counter(form));
  EXPECT_FALSE(form.Library().IsChanged);
  EXPECT_FALSE(Enabled(form, "aSaveLib"));
  EXPECT_TRUE(Answers.Messages.empty());
}

TEST_F(FormTest, FoldersAreChosenIntoTheSettings)
{
  TFrmKandrivel form;
  const std::string chosen = Dir.path().toStdString() + "/fasteners";
  QDir().mkpath(QString::fromStdString(chosen));
  const std::string before = MvrParams()->Paths().FAST.GetPath();
  Answers.AnswerDirectory(std::nullopt);
  Act(form, "aChangeFastDir");
  // A cancelled choice leaves the folder setting as it was.
  EXPECT_EQ(before, MvrParams()->Paths().FAST.GetPath());
  ASSERT_EQ(1u, Answers.Directories.size());
  EXPECT_EQ("Выбор папки с крепежом", Answers.Directories[0].Caption);
  Answers.AnswerDirectory(chosen);
  Act(form, "aChangeFastDir");
  // The setting adds a closing slash to the folder chosen without one, so file names can be
  // appended to it directly.
  EXPECT_EQ(chosen + "/", MvrParams()->Paths().FAST.GetPath());
  Answers.AnswerDirectory(chosen);
  Act(form, "aChangeBoxDir");
  EXPECT_EQ("Выбор папки с библиотеками ящиков", Answers.Directories.back().Caption);
  EXPECT_EQ(chosen + "/", MvrParams()->Paths().BOXES.GetPath());
}

TEST_F(FormTest, TheSettingsObjectIsTheWindowsOwnUnlessOneExists)
{
  {
    TFrmKandrivel form;
    ASSERT_TRUE(MvrParams());
    EXPECT_EQ(SettingsFolder() + "Settings.xml", MvrParams()->FileName());
  }
  // The object the window made for itself goes away with it, after its settings have been written
  // to the file checked next.
  EXPECT_FALSE(MvrParams());
  EXPECT_TRUE(QFile::exists(QString::fromStdString(SettingsFolder() + "Settings.xml")));
  // This object lives on the stack, so the window may use it but must not delete it.
  TMvrParams own("", false);
  SetMvrParams(&own);
  {
    TFrmKandrivel form;
    EXPECT_EQ(&own, MvrParams());
  }
  EXPECT_EQ(&own, MvrParams());
  // The registered pointer must not outlive the local object, which ends with this function.
  SetMvrParams(nullptr);
}

TEST_F(FormTest, TheLanguageMenuOffersTheCataloguesFound)
{
  const std::string before = TLocalization::LocaleFolder();
  const std::string folder = Dir.path().toStdString() + "/locale";
  // The locale folder is shared by the whole process, so the old one is remembered above and put
  // back at the end.
  TLocalization::SetLocaleFolder(folder);
  TFrmKandrivel form;
  auto* menu = form.findChild<QMenu*>("ItemLanguages");
  ASSERT_TRUE(menu);
  emit menu->aboutToShow();
  // With nothing found the menu is not left empty: its single entry says that there are no
  // translations.
  ASSERT_EQ(1, menu->actions().size());
  EXPECT_EQ(QString::fromStdString("Нет переводов в папке " + ProgramFolder() + "locale/"),
            menu->actions()[0]->text());
  // A catalogue is any "default.mo" under <code>/LC_MESSAGES.
  for (const char* code : {"en", "lt"}) {
    QDir().mkpath(QString::fromStdString(folder + "/" + code + "/LC_MESSAGES"));
    QFile mo(QString::fromStdString(folder + "/" + code + "/LC_MESSAGES/default.mo"));
    // Opening creates an empty file, which is enough: the list goes by the path and does not need
    // a readable catalogue.
    ASSERT_TRUE(mo.open(QIODevice::WriteOnly));
  }
  // The menu is filled each time it is about to open, so catalogues added while the window is up
  // appear without a restart.
  emit menu->aboutToShow();
  ASSERT_EQ(2, menu->actions().size());
  EXPECT_EQ(QString::fromStdString(TLocalization::GetLanguageName("en")), menu->actions()[0]->text());
  // The code of the language is kept in the tool tip, apart from the caption, which shows its
  // name.
  EXPECT_EQ("lt", menu->actions()[1]->toolTip());
  menu->actions()[1]->trigger();
  EXPECT_EQ("lt", MvrParams()->Main().ActiveLanguage);
  ASSERT_EQ(1u, Answers.Messages.size());
  EXPECT_EQ("Please restart program to apply new language", Answers.Messages[0].Text);
  // The language changes at the next start only.
  EXPECT_NE("lt", TLocalization::CurrentLanguage());
  TLocalization::SetLocaleFolder(before);
}

TEST(Skins, DefaultAndTheStylesOfThisQt)
{
  // These tests have no fixture, so the application has to be brought up before styles and
  // palettes are used.
  TestApplication();
  TSkinManager skins;
  const std::vector<std::string> names = skins.SkinNames();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(DefaultSkinName, names.front());
  EXPECT_TRUE(skins.HasSkin("Fusion"));
  EXPECT_TRUE(skins.HasSkin("Fusion Dark"));
  const QString startStyle = QApplication::style()->name();
  // An unknown name is refused and the current skin stays as it was.
  EXPECT_FALSE(skins.SetSkin("Nonexistent"));
  EXPECT_EQ(DefaultSkinName, skins.CurrentSkin());
  ASSERT_TRUE(skins.SetSkin("Fusion Dark"));
  EXPECT_EQ("fusion", QApplication::style()->name().toLower());
  EXPECT_EQ(QColor(53, 53, 53), QApplication::palette().color(QPalette::Window));
  ASSERT_TRUE(skins.SetSkin(DefaultSkinName));
  // Choosing the default must bring back the style and the palette found at the start, since both
  // belong to the application and would carry over into later tests.
  EXPECT_EQ(startStyle, QApplication::style()->name());
  EXPECT_NE(QColor(53, 53, 53), QApplication::palette().color(QPalette::Window));
}

TEST(MessagePump, PostedMessagesReachTheirHooksFromTheLoop)
{
  TestApplication();
  // Works off messages still waiting from earlier tests before the hook is added.
  DispatchPostedMessages();
  QObject owner;
  StartMessagePump(&owner);
  int got = 0;
  const uint32_t message = RegisterWindowMessage("KandrivelPumpTest");
  const int hook = AddMessageHook([&](TMessage& m) {
    // A hook sees other messages too, so only the one registered here is counted.
    if (m.Msg == message)
      ++got;
  });
  BroadcastMessage(message, 0, 0);
  QElapsedTimer timer;
  timer.start();
  // A posted message arrives through the event loop, so the loop is run in short steps until it
  // does, for five seconds at most; a message that never comes fails the test instead of hanging
  // it.
  while (got == 0 && timer.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // The hook refers to the local counter and must be gone before the counter is.
  RemoveMessageHook(hook);
  EXPECT_EQ(1, got);
}

} // namespace

TEST_F(FormTest, TheFrameHostShowsTheKindOfTheBoxBeingEdited)
{
  TFrmKandrivel form;
  ASSERT_EQ(3, form.FrameHost()->AdapterCount());
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"aAddSys", "Система Box"}, {"aAddStandart", "Направляющие"}, {"aAddBoard", "Выдвижная полка"}};
  for (const auto& [action, tab] : cases) {
    Act(form, action);
    TFrmBoxParams* host = form.FrameHost();
    EXPECT_EQ(tab, host->tabText(host->currentIndex()).toStdString());
    ASSERT_NE(nullptr, host->ActiveAdapter());
    // The form was never shown, so visibility is asked relative to it: the frame would be seen if
    // the form were.
    EXPECT_TRUE(host->ActiveAdapter()->FrameCustom()->isVisibleTo(&form));
    SetGroove(form);
    Click(form, "ButtonSave");
    EXPECT_FALSE(form.IsEditing()) << tab;
    EXPECT_FALSE(host->EnabledBox());
  }
}

// Cancelling the only box empties the list and leaves no kind to show. The next box of the same
// kind must bring its page back, so both the frame and the page around it are checked.
TEST_F(FormTest, TheKindsPageComesBackAfterTheListWasEmpty)
{
  TFrmKandrivel form;
  Act(form, "aAddStandart");
  Click(form, "ButtonCancelEdit");
  ASSERT_EQ(0, form.Library().Count());
  Act(form, "aAddStandart");
  TFrmBoxParams* host = form.FrameHost();
  ASSERT_NE(nullptr, host->ActiveAdapter());
  EXPECT_TRUE(host->ActiveAdapter()->FrameCustom()->isVisibleTo(&form));
  EXPECT_TRUE(host->ActiveAdapter()->FrameCustom()->parentWidget()->isVisibleTo(&form));
}

TEST_F(FormTest, ASetupFileAddsItsDrawerTypeAsTheLastOne)
{
  TFrmKandrivel form;
  // A shelf put into the library directly makes it visible that the type from the file is placed
  // behind it and becomes the active one.
  form.Library().InsertBox(0, &TBoxParamsBoard::StaticClassInfo());
  Files.Answers.push_back(std::string(KD_TEST_DATA_DIR) + "/setup/standart.boxx");
  form.findChild<QAction*>("aAddFile")->trigger();
  ASSERT_EQ(form.Library().Count(), 2);
  EXPECT_EQ(&TBoxParamsStandart::StaticClassInfo(), &form.Library().Items(1).ClassInfo());
  EXPECT_EQ(form.Library().Items(1).Name, "Ящик 450");
  EXPECT_EQ(form.Library().ActiveIndex(), 1);
  EXPECT_FALSE(form.IsEditing()) << "taken as it is";
  EXPECT_EQ("2 / 2", Counter(form));

  // A file without a drawer type, and a cancelled choice, add nothing.
  form.AddBoxFromFile(Dir.filePath("old.box").toStdString());
  Files.Answers.push_back(std::nullopt);
  form.findChild<QAction*>("aAddFile")->trigger();
  EXPECT_EQ(form.Library().Count(), 2);
}

TEST_F(FormTest, TheFastenerBrowsersPreviewCanBeSwitchedOn)
{
  TFrmKandrivel form;
  bool browsed = false;
  bool previewEnabled = false;
  // Runs inside the browser's modal loop, so it must be set up before SelectFast, which returns
  // only after the browser has closed.
  QTimer::singleShot(0, [&] {
    auto* browser = qobject_cast<TFrmFastenerSelector*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, browser);
    browsed = true;
    for (auto* check : browser->findChildren<QCheckBox*>())
      if (check->text() == QStringLiteral("Просмотр"))
        previewEnabled = check->isEnabled();
    browser->reject();
  });
  // The browser is rejected, so no fastener comes back. The values captured by the timer are read
  // after this call, when the timer has certainly run.
  EXPECT_EQ(nullptr, form.FrameContext().SelectFast(nullptr, 0xFFFF));
  EXPECT_TRUE(browsed);
  EXPECT_TRUE(previewEnabled) << "the wizard gives its browser a preview";
}

TEST_F(FormTest, TheWindowFitsASmallScreenWithEveryKindInEditing)
{
  TFrmKandrivel form;
  form.show();
  for (const char* action : {"aAddSys", "aAddStandart", "aAddBoard"}) {
    Act(form, action);
    // Lets the layouts settle after the change of kind, so the size hints belong to the page now
    // shown.
    QApplication::processEvents();
    const QSize hint = form.sizeHint();
    const QSize least = form.minimumSizeHint();
    EXPECT_LE(hint.width(), 1366) << action;
    // The limit is 768 - 40 = 728 pixels. The preferred size, the least size and any fixed minimum
    // must all fit, for each kind of box.
    EXPECT_LE(hint.height(), 768 - 40) << action << ": room for a panel and the title bar";
    EXPECT_LE(least.width(), 1366) << action;
    EXPECT_LE(least.height(), 768 - 40) << action;
    EXPECT_LE(form.minimumHeight(), 768 - 40) << action;
    Click(form, "ButtonCancelEdit");
  }
}

TEST(WindowFrame, TheFrameIsKeptInsideTheScreensArea)
{
  const QRect area(0, 0, 1366, 738);
  struct TCase {
    QRect Frame, Inner, Expected;
  };
  // In the second case the frame moves down from -30 to 0, so the inner part starts at 30 and
  // keeps 738 - 30 - 4 = 704 of height, the 4 being the lower border. In the third the frame moves
  // right to 0 and its bottom is cut at 738, which leaves 738 - 40 - 4 = 694.
  const std::vector<TCase> cases = {
      // Fits: unchanged.
      {{100, 50, 760, 600}, {104, 80, 752, 566}, {104, 80, 752, 566}},
      // The inner part given the whole height: the title bar lay above the screen.
      {{309, -30, 760, 768}, {313, 0, 752, 734}, {313, 30, 752, 704}},
      // Off to the left and too tall.
      {{-50, 10, 760, 900}, {-46, 40, 752, 866}, {4, 40, 752, 694}},
      // No frame at all.
      {{0, 0, 752, 738}, {0, 0, 752, 738}, {0, 0, 752, 738}},
  };
  for (const TCase& c : cases) {
    const QRect inner = FitFrameIntoArea(c.Frame, c.Inner, area);
    EXPECT_EQ(c.Expected, inner) << c.Frame.x() << "," << c.Frame.y();
    // Builds the frame around the result again with the margins the case began with, to show that
    // the title bar and borders lie inside the area too.
    const QRect frame = inner.adjusted(c.Frame.left() - c.Inner.left(), c.Frame.top() - c.Inner.top(),
                                       c.Frame.right() - c.Inner.right(), c.Frame.bottom() - c.Inner.bottom());
    EXPECT_TRUE(area.contains(frame)) << c.Frame.x() << "," << c.Frame.y();
  }
}

TEST_F(FormTest, TheLanguageMenuOffersEnglishAndTheWindowSpeaksIt)
{
  const std::string before = TLocalization::LocaleFolder();
  // Uses the catalogues built next to the program, so the test covers the translations themselves
  // and not a sample.
  TLocalization::SetLocaleFolder(std::filesystem::path(KD_KANDRIVEL_PROGRAM).parent_path().string() + "/locale");
  std::vector<std::string> codes;
  TLocalization::GetLanguageList(codes);
  EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), "en")) << "built beside the program";
  TLocalization::SetLanguage("en");
  EXPECT_EQ("Cancel", TranslateText("Отмена"));
  EXPECT_EQ("Box library /tmp/x.bbb not found", TranslateFmt("Библиотека ящиков %s не найдена", "/tmp/x.bbb"));
  TMvrParams own("", false);
  // The language is set both here and in the translator above, so the window finds the same choice
  // in its settings as is in use.
  own.Main().ActiveLanguage = "en";
  SetMvrParams(&own);
  {
    TFrmKandrivel form;
    QStringList menus;
    for (QAction* action : form.menuBar()->actions())
      menus << action->text();
    // Accepts the caption with or without the mark of its access key.
    EXPECT_TRUE(menus.contains(QStringLiteral("File")) || menus.contains(QStringLiteral("&File")))
        << menus.join(",").toStdString();
  }
  SetMvrParams(nullptr);
  // The language is shared by the process, and the other tests expect Russian texts.
  TLocalization::SetLanguage("ru");
  TLocalization::SetLocaleFolder(before);
  EXPECT_EQ("Отмена", TranslateText("Отмена"));
}

// The program ships Russian beside English, so that a user who chose English can come
// back; the texts the program writes in English have Russian entries.
TEST_F(FormTest, RussianCanBeChosenAgainAfterEnglish)
{
  const std::string before = TLocalization::LocaleFolder();
  TLocalization::SetLocaleFolder(std::filesystem::path(KD_KANDRIVEL_PROGRAM).parent_path().string() + "/locale");
  TMvrParams own("", false);
  own.Main().ActiveLanguage = "en";
  SetMvrParams(&own);
  TLocalization::SetLanguage("en");
  {
    TFrmKandrivel form;
    auto* menu = form.findChild<QMenu*>("ItemLanguages");
    ASSERT_TRUE(menu);
    emit menu->aboutToShow();
    QStringList names;
    QAction* russian = nullptr;
    for (QAction* action : menu->actions()) {
      names << action->text();
      // Found by its code, since the caption is itself a text that is checked below.
      if (action->toolTip() == QLatin1String("ru"))
        russian = action;
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Русский"))) << names.join(",").toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("English"))) << names.join(",").toStdString();
    ASSERT_NE(nullptr, russian);
    russian->trigger();
    // The choice goes into the registered settings at once, while the texts stay English until the
    // language is switched.
    EXPECT_EQ("ru", own.Main().ActiveLanguage);
    ASSERT_EQ(1u, Answers.Messages.size());
    EXPECT_EQ("Please restart program to apply new language", Answers.Messages[0].Text) << "said in English still";
  }
  TLocalization::SetLanguage("ru");
  EXPECT_EQ("Перезапустите программу, чтобы применить новый язык",
            TranslateText("Please restart program to apply new language"));
  EXPECT_EQ("Не найдена папка данных программы", TranslateText("Can not find application data directory"));
  EXPECT_EQ("Отмена", TranslateText("Отмена"));
  SetMvrParams(nullptr);
  TLocalization::SetLocaleFolder(before);
}

// A setup file that cannot be read, or holds no drawer type, is named in a message and
// adds nothing.
TEST_F(FormTest, ASetupFileThatGivesNoDrawerTypeIsReported)
{
  TFrmKandrivel form;
  const std::string cut = Path("cut.boxx");
  {
    QFile in(QString::fromStdString(std::string(KD_TEST_DATA_DIR) + "/setup/standart.boxx"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    QFile out(QString::fromStdString(cut));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Half of a valid setup file: it begins correctly and breaks off, unlike the empty file below.
    out.write(bytes.left(bytes.size() / 2));
  }
  const std::string empty = Path("empty.boxx");
  // The unnamed file object creates the file and closes it again at the end of the statement.
  QFile(QString::fromStdString(empty)).open(QIODevice::WriteOnly);
  const std::string typeless = Path("typeless.boxx");
  {
    TXBSDoc doc;
    doc.WriteInteger("Version", 1);
    // A readable document with setup parameters but no drawer type in it, so the reading succeeds
    // and the search for the type is what fails.
    doc.FindOrCreate("SetupParams")->WriteInteger("BoxCount", 2);
    doc.SaveToFile(typeless);
  }
  for (const std::string& file : {cut, empty, typeless, Path("legacy.box")}) {
    if (file == Path("legacy.box"))
      QFile(QString::fromStdString(file)).open(QIODevice::WriteOnly);
    Answers.Messages.clear();
    form.AddBoxFromFile(file);
    // One message per file: a failure must be told neither twice nor not at all.
    ASSERT_EQ(Answers.Messages.size(), 1u) << file;
    EXPECT_NE(Answers.Messages[0].Text.find(file), std::string::npos) << Answers.Messages[0].Text;
    EXPECT_EQ(form.Library().Count(), 0) << file;
  }
}

namespace {

// Stands in for the program launcher during its lifetime: it records each request, reports success
// without starting anything, and puts the former launcher back when destroyed.
class TRecordingLauncher : public IProgramLauncher {
public:
  TRecordingLauncher() : FPrevious(SetProgramLauncher(this)) {}
  ~TRecordingLauncher() override { SetProgramLauncher(FPrevious); }
  int Launch(const TLaunchRequest& Request) override
  {
    Requests.push_back(Request);
    return LaunchOk;
  }
  std::vector<TLaunchRequest> Requests;

private:
  IProgramLauncher* FPrevious;
};

} // namespace

TEST_F(FormTest, TheHostPrintsASheetWithTheSettingsProgram)
{
  TRecordingLauncher launcher;
  TFrmKandrivel form;
  ASSERT_TRUE(MvrParams());
  EXPECT_EQ(MvrParams()->Drawing().PrintProgram, "Print10");
  // The window registers itself as the program's main form, so code that knows only the interface
  // reaches this window.
  ASSERT_EQ(MainFormInterface().get(), static_cast<IMainForm*>(&form));
  EXPECT_TRUE(MainFormInterface()->PrintSheetFile("/tmp/a sheet \"1\".ldw"));
  ASSERT_EQ(launcher.Requests.size(), 1u);
  // A bare program name is looked for in the program's own folder; the full path set further down
  // is used unchanged.
  EXPECT_EQ(launcher.Requests[0].Program, MvrParams()->Paths().EXEDir() + "Print10");
  // The file name stays one argument with its spaces and quotes as they are, so nothing is split
  // or escaped on the way to the launcher.
  EXPECT_EQ(launcher.Requests[0].Arguments, (std::vector<std::string>{"/tmp/a sheet \"1\".ldw"}));
  MvrParams()->Drawing().PrintProgram = "/opt/print/lp-sheet";
  EXPECT_TRUE(form.PrintSheetFile("b.ldw"));
  ASSERT_EQ(launcher.Requests.size(), 2u);
  EXPECT_EQ(launcher.Requests[1].Program, "/opt/print/lp-sheet");
}
