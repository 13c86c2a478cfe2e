// The ray tracer's meshes and KD tree.
#include "view3d/RayCastTree.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/TriMesh.h"
#include "view3d/RayCastShading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <thread>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#endif

TTriBounds::TTriBounds(const TVector3d* V)
{
  for (int a = 0; a < 3; ++a) {
    // As a comparison with each vertex tells: a coordinate that is not a number is above
    // nothing.
    Lo[a] = HugeValue;
    Hi[a] = -HugeValue;
    for (int k = 0; k < 3; ++k) {
      const double v = V[k][a];
      if (std::isnan(v)) {
        NaN = static_cast<uint8_t>(NaN | (1 << a));
        continue;
      }
      Lo[a] = std::min(Lo[a], v);
      Hi[a] = std::max(Hi[a], v);
    }
  }
}

TMeshObject::TMeshObject(TRCMtList& MtList, TTriMesh* Mesh, const TMatrix4& Mt, int Level)
    : FMesh(Mesh), FLevel(Level)
{
  size_t total = 0;
  for (int l = 0; l < Mesh->TriListsCount(); ++l)
    total += static_cast<size_t>(Mesh->GetTriList(l)->Count());
  // Records are referred to by address: the array never grows past this.
  FTriData.reserve(total);
  FBounds.reserve(total);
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
      FBounds.emplace_back(r.V);
      ++FTriCount;
    }
  }
}

TKDMeshObject::TKDMeshObject(TMeshObject* Mesh) : FRecords(Mesh->Records()), FBounds(Mesh->Bounds())
{
  FList.reserve(static_cast<size_t>(Mesh->TriCount()));
  for (int i = 0; i < Mesh->TriCount(); ++i)
    FList.push_back(Mesh->GetTriangleAddr(i));
  CalcBounds();
}

TKDMeshObject::TBuilder::TBuilder(int Capacity, const TKDMeshObject& From) : FFrom(From)
{
  FList.reserve(static_cast<size_t>(Capacity));
  FMin.Make(HugeValue);
  FMax.Make(-HugeValue);
}

void TKDMeshObject::TBuilder::Add(PRTriangle Tri)
{
  FList.push_back(Tri);
  FFrom.BoundsOf(Tri).Grow(FMin, FMax);
}

std::unique_ptr<TKDMeshObject> TKDMeshObject::TBuilder::Finish()
{
  auto m = std::unique_ptr<TKDMeshObject>(new TKDMeshObject());
  m->FList = std::move(FList);
  m->FRecords = FFrom.FRecords;
  m->FBounds = FFrom.FBounds;
  m->DimMin = FMin;
  m->DimMax = FMax;
  return m;
}

void TKDMeshObject::CalcBounds()
{
  DimMin.Make(HugeValue);
  DimMax.Make(-HugeValue);
  for (PRTriangle t : FList)
    BoundsOf(t).Grow(DimMin, DimMax);
}

void TKDNode::Init(TKDTree* Tree, TKDNode* Node)
{
  FParentTree = Tree;
  FParentNode = Node;
  FLevel = Node ? Node->FLevel + 1 : 1;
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
  for (const auto& m : FMeshes)
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], m->DimMin[a]);
      hi[a] = std::max(hi[a], m->DimMax[a]);
    }
  FitBoxTo(lo, hi, FMeshes.empty());
}

