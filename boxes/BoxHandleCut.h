// The cut-out handle of a facade: an arc or a trapezoid notch in the top edge of the
// facade's contour, with optional fillets, the top edge's band carried onto the new edges.
#pragma once

class T2DElemList;
class TFurnButtList;
class TBoxesSetupParamsHandles;

// Replaces element 2 (the top edge, a line) of Contour by the cut-out that Handles
// describes. Raises EBoxError when the contour has no line as element 2.
void MakeHandleCut(T2DElemList& Contour, TFurnButtList& Butts, const TBoxesSetupParamsHandles& Handles);
