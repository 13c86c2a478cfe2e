/*
 * Draws a parts list onto new sheet windows until its rows are used up. DrawSpecification first
 * has the title block filled in in a temporary window, then for each sheet copies the entries
 * over, draws the title block in view 0 and the table in view 1. Rows go down in steps of 8, and a
 * row whose cells wrap takes further steps. The column tables, the rules of DrawHeader and the
 * first baseline are separate numbers that must agree.
 */
#include "draftcmds/titleblock/PartsListTable.h"
#include "draftcmds/titleblock/TitleBlockDraw.h"
#include "draftcmds/titleblock/TitleBlockEditor.h"

#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "services/Localization.h"
#include "services/TextUtils.h"
#include "settings/MvrParams.h"
#include "settings/ParamsDrawing.h"

#include <algorithm>
#include <filesystem>
#include <numbers>

namespace {

// Each text begins 1 to the right of its column's left rule (20, 26, 32, 40, 110, 173, 183). The
// widths below are the distances between these rules, the last one ending at 205.
constexpr double ColumnX[PartsListColumns] = {21, 27, 33, 41, 111, 174, 184};
constexpr double ColumnW[PartsListColumns] = {6, 6, 8, 70, 63, 10, 22};

const TMasStamp* EntryCell(const TListStamp& L, const std::string& Caption)
{
  for (const auto& c : L.Cells)
    if (!c->fics && c->fics_txt == Caption)
      return c.get();
  return nullptr;
}

TMasStamp* EntryCell(TListStamp& L, const std::string& Caption)
{
  return const_cast<TMasStamp*>(EntryCell(const_cast<const TListStamp&>(L), Caption));
}

// The entry cell of L that takes the lines of Cell: the one with its caption at its
// place, else the first with its caption. The signature and date cells carry no
// caption, so that their place tells them apart.
TMasStamp* MatchingCell(TListStamp& L, const TMasStamp& Cell)
{
  for (const auto& c : L.Cells)
    if (!c->fics && c->fics_txt == Cell.fics_txt && c->GLeft == Cell.GLeft && c->GTop == Cell.GTop &&
        c->GRight == Cell.GRight && c->GBottom == Cell.GBottom)
      return c.get();
  return EntryCell(L, Cell.fics_txt);
}

std::string JoinedLines(const TMasStamp* C)
{
  if (!C)
    return {};
  std::string s;
  for (const std::string& l : C->s)
    if (!l.empty())
      s += (s.empty() ? "" : " ") + l;
  return s;
}

// Draws into one layer with the colour of line type 1.
class TSheetPen {
public:
  TSheetPen(const TEditorContext& C, TOblBufer& Layer) : FC(C), FLayer(Layer), FFont(DraftTextFont()) {}

