// The operations of the undo history, one per kind of model edit. Each captures what
// it needs to put the model back when it is created and swaps that state with the
// model's on every undo and redo, so that each application leaves in it what the next
// one needs. Objects are named by identity, never by pointer: an object re-created
// from saved data gets its old identity back, and the operations find it again.
#pragma once

#include "geometry/Vector3D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/ObjectProperty.h"
#include "kernel3d/UIDGenerator.h"

#include <memory>
#include <string>
#include <vector>

class TXBSNode;
class TMaterial;
class TOperationList;
class TUndo3D;
class TDesigner3D;

KD_DECLARE_EXCEPTION(EUndoError, Exception);

class TCustomOperation {
public:
  // The history is an undo history of a designer (TUndo3D) for every class but the
  // undo marker, which any operation list may hold.
  explicit TCustomOperation(TOperationList* AOwner);
  TCustomOperation(const TCustomOperation&) = delete;
  TCustomOperation& operator=(const TCustomOperation&) = delete;
  // Releases the data node from the history's document.
  virtual ~TCustomOperation();

  // A new operation of the class stored under "T" in Node, read from it; a "T" outside
  // the stream table raises EListError.
  static std::unique_ptr<TCustomOperation> CreateFrom(TUndo3D* AOwner, TXBSNode* Node);
  // Writes "T" and the operation's keys; a class outside the stream table raises
  // EUndoError.
  void SaveWithType(TXBSNode* Node) const;

  void Undo();
  void Redo();

  virtual void SaveToNode(TXBSNode* Node) const;
  virtual void LoadFromNode(TXBSNode* Node);
  virtual bool IsObjChanged(int32_t /*Obj*/) const { return false; }
  virtual bool StructureChanged() const { return false; }

  TOperationList* List() const { return FOwner; }
  // The undo history; null when the operation belongs to a plain operation list.
  TUndo3D* Owner() const;
  TDesigner3D* DS() const;
  bool Made() const { return FMade; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  const std::string& Note() const { return FNote; }
  void SetNote(const std::string& Value) { FNote = Value; }

  // The saved data: a child "Data" of the history's "OpData" node.
  TXBSNode* NewDataNode();
  TXBSNode* GetDataNode();
  bool HasData() const { return FDataNode != nullptr; }
  // Frees the present data node and takes Node (or none).
  void SetDataNode(TXBSNode* Node);

protected:
  virtual void DoUndo() = 0;
  virtual void DoRedo() = 0;
  TUndo3D* RequireOwner() const;

private:
  TOperationList* FOwner;
  bool FMade = true;
  std::string FName, FNote;
  TXBSNode* FDataNode = nullptr;
};

// An operation on one scene object.
class TObjectOperation : public TCustomOperation {
public:
  explicit TObjectOperation(TOperationList* AOwner);

  TObject3D* Obj() const { return FObj.GetObj(); }
  int32_t ObjID() const { return FObj.FUID; }
  // Stores the object's identity; descendants capture its state here.
  virtual void SetObj(TObject3D* Value);

