// The pieces every generated drawing is made of: a drawer owns a scratch buffer of
// drafting elements, fills it from model data, is measured for the sheet layout and is
// finally copied into the drawing's layer. Lengths are drawing units; paper lengths are
// divided by the current editor's drafting scale. The tables here turn a grid of texts
// into lines and texts.
#pragma once

#include "geometry/Geometry2D.h"
#include "settings/DraftingState.h"

#include <memory>
#include <string>
#include <vector>

class TOblBufer;
class TOutInfoFormat;

struct TBoundRect2P {
  T2DPoint BottomLeft{};
  T2DPoint TopRight{};

  T2DPoint BottomRight() const { return {TopRight.x, BottomLeft.y}; }
  T2DPoint TopLeft() const { return {BottomLeft.x, TopRight.y}; }
  T2DPoint Center() const { return {(BottomLeft.x + TopRight.x) / 2, (BottomLeft.y + TopRight.y) / 2}; }
  double Width() const;
  double Height() const;
  // Exact, no tolerance.
  bool Equals(const TBoundRect2P& Source) const;
  // Strictly inside: a point on an edge is not.
  bool IngoingPoint(const T2DPoint& P) const;
  // Touching rectangles intersect; both are normalised first.
  bool Intersect(const TBoundRect2P& Source) const;
  // A block "Rect" of four thick lines in AOblBufer.
  void Draw(TOblBufer& AOblBufer, TColor Color) const;
};

// Extents something was measured into: corners in order and finite. A buffer with
// nothing in it leaves its extents inverted at their start values, which must never be
// drawn as sizes.
bool ExtentsSet(const TBoundRect2P& R);

// The union; the operands are taken as they are.
TBoundRect2P operator+(const TBoundRect2P& A, const TBoundRect2P& B);
TBoundRect2P operator*(const TBoundRect2P& A, double K);
TBoundRect2P operator/(const TBoundRect2P& A, double K);

struct TBoundRect4P {
  T2DPoint Left{}, Right{}, Top{}, Bottom{};

  T2DPoint Center() const { return {(Left.x + Right.x) / 2, (Top.y + Bottom.y) / 2}; }
  double Width() const;
  double Height() const;
  TBoundRect2P Rect2P() const { return {{Left.x, Bottom.y}, {Right.x, Top.y}}; }
};

TBoundRect4P operator/(const TBoundRect4P& A, double K);

// The drafting scale and the dimension text parameters of the current editor.
double CurrentMstbTek();

class TCustomItemDrawer {
public:
  TCustomItemDrawer();
  virtual ~TCustomItemDrawer();
  TCustomItemDrawer(const TCustomItemDrawer&) = delete;
  TCustomItemDrawer& operator=(const TCustomItemDrawer&) = delete;

  virtual void Clear();
  virtual void Assign(const TCustomItemDrawer& Src);

  TOblBufer& DrBufer() const { return *FOblBufer; }
  // B stands in for the own buffer until RevertBufer (a second borrow keeps the own
  // buffer kept by the first).
  void SetDrBufer(TOblBufer& B);
  void RevertBufer();
  bool Borrowing() const { return FOldBufer != nullptr; }

  bool Visible() const;
  // Copies of the elements appended to AOblBufer; the drawer keeps its own.
  void DrawTo(TOblBufer& AOblBufer) const;
  TBoundRect2P Gabarits() const;
  TBoundRect4P Gabarits4P() const;
  // One rectangle per element outside blocks, blocks entered, in buffer order.
  void CalcObjectsRects();
  std::vector<TBoundRect2P>& ObjectsRects();

private:
  std::unique_ptr<TOblBufer> FOwn;
  TOblBufer* FOblBufer;
  TOblBufer* FOldBufer = nullptr;
  std::unique_ptr<std::vector<TBoundRect2P>> FObjectsRects;
};

using TItemDrawerRef = std::shared_ptr<TCustomItemDrawer>;

// A borrow of a buffer for the drawer's output that is given back on every way out.
class TDrBuferBorrow {
public:
  TDrBuferBorrow(TCustomItemDrawer& Drawer, TOblBufer& Buffer) : FDrawer(Drawer) { Drawer.SetDrBufer(Buffer); }
  ~TDrBuferBorrow() { FDrawer.RevertBufer(); }
  TDrBuferBorrow(const TDrBuferBorrow&) = delete;
  TDrBuferBorrow& operator=(const TDrBuferBorrow&) = delete;

private:
  TCustomItemDrawer& FDrawer;
};

// An ordered list of drawers. A plain list only refers to them (whoever made them keeps
// them alive); an owning one holds a reference of its own to each.
class TDrawerList {
public:
  explicit TDrawerList(bool OwnsObjects = false) : FOwnsObjects(OwnsObjects) {}
  virtual ~TDrawerList() = default;

