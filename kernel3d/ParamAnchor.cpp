/*
 * Resolves a vertex or edge midpoint of another object to a global position, and keeps the owner
 * on the notification lists of the object and clone referred to. Both setters, and through them
 * Clear and the destructor, go through SetRef, so list entries follow the references. Indices are
 * stored unchecked; Edge, Valid and Value test them against the object's present edges on each
 * call.
 */
#include "kernel3d/ParamAnchor.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"

TParamAnchor::TParamAnchor(TObject3D* AOwner) : FOwner(AOwner)
{
  TUIDGenerator* gen = AOwner && AOwner->DS() ? AOwner->DS()->UIDGen() : nullptr;
  FObj.FGen = gen;
  FClone.FGen = gen;
}

TParamAnchor::~TParamAnchor()
{
  SetObj(nullptr);
  SetClone(nullptr);
}

void TParamAnchor::SetRef(TObject3DID& Ref, bool& Registered, TObject3D* Value)
{
  if (FOwner && Registered) {
    // Must be read before Ref takes the new value, or the old object would keep the owner's entry.
    if (TObject3D* current = Ref.GetObj()) {
      current->RemoveNotification(FOwner);
    }
  }
  Registered = false;
  Ref.SetObj(Value);
  if (FOwner && Value) {
    Value->AddNotification(FOwner);
    Registered = true;
  }
}

void TParamAnchor::Clear()
{
  FEdgeIndex = -1;
  FPointIndex = -1;
  SetObj(nullptr);
  SetClone(nullptr);
}

void TParamAnchor::Assign(const TParamAnchor* Src)
{
  // The clone is not copied: this anchor keeps its own, which Value then uses.
  SetObj(Src->GetObj());
  FEdgeIndex = Src->FEdgeIndex;
  FPointIndex = Src->FPointIndex;
  FMove = Src->FMove;
}

void TParamAnchor::Assign(const TParamAnchor* Src, const TVector3d& Pos)
{
  // Along one axis, a Value of 5 with Move 2 means point 3, so Pos 10 gives Move 7.
  Assign(Src);
  // Value already holds the copied Move: the point itself is Value - Move.
  FMove = Pos - (Value() - FMove);
}

T3DEdge* TParamAnchor::Edge() const
{
  TObject3D* obj = GetObj();
  if (!obj || FEdgeIndex < 0 || FEdgeIndex >= obj->GetEdgesCount()) {
    return nullptr;
  }
  T3DEdge* e = obj->Edges()->GetEdge(FEdgeIndex);
  // A midpoint anchor gets null here, though Valid accepts it.
  return (FPointIndex >= 0 && FPointIndex < e->Count()) ? e : nullptr;
}

bool TParamAnchor::Valid() const
{
  if (FEdgeIndex < 0 && FPointIndex == -1) {
    return false;
  }
  TObject3D* obj = GetObj();
  if (!obj || FEdgeIndex < 0) {
    return false;
  }
  if (FEdgeIndex >= obj->GetEdgesCount()) {
    return false;
  }
  const T3DEdge* e = obj->Edges()->GetEdge(FEdgeIndex);
  if (FPointIndex >= 0 && FPointIndex < e->Count()) {
    return true;
  }
  return FPointIndex == MidPoint && e->Count() > 1;
}

TVector3d TParamAnchor::Value() const
{
  TObject3D* obj = GetObj();
  TVector3d p;
  if (obj && FEdgeIndex >= 0 && FEdgeIndex < obj->GetEdgesCount()) {
    const T3DEdge* e = obj->Edges()->GetEdge(FEdgeIndex);
    if (FPointIndex == MidPoint && e->Count() > 1) {
      p = (e->GetVertices(0) + e->GetVertices(1)) / 2.0;
    } else if (FPointIndex >= 0 && FPointIndex < e->Count()) {
      p = e->GetVertices(FPointIndex);
    }
  }
  // The anchor follows the place where the clone shows the object.
  if (TObject3D* clone = GetClone()) {
    p = clone->ObjectToGlobal(p);
  } else if (obj) {
    p = obj->ObjectToGlobal(p);
  }
  return p + FMove;
}
