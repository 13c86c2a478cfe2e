/*
 * Writes the object into an owned document at construction and replays it later, into a fresh
 * object (CreateNew) or into the live or re-created one (Restore).
 */
#include "kernel3d/ObjectMem.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/ObjectList3D.h"

TObject3DMemImpl::TObject3DMemImpl(TObject3D* AObject)
    : FObject(AObject),
      FDS(AObject->DS()),
      FClassType(AObject->ClassType()),
      FOwner(AObject->DS() ? AObject->DS()->UIDGen() : nullptr),
      FOwnerIndex(AObject->GetOwnerIndex()),
      FData(std::make_unique<TXBS3D>(nullptr))
{
  FData->SetRestoreID(true);
  FData->SaveObj(AObject, FData.get());
  if (AObject->Owner()) {
    FOwner.SetObj(AObject->Owner());
  }
}

std::unique_ptr<TObject3D> TObject3DMemImpl::CreateNew()
{
  return std::unique_ptr<TObject3D>(FData->LoadObj(FData.get(), nullptr));
}

std::unique_ptr<TObject3D> TObject3DMemImpl::Restore()
{
  std::unique_ptr<TObject3D> detached;
  TObject3D* obj = FObject.GetObj();
  if (!obj) {
    // Made again under its former identity, so that references to it resolve.
    detached = FClassType->CreateID(FDS, FObject.FUID);
    obj = detached.get();
    TObject3D* owner = FOwner.GetObj();
    if (owner && owner->IsList()) {
      static_cast<T3DObjectList*>(owner)->Add(std::move(detached));
      obj->SetOwnerIndex(FOwnerIndex);
    }
    FObject.SetObj(obj);
  }
  // Children present now are dropped first, so the stored subtree loads into an empty list.
  if (obj->IsList()) {
    static_cast<T3DObjectList*>(obj)->Clear();
  }
  FData->LoadToObj(FData.get(), obj);
  // Holds an object only when it was made again and no owner list was found to take it.
  return detached;
}
