// Mounting fasteners along a joint of two panels into a joint block, remounting the
// joints of a list, and removing fasteners that intersect after mounting.
#include "furniture/FurnitureJoint.h"

#include "furniture/FurnPanel.h"
#include "furniture/FurnitureInfo.h"
#include "furniture/FurnitureModel.h"
#include "furniture/InstallationScheme.h"
#include "furniture/JointBlocks.h"
#include "furniture/JointLayout.h"
#include "furniture/ModelChecks.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "services/Localization.h"
#include "settings/MaterialName.h"

#include <vector>

namespace {

constexpr TVector3d UpAxis{0, 1, 0};

TVector3d UnitOrZero(const TVector3d& V) { return V.Length() > EpsSmall ? V.NormalizeVec() : TVector3d(); }

// The length marker of a joint block: on the block's Z axis from the origin over z
// (downwards for a negative z).
void AddLengthMarker(TFurnBlock* Block, double Z)
{
  auto* marker = TObject3D::CreateOwned<TModelLimits>(Block);
  marker->SetName(TranslateText("Линия стыка"));
  // A limit size is given as a positive length, so for a negative Z the marker is moved instead: Z
  // = -600 puts it at -600 with a size of 600, ending at the origin.
  marker->SetPosition(Z <= -Eps ? TVector3d(0, 0, Z) : TVector3d());
  marker->SetLimitSize(TVector3d(0, 0, std::fabs(Z)));
  marker->Build();
}

// The layouts placed against the two panels of a joint.
class TPanelJointLayout : public TJointLayout {
public:
  // Joint and block are kept by reference and pointer, so both must outlive the layout. The block
  // must exist before the layout runs, as Placement and MoveIntoBlock use it.
  TPanelJointLayout(const TInstallationScheme& Scheme, const TFurnitureJoint& Joint, TFurnBlock* Block)
      : TJointLayout(Scheme, Joint.PointStart(), Joint.PointEnd(), Joint.Dir(), false), FJoint(Joint), FBlock(Block)
  {
  }

protected:
  TVector3d Placement(const TVector3d& P) override
  {
    return FJoint.UpdatingOldJoints() ? P : FBlock->ToObject(P);
  }
  TObject3D* MakeMain(const TVector3d& P) override { return Make(*FScheme.Furn(), P); }
  TObject3D* MakeAdditional(const TVector3d& P) override { return Make(*FScheme.SecondFurn(), P); }
  void MoveIntoBlock(TObject3D* Obj) override { Obj->SetOwner(FBlock); }

private:
  TObject3D* Make(TFurnitureInfo& Info, const TVector3d& P)
  {
    // Inverted mounting swaps the roles of the two panels for main and additional fasteners alike;
    // the point stays the same.
    TFurnPanel* first = FJoint.InvertPanelsMounting() ? FJoint.Panel2() : FJoint.Panel1();
    TFurnPanel* second = FJoint.InvertPanelsMounting() ? FJoint.Panel1() : FJoint.Panel2();
    return Info.Mount(first, second, P, 0);
  }

  const TFurnitureJoint& FJoint;
  TFurnBlock* FBlock;
};

// The smallest object holding all of an error's objects that still exist; nullptr for
// fewer than two.
TObject3D* CommonOwner(const std::vector<TObject3D*>& Objects)
{
  if (Objects.size() < 2)
    return nullptr;
  TObject3D* common = Objects.front();
  for (size_t i = 1; i < Objects.size() && common; ++i) {
    TObject3D* o = Objects[i];
    // A->IsOwner(B) is true when B lies above A. If the next object is inside the current
    // candidate, the candidate stands; if it is the other way round, the object takes its place;
    // otherwise the search climbs to an owner of both.
    if (o->IsOwner(common))
      continue;
    if (common->IsOwner(o))
      common = o;
    else
      common = common->FindCommonOwner(o);
  }
  return common;
}

// The child of Block that holds Obj.
TObject3D* ChildHolding(T3DObjectList* Block, TObject3D* Obj)
{
  TObject3D* o = Obj;
  // Climbs until the object directly under Block is reached; nullptr results when Block is not
  // above Obj at all.
  while (o && o->Owner() != Block)
    o = o->Owner();
  return o;
}

bool NamedLike(TObject3D* Obj, T3DObjectList* Block, const std::string& MainName)
{
  // The names of the owners below Block count too, so a part deep inside a fastener is still
  // recognised by the name of the whole.
  for (TObject3D* o = Obj; o && o != Block; o = o->Owner())
    if (ExtractMaterialName(o->Name()) == MainName)
      return true;
  return false;
}

} // namespace

