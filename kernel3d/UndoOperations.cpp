/*
 * Implements the single steps of the edit history, each able to take one edit back and make it
 * again. Many of them hold one state and exchange it with the model's, so a second exchange
 * reverses the first; adding and deleting instead turn an object into saved data and back. Objects
 * are referred to by identity and looked up when a step runs, and a step whose object is gone does
 * nothing. Larger states live in data nodes of the history's document, owned by the operation. For
 * storage each operation writes a type number and then its own fields, which a factory table turns
 * back into the right class.
 */
#include "kernel3d/UndoOperations.h"

#include "geometry/ListError.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Undo3D.h"
#include "persistence/XBSNode.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>
#include <typeinfo>
#include <utility>

namespace {

// Ties a class to its factory: writing searches by type, reading goes by position. Positions are
// part of the stored format (TObjectTransform is 1, TMultipleOperation 8), so reordering the table
// would make existing histories load as other classes.
struct TStreamEntry {
  const std::type_info* Type;
  std::unique_ptr<TCustomOperation> (*Create)(TOperationList* Owner);
};

// Gives the constructors one common function type for the table. A class listed there must be
// constructible from the list alone; its fields come from LoadFromNode.
template <class T>
std::unique_ptr<TCustomOperation> MakeOperation(TOperationList* Owner)
{
  return std::make_unique<T>(Owner);
}

// The position of a class, counted from 1, is the "T" of a stored operation.
const TStreamEntry StreamTable[UndoStreamClassCount] = {
    {&typeid(TObjectTransform), MakeOperation<TObjectTransform>},
    {&typeid(TObjectRename), MakeOperation<TObjectRename>},
    {&typeid(TObjectChange), MakeOperation<TObjectChange>},
    {&typeid(TObjectOwnerChange), MakeOperation<TObjectOwnerChange>},
    {&typeid(TObjectAdd), MakeOperation<TObjectAdd>},
    {&typeid(TObjectDelete), MakeOperation<TObjectDelete>},
    {&typeid(TObjectBuild), MakeOperation<TObjectBuild>},
    {&typeid(TMultipleOperation), MakeOperation<TMultipleOperation>},
    {&typeid(TPropertyChange), MakeOperation<TPropertyChange>},
    {&typeid(TUndoOperation), MakeOperation<TUndoOperation>},
    {&typeid(TMaterialChange), MakeOperation<TMaterialChange>},
    {&typeid(TObjectParamChange), MakeOperation<TObjectParamChange>},
};

TUIDGenerator* GeneratorOf(TOperationList* Owner)
{
  // For a plain TOperationList there is no generator, and references made with a null one resolve
  // to no object.
  auto* undo = dynamic_cast<TUndo3D*>(Owner);
  return undo && undo->DS() ? undo->DS()->UIDGen() : nullptr;
}

// A fresh data node that is dropped again when the swap that fills it fails.
class TNewDataNode {
public:
  explicit TNewDataNode(TCustomOperation* Op) : FNode(Op->NewDataNode()) {}
  // Runs on exceptions too, so a failed swap leaves no stray node in the document and the
  // operation keeps its former data. After Release() there is nothing to delete.
  ~TNewDataNode()
  {
    if (FNode) {
      FNode->Delete();
    }
  }
  TXBSNode* Get() const { return FNode; }
  TXBSNode* Release() { return std::exchange(FNode, nullptr); }

private:
  TXBSNode* FNode;
};

} // namespace

int UndoStreamIndex(const TCustomOperation& Op)
{
  for (int i = 0; i < UndoStreamClassCount; ++i) {
    // typeid of the reference gives the dynamic class, and the match is exact: a class derived
    // from a listed one but not listed itself gives 0.
    if (*StreamTable[i].Type == typeid(Op)) {
      return i + 1;
    }
  }
  return 0;
}

// --- TCustomOperation ---------------------------------------------------------------

TCustomOperation::TCustomOperation(TOperationList* AOwner) : FOwner(AOwner) {}

TCustomOperation::~TCustomOperation()
{
  // The node belongs to this operation though it sits in the shared document, so the document has
  // to outlive the operation.
  if (FDataNode) {
    FDataNode->Delete();
  }
}

