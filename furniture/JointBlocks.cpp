/*
 * Mounts the fasteners of a joint between two panels into a joint block, and keeps in the block
 * the text needed to mount them again later. TBaseFurnJointData turns that text into a length
 * vector and a scheme copy, and back. The RemountFurnBlock overloads build a TFurnPlaneJoint from
 * the block's two fixed planes and an end point, and hand it to Remount. Remount settles
 * thicknesses and leaves the work to MountPlaneJoint, which sets the fasteners, writes fresh joint
 * data and adds a new marker. Drilling comes last, once the final set of fasteners stands in the
 * block.
 */
#include "furniture/JointBlocks.h"

#include "furniture/FurnitureInfo.h"
#include "furniture/FurnitureJoint.h"
#include "furniture/FurnitureModel.h"
#include "furniture/InstallationScheme.h"
#include "furniture/JointLayout.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/TriMesh.h"
#include "persistence/GeometryStore.h"
#include "persistence/TextCodecs.h"
#include "persistence/XBSCompress.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "platform/Exception.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// A scheme with no panel thickness is mounted for 16 mm panels.
constexpr double DefaultPanelThickness = 16;
// Joint data expand to a few kilobytes; nothing real comes near these.
constexpr size_t MaxJointDataBody = 16u << 20;
// The document root counts as level 0, so a node at level 64 still passes and one at level 65 is
// refused.
constexpr int MaxJointDataDepth = 64;
constexpr uint32_t XBSMagic = 0xFF000001u;

constexpr TVector3d JointAxis{0, 0, 1};

// Drawn at random with both bounds included, so an id is never negative.
int32_t NewUniqueID()
{
  std::random_device seed;
  std::mt19937 gen(seed());
  return std::uniform_int_distribution<int32_t>(0, 2147483646)(gen);
}

// Both planes pass through the origin and contain the Z axis, so they meet in the joint line
// itself. The stored end point is measured in this frame, so changing either plane would misplace
// the fasteners of blocks already saved.
TPlane FirstBlockPlane() { return PlaneByNormalAndPoint(TVector3d(0, 1, 0), TVector3d()); }
TPlane SecondBlockPlane() { return PlaneByNormalAndPoint(TVector3d(-1, 0, 0), TVector3d()); }

// Whether the stored text may be handed to the document reader: a compressed body must
// expand within MaxJointDataBody.
bool JointTextBounded(const std::string& Data)
{
  if (Data.size() > MaxJointDataText)
    return false;
  // The size limit above is tested on the text first, so an oversized string is refused before it
  // is converted or expanded.
  const std::string bytes = Utf8ToAnsi(Data);
  if (bytes.size() < 5)
    return true; // too short for a document: the reader refuses it
  // The first byte is the lowest one: bytes 01 00 00 FF give 0xFF000001. Bit 0 of the fifth byte
  // marks a compressed body, which starts at the sixth byte.
  uint32_t magic = 0;
  for (int i = 3; i >= 0; --i)
    magic = (magic << 8) | static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
  if (magic != XBSMagic || !(static_cast<uint8_t>(bytes[4]) & 1u))
    return true;
  TXBSBlock body;
  size_t bodySize = 0, used = 0;
  // This trial expansion answers only the question of size. A body that fails to expand for
  // another reason passes here and is left to the document reader, whose exception LoadFromString
  // catches.
  return XBSZlibDecompress(reinterpret_cast<const uint8_t*>(bytes.data()) + 5, bytes.size() - 5, MaxJointDataBody,
                           body, bodySize, used) != TXBSInflate::TooLarge;
}

bool DepthWithin(const TXBSNode* Root, int Limit)
{
  // An explicit stack instead of recursion, so a deeply nested document cannot exhaust the call
  // stack during the very check that looks for it.
  std::vector<std::pair<const TXBSNode*, int>> stack{{Root, 0}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    if (depth > Limit)
      return false;
    for (int i = 0; i < node->Count(); ++i)
      stack.emplace_back(node->GetNode(i), depth + 1);
  }
  return true;
}

