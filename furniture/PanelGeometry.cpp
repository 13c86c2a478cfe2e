// The panel's geometry queries that look at the model around it (which face the camera
// sees, whether an edge is free), its coordinate helpers including the flat and the bent
// form of a bent panel, and mirroring.
#include "furniture/FurnPanel.h"

#include "geometry/Geometry2D.h"
#include "geometry/Transform2D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/RayInfo.h"

#include <cmath>
#include <numbers>

namespace {

// How far inside the faces the edge probes run, clear of the facings' glue lines.
constexpr double ProbeInset = 1.55;
// The ray tag of edge probes, so that kinds of objects can tell them from picking.
constexpr int32_t ButtProbeTag = 2;

TCamera3D& CameraOf(const TObject3D& Obj)
{
  TCamera3D* camera = Obj.DS() ? Obj.DS()->Camera() : nullptr;
  if (!camera) {
    throw E3DError("The panel's designer has no camera");
  }
  return *camera;
}

// The angle of travel from the arc's start to P, in the arc's own direction.
double ArcSweepTo(const T2DArc& Arc, const T2DPoint& P)
{
  double a = Arc.ArcDir ? DirectionAngle2D(Arc.Center, P) - Arc.Pos1Angle()
                        : Arc.Pos1Angle() - DirectionAngle2D(Arc.Center, P);
  const double full = 2 * std::numbers::pi;
  a = std::fmod(a, full);
  if (a < 0) {
    a += full;
  }
  return a;
}

} // namespace

// ---- orientation and visibility -------------------------------------------------------

TFurnTextureOrientation TFurnPanel::CalcOrientation(TFurnTextureOrientation Orient)
{
  if (Orient != ftoHorizontal && Orient != ftoVertical) {
    return Orient;
  }
  const TVector3d x = NObjectToGlobal(XAxis);
  const TVector3d y = NObjectToGlobal(YAxis);
  if (std::fabs(x.y) >= EpsSmall && std::fabs(y.y) < EpsSmall) {
    return Orient == ftoHorizontal ? ftoVertical : ftoHorizontal;
  }
  return Orient;
}

TFurnPanelFaceType TFurnPanel::FindVisibleFace()
{
  const TVector3d v = NGlobalToObject(CameraOf(*this).ViewDirection());
  double c = v.x;
  if (std::fabs(v.z) >= 0.001) {
    c = v.z;
  } else if (std::fabs(v.y) >= 0.001) {
    c = v.y;
  }
  // Looking along a positive axis means looking at the back face.
  return c > 0 ? fpfBack : fpfFront;
}

