/*
 * Fills closed outlines with hatch strokes and runs the command and dialog around that. The
 * outline is turned so that the hatch direction lies level, horizontal scan lines are cut with it,
 * and the crossings, sorted and taken in pairs, become segments that are turned back and broken
 * into the strokes of a hatch type. Drawing on the canvas and the dialog's sample both go through
 * the same stroke computation. The command step copies the highlighted pieces of the selection
 * into a new hatch element of the current layer, then empties the selection. The dialog keeps its
 * own values until they are applied to the drafting state.
 */
#include "draftcmds/contours/Hatching.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/LinePattern.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
// More crossings on one scan line are dropped.
constexpr size_t MaxCrossings = 100;
// Scan lines of one pass: far more than a sheet at the finest step needs, few enough
// that a step from a file cannot keep a redraw busy for ever.
constexpr double MaxScanLines = 100000;
// Slack in radians at both ends of an arc, so that a crossing at a joint isn't lost to rounding;
// at radius 100 it spans 0.05 units along the arc.
constexpr double EndAngleTol = 5e-4;

// A boundary element in the turned frame, where scan lines are horizontal. L holds a line's ends
// or an arc's ends; C and R serve circles and arcs.
struct TTurned {
  uint8_t Kind = 0; // 1 line, 2 circle, 3 arc
  LIN L;
  Pnt C;
  double R = 0;
  // Arcs: the start direction and the sweep counter-clockwise; Whole for an arc whose
  // ends meet.
  double Start = 0, Sweep = 0;
  bool Whole = false;
  // Whether an arc really passes the highest and lowest point of its circle; only then do these
  // points count towards its extent and as peaks to avoid.
  bool TopOn = false, BottomOn = false;
  // The element's extent across the scan lines.
  double Lo = 0, Hi = 0;
};

// Brings an angle into one turn from 0, so -Pi/2 gives 3*Pi/2. A tiny negative angle can round up
// to 2*Pi itself, which is why the callers test near both ends of the range.
double Norm(double A)
{
  A = std::fmod(A, 2 * Pi);
  return A < 0 ? A + 2 * Pi : A;
}

// Turns P by minus the angle whose cosine and sine are given: with 90 degrees (0, 1) becomes (1,
// 0), so a line along the hatch direction ends up horizontal.
Pnt Turn(const Pnt& P, double C, double S)
{
  return {P.xp * C + P.yp * S, -P.xp * S + P.yp * C};
}

bool DirOnArc(const TTurned& T, double A)
{
  if (T.Whole)
    return true;
  // d is measured counter-clockwise from the start, so a direction just before the start comes out
  // close to 2*Pi, not below 0; the second test admits it.
  const double d = Norm(A - T.Start);
  return d <= T.Sweep + EndAngleTol || d >= 2 * Pi - EndAngleTol;
}

