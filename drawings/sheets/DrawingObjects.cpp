/*
 * Collects the model objects that need drawings and the materials they use, and tells whether a
 * stored drawing still matches its object. The object list walks the model's groups and gathers
 * objects of one position under a single drawing with a count, then sorts by position. For
 * drawing, a panel may be swapped for a temporary copy, while saving and comparing work on the
 * original. The material lists are filled by a similar walk, one for all objects and one for the
 * selected, and their flags decide which parts are drawn.
 */
#include "drawings/sheets/DrawingObjects.h"

#include "drawings/numbering/ComparatorNumbering.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/drawers/DrawingCalc.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/HoleBodies.h"
#include "furniture/ObsoleteBentPanel.h"
#include "kernel3d/CSG.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/TriMesh.h"
#include "kernel3d/XBS3D.h"
#include "persistence/GeometryStore.h"
#include "persistence/XBSNode.h"
#include "settings/MvrParams.h"

#include <algorithm>
#include <set>

namespace {

template <class T>
bool Is(const TObject3D* O)
{
  return dynamic_cast<const T*>(O) != nullptr;
}

// A clone stands for its original, which is what the lists hold. The result may be null, so
// callers test it before use.
const TObject3D* Resolved(const TObject3D* O)
{
  if (const auto* c = dynamic_cast<const T3DObjectClone*>(O))
    return c->GetOriginal();
  return O;
}

// The groups whose members are collected as well.
bool IsEnteredGroup(const TObject3D* O, bool ADraftBlockIsBlock)
{
  return Is<TLayer3D>(O) || Is<TFurnBlock>(O) || (ADraftBlockIsBlock && Is<TDraftBlock>(O));
}

bool AddHiddenObjects()
{
  // Without current parameters hidden objects are left out.
  const TCreateDrawingsParams* p = CreateDrawingsParamsStore().Current();
  return p && const_cast<TCreateDrawingsParams*>(p)->ActiveSet()->AddHiddenObjects;
}

std::string MeshMaterial(const TObject3D* O)
{
  // An object that is no mesh and a mesh without a material both give the empty name.
  const auto* m = dynamic_cast<const TTriMesh*>(O);
  return m ? m->GetMaterialName() : std::string();
}

// The comparison numbering, as the check of a stored drawing uses it.
class TFurnModelPositionMaker : public CompareNumbering::TFurnModelPositionMaker {
public:
  using CompareNumbering::TFurnModelPositionMaker::TFurnModelPositionMaker;
};

TBodyDrillInfo* InfoOf(THoleDrilling& D, const TObject3D* Body)
{
  return D.Bodies().FindBodyInfo(Body);
}

} // namespace

TDrawingObj::TDrawingObj(TObject3D* AObj) : FObj(AObj)
{
  // The object is its own first link, so adding it again later is recognised as a repeat and not
  // counted.
  FLinkObjects.push_back(AObj);
}

TDrawingObj::~TDrawingObj() { DeleteCopy(); }

int32_t TDrawingObj::ObjUID() const { return OriginalObj() ? OriginalObj()->UID() : -1; }

std::string TDrawingObj::Position() const
{
  return FObj ? DrawingRules::TDrawingCalc::GetObjArtPosFormat(*FObj) : std::string();
}

void TDrawingObj::MakeCopy()
{
  // A second copy would orphan the first: it replaces it instead.
  DeleteCopy();
  auto* panel = dynamic_cast<TFurnPanel*>(FObj);
  if (!panel)
    return;
  // Only panels are copied; for other objects the drawing goes on using the model's object itself.
  auto owned = TObject3D::Create<TFurnPanelCrop>(panel->DS());
  TFurnPanelCrop* copy = owned.get();
  copy->Assign(panel);
  // The copy is not placed in the panel's parent group, so the panel's global matrix becomes its
  // local one and it keeps its place in the model.
  copy->SetLocalMatrix(panel->GlobalMatrix());
  copy->SetForDrawing(fcmDrawing);
  copy->Build();
  // A set FOrigObj is the mark that a copy is in use; DeleteCopy does nothing without it.
  FOrigObj = panel;
  FObj = copy;
  FCopy = std::move(owned);
}

void TDrawingObj::DeleteCopy()
{
  if (!FOrigObj)
    return;
  // The model's object is put back before the copy is destroyed, so FObj never points at a deleted
  // panel.
  FObj = FOrigObj;
  FCopy.reset();
  FOrigObj = nullptr;
}

bool TDrawingObj::IsMakeDrawing(const TDrawingMaterialList& AMaterials) const
{
  const std::string name = MeshMaterial(FObj);
  // A material missing from the list means no drawing. A body without a material is looked up by
  // the empty name, which AddMaterials enters for such bodies.
  const TDrawingMaterial* m = AMaterials.MaterialList().FindMat(name);
  return m && m->Drawing;
}

