// Edge bands, facing layers and cuts of a furniture panel: their lists, stored forms and
// the cut bodies the builds combine with the board.
#include "furniture/FurnPanel.h"

#include "geometry/ContourBoolean.h"
#include "geometry/Geometry2D.h"
#include "geometry/ListError.h"
#include "geometry/SectionProperties.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Trajectory2D.h"
#include "persistence/ContourStore.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "services/XmlValues.h"

#include <cmath>

namespace {

// Holds the data of a panel's cuts, facing layers and edge bands, stores and restores them, and
// turns a cut into a body for the panel build. Each kind of item has its own list, and items link
// back to their list or panel, so destroying one also unlinks it. Copying goes through the stored
// form: the source is written to a temporary document and read back, so a field missing from that
// form needs separate handling. Edge bands are grouped by a shared CutIndex: AdjustCutIndexes
// assigns it, SetTags turns it into tags, and SortByTag orders by those.
double SectionArea(const T2DElemList& List) { return TVMCHCalculator::СalcArea(List); }

} // namespace

// ---- TFurnCut -----------------------------------------------------------------------------

TFurnCut::TFurnCut(TFurnPanel* APanel)
{
  // A cut made for a panel registers itself in that panel's list. With a null panel it stays
  // unlinked and whoever created it must free it, as TFurnButt does with its own cut.
  if (APanel) {
    FPanel = APanel;
    APanel->Cuts().AddReference(this);
  }
}

// A temporary cut is not linked to the panel passed in: FPanel is not set here, and FTemp keeps
// the destructor away from the panel's list.
TFurnCut::TFurnCut(TFurnPanel* /*APanel*/, TTempTag) : FTemp(true) {}

TFurnCut* TFurnCut::CreateTemp(TFurnPanel* APanel) { return new TFurnCut(APanel, TTempTag{}); }

TFurnCut::~TFurnCut()
{
  // Unlinking here keeps the panel's list free of dangling pointers when a cut is deleted
  // directly. The panel must therefore outlive its registered cuts.
  if (!FTemp && FPanel) {
    FPanel->Cuts().Remove(this);
  }
}

// Copies by a round trip through the stored form, so the link to the panel and the temporary flag
// of the target stay as they were.
void TFurnCut::Assign(const TFurnCut& Src)
{
  TXBSDoc doc;
  Src.SaveToXBS(&doc);
  LoadFromXBS(&doc);
}

void TFurnCut::SaveToXBS(TXBSNode* Node) const
{
  Node->WriteString("Name", Name);
  Node->WriteString("Sign", Sign);
  Node->WriteString("Material", Material);
  // The enums are stored as plain integers, so renumbering their values would change the meaning
  // of documents already saved. The default given on writing must match the one used on reading.
  Node->WriteInteger("Mode", CutMode, 0);
  Node->WriteInteger("Type", CutType, 0);
  Node->WriteInteger("Elem", IndexOfPanelElem, 0);
  Node->WriteFloat("Thickness", Thickness);
  SaveElemListToXBS(*Node->NodeNew("Contour"), FContour);
  SaveElemListToXBS(*Node->NodeNew("Trajectory"), FTrajectory);
  if (!Data.IsEmpty()) {
    Node->WriteVariant("Data", Data);
  }
}

void TFurnCut::LoadFromXBS(TXBSNode* Node)
{
  Name = Node->ReadString("Name");
  Sign = Node->ReadString("Sign");
  Material = Node->ReadString("Material");
  CutMode = static_cast<TFurnCutMode>(Node->ReadInteger("Mode", 0));
  CutType = static_cast<TFurnCutType>(Node->ReadInteger("Type", 0));
  IndexOfPanelElem = Node->ReadInteger("Elem", 0);
  Thickness = Node->ReadFloat("Thickness", 0);
  LoadElemListFromXBS(Node->FindNode("Contour"), FContour, true);
  LoadElemListFromXBS(Node->FindNode("Trajectory"), FTrajectory, true);
  // Data is written only when it is not empty, so a missing node has to reset it; otherwise a
  // reused cut would keep the value of its previous contents.
  Data = Node->FindNode("Data") ? Node->ReadVariant("Data") : TVariant();
}

void TFurnCut::SaveToXml(pugi::xml_node& Node) const
{
  XmlWrite(Node, "Name", Name, {});
  XmlWrite(Node, "Sign", Sign, {});
  XmlWrite(Node, "Material", Material, {});
  XmlWriteInt(Node, "Mode", CutMode, 0);
  XmlWriteInt(Node, "Type", CutType, 0);
  XmlWriteInt(Node, "Elem", IndexOfPanelElem, 0);
  XmlWriteFloat(Node, "Thickness", Thickness, 0);
  pugi::xml_node contour = Node.append_child("Contour");
  SaveElemListToXml(contour, FContour);
  pugi::xml_node trajectory = Node.append_child("Trajectory");
  SaveElemListToXml(trajectory, FTrajectory);
}

