/*
 * Turns parts-list entries into text tables and draws such a table with its captions, header lines
 * and footnotes. Each fill method resets the table, adds columns from a TOutInfoFormat, writes one
 * or more rows per entry and ends by dropping columns that stayed empty. For panels, BandFootnotes
 * must run before the rows are written, because it stores in each band the footnote number that
 * the code column prints. The current drawing mode and the active drawing set are read as shared
 * state, so the same list can give different tables. Drawing is separate: it places the header and
 * captions above the finished grid and the footer below it.
 */
#include "drawings/partslists/PartsListTables.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/partslists/PartsListObjects.h"
#include "kernel3d/Object3D.h"
#include "persistence/Variant.h"
#include "services/Localization.h"
#include "services/TextCase.h"
#include "settings/MaterialName.h"

#include <algorithm>
#include <cmath>

namespace {

TDrawingMode CurrentMode() { return CreateDrawingsParams().Mode(); }

int LinearDigits() { return Editor().Drafting.ParRaz.toslraz; }

// Zero, negative and tiny sizes give an empty text, so a column holding nothing else counts as
// empty in RemoveEmptyColumns.
std::string SizeText(double V)
{
  if (V < Eps)
    return {};
  return FloatToStrTrimDigits(LinearDigits(), V);
}

// The count per product: an order quantity below 1 (a delivery list has none) counts as
// one product, so the column never divides by zero.
std::string CountPerProduct(int Count)
{
  const int n = CreateDrawingsParams().OrderCount();
  return std::to_string(static_cast<long long>(std::nearbyint(double(Count) / double(n))));
}

// The value comes from the model object behind the entry, so an entry without that data gives a
// blank cell. A failing property lookup is also turned into a blank, which keeps one object from
// stopping the whole table.
std::string UserPropertyText(const TCustomSpecifObj& O, const std::string& Name)
{
  const auto* d = dynamic_cast<const TSpecifDataObject*>(O.Data.get());
  if (!d || !d->Obj)
    return {};
  try {
    return d->Obj->GetUserProperty(TVariant(Name)).AsString();
  } catch (const std::exception&) {
    return {};
  }
}

std::string DetailText(const TCustomSpecifObj& O)
{
  const std::string& format = ActiveSet().Drawing.FormatCodeNameSpecif;
  return DrawingRules::TDrawingCalc::FormatNameByFormat(
      format, DrawingRules::TDrawingCalc::GetArtPosFormat(O.Position), O.Name, nullptr);
}

// The prefix is the value of the second header line, so Header has to be filled before the rows
// are.
std::string OboznText(const TSpecificTable& T, const TCustomSpecifObj& O)
{
  return T.HeaderValue(1) + "." + DrawingRules::TDrawingCalc::GetArtPosFormat(O.Position);
}

// This text is also the identity of a footnote: bands with the same extracted material name and
// thickness share one line, whatever else differs. BandFootnotes searches the footer for this
// exact text.
std::string FootnoteText(const TSpecifButt& B)
{
  return ExtractMaterialName(B.Material) + "(" + FloatToStrNoZeros(B.Thickness) + "мм)";
}

std::string SeeDrawingFootnote() { return "*  - (" + TranslateText("смотри чертеж") + ")"; }

// ButtsOther is left out, so bands that belong to none of the four sides add no footnotes of their
// own.
std::vector<TSpecifButtList*> SideLists(TSpecifCustomPanel& P)
{
  return {&P.ButtsLeft, &P.ButtsTop, &P.ButtsBottom, &P.ButtsRight};
}

// The lines of one side's cell.
std::vector<std::string> SideLines(const TSpecifButtList& L, bool Article)
{
  std::vector<std::string> out;
  if (L.VisibleCountTag() == 0)
    return out;
  // In the default mode only checked bands are listed; in the other modes each band that is not
  // null is.
  const bool all = CurrentMode() != TDrawingMode::dmDefault;
  bool seeDrawing = false;
  for (int i = 0; i < L.Count(); ++i) {
    const TSpecifButt* b = L.Items(i);
    if (!b || !(b->Checked || all))
      continue;
    if (b->OnSide) {
      out.push_back(Article ? ExtractMaterialArticle(b->Material) : b->Sign);
    } else if (!seeDrawing) {
      // The remark is written once per cell: two bands on the whole side and three partial ones
      // give three lines, not five.
      out.push_back("(" + TranslateText("Смотри чертеж") + ")");
      seeDrawing = true;
    }
  }
  return out;
}

// Builds the compact code of the banded sides: L for top and bottom, W for left and right, each
// followed by footnote numbers. With footnote index 0 on the top and 1 on the left, ffLDW gives
// L$1$W$2$ and the other formats give L1W2. MaterialIndex must already be set by BandFootnotes.
std::string CodeText(TSpecifCustomPanel& P, TSpecifFileFormat Format)
{
  const std::pair<const TSpecifButtList*, const char*> lists[] = {
      {&P.ButtsTop, "L"}, {&P.ButtsBottom, "L"}, {&P.ButtsLeft, "W"}, {&P.ButtsRight, "W"}};
  std::string s;
  for (const auto& [l, letter] : lists) {
    if (l->VisibleCountTag() == 0)
      continue;
    s += letter;
    if (Format == ffLDW)
      s += "$";
    // The first band decides for the whole side: if it is null or does not cover the side, the
    // side gets a star in place of numbers.
    const TSpecifButt* first = l->Count() > 0 ? l->Items(0) : nullptr;
    if (first && first->OnSide) {
      for (int i = 0; i < l->Count(); ++i) {
        const TSpecifButt* b = l->Items(i);
        if (!b || !b->Checked)
          continue;
        s += std::to_string(b->MaterialIndex + 1);
        if (i != l->Count() - 1)
          s += ",";
      }
    } else {
      s += "*";
    }
    if (Format == ffLDW)
      s += "$";
  }
  return s;
}

std::string Joined(const std::vector<std::string>& Lines, const char* Sep)
{
  std::string s;
  for (size_t i = 0; i < Lines.size(); ++i)
    s += (i ? Sep : "") + Lines[i];
  return s;
}

// Writes outside the table are dropped without an error, so a caller may address a second
// sub-column at the right edge that does not exist. The qualified call goes straight to the base
// class version of SetCells.
void PutCell(TSpecificTable& T, int Col, int Row, const std::string& Text)
{
  if (Col < T.ColCount() && Row < T.RowCount())
    T.TStringTableMerged::SetCells(Col, Row, Text);
}

// Depends on the declaration order of TOutInfoColumnType: kinds before actPosition are shared by
// the tables, and those from octPosition to gctNil are accepted too. A new kind has to be declared
// in the right range to appear in the parts table.
bool PartTableKind(TOutInfoColumnType K) { return K < actPosition || (K >= octPosition && K <= gctNil); }

// Works in strict order: collect the distinct texts, sort them, append the remark about the
// drawing, store each band's index, and only then put numbers in front. Bands A and B of 2 mm plus
// a partial band end as "1 - A(2мм)", "2 - B(2мм)" and the star line, with indexes 0, 1 and 2.
void BandFootnotes(TSpecificTable& T, TSpecifObjList& List, TSpecifFileFormat FileFormat)
{
  // Unchecked bands are left out only for ffLDW in the default mode; any other combination takes
  // them in.
  const bool all = FileFormat != ffLDW || CurrentMode() != TDrawingMode::dmDefault;
  bool seeDrawing = false;
  for (int i = 0; i < List.Count(); ++i) {
    auto* p = dynamic_cast<TSpecifCustomPanel*>(List[i]);
    // Facing and band entries also derive from TSpecifCustomPanel, so the cast alone would let
    // them through.
    if (!p || p->ObjType != otPanel)
      continue;
    for (TSpecifButtList* l : SideLists(*p))
      for (int k = 0; k < l->Count(); ++k) {
        const TSpecifButt* b = l->Items(k);
        if (!b || !(b->Checked || all))
          continue;
        if (!b->OnSide) {
          seeDrawing = true;
          continue;
        }
        const std::string text = FootnoteText(*b);
        if (std::find(T.Footer.begin(), T.Footer.end(), text) == T.Footer.end())
          T.Footer.push_back(text);
      }
  }
  std::sort(T.Footer.begin(), T.Footer.end(),
            [](const std::string& A, const std::string& B) { return LowerCaseUtf8(A) < LowerCaseUtf8(B); });
  // Appended after the sort so that it stays last; the numbering loop below relies on that to
  // leave it without a number.
  if (seeDrawing)
    T.Footer.push_back(SeeDrawingFootnote());
  const std::string see = SeeDrawingFootnote();
  for (int i = 0; i < List.Count(); ++i) {
    auto* p = dynamic_cast<TSpecifCustomPanel*>(List[i]);
    if (!p || p->ObjType != otPanel)
      continue;
    // ButtsOther is included here although it was not collected, so its bands get an index only
    // where a side band has the same text or the remark is present.
    for (TSpecifButtList* l : {&p->ButtsLeft, &p->ButtsTop, &p->ButtsBottom, &p->ButtsRight, &p->ButtsOther})
      for (int k = 0; k < l->Count(); ++k)
        if (TSpecifButt* b = l->Items(k)) {
          const std::string key = b->OnSide ? FootnoteText(*b) : see;
          const auto it = std::find(T.Footer.begin(), T.Footer.end(), key);
          // The index counts from 0, and -1 marks a band whose text is not in the footer.
          b->MaterialIndex = it == T.Footer.end() ? -1 : int(it - T.Footer.begin());
        }
  }
  // Numbers go in last because the search above compares whole lines, which a prefix would no
  // longer match.
  for (size_t i = 0; i < T.Footer.size(); ++i)
    if (!(seeDrawing && i + 1 == T.Footer.size()))
      T.Footer[i] = std::to_string(i + 1) + " - " + T.Footer[i];
}

// Starts an empty table of Rows rows without columns.
void ResetTable(TSpecificTable& T, int Rows, const TOutInfoFormat& Format)
{
  // The width has to restart at zero, since AddColumns extends whatever width it finds.
  T.TStringTableMerged::SetColCount(0);
  T.TStringTableMerged::SetRowCount(0);
  T.MergedCells().Clear();
  T.TStringTableMerged::SetRowCount(Rows);
  // The table keeps the address of the format, so the format must live as long as the table uses
  // it.
  T.ColumnAdapter = &Format;
}

void AddColumns(TSpecificTable& T, int N) { T.TStringTableMerged::SetColCount(T.ColCount() + N); }

// Needs two heading rows and the column C + 1: the caption spans both columns in row 0 and the
// sub-captions stand below it in row 1.
void TwoSubCaptions(TSpecificTable& T, int C, const std::string& Caption, const std::string& A, const std::string& B)
{
  PutCell(T, C, 0, Caption);
  T.MergeCells(C, 0, C + 1, 0, 0);
  PutCell(T, C, 1, A);
  PutCell(T, C + 1, 1, B);
}

} // namespace

