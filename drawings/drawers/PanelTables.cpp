/*
 * Fills and draws the tables that go with a panel: the legend of hole symbols, hole coordinates
 * for one or both faces, edge bands and facings. Each single table is a text grid that is filled
 * first; its Draw then opens a named block in the current buffer, borrows that block as output and
 * lets the base table rule and letter it. Coordinate tables need SetAllHoles and Data first, then
 * PreDraw, then Draw. Their row order and the indices given by GetIndexByAddr come from the same
 * walk over the holes, so numbers in the table and in the view agree.
 */
#include "drawings/drawers/PanelTables.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "drawings/partslists/PartsListObjects.h"
#include "drawings/settings/SymbolTables.h"
#include "furniture/FurnitureModel.h"
#include "furniture/FurnPanel.h"
#include "services/Localization.h"
#include "services/TextCase.h"
#include "settings/MaterialName.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

using DrawingRules::TDrawingCalc;

namespace {

double S() { return Editor().Drafting.MstbTek; }
double H() { return Editor().ParRaz80.htxtrn; }
TCreateDrawingsParamsDrawingAdvanced& Adv() { return ActiveSet().Drawing.Advanced; }

// Sizes in the tables: the decimals of the dimension settings.
std::string Num(double V) { return FloatToStrTrimDigits(Editor().Drafting.ParRaz.toslraz, V); }

bool Same(double A, double B) { return std::abs(A - B) < Eps; }

// Diameter, depth, x, y, ascending; values closer than Eps count as equal.
int CompareHoles(const TDrilledHole& A, const TDrilledHole& B)
{
  const double keys[4][2] = {{A.Diameter(), B.Diameter()},
                             {A.Depth(), B.Depth()},
                             {A.Position().x, B.Position().x},
                             {A.Position().y, B.Position().y}};
  // The first key that differs decides. Two holes of diameter 5 with depths 10 and 12 compare as
  // -1 whatever their positions are.
  for (const auto& k : keys)
    if (!Same(k[0], k[1]))
      return k[0] < k[1] ? -1 : 1;
  return 0;
}

// A stable merge sort: comparisons within a tolerance are not transitive, which the
// standard sorts do not allow; this one stays within bounds whatever they answer.
void SortHoles(TDrilledHoles& Holes)
{
  if (Holes.size() < 2)
    return;
  TDrilledHoles tmp(Holes.size());
  const auto sort = [&](size_t Lo, size_t Hi, const auto& Self) -> void {
    if (Hi - Lo < 2)
      return;
    const size_t mid = Lo + (Hi - Lo) / 2;
    Self(Lo, mid, Self);
    Self(mid, Hi, Self);
    size_t i = Lo, j = mid, k = Lo;
    // The right half's hole goes first only when it is strictly smaller, so holes that compare
    // equal keep their order.
    while (i < mid && j < Hi)
      tmp[k++] = CompareHoles(*Holes[j], *Holes[i]) < 0 ? Holes[j++] : Holes[i++];
    while (i < mid)
      tmp[k++] = Holes[i++];
    while (j < Hi)
      tmp[k++] = Holes[j++];
    // The merged part goes back into Holes, since the merge one level up reads from there.
    std::copy(tmp.begin() + static_cast<std::ptrdiff_t>(Lo), tmp.begin() + static_cast<std::ptrdiff_t>(Hi),
              Holes.begin() + static_cast<std::ptrdiff_t>(Lo));
  };
  sort(0, Holes.size(), sort);
}

// Gives the untranslated key; the caller translates it and adds the full stop. A value outside the
// enumeration gives an empty string.
const char* KindWord(TTableFGRHoleType Kind)
{
  switch (Kind) {
  case tfhtFront: return "лиц";
  case tfhtBack: return "обр";
  case tfhtSkvozn: return "скв";
  case tfhtTorec: return "торц";
  }
  return "";
}

// The captions of the format's visible columns in header row 0, centred.
void HeaderRow(TStringTableMerged& T, const TOutInfoFormat& Format)
{
  Format.DoAction([&](TOutInfoFormatItem& Item, int Col) {
    // The format may show more columns than the table has; SetCells would raise for those.
    if (Col >= T.ColCount())
      return;
    T.SetCells(Col, 0, Item.Caption());
    T.AlignCell(Col, 0, 0);
  });
}

// The returned index is that of the new last row, which gets the default height from SetRowCount.
int AddRow(TStringTable& T)
{
  T.SetRowCount(T.RowCount() + 1);
  return T.RowCount() - 1;
}

// A new last row with the text Cell gives for each visible column's kind.
void AddFormatRow(TStringTable& T, const TOutInfoFormat& Format,
                  const std::function<std::string(TOutInfoColumnType)>& Cell)
{
  const int row = AddRow(T);
  Format.DoAction([&](TOutInfoFormatItem& Item, int Col) {
    if (Col < T.ColCount())
      T.SetCells(Col, row, Cell(Item.Column));
  });
}

// A column of a setting's format put in for one drawing and taken out on every way
// out.
class TNumberColumnScope {
public:
  explicit TNumberColumnScope(TOutInfoFormat& Format) : FFormat(Format) { FFormat.AddNumberColumn(true); }
  ~TNumberColumnScope() { FFormat.DeleteNumberColumn(); }
  TNumberColumnScope(const TNumberColumnScope&) = delete;
  TNumberColumnScope& operator=(const TNumberColumnScope&) = delete;

private:
  TOutInfoFormat& FFormat;
};

std::string YesNo(bool Value) { return TranslateText(Value ? "Да" : "Нет"); }

} // namespace

