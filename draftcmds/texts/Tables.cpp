/*
 * Keeps the text grid behind the table dialog and turns it into drawing elements. The grid is
 * filled cell by cell, from separated lines or from its clipboard file, and its writers go through
 * At, which enlarges it as needed. Every change keeps FCells rectangular and in step with FRows
 * and FColumns, which the index arithmetic relies on. BuildTable reads the finished grid and the
 * text settings and leaves lines and texts in OblSelect.
 */
#include "draftcmds/texts/Tables.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/DraftModel.h"
#include "draftcmds/texts/TextFiles.h"
#include "persistence/TempFile.h"
#include "services/Localization.h"
#include "services/Utf8.h"
#include "settings/MvrParams.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Cell returns a reference, so a position outside the table needs an object that outlives the
// call.
const std::string Empty;

const TMvrParamsText& TextSettings()
{
  static const TMvrParamsText defaults;
  TMvrParams* p = MvrParams();
  return p ? p->Text() : defaults;
}

} // namespace

// Drops N - 1 fields from the front, then cuts at the next separator. For "a;;b" fields 1 to 4 are
// "a", a blank, "b" and an empty string. A separator at the very end adds no field: field 2 of
// "a;" is empty.
std::string GetPodstroka(const std::string& Line, int N, char Separator)
{
  std::string rest = Line;
  for (int i = 1; i < N; ++i) {
    const size_t at = rest.find(Separator);
    if (at == std::string::npos)
      return {};
    rest.erase(0, at + 1);
  }
  const size_t at = rest.find(Separator);
  if (at == std::string::npos)
    return rest;
  rest.resize(at);
  return rest.empty() ? std::string(" ") : rest;
}

TTableGrid::TTableGrid() : FCells(1, std::vector<std::string>(1)) {}
TTableGrid::~TTableGrid() = default;

const std::string& TTableGrid::Cell(int Col, int Row) const
{
  if (Col < 1 || Row < 1 || Col > FColumns || Row > FRows)
    return Empty;
  return FCells[size_t(Row - 1)][size_t(Col - 1)];
}

// Column and row must be at least 1, since only the upper bounds are handled here. Growing can
// move the cells, so a reference from an earlier call must not be kept.
std::string& TTableGrid::At(int Col, int Row)
{
  if (Col > FColumns)
    SetColumns(Col);
  if (Row > FRows)
    SetRows(Row);
  return FCells[size_t(Row - 1)][size_t(Col - 1)];
}

void TTableGrid::SetCell(int Col, int Row, const std::string& Text)
{
  if (Col >= 1 && Row >= 1)
    At(Col, Row) = Text;
}

void TTableGrid::SetColumns(int N)
{
  FColumns = std::max(N, 1);
  // Existing rows are resized here, while SetRows creates new ones at the current width; together
  // they keep the table rectangular. Shrinking drops the texts cut off.
  for (auto& row : FCells)
    row.resize(size_t(FColumns));
}

void TTableGrid::SetRows(int N)
{
  FRows = std::max(N, 1);
  FCells.resize(size_t(FRows), std::vector<std::string>(size_t(FColumns)));
}

void TTableGrid::LoadLines(const std::vector<std::string>& Lines, char Separator)
{
  // SetRows keeps the texts of rows that remain, so without this a short new line would leave old
  // texts to its right. The column count is not reduced.
  for (auto& row : FCells)
    std::fill(row.begin(), row.end(), std::string());
  SetRows(int(Lines.size()));
  for (size_t i = 0; i < Lines.size(); ++i)
    for (int n = 1;; ++n) {
      std::string f = GetPodstroka(Lines[i], n, Separator);
      // Empty means past the last field; an empty field inside the line arrives as a blank and
      // does not stop the loop.
      if (f.empty())
        break;
      At(n, int(i) + 1) = std::move(f);
    }
  Razdel = Separator;
}

