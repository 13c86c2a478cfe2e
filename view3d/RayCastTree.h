// The ray tracer's geometry: the meshes of a model copied into triangle records
// (TMeshObject) and the KD tree over them. Nodes split at their centre when the surface
// cost says so, at most 16 levels deep and never with 15 triangles or fewer. A tree may
// be built in full at once (RayCastTreeBuild.cpp: the same nodes, with the large
// subtrees on worker threads) or split lazily: each node the first time a ray reaches
// it, under the tree's one lock with a second test inside, so that once a node is split
// rays pass it without any lock. After a full build the search reads a dense copy of
// the nodes' search fields instead. The search walks the nodes front to back with a fixed
// stack (nothing is allocated per ray) and finds the nearest hit; a shadow ray stops
// at any hit.
#pragma once

#include "geometry/Vector3D.h"
#include "view3d/RayCastTriangle.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class T3DObjectList;
class TObject3D;
class TModel3D;
class TRCMtList;
class TTriMesh;

// What the tree's splits read of a triangle, kept apart from the large records so that a
// pass over a node's triangles reads few cache lines: per axis the least and the greatest
// vertex coordinate that is a number, and which axes have one that is not.
struct TTriBounds {
  double Lo[3], Hi[3];
  uint8_t NaN = 0;
  explicit TTriBounds(const TVector3d* V);
  // Some vertex lies above X on the axis / all do.
  bool AnyAbove(int Axis, double X) const { return Hi[Axis] > X; }
  bool AllAbove(int Axis, double X) const { return !(NaN & (1 << Axis)) && Lo[Axis] > X; }
  // Min..Max grown to hold the triangle.
  void Grow(TVector3d& Min, TVector3d& Max) const
  {
    Min.x = std::min(Min.x, Lo[0]);
    Min.y = std::min(Min.y, Lo[1]);
    Min.z = std::min(Min.z, Lo[2]);
    Max.x = std::max(Max.x, Hi[0]);
    Max.y = std::max(Max.y, Hi[1]);
    Max.z = std::max(Max.z, Hi[2]);
  }
};

// The triangles of one mesh in model coordinates; owns its records.
class TMeshObject {
public:
  // Lists without a material (theirs or the mesh's) are skipped; degenerate triangles
  // are dropped.
  TMeshObject(TRCMtList& MtList, TTriMesh* Mesh, const TMatrix4& Mt, int Level);

  TTriMesh* Mesh() const { return FMesh; }
  int TriCount() const { return FTriCount; }
  PRTriangle GetTriangleAddr(int Index) { return &FTriData[static_cast<size_t>(Index)]; }
  // The bounds of the records, in their order.
  const TTriBounds* Bounds() const { return FBounds.data(); }
  const TRTriangle* Records() const { return FTriData.data(); }

private:
  TTriMesh* FMesh;
  TRTriangleData FTriData;
  std::vector<TTriBounds> FBounds;
  int FTriCount = 0;
  int FLevel;
};

// The triangles of one mesh that lie in one node, with their bounds.
class TKDMeshObject {
public:
  explicit TKDMeshObject(TMeshObject* Mesh);
  TKDMeshObject(const TKDMeshObject& Mesh) = default;

  int Count() const { return static_cast<int>(FList.size()); }
  PRTriangle GetTriangle(int Index) const { return FList[static_cast<size_t>(Index)]; }
  const std::vector<PRTriangle>& Items() const { return FList; }
  const TTriBounds& BoundsOf(PRTriangle Tri) const { return FBounds[Tri - FRecords]; }

  TVector3d DimMin, DimMax;

  // Collects a part of a mesh object with its bounds on the way.
  class TBuilder {
  public:
    // Capacity triangles of From.
    TBuilder(int Capacity, const TKDMeshObject& From);
    void Add(PRTriangle Tri);
    int Count() const { return static_cast<int>(FList.size()); }
    std::unique_ptr<TKDMeshObject> Finish();

  private:
    std::vector<PRTriangle> FList;
    const TKDMeshObject& FFrom;
    TVector3d FMin, FMax;
  };

private:
  TKDMeshObject() = default;
  void CalcBounds();
  std::vector<PRTriangle> FList;
  // The mesh's records and their bounds.
  const TRTriangle* FRecords = nullptr;
  const TTriBounds* FBounds = nullptr;
};

class TKDTree;
class TKDFullBuild;

// Where the nodes and the leaves' packed triangles live: large blocks, freed all at once.
class TLeafMemory {
public:
  TLeafMemory() = default;
  ~TLeafMemory();
  TLeafMemory(const TLeafMemory&) = delete;
  TLeafMemory& operator=(const TLeafMemory&) = delete;
  // Bytes aligned to a cache line; safe on several threads at once.
  void* Take(size_t Bytes);
  // Requests of one thread served from chunks it takes whole, so that it seldom locks.
  class TCursor {
  public:
    explicit TCursor(TLeafMemory& Memory) : FMemory(Memory) {}
    void* Take(size_t Bytes);