void TFurnCut::LoadFromXml(const pugi::xml_node& Node)
{
  Name = XmlRead(Node, "Name");
  Sign = XmlRead(Node, "Sign");
  Material = XmlRead(Node, "Material");
  CutMode = static_cast<TFurnCutMode>(XmlReadInt(Node, "Mode", 0));
  CutType = static_cast<TFurnCutType>(XmlReadInt(Node, "Type", 0));
  IndexOfPanelElem = XmlReadInt(Node, "Elem", 0);
  Thickness = XmlReadFloat(Node, "Thickness", 0);
  LoadElemListFromXml(Node.child("Contour"), FContour, true);
  LoadElemListFromXml(Node.child("Trajectory"), FTrajectory, true);
}

// Tells which half of its own bounding box holds more of the contour, by cutting it at mid-height.
// With y from 0 to 10 the lower half is 0 to 5; areas of 20 inside and 30 outside give true. Equal
// halves and an empty contour give false.
bool TFurnCut::ContourSide() const
{
  if (FContour.Count() == 0) {
    return false;
  }
  // The box starts inverted, with min above max, so that the first element measured replaces both
  // corners.
  T2DPoint min{HugeValue, HugeValue}, max{-HugeValue, -HugeValue};
  FContour.Gabarits(min, max);
  T2DElemList lower;
  lower.AddRectangle(T2DPoint{min.x, min.y}, T2DPoint{max.x, (min.y + max.y) / 2});
  T2DElemList inside, outside;
  ContourBooleanToList(FContour, lower, ContourIntersection, inside);
  ContourBooleanToList(FContour, lower, ContourDifference, outside);
  return SectionArea(inside) < SectionArea(outside);
}

bool TFurnCut::FrontSide() const
{
  // For an extrusion the sign of Thickness selects the face: negative means the HighZ side,
  // matching the position chosen in CreateBody.
  if (CutType == fctExtrusion) {
    return Thickness < 0;
  }
  if (!FPanel || FContour.Count() == 0) {
    return ContourSide();
  }
  T2DPoint min{HugeValue, HugeValue}, max{-HugeValue, -HugeValue};
  FContour.Gabarits(min, max);
  // The y axis of a swept cut's contour is compared with the panel's Z range. For a board from 0
  // to 16, a contour from -1 to 5 reaches only the low face and gives false, while 10 to 17
  // reaches only the high face and gives true. A contour reaching both faces or neither, such as 4
  // to 12, is decided by ContourSide.
  const double low = FPanel->LowZ(), high = FPanel->HighZ();
  if (min.y < low + 0.001 && max.y < high - 0.001) {
    return false;
  }
  if (min.y > low + 0.001 && max.y > high - 0.001) {
    return true;
  }
  return ContourSide();
}

// Builds the cut as a separate body, either an extrusion of the contour or a sweep of it along the
// trajectory. The caller owns the result. For a plank end cut this also changes the cut itself,
// since the trajectory is filled in from the panel here.
std::unique_ptr<TSolidBody> TFurnCut::CreateBody(TFurnPanel& Panel)
{
  std::unique_ptr<TSolidBody> body;
  if (CutType == fctExtrusion) {
    auto ext = std::make_unique<TExtrusionBody>(Panel.DS());
    ext->SetMaterial(Panel.Material());
    ext->Contour().Assign(FContour);
    ext->SetThickness(std::fabs(Thickness));
    // The body is extruded by the absolute thickness, so a negative one must start below the high
    // face to end on it. With HighZ 8 and Thickness -3 it starts at 5 and fills 5 to 8; a positive
    // Thickness starts at LowZ.
    const double z = Thickness > 0 ? Panel.LowZ() : Panel.HighZ() + Thickness;
    ext->SetPosition(TVector3d(0, 0, z));
    body = std::move(ext);
  } else {
    auto sweep = std::make_unique<T2DTrajectoryBody>(Panel.DS());
    TMaterial* mat = Panel.Material();
    if (CutMode == fcmAdd && Panel.DS() && Panel.DS()->MtList()) {
      mat = Panel.DS()->MtList()->AddMaterial(Name);
    }
    sweep->SetMaterial(mat);
    if (CutType == fctPlankEnd) {
      const T2DElemList& contour = Panel.Contour();
      // An index outside the contour leaves the existing trajectory in use, which is what happens
      // on later builds after the index has been reset.
      if (IndexOfPanelElem >= 0 && IndexOfPanelElem < contour.Count()) {
        const T2DElement* elem = contour[IndexOfPanelElem];
        FTrajectory.Clear();
        std::unique_ptr<T2DElement> copy = elem->MakeCopy();
        T2DPoint side;
        // Probes a point 0.001 to the side of the edge. If it falls outside the panel contour the
        // copy is reversed, so the board lies on the same side of the path whichever way the edge
        // was drawn, and the cut profile is not mirrored.
        GetElemSidePoint(*elem, side, 0.001);
        if (!contour.IsPointInside(side)) {
          copy->InvertDirection();
        }
        // The list takes over the raw pointer, so the unique_ptr has to let go of it.
        FTrajectory.Add(copy.release());
      }
      // From now on the cut keeps its own copy of the edge. Later builds reuse that path and no
      // longer follow changes to the panel contour.
      IndexOfPanelElem = -1;
    }
    sweep->Trajectory2D().Assign(FTrajectory);
    sweep->Contour2D().Assign(FContour);
    body = std::move(sweep);
  }
  try {
    body->Build();
  } catch (const std::exception&) {
    // A cut that cannot be built cuts nothing.
    body->ClearTriLists();
  }
  if (!body->IsDefaultTransform()) {
    // The walls must be in panel coordinates: the body itself is never placed.
    const TMatrix4 local = body->GetLocalMatrix();
    body->TTriMesh::Transform(local, true, false);
  }
  return body;
}

