/*
 * Walks scene objects one at a time: a list's children, a plain list, an identifier list, a whole
 * tree or a model's selection. Callers alternate MoveNext, which advances and tells whether there
 * is an object, with GetGenericCurrent, which reads at the current index and is meant for use
 * after a true result. The optional class filter is applied inside MoveNext.
 */
#include "kernel3d/Enumerators3D.h"

#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/UIDGenerator.h"

bool T3DObjectEnumerator::Accepts(const TObject3D* Obj) const { return !FFilter || Obj->InheritsFrom(FFilter); }

// ---- direct children ----

T3DObjListEnumerator::T3DObjListEnumerator(const T3DObjectList* AList, T3DObjectClass AFilter)
    : T3DObjectEnumerator(AFilter), FList(AList)
{
}

TObject3D* T3DObjListEnumerator::GetGenericCurrent() { return FList->GetObjectByIndex(FIndex); }

bool T3DObjListEnumerator::MoveNext()
{
  while (++FIndex < FList->Count()) {
    if (Accepts(FList->GetObjectByIndex(FIndex))) {
      return true;
    }
  }
  return false;
}

// ---- plain list ----

T3DListEnumerator::T3DListEnumerator(const TList3D* AList, T3DObjectClass AFilter)
    : T3DObjectEnumerator(AFilter), FList(AList)
{
}

TObject3D* T3DListEnumerator::GetGenericCurrent() { return FList->Items(FIndex); }

bool T3DListEnumerator::MoveNext()
{
  while (++FIndex < FList->Count()) {
    if (Accepts(FList->Items(FIndex))) {
      return true;
    }
  }
  return false;
}

// ---- identifier list ----

TUIDListEnumerator::TUIDListEnumerator(const TUIDList* AList, T3DObjectClass AFilter)
    : T3DObjectEnumerator(AFilter), FList(AList)
{
}

TObject3D* TUIDListEnumerator::GetGenericCurrent() { return FList->GetObject(FIndex); }

bool TUIDListEnumerator::MoveNext()
{
  // Without a generator the walk ends at once, with the index set to the end.
  if (!FList->Generator()) {
    FIndex = FList->Count();
    return false;
  }
  while (++FIndex < FList->Count()) {
    TObject3D* o = FList->GetObject(FIndex);
    // An identifier may yield no object; the null test comes first because the filter calls a
    // method on it.
    if (o && Accepts(o)) {
      return true;
    }
  }
  return false;
}

// ---- all descendants ----

T3DRecursiveEnumerator::T3DRecursiveEnumerator(const T3DObjectList* ARoot, T3DObjectClass AFilter)
    : T3DObjectEnumerator(AFilter), FRoot(ARoot), FActiveList(ARoot)
{
}

TObject3D* T3DRecursiveEnumerator::GetGenericCurrent() { return FActiveList->GetObjectByIndex(FIndex); }

void T3DRecursiveEnumerator::Reset()
{
  FActiveList = FRoot;
  FIndex = -1;
}

// Moves one place in pre-order, ignoring the filter. For a root holding A, a list L with B and C,
// and D, the order is A, L, B, C, D: a filled list is entered before its right neighbour, and
// after C the walk climbs to the place behind L.
bool T3DRecursiveEnumerator::Step()
{
  if (FIndex >= 0 && FIndex < FActiveList->Count()) {
    TObject3D* cur = FActiveList->GetObjectByIndex(FIndex);
    if (cur->IsList() && static_cast<T3DObjectList*>(cur)->Count() > 0) {
      FActiveList = static_cast<T3DObjectList*>(cur);
      FIndex = 0;
      return true;
    }
  }
  ++FIndex;
  while (FIndex >= FActiveList->Count()) {
    const T3DObjectList* owner = FActiveList->Owner();
    // The root ends the climb, so its own neighbours are not visited.
    if (FActiveList == FRoot || !owner) {
      return false;
    }
    FIndex = owner->IndexOf(FActiveList) + 1;
    FActiveList = owner;
  }
  return true;
}

bool T3DRecursiveEnumerator::MoveNext()
{
  // Lists that do not match are still entered.
  while (Step()) {
    if (Accepts(GetGenericCurrent())) {
      return true;
    }
  }
  return false;
}

// ---- selection ----

T3DSelectionEnumerator::T3DSelectionEnumerator(TModel3D* AModel, T3DObjectClass AFilter, bool Picked)
    : T3DObjectEnumerator(AFilter), FModel(AModel), FHighlights(Picked)
{
}

TObject3D* T3DSelectionEnumerator::GetGenericCurrent()
{
  const int sc = FModel->SelectionCount();
  return FIndex < sc ? FModel->GetSelections(FIndex) : FModel->GetHighlights(FIndex - sc);
}

bool T3DSelectionEnumerator::MoveNext()
{
  for (;;) {
    ++FIndex;
    const int sc = FModel->SelectionCount();
    const int total = sc + (FHighlights ? FModel->HighlightCount() : 0);
    if (FIndex >= total) {
      FIndex = total;
      return false;
    }
    TObject3D* o = GetGenericCurrent();
    // A selected object whose direct owner is also selected is left out, and so is a highlighted
    // one that is selected, which could otherwise appear twice.
    const bool skip = FIndex < sc ? (o->Owner() && o->Owner()->IsSelected()) : o->IsSelected();
    if (!skip && Accepts(o)) {
      return true;
    }
  }
}
