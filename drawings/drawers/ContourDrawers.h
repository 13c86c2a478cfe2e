// The drawers of the views of one panel on its part drawing. A contour drawer holds a
// panel's contours, holes, grooves, edge bands and facings already brought into one
// view and draws that view: blank and part contour, holes with their chains and
// callouts, overall dimensions, band marks, groove outlines, the texture mark, the side
// note and the end views of edges with edge holes. The group of contour drawers holds
// the main view and the second view beside or below it; further drawers show a bent
// panel's cross-section and the texture direction.
#pragma once

#include "drawings/drawers/DrawingCalc.h"
#include "drawings/drawers/DrawingSizes.h"
#include "drawings/drawers/EdgeBands.h"
#include "drawings/drawers/GrooveSections.h"
#include "drawings/drawers/HoleDrawers.h"
#include "drawings/drawers/ItemDrawers.h"
#include "furniture/FurnPanel.h"
#include "furniture/Holes.h"
#include "geometry/ElemList2D.h"
#include "settings/DraftingState.h"

#include <memory>

class ITableFGR;
class TCachedFragments;

class TContourDrawer : public TCustomItemDrawer {
public:
  // Fragments, when given, is the drawing run's cache of hole symbol fragments.
  explicit TContourDrawer(TCachedFragments* Fragments = nullptr);
  ~TContourDrawer() override;

  // The buffer, the size groups and the callout groups.
  void Clear() override;
  using TCustomItemDrawer::Assign;
  // The data of the view, not its bounds and not whether it is the main view.
  void Assign(const TContourDrawer& Source);

  // Each replaces the list by a copy of Source.
  void SetContWithButts(const T2DElemList& Source);
  void SetContWithOutButts(const T2DElemList& Source);
  void SetAllHoles(const TDrilledHoles& Source);
  // References into the coordinate table, one per hole of FAllHoles.
  void SetAllHolesNumbers(const TDrilledHoles& Source);
  void SetButtList(const TDrButtList& Source);
  void SetCutList(const TDrCutList& Source);
  void SetPlasticList(const TFurnPlasticList& Source);

  // Turns by AngR radians, then mirrors on Axis (none, x, y), everything the view
  // holds: contours, holes, grooves, bands, facings, z range, base sides and flags.
  void TransformData(TSortAxis AMirrorAxis, double AngR);
  // The view into the drawer's buffer, from scratch.
  void Draw();

  // Extents of the part contour and of the blank contour.
  void ContourGabarits(TBoundRect2P& Out) const;
  void ContourCropGabarits(TBoundRect2P& Out) const;
  // The view's holes into the legend of hole symbols.
  void GetFRGItems(ITableFGR& TableFGR, bool OnlyBlind) const;

  TCachedFragments* Fragments() const { return FFragments; }
  void SetFragments(TCachedFragments* Fragments) { FFragments = Fragments; }

  // The part contour, its elements carrying the bands.
  T2DElemList FContWithButts;
  // The contour of the blank before edge banding.
  T2DElemList FContWithOutButts;
  // Owned copies.
  TDrillHoleList FAllHoles;
  // Not owned: entry i is the coordinate-table entry of hole i.
  TDrilledHoles FAllHolesNumbers;
  TSizesList FSizesList;
  // Groups of holes of FAllHoles.
  TTextedHolesList FTextedHolesList;
  TDrCutList FCutList;
  TDrButtList FButtList;
  // Copies of the panel's facings, in no panel.
  TFurnPlasticList FPlasticList{nullptr};
  // Bounds: of the finished outline, of the blank, and of everything the view drew.
  TBoundRect4P FBoundsWithButts{};
  TBoundRect4P FBoundsWithOutButts{};
  TBoundRect4P FBoundsAll{};
  TSizedBase FSizedBase = 0;
  TFurnTextureOrientation FTextureOrientation = ftoNone;
  // The view is turned by a quarter.
  bool FIsRotated = false;
  // Plain contour lines and grooves.
  TPColor FPanelLinesColor{};
  bool FIsFrontSide = true;
  TContourDrawerAddData FAdditionalData;
  // The panel's thickness range in view depth.
  double FPanelLowZ = 0;
  double FPanelHighZ = 0;
  // Only the main view gets end views.
  bool FMainView = false;

private:
  // The bounds the hole chains and callouts measure from.
  const TBoundRect4P& SizingBounds() const;
  void DrawBlankContour();
  void DrawPartContour();
  void DrawAndSizesHoles();
  void SetSizes(const TDrilledHoles& Holes, const std::vector<std::string>* FastNames);
  void SetSpecznaks(const TDrilledHoles& Holes, const std::vector<std::string>* FastNames);
  void DrawGabaritSizes();
  void DrawButts();
  void DrawCuts();
  void DrawTexturDirection();
  void DrawSideText();
  void DrawTorecViews();
  bool HoleShown(const TDrilledHole& Hole) const;
  const TDrilledHole* TableEntry(int HoleIndex) const;

