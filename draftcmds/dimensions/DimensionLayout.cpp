/*
 * Positions a dimension's one or two texts and writes them, with any frame, leader and shelf, as
 * elements. Data passes through the builder state Dim: texts are loaded or set, measured into
 * PrimitivText1 and PrimitivText2, given a common extent, positioned from the dimension line and
 * DimAngle, then written. OrderDimensionLine has to set DimAngle before texts are laid along a
 * line. The public functions open a TEditorScope first, because WriteTarget() and Scale() take no
 * context argument. Reading a dimension back relies on the writing order, with texts and frame at
 * the end of the list.
 */
#include "draftcmds/dimensions/DimensionLayout.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/dimensions/DimensionSupport.h"
#include "draftcmds/engine/Command.h"
#include "draftcmds/engine/Engine.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>

namespace {

using DimensionSupport::operator*;
using DimensionSupport::Scale;
using DimensionSupport::U;

constexpr double Pi = std::numbers::pi;
constexpr int ThinLine = 2;

void WriteLine(const TEditorContext& Ctx, const LIN& L)
{
  AddLin(WriteTarget(), TLinSpec{.Color = Ctx.ColorTek, .LineType = ThinLine, .Seg = L});
}

void WriteText(const TEditorContext& Ctx, const Primitiv& T, double Angle)
{
  // Font, height and slant come from ParRaz80, not from the text itself, so a loaded text's
  // parameters must be made current before it is written or boxed.
  const Tparraz80& p = Ctx.ParRaz80;
  AddText(WriteTarget(), TTextSpec{.Color = Ctx.ColorTek,
                                   .FontName = p.FontName,
                                   .Text = T.tt.txt,
                                   .Start = T.pl,
                                   .Height = p.htxtrn,
                                   .Angle = Angle,
                                   .Italic = p.Italic});
}

// E must be a text element, since the cast is unchecked; LoadDimensionTexts tests nom before it
// calls this.
void LoadText(Primitiv& Into, const TElement& E)
{
  Into.tt = static_cast<const TText&>(E).Tte;
  Into.pl = Into.tt.tp;
}

// The corners lower left, lower right, upper left, upper right of T's box at Angle.
void TextCorners(const TEditorContext& Ctx, const Primitiv& T, double Angle, double Margin, Pnt C[4])
{
  const Tparraz80& p = Ctx.ParRaz80;
  GetTextGabarit(p.FontName, p.Italic, T.tt.txt, Angle, p.htxtrn, 1.0, T.pl.xp, T.pl.yp, Margin, C);
}

bool SegmentsCross(const LIN& A, const LIN& B, Pnt& P)
{
  uint8_t code = 0;
  IntersectLinSegments(A, B, code, P);
  return code == 1;
}

// The shelf as step 1 straightens it: vertical when it rises at least as much as it
// runs, else horizontal. Gives whether it is vertical.
bool Straighten(const Pnt& P5, Pnt& P6)
{
  // From (0, 0), a point (3, 4) becomes (0, 4) and (4, 3) becomes (4, 0). Equal runs, and
  // coinciding points, count as vertical.
  if (std::abs(P6.xp - P5.xp) <= std::abs(P6.yp - P5.yp)) {
    P6.xp = P5.xp;
    return true;
  }
  P6.yp = P5.yp;
  return false;
}

} // namespace

void OrderDimensionLine(TEditorContext& Ctx, LIN& L, bool& OnShelf)
{
  TEditorScope scope(Ctx);
  // Each swap turns the angle along with the line, so DimAngle keeps pointing from the first end
  // to the second. A line at 100 degrees becomes 280 and goes on a shelf; one at 200 becomes 20
  // and stays on the line; 270 becomes 90.
  double a = PntAngle(L.pl1, L.pl2);
  double d = a * 180 / Pi;
  if (d > 90 && d < 180) {
    std::swap(L.pl1, L.pl2);
    a += Pi;
    d += 180;
  }
  if (d >= 180 && d <= 270) {
    std::swap(L.pl1, L.pl2);
    a -= Pi;
    d -= 180;
  }
  Ctx.Dim.DimAngle = a;
  OnShelf = (d > 90 && d < 120) || (d > 270 && d < 300);
}

