/*
 * Inspects a model for clashes, drilling faults and unsuitable materials and gathers the findings
 * in an error list. Run sets FRoot for its duration, empties the list and calls four checks in
 * turn, which consult the type bits in FOptions before reporting. Clash checks narrow the
 * candidates by bounding boxes before the costly geometry test. Findings refer to objects by ID,
 * not by pointer, so they can be compared, stored and read after objects have gone. Errors and
 * settings are written to and read from XBS nodes.
 */
#include "furniture/ModelChecks.h"

#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "geometry/ListError.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/SolidBody.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSError.h"
#include "persistence/XBSNode.h"
#include "platform/Exception.h"
#include "services/Localization.h"
#include "settings/MakerLibraries.h"
#include "settings/MaterialName.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The deepest overlap two bodies may have: panels that touch face to face overlap by
// no more than the rounding of their faces.
constexpr double AllowedPenetration = 0.1;
// A size of the stock sheet below this gives no limit.
constexpr double NoSheetSize = 1e-10;
// Stands in for a sheet size that gives no limit, so that SheetFits needs no separate case for it.
constexpr double HugeSize = 1e25;
constexpr int MinFixingHoles = 2;

// Indexed by the numeric value of the error type, so the order must follow the enumeration.
constexpr std::array<const char*, InspectorErrorTypeCount> Captions{
    "Пересечение объектов",
    "Пересечение фурнитуры",
    "Неправильная установка фурнитуры",
    "Материала нет в наличии",
    "Панель невозможно разместить на плите",
    "Пластик невозможно разместить на плите",
    "Длина профиля превышает размер материала",
    "Панель не закреплена",
    "У панели не облицованы кромки",
    "Ширина облицовки меньше толщины панели",
    "Несовпадающие позиции",
};

struct TDataStringKey {
  const char* Key;
  TInspectorErrorType Type;
};
// Keys of the data string form of the settings. Profile length and edge band width have no key
// here, so LoadFromDataString leaves those two types as they were.
constexpr std::array<TDataStringKey, 9> DataStringKeys{{
    {"ObjInter", ieObjIntersection},
    {"FastInter", ieFastIntersect},
    {"FastIncorrect", ieFastIncorrect},
    {"MatNotExist", ieMatNotExist},
    {"PanelLarge", iePanelTooLarge},
    {"PlasticLarge", iePlasticTooLarge},
    {"PanelNotFixed", iePanelNotFixed},
    {"NoButts", ieNoButts},
    {"ArtPos", ieArtPos},
}};

// Numbers read from a stored document may lie outside the enumeration; those become
// ieObjIntersection, which keeps later lookups in Captions within range.
TInspectorErrorType ErrorTypeOf(int32_t Value)
{
  return Value >= 0 && Value < InspectorErrorTypeCount ? static_cast<TInspectorErrorType>(Value)
                                                        : ieObjIntersection;
}

struct TBox {
  TVector3d Min, Max;
};

TBox GlobalBox(TObject3D* Obj)
{
  TBox b;
  Obj->GetGlobalGabarits(b.Min, b.Max);
  return b;
}

