// A new user on a fresh install (xvfb-run): the installed program started with an
// empty home fills its settings folder with the shipped catalogue and groove presets;
// on that folder the wizard, driven through its widgets, builds a standard drawer with
// its bottom in a groove chosen from the presets, a drawer on a metal system and a
// pull-out shelf, their fasteners named from the catalogue, shows each in the
// preview, saves the library and opens it again.
#include "app/ClosedLibraries.h"
#include "app/FormChooseMaterial.h"
#include "app/FormKandrivel.h"
#include "app/frames/CutParamsForm.h"
#include "app/frames/GuideRailsFrame.h"
#include "app/frames/StandartFrame.h"
#include "app/preview/FormBoxPreview.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/GLTestSupport.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxesLibrary.h"
#include "fastenerlib/ParamFastColumns.h"
#include "fastenerlib/widgets/FastenerSelector.h"
#include "fastenerlib/widgets/ParamFastEditor.h"
#include "fastenerlib/widgets/ParamStringGrid.h"
#include "furniture/ParamFastener.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "services/DialogAnswerer.h"
#include "settings/FileDialogKinds.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"
#include "view3d/Control3D.h"
#include "view3d/GLControl.h"
#include "widgets/QtText.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

// Runs during static initialisation, ahead of main, so both settings are in place before a Qt
// application is created. A platform chosen by the caller is kept; otherwise a set DISPLAY selects
// xcb.
[[maybe_unused]] const bool Prepared = [] {
  PrepareGLControls();
  if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  return true;
}();

