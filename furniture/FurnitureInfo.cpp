/*
 * Turns a stored furniture reference into an item installed on panels. Every mounting call follows
 * one path: Make yields an item from the parametric definition, the cache list or a clone of the
 * loaded file, and PlaceOrDiscard then runs a placement callback, optionally drills, and builds.
 * The placements reduce the panels to two planes, intersect them, project the requested point on
 * that line and orient the item by the line and a plane normal. The definition takes precedence
 * over the file, and a failed load is remembered so that Make doesn't retry the same name.
 */
#include "furniture/FurnitureInfo.h"

#include "furniture/FurnPanel.h"
#include "furniture/ModelFile.h"
#include "furniture/ParamFastenerKinds.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/GeometryStore.h"
#include "persistence/Library.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "services/XmlValues.h"
#include "settings/MaterialName.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

// A name from a stored reference may name anything. Only a regular file or an entry of
// an object library is opened: opening a device or a pipe could hang the load. The
// library manager itself opens only library files that are regular files.
bool MayOpenItemFile(const std::string& FileName)
{
  if (!ExtractLibFileName(FileName).empty()) {
    return true;
  }
  // The error_code overload doesn't throw: a missing or inaccessible path simply counts as not
  // regular. status follows symbolic links, so a link to a regular file is accepted.
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::status(FileName, ec));
}

// Takes over an object that has no owner; an owned one stays with its owner.
std::unique_ptr<TObject3D> AdoptIfFree(TObject3D* Obj)
{
  return Obj && !Obj->Owner() ? std::unique_ptr<TObject3D>(Obj) : nullptr;
}

// Fits the item's through holes to the panels of its model; an item of no designer has
// no model to drill into.
void DrillIntoModel(TObject3D* Obj)
{
  if (TModel3D* model = Obj->Model()) {
    DrillObjectHoles(Obj, model);
  }
}

} // namespace

// ---- item cache --------------------------------------------------------------------------

namespace FurnInstall {

TFastenerCache::~TFastenerCache()
{
  FCloneCache.Clear();
  Clear();
}

// Listed items are used up before any cloning starts. With two listed items of one name, requests
// one and two get those items and request three gets a clone of the first. Clones are entered in
// neither list, so later requests keep cloning that same first item in its current state.
TObject3D* TFastenerCache::GetNextFurn(const std::string& MaterialName)
{
  for (int i = 0; i < Count(); ++i) {
    TObject3D* obj = Items(i);
    if (ExtractMaterialName(obj->Name()) == MaterialName) {
      // Moves the entry instead of dropping it: FCloneCache is where later requests look for
      // something to clone.
      Delete(i);
      FCloneCache.Add(obj);
      return obj;
    }
  }
  for (TObject3D* obj : FCloneCache) {
    if (ExtractMaterialName(obj->Name()) != MaterialName) {
      continue;
    }
    std::unique_ptr<TObject3D> clone = obj->Clone();
    // The clone joins its source's owner list, which then owns it; without an owner, release
    // leaves it to the caller.
    if (T3DObjectList* owner = obj->Owner()) {
      return owner->Add(std::move(clone));
    }
    return clone.release();
  }
  return nullptr;
}

void TFastenerCache::Forget(TObject3D* Obj)
{
  // Repeats until Remove reports a negative index, so an object entered more than once leaves no
  // stale pointer behind.
  while (Remove(Obj) >= 0) {
  }
  while (FCloneCache.Remove(Obj) >= 0) {
  }
}

} // namespace FurnInstall

// ---- the reference -------------------------------------------------------------------------

TFurnitureInfo::TFurnitureInfo(TDesigner3D* DS, const TParamFastenerFactory& Factory) : FDS(DS), FFactory(&Factory)
{
}

// Opens nothing. The file is first read when Make finds no cached item to hand out.
TFurnitureInfo::TFurnitureInfo(TDesigner3D* DS, const std::string& FileName, const TParamFastenerFactory& Factory)
    : FDS(DS), FFactory(&Factory), FFileName(FileName)
{
}

