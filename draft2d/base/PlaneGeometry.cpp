/*
 * Computes tests, intersections, nearest points and transformations for points, lines, circles and
 * arcs. Public routines mostly wrap private helpers that take the tolerance as E. Intersections
 * with arcs work on the full circle first and then let Filter keep the points on the arc. Where a
 * routine reads Code on entry, 0 limits results to the pieces themselves and another value accepts
 * their extensions; on return Code is the number of points or a special case, and a single point
 * is in Pb. OrthoSnapPnt is the one routine that writes to the editor context.
 */
#include "draft2d/base/PlaneGeometry.h"

#include "draft2d/base/EditorContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

// The public routines read the tolerance once and pass it down.
double Eps()
{
  return Editor().Eps2D;
}

bool Equal(double A, double B, double E)
{
  // Strict, so values exactly E apart are different.
  return std::abs(B - A) < E;
}

bool PEqual(const Pnt& P1, const Pnt& P2, double E)
{
  // Compares by coordinate, not by distance: with E 0.001, points 0.0009 apart in both x and y are
  // equal although they lie about 0.0013 apart.
  return std::abs(P1.xp - P2.xp) < E && std::abs(P1.yp - P2.yp) < E;
}

// Coordinates stay below 1e11, so the squares cannot overflow (and hypot is slow).
double Length(double Dx, double Dy)
{
  return std::sqrt(Dx * Dx + Dy * Dy);
}

double Distance(const Pnt& P1, const Pnt& P2, double E)
{
  // Points equal within E get exactly 0, so callers can rely on a clean zero.
  return PEqual(P1, P2, E) ? 0.0 : Length(P2.xp - P1.xp, P2.yp - P1.yp);
}

double Angle(const Pnt& P1, const Pnt& P2)
{
  // Runs from 0 to 2pi counter-clockwise, and is 0 for coincident points. The zero tests use a
  // fixed 0.0001, not the editor's tolerance.
  const double dx = P2.xp - P1.xp;
  const double dy = P2.yp - P1.yp;
  const bool zx = std::abs(dx) <= 0.0001;
  const bool zy = std::abs(dy) <= 0.0001;
  if (zx && zy)
    return 0;
  if (zx)
    return dy > 0 ? Pi / 2 : 3 * Pi / 2;
  if (zy)
    return dx > 0 ? 0 : Pi;
  // The acute angle to the x axis, which the quadrant then places: dx -1 and dy 1 give pi/4 and so
  // 3pi/4.
  const double t = std::atan(std::abs(dy / dx));
  if (dx > 0)
    return dy > 0 ? t : TwoPi - t;
  return dy > 0 ? Pi - t : Pi + t;
}

// A stand-in for Angle that orders directions the same way (0 to 4 for 0 to 2pi,
// with the same zero components and quadrants) without the arctangent: tests that
// only compare directions use it.
double PseudoAngle(const Pnt& P1, const Pnt& P2)
{
  const double dx = P2.xp - P1.xp;
  const double dy = P2.yp - P1.yp;
  const bool zx = std::abs(dx) <= 0.0001;
  const bool zy = std::abs(dy) <= 0.0001;
  if (zx && zy)
    return 0;
  if (zx)
    return dy > 0 ? 1 : 3;
  if (zy)
    return dx > 0 ? 0 : 2;
  // r / (1 + r) grows with the slope and stays below 1, which keeps the order inside a quadrant.
  // The four diagonals give 0.5, 1.5, 2.5 and 3.5.
  const double r = std::abs(dy / dx);
  const double t = r / (1 + r);
  if (dx > 0)
    return dy > 0 ? t : 4 - t;
  return dy > 0 ? 2 - t : 2 + t;
}

// Whether the direction X lies within the sweep from A1 to A2 in the sense Orn (all
// three pseudo-angles): the sweep from A1 to X is not greater than the arc's.
bool WithinSweep(double A1, double X, double A2, bool Orn)
{
  // A full turn is 4 here. Counter-clockwise from 3.5 to 0.5, X 0 becomes 4 and A2 4.5, and 0.5 <=
  // 1 puts X inside. An X equal to A1 counts as a full turn away, so callers must accept the end
  // points beforehand.
  const double s = Orn ? 1.0 : -1.0;
  if ((X - A1) * s <= 0)
    X += s * 4;
  if ((A2 - A1) * s <= 0)
    A2 += s * 4;
  return std::abs(X - A1) <= std::abs(A2 - A1);
}

