// Fillets, tangent circles and tangent arcs.
#include "geometry/Fillet2D.h"

#include "geometry/Polynomial.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Builds circles and arcs that touch two elements, with a given radius or through a given point,
// and trims the elements to meet them. The candidate solvers work on carriers, so lines count as
// infinite and arcs as full circles. Their circles go to a list, TangentCirclesToArcs makes two
// arcs of each, and ChooseTangentArc takes the one nearest a position. MakeFilletArc goes a
// shorter way, with one centre found by offsetting both elements. Trimming relies on Pos1 of an
// arc touching the first element and Pos2 the second.
constexpr double Pi = std::numbers::pi;
constexpr double LargestRadius = 2147483647.0;

// A carrier as a line (point and unit direction) or a circle.
struct TCarrier {
  // Decides which of the other fields mean anything. For a line, dir must have length one, because
  // offsets and parameters along it are used as distances.
  bool isLine;
  T2DPoint origin, dir;  // line
  T2DPoint center;       // circle
  double radius = 0;
};

TCarrier CarrierData(const T2DElement& e)
{
  TCarrier c{};
  switch (e.ElType()) {
    case etLine:
      c.isLine = true;
      c.origin = e.AsLine().Pos1;
      c.dir = e.AsLine().NormDir();
      return c;
    case etArc:
      c.isLine = false;
      c.center = e.AsArc().Center;
      c.radius = e.AsArc().ArcRadius();
      return c;
    // Whatever is neither line nor arc is read as a circle, so a caller that may hold another type
    // has to test it first, as ProjectToElemCarrier does.
    default:
      c.isLine = false;
      c.center = e.AsCircle().Center;
      c.radius = e.AsCircle().CirRadius;
      return c;
  }
}

void AddCircle(T2DElemList& list, const T2DPoint& center, double radius) { list.AddCircle(center, radius); }

// The unit tangent of an arc of centre C running in direction Dir, at P.
T2DPoint ArcTangentAt(const T2DPoint& c, bool dir, const T2DPoint& p)
{
  // For centre (0, 0) and P (1, 0) the angle is 0, so the tangent is (0, 1) with Dir true and (0,
  // -1) with Dir false.
  const double a = DirectionAngle2D(c, p);
  return VectorFromAngle2D(1, dir ? a + Pi / 2 : a - Pi / 2);
}

// Crossings of two carriers (infinite lines, full circles).
int CarrierCrossings(const TCarrier& a, const TCarrier& b, T2DPoint& q1, T2DPoint& q2)
{
  if (a.isLine && b.isLine) {
    // Two lines fill q1 only; callers read q1 and q2 strictly by the returned count.
    return IntersectLines2D(a.origin, a.origin + a.dir, b.origin, b.origin + b.dir, q1) ? 1 : 0;
  }
  if (a.isLine || b.isLine) {
    const TCarrier& l = a.isLine ? a : b;
    const TCarrier& c = a.isLine ? b : a;
    return IntersectLineCircle2D(l.origin, l.origin + l.dir, c.center, c.radius, q1, q2);
  }
  const int n = IntersectCircles2D(a.center, a.radius, b.center, b.radius, q1, q2);
  // A negative answer counts as no crossing.
  return std::max(n, 0);
}

// The carriers at distance R on both sides.
std::vector<TCarrier> OffsetCarriers(const TCarrier& c, double r)
{
  if (c.isLine) {
    const T2DPoint n = c.dir.PerpCCW() * r;
    TCarrier plus = c, minus = c;
    plus.origin = c.origin + n;
    minus.origin = c.origin - n;
    return {plus, minus};
  }
  TCarrier grown = c, shrunk = c;
  grown.radius = c.radius + r;
  // Centres of circles touching from outside lie at radius R + r, those touching from inside at |R
  // - r|. For R = 5 and r = 2 that is 7 and 3; R = 2 and r = 5 gives the same pair, the inner one
  // now for circles that enclose the carrier.
  shrunk.radius = std::fabs(c.radius - r);
  return {grown, shrunk};
}

