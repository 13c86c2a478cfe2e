/*
 * Turns a sign's finished drawing back into the arguments its builder needs, then runs that
 * builder again. RebuildSpecznak works out the length factor and picks a function by kind; that
 * function checks the inner elements, reads points, end styles and texts out of them, opens a
 * TRebuildScope and calls the builder. The scope empties the inner list, so whatever is needed
 * from the old elements has to be copied before it opens, and pointers to them are dead
 * afterwards. GetSpecznakTexts only reads the sign; the kinds rebuilt through BuildSpecznak1to18
 * call it before their scope.
 */
#include "draftcmds/signs/SignRebuild.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/signs/FramedSigns.h"
#include "draftcmds/signs/LeaderSigns.h"
#include "draftcmds/signs/SignSupport.h"
#include "settings/MvrParams.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

using SignSupport::operator*;
using SignSupport::U;

namespace {

constexpr double Pi = std::numbers::pi;
// Serves as an angle tolerance in radians (about 0.06 degrees) in Along and as a length tolerance
// in drawing units at the shelf's ends in GetSpecznakTexts.
constexpr double Tol = 0.001;

// Whether two directions lie along one line (equal or opposite).
bool Along(double A, double B)
{
  // The difference is brought into one turn, so nearly equal directions come out either just above
  // 0 or just below 2 pi, and both ends need a test. 0.0005 against 0 gives 0.0005; swapped, it
  // gives about 6.2827, which only the last test accepts.
  const double d = SignSupport::NormAngle(A - B);
  return d < Tol || std::abs(d - Pi) < Tol || d > 2 * Pi - Tol;
}

double Dot(const Pnt& A, const Pnt& B)
{
  return A.xp * B.xp + A.yp * B.yp;
}

bool IsLine(const TElement& E)
{
  return E.nom == ElemLine;
}

LIN LineOf(const TElement& E)
{
  return E.View().L;
}

// The sign's inner elements sorted by kind, in their order (valid until the inner
// list is emptied), and the lines' segments.
struct TParts {
  std::vector<const TElement*> Lines;
  std::vector<const TElement*> Texts;
  std::vector<const TElement*> Circles;
  // Copies, with the same indexes as Lines. Unlike the pointers they may still be read while the
  // sign is being rebuilt, and Chain relies on that.
  std::vector<LIN> Segments;
};

// Elements that are not lines, texts or circles are dropped, so an index into one of these lists
// is not an index into the inner list.
TParts Split(const TOblBufer& Inner)
{
  TParts p;
  for (int i = 0; i < Inner.Count(); ++i) {
    const TElement* e = Inner.Items(i);
    if (e->nom == ElemLine) {
      p.Lines.push_back(e);
      p.Segments.push_back(LineOf(*e));
    }
    else if (e->TextLine())
      p.Texts.push_back(e);
    else if (e->nom == ElemCircle)
      p.Circles.push_back(e);
  }
  return p;
}

// The reference points into the element, so callers copy the string before the list is cleared. E
// may be null but must otherwise be a text.
const std::string& TextOf(const TElement* E)
{
  static const std::string Empty;
  return E ? E->TextLine()->txt : Empty;
}

// A segment keeps its start and direction; its length is multiplied by K.
LIN Rescaled(const LIN& L, double K)
{
  return {L.pl1, L.pl1 + K * (L.pl2 - L.pl1)};
}

// Builds into the emptied inner list with the text settings of Font (when given) and
// the colour of Colour for thin lines; everything is put back afterwards.
class TRebuildScope {
public:
  TRebuildScope(TEditorContext& Ctx, TSpecznak& Sign, const TElement* Colour, const StrTxtNew* Font,
                std::optional<double> Height = {})
      : FContext(Ctx), FColour(FContext.Drafting.LineColors[2]), FParams(FContext.ParRaz80)
  {
    // Colour and Font may point into the list that AllClear empties below, so their values go into
    // the context first.
    if (Colour)
      FContext.Drafting.LineColors[2] = Colour->ColorEl;
    if (Font) {
      FContext.ParRaz80.htxtrn = Font->hsim;
      FContext.ParRaz80.FontName = Font->FontName;
      FContext.ParRaz80.Italic = Font->Italic;
    }
    // Comes after the font block so that an explicit height replaces the one taken from Font.
    if (Height)
      FContext.ParRaz80.htxtrn = *Height;
    Sign.Structur->AllClear();
    FWrite.emplace(Sign.Structur.get());
  }
  ~TRebuildScope()
  {
    FWrite.reset();
    // The builders may have changed the text height for good (the circle sign), but
    // the rebuild gives the drawing parameters back as it found them.
    FContext.ParRaz80 = FParams;
    FContext.Drafting.LineColors[2] = FColour;
  }
  TRebuildScope(const TRebuildScope&) = delete;
  TRebuildScope& operator=(const TRebuildScope&) = delete;

private:
  // Has to stay declared before FColour and FParams: their initialisers read the context through
  // this member, and members are initialised in the order of declaration.
  TEditorContext& FContext;
  TPColor FColour;
  Tparraz80 FParams;
  std::optional<TOblWriteGuard> FWrite;
};

const StrTxtNew* FontOf(const TElement* E)
{
  return E ? E->TextLine() : nullptr;
}

// The leader's start stays fixed; leader and shelf keep their directions and get K times their
// lengths. A sign of one element has no shelf, so length is 0 and p3 falls on leader.pl2. With K =
// 2, a leader from (0,0) to (10,0) and a shelf of 5 to the right give leader.pl2 = (20,0) and p3 =
// (30,0).
void LeaderSign(TEditorContext& Ctx, TSpecznak& Sign, double K)
{
  const TOblBufer& inner = *Sign.Structur;
  if (inner.Count() < 1 || !IsLine(*inner.Items(0)) || (inner.Count() >= 2 && !IsLine(*inner.Items(1))))
    return;
  const TElement& first = *inner.Items(0);
  const LIN leader = Rescaled(LineOf(first), K);
  const LIN shelf = inner.Count() >= 2 ? LineOf(*inner.Items(1)) : LIN{leader.pl2, leader.pl2};
  const double length = PntDistance(shelf.pl1, shelf.pl2);
  const Pnt p3 = leader.pl2 + K * length * U(PntAngle(shelf.pl1, shelf.pl2));
  // Has to run before the scope opens, because the texts are told apart by their position against
  // the old shelf and leader.
  TSignTexts texts;
  GetSpecznakTexts(Sign, texts);
  const uint16_t ns = first.tipns;
  const uint16_t ks = first.tipks;
  // With fewer than three elements, or a third one that is not a text, no font is taken over and
  // the context's own text settings apply.
  const TElement* font = inner.Count() > 2 ? inner.Items(2) : nullptr;
  TRebuildScope scope(Ctx, Sign, &first, FontOf(font));
  BuildSpecznak1to18(Ctx, Sign.nomspc, leader.pl1, leader.pl2, p3, ns, ks, texts);
}

// The texts are handed over in element order, and the last of them sets font and height for the
// whole rebuilt sign.
void PositionSign(TEditorContext& Ctx, TSpecznak& Sign, double K)
{
  const TOblBufer& inner = *Sign.Structur;
  if (inner.Count() < 1 || !IsLine(*inner.Items(0)))
    return;
  const TParts p = Split(inner);
  std::vector<std::string> lines;
  for (const TElement* t : p.Texts)
    lines.push_back(TextOf(t));
  const LIN leader = Rescaled(LineOf(*inner.Items(0)), K);
  TRebuildScope scope(Ctx, Sign, inner.Items(0), p.Texts.empty() ? nullptr : FontOf(p.Texts.back()));
  BuildPositionSign(Ctx, true, leader.pl1, leader.pl2, lines);
}

// The leader segments between the first line and the Tail lines of the frame or
// cells, chained from From with K times their lengths; gives the chain's end and
// appends the segments when Write.
Pnt Chain(const TEditorContext& Ctx, const std::vector<LIN>& Lines, size_t Tail, Pnt From, double K, LIN& Last)
{
  // The caller deals with the first line, and the last Tail lines are the frame, so only those
  // between are redrawn. With 6 lines and Tail 4 that is Lines[1] alone; with 5 lines there is
  // none, From comes back as given and Last keeps the caller's value. Adding Tail to i, instead of
  // subtracting it from the unsigned size, avoids a wrap on a short list.
  for (size_t i = 1; i + Tail < Lines.size(); ++i) {
    const LIN& l = Lines[i];
    // Only the vector of the old segment is used, not its position, so the pieces stay joined
    // although K moves their ends.
    const Pnt to = From + K * (l.pl2 - l.pl1);
    SignSupport::Line(Ctx, true, From, to);
    Last = {From, to};
    From = to;
  }
  return From;
}

// The text settings of framed and cell signs: the first text's font, the height of
// the last of the first four texts.
std::optional<double> FramedHeight(const TParts& P)
{
  if (P.Texts.empty())
    return {};
  // With two texts this is the second, with six the fourth.
  return P.Texts[std::min<size_t>(P.Texts.size(), 4) - 1]->TextLine()->hsim;
}

void TextBoxSign(TEditorContext& Ctx, TSpecznak& Sign, double K)
{
  const TParts p = Split(*Sign.Structur);
  const int kind = Sign.nomspc;
  // Kind 22 is a box without a leader, so its four frame lines are enough; kinds 20 and 21 need at
  // least one leader line besides.
  if (p.Lines.size() < (kind == 22 ? 4u : 5u))
    return;
  const std::string text = p.Texts.empty() ? "" : TextOf(p.Texts[0]);
  const LIN first = LineOf(*p.Lines[0]);
  TRebuildScope scope(Ctx, Sign, p.Lines[0], p.Texts.empty() ? nullptr : FontOf(p.Texts[0]), FramedHeight(p));
  // With no leader there is nothing to scale: the box is rebuilt from the start of its first line
  // and K plays no part.
  if (kind == 22) {
    BuildTextBoxSign(Ctx, first.pl1, text, 1, 1);
    return;
  }
  LIN last = Rescaled(first, K);
  SignSupport::Line(Ctx, true, last.pl1, last.pl2, SignSupport::ThinLine,
                    kind == 20 ? SignSupport::OpenEnd : SignSupport::ArrowEnd, SignSupport::NoEnd);
  // last goes in as the first leader segment and comes back as the final one, whose direction the
  // builder receives below. With a single segment the two are the same.
  const Pnt end = Chain(Ctx, p.Segments, 4, last.pl2, K, last);
  BuildTextBoxSign(Ctx, end, text, last.pl2.xp - last.pl1.xp, last.pl2.yp - last.pl1.yp);
}

void MarkSign(TEditorContext& Ctx, TSpecznak& Sign, double K)
{
  const TParts p = Split(*Sign.Structur);
  // Texts past the fourth are ignored. Each counted text brings one more frame line, hence the
  // minimum of one leading line plus 3 + n, the same 3 + n that Chain gets as its tail. Two texts
  // need at least 6 lines and give a tail of 5.
  const size_t n = std::min<size_t>(p.Texts.size(), 4);
  if (n == 0 || p.Lines.size() < 4 + n)
    return;
  std::string t[4];
  for (size_t i = 0; i < n; ++i)
    t[i] = TextOf(p.Texts[i]);
  LIN first = Rescaled(LineOf(*p.Lines[0]), K);
  TRebuildScope scope(Ctx, Sign, p.Lines[0], FontOf(p.Texts[0]), FramedHeight(p));
  Pnt dir{1, 1};
  if (Sign.nomspc == 23) {
    // Kind 23 gets no first segment: its chain starts at the sign's own point and dir stays (1,1).
    first.pl2 = Sign.Tp;
  } else {
    SignSupport::Line(Ctx, true, first.pl1, first.pl2, SignSupport::ThinLine, SignSupport::ArrowEnd);
    dir = first.pl2 - first.pl1;
  }
  LIN last = first;
  const Pnt anchor = Chain(Ctx, p.Segments, 3 + n, first.pl2, K, last);
  BuildMarkSign(Ctx, Sign.nomspc, anchor, t[0], dir.xp, dir.yp, t[1], t[2], t[3]);
}

void CircleLeaderSign(TEditorContext& Ctx, TSpecznak& Sign, double K)
{
  const TParts p = Split(*Sign.Structur);
  if (p.Lines.size() < 2 || p.Circles.empty())
    return;
  const LIN leader = Rescaled(LineOf(*p.Lines[0]), K);
  const LIN shelf = LineOf(*p.Lines[1]);
  const OKR circle = p.Circles[0]->View().O;
  // The shelf lends only its direction. Its old length is not used; the builder gets a point 10
  // drawing units along it from the scaled leader's end.
  const Pnt d = leader.pl2 + 10.0 * U(PntAngle(shelf.pl1, shelf.pl2));
  const std::string text = p.Texts.empty() ? "" : TextOf(p.Texts[0]);
  TRebuildScope scope(Ctx, Sign, p.Lines.back(), p.Texts.empty() ? nullptr : FontOf(p.Texts[0]));
  BuildCircleLeaderSign(Ctx, true, Sign.Tp, {circle.pl1.xp + circle.RO, circle.pl1.yp}, text, d, leader.pl2);
}

// The texts of a sign in element order: those before Divider (the leader or shelf
// they stand along) are the main text, those after it go to the upper or lower
// place by the side of the divider they stand on, so that a missing upper text does
// not move the lower one into its place.
void SortTexts(const TOblBufer& Inner, const TElement* Divider, std::string Texts[3])
{
  bool after = false;
  // Without a divider the comparison below never matches, so each text lands in Texts[0] and the
  // last one found stays there.
  const LIN d = Divider ? LineOf(*Divider) : LIN{};
  for (int i = 0; i < Inner.Count(); ++i) {
    const TElement* e = Inner.Items(i);
    if (e == Divider) {
      after = true;
      continue;
    }
    const StrTxtNew* t = e->TextLine();
    if (!t)
      continue;
    // The side is measured along the text's own upward direction. For a divider through the origin
    // along x and a text at angle 0, a text at (3,2) gives 2 and goes to Texts[1], one at (3,-4)
    // gives -4 and goes to Texts[2].
    if (!after)
      Texts[0] = t->txt;
    else
      Texts[Dot(t->tp - d.pl1, U(t->nakstr + Pi / 2)) > 0 ? 1 : 2] = t->txt;
  }
}

void ShelfSign(TEditorContext& Ctx, TSpecznak& Sign, double Scale, double K)
{
  const TParts p = Split(*Sign.Structur);
  const TElement* leader = nullptr;
  std::vector<const TElement*> others;
  // The leader is the first line with a start style. Of the remaining lines the first two are
  // kept; the triangular kinds read them as sides.
  for (const TElement* l : p.Lines) {
    if (!leader && l->tipns != 0)
      leader = l;
    else if (others.size() < 2)
      others.push_back(l);
  }
  const int kind = Sign.nomspc;
  const bool triangle = kind == 37 || kind == 38;
  if (!leader || (triangle && others.size() < 2) || p.Lines.empty())
    return;
  const LIN l = LineOf(*leader);
  Pnt c;
  if (triangle) {
    // The centre lies on the height from the base (the second side) to the apex (the
    // first side's start), 4.39 mm above the base as the builder puts it.
    const LIN base = LineOf(*others[1]);
    const Pnt apex = LineOf(*others[0]).pl1;
    const Pnt mid = MiddlePnt(base.pl1, base.pl2);
    // A flat triangle gives no direction from base to apex, so the sign is left untouched.
    if (PntEqual(mid, apex))
      return;
    c = mid + (4.39 / Scale) * U(PntAngle(mid, apex));
  } else {
    c = l.pl2 + (5 / Scale) * U(PntAngle(l.pl1, l.pl2));
  }
  // The centre was found in the old geometry, with millimetres divided by the old Scale, and is
  // only now moved to the new one about the leader's start. For kinds 35 and 36 with Scale 1, K 2
  // and a leader from (0,0) to (10,0), c is first (15,0) and then (30,0).
  c = l.pl1 + K * (c - l.pl1);
  std::string t[3];
  SortTexts(*Sign.Structur, leader, t);
  TRebuildScope scope(Ctx, Sign, p.Lines.back(), p.Texts.empty() ? nullptr : FontOf(p.Texts[0]));
  BuildShelfSign(Ctx, kind, true, Sign.Tp, c, t[0], t[1], t[2]);
}

// Only the arrow's start and angle are carried over, not its length, so no K is needed.
void ViewArrowSign(TEditorContext& Ctx, TSpecznak& Sign)
{
  const TOblBufer& inner = *Sign.Structur;
  if (inner.Count() < 1 || !IsLine(*inner.Items(0)))
    return;
  const TParts p = Split(inner);
  const LIN arrow = LineOf(*inner.Items(0));
  const std::string letter = p.Texts.empty() ? "" : TextOf(p.Texts[0]);
  TRebuildScope scope(Ctx, Sign, inner.Items(0), p.Texts.empty() ? nullptr : FontOf(p.Texts[0]));
  BuildViewArrowSign(Ctx, true, arrow.pl1, letter, PntAngle(arrow.pl1, arrow.pl2));
}

void SectionLineSign(TEditorContext& Ctx, TSpecznak& Sign)
{
  const TParts p = Split(*Sign.Structur);
  std::vector<size_t> arrows;
  for (size_t i = 0; i < p.Lines.size(); ++i)
    if (p.Lines[i]->tipns != 0)
      arrows.push_back(i);
  if (arrows.empty() || arrows[0] < 2)
    return;
  // The strokes before the last one, walked in pairs: a pair that shares an end is a
  // vertex of the broken line.
  std::vector<Pnt> vertices{Sign.Tp};
  const size_t strokes = arrows[0] - 1;
  for (size_t i = 1; i < strokes; ++i) {
    const LIN a = LineOf(*p.Lines[i - 1]);
    const LIN b = LineOf(*p.Lines[i]);
    for (const Pnt& x : {a.pl1, a.pl2})
      if (PntEqual(x, b.pl1) || PntEqual(x, b.pl2)) {
        vertices.push_back(x);
        // Stops at the first shared end, so that a pair adds one vertex at most.
        break;
      }
  }
  const LIN arrow = LineOf(*p.Lines[arrows[0]]);
  // The broken line ends where the first arrow starts; later arrows are not read.
  vertices.push_back(arrow.pl1);
  const std::string letter = p.Texts.empty() ? "" : TextOf(p.Texts[0]);
  TRebuildScope scope(Ctx, Sign, p.Lines[0], p.Texts.empty() ? nullptr : FontOf(p.Texts[0]));
  BuildSectionLine(Ctx, true, vertices, arrow.pl2, letter);
}

void RoughnessSign(TEditorContext& Ctx, TSpecznak& Sign)
{
  const TOblBufer& inner = *Sign.Structur;
  if (inner.Count() < 1 || !IsLine(*inner.Items(0)))
    return;
  const TParts p = Split(inner);
  const LIN leg = LineOf(*inner.Items(0));
  // The shelf is the line that starts at the long leg's end (when there is one).
  const TElement* shelf = nullptr;
  if (p.Lines.size() >= 3 && PntEqual(LineOf(*p.Lines[2]).pl1, LineOf(*p.Lines[1]).pl2))
    shelf = p.Lines[2];
  std::string t[3];
  SortTexts(inner, shelf, t);
  // The leg stands 120 degrees on from the surface direction, so that turn is taken off again: a
  // leg at 150 degrees means a surface at 30.
  const double surface = PntAngle(leg.pl1, leg.pl2) - Pi / 6 - Pi / 2;
  TRebuildScope scope(Ctx, Sign, inner.Items(0), p.Texts.empty() ? nullptr : FontOf(p.Texts[0]));
  BuildRoughnessSign(Ctx, Sign.nomspc, true, Sign.Tp, surface, leg.pl2, t[0], t[1], t[2], false, {}, {});
}

void MultiLeaderSign(TEditorContext& Ctx, TSpecznak& Sign, double K)
{
  const TOblBufer& inner = *Sign.Structur;
  if (inner.Count() < 2 || !IsLine(*inner.Items(0)))
    return;
  const TElement& first = *inner.Items(0);
  LIN leader = LineOf(first);
  uint16_t ns = first.tipns;
  uint16_t ks = first.tipks;
  // Turns the first leader so that its marked end is pl1. Rescaled keeps pl1 fixed and Sign.Tp is
  // set to it, so without the swap a leader marked at its end would move its tip instead of its
  // knee.
  if (ks != 0 && ns == 0) {
    std::swap(leader.pl1, leader.pl2);
    std::swap(ns, ks);
  }
  std::optional<LIN> shelf;
  std::vector<Pnt> ends;
  for (int i = 1; i < inner.Count(); ++i) {
    const TElement& e = *inner.Items(i);
    if (!IsLine(e))
      continue;
    const LIN l = LineOf(e);
    // A line without end styles is the shelf. A styled line is a further leader, of which only the
    // marked end is kept.
    if (e.tipns == 0 && e.tipks == 0)
      shelf = l;
    else
      ends.push_back(e.tipns != 0 ? l.pl1 : l.pl2);
  }
  if (!shelf)
    return;
  leader = Rescaled(leader, K);
  const Pnt p3 =
      leader.pl2 + K * PntDistance(shelf->pl1, shelf->pl2) * U(PntAngle(shelf->pl1, shelf->pl2));
  TSignTexts texts;
  GetSpecznakTexts(Sign, texts);
  const TParts p = Split(inner);
  Sign.Tp = leader.pl1;
  TRebuildScope scope(Ctx, Sign, &first, p.Texts.empty() ? nullptr : FontOf(p.Texts.back()));
  BuildSpecznak1to18(Ctx, 47, leader.pl1, leader.pl2, p3, ns, ks, texts);
  // Can be read only after the build, which sets the point for the new geometry. The tips in ends
  // are not scaled: they stay in place, and their lines are drawn anew to this knee, with an arrow
  // whatever end style they had.
  const Pnt knee = Ctx.KomPnt[2];
  for (const Pnt& e : ends)
    SignSupport::Line(Ctx, true, e, knee, SignSupport::ThinLine, SignSupport::ArrowEnd);
}

} // namespace

