#include "geometry/Polynomial.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

bool IsNearZero(double x) { return std::fabs(x) <= 1e-40; }

int QuadraticRoots(std::span<const double> coeffs, std::span<double> roots)
{
  if (coeffs.size() < 3)
    throw std::out_of_range("QuadraticRoots: fewer than three coefficients");
  const double d = coeffs[1] / (2 * coeffs[2]);
  const double e = d * d - coeffs[0] / coeffs[2];
  const int count = IsNearZero(e) ? 1 : (e < 0 ? 0 : 2);
  if (roots.size() < static_cast<size_t>(count))
    throw std::out_of_range("QuadraticRoots: root array too short");
  if (count == 1) {
    roots[0] = -d;
  } else if (count == 2) {
    const double s = std::sqrt(e);
    roots[0] = -d + s;
    roots[1] = -d - s;
  }
  return count;
}

bool MinNonNegativeRoot(std::span<const double> roots, int n, double& min)
{
  if (n < 0 || static_cast<size_t>(n) > roots.size())
    throw std::out_of_range("MinNonNegativeRoot: count beyond the root array");
  bool found = false;
  double best = 0;
  for (int i = 0; i < n; ++i)
    if (roots[i] >= 0 && (!found || roots[i] < best)) {
      best = roots[i];
      found = true;
    }
  if (found)
    min = best;
  return found;
}

int SolveConstantEquation(double c) { return std::fabs(c) < EpsTiny ? -1 : 0; }

int SolveLinearEquation(double a, double b, double& x)
{
  if (std::fabs(a) > EpsTiny) {
    x = -b / a;
    return 1;
  }
  return SolveConstantEquation(b);
}

int SolveQuadraticEquation(double a, double b, double c, double& x1, double& x2)
{
  if (std::fabs(a) <= EpsTiny)
    return SolveLinearEquation(b, c, x1);
  const double disc = b * b - 4 * a * c;
  if (disc > EpsSmall) {
    const double s = std::sqrt(disc);
    x1 = (-b - s) / (2 * a);
    x2 = (-b + s) / (2 * a);
    return 2;
  }
  if (disc <= -EpsSmall)
    return 0;
  x1 = -b / (2 * a);
  return 1;
}

int SolveCubicEquation(double a, double b, double c, double d, double& x1, double& x2, double& x3)
{
  if (std::fabs(a) < EpsTiny)
    return SolveQuadraticEquation(b, c, d, x1, x2);
  const double a1 = b / a, a2 = c / a, a3 = d / a;
  const double q = (a1 * a1 - 3 * a2) / 9;
  const double r = (2 * a1 * a1 * a1 - 9 * a1 * a2 + 27 * a3) / 54;
  const double disc = q * q * q - r * r;
  const double shift = a1 / 3;
  if (disc > EpsSmall) {
    const double theta = std::acos(std::clamp(r / std::sqrt(q * q * q), -1.0, 1.0));
    const double k = -2 * std::sqrt(q);
    x1 = k * std::cos(theta / 3) - shift;
    x2 = k * std::cos((theta + 2 * std::numbers::pi) / 3) - shift;
    x3 = k * std::cos((theta + 4 * std::numbers::pi) / 3) - shift;
    return 3;
  }
  if (disc <= -EpsSmall) {
    double s = std::cbrt(std::sqrt(-disc) + std::fabs(r));
    if (r > 0)
      s = -s;
    x1 = s + q / s - shift;
    return 1;
  }
  // A double root: the depressed cubic is (t - m)^2 (t + 2m) with m = sqrt(Q) when R > 0,
  // and mirrored when R < 0. The simple root comes first.
  const double m = std::sqrt(std::max(q, 0.0));
  if (r >= 0) {
    x1 = -2 * m - shift;
    x2 = m - shift;
  } else {
    x1 = 2 * m - shift;
    x2 = -m - shift;
  }
  return 2;
}

namespace {

// Collects roots in the order found, dropping one within EpsSmall of a root already kept.
struct RootSet {
  double v[4];
  int n = 0;

  void Add(double x, bool unique)
  {
    if (n == 4)
      return;
    if (unique)
      for (int i = 0; i < n; ++i)
        if (std::fabs(v[i] - x) < EpsSmall)
          return;
    v[n++] = x;
  }
};

// y^4 + p*y^2 + r = 0 through t = y^2, roots in ascending order. Taken when the resolvent's
// largest root is zero, where the general factorisation divides 0 by 0.
void SolveBiquadratic(double p, double r, double shift, RootSet& roots)
{
  double t1 = 0, t2 = 0;
  const int n = SolveQuadraticEquation(1, p, r, t1, t2);
  double t[2];
  int nt = 0;
  if (n >= 1)
    t[nt++] = t1;
  if (n == 2)
    t[nt++] = t2;
  // t1 <= t2, so this is ascending: -sqrt(t2), -sqrt(t1), sqrt(t1), sqrt(t2).
  for (int i = nt - 1; i >= 0; --i)
    if (t[i] > EpsSmall)
      roots.Add(-std::sqrt(t[i]) - shift, true);
  for (int i = 0; i < nt; ++i) {
    if (t[i] > EpsSmall)
      roots.Add(std::sqrt(t[i]) - shift, true);
    else if (t[i] > -EpsSmall)
      roots.Add(-shift, true);
  }
}

}  // namespace

