// The ray tracer's meshes and KD tree.
#include "view3d/RayCastTree.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/TriMesh.h"
#include "view3d/RayCastShading.h"

#include <algorithm>
#include <cmath>

TMeshObject::TMeshObject(TRCMtList& MtList, TTriMesh* Mesh, const TMatrix4& Mt, int Level)
    : FMesh(Mesh), FLevel(Level)
{
  size_t total = 0;
  for (int l = 0; l < Mesh->TriListsCount(); ++l)
    total += static_cast<size_t>(Mesh->GetTriList(l)->Count());
  // Records are referred to by address: the array never grows past this.
  FTriData.reserve(total);
  for (int l = 0; l < Mesh->TriListsCount(); ++l) {
    TTriangleList* list = Mesh->GetTriList(l);
    TMaterial* material = list->Material() ? list->Material() : Mesh->Material();
    if (!material)
      continue;
    TRCMaterial* rc = MtList.Add(material);
    const TMatrix4& texture = list->TextureMatrix().Matrix;
    for (int i = 0; i < list->Count(); ++i) {
      const T3DTriangle* t = list->GetTriangle(i);
      TRTriangle r;
      r.V[0] = TransformPoint(t->Vertex1, Mt);
      r.V[1] = TransformPoint(t->Vertex2, Mt);
      r.V[2] = TransformPoint(t->Vertex3, Mt);
      r.N[0] = TransformDirection(t->Normal1, Mt);
      r.N[1] = TransformDirection(t->Normal2, Mt);
      r.N[2] = TransformDirection(t->Normal3, Mt);
      r.T[0] = TransformVector2f(t->TexCoord1, texture);
      r.T[1] = TransformVector2f(t->TexCoord2, texture);
      r.T[2] = TransformVector2f(t->TexCoord3, texture);
      if (!PrepareTriangle(r))
        continue;
      r.Mt = rc;
      r.Level = FLevel;
      FTriData.push_back(r);
      ++FTriCount;
    }
  }
}

TKDMeshObject::TKDMeshObject(TMeshObject* Mesh)
{
  FList.reserve(static_cast<size_t>(Mesh->TriCount()));
  for (int i = 0; i < Mesh->TriCount(); ++i)
    FList.push_back(Mesh->GetTriangleAddr(i));
  CalcBounds();
}

TKDMeshObject::TKDMeshObject(std::vector<PRTriangle> Triangles) : FList(std::move(Triangles)) { CalcBounds(); }

void TKDMeshObject::CalcBounds()
{
  DimMin.Make(HugeValue);
  DimMax.Make(-HugeValue);
  for (PRTriangle t : FList)
    for (const TVector3d& v : t->V)
      for (int a = 0; a < 3; ++a) {
        DimMin[a] = std::min(DimMin[a], v[a]);
        DimMax[a] = std::max(DimMax[a], v[a]);
      }
}

TKDNode::TKDNode(TKDTree* Tree, TKDNode* Node)
    : FParentTree(Tree), FParentNode(Node), FLevel(Node ? Node->FLevel + 1 : 1)
{
  if (Node) {
    FPos = Node->FPos;
    FSize = Node->FSize;
  } else {
    FSize.Make(HugeValue);
  }
}

TKDMeshObject* TKDNode::Add(std::unique_ptr<TKDMeshObject> Mesh)
{
  FMeshes.push_back(std::move(Mesh));
  return FMeshes.back().get();
}

int TKDNode::TriangleCount() const
{
  int n = 0;
  for (const auto& m : FMeshes)
    n += m->Count();
  return n;
}

void TKDNode::FitBox()
{
  TVector3d lo(HugeValue, HugeValue, HugeValue), hi(-HugeValue, -HugeValue, -HugeValue);
  if (FMeshes.empty()) {
    lo.Make(-1);
    hi.Make(1);
  }
  for (const auto& m : FMeshes)
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], m->DimMin[a]);
      hi[a] = std::max(hi[a], m->DimMax[a]);
    }
  for (int a = 0; a < 3; ++a) {
    lo[a] = std::max(lo[a], FPos[a] - FSize[a]);
    hi[a] = std::min(hi[a], FPos[a] + FSize[a]);
    const double centre = (lo[a] + hi[a]) / 2;
    const double half = hi[a] - centre + EpsSmall;
    // A box never grows.
    if (half + Eps < FSize[a]) {
      FPos[a] = centre;
      FSize[a] = half;
    }
  }
}