// ---- the legend of hole symbols

TTableFGRDrawer::TTableFGRDrawer() : TStringTableMerged(6, 1) { TTableFGRDrawer::Clear(); }

TTableFGRDrawer::~TTableFGRDrawer() = default;

// The base Clear leaves no columns at all, so the six columns and the header are put back. Column
// 0 has no caption and takes the symbol's picture. From here on entry i of FDrawerList belongs to
// table row i + 1, which Add, CalcColWidths and Draw rely on.
void TTableFGRDrawer::Clear()
{
  TStringTableMerged::Clear();
  FDrawerList.clear();
  SetColCount(6);
  SetRowCount(1);
  const std::string captions[] = {TranslateText("Наим."), TranslateText("Тип"), "D", "H", "n"};
  for (int c = 1; c <= 5; ++c)
    SetCells(c, 0, captions[c - 1]);
}

TTableFGRItem* TTableFGRDrawer::Add(const std::string& AFileName, const TMvrHoleSymbol& ASymbol,
                                    TTableFGRHoleType HoleType)
{
  const std::string sign = ASymbol.GetShortName();
  for (size_t i = 0; i < FDrawerList.size(); ++i) {
    TTableFGRItem& item = *FDrawerList[i];
    // Everything the row shows has to agree, plus the file name; diameter and depth are compared
    // within Eps. A repeat raises the count in its row and returns null, which tells the caller
    // that there is no picture to draw.
    if (item.FileName == AFileName && item.Sign == sign && item.HoleType == HoleType &&
        Same(item.Diameter, ASymbol.Diameter) && Same(item.Depth, ASymbol.Depth)) {
      ++item.Count;
      SetCells(5, static_cast<int>(i) + 1, std::to_string(item.Count));
      return nullptr;
    }
  }
  auto item = std::make_unique<TTableFGRItem>();
  item->FileName = AFileName;
  item->Sign = sign;
  item->Diameter = ASymbol.Diameter;
  item->Depth = ASymbol.Depth;
  item->HoleType = HoleType;
  const int row = AddRow(*this);
  SetCells(1, row, sign);
  SetCells(2, row, TranslateText(KindWord(HoleType)) + ".");
  // The sign of the diameter and depth is kept in the item for later comparisons and dropped in
  // the text.
  SetCells(3, row, Num(std::abs(item->Diameter)));
  SetCells(4, row, Num(std::abs(item->Depth)));
  SetCells(5, row, std::to_string(item->Count));
  FDrawerList.push_back(std::move(item));
  // The list owns the item and holds it by pointer, so the returned address survives later
  // additions and ends with Clear().
  return FDrawerList.back().get();
}

