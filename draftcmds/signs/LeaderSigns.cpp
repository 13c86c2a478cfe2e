/*
 * Lays out leader-and-shelf signs, from plain shelves to text stacks, circles and outlines: text
 * widths and the leader's slope give the positions, then the pieces go out through the SignSupport
 * helpers. For the plain shelves LayoutShelfTexts passes its result through KomPnt[3] of the
 * context, so it must run before the shelf is drawn. An outlined sign goes in steps: the frame
 * yields its pieces, the leader is cut at the first of them it crosses, and the shelf text starts
 * from there.
 */
#include "draftcmds/signs/LeaderSigns.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/engine/Command.h"
#include "draftcmds/signs/SignSupport.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace SignSupport;

namespace {

constexpr double Pi = std::numbers::pi;

// Whether the segments meet; Code gets the intersection code.
bool Crosses(const LIN& A, const LIN& B, uint8_t& Code)
{
  Code = 0;
  Pnt p;
  IntersectLinSegments(A, B, Code, p);
  // Code 255 counts as meeting here, while BuildOutlineLeader takes only code 1 for straight
  // pieces.
  return Code == 1 || Code == 255;
}

// Q to K is the leader and K the knee. D chooses the side (right when its x is equal to K's) and
// gives the height of the shelf's end, while the text's height comes from K, so the shelf is level
// only if D.yp equals K.yp.
void ShelfText(const TEditorContext& Ctx, bool Build, const Pnt& Q, const Pnt& K, const std::string& S, const Pnt& D,
               double WidthFactor)
{
  const double w = SignTextWidth(Ctx, S) * WidthFactor;
  const double a = PntAngle(Q, K);
  const double c = std::abs(std::cos(a));
  const double s = std::abs(std::sin(a));
  double x = 0;
  double end = 0;
  if (D.xp >= K.xp) {
    // A leader coming down from the upper left runs through the text zone: the text
    // steps aside along the shelf.
    x = a > Pi && a < 1.5 * Pi && s > 0 ? K.xp + Mm(Ctx, 14) * c / s : K.xp + Gap(Ctx);
    end = x + w;
  } else {
    x = a > 1.5 * Pi && s > 0 ? K.xp - Mm(Ctx, 14) * c / s : K.xp - Gap(Ctx);
    // Text runs rightwards from its start, so on a left-hand shelf the start is also the far end
    // of the shelf.
    x -= w;
    end = x;
  }
  Line(Ctx, Build, K, {end, D.yp});
  if (Build)
    Text(Ctx, S, {x, K.yp + Mm(Ctx, 2)}, 0, -1, WidthFactor);
}

} // namespace

double SignTextWidth(const TEditorContext& Ctx, const std::string& Text)
{
  return Width(Ctx, Text);
}