// Turns lines, circles and arcs and skips other kinds of element. Lo and Hi receive the extent of
// the whole outline across the scan lines; when nothing was taken they stay at 1e21 and -1e21, so
// the caller must test the result for emptiness before using them.
std::vector<TTurned> TurnBoundary(const TOblBufer& B, double A, double& Lo, double& Hi)
{
  const double c = std::cos(A), s = std::sin(A);
  std::vector<TTurned> out;
  out.reserve(size_t(B.Count()));
  Lo = 1e21;
  Hi = -1e21;
  TTurned t;
  // Widens the extent of the outline and that of the current element t together, so t must be
  // reset before each element.
  auto span = [&](double y) {
    Lo = std::min(Lo, y);
    Hi = std::max(Hi, y);
    t.Lo = std::min(t.Lo, y);
    t.Hi = std::max(t.Hi, y);
  };
  for (int i = 0; i < B.Count(); ++i) {
    const TElement* e = B.Items(i);
    t = TTurned{};
    t.Lo = 1e21;
    t.Hi = -1e21;
    if (const auto* l = dynamic_cast<const TLin*>(e)) {
      t.Kind = 1;
      t.L = {Turn(l->Tli.pl1, c, s), Turn(l->Tli.pl2, c, s)};
      span(t.L.pl1.yp);
      span(t.L.pl2.yp);
    } else if (const auto* o = dynamic_cast<const TOkr*>(e)) {
      t.Kind = 2;
      t.C = Turn(o->TOk.pl1, c, s);
      t.R = o->TOk.RO;
      span(t.C.yp - t.R);
      span(t.C.yp + t.R);
    } else if (const auto* d = dynamic_cast<const TDug*>(e)) {
      t.Kind = 3;
      const Pnt p1 = Turn(d->Tdu.pl1, c, s), p2 = Turn(d->Tdu.pl2, c, s);
      t.C = Turn(d->Tdu.pl3, c, s);
      t.R = PntDistance(t.C, p1);
      const double a1 = std::atan2(p1.yp - t.C.yp, p1.xp - t.C.xp);
      const double a2 = std::atan2(p2.yp - t.C.yp, p2.xp - t.C.xp);
      // Counter-clockwise from the start direction whatever the arc's own sense.
      t.Start = d->Tdu.ORN ? a1 : a2;
      // ORN true means counter-clockwise from pl1 to pl2. A clockwise arc from 90 to 0 degrees is
      // stored as start 0, sweep 90.
      t.Sweep = d->Tdu.ORN ? Norm(a2 - a1) : Norm(a1 - a2);
      t.Whole = std::abs(Norm(a2 - a1)) < EndAngleTol || std::abs(Norm(a2 - a1) - 2 * Pi) < EndAngleTol;
      // DirOnArc reads Start, Sweep and Whole, so these must be set by now.
      t.TopOn = DirOnArc(t, Pi / 2);
      t.BottomOn = DirOnArc(t, -Pi / 2);
      t.L = {p1, p2};
      span(p1.yp);
      span(p2.yp);
      if (t.TopOn)
        span(t.C.yp + t.R);
      if (t.BottomOn)
        span(t.C.yp - t.R);
    } else {
      continue;
    }
    out.push_back(t);
  }
  return out;
}

// The crossings of the scan line at y; false when it passes a vertex or a peak.
bool ScanLine(const std::vector<TTurned>& All, const std::vector<int>& Active, double Y, double Eps,
              std::vector<double>& Xs)
{
  Xs.clear();
  auto near = [&](double v) { return std::abs(Y - v) < Eps; };
  auto add = [&](double x) {
    if (Xs.size() < MaxCrossings)
      Xs.push_back(x);
  };
  for (const int k : Active) {
    const TTurned& t = All[size_t(k)];
    if (t.Kind == 1) {
      const double y1 = t.L.pl1.yp, y2 = t.L.pl2.yp;
      if (near(y1) || near(y2))
        return false;
      // The strict comparisons leave out a horizontal line, so the division by y2 - y1 never meets
      // zero.
      if ((Y > y1 && Y < y2) || (Y > y2 && Y < y1))
        add((Y - y1) * (t.L.pl2.xp - t.L.pl1.xp) / (y2 - y1) + t.L.pl1.xp);
    } else if (t.Kind == 2) {
      if (near(t.C.yp - t.R) || near(t.C.yp + t.R))
        return false;
      // Room for two crossings is asked for at once: a circle adds both or neither, which keeps
      // the count even.
      if (Y > t.C.yp - t.R && Y < t.C.yp + t.R && Xs.size() < MaxCrossings - 1) {
        const double dx = std::sqrt(std::abs(t.R * t.R - (Y - t.C.yp) * (Y - t.C.yp)));
        add(t.C.xp + dx);
        add(t.C.xp - dx);
      }
    } else {
      if ((t.TopOn && near(t.C.yp + t.R)) || (t.BottomOn && near(t.C.yp - t.R)) || near(t.L.pl1.yp) ||
          near(t.L.pl2.yp))
        return false;
      // Not above zero means that the scan line misses or just touches the arc's circle.
      const double q = t.R * t.R - (Y - t.C.yp) * (Y - t.C.yp);
      if (q > 0) {
        const double dx = std::sqrt(q);
        for (const double x : {t.C.xp + dx, t.C.xp - dx})
          if (DirOnArc(t, std::atan2(Y - t.C.yp, x - t.C.xp)))
            add(x);
      }
    }
  }
  return true;
}

