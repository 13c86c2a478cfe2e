/*
 * Gathers the edges and occluding triangles of objects in drawing space and cuts the edges into
 * visible and hidden segments. The Add methods fill FLines, FHiddenLines and FTriangles; HideLines
 * then puts FLines into a tree of boxes, lets one triangle after another move the covered parts to
 * FHiddenLines, and collects the rest back into FLines. Larger z is further from the viewer, so a
 * triangle hides what lies beyond its plane and inside its x-y outline. Points are transformed as
 * they are added, so the matrix and modes must be set first. The pool owns the lines; lists and
 * nodes hold bare pointers.
 */
#include "drawings/hiddenlines/HiddenLines.h"

#include "furniture/FurnitureModel.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Silhouette.h"
#include "kernel3d/TriMesh.h"

#include <algorithm>
#include <cmath>

namespace {

// Absolute tolerance on line parameters and plane distances, and its mirror near 1.
constexpr double Tau = 1e-5;
constexpr double NearOne = 0.99999;
// The slack past both ends of an edge keeps a line that runs through a vertex from slipping
// between the two edges that meet there.
constexpr double EdgeParamMax = 1.00001;

constexpr int LeafLines = 15;
constexpr int MaxLevel = 20;
constexpr double SplitCostLimit = 1.8;

bool Finite(const TVector3d& P) { return std::isfinite(P.x) && std::isfinite(P.y) && std::isfinite(P.z); }

// Ignores z on purpose: a segment along the view direction is long in space but draws as a point.
bool FlatInDrawing(const TVector3d& A, const TVector3d& B)
{
  return std::fabs(B.x - A.x) < Eps && std::fabs(B.y - A.y) < Eps;
}

// The triangle's edges as a segment meets them in x-y: the start and the direction of
// each, the direction rounded to single precision as the cut has always used it.
struct TEdges2D {
  double Ax[3], Ay[3], Ex[3], Ey[3];

  explicit TEdges2D(const THLTriangle& T)
  {
    const TVector3d* v[4] = {&T.Pos1, &T.Pos2, &T.Pos3, &T.Pos1};
    for (int k = 0; k < 3; ++k) {
      Ax[k] = v[k]->x;
      Ay[k] = v[k]->y;
      Ex[k] = static_cast<float>(v[k + 1]->x - v[k]->x);
      Ey[k] = static_cast<float>(v[k + 1]->y - v[k]->y);
    }
  }
};

// The triangle's x-y box misses the box [Min, Max], or the box lies wholly in front of it.
inline bool MissesBox(const THLTriangle& T, const TVector3d& Min, const TVector3d& Max)
{
  // Depth is tested one way only: a box beyond the triangle may be hidden by it, so it must not be
  // skipped. The comparisons are strict, so boxes that just touch go on to the exact test.
  return Max.z < T.Min.z || T.Min.x > Max.x || T.Min.y > Max.y || T.Max.x < Min.x || T.Max.y < Min.y;
}

} // namespace

// --- Line storage ---------------------------------------------------------------

// Lines live in blocks that never move, so that the lists and the trees can point to
// them; a model gives them all back at once.
class THLModel::TLinePool {
public:
  // FUsed counts the lines taken from the last block only. Growing FBlocks moves the block
  // pointers, not the lines, so addresses handed out earlier stay valid until Clear.
  THLLine* New()
  {
    if (FBlocks.empty() || FUsed == BlockSize) {
      FBlocks.push_back(std::make_unique<THLLine[]>(BlockSize));
      FUsed = 0;
    }
    return &FBlocks.back()[FUsed++];
  }
  void Clear()
  {
    FBlocks.clear();
    FUsed = 0;
  }

private:
  static constexpr size_t BlockSize = 4096;
  std::vector<std::unique_ptr<THLLine[]>> FBlocks;
  size_t FUsed = 0;
};

// --- THLKDNode ------------------------------------------------------------------

THLKDNode::THLKDNode(THLKDNode* AOwner) : FOwner(AOwner), FLevel(AOwner ? AOwner->FLevel + 1 : 0) {}

THLKDNode::~THLKDNode() = default;

