// What a generated drawing is made of and for: the drawing object links one drawing to
// the model object, or the group of equal objects, it shows and stores what it was made
// from, so that an open drawing window can later be told still current or changed; the
// material choice says for which materials drawings and specifications are made.
#pragma once

#include "drawings/maker/DrawingWindowID.h"
#include "furniture/Holes.h"

#include <memory>
#include <string>
#include <vector>

class TFurnArticle;
class TDrawingMaterialList;
class TObject3D;
class TXBSNode;

enum TDrawingObjType : int {
  dotNone = 0,
  dotTitlePage = 1,
  dotSpecific = 2,
  dotDrawing = 3,
  dotFastTable = 4,
  dotSchemeAssembly = 5,
  dotSchemeAssemblyInLines = 6,
  dotAssembly = 7,
  dotAssemblyOnDoor = 8,
  dotAssemblyOnBox = 9,
  dotAssemblyOnBlock = 10,
};

enum TDrawingObjReplaceType { rwtReplace, rwtLeave };


class TDrawingObj {
public:
  // AObj may be null (the drawing object of specification sheets).
  explicit TDrawingObj(TObject3D* AObj);
  ~TDrawingObj();
  TDrawingObj(const TDrawingObj&) = delete;
  TDrawingObj& operator=(const TDrawingObj&) = delete;

  TObject3D* Obj() const { return FObj; }
  // The model object, also while a working copy stands in Obj.
  TObject3D* OriginalObj() const { return FOrigObj ? FOrigObj : FObj; }
  int32_t ObjUID() const;
  std::string Position() const;
  int Count() const { return FCount; }
  void IncCount() { ++FCount; }
  TDrillHoleList& HoleList() { return FHoleList; }
  std::vector<TObject3D*>& LinkObjects() { return FLinkObjects; }
  std::vector<TDrawingWindowID>& ExistWindows() { return FExistWindows; }
  bool IsChanged() const { return FIsChanged; }

  TDrawingObjType DrawingObjType = dotNone;
  TDrawingObjReplaceType ReplaceType = rwtReplace;
  int32_t Child3D_UID = 0;
  TFurnArticle* FurnInfo = nullptr;
  bool Checked = true;

  // A panel is replaced by a built working copy at its global place drawn with its
  // drawing contour; other objects stay.
  void MakeCopy();
  void DeleteCopy();
  // The object's material is chosen for part drawings.
  bool IsMakeDrawing(const TDrawingMaterialList& AMaterials) const;
  // The fasteners' names of the holes, sorted, each once.
  std::vector<std::string> FastNames() const;

  void SaveTo(TXBSNode& Node);
  // Whether the drawing stored in Node still shows this object; IsChanged is the reverse.
  bool Compare(TXBSNode& Node);

private:
  TObject3D* FObj;
  TObject3D* FOrigObj = nullptr;
  std::unique_ptr<TObject3D> FCopy; // the working copy standing in FObj
  int FCount = 1;
  TDrillHoleList FHoleList;
  std::vector<TObject3D*> FLinkObjects;
  bool FIsChanged = false;
  std::vector<TDrawingWindowID> FExistWindows;
};

class TDrawingObjects {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TDrawingObj* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  TDrawingObj& Add(std::unique_ptr<TDrawingObj> Item);
  void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
  void Clear() { FItems.clear(); }

  // Objects without a position merge unless this is on.
  bool ModeForPartnerSoft = false;

  TDrawingObj* AddObject(TObject3D* Obj, bool AAutoCreate);
  void AddObjectList(const TObject3D* ASrc, bool ADraftBlockIsBlock, bool ASelected, bool AIgnoreLayer3D,
                     bool ARecursive, bool AAddUnselected);
  // The selection switch comes from the drawing settings.
  void AddObjects(const TObject3D* AList, bool ADraftBlockIsBlock);
  void SortList();
  TDrawingObj* ObjectByArtPos(const std::string& ArtPos) const;
  int GetCountReplaceObjects() const;
  void MakeObjsCopy();
  void DeleteObjsCopy();

private:
  std::vector<std::unique_ptr<TDrawingObj>> FItems;
};

class TDrawingMaterial {
public:
  explicit TDrawingMaterial(std::string AName = {}) : Name(std::move(AName)) {}
  // The material string: name and article separated by a carriage return.
  std::string Name;
  bool Drawing = true;
  bool Specific = true;
  void Assign(const TDrawingMaterial& Source) { *this = Source; }
};

class TMaterials {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TDrawingMaterial& Items(int Index) const { return *FItems.at(static_cast<size_t>(Index)); }
  TDrawingMaterial& Add(const TDrawingMaterial& M);
  void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
  void Clear() { FItems.clear(); }

  bool Find(const std::string& Value) const { return FindMat(Value) != nullptr; }
  TDrawingMaterial* FindMat(const std::string& Value) const;
  void AddList(const TMaterials& Source);
  void SortList();
  int SpecificCount() const;
  // Entries found here take the names and flags of Source's.
  void Synchronize(const TMaterials& Source);
  void SaveTo(TXBSNode& Node) const;
  // Merges a stored choice into the materials collected from the model.
  void LoadFrom(const TXBSNode& Node);

private:
  std::vector<std::unique_ptr<TDrawingMaterial>> FItems;
};

// Named apart from the kernel's material list: both are linked into one program.
class TDrawingMaterialList {
public:
  TMaterials& AllMaterialList() { return FAll; }
  TMaterials& SelectedMaterialList() { return FSelected; }
  const TMaterials& MaterialList() const { return FOnlySelected ? FSelected : FAll; }
  TMaterials& MaterialList() { return FOnlySelected ? FSelected : FAll; }
  bool OnlySelected() const { return FOnlySelected; }
  // A change carries the user's flags over to the list that becomes current.
  void SetOnlySelected(bool Value);
  void Clear();
  void AddMaterials(const TObject3D* Model, bool ADraftBlockIsBlock);
  void SortLists();

private:
  TMaterials FAll;
  TMaterials FSelected;
  bool FOnlySelected = false;
};
