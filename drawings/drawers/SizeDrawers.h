// Dimensioning of part drawings. Each drawer appends one dimension structure that the
// drafting engine lays out: linear, aligned, diameter, radius, or one step of a hole
// chain in either chain style. The chain procedures turn the size groups of a panel
// view into chains stacked away from the contour, each with an optional help size and
// a note. All of it uses the current editor's scale, dimension texts and builder state.
#pragma once

#include "drawings/drawers/DrawingSizes.h"
#include "drawings/drawers/ItemDrawers.h"

class TOblBufer;
class T2DElemList;
struct OKR;
struct DUGA;

class TSizeDrawer : public TCustomItemDrawer {
public:
  // Each appends one dimension to AOblBufer, or nothing when the engine cannot lay it
  // out.
  static void DrawLineRazmer(TOblBufer& AOblBufer, const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& LinePos,
                             bool Star);
  static void DrawParallelRazmer(TOblBufer& AOblBufer, const T2DPoint& P1, const T2DPoint& P2,
                                 const T2DPoint& LinePos, double Value);
  static void DrawDiamRazmer(TOblBufer& AOblBufer, const OKR& Circle);
  static void DrawRadialRazmer(TOblBufer& AOblBufer, const DUGA& Arc);
  // One dimension of a hole chain from Base to HolePoint, its line through LinePos,
  // in the part-drawing settings' style. Height is the room it takes beyond its line.
  // The chain goes on from the engine's chain state, which the first dimension of a
  // chain finds reset (ResetChain) and every dimension leaves continuing.
  static void DrawFastSize(TOblBufer& AOblBufer, const T2DPoint& Base, const T2DPoint& LinePos,
                           const T2DPoint& HolePoint, bool Star, double& Height);
  // Radius dimensions of the arcs and diameter dimensions of the circles of List.
  static void DrawSizesContour(const T2DElemList& List, TOblBufer& AOblBufer);

  static void ResetChain();
};

// All hole chains of a panel view: SizedBase the sides sizes are measured from,
// Bounds the extreme points of the contour, BoundsAll those of everything drawn so far.
// The current editor's dimension parameters are the same afterwards.
void DrawHolesSizes(TSizesList& SizesList, TSizedBase SizedBase, const TBoundRect4P& Bounds, TOblBufer& AOblBufer,
                    const TBoundRect4P& BoundsAll);
// The chains of one side, stacked outward from Offset 2h on paper.
void DrawGroupSizes(TGroupSizes& Group, TSizedBase SizedBase, TOblBufer& AOblBufer);
// One chain of Holes (its representatives, from the base) at Offset from the bounds;
// an empty list raises EDrawingError.
void DrawSizeChain(TGroupSizes& Group, TSize& Size, const TSizePoint& Holes, TSizedBase SizedBase, double Offset,
                   TOblBufer& AOblBufer);
// The callout of a chain as a leader note at the chain's outer end Anchor.
void DrawHolesInfo(TGroupSizes& Group, TSize& Size, const TSizePoint& Holes, const T2DPoint& Anchor,
                   double Offset, TOblBufer& AOblBufer);
