/*
 * Stretches box-like objects and joint blocks by the part of them that a selection box caught.
 * Accept tests the object's corners or end points and remembers what was caught, Move only stores
 * the global displacement, and Apply records undo data and changes the object. For elastic blocks
 * and size boxes, Draw and Apply share one computation on a temporary object, so the preview
 * leaves the real one untouched. Joint blocks have no preview and are re-aimed or moved in Apply.
 */
#include "editors3d/elastic/BlockElastic.h"

#include "editors3d/elastic/ElasticBlock.h"
#include "furniture/FurnitureModel.h"
#include "furniture/JointBlocks.h"
#include "geometry/FastList.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Renderer.h"
#include "kernel3d/Undo3D.h"

#include <cmath>

namespace {

// Which face of the object's box the selection box caught: corners numbered 4x + 2y + z,
// a bit set where the coordinate comes from the maximum.
bool ClassifyCorners(TObject3D* Obj, const TElasticRect& Rect, int& Axis, bool& Shift)
{
  // Only an exact match counts: one face's four corners or all eight. Corners 0 to 3 have x at the
  // minimum, so the mask 0x0F means axis 0 with Shift, and 0xF0 the opposite face without it. All
  // eight give axis -1. Anything else, such as a single edge, is refused and leaves Axis and Shift
  // unchanged.
  unsigned inside = 0;
  for (unsigned i = 0; i < 8; ++i) {
    const TVector3d c((i & 4) ? Obj->GMax().x : Obj->GMin().x, (i & 2) ? Obj->GMax().y : Obj->GMin().y,
                      (i & 1) ? Obj->GMax().z : Obj->GMin().z);
    if (Rect.PosInRect(Obj->ObjectToGlobal(c)))
      inside |= 1u << i;
  }
  struct TFace {
    unsigned Corners;
    int Axis;
    bool Shift;
  };
  static constexpr TFace faces[] = {
    {0xFF, -1, false},
    {(1u << 0) | (1u << 1) | (1u << 2) | (1u << 3), 0, true},
    {(1u << 4) | (1u << 5) | (1u << 6) | (1u << 7), 0, false},
    {(1u << 0) | (1u << 1) | (1u << 4) | (1u << 5), 1, true},
    {(1u << 2) | (1u << 3) | (1u << 6) | (1u << 7), 1, false},
    {(1u << 0) | (1u << 2) | (1u << 4) | (1u << 6), 2, true},
    {(1u << 1) | (1u << 3) | (1u << 5) | (1u << 7), 2, false},
  };
  for (const TFace& f : faces)
    if (inside == f.Corners) {
      Axis = f.Axis;
      Shift = f.Shift;
      return true;
    }
  return false;
}

// The twelve edges of the box from Min to Min + Size under Matrix.
void DrawBoxFrame(TRenderer* RD, const TMatrix4& Matrix, const TVector3d& Min, const TVector3d& Size)
{
  TVectorList pts;
  auto corner = [&](int i) {
    return TVector3d(Min.x + ((i & 4) ? Size.x : 0), Min.y + ((i & 2) ? Size.y : 0), Min.z + ((i & 1) ? Size.z : 0));
  };
  // An edge joins two corners differing in one bit and is taken from the end where that bit is
  // clear, so each of the twelve is added once, as 24 points.
  for (int i = 0; i < 8; ++i)
    for (int bit : {4, 2, 1})
      if (!(i & bit)) {
        pts.Add(corner(i));
        pts.Add(corner(i | bit));
      }
  RD->PushObjectMatrix(Matrix);
  RD->DrawLines(&pts);
  RD->PopObjectMatrix();
}

// An object's own transformation is relative to its owner, so a frame drawn from a recomputed one
// needs the owner's matrix in front.
TMatrix4 OwnerGlobalMatrix(TObject3D* Obj)
{
  return Obj->Owner() ? Obj->Owner()->GlobalMatrix() : IdentityMatrix;
}

// Turns Tmp about the point Pivot of its own frame so that From comes onto To.
void TurnAbout(TObject3D* Tmp, const TVector3d& Pivot, const TVector3d& From, const TVector3d& To)
{
  // Where the pivot lies is noted before the turn, because changing the rotation moves it unless
  // it is the object's origin; the shift afterwards brings it back.
  const TVector3d p0 = Tmp->ObjectToLocal(Pivot);
  // From and To are directions of the object's own frame: that turn comes first.
  Tmp->SetRotMatrix(MultiplyMatrices(Tmp->GetRotMatrix(), CreateRotationMatrixFromTo(From, To)));
  const TVector3d p1 = Tmp->ObjectToLocal(Pivot);
  Tmp->Translate(p0 - p1);
}

double Sign(double V)
{
  return V > 0 ? 1 : (V < 0 ? -1 : 0);
}

} // namespace

