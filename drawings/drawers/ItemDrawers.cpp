/*
 * Collects drafting elements in a buffer, measures them, and turns grids of text into ruled
 * tables. Output goes to whichever buffer DrBufer() currently names, so the same Draw code fills a
 * drawer's own buffer or one lent to it. The table classes keep texts, widths and heights apart
 * from that buffer; the merged table first fits its columns, then takes cell offsets, then emits
 * border lines and finally texts. Sizes held here are drawing units, reached by dividing paper
 * lengths by the current drafting scale, so the editor's scale has to be set before measuring or
 * drawing.
 */
#include "drawings/drawers/ItemDrawers.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "drawings/settings/ColumnFormats.h"
#include "drawings/DrawingError.h"
#include "drawings/hiddenlines/HiddenLineFusion.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

T2DPoint ToPoint(const Pnt& P) { return {P.xp, P.yp}; }
Pnt ToPnt(const T2DPoint& P) { return {P.x, P.y}; }

const Tparraz80& TextParams() { return Editor().ParRaz80; }
TPColor TableColor() { return Editor().Drafting.LineColors[2]; }

} // namespace

double CurrentMstbTek() { return Editor().Drafting.MstbTek; }

double TBoundRect2P::Width() const { return std::abs(TopRight.x - BottomLeft.x); }
double TBoundRect2P::Height() const { return std::abs(TopRight.y - BottomLeft.y); }

bool TBoundRect2P::Equals(const TBoundRect2P& Source) const
{
  return BottomLeft.x == Source.BottomLeft.x && BottomLeft.y == Source.BottomLeft.y &&
         TopRight.x == Source.TopRight.x && TopRight.y == Source.TopRight.y;
}

bool TBoundRect2P::IngoingPoint(const T2DPoint& P) const
{
  return BottomLeft.x < P.x && P.x < TopRight.x && BottomLeft.y < P.y && P.y < TopRight.y;
}

// Both rectangles are first put in corner order, since the overlap test relies on low and high
// ends. A source with corners (10,10) and (5,20) becomes (5,10)-(10,20); against (0,0)-(10,10) it
// meets at y = 10, and as the comparisons are strict that counts as an intersection.
bool TBoundRect2P::Intersect(const TBoundRect2P& Source) const
{
  const auto lo = [](const TBoundRect2P& R) {
    return T2DPoint{std::min(R.BottomLeft.x, R.TopRight.x), std::min(R.BottomLeft.y, R.TopRight.y)};
  };
  const auto hi = [](const TBoundRect2P& R) {
    return T2DPoint{std::max(R.BottomLeft.x, R.TopRight.x), std::max(R.BottomLeft.y, R.TopRight.y)};
  };
  const T2DPoint a1 = lo(*this), a2 = hi(*this), b1 = lo(Source), b2 = hi(Source);
  return !(b2.x < a1.x || b1.x > a2.x || b2.y < a1.y || b1.y > a2.y);
}

void TBoundRect2P::Draw(TOblBufer& AOblBufer, TColor Color) const
{
  TOblWriteGuard block = NewBlock(AOblBufer, "Rect", false);
  const auto side = [&](const T2DPoint& A, const T2DPoint& B) {
    AddLin(block.Target(), TLinSpec{.Color = MakePColor(Color, false),
                                    .LineType = 1,
                                    .Seg = {ToPnt(A), ToPnt(B)},
                                    .Thickness = 5});
  };
  side(BottomLeft, BottomRight());
  side(BottomLeft, TopLeft());
  side(TopRight, TopLeft());
  side(TopRight, BottomRight());
}

bool ExtentsSet(const TBoundRect2P& R)
{
  return std::isfinite(R.BottomLeft.x) && std::isfinite(R.BottomLeft.y) && std::isfinite(R.TopRight.x) &&
         std::isfinite(R.TopRight.y) && R.BottomLeft.x <= R.TopRight.x && R.BottomLeft.y <= R.TopRight.y;
}

// Takes the lower of the two BottomLeft corners and the higher of the two TopRight corners,
// without normalising. An operand spanning x from 5 down to 1, joined with one from 2 to 3,
// therefore gives 2 to 3.
TBoundRect2P operator+(const TBoundRect2P& A, const TBoundRect2P& B)
{
  return {{std::min(A.BottomLeft.x, B.BottomLeft.x), std::min(A.BottomLeft.y, B.BottomLeft.y)},
          {std::max(A.TopRight.x, B.TopRight.x), std::max(A.TopRight.y, B.TopRight.y)}};
}