bool TFurnPanel::IsButtVisible(int ElemIndex, double MaxDistance)
{
  const T2DElement* elem = FindOrderedElem(ElemIndex);
  if (!elem) {
    return false;
  }
  TRayInfo ray;
  ray.SetTag(ButtProbeTag);
  ray.SetExcludedObject(this);
  ray.SetFindFirstIntersection(true);
  TRayInfo check;
  TModel3D* model = DS() ? DS()->Model() : nullptr;

  // The check ray comes from outside the edge towards it and must meet the panel itself:
  // a free ray from a spot where the panel has no side proves nothing.
  auto confirmed = [&](const TVector3d& P, const TVector3d& N) {
    check.SetPosition(P + N);
    check.SetDirection(-N);
    check.SetDistance(2);
    check.Start();
    for (int i = 0; i < TriListsCount(); ++i) {
      GetTriList(i)->RayIntersect(&check);
    }
    return check.Intersected() && check.Object3D() == this;
  };
  // Free when nothing in the model lies within MaxDistance in front of P.
  auto rayFree = [&](const TVector3d& P, const TVector3d& N, const TVector3d& Dir) {
    if (!model) {
      return true;
    }
    ray.SetPosition(ObjectToGlobal(P) - Dir);
    ray.SetDirection(Dir);
    ray.SetDistance(MaxDistance + 1);
    ray.Start();
    model->RayIntersect(&ray);
    return !ray.Intersected() && confirmed(P, N);
  };
  auto covered = [&](double S, bool Middle) {
    T2DPoint pt, nm;
    if (!elem->PointOn(S, pt) || !elem->NormalOn(S, nm)) {
      return false;
    }
    TVector3d p(pt.x, pt.y, FLowZ + ProbeInset);
    TVector3d n(nm.x, nm.y, 0);
    if (FBent) {
      BentVNTransform(p, n, true);
    }
    if (MaxDistance <= 0) {
      TCamera3D& camera = CameraOf(*this);
      bool facing;
      if (camera.Perspective()) {
        const TVector3d eye = GlobalToObject(camera.ViewPosition());
        facing = (eye - p) * n > 0.001;
      } else {
        facing = NObjectToGlobal(n) * camera.ViewDirection() < -0.001;
      }
      return !facing || !DS()->IsPointVisible(ObjectToGlobal(p), true);
    }
    TVector3d dir = NObjectToGlobal(n);
    dir.Normalize();
    if (rayFree(p, n, dir)) {
      return false;
    }
    const TVector3d top(pt.x, pt.y, FHighZ - ProbeInset);
    if (rayFree(top, n, dir)) {
      return false;
    }
    if (!Middle) {
      return true;
    }
    TVector3d mid(pt.x, pt.y, GetMiddleZ());
    if (FBent) {
      TVector3d unused;
      BentVNTransform(mid, unused, false);
    }
    return !rayFree(mid, n, dir);
  };

  const double length = elem->ObjLength();
  const double t = length > EpsSmall ? ProbeInset / length : 0.5;
  return !(covered(t, false) && covered(1 - t, false) && covered(0.5, true));
}

// ---- coordinates ------------------------------------------------------------------------

TVector3d TFurnPanel::V3DGlobalToObject(const TVector3d& V)
{
  TVector3d r = GlobalToObject(V);
  if (!FBent || !FBentContour || FBentContour->Count() == 0) {
    return r;
  }
  const T2DPoint q(r.x, r.z);
  const T2DPoint c = FBentContour->ClosestPoint(q);
  // From the same origin as the bending, so that unrolling a bent point gives its flat x
  // back also when bands move the prepared outline.
  GetIsContourRectangle();
  double x = FRectPos.x;
  for (int i = 0; i < FBentContour->Count(); ++i) {
    const T2DElement& e = *(*FBentContour)[i];
    if (PointDistance2D(e.ClosestPoint(c), c) > 0.001) {
      x += e.ObjLength();
      continue;
    }
    T2DPoint dir{0, 0};
    if (e.IsLine()) {
      const T2DLine& line = e.AsLine();
      x += PointDistance2D(line.Pos1, c);
      dir = line.Pos2 - line.Pos1;
    } else if (e.IsArc()) {
      const T2DArc& arc = e.AsArc();
      x += arc.ArcRadius() * ArcSweepTo(arc, c);
      const T2DPoint radius = c - arc.Center;
      dir = arc.ArcDir ? T2DPoint{-radius.y, radius.x} : T2DPoint{radius.y, -radius.x};
    }
    double z = PointDistance2D(q, c);
    if (CrossProduct2D(dir, q - c) < 0) {
      z = -z;
    }
    return TVector3d(x, r.y, z);
  }
  return TVector3d(x, r.y, r.z);
}

T2DPoint TFurnPanel::P2DGlobalToObject(const TVector3d& V)
{
  const TVector3d r = V3DGlobalToObject(V);
  return T2DPoint(r.x, r.y);
}

TVector3d TFurnPanel::V3DObjectToGlobal(const TVector3d& V)
{
  return ObjectToGlobal(FBent ? BendVertex(V) : V);
}

TVector3d TFurnPanel::P2DObjectToGlobal(const T2DPoint& P, double ZPos)
{
  return V3DObjectToGlobal(TVector3d(P.x, P.y, ZPos));
}