// Takes the leader and shelf from KomPnt[1..3] and moves KomPnt[3] onto the horizontal or vertical
// through KomPnt[2], whichever is nearer in direction; a tie goes to vertical. In a preview, or
// with both widths zero, that is all: A and B stay as the caller set them.
void LayoutShelfTexts(TEditorContext& Ctx, bool Build, Pnt& A, Pnt& B, double W1, double W2, double& ShelfAngle)
{
  const Pnt p1 = Ctx.KomPnt[1];
  const Pnt p2 = Ctx.KomPnt[2];
  Pnt& p3 = Ctx.KomPnt[3];
  const bool vertical = std::abs(p3.yp - p2.yp) >= std::abs(p3.xp - p2.xp);
  if (vertical) {
    p3.xp = p2.xp;
    ShelfAngle = Pi / 2;
  } else {
    p3.yp = p2.yp;
    ShelfAngle = 0;
  }
  if (!Build || (W1 <= 0 && W2 <= 0))
    return;
  const bool forward = vertical ? p3.yp >= p2.yp : p3.xp >= p2.xp;
  const double sgn = forward ? 1 : -1;
  const Pnt d = vertical ? Pnt{0, sgn} : Pnt{sgn, 0};
  // n points to the upper side of the text and does not flip with d, so A stays above the shelf
  // and B below it whichever way the shelf runs.
  const Pnt n = vertical ? Pnt{-1, 0} : Pnt{0, 1};
  const double h = H(Ctx);
  // The shorter text is centred on the longer one: with W1 = 10 and W2 = 30 the first starts 10
  // further along, and the shelf is 30 plus the gap.
  const double half = std::abs(W1 - W2) / 2;
  double l1 = Gap(Ctx) + half;
  double l2 = Gap(Ctx);
  double shelf = W2 + Gap(Ctx);
  if (W1 > W2) {
    l1 = Gap(Ctx);
    l2 = Gap(Ctx) + half;
    shelf = W1 + Gap(Ctx);
  }
  // On a backward shelf the text still reads forward, so its start lies a full width further along
  // d.
  const double e1 = forward ? 0 : W1;
  const double e2 = forward ? 0 : W2;
  const Pnt t1 = p2 + l1 * d;
  const Pnt t2 = p2 + l2 * d;
  A = t1 + Gap(Ctx) * n;
  B = t2 - Mm(Ctx, h + 2) * n;
  double extra = 0;
  const LIN leader{p1, p2};
  uint8_t code1 = 0;
  uint8_t code2 = 0;
  // Each probe stands across the shelf at the near edge of a text; a leader crossing it would run
  // through that text.
  const bool hit1 = Crosses(leader, LIN{t1, t1 + Mm(Ctx, h + 4) * n}, code1);
  const bool hit2 = Crosses(leader, LIN{t2, B}, code2);
  if ((hit1 && W1 != 0) || (hit2 && W2 != 0)) {
    double a = PntAngle(p1, p2);
    if (vertical)
      a = std::abs(Pi / 2 - a);
    // A leader along the shelf's own line has no slope to clear: no clearance then,
    // so that the positions stay finite.
    const double s = std::sin(a);
    if (std::abs(s) > 1e-12) {
      // Distance along the shelf at which the leader is h + 4 mm away from it: 9 mm for h = 5 at
      // 45 degrees. The part already covered up to the probe is taken off, and the rest shifts
      // both texts and the shelf end alike, which keeps the centring.
      const double x = Mm(Ctx, std::abs(std::cos(a) * (h + 4) / s));
      const double dist = code1 > 0 ? PntDistance(p2, t1) : PntDistance(p2, t2);
      extra = std::abs(x - dist);
    }
  }
  A = A + (e1 + extra) * d;
  B = B + (e2 + extra) * d;
  p3 = p2 + (shelf + extra) * d;
}

void DrawShelfRubber(TEditorContext& Ctx)
{
  TEditorScope scope(Ctx);
  Pnt a, b;
  double angle = 0;
  LayoutShelfTexts(Ctx, false, a, b, 0, 0, angle);
  DrawRubberLine(Ctx.KomPnt[1], Ctx.KomPnt[2]);
  DrawRubberLine(Ctx.KomPnt[2], Ctx.KomPnt[3]);
}

