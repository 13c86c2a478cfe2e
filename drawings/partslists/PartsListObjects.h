// The entries of a parts list made from a model: one entry per distinct part with its
// position, count, material and sizes, and for panels the bands of each side, the
// grooves and separate entries for facings and sheet bands. A TSpecifObjList merges
// repeated objects, sorts, multiplies by the order quantity and has an XML text form
// ("SpecifObjList" > "Obj" ...) that the tables and the exports read back.
// Classes ("Specif" is the sources' word for a parts list): TSpecifObjList and its
// entries (TCustomSpecifObj, TSpecifPanel, TSpecifKromka, TSpecifAssembly,
// TSpecifFastener ...).
#pragma once

#include "drawings/drawers/DrawingCalc.h"
#include "drawings/settings/DrawingSetOptions.h"
#include "furniture/FurnPanel.h"
#include "persistence/XmlObject.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

class TObject3D;
class TXBSNode;

enum TSpecifObjType { otNone, otObject3D, otPanel, otPlastic, otKromka, otAssembly, otFastener };
KD_ENUM_INFO(TSpecifObjType, otNone, otObject3D, otPanel, otPlastic, otKromka, otAssembly, otFastener);

// The axis a panel's face is across in the model.
enum TFurnPanelType { ptHorizontal, ptVertical, ptFrontal };
KD_ENUM_INFO(TFurnPanelType, ptHorizontal, ptVertical, ptFrontal);
KD_ENUM_INFO(TFurnTextureOrientation, ftoNone, ftoHorizontal, ftoVertical, ftoCustom);
KD_ENUM_INFO(TFurnPanelFaceType, fpfFront, fpfBack, fpfDefault);

// What a side list says: lftViewDrawing (no full-side element; the bands are on the
// drawing), lftYes (banded), lftNo (no bands).
enum TListFillType { lftViewDrawing, lftYes, lftNo };

// A band as a parts list keeps it: which footnote it refers to, whether it covers a
// whole side of the outline and the length of the element it covers.
class TSpecifButt : public TFurnButt {
public:
  TSpecifButt() : TFurnButt(nullptr) {}
  // From a plain band: its own fields; from another TSpecifButt also the three below.
  void Assign(const TFurnButt& Src) override;

  void SaveToXml(pugi::xml_node Node) const;
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(TXBSNode* Node);

  int MaterialIndex = 0;
  bool OnSide = false;
  double Length = 0;
};

// An owning list of bands (null entries allowed) with the fill state of its side.
class TSpecifButtList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TSpecifButt* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  TSpecifButt* Add(std::unique_ptr<TSpecifButt> Butt);
  void Clear() { FItems.clear(); }
  // Clears, then appends copies; a null entry stays null.
  void AddList(const TSpecifButtList& Source);
  void Assign(const TSpecifButtList& Source) { AddList(Source); }
  // Adds Butt's length to the first entry of the same material, else appends a copy.
  void AddWithCompare(const TSpecifButt& Butt);
  // The marker that the bands are shown on the drawing, once per list.
  void AddViewDrawingElem();
  int VisibleCount() const { return Count(); }
  int VisibleCountTag() const;
  // Exchanges entries and fill state.
  void Swap(TSpecifButtList& Other);

  void SaveToXml(pugi::xml_node Node) const;
  void LoadFromXml(const pugi::xml_node& Node);

  TListFillType ListFillType = lftViewDrawing;

private:
  std::vector<std::unique_ptr<TSpecifButt>> FItems;
};

// The extra data of an entry that follows its turns and mirrors.
class ISpecifData {
public:
  virtual ~ISpecifData() = default;
  // Angle a quarter turn (either sign) or 0; Mirror sNone for none.
  virtual void Transform(TSortAxis Mirror, double Angle) = 0;
  virtual std::unique_ptr<ISpecifData> GetNewInstance() const = 0;
  virtual void Assign(const ISpecifData& Source) = 0;
  virtual void Load(TObject3D* Obj) = 0;
};