TUndo3D* TCustomOperation::Owner() const { return dynamic_cast<TUndo3D*>(FOwner); }

TDesigner3D* TCustomOperation::DS() const
{
  TUndo3D* u = Owner();
  return u ? u->DS() : nullptr;
}

TUndo3D* TCustomOperation::RequireOwner() const
{
  TUndo3D* u = Owner();
  if (!u || !u->DS()) {
    // This is the exception type that Undo(Count) and Redo(Count) catch, so during a step it ends
    // the run instead of reaching the caller.
    throw EUndoError("The operation belongs to no model history");
  }
  return u;
}

std::unique_ptr<TCustomOperation> TCustomOperation::CreateFrom(TUndo3D* AOwner, TXBSNode* Node)
{
  const int32_t t = Node->ReadInteger("T");
  // Valid numbers run from 1 to UndoStreamClassCount. The error reports the zero-based position,
  // widened first because subtracting 1 from the smallest 32-bit value would overflow.
  if (t < 1 || t > UndoStreamClassCount) {
    RaiseListIndexError(static_cast<long long>(t) - 1);
  }
  std::unique_ptr<TCustomOperation> op = StreamTable[t - 1].Create(AOwner);
  op->LoadFromNode(Node);
  return op;
}

void TCustomOperation::SaveWithType(TXBSNode* Node) const
{
  // Looked up before anything is written, so an unlisted class leaves the node untouched.
  const int t = UndoStreamIndex(*this);
  if (t == 0) {
    throw EUndoError(TranslateText("Can not find undo operation"));
  }
  Node->WriteInteger("T", t);
  SaveToNode(Node);
}

void TCustomOperation::Undo()
{
  // The flag follows the work: if DoUndo throws, the operation still counts as made. Redo()
  // mirrors this.
  DoUndo();
  FMade = false;
}

void TCustomOperation::Redo()
{
  DoRedo();
  FMade = true;
}

void TCustomOperation::SaveToNode(TXBSNode* Node) const
{
  Node->WriteBool("Made", FMade);
  Node->WriteString("Name", FName);
  Node->WriteString("Note", FNote);
  if (FDataNode) {
    Node->NodeNew("Data")->Assign(*FDataNode);
  }
}

void TCustomOperation::LoadFromNode(TXBSNode* Node)
{
  FMade = Node->ReadBool("Made");
  FName = Node->ReadString("Name");
  FNote = Node->ReadString("Note");
  if (TXBSNode* data = Node->FindNode("Data")) {
    // The saved data is copied into the history's own document, so the operation does not depend
    // on the file's nodes after loading. The guard drops the copy if a step before Release()
    // throws.
    TNewDataNode n(this);
    n.Get()->Assign(*data);
    n.Get()->SetName("Data");
    SetDataNode(n.Release());
  }
}

// These nodes share one name under the same parent; an operation finds its own by pointer, never
// by name.
TXBSNode* TCustomOperation::NewDataNode() { return RequireOwner()->OpNode()->NodeNew("Data"); }

TXBSNode* TCustomOperation::GetDataNode()
{
  // Creates the node on first use, so calling this to find out whether data exists would itself
  // make some; HasData() is for that question.
  if (!FDataNode) {
    FDataNode = NewDataNode();
  }
  return FDataNode;
}

void TCustomOperation::SetDataNode(TXBSNode* Node)
{
  // Takes over Node and deletes the one held before, which makes earlier pointers to the old node
  // invalid. Passing the current node again keeps it, and null just drops the data.
  if (FDataNode && FDataNode != Node) {
    FDataNode->Delete();
  }
  FDataNode = Node;
}

// --- TObjectOperation ---------------------------------------------------------------

TObjectOperation::TObjectOperation(TOperationList* AOwner) : TCustomOperation(AOwner), FObj(GeneratorOf(AOwner)) {}

// Identity 0 stands for no object. The generator stays the one given by the constructor.
void TObjectOperation::SetObj(TObject3D* Value) { FObj.FUID = Value ? Value->UID() : 0; }

void TObjectOperation::SaveToNode(TXBSNode* Node) const
{
  TCustomOperation::SaveToNode(Node);
  Node->WriteInteger("Obj", FObj.FUID);
}

