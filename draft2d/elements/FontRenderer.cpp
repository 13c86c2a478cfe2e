/*
 * Lays out texts with inline markup (indexes, fractions, surface signs), measures them and draws
 * them. The TFontRenderer methods decode the string and give it to a TLayout, whose Text cuts
 * parts off the front and sends each to the handler its first character selects. Indexes, fraction
 * halves and sign fields go back through Text, while plain characters end in Run, which measures
 * them from the cached glyph shapes. When drawing, Run gathers pixel outlines that FillGlyphs
 * paints together at the end; fraction bars and sign strokes are drawn at once. Overloads taking a
 * TTextPlacement first divide the height by the current drawing scale.
 */
#include "draft2d/elements/FontRenderer.h"

#include "draft2d/base/DraftRecords.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/view/DraftCanvas.h"
#include "draft2d/view/ViewDraw.h"
#include "services/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace {

constexpr double HalfPi = std::numbers::pi / 2;
// The slant of italic runs, as a synthesised oblique style has it.
constexpr double ItalicSlant = 0.2;
// Squared distance in pixels below which outline points are merged.
constexpr double MinPointGap2 = 0.3 * 0.3;
// Em sizes beyond this many pixels are not drawn (the outline would leave any surface).
constexpr double MaxEmPixels = 1e6;

// The table is searched from start to end, so its order is free and codes may have gaps. A sign
// below U+2000 must also be named in the early exit of GetSpecialSymbolCode, or the search is
// never reached for it.
struct TSign {
  char32_t Char;
  int Code;
};

// The drafting signs with their numbers in the stroke font's sign set.
constexpr std::array<TSign, 43> Signs{{
  {0x23E4, 0},  {0x23E5, 1},  {0x25EF, 2},  {0x232D, 3},  {0x2017, 4},  {0x2AFD, 5},  {0x23CA, 6},
  {0x222B, 7},  {0x233E, 8},  {0x232F, 9},  {0x2316, 10}, {0x2A30, 11}, {0x2197, 12}, {0x21C8, 13},
  {0x2312, 14}, {0x2313, 15}, {0x24C2, 16}, {0x24C8, 17}, {0x24C5, 18}, {0x25FA, 22}, {0x235C, 23},
  {0x235B, 24}, {0x23D4, 25}, {0x23D5, 26}, {0x2290, 28}, {0x2300, 29}, {0x2395, 30}, {0x00B1, 31},
  {0x2A2F, 32}, {0x00A7, 33}, {0x00B0, 34}, {0xFFF8, 35}, {0x2220, 36}, {0x29A3, 37}, {0x22B2, 38},
  {0x22B3, 39}, {0x2264, 40}, {0x2265, 41}, {0x2248, 42}, {0x00B9, 45}, {0x2731, 49}, {0x2260, 51},
  {0x0027, 52},
}};

bool IsMarkup(char32_t C)
{
  // These characters start markup; Text prints one of them literally when it is doubled, so "##"
  // gives "#".
  return C == '!' || C == '#' || C == '$' || C == '&';
}

// The layout works on code points, so that S[0] and S[1] are whole characters whatever their
// length in UTF-8.
std::u32string Decode(const std::string& S)
{
  std::u32string out;
  out.reserve(S.size());
  size_t pos = 0;
  while (pos < S.size())
    out += NextCodePoint(S, pos);
  return out;
}

std::string Encode(std::u32string_view S)
{
  std::string out;
  out.reserve(S.size());
  for (char32_t c : S)
    AppendUtf8(out, c);
  return out;
}

// A box that the first contribution sets and later ones widen; kept normalised.
struct TLayoutBox {
  T2DRect R{};
  // Tells an empty box from one at the origin; without it, the first point would stretch the box
  // from (0, 0).
  bool Set = false;

  void AddPoint(const Pnt& P)
  {
    if (!Set) {
      R = T2DRect::Create(P.xp, P.yp, P.xp, P.yp);
      Set = true;
    } else {
      R.AddPoint({P.xp, P.yp});
    }
  }
  void Add(const TLayoutBox& B)
  {
    if (!B.Set)
      return;
    // Two opposite corners are enough, because R is kept normalised.
    AddPoint({B.R.Left, B.R.Bottom});
    AddPoint({B.R.Right, B.R.Top});
  }
  void GrowRight(double D)
  {
    if (Set)
      R.Right += D;
  }
  double Width() const { return Set ? R.Right - R.Left : 0; }
  T2DRect Result() const { return Set ? R : T2DRect{}; }
};