bool LoadDimensionTexts(TEditorContext& Ctx, TRazmer& Dim)
{
  TEditorScope scope(Ctx);
  TEditorContext& c = Ctx;
  TDimBuilderState& b = c.Dim;
  TOblBufer& list = *Dim.Structur;
  b.PrimitivText1 = Primitiv{};
  b.PrimitivText2 = Primitiv{};
  const int last = list.Count() - 1;
  // A frame is four lines between the first and second text. With ten elements the first text is
  // at 4, the frame at 5 to 8 and the second text at 9, so i is 5 and i - 1 finds the first text.
  // Without a frame i is the last element, and the same test finds two adjacent texts.
  const int i = Dim.pdop ? last - 4 : last;
  auto isText = [&](int k) { return k >= 0 && k <= last && list.Items(k)->nom == ElemText; };
  if (i > 0 && isText(i - 1)) {
    LoadText(b.PrimitivText1, *list.Items(i - 1));
    LoadText(b.PrimitivText2, *list.Items(last));
  } else if (isText(last)) {
    LoadText(b.PrimitivText1, *list.Items(last));
  } else if (Dim.pdop && isText(i)) {
    // A framed text without a second text ends the list with its frame.
    LoadText(b.PrimitivText1, *list.Items(i));
  } else {
    StrTxtNew& t = b.PrimitivText1.tt;
    t.txt.assign(1, '0');
    t.hsim = 5.0;
    t.Italic = true;
    t.FontName = c.ParRaz80.FontName;
    // The placeholder is also added to the dimension's own list, so that the list and the builder
    // state hold the same text.
    AddText(list, TTextSpec{.Color = c.ColorTek,
                            .FontName = t.FontName,
                            .Text = t.txt,
                            .Start = {},
                            .WidthFactor = 1.0,
                            .Height = 5.0,
                            .Angle = 0,
                            .Italic = true});
  }
  // For an empty list i is negative even after the placeholder was added, and the current colour
  // then stays as it was.
  if (i >= 0 && i < list.Count())
    c.ColorTek = list.Items(i)->ColorEl;
  // These come before the measuring below, which reads the height and font from ParRaz80.
  c.ParRaz80.htxtrn = b.PrimitivText1.tt.hsim;
  c.ParRaz80.FontName = b.PrimitivText1.tt.FontName;
  c.ParRaz80.Italic = b.PrimitivText1.tt.Italic;
  b.PrimitivText1.MIN = MeasureDimensionText(Ctx, b.PrimitivText1.tt.txt);
  b.PrimitivText2.MIN = MeasureDimensionText(Ctx, b.PrimitivText2.tt.txt);
  UpdateDimensionTextExtent(Ctx);
  return true;
}

double MeasureDimensionText(TEditorContext& Ctx, const std::string& Text)
{
  TEditorScope scope(Ctx);
  if (Text.empty())
    return 0;
  const Tparraz80& p = Ctx.ParRaz80;
  return GetTextWidth(p.FontName, p.Italic, Text, p.htxtrn, 1.0);
}

void SetDimensionTexts(TEditorContext& Ctx, const std::string& First, const std::string& Second)
{
  TEditorScope scope(Ctx);
  TEditorContext& c = Ctx;
  for (auto [t, text] : {std::pair{&c.Dim.PrimitivText1, &First}, std::pair{&c.Dim.PrimitivText2, &Second}}) {
    *t = Primitiv{};
    t->tt.txt = *text;
    t->tt.hsim = c.ParRaz80.htxtrn;
    t->tt.FontName = c.ParRaz80.FontName;
    t->tt.Italic = c.ParRaz80.Italic;
    t->MIN = MeasureDimensionText(Ctx, *text);
  }
  UpdateDimensionTextExtent(Ctx);
}

void UpdateDimensionTextExtent(TEditorContext& Ctx)
{
  TEditorScope scope(Ctx);
  TDimBuilderState& b = Ctx.Dim;
  // The extent is rebuilt from the measured widths, so repeated calls do not add the frame's
  // allowance twice. The 4 covers the margin of 2 that WriteDimensionTexts leaves on both sides of
  // a framed text.
  b.DimTextExtent = std::max(b.PrimitivText1.MIN, b.PrimitivText2.MIN);
  if (b.DimFramed)
    b.DimTextExtent += 4 / Scale();
}

