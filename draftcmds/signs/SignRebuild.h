// Reading a special sign back from its inner elements: the four texts of a
// leader-and-shelf sign by their place against the shelf and the leader, and the
// rebuild of a sign in place after a transform (with the current scale, so that
// lengths stay) or a change of the drawing scale (with the previous scale, so that
// leaders and shelves keep their length on the sheet).
#pragma once

#include "draft2d/model/DraftServices.h"

class TSpecznak;

// Kinds 1 to 18 and 47: Texts[0] above the shelf, [1] below, [2] and [3] along the
// leader. Other kinds give four empty texts and False; True when a text was found.
bool GetSpecznakTexts(const TSpecznak& Sign, TSignTexts& Texts);

// Rebuilds Sign's inner elements with the builders; every length kept from the old
// geometry is multiplied by Scale / MstbTek. A kind outside the table, or a sign with
// fewer inner elements than its kind is made of, is left as it was. The settings'
// width factor is set to 1 and stays so.
void RebuildSpecznak(TSpecznak& Sign, double Scale);