// Texts 0 and 1 go above and below the shelf; texts 2 and 3 go on either side of the leader, for
// kinds below 12 only.
void BuildSpecznak1to18(TEditorContext& Ctx, int Kind, const Pnt& P1, const Pnt& P2, const Pnt& P3, uint16_t TipNs,
                        uint16_t TipKs, const TSignTexts& Texts)
{
  TEditorScope scope(Ctx);
  double w[4];
  for (int i = 0; i < 4; ++i)
    w[i] = SignTextWidth(Ctx, Texts[i]);
  Ctx.KomPnt[1] = P1;
  Ctx.KomPnt[2] = P2;
  Ctx.KomPnt[3] = P3;
  Pnt a, b;
  double shelfAngle = 0;
  LayoutShelfTexts(Ctx, true, a, b, w[0], w[1], shelfAngle);
  bool along = Kind < 12 && (w[2] > 0 || w[3] > 0);
  Pnt t3, t4;
  double textAngle = 0;
  if (along) {
    const double ang = PntAngle(P2, P1);
    // Measured from knee to tip, leaders strictly between 90 and 120 or between 270 and 300
    // degrees get no texts along them: texts 2 and 3 are then left out.
    if ((ang > Pi / 2 && ang < 2 * Pi / 3) || (ang > 1.5 * Pi && ang < 5 * Pi / 3)) {
      along = false;
    } else {
      double l = PntDistance(P1, P2) / 3;
      textAngle = ang;
      double side = Pi / 2;
      if (ang > 2 * Pi / 3 && ang <= 1.5 * Pi) {
        // The texts would stand on their head: turned, they read towards the knee.
        l += std::max(w[2], w[3]);
        textAngle = ang + Pi;
        side = -Pi / 2;
      }
      const Pnt q = P2 + l * U(ang);
      t3 = q + Gap(Ctx) * U(ang + side);
      t4 = q + Mm(Ctx, H(Ctx) + 2) * U(ang - side);
      if (textAngle > 2 * Pi)
        textAngle -= 2 * Pi;
    }
  }
  Line(Ctx, true, P1, P2, ThinLine, TipNs, TipKs);
  // The shelf end must come from KomPnt[3], which the layout has snapped and lengthened; P3 is
  // still the raw point.
  Line(Ctx, true, Ctx.KomPnt[2], Ctx.KomPnt[3]);
  Text(Ctx, Texts[0], a, shelfAngle);
  Text(Ctx, Texts[1], b, shelfAngle);
  if (along) {
    Text(Ctx, Texts[2], t3, textAngle);
    Text(Ctx, Texts[3], t4, textAngle);
  }
}

// B is the tip and A the knee; Dir is 1 or -1 along the shelf. H is a factor on the drawing's text
// height, not a height, and hides the helper of that name, hence the qualified call below.
// EndCoord counts only when both texts have no width.
void BuildLeaderText(TEditorContext& Ctx, TOblBufer& Bufer, int Nomspc, int Dir, double H, const Pnt& B, const Pnt& A,
                     double EndCoord, uint16_t TipNs, uint16_t TipKs, const std::string& Text1,
                     const std::string& Text2, double Angle)
{
  TEditorScope scope(Ctx);
  const bool horizontal = std::abs(Angle) < 0.001;
  const double ang = PntAngle(A, B);
  const double base = Dir == 1 ? 0 : Pi;
  auto axis = [horizontal](Pnt& P) -> double& { return horizontal ? P.xp : P.yp; };
  Pnt end = A;
  axis(end) += Dir * Gap(Ctx);
  const double h = SignSupport::H(Ctx);
  const double ht = h * H;
  const double w = std::max(Width(Ctx, Text1, ht), Width(Ctx, Text2, ht));
  Pnt t1 = A;
  Pnt t2 = A;
  if (w <= 0) {
    axis(end) = EndCoord;
  } else {
    t1.yp = A.yp + Gap(Ctx);
    if (horizontal) {
      t2.yp = A.yp - Gap(Ctx) - Mm(Ctx, h);
    } else {
      t2.yp = A.yp + Gap(Ctx);
      t1.xp = A.xp - Gap(Ctx);
    }
    // Angle between the leader and the shelf direction, folded into 0 to Pi: 315 degrees against 0
    // becomes 45.
    double d = std::abs(ang - base);
    if (d > Pi)
      d = 2 * Pi - d;
    const double s = std::sin(ang);
    // The run-out is in drawing units, as the drawing generator has always laid it.
    double e = Dir < 0 ? 4 : 1;
    // The tip lies below and on the shelf's side, within 75 degrees of it, so the leader passes
    // under the shelf where the lower text would stand. For h = 5 at 45 degrees e becomes 9 + 3 =
    // 12.
    if (d < 1.3089969 && A.yp > B.yp && std::abs(s) > 1e-12)
      e = std::abs(std::cos(ang) * (h + 4) / s) + 3;
    axis(t1) = (horizontal ? A.xp : A.yp) + Dir * e;
    if (Dir < 0)
      axis(t1) -= w;
    if (horizontal)
      t2.xp = t1.xp;
    else
      t2.xp = A.xp + Gap(Ctx) + Mm(Ctx, h);
    axis(end) += Dir * (w + e);
  }
  // A number that does not fit 16 bits leaves the buffer untouched, as nothing has been written up
  // to here.
  if (Nomspc < INT16_MIN || Nomspc > INT16_MAX)
    return;
  auto sign = NewSpecznak(Bufer, Nomspc, B);
  Line(Ctx, true, B, A, ThinLine, TipNs, TipKs);
  Line(Ctx, true, A, end);
  Text(Ctx, Text1, t1, Angle, ht);
  Text(Ctx, Text2, t2, Angle, ht);
}

