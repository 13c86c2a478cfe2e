// Recovering a special sign from its inner elements: which of the four texts of a
// leader-and-shelf sign is which, judged by where it sits against shelf and leader; and
// rebuilding a sign where it is, after a transform (current scale, lengths unchanged) or
// after the drawing scale changed (old scale, so shelves and leaders stay the same length
// on paper).
#pragma once

#include "draft2d/model/DraftServices.h"

class TEditorContext;
class TSpecznak;

// Kinds 1 to 18 and 47: Texts[0] above the shelf, [1] below, [2] and [3] along the
// leader. Other kinds give four empty texts and False; True when a text was found.
bool GetSpecznakTexts(const TSpecznak& Sign, TSignTexts& Texts);

// Rebuilds Sign's inner elements with the builders in the editor context given; every
// length kept from the old geometry is multiplied by Scale / MstbTek of that context.
// A kind outside the table, or a sign with fewer inner elements than its kind is made
// of, is left as it was. The settings' width factor is set to 1 and stays so.
void RebuildSpecznak(TEditorContext& Ctx, TSpecznak& Sign, double Scale);
