// Part drawings of the bodies that are neither panels nor assemblies (spheres, extrusions,
// rotation and trajectory bodies, pyramids, boolean results) and the title page of a set.
#pragma once

#include "drawings/sheets/DrawingDocument.h"
#include "drawings/sheets/ObjectViews.h"

#include <memory>

// A sphere: its circle with the diameter.
class TDrawingSphere : public TCustomDrawing {
public:
  TDrawingSphere(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model);
  ~TDrawingSphere() override;

  TBoundRect2P GetObjectGabarits() override;
  void DrawContent() override;
  double CalcMstb() override;

  TCircleWithSizeDrawer& CircleDrawer() const { return *FCircleDrawer; }

private:
  std::unique_ptr<TCircleWithSizeDrawer> FCircleDrawer;
};

// Any other body: front, left and top views with its drilled holes and, for extrusion
// and trajectory bodies, the flat contour beside the top view.
class TDrawingCustomObj : public TCustomDrawing {
public:
  TDrawingCustomObj(TDrawingObj* DrawingObj, TEditorContext& Editor, TDraftModel& Model);
  ~TDrawingCustomObj() override;

  void DrawContent() override;
  double CalcMstb() override;

  TObjViewDrawer& FrontViewDrawer() const { return *FFrontViewDrawer; }
  TObjViewDrawer& LeftViewDrawer() const { return *FLeftViewDrawer; }
  TObjViewDrawer& TopViewDrawer() const { return *FTopViewDrawer; }
  TContourViewDrawer& ContourViewDrawer() const { return *FContourViewDrawer; }
  TCustomItemDrawer& ViewsContainer() const { return *FViewsContainer; }

private:
  void DrawViews();

  std::unique_ptr<TObjViewDrawer> FFrontViewDrawer;
  std::unique_ptr<TObjViewDrawer> FLeftViewDrawer;
  std::unique_ptr<TObjViewDrawer> FTopViewDrawer;
  std::unique_ptr<TContourViewDrawer> FContourViewDrawer;
  std::unique_ptr<TCustomItemDrawer> FViewsContainer;
};

// The set's title page: the user's fragment at scale 1, nothing else.
class TDrawingTitlePage : public TCustomDrawing {
public:
  using TCustomDrawing::TCustomDrawing;
  void BuildDrawing() override;
};
