#include "kernel3d/CSG.h"

#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/CSGSplit.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/SolidBody.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

// A triangle with an edge whose squared length is below this is dropped.
constexpr double DegenerateEdgeSqr = 1e-7;
// The offset of the inside tests of Intersect, in units of Eps.
constexpr double IntersectOffset = 5;
// A piece whose vertex off the cut lies this far from the other side's plane there tells
// on which side its region lies.
constexpr double CutSideClear = 1e-6;

// The triangles lie scattered over the heap: walks over a whole mesh ask for the
// memory of the triangle this many places ahead.
constexpr int ReadAhead = 8;

void ReadSoon(const T3DTriangle& T)
{
  __builtin_prefetch(&T.Vertex1);
  __builtin_prefetch(&T.Normal1);
  __builtin_prefetch(&T.TexCoord1);
}

bool IsDegenerate(const T3DTriangle& T)
{
  return VectorDistanceSqr(T.Vertex1, T.Vertex2) < DegenerateEdgeSqr ||
         VectorDistanceSqr(T.Vertex2, T.Vertex3) < DegenerateEdgeSqr ||
         VectorDistanceSqr(T.Vertex3, T.Vertex1) < DegenerateEdgeSqr;
}

TVector3d Centroid(const T3DTriangle& T) { return (T.Vertex1 + T.Vertex2 + T.Vertex3) / 3.0; }

void TurnOver(T3DTriangle& T) { T.Invert(); }

// The triangle moved by the matrix, its winding kept to its normals and its face normal
// made anew: what a transform with normals followed by CalcNormal gives, with the face
// normal computed once unless the winding had to be turned.
void PlaceInGCS(T3DTriangle& T, const TMatrix4& M)
{
  T.Transform(M, false);
  T.Normal = TransformDirection(T.Normal, M);
  T.Normal1 = TransformDirection(T.Normal1, M);
  T.Normal2 = TransformDirection(T.Normal2, M);
  T.Normal3 = TransformDirection(T.Normal3, M);
  TVector3d face = TriangleNormal(T.Vertex1, T.Vertex2, T.Vertex3);
  if (face * T.Normal < 0) {
    T.SwapVertices();
    face = TriangleNormal(T.Vertex1, T.Vertex2, T.Vertex3);
  }
  T.Normal = face;
}

}  // namespace

// --- TCSGOperand -----------------------------------------------------------------------

TCSGOperand::TCSGOperand() = default;

TCSGOperand::~TCSGOperand() { Clear(); }

TCSG3DTriangle* TCSGOperand::AddCopy(const TCSG3DTriangle* Source)
{
  auto t = std::make_unique<TCSG3DTriangle>(Source->Owner);
  t->AssignCSG(*Source);
  FList.push_back(std::move(t));
  return FList.back().get();
}

void TCSGOperand::AddMesh(TTriMesh* Mesh)
{
  const TMatrix4 m = FTransformToGCS ? Mesh->GlobalMatrix() : IdentityMatrix;
  for (int i = 0; i < Mesh->TriListsCount(); ++i) {
    TTriangleList* list = Mesh->GetTriList(i);
    FList.reserve(FList.size() + static_cast<size_t>(list->Count()));
    for (int j = 0; j < list->Count(); ++j) {
      if (j + ReadAhead < list->Count()) {
        ReadSoon(*list->GetTriangle(j + ReadAhead));
      }
      auto t = std::make_unique<TCSG3DTriangle>(list);
      t->Assign(*list->GetTriangle(j));
      if (FTransformToGCS) {
        PlaceInGCS(*t, m);
      } else {
        t->CalcNormal();
      }
      t->CalcSize();
      t->ShortEdge = IsDegenerate(*t);
      FList.push_back(std::move(t));
    }
    FMeshList.push_back(list);
  }
}

void TCSGOperand::AddObject(TObject3D* Obj)
{
  FObjectList.push_back(Obj);
  if (Obj->Is<TSolidBody>()) {
    AddMesh(static_cast<TSolidBody*>(Obj));
  } else if (Obj->IsList()) {
    T3DObjectList* list = Obj->AsList();
    for (int i = 0; i < list->Count(); ++i) {
      AddObject(list->GetObjectByIndex(i));
    }
  }
}

