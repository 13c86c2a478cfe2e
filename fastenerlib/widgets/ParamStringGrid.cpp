/*
 * A table widget that stores the cell texts in Qt's items and keeps a colour and owned objects per
 * row in FRows. Both sides use the same row index, so whatever inserts, removes or moves a table
 * row must do the same to FRows. SetRowCount and SetColCount restore the match through Fit, while
 * DeleteRow and MoveRow edit both sides by hand. Sort is built on CompareCells and MoveRow, so
 * colours and objects travel with their texts.
 */
#include "fastenerlib/widgets/ParamStringGrid.h"

#include "settings/DigitsText.h"

#include <QHeaderView>
#include <QScrollBar>

#include <cmath>

TParamStringGrid::TParamStringGrid(QWidget* parent) : QTableWidget(parent)
{
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // A resized column shifts the cells to its right, so it is announced with the same signal as
  // scrolling.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { emit TopLeftChanged(); });
  // No editor can be open in the last column (edit refuses it), so scrolling only
  // tells the editors to realign their buttons.
  auto scrolled = [this] { emit TopLeftChanged(); };
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
  SetRowCount(2);
}

TParamStringGrid::~TParamStringGrid() = default;

void TParamStringGrid::Fit()
{
  // Shrinking destroys the objects of the dropped rows and columns; growing adds null ones.
  FRows.resize(static_cast<size_t>(rowCount()));
  for (TRowData& row : FRows)
    row.Objects.resize(static_cast<size_t>(columnCount()));
}

void TParamStringGrid::SetFixedRows(int Value) { FFixedRows = Value < 0 ? 0 : Value; }

void TParamStringGrid::SetRowCount(int Count)
{
  setRowCount(Count);
  Fit();
}

void TParamStringGrid::SetColCount(int Count)
{
  setColumnCount(Count);
  Fit();
}

std::string TParamStringGrid::Cell(int Col, int Row) const
{
  const QTableWidgetItem* it = item(Row, Col);
  // A cell never written has no item and reads as empty text.
  return it ? it->text().toStdString() : std::string();
}

void TParamStringGrid::SetCell(int Col, int Row, const std::string& Text)
{
  if (Row < 0 || Row >= rowCount() || Col < 0 || Col >= columnCount())
    return;
  QTableWidgetItem* it = item(Row, Col);
  if (!it) {
    it = new QTableWidgetItem;
    setItem(Row, Col, it);
  }
  it->setText(QString::fromStdString(Text));
}

uint32_t TParamStringGrid::RowColor(int Row) const
{
  return Row >= 0 && Row < static_cast<int>(FRows.size()) ? FRows[static_cast<size_t>(Row)].Color : GridNoColor;
}

void TParamStringGrid::SetRowColor(int Row, uint32_t Color)
{
  if (Row >= 0 && Row < static_cast<int>(FRows.size()))
    FRows[static_cast<size_t>(Row)].Color = Color;
}

// The grid keeps ownership: the pointer dies when the cell's object is replaced or its row
// deleted. Column 0 holds no objects.
TGridCellObject* TParamStringGrid::Object(int Col, int Row) const
{
  if (Row < 0 || Row >= static_cast<int>(FRows.size()) || Col < 1 || Col >= columnCount())
    return nullptr;
  return FRows[static_cast<size_t>(Row)].Objects[static_cast<size_t>(Col)].get();
}

void TParamStringGrid::SetObject(int Col, int Row, std::unique_ptr<TGridCellObject> Object)
{
  // Object was passed by value, so a refused one is destroyed on return.
  if (Row < 0 || Row >= static_cast<int>(FRows.size()) || Col < 1 || Col >= columnCount())
    return;
  FRows[static_cast<size_t>(Row)].Objects[static_cast<size_t>(Col)] = std::move(Object);
}

bool TParamStringGrid::IsRowEmpty(int Index) const
{
  for (int c = 0; c < columnCount(); ++c) {
    if (!Cell(c, Index).empty())
      return false;
  }
  return true;
}