void TObjectOperation::LoadFromNode(TXBSNode* Node)
{
  TCustomOperation::LoadFromNode(Node);
  FObj.FUID = Node->ReadInteger("Obj");
}

// --- TObjectTransform ---------------------------------------------------------------

void TObjectTransform::SetObj(TObject3D* Value)
{
  TObjectOperation::SetObj(Value);
  if (Value) {
    FPos = Value->Position();
    FRot = Value->Rotation();
  }
}

void TObjectTransform::Swap()
{
  TObject3D* obj = Obj();
  if (!obj) {
    return;
  }
  // Both values are copied before the object is touched, because they become the state held for
  // the opposite step.
  const TVector3d pos = obj->Position();
  const TQuaternion rot = obj->Rotation();
  if (FPos.x == 0 && FPos.y == 0 && FPos.z == 0 && FRot.ImagPart.x == 0 && FRot.ImagPart.y == 0 &&
      FRot.ImagPart.z == 0 && FRot.RealPart == 1) {
    // The identity placement goes back as the default one, as the object had it
    // before it was first moved (it is stored the same way).
    obj->SetDefaultTransform();
  } else {
    obj->SetPosition(FPos);
    obj->SetRotation(FRot);
  }
  FPos = pos;
  FRot = rot;
  obj->NotifyChanges();
}

void TObjectTransform::SaveToNode(TXBSNode* Node) const
{
  TObjectOperation::SaveToNode(Node);
  Node->WriteFloat("X", FPos.x);
  Node->WriteFloat("Y", FPos.y);
  Node->WriteFloat("Z", FPos.z);
  TVector3d axis;
  double angle = 0;
  QuaternionToAxisAngle(FRot, axis, angle);
  // Angles are radians in memory and degrees in the file: a quarter turn about Z is written as
  // axis (0, 0, 1) and Ang 90. A practically zero turn has no meaningful axis and is left out.
  if (std::fabs(angle) > 1e-10) {
    Node->WriteFloat("Rx", axis.x);
    Node->WriteFloat("Ry", axis.y);
    Node->WriteFloat("Rz", axis.z);
    Node->WriteFloat("Ang", angle * 180 / std::numbers::pi);
  }
}

void TObjectTransform::LoadFromNode(TXBSNode* Node)
{
  TObjectOperation::LoadFromNode(Node);
  FPos = {Node->ReadFloat("X"), Node->ReadFloat("Y"), Node->ReadFloat("Z")};
  TVector3d axis{Node->ReadFloat("Rx"), Node->ReadFloat("Ry"), Node->ReadFloat("Rz")};
  const double angle = Node->ReadFloat("Ang");
  // Guards Normalize() against an axis of no length, which also covers a rotation that was not
  // written. A usable axis need not be of unit length: (0, 0, 2) with Ang 90 becomes (0, 0, 1) and
  // pi/2.
  if (std::fabs(axis.x) <= 0.001 && std::fabs(axis.y) <= 0.001 && std::fabs(axis.z) <= 0.001) {
    FRot = IdentityQuaternion;
  } else {
    axis.Normalize();
    FRot = AxisAngleToQuaternion(axis, angle * std::numbers::pi / 180);
  }
}

// --- TObjectRename ------------------------------------------------------------------

void TObjectRename::SetObj(TObject3D* Value)
{
  TObjectOperation::SetObj(Value);
  if (Value) {
    FObjName = Value->Name();
  }
}

void TObjectRename::Swap()
{
  TObject3D* obj = Obj();
  if (!obj) {
    return;
  }
  std::string name = obj->Name();
  obj->SetName(FObjName);
  FObjName = std::move(name);
}

void TObjectRename::SaveToNode(TXBSNode* Node) const
{
  // Two keys of the same name: the caption (written by the base, before "Obj") and the
  // object's stored name (after "Obj").
  TObjectOperation::SaveToNode(Node);
  Node->WriteString("Name", FObjName);
}

