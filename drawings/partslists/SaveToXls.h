// Specification workbooks (".xlsx", written through libxlsxwriter). The library cannot
// read a workbook back, so one TSaveToXLS serves one file: it keeps every table it was
// given (sheets, typed cells, merged ranges, borders) and writes the whole workbook,
// replacing any older file; a set gives it all its tables and has it written once.
#pragma once

#include "drawings/partslists/PartsListExports.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

struct TXlsCell {
  enum TKind { Text, Integer, Float };
  TKind Kind = Text;
  std::string Value; // Text
  double Number = 0; // Integer, Float
  bool Border = false;
};

struct TXlsMerge {
  int Row1 = 0, Col1 = 0, Row2 = 0, Col2 = 0;
  bool Border = false;    // the range's cells are bordered
  bool LeftCentre = false; // left and vertically centred
};

struct TXlsSheet {
  std::string Name;
  std::map<std::pair<int, int>, TXlsCell> Cells; // (row, column)
  std::vector<TXlsMerge> Merges;
  // A range crossing one already merged is refused (a workbook may not hold both).
  bool Merge(const TXlsMerge& Range);
};

// The workbook into FileName through WriteFileReplacing; false with Error set.
bool WriteXlsWorkbook(const std::vector<TXlsSheet>& Sheets, const std::string& FileName, std::string& Error);

// A sheet name the workbook accepts: at most 31 characters, none of [ ] : * ? / \.
std::string ValidSheetName(const std::string& Name);

class TSaveToXLS {
public:
  // FileName cleaned of what a file name may not hold, with ".xlsx", in Path or,
  // when Path is empty, in the settings' folder of text specifications.
  TSaveToXLS(const std::string& FileName, const std::string& Path);
  // Tables not yet written are written here (a step left by an exception keeps the
  // tables it gave, as when the workbook was written after every table).
  ~TSaveToXLS();
  TSaveToXLS(const TSaveToXLS&) = delete;
  TSaveToXLS& operator=(const TSaveToXLS&) = delete;

  // One table after the tables before, kept until Write; nothing once a write has
  // failed.
  void Add(const TSpecificTable& Table);
  // The workbook of every table given so far, when one came since the last write; a
  // failure is shown once, naming the file, and ends the writes.
  void Write();
  // Add and Write.
  void Save(const TSpecificTable& Table);

  const std::string& FileName() const { return FFileName; }
  bool IsError() const { return FIsError; }
  const std::vector<TXlsSheet>& Sheets() const { return FSheets; }

  // "(N)S" for N >= 0, else S, made a valid sheet name.
  static std::string NameSheet(const std::string& S, int N);
  // The table's widest column index the lines above and below span: at least 3.
  static int WithTableColumn(const TSpecifTableContent& Table);

private:
  void SaveContent(const TSpecifTableContent& Table);
  void FillHeader(TXlsSheet& Sheet, const TSpecifTableContent& Table);
  void FillCaption(TXlsSheet& Sheet, const TSpecifTableContent& Table);
  void FillCells(TXlsSheet& Sheet, const TSpecifTableContent& Table);
  void FillFooter(TXlsSheet& Sheet, const TSpecifTableContent& Table);
  void FillLines(TXlsSheet& Sheet, const std::vector<std::string>& Lines, int W);

  std::string FFileName;
  std::string FProjectName;
  std::string FNameLastTable;
  bool FIsError = false;
  bool FisNewXLS = true;
  bool FUnwritten = false;
  int FCountRow = 0;
  std::vector<TXlsSheet> FSheets;
};
