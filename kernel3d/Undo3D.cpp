/*
 * Keeps a linear history of model edits and steps through it. An index splits the list into
 * applied and undone operations; a step runs the operation next to the index and then moves the
 * index. A recording hook builds an operation from the model's present state and passes it to Add,
 * which sends it to the innermost open compound, to the delayed list or to the history itself.
 * Operations keep saved data as nodes of a document owned by the history, so they must be
 * destroyed before those nodes.
 */
#include "kernel3d/Undo3D.h"

#include "geometry/ListError.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "persistence/XBSNode.h"
#include "services/Localization.h"

#include <algorithm>
#include <functional>

namespace {

// The history's document. The stream number of plain lists is the model's as well;
// an object the history re-creates is never the model root, so it is a list.
class THistoryDocument : public TXBS3D {
public:
  using TXBS3D::TXBS3D;
  T3DObjectClass GetObjectClass(TXBSNode* Node, T3DObjectList* Owner) override
  {
    T3DObjectClass cls = TXBS3D::GetObjectClass(Node, Owner);
    return cls == &TModel3D::ClassInfo ? &T3DObjectList::ClassInfo : cls;
  }
};

} // namespace

// --- TOperationList -----------------------------------------------------------------

TOperationList::TOperationList() = default;

TOperationList::~TOperationList()
{
  FOnChange = nullptr;
  FreeOperations();
}

void TOperationList::FreeOperations()
{
  // Newest first, so that no operation outlives one recorded before it.
  while (!FUndo.empty()) {
    FUndo.pop_back();
  }
}

TCustomOperation* TOperationList::Add(std::unique_ptr<TCustomOperation> Op, const std::string& Name)
{
  // Undone operations stay in the list, followed by a marker that counts them. With 5 operations
  // and 2 undone the index is 3: a marker of depth 2 goes to position 5, the index becomes 6 and
  // the new operation lands at position 6. Undoing the marker later redoes operations 3 and 4.
  if (RCount() > 0) {
    auto marker = std::make_unique<TUndoOperation>(this);
    marker->SetDepth(RCount());
    marker->SetName(TranslateFmt("Отмена %d действий", TFormatArg(marker->Depth())));
    FUndo.push_back(std::move(marker));
    FActiveIndex = OpCount();
  }
  // Room is made before the append: with a limit of 100 and 100 applied, one entry is dropped and
  // the list ends at 100 again. FFirstOpNum rises as the index falls, so trimming leaves
  // ActiveOperationNumber() as it was.
  while (UCount() >= FMaxUndo && !FUndo.empty()) {
    FUndo.erase(FUndo.begin());
    --FActiveIndex;
    ++FFirstOpNum;
  }
  if (!Name.empty()) {
    Op->SetName(Name);
  }
  TCustomOperation* result = Op.get();
  FUndo.push_back(std::move(Op));
  ++FActiveIndex;
  Changed();
  return result;
}

void TOperationList::Undo(int Count)
{
  if (FOnRedoUndo) {
    FOnRedoUndo(this);
  }
  for (int i = 0; i < Count; ++i) {
    try {
      UndoStep();
    } catch (const EUndoError&) {
      break;
    }
  }
}

void TOperationList::Redo(int Count)
{
  if (FOnRedoUndo) {
    FOnRedoUndo(this);
  }
  for (int i = 0; i < Count; ++i) {
    try {
      RedoStep();
    } catch (const EUndoError&) {
      break;
    }
  }
}

void TOperationList::UndoStep()
{
  if (UCount() <= 0) {
    return;
  }
  // The index still counts this operation while it runs; TUndoOperation relies on that to find the
  // entries it covers. If the step throws, the index stays and the operation still counts as
  // applied.
  GetUndoOp(FActiveIndex - 1)->Undo();
  --FActiveIndex;
  Changed();
}

void TOperationList::RedoStep()
{
  if (RCount() <= 0) {
    return;
  }
  GetUndoOp(FActiveIndex)->Redo();
  ++FActiveIndex;
  Changed();
}