void TObjectRename::LoadFromNode(TXBSNode* Node)
{
  // The base reads a "Name" as the caption without telling the two apart, so the caption is set
  // again at the end.
  TObjectOperation::LoadFromNode(Node);
  // Which "Name" is which: the caption is written before "Obj" and the stored name
  // after it, so a "Name" that follows "Obj" is the stored name and one that precedes
  // it the caption. Without "Obj" (an operation on no object) two names are the
  // caption and then the stored name, and a single one is the caption: such an
  // operation renames nothing, so the caption is the only name that matters.
  int objPos = -1;
  std::vector<int> names;
  for (int i = 0; i < Node->Count(); ++i) {
    const std::string& n = Node->GetNode(i)->NameRef();
    if (n == "Obj" && objPos < 0) {
      objPos = i;
    } else if (n == "Name") {
      names.push_back(i);
    }
  }
  std::string caption, stored;
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string value = Node->GetNode(names[k])->GetAsString();
    bool isStored;
    if (objPos >= 0) {
      // For children Made, Name, Note, Obj, Name, objPos is 3 and names holds 1 and 4: child 1 is
      // the caption and child 4 the stored name. Without "Obj" the same two names are told apart
      // by order, the last being the stored one.
      isStored = names[k] > objPos;
    } else {
      isStored = names.size() >= 2 && k == names.size() - 1;
    }
    (isStored ? stored : caption) = value;
  }
  SetName(caption);
  FObjName = stored;
}

// --- TObjectChange ------------------------------------------------------------------

void TObjectChange::SetObj(TObject3D* Value)
{
  TObjectOperation::SetObj(Value);
  // With no data yet, this first swap just takes the snapshot and leaves the object as it is.
  // Later swaps exchange the snapshot with the object's state.
  Swap();
}

void TObjectChange::Swap()
{
  TObject3D* obj = Obj();
  if (!obj) {
    return;
  }
  TXBS3D* doc = RequireOwner()->XBSDoc();
  // The present state is saved before the old one is loaded, since loading overwrites it. The new
  // node replaces the old one at the very end, because the old one is still being read until then.
  TNewDataNode n(this);
  if (FRecursive) {
    doc->SaveObj(obj, n.Get());
  } else {
    obj->SaveToXBS(n.Get());
  }
  if (HasData()) {
    TXBSNode* old = GetDataNode();
    if (FRecursive) {
      // The saved children are re-created from the data, so the present ones must go first or both
      // sets would end up in the list.
      if (obj->IsList()) {
        obj->AsList()->Clear();
      }
      doc->LoadToObj(old, obj);
    } else {
      obj->LoadFromXBS(old);
    }
    obj->FullBuild();
  }
  SetDataNode(n.Release());
}

bool TObjectChange::StructureChanged() const
{
  // A recursive swap on a list replaces its children, whereas a plain one loads the object's own
  // fields. An object that no longer exists counts as unchanged.
  if (!FRecursive) {
    return false;
  }
  TObject3D* obj = Obj();
  return obj && obj->IsList();
}

void TObjectChange::SaveToNode(TXBSNode* Node) const
{
  TObjectOperation::SaveToNode(Node);
  Node->WriteBool("Recurse", FRecursive);
}

void TObjectChange::LoadFromNode(TXBSNode* Node)
{
  TObjectOperation::LoadFromNode(Node);
  // Has to be restored with the data, as it decides which of the two loaders can read the
  // snapshot.
  FRecursive = Node->ReadBool("Recurse");
}

// --- TObjectParamChange -------------------------------------------------------------

void TObjectParamChange::SetObj(TObject3D* Value)
{
  TObjectOperation::SetObj(Value);
  Swap();
}

void TObjectParamChange::Swap()
{
  TObject3D* obj = Obj();
  if (!obj) {
    return;
  }
  TNewDataNode n(this);
  // An object without parameters leaves the data node empty; on the next swap FindNode finds no
  // "Params" and SetParams receives a null pointer.
  if (obj->GetHasParams()) {
    TXBSNode* p = n.Get()->NodeNew("Params");
    p->Assign(*obj->GetParams());
    p->SetName("Params");
  }
  if (HasData()) {
    obj->SetParams(GetDataNode()->FindNode("Params"));
  }
  SetDataNode(n.Release());
}

// --- TObjectOwnerChange -------------------------------------------------------------

TObjectOwnerChange::TObjectOwnerChange(TOperationList* AOwner) : TObjectOperation(AOwner), FOwnerID(GeneratorOf(AOwner))
{
}