void Equation(const LIN& L, double& A, double& B, double& C, double E)
{
  // Gives A * x + B * y + C = 0 with a unit normal, so that the left side is the signed distance
  // of a point. A line shorter than E is left unscaled to avoid dividing by almost nothing.
  A = L.pl1.yp - L.pl2.yp;
  B = L.pl2.xp - L.pl1.xp;
  C = L.pl2.yp * L.pl1.xp - L.pl1.yp * L.pl2.xp;
  const double n = std::sqrt(A * A + B * B);
  if (!Equal(n, 0, E)) {
    A /= n;
    B /= n;
    C /= n;
  }
}

bool Solve(double A1, double B1, double R1, double A2, double B2, double R2, double& X, double& Y)
{
  // Cramer's rule for A * X + B * Y = R. With unit normals det is the sine of the angle between
  // the lines, so the limit rejects nearly parallel ones; X and Y then keep their values.
  const double det = A1 * B2 - B1 * A2;
  if (std::abs(det) < 1e-6)
    return false;
  X = (R1 * B2 - B1 * R2) / det;
  Y = (A1 * R2 - R1 * A2) / det;
  return true;
}

bool OnLine(const Pnt& P, const Pnt& P1, const Pnt& P2, double E)
{
  const double a = P1.yp - P2.yp;
  const double b = P2.xp - P1.xp;
  const double n = std::sqrt(a * a + b * b);
  // Two points this close fix no direction, and P is accepted wherever it lies. OnLin turns such
  // lines away before it gets here.
  if (n < E)
    return true;
  const double c = P2.yp * P1.xp - P1.yp * P2.xp;
  return std::abs(a * P.xp + b * P.yp + c) / n < E;
}

bool OnLin(const Pnt& P, const LIN& L, double E)
{
  if (PEqual(L.pl1, L.pl2, E) || !OnLine(P, L.pl1, L.pl2, E))
    return false;
  if (PEqual(P, L.pl1, E) || PEqual(P, L.pl2, E))
    return true;
  // A level or upright segment has a box without height or width; without the slack the strict
  // comparisons would reject every point on it.
  constexpr double slack = 1.2e-4;
  return std::min(L.pl1.xp, L.pl2.xp) - slack < P.xp && P.xp < std::max(L.pl1.xp, L.pl2.xp) + slack &&
         std::min(L.pl1.yp, L.pl2.yp) - slack < P.yp && P.yp < std::max(L.pl1.yp, L.pl2.yp) + slack;
}

// The result is above 0 and at most a full turn; equal angles give the full turn. From 350 to 10
// degrees it is 20 counter-clockwise and 340 clockwise.
double SweepOf(double A1, double A2, bool Orn)
{
  const double s = Orn ? 1.0 : -1.0;
  if ((A2 - A1) * s <= 0)
    A2 += s * TwoPi;
  return std::abs(A2 - A1);
}

double Sweep(const Pnt& From, const Pnt& To, const Pnt& Centre, bool Orn)
{
  return SweepOf(Angle(Centre, From), Angle(Centre, To), Orn);
}

double Radius(const DUGA& D)
{
  // Taken from the start point alone; pl2 is not checked against it.
  return Length(D.pl1.xp - D.pl3.xp, D.pl1.yp - D.pl3.yp);
}

// An arc ready for several point tests: its radius, start angle and sweep, the
// angles worked out only when a point needs them.
class TArcTest {
public:
  TArcTest(const DUGA& D, double E) : FD(D), FE(E), FR(Radius(D)) {}

  bool Holds(const Pnt& P)
  {
    // The cheap test on the radius comes first and uses a fixed limit, not FE.
    if (std::abs(FR - Length(P.xp - FD.pl3.xp, P.yp - FD.pl3.yp)) >= 5e-4)
      return false;
    // The ends must be accepted here, because WithinSweep takes a point at the start angle for one
    // a full turn away.
    if (PEqual(P, FD.pl1, FE) || PEqual(P, FD.pl2, FE))
      return true;
    if (!FAngles) {
      FA1 = PseudoAngle(FD.pl3, FD.pl1);
      FA2 = PseudoAngle(FD.pl3, FD.pl2);
      FAngles = true;
    }
    return WithinSweep(FA1, PseudoAngle(FD.pl3, P), FA2, FD.ORN);
  }

private:
  // A reference, so the arc must outlive the test object.
  const DUGA& FD;
  double FE;
  double FR;
  bool FAngles = false;
  double FA1 = 0;
  double FA2 = 0;
};

bool OnDuga(const Pnt& P, const DUGA& D, double E)
{
  return TArcTest(D, E).Holds(P);
}

Pnt Polar(const Pnt& P, double A, double Dist)
{
  double c = std::cos(A);
  double s = std::sin(A);
  // The cosine of pi/2 comes out as a tiny value, not 0; clearing it keeps points moved straight
  // up or sideways exactly aligned.
  if (std::abs(c) < 1e-9)
    c = 0;
  if (std::abs(s) < 1e-9)
    s = 0;
  return {P.xp + Dist * c, P.yp + Dist * s};
}

