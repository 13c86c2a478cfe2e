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
#include "settings/MvrParams.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace SignSupport;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Eps = 0.001;

double Narrowing()
{
  TMvrParams* p = MvrParams();
  return p ? p->Text().Suzhenie : 1.0;
}

double Norm(double A)
{
  A = std::fmod(A, 2 * Pi);
  return A < 0 ? A + 2 * Pi : A;
}

const std::string& Slot(int I)
{
  TDimBuilderState& d = Editor().Dim;
  const Primitiv* slots[] = {&d.PrimitivTek, &d.PrimitivExt1, &d.PrimitivExt2, &d.PrimitivText1, &d.PrimitivText2};
  return slots[I]->tt.txt;
}

std::vector<Pnt> Grips()
{
  std::vector<Pnt> g;
  if (const TShapeList* s = Model().ShapeList2D.get())
    for (int i = 1; i <= s->Count(); ++i)
      g.push_back(s->Point(i));
  return g;
}

// The cell (or frame) length of a text of width W, and the text's offset in it.
double CellLength(double W)
{
  return W < Mm(6) ? Mm(10) : W + Mm(4);
}

double CellPad(double W)
{
  return W < Mm(6) ? (Mm(10) - W) / 2 : Mm(2);
}

void FramedBox(bool Build, const Pnt& P, const std::string& S, double DX, double DY, double WidthFactor)
{
  const double h = H();
  const double w = Width(S, -1, WidthFactor);
  const double width = CellLength(w);
  const double pad = CellPad(w);
  const double height = Mm(h + 5);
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
    y -= Mm(h);
    if (DX < 0)
      x -= width;
  }
  if (Build)
    Text(S, {x + pad, y + Mm(2.5)}, 0, -1, WidthFactor);
  const Pnt c[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
  for (int i = 0; i < 4; ++i)
    Line(Build, c[i], c[(i + 1) % 4]);
}

// A leader polyline through the first Count + 1 points, the first segment starting
// with FirstStyle; gives the last segment (none: the degenerate one at the start).
LIN LeaderPolyline(bool Build, const std::vector<Pnt>& G, int Count, uint16_t FirstStyle, bool& Any)
{
  LIN last{};
  Any = false;
  for (int i = 0; i < Count && i + 1 < int(G.size()); ++i) {
    Line(Build, G[size_t(i)], G[size_t(i) + 1], ThinLine, i == 0 ? FirstStyle : NoEnd, NoEnd);
    last = {G[size_t(i)], G[size_t(i) + 1]};
    Any = true;
  }
  return last;
}

bool SmallText(const std::string& S)
{
  return S.rfind("&2&", 0) == 0 || S.rfind("&3&", 0) == 0;
}

void RoughnessText(bool Build, const std::string& S, const Pnt& At, double Angle)
{
  if (Build)
    Text(S, At, Angle);
  else
    SignSupport::TextBox(S, At, Angle);
}

} // namespace

void BuildTextBoxSign(const Pnt& P, const std::string& Text, double DX, double DY)
{
  FramedBox(true, P, Text, DX, DY, 1.0);
}

void DrawTextBoxStep(bool Build, const Pnt& P, const LIN& LastSegment)
{
  FramedBox(Build, P, Slot(0), LastSegment.pl2.xp - LastSegment.pl1.xp, LastSegment.pl2.yp - LastSegment.pl1.yp,
          Narrowing());
}

void DrawBoxLeaderStep(bool Build, int Kind)
{
  const std::vector<Pnt> g = Grips();
  if (g.empty())
    return;
  const int n = std::max(0, int(g.size()) - (Slot(0).empty() ? 1 : 2));
  bool any = false;
  LIN last = LeaderPolyline(Build, g, n, Kind == 20 ? OpenEnd : ArrowEnd, any);
  if (!any)
    last = {{0, 0}, {1, 1}};
  DrawTextBoxStep(Build, g[size_t(std::min(n, int(g.size()) - 1))], last);
}