void TKDNode::FitBoxTo(TVector3d lo, TVector3d hi, bool Empty)
{
  if (Empty) {
    lo.Make(-1);
    hi.Make(1);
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

namespace {

// The float next to F towards minus / plus infinity, as std::nextafter gives it, by its
// bits: the boxes of every node and leaf group take six.
float FloatBelow(float F)
{
  if (!(F > -HUGE_VALF))
    return F;
  if (F == 0)
    return -std::numeric_limits<float>::denorm_min();
  uint32_t bits;
  std::memcpy(&bits, &F, sizeof bits);
  bits = F > 0 ? bits - 1 : bits + 1;
  std::memcpy(&F, &bits, sizeof bits);
  return F;
}

float FloatAbove(float F) { return -FloatBelow(-F); }

}  // namespace

void TRayBox::Set(const double* ALo, const double* AHi)
{
  for (int a = 0; a < 3; ++a) {
    Lo[a] = static_cast<float>(ALo[a]);
    if (Lo[a] > ALo[a])
      Lo[a] = FloatBelow(Lo[a]);
    Hi[a] = static_cast<float>(AHi[a]);
    if (Hi[a] < AHi[a])
      Hi[a] = FloatAbove(Hi[a]);
  }
}

bool TKDNode::ChooseSplit()
{
  const int count = TriangleCount();
  if (FLevel > FParentTree->FMaxTreeDepth || count <= TKDTree::LeafTriangles)
    return false;
  // The counts of all three candidates in one pass over the triangles.
  int left[3] = {}, right[3] = {}, both[3] = {};
  for (const auto& m : FMeshes) {
    bool straddles[3];
    for (int axis = 0; axis < 3; ++axis) {
      const double x = FPos[axis];
      straddles[axis] = false;
      if (m->DimMin[axis] > x)
        right[axis] += m->Count();
      else if (m->DimMax[axis] < x)
        left[axis] += m->Count();
      else
        straddles[axis] = true;
    }
    if (!straddles[0] && !straddles[1] && !straddles[2])
      continue;
    for (PRTriangle t : m->Items()) {
      const TTriBounds& b = m->BoundsOf(t);
      for (int axis = 0; axis < 3; ++axis) {
        if (!straddles[axis])
          continue;
        const double x = FPos[axis];
        const bool all = b.AllAbove(axis, x), any = b.AnyAbove(axis, x);
        right[axis] += all;
        left[axis] += !any;
        both[axis] += any && !all;
      }
    }
  }
  return DecideSplit(count, left, right, both);
}

bool TKDNode::DecideSplit(int Count, const int* left, const int* right, const int* both)
{
  const double node = Surface(FSize);
  double best = HugeValue;
  for (int axis = 0; axis < 3; ++axis) {
    if (FSize[axis] <= 0)
      continue;
    const double x = FPos[axis];
    TVector3d l = FSize, r = FSize;
    l[axis] = (x - (FPos[axis] - FSize[axis])) / 2;
    r[axis] = ((FPos[axis] + FSize[axis]) - x) / 2;
    const double cost =
        (Surface(l) * (left[axis] + both[axis]) + Surface(r) * (right[axis] + both[axis])) / node + 0.3;
    if (cost < best) {
      best = cost;
      FSplitAxis = static_cast<int8_t>(axis);
      FSplitPos = static_cast<float>(x);
    }
  }
  return Count > best;
}

void TKDNode::MakeChildren(TKDNode* Pair)
{
  FChildren = Pair;
  TKDNode* childL = FChildren;
  TKDNode* childR = FChildren + 1;
  childL->Init(FParentTree, this);
  childR->Init(FParentTree, this);
  const int a = FSplitAxis;
  const double sp = FSplitPos, lo = FPos[a] - FSize[a], hi = FPos[a] + FSize[a];
  const double hl = (sp - lo) / 2, hr = (hi - sp) / 2;
  childL->FSize[a] = hl + Eps;
  childL->FPos[a] = lo + hl;
  childR->FSize[a] = hr + Eps;
  childR->FPos[a] = hi - hr;
}

void TKDNode::SetChildBoxes()
{
  for (int k = 0; k < 2; ++k) {
    const TKDNode& c = FChildren[k];
    const double lo[3] = {c.FPos.x - c.FSize.x, c.FPos.y - c.FSize.y, c.FPos.z - c.FSize.z};
    const double hi[3] = {c.FPos.x + c.FSize.x, c.FPos.y + c.FSize.y, c.FPos.z + c.FSize.z};
    FBoxes[k].Set(lo, hi);
  }
}

void TKDNode::SplitNode(bool Recurse)
{
  FSplit = ChooseSplit();
  if (FSplit) {
    MakeChildren(FParentTree->NewPair());
    TKDNode* childL = FChildren;
    TKDNode* childR = FChildren + 1;
    const int a = FSplitAxis;
    const double sp = FSplitPos;
    for (auto& m : FMeshes) {
      if (m->DimMin[a] > sp) {
        childR->Add(std::move(m));
      } else if (m->DimMax[a] < sp) {
        childL->Add(std::move(m));
      } else {
        // Counted first, so that each part takes its memory once; the parts' bounds are
        // gathered on the way.
        int nl = 0, nr = 0;
        for (PRTriangle t : m->Items()) {
          const TTriBounds& b = m->BoundsOf(t);
          nr += b.AnyAbove(a, sp);
          nl += !b.AllAbove(a, sp);
        }
        TKDMeshObject::TBuilder left(nl, *m), right(nr, *m);
        for (PRTriangle t : m->Items()) {
          const TTriBounds& b = m->BoundsOf(t);
          if (b.AnyAbove(a, sp))
            right.Add(t);
          if (!b.AllAbove(a, sp))
            left.Add(t);
        }
        if (left.Count() > 0)
          childL->Add(left.Finish());
        if (right.Count() > 0)
          childR->Add(right.Finish());
      }
    }
    FMeshes.clear();
    childL->FitBox();
    childR->FitBox();
    SetChildBoxes();
    if (Recurse) {
      childL->SplitNode(true);
      childR->SplitNode(true);
    }
  } else {
    TRTriangleList list;
    for (const auto& m : FMeshes)
      for (PRTriangle t : m->Items())
        list.Add(t);
    list.SotByZ(FParentTree->FSortMatrix);
    TPackScratch scratch;
    PackLeaf(list.Items().data(), list.Items().size(), scratch, nullptr);
  }
  FTryToSplit.store(true, std::memory_order_release);
}

namespace {

// Leaf triangles are tested in groups of at most this many, each behind its box.
constexpr size_t LeafGroupSize = 8;

}  // namespace

std::vector<PRTriangle> TKDNode::LeafTriangles() const
{
  if (!TriedToSplit() || FSplit)
    return {};
  std::vector<PRTriangle> list;
  for (int g = 0; g < FPacked.GroupCount; ++g) {
    const TLeafGroup& group = FPacked.Groups[g];
    const int lanes = leaf_lanes::LanesOf(group.Count);
    for (int j = 0; j < group.Count; ++j) {
      const auto index = static_cast<size_t>(leaf_lanes::Index(group.Lanes, lanes, j));
      if (list.size() <= index)
        list.resize(index + 1);
      list[index] = leaf_lanes::Tri(group.Lanes, lanes, j);
    }
  }
  return list;
}

void TKDNode::PackLeaf(const PRTriangle* Tris, size_t Count, TPackScratch& S, TLeafMemory::TCursor* Cursor)
{
  std::vector<int>& order = S.Order;
  const size_t n = Count;
  order.resize(n);
  for (size_t i = 0; i < n; ++i)
    order[i] = static_cast<int>(i);
  // A leaf of one group needs no centres.
  if (n > LeafGroupSize) {
    S.Centres.resize(3 * n);
    for (size_t i = 0; i < n; ++i) {
      const PRTriangle t = Tris[i];
      for (int a = 0; a < 3; ++a)
        S.Centres[3 * i + static_cast<size_t>(a)] = t->V[0][a] + t->V[1][a] + t->V[2][a];
    }
  }
  const double* centres = S.Centres.data();
  auto centre = [centres](int i, int a) { return centres[3 * i + a]; };
  // Halves at the median of the longest side of the centres until groups are small.
  std::vector<std::pair<size_t, size_t>>& pending = S.Pending;
  std::vector<std::pair<size_t, size_t>>& groups = S.Groups;
  pending.assign(1, {0, n});
  groups.clear();
  while (!pending.empty()) {
    const auto [b, e] = pending.back();
    pending.pop_back();
    if (e - b <= LeafGroupSize) {
      if (e > b)
        groups.emplace_back(b, e);
      continue;
    }
    int axis = 0;
    double best = -1;
    for (int a = 0; a < 3; ++a) {
      double lo = HugeValue, hi = -HugeValue;
      for (size_t i = b; i < e; ++i) {
        lo = std::min(lo, centre(order[i], a));
        hi = std::max(hi, centre(order[i], a));
      }
      if (hi - lo > best) {
        best = hi - lo;
        axis = a;
      }
    }
    const size_t m = (b + e) / 2;
    std::nth_element(order.begin() + static_cast<long>(b), order.begin() + static_cast<long>(m),
                     order.begin() + static_cast<long>(e),
                     [&](int x, int y) { return centre(x, axis) < centre(y, axis); });
    pending.emplace_back(m, e);
    pending.emplace_back(b, m);
  }
  // Groups and their lanes side by side in the tree's leaf memory, made in place.
  static_assert(std::is_trivially_copyable_v<TLeafGroup>);
  const size_t groupBytes = (groups.size() * sizeof(TLeafGroup) + 63) / 64 * 64;
  size_t laneBytes = 0;
  for (const auto& [b, e] : groups)
    laneBytes += leaf_lanes::Bytes(static_cast<int>(e - b));
  const size_t bytes = groupBytes + laneBytes;
  auto* memory = static_cast<std::byte*>(Cursor ? Cursor->Take(bytes) : FParentTree->FLeafMemory.Take(bytes));
  auto* packed = reinterpret_cast<TLeafGroup*>(memory);
  std::byte* lanes = memory + groupBytes;
  PRTriangle members[LeafGroupSize];
  int places[LeafGroupSize];
  for (size_t k = 0; k < groups.size(); ++k) {
    const auto [b, e] = groups[k];
    double lo[3] = {HugeValue, HugeValue, HugeValue}, hi[3] = {-HugeValue, -HugeValue, -HugeValue};
    for (size_t i = b; i < e; ++i) {
      const PRTriangle t = Tris[order[i]];
      members[i - b] = t;
      places[i - b] = order[i];
      for (const TVector3d& v : t->V)
        for (int a = 0; a < 3; ++a) {
          lo[a] = std::min(lo[a], v[a]);
          hi[a] = std::max(hi[a], v[a]);
        }
    }
    const int count = static_cast<int>(e - b);
    leaf_lanes::Fill(lanes, members, places, count);
    TLeafGroup* g = new (packed + k) TLeafGroup{};
    g->Box.Set(lo, hi);
    g->Count = count;
    g->Lanes = lanes;
    lanes += leaf_lanes::Bytes(count);
  }
  FPacked.Groups = packed;
  FPacked.GroupCount = static_cast<int>(groups.size());
}

void TKDNode::SplitLazily()
{
  const std::lock_guard<std::mutex> lock(FParentTree->FUpdateLock);
  if (!FTryToSplit.load(std::memory_order_relaxed))
    SplitNode(false);
}

TKDTree::TKDTree(TModel3D* Model) : FModel(Model) {}

TKDTree::~TKDTree() { FreeNodes(); }

void TKDTree::FreeNodes()
{
  FSearchRoot = nullptr;
  FRoot.reset();
  for (TKDNode* block : FBlocks)
    for (size_t i = 0; i < NodeBlockSize; ++i)
      block[i].~TKDNode();
  FBlocks.clear();
  FBlockUsed = 0;
  // A new build takes the memory the last one touched, without faulting it in again.
  FLeafMemory.Reuse();
}

void TKDTree::Clear()
{
  FreeNodes();
  FLeafMemory.Clear();
  FMeshes.clear();
}

TKDNode* TKDTree::NewBlock()
{
  // Among the leaves in the tree's memory: a leaf lies near the node it hangs from.
  auto* block = static_cast<TKDNode*>(FLeafMemory.Take(NodeBlockSize * sizeof(TKDNode)));
  for (size_t i = 0; i < NodeBlockSize; ++i)
    new (block + i) TKDNode();
  const std::lock_guard<std::mutex> lock(FBlockLock);
  FBlocks.push_back(block);
  // Pairs come from the block of the one asking for it only.
  FBlockUsed = NodeBlockSize;
  return block;
}

TKDNode* TKDTree::NewPair()
{
  if (FBlocks.empty() || FBlockUsed + 2 > NodeBlockSize) {
    NewBlock();
    FBlockUsed = 0;
  }
  TKDNode* pair = FBlocks.back() + FBlockUsed;
  FBlockUsed += 2;
  return pair;
}

TLeafMemory::~TLeafMemory() { Clear(); }

void TLeafMemory::Clear()
{
  for (const auto& [block, size] : FBlocks)
    std::free(block);
  FBlocks.clear();
  FNext = 0;
  FFree = nullptr;
  FLeft = 0;
}

void TLeafMemory::Reuse()
{
  // The same blocks again, in their order: the next build of a like tree asks for the
  // same sizes.
  FNext = 0;
  FFree = nullptr;
  FLeft = 0;
}

void* TLeafMemory::TCursor::Take(size_t Bytes)
{
  Bytes = (Bytes + 63) / 64 * 64;
  if (Bytes > ChunkSize / 4)
    return FMemory.Take(Bytes);
  if (Bytes > FLeft) {
    FFree = static_cast<std::byte*>(FMemory.Take(ChunkSize));
    FLeft = ChunkSize;
  }
  void* p = FFree;
  FFree += Bytes;
  FLeft -= Bytes;
  return p;
}

void* TLeafMemory::Take(size_t Bytes)
{
  const std::lock_guard<std::mutex> lock(FLock);
  Bytes = (Bytes + 63) / 64 * 64;
  if (Bytes > FLeft) {
    if (FNext >= FBlocks.size() || FBlocks[FNext].second < Bytes) {
      // Large blocks in whole huge pages: the search reads leaves all over the tree.
      constexpr size_t Huge = size_t(2) << 20;
      const size_t size = std::max<size_t>(FirstBlockSize, (Bytes + Huge - 1) / Huge * Huge);
      void* block = std::aligned_alloc(Huge, size);
      if (!block)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
      madvise(block, size, MADV_HUGEPAGE);
#endif
      FBlocks.insert(FBlocks.begin() + static_cast<long>(FNext), {block, size});
    }
    FFree = static_cast<std::byte*>(FBlocks[FNext].first);
    FLeft = FBlocks[FNext].second;
    ++FNext;
  }
  void* p = FFree;
  FFree += Bytes;
  FLeft -= Bytes;
  return p;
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
  FreeNodes();
  FSortMatrix = SortMatrix;
  FRoot = std::make_unique<TKDNode>(this, nullptr);
  if (Recurse) {
    BuildFull();
    MakeSearchNodes();
    return;
  }
  for (const auto& m : FMeshes)
    if (m->TriCount() > 0)
      FRoot->Add(std::make_unique<TKDMeshObject>(m.get()));
  FRoot->FitBox();
  SetRootBox();
  FRoot->SplitNode(false);
}

void TKDTree::MakeSearchNodes()
{
  size_t count = 0;
  std::vector<const TKDNode*> pending{FRoot.get()};
  while (!pending.empty()) {
    const TKDNode* n = pending.back();
    pending.pop_back();
    ++count;
    if (n->FSplit) {
      pending.push_back(n->FChildren);
      pending.push_back(n->FChildren + 1);
    }
  }
  static_assert(std::is_trivially_destructible_v<TKDSearchNode>);
  // The root alone in the first pair's place, so that every pair shares 128 bytes.
  auto* nodes = static_cast<TKDSearchNode*>(FLeafMemory.Take((count + 1) * sizeof(TKDSearchNode)));
  size_t used = 2;
  // Each pair is placed when its parent is, and its subtrees follow it, the lower first.
  std::vector<std::pair<const TKDNode*, TKDSearchNode*>> toPlace{{FRoot.get(), nodes}};
  while (!toPlace.empty()) {
    const auto [from, to] = toPlace.back();
    toPlace.pop_back();
    new (to) TKDSearchNode();
    to->FSplitPos = from->FSplitPos;
    to->FSplitAxis = from->FSplitAxis;
    to->FSplit = from->FSplit;
    if (from->FSplit) {
      to->FBoxes[0] = from->FBoxes[0];
      to->FBoxes[1] = from->FBoxes[1];
      to->FChildren = nodes + used;
      used += 2;
      toPlace.emplace_back(from->FChildren + 1, to->FChildren + 1);
      toPlace.emplace_back(from->FChildren, to->FChildren);
    } else {
      to->FPacked = from->FPacked;
    }
  }
  FSearchRoot = nodes;
}

void TKDTree::SetRootBox()
{
  const double lo[3] = {FRoot->FPos.x - FRoot->FSize.x, FRoot->FPos.y - FRoot->FSize.y, FRoot->FPos.z - FRoot->FSize.z};
  const double hi[3] = {FRoot->FPos.x + FRoot->FSize.x, FRoot->FPos.y + FRoot->FSize.y, FRoot->FPos.z + FRoot->FSize.z};
  FRootBox.Set(lo, hi);
}

namespace {

// A ray as the box clip reads it: origin and inverse direction (0 where the direction
// is). x and y side by side, so that two slabs take one packed step.
struct TClipRay {
#ifdef __SSE2__
  __m128d Oxy, Ixy;
#endif
  double O[3], I[3];
};

// The part [Near, Far] of the ray within the box; false when it misses. Axial rays (a
// zero direction component) test that slab by the origin.
template <bool Axial>
inline bool ClipToBox(const TRayBox& B, const TClipRay& R, double& Near, double& Far)
{
#ifdef __SSE2__
  if (!Axial) {
    // The same products as the scalar loop, two slabs at a time.
    // x and y of each corner as the two floats they are: a box is only aligned to 4.
    const __m128d lo = _mm_cvtps_pd(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(B.Lo)));
    const __m128d hi = _mm_cvtps_pd(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(B.Hi)));
    const __m128d t0 = _mm_mul_pd(_mm_sub_pd(lo, R.Oxy), R.Ixy);
    const __m128d t1 = _mm_mul_pd(_mm_sub_pd(hi, R.Oxy), R.Ixy);
    const __m128d tz0 = _mm_set_sd((B.Lo[2] - R.O[2]) * R.I[2]);
    const __m128d tz1 = _mm_set_sd((B.Hi[2] - R.O[2]) * R.I[2]);
    __m128d n = _mm_min_pd(t0, t1), f = _mm_max_pd(t0, t1);
    n = _mm_max_sd(_mm_max_sd(n, _mm_unpackhi_pd(n, n)), _mm_min_sd(tz0, tz1));
    f = _mm_min_sd(_mm_min_sd(f, _mm_unpackhi_pd(f, f)), _mm_max_sd(tz0, tz1));
    Near = std::max(Near, _mm_cvtsd_f64(n));
    Far = std::min(Far, _mm_cvtsd_f64(f));
    return Near <= Far;
  }
#endif
  for (int a = 0; a < 3; ++a) {
    const double lo = B.Lo[a], hi = B.Hi[a], o = R.O[a];
    if (Axial && R.I[a] == 0) {
      // Parallel to the slab.
      if (o < lo || o > hi)
        return false;
      continue;
    }
    const double t0 = (lo - o) * R.I[a], t1 = (hi - o) * R.I[a];
    // Without branches: which side is near depends on the direction only.
    Near = std::max(Near, std::min(t0, t1));
    Far = std::min(Far, std::max(t0, t1));
  }
  return Near <= Far;
}

// Rounding room of a distance along the ray: in doubt a node is visited.
inline double Slack(double T) { return 1e-9 * (1 + std::fabs(T)); }

// A far side still to visit: its part of the ray by the split plane, clipped to its box
// only when it is reached.
template <class TNode>
struct TStackEntry {
  TNode* Node;
  const TRayBox* Box;
  double Near, Far;
};

// One far child waits per level at most.
constexpr int StackSize = TKDTree::MaxMaxTreeDepth + 2;

// A leaf's groups met by a ray, by where the ray enters each; leaves with more groups
// take them in their own order.
struct TGroupEntry {
  double Near;
  int Group;
};
constexpr int MaxOrderedGroups = 32;

}  // namespace