// Settles shelf and leader from the lines first, then tests each text against the shelf and,
// failing that, against the leader. A text parallel to neither is skipped; of two texts that fall
// into one place the later stays.
bool GetSpecznakTexts(const TSpecznak& Sign, TSignTexts& Texts)
{
  Texts = {};
  const int kind = Sign.nomspc;
  const TOblBufer& inner = *Sign.Structur;
  LIN leader{}, shelf{};
  if (kind >= 1 && kind <= 18) {
    if (inner.Count() < 1 || !IsLine(*inner.Items(0)))
      return false;
    leader = LineOf(*inner.Items(0));
    // A sign without a shelf gets one of zero length. The tests on shelfLength then fail, which
    // leaves the texts to the leader.
    shelf = inner.Count() >= 2 && IsLine(*inner.Items(1)) ? LineOf(*inner.Items(1)) : LIN{leader.pl2, leader.pl2};
  } else if (kind == 47) {
    bool found = false;
    for (int i = 0; i < inner.Count() && !found; ++i)
      if (const TElement& e = *inner.Items(i); IsLine(e) && e.tipns == 0 && e.tipks == 0) {
        leader = shelf = LineOf(e);
        found = true;
      }
    if (!found)
      return false;
  } else {
    return false;
  }
  const Pnt sd = shelf.pl2 - shelf.pl1;
  const double shelfLength = PntDistance(shelf.pl1, shelf.pl2);
  const double shelfAngle = PntAngle(shelf.pl1, shelf.pl2);
  const double leaderAngle = PntAngle(leader.pl1, leader.pl2);
  bool any = false;
  for (int i = 0; i < inner.Count(); ++i) {
    const StrTxtNew* t = inner.Items(i)->TextLine();
    if (!t)
      continue;
    const double a = t->nakstr;
    // The distance of the text's point from the shelf's start, measured along the shelf. For a
    // shelf from (10,0) to (30,0) a text at (12,2) gives 2 and lies within 0 to 20, while one at
    // (5,2) gives -5 and is not a shelf text. The -1 avoids a division by zero.
    const double along = shelfLength > 0 ? Dot(t->tp - shelf.pl1, sd) / shelfLength : -1;
    if (shelfLength > 0 && along >= -Tol && along <= shelfLength + Tol && Along(a, shelfAngle)) {
      // A ray in the text's own upward direction meets the shelf only when the text is below it.
      // Using the text's direction makes the answer the same for a shelf drawn from right to left.
      const LIN ray{t->tp, t->tp + 1000.0 * U(a + Pi / 2)};
      uint8_t code = 0;
      Pnt x;
      IntersectLinSegments(ray, shelf, code, x);
      Texts[code == 1 || code == 255 ? 1 : 0] = t->txt;
      any = true;
    } else if (Along(a, leaderAngle)) {
      // Text 3 stands on its own upper side of the leader, text 4 on its lower side.
      Texts[Dot(t->tp - leader.pl1, U(a + Pi / 2)) > 0 ? 2 : 3] = t->txt;
      any = true;
    }
  }
  return any;
}