// Where the strokes of a text go when they become elements of a buffer.
class TStrokeBuffer : public IPenOutput {
public:
  explicit TStrokeBuffer(TOblBufer& Obl) : FObl(Obl) {}
  // The leading :: reaches the free element creators, which the members of the same name hide
  // here.
  void AddLin(const LIN& L) override { ::AddLin(FObl, TLinSpec{.Seg = L}); }
  void AddOkr(const OKR& O) override { ::AddOkr(FObl, TOkrSpec{.Circle = O}); }

private:
  TOblBufer& FObl;
};

// One call's layout: what stays the same for every part of the text.
class TLayout {
public:
  // The font name is kept by reference, so the caller's string must outlive the layout.
  TLayout(TFontMetricsCache& Cache, bool Italic, bool Draw, const std::string& FontName, double ScaleX,
          double Angle)
    : FCache(Cache), FContext(Editor()), FItalic(Italic), FDraw(Draw), FFontName(FontName), FScaleX(ScaleX),
      FAngle(Angle)
  {
  }

  TLayoutBox Text(IPenOutput* Buffer, std::u32string_view S, Pnt Pos, double Height);
  // Fills the glyphs of every run drawn so far, all at once.
  void FillGlyphs()
  {
    if (!FOutline.Points.empty())
      if (IDraftCanvas* canvas = FContext.CanvasTek)
        canvas->FillOutline(FOutline);
    // Cleared even when there is no canvas, so that a second call cannot fill the same glyphs
    // again.
    FOutline.Clear();
  }

private:
  // NotDraw holds back the strokes from a given Buffer as well as from the canvas.
  bool Stroking() const { return FDraw && !FContext.NotDraw; }
  Pnt Along(const Pnt& P, double D) const { return PolarPnt(P, FAngle, D); }
  // A positive D goes to the upper side of the base line, a negative one below it.
  Pnt Across(const Pnt& P, double D) const { return PolarPnt(P, FAngle + HalfPi, D); }
  // A part of the text laid out on its own (no buffer); an empty part adds nothing.
  TLayoutBox Part(std::u32string_view S, const Pnt& Pos, double Height)
  {
    // The part's glyphs still join this layout's outline, but having no buffer, a fraction bar
    // inside it never becomes an element.
    return S.empty() ? TLayoutBox{} : Text(nullptr, S, Pos, Height);
  }
  double PartWidth(std::u32string_view S, double Height)
  {
    if (S.empty())
      return 0;
    // Measuring uses a second, non-drawing layout: with this one the glyphs would enter FOutline
    // and TextRunHook would be called for a text that is drawn again later.
    TLayout measure(FCache, FItalic, false, FFontName, FScaleX, FAngle);
    return measure.Text(nullptr, S, {0, 0}, Height).Width();
  }

  // The handlers that take S and Pen by reference remove what they used from the front of S and
  // move Pen to the start of the next part. Each takes at least one character, which is what ends
  // the loop in Text.
  TLayoutBox PlainRun(std::u32string_view& S, Pnt& Pen, double Height);
  TLayoutBox IndexGroup(std::u32string_view& S, Pnt& Pen, double Height);
  TLayoutBox Fraction(IPenOutput* Buffer, std::u32string_view& S, Pnt& Pen, double Height);
  TLayoutBox SurfaceSign(IPenOutput* Buffer, std::u32string_view& S, Pnt& Pen, double Height, double G);
  TLayoutBox Run(std::u32string_view Run, bool Special, const Pnt& Pos, double Height);
  void Line(IPenOutput* Buffer, const Pnt& From, const Pnt& To);

  TFontMetricsCache& FCache;
  TEditorContext& FContext;
  bool FItalic;
  bool FDraw;
  const std::string& FFontName;
  double FScaleX;
  double FAngle;
  // Scratch list of the current run, refilled by each call of Run.
  std::vector<const TGlyphShape*> FShapes;
  // Screen pixels of the runs so far. Ends holds, for each closed polygon, the number of points up
  // to its end, so points and ends must be added or dropped together.
  TCanvasOutline FOutline;
};

