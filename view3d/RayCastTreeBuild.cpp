// The full build of the ray tracer's tree. It takes the same decisions as splitting
// node after node through the mesh objects, but a node hands its halves plain lists of
// triangle numbers into the meshes' bounds, in buffers that keep their memory from node
// to node, so that nothing is allocated per node; the depth keys of the leaves' sorts
// are worked out once per triangle, as a triangle lies in several leaves. Large
// subtrees go to a queue that worker threads take them from.
#include "view3d/RayCastTree.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <thread>

namespace {

// One mesh object of a node: a range of the node's triangle numbers, all of one mesh,
// with their bounds.
struct TPart {
  TMeshObject* Mesh;
  size_t Begin, End;
  TVector3d DimMin, DimMax;
  // The depth keys of the mesh's triangles; whether some coordinate in the mesh is not
  // a number.
  const double* Keys;
  bool NaN;
};

// The counts of the triangles of Part wholly above X and wholly below it, per axis.
template <bool NaN>
void CountSides(const TPart& Part, const uint32_t* Tris, const double* X, int* Above, int* Below)
{
  const TTriBounds* bounds = Part.Mesh->Bounds();
  int r[3] = {}, l[3] = {};
  for (size_t i = Part.Begin; i < Part.End; ++i) {
    const TTriBounds& b = bounds[Tris[i]];
    for (int axis = 0; axis < 3; ++axis) {
      r[axis] += NaN ? b.AllAbove(axis, X[axis]) : b.Lo[axis] > X[axis];
      l[axis] += !b.AnyAbove(axis, X[axis]);
    }
  }
  for (int axis = 0; axis < 3; ++axis) {
    Above[axis] = r[axis];
    Below[axis] = l[axis];
  }
}

// A node's triangles by their number in their mesh, mesh object after mesh object in the
// order of the meshes; the buffer keeps its memory from node to node.
struct TItems {
  std::unique_ptr<uint32_t[]> Tris;
  size_t Capacity = 0, Size = 0;
  std::vector<TPart> Parts;
  // Empty, with room for N triangles.
  void Reset(size_t N)
  {
    if (N > Capacity) {
      Tris.reset(new uint32_t[N]);
      Capacity = N;
    }
    Size = 0;
    Parts.clear();
  }
};
using PItems = std::unique_ptr<TItems>;

// Each worker thread of a build is given at least this many of the root's triangles (a
// new thread takes long to start on a busy machine); a tree with fewer is built on its
// caller's thread.
constexpr size_t TrianglesPerThread = 10000;
// The keys are worked out on several threads above this many triangles.
constexpr size_t ParallelKeys = 20000;
// Leaves up to this size sort their triangles in place.
constexpr size_t InsertionSort = 64;

}  // namespace

class TKDFullBuild {
public:
  // Threads 0: one per processor.
  TKDFullBuild(TKDTree& Tree, unsigned Threads) : FTree(Tree), FThreads(Threads) {}
  void Run();

private:
  // What one thread keeps for itself: its node block, its leaf memory, its spare buffers.
  struct TWorker {
    explicit TWorker(TLeafMemory& Memory) : Memory(Memory) {}
    TLeafMemory::TCursor Memory;
    TKDNode* Block = nullptr;
    size_t Used = TKDTree::NodeBlockSize;
    std::vector<PItems> Spare;
    TKDNode::TPackScratch Pack;
    std::vector<std::pair<double, PRTriangle>> Keyed;
    std::vector<PRTriangle> Leaf;
    PItems Take()
    {
      if (Spare.empty())
        return std::make_unique<TItems>();
      PItems p = std::move(Spare.back());
      Spare.pop_back();
      return p;
    }
  };