// ---- TSpecificTable

void TSpecificTable::Assign(const TSpecificTable& Source)
{
  // Without this check a self-assignment would clear the merged ranges and then copy from the
  // emptied list.
  if (&Source == this)
    return;
  TableName = Source.TableName;
  BlockName = Source.BlockName;
  Caption = Source.Caption;
  Header = Source.Header;
  Footer = Source.Footer;
  TablesInBlocks = Source.TablesInBlocks;
  TStringTableMerged::SetRowCount(Source.RowCount());
  TStringTableMerged::SetColCount(Source.ColCount());
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < ColCount(); ++c)
      TStringTableMerged::SetCells(c, r, Source.Cells(c, r));
  MergedCells().Clear();
  // The cast is needed only to call MergedCells on a const source; its ranges are read, not
  // changed.
  auto& src = const_cast<TSpecificTable&>(Source).MergedCells();
  for (int i = 0; i < src.Count(); ++i)
    MergedCells().Add(src.Items(i));
}

std::unique_ptr<TSpecificTable> TSpecificTable::MakeCopy() const
{
  auto t = std::make_unique<TSpecificTable>(0, 0);
  t->Assign(*this);
  // Assign leaves the column format alone, so the copy takes it here. Both tables then point to
  // the same format object.
  t->ColumnAdapter = ColumnAdapter;
  return t;
}

