// Plain list of scene objects that does not own its entries: selections, results of
// searches, dependants. Only FreeAndClear frees what it holds.
#pragma once

#include "geometry/ListError.h"
#include "kernel3d/Object3D.h"

#include <vector>

// Keeps raw object pointers in the order callers give them, with checked access by index and plain
// iteration. The same object may be entered more than once, and nothing here notices when an
// object is destroyed, so whoever frees one must also remove it from the lists that hold it.
class T3DEnumerable;

class TList3D {
public:
  using iterator = std::vector<TObject3D*>::const_iterator;

  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  TObject3D* Items(int Index) const
  {
    if (Index < 0 || Index >= Count()) {
      RaiseListIndexError(Index);
    }
    return FItems[static_cast<size_t>(Index)];
  }
  TObject3D* operator[](int Index) const { return Items(Index); }
  // On an empty list both First and Last raise the index error, with index 0 and -1.
  TObject3D* First() const { return Items(0); }
  TObject3D* Last() const { return Items(Count() - 1); }
  int Add(TObject3D* Obj)
  {
    FItems.push_back(Obj);
    // The index of the new entry: 0 for the first one added.
    return Count() - 1;
  }
  void Insert(int Index, TObject3D* Obj);
  void Delete(int Index);
  // Removes the first entry holding Obj; its former index or -1.
  int Remove(TObject3D* Obj);
  int IndexOf(const TObject3D* Obj) const;
  int LastIndexOf(const TObject3D* Obj) const;
  bool Contains(const TObject3D* Obj) const { return IndexOf(Obj) >= 0; }
  // Forgets the entries; the objects live on.
  void Clear() { FItems.clear(); }
  void Reserve(int Capacity) { FItems.reserve(static_cast<size_t>(Capacity)); }
  // These are vector iterators, so adding or removing entries during a range loop can invalidate
  // them.
  iterator begin() const { return FItems.begin(); }
  iterator end() const { return FItems.end(); }

  void AddList(const T3DObjectList* List);
  void Build();
  void FreeAndClear();
  void DrawObj(TRenderer* RD);
  TObject3D* FindObject(T3DObjectClass ObjClass) const;
  void GetObjectsList(T3DObjectClass ObjectType, TList3D* List) const;
  void DoAction(const T3DObjectProc& Action, T3DObjectClass ObjectClass) const;
  T3DEnumerable Enumerate(T3DObjectClass ObjType = nullptr) const;
  bool CalcGabarit(TVector3d& Min, TVector3d& Max, const TMatrix4& Matrix) const;
  void RayIntersect(TRayInfo* Ray) const;

private:
  // Entries must not be null, as drawing, building and searching call through them unchecked.
  std::vector<TObject3D*> FItems;
};
