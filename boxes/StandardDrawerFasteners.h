// Turning the hole items of a box's hole list into drilled holes: each item's fitting
// made for the panel it goes into, turned to drill along an axis and placed at a point
// given in global coordinates.
#pragma once

#include "boxes/BoxRange.h"
#include "geometry/Vector3D.h"

class T3DObjectList;
class TFastener;
class TBoxPanelHole;

class TBoxPanelHoleDrill {
public:
  // Where the item drills: the x and y of its hole fitting; false for an item whose
  // fitting is not a hole.
  static bool Place(const TBoxPanelHole& Hole, double& X, double& Y);
  // The item's fitting for a panel of Thickness (both thicknesses the panel's) in Owner,
  // drilling along Axis, at the global point At; nil when the item gives no fitting.
  static TFastener* Drill(const TBoxPanelHole& Hole, double Thickness, T3DObjectList* Owner, TBoxAxis Axis,
                          const TVector3d& At);
  // The same at At and a copy of it at Mirror (both global); false when the item gives
  // no fitting.
  static bool DrillPair(const TBoxPanelHole& Hole, double Thickness, T3DObjectList* Owner, TBoxAxis Axis,
                        const TVector3d& At, const TVector3d& Mirror);
};
