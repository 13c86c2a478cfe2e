/*
 * Finds the contour around a clicked point and puts its pieces into the selection buffer. For a
 * click, SelectKonturProc gathers the lines, circles and arcs of the accessible layers into a
 * boundary, looks up the element near the click and either takes that element or starts a contour
 * search from it. The search walks from junction to junction: TWalker cuts the current piece at
 * the nearest junction and picks the next one by its turn. Pieces are trimmed and added one by
 * one, and a piece already in the buffer has its highlight toggled. Search and walker refer to the
 * boundary without owning it, so it must outlive them.
 */
#include "draftcmds/contours/ContourSearch.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/EditHelpers.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/view/ViewDraw.h"
#include "draft2d/view/ViewSearch.h"
#include "draft2d/editor/Editor2D.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * Pi;
// A walk that has not closed after this many steps runs round a drawing it cannot
// leave.
constexpr int MaxWalkSteps = 100001;
constexpr uint8_t KindLine = 1, KindCircle = 2, KindArc = 3, KindText = 5;

// Brings an angle into [0, 2pi). fmod keeps the sign of its argument, so a negative rest gets one
// turn added: -pi/2 becomes 3pi/2.
double Norm(double A)
{
  A = std::fmod(A, TwoPi);
  return A < 0 ? A + TwoPi : A;
}

// Measured at the first end; the second end is taken to lie on the same circle.
double Radius(const DUGA& D)
{
  return PntDistance(D.pl3, D.pl1);
}

// The sweep from the first end to X in the arc's sense, [0, 2pi).
double ArcPos(const DUGA& D, const Pnt& X)
{
  const double a1 = PntAngle(D.pl3, D.pl1), ax = PntAngle(D.pl3, X);
  // ORN true means growing angles. With the first end at 0 and X at pi/2 the sweep is pi/2 when
  // ORN is true and 3pi/2 when it is false. X may lie beyond the second end; callers compare.
  return D.ORN ? Norm(ax - a1) : Norm(a1 - ax);
}

Pnt OnCircle(const Pnt& C, double R, double A)
{
  return {C.xp + R * std::cos(A), C.yp + R * std::sin(A)};
}

// A circle counts as 0, but the walk steps along lines and arcs only.
double PieceLength(const Primitiv& P)
{
  if (P.npr == KindLine)
    return PntDistance(P.L.pl1, P.L.pl2);
  if (P.npr == KindArc)
    return DugaLength(P.D);
  return 0;
}

// The distance along P from its first end to X.
double AlongFromStart(const Primitiv& P, const Pnt& X)
{
  if (P.npr == KindLine)
    return PntDistance(P.L.pl1, X);
  return ArcPos(P.D, X) * Radius(P.D);
}

// Whatever is not a line is read as an arc, so a circle must not get here or to SecondEnd.
Pnt FirstEnd(const Primitiv& P)
{
  return P.npr == KindLine ? P.L.pl1 : P.D.pl1;
}

Pnt SecondEnd(const Primitiv& P)
{
  return P.npr == KindLine ? P.L.pl2 : P.D.pl2;
}

bool SameCentre(const DUGA& A, const Pnt& C, double R)
{
  return PntEqual(A.pl3, C) && std::abs(Radius(A) - R) < Editor().Eps2D;
}

struct TBox {
  double X1, Y1, X2, Y2;
};

// The extent of a primitive; of an arc, that of its circle.
TBox BoxOf(const Primitiv& P)
{
  if (P.npr == KindLine)
    return {std::min(P.L.pl1.xp, P.L.pl2.xp), std::min(P.L.pl1.yp, P.L.pl2.yp), std::max(P.L.pl1.xp, P.L.pl2.xp),
            std::max(P.L.pl1.yp, P.L.pl2.yp)};
  // The whole circle is larger than the arc needs, which costs some extra exact tests but never
  // hides a crossing.
  const Pnt c = P.npr == KindCircle ? P.O.pl1 : P.D.pl3;
  const double r = P.npr == KindCircle ? P.O.RO : Radius(P.D);
  return {c.xp - r, c.yp - r, c.xp + r, c.yp + r};
}

// How far apart two extents may be and still hold a common point: a little more than
// the tolerance.
double ApartMargin() { return 2 * Editor().Eps2D; }

// Primitives whose extents (grown by the margin) are apart have nothing in common.
bool Apart(const Primitiv& A, const Primitiv& B)
{
  const double m = ApartMargin();
  const TBox a = BoxOf(A), b = BoxOf(B);
  return a.X2 + m < b.X1 || b.X2 + m < a.X1 || a.Y2 + m < b.Y1 || b.Y2 + m < a.Y1;
}

