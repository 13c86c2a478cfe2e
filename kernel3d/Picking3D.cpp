// Conversions between model coordinates and window pixels of the active camera, the
// eye ray through a pixel, what lies under the cursor and where the cursor meets planes
// and lines in space.
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/RayInfo.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/TriMesh.h"

#include <cmath>

namespace {

// With the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

TVector3d UnitAxis(int Axis, double Sign)
{
  TVector3d v;
  switch (Axis) {
    case 0: v.x = Sign; break;
    case 1: v.y = Sign; break;
    case 2: v.z = Sign; break;
    default: throw E3DError("Invalid direction");
  }
  return v;
}

double Component(const TVector3d& v, int Axis) { return Axis == 0 ? v.x : (Axis == 1 ? v.y : v.z); }

// The global axis nearest to a screen direction, with the direction's sign.
TVector3d ObservedAxis(const TVector3d& v)
{
  const int axis = DominantAxis(v);
  // A component of exactly 0 counts as negative here and in OpposedAxis, so the two give opposite
  // vectors for every input.
  return UnitAxis(axis, Component(v, axis) <= 0 ? -1 : 1);
}

// The same axis pointing against the direction's sign.
TVector3d OpposedAxis(const TVector3d& v)
{
  const int axis = DominantAxis(v);
  return UnitAxis(axis, Component(v, axis) <= 0 ? 1 : -1);
}

// Depth-first search of the nearest front-facing triangle of the meshes under List.
void NearestFrontFace(T3DObjectList* List, const TVector3d& RayPos, const TVector3d& RayDir, double& T,
                      TVector3d& Normal, bool& Found)
{
  for (int i = 0; i < List->Count(); ++i) {
    TObject3D* obj = List->GetObjectByIndex(i);
    // A list that fails this test is skipped with everything below it, since the recursion comes
    // later.
    if (!obj->Visible() || obj->RayTraced() != 1) {
      continue;
    }
    if (obj->IsList()) {
      NearestFrontFace(obj->AsList(), RayPos, RayDir, T, Normal, Found);
      continue;
    }
    if (!obj->Is<TSolidBody>()) {
      continue;
    }
    TTriMesh* mesh = obj->AsMesh();
    // The recursion hands the ray down in global coordinates, so each mesh undoes its whole global
    // matrix at once and no frame has to be restored afterwards.
    const TMatrix4 global = mesh->GlobalMatrix();
    const TMatrix4 inv = AffineMatrixInverse(global);
    const TVector3d pos = TransformPoint(RayPos, inv);
    const TVector3d dir = TransformDirection(RayDir, inv);
    const TVector3d w = pos - mesh->GCenter();
    const double r = mesh->SphereRad();
    const double b = 2 * (w * dir);
    // A negative discriminant means the line misses the bounding sphere. For w = (0, 2, -5),
    // direction (0, 0, 1) and radius 1, b is -10 and 100 - 4 * (29 - 1) = -12, so the mesh is
    // skipped. The formula needs a direction of unit length, and it tests the whole line, so a
    // sphere behind the start still passes.
    if (b * b - 4 * (w * w - r * r) < 0) {
      continue;
    }
    for (int l = 0; l < mesh->TriListsCount(); ++l) {
      const TTriangleList* list = mesh->GetTriList(l);
      for (int k = 0; k < list->Count(); ++k) {
        const T3DTriangle* tri = list->GetTriangle(k);
        if (tri->Normal * dir >= 0) {
          continue;
        }
        // T is both the limit and the result: it carries the nearest distance from mesh to mesh,
        // so a later triangle replaces Normal only by passing the test against it.
        if (RayTriangleIntersect(pos, dir, tri->Vertex1, tri->Vertex2, tri->Vertex3, T)) {
          Normal = TransformDirection(tri->Normal, global);
          Found = true;
        }
      }
    }
  }
}

}  // namespace

// ---- model to window ----

TPoint TDesigner3D::ModelCoordToScreen(const TVector3d& Pos) const
{
  const T2DPoint p = ModelToScreen(Pos);
  return {RoundEven(p.x), RoundEven(p.y)};
}