void BuildMarkSign(int Kind, const Pnt& P, const std::string& S1, double DX, double DY, const std::string& S2,
                   const std::string& S3, const std::string& S4)
{
  const bool build = Kind > 0;
  const int kind = std::abs(Kind);
  const double h = H();
  std::vector<std::pair<std::string, double>> cells;
  double total = 0;
  for (const std::string* s : {&S1, &S2, &S3, &S4})
    if (!s->empty()) {
      const double w = Width(*s);
      cells.emplace_back(*s, w);
      total += CellLength(w);
    }
  if (cells.empty())
    return;
  const double t = Mm(h + 5);
  double x = P.xp;
  double y = P.yp;
  if (kind <= 26) {
    if (DX < 0)
      x -= total;
    if (DY < 0)
      y -= t;
    Line(build, {x, y}, {x, y + t});
    double at = x;
    for (const auto& [s, w] : cells) {
      if (build)
        Text(s, {at + CellPad(w), y + Mm(2.5)}, 0, SmallText(s) ? 0.7 * h : h);
      at += CellLength(w);
      Line(build, {at, y}, {at, y + t});
    }
    Line(build, {x, y}, {x + total, y});
    Line(build, {x + total, y + t}, {x, y + t});
  } else {
    if (DX >= 0)
      x += t;
    if (DY < 0)
      y -= total;
    const double left = x - t;
    Line(build, {x, y}, {left, y});
    double at = y;
    for (const auto& [s, w] : cells) {
      if (build)
        Text(s, {x - Mm(2.5), at + CellPad(w)}, Pi / 2, h);
      at += CellLength(w);
      Line(build, {x, at}, {left, at});
    }
    Line(build, {x, y}, {x, y + total});
    Line(build, {left, y + total}, {left, y});
  }
}

void DrawMarkLeaderStep(bool Build, int Kind)
{
  const std::vector<Pnt> g = Grips();
  if (g.empty())
    return;
  const int n = std::max(0, int(g.size()) - (Slot(0).empty() ? 2 : 3));
  uint16_t first = NoEnd;
  if (Kind == 24 || Kind == 28)
    first = OpenEnd;
  else if (Kind == 25 || Kind == 29)
    first = ArrowEnd;
  bool any = false;
  LeaderPolyline(Build, g, n, first, any);
  const TEditorContext& c = Editor();
  const Pnt d = c.KomPnt[2] - c.KomPnt[1];
  BuildMarkSign(Build ? Kind : -Kind, g[size_t(std::min(n, int(g.size()) - 1))], Slot(0), d.xp, d.yp, Slot(1),
                Slot(2), Slot(3));
}

TSpecznak& BuildSectionMark(TOblBufer& Bufer, const Pnt& P, const std::string& Bracketed, double Scale,
                            const std::string& Letter, bool Rotated)
{
  auto plain = [](std::string S) {
    std::erase_if(S, [](char C) { return C == '\r' || C == '\n'; });
    return S;
  };
  const std::string letter = plain(Letter);
  const std::string bracketed = plain(Bracketed);
  TEditorContext& c = Editor();
  TSpecznak* made = nullptr;
  TOblBufer* inner = nullptr;
  {
    auto sign = NewSpecznak(Bufer, 34, P);
    made = &sign.Made();
    inner = &sign.Target();
    Pnt at = P;
    double h = H();
    if (!letter.empty()) {
      c.ParRaz80.htxtrn = 2 * h;
      Text(letter, at, 0);
      at.xp += Width(letter) + Mm(0.8 * h);
      c.ParRaz80.htxtrn = h;
    }
    std::string scale = FloatToStr(Scale);
    std::replace(scale.begin(), scale.end(), '.', FormatSettings().DecimalSeparator);
    Text(scale, at, 0);
    at.xp += Width(scale) + Mm(0.4 * h);
    if (Rotated) {
      at.xp += Mm(0.4 * h);
      const double r = Mm(0.8 * h);
      const Pnt centre{at.xp + r, at.yp + r};
      Circle(true, centre, r, ThickLine);
      const double e = Mm(0.3 * std::sqrt(2.0) * h);
      const Pnt from{at.xp, at.yp + r};
      Line(true, from, from + Pnt{e, e}, ThickLine);
      Line(true, from, from + Pnt{-e, e}, ThickLine);
      at.xp = centre.xp + Mm(1.2 * h);
    }
    if (!bracketed.empty())
      Text("(" + bracketed + ")", at, 0);
  }
  Model().OblWrite = inner;
  return *made;
}