// The crossings of two primitives that count: one or two points.
int Crossings(const Primitiv& A, const Primitiv& B, Pnt Out[2])
{
  // The cheap test on extents comes first and spares most pairs the real intersection.
  if (Apart(A, B))
    return 0;
  uint8_t code = 0;
  Pnt pa, pb;
  const uint8_t ka = A.npr, kb = B.npr;
  if (ka == KindLine && kb == KindLine) {
    IntersectLinSegments(A.L, B.L, code, pb);
    // Just a single common point counts; lines lying on one another give no crossing here, and
    // Touches looks at that case itself.
    if (code != 1)
      return 0;
    Out[0] = pb;
    return 1;
  }
  // The intersection routines take the circle or the arc first, so mixed pairs are passed in that
  // order whichever way round they came.
  if (ka == KindLine && kb == KindCircle)
    IntersectOkrLin(B.O, A.L, code, pa, pb);
  else if (ka == KindCircle && kb == KindLine)
    IntersectOkrLin(A.O, B.L, code, pa, pb);
  else if (ka == KindCircle && kb == KindCircle)
    IntersectOkrOkr(A.O, B.O, code, pa, pb);
  else if (ka == KindCircle && kb == KindArc)
    IntersectOkrDuga(A.O, B.D, code, pa, pb);
  else if (ka == KindArc && kb == KindCircle)
    IntersectOkrDuga(B.O, A.D, code, pa, pb);
  else if (ka == KindArc && kb == KindLine)
    IntersectDugaLin(A.D, B.L, code, pa, pb);
  else if (ka == KindLine && kb == KindArc)
    IntersectDugaLin(B.D, A.L, code, pa, pb);
  else if (ka == KindArc && kb == KindArc)
    IntersectDugaDuga(A.D, B.D, code, pa, pb);
  else
    return 0;
  // A single point comes back in pb, not pa; with two points pb is stored first as well.
  if (code == 1) {
    Out[0] = pb;
    return 1;
  }
  if (code == 2) {
    Out[0] = pb;
    Out[1] = pa;
    return 2;
  }
  return 0;
}

void CollectFrom(const TOblBufer& List, const TEditorContext& C, TContourBoundary& Out)
{
  for (int i = 0; i < List.Count(); ++i) {
    const TElement* e = List.Items(i);
    // A hidden element is skipped together with whatever it contains.
    if (e->TmpNotWidim)
      continue;
    // Structures are opened and their inner elements collected by the same rules, to any depth.
    // The sheet frame is left out whole, so it never bounds a contour.
    if (e->nom == ElemBlock || e->nom == ElemSpline || e->nom == 16) {
      if (const auto* b = dynamic_cast<const TBlock*>(e); b && b->IsRamka())
        continue;
      if (const TOblBufer* inner = e->Inner())
        CollectFrom(*inner, C, Out);
      continue;
    }
    // Kinds 1 to 3 pass. The limit of 127 is tested before the line type is looked up, so the
    // lookup sees no larger number.
    if (e->nom > KindArc || e->nom < KindLine || e->tipl > 127 || !C.LinStrContains(e->tipl))
      continue;
    Primitiv p;
    p.npr = e->nom;
    p.ColorPr = e->ColorEl;
    p.tl = e->tipl;
    if (const auto* l = dynamic_cast<const TLin*>(e))
      p.L = l->Tli;
    else if (const auto* o = dynamic_cast<const TOkr*>(e))
      p.O = o->TOk;
    else if (const auto* d = dynamic_cast<const TDug*>(e))
      p.D = d->Tdu;
    else
      continue;
    Out.push_back(p);
  }
}

// The direction of an arc at one end, looking along it (Forward at the first end) or
// back (at the second end): the tangent, and the chord to a point a little way on.
struct TDirections {
  double Tangent = 0;
  // Decides between pieces that share a tangent, such as two arcs touching at the junction: the
  // chord leans to the side the arc bends to.
  double Chord = 0;
};

TDirections ArcDirections(const DUGA& D, bool AtFirst)
{
  const double r = Radius(D);
  const Pnt end = AtFirst ? D.pl1 : D.pl2;
  const double a = PntAngle(D.pl3, end);
  // Looking forward from the first end runs in the arc's sense; back from the
  // second end against it.
  const double sense = (D.ORN == AtFirst) ? 1 : -1;
  TDirections d;
  // With the centre at the origin, the first end at angle 0 and ORN true, the arc sets off upwards
  // and the tangent is pi/2. At the second end the sense turns round, as the view goes back along
  // the arc.
  d.Tangent = Norm(a + sense * Pi / 2);
  const double delta = std::abs(PntAngle(D.pl3, D.pl1) - PntAngle(D.pl3, D.pl2)) / DugaChordCount(D);
  d.Chord = PntAngle(end, OnCircle(D.pl3, r, a + sense * delta));
  return d;
}

// A line has the same tangent and chord. At its second end the direction points back to the first,
// just as for an arc.
TDirections PieceDirections(const Primitiv& P, bool AtFirst)
{
  if (P.npr == KindArc)
    return ArcDirections(P.D, AtFirst);
  const double a = AtFirst ? PntAngle(P.L.pl1, P.L.pl2) : PntAngle(P.L.pl2, P.L.pl1);
  return {a, a};
}

// The piece keeps the colour and line type of the element it is cut from.
Primitiv LinePiece(const Primitiv& Owner, const Pnt& A, const Pnt& B)
{
  Primitiv p;
  p.npr = KindLine;
  p.ColorPr = Owner.ColorPr;
  p.tl = Owner.tl;
  p.L = {A, B};
  p.Width = -1;
  return p;
}