// ---- elastic blocks ----

bool TElasticBlockElasticObject::Accept(TObject3D* Obj, const TElasticRect& Rect)
{
  if (!Obj->GetList() || !Obj->ParamSectionNode("Elastic", false))
    return false;
  if (!ClassifyCorners(Obj, Rect, FStretchAxis, FShift))
    return false;
  // Not elastic along the caught axis: the block is only moved.
  if (FStretchAxis >= 0 && !TElasticBlockTransformer::IsElasticAlongAxis(Obj, FStretchAxis))
    FShift = true;
  if (auto* anim = dynamic_cast<TAnimBlock3D*>(Obj); anim && anim->HasAnimation()) {
    // The axis ends are kept in global coordinates and tested on their own, so an opening axis can
    // move even where the block itself does not stretch.
    FAxisStart = anim->ToGlobal(anim->AnimationIfAny()->AxisStart());
    FAxisEnd = anim->ToGlobal(anim->AnimationIfAny()->AxisEnd());
    FMoveAxisStart = Rect.PosInRect(FAxisStart);
    FMoveAxisEnd = Rect.PosInRect(FAxisEnd);
  }
  return true;
}

// For a box 600 long and a move of 100 along the axis, the maximum face gives 700; the minimum
// face gives 500, with the block shifted by 100 so that the far face stays put.
bool TElasticBlockElasticObject::FindTransformAndSize(T3DObjectList* Block, int StretchAxis, bool Shift,
                                                      const TVector3d& Move, TTransformation& Transform,
                                                      TVector3d& NewSize)
{
  if (!Shift && StretchAxis < 0)
    return false;
  auto tmp = TObject3D::CreateTemp<TObject3D>(Block->DS());
  tmp->AssignTransform(Block);
  const TRange3d box = TElasticBlockTransformer::CalcBlockBox(Block);
  NewSize = box.Size();
  // Move is needed in two frames: the owner's for this shift and the block's own for the size
  // below.
  if (Shift)
    tmp->Translate(Block->NGlobalToLocal(Move));
  if (StretchAxis >= 0 && TElasticBlockTransformer::IsElasticAlongAxis(Block, StretchAxis)) {
    TVector3d e;
    e[StretchAxis] = box.Size()[StretchAxis];
    const TVector3d m = Block->NToObject(Move);
    // A sideways move counts as well: a length of 300 pulled 400 across the axis becomes 500, and
    // the box tilts towards the displaced face.
    NewSize[StretchAxis] = (Shift ? e - m : e + m).Length();
    TVector3d from = Shift ? -e : e;
    TVector3d to = Shift ? -e + m : e + m;
    // A face dragged right onto the opposite one leaves no direction to turn to; an unchanged
    // direction needs no turn.
    if (!IsZeroVector(from) && !IsZeroVector(to)) {
      from.Normalize();
      to.Normalize();
      if (!VectorsEqual(from, to))
        TurnAbout(tmp.get(), box.Min, from, to);
    }
  }
  Transform = tmp->GetTransformation();
  return true;
}

void TElasticBlockElasticObject::Draw(TRenderer* RD)
{
  TTransformation t;
  TVector3d s;
  if (!FindTransformAndSize(FObj->AsList(), FStretchAxis, FShift, FMove, t, s))
    return;
  // The frame shows the size the block can really take, not the raw one under the cursor.
  s = TElasticBlockTransformer::GetCorrectSize(FObj, s);
  DrawBoxFrame(RD, MultiplyMatrices(OwnerGlobalMatrix(FObj), t.Matrix()), FObj->GMin(), s);
}