void CalcDimensionTextPos(TEditorContext& Ctx, const LIN& L)
{
  TEditorScope scope(Ctx);
  TEditorContext& c = Ctx;
  TDimBuilderState& b = c.Dim;
  const double len = PntDistance(L.pl1, L.pl2);
  const double h1 = std::abs(len - b.PrimitivText1.MIN) / 2;
  const double h2 = std::abs(len - b.PrimitivText2.MIN) / 2;
  // The offset runs across the line. With height 5 and scale 1 the first baseline lies 2 above the
  // line and the second 7 below, which leaves 2 clear above the second text. For subtype 3 the
  // first baseline drops 2.5 below the line, so the text is centred on it. L must run in the
  // direction of DimAngle.
  const double off = (b.DimSubtype == 3 ? -c.ParRaz80.htxtrn / 2 : 2.0) / Scale();
  const double a = b.DimAngle;
  b.PrimitivText1.pl = L.pl1 + off * U(a + Pi / 2) + h1 * U(a);
  b.PrimitivText2.pl = L.pl1 + (c.ParRaz80.htxtrn / Scale() + off) * U(a - Pi / 2) + h2 * U(a);
}

void WriteDimensionTexts(TEditorContext& Ctx, double Angle)
{
  TEditorScope scope(Ctx);
  TDimBuilderState& b = Ctx.Dim;
  if (b.DimFramed) {
    // The shift stays in PrimitivText1, so the position has to be calculated anew before the texts
    // are written again.
    if (b.DimSubtype != 3)
      b.PrimitivText1.pl = b.PrimitivText1.pl + b.DimTextGap * U(Angle + Pi / 2);
    WriteText(Ctx, b.PrimitivText1, Angle);
    Pnt k[4];
    TextCorners(Ctx, b.PrimitivText1, Angle, 2.0, k);
    // The corners come in two rows, so the outline goes 0, 1, 3, 2; taking them in index order
    // would draw the diagonals.
    WriteLine(Ctx, {k[0], k[1]});
    WriteLine(Ctx, {k[1], k[3]});
    WriteLine(Ctx, {k[3], k[2]});
    WriteLine(Ctx, {k[2], k[0]});
  } else {
    WriteText(Ctx, b.PrimitivText1, Angle);
  }
  WriteText(Ctx, b.PrimitivText2, Angle);
}

void PlaceDimensionTextOnLine(TEditorContext& Ctx, const LIN& L)
{
  TEditorScope scope(Ctx);
  CalcDimensionTextPos(Ctx, L);
  WriteDimensionTexts(Ctx, Ctx.Dim.DimAngle);
}

