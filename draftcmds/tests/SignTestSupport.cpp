/*
 * Measures text by arithmetic and prints element lists as strings, so sign tests can work out
 * positions beforehand and compare whole results at once. The renderer and the fixture's width
 * helper use the same code point count, which keeps expected and produced widths in step. The
 * constructor hooks the renderer into the context and then installs the sign and dimension
 * services together as one set.
 */
#include "draftcmds/tests/SignTestSupport.h"

#include "draft2d/base/EditorContext.h"
#include "draftcmds/dimensions/DimensionServices.h"
#include "draftcmds/signs/SignServices.h"

#include <cstdio>
#include <numbers>

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter adds 1,
// not 2.
size_t CodePoints(const std::string& S)
{
  size_t n = 0;
  for (unsigned char c : S)
    n += (c & 0xC0) != 0x80;
  return n;
}

std::string Num(double X)
{
  // Clears rounding noise and negative zero: -1e-9 prints as 0 rather than -1e-09, so golden lists
  // stay comparable.
  if (std::abs(X) < 5e-7)
    X = 0;
  char b[32];
  std::snprintf(b, sizeof b, "%.6g", X);
  return b;
}

std::string P(const Pnt& Q)
{
  return "(" + Num(Q.xp) + " " + Num(Q.yp) + ")";
}

} // namespace

double TSheetTexts::TextWidth(const TTextPlacement& T) const
{
  return 0.5 * T.Height / Editor().Drafting.MstbTek * T.WidthFactor * double(CodePoints(T.Text));
}

void TSheetTexts::TextBox(const TTextPlacement& T, double Margin, Pnt& P1, Pnt& P2) const
{
  const double m = Editor().Drafting.MstbTek;
  P1 = {T.Start.xp - Margin / m, T.Start.yp - Margin / m};
  P2 = {T.Start.xp + TextWidth(T) + Margin / m, T.Start.yp + T.Height / m + Margin / m};
}

TSignTest::TSignTest()
{
  FContext.Texts = &FSheet;
  FContext.ParRaz80.htxtrn = 5;
  FContext.ParRaz80.FontName = "GostMavor";
  FContext.ParRaz80.Italic = false;
  FContext.Drafting.MstbTek = 1;
  TDraftServices s;
  AddSignServices(s);
  AddDimensionServices(s);
  FServices.emplace(std::move(s));
}

// Leaves out the width factor, so it matches TextWidth at a factor of 1: "AB" at height 5 and
// scale 2 gives 0.5 * 5 / 2 * 2 = 2.5.
double TSignTest::W(const std::string& S, double Height) const
{
  return 0.5 * Height / FContext.Drafting.MstbTek * double(CodePoints(S));
}

std::string TSignTest::Dump(const TOblBufer& B)
{
  std::string out;
  for (int i = 0; i < B.Count(); ++i) {
    const TElement& e = *B.Items(i);
    const TDraftElemView v = e.View();
    if (const StrTxtNew* t = e.TextLine()) {
      out += "T '" + t->txt + "' " + P(t->tp) + " a=" + Num(t->nakstr * 180 / std::numbers::pi) + " h=" + Num(t->hsim);
      if (t->sug != 1)
        out += " w=" + Num(t->sug);
    } else if (e.nom == ElemLine) {
      out += "L" + std::to_string(e.tipl) + " " + std::to_string(e.tipns) + "/" + std::to_string(e.tipks) + " " +
             P(v.L.pl1) + "-" + P(v.L.pl2);
    } else if (e.nom == ElemCircle) {
      out += "C" + std::to_string(e.tipl) + " " + P(v.O.pl1) + " " + Num(v.O.RO);
    } else if (e.nom == ElemArc) {
      out += "A" + std::to_string(e.tipl) + " " + P(v.D.pl1) + "-" + P(v.D.pl2) + " c" + P(v.D.pl3) +
             (v.D.ORN ? " ccw" : " cw");
    } else {
      out += "? " + std::to_string(e.nom);
    }
    out += "\n";
  }
  return out;
}
