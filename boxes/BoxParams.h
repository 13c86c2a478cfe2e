// The parameter record of a drawer type ("box") as the three box kinds share it: the
// common values, the guide-rail lengths with their hole positions and materials, the
// hole lists of the box sides and the drawer type's fastener set. The kinds derive
// from TBoxParamsCustom and add their own values.
#pragma once

#include "boxes/BoxMaterials.h"
#include "persistence/XBSObject.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TParamFastener;
class THoleFastener;

// Called for each fitting a record holds (the record's own objects, changeable).
using TFastenerVisit = std::function<void(TParamFastener& Fast)>;

// Misuse of the drawer model's records (a hole whose fitting is not a hole, ...).
KD_DECLARE_EXCEPTION(EBoxError, Exception);

// Hole positions along a guide rail.
class TBoxGuideRailHoleList : public TXBSObject {
  KD_PERSISTENT(TBoxGuideRailHoleList, TXBSObject);

public:
  static void DescribeProperties(TPropertyTableBuilder<TBoxGuideRailHoleList>& t);

  // "ItemsCount", then child "Params" with one double "Value1", "Value2", ... per size.
  void SaveTo(TXBSNode* Node) const override;
  // The sizes are the children of "Params" in order, whatever their names; their
  // number is the length, whatever "ItemsCount" says.
  void LoadFrom(TXBSNode* Node) override;
  void LoadFromXML(const pugi::xml_node& Node);

  int ItemsCount() const { return static_cast<int>(Sizes.size()); }
  void SetItemsCount(int Value);

  std::vector<double> Sizes;
};

class TBoxPanelHoleList;

// A hole in a box side; its place and size are those of its fitting.
class TBoxPanelHole : public TXBSObject {
  KD_PERSISTENT(TBoxPanelHole, TXBSObject);

public:
  // A new blind hole, for the list it is made for.
  explicit TBoxPanelHole(TBoxPanelHoleList* AOwner);
  ~TBoxPanelHole() override;

  // Child "Fast" with the fitting (nothing without one).
  void SaveTo(TXBSNode* Node) const override;
  // The fitting of child "Fast" (none when missing); a fitting of an unknown kind
  // gives a new blind hole.
  void LoadFrom(TXBSNode* Node) override;
  void LoadFromXML(const pugi::xml_node& Node);

  TParamFastener* Fast() const { return FFast.get(); }
  void SetFast(std::unique_ptr<TParamFastener> Value);
  // The fitting as a hole; nullptr without one; EBoxError for a fitting of another kind.
  THoleFastener* Hole() const;
  TBoxPanelHoleList* Owner() const { return FOwner; }

private:
  TBoxPanelHoleList* FOwner;
  std::unique_ptr<TParamFastener> FFast;
};

// Holes in the face or the edge of a box side.
class TBoxPanelHoleList {
public:
  TBoxPanelHoleList() = default;
  TBoxPanelHoleList(const TBoxPanelHoleList&) = delete;
  TBoxPanelHoleList& operator=(const TBoxPanelHoleList&) = delete;

  TBoxPanelHole& AddNew();
  int Count() const { return static_cast<int>(FItems.size()); }
  TBoxPanelHole& Items(int Index) const;
  void Clear() { FItems.clear(); }
  // The largest x of the holes that have a fitting, never below 0; EBoxError for a
  // fitting that is not a hole.
  double GetMaxX() const;

  // Frees the node's children, then one child "BoxPanelHole" per hole.
  void SaveTo(TXBSNode* Node) const;
  // One hole per child, whatever its name.
  void LoadFrom(TXBSNode* Node);
  void LoadFromXML(const pugi::xml_node& Node);
  void Assign(const TBoxPanelHoleList& Source);
  // Every hole's fitting, in list order.
  void ForEachFastener(const TFastenerVisit& Fn) const;

  // Whatever the editor attaches; neither owned nor stored.
  void* Grid = nullptr;

private:
  std::vector<std::unique_ptr<TBoxPanelHole>> FItems;
};

// One guide-rail length a drawer type can be built with.
class TBoxGuideRail : public TXBSObject {
  KD_PERSISTENT(TBoxGuideRail, TXBSObject);

public:
  TBoxGuideRail();
  static void DescribeProperties(TPropertyTableBuilder<TBoxGuideRail>& t);