std::vector<std::string> TDrawingObj::FastNames() const
{
  // The set drops repeats and sorts: holes of fasteners B, A and B give A, B. Holes without a
  // fastener add nothing.
  std::set<std::string> names;
  for (int i = 0; i < FHoleList.Count(); ++i)
    if (const TFastener* f = FHoleList[i]->Fastener())
      names.insert(f->Name());
  return {names.begin(), names.end()};
}

void TDrawingObj::SaveTo(TXBSNode& Node)
{
  Node.WriteInteger("ChildUID", Child3D_UID);
  Node.WriteInteger("DrawingObjType", DrawingObjType);
  Node.WriteInteger("Count", FCount);
  // The original is saved, not the drawing copy, because Compare later checks its identifier, name
  // and position against the model's object.
  if (TObject3D* o = OriginalObj()) {
    Node.WriteString("ObjName", o->Name());
    Node.WriteString("ObjArtPos", o->ArtPos());
    Node.WriteInteger("ObjUID", o->UID());
    WriteMatrixToXBS(Node, "GlobalMatrix", o->GlobalMatrix());
    TXBS3D writer(o->DS());
    TXBSNode* saved = writer.NodeNew("Obj");
    writer.SaveObj(o, saved);
    Node.FindOrCreate("Obj")->Assign(*saved);
  }
  TXBSNode* holes = Node.FindOrCreate("Holes");
  FHoleList.SaveToXBS(holes);
}

bool TDrawingObj::Compare(TXBSNode& Node)
{
  // Cheap checks come first: identifier, name, position, count and number of holes. Only when all
  // agree is the stored object rebuilt and its geometry compared.
  const auto answer = [&]() -> bool {
    TObject3D* orig = OriginalObj();
    if (!orig || Node.ReadInteger("ObjUID", -1) != orig->UID())
      return false;
    if (Node.ReadString("ObjName") != orig->Name() || Node.ReadString("ObjArtPos") != orig->ArtPos() ||
        Node.ReadInteger("Count", 0) != FCount)
      return false;
    TDrillHoleList stored;
    if (TXBSNode* h = Node.FindNode("Holes"))
      stored.LoadFromXBS(h);
    if (stored.Count() != FHoleList.Count())
      return false;
    TXBSNode* objNode = Node.FindNode("Obj");
    if (!objNode)
      return false;

    // The stored object is loaded into a temporary model of its own, so the user's model is not
    // touched; everything made here goes when the lambda returns.
    TDesigner3D designer;
    TXBS3D reader(&designer);
    TXBSNode* copy = reader.NodeNew("Obj");
    copy->Assign(*objNode);
    TObject3D* loaded = reader.LoadObj(copy, designer.Model());
    if (!loaded)
      return false;
    // The stored object has lost its parent groups, so the saved global matrix is set as its local
    // one before it is built.
    loaded->SetLocalMatrix(ReadMatrixFromXBS(&Node, "GlobalMatrix"));
    // Reading gives a body stored without a material the kernel's unnamed entry; for a
    // model body that has none this is no change of the part.
    auto* mesh = dynamic_cast<TTriMesh*>(loaded);
    if (mesh && MeshMaterial(orig).empty() && mesh->GetMaterialName() == "Noname")
      mesh->SetMaterial(nullptr);
    loaded->Build();
    THoleDrilling drilling;
    drilling.AddBody(loaded);
    drilling.AddBody(orig);
    drilling.DrillHoles();
    // Each body gets its own hole list, the stored one for the loaded body and the present one for
    // the original, so a moved hole can show up even when the number of holes agrees.
    if (TBodyDrillInfo* i = InfoOf(drilling, loaded))
      i->Holes().AddList(stored);
    if (TBodyDrillInfo* i = InfoOf(drilling, orig))
      i->Holes().AddList(FHoleList);
    TFurnModelPositionMaker maker(&drilling);
    if (TMvrParams* p = MvrParams())
      maker.Options = p->FurnPositions();
    maker.ArrangeMode = CompareNumbering::fpmAll;
    maker.CheckForWrongArtPos = true;
    maker.Output = nullptr;
    try {
      return maker.IsEqualObjects(loaded, orig);
    } catch (const CompareNumbering::EArrangePosError&) {
      // When the numbering reports a position error instead of an answer, the drawing counts as
      // unchanged.
      return true;
    }
  };
  const bool same = answer();
  // The result is also kept as a flag, set on every way out of the checks above.
  FIsChanged = !same;
  return same;
}

TDrawingObj& TDrawingObjects::Add(std::unique_ptr<TDrawingObj> Item)
{
  // Items are held by pointer, so the returned reference stays valid while the list grows.
  FItems.push_back(std::move(Item));
  return *FItems.back();
}