void BuildShelfSign(int Kind, bool Build, const Pnt& PFar, const Pnt& C, const std::string& MainText,
                    const std::string& UpperText, const std::string& LowerText)
{
  TEditorContext& c = Editor();
  double ang = PntAngle(C, PFar);
  int deg = AngleToDegrees(ang);
  const bool leaderTexts = !((deg > 90 && deg < 120) || (deg > 270 && deg < 300));
  double wf = 1;
  const uint16_t farStyle = Kind == 35 || Kind == 37 ? ArrowEnd : DotEnd;
  Pnt anchor = C;
  double mainX = 0;
  double mainY = 0;
  const bool main = Build && !MainText.empty();
  auto fitMain = [&](double Available) {
    const double w = Width(MainText);
    mainX = C.xp - std::min(w, Available) / 2;
    if (w > Available)
      wf = Available / w;
  };
  if (Kind == 35 || Kind == 36) {
    Circle(Build, C, Mm(5), ThickLine);
    if (main) {
      // A text higher than the circle holds is brought down for good.
      if (c.ParRaz80.htxtrn > 10)
        c.ParRaz80.htxtrn = 5;
      const double h = H();
      fitMain(Mm(2 * std::sqrt(std::max(0.0, 56.25 - h * h / 4)) - 4));
      mainY = C.yp - Mm(h / 2);
    }
    anchor = C + Mm(5) * U(ang);
  } else {
    const Pnt apex{C.xp, C.yp + Mm(8.6)};
    const Pnt right{C.xp + Mm(7.5), C.yp - Mm(4.39)};
    const Pnt left{C.xp - Mm(7.5), C.yp - Mm(4.39)};
    Line(Build, apex, right, ThickLine);
    Line(Build, right, left, ThickLine);
    Line(Build, left, apex, ThickLine);
    if (main) {
      fitMain(Mm(2 * (7.5 - (H() + 4) * 0.5 / 0.866)));
      mainY = left.yp + Mm(2);
    }
    anchor = apex;
    double best = PntDistance(apex, PFar);
    for (const Pnt& v : {right, left})
      if (const double d = PntDistance(v, PFar); d < best) {
        best = d;
        anchor = v;
      }
    ang = PntAngle(anchor, PFar);
    deg = AngleToDegrees(ang);
  }
  if (main)
    Text(MainText, {mainX, mainY}, 0, -1, wf);
  Line(Build, PFar, anchor, ThinLine, farStyle, NoEnd);
  if (!Build || !leaderTexts)
    return;
  const double wl = std::max(Width(UpperText), Width(LowerText));
  double g = Mm(5);
  double ta = ang;
  if (!((deg >= 0 && deg <= 90) || (deg >= 270 && deg <= 360))) {
    g += wl;
    ta = ang + Pi;
  }
  ta = Norm(ta);
  const Pnt l = anchor + g * U(ang);
  Text(UpperText, l + Mm(2) * U(ta + Pi / 2), ta);
  Text(LowerText, l + Mm(H() + 2) * U(ta + 1.5 * Pi), ta);
}

void BuildViewArrowSign(bool Build, const Pnt& P, const std::string& Text, double Angle)
{
  Line(Build, P, P + Mm(15) * U(Angle), ThickLine, NoEnd, ArrowEnd);
  std::string s = Text;
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
    s[0] = char(s[0] - 'a' + 'A');
  const int deg = AngleToDegrees(Angle);
  const Pnt c5 = Mm(5) * U(Angle);
  const Pnt np = Mm(2) * U(Angle + Pi / 2);
  const Pnt nm = Mm(2) * U(Angle - Pi / 2);
  const Pnt ch = Mm(H()) * U(Angle);
  const Pnt w{Width(s), 0};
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
    SignSupport::Text(s, at, 0);
  else
    SignSupport::TextBox(s, at, 0);
}

void PlaceSectionLetter(const Pnt& G, const Pnt& H, const Pnt& F, const std::string& Letter, double StrokeAngle)
{
  const double wf = Narrowing();
  const double w = Width(Letter, -1, wf);
  const double h = Mm(SignSupport::H());
  const Pnt q = G + 0.75 * (H - G);
  const double s = Norm(StrokeAngle);
  const double cx = std::abs(Mm(1.3 * std::cos(s)));
  const double cy = std::abs(Mm(1.3 * std::sin(s)));
  const bool up = F.yp > G.yp;
  Pnt at;
  if (s < 0.05 || (s >= 3.0916 && s <= 3.1916) || s > 6.2332)
    at = {F.xp > G.xp ? q.xp + Mm(1) : q.xp - w - Mm(1), q.yp - h / 2};
  else if ((s >= 1.5208 && s <= 1.6208) || (s >= 4.6624 && s <= 4.7624))
    at = {q.xp - w / 2, up ? q.yp + Mm(1) : q.yp - h - Mm(1)};
  else if ((s > 0 && s < Pi / 2) || (s > Pi && s < 1.5 * Pi))
    at = up ? Pnt{q.xp + cx, q.yp + cy} : Pnt{q.xp - w - cx, q.yp - h - cy};
  else
    at = up ? Pnt{q.xp - w - cx, q.yp + cx} : Pnt{q.xp + cx, q.yp - h - cy};
  Text(Letter, at, 0, -1, wf);
}