TFurnitureInfo::~TFurnitureInfo() = default;

void TFurnitureInfo::Clear()
{
  FName.clear();
  // The loaded model may stay because Make returns early on an empty file name, and SetFileName
  // drops the model before another file is used.
  if (!FFileName.empty()) {
    FFileName.clear();
    FFileExists = true;
  }
  FParam.reset();
}

std::string TFurnitureInfo::GetName() const
{
  if (FName.empty() && FParam) {
    return FParam->Name();
  }
  return FName;
}

void TFurnitureInfo::SetFileName(const std::string& Value)
{
  // A failed load says nothing about another file.
  if (Value != FFileName) {
    FFileExists = true;
  }
  // The definition has to go as well: Make prefers it, so a kept one would hide the new file.
  FFileName = Value;
  FParam.reset();
  FCacheModel.reset();
}

void TFurnitureInfo::SetParams(const TParamFastener* Value)
{
  FCacheModel.reset();
  // The copy is made before the old definition is freed, so passing this reference's own Params()
  // works.
  FParam = Value ? Value->MakeCopy() : nullptr;
}

// Goes through the XBS form, so only what SaveToXBS writes and LoadFromXBS reads carries over. The
// loaded model and the failed-load mark don't: the copy starts with FFileExists true and will try
// the file itself.
std::unique_ptr<TFurnitureInfo> TFurnitureInfo::MakeCopy() const
{
  TXBSDoc doc;
  SaveToXBS(&doc);
  auto copy = std::make_unique<TFurnitureInfo>(FDS, *FFactory);
  copy->LoadFromXBS(&doc);
  return copy;
}

// ---- making ----------------------------------------------------------------------------

TObject3D* TFurnitureInfo::Make(double Thick1, double Thick2, double HingeOffset)
{
  // With a definition, neither the file nor the cache list is consulted. The three values are set
  // on the shared definition and remain there until the next call, so they must be set before each
  // MakeObject.
  if (FParam) {
    FParam->SetThickness1(Thick1);
    FParam->SetThickness2(Thick2);
    FParam->SetHingeOffset(HingeOffset);
    return FParam->MakeObject(FDS).release();
  }
  if (FFileName.empty() || !FFileExists) {
    return nullptr;
  }
  TObject3D* result = nullptr;
  // Only the name part of the current name is the lookup key. Thicknesses and hinge offset play no
  // role for cached or file items.
  if (FCacheFurnList) {
    result = FCacheFurnList->GetNextFurn(ExtractMaterialName(GetName()));
  }
  if (!result) {
    result = MakeFromFile();
  }
  if (result) {
    // The name follows the item actually delivered, and it is also the source of the key for the
    // next cache lookup.
    FName = MakeMaterialName(result->Name(), result->ArtPos());
  }
  return result;
}

void TFurnitureInfo::LoadCacheModel()
{
  if (!MayOpenItemFile(FFileName)) {
    FFileExists = false;
    return;
  }
  try {
    // Only EStreamError becomes a failed-load mark; any other exception passes to the caller. A
    // null result without an exception leaves FFileExists true, so the next request tries again.
    FCacheModel = TXBS3DFile::LoadFastenerOrFragement(FFileName, FDS);
  } catch (const EStreamError&) {
    // Missing, unreadable or damaged: told by the empty results alone.
    FFileExists = false;
    return;
  }
  if (FCacheModel) {
    FSize = FCacheModel->GetGSize();
  }
}

TObject3D* TFurnitureInfo::MakeFromFile()
{
  if (!FCacheModel) {
    LoadCacheModel();
  }
  // The loaded model itself is never handed out, so positioning, drilling and building touch the
  // clone alone.
  return FCacheModel ? FCacheModel->Clone().release() : nullptr;
}

TFastenerDatumMode TFurnitureInfo::DatumMode(const TObject3D* Obj)
{
  if (!Obj) {
    return fdmNone;
  }
  if (Obj->Is<TFastener>()) {
    return static_cast<const TFastener*>(Obj)->DatumMode();
  }
  if (Obj->Is<TFurnBlock>()) {
    return static_cast<const TFurnBlock*>(Obj)->DatumMode();
  }
  return fdmNone;
}

