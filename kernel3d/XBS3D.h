// An XBS document that saves and loads trees of scene objects: each object node names
// its class by its registered stream number under "Type", holds the object's own keys
// and, for a list, its children under "Objs".
#pragma once

#include "kernel3d/Object3D.h"
#include "persistence/XBSDoc.h"

class T3DObjectList;
class TList3D;

class TXBS3D : public TXBSDoc {
public:
  explicit TXBS3D(TDesigner3D* ADS);
  TXBS3D(TDesigner3D* ADS, std::string_view RootName);

  // Hooks of derived documents: the class to create for a node, and work after each
  // object is saved or loaded.
  virtual T3DObjectClass GetObjectClass(TXBSNode* Node, T3DObjectList* Owner);
  virtual void AfterSaveObj(TObject3D* /*Obj*/, TXBSNode* /*Node*/) {}
  virtual void AfterLoadObj(TObject3D* /*Obj*/, TXBSNode* /*Node*/) {}

  TXBSNode* GetModelNode() { return FindOrCreate("Model"); }
  TXBSNode* ModelNode() { return GetModelNode(); }
  TXBSNode* GetFurnNode() { return FindOrCreate("FurnList"); }
  TXBSNode* FurnNode() { return GetFurnNode(); }

  void SaveObj(TObject3D* Obj, TXBSNode* Node);
  void SaveList(const T3DObjectList* List, TXBSNode* Parent);
  void SaveList(const TList3D* List, TXBSNode* Parent);
  // As SaveList; an object whose owners are placed away from the identity also keeps
  // its global matrix under "GMatrix", so that it can be loaded where it was seen.
  void SaveListGCS(const TList3D* List, TXBSNode* Parent);
  // With an owner the object belongs to it; without, the caller owns the result.
  TObject3D* LoadObj(TXBSNode* Node, T3DObjectList* Owner);
  TObject3D* LoadToObj(TXBSNode* Node, TObject3D* Obj);
  void LoadList(TXBSNode* Parent, T3DObjectList* List);
  // Every node becomes a detached object appended to List; the caller owns them.
  void LoadList(TXBSNode* Parent, TList3D* List);
  // As the previous; an object with "GMatrix" takes it as its own placement.
  void LoadListGCS(TXBSNode* Parent, TList3D* List);

  TDesigner3D* DS() const { return FDS; }
  bool RestoreID() const { return FRestoreID; }
  void SetRestoreID(bool Value) { FRestoreID = Value; }
  bool IgnoreUnknownObjects() const { return FIgnoreUnknownObjects; }
  void SetIgnoreUnknownObjects(bool Value) { FIgnoreUnknownObjects = Value; }
  const std::string& UnknownObjectInfo() const { return FUnknownObjInfo; }
  T3DObjectClass LayerReplacementClass() const { return FLayerReplacementClass; }
  void SetLayerReplacementClass(T3DObjectClass Value) { FLayerReplacementClass = Value; }
  bool ReplaceNonRootLayersOnly() const { return FReplaceNonRootLayersOnly; }
  void SetReplaceNonRootLayersOnly(bool Value) { FReplaceNonRootLayersOnly = Value; }

  static constexpr int32_t FormatVersion = 13;

private:
  TDesigner3D* FDS;
  bool FRestoreID = false;
  bool FIgnoreUnknownObjects = false;
  std::string FUnknownObjInfo;
  T3DObjectClass FLayerReplacementClass = nullptr;
  bool FReplaceNonRootLayersOnly = false;
  // While the items of a plain object list load: none of them is a model root.
  bool FLoadingListItems = false;
};
