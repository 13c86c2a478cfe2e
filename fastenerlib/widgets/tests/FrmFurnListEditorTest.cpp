// The component list dialog: the list shown as name and article rows, written back on OK
// only, items added from the furniture-materials library's choice, and the list read
// from and written to a text file through the file dialogs.
#include "fastenerlib/widgets/FrmFurnListEditor.h"

#include "fastenerlib/widgets/ParamStringGrid.h"
#include "fastenerlib/widgets/tests/QtApp.h"
#include "services/DialogAnswerer.h"
#include "settings/FileDialogKinds.h"
#include "settings/tests/FakeMaterialsBase.h"
#include "widgets/tests/WidgetTestSupport.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The furniture-materials library with its item choice; the other libraries absent.
class TFakeLibraries : public IMakerLibraries {
public:
  void InitializeFurn() override {}
  void FinalizeFurn() override {}
  void InitializeBase() override {}
  void FinalizeBase() override {}
  void RunEstimate(std::shared_ptr<IEstimate>&, const TMakerCallContext&) override
  {
    // Thrown with a library file name, so a run of an estimate under this fake fails as an absent
    // library does, not as a success with no result.
    throw EMakerLibraryError("Skarno.dll");
  }
  // Hands out the one shared object, so a test can change ChosenItem between two clicks and the
  // next choice sees it.
  void InitPluvetDll(std::shared_ptr<IPluvetDll>& Intf, const TMakerCallContext&) override { Intf = Pluvet; }
  bool ShowFormOpenBase(const TMakerCallContext&, std::string&) override { return false; }
  void GetCutName(std::string&, const TMakerCallContext&) override {}
  void GetPocketName(std::string&, const TMakerCallContext&) override {}
  std::shared_ptr<TFakePluvet> Pluvet = std::make_shared<TFakePluvet>();
};

// Answers each file dialog with the next queued file (none: cancelled).
class TFakeFileDialogs : public IFileDialogRunner {
public:
  bool Run(TFileDialogRun& Run) override
  {
    // Recorded before the queue is looked at, so a cancelled run is counted too. The copy is taken
    // before Files is filled in, so it shows the request as the caller made it.
    Runs.push_back(Run);
    if (Answers.empty())
      return false;
    // One answer serves one run. With a single file queued the first dialog returns it and the
    // second counts as cancelled.
    Run.Files = {Answers.front()};
    Answers.erase(Answers.begin());
    return true;
  }
  bool RunColor(TColor&) override { return false; }
  std::vector<std::string> Answers;
  std::vector<TFileDialogRun> Runs;
};