int TParamStringGrid::AddRow(const std::vector<std::string>& Data)
{
  // An empty last row is filled before a new one is appended. With one fixed row and two rows in
  // all, the first call fills row 1 and the next adds row 2.
  int row = rowCount() - 1;
  if (row < FFixedRows || !IsRowEmpty(row)) {
    SetRowCount(rowCount() + 1);
    row = rowCount() - 1;
  }
  for (size_t c = 0; c < Data.size(); ++c)
    SetCell(static_cast<int>(c), row, Data[c]);
  return row;
}

void TParamStringGrid::DeleteRow(int ARow)
{
  if (ARow < FFixedRows || ARow >= rowCount())
    return;
  TRowData& data = FRows[static_cast<size_t>(ARow)];
  data.Color = GridNoColor;
  for (auto& object : data.Objects)
    object.reset();
  for (int c = 0; c < columnCount(); ++c)
    SetCell(c, ARow, {});
  removeRow(ARow);
  FRows.erase(FRows.begin() + ARow);
  viewport()->update();
}

void TParamStringGrid::Clear()
{
  // Going from the bottom up keeps the indexes of the rows still to be deleted valid.
  for (int r = rowCount() - 1; r >= FFixedRows; --r)
    DeleteRow(r);
}

int TParamStringGrid::CompareCells(int Column, int Row1, int Row2) const
{
  const std::string a = Cell(Column, Row1);
  const std::string b = Cell(Column, Row2);
  if (a == b)
    return 0;
  // An empty cell ranks above a filled one, so blanks end up last in ascending order.
  if (a.empty())
    return 1;
  if (b.empty())
    return -1;
  if (Column == columnCount() - 1)
    return QString::localeAwareCompare(QString::fromStdString(a), QString::fromStdString(b));
  // Numeric, so "10" follows "9", which a text comparison would reverse; differences under 0.001
  // count as equal.
  const double x = StrToFloatDigitsDef(a, 0);
  const double y = StrToFloatDigitsDef(b, 0);
  if (std::fabs(x - y) < 0.001)
    return 0;
  return x < y ? -1 : 1;
}

void TParamStringGrid::MoveRow(int From, int To)
{
  if (From == To)
    return;
  std::vector<QTableWidgetItem*> items;
  // takeItem hands the items over to this function; left in place, they would be deleted by
  // removeRow.
  for (int c = 0; c < columnCount(); ++c)
    items.push_back(takeItem(From, c));
  TRowData data = std::move(FRows[static_cast<size_t>(From)]);
  removeRow(From);
  FRows.erase(FRows.begin() + From);
  // To counts rows after the removal.
  insertRow(To);
  FRows.insert(FRows.begin() + To, std::move(data));
  for (int c = 0; c < columnCount(); ++c)
    setItem(To, c, items[static_cast<size_t>(c)]);
}

void TParamStringGrid::Sort(int Column, bool Dir)
{
  if (Column < 0 || Column >= columnCount() || rowCount() - FFixedRows < 2)
    return;
  for (int pos = FFixedRows; pos < rowCount() - 1; ++pos) {
    int candidate = pos;
    for (int r = pos + 1; r < rowCount(); ++r) {
      const int cmp = CompareCells(Column, candidate, r);
      // Selection sort: Dir true picks the greatest remaining row, false the smallest. Cells 5, 3
      // and blank become blank, 5, 3 with Dir true and 3, 5, blank with false. Equal rows keep
      // their order when Dir is false and are reversed when it is true.
      if (Dir ? cmp <= 0 : cmp > 0)
        candidate = r;
    }
    MoveRow(candidate, pos);
  }
}

bool TParamStringGrid::CanEditShow(int Col) const { return Col != columnCount() - 1; }

bool TParamStringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
  // Returning false keeps Qt from opening an editor in fixed rows and the last column.
  if (index.isValid() && (!CanEditShow(index.column()) || index.row() < FFixedRows))
    return false;
  return QTableWidget::edit(index, trigger, event);
}