// Strictly on the same side of both lines through V.
bool SameAngleSector(const T2DPoint& v, const T2DPoint& d1, const T2DPoint& d2, const T2DPoint& a,
                     const T2DPoint& b)
{
  const double a1 = SideOfLine2D(v, v + d1, a), b1 = SideOfLine2D(v, v + d1, b);
  const double a2 = SideOfLine2D(v, v + d2, a), b2 = SideOfLine2D(v, v + d2, b);
  // A point on either line makes a product 0 and so belongs to no sector.
  return a1 * b1 > 0 && a2 * b2 > 0;
}

// Circles through P tangent to both sides of the angle whose bisector runs from V along
// the unit W; K is the sine of the half angle.
void BisectorCircles(const T2DPoint& v, const T2DPoint& w, double k, const TCarrier& l1, const TCarrier& l2,
                     const T2DPoint& p, T2DElemList& list)
{
  const T2DPoint f = ProjectPointToLine2D(p, v, w);
  const double s = PointDistance2D(v, f);
  const double h = PointDistance2D(p, f);
  T2DPoint toV = v - f;
  // The foot of P coincides with V, so there is no direction towards V. Either direction along the
  // bisector serves, since the linear term below vanishes with s.
  if (s < EpsSmall) {
    toV = w;
  } else {
    toV.Normalize();
  }
  double t1 = 0, t2 = 0;
  // A centre t from F towards V is |s - t| from V, so its radius is k|s - t|, and it must equal
  // the distance to P: h^2 + t^2 = k^2 (s - t)^2. For a right angle with P on the bisector, s = 1
  // and h = 0, t is 0.414 or -2.414, and its size is also the radius.
  const int n = SolveQuadraticEquation(1 - k * k, 2 * k * k * s, h * h - k * k * s * s, t1, t2);
  if (n > 0) {
    for (int i = 0; i < n; ++i) {
      const T2DPoint c = f + toV * (i == 0 ? t1 : t2);
      AddCircle(list, c, PointDistance2D(c, p));
    }
    return;
  }
  // With P on one of the lines the equation has a double root, which rounding can lose. The centre
  // is then taken directly, where the perpendicular to that line at P meets the bisector.
  for (const TCarrier* l : {&l1, &l2}) {
    if (DistanceToLine2D(p, l->origin, l->dir) < Eps) {
      double t;
      if (IntersectLinesParam2D(p, l->dir.PerpCCW(), v, w, t)) {
        const T2DPoint c = p + l->dir.PerpCCW() * t;
        AddCircle(list, c, PointDistance2D(c, p));
      }
      return;
    }
  }
}

void TangentCirclesParallelLines(const TCarrier& l1, const TCarrier& l2, const T2DPoint& p, T2DElemList& list)
{
  const T2DPoint f1 = ProjectPointToLine2D(p, l1.origin, l1.dir);
  const T2DPoint f2 = ProjectPointToLine2D(p, l2.origin, l2.dir);
  const T2DPoint m = MiddlePoint2D(f1, f2);
  const double a = PointDistance2D(f1, f2) / 2;
  const double b = PointDistance2D(m, p);
  // P lies outside the strip between the lines, where no circle touching both can reach it.
  if (b - a >= Eps) {
    return;
  }
  // The radius is half the gap, and the centres lie on the middle line. For lines y = 0 and y = 4
  // and P (0, 1), a = 2 and b = 1 give centres (1.73, 2) and (-1.73, 2). With P on a line t is 0
  // and both passes give the same circle.
  const double t = b < a ? std::sqrt(a * a - b * b) : 0;
  for (const double sign : {1.0, -1.0}) {
    const T2DPoint c = m + l1.dir * (sign * t);
    AddCircle(list, c, PointDistance2D(c, p));
  }
}

