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
  for (const T2DPoint& b : FBindPoints2D) {
    const double d = PointDistance2D(b, P);
    if (d < Distance) {
      Distance = d;
      best = b;
      found = true;
    }
  }
  for (const T2DPoint& s : FSrcOrthoPoints) {
    const double d = PointDistance2D(s, P);
    if (d < Distance) {
      Distance = d;
      best = s;
      PointType = bptEnd;
      found = true;
    }
  }
  // Crossings of the elements near the cursor: the contour's, the auxiliary lines and
  // the straight model edges around the cursor.
  const T2DPoint lo(P.x - Distance, P.y - Distance), hi(P.x + Distance, P.y + Distance);
  std::vector<const T2DElement*> near;
  auto collect = [&](const T2DElemList& List) {
    for (int i = 0; i < List.Count(); ++i)
      if (const T2DElement* e = List[i]; e && Overlaps(*e, lo, hi))
        near.push_back(e);
  };
  collect(*FContour);
  collect(*FAuxContour);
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
  collect(modelLines);
  for (size_t i = 0; i < near.size(); ++i)
    for (size_t j = i + 1; j < near.size(); ++j) {
      T2DPoint q1, q2;
      const int n = near[i]->Intersect(*near[j], q1, q2);
      for (int k = 0; k < n && k < 2; ++k) {
        const T2DPoint& q = k == 0 ? q1 : q2;
        const double d = PointDistance2D(q, P);
        if (d < Distance) {
          Distance = d;
          best = q;
          PointType = bptIntersection;
          found = true;
        }
      }
    }
  if (found)
    P = best;
  return found;
}

bool TContourEditorAction::FindPointOnEdge(const TVector3d& Src, TVector3d& Pos)
{
  if (!FObject)
    return TBaseAction::FindPointOnEdge(Src, Pos);
  const TVector3d cs = TransformPoint(Src, FInvObjMatrix);
  const T2DPoint c(cs.x, cs.y);
  double best = HugeValue;
  T2DPoint bestPoint;
  bool found = false;
  TVector3d modelPos;
  if (TBaseAction::FindPointOnEdge(Src, modelPos)) {
    const TVector3d m = TransformPoint(modelPos, FInvObjMatrix);
    bestPoint = T2DPoint(m.x, m.y);
    best = PointDistance2D(bestPoint, c);
    found = true;
  }
  const T2DElemList* lists[] = {FContour.get(), FAuxContour.get()};
  for (const T2DElemList* list : lists) {
    if (list->Count() == 0)
      continue;
    const T2DPoint q = list->ClosestPoint(c);
    const double d = PointDistance2D(q, c);
    if (d < best) {
      best = d;
      bestPoint = q;
      found = true;
    }
  }
  if (found)
    Pos = ContourToGlobal(bestPoint);
  return found;
}

bool TContourEditorAction::FindEdgeMiddle(const TPoint& Cur, TVector3d& Pos, TParamAnchor* Anchor)
{
  if (!FObject)
    return TBaseAction::FindEdgeMiddle(Cur, Pos, Anchor);
  const T2DPoint c = ScreenToContour(Cur.X, Cur.Y);
  double best = HugeValue;
  T2DPoint bestPoint;
  bool found = false;
  TVector3d modelPos;
  if (TBaseAction::FindEdgeMiddle(Cur, modelPos, Anchor)) {
    const TVector3d m = TransformPoint(modelPos, FInvObjMatrix);
    bestPoint = T2DPoint(m.x, m.y);
    best = PointDistance2D(bestPoint, c);
    found = true;
  }
  for (int i = 0; i < FContour->Count(); ++i) {
    T2DPoint m;
    const T2DElement* e = (*FContour)[i];
    if (!e || !ElemMiddle(*e, m))
      continue;
    const double d = PointDistance2D(m, c);
    if (d < best) {
      best = d;
      bestPoint = m;
      found = true;
    }
  }
  if (found)
    Pos = ContourToGlobal(bestPoint);
  return found;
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
