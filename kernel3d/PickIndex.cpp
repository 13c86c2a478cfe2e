#include "kernel3d/PickIndex.h"

#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/RayInfo.h"
#include "kernel3d/TriMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <typeinfo>

namespace {

// Deep enough for any tree the builder makes; a node deeper stays a leaf.
constexpr int MaxDepth = 60;
constexpr int StackSize = MaxDepth + 4;
constexpr int Bins = 16;

float Below(double V)
{
  float f = static_cast<float>(V);
  if (f > V)
    f = std::nextafter(f, -HUGE_VALF);
  return f;
}

float Above(double V)
{
  float f = static_cast<float>(V);
  if (f < V)
    f = std::nextafter(f, HUGE_VALF);
  return f;
}

double HalfArea(const TPickBox& B)
{
  const double x = B.Hi[0] - B.Lo[0], y = B.Hi[1] - B.Lo[1], z = B.Hi[2] - B.Lo[2];
  return x * y + y * z + z * x;
}

void Grow(TPickBox& Box, const TPickBox& B)
{
  for (int a = 0; a < 3; ++a) {
    Box.Lo[a] = std::min(Box.Lo[a], B.Lo[a]);
    Box.Hi[a] = std::max(Box.Hi[a], B.Hi[a]);
  }
}

void GrowPoint(TPickBox& Box, const TVector3d& P)
{
  const double p[3] = {P.x, P.y, P.z};
  for (int a = 0; a < 3; ++a) {
    Box.Lo[a] = std::min(Box.Lo[a], p[a]);
    Box.Hi[a] = std::max(Box.Hi[a], p[a]);
  }
}

TPickBox EmptyBox() { return {{HugeValue, HugeValue, HugeValue}, {-HugeValue, -HugeValue, -HugeValue}}; }

// The search finds a hit within the box a little beyond the ray's distance, as the hit's
// own test rounds.
double Reach(double Distance) { return Distance + 1e-6 * (1 + std::fabs(Distance)); }

// The part of the ray from 0 to Far within the node's box; its start in Near.
inline bool Clip(const TPickNode& N, const TPickRay& R, double Far, double& Near)
{
  double tn = 0, tf = Far;
  for (int a = 0; a < 3; ++a) {
    const double t0 = (N.Lo[a] - R.O[a]) * R.I[a], t1 = (N.Hi[a] - R.O[a]) * R.I[a];
    tn = std::max(tn, std::min(t0, t1));
    tf = std::min(tf, std::max(t0, t1));
  }
  Near = tn;
  return tn <= tf;
}

struct TStackEntry {
  uint32_t Node;
  double Near;
};

// Walks the tree front to back, handing each leaf reached to Leaf(First, Count); Far()
// is the current reach, which the leaves may shorten. Touch(First, Count) hears of each
// leaf the ray enters as soon as it is known, to start loading its items.
template <class TFar, class TLeaf, class TTouch>
void Traverse(const TPickNodes& Nodes, const TPickRay& Ray, const TFar& Far, const TLeaf& Leaf, const TTouch& Touch)
{
  double near = 0;
  if (Nodes.empty() || !Clip(Nodes[0], Ray, Far(), near))
    return;
  TStackEntry stack[StackSize];
  int top = 0;
  uint32_t node = 0;
  for (;;) {
    const TPickNode& n = Nodes[node];
    bool descend = false;
    if (n.Count == 0) {
      double nl = 0, nr = 0;
      const TPickNode &l = Nodes[n.First], &r = Nodes[n.First + 1];
      const bool hl = Clip(l, Ray, Far(), nl), hr = Clip(r, Ray, Far(), nr);
      // Both children's next loads start at once, the items of a leaf or the pair below.
      if (hl)
        l.Count ? Touch(l.First, l.Count) : __builtin_prefetch(&Nodes[l.First]);
      if (hr)
        r.Count ? Touch(r.First, r.Count) : __builtin_prefetch(&Nodes[r.First]);
      if (hl && hr) {
        const bool leftFirst = nl <= nr;
        stack[top++] = {leftFirst ? n.First + 1 : n.First, leftFirst ? nr : nl};
        node = leftFirst ? n.First : n.First + 1;
        descend = true;
      } else if (hl || hr) {
        node = hl ? n.First : n.First + 1;
        descend = true;
      }
    } else {
      Leaf(n.First, n.Count);
    }
    if (descend)
      continue;
    for (;;) {
      if (top == 0)
        return;
      const TStackEntry& e = stack[--top];
      if (e.Near <= Far()) {
        node = e.Node;
        break;
      }
    }
  }
}

}  // namespace

