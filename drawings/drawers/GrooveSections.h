// Grooves on a part drawing. A groove is shown twice: in each panel view as its outline
// (what the face lets one see solid, the rest dashed) with a section letter and a note,
// and once beside the views as a hatched section through a short piece of the panel
// whose cut-off ends are break lines. The outlines come from the solid model (the panel
// minus the grooves hides the groove volume); the section from the groove's profile
// and the panel's thickness. The list of a panel is built once and copied into every
// view, where each copy is transformed with the view.
#pragma once

#include "drawings/drawers/DrawingCalc.h"
#include "drawings/drawers/ItemDrawers.h"
#include "geometry/ElemList2D.h"
#include "settings/DraftingState.h"

#include <memory>
#include <vector>

class TFurnCut;
class TFurnPanel;
class THLLine;

// The lines of a groove outline in one view: what is seen and what is hidden.
class TDrHLLines {
public:
  TDrHLLines();
  ~TDrHLLines();
  TDrHLLines(const TDrHLLines&) = delete;
  TDrHLLines& operator=(const TDrHLLines&) = delete;

  void Assign(const TDrHLLines& Src);
  // The line's x-y projection; a line that shrinks to a point there is dropped.
  void AddHLLine(const THLLine& HLLine, bool Visible);
  // A copy of an element already in the drawing plane (an arc of the line joining).
  void AddElem(const T2DElement& Elem, bool Visible);
  void Transform(const T2DMatrix& Mt);
  // Hidden lines dashed (line type 3) first, then the seen ones solid (line type 1);
  // an element with a colour of its own keeps it.
  void Draw(TOblBufer& AOblBufer, TPColor ALinesColor) const;
  // The lines are already joined when they arrive.
  void OptimizeLines() {}
  void Clear();

  T2DElemList& VisibleLines() { return FVisibleLines; }
  const T2DElemList& VisibleLines() const { return FVisibleLines; }
  T2DElemList& HiddenLines() { return FHiddenLines; }
  const T2DElemList& HiddenLines() const { return FHiddenLines; }

private:
  T2DElemList FVisibleLines;
  T2DElemList FHiddenLines;
};

// One groove of a panel prepared for a view: its copy of the groove, its outlines from
// both faces, the panel's contour and thickness range in that view.
class TDrCut : public TCustomItemDrawer {
public:
  TDrCut();
  ~TDrCut() override;

  using TCustomItemDrawer::Assign;
  // The groove, the profile, both outlines, number, panel contour, z range and the two
  // drawing flags.
  void Assign(const TDrCut& Src);
  // A copy of ACut with its trajectory chained into contours.
  void AssignCut(const TFurnCut& ACut);
  // Both outlines from the solid model of the panel and its grooves.
  void MakeFromPanel(TFurnPanel& Panel);
  // Into a view; MirrorAxis other than sNone says the view mirrors.
  void Transform(const T2DMatrix& Mt, TSortAxis MirrorAxis);
  // The outline and, where asked, the section letter and the note into the own buffer.
  void Draw(TPColor ALinesColor);
  // Whether the groove is cut from the front (high) face.
  bool FrontSide() const;
  // Whether the groove's marks look the other way (see the mark angle rules).
  bool Reversed() const;
  // The longest trajectory element inside the panel contour; null for none.
  std::unique_ptr<T2DElement> CenterTrajectoryElem() const;

  TFurnCut& Cut() { return *FCut; }
  const TFurnCut& Cut() const { return *FCut; }
  TDrHLLines& FrontCut() { return FFrontCut; }
  const TDrHLLines& FrontCut() const { return FFrontCut; }
  TDrHLLines& BackCut() { return FBackCut; }
  const TDrHLLines& BackCut() const { return FBackCut; }
  T2DElemList& PanelContour() { return FPanelContour; }
  const T2DElemList& PanelContour() const { return FPanelContour; }
  T2DElemList& Profile() { return FProfile; }
  const T2DElemList& Profile() const { return FProfile; }

  // 1 for the list's first groove, then 2, ...
  int FNumber = 0;
  double FPanelHighZ = 0;
  double FPanelLowZ = 0;
  // Section letter and note in this view.
  bool FDrawSPC = true;
  // The section's cut-off ends are not break lines.
  bool FNotMakeSeparateLines = false;
  // The section view's letter carries the rotation sign.
  bool FAddSymRotate = false;

private:
  std::unique_ptr<TFurnCut> FCut;
  TDrHLLines FFrontCut;
  TDrHLLines FBackCut;
  T2DElemList FPanelContour;
  T2DElemList FProfile;
};

// The grooves of one panel, owned, in drawing order.
class TDrCutList {
public:
  TDrCutList();
  ~TDrCutList();
  TDrCutList(const TDrCutList&) = delete;
  TDrCutList& operator=(const TDrCutList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TDrCut& Items(int Index) const { return *FItems.at(static_cast<size_t>(Index)); }
  TDrCut& operator[](int Index) const { return Items(Index); }
  void Add(std::unique_ptr<TDrCut> Item);
  void Delete(int Index);
  void Clear() { FItems.clear(); }

  // Null, and nothing added, for a groove that cannot be drawn. ContWithButts (the
  // panel contour with its bands in panel coordinates) may be null.
  TDrCut* AddNew(const TFurnCut& Cut, TFurnPanel& Panel, const T2DElemList* ContWithButts);
  // The grooves that profiled edge bands need.
  void AddButts(TFurnPanel& Panel, const T2DElemList* ContWithButts);
  // The content becomes copies of Source's grooves.
  void AddList(const TDrCutList& Source);
  void Transform(const T2DMatrix& Mt, TSortAxis MirrorAxis);
  // The faces of the grooves as the mirror decision of the first view wants them.
  std::vector<TDrCutSide> Sides() const;

private:
  // Number, z range and panel contour of a new groove, then appended.
  TDrCut& Append(std::unique_ptr<TDrCut> Item, TFurnPanel& Panel, const T2DElemList* ContWithButts);

  std::vector<std::unique_ptr<TDrCut>> FItems;
};

// One hatched section of a groove.
class TCutViewDrawer : public TCustomItemDrawer {
public:
  TCutViewDrawer();
  ~TCutViewDrawer() override;

  void Draw(TDrCut& ADrCut);
  // The part of the groove's section that lies in the panel, for showing it in the
  // panel view: the profile's pieces, then the panel piece's.
  static void GetSubContour(TFurnPanel& APanel, const TFurnCut& ACut, T2DElemList& OutContourCut);
  static void GetSubContourForDrawings(TDrCut& ADrCut, T2DElemList& OutContourCut);

  // The panel piece around the groove and the groove's profile, in section coordinates
  // (x across the trajectory, y the panel's z), before any Boolean step. Sets the
  // groove's FNotMakeSeparateLines; false when the section cannot be built.
  static bool BuildSectionPiece(TDrCut& ADrCut, T2DElemList& Piece, T2DElemList& Profile);
};

// The sections of all grooves of a panel, stacked from the top down.
class TCutsViewDrawer : public TCustomItemsDrawer {
public:
  TCutsViewDrawer();
  ~TCutsViewDrawer() override;

  using TCustomItemsDrawer::Draw;
  void Draw(TDrCutList& ACutList);
};