// ---- TFurnCutList ---------------------------------------------------------------------------

TFurnCutList::TFurnCutList(TFurnPanel* APanel) : FPanel(APanel) {}

TFurnCutList::~TFurnCutList()
{
  if (FPanel) {
    Clear();
  }
}

TFurnCut* TFurnCutList::Cuts(int Index) const
{
  if (Index < 0 || Index >= Count()) {
    RaiseListIndexError(Index);
  }
  return FList[static_cast<size_t>(Index)];
}

TFurnCut* TFurnCutList::Add()
{
  // With a panel the constructor registers the cut through AddReference, so it must not be pushed
  // here as well. Without one, a temporary cut is created and listed directly.
  if (FPanel) {
    return new TFurnCut(FPanel);
  }
  TFurnCut* cut = TFurnCut::CreateTemp(nullptr);
  FList.push_back(cut);
  return cut;
}

// Takes the cut out of the list without freeing it; the caller must hold the pointer beforehand if
// it is still needed.
void TFurnCutList::Delete(int Index)
{
  // Called for its range check: a bad index raises an error before the erase, which would
  // otherwise be undefined behaviour.
  Cuts(Index);
  FList.erase(FList.begin() + Index);
}

void TFurnCutList::Remove(TFurnCut* Cut)
{
  auto it = std::find(FList.begin(), FList.end(), Cut);
  if (it != FList.end()) {
    FList.erase(it);
  }
}

void TFurnCutList::Clear()
{
  // Deleting a registered cut makes its destructor call Remove on the panel's list, which can
  // shrink this list during the loop. Walking backwards and checking the index again copes with
  // that, and the final clear drops entries that did not remove themselves.
  for (int i = Count() - 1; i >= 0; --i) {
    if (i < Count()) {
      delete FList[static_cast<size_t>(i)];
    }
  }
  FList.clear();
}

void TFurnCutList::SaveToXBS(TXBSNode* Node) const
{
  for (TFurnCut* cut : FList) {
    cut->SaveToXBS(Node->NodeNew("Cut"));
  }
}

void TFurnCutList::LoadFromXBS(TXBSNode* Node)
{
  // Loading replaces the contents, so earlier pointers to cuts of this list become invalid. A null
  // node just leaves the list empty.
  Clear();
  for (int i = 0; Node && i < Node->Count(); ++i) {
    // Every child node is read as a cut whatever its name, so nothing else may be stored under
    // this node.
    Add()->LoadFromXBS(Node->GetNode(i));
  }
}

void TFurnCutList::SaveToXml(pugi::xml_node& Node) const
{
  for (TFurnCut* cut : FList) {
    pugi::xml_node child = Node.append_child("Cut");
    cut->SaveToXml(child);
  }
}

void TFurnCutList::LoadFromXml(const pugi::xml_node& Node)
{
  Clear();
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling()) {
    // Comments and text between the elements are also child nodes in pugixml; without this test
    // each would add an empty cut.
    if (child.type() == pugi::node_element) {
      Add()->LoadFromXml(child);
    }
  }
}

