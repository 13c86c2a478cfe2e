// What the conversion of sheet panels and the placement of their fasteners share: the
// orientation class of a panel type and the way sheet points map into panel contours.
#pragma once

#include "geometry/Geometry2D.h"

class TBlockM;
class TOblBufer;
class T2DElemList;
struct Pnt;

// 0 for the types 2, 5, 8; 1 for 1, 6, 9; 2 for the rest.
int PanelClass(int Tip);
// How far the class moves sheet coordinates into the panel's contour coordinates.
T2DPoint ClassOffset(const TBlockM& B);
T2DPoint PanelPoint(const Pnt& P, const TBlockM& B);
// The outline of the panel; doors, which keep none of their own type, that of the
// buffer of their class (frontal, top or side).
TOblBufer* PanelOutline(TBlockM& B);
// The lines, arcs and circles of Obl (none for null) moved by the class offset.
void BufferToContour(const TOblBufer* Obl, const TBlockM& B, T2DElemList& Out);
