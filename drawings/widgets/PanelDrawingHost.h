// The panel editor's host in the program: the dialogs of material replacement and band
// order, and the band marks and the part drawing of the edited panel, which the drawing
// generator draws (PanelPictures.h) in place of the editor's own signs.
#pragma once

#include "editors3d/widgets/PanelEditorDialogs.h"

#include <memory>

class TPanelPictures;

class TPanelDrawingHost : public TPanelEditorDialogs {
public:
  explicit TPanelDrawingHost(std::shared_ptr<IButtMaterialBase> Base = nullptr);
  ~TPanelDrawingHost() override;

  bool DrawButtSigns(TFurnPanel& Crop, bool ShowNumbers, T2DElemList& Signs) override;
  bool CanDrawPanel() const override { return true; }
  void DrawPanelDrawing(TFurnPanel& Crop, bool ShowNumbers, const T2DMatrix& ContMatrix, T2DElemList& Info) override;

  TPanelPictures& Pictures() const { return *FPictures; }

private:
  std::unique_ptr<TPanelPictures> FPictures;
};