  void SaveToNode(TXBSNode* Node) const override;
  void LoadFromNode(TXBSNode* Node) override;
  bool IsObjChanged(int32_t AObj) const override { return FObj.FUID > 0 && FObj.FUID == AObj; }

protected:
  TObject3DID FObj;
};

class TObjectTransform : public TObjectOperation {
public:
  using TObjectOperation::TObjectOperation;
  void SetObj(TObject3D* Value) override;
  void SaveToNode(TXBSNode* Node) const override;
  void LoadFromNode(TXBSNode* Node) override;
  const TVector3d& Pos() const { return FPos; }
  const TQuaternion& Rot() const { return FRot; }

protected:
  void DoUndo() override { Swap(); }
  void DoRedo() override { Swap(); }

private:
  void Swap();
  TVector3d FPos;
  TQuaternion FRot = IdentityQuaternion;
};

class TObjectRename : public TObjectOperation {
public:
  using TObjectOperation::TObjectOperation;
  void SetObj(TObject3D* Value) override;
  void SaveToNode(TXBSNode* Node) const override;
  void LoadFromNode(TXBSNode* Node) override;
  // The object's other name.
  const std::string& StoredName() const { return FObjName; }

protected:
  void DoUndo() override { Swap(); }
  void DoRedo() override { Swap(); }

private:
  void Swap();
  std::string FObjName;
};

class TObjectChange : public TObjectOperation {
public:
  using TObjectOperation::TObjectOperation;
  void SetObj(TObject3D* Value) override;
  void SaveToNode(TXBSNode* Node) const override;
  void LoadFromNode(TXBSNode* Node) override;
  bool StructureChanged() const override;
  bool Recursive() const { return FRecursive; }
  void SetRecursive(bool Value) { FRecursive = Value; }

protected:
  void DoUndo() override { Swap(); }
  void DoRedo() override { Swap(); }

private:
  void Swap();
  bool FRecursive = false;
};

class TObjectParamChange : public TObjectOperation {
public:
  using TObjectOperation::TObjectOperation;
  void SetObj(TObject3D* Value) override;

protected:
  void DoUndo() override { Swap(); }
  void DoRedo() override { Swap(); }

private:
  void Swap();
};

class TObjectOwnerChange : public TObjectOperation {
public:
  explicit TObjectOwnerChange(TOperationList* AOwner);
  void SetObj(TObject3D* Value) override;
  void SaveToNode(TXBSNode* Node) const override;
  void LoadFromNode(TXBSNode* Node) override;
  bool StructureChanged() const override { return true; }

protected:
  void DoUndo() override { Swap(); }
  void DoRedo() override { Swap(); }

private:
  void Swap();
  TObject3DID FOwnerID;
  int32_t FObjIndex = 0;
};

class TObjectAddDelete : public TObjectOperation {
public:
  explicit TObjectAddDelete(TOperationList* AOwner);
  void SetObj(TObject3D* Value) override;
  void SaveToNode(TXBSNode* Node) const override;
  void LoadFromNode(TXBSNode* Node) override;
  bool StructureChanged() const override { return true; }

protected:
  // The object with its subtree into the data node.
  void Store();
  // The object re-created from the data node at its recorded place.
  void Restore();
  // Store, then free the object.
  void StoreAndFree();

private:
  TObject3DID FObjOwner;
  int32_t FObjIndex = 0;
};

class TObjectAdd : public TObjectAddDelete {
public:
  using TObjectAddDelete::TObjectAddDelete;

protected:
  void DoUndo() override { StoreAndFree(); }
  void DoRedo() override { Restore(); }
};

class TObjectDelete : public TObjectAddDelete {
public:
  using TObjectAddDelete::TObjectAddDelete;
  void SetObj(TObject3D* Value) override;

protected:
  void DoUndo() override { Restore(); }
  void DoRedo() override { StoreAndFree(); }
};

enum TObjectBuildMode { obmUndo, obmRedo, obmAlways };

class TObjectBuild : public TObjectOperation {
public:
  using TObjectOperation::TObjectOperation;
  void SaveToNode(TXBSNode* Node) const override;
  void LoadFromNode(TXBSNode* Node) override;
  TObjectBuildMode Mode() const { return FMode; }
  void SetMode(TObjectBuildMode Value) { FMode = Value; }

protected:
  void DoUndo() override;
  void DoRedo() override;

private:
  TObjectBuildMode FMode = obmUndo;
};

// The marker recorded when a new edit arrives while Depth operations are undone: its
// undo redoes them, its redo undoes them again.
class TUndoOperation : public TObjectOperation {
public:
  using TObjectOperation::TObjectOperation;
  void SaveToNode(TXBSNode* Node) const override;
  void LoadFromNode(TXBSNode* Node) override;
  int32_t Depth() const { return FDepth; }
  void SetDepth(int32_t Value) { FDepth = Value; }

protected:
  void DoUndo() override;
  void DoRedo() override;

private:
  int32_t FDepth = 0;
};

class TMaterialChange : public TCustomOperation {
public:
  explicit TMaterialChange(TOperationList* AOwner);
  ~TMaterialChange() override;
  const TMaterial& Material() const { return *FMaterial; }
  // Copies the material's name and settings.
  void SetMaterial(const TMaterial& Mt);
  void SaveToNode(TXBSNode* Node) const override;
  void LoadFromNode(TXBSNode* Node) override;

protected:
  void DoUndo() override { Swap(); }
  void DoRedo() override { Swap(); }

private:
  void Swap();
  std::unique_ptr<TMaterial> FMaterial;
};

class TPropertyChange : public TCustomOperation {
public:
  explicit TPropertyChange(TOperationList* AOwner);
  TObjectPropertyClass PropClass() const { return FPropClass; }
  void SetPropClass(TObjectPropertyClass Value) { FPropClass = Value; }
  const TVariant& PropData() const { return FPropData; }
  void SetPropData(const TVariant& Value) { FPropData = Value; }
  int ObjCount() const { return FObjs.Count(); }
  int32_t ObjID(int Index) const { return FObjs.GetIDs(Index); }
  const TVariant& StoredValue(int Index) const { return FProps.at(static_cast<size_t>(Index)); }
  // Class, extra data, objects and their present values from a property.
  void SetProp(TObjectProperty* Prop);
  void AddPair(TObject3D* Obj, const TVariant& OldValue);
  bool IsObjChanged(int32_t Obj) const override { return FObjs.IndexOf(Obj) >= 0; }
  bool IsValidObjects() const;
  void SaveToNode(TXBSNode* Node) const override;
  void LoadFromNode(TXBSNode* Node) override;

protected:
  void DoUndo() override { Swap(); }
  void DoRedo() override { Swap(); }

private:
  void Swap();
  TObjectPropertyClass FPropClass = nullptr;
  TVariant FPropData;
  TUIDList FObjs;
  std::vector<TVariant> FProps;
};

class TMultipleOperation : public TCustomOperation {
public:
  explicit TMultipleOperation(TOperationList* AOwner);
  ~TMultipleOperation() override;
  void AddOp(std::unique_ptr<TCustomOperation> Op);
  int OpCount() const { return static_cast<int>(FOpList.size()); }
  TCustomOperation* GetOpers(int Index) const { return FOpList.at(static_cast<size_t>(Index)).get(); }
  // Undoes everything recorded (last first) and drops it; the operation stays open.
  void Revert();
  bool IsObjChanged(int32_t Obj) const override;
  bool StructureChanged() const override;
  void SaveToNode(TXBSNode* Node) const override;
  void LoadFromNode(TXBSNode* Node) override;
  int32_t LastUID() const { return FLastUID; }
  void SetLastUID(int32_t Value) { FLastUID = Value; }

protected:
  void DoUndo() override;
  void DoRedo() override;

private:
  int32_t FLastUID = 0;
  std::vector<std::unique_ptr<TCustomOperation>> FOpList;
};

// Number of classes in the stream table; "T" runs from 1 to it.
inline constexpr int UndoStreamClassCount = 12;
// The stream table position of the operation's class (1-based), 0 when it has none.
int UndoStreamIndex(const TCustomOperation& Op);
