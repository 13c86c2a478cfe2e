/*
 * Fits one coordinate at a time, by a smoothing spline or a taut spline, and turns the result into
 * values and derivatives at the breaks. The smoothing fit prepares its band matrix once in
 * SmoothSetupQ, then solves it with SmoothChol1D for one trial parameter p after another until the
 * weighted residual is small enough. The taut fit chooses where intervals need an extra break,
 * solves for the second derivatives at the sites, and then writes the pieces from left to right.
 * Work tables are local to each call, so nothing is shared between coordinates.
 */
#include "draftcmds/splines/SplineFits.h"

#include <algorithm>
#include <cmath>

namespace {

// Index 0 stays unused and rows 1 to 50 hold the points, with one row to spare.
constexpr int Rows = SplinePointLimit + 2;
using TTable7 = std::array<std::array<double, 8>, Rows>;
using TVector = std::array<double, Rows>;

// The secant search of the smoothing parameter ends by itself when the residual
// reaches its target or stops falling; this bounds it against a search that would
// wander on rounding noise.
constexpr int MaxSecantSteps = 1000;

// Column 4 of V gets the interval lengths, columns 5 to 7 the three bands of the weighted matrix,
// and Qty the change of slope at each inner point. Columns 1 to 3 are scratch that SmoothChol1D
// overwrites; 4 to 7 must survive, as they serve each trial p. T must increase, since the lengths
// are divisors.
void SmoothSetupQ(const double* T, const double* Dy, const double* Y, int N, TTable7& V, TVector& Qty)
{
  V[1][4] = T[2] - T[1];
  for (int i = 2; i <= N - 1; ++i) {
    V[i][4] = T[i + 1] - T[i];
    // With sites 1 apart and weights 1 the three entries are 1, -2 and 1, which makes the bands 6,
    // -4 and 1.
    V[i][1] = Dy[i - 1] / V[i - 1][4];
    V[i][2] = -Dy[i] / V[i][4] - Dy[i] / V[i - 1][4];
    V[i][3] = Dy[i + 1] / V[i][4];
  }
  V[N][1] = 0;
  for (int i = 2; i <= N - 1; ++i)
    V[i][5] = V[i][1] * V[i][1] + V[i][2] * V[i][2] + V[i][3] * V[i][3];
  if (N - 1 >= 3)
    for (int i = 3; i <= N - 1; ++i)
      V[i - 1][6] = V[i - 1][2] * V[i][1] + V[i - 1][3] * V[i][2];
  // SmoothChol1D reads the bands up to row N - 1, so the places past their ends must be zero.
  V[N - 1][6] = 0;
  if (N - 1 >= 4)
    for (int i = 4; i <= N - 1; ++i)
      V[i - 2][7] = V[i - 2][3] * V[i][1];
  V[N - 2][7] = 0;
  V[N - 1][7] = 0;
  double prev = (Y[2] - Y[1]) / V[1][4];
  for (int i = 2; i <= N - 1; ++i) {
    const double diff = (Y[i + 1] - Y[i]) / V[i][4];
    // Values 0, 1, 4 at sites 1 apart have slopes 1 and 3, so Qty[2] is 2.
    Qty[i] = diff - prev;
    prev = diff;
  }
}

// Solves for U, which is the second derivative divided by 6 * P, and derives Qu, from which the
// distance of the curve from the data follows. P = 1 leaves just the interval terms, which gives
// interpolation; P = 0 leaves just the weighted bands.
void SmoothChol1D(double P, int N, TTable7& V, const TVector& Qty, TVector& U, TVector& Qu)
{
  const double six1mp = 6 * (1 - P), twop = 2 * P;
  for (int i = 2; i <= N - 1; ++i) {
    V[i][1] = six1mp * V[i][5] + twop * (V[i - 1][4] + V[i][4]);
    V[i][2] = six1mp * V[i][6] + P * V[i][4];
    V[i][3] = six1mp * V[i][7];
  }
  // Three points leave a single unknown. For values 0, 1, 4 one apart and P = 1, U[2] is 2 / 4 =
  // 0.5, a second derivative of 3.
  if (N - 2 < 2) {
    U[1] = 0;
    U[2] = Qty[2] / V[2][1];
    U[3] = 0;
  } else {
    for (int i = 2; i <= N - 2; ++i) {
      double ratio = V[i][2] / V[i][1];
      // Elimination without square roots: column 1 keeps the pivots, while columns 2 and 3 are
      // replaced by the multipliers used in both substitutions below.
      V[i + 1][1] -= ratio * V[i][2];
      V[i + 1][2] -= ratio * V[i][3];
      V[i][2] = ratio;
      ratio = V[i][3] / V[i][1];
      V[i + 2][1] -= ratio * V[i][3];
      V[i][3] = ratio;
    }
    U[1] = 0;
    // The first forward step reads this place as a multiplier, though no row stands above it.
    V[1][3] = 0;
    U[2] = Qty[2];
    for (int i = 2; i <= N - 2; ++i)
      U[i + 1] = Qty[i + 1] - V[i][2] * U[i] - V[i - 1][3] * U[i - 1];
    U[N] = 0;
    U[N - 1] = U[N - 1] / V[N - 1][1];
    for (int i = N - 2; i >= 2; --i)
      U[i] = U[i] / V[i][1] - U[i + 1] * V[i][2] - U[i + 2] * V[i][3];
  }
  // Qu[i] first holds the slope of U and becomes a difference of slopes one pass later. U of 0,
  // 0.5, 0 at sites 1 apart gives 0.5, -1, 0.5; the last entry has no slope after it, hence the
  // change of sign.
  double prev = 0;
  for (int i = 2; i <= N; ++i) {
    Qu[i] = (U[i] - U[i - 1]) / V[i - 1][4];
    Qu[i - 1] = Qu[i] - prev;
    prev = Qu[i];
  }
  Qu[N] = -Qu[N];
}

double Residual(const TVector& Qu, const double* Dy, int N)
{
  double sum = 0;
  for (int i = 1; i <= N; ++i)
    sum += (Qu[i] * Dy[i]) * (Qu[i] * Dy[i]);
  return sum;
}

} // namespace

