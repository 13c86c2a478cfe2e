// The builder's steps for callers that hold a dimension's points themselves, such as
// the drawing generator: the points come as arguments. The builder reads them from the
// context's command points, so each step lends them there for its own length only and
// a drafting command running in the same context finds its points unchanged.
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <cstdint>

class TEditorContext;

// A linear dimension: what it measures (First, Second) and Foot, where the dimension
// line crosses the extension line from Second. In a chain or baseline step First to
// Second is the earlier extension line and Foot the next point measured.
struct TLinearDimPoints {
  Pnt First;
  Pnt Second;
  Pnt Foot;
};

// A diameter line: the circle, and a point in the direction its line takes.
struct TDiameterDimPoints {
  Pnt Centre;
  double Radius = 0;
  Pnt Toward;
};

// A text on a shelf: where the leader ends and a point in the shelf's direction.
struct TShelfDimPoints {
  Pnt LeaderEnd;
  Pnt ShelfToward;
};

// As the steps of the same names that read the command points.
void WriteLinearDimensionLines(TEditorContext& C, const TLinearDimPoints& P, bool Commit, int Mode, int Type1,
                               int Type2);
void LayoutLinearDimension(TEditorContext& C, const TLinearDimPoints& P, bool Commit, uint16_t StartStyle,
                           uint16_t EndStyle, bool& Ok);
// The circle becomes the builder's current one (PrimitivTek.pl and max), as the
// layout of the text that follows expects.
void WriteRadialDimensionLine(TEditorContext& C, const TDiameterDimPoints& P, bool Commit);
void PlaceDimensionTextWithShelf(TEditorContext& C, const TShelfDimPoints& P, uint8_t LeaderMode, bool FirstPoint,
                                 bool Commit);