void TangentCirclesLinesThroughPoint(const TCarrier& l1, const TCarrier& l2, const T2DPoint& p, T2DElemList& list)
{
  T2DPoint v;
  if (!IntersectLines2D(l1.origin, l1.origin + l1.dir, l2.origin, l2.origin + l2.dir, v)) {
    TangentCirclesParallelLines(l1, l2, p, list);
    return;
  }
  // Only a circle of radius zero could pass through the crossing and still touch both lines.
  if (PointDistance2D(p, v) < Eps) {
    return;
  }
  const double mean = (DirectionAngle2D({0, 0}, l1.dir) + DirectionAngle2D({0, 0}, l2.dir)) / 2;
  // The mean direction bisects one pair of opposite sectors and its perpendicular the other, so
  // these four rays cover one sector each.
  const double angles[4] = {mean, mean + Pi, mean + Pi / 2, mean + 3 * Pi / 2};
  for (const double a : angles) {
    const T2DPoint w = VectorFromAngle2D(1, a);
    if (SameAngleSector(v, l1.dir, l2.dir, v + w, p)) {
      BisectorCircles(v, w, std::fabs(w / l1.dir), l1, l2, p, list);
      return;
    }
  }
  // P on a line: both bisector lines.
  for (const double a : {mean, mean + Pi / 2}) {
    // Opposite rays span the same line, and BisectorCircles finds its own direction towards V, so
    // two angles are enough here.
    const T2DPoint w = VectorFromAngle2D(1, a);
    BisectorCircles(v, w, std::fabs(w / l1.dir), l1, l2, p, list);
  }
}

void TangentCirclesLineCircleThroughPoint(const TCarrier& line, const TCarrier& circle, const T2DPoint& p,
                                          T2DElemList& list)
{
  // Frame: the line is the x axis, the foot of P the origin, P above it.
  const T2DPoint origin = ProjectPointToLine2D(p, line.origin, line.dir);
  const T2DPoint u = line.dir;
  T2DPoint n = u.PerpCCW();
  // Turning n towards P keeps h from being negative, which the formula for r below relies on.
  if ((p - origin) * n < 0) {
    n = -n;
  }
  const double h = (p - origin) * n;
  const double cx = (circle.center - origin) * u;
  const double cy = (circle.center - origin) * n;
  const double r0 = circle.radius;
  // Takes frame coordinates back to the drawing. The radius may arrive negative, for a centre on
  // the far side of the line from n.
  auto emit = [&](double x, double y, double radius) {
    AddCircle(list, origin + u * x + n * y, std::fabs(radius));
  };
  if (h > Eps) {
    // Centre (X, r), r = (X^2 + h^2) / (2h), and |centre - C| = r + R or |r - R|.
    for (const double s : {1.0, -1.0}) {
      // Squaring |centre - C| = r + sR removes the square of r; putting in r and multiplying by h
      // leaves this quadratic in X. The sign s = 1 means touching from outside, and s = -1 covers
      // both r - R and R - r.
      const double a = h - cy - s * r0;
      const double b = -2 * h * cx;
      const double c = h * (cx * cx + cy * cy - r0 * r0) - (cy + s * r0) * h * h;
      double x1 = 0, x2 = 0;
      const int k = SolveQuadraticEquation(a, b, c, x1, x2);
      for (int i = 0; i < k; ++i) {
        const double x = i == 0 ? x1 : x2;
        const double r = (x * x + h * h) / (2 * h);
        emit(x, r, r);
      }
    }
    return;
  }
  // P on the line: the circles touch it at P.
  for (const double s : {1.0, -1.0}) {
    // Here d near zero means that the line itself touches the circle, which leaves no finite
    // radius to solve for.
    const double d = 2 * (cy + s * r0);
    if (std::fabs(d) > EpsSmall) {
      // For a circle at (3, 4) with R = 1, s = 1 gives r = 24 / 10 = 2.4 and a centre distance of
      // 3.4 = r + R; s = -1 gives r = 24 / 6 = 4 and a distance of 3 = r - R.
      const double r = (cx * cx + cy * cy - r0 * r0) / d;
      if (std::fabs(r) > EpsSmall) {
        emit(0, r, r);
      }
    }
  }
}