// The layouts against the block's two planes.
class TPlaneJointLayout : public TJointLayout {
public:
  explicit TPlaneJointLayout(const TPlaneJointMountData& Data)
      : TJointLayout(*Data.Scheme, Data.PointStart, Data.PointEnd, Data.Dir, true), FData(Data)
  {
  }

protected:
  // The scheme must have a main fastener here, and MakeAdditional needs a second one, since both
  // pointers are dereferenced without a test.
  TObject3D* MakeMain(const TVector3d& P) override { return Make(*FScheme.Furn(), P); }
  TObject3D* MakeAdditional(const TVector3d& P) override { return Make(*FScheme.SecondFurn(), P); }
  void MoveIntoBlock(TObject3D* Obj) override { Obj->SetOwner(FData.Block); }

private:
  TObject3D* Make(TFurnitureInfo& Info, const TVector3d& P)
  {
    return Info.SimplePlaneMount(FData.Plane1, FData.Plane2, P, FScheme.Thickness1(), FScheme.Thickness2(),
                                 FScheme.HingeOffset());
  }

  // A reference, not a copy: the mount data must outlive the layout. In MountPlaneJoint they
  // belong to the caller and do.
  const TPlaneJointMountData& FData;
};

void DrillBlockHoles(TFurnBlock* Block)
{
  for (TObject3D* obj : Block->Enumerate())
    if (auto* fast = dynamic_cast<TFastener*>(obj))
      fast->DrillHoles();
}

} // namespace

// --- joint data ---------------------------------------------------------------------------

TBaseFurnJointData::TBaseFurnJointData(const TVector3d& PointStart, const TVector3d& PointEnd,
                                       const TVector3d& Direction, const TInstallationScheme& NewScheme)
    : FScheme(NewScheme.MakeCopy())
{
  // Only the sign of the dot product counts, not the length of Direction. Points from (0,0,0) to
  // (0,0,500) with Direction (0,0,-1) give the size (0,0,-500).
  const double length = VectorDistance(PointEnd, PointStart);
  FSize = TVector3d(0, 0, (PointEnd - PointStart) * Direction > 0 ? length : -length);
}

TBaseFurnJointData::TBaseFurnJointData(const TVector3d& PointStart, const TVector3d& PointEnd,
                                       const TInstallationScheme& NewScheme)
    : FSize(PointEnd - PointStart), FScheme(NewScheme.MakeCopy())
{
}

TBaseFurnJointData::TBaseFurnJointData(TDesigner3D* Ds) : FScheme(std::make_unique<TInstallationScheme>(Ds)) {}

// The delegated constructor makes the empty scheme first, because both loading and Reset work on
// an existing FScheme.
TBaseFurnJointData::TBaseFurnJointData(TDesigner3D* Ds, const std::string& JointData) : TBaseFurnJointData(Ds)
{
  LoadFromString(JointData);
}

TBaseFurnJointData::~TBaseFurnJointData() = default;

// The copy is complete before the old scheme is freed, so Value may be the scheme held here. A
// reference taken earlier from Scheme() is dangling afterwards.
void TBaseFurnJointData::SetScheme(const TInstallationScheme& Value) { FScheme = Value.MakeCopy(); }

void TBaseFurnJointData::Reset()
{
  FSize = TVector3d();
  // The designer is read from the old scheme before the assignment destroys it.
  FScheme = std::make_unique<TInstallationScheme>(FScheme->Designer());
}

std::string TBaseFurnJointData::DataString() const
{
  TXBSDoc doc;
  doc.SetCompress(true);
  SaveToXBS(&doc);
  return doc.GetDataString();
}

void TBaseFurnJointData::LoadFromString(const std::string& Data)
{
  if (Data.empty())
    return;
  if (!JointTextBounded(Data)) {
    Reset();
    return;
  }
  TXBSDoc doc;
  doc.SetCompress(true);
  try {
    doc.SetDataString(Data);
    // Checked between parsing and loading, so the scheme never reads a tree that is too deep.
    if (!DepthWithin(&doc, MaxJointDataDepth)) {
      Reset();
      return;
    }
    LoadFromXbs(&doc);
  } catch (const Exception&) {
    // Damaged joint data mount nothing rather than half a scheme.
    Reset();
  }
}

void TBaseFurnJointData::SaveToXBS(TXBSNode* Node) const
{
  WriteVectorToXBS(*Node, FSize);
  FScheme->SaveTo(Node->NodeNew("Scheme"));
}

void TBaseFurnJointData::LoadFromXbs(TXBSNode* Node)
{
  // The size is already overwritten when the scheme starts to load. If that raises, LoadFromString
  // resets both, so a new size never stays with a partly read scheme.
  FSize = ReadVectorFromXBS(Node);
  if (TXBSNode* scheme = Node->FindNode("Scheme"))
    FScheme->LoadFrom(scheme);
}