  // The stored values, then children "HolesSidePlast" and "HolesSideTorec", then
  // "Parts" as comma text (left out when empty).
  void SaveTo(TXBSNode* Node) const override;
  void LoadFrom(TXBSNode* Node) override;
  void LoadFromXML(const pugi::xml_node& Node);
  // The rail's holes and parts from Src; length, material and side holes stay.
  void AssignWithoutMat(const TBoxGuideRail& Src);
  // The fittings of the face holes, then of the edge holes.
  void ForEachFastener(const TFastenerVisit& Fn) const;

  double Width = 0;
  TBoxGuideRailHoleList& HolesBox() { return *FHolesBox; }
  const TBoxGuideRailHoleList& HolesBox() const { return *FHolesBox; }
  TBoxGuideRailHoleList& HolesNiche() { return *FHolesNiche; }
  const TBoxGuideRailHoleList& HolesNiche() const { return *FHolesNiche; }
  TBoxMaterialPanel& Material() { return *FMaterial; }
  const TBoxMaterialPanel& Material() const { return *FMaterial; }
  TBoxPanelHoleList& HolesSidePlast() { return *FHolesSidePlast; }
  const TBoxPanelHoleList& HolesSidePlast() const { return *FHolesSidePlast; }
  TBoxPanelHoleList& HolesSideTorec() { return *FHolesSideTorec; }
  const TBoxPanelHoleList& HolesSideTorec() const { return *FHolesSideTorec; }
  // The names of the parts made with the rail, one furniture item per name.
  std::vector<std::string> Parts;

private:
  std::unique_ptr<TBoxGuideRailHoleList> FHolesBox, FHolesNiche;
  std::unique_ptr<TBoxMaterialPanel> FMaterial;
  std::unique_ptr<TBoxPanelHoleList> FHolesSidePlast, FHolesSideTorec;
};

// The guide-rail lengths of a drawer type and the one the boxes are built with.
class TBoxWidthList {
public:
  TBoxWidthList() = default;
  TBoxWidthList(const TBoxWidthList&) = delete;
  TBoxWidthList& operator=(const TBoxWidthList&) = delete;

  TBoxGuideRail& AddNew();
  int Count() const { return static_cast<int>(FItems.size()); }
  TBoxGuideRail& Items(int Index) const;
  void Clear() { FItems.clear(); }
  // Removes and frees one rail; ERangeError outside the list.
  void Delete(int Index);

  // The stored index clamped to the list (0 for an empty list).
  int ActiveIndex() const;
  // Clamps and stores the index and takes the active rail's length as CurrentWidth.
  void SetActiveIndex(int Value);
  // The active rail; an empty list first gets its defaults.
  TBoxGuideRail& ActiveItem();

  // One rail of 350, made active.
  void SetDefaults();
  // The last rail (walking back from the end) not longer than ADepth becomes active;
  // nothing changes when none fits.
  void AutoDepth(double ADepth);
  // The last rail of length ADepth (within 0.001) becomes active.
  void SetActiveItemByDepth(double ADepth);

  void SaveTo(TXBSNode* Node) const;
  void LoadFrom(TXBSNode* Node);
  void LoadFromXML(const pugi::xml_node& Node);
  void Assign(const TBoxWidthList& Source);

  double CurrentWidth = 0;
  bool BoxSizesFromFacade = true;
  bool SizesSideHolesTorecFromFacade = true;
  bool SizesSideHolesPlastFromFacade = true;

private:
  int Clamped(int Value) const;

  std::vector<std::unique_ptr<TBoxGuideRail>> FItems;
  int FActiveIndex = 0;
};

// The fittings of a drawer type. Each slot owns its fitting; setting one frees the old.
class TBoxFasteners : public TXBSObject {
  KD_PERSISTENT(TBoxFasteners, TXBSObject);

public:
  TBoxFasteners();
  ~TBoxFasteners() override;
  static void DescribeProperties(TPropertyTableBuilder<TBoxFasteners>& t);