void RebuildSpecznak(TEditorContext& Ctx, TSpecznak& Sign, double Scale)
{
  if (!Sign.Structur || Scale <= 0)
    return;
  TEditorScope current(Ctx);
  if (TMvrParams* p = MvrParams())
    p->Text().Suzhenie = 1;
  // Old lengths are in units of the old scale. A 10 mm shelf is 10 units at scale 1; with MstbTek
  // now 0.5, k is 2 and its 20 units are again 10 mm on paper.
  const double k = Scale / Ctx.Drafting.MstbTek;
  // Kinds 32 to 34, and numbers outside 1 to 51, match no branch. Kinds 39 to 46 and 48 to 51 take
  // no factor, being rebuilt from points and angles.
  const int kind = Sign.nomspc;
  if (kind >= 1 && kind <= 18)
    LeaderSign(Ctx, Sign, k);
  else if (kind == 19)
    PositionSign(Ctx, Sign, k);
  else if (kind >= 20 && kind <= 22)
    TextBoxSign(Ctx, Sign, k);
  else if (kind >= 23 && kind <= 30)
    MarkSign(Ctx, Sign, k);
  else if (kind == 31)
    CircleLeaderSign(Ctx, Sign, k);
  else if (kind >= 35 && kind <= 38)
    ShelfSign(Ctx, Sign, Scale, k);
  else if (kind == 39)
    ViewArrowSign(Ctx, Sign);
  else if (kind == 40)
    SectionLineSign(Ctx, Sign);
  else if (kind >= 41 && kind <= 46)
    RoughnessSign(Ctx, Sign);
  else if (kind == 47)
    MultiLeaderSign(Ctx, Sign, k);
  else if ((kind == 48 || kind == 49) && Sign.Structur->Count() >= 1) {
    TRebuildScope scope(Ctx, Sign, Sign.Structur->Items(0), nullptr);
    BuildPointMark(Ctx, kind, Sign.Tp);
  } else if (kind == 50 || kind == 51) {
    const TParts p = Split(*Sign.Structur);
    if (p.Lines.empty())
      return;
    // The direction is recovered as the angle from the sign's point to this end, so it holds only
    // while the last line ends on the arrow's axis.
    const Pnt end = LineOf(*p.Lines.back()).pl2;
    const TElement* colour = p.Lines.back();
    const Pnt tp = Sign.Tp;
    TRebuildScope scope(Ctx, Sign, colour, nullptr);
    BuildDirectionArrow(Ctx, kind, tp, PntAngle(tp, end));
  }
}
