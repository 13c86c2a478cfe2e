// The fitted spline kinds: de Boor's cubic smoothing spline (weights per point and a
// target for the residual) and his taut cubic spline (extra breaks where the data
// bend), one coordinate per call, results in the piecewise Taylor form.
#pragma once

#include "draftcmds/splines/SplineCurve.h"

// Sites T, values Y, weights Dy from index 1; A[i][1..4] the value and derivatives at
// T[i] for i = 1..N.
void SmoothSplineCoefs(const double* T, const double* Y, const double* Dy, int N, double S,
                       std::array<std::array<double, 5>, SplinePointLimit + 1>& A);
// Status 1 done, 10 fewer than four points, 110 sites not increasing (nothing
// written then).
int TautSplineCoefs(const double* T, const double* Y, int N, double Gamma, TPiecewise& Out);
