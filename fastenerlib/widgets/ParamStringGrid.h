// The string grid of the library editors: rows are added into a blank last row, deleted
// with the objects hanging in their cells, sorted by a column, and the last column is
// never edited in place. Column 0 of a row carries a colour value ($1FFFFFFF: none),
// every other column may own an object. The first FixedRows rows are headers: never
// deleted or sorted.
#pragma once

#include <QTableWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An object a cell owns.
class TGridCellObject {
public:
  virtual ~TGridCellObject() = default;
};

constexpr uint32_t GridNoColor = 0x1FFFFFFF;

class TParamStringGrid : public QTableWidget {
  Q_OBJECT

public:
  explicit TParamStringGrid(QWidget* parent = nullptr);
  ~TParamStringGrid() override;

  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int Value);
  void SetRowCount(int Count);
  void SetColCount(int Count);

  std::string Cell(int Col, int Row) const;
  void SetCell(int Col, int Row, const std::string& Text);
  uint32_t RowColor(int Row) const;
  void SetRowColor(int Row, uint32_t Color);
  TGridCellObject* Object(int Col, int Row) const;
  // Col 1 and above; the cell's old object is freed.
  void SetObject(int Col, int Row, std::unique_ptr<TGridCellObject> Object);

  // Reuses an empty last row or appends one; returns the row used.
  int AddRow(const std::vector<std::string>& Data);
  bool IsRowEmpty(int Index) const;
  // A fixed row or one out of range is left alone.
  void DeleteRow(int ARow);
  // Every row below the fixed ones.
  void Clear();
  // Dir false: ascending.
  void Sort(int Column, bool Dir);
  bool CanEditShow(int Col) const;

signals:
  // The column widths or the scroll position changed.
  void TopLeftChanged();

protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
  struct TRowData {
    uint32_t Color = GridNoColor;
    std::vector<std::unique_ptr<TGridCellObject>> Objects;
  };
  int CompareCells(int Column, int Row1, int Row2) const;
  void MoveRow(int From, int To);
  void Fit();

  int FFixedRows = 1;
  std::vector<TRowData> FRows;
};