// The pairs i < j whose boxes overlap within Eps, in the order of a walk over i, then j:
// a sweep along x finds them without testing every pair.
std::vector<std::pair<int, int>> OverlappingPairs(const std::vector<TBox>& Boxes)
{
  std::vector<int> order(Boxes.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return Boxes[static_cast<size_t>(a)].Min.x < Boxes[static_cast<size_t>(b)].Min.x;
  });
  std::vector<std::pair<int, int>> pairs;
  for (size_t a = 0; a < order.size(); ++a) {
    const TBox& ba = Boxes[static_cast<size_t>(order[a])];
    for (size_t b = a + 1; b < order.size(); ++b) {
      const TBox& bb = Boxes[static_cast<size_t>(order[b])];
      // Boxes are sorted by their left side, so once one starts beyond the right side of ba, the
      // rest do too. For a box from 0 to 100, one starting at 100 is still tested, while one
      // starting at 150 ends the inner loop.
      if (bb.Min.x - Eps >= ba.Max.x)
        break;
      // The sweep has compared x alone, so the full boxes are tested here. Sorting may have put
      // the larger index first; min and max restore i < j.
      if (GabaritsIntersect(ba.Min, ba.Max, bb.Min, bb.Max))
        pairs.emplace_back(std::min(order[a], order[b]), std::max(order[a], order[b]));
    }
  }
  // Restores the order of a plain double loop, so the order of findings depends on the objects'
  // order and not on their x positions.
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// Hidden objects of a model are shown while a pass runs, so that they are checked too,
// and hidden again however the pass ends.
class TShowHidden {
public:
  explicit TShowHidden(T3DObjectList* Root)
  {
    TModel3D* model = Root ? Root->Model() : nullptr;
    if (!model)
      return;
    FGen = model->DS() ? model->DS()->UIDGen() : nullptr;
    // The hidden objects are recorded in a pass of their own before anything is shown, so showing
    // one cannot change which others are recorded.
    for (TObject3D* obj : model->Enumerate())
      if (!obj->Visible())
        FHidden.push_back(obj->UID());
    for (TObject3D* obj : model->Enumerate())
      if (!obj->Visible())
        obj->SetVisible(true);
  }
  ~TShowHidden()
  {
    if (!FGen)
      return;
    // Looked up by ID, because an object may have been freed during the pass; one that is no
    // longer found is skipped.
    for (int32_t id : FHidden)
      if (TObject3D* obj = FGen->GetObjectByID(id))
        obj->SetVisible(false);
  }
  TShowHidden(const TShowHidden&) = delete;
  TShowHidden& operator=(const TShowHidden&) = delete;

private:
  TUIDGenerator* FGen = nullptr;
  std::vector<int32_t> FHidden;
};

bool InsideAssembly(const TObject3D* Obj) { return Obj->FindOwner(&TFurnAsm::ClassInfo) != nullptr; }

// A block around the fitting, from the nearest outward, lets its fittings intersect.
bool IntersectionAllowed(const TObject3D* Fitting)
{
  for (T3DObjectList* o = Fitting->Owner(); o; o = o->Owner()) {
    if (!o->Is<TFurnBlock>())
      continue;
    const TVariant v = o->GetUserProperty(TVariant("AllowFurnIntersection"));
    // A block without the property decides nothing, and neither does one with a false value: the
    // walk goes on outward, so an outer block can still allow the intersection.
    if (v.IsEmpty() || v.IsNull())
      continue;
    try {
      if (v.AsBool())
        return true;
    } catch (const Exception&) {
      // A value that is no Boolean allows nothing.
    }
  }
  return false;
}

bool RayHits(const TVector3d& Start, const TVector3d& Dir, double Length, const THole& K)
{
  // The ray is as long as the hole is deep, so a hole lying beyond the bottom of the first one is
  // not hit.
  TRayInfo ray(Length);
  ray.SetPosition(Start);
  ray.SetDirection(Dir);
  return K.RayIntersect(&ray);
}

// Hole h of one fitting meets hole k of another through M, which maps h's fitting into
// k's: the axis of h, then four lines on its wall.
bool HoleMeets(const THole& H, const THole& K, const TMatrix4& M)
{
  const TVector3d start = TransformPoint(H.Position(), M);
  const TVector3d dir = TransformDirection(H.Direction(), M);
  if (RayHits(start, dir, H.Depth(), K))
    return true;
  for (const TVector3d& axis : {XAxis, YAxis}) {
    // The offset is transformed as a direction, so the translation in M does not shift it. Eps is
    // taken off the radius to keep the lines just inside the wall.
    const TVector3d offset = TransformDirection(axis * (H.Radius() - Eps), M);
    if (RayHits(start + offset, dir, H.Depth(), K) || RayHits(start - offset, dir, H.Depth(), K))
      return true;
  }
  return false;
}