// A header line has the form name=value. Without an equals sign the whole line is the name and
// HeaderValue gives an empty text; an index outside the list gives an empty text in both.
std::string TSpecificTable::HeaderName(int Index) const
{
  if (Index < 0 || Index >= int(Header.size()))
    return {};
  const std::string& l = Header[size_t(Index)];
  return l.substr(0, l.find('='));
}

std::string TSpecificTable::HeaderValue(int Index) const
{
  if (Index < 0 || Index >= int(Header.size()))
    return {};
  const std::string& l = Header[size_t(Index)];
  // Only the first equals sign separates, so "A=b=c" has the name A and the value b=c.
  const size_t eq = l.find('=');
  return eq == std::string::npos ? std::string() : l.substr(eq + 1);
}

void TSpecificTable::Draw()
{
  if (!TablesInBlocks) {
    DrawContent();
    return;
  }
  TOblWriteGuard block = NewBlock(DrBufer(), TranslateText("Таблица"), false);
  // While the borrow lives, DrBufer leads to the block's content, so DrawContent needs no block
  // case of its own. Locals are destroyed in reverse order, so the borrow ends before the block's
  // guard does.
  TDrBuferBorrow borrow(*this, block.Target());
  DrawContent();
}

void TSpecificTable::DrawContent()
{
  const Tparraz80& tp = Editor().ParRaz80;
  const double h = tp.htxtrn;
  // Distances given as text heights are divided by the scale to become drawing units: a height of
  // 5 at a scale of 0.1 takes 50 units. The height passed to the text itself stays undivided.
  const double s = CurrentMstbTek();
  const TPColor color = Editor().Drafting.LineColors[2];
  SetDefaultCellSize(2 * h / s);
  TStringTableMerged::Draw();
  // The bounds are taken after the grid is drawn, because the header, captions and footer are
  // placed around its real size.
  TBoundRect2P R = Gabarits();
  const double left = std::min(R.BottomLeft.x, R.TopRight.x);
  const double right = std::max(R.BottomLeft.x, R.TopRight.x);
  double top = std::max(R.BottomLeft.y, R.TopRight.y);
  double bottom = std::min(R.BottomLeft.y, R.TopRight.y);
  const auto text = [&](const std::string& T, double X, double Y, double H, double K) {
    AddText(DrBufer(), TTextSpec{.Color = color,
                                 .FontName = tp.FontName,
                                 .Text = T,
                                 .Start = {X, Y},
                                 .gde_tp = 0,
                                 .WidthFactor = K,
                                 .Height = H,
                                 .Angle = 0,
                                 .Italic = tp.Italic});
  };
  // Lines are stacked upwards from the grid, so the loop runs backwards to leave the first header
  // line on top. The captions below do the same.
  for (int i = int(Header.size()) - 1; i >= 0; --i) {
    top += 1.4 * h / s;
    const std::string name = HeaderName(i);
    text(name + " " + HeaderValue(i), left, top, h, 1);
    const double x = left + GetTextWidth(tp.FontName, tp.Italic, name, h, 1);
    const double y = top - 1.4 / s;
    // The rule under the value starts where the name ends, so a name reaching the right edge of
    // the table gets none.
    if (right > x)
      AddLin(DrBufer(), TLinSpec{.Color = color, .LineType = 2, .Seg = {{x, y}, {right, y}}, .Thickness = -1});
  }
  top += 1.4 * h / s + 1.4 / s;
  const double width = right - left;
  for (int i = int(Caption.size()) - 1; i >= 0; --i) {
    const double w = GetTextWidth(tp.FontName, tp.Italic, Caption[size_t(i)], 1.4 * h, 1);
    // A caption wider than the table is squeezed to fit: a width of 200 over a table of 150 gives
    // 0.75, and the text then starts 75 left of the centre. A caption that fits keeps the factor
    // 1.
    const double k = w <= 0 || width >= w ? 1.0 : width / w;
    text(Caption[size_t(i)], (left + right) / 2 - w / 2 * k, top, 1.4 * h, k);
    top += 2 * h / s;
  }
  for (const std::string& line : Footer) {
    bottom -= 1.4 * h / s;
    text(line, left, bottom, h, 1);
  }
}

