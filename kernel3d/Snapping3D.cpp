// Snapping of the cursor to characteristic points of the model and the search of model
// edges and their crossings near the cursor, all in window pixels of the active camera.
// Everything below an object whose box misses the cursor is skipped, and the matrices
// are composed once per object on the way down, so a search touches only what is near.
#include "geometry/Element2D.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/BoxCorners.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/ParamAnchor.h"

#include <cmath>
#include <memory>

namespace {

// Pixels within which two edges count as equally near; the nearer in depth wins.
constexpr double EdgeTieBand = 1.2;

// Whether the box, seen through the window matrix, comes within D pixels of C.
bool BoxNearCursor(const TVector3d& Lo, const TVector3d& Hi, const TMatrix4& Window, const T2DPoint& C, double D)
{
  // The inverted start values let the first projected corner replace them. The result is the
  // screen rectangle around the box: with x from 100 to 140 and D = 10, a cursor at x = 92 passes
  // and one at x = 90 does not. Passing only means that something may be near; the real distances
  // are measured later.
  TVector3d mn{HugeValue, HugeValue, HugeValue}, mx{-HugeValue, -HugeValue, -HugeValue};
  MergeBoxCorners(Lo, Hi, mn, mx, [&Window](const TVector3d& p) { return TransformPointPerspective(p, Window); });
  return mx.x > mn.x && mn.x - D < C.x && C.x < mx.x + D && mn.y - D < C.y && C.y < mx.y + D;
}

double Distance2D(const T2DPoint& a, const TVector3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The walk of FindBindingPoint.
class TBindSearch {
public:
  // ADistance and APointType are held by reference and updated with each better point, so on
  // return the caller's variables describe the winner. The filter is held by reference too and has
  // to outlive the search. The cursor ray is computed once, for the grids.
  TBindSearch(TDesigner3D* ADS, const TPoint& Cursor, TBindPointTypes ATypes, double& ADistance,
              TBindPointType& APointType, TParamAnchor* AAnchor, const T3DPointFilter& AFilter)
      : DS(ADS), C(Cursor.X, Cursor.Y), Types(ATypes), D(ADistance), PointType(APointType), Anchor(AAnchor),
        Filter(AFilter)
  {
    DS->GetRayFromPoint(Cursor.X, Cursor.Y, RayPos, RayDir);
  }

  void Run(TVector3d& Pos)
  {
    TModel3D* model = DS->Model();
    const TMatrix4& window = DS->Camera()->WindowTransformMatrix();
    if (Has(bptEnd)) {
      // The origin of the designer's coordinate system is offered before any object. It is already
      // a global point, hence the identity matrix.
      Judge(TransformPoint(ZeroVector, DS->CoordinateSystem()), bptEnd, window, IdentityMatrix, model, nullptr);
    }
    WalkChildren(model, MultiplyMatrices(window, model->GetLocalMatrix()), model->GetLocalMatrix(), nullptr);
    // Pos keeps the caller's value when nothing was found.
    if (Result) {
      Pos = Best;
    }
  }

  TObject3D* Result = nullptr;
  TVector3d Best;

private:
  bool Has(TBindPointType T) const { return HasBindPointType(Types, T); }

  void WalkChildren(T3DObjectList* List, const TMatrix4& Window, const TMatrix4& Global, TObject3D* Clone)
  {
    const bool drawLimits = DS->DrawLimits();
    for (int i = 0; i < List->Count(); ++i) {
      TObject3D* child = List->GetObjectByIndex(i);
      if (!child->Visible() || (child->HasFlag(o3fLimits) && !drawLimits)) {
        continue;
      }
      const TMatrix4& local = child->GetLocalMatrix();
      // Window and Global belong to the parent. Multiplying the local matrix in on the right
      // applies it first, so the products take the child's own points straight to pixels and to
      // global coordinates.
      const TMatrix4 window = MultiplyMatrices(Window, local);
      const TMatrix4 global = MultiplyMatrices(Global, local);
      TObject3D* obj = child;
      TObject3D* clone = Clone;
      if (auto* c = dynamic_cast<T3DObjectClone*>(child)) {
        // The original's geometry is searched under the clone's matrix; the original's own local
        // matrix is not applied. With nested clones the innermost one is passed on to the anchor.
        obj = c->Original();
        if (!obj) {
          continue;
        }
        clone = c;
      }
      // D shrinks as better points turn up, so the box test cuts off more and more of the tree
      // during the walk.
      if (!BoxNearCursor(obj->GMin(), obj->GMax(), window, C, D)) {
        continue;
      }
      Visit(obj, window, global, clone);
    }
  }

  // A list has its children walked and then goes on to offer its own edges. Box corners are
  // offered for objects that are not lists, and they are reported as bptEnd.
  void Visit(TObject3D* Obj, const TMatrix4& Window, const TMatrix4& Global, TObject3D* Clone)
  {
    if (Obj->IsList()) {
      WalkChildren(Obj->AsList(), Window, Global, Clone);
    } else if (Has(bptCorner)) {
      const TVector3d lo = Obj->GMin(), hi = Obj->GMax();
      for (int k = 0; k < 8; ++k) {
        const TVector3d p{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
        Judge(p, bptEnd, Window, Global, Obj, Clone);
      }
    }
    if (Obj->GetEdgesCount() == 0) {
      return;
    }
    T3DEdgeList* edges = Obj->Edges();
    for (int e = 0; e < edges->Count(); ++e) {
      OfferEdge(edges->GetEdge(e), Window, Global, Obj, Clone);
    }
  }

  void OfferEdge(T3DEdge* Edge, const TMatrix4& Window, const TMatrix4& Global, TObject3D* Obj, TObject3D* Clone)
  {
    const int n = Edge->Count();
    auto judge = [&](const TVector3d& p, TBindPointType k) { Judge(p, k, Window, Global, Obj, Clone); };
    switch (Edge->EdgeType()) {
      case T3DEdge::e3tPoint:
        // A point edge is asked for through bptCenter but reported as bptEnd.
        if (Has(bptCenter) && n > 0) {
          judge(Edge->GetVertices(0), bptEnd);
        }
        break;
      case T3DEdge::e3tLine:
        if (n < 2) {
          break;
        }
        if (Has(bptEnd)) {
          judge(Edge->GetVertices(0), bptEnd);
          judge(Edge->GetVertices(1), bptEnd);
        }
        if (Has(bptMiddle)) {
          const TVector3d a = Edge->GetVertices(0), b = Edge->GetVertices(1);
          const TVector3d sa = TransformPointPerspective(a, Window), sb = TransformPointPerspective(b, Window);
          // A line seen end-on has its middle on the same pixel as its ends, so no middle is
          // offered.
          if (std::hypot(sa.x - sb.x, sa.y - sb.y) >= Eps) {
            // The middle is taken in model coordinates. Under perspective it differs from the
            // middle of the projected segment.
            judge((a + b) / 2.0, bptMiddle);
          }
        }
        break;
      case T3DEdge::e3tArc: {
        if (Has(bptEnd) && n > 0) {
          judge(Edge->GetFirst(), bptEnd);
          judge(Edge->GetLast(), bptEnd);
        }
        const auto* arc = dynamic_cast<const T3DArcEdge*>(Edge);
        if (arc && Has(bptMiddle)) {
          judge(arc->ArcCenter(), bptMiddle);
        }
        if (arc && Has(bptCenter)) {
          judge(arc->Center(), bptCenter);
        }
        break;
      }
      case T3DEdge::e3tCircle:
        if (const auto* circle = dynamic_cast<const T3DCircleEdge*>(Edge); circle && Has(bptCenter)) {
          judge(circle->Center(), bptCenter);
        }
        break;
      case T3DEdge::e3tSpline:
        if (Has(bptEnd) && n > 0) {
          judge(Edge->GetFirst(), bptEnd);
          judge(Edge->GetLast(), bptEnd);
        }
        break;
      case T3DEdge::e3tGrid:
        if (const auto* grid = dynamic_cast<const T3DGridEdge*>(Edge); grid && Has(bptEnd)) {
          TVector3d node;
          if (GridNode(*grid, Global, node)) {
            judge(node, bptEnd);
          }
        }
        break;
    }
  }

  // The grid node nearest to where the cursor ray meets the grid's plane.
  bool GridNode(const T3DGridEdge& Grid, const TMatrix4& Global, TVector3d& Node) const
  {
    // The ray is brought into the object's coordinates, because the grid's position, normal and
    // directions are given there.
    const TMatrix4 inv = AffineMatrixInverse(Global);
    const TVector3d pos = TransformPoint(RayPos, inv);
    const TVector3d dir = TransformDirection(RayDir, inv);
    const TVector3d normal = Grid.Normal();
    // A one-sided grid offers nothing to a ray that runs along its normal or parallel to its
    // plane.
    if (!Grid.TwoSided() && normal * dir >= 0) {
      return false;
    }
    double t = 0;
    if (!LinePlaneParameter(pos, dir, Grid.Pos(), normal, t)) {
      return false;
    }
    const TVector3d h = pos + dir * t - Grid.Pos();
    // Dividing the offset by the step gives a position counted in steps, which needs Dir1 and Dir2
    // to be perpendicular unit vectors.
    const double fi = (h * Grid.Dir1()) / Grid.Step1();
    const double fj = (h * Grid.Dir2()) / Grid.Step2();
    // A grid without steps has no nodes to offer.
    if (!std::isfinite(fi) || !std::isfinite(fj)) {
      return false;
    }
    // An offset of 27 with a step of 10 gives 2.7, which rounds to node 3 at 30. Count1 = 4 allows
    // the nodes 0 to 4, since the far border has nodes too. A ray passing less than half a step
    // outside the grid still snaps to the border.
    const double i = std::nearbyint(fi), j = std::nearbyint(fj);
    if (i < 0 || i > Grid.Count1() || j < 0 || j > Grid.Count2()) {
      return false;
    }
    Node = Grid.Pos() + Grid.Dir1() * (i * Grid.Step1()) + Grid.Dir2() * (j * Grid.Step2());
    return true;
  }

  // Decides whether one point, given in the coordinates that Window and Global start from,
  // replaces the best so far. Points at clearly smaller pixel distance win outright; the rest have
  // to win the tie.
  void Judge(const TVector3d& P, TBindPointType K, const TMatrix4& Window, const TMatrix4& Global, TObject3D* Obj,
             TObject3D* Clone)
  {
    const TVector3d s = TransformPointPerspective(P, Window);
    // The distance first: it is cheap and rejects nearly every candidate. The filter
    // and the visibility ray only see points that can still win.
    const double d = Distance2D(C, s);
    if (d > D + Eps) {
      return;
    }
    // At practically equal distance the point nearer in depth wins, and at equal depth the type
    // that comes first in TBindPointType. BestDepth starts at HugeValue, so a first candidate
    // lying right at the search radius can still win.
    if (d >= D - Eps && !(s.z < BestDepth - EpsSmall || (s.z < BestDepth + EpsSmall && K < PointType))) {
      return;
    }
    const TVector3d g = TransformPoint(P, Global);
    if (Filter && !Filter(g)) {
      return;
    }
    if (!DS->IsPointVisible(g, false)) {
      return;
    }
    Best = g;
    // This writes to the caller's Distance and tightens the later box tests as well.
    D = d;
    BestDepth = s.z;
    Result = Obj;
    PointType = K;
    if (Anchor) {
      // The anchor is cleared first so that nothing of an earlier candidate survives. The clone is
      // null when the object was not reached through one.
      Anchor->Clear();
      Anchor->SetObj(Obj);
      Anchor->SetClone(Clone);
    }
  }

  TDesigner3D* DS;
  T2DPoint C;
  TBindPointTypes Types;
  double& D;
  TBindPointType& PointType;
  TParamAnchor* Anchor;
  const T3DPointFilter& Filter;
  double BestDepth = HugeValue;
  TVector3d RayPos, RayDir;
};

// The walk of FindEdgeList.
class TEdgeSearch {
public:
  // Distance stays fixed and limits what goes into the list, while BestDistance follows the best
  // edge. The near plane lies one length of the view direction in front of the eye.
  TEdgeSearch(TDesigner3D* ADS, const TPoint& Cursor, double ADistance, std::vector<T3DEdge*>* AList,
              const T3DEdgeFilter& AFilter, bool ACheckVisibility)
      : DS(ADS), Camera(ADS->Camera()), C(Cursor.X, Cursor.Y), Distance(ADistance), BestDistance(ADistance),
        List(AList), Filter(AFilter), CheckVisibility(ACheckVisibility), Window(Camera->WindowTransformMatrix()),
        NearNormal(Camera->ViewDirection()), NearPoint(Camera->ViewPosition() + Camera->ViewDirection()),
        Perspective(Camera->Perspective())
  {
  }

  // When Root is a list its own edges are not tested, just those of the objects below it. Root's
  // own visibility is not asked either.
  T3DEdge* Run(TObject3D* Root)
  {
    const TMatrix4 global = Root->GlobalMatrix();
    if (Root->IsList()) {
      WalkChildren(Root->AsList(), global);
    } else {
      TestEdges(Root, global);
    }
    return BestEdge;
  }

private:
  void WalkChildren(T3DObjectList* List, const TMatrix4& Global)
  {
    const bool drawLimits = DS->DrawLimits();
    for (int i = 0; i < List->Count(); ++i) {
      TObject3D* obj = List->GetObjectByIndex(i);
      if (!obj->Visible()) {
        continue;
      }
      const TMatrix4 global = MultiplyMatrices(Global, obj->GetLocalMatrix());
      const bool always = !obj->Owner() || obj->HasFlag(o3fLayer) || obj->SphereRad() < Eps;
      // The box is tested with the fixed Distance, not with BestDistance: the list has to receive
      // edges within the search distance even after a nearer one was found.
      if (!always && !BoxNearCursor(obj->GMin(), obj->GMax(), MultiplyMatrices(Window, global), C, Distance)) {
        continue;
      }
      // Hidden limit objects lose their own edges, but their children are still searched.
      if (!(obj->HasFlag(o3fLimits) && !drawLimits)) {
        TestEdges(obj, global);
      }
      if (obj->IsList()) {
        WalkChildren(obj->AsList(), global);
      }
    }
  }

  void TestEdges(TObject3D* Obj, const TMatrix4& Global)
  {
    if (Obj->GetEdgesCount() == 0) {
      return;
    }
    T3DEdgeList* edges = Obj->Edges();
    for (int e = 0; e < edges->Count(); ++e) {
      TestEdge(edges->GetEdge(e), Global);
    }
  }

  // Takes the edge as a polyline and tests each segment. It may add the edge to the list once and
  // may also make it the best edge.
  void TestEdge(T3DEdge* Edge, const TMatrix4& Global)
  {
    bool added = false;
    const TVectorList& v = Edge->VertList();
    for (int i = 0; i + 1 < v.Count(); ++i) {
      const TVector3d vi = v.GetItem(i), vj = v.GetItem(i + 1);
      TVector3d gi = TransformPoint(vi, Global), gj = TransformPoint(vj, Global);
      // Clipping has to come before the projection, because the perspective division would throw
      // points behind the eye to the wrong side of the window.
      if (Perspective && !ClipByNearPlane(gi, gj)) {
        continue;
      }
      TVector3d a = TransformPointPerspective(gi, Window), b = TransformPointPerspective(gj, Window);
      // Depth is dropped so that the distances below are plain pixel distances.
      a.z = 0;
      b.z = 0;
      const TVector3d c{C.x, C.y, 0};
      const double ab = (a - b).Length();
      if (ab < Eps || (a - c).Length() < Eps) {
        continue;
      }
      const double d = DistanceToSegment3D(c, a, b);
      // The list takes the edge whatever its depth and without a visibility check; those count for
      // the best edge only.
      if (List && d < Distance && !added && (!Filter || Filter(Edge))) {
        List->push_back(Edge);
        added = true;
      }
      // Suppose the best edge is 4 pixels away. An edge at 5.3 is out, one at 5.0 wins if it is
      // not deeper, and one at 2.5 wins at any depth. As BestDistance starts at Distance, an edge
      // up to 1.2 pixels beyond the search distance can still be returned.
      if (d >= BestDistance + EdgeTieBand) {
        continue;
      }
      const TVector3d q = ClosestPointOnSegment3D(c, a, b);
      // The fraction measured on the screen is reused on the model segment. If q lies 50 pixels
      // along a segment of 200, t is 0.25, and on a model segment of length 8 the point is 2 from
      // vi. Its depth and visibility then stand for the edge.
      const double t = (a - q).Length() / ab;
      const TVector3d span = vj - vi;
      const TVector3d r = TransformPoint(vi + span.NormalizeVec() * (span.Length() * t), Global);
      const double z = TransformPointPerspective(r, Window).z;
      if (d > BestDistance - EdgeTieBand && z > BestDepth) {
        continue;
      }
      if (CheckVisibility && !DS->IsPointVisible(r, false)) {
        continue;
      }
      if (Filter && !Filter(Edge)) {
        continue;
      }
      BestEdge = Edge;
      BestDistance = d;
      BestDepth = z;
    }
  }

  // Keeps the part of the segment in front of the near plane; false when none is.
  bool ClipByNearPlane(TVector3d& A, TVector3d& B) const
  {
    // Signed distances along the view direction, positive in front of the near plane.
    const double da = (A - NearPoint) * NearNormal;
    const double db = (B - NearPoint) * NearNormal;
    if (da <= 0 && db <= 0) {
      return false;
    }
    if (da <= 0) {
      // With da = -1 and db = 3 the fraction is 0.25, which moves A a quarter of the way to B,
      // exactly onto the plane. The divisor cannot be zero, because the other end lies strictly in
      // front.
      A = A + (B - A) * (da / (da - db));
    } else if (db <= 0) {
      B = B + (A - B) * (db / (db - da));
    }
    return true;
  }

  TDesigner3D* DS;
  // Has to stay declared ahead of Window, NearNormal, NearPoint and Perspective: members are
  // initialised in the order of declaration, and those four read the camera.
  TCamera3D* Camera;
  T2DPoint C;
  double Distance;
  double BestDistance;
  double BestDepth = HugeValue;
  T3DEdge* BestEdge = nullptr;
  std::vector<T3DEdge*>* List;
  const T3DEdgeFilter& Filter;
  bool CheckVisibility;
  TMatrix4 Window;
  TVector3d NearNormal, NearPoint;
  bool Perspective;
};

// An edge as an element of the window plane, or null.
std::unique_ptr<T2DElement> WindowElement(const T3DEdge* Edge, const TMatrix4& M, bool Perspective,
                                          double PixelsPerUnit)
{
  if (Edge->Count() < 1) {
    return nullptr;
  }
  auto flat = [&M](const TVector3d& p) {
    // A transform without perspective division is enough. Pairs of two lines are handled by the
    // caller, so under perspective one edge of the pair is a curve or another type that yields
    // null.
    const TVector3d s = TransformPoint(p, M);
    return T2DPoint(s.x, s.y);
  };
  std::unique_ptr<T2DElement> result;
  switch (Edge->EdgeType()) {
    case T3DEdge::e3tLine:
      result = std::make_unique<T2DLine>(flat(Edge->GetFirst()), flat(Edge->GetLast()));
      break;
    case T3DEdge::e3tArc:
    case T3DEdge::e3tCircle: {
      const auto* circle = dynamic_cast<const T3DCircleEdge*>(Edge);
      if (Perspective || !circle) {
        return nullptr;
      }
      // Only the direction of the turned normal matters.
      const TVector3d n = TransformDirection(circle->Normal(), M).NormalizeVec();
      // Face-on means that the normal points along the depth axis, so the circle stays a circle on
      // the screen. A tilted circle would be an ellipse and gives null.
      const bool faceOn = std::fabs(n.x) < Eps && std::fabs(n.y) < Eps;
      const T2DPoint c = flat(circle->Center());
      if (Edge->EdgeType() == T3DEdge::e3tArc) {
        if (!faceOn) {
          return nullptr;
        }
        auto arc = std::make_unique<T2DArc>();
        arc->Pos1 = flat(Edge->GetFirst());
        arc->Pos2 = flat(Edge->GetLast());
        arc->Center = c;
        // A normal with negative depth shows the arc from its other side, which reverses its sense
        // of rotation.
        arc->ArcDir = !(n.z < 0);
        result = std::move(arc);
      } else if (faceOn) {
        auto c2 = std::make_unique<T2DCircle>();
        c2->Center = c;
        // With 0.25 millimetres to a pixel there are 4 pixels per unit, so a radius of 10 becomes
        // 40.
        c2->CirRadius = PixelsPerUnit * circle->Radius();
        result = std::move(c2);
      } else if (std::fabs(n.z) < Eps) {
        const double r = PixelsPerUnit * circle->Radius();
        const T2DPoint nn = T2DPoint(n.x, n.y) / std::hypot(n.x, n.y);
        // A circle seen edge-on is a segment as long as its diameter, at right angles to the
        // projected normal. For a normal along x the ends are (c.x, c.y + r) and (c.x, c.y - r).
        result = std::make_unique<T2DLine>(T2DPoint(c.x - r * nn.y, c.y + r * nn.x),
                                           T2DPoint(c.x + r * nn.y, c.y - r * nn.x));
      }
      break;
    }
    default:
      break;
  }
  if (result && result->ObjLength() < Eps) {
    return nullptr;
  }
  return result;
}

}  // namespace

// Searches the points of objects first and the crossings of edges afterwards. The first search has
// already reduced Distance to that of its best point, so a crossing has to be nearer than that
// point.
TObject3D* TDesigner3D::FindBindingPoint(const TPoint& Cursor, TVector3d& Pos, TBindPointTypes Types,
                                         double& Distance, TBindPointType& PointType, TParamAnchor* Anchor,
                                         const T3DPointFilter& Filter)
{
  TBindSearch search(this, Cursor, Types, Distance, PointType, Anchor, Filter);
  search.Run(Pos);
  TObject3D* result = search.Result;
  if (HasBindPointType(Types, bptIntersection)) {
    TVector3d p;
    T3DEdge* edge = nullptr;
    // A true result with an edge means that an edge was found but no crossing, so the edge has to
    // be null as well.
    if (FindEdgeIntPoint(Cursor, Camera()->FixedProjection(), p, edge, Distance) && !edge) {
      const T2DPoint s = ModelToScreen(p);
      if (std::hypot(Cursor.X - s.x, Cursor.Y - s.y) < Distance - EpsSmall) {
        Pos = p;
        // A crossing belongs to no single object, so the model is returned and the anchor is left
        // empty.
        result = FModel.get();
        PointType = bptIntersection;
        if (Anchor) {
          Anchor->Clear();
        }
      }
    }
  }
  return result;
}

T3DEdge* TDesigner3D::FindEdgeList(TObject3D* Root, const TPoint& CursorPos, double Distance,
                                   std::vector<T3DEdge*>* List, const T3DEdgeFilter& Filter, bool CheckVisibility)
{
  // The search object keeps a reference to Filter, which is fine here because it is gone when this
  // statement ends.
  return TEdgeSearch(this, CursorPos, Distance, List, Filter, CheckVisibility).Run(Root);
}

T3DEdge* TDesigner3D::FindEdge(const TPoint& CursorPos, double SearchDistance, const T3DEdgeFilter& Filter,
                               bool CheckVisibility)
{
  return FindEdgeList(FModel.get(), CursorPos, SearchDistance, nullptr, Filter, CheckVisibility);
}

T3DEdge* TDesigner3D::FindEdge(TObject3D* Root, const TPoint& CursorPos, double SearchDistance,
                               const T3DEdgeFilter& Filter, bool CheckVisibility)
{
  return FindEdgeList(Root, CursorPos, SearchDistance, nullptr, Filter, CheckVisibility);
}

// Returns true with a null Edge and Pos set for a crossing, true with Edge set when there is just
// a nearest edge, and false when there is neither. Pos is written for crossings only.
bool TDesigner3D::FindEdgeIntPoint(const TPoint& CursorPos, bool SkewLines, TVector3d& Pos, T3DEdge*& Edge,
                                   double Distance)
{
  if (Distance < 0) {
    Distance = 12;
  }
  // Squared pixels spare the root: a Distance of 12 gives 144, and a crossing 3 and 4 pixels off
  // the cursor gives 25 and replaces it.
  double best = Distance * Distance;
  std::vector<T3DEdge*> edges;
  Edge = FindEdgeList(FModel.get(), CursorPos, Distance, &edges, nullptr, true);
  bool result = Edge != nullptr;
  TCamera3D* camera = Camera();
  const TMatrix4& window = camera->WindowTransformMatrix();
  const TMatrix4& inverse = camera->InvWindowTransformMatrix();
  const bool perspective = camera->Perspective();
  const T2DPoint c(CursorPos.X, CursorPos.Y);
  auto offer = [&](const TVector3d& p) {
    const double sq = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y);
    if (sq < best) {
      // The point carries its window depth in z, which the inverse matrix needs to find the place
      // in the model.
      Pos = TransformPointPerspective(p, inverse);
      best = sq;
      result = true;
      Edge = nullptr;
    }
  };
  std::vector<TMatrix4> matrices;
  matrices.reserve(edges.size());
  // The matrices run parallel to edges, index by index, so the pair loop does not compose them
  // again. An edge without an owner is taken as already global.
  for (T3DEdge* e : edges) {
    matrices.push_back(MultiplyMatrices(window, e->Owner() ? e->Owner()->GlobalMatrix() : IdentityMatrix));
  }
  double pixelsPerUnit = 0;
  for (size_t i = 0; i < edges.size(); ++i) {
    for (size_t j = i + 1; j < edges.size(); ++j) {
      const T3DEdge* e1 = edges[i];
      const T3DEdge* e2 = edges[j];
      if (e1->EdgeType() == T3DEdge::e3tLine && e2->EdgeType() == T3DEdge::e3tLine) {
        if (e1->Count() < 2 || e2->Count() < 2) {
          continue;
        }
        const TVector3d a1 = TransformPointPerspective(e1->GetVertices(0), matrices[i]);
        const TVector3d b1 = TransformPointPerspective(e1->GetVertices(1), matrices[i]);
        const TVector3d a2 = TransformPointPerspective(e2->GetVertices(0), matrices[j]);
        const TVector3d b2 = TransformPointPerspective(e2->GetVertices(1), matrices[j]);
        const T2DPoint d1(b1.x - a1.x, b1.y - a1.y), d2(b2.x - a2.x, b2.y - a2.y);
        if (d1.Length() < Eps || d2.Length() < Eps) {
          continue;
        }
        double s = 0, u = 0;
        if (!IntersectLinesParams2D(T2DPoint(a1.x, a1.y), d1, T2DPoint(a2.x, a2.y), d2, s, u)) {
          continue;
        }
        // Only crossings strictly inside both segments count, so edges that merely share a corner
        // do not report it.
        if (!(s > Eps && s < 1 - Eps && u > Eps && u < 1 - Eps)) {
          continue;
        }
        // Projection keeps straight lines straight, so interpolating between the projected ends,
        // depth included, stays on the edge under perspective too.
        const TVector3d p1 = a1 + (b1 - a1) * s;
        if (!SkewLines) {
          const TVector3d p2 = a2 + (b2 - a2) * u;
          // Without SkewLines the edges have to meet in depth too, not just cross on the screen.
          // With it, the point is taken on the first edge.
          if (std::fabs(p1.z - p2.z) >= Eps) {
            continue;
          }
        }
        offer(p1);
      } else if (SkewLines) {
        // Zero means not yet computed; the scale is asked for when the first pair with a curve
        // comes up.
        if (pixelsPerUnit == 0) {
          pixelsPerUnit = 1 / MillimetersInPixel();
        }
        const auto el1 = WindowElement(e1, matrices[i], perspective, pixelsPerUnit);
        const auto el2 = el1 ? WindowElement(e2, matrices[j], perspective, pixelsPerUnit) : nullptr;
        if (!el2) {
          continue;
        }
        T2DPoint q1, q2;
        const int n = el1->Intersect(*el2, q1, q2);
        // The flat elements carry no depth, so both crossings take that of the first edge's
        // starting point.
        const double depth = TransformPointPerspective(e1->GetFirst(), matrices[i]).z;
        if (n >= 1) {
          offer({q1.x, q1.y, depth});
        }
        if (n >= 2) {
          offer({q2.x, q2.y, depth});
        }
      }
    }
  }
  return result;
}