void THLKDNode::SetBounds(const TVector3d& AMin, const TVector3d& AMax)
{
  FGMin = AMin;
  FGMax = AMax;
  FBoundsGiven = true;
}

// Shrinks the box to the lines, padded by Tau so that flat sets keep some thickness. With an owner
// or given bounds the result is also clipped to the box already set, which keeps a child on its
// side of the split. An empty node keeps the box it was given.
void THLKDNode::CalcBounds()
{
  if (FLinesList.empty()) {
    return;
  }
  TVector3d mn(HugeValue, HugeValue, HugeValue), mx(-HugeValue, -HugeValue, -HugeValue);
  for (const THLLine* l : FLinesList) {
    for (int a = 0; a < 3; ++a) {
      mn[a] = std::min(mn[a], l->Min[a]);
      mx[a] = std::max(mx[a], l->Max[a]);
    }
  }
  mn = mn - Tau;
  mx = mx + Tau;
  if (FOwner || FBoundsGiven) {
    for (int a = 0; a < 3; ++a) {
      mn[a] = std::max(mn[a], FGMin[a]);
      mx[a] = std::min(mx[a], FGMax[a]);
    }
  }
  FGMin = mn;
  FGMax = mx;
}

// Equals 1 plus the share of lines that straddle Pos: 1 when the plane cuts none, 2 when it cuts
// all. Of 20 lines with 15 straddling, the cost is (5 + 30) / 20 = 1.75, which Build accepts; with
// 16 it is 1.8, which it refuses. The list must not be empty, as the count is the divisor.
double THLKDNode::SplitCost(int Axis, double Pos) const
{
  int r = 0, l = 0, s = 0;
  for (const THLLine* line : FLinesList) {
    if (line->Min[Axis] > Pos) {
      ++r;
    } else if (line->Max[Axis] < Pos) {
      ++l;
    } else {
      ++s;
    }
  }
  return static_cast<double>(r + l + 2 * s) / static_cast<double>(FLinesList.size());
}

// Tries the middle of the box on each axis and splits at the cheapest; on a tie the earlier axis
// wins. Lines that straddle the plane stay in this node, so a line is held by exactly one node and
// is cut once per triangle. Levels 0 to 20 may split, which bounds the depth that HideByTriangle's
// stack has to hold.
void THLKDNode::Build()
{
  CalcBounds();
  if (FLevel > MaxLevel || LineCount() < LeafLines) {
    return;
  }
  double best = 2.0;
  int axis = -1;
  double pos = 0;
  for (int a = 0; a < 3; ++a) {
    const double p = (FGMin[a] + FGMax[a]) / 2;
    const double c = SplitCost(a, p);
    if (c < best) {
      best = c;
      axis = a;
      pos = p;
    }
  }
  if (axis < 0 || !(best < SplitCostLimit)) {
    return;
  }
  FSplitted = true;
  FSplitAxis = axis;
  FSplitPos = pos;
  FChildL = std::make_unique<THLKDNode>(this);
  FChildR = std::make_unique<THLKDNode>(this);
  TVector3d lMax = FGMax, rMin = FGMin;
  lMax[axis] = pos;
  rMin[axis] = pos;
  FChildL->FGMin = FGMin;
  FChildL->FGMax = lMax;
  FChildR->FGMin = rMin;
  FChildR->FGMax = FGMax;
  // From the last to the first; the straddling ones keep their order here.
  size_t keep = FLinesList.size();
  // Straddling lines are packed towards the tail; keep stays above i, so no unread entry is
  // overwritten. The front part is then erased.
  for (size_t i = FLinesList.size(); i-- > 0;) {
    THLLine* l = FLinesList[i];
    if (l->Min[axis] > pos) {
      FChildR->FLinesList.push_back(l);
    } else if (l->Max[axis] < pos) {
      FChildL->FLinesList.push_back(l);
    } else {
      FLinesList[--keep] = l;
    }
  }
  FLinesList.erase(FLinesList.begin(), FLinesList.begin() + static_cast<std::ptrdiff_t>(keep));
  FLinesList.shrink_to_fit();
  FChildL->Build();
  FChildR->Build();
}

