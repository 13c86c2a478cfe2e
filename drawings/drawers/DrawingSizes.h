// The data behind the hole dimensions of a part drawing: holes gathered into points of
// one coordinate and chains of such points per side of the panel view, chains moved to
// the cheaper of two opposite sides, groupings of holes by size, kind and fastener, the
// hole groups that get a callout, the fasteners of a drawing set with the visibility of
// their holes, the sides sizes are measured from, holes brought into a panel's own
// coordinates and the legend of hole symbols. Chains and points hold copies of holes:
// sizing never changes the model.
#pragma once

#include "drawings/drawers/DrawingCalc.h"
#include "drawings/drawers/HoleTables.h"
#include "drawings/drawers/ItemDrawers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TCreateDrawingsParamsObjFilter;
class TFastener;
class TFurnPanel;
class T3DObjectList;

// The side of a panel view a chain of sizes hangs on.
enum TSizedGroup : uint8_t { sNil, sLeft, sRight, sTop, sBottom };

// A set of sides, one bit per side (left 2, right 4, top 8, bottom 16): the sides
// sizes are measured from, or those that get the overall dimensions.
using TSizedBase = uint8_t;
constexpr TSizedBase SizedBit(TSizedGroup G) { return static_cast<TSizedBase>(1u << G); }
constexpr bool HasSide(TSizedBase Base, TSizedGroup G) { return (Base & SizedBit(G)) != 0; }

// Left and right chains measure along y, top and bottom ones along x.
TSortAxis GroupSortAxis(TSizedGroup Group);
bool IsTopBottomGroup(TSizedGroup Group);

// The room between stacked dimension lines in drawing units: twice the dimension text
// height of the current editor on paper.
double SizeStepOfEditor();

// The coordinate of P that Axis sorts by: x for sAxisX, y for the others.
double AxisCoord(const TVector3d& P, TSortAxis Axis);

// Ascending by the position's coordinate along the axis, ties within 1e-10.
class TSorterHoles {
public:
  explicit TSorterHoles(TSortAxis Axis) : FSortAxis(Axis) {}
  int Compare(const TDrilledHole& A, const TDrilledHole& B) const;
  bool operator()(const TDrilledHole* A, const TDrilledHole* B) const { return Compare(*A, *B) < 0; }
  TSortAxis FSortAxis;
};

// Holes that share one coordinate along a chain's axis; each is a copy it owns.
class TSizePoint {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TDrilledHole* operator[](int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  // Appends a copy made for the same body and fastener.
  TDrilledHole& AddHole(const TDrilledHole& Hole);
  void Clear() { FItems.clear(); }
  void Sort(TSortAxis Axis);
  void Reverse();
  TDrilledHoles Holes() const;

private:
  std::vector<std::unique_ptr<TDrilledHole>> FItems;
};

class TSorterTSizePoints {
public:
  explicit TSorterTSizePoints(TSortAxis Axis) : FSortAxis(Axis) {}
  // By the first holes; a point without holes sorts first.
  int Compare(const TSizePoint& A, const TSizePoint& B) const;
  TSortAxis FSortAxis;
};

// One chain of sizes: its points in order along the side.
class TSize {
public:
  explicit TSize(TSizedGroup Group) : FGroup(Group) {}
  TSize(const TSize&) = delete;
  TSize& operator=(const TSize&) = delete;

  // Copies of every point and of the representatives, the same height.
  std::unique_ptr<TSize> CreateCopy() const;
  // Appends copies of Source's points; the representatives and height stay.
  void Assign(const TSize& Source);
  TSizePoint& AddNew();

  int Count() const { return static_cast<int>(FItems.size()); }
  TSizePoint& operator[](int Index) const { return *FItems.at(static_cast<size_t>(Index)); }

  TSizedGroup Group() const { return FGroup; }
  void SetGroup(TSizedGroup Group) { FGroup = Group; }
  TSizePoint& SizedHoles() { return FSizedHoles; }
  const TSizePoint& SizedHoles() const { return FSizedHoles; }
  double Height() const { return FHeight; }
  void SetHeight(double Value) { FHeight = Value; }

