// Saving and loading of the kernel's scene objects, their parameter trees and user
// properties, and the copies made through documents.
#include "geometry/Matrix3D.h"
#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/ObjectMem.h"
#include "kernel3d/ParamAnchor.h"
#include "geometry/Routines3D.h"
#include "kernel3d/XBS3D.h"
#include "persistence/Stream.h"
#include "services/XmlValues.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <numbers>

// Scene objects are written to and read back from two formats, a TXBSNode tree and pugixml nodes.
// Each save method has a load method that uses the same key names, so a key has to change on both
// sides. Derived classes first run the base version on the same node and then add their own keys.
// Copying builds on the node format: DoClone, Assign and Replace write an object with SaveToXBS
// and let another read it with LoadFromXBS, so a field missing from that pair is missing from
// those copies too. Parameters and user properties live in one tree per object, created on first
// use.
void TXBSDocDeleter::operator()(TXBSDoc* Doc) const { delete Doc; }

namespace {

// Tells an index from a name by the type held in the variant; a float counts as an index too.
bool IsNumericKey(const TVariant& Key) { return Key.IsInteger() || Key.IsFloat(); }

}  // namespace

// ---- TObject3D ----

void TObject3D::SaveToXBS(TXBSNode* Node)
{
  Node->WriteString("Name", FName);
  Node->WriteString("ArtPos", FArtPos);
  // The identity is written, but LoadFromXBS does not read it back: an object keeps the one it was
  // constructed with, which lets DoClone and Assign load foreign data without two objects claiming
  // one number.
  Node->WriteInteger("ID", FUID);
  Node->WriteBool("Vis", FVisible, true);
  // The default given here has to equal the one LoadFromXBS reads with, as for Vis above.
  Node->WriteInteger("Color", FColor, ColorNotSet);
  // An identity placement leaves no Trans node, and loading takes the missing node to mean exactly
  // that.
  if (!FDefaultTransform) {
    TXBSNode* t = Node->NodeNew("Trans");
    t->WriteFloat("X", FPosition.x);
    t->WriteFloat("Y", FPosition.y);
    t->WriteFloat("Z", FPosition.z);
    t->WriteFloat("Rx", FRotation.ImagPart.x);
    t->WriteFloat("Ry", FRotation.ImagPart.y);
    t->WriteFloat("Rz", FRotation.ImagPart.z);
    t->WriteFloat("Rw", FRotation.RealPart);
  }
  if (FParams) {
    TXBSNode* p = Node->NodeNew("Params");
    p->Assign(*FParams);
    // The name is set after Assign, so the node can be found as Params whatever name the copied
    // root brought with it.
    p->SetName("Params");
  }
}

void TObject3D::LoadFromXBS(TXBSNode* Node)
{
  FName = Node->ReadString("Name");
  FArtPos = Node->ReadString("ArtPos");
  FVisible = Node->ReadBool("Vis", true);
  FColor = Node->ReadInteger("Color", ColorNotSet);
  if (TXBSNode* t = Node->FindNode("Trans")) {
    FPosition = {t->ReadFloat("X"), t->ReadFloat("Y"), t->ReadFloat("Z")};
    // Stored as read, without normalising.
    FRotation = {{t->ReadFloat("Rx"), t->ReadFloat("Ry"), t->ReadFloat("Rz")}, t->ReadFloat("Rw")};
    // The fields were set directly, not through the setters, so this call has to come once both
    // position and rotation are in place.
    TransformationChanged();
  } else {
    SetDefaultTransform();
  }
  if (TXBSNode* p = Node->FindNode("Params")) {
    GetParams()->Assign(*p);
  } else {
    // Without a Params node the old tree must go, or an object loaded over existing content would
    // keep parameters that are not in the source.
    FParams.reset();
  }
}

