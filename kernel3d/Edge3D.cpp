#include "kernel3d/Edge3D.h"

void T3DEdge::Assign(const T3DEdge* Src)
{
  FVertices = Src->FVertices;
  FEdgeType = Src->FEdgeType;
  FColor = Src->FColor;
  FDynamic = Src->FDynamic;
}

T3DEdge* T3DEdge::Clone(TObject3D* AOwner) const
{
  std::unique_ptr<T3DEdge> copy = NewOfSameClass();
  copy->Assign(this);
  if (!AOwner) {
    return copy.release();
  }
  return AOwner->Edges()->Add(std::move(copy));
}

TVector3d T3DEdge::GetGVertices(int Index) const
{
  const TVector3d v = GetVertices(Index);
  return FOwner ? FOwner->ObjectToGlobal(v) : v;
}

T3DEdge* T3DEdgeList::Add(std::unique_ptr<T3DEdge> Edge)
{
  Edge->FOwner = FOwner;
  FEdges.push_back(std::move(Edge));
  return FEdges.back().get();
}

T3DEdge* T3DEdgeList::AddPoint(const TVector3d& Pos)
{
  auto e = std::make_unique<T3DEdge>(T3DEdge::e3tPoint);
  e->AddVertex(Pos);
  return Add(std::move(e));
}

T3DEdge* T3DEdgeList::AddLine(const TVector3d& P1, const TVector3d& P2)
{
  auto e = std::make_unique<T3DEdge>(T3DEdge::e3tLine);
  e->AddVertex(P1);
  e->AddVertex(P2);
  return Add(std::move(e));
}

void T3DEdgeList::Transform(const TMatrix4& Matrix)
{
  for (auto& e : FEdges) {
    e->Transform(Matrix);
  }
}