// The model object and the facing materials of its two faces.
class TSpecifDataObject : public ISpecifData {
public:
  void Transform(TSortAxis Mirror, double Angle) override;
  std::unique_ptr<ISpecifData> GetNewInstance() const override { return std::make_unique<TSpecifDataObject>(); }
  void Assign(const ISpecifData&) override {}
  void Load(TObject3D* Obj) override;

  TObject3D* Obj = nullptr;
  std::vector<std::string> PlasticTop;    // facings on the front face
  std::vector<std::string> PlasticBottom; // all others
};

class TSpecifObjList;

class TCustomSpecifObj : public TXmlObject {
  KD_PERSISTENT(TCustomSpecifObj, TXmlObject);

public:
  TCustomSpecifObj() = default;
  static void DescribeProperties(TPropertyTableBuilder<TCustomSpecifObj>& t);

  // Through the XML form; a source with data gives this entry an empty data object of
  // the same kind.
  void Assign(const TXmlObject& Source) override;

  virtual void LoadFromObject(TObject3D* Obj);
  virtual void RotateData(bool Reverse);
  virtual void MirrorData(TSortAxis Axis);
  virtual void LoadSubItemsFromObject(TObject3D* Obj, TSpecifObjList& List);

  std::string Name;
  std::string Position;
  int Count = 1;
  TSpecifObjType ObjType = otNone;
  std::string Material;
  int MaterialType = 2; // 1 measured by area, 2 by length
  bool NeedAddSelf = true;
  std::unique_ptr<ISpecifData> Data;
};

class TSpecifObject3D : public TCustomSpecifObj {
  KD_PERSISTENT(TSpecifObject3D, TCustomSpecifObj);

public:
  TSpecifObject3D() { ObjType = otObject3D; }
  static void DescribeProperties(TPropertyTableBuilder<TSpecifObject3D>& t);

  void LoadFromObject(TObject3D* Obj) override;
  void RotateData(bool Reverse) override;
  // The facings of an obsolete bent panel.
  void LoadSubItemsFromObject(TObject3D* Obj, TSpecifObjList& List) override;
  // Facing entries made from Source for the facings of Plastics, appended to List;
  // equal facings of one object share an entry.
  static void AddPlastics(TSpecifObject3D& Source, const TFurnPlasticList& Plastics, TSpecifObjList& List);

  double Thickness = 0;
  double GabRaspilWidth = 0, GabRaspilHeight = 0;
  double GabDetailNotKromkaWidth = 0, GabDetailNotKromkaHeight = 0;
  double GabDetailWidth = 0, GabDetailHeight = 0;
};

class TSpecifCustomPanel : public TSpecifObject3D {
  KD_PERSISTENT(TSpecifCustomPanel, TSpecifObject3D);

public:
  TSpecifCustomPanel() { ObjType = otPanel; }
  static void DescribeProperties(TPropertyTableBuilder<TSpecifCustomPanel>& t);

  // The properties, then "ButtsLeft" ... "ButtsOther" and the groove names in "Cuts".
  void SaveTo(pugi::xml_node Node) const override;
  void LoadFrom(pugi::xml_node Node) override;

  void LoadFromObject(TObject3D* Obj) override;
  void RotateData(bool Reverse) override;
  void MirrorData(TSortAxis Axis) override;

  void ClearButts();
  int CutCount() const { return static_cast<int>(Cuts.size()); }
  // Keeps the names sorted; a name already there is ignored.
  void AddCut(const std::string& Cut);

  TFurnPanelType PanelType = ptHorizontal;
  TFurnTextureOrientation TextureOrientation = ftoNone;
  TSpecifButtList ButtsLeft, ButtsRight, ButtsTop, ButtsBottom, ButtsOther;
  bool IsRotated = false;
  std::vector<std::string> Cuts;
  bool IsRotatedFull = false;
  bool SaveButtsForPartnerSoft = false;
  bool Bent = false;
  TFurnPanelFaceType FrontFace = fpfDefault;

private:
  std::string CutsText() const;
  void SetCutsText(const std::string& Text);
  void LoadButtsBySide(TFurnPanel& Panel);
};