// The closing separator adds no column on loading, but an empty cell changes: the cells "a", "",
// "b" are saved as "a;;b;" and LoadLines reads the middle one back as a blank.
std::vector<std::string> TTableGrid::SaveLines(char Separator) const
{
  std::vector<std::string> r;
  for (const auto& row : FCells) {
    std::string l;
    for (const std::string& c : row)
      (l += c) += Separator;
    r.push_back(std::move(l));
  }
  return r;
}

void TTableGrid::Transpose()
{
  std::vector<std::vector<std::string>> t(size_t(FColumns), std::vector<std::string>(static_cast<size_t>(FRows)));
  for (int r = 0; r < FRows; ++r)
    for (int c = 0; c < FColumns; ++c)
      t[size_t(c)][size_t(r)] = std::move(FCells[size_t(r)][size_t(c)]);
  FCells = std::move(t);
  // Swapped last, because the loops above still index FCells by the old counts.
  std::swap(FRows, FColumns);
}

void TTableGrid::DeleteRow(int Row)
{
  if (FRows <= 1 || Row < 1 || Row > FRows)
    return;
  FCells.erase(FCells.begin() + (Row - 1));
  --FRows;
}

void TTableGrid::DeleteColumn(int Col)
{
  if (FColumns <= 1 || Col < 1 || Col > FColumns)
    return;
  for (auto& row : FCells)
    row.erase(row.begin() + (Col - 1));
  --FColumns;
}

void TTableGrid::InsertRow(int Row)
{
  // The new row takes the place of Row and pushes the rest down; FRows + 1 appends it at the
  // bottom.
  Row = std::clamp(Row, 1, FRows + 1);
  FCells.insert(FCells.begin() + (Row - 1), std::vector<std::string>(size_t(FColumns)));
  ++FRows;
}

void TTableGrid::InsertColumn(int Col)
{
  Col = std::clamp(Col, 1, FColumns + 1);
  for (auto& row : FCells)
    row.insert(row.begin() + (Col - 1), std::string());
  ++FColumns;
}

int TTableGrid::LongestText(int Col) const
{
  size_t m = 0;
  for (int r = 1; r <= FRows; ++r)
    m = std::max(m, CodePointCount(Cell(Col, r)));
  return int(m);
}

// The corners may come in any order and are put in order before being clipped to the table. A
// range wholly outside leaves the loops with nothing to copy.
void TTableGrid::Copy(int Col1, int Row1, int Col2, int Row2, bool Cut)
{
  if (Col2 < Col1)
    std::swap(Col1, Col2);
  if (Row2 < Row1)
    std::swap(Row1, Row2);
  Col1 = std::max(Col1, 1);
  Row1 = std::max(Row1, 1);
  Col2 = std::min(Col2, FColumns);
  Row2 = std::min(Row2, FRows);
  std::vector<std::string> lines;
  for (int r = Row1; r <= Row2; ++r) {
    std::string l;
    for (int c = Col1; c <= Col2; ++c)
      (l += Cell(c, r)) += '\t';
    lines.push_back(std::move(l));
  }
  // The file is made on the first copy and reused by later ones; its existence is what CanPaste
  // reports.
  if (!FClipboard)
    FClipboard = std::make_unique<TTempFile>("kd-table-");
  FClipboard->Close();
  WriteUtf8Lines(FClipboard->Path(), lines);
  // Cells are blanked only after the file is written, so a write that raises leaves the table as
  // it was.
  if (Cut)
    for (int r = Row1; r <= Row2; ++r)
      for (int c = Col1; c <= Col2; ++c)
        At(c, r).assign(1, ' ');
}

bool TTableGrid::CanPaste() const
{
  return FClipboard != nullptr;
}

// Splits at tabs itself instead of using GetPodstroka, so empty cells stay empty and overwrite
// what they land on. "a", tab, tab, "b", tab fills three cells; the last tab leaves start at the
// end of the line and adds none.
void TTableGrid::Paste(int Col, int Row)
{
  if (!FClipboard)
    return;
  const std::vector<std::string> lines = ReadTextLines(FClipboard->Path());
  Col = std::max(Col, 1);
  Row = std::max(Row, 1);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    size_t start = 0;
    for (int c = Col; start < l.size(); ++c) {
      size_t tab = l.find('\t', start);
      if (tab == std::string::npos)
        tab = l.size();
      At(c, Row + int(i)) = l.substr(start, tab - start);
      start = tab + 1;
    }
  }
}