void SmoothSplineCoefs(const double* T, const double* Y, const double* Dy, int N, double S,
                       std::array<std::array<double, 5>, SplinePointLimit + 1>& A)
{
  if (N < 3 || N > SplinePointLimit)
    return;
  TTable7 v{};
  TVector qty{}, u{}, qu{};
  SmoothSetupQ(T, Dy, Y, N, v, qty);
  double p = 0;
  // No deviation is allowed, so p = 1 makes the curve pass through the points.
  if (S <= 0) {
    p = 1;
    SmoothChol1D(p, N, v, qty, u, qu);
  } else {
    SmoothChol1D(0, N, v, qty, u, qu);
    const double sfp = 36 * Residual(qu, Dy, N);
    // p = 0 is the straight-line fit; if its residual already meets S, that line is the result.
    if (sfp > S) {
      double prevp = 0, prevsf = sfp, utru = 0;
      for (int i = 2; i <= N; ++i)
        utru += v[i - 1][4] * (u[i - 1] * (u[i - 1] + u[i]) + u[i] * u[i]);
      // First guess, where the line sfp - 24 * utru * p reaches S.
      p = (sfp - S) / (24 * utru);
      for (int k = 0;; ++k) {
        SmoothChol1D(p, N, v, qty, u, qu);
        const double sfq = 36 * (1 - p) * (1 - p) * Residual(qu, Dy, N);
        // A residual up to 1% above S is accepted: for S = 100 the search ends at 101 or less.
        if (sfq <= 1.01 * S || k >= MaxSecantSteps)
          break;
        // The residual has stopped falling, so the search gives way to interpolation. The solve is
        // repeated because u and qu below must belong to the final p.
        if (sfq >= prevsf) {
          p = 1;
          SmoothChol1D(p, N, v, qty, u, qu);
          break;
        }
        // Secant step: from p = 0 with residual 100 to p = 0.2 with 60, a target of 50 gives p =
        // 0.25.
        const double change = (p - prevp) / (sfq - prevsf) * (sfq - S);
        prevp = p;
        p -= change;
        prevsf = sfq;
        // A step to 1 or beyond is pulled back below 1, using the values just stored: prevp = 0.5
        // and a residual of 4 * S give 0.75.
        if (p >= 1)
          p = 1 - std::sqrt(S / prevsf) * (1 - prevp);
      }
    }
  }
  const double six1mp = 6 * (1 - p);
  for (int i = 1; i <= N; ++i) {
    A[size_t(i)][1] = Y[i] - six1mp * Dy[i] * Dy[i] * qu[i];
    A[size_t(i)][3] = 6 * p * u[i];
  }
  // Values and second derivatives must be complete first, as each row reads the next one. Row N
  // gets no first or third derivative.
  for (int i = 1; i <= N - 1; ++i) {
    const double h = v[i][4];
    auto& a = A[size_t(i)];
    const auto& next = A[size_t(i + 1)];
    a[4] = (next[3] - a[3]) / h;
    a[2] = (next[1] - a[1]) / h - (a[3] + a[4] / 3 * h) / 2 * h;
  }
}