int SolveQuarticEquation(double a, double b, double c, double d, double e, double& x1, double& x2, double& x3,
                         double& x4)
{
  if (std::fabs(a) < EpsTiny)
    return SolveCubicEquation(b, c, d, e, x1, x2, x3);
  const double a3 = b / a, a2 = c / a, a1 = d / a, a0 = e / a;
  const double a3sq = a3 * a3;
  const double p = a2 - 3 * a3sq / 8;
  const double q = a1 - a2 * a3 / 2 + a3sq * a3 / 8;
  const double r = a0 - a3 * a1 / 4 + a2 * a3sq / 16 - 3 * a3sq * a3sq / 256;

  double z1 = -1, z2 = -1, z3 = -1;
  const int nz = SolveCubicEquation(1, p / 2, (p * p - 4 * r) / 16, -q * q / 64, z1, z2, z3);
  double z = -1;
  if (nz >= 1)
    z = z1;
  if (nz >= 2)
    z = std::max(z, z2);
  if (nz >= 3)
    z = std::max(z, z3);
  if (z < -EpsSmall)
    throw EMLibError("Can not solve quartic polynomial");

  const double shift = a3 / 4;
  RootSet roots;
  if (z < EpsSmall) {
    SolveBiquadratic(p, r, shift, roots);
  } else {
    const double w = std::sqrt(z);
    const double u = 2 * z + p / 2;
    const double v = q / (4 * w);
    const double d1 = z - (u - v);
    const double d2 = z - (u + v);
    if (d1 > EpsSmall) {
      const double s = std::sqrt(d1);
      roots.Add(-s - w - shift, false);
      roots.Add(s - w - shift, false);
    } else if (d1 > -EpsSmall) {
      roots.Add(-w - shift, false);
    }
    if (d2 > EpsSmall) {
      const double s = std::sqrt(d2);
      roots.Add(w - s - shift, true);
      roots.Add(w + s - shift, true);
    } else if (d2 > -EpsSmall) {
      roots.Add(w - shift, true);
    }
  }
  double* out[4] = {&x1, &x2, &x3, &x4};
  for (int i = 0; i < roots.n; ++i)
    *out[i] = roots.v[i];
  return roots.n;
}

namespace {

// Ellipse M written implicitly as a general conic (the set that M sends onto the unit
// circle); B is half the xy coefficient.
struct TConic {
  double a, b, c, d, e, f;

  explicit TConic(const T2DMatrix& m)
      : a(m.m11 * m.m11 + m.m12 * m.m12),
        b(m.m11 * m.m21 + m.m12 * m.m22),
        c(m.m21 * m.m21 + m.m22 * m.m22),
        d(2 * (m.m11 * m.m31 + m.m12 * m.m32)),
        e(2 * (m.m21 * m.m31 + m.m22 * m.m32)),
        f(m.m31 * m.m31 + m.m32 * m.m32 - 1)
  {
  }
};

// First-order distance of p from the ellipse that m maps onto the unit circle.
double DistanceToEllipse(const T2DMatrix& m, const T2DPoint& p)
{
  const double qx = p.x * m.m11 + p.y * m.m21 + m.m31;
  const double qy = p.x * m.m12 + p.y * m.m22 + m.m32;
  const double g = qx * qx + qy * qy - 1;
  const double gx = 2 * (m.m11 * qx + m.m12 * qy);
  const double gy = 2 * (m.m21 * qx + m.m22 * qy);
  return std::fabs(g) / std::sqrt(gx * gx + gy * gy);
}

}  // namespace

namespace {

// A frame at the centre of the ellipse that m maps onto the unit circle, its unit an eighth
// of the root-mean-square semi-axis: the points then lie a few units from the origin, the
// range the fixed tolerances of the solvers suit.
T2DMatrix EllipseFrame(const T2DMatrix& m)
{
  const T2DMatrix inv = InvertMatrix2D(m);
  const double k = std::sqrt((inv.m11 * inv.m11 + inv.m12 * inv.m12 + inv.m21 * inv.m21 + inv.m22 * inv.m22) / 2);
  return {k / 8, 0, inv.m31, 0, k / 8, inv.m32};
}

}  // namespace