// Undo data is recorded before the first change, and for the contents too, since fitting the block
// to a new size reaches into them.
void TElasticBlockElasticObject::Apply(TUndo3D* Undo, IActionNotificationWindow* /*Notify*/)
{
  T3DObjectList* block = FObj->AsList();
  TTransformation t;
  TVector3d s;
  const bool stretched = FindTransformAndSize(block, FStretchAxis, FShift, FMove, t, s);
  if (stretched) {
    if (Undo)
      Undo->RecursiveChanging(block);
    block->SetTransformation(t);
    TElasticBlockTransformer::AdjustBlockDimensions(block, block->GMin(), block->GMin() + s);
  }
  if (FMoveAxisStart || FMoveAxisEnd) {
    // The opening changes too: without a stretch nothing else recorded the block.
    if (Undo && !stretched)
      Undo->Changing(block);
    // The cast holds because Accept raises these flags for animated blocks only. The new end is
    // converted after the transformation is set, so it lands at the right global place in the
    // block's new frame.
    auto* anim = static_cast<TAnimBlock3D*>(FObj);
    if (FMoveAxisStart)
      anim->Animation()->SetAxisStart(anim->ToObject(FAxisStart + FMove));
    if (FMoveAxisEnd)
      anim->Animation()->SetAxisEnd(anim->ToObject(FAxisEnd + FMove));
  }
}

// ---- size boxes ----

bool TLimitsElasticObject::Accept(TObject3D* Obj, const TElasticRect& Rect)
{
  auto* limits = dynamic_cast<TModelLimits*>(Obj);
  // The model's own limits are never stretched.
  if (!limits || static_cast<TObject3D*>(limits->Owner()) == static_cast<TObject3D*>(limits->Model()))
    return false;
  FLimits = limits;
  return ClassifyCorners(Obj, Rect, FStretchAxis, FShift);
}

// The same computation as for elastic blocks, but size boxes stretch along any axis, so no
// elasticity is asked for.
bool TLimitsElasticObject::FindTransformAndSize(TModelLimits* Limits, int StretchAxis, bool Shift,
                                                const TVector3d& Move, TTransformation& Transform,
                                                TVector3d& NewSize)
{
  if (!Shift && StretchAxis < 0)
    return false;
  auto tmp = TObject3D::CreateTemp<TObject3D>(Limits->DS());
  tmp->AssignTransform(Limits);
  NewSize = Limits->GetGSize();
  if (Shift)
    tmp->Translate(Limits->NGlobalToLocal(Move));
  if (StretchAxis >= 0) {
    TVector3d e;
    e[StretchAxis] = Limits->GetGSize()[StretchAxis];
    const TVector3d m = Limits->NToObject(Move);
    NewSize[StretchAxis] = (Shift ? e - m : e + m).Length();
    const TVector3d from = Shift ? -e : e;
    const TVector3d to = Shift ? -e + m : e + m;
    // A zero length on either side has no direction, so only the size changes.
    if (!IsZeroVector(from) && !IsZeroVector(to))
      TurnAbout(tmp.get(), Limits->GMin(), from, to);
  }
  Transform = tmp->GetTransformation();
  return true;
}

void TLimitsElasticObject::Draw(TRenderer* RD)
{
  TTransformation t;
  TVector3d s;
  if (FindTransformAndSize(FLimits, FStretchAxis, FShift, FMove, t, s))
    DrawBoxFrame(RD, MultiplyMatrices(OwnerGlobalMatrix(FLimits), t.Matrix()), FLimits->GMin(), s);
}

