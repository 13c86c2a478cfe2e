/*
 * Finds edges by matching triangle sides in pairs. A side waits in a multimap under a numeric key
 * until a side with the same ends arrives. In TTriangleEdges a smooth pair cancels out, so what is
 * left at the end are borders and creases, and SetEdges flags them in their triangles.
 * TSilhouetteData skips flagged sides and keeps the pairs, which MakeEdges then tests against a
 * view direction; the flags therefore have to be set before its AddTri runs.
 */
#include "kernel3d/Silhouette.h"

#include "geometry/ListError.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/TriMesh.h"

#include <cmath>

namespace {

bool EndsEqual(const TVector3d& a1, const TVector3d& a2, const TVector3d& b1, const TVector3d& b2)
{
  return (VectorsEqual(a1, b1) && VectorsEqual(a2, b2)) || (VectorsEqual(a1, b2) && VectorsEqual(a2, b1));
}

// The sum is the same from either end, but it is not unique: the sides from the origin to (1, 0,
// 0) and to (0, 1, 0) share it, so Equals has to confirm a match.
double CoordSum(const TVector3d& a, const TVector3d& b) { return a.x + a.y + a.z + b.x + b.y + b.z; }

double Component(const TVector3d& v, int Axis) { return Axis == 0 ? v.x : (Axis == 1 ? v.y : v.z); }

// The first entry of Map within Eps of Key that Equals Edge, or the end.
template <class Map, class Edge>
typename Map::iterator FindInWindow(Map& M, const Edge& E, double Eps)
{
  // Keys of matching edges can differ slightly by rounding, so a range is scanned. With Eps 0.01
  // and key 32 it runs from 31.99 to 32.01; the test inside drops an entry lying exactly on the
  // lower limit.
  for (auto it = M.lower_bound(E.LengthIndex - Eps); it != M.end() && it->first - E.LengthIndex < Eps; ++it) {
    if (std::fabs(it->first - E.LengthIndex) < Eps && it->second->Equals(E)) {
      return it;
    }
  }
  return M.end();
}

}  // namespace

// --- TTriangleEdge ------------------------------------------------------------------

TTriangleEdge::TTriangleEdge(T3DTriangle* ATri, int AEdgeIndex, double Scaling) : Tri(ATri), EdgeIndex(AEdgeIndex)
{
  const TVector3d* v[3] = {&Tri->Vertex1, &Tri->Vertex2, &Tri->Vertex3};
  P1 = *v[EdgeIndex];
  // Index 2 wraps round to the side from Vertex3 to Vertex1.
  P2 = *v[(EdgeIndex + 1) % 3];
  LengthSqr = (P2 - P1) * (P2 - P1);
  // Edges are comparable only when built with the same Scaling; AddTri passes the collection's
  // FEps for all of them. The side from (0, 0, 0) to (3, 4, 0) with Scaling 0.5 gets (25 + 7) /
  // 0.5 = 64.
  LengthIndex = (LengthSqr + CoordSum(P1, P2)) / Scaling;
  Flat = VectorsEqual(Tri->Normal1, Tri->Normal2) && VectorsEqual(Tri->Normal2, Tri->Normal3);
}

bool TTriangleEdge::Equals(const TTriangleEdge& Edge) const
{
  return std::fabs(LengthSqr - Edge.LengthSqr) < Eps && EndsEqual(P1, P2, Edge.P1, Edge.P2);
}

TVector3d TTriangleEdge::NormalAt(int Corner) const
{
  const TVector3d* n[3] = {&Tri->Normal1, &Tri->Normal2, &Tri->Normal3};
  return *n[(EdgeIndex + Corner) % 3];
}

// Neighbours wound the same way run along their common side in opposite directions, so their
// normals are then compared crosswise.
bool TTriangleEdge::SameNormals(const TTriangleEdge& Other) const
{
  if (VectorsEqual(P1, Other.P1)) {
    return VectorsEqual(NormalAt(0), Other.NormalAt(0)) && VectorsEqual(NormalAt(1), Other.NormalAt(1));
  }
  if (VectorsEqual(P1, Other.P2)) {
    return VectorsEqual(NormalAt(0), Other.NormalAt(1)) && VectorsEqual(NormalAt(1), Other.NormalAt(0));
  }
  return false;
}

void TTriangleEdge::ApplyEdgeFlag()
{
  switch (EdgeIndex) {
  case 0:
    Tri->Edge12 = true;
    break;
  case 1:
    Tri->Edge23 = true;
    break;
  default:
    Tri->Edge31 = true;
    break;
  }
}

// --- TTriangleEdges -----------------------------------------------------------------

TTriangleEdges::TMap::iterator TTriangleEdges::Find(const TTriangleEdge& Edge) { return FindInWindow(FList, Edge, FEps); }

