// Hidden-line removal of the wire-frame scene: the view lines of one face are cut
// where another face hides them, and the seam where two faces pass through each
// other is added. Both work in view coordinates (z toward the viewer) on the lines
// the view pass made; the levels (prisms of a panel, panels of a model, models of the
// scene) are the HideLine members of the scene classes.
#pragma once

#include "draft2d/furniture2d/Contours.h"

namespace Karkas3D {

// The box of H (minimum corner p1, maximum p2) reaches the box of K. There is no test
// of H's largest z against K's smallest: an item wholly in front of K is never cut by K.
bool GabaritReaches(const ZLine3D& H, const ZLine3D& K);

// Cuts Q's view lines where P hides them; hidden pieces are kept with code 2 in
// the hidden-dashes method and dropped in the others.
void HideLinePoligon(TPoligon& Q, const TPoligon& P);
// Adds to Q's view lines the part of the line where the planes of Q and P meet that
// lies inside both outlines.
void PrsPoligonov(TPoligon& Q, const TPoligon& P);

} // namespace Karkas3D
