// Writing filled specification tables to files for other programs: the tab-separated
// ".spc" file the 2D editor's parts list reads back, plain text, and dBase III tables
// of parts and of assemblies (TTableSpecifExport, PartsListTables.h). Workbooks are
// written by TSaveToXLS (SaveToXls.h). The writers read a table through a plain copy of
// what they need of it. A set's text files go through TSpecifTextFiles, which writes
// each file once however many tables it gets.
// Classes ("Specif" is the sources' word for a parts list): TSpecifTableContent,
// TSpecifDbfField, TSpecifTextFiles.
#pragma once

#include "drawings/partslists/PartsListTables.h"

#include <map>
#include <memory>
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

// The text files of a set (".txt" and the GOST ".spc"), their tables gathered in memory
// and each file written once by Write, in the order the files were first named: many
// tables into one file cost one write, not a read and a write per table. The files get
// the bytes the table-by-table writers of TTableSpecifExport give.
class TSpecifTextFiles {
public:
  TSpecifTextFiles();
  // Files still gathered are written here (a step left by an exception keeps the
  // tables it made, as when each table went to its file at once); a failure then is
  // shown, since nothing may be raised from here.
  ~TSpecifTextFiles();
  TSpecifTextFiles(const TSpecifTextFiles&) = delete;
  TSpecifTextFiles& operator=(const TSpecifTextFiles&) = delete;

  // As TTableSpecifExport::SaveToTXT and SaveToSPC: AddDataToFile appends to what the
  // file has gathered, or, when nothing yet, to the file on disk (read now; one that
  // cannot be read raises EDrawingError); without it the file starts afresh.
  void AddTXT(const TSpecificTable& Table, ILibrary* DrawingsLibrary, const std::string& FileName,
              bool AddDataToFile, const std::string& Separator);
  void AddSPC(const TSpecificTable& Table, const std::string& FileName, bool AddDataToFile);
  // Every gathered file written and forgotten. The first failure raises EDrawingError
  // naming its file; the files after it are dropped, as a failing table stopped the
  // writers before.
  void Write();
  bool Empty() const;

private:
  struct TFile;
  TFile& File(const std::string& FileName, bool AddDataToFile);
  static void WriteFile(const TFile& File);

  std::vector<std::unique_ptr<TFile>> FFiles;
  std::map<std::string, TFile*> FByName;
};
