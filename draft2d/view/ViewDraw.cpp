/*
 * Turns world geometry into pen strokes on the current editor's canvas: grid, rubber shapes,
 * markers, line ends, arcs and circles. Points pass through WorldToScreen, and chained strokes
 * through MoveOrLineTo, which keeps its pen position in the editor context. Clipping and chord
 * helpers use whatever pen was set last, so the pen is set before they run. Rubber shapes and
 * markers are in not-xor: the same call in the same view takes them off again. Line ends can go to
 * an IPenOutput list as elements instead of to the canvas.
 */
#include "draft2d/view/ViewDraw.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Deg = Pi / 180;
constexpr TColor Cyan = RgbColor(0, 255, 255);
constexpr TColor Blue = RgbColor(0, 0, 255);

// Null both without an editor and with an editor that has no canvas, so one test covers both
// cases.
IDraftCanvas* Canvas()
{
  const TEditorContext* c = CurrentEditor();
  return c ? c->CanvasTek : nullptr;
}

TCanvasPoint Screen(const Pnt& P)
{
  TCanvasPoint s;
  WorldToScreen(P.xp, P.yp, s.x, s.y);
  return s;
}

// LineTo leaves out the last pixel, so B itself is not set.
void PixelLine(IDraftCanvas& C, TCanvasPoint A, TCanvasPoint B)
{
  C.MoveTo(A.x, A.y);
  C.LineTo(B.x, B.y);
}

// A world segment clipped to the window and drawn with the current pen.
void ClippedLine(Pnt A, Pnt B)
{
  const TEditorContext& c = Editor();
  // Clipping changes only this function's copies. Each segment starts with its own move, so a
  // chain that leaves the window and comes back is not joined across the gap.
  if (ClipLine(c.WinMin, c.WinMax, A, B)) {
    MoveOrLineTo(false, nullptr, A.xp, A.yp);
    MoveOrLineTo(true, nullptr, B.xp, B.yp);
  }
}

// One stroke of a decoration from P: a line element with a list, else clipped and
// drawn. Gives the stroke's end.
Pnt Stroke(IPenOutput* List, const Pnt& P, double Angle, double Length)
{
  // Dividing by the drafting scale cancels the scale in WorldToScreen: at 0.01 a Length of 5
  // becomes 500 world units and is shown as 5 mm times KFokno. Decorations so keep their size at
  // any drafting scale.
  const double m = Editor().Drafting.MstbTek;
  const Pnt Q = PolarPnt(P, Angle, Length / m);
  if (List) {
    MoveOrLineTo(false, List, P.xp, P.yp);
    MoveOrLineTo(true, List, Q.xp, Q.yp);
  } else {
    ClippedLine(P, Q);
  }
  return Q;
}

// One bit per side: 1 left, 2 right, 4 below, 8 above, so a point left of and above the window
// gives 9. A point on the border counts as inside (0), which lets ClipLine stop once it has moved
// an end there.
int OutCode(const Pnt& WinMin, const Pnt& WinMax, const Pnt& P)
{
  int c = 0;
  if (P.xp < WinMin.xp)
    c |= 1;
  else if (P.xp > WinMax.xp)
    c |= 2;
  if (P.yp < WinMin.yp)
    c |= 4;
  else if (P.yp > WinMax.yp)
    c |= 8;
  return c;
}

} // namespace

// World y grows upwards and pixel y downwards, hence the subtraction from PaintBottom. With
// MstbTek 0.5, KFokno 2, 4 pixels per mm, Xokno 100 and X 150, sx is 50 * 1 * 4 = 200.
void WorldToScreen(double X, double Y, int& Px, int& Py)
{
  const TEditorContext& c = Editor();
  const double k = c.Drafting.MstbTek * c.KFokno;
  const double sx = (X - c.Xokno) * k * c.PixPerMmX;
  const double sy = (Y - c.Yokno) * k * c.PixPerMmY;
  constexpr double Limit = 2147483647.0;
  // NaN fails every comparison: test for finite values first.
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > Limit || std::abs(c.PaintBottom - sy) > Limit) {
    // The caller gets no other sign that the point has no pixel; MoveOrLineTo keeps this position
    // like any other.
    Px = -100;
    Py = -100;
    return;
  }
  Px = static_cast<int>(std::nearbyint(sx));
  Py = c.PaintBottom - static_cast<int>(std::nearbyint(sy));
}