void TLimitsElasticObject::Apply(TUndo3D* Undo, IActionNotificationWindow* /*Notify*/)
{
  // Recorded in every case, because the box is changed in both branches below.
  if (Undo)
    Undo->Changing(FLimits);
  TTransformation t;
  TVector3d s;
  if (FindTransformAndSize(FLimits, FStretchAxis, FShift, FMove, t, s)) {
    FLimits->SetTransformation(t);
    FLimits->SetLimitSize(s);
    // The distance between the faces is the new depth less both thicknesses: 600 with 16 and 16
    // gives 568.
    if (FLimits->DatumMode() == fdmParallelFaces)
      FLimits->SetLDistance(s.z - FLimits->Thickness1() - FLimits->Thickness2());
  } else {
    // The whole box was caught, so it moves without a change of size. Positions are in the owner's
    // frame, hence the conversion; without an owner the global displacement fits as it is.
    FLimits->SetPosition(FLimits->Position() + (FLimits->Owner() ? FLimits->Owner()->NToObject(FMove) : FMove));
  }
  // The geometry is rebuilt last, from the placement and sizes just set.
  FLimits->Build();
}

// ---- joint blocks ----

bool TJointElasticObject::Accept(TObject3D* Obj, const TElasticRect& Rect)
{
  FMovePointStart = FMovePointEnd = false;
  auto* block = dynamic_cast<TFurnBlock*>(Obj);
  if (!block)
    return false;
  TVector3d start, end;
  if (!block->JointData().empty()) {
    // The ends are taken Eps inside the joint line, which runs along the block's z axis from its
    // origin.
    start = TVector3d(0, 0, Eps);
    end = TVector3d(0, 0, block->JointLength() - Eps);
  } else if (block->DatumMode() == fdmJoint) {
    start = TElasticBlockTransformer::CalcBlockCorner(block);
    end = start + TElasticBlockTransformer::CalcBlockArea(block);
  } else {
    return false;
  }
  FMovePointStart = Rect.PosInRect(block->ToGlobal(start));
  FMovePointEnd = Rect.PosInRect(block->ToGlobal(end));
  if (!FMovePointStart && !FMovePointEnd)
    return false;
  // A component of 1 or -1 means the block's z axis runs straight up or across the screen. In
  // other views FResize stays false and Apply ignores a drag of one end alone.
  const double uz = block->NGlobalToObject(Rect.Camera->UpDirection()).z;
  const double rz = block->NGlobalToObject(Rect.Camera->RightDirection()).z;
  FResize = std::fabs(std::fabs(uz) - 1) < Eps || std::fabs(std::fabs(rz) - 1) < Eps;
  return true;
}

void TJointElasticObject::Apply(TUndo3D* Undo, IActionNotificationWindow* /*Notify*/)
{
  // With both ends caught the block keeps its length and direction and is only moved.
  const bool one = FMovePointStart != FMovePointEnd;
  if (one && !FResize)
    return;
  auto* block = static_cast<TFurnBlock*>(FObj);
  if (Undo)
    Undo->RecursiveChanging(block);
  // Converted once, before the position changes, so that shift and new length are measured in the
  // same frame.
  const TVector3d d = block->NToObject(FGlobalMove);
  if (!block->JointData().empty()) {
    // v runs from the new start to the new end. With length 100 and a shift of 20 along z,
    // catching the start gives 80 and catching the end 120; with both, the shifts cancel out.
    TVector3d v(0, 0, block->JointLength());
    if (FMovePointStart) {
      v = v - d;
      block->SetPosition(block->ObjectToLocal(d));
    }
    if (FMovePointEnd)
      v = v + d;
    // Once the ends meet there is no direction left to aim the block along.
    if (one && v.Length() > Eps) {
      // The joint length may be negative, and its sign is kept. Length -100 with the end moved by
      // -20 gives v = -120: the block is aimed along +z and remounted with -120.
      const double s = Sign(block->JointLength());
      TFurnPlaneJoint::RotateBlock(block, v.NormalizeVec() * s);
      TFurnPlaneJoint::RemountFurnBlock(block, TVector3d(0, 0, s * v.Length()), true);
    }
    return;
  }
  // A block along a joint without joint data: the start is its box corner.
  if (FMovePointStart)
    block->SetPosition(block->Position() + block->NObjectToLocal(d));
  // Moving the start forward shortens the block, so its displacement enters the size with the
  // opposite sign.
  if (one)
    TElasticBlockTransformer::EditBlockSize(block, FMovePointStart ? -d : d, nullptr);
}