void TangentCirclesCirclesThroughPoint(const TCarrier& c1, const TCarrier& c2, const T2DPoint& p, T2DElemList& list)
{
  // With P at the origin, a circle of radius r through P centred at X touching circle i
  // (|X - Ci| = r + si*Ri) satisfies Ci.X = (|Ci|^2 - Ri^2 - 2 si Ri r) / 2: two linear
  // conditions, and |X| = r.
  const T2DPoint a = c1.center - p;
  const T2DPoint b = c2.center - p;
  const double r1 = c1.radius, r2 = c2.radius;
  // Checks each solution against the unsquared conditions, since squaring admits false ones. The
  // negated range test also turns away a radius that is not a number.
  auto accept = [&](const T2DPoint& x, double r, double s1, double s2) {
    if (!(r > Eps && r < LargestRadius)) {
      return;
    }
    if (std::fabs(VectorLength2D(x) - r) < Eps && std::fabs(PointDistance2D(x, a) - std::fabs(r + s1 * r1)) < Eps &&
        std::fabs(PointDistance2D(x, b) - std::fabs(r + s2 * r2)) < Eps) {
      AddCircle(list, x + p, r);
    }
  };
  const double det = a / b;
  for (const double s1 : {1.0, -1.0}) {
    for (const double s2 : {1.0, -1.0}) {
      const double k1 = (a * a - r1 * r1) / 2, m1 = -s1 * r1;  // a.X = k1 + m1 r
      const double k2 = (b * b - r2 * r2) / 2, m2 = -s2 * r2;
      if (std::fabs(det) > EpsSmall * std::max(1.0, VectorLength2D(a) * VectorLength2D(b))) {
        // X = X0 + r X1 by Cramer's rule.
        const T2DPoint x0{(k1 * b.y - k2 * a.y) / det, (a.x * k2 - b.x * k1) / det};
        const T2DPoint x1{(m1 * b.y - m2 * a.y) / det, (a.x * m2 - b.x * m1) / det};
        double ra = 0, rb = 0;
        // This is |X| = r squared. A negative root is dropped by accept, but it returns with a
        // positive radius when both signs are reversed, so nothing is lost.
        const int n = SolveQuadraticEquation(x1 * x1 - 1, 2 * (x0 * x1), x0 * x0, ra, rb);
        for (int i = 0; i < n; ++i) {
          const double r = i == 0 ? ra : rb;
          accept(x0 + x1 * r, r, s1, s2);
        }
        continue;
      }
      // P and both centres on one line: solve along it, the centres lie symmetric to it.
      T2DPoint u = VectorLength2D(a) >= VectorLength2D(b) ? a : b;
      if (VectorLength2D(u) < EpsSmall) {
        continue;
      }
      u.Normalize();
      const T2DPoint v = u.PerpCCW();
      const double ca = a * u, cb = b * u;
      // ca x - m1 r = k1, cb x - m2 r = k2.
      const double d = -ca * m2 + cb * m1;
      if (std::fabs(d) < EpsSmall) {
        continue;
      }
      // For centres at (4, 0) and (-4, 0) from P, both radii 1 and both signs 1, k1 = k2 = 7.5 and
      // d = 8, giving x = 0 and r = 7.5. The two circles are then centred 7.5 to either side of
      // the line.
      const double x = (-k1 * m2 + k2 * m1) / d;
      const double r = (ca * k2 - cb * k1) / d;
      const double y2 = r * r - x * x;
      if (y2 < -Eps) {
        continue;
      }
      const double y = std::sqrt(std::max(0.0, y2));
      accept(u * x + v * y, r, s1, s2);
      if (y > EpsSmall) {
        accept(u * x - v * y, r, s1, s2);
      }
    }
  }
}