// The inverse of WorldToScreen up to its rounding to whole pixels: with the numbers given there,
// pixel 200 comes back as 200 / 4 / 2 / 0.5 + 100 = 150. The scales must not be zero.
void ScreenToWorld(int Px, int Py, double& X, double& Y)
{
  const TEditorContext& c = Editor();
  X = Px / c.PixPerMmX / c.KFokno / c.Drafting.MstbTek + c.Xokno;
  Y = (c.PaintBottom - Py) / c.PixPerMmY / c.KFokno / c.Drafting.MstbTek + c.Yokno;
}

// The smaller of the two ratios, so that both sizes fit. With screen sizes 204 by 104, a width of
// 400 and a height of 0, kx is 200 / 400 = 0.5 and ky stays 100, giving 0.5. A zero, huge or NaN
// size thus sets no ratio of its own.
double FitScale(double Width, double Height)
{
  const TEditorContext& c = Editor();
  auto usable = [](double Size) { return Size != 0 && Size > -1e11 && Size < 1e11; };
  double kx = c.ScreenMmX2 - 4;
  double ky = c.ScreenMmY2 - 4;
  if (usable(Width))
    kx /= Width;
  if (usable(Height))
    ky /= Height;
  return std::min(kx, ky);
}

// Gives the screen position of a paint box pixel and moves the pointer there only when Move is
// set. Without a pointer the pixel comes back unconverted.
TCanvasPoint SetCursorAt(int Px, int Py, bool Move)
{
  const TEditorContext* c = CurrentEditor();
  IDraftPointer* pointer = c ? c->PointerTek : nullptr;
  if (!pointer)
    return {Px, Py};
  const TCanvasPoint s = pointer->ToScreen({Px, Py});
  if (Move)
    pointer->MoveCursor(s);
  return s;
}

void SetPen(TColor Color, TPenMode Mode, int Width)
{
  if (IDraftCanvas* cv = Canvas())
    cv->SetPen(Color, Mode, Width);
}

// The sign and size of T choose the mode: below 0 the background colour is copied over the
// element, 0 to 99 draws it (cyan when highlighted), from 100 on it is a one-pixel not-xor line.
void SetPenLineType(int T, TColor Color, bool Highlight, double Thickness)
{
  IDraftCanvas* cv = Canvas();
  if (!cv)
    return;
  const TEditorContext& c = Editor();
  const TDrawSettings& s = c.DrawSettings;
  const int a = std::abs(T);
  // The width goes by the absolute type, so erasing with -1 covers the same width as drawing with
  // 1.
  int w = s.AllTonk ? s.WidthAllTonk : (a == 1 || a == 5 ? s.WidthTolst : s.WidthTonk);
  TPenMode mode = TPenMode::Copy;
  TColor colour = Color;
  if (T < 0) {
    colour = s.ColorFon;
  } else if (T < 100) {
    if (Highlight)
      colour = Cyan;
  } else {
    mode = TPenMode::NotXor;
    w = 1;
  }
  // Type 8 has a width of its own, which replaces the one chosen above, also when erasing with -8.
  if (a == 8) {
    if (s.AllTonk) {
      w = s.WidthAllTonk;
    } else {
      double width = Thickness > 0 ? Thickness : s.WidthCustom;
      if (std::abs(width) > 1000)
        width = 1;
      // World width to pixels: 20 units at scale 0.05, KFokno 1 and 4 pixels per mm give 4.
      const double px = width * c.KFokno * c.PixPerMmX * c.Drafting.MstbTek;
      // The size test comes before the rounding, so that a huge or non-finite width never reaches
      // the conversion to int.
      w = std::isfinite(px) && std::abs(px) < 1e6 ? static_cast<int>(std::lround(px)) : s.WidthTolst + 1;
      // A custom line never comes out thinner than the thick one: with WidthTolst 3, a computed 2
      // becomes 4.
      if (w < s.WidthTolst)
        w = s.WidthTolst + 1;
    }
  }
  cv->SetPen(colour, mode, w);
}

void ClearPaintBox()
{
  if (IDraftCanvas* cv = Canvas()) {
    cv->Fill(Editor().DrawSettings.ColorFon);
    // The earlier pen is not restored; whoever draws next sets its own.
    cv->SetPen(0, TPenMode::Copy, 1);
  }
}

void DrawBackground()
{
  if (!Canvas())
    return;
  // The fill has to come first: it covers the whole surface, and the grid points invert what lies
  // under them.
  ClearPaintBox();
  if (Editor().DrawSettings.ShowGrid)
    DrawGrid(true);
}