// The sense comes from the caller, because a piece may run against the arc it is cut from.
Primitiv ArcPiece(const Primitiv& Owner, bool Orn, const Pnt& A, const Pnt& B, const Pnt& C)
{
  Primitiv p;
  p.npr = KindArc;
  p.ColorPr = Owner.ColorPr;
  p.tl = Owner.tl;
  p.D = {Orn, A, B, C};
  p.Width = -1;
  return p;
}

// An arc needs its sense turned along with its ends. Swapping the ends alone would turn a quarter
// arc into the other three quarters of the circle.
void SwapEnds(Primitiv& P)
{
  if (P.npr == KindLine) {
    std::swap(P.L.pl1, P.L.pl2);
  } else if (P.npr == KindArc) {
    std::swap(P.D.pl1, P.D.pl2);
    P.D.ORN = !P.D.ORN;
  }
}

// Takes the steps of one contour walk. The best distance and the candidates belong to the current
// step and are reset at its start; the mode and the boundary hold for the whole walk.
class TWalker {
public:
  TWalker(const TContourBoundary& B, int Mode) : FBoundary(B), FMode(Mode) {}

  // One step on Q: false at a dead end or back at the start. Q becomes the piece up
  // to the junction and Next the chosen piece after it.
  bool Step(Primitiv& Q, Primitiv& Next, bool& Dead)
  {
    // Starts just beyond the end of Q, so that a junction exactly at the end still counts as
    // nearer.
    FBest = PieceLength(Q) + 0.01;
    FCands.clear();
    FOwnAdded = false;
    Pnt xs[2];
    FBoundary.Near(Q, ApartMargin(), FNear);
    for (const int i : FNear) {
      const Primitiv& r = FBoundary[size_t(i)];
      const int n = Touches(Q, r, xs);
      for (int k = 0; k < n; ++k)
        Take(Q, r, xs[k]);
    }
    // Nothing meets Q past its start: the walk ends here and Q keeps its full length.
    if (FCands.empty()) {
      Dead = true;
      return false;
    }
    // The candidates start at the same junction, to within 0.001, so the first one can give the
    // point.
    const Pnt j = FirstEnd(FCands.front());
    if (Q.npr == KindLine)
      Q.L.pl2 = j;
    else
      Q.D.pl2 = j;
    // Choose must come after Q is cut, because the direction of an arc is taken at its new second
    // end.
    Next = Choose(Q);
    return true;
  }

private:
  // The crossings of Q with R and the ways R continues Q at its second end.
  int Touches(const Primitiv& Q, const Primitiv& R, Pnt Out[2]) const
  {
    if (Apart(Q, R))
      return 0;
    const Pnt e = SecondEnd(Q);
    if (Q.npr == KindLine && R.npr == KindLine) {
      uint8_t code = 0;
      Pnt p;
      IntersectLinSegments(Q.L, R.L, code, p);
      if (code == 1) {
        Out[0] = p;
        return 1;
      }
      // Collinear: R running on from Q's second end in Q's direction.
      const double dir = PntAngle(Q.L.pl1, Q.L.pl2);
      const double eps = Editor().Eps2D;
      // R may be stored either way round. For Q from (0, 0) to (10, 0), a line between (10, 0) and
      // (20, 0) runs on, while one from (10, 0) back to (5, 0) points the other way and does not.
      for (const auto& [at, other] : {std::pair{R.L.pl1, R.L.pl2}, std::pair{R.L.pl2, R.L.pl1}})
        if (PntEqual(at, e) && !PntEqual(other, e) && std::abs(PntAngle(e, other) - dir) < eps) {
          Out[0] = e;
          return 1;
        }
      return 0;
    }
    if (Q.npr == KindArc && R.npr == KindArc && SameCentre(R.D, Q.D.pl3, Radius(Q.D))) {
      // Arcs of one circle do not cross. R goes on from Q's end if it starts there in the same
      // sense, or ends there in the opposite sense and is then walked backwards.
      const bool on = (PntEqual(R.D.pl1, e) && R.D.ORN == Q.D.ORN) || (PntEqual(R.D.pl2, e) && R.D.ORN != Q.D.ORN);
      if (on) {
        Out[0] = e;
        return 1;
      }
      return 0;
    }
    // An arc lying on this very circle has no junction with it.
    if (Q.npr == KindArc && R.npr == KindCircle && SameCentre(Q.D, R.O.pl1, R.O.RO))
      return 0;
    const int n = Crossings(Q, R, Out);
    // A line and an arc that merely meet at their ends may yield no crossing; the shared end is
    // then the junction.
    if (n == 0 && ((Q.npr == KindLine && R.npr == KindArc) || (Q.npr == KindArc && R.npr == KindLine))) {
      const Pnt a = FirstEnd(R), b = SecondEnd(R);
      if (PntEqual(a, e) || PntEqual(b, e)) {
        Out[0] = PntEqual(a, e) ? a : b;
        return 1;
      }
    }
    return n;
  }