// The point where a candidate circle touches a carrier.
T2DPoint TangentPointOnCarrier(const T2DCircle& candidate, const TCarrier& carrier)
{
  if (carrier.isLine) {
    return ProjectPointToLine2D(candidate.Center, carrier.origin, carrier.dir);
  }
  const T2DPoint c = candidate.Center;
  const double r = candidate.CirRadius;
  // Concentric circles have no direction between their centres, so the centre stands in for the
  // tangent point.
  if (PointsEqual2D(c, carrier.center)) {
    return c;
  }
  T2DPoint toK = carrier.center - c;
  toK.Normalize();
  const T2DPoint towards = c + toK * r;
  // For a carrier of radius 5 and a candidate of radius 2 inside it, the centres are 3 apart: the
  // near point is 1 from the carrier's centre, the opposite one 5, so the opposite one is the
  // contact.
  if (std::fabs(PointDistance2D(towards, carrier.center) - carrier.radius) < Eps) {
    return towards;
  }
  return c - toK * r;
}

// Elem cut back to the tangent point of Arc: the part that stays beside the arc.
void CutElemAtTangentPoint(T2DElement& elem, const T2DArc& arc)
{
  // Pos2 is taken without a test, so elem is expected to touch one of the two ends.
  const T2DPoint t = elem.DistanceToPoint(arc.Pos1) < Eps ? arc.Pos1 : arc.Pos2;
  if (elem.IsLine()) {
    T2DLine& l = elem.AsLine();
    // The cut line runs from the far end to t. With t = (2, 0), a line from (0, 0) to (10, 0)
    // becomes (10, 0) to (2, 0), so its direction may turn round.
    const T2DPoint far = PointDistance2D(l.Pos1, t) >= PointDistance2D(l.Pos2, t) ? l.Pos1 : l.Pos2;
    T2DLine cut;
    cut.Assign(l);
    cut.Pos1 = far;
    cut.Pos2 = t;
    l.Assign(cut);
    return;
  }
  if (elem.IsArc()) {
    T2DArc& a = elem.AsArc();
    T2DArc first, second;
    first.Assign(a);
    first.Pos2 = t;
    second.Assign(a);
    second.Pos1 = t;
    // The longer piece stays; at equal lengths it is the one that begins at the old Pos1.
    a.Assign(first.ObjLength() >= second.ObjLength() ? first : second);
  }
}

}  // namespace

std::unique_ptr<T2DElement> CarrierOf(const T2DElement& elem)
{
  if (elem.IsArc()) {
    auto c = std::make_unique<T2DCircle>();
    c->Center = elem.AsArc().Center;
    c->CirRadius = elem.AsArc().ArcRadius();
    return c;
  }
  if (elem.IsLine() || elem.IsCircle()) {
    return elem.MakeCopy();
  }
  throw E2DError::CreateInvalidElType(&elem);
}

std::unique_ptr<T2DLine> OffsetLineToSide(const T2DLine& line, const T2DPoint& pos, double dist)
{
  auto r = std::make_unique<T2DLine>();
  r->Assign(line);
  T2DPoint n = line.NormDir().PerpCCW();
  // A pos exactly on the line gives 0 and keeps the counter-clockwise normal.
  if (SideOfLine2D(line.Pos1, line.Pos2, pos) > 0) {
    n = -n;
  }
  r->Move(n * dist);
  return r;
}

std::unique_ptr<T2DArc> OffsetArcToSide(const T2DArc& arc, const T2DPoint& pos, double dist)
{
  auto r = std::make_unique<T2DArc>();
  r->Assign(arc);
  // A pos on the circle itself counts as inside, so the arc is offset inwards.
  const double d = PointDistance2D(pos, arc.Center) - arc.ArcRadius() <= 0 ? -dist : dist;
  r->Pos1 = arc.Pos1 + arc.Pos1Dir() * d;
  r->Pos2 = arc.Pos2 + arc.Pos2Dir() * d;
  return r;
}

