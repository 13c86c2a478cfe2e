// Rebuilds the content of a parametric block for a new size: the old items go (or wait
// in a cache to be reused), new copies of the scheme's primary item are laid along the
// mount direction with the scheme's indents, steps and counts, each sized as an elastic
// block of its own, the additional item fills the remaining room, the run is optionally
// centred, and the block's size box takes the new size.
#pragma once

#include "geometry/Vector3D.h"

#include <memory>

class TDesigner3D;
class TFurnInstallRelations;
class TObject3D;
class T3DObjectList;
class TParametricScheme;

class TParametricBox {
public:
  // The scheme is read from the block's "Elastic" section, which must exist.
  explicit TParametricBox(T3DObjectList* Box);
  // The scheme stays the caller's.
  TParametricBox(T3DObjectList* Box, TParametricScheme* Scheme);
  ~TParametricBox();
  TParametricBox(const TParametricBox&) = delete;
  TParametricBox& operator=(const TParametricBox&) = delete;

  void Remount(const TVector3d& NewSize);
  // At the block's present area.
  void Remount();
  // Writes the scheme back into the block's section.
  void Save();

  // The block's size box (made when missing) takes NewSize, then the content is rebuilt.
  static void RemountBox(T3DObjectList* Block, const TVector3d& NewSize);
  static void RemountBox(T3DObjectList* Block);
  // How many items the relations give for the length L.
  static int CountForLength(const TFurnInstallRelations& Relations, double L);

  T3DObjectList* Box() const { return FBox; }
  TParametricScheme* Scheme() const { return FScheme; }
  bool DisableCache() const { return FDisableCache; }
  // Old items are freed instead of being reused.
  void SetDisableCache(bool Value) { FDisableCache = Value; }

private:
  struct TLayout;
  void LayoutElements(TLayout& L);
  TVector3d PlaceByCount(TLayout& L, const TVector3d& Start, const TVector3d& End, int N);
  TVector3d PlaceSpread(TLayout& L, const TVector3d& Start, int N, double Free);
  TVector3d PlaceWhileFits(TLayout& L, const TVector3d& Start, const TVector3d& End);
  void PlaceAdditionalObject(TLayout& L, const TVector3d& Last, const TVector3d& End);
  // A new primary item placed at P and built, or null.
  TObject3D* MakeItem(const TVector3d& P);
  void ResizeToBox(TLayout& L, TObject3D* Item, double Length);

  TDesigner3D* FDS;
  T3DObjectList* FBox;
  std::unique_ptr<TParametricScheme> FOwnedScheme;
  TParametricScheme* FScheme;
  bool FDisableCache = false;
};