  void Take(const Primitiv& Q, const Primitiv& R, const Pnt& X)
  {
    const double d = AlongFromStart(Q, X);
    // This close to the start lies the junction the walk has just come from. Taking it again would
    // keep the walk on the spot.
    if (d <= 0.01)
      return;
    // A nearer junction throws away what was gathered, and one within 0.001 adds to it. With the
    // best at 5, a distance of 4.99 replaces it, 4.9995 joins it and 5.002 is ignored.
    if (d < FBest - 0.001) {
      FCands.clear();
      FBest = d;
      FOwnAdded = false;
    } else if (std::abs(d - FBest) >= 0.001) {
      return;
    }
    // Going straight on along Q is a choice too, added once per junction however many elements
    // meet there.
    if (!FOwnAdded) {
      FOwnAdded = true;
      if (Q.npr == KindLine) {
        if (PntDistance(X, Q.L.pl2) > 0.01)
          FCands.push_back(LinePiece(Q, X, Q.L.pl2));
      } else {
        AddArc(ArcPiece(Q, Q.D.ORN, X, Q.D.pl2, Q.D.pl3));
      }
    }
    if (R.npr == KindLine) {
      // The line offers a way to each of its ends. If the junction is at one end, that way is
      // shorter than 0.01 and is left out.
      for (const Pnt& end : {R.L.pl1, R.L.pl2})
        if (PntDistance(X, end) > 0.01)
          FCands.push_back(LinePiece(R, X, end));
    } else if (R.npr == KindArc) {
      // The way to the first end runs against the arc, hence the reversed sense; the way to the
      // second end runs with it.
      AddArc(ArcPiece(R, !R.D.ORN, X, R.D.pl1, R.D.pl3));
      AddArc(ArcPiece(R, R.D.ORN, X, R.D.pl2, R.D.pl3));
    } else if (R.npr == KindCircle) {
      const double a = PntAngle(R.O.pl1, X);
      // A circle can be followed both ways. Each way stops 0.2 radians short of a full turn, about
      // 6.08 radians long, because an arc with equal ends has length 0. The next step cuts it at
      // its first junction.
      AddArc(ArcPiece(R, true, X, OnCircle(R.O.pl1, R.O.RO, a - 0.2), R.O.pl1));
      AddArc(ArcPiece(R, false, X, OnCircle(R.O.pl1, R.O.RO, a + 0.2), R.O.pl1));
    }
  }

  void AddArc(const Primitiv& P)
  {
    if (DugaLength(P.D) >= 0.001)
      FCands.push_back(P);
  }

  // Measures each candidate by the angle from it, in the growing sense, to the way back along Q.
  // Walking to the right, the way back is pi: a piece going up gives pi/2 and one going down
  // 3pi/2. Mode 1 takes the largest angle, the sharpest right turn; otherwise the smallest wins,
  // the sharpest left turn. There must be at least one candidate.
  Primitiv Choose(const Primitiv& Q) const
  {
    const TDirections in = PieceDirections(Q, false);
    size_t best = 0;
    double bestMu = 0;
    for (size_t i = 0; i < FCands.size(); ++i) {
      const TDirections out = PieceDirections(FCands[i], true);
      double b = in.Tangent, d = out.Tangent;
      double mu = std::abs(b - d);
      if (mu < 1e-4 || std::abs(mu - Pi) < 1e-4) {
        // Tangent pieces: their chords tell them apart.
        b = in.Chord;
        d = out.Chord;
        mu = std::abs(b - d);
      }
      // Turns the plain difference into an angle in one sense: for pi and 3pi/2 the difference
      // pi/2 becomes 3pi/2.
      if (b < d)
        mu = TwoPi - mu;
      // The first candidate is taken unseen, so bestMu needs no special starting value; on a tie
      // the earlier one stays.
      const bool better = i == 0 || (FMode == 1 ? mu > bestMu : mu < bestMu);
      if (better) {
        best = i;
        bestMu = mu;
      }
    }
    return FCands[best];
  }

  const TContourBoundary& FBoundary;
  int FMode;
  double FBest = 0;
  // Belongs to the current best junction, so it is reset whenever FCands is cleared.
  bool FOwnAdded = false;
  std::vector<Primitiv> FCands;
  // Kept as a member so that its storage is reused from step to step.
  std::vector<int> FNear;
};

// Compares geometry without regard to direction: a line or an arc walked the other way is the same
// piece. For an arc, swapped ends need the opposite sense, otherwise it is the rest of the circle.
bool PiecesEqual(const Primitiv& P, const TElement& E)
{
  if (P.npr == KindLine) {
    const auto* l = dynamic_cast<const TLin*>(&E);
    return l && ((PntEqual(l->Tli.pl1, P.L.pl1) && PntEqual(l->Tli.pl2, P.L.pl2)) ||
                 (PntEqual(l->Tli.pl1, P.L.pl2) && PntEqual(l->Tli.pl2, P.L.pl1)));
  }
  if (P.npr == KindCircle) {
    const auto* o = dynamic_cast<const TOkr*>(&E);
    return o && PntEqual(o->TOk.pl1, P.O.pl1) && std::abs(o->TOk.RO - P.O.RO) < Editor().Eps2D;
  }
  if (P.npr == KindArc) {
    const auto* a = dynamic_cast<const TDug*>(&E);
    if (!a || !PntEqual(a->Tdu.pl3, P.D.pl3))
      return false;
    const DUGA& d = a->Tdu;
    return (PntEqual(d.pl1, P.D.pl1) && PntEqual(d.pl2, P.D.pl2) && d.ORN == P.D.ORN) ||
           (PntEqual(d.pl1, P.D.pl2) && PntEqual(d.pl2, P.D.pl1) && d.ORN != P.D.ORN);
  }
  if (P.npr == KindText) {
    const auto* t = dynamic_cast<const TText*>(&E);
    // A text is known by its position and wording; size and font are not compared.
    return t && PntEqual(t->Tte.tp, P.tt.tp) && t->Tte.txt == P.tt.txt;
  }
  return false;
}

