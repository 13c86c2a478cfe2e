// Triangle meshes as far as the scene tree needs them: a mesh holds lists of triangles
// that share one material, is bounded by its vertices and answers rays triangle by
// triangle.
#pragma once

#include "kernel3d/Object3D.h"

#include <memory>
#include <vector>

class TTriangleList;
class TTriMesh;

class T3DTriangle {
public:
  explicit T3DTriangle(TTriangleList* AOwner) : Owner(AOwner) {}

  TTriMesh* Mesh() const;
  // Face normal from the corners (counter-clockwise seen from the front).
  void CalcNormal();

  TTriangleList* Owner;
  TVector3d Vertex1, Vertex2, Vertex3;
  TVector3d Normal;
};

class TTriangleList {
public:
  explicit TTriangleList(TTriMesh* AOwner) : FOwner(AOwner) {}

  TTriMesh* Owner() const { return FOwner; }
  TMaterial* Material() const { return FMaterial; }
  void SetMaterial(TMaterial* Value) { FMaterial = Value; }
  int GetCount() const { return static_cast<int>(FList.size()); }
  int Count() const { return GetCount(); }
  T3DTriangle* GetTriangle(int Index) const { return FList.at(static_cast<size_t>(Index)).get(); }
  T3DTriangle* Add();
  // A triangle with its face normal.
  T3DTriangle* Add(const TVector3d& V1, const TVector3d& V2, const TVector3d& V3);
  void Clear() { FList.clear(); }

private:
  TTriMesh* FOwner;
  TMaterial* FMaterial = nullptr;
  std::vector<std::unique_ptr<T3DTriangle>> FList;
};

class TTriMesh : public TObject3D {
  KD_OBJECT3D_CLASS(TTriMesh)
public:
  explicit TTriMesh(const TObject3DInit& Init);
  explicit TTriMesh(TDesigner3D* DS) : TTriMesh(TObject3DInit{DS}) {}

  void Draw(TRenderer* RD) override;
  bool CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override;
  bool IsMaterialUse(TMaterial* Mt) override;
  void RayIntersect(TRayInfo* Ray) override;

  int GetTriListsCount() const { return static_cast<int>(FTriLists.size()); }
  TTriangleList* GetTriList(int Index) const { return FTriLists.at(static_cast<size_t>(Index)).get(); }
  TTriangleList* AddTriList();
  TMaterial* Material() const { return FMaterial; }
  void SetMaterial(TMaterial* Value) { FMaterial = Value; }

private:
  std::vector<std::unique_ptr<TTriangleList>> FTriLists;
  TMaterial* FMaterial = nullptr;
};