int IntersectEllipses(const T2DMatrix& m1, const T2DMatrix& m2, T2DPoint& p1, T2DPoint& p2, T2DPoint& p3,
                      T2DPoint& p4)
{
  // Solved in the frame of the smaller ellipse, so that the roots of the quartic keep their
  // size whatever the drawing's units and place: in plain coordinates the tolerances of
  // the solvers lose or invent roots of ellipses a few millimetres or metres across.
  const T2DMatrix f1 = EllipseFrame(m1), f2 = EllipseFrame(m2);
  const T2DMatrix frame = f2.m11 < f1.m11 ? f2 : f1;
  const TConic k1(MultiplyMatrix2D(m1, frame)), k2(MultiplyMatrix2D(m2, frame));

  const double u1 = 2 * (k1.a * k2.b - k2.a * k1.b);
  const double u2 = k1.a * k2.c - k2.a * k1.c;
  const double u3 = k1.a * k2.d - k2.a * k1.d;
  const double u4 = k1.a * k2.e - k2.a * k1.e;
  const double u5 = k1.a * k2.f - k2.a * k1.f;
  const double g1 = 2 * (k1.b * k2.c - k2.b * k1.c);
  const double g2 = 2 * (k1.b * k2.e - k2.b * k1.e);
  const double g3 = 2 * (k1.b * k2.f - k2.b * k1.f);
  const double g4 = k1.c * k2.d - k2.c * k1.d;
  const double g5 = k1.d * k2.e - k2.d * k1.e;
  const double g6 = k1.d * k2.f - k2.d * k1.f;

  double y[4];
  const int ny = SolveQuarticEquation(u1 * g1 - u2 * u2, u1 * (g2 - g4) + u3 * g1 - 2 * u4 * u2,
                                      u1 * (g3 + g5) + u3 * (g2 - g4) - u4 * u4 - 2 * u5 * u2,
                                      g6 * u1 + u3 * (g3 + g5) - 2 * u5 * u4, u3 * g6 - u5 * u5, y[0], y[1], y[2],
                                      y[3]);
  if (ny < 0)
    return -1;  // the resultant vanishes: the two ellipses coincide

  // Each root y gives the x of the first ellipse; only points on both ellipses count,
  // and a point found twice (a double root at a tangency) counts once.
  T2DPoint found[4];
  int count = 0;
  auto consider = [&](double x, double yv) {
    const T2DPoint p = TransformPoint2D({x, yv}, frame);
    if (count == 4 || !(DistanceToEllipse(m1, p) < Eps) || !(DistanceToEllipse(m2, p) < Eps))
      return;
    for (int i = 0; i < count; ++i)
      if (PointsEqual2D(found[i], p))
        return;
    found[count++] = p;
  };
  for (int i = 0; i < ny; ++i) {
    const double qb = 2 * k1.b * y[i] + k1.d;
    double x1 = 0, x2 = 0;
    const int nx = SolveQuadraticEquation(k1.a, qb, k1.c * y[i] * y[i] + k1.e * y[i] + k1.f, x1, x2);
    if (nx >= 1)
      consider(x1, y[i]);
    if (nx == 2)
      consider(x2, y[i]);
    if (nx == 0)
      consider(-qb / (2 * k1.a), y[i]);  // a vertical tangent lost to rounding
  }
  T2DPoint* out[4] = {&p1, &p2, &p3, &p4};
  for (int i = 0; i < count; ++i)
    *out[i] = found[i];
  return count;
}

double EllipseClosestPoint(const T2DPoint& p, T2DPoint& r, double aAxis, double bAxis)
{
  // Work in the first quadrant with the larger semi-axis along x.
  auto fold = [](double v, bool& negated) {
    negated = v < -1e-5;
    return v > 1e-5 ? v : (negated ? -v : 0.0);
  };
  bool negX = false, negY = false;
  double x = fold(p.x, negX), y = fold(p.y, negY);
  double a = aAxis, b = bAxis;
  const bool exchanged = aAxis < bAxis;
  if (exchanged) {
    std::swap(x, y);
    std::swap(a, b);
  }

  T2DPoint res;
  if (x == 0) {
    res = {0, b};
  } else if (y != 0) {
    // Newton on t, the multiple of the normal from the ellipse to the point. Starting at
    // t = b*(y - b) the function is non-negative and convex, so the iterates approach the
    // root from one side.
    const double a2 = a * a, b2 = b * b;
    double t = b * (y - b);
    double X = 0, Y = 0;
    bool converged = false;
    for (int i = 0; i < 11 && !converged; ++i) {
      X = a * x / (a2 + t);
      Y = b * y / (b2 + t);
      const double f = X * X + Y * Y - 1;
      if (f < 1e-5) {
        converged = true;
        break;
      }
      const double s = f / (2 * (X * X / (a2 + t) + Y * Y / (b2 + t)));
      if (s < 1e-5) {
        converged = true;
        break;
      }
      t += s;
    }
    if (!converged) {
      // Slow from a point near the major axis: take the last iterate onto the ellipse.
      X = a * x / (a2 + t);
      Y = b * y / (b2 + t);
      const double k = 1 / std::sqrt(X * X + Y * Y);
      X *= k;
      Y *= k;
    }
    res = {a * X, b * Y};
  } else if (x < a - b * b / a) {
    res.x = x * a * a / (a * a - b * b);
    res.y = b * std::sqrt(std::fabs(1 - (res.x / a) * (res.x / a)));
  } else {
    res = {a, 0};
  }
  const double dist = std::hypot(res.x - x, res.y - y);

  if (exchanged)
    std::swap(res.x, res.y);
  if (negX)
    res.x = -res.x;
  if (negY)
    res.y = -res.y;
  r = res;
  return dist;
}