void TOperationList::SetActiveIndex(int Value)
{
  if (Value < FActiveIndex) {
    Undo(FActiveIndex - Value);
  } else {
    Redo(Value - FActiveIndex);
  }
}

void TOperationList::Clear()
{
  // Moves the numbering past the dropped entries. With first number 10 and 5 operations it becomes
  // 15, so a state noted as 13 gives k = -2 in Changes() and is reported as changed.
  FFirstOpNum += OpCount();
  FreeOperations();
  FActiveIndex = 0;
  Changed();
}

void TOperationList::New()
{
  Clear();
  // Numbers noted before this point can no longer be compared with new ones.
  FFirstOpNum = 0;
}

bool TOperationList::Changes(int32_t OldOperNum, const std::function<bool(const TCustomOperation&)>& Test) const
{
  // OldOperNum is on the scale of ActiveOperationNumber(); k is that state as a position in the
  // present list. Below 0 the entries that followed it have been dropped, so the answer is a
  // cautious yes. Otherwise the operations between k and the active index separate the two states,
  // whichever of them comes first.
  const int k = OldOperNum - FFirstOpNum;
  if (k < 0) {
    return true;
  }
  if (k == FActiveIndex) {
    return false;
  }
  const int lo = std::min(k, FActiveIndex);
  const int hi = std::min(std::max(k, FActiveIndex) - 1, OpCount() - 1);
  for (int i = hi; i >= lo;) {
    const TCustomOperation* op = GetUndoOp(i);
    // With k = 3, the index at 7 and a marker of depth 2 at position 5, position 6 is tested, then
    // i jumps from 5 to 2 and the scan ends.
    if (const auto* marker = dynamic_cast<const TUndoOperation*>(op)) {
      // The marker and the operations it covers change nothing together.
      i -= marker->Depth() + 1;
      continue;
    }
    if (Test(*op)) {
      return true;
    }
    --i;
  }
  return false;
}

bool TOperationList::IsObjectChanged(int32_t Obj, int32_t OldOperNum) const
{
  return Changes(OldOperNum, [Obj](const TCustomOperation& Op) { return Op.IsObjChanged(Obj); });
}

bool TOperationList::IsStructureChanged(int32_t OldOperNum) const
{
  return Changes(OldOperNum, [](const TCustomOperation& Op) { return Op.StructureChanged(); });
}

void TOperationList::Changed()
{
  if (FUpdateLevel > 0) {
    FNeedSendUpdate = true;
    return;
  }
  if (FOnChange) {
    FOnChange(this);
  }
}

void TOperationList::EndUpdate()
{
  // An EndUpdate without a BeginUpdate leaves the level at 0. However many changes fall inside the
  // outermost pair, they end in one notification.
  if (FUpdateLevel > 0) {
    --FUpdateLevel;
  }
  if (FUpdateLevel == 0 && FNeedSendUpdate) {
    FNeedSendUpdate = false;
    Changed();
  }
}

// --- TUndo3D ------------------------------------------------------------------------

TUndo3D::TUndo3D(TDesigner3D* ADesigner) : FDS(ADesigner), FXBSDoc(std::make_unique<THistoryDocument>(ADesigner))
{
  // Operations name objects by identity alone, and a restoring operation updates just its own
  // reference. An object re-created under another identity would be lost to the other operations
  // that name it.
  FXBSDoc->SetRestoreID(true);
  FFurnNode = FXBSDoc->FindOrCreate("FurnList");
  FOpNode = FXBSDoc->FindOrCreate("OpData");
}

TUndo3D::~TUndo3D()
{
  // Every operation keeps its data in the document: all of them go before it.
  SetOnChange(nullptr);
  // This cannot be left to the base destructor, which runs after FXBSDoc is gone, while operations
  // delete their nodes from it as they die.
  Clear();
}

void TUndo3D::FreeOpenOperations()
{
  while (!FMulOpers.empty()) {
    FMulOpers.pop_back();
  }
}

