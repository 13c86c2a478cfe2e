/*
 * Keeps an ordered, owning list of child objects and answers geometry, search and visit calls by
 * walking it; box and view calls compose each child's local matrix onto the one handed in.
 * Ownership has two sides, the unique_ptr in FObjList and the child's FOwner, and both change
 * together when a child joins or leaves. FDrawOrderList holds plain pointers to the same children:
 * PrepareView fills it, Draw reads nothing else, and removals must purge it. A child added after
 * PrepareView is therefore not drawn until the next one.
 */
#include "kernel3d/ObjectList3D.h"

#include "geometry/ListError.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/BoxCorners.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/RayInfo.h"

#include <algorithm>
#include <cmath>

KD_OBJECT3D_CLASS_IMPL(T3DObjectList, TObject3D);

T3DObjectList::T3DObjectList(const TObject3DInit& Init) : TObject3D(Init)
{
  FObjFlags.Include(o3fList);
  // The base computed the box before this class existed; a list's box has its own rule.
  SizeChanged();
}

// An override of Clear in a derived class does not run here, since that part of the object is
// already destroyed.
T3DObjectList::~T3DObjectList() { T3DObjectList::Clear(); }

// ---- children ----

TObject3D* T3DObjectList::GetObjectByIndex(int Index) const
{
  if (Index < 0 || Index >= GetCount()) {
    RaiseListIndexError(Index);
  }
  return FObjList[static_cast<size_t>(Index)].get();
}

int T3DObjectList::IndexOf(const TObject3D* Obj) const
{
  // From the end: the child removed is most often one of the last added.
  for (int i = GetCount() - 1; i >= 0; --i) {
    if (FObjList[static_cast<size_t>(i)].get() == Obj) {
      return i;
    }
  }
  return -1;
}

// Only shrinks, freeing children from the end: a list of 5 set to 3 loses index 4, then index 3. A
// larger or negative value throws before anything changes.
void T3DObjectList::SetCount(int Value)
{
  if (Value > GetCount() || Value < 0) {
    throw E3DError("Can not change 3d objects count.");
  }
  if (Value == GetCount()) {
    return;
  }
  FDrawOrderList.clear();
  while (GetCount() > Value) {
    std::unique_ptr<TObject3D> child = std::move(FObjList.back());
    FObjList.pop_back();
    child->FOwner = nullptr;
    child.reset();
  }
  SizeChanged();
}

void T3DObjectList::ChangeObjectIndex(TObject3D* Obj, int NewIndex)
{
  const int old = IndexOf(Obj);
  if (old < 0) {
    return;
  }
  NewIndex = std::clamp(NewIndex, 0, GetCount() - 1);
  if (old == NewIndex) {
    return;
  }
  // The walk's order decides between hits at one distance.
  StalePickIndex();
  std::unique_ptr<TObject3D> p = std::move(FObjList[static_cast<size_t>(old)]);
  FObjList.erase(FObjList.begin() + old);
  // NewIndex is the final position, because the child is already out of the vector: moving A to 2
  // in A B C D leaves B C D, and inserting there gives B C A D.
  FObjList.insert(FObjList.begin() + NewIndex, std::move(p));
}

void T3DObjectList::AddObject(TObject3D* Obj)
{
  // A list placed below itself would form an ownership cycle that nothing outside could free, so
  // it is refused before either side of the link changes.
  if (Obj->IsList() && IsOwner(Obj)) {
    throw E3DError("Circular object reference");
  }
  FObjList.emplace_back(Obj);
  Obj->FOwner = this;
  MarkModelChanged();
  SizeChanged();
}

void T3DObjectList::RemoveObject(TObject3D* Obj)
{
  const int i = IndexOf(Obj);
  if (i < 0) {
    return;
  }
  Obj->FOwner = nullptr;
  // Ownership is given up without freeing, so the caller must take the object over; erasing the
  // entry with the pointer still in it would destroy the object.
  FObjList[static_cast<size_t>(i)].release();
  FObjList.erase(FObjList.begin() + i);
  if (!FDrawOrderList.empty()) {
    FDrawOrderList.erase(std::remove(FDrawOrderList.begin(), FDrawOrderList.end(), Obj), FDrawOrderList.end());
  }
  SizeChanged();
}

