/*
 * Cuts a segment into the straight pieces of its line type and draws them, on the canvas or into a
 * pen target. LinePatternPieces works in paper millimetres: it scales the length by Mstb, lets
 * Fitted, Wave or ZigZag lay out the pattern and returns pieces in drawing units. DrawLineWithType
 * clips first, then sets the pen, draws the pieces, and adds end marks where the clip left an end
 * in place. With a target, clipping and the pen are skipped. DrawPointMark stands apart and draws
 * a small pixel rectangle on the canvas.
 */
#include "draft2d/elements/LinePattern.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/view/DraftCanvas.h"
#include "draft2d/view/ViewDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// More repetitions than this on one segment draw it solid: a far-reaching line at a
// large scale would otherwise make millions of pieces.
constexpr long MaxRepetitions = 100000;

// Halves to even, as the pattern tables were fitted.
long RoundEven(double V)
{
  // In the default rounding mode nearbyint takes 2.5 to 2. A value that is not finite gives 0, as
  // its cast to long would be undefined.
  return std::isfinite(V) ? static_cast<long>(std::nearbyint(V)) : 0;
}

long Trunc(double V)
{
  return std::isfinite(V) ? static_cast<long>(std::trunc(V)) : 0;
}

// A walker along the segment in millimetres of paper.
class TWalk {
public:
  TWalk(const LIN& L, double Unit, std::vector<LIN>& Out) : FAt(L.pl1), FUnit(Unit), FOut(Out)
  {
    const double len = std::hypot(L.pl2.xp - L.pl1.xp, L.pl2.yp - L.pl1.yp);
    // The segment must have a length, or this divides by zero; LinePatternPieces returns before
    // that for equal ends.
    FDir = {(L.pl2.xp - L.pl1.xp) / len, (L.pl2.yp - L.pl1.yp) / len};
  }
  void Dash(double Mm) { Step(Mm, true); }
  void Gap(double Mm) { Step(Mm, false); }
  // Turned by Angle (left positive) from the segment's direction.
  void Stroke(double Mm, double Angle)
  {
    const double c = std::cos(Angle), s = std::sin(Angle);
    const Pnt d{FDir.xp * c - FDir.yp * s, FDir.xp * s + FDir.yp * c};
    const Pnt to{FAt.xp + d.xp * Mm * FUnit, FAt.yp + d.yp * Mm * FUnit};
    FOut.push_back(LIN{FAt, to});
    FAt = to;
  }
  void LineTo(const Pnt& P)
  {
    if (!(P == FAt))
      FOut.push_back(LIN{FAt, P});
    FAt = P;
  }

private:
  void Step(double Mm, bool Draw)
  {
    const Pnt to{FAt.xp + FDir.xp * Mm * FUnit, FAt.yp + FDir.yp * Mm * FUnit};
    if (Draw)
      FOut.push_back(LIN{FAt, to});
    FAt = to;
  }

  Pnt FAt;
  Pnt FDir;
  double FUnit;
  std::vector<LIN>& FOut;
};

void Fitted(int T, const LIN& L, double Lmm, double Unit, std::vector<LIN>& Out)
{
  long n = 0;
  double u = Lmm;
  std::vector<double> gaps; // after each dash of a repetition: gap, dot, gap...
  if (T == 3) {
    // n counts the repetitions, and one more dash closes the line. For 40 mm, 36 / 6 gives 6, more
    // than 2, so the second fit applies: 34 / 8 gives 4. Then u = (40 - 8) / 5 = 6.4, and five
    // dashes with four gaps of 2 make 40 again.
    n = RoundEven((Lmm - 4) / 6);
    if (n > 0) {
      if (n > 2)
        n = RoundEven((Lmm - 6) / 8);
      if (n <= 1)
        n = 0;
    }
    n = std::max(0L, n);
    u = (Lmm - double(n) * 2) / double(n + 1);
    gaps = {2};
  } else if (T == 4 || T == 5) {
    if (Lmm > 12) {
      n = Trunc((Lmm - 10) / 14.5);
      if (n > 6)
        n = Trunc((Lmm - 15) / 19.5);
      if (n < 1)
        n = 0;
      // The count is made even: 60 mm gives 3.4, cut to 3 and raised to 4, so u = (60 - 18) / 5 =
      // 8.4.
      if (n % 2 != 0)
        ++n;
      u = (Lmm - double(n) * 4.5) / double(n + 1);
    }
    gaps = {2, 0.5, 2};
  } else if (T == 7) {
    if (Lmm > 25) {
      n = RoundEven((Lmm - 10) / 17);
      if (n > 6)
        n = RoundEven((Lmm - 15) / 22);
      if (n <= 1)
        n = 0;
      u = (Lmm - double(n) * 7) / double(n + 1);
    }
    gaps = {2, 0.5, 2, 0.5, 2};
  }
  if (n > MaxRepetitions) {
    n = 0;
    u = Lmm;
  }
  TWalk w(L, Unit, Out);
  for (long k = 0; k < n; ++k) {
    w.Dash(u);
    for (size_t i = 0; i < gaps.size(); ++i)
      if (i % 2 == 0)
        w.Gap(gaps[i]);
      else
        w.Dash(gaps[i]);
  }
  // The closing dash runs to the end point itself, so rounding in the steps cannot leave the line
  // short. With n at 0 it is the whole segment.
  w.LineTo(L.pl2);
}

