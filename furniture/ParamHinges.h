// Parametric fasteners that make more than plain holes: the hinge (cup holes that turn
// with the angle between the panels, plate holes that do not), the 180-degree hinge
// for two panels in one plane, and the knob and bow handles, whose solid bodies become
// the fitting's mesh.
#pragma once

#include "furniture/ParamFastener.h"

// The sizes of both hinges; the hinge offset is the base's HingeOffset, which travels
// in the fitting's parameter data ("HingeOffset") and not with the definition.
class TCustomHingeFastener : public TParamFastener {
  KD_PERSISTENT(TCustomHingeFastener, TParamFastener);

public:
  static void DescribeProperties(TPropertyTableBuilder<TCustomHingeFastener>& t);
  void SaveAdvParamData(TXBSNode* Node) const override;
  void LoadAdvParamData(TXBSNode* Node) override;
  bool IsValid() const override;

  double D = 0, H = 0;   // cup
  double Y = 0;          // cup centre distance
  double D1 = 0, H1 = 0; // cup screw holes
  double Y1 = 0;         // cup screw holes from the cup centre
  double A1 = 0;         // between the two cup screw holes
  double D2 = 0, H2 = 0; // mounting-plate holes
  double D3 = 0, H3 = 0; // the plate's middle hole
  double A2 = 0;         // between the two plate holes beside the middle one
  double X1 = 0, X2 = 0, X3 = 0;

protected:
  using TParamFastener::TParamFastener;
};

class THingeFastener : public TCustomHingeFastener {
  KD_PERSISTENT(THingeFastener, TCustomHingeFastener);

public:
  THingeFastener();
  void Build(TFastener* Fast) override;
};

class THinge180Fastener : public TCustomHingeFastener {
  KD_PERSISTENT(THinge180Fastener, TCustomHingeFastener);

public:
  THinge180Fastener();
  void Build(TFastener* Fast) override;
  void SetLimitsSize(TModelLimits* Limits) const override;
};

// A handle's bodies take the handle's name as their material.
class TFurnitureHandle : public TParamFastener {
  KD_PERSISTENT(TFurnitureHandle, TParamFastener);

public:
  void Build(TFastener* Fast) override;

protected:
  using TParamFastener::TParamFastener;
};

class TKnobHandle : public TFurnitureHandle {
  KD_PERSISTENT(TKnobHandle, TFurnitureHandle);

public:
  TKnobHandle();
  static void DescribeProperties(TPropertyTableBuilder<TKnobHandle>& t);
  void Build(TFastener* Fast) override;
  bool IsValid() const override;

  double d = 0;  // fixing hole through the first panel
  double d1 = 0; // hole through the second panel
};

class TCabinetHandle : public TFurnitureHandle {
  KD_PERSISTENT(TCabinetHandle, TFurnitureHandle);

public:
  TCabinetHandle();
  static void DescribeProperties(TPropertyTableBuilder<TCabinetHandle>& t);
  void Build(TFastener* Fast) override;
  bool IsValid() const override;

  double d = 0;  // fixing holes
  double d1 = 0; // holes through the second panel
  double h = 0;  // stored only
  double l = 0;  // between the two fixing holes
};