// Must run after Build, which reorders the lists. From here on FBoxes[i] belongs to FLinesList[i],
// and whoever changes one must change the other. The boxes are copied so that the rejection test
// in the cut need not follow each line pointer.
int THLKDNode::PrepareCut()
{
  FBoxes.clear();
  FBoxes.reserve(FLinesList.size());
  for (const THLLine* l : FLinesList) {
    FBoxes.push_back({l->Min, l->Max});
  }
  FSubtreeLines = LineCount() + (FChildL ? FChildL->PrepareCut() + FChildR->PrepareCut() : 0);
  return FSubtreeLines;
}

// The counts of all ancestors change too, so that a subtree whose lines are all hidden is skipped
// at its root.
void THLKDNode::AddToSubtree(int Delta)
{
  for (THLKDNode* n = this; n; n = n->FOwner) {
    n->FSubtreeLines += Delta;
  }
}

void THLKDNode::CollectLines(std::vector<THLLine*>& Dest) const
{
  if (FChildL) {
    FChildL->CollectLines(Dest);
  }
  if (FChildR) {
    FChildR->CollectLines(Dest);
  }
  Dest.insert(Dest.end(), FLinesList.begin(), FLinesList.end());
}

// --- THLModel -------------------------------------------------------------------

THLModel::THLModel() : FPool(std::make_unique<TLinePool>()) {}

THLModel::~THLModel() = default;

void THLModel::Clear()
{
  FLines.clear();
  FHiddenLines.clear();
  FTriangles.clear();
  // Frees the lines themselves; any THLLine pointer taken from this model earlier dangles after
  // this.
  FPool->Clear();
}

void THLModel::SetLinesCapacity(int Value)
{
  if (Value > 0) {
    FLines.reserve(static_cast<size_t>(Value));
  }
}

// At least doubles the capacity, since it is called once per mesh and reserving the exact need
// would reallocate each time. With 90 items, capacity 100 and 20 extra, the need is 110 and 200 is
// reserved.
template <class V>
void THLModel::Grow(V& List, size_t Extra)
{
  const size_t need = List.size() + Extra;
  if (need > List.capacity()) {
    List.reserve(std::max(need, List.capacity() * 2));
  }
}

THLLine* THLModel::NewLine(const TVector3d& Pos1, const TVector3d& Pos2, TObject3D* Owner)
{
  THLLine* l = FPool->New();
  l->Owner = Owner;
  l->Pos1 = Pos1;
  l->Pos2 = Pos2;
  l->UpdateData();
  return l;
}

TMatrix4 THLModel::ObjectMatrix(TObject3D* Obj)
{
  return TransformObjects ? MultiplyMatrices(TransformationMatrix, Obj->GlobalMatrix()) : TransformationMatrix;
}

void THLModel::AddObject(TObject3D* Obj)
{
  if (!Obj) {
    return;
  }
  if (Obj->IsList()) {
    T3DObjectList* list = Obj->AsList();
    for (int i = 0; i < list->GetCount(); ++i) {
      AddObject(list->GetObjectByIndex(i));
    }
  } else if (Obj->IsMesh()) {
    AddMesh(Obj->AsMesh());
  }
}

void THLModel::AddMesh(TTriMesh* Mesh)
{
  const TMatrix4 m = ObjectMatrix(Mesh);
  const size_t count = static_cast<size_t>(Mesh->TriCount());
  Grow(FTriangles, count);
  Grow(FLines, count / 2);
  for (int i = 0; i < Mesh->TriListsCount(); ++i) {
    TTriangleList* list = Mesh->GetTriList(i);
    // The list's own material wins over the mesh's; with neither, the triangles count as opaque.
    // Transparent ones still give edges but hide nothing.
    const TMaterial* mt = list->Material() ? list->Material() : Mesh->Material();
    const bool opaque =
        AddTriangles && (!mt || static_cast<double>(mt->TransparentValue()) <= TransparencyThresold);
    TObject3D* owner = list->Owner();
    for (int k = 0; k < list->Count(); ++k) {
      const T3DTriangle* t = list->GetTriangle(k);
      AddTriangle(t->Vertex1, t->Vertex2, t->Vertex3, t->Edge12, t->Edge23, t->Edge31, m, opaque, owner);
    }
  }
  if (Mesh->DS() && Mesh->DS()->C3D() && AddEdgeMode != hlaemDoNotAdd) {
    const bool fastener = Mesh->Is<TFastener>();
    if (fastener) {
      Mesh->Edges()->ClearDynamicEdges();
    }
    Mesh->UpdateEdges();
    AddObjectEdges(Mesh);
    if (fastener) {
      Mesh->Build();
    }
  }
}

