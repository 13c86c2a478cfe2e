/*
 * Draws a sheet's border, title block, side strip and texts, and separately a roughness sign, into
 * the model's current write buffer. DrawShtamp leads: it derives the grid shape from the stamp
 * number, draws the line work through TStampPen, then lays out each cell with LayoutStampCell and
 * draws the resulting places. The layout only calculates, with the measuring function passed in,
 * and its coordinates are relative to the block's lower left corner. Y grows upwards throughout.
 */
#include "draftcmds/titleblock/TitleBlockDraw.h"

#include "draft2d/base/Draft2DError.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "platform/Exception.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"
#include "settings/ParamsDrawing.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {

// Both numbers serve as the line type and as the index into LineColors.
constexpr int Thin = 2;
constexpr int Thick = 1;

struct TSeg {
  double X1, Y1, X2, Y2;
};

TOblBufer& Target(const TEditorContext& C)
{
  if (!C.Model)
    throw EDraft2DError("No 2D drafting model is attached to the editor");
  TOblBufer* t = C.Model->OblWrite;
  if (!t)
    throw ERangeError("no target buffer for the title block");
  return *t;
}

// Lines relative to an origin.
class TStampPen {
public:
  // Keeps a reference to the context, so a pen must not outlive it.
  TStampPen(const TEditorContext& C, double X, double Y) : FC(C), FX(X), FY(Y) {}
  void Lines(int Type, std::initializer_list<TSeg> Segs) const
  {
    // Fetched on every call, so the lines go to whatever buffer is the write target at that
    // moment.
    TOblBufer& t = Target(FC);
    const TPColor colour = FC.Drafting.LineColors[size_t(Type)];
    for (const TSeg& s : Segs)
      AddLin(t, TLinSpec{.Color = colour,
                         .LineType = Type,
                         .Seg = {{FX + s.X1, FY + s.Y1}, {FX + s.X2, FY + s.Y2}},
                         .Thickness = -1});
  }

private:
  const TEditorContext& FC;
  double FX, FY;
};

void Text(const TEditorContext& C, const std::string& S, double X, double Y, double Height, double Factor,
          uint8_t Anchor, double Angle = 0)
{
  AddDraftText(Target(C), C.Drafting.LineColors[Thin], S, X, Y, Height, Factor, Anchor, Angle);
}

int Truncated(double V)
{
  // The range is checked before the cast because converting a double that does not fit into int is
  // undefined; infinity and NaN are caught by isfinite. A size of 296.9 becomes 296.
  const double t = std::trunc(V);
  if (!std::isfinite(t) || t < -2147483648.0 || t > 2147483647.0)
    throw ERangeError("sheet size " + std::to_string(V) + " out of range");
  return int(t);
}

