// Flap-door lifts for wall cabinets: a mechanism fixed to the side panel, linked to the
// door by an arm. The common base makes the housing on the side with its fittings, the
// plate on the door with its fittings and two brackets, and computes where the arm
// attaches at each end. Between those points the telescopic kind draws a sliding arm and
// the hinged kind a linkage of two bars.
#pragma once

#include "furniture/ParamItem.h"

enum TParamFurnLiftType : uint8_t { ltUniversal, ltLeft, ltRight };
KD_ENUM_INFO(TParamFurnLiftType, ltUniversal, ltLeft, ltRight);

enum TParamFurnJointType : uint8_t { jtInCabinet, jtToHinge, jtFromHinge };
KD_ENUM_INFO(TParamFurnJointType, jtInCabinet, jtToHinge, jtFromHinge);

// The base of the lifts; it has no kind of its own and is never made by the factory.
class TParamFurnLiftCustom : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnLiftCustom, TParamFurnCustom);

public:
  TParamFurnLiftCustom() : TParamFurnLiftCustom(TParamFurnType::pftNone) {}
  ~TParamFurnLiftCustom() override;

  static void DescribeProperties(TPropertyTableBuilder<TParamFurnLiftCustom>& t);

  // The door's height offset and the mirroring; not stored.
  void Prepare(double APanelYAdd, bool AReflectX, bool AReflectY);
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  TBlindHoleFastener& Hole1() { return *FHole1; }
  TBlindHoleFastener& Hole2() { return *FHole2; }
  TBlindHoleFastener& Hole3() { return *FHole3; }
  // Where the arm joins the side and the door, found by the last build.
  const TVector3d& PosSide() const { return FPosSide; }
  const TVector3d& PosDoor() const { return FPosDoor; }

  TParamFurnLiftType LiftType = ltUniversal; // stored only
  double X = 0, Y = 0;                       // the pivot: depth and height
  double Xp = 0, Yp = 0;                     // stored only
  double S = 0;                              // from the side to the arm's plane
  double L = 0;                              // the door point below the door's reference
  double T1 = 0, T2 = 0, T3 = 0, T4 = 0;     // the door holes from the door point
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0, X4 = 0, Y4 = 0; // side holes
  double MinSizeSection3Lift = 0, MinHeightSection = 0;                  // stored only
  int32_t HoleCountOnDoor = 0;
  int32_t HoleCountOnSide = 0;

protected:
  explicit TParamFurnLiftCustom(TParamFurnType AType);

private:
  std::unique_ptr<TBlindHoleFastener> FHole1;
  std::unique_ptr<TBlindHoleFastener> FHole2;
  std::unique_ptr<TBlindHoleFastener> FHole3;
  double FPanelYAdd = 0;
  bool FReflectX = false;
  bool FReflectY = false;
  TVector3d FPosSide;
  TVector3d FPosDoor;
};

// A telescopic arm: cylinder, tube and rod between the two points.
class TParamFurnLiftTelescopic : public TParamFurnLiftCustom {
  KD_PERSISTENT(TParamFurnLiftTelescopic, TParamFurnLiftCustom);

public:
  TParamFurnLiftTelescopic() : TParamFurnLiftCustom(TParamFurnType::pftLiftTelescopic) {}
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;
};

// A two-bar linkage between the two points, its joint inside the cabinet or turned
// towards or away from the hinge.
class TParamFurnLiftHinge : public TParamFurnLiftCustom {
  KD_PERSISTENT(TParamFurnLiftHinge, TParamFurnLiftCustom);

public:
  TParamFurnLiftHinge() : TParamFurnLiftCustom(TParamFurnType::pftLiftHinge) {}
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnLiftHinge>& t);
  // Two points in one place give no joint: the lift is then built without its linkage.
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  // The arm length the last build used.
  double ArmLength() const { return FArmLength; }

  TParamFurnJointType JointType = jtInCabinet;

private:
  double FArmLength = 0;
};

// Registers the lift kinds on Factory.
void RegisterDoorLifts(TParamFurnFactory& Factory);
