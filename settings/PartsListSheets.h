// The interfaces of specification tables and sheets, and of the maker of sheets, as
// the estimate library and the drawing generator exchange them: an estimate returns a
// part's operations table as a sheet, and a host hands a sheet maker to libraries that
// lay out sheets of their own. Only the declarations live here; the drawing generator
// implements them.
#pragma once

#include "settings/MaterialRecords.h"

#include <memory>
#include <string>

class ISpecificTable : public IMakerInterface {
public:
  virtual int GetColCount() const = 0;
  virtual void SetColCount(int Value) = 0;
  virtual int GetRowCount() const = 0;
  virtual void SetRowCount(int Value) = 0;
  virtual std::string GetCells(int ACol, int ARow) const = 0;
  virtual void SetCells(int ACol, int ARow, const std::string& Value) = 0;
  virtual bool GetTablesInBlocks() const = 0;
  virtual void SetTablesInBlocks(bool Value) = 0;
  // TextAlign is the keypad code of the merged range (0 centred).
  virtual void MergeCells(int Col1, int Row1, int Col2, int Row2, int TextAlign) = 0;
  virtual void AddCaptionLine(const std::string& Value) = 0;
  virtual void AddHeaderLine(const std::string& Name, const std::string& Value) = 0;
  virtual void AddFooterLine(const std::string& Value) = 0;
};

class ISpecificSheet : public IMakerInterface {
public:
  virtual bool GetHorizOrientation() const = 0;
  virtual void SetHorizOrientation(bool Value) = 0;
  virtual int GetTablesOffset() const = 0;
  virtual void SetTablesOffset(int Value) = 0;
  virtual bool GetTablesInBlocks() const = 0;
  virtual void SetTablesInBlocks(bool Value) = 0;
  virtual int CountTables() const = 0;
  virtual void DeleteTable(int Index) = 0;
  // A new empty table of the sheet.
  virtual std::shared_ptr<ISpecificTable> NewTable() = 0;
  virtual void DrawSheet() = 0;
  virtual void Print() = 0;
};

class ISheetMaker : public IMakerInterface {
public:
  virtual bool GetTablesInBlocks() const = 0;
  virtual void SetTablesInBlocks(bool Value) = 0;
  virtual std::shared_ptr<ISpecificSheet> NewSheet(const std::string& Caption) = 0;
};