TFastenerDatumMode TFurnitureInfo::FindDatumMode()
{
  // The sample is freed at once, so it must not use up (or free) a cached item.
  FurnInstall::TFastenerCache* cache = FCacheFurnList;
  // Make reads the cache list from this field, so it is hidden during the call and put back on
  // both the normal and the throwing path. Apart from that Make has its usual effects: a
  // definition keeps the sample thicknesses, and a file item updates the name.
  FCacheFurnList = nullptr;
  std::unique_ptr<TObject3D> sample;
  try {
    sample.reset(Make(16, 16, 0));
  } catch (...) {
    FCacheFurnList = cache;
    throw;
  }
  FCacheFurnList = cache;
  return DatumMode(sample.get());
}

std::optional<double> TFurnitureInfo::PinDistance() const
{
  if (const auto* pin = dynamic_cast<const TPinFastener*>(FParam.get())) {
    // A pin whose y is within Eps of zero counts as having no distance, and the callers then use
    // half the thickness. The cast of a null definition also ends here with nothing.
    if (std::fabs(pin->y) >= Eps) {
      return pin->y;
    }
  }
  return std::nullopt;
}

void TFurnitureInfo::Discard(TObject3D* Obj)
{
  if (FCacheFurnList) {
    // Must come before Free: the cache would otherwise keep a pointer to a freed object and might
    // later clone from it.
    FCacheFurnList->Forget(Obj);
  }
  Obj->Free();
}

// ---- mounting at a corner ----------------------------------------------------------------

std::optional<TFurnitureInfo::TFaceLine> TFurnitureInfo::NearestFaceLine(TFurnPanel* Panel1, TFurnPanel* Panel2,
                                                                          const TVector3d& Pos)
{
  const TPlane a = Panel1->CalcPanelPlane(fpfBack, true);
  const TPlane b = Panel1->CalcPanelPlane(fpfFront, true);
  const TPlane c = Panel2->CalcPanelPlane(fpfBack, true);
  const TPlane d = Panel2->CalcPanelPlane(fpfFront, true);
  // Each face of Panel1 is paired with each face of Panel2, giving the four parallel lines of the
  // joint. If Pos lies on the third line of two 16 thick panels at a right angle, the distances
  // are 16, about 22.6, 0 and 16, so front of Panel1 with back of Panel2 wins. On a tie the
  // earlier pair stays.
  const TPlane* pairs[4][2] = {{&a, &c}, {&a, &d}, {&b, &c}, {&b, &d}};
  std::optional<TFaceLine> best;
  double bestDistance = 0;
  for (const auto& pair : pairs) {
    TFaceLine line{{}, {}, *pair[0], *pair[1]};
    if (!IntersectPlanes(*pair[0], *pair[1], line.Dir, line.Point)) {
      // All four faces are parallel to one another when the back faces are.
      return std::nullopt;
    }
    const double distance = DistanceToLine3D(Pos, line.Point, line.Dir);
    if (!best || distance < bestDistance) {
      best = line;
      bestDistance = distance;
    }
  }
  return best;
}

std::optional<TFurnitureInfo::TJointFaces> TFurnitureInfo::FindJointFaces(TFurnPanel* Panel1, TFurnPanel* Panel2,
                                                                           const TVector3d& Pos)
{
  std::optional<TFaceLine> line = NearestFaceLine(Panel1, Panel2, Pos);
  if (!line) {
    return std::nullopt;
  }
  return TJointFaces{line->Face1, line->Face2};
}

