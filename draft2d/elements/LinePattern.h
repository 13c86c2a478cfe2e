// The pieces a segment of a drafting line type is drawn as: fitted dashes and dots
// that begin and end with a full dash, the wave, the zig-zag; the solid types (and
// every type from 100 up) give the segment itself. Pattern lengths are paper
// millimetres, so they are divided by the view scale Mstb.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "platform/Color.h"

#include <vector>

class IPenOutput;

// No pieces for line type 10 or a segment of zero length.
std::vector<LIN> LinePatternPieces(int LineType, const LIN& L, double Mstb);

// A segment in its line type on the current canvas: Mode 1 normal, 2 erased (the
// background pen), 3 highlighted. With a Target the pen is left as it is and the end
// marks become elements of the target. The segment is clipped to the world window
// (a wave is not: its phase runs from the first end), and an end the window cut off
// gets no end mark. Thickness is the width of line type 8 (0 or less: the settings').
void DrawLineWithType(int Mode, TColor Colour, int LineType, IPenOutput* Target, const LIN& Line, int EndStyleAtEnd,
                      int EndStyleAtStart, double Thickness = -1);
// A point element: a small pixel rectangle; Mode 2 erases.
void DrawPointMark(int Mode, TColor Colour, const Pnt& P);