// Puts the fake libraries and file dialogs in place of the process-wide ones for the length of a
// test, and gives the test a folder of its own. Tests steer the form through ChosenItem and
// Answers, and read the outcome from Rows, Runs and Messages.
class FrmFurnListEditorTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    EnsureQtApplication();
    // The setter returns what was installed before, which TearDown needs to put back.
    FPreviousLibraries = SetMakerLibraries(&Libraries);
    FPreviousDialogs = SetFileDialogRunner(&FileDialogs);
    // The process id and the test name keep two test processes, or two tests of this fixture, from
    // sharing files.
    Dir = std::filesystem::temp_directory_path() /
          ("kd_furnlist_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override
  {
    // The fakes are members of the fixture and die with it, so the global pointers must be put
    // back here or they would dangle into the next test.
    SetFileDialogRunner(FPreviousDialogs);
    SetMakerLibraries(FPreviousLibraries);
    std::filesystem::remove_all(Dir);
  }

  // Row 0 is the header, so reading starts at 1 and a grid with the header alone gives an empty
  // result. Cell takes the column first, then the row.
  static std::vector<std::vector<std::string>> Rows(const TFrmFurnListEditor& Form)
  {
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r < Form.FurnGrid->rowCount(); ++r)
      rows.push_back({Form.FurnGrid->Cell(0, r), Form.FurnGrid->Cell(1, r)});
    return rows;
  }

  static std::string Read(const std::filesystem::path& P)
  {
    // Binary mode keeps the line ends as written, so a comparison sees the exact bytes. A file
    // that can't be opened reads as an empty string.
    std::ifstream in(P, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  using TRows = std::vector<std::vector<std::string>>;

  TDialogAnswerer Answerer;
  TFakeLibraries Libraries;
  TFakeFileDialogs FileDialogs;
  std::filesystem::path Dir;

private:
  IMakerLibraries* FPreviousLibraries = nullptr;
  IFileDialogRunner* FPreviousDialogs = nullptr;
};

// No blank row that looks as if it took typing: the header alone, and the first item
// added fills the first row.
TEST_F(FrmFurnListEditorTest, AnEmptyListOpensWithNoRowAndOkGivesAnEmptyList)
{
  std::vector<std::string> list;
  int rows = 0;
  int added = 0;
  std::string header;
  // Registered before Edit is called, because Edit does not return until the dialog is closed. The
  // handler has to end in a click that closes it.
  WhenModal([&](QWidget* w) {
    auto* form = static_cast<TFrmFurnListEditor*>(w);
    rows = form->FurnGrid->rowCount();
    header = form->FurnGrid->Cell(0, 0) + "|" + form->FurnGrid->Cell(1, 0);
    // AddRow returns the index the row landed on: 1, directly below the header. Deleting it again
    // leaves OK with nothing to write back.
    added = form->FurnGrid->AddRow({"Опора", "A-1"});
    form->FurnGrid->DeleteRow(added);
    form->ButtonOK->click();
  });
  EXPECT_TRUE(TFrmFurnListEditor::Edit(list));
  EXPECT_EQ(rows, 1) << "the hidden header row only";
  EXPECT_EQ(added, 1);
  EXPECT_EQ(header, "Наименование|Артикул");
  EXPECT_TRUE(list.empty());
}

// A list item is a name, then \r and the article; an item without \r has no article and shows an
// empty second cell.
TEST_F(FrmFurnListEditorTest, OkReplacesTheListByTheRowsThatHaveAName)
{
  std::vector<std::string> list{"Ручка\rH-128", "Петля", "Шуруп\r4x16"};
  TRows shown;
  WhenModal([&](QWidget* w) {
    auto* form = static_cast<TFrmFurnListEditor*>(w);
    shown = Rows(*form);
    // Row 3 loses its name but keeps the article 4x16. The name alone decides, so the row is
    // dropped from the result.
    form->FurnGrid->SetCell(0, 3, "");
    // The opposite case: a name with an empty article stays, and is written back as the bare name
    // without a trailing \r.
    form->FurnGrid->AddRow({"Опора", ""});
    form->ButtonOK->click();
  });
  EXPECT_TRUE(TFrmFurnListEditor::Edit(list));
  EXPECT_EQ(shown, (TRows{{"Ручка", "H-128"}, {"Петля", ""}, {"Шуруп", "4x16"}}));
  EXPECT_EQ(list, (std::vector<std::string>{"Ручка\rH-128", "Петля", "Опора"}));
}

TEST_F(FrmFurnListEditorTest, EscapeAndCancelLeaveTheListUnchanged)
{
  for (bool escape : {true, false}) {
    // Declared inside the loop so that both ways of leaving start from the same list.
    std::vector<std::string> list{"Ручка\rH-128"};
    Libraries.Pluvet->ChosenItem = "Петля\rP-1";
    WhenModal([&](QWidget* w) {
      auto* form = static_cast<TFrmFurnListEditor*>(w);
      // The rows are changed first; without that an unchanged list would prove nothing about
      // cancelling.
      form->AddClick();
      form->DeleteClick();
      if (escape)
        QTest::keyClick(form, Qt::Key_Escape);
      else
        form->ButtonCancel->click();
    });
    EXPECT_FALSE(TFrmFurnListEditor::Edit(list)) << escape;
    EXPECT_EQ(list, (std::vector<std::string>{"Ручка\rH-128"})) << escape;
  }
}

TEST_F(FrmFurnListEditorTest, AddFillsTheBlankLastRowFirstAndACancelledChoiceAddsNothing)
{
  TFrmFurnListEditor form;
  form.ShowList({});
  Libraries.Pluvet->ChosenItem = "Ручка\rH-128";
  form.AddClick();
  EXPECT_EQ(Rows(form), (TRows{{"Ручка", "H-128"}}));
  // An empty choice stands for a cancelled one. The row count must stay at one, with no blank row
  // left behind.
  Libraries.Pluvet->ChosenItem = "";
  form.AddClick();
  EXPECT_EQ(Rows(form), (TRows{{"Ручка", "H-128"}}));
  Libraries.Pluvet->ChosenItem = "Петля";
  form.AddClick();
  EXPECT_EQ(Rows(form), (TRows{{"Ручка", "H-128"}, {"Петля", ""}}));
}

TEST_F(FrmFurnListEditorTest, AnAbsentLibraryIsReportedAndAddsNothing)
{
  // Takes away the fake that SetUp installed. TearDown still restores the right pointer, since it
  // was saved before this.
  SetMakerLibraries(nullptr);
  TFrmFurnListEditor form;
  form.ShowList({});
  form.AddClick();
  ASSERT_EQ(Answerer.Messages.size(), 1u);
  EXPECT_NE(Answerer.Messages[0].Text.find("Pluvet.dll"), std::string::npos) << Answerer.Messages[0].Text;
  EXPECT_EQ(Rows(form), TRows{});
}

TEST_F(FrmFurnListEditorTest, DeleteRemovesTheCurrentDataRowButNeverTheHeader)
{
  TFrmFurnListEditor form;
  form.ShowList({"Ручка\rH-128", "Петля"});
  // DeleteClick works on the grid's current cell, so the row is picked here first. Qt's order is
  // row, then column, the reverse of Cell.
  form.FurnGrid->setCurrentCell(1, 0);
  form.DeleteClick();
  EXPECT_EQ(Rows(form), (TRows{{"Петля", ""}}));
  form.FurnGrid->setCurrentCell(0, 0);
  form.DeleteClick();
  EXPECT_EQ(form.FurnGrid->Cell(0, 0), "Наименование");
  EXPECT_EQ(Rows(form), (TRows{{"Петля", ""}}));
}

TEST_F(FrmFurnListEditorTest, OpenAddsTheFileLinesBelowTheRowsThere)
{
  const std::filesystem::path file = Dir / "list.txt";
  // The first line splits into the name and the bracketed article 123; the second has no bracket
  // and becomes a name as a whole. The \r\n ends must not reach the cells, where \r would read as
  // the separator.
  std::ofstream(file, std::ios::binary) << "Ручка (Артикул 123)\r\nПетля накладная\r\n";
  TFrmFurnListEditor form;
  form.ShowList({"Шуруп\r4x16"});
  FileDialogs.Answers = {file.string()};
  form.OpenClick();
  EXPECT_EQ(Rows(form), (TRows{{"Шуруп", "4x16"}, {"Ручка", "123"}, {"Петля накладная", ""}}));
  ASSERT_EQ(FileDialogs.Runs.size(), 1u);
  EXPECT_EQ(FileDialogs.Runs[0].DialogClass, TFileDialogRun::dcOpen);
  EXPECT_EQ(FileDialogs.Runs[0].Filter, "Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*");
  EXPECT_EQ(FileDialogs.Runs[0].DefaultExt, "txt");
  // A cancelled dialog reads nothing.
  form.OpenClick();
  EXPECT_EQ(Rows(form).size(), 3u);
}

TEST_F(FrmFurnListEditorTest, OpenOfAMissingFileIsReportedAndAddsNothing)
{
  TFrmFurnListEditor form;
  form.ShowList({"Шуруп\r4x16"});
  // The dialog succeeds with a path that was not created, so the failure comes from reading the
  // file. The message has to name the file, and the row already there must survive.
  FileDialogs.Answers = {(Dir / "none.txt").string()};
  form.OpenClick();
  ASSERT_EQ(Answerer.Messages.size(), 1u);
  EXPECT_NE(Answerer.Messages[0].Text.find("none.txt"), std::string::npos);
  EXPECT_EQ(Rows(form), (TRows{{"Шуруп", "4x16"}}));
}

TEST_F(FrmFurnListEditorTest, SaveWritesOnlyTheRowsWithNameAndArticle)
{
  const std::filesystem::path file = Dir / "saved.txt";
  TFrmFurnListEditor form;
  form.ShowList({"Ручка\rH-128", "Петля", "Шуруп\r4x16"});
  FileDialogs.Answers = {file.string()};
  form.SaveClick();
  // The hinge has no article and is left out, so three rows give two lines, each ended by \n.
  EXPECT_EQ(Read(file), "Ручка (Артикул H-128)\nШуруп (Артикул 4x16)\n");
  ASSERT_EQ(FileDialogs.Runs.size(), 1u);
  EXPECT_EQ(FileDialogs.Runs[0].DialogClass, TFileDialogRun::dcSave);
  EXPECT_TRUE(FileDialogs.Runs[0].OverwritePrompt);
  EXPECT_EQ(FileDialogs.Runs[0].DefaultExt, "txt");

  // What was saved opens again as the same items.
  TFrmFurnListEditor again;
  again.ShowList({});
  FileDialogs.Answers = {file.string()};
  again.OpenClick();
  EXPECT_EQ(Rows(again), (TRows{{"Ручка", "H-128"}, {"Шуруп", "4x16"}}));
}

TEST_F(FrmFurnListEditorTest, TheColumnsShareTheGridWidth)
{
  TFrmFurnListEditor form;
  form.resize(601, 300);
  form.show();
  // Lets the pending show and resize events run, so that the widths read below are those of the
  // laid-out grid.
  QCoreApplication::processEvents();
  const int width = form.FurnGrid->viewport()->width();
  EXPECT_EQ(form.FurnGrid->columnWidth(0), width / 2);
  // The first column takes the half rounded down, the second the rest less one pixel: a viewport
  // of 601 gives 300 and 300, one of 600 gives 300 and 299.
  EXPECT_EQ(form.FurnGrid->columnWidth(1), width - width / 2 - 1);
  EXPECT_EQ(form.windowTitle(), QString("Список вложенной фурнитуры"));
  EXPECT_EQ(form.FurnGrid->horizontalHeaderItem(1)->text(), QString("Артикул"));
  EXPECT_EQ(form.FurnGrid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
}

} // namespace