  void Line(int Type, double X1, double Y1, double X2, double Y2) const
  {
    AddLin(FLayer, TLinSpec{.Color = Colour(), .LineType = Type, .Seg = {{X1, Y1}, {X2, Y2}}, .Thickness = -1});
  }
  void Text(const std::string& S, double X, double Y, double Height, double Factor, uint8_t Anchor,
            double Angle = 0) const
  {
    AddDraftText(FLayer, Colour(), S, X, Y, Height, Factor, Anchor, Angle);
  }
  double Width(const std::string& S, double Height, double Factor = 1) const
  {
    return GetTextWidth(FFont, true, S, Height, Factor);
  }

private:
  TPColor Colour() const { return FC.Drafting.LineColors[1]; }
  const TEditorContext& FC;
  TOblBufer& FLayer;
  std::string FFont;
};

void DrawHeader(const TSheetPen& P, double B)
{
  const double up = std::numbers::pi / 2;
  P.Line(1, 20, 277, 205, 277);
  P.Text(TranslateText("Формат"), 24.75, 278, 3.5, 0.75, 1, up);
  P.Text(TranslateText("Зона"), 30.75, 278, 3.5, 1, 1, up);
  P.Text(TranslateText("Поз."), 37.75, 278, 3.5, 1, 1, up);
  P.Text(TranslateText("Обозначение"), 55, 282, 5, 1, 1);
  P.Text(TranslateText("Наименование"), 119, 282, 5, 1, 1);
  P.Text(TranslateText("Кол."), 180.5, 278.5, 5, 1, 1, up);
  P.Text(TranslateText("Приме-"), 186, 286, 3.5, 1, 1);
  P.Text(TranslateText("чание"), 186, 279, 3.5, 1, 1);
  for (double x : {26, 32, 40, 110, 173, 183})
    P.Line(1, x, 292, x, B);
  // A row rule is drawn only while a full row of 8 is left between it and B: for B 45 the last one
  // is at 53.
  for (double y = 269; y > B && y - 8 >= B; y -= 8)
    P.Line(2, 20, y, 205, y);
}

// The characters that fit a column: one more than the letters "o" that fill it.
int ColumnChars(const TSheetPen& P, double Width, double Height)
{
  int m = 1;
  // The cap of 1000 ends the search should the measured width stay below the column's.
  while (m < 1000 && P.Width(std::string(size_t(m), 'o'), Height) < Width)
    ++m;
  return m + 1;
}

// A cell of columns 0..4 and 6; the lowest baseline it used.
double DrawSpecCell(const TSheetPen& P, const std::string& Text, int Column, double Y, double Height, int L)
{
  const std::string t = Trim(Text).empty() ? std::string(" ") : Trim(Text);
  const std::vector<std::string> lines = WrapSpecText(t, L);
  const double x = ColumnX[Column], cw = ColumnW[Column];
  double factor = 1;
  double y = Y;
  for (size_t i = 0; i < lines.size(); ++i) {
    y = Y - 8 * double(i);
    const double w = P.Width(lines[i], Height);
    // A line is squeezed when it and a margin of 2 exceed the column: 78 wide in a column of 70
    // gets 70 / 80 = 0.875.
    factor = w + 2 > cw ? cw / (w + 2) : 1;
    P.Text(lines[i], x, y, Height, factor, 1);
  }
  if (Column == PartsListColumnName && PartsListSectionIndex(Text) != 0) {
    const double w = P.Width(t, Height, factor);
    for (size_t i = 0; i < lines.size(); ++i)
      P.Line(2, x, Y - 0.5, x + w, Y - 0.5);
  }
  return y;
}

void DrawSpecQuantity(const TSheetPen& P, const std::string& Text, double Y, double Height)
{
  const std::string t = Trim(Text);
  if (t.empty())
    return;
  const double w = P.Width(t, Height);
  const double factor = w + 2 > 10 ? 10 / (w + 2) : 1;
  // The middle of the column from 173 to 183 is 178, so a text 6 wide begins at 175.
  P.Text(t, 178 - w / 2, Y, Height, factor, 0);
}

void MakeCurrent(TDraftModel& m, TOblOkn* Doc)
{
  // There may have been no current window before; the model's pointer is then cleared, as there is
  // nothing to activate.
  if (Doc)
    Doc->Activate();
  else
    m.OknTek = nullptr;
}

} // namespace

std::string PartsListSheetTitle(const TListStamp& Stamp, const std::string& Fallback)
{
  const std::string number = JoinedLines(EntryCell(Stamp, "Номер детали"));
  const std::string name = JoinedLines(EntryCell(Stamp, "Наименование детали"));
  if (number.empty() && name.empty())
    return Fallback;
  // With only one of the two present, Trim removes the joining blank.
  return Trim(number + " " + name);
}