bool FittingsCollide(TFastener* A, TFastener* B)
{
  const TMatrix4 ga = A->GlobalMatrix();
  const TMatrix4 gb = B->GlobalMatrix();
  // MultiplyAffineMatrices(A, B) applies B first.
  const TMatrix4 m1 = MultiplyAffineMatrices(AffineMatrixInverse(gb), ga);
  const TMatrix4 m2 = MultiplyAffineMatrices(AffineMatrixInverse(ga), gb);
  const THoleList& ha = A->Holes();
  const THoleList& hb = B->Holes();
  for (int h = 0; h < ha.Count(); ++h)
    for (int k = 0; k < hb.Count(); ++k)
      if (HoleMeets(*ha[h], *hb[k], m1) || HoleMeets(*hb[k], *ha[h], m2))
        return true;
  return false;
}

} // namespace

const char* InspectorErrorCaption(TInspectorErrorType Type)
{
  return Captions[static_cast<size_t>(Type < InspectorErrorTypeCount ? Type : ieObjIntersection)];
}

// X and Y are the sizes of the part, A and B those of the sheet. Horizontal lays X along B,
// vertical lays X along A. A part of 2000 by 500 on a sheet with A = 1800 and B = 2750 fits
// horizontally but not vertically, so it is refused for ftoVertical and accepted when the texture
// sets no direction.
bool SheetFits(double X, double Y, double A, double B, uint8_t TextureOrientation)
{
  if (A < NoSheetSize)
    A = HugeSize;
  if (B < NoSheetSize)
    B = HugeSize;
  const bool horizontal = B + Eps > X && A + Eps > Y;
  const bool vertical = A + Eps > X && B + Eps > Y;
  switch (TextureOrientation) {
  case ftoHorizontal: return horizontal;
  case ftoVertical: return vertical;
  default: return horizontal || vertical;
  }
}

// --- findings -------------------------------------------------------------------------------

TInspectorError::TInspectorError(TInspectorErrorType Type) { SetErrorType(Type); }

TInspectorError::TInspectorError(TInspectorErrorType Type, TObject3D* Obj) : TInspectorError(Type)
{
  AddObject(Obj);
}

// Type and display name are set together, so the name cannot fall out of step with the type.
void TInspectorError::SetErrorType(TInspectorErrorType Value)
{
  FErrType = Value;
  FErrName = TranslateText(InspectorErrorCaption(Value)) + ":";
}

void TInspectorError::AddObject(TObject3D* Obj)
{
  if (!Obj)
    return;
  // The generator that turns IDs back into objects comes from the first object added that has a
  // document.
  if (!FObjects.Generator() && Obj->DS())
    FObjects.SetGenerator(Obj->DS()->UIDGen());
  // An object is listed once, however often it is added.
  if (FObjects.IndexOf(Obj->UID()) < 0)
    FObjects.Add(Obj);
}

void TInspectorError::AddPlastic(const TFurnPlastic* Plastic)
{
  // A facing is not recorded itself; the finding points to the panel that carries it.
  if (Plastic)
    AddObject(Plastic->Panel());
}

void TInspectorError::AddObjects(const TList3D& List)
{
  for (TObject3D* obj : List)
    AddObject(obj);
}

TObject3D* TInspectorError::GetErrObjects(int Index) const
{
  if (Index < 0 || Index >= FObjects.Count())
    RaiseListIndexError(Index);
  // The result can be nullptr for a valid index, so callers have to test it: without a generator,
  // no ID can be resolved.
  return FObjects.Generator() ? FObjects.GetObject(Index) : nullptr;
}

void TInspectorError::SetErrObjects(int Index, TObject3D* Value)
{
  if (Index < 0 || Index >= FObjects.Count())
    RaiseListIndexError(Index);
  // The ID 0 marks an entry without an object.
  FObjects.SetIDs(Index, Value ? Value->UID() : 0);
}