PRTriangle TKDTree::RayCastIntersect(TRCRayInfo& Ray)
{
  Ray.HalfDist = Ray.Distance / 2;
  Ray.AbsDir = {std::fabs(Ray.Dir.x), std::fabs(Ray.Dir.y), std::fabs(Ray.Dir.z)};
  Ray.Mid = Ray.Pos + Ray.Dir * Ray.HalfDist;
  if (!FRoot)
    return nullptr;
  const bool axial = Ray.Dir.x == 0 || Ray.Dir.y == 0 || Ray.Dir.z == 0;
  PRTriangle hit;
  if (FSearchRoot)
    hit = axial ? Search<true>(Ray, FSearchRoot) : Search<false>(Ray, FSearchRoot);
  else
    hit = axial ? Search<true>(Ray, FRoot.get()) : Search<false>(Ray, FRoot.get());
  if (hit && !Ray.TestShadowOnly) {
    Ray.HalfDist = Ray.Distance / 2;
    Ray.Mid = Ray.Pos + Ray.Dir * Ray.HalfDist;
  }
  return hit;
}

bool TKDTree::TestGroup(const TKDNode::TLeafGroup& G, const double* Pos, const double* Dir, int Level, bool Shadow,
                        double& Distance, int& Latest, PRTriangle& Hit)
{
  const int members = G.Count, lanes = leaf_lanes::LanesOf(members);
  double ts[LeafGroupSize], nums[LeafGroupSize], dens[LeafGroupSize];
  unsigned mask =
      leaf_lanes::Test(G.Lanes, lanes, Pos, Dir, Distance, ts, nums, dens) & ((1u << members) - 1);
  // In the group's order, against the distance the earlier hits have left.
  for (; mask; mask &= mask - 1) {
    const int j = __builtin_ctz(mask);
    if (leaf_lanes::Level(G.Lanes, lanes, j) > Level || !leaf_lanes::Within(nums[j], dens[j], ts[j], Distance))
      continue;
    if (Shadow) {
      Hit = leaf_lanes::Tri(G.Lanes, lanes, j);
      return true;
    }
    const int index = leaf_lanes::Index(G.Lanes, lanes, j);
    if (ts[j] == Distance && index < Latest)
      continue;
    Distance = ts[j];
    Latest = index;
    Hit = leaf_lanes::Tri(G.Lanes, lanes, j);
  }
  return false;
}