void TObjectOwnerChange::SetObj(TObject3D* Value)
{
  TObjectOperation::SetObj(Value);
  if (Value) {
    // Taken before the move, so these are the old owner and the old position. An object without an
    // owner gets 0, for which Swap finds no target.
    FOwnerID.FUID = Value->Owner() ? Value->Owner()->UID() : 0;
    FObjIndex = Value->GetOwnerIndex();
  }
}

void TObjectOwnerChange::Swap()
{
  TObject3D* obj = Obj();
  if (!obj || !obj->Owner()) {
    return;
  }
  TObject3D* target = FOwnerID.GetObj();
  if (!target) {
    return;
  }
  T3DObjectList* newOwner = target->AsList();
  T3DObjectList* prev = obj->Owner();
  // Must be read before SetOwner takes the object out of the list. If an object moved from
  // position 2 of list 10 to position 0 of list 20, the swap returns it to 10 at 2 and then holds
  // 20 and 0 for the redo.
  const int prevIndex = prev->IndexOf(obj);
  obj->SetOwner(newOwner);
  newOwner->ChangeObjectIndex(obj, FObjIndex);
  FOwnerID.FUID = prev->UID();
  FObjIndex = prevIndex;
  if (prev->IsPartOfCSG()) {
    obj->FullBuild();
    prev->FullBuild();
  } else {
    newOwner->BuildIfCSG();
  }
}

void TObjectOwnerChange::SaveToNode(TXBSNode* Node) const
{
  TObjectOperation::SaveToNode(Node);
  Node->WriteInteger("Owner", FOwnerID.FUID);
  Node->WriteInteger("Index", FObjIndex);
}

void TObjectOwnerChange::LoadFromNode(TXBSNode* Node)
{
  TObjectOperation::LoadFromNode(Node);
  FOwnerID.FUID = Node->ReadInteger("Owner");
  FObjIndex = Node->ReadInteger("Index");
}

// --- TObjectAddDelete ---------------------------------------------------------------

TObjectAddDelete::TObjectAddDelete(TOperationList* AOwner) : TObjectOperation(AOwner), FObjOwner(GeneratorOf(AOwner)) {}

void TObjectAddDelete::SetObj(TObject3D* Value)
{
  TObjectOperation::SetObj(Value);
  if (Value) {
    FObjIndex = Value->GetOwnerIndex();
    FObjOwner.FUID = Value->Owner() ? Value->Owner()->UID() : 0;
  }
}

void TObjectAddDelete::Store()
{
  TObject3D* obj = Obj();
  if (!obj) {
    return;
  }
  TXBSNode* data = GetDataNode();
  // Emptied first, so that storing again replaces the earlier copy instead of adding to it.
  data->Clear();
  RequireOwner()->XBSDoc()->SaveObj(obj, data);
}

void TObjectAddDelete::Restore()
{
  // Without stored data there is nothing to re-create. As the data is dropped after a successful
  // load, a second Restore() with no Store() between them does not produce a duplicate.
  if (!HasData() || GetDataNode()->Count() == 0) {
    return;
  }
  TUndo3D* undo = RequireOwner();
  std::unique_ptr<TObject3D> obj(undo->XBSDoc()->LoadObj(GetDataNode(), nullptr));
  // The reference follows the re-created object, so that the opposite step can find it again.
  FObj.FUID = obj->UID();
  SetDataNode(nullptr);
  TObject3D* target = FObjOwner.GetObj();
  // The recorded owner may be gone or may not be a list. The object then goes to the active root,
  // or to the model if there is none, rather than being lost.
  T3DObjectList* owner = target && target->IsList() ? target->AsList() : undo->DS()->ActiveRoot();
  if (!owner) {
    owner = undo->DS()->Model();
  }
  TObject3D* p = owner->Add(std::move(obj));
  // Add is given no position, so the object is moved to its recorded place afterwards.
  owner->ChangeObjectIndex(p, FObjIndex);
  p->FullBuild();
}

void TObjectAddDelete::StoreAndFree()
{
  TObject3D* obj = Obj();
  if (!obj) {
    return;
  }
  // Stored before freeing, so if storing throws, the object is still in the model.
  Store();
  obj->Free();
}