void TObject3D::SaveToXml(pugi::xml_node& Node)
{
  XmlWrite(Node, "Name", FName, "");
  XmlWrite(Node, "ArtPos", FArtPos, "");
  XmlWriteInt(Node, "ID", FUID, 0);
  XmlWriteBool(Node, "Vis", FVisible, true);
  XmlWriteInt(Node, "Color", FColor, ColorNotSet);
  if (!FDefaultTransform) {
    pugi::xml_node t = Node.append_child("Trans");
    XmlWriteFloat(t, "X", FPosition.x, 0);
    XmlWriteFloat(t, "Y", FPosition.y, 0);
    XmlWriteFloat(t, "Z", FPosition.z, 0);
    TVector3d axis;
    double angle = 0;
    // This format holds the rotation as an axis and an angle in degrees, where the node format
    // holds the raw quaternion. A quarter turn about Z gives Rz 1 and Ang 90; an angle within
    // EpsSmall of zero is left out altogether.
    QuaternionToAxisAngle(FRotation, axis, angle);
    if (std::fabs(angle) > EpsSmall) {
      XmlWriteFloat(t, "Rx", axis.x, 0);
      XmlWriteFloat(t, "Ry", axis.y, 0);
      XmlWriteFloat(t, "Rz", axis.z, 0);
      XmlWriteFloat(t, "Ang", angle * 180 / std::numbers::pi, 0);
    }
  }
}

void TObject3D::LoadFromXml(const pugi::xml_node& Node)
{
  FName = XmlRead(Node, "Name");
  FArtPos = XmlRead(Node, "ArtPos");
  FVisible = XmlReadBool(Node, "Vis", true);
  FColor = XmlReadInt(Node, "Color", ColorNotSet);
  const pugi::xml_node t = Node.child("Trans");
  if (!t) {
    SetDefaultTransform();
    // With no Trans element the object is at the identity and nothing is left to read.
    return;
  }
  FPosition = {XmlReadFloat(t, "X", 0), XmlReadFloat(t, "Y", 0), XmlReadFloat(t, "Z", 0)};
  TVector3d axis{XmlReadFloat(t, "Rx", 0), XmlReadFloat(t, "Ry", 0), XmlReadFloat(t, "Rz", 0)};
  if (!IsZeroVector(axis)) {
    // The axis in the text may not have unit length: (0, 0, 2) with Ang 90 becomes (0, 0, 1) and
    // pi / 2.
    axis.Normalize();
    FRotation = AxisAngleToQuaternion(axis, XmlReadFloat(t, "Ang", 0) * std::numbers::pi / 180);
  }
  TransformationChanged();
}

// ---- parameters and user properties ----

TXBSNode* TObject3D::GetParams()
{
  if (!FParams) {
    FParams.reset(new TXBSDoc());
  }
  return FParams.get();
}

// Copies Node into the object's own tree and takes no ownership. Null drops the tree, which ends
// the life of pointers obtained from GetParams.
void TObject3D::SetParams(TXBSNode* Node)
{
  if (!Node) {
    FParams.reset();
    return;
  }
  // Handing back the object's own tree changes nothing; it must not be assigned onto itself.
  if (Node != FParams.get()) {
    GetParams()->Assign(*Node);
  }
}

// With Create the result is a section that exists from now on, along with the tree. Without it
// nothing is created, and the result is null when either the tree or the section is missing.
TXBSNode* TObject3D::ParamSectionNode(const std::string& Section, bool Create)
{
  if (Create) {
    return GetParams()->FindOrCreate(Section);
  }
  return FParams ? FParams->FindNode(Section) : nullptr;
}

void TObject3D::ParamRemoveSection(const std::string& Section)
{
  if (!FParams) {
    return;
  }
  FParams->DeleteNode(Section);
  // The tree goes with its last section, so GetHasParams turns false again. Pointers from
  // GetParams must not be kept across this call.
  if (FParams->Count() == 0) {
    FParams.reset();
  }
}