TPickRay::TPickRay(const TVector3d& Pos, const TVector3d& Dir)
{
  for (int a = 0; a < 3; ++a) {
    O[a] = Pos[a];
    // A huge finite inverse keeps the slab products free of 0 * infinity.
    I[a] = Dir[a] == 0 ? std::copysign(1e300, Dir[a]) : 1 / Dir[a];
  }
}

TPickNodes BuildPickTree(const std::vector<TPickBox>& Boxes, uint32_t LeafSize, std::vector<uint32_t>& Order)
{
  const uint32_t n = static_cast<uint32_t>(Boxes.size());
  Order.resize(n);
  std::iota(Order.begin(), Order.end(), 0u);
  TPickNodes nodes;
  if (n == 0)
    return nodes;
  struct TCentre {
    double P[3];
  };
  std::vector<TCentre> centre(n);
  for (uint32_t i = 0; i < n; ++i)
    for (int a = 0; a < 3; ++a)
      centre[i].P[a] = (Boxes[i].Lo[a] + Boxes[i].Hi[a]) / 2;
  nodes.reserve(2 * (n / std::max(1u, LeafSize)) + 4);
  // The root, and a node never reached that puts the sibling pairs on even indices.
  nodes.emplace_back();
  nodes.emplace_back(TPickNode{{0, 0, 0}, {0, 0, 0}, 0, 0});
  struct TTask {
    uint32_t Node, Begin, End;
    int Depth;
  };
  std::vector<TTask> tasks{{0, 0, n, 0}};
  while (!tasks.empty()) {
    const TTask task = tasks.back();
    tasks.pop_back();
    TPickBox box = EmptyBox(), cbox = EmptyBox();
    for (uint32_t i = task.Begin; i < task.End; ++i) {
      Grow(box, Boxes[Order[i]]);
      for (int a = 0; a < 3; ++a) {
        cbox.Lo[a] = std::min(cbox.Lo[a], centre[Order[i]].P[a]);
        cbox.Hi[a] = std::max(cbox.Hi[a], centre[Order[i]].P[a]);
      }
    }
    TPickNode& node = nodes[task.Node];
    for (int a = 0; a < 3; ++a) {
      node.Lo[a] = Below(box.Lo[a]);
      node.Hi[a] = Above(box.Hi[a]);
    }
    const uint32_t count = task.End - task.Begin;
    const double extent[3] = {cbox.Hi[0] - cbox.Lo[0], cbox.Hi[1] - cbox.Lo[1], cbox.Hi[2] - cbox.Lo[2]};
    const int axis = extent[0] >= extent[1] && extent[0] >= extent[2] ? 0 : (extent[1] >= extent[2] ? 1 : 2);
    if (count <= LeafSize || task.Depth >= MaxDepth || !(extent[axis] > 0)) {
      node.First = task.Begin;
      node.Count = count;
      continue;
    }
    // The cheapest of the bin boundaries by the surface areas of the two sides.
    int binCount[Bins] = {};
    TPickBox binBox[Bins];
    std::fill(std::begin(binBox), std::end(binBox), EmptyBox());
    const double scale = Bins / extent[axis] * (1 - 1e-9);
    auto binOf = [&](uint32_t Item) {
      return std::clamp(static_cast<int>((centre[Item].P[axis] - cbox.Lo[axis]) * scale), 0, Bins - 1);
    };
    for (uint32_t i = task.Begin; i < task.End; ++i) {
      const int b = binOf(Order[i]);
      ++binCount[b];
      Grow(binBox[b], Boxes[Order[i]]);
    }
    double rightCost[Bins] = {};
    TPickBox acc = EmptyBox();
    int accCount = 0;
    for (int b = Bins - 1; b > 0; --b) {
      Grow(acc, binBox[b]);
      accCount += binCount[b];
      rightCost[b] = accCount ? HalfArea(acc) * accCount : 0;
    }
    acc = EmptyBox();
    accCount = 0;
    double best = HugeValue;
    int split = -1;
    for (int b = 0; b < Bins - 1; ++b) {
      Grow(acc, binBox[b]);
      accCount += binCount[b];
      if (accCount == 0 || accCount == static_cast<int>(count))
        continue;
      const double cost = HalfArea(acc) * accCount + rightCost[b + 1];
      if (cost < best) {
        best = cost;
        split = b;
      }
    }
    uint32_t mid = 0;
    if (split >= 0) {
      mid = static_cast<uint32_t>(std::partition(Order.begin() + task.Begin, Order.begin() + task.End,
                                                 [&](uint32_t Item) { return binOf(Item) <= split; }) -
                                  Order.begin());
    }
    if (split < 0 || mid == task.Begin || mid == task.End) {
      mid = task.Begin + count / 2;
      std::nth_element(Order.begin() + task.Begin, Order.begin() + mid, Order.begin() + task.End,
                       [&](uint32_t A, uint32_t B) { return centre[A].P[axis] < centre[B].P[axis]; });
    }
    const uint32_t first = static_cast<uint32_t>(nodes.size());
    nodes[task.Node].First = first;
    nodes[task.Node].Count = 0;
    nodes.emplace_back();
    nodes.emplace_back();
    tasks.push_back({first + 1, mid, task.End, task.Depth + 1});
    tasks.push_back({first, task.Begin, mid, task.Depth + 1});
  }
  return nodes;
}