void TObjectAddDelete::SaveToNode(TXBSNode* Node) const
{
  TObjectOperation::SaveToNode(Node);
  Node->WriteInteger("Owner", FObjOwner.FUID);
  Node->WriteInteger("Index", FObjIndex);
}

void TObjectAddDelete::LoadFromNode(TXBSNode* Node)
{
  TObjectOperation::LoadFromNode(Node);
  FObjOwner.FUID = Node->ReadInteger("Owner");
  FObjIndex = Node->ReadInteger("Index");
}

void TObjectDelete::SetObj(TObject3D* Value)
{
  TObjectAddDelete::SetObj(Value);
  // Saves the object at recording time, because the caller frees it right afterwards. With a null
  // object nothing is stored.
  Store();
}

// --- TObjectBuild -------------------------------------------------------------------

void TObjectBuild::DoUndo()
{
  // Holds no state of its own; it rebuilds the object at its place among other steps. As a
  // compound is undone newest first, a build recorded at its start runs last on undo, when the
  // other changes have been taken back.
  if (FMode == obmUndo || FMode == obmAlways) {
    if (TObject3D* obj = Obj()) {
      obj->FullBuild();
    }
  }
}

void TObjectBuild::DoRedo()
{
  if (FMode == obmRedo || FMode == obmAlways) {
    if (TObject3D* obj = Obj()) {
      obj->FullBuild();
    }
  }
}

void TObjectBuild::SaveToNode(TXBSNode* Node) const
{
  TObjectOperation::SaveToNode(Node);
  Node->WriteInteger("Time", static_cast<int32_t>(FMode));
}

void TObjectBuild::LoadFromNode(TXBSNode* Node)
{
  TObjectOperation::LoadFromNode(Node);
  const int32_t mode = Node->ReadInteger("Time");
  // A stored value outside the known modes falls back to obmUndo, so the cast cannot yield a mode
  // that does not exist.
  FMode = (mode >= obmUndo && mode <= obmAlways) ? static_cast<TObjectBuildMode>(mode) : obmUndo;
}

// --- TUndoOperation -----------------------------------------------------------------

void TUndoOperation::DoUndo()
{
  TOperationList* list = List();
  // While a step is undone the index is one past it. For a marker at position 5 with depth 2, a is
  // 6 and operations 3 and 4 are redone in that order.
  const int a = list->ActiveIndex();
  // Trimming can drop the oldest entries a marker covers. At position 1 with depth 2 this gives 2
  // - 1 - 2 = -1, and the step is refused before anything runs.
  if (a - 1 - FDepth < 0) {
    throw EUndoError(TranslateText("Невозможно отменить операцию"));
  }
  try {
    for (int i = a - 1 - FDepth; i <= a - 2; ++i) {
      // A covered entry may itself be a marker that reads the active index, so the index must
      // stand where an ordinary redo of entry i would find it. It is put back afterwards, also on
      // failure, because the calling step moves it.
      list->SetActiveIndexRaw(i);
      list->GetUndoOp(i)->Redo();
    }
  } catch (...) {
    list->SetActiveIndexRaw(a);
    throw;
  }
  list->SetActiveIndexRaw(a);
}

void TUndoOperation::DoRedo()
{
  TOperationList* list = List();
  // While a step is redone the index is the step's own position. For the marker at 5 with depth 2,
  // operations 4 and 3 are undone, newest first.
  const int a = list->ActiveIndex();
  if (a - FDepth < 0) {
    throw EUndoError(TranslateText("Невозможно повторить операцию"));
  }
  try {
    for (int i = a - 1; i >= a - FDepth; --i) {
      // An ordinary undo of entry i runs with the index at i + 1, which a nested marker depends
      // on.
      list->SetActiveIndexRaw(i + 1);
      list->GetUndoOp(i)->Undo();
    }
  } catch (...) {
    list->SetActiveIndexRaw(a);
    throw;
  }
  list->SetActiveIndexRaw(a);
}

void TUndoOperation::SaveToNode(TXBSNode* Node) const
{
  TObjectOperation::SaveToNode(Node);
  Node->WriteInteger("Depth", FDepth);
}

void TUndoOperation::LoadFromNode(TXBSNode* Node)
{
  TObjectOperation::LoadFromNode(Node);
  FDepth = Node->ReadInteger("Depth");
}