std::string TSeparatorChoice::Check() const
{
  return Choice == 4 && Other.empty() ? TranslateText("Не задан символ разделитель") : std::string();
}

char TSeparatorChoice::Separator() const
{
  switch (Choice) {
  case 1:
    return ';';
  case 2:
    return ',';
  case 3:
    return ' ';
  case 4:
    return Other.empty() ? '|' : Other[0];
  default:
    return '\t';
  }
}

// Margins and heights are divided by the scale s to get drawing distances. With h = 3.5 and s = 1
// a row is 7.5 high: the first row's texts start at y = -5.5, 2 above its lower line at -7.5, and
// the second row's at -13.
void BuildTable(const TTableGrid& Grid)
{
  TDraftModel& m = Model();
  TEditorContext& c = m.Context();
  const TMvrParamsText& t = TextSettings();
  const double s = c.Drafting.MstbTek;
  const double h = t.HSimStr;
  const int R = Grid.Rows();
  // The table command moves whatever the selection holds, so only the new table may be in it.
  m.OblSelect.AllClear();
  TNotDrawGuard quiet;
  TOblWriteGuard block = NewBlock(m.OblSelect, TranslateText("Таблица"), false);
  TOblBufer& into = block.Target();
  const double rowH = (h + 4) / s;
  auto border = [&](double X) {
    AddLin(into, TLinSpec{c.Drafting.LineColors[1], 1, LIN{{X, 0}, {X, -R * rowH}}});
  };
  border(0);
  auto cellText = [&](const std::string& Text, const Pnt& At) {
    TTextSpec cell;
    cell.Color = c.Drafting.LineColors[2];
    cell.FontName = t.FontName;
    cell.Text = Text;
    cell.Height = h;
    cell.WidthFactor = t.Suzhenie;
    cell.Italic = t.Italic;
    cell.Start = At;
    return cell;
  };
  double x = 0;
  for (int col = 1; col <= Grid.Columns(); ++col) {
    // The column width follows from its widest text plus 2 on either side, so a right border can
    // be drawn only after all its rows. A column without texts is still 4 / s wide.
    double widest = 0;
    for (int r = 1; r <= R; ++r) {
      const std::string& text = Grid.Cell(col, r);
      if (text.empty())
        continue;
      AddText(into, cellText(text, {x + 2 / s, (-(h + 2) - (r - 1) * (h + 4)) / s}));
      widest = std::max(widest, GetTextWidth(t.FontName, t.Italic, text, h, t.Suzhenie));
    }
    x += widest + 4 / s;
    border(x);
  }
  // Drawn last because x has only now reached the full width; R rows need R + 1 lines.
  for (int r = 0; r <= R; ++r)
    AddLin(into, TLinSpec{c.Drafting.LineColors[1], 1, LIN{{0, -r * rowH}, {x, -r * rowH}}});
  if (!Grid.Title.empty()) {
    AddText(into, cellText(Grid.Title, {0, 2 / s}));
  }
}

TTableTextParams LoadTableTextParams()
{
  // The settings hold the slant in radians and the dialog takes whole degrees: 0.27 is 15.47
  // degrees and comes out as 15.
  const TMvrParamsText& t = TextSettings();
  return {t.FontName, t.HSimStr, t.Suzhenie, int(std::lround(t.UgolNaklon * 180 / std::numbers::pi)), t.Italic};
}

void StoreTableTextParams(const TTableTextParams& P)
{
  TMvrParams* p = MvrParams();
  if (!p)
    return;
  TMvrParamsText& t = p->Text();
  t.FontName = P.FontName;
  t.HSimStr = P.Height;
  t.Italic = P.Italic;
  t.Suzhenie = P.WidthFactor;
  t.UgolNaklon = P.AngleDegrees * std::numbers::pi / 180;
}
