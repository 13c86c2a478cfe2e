// Offset (equidistant) contours on the left of travel with sharp or rounded corners, the
// gap between two elements, and the elastic stretch of the parts of a contour inside a
// box.
#pragma once

#include "geometry/ElemList2D.h"

// TestMode of OffsetContour: every split piece, or every split piece with the chosen
// start first; any other value gives one chained contour.
enum : int {
  OffsetAllPieces = 1,
  OffsetAllPiecesStartFirst = 2,
};

// Appends to Dest the contour Dist (not negative) to the left of Src (unchanged), the
// chain starting with the offset piece nearest to Pos that does not come closer to Src
// than Dist. CornerMode true gives sharp corners, false rounded ones. The returned
// elements carry no Data.
void OffsetContour(const T2DElemList& src, T2DElemList& dest, const T2DPoint& pos, int testMode, bool cornerMode,
                   double dist);
// The offset pieces of one element: the offset line or arc, with half-circle caps about
// its ends when Caps; a circle grows or shrinks by the side of Pos.
void OffsetElem(const T2DElement& elem, T2DElemList& pieces, bool caps, const T2DPoint& pos, double dist);
// Closes the gap between two consecutive offset pieces: trims or extends them to a
// common point, else appends connector lines to Pieces.
void JoinOffsetElems(T2DElement& e1, T2DElement& e2, T2DElemList& pieces);
// True when E1's end and E2's start were moved to a common point.
bool TrimOffsetPair(T2DElement& e1, T2DElement& e2);
// A line and an arc, either of them E1: E1's end and E2's start moved to a crossing of
// the line's carrier with the arc's circle.
bool ExtendLineToArc(T2DElement& e1, T2DElement& e2);
// The gap between two elements: 0 when they meet; 0 for pairs other than lines, arcs
// and two circles.
double ElemDistance(const T2DElement& e1, const T2DElement& e2);
double MinDistanceToList(const T2DElemList& list, const T2DElement& elem);
// Moves by Shift what lies strictly inside the box (Min, Max) widened by Eps: line ends,
// arcs (rebuilt through their moved points) and circle centres.
void StretchContour(T2DElemList& list, const T2DPoint& shift, const T2DPoint& min, const T2DPoint& max);
