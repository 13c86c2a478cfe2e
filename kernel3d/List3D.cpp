/*
 * Implements searching, drawing, measuring and bulk actions over a flat list of object pointers.
 * Some operations look only at the entries themselves, while GetObjectsList and DoAction also go
 * down into entries that are object lists.
 */
#include "kernel3d/List3D.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/BoxCorners.h"
#include "kernel3d/ObjectList3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/RayInfo.h"

#include <algorithm>

void TList3D::Insert(int Index, TObject3D* Obj)
{
  // An index equal to Count is allowed and appends.
  if (Index < 0 || Index > Count()) {
    RaiseListIndexError(Index);
  }
  FItems.insert(FItems.begin() + Index, Obj);
}

void TList3D::Delete(int Index)
{
  if (Index < 0 || Index >= Count()) {
    RaiseListIndexError(Index);
  }
  FItems.erase(FItems.begin() + Index);
}

int TList3D::Remove(TObject3D* Obj)
{
  const int i = IndexOf(Obj);
  if (i >= 0) {
    FItems.erase(FItems.begin() + i);
  }
  return i;
}

int TList3D::IndexOf(const TObject3D* Obj) const
{
  const auto it = std::find(FItems.begin(), FItems.end(), Obj);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

int TList3D::LastIndexOf(const TObject3D* Obj) const
{
  for (int i = Count() - 1; i >= 0; --i) {
    if (FItems[static_cast<size_t>(i)] == Obj) {
      return i;
    }
  }
  return -1;
}

void TList3D::AddList(const T3DObjectList* List)
{
  for (int i = 0; i < List->Count(); ++i) {
    Add(List->GetObjectByIndex(i));
  }
}

void TList3D::Build()
{
  for (TObject3D* o : FItems) {
    o->Build();
  }
}

void TList3D::FreeAndClear()
{
  // Taken out first: an entry's destructor may reach this list through its owner.
  std::vector<TObject3D*> items;
  items.swap(FItems);
  for (TObject3D* o : items) {
    // Each object may be listed only once, or it would be deleted twice.
    delete o;
  }
}

void TList3D::DrawObj(TRenderer* RD)
{
  for (TObject3D* o : FItems) {
    o->DrawGCS(RD);
  }
}

TObject3D* TList3D::FindObject(T3DObjectClass ObjClass) const
{
  for (TObject3D* o : FItems) {
    if (o->InheritsFrom(ObjClass)) {
      return o;
    }
  }
  return nullptr;
}

void TList3D::GetObjectsList(T3DObjectClass ObjectType, TList3D* List) const
{
  for (TObject3D* o : FItems) {
    // A matching entry is added whole and not searched further; only lists that do not match are
    // opened.
    if (o->InheritsFrom(ObjectType)) {
      List->Add(o);
    } else if (o->IsList()) {
      static_cast<T3DObjectList*>(o)->GetObjectsList(ObjectType, List);
    }
  }
}

void TList3D::DoAction(const T3DObjectProc& Action, T3DObjectClass ObjectClass) const
{
  // Going backwards, an action may take its own entry out of this list without shifting those
  // still to come. The object itself must survive the action, since it is asked afterwards whether
  // it is a list.
  for (int i = Count() - 1; i >= 0; --i) {
    TObject3D* o = FItems[static_cast<size_t>(i)];
    if (!ObjectClass || o->InheritsFrom(ObjectClass)) {
      Action(o);
    }
    if (o->IsList()) {
      static_cast<T3DObjectList*>(o)->DoAction(Action, ObjectClass);
    }
  }
}

T3DEnumerable TList3D::Enumerate(T3DObjectClass ObjType) const
{
  // The enumerator is given this list rather than a copy of the entries, so the list must outlive
  // it.
  return T3DEnumerable(std::make_shared<T3DListEnumerator>(this, ObjType));
}

bool TList3D::CalcGabarit(TVector3d& Min, TVector3d& Max, const TMatrix4& Matrix) const
{
  // An empty list still yields a usable box from -1 to 1; the false result tells the caller that
  // it measures nothing.
  if (FItems.empty()) {
    Min = {-1, -1, -1};
    Max = {1, 1, 1};
    return false;
  }
  // The box starts inside out, so the first corner merged replaces both limits.
  Min = {HugeValue, HugeValue, HugeValue};
  Max = {-HugeValue, -HugeValue, -HugeValue};
  for (TObject3D* o : FItems) {
    const TMatrix4 m = MultiplyMatrices(Matrix, o->GlobalMatrix());
    // Corners are transformed one by one because a turned box can reach beyond its old extremes: a
    // unit square turned 45 degrees about its origin corner spans x from -0.71 to 0.71, though its
    // minimum and maximum corners both land on x = 0.
    MergeBoxCorners(o->GMin(), o->GMax(), Min, Max, [&m](const TVector3d& c) { return TransformPointPerspective(c, m); });
  }
  return true;
}

void TList3D::RayIntersect(TRayInfo* Ray) const
{
  for (TObject3D* o : FItems) {
    o->RayIntersect(Ray);
    // The early stop goes by list order, so the hit found is not necessarily the nearest.
    if (Ray->FindFirstIntersection() && Ray->Intersected()) {
      break;
    }
  }
}
