// Hangers for wall cabinets: side brackets mounted ahead of or behind the back panel, a
// back-panel cup, a keyhole plate or a hinged bracket on a side, and a top angle. Each
// makes its metal parts and puts fittings into its screw holes. Prepare decides left or
// right and the depths of holes through panels, and none of that is kept.
#pragma once

#include "furniture/ParamItem.h"

enum TParamFurnSuspensionType : uint8_t { stUniversal, stLeft, stRight };
KD_ENUM_INFO(TParamFurnSuspensionType, stUniversal, stLeft, stRight);

// The base of the suspensions; never made by the factory.
class TParamFurnSuspensionCustom : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnSuspensionCustom, TParamFurnCustom);

public:
  TParamFurnSuspensionCustom() : TParamFurnCustom(TParamFurnType::pftSuspensionCustom) {}
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnSuspensionCustom>& t);
  std::string GetCategoryName() const override;

  // Stored only.
  TParamFurnSuspensionType SuspensionType = stUniversal;

protected:
  explicit TParamFurnSuspensionCustom(TParamFurnType AType) : TParamFurnCustom(AType) {}
};

// A bracket screwed to a side in front of the rear wall, its hook reaching back.
class TParamFurnSuspensionFrontWall : public TParamFurnSuspensionCustom {
  KD_PERSISTENT(TParamFurnSuspensionFrontWall, TParamFurnSuspensionCustom);

public:
  TParamFurnSuspensionFrontWall();
  ~TParamFurnSuspensionFrontWall() override;
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnSuspensionFrontWall>& t);
  void Prepare(bool AOrLeft) { FOrLeft = AOrLeft; }
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  TBlindHoleFastener& Hole() { return *FHole; }
  double Thickness() const { return FThickness; }

  double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  double A = 0, B = 0; // stored only

private:
  std::unique_ptr<TBlindHoleFastener> FHole;
  bool FOrLeft = false;
  double FThickness = 0;
};

// A bracket behind the rear wall: holes into the side and through the rear wall.
class TParamFurnSuspensionRearWall : public TParamFurnSuspensionCustom {
  KD_PERSISTENT(TParamFurnSuspensionRearWall, TParamFurnSuspensionCustom);

public:
  TParamFurnSuspensionRearWall();
  ~TParamFurnSuspensionRearWall() override;
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnSuspensionRearWall>& t);
  // Left or right, how deep holes go through the rear wall, and how far the bracket
  // reaches in Z.
  void Prepare(bool AOrLeft, double ALBack, double ALGabZ);
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  TBlindHoleFastener& Hole() { return *FHole; }
  THoleFastener& Hole1() { return *FHole1; }
  double ThicknessX() const { return FThicknessX; }
  double ThicknessZ() const { return FThicknessZ; }

  double X1 = 0, Y1 = 0, Y2 = 0, Y3 = 0, Y4 = 0, Y5 = 0, X2 = 0;

private:
  std::unique_ptr<TBlindHoleFastener> FHole;
  std::unique_ptr<THoleFastener> FHole1;
  bool FOrLeft = false;
  double FLBack = 0;
  double FLGabZ = 0;
  double FThicknessX = 0;
  double FThicknessZ = 0;
};

// A cup set into the rear wall: sleeve, collar and bottom round its hole.
class TParamFurnSuspensionCutOnRear : public TParamFurnSuspensionCustom {
  KD_PERSISTENT(TParamFurnSuspensionCutOnRear, TParamFurnSuspensionCustom);

public:
  TParamFurnSuspensionCutOnRear();
  ~TParamFurnSuspensionCutOnRear() override;
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnSuspensionCutOnRear>& t);
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  TBlindHoleFastener& Hole() { return *FHole; }

  double A = 0, B = 0; // stored only

private:
  std::unique_ptr<TBlindHoleFastener> FHole;
};

// A keyhole plate on a side; it places no holes.
class TParamFurnSuspensionPlankOnSide : public TParamFurnSuspensionCustom {
  KD_PERSISTENT(TParamFurnSuspensionPlankOnSide, TParamFurnSuspensionCustom);

public:
  TParamFurnSuspensionPlankOnSide() : TParamFurnSuspensionCustom(TParamFurnType::pftSuspensionPlankOnSide) {}
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  // The keyhole's distance from the top, set by each build.
  double FromTopY() const { return FFromTopY; }

private:
  double FFromTopY = 0;
};

// An angle on the top panel, screwed through it.
class TParamFurnSuspensionCornetOnCover : public TParamFurnSuspensionCustom {
  KD_PERSISTENT(TParamFurnSuspensionCornetOnCover, TParamFurnSuspensionCustom);

public:
  TParamFurnSuspensionCornetOnCover();
  ~TParamFurnSuspensionCornetOnCover() override;
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnSuspensionCornetOnCover>& t);
  void Prepare(double ATopThickness) { FTopThickness = ATopThickness; }
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  THoleFastener& Hole() { return *FHole; }

  double B = 0;

private:
  std::unique_ptr<THoleFastener> FHole;
  double FTopThickness = 0;
};

// A hinged bracket on a side: a plate with two holes and three knuckles.
class TParamFurnSuspensionHingeOnSide : public TParamFurnSuspensionCustom {
  KD_PERSISTENT(TParamFurnSuspensionHingeOnSide, TParamFurnSuspensionCustom);

public:
  TParamFurnSuspensionHingeOnSide();
  ~TParamFurnSuspensionHingeOnSide() override;
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnSuspensionHingeOnSide>& t);
  void Prepare(bool AOrLeft) { FOrLeft = AOrLeft; }
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  TBlindHoleFastener& Hole1() { return *FHole1; }
  TBlindHoleFastener& Hole2() { return *FHole2; }
  double ThicknessX() const { return FThicknessX; }
  double ThicknessZ() const { return FThicknessZ; }

  double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  double A = 0, B = 0; // stored only

private:
  std::unique_ptr<TBlindHoleFastener> FHole1;
  std::unique_ptr<TBlindHoleFastener> FHole2;
  bool FOrLeft = false;
  double FThicknessX = 0;
  double FThicknessZ = 0;
};

// Registers the suspension kinds on Factory.
void RegisterSuspensions(TParamFurnFactory& Factory);
