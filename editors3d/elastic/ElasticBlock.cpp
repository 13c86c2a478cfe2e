// The elastic-block transformer's planes, its "Elastic" section, its questions about
// blocks and the sizes a block accepts. The resizing itself is in ElasticBlockResize.cpp.
#include "editors3d/elastic/ElasticBlock.h"

#include "editors3d/elastic/ParametricScheme.h"
#include "furniture/FurnitureModel.h"
#include "geometry/Routines3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Undo3D.h"
#include "persistence/GeometryStore.h"
#include "persistence/XBSNode.h"
#include "services/Localization.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr const char* SectionName = "Elastic";
const char* const AxisNames[3] = {"x", "y", "z"};

// Looks only at direct children and returns the first match; limits inside nested blocks are not
// found. Null for an object that is not a list.
TModelLimits* FirstLimits(TObject3D* Obj)
{
  T3DObjectList* list = Obj && Obj->GetList() ? Obj->AsList() : nullptr;
  if (!list)
    return nullptr;
  for (int i = 0; i < list->Count(); ++i)
    if (auto* l = dynamic_cast<TModelLimits*>(list->GetObjectByIndex(i)))
      return l;
  return nullptr;
}

// The limits' box in the frame of the block that holds them.
TRange3d LimitsBoxInBlock(TModelLimits* L)
{
  TRange3d box;
  // Without a measurable box the limits shrink to a single point at their position, so callers
  // still get a defined range.
  if (!L->CalculateSurroundGabarits(box.Min, box.Max, L->GetLocalMatrix()))
    box = {L->Position(), L->Position()};
  return box;
}

void CheckAxis(int Axis)
{
  if (Axis < 0 || Axis > 2)
    throw std::out_of_range("Elastic axis out of range: " + std::to_string(Axis));
}

// Reads the stored section directly, so the static questions need no loaded transformer.
bool PlanesHaveAxis(TXBSNode* Section, int Axis)
{
  TXBSNode* planes = Section ? Section->FindNode("Planes") : nullptr;
  if (!planes)
    return false;
  for (int i = 0; i < planes->Count(); ++i)
    if (planes->GetNode(i)->ReadInteger("Axis") == Axis)
      return true;
  return false;
}

double Sign(double V)
{
  return V > 0 ? 1 : (V < 0 ? -1 : 0);
}

} // namespace

void TElasticPlane::LoadFrom(TXBSNode* Node)
{
  Axis = Node->ReadInteger("Axis");
  Position = Node->ReadFloat("Pos");
  Weight = Node->ReadFloat("Weight");
}

void TElasticPlane::SaveTo(TXBSNode* Node) const
{
  Node->WriteInteger("Axis", Axis);
  Node->WriteFloat("Pos", Position);
  Node->WriteFloat("Weight", Weight);
}

TElasticBlockTransformer::TElasticBlockTransformer() = default;
TElasticBlockTransformer::~TElasticBlockTransformer() = default;

TElasticPlane* TElasticBlockTransformer::AddPlane()
{
  return AddPlane(std::make_unique<TElasticPlane>());
}

// The list owns the plane and the returned pointer only borrows it. It survives later additions,
// because growth moves the owning pointers and not the planes, but ends when the plane is deleted
// or the list is cleared or reloaded.
TElasticPlane* TElasticBlockTransformer::AddPlane(std::unique_ptr<TElasticPlane> Plane)
{
  FPlanes.push_back(std::move(Plane));
  return FPlanes.back().get();
}

TElasticPlane* TElasticBlockTransformer::AddPlane(int Axis, double Pos)
{
  TElasticPlane* p = AddPlane();
  p->Axis = Axis;
  p->Position = Pos;
  p->Weight = 1.0;
  return p;
}

void TElasticBlockTransformer::DeletePlane(int Index)
{
  // Planes(Index) is called only for its range check: it throws std::out_of_range before erase
  // could receive an invalid iterator. The comma then yields Index as the offset.
  FPlanes.erase(FPlanes.begin() + (Planes(Index), Index));
}

void TElasticBlockTransformer::DeletePlanes(int Axis)
{
  // Runs backwards because erase shifts the later planes down; a forward loop would skip the one
  // after each deletion.
  for (int i = PlaneCount() - 1; i >= 0; --i)
    if (FPlanes[static_cast<size_t>(i)]->Axis == Axis)
      FPlanes.erase(FPlanes.begin() + i);
}

void TElasticBlockTransformer::Clear()
{
  FPlanes.clear();
}

