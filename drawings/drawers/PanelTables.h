// The tables a part drawing carries beside its panel views: the legend of the hole
// symbols drawn, a coordinate list per view (two stacked ones when both faces are
// drilled), the panel's edge bands and its layers of facings. Each is a text table
// that draws itself into its own buffer under a named block; the panel drawing fills
// them per panel, the contour drawer adds legend rows and takes each drawn hole's
// number from the coordinate list.
#pragma once

#include "drawings/settings/ColumnFormats.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/drawers/DrawingSizes.h"
#include "drawings/drawers/HoleTables.h"
#include "drawings/drawers/ItemDrawers.h"
#include "drawings/partslists/PartsListTables.h"
#include "furniture/Holes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFurnPanel;
class TFurnPlasticList;
class TMvrHoleSymbol;

using TTableFGRItemHoleType = TTableFGRHoleType;

// One legend row; its buffer holds the symbol's picture.
class TTableFGRItem : public TCustomItemDrawer {
public:
  TTableFGRItem() = default;

  std::string FileName;
  std::string Sign;
  int Count = 1;
  double Diameter = 0;
  double Depth = 0;
  TTableFGRItemHoleType HoleType = tfhtFront;
};

// The legend of hole symbols: the picture column, then name, kind, D, H and count.
class TTableFGRDrawer : public TStringTableMerged, public ITableFGR {
public:
  TTableFGRDrawer();
  ~TTableFGRDrawer() override;

  // No rows but the header; the items go too.
  void Clear() override;
  // Null when an equal row exists: that row's count grows instead.
  TTableFGRItem* Add(const std::string& AFileName, const TMvrHoleSymbol& ASymbol,
                     TTableFGRHoleType HoleType) override;
  int ItemsCount() const { return static_cast<int>(FDrawerList.size()); }
  TTableFGRItem& Items(int Index) const { return *FDrawerList.at(static_cast<size_t>(Index)); }

  // Rows grow to the pictures, the picture column to the widest one.
  void CalcColWidths() override;
  // The table under the legend's block, each picture centred in its cell.
  void Draw() override;

private:
  std::vector<std::unique_ptr<TTableFGRItem>> FDrawerList;
};

// The columns of the coordinate table: number, D, H, X, Y, Z and kind.
class TOutInfoFormatHolesCoord : public TOutInfoFormat {
public:
  TOutInfoFormatHolesCoord();
  void Init() override;
};

// Where the coordinate table measures from: the contour's extents in the view and the
// sides of the sizing base (left 2, right 4, top 8, bottom 16), with the panel's faces.
struct TTableHolesCoordDrawerData : TBoundRect2P {
  TSizedBase Base = 0;
  double PanelHighZ = 0;
  double PanelLowZ = 0;
};

// The coordinates of the shown holes of one view, numbered in table order: the view's
// hole numbers are the entries' places here plus one.
class TTableHolesCoordDrawer : public TStringTableMerged, public ITableHolesCoord {
public:
  TTableHolesCoordDrawer();
  ~TTableHolesCoordDrawer() override;

  // No rows; as many columns as the format shows.
  void Clear() override;
  // Copies of the shown holes (their fitting hole's mark 0), in the order given, and
  // the table order made anew.
  void SetAllHoles(const TDrillHoleList& Value);
  void SetAllHoles(const TDrilledHoles& Value);
  // The rows: header, group rows and one row per hole; nothing without holes.
  void PreDraw();
  // The table and the sign of its base corner under the table's block; nothing
  // without holes. PreDraw comes first.
  void Draw() override;

  // The table's copy of Hole: the first one equal to it, or null.
  TDrilledHole* GetHoleAddr(const TDrilledHole& Hole) const;
  int GetIndexByAddr(const TDrilledHole* Hole) const override;

  const TDrillHoleList& AllHoles() const { return FAllHoles; }
  const TDrilledHoles& SortedList() const { return FSortedList; }
  const std::vector<std::string>& FastenerNames() const { return FFastenerNames; }
  TOutInfoFormatHolesCoord& Format() { return FFormat; }

  TTableHolesCoordDrawerData Data;

private:
  void UpdateNumericList();
  // Calls Action with each run of holes in table order; Group tells the first hole of
  // a group of equal holes (only with the grouping setting).
  void ForEachTableRun(const std::function<void(const TDrilledHoles& Run, bool GroupStart,
                                                const TDrilledHoles& Group)>& Action) const;
  T2DPoint BasePoint() const;

  TDrillHoleList FAllHoles;
  TDrilledHoles FSortedList;
  std::vector<std::string> FFastenerNames; // sorted, each once
  TOutInfoFormatHolesCoord FFormat;
};

// The coordinate tables of both faces, the second under the first, sharing column widths.
class TTableHolesCoordTwoDrawer : public TCustomItemDrawer {
public:
  TTableHolesCoordTwoDrawer();
  ~TTableHolesCoordTwoDrawer() override;

  // Itself and both tables.
  void Clear() override;
  void Draw(const TTableHolesCoordDrawerData& Data1, const TTableHolesCoordDrawerData& Data2);

  TTableHolesCoordDrawer& Item1() const { return *FItem1; }
  TTableHolesCoordDrawer& Item2() const { return *FItem2; }

private:
  std::unique_ptr<TTableHolesCoordDrawer> FItem1;
  std::unique_ptr<TTableHolesCoordDrawer> FItem2;
};

// The edge bands of a panel under the columns of the settings' band format.
class TTableButtsListDrawer : public TSpecificTable {
public:
  TTableButtsListDrawer();

  using TSpecificTable::Draw;
  // The rows of the panel's bands, element by element; the panel is not changed.
  void Draw(const TFurnPanel& Panel);
};

// The panel's layers in section order: outer facing of one face first, the core in
// between, outer facing of the other face last.
class TTablePlasticsListDrawer : public TStringTableMerged {
public:
  TTablePlasticsListDrawer();

  using TStringTableMerged::Draw;
  // A facing without its parts-list entry raises EDrawingError.
  void Draw(const TFurnPlasticList& APlastics, const TFurnPanel& APanel);
};