// Three shapes, each 185 wide: 55 high for F 1 with D 1, 40 high for F 1 otherwise, and 15 high
// for the rest, where D does not matter. Right and bottom edges are not drawn, since with the
// origin at (W - 190, 5) they fall on the sheet frame.
void DrawGrid(const TStampPen& P, int F, int D, bool WspGraf)
{
  if (F == 1 && D == 1) {
    P.Lines(Thin, {{140, 35, 140, 20}, {145, 20, 145, 35}, {0, 5, 65, 5}, {65, 10, 0, 10}, {0, 15, 65, 15},
                   {65, 20, 0, 20}, {0, 25, 65, 25}, {65, 40, 0, 40}, {0, 45, 65, 45}, {65, 50, 0, 50}});
    P.Lines(Thick, {{7, 30, 7, 55},     {17, 55, 17, 0},    {40, 0, 40, 55},    {55, 55, 55, 0},   {65, 0, 65, 55},
                    {135, 40, 135, 0},  {150, 20, 150, 40}, {154, 20, 154, 15}, {167, 40, 167, 20}, {135, 20, 185, 20},
                    {185, 15, 65, 15},  {65, 40, 185, 40},  {185, 35, 135, 35}, {65, 35, 0, 35},   {0, 30, 65, 30}});
    // The extra row runs from x 65 to 185 and from y 55 to 65, so the outline steps up at 65.
    if (WspGraf)
      P.Lines(Thick, {{0, 55, 185, 55}, {185, 65, 65, 65}, {65, 65, 65, 55}, {65, 55, 0, 55}, {0, 55, 0, 0}});
    else
      P.Lines(Thick, {{185, 55, 0, 55}, {0, 55, 0, 0}});
  } else if (F == 1) {
    P.Lines(Thin, {{140, 20, 140, 15}, {145, 15, 145, 20}, {0, 5, 65, 5}, {65, 10, 0, 10}, {0, 15, 65, 15},
                   {65, 20, 0, 20}, {0, 35, 65, 35}});
    P.Lines(Thick, {{17, 0, 17, 40},     {40, 40, 40, 0},     {55, 0, 55, 40},   {65, 40, 65, 0},
                    {135, 0, 135, 25},   {150, 25, 150, 15},  {167, 15, 167, 25}, {185, 15, 135, 15},
                    {135, 20, 185, 20},  {185, 25, 0, 25},    {0, 30, 65, 30},   {185, 40, 0, 40},
                    {0, 40, 0, 0}});
  } else {
    P.Lines(Thin, {{0, 10, 65, 10}});
    P.Lines(Thick, {{0, 0, 0, 15},     {0, 15, 185, 15}, {175, 15, 175, 0}, {175, 8, 185, 8}, {65, 5, 0, 5},
                    {65, 0, 65, 15},   {55, 15, 55, 0},  {40, 0, 40, 15},   {17, 15, 17, 0},  {7, 0, 7, 15}});
  }
}

// The box is 70 by 14 and lies in a corner of the frame, which supplies its two missing sides. It
// is horizontal at the top left for an unmultiplied format 4 or Orienf 0, else vertical at the top
// right. The wide form extends it to 137 and halves the last 53 across its depth.
void DrawDesignationBox(const TEditorContext& C, const TListStamp& L, int F, int W, int H)
{
  const bool wide = L.wsp_graf && F == 1;
  if ((L.Nomf == 4 && L.Kratf == 1) || L.Orienf == 0) {
    const TStampPen p(C, 20, H - 19);
    if (wide)
      p.Lines(Thick, {{0, 0, 137, 0}, {137, 0, 137, 14}, {137, 7, 84, 7}, {84, 14, 84, 0}, {70, 0, 70, 14}});
    else
      p.Lines(Thick, {{0, 0, 70, 0}, {70, 0, 70, 14}});
  } else {
    const TStampPen p(C, W - 19, H - 5);
    if (wide)
      p.Lines(Thick, {{0, 0, 0, -137}, {0, -137, 14, -137}, {7, -137, 7, -84}, {0, -84, 14, -84}, {14, -70, 0, -70}});
    else
      p.Lines(Thick, {{0, 0, 0, -70}, {0, -70, 14, -70}});
  }
}

void DrawLeftStrip(const TEditorContext& C, int F, bool WspGraf)
{
  // The strip is 12 wide and ends at x 20, on the frame's left side, which closes it.
  const TStampPen p(C, 8, 5);
  p.Lines(Thick, {{12, 0, 0, 0}, {0, 0, 0, 145}, {0, 145, 12, 145}, {5, 145, 5, 0}, {12, 25, 0, 25}, {0, 60, 12, 60},
                  {12, 85, 0, 85}, {0, 110, 12, 110}});
  if (F == 1 && WspGraf)
    p.Lines(Thick, {{12, 167, 0, 167}, {0, 167, 0, 287}, {0, 287, 12, 287}, {5, 287, 5, 167}, {0, 227, 12, 227}});
}

