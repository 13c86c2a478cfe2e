// Tables of drafting texts: the grid the table dialog edits (cells, rows and columns,
// delimited text files, its own clipboard file), the separator choice, and the table
// built from the grid as one block of lines and texts that the table command places.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TTempFile;

// Field N (counting from 1) of a line split at Separator. An empty field followed by a
// separator comes back as a single blank, so an empty string means the line has ended.
std::string GetPodstroka(const std::string& Line, int N, char Separator);

class TTableGrid {
public:
  TTableGrid();
  ~TTableGrid();
  TTableGrid(const TTableGrid&) = delete;
  TTableGrid& operator=(const TTableGrid&) = delete;

  int Columns() const { return FColumns; }
  int Rows() const { return FRows; }
  // Cells from (1, 1); outside the table an empty text.
  const std::string& Cell(int Col, int Row) const;
  void SetCell(int Col, int Row, const std::string& Text);
  std::string Title;
  // Separator used by the most recent open or save; 0 before any.
  char Razdel = 0;

  // At least one; new cells are empty.
  void SetColumns(int N);
  void SetRows(int N);
  // Every cell emptied, one row per line split at Separator, the columns growing to
  // the longest line.
  void LoadLines(const std::vector<std::string>& Lines, char Separator);
  // One line per row: every cell followed by the separator.
  std::vector<std::string> SaveLines(char Separator) const;
  // Columns become rows.
  void Transpose();
  // Nothing when only one data row (column) is left.
  void DeleteRow(int Row);
  void DeleteColumn(int Col);
  void InsertRow(int Row);
  void InsertColumn(int Col);
  // The longest text of a column, in characters.
  int LongestText(int Col) const;

  // The grid's clipboard: a file of this user's own, removed with the grid. The range
  // is written one line per row, every cell followed by a tab; a cut leaves one blank
  // in each cell. Raises ETextFileError when the file cannot be written.
  void Copy(int Col1, int Row1, int Col2, int Row2, bool Cut);
  bool CanPaste() const;
  // The copied lines with their top-left cell at (Col, Row); the table grows to hold
  // them. Gives the bottom-right cell pasted.
  void Paste(int Col, int Row);

private:
  std::string& At(int Col, int Row);
  int FColumns = 1, FRows = 1;
  std::vector<std::vector<std::string>> FCells; // [row][column], 0-based
  std::unique_ptr<TTempFile> FClipboard;
};

// The separator dialog: the choice 0 tab, 1 ";", 2 ",", 3 blank, 4 the first character
// of Other.
struct TSeparatorChoice {
  int Choice = 0;
  std::string Other = "|";
  // The message keeping the dialog open, empty when it may close.
  std::string Check() const;
  char Separator() const;
};

// The table into the selection as one block "Таблица" at the origin, its top-left
// corner: texts in the settings' font, height, width factor and italic.
void BuildTable(const TTableGrid& Grid);

// The text settings of the table, as the text parameters dialog shows them.
struct TTableTextParams {
  std::string FontName; // empty: the drafting font
  double Height = 3.5;
  double WidthFactor = 1;
  int AngleDegrees = 0;
  bool Italic = false;
};
TTableTextParams LoadTableTextParams();
void StoreTableTextParams(const TTableTextParams& P);