// Show is only stored, even without a canvas; it does not choose between drawing and erasing. The
// points are inverted on every call, so a call with false over a visible grid takes it off.
void DrawGrid(bool Show)
{
  TEditorContext& c = Editor();
  c.DrawSettings.ShowGrid = Show;
  if (!Canvas())
    return;
  const double step = c.DrawSettings.GridStep;
  // A grid closer than ten pixels is left out, which also bounds the number of points: step 10 at
  // scale 0.1, KFokno 1 and 4 pixels per mm gives only 4.
  const double spacing = std::trunc(step * c.PixPerMmX * c.KFokno * c.Drafting.MstbTek);
  if (spacing < 10 || step < 1)
    return;
  // Counts the steps from the origin back past the window's edge, so the first column lies on the
  // origin's grid just outside. With XLsk 0, WinMin.xp -95 and step 10, i0 is 9 + 1 and the first
  // x is -100.
  const double i0 = std::trunc((c.XLsk - c.WinMin.xp) / step) + 1;
  const double j0 = std::trunc((c.YLsk - c.WinMin.yp) / step) + 1;
  const long nx = std::lround((c.WinMax.xp - c.WinMin.xp) / step) + 2;
  const long ny = std::lround((c.WinMax.yp - c.WinMin.yp) / step) + 2;
  for (long i = 0; i < nx; ++i)
    for (long j = 0; j < ny; ++j)
      DrawGridPoint(c.XLsk - step * i0 + double(i) * step, c.YLsk - step * j0 + double(j) * step);
}

void DrawRubberLine(Pnt P1, Pnt P2)
{
  IDraftCanvas* cv = Canvas();
  if (!cv)
    return;
  const TEditorContext& c = Editor();
  if (!ClipLine(c.WinMin, c.WinMax, P1, P2))
    return;
  cv->SetPen(c.DrawSettings.SysColor, TPenMode::NotXor, 1);
  PixelLine(*cv, Screen(P1), Screen(P2));
}

void DrawRubberArrow(Pnt P1, Pnt P2)
{
  IDraftCanvas* cv = Canvas();
  if (!cv || P1 == P2)
    return;
  const TEditorContext& c = Editor();
  // The angle is taken before clipping, which can shrink the line to a single point without a
  // direction.
  const double a = PntAngle(P1, P2);
  if (!ClipLine(c.WinMin, c.WinMax, P1, P2))
    return;
  cv->SetPen(c.DrawSettings.SysColor, TPenMode::NotXor, 1);
  // The head sits at the clipped end, so an arrow that leaves the window shows its head at the
  // border.
  const TCanvasPoint e = Screen(P2);
  PixelLine(*cv, Screen(P1), e);
  const double len = 5 * c.PixPerMmX;
  // Both barbs point back along the line, 12 degrees to either side. For a line to the right and a
  // length of 20 pixels they end 20 pixels to the left and 4 above or below.
  for (double d : {Pi + 12 * Deg, Pi - 12 * Deg}) {
    // Screen y grows downwards.
    const TCanvasPoint q{e.x + int(std::lround(len * std::cos(a + d))), e.y - int(std::lround(len * std::sin(a + d)))};
    PixelLine(*cv, e, q);
  }
}

void DrawRubberCircle(const Pnt& C, const Pnt& P)
{
  IDraftCanvas* cv = Canvas();
  if (!cv)
    return;
  const double r = PntDistance(C, P);
  // World y grows upwards, so adding r gives the upper left corner of the pixel box.
  const TCanvasPoint a = Screen(Pnt{C.xp - r, C.yp + r});
  const TCanvasPoint b = Screen(Pnt{C.xp + r, C.yp - r});
  cv->SetPen(Editor().DrawSettings.SysColor, TPenMode::NotXor, 1);
  cv->Ellipse(a.x, a.y, b.x, b.y);
}

void DrawRubberRotRect(const Pnt& C, const Pnt& P1, const Pnt& P2, Pnt& R1, Pnt& R2, Pnt& R3)
{
  // The rectangle with opposite corners C and P1 is turned about C by the angle from P1 to P2: P1
  // at (4, 3) and P2 at (-3, 4) from C make 90 degrees.
  const double fi = PntAngle(C, P2) - PntAngle(C, P1);
  auto rot = [&](Pnt P) {
    TransformPnt(P, C, fi, C.xp, C.yp, 1.0);
    return P;
  };
  // The turned corners are results for the caller too, so they are set before the canvas is
  // tested.
  R1 = rot(Pnt{P1.xp, C.yp});
  R2 = rot(P1);
  R3 = rot(Pnt{C.xp, P1.yp});
  IDraftCanvas* cv = Canvas();
  if (!cv)
    return;
  cv->SetPen(Editor().DrawSettings.SysColor, TPenMode::NotXor, 1);
  cv->Polygon({Screen(C), Screen(R1), Screen(R2), Screen(R3)}, false);
}

