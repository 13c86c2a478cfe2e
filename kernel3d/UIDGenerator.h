// Identities of scene objects. Every object of a designer gets a positive identity from
// the designer's generator; references that must survive saving, undo and deletion are
// held as identities and resolve to nothing once the object is gone.
#pragma once

#include "geometry/FastList.h"
#include "kernel3d/Enumerators3D.h"
#include "kernel3d/Object3D.h"

#include <vector>

class TUIDGenerator {
public:
  TUIDGenerator() = default;
  TUIDGenerator(const TUIDGenerator&) = delete;
  TUIDGenerator& operator=(const TUIDGenerator&) = delete;

  void NewUID(TObject3D* Obj);
  void DeleteUID(TObject3D* Obj);
  int IndexOf(int32_t ID) const;
  TObject3D* GetObjectByID(int32_t ID) const;
  TObject3D* FindObject(int32_t ID) const { return GetObjectByID(ID); }
  TObject3D* FindObject(T3DObjectClass ObjClass) const;
  // Moves the counter to just above the highest registered identity, but never below
  // an identity handed out before: an identity is never given to a second object, so a
  // reference to a deleted object cannot come to name another one.
  void ResetCounter();
  void RemoveDeleted();
  void IncCounter(int32_t Value);
  int32_t CurrentValue() const { return FCurrentValue; }
  int DeletedCount() const { return FDeletedCount; }
  // Registered entries, deleted ones included until the next compaction.
  int EntryCount() const { return FIDList.Count(); }

  // Deletions between compactions.
  static constexpr int CompactionThreshold = 100;

private:
  std::vector<TObject3D*> FObjList;
  TIntegerList FIDList;
  int32_t FCurrentValue = 1;
  int FDeletedCount = 0;
};

// Identities in insertion order, duplicates allowed.
class TUIDList {
public:
  TUIDList() = default;
  explicit TUIDList(TUIDGenerator* AGen) : FGenerator(AGen) {}
  explicit TUIDList(TModel3D* Model);

  TUIDGenerator* Generator() const { return FGenerator; }
  void SetGenerator(TUIDGenerator* Value) { FGenerator = Value; }
  int Count() const { return FList.Count(); }
  void Add(int32_t ID) { FList.Add(ID); }
  void Add(TObject3D* Obj);
  void Delete(int Index) { FList.Delete(Index); }
  void Remove(int32_t ID) { FList.Remove(ID); }
  void Remove(TObject3D* Obj) { Remove(Obj->UID()); }
  int IndexOf(int32_t ID) const { return FList.IndexOf(ID); }
  int IndexOf(TObject3D* Obj) const { return IndexOf(Obj->UID()); }
  void Clear() { FList.Clear(); }
  int32_t GetIDs(int Index) const { return FList.GetItem(Index); }
  void SetIDs(int Index, int32_t Value) { FList.SetItem(Index, Value); }
  TObject3D* GetObject(int Index) const;
  void SetObject(int Index, TObject3D* Obj);
  void Pack();
  void DoAction(const T3DObjectProc& Action, T3DObjectClass ObjectClass) const;
  T3DEnumerable GetEnumerator() const;
  void SaveToXBS(TXBSNode* Node) const;
  void LoadFromXBS(TXBSNode* Node);
  void SaveToXml(pugi::xml_node& Node) const;
  void LoadFromXml(const pugi::xml_node& Node);

private:
  TIntegerList FList;
  TUIDGenerator* FGenerator = nullptr;
};

// A reference to a scene object by identity.
struct TObject3DID {
  int32_t FUID = 0;
  TUIDGenerator* FGen = nullptr;

  TObject3DID() = default;
  explicit TObject3DID(TObject3D* Obj) { SetObj(Obj); }
  explicit TObject3DID(TUIDGenerator* Gen) : FGen(Gen) {}

  TObject3D* GetObj() const
  {
    return (FUID > 0 && FGen) ? FGen->GetObjectByID(FUID) : nullptr;
  }
  void SetObj(TObject3D* Obj);
};