// ---- one mesh ----

TMeshPickTree::TMeshPickTree(TTriMesh& Mesh) : FStamp(Mesh.ShapeStamp()), FLists(Mesh.TriListsCount())
{
  std::vector<TTri> tris;
  std::vector<T3DTriangle*> source;
  std::vector<TPickBox> boxes;
  const size_t total = static_cast<size_t>(Mesh.TriCount());
  tris.reserve(total);
  source.reserve(total);
  boxes.reserve(total);
  for (int l = 0; l < Mesh.TriListsCount(); ++l) {
    const TTriangleList* list = Mesh.GetTriList(l);
    for (int i = 0; i < list->Count(); ++i) {
      T3DTriangle* t = list->GetTriangle(i);
      const TTri r{t->Vertex1, t->Vertex2 - t->Vertex1, t->Vertex3 - t->Vertex1, t->Normal};
      TPickBox b = EmptyBox();
      GrowPoint(b, t->Vertex1);
      GrowPoint(b, t->Vertex2);
      GrowPoint(b, t->Vertex3);
      // The hit test lets points a little outside the edges in, and rounds.
      double big = 0;
      for (int a = 0; a < 3; ++a)
        big = std::max({big, std::fabs(b.Lo[a]), std::fabs(b.Hi[a])});
      const double pad = 4 * EpsSmall * (r.E1.Length() + r.E2.Length()) + 1e-7 * (1 + big);
      for (int a = 0; a < 3; ++a) {
        b.Lo[a] -= pad;
        b.Hi[a] += pad;
      }
      tris.push_back(r);
      source.push_back(t);
      boxes.push_back(b);
    }
  }
  FNodes = BuildPickTree(boxes, 4, FOrder);
  FTris.reserve(FOrder.size());
  FSource.reserve(FOrder.size());
  for (uint32_t i : FOrder) {
    FTris.push_back(tris[i]);
    FSource.push_back(source[i]);
  }
}

bool TMeshPickTree::Fits(const TTriMesh& Mesh) const
{
  return FStamp == Mesh.ShapeStamp() && FLists == Mesh.TriListsCount() && Count() == Mesh.TriCount();
}

bool TMeshPickTree::Bounds(TPickBox& Box) const
{
  if (FNodes.empty())
    return false;
  for (int a = 0; a < 3; ++a) {
    Box.Lo[a] = FNodes[0].Lo[a];
    Box.Hi[a] = FNodes[0].Hi[a];
  }
  return true;
}

bool TMeshPickTree::Intersect(const TVector3d& Pos, const TVector3d& Dir, bool BackFaces, int64_t Base, int64_t Lo,
                              int64_t Hi, double& Distance, int64_t& Best, T3DTriangle*& Tri) const
{
  if (FTris.empty() || Hi <= Base || Lo >= Base + Count())
    return false;
  const bool all = Lo <= Base && Hi >= Base + Count();
  const TPickRay ray(Pos, Dir);
  bool found = false;
  // A hit as near as the best one wins when it comes first on the walk.
  double limit = Best < 0 ? Distance : std::nextafter(Distance, HUGE_VAL);
  Traverse(
      FNodes, ray, [&] { return Reach(Distance); },
      [&](uint32_t First, uint32_t N) {
        for (uint32_t i = First; i < First + N; ++i) {
          const TTri& t = FTris[i];
          const int64_t seq = Base + FOrder[i];
          if (!all && (seq < Lo || seq >= Hi))
            continue;
          if (!BackFaces && !(t.N * Dir < -Eps))
            continue;
          double d = limit;
          if (!RayTriangleIntersectEdges(Pos, Dir, t.V0, t.E1, t.E2, d))
            continue;
          if (!(d < Distance || seq < Best))
            continue;
          Distance = d;
          Best = seq;
          Tri = FSource[i];
          found = true;
          limit = std::nextafter(Distance, HUGE_VAL);
        }
      },
      [&](uint32_t First, uint32_t N) {
        // Every cache line the leaf's records touch.
        const uintptr_t end = reinterpret_cast<uintptr_t>(FTris.data() + First + N);
        for (uintptr_t p = reinterpret_cast<uintptr_t>(FTris.data() + First) & ~uintptr_t{63}; p < end; p += 64)
          __builtin_prefetch(reinterpret_cast<const void*>(p));
      });
  return found;
}