TLayoutBox TLayout::Text(IPenOutput* Buffer, std::u32string_view S, Pnt Pos, double Height)
{
  TLayoutBox box;
  Pnt pen = Pos;
  // The gap around surface signs: for Height 5 and FScaleX 1 it is 2.5, of which half goes before
  // a following "&".
  const double g = 0.2 * Height * FScaleX + 1.5 * FScaleX;
  while (!S.empty()) {
    const char32_t c = S[0];
    // The doubled character is tested first; otherwise "##" would open an empty index.
    if (!IsMarkup(c) || (S.size() > 1 && S[1] == c))
      box.Add(PlainRun(S, pen, Height));
    else if (c == '#' || c == '$')
      box.Add(IndexGroup(S, pen, Height));
    else if (c == '!')
      box.Add(Fraction(Buffer, S, pen, Height));
    else if (S.size() > 1 && S[1] >= '1' && S[1] <= '6')
      box.Add(SurfaceSign(Buffer, S, pen, Height, g));
    else
      box.Add(PlainRun(S, pen, Height)); // an "&" that starts no sign is printed
    // Tested after a part has been laid out, so a text that begins with a sign gets no gap in
    // front.
    if (!S.empty() && S[0] == '&') {
      pen = Along(pen, g / 2);
      box.GrowRight(g / 2);
    }
  }
  return box;
}

// Takes the longest stretch that one font can draw: it stops at markup and where special signs and
// ordinary characters change over. "A##B" comes out as three runs, "A", "#" and "B".
TLayoutBox TLayout::PlainRun(std::u32string_view& S, Pnt& Pen, double Height)
{
  const bool special = TFontRenderer::IsSpecialSymbol(S[0]);
  std::u32string_view run;
  if (IsMarkup(S[0]) && S.size() > 1 && S[1] == S[0]) {
    run = S.substr(0, 1);
    S.remove_prefix(2);
  } else {
    size_t n = 1;
    while (n < S.size() && !IsMarkup(S[n]) && TFontRenderer::IsSpecialSymbol(S[n]) == special)
      ++n;
    run = S.substr(0, n);
    S.remove_prefix(n);
  }
  const TLayoutBox box = Run(run, special, Pen, Height);
  // A run's box is not turned by FAngle, so its width is the run's length at any angle.
  Pen = Along(Pen, std::fabs(box.R.Right - box.R.Left));
  return box;
}

// "#" opens an upper index and "$" a lower one, and a pair shares one start point. In "#2#$1$" the
// upper index is "2" and the lower "1"; "#2$1$" gives the same, as the first index ends at either
// character. An index that is not closed takes the rest of the text.
TLayoutBox TLayout::IndexGroup(std::u32string_view& S, Pnt& Pen, double Height)
{
  const char32_t open = S[0];
  S.remove_prefix(1);
  const size_t end = S.find_first_of(U"#$");
  std::u32string_view upper, lower;
  (open == '#' ? upper : lower) = S.substr(0, end);
  S.remove_prefix(end == S.npos ? S.size() : end);
  if (!S.empty() && S[0] == open)
    S.remove_prefix(1);
  // The other index may follow at once; it keeps its closing character, which lays
  // out to nothing.
  auto take = [&S](char32_t Close) {
    const size_t close = S.find(Close, 1);
    const size_t n = close == S.npos ? S.size() : close + 1;
    const std::u32string_view part = S.substr(1, n - 1);
    S.remove_prefix(n);
    return part;
  };
  if (!upper.empty() && !S.empty() && S[0] == '$')
    lower = take('$');
  else if (upper.empty() && !lower.empty() && !S.empty() && S[0] == '#')
    upper = take('#');
  TLayoutBox box;
  const double h = 0.7 * Height;
  const TLayoutBox u = Part(upper, Across(Pen, 0.7 * Height), h);
  const TLayoutBox d = Part(lower, Across(Pen, -0.35 * Height), h);
  box.Add(u);
  box.Add(d);
  // Both indexes start at the same pen, so the wider one decides where the text goes on.
  Pen = Along(Pen, std::max(u.Width(), d.Width()));
  return box;
}

