/*
 * Gathers parts-list tables into in-memory sheets and writes them as one .xlsx workbook. Add lays
 * a table out at once from FCountRow, the next free row of the last sheet: header, caption, cells,
 * then footer. Write passes the gathered sheets to WriteXlsWorkbook, which builds the book in a
 * temporary folder with libxlsxwriter and then replaces the target with its bytes. FUnwritten
 * marks tables that still need writing, so the destructor writes only what Save has not. Once a
 * write has failed, FIsError turns later tables and writes into no-ops.
 */
#include "drawings/partslists/SaveToXls.h"

#include "drawings/settings/CreateDrawingsParams.h"
#include "persistence/ReplaceFile.h"
#include "persistence/TempFile.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "services/Utf8.h"
#include "settings/FileDialogKinds.h"
#include "settings/MvrParams.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Bounds are inclusive, so sharing one cell is enough: rows 1-3 and 3-5 of the same column cross.
bool Crosses(const TXlsMerge& A, const TXlsMerge& B)
{
  return A.Row1 <= B.Row2 && B.Row1 <= A.Row2 && A.Col1 <= B.Col2 && B.Col1 <= A.Col2;
}

// Closes the book on early returns and exceptions; the result is dropped because a failure is
// already being reported.
struct TWorkbookCloser {
  void operator()(lxw_workbook* Book) const { workbook_close(Book); }
};

} // namespace

// Refuses inverted, single-cell and crossing ranges and leaves the sheet as it was, so of two
// overlapping ranges the first added wins.
bool TXlsSheet::Merge(const TXlsMerge& Range)
{
  if (Range.Row1 > Range.Row2 || Range.Col1 > Range.Col2 || (Range.Row1 == Range.Row2 && Range.Col1 == Range.Col2))
    return false;
  for (const TXlsMerge& m : Merges)
    if (Crosses(m, Range))
      return false;
  Merges.push_back(Range);
  return true;
}

std::string ValidSheetName(const std::string& Name)
{
  std::string clean = ValidFileName(Name);
  std::replace(clean.begin(), clean.end(), '[', '_');
  std::replace(clean.begin(), clean.end(), ']', '_');
  // Cut by characters: a byte cut could split a letter and leave bad text.
  size_t pos = 0;
  // Excel allows 31 characters in a sheet name. A shorter name ends the loop at its own length and
  // stays whole.
  for (int n = 0; n < 31 && pos < clean.size(); ++n)
    NextCodePoint(clean, pos);
  clean.resize(pos);
  // The workbook refuses a name that starts or ends with an apostrophe.
  if (!clean.empty() && clean.front() == '\'')
    clean.front() = '_';
  // Tested after the cut, because the cut itself can bring an apostrophe to the end.
  if (!clean.empty() && clean.back() == '\'')
    clean.back() = '_';
  return clean;
}