// ---- the model ----

TModelPickIndex::TModelPickIndex(TModel3D& Model, uint32_t Stamp) : FStamp(Stamp)
{
  FPaths.push_back({&Model, -1});
  std::vector<TPickBox> boxes;
  for (int i = 0; i < Model.Count(); ++i)
    Collect(Model.GetObjectByIndex(i), 0, Model.GlobalMatrix(), boxes);
  std::vector<uint32_t> perm;
  FNodes = BuildPickTree(boxes, 1, perm);
  std::vector<TInstance> sorted;
  sorted.reserve(perm.size());
  for (uint32_t i : perm)
    sorted.push_back(FInstances[i]);
  FInstances = std::move(sorted);
  FStates.resize(FPaths.size());
}

void TModelPickIndex::Collect(TObject3D* Obj, int Parent, const TMatrix4& OwnerMt, std::vector<TPickBox>& Boxes)
{
  const std::type_info& kind = Obj->RayIntersectDeclarer();
  // The base ray test finds nothing.
  if (kind == typeid(TObject3D))
    return;
  const bool list = kind == typeid(T3DObjectList) && Obj->IsList();
  const bool mesh = kind == typeid(TTriMesh) && Obj->IsMesh();
  if (!list && !mesh) {
    FOwn.push_back({Obj, Parent, FSeq++});
    return;
  }
  const TMatrix4 mt = Obj->HasDefaultTransform() ? OwnerMt : MultiplyAffineMatrices(OwnerMt, Obj->GetLocalMatrix());
  const int path = static_cast<int>(FPaths.size());
  FPaths.push_back({Obj, Parent});
  if (list) {
    T3DObjectList* l = Obj->AsList();
    for (int i = 0; i < l->Count(); ++i)
      Collect(l->GetObjectByIndex(i), path, mt, Boxes);
    return;
  }
  TTriMesh* m = Obj->AsMesh();
  const TMeshPickTree& tree = m->PickTree();
  TPickBox local;
  if (!tree.Bounds(local))
    return;
  // The mesh's box in the model's frame, with room for the rounding of the frame changes.
  TPickBox box = EmptyBox();
  for (int c = 0; c < 8; ++c) {
    const TVector3d p((c & 1) ? local.Hi[0] : local.Lo[0], (c & 2) ? local.Hi[1] : local.Lo[1],
                      (c & 4) ? local.Hi[2] : local.Lo[2]);
    GrowPoint(box, TransformPoint(p, mt));
  }
  double big = 0;
  for (int a = 0; a < 3; ++a)
    big = std::max({big, std::fabs(box.Lo[a]), std::fabs(box.Hi[a])});
  for (int a = 0; a < 3; ++a) {
    box.Lo[a] -= 1e-7 * (1 + big);
    box.Hi[a] += 1e-7 * (1 + big);
  }
  FInstances.push_back({m, &tree, path, FSeq, tree.Count()});
  FSeq += tree.Count();
  Boxes.push_back(box);
}

const TModelPickIndex::TState& TModelPickIndex::StateOf(int Path, TRayInfo& Ray)
{
  TState& s = FStates[static_cast<size_t>(Path)];
  if (s.Query == FQuery)
    return s;
  const TPath& p = FPaths[static_cast<size_t>(Path)];
  TVector3d pos = FRayPos, dir = FRayDir;
  if (p.Parent >= 0) {
    const TState& owner = StateOf(p.Parent, Ray);
    if (!owner.Enters) {
      s.Query = FQuery;
      s.Enters = false;
      return s;
    }
    pos = owner.Pos;
    dir = owner.Dir;
  }
  // The same frame change as the walk's, so that the tests see the same numbers.
  if (!p.Obj->HasDefaultTransform()) {
    const TMatrix4& inv = p.Obj->GetInvLocalMatrix();
    pos = TransformPoint(pos, inv);
    dir = TransformDirection(dir, inv);
  }
  Ray.SetPosition(pos);
  Ray.SetDirection(dir);
  s.Enters = Ray.CanIntersect(p.Obj);
  s.Pos = pos;
  s.Dir = dir;
  s.Query = FQuery;
  return s;
}