void TFurnCutList::Assign(const TFurnCutList& Src)
{
  TXBSDoc doc;
  // The source is fully written before LoadFromXBS clears the target, so assigning a list to
  // itself keeps its contents.
  Src.SaveToXBS(&doc);
  LoadFromXBS(&doc);
}

// ---- facings ------------------------------------------------------------------------------

TFurnPlastic::~TFurnPlastic()
{
  if (FOwnerList) {
    FOwnerList->Remove(this);
  }
}

TObject3D* TFurnPlastic::Panel() const { return FOwnerList ? FOwnerList->Panel() : nullptr; }

// The stored custom angle counts only for ftoCustom. Horizontal gives a quarter turn, and every
// other orientation gives 0.
double TFurnPlastic::GetTextureAngle() const
{
  switch (TextureOrientation) {
    case ftoHorizontal:
      return FurnHalfPi;
    case ftoCustom:
      return FTextureAngle;
    default:
      return 0;
  }
}

void TFurnPlastic::Assign(const TFurnPlastic& Src)
{
  TXBSDoc doc;
  Src.SaveToXBS(&doc);
  LoadFromXBS(&doc);
}

void TFurnPlastic::SaveToXBS(TXBSNode* Node) const
{
  Node->WriteString("Mat", Material);
  Node->WriteFloat("Thick", Thickness);
  // A width of -1 is the default on both writing and reading, so it marks a width that was not
  // given, distinct from 0.
  Node->WriteFloat("MtWidth", MaterialWidth, -1);
  Node->WriteInteger("Side", Side, 0);
  Node->WriteInteger("TexDir", TextureOrientation, 0);
  Node->WriteFloat("TexAngle", GetTextureAngle(), 0);
}

void TFurnPlastic::LoadFromXBS(TXBSNode* Node)
{
  Material = Node->ReadString("Mat");
  Thickness = Node->ReadFloat("Thick", 0);
  MaterialWidth = Node->ReadFloat("MtWidth", -1);
  Side = static_cast<TFurnPanelFaceType>(Node->ReadInteger("Side", 0));
  TextureOrientation = static_cast<TFurnTextureOrientation>(Node->ReadInteger("TexDir", 0));
  FTextureAngle = Node->ReadFloat("TexAngle", 0);
}

void TFurnPlastic::SaveToXml(pugi::xml_node& Node) const
{
  XmlWrite(Node, "Mat", Material, {});
  XmlWriteFloat(Node, "Thick", Thickness, 0);
  XmlWriteFloat(Node, "MtWidth", MaterialWidth, -1);
  XmlWriteInt(Node, "Side", Side, 0);
  XmlWriteInt(Node, "TexDir", TextureOrientation, 0);
}

void TFurnPlastic::LoadFromXml(const pugi::xml_node& Node)
{
  Material = XmlRead(Node, "Mat");
  Thickness = XmlReadFloat(Node, "Thick", 0);
  MaterialWidth = XmlReadFloat(Node, "MtWidth", -1);
  Side = static_cast<TFurnPanelFaceType>(XmlReadInt(Node, "Side", 0));
  TextureOrientation = static_cast<TFurnTextureOrientation>(XmlReadInt(Node, "TexDir", 0));
}

TFurnPlasticList::~TFurnPlasticList() { Clear(); }

TFurnPlastic* TFurnPlasticList::Plastics(int Index) const
{
  if (Index < 0 || Index >= Count()) {
    RaiseListIndexError(Index);
  }
  return FList[static_cast<size_t>(Index)];
}

TFurnPlastic* TFurnPlasticList::Add()
{
  auto* p = new TFurnPlastic(this);
  FList.push_back(p);
  return p;
}

void TFurnPlasticList::Delete(int Index)
{
  TFurnPlastic* p = Plastics(Index);
  // The facing is released, not freed. Clearing the back link stops its destructor from looking
  // for itself in this list later.
  p->FOwnerList = nullptr;
  FList.erase(FList.begin() + Index);
}

void TFurnPlasticList::Remove(TFurnPlastic* Plastic)
{
  auto it = std::find(FList.begin(), FList.end(), Plastic);
  if (it != FList.end()) {
    (*it)->FOwnerList = nullptr;
    FList.erase(it);
  }
}

void TFurnPlasticList::Clear()
{
  std::vector<TFurnPlastic*> items;
  // The items are moved out first and unlinked one by one, so no destructor calls back into the
  // list while it is being emptied.
  items.swap(FList);
  for (TFurnPlastic* p : items) {
    p->FOwnerList = nullptr;
    delete p;
  }
}

void TFurnPlasticList::ReverseList() { std::reverse(FList.begin(), FList.end()); }