  bool OwnsObjects() const { return FOwnsObjects; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TCustomItemDrawer* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  void Add(const TItemDrawerRef& Drawer);
  void Add(TCustomItemDrawer& Drawer);
  void Delete(int Index);
  void Clear();
  // The union of the drawers' extents; the zero rectangle for none.
  TBoundRect2P Gabarits() const;

private:
  bool FOwnsObjects;
  std::vector<TCustomItemDrawer*> FItems;
  std::vector<TItemDrawerRef> FHeld; // parallel to FItems when owning
};

class TCustomItemsDrawer : public TCustomItemDrawer {
public:
  explicit TCustomItemsDrawer(bool AOwnsObjects);
  TDrawerList& List() { return FList; }
  // The children's elements, copied in list order; they must have drawn themselves.
  virtual void Draw();

private:
  TDrawerList FList;
};

class TStringTable : public TCustomItemDrawer {
public:
  TStringTable(int Cols, int Rows);
  ~TStringTable() override;

  void Clear() override;

  // Raises EDrawingError naming the row or column outside the table.
  const std::string& Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const std::string& Value);
  double ColWidths(int Index) const { return FColWidths.at(static_cast<size_t>(Index)); }
  void SetColWidths(int Index, double Value) { FColWidths.at(static_cast<size_t>(Index)) = Value; }
  double RowHeights(int Index) const { return FRowHeights.at(static_cast<size_t>(Index)); }
  void SetRowHeights(int Index, double Value) { FRowHeights.at(static_cast<size_t>(Index)) = Value; }
  int ColCount() const { return static_cast<int>(FColWidths.size()); }
  void SetColCount(int Value);
  int RowCount() const { return static_cast<int>(FRowHeights.size()); }
  void SetRowCount(int Value);
  double Width() const;
  double Height() const;
  // Every existing column width and row height.
  void SetDefaultCellSize(double V);

protected:
  // Where each column starts and each row's top lies, for many cell rectangles at once.
  struct TGridOffsets {
    std::vector<double> Left, Top;
  };
  TGridOffsets Offsets() const;
  // The cell's rectangle: the table's top left is the origin, rows go down.
  TBoundRect2P CellRect(int ACol, int ARow) const { return CellRect(ACol, ARow, Offsets()); }
  TBoundRect2P CellRect(int ACol, int ARow, const TGridOffsets& O) const;
  void CheckCell(int ACol, int ARow) const;

  std::vector<std::vector<std::string>> FData;
  std::vector<double> FRowHeights;
  std::vector<double> FColWidths;
};

struct TMergedCell {
  int Col1 = 0, Row1 = 0, Col2 = 0, Row2 = 0;
  // Keypad code: 1-3 top, 4-6 middle, 7-9 bottom rows, left to right; 0 centred.
  int TextAlign = 0;
  void Assign(const TMergedCell& Source) { *this = Source; }
};

class TMergedCells {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TMergedCell& Items(int Index) const { return *FItems.at(static_cast<size_t>(Index)); }
  TMergedCell& Add(const TMergedCell& Cell);
  void Clear() { FItems.clear(); }
  TMergedCell* FindMergedCell(int Col1, int Row1) const;
  // The first range holding the cell: the corners and alignment replace the arguments.
  bool GetMergeCell(int& Col1, int& Row1, int& Col2, int& Row2, int& TextAlign) const;

private:
  std::vector<std::unique_ptr<TMergedCell>> FItems;
};

class TStringTableMerged : public TStringTable {
public:
  TStringTableMerged(int Cols, int Rows);

  void Clear() override;
  TMergedCells& MergedCells() { return FMergedCells; }
  const TMergedCells& MergedCells() const { return FMergedCells; }
  // Limits column widths; not owned.
  const TOutInfoFormat* ColumnAdapter = nullptr;

  // A range starting at a cell already merged grows and takes the new alignment.
  void MergeCells(int Col1, int Row1, int Col2, int Row2, int TextAlign);
  void AlignCell(int Col, int Row, int TextAlign) { MergeCells(Col, Row, Col, Row, TextAlign); }

  // Columns widen to their texts (never shrink), up to the adapter's widths.
  virtual void CalcColWidths();
  // The grid, with shared borders fused, and the texts; the buffer is not cleared.
  virtual void Draw();

protected:
  TBoundRect2P CellRectWithMerge(int ACol, int ARow, const TGridOffsets& O) const;
  std::string CellTextWithMerge(int ACol, int ARow) const;
  // TMergedCells::GetMergeCell of a cell of the table; within a pass over the whole
  // table (TMergeIndexScope) through a grid of the first range of every cell, so that
  // a large table is not searched range by range for each of its cells.
  bool MergeOf(int& Col1, int& Row1, int& Col2, int& Row2, int& TextAlign) const;
  class TMergeIndexScope;

private:
  TMergedCells FMergedCells;
  mutable std::vector<int> FFirstMerge; // per cell, row by row; -1: none
  mutable bool FMergeIndexed = false;
};