  private:
    static constexpr size_t ChunkSize = size_t(256) << 10;
    TLeafMemory& FMemory;
    std::byte* FFree = nullptr;
    size_t FLeft = 0;
  };
  void Clear();
  // Keeps the blocks for the next requests to fill again, without faulting them in anew.
  void Reuse();

private:
  static constexpr size_t FirstBlockSize = size_t(8) << 20;
  // Each block with its size; requests fill them in order, FNext is the one after the
  // one being filled.
  std::vector<std::pair<void*, size_t>> FBlocks;
  size_t FNext = 0;
  std::byte* FFree = nullptr;
  size_t FLeft = 0;
  std::mutex FLock;
};

// A box as the search clips rays to it, rounded outwards to Singles so that what a split
// node's visit reads stays in one cache line.
struct TRayBox {
  float Lo[3], Hi[3];
  // Holds Lo..Hi.
  void Set(const double* ALo, const double* AHi);
};

// Nodes are kept in blocks of the tree, children side by side; what a ray passing a
// split node reads (the decision, the split and the children's boxes) fills the node's
// first cache line.
class alignas(64) TKDNode {
public:
  // A node of the tree's blocks, made ready by Init.
  TKDNode() = default;
  TKDNode(TKDTree* Tree, TKDNode* Node) { Init(Tree, Node); }
  TKDNode(const TKDNode&) = delete;
  TKDNode& operator=(const TKDNode&) = delete;
  // The parent's box and level + 1 (the root: level 1, an unbounded box).
  void Init(TKDTree* Tree, TKDNode* Node);

  TKDMeshObject* Add(std::unique_ptr<TKDMeshObject> Mesh);
  int MeshCount() const { return static_cast<int>(FMeshes.size()); }
  TKDMeshObject* GetKDMeshObject(int Index) const { return FMeshes[static_cast<size_t>(Index)].get(); }
  // Splits (or makes the leaf's sorted list); with Recurse the children at once.
  void SplitNode(bool Recurse);
  // Takes the split decision first when it has not been taken.
  bool IsSplit()
  {
    if (!FTryToSplit.load(std::memory_order_acquire))
      SplitLazily();
    return FSplit;
  }
  // The triangles of its mesh objects (counted through all of them).
  int TriangleCount() const;
  // Shrinks the box to what the mesh objects occupy inside it.
  void FitBox();

  int Level() const { return FLevel; }
  const TVector3d& Pos() const { return FPos; }
  const TVector3d& Size() const { return FSize; }
  float SplitPos() const { return FSplitPos; }
  int SplitAxis() const { return FSplitAxis; }
  TKDNode* ChildL() const { return FChildren; }
  TKDNode* ChildR() const { return FChildren ? FChildren + 1 : nullptr; }
  TKDNode* Parent() const { return FParentNode; }
  // A leaf's triangles in their sorted order (as its packed records hold them).
  std::vector<PRTriangle> LeafTriangles() const;
  // The decision has been taken (no lock).
  bool TriedToSplit() const { return FTryToSplit.load(std::memory_order_acquire); }

private:
  friend class TKDTree;
  friend class TKDFullBuild;
  friend struct TKDSearchNode;
  // Picks the axis and position; false when the node stays a leaf.
  bool ChooseSplit();
  // The cheapest of the three centre candidates from the counts of triangles wholly
  // below, wholly above and across each; false when splitting costs more than Count.
  bool DecideSplit(int Count, const int* Left, const int* Right, const int* Both);
  // Pair becomes the children, with the halves of this box on the split axis.
  void MakeChildren(TKDNode* Pair);
  // Shrinks the box to Lo..Hi, the union of what the node holds (Empty: it holds nothing).
  void FitBoxTo(TVector3d Lo, TVector3d Hi, bool Empty);
  // The children's boxes as the search reads them.
  void SetChildBoxes();
  struct TPackScratch;
  // Packs the leaf's Count triangles, sorted, into memory from Cursor (none: the tree's
  // memory under its lock).
  void PackLeaf(const PRTriangle* Tris, size_t Count, TPackScratch& Scratch, TLeafMemory::TCursor* Cursor);
  // The first ray to reach the node splits it, under the tree's lock.
  void SplitLazily();

  std::atomic<bool> FTryToSplit{false};
  bool FSplit = false;
  int8_t FSplitAxis = 0;
  float FSplitPos = 0;
  // The lower and the upper half.
  TKDNode* FChildren = nullptr;
  // A leaf's triangles in small groups of neighbours, each behind its box.
  struct TLeafGroup {
    TRayBox Box;
    int Count;
    // The members, field by field (leaf_lanes).
    const std::byte* Lanes;
  };
  struct TPacked {
    const TLeafGroup* Groups;
    int GroupCount;
  };
  // The vectors a leaf's packing works in, kept by a builder from leaf to leaf.
  struct TPackScratch {
    std::vector<int> Order;
    // The sums of each triangle's three vertices, by axis.
    std::vector<double> Centres;
    std::vector<std::pair<size_t, size_t>> Pending, Groups;
  };
  union {
    // Leaf: its packed triangles, in the tree's leaf memory.
    TPacked FPacked = {nullptr, 0};
    // Split: the children's boxes.
    TRayBox FBoxes[2];
  };