// ---- TTableSpecifExport

void TTableSpecifExport::FillTable(TSpecificTable& T, TSpecifObjList& List, TSpecifFileFormat FileFormat,
                                   TOutInfoFormat& Format, bool OnlyButts)
{
  // At least one heading row is kept, even for a format that reports none.
  const int headRows = std::max(1, Format.MaxRowCount());
  ResetTable(T, headRows, Format);
  T.Footer.clear();

  // Ties a format item to its first table column; the two indexes drift apart once an item is
  // skipped or takes two columns.
  struct TColumn {
    TOutInfoFormatItem* Item;
    int Col;
  };
  std::vector<TColumn> columns;
  for (int i = 0; i < Format.Count(); ++i) {
    TOutInfoFormatItem* item = Format.Item(i);
    if (!item->Visible || !PartTableKind(item->Column))
      continue;
    const int c = T.ColCount();
    AddColumns(T, std::max(1, item->ColCount));
    columns.push_back({item, c});
    PutCell(T, c, 0, item->Caption());
    // A single-column item has no sub-captions, so its caption is merged down over both heading
    // rows.
    if (headRows >= 2 && item->ColCount <= 1)
      T.MergeCells(c, 0, c, 1, 0);
    if (headRows < 2 || T.ColCount() < c + 2)
      continue;
    if (item->Column == octZagotovka)
      TwoSubCaptions(T, c, item->Caption(), TranslateText("Длина") + "[L]", TranslateText("Ширина") + "[W]");
    else if (item->Column == octDetalBezOblic || item->Column == octGotovayaDetal)
      TwoSubCaptions(T, c, item->Caption(), TranslateText("Длина"), TranslateText("Ширина"));
    else if (item->Column == octCountInProduc)
      TwoSubCaptions(T, c, item->Caption(), TranslateText("В изделии"), TranslateText("Всего"));
  }

  // Has to come before the rows: CodeText prints the indexes stored here.
  BandFootnotes(T, List, FileFormat);

  bool anyCode = false;
  int r = headRows;
  int n = 0;
  for (int i = 0; i < List.Count(); ++i) {
    TCustomSpecifObj* o = List[i];
    // OnlyButts selects either the band entries or everything except them, never a mixture.
    if ((dynamic_cast<TSpecifKromka*>(o) != nullptr) != OnlyButts)
      continue;
    T.TStringTableMerged::SetRowCount(std::max(T.RowCount(), r + 1));
    // Counts entries, not table rows, so numbering stays continuous when an entry takes several
    // rows.
    ++n;
    int lines = 1;
    auto* o3 = dynamic_cast<TSpecifObject3D*>(o);
    auto* panel = dynamic_cast<TSpecifCustomPanel*>(o);
    const auto* data = dynamic_cast<const TSpecifDataObject*>(o->Data.get());
    // Writes a list downwards from the entry's first row and adds rows as needed. Three texts at
    // row 2 fill rows 2 to 4 and set lines to 3, so the next entry starts at row 5. For ffDBF the
    // texts are joined with semicolons, so an entry keeps to one row.
    const auto multi = [&](int C, const std::vector<std::string>& L, bool Article) {
      std::vector<std::string> parts;
      for (const std::string& s : L)
        parts.push_back(Article ? ExtractMaterialArticle(s) : s);
      if (FileFormat == ffDBF) {
        PutCell(T, C, r, Joined(parts, ";"));
        return;
      }
      const int need = int(parts.size());
      if (r + need > T.RowCount())
        T.TStringTableMerged::SetRowCount(r + need);
      for (int k = 0; k < need; ++k)
        PutCell(T, C, r + k, parts[size_t(k)]);
      lines = std::max(lines, need);
    };
    const auto facings = [&](bool Top) {
      std::vector<std::string> names;
      if (data)
        for (const std::string& m : Top ? data->PlasticTop : data->PlasticBottom)
          names.push_back(m);
      return names;
    };
    const auto names = [](std::vector<std::string> L) {
      for (std::string& s : L)
        s = ExtractMaterialName(s);
      return L;
    };
    for (const TColumn& col : columns) {
      const int c = col.Col;
      const TOutInfoFormatItem& item = *col.Item;
      switch (item.Column) {
      case ctNumber:
        PutCell(T, c, r, std::to_string(n));
        break;
      case ctUserProperty1:
      case ctUserProperty2:
      case ctUserProperty3:
        // The short caption of the column doubles as the name of the user property to read.
        PutCell(T, c, r, UserPropertyText(*o, item.ShortCaption));
        break;
      case octPosition:
        PutCell(T, c, r, o->Position);
        break;
      case octName:
        PutCell(T, c, r, ExtractMaterialName(o->Name));
        break;
      case octDetail:
        PutCell(T, c, r, DetailText(*o));
        break;
      case octMaterial:
        PutCell(T, c, r, ExtractMaterialName(o->Material));
        break;
      case octArticul:
        PutCell(T, c, r, ExtractMaterialArticle(o->Material));
        break;
      case octThickness:
        // Assembly and fastener entries are no TSpecifObject3D and have no sizes, so their cells
        // stay blank here and in the size columns below.
        if (o3)
          PutCell(T, c, r, SizeText(o3->Thickness));
        break;
      case octCount:
        PutCell(T, c, r, std::to_string(o->Count));
        break;
      case octCountInProduc:
        PutCell(T, c, r, CountPerProduct(o->Count));
        PutCell(T, c + 1, r, std::to_string(o->Count));
        break;
      case octZagotovka:
        if (o3) {
          PutCell(T, c, r, SizeText(o3->GabRaspilWidth));
          PutCell(T, c + 1, r, SizeText(o3->GabRaspilHeight));
        }
        break;
      case octDetalBezOblic:
        if (o3) {
          PutCell(T, c, r, SizeText(o3->GabDetailNotKromkaWidth));
          PutCell(T, c + 1, r, SizeText(o3->GabDetailNotKromkaHeight));
        }
        break;
      case octGotovayaDetal:
        if (o3) {
          PutCell(T, c, r, SizeText(o3->GabDetailWidth));
          PutCell(T, c + 1, r, SizeText(o3->GabDetailHeight));
        }
        break;
      case octPaz:
        if (panel && panel->CutCount() > 0)
          PutCell(T, c, r, Joined(panel->Cuts, ","));
        break;
      case octOblicovkeL1Art:
      case octOblicovkaL1:
        // SideLines has already reduced the material to its article where asked, so the last
        // argument is false to avoid extracting it twice.
        if (panel)
          multi(c, SideLines(panel->ButtsTop, item.Column == octOblicovkeL1Art), false);
        break;
      case octOblicovkeL2Art:
      case octOblicovkaL2:
        if (panel)
          multi(c, SideLines(panel->ButtsBottom, item.Column == octOblicovkeL2Art), false);
        break;
      case octOblicovkeW1Art:
      case octOblicovkaW1:
        if (panel)
          multi(c, SideLines(panel->ButtsLeft, item.Column == octOblicovkeW1Art), false);
        break;
      case octOblicovkeW2Art:
      case octOblicovkaW2:
        if (panel)
          multi(c, SideLines(panel->ButtsRight, item.Column == octOblicovkeW2Art), false);
        break;
      case octOblicovkaLLWW:
        if (panel) {
          PutCell(T, c, r, CodeText(*panel, FileFormat));
          // Records that some cell may refer to the footnotes, which decides below whether the
          // footer stays.
          anyCode = true;
        }
        break;
      case octPlasticTop:
        multi(c, names(facings(true)), false);
        break;
      case octPlasticTopArt:
        multi(c, facings(true), true);
        break;
      case octPlasticBottom:
        multi(c, names(facings(false)), false);
        break;
      case octPlasticBottomArt:
        multi(c, facings(false), true);
        break;
      case octOrient:
        if (panel && panel->TextureOrientation == ftoNone)
          PutCell(T, c, r, TranslateText("Не задана"));
        break;
      case gctObozn:
        PutCell(T, c, r, OboznText(T, *o));
        break;
      default:
        break;
      }
    }
    r += lines;
  }
  // The footnotes explain the numbers of the code column, so without that column, or without
  // panels in it, they are dropped.
  if (!anyCode)
    T.Footer.clear();
  RemoveEmptyColumns(T, Format);
}

