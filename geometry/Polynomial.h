// Real roots of polynomials of degree up to four by closed formulas, ellipse-ellipse
// intersection and the closest point on an ellipse.
//
// Coefficients come highest power first (QuadraticRoots takes them in ascending order).
// Each solver returns the number of roots it wrote; -1 means every x satisfies the
// equation. Out arguments of roots not reported are left untouched.
#pragma once

#include "geometry/Geometry2D.h"
#include "platform/Exception.h"

#include <span>

// The solver's exception: "Can not solve quartic polynomial".
KD_DECLARE_EXCEPTION(EMLibError, Exception);

// |x| <= 1e-40.
bool IsNearZero(double x);

// Roots of c2*x^2 + c1*x + c0 = 0 from coeffs = (c0, c1, c2); c2 must not be 0.
// Roots are written larger first. A coeffs span shorter than three, or roots too short for
// the roots found, raises std::out_of_range.
int QuadraticRoots(std::span<const double> coeffs, std::span<double> roots);

// The smallest of the non-negative values among roots[0 .. n-1] (the first of equals);
// false and min untouched when there is none. n beyond the span raises std::out_of_range.
bool MinNonNegativeRoot(std::span<const double> roots, int n, double& min);

int SolveConstantEquation(double c);
int SolveLinearEquation(double a, double b, double& x);
int SolveQuadraticEquation(double a, double b, double c, double& x1, double& x2);
int SolveCubicEquation(double a, double b, double c, double d, double& x1, double& x2, double& x3);
// Raises EMLibError when the resolvent cubic has no usable non-negative root.
int SolveQuarticEquation(double a, double b, double c, double d, double e, double& x1, double& x2, double& x3,
                         double& x4);

// The points common to two ellipses, each given by the matrix that maps it onto the unit
// circle. Returns their number (at most four, written to p1 .. p4 in order), or -1 for
// two coinciding ellipses.
int IntersectEllipses(const T2DMatrix& m1, const T2DMatrix& m2, T2DPoint& p1, T2DPoint& p2, T2DPoint& p3,
                      T2DPoint& p4);

// Distance from p to the ellipse centred at the origin with semi-axis a along x and b
// along y; the closest point on it goes to r.
double EllipseClosestPoint(const T2DPoint& p, T2DPoint& r, double a, double b);
