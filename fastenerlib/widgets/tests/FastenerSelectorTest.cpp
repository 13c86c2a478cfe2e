// The library browser on a library of its own: tabs filtered by the caller's kinds, the
// tree in natural order, a fastener chosen and returned (and remembered), groups
// created, renamed and deleted with duplicate names refused (while a file that already
// holds duplicates still loads them all), the library exported and
// imported, and a group edited through its editor.
#include "fastenerlib/widgets/FastenerSelector.h"
#include "fastenerlib/widgets/ParamFastEditor.h"
#include "fastenerlib/widgets/ParamStringGrid.h"
#include "fastenerlib/widgets/SchemeEditor.h"
#include "fastenerlib/widgets/tests/QtApp.h"

#include "fastenerlib/tests/TestFolder.h"
#include "furniture/FurnitureInfo.h"
#include "furniture/InstallationScheme.h"
#include "furniture/ModelFile.h"
#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamFastenerLibrary.h"
#include "services/DialogAnswerer.h"
#include "settings/DigitsText.h"
#include "settings/FileDialogKinds.h"
#include "settings/MvrParams.h"
#include "settings/tests/AnsweringFileDialogs.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The filters are bit masks, one bit for each kind, so they are joined with | and a kind is taken
// out with & ~.
constexpr TParamFastFilter Screws = ParamFastFilterOf(pftScrew);
constexpr TParamFastFilter ScrewsAndPins = Screws | ParamFastFilterOf(pftPin);
constexpr TParamFastFilter OnlyJoint = ParamFastFilterOf(pftJoint);
constexpr TParamFastFilter AllButNone = AllParamFastFilter & ~ParamFastFilterOf(pftNone);

using TFakeFileDialogs = TAnsweringFileDialogs;

// A binary model file whose header carries the article and the datum mode.
void WriteBinaryModel(const std::string& FileName, const std::string& Name, int DatumMode)
{
  // No designer is attached: the browser tests need just the article's name and datum mode, not a
  // model.
  TXBS3DFile file(nullptr);
  file.WriteHeader();
  TXBSNode* article = file.ArticleNode();
  article->WriteString("Name", Name);
  article->WriteInteger("DatumMode", DatumMode);
  file.SaveToFile(FileName);
}

// Group must be of kind pftScrew. AddNew makes an item of the group's own kind, and for another
// kind the cast would give null, which the next line dereferences.
TScrewFastener* AddScrew(TParamFastGroup& Group, const std::string& Name, double D)
{
  auto* screw = dynamic_cast<TScrewFastener*>(Group.AddNew());
  screw->SetName(Name);
  screw->d1 = D;
  screw->h = 50;
  return screw;
}