// --- plane joints ---------------------------------------------------------------------------

bool TFurnPlaneJoint::FindIntervals(const TVector3d& JPos, const TVector3d& JDir, const TTriangleList& Plane,
                                    double& t1, double& t2)
{
  t1 = 0;
  t2 = 0;
  if (Plane.Count() == 0)
    return false;
  bool first = true;
  for (int i = 0; i < Plane.Count(); ++i) {
    const T3DTriangle* tri = Plane.GetTriangle(i);
    for (const TVector3d& v : {tri->Vertex1, tri->Vertex2, tri->Vertex3}) {
      // The parameter of the vertex's projection on the line. The first vertex sets both ends of
      // the interval, as starting from zero would wrongly draw the point JPos into it.
      const double t = LineProjectionParam3D(v, JPos, JDir);
      t1 = first ? t : std::min(t1, t);
      t2 = first ? t : std::max(t2, t);
      first = false;
    }
  }
  return true;
}

bool TFurnPlaneJoint::FindIntervals(const TVector3d& JPos, const TVector3d& JDir, const TTriangleList& Plane1,
                                    const TTriangleList& Plane2, double& t1, double& t2)
{
  double a1, a2, b1, b2;
  if (!FindIntervals(JPos, JDir, Plane1, a1, a2) || !FindIntervals(JPos, JDir, Plane2, b1, b2))
    return false;
  // The intervals must overlap by more than Eps; panels that merely touch end to end make no
  // joint. [0, 300] and [300, 500] are refused, while [0, 600] and [100, 800] give [100, 600].
  if (!(b1 + Eps < a2 && b2 - Eps > a1))
    return false;
  t1 = std::max(a1, b1);
  t2 = std::min(a2, b2);
  return true;
}

TFurnPlaneJoint::TFurnPlaneJoint(const TTriangleList& Plane1, const TTriangleList& Plane2, double P1ZThick,
                                 double P2ZThick, double HingeOffset)
{
  // The first triangle alone defines each plane, so each list should hold the triangles of one
  // flat face. With an empty list, planes that do not meet or intervals that do not overlap,
  // Created() stays false and the points and length keep their defaults.
  if (Plane1.Count() > 0 && Plane2.Count() > 0) {
    const T3DTriangle* tri1 = Plane1.GetTriangle(0);
    const T3DTriangle* tri2 = Plane2.GetTriangle(0);
    FPlane1 = PlaneByNormalAndPoint(tri1->Normal, tri1->Vertex1);
    FPlane2 = PlaneByNormalAndPoint(tri2->Normal, tri2->Vertex1);
    FUniqueID = NewUniqueID();
    TVector3d dir, pos;
    double t1 = 0, t2 = 0;
    if (IntersectPlanes(FPlane1, FPlane2, dir, pos) && FindIntervals(pos, dir, Plane1, Plane2, t1, t2)) {
      FPointStart = pos + dir * t1;
      FPointEnd = pos + dir * t2;
      FDir = (FPointEnd - FPointStart).NormalizeVec();
      FCreated = true;
      FLength = VectorDistance(FPointEnd, FPointStart);
      StoreSizes(P1ZThick, P2ZThick, HingeOffset);
    }
  }
}

// The start point stays at the origin, so PtEnd serves as both the end point and the joint's
// vector. Such a joint always counts as created, even with zero length.
TFurnPlaneJoint::TFurnPlaneJoint(const TPlane& Plane1, const TPlane& Plane2, const TVector3d& PtEnd,
                                 double P1ZThick, double P2ZThick, double HingeOffset)
    : FUniqueID(NewUniqueID()), FCreated(true), FPlane1(Plane1), FPlane2(Plane2), FPointEnd(PtEnd),
      FLength(PtEnd.Length())
{
  // A vector of almost no length has no direction to normalise, so FDir then keeps its default
  // value.
  if (PtEnd.Length() > EpsSmall)
    FDir = PtEnd.NormalizeVec();
  StoreSizes(P1ZThick, P2ZThick, HingeOffset);
}

TFurnPlaneJoint::~TFurnPlaneJoint()
{
  if (FSchemeLoaded)
    delete FScheme;
}

void TFurnPlaneJoint::StoreSizes(double P1ZThick, double P2ZThick, double HingeOffset)
{
  FP1Thick = P1ZThick;
  FP2Thick = P2ZThick;
  FHingeOffset = HingeOffset;
}