Pnt Along(const Pnt& P, const Pnt& D, double K)
{
  return {P.xp + D.xp * K, P.yp + D.yp * K};
}

} // namespace

// Cuts Boundary with parallel lines Step apart and returns the inside pieces in drawing
// coordinates. A positive Pair sets the second line of each couple that far from the first. The
// result is empty for a step that is zero, negative or not finite.
std::vector<THatchSegment> HatchSegments(const TOblBufer& Boundary, double AngleDeg, double Step, double Pair)
{
  std::vector<THatchSegment> out;
  if (!(Step > 0) || !std::isfinite(Step))
    return out;
  const double a = AngleDeg * Pi / 180;
  double lo = 0, hi = 0;
  const std::vector<TTurned> els = TurnBoundary(Boundary, a, lo, hi);
  // Too fine a step for the outline, or one lost in the outline's coordinates.
  if (els.empty() || (hi - lo) / Step > MaxScanLines || lo + 0.1 * Step == lo || hi + 0.1 * Step == hi)
    return out;
  const double c = std::cos(a), s = std::sin(a);
  // A scan line closer than this to a vertex or peak is rejected, since the crossings there can't
  // be paired reliably. The retry moves by 0.1 of the step, a hundred times this distance.
  const double eps = 0.001 * Step;
  std::vector<double> xs;
  // The elements a scan line can meet, in list order: only they are looked at.
  std::vector<int> byLo(els.size());
  for (size_t i = 0; i < els.size(); ++i)
    byLo[i] = int(i);
  std::sort(byLo.begin(), byLo.end(), [&](int a, int b) { return els[size_t(a)].Lo < els[size_t(b)].Lo; });
  std::vector<int> active;
  size_t next = 0;
  bool forward = true;
  for (double y = lo + Step / 2; y < hi;) {
    // The margin eps brings in elements that start just above y, as ScanLine must still see their
    // ends to reject the line.
    while (next < byLo.size() && els[size_t(byLo[next])].Lo - eps <= y) {
      const int k = byLo[next++];
      active.insert(std::lower_bound(active.begin(), active.end(), k), k);
    }
    // y only grows, so an element dropped here can't be met again.
    std::erase_if(active, [&](int k) { return els[size_t(k)].Hi + eps < y; });
    if (!ScanLine(els, active, y, eps, xs)) {
      // The direction isn't flipped, as no line was produced. Later lines count from the shifted
      // place: with step 5 a line at 20 is tried again at 20.5, and the next one is at 25.5.
      y += 0.1 * Step;
      continue;
    }
    // Without an even number of crossings inside and outside can't be told apart, so the whole
    // line is left out.
    if (xs.empty() || xs.size() % 2 != 0) {
      y += Step;
      continue;
    }
    std::sort(xs.begin(), xs.end());
    // The inverse of Turn, from the scan frame back to the drawing.
    auto back = [&](double x) { return Pnt{x * c - y * s, x * s + y * c}; };
    const size_t n = xs.size();
    // Crossings 0, 2, 5, 9 give 0-2 and 5-9 on a forward line, and 9-5 and 2-0 on a backward one.
    // The gap 2-5 stays clear, which is how holes are kept open.
    for (size_t k = 0; k < n; k += 2) {
      if (forward)
        out.push_back({{back(xs[k]), back(xs[k + 1])}, true});
      else
        out.push_back({{back(xs[n - 1 - k]), back(xs[n - 2 - k])}, false});
    }
    // With Pair 1.5 and Step 10 a first line at 5 is followed by 6.5, 16.5 and 18. With Pair 0 all
    // steps are equal and only the direction alternates.
    y += forward && Pair > 0 ? Pair : Step;
    forward = !forward;
  }
  return out;
}

