// Drawing a spline element: its curve traced into a polyline of points about five
// drawing units apart, drawn with the element's pen or as a not-xor rubber band, and
// written as line elements into OblWrite. The traced polyline lives in the editor
// context, so that the next rubber band erases it by drawing it again.
#pragma once

#include "draft2d/model/DraftServices.h"

void ClearSplinePoints();
void DrawSplinePoints();
void DrawSpline(const TSplineCall& Call);

// Fills the spline entries of the services table.
void AddSplineServices(TDraftServices& Services);
