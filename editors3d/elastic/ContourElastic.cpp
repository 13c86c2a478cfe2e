/*
 * Turns a selection box and a drag into an edit of one body. Accept brings the box corners into
 * the object's frame and keeps the rotation angle, stretch rectangle and move mode in fields. Move
 * reads those and fills FNewContour, FPanelMove or, for bodies with movable z faces, FDz, leaving
 * the object alone; Draw previews the first two and Apply writes the result. The calls need that
 * order, since each stage works from fields set before it. Subclasses cast the object before they
 * call the base Accept, because it already asks them for the contour and z range.
 */
#include "editors3d/elastic/ContourElastic.h"

#include "editors3d/panel/ContourCheck.h"
#include "editors3d/panel/PanelEditor.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleBodies.h"
#include "geometry/ContourOffset.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Renderer.h"
#include "kernel3d/Trajectory2D.h"
#include "kernel3d/Undo3D.h"

#include <algorithm>
#include <cmath>

namespace {

// How far the box reaches across or along the contour where the screen cannot tell.
constexpr double Reach = 10000;

void RotateList(T2DElemList& List, double Angle)
{
  List.Transform(MakeRotateMatrix2D(Angle));
}

void CopyList(T2DElemList& Dest, const T2DElemList& Src)
{
  Dest.Clear();
  Dest.Assign(Src);
}

} // namespace

TContourElasticObject::TContourElasticObject(TObject3D* Obj) : TElasticObject(Obj) {}

TContourElasticObject::~TContourElasticObject() = default;

bool TContourElasticObject::Accept(TObject3D* Obj, const TElasticRect& Rect)
{
  FP1 = Obj->GlobalToObject(Rect.Pos1);
  FP2 = Obj->GlobalToObject(Rect.Pos2);
  // The corners swap as whole points so that z is ordered for EdgeOn. This may leave x and y
  // unordered, which SetupBox settles with its own min and max.
  if (FP2.z < FP1.z)
    std::swap(FP1, FP2);
  GetZLimits(FZMin, FZMax);

  // A bent panel wholly inside is stretched along its own x axis.
  if (auto* panel = dynamic_cast<TFurnPanel*>(Obj); panel && panel->Bent()) {
    bool inside = true;
    for (int i = 0; i < 8 && inside; ++i) {
      // The bits of i pick one corner each: i = 5 gives max x, min y, max z. The corners are
      // tested in global space because the box belongs to the screen.
      const TVector3d c((i & 4) ? Obj->GMax().x : Obj->GMin().x, (i & 2) ? Obj->GMax().y : Obj->GMin().y,
                        (i & 1) ? Obj->GMax().z : Obj->GMin().z);
      inside = Rect.PosInRect(Obj->ObjectToGlobal(c));
    }
    if (inside && SetupBox(Obj->NObjectToGlobal(XAxis), true, false))
      return true;
  }

  const TVector3d V = Rect.Camera->ViewDirection();
  const TVector3d U = Rect.Camera->UpDirection();
  const TVector3d R = Rect.Camera->RightDirection();
  // These z components are the cosines between the camera axes and the contour normal: about 1 or
  // -1 means parallel to the normal, about 0 means lying in the contour plane.
  const double v = Obj->NGlobalToObject(V).z;
  const double u = Obj->NGlobalToObject(U).z;
  const double r = Obj->NGlobalToObject(R).z;
  const TVector3d Z = Obj->NObjectToGlobal(ZAxis);

  if (std::fabs(std::fabs(v) - 1) < Eps)
    return SetupBox(R, true, true);
  // The contour plane is seen as a line: its z axis points up or down on the screen.
  if (std::fabs(std::fabs(u) - 1) < Eps)
    return EdgeOn(R, V / Z);
  // ... or left or right.
  if (std::fabs(std::fabs(r) - 1) < Eps)
    return EdgeOn(U, U);

  // Oblique: the box corners along the line of sight onto the contour plane.
  const TVector3d vo = Obj->NGlobalToObject(V);
  const TPlane plane = PlaneByNormalAndPoint(ZAxis, ZeroVector);
  // Each corner slides along the line of sight to z = 0 of the object; a corner with no
  // intersection stays where it was. With both at z = 0, a body with thickness no longer counts as
  // spanned in z, so SetupBox turns FCanMoveAlongZ off.
  TVector3d q;
  if (IntersectLinePlane(FP1, vo, plane, q))
    FP1 = q;
  if (IntersectLinePlane(FP2, vo, plane, q))
    FP2 = q;
  TVector3d dir;
  // The stretch direction has to lie in the contour plane, so a screen axis qualifies only when
  // its z component vanishes. If neither does, the view is skewed both ways and the object is
  // refused.
  if (std::fabs(u) < Eps)
    dir = U;
  else if (std::fabs(r) < Eps)
    dir = R;
  else
    return false;
  FElasticXAxisOnly = true;
  return SetupBox(dir, true, true);
}

