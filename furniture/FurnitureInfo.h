// Which furniture item to install on panels: a parametric definition or a file with a
// ready fitting or block. Each request produces a fresh copy, placed at the corner where
// two panels meet, on a panel's edge, on a panel face or between two given planes.
// Installation schemes and joints hold these references and install through them.
// Installation schemes and joints keep such references and mount through them.
//
// Ownership of what the mounting returns follows TObject3D::Replace: an item with no
// owner belongs to the caller, who places it in the model; an item taken from a cache
// list keeps the owner of its cache entry.
#pragma once

#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastener.h"
#include "geometry/Vector3D.h"
#include "kernel3d/List3D.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class TDesigner3D;
class TFurnPanel;
class TXBSNode;

// The item cache of furniture installation lives in its own namespace: the fastener
// library's browser has a cache of the same name with nothing in common with this one.
namespace FurnInstall {

// Ready-made items supplied by whoever runs a batch of installations; making an item then
// picks one from here rather than loading or cloning it. Neither list owns what it holds.
class TFastenerCache : public TList3D {
public:
  TFastenerCache() = default;
  ~TFastenerCache();
  TFastenerCache(const TFastenerCache&) = delete;
  TFastenerCache& operator=(const TFastenerCache&) = delete;

  // The first listed object whose name part is MaterialName, moved to the handed-out
  // items; else a clone of the first handed-out item of that name part, given the same
  // owner (the caller owns a clone without owner); else nullptr.
  TObject3D* GetNextFurn(const std::string& MaterialName);
  // Drops Obj from both lists; for an item that is freed while the cache lives.
  void Forget(TObject3D* Obj);
  const TList3D& CloneCache() const { return FCloneCache; }

private:
  TList3D FCloneCache;
};

} // namespace FurnInstall

class TFurnitureInfo {
public:
  // Factory makes the definitions read from the stored forms; it must outlive the
  // reference.
  explicit TFurnitureInfo(TDesigner3D* DS,
                          const TParamFastenerFactory& Factory = TParamFastenerFactory::Builtin());
  TFurnitureInfo(TDesigner3D* DS, const std::string& FileName,
                 const TParamFastenerFactory& Factory = TParamFastenerFactory::Builtin());
  virtual ~TFurnitureInfo();
  TFurnitureInfo(const TFurnitureInfo&) = delete;
  TFurnitureInfo& operator=(const TFurnitureInfo&) = delete;

  TDesigner3D* Designer() const { return FDS; }
  void SetDesigner(TDesigner3D* DS) { FDS = DS; }
  const TParamFastenerFactory& Factory() const { return *FFactory; }

  // Forgets name, file name and definition (the latter is freed); Size and any loaded
  // model are kept.
  void Clear();
  bool Empty() const { return FFileName.empty() && !FParam; }
  bool Exists() const { return !Empty(); }

  // The stored name, else the definition's name.
  std::string GetName() const;
  void SetName(const std::string& Value) { FName = Value; }
  const std::string& FileName() const { return FFileName; }
  // Frees the definition and the loaded model. A different name may load even after
  // an earlier name failed to.
  void SetFileName(const std::string& Value);
  TParamFastener* Params() const { return FParam.get(); }
  // Keeps a copy of Value (nullptr: no definition); the loaded model is freed.
  void SetParams(const TParamFastener* Value);
  FurnInstall::TFastenerCache* CacheFurnitureList() const { return FCacheFurnList; }
  void SetCacheFurnitureList(FurnInstall::TFastenerCache* Value) { FCacheFurnList = Value; }
  const TVector3d& Size() const { return FSize; }
  // False once the file could not be opened or read.
  bool FileExists() const { return FFileExists; }
  // The item loaded from the file, of which the copies are made; nullptr until loaded.
  TObject3D* CacheModel() const { return FCacheModel.get(); }

  // A new reference in the same designer with the same stored data (no cache list).
  std::unique_ptr<TFurnitureInfo> MakeCopy() const;

  // A new item, or nullptr. See the ownership note at the top.
  TObject3D* Make(double Thick1, double Thick2, double HingeOffset);
  // The datum mode of a fitting or a furniture block; fdmNone for anything else.
  static TFastenerDatumMode DatumMode(const TObject3D* Obj);
  // The datum mode of a sample item; fdmNone when none can be made. The sample is
  // never taken from the cache list.
  TFastenerDatumMode FindDatumMode();