double TFurnitureInfo::CalcHingeOffset(TFurnPanel* Panel1, TFurnPanel* Panel2, const TVector3d& Pos)
{
  std::optional<TJointFaces> faces = FindJointFaces(Panel1, Panel2, Pos);
  if (!faces) {
    // Parallel panels: nothing reaches over the hinge's panel.
    return 0;
  }
  double offset = 0;
  // Edge vertices are compared in Panel2's own coordinates, so both planes and Pos are brought
  // there first.
  TMatrix4 m = Panel2->GlobalMatrix();
  InvertMatrixInPlace(m);
  TPlane fa = faces->FA;
  TPlane fb = faces->FB;
  fa.Transform(m);
  fb.Transform(m);
  // A double cross product: what remains of fa's normal after removing its part along fb's normal.
  // It lies in face fb and points away from the joint line, so q cuts Panel2 at Pos.
  const TVector3d u = ((fb.N / fa.N) / fb.N).NormalizeVec();
  const TPlane q = PlaneByNormalAndPoint(u, TransformPoint(Pos, m));
  if (T3DEdgeList* edges = Panel2->Edges()) {
    for (int i = 0; i < edges->Count(); ++i) {
      const T3DEdge* edge = edges->GetEdge(i);
      for (int j = 0; j < edge->Count(); ++j) {
        const TVector3d w = ProjectPointOnPlane(edge->GetVertices(j), fb);
        // Vertices on the negative side of q reach past Pos. With Panel1 16 thick, signed
        // distances of 500, -10 and -40 give 0, then 10, then 40 cut back to 16. Without edges the
        // offset stays 0.
        offset = std::max(offset, -PlaneSignedDistance(q, w));
        offset = std::min(offset, Panel1->Thickness());
      }
    }
  }
  return offset;
}

bool TFurnitureInfo::MountFaceFace(TObject3D* Obj, const TVector3d& Pos, TFurnPanel* Panel1, TFurnPanel* Panel2)
{
  std::optional<TFaceLine> line = NearestFaceLine(Panel1, Panel2, Pos);
  if (!line) {
    return false;
  }
  Obj->SetPosition(ProjectPointOnLine3D(Pos, line->Point, line->Dir));
  Obj->SetRotMatrix(CreateOrientMatrix(-line->Dir, line->Face1.N));
  return true;
}

bool TFurnitureInfo::MountFaceButt(TObject3D* Obj, const TVector3d& Pos, TFurnPanel* Panel1, TFurnPanel* Panel2,
                                   double T)
{
  const TVector3d normal = Panel1->NToGlobal(ZAxis);
  // Starts from the plane at half of T, the depth for items without a pin distance.
  TPlane m1 = PlaneByNormalAndPoint(normal, Panel1->ToGlobal(TVector3d(0, 0, T / 2)));
  if (std::optional<double> y = PinDistance()) {
    const TVector3d toPos = Pos - m1.GetPoint();
    // The sign tells on which side of the middle plane Pos lies; the length test avoids
    // normalizing a zero vector. With LowZ 0, HighZ 16 and a pin distance of 5, Pos at z 14 gives
    // z 11 and Pos at z 3 gives z 5. Exactly in the middle counts as the low side.
    const double s = toPos.Length() > 0 ? toPos.NormalizeVec() * m1.N : 0;
    const double z = s > 0 ? Panel1->HighZ() - *y : Panel1->LowZ() + *y;
    m1 = PlaneByNormalAndPoint(normal, Panel1->ToGlobal(TVector3d(0, 0, z)));
  }
  // Panel1's centre expressed in Panel2's coordinates, so its z can be compared with Panel2's own
  // limits.
  const TVector3d c = Panel2->ObjectToObject(Panel1, Panel1->GCenter());
  // The face of Panel2 away from Panel1.
  const TPlane f = Panel2->CalcPanelPlane(c.z < Panel2->LowZ() ? fpfFront : fpfBack, true);
  TVector3d dir, point;
  if (!IntersectPlanes(f, m1, dir, point)) {
    return false;
  }
  if (Obj->Is<TFastener>()) {
    static_cast<TFastener*>(Obj)->SetParamOffset(Panel2->Thickness());
  }
  Obj->SetPosition(ProjectPointOnLine3D(Pos, point, dir));
  Obj->SetRotMatrix(CreateOrientMatrix(dir, -m1.N));
  return true;
}