int TautSplineCoefs(const double* T, const double* Y, int N, double Gamma, TPiecewise& Out)
{
  if (N < 4)
    return 10;
  if (N > SplinePointLimit)
    return 110;
  std::array<std::array<double, 7>, Rows> s{};
  for (int i = 1; i <= N - 1; ++i) {
    s[i][1] = T[i + 1] - T[i];
    // Written as a negation so that a NaN is refused too. Out is still untouched here.
    if (!(s[i][1] > 0))
      return 110;
    s[i + 1][4] = (Y[i + 1] - Y[i]) / s[i][1];
  }
  // Must run upwards: s[i + 1][4] is still a slope when it is used, and becomes a slope difference
  // in the next pass.
  for (int i = 2; i <= N - 1; ++i)
    s[i][4] = s[i + 1][4] - s[i][4];
  s[2][2] = s[1][1] / 3;
  int method = 2;
  double gam = Gamma;
  // Gamma also selects the method: 0 or less adds no breaks, up to 3 considers intervals whose end
  // differences share a sign, and above 3 drops that condition. Gamma 5.5 means method 3 with gam
  // 2.5.
  if (gam <= 0)
    method = 1;
  if (gam > 3) {
    method = 3;
    gam -= 3;
  }
  const double onemg3 = 1 - gam / 3;
  auto alphaOf = [onemg3](double X) { return std::min(1.0, onemg3 / X); };
  double z = 0.5, zeta = 0, onemzt = 0, alpha = 0, factor = 0, zt2 = 0, ratio = 0, entry3 = 0;
  for (int i = 2; i <= N - 2; ++i) {
    z = 0.5;
    if (method == 3 || (method == 2 && s[i][4] * s[i + 1][4] > 0)) {
      const double t2 = std::abs(s[i + 1][4]);
      const double den = std::abs(s[i][4]) + t2;
      if (den != 0) {
        // z is the right end's share of the bend: differences 1 and 4 give 0.8. Shares near one
        // half, such as 0.6 from 2 and 3, count as 0.5 and add no break.
        z = t2 / den;
        if (std::abs(z - 0.5) <= 1.0 / 6)
          z = 0.5;
      }
    }
    s[i][5] = z;
    if (z < 0.5) {
      zeta = gam * z;
      onemzt = 1 - zeta;
      zt2 = z * z;
      alpha = alphaOf(onemzt);
      factor = zeta / (alpha * (zt2 - 1) + 1);
      s[i][6] = zeta * factor / 6;
      s[i][2] = s[i][2] + s[i][1] * ((1 - alpha * onemzt) * factor / 2 - s[i][6]);
      // Keeps the pivot positive, since the elimination divides by it.
      if (s[i][2] <= 0)
        s[i][2] = 1;
      s[i][3] = s[i][1] / 6;
    } else if (z == 0.5) {
      s[i][2] = s[i][2] + s[i][1] / 3;
      s[i][3] = s[i][1] / 6;
    } else {
      onemzt = gam * (1 - z);
      zeta = 1 - onemzt;
      alpha = alphaOf(zeta);
      factor = onemzt / (1 - alpha * zeta * (1 + onemzt));
      s[i][6] = onemzt * factor / 6;
      s[i][2] = s[i][2] + s[i][1] / 3;
      s[i][3] = s[i][6] * s[i][1];
    }
    // The first two equations make the first and third derivatives continuous at T[2]. Row 1 then
    // has a third entry that the table has no column for; entry3 carries it to the back
    // substitution.
    if (i == 2) {
      s[1][5] = 0.5;
      s[1][2] = s[1][1] / 6;
      s[1][3] = s[2][2];
      entry3 = s[2][3];
      if (z < 0.5) {
        const double factr2 = zeta * (alpha * (zt2 - 1) + 1) / (alpha * (zeta * zt2 - 1) + 1);
        ratio = factr2 * s[2][1] / s[1][2];
        s[2][2] = factr2 * s[2][1] + s[1][1];
        s[2][3] = -factr2 * s[1][1];
      } else if (z == 0.5) {
        ratio = s[2][1] / s[1][2];
        s[2][2] = s[2][1] + s[1][1];
        s[2][3] = -s[1][1];
      } else {
        ratio = s[2][1] / s[1][2];
        s[2][2] = s[2][1] + s[1][1];
        s[2][3] = -s[1][1] * 6 * alpha * s[2][6];
      }
      s[2][2] = ratio * s[1][3] + s[2][2];
      s[2][3] = ratio * entry3 + s[2][3];
      s[1][4] = s[2][4];
      s[2][4] = ratio * s[1][4];
    } else {
      s[i][2] = ratio * s[i - 1][3] + s[i][2];
      s[i][4] = ratio * s[i - 1][4] + s[i][4];
    }
    if (z < 0.5) {
      ratio = -s[i][6] * s[i][1] / s[i][2];
      s[i + 1][2] = s[i][1] / 3;
    } else if (z == 0.5) {
      ratio = -(s[i][1] / 6) / s[i][2];
      s[i + 1][2] = s[i][1] / 3;
    } else {
      ratio = -(s[i][1] / 6) / s[i][2];
      s[i + 1][2] = s[i][1] * ((1 - zeta * alpha) * factor / 2 - s[i][6]);
    }
  }
  {
    // z, alpha, factor and onemzt still hold the values of the last pass, i = N - 2. At least four
    // points guarantee that there was one.
    const int i = N - 1;
    s[i][5] = 0.5;
    const double entry = ratio * s[i - 1][3] + s[i][2] + s[i][1] / 3;
    s[i + 1][2] = s[i][1] / 6;
    s[i + 1][4] = ratio * s[i - 1][4] + s[i][4];
    if (z < 0.5) {
      ratio = s[i][1] * 6 * s[i - 1][6] * alpha / s[i - 1][2];
      s[i][2] = ratio * s[i - 1][3] + s[i][1] + s[i - 1][1];
      s[i][3] = -s[i - 1][1];
    } else if (z == 0.5) {
      ratio = s[i][1] / s[i - 1][2];
      s[i][2] = ratio * s[i - 1][3] + s[i][1] + s[i - 1][1];
      s[i][3] = -s[i - 1][1];
    } else {
      const double factr2 = onemzt * (alpha * (onemzt * onemzt - 1) + 1) / (alpha * (onemzt * onemzt * onemzt - 1) + 1);
      ratio = factr2 * s[i][1] / s[i - 1][2];
      s[i][2] = ratio * s[i - 1][3] + factr2 * s[i - 1][1] + s[i][1];
      s[i][3] = -factr2 * s[i - 1][1];
    }
    s[i][4] = ratio * s[i - 1][4];
    ratio = -entry / s[i][2];
    s[i + 1][2] = ratio * s[i][3] + s[i + 1][2];
    s[i + 1][4] = ratio * s[i][4] + s[i + 1][4];
  }
  s[N][4] = s[N][4] / s[N][2];
  // Column 4 turns into the second derivatives from the last site back; row 1 comes last because
  // it needs both s[2][4] and s[3][4].
  for (int i = N - 1; i >= 2; --i)
    s[i][4] = (s[i][4] - s[i][3] * s[i + 1][4]) / s[i][2];
  s[1][4] = (s[1][4] - s[1][3] * s[2][4] - entry3 * s[3][4]) / s[1][2];

  auto& B = Out.B;
  auto& C = Out.C;
  B[1] = T[1];
  int l = 1;
  for (int i = 1; i <= N - 1; ++i) {
    C[size_t(l)][1] = Y[i];
    C[size_t(l)][3] = s[i][4];
    const double divdif = (Y[i + 1] - Y[i]) / s[i][1];
    z = s[i][5];
    bool chord = false;
    if (z < 0.5) {
      if (z == 0) {
        chord = true;
      } else {
        // The extra break lies near the left end. The right piece is computed first, and the
        // missing derivatives of the left piece follow from it.
        zeta = gam * z;
        onemzt = 1 - zeta;
        const double c = s[i + 1][4] / 6;
        const double d = s[i][4] * s[i][6];
        ++l;
        const double del = zeta * s[i][1];
        B[size_t(l)] = T[i] + del;
        zt2 = zeta * zeta;
        alpha = alphaOf(onemzt);
        factor = onemzt * onemzt * alpha;
        auto& cl = C[size_t(l)];
        auto& cp = C[size_t(l - 1)];
        cl[1] = Y[i] + divdif * del + s[i][1] * s[i][1] * (d * onemzt * (factor - 1) + c * zeta * (zt2 - 1));
        cl[2] = divdif + s[i][1] * (d * (1 - 3 * factor) + c * (3 * zt2 - 1));
        cl[3] = 6 * (d * alpha * onemzt + c * zeta);
        cl[4] = 6 * (c - d * alpha) / s[i][1];
        cp[4] = cl[4] - 6 * d * (1 - alpha) / (del * zt2);
        cp[2] = cl[2] - del * (cl[3] - (del / 2) * cp[4]);
      }
    } else if (z == 0.5) {
      C[size_t(l)][2] = divdif - s[i][1] * (2 * s[i][4] + s[i + 1][4]) / 6;
      C[size_t(l)][4] = (s[i + 1][4] - s[i][4]) / s[i][1];
    } else {
      onemzt = gam * (1 - z);
      if (onemzt == 0) {
        chord = true;
      } else {
        // The extra break lies near the right end: z = 0.8 with gam = 2.5 puts it halfway. The
        // left piece comes first and is expanded over del to start the right one.
        zeta = 1 - onemzt;
        alpha = alphaOf(zeta);
        const double c = s[i + 1][4] * s[i][6];
        const double d = s[i][4] / 6;
        const double del = zeta * s[i][1];
        B[size_t(l + 1)] = T[i] + del;
        C[size_t(l)][2] = divdif - s[i][1] * (2 * d + c);
        C[size_t(l)][4] = 6 * (c * alpha - d) / s[i][1];
        ++l;
        auto& cl = C[size_t(l)];
        const auto& cp = C[size_t(l - 1)];
        cl[4] = cp[4] + 6 * (1 - alpha) * c / (s[i][1] * onemzt * onemzt * onemzt);
        cl[3] = cp[3] + del * cp[4];
        cl[2] = cp[2] + del * (cp[3] + (del / 2) * cp[4]);
        cl[1] = cp[1] + del * (cp[2] + (del / 2) * (cp[3] + (del / 3) * cp[4]));
      }
    }
    if (chord) {
      C[size_t(l)][2] = divdif;
      C[size_t(l)][3] = 0;
      C[size_t(l)][4] = 0;
    }
    ++l;
    B[size_t(l)] = T[i + 1];
  }
  // l has moved one past the last piece. Four points with a break in the middle interval give L =
  // 4 and breaks B[1] to B[5].
  Out.L = l - 1;
  return 1;
}
