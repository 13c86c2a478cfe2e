// Services of the drawer-type frames around the box records that need no window: the
// choice of a parametric fastener through the library browser, and the rows that bind
// a two-column grid to numeric properties of a record by name. Their widget halves
// (pictures, focus and enabling, the grid itself) are in boxes/widgets.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TParamFastener;
class TPersistentObject;

// A row bound to a property the object does not have, or cannot write.
KD_DECLARE_EXCEPTION(EBoxKernelError, Exception);

// Sets of parametric kinds: bit n for kind n (TParamFastType).
using TParamFastFilter = uint32_t;

// The fastener chooser the program installs (the library browser); tests put a fake.
class IParamFastenerChooser {
public:
  virtual ~IParamFastenerChooser() = default;
  // ActiveFastener: "Group\Name" of the current fastener, empty for none; on return the
  // chosen path. The answer belongs to the chooser's library; nullptr when nothing was
  // chosen.
  virtual TParamFastener* ChooseParamFastener(std::string& ActiveFastener, TParamFastFilter Filter) = 0;
};

class TBoxKernel {
public:
  TBoxKernel() = delete;

  // The chooser's path of a fastener: its Path, a backslash, its Name; empty for nil.
  static std::string FastenerPath(const TParamFastener* Fast);
  // Opens the chooser on Fast; a copy of the chosen fastener for the caller, nullptr
  // when nothing was chosen.
  static std::unique_ptr<TParamFastener> SelectFast(IParamFastenerChooser& Chooser, const TParamFastener* Fast,
                                                    TParamFastFilter Filter);
};

// One grid row: the caption and the Double property PropName of Obj (not owned).
class TPropValue {
public:
  TPropValue(std::string APropName, std::string AGridName, TPersistentObject* AObj = nullptr);

  TPersistentObject* Obj = nullptr;
  std::string PropName;
  std::string GridName;

  // Through the object's property table; EBoxKernelError without an object or for a
  // name the table has no Double property of.
  double Value() const;
  void SetValue(double AValue);
};

// The rows of one grid, owned.
class TPropList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TPropValue* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  TPropValue* Add(std::unique_ptr<TPropValue> Item);
  TPropValue* Add(const std::string& PropName, const std::string& GridName, TPersistentObject* AObj = nullptr);
  void Clear() { FItems.clear(); }

  // Every row at AObj.
  void SetObj(TPersistentObject* AObj);
  bool Loaded = false;

private:
  std::vector<std::unique_ptr<TPropValue>> FItems;
};

// A row's value as the grid shows it: at most 2 decimals, trailing zeros dropped.
std::string PropValueText(double Value);
// A cell read back with the program's decimal separator; false when it is no number.
bool ParsePropValueText(const std::string& Text, double& Value);

// The name and the article of a fastener's display name; both empty for nil.
struct TFastNameCells {
  std::string Name;
  std::string Article;
};
TFastNameCells FastNameCells(const TParamFastener* Fast);