TObject3D* TFurnitureInfo::PlaceOrDiscard(TObject3D* Obj, bool Drill, const std::function<bool()>& Place)
{
  // A free item belongs to this call until it is placed.
  std::unique_ptr<TObject3D> guard = AdoptIfFree(Obj);
  try {
    if (!Place()) {
      // Discard frees the item itself, so the guard must let go first or the item would be freed
      // twice. An item with an owner is discarded too, though the guard never held it.
      guard.release();
      Discard(Obj);
      return nullptr;
    }
    // Holes are fitted where the item stands, so drilling has to follow Place; Build comes after
    // both.
    if (Drill)
      DrillIntoModel(Obj);
    Obj->Build();
  } catch (...) {
    guard.release();
    Discard(Obj);
    throw;
  }
  guard.release();
  return Obj;
}

TObject3D* TFurnitureInfo::Mount(TFurnPanel* Panel1, TFurnPanel* Panel2, const TVector3d& Pos,
                                 double Panel1Thickness)
{
  // Worked out before Make, because a hinge definition needs the offset when its object is
  // created.
  const double hingeOffset = IsHinge() ? CalcHingeOffset(Panel1, Panel2, Pos) : 0;
  const double t = std::fabs(Panel1Thickness) < Eps ? Panel1->GetZThickness() : Panel1Thickness;
  // Panel2's thickness goes first. With Panel1 16 thick, Panel2 18 thick and Panel1Thickness 0,
  // this is Make(18, 16, hingeOffset).
  TObject3D* obj = Make(Panel2->GetZThickness(), t, hingeOffset);
  if (!obj) {
    return nullptr;
  }
  return PlaceOrDiscard(obj, true, [&] {
    // Any mode other than face-butt, fdmNone included, is mounted face to face here, whereas
    // SimplePlaneMount discards an item of unknown mode.
    return DatumMode(obj) == fdmFaceButt ? MountFaceButt(obj, Pos, Panel1, Panel2, t)
                                         : MountFaceFace(obj, Pos, Panel1, Panel2);
  });
}

// ---- mounting on a butt, on a face, between planes -----------------------------------------

std::optional<TPlane> TFurnitureInfo::CalcButtPlane(TFurnPanel* Panel, const TVector3d& Pos,
                                                    const TVector3d& MountDir)
{
  TVector3d d = Panel->NToObject(MountDir);
  if (d.Length() <= Eps) {
    return std::nullopt;
  }
  d.Normalize();
  int k;
  // k is the axis across the edge, not along it: an edge running along X faces Y, so k is 1.
  if (VectorsParallel(d, XAxis)) {
    k = 1;
  } else if (VectorsParallel(d, YAxis)) {
    k = 0;
  } else {
    // Along no edge face of the panel: no plane to mount on.
    return std::nullopt;
  }
  const TVector3d l = Panel->ToObject(Pos);
  const TVector3d cn = (Panel->GMin() + Panel->GMax()) / 2;
  TVector3d axis = k == 1 ? YAxis : XAxis;
  // Picks the outward direction by the half of the panel Pos is in. For an edge along X on a panel
  // with y from 0 to 600, Pos at y 590 gives +Y and y 10 gives -Y; the exact centre gives the
  // negative axis.
  if (!(l[k] > cn[k])) {
    axis = -axis;
  }
  return PlaneByNormalAndPoint(Panel->NToGlobal(axis), Pos);
}