  TCachedFragments* FFragments;
};

// The contour views of a panel drawing: the main view (left) and the second view to
// its right or below it. An owning group frees what it holds; a drawer set by
// reference stays its giver's.
class TContourDrawers : public TCustomItemDrawer {
public:
  // An owning group starts with three new drawers.
  explicit TContourDrawers(bool AOwnObjects, TCachedFragments* Fragments = nullptr);
  ~TContourDrawers() override;

  // Each drawer of Src assigned to the one here (where both exist).
  void Assign(const TCustomItemDrawer& Src) override;

  bool OwnObjects() const { return FOwnObjects; }
  TContourDrawer* LeftDrawer() const { return FLeftDrawer.Ref; }
  TContourDrawer* RightDrawer() const { return FRightDrawer.Ref; }
  TContourDrawer* BottomDrawer() const { return FBottomDrawer.Ref; }
  // Held by the group, whether or not it owns the others.
  void SetLeftDrawer(std::unique_ptr<TContourDrawer> D) { FLeftDrawer.Set(std::move(D)); }
  void SetRightDrawer(std::unique_ptr<TContourDrawer> D) { FRightDrawer.Set(std::move(D)); }
  void SetBottomDrawer(std::unique_ptr<TContourDrawer> D) { FBottomDrawer.Set(std::move(D)); }
  // Only referred to.
  void SetLeftDrawerRef(TContourDrawer* D) { FLeftDrawer.SetRef(D); }
  void SetRightDrawerRef(TContourDrawer* D) { FRightDrawer.SetRef(D); }
  void SetBottomDrawerRef(TContourDrawer* D) { FBottomDrawer.SetRef(D); }
  // Forgets the drawer without freeing it: the caller gets it when the group held it.
  std::unique_ptr<TContourDrawer> DetachLeftDrawer() { return FLeftDrawer.Detach(); }
  // Free (when held) and forget one drawer.
  void ClearLeftDrawer() { FLeftDrawer.Reset(); }
  void ClearRightDrawer() { FRightDrawer.Reset(); }
  void ClearBottomDrawer() { FBottomDrawer.Reset(); }

  // The buffer cleared, then the buffers of the drawers there are appended: left,
  // right, bottom. The drawers must have drawn themselves.
  void Draw();

private:
  struct TSlot {
    TContourDrawer* Ref = nullptr;
    std::unique_ptr<TContourDrawer> Held;
    void Set(std::unique_ptr<TContourDrawer> D)
    {
      Held = std::move(D);
      Ref = Held.get();
    }
    void SetRef(TContourDrawer* D)
    {
      Held.reset();
      Ref = D;
    }
    std::unique_ptr<TContourDrawer> Detach()
    {
      Ref = nullptr;
      return std::move(Held);
    }
    void Reset()
    {
      Held.reset();
      Ref = nullptr;
    }
  };

  bool FOwnObjects;
  TSlot FLeftDrawer, FRightDrawer, FBottomDrawer;
};

// The cross-section of a bent panel: its base face line, the other face, the facings
// on both sides, the closed ends and the radius dimensions.
class TPanelBentViewDrawer : public TCustomItemDrawer {
public:
  TPanelBentViewDrawer();
  ~TPanelBentViewDrawer() override;

  void Assign(const TCustomItemDrawer& Src) override;
  void SetBentContour(const T2DElemList& Value);
  void Transform(TSortAxis Axis, double AngR);
  // Into the buffer (which is not cleared first).
  void Draw(const TFurnPanel& APanel);

  // The line of the panel's base face in the view.
  T2DElemList FBentContour;
};

// The two arrows that show which way a panel's texture runs.
class TTexturDirectionDrawer : public TCustomItemDrawer {
public:
  void DrawAsArrows();

  // The area the arrows go into.
  TBoundRect4P Rect{};
  TFurnTextureOrientation TextureOrientation = ftoNone;
};