namespace {

// Finds one user property by position or by its Name value. With three properties, index 2 gives
// the last one, while 3 and -1 give null. A null section is accepted, so callers can pass on the
// result of ParamSectionNode unchecked.
TXBSNode* UserVar(TXBSNode* Section, const TVariant& Key)
{
  if (!Section) {
    return nullptr;
  }
  if (IsNumericKey(Key)) {
    const int i = Key.AsInteger();
    return (i >= 0 && i < Section->Count()) ? Section->GetNode(i) : nullptr;
  }
  return Section->QueryNode("Name", Key);
}

}  // namespace

int TObject3D::GetUserPropCount()
{
  TXBSNode* s = ParamSectionNode("User", false);
  return s ? s->Count() : 0;
}

TVariant TObject3D::GetUserProperty(const TVariant& NameOrIndex)
{
  TXBSNode* v = UserVar(ParamSectionNode("User", false), NameOrIndex);
  // An unknown property reads as an empty variant, the same value that deletes it in
  // SetUserProperty.
  return v ? v->ReadVariant("Value") : TVariant();
}

void TObject3D::SetUserProperty(const TVariant& NameOrIndex, const TVariant& Value)
{
  TXBSNode* section = ParamSectionNode("User", true);
  // A name that is not there yet gets a new Var entry, but an index only reaches existing entries;
  // one out of range makes the call do nothing.
  TXBSNode* v = IsNumericKey(NameOrIndex) ? UserVar(section, NameOrIndex)
                                          : section->QueryNewNode("Name", NameOrIndex, "Var");
  if (!v) {
    return;
  }
  if (Value.IsEmpty()) {
    // Storing an empty value removes the property, so indexes held by a caller may no longer fit.
    v->Delete();
  } else {
    v->OverwriteVariant("Value", Value);
  }
}

std::string TObject3D::GetUserPropertyName(int Index)
{
  TXBSNode* v = UserVar(ParamSectionNode("User", false), TVariant(Index));
  return v ? v->ReadString("Name") : std::string();
}

// Renames an existing property only; an index out of range is ignored, and the new name is not
// checked against the other properties.
void TObject3D::SetUserPropertyName(int Index, const std::string& Value)
{
  if (TXBSNode* v = UserVar(ParamSectionNode("User", false), TVariant(Index))) {
    v->OverwriteString("Name", Value);
  }
}

std::string TObject3D::GetUserPropertyVariants(const TVariant& NameOrIndex)
{
  TXBSNode* v = UserVar(ParamSectionNode("User", false), NameOrIndex);
  return v ? v->ReadString("Variants") : std::string();
}

// Unlike SetUserProperty, this never creates a property: an unknown name or index is ignored. An
// empty string removes the Variants entry.
void TObject3D::SetUserPropertyVariants(const TVariant& NameOrIndex, const std::string& Value)
{
  TXBSNode* v = UserVar(ParamSectionNode("User", false), NameOrIndex);
  if (!v) {
    return;
  }
  if (Value.empty()) {
    v->DeleteNode("Variants");
  } else {
    v->OverwriteString("Variants", Value);
  }
}

// ---- copies ----

std::unique_ptr<TObject3D> TObject3D::DoClone(TXBSNode* Node, TDesigner3D* DS, bool KeepID)
{
  std::unique_ptr<TXBS3D> temp;
  if (!Node) {
    // The outermost call makes a scratch document; the nested calls for children are handed its
    // node and reuse it.
    temp = std::make_unique<TXBS3D>(DS);
    Node = temp->GetModelNode();
  }
  SaveToXBS(Node);
  // The copy is created through the source's run-time class, which is what makes the casts to
  // T3DObjectList below valid.
  std::unique_ptr<TObject3D> copy = KeepID ? ClassType()->CreateID(DS, FUID) : ClassType()->Create(DS);
  // The copy remembers which object it came from, even when it has a new identity of its own.
  copy->FOldUID = FUID;
  copy->LoadFromXBS(Node);
  // The scratch node must be empty before a child writes to it, or the child could read its
  // parent's keys, such as a Trans node it does not have itself.
  Node->Clear();
  if (IsList()) {
    auto* src = static_cast<T3DObjectList*>(this);
    auto* dst = static_cast<T3DObjectList*>(copy.get());
    // Children join inside one update block instead of each addition being handled separately. The
    // block is closed on the exception path too, so that BeginUpdate and EndUpdate stay paired.
    dst->BeginUpdate();
    try {
      dst->Reserve(src->Count());
      for (int i = 0; i < src->Count(); ++i) {
        // DoClone recurses, so a whole subtree is copied depth first, with DS and KeepID the same
        // at each level.
        dst->Add(src->GetObjectByIndex(i)->DoClone(Node, DS, KeepID));
      }
    } catch (...) {
      dst->EndUpdate(true);
      throw;
    }
    dst->EndUpdate(true);
  }
  return copy;
}