// The base Draw calls this before it takes the cell offsets, so the pictures have to be in the
// items by then. At a scale of 0.1 the margin is 40: a picture 80 by 60 makes column 0 at least
// 120 wide and raises its row to 100 if it was lower.
void TTableFGRDrawer::CalcColWidths()
{
  TStringTableMerged::CalcColWidths();
  const double pad = 4 / S();
  double widest = 1;
  for (size_t i = 0; i < FDrawerList.size(); ++i) {
    const TTableFGRItem& item = *FDrawerList[i];
    // A row without a picture has no extents worth measuring and keeps its text height.
    if (!item.Visible())
      continue;
    const TBoundRect2P r = item.Gabarits();
    const int row = static_cast<int>(i) + 1;
    if (row < RowCount())
      SetRowHeights(row, std::max(RowHeights(row), r.Height() + pad));
    widest = std::max(widest, r.Width());
  }
  // Set outright, as the column holds pictures; with none visible it becomes 1 plus the margin.
  SetColWidths(0, widest + pad);
}

void TTableFGRDrawer::Draw()
{
  // The block is opened before the borrow because DrBufer() still has to name the outer buffer
  // here. At the end the borrow is given back first, then the block's guard goes.
  TOblWriteGuard block = NewBlock(DrBufer(), TranslateText("Таблица условных обозначений отверстий"), false);
  TDrBuferBorrow borrow(*this, block.Target());
  TStringTableMerged::Draw();
  TOblBufer& target = block.Target();
  for (size_t i = 0; i < FDrawerList.size(); ++i) {
    const TTableFGRItem& item = *FDrawerList[i];
    const int row = static_cast<int>(i) + 1;
    if (!item.Visible() || row >= RowCount())
      continue;
    const T2DPoint from = item.Gabarits().Center();
    // Read after the base Draw, which has settled the widths and heights.
    const T2DPoint to = CellRect(0, row).Center();
    // Marks where this picture's copies begin, so the shift leaves the grid and earlier pictures
    // in place. The item's own buffer isn't moved: a picture centred at (10,10) for a cell centred
    // at (60,-75) has its copies shifted by (50,-85).
    const int first = target.Count();
    item.DrawTo(target);
    for (int k = first; k < target.Count(); ++k)
      target.Items(k)->Sdwig(to.x - from.x, to.y - from.y);
  }
}

// ---- the coordinate table

TOutInfoFormatHolesCoord::TOutInfoFormatHolesCoord() : TOutInfoFormat({}) { TOutInfoFormatHolesCoord::Init(); }

void TOutInfoFormatHolesCoord::Init()
{
  TOutInfoFormat::Init();
  // The number column comes first and six more follow, which gives the positions 0 to 6 that
  // PreDraw writes to. The six share one column kind, so it is position that tells them apart.
  AddNumberColumn(true);
  struct TCol {
    const char* Caption;
    bool Translated;
    double Width;
    TOutInfoFormatItemColumnFormat Format;
  };
  const TCol cols[] = {{"D", false, 8, cfFloat},  {"H", false, 8, cfFloat},  {"X", false, 16, cfFloat},
                       {"Y", false, 16, cfFloat}, {"Z", false, 16, cfFloat}, {"Тип", true, 12, cfString}};
  for (const TCol& c : cols) {
    TOutInfoFormatItem& item = AddNew();
    item.CaptionOrig = c.Translated ? TranslateText(c.Caption) : c.Caption;
    item.Column = ctDescription;
    item.ColFormat = c.Format;
    item.SetWidth(GetAutoWidth(c.Width));
  }
}

TTableHolesCoordDrawer::TTableHolesCoordDrawer() : TStringTableMerged(6, 0) { ColumnAdapter = &FFormat; }

TTableHolesCoordDrawer::~TTableHolesCoordDrawer() = default;