void TFurnPanel::BentVNTransform(TVector3d& P, TVector3d& N, bool CalcNormal)
{
  if (!FBentContour || FBentContour->Count() == 0) {
    return;
  }
  // Flat x is measured from the left edge of the stored outline, as the unrolling does.
  GetIsContourRectangle();
  const double x = P.x - FRectPos.x;
  P.x = x;
  // The element by length; beyond both ends the first or the last one goes on.
  const T2DElemList& line = *FBentContour;
  const T2DElement* elem = nullptr;
  double a = 0;
  double start = 0;
  for (int i = 0; i < line.Count(); ++i) {
    const double len = line[i]->ObjLength();
    if (start - 1e-10 < x && x < start + len + 0.001) {
      elem = line[i];
      a = start;
      break;
    }
    start += len;
  }
  if (!elem) {
    if (x < 0) {
      elem = line[0];
      a = 0;
    } else {
      elem = line[line.Count() - 1];
      a = start - elem->ObjLength();
    }
  }
  const double d = x - a;
  double theta = 0;
  double sinT = 0, cosT = 1;
  if (elem->IsLine()) {
    const T2DLine& l = elem->AsLine();
    const double len = l.ObjLength();
    const double alpha = l.LineAngle();
    const T2DPoint on = len > 0 ? l.Pos1 + (l.Pos2 - l.Pos1) * (d / len) : l.Pos1;
    const T2DPoint bent = on + VectorFromAngle2D(P.z, alpha + std::numbers::pi / 2);
    P.x = bent.x;
    P.z = bent.y;
    theta = alpha;
    sinT = std::sin(theta);
    cosT = std::cos(theta);
  } else if (elem->IsArc()) {
    const T2DArc& arc = elem->AsArc();
    const double r = arc.ArcRadius();
    const double phi = d / r;
    const double e = arc.ArcDir ? arc.Pos1Angle() + phi : arc.Pos1Angle() - phi;
    const double dist = arc.ArcDir ? r - P.z : r + P.z;
    P.x = arc.Center.x + dist * std::cos(e);
    P.z = arc.Center.y + dist * std::sin(e);
    theta = e + std::numbers::pi / 2;
    sinT = std::sin(theta);
    cosT = std::cos(theta);
    if (!arc.ArcDir) {
      sinT = -sinT;
      cosT = -cosT;
    }
  } else {
    return;
  }
  if (CalcNormal) {
    const double nx = N.x;
    const double nz = N.z;
    N.x = cosT * nx - sinT * nz;
    N.z = cosT * nz + sinT * nx;
  }
}

// ---- mirroring --------------------------------------------------------------------------

void TFurnPanel::SymmetryOY()
{
  T2DTransform tr;
  tr.Scale(-1, 1);
  if (FBentContour) {
    FBentContour->Transform(tr);
    FBentContour->InvertDirection();
  }
  T2DElemList mirrored;
  mirrored.Assign(FContour);
  mirrored.Transform(tr);
  SetContour(mirrored);
  for (int i = 0; i < FCuts.Count(); ++i) {
    TFurnCut* cut = FCuts.Cuts(i);
    // A plank-end cut still bound to its element follows the mirrored element itself.
    if (cut->IndexOfPanelElem >= 0 && cut->CutType == fctPlankEnd) {
      continue;
    }
    cut->Trajectory().Transform(tr);
    cut->Contour().Transform(tr);
  }
}

void TFurnPanel::SymmetryXY(double z)
{
  T2DTransform tr;
  tr.Translate(0, z);
  tr.Scale(1, -1);
  tr.Translate(0, -z);
  for (int i = 0; i < FCuts.Count(); ++i) {
    FCuts.Cuts(i)->Contour().Transform(tr);
  }
  for (int i = 0; i < FPlastics.Count(); ++i) {
    TFurnPlastic* facing = FPlastics.Plastics(i);
    facing->Side = facing->Side != fpfFront ? fpfFront : fpfBack;
  }
  // Band sections hold the height on y like cut profiles; a profile left as it was
  // would stay on the face it had before the mirror.
  for (int i = 0; i < FButts.Count(); ++i) {
    TFurnButt* butt = FButts.Butts(i);
    if (butt->CutAssigned()) {
      butt->GetCut()->Contour().Transform(tr);
    }
    if (butt->Profile()) {
      butt->Profile()->Transform(tr);
    }
  }
}