  // One representative per point as seen from the side Group: the points' holes are
  // put in order across the chain first. A point without holes raises EDrawingError.
  void GetSizedHoles(TSizedGroup Group, TSizePoint& SizedHoles);
  void CalcSizedHoles() { GetSizedHoles(FGroup, FSizedHoles); }
  int GetRealCountHoles() const;
  // Source's holes join the points of the same coordinate, or new points.
  void Merge(const TSize& Source);
  void SortSizePoints();

private:
  TSizedGroup FGroup;
  std::vector<std::unique_ptr<TSizePoint>> FItems;
  TSizePoint FSizedHoles;
  double FHeight = 0;
};

class TSizesList;

// All chains of one side.
class TGroupSizes {
public:
  TGroupSizes(TSizedGroup Group, TSizesList* Owner) : FGroup(Group), FOwner(Owner) {}
  TGroupSizes(const TGroupSizes&) = delete;
  TGroupSizes& operator=(const TGroupSizes&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TSize& operator[](int Index) const { return *FItems.at(static_cast<size_t>(Index)); }
  void Add(std::unique_ptr<TSize> Size) { FItems.push_back(std::move(Size)); }
  void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
  void Clear() { FItems.clear(); }

  TSizedGroup Group() const { return FGroup; }
  TSizesList* Owner() const { return FOwner; }
  // The extreme points of the view, set by the drawer.
  TBoundRect4P Bounds{};

  // A chain of the shown holes of HoleList (which is put in order along the side);
  // nothing when no hole makes a point.
  void AddSizeFromHoles(TDrilledHoles& HoleList);
  // Source's chains, last first, moved here.
  void MoveItems(TGroupSizes& Source);
  // The chains with the most points first.
  void SortSizes();
  // The room all chains take, with a step for the overall dimensions when this side
  // gets them and AddGabSize, and a first step on the left and top when AddOffs.
  double GetAllSizeHeight(bool AddOffs, bool AddGabSize) const;
  // Where a chain of this side starts and ends and the point its dimension line
  // passes at Offset from the bounds, for the base sides in Flags.
  void GetSizeLinePoints(TSizedBase Flags, T2DPoint& Start, T2DPoint& Finish, T2DPoint& Base,
                         double Offset) const;

private:
  TSizedGroup FGroup;
  TSizesList* FOwner;
  std::vector<std::unique_ptr<TSize>> FItems;
};

class TSizesList {
public:
  TSizesList();
  TSizesList(const TSizesList&) = delete;
  TSizesList& operator=(const TSizesList&) = delete;

  TGroupSizes& LeftList() { return FLeft; }
  TGroupSizes& RightList() { return FRight; }
  TGroupSizes& TopList() { return FTop; }
  TGroupSizes& BottomList() { return FBottom; }
  const TGroupSizes& LeftList() const { return FLeft; }
  const TGroupSizes& RightList() const { return FRight; }
  const TGroupSizes& TopList() const { return FTop; }
  const TGroupSizes& BottomList() const { return FBottom; }

  void Clear();
  int Count() const;
  // Null for sNil.
  TGroupSizes* GetSizesGroup(TSizedGroup Group);
  // The horizontal and the vertical side with fewer chains; bottom and left on a tie.
  TSizedBase GetGabSizesPos() const;
  // Every chain to the cheaper of its two opposite sides against the view's Bounds.
  void BalanceSides(const TBoundRect4P& Bounds);
  void SortGroups();

private:
  TGroupSizes FLeft{sLeft, this};
  TGroupSizes FRight{sRight, this};
  TGroupSizes FTop{sTop, this};
  TGroupSizes FBottom{sBottom, this};
};

// One hole size of a fastener as the visibility dialog lists it.
struct TFastHole {
  bool Checked = true;
  std::string FullName;  // the fastener's name, a blank and the size
  std::string ShortName; // the size in brackets: "[D=8]" or "[D=8x12]"
};

// The size text of a hole: its diameter, and the depth of a blind one.
std::string FastHoleSizeText(const THole& Hole);

// The hole sizes of every fastener of one name.
class TFastHoles {
public:
  explicit TFastHoles(std::string FastName) : FFastName(std::move(FastName)) {}