std::string TInspectorError::ObjectsNames()
{
  // Entries whose object no longer exists are dropped from the finding for good, so the call may
  // reduce the object count. The loop runs backwards because a deletion shifts the entries behind
  // it.
  for (int i = FObjects.Count() - 1; i >= 0; --i)
    if (!GetErrObjects(i))
      FObjects.Delete(i);
  std::string names;
  for (int i = 0; i < FObjects.Count(); ++i)
    names += ExtractMaterialName(GetErrObjects(i)->Name()) + " ";
  return names;
}

// The order of the objects matters: A with B does not equal B with A. OverlappingPairs yields i <
// j, so a repeated run over unchanged objects gives matching findings.
bool TInspectorError::Equals(const TInspectorError& Err) const
{
  if (FErrType != Err.FErrType || FObjects.Count() != Err.FObjects.Count())
    return false;
  for (int i = 0; i < FObjects.Count(); ++i)
    if (FObjects.GetIDs(i) != Err.FObjects.GetIDs(i))
      return false;
  return true;
}

void TInspectorError::SaveToXBS(TXBSNode* Node) const
{
  if (!Node)
    return;
  // The name is not stored, since loading derives it from the type again.
  Node->WriteInteger("ErrType", FErrType);
  FObjects.SaveToXBS(Node->NodeNew("Objects"));
}

void TInspectorError::LoadFromXBS(TXBSNode* Node)
{
  if (!Node)
    return;
  SetErrorType(ErrorTypeOf(Node->ReadInteger("ErrType")));
  if (TXBSNode* objects = Node->FindNode("Objects"))
    FObjects.LoadFromXBS(objects);
}

TInspectorError* TInspectorErrorList::Items(int Index) const
{
  if (Index < 0 || Index >= Count())
    RaiseListIndexError(Index);
  return FItems[static_cast<size_t>(Index)].get();
}

// The list takes ownership. The returned pointer survives further additions, as the error itself
// does not move, but not the removal of that entry.
TInspectorError* TInspectorErrorList::Add(std::unique_ptr<TInspectorError> Err)
{
  FItems.push_back(std::move(Err));
  return FItems.back().get();
}

void TInspectorErrorList::Delete(int Index)
{
  if (Index < 0 || Index >= Count())
    RaiseListIndexError(Index);
  FItems.erase(FItems.begin() + Index);
}

int TInspectorErrorList::FindMatch(const TInspectorError& Err) const
{
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)]->Equals(Err))
      return i;
  return -1;
}

// Removes the findings that also occur in List. Going backwards keeps the indices still to be
// visited valid after a deletion.
void TInspectorErrorList::DeleteMatches(const TInspectorErrorList& List)
{
  for (int i = Count() - 1; i >= 0; --i)
    if (List.FindMatch(*FItems[static_cast<size_t>(i)]) >= 0)
      Delete(i);
}

void TInspectorErrorList::DeleteAllErrorsByType(TInspectorErrorType Type)
{
  for (int i = Count() - 1; i >= 0; --i)
    if (FItems[static_cast<size_t>(i)]->ErrorType() == Type)
      Delete(i);
}

void TInspectorErrorList::SaveToXBS(TXBSNode* Node) const
{
  if (!Node)
    return;
  // Cleared first, so saving into the same node twice does not double the entries.
  Node->NodesClear();
  for (const auto& err : FItems)
    err->SaveToXBS(Node->NodeNew(""));
}

void TInspectorErrorList::LoadFromXBS(TXBSNode* Node)
{
  if (!Node)
    return;
  Clear();
  for (int i = 0; i < Node->Count(); ++i) {
    // The type given here is provisional; LoadFromXBS replaces it with the stored one.
    auto err = std::make_unique<TInspectorError>(ieObjIntersection);
    err->LoadFromXBS(Node->GetNode(i));
    Add(std::move(err));
  }
}

// --- settings ---------------------------------------------------------------------------------

