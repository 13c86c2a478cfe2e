/*
 * Passes the panel editor's drawing requests to one picture maker, created with the host and kept
 * for its lifetime.
 */
#include "drawings/widgets/PanelDrawingHost.h"

#include "drawings/widgets/PanelPictures.h"

TPanelDrawingHost::TPanelDrawingHost(std::shared_ptr<IButtMaterialBase> Base)
    : TPanelEditorDialogs(std::move(Base)), FPictures(std::make_unique<TPanelPictures>())
{
}

// Defined here because unique_ptr needs the complete TPanelPictures to delete it; the header just
// declares the name.
TPanelDrawingHost::~TPanelDrawingHost() = default;

bool TPanelDrawingHost::DrawButtSigns(TFurnPanel& Crop, bool ShowNumbers, T2DElemList& Signs)
{
  return FPictures->DrawButtSigns(Crop, ShowNumbers, Signs);
}

void TPanelDrawingHost::DrawPanelDrawing(TFurnPanel& Crop, bool ShowNumbers, const T2DMatrix& ContMatrix,
                                         T2DElemList& Info)
{
  FPictures->DrawPanelDrawing(Crop, ShowNumbers, ContMatrix, Info);
}