// Each test gets a folder with its own library of three groups: three screws, one pin and one
// scheme. The counts expected below start from these. Browsers work on the shared cache of
// Context, while Reloaded reads the file, so a test can tell a change on screen from one that was
// written.
class FastenerSelectorTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    EnsureQtApplication();
    fs::create_directories(Folder / "fast");
    fs::create_directories(Folder / "frag");
    TParamFastDB db(FurnitureFastenerFactory());
    db.Clear();
    TParamFastGroup* screws = db.AddGroup(pftScrew, "Евровинты");
    // The names are picked for the sorting test: they differ in letter case and in the number of
    // digits. The third has a carriage return, which separates the name from the code "7x50".
    AddScrew(*screws, "Винт 10", 10);
    AddScrew(*screws, "винт 2", 2);
    AddScrew(*screws, "Конфирмат\r7x50", 7);
    auto* pin = dynamic_cast<TPinFastener*>(db.AddGroup(pftPin, "Шканты")->AddNew());
    pin->SetName("Шкант 8x30");
    pin->d = 8;
    pin->h = 30;
    TParamFastGroup* schemes = db.AddGroup(pftJoint, "Схемы стыков");
    schemes->AddNew()->SetName("Стык");
    db.SaveToFile(LibraryFile());

    Params = std::make_unique<TMvrParams>("", false);
    Params->Paths().FAST.SetPath(Folder / "fast/");
    Params->Paths().FRW.SetPath(Folder / "frag/");
    // The global gets a bare pointer while Params keeps the ownership, so TearDown has to reset it
    // before the fixture is destroyed.
    SetMvrParams(Params.get());
    ClearDialogProperties();
    // Files is a member of the fixture, so the runner in use before is kept and put back in
    // TearDown; otherwise the global would point to a destroyed object.
    PreviousRunner = SetFileDialogRunner(&Files);
  }
  void TearDown() override
  {
    SetFileDialogRunner(PreviousRunner);
    ClearDialogProperties();
    SetMvrParams(nullptr);
  }

  std::string LibraryFile() const { return Folder / "fast/Fasteners.config"; }
  // The library as the file holds it now.
  std::unique_ptr<TParamFastDB> Reloaded() const
  {
    // Each call loads a new library that owns its groups. A group found through a temporary result
    // is gone at the end of that statement, so tests that go on using one keep the library in a
    // variable.
    auto db = std::make_unique<TParamFastDB>(FurnitureFastenerFactory());
    db->LoadFromFile(LibraryFile());
    return db;
  }
  // Lists the direct children in the order shown, first column only. Pass invisibleRootItem() to
  // get the top level.
  static std::vector<std::string> Texts(const QTreeWidgetItem* Parent)
  {
    std::vector<std::string> texts;
    for (int i = 0; i < Parent->childCount(); ++i)
      texts.push_back(Parent->child(i)->text(0).toStdString());
    return texts;
  }
  std::unique_ptr<TFrmFastenerSelector> Browser(TFastFilter Filter, TParamFastFilter ParamFilter,
                                                const std::string& ActiveFile = "")
  {
    // The browser is built but not shown, and tests call its methods directly. Browsers made here
    // share one cache, so a change made through one reaches the others.
    return std::make_unique<TFrmFastenerSelector>(Context, Context.SharedCache(), Filter, ParamFilter, ActiveFile);
  }

  // Declared first and so destroyed last, after the members that may still refer to paths in it.
  TTestFolder Folder;
  std::unique_ptr<TMvrParams> Params;
  TFakeFileDialogs Files;
  IFileDialogRunner* PreviousRunner = nullptr;
  TDialogAnswerer Dialogs;
  TFastenerSelectorContext Context;
};

// Runs Body on the browser once it is shown modally.
void OnBrowser(std::function<void(TFrmFastenerSelector&)> Body)
{
  // Call this before the modal call: the timer fires once the dialog's event loop runs. Body is
  // copied because this function has returned by then, and it has to close the form, or the modal
  // call does not return. Locals captured by reference stay valid, since the test is blocked in
  // that call meanwhile.
  QTimer::singleShot(0, [Body] {
    auto* form = qobject_cast<TFrmFastenerSelector*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    Body(*form);
  });
}

} // namespace

TEST_F(FastenerSelectorTest, TabsAndGroupsFollowTheCallersKinds)
{
  // The first filter is for model files and the second for library kinds. With 0 for files,
  // neither the file tab nor the fragment tab is offered.
  auto params = Browser(0, ScrewsAndPins);
  EXPECT_TRUE(params->TabVisible(vgtParams));
  EXPECT_FALSE(params->TabVisible(vgtFiles));
  EXPECT_FALSE(params->TabVisible(vgtFragments));
  EXPECT_FALSE(params->TabVisible(vgtSchemes));
  EXPECT_EQ(params->ActiveGroupType(), vgtParams);
  EXPECT_EQ(Texts(params->Tree()->invisibleRootItem()), (std::vector<std::string>{"Евровинты", "Шканты"}));
  // The kinds come pin first while the tree lists the screws first: the kinds keep an order of
  // their own and do not follow the group names.
  EXPECT_EQ(params->VisibleNewGroupKinds(), (std::vector<TParamFastType>{pftPin, pftScrew}));
  EXPECT_FALSE(params->OkButton()->isEnabled());

  auto schemes = Browser(0, OnlyJoint);
  EXPECT_EQ(schemes->ActiveGroupType(), vgtSchemes);
  EXPECT_FALSE(schemes->TabVisible(vgtParams));
  EXPECT_EQ(Texts(schemes->Tree()->invisibleRootItem()), (std::vector<std::string>{"Схемы стыков"}));
  EXPECT_EQ(schemes->VisibleNewGroupKinds(), (std::vector<TParamFastType>{pftJoint}));
  EXPECT_FALSE(schemes->ImportAction()->isVisible());
  EXPECT_TRUE(schemes->RenameAction()->isVisible());
}

