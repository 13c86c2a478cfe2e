// Specification files: SPC read back by the parts-list reader, text files, dBase tables
// and workbooks read back by an independent reader (openpyxl).
#include "DrawingSettingsFixture.h"
#include "WorkbookListing.h"

#include "draft2d/base/EditorContext.h"
#include "draftcmds/engine/Workbench.h"
#include "draftcmds/titleblock/PartsListTable.h"
#include "drawings/settings/ColumnFormats.h"
#include "drawings/DrawingError.h"
#include "drawings/partslists/SaveToXls.h"
#include "drawings/partslists/PartsListExports.h"
#include "drawings/partslists/PartsListObjects.h"
#include "drawings/partslists/PartsListTables.h"
#include "persistence/DbfIII.h"
#include "persistence/Library.h"
#include "persistence/TextCodecs.h"
#include "services/DialogAnswerer.h"
#include "services/Localization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace {

// Shared ground for the export tests: a parameter set with the GOST material frame off, a drafting
// workbench for the tables to live on, and helpers that turn a plain TSpecifTableContent into the
// TSpecificTable the writers take. Tests change the active set through Set() and then call a
// writer, which reads its modes from there.
class SpecifExports : public DrawingSettingsTest {
protected:
  void SetUp() override
  {
    // The base fixture goes first, the parameters next because Set() dereferences the active set,
    // and the workbench before the scope that refers to its editor context.
    DrawingSettingsTest::SetUp();
    CreateDrawingsParams(FilePath("CreateDrawings.xml"));
    // With the frame on, every SPC file would gain blank lines, and a material row where the table
    // has a caption. The one test that wants this turns it on itself.
    Set().Specif.AddGOSTMater = false; // on by default
    // Tables are drawers: they live on a drafting workbench.
    W = MakeDraftWorkbench();
    Scope = std::make_unique<TEditorScope>(W->Editor().Context);
    W->Editor().Context.NotDraw = true;
  }
  void TearDown() override
  {
    // The scope refers to the context inside W, so it has to go before the workbench does.
    Scope.reset();
    W.reset();
    DrawingSettingsTest::TearDown();
  }
  // Gives a reference into the live settings, so a change made in the middle of a test affects the
  // next writer call.
  TCreateDrawingsParamsSet& Set() { return *CreateDrawingsParams().ActiveSet(); }

  // A GOST-shaped table: the seven parts-list columns, a caption row and rows of data.
  static TSpecifTableContent GostTable(const std::vector<std::vector<std::string>>& Rows)
  {
    // Rows may be shorter than seven cells, and what is missing stays unset. A longer row would
    // address columns outside the table.
    TSpecifTableContent t;
    t.SetSize(7, int(Rows.size()) + 1);
    const char* captions[] = {"Ф-т", "Зона", "Поз.", "Обозначение", "Наименование", "Кол-во", "Примеч."};
    for (int c = 0; c < 7; ++c)
      t.SetCell(c, 0, captions[c]);
    // Row 0 holds the captions, so data row r lands in table row r + 1.
    for (size_t r = 0; r < Rows.size(); ++r)
      for (size_t c = 0; c < Rows[r].size(); ++c)
        t.SetCell(int(c), int(r) + 1, Rows[r][c]);
    return t;
  }

  // The header of a part table as the filler makes it from Format (captions in row 0,
  // wide items over their columns), HeaderRows high, with Rows data rows below.
  static TSpecifTableContent PartTable(const TOutInfoFormat& Format, int Rows,
                                       std::vector<TOutInfoColumnType>* Kinds = nullptr, bool Assembly = false)
  {
    TSpecifTableContent t;
    std::vector<std::pair<std::string, int>> columns;
    for (int i = 0; i < Format.Count(); ++i) {
      const TOutInfoFormatItem* item = Format.Item(i);
      // The choice goes by the numeric value of the column kind: 4, 11 and 38 are kept, 5, 10 and
      // 39 are left out. Renumbering the enumeration would change which columns a part table gets.
      // An assembly table skips this test and takes every visible item that is not emptied.
      const bool ofParts = !(item->Column >= 5 && item->Column < 11) && item->Column <= 38;
      if (!item->Visible || item->isEmpty || (!Assembly && !ofParts))
        continue;
      // An item with ColCount 2 yields two table columns, the first with the caption and the
      // second blank. Its kind is pushed twice, so an index into Kinds is also a table column.
      for (int s = 0; s < item->ColCount; ++s) {
        columns.emplace_back(s == 0 ? item->Caption() : std::string(), s);
        if (Kinds)
          Kinds->push_back(item->Column);
      }
    }
    // The header is as high as the tallest item, though only row 0 gets text. Data therefore
    // starts at row MaxRowCount(), which callers must use instead of a fixed 1.
    const int header = Format.MaxRowCount();
    t.SetSize(int(columns.size()), header + Rows);
    for (size_t c = 0; c < columns.size(); ++c)
      t.SetCell(int(c), 0, columns[c].first);
    // Only the address is kept, so the format must outlive this description and any table made
    // from it.
    t.ColumnAdapter = &Format;
    return t;
  }

  // The table the writers take, made of the plain description.
  static std::unique_ptr<TSpecificTable> Table(const TSpecifTableContent& C)
  {
    auto t = std::make_unique<TSpecificTable>(C.ColCount(), C.RowCount());
    for (int r = 0; r < C.RowCount(); ++r)
      for (int c = 0; c < C.ColCount(); ++c)
        t->SetCells(c, r, C.Cell(c, r));
    // Both corners of a range are inclusive and go column first: {0, 3, 1, 3} is row 3 from column
    // 0 to column 1.
    for (const TMergedCell& m : C.Merged)
      t->MergeCells(m.Col1, m.Row1, m.Col2, m.Row2, m.TextAlign);
    for (const std::string& l : C.Caption)
      t->AddCaptionLine(l);
    for (const auto& [name, value] : C.Header)
      t->AddHeaderLine(name, value);
    for (const std::string& l : C.Footer)
      t->AddFooterLine(l);
    t->TableName = C.TableName;
    t->BlockName = C.BlockName;
    // The pointer is shared with the description, not a copy of the format.
    t->ColumnAdapter = C.ColumnAdapter;
    return t;
  }