// On failure returns false with the reason in Error. The target is not touched until the whole
// book has been built and read back.
bool WriteXlsWorkbook(const std::vector<TXlsSheet>& Sheets, const std::string& FileName, std::string& Error)
{
  std::string bytes;
  try {
    TTempFolder folder("kdxls");
    const std::string temp = folder.PathOf("book.xlsx");
    {
      std::unique_ptr<lxw_workbook, TWorkbookCloser> book(workbook_new(temp.c_str()));
      if (!book) {
        Error = TranslateText("не удалось создать книгу");
        return false;
      }
      lxw_format* border = workbook_add_format(book.get());
      format_set_border(border, LXW_BORDER_THIN);
      format_set_border_color(border, LXW_COLOR_BLACK);
      lxw_format* leftCentre = workbook_add_format(book.get());
      format_set_align(leftCentre, LXW_ALIGN_LEFT);
      format_set_align(leftCentre, LXW_ALIGN_VERTICAL_CENTER);
      for (const TXlsSheet& s : Sheets) {
        const char* name = s.Name.empty() ? nullptr : s.Name.c_str();
        // Validation also refuses a name already used by an earlier sheet.
        if (name && workbook_validate_sheet_name(book.get(), name) != LXW_NO_ERROR)
          name = nullptr; // the library's own name rather than a lost sheet
        lxw_worksheet* sheet = workbook_add_worksheet(book.get(), name);
        if (!sheet) {
          Error = TranslateText("не удалось добавить лист");
          return false;
        }
        // An empty text cell is written as a blank so that its border still shows; the library
        // ignores a blank without a format.
        auto put = [&](int Row, int Col, const TXlsCell& Cell, lxw_format* Format) {
          const auto r = lxw_row_t(Row);
          const auto c = lxw_col_t(Col);
          if (Cell.Kind != TXlsCell::Text)
            worksheet_write_number(sheet, r, c, Cell.Number, Format);
          else if (Cell.Value.empty())
            worksheet_write_blank(sheet, r, c, Format);
          else
            worksheet_write_string(sheet, r, c, Cell.Value.c_str(), Format);
        };
        for (const auto& [at, cell] : s.Cells)
          put(at.first, at.second, cell, cell.Border ? border : nullptr);
        for (const TXlsMerge& m : s.Merges) {
          lxw_format* format = m.Border ? border : m.LeftCentre ? leftCentre : nullptr;
          // Merging writes its own empty text to the first cell and blanks over the rest, so it
          // must follow the cell loop, and the first cell's content is then put back with the
          // merge's format.
          worksheet_merge_range(sheet, lxw_row_t(m.Row1), lxw_col_t(m.Col1), lxw_row_t(m.Row2), lxw_col_t(m.Col2), "",
                                format);
          const auto first = s.Cells.find({m.Row1, m.Col1});
          if (first != s.Cells.end())
            put(m.Row1, m.Col1, first->second, format);
        }
      }
      // release() keeps the deleter from closing the book a second time. The file is complete only
      // after this close, so reading it back has to wait until here.
      const lxw_error error = workbook_close(book.release());
      if (error != LXW_NO_ERROR) {
        Error = lxw_strerror(error);
        return false;
      }
    }
    std::ifstream in(temp, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      Error = std::strerror(EIO);
      return false;
    }
  } catch (const ETempFileError& e) {
    Error = e.what();
    return false;
  }
  std::error_code folderError;
  const fs::path folder = fs::path(FileName).parent_path();
  // A bare file name has an empty parent path, for which create_directories would report an error.
  if (!folder.empty())
    fs::create_directories(folder, folderError);
  if (folderError) {
    Error = folderError.message();
    return false;
  }
  // A short fwrite makes the callback return false; a nonzero result is treated as an errno value.
  const int error = WriteFileReplacing(FileName, [&bytes](std::FILE* F) {
    return std::fwrite(bytes.data(), 1, bytes.size(), F) == bytes.size();
  });
  if (error != 0) {
    Error = std::strerror(error);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------

TSaveToXLS::TSaveToXLS(const std::string& FileName, const std::string& Path) : FProjectName(FileName)
{
  // A given Path wins over the TXT folder from the settings; if both are empty, the file name
  // stays relative to the current directory.
  std::string folder = Path;
  if (folder.empty())
    if (TMvrParams* settings = MvrParams())
      folder = settings->Paths().TXT.GetPath();
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  FFileName = folder + ValidFileName(FileName) + ".xlsx";
}

// A non-negative N goes in front, so it survives the length cut: 2 and "Doors" give "(2)Doors". A
// negative N adds nothing.
std::string TSaveToXLS::NameSheet(const std::string& S, int N)
{
  return ValidSheetName(N >= 0 ? "(" + std::to_string(N) + ")" + S : S);
}

// Index of the last column that header, caption and footer lines span, at least 3: a table of two
// columns gives 3, one of six gives 5.
int TSaveToXLS::WithTableColumn(const TSpecifTableContent& Table) { return std::max(Table.ColCount() - 1, 3); }

TSaveToXLS::~TSaveToXLS()
{
  try {
    Write();
  } catch (...) {
    // Nothing may leave a destructor; a failed write has been shown by Write.
  }
}

void TSaveToXLS::Add(const TSpecificTable& Table) { SaveContent(SpecifTableContent(Table)); }

void TSaveToXLS::Save(const TSpecificTable& Table)
{
  Add(Table);
  Write();
}

void TSaveToXLS::Write()
{
  if (FIsError || !FUnwritten)
    return;
  // Cleared before the attempt, so a failed write is not repeated by the destructor. FSheets is
  // kept, so a Write after further tables rewrites the file with the earlier ones included.
  FUnwritten = false;
  std::string error;
  if (!WriteXlsWorkbook(FSheets, FFileName, error)) {
    TDialogs::ErrBox(TranslateFmt("Ошибка записи файла %s: %s", TFormatArgs{FFileName, error}));
    FIsError = true;
  }
}

void TSaveToXLS::SaveContent(const TSpecifTableContent& Table)
{
  if (FIsError)
    return;
  // Without an active set all three options are off, and each table after the first gets its own
  // sheet.
  const TCreateDrawingsParamsSet* set = CreateDrawingsParams().ActiveSet();
  const bool hierarchy = set && set->Specif.HierarchyBlock;
  const bool oneSheet = set && set->Specif.OutPutXLSinOneSheet;
  const bool modelBlocks = set && set->Specif.ModelBlocks();

  if (FisNewXLS) {
    // The first table starts the file afresh.
    FSheets.assign(1, TXlsSheet());
    FCountRow = 0;
  } else if (!oneSheet && (!hierarchy || (!FNameLastTable.empty() && FNameLastTable != Table.BlockName))) {
    // With HierarchyBlock on, consecutive tables of one block share a sheet: blocks A, A, B make
    // two sheets. An empty previous block name also keeps the next table on the same sheet.
    FSheets.emplace_back();
    FCountRow = 0;
  }
  FNameLastTable = Table.BlockName;

  // Taken only now, since adding a sheet can move the others in memory. Tables sharing a sheet
  // rename it in turn, so the last one's name stays.
  TXlsSheet& sheet = FSheets.back();
  const int count = int(FSheets.size());
  if (oneSheet)
    sheet.Name = NameSheet(FProjectName, -1);
  else if (modelBlocks)
    sheet.Name = NameSheet(Table.BlockName.substr(0, Table.BlockName.find('\r')), count);
  else
    sheet.Name = NameSheet(Table.TableName, count);

  FillHeader(sheet, Table);
  FillCaption(sheet, Table);
  FillCells(sheet, Table);
  FillFooter(sheet, Table);
  // Leaves an empty row before the next table on this sheet.
  ++FCountRow;
  FisNewXLS = false;
  FUnwritten = true;
}

void TSaveToXLS::FillHeader(TXlsSheet& Sheet, const TSpecifTableContent& Table)
{
  const int w = WithTableColumn(Table);
  for (const auto& [name, value] : Table.Header) {
    Sheet.Cells[{FCountRow, 0}] = TXlsCell{TXlsCell::Text, name, 0, false};
    Sheet.Cells[{FCountRow, 1}] = TXlsCell{TXlsCell::Text, value, 0, false};
    // The value spans columns 1 to w; as w is at least 3, this is never a single-cell range.
    Sheet.Merge(TXlsMerge{FCountRow, 1, FCountRow, w, false, true});
    ++FCountRow;
  }
}

void TSaveToXLS::FillLines(TXlsSheet& Sheet, const std::vector<std::string>& Lines, int W)
{
  for (const std::string& line : Lines) {
    Sheet.Cells[{FCountRow, 0}] = TXlsCell{TXlsCell::Text, line, 0, false};
    Sheet.Merge(TXlsMerge{FCountRow, 0, FCountRow, W, false, false});
    ++FCountRow;
  }
}

void TSaveToXLS::FillCaption(TXlsSheet& Sheet, const TSpecifTableContent& Table)
{
  FillLines(Sheet, Table.Caption, WithTableColumn(Table));
}

void TSaveToXLS::FillFooter(TXlsSheet& Sheet, const TSpecifTableContent& Table)
{
  FillLines(Sheet, Table.Footer, WithTableColumn(Table));
}

void TSaveToXLS::FillCells(TXlsSheet& Sheet, const TSpecifTableContent& Table)
{
  for (int r = 0; r < Table.RowCount(); ++r)
    for (int c = 0; c < Table.ColCount(); ++c) {
      const std::string& text = Table.Cell(c, r);
      TXlsCell cell;
      cell.Border = true;
      long long whole = 0;
      // Whole numbers are tried before decimals. Text containing a capital X skips the integer
      // test and can only become Float or Text.
      if (text.find('X') == std::string::npos && SpecifCellInteger(text, whole)) {
        cell.Kind = TXlsCell::Integer;
        cell.Number = double(whole);
      } else if (SpecifCellDecimal(text, cell.Number))
        cell.Kind = TXlsCell::Float;
      else
        cell.Value = text;
      Sheet.Cells[{FCountRow + r, c}] = std::move(cell);
    }
  for (const TMergedCell& m : Table.Merged) {
    if (m.Col1 == m.Col2) {
      // A range down one column is not merged: its text goes to its bottom cell.
      if (m.Row1 == m.Row2)
        continue;
      auto top = Sheet.Cells.find({FCountRow + m.Row1, m.Col1});
      if (top == Sheet.Cells.end())
        continue;
      // Copied before the top cell is blanked. With FCountRow 5, a merge of rows 0-2 moves the
      // content from sheet row 5 to row 7, replacing what was there; the emptied top cell keeps
      // its border.
      TXlsCell moved = top->second;
      top->second = TXlsCell{TXlsCell::Text, {}, 0, true};
      Sheet.Cells[{FCountRow + m.Row2, m.Col1}] = std::move(moved);
      continue;
    }
    // The result is ignored: a refused range leaves its cells separate, each with its own content.
    Sheet.Merge(TXlsMerge{FCountRow + m.Row1, m.Col1, FCountRow + m.Row2, m.Col2, true, false});
  }
  // Advanced only after the merges, which still count their rows from the table's top.
  FCountRow += Table.RowCount();
}