void T3DObjectList::Clear()
{
  if (FObjList.empty()) {
    return;
  }
  BeginUpdate();
  FDrawOrderList.clear();
  while (!FObjList.empty()) {
    // Taken out of the list before it is freed, so that nothing it reaches while
    // freed finds it here.
    std::unique_ptr<TObject3D> child = std::move(FObjList.back());
    FObjList.pop_back();
    child->FOwner = nullptr;
    child.reset();
  }
  EndUpdate(true);
  SizeChanged();
}

// ---- virtual operations ----

double T3DObjectList::MaxSize()
{
  double result = TObject3D::MaxSize();
  for (auto& c : FObjList) {
    result = std::max(result, c->MaxSize());
  }
  return result;
}

void T3DObjectList::PrepareView(const TMatrix4& ModelView)
{
  TObject3D::PrepareView(ModelView);
  // The children's matrices are relative to this list, so its own placement goes in once here; the
  // product is skipped for a default transform.
  const TMatrix4 m = HasDefaultTransform() ? ModelView : MultiplyMatrices(ModelView, GetLocalMatrix());
  FDrawOrderList.clear();
  FDrawOrderList.reserve(FObjList.size());
  for (auto& c : FObjList) {
    c->PrepareView(m);
    FDrawOrderList.push_back(c.get());
  }
  // A merge sort stays within bounds under the tolerant comparison.
  std::stable_sort(FDrawOrderList.begin(), FDrawOrderList.end(), [](const TObject3D* a, const TObject3D* b) {
    // Smaller ZOrder is drawn first, and depths less than Eps apart count as equal.
    return std::fabs(a->ZOrder() - b->ZOrder()) >= Eps && a->ZOrder() < b->ZOrder();
  });
}

void T3DObjectList::Draw(TRenderer* RD)
{
  for (TObject3D* c : FDrawOrderList) {
    c->DrawLCS(RD);
  }
}

void T3DObjectList::Build()
{
  BeginUpdate();
  try {
    // The index loop reads the size again on each pass, so a child that changes the list while
    // building leaves no dead iterator.
    for (size_t i = 0; i < FObjList.size(); ++i) {
      FObjList[i]->Build();
    }
  } catch (...) {
    EndUpdate(true);
    throw;
  }
  EndUpdate(true);
}

void T3DObjectList::TextureCoordsChanged()
{
  for (auto& c : FObjList) {
    c->TextureCoordsChanged();
  }
}

bool T3DObjectList::CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  bool any = false;
  for (auto& c : FObjList) {
    TVector3d cmin, cmax;
    if (c->CalculateGabarits(cmin, cmax, MultiplyMatrices(Mt, c->GetLocalMatrix()))) {
      // The first child with a box sets the result and later ones widen it, so the fallback cube
      // never mixes in: x ranges 0..2 and 5..7 give 0..7.
      Min = any ? VectorMinComponents(Min, cmin) : cmin;
      Max = any ? VectorMaxComponents(Max, cmax) : cmax;
      any = true;
    }
  }
  if (!any) {
    Min = {-1, -1, -1};
    Max = {1, 1, 1};
  }
  return any;
}

// Works from the children's cached boxes instead of descending into their geometry. The corners of
// a cached box are transformed, so under rotation the result can be larger than the box from
// CalculateGabarits.
bool T3DObjectList::CalculateSurroundGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  Min = {HugeValue, HugeValue, HugeValue};
  Max = {-HugeValue, -HugeValue, -HugeValue};
  bool any = false;
  for (auto& c : FObjList) {
    if (!c->HasFlag(o3fSize)) {
      continue;
    }
    const TMatrix4 m = MultiplyMatrices(Mt, c->GetLocalMatrix());
    MergeBoxCorners(c->GMin(), c->GMax(), Min, Max, [&m](const TVector3d& p) { return TransformPoint(p, m); });
    any = true;
  }
  if (!any) {
    Min = ZeroVector;
    Max = Owner() ? TVector3d(1, 1, 1) : TVector3d(1000, 1000, 1000);
  }
  return any;
}