TBoundRect2P operator*(const TBoundRect2P& A, double K)
{
  return {{A.BottomLeft.x * K, A.BottomLeft.y * K}, {A.TopRight.x * K, A.TopRight.y * K}};
}

TBoundRect2P operator/(const TBoundRect2P& A, double K)
{
  return {{A.BottomLeft.x / K, A.BottomLeft.y / K}, {A.TopRight.x / K, A.TopRight.y / K}};
}

double TBoundRect4P::Width() const { return std::abs(Right.x - Left.x); }
double TBoundRect4P::Height() const { return std::abs(Bottom.y - Top.y); }

TBoundRect4P operator/(const TBoundRect4P& A, double K)
{
  const auto d = [K](const T2DPoint& P) { return T2DPoint{P.x / K, P.y / K}; };
  return {d(A.Left), d(A.Right), d(A.Top), d(A.Bottom)};
}

TCustomItemDrawer::TCustomItemDrawer()
    : FOwn(std::make_unique<TOblBufer>(ScratchLayerNumber)), FOblBufer(FOwn.get())
{
}

TCustomItemDrawer::~TCustomItemDrawer()
{
  // A borrowed buffer belongs to its lender: only the own one goes.
  if (FOwn)
    FOwn->AllClear();
}

// Empties the current buffer: during a borrow that is the lender's, and the elements the lender
// had put there go too.
void TCustomItemDrawer::Clear() { FOblBufer->AllClear(); }

// The base copies nothing, neither elements nor measured rectangles.
void TCustomItemDrawer::Assign(const TCustomItemDrawer&) {}

void TCustomItemDrawer::SetDrBufer(TOblBufer& B)
{
  if (!FOldBufer)
    FOldBufer = FOblBufer;
  FOblBufer = &B;
}

// One call ends the whole borrow: after SetDrBufer(A) and SetDrBufer(B) it goes back to the own
// buffer, not to A. A further call does nothing, because FOldBufer is null again.
void TCustomItemDrawer::RevertBufer()
{
  if (!FOldBufer)
    return;
  FOblBufer = FOldBufer;
  FOldBufer = nullptr;
}

bool TCustomItemDrawer::Visible() const { return FOblBufer->Count() > 0; }

void TCustomItemDrawer::DrawTo(TOblBufer& AOblBufer) const { AOblBufer.AddList(*FOblBufer, true); }

TBoundRect2P TCustomItemDrawer::Gabarits() const
{
  Pnt p1{}, p2{};
  FOblBufer->Gabarit(p1, p2);
  return TBoundRect2P{ToPoint(p1), ToPoint(p2)} / CurrentMstbTek();
}

TBoundRect4P TCustomItemDrawer::Gabarits4P() const
{
  Pnt px1{}, px2{}, py1{}, py2{};
  FOblBufer->MinMaxPnt(px1, px2, py1, py2);
  // The arguments follow the field order Left, Right, Top, Bottom, so the second y point goes in
  // before the first.
  return TBoundRect4P{ToPoint(px1), ToPoint(px2), ToPoint(py2), ToPoint(py1)} / CurrentMstbTek();
}

std::vector<TBoundRect2P>& TCustomItemDrawer::ObjectsRects()
{
  if (!FObjectsRects)
    FObjectsRects = std::make_unique<std::vector<TBoundRect2P>>();
  return *FObjectsRects;
}

// Replaces the earlier rectangles with a fresh walk, so they go stale once the buffer changes. The
// values are kept as the elements report them, without the division by the scale that Gabarits()
// makes.
void TCustomItemDrawer::CalcObjectsRects()
{
  std::vector<TBoundRect2P>& rects = ObjectsRects();
  rects.clear();
  // A lambda can't name itself, so it is handed in as Self to descend into nested blocks. A block
  // adds no rectangle of its own, only those of the elements inside it.
  const auto walk = [&rects](const TOblBufer& B, const auto& Self) -> void {
    for (int i = 0; i < B.Count(); ++i) {
      TElement* e = B.Items(i);
      if (const TOblBufer* inner = e->Inner()) {
        Self(*inner, Self);
        continue;
      }
      Pnt p1{}, p2{};
      e->Gabarit(p1, p2);
      rects.push_back({ToPoint(p1), ToPoint(p2)});
    }
  };
  walk(*FOblBufer, walk);
}

