// The parametric fasteners that only drill holes: screw, minifix, double minifix,
// pin, through and blind hole, shelf pin with its row of optional holes, and the
// L-corner made of two hole groups.
#pragma once

#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastener.h"

class TScrewFastener : public TParamFastener {
  KD_PERSISTENT(TScrewFastener, TParamFastener);

public:
  TScrewFastener();
  static void DescribeProperties(TPropertyTableBuilder<TScrewFastener>& t);
  void Build(TFastener* Fast) override;
  bool IsValid() const override;

  double d1 = 0; // through the first panel
  double d2 = 0; // pilot hole in the second panel
  double h = 0;  // screw length
};

class TMiniFixFastener : public TParamFastener {
  KD_PERSISTENT(TMiniFixFastener, TParamFastener);

public:
  TMiniFixFastener();
  static void DescribeProperties(TPropertyTableBuilder<TMiniFixFastener>& t);
  void Build(TFastener* Fast) override;
  bool IsValid() const override;

  double D = 0, H = 0, Y = 0, D1 = 0, H1 = 0, A1 = 0, D2 = 0, H2 = 0, x2 = 0;
};

class TDoubleMiniFixFastener : public TParamFastener {
  KD_PERSISTENT(TDoubleMiniFixFastener, TParamFastener);

public:
  TDoubleMiniFixFastener();
  static void DescribeProperties(TPropertyTableBuilder<TDoubleMiniFixFastener>& t);
  void Build(TFastener* Fast) override;
  bool IsValid() const override;
  void SetLimitsSize(TModelLimits* Limits) const override;

  double D = 0, H = 0, H2 = 0, Y = 0, x = 0, D1 = 0, H1 = 0, A = 0;
};

class TPinFastener : public TParamFastener {
  KD_PERSISTENT(TPinFastener, TParamFastener);

public:
  TPinFastener();
  static void DescribeProperties(TPropertyTableBuilder<TPinFastener>& t);
  void Build(TFastener* Fast) override;
  bool IsValid() const override;

  double d = 0, h = 0, h1 = 0, h2 = 0, y = 0;
};

class THoleFastener : public TParamFastener {
  KD_PERSISTENT(THoleFastener, TParamFastener);

public:
  THoleFastener();
  static void DescribeProperties(TPropertyTableBuilder<THoleFastener>& t);
  void Build(TFastener* Fast) override;
  bool IsValid() const override;

  // x and y place the hole inside an L-corner; a hole of its own ignores them.
  double x = 0, y = 0, d = 0, h = 10;
  // Not stored: fixed by the kind.
  THoleDrillMode DrillMode = hdmThrough;

protected:
  THoleFastener(TParamFastType AType, THoleDrillMode AMode);
};

class TBlindHoleFastener : public THoleFastener {
  KD_PERSISTENT(TBlindHoleFastener, THoleFastener);

public:
  TBlindHoleFastener();
};

class TShelfPinFastener : public TParamFastener {
  KD_PERSISTENT(TShelfPinFastener, TParamFastener);

public:
  TShelfPinFastener();
  static void DescribeProperties(TPropertyTableBuilder<TShelfPinFastener>& t);
  void Build(TFastener* Fast) override;
  bool IsValid() const override;
  // The series travels with the fitting: "Top", "Bottom", "Step" and "Dir".
  void SaveAdvParamData(TXBSNode* Node) const override;
  void LoadAdvParamData(TXBSNode* Node) override;

  double d = 0, h = 0, y = 0;
  // The optional holes beyond the main one; not stored with the definition.
  int32_t TopHoles = 0;
  int32_t BottomHoles = 0;
  double HoleStep = 32;
  TVector3d HoleDir{0, 1, 0};
};

// Two groups of hole definitions, one drilled into each of the two panels.
class TLCornerFastener : public TParamFastener {
  KD_PERSISTENT(TLCornerFastener, TParamFastener);

public:
  TLCornerFastener();
  ~TLCornerFastener() override;
  static void DescribeProperties(TPropertyTableBuilder<TLCornerFastener>& t);
  // The base data, then the groups as "Plane1" and "Plane2".
  void SaveTo(TXBSNode* Node) const override;
  void LoadFrom(TXBSNode* Node) override;
  void Build(TFastener* Fast) override;
  bool IsValid() const override;
  void SaveToXML(pugi::xml_node& Node) const override;
  void LoadFromXML(const pugi::xml_node& Node) override;

  TParamFastGroup* Plane1Holes() const { return FPlane1.get(); }
  TParamFastGroup* Plane2Holes() const { return FPlane2.get(); }

private:
  std::unique_ptr<TParamFastGroup> FPlane1;
  std::unique_ptr<TParamFastGroup> FPlane2;
};
