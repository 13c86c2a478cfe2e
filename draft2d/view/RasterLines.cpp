#include "draft2d/view/RasterLines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

struct TPointF {
  double x = 0, y = 0;
};

TPointF operator-(TPointF A, TPointF B) { return {A.x - B.x, A.y - B.y}; }
TPointF operator+(TPointF A, TPointF B) { return {A.x + B.x, A.y + B.y}; }
TPointF operator*(double K, TPointF A) { return {K * A.x, K * A.y}; }

// The engine's steps across a one-pixel line of N steps from its end with the smaller
// coordinate along it, for an offset D across it over the whole line: 16.16 fixed
// point, the step rounded towards zero, from half a step on when the offset grows and
// from the end itself when it shrinks.
void CrossSteps(int D, int N, long long& First, long long& Step)
{
  Step = N ? (static_cast<long long>(D) << 16) / N : 0;
  First = Step > 0 ? Step - (Step >> 1) : 0;
}

// A coordinate in 16.16 fixed point, truncated, saturated at the ends of the range.
long long Fixed(double V)
{
  constexpr double Hi = 9223372036854775808.0;  // 2^63
  const double t = V * 65536;
  if (t >= Hi)
    return std::numeric_limits<long long>::max();
  if (t < -Hi)
    return std::numeric_limits<long long>::min();
  return static_cast<long long>(t);
}

// The x an edge moves per row; a level edge moves "infinitely" far (it never serves
// a row).
double Run(TPointF E)
{
  return E.y == 0 ? (E.x > 0 ? 1e20 : -1e20) : E.x / E.y;
}

TPointF Snap(TPointF P)
{
  return {std::floor(P.x * 64) * (1 / 64.), std::floor(P.y * 64) * (1 / 64.)};
}

// Differences below 1/64 of a pixel count as none.
bool Level(double A, double B) { return int((B - A) * 64.) == 0; }

// Edge value Base at row BaseRow, stepped on to row Y. Only rows the edge serves are
// asked for, where the value stays far inside the range.
long long EdgeAt(long long Base, long long Step, int BaseRow, int Y)
{
  return static_cast<long long>(static_cast<__int128>(Base) + static_cast<__int128>(Step) * (Y - BaseRow));
}

// Len (at least one) pixels from P on set to C, an opaque colour. Every pixel gets the
// same value, so stores may overlap: a run of any length takes a few stores and no
// loop of single pixels, whose lengths (two or three pixels on a steep line, more on a
// flat one) change from row to row.
[[gnu::always_inline]] inline void FillRun(uint32_t* p, int Len, uint32_t c)
{
#ifdef __SSE2__
  if (Len >= 4) {
    // Level lines set long runs: four pixels a store, the last four ending the run.
    const __m128i four = _mm_set1_epi32(static_cast<int>(c));
    for (int i = 0; i + 4 < Len; i += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + Len - 4), four);
    return;
  }
#else
  for (; Len > 3; --Len)
    *p++ = c;
#endif
  // One to three pixels: the first, the middle and the last one cover them.
  p[0] = c;
  p[Len >> 1] = c;
  p[Len - 1] = c;
}

void Fill(const TRasterTarget& T, int X, int Len, int Y, uint32_t Colour)
{
  if (Len > 0)
    FillRun(T.Bits + Y * T.WordsPerLine + X, Len, Colour | 0xff000000u);
}

// Rows [Y0, Y1] between a left and a right edge.
void EdgeRows(const TRasterLine& L, const TRasterTarget& T, int Y0, int Y1, long long Left, long long LeftStep,
              int LeftRow, long long Right, long long RightStep, int RightRow)
{
  if (Y0 > Y1)
    return;
  // Held apart from the target: the pixels set could otherwise be its size.
  const long long stride = T.WordsPerLine, last = T.Width - 1;
  const uint32_t c = L.Colour | 0xff000000u;
  uint32_t* row = T.Bits + Y0 * stride;
  long long l = EdgeAt(Left, LeftStep, LeftRow, Y0), r = EdgeAt(Right, RightStep, RightRow, Y0);
  for (int y = Y0; y <= Y1; ++y, l += LeftStep, r += RightStep, row += stride) {
    const long long x1 = std::max<long long>(l >> 16, 0), x2 = std::min<long long>(r >> 16, last);
    if (x2 >= x1)
      FillRun(row + x1, int(x2 - x1 + 1), c);
  }
}

