/*
 * Builds a binary space tree over the triangles of one or two solids and answers from it whether a
 * point is inside, where a ray hits and how near the surface is. The root collects plain triangle
 * pointers and bounds them; a node divides when a query or listing first asks whether it is split.
 * Queries descend from the root, drop nodes by their boxes and test triangles in the leaves. A
 * triangle crossing a split plane hangs in both children, so ray queries mark it with the ray's
 * number to test it once. Triangle boxes must therefore be computed before the tree is built.
 */
#include "kernel3d/CSGTree.h"

#include "geometry/Routines3D.h"
#include "kernel3d/CSG.h"
#include "kernel3d/DirectDraw.h"
#include "kernel3d/RandomGenerator.h"
#include "kernel3d/Renderer.h"

#include <cmath>
#include <cstdio>

namespace {

// Below this many triangles, or deeper than this level, a node stays a leaf.
constexpr int MinSplitTriangles = 15;
constexpr int MaxSplitLevel = 20;
// Splitting pays only if under 30 % of a node's triangles would end up in both children.
constexpr double MaxSplitCost = 1.3;
// The jittered direction of an inside test starts at most this long.
constexpr double MaxRayBase = 2;

bool BoxContains(const TVector3d& Min, const TVector3d& Max, const TVector3d& P, double Margin)
{
  for (int k = 0; k < 3; ++k) {
    if (P[k] < Min[k] - Margin || P[k] > Max[k] + Margin) {
      return false;
    }
  }
  return true;
}

// The triangle's box lies wholly behind the ray's origin on some axis.
bool BehindRay(const TCSGTestRay& Ray, const TCSG3DTriangle& T)
{
  const bool pos[3] = {Ray.DirXPos, Ray.DirYPos, Ray.DirZPos};
  for (int k = 0; k < 3; ++k) {
    if (pos[k] ? Ray.Pos[k] > T.GMax[k] : Ray.Pos[k] < T.GMin[k]) {
      return true;
    }
  }
  return false;
}

// "0.##": at most two decimals, no trailing zeros.
std::string PercentText(double Value)
{
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", Value);
  std::string s = buf;
  // The decimal point ends this loop, so zeros of the whole part survive: 100 becomes "100.00",
  // then "100.", then "100".
  while (!s.empty() && s.back() == '0') {
    s.pop_back();
  }
  if (!s.empty() && s.back() == '.') {
    s.pop_back();
  }
  return s;
}

}  // namespace

// --- TCSG3DTriangle --------------------------------------------------------------------

void TCSG3DTriangle::CalcSize()
{
  // Needs Normal to be set already. PointInTriangle projects along the axis stored here, and the
  // tree reads the box, so a changed triangle needs this call again.
  GetGabarits(GMin, GMax);
  MaxNormalCoord = DominantAxis(Normal);
}

void TCSG3DTriangle::AssignCSG(const TCSG3DTriangle& Source)
{
  Assign(Source);
  GMin = Source.GMin;
  GMax = Source.GMax;
  MaxNormalCoord = Source.MaxNormalCoord;
  ShortEdge = Source.ShortEdge;
}

// Drops the axis MaxNormalCoord and tests P against the three edges in the remaining plane, so P's
// offset from the triangle's plane is not checked here. The vertex order must agree with Normal.
bool PointInTriangle(const TCSG3DTriangle& Tri, const TVector3d& P)
{
  const int k = Tri.MaxNormalCoord;
  // u and v follow k cyclically, which makes the 2D cross product equal to component k of the 3D
  // one. Its sign can then be compared directly with that of Normal[k].
  const int u = k == 0 ? 1 : (k == 1 ? 2 : 0);
  const int v = k == 0 ? 2 : (k == 1 ? 0 : 1);
  auto cross = [u, v](const TVector3d& a, const TVector3d& b) { return a[u] * b[v] - b[u] * a[v]; };
  const bool negative = Tri.Normal[k] < 0;
  if ((cross(P - Tri.Vertex2, Tri.Vertex1 - Tri.Vertex2) > 0) == negative) {
    return false;
  }
  if ((cross(P - Tri.Vertex3, Tri.Vertex2 - Tri.Vertex3) > 0) == negative) {
    return false;
  }
  return (cross(P - Tri.Vertex1, Tri.Vertex3 - Tri.Vertex1) > 0) != negative;
}

// --- TCSGTestRay -----------------------------------------------------------------------

TCSGTestRay::TCSGTestRay(TRandomGenerator& ARandom, const TVector3d& APos, const TVector3d& ANodePos)
    : FRandom(&ARandom)
{
  SetRandom(APos, ANodePos);
}