// --- TMaterialChange ----------------------------------------------------------------

TMaterialChange::TMaterialChange(TOperationList* AOwner)
    : TCustomOperation(AOwner), FMaterial(std::make_unique<TMaterial>(std::string()))
{
}

TMaterialChange::~TMaterialChange() = default;

void TMaterialChange::SetMaterial(const TMaterial& Mt)
{
  // Keeps a copy of its own, so later edits to the caller's material do not alter the recorded
  // state.
  FMaterial = std::make_unique<TMaterial>(Mt.MaterialName());
  FMaterial->Assign(Mt);
}

void TMaterialChange::Swap()
{
  TDesigner3D* ds = DS();
  if (!ds) {
    return;
  }
  TMaterial* mt = ds->MtList()->AddMaterial(FMaterial->MaterialName());
  // A temporary copy is needed because both sides of the exchange are overwritten. The material is
  // found by name, not by a kept pointer.
  TMaterial tmp(mt->MaterialName());
  tmp.Assign(*mt);
  mt->Assign(*FMaterial);
  FMaterial->Assign(tmp);
}

void TMaterialChange::SaveToNode(TXBSNode* Node) const
{
  TCustomOperation::SaveToNode(Node);
  TXBSNode* mt = Node->NodeNew("Mt");
  // Written separately because loading needs the name to construct the material before its other
  // data is read.
  mt->WriteString("Name", FMaterial->MaterialName());
  FMaterial->SaveToXBS(mt);
}

void TMaterialChange::LoadFromNode(TXBSNode* Node)
{
  TCustomOperation::LoadFromNode(Node);
  TXBSNode* mt = Node->FindOrCreate("Mt");
  FMaterial = std::make_unique<TMaterial>(mt->ReadString("Name"));
  FMaterial->LoadFromXBS(mt);
}

// --- TPropertyChange ----------------------------------------------------------------

TPropertyChange::TPropertyChange(TOperationList* AOwner) : TCustomOperation(AOwner), FObjs(GeneratorOf(AOwner)) {}

void TPropertyChange::SetProp(TObjectProperty* Prop)
{
  FObjs.Clear();
  FProps.clear();
  FPropClass = Prop->ClassType();
  FPropData = Prop->PropData();
  for (TObject3D* o : Prop->ObjectList()) {
    // FObjs and FProps run in parallel: entry i of one belongs to entry i of the other, and code
    // that changes one must change both. The values are read from the model here, so this has to
    // run before the edit. The property object itself is not kept.
    FObjs.Add(o->UID());
    FProps.push_back(FPropClass->GetValue2(o, FPropData));
  }
}

void TPropertyChange::AddPair(TObject3D* Obj, const TVariant& OldValue)
{
  // Records a value supplied by the caller instead of reading it. SetProp empties both lists, so
  // pairs added before it are lost.
  FObjs.Add(Obj->UID());
  FProps.push_back(OldValue);
}

bool TPropertyChange::IsValidObjects() const
{
  for (int i = 0; i < FObjs.Count(); ++i) {
    if (!FObjs.GetObject(i)) {
      return false;
    }
  }
  // An operation with no objects counts as valid.
  return true;
}

void TPropertyChange::Swap()
{
  if (!FPropClass) {
    return;
  }
  for (int i = 0; i < FObjs.Count(); ++i) {
    TObject3D* o = FObjs.GetObject(i);
    // A missing object is skipped but its value stays, which keeps the two lists aligned and the
    // value ready should the object be restored.
    if (!o) {
      continue;
    }
    // Read before the old value goes in, since it is what the opposite step will need.
    TVariant present = FPropClass->GetValue2(o, FPropData);
    FPropClass->RestoreValue2(o, FPropData, FProps[static_cast<size_t>(i)]);
    FProps[static_cast<size_t>(i)] = std::move(present);
  }
}

