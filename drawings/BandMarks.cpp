/*
 * Gives the helper data a TFurnButtList of its own and keeps the panel handed to the drawer.
 */
#include "drawings/BandMarks.h"

#include "furniture/FurnPanel.h"

TButtHelperData::TButtHelperData() : FButtList(std::make_unique<TFurnButtList>()) {}
// Defaulted here because unique_ptr needs the complete TFurnButtList to delete it.
TButtHelperData::~TButtHelperData() = default;

void TButtHelper::Draw(TButtHelperData&, const TDrButtList&) {}

TFurnPanelButtsDrawer::TFurnPanelButtsDrawer() = default;
TFurnPanelButtsDrawer::~TFurnPanelButtsDrawer() = default;
void TFurnPanelButtsDrawer::SetPanel(TFurnPanel* Value) { FPanel = Value; }
void TFurnPanelButtsDrawer::Transform(TSortAxis, double) {}
double TFurnPanelButtsDrawer::GetDrawMstb() const { return 1; }
void TFurnPanelButtsDrawer::DrawButtsSpecznaks(TOblBufer&) {}