// Searches from the end, so among several facings on one side the one latest in the list wins.
// After ReverseList that is the one that used to come first. Returns null if the side has none.
TFurnPlastic* TFurnPlasticList::FindLastPlastic(TFurnPanelFaceType Side) const
{
  for (auto it = FList.rbegin(); it != FList.rend(); ++it) {
    if ((*it)->Side == Side) {
      return *it;
    }
  }
  return nullptr;
}

void TFurnPlasticList::SaveToXBS(TXBSNode* Node) const
{
  for (TFurnPlastic* p : FList) {
    p->SaveToXBS(Node->NodeNew("Plastic"));
  }
}

void TFurnPlasticList::LoadFromXBS(TXBSNode* Node)
{
  Clear();
  for (int i = 0; Node && i < Node->Count(); ++i) {
    Add()->LoadFromXBS(Node->GetNode(i));
  }
}

void TFurnPlasticList::SaveToXml(pugi::xml_node& Node) const
{
  for (TFurnPlastic* p : FList) {
    pugi::xml_node child = Node.append_child("Plastic");
    p->SaveToXml(child);
  }
}

void TFurnPlasticList::LoadFromXml(const pugi::xml_node& Node)
{
  Clear();
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) {
      Add()->LoadFromXml(child);
    }
  }
}

void TFurnPlasticList::Assign(const TFurnPlasticList& Src)
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Plastics");
  Src.SaveToXml(root);
  LoadFromXml(root);
}

// ---- edge bands ---------------------------------------------------------------------------

TFurnButt::~TFurnButt()
{
  if (FButtList) {
    FButtList->Remove(this);
  }
}

void TFurnButt::Assign(const TFurnButt& Src)
{
  TXBSDoc doc;
  Src.SaveToXBS(&doc);
  LoadFromXBS(&doc);
  // Tag and Checked are working values that are not part of the stored form, so the round trip
  // above does not carry them.
  Tag = Src.Tag;
  Checked = Src.Checked;
}

// Compares material, cut index, clipping and thickness within 0.001. The edge, width, sign and
// profile are left out, so bands on different edges can count as equal.
bool TFurnButt::CompareButt(const TFurnButt& Butt) const
{
  return Material == Butt.Material && CutIndex == Butt.CutIndex && ClipPanel == Butt.ClipPanel &&
         std::fabs(Thickness - Butt.Thickness) < 0.001;
}

// The thickness is how far the profile reaches to negative x. A profile from x = -2 to 0.5 gives
// 2; one lying wholly at positive x gives 0. Calling it without a profile raises an error.
double TFurnButt::CalcProfileThickness() const
{
  if (!FProfile) {
    throw E3DError("The edge band has no profile");
  }
  T2DPoint min{HugeValue, HugeValue}, max{-HugeValue, -HugeValue};
  FProfile->Gabarits(min, max);
  return std::max(0.0, -min.x);
}

// Gives the signed distance by which the contour moves at this band for each contour mode. With
// Thickness 2 and no profile, fcmPart gives 2, or 0 if the band clips the panel, while fcmDrawing
// gives 0, or -2 if it clips. Either way the two differ by the band thickness.
double TFurnButt::ContourOffset(TFurnContourMode Mode) const
{
  // An empty profile counts as none, so the plain Thickness applies. Testing this first also keeps
  // CalcProfileThickness from raising an error.
  const bool profile = FProfile && FProfile->Count() > 0;
  const double v = profile ? CalcProfileThickness() : 0;
  switch (Mode) {
    case fcmPart:
      return profile ? (ClipPanel ? -v : 0) : (ClipPanel ? 0 : Thickness);
    case fcmDrawing:
    case fcmWorkpiece:
      return profile ? -v : (ClipPanel ? -Thickness : 0);
    case fcmPartContour:
      return profile ? (ClipPanel ? 0 : v) : (ClipPanel ? 0 : Thickness);
    default:
      return 0;
  }
}

// Appends a copy of the band's edge to Traj without clearing it. If the edge index is out of range
// or no element is found, it returns false and leaves Traj unchanged.
bool TFurnButt::MakeTrajectory(const TFurnPanel& APanel, T2DElemList& Traj) const
{
  if (ElemIndex < 0 || ElemIndex >= APanel.Contour().Count()) {
    return false;
  }
  const T2DElement* elem = APanel.FindOrderedElem(ElemIndex);
  if (!elem) {
    return false;
  }
  Traj.AddCopy(*elem);
  return true;
}

TFurnCut* TFurnButt::GetCut()
{
  // The cut is created on first use with a null panel, so it belongs to the band alone and never
  // appears in the panel's own cut list. Use CutAssigned to test for a cut without creating one.
  if (!FCut) {
    FCut = std::make_unique<TFurnCut>(nullptr);
  }
  return FCut.get();
}