// Chooses between stretching the contour and moving one z face by comparing the z range of the box
// with that of the body. The depth along the line of sight is unknown here, so the calls to
// SetupBox leave the box unlimited across the given direction.
bool TContourElasticObject::EdgeOn(const TVector3d& Dir, const TVector3d& LastDir)
{
  // This test has to come first. With a body from 0 to 16 and a box from 0 to 20, the high-face
  // test below would match too, although the box takes in the full thickness.
  if ((FZMin + Eps > FP1.z && FZMax - Eps < FP2.z) || (FZMin + Eps > FP2.z && FZMax - Eps < FP1.z))
    return SetupBox(Dir, false, true);
  // Only the high face is inside the box, for example a body from 0 to 16 and a box from 10 to 30.
  // Panels clear FCanMoveZ and fall through to the last case.
  if (FCanMoveZ && InRangeEps(FP1.z, FZMin, FZMax) && FP2.z >= FZMax) {
    FMoveMode = mmHighZ;
    return SetupBox(Dir, false, true);
  }
  if (FCanMoveZ && InRangeEps(FP2.z, FZMin, FZMax) && FP1.z <= FZMin) {
    FMoveMode = mmLowZ;
    return SetupBox(Dir, false, true);
  }
  if ((FP1.z <= FZMin && FZMin <= FP2.z) || (FP1.z <= FZMax && FZMax <= FP2.z) || (FZMin <= FP1.z && FP1.z <= FZMax))
    return SetupBox(LastDir, false, true);
  return false;
}

// Builds the stretch rectangle in a frame turned so that Dir runs along x; "along" then means x
// and "across" means y. Returns whether the rectangle meets the contour's bounding box.
bool TContourElasticObject::SetupBox(const TVector3d& Dir, bool LimitAcross, bool LimitAlong)
{
  T2DPoint a(FP1.x, FP1.y), b(FP2.x, FP2.y);
  const TVector3d d3 = FObj->NGlobalToObject(Dir);
  T2DPoint d(d3.x, d3.y);
  // A direction parallel to the contour normal has no xy part and so gives no angle.
  if (d.Empty())
    return false;
  // The angle is negated to bring Dir onto the x axis: (0, 1) gives -90 degrees and becomes (1,
  // 0).
  FAngle = -std::atan2(d.y, d.x);
  const T2DMatrix rot = MakeRotateMatrix2D(FAngle);
  a = TransformPoint2D(a, rot);
  b = TransformPoint2D(b, rot);
  // GetContour returns the object's own list, so the rotation must be done on a copy.
  T2DElemList copy;
  CopyList(copy, GetContour());
  copy.Transform(rot);
  T2DPoint cmin, cmax;
  copy.Gabarits(cmin, cmax);
  FRectMin = {std::min(a.x, b.x), std::min(a.y, b.y)};
  FRectMax = {std::max(a.x, b.x), std::max(a.y, b.y)};
  // An unlimited side is measured from the contour, not from the box: a contour from 0 to 600
  // gives -10000 to 10600, so the contour cannot cross that side.
  if (!LimitAcross) {
    FRectMin.y = cmin.y - Reach;
    FRectMax.y = cmax.y + Reach;
  }
  if (!LimitAlong) {
    FRectMin.x = cmin.x - Reach;
    FRectMax.x = cmax.x + Reach;
  }
  const bool meets = RectsIntersect2D(cmin, cmax, FRectMin, FRectMax);
  // With both extreme corners inside there is nothing left to stretch against, so Move shifts the
  // whole object instead.
  FMoveOnly = PointInRect2D(cmin, FRectMin, FRectMax) && PointInRect2D(cmax, FRectMin, FRectMax);
  FCanMoveAlongZ = FP1.z <= FZMin && FP2.z >= FZMax;
  return meets;
}

