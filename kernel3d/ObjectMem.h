// A memento of a scene object: its state and subtree stored in a document, with the
// identities of the object and of its owner (never pointers), so that it can be
// restored after the object was changed or freed.
#pragma once

#include "kernel3d/UIDGenerator.h"
#include "kernel3d/XBS3D.h"

#include <memory>

class IObject3DMem {
public:
  virtual ~IObject3DMem() = default;
  virtual TObject3D* GetObj() = 0;
  virtual TXBSNode* GetData() = 0;
  // A new detached copy with the stored identities, made without a designer.
  virtual std::unique_ptr<TObject3D> CreateNew() = 0;
  // Puts the stored state back; when the object was freed it is made again, and
  // joins its stored owner when that still exists (else the caller gets it).
  virtual std::unique_ptr<TObject3D> Restore() = 0;
};

class TObject3DMemImpl : public IObject3DMem {
public:
  explicit TObject3DMemImpl(TObject3D* AObject);

  TObject3D* GetObj() override { return FObject.GetObj(); }
  TXBSNode* GetData() override { return FData.get(); }
  std::unique_ptr<TObject3D> CreateNew() override;
  std::unique_ptr<TObject3D> Restore() override;

private:
  TObject3DID FObject;
  TDesigner3D* FDS;
  T3DObjectClass FClassType;
  TObject3DID FOwner;
  int FOwnerIndex;
  std::unique_ptr<TXBS3D> FData;
};
