/*
 * Turns a row of points into two piecewise cubics, x and y over one parameter, and walks along
 * them to give a polyline. BuildSplineCoefs has to run first: it fills W.T, the coefficients and
 * HasCurve, which TraceSpline reads; without a curve TraceSpline hands the points back as they
 * are. Breaks, coefficients and W.T count from 1, the callers' points from 0. Row i of C holds the
 * value and the first three derivatives at the start of piece i in places 1 to 4.
 */
#include "draftcmds/splines/SplineCurve.h"

#include "draftcmds/splines/SplineFits.h"

#include <algorithm>
#include <cmath>

// Starts from the piece found last time, doubles its stride until T is enclosed, then bisects.
// From piece 3 going right it tries breaks 4, 5, 7, 11. Memory is only a hint: a stale one costs
// steps, not correctness. Pos is -1 before B[1], 1 from B[L] on and 0 between; outside the range
// the first or last piece is returned, so its cubic is extended.
TSpan FindSpan(const double* B, int L, double T, int& Memory)
{
  int lo = Memory < 1 ? 1 : Memory;
  int hi = lo + 1;
  auto done = [&](int P, int Pos) {
    Memory = P;
    return TSpan{P, Pos};
  };
  if (hi >= L) {
    if (T >= B[L])
      return done(L, 1);
    if (L <= 1)
      return done(1, -1);
    lo = L - 1;
    hi = L;
  }
  if (T >= B[hi]) {
    for (int step = 1;; step *= 2) {
      lo = hi;
      hi = lo + step;
      if (hi >= L) {
        if (T >= B[L])
          return done(L, 1);
        hi = L;
        break;
      }
      if (T < B[hi])
        break;
    }
  } else {
    if (T >= B[lo])
      return done(lo, 0);
    for (int step = 1;; step *= 2) {
      hi = lo;
      lo = hi - step;
      if (lo <= 1) {
        lo = 1;
        if (T < B[1])
          return done(1, -1);
        break;
      }
      if (T >= B[lo])
        break;
    }
  }
  // Here B[lo] <= T < B[hi] holds and each halving keeps it; mid equals lo once the two are
  // neighbours.
  for (;;) {
    const int mid = (lo + hi) / 2;
    if (mid == lo)
      return done(lo, 0);
    if (T >= B[mid])
      lo = mid;
    else
      hi = mid;
  }
}

double EvalPiecewise(const TPiecewise& F, int Derivative, double T, int& Memory)
{
  constexpr int Order = 4;
  double m = Order - Derivative;
  if (m <= 0)
    return 0;
  const TSpan s = FindSpan(F.B.data(), F.L, T, Memory);
  const double u = T - F.B[size_t(s.Piece)];
  const auto& c = F.C[size_t(s.Piece)];
  // A nested evaluation in which dividing by m supplies the factorials. For u = 2 and places 1 to
  // 4 holding 1, 2, 3, 6, the value runs 6, 7, 9, 19, which is 1 + 2*2 + 3*4/2 + 6*8/6.
  double f = 0;
  for (int r = Order; r >= Derivative + 1; --r) {
    f = f / m * u + c[size_t(r)];
    m -= 1;
  }
  return f;
}

void NaturalSplineCoefs(const double* Y, const double* T, int N, TPiecewise& C)
{
  std::array<double, SplinePointLimit + 2> lower{}, diag{}, upper{}, rhs{}, sigma{}, h{}, delta{};
  for (int i = 1; i < N; ++i) {
    h[size_t(i)] = T[i + 1] - T[i];
    delta[size_t(i)] = (Y[i + 1] - Y[i]) / h[size_t(i)];
  }
  // The end rows have no neighbours and a zero right side, so sigma, a sixth of the second
  // derivative, is 0 at both ends. T must rise strictly, since h is a divisor.
  diag[1] = 6;
  diag[size_t(N)] = 6;
  for (int i = 2; i < N; ++i) {
    lower[size_t(i)] = h[size_t(i - 1)];
    diag[size_t(i)] = 2 * (T[i + 1] - T[i - 1]);
    upper[size_t(i)] = h[size_t(i)];
    rhs[size_t(i)] = delta[size_t(i)] - delta[size_t(i - 1)];
  }
  for (int i = 2; i <= N; ++i) {
    const double m = lower[size_t(i)] / diag[size_t(i - 1)];
    diag[size_t(i)] -= m * upper[size_t(i - 1)];
    rhs[size_t(i)] -= m * rhs[size_t(i - 1)];
  }
  sigma[size_t(N)] = rhs[size_t(N)] / diag[size_t(N)];
  for (int i = N - 1; i >= 1; --i)
    sigma[size_t(i)] = (rhs[size_t(i)] - upper[size_t(i)] * sigma[size_t(i + 1)]) / diag[size_t(i)];
  double lastD = 0;
  for (int i = 1; i <= N; ++i) {
    double b, c, d;
    if (i < N) {
      const double hi = h[size_t(i)];
      b = delta[size_t(i)] - hi * (2 * sigma[size_t(i)] + sigma[size_t(i + 1)]);
      c = 3 * sigma[size_t(i)];
      d = (sigma[size_t(i + 1)] - sigma[size_t(i)]) / hi;
      lastD = d;
    } else {
      // The row for the last point takes its slope from the right end of the last piece.
      // Evaluation with L = N - 1 does not reach it.
      const double hl = h[size_t(N - 1)];
      b = delta[size_t(N - 1)] + hl * (2 * sigma[size_t(N)] + sigma[size_t(N - 1)]);
      c = 3 * sigma[size_t(N)];
      d = lastD;
    }
    // Powers become derivatives, as EvalPiecewise expects. For Y = 0, 1, 0 at T = 0, 1, 2, sigma
    // is 0, -0.5, 0 and the first row is {0, 0, 1.5, 0, -3}.
    C.C[size_t(i)] = {0, Y[i], b, 2 * c, 6 * d};
  }
}

