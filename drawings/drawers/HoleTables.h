// What the hole drawers need of the two tables of a part drawing that list holes: the
// legend of hole symbols and the coordinate table of a view. The tables themselves
// come with the panel drawing; until then these two operations are all the drawers
// see of them.
#pragma once

#include <string>

class TCustomItemDrawer;
class TDrilledHole;
class TMvrHoleSymbol;

// The kind of a legend row; the numbers are the ones the legend stores.
enum TTableFGRHoleType { tfhtFront = 0, tfhtBack = 1, tfhtSkvozn = 2, tfhtTorec = 3 };

class ITableFGR {
public:
  virtual ~ITableFGR() = default;
  // The drawer of a new legend row, into whose buffer the caller puts the symbol's
  // picture; null when an equal row exists (that row then counts one hole more).
  virtual TCustomItemDrawer* Add(const std::string& FileName, const TMvrHoleSymbol& Symbol,
                                 TTableFGRHoleType HoleType) = 0;
};

class ITableHolesCoord {
public:
  virtual ~ITableHolesCoord() = default;
  // The place of the table's entry Hole in its sorted list; -1 when it is not there.
  virtual int GetIndexByAddr(const TDrilledHole* Hole) const = 0;
};