void TPropertyChange::SaveToNode(TXBSNode* Node) const
{
  TCustomOperation::SaveToNode(Node);
  if (!FPropClass) {
    return;
  }
  Node->WriteString("Prop", FPropClass->ClassName());
  Node->WriteVariant("PropData", FPropData);
  TXBSNode* props = Node->NodeNew("Props");
  for (int i = 0; i < FObjs.Count(); ++i) {
    TXBSNode* o = props->NodeNew("Obj");
    o->WriteInteger("ID", FObjs.GetIDs(i));
    // A file has one kind of "no value": a null value is written as a "Val" without a
    // value and an unassigned one as no "Val", so that both read back as they were.
    const TVariant& v = FProps[static_cast<size_t>(i)];
    if (!v.IsEmpty()) {
      o->NodeNew("Val")->SetValue(v);
    }
  }
}

void TPropertyChange::LoadFromNode(TXBSNode* Node)
{
  TCustomOperation::LoadFromNode(Node);
  FObjs.Clear();
  FProps.clear();
  FPropClass = FindPropertyClass(Node->ReadString("Prop"));
  // With an unknown property class the operation stays in the list and does nothing. It still
  // takes up an entry, which matters because the stored active index and the markers' depths count
  // entries.
  if (!FPropClass) {
    return;
  }
  FPropData = Node->ReadVariant("PropData");
  if (TXBSNode* props = Node->FindNode("Props")) {
    for (int i = 0; i < props->Count(); ++i) {
      TXBSNode* o = props->GetNode(i);
      FObjs.Add(o->ReadInteger("ID"));
      TXBSNode* val = o->FindNode("Val");
      // Reverses the three cases of saving: no "Val" gives an unassigned value, a "Val" without a
      // value gives null, and anything else is taken as it is. One value is added per object, so
      // the lists keep equal length.
      if (!val) {
        FProps.emplace_back();
      } else if (val->Value().IsEmpty()) {
        FProps.push_back(TVariant::Null());
      } else {
        FProps.push_back(val->Value());
      }
    }
  }
}

// --- TMultipleOperation -------------------------------------------------------------

TMultipleOperation::TMultipleOperation(TOperationList* AOwner) : TCustomOperation(AOwner) {}

TMultipleOperation::~TMultipleOperation() = default;

void TMultipleOperation::AddOp(std::unique_ptr<TCustomOperation> Op) { FOpList.push_back(std::move(Op)); }

void TMultipleOperation::DoUndo()
{
  // Newest first, because a later step was recorded on top of the earlier ones: if an object was
  // added and then moved, the move is undone while the object still exists.
  for (auto it = FOpList.rbegin(); it != FOpList.rend(); ++it) {
    (*it)->Undo();
  }
}

void TMultipleOperation::DoRedo()
{
  for (auto& op : FOpList) {
    op->Redo();
  }
}

void TMultipleOperation::Revert()
{
  for (auto it = FOpList.rbegin(); it != FOpList.rend(); ++it) {
    (*it)->Undo();
  }
  // Unlike an undo, this destroys the steps and their data, so nothing is left to redo.
  FOpList.clear();
}

bool TMultipleOperation::IsObjChanged(int32_t Obj) const
{
  // A compound counts as touching an object if at least one of its steps does; nested compounds
  // answer the same way.
  for (const auto& op : FOpList) {
    if (op->IsObjChanged(Obj)) {
      return true;
    }
  }
  return false;
}

bool TMultipleOperation::StructureChanged() const
{
  for (const auto& op : FOpList) {
    if (op->StructureChanged()) {
      return true;
    }
  }
  return false;
}

void TMultipleOperation::SaveToNode(TXBSNode* Node) const
{
  TCustomOperation::SaveToNode(Node);
  TXBSNode* opers = Node->NodeNew("Opers");
  for (const auto& op : FOpList) {
    // Each step carries its own type number, so a compound inside a compound is written by the
    // same route.
    op->SaveWithType(opers->NodeNew({}));
  }
}

void TMultipleOperation::LoadFromNode(TXBSNode* Node)
{
  TCustomOperation::LoadFromNode(Node);
  FOpList.clear();
  if (TXBSNode* opers = Node->FindNode("Opers")) {
    TUndo3D* undo = RequireOwner();
    for (int i = 0; i < opers->Count(); ++i) {
      // If one step cannot be read, the exception leaves through CreateFrom and the partly read
      // compound is destroyed there. TUndo3D::LoadFrom then keeps the operations that came before
      // it.
      FOpList.push_back(CreateFrom(undo, opers->GetNode(i)));
    }
  }
}
