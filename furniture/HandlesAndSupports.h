// Handles and cabinet legs. The handles only describe a handle by its measures: their
// build gives the named, coloured block and no solid. The legs stand a few extruded
// bodies on a mounting plate and place the fittings of the plate's screw holes; the
// caller gives the leg's height, the panel's thickness and the holes' arrangement.
#pragma once

#include "furniture/ParamItem.h"

enum TParamFurnHandleBracketType : uint8_t { hbtArc, hbtRect };
KD_ENUM_INFO(TParamFurnHandleBracketType, hbtArc, hbtRect);

// A bracket handle: an arched or a rectangular bow of length L.
class TParamFurnHandleBracket : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnHandleBracket, TParamFurnCustom);

public:
  TParamFurnHandleBracket() : TParamFurnCustom(TParamFurnType::pftHandleBracket) {}
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnHandleBracket>& t);
  std::string GetCategoryName() const override;

  TParamFurnHandleBracketType HandleType = hbtArc;
  double L = 0;
  double D = 0;
  double D1 = 0;
};

// A knob.
class TParamFurnHandleButton : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnHandleButton, TParamFurnCustom);

public:
  TParamFurnHandleButton() : TParamFurnCustom(TParamFurnType::pftHandleButton) {}
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnHandleButton>& t);
  std::string GetCategoryName() const override;

  double D = 0;
  double D1 = 0;
};

// A round recessed handle: diameter D, depth G.
class TParamFurnHandleSinkRound : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnHandleSinkRound, TParamFurnCustom);

public:
  TParamFurnHandleSinkRound() : TParamFurnCustom(TParamFurnType::pftHandleSinkRound) {}
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnHandleSinkRound>& t);
  std::string GetCategoryName() const override;

  double D = 0;
  double G = 0;
};

// A rectangular recessed handle: length, height, depth and corner radius.
class TParamFurnHandleSinkRectangular : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnHandleSinkRectangular, TParamFurnCustom);

public:
  TParamFurnHandleSinkRectangular() : TParamFurnCustom(TParamFurnType::pftHandleSinkRectangular) {}
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnHandleSinkRectangular>& t);
  std::string GetCategoryName() const override;

  double L = 0;
  double H = 0;
  double G = 0;
  double R = 0;
};

// The base of the legs; never made by the factory. A leg stands on the block's Z axis,
// which its build turns to +Y at the end.
class TParamFurnSupport : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnSupport, TParamFurnCustom);

public:
  TParamFurnSupport() : TParamFurnSupport(TParamFurnType::pftSupportCustom) {}
  ~TParamFurnSupport() override;

  static void DescribeProperties(TPropertyTableBuilder<TParamFurnSupport>& t);
  std::string GetCategoryName() const override;

  // The leg's height, the panel's thickness (the central hole's depth) and the holes'
  // arrangement, 1 to 4; not stored.
  void Prepare(double H, double AThickness, int ALocHoles);

  THoleFastener& Hole() { return *FHole; }
  TBlindHoleFastener& Hole1() { return *FHole1; }
  // The radius of the leg and its plate found by the last build; at least 30.
  double Radius() const { return FRadius; }

  int32_t HolesCount = 0;
  double D2 = 0; // the circle of three holes
  double L1 = 0; // spacing along the first axis
  double L2 = 0; // spacing along the second axis (four holes)

protected:
  explicit TParamFurnSupport(TParamFurnType AType);

  // The central hole and the plate's holes into Asm; sizes the plate.
  void AddSupportHoles(T3DObjectList* Asm);
  // The start every leg shares: the base, the assembly and its holes.
  TFurnAsm* StartLeg(T3DObjectList* AFurn);

  double FH = 0;
  double FThickness = 0;
  int FLocHoles = 0;
  double FRadius = 30;

private:
  std::unique_ptr<THoleFastener> FHole;
  std::unique_ptr<TBlindHoleFastener> FHole1;
};

// A plain cylinder of the plate's radius.
class TParamFurnSupportCylindrical : public TParamFurnSupport {
  KD_PERSISTENT(TParamFurnSupportCylindrical, TParamFurnSupport);

public:
  TParamFurnSupportCylindrical() : TParamFurnSupport(TParamFurnType::pftSupportCylindrical) {}
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;
};

// A foot plate, two collars and a column stacked up.
class TParamFurnSupportKitchen : public TParamFurnSupport {
  KD_PERSISTENT(TParamFurnSupportKitchen, TParamFurnSupport);

public:
  TParamFurnSupportKitchen() : TParamFurnSupport(TParamFurnType::pftSupportKitchen) {}
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;
};

// A caster: plate, pivot, fork and two wheels.
class TParamFurnSupportWheel : public TParamFurnSupport {
  KD_PERSISTENT(TParamFurnSupportWheel, TParamFurnSupport);

public:
  TParamFurnSupportWheel() : TParamFurnSupport(TParamFurnType::pftSupportWheel) {}
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;
};

// Registers the handle and leg kinds on Factory.
void RegisterHandlesAndSupports(TParamFurnFactory& Factory);