// Shift and the rectangle are both in the turned frame, so the list is rotated in, stretched and
// rotated back. Panels replay the same stretch on their cuts through this method.
void TContourElasticObject::StretchList(T2DElemList& List, const T2DPoint& Shift) const
{
  RotateList(List, FAngle);
  StretchContour(List, Shift, FRectMin, FRectMax);
  RotateList(List, -FAngle);
}

// Dir is the whole displacement since the drag began, not an increment: the result is rebuilt from
// the object's unchanged contour on each call. At most one of FNewContour and FPanelMove is
// filled.
void TContourElasticObject::Move(const TVector3d& Dir)
{
  if (FMoveMode != mmContour)
    return;
  const TVector3d D = FObj->NGlobalToObject(Dir);
  FNewContour.Clear();
  FPanelMove = ZeroVector;
  // A drag mostly along the normal cannot stretch a flat contour. It moves the object by the z
  // part alone, so (1, 2, 5) counts as (0, 0, 5), and only if the box spans the z range.
  if (DominantAxis(D) == 2) {
    if (FCanMoveAlongZ)
      FPanelMove = FObj->NObjectToGlobal(TVector3d(0, 0, D.z));
    return;
  }
  if (FMoveOnly) {
    FPanelMove = Dir;
    return;
  }
  T2DPoint s = TransformPoint2D(T2DPoint(D.x, D.y), MakeRotateMatrix2D(FAngle));
  // Only the larger component survives, and a tie goes to y: (3, 3) becomes (0, 3). In an oblique
  // view y is then dropped too, so a drag mainly across gives a zero shift.
  if (std::fabs(s.y) >= std::fabs(s.x))
    s.x = 0;
  else
    s.y = 0;
  if (FElasticXAxisOnly)
    s.y = 0;
  CopyList(FNewContour, GetContour());
  StretchList(FNewContour, s);
  FLastMove = s;
}

void TContourElasticObject::Draw(TRenderer* RD)
{
  const T2DElemList& shown = FNewContour.Count() > 0 ? FNewContour : GetContour();
  const double acc = FObj->ObjectAccuracy();
  // FPanelMove is a global vector, so it goes on the stack before the object's own matrix.
  RD->PushObjectMatrix(CreateTranslationMatrixV(FPanelMove));
  RD->PushObjectMatrix(FObj->GlobalMatrix());
  RD->PushObjectMatrix(CreateTranslationMatrix(0, 0, FZMin));
  shown.Draw(acc);
  // This matrix stacks on the shift to FZMin, so it holds only the thickness: for a range of 4 to
  // 20 it adds 16.
  RD->PushObjectMatrix(CreateTranslationMatrix(0, 0, FZMax - FZMin));
  shown.Draw(acc);
  RD->PopObjectMatrix();
  RD->PopObjectMatrix();
  RD->PopObjectMatrix();
  RD->PopObjectMatrix();
}

void TContourElasticObject::Apply(TUndo3D* Undo, IActionNotificationWindow* /*Notify*/)
{
  if (IsZeroVector(FPanelMove))
    return;
  if (Undo)
    Undo->Transforming(FObj);
  // Translate works in the owner's frame, so the global displacement is converted first; an object
  // without an owner takes it as it is.
  FObj->Translate(FObj->Owner() ? FObj->Owner()->NGlobalToObject(FPanelMove) : FPanelMove);
}

// ---- panels ----

TPanelElasticObject::TPanelElasticObject(TObject3D* Obj) : TContourElasticObject(Obj)
{
  // Stretching never changes a panel's thickness.
  FCanMoveZ = false;
}

bool TPanelElasticObject::Accept(TObject3D* Obj, const TElasticRect& Rect)
{
  FPanel = dynamic_cast<TFurnPanel*>(Obj);
  return FPanel && TContourElasticObject::Accept(Obj, Rect);
}

