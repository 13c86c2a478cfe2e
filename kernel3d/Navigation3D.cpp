// Moving through a 3D view: turning, zooming about the cursor, rubber-band zoom, the
// standard views, fitting the model, walking through the scene and animated changes
// between two camera states.
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Viewport3D.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace {

constexpr double DegToRad = std::numbers::pi / 180;
constexpr double RadToDeg = 180 / std::numbers::pi;
// Eye distance, in rotation-sphere radii, that stands in for a parallel projection
// while an animation passes between perspective and parallel.
constexpr double FarPerspAspect = 25;

// Nearest multiple of 90 degrees: 100 gives 90 and -50 gives -90. In the default rounding mode a
// tie goes to the even count of turns, so 45 gives 0 and 135 gives 180.
double QuarterTurns(double Angle) { return 90 * std::nearbyint(Angle / 90); }

}  // namespace

// ---- designer ----

uint32_t TDesigner3D::TickCount() const
{
  // A clock that has been set takes precedence over the system one, so animation timing can be
  // driven from outside.
  if (FTickClock) {
    return FTickClock();
  }
  using namespace std::chrono;
  // The cast keeps the low 32 bits, so the count wraps after about 49.7 days. Callers should use
  // only differences of two unsigned counts, which stay right across one wrap.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TDesigner3D::ViewAll(int Offset, bool Selection)
{
  // A copy: fitting must not be disturbed by a viewport list that changes meanwhile.
  const std::vector<TViewport3D*> views = FViewPorts;
  for (TViewport3D* view : views) {
    view->ViewAll(Offset, Selection);
  }
}

void TDesigner3D::RotateTo(double FiDX, double FiDY)
{
  TCamera3D* camera = Camera();
  // The arguments are increments in degrees on top of the current angles, not target angles.
  camera->SetAngleX(camera->AngleX() + FiDX);
  camera->SetAngleY(camera->AngleY() + FiDY);
}

void TDesigner3D::MoveTo(double x, double y)
{
  TCamera3D* camera = Camera();
  // Unlike RotateTo, this sets absolute offsets, which replace the current ones.
  camera->SetMoveX(x);
  camera->SetMoveY(y);
  UpdateCameras();
}

void TDesigner3D::SetScaleFromPoint(double NewScale, const TPoint& MousePos)
{
  Camera()->SetScaleFromPoint(NewScale, MousePos);
}

bool TDesigner3D::ViewRect(int x1, int y1, int x2, int y2)
{
  // A rectangle without width or height is refused before the camera is touched; false tells the
  // caller that nothing was zoomed.
  if (x1 == x2 || y1 == y2) {
    return false;
  }
  if (x1 > x2) {
    std::swap(x1, x2);
  }
  if (y1 > y2) {
    std::swap(y1, y2);
  }
  TCamera3D* camera = Camera();
  // The settings up to EndAnimate only define the target state; EndAnimate goes back to the saved
  // one and plays the change. The catch block ends the animation too, because an unbalanced count
  // would keep later changes from being animated.
  camera->BeginAnimate();
  try {
    const double w = FWidth;
    const double h = FHeight;
    // Brings the centre of the rectangle to the window centre. In a window 800 wide, x from 100 to
    // 300 gives (400 - 800) / 2 = -200, so MoveX grows by 200. The vertical sign is opposite
    // because window y runs down while MoveY runs up.
    camera->SetMoveX(camera->MoveX() - (x1 + x2 - w) / 2);
    camera->SetMoveY(camera->MoveY() + (y1 + y2 - h) / 2);
    // The larger share decides, so the whole rectangle stays in view. With 200 of 800 across and
    // 300 of 600 down, part is 0.5 and the scale doubles.
    const double part = std::max((x2 - x1) / w, (y2 - y1) / h);
    camera->SetScaleFromPoint(camera->Scale() / part, TPoint{FWidth / 2, FHeight / 2});
  } catch (...) {
    camera->EndAnimate();
    throw;
  }
  camera->EndAnimate();
  return true;
}

namespace {

// The walking direction on the floor: the view's heading without its tilt.
TVector3d FloorDirection(double AngleY, const TVector3d& Start)
{
  // Only the heading goes into the matrix, so walking keeps its height and its speed however far
  // the view is tilted. Val is then the distance walked, and a negative one walks the opposite
  // way.
  TMatrix3D m;
  m.RotateY(-AngleY * DegToRad);
  TVector3d v = m.TransformVector(Start);
  v.y = 0;
  v.Normalize();
  return v;
}

}  // namespace

void TDesigner3D::TranslatePosition(double Val)
{
  TCamera3D* camera = Camera();
  camera->SetNavigationPosition(camera->NavigationPosition() + FloorDirection(camera->AngleY(), ZAxis) * Val);
}

void TDesigner3D::TranslateSide(double Val)
{
  TCamera3D* camera = Camera();
  camera->SetNavigationPosition(camera->NavigationPosition() + FloorDirection(camera->AngleY(), XAxis) * Val);
}

void TDesigner3D::TranslateHeight(double Val)
{
  TCamera3D* camera = Camera();
  // Height is changed along the global Y axis, whatever the view angles are.
  camera->SetNavigationPosition(camera->NavigationPosition() + TVector3d(0, Val, 0));
}

// ---- viewport ----

void TViewport3D::ViewAll(int Offset, const TList3D* Objects)
{
  if (WWidth() == 0 || WHeight() == 0) {
    return;
  }
  TCamera3D* camera = FCamera.get();
  // The fitting below measures the box in window coordinates at scale 1 with no offset. With the
  // old values left in, the new scale and offsets would be computed on top of them.
  camera->SetScale(1);
  camera->SetMoveX(0);
  camera->SetMoveY(0);
  // A positive Offset is the same margin on all four sides; zero or less selects the viewport's
  // own margins.
  const TRect margins = Offset <= 0 ? FViewOffset : TRect{Offset, Offset, Offset, Offset};
  TModel3D* model = FDS->Model();
  if (camera->Navigation()) {
    TVector3d d = ZAxis;
    RotateVectorAroundAxis(d, XAxis, -camera->AngleX() * DegToRad);
    RotateVectorAroundAxis(d, YAxis, -camera->AngleY() * DegToRad);
    // Sets the eye back from the model centre far enough for the bounding sphere's radius to fill
    // half the view angle: radius 10 at 90 degrees gives 10 / tan(45) = 10. Objects and margins
    // play no part in this mode.
    const double t = model->SphereRad() / std::tan(camera->NavigationAngleOfView() / 2 * DegToRad);
    camera->SetNavigationPosition(model->GCenter() + d * t);
  } else {
    TVector3d lo, hi;
    const TMatrix4 window = camera->WindowTransformMatrix();
    bool found = Objects && Objects->CalcGabarit(lo, hi, window);
    // Without a list, or when the list yields no box, the visible objects of the model are fitted
    // instead.
    if (!found) {
      found = model->CalculateGabaritsVisibleObjects(lo, hi, window);
    }
    if (found) {
      // Both extents are divisors below, so a box that is flat in the window cannot be fitted.
      if (std::fabs(hi.x - lo.x) < Eps || std::fabs(hi.y - lo.y) < Eps) {
        return;
      }
      const double availX = WWidth() - margins.Left - margins.Right;
      const double availY = WHeight() - margins.Top - margins.Bottom;
      // Margins that use up the viewport give the factor 1 instead of a zero or negative scale.
      // Otherwise the smaller factor wins: a box of 400 by 100 in a free area of 800 by 600 gives
      // 2 and 6, so 2 is used.
      const double sx = availX > 0 ? availX / (hi.x - lo.x) : 1;
      const double sy = availY > 0 ? availY / (hi.y - lo.y) : 1;
      camera->SetScale(std::min(sx, sy));
      // Read back from the camera so that the offsets below match the scale it really holds.
      const double scale = camera->Scale();
      const int w = FDS->Width();
      const int h = FDS->Height();
      // Offset of the viewport centre from the window centre, shifted by half the margin
      // difference: 40 on the left and 0 on the right moves the picture 20 to the right.
      const int fx = WLeft() + WWidth() / 2 - w / 2 + (margins.Left - margins.Right) / 2;
      // Cancels the scaled distance of the box centre from the window centre. A box from 100 to
      // 300 in a window 800 wide lies 200 left of the middle, so at scale 2 the picture moves 400
      // to the right.
      camera->SetMoveX(fx - (hi.x + lo.x - w) * scale / 2);
      const int fy = WBottom() + WHeight() / 2 - h / 2 - (margins.Bottom - margins.Top) / 2;
      camera->SetMoveY(fy + (hi.y + lo.y - h) * scale / 2);
    }
  }
  FDS->UpdateCameras();
  FDS->Repaint();
}

void TViewport3D::ViewAll(int Offset, bool Selection)
{
  if (!Selection) {
    ViewAll(Offset, static_cast<const TList3D*>(nullptr));
    return;
  }
  TList3D selection;
  FDS->Model()->GetSelectedObjects(&selection);
  ViewAll(Offset, &selection);
}

void TViewport3D::ViewAll(TObject3D* Obj)
{
  TList3D list;
  list.Add(Obj);
  // The offset -1 selects the viewport's own margins.
  ViewAll(-1, &list);
}

// ---- camera ----

void TCamera3D::WindowRect(double& WLeft, double& WWidth, double& WBottom, double& WHeight) const
{
  // A camera tied to a viewport works in that viewport's rectangle, any other in the whole
  // designer window. With neither, the rectangle is empty.
  if (FView) {
    WLeft = FView->WLeft();
    WWidth = FView->WWidth();
    WBottom = FView->WBottom();
    WHeight = FView->WHeight();
    return;
  }
  WLeft = 0;
  WBottom = 0;
  WWidth = FDesigner ? FDesigner->Width() : 0;
  WHeight = FDesigner ? FDesigner->Height() : 0;
}

void TCamera3D::RotateCamera(const TPoint& OldPos, const TPoint& NewPos, bool TopViewOnly)
{
  // One pixel of mouse travel turns by one degree, vertical travel about X and horizontal about Y.
  // With TopViewOnly the tilt is then brought back into -5 to 90, so 80 plus a drag of 30 ends at
  // 90.
  SetAngleX(FAngleX + NewPos.Y - OldPos.Y);
  if (TopViewOnly) {
    if (FAngleX < -5) {
      SetAngleX(-5);
    } else if (FAngleX > 90) {
      SetAngleX(90);
    }
  }
  SetAngleY(FAngleY + NewPos.X - OldPos.X);
}

void TCamera3D::RotateTo(const TVector3d& NewViewDir)
{
  // NewViewDir must have unit length, since its y is taken as the sine of the tilt. The clamp
  // keeps a rounding excess such as 1.0000001 from turning the result into NaN.
  const double a = std::asin(std::clamp(NewViewDir.y, -1.0, 1.0));
  double b = 0;
  const double ca = std::cos(a);
  // Looking straight up or down leaves no heading to compute and would divide by almost zero, so b
  // stays 0: the direction (0, 1, 0) gives the angles 90 and 0.
  if (std::fabs(ca) > EpsSmall) {
    if (std::fabs(NewViewDir.x) > Eps) {
      b = std::asin(std::clamp(-NewViewDir.x / ca, -1.0, 1.0));
    } else {
      b = std::acos(std::clamp(NewViewDir.z / ca, -1.0, 1.0));
    }
  }
  SetAngleX(a * RadToDeg);
  SetAngleY(b * RadToDeg);
}

// Quaternion products depend on their order: here the new turn is the left factor, in RotateRight
// it is the right one.
void TCamera3D::RotateLeft(const TQuaternion& Quaternion) { SetRotation(MultiplyQuaternions(Quaternion, FRotation)); }

void TCamera3D::RotateRight(const TQuaternion& Quaternion) { SetRotation(MultiplyQuaternions(FRotation, Quaternion)); }

void TCamera3D::Zoom(double Factor)
{
  const int w = FDesigner ? FDesigner->Width() : 0;
  const int h = FDesigner ? FDesigner->Height() : 0;
  SetScaleFromPoint(Factor * FScale, TPoint{w / 2, h / 2});
}

void TCamera3D::SetScaleFromPoint(double NewScale, const TPoint& MousePos)
{
  // Clamped before the ratio is taken, so at a scale limit e is 1 and the picture does not drift
  // while the user keeps zooming.
  const double s = std::clamp(NewScale, MinScale, MaxScale);
  const double e = s / FScale;
  double wLeft, wWidth, wBottom, wHeight;
  WindowRect(wLeft, wWidth, wBottom, wHeight);
  const double dx = MousePos.X - (wLeft + wWidth / 2);
  // Keeps the model point under the cursor in place. With the cursor 100 right of the centre, no
  // offset and e = 2, the point would go to 200, so the offset becomes 100 - 200 = -100.
  SetMoveX(dx - (dx - FMoveX) * e);
  const double dy = (wBottom + wHeight / 2) - MousePos.Y;
  SetMoveY(dy - e * (dy - FMoveY));
  SetScale(s);
}

void TCamera3D::SetScaleFromPoint(double NewScale, const TVector3d& Pos3)
{
  auto screen = [this](const TVector3d& p) { return FView ? FView->ModelToScreen(p) : ToScreen(p); };
  // The point is projected before and after the scale change and the offset takes up the
  // difference, so no formula for the projection is needed here.
  const T2DPoint p0 = screen(Pos3);
  SetScale(NewScale);
  const T2DPoint p1 = screen(Pos3);
  SetMoveX(FMoveX + p0.x - p1.x);
  SetMoveY(FMoveY - (p0.y - p1.y));
}

bool TCamera3D::IsAnglesEqualTo(double FiX, double FiY) const
{
  // The angles are compared as plain numbers, so 180 and -180 count as different.
  return std::fabs(FiX - FAngleX) < Eps && std::fabs(FiY - FAngleY) < Eps;
}

void TCamera3D::SetProjection(TProjection3d Value)
{
  TCamera3D* active = FDesigner ? FDesigner->Camera() : this;
  // This value only lifts the lock on rotation; angles, offsets and perspective stay as they are.
  if (Value == p3dAllowRotate) {
    active->FFixedProjection = false;
    return;
  }
  // The point at the centre of the active viewport stays where it is.
  TVector3d p;
  double xc = 0, yc = 0;
  if (FDesigner) {
    const TViewport3D* view = FDesigner->ActiveViewport();
    xc = view->WLeft() + view->WWidth() / 2;
    // WBottom is measured from the lower edge while a window pixel counts from the top, hence the
    // subtraction from the height.
    yc = FDesigner->Height() - view->WBottom() - view->WHeight() / 2;
    TVector3d rayPos, rayDir;
    FDesigner->GetRayFromPoint(xc, yc, rayPos, rayDir);
    double t = 0;
    // The plane passes through the model centre at right angles to the ray, so p lies on the view
    // axis at the depth of the model. Holding a point at that depth keeps the model steady on the
    // screen.
    LinePlaneParameter(rayPos, rayDir, FDesigner->Model()->GCenter(), rayDir, t);
    p = rayPos + rayDir * t;
  }
  switch (Value) {
    case p3dIsometric:
    case p3dPerspective: {
      FFixedProjection = false;
      const double ax = FIsoAngleX, ay = FIsoAngleY;
      SetAngleX(ax);
      SetAngleY(ay);
      SetPerspective(Value == p3dPerspective);
      break;
    }
    default: {
      // The automatic views are relative to the nearest quarter turn. A heading of 100 becomes 90,
      // from which p3dAutoLeft goes to 0 and p3dAutoRight to 180.
      const double ax = QuarterTurns(active->AngleX());
      const double ay = QuarterTurns(active->AngleY());
      FFixedProjection = true;
      SetPerspective(false);
      struct TAngles {
        double X, Y;
        bool Keep = false;
      };
      TAngles a{0, 0};
      switch (Value) {
        // Keeps the current angles, though the view has already become parallel and fixed above.
        case p3dNone: a.Keep = true; break;
        case p3dFront: a = {0, 0}; break;
        case p3dBack: a = {0, 180}; break;
        case p3dLeft: a = {0, 90}; break;
        case p3dRight: a = {0, -90}; break;
        case p3dTop: a = {90, 0}; break;
        case p3dBottom: a = {-90, 0}; break;
        case p3dAutoStandart: a = {ax, ay}; break;
        case p3dAutoLeft: a = {0, ay - 90}; break;
        case p3dAutoRight: a = {0, ay + 90}; break;
        case p3dAutoTop: a = {ax + 90, ay}; break;
        case p3dAutoBottom: a = {ax - 90, ay}; break;
        default: a.Keep = true; break;
      }
      if (!a.Keep) {
        SetAngleX(a.X);
        SetAngleY(a.Y);
      }
      break;
    }
  }
  if (FDesigner) {
    // Projected again with the new angles, p shows how far the picture has slipped, and the
    // offsets take that back.
    const T2DPoint s = FDesigner->ModelToScreen(p);
    active->SetMoveX(active->MoveX() - (s.x - xc));
    active->SetMoveY(active->MoveY() - (yc - s.y));
  }
}

std::unique_ptr<TCamera3D> TCamera3D::NewCopy()
{
  auto copy = FView ? std::make_unique<TCamera3D>(FView) : std::make_unique<TCamera3D>(FDesigner);
  copy->Assign(this);
  return copy;
}

void TCamera3D::AnimateTo(TCamera3D* Dest)
{
  // Inside a BeginAnimate block the target is only taken over; the outermost EndAnimate plays the
  // whole change.
  if (FSrcAnimateCamera) {
    Assign(Dest);
    return;
  }
  std::unique_ptr<TCamera3D> src = NewCopy();
  SetTrackBall(true);
  const uint32_t t0 = FDesigner ? FDesigner->TickCount() : 0;
  const int animateTime = FDesigner ? FDesigner->AnimateTime() : 0;
  const bool perspChange = Dest->Perspective() != src->Perspective();
  // A change of projection is hidden by moving the eye. Towards parallel, the aspect runs from its
  // own value to 25 and the final Assign switches over; towards perspective, it runs from 25 back
  // to its own value. That value must be read from src before src is given 25.
  double targetAspect = FarPerspAspect;
  if (perspChange) {
    if (Dest->Perspective()) {
      targetAspect = src->PerspAspect();
      // The frames pass through perspective; the fitting comes once at the end.
      FPerspective = true;
    }
    if (!src->Perspective()) {
      src->FPerspAspect = FarPerspAspect;
    }
  }
  double t = 0;
  // Progress follows the clock and not a frame count, so slow drawing gives fewer frames, not a
  // longer animation: 100 ms of 400 gives t = 0.25. The designer can be used without a test there
  // because a positive time implies one.
  while (t < 1 - Eps) {
    // Without an animation time the change is made at once.
    t = animateTime > 0 ? std::clamp(double(FDesigner->TickCount() - t0) / animateTime, 0.0, 1.0) : 1.0;
    // Each frame is computed from the untouched copy src, so rounding does not build up. The
    // fields are written directly, and Update and Changed follow once for the whole frame.
    FRotation = QuaternionSlerp(src->Rotation(), Dest->Rotation(), t);
    FScale = std::clamp(src->Scale() + (Dest->Scale() - src->Scale()) * t, MinScale, MaxScale);
    FMoveX = src->MoveX() + (Dest->MoveX() - src->MoveX()) * t;
    FMoveY = src->MoveY() + (Dest->MoveY() - src->MoveY()) * t;
    if (perspChange) {
      FPerspAspect = std::max(src->PerspAspect() + (targetAspect - src->PerspAspect()) * t, MinPerspAspect);
    }
    Update();
    Changed();
    if (FDesigner) {
      FDesigner->Update();
    }
  }
  // Replaces the last interpolated frame by the target itself, including the projection that the
  // frames did not have.
  Assign(Dest);
  if (perspChange && FDesigner) {
    FDesigner->ViewAll(-1, false);
  }
}

void TCamera3D::AnimateTo(const TQuaternion& ARotation)
{
  std::unique_ptr<TCamera3D> dest = NewCopy();
  dest->SetTrackBall(true);
  dest->SetRotation(ARotation);
  AnimateTo(dest.get());
}

void TCamera3D::AnimateTo(double NewAngleX, double NewAngleY)
{
  std::unique_ptr<TCamera3D> dest = NewCopy();
  dest->SetAngleX(NewAngleX);
  dest->SetAngleY(NewAngleY);
  // The angles are in place before trackball mode is switched off in the target.
  dest->SetTrackBall(false);
  AnimateTo(dest.get());
}

void TCamera3D::BeginAnimate()
{
  // Only the outermost call saves the start state, so nested blocks merge into one animation.
  if (FAnimateCount == 0) {
    FSrcAnimateCamera = NewCopy();
  }
  ++FAnimateCount;
}

void TCamera3D::EndAnimate()
{
  // A surplus call is ignored, which keeps the count from going negative.
  if (FAnimateCount <= 0) {
    return;
  }
  --FAnimateCount;
  if (FAnimateCount > 0 || !FSrcAnimateCamera) {
    return;
  }
  FIsAnimating = true;
  // The camera already holds the target state, so that is copied before the start state is put
  // back. FSrcAnimateCamera must be cleared before AnimateTo, which would otherwise jump to the
  // target without frames.
  std::unique_ptr<TCamera3D> dest = NewCopy();
  try {
    Assign(FSrcAnimateCamera.get());
    FSrcAnimateCamera.reset();
    AnimateTo(dest.get());
  } catch (...) {
    FIsAnimating = false;
    throw;
  }
  FIsAnimating = false;
}
