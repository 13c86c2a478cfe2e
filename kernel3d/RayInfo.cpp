/*
 * Carries a ray through changing frames and keeps the nearest hit. FDistance is the limit for the
 * next triangle as well as the result, so each accepted hit shortens the search. Push and Pop must
 * pair up around each change of frame; they restore position and direction but leave the hit
 * alone.
 */
#include "kernel3d/RayInfo.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/TriMesh.h"

// Only the ray itself is carried over; the flags, the excluded object and any hit start at their
// defaults.
TRayInfo::TRayInfo(const TRayInfo& Source, const TMatrix4& MtTransform)
    : FDistance(Source.FDistance),
      FPosition(TransformPoint(Source.FPosition, MtTransform)),
      FDirection(TransformDirection(Source.FDirection, MtTransform))
{
}

bool TRayInfo::CanIntersect(TObject3D* Obj)
{
  if (Obj == FExcludedObject) {
    return false;
  }
  // A selected object is entered even when this or its own visibility hides it.
  const bool limitsHidden = Obj->HasFlag(o3fLimits) && Obj->DS() && !Obj->DS()->DrawLimits();
  if (!((Obj->Visible() && !limitsHidden) || Obj->Selected() || FIntersectHiddenObjects)) {
    return false;
  }
  return IntersectSize(Obj);
}

void TRayInfo::Start()
{
  // FDistance is not reset, so a reused ray needs its limit set again.
  FIntersected = false;
  FMaterial = nullptr;
  FObject3D = nullptr;
  FTriangle = nullptr;
  FStack.clear();
}

void TRayInfo::Transform(const TMatrix4& Matrix)
{
  FPosition = TransformPoint(FPosition, Matrix);
  FDirection = TransformDirection(FDirection, Matrix);
}

void TRayInfo::Push() { FStack.push_back({FPosition, FDirection}); }

void TRayInfo::Push(TObject3D* TransformObj)
{
  Push();
  if (!TransformObj->HasDefaultTransform()) {
    Transform(TransformObj->GetInvLocalMatrix());
  }
}

void TRayInfo::Pop()
{
  if (FStack.empty()) {
    return;
  }
  FPosition = FStack.back().Position;
  FDirection = FStack.back().Direction;
  FStack.pop_back();
}

bool TRayInfo::IntersectSize(const TObject3D* Obj) const
{
  const TVector3d v = FPosition - Obj->GCenter();
  const double b = 2 * (v * FDirection);
  const double r = Obj->SphereRad();
  // The strict comparison refuses a ray that merely touches the sphere.
  return b * b - 4 * (v * v - r * r) > 0;
}

void TRayInfo::Intersect(T3DTriangle* Tri)
{
  if (!FIntersectBackFaces && !(Tri->Normal * FDirection < -Eps)) {
    return;
  }
  // Working on a copy leaves FDistance to AcceptHit alone.
  double distance = FDistance;
  if (!RayTriangleIntersect(FPosition, FDirection, Tri->Vertex1, Tri->Vertex2, Tri->Vertex3, distance)) {
    return;
  }
  AcceptHit(Tri, distance);
}

void TRayInfo::AcceptHit(T3DTriangle* Tri, double Distance) { AcceptHit(Tri, Tri->Owner, Distance); }

void TRayInfo::AcceptHit(T3DTriangle* Tri, TTriangleList* List, double Distance)
{
  FDistance = Distance;
  FIntersected = true;
  TTriMesh* mesh = List ? List->Owner() : nullptr;
  FMaterial = List ? List->Material() : nullptr;
  if (!FMaterial && mesh) {
    FMaterial = mesh->Material();
  }
  FObject3D = mesh;
  FTriangle = Tri;
}

TVector3d TRayInfo::GetInterNormal() const
{
  if (!FObject3D) {
    throw E3DError("No intersection objects found");
  }
  if (!FTriangle) {
    throw E3DError("No intersection triangles found");
  }
  return FObject3D->NObjectToGlobal(FTriangle->Normal);
}
