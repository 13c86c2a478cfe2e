// Position callouts of the views of one drawing: which object gets its number in which
// view (each once, where it reads best), and where around a view each callout stands so
// that the leaders do not cross. The callouts sit on the four sides of a frame around
// the view, which is cut into sides by its diagonals.
#pragma once

#include "drawings/drawers/ItemDrawers.h"
#include "drawings/sheets/ObjectViews.h"
#include "geometry/Geometry2D.h"
#include "settings/ParamsDrawing.h"

#include <array>
#include <string>
#include <vector>

// The views of one list must be drawn from the same objects; the first view leads.
class TDrawerListPositions : public TDrawerList {
public:
  TDrawerListPositions() : TDrawerList(false) {}

  const TMvrModelViewParams& Params() const { return FParams; }
  // Without positions enabled no kind of callout is kept.
  void SetParams(const TMvrModelViewParams& Value);
  bool DisablePositionsInBlocks = false;
  TFormProgressEvent OnProgress;

  // Raises EDrawingError when the item is not a view of objects.
  TObjViewDrawer& Item(int Index) const;
  // Marks the rectangles that carry a callout and drops the others from the views'
  // lists. False when a report asked to stop.
  bool CheckNeededPositions();

private:
  bool Report(double Percent, const std::string& Info);
  bool Struck(const TObject3D& Obj) const;
  void Filter(bool& Cancel);
  void Brothers(bool& Cancel);
  void EqualPositions();
  void SetPositionsOnRemaining();
  // The callouts of a group of rectangles go into the view where they overlap least.
  void CalculateGroupPos(const TObjectViewRectList& Group, bool SetDraw, bool ByPosition);
  int ViewIndex(const TObjViewDrawer* View) const;

  TMvrModelViewParams FParams;
};

// Sides of the frame: 1 left, 2 right, 3 top, 4 bottom, 0 none.
enum TSPCSide { spcNone = 0, spcLeft = 1, spcRight = 2, spcTop = 3, spcBottom = 4 };

class TSPCAlignerSidesCount {
public:
  int CountH = 0, CountV = 0;
  int LeftCount = 0, RightCount = 0, TopCount = 0, BottomCount = 0;

  double Ratio(int Side) const;
  // The fullest side, the first of left, right, top, bottom on a tie.
  int GetCurrentSide() const;
  bool NeedMove() const;
  // The emptier neighbour of Side; ToRight tells which way round the frame it lies.
  int GetSosedMinSide(int Side, bool& ToRight) const;
};

class TSPCAligner {
public:
  explicit TSPCAligner(TObjViewDrawer& ViewDrawer) : FViewDrawer(ViewDrawer) {}
  // Sets SPCPos of every rectangle that carries a callout.
  void AlignPositions();

  // The frame after AlignPositions; exposed for checks.
  T2DPoint BL{}, BR{}, TL{}, TR{};
  bool Wide = false;
  // Left, right, top, bottom apexes (only the pair of the frame's shape is set).
  T2DPoint ML{}, MR{}, MT{}, MB{};
  std::array<TObjectViewRectList, 5> Sides;
  TSPCAlignerSidesCount Counts;

private:
  void BuildFrame();
  void FillItems();
  void RecalcPosAutoArrange(int Side, TObjectViewRectList& List);
  void Recount();
  // The line a side's rectangles are ordered along before one moves on.
  void ReferenceLine(int Side, bool ToRight, T2DPoint& P1, T2DPoint& P2) const;

  TObjViewDrawer& FViewDrawer;
  double FRatio = 1;
};