// Quotients rounded up and down, for a positive divisor.
long long CeilDiv(long long A, long long B)
{
  return A / B + (A % B != 0 && A > 0 ? 1 : 0);
}
long long FloorDiv(long long A, long long B)
{
  return A / B - (A % B != 0 && A < 0 ? 1 : 0);
}

void ThinRows(const TRasterLine& L, const TRasterTarget& T, int First, int Last)
{
  // Held apart from the target and the line: the pixels set could otherwise be them.
  uint32_t* const bits = T.Bits;
  const long long stride = T.WordsPerLine;
  const int width = T.Width;
  const bool notXor = L.NotXor;
  const uint32_t colour = L.Colour;
  auto plot = [=](int x, int y) {
    if (x < 0 || x >= width)
      return;
    uint32_t* d = bits + y * stride + x;
    *d = (notXor ? colour ^ ~*d : colour) | 0xff000000u;
  };
  if (!L.AlongX) {
    const int i0 = std::max(0, First - L.Y), i1 = std::min(L.N, Last - L.Y);
    long long v = L.First + L.Step * i0;
    for (int i = i0; i <= i1; ++i, v += L.Step)
      plot(L.X + static_cast<int>(v >> 16), L.Y + i);
    return;
  }
  // Along x the row, Y + floor(v / 2^16) with v = First + Step i, changes monotonously
  // with i: the steps on the rows wanted follow from the values where the row changes.
  long long i0 = 0, i1 = L.N;
  const long long from = (First - L.Y) * 65536LL, beyond = (Last - L.Y + 1) * 65536LL;
  if (L.Step > 0) {
    // The first step with v at least K.
    auto reaching = [&](long long K) { return std::max(0LL, CeilDiv(K - L.First, L.Step)); };
    i0 = reaching(from);
    i1 = std::min<long long>(L.N, reaching(beyond) - 1);
  } else if (L.Step < 0) {
    // The first step with v below K.
    auto below = [&](long long K) { return std::max(0LL, FloorDiv(L.First - K, -L.Step) + 1); };
    i0 = below(beyond);
    i1 = std::min<long long>(L.N, below(from) - 1);
  } else if (L.First < from || L.First >= beyond) {
    return;
  }
  long long v = L.First + L.Step * i0;
  for (long long i = i0; i <= i1; ++i, v += L.Step)
    plot(L.X + int(i), L.Y + static_cast<int>(v >> 16));
}

} // namespace

TRasterLine PlanThinLine(int Ax, int Ay, int Bx, int By, uint32_t Colour, bool NotXor)
{
  TRasterLine l;
  l.Kind = TRasterLine::Thin;
  l.Colour = Colour & 0x00ffffffu;
  l.NotXor = NotXor;
  const int dx = Bx - Ax, dy = By - Ay;
  l.AlongX = std::abs(dx) >= std::abs(dy);
  if (l.AlongX) {
    const bool fromA = dx >= 0;
    l.X = fromA ? Ax : Bx;
    l.Y = fromA ? Ay : By;
    l.N = std::abs(dx);
    CrossSteps(fromA ? dy : -dy, l.N, l.First, l.Step);
    const int y0 = l.Y + static_cast<int>(l.First >> 16), y1 = l.Y + static_cast<int>((l.First + l.Step * l.N) >> 16);
    l.Top = std::min(y0, y1);
    l.Bottom = std::max(y0, y1);
  } else {
    const bool fromA = dy > 0;
    l.X = fromA ? Ax : Bx;
    l.Y = fromA ? Ay : By;
    l.N = std::abs(dy);
    CrossSteps(fromA ? dx : -dx, l.N, l.First, l.Step);
    l.Top = l.Y;
    l.Bottom = l.Y + l.N;
  }
  return l;
}

