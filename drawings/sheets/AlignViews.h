// Placing the separate drawings of a sheet (contour views, tables, title block) from a
// tree of groups and elements, each stuck to a side of its group's free box. The
// parameter tree lives in the settings; a layout model is made from it per drawing and
// binds the drawing's drawers by element type. Lengths are main-view units; the gap is
// given on paper and divided by the current drafting scale.
#pragma once

#include "drawings/drawers/HoleDrawers.h"
#include "drawings/drawers/ItemDrawers.h"

#include <pugixml.hpp>

#include <memory>
#include <vector>

class TOblBufer;
class TOblOkn;
class TCreateDrawingsParamsDrawingElemsPage;

enum TAlignObjectType {
  otNone,
  oTShtampDrawer,
  oTContourDrawers,
  oTPanelBentViewDrawer,
  oTTableFGRDrawer,
  oTTableHolesCoordDrawer,
  oTCutsViewDrawer,
  oTTableButtsListDrawer,
  oTSpecificSheetDrawer,
  oTTablePlasticsListDrawer
};

enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };

class TAlignObjectParams;
class TAlignObjectListParams;

// ---------------------------------------------------------------------------------
// Parameters

class TCustomAlignObjectParams {
public:
  virtual ~TCustomAlignObjectParams() = default;

  TAlign Align() const { return FAlign; }
  // The alignment across the side follows the side.
  void SetAlign(TAlign Value);
  TAlignment HorizAlign = taCenter;
  TVerticalAlignment VertAlign = taVerticalCenter;

  virtual bool List() const { return false; }
  // Raise EDrawingError on the wrong kind.
  TAlignObjectListParams& AsList();
  TAlignObjectParams& AsObject();

  virtual void SaveTo(pugi::xml_node Node) const;
  virtual void LoadFrom(const pugi::xml_node& Node);

private:
  TAlign FAlign = alTop;
};

class TAlignObjectParams : public TCustomAlignObjectParams {
public:
  explicit TAlignObjectParams(TAlignObjectType AType) : ObjectType(AType) {}
  TAlignObjectType ObjectType;
  double MstbItem = 0; // own scale; 0 takes the sheet's

  void SaveTo(pugi::xml_node Node) const override;
  void LoadFrom(const pugi::xml_node& Node) override;
};

class TAlignObjectListParams : public TCustomAlignObjectParams {
public:
  bool List() const override { return true; }
  int Count() const { return static_cast<int>(FItems.size()); }
  TCustomAlignObjectParams& Items(int Index) const { return *FItems.at(static_cast<size_t>(Index)); }
  TAlignObjectListParams& AddGroup();
  TAlignObjectParams& AddObject(TAlignObjectType AType);
  void Remove(const TCustomAlignObjectParams& Item);
  int IndexOf(const TCustomAlignObjectParams& Item) const;
  void Exchange(int I, int J);
  void Clear() { FItems.clear(); }

  void SaveTo(pugi::xml_node Node) const override;
  void LoadFrom(const pugi::xml_node& Node) override;

private:
  std::vector<std::unique_ptr<TCustomAlignObjectParams>> FItems;
};

class TAlignViewsModelParams : public TAlignObjectListParams {
public:
  TAlignViewsModelParams() = default; // callers run Init (it is virtual)
  double ViewsOffset = 10;
  int PagesCount = 1;
  int PageIndex() const { return FPageIndex; }
  // Kept only within 1..PagesCount, else 1.
  void SetPageIndex(int Value);

  virtual void Init() {}
  TAlignObjectParams* FindItem(TAlignObjectType AType) const;
  // Through the XML form, then the offset and page fields.
  void Assign(const TAlignViewsModelParams& Source);

  void SaveTo(pugi::xml_node Node) const override;
  void LoadFrom(const pugi::xml_node& Node) override;

private:
  int FPageIndex = 1;
};

// The two sheets of a part drawing; both templates lay down the same trees.
class TAlignViewsPage1 : public TAlignViewsModelParams {
public:
  void Init() override;
};
class TAlignViewsPage2 : public TAlignViewsModelParams {
public:
  void Init() override;
};

// A preset by its name ("TAlignViewsTemplate1.TPage1" ...), initialised; nullptr for an
// unknown name.
std::unique_ptr<TAlignViewsModelParams> MakeAlignViewsPreset(const std::string& Name);

// ---------------------------------------------------------------------------------
// Layout model

class TAlignViewsModel;