TCustomOperation* TUndo3D::Add(std::unique_ptr<TCustomOperation> Op, const std::string& Name)
{
  // Set here because the compound and delayed routes bypass TOperationList::Add. An empty name
  // keeps the one the operation already has.
  if (!Name.empty()) {
    Op->SetName(Name);
  }
  TCustomOperation* result = Op.get();
  if (!FMulOpers.empty()) {
    FMulOpers.back()->AddOp(std::move(Op));
    return result;
  }
  if (FDelayedState) {
    FDelayedList.push_back(std::move(Op));
    return result;
  }
  // Delayed operations happened earlier, so they enter the history before the new one.
  AddDelayed();
  return TOperationList::Add(std::move(Op), Name);
}

void TUndo3D::UndoStep()
{
  AddDelayed();
  TOperationList::UndoStep();
}

void TUndo3D::RedoStep()
{
  // If anything was waiting, recording it turns the undone operations into a marker's range, so
  // nothing is left to redo and the base step returns at once.
  AddDelayed();
  TOperationList::RedoStep();
}

void TUndo3D::Clear()
{
  TOperationList::Clear();
  CancelDelayed();
  // Compound operations still open are dropped with the rest: what they recorded keeps
  // its data in the document, which is emptied now.
  FreeOpenOperations();
  // The two nodes are emptied but kept, since later operations go on using these pointers.
  // Operations must be gone by now, as their destructors delete nodes from here.
  FFurnNode->NodesClear();
  FOpNode->NodesClear();
}

TMultipleOperation* TUndo3D::BeginOper(const std::string& Name)
{
  auto op = std::make_unique<TMultipleOperation>(this);
  op->SetName(Name);
  // The generator's counter marks the border between old and new objects: if it stands at 41,
  // identities from 41 up belong to objects created during this compound. AddNewObjects() depends
  // on it.
  op->SetLastUID(FDS->UIDGen()->CurrentValue());
  TMultipleOperation* result = op.get();
  FMulOpers.push_back(std::move(op));
  return result;
}

void TUndo3D::EndOper(const std::string& Name)
{
  if (FMulOpers.empty()) {
    return;
  }
  // Taken off the stack before Add, which would otherwise put the compound into itself. A nested
  // one thus goes to its parent, and the outermost to the delayed list or the history.
  std::unique_ptr<TMultipleOperation> item = std::move(FMulOpers.back());
  FMulOpers.pop_back();
  if (item->OpCount() == 0) {
    return;
  }
  Add(std::move(item), Name);
}

void TUndo3D::EndAndUndoOper()
{
  if (FMulOpers.empty()) {
    RaiseListIndexError(-1);
  }
  std::unique_ptr<TMultipleOperation> item = std::move(FMulOpers.back());
  FMulOpers.pop_back();
  // The compound dies at the end of this method without reaching the history, so this cannot be
  // redone.
  item->Revert();
}

void TUndo3D::AddNewObjects()
{
  if (FMulOpers.empty()) {
    RaiseListIndexError(-1);
  }
  const int32_t lastUID = FMulOpers.back()->LastUID();
  // Depth-first from the model root; a new object is recorded with its subtree.
  std::function<void(T3DObjectList*)> walk = [&](T3DObjectList* List) {
    for (int i = 0; i < List->Count(); ++i) {
      TObject3D* o = List->GetObjectByIndex(i);
      // A new list is not entered, because its children are covered by its own record; an old list
      // is searched for new children.
      if (o->UID() >= lastUID) {
        Added(o);
      } else if (o->IsList()) {
        walk(o->AsList());
      }
    }
  };
  walk(FDS->Model());
}

void TUndo3D::BeginDelayed()
{
  // Records the previous batch first, so that two batches never mix in the delayed list.
  AddDelayed();
  FDelayedState = true;
}