void TFurnPlaneJoint::Remount(TFurnBlock* Block, TBaseFurnJointData& JointData)
{
  TInstallationScheme& scheme = JointData.Scheme();
  // A scheme that cannot mount leaves the user's joint block as it is.
  if (!Block || !scheme.IsValid())
    return;
  // The default is written into the scheme of JointData itself, so the caller sees it afterwards
  // and it goes into the block's new joint data. A thickness already set is kept.
  if (std::fabs(scheme.Thickness1()) < Eps)
    scheme.SetThickness1(DefaultPanelThickness);
  if (std::fabs(scheme.Thickness2()) < Eps)
    scheme.SetThickness2(DefaultPanelThickness);
  Block->SetName(scheme.Name());
  // When remounting, the old objects stay so that MountPlaneJoint can offer them for reuse and
  // carry over the marker's visibility. After a clear, it starts with an empty cache and a visible
  // marker.
  if (!FRemounting)
    Block->Clear();
  TPlaneJointMountData data;
  data.PointStart = FPointStart;
  data.PointEnd = FPointEnd;
  data.Dir = FDir;
  data.Scheme = &scheme;
  data.Block = Block;
  data.Plane1 = FPlane1;
  data.Plane2 = FPlane2;
  MountPlaneJoint(data);
}

void TFurnPlaneJoint::MountPlaneJoint(TPlaneJointMountData& Data)
{
  TFurnBlock* block = Data.Block;
  TInstallationScheme& scheme = *Data.Scheme;
  FurnInstall::TFastenerCache cache;
  // What the records do not reuse, the old marker included, goes with the cache.
  struct TFreeUnused {
    // Declared after the cache, so it is destroyed before it, also when mounting raises. The
    // fasteners must drop their pointers to the cache first, as it is a local of this call.
    FurnInstall::TFastenerCache& Cache;
    TInstallationScheme& Scheme;
    ~TFreeUnused()
    {
      Scheme.Furn()->SetCacheFurnitureList(nullptr);
      if (Scheme.SecondFurn())
        Scheme.SecondFurn()->SetCacheFurnitureList(nullptr);
      for (TObject3D* obj : Cache)
        obj->Free();
      Cache.Clear();
    }
  } freeUnused{cache, scheme};
  bool markerVisible = true;
  // Goes backwards because clearing the owner takes the object out of the block, which would shift
  // the indices still to be visited. From here on the cache is responsible for these objects until
  // a record reuses them.
  for (int i = block->Count() - 1; i >= 0; --i) {
    TObject3D* obj = block->GetObjectByIndex(i);
    if (obj->Is<TModelLimits>())
      markerVisible = obj->Visible();
    cache.Add(obj);
    obj->SetOwner(nullptr);
  }
  scheme.Furn()->SetCacheFurnitureList(&cache);
  if (scheme.SecondFurn())
    scheme.SecondFurn()->SetCacheFurnitureList(&cache);
  TPlaneJointLayout layout(Data);
  layout.Mount();

  // The scheme is copied after Remount has settled its thicknesses, so the next remount starts
  // from the values used now.
  const TBaseFurnJointData joint(Data.PointStart, Data.PointEnd, scheme);
  const TVector3d size = joint.Size();
  block->SetJointLength(size.z);
  block->SetJointData(joint.DataString());
  auto* marker = TObject3D::CreateOwned<TModelLimits>(block);
  marker->SetName(TranslateText("Линия стыка"));
  // The marker's extent is always positive, so for a joint running down Z it starts at the far
  // end. A size of (0,0,-500) puts it at z = -500 with length 500, ending at the origin.
  marker->SetPosition(size.z > Eps ? TVector3d() : size);
  marker->SetLimitSize(TVector3d(0, 0, std::fabs(size.z)));
  marker->Build();
  marker->SetVisible(markerVisible);
  if (scheme.CheckIntersection())
    RemoveIntersectingFasteners(block, &scheme);
}

// --- remounting ------------------------------------------------------------------------------