void TCSGOperand::Add(const T3DTriangle* Tri)
{
  auto t = std::make_unique<TCSG3DTriangle>(Tri->Owner);
  t->Assign(*Tri);
  if (FTransformToGCS) {
    if (TTriMesh* mesh = Tri->Mesh()) {
      t->Transform(mesh->GlobalMatrix(), true);
    }
  }
  t->CalcNormal();
  t->CalcSize();
  t->ShortEdge = IsDegenerate(*t);
  FList.push_back(std::move(t));
}

void TCSGOperand::Assign(const TCSGOperand& Source)
{
  Clear();
  FList.reserve(Source.FList.size());
  for (const auto& t : Source.FList) {
    AddCopy(t.get());
  }
  FMeshList = Source.FMeshList;
  FObjectList.insert(FObjectList.end(), Source.FObjectList.begin(), Source.FObjectList.end());
  FTransformToGCS = Source.FTransformToGCS;
}

void TCSGOperand::Clear()
{
  ClearTriangles();
  FMeshList.clear();
  FObjectList.clear();
}

void TCSGOperand::ClearTriangles() { FList.clear(); }

void TCSGOperand::Delete(int Index) { FList.erase(FList.begin() + Index); }

bool TCSGOperand::CalcSize(TVector3d& Min, TVector3d& Max) const
{
  if (FList.empty()) {
    return false;
  }
  Min = TVector3d(HugeValue, HugeValue, HugeValue);
  Max = TVector3d(-HugeValue, -HugeValue, -HugeValue);
  for (const auto& t : FList) {
    TVector3d mn, mx;
    t->GetGabarits(mn, mx);
    Min = VectorMinComponents(Min, mn);
    Max = VectorMaxComponents(Max, mx);
  }
  return true;
}

void TCSGOperand::CreateKDTree(TRandomGenerator& Random)
{
  FOwnKDTree = std::make_unique<TCSGKDTree>(Random, this);
  FKDTree = FOwnKDTree.get();
}

void TCSGOperand::SetKDTree(TCSGKDTree* Tree)
{
  if (Tree != FOwnKDTree.get()) {
    FOwnKDTree.reset();
  }
  FKDTree = Tree;
}

TCSGTreeLines TCSGOperand::TreeLines() const
{
  TCSGTreeLines lines;
  if (FKDTree) {
    FKDTree->AddToTree(lines, -1);
  }
  return lines;
}

void TCSGOperand::WriteResult()
{
  // The lists' own triangles are written over in order and only the surplus is added or
  // let go: the result mostly keeps the size of the input, and a fresh heap object for
  // every triangle cost more than the rest of the write.
  std::vector<std::pair<TTriangleList*, int>> written;
  written.reserve(FMeshList.size());
  for (TTriangleList* list : FMeshList) {
    if (std::find_if(written.begin(), written.end(), [list](const auto& w) { return w.first == list; }) ==
        written.end()) {
      list->Changed();
      written.emplace_back(list, 0);
    }
  }
  const TTriangleList* last = nullptr;
  int* filled = nullptr;
  TMatrix4 back = IdentityMatrix;
  bool mirror = false;
  for (size_t k = 0; k < FList.size(); ++k) {
    const auto& t = FList[k];
    if (k + ReadAhead < FList.size()) {
      ReadSoon(*FList[k + ReadAhead]);
    }
    TTriangleList* list = t->Owner;
    if (!list) {
      continue;
    }
    if (list != last) {
      auto at = std::find_if(written.begin(), written.end(), [list](const auto& w) { return w.first == list; });
      if (at == written.end()) {
        // A triangle whose list was not added as a mesh keeps being appended.
        list->Changed();
        written.emplace_back(list, list->Count());
        at = written.end() - 1;
      }
      filled = &at->second;
      if (FTransformToGCS) {
        TTriMesh* mesh = list->Owner();
        back = mesh ? MatrixInverse(mesh->GlobalMatrix()) : IdentityMatrix;
        mirror = AffineMatrixDeterminant(back) < 0;
      }
      last = list;
    }
    if (*filled + ReadAhead < list->Count()) {
      ReadSoon(*list->GetTriangle(*filled + ReadAhead));
    }
    T3DTriangle* out = *filled < list->Count() ? list->GetTriangle(*filled) : list->Add();
    ++*filled;
    out->Assign(*t);
    if (FTransformToGCS) {
      // The winding turns with a mirroring matrix only: a sliver of the cut, whose own
      // normal may lean off its source's by rounding, keeps the order that pairs its edges.
      out->Transform(back, false);
      out->Normal = TransformDirection(out->Normal, back);
      out->Normal1 = TransformDirection(out->Normal1, back);
      out->Normal2 = TransformDirection(out->Normal2, back);
      out->Normal3 = TransformDirection(out->Normal3, back);
      if (mirror) {
        out->SwapVertices();
      }
    }
  }
  for (const auto& [list, count] : written) {
    while (list->Count() > count) {
      list->Delete(list->Count() - 1);
    }
  }
  // Every changed mesh gets its box anew, also one added without its object.
  std::vector<TObject3D*> changed = FObjectList;
  for (TTriangleList* list : FMeshList) {
    TTriMesh* mesh = list->Owner();
    if (mesh && std::find(changed.begin(), changed.end(), mesh) == changed.end()) {
      changed.push_back(mesh);
    }
  }
  for (TObject3D* obj : changed) {
    obj->SizeChanged();
  }
}