  const std::string& FastName() const { return FFastName; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TFastHole& Item(int Index) const { return *FItems.at(static_cast<size_t>(Index)); }
  TFastHole& GetItem(int Index) const { return Item(Index); }
  // A new entry for the hole's size, or null for a shaped hole and for a size listed
  // already.
  TFastHole* AddNew(const THole& Hole);
  // Case-sensitive; null when absent.
  TFastHole* FindFastHole(const std::string& FullHoleName) const;

private:
  std::string FFastName;
  std::vector<std::unique_ptr<TFastHole>> FItems;
};

// The fasteners of the model being drawn, their names with the hole sizes of each, and
// the visibility filter of the drawing settings.
class TFastenerList {
public:
  explicit TFastenerList(bool AOwnsObjects = false) : FOwnsObjects(AOwnsObjects) {}
  ~TFastenerList();
  TFastenerList(const TFastenerList&) = delete;
  TFastenerList& operator=(const TFastenerList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TFastener* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }

  // The names, sorted, each with its hole sizes.
  using TFastName = std::pair<std::string, std::unique_ptr<TFastHoles>>;
  const std::vector<TFastName>& FastNames() const { return FFastNames; }
  TFastHoles* FindFastHoles(const std::string& Name) const;

  // Not owned.
  const TCreateDrawingsParamsObjFilter* FastFilter = nullptr;

  void Clear();
  // Every fitting of Model, sorted by name.
  void AddFasteners(const T3DObjectList& Model);
  // The fastener's holes are all marked shown; its new sizes are listed.
  void AddFastener(TFastener* Fast);
  // Hides (Tag -1) every hole whose full name the filter leaves out.
  void UnCheckAllHoles();
  bool UnChecked(const std::string& Name) const;

private:
  bool FOwnsObjects;
  std::vector<TFastener*> FItems;
  std::vector<TFastName> FFastNames;
};

// Groups of holes that get a callout; the holes belong to the caller.
class TTextedHolesList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  const TDrilledHoles& operator[](int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  void Clear() { FItems.clear(); }
  // A group of those holes of HoleList whose own mark is 0.
  void AddHolesGroup(const TDrilledHoles& HoleList);

private:
  std::vector<TDrilledHoles> FItems;
};

using TGroupHolesAction = std::function<void(const TDrilledHoles&)>;

// Groupings of a list of holes: each calls Action once per non-empty group, groups in
// the order of their first holes, holes in list order.
class TDrillHoleListHelper {
public:
  explicit TDrillHoleListHelper(const TDrilledHoles& Holes) : FHoles(Holes) {}

  // Through, front blind, back blind, edge blind; holes of no such kind are left out.
  void GroupByHoleTypeAction(const TGroupHolesAction& Action) const;
  void GroupBy_Diam_Depth(const TGroupHolesAction& Action) const;
  void GroupBy_Diam_Depth_Type(const TGroupHolesAction& Action) const;
  // FastenerNames null or empty: no group.
  void GroupBy_Diam_Depth_Fast(const TGroupHolesAction& Action, const std::vector<std::string>* FastenerNames) const;
  void GroupBy_Diam_Depth_Fast_Type(const TGroupHolesAction& Action,
                                    const std::vector<std::string>* FastenerNames) const;

private:
  const TDrilledHoles& FHoles;
};

// The sides a panel's sizes are measured from, by its face and the base of the
// drawing settings; empty for the bases of the flat layout, which the panel drawing
// fixes itself.
TSizedBase GetPanelSizedBase(TFurnPanel& Panel);
bool NoCheckedHoles(const TDrilledHoles& Holes);
// Global holes into the panel's coordinates, in place.
void TransformHolesToPanel(const TDrilledHoles& Holes, TFurnPanel& Panel);
// The legend rows of the holes' symbols with their pictures; only when the drawing
// settings draw symbol fragments. OnlyBlind leaves through and edge holes out.
void FillHolesFRGTable(const TDrilledHoles& Holes, ITableFGR& TableFGR, bool OnlyBlind);

// The holes of an owning list as a list of references.
TDrilledHoles HolesOf(const TDrillHoleList& List);
