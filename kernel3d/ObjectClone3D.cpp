/*
 * Stands in for another scene object by forwarding box, draw and ray calls to whatever FOriginal
 * resolves to at that moment. When it resolves to nothing, drawing and ray walks do nothing and
 * the box call returns false.
 */
#include "kernel3d/ObjectClone3D.h"

#include "kernel3d/RayInfo.h"

KD_OBJECT3D_CLASS_IMPL(T3DObjectClone, TObject3D);

T3DObjectClone::T3DObjectClone(const TObject3DInit& Init) : TObject3D(Init) { FObjFlags.Include(o3fClone); }

void T3DObjectClone::SetOriginal(TObject3D* Value)
{
  FOriginal.SetObj(Value);
  SizeChanged();
}

void T3DObjectClone::Draw(TRenderer* RD)
{
  if (TObject3D* orig = GetOriginal()) {
    orig->Draw(RD);
  }
}

bool T3DObjectClone::CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  if (TObject3D* orig = GetOriginal()) {
    return orig->CalculateGabarits(Min, Max, Mt);
  }
  Min = ZeroVector;
  Max = {1, 1, 1};
  return false;
}

void T3DObjectClone::RayIntersect(TRayInfo* Ray)
{
  TObject3D* orig = GetOriginal();
  if (!orig) {
    return;
  }
  Ray->Push(this);
  // Cancels the frame change that the shown object makes when it pushes itself.
  Ray->Push();
  Ray->Transform(orig->GetLocalMatrix());
  // Only a hit nearer than this belongs to the clone; an earlier hit on another object must keep
  // its own object.
  const double distance = Ray->Distance();
  orig->RayIntersect(Ray);
  if (Ray->Distance() < distance) {
    Ray->SetObject3D(this);
  }
  Ray->Pop();
  Ray->Pop();
}
