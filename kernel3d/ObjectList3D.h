// The scene object that owns other scene objects: groups, assemblies, boolean bodies,
// layers and the model root derive from it. It composes its children's placements with
// its own, takes its box from their cached boxes, draws them in depth order and passes
// rays into them.
#pragma once

#include "kernel3d/Enumerators3D.h"
#include "kernel3d/Object3D.h"

#include <memory>
#include <vector>

class T3DObjectList : public TObject3D {
  KD_OBJECT3D_CLASS(T3DObjectList)
public:
  explicit T3DObjectList(const TObject3DInit& Init);
  explicit T3DObjectList(TDesigner3D* DS) : T3DObjectList(TObject3DInit{DS}) {}
  ~T3DObjectList() override;

  double MaxSize() override;
  void PrepareView(const TMatrix4& ModelView) override;
  void Draw(TRenderer* RD) override;
  void Build() override;
  void TextureCoordsChanged() override;
  bool CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override;
  bool CalculateSurroundGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override;
  bool IsMaterialUse(TMaterial* Mt) override;
  double MaterialSurfaceArea(TMaterial* Mt) override;
  void RayIntersect(TRayInfo* Ray) override;
  void UpdateEdges() override;
  double DistanceToPoint(const TVector3d& Pos) override;
  // What lists add to every scene object: clearing, and the box of the visible members.
  virtual void Clear();
  virtual bool CalculateGabaritsVisibleObjects(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt);

  int GetCount() const { return static_cast<int>(FObjList.size()); }
  int Count() const { return GetCount(); }
  void SetCount(int Value);
  TObject3D* GetObjectByIndex(int Index) const;
  TObject3D* operator[](int Index) const { return GetObjectByIndex(Index); }
  int IndexOf(const TObject3D* Obj) const;
  void ChangeObjectIndex(TObject3D* Obj, int NewIndex);
  // Takes over a detached object and appends it (SetOwner); the unique_ptr keeps it
  // when the append fails.
  template <class T>
  T* Add(std::unique_ptr<T> Obj)
  {
    T* p = Obj.get();
    Obj->SetOwner(this);
    Obj.release();
    return p;
  }

  TObject3D* FindChild(T3DObjectClass ChildClass, bool Recurse) const;
  TObject3D* FindChild(int32_t ID, bool Recurse) const;
  TObject3D* FindChildEquals(T3DObjectClass ChildClass, bool Recurse) const;
  TObject3D* FindObjectByClass(T3DObjectClass ObjectClass, bool Recurse) const
  {
    return FindChild(ObjectClass, Recurse);
  }
  void GetObjectsList(T3DObjectClass ObjectType, TList3D* List) const;
  bool FindObjects(const TGUID& IID, TList3D* List) const;
  void DoAction(const T3DObjectProc& Action, T3DObjectClass ObjectClass) const;
  void DoAction(const T3DObjectProc& Action, const TGUID& ObjInt) const;
  T3DEnumerable Enumerate(T3DObjectClass ObjType = nullptr) const;
  T3DEnumerable GetEnumerator() const { return Enumerate(nullptr); }
  T3DEnumerable Children() const;
  void AddChildren(T3DObjectList* List);
  void AddChildrenCopies(T3DObjectList* List);
  void HideChildren();
  void ShowChildren();
  void SetVisibleAllObjects();
  void DeleteSelection();
  void UnSelectAll();
  void UnHighlightAll();
  void Reserve(int Capacity) { FObjList.reserve(static_cast<size_t>(Capacity)); }

protected:
  friend class TObject3D;
  // Used by SetOwner.
  void AddObject(TObject3D* Obj);
  void RemoveObject(TObject3D* Obj);

private:
  template <class Pred>
  TObject3D* FindChildIf(Pred P, bool Recurse) const;

  std::vector<std::unique_ptr<TObject3D>> FObjList;
  std::vector<TObject3D*> FDrawOrderList;
};