void THLModel::AddTriangle(const TVector3d& V1, const TVector3d& V2, const TVector3d& V3, bool E12, bool E23,
                           bool E31, const TMatrix4& M, bool Opaque, TObject3D* Owner)
{
  const TVector3d a = TransformPointPerspective(V1, M);
  const TVector3d b = TransformPointPerspective(V2, M);
  const TVector3d c = TransformPointPerspective(V3, M);
  // A vertex sent to infinity by the perspective division cannot be cut against.
  if (!Finite(a) || !Finite(b) || !Finite(c) || PointsCollinear3D(a, b, c)) {
    return;
  }
  // Swapping two vertices turns the normal round, which makes up for a matrix that reverses the
  // winding.
  const TVector3d n = InvertedMatrix ? TriangleNormal(b, a, c) : TriangleNormal(a, b, c);
  bool front = n.z > 0;
  // Only triangles that face the viewer are kept as occluders, and they are kept even when no
  // edges are wanted.
  if (front && Opaque) {
    THLTriangle& t = FTriangles.emplace_back();
    t.Pos1 = a;
    t.Pos2 = b;
    t.Pos3 = c;
    t.Normal = n;
    t.Plane = PlaneByNormalAndPoint(n, a);
    for (int k = 0; k < 3; ++k) {
      t.Min[k] = std::min({a[k], b[k], c[k]});
      t.Max[k] = std::max({a[k], b[k], c[k]});
    }
  }
  if (AddEdgeMode == hlaemDoNotAdd) {
    return;
  }
  if (AddEdgeMode == hlaemVisible) {
    front = true;
  }
  // Edges of a triangle turned away go straight to the hidden list and are not cut; in
  // hlaemVisible mode they join the candidates instead.
  std::vector<THLLine*>& dest = front ? FLines : FHiddenLines;
  const bool flags[3] = {E12, E23, E31};
  const TVector3d* ends[4] = {&a, &b, &c, &a};
  for (int k = 0; k < 3; ++k) {
    if (flags[k] && !FlatInDrawing(*ends[k], *ends[k + 1])) {
      dest.push_back(NewLine(*ends[k], *ends[k + 1], Owner));
    }
  }
}

// Puts stored edges and silhouettes among the candidates whatever way they face, leaving HideLines
// to decide. Children of a list are visited with their own matrix and become the owners of their
// lines.
void THLModel::AddObjectEdges(TObject3D* Obj)
{
  if (!Obj) {
    return;
  }
  const TMatrix4 m = ObjectMatrix(Obj);
  auto add = [&](const TVector3d& P1, const TVector3d& P2) {
    const TVector3d a = TransformPointPerspective(P1, m);
    const TVector3d b = TransformPointPerspective(P2, m);
    if (Finite(a) && Finite(b) && !FlatInDrawing(a, b)) {
      FLines.push_back(NewLine(a, b, Obj));
    }
  };
  T3DEdgeList* edges = Obj->Edges();
  for (int i = 0; i < edges->GetCount(); ++i) {
    const T3DEdge* e = edges->GetEdges(i);
    // A polyline: 4 vertices give 3 segments, and fewer than 2 give none.
    for (int k = 0; k + 1 < e->GetCount(); ++k) {
      add(e->GetVertices(k), e->GetVertices(k + 1));
    }
  }
  if (Obj->IsMesh()) {
    TTriMesh* mesh = Obj->AsMesh();
    for (int i = 0; i < mesh->TriListsCount(); ++i) {
      const TSilhouetteData* silh = mesh->GetTriList(i)->SilhouetteData();
      if (!silh) {
        continue;
      }
      const TVectorList& pts = silh->Edges();
      // Silhouette points come in separate pairs, 0-1, 2-3 and so on, hence the step of 2.
      for (int k = 0; k + 1 < pts.Count(); k += 2) {
        add(pts.GetItem(k), pts.GetItem(k + 1));
      }
    }
  }
  if (Obj->IsList()) {
    T3DObjectList* list = Obj->AsList();
    for (int i = 0; i < list->GetCount(); ++i) {
      AddObjectEdges(list->GetObjectByIndex(i));
    }
  }
}