void TFurnPlaneJoint::RemountFurnBlock(TFurnBlock* Block, double Thickness1, double Thickness2)
{
  if (!Block || Block->JointData().empty())
    return;
  // A working copy parsed from the text; the block's own data change only when MountPlaneJoint
  // writes them back.
  TBaseFurnJointData data(Block->DS(), Block->JointData());
  TInstallationScheme& scheme = data.Scheme();
  TFurnPlaneJoint joint(FirstBlockPlane(), SecondBlockPlane(), data.Size(), scheme.Thickness1(), scheme.Thickness2(),
                        0);
  // Values not above Eps leave the stored thickness alone: with 16 and 16 stored, passing 18 and 0
  // mounts for 18 and 16.
  if (Thickness1 > Eps)
    scheme.SetThickness1(Thickness1);
  if (Thickness2 > Eps)
    scheme.SetThickness2(Thickness2);
  joint.SetRemounting(true);
  joint.Remount(Block, data);
  DrillBlockHoles(Block);
}

void TFurnPlaneJoint::RemountFurnBlock(TFurnBlock* Block, TBaseFurnJointData& NewData)
{
  if (!Block)
    return;
  // The size is taken as the end point seen from the origin. The two default thicknesses go only
  // to the joint object; the fasteners are mounted with those of the scheme in NewData.
  TFurnPlaneJoint joint(FirstBlockPlane(), SecondBlockPlane(), NewData.Size(), DefaultPanelThickness,
                        DefaultPanelThickness, 0);
  joint.SetRemounting(true);
  joint.Remount(Block, NewData);
  DrillBlockHoles(Block);
}

void TFurnPlaneJoint::RemountFurnBlock(TFurnBlock* Block, const TVector3d& PEnd, bool Remounting)
{
  // Unlike the other overloads, this one raises instead of returning quietly, for a null block
  // too.
  if (!Block || Block->JointData().empty())
    throw Exception("This is not parametric joint. Joint data is empty");
  TFurnPlaneJoint joint(FirstBlockPlane(), SecondBlockPlane(), PEnd, DefaultPanelThickness, DefaultPanelThickness,
                        0);
  joint.SetRemounting(Remounting);
  // Only the scheme is used from the stored data. PEnd replaces the stored size, and the new joint
  // data are written from it.
  TBaseFurnJointData data(Block->DS(), Block->JointData());
  joint.Remount(Block, data);
  DrillBlockHoles(Block);
}

void TFurnPlaneJoint::RemountFurnBlock(TFurnBlock* Block, const TInstallationScheme& NewScheme)
{
  if (!Block)
    return;
  TBaseFurnJointData data(Block->DS(), Block->JointData());
  std::unique_ptr<TInstallationScheme> scheme = NewScheme.MakeCopy();
  // The new scheme takes over the panel data of the old one, so changing the scheme keeps what the
  // block knew about its panels. This is done on a copy, which leaves the caller's scheme
  // untouched.
  scheme->LoadPlanesInfoFrom(data.Scheme());
  data.SetScheme(*scheme);
  RemountFurnBlock(Block, data);
}

// --- rotations ---------------------------------------------------------------------------------

void TFurnPlaneJoint::RotateBlock(TFurnBlock* Block, const TVector3d& NewZ)
{
  // The cross product gives the axis of the turn and the dot product below its cosine, so NewZ
  // must be a unit vector. For NewZ = (0,1,0) the axis is (-1,0,0) and the angle 90 degrees.
  TVector3d axis = JointAxis / NewZ;
  if (VectorsEqual(axis, TVector3d()))
    return;
  axis = axis.NormalizeVec();
  // Rounding can push the dot product just beyond 1, where acos would return NaN; the clamp
  // prevents that.
  const double angle = std::acos(std::clamp(JointAxis * NewZ, -1.0, 1.0));
  Block->Rotate(Block->NObjectToLocal(axis), angle);
}

void TFurnPlaneJoint::RotateAndResizeBlock(TFurnBlock* Block, const TVector3d& NewZ, const TVector3d& NewValue,
                                           bool MoveStart)
{
  const TVector3d z = Block->NToGlobal(JointAxis);
  // Converted before the turn, because the result depends on the block's current orientation.
  const TVector3d p = Block->ObjectToLocal(NewValue);
  // The axis that turns the block's Z onto NewZ.
  TVector3d axis = z / NewZ;
  // The axis was computed in global coordinates and is brought into the owner's; a block without
  // owner uses it unchanged.
  if (Block->Owner())
    axis = Block->Owner()->NToObject(axis);
  if (axis.Length() > EpsSmall) {
    axis = axis.NormalizeVec();
    Block->Rotate(axis, std::acos(std::clamp(z * NewZ, -1.0, 1.0)));
  }
  if (MoveStart)
    Block->SetPosition(p);
}