// The unit vector of the direction PntAngle gives from P1 to P2, without its
// trigonometry: (cos, sin) of that angle, zeroed below 1e-9 as PolarPnt does.
void Direction(const Pnt& P1, const Pnt& P2, double& C, double& S)
{
  const double dx = P2.xp - P1.xp;
  const double dy = P2.yp - P1.yp;
  const bool zx = std::abs(dx) <= 0.0001;
  const bool zy = std::abs(dy) <= 0.0001;
  if (zx && zy) {
    C = 1;
    S = 0;
  } else if (zx) {
    C = 0;
    S = dy > 0 ? 1 : -1;
  } else if (zy) {
    C = dx > 0 ? 1 : -1;
    S = 0;
  } else {
    const double n = Length(dx, dy);
    C = dx / n;
    S = dy / n;
    if (std::abs(C) < 1e-9)
      C = 0;
    if (std::abs(S) < 1e-9)
      S = 0;
  }
}

// Projects P onto the line through L; false when L is degenerate. Projecting onto the
// unit direction yields the same point as intersecting the normalised line with its
// perpendicular, just without solving; either way a segment below the tolerance fails.
bool Foot(const LIN& L, const Pnt& P, Pnt& F, double E)
{
  const double dx = L.pl2.xp - L.pl1.xp;
  const double dy = L.pl2.yp - L.pl1.yp;
  const double n2 = dx * dx + dy * dy;
  if (Equal(std::sqrt(n2), 0, E))
    return false;
  // The place of the foot along L: 0 at pl1, 1 at pl2, and beyond these when it falls off the
  // segment. For L from (0, 0) to (10, 0) and P (3, 4) it is 0.3. F is not written on failure, so
  // callers preset it where they need a value.
  const double t = ((P.xp - L.pl1.xp) * dx + (P.yp - L.pl1.yp) * dy) / n2;
  F = {L.pl1.xp + t * dx, L.pl1.yp + t * dy};
  return true;
}

// The circle with the line of L, along the unit direction (C, S).
void OkrLine(const OKR& O, const LIN& L, uint8_t& Code, Pnt& Pa, Pnt& Pb, double C, double S, double E)
{
  Pa = {};
  Pb = {};
  Pnt f = L.pl1; // a degenerate line stands for its point
  Foot(L, O.pl1, f, E);
  const double d = Distance(O.pl1, f, E);
  if (std::abs(d - O.RO) <= 1e-4) {
    Code = 1;
    Pa = Pb = f;
  } else if (d < O.RO) {
    // Half the chord: radius 5 at distance 3 gives 4. Pb lies against the direction and Pa along
    // it, which fixes the order the callers see.
    const double h = std::sqrt(O.RO * O.RO - d * d);
    Pb = {f.xp - h * C, f.yp - h * S};
    Pa = {f.xp + h * C, f.yp + h * S};
    Code = 2;
  } else {
    Code = 0;
  }
}

void OkrLin(const OKR& O, const LIN& L, uint8_t& Code, Pnt& Pa, Pnt& Pb, double E)
{
  // Read before Code is reused for the result.
  const uint8_t mode = Code;
  Pnt a, b;
  uint8_t c = 0;
  double dc, ds;
  Direction(L.pl1, L.pl2, dc, ds);
  OkrLine(O, L, c, a, b, dc, ds, E);
  if (c == 0) {
    Code = 0;
    return;
  }
  if (mode != 0) {
    Pb = b;
    Pa = a;
    Code = c;
    return;
  }
  Code = 0;
  // Records whether Pb is taken: if a alone lies on the segment it goes to Pb, where a single
  // result is expected.
  bool tookB = false;
  if (OnLin(b, L, E)) {
    Code = 1;
    Pb = b;
    tookB = true;
  }
  if (c == 2 && OnLin(a, L, E)) {
    ++Code;
    (tookB ? Pa : Pb) = a;
  }
}

void Filter(int N, const Pnt& Q1, const Pnt& Q2, Pnt& Pa, Pnt& Pb, uint8_t& Code, const DUGA& D, double E)
{
  Pa = {};
  Pb = {};
  // Codes other than 1 and 2, such as 254 for the same circle, pass through with both points
  // cleared.
  if (N != 1 && N != 2) {
    Code = static_cast<uint8_t>(N);
    return;
  }
  // One test object serves both points, so the arc's angles are worked out at most once.
  TArcTest arc(D, E);
  if (arc.Holds(Q1)) {
    Code = 1;
    Pb = Q1;
  } else {
    Code = 0;
  }
  if (N == 2 && arc.Holds(Q2)) {
    (Code == 1 ? Pa : Pb) = Q2;
    ++Code;
  }
}