TObject3D* TFurnitureInfo::MountButt(TFurnPanel* Panel, const TVector3d& Pos, const TVector3d& MountDir)
{
  TObject3D* obj = Make(Panel->GetZThickness(), 16, 0);
  if (!obj) {
    return nullptr;
  }
  return PlaceOrDiscard(obj, true, [&] {
    bool placed = false;
    TVector3d l = Panel->ToObject(Pos);
    // Has to be decided before l.z is moved to the middle below, since after that the nearer face
    // can't be told. The exact middle counts as the low side.
    const TVector3d fd = l.z > Panel->GetMiddleZ() ? ZAxis : NegZAxis;
    const bool faceButt = DatumMode(obj) == fdmFaceButt;
    TVector3d pos = Pos;
    if (faceButt) {
      // Into the middle of the thickness.
      l.z = Panel->GetMiddleZ();
      pos = Panel->ToGlobal(l);
    }
    const TPlane fp = PlaneByNormalAndPoint(Panel->NToGlobal(fd), pos);
    if (std::optional<TPlane> bp = CalcButtPlane(Panel, pos, MountDir)) {
      placed = faceButt ? PlaceFaceButt(obj, pos, fp, *bp, Panel->GetZThickness())
                        : PlaceFaceFace(obj, pos, fp, *bp, Panel->GetZThickness());
    }
    return placed;
  });
}

TObject3D* TFurnitureInfo::Mount1(TFurnPanel* Panel, const TVector3d& Pos, double Angle)
{
  TObject3D* obj = Make(Panel->Thickness(), Panel->Thickness(), 0);
  if (!obj) {
    return nullptr;
  }
  return PlaceOrDiscard(obj, true, [&] {
    TVector3d l = Panel->ToObject(Pos);
    TVector3d fd;
    // The point is snapped to the nearer face. With z from 0 to 16, a point at z 3 goes to 0, and
    // one at exactly 8 goes to 16.
    if (Panel->GetMiddleZ() > l.z) {
      fd = NegZAxis;
      l.z = Panel->LowZ();
    } else {
      fd = ZAxis;
      l.z = Panel->HighZ();
    }
    obj->SetPosition(Panel->ToGlobal(l));
    obj->Orient(Panel->NToGlobal(fd), Panel->NToGlobal(YAxis));
    // Follows Orient so that the turn is about the Z axis just set along the face normal. Degrees
    // become radians here: 90 gives about 1.571.
    obj->RotateInCurSys(ZAxis, Angle * std::numbers::pi / 180);
    return true;
  });
}

bool TFurnitureInfo::PlaceFaceButt(TObject3D* Obj, const TVector3d& Pos, const TPlane& PA, const TPlane& PB, double T)
{
  TVector3d dir, point;
  // PB goes first here, while the other two placements pass PA first. dir feeds the orientation
  // matrix, so the order shouldn't be changed without checking which way the item then points.
  if (!IntersectPlanes(PB, PA, dir, point)) {
    return false;
  }
  if (Obj->Is<TFastener>()) {
    static_cast<TFastener*>(Obj)->SetParamOffset(T);
  }
  // The item sits T away from PB along its normal, not on the line itself: with PB on the near
  // face of a 16 thick panel and its normal pointing into it, that is the far face.
  Obj->SetPosition(ProjectPointOnLine3D(Pos, point, dir) + PB.N * T);
  Obj->SetRotMatrix(CreateOrientMatrix(dir, -PA.N));
  return true;
}

bool TFurnitureInfo::PlaceFaceEdge(TObject3D* Obj, const TVector3d& Pos, const TPlane& PA, const TPlane& PB, double T)
{
  TVector3d dir, point;
  if (!IntersectPlanes(PA, PB, dir, point)) {
    return false;
  }
  if (Obj->Is<TFastener>()) {
    static_cast<TFastener*>(Obj)->SetParamOffset(T);
  }
  // Same position as in PlaceFaceFace; only the orientation differs, with PA's normal and the line
  // direction trading places as arguments.
  Obj->SetPosition(ProjectPointOnLine3D(Pos, point, dir));
  Obj->SetRotMatrix(CreateOrientMatrix(PA.N, dir));
  return true;
}

bool TFurnitureInfo::PlaceFaceFace(TObject3D* Obj, const TVector3d& Pos, const TPlane& PA, const TPlane& PB, double T)
{
  TVector3d dir, point;
  if (!IntersectPlanes(PA, PB, dir, point)) {
    return false;
  }
  if (Obj->Is<TFastener>()) {
    static_cast<TFastener*>(Obj)->SetParamOffset(T);
  }
  Obj->SetPosition(ProjectPointOnLine3D(Pos, point, dir));
  Obj->SetRotMatrix(CreateOrientMatrix(dir, PA.N));
  return true;
}

