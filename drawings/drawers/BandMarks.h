// Edge-band marks beside the contour elements of a panel view: a full mark (the
// band's sign and overhang, its allowance, whether it clips the panel, its number) or
// a short shelf with the number alone, as the part-drawing options choose. The contour drawer marks each
// element of a view; the panel editor marks a whole panel live while it is edited.
#pragma once

#include "drawings/drawers/DrawingCalc.h"
#include "drawings/drawers/EdgeBands.h"
#include "drawings/drawers/ItemDrawers.h"

#include <memory>
#include <optional>

class TFurnButtList;
class TFurnPanel;
class TOblBufer;

// What one pass of marks over the elements of a view shares.
class TButtHelperData {
public:
  TButtHelperData();
  ~TButtHelperData();
  TButtHelperData(const TButtHelperData&) = delete;
  TButtHelperData& operator=(const TButtHelperData&) = delete;

  // The extreme points of the part contour.
  TBoundRect4P Bounds{};
  // The extents of everything the view holds so far.
  TBoundRect2P BoundsAll{};
  // The view's buffer; the marks go into it.
  TOblBufer* AOblBufer = nullptr;
  // Spacing for a drawing: an odd number of marks leaves the element's middle free.
  bool ForDrawing = false;
  // The distinct bands met so far, which number the short marks.
  TFurnButtList& ButtList() const { return *FButtList; }

private:
  std::unique_ptr<TFurnButtList> FButtList;
};

class TButtHelper {
public:
  // The marks of Butts, which all cover one contour element; nothing for none or for a
  // band without element.
  static void Draw(TButtHelperData& Data, const TDrButtList& Butts);
};

// The live marks of the panel editor: one drawer per update of one panel.
class TFurnPanelButtsDrawer {
public:
  TFurnPanelButtsDrawer();
  ~TFurnPanelButtsDrawer();
  TFurnPanelButtsDrawer(const TFurnPanelButtsDrawer&) = delete;
  TFurnPanelButtsDrawer& operator=(const TFurnPanelButtsDrawer&) = delete;

  TFurnPanel* Panel() const { return FPanel; }
  // Adds the panel's bands with the elements they cover; the list is not emptied
  // first, so a drawer serves one panel.
  void SetPanel(TFurnPanel* Value);
  // Turns, then mirrors the bands and their elements as the view of the panel is.
  void Transform(TSortAxis Axis, double AngR);
  // The drafting scale the marks are drawn at: 300 over the larger extent of the
  // panel's contour; 1 for a contour of no extent (or no panel).
  double GetDrawMstb() const;
  // Every band's mark in full style into AOblBufer; nothing without bands.
  void DrawButtsSpecznaks(TOblBufer& AOblBufer);

  const TDrButtList& ButtList() const { return FButtList; }

private:
  TFurnPanel* FPanel = nullptr;
  TDrButtList FButtList;
  // What Transform did to the bands, so that the contour's box follows them.
  std::optional<T2DMatrix> FMatrix;
};