  // Runs the independent workbook reader; its listing, one line per item.
  static std::vector<std::string> Listing(const std::string& FileName)
  {
    return WorkbookListing(KD_OPENPYXL_PYTHON, KD_OPENPYXL_CHECKER, FileName);
  }
  static bool Has(const std::vector<std::string>& Lines, const std::string& Line)
  {
    // The whole line must match, so one check of a cell pins its address, type, value, border and
    // alignment together.
    return std::find(Lines.begin(), Lines.end(), Line) != Lines.end();
  }
  static std::vector<std::string> Starting(const std::vector<std::string>& Lines, const std::string& Prefix)
  {
    // The order of the listing is kept, so comparing the result with a list of sheets checks their
    // order too.
    std::vector<std::string> found;
    for (const std::string& l : Lines)
      if (l.starts_with(Prefix))
        found.push_back(l);
    return found;
  }

  // Collects the messages shown during a test. Tests count them to tell a failure that was shown
  // from one that was raised.
  TDialogAnswerer FDialogs;
  std::unique_ptr<TDraftWorkbench> W;
  // Declared after W, so it would be destroyed first even without the resets in TearDown.
  std::unique_ptr<TEditorScope> Scope;
};

// ---------------------------------------------------------------------------------------
// SPC

TEST_F(SpecifExports, SpcHasOneHeaderAndIsReadBackByThePartsList)
{
  // The test makes no out/sub folder itself, so the write has to create the missing folders.
  const std::string file = FilePath("out/sub/spec.spc");
  TSpecifTableContent first = GostTable({{"", "", "1", "ИЗД.1", "Бок левый", "2", "$1$"},
                                         {"", "", "2", "ИЗД.2", "Полка", "4", ""}});
  // With false the file is started anew and gets the header mark. The append further down must not
  // write a second one.
  TTableSpecifExport::SaveToSPC(*Table(first), file, false);
  const std::string bytes = ReadFile(file);
  // CP1251 with CR LF, the column captions left out.
  EXPECT_TRUE(bytes.starts_with(Utf8ToAnsi("*Таблица Мавор v60*") + "\r\n"));
  EXPECT_EQ(bytes.find(Utf8ToAnsi("Наименование")), std::string::npos);
  EXPECT_NE(bytes.find(Utf8ToAnsi("Бок левый")), std::string::npos);

  TTableSpecifExport::SaveToSPC(*Table(GostTable({{"", "", "3", "ИЗД.3", "Дно", "1", ""}})), file, true);
  const std::string appended = ReadFile(file);
  // The search starts at offset 1 to step over the mark at the very start, so a hit could only be
  // a second header.
  EXPECT_EQ(appended.find(Utf8ToAnsi("*Таблица Мавор v60*"), 1), std::string::npos);
  // Four line ends: the header mark, the two first rows and the appended one. An equal count of CR
  // shows that no line ends in a bare LF.
  EXPECT_EQ(std::count(appended.begin(), appended.end(), '\n'), 4);
  EXPECT_EQ(std::count(appended.begin(), appended.end(), '\r'), 4);

  TPartsListGrid grid;
  // The returned 60 matches the number in the header mark. The test stops here on a mismatch,
  // because the rows below are indexed without further checks.
  ASSERT_EQ(grid.Read(file), 60);
  EXPECT_EQ(grid.Rows[1].Text[PartsListColumnName], "Бок левый");
  EXPECT_EQ(grid.Rows[1].Text[6], "1"); // "$" taken out
  EXPECT_EQ(grid.Rows[2].Text[PartsListColumnQuantity], "4");
  EXPECT_EQ(grid.Rows[3].Text[PartsListColumnPosition], "3");
  // The appended row follows straight on as the third data row, since data rows of the grid count
  // from 1 here.
  EXPECT_EQ(grid.Rows[3].Text[PartsListColumnDesignation], "ИЗД.3");
  EXPECT_EQ(grid.LastFilled(), 3);
}

TEST_F(SpecifExports, SpcAppendToAMissingFileStartsEmpty)
{
  const std::string file = FilePath("missing.spc");
  TTableSpecifExport::SaveToSPC(*Table(GostTable({{"", "", "1", "", "Бок", "1", ""}})), file, true);
  // The mark belongs to a fresh start only, so an append that finds no file writes bare rows. The
  // seven cells make six tabs: two empty cells, position 1, an empty designation, the name, the
  // quantity and an empty note.
  EXPECT_EQ(ReadFile(file), Utf8ToAnsi("\t\t1\t\tБок\t1\t\r\n"));
}

TEST_F(SpecifExports, SpcWithGostMaterialFramesTheRows)
{
  Set().Specif.AddGOSTMater = true;
  TSpecifTableContent t = GostTable({{"", "", "1", "", "Бок", "1", ""}});
  // The leading words of the caption are dropped and the rest goes into the fifth column, the one
  // for names, hence four tabs before it and two after.
  t.Caption = {"Спецификация на ЛДСП Бук 16"};
  const std::string file = FilePath("gost.spc");
  TTableSpecifExport::SaveToSPC(*Table(t), file, false);
  // Three empty lines close the framed rows: one CR LF ends the last row and three more follow it.
  EXPECT_EQ(ReadFile(file), Utf8ToAnsi("*Таблица Мавор v60*\r\n\t\t\t\tЛДСП Бук 16\t\t\r\n\t\t1\t\tБок\t1\t\r\n\r\n\r\n\r\n"));
  // Without a caption there is no material to name: the rows stay apart all the same.
  t.Caption.clear();
  // The same file is written again without appending, so nothing of the framed version may remain.
  TTableSpecifExport::SaveToSPC(*Table(t), file, false);
  EXPECT_EQ(ReadFile(file), Utf8ToAnsi("*Таблица Мавор v60*\r\n\t\t1\t\tБок\t1\t\r\n\r\n\r\n\r\n"));
}

// ---------------------------------------------------------------------------------------
// TXT