// Scales about the object's global centre, which stays in place. The change goes through the
// shared TransformationMatrix because ObjectMatrix reads it for each nested object; it is put back
// even when Add throws.
void THLModel::WithScale(TObject3D* Obj, double Scale, void (THLModel::*Add)(TObject3D*))
{
  if (!Obj) {
    return;
  }
  const TMatrix4 saved = TransformationMatrix;
  const TVector3d c = Obj->ObjectToGlobal(Obj->GCenter());
  TMatrix3D m;
  m.Matrix = TransformationMatrix;
  m.Translate(c);
  m.Scale(Scale, Scale, Scale);
  m.Translate(TVector3d() - c);
  TransformationMatrix = m.Matrix;
  try {
    (this->*Add)(Obj);
  } catch (...) {
    TransformationMatrix = saved;
    throw;
  }
  TransformationMatrix = saved;
}

void THLModel::AddObjectScale(TObject3D* Obj, double Scale) { WithScale(Obj, Scale, &THLModel::AddObject); }

void THLModel::AddObjectEdgesScale(TObject3D* Obj, double Scale)
{
  WithScale(Obj, Scale, &THLModel::AddObjectEdges);
}

// Takes points already in drawing space; no matrix is applied.
void THLModel::AddLine(const TVector3d& Pos1, const TVector3d& Pos2, bool Hidden, TObject3D* Owner)
{
  if (FlatInDrawing(Pos1, Pos2) || !Finite(Pos1) || !Finite(Pos2)) {
    return;
  }
  (Hidden ? FHiddenLines : FLines).push_back(NewLine(Pos1, Pos2, Owner));
}

// Returns false when cancelled. The lists are then still consistent, but triangles not yet reached
// have hidden nothing. The order of FLines changes either way.
bool THLModel::HideLines()
{
  THLKDNode root(nullptr);
  root.FLinesList = FLines;
  root.Build();
  root.PrepareCut();
  bool cancel = false;
  const double n = static_cast<double>(FTriangles.size());
  for (size_t i = 0; i < FTriangles.size(); ++i) {
    HideByTriangle(&root, FTriangles[i]);
    if (OnProgress && i > 0 && i % 500 == 0) {
      OnProgress(static_cast<double>(i) * 100 / n, cancel);
      if (cancel) {
        break;
      }
    }
  }
  if (OnProgress) {
    bool ignored = false;
    OnProgress(100, ignored);
  }
  FLines.clear();
  root.CollectLines(FLines);
  return !cancel;
}