TElasticPlane* TElasticBlockTransformer::Planes(int Index) const
{
  // A negative index becomes a huge size_t, so at() throws for it as well.
  return FPlanes.at(static_cast<size_t>(Index)).get();
}

bool TElasticBlockTransformer::HasPlanes(int Axis) const
{
  for (const auto& p : FPlanes)
    if (p->Axis == Axis)
      return true;
  return false;
}

bool TElasticBlockTransformer::AxisInverted(int Axis) const
{
  CheckAxis(Axis);
  return FAxisInverted[static_cast<size_t>(Axis)];
}

void TElasticBlockTransformer::SetAxisInverted(int Axis, bool Value)
{
  CheckAxis(Axis);
  FAxisInverted[static_cast<size_t>(Axis)] = Value;
}

void TElasticBlockTransformer::MakeDefaultPlanes(TObject3D* Obj)
{
  // For a size of 600 centred at 300 the plane lands at 360. Planes already present stay, so
  // calling this twice doubles them.
  const TVector3d size = Obj->GetGSize();
  for (int a = 0; a < 3; ++a)
    AddPlane(a, 0.1 * size[a] + Obj->GCenter()[a]);
}

void TElasticBlockTransformer::SetScheme(std::unique_ptr<TParametricScheme> Value)
{
  FScheme = std::move(Value);
}

bool TElasticBlockTransformer::LoadFrom(TXBSNode* Node)
{
  if (!Node)
    return false;
  // Planes and scheme are dropped before reading, so a node without these keys leaves none behind
  // from an earlier load.
  FPlanes.clear();
  FScheme.reset();
  if (TXBSNode* s = Node->FindNode("Scheme")) {
    FScheme = std::make_unique<TParametricScheme>();
    FScheme->SetAsString(s->GetAsString());
  }
  if (TXBSNode* planes = Node->FindNode("Planes"))
    for (int i = 0; i < planes->Count(); ++i)
      AddPlane()->LoadFrom(planes->GetNode(i));
  FAreaMin = ReadVectorFromXBSChild(Node, "AreaMin");
  FAreaMax = ReadVectorFromXBSChild(Node, "AreaMax");
  FAreaStep = ReadVectorFromXBSChild(Node, "AreaStep");
  // The AreaStep node serves two purposes: it holds the step vector and, under the same axis
  // names, optional lists of steps. Only an axis child with children of its own is read as a list.
  if (TXBSNode* step = Node->FindNode("AreaStep"))
    for (size_t a = 0; a < 3; ++a) {
      TXBSNode* c = step->FindNode(AxisNames[a]);
      if (!c || c->Count() == 0)
        continue;
      FAreaSteps[a].clear();
      for (int i = 0; i < c->Count(); ++i)
        FAreaSteps[a].push_back(c->GetNode(i)->GetAsFloat());
    }
  // One bit per axis, x lowest: 5 means that x and z are inverted.
  const int inverted = Node->ReadInteger("Inverted");
  for (size_t a = 0; a < 3; ++a)
    FAxisInverted[a] = (inverted >> a) & 1;
  return Node->Count() > 0;
}

bool TElasticBlockTransformer::LoadFrom(TObject3D* Block)
{
  return Block && LoadFrom(Block->ParamSectionNode(SectionName, false));
}

void TElasticBlockTransformer::SaveTo(TXBSNode* Node) const
{
  if (!Node)
    return;
  // The section is shared: the model-file services keep "OffsetMin" and "OffsetMax"
  // here and "Area" records the size the limits were taken at, so only the keys written
  // below are replaced.
  for (const char* key : {"Scheme", "Planes", "AreaMin", "AreaMax", "AreaStep", "Inverted"})
    while (Node->DeleteNode(key)) {
    }
  if (FScheme)
    Node->NodeNew("Scheme")->SetAsString(FScheme->GetAsString());
  // Written even when there are no planes, as "Inverted" is below, so a saved section has children
  // and LoadFrom returns true for it.
  TXBSNode* planes = Node->NodeNew("Planes");
  for (const auto& p : FPlanes)
    p->SaveTo(planes->NodeNew("Plane"));
  WriteVectorToXBSDef(*Node, "AreaMin", FAreaMin, ZeroVector);
  WriteVectorToXBSDef(*Node, "AreaMax", FAreaMax, ZeroVector);
  WriteVectorToXBSDef(*Node, "AreaStep", FAreaStep, ZeroVector);
  for (size_t a = 0; a < 3; ++a) {
    if (FAreaSteps[a].empty())
      continue;
    // FindOrCreate works whether or not the vector write above left an AreaStep node, and puts the
    // list where LoadFrom looks for it.
    TXBSNode* c = Node->FindOrCreate("AreaStep")->FindOrCreate(AxisNames[a]);
    for (double v : FAreaSteps[a])
      c->NodeNew("")->SetAsFloat(v);
  }
  int inverted = 0;
  for (size_t a = 0; a < 3; ++a)
    if (FAxisInverted[a])
      inverted |= 1 << a;
  Node->WriteInteger("Inverted", inverted);
}