void TTableSpecifExport::FillTableAssembly(TSpecificTable& T, TSpecifObjList& List, TOutInfoFormat& Format)
{
  // Only the project mode has a second heading row, and with it room for sub-captions.
  const bool project = CurrentMode() == TDrawingMode::dmSpecifProject;
  const int headRows = project ? 2 : 1;
  // Each entry takes exactly one row here, so the full height is known in advance, unlike in
  // FillTable.
  ResetTable(T, List.Count() + headRows, Format);
  // Each item's cells follow the columns of the items before it, so that a two-column
  // item does not share its second column with the next item.
  struct TColumn {
    TOutInfoFormatItem* Item;
    int Col;
    int Width;
  };
  std::vector<TColumn> columns;
  for (int i = 0; i < Format.VisibleCount(); ++i) {
    TOutInfoFormatItem* item = Format.VisibleItem(i);
    const int c = T.ColCount();
    // Outside the project mode each item is held to one column whatever its ColCount says, so the
    // per-product column then shows no total beside it.
    const int width = project ? std::max(1, item->ColCount) : 1;
    AddColumns(T, width);
    columns.push_back({item, c, width});
    PutCell(T, c, 0, item->Caption());
    if (!project)
      continue;
    PutCell(T, c, 1, "");
    if (item->Column == actCountInProduc && width >= 2)
      TwoSubCaptions(T, c, item->Caption(), TranslateText("В изделии"), TranslateText("Всего"));
    else
      T.MergeCells(c, 0, c, 1, 0);
  }
  for (int k = 0; k < List.Count(); ++k) {
    const TCustomSpecifObj& o = *List[k];
    const int r = k + headRows;
    for (const TColumn& col : columns) {
      const int c = col.Col;
      switch (col.Item->Column) {
      case ctNumber:
        PutCell(T, c, r, std::to_string(k + 1));
        break;
      case ctUserProperty1:
      case ctUserProperty2:
      case ctUserProperty3:
        PutCell(T, c, r, UserPropertyText(o, col.Item->ShortCaption));
        break;
      case actPosition:
        PutCell(T, c, r, o.Position);
        break;
      case actName:
        PutCell(T, c, r, ExtractMaterialName(o.Name));
        break;
      case actDetail:
        PutCell(T, c, r, DetailText(o));
        break;
      case actArticul:
        // The article is taken from the entry's name here, while FillTable takes it from the
        // material.
        PutCell(T, c, r, ExtractMaterialArticle(o.Name));
        break;
      case actCount:
        PutCell(T, c, r, std::to_string(o.Count));
        break;
      case actCountInProduc:
        PutCell(T, c, r, CountPerProduct(o.Count));
        // With a width of 1 the next column belongs to another item, and the total would land in
        // its cell.
        if (col.Width >= 2)
          PutCell(T, c + 1, r, std::to_string(o.Count));
        break;
      default:
        break;
      }
    }
  }
  RemoveEmptyColumns(T, Format);
}

