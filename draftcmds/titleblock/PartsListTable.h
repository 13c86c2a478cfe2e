// The parts list of an assembly as the dialog edits it: a grid of seven columns whose
// rows are grouped by section headers, with numbering, sorting by section, the ".spc"
// text file and the line splitting of the drawn table.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

constexpr int PartsListColumns = 7;
constexpr int PartsListColumnPosition = 2;
constexpr int PartsListColumnDesignation = 3;
constexpr int PartsListColumnName = 4;
constexpr int PartsListColumnQuantity = 5;
constexpr int PartsListStartRows = 500;

// One row: the texts of its seven columns.
struct TStrokaSpec {
  std::array<std::string, PartsListColumns> Text;
  bool Filled() const;
  bool operator==(const TStrokaSpec&) const = default;
};

// Rows collected for sorting.
class TSpisokStrok {
public:
  std::vector<std::unique_ptr<TStrokaSpec>> MasStr;
  // By the texts of Column, compared by their UTF-16 code units.
  void Sort(int Column);
};

// The translated section names, index 1..7 (0: empty).
std::string PartsListSectionName(int Index);
// 1..7 when Text is one of the section names, else 0.
int PartsListSectionIndex(const std::string& Text);
// The column captions of the grid and the stored-text captions of its columns.
std::string PartsListColumnCaption(int Column);
std::string PartsListColumnFieldCaption(int Column);
// Grid column widths in pixels.
int PartsListColumnPixels(int Column);

// Sheets needed for LastFilled rows: 27 rows on the first sheet, 30 on each further one.
int PartsListSheetCount(int LastFilled);

// Splits Text into lines of at most L characters at blanks; a long first word stays
// whole, and "ГОСТ", "ОСТ" or "ТУ" at a line's end move to the next line with the
// number that follows them.
std::vector<std::string> WrapSpecText(const std::string& Text, int L);

class TPartsListGrid {
public:
  TPartsListGrid();

  // Row 0 holds the column captions.
  std::vector<TStrokaSpec> Rows;

  int RowCount() const { return static_cast<int>(Rows.size()); }
  // The last row with any text (0: none).
  int LastFilled() const;
  bool IsHeader(int Row) const;
  bool HasSection(const std::string& Name) const;

  // "Новая спецификация": rows 1 and below empty, the grid back to its start size.
  void Clear();
  // A row at the end, the rows from Current down one lower, Current emptied.
  void InsertRow(int Current);
  // The rows below Current move up and the last row goes; nothing with two rows.
  void DeleteRow(int Current);
  // A row at Current holding the section name; the row to make current next.
  int InsertSection(int Current, const std::string& Name);
  // The row the selection moves to.
  int MoveUp(int Current);
  int MoveDown(int Current);

  // Numbers the filled rows from Current to the next header (or the last filled row)
  // in column 2, from Start by Step; nothing when Start is below 1.
  void SetPositions(int Current, int Start, int Step);
  // The position proposed for numbering from Current: its number, 1 when empty or not
  // a number.
  int ProposedPosition(int Current) const;
  // Sorts the filled rows after each header up to the next header: sections 1..4 by
  // designation, 5..7 by name. Rows keep their places relative to the headers and to
  // the empty rows; rows above the first header stay.
  void SortSections();
  // The first row after After whose position repeats an earlier one (case-insensitive);
  // 0 when none.
  int NextDuplicatePosition(int After) const;

  // The ".spc" file. Reading leaves the grid unchanged when the first line is no known
  // header and gives the header's version (60: tab separated, 35: "|"), else 0.
  // File errors raise ETextFileError.
  int Read(const std::string& FileName);
  void Write(const std::string& FileName) const;

private:
  void EnsureRows(int Count);
};

class TEditorContext;
class TOblOkn;
class TListStamp;

// What drawing the table onto sheets asks of the windows above.
struct TPartsListSheetHooks {
  // Runs the title-block editor in its parts-list mode on the current document, which
  // is a temporary one; true when it closed with OK.
  std::function<bool()> EditTitleBlock;
  // A new 2D drawing window with Caption; its document, made current. Null stops.
  std::function<TOblOkn*(const std::string& Caption)> NewSheetWindow;
  // The window of Doc zoomed to show everything.
  std::function<void(TOblOkn& Doc)> ShowAll;
};

// The title of the sheets: designation and name from the title block, else Fallback.
std::string PartsListSheetTitle(const TListStamp& Stamp, const std::string& Fallback);

// Draws the table onto A4 sheets, one new window each, whose documents are appended to
// Windows when it is given; the document current before is current again afterwards.
// False, with nothing drawn, when the title block was cancelled.
bool DrawSpecification(TEditorContext& C, const TPartsListGrid& Grid, double TextHeight,
                       const std::string& Fallback, std::vector<TOblOkn*>* Windows,
                       const TPartsListSheetHooks& Hooks);

// The text height the parts-list dialog starts with, and the title its sheets get from
// the file when the title block names nothing: the file's name without its extension.
constexpr double PartsListTextHeight = 3.5;
std::string PartsListFileTitle(const std::string& FileName);

// The sheets of the parts-list file FileName as its dialog draws them when it is closed
// with OK untouched: the file's table at the starting text height, titled by the file.
// Hooks without a title-block step take the parts-list title block as its editor opens
// and closes with OK. False, with nothing drawn, when the file is missing or has no
// known header, or the title block was cancelled; a file that cannot be read raises
// ETextFileError.
bool DrawSpecificationFile(TEditorContext& C, const std::string& FileName, std::vector<TOblOkn*>* Windows,
                           TPartsListSheetHooks Hooks);