  // The root's items and the depth keys.
  void Prepare(TWorker& W, PItems& Root);
  void Split(TWorker& W, TKDNode* Node, PItems Items);
  void MakeLeaf(TWorker& W, TKDNode* Node, const TItems& Items);
  // Node's box shrunk to what its mesh objects occupy, as TKDNode::FitBox does it.
  static void FitBox(TKDNode* Node, const TItems& Items);
  // Hands a subtree to the queue or splits it here.
  void Pass(TWorker& W, TKDNode* Node, PItems Items);
  // Takes subtrees from the queue until none is queued or running.
  void Work(TWorker& W);

  TKDTree& FTree;
  unsigned FThreads;
  // The depth keys of all meshes' triangles, mesh after mesh.
  std::vector<double> FKeys;
  std::mutex FLock;
  std::condition_variable FWake;
  std::deque<std::pair<TKDNode*, PItems>> FQueue;
  // Subtrees queued or being split.
  size_t FOpen = 0;
  std::exception_ptr FError;
  bool FShared = false;
  // Subtrees of this many triangles or more go to the queue.
  size_t FShareFrom = 0;
};

void TKDFullBuild::FitBox(TKDNode* Node, const TItems& Items)
{
  TVector3d lo(HugeValue, HugeValue, HugeValue), hi(-HugeValue, -HugeValue, -HugeValue);
  for (const TPart& p : Items.Parts)
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], p.DimMin[a]);
      hi[a] = std::max(hi[a], p.DimMax[a]);
    }
  Node->FitBoxTo(lo, hi, Items.Parts.empty());
}

void TKDFullBuild::Prepare(TWorker& W, PItems& Root)
{
  size_t total = 0;
  for (const auto& m : FTree.FMeshes)
    total += static_cast<size_t>(std::max(0, m->TriCount()));
  Root = W.Take();
  Root->Reset(total);
  FKeys.resize(total);
  for (const auto& m : FTree.FMeshes) {
    const int n = m->TriCount();
    if (n <= 0)
      continue;
    TPart part{m.get(), Root->Size, Root->Size + static_cast<size_t>(n), {}, {}, FKeys.data() + Root->Size, false};
    part.DimMin.Make(HugeValue);
    part.DimMax.Make(-HugeValue);
    const TTriBounds* bounds = m->Bounds();
    uint8_t nan = 0;
    for (int i = 0; i < n; ++i) {
      Root->Tris[Root->Size++] = static_cast<uint32_t>(i);
      bounds[i].Grow(part.DimMin, part.DimMax);
      nan |= bounds[i].NaN;
    }
    part.NaN = nan != 0;
    Root->Parts.push_back(part);
  }
  // The key TRTriangleList::SotByZ sorts by.
  auto keys = [this, &Root](size_t Begin, size_t End) {
    for (const TPart& p : Root->Parts)
      for (size_t i = std::max(Begin, p.Begin); i < std::min(End, p.End); ++i)
        FKeys[i] = TRTriangleList::DepthKey(*p.Mesh->GetTriangleAddr(static_cast<int>(i - p.Begin)), FTree.FSortMatrix);
  };
  const size_t threads = std::min<size_t>(FThreads, total / ParallelKeys + 1);
  std::vector<std::thread> pool;
  for (size_t k = 1; k < threads; ++k)
    pool.emplace_back(keys, total * k / threads, total * (k + 1) / threads);
  keys(0, total / threads);
  for (std::thread& t : pool)
    t.join();
}

void TKDFullBuild::Run()
{
  TWorker main(FTree.FLeafMemory);
  PItems root;
  size_t total = 0;
  for (const auto& m : FTree.FMeshes)
    total += static_cast<size_t>(std::max(0, m->TriCount()));
  if (FThreads == 0) {
    // Asked once: the answer reads a system file.
    static const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    FThreads = processors;
  }
  FThreads = static_cast<unsigned>(std::clamp<size_t>(total / TrianglesPerThread, 1, FThreads));
  // Several subtrees for each thread, so that the threads end close together.
  FShareFrom = std::max(TrianglesPerThread, total / (4 * FThreads));
  Prepare(main, root);
  TKDNode* node = FTree.FRoot.get();
  FitBox(node, *root);
  FTree.SetRootBox();
  FShared = FThreads > 1;
  if (!FShared) {
    Split(main, node, std::move(root));
    return;
  }
  FOpen = 1;
  FQueue.emplace_back(node, std::move(root));
  std::vector<std::unique_ptr<TWorker>> workers;
  std::vector<std::thread> pool;
  for (unsigned k = 1; k < FThreads; ++k) {
    workers.push_back(std::make_unique<TWorker>(FTree.FLeafMemory));
    pool.emplace_back([this, w = workers.back().get()] { Work(*w); });
  }
  Work(main);
  for (std::thread& t : pool)
    t.join();
  if (FError)
    std::rethrow_exception(FError);
}