bool T3DObjectList::CalculateGabaritsVisibleObjects(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  if (FObjList.empty()) {
    Min = {-1, -1, -1};
    Max = {1, 1, 1};
    return false;
  }
  const bool drawLimits = !DS() || DS()->DrawLimits();
  bool any = false;
  for (auto& c : FObjList) {
    if (!c->Visible() || (c->HasFlag(o3fLimits) && !drawLimits)) {
      continue;
    }
    TVector3d cmin, cmax;
    const TMatrix4 m = MultiplyMatrices(Mt, c->GetLocalMatrix());
    const bool ok = c->IsList() ? static_cast<T3DObjectList*>(c.get())->CalculateGabaritsVisibleObjects(cmin, cmax, m)
                                : c->CalculateGabarits(cmin, cmax, m);
    if (ok) {
      Min = any ? VectorMinComponents(Min, cmin) : cmin;
      Max = any ? VectorMaxComponents(Max, cmax) : cmax;
      any = true;
    }
  }
  // When no child of a filled list counts, Min and Max are left as they came, so callers must test
  // the result before using them.
  return any;
}

bool T3DObjectList::IsMaterialUse(TMaterial* Mt)
{
  for (auto& c : FObjList) {
    if (c->IsMaterialUse(Mt)) {
      return true;
    }
  }
  return false;
}

double T3DObjectList::MaterialSurfaceArea(TMaterial* Mt)
{
  double result = 0;
  for (auto& c : FObjList) {
    result += c->MaterialSurfaceArea(Mt);
  }
  return result;
}

void T3DObjectList::RayIntersect(TRayInfo* Ray)
{
  Ray->Push(this);
  // Tested after the push; a miss skips the children but still reaches the Pop that balances it.
  if (Ray->CanIntersect(this)) {
    for (size_t i = 0; i < FObjList.size(); ++i) {
      FObjList[i]->RayIntersect(Ray);
      if (Ray->FindFirstIntersection() && Ray->Intersected()) {
        break;
      }
    }
  }
  Ray->Pop();
}

void T3DObjectList::UpdateEdges()
{
  for (auto& c : FObjList) {
    c->UpdateEdges();
  }
}

double T3DObjectList::DistanceToPoint(const TVector3d& Pos)
{
  double result = TObject3D::DistanceToPoint(Pos);
  for (auto& c : FObjList) {
    result = std::min(result, c->DistanceToPoint(TransformPoint(Pos, c->GetInvLocalMatrix())));
  }
  return result;
}

// ---- searches and visits ----

template <class Pred>
TObject3D* T3DObjectList::FindChildIf(Pred P, bool Recurse) const
{
  // Depth first: a child is tested, then its subtree, before the next sibling. With A holding B,
  // followed by C, a match on both B and C returns B.
  for (auto& c : FObjList) {
    if (P(c.get())) {
      return c.get();
    }
    if (Recurse && c->IsList()) {
      if (TObject3D* r = static_cast<T3DObjectList*>(c.get())->FindChildIf(P, true)) {
        return r;
      }
    }
  }
  return nullptr;
}

TObject3D* T3DObjectList::FindChild(T3DObjectClass ChildClass, bool Recurse) const
{
  return FindChildIf([ChildClass](const TObject3D* o) { return o->InheritsFrom(ChildClass); }, Recurse);
}

TObject3D* T3DObjectList::FindChild(int32_t ID, bool Recurse) const
{
  return FindChildIf([ID](const TObject3D* o) { return o->UID() == ID; }, Recurse);
}

TObject3D* T3DObjectList::FindChildEquals(T3DObjectClass ChildClass, bool Recurse) const
{
  return FindChildIf([ChildClass](const TObject3D* o) { return o->ClassType() == ChildClass; }, Recurse);
}

void T3DObjectList::GetObjectsList(T3DObjectClass ObjectType, TList3D* List) const
{
  for (auto& c : FObjList) {
    // A matching list is added but not entered, so matches inside it are not reported.
    if (c->InheritsFrom(ObjectType)) {
      List->Add(c.get());
    } else if (c->IsList()) {
      static_cast<T3DObjectList*>(c.get())->GetObjectsList(ObjectType, List);
    }
  }
}

bool T3DObjectList::FindObjects(const TGUID& IID, TList3D* List) const
{
  bool found = false;
  for (auto& c : FObjList) {
    if (c->Support(IID)) {
      List->Add(c.get());
      found = true;
    } else if (c->IsList()) {
      // The recursive call stands first, because with found on the left the short circuit would
      // skip the remaining lists after one success.
      found = static_cast<T3DObjectList*>(c.get())->FindObjects(IID, List) || found;
    }
  }
  return found;
}

