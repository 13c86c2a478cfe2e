// Cutting contour elements at their crossings, fusing overlapping pieces, the side of
// an element, the Boolean operations of two contours and the bind points of a contour.
// Pieces cut from an element keep its Data (the caller's back reference) and Color.
#pragma once

#include "geometry/ElemList2D.h"

#include <cstdint>
#include <memory>
#include <vector>

// Op codes of the Boolean operations.
enum : int {
  ContourDifference = 0,    // A minus B
  ContourUnion = 1,
  ContourIntersection = 2,
};

// Appends the crossings of Elem with every other element of List, sorted along Elem,
// without duplicates and (but for a circle) without Elem's own ends.
void CollectIntersectionPoints(const T2DElement& elem, const T2DElemList& list, T2DPointList& points);
// Splits each line, arc and circle of List wherever Cutters cross it and appends the
// pieces to Dest; an element nobody crosses is appended whole.
void SplitElemsAtIntersections(const T2DElemList& list, const T2DElemList& cutters, T2DElemList& dest);
// The same pieces, but the lines and arcs that no cutter cuts move from List to Dest
// (leaving nil in List) instead of being copied. Cutters may hold List's elements.
// Next, when given, gets for every element of List that is also the cutter of the same
// index the index of the cutter whose start lies within Eps of the element's end, when
// that start is the only end of a line or an arc of Cutters (other than the element,
// whose own ends must not meet) that does; -1 everywhere else.
void SplitElemsMovingUncut(T2DElemList& list, const T2DElemList& cutters, T2DElemList& dest,
                           std::vector<int>* next = nullptr);
// Fuses, in place, collinear lines that overlap and arcs or circles that overlap on the
// same circle.
void MergeOverlappingElems(T2DElemList& list);
// The line covering both when they lie on one line and overlap or touch (running
// towards growing values of the dominant axis); nil otherwise.
std::unique_ptr<T2DLine> MergeCollinearLines(const T2DLine& l1, const T2DLine& l2);
// The arc (or the full circle) covering both arcs of one circle; nil when they do not
// overlap.
std::unique_ptr<T2DElement> MergeCoCircularArcs(const T2DArc& a1, const T2DArc& a2);
// The point Dist beside the middle of a line or an arc, on the left of travel for a
// positive Dist; for a circle (Cx + R -/+ Dist, Cy) by its Dir. Raises "Invalid element
// type" for other elements.
void GetElemSidePoint(const T2DElement& elem, T2DPoint& p, double dist);
// Mode 0: the left side lies inside Contour; 1 the right side; 2 either; 3 both.
bool IsElemSideInside(const T2DElement& elem, const T2DElemList& contour, uint8_t mode);
// A and B are replaced by their kept pieces (not chained again); false, with A and B
// unchanged, when the pieces of either do not form a closed contour.
bool ContourBoolean(T2DElemList& a, T2DElemList& b, int op);
// The same leaving A and B unchanged: the kept pieces of A, then of B, are appended to
// Dest.
bool ContourBooleanToList(const T2DElemList& a, const T2DElemList& b, int op, T2DElemList& dest);

// Flags of the bind points.
enum : int {
  BindElemEnds = 1,
  BindElemMiddles = 2,
  BindElemCentres = 4,
};
// The bind point nearest to Pos below the incoming Distance; Kind 0 end, 1 middle,
// 2 centre. False, everything untouched, when there is none.
bool FindContourBindPoint(const T2DElemList& contour, const T2DPoint& pos, double& distance, uint8_t& kind,
                          int flags, T2DPoint& point);
