// Small fittings built as blocks: locks and latches with their screw holes, a mounting
// strip, a built-in lamp, a clip and a saddle (the glide under a panel).
#pragma once

#include "furniture/ParamItem.h"

// A lock: a case with a bolt and up to four screw holes.
class TParamFurnCustomCastle : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnCustomCastle, TParamFurnCustom);

public:
  TParamFurnCustomCastle() : TParamFurnCustomCastle(TParamFurnType::pftCastleCustom) {}
  ~TParamFurnCustomCastle() override;

  static void DescribeProperties(TPropertyTableBuilder<TParamFurnCustomCastle>& t);
  // A lock takes nothing from its caller.
  void Prepare() {}
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  // Hole records 1 to 4.
  TParamFurnHole& Holes(int Index) { return *FHoles.at(static_cast<size_t>(Index - 1)); }

  double L1 = 0; // length of the case
  double L2 = 0; // depth of the case
  double Z1 = 0; // the bolt's ends along X
  double Z2 = 0;
  double S = 0;  // thickness term of the case
  int32_t HoleCount = 0;

protected:
  explicit TParamFurnCustomCastle(TParamFurnType AType);

private:
  std::array<std::unique_ptr<TParamFurnHole>, 4> FHoles;
};

// A lock with a key hole.
class TParamFurnCastleKey : public TParamFurnCustomCastle {
  KD_PERSISTENT(TParamFurnCastleKey, TParamFurnCustomCastle);

public:
  TParamFurnCastleKey();
  ~TParamFurnCastleKey() override;
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnCastleKey>& t);
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  THoleFastener& CenterHole() { return *FCenterHole; }

private:
  std::unique_ptr<THoleFastener> FCenterHole;
};

// A latch, built as the lock.
class TParamFurnCastleLock : public TParamFurnCustomCastle {
  KD_PERSISTENT(TParamFurnCastleLock, TParamFurnCustomCastle);

public:
  TParamFurnCastleLock() : TParamFurnCustomCastle(TParamFurnType::pftCastleLock) {}
  std::string GetCategoryName() const override;
};

// A mounting plank: two legs at a right angle and up to three holes.
class TParamFurnPlank : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnPlank, TParamFurnCustom);

public:
  TParamFurnPlank();
  ~TParamFurnPlank() override;
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnPlank>& t);
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  // Hole records 1 to 3.
  TParamFurnHole& Holes(int Index) { return *FHoles.at(static_cast<size_t>(Index - 1)); }

  double L = 0;
  double B = 0;
  double S1 = 0; // thickness of the second leg
  double S2 = 0; // thickness of the first leg
  int32_t HoleCount = 0;

private:
  std::array<std::unique_ptr<TParamFurnHole>, 3> FHoles;
};

// A recessed light in its cut-out through the panel.
class TParamFurnLight : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnLight, TParamFurnCustom);

public:
  TParamFurnLight();
  ~TParamFurnLight() override;
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnLight>& t);
  // The panel's thickness, the cut-out's depth; not stored.
  void Prepare(double AThickness) { FThickness = AThickness; }
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  THoleFastener& Hole() { return *FHole; }

private:
  std::unique_ptr<THoleFastener> FHole;
  double FThickness = 0;
};

// A clip: a base plate with two holes and a half-ring leg.
class TParamFurnClip : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnClip, TParamFurnCustom);

public:
  TParamFurnClip();
  ~TParamFurnClip() override;
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnClip>& t);
  // The leg's radius.
  void Prepare(double rn) { RNoga = rn; }
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  TBlindHoleFastener& Hole() { return *FHole; }

  double X = 0, Y = 0; // hole spacing
  double RNoga = 0;    // the leg's radius; below 3 its inner radius is negative

private:
  std::unique_ptr<TBlindHoleFastener> FHole;
};

// A saddle: a rounded pad with no, one or two holes.
class TParamFurnSaddle : public TParamFurnCustom {
  KD_PERSISTENT(TParamFurnSaddle, TParamFurnCustom);

public:
  TParamFurnSaddle();
  ~TParamFurnSaddle() override;
  static void DescribeProperties(TPropertyTableBuilder<TParamFurnSaddle>& t);
  void Build(T3DObjectList* AFurn) override;
  std::string GetCategoryName() const override;

  TBlindHoleFastener& Hole() { return *FHole; }
  // The width the last build found; 0 for a count it does not build.
  double Width() const { return FWidth; }

  int32_t HolesCount = 0;
  double Height = 0;
  double A = 0; // hole spacing

private:
  std::unique_ptr<TBlindHoleFastener> FHole;
  double FWidth = 0;
};

// Registers the lock, plank, light, clip and saddle kinds on Factory.
void RegisterSmallFittings(TParamFurnFactory& Factory);