void TInspectorSettings::SetCheckType(TInspectorErrorType Type, bool Value)
{
  if (Value)
    FCheckTypes = static_cast<TInspectorErrorTypes>(FCheckTypes | InspectorTypeBit(Type));
  else
    FCheckTypes = static_cast<TInspectorErrorTypes>(FCheckTypes & ~InspectorTypeBit(Type));
}

void TInspectorSettings::SaveTo(TXBSNode* Node) const
{
  if (!Node)
    return;
  Node->NodesClear();
  Node->WriteInteger("CheckTypes", FCheckTypes);
  // The spelling of this key is part of the stored form, and LoadFrom reads the same one. Changing
  // it would make stored values fall back to the default of 1.0.
  Node->WriteFloat("MinButtWitdhDiff", FMinDiffButtPanelWidth);
}

void TInspectorSettings::LoadFrom(TXBSNode* Node)
{
  if (!Node)
    return;
  FCheckTypes = static_cast<TInspectorErrorTypes>(Node->ReadInteger("CheckTypes"));
  FMinDiffButtPanelWidth = Node->ReadFloat("MinButtWitdhDiff", 1.0);
}

void TInspectorSettings::LoadFromDataString(const std::string& Data)
{
  TXBSDoc doc;
  try {
    doc.SetDataString(Data);
  } catch (const Exception&) {
    // A damaged document counts for what was read before the damage.
  }
  // Switches types on but not off: a key that is missing, false or unreadable leaves its type
  // unchanged, so the result adds to what was already set.
  for (const TDataStringKey& key : DataStringKeys) {
    bool on = false;
    try {
      on = doc.ReadBool(key.Key);
    } catch (const Exception&) {
      on = false;
    }
    if (on)
      SetCheckType(key.Type, true);
  }
}

// --- the inspector ------------------------------------------------------------------------------

TModelInspector::TModelInspector(std::shared_ptr<IPluvetDll> Pluvet)
    : FErrorList(std::make_unique<TInspectorErrorList>()), FPluvet(std::move(Pluvet)),
      FOptions(std::make_unique<TInspectorSettings>())
{
}

TModelInspector::~TModelInspector() = default;

// Gathers bodies at any depth of nested lists. Assemblies are passed over with their whole
// content, and a body that is taken is not searched for further bodies inside.
void TModelInspector::CollectBodies(T3DObjectList* List, bool OnlyPanels, std::vector<TObject3D*>& Bodies)
{
  if (!List)
    return;
  for (int i = 0; i < List->Count(); ++i) {
    TObject3D* obj = List->GetObjectByIndex(i);
    if (obj->Is<TFurnAsm>())
      continue;
    const bool body = obj->Is<TSolidBody>() || obj->Is<TCSGOperation>();
    if (body && (!OnlyPanels || obj->Is<TFurnPanel>() || obj->Is<TExtrusionBody>())) {
      Bodies.push_back(obj);
      continue;
    }
    if (obj->IsList())
      CollectBodies(static_cast<T3DObjectList*>(obj), OnlyPanels, Bodies);
  }
}

void TModelInspector::AddError(TInspectorErrorType Type, TObject3D* Obj1, TObject3D* Obj2)
{
  auto err = std::make_unique<TInspectorError>(Type, Obj1);
  // AddObject ignores nullptr and repeated objects, so a finding about one object goes through
  // here as well.
  err->AddObject(Obj2);
  FErrorList->Add(std::move(err));
}

void TModelInspector::Run(T3DObjectList* Root)
{
  FRoot = Root;
  FErrorList->Clear();
  try {
    CheckObjectIntersections();
    CheckDrilling();
    CheckMaterials();
    CheckFastenerIntersections();
  } catch (...) {
    // FRoot is reset on an exception too, so no pointer to a model that may be freed later stays
    // behind.
    FRoot = nullptr;
    throw;
  }
  FRoot = nullptr;
}