std::unique_ptr<T2DElement> OffsetElemToSide(const T2DElement& elem, const T2DPoint& pos, double dist)
{
  if (elem.IsLine()) {
    return OffsetLineToSide(elem.AsLine(), pos, dist);
  }
  if (elem.IsArc()) {
    return OffsetArcToSide(elem.AsArc(), pos, dist);
  }
  return nullptr;
}

void ProjectToElemCarrier(const T2DPoint& p, const T2DElement& elem, T2DPoint& q)
{
  if (elem.IsLine()) {
    q = ProjectPointToLine2D(p, elem.AsLine().Pos1, elem.AsLine().LineDir());
    return;
  }
  // This must come before CarrierData, which would read any other type as a circle.
  if (!elem.IsArc() && !elem.IsCircle()) {
    throw E2DError::CreateInvalidElType(&elem);
  }
  const TCarrier c = CarrierData(elem);
  T2DPoint d = p - c.center;
  d.Normalize();
  q = c.center + d * c.radius;
}

void TrimElemEndAt(T2DElement& elem, const T2DPoint& p, bool flip, const T2DArc& tangent)
{
  // A tangent point off the element leaves it unchanged; trimming never extends an element.
  if (!(elem.IsLine() || elem.IsArc()) || elem.DistanceToPoint(p) > Eps) {
    return;
  }
  // The tangent is turned so that it points out of the part to keep: the arc leaves the first
  // element at its Pos1 and runs into the second at its Pos2, hence flip for the latter.
  T2DPoint t = ArcTangentAt(tangent.Center, tangent.ArcDir, p);
  if (flip) {
    t = -t;
  }
  if (elem.IsLine()) {
    T2DLine& l = elem.AsLine();
    // A line running the same way as t arrives at p, so its end moves there; otherwise it starts
    // from p. With t = (1, 0) at (8, 0), a line from (0, 0) to (10, 0) keeps the part up to 8.
    if (t * l.LineDir() >= 0) {
      l.Pos2 = p;
    } else {
      l.Pos1 = p;
    }
    return;
  }
  T2DArc& a = elem.AsArc();
  if (t * ArcTangentAt(a.Center, a.ArcDir, p) < 0) {
    a.Pos1 = p;
  } else {
    a.Pos2 = p;
  }
}

std::unique_ptr<T2DArc> MakeFilletArc(T2DLine& line, T2DElement& elem, const T2DPoint& pos, double radius)
{
  const std::unique_ptr<T2DElement> o1 = OffsetElemToSide(line, pos, radius);
  const std::unique_ptr<T2DElement> o2 = OffsetElemToSide(elem, pos, radius);
  if (!o1 || !o2) {
    return nullptr;
  }
  T2DPoint c, other;
  // Only the first crossing is used. Up to here neither element has been touched, so a null result
  // leaves both as they were.
  if (o1->Intersect(*o2, c, other) < 1) {
    return nullptr;
  }
  auto arc = std::make_unique<T2DArc>();
  arc->Center = c;
  ProjectToElemCarrier(c, line, arc->Pos1);
  ProjectToElemCarrier(c, elem, arc->Pos2);
  // A fillet takes the shorter way round. The direction must be settled before trimming, which
  // derives its tangents from ArcDir.
  if (arc->ArcAngle() > Pi) {
    arc->InvertDir();
  }
  // For lines from (0, 0) to (10, 0) and to (0, 10), pos (3, 3) and radius 2, the centre is (2,
  // 2), and the lines now start at (2, 0) and (0, 2).
  TrimElemEndAt(line, arc->Pos1, false, *arc);
  TrimElemEndAt(elem, arc->Pos2, true, *arc);
  return arc;
}

