// Material choices for the parts of a box. Sheets carry a thickness, panels also an edge
// band and its linear material, facades a facing; a niche keeps its facade materials
// together with the bands for the facade edges. Every material is referred to by its
// material string: name, then a carriage return, then the article.
#pragma once

#include "persistence/XBSObject.h"
#include "settings/MaterialRecords.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

class TBoxMaterialCustom : public TXBSObject {
  KD_PERSISTENT(TBoxMaterialCustom, TXBSObject);

public:
  // Empty and 0 until SetDefaults or a load.
  TBoxMaterialCustom() = default;
  static void DescribeProperties(TPropertyTableBuilder<TBoxMaterialCustom>& t);

  // "ДСП бук" (the stored name is not translated), 16 mm, width 0.
  void SetDefaults() override;
  // Child elements "MaterialName", "Thickness", "Width"; a missing one gives empty or
  // 0, and no defaults are applied.
  virtual void LoadFromXML(const pugi::xml_node& Node);

  // Name, thickness and width of a sheet material.
  void AssignMat(const IFurnMaterial& Mt);

  // The material string shown to the user (with or without its article by the setting).
  std::string FormatMaterial() const;
  // The article of the material string.
  std::string FormatCode() const;

  std::string MaterialName;
  double Thickness = 0;
  double Width = 0;
};

// A panel's sheet material, its linear material and the panel's edge band.
class TBoxMaterialPanel : public TBoxMaterialCustom {
  KD_PERSISTENT(TBoxMaterialPanel, TBoxMaterialCustom);

public:
  TBoxMaterialPanel();
  static void DescribeProperties(TPropertyTableBuilder<TBoxMaterialPanel>& t);

  // The stored values, then child "ButtMaterial" with the edge band.
  void SaveTo(TXBSNode* Node) const override;
  void LoadFrom(TXBSNode* Node) override;
  void LoadFromXML(const pugi::xml_node& Node) override;

  TBoxMaterialCustom& PogonMat() { return *FPogonMat; }
  const TBoxMaterialCustom& PogonMat() const { return *FPogonMat; }
  // Shared with whoever asks for it; never null.
  const IButtMaterialPtr& ButtMaterial() const { return FButtMaterial; }

private:
  std::unique_ptr<TBoxMaterialCustom> FPogonMat;
  IButtMaterialPtr FButtMaterial;
};

// A facade's sheet material and the facing laid on it.
class TBoxMaterialFacade : public TBoxMaterialCustom {
  KD_PERSISTENT(TBoxMaterialFacade, TBoxMaterialCustom);

public:
  TBoxMaterialFacade();
  static void DescribeProperties(TPropertyTableBuilder<TBoxMaterialFacade>& t);

  void LoadFromXML(const pugi::xml_node& Node) override;
  // The sheet with its facing.
  double GetFullThickness() const { return Thickness + FPlastic->Thickness; }

  // Created empty: no name, thickness 0.
  TBoxMaterialCustom& Plastic() { return *FPlastic; }
  const TBoxMaterialCustom& Plastic() const { return *FPlastic; }

private:
  std::unique_ptr<TBoxMaterialCustom> FPlastic;
};

// One facade material per facade of a niche, in facade order.
class TBoxMaterialFacadeList {
public:
  int ItemsCount() const { return static_cast<int>(FItems.size()); }
  // A larger count appends copies of the first entry (fresh entries when the list is
  // empty); a smaller one changes nothing.
  void SetItemsCount(int Value);
  // Grows the list to Index + 1 entries as SetItemsCount does, then gives entry Index.
  TBoxMaterialFacade& Item(int Index);
  // An entry that exists; ERangeError outside 0..ItemsCount-1.
  const TBoxMaterialFacade& Item(int Index) const;

  void Clear() { FItems.clear(); }
  TBoxMaterialFacade& Add();

  // Appends one child "Material" per entry (the node is not cleared first).
  void SaveTo(TXBSNode* Node) const;
  // Clears the list and makes one entry per child, whatever its name.
  void LoadFrom(TXBSNode* Node);
  void LoadFromXML(const pugi::xml_node& Node);
  // Copies through a temporary document.
  void Assign(const TBoxMaterialFacadeList& Source);

private:
  std::vector<std::unique_ptr<TBoxMaterialFacade>> FItems;
};

// The facade materials of a niche and the edge bands of the facades' four edges.
class TBoxMaterialFacades : public TXBSObject {
  KD_PERSISTENT(TBoxMaterialFacades, TXBSObject);

public:
  TBoxMaterialFacades();

  // Children "ButtLeft", "ButtRight", "ButtTop", "ButtBottom", then "MatList".
  void SaveTo(TXBSNode* Node) const override;
  void LoadFrom(TXBSNode* Node) override;
  // Appends one facade material (the translated "ДСП бук", 22 mm, no facing); the list
  // is not cleared, so a load removes it again when it reads the stored list.
  void SetDefaults() override;
  void LoadFromXML(const pugi::xml_node& Node);

  const IButtMaterialPtr& ButtLeft() const { return FButtLeft; }
  const IButtMaterialPtr& ButtRight() const { return FButtRight; }
  const IButtMaterialPtr& ButtTop() const { return FButtTop; }
  const IButtMaterialPtr& ButtBottom() const { return FButtBottom; }
  TBoxMaterialFacadeList& MatList() { return FMatList; }
  const TBoxMaterialFacadeList& MatList() const { return FMatList; }

private:
  IButtMaterialPtr FButtLeft, FButtRight, FButtTop, FButtBottom;
  TBoxMaterialFacadeList FMatList;
};

// An edge band read from the child Name of Node; a missing child reads as an empty one.
void LoadButtFromChild(TXBSNode* Node, const char* Name, IButtMaterial& Butt);
