// Hatching: the section pattern of a material inside a closed contour. A hatch element
// keeps only its boundary and its type, step and angle; its lines are computed every
// time it is drawn or erased, by horizontal scan lines in a frame turned by the hatch
// angle.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "draft2d/model/DraftServices.h"
#include "platform/Color.h"

#include <string>
#include <vector>

class TOblBufer;
class TcmOformShtrih;
struct TDraftingState;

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

// What the hatch parameters dialog works on: the type, step and angle for new
// hatches and the drafting line types 1 to 9 split into those that bound contours
// and those that do not.
class THatchParamsDialog {
public:
  explicit THatchParamsDialog(const TDraftingState& D);

  int Type = 1;
  double Step = 3;
  int Angle = 45;
  std::vector<int> Outside, Inside;

  // Type from the list row, step (0.01 to 1000) and angle (0 to 360, whole degrees)
  // from their texts; false after the range message when one is wrong, BadField then
  // 1 for the step and 2 for the angle, and nothing is taken.
  bool Take(int Row, const std::string& StepText, const std::string& AngleText, int& BadField);
  // Moves the line type at Row across; the row to select afterwards in the source
  // list, -1 when it is empty.
  int MoveRight(int Row);
  int MoveLeft(int Row);
  void ApplyContourSet(TDraftingState& D) const;
  void ApplyParams(TDraftingState& D) const;
};

// The sample's hatch: the strokes of Type in a rectangle Width by Height two units
// inside its edges, one drawing unit a unit of the sample.
THatchStrokes HatchSample(int Type, double AngleDeg, double Step, int Width, int Height);