void TKDFullBuild::Work(TWorker& W)
{
  std::unique_lock<std::mutex> lock(FLock);
  for (;;) {
    FWake.wait(lock, [this] { return !FQueue.empty() || FOpen == 0; });
    if (FQueue.empty())
      return;
    auto [node, items] = std::move(FQueue.front());
    FQueue.pop_front();
    const bool failed = FError != nullptr;
    lock.unlock();
    if (!failed) {
      try {
        Split(W, node, std::move(items));
      } catch (...) {
        const std::lock_guard<std::mutex> guard(FLock);
        if (!FError)
          FError = std::current_exception();
      }
    }
    lock.lock();
    if (--FOpen == 0)
      FWake.notify_all();
  }
}

void TKDFullBuild::Pass(TWorker& W, TKDNode* Node, PItems Items)
{
  if (FShared && Items->Size >= FShareFrom) {
    {
      const std::lock_guard<std::mutex> lock(FLock);
      ++FOpen;
      FQueue.emplace_back(Node, std::move(Items));
    }
    FWake.notify_one();
    return;
  }
  Split(W, Node, std::move(Items));
}

void TKDFullBuild::Split(TWorker& W, TKDNode* Node, PItems Items)
{
  const int count = static_cast<int>(Items->Size);
  Node->FSplit = false;
  if (Node->FLevel <= FTree.FMaxTreeDepth && count > TKDTree::LeafTriangles) {
    // As TKDNode::ChooseSplit counts through the mesh objects.
    int left[3] = {}, right[3] = {}, both[3] = {};
    for (const TPart& m : Items->Parts) {
      bool straddles[3];
      const int n = static_cast<int>(m.End - m.Begin);
      for (int axis = 0; axis < 3; ++axis) {
        const double x = Node->FPos[axis];
        straddles[axis] = false;
        if (m.DimMin[axis] > x)
          right[axis] += n;
        else if (m.DimMax[axis] < x)
          left[axis] += n;
        else
          straddles[axis] = true;
      }
      if (!straddles[0] && !straddles[1] && !straddles[2])
        continue;
      const double x[3] = {Node->FPos.x, Node->FPos.y, Node->FPos.z};
      // A triangle wholly above is above in part too: the rest lies across.
      int r[3], l[3];
      if (m.NaN)
        CountSides<true>(m, Items->Tris.get(), x, r, l);
      else
        CountSides<false>(m, Items->Tris.get(), x, r, l);
      for (int axis = 0; axis < 3; ++axis)
        if (straddles[axis]) {
          right[axis] += r[axis];
          left[axis] += l[axis];
          both[axis] += n - r[axis] - l[axis];
        }
    }
    Node->FSplit = Node->DecideSplit(count, left, right, both);
  }
  if (!Node->FSplit) {
    MakeLeaf(W, Node, *Items);
    W.Spare.push_back(std::move(Items));
    Node->FTryToSplit.store(true, std::memory_order_release);
    return;
  }
  if (W.Used + 2 > TKDTree::NodeBlockSize) {
    W.Block = FTree.NewBlock();
    W.Used = 0;
  }
  Node->MakeChildren(W.Block + W.Used);
  W.Used += 2;
  TKDNode* childL = Node->FChildren;
  TKDNode* childR = Node->FChildren + 1;
  const int a = Node->FSplitAxis;
  const double sp = Node->FSplitPos;
  PItems left = W.Take(), right = W.Take();
  left->Reset(Items->Size);
  right->Reset(Items->Size);
  const uint32_t* from = Items->Tris.get();
  for (const TPart& m : Items->Parts) {
    const size_t n = m.End - m.Begin;
    if (m.DimMin[a] > sp || m.DimMax[a] < sp) {
      // Wholly on one side, bounds and all.
      TItems& to = m.DimMin[a] > sp ? *right : *left;
      std::copy(from + m.Begin, from + m.End, to.Tris.get() + to.Size);
      to.Parts.push_back({m.Mesh, to.Size, to.Size + n, m.DimMin, m.DimMax, m.Keys, m.NaN});
      to.Size += n;
      continue;
    }
    TPart l{m.Mesh, left->Size, 0, {}, {}, m.Keys, m.NaN}, r{m.Mesh, right->Size, 0, {}, {}, m.Keys, m.NaN};
    l.DimMin.Make(HugeValue);
    l.DimMax.Make(-HugeValue);
    r.DimMin = l.DimMin;
    r.DimMax = l.DimMax;
    uint32_t* toL = left->Tris.get();
    uint32_t* toR = right->Tris.get();
    size_t nl = left->Size, nr = right->Size;
    const TTriBounds* bounds = m.Mesh->Bounds();
    for (size_t i = m.Begin; i < m.End; ++i) {
      const uint32_t k = from[i];
      const TTriBounds& t = bounds[k];
      if (t.AnyAbove(a, sp)) {
        toR[nr++] = k;
        t.Grow(r.DimMin, r.DimMax);
      }
      if (!t.AllAbove(a, sp)) {
        toL[nl++] = k;
        t.Grow(l.DimMin, l.DimMax);
      }
    }
    l.End = nl;
    r.End = nr;
    if (nl > left->Size)
      left->Parts.push_back(l);
    if (nr > right->Size)
      right->Parts.push_back(r);
    left->Size = nl;
    right->Size = nr;
  }
  W.Spare.push_back(std::move(Items));
  FitBox(childL, *left);
  FitBox(childR, *right);
  Node->SetChildBoxes();
  Node->FTryToSplit.store(true, std::memory_order_release);
  // The larger half may go to another thread; the smaller one is split here first.
  const bool rightFirst = right->Size < left->Size;
  if (rightFirst) {
    Pass(W, childL, std::move(left));
    Split(W, childR, std::move(right));
  } else {
    Pass(W, childR, std::move(right));
    Split(W, childL, std::move(left));
  }
}