// One line of the designation in the box, fitted to its 65 mm.
void DrawDesignationText(const TEditorContext& C, const std::string& S, double Height, double Along, double Height2D, double Width2D,
                         bool Turned180)
{
  const std::string t = S.empty() ? std::string(" ") : S;
  const double w = StampTextWidth(t, Height);
  double factor = 1;
  double shift = 0;
  // A text 130 wide is squeezed by 0.5 and fills the length; one 45 wide keeps its shape and
  // starts 10 further in, which centres it.
  if (w > 65)
    factor = 65 / w;
  else
    shift = (65 - w) / 2;
  // Turned by half a turn, the text starts at the right and runs left, within 23..88 of a box
  // spanning 20..90. Otherwise it runs upwards. Along is the distance of its baseline from the
  // sheet's top or right edge.
  if (Turned180)
    Text(C, t, 88 - shift, Height2D - Along, Height, factor, 0, std::numbers::pi);
  else
    Text(C, t, Width2D - Along, Height2D - 73 + shift, Height, factor, 0, std::numbers::pi / 2);
}

void DrawDesignation(const TEditorContext& C, const TListStamp& L, double H, double W)
{
  const TMasStamp* cell = nullptr;
  // Takes the first cell that is not fixed and carries this caption; without one, nothing is
  // drawn.
  for (const auto& c : L.Cells)
    if (!c->fics && c->fics_txt == "Номер детали") {
      cell = c.get();
      break;
    }
  if (!cell)
    return;
  // Only one or two lines fit the box: a cell with all three lines filled, or with the first one
  // empty, draws nothing here.
  const bool one = !cell->s[0].empty() && cell->s[1].empty() && cell->s[2].empty();
  const bool two = !cell->s[0].empty() && !cell->s[1].empty() && cell->s[2].empty();
  const bool turned180 = L.Orienf != 1 || L.Nomf == 4;
  if (one) {
    DrawDesignationText(C, cell->s[0], cell->h1, turned180 ? 8 : 7, H, W, turned180);
  } else if (two) {
    // The first line gets the larger distance from the sheet's edge, which in both rotations puts
    // it above the second for the reader.
    DrawDesignationText(C, cell->s[0], cell->h2, turned180 ? 12.6 : 12.7, H, W, turned180);
    DrawDesignationText(C, cell->s[1], cell->h2, turned180 ? 6.3 : 6.4, H, W, turned180);
  }
}

std::string FormatLine(const TListStamp& L)
{
  // Nomf 5 stands for A0, other values are printed as they are. A multiple is appended only for
  // Kratf 2 to 10, so Nomf 3 with Kratf 1 ends in plain "A3".
  std::string s = TranslateText("Формат") + " " + "A" + std::to_string(L.Nomf == 5 ? 0 : L.Nomf);
  if (L.Kratf > 1 && L.Kratf < 10)
    s += "\\32" + std::to_string(L.Kratf);
  else if (L.Kratf == 10)
    s += "\\3210";
  return TFontRenderer::ConvertText(s);
}

void DrawStripCaptions(const TEditorContext& C, int F, bool WspGraf)
{
  const double up = std::numbers::pi / 2;
  struct Caption {
    const char* Text;
    double Y;
  };
  // Each Y is one above the bottom of its strip cell: the cells start at 0, 25, 60, 85 and 110
  // over the strip's origin at 5, which gives 6, 31, 66, 91 and 116. Changing the rows in
  // DrawLeftStrip means changing these too.
  for (const Caption& c : {Caption{"Инв. № подл.", 6}, Caption{"Подп. и дата", 31}, Caption{"Взам. инв. №", 66},
                           Caption{"Инв.№ дубл.", 91}, Caption{"Подп. и дата", 116}})
    Text(C, TranslateText(c.Text), 12, c.Y, 3, 0.9, 0, up);
  if (F == 1 && WspGraf) {
    Text(C, TranslateText("Справ. №"), 12, 173, 3, 1, 0, up);
    Text(C, TranslateText("Перв. примен."), 12, 233, 3, 1, 0, up);
  }
}

} // namespace

