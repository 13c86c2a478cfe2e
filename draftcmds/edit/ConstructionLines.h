// Construction lines are long lines in line type 0 on layer 0 of the current view:
// through a point at a given angle, angled against a segment, or parallel to a segment.
#pragma once

#include "draft2d/base/DraftRecords.h"

class TcmStrVspomPostr;

// Makes P-Q the construction line through them, clipped to the drawing square; false
// when P equals Q or nothing is left.
bool ExtendConstructionLine(LIN& L);
void StrVspomPostrDrawProc(TcmStrVspomPostr& C, bool Log);
