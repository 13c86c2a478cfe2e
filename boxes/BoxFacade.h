// The facade of a box: the range it takes in front of (or inside) the niche.
#pragma once

#include "geometry/Vector3D.h"

class TFurnBoxCustom;

// The facade's range in the box's block: X widened over the niche sides (an overlay
// facade) or narrowed inside them, Z from 0 by the frame's depth or the facade material's
// thickness (with its facing when the setup adds one); Y as laid out. Raises EBoxError
// for a box without setup.
TRange3d GetFacadeRange(const TFurnBoxCustom& Box);