TEST_F(FastenerSelectorTest, TreeIsInNaturalOrderAndTheSelectionGivesPathAndCode)
{
  auto browser = Browser(0, Screws);
  QTreeWidgetItem* group = browser->Tree()->topLevelItem(0);
  ASSERT_NE(group, nullptr);
  group->setExpanded(true);
  const std::string named = FormatMaterialName("Конфирмат\r7x50");
  // Numbers compare by value and letter case is ignored. By character codes "Винт 10" would come
  // first and "винт 2" last, since small Cyrillic letters follow the capitals.
  EXPECT_EQ(Texts(group), (std::vector<std::string>{"винт 2", "Винт 10", named}));

  // A group and a fastener enable opposite actions: a group can be renamed but not chosen, a
  // fastener can be chosen but not renamed here.
  browser->SelectItem(group);
  EXPECT_TRUE(browser->ActiveFile().empty());
  EXPECT_FALSE(browser->OkButton()->isEnabled());
  EXPECT_TRUE(browser->RenameAction()->isEnabled());

  browser->SelectItem(group->child(2));
  // The path uses the name as formatted for display, the code is the part after the carriage
  // return, and the fastener itself keeps the raw name with the return in it.
  EXPECT_EQ(browser->ActiveFile(), "Евровинты\\" + named);
  EXPECT_EQ(browser->Code(), "7x50");
  ASSERT_NE(browser->ParamFastener(), nullptr);
  EXPECT_EQ(browser->ParamFastener()->Name(), "Конфирмат\r7x50");
  EXPECT_TRUE(browser->OkButton()->isEnabled());
  EXPECT_FALSE(browser->RenameAction()->isEnabled());
}

TEST_F(FastenerSelectorTest, ChosenFastenerIsReturnedAndRemembered)
{
  OnBrowser([](TFrmFastenerSelector& form) {
    QTreeWidgetItem* item = form.FindItem("Евровинты\\винт 2");
    ASSERT_NE(item, nullptr);
    form.SelectItem(item);
    form.OkButton()->click();
  });
  std::string path;
  TParamFastener* chosen = TFrmFastenerSelector::ChooseParamFastener(Context, path, Screws);
  ASSERT_NE(chosen, nullptr);
  // Equal pointers show that the caller gets the library's own object and not a copy, so it must
  // not delete it.
  EXPECT_EQ(chosen, TFrmFastenerSelector::FindFastener(Context, "Евровинты\\винт 2"));
  EXPECT_EQ(path, "Евровинты\\винт 2");
  EXPECT_EQ(Context.LastPath, path);
  EXPECT_EQ(Context.LastTab, vgtParams);

  // The next browser without a path starts on the same node; cancel empties the path.
  std::string reselected;
  OnBrowser([&](TFrmFastenerSelector& form) {
    reselected = form.ActiveFile();
    QTreeWidgetItem* current = form.Tree()->currentItem();
    EXPECT_EQ(current ? current->text(0).toStdString() : "", "винт 2");
    form.reject();
  });
  // Left empty on purpose: with no path from the caller the browser falls back on the one
  // remembered in Context.
  std::string again;
  TParamFastener* param = nullptr;
  EXPECT_FALSE(TFrmFastenerSelector::ChooseFastener(Context, again, param, 0, Screws, nullptr));
  EXPECT_EQ(reselected, "Евровинты\\винт 2");
  EXPECT_TRUE(again.empty());
  EXPECT_EQ(param, nullptr);
}

TEST_F(FastenerSelectorTest, CallersPathIsPreselected)
{
  // The group is not expanded here first, so preselecting a path has to reach a fastener inside a
  // collapsed group by itself.
  auto browser = Browser(0, ScrewsAndPins, "Шканты\\Шкант 8x30");
  QTreeWidgetItem* current = browser->Tree()->currentItem();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(0).toStdString(), "Шкант 8x30");
  EXPECT_TRUE(browser->OkButton()->isEnabled());
}