// Breaks one segment into the strokes of a hatch type and appends them to Out. Mm scales the
// pattern's lengths; the examples below take it as 1.
void HatchPattern(int Type, const THatchSegment& S, double AngleRad, double Mm, THatchStrokes& Out)
{
  const LIN& seg = S.L;
  const double len = PntDistance(seg.pl1, seg.pl2);
  if (len <= 0 && Type != 8)
    return;
  const Pnt d = len > 0 ? Pnt{(seg.pl2.xp - seg.pl1.xp) / len, (seg.pl2.yp - seg.pl1.yp) / len} : Pnt{};
  const Pnt left{-d.yp, d.xp};
  auto line = [&](const Pnt& A, const Pnt& B) { Out.Lines.push_back({A, B}); };
  switch (Type) {
  case 1:
  case 2:
  case 4:
    line(seg.pl1, seg.pl2);
    break;
  case 3:
  case 7: {
    if (len < 5 * Mm) {
      line(seg.pl1, seg.pl2);
      break;
    }
    double pos = 0;
    // Dashes of 3 with gaps of 2: a length of 12 gives 0-3 and 5-8, and the rest from 10 to 12 is
    // drawn below.
    while (len - pos > 3 * Mm) {
      line(Along(seg.pl1, d, pos), Along(seg.pl1, d, pos + 3 * Mm));
      pos += 5 * Mm;
    }
    if (pos < len - 0.5)
      line(Along(seg.pl1, d, pos), seg.pl2);
    break;
  }
  case 5: {
    if (len <= 6 * Mm) {
      line(seg.pl1, seg.pl2);
      break;
    }
    // A short dash is centred between two long ones: a length of 20 gives 0-7, 9-11 and 13-20.
    const double m = len / 2;
    line(seg.pl1, Along(seg.pl1, d, m - 3 * Mm));
    line(Along(seg.pl1, d, m - Mm), Along(seg.pl1, d, m + Mm));
    line(Along(seg.pl1, d, m + 3 * Mm), seg.pl2);
    break;
  }
  case 6: {
    if (len < 5 * Mm) {
      line(seg.pl1, seg.pl2);
      break;
    }
    // Each group is a stroke of 5 with a shorter one of 3 on either side, repeated every 7. Only
    // whole groups are drawn: a length of 12 holds two, a length of 11 one.
    for (double pos = 0; len - pos >= 5 * Mm; pos += 7 * Mm) {
      const Pnt p = Along(seg.pl1, d, pos);
      line(p, Along(p, d, 5 * Mm));
      const Pnt side = Along(p, d, Mm);
      const Pnt l1 = Along(side, left, Mm), r1 = Along(side, left, -Mm);
      line(l1, Along(l1, d, 3 * Mm));
      line(r1, Along(r1, d, 3 * Mm));
    }
    break;
  }
  case 8:
    // The strokes lie outside the segment, 3 before its start and 3 past its end, so the space
    // between the crossings stays empty.
    line(seg.pl1, Along(seg.pl1, d, -3 * Mm));
    line(Along(seg.pl2, d, 3 * Mm), seg.pl2);
    break;
  case 9: {
    const double h = len / 2;
    if (h <= 1.5)
      break;
    const Pnt mid = MiddlePnt(seg.pl1, seg.pl2);
    // This centre distance makes the radius h * h / 4 + 1, so the arc rises 2 above its chord
    // whatever the length: for len 8, h is 4, k is 3 and the radius is 5.
    const double k = h * h / 4 - 1;
    const Pnt centre{mid.xp + k * std::sin(AngleRad), mid.yp - k * std::cos(AngleRad)};
    // The centre lies on the same side for either scan direction, so the arc's sense must follow
    // Forward for the bulge to stay on the other side.
    Out.Arcs.push_back(DUGA{!S.Forward, seg.pl1, seg.pl2, centre});
    break;
  }
  default:
    break;
  }
}

// Step and the pattern lengths are divided by the scale Mstb: at 0.5 a step of 4 becomes 8 drawing
// units. Type 2 adds a second pass at 90 degrees, and type 4 draws its lines in couples.
THatchStrokes HatchStrokes(int Type, double AngleDeg, const TOblBufer& Boundary, double Step, double Mstb)
{
  THatchStrokes out;
  if (Type <= 0 || Type > 9 || !(Mstb > 0))
    return out;
  const double mm = 1 / Mstb;
  const double step = Step / Mstb;
  const int passes = Type == 2 ? 2 : 1;
  for (int p = 0; p < passes; ++p) {
    const double angle = AngleDeg + 90.0 * p;
    for (const THatchSegment& s : HatchSegments(Boundary, angle, step, Type == 4 ? 1.5 * mm : 0))
      HatchPattern(Type, s, angle * Pi / 180, mm, out);
  }
  return out;
}