// Stacks one shelf per line under P2, on the side away from P1 (to the left when their x is
// equal). Empty strings in Lines are changed to a single blank in the caller's vector, in previews
// too.
void BuildPositionSign(TEditorContext& Ctx, bool Build, const Pnt& P1, const Pnt& P2, std::vector<std::string>& Lines)
{
  TEditorScope scope(Ctx);
  Line(Ctx, Build, P1, P2, ThinLine, DotEnd, NoEnd);
  double maxW = -1;
  for (const std::string& s : Lines)
    maxW = std::max(maxW, SignTextWidth(Ctx, s));
  const double l = maxW + Mm(Ctx, 2);
  double endX = P2.xp - l;
  double textX = endX;
  if (P1.xp < P2.xp) {
    endX = P2.xp + l;
    textX = P2.xp + Mm(Ctx, 2);
  }
  const double h = H(Ctx);
  double y = P2.yp + Mm(Ctx, 2);
  double lastShelf = P2.yp;
  for (std::string& s : Lines) {
    if (s.empty())
      s.assign(1, ' ');
    if (Build)
      Text(Ctx, s, {textX, y}, 0);
    // y alternates between baseline and shelf, 2 mm apart. The first shelf is level with P2 and
    // the next ones follow h + 6 mm apart: 11 mm for h = 5.
    y -= Mm(Ctx, 2);
    Line(Ctx, Build, {P2.xp, y}, {endX, y});
    lastShelf = y;
    y -= Mm(Ctx, h + 4);
  }
  Line(Ctx, Build, P2, {P2.xp, lastShelf});
}

void BuildShelfText(TEditorContext& Ctx, bool Build, const Pnt& Q, const Pnt& K, const std::string& Text,
                    const Pnt& D)
{
  TEditorScope scope(Ctx);
  ShelfText(Ctx, Build, Q, K, Text, D, 1.0);
}

void BuildShelfTextNarrowed(TEditorContext& Ctx, bool Build, const Pnt& Q, const Pnt& K, const std::string& Text,
                            const Pnt& D)
{
  TEditorScope scope(Ctx);
  ShelfText(Ctx, Build, Q, K, Text, D, Narrowing());
}

void BuildCircleLeaderSign(TEditorContext& Ctx, bool Build, const Pnt& C, const Pnt& R, const std::string& Text,
                           const Pnt& D, const Pnt& K)
{
  TEditorScope scope(Ctx);
  const double r = PntDistance(C, R);
  Circle(Ctx, Build, C, r);
  // The leader starts on the rim, not at the centre: C = (0, 0), r = 5 and K = (20, 0) give q =
  // (5, 0).
  const Pnt q = C + r * U(PntAngle(C, K));
  Line(Ctx, Build, q, K);
  BuildShelfText(Ctx, Build, q, K, Text, D);
}