// The element search names the structure a hit lies in by its own kind: the piece is
// the inner element, with its kind, line type, colour, styles and thickness.
void TakeHitElement(Primitiv& P)
{
  auto* list = dynamic_cast<TOblBufer*>(P.OblAdres);
  // With no hit, or an index outside the list, P stays as the search left it.
  if (P.npr == 0 || !list || P.adres < 0 || P.adres >= list->Count())
    return;
  const TElement* e = list->Items(P.adres);
  // A hit inside a structure is reached by two indexes, the structure in the list and then the
  // element in it. The geometry in P is kept, just its kind and styles are replaced.
  if (P.ins != 0) {
    const TOblBufer* inner = e->Inner();
    if (!inner || P.adres_ins < 0 || P.adres_ins >= inner->Count())
      return;
    e = inner->Items(P.adres_ins);
  }
  P.npr = e->nom;
  P.tl = e->tipl;
  P.ColorPr = e->ColorEl;
  P.tns = e->tipns;
  P.tks = e->tipks;
  P.Width = e->tolst;
}

} // namespace

// Starts at item 1, so item 0 of the view never bounds a contour; layers without access are left
// out too.
TContourBoundary CollectContourBoundary(const TOblWid& View)
{
  TContourBoundary out;
  const TEditorContext& c = Editor();
  for (int i = 1; i < View.Count(); ++i) {
    const TOblBufer* layer = View.Items(i);
    if (layer && layer->Dostup)
      CollectFrom(*layer, c, out);
  }
  return out;
}

double DugaLength(const DUGA& D)
{
  // Equal ends mean no arc, not a full circle.
  if (PntEqual(D.pl1, D.pl2))
    return 0;
  return Radius(D) * ArcPos(D, D.pl2);
}

int DugaChordCount(const DUGA& D)
{
  const double d = PntDistance(D.pl1, D.pl2);
  // For ends this close k below would be zero or negative, and zero would end up in the division.
  if (d <= 0.1)
    return 1;
  const double k = 1 - 0.1 / d;
  // For k between 0 and 1 this is pi / acos(k), rounded. Ends 10 apart give k = 0.99 and 22
  // chords; ends 1 apart give k = 0.9 and 7.
  const long n = std::lround(std::nearbyint(Pi / std::atan(std::sqrt(1 / (k * k) - 1))));
  return n < 1 ? 1 : static_cast<int>(n);
}

// Turns the click into the frame of the direction and tests the sign across it. At angle 0 a click
// below the start is on the right. Points on the line itself count as not right. Note that Y0
// comes before X0.
bool ClickOnRightSide(const Pnt& Click, double Angle, double Y0, double X0)
{
  return (Click.xp - X0) * std::sin(-Angle) + (Click.yp - Y0) * std::cos(-Angle) < 0;
}

void TContourBoundary::Near(const Primitiv& P, double Margin, std::vector<int>& Out) const
{
  auto box = [](const Primitiv& E, double Grow) {
    const TBox b = BoxOf(E);
    return TElemBox{{b.X1 - Grow, b.Y1 - Grow}, {b.X2 + Grow, b.Y2 + Grow}};
  };
  // The grid is built at the first query, from the elements present then, and later queries share
  // it.
  if (!FGrid) {
    std::vector<TElemBox> boxes;
    boxes.reserve(FItems.size());
    for (const Primitiv& e : FItems)
      boxes.push_back(box(e, 0));
    FGrid = std::make_unique<TElemBoxGrid>(boxes);
  }
  // Twice the margin: the rounding of the grown extent never loses an element that
  // the exact test keeps.
  if (!FGrid->Query(box(P, 2 * Margin), Out)) {
    Out.resize(FItems.size());
    for (size_t i = 0; i < FItems.size(); ++i)
      Out[i] = int(i);
  }
}