void TUndo3D::AddDelayed()
{
  FDelayedState = false;
  if (FDelayedList.empty()) {
    return;
  }
  // The list is moved aside before recording, since Add notifies listeners and a nested call must
  // find nothing left to record. The base Add is named explicitly because the override would send
  // the operations into an open compound.
  std::vector<std::unique_ptr<TCustomOperation>> list = std::move(FDelayedList);
  FDelayedList.clear();
  for (auto& op : list) {
    TOperationList::Add(std::move(op), {});
  }
}

void TUndo3D::CancelDelayed()
{
  // Discards the records alone; the edits stay in the model and can no longer be undone.
  // UndoDelayed() takes the edits back as well.
  FDelayedState = false;
  while (!FDelayedList.empty()) {
    FDelayedList.pop_back();
  }
}

void TUndo3D::UndoDelayed()
{
  FDelayedState = false;
  while (!FDelayedList.empty()) {
    std::unique_ptr<TCustomOperation> op = std::move(FDelayedList.back());
    FDelayedList.pop_back();
    op->Undo();
  }
}

// --- Recording hooks ----------------------------------------------------------------

TCustomOperation* TUndo3D::Transforming(TObject3D* Obj, const std::string& Name)
{
  auto op = std::make_unique<TObjectTransform>(this);
  op->SetObj(Obj);
  Obj->Transforming();
  return Add(std::move(op), Name);
}

TCustomOperation* TUndo3D::Changing(TObject3D* Obj, const std::string& Name)
{
  auto op = std::make_unique<TObjectChange>(this);
  op->SetObj(Obj);
  return Add(std::move(op), Name);
}

TCustomOperation* TUndo3D::RecursiveChanging(TObject3D* Obj, const std::string& Name)
{
  auto op = std::make_unique<TObjectChange>(this);
  // Must come before SetObj, which takes the snapshot at once and chooses its form by this flag.
  op->SetRecursive(true);
  op->SetObj(Obj);
  return Add(std::move(op), Name);
}

TCustomOperation* TUndo3D::ParamChanging(TObject3D* Obj, const std::string& Name)
{
  auto op = std::make_unique<TObjectParamChange>(this);
  op->SetObj(Obj);
  return Add(std::move(op), Name);
}

TCustomOperation* TUndo3D::MaterialChanging(TMaterial* Mt, const std::string& Name)
{
  auto op = std::make_unique<TMaterialChange>(this);
  op->SetMaterial(*Mt);
  return Add(std::move(op), Name);
}

TCustomOperation* TUndo3D::Added(TObject3D* Obj, const std::string& Name)
{
  auto op = std::make_unique<TObjectAdd>(this);
  op->SetObj(Obj);
  return Add(std::move(op), Name);
}

TCustomOperation* TUndo3D::Deleting(TObject3D* Obj, const std::string& Name)
{
  auto op = std::make_unique<TObjectDelete>(this);
  op->SetObj(Obj);
  return Add(std::move(op), Name);
}

void TUndo3D::Delete(TObject3D* Obj, const std::string& Name)
{
  // Recorded first, because the copy and the place in the owner can be read just while the object
  // exists.
  Deleting(Obj, Name);
  Obj->Free();
}

TCustomOperation* TUndo3D::OwnerChanging(TObject3D* Obj, const std::string& Name)
{
  auto op = std::make_unique<TObjectOwnerChange>(this);
  op->SetObj(Obj);
  return Add(std::move(op), Name);
}

TCustomOperation* TUndo3D::Renaming(TObject3D* Obj, const std::string& Name)
{
  auto op = std::make_unique<TObjectRename>(this);
  op->SetObj(Obj);
  return Add(std::move(op), Name);
}

TCustomOperation* TUndo3D::BuildObject(TObject3D* Obj, TObjectBuildMode Mode)
{
  auto op = std::make_unique<TObjectBuild>(this);
  op->SetMode(Mode);
  op->SetObj(Obj);
  return Add(std::move(op), {});
}

