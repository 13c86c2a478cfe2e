// The dimensions of part drawings: single linear, aligned, diameter and radius
// dimensions and the two styles of hole chains, each one dimension structure laid out
// by the drafting engine, and the chains of hole dimensions of a whole panel view,
// stacked outward from the contour, with an optional help size and a note per chain.
// Everything works in the current editor: its scale, its dimension texts and its
// dimension builder state.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "drawings/DrawingSizes.h"
#include "drawings/ItemDrawers.h"

class TOblBufer;
class T2DElemList;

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