void PlaceDimensionTextAlongLine(TEditorContext& Ctx, bool Commit)
{
  TEditorScope scope(Ctx);
  TEditorContext& c = Ctx;
  TDimBuilderState& b = c.Dim;
  const LIN L = b.PrimitivTek.L;
  const double a = b.DimAngle;
  const double s = c.ParRaz80.strrazmm / Scale();
  const double e = b.DimTextExtent;
  const Pnt u = U(a);
  Pnt f;
  ProjectPntOnLin(L, c.KomPnt[5], f);
  Pnt S = f + e * u;
  LIN a1{L.pl1 - s * u, L.pl1 + s * u};
  LIN a2{L.pl2 - s * u, L.pl2 + s * u};
  LIN inside{L.pl1 + s * u, L.pl2 - s * u};
  // With no room between the arrow zones, the inside shrinks to the midpoint and the two zones
  // meet there.
  if (PntDistance(L.pl1, L.pl2) <= 2 * s) {
    const Pnt m = MiddlePnt(L.pl1, L.pl2);
    a1.pl2 = m;
    a2.pl1 = m;
    inside = {m, m};
  }
  // Cases run along the line: 1 before the first arrow, 2 at it, 3 between the arrows, 4 at the
  // second arrow, 5 beyond it. The inside is tested first, so a point on a shared border counts as
  // inside.
  int cs;
  if (PntOnLin(f, inside))
    cs = 3;
  else if (PntOnLin(f, a2))
    cs = 4;
  else if (PntOnLin(f, a1))
    cs = 2;
  else
    cs = PntDistance(f, L.pl1) < PntDistance(f, L.pl2) ? 1 : 5;
  const double g = cs >= 3 ? 1 : -1;
  // Take a line from 0 to 100, arrows of 5 and an extent of 20. A foot at 50 ends the text at 70
  // and stays inside. A foot at 80 would end it at 100, past 95, so the text starts at 105
  // instead. A foot at 3 sends it to the other side, from -5 to -25.
  if (cs == 2) {
    f = L.pl1 - s * u;
  } else if ((cs == 3 && !PntOnLin(S, inside)) || cs == 4) {
    f = L.pl2 + s * u;
    cs = 4;
  }
  S = f + g * e * u;
  // The ends are swapped on the first side so that the segment still runs along DimAngle, as the
  // centring requires.
  CalcDimensionTextPos(Ctx, g > 0 ? LIN{f, S} : LIN{S, f});
  if (!Commit) {
    DrawDimensionTextBox(Ctx, b.PrimitivText1);
    if (!b.PrimitivText2.tt.txt.empty())
      DrawDimensionTextBox(Ctx, b.PrimitivText2);
    return;
  }
  const LIN n = cs >= 4 ? LIN{L.pl2, S} : cs == 3 ? LIN{f, S} : LIN{L.pl1, S};
  // For the remaining kinds nothing is written here; the text positions and PrimitivTek.L carry
  // the result.
  const bool own = b.DimKind < 3 || (b.DimKind == 5 && b.DimSubtype != 1);
  if (cs != 3 && own)
    WriteLine(Ctx, n);
  b.PrimitivTek.L = n;
  if (own)
    WriteDimensionTexts(Ctx, b.DimAngle);
}

