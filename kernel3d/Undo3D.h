// The undo/redo history of model edits. TOperationList is the plain history: an
// ordered list of operations, the number of them applied, a running operation number
// and a maximum depth. Recording while operations are undone keeps them and appends a
// marker that undoes them, so every state stays reachable while it is in the list.
// TUndo3D binds the history to a designer: a document of its own keeps the operations'
// saved objects, compound commands nest, delayed operations are collected, and the
// history travels inside the model file.
#pragma once

#include "kernel3d/UndoOperations.h"
#include "kernel3d/XBS3D.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TOperationList {
public:
  using TNotify = std::function<void(TOperationList* Sender)>;

  TOperationList();
  TOperationList(const TOperationList&) = delete;
  TOperationList& operator=(const TOperationList&) = delete;
  virtual ~TOperationList();

  // Records a new done operation and returns it.
  virtual TCustomOperation* Add(std::unique_ptr<TCustomOperation> Op, const std::string& Name);
  virtual void UndoStep();
  virtual void RedoStep();
  virtual void Clear();

  // Count steps; an EUndoError of a step ends the run without passing on.
  void Undo(int Count = 1);
  void Redo(int Count = 1);
  void New();
  bool IsObjectChanged(int32_t Obj, int32_t OldOperNum) const;
  bool IsStructureChanged(int32_t OldOperNum) const;
  void Changed();
  void BeginUpdate() { ++FUpdateLevel; }
  void EndUpdate();

  TCustomOperation* GetUndoOp(int Index) const { return FUndo.at(static_cast<size_t>(Index)).get(); }
  int MaxUndo() const { return FMaxUndo; }
  // Below 1 becomes 1; the list is not trimmed until the next recording.
  void SetMaxUndo(int Value) { FMaxUndo = Value < 1 ? 1 : Value; }
  int UCount() const { return FActiveIndex; }
  int RCount() const { return OpCount() - FActiveIndex; }
  int OpCount() const { return static_cast<int>(FUndo.size()); }
  TCustomOperation* Last() const { return FActiveIndex > 0 ? GetUndoOp(FActiveIndex - 1) : nullptr; }
  int ActiveIndex() const { return FActiveIndex; }
  void SetActiveIndex(int Value);
  int32_t FirstOperationNumber() const { return FFirstOpNum; }
  int32_t ActiveOperationNumber() const { return FFirstOpNum + FActiveIndex; }
  const TNotify& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotify& Value) { FOnChange = Value; }
  const TNotify& OnRedoUndo() const { return FOnRedoUndo; }
  void SetOnRedoUndo(const TNotify& Value) { FOnRedoUndo = Value; }

protected:
  friend class TUndoOperation;
  // Appends without trimming or notification (loading).
  void AppendLoaded(std::unique_ptr<TCustomOperation> Op) { FUndo.push_back(std::move(Op)); }
  void SetActiveIndexRaw(int Value) { FActiveIndex = Value; }
  void SetFirstOperationNumber(int32_t Value) { FFirstOpNum = Value; }
  // Frees every operation.
  void FreeOperations();

private:
  bool Changes(int32_t OldOperNum, const std::function<bool(const TCustomOperation&)>& Test) const;

  std::vector<std::unique_ptr<TCustomOperation>> FUndo;
  int FActiveIndex = 0;
  int32_t FFirstOpNum = 0;
  int FMaxUndo = 100;
  TNotify FOnChange, FOnRedoUndo;
  int FUpdateLevel = 0;
  bool FNeedSendUpdate = false;
};

class TUndo3D : public TOperationList {
public:
  explicit TUndo3D(TDesigner3D* ADesigner);
  ~TUndo3D() override;

  TCustomOperation* Add(std::unique_ptr<TCustomOperation> Op, const std::string& Name) override;
  void UndoStep() override;
  void RedoStep() override;
  void Clear() override;

  // Compound operations.
  TMultipleOperation* BeginOper(const std::string& Name);
  void EndOper(const std::string& Name = {});
  void EndAndUndoOper();
  void AddNewObjects();
  bool IsOperationInProgress() const { return !FMulOpers.empty(); }

  // Delayed operations.
  void BeginDelayed();
  void EndDelayed() { FDelayedState = false; }
  void AddDelayed();
  void CancelDelayed();
  void UndoDelayed();
  bool DelayedState() const { return FDelayedState; }
  int DelayedCount() const { return static_cast<int>(FDelayedList.size()); }

  void BeginPendingChanges() { ++FPendingChanges; }
  void EndPendingChanges() { --FPendingChanges; }
  bool IsTherePendingChanges() const { return FPendingChanges > 0; }

  // Recording hooks: called before the model changes (Added after the object was added).
  TCustomOperation* Transforming(TObject3D* Obj, const std::string& Name = {});
  TCustomOperation* Changing(TObject3D* Obj, const std::string& Name = {});
  TCustomOperation* RecursiveChanging(TObject3D* Obj, const std::string& Name = {});
  TCustomOperation* ParamChanging(TObject3D* Obj, const std::string& Name = {});
  TCustomOperation* MaterialChanging(TMaterial* Mt, const std::string& Name = {});
  TCustomOperation* Added(TObject3D* Obj, const std::string& Name = {});
  TCustomOperation* Deleting(TObject3D* Obj, const std::string& Name = {});
  // As Deleting, then frees the object.
  void Delete(TObject3D* Obj, const std::string& Name = {});
  TCustomOperation* OwnerChanging(TObject3D* Obj, const std::string& Name = {});
  TCustomOperation* Renaming(TObject3D* Obj, const std::string& Name = {});
  TCustomOperation* BuildObject(TObject3D* Obj, TObjectBuildMode Mode);
  void PropertyChanging(TObjectProperty* Prop, const std::string& Name = {});
  // Records only when the value really changes.
  void ChangeProperty(TObjectPropertyClass PropClass, TObject3D* Obj, const TVariant& NewValue,
                      const std::string& Name = {});

  // The stored form, in the "Undo" node of a model file.
  void SaveTo(TXBSNode* Node) const;
  void LoadFrom(TXBSNode* Node);

  TDesigner3D* DS() const { return FDS; }
  TXBS3D* XBSDoc() const { return FXBSDoc.get(); }
  TXBSNode* FurnNode() const { return FFurnNode; }
  void SetFurnNode(TXBSNode* Value) { FFurnNode = Value; }
  TXBSNode* OpNode() const { return FOpNode; }
  const std::string& StartName() const { return FStartName; }
  void SetStartName(const std::string& Value) { FStartName = Value; }

private:
  std::unique_ptr<TPropertyChange> PropertyChangeOf(TObjectProperty* Prop, const std::string& Name);
  void FreeOpenOperations();

  TDesigner3D* FDS;
  std::unique_ptr<TXBS3D> FXBSDoc;
  TXBSNode* FFurnNode = nullptr;
  TXBSNode* FOpNode = nullptr;
  // Open compound operations, innermost last; they own what they recorded.
  std::vector<std::unique_ptr<TMultipleOperation>> FMulOpers;
  std::vector<std::unique_ptr<TCustomOperation>> FDelayedList;
  bool FDelayedState = false;
  int FPendingChanges = 0;
  std::string FStartName;
};