void TKDFullBuild::MakeLeaf(TWorker& W, TKDNode* Node, const TItems& Items)
{
  // The mesh objects' triangles in their order, sorted as TRTriangleList::SotByZ sorts
  // them: by the largest depth of the vertices, larger first, equal ones in their order.
  std::vector<std::pair<double, PRTriangle>>& keyed = W.Keyed;
  keyed.clear();
  for (const TPart& m : Items.Parts)
    for (size_t i = m.Begin; i < m.End; ++i) {
      const uint32_t k = Items.Tris[i];
      keyed.emplace_back(m.Keys[k], m.Mesh->GetTriangleAddr(static_cast<int>(k)));
    }
  if (keyed.size() <= InsertionSort) {
    for (size_t i = 1; i < keyed.size(); ++i) {
      const auto v = keyed[i];
      size_t j = i;
      for (; j > 0 && keyed[j - 1].first < v.first; --j)
        keyed[j] = keyed[j - 1];
      keyed[j] = v;
    }
  } else {
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  }
  std::vector<PRTriangle>& list = W.Leaf;
  list.clear();
  for (const auto& k : keyed)
    list.push_back(k.second);
  Node->PackLeaf(list.data(), list.size(), W.Pack, &W.Memory);
}

void TKDTree::BuildFull() { TKDFullBuild(*this, static_cast<unsigned>(FBuildThreads)).Run(); }