// Clips each line of the nodes the triangle reaches to the parameter range [a, b] it covers, where
// 0 is Pos1 and 1 is Pos2. The stack holds at most one waiting sibling per level besides the pair
// just pushed, well within 64 at the depth Build allows.
void THLModel::HideByTriangle(THLKDNode* Node, const THLTriangle& Tri)
{
  // Iterative descent: a deep tree costs no call per node.
  THLKDNode* stack[64];
  int top = 0;
  stack[top++] = Node;
  const TEdges2D edges(Tri);
  const TVector3d& n = Tri.Normal;
  const TVector3d& q = Tri.Pos1;
  while (top > 0) {
    THLKDNode* node = stack[--top];
    if (node->FSubtreeLines == 0 || MissesBox(Tri, node->FGMin, node->FGMax)) {
      continue;
    }
    std::vector<THLLine*>& lines = node->FLinesList;
    std::vector<THLKDNode::TBox>& boxes = node->FBoxes;
    // Runs backwards so that lines can be removed by swapping in the last one and new pieces
    // appended: both involve only entries already handled or lying outside this triangle.
    for (size_t i = lines.size(); i-- > 0;) {
      if (MissesBox(Tri, boxes[i].Min, boxes[i].Max)) {
        continue;
      }
      THLLine* line = lines[i];
      const double d1 = (line->Pos1 - q) * n;
      const double d2 = (line->Pos2 - q) * n;
      // Both ends are in front of the plane or on it, so edges lying in the triangle itself stay
      // visible.
      if (d1 < Tau && d2 < Tau) {
        continue;
      }
      double tMin = 0, tMax = 1;
      // At most one end can be in front here. The crossing with the plane limits the hidden range:
      // with Pos1 in front and the crossing at 0.4, only 0.4 to 1 can be hidden.
      if (d1 < -Tau || d2 < -Tau) {
        double t;
        if (LinePlaneParameter(line->Pos1, line->LineDir, q, n, t)) {
          if (d1 < -Tau) {
            if (t > NearOne) {
              continue;
            }
            tMin = std::max(tMin, t);
          } else {
            if (t < Tau) {
              continue;
            }
            tMax = std::min(tMax, t);
          }
        }
      }
      const double px = line->Pos1.x, py = line->Pos1.y;
      const double dx = line->LineDir.x, dy = line->LineDir.y;
      double a = HugeValue, b = -HugeValue;
      int found = 0;
      for (int k = 0; k < 3; ++k) {
        // A line that crosses the outline meets at least two edges, so after two misses the third
        // need not be tried.
        if (k == 2 && found == 0) {
          break;
        }
        const double ex = edges.Ex[k], ey = edges.Ey[k];
        const double den = dx * ey - dy * ex;
        if (std::fabs(den) < EpsSmall) {
          continue;
        }
        const double ax = edges.Ax[k], ay = edges.Ay[k];
        // Position along the edge, then t along the line, both from 2D cross products. The line is
        // treated as endless here, so t may fall outside 0 to 1; the smallest and largest t bound
        // the covered stretch.
        const double s = (dx * (py - ay) - dy * (px - ax)) / den;
        if (s < -Tau || s > EdgeParamMax) {
          continue;
        }
        const double t = (ey * (ax - px) - ex * (ay - py)) / den;
        a = std::min(a, t);
        b = std::max(b, t);
        ++found;
      }
      // Drops lines that miss the outline and overlaps with the allowed range shorter than Tau,
      // which would leave specks.
      if (found == 0 || !(b - Tau >= a) || !(a <= tMax - Tau) || !(b >= tMin + Tau)) {
        continue;
      }
      a = std::max(a, tMin);
      b = std::min(b, tMax);
      if (a < Tau) {
        if (b >= NearOne) {
          lines[i] = lines.back();
          lines.pop_back();
          boxes[i] = boxes.back();
          boxes.pop_back();
          node->AddToSubtree(-1);
          FHiddenLines.push_back(line);
          continue;
        }
        const TVector3d pb = line->FindPos(b);
        FHiddenLines.push_back(NewLine(line->Pos1, pb, line->Owner));
        line->Pos1 = pb;
      } else if (b > NearOne) {
        const TVector3d pa = line->FindPos(a);
        FHiddenLines.push_back(NewLine(pa, line->Pos2, line->Owner));
        line->Pos2 = pa;
      } else {
        // Hidden in the middle: for a = 0.3 and b = 0.6 the hidden piece is 0.3 to 0.6, a new line
        // takes 0 to 0.3 and this one keeps 0.6 to 1. Both cut points are computed before Pos1
        // moves.
        const TVector3d pa = line->FindPos(a), pb = line->FindPos(b);
        FHiddenLines.push_back(NewLine(pa, pb, line->Owner));
        THLLine* start = NewLine(line->Pos1, pa, line->Owner);
        lines.push_back(start);
        boxes.push_back({start->Min, start->Max});
        node->AddToSubtree(1);
        line->Pos1 = pb;
      }
      // Brings the line's derived data and its box copy in step with the moved end; the next
      // triangle relies on both.
      line->UpdateData();
      boxes[i] = {line->Min, line->Max};
    }
    if (node->FSplitted) {
      // The left child is cut first.
      stack[top++] = node->FChildR.get();
      stack[top++] = node->FChildL.get();
    }
  }
}