// An owning list stores the drawer twice, as a plain pointer for access and as a shared reference
// that keeps it alive. A plain list drops the reference here, so the caller has to hold on to the
// drawer.
void TDrawerList::Add(const TItemDrawerRef& Drawer)
{
  FItems.push_back(Drawer.get());
  if (FOwnsObjects)
    FHeld.push_back(Drawer);
}

void TDrawerList::Add(TCustomItemDrawer& Drawer)
{
  if (FOwnsObjects)
    throw EDrawingError("An owning drawer list takes shared drawers only");
  FItems.push_back(&Drawer);
}

// Index must lie within 0 to Count() - 1; unlike Items(), this does no range check. Both vectors
// lose the same position, which keeps them parallel, and in an owning list the drawer is destroyed
// if this was its last reference.
void TDrawerList::Delete(int Index)
{
  FItems.erase(FItems.begin() + Index);
  if (FOwnsObjects)
    FHeld.erase(FHeld.begin() + Index);
}

void TDrawerList::Clear()
{
  FItems.clear();
  FHeld.clear();
}

TBoundRect2P TDrawerList::Gabarits() const
{
  if (FItems.empty())
    return {};
  // Starts from the first drawer and not from a zero rectangle, which would pull the origin into
  // the union: one drawer at (50,50)-(60,60) would then measure (0,0)-(60,60).
  TBoundRect2P r = FItems.front()->Gabarits();
  for (size_t i = 1; i < FItems.size(); ++i)
    r = r + FItems[i]->Gabarits();
  return r;
}

TCustomItemsDrawer::TCustomItemsDrawer(bool AOwnsObjects) : FList(AOwnsObjects) {}

void TCustomItemsDrawer::Draw()
{
  // Without this a second Draw would add the children's copies to those of the first.
  Clear();
  for (int i = 0; i < FList.Count(); ++i)
    FList.Items(i)->DrawTo(DrBufer());
}

TStringTable::TStringTable(int Cols, int Rows)
{
  SetColCount(Cols);
  SetRowCount(Rows);
}

TStringTable::~TStringTable() = default;

void TStringTable::Clear()
{
  TCustomItemDrawer::Clear();
  SetRowCount(0);
  SetColCount(0);
}

// Raises before anything is indexed. The row is checked first because the column limit is read
// from that row; with 3 rows the valid ARow values are 0 to 2.
void TStringTable::CheckCell(int ACol, int ARow) const
{
  if (ARow < 0 || ARow >= static_cast<int>(FData.size()))
    throw EDrawingError(TranslateText("Строка = ") + std::to_string(ARow) +
                        TranslateText(" не найдена в таблице. Всего строк = ") + std::to_string(FData.size()));
  const auto& row = FData[static_cast<size_t>(ARow)];
  if (ACol < 0 || ACol >= static_cast<int>(row.size()))
    throw EDrawingError(TranslateText("Колонка = ") + std::to_string(ACol) +
                        TranslateText(" не найдена в таблице. Всего колонок = ") + std::to_string(row.size()));
}

const std::string& TStringTable::Cells(int ACol, int ARow) const
{
  CheckCell(ACol, ARow);
  return FData[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)];
}

void TStringTable::SetCells(int ACol, int ARow, const std::string& Value)
{
  CheckCell(ACol, ARow);
  FData[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)] = Value;
}

// Keeps FData rectangular by resizing the rows already there. Existing columns keep width and
// text, added ones start one paper unit wide with empty cells, and cut ones lose their texts. A
// negative count is taken as zero.
void TStringTable::SetColCount(int Value)
{
  if (Value == ColCount())
    return;
  FColWidths.resize(static_cast<size_t>(std::max(0, Value)), 1 / CurrentMstbTek());
  for (auto& row : FData)
    row.resize(FColWidths.size());
}

void TStringTable::SetRowCount(int Value)
{
  if (Value == RowCount())
    return;
  // New rows get twice the dimension text height: with a height of 2.5 and a scale of 0.1 that is
  // 2 * 2.5 / 0.1 = 50 units. Rows already present keep their height.
  const size_t n = static_cast<size_t>(std::max(0, Value));
  FRowHeights.resize(n, 2 * TextParams().htxtrn / CurrentMstbTek());
  FData.resize(n, std::vector<std::string>(FColWidths.size()));
}

double TStringTable::Width() const { return std::accumulate(FColWidths.begin(), FColWidths.end(), 0.0); }
double TStringTable::Height() const { return std::accumulate(FRowHeights.begin(), FRowHeights.end(), 0.0); }