void TModelInspector::CheckObjectIntersections()
{
  if (!FRoot || !FOptions->GetCheckType(ieObjIntersection))
    return;
  std::vector<TObject3D*> bodies;
  CollectBodies(FRoot, false, bodies);
  std::vector<TBox> boxes;
  // Boxes and bodies share their indices, so a pair from OverlappingPairs addresses both.
  boxes.reserve(bodies.size());
  for (TObject3D* b : bodies)
    boxes.push_back(GlobalBox(b));
  TCSGOperator op;
  op.SetCSGFunction(csgfIntersection);
  for (const auto& [i, j] : OverlappingPairs(boxes)) {
    // One operator serves for the whole loop, so both operands are emptied before the next pair is
    // put in.
    op.Operand1()->Clear();
    op.Operand1()->AddObject(bodies[static_cast<size_t>(i)]);
    op.Operand2()->Clear();
    op.Operand2()->AddObject(bodies[static_cast<size_t>(j)]);
    // Overlaps up to AllowedPenetration are tolerated, so panels resting against each other are
    // not reported.
    if (op.Intersect(AllowedPenetration))
      AddError(ieObjIntersection, bodies[static_cast<size_t>(i)], bodies[static_cast<size_t>(j)]);
  }
}

void TModelInspector::CheckDrilling()
{
  if (!FRoot)
    return;
  // Has to precede the collecting of bodies and fasteners, and stays in scope until the findings
  // are made.
  const TShowHidden shown(FRoot);
  THoleDrilling drilling;
  drilling.AddBodies(FRoot);
  drilling.AddFasteners(FRoot);
  // Bodies and fasteners must both be registered by now, since drilling brings the holes of the
  // fasteners into the bodies.
  drilling.DrillHoles();
  if (FOptions->GetCheckType(ieFastIncorrect))
    for (int i = 0; i < drilling.FastenerCount(); ++i)
      if (!drilling.Fasteners(i)->IsAllHolesDrilled())
        AddError(ieFastIncorrect, drilling.Fasteners(i)->Fastener());
  if (FOptions->GetCheckType(iePanelNotFixed))
    for (int i = 0; i < drilling.Bodies().Count(); ++i) {
      TBodyDrillInfo* info = drilling.Bodies()[i];
      TObject3D* body = info->Body();
      // A body with fewer than two drilled holes counts as loose. Limits, planes and auxiliary
      // lines are exempt, as are bodies inside an assembly.
      if (info->Holes().Count() >= MinFixingHoles || body->Is<TModelLimits>() || body->Is<TPlane3DObject>() ||
          body->Is<TAuxLine3D>() || InsideAssembly(body))
        continue;
      AddError(iePanelNotFixed, body);
    }
}

void TModelInspector::CheckMaterials()
{
  if (!FRoot)
    return;
  const TShowHidden shown(FRoot);
  // Materials are checked for the whole model even when Run was given a part of it; Root itself is
  // used only when it has no model.
  T3DObjectList* whole = FRoot->Model() ? static_cast<T3DObjectList*>(FRoot->Model()) : FRoot;
  std::vector<TObject3D*> bodies;
  CollectBodies(whole, true, bodies);
  for (TObject3D* obj : bodies) {
    if (auto* panel = dynamic_cast<TFurnPanel*>(obj))
      CheckPanel(panel);
    else if (auto* profile = dynamic_cast<TExtrusionBody*>(obj))
      CheckProfile(profile);
  }
}