bool PlanWideLine(int Ax, int Ay, int Bx, int By, int Width, uint32_t Colour, int ImageWidth, int ImageHeight,
                  TRasterLine& Out)
{
  // The engine's rectangle round the axis, the axis grown by half the width at both
  // ends: corners in doubles snapped to 1/64 of a pixel, edges stepped row by row in
  // 16.16 fixed point, a pixel set when its centre is inside.
  const TPointF a{double(Ax), double(Ay)}, b{double(Bx), double(By)};
  const TPointF d = b - a;
  double width = Width / std::hypot(d.x, d.y);  // in lengths of the line
  TPointF pa = a - (0.5 * width) * d;
  TPointF pb = b + (0.5 * width) * d;
  {
    // Where the engine would clip the line, it is left to do so.
    const double ox = std::abs(d.y) * width * 0.5, oy = std::abs(d.x) * width * 0.5;
    const double l = -ox, r = l + ((ImageWidth + ox) - l), t = -oy, bt = t + ((ImageHeight + oy) - t);
    auto inside = [&](TPointF p) { return l != r && t != bt && p.x >= l && p.x <= r && p.y >= t && p.y <= bt; };
    if (!inside(pa) || !inside(pb))
      return false;
  }
  Out = TRasterLine{};
  Out.Colour = Colour & 0x00ffffffu;
  Out.Kind = TRasterLine::Box;
  {
    const TPointF grown = pa - pb;
    const double g = grown.x * grown.x + grown.y * grown.y;
    if (g == 0)
      return true;  // nothing to set
    width *= std::sqrt((d.x * d.x + d.y * d.y) / g);
  }
  if (Level(pa.y, pb.y)) {
    // Along x: the same rectangle stood on its end.
    const double x = (pa.x + pb.x) * 0.5, half = std::abs(pb.x - pa.x) * 0.5;
    const double y = pa.y, across = width * half;
    pa = {x, y - across};
    pb = {x, y + across};
    width = 1 / width;
  }
  if (Level(pa.x, pb.x)) {
    if (pa.y > pb.y)
      std::swap(pa, pb);
    const double half = 0.5 * width * (pb.y - pa.y);
    const double left = std::clamp(pa.x - half, 0.0, double(ImageWidth));
    const double right = std::clamp(pa.x + half, 0.0, double(ImageWidth));
    const double top = std::clamp(pa.y, 0.0, double(ImageHeight));
    const double bottom = std::clamp(pb.y, 0.0, double(ImageHeight));
    if (Level(left, right) || Level(top, bottom))
      return true;
    Out.Top = int(top + 0.5);
    Out.Bottom = bottom < 0.5 ? -1 : int(bottom - 0.5);
    Out.Left = int(left + 0.5);
    Out.Right = right < 0.5 ? -1 : int(right - 0.5);
    if (Out.Right < Out.Left)
      Out.Bottom = Out.Top - 1;
    return true;
  }
  Out.Kind = TRasterLine::Slanted;
  if (pa.y > pb.y)
    std::swap(pa, pb);
  const TPointF half = (0.5 * width) * (pb - pa);
  const TPointF across{half.y, -half.x};
  // The corners by height: top, the left and right ones, bottom.
  const bool rightwards = pa.x < pb.x;
  const TPointF top = Snap(rightwards ? pa + across : pa - across);
  const TPointF left = Snap(rightwards ? pa - across : pb - across);
  const TPointF right = Snap(rightwards ? pb + across : pa + across);
  const TPointF bottom = Snap(rightwards ? pb - across : pb + across);
  const double topLeft = Run(left - top), topRight = Run(right - top);
  const double bottomLeft = Run(bottom - left), bottomRight = Run(bottom - right);
  Out.Top = int(top.y + 0.5);
  Out.RowLeft = left.y < 0.5 ? -1 : int(left.y - 0.5);
  Out.RowRight = right.y < 0.5 ? -1 : int(right.y - 0.5);
  Out.Bottom = bottom.y < 0.5 ? -1 : int(bottom.y - 0.5);
  // Each edge at the centre of the first row it serves, the left one half a pixel to
  // the right and the right one half a pixel to the left.
  Out.LeftUpper = Fixed(top.x + 0.5 + (Out.Top + 0.5 - top.y) * topLeft);
  Out.LeftLower = Fixed(left.x + 0.5 + (Out.RowLeft + 1.5 - left.y) * bottomLeft);
  Out.RightUpper = Fixed(top.x - 0.5 + (Out.Top + 0.5 - top.y) * topRight);
  Out.RightLower = Fixed(right.x - 0.5 + (Out.RowRight + 1.5 - right.y) * bottomRight);
  Out.LeftUpperStep = Fixed(topLeft);
  Out.RightUpperStep = Fixed(topRight);
  Out.LeftLowerStep = Fixed(bottomLeft);
  Out.RightLowerStep = Fixed(bottomRight);
  return true;
}