// The unnamed last parameter only selects this overload, which keeps the fractions of a pixel that
// the other one rounds away.
TVector2f TDesigner3D::ModelCoordToScreen(const TVector3d& Pos, uint8_t /*xz*/) const
{
  const T2DPoint p = ModelToScreen(Pos);
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

double TDesigner3D::GetPointPerspCorrection(const TVector3d& Pos) const
{
  return TransformPointW(Pos, Camera()->TransformMatrix());
}

void TDesigner3D::CalcScreenGabarits(TVector3d& Min, TVector3d& Max) const
{
  FModel->CalculateGabarits(Min, Max, Camera()->TransformMatrix());
}

void TDesigner3D::CalculateGabaritsInPixels(TPoint& Min, TPoint& Max) const
{
  TVector3d lo, hi;
  CalcScreenGabarits(lo, hi);
  // The bounds run from -1 to 1 across the window, with y upwards while pixel rows count
  // downwards, so the low y gives Max.Y. In a window 600 high, lo.y = -0.5 gives row 450 and hi.y
  // = 0.5 gives row 150.
  Min.X = RoundEven((lo.x + 1) * FWidth / 2);
  Max.Y = RoundEven((1 - lo.y) * FHeight / 2);
  Max.X = RoundEven((hi.x + 1) * FWidth / 2);
  Min.Y = RoundEven((1 - hi.y) * FHeight / 2);
}

double TDesigner3D::PointToEdgeDistance(const TPoint& Point, const T3DEdge* Edge) const
{
  // One vertex makes no segment; the huge distance lets such an edge lose any search for the
  // nearest.
  if (Edge->Count() < 2) {
    return HugeValue;
  }
  const T2DPoint c(Point.X, Point.Y);
  double best = HugeValue;
  T2DPoint prev = ModelToScreen(Edge->GetGVertices(0));
  for (int i = 1; i < Edge->Count(); ++i) {
    const T2DPoint cur = ModelToScreen(Edge->GetGVertices(i));
    best = std::min(best, DistanceToSegment2D(c, prev, cur));
    prev = cur;
  }
  return best;
}

double TDesigner3D::MillimetersInPixel() const
{
  // The scale is measured at the depth of the rotation centre, between two neighbouring pixels in
  // the middle of the window. Under perspective it does not hold for other depths.
  const TVector3d c = Camera()->RotCenter();
  const TVector3d a = Get3dPointOnPlane(FWidth / 2, FHeight / 2, c);
  const TVector3d b = Get3dPointOnPlane(FWidth / 2 + 1, FHeight / 2, c);
  return (a - b).Length();
}

// ---- window to model ----

TRayInfo* TDesigner3D::GetHitInfo(int x, int y) const { return FModel->RayModelIntersect(x, y); }

bool TDesigner3D::Get3DPoint(int x, int y, TVector3d& Pos) const
{
  TRayInfo* ray = GetHitInfo(x, y);
  if (!ray->Intersected()) {
    return false;
  }
  Pos = ray->InterPos();
  return true;
}

bool TDesigner3D::GetPointInfo(int x, int y, TVector3d& Pos, TObject3D*& Obj, TMaterial*& Mt) const
{
  TRayInfo* ray = GetHitInfo(x, y);
  // The outputs are filled on a miss too, when Pos is merely the point at the ray's current
  // distance, so callers must look at the result first.
  Pos = ray->InterPos();
  Obj = ray->Object3D();
  Mt = ray->Material();
  return ray->Intersected();
}

bool TDesigner3D::Get3DObjectAndPosition(int x, int y, TObject3D*& Obj, TVector3d& Pos) const
{
  TMaterial* mt = nullptr;
  return GetPointInfo(x, y, Pos, Obj, mt);
}

TObject3D* TDesigner3D::Get3DObject(int x, int y) const
{
  TRayInfo* ray = GetHitInfo(x, y);
  return ray->Intersected() ? ray->Object3D() : nullptr;
}

bool TDesigner3D::Get3DNormal(double xp, double yp, TVector3d& Normal) const
{
  TVector3d pos, dir;
  GetRayFromPoint(xp, yp, pos, dir);
  // The starting value limits the search: a face farther away than this is not found. Normal keeps
  // the caller's value when nothing is hit.
  double t = (Camera()->PerspAspect() + 1) * FModel->SphereRad();
  bool found = false;
  NearestFrontFace(FModel.get(), pos, dir, t, Normal, found);
  return found;
}

bool TDesigner3D::IsPointVisible(const TVector3d& P, bool IgnoreDrawMode) const
{
  if (!IgnoreDrawMode) {
    const TModelDrawMode mode = DrawMode();
    if (mode == dmLines || mode == dmVisibleAndHideLine) {
      return true;
    }
  }
  TCamera3D* camera = Camera();
  TVector3d start, dir;
  double length;
  if (camera->Perspective()) {
    start = camera->ViewPosition();
    dir = P - start;
    // Stopping 0.1 short of P keeps the surface P lies on from covering it. The length must be
    // taken before Normalize, which makes it 1.
    length = dir.Length() - 0.1;
    dir.Normalize();
  } else {
    dir = camera->ViewDirection();
    length = 2 * FModel->SphereRad();
    // Without perspective there is no eye point, so the ray starts far enough back to clear the
    // model's bounding sphere when P is inside it. With radius 50 it starts 100.1 before P and
    // runs 100, again ending 0.1 short.
    start = P - dir * (length + 0.1);
  }
  return !FModel->RayModelIntersect(start, dir, length, true)->Intersected();
}

TLightSource* TDesigner3D::GetLightAtPos(int x, int y, bool& Target) const
{
  if (!FLightList->EnableLighting()) {
    return nullptr;
  }
  const T2DPoint c(x, y);
  auto near = [&](const TVector3d& g) {
    const T2DPoint s = ModelToScreen(g);
    return std::hypot(s.x - c.x, s.y - c.y) < 5;
  };
  // Walking backwards lets the later light win where several overlap. Within one light the origin
  // is tried before the spot's target, and Target is left untouched when no light is near.
  for (int i = FLightList->Count() - 1; i >= 0; --i) {
    TLightSource* light = FLightList->GetLight(i);
    const TVector3d origin = light->ObjectToGlobal(ZeroVector);
    if (near(origin)) {
      Target = false;
      return light;
    }
    if (light->LightStyle() == lsSpot && near(origin + light->Direction())) {
      Target = true;
      return light;
    }
  }
  return nullptr;
}

TVector3d TDesigner3D::Get3dPointOnPlane(int x, int y, const TVector3d& Pos) const
{
  TVector3d pos, dir;
  GetRayFromPoint(x, y, pos, dir);
  // This is the point of the ray nearest to Pos: the plane stands at right angles to this pixel's
  // own ray, which under perspective differs from the view direction. The projection relies on dir
  // having unit length.
  return pos + dir * ((Pos - pos) * dir);
}

TVector3d TDesigner3D::Get3dPointOnPlaneXZ(int x, int y, const TVector3d& Pos) const
{
  TVector3d pos, dir;
  GetRayFromPoint(x, y, pos, dir);
  // A ray running along the plane has no usable crossing and the division would blow up, so the
  // caller's own point comes back.
  if (std::fabs(dir.y) < Eps) {
    return Pos;
  }
  return pos + dir * ((Pos.y - pos.y) / dir.y);
}

TVector3d TDesigner3D::Get3dPointOnCustomPlane(int x, int y, const TPlane& Plane, const TVector3d& Pos) const
{
  TVector3d pos, dir;
  GetRayFromPoint(x, y, pos, dir);
  const double a = Plane.N * dir;
  if (std::fabs(a) < Eps) {
    return Pos;
  }
  // Putting the ray into N * p + d = 0 gives the parameter. With N = (0, 0, 1), d = -5, a start at
  // z = 25 and dir = (0, 0, -1), a is -1 and the parameter 20, which lands on z = 5.
  return pos + dir * (-(Plane.d + Plane.N * pos) / a);
}

TVector3d TDesigner3D::Get3dPointOnNearestPlane(int x, int y, const TVector3d& PlanePos) const
{
  return Get3dPointOnCustomPlane(x, y, PlaneByNormalAndPoint(ObservedDir(), PlanePos), PlanePos);
}

double TDesigner3D::Get3dPointOnLine(int x, int y, const TVector3d& LineStart, const TVector3d& LineDir) const
{
  const TVector3d v = Camera()->ViewDirection();
  // A line seen end on gives no stable position, so the result is 0, which the overload returning
  // a point turns into LineStart. Both directions must be of unit length for this test.
  if (1 - std::fabs(v * LineDir) <= Eps) {
    return 0;
  }
  // The double cross product leaves the part of the view direction at right angles to the line.
  // The plane therefore contains the line and faces the viewer as squarely as it can.
  const TVector3d n = LineDir / (v / LineDir);
  const TVector3d q = Get3dPointOnCustomPlane(x, y, PlaneByNormalAndPoint(n, LineStart), LineStart);
  return LineProjectionParam3D(q, LineStart, LineDir);
}

TVector3d TDesigner3D::Get3dPointOnLine(int x, int y, const TVector3d& LineStart, const TVector3d& LineDir,
                                        uint8_t /*Dummy*/) const
{
  return LineStart + LineDir * Get3dPointOnLine(x, y, LineStart, LineDir);
}

// ---- screen directions as global axes ----

TVector3d TDesigner3D::ObservedDir() const { return ObservedAxis(Camera()->ViewDirection()); }
TVector3d TDesigner3D::ObservedUpDir() const { return ObservedAxis(Camera()->UpDirection()); }
TVector3d TDesigner3D::ObservedRightDir() const { return ObservedAxis(Camera()->RightDirection()); }

void TDesigner3D::FindObservedPlane(int& XAxis, int& YAxis, int& ZAxis) const
{
  XAxis = DominantAxis(Camera()->RightDirection());
  YAxis = DominantAxis(Camera()->UpDirection());
  // In a tilted view right and up can share a dominant axis; the next one, wrapping from 2 to 0,
  // then serves as depth. Otherwise depth is the axis left over: 0 and 2 give 1.
  if (XAxis == YAxis) {
    ZAxis = (XAxis + 1) % 3;
  } else if (XAxis != 0 && YAxis != 0) {
    ZAxis = 0;
  } else if (XAxis == 1 || YAxis == 1) {
    ZAxis = 2;
  } else {
    ZAxis = 1;
  }
}

void TDesigner3D::FindObservedVectors(TVector3d& XAxis, TVector3d& YAxis, TVector3d& ZAxis) const
{
  XAxis = OpposedAxis(Camera()->RightDirection());
  YAxis = OpposedAxis(Camera()->UpDirection());
  // Opposing the view direction makes this axis point towards the viewer.
  ZAxis = OpposedAxis(Camera()->ViewDirection());
}
