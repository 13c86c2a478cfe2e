/*
 * Sets up the table drawers of panel drawings on top of the merged string table, which does the
 * clearing, column widths and drawing that are forwarded to it here. One drawer keeps a list
 * beside its grid, and another owns a pair of hole tables.
 */
#include "drawings/PanelTables.h"

#include "drawings/SymbolTables.h"

TTableFGRDrawer::TTableFGRDrawer() : TStringTableMerged(6, 1) {}
TTableFGRDrawer::~TTableFGRDrawer() = default;
// The grid and FDrawerList are emptied together, so that no list entry outlives the row texts it
// was added with.
void TTableFGRDrawer::Clear() { TStringTableMerged::Clear(); FDrawerList.clear(); }
TTableFGRItem* TTableFGRDrawer::Add(const std::string&, const TMvrHoleSymbol&, TTableFGRHoleType) { return nullptr; }
void TTableFGRDrawer::CalcColWidths() { TStringTableMerged::CalcColWidths(); }
void TTableFGRDrawer::Draw() { TStringTableMerged::Draw(); }

TOutInfoFormatHolesCoord::TOutInfoFormatHolesCoord() : TOutInfoFormat({}) {}
void TOutInfoFormatHolesCoord::Init() { TOutInfoFormat::Init(); }

TTableHolesCoordDrawer::TTableHolesCoordDrawer() : TStringTableMerged(6, 0) {}
TTableHolesCoordDrawer::~TTableHolesCoordDrawer() = default;
void TTableHolesCoordDrawer::Clear() { TStringTableMerged::Clear(); }
void TTableHolesCoordDrawer::SetAllHoles(const TDrillHoleList&) {}
void TTableHolesCoordDrawer::SetAllHoles(const TDrilledHoles&) {}
void TTableHolesCoordDrawer::PreDraw() {}
void TTableHolesCoordDrawer::Draw() {}
TDrilledHole* TTableHolesCoordDrawer::GetHoleAddr(const TDrilledHole&) const { return nullptr; }
int TTableHolesCoordDrawer::GetIndexByAddr(const TDrilledHole*) const { return -1; }
void TTableHolesCoordDrawer::UpdateNumericList() {}
void TTableHolesCoordDrawer::ForEachTableRun(
    const std::function<void(const TDrilledHoles&, bool, const TDrilledHoles&)>&) const
{
}
T2DPoint TTableHolesCoordDrawer::BasePoint() const { return {}; }

// Both tables are created with the drawer and owned by it, so its methods can use them without a
// null test.
TTableHolesCoordTwoDrawer::TTableHolesCoordTwoDrawer()
    : FItem1(std::make_unique<TTableHolesCoordDrawer>()), FItem2(std::make_unique<TTableHolesCoordDrawer>())
{
}
TTableHolesCoordTwoDrawer::~TTableHolesCoordTwoDrawer() = default;
// Clears the state of the base drawer only; the call does not name FItem1 or FItem2, which have a
// Clear of their own.
void TTableHolesCoordTwoDrawer::Clear() { TCustomItemDrawer::Clear(); }
void TTableHolesCoordTwoDrawer::Draw(const TTableHolesCoordDrawerData&, const TTableHolesCoordDrawerData&) {}

TTableButtsListDrawer::TTableButtsListDrawer() = default;
void TTableButtsListDrawer::Draw(TFurnPanel&) {}

TTablePlasticsListDrawer::TTablePlasticsListDrawer() : TStringTableMerged(0, 0) {}
void TTablePlasticsListDrawer::Draw(const TFurnPlasticList&, const TFurnPanel&) {}