TObject3D* TFurnitureInfo::SimplePlaneMount(const TPlane& Plane1, const TPlane& Plane2, const TVector3d& Pos,
                                            double P1ZThick, double P2ZThick, double HingeOffset)
{
  // An offset only has meaning for a hinge definition. File items need no such reset because Make
  // ignores the offset for them.
  if (FParam && !IsHinge()) {
    HingeOffset = 0;
  }
  TObject3D* obj = Make(P2ZThick, P1ZThick, HingeOffset);
  if (!obj) {
    return nullptr;
  }
  return PlaceOrDiscard(obj, false, [&] {
    bool placed = false;
    switch (DatumMode(obj)) {
      case fdmFaceButt: {
        // A copy of Plane1 shifted parallel to itself through d: by 8 for a thickness of 16, or by
        // 5 for a pin distance of 5. Unlike in MountFaceButt, Pos doesn't choose the side the pin
        // distance is measured from.
        TPlane middle = Plane1;
        const std::optional<double> y = PinDistance();
        middle.d += y ? *y : P1ZThick / 2;
        placed = PlaceFaceButt(obj, Pos, middle, Plane2, P2ZThick);
        break;
      }
      case fdmFaceFace:
        placed = PlaceFaceFace(obj, Pos, Plane1, Plane2, P2ZThick);
        break;
      case fdmFaceEdge:
        placed = PlaceFaceEdge(obj, Pos, Plane1, Plane2, P2ZThick);
        break;
      // An item without a known datum mode stays unplaced, so PlaceOrDiscard frees it and the
      // caller gets nullptr.
      default:
        break;
    }
    return placed;
  });
}

// ---- stored forms ----------------------------------------------------------------------------

void TFurnitureInfo::SaveToXBS(TXBSNode* Node) const
{
  // Writes the effective name, so a name that came from the definition is read back as a stored
  // one and from then on takes precedence over the definition's.
  Node->WriteString("Name", GetName());
  if (FParam) {
    FParam->SaveTo(Node->NodeNew("Param"));
  }
  Node->WriteString("File", FFileName);
  WriteVectorToXBSChild(*Node, "Size", FSize);
}

void TFurnitureInfo::LoadFromXBS(TXBSNode* Node)
{
  // Dropped even when there is no node to read; the other fields then stay as they were.
  FCacheModel.reset();
  if (!Node) {
    return;
  }
  FName = Node->ReadString("Name");
  FParam.reset();
  // A definition wins over a file name: "File" is read only when "Param" is absent. SetFileName
  // clears an earlier failed-load mark only if the name differs.
  if (TXBSNode* param = Node->FindNode("Param")) {
    FParam = FFactory->CreateFromNode(param);
  } else {
    SetFileName(Node->ReadString("File"));
  }
  FSize = ReadVectorFromXBSChild(Node, "Size");
}

void TFurnitureInfo::SaveTo(pugi::xml_node& Node) const
{
  Node.append_child("Name").text().set(GetName().c_str());
  if (FParam) {
    pugi::xml_node param = Node.append_child("Param");
    FParam->SaveToNodeXML(param);
  }
  Node.append_child("File").text().set(FFileName.c_str());
}

// Follows the same precedence as LoadFromXBS, but the XML form carries no size, so FSize keeps its
// value until a file is loaded.
void TFurnitureInfo::LoadFrom(const pugi::xml_node& Node)
{
  FCacheModel.reset();
  if (!Node) {
    return;
  }
  FName = XmlRead(Node, "Name");
  FParam.reset();
  if (pugi::xml_node param = Node.child("Param")) {
    FParam = FFactory->CreateFromNodeXML(param);
  } else {
    SetFileName(XmlRead(Node, "File"));
  }
}
