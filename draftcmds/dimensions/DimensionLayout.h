// The layout of a dimension's texts: the order of its dimension line, the texts
// centred on the line, placed along it beyond the arrows, or on a shelf at the end of
// a leader, and the frame of a framed text. Everything works on the dimension builder
// state of the context it is given (Dim, ParRaz80, KomPnt, ColorTek) and writes lines
// and texts into its OblWrite, in the order the readers of dimensions expect.
// Sizes given in paper millimetres are divided by MstbTek.
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <cstdint>
#include <string>

class TEditorContext;
class TcmCommand;
class TRazmer;

// Orders L so that its text reads left to right (its angle in [0, 90] or (270, 360)),
// sets DimAngle, and tells whether L lies in the zone where the text goes on a shelf.
void OrderDimensionLine(TEditorContext& C, LIN& L, bool& OnShelf);
// The dimension's texts into PrimitivText1 and 2, measured; its colour and text
// parameters become the current ones. A dimension without a text gets "0".
bool LoadDimensionTexts(TEditorContext& C, TRazmer& Dim);
void UpdateDimensionTextExtent(TEditorContext& C);
// The width of a dimension text in the current font and height; 0 for an empty one.
double MeasureDimensionText(TEditorContext& C, const std::string& Text);
// Composed texts of a dimension made without a user: into PrimitivText1 and 2 with
// the current text parameters, measured, and the extent brought up to date.
void SetDimensionTexts(TEditorContext& C, const std::string& First, const std::string& Second);
// Both texts centred on L: the first above it, the second below.
void CalcDimensionTextPos(TEditorContext& C, const LIN& L);
// Both texts (and the frame of a framed first text) at Angle.
void WriteDimensionTexts(TEditorContext& C, double Angle);
void PlaceDimensionTextOnLine(TEditorContext& C, const LIN& L);
// The texts at KomPnt[5] along PrimitivTek.L: inside between the arrows, or beyond
// one of them with the dimension line continued under them. Without Commit only the
// text boxes are drawn as rubber bands.
void PlaceDimensionTextAlongLine(TEditorContext& C, bool Commit);
// A leader from the dimension line to KomPnt[5] and the texts on a shelf towards
// KomPnt[6]. LeaderMode 1 starts the leader on the dimension line; others take
// PrimitivTek.pl as the caller set it.
void PlaceDimensionTextWithShelf(TEditorContext& C, uint8_t LeaderMode, bool FirstPoint, bool Commit);
void DrawDimensionTextBox(TEditorContext& C, const Primitiv& P);
// The anchor of a text placed along L: the start or end of the longer text.
void ChooseDimensionLine(TEditorContext& C, const LIN& L, Pnt& P);
// The two clicks of a shelf (start, then direction) in the step of Command.
void PickShelfPoints(TEditorContext& C, TcmCommand& Command, uint8_t LeaderMode, bool Log);