// In "!1;2!x" the numerator is "1", the denominator "2", and "x" is left in S. Without the closing
// "!" the fraction runs to the end of the text; without ";" there is a numerator alone.
TLayoutBox TLayout::Fraction(IPenOutput* Buffer, std::u32string_view& S, Pnt& Pen, double Height)
{
  const size_t i = S.find('!', 1);
  const size_t j = S.find(';', 1);
  std::u32string_view num, den;
  // A ";" behind the closing "!" belongs to the later text, hence the test j < i.
  if (i != S.npos && j != S.npos && j < i) {
    num = S.substr(1, j - 1);
    den = S.substr(j + 1, i - j - 1);
    S.remove_prefix(i + 1);
  } else if (i != S.npos) {
    num = S.substr(1, i - 1);
    S.remove_prefix(i + 1);
  } else if (j == S.npos) {
    num = S.substr(1);
    S = {};
  } else {
    num = S.substr(1, j - 1);
    den = S.substr(j + 1);
    S = {};
  }
  TLayoutBox box;
  if (num.empty() && den.empty())
    return box;
  const double w1 = PartWidth(num, Height);
  const double w2 = PartWidth(den, Height);
  const double w = std::max(w1, w2);
  // The narrower half is centred on the wider: widths 4 and 10 shift the first by 3. The bar lies
  // at Height / 2, and both halves keep 1 unit from it: for Height 5 the numerator starts at 3.5,
  // the bar is at 2.5 and the denominator's top at 1.5.
  box.Add(Part(num, Across(Along(Pen, w / 2 - w1 / 2), Height / 2 + 1), Height));
  box.Add(Part(den, Across(Along(Pen, w / 2 - w2 / 2), -Height / 2 - 1), Height));
  if (Stroking()) {
    const Pnt a = Across(Pen, Height / 2);
    Line(Buffer, a, Along(a, w));
  }
  Pen = Along(Pen, w);
  return box;
}

// Text has already checked that S[1] is a digit from 1 to 6. Styles 4 to 6 repeat 1 to 3 with a
// ring at the upper end; 2 and 5 add a bar, 3 and 6 a circle in the angle.
TLayoutBox TLayout::SurfaceSign(IPenOutput* Buffer, std::u32string_view& S, Pnt& Pen, double Height, double G)
{
  const int style = int(S[1] - '0');
  S.remove_prefix(2);
  std::array<std::u32string, 3> field;
  size_t f = 0;
  while (!S.empty()) {
    const char32_t c = S[0];
    S.remove_prefix(1);
    if (c == '&')
      break;
    // Three fields at most: any further ";" is kept as a character of the third.
    if (c == ';' && f < 2)
      ++f;
    else
      field[f] += c;
  }
  TLayoutBox box;
  const double e = Height / 5;
  const bool ring = style >= 4;
  double q = 0;
  Pnt at = Across(Pen, Height + 2);
  if (!field[0].empty()) {
    const TLayoutBox first = Part(field[0], at, Height);
    box.Add(first);
    const double o = first.Width();
    // The first field overhangs the sign by 4e: with Height 5 (e = 1) and a field 10 wide, the
    // sign starts 6 along.
    at = Along(at, o - 4 * e);
    q = o - 4 * e;
  }
  // With Height 5 and no first field the points are a (0, 5), b (2.887, 0) and c (8.687, 10) from
  // the pen, so both legs lean at about 60 degrees.
  const Pnt a = Across(at, -2);
  const Pnt b = Across(Along(a, 2.887 * e), -Height);
  const Pnt c = Across(Along(b, 5.8 * e), 2 * Height);
  q += 2.887 * e + 5.8 * e;
  box.AddPoint(a);
  box.AddPoint(b);
  box.AddPoint(c);
  const bool stroking = Stroking();
  if (stroking) {
    Line(Buffer, a, b);
    // Goes on from b, where the line before left the pen; nothing may move the pen between the two
    // calls.
    MoveOrLineTo(true, Buffer, c.xp, c.yp);
    if (style == 2 || style == 5)
      Line(Buffer, a, Along(a, 5.8 * e));
    if (style == 3 || style == 6) {
      // At 3e above the tip, a radius of 1.5e just touches both legs.
      const Pnt m = Across(b, 3 * e);
      DrawCircleTo(Buffer, m.xp, m.yp, 1.5 * e);
    }
    if (ring)
      DrawCircleTo(Buffer, c.xp, c.yp, 1.5 * e);
  }
  // The ring's radius is 1.5e, so a start 2e along keeps the field texts clear of it.
  const Pnt shelf = ring ? Along(c, 2 * e) : c;
  if (!field[1].empty() || !field[2].empty()) {
    const TLayoutBox second = Part(field[1], Across(shelf, 2), Height);
    const TLayoutBox third = Part(field[2], Across(shelf, -Height - 2), Height);
    box.Add(second);
    box.Add(third);
    const double o2 = second.Width();
    const double o3 = third.Width();
    // Fields may hold markup that lays out to nothing; then no shelf is drawn.
    if (std::fabs(o2 + o3) > 0.01) {
      const double len = std::max(o2, o3) + (ring ? 2 * e : 0);
      if (stroking)
        Line(Buffer, c, Along(c, len));
      q += len;
      // The gap is added only when text follows, so it does not widen a text that ends with the
      // sign.
      if (!S.empty()) {
        q += G;
        box.GrowRight(G);
      }
    }
  }
  Pen = Along(Pen, q);
  return box;
}