// Aims from the node's centre through the point, so the ray tends to leave the box by the near
// side and meet fewer triangles. At the centre itself the random part alone gives the direction.
void TCSGTestRay::SetRandom(const TVector3d& APos, const TVector3d& ANodePos)
{
  Pos = APos;
  Dir = APos - ANodePos;
  const double len = Dir.Length();
  // A point 10 away from the centre is scaled by 0.2 to length 2, so that the random part added
  // next still turns the ray noticeably.
  if (len > MaxRayBase) {
    Dir = Dir * (MaxRayBase / len);
  }
  Dir.x += FRandom->Random();
  Dir.y += FRandom->Random();
  Dir.z += FRandom->Random();
  Dir.Normalize();
  SetRandom();
}

// Gives the ray a new number. Each query needs one: triangles keep the number of the last ray that
// tested them, and a second query under the same number would skip them.
void TCSGTestRay::SetRandom()
{
  Num = FRandom->Stamp();
  CalcData();
}

void TCSGTestRay::SetRay(const TVector3d& APos, const TVector3d& ADir)
{
  Pos = APos;
  Dir = ADir;
  SetRandom();
}

void TCSGTestRay::CalcData()
{
  AbsDir = VectorAbs(Dir);
  DirXPos = Dir.x > 0;
  DirYPos = Dir.y > 0;
  DirZPos = Dir.z > 0;
}

// --- TCSGKDNode ------------------------------------------------------------------------

TCSGKDNode::TCSGKDNode(TCSGKDNode* AOwner) : FOwner(AOwner)
{
  if (AOwner) {
    FLevel = AOwner->FLevel + 1;
  }
}

TCSGKDNode::~TCSGKDNode() = default;

bool TCSGKDNode::Splitted()
{
  if (!FTryToSplit) {
    TrySplit();
  }
  return FSplitted;
}

bool TCSGKDNode::SplittedCSG()
{
  if (!FTryToSplit) {
    TrySplit();
  }
  return FSplittedCSG;
}

// Shrinks the box to the triangles and derives centre and half extents. The list must be filled
// first; with an empty list the box stays as it was given.
void TCSGKDNode::CalcSize()
{
  if (!FTriList.empty()) {
    TVector3d mn(HugeValue, HugeValue, HugeValue), mx(-HugeValue, -HugeValue, -HugeValue);
    for (const TCSG3DTriangle* t : FTriList) {
      mn = VectorMinComponents(mn, t->GMin);
      mx = VectorMaxComponents(mx, t->GMax);
    }
    mn = mn - Eps;
    mx = mx + Eps;
    if (FOwner) {
      // Within the part of the parent's box the child was given.
      mn = VectorMaxComponents(mn, FGMin);
      mx = VectorMinComponents(mx, FGMax);
    }
    FGMin = mn;
    FGMax = mx;
  }
  FGPos = (FGMin + FGMax) * 0.5;
  FGSize = FGMax - FGPos;
}

double TCSGKDNode::SplitCost(int Axis, double Pos) const
{
  int above = 0, below = 0, straddling = 0;
  for (const TCSG3DTriangle* t : FTriList) {
    // A vertex exactly on the plane counts as below. TrySplit distributes by the same test, so the
    // cost matches the lists it produces.
    const int over = (t->Vertex1[Axis] > Pos) + (t->Vertex2[Axis] > Pos) + (t->Vertex3[Axis] > Pos);
    if (over == 3) {
      ++above;
    } else if (over == 0) {
      ++below;
    } else {
      ++straddling;
    }
  }
  // A plane with every triangle on one side (a flat patch split across its thickness)
  // separates nothing: one child would repeat the node and use up a level of depth.
  if (above == 0 || below == 0) {
    return HugeValue;
  }
  // With 20 triangles, 4 of them straddling, this is (8 + 16) / 20 = 1.2 and the split pays; with
  // 8 straddling it is 1.4 and the node stays a leaf.
  return static_cast<double>(2 * straddling + above + below) / static_cast<double>(FTriList.size());
}

