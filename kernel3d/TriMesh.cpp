#include "kernel3d/TriMesh.h"

#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/RayInfo.h"
#include "kernel3d/Renderer.h"

KD_OBJECT3D_CLASS_IMPL(TTriMesh, TObject3D);

TTriMesh* T3DTriangle::Mesh() const { return Owner ? Owner->Owner() : nullptr; }

void T3DTriangle::CalcNormal()
{
  Normal = (Vertex2 - Vertex1) / (Vertex3 - Vertex1);
  const double len = Normal.Length();
  if (len > 0) {
    Normal = Normal / len;
  }
}

T3DTriangle* TTriangleList::Add()
{
  FList.push_back(std::make_unique<T3DTriangle>(this));
  return FList.back().get();
}

T3DTriangle* TTriangleList::Add(const TVector3d& V1, const TVector3d& V2, const TVector3d& V3)
{
  T3DTriangle* t = Add();
  t->Vertex1 = V1;
  t->Vertex2 = V2;
  t->Vertex3 = V3;
  t->CalcNormal();
  return t;
}

TTriMesh::TTriMesh(const TObject3DInit& Init) : TObject3D(Init) { FObjFlags.Include(o3fMesh); }

TTriangleList* TTriMesh::AddTriList()
{
  FTriLists.push_back(std::make_unique<TTriangleList>(this));
  return FTriLists.back().get();
}

void TTriMesh::Draw(TRenderer* RD) { RD->DrawMesh(this); }

bool TTriMesh::CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  bool any = false;
  auto take = [&](const TVector3d& v) {
    const TVector3d p = TransformPoint(v, Mt);
    Min = any ? VectorMinComponents(Min, p) : p;
    Max = any ? VectorMaxComponents(Max, p) : p;
    any = true;
  };
  for (auto& list : FTriLists) {
    for (int i = 0; i < list->Count(); ++i) {
      const T3DTriangle* t = list->GetTriangle(i);
      take(t->Vertex1);
      take(t->Vertex2);
      take(t->Vertex3);
    }
  }
  return any;
}

bool TTriMesh::IsMaterialUse(TMaterial* Mt)
{
  if (FMaterial == Mt) {
    return true;
  }
  for (auto& list : FTriLists) {
    if (list->Material() == Mt) {
      return true;
    }
  }
  return false;
}

void TTriMesh::RayIntersect(TRayInfo* Ray)
{
  Ray->Push(this);
  if (Ray->CanIntersect(this)) {
    for (auto& list : FTriLists) {
      for (int i = 0; i < list->Count(); ++i) {
        Ray->Intersect(list->GetTriangle(i));
      }
    }
  }
  Ray->Pop();
}