void TStringTable::SetDefaultCellSize(double V)
{
  std::fill(FColWidths.begin(), FColWidths.end(), V);
  std::fill(FRowHeights.begin(), FRowHeights.end(), V);
}

// Running sums of the sizes as they are now, so the result is out of date after a width or height
// changes. Widths 10 and 20 give Left 0 and 10; heights 5 and 7 give Top 0 and -5, since y falls
// from row to row.
TStringTable::TGridOffsets TStringTable::Offsets() const
{
  TGridOffsets o;
  o.Left.reserve(FColWidths.size());
  o.Top.reserve(FRowHeights.size());
  double x = 0, y = 0;
  for (double w : FColWidths) {
    o.Left.push_back(x);
    x += w;
  }
  for (double h : FRowHeights) {
    o.Top.push_back(-y);
    y += h;
  }
  return o;
}

TBoundRect2P TStringTable::CellRect(int ACol, int ARow, const TGridOffsets& O) const
{
  const double left = O.Left.at(static_cast<size_t>(ACol));
  const double top = O.Top.at(static_cast<size_t>(ARow));
  return {{left, top - RowHeights(ARow)}, {left + ColWidths(ACol), top}};
}

// Ranges are held by pointer, so the returned reference stays valid while more are added and ends
// with Clear().
TMergedCell& TMergedCells::Add(const TMergedCell& Cell)
{
  FItems.push_back(std::make_unique<TMergedCell>(Cell));
  return *FItems.back();
}

// Matches the top left cell of a range only; a cell further inside it gives null.
TMergedCell* TMergedCells::FindMergedCell(int Col1, int Row1) const
{
  for (const auto& m : FItems)
    if (m->Col1 == Col1 && m->Row1 == Row1)
      return m.get();
  return nullptr;
}

// Col1 and Row1 carry the cell in and the range's top left corner out. When no range holds the
// cell, the result is false and the arguments keep their values. Where ranges overlap, the one
// added earlier wins.
bool TMergedCells::GetMergeCell(int& Col1, int& Row1, int& Col2, int& Row2, int& TextAlign) const
{
  for (const auto& m : FItems) {
    if (m->Col1 <= Col1 && Col1 <= m->Col2 && m->Row1 <= Row1 && Row1 <= m->Row2) {
      Col1 = m->Col1;
      Row1 = m->Row1;
      Col2 = m->Col2;
      Row2 = m->Row2;
      TextAlign = m->TextAlign;
      return true;
    }
  }
  return false;
}

TStringTableMerged::TStringTableMerged(int Cols, int Rows) : TStringTable(Cols, Rows) {}

// The grid lives while the pass that made it runs: nothing changes the ranges meanwhile.
class TStringTableMerged::TMergeIndexScope {
public:
  // FOwn is false when an outer scope has already built the grid; the inner one then neither
  // rebuilds it nor clears it at its end.
  explicit TMergeIndexScope(const TStringTableMerged& Table) : FTable(Table), FOwn(!Table.FMergeIndexed)
  {
    if (!FOwn)
      return;
    const int cols = Table.ColCount(), rows = Table.RowCount();
    std::vector<int>& grid = Table.FFirstMerge;
    grid.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), -1);
    const TMergedCells& merged = Table.FMergedCells;
    for (int i = 0; i < merged.Count(); ++i) {
      const TMergedCell& m = merged.Items(i);
      // Clipped to the table, as a range may reach past it and the grid has no entry there.
      for (int r = std::max(0, m.Row1); r <= std::min(rows - 1, m.Row2); ++r)
        for (int c = std::max(0, m.Col1); c <= std::min(cols - 1, m.Col2); ++c) {
          int& first = grid[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)];
          // The first range to claim a cell keeps it, which gives the same answer as the search in
          // GetMergeCell.
          if (first < 0)
            first = i;
        }
    }
    Table.FMergeIndexed = true;
  }
  ~TMergeIndexScope()
  {
    if (!FOwn)
      return;
    // The flag goes down together with the grid; left up, MergeOf would index an empty vector.
    FTable.FMergeIndexed = false;
    FTable.FFirstMerge.clear();
  }
  TMergeIndexScope(const TMergeIndexScope&) = delete;
  TMergeIndexScope& operator=(const TMergeIndexScope&) = delete;

private:
  const TStringTableMerged& FTable;
  bool FOwn;
};