void PlaceDimensionTextWithShelf(TEditorContext& Ctx, uint8_t LeaderMode, bool FirstPoint, bool Commit)
{
  TEditorScope scope(Ctx);
  TEditorContext& c = Ctx;
  TDimBuilderState& b = c.Dim;
  Pnt& p5 = c.KomPnt[5];
  Pnt& p6 = c.KomPnt[6];
  bool vertical = false;
  // During the first click's preview the shelf direction is not chosen yet, so KomPnt[6] is left
  // out.
  if (!(FirstPoint && !Commit)) {
    vertical = Straighten(p5, p6);
    if (!Commit)
      DrawRubberLine(p5, p6);
  }
  if (LeaderMode == 1) {
    const LIN& L = b.PrimitivTek.L;
    const Pnt m = MiddlePnt(L.pl1, L.pl2);
    const bool toFirst = PntDistance(L.pl1, p5) < PntDistance(L.pl2, p5);
    const Pnt q = toFirst ? L.pl1 : L.pl2;
    const double e = toFirst ? PntAngle(L.pl2, L.pl1) : PntAngle(L.pl1, L.pl2);
    const double f = PntAngle(m, p5);
    // Compares the outward direction at the nearer end with the direction from the midpoint to the
    // leader's end. A difference of 10 degrees continues the line; 350 does too, being 10 across
    // the zero direction; 30 starts the leader at the midpoint.
    const double diff = std::abs(e - f) * 180 / Pi;
    if ((diff >= 15 && diff <= 345) || b.DimKind == 2) {
      b.PrimitivTek.pl = m;
    } else {
      // Within 15 degrees of the line the leader continues the dimension line.
      b.PrimitivTek.pl = q;
      Pnt foot;
      ProjectPntOnLin(L, p5, foot);
      p5 = foot;
    }
  }
  if (!Commit) {
    DrawRubberLine(b.PrimitivTek.pl, p5);
    return;
  }
  LIN d{b.PrimitivTek.pl, p5};
  // A shelf that folds back over the leader would cover it. For a leader from 0 to 10 and a shelf
  // point at 6, the leader now ends at 6 and the shelf runs on towards 10. Both names refer to
  // KomPnt, so the swap remains there.
  if (PntOnLin(p6, d)) {
    std::swap(p5, p6);
    d.pl2 = p5;
  }
  TOblBufer& out = WriteTarget();
  const Tparraz80& par = c.ParRaz80;
  auto replace = [&](const LIN& Seg) {
    // PrimitivTek.adres must already be the index of a line in the write target, because the
    // leader takes that line's place.
    ReplaceLin(out, b.PrimitivTek.adres,
               TLinSpec{.Color = c.ColorTek, .LineType = ThinLine, .Seg = Seg, .StartStyle = par.strraz});
  };
  const double length = PntDistance(d.pl1, d.pl2);
  if (LeaderMode == 1 || b.DimSubtype == 3) {
    WriteLine(Ctx, d);
  } else if (b.DimKind != 4 || length <= 21 / Scale()) {
    replace(d);
    b.PrimitivEdit.pl = d.pl1;
  } else {
    // A long leader gets a step: at length 30 and scale 1 it runs 10, moves 5 sideways and runs
    // another 20 in parallel. The shelf then starts from the shifted end.
    const double t = length / 3, ang = PntAngle(d.pl1, d.pl2);
    const Pnt x = d.pl1 + t * U(ang);
    replace({d.pl1, x});
    b.PrimitivEdit.pl = d.pl1;
    const Pnt y = x + (5 / Scale()) * U(ang + Pi / 2);
    WriteLine(Ctx, {x, y});
    const Pnt end = y + 2 * t * U(ang);
    WriteLine(Ctx, {y, end});
    p5 = end;
  }
  if (b.DimLeaderToCentre) {
    const OKR& o = b.PrimitivEdit.O;
    if (PntDistance(p5, o.pl1) > o.RO) {
      const Pnt from = b.PrimitivEdit.pl;
      WriteLine(Ctx, {from, from + o.RO * U(PntAngle(from, o.pl1))});
    }
  }

  const Pnt p = p5;
  Pnt dir, n;
  double textAngle;
  if (!vertical) {
    dir = {p.xp <= p6.xp ? 1.0 : -1.0, 0};
    n = {0, 1};
    textAngle = 0;
  } else {
    dir = {0, p.yp <= p6.yp ? 1.0 : -1.0};
    n = {-1, 0};
    textAngle = Pi / 2;
  }
  const bool forward = dir.xp > 0 || dir.yp > 0;
  UpdateDimensionTextExtent(Ctx);
  const double gap = b.DimTextGap, h = par.htxtrn / Scale();
  double g1 = gap, g2 = gap;
  // Taken before framing and centring enlarge the gaps, so the shelf length depends on the extent
  // and one gap.
  const double shelf = b.DimTextExtent + gap;
  if (b.DimFramed) {
    g1 *= 2;
    g2 *= 2;
  }
  const double w1 = b.PrimitivText1.MIN, w2 = b.PrimitivText2.MIN;
  // Centres the narrower text against the wider: widths 10 and 16 move the first text on by 3.
  if (w1 <= w2)
    g1 += std::abs(w1 - w2) / 2;
  else
    g2 += std::abs(w1 - w2) / 2;
  // A text is anchored at its reading start. On a shelf running backwards the anchor therefore
  // lies a full width further out, so that the text reads back towards the leader.
  const double back1 = forward ? 0 : w1, back2 = forward ? 0 : w2;
  const Pnt t1 = p + g1 * dir + gap * n;
  const Pnt t2 = p + g2 * dir - (h + gap) * n;
  const LIN up{p + g1 * dir, t1 + (h + gap) * n};
  const LIN down{p + g2 * dir, t2};
  double k = 0;
  Pnt cross;
  // A leader crossing the start of either text moves both texts along by k, and the shelf grows by
  // the same amount.
  const bool upCrossed = SegmentsCross(d, up, cross);
  if (upCrossed || SegmentsCross(d, down, cross)) {
    const double m = b.DimFramed ? 8 : 4;
    double t = PntAngle(d.pl1, d.pl2);
    if (vertical)
      t = std::abs(Pi / 2 - t);
    const double sn = std::sin(t);
    // A leader parallel to the shelf would divide by zero; k then stays 0.
    if (std::abs(sn) > 1e-12) {
      const double cl = std::abs((par.htxtrn + m) * std::cos(t) / sn) / Scale();
      const double r = PntDistance(cross, upCrossed ? up.pl1 : down.pl1);
      k = std::abs(cl - r);
    }
  }
  b.PrimitivText1.pl = t1 + (back1 + k) * dir;
  b.PrimitivText2.pl = t2 + (back2 + k) * dir;
  // The shelf goes before the texts because LoadDimensionTexts looks for them at the end of the
  // list.
  WriteLine(Ctx, {p, p + (shelf + k) * dir});
  WriteDimensionTexts(Ctx, textAngle);
}

