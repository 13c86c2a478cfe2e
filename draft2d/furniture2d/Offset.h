// A line, circle or arc moved parallel to itself by a distance towards a point: a
// line is shifted, a circle or arc gets a larger or smaller radius about its centre.
// Used when panel outlines are trimmed by their edge bands.
#pragma once

#include "draft2d/base/DraftRecords.h"

// Dst receives Src moved by Dist towards P's side. Only the geometry of the kind is
// written (an arc whose radius would not be positive leaves Dst.npr 0).
void OffsetPrimitiv(const Pnt& P, const Primitiv& Src, Primitiv& Dst, double Dist);
// A segment as long as the radius, tangent to the arc at its start (AtStart) or end,
// running in the arc's direction of travel.
void DugaEndTangent(const DUGA& Arc, bool AtStart, LIN& Result);
// The worker for lines and arcs: Side picks one of the two parallels.
void OffsetLinDuga(const Primitiv& Src, bool Side, Primitiv& Dst, double Dist);