class TSpecifPanel : public TSpecifCustomPanel {
  KD_PERSISTENT(TSpecifPanel, TSpecifCustomPanel);

public:
  TSpecifPanel() = default;
  void LoadSubItemsFromObject(TObject3D* Obj, TSpecifObjList& List) override;
};

class TSpecifPlstic : public TSpecifCustomPanel {
  KD_PERSISTENT(TSpecifPlstic, TSpecifCustomPanel);

public:
  TSpecifPlstic() { ObjType = otPlastic; }
};

class TSpecifKromka : public TSpecifCustomPanel {
  KD_PERSISTENT(TSpecifKromka, TSpecifCustomPanel);

public:
  TSpecifKromka() { ObjType = otKromka; }
};

class TSpecifAssembly : public TCustomSpecifObj {
  KD_PERSISTENT(TSpecifAssembly, TCustomSpecifObj);

public:
  TSpecifAssembly() { ObjType = otAssembly; }
  void LoadFromObject(TObject3D* Obj) override;
};

class TSpecifFastener : public TCustomSpecifObj {
  KD_PERSISTENT(TSpecifFastener, TCustomSpecifObj);

public:
  TSpecifFastener() { ObjType = otFastener; }
  void LoadFromObject(TObject3D* Obj) override;
  void LoadSubItemsFromObject(TObject3D* Obj, TSpecifObjList& List) override;
};

// What AddObject is given.
struct TSpecifObjData {
  TObject3D* Obj = nullptr;
  int Count = 1;
  bool ByArtPos = true;
  // Null: made from the object. Taken over by the new entry.
  std::unique_ptr<ISpecifData> SpecifData;
  const TDrilledHoles* Holes = nullptr;
};

class TSpecifObjList {
public:
  explicit TSpecifObjList(bool AOwnsObjects = true) : FOwnsObjects(AOwnsObjects) {}
  ~TSpecifObjList();
  TSpecifObjList(const TSpecifObjList&) = delete;
  TSpecifObjList& operator=(const TSpecifObjList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TCustomSpecifObj* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  TCustomSpecifObj* operator[](int Index) const { return Items(Index); }
  // Takes ownership when the list owns its entries.
  TCustomSpecifObj* Add(std::unique_ptr<TCustomSpecifObj> Obj);
  void Clear();

  // The new or merged entry; null for an object that is not listed.
  TCustomSpecifObj* AddObject(TSpecifObjData& Data);
  TCustomSpecifObj* AddObject(TObject3D* Obj);
  void SortList(TSpecifSortType SortType);
  void CountInZakaz(int N);
  void FixForOnePanel();
  TCustomSpecifObj* FindObjByMaterial(const std::string& Material, TSpecifObjType Kind) const;
  // On a list of facing entries only.
  TSpecifPlstic* FindPlastic(const TSpecifPlstic& Plastic) const;
  TSpecifPlstic* FindPlastic(const TFurnPlastic& Plastic) const;

  std::string GetAsString() const;
  void SetAsString(const std::string& Text);

  bool MakeButtsTapeObjects = false;
  bool ModeForPartnerSoft = false;
  bool DraftBlockIsBlock = false;
  bool SaveButtsForPartnerSoft = false;
  // The drawing set's choice, copied in by the maker before collecting.
  TCrDrawingParSpecifPlasticRotate PlasticAutoRotate = prAuto;

private:
  bool FOwnsObjects;
  std::vector<TCustomSpecifObj*> FItems;
};

namespace SpecificClasses {

// The small helpers the parts-list entries use.
class TDrawingCalc {
public:
  // а б в ... я (26 letters), then the round number: 27 is "а1".
  static std::string GetSymbolAlfavit(int N, bool UpperCase);
  static double AngleNormalize(double Angle);
  static bool NeedExchangeGabs(TFurnTextureOrientation Texture, double Width, double Height);
};

} // namespace SpecificClasses

// Positions compare as numbers when both are integers and differ, else as texts
// without regard to case.
int CompareSpecifPositions(const std::string& A, const std::string& B);