void TLayout::Line(IPenOutput* Buffer, const Pnt& From, const Pnt& To)
{
  MoveOrLineTo(false, Buffer, From.xp, From.yp);
  MoveOrLineTo(true, Buffer, To.xp, To.yp);
}

TLayoutBox TLayout::Run(std::u32string_view S, bool Special, const Pnt& Pos, double Height)
{
  TLayoutBox box;
  if (S.empty())
    return box;
  // Special signs come from the drafting font, which the empty name stands for, and are never
  // slanted.
  const TFontMetricsCacheItem& m = FCache.GetFontMetrics(Special ? std::string() : FFontName);
  const bool italic = FItalic && !Special;
  FCache.Shapes(m, S, FShapes);
  double advance = 0; // font units; trailing spaces count
  for (const TGlyphShape* g : FShapes)
    advance += g->Advance;
  // The "0" is 0.9 of the height high.
  const double width = 0.9 * Height * FScaleX * advance / m.CapHeight;
  // With Height 10, FScaleX 1, a cap height of 700 and advances adding up to 1400, the width is 9
  // * 2 = 18. The division is sound because the cache hands out no item with a cap height of 0.
  box.AddPoint(Pos);
  box.AddPoint({Pos.xp + width, Pos.yp + Height});
  if (!FDraw)
    return box;

  // Pixels per unit of Height. MstbTek cancels the division made by the TTextPlacement overloads,
  // so the drawing scale does not change a text's size on the screen.
  const double k = FContext.PixPerMmY * FContext.KFokno * FContext.Drafting.MstbTek;
  const double em = Height * 0.9 * k * m.EmHeight / m.CapHeight;
  // A run too small or too large is not painted, but its box and the hook call below stay the
  // same.
  if (!FContext.NotDraw && FContext.CanvasTek && em >= 1 && em <= MaxEmPixels) {
    // The base line starts a little above and before the run's start point.
    const Pnt anchor = Along(Across(Pos, 0.05 * Height), -0.08 * Height);
    int sx = 0, sy = 0;
    WorldToScreen(anchor.xp, anchor.yp, sx, sy);
    const double s = em / m.EmHeight;
    const double cs = std::cos(FAngle), sn = std::sin(FAngle);
    const double slant = italic ? ItalicSlant : 0;
    double pen = 0;
    for (const TGlyphShape* g : FShapes) {
      size_t first = 0;
      for (uint32_t end : g->Ends) {
        const size_t start = FOutline.Points.size();
        for (size_t i = first; i < end; ++i) {
          // Screen pixels run y down; the run turns counter-clockwise on the screen.
          const double v = -g->Xy[2 * i + 1] * s;
          // Above the base line v is negative, so the slant moves points right: 20 pixels at 100
          // pixels up. The width factor is applied after it and narrows the slant too.
          const double u = ((pen + g->Xy[2 * i]) * s - slant * v) * FScaleX;
          const TCanvasPointF p{sx + u * cs + v * sn, sy - u * sn + v * cs};
          // The outlines are flattened finely for any size: points closer than a
          // fraction of a pixel add nothing to the fill.
          if (FOutline.Points.size() > start) {
            // The comparison is with the last point kept, not the last one seen, so many tiny
            // steps still yield a point once they add up.
            const TCanvasPointF& q = FOutline.Points.back();
            if ((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) < MinPointGap2)
              continue;
          }
          FOutline.Points.push_back(p);
        }
        if (FOutline.Points.size() - start < 3)
          FOutline.Points.resize(start); // below a pixel: nothing to fill
        else
          FOutline.Ends.push_back(FOutline.Points.size());
        first = end;
      }
      pen += g->Advance;
    }
  }
  // Called once per run, not per text, and also when NotDraw is set or the run was not painted.
  if (FContext.TextRunHook) {
    const T2DMatrix t = MultiplyMatrix2D(MakeTranslateMatrix2D(Pos.xp, Pos.yp),
                                         MultiplyMatrix2D(MakeRotateMatrix2D(FAngle), MakeScaleMatrix2D(FScaleX, 1)));
    FContext.TextRunHook(t, Encode(S), Height);
  }
  return box;
}