void SetLineRows(const TRasterLine& L, const TRasterTarget& T, int First, int Last)
{
  First = std::max(First, L.Top);
  Last = std::min(Last, L.Bottom);
  if (First > Last)
    return;
  switch (L.Kind) {
  case TRasterLine::Thin:
    ThinRows(L, T, First, Last);
    return;
  case TRasterLine::Box:
    for (int y = First; y <= Last; ++y)
      Fill(T, L.Left, L.Right - L.Left + 1, y, L.Colour);
    return;
  case TRasterLine::Slanted: {
    // Down to the higher side corner both edges are the upper ones; on to the lower
    // side corner one edge has turned; below both, the lower ones.
    const int middle = std::min(L.RowLeft, L.RowRight), lower = std::max(L.RowLeft, L.RowRight);
    auto clip = [&](int From, int To, auto&& Rows) { Rows(std::max(From, First), std::min(To, Last)); };
    clip(L.Top, middle, [&](int Y0, int Y1) {
      EdgeRows(L, T, Y0, Y1, L.LeftUpper, L.LeftUpperStep, L.Top, L.RightUpper, L.RightUpperStep, L.Top);
    });
    if (L.RowRight > middle)
      clip(middle + 1, L.RowRight, [&](int Y0, int Y1) {
        EdgeRows(L, T, Y0, Y1, L.LeftLower, L.LeftLowerStep, L.RowLeft + 1, L.RightUpper, L.RightUpperStep, L.Top);
      });
    if (L.RowLeft > middle)
      clip(middle + 1, L.RowLeft, [&](int Y0, int Y1) {
        EdgeRows(L, T, Y0, Y1, L.LeftUpper, L.LeftUpperStep, L.Top, L.RightLower, L.RightLowerStep, L.RowRight + 1);
      });
    clip(lower + 1, L.Bottom, [&](int Y0, int Y1) {
      EdgeRows(L, T, Y0, Y1, L.LeftLower, L.LeftLowerStep, L.RowLeft + 1, L.RightLower, L.RightLowerStep,
               L.RowRight + 1);
    });
    return;
  }
  }
}

void SetLines(const std::vector<TRasterLine>& Lines, const TRasterTarget& T)
{
  if (Lines.empty() || T.Height <= 0)
    return;
  // Bands of some 128 KB, well within the second-level cache; a few lines are set whole.
  const long long rowBytes = std::max<long long>(T.WordsPerLine * 4, 1);
  int band = int(std::clamp<long long>((128 << 10) / rowBytes, 8, T.Height));
  if (Lines.size() < 64)
    band = T.Height;
  for (int b0 = 0; b0 < T.Height; b0 += band) {
    const int b1 = std::min(T.Height - 1, b0 + band - 1);
    for (const TRasterLine& l : Lines)
      if (l.Top <= b1 && l.Bottom >= b0)
        SetLineRows(l, T, b0, b1);
  }
}