void TTableSpecifExport::FillTableButts(TSpecificTable& T, TSpecifObjList& List)
{
  // The format belongs to the active drawing set, and RemoveEmptyColumns writes its isEmpty flags
  // into it.
  TOutInfoFormat& format = ActiveSet().Specif.OutInfoFormatSpecifButts;
  ResetTable(T, 1, format);
  const int cols = format.VisibleCount();
  // Each visible item has exactly one column, so the item index serves as the column index
  // throughout.
  AddColumns(T, cols);
  for (int i = 0; i < cols; ++i)
    PutCell(T, i, 0, format.VisibleItem(i)->Caption());
  int row = 0;
  for (int k = 0; k < List.Count(); ++k) {
    // Other kinds of entries in a mixed list are skipped without using up a row or a number.
    auto* b = dynamic_cast<TSpecifKromka*>(List[k]);
    if (!b)
      continue;
    ++row;
    T.TStringTableMerged::SetRowCount(row + 1);
    for (int i = 0; i < cols; ++i) {
      std::string v;
      switch (format.VisibleItem(i)->Column) {
      case ctNumber:
        v = std::to_string(row);
        break;
      case gctObozn:
        v = OboznText(T, *b);
        break;
      case bctPosition:
        v = b->Position;
        break;
      case bctMaterial:
        v = ExtractMaterialName(b->Material);
        break;
      case bctArticul:
        v = ExtractMaterialArticle(b->Material);
        break;
      case bctSign:
        v = b->Name;
        break;
      case bctThickness:
        // Sizes are formatted directly here and not through SizeText, so a zero is not blanked.
        v = FloatToStrTrimDigits(LinearDigits(), b->Thickness);
        break;
      case bctLength:
        v = FloatToStrTrimDigits(LinearDigits(), b->GabRaspilWidth);
        break;
      case bctWidth:
        v = FloatToStrTrimDigits(LinearDigits(), b->GabRaspilHeight);
        break;
      case bctCount:
        v = std::to_string(b->Count);
        break;
      default:
        break;
      }
      PutCell(T, i, row, v);
    }
  }
  RemoveEmptyColumns(T, format);
}

