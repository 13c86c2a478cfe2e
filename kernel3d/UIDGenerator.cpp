/*
 * Hands out integer identities to 3D objects and finds the objects again by them, so that lists
 * and references can store a number instead of a pointer. The generator keeps two parallel arrays,
 * the ids in ascending order and their objects, and finds an id by bisection. Deleting an object
 * only empties its slot; emptied slots are squeezed out together once enough have gathered.
 * TUIDList and TObject3DID keep ids along with the generator that resolves them.
 */
#include "kernel3d/UIDGenerator.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <algorithm>

// ---- TUIDGenerator ----

int TUIDGenerator::IndexOf(int32_t ID) const
{
  const int* first = FIDList.Count() ? FIDList.PFirst() : nullptr;
  const int* last = first ? first + FIDList.Count() : nullptr;
  const int* p = std::lower_bound(first, last, ID);
  return (p != last && *p == ID) ? static_cast<int>(p - first) : -1;
}

void TUIDGenerator::NewUID(TObject3D* Obj)
{
  int32_t uid = Obj->FUID;
  // A negative id is left alone and the object stays unregistered.
  if (uid < 0) {
    return;
  }
  if (uid > 0) {
    // Keeps the counter above the stored ids, so that appending a fresh id at the end preserves
    // the sorted order.
    if (uid >= FCurrentValue) {
      FCurrentValue = uid + 1;
    }
    const int* first = FIDList.Count() ? FIDList.PFirst() : nullptr;
    const int* last = first ? first + FIDList.Count() : nullptr;
    const int pos = static_cast<int>(std::lower_bound(first, last, uid) - first);
    if (pos < FIDList.Count() && FIDList.GetItem(pos) == uid) {
      // An emptied slot still holds its id, so an object coming back with that id takes the slot
      // again.
      if (!FObjList[static_cast<size_t>(pos)]) {
        FObjList[static_cast<size_t>(pos)] = Obj;
        --FDeletedCount;
        return;
      }
      // Held by a live object: this one gets a fresh identity.
      uid = 0;
    } else {
      FIDList.Insert(pos, uid);
      FObjList.insert(FObjList.begin() + pos, Obj);
      return;
    }
  }
  Obj->FUID = FCurrentValue++;
  FIDList.Add(Obj->FUID);
  FObjList.push_back(Obj);
}

void TUIDGenerator::DeleteUID(TObject3D* Obj)
{
  const int i = IndexOf(Obj->UID());
  if (i < 0 || FObjList[static_cast<size_t>(i)] != Obj) {
    return;
  }
  FObjList[static_cast<size_t>(i)] = nullptr;
  if (++FDeletedCount >= CompactionThreshold) {
    RemoveDeleted();
  }
}

TObject3D* TUIDGenerator::GetObjectByID(int32_t ID) const
{
  const int i = IndexOf(ID);
  return i < 0 ? nullptr : FObjList[static_cast<size_t>(i)];
}

// Walks from the highest id down, so of several matching objects the one with the highest id is
// returned.
TObject3D* TUIDGenerator::FindObject(T3DObjectClass ObjClass) const
{
  for (auto it = FObjList.rbegin(); it != FObjList.rend(); ++it) {
    if (*it && (*it)->InheritsFrom(ObjClass)) {
      return *it;
    }
  }
  return nullptr;
}

void TUIDGenerator::ResetCounter()
{
  const int32_t next = FIDList.Count() ? FIDList.Last() + 1 : 1;
  // Only raises the counter: with a last id of 9 and a counter of 15 it stays 15, so ids dropped
  // from the end are not handed out again.
  FCurrentValue = std::max(FCurrentValue, next);
}

void TUIDGenerator::RemoveDeleted()
{
  // Compacts both arrays in step and in order: ids 3, 7, 9 with 7 emptied become 3, 9.
  int j = 0;
  for (int i = 0; i < FIDList.Count(); ++i) {
    if (FObjList[static_cast<size_t>(i)]) {
      FObjList[static_cast<size_t>(j)] = FObjList[static_cast<size_t>(i)];
      FIDList.SetItem(j, FIDList.GetItem(i));
      ++j;
    }
  }
  FObjList.resize(static_cast<size_t>(j));
  FIDList.SetCount(j);
  FDeletedCount = 0;
  ResetCounter();
}

void TUIDGenerator::IncCounter(int32_t Value)
{
  if (Value < 0) {
    throw E3DError("Can not decrement counter");
  }
  FCurrentValue += Value;
}

// ---- TUIDList ----

TUIDList::TUIDList(TModel3D* Model) : FGenerator(Model && Model->DS() ? Model->DS()->UIDGen() : nullptr) {}

void TUIDList::Add(TObject3D* Obj)
{
  if (!FGenerator && Obj->DS()) {
    FGenerator = Obj->DS()->UIDGen();
  }
  FList.Add(Obj->UID());
}

TObject3D* TUIDList::GetObject(int Index) const
{
  if (!FGenerator) {
    throw E3DError("UIDGenerator is not defined");
  }
  return FGenerator->GetObjectByID(GetIDs(Index));
}

void TUIDList::SetObject(int Index, TObject3D* Obj)
{
  if (!FGenerator && Obj && Obj->DS()) {
    FGenerator = Obj->DS()->UIDGen();
  }
  SetIDs(Index, Obj ? Obj->UID() : 0);
}

void TUIDList::Pack()
{
  if (!FGenerator) {
    return;
  }
  // Backwards, so that Delete() does not shift entries still to be visited.
  for (int i = Count() - 1; i >= 0; --i) {
    if (!FGenerator->GetObjectByID(GetIDs(i))) {
      Delete(i);
    }
  }
}

void TUIDList::DoAction(const T3DObjectProc& Action, T3DObjectClass ObjectClass) const
{
  if (!FGenerator) {
    return;
  }
  for (int i = Count() - 1; i >= 0; --i) {
    // Action may shorten the list: if 5 entries drop to 2 during the first call, indices 3 and 2
    // are skipped.
    if (i >= Count()) {
      continue;
    }
    TObject3D* o = FGenerator->GetObjectByID(GetIDs(i));
    if (o && (!ObjectClass || o->InheritsFrom(ObjectClass))) {
      Action(o);
    }
  }
}

T3DEnumerable TUIDList::GetEnumerator() const { return T3DEnumerable(std::make_shared<TUIDListEnumerator>(this)); }

// ---- TObject3DID ----

void TObject3DID::SetObj(TObject3D* Obj)
{
  if (!Obj) {
    FUID = 0;
    return;
  }
  FUID = Obj->UID();
  FGen = Obj->DS() ? Obj->DS()->UIDGen() : nullptr;
}