  // "Validate" (always True; the flag is set so), then one child per fitting that is
  // set: "FastSides", "FastFacade", "FastBottom", "FastAdditional", "FastGuideRails",
  // "FastGuideRailsBox".
  void SaveTo(TXBSNode* Node) const override;
  // A missing child clears its slot; a fitting of an unknown kind leaves it empty.
  void LoadFrom(TXBSNode* Node) override;
  void LoadFromXML(const pugi::xml_node& Node);

  TParamFastener* Facade() const { return FFacade.get(); }
  TParamFastener* Sides() const { return FSides.get(); }
  TParamFastener* Bottom() const { return FBottom.get(); }
  TParamFastener* Additional() const { return FAdditional.get(); }
  TParamFastener* GuideRails() const { return FGuideRails.get(); }
  TParamFastener* GuideRailsBox() const { return FGuideRailsBox.get(); }
  void SetFacade(std::unique_ptr<TParamFastener> Value);
  void SetSides(std::unique_ptr<TParamFastener> Value);
  void SetBottom(std::unique_ptr<TParamFastener> Value);
  void SetAdditional(std::unique_ptr<TParamFastener> Value);
  void SetGuideRails(std::unique_ptr<TParamFastener> Value);
  void SetGuideRailsBox(std::unique_ptr<TParamFastener> Value);

  bool Validate() const { return FValidate; }
  // Every fitting that is set, in the stored order.
  void ForEachFastener(const TFastenerVisit& Fn) const;

private:
  struct TSlot {
    const char* Name;
    std::unique_ptr<TParamFastener> TBoxFasteners::*Field;
  };
  static const TSlot Slots[6];

  mutable bool FValidate = false;
  std::unique_ptr<TParamFastener> FFacade, FSides, FBottom, FAdditional, FGuideRails, FGuideRailsBox;
};

// The base of the drawer types' records.
class TBoxParamsCustom : public TXBSObject {
  KD_PERSISTENT(TBoxParamsCustom, TXBSObject);

public:
  // The lists are made empty; no defaults are applied.
  TBoxParamsCustom();
  ~TBoxParamsCustom() override;
  static void DescribeProperties(TPropertyTableBuilder<TBoxParamsCustom>& t);

  // Name ("Новый ящик", translated), OffsetTop and OffsetBottomFast; the lists and the
  // other values are left alone.
  void SetDefaults() override;
  // The stored values (the kind's first), child "BoxWidthList", then the fittings.
  void SaveTo(TXBSNode* Node) const override;
  void LoadFrom(TXBSNode* Node) override;
  // No defaults are applied; a missing element gives 0 or empty.
  virtual void LoadFromXML(const pugi::xml_node& Node);

  // A record of the same class with the same stored data.
  std::unique_ptr<TBoxParamsCustom> MakeCopy() const;
  // Equal stored forms.
  static bool BoxesEqual(const TBoxParamsCustom& ABox1, const TBoxParamsCustom& ABox2);
  // Every fitting of the record: its fastener set, the side holes of each guide-rail
  // length, then the kind's own hole lists.
  virtual void ForEachFastener(const TFastenerVisit& Fn) const;

  std::string Name;
  std::string PictureFile;
  double OffsetTop = 0;
  double OffsetBottomFast = 0;
  double OffsetFastSideBottom = 0;
  double OffsetFastHole2 = 0;
  double KorpPlus = 0;

  TBoxWidthList& BoxWidthList() { return *FBoxWidthList; }
  const TBoxWidthList& BoxWidthList() const { return *FBoxWidthList; }
  TBoxFasteners& Fasts() { return *FFasts; }
  const TBoxFasteners& Fasts() const { return *FFasts; }

private:
  std::unique_ptr<TBoxWidthList> FBoxWidthList;
  std::unique_ptr<TBoxFasteners> FFasts;
};

// A group of the fastener library was renamed: a fitting found under OldPath (compared
// as the library finds groups, without regard to case, a closing backslash ignored)
// takes NewPath. Whether it did.
bool FollowFastenerGroupRename(TParamFastener& Fast, std::string_view OldPath, const std::string& NewPath);
// The same for every fitting of Box; the number of fittings changed.
int FollowFastenerGroupRename(const TBoxParamsCustom& Box, std::string_view OldPath, const std::string& NewPath);