// Cuts P down to the part around P.pl, between the nearest crossings on either side. On a line
// from 0 to 100 with pl at 40, crossings at 10, 30 and 70 leave 30 to 70. An end without a
// crossing stays, and other kinds are not touched.
void TrimAtIntersections(Primitiv& P, const TContourBoundary& Boundary)
{
  if (P.npr != KindLine && P.npr != KindArc && P.npr != KindCircle)
    return;
  Pnt xs[2];
  std::vector<int> near;
  Boundary.Near(P, ApartMargin(), near);
  if (P.npr == KindLine) {
    const LIN whole = P.L;
    const Pnt dir = whole.pl2 - whole.pl1;
    // The projection of pl on the line, scaled by the line's length; it serves only to tell which
    // side of pl a crossing is on.
    const double tpl = (P.pl - whole.pl1).xp * dir.xp + (P.pl - whole.pl1).yp * dir.yp;
    double ds = PntDistance(P.pl, whole.pl1), de = PntDistance(P.pl, whole.pl2);
    for (const int i : near)
      for (int k = 0, n = Crossings(P, Boundary[size_t(i)], xs); k < n; ++k) {
        const Pnt& x = xs[k];
        // A crossing at an original end cuts nothing off.
        if (PntEqual(x, whole.pl1) || PntEqual(x, whole.pl2))
          continue;
        const double t = (x - whole.pl1).xp * dir.xp + (x - whole.pl1).yp * dir.yp;
        const double dist = PntDistance(P.pl, x);
        if (t > tpl) {
          if (dist < de) {
            de = dist;
            P.L.pl2 = x;
          }
        } else if (dist < ds) {
          ds = dist;
          P.L.pl1 = x;
        }
      }
    return;
  }
  if (P.npr == KindArc) {
    const DUGA whole = P.D;
    // Crossings are taken with a copy of the whole arc, because P.D is being cut inside the loop.
    Primitiv arc;
    arc.npr = KindArc;
    arc.D = whole;
    // Positions on the arc are sweeps from its first end, so the comparisons also hold for an arc
    // that passes angle 0.
    const double at = ArcPos(whole, P.pl);
    double ds = at, de = ArcPos(whole, whole.pl2) - at;
    for (const int i : near)
      for (int k = 0, n = Crossings(arc, Boundary[size_t(i)], xs); k < n; ++k) {
        const Pnt& x = xs[k];
        if (PntEqual(x, whole.pl1) || PntEqual(x, whole.pl2))
          continue;
        const double s = ArcPos(whole, x);
        if (s < at) {
          if (at - s < ds) {
            ds = at - s;
            P.D.pl1 = x;
          }
        } else if (s - at < de) {
          de = s - at;
          P.D.pl2 = x;
        }
      }
    return;
  }
  if (P.npr == KindCircle) {
    // The nearest crossing either way round from pl.
    const double a0 = PntAngle(P.O.pl1, P.pl);
    double ccw = TwoPi, cw = TwoPi;
    Pnt toCcw, toCw;
    // Several elements may pass through one point; it must count once, or a circle touched at a
    // single place would seem to have two crossings.
    std::vector<Pnt> seen;
    for (const int i : near)
      for (int k = 0, n = Crossings(P, Boundary[size_t(i)], xs); k < n; ++k) {
        bool known = false;
        for (const Pnt& s : seen)
          known = known || PntEqual(s, xs[k]);
        if (known)
          continue;
        seen.push_back(xs[k]);
        const double d = Norm(PntAngle(P.O.pl1, xs[k]) - a0);
        // A crossing exactly at pl has d = 0 and limits neither side.
        if (d > 0 && d < ccw) {
          ccw = d;
          toCcw = xs[k];
        }
        if (TwoPi - d < cw) {
          cw = TwoPi - d;
          toCw = xs[k];
        }
      }
    // One point cannot divide a circle, so it stays a circle.
    if (seen.size() < 2)
      return;
    const OKR o = P.O;
    P.npr = KindArc;
    // The arc runs in the growing sense and contains pl. With pl at the top and crossings at 0 and
    // 180 degrees, toCw is at 0, toCcw at 180, and the upper half remains.
    P.D = {true, toCw, toCcw, o.pl1};
  }
}

// Adds the piece highlighted, or toggles the highlight of an equal piece already there, so a
// second click on a piece takes it out of the choice without deleting it.
void AddPieceToSelection(const Primitiv& P, TOblBufer& Select)
{
  for (int i = 0; i < Select.Count(); ++i) {
    TElement* e = Select.Items(i);
    if (e->nom == P.npr && PiecesEqual(P, *e)) {
      Select.Zaswet(i, !e->jrk);
      return;
    }
  }
  TEditorContext& c = Editor();
  // Must be read before the guard below switches drawing off, since it decides how the new piece
  // is highlighted.
  const bool quiet = c.NotDraw;
  bool added = false;
  {
    TNotDrawGuard guard;
    if (P.npr == KindLine)
      added = AddLin(Select, TLinSpec{P.ColorPr, P.tl, P.L, P.Width, P.tks, P.tns});
    else if (P.npr == KindCircle)
      added = AddOkr(Select, TOkrSpec{P.ColorPr, P.tl, P.O, P.Width});
    else if (P.npr == KindArc)
      added = AddDug(Select, TDugSpec{P.ColorPr, P.tl, P.tns, P.tks, P.Width, P.D});
    else if (P.npr == KindText)
      added = AddText(Select, TTextSpec{.Color = P.ColorPr,
                                        .FontName = P.tt.FontName,
                                        .Text = P.tt.txt,
                                        .Start = P.tt.tp,
                                        .WidthFactor = P.tt.sug,
                                        .Height = P.tt.hsim,
                                        .Angle = P.tt.nakstr,
                                        .Italic = P.tt.Italic});
  }
  // If the element was not added, the last item is some other piece and must keep its state.
  if (added && Select.Count() > 0) {
    if (quiet)
      Select.Items(Select.Count() - 1)->jrk = true;
    else
      Select.Zaswet(Select.Count() - 1, true);
  }
}