void DrawRubberRect(const Pnt& P1, const Pnt& P2)
{
  IDraftCanvas* cv = Canvas();
  if (!cv)
    return;
  const TCanvasPoint a = Screen(P1), b = Screen(Pnt{P2.xp, P1.yp}), c = Screen(P2), d = Screen(Pnt{P1.xp, P2.yp});
  cv->SetPen(Editor().DrawSettings.jrk_color, TPenMode::NotXor, 1);
  // On a flat rectangle opposite sides would fall on the same pixels and cancel each other in
  // not-xor, so a single line is drawn.
  if (std::abs(a.x - c.x) > 1 && std::abs(a.y - c.y) > 1)
    cv->Polygon({a, b, c, d}, false);
  else
    PixelLine(*cv, a, c);
}

void DrawScreenRect(int Kind, int X1, int Y1, int X2, int Y2)
{
  IDraftCanvas* cv = Canvas();
  if (!cv)
    return;
  const TDrawSettings& s = Editor().DrawSettings;
  TColor colour = s.ColorFon;
  TPenMode mode = TPenMode::Copy;
  if (Kind == 0) {
    colour = s.SysColor;
    mode = TPenMode::NotXor;
  } else if (Kind == 1) {
    colour = s.SysColor;
  } else if (Kind == 3) {
    colour = Cyan;
  }
  cv->SetPen(colour, mode, 1, TPenStyle::Dash);
  if (std::abs(X2 - X1) <= 1 || std::abs(Y2 - Y1) <= 1)
    PixelLine(*cv, {X1, Y1}, {X2, Y2});
  else
    cv->Polygon({{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}}, false);
  // The canvas keeps its pen, and strokes drawn later with the current one would come out dashed.
  cv->SetPen(colour, mode, 1, TPenStyle::Solid);
}