// A file that cannot be opened gives empty bytes, not a failure.
QByteArray FileBytes(const QString& FileName)
{
  QFile f(FileName);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The platform's libraries installed while they live, asking in their windows.
class TInstalledLibraries {
public:
  // SetMakerLibraries hands back the set it replaces, which is kept and put back at the end, so
  // nested installations must end in reverse order.
  TInstalledLibraries() { FPrevious = SetMakerLibraries(&Libraries); }
  ~TInstalledLibraries() { SetMakerLibraries(FPrevious); }
  // A copy would put the previous libraries back a second time, hence no copying.
  TInstalledLibraries(const TInstalledLibraries&) = delete;
  TInstalledLibraries& operator=(const TInstalledLibraries&) = delete;
  TPlatformMakerLibraries Libraries;

private:
  IMakerLibraries* FPrevious;
};

// Once the catalogue's window is up, its first line holding Part is chosen with OK.
void PickInCatalogue(const QString& Part, bool& Picked)
{
  // Must be called before whatever opens the window: a modal window blocks its opener, and this
  // timer then fires inside the window's own event loop. Part is copied, but Picked is held by
  // reference and has to live until the timer has run.
  QTimer::singleShot(0, [Part, &Picked] {
    auto* window = qobject_cast<TFormChooseMaterial*>(QApplication::activeModalWidget());
    if (!window) {
      ADD_FAILURE() << "no catalogue window";
      return;
    }
    const auto found = window->ListMaterials->findItems(Part, Qt::MatchContains);
    if (found.isEmpty()) {
      ADD_FAILURE() << "the catalogue offers no " << FromQt(Part);
      // The window is closed on failure too, otherwise its modal loop would never return to the
      // test.
      window->reject();
      return;
    }
    window->ListMaterials->setCurrentItem(found[0]);
    window->Buttons->button(QDialogButtonBox::Ok)->click();
    Picked = true;
  });
}

class FreshInstallGLTest : public TWithApplication, public ::testing::Test {
protected:
  // Installs the real build into a temporary prefix, so the test sees the files as a user gets
  // them. An empty home and a runtime folder are made beside it.
  void SetUp() override
  {
    RegisterFurnitureClasses();
    ASSERT_TRUE(Dir.isValid());
    Prefix = Dir.filePath("prefix");
    Home = Dir.filePath("home");
    QDir().mkpath(Home);
    QDir().mkpath(Dir.filePath("run"));
    QProcess install;
    install.start(QStringLiteral("cmake"), {"--install", QStringLiteral(KD_BUILD_DIR), "--prefix", Prefix});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(0, install.exitCode()) << install.readAllStandardError().toStdString();
    // Clears the current parameters, so those found after the form is built are not left over from
    // another test; the old ones return in TearDown.
    FPreviousParams = SetMvrParams(nullptr);
  }
  // Undoes the process-wide settings, as later tests in this process must not point into Dir,
  // which is deleted with the fixture.
  void TearDown() override
  {
    ClearDialogProperties();
    SetMvrParams(FPreviousParams);
    SetSettingsFolder("");
    SetProgramFolder("");
  }

  // Creates a group of Kind in the open browser and, in its editor, one fastener with
  // sizes Base, Base + 1, ... named from the catalogue by Item; then selects it.
  static void CreateNamedFastener(TFrmFastenerSelector& Browser, TParamFastType Kind, const std::string& Group,
                                  const QString& Item, TDialogAnswerer& Dialogs, double Base)
  {
    QAction* create = nullptr;
    // The menu's actions carry their fastener kind as data, so the entry is found without relying
    // on its text.
    for (QAction* action : Browser.CreateAction()->menu()->actions())
      if (action->data().toInt() == Kind)
        create = action;
    ASSERT_NE(nullptr, create) << "no new group of kind " << Kind;
    // The answer is queued first, because triggering the action asks for the group's name.
    Dialogs.AnswerInput(Group);
    create->trigger();
    QTreeWidgetItem* groupItem = Browser.FindItem(Group);
    ASSERT_NE(nullptr, groupItem) << Group;
    Browser.SelectItem(groupItem);
    bool picked = false;
    bool edited = false;
    // Armed here but run inside the editor's modal loop, which the ParamsAction trigger below
    // starts. Capturing by reference works because that trigger returns only after the editor has
    // closed, while these locals still exist.
    QTimer::singleShot(0, [&] {
      auto* editor = qobject_cast<TFormParamFastEditor*>(QApplication::activeModalWidget());
      if (!editor) {
        ADD_FAILURE() << "no group editor";
        return;
      }
      TParamStringGrid* grid = editor->Grid();
      // Row 0 holds the headers, so fewer than two rows means there is no fastener row yet and one
      // is added through the button.
      if (grid->rowCount() < 2)
        for (QPushButton* button : editor->findChildren<QPushButton*>())
          if (button->text() == QStringLiteral("Добавить"))
            button->click();
      if (grid->rowCount() < 2) {
        ADD_FAILURE() << "the new group has no row to fill";
        editor->reject();
        return;
      }
      // Columns without a field are skipped and use up no number: with Base 4 the fields before
      // the name column get 4, 5, 6 and so on.
      double v = Base;
      for (int col = 1; col < editor->NameColumn(); ++col)
        if (!editor->Columns()[static_cast<size_t>(col)].Field.empty())
          grid->SetCell(col, 1, std::to_string(static_cast<int>(v++)));
      grid->setCurrentCell(1, editor->NameColumn());
      // Armed before the click below, which opens the catalogue as a second modal window on top of
      // the editor.
      PickInCatalogue(Item, picked);
      editor->EditButton(editor->NameColumn())->click();
      edited = true;
      // The caption is accepted in Cyrillic or in Latin letters, which look alike but compare
      // unequal.
      for (QPushButton* button : editor->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("ОК") || button->text() == QStringLiteral("OK"))
          button->click();
      // An editor still visible after OK has not taken the fastener; it is rejected so that the
      // trigger outside can return.
      if (editor->isVisible()) {
        ADD_FAILURE() << "the group editor refused its fastener";
        editor->reject();
      }
    });
    Browser.ParamsAction()->trigger();
    // Both flags are needed, since a timer that never met its window would otherwise go unnoticed.
    ASSERT_TRUE(edited);
    ASSERT_TRUE(picked);
    // Looked up afresh, so nothing depends on the item having survived the editor.
    groupItem = Browser.FindItem(Group);
    ASSERT_NE(nullptr, groupItem);
    Browser.Tree()->expandItem(groupItem);
    ASSERT_GE(groupItem->childCount(), 1) << "the group holds its new fastener";
    Browser.SelectItem(groupItem->child(0));
  }

  // Answers the next fastener browser: a new group of Kind with a fastener named from
  // the catalogue, chosen with OK; or, when the group exists, its fastener.
  void ChooseInBrowser(TParamFastType Kind, const std::string& Group, const QString& Item, double Base)
  {
    // The arguments are copied, because this function returns before the timer fires in the
    // browser's event loop.
    QTimer::singleShot(0, [=, this] {
      auto* browser = qobject_cast<TFrmFastenerSelector*>(QApplication::activeModalWidget());
      if (!browser) {
        ADD_FAILURE() << "no browser";
        return;
      }
      QTreeWidgetItem* group = browser->FindItem(Group);
      // The first drawer creates the group and the later ones find it there, so Item and Base
      // count only on the first call for a group.
      if (group) {
        browser->Tree()->expandItem(group);
        if (group->childCount() > 0)
          browser->SelectItem(group->child(0));
      } else {
        CreateNamedFastener(*browser, Kind, Group, Item, Dialogs, Base);
      }
      // A browser with nothing to accept is closed, so that the double click which opened it can
      // return.
      if (!browser->OkButton()->isEnabled()) {
        ADD_FAILURE() << "nothing to choose in the browser";
        browser->reject();
        return;
      }
      browser->OkButton()->click();
    });
  }

  QTemporaryDir Dir;
  QString Prefix;
  QString Home;
  // Supplies the queued answers for names and folders, and collects the messages that the test
  // turns into failures.
  TDialogAnswerer Dialogs;
  // Supplies the file names for saving and opening the library.
  TQueuedFileDialogs Files;

private:
  TMvrParams* FPreviousParams = nullptr;
};

} // namespace