namespace {

double Surface(const TVector3d& H) { return H.x * H.y + H.x * H.z + H.y * H.z; }

}  // namespace

bool TKDNode::ChooseSplit()
{
  const int count = TriangleCount();
  if (FLevel > FParentTree->FMaxTreeDepth || count <= TKDTree::LeafTriangles)
    return false;
  const double node = Surface(FSize);
  double best = HugeValue;
  for (int axis = 0; axis < 3; ++axis) {
    if (FSize[axis] <= 0)
      continue;
    const double x = FPos[axis];
    int left = 0, right = 0, both = 0;
    for (const auto& m : FMeshes) {
      if (m->DimMin[axis] > x) {
        right += m->Count();
      } else if (m->DimMax[axis] < x) {
        left += m->Count();
      } else {
        for (PRTriangle t : m->Items()) {
          const int above = (t->V[0][axis] > x) + (t->V[1][axis] > x) + (t->V[2][axis] > x);
          if (above == 3)
            ++right;
          else if (above == 0)
            ++left;
          else
            ++both;
        }
      }
    }
    TVector3d l = FSize, r = FSize;
    l[axis] = (x - (FPos[axis] - FSize[axis])) / 2;
    r[axis] = ((FPos[axis] + FSize[axis]) - x) / 2;
    const double cost = (Surface(l) * (left + both) + Surface(r) * (right + both)) / node + 0.3;
    if (cost < best) {
      best = cost;
      FSplitAxis = axis;
      FSplitPos = static_cast<float>(x);
    }
  }
  return count > best;
}

void TKDNode::SplitNode(bool Recurse)
{
  FSplit = ChooseSplit();
  if (FSplit) {
    FChildL = std::make_unique<TKDNode>(FParentTree, this);
    FChildR = std::make_unique<TKDNode>(FParentTree, this);
    const int a = FSplitAxis;
    const double sp = FSplitPos, lo = FPos[a] - FSize[a], hi = FPos[a] + FSize[a];
    const double hl = (sp - lo) / 2, hr = (hi - sp) / 2;
    FChildL->FSize[a] = hl + Eps;
    FChildL->FPos[a] = lo + hl;
    FChildR->FSize[a] = hr + Eps;
    FChildR->FPos[a] = hi - hr;
    for (auto& m : FMeshes) {
      if (m->DimMin[a] > sp) {
        FChildR->Add(std::move(m));
      } else if (m->DimMax[a] < sp) {
        FChildL->Add(std::move(m));
      } else {
        std::vector<PRTriangle> left, right;
        for (PRTriangle t : m->Items()) {
          const int above = (t->V[0][a] > sp) + (t->V[1][a] > sp) + (t->V[2][a] > sp);
          if (above > 0)
            right.push_back(t);
          if (above < 3)
            left.push_back(t);
        }
        if (!left.empty())
          FChildL->Add(std::make_unique<TKDMeshObject>(std::move(left)));
        if (!right.empty())
          FChildR->Add(std::make_unique<TKDMeshObject>(std::move(right)));
      }
    }
    FMeshes.clear();
    FChildL->FitBox();
    FChildR->FitBox();
    if (Recurse) {
      FChildL->SplitNode(true);
      FChildR->SplitNode(true);
    }
  } else {
    FTriList.Clear();
    for (const auto& m : FMeshes)
      for (PRTriangle t : m->Items())
        FTriList.Add(t);
    FTriList.SotByZ(FParentTree->FSortMatrix);
  }
  FTryToSplit.store(true, std::memory_order_release);
}

bool TKDNode::IsSplit()
{
  if (!FTryToSplit.load(std::memory_order_acquire)) {
    const std::lock_guard<std::mutex> lock(FParentTree->FUpdateLock);
    if (!FTryToSplit.load(std::memory_order_relaxed))
      SplitNode(false);
  }
  return FSplit;
}

TKDTree::TKDTree(TModel3D* Model) : FModel(Model) {}

TKDTree::~TKDTree() = default;

void TKDTree::Clear()
{
  FRoot.reset();
  FMeshes.clear();
}

void TKDTree::AddObjects(TRCMtList& MtList, T3DObjectList* List, const TMatrix4& OwnerMt, int Level)
{
  for (TObject3D* obj : List->Children())
    AddObject(MtList, obj, OwnerMt, Level);
}