namespace {

struct TControls {
  double Q0, Q1, Q2, Q3;
};

TControls Controls(const double* Y, int N, int I)
{
  // The missing neighbour at either end is mirrored through the end point, which makes the
  // B-spline start and end on the end points. With Y[1] = 3 and Y[2] = 5, Q0 is 1 and the start
  // value is 2 + 1/6 + 5/6 = 3.
  return {I == 1 ? 2 * Y[1] - Y[2] : Y[I - 1], Y[I], Y[I + 1], I == N - 1 ? 2 * Y[N] - Y[N - 1] : Y[I + 2]};
}

} // namespace

void BSplineCoefs(const double* Y, int N, TPiecewise& C)
{
  for (int i = 1; i < N; ++i) {
    const auto [q0, q1, q2, q3] = Controls(Y, N, i);
    C.C[size_t(i)] = {0, 2 * q1 / 3 + q0 / 6 + q2 / 6, (q2 - q0) / 2, q0 - 2 * q1 + q2, -q0 + 3 * q1 - 3 * q2 + q3};
  }
}

void BetaSplineCoefs(const double* Y, int N, double Beta1, double Beta2, TPiecewise& C)
{
  const double b = Beta1, b2 = b * b, b3 = b2 * b;
  // With Beta1 = 1 and Beta2 = 0 delta is 12 and the rows below equal those of BSplineCoefs.
  const double delta = 2 * b3 + 4 * b2 + 4 * b + Beta2 + 2;
  for (int i = 1; i < N; ++i) {
    const auto [q0, q1, q2, q3] = Controls(Y, N, i);
    C.C[size_t(i)] = {0, ((4 * b2 + 4 * b + Beta2) * q1 + 2 * b3 * q0 + 2 * q2) / delta,
                      ((6 * b3 - 6 * b) * q1 - 6 * b3 * q0 + 6 * b * q2) / delta,
                      2 * (6 * b3 * q0 - (6 * b3 + 6 * b2 + 3 * Beta2) * q1 + (6 * b2 + 3 * Beta2) * q2) / delta,
                      6 * ((2 * b3 + 2 * b2 + 2 * b + 2 * Beta2) * q1 - 2 * b3 * q0 - (2 * b2 + 2 * b + 2 * Beta2 + 2) * q2 +
                           2 * q3) /
                          delta};
  }
}

namespace {

void BreaksFromT(TSplineWork& W, int N)
{
  for (TPiecewise* f : {&W.X, &W.Y}) {
    for (int i = 1; i <= N; ++i)
      f->B[size_t(i)] = W.T[size_t(i)];
    f->L = N - 1;
  }
}

} // namespace