OKR CircleOf(const DUGA& D)
{
  return {D.pl3, Radius(D)};
}

} // namespace

bool ValuesEqual(double A, double B)
{
  return Equal(A, B, Eps());
}

bool PntEqual(const Pnt& P1, const Pnt& P2)
{
  return PEqual(P1, P2, Eps());
}

bool Pnt::Equals(const Pnt& P) const
{
  return PEqual(*this, P, Eps());
}

bool PntOnLine(const Pnt& P, const Pnt& P1, const Pnt& P2)
{
  return OnLine(P, P1, P2, Eps());
}

bool PntOnLin(const Pnt& P, const LIN& L)
{
  return OnLin(P, L, Eps());
}

bool PntOnOkr(const Pnt& P, const OKR& O)
{
  const double e = Eps();
  return std::abs(Distance(P, O.pl1, e) - O.RO) < e;
}

bool PntOnDuga(const Pnt& P, const DUGA& D)
{
  return OnDuga(P, D, Eps());
}

double PntDistance(const Pnt& P1, const Pnt& P2)
{
  return Distance(P1, P2, Eps());
}

double PntAngle(const Pnt& P1, const Pnt& P2)
{
  return Angle(P1, P2);
}

double VectorAngle(double X, double Y)
{
  return Angle(TEditorContext::PntNull, {X, Y});
}

int16_t AngleToDegrees(double A)
{
  // The factor is 180 / pi.
  double d = A * 57.29577951308232;
  if (d > 360)
    d -= std::trunc(d / 360) * 360;
  double r = std::nearbyint(d);
  // Rounding can reach 360 again: 359.7 becomes 360 and then 0. Negative angles are not wrapped,
  // so -90 stays -90.
  while (r >= 360)
    r -= 360;
  return static_cast<int16_t>(r);
}

double DugaSweepAngle(const DUGA& D)
{
  return Sweep(D.pl1, D.pl2, D.pl3, D.ORN);
}

void LinEquation(const LIN& L, double& A, double& B, double& C)
{
  Equation(L, A, B, C, Eps());
}

void ParallelLineThroughPnt(const LIN& L, const Pnt& P, double& A, double& B, double& C)
{
  A = L.pl1.yp - L.pl2.yp;
  B = L.pl2.xp - L.pl1.xp;
  // Chosen so that P satisfies the equation. The coefficients keep the length of L: (0, 0) to (4,
  // 0) with P (1, 2) gives 0, 4, -8, which is y = 2.
  C = -A * P.xp - B * P.yp;
}

void PerpendicularLineThroughPnt(const LIN& L, const Pnt& P, double& A, double& B, double& C, Pnt& F)
{
  double a, b, c;
  Equation(L, a, b, c, Eps());
  // The normal (b, -a) is the old one turned by a right angle, and C makes the line pass through
  // P. F is the crossing of both and is not written when they cannot be solved.
  A = b;
  B = -a;
  C = a * P.yp - b * P.xp;
  SolveLinear2x2B(a, b, c, A, B, C, F.xp, F.yp);
}

bool SolveLinear2x2(double A1, double B1, double R1, double A2, double B2, double R2, double& X, double& Y)
{
  return Solve(A1, B1, R1, A2, B2, R2, X, Y);
}

bool SolveLinear2x2B(double A1, double B1, double R1, double A2, double B2, double R2, double& X, double& Y)
{
  // Takes constants from the form A * x + B * y + C = 0 and moves them to the right side, hence
  // the signs.
  return Solve(A1, B1, -R1, A2, B2, -R2, X, Y);
}

void IntersectLinSegments(const LIN& L1, const LIN& L2, uint8_t& Code, Pnt& P)
{
  const double e = Eps();
  double a1, b1, c1, a2, b2, c2;
  Equation(L1, a1, b1, c1, e);
  Equation(L2, a2, b2, c2, e);
  if (!Solve(a1, b1, -c1, a2, b2, -c2, P.xp, P.yp)) {
    // 255 needs one segment to hold both ends of the other: 0 to 10 with 3 to 7 qualifies.
    // Parallels that only overlap in part give 5.
    const bool on = (OnLin(L1.pl1, L2, e) && OnLin(L1.pl2, L2, e)) || (OnLin(L2.pl1, L1, e) && OnLin(L2.pl2, L1, e));
    Code = on ? 255 : 5;
    return;
  }
  // P is written even when it lies off the segments and Code stays 0, so it counts only with Code
  // 1.
  if (Code != 0 || (OnLin(P, L1, e) && OnLin(P, L2, e)))
    Code = 1;
}

