/*
 * Writes trees of scene objects into XBS nodes and builds them again from such nodes. SaveObj and
 * SaveList call each other down the tree; on the way back LoadObj creates an object, LoadToObj
 * fills it, and LoadList returns to LoadObj for its children. The owner passed down decides who
 * holds a new object: with one it joins that list, without one it comes back detached.
 * FLoadingListItems is set while detached items load, because GetObjectClass cannot tell them from
 * a model root by their owner.
 */
#include "kernel3d/XBS3D.h"

#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/GeometryStore.h"

#include <utility>

TXBS3D::TXBS3D(TDesigner3D* ADS) : FDS(ADS) { SetVersion(FormatVersion); }

TXBS3D::TXBS3D(TDesigner3D* ADS, std::string_view RootName) : TXBSDoc(RootName), FDS(ADS)
{
  SetVersion(FormatVersion);
}

namespace {

// Sets a flag for the time of one reading, on every way out.
class TFlagScope {
public:
  // std::exchange keeps the old value, so an inner scope that ends inside an outer one restores
  // true, not false.
  explicit TFlagScope(bool& Flag) : FFlag(Flag), FOld(std::exchange(Flag, true)) {}
  ~TFlagScope() { FFlag = FOld; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& FFlag;
  bool FOld;
};

}  // namespace

T3DObjectClass TXBS3D::GetObjectClass(TXBSNode* Node, T3DObjectList* Owner)
{
  T3DObjectClass cls = Registered3DClasses().Get3DClass(Node->ReadInteger("Type"));
  // The number is shared by the model root and plain lists; below the root, or as an
  // item of a list of objects, it can only be a list, never a second model.
  if (cls == &TModel3D::ClassInfo && (Owner || FLoadingListItems)) {
    cls = &T3DObjectList::ClassInfo;
  }
  // With FReplaceNonRootLayersOnly set, a layer directly under the designer's model keeps its own
  // class. Without a designer that exception cannot be checked, and the replacement applies to
  // every layer.
  if (cls == &TLayer3D::ClassInfo && FLayerReplacementClass &&
      (!FReplaceNonRootLayersOnly || !FDS || Owner != FDS->Model())) {
    cls = FLayerReplacementClass;
  }
  return cls;
}

void TXBS3D::SaveObj(TObject3D* Obj, TXBSNode* Node)
{
  Node->WriteInteger("Type", Registered3DClasses().GetStreamID(Obj->ClassType()));
  Obj->SaveToXBS(Node);
  if (Obj->IsList()) {
    SaveList(static_cast<T3DObjectList*>(Obj), Node->NodeNew("Objs"));
  }
  AfterSaveObj(Obj, Node);
}

void TXBS3D::SaveList(const T3DObjectList* List, TXBSNode* Parent)
{
  for (int i = 0; i < List->Count(); ++i) {
    SaveObj(List->GetObjectByIndex(i), Parent->NodeNew("Obj"));
  }
}

void TXBS3D::SaveList(const TList3D* List, TXBSNode* Parent)
{
  for (TObject3D* o : *List) {
    SaveObj(o, Parent->NodeNew("Obj"));
  }
}

TObject3D* TXBS3D::LoadObj(TXBSNode* Node, T3DObjectList* Owner)
{
  const int32_t id = Node->ReadInteger("ID");
  // With FRestoreID off, a stored ID of 57 creates the object with 0, yet 57 is still passed to
  // SetOldUID.
  const int32_t uid = FRestoreID ? id : 0;
  T3DObjectClass cls = GetObjectClass(Node, Owner);
  if (Owner) {
    TObject3D* obj = cls->CreateOwnedID(Owner, uid);
    obj->SetOldUID(id);
    return LoadToObj(Node, obj);
  }
  // The pointer holds the detached object until its whole subtree has loaded, so an exception on
  // the way frees it.
  std::unique_ptr<TObject3D> obj = cls->CreateID(FDS, uid);
  obj->SetOldUID(id);
  LoadToObj(Node, obj.get());
  return obj.release();
}

TObject3D* TXBS3D::LoadToObj(TXBSNode* Node, TObject3D* Obj)
{
  Obj->BeginUpdate();
  try {
    Obj->LoadFromXBS(Node);
    if (Obj->IsList()) {
      if (TXBSNode* objs = Node->FindNode("Objs")) {
        LoadList(objs, static_cast<T3DObjectList*>(Obj));
      }
    }
    // Runs after the children are loaded and before the update ends.
    AfterLoadObj(Obj, Node);
  } catch (...) {
    Obj->EndUpdate(true);
    throw;
  }
  Obj->EndUpdate(true);
  return Obj;
}

void TXBS3D::LoadList(TXBSNode* Parent, T3DObjectList* List)
{
  List->BeginUpdate();
  try {
    for (int i = 0; i < Parent->Count(); ++i) {
      try {
        LoadObj(Parent->GetNode(i), List);
      } catch (const E3DUnknownObj& e) {
        // The catch lies inside the loop, so the nodes after an unknown one still load.
        // FUnknownObjInfo keeps the message of the last one skipped.
        if (!FIgnoreUnknownObjects) {
          throw;
        }
        FUnknownObjInfo = e.what();
      }
    }
  } catch (...) {
    List->EndUpdate(true);
    throw;
  }
  List->EndUpdate(true);
}

void TXBS3D::LoadList(TXBSNode* Parent, TList3D* List)
{
  const TFlagScope items(FLoadingListItems);
  for (int i = 0; i < Parent->Count(); ++i) {
    List->Add(LoadObj(Parent->GetNode(i), nullptr));
  }
}

void TXBS3D::SaveListGCS(const TList3D* List, TXBSNode* Parent)
{
  for (TObject3D* o : *List) {
    TXBSNode* node = Parent->NodeNew("Obj");
    SaveObj(o, node);
    if (o->Owner() && !o->Owner()->GetIsDefaultTransform()) {
      WriteMatrixToXBS(*node, "GMatrix", o->GlobalMatrix());
    }
  }
}

void TXBS3D::LoadListGCS(TXBSNode* Parent, TList3D* List)
{
  const TFlagScope items(FLoadingListItems);
  for (int i = 0; i < Parent->Count(); ++i) {
    TXBSNode* node = Parent->GetNode(i);
    std::unique_ptr<TObject3D> obj(LoadObj(node, nullptr));
    // Replaces the placement LoadObj has just read, so it must come after that call.
    if (node->FindNode("GMatrix")) {
      obj->SetLocalMatrix(ReadMatrixFromXBS(node, "GMatrix"));
    }
    List->Add(obj.release());
  }
}