void CalcTangentCirclesByRadius(const T2DElement& e1, const T2DElement& e2, T2DElemList& list, double r)
{
  const std::vector<TCarrier> a = OffsetCarriers(CarrierData(e1), r);
  const std::vector<TCarrier> b = OffsetCarriers(CarrierData(e2), r);
  // Each crossing of offset carriers is a centre at distance r from both elements. Two crossing
  // lines give four circles; a pair with a circle in it gives up to eight.
  for (const TCarrier& ca : a) {
    for (const TCarrier& cb : b) {
      T2DPoint q1, q2;
      const int n = CarrierCrossings(ca, cb, q1, q2);
      if (n >= 1) {
        AddCircle(list, q1, r);
      }
      if (n >= 2) {
        AddCircle(list, q2, r);
      }
    }
  }
}

void CalcTangentCirclesThroughPoint(const T2DElement& e1, const T2DElement& e2, const T2DPoint& p, T2DElemList& list)
{
  const TCarrier c1 = CarrierData(e1);
  const TCarrier c2 = CarrierData(e2);
  if (c1.isLine && c2.isLine) {
    TangentCirclesLinesThroughPoint(c1, c2, p, list);
  } else if (c1.isLine || c2.isLine) {
    TangentCirclesLineCircleThroughPoint(c1.isLine ? c1 : c2, c1.isLine ? c2 : c1, p, list);
  } else {
    TangentCirclesCirclesThroughPoint(c1, c2, p, list);
  }
}

void TangentCirclesToArcs(const T2DElement& e1, const T2DElement& e2, const T2DElemList& circles, T2DElemList& dest)
{
  const TCarrier c1 = CarrierData(e1);
  const TCarrier c2 = CarrierData(e2);
  for (int i = 0; i < circles.Count(); ++i) {
    const T2DCircle& candidate = circles[i]->AsCircle();
    const T2DPoint t1 = TangentPointOnCarrier(candidate, c1);
    const T2DPoint t2 = TangentPointOnCarrier(candidate, c2);
    // Both ways round the circle are offered, since only the position given later tells which is
    // wanted.
    dest.AddArc(t1, t2, candidate.Center, true);
    dest.AddArc(t1, t2, candidate.Center, false);
  }
}

void MakeTangentArcsByRadius(const T2DElement& e1, const T2DElement& e2, T2DElemList& dest, double r)
{
  T2DElemList circles;
  CalcTangentCirclesByRadius(e1, e2, circles, r);
  TangentCirclesToArcs(e1, e2, circles, dest);
}

void MakeTangentArcsThroughPoint(const T2DElement& e1, const T2DElement& e2, const T2DPoint& p, T2DElemList& dest)
{
  T2DElemList circles;
  CalcTangentCirclesThroughPoint(e1, e2, p, circles);
  TangentCirclesToArcs(e1, e2, circles, dest);
}

std::unique_ptr<T2DArc> ChooseTangentArc(T2DElement& e1, T2DElement& e2, const T2DPoint& pos,
                                         const T2DElemList& candidates, bool trim)
{
  if (candidates.Count() == 0) {
    return nullptr;
  }
  double distance = HugeValue;
  T2DElement* chosen = nullptr;
  // The nearest candidate must itself be an arc; if it is not, no farther one is tried.
  if (!candidates.FindNearestObject(pos, distance, chosen) || !chosen->IsArc()) {
    return nullptr;
  }
  const T2DArc& arc = chosen->AsArc();
  if (trim) {
    // Both elements are changed in place, each with its own end of the arc and the matching flip.
    TrimElemEndAt(e1, arc.Pos1, false, arc);
    TrimElemEndAt(e2, arc.Pos2, true, arc);
    CutElemAtTangentPoint(e1, arc);
    CutElemAtTangentPoint(e2, arc);
  }
  // The chosen arc still belongs to candidates, so the caller gets a copy of its own.
  auto result = std::make_unique<T2DArc>();
  result->Assign(arc);
  return result;
}