// The band takes ownership of Value and frees the cut it held before; null simply removes it.
void TFurnButt::SetCut(TFurnCut* Value) { FCut.reset(Value); }

// A cut with an empty contour counts as unassigned, so one merely created by GetCut is not stored.
bool TFurnButt::CutAssigned() const { return FCut && FCut->Contour().Count() > 0; }

void TFurnButt::SaveToXBS(TXBSNode* Node) const
{
  Node->WriteString("Mat", Material);
  Node->WriteFloat("Thick", Thickness);
  Node->WriteFloat("Width", Width, -1);
  Node->WriteInteger("Elem", ElemIndex, -1);
  Node->WriteString("Sign", Sign);
  Node->WriteInteger("Type", ButtType, 0);
  Node->WriteFloat("Overhung", Overhung);
  Node->WriteFloat("Allowance", Allowance);
  Node->WriteInteger("Cut", CutIndex, -1);
  Node->WriteBool("Clip", ClipPanel, false);
  if (FProfile) {
    SaveElemListToXBS(*Node->NodeNew("Profile"), *FProfile);
    Node->WriteBool("Front", FrontFace, true);
  }
  if (CutAssigned()) {
    FCut->SaveToXBS(Node->NodeNew("FurnCut"));
  }
}

void TFurnButt::LoadFromXBS(TXBSNode* Node)
{
  Material = Node->ReadString("Mat");
  Thickness = Node->ReadFloat("Thick", 0);
  Width = Node->ReadFloat("Width", -1);
  ElemIndex = Node->ReadInteger("Elem", -1);
  Sign = Node->ReadString("Sign");
  ButtType = static_cast<TFurnButtType>(Node->ReadInteger("Type", 0));
  Overhung = Node->ReadFloat("Overhung", 0);
  Allowance = Node->ReadFloat("Allowance", 0);
  CutIndex = Node->ReadInteger("Cut", -1);
  ClipPanel = Node->ReadBool("Clip", false);
  if (TXBSNode* profile = Node->FindNode("Profile")) {
    FProfile = std::make_unique<T2DElemList>();
    LoadElemListFromXBS(profile, *FProfile, true);
    FrontFace = Node->ReadBool("Front", true);
  }
  if (TXBSNode* cut = Node->FindNode("FurnCut")) {
    GetCut()->LoadFromXBS(cut);
  } else {
    // Without a stored cut the old one must go, or a reused band would keep the cut of its
    // previous contents.
    FCut.reset();
  }
}

void TFurnButt::SaveToXml(pugi::xml_node& Node) const
{
  XmlWrite(Node, "Mat", Material, {});
  XmlWriteFloat(Node, "Thick", Thickness, 0);
  XmlWriteFloat(Node, "Width", Width, -1);
  XmlWriteInt(Node, "Elem", ElemIndex, -1);
  XmlWrite(Node, "Sign", Sign, {});
  XmlWriteInt(Node, "Type", ButtType, 0);
  XmlWriteFloat(Node, "Overhung", Overhung, 0);
  XmlWriteFloat(Node, "Allowance", Allowance, 0);
  XmlWriteInt(Node, "Cut", CutIndex, -1);
  XmlWriteBool(Node, "Clip", ClipPanel, false);
  if (FProfile) {
    pugi::xml_node profile = Node.append_child("Profile");
    SaveElemListToXml(profile, *FProfile);
    XmlWriteBool(Node, "Front", FrontFace, true);
  }
  if (CutAssigned()) {
    pugi::xml_node cut = Node.append_child("FurnCut");
    FCut->SaveToXml(cut);
  }
}

void TFurnButt::LoadFromXml(const pugi::xml_node& Node)
{
  Material = XmlRead(Node, "Mat");
  Thickness = XmlReadFloat(Node, "Thick", 0);
  Width = XmlReadFloat(Node, "Width", -1);
  ElemIndex = XmlReadInt(Node, "Elem", -1);
  Sign = XmlRead(Node, "Sign");
  ButtType = static_cast<TFurnButtType>(XmlReadInt(Node, "Type", 0));
  Overhung = XmlReadFloat(Node, "Overhung", 0);
  Allowance = XmlReadFloat(Node, "Allowance", 0);
  CutIndex = XmlReadInt(Node, "Cut", -1);
  ClipPanel = XmlReadBool(Node, "Clip", false);
  if (pugi::xml_node profile = Node.child("Profile")) {
    FProfile = std::make_unique<T2DElemList>();
    LoadElemListFromXml(profile, *FProfile, true);
    FrontFace = XmlReadBool(Node, "Front", true);
  }
  if (pugi::xml_node cut = Node.child("FurnCut")) {
    GetCut()->LoadFromXml(cut);
  } else {
    FCut.reset();
  }
}