std::string DraftTextFont()
{
  TMvrParams* p = MvrParams();
  return p ? p->Text().FontName : std::string();
}

void AddDraftText(TOblBufer& Target, TPColor Colour, const std::string& Text, double X, double Y, double Height,
                  double Factor, uint8_t Anchor, double Angle)
{
  AddText(Target, TTextSpec{.Color = Colour,
                            .FontName = DraftTextFont(),
                            .Text = Text,
                            .Start = {X, Y},
                            .gde_tp = Anchor,
                            .WidthFactor = Factor,
                            .Height = Height,
                            .Angle = Angle,
                            .Italic = true});
}

// Uses the same font as AddDraftText; with different ones the squeeze factors and centring
// computed from this width would not suit the drawn text.
double StampTextWidth(const std::string& Text, double Height)
{
  return GetTextWidth(DraftTextFont(), true, Text, Height, 1);
}

// GBottom is the larger y and thus the upper edge on the sheet, so lines are stacked downwards
// from it. A text that is too wide is narrowed by its factor and keeps its height. The results are
// offsets to which the caller adds the block's origin.
TStampCellLayout LayoutStampCell(const TMasStamp& C, const TStampMargins& M, const TStampMeasure& Measure)
{
  TStampCellLayout out;
  const double cw = C.GRight - C.GLeft;
  const double ch = C.GBottom - C.GTop;
  if (C.fics) {
    if (C.fics_txt.empty())
      return out;
    const double w = Measure(C.fics_txt, C.h1);
    // A text 36 wide in a cell 20 wide has 18 available and gets factor 0.5. A zero width keeps
    // factor 1 instead of dividing by it.
    const double d = w > 0 ? std::min(1.0, (cw - 2) / w) : 1;
    const double x = C.centr ? (cw - w * d) / 2 + C.GLeft : C.GLeft + 1;
    out.Texts.push_back({C.fics_txt, x, C.GTop + 1.0, C.h1, d, uint8_t(C.centr ? 1 : 0)});
    return out;
  }
  const bool f1 = !C.s[0].empty(), f2 = !C.s[1].empty(), f3 = !C.s[2].empty();
  // The first text stands at the left, centred in height, and the other two form a fraction beside
  // it. All three share one factor, taken from the first width plus the wider of the other two.
  if (C.lin && f1 && f2 && f3) {
    const double h = C.h3;
    const double w1 = Measure(C.s[0], h), w2 = Measure(C.s[1], h), w3 = Measure(C.s[2], h);
    const double l = std::max(w2, w3);
    const double factor = w1 + l > 0 ? std::min(1.0, (cw - M.SplitNarrow) / (w1 + l)) : 1;
    const double x = C.GLeft + M.Left;
    out.Texts.push_back({C.s[0], x, C.GBottom - (ch - h) / 2 - h, h, factor, 0});
    // Equal gaps above, between and below the two lines: with a cell height of 13 and a text
    // height of 3.5 each gap is 2, the baselines lie 5.5 and 11 under the upper edge, and the
    // fraction line runs at 6.5, halfway.
    const double m = (ch - 2 * h) / 3;
    const double x2 = w1 * factor + x + M.Left;
    const double x2c = C.centr ? x2 + (C.GRight - x2 - factor * w2) / 2 : x2;
    const double x3c = C.centr ? x2 + (C.GRight - x2 - factor * w3) / 2 : x2;
    const double y2 = C.GBottom - m - h;
    const double y3 = y2 - (m + h);
    out.Texts.push_back({C.s[1], x2c, y2, h, factor, 0});
    out.Texts.push_back({C.s[2], x3c, y3, h, factor, 0});
    out.Fraction = true;
    // The wider text has the smaller x when centred, so the line starts with it and takes its
    // width.
    out.FractionX1 = std::min(x2c, x3c);
    out.FractionX2 = out.FractionX1 + l * factor;
    out.FractionY = y3 + h + m / 2;
    return out;
  }
  int lines = 0;
  double h = 0;
  if (f1 && !f2 && !f3) {
    lines = 1;
    h = C.h1;
  } else if (f1 && f2 && !f3) {
    lines = 2;
    h = C.h2;
  } else if (f1 && f2 && f3) {
    lines = 3;
    h = C.h3;
  } else {
    // Lines must be filled from the first without gaps; a cell with only its second or third text
    // gets no place at all.
    return out;
  }
  const double m = (ch - lines * h) / (lines + 1);
  double y = C.GBottom;
  for (int i = 0; i < lines; ++i) {
    const std::string& s = C.s[size_t(i)];
    const double w = Measure(s, h);
    // Worked out for each line by itself, so one long line does not narrow its neighbours.
    const double factor = w > 0 ? std::min(1.0, (cw - M.Narrow) / w) : 1;
    const double x = C.centr ? (cw - w * factor) / 2 + C.GLeft : C.GLeft + M.Left;
    y = y - m - h;
    out.Texts.push_back({s, x, y, h, factor, 0});
  }
  return out;
}