void DrawHatch(int HatchType, double AngleDeg, const TOblBufer& Boundary, int Mode, TColor Colour, double Step)
{
  TEditorContext& c = Editor();
  if (!c.CanvasTek)
    return;
  const THatchStrokes s = HatchStrokes(HatchType, AngleDeg, Boundary, Step, c.Drafting.MstbTek);
  for (const LIN& l : s.Lines)
    DrawLineWithType(Mode, Colour, 2, nullptr, l, 0, 0);
  for (const DUGA& a : s.Arcs)
    DrawDugTl(Mode, Colour, 2, a, 0, 0);
}

// Turns the selection into a hatch in one step. Except on cancel, every path sets CmdFinish,
// including those with an empty selection or no current layer.
void HatchContourStep(TcmOformShtrih& C)
{
  TCommandEngine& e = C.Engine();
  T2DEditor& ed = e.Editor2D();
  TEditorContext& c = ed.Context;
  TDraftModel& m = ed.Model;
  TOblBufer& select = m.OblSelect;
  if (C.CmdCancel)
    return;
  if (select.Count() == 0) {
    C.CmdFinish = true;
    return;
  }
  TOblBufer* layer = m.OblSloi[c.SloyTek];
  if (!layer) {
    C.CmdFinish = true;
    return;
  }
  const TParStrih& par = c.Drafting.ParStrih;
  const auto& colours = c.Drafting.LineColors;
  const TPColor hidden = colours[LineTypeHidden];
  int index = -1;
  {
    // The new hatch is the last element of the layer. The block ends the write and drawing guards
    // before the hatch is looked up again and drawn.
    TOblWriteGuard write = NewStrih(*layer, colours[2], par.TypStrihV, par.NaklStrihV, par.StepStrihV);
    index = layer->Count() - 1;
    TOblBufer& target = write.Target();
    TNotDrawGuard quiet;
    for (int i = 0; i < select.Count(); ++i) {
      const TElement* el = select.Items(i);
      // Only highlighted pieces form the contour; those whose highlight was toggled off are left
      // out.
      if (!el->jrk)
        continue;
      // A text is replaced by the four sides of its frame. Inside an outline crossed at 0 and 10,
      // a frame crossed at 3 and 7 leaves 3-7 clear of hatching.
      if (const auto* t = dynamic_cast<const TText*>(el)) {
        const StrTxtNew& tt = t->Tte;
        Pnt k[4];
        GetTextGabarit(tt.FontName, tt.Italic, tt.txt, tt.nakstr, tt.hsim, tt.sug, tt.tp.xp, tt.tp.yp, 0, k);
        // Lower left, lower right, upper right, upper left.
        const Pnt ring[4] = {k[0], k[1], k[3], k[2]};
        for (int j = 0; j < 4; ++j)
          AddLin(target, TLinSpec{hidden, LineTypeHidden, LIN{ring[j], ring[(j + 1) % 4]}, -1, 0, 0});
        continue;
      }
      target.Wrobl(*el);
      if (target.Count() > 0) {
        TElement* copy = target.Items(target.Count() - 1);
        copy->tipl = LineTypeHidden;
        copy->ColorEl = hidden;
        copy->jrk = false;
      }
    }
  }
  // The highlight has to be taken off while the elements are still in the buffer, so this comes
  // before AllClear.
  for (int i = 0; i < select.Count(); ++i)
    select.Zaswet(i, false);
  select.AllClear();
  TElement* hatch = layer->Items(index);
  if (hatch->Inner() && hatch->Inner()->Count() > 0) {
    hatch->Draw();
    if (TOtkat* undo = TekOtkat()) {
      ++undo->CountOtkat;
      undo->Add(index, index, layer);
      undo->AddCount();
    }
  } else {
    // Nothing was copied into the hatch, so it is taken out again without drawing and without an
    // undo record.
    TNotDrawGuard quiet;
    TKeepOnDeleteGuard keep;
    layer->Delete(index);
  }
  C.CmdFinish = true;
}

