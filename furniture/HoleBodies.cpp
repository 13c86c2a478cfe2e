/*
 * Shows one hole as a wireframe body that rays can hit, and works out the two side lines that
 * outline a round hole for a given camera. Shaped holes are handed to the inherited extrusion,
 * while round ones get two circles, a box and a cylinder test of their own. Build has to run
 * before Draw, because it reserves the two line edges that Draw fills from CalcHoleSilhouette for
 * the current view.
 */
#include "furniture/HoleBodies.h"

#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Renderer.h"

#include <cmath>

KD_OBJECT3D_CLASS_IMPL(TFastenerHole, TCustomExtrusionBody);
KD_OBJECT3D_CLASS_IMPL(THoleExtrusion, TCustomExtrusionBody);

TFastenerHole::TFastenerHole(const TObject3DInit& Init) : TCustomExtrusionBody(Init)
{
  FHole.SetDirection(ZAxis);
  FHole.SetRadius(5);
  FHole.SetDepth(10);
}

void TFastenerHole::Build()
{
  ClearTriLists();
  ClearBindings();
  FContour.Clear();
  if (FHole.Contour()) {
    SetThickness(FHole.Depth());
    FContour.Assign(*FHole.Contour());
    TCustomExtrusionBody::Build();
    return;
  }
  T3DEdgeList* edges = GetEdges();
  // Edges 0 and 1 start with zero length and are moved onto the silhouette by Draw, so they must
  // be added before the circles.
  edges->AddLine(ZeroVector, ZeroVector);
  edges->AddLine(ZeroVector, ZeroVector);
  for (double z : {0.0, FHole.Depth()}) {
    T3DCircleEdge* c = edges->AddCircle();
    c->SetCenter(TVector3d(0, 0, z));
    c->SetRadius(FHole.Radius());
    c->SetNormal(ZAxis);
    c->Approximate();
  }
  SizeChanged();
  TObject3D::Build();
}

void TFastenerHole::Draw(TRenderer* RD)
{
  if (RD->Mode() == rmFill) {
    return;
  }
  TCustomExtrusionBody::Draw(RD);
  if (!FHole.Contour()) {
    int count = 0;
    THoleSilhouette pts;
    CalcHoleSilhouette(RD, FHole, this, count, pts);
    T3DEdgeList* edges = GetEdges();
    // No side lines come back (count 0) when the view runs down the hole, and the edge check
    // covers the two indexes used below.
    if (count == 4 && edges->Count() > 1) {
      edges->GetEdge(0)->SetVertices(0, pts[0]);
      edges->GetEdge(0)->SetVertices(1, pts[1]);
      edges->GetEdge(1)->SetVertices(0, pts[2]);
      edges->GetEdge(1)->SetVertices(1, pts[3]);
    }
  }
  if (RD->Rendering()) {
    GetEdges()->DrawLines(RD);
    TVectorList origin;
    origin.Add(ZeroVector);
    RD->SetPointSize(5);
    RD->DrawPoints(&origin);
  }
}

bool TFastenerHole::CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  if (FHole.Contour()) {
    return TCustomExtrusionBody::CalculateGabarits(Min, Max, Mt);
  }
  // In the body's own coordinates the hole runs from z 0 to Depth: radius 5 and depth 10 give (-5,
  // -5, 0) to (5, 5, 10) before Mt is applied.
  const double r = FHole.Radius();
  Min = TVector3d(-r, -r, 0);
  Max = TVector3d(r, r, FHole.Depth());
  TransformGabaritsPerspective(Min, Max, Mt);
  return true;
}

bool TFastenerHole::CalculateSurroundGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  return CalculateGabarits(Min, Max, Mt);
}

void TFastenerHole::RayIntersect(TRayInfo* Ray)
{
  if (FHole.Contour()) {
    TCustomExtrusionBody::RayIntersect(Ray);
    return;
  }
  // Until Pop the ray is in this body's coordinates, which lets the cylinder stand on Z; Pop has
  // to run on a miss too.
  Ray->Push(this);
  double t = 0;
  if (Ray->CanIntersect(this) &&
      RayCylinderIntersect(Ray->Position(), Ray->Direction(), t, FHole.Radius(), 0, FHole.Depth()) &&
      t < Ray->Distance()) {
    Ray->SetDistance(t);
    Ray->SetObject3D(this);
    Ray->SetIntersected(true);
  }
  Ray->Pop();
}

void TFastenerHole::SaveToXBS(TXBSNode* Node)
{
  TCustomExtrusionBody::SaveToXBS(Node);
  FHole.SaveToXBS(Node);
}

void TFastenerHole::LoadFromXBS(TXBSNode* Node)
{
  TCustomExtrusionBody::LoadFromXBS(Node);
  FHole.LoadFromXBS(Node);
}

void TFastenerHole::SaveToXml(pugi::xml_node& Node)
{
  TCustomExtrusionBody::SaveToXml(Node);
  FHole.SaveToXml(Node);
}

void TFastenerHole::LoadFromXml(const pugi::xml_node& Node)
{
  TCustomExtrusionBody::LoadFromXml(Node);
  FHole.LoadFromXml(Node);
}

void CalcHoleSilhouette(bool Perspective, const TVector3d& ViewPos, const TVector3d& ViewDir, const THole& Hole,
                        TObject3D* Obj, int& Count, THoleSilhouette& Points)
{
  Count = 0;
  const double r = Hole.Radius();
  const double depth = Hole.Depth();
  const TMatrix4 inv = AffineMatrixInverse(Hole.TransformMatrix());
  if (Perspective) {
    const TVector3d e = TransformPoint(Obj ? Obj->GlobalToObject(ViewPos) : ViewPos, inv);
    const double a = std::hypot(e.x, e.y);
    // An eye within the radius of the axis has no tangents to the circle, and leaving here also
    // keeps r / a at 1 or below for acos.
    if (a < r) {
      return;
    }
    const double b = DirectionAngle2D(T2DPoint{0, 0}, T2DPoint{e.x, e.y});
    // The tangent points lie at this angle on either side of the direction to the eye: with r 5
    // and the eye 10 from the axis, r / a is 0.5 and the angle 60 degrees.
    const double c = std::acos(r / a);
    const TVector3d t1(r * std::cos(b + c), r * std::sin(b + c), 0);
    const TVector3d t2(r * std::cos(b - c), r * std::sin(b - c), 0);
    Points = {t1, TVector3d(t1.x, t1.y, depth), t2, TVector3d(t2.x, t2.y, depth)};
    Count = 4;
    return;
  }
  const TVector3d v = TransformDirection(Obj ? Obj->NGlobalToObject(ViewDir) : ViewDir, inv);
  if (std::fabs(v.x) < Eps && std::fabs(v.y) < Eps) {
    return;
  }
  // Parallel rays touch the cylinder at right angles to the view: v (1, 0, 0) with r 5 gives p (0,
  // -5, 0), and the second line is its mirror at (0, 5, 0).
  TVector3d p(v.y, -v.x, 0);
  p = VectorNormalized(p) * r;
  Points = {TVector3d(p.x, p.y, 0), TVector3d(p.x, p.y, depth), TVector3d(-p.x, -p.y, 0),
            TVector3d(-p.x, -p.y, depth)};
  Count = 4;
}

void CalcHoleSilhouette(TRenderer* RD, const THole& Hole, TObject3D* Obj, int& Count, THoleSilhouette& Points)
{
  const bool persp = RD->Camera() && RD->Camera()->Perspective();
  CalcHoleSilhouette(persp, RD->ViewPos(), RD->ViewDir(), Hole, Obj, Count, Points);
}
