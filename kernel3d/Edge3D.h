// Binding edges of a scene object: polylines in the owner's coordinates that the view
// draws and that snapping and anchors refer to by index.
#pragma once

#include "geometry/FastList.h"
#include "kernel3d/Object3D.h"

#include <memory>
#include <vector>

class T3DEdgeList;

class T3DEdge {
public:
  enum TEdgeType : uint8_t { e3tPoint, e3tLine, e3tArc, e3tCircle, e3tSpline, e3tGrid };

  explicit T3DEdge(TEdgeType AType = e3tLine) : FEdgeType(AType) {}
  virtual ~T3DEdge() = default;

  // Slots in order.
  virtual void Assign(const T3DEdge* Src);
  virtual void InvertDirection() { FVertices.Reverse(); }
  virtual void Transform(const TMatrix4& Matrix) { FVertices.Transform(Matrix); }

  // A copy of the same kind, appended to AOwner's edges when AOwner is given.
  T3DEdge* Clone(TObject3D* AOwner) const;
  void AddVertex(const TVector3d& P) { FVertices.Add(P); }
  TVector3d GetVertices(int Index) const { return FVertices.GetItem(Index); }
  void SetVertices(int Index, const TVector3d& Value) { FVertices.SetItem(Index, Value); }
  TVector3d GetGVertices(int Index) const;
  int GetCount() const { return FVertices.Count(); }
  int Count() const { return GetCount(); }
  TEdgeType EdgeType() const { return FEdgeType; }
  TObject3D* Owner() const { return FOwner; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  bool DynamicEdge() const { return FDynamic; }
  void SetDynamicEdge(bool Value) { FDynamic = Value; }
  const TVectorList& VertList() const { return FVertices; }

protected:
  virtual std::unique_ptr<T3DEdge> NewOfSameClass() const { return std::make_unique<T3DEdge>(FEdgeType); }

private:
  friend class T3DEdgeList;
  TObject3D* FOwner = nullptr;
  TVectorList FVertices;
  TEdgeType FEdgeType;
  bool FDynamic = false;
  TColor FColor = ColorNotSet;
};

class T3DEdgeList {
public:
  explicit T3DEdgeList(TObject3D* AOwner) : FOwner(AOwner) {}

  TObject3D* Owner() const { return FOwner; }
  int GetCount() const { return static_cast<int>(FEdges.size()); }
  int Count() const { return GetCount(); }
  T3DEdge* GetEdge(int Index) const { return FEdges.at(static_cast<size_t>(Index)).get(); }
  T3DEdge* operator[](int Index) const { return GetEdge(Index); }
  // The edge's owner becomes the list's owner.
  T3DEdge* Add(std::unique_ptr<T3DEdge> Edge);
  T3DEdge* AddPoint(const TVector3d& Pos);
  T3DEdge* AddLine(const TVector3d& P1, const TVector3d& P2);
  void Delete(int Index) { FEdges.erase(FEdges.begin() + Index); }
  void Clear() { FEdges.clear(); }
  void Transform(const TMatrix4& Matrix);

private:
  TObject3D* FOwner;
  std::vector<std::unique_ptr<T3DEdge>> FEdges;
};