namespace {

void MarkerCross(IDraftCanvas& cv, const TCanvasPoint& p)
{
  PixelLine(cv, {p.x - 10, p.y - 10}, {p.x + 10, p.y + 10});
  PixelLine(cv, {p.x - 10, p.y + 10}, {p.x + 10, p.y - 10});
}

void PixelRect(IDraftCanvas& cv, int x1, int y1, int x2, int y2)
{
  cv.Polygon({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, false);
}

} // namespace

void DrawPntMarker(const Pnt& P)
{
  if (IDraftCanvas* cv = Canvas()) {
    cv->SetPen(Editor().DrawSettings.jrk_color, TPenMode::NotXor, 1);
    MarkerCross(*cv, Screen(P));
  }
}

void DrawPntMarkerCircle(const Pnt& P)
{
  if (IDraftCanvas* cv = Canvas()) {
    const TCanvasPoint p = Screen(P);
    cv->SetPen(Editor().DrawSettings.jrk_color, TPenMode::NotXor, 1);
    MarkerCross(*cv, p);
    cv->Ellipse(p.x - 10, p.y - 10, p.x + 10, p.y + 10);
  }
}

void DrawPntMarkerRect(const Pnt& P)
{
  if (IDraftCanvas* cv = Canvas()) {
    const TCanvasPoint p = Screen(P);
    cv->SetPen(Editor().DrawSettings.jrk_color, TPenMode::NotXor, 1);
    PixelRect(*cv, p.x - 4, p.y - 4, p.x + 4, p.y + 5);
  }
}

void DrawPntMarkerBlue(const Pnt& P)
{
  if (IDraftCanvas* cv = Canvas()) {
    const TCanvasPoint p = Screen(P);
    cv->SetPen(Blue, TPenMode::NotXor, 1);
    PixelRect(*cv, p.x - 6, p.y - 6, p.x + 6, p.y + 6);
  }
}

void DrawLsk(double X, double Y)
{
  IDraftCanvas* cv = Canvas();
  if (!cv)
    return;
  const TDrawSettings& s = Editor().DrawSettings;
  const TCanvasPoint p = Screen(Pnt{X, Y});
  cv->SetPen(s.LskColor, TPenMode::NotXor, s.LskSize);
  // The axes are one chain through p: the first leg leaves the corner pixel out and the second
  // starts with it. Two legs both starting at p would invert it twice and lose it.
  cv->MoveTo(p.x, p.y - 44);
  cv->LineTo(p.x, p.y);
  cv->LineTo(p.x + 44, p.y);
  PixelLine(*cv, {p.x, p.y - 43}, {p.x - 5, p.y - 27});
  PixelLine(*cv, {p.x, p.y - 43}, {p.x + 5, p.y - 27});
  PixelLine(*cv, {p.x + 43, p.y}, {p.x + 27, p.y - 5});
  PixelLine(*cv, {p.x + 43, p.y}, {p.x + 27, p.y + 5});
}

void DrawGridPoint(double X, double Y)
{
  if (IDraftCanvas* cv = Canvas()) {
    const TCanvasPoint p = Screen(Pnt{X, Y});
    cv->SetPen(0, TPenMode::NotXor, 1);
    // With the last pixel left out, this line sets exactly one pixel. Colour 0 in not-xor inverts
    // it, so it shows on any background.
    PixelLine(*cv, p, {p.x + 1, p.y + 1});
  }
}

// There are two separate pen positions, PenWorld for a list and PenPx, PenPy for the canvas. A
// chain must therefore begin with a move on the same output it draws to.
void MoveOrLineTo(bool Draw, IPenOutput* List, double X, double Y)
{
  TEditorContext& c = Editor();
  if (List) {
    const Pnt to{X, Y};
    // A stroke without length adds no element.
    if (Draw && !(to == c.PenWorld))
      List->AddLin(LIN{c.PenWorld, to});
    c.PenWorld = to;
    return;
  }
  int px = 0, py = 0;
  WorldToScreen(X, Y, px, py);
  if (Draw && (px != c.PenPx || py != c.PenPy))
    if (IDraftCanvas* cv = Canvas()) {
      // The canvas's own position is set anew each time, as other drawing may have moved it since
      // the last stroke.
      cv->MoveTo(c.PenPx, c.PenPy);
      cv->LineTo(px, py);
    }
  c.PenPx = px;
  c.PenPy = py;
}

void DrawCircleTo(IPenOutput* List, double X, double Y, double R)
{
  if (List) {
    List->AddOkr(OKR{{X, Y}, R});
    return;
  }
  if (IDraftCanvas* cv = Canvas()) {
    const TCanvasPoint a = Screen(Pnt{X - R, Y + R});
    const TCanvasPoint b = Screen(Pnt{X + R, Y - R});
    cv->Ellipse(a.x, a.y, b.x, b.y);
  }
}

// L gives the direction and (X, Y) the end to decorate. Offset is 0 at the start and Pi at the
// end, so th points from that end into the line: for a line to the right, 0 and 180 degrees. Equal
// ends give no direction and nothing is drawn.
void DrawLineEnd(int Style, const LIN& L, IPenOutput* List, double X, double Y, double Offset)
{
  if (Style == 0 || L.pl1 == L.pl2)
    return;
  const TEditorContext& c = Editor();
  const double m = c.Drafting.MstbTek;
  const double base = PntAngle(L.pl1, L.pl2);
  const double th = base + Offset;
  const double A = c.ParRaz80.strrazmm;
  const Pnt P{X, Y};
  // Styles 10 to 12, 14 and 15 put a figure here, a third of the line's length in from the end.
  const Pnt Q = PolarPnt(P, th, PntDistance(L.pl1, L.pl2) / 3);
  switch (Style) {
  case 1:
    Stroke(List, P, th + 12 * Deg, A);
    Stroke(List, P, th - 12 * Deg, A);
    break;
  case 2: {
    // Points out of the line, opposite to th: base + Pi at the start, base at the end.
    const double t2 = base + std::abs(Offset - Pi);
    Stroke(List, P, t2 + 12 * Deg, A);
    Stroke(List, P, t2 - 12 * Deg, A);
    Stroke(List, P, t2, 1.6 * A);
    break;
  }
  case 3:
    // Measured from base, not th, so the tick slants the same way at both ends.
    Stroke(List, P, base + 45 * Deg, A / 2);
    Stroke(List, P, base + 225 * Deg, A / 2);
    break;
  case 4:
    // A circle's radius is in world units, so the scale is divided out here; Stroke does that
    // itself.
    DrawCircleTo(List, X, Y, 1 / m);
    break;
  case 5:
    Stroke(List, P, th - 10 * Deg, A);
    break;
  case 6:
    Stroke(List, P, th + 10 * Deg, A);
    break;
  case 7:
    DrawCircleTo(List, X, Y, 2 / m);
    break;
  case 8:
  case 9: {
    // These strokes follow the axes, up and then left, whatever the line's direction.
    const Pnt e = Stroke(List, P, 90 * Deg, 5);
    Stroke(List, e, Pi, 3);
    if (Style == 9)
      DrawCircleTo(List, X, Y, 2 / m);
    break;
  }
  case 10:
  case 15:
    if (Style == 10) {
      Stroke(List, P, th + 10 * Deg, 5);
      Stroke(List, P, th - 10 * Deg, 5);
    }
    for (double s : {1.0, -1.0}) {
      Stroke(List, Q, th + s * 90 * Deg, 2.5);
      Stroke(List, Q, th + s * 45 * Deg, 3.5);
    }
    break;
  case 11:
  case 14:
    if (Style == 11) {
      Stroke(List, P, th + 10 * Deg, 5);
      Stroke(List, P, th - 10 * Deg, 5);
    }
    for (double s : {1.0, -1.0}) {
      Pnt e = Q;
      for (double a : {90.0, 60.0, 30.0, 0.0})
        e = Stroke(List, e, th + s * a * Deg, 1);
    }
    break;
  case 12: {
    // Starts half a stroke back from Q, so that Q is the middle of the first stroke of the zigzag.
    Pnt e = PolarPnt(Q, th + 240 * Deg, 2.5 / m);
    e = Stroke(List, e, th + 60 * Deg, 5);
    e = Stroke(List, e, th - 60 * Deg, 5);
    Stroke(List, e, th + 60 * Deg, 5);
    break;
  }
  case 13:
  case 131: {
    // For 131 the factor m cancels the division in Stroke, so the sizes are plain world units.
    const double k = Style == 131 ? m : 1.0;
    // An equilateral triangle of side 5 whose base is centred on P; for th 0 and k / m = 1 its
    // corners are (0, 2.5), (4.33, 0) and (0, -2.5), and the last stroke returns to P. Only the
    // canvas gets it filled; a list takes the four strokes.
    const Pnt a = Stroke(List, P, th + 90 * Deg, 2.5 * k);
    const Pnt b = Stroke(List, a, th - 30 * Deg, 5 * k);
    const Pnt d = Stroke(List, b, th - 150 * Deg, 5 * k);
    Stroke(List, d, th - 270 * Deg, 2.5 * k);
    if (!List)
      if (IDraftCanvas* cv = Canvas())
        cv->Polygon({Screen(a), Screen(b), Screen(d)}, true);
    break;
  }
  default:
    break;
  }
}

// Moves one outside end at a time to a border. In the window 0 to 8, (-10, 0)-(10, 10) first
// becomes (0, 5)-(10, 10); the other end then goes to (8, 9) and on to (6, 8). On true the ends
// keep their order; on false they may already have been moved.
bool ClipLine(const Pnt& WinMin, const Pnt& WinMax, Pnt& P1, Pnt& P2)
{
  // A non-finite point would pass every border test.
  if (!std::isfinite(P1.xp) || !std::isfinite(P1.yp) || !std::isfinite(P2.xp) || !std::isfinite(P2.yp))
    return false;
  int c1 = OutCode(WinMin, WinMax, P1);
  int c2 = OutCode(WinMin, WinMax, P2);
  bool swapped = false;
  for (int guard = 0; guard < 16; ++guard) {
    if (c1 == 0 && c2 == 0) {
      if (swapped)
        std::swap(P1, P2);
      return true;
    }
    // Both ends lie beyond the same side, so no part of the segment can be inside.
    if ((c1 & c2) != 0) {
      if (swapped)
        std::swap(P1, P2);
      return false;
    }
    // The steps below move P1 only, so the outside end is brought there; swapped remembers to undo
    // it.
    if (c1 == 0) {
      std::swap(P1, P2);
      std::swap(c1, c2);
      swapped = !swapped;
    }
    const double dx = P2.xp - P1.xp;
    const double dy = P2.yp - P1.yp;
    // The divisor is not zero: P2 does not share this side's bit, so the two ends differ in that
    // coordinate.
    if (c1 & 1) {
      P1.yp += dy * (WinMin.xp - P1.xp) / dx;
      P1.xp = WinMin.xp;
    } else if (c1 & 2) {
      P1.yp += dy * (WinMax.xp - P1.xp) / dx;
      P1.xp = WinMax.xp;
    } else if (c1 & 4) {
      P1.xp += dx * (WinMin.yp - P1.yp) / dy;
      P1.yp = WinMin.yp;
    } else {
      P1.xp += dx * (WinMax.yp - P1.yp) / dy;
      P1.yp = WinMax.yp;
    }
    c1 = OutCode(WinMin, WinMax, P1);
  }
  // Non-finite input never settles.
  return false;
}

namespace {

// Walks the sub-arc from angle A0 by Sweep (signed) about C with radius R in chords.
void ChordArc(const Pnt& C, double R, double A0, double Sweep, double ScreenR)
{
  long n = 1;
  if (ScreenR > 0.3) {
    // The longest chord that strays at most 0.05 from the arc: 2 * sqrt(2rh - h * h) with h =
    // 0.05. At ScreenR 10 it is about 2, so a full circle of length 62.8 takes 31 chords.
    const double chord = 2 * std::sqrt(2 * ScreenR * 0.05 - 0.0025);
    const double k = std::abs(ScreenR * Sweep) / chord;
    n = std::isfinite(k) ? std::max(1L, std::lround(std::min(k, 1e6))) : 1;
  }
  Pnt prev = PolarPnt(C, A0, R);
  for (long i = 1; i <= n; ++i) {
    // Each angle is worked out from A0 afresh, so rounding does not add up along the arc.
    const Pnt next = PolarPnt(C, A0 + Sweep * double(i) / double(n), R);
    ClippedLine(prev, next);
    prev = next;
  }
}

void Wavy(const Pnt& C, double R, double A0, double Sweep, double Dir, const Pnt& End)
{
  const TEditorContext& c = Editor();
  // The angle whose opposite side is 7.5 at radius R (56.25 is 7.5 squared). The root needs R of
  // at least 7.5; DrawCurveTl comes here only from 8 on.
  const double g = VectorAngle(std::sqrt(R * R - 56.25), 7.5);
  long q = std::labs(static_cast<long>(std::trunc(Sweep / g)));
  if (q == 0)
    q = 1;
  // Each chord carries half a sine wave, so an even count ends on a whole wave. At R 15, g is 30
  // degrees: a sweep of 100 gives 3, raised to 4 chords of 25 degrees.
  if (q % 2 != 0)
    ++q;
  const double b = std::abs(Sweep / double(q)) / 2;
  const double chord = 2 * R * std::sin(b);
  const double s = 1 / c.Drafting.MstbTek;
  double chordAngle = A0;
  Pnt start = PolarPnt(C, A0, R);
  double th = A0 + Dir * (b + Pi / 2);
  double phi = 0, t = 0, counter = 0, covered = s;
  MoveOrLineTo(false, nullptr, start.xp, start.yp);
  const double total = double(q) * chord;
  while (covered < total) {
    phi += s * Pi / chord;
    t += s;
    counter += s;
    if (counter > chord) {
      // At the end of a chord the direction turns by the chord's angle and the start is taken from
      // the circle again; phi runs on, so the wave changes sides.
      th += Dir * 2 * b;
      chordAngle += Dir * 2 * b;
      start = PolarPnt(C, chordAngle, R);
      t = 0;
      counter -= chord;
    }
    const double x = start.xp + t * std::cos(th) - std::sin(phi) * std::sin(th);
    const double y = start.yp + t * std::sin(th) + std::sin(phi) * std::cos(th);
    MoveOrLineTo(true, nullptr, x, y);
    covered += s;
  }
  // The loop stops short of the full length; this stroke reaches the exact end.
  MoveOrLineTo(true, nullptr, End.xp, End.yp);
}

} // namespace

void DrawCurveTl(int Mode, TColor Color, int LineType, const DUGA& Curve, bool Full, int StartStyle, int EndStyle,
                 double Thickness)
{
  const int T = std::abs(LineType);
  const int m = std::abs(Mode);
  if (T == 10 || !Canvas())
    return;
  const TEditorContext& c = Editor();
  int kind = 0; // 0 solid, 1 dashed, 2 dash-dot, 3 dash-double-dot, 4 wavy
  if (T == 3 || T == 103)
    kind = 1;
  else if (T == 4 || T == 5)
    kind = 2;
  else if (T == 7)
    kind = 3;
  else if (T == 6)
    kind = 4;
  const Pnt C = Curve.pl3;
  const double R = PntDistance(C, Curve.pl1);
  double a0 = PntAngle(C, Curve.pl1);
  double sweep = 2 * Pi;
  double dir = 1;
  bool fullTurn = Full;
  if (Full) {
    a0 = 0;
  } else {
    // An arc whose ends coincide within 0.001 is taken as a whole turn, not as one of no length.
    fullTurn = std::abs(Curve.pl1.xp - Curve.pl2.xp) < 0.001 && std::abs(Curve.pl1.yp - Curve.pl2.yp) < 0.001;
    sweep = fullTurn ? 2 * Pi : DugaSweepAngle(Curve);
    if (!Curve.ORN)
      dir = -1;
  }
  // Set before any stroke, as the helpers below draw with the current pen. Mode 2 erases through
  // the negative type, mode 3 highlights.
  SetPenLineType(m == 2 ? -T : T, Color, m == 3, Thickness);
  const double screenR = R * c.KFokno * c.Drafting.MstbTek;
  const double signedSweep = dir * sweep;

  bool drawn = false;
  if (kind >= 1 && kind <= 3 && screenR > 0) {
    // Pattern lengths in screen millimetres: dash, gap, dot, gap, dot, gap.
    std::vector<double> pattern;
    if (kind == 1)
      pattern = {4, 4};
    else if (kind == 2)
      pattern = {7, 4, 0.5, 4};
    else
      pattern = {7, 4, 0.5, 4, 0.5, 4};
    std::vector<double> ang;
    double period = 0;
    for (double len : pattern) {
      ang.push_back(std::atan(len / screenR));
      period += ang.back();
    }
    // An open arc should end on a dash, so the last gap is added before fitting: a length of 36
    // with dashes and gaps of 4 counts as 40, five periods, and the fifth dash ends at 36. On a
    // full turn the last gap meets the first dash.
    const double span = sweep + (fullTurn ? 0 : ang.back());
    const long periods = std::lround(span / period);
    // With fewer than two periods the curve is drawn solid further down.
    if (periods >= 2) {
      const double k = span / (double(periods) * period);
      double at = 0;
      for (long p = 0; p < periods; ++p)
        for (size_t i = 0; i < ang.size(); ++i) {
          const double len = ang[i] * k;
          // Even places of the pattern are dashes and dots, odd ones gaps.
          if (i % 2 == 0) {
            const double piece = std::min(len, sweep - at);
            if (piece > 0)
              ChordArc(C, R, a0 + dir * at, dir * piece, screenR);
          }
          at += len;
        }
      drawn = true;
    }
  } else if (kind == 4 && R >= 8) {
    Wavy(C, R, a0, signedSweep, dir, Full ? PolarPnt(C, a0, R) : Curve.pl2);
    drawn = true;
  }
  if (!drawn)
    ChordArc(C, R, a0, signedSweep, screenR);

  if (!Full) {
    // Six degrees along the arc: the chord from each end to a point this far inside stands in for
    // the line whose direction DrawLineEnd needs.
    const double step = 0.10471975511965977 * dir;
    const Pnt nearStart = PolarPnt(C, a0 + step, R);
    const Pnt nearEnd = PolarPnt(C, PntAngle(C, Curve.pl2) - step, R);
    DrawLineEnd(StartStyle, LIN{Curve.pl1, nearStart}, nullptr, Curve.pl1.xp, Curve.pl1.yp, 0);
    DrawLineEnd(EndStyle, LIN{nearEnd, Curve.pl2}, nullptr, Curve.pl2.xp, Curve.pl2.yp, Pi);
  }
}

void DrawDugTl(int Mode, TColor Color, int LineType, const DUGA& D, int StartStyle, int EndStyle, double Thickness)
{
  // Brings types above 120 down by 128: 131 becomes 3 (dashed), while 103 stays as it is.
  if (LineType > 120)
    LineType -= 128;
  DrawCurveTl(Mode, Color, LineType, D, false, StartStyle, EndStyle, Thickness);
}

void DrawOkrTl(int Mode, TColor Color, int LineType, const OKR& O, double Thickness)
{
  if (LineType > 120)
    LineType -= 128;
  DUGA d;
  d.pl3 = O.pl1;
  // DrawCurveTl takes the radius as the distance from pl3 to pl1, so any point on the circle would
  // do.
  d.pl1 = Pnt{O.pl1.xp + O.RO, O.pl1.yp};
  d.pl2 = d.pl1;
  DrawCurveTl(Mode, Color, LineType, d, true, 0, 0, Thickness);
}