TEST_F(SpecifExports, TextLinesDropThePrefixOnlyCaptionAndEveryDollar)
{
  TSpecifTableContent t;
  t.SetSize(2, 2);
  t.SetCell(0, 0, "Поз.");
  t.SetCell(1, 0, "Обозначение");
  t.SetCell(0, 1, "1");
  // Only the "$" signs go, the digits between them stay: "L$1$L$1$W*" becomes "L1L1W*".
  t.SetCell(1, 1, "L$1$L$1$W*");
  t.Header = {{"Заказ", "15"}};
  // The first line is nothing but the translated prefix and disappears. The second loses the
  // prefix and leaves "шкаф". The prefix is built with TranslateText so that the test holds in
  // whatever language is active.
  t.Caption = {TranslateText("Спецификация на "), TranslateText("Спецификация на ") + "шкаф"};
  t.Footer = {"1 - Кромка(2мм)"};
  // The order is header lines with a tab between name and value, caption, table rows, an empty
  // line, footer. With both flags off only the table rows are left.
  EXPECT_EQ(SpecifTableTextLines(t, true, true),
            (std::vector<std::string>{"Заказ\t15", "шкаф", "Поз.\tОбозначение", "1\tL1L1W*", "", "1 - Кромка(2мм)"}));
  EXPECT_EQ(SpecifTableTextLines(t, false, false), (std::vector<std::string>{"Поз.\tОбозначение", "1\tL1L1W*"}));
}

TEST_F(SpecifExports, TxtAppendsWithSeparatorAndKeepsTheFileEncoding)
{
  TSpecifTableContent t;
  t.SetSize(1, 1);
  t.SetCell(0, 0, "Полка");
  // A file kept in UTF-8 with its mark stays so; the name part is cleaned.
  const std::string file = WriteFile("old.txt", "\xEF\xBB\xBFПрежнее\r\n");
  // The old text already ends with a line break, so the table follows it directly. The separator
  // gets a line of its own and an empty line after it.
  TTableSpecifExport::SaveToTXT(*Table(t), nullptr, file, true, "----");
  // The footer's empty line, then the table's.
  EXPECT_EQ(ReadFile(file), "\xEF\xBB\xBFПрежнее\r\nПолка\r\n\r\n\r\n----\r\n\r\n");

  // UTF-16 stays UTF-16; a last line without its break gets one first.
  const std::string wide = WriteFile("wide.txt", std::string("\xFF\xFE" "a\0", 4));
  TTableSpecifExport::SaveToTXT(*Table(t), nullptr, wide, true, "");
  // The 30 bytes are 2 for the mark, 2 for "a", 4 for the added break, 10 for the five letters and
  // 12 for three breaks. The explicit length is needed because the text holds zero bytes, and the
  // literal is split after \xFE because "a" is a hex digit and would be read into the escape.
  EXPECT_EQ(ReadFile(wide), std::string("\xFF\xFE" "a\0\r\0\n\0\x1F\x04\x3E\x04\x3B\x04\x3A\x04\x30\x04\r\0\n\0\r\0\n\0\r\0\n\0", 30));
  // There is no mark here, so the text counts as 8-bit and the table is appended in the same code
  // page.
  const std::string ansi = WriteFile("ansi.txt", Utf8ToAnsi("Шкаф"));
  TTableSpecifExport::SaveToTXT(*Table(t), nullptr, ansi, true, "");
  EXPECT_EQ(ReadFile(ansi), Utf8ToAnsi("Шкаф\r\nПолка\r\n\r\n\r\n"));

  // The colon in the name becomes "_", and a new file starts in the 8-bit code page.
  TTableSpecifExport::SaveToTXT(*Table(t), nullptr, FilePath("new:a.txt"), false, "");
  EXPECT_EQ(ReadFile(FilePath("new_a.txt")), Utf8ToAnsi("Полка\r\n\r\n\r\n"));
}

TEST_F(SpecifExports, TxtGoesIntoTheLibraryByTheSaveMode)
{
  TLibManager manager;
  std::shared_ptr<ILibrary> lib = manager.CreateLibrary(FilePath("set.bln"));
  ASSERT_TRUE(lib);
  lib->CreateDirectory("Спец");
  // The entry goes to the active folder of the library under the bare file name. The disk folder
  // in the path plays no part in it.
  lib->SetActivePath("Спец\\");
  TSpecifTableContent t;
  t.SetSize(1, 1);
  t.SetCell(0, 0, "Полка");
  Set().SaveToLibrary = true;
  // In this mode the disk must stay untouched, which the check for a missing file confirms.
  Set().TxtSaveMode = txtsmToLibrary;
  const std::string file = FilePath("lib.txt");
  TTableSpecifExport::SaveToTXT(*Table(t), lib.get(), file, false, "");
  EXPECT_TRUE(lib->FileExists("Спец\\lib.txt"));
  EXPECT_FALSE(std::filesystem::exists(file));
  // Written again with the disk as well: one entry, replaced.
  Set().TxtSaveMode = txtsmToAll;
  TTableSpecifExport::SaveToTXT(*Table(t), lib.get(), file, false, "");
  EXPECT_TRUE(std::filesystem::exists(file));
  std::vector<TLibEntry> files;
  lib->GetFiles("Спец", files);
  // Writing the same name twice must replace the entry, not add a second one beside it.
  EXPECT_EQ(files.size(), 1u);
}

