// Hatching: the section pattern of a material inside a closed contour. A hatch element
// keeps only its boundary and its type, step and angle; its lines are computed every
// time it is drawn or erased, by horizontal scan lines in a frame turned by the hatch
// angle.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "draft2d/model/DraftServices.h"
#include "platform/Color.h"

#include <vector>

class TOblBufer;
class TcmOformShtrih;

// One hatch segment, in its drawing sense, and whether its scan line ran forward
// (left to right in the turned frame).
struct THatchSegment {
  LIN L;
  bool Forward = true;
};

// What a pattern makes of one segment: strokes, and for wood arcs.
struct THatchStrokes {
  std::vector<LIN> Lines;
  std::vector<DUGA> Arcs;
};

// The segments of one pass over the lines, circles and arcs of Boundary at Angle
// (degrees); Step and Pair (the second line of a pair, 0 for none) in drawing units.
std::vector<THatchSegment> HatchSegments(const TOblBufer& Boundary, double AngleDeg, double Step, double Pair);
// The strokes of hatch type Type for one segment; Mm is one paper millimetre in
// drawing units.
void HatchPattern(int Type, const THatchSegment& S, double AngleRad, double Mm, THatchStrokes& Out);
// Every stroke of the hatch, both passes of the crossed type included.
THatchStrokes HatchStrokes(int Type, double AngleDeg, const TOblBufer& Boundary, double Step, double Mstb);
// Draws (Mode 1, 3 highlighted) or erases (2) the hatch of Boundary; Step in paper
// millimetres.
void DrawHatch(int HatchType, double AngleDeg, const TOblBufer& Boundary, int Mode, TColor Colour, double Step);

// The hatching step of the hatch command, after the contour pick has ended: the
// highlighted pieces of the selection become a hatch element of the current layer.
void HatchContourStep(TcmOformShtrih& C);

// Fills the hatch entry of the services table.
void AddHatchServices(TDraftServices& Services);