  TKDTree* FParentTree = nullptr;
  TKDNode* FParentNode = nullptr;
  int FLevel = 1;
  TVector3d FPos, FSize;
  std::vector<std::unique_ptr<TKDMeshObject>> FMeshes;
};

// A node as the search of a fully built tree reads it: what a TKDNode's first cache line
// holds, copied once the build is done into one array of such lines, sibling pairs side
// by side and each subtree after its root, so that the search reads dense memory and
// none of the build's fields.
struct alignas(64) TKDSearchNode {
  float FSplitPos = 0;
  int8_t FSplitAxis = 0;
  bool FSplit = false;
  TKDSearchNode* FChildren = nullptr;
  union {
    TKDNode::TPacked FPacked = {nullptr, 0};
    TRayBox FBoxes[2];
  };
  bool IsSplit() const { return FSplit; }
};

class TKDTree {
public:
  static constexpr int DefaultMaxTreeDepth = 16;
  // Nodes holding this many triangles or fewer stay leaves.
  static constexpr int LeafTriangles = 15;
  static constexpr int MaxMaxTreeDepth = 62;

  explicit TKDTree(TModel3D* Model);
  ~TKDTree();
  TKDTree(const TKDTree&) = delete;
  TKDTree& operator=(const TKDTree&) = delete;

  // The meshes under List: hidden objects (level 0 or less) are skipped with their
  // children, a clone is replaced by what it shows at the clone's place.
  void AddObjects(TRCMtList& MtList, T3DObjectList* List, const TMatrix4& OwnerMt, int Level);
  // A new root over all meshes; with Recurse the whole tree at once, else splits come
  // with the rays. Leaves sort their triangles by depth through SortMatrix.
  void Build(bool Recurse, const TMatrix4& SortMatrix);
  // The nearest triangle the ray hits (any, for a shadow test) with Ray.Distance
  // shortened to it; null without a hit. Safe on many threads at once.
  PRTriangle RayCastIntersect(TRCRayInfo& Ray);
  void Clear();

  TModel3D* Model() const { return FModel; }
  TKDNode* Root() const { return FRoot.get(); }
  int MaxTreeDepth() const { return FMaxTreeDepth; }
  // The threads a full build may split on; 0, as made, one per processor.
  void SetBuildThreads(int Threads) { FBuildThreads = std::max(0, Threads); }
  // Kept in 1..MaxMaxTreeDepth.
  void SetMaxTreeDepth(int Value) { FMaxTreeDepth = std::clamp(Value, 1, MaxMaxTreeDepth); }
  int MeshCount() const { return static_cast<int>(FMeshes.size()); }
  TMeshObject* Mesh(int Index) const { return FMeshes[static_cast<size_t>(Index)].get(); }
  const TMatrix4& SortMatrix() const { return FSortMatrix; }

private:
  friend class TKDNode;
  friend class TKDFullBuild;
  void AddObject(TRCMtList& MtList, TObject3D* Obj, const TMatrix4& Mt, int Level);
  // The search proper; Axial for rays with a zero direction component.
  template <bool Axial, class TNode>
  PRTriangle Search(TRCRayInfo& Ray, TNode* Root);
  // A leaf group's hits in its order: for a shadow ray the first (true), else the nearest,
  // of equal ones the latest in the leaf, into Distance, Latest and Hit. Out of the
  // search's loop, whose registers it would take.
  [[gnu::noinline]] static bool TestGroup(const TKDNode::TLeafGroup& G, const double* Pos, const double* Dir,
                                          int Level, bool Shadow, double& Distance, int& Latest, PRTriangle& Hit);
  // The search nodes of a full build, copied from the tree.
  void MakeSearchNodes();

  // Two fresh nodes side by side, for splits under the update lock.
  TKDNode* NewPair();
  // A block of NodeBlockSize fresh nodes for one thread to hand out; safe on several
  // threads at once.
  TKDNode* NewBlock();
  static constexpr size_t NodeBlockSize = 64;
  // The root, the node blocks and the leaves' memory.
  void FreeNodes();
  // The whole tree at once, on up to FBuildThreads threads (RayCastTreeBuild.cpp).
  void BuildFull();
  // The search's copy of the root's box.
  void SetRootBox();

  TModel3D* FModel;
  // Before the nodes, so that it outlives them.
  TLeafMemory FLeafMemory;
  std::unique_ptr<TKDNode> FRoot;
  TRayBox FRootBox = {};
  // After a full build: the root of the search's copy (in FLeafMemory), else null.
  TKDSearchNode* FSearchRoot = nullptr;
  // Blocks of nodes in FLeafMemory.
  std::vector<TKDNode*> FBlocks;
  size_t FBlockUsed = 0;
  std::vector<std::unique_ptr<TMeshObject>> FMeshes;
  int FMaxTreeDepth = DefaultMaxTreeDepth;
  TMatrix4 FSortMatrix = IdentityMatrix;
  std::mutex FUpdateLock;
  // Guards the node blocks while a full build splits on several threads.
  std::mutex FBlockLock;
  int FBuildThreads = 0;
};