void DrawShtamp(TEditorContext& C, const TListStamp& L, double Height, double Width)
{
  TEditorScope scope(C);
  const int W = Truncated(Width), H = Truncated(Height);
  // Stamp 1 gives F 1 and D 1, 2 gives F 2 and D 1, 3 gives F 1 and D 2, 4 gives F 2 and D 2. F
  // picks the tall or the low grid, and D 1 adds the designation box.
  const int F = L.NomerStamp == 1 || L.NomerStamp == 3 ? 1 : 2;
  const int D = L.NomerStamp <= 2 ? 1 : 2;
  // The frame's right side is at W - 5 and the block is 185 wide: on a sheet 420 wide it spans 230
  // to 415.
  const double X0 = W - 190, Y0 = 5;

  const TStampPen sheet(C, 0, 0);
  // The thin rectangle is the sheet's edge; the thick one is the frame, 20 in from the left and 5
  // from the other sides.
  sheet.Lines(Thin, {{0, 0, double(W), 0}, {double(W), 0, double(W), double(H)}, {double(W), double(H), 0, double(H)},
                     {0, double(H), 0, 0}});
  sheet.Lines(Thick, {{20, 5, W - 5.0, 5}, {W - 5.0, 5, W - 5.0, H - 5.0}, {W - 5.0, H - 5.0, 20, H - 5.0},
                      {20, H - 5.0, 20, 5}});
  DrawGrid(TStampPen(C, X0, Y0), F, D, L.wsp_graf);
  if (D == 1)
    DrawDesignationBox(C, L, F, W, H);
  DrawLeftStrip(C, F, L.wsp_graf);

  // This changes the shared text settings, and the value stays set after the drawing is finished.
  if (TMvrParams* p = MvrParams())
    p->Text().Italic = true;
  // The texts are placed on the unrounded sheet size.
  const double x0 = Width - 190, y0 = Y0;
  const TStampMargins margins;
  const TStampMeasure measure = [](const std::string& S, double Hs) { return StampTextWidth(S, Hs); };
  for (const auto& c : L.Cells) {
    const TStampCellLayout lay = LayoutStampCell(*c, margins, measure);
    for (const TStampTextPlace& t : lay.Texts)
      Text(C, t.Text, x0 + t.X, y0 + t.Y, t.Height, t.Factor, t.Anchor);
    if (lay.Fraction)
      TStampPen(C, x0, y0).Lines(Thick, {{lay.FractionX1, lay.FractionY, lay.FractionX2, lay.FractionY}});
  }
  // The same stamps for which D is 1, so the text appears only where its box was drawn.
  if (L.NomerStamp <= 2)
    DrawDesignation(C, L, Height, Width);

  const std::string copied = TranslateText("Копировал");
  // 92.5 is the middle of the block's 185; half the text width is subtracted to centre it. The
  // baseline at 1 lies in the margin below the frame.
  Text(C, copied, x0 + 92.5 - StampTextWidth(copied, 3.5) / 2, 1, 3.5, 1, 1);
  const std::string format = FormatLine(L);
  Text(C, format, x0 + 160 - StampTextWidth(format, 3.5) / 2, 1, 3.5, 1, 1);
  DrawStripCaptions(C, F, L.wsp_graf);
}