bool BuildSplineCoefs(int Kind, TSplineWork& W, int N, const double* Xs, const double* Ys)
{
  // Cleared first, so that a refused point count leaves TraceSpline with the plain points. The
  // limit on N also guards the fixed arrays.
  W.HasCurve = false;
  if (N < 3 || N > SplinePointLimit || (Kind == 3 && N < 4))
    return false;
  std::array<double, SplinePointLimit + 1> x{}, y{};
  for (int i = 1; i <= N; ++i) {
    x[size_t(i)] = Xs[i - 1];
    y[size_t(i)] = Ys[i - 1];
  }
  W.T[1] = 0;
  for (int i = 2; i <= N; ++i) {
    // The parameter is the summed distance between points: (0,0), (3,4), (3,4) give 0, 5, 5.3. The
    // negated test below also turns a NaN distance into 0.3.
    double d = std::hypot(x[size_t(i)] - x[size_t(i - 1)], y[size_t(i)] - y[size_t(i - 1)]);
    // Coincident points still get a step, so that every system stays solvable.
    if (!(d >= 0.3))
      d = 0.3;
    W.T[size_t(i)] = W.T[size_t(i - 1)] + d;
  }
  switch (Kind) {
  case 1:
    NaturalSplineCoefs(x.data(), W.T.data(), N, W.X);
    NaturalSplineCoefs(y.data(), W.T.data(), N, W.Y);
    BreaksFromT(W, N);
    break;
  case 2: {
    std::array<double, SplinePointLimit + 1> dy{};
    dy.fill(W.Dy);
    std::array<std::array<double, 5>, SplinePointLimit + 1> a{};
    // The table a is shared by both coordinates, so its rows are copied out before the next call
    // overwrites them.
    for (auto [v, f] : {std::pair{x.data(), &W.X}, std::pair{y.data(), &W.Y}}) {
      SmoothSplineCoefs(W.T.data(), v, dy.data(), N, double(N), a);
      for (int i = 1; i < N; ++i)
        f->C[size_t(i)] = a[size_t(i)];
    }
    BreaksFromT(W, N);
    break;
  }
  case 3:
    // BreaksFromT is not called for this kind, so breaks and L have to come from TautSplineCoefs.
    TautSplineCoefs(W.T.data(), x.data(), N, 2.5, W.X);
    TautSplineCoefs(W.T.data(), y.data(), N, 2.5, W.Y);
    break;
  case 4:
  case 5:
    if (Kind == 4) {
      BSplineCoefs(x.data(), N, W.X);
      BSplineCoefs(y.data(), N, W.Y);
    } else {
      BetaSplineCoefs(x.data(), N, W.Beta1, W.Beta2, W.X);
      BetaSplineCoefs(y.data(), N, W.Beta1, W.Beta2, W.Y);
    }
    // These two kinds have coefficients for pieces of length 1, so the distances in W.T are
    // replaced by 0, 1, 2 and so on before they become breaks.
    for (int i = 1; i <= N; ++i)
      W.T[size_t(i)] = i - 1;
    BreaksFromT(W, N);
    break;
  default:
    // A kind from elsewhere: no curve, the points are drawn as they are.
    return true;
  }
  W.HasCurve = true;
  return true;
}

void TraceSpline(TSplineWork& W, int N, const double* Xs, const double* Ys, std::vector<std::array<double, 2>>& Out)
{
  if (!W.HasCurve) {
    for (int i = 0; i < N; ++i)
      Out.push_back({Xs[i], Ys[i]});
    return;
  }
  // The step along the curve widens for a curve so long (from a file) that its trace
  // would not fit in memory; the polygon through the points bounds its length.
  double polygon = 0;
  for (int k = 1; k < N; ++k)
    polygon += std::hypot(Xs[k] - Xs[k - 1], Ys[k] - Ys[k - 1]);
  const double step = std::isfinite(polygon) ? std::max(W.Step, polygon / MaxTracePoints) : W.Step;
  int i = 1;
  double t = 0;
  const auto& T = W.T;
  while (i < N) {
    const double dx = EvalPiecewise(W.X, 1, t, W.Memory);
    const double x = EvalPiecewise(W.X, 0, t, W.Memory);
    const double dy = EvalPiecewise(W.Y, 1, t, W.Memory);
    const double y = EvalPiecewise(W.Y, 0, t, W.Memory);
    const double v = std::hypot(dx, dy);
    // Dividing by the speed v keeps the points about step apart on the curve: step 1 at speed 2
    // advances t by 0.5. Where the speed is zero or not finite, or the advance is lost in
    // rounding, t jumps to the next node, so the loop cannot stall.
    if (v != 0 && std::isfinite(v) && t + step / v > t) {
      Out.push_back({x, y});
      t += step / v;
    } else {
      t = T[size_t(i + 1)];
    }
    // An overshoot is pulled back to the node, so the next point is taken exactly there.
    if (t >= T[size_t(i + 1)]) {
      ++i;
      t = T[size_t(i)];
    }
  }
  // The loop ends on reaching the last parameter without writing its point, so the end of the
  // curve is added here.
  if (N - 1 > 1)
    Out.push_back({EvalPiecewise(W.X, 0, t, W.Memory), EvalPiecewise(W.Y, 0, t, W.Memory)});
}