void TCSGOperand::CutEdges(TCSGKDTree* KDTree)
{
  for (TObject3D* obj : FObjectList) {
    CutObjectEdges(obj, KDTree);
  }
}

void TCSGOperand::ClearEdges()
{
  for (TObject3D* obj : FObjectList) {
    obj->ClearBindings();
  }
}

void TCSGOperand::CutObjectEdges(TObject3D* Obj, TCSGKDTree* KDTree)
{
  if (Obj->GetEdgesCount() == 0) {
    return;
  }
  // The list as it is: a solid's silhouette is not made anew for the walk.
  T3DEdgeList* edges = Obj->TObject3D::GetEdges();
  const TMatrix4 toGlobal = FTransformToGCS ? Obj->GlobalMatrix() : IdentityMatrix;
  const TMatrix4 toObject = FTransformToGCS ? MatrixInverse(toGlobal) : IdentityMatrix;
  auto global = [&](const T3DEdge* e, int i) { return TransformPoint(e->GetVertices(i), toGlobal); };
  TCSGTestRay ray(KDTree->Random());
  for (int i = 0; i < Obj->GetEdgesCount();) {
    T3DEdge* edge = edges->GetEdge(i);
    const int n = edge->Count();
    for (int j = 0; j + 1 < n; ++j) {
      const TVector3d a = global(edge, j);
      const TVector3d b = global(edge, j + 1);
      const double len = VectorDistance(a, b);
      if (len < Eps) {
        continue;
      }
      const TVector3d dir = (b - a) / len;
      ray.SetRay(a, dir);
      double d = len;
      if (KDTree->FindIntersectDistance(ray, d) && Eps < d && d < len - Eps) {
        const TVector3d hit = TransformPoint(a + dir * d, toObject);
        std::vector<TVector3d> rest;
        for (int k = j + 1; k < n; ++k) {
          rest.push_back(edge->GetVertices(k));
        }
        edge->SetVertices(j + 1, hit);
        edge->SetCount(j + 2);
        std::unique_ptr<T3DEdge> part(edge->Clone(nullptr));
        part->SetCount(0);
        part->AddVertex(hit);
        for (const TVector3d& p : rest) {
          part->AddVertex(p);
        }
        edges->Add(std::move(part));
        break;
      }
    }
    if (edge->Count() >= 1) {
      const TVector3d p = edge->Count() == 1 ? global(edge, 0) : MidPoint3D(global(edge, 0), global(edge, 1));
      if (!KDTree->IsPointInside(p) && KDTree->ClosestDistance(p) >= Eps) {
        edges->Delete(i);
        continue;
      }
    }
    ++i;
  }
}

// --- TCSGOperator ----------------------------------------------------------------------

TCSGOperator::TCSGOperator() : FOperand1(std::make_unique<TCSGOperand>()), FOperand2(std::make_unique<TCSGOperand>())
{
}

TCSGOperator::~TCSGOperator() = default;

void TCSGOperator::CreateTrees()
{
  FOperand1->CreateKDTree(FRandom);
  FOperand2->CreateKDTree(FRandom);
}

