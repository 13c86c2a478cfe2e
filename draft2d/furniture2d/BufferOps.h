// Whole-buffer transforms the panel parts share.
#pragma once

#include "draft2d/base/DraftRecords.h"

class TOblBufer;

// B rebuilt from copies of its elements turned by fi about tpov, scaled by ms and
// moved to (dx, dy).
void RebuildAffin(TOblBufer& B, double fi, double dx, double dy, double ms, const Pnt& tpov);
void MirrorInPlace(TOblBufer& B, const LIN& l);
void ShiftAll(TOblBufer& B, const Pnt& D);