TSpecznak& BuildLetterMark(TOblBufer& Bufer, const Pnt& P, const std::string& Letter, double HalfLength,
                           double Angle)
{
  const double e = Norm(Angle + Pi / 2);
  const double g = Norm(Angle - Pi / 2);
  const double c = HalfLength + Mm(2);
  const Pnt e1 = P + c * U(e);
  const Pnt f1 = e1 + Mm(10) * U(e);
  const Pnt e2 = P + c * U(g);
  const Pnt f2 = e2 + Mm(10) * U(g);
  const Pnt g1 = f1 - Mm(3) * U(e);
  const Pnt g2 = f2 - Mm(3) * U(g);
  TSpecznak* made = nullptr;
  TOblBufer* inner = nullptr;
  {
    auto sign = NewSpecznak(Bufer, 40, g2);
    made = &sign.Made();
    inner = &sign.Target();
    Line(true, e1, f1, SectionLine);
    Line(true, e2, f2, SectionLine);
    for (const auto& [at, f] : {std::pair{g1, f1}, std::pair{g2, f2}}) {
      const Pnt end = at + Mm(15) * U(Angle + Pi);
      Line(true, at, end, ThickLine, ArrowEnd, NoEnd);
      PlaceSectionLetter(at, end, f, Letter, e);
    }
  }
  Model().OblWrite = inner;
  return *made;
}

void BuildSectionArrows(bool Build, const LIN& LastStroke, const LIN& FirstStroke, const std::string& Letter,
                        double FirstAngle, double LastAngle, const Pnt& V1, const Pnt& Vn, const Pnt& V)
{
  Pnt foot;
  ProjectPntOnLin(LastStroke, V, foot);
  const double d = PntAngle(foot, V);
  auto arrow = [&](const Pnt& From, double Dir, const Pnt& Outer, double StrokeAngle) {
    const Pnt end = From + Mm(15) * U(Dir);
    Line(Build, From, end, ThickLine, ArrowEnd, NoEnd);
    if (Build)
      PlaceSectionLetter(From, end, Outer, Letter, StrokeAngle);
  };
  arrow(Vn, d, LastStroke.pl2, LastAngle);
  arrow(V1, FirstAngle + (d - LastAngle), FirstStroke.pl1, FirstAngle);
}

void BuildSectionLine(bool Build, const std::vector<Pnt>& V, const Pnt& Side, const std::string& Letter)
{
  const size_t n = V.size();
  if (n < 2)
    return;
  LIN first{}, last{};
  for (size_t i = 0; i + 1 < n; ++i) {
    const double a = PntAngle(V[i], V[i + 1]);
    const Pnt t = U(a);
    const bool isFirst = i == 0;
    const bool isLast = i + 2 == n;
    const Pnt from = isFirst ? V[i] - Mm(3) * t : V[i];
    const LIN s1{from, V[i] + Mm(isFirst ? 7 : 5) * t};
    Line(Build, s1.pl1, s1.pl2, SignSupport::SectionLine);
    const Pnt to = isLast ? V[i + 1] + Mm(3) * t : V[i + 1];
    const LIN s2{V[i + 1] - Mm(isLast ? 7 : 5) * t, to};
    Line(Build, s2.pl2, s2.pl1, SignSupport::SectionLine);
    if (isFirst)
      first = s1;
    if (isLast)
      last = s2;
  }
  BuildSectionArrows(Build, last, first, Letter, PntAngle(V[0], V[1]), PntAngle(V[n - 2], V[n - 1]), V[0],
                     V[n - 1], Side);
}

void BuildSectionLineFromGrips(bool Build)
{
  std::vector<Pnt> g = Grips();
  if (g.size() < 3)
    return;
  const Pnt side = g.back();
  g.pop_back();
  BuildSectionLine(Build, g, side, Slot(0));
}

void BuildSectionLineStep(bool Build)
{
  std::vector<Pnt> g = Grips();
  if (!Slot(0).empty() && g.size() >= 2)
    g.resize(g.size() - 2);
  BuildSectionLine(Build, g, Editor().KomPnt[3], Slot(0));
}