// A seeded table of noisy cells: words of both alphabets, numbers with a fraction,
// band marks between "$", empty cells; a caption, header lines and a footer.
TSpecifTableContent NoisyTable(std::mt19937& Random)
{
  const char* const words[] = {"Полка", "Side", "Кромка", "$1$", "", "ЛДСП 16", "12,5", "Паз 4x8", "Ящик №2", "x"};
  // Both ends are included, so 0 to 9 has to match the ten entries of words. Adding a word means
  // widening this range.
  std::uniform_int_distribution<int> word(0, 9), rows(1, 9), cols(1, 7);
  TSpecifTableContent t;
  // Each draw on a line of its own: the order of a call's arguments differs between
  // compilers, and so would the table.
  const int rowCount = rows(Random);
  const int colCount = cols(Random);
  t.SetSize(colCount, rowCount);
  for (int r = 0; r < t.RowCount(); ++r)
    for (int c = 0; c < t.ColCount(); ++c) {
      // Drawn before the word on a line of its own, to keep the sequence of draws fixed. Draws 0,
      // 1 and 2 of ten add a number, and r * 7 + c is different for each cell because there are at
      // most seven columns: row 2, column 3 gives 17.
      const bool numbered = word(Random) < 3;
      t.SetCell(c, r, std::string(words[word(Random)]) + (numbered ? std::to_string(r * 7 + c) : ""));
    }
  t.Caption = {"Спецификация на " + std::string(words[word(Random)])};
  // Items in braces are evaluated from left to right, so these two draws keep their order without
  // lines of their own.
  t.Header = {{"Заказ", std::to_string(word(Random))}, {"Изделие", words[word(Random)]}};
  t.Footer = {"1 - Кромка(0,4мм)"};
  return t;
}

// Runs the same random steps through the writers that write at once and through the gathering one,
// then compares the files byte by byte. The immediate writers are the reference, so any difference
// in encoding, separator or append handling shows up here.
TEST_F(SpecifExports, GatheredTextFilesGetTheBytesOfTheTableByTableWriters)
{
  // The fixed seed makes a failing run repeat with the same tables and steps.
  std::mt19937 random(114);
  std::uniform_int_distribution<int> pick(0, 3), flip(0, 5);
  // Appends and fresh starts over four files: one kept in UTF-16 and one in the 8-bit
  // code page before the run, one new, and a GOST file.
  struct TStep {
    TSpecifTableContent Table;
    // An index into names below, so the order there decides which file is the 8-bit one and which
    // the SPC one.
    int File;
    bool Append;
  };
  std::vector<TStep> steps;
  for (int i = 0; i < 40; ++i) {
    const int file = pick(random);
    // The first four steps append to every file but the new one, so the prepared text is not lost
    // at once. Later steps start a file anew about one time in six.
    steps.push_back({NoisyTable(random), file, i < 4 ? file != 2 : flip(random) != 0});
  }
  const std::string names[] = {"wide.txt", "ansi.txt", "new.txt", "set.spc"};
  // Both folders must begin in the same state, or the comparison at the end would mean nothing.
  // The new text file and the SPC file are deliberately not made.
  auto prepare = [&](const std::string& Folder) {
    std::filesystem::create_directories(FilePath(Folder));
    WriteFile(Folder + "/wide.txt", std::string("\xFF\xFE" "a\0", 4));
    WriteFile(Folder + "/ansi.txt", Utf8ToAnsi("Шкаф"));
  };
  prepare("one");
  prepare("all");
  for (const TStep& s : steps) {
    const std::string file = FilePath("one/" + names[s.File]);
    if (s.File == 3)
      TTableSpecifExport::SaveToSPC(*Table(s.Table), file, s.Append);
    else
      TTableSpecifExport::SaveToTXT(*Table(s.Table), nullptr, file, s.Append, s.File == 1 ? "----" : "");
  }
  TSpecifTextFiles files;
  for (const TStep& s : steps) {
    const std::string file = FilePath("all/" + names[s.File]);
    if (s.File == 3)
      files.AddSPC(*Table(s.Table), file, s.Append);
    else
      files.AddTXT(*Table(s.Table), nullptr, file, s.Append, s.File == 1 ? "----" : "");
  }
  // Nothing is written until the tables are in.
  EXPECT_EQ(ReadFile(FilePath("all/wide.txt")), std::string("\xFF\xFE" "a\0", 4));
  EXPECT_FALSE(std::filesystem::exists(FilePath("all/new.txt")));
  EXPECT_FALSE(files.Empty());
  files.Write();
  EXPECT_TRUE(files.Empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Guards against a hollow success in which both folders hold equal but nearly empty files.
    EXPECT_GT(ReadFile(FilePath("one/" + name)).size(), 30u);
    EXPECT_EQ(ReadFile(FilePath("all/" + name)), ReadFile(FilePath("one/" + name)));
  }
}