bool TStringTableMerged::MergeOf(int& Col1, int& Row1, int& Col2, int& Row2, int& TextAlign) const
{
  const int cols = ColCount();
  // The grid covers just the table's own cells, so one outside them, or a call made outside a
  // scope, goes through the list search.
  if (!FMergeIndexed || Col1 < 0 || Row1 < 0 || Col1 >= cols || Row1 >= RowCount())
    return FMergedCells.GetMergeCell(Col1, Row1, Col2, Row2, TextAlign);
  const int first = FFirstMerge[static_cast<size_t>(Row1) * static_cast<size_t>(cols) + static_cast<size_t>(Col1)];
  if (first < 0)
    return false;
  const TMergedCell& m = FMergedCells.Items(first);
  Col1 = m.Col1;
  Row1 = m.Row1;
  Col2 = m.Col2;
  Row2 = m.Row2;
  TextAlign = m.TextAlign;
  return true;
}

void TStringTableMerged::Clear()
{
  TStringTable::Clear();
  FMergedCells.Clear();
}

void TStringTableMerged::MergeCells(int Col1, int Row1, int Col2, int Row2, int TextAlign)
{
  // A range can grow here but not shrink. With (0,2)-(3,2) present, MergeCells(0, 2, 1, 2, 5)
  // leaves its corners alone and sets the alignment to 5; AlignCell on a range's top left cell
  // works the same way.
  if (TMergedCell* m = FMergedCells.FindMergedCell(Col1, Row1)) {
    m->Col2 = std::max(m->Col2, Col2);
    m->Row2 = std::max(m->Row2, Row2);
    m->TextAlign = TextAlign;
    return;
  }
  FMergedCells.Add(TMergedCell{Col1, Row1, Col2, Row2, TextAlign});
}

TBoundRect2P TStringTableMerged::CellRectWithMerge(int ACol, int ARow, const TGridOffsets& O) const
{
  int c1 = ACol, r1 = ARow, c2 = 0, r2 = 0, align = 0;
  if (!MergeOf(c1, r1, c2, r2, align))
    return CellRect(ACol, ARow, O);
  // Within the table: a range drawn past the last row or column ends there.
  c2 = std::min(c2, ColCount() - 1);
  r2 = std::min(r2, RowCount() - 1);
  // The union of the first and last cell spans the range: with columns 10, 20 and 30 wide, 0-10
  // joined with 30-60 gives 0-60. Every cell of one range gets this same rectangle, so their sides
  // coincide for the fusion in Draw.
  return CellRect(c1, r1, O) + CellRect(c2, r2, O);
}

// A covered cell answers with the text of the range's top left cell. Under alignment -1 the cells
// of a range keep their own texts.
std::string TStringTableMerged::CellTextWithMerge(int ACol, int ARow) const
{
  int c1 = ACol, r1 = ARow, c2 = 0, r2 = 0, align = 0;
  if (MergeOf(c1, r1, c2, r2, align) && align != -1 && (c1 != ACol || r1 != ARow))
    return Cells(c1, r1);
  return Cells(ACol, ARow);
}

void TStringTableMerged::CalcColWidths()
{
  TMergeIndexScope index(*this);
  const Tparraz80& tp = TextParams();
  const double mstb = CurrentMstbTek();
  for (int c = 0; c < ColCount(); ++c) {
    const TOutInfoFormatItem* item = ColumnAdapter ? ColumnAdapter->VisibleColItem(c) : nullptr;
    // A format width below 1 sets no limit.
    if (item && item->WidthCol() < 1)
      item = nullptr;
    double need = 0;
    for (int r = 0; r < RowCount(); ++r) {
      // The extra 4 paper units are the two side margins of 2 that Draw leaves.
      double w = GetTextWidth(tp.FontName, false, CellTextWithMerge(c, r), tp.htxtrn, 1) + 4 / mstb;
      int c1 = c, r1 = r, c2 = 0, r2 = 0, align = 0;
      // A range shares its need evenly among its columns: 60 units over 3 columns ask 20 of each.
      if (MergeOf(c1, r1, c2, r2, align))
        w /= (c2 - c1 + 1);
      need = std::max(need, w);
    }
    double width = std::max(ColWidths(c), need);
    // The limit is applied last, so it overrides both the text's need and the width the column
    // had; Draw then narrows the text to fit.
    if (item && width > item->WidthCol() / mstb)
      width = item->WidthCol() / mstb;
    SetColWidths(c, width);
  }
}