// Moves pl to the middle of the piece (for a circle to its top) before trimming. Trimming keeps
// the part around pl, and the point left from the click may not even lie on this piece.
void TContourSearch::AddElementPiece(Primitiv P)
{
  if (P.npr == KindLine)
    P.pl = LinMiddle(P.L);
  else if (P.npr == KindCircle)
    P.pl = {P.O.pl1.xp, P.O.pl1.yp + P.O.RO};
  else if (P.npr == KindArc)
    P.pl = DugaMiddle(P.D);
  if (Trim)
    TrimAtIntersections(P, *Boundary);
  AddPieceToSelection(P, *Select);
}

// p keeps the whole element and q its trimmed part. The walk starts at q's end nearer to the click
// and runs to the far end of p, leaving the walker to find the first junction.
bool TContourSearch::FindContourByPoint(int& Mode, const Primitiv& Found, const Pnt& Click)
{
  Primitiv p = Found;
  Primitiv q = Found;
  if (Trim)
    TrimAtIntersections(q, *Boundary);
  // Still a circle after trimming means fewer than two crossings: it is a closed contour by
  // itself.
  if (q.npr == KindCircle) {
    Mode = 1;
    AddElementPiece(q);
    return true;
  }
  if (q.npr != KindLine && q.npr != KindArc)
    return false;
  bool fromCircle = false;
  Pnt closing;
  if (q.npr == KindLine) {
    if (PntDistance(q.pl, q.L.pl2) < PntDistance(q.pl, q.L.pl1)) {
      SwapEnds(q);
      // p is turned with q, so that its second end is still the one ahead.
      SwapEnds(p);
    }
    q.L.pl2 = p.L.pl2;
  } else if (p.npr == KindArc) {
    const double at = ArcPos(p.D, q.pl);
    const double toStart = at - ArcPos(p.D, q.D.pl1), toEnd = ArcPos(p.D, q.D.pl2) - at;
    // The same choice as for a line, measured in sweeps along the whole arc.
    if (toEnd < toStart) {
      SwapEnds(q);
      SwapEnds(p);
    }
    q.D.pl2 = p.D.pl2;
  } else {
    // The element found was a circle that trimming cut to an arc. There is no far end to run to,
    // so the arc is stretched round to 0.2 radians before its own start, which is kept in closing.
    fromCircle = true;
    const double r = Radius(q.D);
    const double a = PntAngle(q.D.pl3, q.D.pl1);
    q.D.pl2 = OnCircle(q.D.pl3, r, q.D.ORN ? a - 0.2 : a + 0.2);
    closing = q.D.pl1;
  }
  // Mode 4 leaves the side to the click, and the choice goes back to the caller through Mode. A
  // click to the right of the walk gives 1, right turns; otherwise 2.
  if (Mode == 4) {
    if (q.npr == KindLine) {
      Mode = ClickOnRightSide(Click, PntAngle(p.L.pl1, p.L.pl2), p.L.pl1.yp, p.L.pl1.xp) ? 1 : 2;
    } else {
      // This angle points against the walk along the arc, which is why the answers 1 and 2 are the
      // other way round than for a line.
      const double a = PntAngle(q.D.pl3, q.pl) + (q.D.ORN ? -Pi / 2 : Pi / 2);
      Mode = ClickOnRightSide(Click, Norm(a), q.pl.yp, q.pl.xp) ? 2 : 1;
    }
  }
  const Pnt s = FirstEnd(q);
  TWalker walker(*Boundary, Mode);
  Steps = 0;
  bool dead = false;
  for (;;) {
    Primitiv next;
    ++Steps;
    if (!walker.Step(q, next, dead)) {
      // At a dead end the last piece is still added, so the user sees how far the contour got.
      AddElementPiece(q);
      break;
    }
    AddElementPiece(q);
    const Pnt j = SecondEnd(q);
    // Within 0.1 on both axes the walk counts as back at its start and ends. The result below uses
    // the finer PntEqual, so a walk can end here and still be reported as open.
    if (std::abs(j.xp - s.xp) <= 0.1 && std::abs(j.yp - s.yp) <= 0.1)
      break;
    // The next piece is the rest of the same circle and would stop 0.2 radians short. Its end is
    // put on the starting point, so that it can close the contour.
    if (Steps == 1 && fromCircle && next.npr == KindArc && PntEqual(next.D.pl3, q.D.pl3))
      next.D.pl2 = closing;
    q = next;
    if (Steps >= MaxWalkSteps)
      break;
  }
  const Pnt end = SecondEnd(q);
  const bool closed = PntEqual(end, s);
  if (!closed) {
    // Set only when the contour stayed open, so it has a meaning only after a false result.
    OpenEnd = end;
    DrawPntMarker(end);
  }
  return closed;
}