TEST_F(FastenerSelectorTest, GroupsAreCreatedRenamedAndDeletedWithDuplicatesRefused)
{
  auto browser = Browser(0, AllButNone);
  // A new group proposes the kind's name; one that exists in any case is refused.
  Dialogs.AnswerInput("евровинты");
  browser->NewGroup(pftScrew);
  ASSERT_EQ(Dialogs.Inputs.size(), 1u);
  EXPECT_EQ(Dialogs.Inputs[0].Caption, "Имя группы");
  // "Евровинты" is taken, so the proposal gets a number. No group is called "Стяжки" yet, so
  // further down that kind's name is proposed as it is.
  EXPECT_EQ(Dialogs.Inputs[0].Value, "Евровинты1");
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, "Группа евровинты уже существует");
  // Still the three groups of SetUp: a refused name leaves the file as it was.
  EXPECT_EQ(Reloaded()->Count(), 3);

  // No value stands for a cancelled prompt. Had the cancelled call made a group, the same name
  // would be refused as a duplicate just below.
  Dialogs.AnswerInput(std::nullopt);
  browser->NewGroup(pftMiniFix);
  EXPECT_EQ(Dialogs.Inputs.back().Value, "Стяжки");
  Dialogs.AnswerInput("Стяжки");
  browser->NewGroup(pftMiniFix);
  ASSERT_NE(Reloaded()->FindGroup("Стяжки", pftMiniFix), nullptr);
  EXPECT_EQ(Texts(browser->Tree()->invisibleRootItem()),
            (std::vector<std::string>{"Евровинты", "Стяжки", "Шканты"}));

  // Renaming to a name another group has is refused, so "Group\Name" stays unique.
  QTreeWidgetItem* pins = browser->FindItem("Шканты");
  ASSERT_NE(pins, nullptr);
  browser->SelectItem(pins);
  Dialogs.AnswerInput("ЕВРОВИНТЫ");
  browser->RenameGroup();
  EXPECT_EQ(Dialogs.Messages.back().Text, "Группа ЕВРОВИНТЫ уже существует");
  EXPECT_NE(Reloaded()->FindGroup("Шканты"), nullptr);
  // The item is looked up again before each action instead of being kept, because a change of the
  // library can rebuild the tree and destroy its nodes.
  browser->SelectItem(browser->FindItem("Шканты"));
  Dialogs.AnswerInput("Шканты 8");
  browser->RenameGroup();
  EXPECT_EQ(Reloaded()->FindGroup("Шканты"), nullptr);
  ASSERT_NE(Reloaded()->FindGroup("Шканты 8"), nullptr);
  // The group's one pin is still there, so a rename keeps the contents.
  EXPECT_EQ(Reloaded()->FindGroup("Шканты 8")->Count(), 1);

  // Deleting asks first.
  browser->SelectItem(browser->FindItem("Стяжки"));
  // The answer is queued before the call, because DeleteGroup asks and acts within that one call.
  Dialogs.AnswerMessage(mrNo);
  browser->DeleteGroup();
  EXPECT_EQ(Dialogs.Messages.back().Text, "Удалить группу Стяжки");
  EXPECT_NE(Reloaded()->FindGroup("Стяжки"), nullptr);
  browser->SelectItem(browser->FindItem("Стяжки"));
  Dialogs.AnswerMessage(mrYes);
  browser->DeleteGroup();
  EXPECT_EQ(Reloaded()->FindGroup("Стяжки"), nullptr);
  EXPECT_EQ(Texts(browser->Tree()->invisibleRootItem()), (std::vector<std::string>{"Евровинты", "Шканты 8"}));
}

