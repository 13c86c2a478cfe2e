// Writing filled specification tables to files for other programs: the tab-separated
// ".spc" file the 2D editor's parts list reads back, plain text, and dBase III tables
// of parts and of assemblies (TTableSpecifExport, PartsListTables.h). Workbooks are
// written by TSaveToXLS (SaveToXls.h). The writers read a table through a plain copy of
// what they need of it.
#pragma once

#include "drawings/PartsListTables.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>


// What the writers read of one filled table: its texts above, inside and below the
// grid, its names and the format it was filled with.
struct TSpecifTableContent {
  std::vector<std::string> Caption;
  std::vector<std::pair<std::string, std::string>> Header; // name, value
  std::vector<std::string> Footer;
  std::string TableName;
  std::string BlockName; // "name\rarticle"
  std::vector<std::vector<std::string>> Cells; // [row][column]
  std::vector<TMergedCell> Merged;
  const TOutInfoFormat* ColumnAdapter = nullptr; // not owned

  int RowCount() const { return int(Cells.size()); }
  int ColCount() const { return Cells.empty() ? 0 : int(Cells.front().size()); }
  // Empty outside the grid.
  const std::string& Cell(int Col, int Row) const;
  // A grid of Cols × Rows empty cells.
  void SetSize(int Cols, int Rows);
  void SetCell(int Col, int Row, const std::string& Text) { Cells.at(size_t(Row)).at(size_t(Col)) = Text; }
};

TSpecifTableContent SpecifTableContent(const TSpecificTable& Table);

// The lines of a table as text: header and caption lines when WithHeader (the caption
// without its "Спецификация на " prefix, lines left empty dropped), every grid row
// with its cells joined by TAB and "$" taken out, and the footer after an empty line
// when WithFooter.
std::vector<std::string> SpecifTableTextLines(const TSpecifTableContent& Table, bool WithHeader, bool WithFooter);

// The numbers of cells: decimal digits with an optional sign and "," or "." before a
// fraction (no exponent, no thousands separators), blanks around them ignored.
bool SpecifCellDecimal(std::string_view S, double& Value);
bool SpecifCellInteger(std::string_view S, long long& Value);

// The dBase field of a column kind and its type; false for kinds that have none.
// Distinct names of at most ten characters.
struct TSpecifDbfField {
  const char* Name;
  char Tip;
  int Length;
  int Decimals;
};
bool SpecifDbfFields(int ColumnType, std::vector<TSpecifDbfField>& Fields);

// For every grid column, the column kind that filled it and which of the kind's
// sub-columns it is, read from the captions of row 0 against the format's items (so
// that removed empty columns and two-column items stay in step); -1 where unknown.
std::vector<std::pair<int, int>> SpecifColumnKinds(const TSpecifTableContent& Table, const TOutInfoFormat& Format);