void TModelInspector::CheckPanel(TFurnPanel* Panel)
{
  // Without a material source the stock and size checks are left out, while the edge checks
  // further down still run.
  if (FPluvet) {
    std::shared_ptr<ISheetMaterial> material = FPluvet->FindSheetMaterial(Panel->GetMaterialName());
    if (!material)
      return;
    const double x = Panel->GetContourWidth();
    const double y = Panel->GetContourHeight();
    // Sizes are compared for a material in stock; one that is not in stock is reported as missing
    // instead, so the same sheet does not give both findings.
    if (material->IsInStock()) {
      if (FOptions->GetCheckType(iePanelTooLarge) &&
          !SheetFits(x, y, material->SheetSize1(), material->SheetSize2(), Panel->TextureOrientation()))
        AddError(iePanelTooLarge, Panel);
    } else if (FOptions->GetCheckType(ieMatNotExist)) {
      AddError(ieMatNotExist, Panel);
    }
    for (int i = 0; i < Panel->Plastics().Count(); ++i) {
      const TFurnPlastic* facing = Panel->Plastics().Plastics(i);
      std::shared_ptr<ISheetMaterial> sheet = FPluvet->FindSheetMaterial(facing->Material);
      if (!sheet)
        continue;
      if (sheet->IsInStock()) {
        // A facing covers the panel, so the panel's contour is measured against the facing's
        // sheet, with the facing's own texture direction.
        if (FOptions->GetCheckType(iePlasticTooLarge) &&
            !SheetFits(x, y, sheet->SheetSize1(), sheet->SheetSize2(), facing->TextureOrientation))
          AddError(iePlasticTooLarge, Panel);
      } else if (FOptions->GetCheckType(ieMatNotExist)) {
        auto err = std::make_unique<TInspectorError>(ieMatNotExist);
        err->AddPlastic(facing);
        FErrorList->Add(std::move(err));
      }
    }
  }
  if (FOptions->GetCheckType(ieNoButts) && Panel->Butts().Count() == 0)
    AddError(ieNoButts, Panel);
  if (FOptions->GetCheckType(ieButtWidth)) {
    const double thickness = Panel->GetZThickness();
    for (int i = 0; i < Panel->Butts().Count(); ++i)
      if (Panel->Butts().Butts(i)->Width - FOptions->MinDiffButtPanelWidth() + Eps < thickness) {
        AddError(ieButtWidth, Panel);
        break;
      }
  }
}

void TModelInspector::CheckProfile(TExtrusionBody* Profile)
{
  if (!FPluvet)
    return;
  std::shared_ptr<ISheetMaterial> material = FPluvet->FindSheetMaterial(Profile->GetMaterialName());
  if (!material)
    return;
  if (material->IsInStock()) {
    const double h = Profile->CalcRealHeight();
    // A bar of size 0 is no exception for a profile: it holds no length.
    if (FOptions->GetCheckType(ieExtrusionTooLarge) &&
        !(material->SheetSize1() + Eps > h || material->SheetSize2() + Eps > h))
      AddError(ieExtrusionTooLarge, Profile);
  } else if (FOptions->GetCheckType(ieMatNotExist)) {
    AddError(ieMatNotExist, Profile);
  }
}

void TModelInspector::CheckFastenerIntersections()
{
  if (!FRoot || !FOptions->GetCheckType(ieFastIntersect))
    return;
  const TShowHidden shown(FRoot);
  THoleDrilling drilling;
  // Fasteners are collected without drilling, because the comparison works on their own hole
  // lists.
  drilling.AddFasteners(FRoot);
  std::vector<TFastener*> fittings;
  std::vector<TBox> boxes;
  for (int i = 0; i < drilling.FastenerCount(); ++i) {
    TFastener* f = drilling.Fasteners(i)->Fastener();
    // Exempt fittings are left out before the boxes are built, which spares their geometry tests
    // and keeps both vectors index for index. A pair is thus ignored as soon as one of its
    // fittings is exempt.
    if (IntersectionAllowed(f))
      continue;
    fittings.push_back(f);
    boxes.push_back(GlobalBox(f));
  }
  for (const auto& [i, j] : OverlappingPairs(boxes))
    if (FittingsCollide(fittings[static_cast<size_t>(i)], fittings[static_cast<size_t>(j)]))
      AddError(ieFastIntersect, fittings[static_cast<size_t>(i)], fittings[static_cast<size_t>(j)]);
}