void TTableSpecifExport::RemoveEmptyColumns(TSpecificTable& T, TOutInfoFormat& Format)
{
  if (Format.Count() == 0 || T.RowCount() == 0)
    return;
  // Running from right to left keeps a deletion from shifting columns that are still to be
  // checked. Column 0 is not checked, so the table keeps at least that one.
  for (int c = T.ColCount() - 1; c >= 1; --c) {
    const std::string& head = T.Cells(c, 0);
    // The second column of a two-column item has no text in row 0, so it is passed over and stays
    // with its partner.
    if (head.empty())
      continue;
    std::string all;
    // Row 1 is included even when it is a heading row, so a sub-caption there is enough to keep
    // its column.
    for (int r = 1; r < T.RowCount(); ++r)
      all += T.Cells(c, r);
    // The item is found by its caption text: among equal captions the first one decides, and where
    // none matches the format's first item does.
    TOutInfoFormatItem* item = Format.Item(0);
    for (int i = 0; i < Format.Count(); ++i)
      if (Format.Item(i)->Caption() == head) {
        item = Format.Item(i);
        break;
      }
    if (all.empty() && item->isHideEmpty) {
      DeleteColumn(T, c);
      // The result is left in the format as well, which is why Format is not const.
      item->isEmpty = true;
    } else {
      item->isEmpty = false;
    }
  }
}