bool DrawSpecification(TEditorContext& C, const TPartsListGrid& Grid, double TextHeight,
                       const std::string& Fallback, std::vector<TOblOkn*>* Windows,
                       const TPartsListSheetHooks& Hooks)
{
  if (!C.Model)
    throw EDraft2DError("No 2D drafting model is attached to the editor");
  TEditorScope scope(C);
  TDraftModel& m = *C.Model;
  TOblOkn* remembered = m.OknTek;
  const int n = Grid.LastFilled();
  const int sheets = PartsListSheetCount(n);
  TListStamp source(3);
  {
    std::unique_ptr<TOblOkn> temp = CreateOblOkn();
    // The hook is handed no window, so the temporary one is made current before it runs and its
    // entries are read after it. A missing hook counts as a cancelled edit.
    temp->Activate();
    const bool ok = Hooks.EditTitleBlock && Hooks.EditTitleBlock();
    if (ok)
      CopyListStamp(*temp->ListStampOkn, source);
    // Done before the temporary window is destroyed at the end of this block, so that the model
    // does not keep it as current; a cancelled edit passes here too.
    MakeCurrent(m, remembered);
    if (!ok)
      return false;
  }
  int row = 1;
  // An empty list makes no sheet and still gives true. When no window is supplied the loop ends
  // early, and the sheets drawn so far stay, again with true.
  for (int k = 1; row <= n; ++k) {
    if (k == 1)
      if (TMasStamp* c = EntryCell(source, "Листов"))
        c->s[0] = std::to_string(sheets);
    TOblOkn* doc = Hooks.NewSheetWindow ? Hooks.NewSheetWindow(PartsListSheetTitle(source, Fallback)) : nullptr;
    if (!doc)
      break;
    if (Windows)
      Windows->push_back(doc);
    TListStamp& block = *doc->ListStampOkn;
    block.InitSt(k == 1 ? 3 : 4);
    block.Nomf = 4;
    block.Kratf = 1;
    // Later sheets are set up with form 4 instead of 3, so entries are matched cell by cell and
    // one without a counterpart is skipped.
    for (const auto& c : source.Cells)
      if (!c->fics)
        if (TMasStamp* into = MatchingCell(block, *c))
          into->s = c->s;
    doc->SetTekwid(0);
    {
      TNewStructure<TStamp> stamp = NewStamp(*doc->Items(0)->Items(1), TStampFormat{4, 1, 1, false});
      DrawShtamp(C, block, 297, 210);
    }
    // The pen keeps the layer it is given, so the view has to be switched before the pen is made.
    doc->SetTekwid(1);
    const TSheetPen pen(C, *doc->TekBufer());
    const double B = k == 1 ? 45 : 20;
    DrawHeader(pen, B);
    const int wideChars[2] = {ColumnChars(pen, ColumnW[3], TextHeight), ColumnChars(pen, ColumnW[4], TextHeight)};
    // The limit applies to a row's first baseline. With one-line rows the first sheet takes 27,
    // from 270.5 down to 62.5, and a later one 30, down to 38.5. The row number runs on from sheet
    // to sheet.
    for (double y = 270.5; y > B + 16 && row <= n; ++row) {
      const TStrokaSpec& r = Grid.Rows[size_t(row)];
      double lowest = y;
      for (int c = 0; c < PartsListColumns; ++c) {
        if (c == PartsListColumnQuantity) {
          DrawSpecQuantity(pen, r.Text[size_t(c)], y, TextHeight);
          continue;
        }
        const int L = c == 3 ? wideChars[0] : c == 4 ? wideChars[1] : 20;
        lowest = std::min(lowest, DrawSpecCell(pen, r.Text[size_t(c)], c, y, TextHeight, L));
      }
      // The deepest cell sets the next row: three lines from 270.5 end at 254.5, and the next row
      // starts at 246.5.
      y = lowest - 8;
    }
    if (Hooks.ShowAll)
      Hooks.ShowAll(*doc);
  }
  MakeCurrent(m, remembered);
  return true;
}

std::string PartsListFileTitle(const std::string& FileName)
{
  return std::filesystem::path(FileName).stem().string();
}

bool DrawSpecificationFile(TEditorContext& C, const std::string& FileName, std::vector<TOblOkn*>* Windows,
                           TPartsListSheetHooks Hooks)
{
  std::error_code ec;
  // With the error code a path that cannot be examined gives false instead of an exception.
  if (!std::filesystem::is_regular_file(FileName, ec))
    return false;
  TPartsListGrid grid;
  if (grid.Read(FileName) == 0)
    return false;
  // Hooks is a copy, so the caller's set stays without this default. The default opens the title
  // block editor and closes it with Ok at once, so the drawing goes on without waiting for input.
  if (!Hooks.EditTitleBlock)
    Hooks.EditTitleBlock = [&C] {
      TTitleBlockEditor editor(C, true);
      editor.Activate();
      editor.Close(TStampClose::Ok);
      return true;
    };
  return DrawSpecification(C, grid, PartsListTextHeight, PartsListFileTitle(FileName), Windows, Hooks);
}
