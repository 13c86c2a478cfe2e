/*
 * Draws annotation signs from lines, circles and texts: framed texts on leaders, marks of several
 * cells, section lines with arrows and letters, shelf signs, roughness signs and small marks. The
 * step functions gather their input from the editor, namely the points of ShapeList2D, the texts
 * of the dimension primitives and the points in KomPnt, and pass it to the drawing functions. With
 * Build false the same lines are drawn as a preview, while texts are left out or shown as boxes.
 * Sizes go through Mm, whereas text widths from Width are already in drawing units.
 */
#include "draftcmds/signs/FramedSigns.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/signs/SignSupport.h"
#include "persistence/Variant.h"
#include "services/NumberText.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace SignSupport;

namespace {

constexpr double Pi = std::numbers::pi;
// A direction component smaller than this counts as zero when a box is placed.
constexpr double Eps = 0.001;

const std::string& Slot(const TEditorContext& Ctx, int I)
{
  const TDimBuilderState& d = Ctx.Dim;
  const Primitiv* slots[] = {&d.PrimitivTek, &d.PrimitivExt1, &d.PrimitivExt2, &d.PrimitivText1, &d.PrimitivText2};
  return slots[I]->tt.txt;
}

// The shape list counts from 1, the result from 0. Without a shape list the result is empty, and
// callers must allow for that.
std::vector<Pnt> Grips(const TEditorContext& Ctx)
{
  std::vector<Pnt> g;
  if (const TShapeList* s = ModelOf(Ctx).ShapeList2D.get())
    for (int i = 1; i <= s->Count(); ++i)
      g.push_back(s->Point(i));
  return g;
}

// The cell (or frame) length of a text of width W, and the text's offset in it.
double CellLength(const TEditorContext& Ctx, double W)
{
  // Both branches meet at 6 mm, where the length is 10 and the padding 2, so a growing text makes
  // no jump. A text of 4 mm gets a 10 mm cell with 3 mm on each side; one of 8 mm gets 12 mm with
  // 2 mm on each side.
  return W < Mm(Ctx, 6) ? Mm(Ctx, 10) : W + Mm(Ctx, 4);
}

double CellPad(const TEditorContext& Ctx, double W)
{
  return W < Mm(Ctx, 6) ? (Mm(Ctx, 10) - W) / 2 : Mm(Ctx, 2);
}

// DX and DY give the direction in which the leader arrives, and the box continues it away from P.
// A vertical leader meets the middle of the box's bottom or top edge, a slanting one meets a
// corner, and a level one meets a side.
void FramedBox(const TEditorContext& Ctx, bool Build, const Pnt& P, const std::string& S, double DX, double DY,
               double WidthFactor)
{
  const double h = H(Ctx);
  const double w = Width(Ctx, S, -1, WidthFactor);
  const double width = CellLength(Ctx, w);
  const double pad = CellPad(Ctx, w);
  const double height = Mm(Ctx, h + 5);
  double x = P.xp;
  double y = P.yp;
  if (std::abs(DX) < Eps) {
    x -= width / 2;
    if (DY < 0)
      y -= height;
  } else if (std::abs(DY) >= Eps) {
    if (DX < 0)
      x -= width;
    if (DY < 0)
      y -= height;
  } else {
    // On a level leader the box reaches h below P and 5 mm above it; at h = 5 the leader meets the
    // middle of the 10 mm side.
    y -= Mm(Ctx, h);
    if (DX < 0)
      x -= width;
  }
  if (Build)
    Text(Ctx, S, {x + pad, y + Mm(Ctx, 2.5)}, 0, -1, WidthFactor);
  const Pnt c[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
  for (int i = 0; i < 4; ++i)
    Line(Ctx, Build, c[i], c[(i + 1) % 4]);
}

// A leader polyline through the first Count + 1 points, the first segment starting
// with FirstStyle; gives the last segment (none: the degenerate one at the start).
LIN LeaderPolyline(const TEditorContext& Ctx, bool Build, const std::vector<Pnt>& G, int Count, uint16_t FirstStyle,
                   bool& Any)
{
  LIN last{};
  Any = false;
  // Count is the number of segments wanted; the second condition stops early when there are too
  // few points.
  for (int i = 0; i < Count && i + 1 < int(G.size()); ++i) {
    Line(Ctx, Build, G[size_t(i)], G[size_t(i) + 1], ThinLine, i == 0 ? FirstStyle : NoEnd, NoEnd);
    last = {G[size_t(i)], G[size_t(i) + 1]};
    Any = true;
  }
  return last;
}

// Texts with these prefixes are drawn at 0.7 of the height in a row of cells.
bool SmallText(const std::string& S)
{
  return S.rfind("&2&", 0) == 0 || S.rfind("&3&", 0) == 0;
}

void RoughnessText(const TEditorContext& Ctx, bool Build, const std::string& S, const Pnt& At, double Angle)
{
  if (Build)
    Text(Ctx, S, At, Angle);
  else
    SignSupport::TextBox(Ctx, S, At, Angle);
}

} // namespace

void BuildTextBoxSign(TEditorContext& Ctx, const Pnt& P, const std::string& Text, double DX, double DY)
{
  TEditorScope scope(Ctx);
  FramedBox(Ctx, true, P, Text, DX, DY, 1.0);
}

// The box takes its side from the last segment's direction, not from its length, so a made-up
// segment serves as well as a real one.
void DrawTextBoxStep(TEditorContext& Ctx, bool Build, const Pnt& P, const LIN& LastSegment)
{
  TEditorScope scope(Ctx);
  FramedBox(Ctx, Build, P, Slot(Ctx, 0), LastSegment.pl2.xp - LastSegment.pl1.xp,
            LastSegment.pl2.yp - LastSegment.pl1.yp, Narrowing());
}

void DrawBoxLeaderStep(TEditorContext& Ctx, bool Build, int Kind)
{
  TEditorScope scope(Ctx);
  const std::vector<Pnt> g = Grips(Ctx);
  if (g.empty())
    return;
  // Number of leader segments. Four grips give three segments while the text is still empty; once
  // there is a text the last grip is left out, giving two. The box hangs on the grip where the
  // leader ends.
  const int n = std::max(0, int(g.size()) - (Slot(Ctx, 0).empty() ? 1 : 2));
  bool any = false;
  LIN last = LeaderPolyline(Ctx, Build, g, n, Kind == 20 ? OpenEnd : ArrowEnd, any);
  // With no segment to follow, a slanting direction is made up, which puts the box up and to the
  // right of the point.
  if (!any)
    last = {{0, 0}, {1, 1}};
  DrawTextBoxStep(Ctx, Build, g[size_t(std::min(n, int(g.size()) - 1))], last);
}

// The sign of Kind carries the mode: positive builds, negative previews the same kind. Absolute
// kinds up to 26 lay the cells in a row, higher ones in a column with the texts turned to read
// upwards. Empty texts take no cell, and with none left nothing is drawn.
void BuildMarkSign(TEditorContext& Ctx, int Kind, const Pnt& P, const std::string& S1, double DX, double DY,
                   const std::string& S2, const std::string& S3, const std::string& S4)
{
  TEditorScope scope(Ctx);
  const bool build = Kind > 0;
  const int kind = std::abs(Kind);
  const double h = H(Ctx);
  std::vector<std::pair<std::string, double>> cells;
  double total = 0;
  for (const std::string* s : {&S1, &S2, &S3, &S4})
    if (!s->empty()) {
      const double w = Width(Ctx, *s);
      cells.emplace_back(*s, w);
      total += CellLength(Ctx, w);
    }
  if (cells.empty())
    return;
  const double t = Mm(Ctx, h + 5);
  double x = P.xp;
  double y = P.yp;
  if (kind <= 26) {
    if (DX < 0)
      x -= total;
    if (DY < 0)
      y -= t;
    // The near edge is drawn here and each cell then draws only its far edge, so neighbours share
    // one line. Texts of 4 and 8 mm give cells of 10 and 12 mm, with lines at 0, 10 and 22 mm.
    Line(Ctx, build, {x, y}, {x, y + t});
    double at = x;
    for (const auto& [s, w] : cells) {
      if (build)
        Text(Ctx, s, {at + CellPad(Ctx, w), y + Mm(Ctx, 2.5)}, 0, SmallText(s) ? 0.7 * h : h);
      at += CellLength(Ctx, w);
      Line(Ctx, build, {at, y}, {at, y + t});
    }
    Line(Ctx, build, {x, y}, {x + total, y});
    Line(Ctx, build, {x + total, y + t}, {x, y + t});
  } else {
    // In a column x is the right edge. Moving it by t for DX >= 0 puts the left edge on P;
    // otherwise the right edge stays on P.
    if (DX >= 0)
      x += t;
    if (DY < 0)
      y -= total;
    const double left = x - t;
    Line(Ctx, build, {x, y}, {left, y});
    double at = y;
    for (const auto& [s, w] : cells) {
      if (build)
        Text(Ctx, s, {x - Mm(Ctx, 2.5), at + CellPad(Ctx, w)}, Pi / 2, h);
      at += CellLength(Ctx, w);
      Line(Ctx, build, {x, at}, {left, at});
    }
    Line(Ctx, build, {x, y}, {x, y + total});
    Line(Ctx, build, {left, y + total}, {left, y});
  }
}

void DrawMarkLeaderStep(TEditorContext& Ctx, bool Build, int Kind)
{
  TEditorScope scope(Ctx);
  const std::vector<Pnt> g = Grips(Ctx);
  if (g.empty())
    return;
  // One segment fewer than for the framed box: five grips give three segments without a text and
  // two with one.
  const int n = std::max(0, int(g.size()) - (Slot(Ctx, 0).empty() ? 2 : 3));
  uint16_t first = NoEnd;
  if (Kind == 24 || Kind == 28)
    first = OpenEnd;
  else if (Kind == 25 || Kind == 29)
    first = ArrowEnd;
  bool any = false;
  LeaderPolyline(Ctx, Build, g, n, first, any);
  // The side of the mark comes from the command's points 1 and 2, not from the leader's last
  // segment as for the framed box.
  const Pnt d = Ctx.KomPnt[2] - Ctx.KomPnt[1];
  BuildMarkSign(Ctx, Build ? Kind : -Kind, g[size_t(std::min(n, int(g.size()) - 1))], Slot(Ctx, 0), d.xp, d.yp,
                Slot(Ctx, 1), Slot(Ctx, 2), Slot(Ctx, 3));
}

// Writes one line from left to right, moving the point at past each part: the letter at double
// height, the scale, the sign of rotation, the bracketed text. Empty texts are skipped, and line
// breaks are removed first so that the line stays whole.
TSpecznak& BuildSectionMark(TEditorContext& Ctx, TOblBufer& Bufer, const Pnt& P, const std::string& Bracketed,
                            double Scale, const std::string& Letter, bool Rotated)
{
  TEditorScope scope(Ctx);
  auto plain = [](std::string S) {
    std::erase_if(S, [](char C) { return C == '\r' || C == '\n'; });
    return S;
  };
  const std::string letter = plain(Letter);
  const std::string bracketed = plain(Bracketed);
  TSpecznak* made = nullptr;
  TOblBufer* inner = nullptr;
  {
    auto sign = NewSpecznak(Bufer, 34, P);
    // Both pointers are taken out because sign itself ends with the block, while the function
    // still needs the element and its buffer.
    made = &sign.Made();
    inner = &sign.Target();
    Pnt at = P;
    double h = H(Ctx);
    if (!letter.empty()) {
      // The width must be measured while the height is doubled, or the scale would run into the
      // letter. At h = 5 the letter is 10 mm high and a 4 mm gap follows; then the height goes
      // back to h.
      Ctx.ParRaz80.htxtrn = 2 * h;
      Text(Ctx, letter, at, 0);
      at.xp += Width(Ctx, letter) + Mm(Ctx, 0.8 * h);
      Ctx.ParRaz80.htxtrn = h;
    }
    std::string scale = FloatToStr(Scale);
    // The number is written with the decimal separator of the settings: 2.5 becomes 2,5 where that
    // is a comma.
    std::replace(scale.begin(), scale.end(), '.', FormatSettings().DecimalSeparator);
    Text(Ctx, scale, at, 0);
    at.xp += Width(Ctx, scale) + Mm(Ctx, 0.4 * h);
    if (Rotated) {
      at.xp += Mm(Ctx, 0.4 * h);
      const double r = Mm(Ctx, 0.8 * h);
      const Pnt centre{at.xp + r, at.yp + r};
      Circle(Ctx, true, centre, r, ThickLine);
      // Each stroke of the arrowhead is 0.6 h long, since e is its share along either axis. At h =
      // 5 the circle has a radius of 4 mm, the strokes are 3 mm, and the next text starts 2 mm
      // past the circle.
      const double e = Mm(Ctx, 0.3 * std::sqrt(2.0) * h);
      const Pnt from{at.xp, at.yp + r};
      Line(Ctx, true, from, from + Pnt{e, e}, ThickLine);
      Line(Ctx, true, from, from + Pnt{-e, e}, ThickLine);
      at.xp = centre.xp + Mm(Ctx, 1.2 * h);
    }
    if (!bracketed.empty())
      Text(Ctx, "(" + bracketed + ")", at, 0);
  }
  // OblWrite is left on the sign's inner buffer, not on Bufer; a caller that goes on drawing has
  // to reckon with that.
  ModelOf(Ctx).OblWrite = inner;
  return *made;
}

// Draws a circle (kinds 35 and 36) or a triangle around C, a leader from PFar to its edge, and
// texts above and below the leader. A preview has the outline and the leader only.
void BuildShelfSign(TEditorContext& Ctx, int Kind, bool Build, const Pnt& PFar, const Pnt& C,
                    const std::string& MainText, const std::string& UpperText, const std::string& LowerText)
{
  TEditorScope scope(Ctx);
  double ang = PntAngle(C, PFar);
  int deg = AngleToDegrees(ang);
  // Steep leaders, from 91 to 119 and from 271 to 299 degrees, carry no texts. This is settled by
  // the direction from C, before a triangle's corner replaces it below.
  const bool leaderTexts = !((deg > 90 && deg < 120) || (deg > 270 && deg < 300));
  double wf = 1;
  const uint16_t farStyle = Kind == 35 || Kind == 37 ? ArrowEnd : DotEnd;
  Pnt anchor = C;
  double mainX = 0;
  double mainY = 0;
  const bool main = Build && !MainText.empty();
  // Centres the text on C and narrows it if it is too wide: with a width of 12 and 6 available, wf
  // becomes 0.5 and the text starts 3 to the left of C.
  auto fitMain = [&](double Available) {
    const double w = Width(Ctx, MainText);
    mainX = C.xp - std::min(w, Available) / 2;
    if (w > Available)
      wf = Available / w;
  };
  if (Kind == 35 || Kind == 36) {
    Circle(Ctx, Build, C, Mm(Ctx, 5), ThickLine);
    if (main) {
      // A text higher than the circle holds is brought down for good.
      if (Ctx.ParRaz80.htxtrn > 10)
        Ctx.ParRaz80.htxtrn = 5;
      const double h = H(Ctx);
      fitMain(Mm(Ctx, 2 * std::sqrt(std::max(0.0, 56.25 - h * h / 4)) - 4));
      mainY = C.yp - Mm(Ctx, h / 2);
    }
    anchor = C + Mm(Ctx, 5) * U(ang);
  } else {
    // An equilateral triangle with sides of 15 mm and its centre at C.
    const Pnt apex{C.xp, C.yp + Mm(Ctx, 8.6)};
    const Pnt right{C.xp + Mm(Ctx, 7.5), C.yp - Mm(Ctx, 4.39)};
    const Pnt left{C.xp - Mm(Ctx, 7.5), C.yp - Mm(Ctx, 4.39)};
    Line(Ctx, Build, apex, right, ThickLine);
    Line(Ctx, Build, right, left, ThickLine);
    Line(Ctx, Build, left, apex, ThickLine);
    if (main) {
      // The text stands 2 mm above the base, and 0.5 / 0.866 is the width each side loses per unit
      // of height. Taken at h + 4 this leaves about 4.6 mm for h = 5.
      fitMain(Mm(Ctx, 2 * (7.5 - (H(Ctx) + 4) * 0.5 / 0.866)));
      mainY = left.yp + Mm(Ctx, 2);
    }
    anchor = apex;
    double best = PntDistance(apex, PFar);
    // The leader goes to the corner nearest PFar; on a tie the earlier one stays, the apex first.
    // The angle is then taken anew from that corner.
    for (const Pnt& v : {right, left})
      if (const double d = PntDistance(v, PFar); d < best) {
        best = d;
        anchor = v;
      }
    ang = PntAngle(anchor, PFar);
    deg = AngleToDegrees(ang);
  }
  if (main)
    Text(Ctx, MainText, {mainX, mainY}, 0, -1, wf);
  Line(Ctx, Build, PFar, anchor, ThinLine, farStyle, NoEnd);
  if (!Build || !leaderTexts)
    return;
  const double wl = std::max(Width(Ctx, UpperText), Width(Ctx, LowerText));
  double g = Mm(Ctx, 5);
  double ta = ang;
  // A leader pointing left would turn its texts upside down, so they are turned by half a circle
  // and start farther out by the wider text's width. With a width of 20 mm and a leader at 180
  // degrees they start 25 mm from the anchor and the wider one ends 5 mm from it.
  if (!((deg >= 0 && deg <= 90) || (deg >= 270 && deg <= 360))) {
    g += wl;
    ta = ang + Pi;
  }
  ta = NormAngle(ta);
  const Pnt l = anchor + g * U(ang);
  Text(Ctx, UpperText, l + Mm(Ctx, 2) * U(ta + Pi / 2), ta);
  Text(Ctx, LowerText, l + Mm(Ctx, H(Ctx) + 2) * U(ta + 1.5 * Pi), ta);
}

void BuildViewArrowSign(TEditorContext& Ctx, bool Build, const Pnt& P, const std::string& Text, double Angle)
{
  TEditorScope scope(Ctx);
  Line(Ctx, Build, P, P + Mm(Ctx, 15) * U(Angle), ThickLine, NoEnd, ArrowEnd);
  std::string s = Text;
  // Only a leading Latin small letter is raised; other first characters stay as they are.
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
    s[0] = char(s[0] - 'a' + 'A');
  const int deg = AngleToDegrees(Angle);
  const Pnt c5 = Mm(Ctx, 5) * U(Angle);
  const Pnt np = Mm(Ctx, 2) * U(Angle + Pi / 2);
  const Pnt nm = Mm(Ctx, 2) * U(Angle - Pi / 2);
  const Pnt ch = Mm(Ctx, H(Ctx)) * U(Angle);
  const Pnt w{Width(Ctx, s), 0};
  // The text always lies level, so its lower-left corner is chosen by the arrow's sector of about
  // 45 degrees to keep it clear of the shaft. Subtracting w makes the text end at the point
  // instead of starting there. At 90 degrees it ends 2 mm left of the arrow with its base level
  // with P; at 270 degrees ch lowers it by its height, so that its top is level with P.
  Pnt at;
  if (deg <= 44)
    at = P + c5 + np - w;
  else if (deg <= 90)
    at = P + np - w;
  else if (deg <= 135)
    at = P + nm;
  else if (deg <= 180)
    at = P + c5 + nm;
  else if (deg <= 225)
    at = P + nm - w;
  else if (deg <= 270)
    at = P + nm + ch - w;
  else if (deg <= 315)
    at = P + np + ch;
  else
    at = P + np;
  if (Build)
    SignSupport::Text(Ctx, s, at, 0);
  else
    SignSupport::TextBox(Ctx, s, at, 0);
}

// Puts the letter beside the arrow from G to H, three quarters of the way along, on the side where
// the stroke's outer end F lies.
void PlaceSectionLetter(TEditorContext& Ctx, const Pnt& G, const Pnt& H, const Pnt& F, const std::string& Letter,
                        double StrokeAngle)
{
  TEditorScope scope(Ctx);
  const double wf = Narrowing();
  const double w = Width(Ctx, Letter, -1, wf);
  // The parameter H hides the function of that name, hence the qualified call.
  const double h = Mm(Ctx, SignSupport::H(Ctx));
  const Pnt q = G + 0.75 * (H - G);
  const double s = NormAngle(StrokeAngle);
  const double cx = std::abs(Mm(Ctx, 1.3 * std::cos(s)));
  const double cy = std::abs(Mm(Ctx, 1.3 * std::sin(s)));
  const bool up = F.yp > G.yp;
  Pnt at;
  // Directions within 0.05 radian of an axis count as level or upright. Beside a level stroke the
  // letter is centred in height, beside an upright one in width, each 1 mm clear. A stroke and its
  // opposite give the same case, so the stroke's sense does not matter.
  if (s < 0.05 || (s >= 3.0916 && s <= 3.1916) || s > 6.2332)
    at = {F.xp > G.xp ? q.xp + Mm(Ctx, 1) : q.xp - w - Mm(Ctx, 1), q.yp - h / 2};
  else if ((s >= 1.5208 && s <= 1.6208) || (s >= 4.6624 && s <= 4.7624))
    at = {q.xp - w / 2, up ? q.yp + Mm(Ctx, 1) : q.yp - h - Mm(Ctx, 1)};
  else if ((s > 0 && s < Pi / 2) || (s > Pi && s < 1.5 * Pi))
    at = up ? Pnt{q.xp + cx, q.yp + cy} : Pnt{q.xp - w - cx, q.yp - h - cy};
  else
    at = up ? Pnt{q.xp - w - cx, q.yp + cx} : Pnt{q.xp + cx, q.yp - h - cy};
  Text(Ctx, Letter, at, 0, -1, wf);
}

TSpecznak& BuildLetterMark(TEditorContext& Ctx, TOblBufer& Bufer, const Pnt& P, const std::string& Letter,
                           double HalfLength, double Angle)
{
  TEditorScope scope(Ctx);
  const double e = NormAngle(Angle + Pi / 2);
  const double g = NormAngle(Angle - Pi / 2);
  // HalfLength is in drawing units, unlike the lengths in Mm. With one unit a millimetre and a
  // half length of 40, the strokes run from 42 to 52 on both sides of P and the arrows sit at 49.
  const double c = HalfLength + Mm(Ctx, 2);
  const Pnt e1 = P + c * U(e);
  const Pnt f1 = e1 + Mm(Ctx, 10) * U(e);
  const Pnt e2 = P + c * U(g);
  const Pnt f2 = e2 + Mm(Ctx, 10) * U(g);
  const Pnt g1 = f1 - Mm(Ctx, 3) * U(e);
  const Pnt g2 = f2 - Mm(Ctx, 3) * U(g);
  TSpecznak* made = nullptr;
  TOblBufer* inner = nullptr;
  {
    auto sign = NewSpecznak(Bufer, 40, g2);
    made = &sign.Made();
    inner = &sign.Target();
    Line(Ctx, true, e1, f1, SectionLine);
    Line(Ctx, true, e2, f2, SectionLine);
    for (const auto& [at, f] : {std::pair{g1, f1}, std::pair{g2, f2}}) {
      // The head is at the first point, so the shaft is laid backwards and the arrow points along
      // Angle.
      const Pnt end = at + Mm(Ctx, 15) * U(Angle + Pi);
      Line(Ctx, true, at, end, ThickLine, ArrowEnd, NoEnd);
      PlaceSectionLetter(Ctx, at, end, f, Letter, e);
    }
  }
  ModelOf(Ctx).OblWrite = inner;
  return *made;
}

// The arrows have their heads on the line's end points and their shafts on the side where V lies.
void BuildSectionArrows(TEditorContext& Ctx, bool Build, const LIN& LastStroke, const LIN& FirstStroke,
                        const std::string& Letter, double FirstAngle, double LastAngle, const Pnt& V1, const Pnt& Vn,
                        const Pnt& V)
{
  TEditorScope scope(Ctx);
  Pnt foot;
  ProjectPntOnLin(LastStroke, V, foot);
  const double d = PntAngle(foot, V);
  auto arrow = [&](const Pnt& From, double Dir, const Pnt& Outer, double StrokeAngle) {
    const Pnt end = From + Mm(Ctx, 15) * U(Dir);
    Line(Ctx, Build, From, end, ThickLine, ArrowEnd, NoEnd);
    if (Build)
      PlaceSectionLetter(Ctx, From, end, Outer, Letter, StrokeAngle);
  };
  arrow(Vn, d, LastStroke.pl2, LastAngle);
  // The first arrow is turned from its segment as the last one is from its own, so both look to
  // the same side of a bent line. With a first segment at 0, a last one at 90 and d at 180
  // degrees, it goes to 90.
  arrow(V1, FirstAngle + (d - LastAngle), FirstStroke.pl1, FirstAngle);
}

// Marks only the ends and corners of the line, not its whole length. At the two outer ends a
// stroke reaches 3 mm out and 7 mm in, at a corner 5 mm along either segment. A single segment of
// 100 mm gets strokes from -3 to 7 and from 93 to 103. Fewer than two points draw nothing.
void BuildSectionLine(TEditorContext& Ctx, bool Build, const std::vector<Pnt>& V, const Pnt& Side,
                      const std::string& Letter)
{
  TEditorScope scope(Ctx);
  const size_t n = V.size();
  if (n < 2)
    return;
  LIN first{}, last{};
  for (size_t i = 0; i + 1 < n; ++i) {
    const double a = PntAngle(V[i], V[i + 1]);
    const Pnt t = U(a);
    const bool isFirst = i == 0;
    const bool isLast = i + 2 == n;
    const Pnt from = isFirst ? V[i] - Mm(Ctx, 3) * t : V[i];
    const LIN s1{from, V[i] + Mm(Ctx, isFirst ? 7 : 5) * t};
    Line(Ctx, Build, s1.pl1, s1.pl2, SignSupport::SectionLine);
    const Pnt to = isLast ? V[i + 1] + Mm(Ctx, 3) * t : V[i + 1];
    const LIN s2{V[i + 1] - Mm(Ctx, isLast ? 7 : 5) * t, to};
    // Drawn from its outer end inwards, while s2 itself keeps the segment's direction: the arrows
    // take its pl2 as the outer end.
    Line(Ctx, Build, s2.pl2, s2.pl1, SignSupport::SectionLine);
    if (isFirst)
      first = s1;
    if (isLast)
      last = s2;
  }
  BuildSectionArrows(Ctx, Build, last, first, Letter, PntAngle(V[0], V[1]), PntAngle(V[n - 2], V[n - 1]), V[0],
                     V[n - 1], Side);
}

// The last grip tells the side the arrows stand on and the others are the line's points, so at
// least three are needed.
void BuildSectionLineFromGrips(TEditorContext& Ctx, bool Build)
{
  std::vector<Pnt> g = Grips(Ctx);
  if (g.size() < 3)
    return;
  const Pnt side = g.back();
  g.pop_back();
  BuildSectionLine(Ctx, Build, g, side, Slot(Ctx, 0));
}

// While the line is being entered the side comes from the command's point 3. Once the letter is
// set, the last two grips no longer count as points of the line.
void BuildSectionLineStep(TEditorContext& Ctx, bool Build)
{
  std::vector<Pnt> g = Grips(Ctx);
  if (!Slot(Ctx, 0).empty() && g.size() >= 2)
    g.resize(g.size() - 2);
  BuildSectionLine(Ctx, Build, g, Ctx.KomPnt[3], Slot(Ctx, 0));
}

// Turns P in place, counter-clockwise for a positive angle in radians. The offset d is taken
// first, so both new coordinates come from the old ones.
void RotatePntAbout(Pnt& P, const Pnt& C, double Angle)
{
  const Pnt d = P - C;
  P = C + Pnt{d.xp * std::cos(Angle) - d.yp * std::sin(Angle), d.xp * std::sin(Angle) + d.yp * std::cos(Angle)};
}

void BuildRoughnessSign(TEditorContext& Ctx, int Kind, bool Build, const Pnt& P, double SurfaceAngle, const Pnt& Q,
                        const std::string& MainText, const std::string& UpperText, const std::string& LowerText,
                        bool DrawLines, const LIN& Line1, const LIN& Line2)
{
  TEditorScope scope(Ctx);
  Pnt f;
  // Q only chooses the side: the sign stands on P at right angles to the surface, towards the
  // foot-to-Q direction.
  ProjectPntOnLin(LIN{P, P + U(SurfaceAngle)}, Q, f);
  const double ang = PntAngle(f, Q);
  const Pnt n = U(ang);
  const double h = H(Ctx);
  const double w9 = Width(Ctx, MainText);
  const double wsh = std::max(Width(Ctx, UpperText), Width(Ctx, LowerText));
  double b9, a9, b, a8, a7, ta, t9;
  // When the sign points downwards or straight right, the texts are turned round to stay readable
  // and their offsets swap sides, so the upper text remains above the shelf. b then includes the
  // text width because the texts read back towards the leg.
  if (ang <= 0 || ang > Pi) {
    b9 = Mm(Ctx, 5);
    a9 = Mm(Ctx, h + 2);
    b = Mm(Ctx, 1) + wsh;
    a8 = -Mm(Ctx, 2);
    a7 = Mm(Ctx, h + 2);
    ta = ang + Pi / 2;
    t9 = ang - Pi / 2;
  } else {
    // Makes the text end 4 mm past the short leg's tip: one 12 mm wide starts 8 mm before it.
    b9 = w9 - Mm(Ctx, 4);
    a9 = Mm(Ctx, 2);
    b = Mm(Ctx, 1);
    a8 = Mm(Ctx, 2);
    a7 = -Mm(Ctx, h + 2);
    ta = ang - Pi / 2;
    if (ta < 0)
      ta += 2 * Pi;
    t9 = ang + Pi / 2;
  }
  ta = NormAngle(ta);
  if (DrawLines) {
    Line(Ctx, Build, Line1.pl1, Line1.pl2);
    Line(Ctx, Build, Line2.pl1, Line2.pl2);
  }
  const double deg30 = Pi / 6;
  // Legs 30 degrees to either side of the normal; dividing by 1.732 makes their heights exactly 5
  // and 10 mm.
  const Pnt v1 = P + Mm(Ctx, 10 / 1.732) * U(ang + deg30);
  const Pnt v2 = P + Mm(Ctx, 20 / 1.732) * U(ang - deg30);
  Line(Ctx, Build, P, v1);
  Line(Ctx, Build, P, v2);
  RoughnessText(Ctx, Build, MainText, v1 + b9 * U(t9) + a9 * n, ta);
  const Pnt down = U(ang - Pi / 2);
  if (!UpperText.empty() || !LowerText.empty())
    Line(Ctx, Build, v2, v2 + (Mm(Ctx, 1) + wsh) * down);
  RoughnessText(Ctx, Build, UpperText, v2 + b * down + a8 * n, ta);
  RoughnessText(Ctx, Build, LowerText, v2 + b * down + a7 * n, ta);
  // The bar is as long as the short leg and ends on the long one, closing an equilateral triangle.
  if (Kind == 42 || Kind == 45)
    Line(Ctx, Build, v1, v1 + Mm(Ctx, 10 / 1.732) * down);
  // A centre 4 mm up and a radius of 2 mm make the circle touch both legs.
  if (Kind == 43 || Kind == 46)
    Circle(Ctx, Build, P + Mm(Ctx, 4) * n, Mm(Ctx, 2));
  if (Kind >= 44 && Kind <= 46)
    Circle(Ctx, Build, v2, Mm(Ctx, 2));
}

// Kind 48 is a cross with arms of 5 mm, and the result tells of its second line only; other kinds
// give a small circle.
bool BuildPointMark(TEditorContext& Ctx, int Kind, const Pnt& P)
{
  TEditorScope scope(Ctx);
  if (Kind == 48) {
    Line(Ctx, true, {P.xp + Mm(Ctx, 5), P.yp}, {P.xp - Mm(Ctx, 5), P.yp});
    return Line(Ctx, true, {P.xp, P.yp + Mm(Ctx, 5)}, {P.xp, P.yp - Mm(Ctx, 5)});
  }
  return Circle(Ctx, true, P, Mm(Ctx, 0.5));
}

void BuildDirectionArrow(TEditorContext& Ctx, int Kind, const Pnt& P, double Angle)
{
  TEditorScope scope(Ctx);
  const Pnt a1 = P + Mm(Ctx, 10) * U(Angle);
  Line(Ctx, true, P, a1);
  // Both kinds reach 24.33 mm from P: 10 + 14.33 with an open end, or 10 + 4.33 for the triangle +
  // 10. Other kinds leave just the first 10 mm.
  if (Kind == 50) {
    Line(Ctx, true, a1, a1 + Mm(Ctx, 14.33) * U(Angle), ThinLine, OpenEnd, NoEnd);
  } else if (Kind == 51) {
    const Pnt b1 = a1 + Mm(Ctx, 2.5) * U(Angle - Pi / 2);
    const Pnt b2 = a1 + Mm(Ctx, 2.5) * U(Angle + Pi / 2);
    const Pnt t = a1 + Mm(Ctx, 4.33) * U(Angle);
    Line(Ctx, true, b1, b2);
    Line(Ctx, true, b2, t);
    Line(Ctx, true, t, b1);
    Line(Ctx, true, t, t + Mm(Ctx, 10) * U(Angle));
  }
}

// The circle's radius is the text height and does not grow with the text, which is centred on the
// first grip at its full width.
void BuildCircledText(TEditorContext& Ctx, bool Build, const std::string& Text)
{
  TEditorScope scope(Ctx);
  const std::vector<Pnt> g = Grips(Ctx);
  if (g.empty())
    return;
  const Pnt p = g[0];
  const double h = H(Ctx);
  Circle(Ctx, Build, p, Mm(Ctx, h), ThickLine);
  const Pnt at{p.xp - Width(Ctx, Text) / 2, p.yp - Mm(Ctx, h / 2)};
  if (Build)
    SignSupport::Text(Ctx, Text, at, 0);
  else
    SignSupport::TextBox(Ctx, Text, at, 0);
}
