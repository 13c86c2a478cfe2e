// The pieces a segment of a drafting line type is drawn as: fitted dashes and dots
// that begin and end with a full dash, the wave, the zig-zag; the solid types (and
// every type from 100 up) give the segment itself. Pattern lengths are paper
// millimetres, so they are divided by the view scale Mstb.
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <vector>

// No pieces for line type 10 or a segment of zero length.
std::vector<LIN> LinePatternPieces(int LineType, const LIN& L, double Mstb);