// Empties the grid but keeps the holes, fastener names and numbering, so PreDraw can fill the
// table again without SetAllHoles.
void TTableHolesCoordDrawer::Clear()
{
  TStringTableMerged::Clear();
  SetColCount(FFormat.VisibleCount());
}

void TTableHolesCoordDrawer::SetAllHoles(const TDrillHoleList& Value) { SetAllHoles(HolesOf(Value)); }

// Works on copies of the checked holes, so the addresses known to this table are not those of
// Value; GetHoleAddr leads from one to the other.
void TTableHolesCoordDrawer::SetAllHoles(const TDrilledHoles& Value)
{
  FAllHoles.Clear();
  FFastenerNames.clear();
  for (const TDrilledHole* h : Value) {
    if (!IsCheckedHole(*h))
      continue;
    FAllHoles.Add(h->MakeCopy());
    if (!h->Fastener())
      continue;
    const std::string& name = h->Fastener()->Name();
    const auto less = [](const std::string& A, const std::string& B) {
      return LowerCaseUtf8(A) < LowerCaseUtf8(B);
    };
    // Names are kept sorted without regard to case, which this search depends on, and the first
    // spelling met stays: Euro, dowel, EURO leaves dowel, Euro.
    const auto at = std::lower_bound(FFastenerNames.begin(), FFastenerNames.end(), name, less);
    if (at == FFastenerNames.end() || !SameTextUtf8(*at, name))
      FFastenerNames.insert(at, name);
  }
  // The old numbering refers to the previous set of holes, so it is rebuilt before anyone can ask
  // for an index.
  UpdateNumericList();
}

// The one place that decides row order, by the current options: by group, by kind or plain.
// GroupStart marks the first run of a group, where a heading belongs; without grouping it is
// false. Action also gets the whole Group, so a group of 8 split into runs of 5 and 3 can have one
// heading that counts 8.
void TTableHolesCoordDrawer::ForEachTableRun(
    const std::function<void(const TDrilledHoles& Run, bool GroupStart, const TDrilledHoles& Group)>& Action) const
{
  TDrilledHoles sorted = HolesOf(FAllHoles);
  SortHoles(sorted);
  const TCreateDrawingsParamsDrawingAdvanced& adv = Adv();
  // One group's holes, split by kind when asked; each run sorted.
  const auto runs = [&](const TDrilledHoles& Group) {
    bool first = true;
    const auto emit = [&](const TDrilledHoles& Run) {
      // Sorted on a copy, as the run handed in is const and Group must reach Action unchanged.
      TDrilledHoles r = Run;
      SortHoles(r);
      Action(r, first, Group);
      first = false;
    };
    if (adv.TableHolesCoordSortByType)
      TDrillHoleListHelper(Group).GroupByHoleTypeAction(emit);
    else
      emit(Group);
  };
  if (adv.TableHolesCoordGroup) {
    std::unordered_set<const TDrilledHole*> grouped;
    TDrillHoleListHelper(sorted).GroupBy_Diam_Depth_Fast(
        [&](const TDrilledHoles& G) {
          // Remembers which holes have been handed out, so the rest can be found afterwards.
          grouped.insert(G.begin(), G.end());
          runs(G);
        },
        &FFastenerNames);
    // Holes of no fitting fall in no group: they still need their rows and numbers.
    TDrilledHoles rest;
    // Going through sorted keeps the leftover holes in order before they are grouped by diameter
    // and depth.
    for (TDrilledHole* h : sorted)
      if (!grouped.contains(h))
        rest.push_back(h);
    if (!rest.empty())
      TDrillHoleListHelper(rest).GroupBy_Diam_Depth(runs);
  } else if (adv.TableHolesCoordSortByType) {
    TDrillHoleListHelper(sorted).GroupByHoleTypeAction([&](const TDrilledHoles& G) {
      TDrilledHoles r = G;
      SortHoles(r);
      Action(r, false, G);
    });
  } else {
    Action(sorted, false, sorted);
  }
}

