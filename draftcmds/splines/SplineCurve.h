// The plane curve of a spline element: two piecewise cubics x(t) and y(t) over one
// parameter, in Taylor form per piece (value and first three derivatives at the
// piece's break), for the five spline kinds: natural cubic, smoothing, taut, uniform
// B-spline and Beta-spline. Everything works on fixed tables of one computation.
#pragma once

#include <array>
#include <vector>

inline constexpr int SplinePointLimit = 50;
// A taut spline may insert one break in every interval but the first and the last:
// 2N - 4 pieces and 2N - 3 breaks at most.
inline constexpr int SplinePieceLimit = 2 * SplinePointLimit - 4;
// Points of one trace at most: a curve of 1e7 drawing units still takes the full step.
inline constexpr double MaxTracePoints = 4e6;

// Index 1 is the first entry throughout, as in the formulas.
struct TPiecewise {
  std::array<double, SplinePieceLimit + 2> B{};
  std::array<std::array<double, 5>, SplinePieceLimit + 1> C{};
  int L = 0;
};

struct TSplineWork {
  std::array<double, SplinePointLimit + 1> T{};
  TPiecewise X, Y;
  int Memory = 1;
  double Step = 5.0;
  double Dy = 0.75;
  double Beta1 = 1.0, Beta2 = 10.0;
  // False when the kind is none of the five: the curve is the polyline itself.
  bool HasCurve = false;
};

struct TSpan {
  int Piece = 1;
  int Position = 0; // -1 below the first break, 0 inside, +1 at or beyond the last
};

TSpan FindSpan(const double* B, int L, double T, int& Memory);
double EvalPiecewise(const TPiecewise& F, int Derivative, double T, int& Memory);

// One coordinate; Y and T from index 1, C[i][1..4] for i = 1..N.
void NaturalSplineCoefs(const double* Y, const double* T, int N, TPiecewise& C);
void BSplineCoefs(const double* Y, int N, TPiecewise& C);
void BetaSplineCoefs(const double* Y, int N, double Beta1, double Beta2, TPiecewise& C);

// The coefficient stage: false (nothing computed) for fewer than three points, or
// four for the taut kind. Xs and Ys from index 0.
bool BuildSplineCoefs(int Kind, TSplineWork& W, int N, const double* Xs, const double* Ys);
// The trace: points about W.Step apart along the curve, one at the start of every
// interval and the end of the curve; for a kind outside 1..5 the points themselves.
void TraceSpline(TSplineWork& W, int N, const double* Xs, const double* Ys, std::vector<std::array<double, 2>>& Out);
