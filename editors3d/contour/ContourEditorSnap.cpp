// Snapping in the contour plane and ortho tracking: contour points compete with the
// model's points, and the cursor lines up with the points the user has just used.
#include "editors3d/contour/ContourEditor.h"

#include "geometry/ContourBoolean.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ParamAnchor.h"

#include <cmath>

namespace {

int BindFlags(TBindPointTypes Types)
{
  int flags = 0;
  if (Types & BindPointBit(bptEnd))
    flags |= BindElemEnds;
  if (Types & BindPointBit(bptMiddle))
    flags |= BindElemMiddles;
  if (Types & BindPointBit(bptCenter))
    flags |= BindElemCentres;
  return flags;
}

bool Overlaps(const T2DElement& E, const T2DPoint& Lo, const T2DPoint& Hi)
{
  T2DPoint lo, hi;
  E.Gabarits(lo, hi);
  return RectsIntersect2D(lo, hi, Lo, Hi);
}

// The nearest point of a middle kind of one element (a line's middle, an arc's middle
// point, the centre of a circle or an ellipse); false for other elements.
bool ElemMiddle(const T2DElement& E, T2DPoint& P)
{
  switch (E.ElType()) {
  case etLine: P = E.AsLine().LineCenter(); return true;
  case etArc: P = E.AsArc().ArcCenter(); return true;
  case etCircle: P = E.AsCircle().Center; return true;
  case etEllipse: P = E.AsEllipse().Center; return true;
  default: return false;
  }
}

} // namespace

bool TContourEditorAction::FindBindingPoint(const TPoint& Cur, double Distance, TVector3d& Pos,
                                            TBindPointType& PointType, TParamAnchor* Anchor)
{
  if (!FObject)
    return TBaseAction::FindBindingPoint(Cur, Distance, Pos, PointType, Anchor);
  const T2DPoint c = ScreenToContour(Cur.X, Cur.Y);
  const double mm = MMPerPixel();
  T2DPoint p = c;
  double d = mm * Distance;
  double distance = Distance;
  const bool inPlane = FindBindPoint2D(p, d, PointType);
  if (inPlane) {
    Pos = ContourToGlobal(p);
    // The model search settles ties within Eps by depth; a model point must be nearer
    // than that to replace the contour's.
    distance = PointDistance2D(p, c) / mm - 2 * Eps;
    if (Anchor)
      Anchor->Clear();
  }
  // A model point replaces the contour's only when it is nearer.
  TVector3d modelPos;
  TBindPointType modelType = PointType;
  const bool inModel = TBaseAction::FindBindingPoint(Cur, distance, modelPos, modelType, Anchor);
  if (inModel) {
    Pos = modelPos;
    PointType = modelType;
  }
  return inPlane || inModel;
}