bool TFurnitureJoint::CanMount()
{
  // Mount relies on this test to use both panels without further checks. Zero directions or a line
  // whose ends coincide would leave the layout without a usable line.
  return FPanel1 && FPanel2 && FScheme && FScheme->IsValid() && FWidthDir.Length() > EpsSmall &&
         FDir.Length() > EpsSmall && !VectorsEqual(FPointStart1, FPointEnd1) &&
         !VectorsEqual(FPointStart2, FPointEnd2);
}

int TFurnitureJoint::GetFurnCount(const TInstallationScheme* Scheme) const
{
  return Scheme ? Scheme->GetFurnCount(Length()) : 0;
}

double TFurnitureJoint::CalcStep(const TInstallationScheme* Scheme, int Count, double Length) const
{
  return Scheme ? Scheme->CalcStep(Length, Count) : 0;
}

void TFurnitureJoint::RemoveFasteners()
{
  if (FFurnBlock)
    FFurnBlock->Free();
  // Cleared after freeing, so that a second call does not free the same block again.
  FFurnBlock = nullptr;
}

void TFurnitureJoint::MountSelected(T3DObjectList* FurnOwner, TInstallationScheme* Scheme)
{
  if (FSelected)
    Mount(FurnOwner, Scheme);
  else
    RemoveFasteners();
}

void TFurnitureJoint::Mount(T3DObjectList* FurnOwner, TInstallationScheme* Scheme)
{
  // The old block goes before the preconditions are tested, so a joint that can no longer be
  // mounted ends up with no fasteners rather than outdated ones.
  RemoveFasteners();
  if (!FurnOwner || !CanMount())
    return;
  // A scheme passed in takes precedence for this mounting if it is valid; otherwise the joint's
  // own is used.
  TInstallationScheme* scheme = Scheme && Scheme->IsValid() ? Scheme : FScheme;
  if (!scheme->IsValid() || !scheme->Furn())
    return;
  // The flag is written into the scheme itself, because RemoveIntersectingFasteners reads it from
  // there at the end.
  scheme->SetCheckIntersection(FCheckFurnIntersection);
  auto* block = TObject3D::CreateOwned<TFurnBlock>(FurnOwner);
  FFurnBlock = block;
  block->SetName(scheme->Name());
  FFirstFurn = nullptr;

  // A rear wall keeps the line chosen last.
  if (scheme->SchType() != stRearWall)
    SetIndent();
  // Fasteners are made before the block is oriented and positioned, since its axes are taken from
  // the first of them.
  TPanelJointLayout layout(*scheme, *this, block);
  layout.Mount();
  FFirstFurn = layout.FirstFurn();

  const TVector3d start = PointStart();
  const TVector3d end = PointEnd();
  TVector3d v = UnitOrZero(FFirstPoints ? FPointStart1 - FPointStart2 : FPointStart2 - FPointStart1);
  TVector3d z, y;
  if (FFirstFurn) {
    z = TransformDirection(ZAxis, FFirstFurn->GetLocalMatrix());
    y = TransformDirection(UpAxis, FFirstFurn->GetLocalMatrix());
    // The Y axis has to point from one panel to the other as v does. Z is turned together with Y,
    // which leaves their cross product, and so the handedness of the axes, unchanged.
    if (!VectorsEqual(v, y)) {
      y = -y;
      z = -z;
    }
  } else {
    y = v.Length() > EpsSmall ? v : UpAxis;
    z = FPanel2->NToGlobal(FPlane2Type != jtFront ? -ZAxis : ZAxis) / y;
  }
  block->Orient(z, y);
  block->ReTransform(block->Model(), FurnOwner);

  // The thicknesses go into the scheme before the joint data are built from it.
  scheme->SetThickness1(FPanel1->Thickness());
  scheme->SetThickness2(FPanel2->Thickness());
  block->SetDatumMode(fdmJoint);
  block->SetPosition(FurnOwner->ToObject(start));

  // Start and end are converted into the block's coordinates, so this has to follow Orient and
  // SetPosition.
  const TBaseFurnJointData data(block->ToObject(start), block->ToObject(end), *scheme);
  block->SetJointLength(data.Size().z);
  block->SetJointData(data.DataString());

  // The fasteners were placed before the block got its orientation and position. They are now
  // re-expressed relative to it, or they would be carried along with the block. The length marker
  // is added after this loop because its coordinates are the block's already.
  for (int i = 0; i < block->Count(); ++i)
    block->GetObjectByIndex(i)->ReTransform(block->Model(), block);

  AddLengthMarker(block, block->NToObject(end - start).z);
  block->Build();
  if (FCheckFurnIntersection)
    RemoveIntersectingFasteners(block, scheme);
}

