// Parts-list tables: a text table with its caption, header and footer lines that
// draws itself with them, and the routines that turn a list of parts-list entries into
// the cells of a part, assembly or band table by an output column format. The same
// filled tables feed the sheets and the file writers.
// Classes ("Specif" is the sources' word for a parts list): TSpecificTable,
// TTableSpecifExport.
#pragma once

#include "drawings/settings/ColumnFormats.h"
#include "drawings/settings/DrawingSetOptions.h"
#include "drawings/drawers/ItemDrawers.h"
#include "settings/PartsListSheets.h"

#include <memory>
#include <string>
#include <vector>

class ILibrary;
class TSpecifObjList;

class TSpecificTable : public TStringTableMerged, public ISpecificTable {
public:
  explicit TSpecificTable(int Cols = 0, int Rows = 0) : TStringTableMerged(Cols, Rows) {}

  using TStringTableMerged::Assign;
  // Texts, lines, counts, cells and merged ranges; the column adapter stays.
  void Assign(const TSpecificTable& Source);
  // Also with the same column adapter.
  std::unique_ptr<TSpecificTable> MakeCopy() const;
  // The grid, then the header lines above it, the caption lines above those and the
  // footer lines below, in the current text height and scale.
  void Draw() override;

  // The name and the value of header line Index ("name=value").
  std::string HeaderName(int Index) const;
  std::string HeaderValue(int Index) const;

  int GetColCount() const override { return ColCount(); }
  void SetColCount(int Value) override { TStringTableMerged::SetColCount(Value); }
  int GetRowCount() const override { return RowCount(); }
  void SetRowCount(int Value) override { TStringTableMerged::SetRowCount(Value); }
  std::string GetCells(int Col, int Row) const override { return Cells(Col, Row); }
  void SetCells(int Col, int Row, const std::string& Value) override { TStringTableMerged::SetCells(Col, Row, Value); }
  bool GetTablesInBlocks() const override { return TablesInBlocks; }
  void SetTablesInBlocks(bool Value) override { TablesInBlocks = Value; }
  void MergeCells(int Col1, int Row1, int Col2, int Row2, int TextAlign) override
  {
    TStringTableMerged::MergeCells(Col1, Row1, Col2, Row2, TextAlign);
  }
  void AddCaptionLine(const std::string& Value) override { Caption.push_back(Value); }
  void AddHeaderLine(const std::string& Name, const std::string& Value) override
  {
    Header.push_back(Name + "=" + Value);
  }
  void AddFooterLine(const std::string& Value) override { Footer.push_back(Value); }

  std::vector<std::string> Caption;
  std::vector<std::string> Header;
  std::vector<std::string> Footer;
  std::string TableName;
  // The model block's material string: name, carriage return, article.
  std::string BlockName;
  bool TablesInBlocks = false;

private:
  void DrawContent();
};

// Fills tables from parts-list entries; no state of its own.
class TTableSpecifExport {
public:
  // A part or GOST table: OnlyButts takes the band strips only, otherwise all but them.
  static void FillTable(TSpecificTable& Table, TSpecifObjList& List, TSpecifFileFormat FileFormat,
                        TOutInfoFormat& Format, bool OnlyButts);
  static void FillTableAssembly(TSpecificTable& Table, TSpecifObjList& List, TOutInfoFormat& Format);
  // By the active set's band format.
  static void FillTableButts(TSpecificTable& Table, TSpecifObjList& List);
  // Drops the empty columns whose format item hides them empty; never the first.
  static void RemoveEmptyColumns(TSpecificTable& Table, TOutInfoFormat& Format);
  // Removes column Col with its cells; merged ranges follow.
  static void DeleteColumn(TSpecificTable& Table, int Col);

  // The file writers (PartsListExports.cpp). Each makes the target's folder first; file
  // errors raise EDrawingError naming the file and the reason.
  static void SaveToSPC(const TSpecificTable& Table, const std::string& FileName, bool AddDataToFile);
  static void SaveToTXT(const TSpecificTable& Table, ILibrary* DrawingsLibrary, const std::string& FileName,
                        bool AddDataToFile, const std::string& Separator);
  static void SaveToDBF(const TSpecificTable& Table, ILibrary* DrawingsLibrary, const std::string& FileName,
                        bool AddDataToFile);
  static void SaveToDBFAssembly(const TSpecificTable& Table, ILibrary* DrawingsLibrary, const std::string& FileName,
                                bool AddDataToFile);
};