bool TModelPickIndex::SearchTriangles(TRayInfo& Ray, int64_t Lo, int64_t Hi, double& Distance, int64_t& Best,
                                      T3DTriangle*& Tri, TTriMesh*& Mesh)
{
  bool found = false;
  const TPickRay ray(FRayPos, FRayDir);
  const bool backFaces = Ray.IntersectBackFaces();
  Traverse(
      FNodes, ray, [&] { return Reach(Distance); },
      [&](uint32_t First, uint32_t N) {
        for (uint32_t i = First; i < First + N; ++i) {
          const TInstance& inst = FInstances[i];
          if (inst.Seq + inst.Count <= Lo || inst.Seq >= Hi)
            continue;
          const TState& s = StateOf(inst.Path, Ray);
          if (!s.Enters)
            continue;
          // Any change of the tree also changes the model's stamp; asking is cheap all the same.
          const TMeshPickTree& tree =
              inst.Mesh->MadePickTree() == inst.Tree ? *inst.Tree : inst.Mesh->PickTree();
          if (tree.Intersect(s.Pos, s.Dir, backFaces, inst.Seq, Lo, Hi, Distance, Best, Tri)) {
            Mesh = inst.Mesh;
            found = true;
          }
        }
      },
      [](uint32_t, uint32_t) {});
  return found;
}

void TModelPickIndex::Intersect(TRayInfo& Ray)
{
  // The ray leaves in the frame it came in, also when a test throws.
  struct TRestore {
    TRayInfo& Ray;
    TVector3d Pos, Dir;
    bool& Busy;
    ~TRestore()
    {
      Ray.SetPosition(Pos);
      Ray.SetDirection(Dir);
      Busy = false;
    }
  } restore{Ray, Ray.Position(), Ray.Direction(), FBusy};
  FBusy = true;
  if (++FQuery == 0) {
    for (TState& s : FStates)
      s.Query = 0;
    FQuery = 1;
  }
  FRayPos = Ray.Position();
  FRayDir = Ray.Direction();
  auto triangles = [&](int64_t Lo, int64_t Hi) {
    double d = Ray.Distance();
    int64_t best = -1;
    T3DTriangle* tri = nullptr;
    TTriMesh* mesh = nullptr;
    if (SearchTriangles(Ray, Lo, Hi, d, best, tri, mesh))
      Ray.AcceptHit(tri, d);
  };
  if (StateOf(0, Ray).Enters) {
    // Which objects with a test of their own find anything: asked from the ray's start,
    // the others leave the ray as it is whatever was found before them.
    const double distance = Ray.Distance();
    const bool intersected = Ray.Intersected();
    TObject3D* object = Ray.Object3D();
    T3DTriangle* triangle = Ray.Triangle();
    TMaterial* material = Ray.Material();
    std::vector<size_t> hitting;
    for (size_t k = 0; k < FOwn.size(); ++k) {
      const TState& owner = StateOf(FOwn[k].Parent, Ray);
      if (!owner.Enters)
        continue;
      Ray.SetPosition(owner.Pos);
      Ray.SetDirection(owner.Dir);
      FOwn[k].Obj->RayIntersect(&Ray);
      if (Ray.Distance() != distance || Ray.Intersected() != intersected || Ray.Object3D() != object ||
          Ray.Triangle() != triangle || Ray.Material() != material)
        hitting.push_back(k);
      Ray.SetDistance(distance);
      Ray.SetIntersected(intersected);
      Ray.SetObject3D(object);
      Ray.SetTriangle(triangle);
      Ray.SetMaterial(material);
    }
    // The walk's order: the triangles before each of them, then it on what was found.
    int64_t lo = 0;
    for (size_t k : hitting) {
      triangles(lo, FOwn[k].Seq);
      const TState& owner = StateOf(FOwn[k].Parent, Ray);
      Ray.SetPosition(owner.Pos);
      Ray.SetDirection(owner.Dir);
      FOwn[k].Obj->RayIntersect(&Ray);
      lo = FOwn[k].Seq + 1;
    }
    triangles(lo, std::numeric_limits<int64_t>::max());
  }
}