// Builds a block around fasteners that exist already, taking its axes from the first one in
// FFurnitureList, where Mount creates new ones. The second panel may be absent: the owner then
// comes from the first panel alone and the second thickness is left as it is.
void TFurnitureJoint::MakeBlock()
{
  if (!FPanel1)
    return;
  TInstallationScheme* scheme = GetScheme();
  auto* block = TObject3D::Create<TFurnBlock>(FPanel1->DS()).release();
  FFurnBlock = block;
  block->SetName(scheme->Name());
  if (FFurnitureList.Empty()) {
    // Nothing to gather: the block has no place in the model yet and stays the joint's.
    FFurnBlock = nullptr;
    block->Free();
    return;
  }
  FFirstFurn = FFurnitureList.First();
  TVector3d z = FFirstFurn->NToGlobal(ZAxis);
  TVector3d y = FFirstFurn->NToGlobal(UpAxis);
  const TVector3d v = UnitOrZero(FFirstPoints ? FPointStart1 - FPointStart2 : FPointStart2 - FPointStart1);
  if (!VectorsEqual(v, y))
    y = -y;
  block->Orient(z, y);
  // Two panels without a common owner, or a lone panel without an owner, put the block directly
  // into the model.
  T3DObjectList* owner = FPanel2 ? FPanel1->FindCommonOwner(FPanel2) : FPanel1->Owner();
  if (!owner)
    owner = FPanel1->Model();
  block->SetOwner(owner);
  scheme->SetThickness1(FPanel1->Thickness());
  if (FPanel2)
    scheme->SetThickness2(FPanel2->Thickness());
  block->SetJointLength(0);
  block->SetDatumMode(fdmJoint);
  block->SetPosition(PointStart());
  for (TObject3D* obj : FFurnitureList) {
    // The transformation needs the old owner, so it has to come before SetOwner replaces it.
    obj->ReTransform(obj->Owner(), block);
    obj->SetOwner(block);
  }
  const double zLen = block->NToObject(PointEnd() - PointStart()).z;
  TBaseFurnJointData data(TVector3d(), TVector3d(0, 0, zLen), *scheme);
  block->SetJointData(data.DataString());
  AddLengthMarker(block, zLen);
}