// The corners of the text's box turned about its start.
void TurnedBox(const ITextRenderer& R, const TTextPlacement& T, double Margin, Pnt Corners[4])
{
  // For an empty text the corners keep the values the caller gave them.
  if (T.Text.empty())
    return;
  const double angle = std::fabs(T.Angle) < 1e-7 ? 0 : T.Angle;
  Pnt p1, p2;
  R.TextBox(T, Margin, p1, p2);
  // The order is bottom left, bottom right, top left, top right, not a walk round the box;
  // DrawText takes the pairs 0-1 and 2-3 as the bottom and top edges.
  Corners[0] = p1;
  Corners[1] = {p2.xp, p1.yp};
  Corners[2] = {p1.xp, p2.yp};
  Corners[3] = p2;
  for (int i = 0; i < 4; ++i)
    RotatePnt(Corners[i].xp, Corners[i].yp, T.Start, angle);
}

} // namespace

// The cache is kept by reference and must outlive the renderer.
TFontRenderer::TFontRenderer(TFontMetricsCache& Cache) : FCache(Cache) {}

double TFontRenderer::TextWidth(bool AItalic, double AAngle, double AHeight, double AScaleX, const std::string& AText,
                                const std::string& AFontName) const
{
  TLayout layout(FCache, AItalic, false, AFontName, AScaleX, AAngle);
  return layout.Text(nullptr, Decode(AText), {0, 0}, AHeight).Width();
}

// Laid out at angle 0, as run boxes are not turned; TurnedBox turns the finished corners instead.
T2DRect TFontRenderer::TextGabarits(bool AItalic, double AHeight, double AScaleX, double APosX, double APosY,
                                    const std::string& AText, const std::string& AFontName) const
{
  TLayout layout(FCache, AItalic, false, AFontName, AScaleX, 0);
  return layout.Text(nullptr, Decode(AText), {APosX, APosY}, AHeight).Result();
}

// Glyphs go to the canvas and the hook, never to AOblBufer, which receives strokes of fraction
// bars and surface signs.
T2DRect TFontRenderer::DrawText(bool AItalic, double AAngle, double AHeight, double AScaleX, double APosX,
                                double APosY, const std::string& AText, const std::string& AFontName,
                                TOblBufer* AOblBufer)
{
  TLayout layout(FCache, AItalic, true, AFontName, AScaleX, AAngle);
  std::optional<TStrokeBuffer> strokes;
  if (AOblBufer)
    strokes.emplace(*AOblBufer);
  const TLayoutBox box = layout.Text(strokes ? &*strokes : nullptr, Decode(AText), {APosX, APosY}, AHeight);
  // The runs share the pen colour: one fill for the whole text.
  layout.FillGlyphs();
  return box.Result();
}

double TFontRenderer::TextWidth(const TTextPlacement& T) const
{
  // A height of 5 at scale 0.1 is laid out 50 units high, and the returned width is in those same
  // units.
  return TextWidth(T.Italic, 0, T.Height / Editor().Drafting.MstbTek, T.WidthFactor, T.Text, T.FontName);
}

void TFontRenderer::TextBox(const TTextPlacement& T, double Margin, Pnt& P1, Pnt& P2) const
{
  // P1 and P2 are left as they were for an empty text.
  if (T.Text.empty())
    return;
  const double mstb = Editor().Drafting.MstbTek;
  T2DRect b = TextGabarits(T.Italic, T.Height / mstb, T.WidthFactor, T.Start.xp, T.Start.yp, T.Text, T.FontName);
  if (Margin > 0) {
    const double m = Margin / mstb;
    b = T2DRect::Create(b.Left - m, b.Bottom - m, b.Right + m, b.Top + m);
  }
  P1 = {b.Left, b.Bottom};
  P2 = {b.Right, b.Top};
}