void TKDTree::AddObject(TRCMtList& MtList, TObject3D* Obj, const TMatrix4& OwnerMt, int Level)
{
  const int own = Obj->RayTraced();
  if (own <= 0)
    return;
  const int level = std::max(own, Level);
  const TMatrix4 mt = MultiplyMatrices(OwnerMt, Obj->GetLocalMatrix());
  // A clone shows its original's geometry in the clone's own frame.
  for (int hops = 0; Obj && dynamic_cast<T3DObjectClone*>(Obj) && hops < 64; ++hops)
    Obj = static_cast<T3DObjectClone*>(Obj)->Original();
  if (!Obj || dynamic_cast<T3DObjectClone*>(Obj))
    return;
  if (Obj->IsMesh())
    FMeshes.push_back(std::make_unique<TMeshObject>(MtList, Obj->AsMesh(), mt, level));
  else if (Obj->IsList())
    AddObjects(MtList, Obj->AsList(), mt, level);
}

void TKDTree::Build(bool Recurse, const TMatrix4& SortMatrix)
{
  FRoot.reset();
  FSortMatrix = SortMatrix;
  FRoot = std::make_unique<TKDNode>(this, nullptr);
  for (const auto& m : FMeshes)
    if (m->TriCount() > 0)
      FRoot->Add(std::make_unique<TKDMeshObject>(m.get()));
  FRoot->FitBox();
  FRoot->SplitNode(Recurse);
}

namespace {

// The part [Near, Far] of the ray within the box Pos +- Size; false when it misses.
inline bool ClipToBox(const TVector3d& Pos, const TVector3d& Size, const TVector3d& RayPos, const double* Inv,
                      double& Near, double& Far)
{
  for (int a = 0; a < 3; ++a) {
    const double lo = Pos[a] - Size[a], hi = Pos[a] + Size[a], o = RayPos[a];
    if (Inv[a] == 0) {
      // Parallel to the slab.
      if (o < lo || o > hi)
        return false;
      continue;
    }
    double t0 = (lo - o) * Inv[a], t1 = (hi - o) * Inv[a];
    if (t0 > t1)
      std::swap(t0, t1);
    Near = std::max(Near, t0);
    Far = std::min(Far, t1);
  }
  return Near <= Far;
}

// One far child waits per level at most.
constexpr int StackSize = TKDTree::MaxMaxTreeDepth + 2;

}  // namespace

PRTriangle TKDTree::RayCastIntersect(TRCRayInfo& Ray)
{
  Ray.HalfDist = Ray.Distance / 2;
  Ray.AbsDir = {std::fabs(Ray.Dir.x), std::fabs(Ray.Dir.y), std::fabs(Ray.Dir.z)};
  Ray.Mid = Ray.Pos + Ray.Dir * Ray.HalfDist;
  if (!FRoot)
    return nullptr;
  double inv[3];
  for (int a = 0; a < 3; ++a)
    inv[a] = Ray.Dir[a] == 0 ? 0 : 1 / Ray.Dir[a];
  // Far children still to visit, the nearest on top.
  TKDNode* stack[StackSize];
  int top = 0;
  stack[top++] = FRoot.get();
  PRTriangle hit = nullptr;
  while (top > 0) {
    TKDNode* node = stack[--top];
    for (;;) {
      double tn = 0, tf = Ray.Distance * (1 + 1e-12) + 1e-12;
      if (!ClipToBox(node->FPos, node->FSize, Ray.Pos, inv, tn, tf))
        break;
      if (node->IsSplit()) {
        const bool toRight = Ray.Dir[node->FSplitAxis] > 0;
        TKDNode* nearChild = toRight ? node->FChildL.get() : node->FChildR.get();
        TKDNode* farChild = toRight ? node->FChildR.get() : node->FChildL.get();
        stack[top++] = farChild;
        node = nearChild;
        continue;
      }
      PRTriangle t = nullptr;
      if (node->FTriList.RayCastIntersect(Ray.Pos, Ray.Dir, Ray.RecurseLevel, t, Ray.Distance, Ray.TestShadowOnly)) {
        hit = t;
        if (Ray.TestShadowOnly)
          return hit;
      }
      break;
    }
  }
  if (hit) {
    Ray.HalfDist = Ray.Distance / 2;
    Ray.Mid = Ray.Pos + Ray.Dir * Ray.HalfDist;
  }
  return hit;
}