void IntersectLinLines(const LIN& L1, const LIN& L2, uint8_t& Code, Pnt& P)
{
  const double e = Eps();
  double a1, b1, c1, a2, b2, c2;
  Equation(L1, a1, b1, c1, e);
  Equation(L2, a2, b2, c2, e);
  if (!Solve(a1, b1, -c1, a2, b2, -c2, P.xp, P.yp)) {
    // The normalised equations of one line agree up to their sign: compare the
    // constant terms once both normals point the same way, so that two parallels
    // either side of the origin stay two lines.
    if (a1 * a2 + b1 * b2 < 0)
      c2 = -c2;
    // Two opposite drawings of y = 1 have the normals (0, 1) and (0, -1) and the constants -1 and
    // 1; after the flip both constants are -1 and the lines are one.
    Code = std::abs(c1 - c2) < 1e-5 ? 255 : 5;
    return;
  }
  if (Code != 0 || (OnLin(P, L1, e) && OnLin(P, L2, e)))
    Code = 1;
}

bool IntersectLinWithLine(const LIN& L, double A, double B, double C, Pnt& P)
{
  double a, b, c;
  Equation(L, a, b, c, Eps());
  return SolveLinear2x2B(a, b, c, A, B, C, P.xp, P.yp);
}

void IntersectOkrLine(const OKR& O, const LIN& L, uint8_t& Code, Pnt& Pa, Pnt& Pb, double A)
{
  // A must be the direction angle of L, as the points are set off along it from the foot. Code is
  // not read on entry.
  double c = std::cos(A);
  double s = std::sin(A);
  if (std::abs(c) < 1e-9)
    c = 0;
  if (std::abs(s) < 1e-9)
    s = 0;
  OkrLine(O, L, Code, Pa, Pb, c, s, Eps());
}

void IntersectOkrLin(const OKR& O, const LIN& L, uint8_t& Code, Pnt& Pa, Pnt& Pb)
{
  OkrLin(O, L, Code, Pa, Pb, Eps());
}

// Works on whole circles and does not read Code on entry. Equal centres give 254 when the radii
// match and 5 when they differ; otherwise Code is the number of points.
void IntersectOkrOkr(const OKR& O1, const OKR& O2, uint8_t& Code, Pnt& Pa, Pnt& Pb)
{
  const double e = Eps();
  Code = 0;
  Pa = {};
  Pb = {};
  double x1 = O1.pl1.xp, y1 = O1.pl1.yp, r1 = O1.RO;
  double x2 = O2.pl1.xp, y2 = O2.pl1.yp, r2 = O2.RO;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (std::abs(dx) < e && std::abs(dy) < e) {
    Code = std::abs(r1 - r2) < e ? 254 : 5;
    return;
  }
  // Subtracting the two circle equations leaves the line x * dx + y * dy = k through the common
  // points.
  const double k = (x2 * x2 + y2 * y2 - r2 * r2 - x1 * x1 - y1 * y1 + r1 * r1) / 2;
  // y is eliminated by dividing by dy, so this branch needs centres at different heights. Centres
  // (0, 0) and (0, 6) with radii 5 give k 18, xc 0, g -16 and disc 16: the points (-4, 3) and (4,
  // 3), the left one in Pb.
  if (std::abs(dy) >= e) {
    const double bk = k - y1 * dy;
    const double n = dx * dx + dy * dy;
    const double xc = (x1 * dy * dy + bk * dx) / n;
    const double g = (dy * dy * (x1 * x1 - r1 * r1) + bk * bk) / n;
    const double disc = xc * xc - g;
    if (std::abs(disc) < 1e-5) {
      Code = 1;
      Pb = Pa = {xc, (k - xc * dx) / dy};
    } else if (disc > 0) {
      Code = 2;
      const double s = std::sqrt(disc);
      Pb = {xc - s, (k - (xc - s) * dx) / dy};
      Pa = {xc + s, (k - (xc + s) * dx) / dy};
    }
    return;
  }
  // The centres lie level: work from the left one.
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(r1, r2);
  }
  const double d = x2 - x1;
  const double s = r1 + r2;
  if (d > s)
    return;
  if (std::abs(d - s) < 1e-5) {
    Code = 1;
    Pb = Pa = {x1 + r1, y1};
    return;
  }
  if (std::abs(d - std::abs(r1 - r2)) < 1e-5) {
    // Touching inside: the point lies on the far side of the larger circle's centre.
    Code = 1;
    // Radius 5 at x 0 and radius 2 at x 3 touch at x 5; with the radii exchanged they touch at x
    // -2.
    Pb = Pa = {x1 + (r1 >= r2 ? r1 : -r1), y1};
    return;
  }
  // The distance from the left centre to the common chord, and h below is half that chord. Radii 5
  // with centres 6 apart give q 3 and h 4.
  const double q = r1 * (d * d + r1 * r1 - r2 * r2) / (2 * d * r1);
  const double h2 = r1 * r1 - q * q;
  // One circle lies inside the other without touching it, so Code stays 0.
  if (h2 <= 0)
    return;
  const double h = std::sqrt(h2);
  Code = 2;
  Pb = {x1 + q, y1 + h};
  Pa = {x1 + q, y1 - h};
}