void TTableSpecifExport::DeleteColumn(TSpecificTable& T, int D)
{
  if (D < 0 || D >= T.ColCount())
    return;
  // Cells move left over the deleted column before the width shrinks, so only the spare last
  // column is cut off.
  for (int r = 0; r < T.RowCount(); ++r)
    for (int c = D; c + 1 < T.ColCount(); ++c)
      T.TStringTableMerged::SetCells(c, r, T.Cells(c + 1, r));
  T.TStringTableMerged::SetColCount(T.ColCount() - 1);
  std::vector<TMergedCell> kept;
  for (int i = 0; i < T.MergedCells().Count(); ++i) {
    TMergedCell m = T.MergedCells().Items(i);
    // A range ending at the deleted column is dropped, even if it began further left. With D = 3,
    // ranges over columns 3-3 and 2-3 go, 5-6 becomes 4-5, and 0-1 stays as it is.
    if (m.Col1 <= D && m.Col2 == D)
      continue;
    if (m.Col1 > D) {
      --m.Col1;
      --m.Col2;
    }
    // A range across the deleted column keeps its corners, within the table.
    m.Col2 = std::min(m.Col2, T.ColCount() - 1);
    kept.push_back(m);
  }
  T.MergedCells().Clear();
  for (const TMergedCell& m : kept)
    T.MergedCells().Add(m);
}