T2DElemList& TPanelElasticObject::GetContour()
{
  return FPanel->Contour();
}

void TPanelElasticObject::GetZLimits(double& ZMin, double& ZMax)
{
  ZMin = FPanel->LowZ();
  ZMax = FPanel->HighZ();
}

void TPanelElasticObject::Apply(TUndo3D* Undo, IActionNotificationWindow* Notify)
{
  TContourElasticObject::Apply(Undo, Notify);
  // A whole-object move leaves FNewContour empty and ends here. A rejected contour also leaves the
  // panel and its cuts as they were.
  if (FNewContour.Count() == 0 || !TFurnPanelCustomEditor::CheckPanelContour(*FPanel, FNewContour, Notify, nullptr))
    return;
  // Recorded before the first change, so that one undo record covers the contour and the cuts.
  if (Undo)
    Undo->Changing(FPanel);
  FPanel->SetContour(FNewContour);
  for (int i = 0; i < FPanel->Cuts().Count(); ++i) {
    TFurnCut* cut = FPanel->Cuts().Cuts(i);
    const bool extrusion = cut->CutType == fctExtrusion;
    T2DElemList& target = extrusion ? cut->Contour() : cut->Trajectory();
    // The cut is stretched and checked as a copy; if the check fails, that cut keeps its old shape
    // while the panel still takes the new contour.
    T2DElemList copy;
    CopyList(copy, target);
    StretchList(copy, FLastMove);
    const bool sound = extrusion ? TContourCheckEditorAction::CheckContour(copy, actCloset, 1, 1, Notify, nullptr, nullptr)
                                 : TContourCheckEditorAction::CheckContour(copy, actAny, 1, -1, Notify, nullptr, nullptr);
    if (sound)
      CopyList(target, copy);
  }
  FPanel->Build();
}

// ---- bodies whose z faces move ----

void TZFaceElasticObject::Move(const TVector3d& Dir)
{
  TContourElasticObject::Move(Dir);
  // Cleared on each call, so a drag that turns away from z leaves no earlier face shift for Apply.
  FDz = 0;
  const TVector3d D = FObj->NGlobalToObject(Dir);
  if ((FMoveMode == mmLowZ || FMoveMode == mmHighZ) && DominantAxis(D) == 2)
    FDz = D.z;
}

// For T0 = 16 and FDz = 4, the high face gives a thickness of 20 and no shift; the low face gives
// 12 and a shift of 4, so the far face stays at 16. For T0 = -16 the low face is the far one and
// gives -12 with no shift.
void TZFaceElasticObject::MoveFace(double T0, double& NewT, double& NearShift) const
{
  // With a negative thickness the body lies below z = 0 and the high face is the near one.
  if ((T0 > 0) == (FMoveMode == mmHighZ)) {
    NewT = T0 + FDz;
    NearShift = 0;
  } else {
    NewT = T0 - FDz;
    NearShift = FDz;
  }
}

namespace {

void ShiftAlongOwnZ(TObject3D* Obj, double Dz)
{
  if (Dz != 0)
    Obj->Translate(Obj->NObjectToLocal(TVector3d(0, 0, Dz)));
}

} // namespace

bool TExtrusionElasticObject::Accept(TObject3D* Obj, const TElasticRect& Rect)
{
  FExtr = dynamic_cast<TExtrusionBody*>(Obj);
  return FExtr && TContourElasticObject::Accept(Obj, Rect);
}

T2DElemList& TExtrusionElasticObject::GetContour()
{
  return FExtr->Contour();
}

void TExtrusionElasticObject::GetZLimits(double& ZMin, double& ZMax)
{
  FExtr->CalcZLimits(ZMin, ZMax);
}

void TExtrusionElasticObject::Apply(TUndo3D* Undo, IActionNotificationWindow* Notify)
{
  TContourElasticObject::Apply(Undo, Notify);
  if (FNewContour.Count() > 0 &&
      TContourCheckEditorAction::CheckContour(FNewContour, actCloset, 1, -1, Notify, nullptr, nullptr)) {
    if (Undo)
      Undo->Changing(FExtr);
    CopyList(FExtr->Contour(), FNewContour);
    FExtr->Build();
  }
  if (std::fabs(FDz) >= Eps) {
    if (Undo)
      Undo->Changing(FExtr);
    const double t0 = FExtr->Thickness();
    double t = t0, shift = 0;
    MoveFace(t0, t, shift);
    ShiftAlongOwnZ(FExtr, shift);
    FExtr->SetThickness(t);
    FExtr->TransformClipPlanes(t - t0);
    FExtr->Build();
  }
}