// Serves three calls: the end of the command, a plain redraw when Log is false, and a click. The
// finish is tested first, so a finishing command never picks anything.
void SelectKonturProc(TcmOperSelectKontur& C, bool Log)
{
  TCommandEngine& e = C.Engine();
  T2DEditor& ed = e.Editor2D();
  TEditorContext& c = ed.Context;
  TDraftModel& m = ed.Model;
  TOblBufer& select = m.OblSelect;
  if (C.CmdFinish) {
    if (C.CmdCancel) {
      // The highlights are taken off while the elements still exist; after that the buffer is
      // emptied.
      for (int i = 0; i < select.Count(); ++i)
        select.Zaswet(i, false);
      select.AllClear();
    } else {
      // A normal finish keeps the buffer but drops the pieces whose highlight was toggled off.
      C.CmdFinish = false;
      DeleteNotSelected(select);
    }
    e.ClearPickMode();
    return;
  }
  if (!Log) {
    for (int i = 0; i < select.Count(); ++i)
      select.Items(i)->Draw();
    return;
  }
  if (!c.StepClick || !m.WidTek)
    return;
  const Pnt click = c.CursorPnt;
  // A reference into the context: the hit remains in PrmMas[1] after this procedure.
  Primitiv& tek = c.PrmMas[1];
  // Collected anew for each click, so edits and layer changes since the last one are seen. It
  // lives to the end of this procedure, as the search needs.
  const TContourBoundary boundary = CollectContourBoundary(*m.WidTek);
  TContourSearch search;
  search.Boundary = &boundary;
  search.Select = &select;
  search.Trim = !PustoSloy(c.SloyTek);
  const bool info = dynamic_cast<TcmInfoDlinaKontur*>(&C) != nullptr;
  if (C.SubCommand() == 1) {
    tek = Primitiv{};
    m.WidTek->FindPrm(MakeElemTypes({1, 2, 3, 13, 16, 33, 60}), click, tek, false);
    TakeHitElement(tek);
    // A click exactly on the element lies on neither side of it, so no contour can be chosen.
    if (tek.npr != 0 && PntEqual(tek.pl, click)) {
      C.Error(TranslateText("Точка не находится в области."));
    } else if (tek.npr != 0) {
      int mode = 4;
      C.Zamknut = search.FindContourByPoint(mode, tek, click);
    }
  } else if (C.SubCommand() == 5) {
    tek = Primitiv{};
    m.WidTek->FindPrm(info ? MakeElemTypes({1, 2, 3, 13, 16, 33}) : MakeElemTypes({1, 2, 3, 13, 16, 33, 60}), click,
                      tek, false);
    Primitiv text;
    m.WidTek->FindPrm(MakeElemTypes({0, 5}), click, text, false);
    // Texts are searched for separately, and one wins only if it is nearer or nothing else was
    // found.
    if (text.npr == KindText && (tek.npr == 0 || text.MIN < tek.MIN))
      tek = text;
    const uint8_t structure = tek.ins;
    const int top = tek.adres;
    auto* list = dynamic_cast<TOblBufer*>(tek.OblAdres);
    const TOblBufer* inner = nullptr;
    // For these two structures the whole inner list is taken, not just the element that was hit.
    if ((structure == 13 || structure == 26) && list && top >= 0 && top < list->Count())
      inner = list->Items(top)->Inner();
    TakeHitElement(tek);
    if (inner) {
      for (int i = 0; i < inner->Count(); ++i) {
        Primitiv piece = tek;
        // The structure decides what is taken from it: lines from 13, arcs from 26. Other inner
        // elements are passed over.
        if (const auto* l = dynamic_cast<const TLin*>(inner->Items(i)); l && tek.ins == 13) {
          piece.npr = KindLine;
          piece.L = l->Tli;
        } else if (const auto* d = dynamic_cast<const TDug*>(inner->Items(i)); d && tek.ins == 26) {
          piece.npr = KindArc;
          piece.D = d->Tdu;
        } else {
          continue;
        }
        if (search.Trim)
          TrimAtIntersections(piece, boundary);
        AddPieceToSelection(piece, select);
      }
    } else if (tek.npr != 0) {
      Primitiv piece = tek;
      if (search.Trim)
        TrimAtIntersections(piece, boundary);
      AddPieceToSelection(piece, select);
    }
  }
  // Summed again from the buffer after each click, since a click may add a piece, toggle one or
  // change nothing.
  C.Dlkontur = ElemsLength(select, true);
  if (auto* d = dynamic_cast<TcmInfoDlinaKontur*>(&C); d && d->Length)
    d->Length->SetValue(C.Dlkontur);
}

void InstallContourPick(TcmOperSelectKontur& C)
{
  TCommandEngine& e = C.Engine();
  // The callback holds the engine, not the command, and asks for the current command when it is
  // called. If another kind of command is running by then, it does nothing.
  e.SetPickMode(
      [&e](bool Log) {
        if (auto* c = dynamic_cast<TcmOperSelectKontur*>(e.CurrentCommand()))
          SelectKonturProc(*c, Log);
      },
      3);
}