// The three variants differ in the target designer and in identity: only CloneWithID gives the
// copies the numbers of their sources.
std::unique_ptr<TObject3D> TObject3D::Clone() { return DoClone(nullptr, FDS, false); }
std::unique_ptr<TObject3D> TObject3D::Clone(TDesigner3D* Dest) { return DoClone(nullptr, Dest, false); }
std::unique_ptr<TObject3D> TObject3D::CloneWithID(TDesigner3D* Dest) { return DoClone(nullptr, Dest, true); }

std::unique_ptr<TObject3D> TObject3D::CloneTemp()
{
  TXBS3D doc(FDS);
  doc.SaveObj(this, doc.GetModelNode());
  // The temporary copy is made without an identity from the generator's sequence and is filled
  // through the document's own SaveObj and LoadToObj rather than DoClone.
  std::unique_ptr<TObject3D> copy = ClassType()->CreateTemp(FDS);
  doc.LoadToObj(doc.GetModelNode(), copy.get());
  return copy;
}

// Takes over what Src's SaveToXBS writes and this object's LoadFromXBS reads. Identity and owner
// stay as they are.
void TObject3D::Assign(TObject3D* Src)
{
  TXBS3D doc(FDS);
  Src->SaveToXBS(doc.GetModelNode());
  LoadFromXBS(doc.GetModelNode());
}

// Replacement must not be null. This object is deleted before the return, so the caller may use
// only the result afterwards.
TObject3D* TObject3D::Replace(std::unique_ptr<TObject3D> Replacement, bool DoAssign)
{
  if (DoAssign) {
    TXBS3D doc(FDS);
    SaveToXBS(doc.GetModelNode());
    Replacement->LoadFromXBS(doc.GetModelNode());
  }
  if (IsList() && Replacement->IsList()) {
    auto* src = static_cast<T3DObjectList*>(this);
    auto* dst = static_cast<T3DObjectList*>(Replacement.get());
    // Children move out before this object is deleted. The loop relies on SetOwner taking each
    // child off this list, which is what brings Count down to zero.
    while (src->Count() > 0) {
      src->GetObjectByIndex(src->Count() - 1)->SetOwner(dst);
    }
  }
  TObject3D* result = Replacement.get();
  if (T3DObjectList* owner = FOwner) {
    // The position is read while this object is still in the list, and the replacement is then
    // moved to it. The destructor takes the old object out of the owner afterwards.
    const int index = GetOwnerIndex();
    owner->Add(std::move(Replacement));
    result->SetOwnerIndex(index);
  } else {
    // There is no owner to hold the replacement, so the smart pointer lets go and the raw result
    // passes ownership to the caller.
    Replacement.release();
  }
  delete this;
  return result;
}

TObject3D* TObject3D::Replace(T3DObjectClass ReplacementClass) { return Replace(ReplacementClass->Create(FDS), true); }

std::shared_ptr<IObject3DMem> TObject3D::Memorize() { return std::make_shared<TObject3DMemImpl>(this); }

