// Drawing a spline element: its curve traced into a polyline of points about five
// drawing units apart, drawn with the element's pen or as a not-xor rubber band, and
// written as line elements into OblWrite. The traced polyline lives in the editor
// context, so that the next rubber band erases it by drawing it again.
#pragma once

#include "draft2d/model/DraftServices.h"

struct TSplineWork;

void ClearSplinePoints();
void DrawSplinePoints();
// The coefficients of the curve through Xs, Ys (N points from index 0) into Work; with
// Trace the last polyline is taken off the screen and the new trace replaces it in the
// editor context's points and is drawn with the current pen. False, with nothing
// computed, traced or erased, when there are too few points for Kind.
bool BuildSplineCurve(int Kind, bool Trace, TSplineWork& Work, int N, const double* Xs, const double* Ys);
void DrawSpline(const TSplineCall& Call);

// Fills the spline entries of the services table.
void AddSplineServices(TDraftServices& Services);