void TTriangleEdges::AddEdge(std::unique_ptr<TTriangleEdge> Edge)
{
  auto x = Find(*Edge);
  if (x == FList.end()) {
    const double key = Edge->LengthIndex;
    FList.emplace(key, std::move(Edge));
    return;
  }
  const TTriangleEdge& other = *x->second;
  if (FCheckNormals) {
    const bool same = Edge->SameNormals(other);
    if (!same || Edge->Flat != other.Flat) {
      // A crease: one of the two stays marked. Straight edges are recorded only where
      // flat faces meet (a smooth face's outline is a silhouette, not a fixed edge).
      const bool record = same || (Edge->Flat && other.Flat);
      if (record && FBindingDestination) {
        FBindingDestination->AddLine(Edge->P1, Edge->P2);
      }
      return;
    }
  }
  // A smooth inner edge: the waiting side goes and the new one is freed on return, so neither
  // triangle is flagged.
  FList.erase(x);
}

void TTriangleEdges::AddTri(T3DTriangle* Tri)
{
  for (int i = 0; i < 3; ++i) {
    AddEdge(std::make_unique<TTriangleEdge>(Tri, i, FEps));
  }
}

void TTriangleEdges::AddList(TTriangleList* List)
{
  for (int i = 0; i < List->Count(); ++i) {
    AddTri(List->GetTriangle(i));
  }
}

void TTriangleEdges::CheckOrder() const
{
  double prev = -HUGE_VAL;
  int i = 0;
  for (const auto& [key, e] : FList) {
    // Reads the edge's own public field rather than the map key, since the field could be changed
    // after insertion.
    if (e->LengthIndex < prev) {
      RaiseListIndexError(i);
    }
    prev = e->LengthIndex;
    ++i;
  }
}

// The edges point into List's triangles until the flags are set. A flat square of two triangles
// enters six sides, the two on the diagonal cancel, and the result is 4.
int TTriangleEdges::SetEdges(TTriangleList* List, bool CheckNormals, T3DEdgeList* Bindings, double Eps)
{
  TTriangleEdges edges(CheckNormals, Bindings, Eps);
  edges.AddList(List);
  for (auto& [key, e] : edges.FList) {
    e->ApplyEdgeFlag();
  }
  return edges.Count();
}

// --- TSilhouetteEdge / TSilhouetteData ----------------------------------------------

TSilhouetteEdge::TSilhouetteEdge(const TVector3d& AP1, const TVector3d& AP2, const TVector3d& AN1)
    : P1(AP1), P2(AP2), N1(AN1)
{
  const TVector3d d = P2 - P1;
  LengthSqr = d * d;
  // The component is taken without its sign, because the reversed edge has the opposite one and
  // must get the same key.
  LengthIndex = std::fabs(Component(d, DominantAxis(d))) * 0.453327 + LengthSqr + CoordSum(P1, P2);
}

bool TSilhouetteEdge::Equals(const TSilhouetteEdge& Edge) const
{
  return std::fabs(LengthSqr - Edge.LengthSqr) < Eps && EndsEqual(P1, P2, Edge.P1, Edge.P2);
}

void TSilhouetteData::AddEdge(const TVector3d& P1, const TVector3d& P2, const TVector3d& N)
{
  auto e = std::make_unique<TSilhouetteEdge>(P1, P2, N);
  auto x = FindInWindow(FTemp, *e, Eps);
  if (x == FTemp.end()) {
    const double key = e->LengthIndex;
    FTemp.emplace(key, std::move(e));
    return;
  }
  TSilhouetteEdge& other = *x->second;
  if (VectorsEqualExact(other.N1, N)) {
    // Two coplanar faces never make a silhouette.
    FTemp.erase(x);
  } else if (VectorsEqualExact(other.N1, TVector3d() - N)) {
    // A fold back onto itself: the edge keeps waiting.
  } else {
    other.N2 = N;
    // Ownership moves to FPaired before the map entry is erased. A third face on the same edge
    // finds nothing waiting and starts a new wait.
    FPaired.push_back(std::move(x->second));
    FTemp.erase(x);
  }
}

// Overwrites the triangle's Normal. A crease is flagged in one of its two triangles, so the other
// one's side may stay in FTemp without a partner.
void TSilhouetteData::AddTri(T3DTriangle* Tri)
{
  if (FBorders) {
    return;
  }
  Tri->CalcNormal();
  const TVector3d n = Tri->Normal;
  if (!Tri->Edge12) {
    AddEdge(Tri->Vertex1, Tri->Vertex2, n);
  }
  if (!Tri->Edge23) {
    AddEdge(Tri->Vertex2, Tri->Vertex3, n);
  }
  if (!Tri->Edge31) {
    AddEdge(Tri->Vertex3, Tri->Vertex1, n);
  }
}

void TSilhouetteData::MakeEdges(const TVector3d& ViewDir)
{
  FEdges.Clear();
  for (auto it = FPaired.rbegin(); it != FPaired.rend(); ++it) {
    const TSilhouetteEdge& e = **it;
    const double d1 = e.N1 * ViewDir;
    const double d2 = e.N2 * ViewDir;
    // Dot products of 0.8 and -0.3 have opposite signs and list the edge; 0.8 and 0.3 do not. A
    // face seen edge-on counts as turning. FPaired is left as it is, so the call can be repeated
    // for each new direction.
    if (std::fabs(d1) < EpsSmall || std::fabs(d2) < EpsSmall || d1 * d2 < 0) {
      FEdges.Add(e.P1);
      FEdges.Add(e.P2);
    }
  }
}
