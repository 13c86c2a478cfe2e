// Picking's index over the model: a bounding volume tree over each mesh's triangles in
// the mesh's own frame, and one over the model's meshes in the frame the ray comes in,
// where a small mesh brings its tree's leaves instead of itself.
// A search answers as the walk down the object tree would: each triangle is tested in its
// mesh's frame with the ray carried there through the same frame changes, an object is
// entered only when the ray may enter it and all its owners, and between hits at one
// distance the one met first on the walk wins. Lists and meshes that bring a ray test of
// their own (clones, fittings with holes, guides) are asked themselves, in walk order.
#pragma once

#include "geometry/Vector3D.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

class T3DTriangle;
class TModel3D;
class TObject3D;
class TRayInfo;
class TTriMesh;
class TTriangleList;

// A node of the binary tree being built: its box, rounded outwards to floats; a leaf holds
// Count items from First on, an inner node (Count 0) has its children at First and First + 1.
struct TPickNode {
  float Lo[3], Hi[3];
  uint32_t First, Count;
};

// A node of the searched tree: the boxes of up to W children side by side, axis by axis
// (lows of x, y, z, then highs), so that one ray meets all of them at once. A child with
// Count 0 is the node at First, else a leaf of Count items from First on; an unused slot
// has an empty box that no ray enters. Two cache lines for four children, four for eight.
template <int W>
struct alignas(64) TPickWideNodeOf {
  static constexpr int Width = W;
  float Box[6][W];
  uint32_t First[W], Count[W];
};

// Storage of Bytes starting on a cache line; a large one asks the system for pages of
// 2 MB, since a search through a large tree meets a new small page at almost every step.
void* AllocatePickStorage(size_t Bytes);
void FreePickStorage(void* P, size_t Bytes) noexcept;

// Storage starting on a cache line, so that a node's two lines load as one pair.
template <class T>
struct TCacheLineAllocator {
  using value_type = T;
  TCacheLineAllocator() = default;
  template <class U>
  TCacheLineAllocator(const TCacheLineAllocator<U>&) noexcept
  {
  }
  T* allocate(size_t N) { return static_cast<T*>(AllocatePickStorage(N * sizeof(T))); }
  void deallocate(T* P, size_t N) noexcept { FreePickStorage(P, N * sizeof(T)); }
  friend bool operator==(const TCacheLineAllocator&, const TCacheLineAllocator&) { return true; }
};

// A searched tree: its nodes from the root on, the box of everything, and the largest
// size of any coordinate of that box, which bounds the rounding of the float clipping.
template <int W>
struct TPickTreeOf {
  using TNode = TPickWideNodeOf<W>;
  std::vector<TNode, TCacheLineAllocator<TNode>> Nodes;
  float Lo[3] = {0, 0, 0}, Hi[3] = {0, 0, 0};
  float Big[3] = {0, 0, 0};
  bool Empty() const { return Nodes.empty(); }
};
// Eight wide: a search through a large tree waits on each level's load.
using TPickTree = TPickTreeOf<8>;

// A box being indexed.
struct TPickBox {
  double Lo[3], Hi[3];
};

// The tree over Boxes, and into Order the boxes' indices in leaf order.
template <int W>
TPickTreeOf<W> BuildPickTree(const std::vector<TPickBox>& Boxes, uint32_t LeafSize, std::vector<uint32_t>& Order);

// The triangles of one mesh in the mesh's frame, in walk order (list after list).
class TMeshPickTree {
public:
  explicit TMeshPickTree(TTriMesh& Mesh);

  // Made from the mesh as it is.
  bool Fits(const TTriMesh& Mesh) const;
  int Count() const { return FCount; }
  // The box of all triangles; false without any.
  bool Bounds(TPickBox& Box) const;

  // The best hit among the triangles numbered (in walk order, from Base) within
  // [Lo, Hi): nearer than Distance, or as near and numbered below Best (-1: none yet).
  // Back faces (by the triangle's stored normal) count only with BackFaces. List is the
  // list of the triangle found. Wide walks with the processor's widest vectors where it
  // has them, else as every processor does; both find the same.
  bool Intersect(const TVector3d& Pos, const TVector3d& Dir, bool BackFaces, int64_t Base, int64_t Lo, int64_t Hi,
                 double& Distance, int64_t& Best, T3DTriangle*& Tri, TTriangleList*& List, bool Wide = true) const;

  // Each leaf's box and lanes, for an index that holds them itself.
  struct TLeaf {
    TPickBox Box;
    uint32_t First, Count;
  };
  std::vector<TLeaf> Leaves() const;