void TCSGKDNode::TrySplit()
{
  // Set before the early returns, so a node that stays a leaf is not evaluated again on each
  // query.
  FTryToSplit = true;
  if (FLevel > MaxSplitLevel || TriCount() < MinSplitTriangles) {
    return;
  }
  double best = HugeValue;
  for (int axis = 0; axis < 3; ++axis) {
    const double p = FGPos[axis];
    // Skips an axis on which the box has no room on both sides of its centre.
    if (!(FGMin[axis] < p && p < FGMax[axis])) {
      continue;
    }
    const double cost = SplitCost(axis, p);
    if (cost < best) {
      best = cost;
      FSplitAxis = axis;
      FSplitPos = p;
    }
  }
  FSplitted = FSplittedCSG = best < MaxSplitCost;
  if (!FSplitted) {
    return;
  }
  FChildL = std::make_unique<TCSGKDNode>(this);
  FChildR = std::make_unique<TCSGKDNode>(this);
  for (TCSGKDNode* c : {FChildL.get(), FChildR.get()}) {
    // The children start from the parent's box and are then cut at the plane. CalcSize clips to
    // this box, so it has to be in place, and the lists filled, before the calls below.
    c->FGMin = FGMin;
    c->FGMax = FGMax;
  }
  FChildL->FGMax[FSplitAxis] = FSplitPos;
  FChildR->FGMin[FSplitAxis] = FSplitPos;
  const int a = FSplitAxis;
  for (TCSG3DTriangle* t : FTriList) {
    const int over = (t->Vertex1[a] > FSplitPos) + (t->Vertex2[a] > FSplitPos) + (t->Vertex3[a] > FSplitPos);
    if (over > 0) {
      FChildR->FTriList.push_back(t);
    }
    if (over < 3) {
      FChildL->FTriList.push_back(t);
    }
  }
  FChildL->CalcSize();
  FChildR->CalcSize();
}

// A separating axis test: the loop drops boxes the ray starts beyond and moves away from, the
// three cross products drop boxes that the whole line misses. A zero component counts as negative
// in the loop; a start above the box on that axis is then caught by the products.
bool TCSGKDNode::RayHitsBox(const TCSGTestRay& Ray) const
{
  const TVector3d& p = Ray.Pos;
  const bool pos[3] = {Ray.DirXPos, Ray.DirYPos, Ray.DirZPos};
  for (int k = 0; k < 3; ++k) {
    if ((p[k] < FGMin[k] && !pos[k]) || (p[k] > FGMax[k] && pos[k])) {
      return false;
    }
  }
  const TVector3d d = FGPos - p;
  const TVector3d& h = FGSize;
  const TVector3d& a = Ray.AbsDir;
  const TVector3d& r = Ray.Dir;
  if (std::fabs(d.y * r.z - d.z * r.y) > h.y * a.z + h.z * a.y) {
    return false;
  }
  if (std::fabs(d.z * r.x - d.x * r.z) > h.x * a.z + h.z * a.x) {
    return false;
  }
  return std::fabs(d.x * r.y - d.y * r.x) <= h.x * a.y + h.y * a.x;
}

int TCSGKDNode::IntersectCount(TCSGTestRay& Ray)
{
  if (FTriList.empty() || !RayHitsBox(Ray)) {
    return 0;
  }
  if (Splitted()) {
    return FChildL->IntersectCount(Ray) + FChildR->IntersectCount(Ray);
  }
  int count = 0;
  for (TCSG3DTriangle* t : FTriList) {
    if (t->LastRayNum == Ray.Num) {
      continue;
    }
    // Marked before the tests, so a miss is not repeated in the other child either. The mark is
    // stored in the triangle itself, so two ray queries over the same triangles must not run at
    // the same time.
    t->LastRayNum = Ray.Num;
    if (BehindRay(Ray, *t)) {
      continue;
    }
    double param = 0;
    if (!LinePlaneParameter(Ray.Pos, Ray.Dir, t->Vertex1, t->Normal, param)) {
      continue;
    }
    // The small negative tolerance lets a start lying on the surface count as a hit.
    if (param > -Eps && PointInTriangle(*t, Ray.Pos + Ray.Dir * param)) {
      ++count;
    }
  }
  return count;
}

bool TCSGKDNode::FindIntersectDistance(TCSGTestRay& Ray, double& Distance)
{
  if (FTriList.empty() || !RayHitsBox(Ray)) {
    return false;
  }
  if (Splitted()) {
    // Both children are searched before the results are joined; calling them inside the || would
    // skip the upper one after a hit in the lower.
    const bool lower = FChildL->FindIntersectDistance(Ray, Distance);
    const bool upper = FChildR->FindIntersectDistance(Ray, Distance);
    return lower || upper;
  }
  bool found = false;
  for (TCSG3DTriangle* t : FTriList) {
    if (t->LastRayNum == Ray.Num) {
      continue;
    }
    t->LastRayNum = Ray.Num;
    if (BehindRay(Ray, *t)) {
      continue;
    }
    if (RayTriangleIntersect(Ray.Pos, Ray.Dir, t->Vertex1, t->Vertex2, t->Vertex3, Distance)) {
      found = true;
    }
  }
  return found;
}