std::unique_ptr<TPropertyChange> TUndo3D::PropertyChangeOf(TObjectProperty* Prop, const std::string& Name)
{
  auto op = std::make_unique<TPropertyChange>(this);
  op->SetProp(Prop);
  op->SetName(Name.empty() ? TranslateFmt("Редактирование свойства %s", TFormatArg(Prop->Name())) : Name);
  return op;
}

void TUndo3D::PropertyChanging(TObjectProperty* Prop, const std::string& Name)
{
  switch (Prop->UndoMode()) {
  case pumNone:
    return;
  case pumValue:
    Add(PropertyChangeOf(Prop, Name), {});
    return;
  case pumData: {
    BeginOper(Name.empty() ? TranslateFmt("Редактирование свойства %s", TFormatArg(Prop->Name())) : Name);
    try {
      for (TObject3D* o : Prop->ObjectList()) {
        RecursiveChanging(o);
      }
    } catch (...) {
      // A compound left open would swallow the operations recorded afterwards.
      EndOper();
      throw;
    }
    EndOper();
    return;
  }
  }
}

void TUndo3D::ChangeProperty(TObjectPropertyClass PropClass, TObject3D* Obj, const TVariant& NewValue,
                             const std::string& Name)
{
  std::unique_ptr<TObjectProperty> prop = PropClass->Create();
  prop->Add(Obj);
  const TVariant old = prop->Value();
  // Captures the old value, so it has to precede SetValue. The comparison below uses what the
  // property reads back, not NewValue, so a setter that leaves the value alone records nothing.
  std::unique_ptr<TPropertyChange> change = PropertyChangeOf(prop.get(), Name);
  prop->SetValue(NewValue);
  if (!SamePropertyValue(old, prop->Value())) {
    Add(std::move(change), {});
  }
}

// --- Stored form --------------------------------------------------------------------

void TUndo3D::SaveTo(TXBSNode* Node) const
{
  Node->WriteInteger("ActiveIndex", ActiveIndex());
  Node->WriteInteger("FirstOperationNumber", FirstOperationNumber());
  Node->WriteString("StartName", FStartName);
  TXBSNode* ops = Node->NodeNew("Operations");
  for (int i = 0; i < OpCount(); ++i) {
    GetUndoOp(i)->SaveWithType(ops->NodeNew({}));
  }
  TXBSNode* furn = Node->Doc()->FindOrCreate("FurnList");
  for (int i = 0; i < FFurnNode->Count(); ++i) {
    TXBSNode* entry = FFurnNode->GetNode(i);
    // The file's list may already hold entries. Unnamed ones are copied regardless, named ones
    // just when the name is not there yet.
    if (!entry->IsNamed() || !furn->FindNode(entry->NameRef())) {
      furn->NodeNew({})->Assign(*entry);
    }
  }
}

void TUndo3D::LoadFrom(TXBSNode* Node)
{
  Clear();
  const int active = Node->ReadInteger("ActiveIndex", ActiveIndex());
  SetFirstOperationNumber(Node->ReadInteger("FirstOperationNumber", FirstOperationNumber()));
  FStartName = Node->ReadString("StartName");
  // The active index never points past what was read, so that a damaged or cut-off
  // history can still be undone as far as it goes.
  auto finish = [this, active] {
    // For example, a stored index of 12 with 9 operations read becomes 9, and -1 becomes 0.
    SetActiveIndexRaw(std::clamp(active, 0, OpCount()));
  };
  if (TXBSNode* ops = Node->FindNode("Operations")) {
    try {
      for (int i = 0; i < ops->Count(); ++i) {
        // Appended directly, since Add would trim the list and move the index while the history is
        // being rebuilt.
        AppendLoaded(TCustomOperation::CreateFrom(this, ops->GetNode(i)));
      }
    } catch (...) {
      finish();
      Changed();
      throw;
    }
  }
  finish();
  if (TXBSNode* furn = Node->Doc()->FindNode("FurnList")) {
    FFurnNode->Assign(*furn);
    FFurnNode->SetName("FurnList");
  }
  Changed();
}