void AddHatchServices(TDraftServices& Services)
{
  Services.DrawHatch = [](int HatchType, double Angle, TOblBufer& Contour, int Mode, TColor Color, double Step) {
    DrawHatch(HatchType, Angle, Contour, Mode, Color, Step);
  };
}

THatchParamsDialog::THatchParamsDialog(const TDraftingState& D)
    : Type(D.ParStrih.TypStrihV), Step(D.ParStrih.StepStrihV), Angle(D.ParStrih.NaklStrihV)
{
  for (int t = 1; t <= 9; ++t) {
    // One bit per line type, eight to a byte: type 7 is bit 7 of byte 0, type 8 is bit 0 of byte
    // 1.
    const bool in = (D.LineStyleBuffer[size_t(t / 8)] >> (t % 8) & 1) != 0;
    (in ? Inside : Outside).push_back(t);
  }
}

// Both texts are checked before anything is stored, so a refused entry leaves the dialog's values
// as they were. BadField is 1 for the step, 2 for the angle and 0 on success. Row counts from 0,
// types from 1; an angle of 45.9 is kept as 45.
bool THatchParamsDialog::Take(int Row, const std::string& StepText, const std::string& AngleText, int& BadField)
{
  double step = 0, angle = 0;
  if (!StrToFloatRange(StepText, step, 0.01, 1000)) {
    BadField = 1;
    return false;
  }
  if (!StrToFloatRange(AngleText, angle, 0, 360)) {
    BadField = 2;
    return false;
  }
  BadField = 0;
  Type = Row + 1;
  Step = step;
  Angle = static_cast<int>(std::trunc(angle));
  return true;
}

namespace {

// Moves one entry to the end of To and returns the row to select next in From, or -1 when it is
// empty. Taking row 2 of three entries returns 1; a row out of range moves nothing.
int MoveAcross(std::vector<int>& From, std::vector<int>& To, int Row)
{
  if (Row < 0 || Row >= int(From.size()))
    return From.empty() ? -1 : std::clamp(Row, 0, int(From.size()) - 1);
  To.push_back(From[size_t(Row)]);
  From.erase(From.begin() + Row);
  if (From.empty())
    return -1;
  return std::min(Row, int(From.size()) - 1);
}

} // namespace

int THatchParamsDialog::MoveRight(int Row)
{
  return MoveAcross(Outside, Inside, Row);
}

int THatchParamsDialog::MoveLeft(int Row)
{
  return MoveAcross(Inside, Outside, Row);
}

void THatchParamsDialog::ApplyContourSet(TDraftingState& D) const
{
  // The set is rebuilt from Inside alone, so a type moved to Outside loses its bit.
  D.LineStyleBuffer.fill(0);
  for (const int t : Inside)
    if (t >= 0 && t < 128)
      D.LineStyleBuffer[size_t(t / 8)] |= uint8_t(1u << (t % 8));
}

void THatchParamsDialog::ApplyParams(TDraftingState& D) const
{
  D.ParStrih.SetTypStrih(static_cast<uint16_t>(Type));
  D.ParStrih.SetStepStrih(Step);
  D.ParStrih.SetNaklStrih(static_cast<int16_t>(Angle));
}

THatchStrokes HatchSample(int Type, double AngleDeg, double Step, int Width, int Height)
{
  // The strokes are computed here, not drawn: the services are not asked.
  TEditorContext c(EmptyDraftServices());
  // The local context has to be current before the frame is built, and stays so until the strokes
  // are computed.
  TEditorScope scope(c);
  c.NotDraw = true;
  TOblBufer frame(ScratchLayerNumber);
  // The sample's outline is a rectangle set in by 2 from the edges; scale 1 below keeps Step and
  // the pattern lengths in the same units as Width and Height.
  AddRectangle(frame, {}, LineTypeHidden, {2, 2}, {double(Width - 2), double(Height - 2)});
  return HatchStrokes(Type, AngleDeg, frame, Step, 1);
}
