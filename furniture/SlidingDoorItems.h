// The fittings of sliding doors: the roller blocks fixed to a door's top or bottom and
// the two small blocks of the door's track, the positioner and the stop.
#pragma once

#include "furniture/ParamItem.h"

class TFurnPanel;

enum TParamFurnRollerBlockType : uint8_t { rbtUniversal, rbtInner, rbtOuter };
KD_ENUM_INFO(TParamFurnRollerBlockType, rbtUniversal, rbtInner, rbtOuter);

enum TParamFurnRollerBlockLeftRightType : uint8_t { rblrUniversal, rblrLeft, rblrRight };
KD_ENUM_INFO(TParamFurnRollerBlockLeftRightType, rblrUniversal, rblrLeft, rblrRight);

// A roller block: an L x H x B block set against the door given through Prepare, at its
// left or right edge, below the door (the universal and bottom blocks) or at its top.
class TParamFurnRollerBlock : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnRollerBlock, TParamFurnCustom);

public:
  TParamFurnRollerBlock() : TParamFurnRollerBlock(TParamFurnType::pftRollerBlockUnivers) {}

  static void DescribeProperties(TPropertyTableBuilder<TParamFurnRollerBlock>& t);

  // The door and the side it sits at; referenced, not stored.
  void Prepare(TFurnPanel* APanel, bool ALeft);
  // E3DError when no door was given through Prepare: the block is placed by the door.
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  double L = 0;  // along the door
  double H = 0;  // height
  double B = 0;  // depth
  double X1 = 0; // from the door's side edge
  double X2 = 0; // set back from the door's rear face
  double Y = 0;  // from the door's top or bottom
  // Stored and copied only; the geometry does not depend on them.
  TParamFurnRollerBlockType RollerBlockType = rbtUniversal;
  TParamFurnRollerBlockLeftRightType RollerBlockLeftRightType = rblrUniversal;

protected:
  explicit TParamFurnRollerBlock(TParamFurnType AType) : TParamFurnCustom(AType) {}

private:
  TFurnPanel* FPanel = nullptr;
  bool FLeft = false;
};

class TParamFurnRollerBlockTop : public TParamFurnRollerBlock {
  KD_PERSISTENT(TParamFurnRollerBlockTop, TParamFurnRollerBlock);

public:
  TParamFurnRollerBlockTop() : TParamFurnRollerBlock(TParamFurnType::pftRollerBlockTop) {}
  std::string GetCategoryName() const override;
};

class TParamFurnRollerBlockBottom : public TParamFurnRollerBlock {
  KD_PERSISTENT(TParamFurnRollerBlockBottom, TParamFurnRollerBlock);

public:
  TParamFurnRollerBlockBottom() : TParamFurnRollerBlock(TParamFurnType::pftRollerBlockBottom) {}
  std::string GetCategoryName() const override;
};

// A 50 x 10 x 2 plate standing 10 in front of the block's origin; it takes no parameters.
class TParamFurnPozitioner : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnPozitioner, TParamFurnCustom);

public:
  TParamFurnPozitioner() : TParamFurnCustom(TParamFurnType::pftPozitioner) {}
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;
};

// Built exactly as the positioner.
class TParamFurnStop : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnStop, TParamFurnCustom);

public:
  TParamFurnStop() : TParamFurnCustom(TParamFurnType::pftStop) {}
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;
};

// Registers the sliding-door kinds on Factory.
void RegisterSlidingDoorItems(TParamFurnFactory& Factory);
