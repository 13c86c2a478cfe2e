// Outlines of meshes. Feature edges do not depend on the view: borders of a surface and
// creases where neighbouring triangles do not share vertex normals; they are marked in
// the triangles' edge flags. Silhouette edges depend on the view: smooth inner edges
// whose two faces turn to opposite sides of the eye; they are paired once per triangle
// list and listed for any view direction. Both match an edge with its partner through
// a key that an edge and its reverse share, so matching stays O(n log n).
#pragma once

#include "geometry/FastList.h"

#include <map>
#include <memory>
#include <vector>

class T3DTriangle;
class T3DEdgeList;
class TTriangleList;

class TTriangleEdge {
public:
  TTriangleEdge(T3DTriangle* ATri, int AEdgeIndex, double Scaling);

  // Lengths within Eps and the ends equal within 0.001, in the same or swapped order.
  bool Equals(const TTriangleEdge& Edge) const;
  // The vertex normals at the shared ends agree.
  bool SameNormals(const TTriangleEdge& Other) const;
  void ApplyEdgeFlag();

  TVector3d P1, P2;
  T3DTriangle* Tri;
  int EdgeIndex;
  double LengthSqr;
  double LengthIndex;
  bool Flat;

private:
  TVector3d NormalAt(int Corner) const;
};

class TTriangleEdges {
public:
  // Marks the borders and, with CheckNormals, the creases of List in its triangles'
  // flags (flags are only ever set); straight edges of creases between flat triangles go
  // to Bindings when given. Returns the number of edges marked.
  static int SetEdges(TTriangleList* List, bool CheckNormals, T3DEdgeList* Bindings, double Eps);

  TTriangleEdges(bool ACheckNormals, T3DEdgeList* ABindingDestination, double AEps)
      : FCheckNormals(ACheckNormals), FBindingDestination(ABindingDestination), FEps(AEps)
  {
  }

  void AddTri(T3DTriangle* Tri);
  void AddList(TTriangleList* List);
  void AddEdge(std::unique_ptr<TTriangleEdge> Edge);
  // Raises the list index error when the keys are out of order.
  void CheckOrder() const;
  int Count() const { return static_cast<int>(FList.size()); }
  template <class F>
  void ForEach(F f) const
  {
    for (const auto& [key, e] : FList) {
      f(*e);
    }
  }

  bool CheckNormals() const { return FCheckNormals; }
  void SetCheckNormals(bool Value) { FCheckNormals = Value; }
  T3DEdgeList* BindingDestination() const { return FBindingDestination; }
  void SetBindingDestination(T3DEdgeList* Value) { FBindingDestination = Value; }
  double Eps() const { return FEps; }
  void SetEps(double Value) { FEps = Value; }

private:
  using TMap = std::multimap<double, std::unique_ptr<TTriangleEdge>>;
  TMap::iterator Find(const TTriangleEdge& Edge);

  TMap FList;
  bool FCheckNormals;
  T3DEdgeList* FBindingDestination;
  double FEps;
};

class TSilhouetteEdge {
public:
  TSilhouetteEdge(const TVector3d& AP1, const TVector3d& AP2, const TVector3d& AN1);

  bool Equals(const TSilhouetteEdge& Edge) const;

  TVector3d P1, P2;
  TVector3d N1, N2;
  double LengthSqr;
  double LengthIndex;
};

class TSilhouetteData {
public:
  // With Borders the data ignores triangles.
  explicit TSilhouetteData(bool ABorders = false) : FBorders(ABorders) {}

  void AddTri(T3DTriangle* Tri);
  void AddEdge(const TVector3d& P1, const TVector3d& P2, const TVector3d& N);
  // Edges := the paired edges whose faces turn to opposite sides of ViewDir.
  void MakeEdges(const TVector3d& ViewDir);

  const TVectorList& Edges() const { return FEdges; }
  int PairedCount() const { return static_cast<int>(FPaired.size()); }
  int WaitingCount() const { return static_cast<int>(FTemp.size()); }
  bool Borders() const { return FBorders; }

private:
  using TMap = std::multimap<double, std::unique_ptr<TSilhouetteEdge>>;

  std::vector<std::unique_ptr<TSilhouetteEdge>> FPaired;
  TVectorList FEdges;
  bool FBorders;
  TMap FTemp;
};