void FilterOnDuga(int N, const Pnt& Q1, const Pnt& Q2, Pnt& Pa, Pnt& Pb, uint8_t& Code, const DUGA& D)
{
  Filter(N, Q1, Q2, Pa, Pb, Code, D, Eps());
}

void IntersectOkrDuga(const OKR& O, const DUGA& D, uint8_t& Code, Pnt& Pa, Pnt& Pb)
{
  const uint8_t mode = Code;
  Pnt a, b;
  uint8_t c = 0;
  IntersectOkrOkr(CircleOf(D), O, c, a, b);
  if (mode != 0) {
    Pb = b;
    Pa = a;
    Code = c;
  } else {
    // b is passed first so that it keeps its place in Pb when both points survive.
    Filter(c, b, a, Pa, Pb, Code, D, Eps());
  }
  // On the same circle the arc's own ends serve as the points, while Code stays 254 to tell this
  // apart from two crossings.
  if (Code == 254) {
    Pb = D.pl1;
    Pa = D.pl2;
  }
}

void IntersectDugaLin(const DUGA& D, const LIN& L, uint8_t& Code, Pnt& Pa, Pnt& Pb)
{
  const double e = Eps();
  int n = 0;
  // An end shared by line and arc is returned as stored, whatever the mode, and no further
  // crossing is computed. A chord joining both ends of the arc gives two points.
  if (PEqual(L.pl1, D.pl1, e) || PEqual(L.pl1, D.pl2, e)) {
    Pb = L.pl1;
    n = 1;
  }
  if (PEqual(L.pl2, D.pl1, e) || PEqual(L.pl2, D.pl2, e)) {
    (n == 1 ? Pa : Pb) = L.pl2;
    ++n;
  }
  if (n > 0) {
    Code = static_cast<uint8_t>(n);
    if (n == 1)
      Pa = Pb;
    return;
  }
  const uint8_t mode = Code;
  Pnt a, b;
  // Passing the mode on makes OkrLin keep to the segment when it is 0; Filter then keeps to the
  // arc.
  uint8_t c = mode;
  OkrLin(CircleOf(D), L, c, a, b, e);
  if (c == 0) {
    Code = 0;
  } else if (mode != 0) {
    Pb = b;
    Pa = a;
    Code = c;
  } else {
    Filter(c, b, a, Pa, Pb, Code, D, e);
  }
}

void IntersectDugaDuga(const DUGA& D1, const DUGA& D2, uint8_t& Code, Pnt& Pa, Pnt& Pb)
{
  const uint8_t mode = Code;
  Pnt a, b;
  uint8_t c = mode;
  // This call limits the points to D2 and Filter below to D1. In mode 0, arcs of one circle come
  // out as 254 with both points cleared; in other modes the ends of D2 are returned.
  IntersectOkrDuga(CircleOf(D1), D2, c, a, b);
  if (mode != 0) {
    Pb = b;
    Pa = a;
    Code = c;
  } else {
    Filter(c, b, a, Pa, Pb, Code, D1, Eps());
  }
}

void ProjectPntOnLin(const LIN& L, const Pnt& P, Pnt& F)
{
  // The foot may lie beyond the ends of L. F keeps its value when L is shorter than the tolerance.
  Foot(L, P, F, Eps());
}

void PerpendicularToLin(const LIN& L, const Pnt& P, LIN& S, double& Len)
{
  const double e = Eps();
  S.pl1 = P;
  Foot(L, P, S.pl2, e);
  Len = Distance(P, S.pl2, e);
}

void DropPerpendicular(const Pnt& P, double A, double B, double C, LIN& S)
{
  S.pl1 = P;
  // The second equation is the perpendicular through P. The determinant is -(A * A + B * B), so
  // the coefficients need no scaling but must not be near zero.
  Solve(A, B, -C, B, -A, B * P.xp - A * P.yp, S.pl2.xp, S.pl2.yp);
}

// The end of a piece nearer to P (the second one on a tie), and its distance.
static void TakeNearerEnd(const Pnt& P, const Pnt& A, const Pnt& B, double e, Pnt& Q, double& Dist)
{
  const double dA = Distance(P, A, e);
  const double dB = Distance(P, B, e);
  if (dA >= dB) {
    Q = B;
    Dist = dB;
  } else {
    Q = A;
    Dist = dA;
  }
}