// The index in this list is zero based, while the table counts its rows from 1: index 4 is the
// hole shown as number 5.
void TTableHolesCoordDrawer::UpdateNumericList()
{
  FSortedList.clear();
  ForEachTableRun([this](const TDrilledHoles& Run, bool, const TDrilledHoles&) {
    FSortedList.insert(FSortedList.end(), Run.begin(), Run.end());
  });
}

// Needs two adjoining sides to name a corner; with one side or none the coordinates are measured
// from the origin. If more sides are set, the first matching pair counts, so bottom is tried
// before top.
T2DPoint TTableHolesCoordDrawer::BasePoint() const
{
  const bool left = HasSide(Data.Base, sLeft), right = HasSide(Data.Base, sRight);
  const bool top = HasSide(Data.Base, sTop), bottom = HasSide(Data.Base, sBottom);
  if (left && bottom)
    return Data.BottomLeft;
  if (right && bottom)
    return Data.BottomRight();
  if (right && top)
    return Data.TopRight;
  if (left && top)
    return Data.TopLeft();
  return {};
}

void TTableHolesCoordDrawer::PreDraw()
{
  // With no holes the grid is left as it was; Draw skips such a table as well.
  if (FAllHoles.Count() == 0)
    return;
  // The rows follow the options of now: the view's numbers must follow them too.
  UpdateNumericList();
  // Old rows go first, so none of their texts remain, and old ranges with them, as they would
  // merge rows of the new table.
  SetRowCount(0);
  MergedCells().Clear();
  SetColCount(FFormat.VisibleCount());
  // Brings the columns back to a small size. CalcColWidths starts from the present width, so a
  // wide column from an earlier fill would otherwise stay wide.
  SetDefaultCellSize(2 * H() / S());
  SetRowCount(1);
  HeaderRow(*this, FFormat);

  const T2DPoint base = BasePoint();
  const bool grouping = Adv().TableHolesCoordGroup;
  const int cols = ColCount();
  const auto put = [&](int Col, int Row, const std::string& Text) {
    if (Col < cols)
      SetCells(Col, Row, Text);
  };
  // Runs on through groups and kinds; a heading row takes no number.
  int number = 0;
  ForEachTableRun([&](const TDrilledHoles& Run, bool GroupStart, const TDrilledHoles& Group) {
    if (grouping && GroupStart && !NoCheckedHoles(Group)) {
      const int row = AddRow(*this);
      put(0, row, TDrawingCalc::GetHolesText(*Group.front(), static_cast<int>(Group.size()), true, false));
      // The heading sits in column 0 and is centred over the full width of the table.
      MergeCells(0, row, cols - 1, row, 0);
    }
    for (const TDrilledHole* h : Run) {
      if (!IsCheckedHole(*h))
        continue;
      const int row = AddRow(*this);
      put(0, row, std::to_string(++number));
      AlignCell(0, row, 0);
      put(1, row, Num(std::abs(h->Diameter())));
      // A through hole gets an empty depth cell.
      put(2, row, THoleType::IsSkvoznHole(*h) ? std::string() : Num(std::abs(h->Depth())));
      // A distance from the base corner, without sign: a hole at x = 37 measured from a right edge
      // at 600 shows 563.
      put(3, row, Num(std::abs(h->Position().x - base.x)));
      put(4, row, Num(std::abs(h->Position().y - base.y)));
      const double z = h->Position().z;
      // Z is filled in when the hole lies on neither face. With the high face at 16, a hole at z =
      // 10 shows 6, and one at z = 16 stays blank.
      const bool inside = !Same(z, Data.PanelHighZ) && !Same(z, Data.PanelLowZ);
      put(5, row, inside ? Num(Data.PanelHighZ - z) : std::string());
      put(6, row, THoleType::GetHoleStringName(*h));
    }
  });
  // Done already here so that the drawer of two tables can even out the widths between PreDraw and
  // Draw.
  CalcColWidths();
}