// The fasteners of a renamed group are found by the new name after the library is
// read again: none keeps the old one as its path.
TEST_F(FastenerSelectorTest, ARenameReachesEveryFastenerOfTheGroup)
{
  auto browser = Browser(0, AllButNone);
  browser->SelectItem(browser->FindItem("Евровинты"));
  Dialogs.AnswerInput("Винты");
  browser->RenameGroup();
  QFile file(QString::fromStdString(LibraryFile()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The raw bytes are searched, so the old name is noticed in any field, including those the
  // loader does not hand back.
  EXPECT_FALSE(file.readAll().contains(QByteArray("Евровинты"))) << "the old name stays in the library file";
  // Kept in a variable because group and its fasteners belong to this library and are used through
  // the loop below.
  std::unique_ptr<TParamFastDB> db = Reloaded();
  TParamFastGroup* group = db->FindGroup("Винты");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Count(), 3);
  for (int i = 0; i < group->Count(); ++i) {
    const TParamFastener* fast = group->Items(i);
    EXPECT_EQ(fast->Path(), "Винты") << fast->Name();
    // The drawer kernel finds a fastener by its path and its name.
    EXPECT_NE(TFrmFastenerSelector::FindFastener(Context, fast->Path() + "\\" + fast->Name()), nullptr)
        << fast->Name();
  }
  // A fastener chosen after the rename carries the new name, as a saved drawer type keeps it.
  auto chooser = Browser(0, AllButNone);
  QTreeWidgetItem* renamed = chooser->FindItem("Винты");
  ASSERT_NE(renamed, nullptr);
  chooser->Tree()->expandItem(renamed);
  ASSERT_GT(renamed->childCount(), 0);
  chooser->SelectItem(renamed->child(0));
  // rfind with start position 0 can match at the very beginning only, so this tests for the
  // prefix.
  EXPECT_EQ(chooser->ActiveFile().rfind("Винты\\", 0), 0u) << chooser->ActiveFile();
  ASSERT_NE(chooser->ParamFastener(), nullptr);
  EXPECT_EQ(chooser->ParamFastener()->Path(), "Винты");
}

TEST_F(FastenerSelectorTest, LibraryIsExportedAndImported)
{
  auto browser = Browser(0, AllButNone);
  // The file dialog is answered with this path without a window, so it has to be set before the
  // export starts.
  Files.Answer = Folder / "export.config";
  browser->ExportLibrary();
  ASSERT_EQ(Files.Runs.size(), 1u);
  EXPECT_EQ(Files.Runs[0].DialogClass, TFileDialogRun::dcSave);
  TParamFastDB exported(FurnitureFastenerFactory());
  exported.LoadFromFile(Folder / "export.config");
  ASSERT_NE(exported.FindGroup("Евровинты"), nullptr);
  EXPECT_EQ(exported.FindGroup("Евровинты")->Count(), 3);

  // One group is new to the library and the other shares its name with an existing one, which
  // covers both ways an import can go.
  TParamFastDB other(FurnitureFastenerFactory());
  other.Clear();
  AddScrew(*other.AddGroup(pftScrew, "Шурупы"), "Шуруп 4x16", 4);
  AddScrew(*other.AddGroup(pftScrew, "Евровинты"), "Евровинт 6x50", 6);
  other.SaveToFile(Folder / "other.config");
  Files.Answer = Folder / "other.config";
  browser->ImportLibrary();
  std::unique_ptr<TParamFastDB> now = Reloaded();
  ASSERT_NE(now->FindGroup("Шурупы"), nullptr);
  // 3 screws of its own plus 1 imported: a group of the same name is merged, neither replaced nor
  // added a second time.
  EXPECT_EQ(now->FindGroup("Евровинты")->Count(), 4);
  // The open browser shows the imported group too, without being made anew.
  EXPECT_NE(browser->FindItem("Шурупы\\Шуруп 4x16"), nullptr);
}

TEST_F(FastenerSelectorTest, GroupIsEditedInItsEditorAndWritten)
{
  auto browser = Browser(0, Screws);
  browser->SelectItem(browser->FindItem("Евровинты\\Винт 10"));
  // Queued before EditParams, which blocks until the editor closes; the callback runs inside the
  // editor's event loop.
  QTimer::singleShot(0, [] {
    auto* editor = qobject_cast<TFormParamFastEditor*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    // The fastener chosen in the tree is the editor's current row.
    EXPECT_EQ(editor->Grid()->Cell(editor->NameColumn(), editor->Grid()->currentRow()), "Винт 10");
    // Column 1 holds the diameter: the "12" typed here is read back below as d1, in place of 10.
    // The name keeps its "10", as it is not derived from the size.
    editor->Grid()->SetCell(1, editor->Grid()->currentRow(), "12");
    editor->accept();
  });
  browser->EditParams();
  std::unique_ptr<TParamFastDB> now = Reloaded();
  TParamFastGroup* group = now->FindGroup("Евровинты");
  ASSERT_NE(group, nullptr);
  bool found = false;
  // The screw is looked for by name, so the test does not depend on the order in which the editor
  // writes the rows.
  for (int i = 0; i < group->Count(); ++i)
    if (group->Items(i)->Name() == "Винт 10") {
      found = true;
      EXPECT_DOUBLE_EQ(dynamic_cast<TScrewFastener&>(*group->Items(i)).d1, 12);
    }
  EXPECT_TRUE(found);
  EXPECT_NE(browser->FindItem("Евровинты\\Винт 10"), nullptr);
}

TEST_F(FastenerSelectorTest, FilesAreFilteredByDatumModeAndFragmentsFoundByExtension)
{
  WriteBinaryModel(Folder / "fast/Полка.f3d", "Полка\rP1", fdmParallelFaces);
  WriteBinaryModel(Folder / "fast/Петля.f3d", "Петля\rH1", fdmFaceFace);
  fs::create_directories(Folder / "fast/Ящики");
  WriteBinaryModel(Folder / "frag/Узел.fr3d", "Узел\rU1", fdmBox);

  // Only boxes asked for: parallel faces come with them; subfolders always show.
  auto files = Browser(FastFilterOf(fdmBox), 0, Folder / "fast/Полка.f3d");
  EXPECT_EQ(files->ActiveGroupType(), vgtFiles);
  EXPECT_EQ(files->Filter(), FastFilterOf(fdmBox) | FastFilterOf(fdmParallelFaces));
  // "Петля" has the face-to-face mode, outside the widened filter, and is left out. The empty
  // subfolder is listed, ahead of the files.
  EXPECT_EQ(Texts(files->Tree()->invisibleRootItem()), (std::vector<std::string>{"Ящики", "Полка"}));
  ASSERT_NE(files->Tree()->currentItem(), nullptr);
  EXPECT_EQ(files->Code(), "P1");
  // A model file is chosen by its path, so there is no library fastener even with an item
  // selected.
  EXPECT_EQ(files->ParamFastener(), nullptr);

  // The extension is in capitals here and in small letters on disk: the fragment tab is picked
  // whatever the case.
  auto fragments = Browser(AllFastFilter, AllButNone, Folder / "frag/Узел.FR3D");
  EXPECT_EQ(fragments->ActiveGroupType(), vgtFragments);
  EXPECT_EQ(Texts(fragments->Tree()->invisibleRootItem()), (std::vector<std::string>{"Узел"}));
  EXPECT_FALSE(fragments->RenameAction()->isVisible());
  EXPECT_FALSE(fragments->ExportAction()->isVisible());
}

TEST_F(FastenerSelectorTest, EscapeCancels)
{
  OnBrowser([](TFrmFastenerSelector& form) {
    form.SelectItem(form.FindItem("Евровинты\\винт 2"));
    QTest::keyClick(&form, Qt::Key_Escape);
  });
  // The path starts out filled and an item is selected, so the empty path afterwards can come only
  // from the cancelling.
  std::string path = "Евровинты\\винт 2";
  EXPECT_EQ(TFrmFastenerSelector::ChooseParamFastener(Context, path, Screws), nullptr);
  EXPECT_TRUE(path.empty());
}

TEST_F(FastenerSelectorTest, ABrowserKeepsItsChoiceWhenAnotherOneChangesTheLibrary)
{
  auto outer = Browser(0, Screws);
  outer->SelectItem(outer->FindItem("Евровинты\\винт 2"));
  // Checked for null and not used again: the rebuild may replace the fastener, so a pointer taken
  // before it must not be followed afterwards.
  TParamFastener* before = outer->ParamFastener();
  ASSERT_NE(before, nullptr);
  auto nested = Browser(0, AllButNone);
  Dialogs.AnswerInput("Уголки");
  nested->NewGroup(pftLCorner);
  // The outer tree was rebuilt under it; its selection is taken from the new nodes.
  ASSERT_NE(outer->ParamFastener(), nullptr);
  // The selection has to be the very object the cache holds now, found again by path.
  EXPECT_EQ(outer->ParamFastener(), outer->Cache().FindFastener("Евровинты\\винт 2"));
  EXPECT_EQ(outer->ActiveFile(), "Евровинты\\винт 2");
  EXPECT_TRUE(outer->OkButton()->isEnabled());
}

TEST_F(FastenerSelectorTest, SchemeGroupIsEditedWithFastenersChosenInANestedBrowser)
{
  // Joint kinds are added explicitly, so that this browser offers the scheme tab.
  auto browser = Browser(0, AllButNone | OnlyJoint);
  browser->ActivateTab(vgtSchemes);
  QTreeWidgetItem* group = browser->FindItem("Схемы стыков");
  ASSERT_NE(group, nullptr);
  browser->SelectItem(group);
  bool nestedSeen = false;
  // Two modal windows open one inside the other, so there are two timers. The first runs in the
  // editor's loop and queues the second before ChooseMainFastener blocks; the second then finds
  // the nested browser as the active modal window.
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<TFrmSchemeEditor*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    QTimer::singleShot(0, [&] {
      auto* nested = qobject_cast<TFrmFastenerSelector*>(QApplication::activeModalWidget());
      ASSERT_NE(nested, nullptr);
      nestedSeen = true;
      // The nested browser works on the calling browser's cache.
      EXPECT_EQ(&nested->Cache(), &browser->Cache());
      // A scheme is made of fasteners, so the browser opened from its editor does not offer
      // schemes.
      EXPECT_FALSE(nested->TabVisible(vgtSchemes));
      nested->SelectItem(nested->FindItem("Шканты\\Шкант 8x30"));
      // Closing the nested browser lets ChooseMainFastener return, and only then is the editor
      // accepted.
      nested->accept();
    });
    editor->ChooseMainFastener();
    editor->accept();
  });
  browser->EditParams();
  EXPECT_TRUE(nestedSeen);
  std::unique_ptr<TParamFastDB> now = Reloaded();
  TParamFastGroup* schemes = now->FindGroup("Схемы стыков");
  ASSERT_NE(schemes, nullptr);
  ASSERT_EQ(schemes->Count(), 1);
  auto& scheme = dynamic_cast<TInstallationScheme&>(*schemes->Items(0));
  ASSERT_NE(scheme.Furn()->Params(), nullptr);
  EXPECT_EQ(scheme.Furn()->Params()->FastType(), pftPin);
  EXPECT_TRUE(scheme.IsValid());
}