void RotatePntAbout(Pnt& P, const Pnt& C, double Angle)
{
  const Pnt d = P - C;
  P = C + Pnt{d.xp * std::cos(Angle) - d.yp * std::sin(Angle), d.xp * std::sin(Angle) + d.yp * std::cos(Angle)};
}

void BuildRoughnessSign(int Kind, bool Build, const Pnt& P, double SurfaceAngle, const Pnt& Q,
                        const std::string& MainText, const std::string& UpperText, const std::string& LowerText,
                        bool DrawLines, const LIN& Line1, const LIN& Line2)
{
  Pnt f;
  ProjectPntOnLin(LIN{P, P + U(SurfaceAngle)}, Q, f);
  const double ang = PntAngle(f, Q);
  const Pnt n = U(ang);
  const double h = H();
  const double w9 = Width(MainText);
  const double wsh = std::max(Width(UpperText), Width(LowerText));
  double b9, a9, b, a8, a7, ta, t9;
  if (ang <= 0 || ang > Pi) {
    b9 = Mm(5);
    a9 = Mm(h + 2);
    b = Mm(1) + wsh;
    a8 = -Mm(2);
    a7 = Mm(h + 2);
    ta = ang + Pi / 2;
    t9 = ang - Pi / 2;
  } else {
    b9 = w9 - Mm(4);
    a9 = Mm(2);
    b = Mm(1);
    a8 = Mm(2);
    a7 = -Mm(h + 2);
    ta = ang - Pi / 2;
    if (ta < 0)
      ta += 2 * Pi;
    t9 = ang + Pi / 2;
  }
  ta = Norm(ta);
  if (DrawLines) {
    Line(Build, Line1.pl1, Line1.pl2);
    Line(Build, Line2.pl1, Line2.pl2);
  }
  const double deg30 = Pi / 6;
  const Pnt v1 = P + Mm(10 / 1.732) * U(ang + deg30);
  const Pnt v2 = P + Mm(20 / 1.732) * U(ang - deg30);
  Line(Build, P, v1);
  Line(Build, P, v2);
  RoughnessText(Build, MainText, v1 + b9 * U(t9) + a9 * n, ta);
  const Pnt down = U(ang - Pi / 2);
  if (!UpperText.empty() || !LowerText.empty())
    Line(Build, v2, v2 + (Mm(1) + wsh) * down);
  RoughnessText(Build, UpperText, v2 + b * down + a8 * n, ta);
  RoughnessText(Build, LowerText, v2 + b * down + a7 * n, ta);
  if (Kind == 42 || Kind == 45)
    Line(Build, v1, v1 + Mm(10 / 1.732) * down);
  if (Kind == 43 || Kind == 46)
    Circle(Build, P + Mm(4) * n, Mm(2));
  if (Kind >= 44 && Kind <= 46)
    Circle(Build, v2, Mm(2));
}

bool BuildPointMark(int Kind, const Pnt& P)
{
  if (Kind == 48) {
    Line(true, {P.xp + Mm(5), P.yp}, {P.xp - Mm(5), P.yp});
    return Line(true, {P.xp, P.yp + Mm(5)}, {P.xp, P.yp - Mm(5)});
  }
  return Circle(true, P, Mm(0.5));
}

void BuildDirectionArrow(int Kind, const Pnt& P, double Angle)
{
  const Pnt a1 = P + Mm(10) * U(Angle);
  Line(true, P, a1);
  if (Kind == 50) {
    Line(true, a1, a1 + Mm(14.33) * U(Angle), ThinLine, OpenEnd, NoEnd);
  } else if (Kind == 51) {
    const Pnt b1 = a1 + Mm(2.5) * U(Angle - Pi / 2);
    const Pnt b2 = a1 + Mm(2.5) * U(Angle + Pi / 2);
    const Pnt t = a1 + Mm(4.33) * U(Angle);
    Line(true, b1, b2);
    Line(true, b2, t);
    Line(true, t, b1);
    Line(true, t, t + Mm(10) * U(Angle));
  }
}

void BuildCircledText(bool Build, const std::string& Text)
{
  const std::vector<Pnt> g = Grips();
  if (g.empty())
    return;
  const Pnt p = g[0];
  const double h = H();
  Circle(Build, p, Mm(h), ThickLine);
  const Pnt at{p.xp - Width(Text) / 2, p.yp - Mm(h / 2)};
  if (Build)
    SignSupport::Text(Text, at, 0);
  else
    SignSupport::TextBox(Text, at, 0);
}