class TCustomAlignObject {
public:
  explicit TCustomAlignObject(const TCustomAlignObjectParams& AParams) : FParams(&AParams) {}
  virtual ~TCustomAlignObject() = default;

  const TCustomAlignObjectParams& Params() const { return *FParams; }
  TAlignViewsModel* Model() const { return FModel; }

  virtual void DrawTo(TOblBufer& Buffer) const = 0;
  virtual TBoundRect2P GabsReal() const = 0;
  virtual TBoundRect2P GabsMax() = 0;
  virtual void MoveElements(const T2DPoint& Shift) = 0;
  virtual void ResetTransform() = 0;
  virtual bool Show() const { return false; }
  // Real and reserved boxes as rectangles into the document's current layer.
  void DrawRect(TOblBufer& Layer, TColor Color);

protected:
  friend class TAlignViewsModel;
  const TCustomAlignObjectParams* FParams;
  TBoundRect2P FGabsMax{};
  TAlignViewsModel* FModel = nullptr;
};

class TAlignObject : public TCustomAlignObject {
public:
  explicit TAlignObject(const TAlignObjectParams& AParams) : TCustomAlignObject(AParams) {}
  const TAlignObjectParams& ObjParams() const { return static_cast<const TAlignObjectParams&>(*FParams); }
  bool OwnScale() const;

  TCustomItemDrawer* Drawer = nullptr; // not owned
  TOblBufer* DrawObl = nullptr;        // draws here instead of the sheet's layer when set
  bool Visible = true;
  T2DPoint Transform() const { return FTransform; }

  void DrawTo(TOblBufer& Buffer) const override;
  TBoundRect2P GabsReal() const override;
  TBoundRect2P GabsMax() override;
  void MoveElements(const T2DPoint& Shift) override;
  void ResetTransform() override { FTransform = {}; }
  bool Show() const override;

private:
  T2DPoint FTransform{};
};

class TAlignObjectList : public TCustomAlignObject {
public:
  explicit TAlignObjectList(const TAlignObjectListParams& AParams);

  int Count() const { return static_cast<int>(FItems.size()); }
  TCustomAlignObject& Items(int Index) const { return *FItems.at(static_cast<size_t>(Index)); }
  double MaxWidth() const { return FMaxWidth; }
  double MaxHeight() const { return FMaxHeight; }

  void DrawTo(TOblBufer& Buffer) const override;
  TBoundRect2P GabsReal() const override;
  TBoundRect2P GabsMax() override;
  void MoveElements(const T2DPoint& Shift) override;
  void ResetTransform() override;
  bool Show() const override;

  // Elements only (depth first) without a filter; with groups wanted, every group, each
  // after its own subtree.
  void GetAllItems(std::vector<TCustomAlignObject*>& Out, bool Groups = false) const;
  TAlignObjectList* FindItemOwner(const TCustomAlignObject& Item);
  // Takes the object from its group to the end of this one.
  void MoveItem(TCustomAlignObject& Item);

protected:
  std::vector<TCustomAlignObject*> SelectItems(unsigned SideMask) const;
  void CalcMaxSizes();
  void Spread();
  void DoAlign();

  std::vector<std::unique_ptr<TCustomAlignObject>> FItems;
  double FMaxWidth = 0, FMaxHeight = 0, FCenterMaxHeight = 0;
};

class TAlignViewsModel : public TAlignObjectList {
public:
  explicit TAlignViewsModel(const TAlignViewsModelParams& AParams);
  const TAlignViewsModelParams& ModelParams() const
  {
    return static_cast<const TAlignViewsModelParams&>(*FParams);
  }
  bool DrawGabarits = false;

  TAlignObject* FindItem(TAlignObjectType AType) const;
  void SetVisible(const TCreateDrawingsParamsDrawingElemsPage& Flags, bool Invert);
  void AlignDrawers();
  // Every element that shows into its own buffer or the document's current layer.
  void DrawToObl(TOblOkn& Doc);
  // The gap in main-view units.
  double Gap() const;
};

// ---------------------------------------------------------------------------------

class TDrawersAligner {
public:
  static void MoveItemAlignment(const TBoundRect2P& Box, const TBoundRect2P& Moved, T2DPoint& Shift,
                                const TCustomAlignObjectParams& Obj);
  static void MoveItemOffset(TCustomItemDrawer& Source, TCustomItemDrawer& Moved, T2DPoint& Shift,
                             bool Approach, double MovedMstb, double Gap, TAlign Side);
};