void TStringTableMerged::Draw()
{
  // Virtual, and an override may change row heights as well, so the offsets below are taken after
  // it.
  CalcColWidths();
  TMergeIndexScope index(*this);
  const TPColor color = TableColor();
  const TGridOffsets grid0 = Offsets();

  // Every cell gives its four sides; the fusion leaves one line per border and none
  // inside a merged range.
  std::vector<std::unique_ptr<THLLine>> store;
  // Refers to lines that store owns, so store has to outlive it.
  THLLines grid;
  store.reserve(static_cast<size_t>(RowCount()) * static_cast<size_t>(ColCount()) * 4);
  const auto side = [&](const T2DPoint& A, const T2DPoint& B) {
    store.push_back(std::make_unique<THLLine>(TVector3d{A.x, A.y, 0}, TVector3d{B.x, B.y, 0}, nullptr));
    grid.Add(store.back().get());
  };
  for (int r = 0; r < RowCount(); ++r) {
    for (int c = 0; c < ColCount(); ++c) {
      const TBoundRect2P R = CellRectWithMerge(c, r, grid0);
      side(R.BottomLeft, R.BottomRight());
      side(R.BottomRight(), R.TopRight);
      side(R.TopRight, R.TopLeft());
      side(R.TopLeft(), R.BottomLeft);
    }
  }
  grid.FuseByPointKD();
  grid.FuseByLinesKD();
  for (THLLine* l : grid.Items())
    AddLin(DrBufer(), TLinSpec{.Color = color,
                               .LineType = 2,
                               .Seg = {{l->Pos1.x, l->Pos1.y}, {l->Pos2.x, l->Pos2.y}},
                               .Thickness = -1});

  const Tparraz80& tp = TextParams();
  const double mstb = CurrentMstbTek();
  const double pad = 2 / mstb;
  const double h = tp.htxtrn / mstb;
  for (int c = 0; c < ColCount(); ++c) {
    for (int r = 0; r < RowCount(); ++r) {
      // Each cell's own text is drawn, also for cells covered by a range, so covered cells should
      // stay empty if the range is to show one text.
      const std::string& text = Cells(c, r);
      if (text.empty())
        continue;
      const double t = GetTextWidth(tp.FontName, tp.Italic, text, tp.htxtrn, 1);
      // Narrows a text that is too wide and never stretches one: in a cell 50 wide with margins of
      // 2, a text of 92 gets (50 - 4) / 92 = 0.5. A text of no width keeps factor 1.
      const auto factor = [&](const TBoundRect2P& R) { return t > 0 ? std::min(1.0, (R.Width() - 2 * pad) / t) : 1.0; };
      TBoundRect2P R = CellRect(c, r, grid0);
      double k = factor(R);
      double x = R.BottomLeft.x + pad;
      double y = R.Center().y - h / 2;
      uint8_t anchor = 0;
      int c1 = c, r1 = r, c2 = 0, r2 = 0, align = 0;
      if (MergeOf(c1, r1, c2, r2, align)) {
        R = CellRectWithMerge(c, r, grid0);
        k = factor(R);
        const double w = t * k;
        // In each case x is the left end of the narrowed text. Right aligned, a text 40 wide in a
        // range ending at 100 with a margin of 2 starts at 100 - 40 - 2 = 58. A code outside 0 to
        // 9 keeps the position worked out from the cell alone and takes just the width factor from
        // the range.
        switch (align) {
        case 1:
        case 4:
        case 7:
          x = R.BottomLeft.x + pad;
          anchor = 0;
          break;
        case 3:
        case 6:
        case 9:
          x = R.TopRight.x - w - pad;
          anchor = 2;
          break;
        case 0:
        case 2:
        case 5:
        case 8:
          x = R.Center().x - w / 2;
          anchor = 1;
          break;
        default:
          break;
        }
        // y is the text's lower edge, hence the text height is taken off at the top but not at the
        // bottom.
        if (align >= 1 && align <= 3)
          y = R.TopRight.y - h - pad;
        else if (align >= 4 && align <= 6)
          y = R.Center().y - h / 2;
        else if (align >= 7 && align <= 9)
          y = R.BottomLeft.y + pad;
        else if (align == 0 && r2 - r1 > 0)
          y = R.Center().y - h / 2;
      }
      AddText(DrBufer(), TTextSpec{.Color = color,
                                   .FontName = tp.FontName,
                                   .Text = text,
                                   .Start = {x, y},
                                   .gde_tp = anchor,
                                   .WidthFactor = k,
                                   .Height = tp.htxtrn,
                                   .Angle = 0,
                                   .Italic = tp.Italic});
    }
  }
}
