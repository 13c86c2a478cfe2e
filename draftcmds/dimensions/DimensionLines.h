// The lines and arcs of a dimension from the command points: extension lines and the
// dimension line of a linear dimension, of a chain or baseline series, the diameter
// line, and the text line of an angular dimension. The measured value goes to
// PrimitivTek.MIN and the dimension line to PrimitivTek.L for the text layout.
// Without Commit only rubber bands are drawn. Each works in the context it is given.
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <cstdint>

class TEditorContext;

// KomPnt[1] and [2] the measured points, KomPnt[3] where the second extension line
// meets the dimension line. Mode is the subtype; Type1 and Type2 the extension lines'
// line types of subtype 1.
void WriteLinearDimensionLines(TEditorContext& C, bool Commit, int Mode, int Type1, int Type2);
// One dimension of a chain (or, with subtype 2, of a baseline series): KomPnt[1] and
// [2] the first extension line, KomPnt[3] the next measured point. Ok False when the
// point is on the measured line or the series would turn back.
void LayoutLinearDimension(TEditorContext& C, bool Commit, uint16_t StartStyle, uint16_t EndStyle, bool& Ok);
// The diameter line through PrimitivTek.pl of radius PrimitivTek.max towards KomPnt[0].
void WriteRadialDimensionLine(TEditorContext& C, bool Commit);
// The measured angle of the arc and the line its text reads along.
void LayoutAngularArc(TEditorContext& C, const DUGA& Arc);
// DimOnShelf when the texts do not fit inside the arc; otherwise they move outward.
void CheckAngularTextFits(TEditorContext& C, const DUGA& Arc);