void TTableHolesCoordDrawer::Draw()
{
  if (FAllHoles.Count() == 0)
    return;
  TOblWriteGuard block = NewBlock(DrBufer(), TranslateText("Таблица координат отверстий"), false);
  TDrBuferBorrow borrow(*this, block.Target());
  TStringTableMerged::Draw();

  const bool left = HasSide(Data.Base, sLeft), right = HasSide(Data.Base, sRight);
  const bool top = HasSide(Data.Base, sTop), bottom = HasSide(Data.Base, sBottom);
  // The corner mark is drawn only when Base names a corner; if both left and right are set, left
  // is taken.
  const bool leftSide = left && (top || bottom);
  const bool rightSide = right && (top || bottom) && !leftSide;
  if (!leftSide && !rightSide)
    return;
  const bool atBottom = bottom;
  const double w = Width(), h = Height();
  const double d = 3 / S();
  // Twice the header row's height plus the offset: a row of 50 at a scale of 0.1 gives d = 30 and
  // len = 130.
  const double len = 2 * (RowCount() > 0 ? RowHeights(0) : 0) + d;
  // The mark stands off the table's corner by d both ways. The table hangs down from y = 0, so its
  // lower edge is at -h.
  const Pnt c{leftSide ? -d : w + d, atBottom ? -h - d : d};
  const TPColor color = Editor().Drafting.LineColors[1];
  TOblBufer& b = block.Target();
  AddOkr(b, TOkrSpec{.Color = color, .LineType = 1, .Circle = {c, d / 2}});
  // Along the table's edges from the corner: across to its far side, up or down its length.
  AddLin(b, TLinSpec{.Color = color,
                     .LineType = 1,
                     .Seg = {c, {c.xp + (leftSide ? len : -len), c.yp}},
                     .StartStyle = 1});
  AddLin(b, TLinSpec{.Color = color,
                     .LineType = 1,
                     .Seg = {c, {c.xp, c.yp + (atBottom ? len : -len)}},
                     .StartStyle = 1});
}

// Finds the table's own copy equal to Hole, the first one if several match, or null.
// GetIndexByAddr compares addresses, so a hole from the model has to pass through here first. The
// result holds until the next SetAllHoles.
TDrilledHole* TTableHolesCoordDrawer::GetHoleAddr(const TDrilledHole& Hole) const
{
  for (int i = 0; i < FAllHoles.Count(); ++i)
    if (FAllHoles[i]->CompareHole(Hole))
      return FAllHoles[i];
  return nullptr;
}

int TTableHolesCoordDrawer::GetIndexByAddr(const TDrilledHole* Hole) const
{
  const auto it = std::find(FSortedList.begin(), FSortedList.end(), Hole);
  return it == FSortedList.end() ? -1 : static_cast<int>(it - FSortedList.begin());
}

// ---- both faces

TTableHolesCoordTwoDrawer::TTableHolesCoordTwoDrawer()
    : FItem1(std::make_unique<TTableHolesCoordDrawer>()), FItem2(std::make_unique<TTableHolesCoordDrawer>())
{
}

TTableHolesCoordTwoDrawer::~TTableHolesCoordTwoDrawer() = default;

void TTableHolesCoordTwoDrawer::Clear()
{
  TCustomItemDrawer::Clear();
  FItem1->Clear();
  FItem2->Clear();
}