// Returns the closed outline with A and B as opposite corners, in any order. When building, B is
// overwritten with the centre of the frame, so a caller needing the corner must keep a copy.
TOutline BuildOutlineFrame(TEditorContext& Ctx, bool Build, bool Rounded, const Pnt& A, Pnt& B)
{
  TEditorScope scope(Ctx);
  // Only the sign matters: it tells which way the diagonal leans, and so the orientation flag of
  // the arcs. Swapping A and B does not change it.
  const double p = (B.xp - A.xp) * (B.yp - A.yp);
  const Pnt ab{A.xp, B.yp};
  const Pnt ba{B.xp, A.yp};
  auto line = [](const Pnt& P, const Pnt& Q) { return TOutlinePiece{false, {P, Q}, {}}; };
  auto arc = [](const Pnt& P, const Pnt& Q, const Pnt& C, bool Orn) {
    return TOutlinePiece{true, {}, DUGA{Orn, P, Q, C}};
  };
  TOutline o;
  // The arcs replace the shorter sides: A = (0, 0) and B = (20, 10) give arcs centred on (20, 5)
  // and (0, 5). A square gets them at top and bottom.
  if (Rounded && std::abs(B.yp - A.yp) >= std::abs(B.xp - A.xp)) {
    const double mx = (A.xp + B.xp) / 2;
    o = {line(A, ab), arc(ab, B, {mx, B.yp}, p <= 0), line(B, ba), arc(ba, A, {mx, A.yp}, p <= 0)};
  } else if (Rounded) {
    const double my = (A.yp + B.yp) / 2;
    o = {line(A, ba), arc(ba, B, {B.xp, my}, p > 0), line(B, ab), arc(ab, A, {A.xp, my}, p > 0)};
  } else {
    o = {line(A, ba), line(ba, B), line(B, ab), line(ab, A)};
  }
  for (const TOutlinePiece& piece : o) {
    if (piece.IsArc)
      Arc(Ctx, Build, piece.D);
    else
      Line(Ctx, Build, piece.L.pl1, piece.L.pl2);
  }
  if (Build)
    B = MiddlePnt(A, B);
  return o;
}

// Cuts the segment from S to K at the first piece, in outline order, that it meets, and moves S
// there. If none is met, S keeps its value, a rubber line is drawn, the error goes to Command when
// there is one, and the result is false.
bool BuildOutlineLeader(TEditorContext& Ctx, TcmCommand* Command, bool Build, const TOutline& Outline, Pnt& S,
                        const Pnt& K)
{
  TEditorScope scope(Ctx);
  const LIN seg{S, K};
  for (const TOutlinePiece& piece : Outline) {
    uint8_t code = 0;
    Pnt x, other;
    if (piece.IsArc) {
      IntersectDugaLin(piece.D, seg, code, other, x);
      if (code == 0 || code == 5)
        continue;
    } else {
      IntersectLinSegments(piece.L, seg, code, x);
      if (code != 1)
        continue;
    }
    Line(Ctx, Build, x, K);
    S = x;
    return true;
  }
  DrawRubberLine(S, K);
  if (Command)
    Command->Error(TranslateText("Tребуемое построение выполнить невозможно"));
  return false;
}

bool BuildOutlineSign(TEditorContext& Ctx, TcmCommand* Command, bool Rounded, bool Build, const Pnt& A, const Pnt& B,
                      const std::string& Text, const Pnt& D, const Pnt& K)
{
  Pnt b = B;
  const TOutline outline = BuildOutlineFrame(Ctx, Build, Rounded, A, b);
  // Taken from A and B, since b may already hold the centre instead of the corner. The shelf text
  // is built even if the leader fails, then starting from this centre.
  Pnt s = MiddlePnt(A, B);
  const bool ok = BuildOutlineLeader(Ctx, Command, Build, outline, s, K);
  BuildShelfTextNarrowed(Ctx, Build, s, K, Text, D);
  return ok;
}

void BuildExtraLeaders(TEditorContext& Ctx, bool Build)
{
  TEditorScope scope(Ctx);
  const TShapeList* grips = ModelOf(Ctx).ShapeList2D.get();
  if (!grips || grips->Count() < 1)
    return;
  const Pnt knee = grips->Point(1);
  if (!Build && grips->Count() >= 2)
    DrawRubberLine(grips->Point(2), knee);
  // Grips count from 1, with the knee first. A preview draws grip 2 as a plain rubber line and
  // starts the arrows at grip 3; building starts at grip 4, so grips 2 and 3 add nothing here.
  for (int i = Build ? 4 : 3; i <= grips->Count(); ++i) {
    const TShapePnt& g = grips->Shapes(i);
    if (g.es1 && !g.tptxt)
      Line(Ctx, Build, g.Tp, knee, ThinLine, ArrowEnd, NoEnd);
  }
}