void TFontRenderer::DrawText(const TTextPlacement& T, TColor Color, int Mode, TOblBufer* Strokes)
{
  if (T.Text.empty())
    return;
  // The line type is chosen from the height before rounding: 6.96 gives type 2, although it is
  // drawn as 7.0.
  int type = std::fabs(T.Height) >= 7 ? 1 : 2;
  if (Mode == 2)
    type = -type;
  // Rounded to tenths, so 3.46 becomes 3.5; the box and the drawing both use the rounded height.
  const double height = std::nearbyint(T.Height * 10) * 0.1;
  SetPenLineType(type, Color, Mode == 3);
  Pnt c[4];
  TurnedBox(*this, TTextPlacement{T.Text, T.FontName, T.Start, height, T.WidthFactor, T.Angle, T.Italic}, 0, c);
  const TEditorContext& ctx = Editor();
  Pnt b1 = c[0], b2 = c[1], t1 = c[2], t2 = c[3];
  const bool visible = ClipLine(ctx.WinMin, ctx.WinMax, b1, b2) || ClipLine(ctx.WinMin, ctx.WinMax, t1, t2);
  const double h = height / ctx.Drafting.MstbTek;
  // Elements for a buffer are made whether or not the text lies in the window; the clipping result
  // matters for the screen alone.
  if (Strokes) {
    DrawText(T.Italic, T.Angle, h, T.WidthFactor, T.Start.xp, T.Start.yp, T.Text, T.FontName, Strokes);
  } else if (visible) {
    SetPenLineType(type, Color, Mode == 3);
    DrawText(T.Italic, T.Angle, h, T.WidthFactor, T.Start.xp, T.Start.yp, T.Text, T.FontName, nullptr);
  }
}

std::string TFontRenderer::ConvertText(const std::string& AText)
{
  return OldEscapesToTxt(AText);
}

bool TFontRenderer::IsSpecialSymbol(char32_t ASym)
{
  // Greek letters and the Roman numerals from U+2160 to U+2169 count as special without a code of
  // their own. Code 0 is a valid sign, hence the comparison with >= 0.
  return (ASym >= 0x391 && ASym <= 0x3A9) || (ASym >= 0x3B1 && ASym <= 0x3C9) || (ASym >= 0x2160 && ASym <= 0x2169) ||
         GetSpecialSymbolCode(ASym) >= 0;
}

int TFontRenderer::GetSpecialSymbolCode(char32_t ASym)
{
  // Below U+2000 only five characters are signs: plain letters and digits, which make
  // up most texts, need no search of the table.
  if (ASym < 0x2000 && ASym != 0x27 && ASym != 0xA7 && ASym != 0xB0 && ASym != 0xB1 && ASym != 0xB9)
    return -1;
  for (const TSign& s : Signs)
    if (s.Char == ASym)
      return s.Code;
  return -1;
}

double GetTextWidth(const std::string& FontName, bool Italic, const std::string& Text, double Height,
                    double WidthFactor)
{
  return TextRenderer().TextWidth(TTextPlacement{Text, FontName, {}, Height, WidthFactor, 0, Italic});
}

void GetTextGabarit(const std::string& FontName, bool Italic, const std::string& Text, double Angle, double Height,
                    double WidthFactor, double X, double Y, double Margin, Pnt Corners[4])
{
  // The position is passed on unscaled, while height and margin are divided by the drawing scale
  // in TextBox.
  TurnedBox(TextRenderer(), TTextPlacement{Text, FontName, {X, Y}, Height, WidthFactor, Angle, Italic}, Margin, Corners);
}

void DrawText2D(int Mode, TColor Colour, const std::string& FontName, bool Italic, double Angle, double Height,
                double WidthFactor, const Pnt& Position, const std::string& Text, TOblBufer* Buffer)
{
  TextRenderer().DrawText(TTextPlacement{Text, FontName, Position, Height, WidthFactor, Angle, Italic}, Colour, Mode,
                          Buffer);
}

void RotatePnt(double& X, double& Y, const Pnt& Centre, double Angle)
{
  // Both differences are taken before X is overwritten, as the new Y needs the old X. A quarter
  // turn about the origin takes (1, 0) to (0, 1).
  const double dx = X - Centre.xp, dy = Y - Centre.yp;
  const double c = std::cos(Angle), s = std::sin(Angle);
  X = Centre.xp + dx * c - dy * s;
  Y = Centre.yp + dx * s + dy * c;
}