// Returns the full size of the saved data, even when less was copied. With 100 bytes of data and
// MaxSize 40, 40 bytes are copied and 100 is returned; a null Data just asks for the size.
int TObject3D::DebugWrite(void* Data, int MaxSize)
{
  TXBS3D doc(FDS);
  doc.SaveObj(this, doc.GetModelNode());
  TMemoryStream stream;
  doc.SaveToStream(stream);
  const int size = static_cast<int>(stream.GetSize());
  if (Data && MaxSize > 0) {
    std::memcpy(Data, stream.Memory(), static_cast<size_t>(std::min(size, MaxSize)));
  }
  return size;
}

// ---- class registry ----

void TObject3D::RegisterClass(T3DObjectClass Class, int32_t ID, const std::string& XmlName)
{
  // One shared registry serves both formats: the number and the XML name registered here are the
  // keys the two Find3DClass overloads look up.
  Registered3DClasses().Add(Class, ID, XmlName);
}

int32_t TObject3D::GetRegisteredID() const { return Registered3DClasses().GetStreamID(ClassType()); }
std::string TObject3D::GetRegisteredXml() const { return Registered3DClasses().GetXmlName(ClassType()); }
bool TObject3D::ClassRegistered() const { return Registered3DClasses().IsRegistered(ClassType()); }
T3DObjectClass TObject3D::Find3DClass(int32_t ID) { return Registered3DClasses().Get3DClass(ID); }
T3DObjectClass TObject3D::Find3DClass(const std::string& Xml) { return Registered3DClasses().Get3DClass(Xml); }

// ---- the model root: its name and parameters only ----

void TModel3D::SaveToXBS(TXBSNode* Node)
{
  Node->WriteString("Name", Name());
  if (GetHasParams()) {
    TXBSNode* p = Node->NodeNew("Params");
    p->Assign(*GetParams());
    p->SetName("Params");
  }
}

void TModel3D::LoadFromXBS(TXBSNode* Node)
{
  SetName(Node->ReadString("Name"));
  // FindNode's null for a missing node is passed straight on, and SetParams then drops the old
  // tree.
  SetParams(Node->FindNode("Params"));
}

void TModel3D::SaveToXml(pugi::xml_node& Node) { XmlWrite(Node, "Name", Name(), ""); }
void TModel3D::LoadFromXml(const pugi::xml_node& Node) { SetName(XmlRead(Node, "Name")); }

// ---- clones ----

void T3DObjectClone::SaveToXBS(TXBSNode* Node)
{
  TObject3D::SaveToXBS(Node);
  Node->WriteInteger("Original", FOriginal.FUID);
}

void T3DObjectClone::LoadFromXBS(TXBSNode* Node)
{
  TObject3D::LoadFromXBS(Node);
  // Only the identity of the original is restored; this method does not look the object up.
  FOriginal.FUID = Node->ReadInteger("Original");
}

void T3DObjectClone::SaveToXml(pugi::xml_node& Node)
{
  TObject3D::SaveToXml(Node);
  XmlWriteInt(Node, "Original", FOriginal.FUID, 0);
}

void T3DObjectClone::LoadFromXml(const pugi::xml_node& Node)
{
  TObject3D::LoadFromXml(Node);
  FOriginal.FUID = XmlReadInt(Node, "Original", 0);
}

// ---- layers ----

void TLayer3D::SaveToXBS(TXBSNode* Node)
{
  T3DObjectList::SaveToXBS(Node);
  Node->WriteBool("Active", GetActive());
  Node->WriteBool("Selectable", FSelectable, true);
}

void TLayer3D::LoadFromXBS(TXBSNode* Node)
{
  T3DObjectList::LoadFromXBS(Node);
  FSelectable = Node->ReadBool("Selectable", true);
  // Activation goes through the setter, after the list part and FSelectable have been loaded.
  SetActive(Node->ReadBool("Active", false));
}

void TLayer3D::SaveToXml(pugi::xml_node& Node)
{
  T3DObjectList::SaveToXml(Node);
  XmlWriteBool(Node, "Active", GetActive(), false);
}

void TLayer3D::LoadFromXml(const pugi::xml_node& Node)
{
  T3DObjectList::LoadFromXml(Node);
  SetActive(XmlReadBool(Node, "Active", false));
}