bool TFastenerHoleObject::Accept(TObject3D* Obj, const TElasticRect& Rect)
{
  FHole = dynamic_cast<TFastenerHole*>(Obj);
  // The contour pointer is tested before the base Accept, since GetContour dereferences it.
  return FHole && FHole->Hole().Contour() && TContourElasticObject::Accept(Obj, Rect);
}

T2DElemList& TFastenerHoleObject::GetContour()
{
  return *FHole->Hole().Contour();
}

void TFastenerHoleObject::GetZLimits(double& ZMin, double& ZMax)
{
  ZMin = 0;
  ZMax = FHole->Hole().Depth();
}

void TFastenerHoleObject::Apply(TUndo3D* Undo, IActionNotificationWindow* Notify)
{
  TContourElasticObject::Apply(Undo, Notify);
  if (FNewContour.Count() > 0 &&
      TContourCheckEditorAction::CheckContour(FNewContour, actCloset, 1, -1, Notify, nullptr, nullptr)) {
    if (Undo)
      Undo->Changing(FHole);
    FHole->Hole().SetContour(&FNewContour);
  }
  if (std::fabs(FDz) >= Eps) {
    if (Undo)
      Undo->Changing(FHole);
    const double d0 = FHole->Hole().Depth();
    double d = d0, shift = 0;
    MoveFace(d0, d, shift);
    ShiftAlongOwnZ(FHole, shift);
    FHole->Hole().SetDepth(d);
  }
  // Runs on each Apply, even when only the position changed or nothing did.
  FHole->Build();
}

bool TTrajectoryElasticObject::Accept(TObject3D* Obj, const TElasticRect& Rect)
{
  FTraj = dynamic_cast<T2DTrajectoryBody*>(Obj);
  return FTraj && TContourElasticObject::Accept(Obj, Rect);
}

T2DElemList& TTrajectoryElasticObject::GetContour()
{
  return FTraj->Trajectory2D();
}

void TTrajectoryElasticObject::GetZLimits(double& ZMin, double& ZMax)
{
  T2DPoint mn, mx;
  // The section's y axis serves as the body's z axis, so its y extent gives the z range.
  FTraj->Contour2D().Gabarits(mn, mx);
  ZMin = mn.y;
  ZMax = mx.y;
}

void TTrajectoryElasticObject::Apply(TUndo3D* Undo, IActionNotificationWindow* Notify)
{
  TContourElasticObject::Apply(Undo, Notify);
  if (FNewContour.Count() > 0 &&
      TContourCheckEditorAction::CheckContour(FNewContour, actAny, 1, 1, Notify, nullptr, nullptr)) {
    if (Undo)
      Undo->Changing(FTraj);
    CopyList(FTraj->Trajectory2D(), FNewContour);
    FTraj->Build();
  }
}

bool TContour3DElasticObject::Accept(TObject3D* Obj, const TElasticRect& Rect)
{
  FCont = dynamic_cast<TContour3D*>(Obj);
  return FCont && TContourElasticObject::Accept(Obj, Rect);
}

T2DElemList& TContour3DElasticObject::GetContour()
{
  return FCont->Contour();
}

void TContour3DElasticObject::GetZLimits(double& ZMin, double& ZMax)
{
  // With an empty z range, an edge-on box either spans the whole contour or misses it, so no face
  // mode is chosen.
  ZMin = 0;
  ZMax = 0;
}

void TContour3DElasticObject::Apply(TUndo3D* Undo, IActionNotificationWindow* Notify)
{
  TContourElasticObject::Apply(Undo, Notify);
  if (FNewContour.Count() > 0) {
    if (Undo)
      Undo->Changing(FCont);
    CopyList(FCont->Contour(), FNewContour);
    FCont->Build();
  }
}
