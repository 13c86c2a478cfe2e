// The callbacks that let a snapping command reject candidate points or edges (the kinds
// of snap points, TBindPointType, are in the geometry core).
#pragma once

#include "geometry/Vector3D.h"

#include <functional>

class T3DEdge;

// False rejects a candidate point (global coordinates).
using T3DPointFilter = std::function<bool(const TVector3d& Pos)>;
// False rejects an edge.
using T3DEdgeFilter = std::function<bool(T3DEdge* Edge)>;

constexpr bool HasBindPointType(TBindPointTypes Types, TBindPointType T) { return (Types & BindPointBit(T)) != 0; }