bool TContourEditorAction::FindBindPoint2D(T2DPoint& P, double& Distance, TBindPointType& PointType)
{
  bool found = false;
  T2DPoint best = P;
  uint8_t kind = 0;
  T2DPoint point;
  if (FindContourBindPoint(*FContour, P, Distance, kind, BindFlags(Options()->BindingTypes()), point)) {
    best = point;
    PointType = kind == 0 ? bptEnd : kind == 1 ? bptMiddle : bptCenter;
    found = true;
  }
  // Each candidate replaces the best only when strictly nearer; Kind null keeps the
  // kind found so far.
  auto offer = [&](const T2DPoint& Q, const TBindPointType* Kind) {
    const double d = PointDistance2D(Q, P);
    if (d < Distance) {
      Distance = d;
      best = Q;
      if (Kind)
        PointType = *Kind;
      found = true;
    }
  };
  static constexpr TBindPointType endKind = bptEnd, crossingKind = bptIntersection;
  for (const T2DPoint& b : FBindPoints2D)
    offer(b, nullptr);
  for (const T2DPoint& o : FSrcOrthoPoints)
    offer(o, &endKind);
  // Crossings of the elements near the cursor: the contour's, the auxiliary lines and
  // the straight model edges around the cursor.
  const T2DPoint lo(P.x - Distance, P.y - Distance), hi(P.x + Distance, P.y + Distance);
  std::vector<const T2DElement*> near;
  auto collect = [&](auto& self, const T2DElemList& List) -> void {
    for (int i = 0; i < List.Count(); ++i) {
      const T2DElement* e = List[i];
      if (e && e->IsList())
        self(self, e->AsList());
      else if (e && Overlaps(*e, lo, hi))
        near.push_back(e);
    }
  };
  collect(collect, *FContour);
  collect(collect, *FAuxContour);
  T2DElemList modelLines;
  const double mm = MMPerPixel();
  if (mm > 0 && Model()) {
    std::vector<T3DEdge*> edges;
    const T2DPoint s = ContourToScreen(P);
    const TPoint cur{static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y))};
    // Every edge within the distance is listed whether or not it is seen; the
    // visibility rays only judge the nearest edge, which is not wanted here.
    DS()->FindEdgeList(Model(), cur, Distance / mm, &edges, [](T3DEdge*) { return true; }, false);
    for (T3DEdge* e : edges) {
      if (e->Count() != 2 || e->Owner() == FTempObject)
        continue;
      const TVector3d a = TransformPoint(e->GetGVertices(0), FInvObjMatrix);
      const TVector3d b = TransformPoint(e->GetGVertices(1), FInvObjMatrix);
      if (PointDistance2D(T2DPoint(a.x, a.y), T2DPoint(b.x, b.y)) > EpsSmall)
        modelLines.AddLine(T2DPoint(a.x, a.y), T2DPoint(b.x, b.y));
    }
  }
  collect(collect, modelLines);
  for (size_t i = 0; i < near.size(); ++i)
    for (size_t j = i + 1; j < near.size(); ++j) {
      T2DPoint q1, q2;
      int n = 0;
      try {
        n = near[i]->Intersect(*near[j], q1, q2);
      } catch (const E2DError&) {
        // A pair the intersection routine cannot handle offers no crossing.
        continue;
      }
      for (int k = 0; k < n && k < 2; ++k)
        offer(k == 0 ? q1 : q2, &crossingKind);
    }
  if (found)
    P = best;
  return found;
}

namespace {

// The nearest of the points offered to C, with no distance limit.
struct TNearestPoint {
  explicit TNearestPoint(const T2DPoint& AC) : C(AC) {}
  T2DPoint C;
  double Best = HugeValue;
  T2DPoint Point;
  bool Found = false;

  void Offer(const T2DPoint& P)
  {
    const double d = PointDistance2D(P, C);
    if (d < Best) {
      Best = d;
      Point = P;
      Found = true;
    }
  }
};

T2DPoint InPlane(const TVector3d& Global, const TMatrix4& InvObjMatrix)
{
  const TVector3d p = TransformPoint(Global, InvObjMatrix);
  return {p.x, p.y};
}

} // namespace

bool TContourEditorAction::FindPointOnEdge(const TVector3d& Src, TVector3d& Pos)
{
  if (!FObject)
    return TBaseAction::FindPointOnEdge(Src, Pos);
  TNearestPoint nearest{InPlane(Src, FInvObjMatrix)};
  TVector3d modelPos;
  if (TBaseAction::FindPointOnEdge(Src, modelPos))
    nearest.Offer(InPlane(modelPos, FInvObjMatrix));
  const T2DElemList* lists[] = {FContour.get(), FAuxContour.get()};
  for (const T2DElemList* list : lists)
    if (list->Count() > 0)
      nearest.Offer(list->ClosestPoint(nearest.C));
  if (nearest.Found)
    Pos = ContourToGlobal(nearest.Point);
  return nearest.Found;
}

bool TContourEditorAction::FindEdgeMiddle(const TPoint& Cur, TVector3d& Pos, TParamAnchor* Anchor)
{
  if (!FObject)
    return TBaseAction::FindEdgeMiddle(Cur, Pos, Anchor);
  TNearestPoint nearest{ScreenToContour(Cur.X, Cur.Y)};
  TVector3d modelPos;
  if (TBaseAction::FindEdgeMiddle(Cur, modelPos, Anchor))
    nearest.Offer(InPlane(modelPos, FInvObjMatrix));
  for (int i = 0; i < FContour->Count(); ++i) {
    T2DPoint m;
    if (const T2DElement* e = (*FContour)[i]; e && ElemMiddle(*e, m))
      nearest.Offer(m);
  }
  if (nearest.Found)
    Pos = ContourToGlobal(nearest.Point);
  return nearest.Found;
}