void DrawDimensionTextBox(TEditorContext& Ctx, const Primitiv& P)
{
  TEditorScope scope(Ctx);
  Pnt k[4];
  k[0] = k[1] = k[2] = k[3] = P.pl;
  TextCorners(Ctx, P, Ctx.Dim.DimAngle, 0, k);
  DrawRubberLine(k[0], k[1]);
  DrawRubberLine(k[1], k[3]);
  DrawRubberLine(k[3], k[2]);
  DrawRubberLine(k[2], k[0]);
}

void ChooseDimensionLine(TEditorContext& Ctx, const LIN& L, Pnt& P)
{
  TEditorScope scope(Ctx);
  const TDimBuilderState& b = Ctx.Dim;
  // Equal lengths choose the second text.
  const StrTxtNew& t = b.PrimitivText1.tt.dlina > b.PrimitivText2.tt.dlina ? b.PrimitivText1.tt : b.PrimitivText2.tt;
  if (PntOnLin(t.tp, L))
    P = t.tp;
  else
    P = PntDistance(L.pl1, t.tp) < PntDistance(L.pl1, t.tk) ? t.tp : t.tk;
}

void PickShelfPoints(TEditorContext& Ctx, TcmCommand& Command, uint8_t LeaderMode, bool Log)
{
  TEditorScope scope(Ctx);
  TEditorContext& c = Ctx;
  TDimBuilderState& b = c.Dim;
  if (Command.FirstPoint()) {
    PlaceDimensionTextWithShelf(Ctx, LeaderMode, true, false);
    if (!Log)
      return;
    c.KomPnt[5] = c.CursorPnt;
    if (LeaderMode == 2) {
      Pnt foot;
      ProjectPntOnLin(b.PrimitivTek.L, c.KomPnt[5], foot);
      c.KomPnt[5] = foot;
    }
    PlaceDimensionTextWithShelf(Ctx, LeaderMode, true, false);
    if (!b.PointEntered)
      return;
    // The point is refused without leaving the first-point stage, so it can be picked again. In
    // mode 2 the foot must therefore fall beyond the ends of the dimension line.
    if (PntOnLin(c.KomPnt[5], b.PrimitivTek.L)) {
      Command.Error(TranslateText("Начало полки не должно лежать на размерной линии"));
      return;
    }
    c.KomPnt[6] = c.KomPnt[5];
    Command.SetFirstPoint(false);
    return;
  }
  PlaceDimensionTextWithShelf(Ctx, LeaderMode, false, false);
  if (!Log)
    return;
  c.KomPnt[6] = c.CursorPnt;
  if (!b.PointEntered) {
    PlaceDimensionTextWithShelf(Ctx, LeaderMode, false, false);
    return;
  }
  // Straightened before the checks, so that they judge the shelf that will be written.
  Straighten(c.KomPnt[5], c.KomPnt[6]);
  if (PntOnLin(c.KomPnt[6], b.PrimitivTek.L) || PntOnLin(c.KomPnt[6], LIN{b.PrimitivTek.pl, c.KomPnt[5]}) ||
      PntOnLin(b.PrimitivTek.pl, LIN{c.KomPnt[6], c.KomPnt[5]})) {
    Command.Error(TranslateText("Некорректное задание направления полки"));
    return;
  }
  PlaceDimensionTextWithShelf(Ctx, LeaderMode, false, true);
  // Read after the commit, which may have moved or swapped both points.
  b.PrimitivExt2.L = {c.KomPnt[5], c.KomPnt[6]};
  Command.Engine().SetCommandStep(0);
}
