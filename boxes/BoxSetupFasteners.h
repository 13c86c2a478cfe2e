// Fitting placement for a box joint: locate the line where two panels meet, build a
// single fitting from its parametric data, turn it to the joint and repeat it at each
// position on the line.
#pragma once

#include "boxes/BoxRange.h"
#include "geometry/FastList.h"
#include "geometry/RandomSource.h"
#include "geometry/Vector3D.h"

#include <functional>
#include <memory>
#include <optional>

class T3DObjectList;
class TFurnPanel;
class TFastener;
class TParamFastener;
class TBoxSetupFastener;

using TBoxSetupFastGetPanel = std::function<TFurnPanel*(TBoxSide Side)>;
// Fills List with the positions along a joint line.
using TSetupFastProc = std::function<void(const TRange3d& SetupVector, TVectorList& List)>;
using TBoxSetupFastGetVector = std::function<TRange3d()>;

class TBoxSetupFasteners {
public:
  TBoxSetupFasteners(const TBoxSetupFastener* Params, T3DObjectList* Owner);
  TBoxSetupFasteners(const TBoxSetupFasteners&) = delete;
  TBoxSetupFasteners& operator=(const TBoxSetupFasteners&) = delete;

  void SetSides(TBoxSide Side1, TBoxSide Side2)
  {
    FSide1 = Side1;
    FSide2 = Side2;
  }
  // The main positions of the layout, or the additional ones when IsAdditionalFast.
  void SetupFast();
  // A side without a panel skips the joint; a fitting that cannot be made or a joint
  // without a joint line places nothing.
  void SetupFastExt(const TSetupFastProc& Action, const TBoxSetupFastGetVector& ActionGetVector);

  // The fitting of ParamFast for panels of these thicknesses, built in Owner's designer
  // but in no list yet; nil when ParamFast is nil, invalid or makes no fastener.
  static std::unique_ptr<TFastener> GetFast(TParamFastener* ParamFast, double Thick1, double Thick2,
                                            T3DObjectList* Owner);
  // With an axis: only turns the fitting. With bNone: orients it to the joint of the two
  // panels and gives the joint line in the coordinates of the fitting's owner; no value
  // when the joint has no line.
  std::optional<TRange3d> TransformFast(TFastener& Fast, TBoxAxis Axis);
  bool NeedExchangePanels();
  bool PanelsParallel() const;

  const TBoxSetupFastener* SetupParams() const { return FParams; }
  TParamFastener* FastParams = nullptr;
  TRange3d BoxGab{};
  const TRange3d& SetupVector() const { return FSetupVector; }
  TFurnPanel* PanelBase() const { return FPanelBase; }
  TFurnPanel* PanelAdd() const { return FPanelAdd; }
  bool IsAdditionalFast = false;
  TBoxSetupFastGetPanel OnGetPanel;
  const TVectorList& Positions() const { return FPositions; }

private:
  TBoxSide FSide1 = bsNone, FSide2 = bsNone;
  T3DObjectList* FOwner = nullptr;
  const TBoxSetupFastener* FParams = nullptr;
  TRange3d FSetupVector{};
  TFurnPanel* FPanelBase = nullptr;
  TFurnPanel* FPanelAdd = nullptr;
  TVectorList FPositions;
  TRandomSource FRandom; // for the inside tests of this placement only
};
