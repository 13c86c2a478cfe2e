#include "kernel3d/CSG.h"

#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/SolidBody.h"

#include <algorithm>
#include <cmath>

namespace {

// A triangle with an edge whose squared length is below this is dropped.
constexpr double DegenerateEdgeSqr = 1e-7;
// The offset of the inside tests of Intersect, in units of Eps.
constexpr double IntersectOffset = 5;

bool IsDegenerate(const T3DTriangle& T)
{
  return VectorDistanceSqr(T.Vertex1, T.Vertex2) < DegenerateEdgeSqr ||
         VectorDistanceSqr(T.Vertex2, T.Vertex3) < DegenerateEdgeSqr ||
         VectorDistanceSqr(T.Vertex3, T.Vertex1) < DegenerateEdgeSqr;
}

TVector3d Centroid(const T3DTriangle& T) { return (T.Vertex1 + T.Vertex2 + T.Vertex3) / 3.0; }

// An interval on the cut line; empty while Lo - Eps < Hi does not hold.
struct TLineInterval {
  double Lo = 1, Hi = -1;

  bool Empty() const { return !(Lo - Eps < Hi); }
  void Widen(double t)
  {
    if (Empty()) {
      Lo = Hi = t;
      return;
    }
    Lo = std::min(Lo, t);
    Hi = std::max(Hi, t);
  }
  bool StrictlyCovers(double t) const { return Lo - Eps < t && t < Hi + Eps; }
};

// Where the edge P -> R crosses the line Q + L t, solved in the coordinates h and k.
bool EdgeCrossing(const TVector3d& P, const TVector3d& R, const TVector3d& L, const TVector3d& Q, int h, int k,
                  double& t)
{
  const TVector3d diff = R - P;
  const double len = diff.Length();
  if (len < Eps) {
    return false;
  }
  const TVector3d D = diff / len;
  if (std::fabs(D * L) > 1 - EpsSmall) {
    return false;
  }
  // D e - L t = Q - P in the two coordinates.
  const double det = L[h] * D[k] - D[h] * L[k];
  if (std::fabs(det) < EpsSmall) {
    return false;
  }
  const double bh = Q[h] - P[h], bk = Q[k] - P[k];
  const double e = (L[h] * bk - L[k] * bh) / det;
  t = (D[h] * bk - D[k] * bh) / det;
  return -Eps < e && e < len + Eps;
}

// The axis of the two left beside h in which the normal's component is smaller (on a
// tie the second).
int SideAxis(const TVector3d& N, int h)
{
  const int a1 = (h + 1) % 3, a2 = (h + 2) % 3;
  return std::fabs(N[a2]) > std::fabs(N[a1]) ? a1 : a2;
}

TLineInterval TriangleInterval(const T3DTriangle& T, const TVector3d& L, const TVector3d& Q, int h, int k)
{
  TLineInterval r;
  const TVector3d* v[3] = {&T.Vertex1, &T.Vertex2, &T.Vertex3};
  for (int i = 0; i < 3; ++i) {
    double t = 0;
    if (EdgeCrossing(*v[i], *v[(i + 1) % 3], L, Q, h, k, t)) {
      r.Widen(t);
    }
  }
  return r;
}

bool BoxesOverlap(const TVector3d& Min1, const TVector3d& Max1, const TVector3d& Min2, const TVector3d& Max2)
{
  return GabaritsIntersect(Min1, Max1, Min2, Max2);
}

// Marks the edge joining the vertices at P1 and P2, when the triangle has both.
void MarkCutEdge(T3DTriangle& T, const TVector3d& P1, const TVector3d& P2)
{
  auto at = [&](const TVector3d& P) { return T.Vertex1 == P ? 1 : (T.Vertex2 == P ? 2 : (T.Vertex3 == P ? 3 : 0)); };
  const int a = at(P1), b = at(P2);
  if (a == 0 || b == 0 || a == b) {
    return;
  }
  const int lo = std::min(a, b), hi = std::max(a, b);
  if (lo == 1 && hi == 2) {
    T.Edge12 = true;
  } else if (lo == 2 && hi == 3) {
    T.Edge23 = true;
  } else {
    T.Edge31 = true;
  }
}

void TurnOver(T3DTriangle& T) { T.Invert(); }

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
      auto t = std::make_unique<TCSG3DTriangle>(list);
      t->Assign(*list->GetTriangle(j));
      if (FTransformToGCS) {
        t->Transform(m, true);
      }
      t->CalcNormal();
      t->CalcSize();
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

int TCSGOperand::SplitTriangle(TCSG3DTriangle* Tri, TVector3d& P)
{
  const TVector3d v1 = Tri->Vertex1, v2 = Tri->Vertex2, v3 = Tri->Vertex3;
  if (VectorDistance(P, v1) < Eps || VectorDistance(P, v2) < Eps || VectorDistance(P, v3) < Eps) {
    return 1;
  }
  TVector3d normal;
  TVector2f tex;
  // The point moved onto an edge within Eps of it, with the normal and texture there.
  auto onEdge = [&](const TVector3d& a, const TVector3d& b) {
    if (DistanceToSegment3D(P, a, b) >= Eps) {
      return false;
    }
    P = ClosestPointOnSegment3D(P, a, b);
    Tri->InterpolateNormalAndTexture(P, normal, tex);
    return true;
  };
  if (onEdge(v1, v2)) {
    TCSG3DTriangle* c = AddCopy(Tri);
    Tri->Vertex2 = P, Tri->Normal2 = normal, Tri->TexCoord2 = tex, Tri->Edge23 = false;
    c->Vertex1 = P, c->Normal1 = normal, c->TexCoord1 = tex, c->Edge31 = false;
    return 2;
  }
  if (onEdge(v2, v3)) {
    TCSG3DTriangle* c = AddCopy(Tri);
    Tri->Vertex3 = P, Tri->Normal3 = normal, Tri->TexCoord3 = tex, Tri->Edge31 = false;
    c->Vertex2 = P, c->Normal2 = normal, c->TexCoord2 = tex, c->Edge12 = false;
    return 2;
  }
  if (onEdge(v3, v1)) {
    TCSG3DTriangle* c = AddCopy(Tri);
    Tri->Vertex1 = P, Tri->Normal1 = normal, Tri->TexCoord1 = tex, Tri->Edge12 = false;
    c->Vertex3 = P, c->Normal3 = normal, c->TexCoord3 = tex, c->Edge23 = false;
    return 2;
  }
  if (!PointInTriangle(*Tri, P)) {
    return 0;
  }
  Tri->InterpolateNormalAndTexture(P, normal, tex);
  TCSG3DTriangle* c1 = AddCopy(Tri);
  TCSG3DTriangle* c2 = AddCopy(Tri);
  c1->Vertex3 = P, c1->Normal3 = normal, c1->TexCoord3 = tex, c1->Edge23 = false, c1->Edge31 = false;
  c2->Vertex1 = P, c2->Normal1 = normal, c2->TexCoord1 = tex, c2->Edge12 = false, c2->Edge31 = false;
  Tri->Vertex2 = P, Tri->Normal2 = normal, Tri->TexCoord2 = tex, Tri->Edge12 = false, Tri->Edge23 = false;
  return 3;
}

void TCSGOperand::WriteResult()
{
  for (TTriangleList* list : FMeshList) {
    list->Clear();
  }
  const TTriangleList* last = nullptr;
  TMatrix4 back = IdentityMatrix;
  for (const auto& t : FList) {
    TTriangleList* list = t->Owner;
    if (!list) {
      continue;
    }
    if (FTransformToGCS && list != last) {
      TTriMesh* mesh = list->Owner();
      back = mesh ? MatrixInverse(mesh->GlobalMatrix()) : IdentityMatrix;
      last = list;
    }
    T3DTriangle* out = list->Add();
    out->Assign(*t);
    if (FTransformToGCS) {
      out->Transform(back, true);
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

void TCSGOperator::FreezeCopies(TCSGOperand& Copy1, TCSGOperand& Copy2)
{
  Copy1.Assign(*FOperand1);
  Copy1.CreateKDTree(FRandom);
  FOperand1->SetKDTree(Copy1.KDTree());
  Copy2.Assign(*FOperand2);
  Copy2.CreateKDTree(FRandom);
  FOperand2->SetKDTree(Copy2.KDTree());
}

void TCSGOperator::SplitOperand(TCSGOperand* S, TCSGOperand* O)
{
  TCSGKDTree* own = S->KDTree();
  TCSGKDTree* other = O->KDTree();
  if (!BoxesOverlap(own->GMin(), own->GMax(), other->GMin(), other->GMax())) {
    return;
  }
  const int count = S->TriCount();
  std::vector<TCSG3DTriangle*> pieces;
  for (int i = 0; i < count; ++i) {
    pieces.assign(1, S->GetTriangle(i));
    SplitByNode(S, other, pieces, FRandom.Stamp());
  }
}

void TCSGOperator::SplitByNode(TCSGOperand* S, TCSGKDNode* Node, std::vector<TCSG3DTriangle*>& Pieces,
                               uint32_t Stamp)
{
  if (Pieces.empty() || !BoxesOverlap(Pieces.front()->GMin, Pieces.front()->GMax, Node->GMin(), Node->GMax())) {
    return;
  }
  if (Node->SplittedCSG()) {
    SplitByNode(S, Node->ChildL(), Pieces, Stamp);
    SplitByNode(S, Node->ChildR(), Pieces, Stamp);
    return;
  }
  for (int i = 0; i < Node->TriCount(); ++i) {
    TCSG3DTriangle* t = Node->GetTriangles(i);
    if (t->LastRayNum == Stamp) {
      continue;
    }
    t->LastRayNum = Stamp;
    if (!BoxesOverlap(t->GMin, t->GMax, Pieces.front()->GMin, Pieces.front()->GMax)) {
      continue;
    }
    const int before = S->TriCount();
    const size_t present = Pieces.size();
    for (size_t j = 0; j < present; ++j) {
      SplitPiece(S, Pieces[j], t);
    }
    for (int k = before; k < S->TriCount(); ++k) {
      TCSG3DTriangle* added = S->GetTriangle(k);
      added->CalcSize();
      Pieces.push_back(added);
    }
  }
}

void TCSGOperator::SplitPiece(TCSGOperand* S, TCSG3DTriangle* A, const TCSG3DTriangle* T)
{
  auto separated = [](const TPlane& plane, const T3DTriangle& tri) {
    const double d1 = PlaneSignedDistance(plane, tri.Vertex1);
    const double d2 = PlaneSignedDistance(plane, tri.Vertex2);
    const double d3 = PlaneSignedDistance(plane, tri.Vertex3);
    return (d1 > Eps && d2 > Eps && d3 > Eps) || (d1 < -Eps && d2 < -Eps && d3 < -Eps);
  };
  const TPlane planeA = PlaneByNormalAndPoint(A->Normal, A->Vertex1);
  if (separated(planeA, *T)) {
    return;
  }
  const TPlane planeT = PlaneByNormalAndPoint(T->Normal, T->Vertex1);
  if (separated(planeT, *A)) {
    return;
  }
  TVector3d L, Q;
  if (!IntersectPlanes(planeA, planeT, L, Q)) {
    return;
  }
  const int h = DominantAxis(L);
  const TLineInterval ia = TriangleInterval(*A, L, Q, h, SideAxis(A->Normal, h));
  if (ia.Empty()) {
    return;
  }
  const TLineInterval it = TriangleInterval(*T, L, Q, h, SideAxis(T->Normal, h));
  if (it.Empty()) {
    return;
  }
  TLineInterval overlap;
  for (double v : {ia.Lo, ia.Hi}) {
    if (it.StrictlyCovers(v)) {
      overlap.Widen(v);
    }
  }
  for (double v : {it.Lo, it.Hi}) {
    if (ia.StrictlyCovers(v)) {
      overlap.Widen(v);
    }
  }
  if (!(overlap.Hi - Eps > overlap.Lo)) {
    return;
  }
  TVector3d p1 = Q + L * overlap.Lo;
  TVector3d p2 = Q + L * overlap.Hi;
  std::vector<TCSG3DTriangle*> local{A};
  for (TVector3d* p : {&p1, &p2}) {
    const int before = S->TriCount();
    const size_t present = local.size();
    for (size_t j = 0; j < present; ++j) {
      S->SplitTriangle(local[j], *p);
    }
    for (int k = before; k < S->TriCount(); ++k) {
      local.push_back(S->GetTriangle(k));
    }
  }
  for (TCSG3DTriangle* piece : local) {
    MarkCutEdge(*piece, p1, p2);
  }
}

int TCSGOperator::Apply()
{
  TCSGOperand copy1, copy2;
  TCSGOperand* op1 = FOperand1.get();
  TCSGOperand* op2 = FOperand2.get();
  auto finish = [&] {
    op1->SetKDTree(nullptr);
    op2->SetKDTree(nullptr);
    op1->Clear();
    op2->Clear();
  };
  int result = 0;
  try {
    FreezeCopies(copy1, copy2);
    TCSGKDTree* tree1 = copy1.KDTree();
    TCSGKDTree* tree2 = copy2.KDTree();
    if (BoxesOverlap(tree1->GMin(), tree1->GMax(), tree2->GMin(), tree2->GMax())) {
      SplitOperand(op1, &copy2);
      SplitOperand(op2, &copy1);
      // Deleted entries are dropped in one pass; the order of the rest stays.
      auto classify = [](TCSGOperand* side, TCSGKDTree* other, auto&& keep) {
        auto& list = side->FList;
        for (size_t i = list.size(); i-- > 0;) {
          TCSG3DTriangle* t = list[i].get();
          if (IsDegenerate(*t) || !keep(*t, other)) {
            list[i].reset();
          }
        }
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
      };
      auto points = [](const TCSG3DTriangle& t, TCSGKDTree* other, bool& back, bool& front) {
        const TVector3d c = Centroid(t);
        back = other->IsPointInside(c - t.Normal * Eps);
        front = other->IsPointInside(c + t.Normal * Eps);
      };
      auto keep1 = [&](TCSG3DTriangle& t, TCSGKDTree* other) {
        const TVector3d c = Centroid(t);
        switch (FCSGFunction) {
        case csgfSubstraction:
          return !other->IsPointInside(c - t.Normal * Eps);
        case csgfUnion:
          return !other->IsPointInside(c + t.Normal * Eps);
        case csgfIntersection:
          return other->IsPointInside(c - t.Normal * Eps);
        }
        return true;
      };
      auto keep2 = [&](TCSG3DTriangle& t, TCSGKDTree* other) {
        bool back = false, front = false;
        switch (FCSGFunction) {
        case csgfSubstraction:
          points(t, other, back, front);
          if (back && front) {
            TurnOver(t);
            return true;
          }
          return false;
        case csgfUnion:
          points(t, other, back, front);
          return !back && !front;
        case csgfIntersection:
          points(t, other, back, front);
          return back && front;
        }
        return true;
      };
      classify(op1, tree2, keep1);
      classify(op2, tree1, keep2);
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
  TCSGOperand copy1, copy2;
  TCSGOperand* op1 = FOperand1.get();
  TCSGOperand* op2 = FOperand2.get();
  auto finish = [&] {
    op1->SetKDTree(nullptr);
    op2->SetKDTree(nullptr);
    op1->Clear();
    op2->Clear();
  };
  bool result = false;
  try {
    FreezeCopies(copy1, copy2);
    TCSGKDTree* tree1 = copy1.KDTree();
    TCSGKDTree* tree2 = copy2.KDTree();
    if (BoxesOverlap(tree1->GMin(), tree1->GMax(), tree2->GMin(), tree2->GMax())) {
      SplitOperand(op1, &copy2);
      SplitOperand(op2, &copy1);
      const double off = IntersectOffset * Eps;
      auto drop = [](TCSGOperand* side, auto&& gone) {
        auto& list = side->FList;
        for (size_t i = list.size(); i-- > 0;) {
          if (IsDegenerate(*list[i]) || gone(*list[i])) {
            list[i].reset();
          }
        }
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
      };
      drop(op1, [&](const TCSG3DTriangle& t) { return !tree2->IsPointInside(Centroid(t) - t.Normal * off); });
      drop(op2, [&](const TCSG3DTriangle& t) {
        const TVector3d c = Centroid(t);
        return !(tree1->IsPointInside(c + t.Normal * off) && tree1->IsPointInside(c - t.Normal * off));
      });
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
