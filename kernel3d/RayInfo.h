// A ray cast into the object tree for picking, snapping, drilling and rendering. Going
// down the tree it is transformed into each child's frame and remembers the closest
// triangle it hits; placements never scale, so Distance stays comparable across frames.
#pragma once

#include "kernel3d/Object3D.h"

#include <vector>

class T3DTriangle;
class TTriangleList;

class TRayInfo {
public:
  TRayInfo() = default;
  explicit TRayInfo(double ADistance) : FDistance(ADistance) {}
  TRayInfo(const TRayInfo& Source, const TMatrix4& MtTransform);
  TRayInfo(const TRayInfo&) = delete;
  TRayInfo& operator=(const TRayInfo&) = delete;
  virtual ~TRayInfo() = default;

  // Whether the ray may enter Obj; a kind of ray that skips objects overrides it.
  virtual bool CanIntersect(TObject3D* Obj);

  void Start();
  void Transform(const TMatrix4& Matrix);
  void Push();
  void Push(TObject3D* TransformObj);
  void Pop();
  bool IntersectSize(const TObject3D* Obj) const;
  void Intersect(T3DTriangle* Tri);
  // Tri becomes the hit at Distance, with its mesh and material.
  void AcceptHit(T3DTriangle* Tri, double Distance);
  // The same with Tri's list given, by a caller that knows it without reading Tri.
  void AcceptHit(T3DTriangle* Tri, TTriangleList* List, double Distance);
  TVector3d GetInterPos() const { return FPosition + FDirection * FDistance; }
  TVector3d InterPos() const { return GetInterPos(); }
  TVector3d GetInterNormal() const;
  TVector3d InterNormal() const { return GetInterNormal(); }
  int StackDepth() const { return static_cast<int>(FStack.size()); }

  double Distance() const { return FDistance; }
  void SetDistance(double D) { FDistance = D; }
  const TVector3d& Position() const { return FPosition; }
  void SetPosition(const TVector3d& V) { FPosition = V; }
  const TVector3d& Direction() const { return FDirection; }
  void SetDirection(const TVector3d& V) { FDirection = V; }
  bool IntersectBackFaces() const { return FIntersectBackFaces; }
  void SetIntersectBackFaces(bool B) { FIntersectBackFaces = B; }
  void* Sender() const { return FSender; }
  void SetSender(void* S) { FSender = S; }
  TObject3D* Object3D() const { return FObject3D; }
  void SetObject3D(TObject3D* Obj) { FObject3D = Obj; }
  T3DTriangle* Triangle() const { return FTriangle; }
  void SetTriangle(T3DTriangle* Tri) { FTriangle = Tri; }
  TMaterial* Material() const { return FMaterial; }
  void SetMaterial(TMaterial* Mt) { FMaterial = Mt; }
  bool Intersected() const { return FIntersected; }
  void SetIntersected(bool B) { FIntersected = B; }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t T) { FTag = T; }
  TObject3D* ExcludedObject() const { return FExcludedObject; }
  void SetExcludedObject(TObject3D* Obj) { FExcludedObject = Obj; }
  bool FindFirstIntersection() const { return FFindFirstIntersection; }
  void SetFindFirstIntersection(bool B) { FFindFirstIntersection = B; }
  bool IntersectHiddenObjects() const { return FIntersectHiddenObjects; }
  void SetIntersectHiddenObjects(bool B) { FIntersectHiddenObjects = B; }

private:
  struct TSavedRay {
    TVector3d Position, Direction;
  };

  double FDistance = 0;
  TVector3d FPosition;
  TVector3d FDirection = ZAxis;
  bool FIntersectBackFaces = false;
  void* FSender = nullptr;
  TObject3D* FObject3D = nullptr;
  T3DTriangle* FTriangle = nullptr;
  TMaterial* FMaterial = nullptr;
  std::vector<TSavedRay> FStack;
  bool FIntersected = false;
  int32_t FTag = 0;
  TObject3D* FExcludedObject = nullptr;
  bool FFindFirstIntersection = false;
  bool FIntersectHiddenObjects = false;
};
