// Wardrobe rods and their holders. The three tubes (round, oval fixed to the sides,
// oval hung from a shelf) are extrusion items whose length the caller gives through
// Prepare; they also carry the hole pattern of their holders. The pull-out rod is a
// block with its rail, brackets and screw holes. The holder builds the socket or cradle
// that fits a copy of the tube it is handed.
#pragma once

#include "furniture/ParamItem.h"

// The base of the tubes: the rod's length from Prepare, less the allowance Z.
class TParamFurnRodTube : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnRodTube, TParamFurnCustom);

public:
  ~TParamFurnRodTube() override;

  static void DescribeProperties(TPropertyTableBuilder<TParamFurnRodTube>& t);

  // The rod's length; not stored.
  void Prepare(double ALRod) { FLRod = ALRod; }
  double LRod() const { return FLRod; }

  TBlindHoleFastener& Hole1() { return *FHole1; }
  TBlindHoleFastener& Hole2() { return *FHole2; }

  double Z = 0; // taken off the rod's length

protected:
  explicit TParamFurnRodTube(TParamFurnType AType);
  bool IsExtrusionItem() const override { return true; }
  // The body's length, then the build; every tube ends so.
  void FinishTube(TExtrusionBody* AFurn) const;

private:
  std::unique_ptr<TBlindHoleFastener> FHole1;
  std::unique_ptr<TBlindHoleFastener> FHole2;
  double FLRod = 0;
};

// A round tube of diameter 25.
class TParamFurnRodTubeCircle : public TParamFurnRodTube {
  KD_PERSISTENT(TParamFurnRodTubeCircle, TParamFurnRodTube);

public:
  TParamFurnRodTubeCircle() : TParamFurnRodTube(TParamFurnType::pftRodTubeCircle) {}
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnRodTubeCircle>& t);
  void BuildExtrusion(TExtrusionBody* AFurn) override;
  std::string GetCategoryName() const override;

  double X = 0, Y1 = 0, Y2 = 0;
};

// An oval tube fixed between the sides: a slot as wide as the largest hole and 5 more
// on each side, as tall as the highest hole allows.
class TParamFurnRodTubeEllipseSide : public TParamFurnRodTube {
  KD_PERSISTENT(TParamFurnRodTubeEllipseSide, TParamFurnRodTube);

public:
  TParamFurnRodTubeEllipseSide();
  ~TParamFurnRodTubeEllipseSide() override;
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnRodTubeEllipseSide>& t);
  void BuildExtrusion(TExtrusionBody* AFurn) override;
  std::string GetCategoryName() const override;

  TBlindHoleFastener& Hole3() { return *FHole3; }

  double Y1 = 0, Y2 = 0, Y3 = 0;

private:
  std::unique_ptr<TBlindHoleFastener> FHole3;
};

// An oval tube hung from a shelf, its top at -Z.
class TParamFurnRodTubeEllipseTop : public TParamFurnRodTube {
  KD_PERSISTENT(TParamFurnRodTubeEllipseTop, TParamFurnRodTube);

public:
  TParamFurnRodTubeEllipseTop();
  ~TParamFurnRodTubeEllipseTop() override;
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnRodTubeEllipseTop>& t);
  void BuildExtrusion(TExtrusionBody* AFurn) override;
  std::string GetCategoryName() const override;

  // The oval's height and width when the holes do not give them.
  static constexpr double DefaultHeight = 30;
  static constexpr double DefaultWidth = 20;

  THoleFastener& Hole3() { return *FHole3; }
  double HeightDef() const { return FHeightDef; }
  double RodThickness() const { return FRodThickness; }

  double X = 0, Y1 = 0, Y2 = 0;

private:
  std::unique_ptr<THoleFastener> FHole3;
  double FHeightDef = DefaultHeight;
  double FRodThickness = DefaultWidth;
};

// A pull-out rod: a hollow rail of length L under two or three brackets.
class TParamFurnRodTelescopic : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnRodTelescopic, TParamFurnCustom);

public:
  TParamFurnRodTelescopic();
  ~TParamFurnRodTelescopic() override;
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnRodTelescopic>& t);
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  TBlindHoleFastener& Hole() { return *FHole; }

  double X = 0;  // between a bracket's two screws
  double Y1 = 0; // the third bracket from the second one; none below 0.001
  double Y2 = 0; // between the end brackets
  double L = 0;  // the rail's length

private:
  void AddBracket(T3DObjectList* Asm, double Z) const;

  std::unique_ptr<TBlindHoleFastener> FHole;
};

// The holder of a rod tube, built to fit the tube handed through Prepare.
class TParamFurnRodHolder : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnRodHolder, TParamFurnCustom);

public:
  TParamFurnRodHolder() : TParamFurnCustom(TParamFurnType::pftRodHolder) {}
  ~TParamFurnRodHolder() override;

  // Keeps a copy of the rod (none for nullptr) and the thickness of the shelf the
  // shelf-hung holder is screwed through; neither is stored.
  void Prepare(const TParamFurnCustom* RP, double AThickness);
  // Without a rod only the base; for a rod that is no tube an empty assembly.
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  const TParamFurnCustom* Rod() const { return FRod.get(); }
  // The height of the rod's axis that the last shelf-hung build found.
  double YRod() const { return FYRod; }

private:
  void BuildForCircle(T3DObjectList* Asm);
  void BuildForEllipseSide(T3DObjectList* Asm);
  void BuildForEllipseTop(T3DObjectList* Asm);

  std::unique_ptr<TParamFurnCustom> FRod;
  double FThickness = 0;
  double FYRod = 0;
};

// Registers the rod and holder kinds on Factory.
void RegisterWardrobeRods(TParamFurnFactory& Factory);