TEST_F(SpecifExports, GatheredTextFilesLeftByAnExceptionAreWrittenAndFailuresNameTheirFile)
{
  TSpecifTableContent t;
  t.SetSize(1, 1);
  t.SetCell(0, 0, "Полка");
  // An ordinary file stands where a folder is needed, so anything under blocker/sub is bound to
  // fail to write.
  const std::string blocker = WriteFile("blocker", "x");
  // The exception destroys the gatherer with three tables still in it, and its destructor has to
  // write them. An exception leaving a destructor during unwinding would end the program, so the
  // failure of lost.txt can only be reported another way.
  try {
    TSpecifTextFiles files;
    files.AddTXT(*Table(t), nullptr, FilePath("kept.txt"), false, "");
    files.AddTXT(*Table(t), nullptr, FilePath("kept.txt"), true, "");
    files.AddTXT(*Table(t), nullptr, blocker + "/sub/lost.txt", false, "");
    throw std::runtime_error("the step failed");
  } catch (const std::runtime_error&) {
  }
  // Both tables for the one name are there, the fresh start first and the append after it. The bad
  // file did not cost the good one its contents.
  EXPECT_EQ(ReadFile(FilePath("kept.txt")), Utf8ToAnsi("Полка\r\n\r\n\r\nПолка\r\n\r\n\r\n"));
  // The failure could not be raised there: it is shown, naming the file.
  ASSERT_EQ(FDialogs.Messages.size(), 1u);
  EXPECT_NE(FDialogs.Messages[0].Text.find("lost.txt"), std::string::npos) << FDialogs.Messages[0].Text;

  // Written in the order first named: the files before the failing one are written,
  // the failure raises naming its file, the files after it are dropped.
  TSpecifTextFiles files;
  files.AddTXT(*Table(t), nullptr, FilePath("first.txt"), false, "");
  files.AddSPC(*Table(t), blocker + "/sub/bad.spc", false);
  files.AddTXT(*Table(t), nullptr, FilePath("after.txt"), false, "");
  try {
    files.Write();
    ADD_FAILURE() << "the failed write was not raised";
  } catch (const EDrawingError& e) {
    EXPECT_NE(std::string(e.what()).find("bad.spc"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(std::filesystem::exists(FilePath("first.txt")));
  EXPECT_FALSE(std::filesystem::exists(FilePath("after.txt")));
  // Nothing is left after a failed write, so the destructor does not try again at the end of the
  // test.
  EXPECT_TRUE(files.Empty());
  // Still the one message from the first half: a failure that could be raised is not shown as
  // well.
  EXPECT_EQ(FDialogs.Messages.size(), 1u);
}

TEST_F(SpecifExports, TablesAppendedInTheLibraryOnlyAreAllKept)
{
  TLibManager manager;
  std::shared_ptr<ILibrary> lib = manager.CreateLibrary(FilePath("set.bln"));
  ASSERT_TRUE(lib);
  lib->CreateDirectory("Спец");
  lib->SetActivePath("Спец\\");
  Set().SaveToLibrary = true;
  Set().TxtSaveMode = txtsmToLibrary;
  // Declared after the library, so it is destroyed before it. The tables keep only the plain
  // pointer from lib.get(), and the library must live until they are written.
  TSpecifTextFiles files;
  for (const char* text : {"первая", "вторая", "третья"}) {
    TSpecifTableContent t;
    t.SetSize(1, 1);
    t.SetCell(0, 0, text);
    // The first table starts the file and the other two append. The text is wrapped in std::string
    // because comparing two char pointers would compare addresses.
    files.AddTXT(*Table(t), lib.get(), FilePath("one.txt"), std::string(text) != "первая", "");
  }
  files.Write();
  // With no copy on the disk, an append cannot take the earlier text from there. All three tables
  // must survive regardless.
  EXPECT_FALSE(std::filesystem::exists(FilePath("one.txt")));
  lib->ExtractFile("Спец\\one.txt", FilePath("extracted.txt"));
  EXPECT_EQ(ReadFile(FilePath("extracted.txt")),
            Utf8ToAnsi("первая\r\n\r\n\r\nвторая\r\n\r\n\r\nтретья\r\n\r\n\r\n"));
}

// ---------------------------------------------------------------------------------------
// dBase

TEST_F(SpecifExports, CellNumbersAreDecimalTextsOnly)
{
  // Value is compared only where Decimal is true, so the zeros of the refused texts are fillers.
  struct TCase {
    const char* Text;
    bool Integer, Decimal;
    double Value;
  };
  // Spaces around the number, one leading sign and either "," or "." are accepted; exponents, a
  // second separator and words such as "nan" are not. The long run of nines does not fit a long
  // long, so it is refused as an integer yet still read as a decimal.
  for (const TCase& c : {TCase{"12", true, true, 12}, TCase{" -3 ", true, true, -3}, TCase{"+7", true, true, 7},
                         TCase{"16,5", false, true, 16.5}, TCase{"0.25", false, true, 0.25},
                         TCase{"1e3", false, false, 0}, TCase{"1,2,3", false, false, 0}, TCase{"", false, false, 0},
                         TCase{"-", false, false, 0}, TCase{"+-5", false, false, 0}, TCase{"A1", false, false, 0},
                         TCase{"nan", false, false, 0}, TCase{"99999999999999999999999", false, true, 1e23}}) {
    long long n = 0;
    double d = 0;
    EXPECT_EQ(SpecifCellInteger(c.Text, n), c.Integer) << c.Text;
    EXPECT_EQ(SpecifCellDecimal(c.Text, d), c.Decimal) << c.Text;
    if (c.Decimal) {
      EXPECT_DOUBLE_EQ(d, c.Value) << c.Text;
    }
  }
}

TEST_F(SpecifExports, DbfFieldNamesAreDistinctAndShort)
{
  std::vector<std::string> names;
  for (int kind = 0; kind < OutInfoColumnTypeCount; ++kind) {
    std::vector<TSpecifDbfField> fields;
    // Kinds without a field in the dBase tables are passed over.
    if (!SpecifDbfFields(kind, fields))
      continue;
    for (const TSpecifDbfField& f : fields) {
      // Ten characters is the limit for a field name in the dBase III format.
      EXPECT_LE(std::string(f.Name).size(), 10u) << f.Name;
      names.push_back(f.Name);
    }
  }
  std::sort(names.begin(), names.end());
  // The part and assembly kinds of one meaning share their field.
  const std::vector<std::string> shared = {"COUNT", "DETAIL", "KODMAT", "NAME", "POZ"};
  // After sorting, equal names are neighbours, and a name found n times is listed n - 1 times.
  // Equality with shared therefore also proves that each shared name occurs exactly twice.
  std::vector<std::string> repeated;
  for (size_t i = 1; i < names.size(); ++i)
    if (names[i] == names[i - 1])
      repeated.push_back(names[i]);
  EXPECT_EQ(repeated, shared);
}

TEST_F(SpecifExports, DbfCellsGoToTheFieldOfTheirKind)
{
  TCrDrawingParSpecif& specif = Set().Specif;
  TOutInfoFormat& format = specif.OutInfoFormatPanel;
  for (TOutInfoColumnType kind : {ctUserProperty1, ctUserProperty2, ctUserProperty3, octPlasticTop, octPlasticTopArt,
                                  octPlasticBottom, octPlasticBottomArt, octThickness})
    format.ItemByColumn(kind)->Visible = true;
  // An emptied column the filler removed, before the others.
  format.ItemByColumn(octPaz)->isEmpty = true;
  std::vector<TOutInfoColumnType> kinds;
  TSpecifTableContent t = PartTable(format, 1, &kinds);
  const int row = format.MaxRowCount();
  // Each cell names its kind and its column, so a value in the wrong field tells where it came
  // from.
  for (size_t c = 0; c < kinds.size(); ++c)
    t.SetCell(int(c), row, std::string(ColumnTypeName(kinds[c])) + "#" + std::to_string(c));
  // Gives the first column of a kind; adding 1 reaches the second column of a wide item. For a
  // kind not in the table the result is the column count, which is outside it.
  auto column = [&](TOutInfoColumnType Kind) { return int(std::find(kinds.begin(), kinds.end(), Kind) - kinds.begin()); };
  t.SetCell(column(octCount), row, "3");
  t.SetCell(column(octThickness), row, "16,5");
  t.SetCell(column(octZagotovka), row, "");         // empty number
  t.SetCell(column(octZagotovka) + 1, row, "596.5"); // the second sub-column

  const std::string file = FilePath("parts.dbf");
  TTableSpecifExport::SaveToDBF(*Table(t), nullptr, file, false);
  TDbfIII back;
  ASSERT_TRUE(back.LoadFromFile(file));
  ASSERT_EQ(back.Count(), 1);
  auto text = [&](const char* Field) {
    std::string s = back.ReadFieldSym(Field, 1, true);
    // Cuts the padding on the right. For a field of blanks find_last_not_of gives npos, adding 1
    // wraps to 0, and the whole text is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  for (auto [kind, field] : std::vector<std::pair<TOutInfoColumnType, const char*>>{
           {ctUserProperty1, "USERPROP1"}, {ctUserProperty2, "USERPROP2"}, {ctUserProperty3, "USERPROP3"},
           {octPlasticTop, "PLASTICTOP"}, {octPlasticTopArt, "PLASTTOPA"}, {octPlasticBottom, "PLASTICBOT"},
           {octPlasticBottomArt, "PLASTBOTA"}, {octName, "NAME"}, {ctDescription, "DESCRIPTIO"}})
    EXPECT_EQ(text(field), std::string(ColumnTypeName(kind)) + "#" + std::to_string(column(kind))) << field;
  EXPECT_EQ(back.ReadFieldNum("COUNT", 1), 3);
  EXPECT_DOUBLE_EQ(back.ReadFieldNum("THICKNESS", 1), 16.5);
  // An empty number is stored as -1, which keeps it apart from a real zero.
  EXPECT_EQ(back.ReadFieldNum("LENGTHZ", 1), -1);
  // The two columns of the one item go to two fields, the first to LENGTHZ and the second to
  // WIDTHZ.
  EXPECT_DOUBLE_EQ(back.ReadFieldNum("WIDTHZ", 1), 596.5);
  EXPECT_EQ(text("PAZ"), ""); // its field is there, its column was not
}

// The table as the filler makes it: a two-column count before the sizes and an emptied
// column removed; every value still lands in its own field.
TEST_F(SpecifExports, DbfOfAFilledTableKeepsEveryValueInItsField)
{
  TOutInfoFormatPanel format;
  format.Clear();
  for (TOutInfoColumnType kind : {octPosition, octPaz, octCountInProduc, octName, octZagotovka, octMaterial}) {
    TOutInfoFormatItem& item = format.AddNew();
    item.Column = kind;
    item.CaptionOrig = "k" + std::to_string(int(kind));
    if (kind == octZagotovka || kind == octCountInProduc)
      item.ColCount = 2, item.RowCount = 2;
    // No panel below has a value for this column, so the filler may remove it. The columns after
    // it then shift left, which is what could send values to the wrong fields.
    item.isHideEmpty = kind == octPaz;
  }
  Set().Specif.OutInfoFormatPanel = format;
  TSpecifObjList list;
  for (const char* pos : {"1", "2"}) {
    auto p = std::make_unique<TSpecifPanel>();
    p->Position = pos;
    p->Name = std::string("Бок ") + pos;
    // The text before the carriage return is what the MATERIAL field must hold; the part after it
    // is left out.
    p->Material = "ЛДСП\rA-16";
    p->Thickness = 16;
    p->GabRaspilWidth = 600;
    // Only panel "1" gets a height. The zero of panel "2" counts as an empty size and is read back
    // as -1.
    p->GabRaspilHeight = pos[0] == '1' ? 400 : 0; // an empty size
    p->Count = 2;
    list.Add(std::move(p));
  }
  TSpecificTable table;
  // The filler also writes to format, marking the emptied column there. The next check makes sure
  // this happened, since otherwise the test would prove nothing about shifted columns.
  TTableSpecifExport::FillTable(table, list, ffDBF, format, false);
  ASSERT_TRUE(format.ItemByColumn(octPaz)->isEmpty) << "the filler no longer removes the empty column";
  const std::string file = FilePath("filled.dbf");
  TTableSpecifExport::SaveToDBF(table, nullptr, file, false);
  TDbfIII back;
  ASSERT_TRUE(back.LoadFromFile(file));
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.ReadFieldSym("POZ", 2, true), "2");
  EXPECT_EQ(back.ReadFieldSym("NAME", 2, true), "Бок 2");
  EXPECT_EQ(back.ReadFieldSym("MATERIAL", 1, true), "ЛДСП");
  EXPECT_DOUBLE_EQ(back.ReadFieldNum("LENGTHZ", 1), 600);
  EXPECT_DOUBLE_EQ(back.ReadFieldNum("WIDTHZ", 1), 400);
  EXPECT_EQ(back.ReadFieldNum("WIDTHZ", 2), -1);
  EXPECT_EQ(back.ReadFieldSym("PAZ", 1, true), "");
}

TEST_F(SpecifExports, DbfAppendsToItsFileAndRefusesADamagedOne)
{
  TOutInfoFormat& format = Set().Specif.OutInfoFormatPanel;
  TSpecifTableContent t = PartTable(format, 2);
  const int row = format.MaxRowCount();
  t.SetCell(1, row, "Бок");
  t.SetCell(1, row + 1, "Полка");
  const std::string file = FilePath("a/b/parts.dbf");
  TTableSpecifExport::SaveToDBF(*Table(t), nullptr, file, false);
  // Two rows written and two appended make four records, and record 4 is the last row of the
  // second write.
  TTableSpecifExport::SaveToDBF(*Table(t), nullptr, file, true);
  TDbfIII back;
  ASSERT_TRUE(back.LoadFromFile(file));
  EXPECT_EQ(back.Count(), 4);
  EXPECT_EQ(back.ReadFieldSym("NAME", 4, true), "Полка");

  const std::string damaged = WriteFile("damaged.dbf", "not a table");
  // Appending needs the old table to be readable. When it is not, the writer raises and leaves the
  // file byte for byte as it was.
  EXPECT_THROW(TTableSpecifExport::SaveToDBF(*Table(t), nullptr, damaged, true), EDrawingError);
  EXPECT_EQ(ReadFile(damaged), "not a table");
}

TEST_F(SpecifExports, DbfOfALibraryGoesThroughATemporaryFileOfItsOwn)
{
  TLibManager manager;
  std::shared_ptr<ILibrary> lib = manager.CreateLibrary(FilePath("set.bln"));
  ASSERT_TRUE(lib);
  Set().SaveToLibrary = true;
  Set().TxtSaveMode = txtsmToLibrary;
  // A file of the same name in the temporary folder is neither used nor touched.
  const std::string stray = (std::filesystem::temp_directory_path() / "asm_kd_test.dbf").string();
  // The stream is a temporary that closes at the end of the statement, so the text is on the disk
  // before the export begins.
  std::ofstream(stray) << "someone else's";
  TOutInfoFormat& format = Set().Specif.OutInfoFormatAssembly;
  TSpecifTableContent t = PartTable(format, 1, nullptr, true);
  // Row 1 is the data row as long as the assembly header is one row high.
  t.SetCell(1, 1, "Ящик");
  TTableSpecifExport::SaveToDBFAssembly(*Table(t), lib.get(), FilePath("asm_kd_test.dbf"), false);
  EXPECT_TRUE(lib->FileExists(lib->ActivePath() + "asm_kd_test.dbf"));
  EXPECT_FALSE(std::filesystem::exists(FilePath("asm_kd_test.dbf")));
  EXPECT_EQ(ReadFile(stray), "someone else's");
  // This file lies in the system's temporary folder and not under FilePath, so the test removes it
  // by hand.
  std::filesystem::remove(stray);
  const std::string extracted = FilePath("extracted.dbf");
  lib->ExtractFile(lib->ActivePath() + "asm_kd_test.dbf", extracted);
  TDbfIII back;
  ASSERT_TRUE(back.LoadFromFile(extracted));
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back.ReadFieldSym("NAME", 1, true), "Ящик");
}