void TElasticBlockTransformer::SaveTo(TObject3D* Block) const
{
  if (Block)
    SaveTo(Block->ParamSectionNode(SectionName, true));
}

bool TElasticBlockTransformer::IsElasticBlock(TObject3D* Obj)
{
  // The false argument asks for the section without creating it; otherwise the question itself
  // would turn a plain block into an elastic one.
  return Obj && Obj->GetList() && Obj->ParamSectionNode(SectionName, false);
}

bool TElasticBlockTransformer::IsElasticAlongAxis(TObject3D* Obj, int Axis)
{
  return IsElasticBlock(Obj) && PlanesHaveAxis(Obj->ParamSectionNode(SectionName, false), Axis);
}

bool TElasticBlockTransformer::IsParamtericBlock(TObject3D* Obj)
{
  return IsElasticBlock(Obj) && Obj->ParamSectionNode(SectionName, false)->FindNode("Scheme");
}

T3DObjectList* TElasticBlockTransformer::FindElasticOwner(TObject3D* Obj)
{
  // The search starts at the owner, so an object that is elastic itself is not its own answer.
  for (T3DObjectList* o = Obj ? Obj->Owner() : nullptr; o; o = o->Owner())
    if (IsElasticBlock(o))
      return o;
  return nullptr;
}

// Climbs the elastic owners of Obj1 from the innermost outwards and stops at the first that is
// Obj2 or contains it. If Obj1 is in block A inside block B and Obj2 is directly in B, the answer
// is B.
T3DObjectList* TElasticBlockTransformer::FindCommonElasticOwner(TObject3D* Obj1, TObject3D* Obj2)
{
  if (!Obj2)
    return nullptr;
  for (T3DObjectList* o = FindElasticOwner(Obj1); o; o = FindElasticOwner(o))
    if (o == Obj2 || Obj2->IsOwner(o))
      return o;
  return nullptr;
}

void TElasticBlockTransformer::RemoveElasticData(TObject3D* Obj, TUndo3D* Undo, bool Recurse)
{
  // Without an undo object nothing is removed at all.
  if (!Obj || !Undo)
    return;
  // The destructor closes the undo operation on each way out, exceptions included, so BeginOper
  // and EndOper stay paired.
  struct TOper {
    TUndo3D* U;
    explicit TOper(TUndo3D* AU) : U(AU) { U->BeginOper(TranslateText("Удаление эластичности")); }
    ~TOper() { U->EndOper(); }
    TOper(const TOper&) = delete;
    TOper& operator=(const TOper&) = delete;
  } oper(Undo);
  if (Obj->ParamSectionNode(SectionName, false)) {
    Undo->Changing(Obj);
    Obj->ParamRemoveSection(SectionName);
  }
  if (Recurse && Obj->GetList()) {
    T3DObjectList* list = Obj->AsList();
    // Recurse is passed as false, so only the direct children are cleared and deeper levels keep
    // their data. Each call opens its own operation inside this one.
    for (int i = 0; i < list->Count(); ++i)
      RemoveElasticData(list->GetObjectByIndex(i), Undo, false);
  }
}

// A limits object inside the block overrides the measured size. In parallel-faces mode it fixes
// only z: with a distance of 18, x and y still come from the parts and z is 18.
TVector3d TElasticBlockTransformer::CalcBlockArea(TObject3D* Obj)
{
  TVector3d area = Obj->GetGSize();
  if (TModelLimits* L = FirstLimits(Obj)) {
    if (L->DatumMode() == fdmParallelFaces)
      area.z = L->LDistance();
    else
      area = L->GetGSize();
  }
  return area;
}

// Follows the same rules as CalcBlockArea, with the parallel faces placed at z = 0 and z =
// LDistance. CalcBlockCorner must stay in step with it, as it returns the lower corner of this
// box.
TRange3d TElasticBlockTransformer::CalcBlockBox(TObject3D* Obj)
{
  TRange3d box{Obj->GMin(), Obj->GMax()};
  if (TModelLimits* L = FirstLimits(Obj)) {
    if (L->DatumMode() == fdmParallelFaces) {
      box.Min.z = 0;
      box.Max.z = L->LDistance();
    } else {
      box = LimitsBoxInBlock(L);
    }
  }
  return box;
}

