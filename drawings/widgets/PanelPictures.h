// The pictures the panel editor shows in its contour plane, made by the drawing
// generator on a windowless drafting workbench of their own: the marks of a panel's
// edge bands and the whole part drawing, each drawn in the settings' contour-editor set
// with the stroke font's text sizes and turned into plane elements. Kept apart from the
// editor's side: the drafting commands and the 3D view share names of input states.
#pragma once

#include <memory>

class T2DElemList;
struct T2DMatrix;
class TDraftWorkbench;
class TFont3D;
class TFurnPanel;

class TPanelPictures {
public:
  TPanelPictures();
  ~TPanelPictures();
  TPanelPictures(const TPanelPictures&) = delete;
  TPanelPictures& operator=(const TPanelPictures&) = delete;

  // One nested list per band of Crop (contour-plane coordinates), in the order of the
  // bands' running numbers; false for a panel without bands.
  bool DrawButtSigns(TFurnPanel& Crop, bool ShowNumbers, T2DElemList& Signs);
  // The part drawing of Crop (panel coordinates) where Plane takes the panel's
  // coordinates: a turn, mirrored or not, is given to the drawing before it is drawn
  // (its texts stay upright), anything else to the finished picture. The settings'
  // mode, the drawing scale, the current scale and the text sizes come back also when
  // drawing fails; the failure reaches the caller.
  void DrawPanelDrawing(TFurnPanel& Crop, bool ShowNumbers, const T2DMatrix& Plane, T2DElemList& Info);

  // Made at first use.
  TDraftWorkbench& Workbench();

private:
  TFont3D& Font();

  std::unique_ptr<TDraftWorkbench> FWorkbench;
  std::unique_ptr<TFont3D> FFont;
};