  // Four triangles side by side, coordinate by coordinate, so that one ray meets all four
  // at once; an unused lane is all zeros, which no ray hits. Six cache lines.
  struct alignas(64) TBlock {
    double V0[3][4], E1[3][4], E2[3][4], N[3][4];
  };

private:
  // The model's index runs the leaf search inline, with the tree's records at hand.
  friend class TModelPickIndex;
  // What only a hit needs of its lane, together, so that a hit reads one place: the
  // lane's place in walk order, its triangle and its list.
  struct TLaneSource {
    uint32_t Order;
    T3DTriangle* Tri;
    TTriangleList* List;
  };
  // The leaf search over the records of a tree of TreeCount triangles.
  static bool SearchLeaf(const TBlock* Blocks, const TLaneSource* Lanes, int64_t TreeCount, uint32_t First,
                         uint32_t Count, const TVector3d& Pos, const TVector3d& Dir, bool BackFaces, int64_t Base,
                         int64_t Lo, int64_t Hi, double& Distance, int64_t& Best, T3DTriangle*& Tri,
                         TTriangleList*& List);

  TPickTree FNodes;
  // The records the search reads, a leaf's from a block's start on; apart, by lane, what
  // only the hits need.
  std::vector<TBlock, TCacheLineAllocator<TBlock>> FBlocks;
  std::vector<TLaneSource> FLanes;
  uint32_t FStamp;
  int FLists;
  int FCount = 0;
};

// The exact hit test of Block's four lanes at once, as the search runs it: bit b is set
// when lane b passes every check but the last one, against the caller's distance, and
// Hit[b] is its distance. Wide takes the processor's widest vectors where it has them,
// else pairs; both answer the same bits and distances as the scalar test.
int PickBlockHits(const TMeshPickTree::TBlock& Block, const TVector3d& Pos, const TVector3d& Dir, bool BackFaces,
                  double Hit[4], bool Wide);

// The index of one state of the model.
class TModelPickIndex {
public:
  TModelPickIndex(TModel3D& Model, uint32_t Stamp);
  uint32_t Stamp() const { return FStamp; }
  // Within a search (an object's own test casting into the model again).
  bool Busy() const { return FBusy; }
  // All hits of the ray as the model's own walk finds them.
  void Intersect(TRayInfo& Ray);

private:
  // An object on the way to a mesh, the mesh itself included, and the nearest placement
  // on the way down to it, itself included (-1: none).
  struct TPath {
    TObject3D* Obj;
    int Parent;
    int Move;
  };
  // The ray in one frame.
  struct TFrame {
    TVector3d Pos, Dir;
  };
  // A placement on the way: the object's inverse placement (a change of placement makes a
  // new index), the placement above it, and the ray in its frame when Query is this search.
  struct TMove {
    TMatrix4 Inv;
    int Prev;
    uint32_t Query;
    TFrame Frame;
  };
  // Whether the ray enters a path and all its owners, known when Query is this search.
  struct TAsk {
    uint32_t Query;
    bool Enters;
  };
  // An item of the model's tree: a mesh searched through its own tree (Lanes 0), or one
  // leaf of a small mesh's tree, from lane First on.
  struct TInstance {
    TTriMesh* Mesh;
    // The mesh's tree when the index was made, and its records, read without it.
    const TMeshPickTree* Tree;
    const TMeshPickTree::TBlock* Blocks;
    const TMeshPickTree::TLaneSource* Sources;
    int Path;
    int64_t Seq, Count;
    uint32_t First = 0, Lanes = 0;
  };
  // An object asked for its own hits, with its owner's path.
  struct TOwn {
    TObject3D* Obj;
    int Parent;
    int64_t Seq;
  };
  void Collect(TObject3D* Obj, int Parent, const TMatrix4& OwnerMt, std::vector<TPickBox>& Boxes);
  // False when the ray surely passes by every mesh within Distance.
  bool MayMeet(const TVector3d& Pos, const TVector3d& Dir, double Distance) const;
  // The ray in the path's frame.
  const TFrame& FrameOf(int Path)
  {
    const int move = FPaths[static_cast<size_t>(Path)].Move;
    if (move < 0)
      return FRay;
    const TMove& m = FMoves[static_cast<size_t>(move)];
    return m.Query == FQuery ? m.Frame : MoveFrame(move);
  }
  const TFrame& MoveFrame(int Move);
  // Whether the ray may enter the path's object and all its owners.
  bool Enters(int Path, TRayInfo& Ray);
  // The best triangle numbered within [Lo, Hi) that beats the ray's hit; true when found.
  bool SearchTriangles(TRayInfo& Ray, int64_t Lo, int64_t Hi, double& Distance, int64_t& Best,
                       T3DTriangle*& Tri, TTriangleList*& List);

  uint32_t FStamp;
  std::vector<TPath> FPaths;
  std::vector<TInstance> FInstances;
  std::vector<TOwn> FOwn;
  TPickTree FNodes;
  // The box of all meshes, in the frame the ray comes in.
  TPickBox FBox;
  std::vector<TMove> FMoves;
  std::vector<TAsk> FAsks;
  uint32_t FQuery = 0;
  // The placement whose frame the ray is in (-1: the frame it came in).
  static constexpr int OtherFrame = -2;
  int FRayMove = OtherFrame;
  bool FBusy = false;
  int64_t FSeq = 0;
  TFrame FRay;
};
