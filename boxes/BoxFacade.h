// The facade of a box: the range it takes in front of (or inside) the niche.
#pragma once

#include "geometry/Vector3D.h"

class TFurnBoxCustom;

// The facade's range in the box's block: X widened over the niche sides (an overlay
// facade) or narrowed inside them, Z from 0 by the frame's depth or the facade material's
// thickness (with its facing when the setup adds one); Y as laid out. Raises EBoxError
// for a box without setup.
TRange3d GetFacadeRange(const TFurnBoxCustom& Box);

class TFurnPanel;

// The handle fittings of the setup on the box's facade, one in the middle or two
// mirrored towards the sides, set onto the front of what lies under them (a frame
// profile or the facade panel). FalsePanel is the box's false front or nil; a fitting
// set onto the facade panel is made for that panel and the false front behind it.
// Nothing without a handle fitting in the setup or without a facade panel.
void MakeHandleFittings(TFurnBoxCustom& Box, TFurnPanel* FalsePanel);