// ---- identifier lists ----

void TUIDList::SaveToXBS(TXBSNode* Node) const
{
  for (int i = 0; i < Count(); ++i) {
    // Zero identities are not stored, so the list 5, 0, 9 comes back as 5, 9 and positions may
    // shift.
    if (GetIDs(i) != 0) {
      Node->NodeNew("")->SetAsInteger(GetIDs(i));
    }
  }
}

void TUIDList::LoadFromXBS(TXBSNode* Node)
{
  // The old content goes before the null check, so a missing node gives an empty list.
  Clear();
  if (!Node) {
    return;
  }
  for (int i = 0; i < Node->Count(); ++i) {
    Add(Node->GetNode(i)->GetAsInteger());
  }
}

void TUIDList::SaveToXml(pugi::xml_node& Node) const
{
  // Zero entries are kept in this format, so the positions survive.
  for (int i = 0; i < Count(); ++i) {
    Node.append_child("Obj").append_child("ID").text().set(GetIDs(i));
  }
}

void TUIDList::LoadFromXml(const pugi::xml_node& Node)
{
  Clear();
  if (!Node) {
    return;
  }
  for (pugi::xml_node c = Node.first_child(); c; c = c.next_sibling()) {
    // Comments and stray text between the entries are skipped; the element's name is not checked.
    if (c.type() == pugi::node_element) {
      Add(XmlReadInt(c, "ID", 0));
    }
  }
}

// ---- anchors ----

void TParamAnchor::SaveToXBS(TXBSNode* Node) const
{
  Node->WriteInteger("Obj", FObj.FUID);
  Node->WriteInteger("Clone", FClone.FUID);
  Node->WriteInteger("Edge", FEdgeIndex);
  Node->WriteInteger("Point", FPointIndex);
  Node->WriteFloat("Dx", FMove.x);
  Node->WriteFloat("Dy", FMove.y);
  Node->WriteFloat("Dz", FMove.z);
}

void TParamAnchor::LoadFromXBS(TXBSNode* Node)
{
  // Its own registrations go; the holder re-establishes them after loading.
  SetObj(nullptr);
  SetClone(nullptr);
  // The new identities go in after both references have been released, so the release still works
  // on the old ones.
  FObj.FUID = Node->ReadInteger("Obj");
  FClone.FUID = Node->ReadInteger("Clone");
  FEdgeIndex = Node->ReadInteger("Edge");
  FPointIndex = Node->ReadInteger("Point");
  FMove = {Node->ReadFloat("Dx"), Node->ReadFloat("Dy"), Node->ReadFloat("Dz")};
}

// Zero is the default for each value, here and in LoadFromXml, so the two must stay in step.
void TParamAnchor::SaveToXml(pugi::xml_node& Node) const
{
  XmlWriteInt(Node, "Obj", FObj.FUID, 0);
  XmlWriteInt(Node, "Clone", FClone.FUID, 0);
  XmlWriteInt(Node, "Edge", FEdgeIndex, 0);
  XmlWriteInt(Node, "Point", FPointIndex, 0);
  XmlWriteFloat(Node, "Dx", FMove.x, 0);
  XmlWriteFloat(Node, "Dy", FMove.y, 0);
  XmlWriteFloat(Node, "Dz", FMove.z, 0);
}

void TParamAnchor::LoadFromXml(const pugi::xml_node& Node)
{
  // Its own registrations go; the holder re-establishes them after loading.
  SetObj(nullptr);
  SetClone(nullptr);
  FObj.FUID = XmlReadInt(Node, "Obj", 0);
  FClone.FUID = XmlReadInt(Node, "Clone", 0);
  FEdgeIndex = XmlReadInt(Node, "Edge", 0);
  FPointIndex = XmlReadInt(Node, "Point", 0);
  FMove = {XmlReadFloat(Node, "Dx", 0), XmlReadFloat(Node, "Dy", 0), XmlReadFloat(Node, "Dz", 0)};
}
