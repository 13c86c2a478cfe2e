// Dimensions changed without the dimension command: after a transform the element
// model has loaded a dimension's transformed geometry into the builder state and
// calls a rebuild, which writes its texts (and leader and shelf) anew so that they
// read left to right at their paper size; after a change of the view's scale, or for
// a fragment read at another scale, everything sized in paper millimetres in a list
// is adapted from the old scale to the current one. Each works in the editor context
// it is given, current or not.
#pragma once

class TEditorContext;
class TOblBufer;
class TRazmer;

// TextPlace: 1 on the line, 2 on a shelf, 3 along the line.
void RebuildLinearDimension(TEditorContext& C, int TextPlace);
void RebuildAngularDimension(TEditorContext& C, int TextPlace);
// Variant 2 starts the leader at PrimitivTek.pl (radii and a diameter of subtype 1),
// Variant 1 on the diameter line.
void RebuildRadialDimension(TEditorContext& C, int TextPlace, int Variant);

// Texts (their heights only when the editor's ScaleTextHeights is set), text blocks,
// pictures, dimensions, special signs, panel blocks and blocks of List from OldScale
// to MstbTek; with OnlyTexts only texts, text blocks, pictures and blocks.
void RescaleTextsInList(TEditorContext& C, TOblBufer& List, bool OnlyTexts, double OldScale);
// RescaleTextsInList over every layer of the context's model, drawing nothing meanwhile.
void RescaleAllTexts(TEditorContext& C, double OldScale);
// A linear dimension keeps its extension lines, arrows, gaps and texts at their paper
// size; its value and texts are not composed anew.
void RescaleLinearDimension(TEditorContext& C, TRazmer& Dim, double OldScale);
void RescaleRadialDimension(TEditorContext& C, TRazmer& Dim, double OldScale);