void T3DObjectList::DoAction(const T3DObjectProc& Action, T3DObjectClass ObjectClass) const
{
  for (int i = GetCount() - 1; i >= 0; --i) {
    // The size is tested again on each pass, since an action may shorten the list: if 5 children
    // become 2 while i is 4, the passes for 3 and 2 are skipped.
    if (i >= GetCount()) {
      continue;
    }
    TObject3D* c = FObjList[static_cast<size_t>(i)].get();
    // A null class matches every child, and lists are entered whether or not they matched.
    if (!ObjectClass || c->InheritsFrom(ObjectClass)) {
      Action(c);
    }
    if (c->IsList()) {
      static_cast<T3DObjectList*>(c)->DoAction(Action, ObjectClass);
    }
  }
}

void T3DObjectList::DoAction(const T3DObjectProc& Action, const TGUID& ObjInt) const
{
  for (int i = GetCount() - 1; i >= 0; --i) {
    if (i >= GetCount()) {
      continue;
    }
    TObject3D* c = FObjList[static_cast<size_t>(i)].get();
    // Unlike in the class overload, a supporting object ends the descent, so its subtree is not
    // visited.
    if (c->Support(ObjInt)) {
      Action(c);
    } else if (c->IsList()) {
      static_cast<T3DObjectList*>(c)->DoAction(Action, ObjInt);
    }
  }
}

T3DEnumerable T3DObjectList::Enumerate(T3DObjectClass ObjType) const
{
  return T3DEnumerable(std::make_shared<T3DRecursiveEnumerator>(this, ObjType));
}

T3DEnumerable T3DObjectList::Children() const { return T3DEnumerable(std::make_shared<T3DObjListEnumerator>(this)); }

void T3DObjectList::AddChildren(T3DObjectList* List)
{
  // The loop below runs until the source is empty, which would never happen with the list as its
  // own target.
  if (List == this) {
    return;
  }
  BeginUpdate();
  List->BeginUpdate();
  try {
    Reserve(GetCount() + List->GetCount());
    while (List->GetCount() > 0) {
      // SetOwner takes the child out of List, so index 0 is the next one each time and the order
      // is kept.
      List->GetObjectByIndex(0)->SetOwner(this);
    }
  } catch (...) {
    List->EndUpdate(true);
    EndUpdate(true);
    throw;
  }
  List->EndUpdate(true);
  EndUpdate(true);
}

void T3DObjectList::AddChildrenCopies(T3DObjectList* List)
{
  BeginUpdate();
  try {
    for (int i = 0; i < List->GetCount(); ++i) {
      Add(List->GetObjectByIndex(i)->Clone(DS()));
    }
  } catch (...) {
    EndUpdate(true);
    throw;
  }
  EndUpdate(true);
}

void T3DObjectList::HideChildren()
{
  for (auto& c : FObjList) {
    c->SetVisible(false);
  }
}

void T3DObjectList::ShowChildren()
{
  for (auto& c : FObjList) {
    c->SetVisible(true);
  }
}

void T3DObjectList::SetVisibleAllObjects()
{
  SetVisible(true);
  for (TObject3D* o : Enumerate()) {
    o->SetVisible(true);
  }
}

void T3DObjectList::DeleteSelection()
{
  BeginUpdate();
  for (int i = GetCount() - 1; i >= 0; --i) {
    if (i >= GetCount()) {
      continue;
    }
    TObject3D* c = FObjList[static_cast<size_t>(i)].get();
    // A selected list goes with everything in it, so only unselected lists are searched further.
    if (c->Selected()) {
      c->Free();
    } else if (c->IsList()) {
      static_cast<T3DObjectList*>(c)->DeleteSelection();
    }
  }
  EndUpdate(true);
}

void T3DObjectList::UnSelectAll()
{
  SetSelected(false);
  for (TObject3D* o : Enumerate()) {
    o->SetSelected(false);
  }
}

void T3DObjectList::UnHighlightAll()
{
  SetHighlighted(false);
  for (TObject3D* o : Enumerate()) {
    o->SetHighlighted(false);
  }
}