// Remounts the joints one by one. A joint's present fasteners are moved into a cache offered to it
// as a source, then the joint is mounted again with its own scheme.
void TFurnitureJointsList::MountAll(T3DObjectList* Block)
{
  if (!Block)
    return;
  // Ends the update of Block however the mounting ends.
  struct TUpdate {
    T3DObjectList* Block;
    explicit TUpdate(T3DObjectList* B) : Block(B) { Block->BeginUpdate(); }
    ~TUpdate() { Block->EndUpdate(true); }
    TUpdate(const TUpdate&) = delete;
    TUpdate& operator=(const TUpdate&) = delete;
  } update(Block);
  for (auto& joint : FItems) {
    // One cache a joint: what the joint does not reuse is freed before the next one.
    FurnInstall::TFastenerCache cache;
    // Declared after the cache, so its destructor runs while the cache still exists, on an
    // exception as well. The joint's pointer to the local cache is withdrawn first, so it cannot
    // dangle.
    struct TFreeUnused {
      FurnInstall::TFastenerCache& Cache;
      TFurnitureJoint& Joint;
      ~TFreeUnused()
      {
        Joint.SetSourceCache(nullptr);
        for (TObject3D* obj : Cache)
          obj->Free();
        Cache.Clear();
      }
    } freeUnused{cache, *joint};
    for (TObject3D* obj : joint->FurnitureList()) {
      // A fastener inside the joint's own block would go with that block.
      if (joint->FurnBlock() && obj->IsOwner(joint->FurnBlock()))
        obj->SetOwner(nullptr);
      cache.Add(obj);
    }
    joint->FurnitureList().Clear();
    joint->SetSourceCache(&cache);
    // With a panel missing the owner is nullptr, and Mount then removes the old block and stops.
    T3DObjectList* owner = joint->Panel1() && joint->Panel2() ? joint->Panel1()->FindCommonOwner(joint->Panel2())
                                                               : nullptr;
    joint->Mount(owner, nullptr);
    TFurnitureJoint::UnSetHighlited(joint->FurnitureList());
    TFurnitureJoint::UnSetHighlited(joint->AdditionalFurnList());
  }
}

void RemoveIntersectingFasteners(T3DObjectList* Block, const TInstallationScheme* Scheme)
{
  if (!Block || !Scheme || !Scheme->CheckIntersection())
    return;
  TModelInspector inspector(nullptr);
  // Selects fastener intersections alone, so findings of the other types do not reach the loop
  // below, which frees objects.
  inspector.Options().SetCheckTypes(InspectorTypeBit(ieFastIntersect));
  inspector.Run(Block);
  const std::string mainName = Scheme->Furn() ? ExtractMaterialName(Scheme->Furn()->GetName()) : std::string();
  TInspectorErrorList& errors = inspector.ErrorList();
  for (int e = 0; e < errors.Count(); ++e) {
    TInspectorError* err = errors[e];
    std::vector<TObject3D*> alive;
    for (int i = 0; i < err->ErrorObjectsCount(); ++i)
      if (TObject3D* obj = err->GetErrObjects(i))
        alive.push_back(obj);
    TObject3D* common = CommonOwner(alive);
    // A common owner strictly below Block means that the objects belong to one fastener. It is
    // removed as a whole, and only if the scheme asks for checks inside fasteners.
    if (common && common != Block && common->IsOwner(Block)) {
      // Parts of one fastener meet each other.
      if (Scheme->CheckIntersectionInsideFurn())
        if (TObject3D* child = ChildHolding(Block, common))
          child->Free();
      continue;
    }
    bool kept = false;
    const int count = err->ErrorObjectsCount();
    for (int i = 0; i < count; ++i) {
      TObject3D* obj = err->GetErrObjects(i);
      if (!obj)
        continue;
      // The first object named like the main fastener stays and those after it go. For a pair of
      // additional and main, the additional is freed at index 0 and the main kept; if neither is a
      // main one, the first goes and the last stays.
      if (kept) {
        obj->Free();
      } else if (NamedLike(obj, Block, mainName)) {
        kept = true;
      } else if (i != count - 1) {
        obj->Free();
      }
    }
  }
}