// ---------------------------------------------------------------------------------------
// Workbooks

TEST_F(SpecifExports, SheetNamesAreCutByCharactersAndCleaned)
{
  // The number goes in front in brackets, and -1 means no number.
  EXPECT_EQ(TSaveToXLS::NameSheet("Шкаф", 2), "(2)Шкаф");
  EXPECT_EQ(TSaveToXLS::NameSheet("Шкаф", -1), "Шкаф");
  // These seven characters are not allowed in an Excel sheet name, and each becomes "_".
  EXPECT_EQ(TSaveToXLS::NameSheet("a[b]c:d*e?f/g\\h", -1), "a_b_c_d_e_f_g_h");
  std::string long40;
  for (int i = 0; i < 40; ++i)
    long40 += "Ж";
  // Excel allows 31 characters. Each letter here takes two bytes in UTF-8, so a cut by bytes would
  // leave too few or split one. The number counts too: "(12)" takes 4 and leaves room for 27
  // letters.
  EXPECT_EQ(CodePointCount(TSaveToXLS::NameSheet(long40, 12)), 31u);
  EXPECT_EQ(TSaveToXLS::NameSheet(long40, 12).substr(0, 4), "(12)");
  // Excel also refuses an apostrophe at either end of a sheet name.
  EXPECT_EQ(ValidSheetName("'Лист'"), "_Лист_");
}