double TCSGKDNode::ClosestDistance(const TVector3d& Pos) { return FindClosestDistance(Pos, HugeValue); }

double TCSGKDNode::FindClosestDistance(const TVector3d& Pos, double Best)
{
  // Best serves as the margin: with Best 2 and a box starting at x = 5, a point at x = 2 lies
  // below 3 and the node can hold nothing nearer. The initial HugeValue lets the first nodes
  // through, and is also the result for an empty tree.
  if (FTriList.empty() || !BoxContains(FGMin, FGMax, Pos, Best)) {
    return Best;
  }
  if (Splitted()) {
    // The left child's result narrows the search in the right one. A triangle in both may be
    // measured twice, which does not change a minimum.
    return FChildR->FindClosestDistance(Pos, FChildL->FindClosestDistance(Pos, Best));
  }
  for (const TCSG3DTriangle* t : FTriList) {
    double d;
    if (PointInTriangle(*t, Pos)) {
      d = std::fabs((Pos - t->Vertex1) * t->Normal);
    } else {
      d = std::min({DistanceToSegment3D(Pos, t->Vertex1, t->Vertex2), DistanceToSegment3D(Pos, t->Vertex2, t->Vertex3),
                    DistanceToSegment3D(Pos, t->Vertex3, t->Vertex1)});
    }
    Best = std::min(Best, d);
  }
  return Best;
}

int TCSGKDNode::AddToTree(TCSGTreeLines& Tree, int Parent)
{
  // Kept as an index, since the recursive calls append to Tree and may move its storage.
  const int line = static_cast<int>(Tree.size());
  Tree.push_back({Parent, std::to_string(TriCount()), this});
  if (!Splitted()) {
    return TriCount();
  }
  const int sum = FChildL->AddToTree(Tree, line) + FChildR->AddToTree(Tree, line);
  if (TriCount() > 0) {
    // The share shows the duplication by splitting: 20 triangles whose leaves hold 24 in total
    // read "20 (120)". Listing asks every node for its split and so builds the whole tree.
    Tree[static_cast<size_t>(line)].Text += " (" + PercentText(sum * 100.0 / TriCount()) + ")";
  }
  return sum;
}

// --- TCSGKDTree ------------------------------------------------------------------------

TCSGKDTree::TCSGKDTree(TRandomGenerator& Random, TCSGOperand* Source1, TCSGOperand* Source2)
    : TCSGKDNode(nullptr), FRandom(&Random), FRay(Random)
{
  for (TCSGOperand* s : {Source1, Source2}) {
    if (!s) {
      continue;
    }
    FTriList.reserve(FTriList.size() + static_cast<size_t>(s->TriCount()));
    for (int i = 0; i < s->TriCount(); ++i) {
      FTriList.push_back(s->GetTriangle(i));
    }
  }
  CalcSize();
}

// The tree holds pointers and does not own the triangles, which must outlive it.
TCSGKDTree::TCSGKDTree(TRandomGenerator& Random, const std::vector<TCSG3DTriangle*>& Triangles)
    : TCSGKDNode(nullptr), FRandom(&Random), FRay(Random)
{
  FTriList = Triangles;
  CalcSize();
}

// Counts crossings along a ray from Pos: odd means inside, as from within a cube, where one face
// is crossed. This presumes a closed surface; without triangles the answer is false.
bool TCSGKDTree::IsPointInside(const TVector3d& Pos)
{
  FRay.SetRandom(Pos, FGPos);
  return IntersectCount(FRay) % 2 == 1;
}

// --- diagnostic drawing ----------------------------------------------------------------

void DrawNodeBox(TRenderer* RD, const TCSGKDNode* Node)
{
  if (!Node) {
    return;
  }
  TDirectDraw gl(RD);
  gl.SetDepthTest(false);
  gl.SetLighting(false);
  gl.Color3f(0, 0, 1);
  const TVector3d& a = Node->GMin();
  const TVector3d& b = Node->GMax();
  gl.Begin(dpLines);
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    // The two bits of corner pick the low or high side on the other two axes, giving 4 edges per
    // axis and each of the 12 edges once.
    for (int corner = 0; corner < 4; ++corner) {
      TVector3d p = a;
      p[u] = (corner & 1) ? b[u] : a[u];
      p[v] = (corner & 2) ? b[v] : a[v];
      TVector3d q = p;
      q[axis] = b[axis];
      gl.Vertex(p);
      gl.Vertex(q);
    }
  }
  gl.End();
  gl.SetLighting(true);
  gl.SetDepthTest(true);
}