template <bool Axial, class TNode>
PRTriangle TKDTree::Search(TRCRayInfo& Ray, TNode* Root)
{
  const double pos[3] = {Ray.Pos.x, Ray.Pos.y, Ray.Pos.z}, dir[3] = {Ray.Dir.x, Ray.Dir.y, Ray.Dir.z};
  TClipRay clip;
  for (int a = 0; a < 3; ++a) {
    clip.O[a] = pos[a];
    clip.I[a] = dir[a] == 0 ? 0 : 1 / dir[a];
  }
#ifdef __SSE2__
  clip.Oxy = _mm_loadu_pd(clip.O);
  clip.Ixy = _mm_loadu_pd(clip.I);
#endif
  const double* inv = clip.I;
  double tn = 0, tf = Ray.Distance + Slack(Ray.Distance);
  if (!ClipToBox<Axial>(FRootBox, clip, tn, tf))
    return nullptr;
  const bool shadow = Ray.TestShadowOnly;
  const int level = Ray.RecurseLevel;
  // The far sides still to visit, the nearest on top.
  TStackEntry<TNode> stack[StackSize];
  int top = 0;
  TNode* node = Root;
  PRTriangle hit = nullptr;
  for (;;) {
    // Down to a leaf along the near sides, each child's part of the ray clipped to its box.
    bool inside = true;
    while (node->IsSplit()) {
      const int a = node->FSplitAxis;
      const int k = dir[a] > 0 ? 0 : 1;
      TNode* nearChild = node->FChildren + k;
      TNode* farChild = node->FChildren + (1 - k);
      const double sp = node->FSplitPos;
      // Where the ray crosses the plane; parallel to it the ray stays on its side.
      double ts;
      if (Axial && inv[a] == 0)
        ts = pos[a] <= sp ? (k == 0 ? HugeValue : -HugeValue) : (k == 0 ? -HugeValue : HugeValue);
      else
        ts = (sp - pos[a]) * inv[a];
      const double slack = Slack(ts);
      const bool wantNear = ts >= tn - slack, wantFar = ts <= tf + slack;
      if (wantFar && wantNear)
        stack[top++] = {farChild, &node->FBoxes[1 - k], std::max(tn, ts - slack), tf};
      double cn = tn, cf = tf;
      if (wantNear) {
        cf = std::min(tf, ts + slack);
        if (ClipToBox<Axial>(node->FBoxes[k], clip, cn, cf)) {
          node = nearChild;
          tn = cn;
          tf = cf;
          continue;
        }
      } else if (wantFar) {
        cn = std::max(tn, ts - slack);
        if (ClipToBox<Axial>(node->FBoxes[1 - k], clip, cn, cf)) {
          node = farChild;
          tn = cn;
          tf = cf;
          continue;
        }
      }
      inside = false;
      break;
    }
    if (inside) {
      // The nearest of the leaf, and of equal ones the latest in its list, whatever the
      // order the groups are tested in.
      int latest = -1;
      const int groups = node->FPacked.GroupCount;
      const bool several = groups > 1;
      auto testGroup = [&](const TKDNode::TLeafGroup& g) {
        return TestGroup(g, pos, dir, level, shadow, Ray.Distance, latest, hit);
      };
      if (!shadow && several && groups <= MaxOrderedGroups) {
        // Nearest group first: a hit in it rules out the groups that begin beyond it.
        TGroupEntry order[MaxOrderedGroups];
        int n = 0;
        for (int gi = 0; gi < groups; ++gi) {
          double gn = tn, gf = std::min(tf, Ray.Distance + Slack(Ray.Distance));
          const TKDNode::TLeafGroup& g = node->FPacked.Groups[gi];
          if (!ClipToBox<Axial>(g.Box, clip, gn, gf))
            continue;
          // Its fields start loading while the other groups are clipped.
          for (size_t b = 0; b < leaf_lanes::Bytes(g.Count); b += 64)
            __builtin_prefetch(g.Lanes + b);
          int k = n++;
          for (; k > 0 && order[k - 1].Near > gn; --k)
            order[k] = order[k - 1];
          order[k] = {gn, gi};
        }
        for (int k = 0; k < n && order[k].Near <= Ray.Distance + Slack(Ray.Distance); ++k)
          testGroup(node->FPacked.Groups[order[k].Group]);
      } else {
        for (int gi = 0; gi < groups; ++gi) {
          const TKDNode::TLeafGroup& g = node->FPacked.Groups[gi];
          double gn = tn, gf = std::min(tf, Ray.Distance + Slack(Ray.Distance));
          if (several && !ClipToBox<Axial>(g.Box, clip, gn, gf))
            continue;
          if (testGroup(g))
            return hit;
        }
      }
    }
    // The nearest far side that can still hold a nearer hit.
    for (;;) {
      if (top == 0)
        return hit;
      const TStackEntry<TNode>& e = stack[--top];
      if (e.Near > Ray.Distance + Slack(Ray.Distance))
        continue;
      tn = e.Near;
      tf = std::min(e.Far, Ray.Distance + Slack(Ray.Distance));
      if (!ClipToBox<Axial>(*e.Box, clip, tn, tf))
        continue;
      node = e.Node;
      break;
    }
  }
}