TEST_F(SpecifExports, WorkbookHoldsTypedBorderedCellsAndMerges)
{
  TSpecifTableContent t;
  t.TableName = "Детали";
  t.SetSize(2, 4);
  t.SetCell(0, 0, "Поз.");
  t.SetCell(1, 0, "Размер");
  t.SetCell(0, 1, "12");
  t.SetCell(1, 1, "596,5");
  t.SetCell(0, 2, "12X3");
  t.SetCell(1, 2, "Кромка");
  t.SetCell(0, 3, "верх");
  // The first range runs down column 0 over rows 2 and 3, the second across both columns of row 3.
  // They share the cell at column 0, row 3, so the outcome depends on how each is treated.
  t.Merged = {TMergedCell{0, 2, 0, 3, 0}, TMergedCell{0, 3, 1, 3, 0}};
  // One header line and one caption line put the table in sheet rows 3 to 6 and the footer in row
  // 7.
  t.Header = {{"Заказ", "15"}};
  t.Caption = {"Спецификация на шкаф"};
  t.Footer = {"1 - Кромка(2мм)"};
  TSaveToXLS xls("Проект", FilePath("books"));
  xls.Save(*Table(t));
  ASSERT_FALSE(xls.IsError());
  EXPECT_EQ(xls.FileName(), FilePath("books") + "/Проект.xlsx");
  const std::vector<std::string> l = Listing(xls.FileName());
  EXPECT_EQ(Starting(l, "sheet "), std::vector<std::string>{"sheet (1)Детали"});
  // Two columns: the lines above and below merge over four.
  EXPECT_TRUE(Has(l, "merge B1:D1")) << "header value";
  EXPECT_TRUE(Has(l, "merge A2:D2")) << "caption";
  EXPECT_TRUE(Has(l, "merge A7:D7")) << "footer";
  EXPECT_TRUE(Has(l, "cell A1 text Заказ border=- align=-/-"));
  EXPECT_TRUE(Has(l, "cell B1 text 15 border=- align=left/center"));
  EXPECT_TRUE(Has(l, "cell A3 text Поз. border=lrtb align=-/-"));
  EXPECT_TRUE(Has(l, "cell A4 int 12 border=lrtb align=-/-"));
  // The decimal comma of "596,5" is understood and the cell holds a number, while "12X3" stays
  // text.
  EXPECT_TRUE(Has(l, "cell B4 float 596.5 border=lrtb align=-/-"));
  // A range down one column is not merged: its text moves to its bottom cell.
  EXPECT_TRUE(Has(l, "cell A5 text  border=lrtb align=-/-"));
  // The moved text replaces "верх", which the bottom cell held before.
  EXPECT_TRUE(Has(l, "cell A6 text 12X3 border=lrtb align=-/-"));
  EXPECT_TRUE(Has(l, "merge A6:B6")) << "across a row it merges";
  EXPECT_FALSE(Has(l, "merge A5:A6"));
  EXPECT_TRUE(Has(l, "cell A7 text 1 - Кромка(2мм) border=- align=-/-"));
}