// The pieces of each region of a side, joined by edges off the cut curve, lie on one
// side of the other surface together: a region is judged once, by how its pieces at the
// cut lie against the other side there or else by the inside tests of its largest few
// pieces (the majority), and every piece follows. A sliver along the cut, whose offset
// test points may fall across the other surface, so takes the verdict of its region.
void TCSGOperator::Classify(TCSGOperand* Side, const TCSGSplitter& Split, int Index, TCSGKDTree* Other,
                            const TVerdict& Verdict, TCSGTriangles& Dropped)
{
  int count = 0;
  const std::vector<int> region = Split.Regions(Index, count);
  auto& list = Side->FList;
  Dropped.reserve(Dropped.size() + list.size());
  constexpr int Voters = 3;
  std::vector<std::array<std::pair<double, int>, Voters>> best(static_cast<size_t>(count));
  for (auto& b : best) {
    b.fill({-1.0, -1});
  }
  std::vector<double> cutSide(static_cast<size_t>(count), 0.0);
  std::vector<char> flat(static_cast<size_t>(count), 0);
  for (size_t i = 0; i < list.size(); ++i) {
    const TCSG3DTriangle& t = *list[i];
    if (region[i] < 0 || Split.IsShortGiven(Index, i)) {
      continue;
    }
    const size_t r = static_cast<size_t>(region[i]);
    flat[r] |= Split.IsCoplanar(Index, i) ? 1 : 0;
    const double d = Split.CutSide(Index, i);
    if (std::fabs(d) > std::fabs(cutSide[r])) {
      cutSide[r] = d;
    }
    const double area = ((t.Vertex2 - t.Vertex1) / (t.Vertex3 - t.Vertex1)).Length();
    auto& b = best[r];
    for (int k = 0; k < Voters; ++k) {
      if (area > b[static_cast<size_t>(k)].first) {
        for (int m = Voters - 1; m > k; --m) {
          b[static_cast<size_t>(m)] = b[static_cast<size_t>(m - 1)];
        }
        b[static_cast<size_t>(k)] = {area, static_cast<int>(i)};
        break;
      }
    }
  }
  std::vector<int> verdict(static_cast<size_t>(count), 0);
  for (size_t r = 0; r < best.size(); ++r) {
    // A region on the cut lies where its pieces there reach, clear of the other side's
    // plane; one off the cut, or with a face on one of the other side (where the rules for
    // faces in one plane hold), is tested at its largest pieces.
    if (!flat[r] && std::fabs(cutSide[r]) > CutSideClear) {
      const bool inside = cutSide[r] < 0;
      verdict[r] = Verdict([inside](double) { return inside; });
      continue;
    }
    int votes[3] = {0, 0, 0};
    int first = -1;
    for (const auto& [area, i] : best[r]) {
      if (i >= 0) {
        const TCSG3DTriangle& t = *list[static_cast<size_t>(i)];
        const int v = Verdict([&](double Offset) { return Other->IsPointInside(Centroid(t) + t.Normal * Offset); });
        ++votes[v];
        if (first < 0) {
          first = v;
        }
      }
    }
    if (first >= 0) {
      int pick = first;
      for (int v = 0; v < 3; ++v) {
        if (votes[v] > votes[pick]) {
          pick = v;
        }
      }
      verdict[r] = pick;
    }
  }
  const int away = Verdict([](double) { return false; });
  for (size_t i = list.size(); i-- > 0;) {
    const int v = region[i] < 0 ? away : verdict[static_cast<size_t>(region[i])];
    // The short edges were found on the way in, with the triangle at hand, and not here
    // from every triangle's vertices scattered over the heap.
    if (v == 0 || Split.IsShortGiven(Index, i)) {
      Dropped.push_back(std::move(list[i]));
    } else if (v == 2) {
      TurnOver(*list[i]);
    }
  }
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

int TCSGOperator::Apply()
{
  TCSGOperand* op1 = FOperand1.get();
  TCSGOperand* op2 = FOperand2.get();
  auto finish = [&] {
    op1->SetKDTree(nullptr);
    op2->SetKDTree(nullptr);
    op1->Clear();
    op2->Clear();
  };
  int result = 0;
  // Each tree holds its side's triangles as they came in: the ones split or dropped are
  // kept here (and in the splitter) until the trees go.
  TCSGTriangles dropped;
  try {
    CreateTrees();
    TCSGKDTree* tree1 = op1->KDTree();
    TCSGKDTree* tree2 = op2->KDTree();
    if (GabaritsIntersect(tree1->GMin(), tree1->GMax(), tree2->GMin(), tree2->GMax())) {
      const TVector3d lo[2] = {tree1->GMin(), tree2->GMin()}, hi[2] = {tree1->GMax(), tree2->GMax()};
      const TCSGSplitter split(op1->FList, op2->FList, lo, hi);
      // 0 drop, 1 keep, 2 keep turned over, from whether points off the triangle along
      // its normal lie inside the other side.
      auto verdict1 = [&](const TInsideAt& inside) {
        switch (FCSGFunction) {
        case csgfSubstraction:
          return inside(-Eps) ? 0 : 1;
        case csgfUnion:
          return inside(Eps) ? 0 : 1;
        case csgfIntersection:
          return inside(-Eps) ? 1 : 0;
        }
        return 1;
      };
      auto verdict2 = [&](const TInsideAt& inside) {
        switch (FCSGFunction) {
        case csgfSubstraction:
          return inside(-Eps) && inside(Eps) ? 2 : 0;
        case csgfUnion:
          return !inside(-Eps) && !inside(Eps) ? 1 : 0;
        case csgfIntersection:
          return inside(-Eps) && inside(Eps) ? 1 : 0;
        }
        return 1;
      };
      Classify(op1, split, 0, tree2, verdict1, dropped);
      Classify(op2, split, 1, tree1, verdict2, dropped);
      if (FProcessEdges) {
        TCSGKDTree both(FRandom, op1, op2);
        op1->CutEdges(&both);
        op2->CutEdges(&both);
      }
      op1->WriteResult();
      op2->WriteResult();
    } else {
      switch (FCSGFunction) {
      case csgfSubstraction:
        op2->ClearTriangles();
        if (FProcessEdges) {
          op2->ClearEdges();
        }
        op2->WriteResult();
        break;
      case csgfUnion:
        op1->WriteResult();
        op2->WriteResult();
        break;
      case csgfIntersection:
        op1->ClearTriangles();
        op2->ClearTriangles();
        if (FProcessEdges) {
          op1->ClearEdges();
          op2->ClearEdges();
        }
        op1->WriteResult();
        op2->WriteResult();
        break;
      }
    }
    result = op1->TriCount() + op2->TriCount();
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return result;
}

bool TCSGOperator::Intersect(double AllowedPenetrationDepth)
{
  TCSGOperand* op1 = FOperand1.get();
  TCSGOperand* op2 = FOperand2.get();
  auto finish = [&] {
    op1->SetKDTree(nullptr);
    op2->SetKDTree(nullptr);
    op1->Clear();
    op2->Clear();
  };
  bool result = false;
  TCSGTriangles dropped;
  try {
    CreateTrees();
    TCSGKDTree* tree1 = op1->KDTree();
    TCSGKDTree* tree2 = op2->KDTree();
    if (GabaritsIntersect(tree1->GMin(), tree1->GMax(), tree2->GMin(), tree2->GMax())) {
      const TVector3d lo[2] = {tree1->GMin(), tree2->GMin()}, hi[2] = {tree1->GMax(), tree2->GMax()};
      const TCSGSplitter split(op1->FList, op2->FList, lo, hi);
      const double off = IntersectOffset * Eps;
      Classify(op1, split, 0, tree2, [&](const TInsideAt& inside) { return inside(-off) ? 1 : 0; }, dropped);
      Classify(op2, split, 1, tree1, [&](const TInsideAt& inside) { return inside(off) && inside(-off) ? 1 : 0; },
               dropped);
      TVector3d mn1, mx1, mn2, mx2, mn, mx;
      const bool has1 = op1->CalcSize(mn1, mx1);
      const bool has2 = op2->CalcSize(mn2, mx2);
      if (has1 || has2) {
        mn = has1 ? (has2 ? VectorMinComponents(mn1, mn2) : mn1) : mn2;
        mx = has1 ? (has2 ? VectorMaxComponents(mx1, mx2) : mx1) : mx2;
        const TVector3d ext = mx - mn;
        result = ext.x > AllowedPenetrationDepth && ext.y > AllowedPenetrationDepth && ext.z > AllowedPenetrationDepth;
      }
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return result;
}

bool TCSGOperator::IsBodiesIntersect(TSolidBody* Body1, TSolidBody* Body2, double AllowedPenetrationDepth)
{
  TCSGOperator op;
  op.Operand1()->AddMesh(Body1);
  op.Operand2()->AddMesh(Body2);
  return op.Intersect(AllowedPenetrationDepth);
}