TDrawingObj* TDrawingObjects::ObjectByArtPos(const std::string& ArtPos) const
{
  for (const auto& d : FItems)
    if (d->Obj() && d->Obj()->ArtPos() == ArtPos)
      return d.get();
  return nullptr;
}

TDrawingObj* TDrawingObjects::AddObject(TObject3D* Obj, bool AAutoCreate)
{
  TDrawingObj* found = nullptr;
  // In this mode objects without a position are never gathered together; otherwise all of them
  // would share the drawing found for the empty position.
  if (!(ModeForPartnerSoft && Obj->ArtPos().empty()))
    found = ObjectByArtPos(Obj->ArtPos());
  // A CSG operation gets a drawing of its own even when its position is already present. Without
  // AAutoCreate nothing is added, and the result may be null.
  if (!found || Is<TCSGOperation>(Obj)) {
    if (!AAutoCreate)
      return found;
    auto d = std::make_unique<TDrawingObj>(Obj);
    d->DrawingObjType = dotDrawing;
    return &Add(std::move(d));
  }
  auto& links = found->LinkObjects();
  // Three different panels at position 5 give one drawing with three links and its count raised
  // twice; meeting the same object again changes nothing.
  if (std::find(links.begin(), links.end(), Obj) == links.end()) {
    found->IncCount();
    links.push_back(Obj);
  }
  return found;
}

void TDrawingObjects::AddObjectList(const TObject3D* ASrc, bool ADraftBlockIsBlock, bool ASelected,
                                    bool AIgnoreLayer3D, bool ARecursive, bool AAddUnselected)
{
  const auto* list = dynamic_cast<const T3DObjectList*>(ASrc);
  if (!list)
    return;
  const bool hidden = AddHiddenObjects();
  for (int i = 0; i < list->Count(); ++i) {
    TObject3D* item = (*list)[i];
    if (Is<TModelLimits>(item) || Is<TFastener>(item) || Is<TFastenerHole>(item))
      continue;
    if (AIgnoreLayer3D && (Is<TLayer3D>(item) || Is<TFurnBlock>(item)))
      continue;
    // Visibility is asked of the item in the list, so a hidden clone is skipped even if its
    // original is shown.
    if (!item->Visible() && !hidden)
      continue;
    auto* o = const_cast<TObject3D*>(Resolved(item));
    if (!o)
      continue;
    if (Is<TSolidBody>(o) || Is<TCSGOperation>(o)) {
      // This mode only looks for drawings that already exist and may raise their count; an object
      // whose position has none is passed over.
      if (AAddUnselected)
        AddObject(o, false);
      else if (!ASelected || o->Selected())
        AddObject(o, true);
    } else if (ARecursive && IsEnteredGroup(o, ADraftBlockIsBlock)) {
      AddObjectList(o, ADraftBlockIsBlock, ASelected, false, true, false);
    }
  }
}

void TDrawingObjects::AddObjects(const TObject3D* AList, bool ADraftBlockIsBlock)
{
  const TCreateDrawingsParams* p = CreateDrawingsParamsStore().Current();
  const bool selected = p && p->MakeForSelected;
  // The creating pass has to run first: the second one creates nothing for unselected bodies and
  // needs these drawings to find.
  AddObjectList(AList, ADraftBlockIsBlock, selected, false, true, false);
  if (selected)
    AddObjectList(AList, ADraftBlockIsBlock, selected, false, true, true);
  SortList();
}

void TDrawingObjects::SortList()
{
  // Positions compare as text, so "10" comes before "2"; drawings of equal position keep the order
  // they were found in.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const auto& A, const auto& B) { return A->Position() < B->Position(); });
}

int TDrawingObjects::GetCountReplaceObjects() const
{
  return static_cast<int>(
      std::count_if(FItems.begin(), FItems.end(), [](const auto& d) { return !d->ExistWindows().empty(); }));
}

void TDrawingObjects::MakeObjsCopy()
{
  for (auto& d : FItems)
    d->MakeCopy();
}

void TDrawingObjects::DeleteObjsCopy()
{
  for (auto& d : FItems)
    d->DeleteCopy();
}

TDrawingMaterial& TMaterials::Add(const TDrawingMaterial& M)
{
  FItems.push_back(std::make_unique<TDrawingMaterial>(M));
  return *FItems.back();
}

TDrawingMaterial* TMaterials::FindMat(const std::string& Value) const
{
  // Names must match exactly, letter case included; of several equal names the first is returned.
  for (const auto& m : FItems)
    if (m->Name == Value)
      return m.get();
  return nullptr;
}

void TMaterials::AddList(const TMaterials& Source)
{
  for (int i = 0; i < Source.Count(); ++i)
    Add(Source.Items(i));
}