T2DPoint TContourEditorAction::CurPoint2D()
{
  const TVector3d g = TransformPoint(GetPos3(), FInvObjMatrix);
  const T2DPoint p(g.x, g.y);
  if (PointAvailable() || !Options()->OrthoEnabled() || (FSrcOrthoPoints.empty() && !FTempOrthoPointActive))
    return p;
  T2DPoint q = p;
  double bestH = Options()->OrthoAngle(), bestV = Options()->OrthoAngle();
  for (const T2DPoint& s : FSrcOrthoPoints)
    AlignToOrthoPoint(p, s, q, bestH, bestV);
  if (FTempOrthoPointActive) {
    const bool aligned = AlignToOrthoPoint(p, FTempOrthoPoint, q, bestH, bestV);
    if (aligned != FTempOrthoPointDraw) {
      FTempOrthoPointDraw = aligned;
      DS()->Repaint();
    }
    if (!aligned && PointDistance2D(p, FTempOrthoPoint) > 2 * Options()->CaptureDistance() * MMPerPixel())
      FTempOrthoPointActive = false;
  }
  return q;
}

bool TContourEditorAction::AlignToOrthoPoint(const T2DPoint& P, const T2DPoint& S, T2DPoint& Q, double& BestH,
                                             double& BestV)
{
  T2DPoint v(std::fabs(P.x - S.x), std::fabs(P.y - S.y));
  if (v.Length() <= Eps)
    return true;
  v.Normalize();
  bool aligned = false;
  const double h = std::acos(std::min(1.0, v.x));
  if (h < BestH) {
    Q.y = S.y;
    BestH = h;
    aligned = true;
  }
  const double w = std::acos(std::min(1.0, v.y));
  if (w < BestV) {
    Q.x = S.x;
    BestV = w;
    aligned = true;
  }
  return aligned;
}

void TContourEditorAction::BeginOrtho(const T2DPoint& Src)
{
  EndOrtho();
  AddOrthoPoint(Src);
}

void TContourEditorAction::AddOrthoPoint(const T2DPoint& P) { FSrcOrthoPoints.push_back(P); }

void TContourEditorAction::EndOrtho()
{
  FSrcOrthoPoints.clear();
  FTempOrthoPointActive = false;
  FTempOrthoPointDraw = false;
  DS()->Repaint();
}

void TContourEditorAction::ActivateTempOrthoPoint(const T2DPoint& P)
{
  FTempOrthoPoint = P;
  FTempOrthoPointActive = true;
  FTempOrthoPointDraw = false;
  DS()->Repaint();
}

T3DEdge* TContourEditorAction::FindEdge(const TPoint& CursorPos)
{
  if (!FObject || !FTempObject)
    return TBaseAction::FindEdge(CursorPos);
  T2DElement* e = FindCurElem();
  if (!e || !(e->IsLine() || e->IsArc() || e->IsCircle()))
    return TBaseAction::FindEdge(CursorPos);
  // The element as a temporary 3D edge, so that the base highlights it.
  T3DEdgeList* edges = FTempObject->Edges();
  edges->Clear();
  T3DEdge* edge = nullptr;
  if (e->IsLine()) {
    edge = edges->Add(std::make_unique<T3DEdge>(T3DEdge::e3tLine));
  } else {
    T3DCircleEdge* round = e->IsArc() ? edges->AddArc() : edges->AddCircle();
    const T2DPoint centre = e->IsArc() ? e->AsArc().Center : e->AsCircle().Center;
    round->SetCenter(TVector3d(centre.x, centre.y, 0));
    round->SetRadius(e->IsArc() ? e->AsArc().ArcRadius() : e->AsCircle().CirRadius);
    round->SetNormal(TVector3d(0, 0, 1));
    edge = round;
  }
  TVectorList points;
  e->Approximate(FTempObject->ObjectAccuracy(), points, 0);
  for (int i = 0; i < points.Count(); ++i)
    edge->AddVertex(points.GetItem(i));
  return edge;
}