// For L from (0, 0) to (10, 0) and P (13, 4), Mode 1 gives the end (10, 0) at distance 5. Mode 255
// gives 1e21 to mark no result, as it also does when P is already on the line. Other modes take
// the foot (13, 0) at distance 4.
void NearestPntOnLin(uint8_t Mode, const Pnt& P, const LIN& L, Pnt& F, double& Dist)
{
  const double e = Eps();
  if (!Foot(L, P, F, e))
    F = P;
  Dist = Distance(F, P, e);
  if (Mode == 255) {
    if (Dist < e || !OnLin(F, L, e))
      Dist = 1e21;
  } else if (Mode == 1 && !OnLin(F, L, e)) {
    TakeNearerEnd(P, L.pl1, L.pl2, e, F, Dist);
  }
}

void NearestPntOnOkr(const Pnt& P, const OKR& O, double& Dist, Pnt& Q)
{
  const double e = Eps();
  Dist = std::abs(Distance(P, O.pl1, e) - O.RO);
  Q = P;
  if (Dist != 0) {
    // From the centre there is no direction to follow, so the rightmost point is taken.
    if (PEqual(O.pl1, Q, e))
      Q = {O.pl1.xp + O.RO, O.pl1.yp};
    else
      Q = Polar(O.pl1, Angle(O.pl1, Q), O.RO);
  }
}

void NearestPntOnDuga(uint8_t Mode, const Pnt& P, const DUGA& D, Pnt& Q, double& Dist)
{
  const double e = Eps();
  const double r = Radius(D);
  const double d = Distance(P, D.pl3, e);
  // At the centre the scaling below would divide by zero, so the arc's start stands in. The modes
  // act as in NearestPntOnLin.
  if (Equal(d, 0, e))
    Q = D.pl1;
  else
    Q = D.pl3 + (P - D.pl3) * (r / d);
  Dist = std::abs(d - r);
  if (Mode == 255) {
    if (Dist < e || !OnDuga(Q, D, e))
      Dist = 1e21;
  } else if (Mode == 1 && !OnDuga(Q, D, e)) {
    TakeNearerEnd(P, D.pl1, D.pl2, e, Q, Dist);
  }
}

Pnt PolarPnt(const Pnt& P, double A, double Dist)
{
  return Polar(P, A, Dist);
}

void SetPntDistance(const Pnt& P1, Pnt& P2, double Dist)
{
  // Coincident points give no direction; P2 then goes to the right of P1.
  if (PEqual(P1, P2, Eps()))
    P2 = {P1.xp + Dist, P1.yp};
  else
    P2 = Polar(P1, Angle(P1, P2), Dist);
}

void ExtendLin(LIN& L, double Delta)
{
  // pl1 stays fixed. A negative Delta shortens the line, and one beyond its length carries pl2
  // past pl1.
  L.pl2 = Polar(L.pl1, Angle(L.pl1, L.pl2), Distance(L.pl1, L.pl2, Eps()) + Delta);
}

Pnt OffsetPntFromLin(const LIN& L, const Pnt& P, double Dist)
{
  // A quarter turn counter-clockwise, so a positive Dist moves P to the left of L's direction and
  // a negative one to the right.
  const double a = Angle(L.pl1, L.pl2) + Pi / 2;
  return {P.xp + Dist * std::cos(a), P.yp + Dist * std::sin(a)};
}

Pnt MiddlePnt(const Pnt& P1, const Pnt& P2)
{
  return {(P1.xp + P2.xp) / 2, (P1.yp + P2.yp) / 2};
}

Pnt LinMiddle(const LIN& L)
{
  return MiddlePnt(L.pl1, L.pl2);
}

Pnt LinThirdPnt(const LIN& L)
{
  return Polar(L.pl1, Angle(L.pl1, L.pl2), Distance(L.pl1, L.pl2, Eps()) / 3);
}

Pnt DugaMiddle(const DUGA& D)
{
  // Half the sweep is added to the start angle, since averaging the end angles fails across 0: an
  // arc from 350 to 10 degrees has its middle at 360, not 180.
  double h = DugaSweepAngle(D) / 2;
  if (!D.ORN)
    h = -h;
  return Polar(D.pl3, Angle(D.pl3, D.pl1) + h, Radius(D));
}