// ---- TFurnButts ---------------------------------------------------------------------------

TFurnButt* TFurnButts::Items(int Index) const
{
  if (Index < 0 || Index >= Count()) {
    RaiseListIndexError(Index);
  }
  return FList[static_cast<size_t>(Index)];
}

int TFurnButts::IndexOf(const TFurnButt* Butt) const
{
  auto it = std::find(FList.begin(), FList.end(), Butt);
  return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

// Only unlinks the band, without freeing it; ClearAndFreeButts is the method here that deletes.
void TFurnButts::Erase(int Index)
{
  Items(Index);
  FList.erase(FList.begin() + Index);
}

void TFurnButts::RemoveItem(const TFurnButt* Butt)
{
  const int i = IndexOf(Butt);
  if (i >= 0) {
    FList.erase(FList.begin() + i);
  }
}

TFurnButt* TFurnButts::Add()
{
  // The band gets no owner list, so its destructor will not remove it from here. Take it out of
  // the list before deleting it elsewhere.
  auto* b = new TFurnButt(nullptr);
  FList.push_back(b);
  return b;
}

// Frees the bands of one material, or all of them when Material is empty. The loop runs backwards
// so that an erase does not shift entries still to be visited, and the back link is cleared so
// that the destructor does not search its list.
void TFurnButts::ClearAndFreeButts(const std::string& Material)
{
  for (int i = Count() - 1; i >= 0; --i) {
    TFurnButt* b = FList[static_cast<size_t>(i)];
    if (Material.empty() || b->Material == Material) {
      FList.erase(FList.begin() + i);
      b->FButtList = nullptr;
      delete b;
    }
  }
}

bool TFurnButts::IsSmoothConnected(const T2DElement& Elem1, const T2DElement& Elem2)
{
  auto lineOrArc = [](const T2DElement& e) { return e.IsLine() || e.IsArc(); };
  if (!lineOrArc(Elem1) || !lineOrArc(Elem2)) {
    return false;
  }
  // Either end of one element may meet either end of the other, depending on how they were drawn,
  // so all four pairings are tried.
  const double ends[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (const auto& pair : ends) {
    T2DPoint p1, p2, n1, n2;
    if (!Elem1.PointOn(pair[0], p1) || !Elem2.PointOn(pair[1], p2)) {
      continue;
    }
    if (!PointsEqual2D(p1, p2)) {
      continue;
    }
    // For unit normals, 0.9 allows a bend of about 25 degrees. The absolute value is needed
    // because elements running in opposite directions have opposite normals at a smooth joint.
    if (Elem1.NormalOn(pair[0], n1) && Elem2.NormalOn(pair[1], n2) && std::fabs(DotProduct2D(n1, n2)) > 0.9) {
      return true;
    }
  }
  return false;
}

// Gives smoothly joined bands a common cut index. Three unnumbered bands in a chain with
// StartIndex 5 go so: the first pair gets 5, then the second passes 5 to the third. Bands with no
// smooth neighbour keep their index. Each ElemIndex must be valid in Contour, since it is used
// without a check.
void TFurnButts::AdjustCutIndexes(const T2DElemList& Contour, int StartIndex)
{
  for (int i = 0; i < Count(); ++i) {
    for (int j = i + 1; j < Count(); ++j) {
      TFurnButt* bi = FList[static_cast<size_t>(i)];
      TFurnButt* bj = FList[static_cast<size_t>(j)];
      if (!IsSmoothConnected(*Contour[bi->ElemIndex], *Contour[bj->ElemIndex])) {
        continue;
      }
      if (bi->CutIndex < 0) {
        if (bj->CutIndex < 0) {
          bi->CutIndex = bj->CutIndex = StartIndex++;
        } else {
          bi->CutIndex = bj->CutIndex;
        }
      } else {
        // If both bands already have an index, the earlier one in the list wins and overwrites the
        // later one's.
        bj->CutIndex = bi->CutIndex;
      }
    }
  }
}

// Numbers the groups in order of first appearance. Cut indexes 2, -1, 2, -1 give tags 0, 1, 0, 2:
// equal indexes share a tag, while each band with a negative index forms its own group.
void TFurnButts::SetTags()
{
  for (TFurnButt* b : FList) {
    b->Tag = -1;
  }
  int counter = 0;
  for (size_t i = 0; i < FList.size(); ++i) {
    TFurnButt* b = FList[i];
    if (b->Tag >= 0) {
      continue;
    }
    b->Tag = counter;
    if (b->CutIndex >= 0) {
      for (size_t k = i + 1; k < FList.size(); ++k) {
        if (FList[k]->CutIndex == b->CutIndex) {
          FList[k]->Tag = counter;
        }
      }
    }
    ++counter;
  }
}

// Brings bands of one group next to each other. SetTags must have run since the last change to the
// bands or their cut indexes, or the order follows old tags.
void TFurnButts::SortByTag()
{
  Sort([](const TFurnButt* l, const TFurnButt* r) { return l->Tag < r->Tag; });
}

// ---- TFurnButtList ------------------------------------------------------------------------

TFurnButtList::~TFurnButtList() { Clear(); }

TFurnButt* TFurnButtList::Add()
{
  auto* b = new TFurnButt(this);
  FList.Append(b);
  return b;
}

void TFurnButtList::Delete(int Index)
{
  TFurnButt* b = FList.Items(Index);
  // The link is cleared before the delete, otherwise the destructor would call Remove on this
  // list. A bad index has already raised an error in Items.
  b->FButtList = nullptr;
  FList.Erase(Index);
  delete b;
}

// Called by the band's destructor, so it must only unlink and never delete.
void TFurnButtList::Remove(TFurnButt* Butt) { FList.RemoveItem(Butt); }

void TFurnButtList::Clear()
{
  while (FList.Count() > 0) {
    Delete(FList.Count() - 1);
  }
}

// If several bands sit on the same edge, the one latest in the list is returned.
TFurnButt* TFurnButtList::FindButt(int ElemIndex) const
{
  for (int i = Count() - 1; i >= 0; --i) {
    if (Butts(i)->ElemIndex == ElemIndex) {
      return Butts(i);
    }
  }
  return nullptr;
}

int TFurnButtList::FindButt(const TFurnButt& Butt) const
{
  for (int i = 0; i < Count(); ++i) {
    if (Butts(i)->CompareButt(Butt)) {
      return i;
    }
  }
  return -1;
}

// Keeps the bands on their edges after an element leaves the contour. Deleting element 2 drops the
// band on 2 and moves the one on 3 to 2, while the one on 1 stays. Call it once per deleted
// element; the backward loop keeps Delete from skipping a band.
void TFurnButtList::FixAfterElemDelete(int DeletedElemIndex)
{
  for (int i = Count() - 1; i >= 0; --i) {
    TFurnButt* b = Butts(i);
    if (b->ElemIndex == DeletedElemIndex) {
      Delete(i);
    } else if (b->ElemIndex > DeletedElemIndex) {
      --b->ElemIndex;
    }
  }
}

// Adds to List without clearing it, so calls for several panels can collect into one list.
// Materials keep the order in which they first appear.
void TFurnButtList::FindUniqueMaterials(std::vector<std::string>& List) const
{
  for (int i = 0; i < Count(); ++i) {
    const std::string& m = Butts(i)->Material;
    if (std::find(List.begin(), List.end(), m) == List.end()) {
      List.push_back(m);
    }
  }
}

// Returns one more than the highest index in use, so gaps are not refilled: indexes 0 and 4 give
// 5. An empty list, or one with only -1, gives 0.
int TFurnButtList::NewCutIndex() const
{
  int result = -1;
  for (int i = 0; i < Count(); ++i) {
    result = std::max(result, Butts(i)->CutIndex);
  }
  return result + 1;
}

void TFurnButtList::SaveToXBS(TXBSNode* Node) const
{
  for (int i = 0; i < Count(); ++i) {
    Butts(i)->SaveToXBS(Node->NodeNew("Butt"));
  }
}

void TFurnButtList::LoadFromXBS(TXBSNode* Node)
{
  // The old bands are freed before reading, so pointers to them must not be kept across a load or
  // an Assign.
  Clear();
  for (int i = 0; Node && i < Node->Count(); ++i) {
    Add()->LoadFromXBS(Node->GetNode(i));
  }
}

void TFurnButtList::SaveToXml(pugi::xml_node& Node) const
{
  for (int i = 0; i < Count(); ++i) {
    pugi::xml_node child = Node.append_child("Butt");
    Butts(i)->SaveToXml(child);
  }
}

void TFurnButtList::LoadFromXml(const pugi::xml_node& Node)
{
  Clear();
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) {
      Add()->LoadFromXml(child);
    }
  }
}

void TFurnButtList::Assign(const TFurnButtList& Src)
{
  TXBSDoc doc;
  Src.SaveToXBS(&doc);
  LoadFromXBS(&doc);
}