TEST_F(FastenerSelectorTest, ALibraryWithTwoGroupsOfOneNameLoadsBoth)
{
  // Files written before names were kept unique may hold two groups of one name.
  {
    std::unique_ptr<TParamFastDB> db = Reloaded();
    // AddGroup takes a name that is already there; the refusal of duplicates seen in the tests
    // above comes from the browser's commands.
    AddScrew(*db->AddGroup(pftScrew, "Евровинты"), "Винт 5", 5);
    db->SaveToFile(LibraryFile());
  }
  std::unique_ptr<TParamFastDB> loaded = Reloaded();
  // The three groups of SetUp and the added one, which keeps its place at the end, index 3.
  // Loading neither merges nor reorders groups.
  ASSERT_EQ(loaded->Count(), 4);
  EXPECT_EQ(loaded->Items(0)->Count(), 3);
  ASSERT_EQ(loaded->Items(3)->Count(), 1);
  EXPECT_EQ(loaded->Items(3)->Name(), "Евровинты");
  EXPECT_EQ(loaded->Items(3)->Items(0)->Name(), "Винт 5");

  auto browser = Browser(0, Screws);
  QTreeWidget* tree = browser->Tree();
  // Four groups are loaded, but the filter lets through just the two of screws.
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  std::vector<std::vector<std::string>> children;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(tree->topLevelItem(i)->text(0).toStdString(), "Евровинты");
    tree->topLevelItem(i)->setExpanded(true); // the definitions are filled in on expanding
    children.push_back(Texts(tree->topLevelItem(i)));
  }
  // The two nodes have the same text, so their order is not relied on: sorted by size, the group
  // with one screw comes before the one with three.
  std::sort(children.begin(), children.end(),
            [](const auto& A, const auto& B) { return A.size() < B.size(); });
  EXPECT_EQ(children[0], (std::vector<std::string>{"Винт 5"}));
  EXPECT_EQ(children[1].size(), 3u);

  // A change elsewhere writes the library back with both groups kept.
  Dialogs.AnswerInput("Шурупы");
  browser->NewGroup(pftScrew);
  std::unique_ptr<TParamFastDB> now = Reloaded();
  ASSERT_EQ(now->Count(), 5);
  int named = 0;
  // Each match adds 1, so 2 means that both groups came through the rewrite, neither dropped nor
  // merged.
  for (int i = 0; i < now->Count(); ++i)
    named += now->Items(i)->Name() == "Евровинты" && now->Items(i)->FastType() == pftScrew;
  EXPECT_EQ(named, 2);
  EXPECT_NE(now->FindGroup("Шурупы", pftScrew), nullptr);
}
