// Fillet arcs between two elements, circles touching two elements (given a radius or a
// point to pass through) and their tangent arcs, plus picking one arc and cutting both
// elements back to it. An element's carrier is the unbounded line of a line, or the whole
// circle of an arc or circle. Having no solution is normal: nothing is appended, or nil
// comes back. The caller (or the list appended to) owns every result.
#pragma once

#include "geometry/ElemList2D.h"

#include <memory>

// A copy of a line or a circle; a circle through an arc.
std::unique_ptr<T2DElement> CarrierOf(const T2DElement& elem);
// A copy moved by Dist to the side of Pos: a line perpendicular to itself, an arc along
// its radius; nil for other types.
std::unique_ptr<T2DElement> OffsetElemToSide(const T2DElement& elem, const T2DPoint& pos, double dist);
std::unique_ptr<T2DLine> OffsetLineToSide(const T2DLine& line, const T2DPoint& pos, double dist);
std::unique_ptr<T2DArc> OffsetArcToSide(const T2DArc& arc, const T2DPoint& pos, double dist);
// The foot of P on the carrier of a line, an arc or a circle; raises "Invalid element
// type" for other elements.
void ProjectToElemCarrier(const T2DPoint& p, const T2DElement& elem, T2DPoint& q);
// Moves the end of Elem (a line or an arc) that faces the arc Tangent to P, P being an
// end of Tangent; Flip when Tangent runs away from Elem at P. Nothing when P lies
// farther than Eps from Elem.
void TrimElemEndAt(T2DElement& elem, const T2DPoint& p, bool flip, const T2DArc& tangent);
// The arc of Radius tangent to Line and Elem (a line or an arc) on the side of Pos, the
// two elements trimmed to its ends; nil, both unchanged, when there is none.
std::unique_ptr<T2DArc> MakeFilletArc(T2DLine& line, T2DElement& elem, const T2DPoint& pos, double radius);

// Appends every circle of radius R tangent to both carriers (lines, arcs, circles).
void CalcTangentCirclesByRadius(const T2DElement& e1, const T2DElement& e2, T2DElemList& list, double r);
// Appends every circle through P tangent to both carriers.
void CalcTangentCirclesThroughPoint(const T2DElement& e1, const T2DElement& e2, const T2DPoint& p,
                                    T2DElemList& list);
// Two complementary arcs per candidate circle, from its tangent point on E1's carrier to
// that on E2's: counter-clockwise first, then clockwise.
void TangentCirclesToArcs(const T2DElement& e1, const T2DElement& e2, const T2DElemList& circles, T2DElemList& dest);
void MakeTangentArcsByRadius(const T2DElement& e1, const T2DElement& e2, T2DElemList& dest, double r);
void MakeTangentArcsThroughPoint(const T2DElement& e1, const T2DElement& e2, const T2DPoint& p, T2DElemList& dest);
// A copy of the candidate nearest to Pos when it is an arc (nil otherwise); with Trim, E1
// and E2 are cut back to its ends.
std::unique_ptr<T2DArc> ChooseTangentArc(T2DElement& e1, T2DElement& e2, const T2DPoint& pos,
                                         const T2DElemList& candidates, bool trim);