void Wave(const LIN& L, double Lmm, double Unit, std::vector<LIN>& Out)
{
  // Above 15 mm the wave is stretched so that whole waves fit: 40 mm holds two of 20, and the
  // curve ends on the segment.
  const double W = Lmm > 15 ? Lmm / double(Trunc(Lmm / 15)) : 15;
  const long N = std::max(8L, Trunc(std::min(Lmm, double(MaxRepetitions))));
  const double len = Lmm * Unit;
  const Pnt d{(L.pl2.xp - L.pl1.xp) / len, (L.pl2.yp - L.pl1.yp) / len};
  const Pnt left{-d.yp, d.xp};
  Pnt prev = L.pl1;
  for (long i = 1; i <= N; ++i) {
    const double s = i == N ? len : double(i) * len / double(N);
    const double theta = double(i) * (Lmm / double(N)) * 2 * std::numbers::pi / W;
    const double a = std::sin(theta) * Unit;
    const Pnt p{L.pl1.xp + s * d.xp + a * left.xp, L.pl1.yp + s * d.yp + a * left.yp};
    Out.push_back(LIN{prev, p});
    prev = p;
  }
}

void ZigZag(const LIN& L, double Lmm, double Unit, std::vector<LIN>& Out)
{
  const double a = 75 * std::numbers::pi / 180;
  TWalk w(L, Unit, Out);
  // The strokes go 3 up, 6 down and 3 up at 75 degrees, which returns to the axis and advances 12
  // * cos 75 = 3.1 mm. Starting 2 mm before the middle roughly centres them.
  w.Dash(Lmm / 2 - 2);
  w.Stroke(3, a);
  w.Stroke(6, -a);
  w.Stroke(3, a);
  w.LineTo(L.pl2);
}

} // namespace

std::vector<LIN> LinePatternPieces(int LineType, const LIN& L, double Mstb)
{
  std::vector<LIN> out;
  const int T = std::abs(LineType);
  if (T == 10 || (L.pl1.xp == L.pl2.xp && L.pl1.yp == L.pl2.yp))
    return out;
  const double len = std::hypot(L.pl2.xp - L.pl1.xp, L.pl2.yp - L.pl1.yp);
  const double m = Mstb > 0 && std::isfinite(Mstb) ? Mstb : 1;
  const double unit = 1 / m; // one paper millimetre in drawing units
  const double Lmm = len * m;
  if (!std::isfinite(Lmm)) {
    out.push_back(L);
    return out;
  }
  if (T == 3 || T == 4 || T == 5 || T == 7)
    Fitted(T, L, Lmm, unit, out);
  else if (T == 6 && Lmm > 2)
    Wave(L, Lmm, unit, out);
  else if (T == 9 && Lmm > 6)
    ZigZag(L, Lmm, unit, out);
  else
    out.push_back(L);
  return out;
}

void DrawLineWithType(int Mode, TColor Colour, int LineType, IPenOutput* Target, const LIN& Line, int EndStyleAtEnd,
                      int EndStyleAtStart, double Thickness)
{
  if (LineType == 10)
    return;
  TEditorContext& c = Editor();
  if (!c.CanvasTek && !Target)
    return;
  Pnt a = Line.pl1, b = Line.pl2;
  // A target takes the whole segment as geometry; the screen only what is visible.
  if (!Target && LineType != 6 && !ClipLine(c.WinMin, c.WinMax, a, b))
    return;
  if (!Target) {
    const int pen = Mode == 2 ? (LineType <= 0 ? -1 : -LineType) : LineType;
    SetPenLineType(pen, Colour, Mode == 3, Thickness);
  }
  for (const LIN& piece : LinePatternPieces(LineType, LIN{a, b}, c.Drafting.MstbTek)) {
    MoveOrLineTo(false, Target, piece.pl1.xp, piece.pl1.yp);
    MoveOrLineTo(true, Target, piece.pl2.xp, piece.pl2.yp);
  }
  if (EndStyleAtStart != 0 && a == Line.pl1)
    DrawLineEnd(EndStyleAtStart, Line, Target, Line.pl1.xp, Line.pl1.yp, 0);
  // The segment is passed reversed so that the marked end comes first, as it does for the start
  // mark.
  if (EndStyleAtEnd != 0 && b == Line.pl2)
    DrawLineEnd(EndStyleAtEnd, LIN{Line.pl2, Line.pl1}, Target, Line.pl2.xp, Line.pl2.yp, 0);
}

void DrawPointMark(int Mode, TColor Colour, const Pnt& P)
{
  TEditorContext& c = Editor();
  IDraftCanvas* cv = c.CanvasTek;
  if (!cv)
    return;
  const double k = c.Drafting.MstbTek * c.KFokno;
  const double sx = (P.xp - c.Xokno) * k * c.PixPerMmX;
  const double sy = c.PaintBottom - (P.yp - c.Yokno) * k * c.PixPerMmY;
  constexpr double Limit = 2147483647.0 - 4;
  // Checked in doubles before WorldToScreen makes integers; the margin of 4 keeps x + 4 below from
  // overflowing.
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > Limit || std::abs(sy) > Limit)
    return;
  int x = 0, y = 0;
  WorldToScreen(P.xp, P.yp, x, y);
  SetPenLineType(Mode == 2 ? -1 : 0, Colour, false);
  cv->Polygon({{x - 3, y - 3}, {x + 4, y - 3}, {x + 4, y + 4}, {x - 3, y + 4}}, false);
}