TEST_F(FreshInstallGLTest, ANewUserBuildsEveryKindOfDrawerAndSavesTheLibrary)
{
  if (!TFormPreviewBox::OpenGLAvailable())
    GTEST_SKIP() << "no OpenGL on this display";

  // The installed program, started with an empty home, fills its settings folder.
  const QString settings = Home + "/.config/" + ProgramSubFolder + "/";
  {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program gets the temporary home. XDG_CONFIG_HOME is removed because it would take
    // precedence over the .config folder under HOME, where the files are looked for. The offscreen
    // platform keeps its window off the test's display.
    env.insert("HOME", Home);
    env.remove("XDG_CONFIG_HOME");
    env.insert("XDG_RUNTIME_DIR", Dir.filePath("run"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(Prefix + "/bin/kandrivel", {"/nologo"});
    ASSERT_TRUE(program.waitForStarted(20000));
    // The program does not end by itself here, so the two files are polled for. It is killed and
    // waited for before the result is asserted, whichever way the polling ended.
    const bool filled = WaitFor([&] {
      return QFile::exists(settings + MaterialCatalogueFileName) && QFile::exists(settings + CutEdgeFileName);
    });
    program.kill();
    program.waitForFinished(20000);
    ASSERT_TRUE(filled) << "the settings folder " << settings.toStdString() << " got no catalogue";
  }
  for (const char* name : {MaterialCatalogueFileName, CutEdgeFileName})
    EXPECT_EQ(FileBytes(Prefix + "/share/kandrivel/" + name), FileBytes(settings + name)) << name;

  // The wizard on that settings folder and the installed program's folder.
  SetSettingsFolder(settings.toStdString());
  SetProgramFolder((Prefix + "/lib/kandrivel/").toStdString());
  TInstalledLibraries libraries;
  const std::string fastFolder = Dir.filePath("fasteners").toStdString();
  QDir().mkpath(QString::fromStdString(fastFolder));

  // Built after the folders and libraries are set, since its parameters must come from that
  // settings folder, and destroyed before the libraries are put back.
  TFrmKandrivel Form;
  ASSERT_NE(nullptr, MvrParams());
  // Plain concatenation, so the settings path has to keep its closing slash.
  EXPECT_EQ(settings.toStdString() + "Settings.xml", MvrParams()->FileName());
  // Queued before the action, which asks for the folder.
  Dialogs.AnswerDirectory(fastFolder);
  Form.findChild<QAction*>("aChangeFastDir")->trigger();
  Form.show();
  ASSERT_TRUE(WaitFor([&] { return Form.PreviewForm() != nullptr; })) << "the preview opens with the window";
  TFormPreviewBox* Preview = Form.PreviewForm();
  // Drawing needs both a rendering context and a window the system has exposed, and both may come
  // some time after show().
  ASSERT_TRUE(WaitFor([&] {
    return Preview->Control()->RCAvailable() && Preview->windowHandle() && Preview->windowHandle()->isExposed();
  })) << "no OpenGL context on this display";

  const std::string screwGroup = "Саморезы из каталога";
  struct TCase {
    const char* Action;
    const char* Name;
  };
  const TCase cases[] = {{"aAddStandart", "Стандартный с дном в пазу"}, {"aAddSys", "На металлической системе"},
                         {"aAddBoard", "Выдвижная полка"}};
  // Set while the standard drawer is made and compared again once the library has been reopened.
  std::string chosenGroove;
  // Each kind goes the whole way: start the edit, choose fasteners, apply, wait for the preview,
  // save. Saving has to end the edit before the next action starts another.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Form.findChild<QAction*>(c.Action)->trigger();
    ASSERT_TRUE(Form.IsEditing());
    TBoxesFrameAdapter* adapter = Form.FrameHost()->ActiveAdapter();
    ASSERT_NE(nullptr, adapter);
    TFrmBoxGuideRails* rails = adapter->FrameBoxesGuideRails();
    ASSERT_NE(nullptr, rails);

    // The rail's screw: named from the catalogue in a group of its own the first time.
    ChooseInBrowser(pftScrew, screwGroup, QStringLiteral("Саморез 4×16"), 4);
    // The grid's signal is emitted directly in place of a mouse double click; its handler opens
    // the browser that the timer set above answers.
    emit rails->StringGridRailNicheFast->cellDoubleClicked(0, 0);
    ASSERT_NE(nullptr, rails->FastGuideRailsNiche());
    // Name and article are joined by a carriage return, so this also proves that the article came
    // from the catalogue.
    EXPECT_EQ("Саморез 4×16\rSR-4-16", rails->FastGuideRailsNiche()->Name());

    if (auto* standardAdapter = dynamic_cast<TBoxesFrameAdapterStandart*>(adapter)) {
      TFrmBoxParamsStandart* standard = standardAdapter->Frame();
      // The bottom lies in grooves all round: its groove is chosen from the presets.
      standard->RBBottomType.at(0)->click();
      // The choose button must be enabled after the click on the bottom type, or the click on it
      // below would do nothing.
      ASSERT_TRUE(standard->ButtonBoxCutChoose->isEnabled());
      // Set before the button is clicked, because the chooser is modal and the click returns only
      // when it has closed.
      QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<TFrmCutParams*>(QApplication::activeModalWidget());
        if (!chooser) {
          ADD_FAILURE() << "no groove chooser";
          return;
        }
        if (chooser->ActiveCuts().empty()) {
          ADD_FAILURE() << "the chooser offers no groove";
          chooser->reject();
          return;
        }
        // Row 0 of the list is taken to be ActiveCuts()[0], whose name is noted before OK closes
        // the chooser.
        chooser->VTCutList->setCurrentCell(0, cttName);
        chosenGroove = chooser->ActiveCuts()[0]->Name();
        chooser->ButtonOK->click();
      });
      standard->ButtonBoxCutChoose->click();
      EXPECT_FALSE(chosenGroove.empty());
      EXPECT_EQ(QString::fromStdString(chosenGroove), standard->LabelBoxCutName->text());
      // The extra dowels: a dowel named from the catalogue.
      ChooseInBrowser(pftPin, "Шканты из каталога", QStringLiteral("Шкант 8×30"), 8);
      emit standard->StringGridShkantKrep->cellDoubleClicked(0, 0);
      ASSERT_NE(nullptr, standard->StringGridShkantKrep->item(1, 0)); // below its headers
      EXPECT_EQ(QStringLiteral("Шкант 8×30"), standard->StringGridShkantKrep->item(1, 0)->text());
    }

    Form.findChild<QLineEdit*>("EditBoxName")->setText(QString::fromUtf8(c.Name));
    // Taken before Apply, so that the wait below cannot be satisfied by the picture of the
    // previous drawer.
    const int shown = Preview->ShownCount();
    Form.findChild<QPushButton*>("ButtonApply")->click();
    for (const auto& m : Dialogs.Messages)
      ADD_FAILURE() << m.Text;
    // Cleared so that a message already reported is not counted again for the next kind.
    Dialogs.Messages.clear();
    // No build still running and a higher count together mean that the new drawer is on show.
    ASSERT_TRUE(WaitFor([&] { return Preview->RunningCount() == 0 && Preview->ShownCount() > shown; }));
    EXPECT_GT(Preview->Control()->DS()->Model()->Count(), 0) << "the preview shows the drawer built";
    Form.findChild<QPushButton*>("ButtonSave")->click();
    EXPECT_FALSE(Form.IsEditing());
  }
  ASSERT_EQ(3, Form.Library().Count());

  const std::string file = Dir.filePath("Мои ящики.bbb").toStdString();
  Files.Answers.push_back(file);
  Form.findChild<QAction*>("aSaveLib")->trigger();
  ASSERT_EQ(file, Form.LibraryFileName());
  EXPECT_FALSE(Form.Library().IsChanged);

  // Opened again: the three types as they were made.
  Form.findChild<QAction*>("aNewLib")->trigger();
  // The library has to be empty first, so that the three types counted later can only come from
  // the file.
  ASSERT_EQ(0, Form.Library().Count());
  Files.Answers.push_back(file);
  Form.findChild<QAction*>("aOpenLib")->trigger();
  ASSERT_EQ(3, Form.Library().Count());
  for (const TCase& c : cases) {
    const TBoxParamsCustom* found = nullptr;
    // Searched by name, so the order in which the file gives the types back does not matter.
    for (int i = 0; i < Form.Library().Count(); ++i)
      if (Form.Library().Items(i).Name == c.Name)
        found = &Form.Library().Items(i);
    ASSERT_NE(nullptr, found) << c.Name;
    ASSERT_NE(nullptr, found->Fasts().GuideRails()) << c.Name;
    EXPECT_EQ("Саморез 4×16\rSR-4-16", found->Fasts().GuideRails()->Name());
    // Only the standard drawer was given a groove and extra dowels, so the other two kinds skip
    // these checks.
    if (auto* standard = dynamic_cast<const TBoxParamsStandart*>(found)) {
      EXPECT_EQ(chosenGroove, standard->CutForBottom().Name());
      EXPECT_GT(standard->CutForBottom().Width(), 0);
      ASSERT_NE(nullptr, standard->Fasts().Additional());
      EXPECT_EQ("Шкант 8×30\rSH-8-30", standard->Fasts().Additional()->Name());
    }
  }
  // Catches messages raised while saving and reopening, after the loop's last clearing.
  for (const auto& m : Dialogs.Messages)
    ADD_FAILURE() << m.Text;
  Form.findChild<QAction*>("aPreview")->trigger();
  // close() gives false when the form refuses to close, so the saved library must not hold it
  // open.
  EXPECT_TRUE(Form.close());
}