TVector3d TElasticBlockTransformer::CalcBlockCorner(TObject3D* Obj)
{
  TVector3d corner = Obj->GMin();
  if (TModelLimits* L = FirstLimits(Obj)) {
    if (L->DatumMode() == fdmParallelFaces)
      corner.z = 0;
    else
      corner = LimitsBoxInBlock(L).Min;
  }
  return corner;
}

namespace {

// Steps 1 to 3 of the size correction: the limits moved by the growth of the block
// since they were recorded, and the steps.
struct TSizeRules {
  TVector3d Area, Min, Max, Step;
  bool HasPlane[3] = {false, false, false};
};

// Returns false when the object is null or has no section; the callers then treat the block as
// unconstrained.
bool ReadSizeRules(TObject3D* Obj, TSizeRules& R)
{
  TXBSNode* section = Obj ? Obj->ParamSectionNode(SectionName, false) : nullptr;
  if (!section)
    return false;
  R.Area = TElasticBlockTransformer::CalcBlockArea(Obj);
  // Without a recorded size the current one stands in, so the growth is zero. With 600 recorded
  // and 700 now, a stored minimum of 400 becomes 500.
  const TVector3d recorded =
    section->FindNode("Area") ? ReadVectorFromXBSChild(section, "Area") : Obj->GetGSize();
  const TVector3d d = Obj->GetGSize() - recorded;
  R.Min = ReadVectorFromXBSChild(section, "AreaMin");
  R.Max = ReadVectorFromXBSChild(section, "AreaMax");
  R.Step = ReadVectorFromXBSChild(section, "AreaStep");
  for (int a = 0; a < 3; ++a) {
    // Zero means that no limit is set. It must stay zero, or the growth alone would turn into a
    // limit.
    if (R.Min[a] != 0)
      R.Min[a] += d[a];
    if (R.Max[a] != 0)
      R.Max[a] += d[a];
    R.HasPlane[a] = PlanesHaveAxis(section, a);
  }
  return true;
}

} // namespace

void TElasticBlockTransformer::CalcSizeConstraints(TObject3D* Block, TVector3d& Min, TVector3d& Max)
{
  TSizeRules r;
  if (ReadSizeRules(Block, r)) {
    Min = r.Min;
    Max = r.Max;
  } else {
    // Zero limits read as "none" in the terms of GetCorrectSize.
    Min = Max = ZeroVector;
  }
}

// Corrects each axis on its own: an axis without planes keeps the block's area, one without a step
// takes the request, and the others snap to a step. Limits come last and win over steps.
TVector3d TElasticBlockTransformer::GetCorrectSize(TObject3D* Obj, const TVector3d& FirstSize)
{
  TSizeRules r;
  if (!ReadSizeRules(Obj, r))
    return FirstSize;
  TVector3d res;
  for (int a = 0; a < 3; ++a) {
    // The arithmetic below uses absolute sizes, and the sign of the request is put back
    // afterwards.
    const double s = Sign(FirstSize[a]);
    if (!r.HasPlane[a]) {
      res[a] = s * r.Area[a];
    } else if (std::fabs(r.Step[a]) < Eps) {
      res[a] = FirstSize[a];
    } else {
      // Steps count from the current area and round down. With area 600 and step 50, a request of
      // 730 gives k = 2 and 700, while 580 gives k = -1 and 550. Eps keeps a request a hair under
      // a full step from losing that step.
      const double k = std::floor((std::fabs(FirstSize[a]) - r.Area[a] + Eps) / r.Step[a]);
      res[a] = (r.Area[a] + k * r.Step[a]) * s;
    }
    // A limit may lie between steps: in the example above a maximum of 680 turns 700 into 680. A
    // maximum of zero is ignored.
    if (std::fabs(res[a]) < r.Min[a])
      res[a] = r.Min[a];
    else if (std::fabs(res[a]) > r.Max[a] && r.Max[a] > Eps)
      res[a] = r.Max[a];
  }
  return res;
}

bool TElasticBlockTransformer::CheckSizeConstraints(TObject3D* Obj, const TVector3d& NewSize)
{
  const TVector3d corrected = GetCorrectSize(Obj, NewSize);
  // Only axes with stored planes can fail, since GetCorrectSize replaces the request on the
  // others. A block without a section passes with any size.
  for (int a = 0; a < 3; ++a)
    if (IsElasticAlongAxis(Obj, a) && std::fabs(corrected[a] - NewSize[a]) >= Eps)
      return false;
  return true;
}