void TMaterials::SortList()
{
  std::stable_sort(FItems.begin(), FItems.end(), [](const auto& A, const auto& B) { return A->Name < B->Name; });
}

int TMaterials::SpecificCount() const
{
  return static_cast<int>(std::count_if(FItems.begin(), FItems.end(), [](const auto& m) { return m->Specific; }));
}

void TMaterials::Synchronize(const TMaterials& Source)
{
  // Only entries present in both lists are updated; names known to one side alone are neither
  // added nor removed.
  for (int i = 0; i < Source.Count(); ++i)
    if (TDrawingMaterial* m = FindMat(Source.Items(i).Name))
      m->Assign(Source.Items(i));
}

void TMaterials::SaveTo(TXBSNode& Node) const
{
  Node.NodesClear();
  for (const auto& m : FItems) {
    TXBSNode* n = Node.NodeNew("");
    n->WriteString("Name", m->Name);
    // Only a flag that is off is stored; LoadFrom reads a missing one as on.
    if (!m->Drawing)
      n->WriteBool("Drawing", false, true);
    if (!m->Specific)
      n->WriteBool("Specific", false, true);
  }
}

// Takes over the stored order and flags but keeps the present set of names. With A and B held and
// B and C stored, the list becomes B, C, then B, C, A, and after the last loop B, A. An empty node
// changes nothing.
void TMaterials::LoadFrom(const TXBSNode& Node)
{
  if (Node.Count() == 0)
    return;
  TMaterials kept;
  kept.AddList(*this);
  Clear();
  for (int i = 0; i < Node.Count(); ++i) {
    const TXBSNode* n = Node.Nodes(i);
    TDrawingMaterial& m = Add(TDrawingMaterial(n->ReadString("Name")));
    m.Drawing = n->ReadBool("Drawing", true);
    m.Specific = n->ReadBool("Specific", true);
  }
  for (int i = 0; i < kept.Count(); ++i)
    if (!Find(kept.Items(i).Name))
      Add(kept.Items(i));
  // Runs backwards so that deleting an entry does not shift those still to be checked.
  for (int i = Count() - 1; i >= 0; --i)
    if (!kept.Find(Items(i).Name))
      Delete(i);
}

void TDrawingMaterialList::SetOnlySelected(bool Value)
{
  if (Value == FOnlySelected)
    return;
  // The list being entered takes the flags of the one being left, so choices made in one view
  // carry over to the other.
  if (Value)
    FSelected.Synchronize(FAll);
  else
    FAll.Synchronize(FSelected);
  FOnlySelected = Value;
}

void TDrawingMaterialList::Clear()
{
  // Set directly and not through SetOnlySelected, as there is nothing to carry over between lists
  // about to be emptied.
  FOnlySelected = false;
  FAll.Clear();
  FSelected.Clear();
}

void TDrawingMaterialList::SortLists()
{
  FAll.SortList();
  FSelected.SortList();
}

void TDrawingMaterialList::AddMaterials(const TObject3D* Model, bool ADraftBlockIsBlock)
{
  const auto* list = dynamic_cast<const T3DObjectList*>(Model);
  if (!list)
    return;
  for (int i = 0; i < list->Count(); ++i) {
    const TObject3D* item = (*list)[i];
    if (Is<TModelLimits>(item) || Is<TFastener>(item))
      continue;
    const TObject3D* o = Resolved(item);
    if (!o)
      continue;
    if (Is<TSolidBody>(o)) {
      // The name is entered even when empty, so bodies without a material have an entry too.
      // Panels add their facings and sheet edges, and bent panels their layers, so one part may
      // bring in several materials.
      std::vector<std::string> names{MeshMaterial(o)};
      if (const auto* p = dynamic_cast<const TFurnPanel*>(o)) {
        for (int k = 0; k < p->Plastics().Count(); ++k)
          names.push_back(p->Plastics().Plastics(k)->Material);
        for (int k = 0; k < p->Butts().Count(); ++k)
          if (p->Butts().Butts(k)->ButtType == fbtSheet)
            names.push_back(p->Butts().Butts(k)->Material);
      } else if (const auto* b = dynamic_cast<const TObsoleteBentPanel*>(o)) {
        for (int k = 0; k < b->BentMaterials().Count(); ++k)
          names.push_back(b->BentMaterials().Plastics(k)->Material);
      }
      for (const std::string& n : names) {
        if (!FAll.Find(n))
          FAll.Add(TDrawingMaterial(n));
        // The selected list is filled beside the full one, so each of its names is also in the
        // full list; the same name from several bodies is entered once.
        if (o->Selected() && !FSelected.Find(n))
          FSelected.Add(TDrawingMaterial(n));
      }
    } else if (IsEnteredGroup(o, ADraftBlockIsBlock)) {
      AddMaterials(o, ADraftBlockIsBlock);
    }
  }
}