TEST_F(SpecifExports, WorkbookSheetsFollowTheModes)
{
  auto table = [](const std::string& Name, const std::string& Block, const std::string& Text) {
    TSpecifTableContent t;
    t.TableName = Name;
    t.BlockName = Block;
    // One row per table, so with one empty row between them the second table starts in sheet row
    // 3.
    t.SetSize(4, 1);
    t.SetCell(0, 0, Text);
    return t;
  };
  TCrDrawingParSpecif& specif = Set().Specif;
  {
    // One sheet named after the project; tables one empty row apart.
    specif.OutPutXLSinOneSheet = true;
    TSaveToXLS xls("Кухня: угол", FilePath(""));
    xls.Save(*Table(table("А", "Блок1\r01", "первая")));
    xls.Save(*Table(table("Б", "Блок2\r02", "вторая")));
    const std::vector<std::string> l = Listing(xls.FileName());
    EXPECT_EQ(Starting(l, "sheet "), std::vector<std::string>{"sheet Кухня_ угол"});
    EXPECT_TRUE(Has(l, "cell A1 text первая border=lrtb align=-/-"));
    EXPECT_TRUE(Has(l, "cell A3 text вторая border=lrtb align=-/-"));
  }
  {
    // Hierarchy: one block's tables on one sheet, another block on a new one.
    specif.OutPutXLSinOneSheet = false;
    specif.HierarchyBlock = true;
    TSaveToXLS xls("Иерархия", FilePath(""));
    xls.Save(*Table(table("Детали", "Блок1\r01", "п1")));
    xls.Save(*Table(table("Сборки", "Блок1\r01", "с1")));
    xls.Save(*Table(table("Детали", "Блок2\r02", "п2")));
    const std::vector<std::string> l = Listing(xls.FileName());
    // A sheet kept for a block carries the name of the last table put on it, so "Детали" gave way
    // to "Сборки". The number counts sheets, not tables.
    EXPECT_EQ(Starting(l, "sheet "), (std::vector<std::string>{"sheet (1)Сборки", "sheet (2)Детали"}));
    EXPECT_TRUE(Has(l, "cell A3 text с1 border=lrtb align=-/-"));
    const auto second = std::find(l.begin(), l.end(), "sheet (2)Детали");
    ASSERT_NE(second, l.end());
    // The line after a sheet's own line is its first cell, which shows that the new block starts
    // again at the top.
    EXPECT_EQ(*(second + 1), "cell A1 text п2 border=lrtb align=-/-");
  }
  {
    // Every table a sheet, named by its table; a first table replaces an older file.
    specif.HierarchyBlock = false;
    // The old content is no workbook at all, so the writer must replace the file without trying to
    // read it.
    const std::string old = WriteFile("Каждая.xlsx", "old");
    TSaveToXLS xls("Каждая", FilePath(""));
    std::string longName;
    for (int i = 0; i < 40; ++i)
      longName += "Щ";
    xls.Save(*Table(table(longName, "", "1")));
    xls.Save(*Table(table("Вторая?", "", "2")));
    const std::vector<std::string> l = Listing(old);
    // The number "(1)" takes 3 of the 31 characters, leaving 28 letters of two bytes each, hence
    // 28 * 2 bytes.
    EXPECT_EQ(Starting(l, "sheet "),
              (std::vector<std::string>{"sheet (1)" + TSaveToXLS::NameSheet(longName, -1).substr(0, 28 * 2),
                                        "sheet (2)Вторая_"}));
  }
}

TEST_F(SpecifExports, AWorkbookIsWrittenOnceItsTablesAreIn)
{
  auto table = [](const std::string& Name) {
    TSpecifTableContent t;
    t.TableName = Name;
    t.SetSize(2, 1);
    t.SetCell(0, 0, Name);
    return t;
  };
  const std::string old = WriteFile("Разом.xlsx", "old");
  {
    // The inner block ends the writer's life before the last listing, because the third table is
    // written only by its destructor.
    TSaveToXLS xls("Разом", FilePath(""));
    xls.Add(*Table(table("А")));
    xls.Add(*Table(table("Б")));
    // The older file stands until the tables are in.
    EXPECT_EQ(ReadFile(old), "old");
    xls.Write();
    ASSERT_FALSE(xls.IsError());
    EXPECT_EQ(Starting(Listing(old), "sheet "), (std::vector<std::string>{"sheet (1)А", "sheet (2)Б"}));
    // A table given after the write is written when the writer goes.
    xls.Add(*Table(table("В")));
  }
  // The late table joins the two sheets already written and takes the next number, so the second
  // write must not start the book afresh.
  EXPECT_EQ(Starting(Listing(old), "sheet "), (std::vector<std::string>{"sheet (1)А", "sheet (2)Б", "sheet (3)В"}));
  EXPECT_TRUE(FDialogs.Messages.empty());
}

TEST_F(SpecifExports, AFailedWorkbookWriteIsShownOnce)
{
  // A file where the workbook's folder should be.
  const std::string blocker = WriteFile("blocker", "x");
  TSaveToXLS xls("Книга", blocker + "/sub");
  TSpecifTableContent t;
  t.SetSize(1, 1);
  xls.Save(*Table(t));
  // The second attempt meets the same obstacle. The error state stays set, and no second message
  // may appear.
  xls.Save(*Table(t));
  EXPECT_TRUE(xls.IsError());
  ASSERT_EQ(FDialogs.Messages.size(), 1u);
  EXPECT_NE(FDialogs.Messages[0].Text.find("Книга.xlsx"), std::string::npos);
}

} // namespace
