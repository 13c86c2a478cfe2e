#pragma once
// The ends of the lines and arcs that chain into contours. Circles and ellipses close on
// themselves and have none, so callers test IsLineOrArc before asking for an end.

#include "geometry/Element2D.h"

inline bool IsLineOrArc(const T2DElement& e) { return e.IsLine() || e.IsArc(); }
inline bool IsLineOrArc(const T2DElement* e) { return e != nullptr && IsLineOrArc(*e); }

inline const T2DPoint& StartOf(const T2DElement& e) { return e.IsLine() ? e.AsLine().Pos1 : e.AsArc().Pos1; }
inline const T2DPoint& EndOf(const T2DElement& e) { return e.IsLine() ? e.AsLine().Pos2 : e.AsArc().Pos2; }