  // At the corner of two panels; Panel1Thickness 0 takes Panel1's own thickness.
  virtual TObject3D* Mount(TFurnPanel* Panel1, TFurnPanel* Panel2, const TVector3d& Pos, double Panel1Thickness);
  TObject3D* Mount(TFurnPanel* Panel1, TFurnPanel* Panel2, double X, double Y, double Z)
  {
    return Mount(Panel1, Panel2, TVector3d(X, Y, Z), 0);
  }
  // On an edge face of a panel; MountDir runs along that edge face and must lie along
  // the panel's X or Y axis (any other direction places nothing).
  TObject3D* MountButt(TFurnPanel* Panel, const TVector3d& Pos, const TVector3d& MountDir);
  // On the face of a panel nearer to Pos, turned by Angle degrees about the item's Z.
  virtual TObject3D* Mount1(TFurnPanel* Panel, const TVector3d& Pos, double Angle);
  TObject3D* Mount1(TFurnPanel* Panel, double X, double Y, double Z, double Angle)
  {
    return Mount1(Panel, TVector3d(X, Y, Z), Angle);
  }
  // Between a plane of a first panel and a plane of a second one; no drilling.
  TObject3D* SimplePlaneMount(const TPlane& Plane1, const TPlane& Plane2, const TVector3d& Pos, double P1ZThick,
                              double P2ZThick, double HingeOffset);

  // XML: "Name", a child "Param" with the definition, "File". No size.
  void SaveTo(pugi::xml_node& Node) const;
  void LoadFrom(const pugi::xml_node& Node);
  // XBS: "Name" and "File" (left out when empty), a child "Param", a vector "Size".
  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(TXBSNode* Node);

  // The planes of the faces of two panels that meet on the face line nearest to Pos:
  // FA of Panel1, FB of Panel2. Nothing when Panel1's back face is parallel to Panel2's.
  struct TJointFaces {
    TPlane FA, FB;
  };
  static std::optional<TJointFaces> FindJointFaces(TFurnPanel* Panel1, TFurnPanel* Panel2, const TVector3d& Pos);
  // How far Panel2 reaches over Panel1 at a hinge at Pos, between 0 and Panel1's
  // thickness; 0 when the panels' faces are parallel.
  static double CalcHingeOffset(TFurnPanel* Panel1, TFurnPanel* Panel2, const TVector3d& Pos);
  // The plane through Pos across the edge face on Pos's side of the panel's centre;
  // nothing when MountDir lies along neither the panel's X nor its Y axis.
  static std::optional<TPlane> CalcButtPlane(TFurnPanel* Panel, const TVector3d& Pos, const TVector3d& MountDir);

private:
  struct TFaceLine {
    TVector3d Dir, Point;
    TPlane Face1, Face2;
  };
  static std::optional<TFaceLine> NearestFaceLine(TFurnPanel* Panel1, TFurnPanel* Panel2, const TVector3d& Pos);
  TObject3D* MakeFromFile();
  void LoadCacheModel();
  bool IsHinge() const { return FParam && FParam->FastType() == pftHinge; }
  // The pin's distance from the face when the definition is a pin with one.
  std::optional<double> PinDistance() const;
  // Frees an item that could not be placed (leaving the cache list, when it came from there).
  void Discard(TObject3D* Obj);
  // Runs Place on a made item: placed, it is drilled into the model (with Drill) and
  // built; not placed or throwing, it is discarded (nullptr, or the exception goes on).
  TObject3D* PlaceOrDiscard(TObject3D* Obj, bool Drill, const std::function<bool()>& Place);

  bool MountFaceFace(TObject3D* Obj, const TVector3d& Pos, TFurnPanel* Panel1, TFurnPanel* Panel2);
  bool MountFaceButt(TObject3D* Obj, const TVector3d& Pos, TFurnPanel* Panel1, TFurnPanel* Panel2, double T);
  static bool PlaceFaceButt(TObject3D* Obj, const TVector3d& Pos, const TPlane& PA, const TPlane& PB, double T);
  static bool PlaceFaceEdge(TObject3D* Obj, const TVector3d& Pos, const TPlane& PA, const TPlane& PB, double T);
  static bool PlaceFaceFace(TObject3D* Obj, const TVector3d& Pos, const TPlane& PA, const TPlane& PB, double T);

  TDesigner3D* FDS;
  const TParamFastenerFactory* FFactory;
  std::unique_ptr<TParamFastener> FParam;
  std::string FFileName;
  bool FFileExists = true;
  std::string FName;
  std::unique_ptr<TObject3D> FCacheModel;
  FurnInstall::TFastenerCache* FCacheFurnList = nullptr;
  TVector3d FSize;
};