void TTableHolesCoordTwoDrawer::Draw(const TTableHolesCoordDrawerData& Data1, const TTableHolesCoordDrawerData& Data2)
{
  TTableHolesCoordDrawer& a = *FItem1;
  TTableHolesCoordDrawer& b = *FItem2;
  a.Data = Data1;
  b.Data = Data2;
  TOblWriteGuard block = NewBlock(DrBufer(), TranslateText("Таблицы координат отверстий"), false);
  a.PreDraw();
  b.PreDraw();
  const bool both = a.AllHoles().Count() > 0 && b.AllHoles().Count() > 0;
  // Columns of the same position get the wider of the two widths, so both tables line up. This has
  // to come after both PreDraw calls, which work the widths out, and before Draw, which uses them.
  if (both)
    for (int c = 0; c < std::min(a.ColCount(), b.ColCount()); ++c) {
      const double w = std::max(a.ColWidths(c), b.ColWidths(c));
      a.SetColWidths(c, w);
      b.SetColWidths(c, w);
    }
  // Each table's buffer holds this drawing only.
  a.DrBufer().AllClear();
  b.DrBufer().AllClear();
  a.Draw();
  b.Draw();
  if (both) {
    // Measured from the drawn elements, so a corner mark that sticks out counts towards the gap.
    const TBoundRect2P ra = a.Gabarits(), rb = b.Gabarits();
    const double bottom = std::min(ra.BottomLeft.y, ra.TopRight.y);
    const double top = std::max(rb.BottomLeft.y, rb.TopRight.y);
    // Hangs the second table 10 paper units below the first: with the first ending at -300, the
    // second topping out at 0 and a scale of 0.1, it moves by -300 - 100 - 0 = -400.
    b.DrBufer().Sdwig(0, bottom - 10 / S() - top);
  }
  a.DrawTo(block.Target());
  b.DrawTo(block.Target());
}

// ---- the edge bands

TTableButtsListDrawer::TTableButtsListDrawer() = default;

void TTableButtsListDrawer::Draw(const TFurnPanel& Panel)
{
  TCreateDrawingsParams& params = CreateDrawingsParams();
  TCreateDrawingsParamsDrawingAdvanced& adv = params.ActiveSet()->Drawing.Advanced;
  TOutInfoFormat& format = adv.OutInfoFormatButts;
  ColumnAdapter = &format;
  // Counted before the number column is put into the format, hence the one added. By the time
  // HeaderRow runs, the format has that column too.
  const int cols = format.VisibleCount() + 1;
  TStringTableMerged::Clear();
  SetRowCount(1);
  SetColCount(cols);
  SetDefaultCellSize(2 * H() / S());
  TNumberColumnScope numberColumn(format);

  // Numbered and ordered on copies: the drawing leaves the model's bands as they are.
  TFurnButtList own;
  for (int i = 0; i < Panel.Butts().Count(); ++i)
    own.Add()->Assign(*Panel.Butts().Butts(i));
  own.SetTags();
  own.SortByTag();
  TFurnButtList collected;
  // Outside the default mode unchecked bands are listed as well.
  const bool all = params.Mode() != TDrawingMode::dmDefault;
  // The outer loop runs over the contour, so bands are gathered in the order of its elements, and
  // one whose ElemIndex matches no element is left out.
  for (int e = 0; e < Panel.Contour().Count(); ++e)
    for (int i = 0; i < own.Count(); ++i) {
      const TFurnButt& b = *own.Butts(i);
      if (b.ElemIndex == e && (b.Checked || all))
        collected.Add()->Assign(b);
    }
  HeaderRow(*this, format);

  const auto addRow = [&](const TFurnButt& B, int Number) {
    AddFormatRow(*this, format, [&](TOutInfoColumnType Column) -> std::string {
      switch (Column) {
      case ctNumber: return std::to_string(Number + 1);
      case bctMaterial: return ExtractMaterialName(B.Material);
      case bctSign: return B.Sign;
      case bctThickness: return FloatToStrNoZeros(B.Thickness);
      // A negative width is shown as 0.
      case bctWidth: return B.Width < 0 ? "0" : FloatToStrNoZeros(B.Width);
      case bctOverhung: return FloatToStrNoZeros(B.Overhung);
      case bctButtType: return YesNo(B.ButtType == fbtTape);
      case bctClipPanel: return YesNo(B.ClipPanel);
      // Stored from zero and shown from one: 0 appears as 1, and a negative index leaves the cell
      // blank.
      case bctCutIndex: return B.CutIndex >= 0 ? std::to_string(B.CutIndex + 1) : std::string();
      default: return {};
      }
    });
  };
  // With numbers on, rows carry the tag given on the copies; otherwise they are counted as
  // distinct bands turn up.
  if (adv.ButtsShowNumber) {
    collected.SortByTag();
    for (int i = 0; i < collected.Count(); ++i) {
      const TFurnButt& b = *collected.Butts(i);
      // Equal tags stand next to each other after the sort, so one row serves them. Tags 0, 0 and
      // 2 give two rows, numbered 1 and 3.
      if (i > 0 && collected.Butts(i - 1)->Tag == b.Tag)
        continue;
      addRow(b, b.Tag);
    }
  } else {
    TFurnButtList distinct;
    for (int i = 0; i < collected.Count(); ++i) {
      const TFurnButt& b = *collected.Butts(i);
      // A band equal to an earlier one adds no row: A, B, A, B gives A as 1 and B as 2.
      if (distinct.FindButt(b) >= 0)
        continue;
      distinct.Add()->Assign(b);
      addRow(b, distinct.Count() - 1);
    }
  }

  Caption.clear();
  if (adv.ButtsShowNumber)
    Caption.push_back(TranslateText("Порядок облицовывания кромок"));
  TOblWriteGuard block = NewBlock(DrBufer(), TranslateText("Таблица используемых кромок"), false);
  TDrBuferBorrow borrow(*this, block.Target());
  TSpecificTable::Draw();
}

