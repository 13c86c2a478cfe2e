// Sliding door fittings: top and bottom guide rails on the cabinet panels (optionally
// grooved into the panel below them), roller blocks on the door's upper or lower edge,
// and the track's positioner and stop.
#pragma once

#include "furniture/ParamItem.h"
#include "persistence/Stream.h"

class T3DEdge;
class TCutParams;
class TFurnPanel;

// A guide rail: a b x h section, from the numbers or from a fragment file, extruded
// along X between the two points given through Prepare, at the level of the object it
// is mounted on. With "CutSetup" it also cuts its groove into a panel it is mounted on.
class TParamFurnRail : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnRail, TParamFurnCustom);

public:
  TParamFurnRail() : TParamFurnRail(TParamFurnType::pftRailUnivers) {}
  ~TParamFurnRail() override;

  static void DescribeProperties(TPropertyTableBuilder<TParamFurnRail>& t);

  // The base keys, then the fragment's bytes as the raw data of "FragmentStream".
  void SaveTo(TXBSNode* Node) const override;
  // A node without "FragmentStream" keeps the fragment the rail had.
  void LoadFrom(TXBSNode* Node) override;

  // The object the rail is mounted on (a panel gives its level and takes the groove;
  // anything else mounts at level 0), the rail's start and end in global coordinates,
  // and whether the groove runs through the whole panel. Referenced, not stored.
  void Prepare(TObject3D* AObj, const TVector3d& AG1, const TVector3d& AG2, bool ACutSaw);
  // Mounted on an edge: the level is the Y of the edge's first vertex; nothing is cut.
  void Prepare(const T3DEdge* AEdge, const TVector3d& AG1, const TVector3d& AG2, bool ACutSaw);

  // The section, length and placing; then the groove. A groove the panel already has
  // from an earlier build is not cut again.
  void BuildExtrusion(TExtrusionBody* AFurn) override;
  std::string GetCategoryName() const override;

  // Takes the fragment of the file when its contours are all closed; "b" and "h" then
  // become its measures and "FragmentSelected" true. False, and nothing changed, else.
  bool LoadFragmentFromFile(const std::string& AFileName);
  bool SaveFragmentToFile(const std::string& AFileName);

  TCutParams& Cut() { return *FCut; }
  const TCutParams& Cut() const { return *FCut; }
  // The whole fragment file; empty when the rail has none.
  TMemoryStream& FragmentStream() { return *FFragmentStream; }

  double b = 0; // section width, across the rail
  double h = 0; // section height
  double x = 0; // from the rail's reference line to the near edge of its groove
  bool CutSetup = false;
  // Standing on the upper face of its object rather than hanging under the lower one.
  bool Top = false;
  bool FragmentSelected = false;

protected:
  explicit TParamFurnRail(TParamFurnType AType);
  bool IsExtrusionItem() const override { return true; }

private:
  void CutGroove(TFurnPanel& Panel);

  std::unique_ptr<TMemoryStream> FFragmentStream;
  std::unique_ptr<TCutParams> FCut;
  TObject3D* FObj = nullptr;
  const T3DEdge* FEdge = nullptr;
  TVector3d FG1, FG2;
  bool FCutSaw = false;
};

class TParamFurnRailTop : public TParamFurnRail {
  KD_PERSISTENT(TParamFurnRailTop, TParamFurnRail);

public:
  TParamFurnRailTop() : TParamFurnRail(TParamFurnType::pftRailTop) {}
  std::string GetCategoryName() const override;
};

// Stands on the upper face of the bottom panel.
class TParamFurnRailBottom : public TParamFurnRail {
  KD_PERSISTENT(TParamFurnRailBottom, TParamFurnRail);

public:
  TParamFurnRailBottom() : TParamFurnRail(TParamFurnType::pftRailBottom) { Top = true; }
  std::string GetCategoryName() const override;
};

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