// Positions are worked out in sheet units and divided by ms when handed over. The parts go into
// the sign's own buffer, not directly into the write target.
void DrawRoughnessSign(TEditorContext& C, int Kind, const std::string& S, double Height, double Width)
{
  TEditorScope scope(C);
  TEditorContext& e = C;
  const double ms = e.Drafting.MstbTek;
  double x = Width - 32;
  const double y = Height - 30;
  TNewStructure<TSpecznak> sign = NewSpecznak(Target(C), RoughnessSignBase + Kind, Pnt{x / ms, y / ms});
  TOblBufer& in = sign.Target();
  const TPColor thick = e.Drafting.LineColors[Thick], thin = e.Drafting.LineColors[Thin];
  auto line = [&](int Type, double X1, double Y1, double X2, double Y2) {
    AddLin(in, TLinSpec{.Color = Type == Thick ? thick : thin,
                        .LineType = Type,
                        .Seg = {{X1 / ms, Y1 / ms}, {X2 / ms, Y2 / ms}},
                        .Thickness = -1});
  };
  line(Thick, x, y, x + 7.35, y + 15);
  line(Thick, x, y, x - 5, y + 10);
  // At height 10 the long leg has reached x + 4.9, since 7.35 * 10 / 15 is 4.9, so this bar closes
  // the two legs to a triangle.
  if (Kind == 3 || Kind == 5)
    line(Thick, x + 4.9, y + 10, x - 5, y + 10);
  if (Kind == 4 || Kind == 6)
    AddOkr(in, TOkrSpec{.Color = thick, .LineType = Thick, .Circle = {{x / ms, (y + 5.3) / ms}, 2.4 / ms}, .Thickness = -1});
  // A smaller thin sign in brackets follows for these kinds, 11 to the right of the first.
  if (Kind >= 2 && Kind <= 4) {
    const double xs = x + 11;
    line(Thin, xs, y, xs - 2.5, y + 5);
    line(Thin, xs, y, xs + 6, y + 10);
    // Six points make the five segments of a bracket. Both brackets share these heights; the x
    // rows bulge right for the closing one and left for the opening one.
    static constexpr double B[] = {105, 90, 65, 35, 10, 5};
    static constexpr double Close[] = {5, 10, 15, 15, 10, 5};
    static constexpr double Open[] = {15, 10, 5, 5, 10, 15};
    auto bracket = [&](double X, const double* A) {
      for (int i = 0; i < 5; ++i)
        line(Thin, X + A[i] / 16.5, y + B[i] / 16.5, X + A[i + 1] / 16.5, y + B[i + 1] / 16.5);
    };
    bracket(x + 18, Close);
    bracket(x + 5, Open);
    // Done after the lines are drawn, so it shifts only the text below.
    x += 1;
  }
  if (!S.empty()) {
    // The text height is handed over undivided, so the width is multiplied by ms to cancel the
    // division that follows.
    const double w = StampTextWidth(S, 7) * ms;
    // Up to a width of 14 the text is centred on x - 7, over the short leg; a longer one ends at x
    // and grows to the left. A width of 10 starts at x - 12, a width of 20 at x - 20.
    const double xs = w / 2 > 7 ? x - w : x - w / 2 - 7;
    AddDraftText(in, thin, S, xs / ms, (y + 12) / ms, 7, 1, 0);
  }
}