// ---- the facings

TTablePlasticsListDrawer::TTablePlasticsListDrawer() : TStringTableMerged(0, 0) {}

void TTablePlasticsListDrawer::Draw(const TFurnPlasticList& APlastics, const TFurnPanel& APanel)
{
  const TOutInfoFormat& format = Adv().OutInfoFormatPlastics;
  ColumnAdapter = &format;
  TStringTableMerged::Clear();
  SetRowCount(1);
  SetColCount(format.VisibleCount());
  SetDefaultCellSize(2 * H() / S());
  HeaderRow(*this, format);

  TSpecifObjList entries;
  {
    TSpecifPanel source;
    TSpecifObject3D::AddPlastics(source, APlastics, entries);
  }
  // Puts the panel's own position in front of each facing's, so 3 and a become 3a.
  for (int i = 0; i < entries.Count(); ++i)
    entries[i]->Position = APanel.ArtPos() + entries[i]->Position;
  entries.FixForOnePanel();

  // One face's facings from the outside in, the core, the other face's from the inside
  // out: facings stack outwards in list order.
  std::vector<const TFurnPlastic*> front, back;
  for (int i = 0; i < APlastics.Count(); ++i) {
    const TFurnPlastic* p = APlastics.Plastics(i);
    (p->Side == fpfFront ? front : back).push_back(p);
  }
  // List order runs from the core outwards, so the front is turned round to read from outside in.
  // Front F1, F2 and back B1, B2 give the rows F2, F1, core, B1, B2.
  std::reverse(front.begin(), front.end());

  const auto addRow = [&](const std::string& Position, const std::string& Material, double Thickness) {
    AddFormatRow(*this, format, [&](TOutInfoColumnType Column) -> std::string {
      switch (Column) {
      case pctPosition: return Position;
      case pctMaterial: return ExtractMaterialName(Material);
      case pctArticul: return ExtractMaterialArticle(Material);
      case pctThickness: return Num(Thickness);
      default: return {};
      }
    });
  };
  const auto facingRow = [&](const TFurnPlastic& P) {
    const TSpecifPlstic* e = entries.FindPlastic(P);
    // Raised while the rows are being filled, before the block is opened, so a failure here leaves
    // no half-drawn table in the buffer.
    if (!e)
      throw EDrawingError(TranslateText("Not found plastic in panel drawing"));
    addRow(e->Position, P.Material, P.Thickness);
  };
  for (const TFurnPlastic* p : front)
    facingRow(*p);
  addRow(APanel.ArtPos(), APanel.GetMaterialName(), APanel.Thickness());
  for (const TFurnPlastic* p : back)
    facingRow(*p);

  TOblWriteGuard block = NewBlock(DrBufer(), TranslateText("Таблица облицовки пласти"), false);
  TDrBuferBorrow borrow(*this, block.Target());
  TStringTableMerged::Draw();
}