bool DugaBy3Pnt(const Pnt& P1, const Pnt& P2, const Pnt& P3, DUGA& D)
{
  const double x1 = P1.xp, y1 = P1.yp, x2 = P2.xp, y2 = P2.yp, x3 = P3.xp, y3 = P3.yp;
  // Twice the signed area of the triangle, near zero when the points lie in line. D is left
  // untouched in that case.
  const double u = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
  if (std::abs(u) < Eps())
    return false;
  D.pl1 = P1;
  D.pl2 = P3;
  const double r = (y2 * y2 - y1 * y1 + x2 * x2 - x1 * x1) / 2;
  const double m = (y3 * y3 - y1 * y1 + x3 * x3 - x1 * x1) / 2;
  D.pl3 = {((y3 - y1) * r - (y2 - y1) * m) / u, ((x2 - x1) * m - (x3 - x1) * r) / u};
  const double v = PseudoAngle(D.pl3, P1);
  const double w = PseudoAngle(D.pl3, P3);
  const double a = PseudoAngle(D.pl3, P2);
  // The sense is counter-clockwise if that way from P1 to P3 passes P2. When v > w this way runs
  // through 0, so P2 lies on it either after v or before w. Points (1, 0), (0, 1), (-1, 0) give 0,
  // 1, 2 and so true.
  D.ORN = v > w ? (a < w || a > v) : (v < a && a < w);
  return true;
}

void MirrorPnt(Pnt& P, const LIN& L)
{
  // Presetting f makes a line without length leave P where it is.
  Pnt f = P;
  Foot(L, P, f, Eps());
  P = f * 2 - P;
}

void MovePnt(Pnt& P, double Dx, double Dy)
{
  P.xp += Dx;
  P.yp += Dy;
}

void DividePnt(Pnt& P, double K)
{
  P.xp /= K;
  P.yp /= K;
}

void TransformPnt(Pnt& P, const Pnt& Base, double A, double Dx, double Dy, double Scale)
{
  const double c = std::cos(A);
  const double s = std::sin(A);
  const double x = P.xp - Base.xp;
  const double y = P.yp - Base.yp;
  // Base is not added back, so (Dx, Dy) is where Base itself lands. Base (1, 1), P (2, 1), a
  // quarter turn, scale 2 and shift (5, 5) give (5, 7).
  P = {Scale * (x * c - y * s) + Dx, Scale * (x * s + y * c) + Dy};
}

void OrderPnts(Pnt& P1, Pnt& P2)
{
  // The coordinates are swapped separately, so the results are the corners of the box and may be
  // neither input: (0, 5) and (3, 1) become (0, 1) and (3, 5).
  if (P2.xp < P1.xp)
    std::swap(P1.xp, P2.xp);
  if (P2.yp < P1.yp)
    std::swap(P1.yp, P2.yp);
}

void ExpandBoundsPnt(const Pnt& P, Pnt& Min, Pnt& Max)
{
  // Minimum and maximum are tested independently, so a single point can set both when the bounds
  // start out inverted.
  if (P.xp < Min.xp)
    Min.xp = P.xp;
  if (P.yp < Min.yp)
    Min.yp = P.yp;
  if (P.xp > Max.xp)
    Max.xp = P.xp;
  if (P.yp > Max.yp)
    Max.yp = P.yp;
}

void UpdateExtremePnts(const Pnt& P, Pnt& Left, Pnt& Right, Pnt& Low, Pnt& High)
{
  const double e = Eps();
  // On a tie within the tolerance, Left and Right take the lower point, Low and High the one
  // further left.
  if (P.xp < Left.xp || (Equal(P.xp, Left.xp, e) && P.yp < Left.yp))
    Left = P;
  if (P.xp > Right.xp || (Equal(P.xp, Right.xp, e) && P.yp < Right.yp))
    Right = P;
  if (P.yp < Low.yp || (Equal(P.yp, Low.yp, e) && P.xp < Low.xp))
    Low = P;
  if (P.yp > High.yp || (Equal(P.yp, High.yp, e) && P.xp < High.xp))
    High = P;
}

void OrthoSnapPnt(const Pnt& P, Pnt& Q)
{
  TEditorContext& context = Editor();
  // Rounded to whole degrees before the strict comparison: with a zone of 5, 86 degrees snaps to
  // the vertical and 85 does not. A direction just below the axis can round to 360, which is why
  // 360 is tested beside 0.
  const double a = std::nearbyint(Angle(P, Q) * 180 / Pi);
  const double z = context.Drafting.OrthoZone;
  if (std::abs(a - 90) < z || std::abs(a - 270) < z)
    Q.xp = P.xp;
  if (std::abs(a) < z || std::abs(a - 180) < z || std::abs(a - 360) < z)
    Q.yp = P.yp;
  // Recorded on each call, also when Q was near neither axis and kept its place.
  context.OrthoP1 = P;
  context.OrthoP2 = Q;
  context.OrthoSnapped = true;
}
