// The stored forms of a fitting: an instance node per copy and one description per
// design, keyed "F" and the FastID, under the document's "FurnList" when it has one.
#include "furniture/FurnitureModel.h"

#include "kernel3d/Edge3D.h"
#include "persistence/ExStream.h"
#include "persistence/GeometryStore.h"
#include "persistence/Stream.h"
#include "persistence/XBSNode.h"
#include "services/XmlValues.h"
#include "settings/SettingsValues.h"

#include <pugixml.hpp>

namespace {

// Default angle in both the writers and the readers. A stored angle that is absent reads as this,
// so the two sides have to change together.
constexpr double HalfPi = 1.5707963267948966;
constexpr int32_t NoColor = 0x1FFFFFFF;

// Turns a stored number into an enum value, with 0 as the lowest and Last as the highest one
// allowed. The check comes before the cast, so a damaged file raises EReadError naming the fitting
// instead of leaving a value no switch expects.
template <class T>
T EnumOf(int32_t Value, int32_t Last, const char* What, const std::string& Owner)
{
  if (Value < 0 || Value > Last) {
    throw EReadError(std::string("Invalid ") + What + " " + std::to_string(Value) + " of " + Owner);
  }
  return static_cast<T>(Value);
}

// Checks the index of the first moving mesh, hole or edge. The bounds are -1 and Count, both
// included: with 3 holes, -1, 0 and 3 pass and 4 throws. The list has to be loaded before the
// call, or Count would be too small.
int32_t IndexOf(int32_t Value, int32_t Count, const char* What, const std::string& Owner)
{
  if (Value < -1 || Value > Count) {
    throw EReadError(std::string("Invalid ") + What + " " + std::to_string(Value) + " of " + Owner);
  }
  return Value;
}

TXBSNode* DescriptionListXBS(TXBSNode* Node) { return Node->Doc() ? Node->Doc()->FindNode("FurnList") : nullptr; }

// Climbs to the root element, the node whose parent is the document, and looks for the list there.
// In a tree without a document it stops at the topmost node. The result is an empty node when
// there is no list.
pugi::xml_node DescriptionListXml(const pugi::xml_node& Node)
{
  pugi::xml_node top = Node;
  while (top.parent() && top.parent().type() != pugi::node_document) {
    top = top.parent();
  }
  return top.child("FurnList");
}

} // namespace

// A nameless fitting is named by its key, as in: fitting F12. The text then depends on FFastID, so
// the loaders take it before they overwrite that field.
std::string TFastener::ReadErrorOwner() const
{
  return Name().empty() ? "fitting " + DescriptionKey() : "fitting \"" + Name() + "\"";
}

// XBS

void TFastener::SaveTriAndEdgesXBS(TXBSNode* Node)
{
  if (FHoles.Count() > 0) {
    TXBSNode* holes = Node->NodeNew("Holes");
    for (int i = 0; i < FHoles.Count(); ++i) {
      FHoles[i]->SaveToXBS(holes->NodeNew("Hole"));
    }
  }
  // Edges are stored only along with a mesh; a fitting without triangle lists gets neither node.
  if (TriListsCount() > 0) {
    TMemoryStream tri;
    SaveTriData(tri);
    Node->NodeNew("TriData")->SetData(tri.Bytes().data(), tri.Bytes().size());
    // Only the design's own edges: the hole edges are remade by every build.
    T3DEdgeList edges(this);
    if (GetEdgesCount() > 0) {
      for (int i = 0; i < DesignEdgeCount(); ++i) {
        edges.Add(GetEdges()->GetEdge(i)->CloneWOOwner());
      }
    }
    TMemoryStream e;
    edges.SaveToStream(e);
    Node->NodeNew("Edges")->SetData(e.Bytes().data(), e.Bytes().size());
  }
}

// Writes the design that copies share, so the geometry has to go out at the design angle and not
// at this copy's angle. The rotating part is turned back for the save and returned afterwards.
void TFastener::SaveDescriptionXBS(TXBSNode* Node)
{
  Node->WriteString("Name", Name());
  Node->WriteString("Article", FCodeNumber);
  Node->WriteInteger("FastID", FFastID);
  Node->WriteInteger("DatumMode", FDatumMode);
  Node->WriteInteger("ParamType", FParamType);
  Node->WriteInteger("VirdoType", FVirdoType);
  Node->WriteFloat("ParamOffset", FParamOffset);
  if (FAdvParamData) {
    Node->NodeNew("ParData")->Assign(*FAdvParamData);
  }
  Node->WriteInteger("Color", static_cast<int32_t>(Color()), NoColor);
  Node->WriteFloat("LAngle", FLAngle, HalfPi);
  Node->WriteFloat("LAngle.Min", FLAngleRange.Min, HalfPi);
  Node->WriteFloat("LAngle.Max", FLAngleRange.Max, HalfPi);
  Node->WriteFloat("MinX", FSizeMin.x);
  Node->WriteFloat("MinY", FSizeMin.y);
  Node->WriteFloat("MinZ", FSizeMin.z);
  Node->WriteFloat("MaxX", FSizeMax.x);
  Node->WriteFloat("MaxY", FSizeMax.y);
  Node->WriteFloat("MaxZ", FSizeMax.z);
  Node->WriteBool("ForEstimate", FForEstimate, true);
  Node->WriteBool("Symmetrize", FSymmetrizable);
  // FNeedRotAngle is the turn still owed to the geometry, so FRotAngle - FNeedRotAngle is the
  // angle it stands at now. With FLAngle 1.57, FRotAngle 2.07 and nothing owed, back is -0.5;
  // right after loading 0.5 is owed and back is 0, as the mesh still stands at the design angle.
  const double back = FLAngle - FRotAngle + FNeedRotAngle;
  TurnRotatedPart(back);
  try {
    SaveTriAndEdgesXBS(Node);
  } catch (...) {
    // A failed save must not leave the model in the design pose, so the turn is undone before the
    // error goes on.
    TurnRotatedPart(-back);
    throw;
  }
  TurnRotatedPart(-back);
  Node->WriteInteger("RotTriIndex", FFirstRotTriList);
  Node->WriteInteger("RotHoleIndex", FFirstRotHole);
  Node->WriteInteger("RotEdgeIndex", FFirstRotEdge);
}

// The first copy saved writes the description; a later one with the same FastID finds the key and
// adds nothing. With a shared list, ten copies of one design give ten instance nodes and one
// description.
void TFastener::SaveToXBS(TXBSNode* Node)
{
  TObject3D::SaveToXBS(Node);
  Node->WriteInteger("FastID", FFastID);
  Node->WriteFloat("RealLAngle", FRotAngle, HalfPi);
  Node->WriteBool("ForEstimate", FForEstimate, true);
  Node->WriteBool("Symmetrize", FSymmetrizable);
  Node->WriteBool("Symmetrized", FSymmetrized);
  // Loading lets this value override the description's when the node is present.
  Node->OverwriteInteger("VirdoType", FVirdoType);
  TXBSNode* list = DescriptionListXBS(Node);
  TXBSNode* owner = list ? list : Node;
  if (!owner->FindNode(DescriptionKey())) {
    SaveDescriptionXBS(owner->NodeNew(DescriptionKey()));
  }
}

// Fills the fitting from a description alone. Holes are appended to FHoles, so the caller empties
// it first, as LoadFromXBS does. With SetColor false the colour the fitting already has is kept. A
// read error leaves the fitting partly filled, since fields are assigned as they are read.
void TFastener::LoadFurnitureXBS(TXBSNode* FastNode, bool SetColor)
{
  if (SetColor) {
    TObject3D::SetColor(static_cast<TColor>(FastNode->ReadInteger("Color", NoColor)));
  }
  // Taken before FFastID changes, so that errors name the fitting by the key it was looked up
  // with.
  const std::string owner = ReadErrorOwner();
  FCodeNumber = FastNode->ReadString("Article");
  FFastID = FastNode->ReadInteger("FastID");
  if (FFastID < 0) {
    throw EReadError("Invalid FastID " + std::to_string(FFastID) + " of " + owner);
  }
  FDatumMode = EnumOf<TFastenerDatumMode>(FastNode->ReadInteger("DatumMode"), fdmJoint, "datum mode", owner);
  FParamType = EnumOf<TParamFastType>(FastNode->ReadInteger("ParamType"), pftBox, "fitting kind", owner);
  FVirdoType = EnumOf<TVirdoFastType>(FastNode->ReadInteger("VirdoType"), sftLeg, "fitting class", owner);
  FParamOffset = FastNode->ReadFloat("ParamOffset");
  SetAdvParamData(FastNode->FindNode("ParData"));
  FLAngle = FastNode->ReadFloat("LAngle", HalfPi);
  // The description's geometry stands at the design angle; LoadFromXBS puts the copy's own angle
  // in afterwards.
  FRotAngle = FLAngle;
  FLAngleRange.Min = FastNode->ReadFloat("LAngle.Min", HalfPi);
  FLAngleRange.Max = FastNode->ReadFloat("LAngle.Max", HalfPi);
  FSizeMin = TVector3d(FastNode->ReadFloat("MinX"), FastNode->ReadFloat("MinY"), FastNode->ReadFloat("MinZ"));
  FSizeMax = TVector3d(FastNode->ReadFloat("MaxX"), FastNode->ReadFloat("MaxY"), FastNode->ReadFloat("MaxZ"));
  FForEstimate = FastNode->ReadBool("ForEstimate", true);
  FSymmetrizable = FastNode->ReadBool("Symmetrize");
  FFirstRotHole = -1;
  FFirstRotEdge = -1;
  if (TXBSNode* holes = FastNode->FindNode("Holes")) {
    for (int i = 0; i < holes->Count(); ++i) {
      auto h = std::make_unique<THole>();
      try {
        h->LoadFromXBS(holes->GetNode(i));
      } catch (const EReadError& e) {
        throw EReadError(e.Message() + " of " + owner);
      }
      FHoles.Add(std::move(h));
    }
  }
  FFirstRotTriList = -1;
  if (TXBSNode* tri = FastNode->FindNode("TriData")) {
    TMemoryStream s;
    s.WriteBuffer(tri->Data().data(), static_cast<int64_t>(tri->Data().size()));
    s.SetPosition(0);
    LoadTriData(s);
  }
  if (TXBSNode* edges = FastNode->FindNode("Edges")) {
    GetEdges()->Clear();
    TMemoryStream s;
    s.WriteBuffer(edges->Data().data(), static_cast<int64_t>(edges->Data().size()));
    s.SetPosition(0);
    GetEdges()->LoadFromStream(s);
  }
  FHoleEdgeStart = -1;
  // These checks need the final counts, so they follow the loading of meshes, holes and edges.
  FFirstRotTriList = IndexOf(FastNode->ReadInteger("RotTriIndex"), TriListsCount(), "moving mesh index", owner);
  FFirstRotHole = IndexOf(FastNode->ReadInteger("RotHoleIndex"), FHoles.Count(), "moving hole index", owner);
  FFirstRotEdge = IndexOf(FastNode->ReadInteger("RotEdgeIndex"), GetEdgesCount(), "moving edge index", owner);
  SizeChanged();
}

// Empties the fitting, reads the base object and the FastID, then finds the design by its key and
// lays the copy's own values over it. The order matters: LoadFurnitureXBS sets the same fields
// from the description and would overwrite the copy's values if it ran later.
void TFastener::LoadFromXBS(TXBSNode* Node)
{
  ClearBindings();
  FHoleEdgeStart = -1;
  FHoles.Clear();
  ClearTriLists();
  TObject3D::LoadFromXBS(Node);
  // DescriptionKey is built from this field, so it has to be set before either lookup below.
  FFastID = Node->ReadInteger("FastID");
  TXBSNode* desc = Node->FindNode(DescriptionKey());
  if (!desc) {
    if (TXBSNode* list = DescriptionListXBS(Node)) {
      desc = list->FindNode(DescriptionKey());
    }
  }
  // Without a description the fitting keeps its FastID but has no holes or meshes, as both were
  // cleared above. No error is raised.
  if (!desc) {
    return;
  }
  LoadFurnitureXBS(desc, false);
  const int version = Node->Doc() ? Node->Doc()->Version() : 0;
  // Version 10 and below, and a node without a document, which counts as 0, keep the description's
  // flag.
  if (version > 10) {
    FForEstimate = Node->ReadBool("ForEstimate", true);
  }
  FSymmetrizable = Node->ReadBool("Symmetrize");
  FSymmetrized = Node->ReadBool("Symmetrized");
  FRotAngle = Node->ReadFloat("RealLAngle", HalfPi);
  if (Node->FindNode("VirdoType")) {
    FVirdoType = EnumOf<TVirdoFastType>(Node->ReadInteger("VirdoType"), sftLeg, "fitting class", ReadErrorOwner());
  }
  // The mesh was just loaded at the design angle, so the difference is still to be turned: a
  // design angle of 1.57 and a copy angle of 2.07 leave 0.5.
  FNeedRotAngle = FRotAngle - FLAngle;
}

// XML

void TFastener::SaveDescriptionXml(pugi::xml_node& Node)
{
  XmlWrite(Node, "Name", Name(), "");
  XmlWrite(Node, "Article", FCodeNumber, "");
  XmlWriteInt(Node, "FastID", FFastID, 0);
  XmlWriteInt(Node, "DatumMode", FDatumMode, 0);
  XmlWriteInt(Node, "ParamType", FParamType, 0);
  XmlWriteFloat(Node, "ParamOffset", FParamOffset, 0);
  XmlWriteInt(Node, "Color", static_cast<int32_t>(Color()), NoColor);
  XmlWriteFloat(Node, "LAngle", FLAngle, HalfPi);
  XmlWriteFloat(Node, "LAngle.Min", FLAngleRange.Min, HalfPi);
  XmlWriteFloat(Node, "LAngle.Max", FLAngleRange.Max, HalfPi);
  XmlWriteFloat(Node, "MinX", FSizeMin.x, 0);
  XmlWriteFloat(Node, "MinY", FSizeMin.y, 0);
  XmlWriteFloat(Node, "MinZ", FSizeMin.z, 0);
  XmlWriteFloat(Node, "MaxX", FSizeMax.x, 0);
  XmlWriteFloat(Node, "MaxY", FSizeMax.y, 0);
  XmlWriteFloat(Node, "MaxZ", FSizeMax.z, 0);
  XmlWriteBool(Node, "ForEstimate", FForEstimate, true);
  XmlWriteBool(Node, "Symmetrize", FSymmetrizable, false);
  const double back = FLAngle - FRotAngle + FNeedRotAngle;
  TurnRotatedPart(back);
  try {
    if (FHoles.Count() > 0) {
      pugi::xml_node holes = Node.append_child("Holes");
      for (int i = 0; i < FHoles.Count(); ++i) {
        pugi::xml_node h = holes.append_child("Hole");
        FHoles[i]->SaveToXml(h);
      }
    }
    if (TriListsCount() > 0) {
      TExMemStream s;
      SaveTriData(s);
      const std::vector<uint8_t>& bytes = s.MemStream().Bytes();
      Node.append_child("TriData").text().set(EncodeBase64(bytes.data(), bytes.size()).c_str());
    }
  } catch (...) {
    TurnRotatedPart(-back);
    throw;
  }
  TurnRotatedPart(-back);
  XmlWriteInt(Node, "RotTriIndex", FFirstRotTriList, 0);
  XmlWriteInt(Node, "RotHoleIndex", FFirstRotHole, 0);
  XmlWriteInt(Node, "RotEdgeIndex", FFirstRotEdge, 0);
}

void TFastener::SaveToXml(pugi::xml_node& Node)
{
  TObject3D::SaveToXml(Node);
  XmlWriteInt(Node, "FastID", FFastID, 0);
  XmlWriteFloat(Node, "RealLAngle", FRotAngle, HalfPi);
  // A fitting without a positive FastID gets no description in XML, only its instance values.
  if (FFastID <= 0) {
    return;
  }
  pugi::xml_node list = DescriptionListXml(Node);
  pugi::xml_node owner = list ? list : Node;
  if (!owner.child(DescriptionKey().c_str())) {
    pugi::xml_node d = owner.append_child(DescriptionKey().c_str());
    SaveDescriptionXml(d);
  }
}

void TFastener::LoadFurniture(const pugi::xml_node& FastNode, bool SetColor)
{
  if (SetColor) {
    TObject3D::SetColor(static_cast<TColor>(XmlReadInt(FastNode, "Color", NoColor)));
  }
  const std::string owner = ReadErrorOwner();
  FCodeNumber = XmlRead(FastNode, "Article", "");
  FFastID = XmlReadInt(FastNode, "FastID", 0);
  if (FFastID < 0) {
    throw EReadError("Invalid FastID " + std::to_string(FFastID) + " of " + owner);
  }
  FDatumMode = EnumOf<TFastenerDatumMode>(XmlReadInt(FastNode, "DatumMode", 0), fdmJoint, "datum mode", owner);
  FParamType = EnumOf<TParamFastType>(XmlReadInt(FastNode, "ParamType", 0), pftBox, "fitting kind", owner);
  FParamOffset = XmlReadFloat(FastNode, "ParamOffset", 0);
  // Dropped first so that parameters of an earlier load do not mix with those read now.
  FAdvParamData.reset();
  if (pugi::xml_node par = FastNode.child("ParData")) {
    TXBSNode* p = GetParams();
    // Each parameter is copied only if its child exists, so an absent one stays absent instead of
    // becoming 0.
    if (par.child("HingeOffset")) {
      p->WriteFloat("HingeOffset", XmlReadFloat(par, "HingeOffset", 0));
    }
    if (par.child("Top")) {
      p->WriteInteger("Top", XmlReadInt(par, "Top", 0));
    }
    if (par.child("Bottom")) {
      p->WriteInteger("Bottom", XmlReadInt(par, "Bottom", 0));
    }
    if (par.child("Step")) {
      p->WriteFloat("Step", XmlReadFloat(par, "Step", 0));
    }
    if (par.child("Dir")) {
      WriteVectorToXBSChild(*p, "Dir", ReadVectorFromXmlChild(par, "Dir"));
    }
  }
  FLAngle = XmlReadFloat(FastNode, "LAngle", HalfPi);
  FRotAngle = FLAngle;
  FLAngleRange.Min = XmlReadFloat(FastNode, "LAngle.Min", HalfPi);
  FLAngleRange.Max = XmlReadFloat(FastNode, "LAngle.Max", HalfPi);
  FSizeMin = TVector3d(XmlReadFloat(FastNode, "MinX", 0), XmlReadFloat(FastNode, "MinY", 0),
                       XmlReadFloat(FastNode, "MinZ", 0));
  FSizeMax = TVector3d(XmlReadFloat(FastNode, "MaxX", 0), XmlReadFloat(FastNode, "MaxY", 0),
                       XmlReadFloat(FastNode, "MaxZ", 0));
  FForEstimate = XmlReadBool(FastNode, "ForEstimate", true);
  FSymmetrizable = XmlReadBool(FastNode, "Symmetrize", false);
  FFirstRotHole = -1;
  FFirstRotEdge = -1;
  if (pugi::xml_node holes = FastNode.child("Holes")) {
    for (pugi::xml_node c = holes.first_child(); c; c = c.next_sibling()) {
      // Comments and text between the elements are child nodes too and are not holes.
      if (c.type() != pugi::node_element) {
        continue;
      }
      auto h = std::make_unique<THole>();
      try {
        h->LoadFromXml(c);
      } catch (const EReadError& e) {
        throw EReadError(e.Message() + " of " + owner);
      }
      FHoles.Add(std::move(h));
    }
  }
  FFirstRotTriList = -1;
  if (pugi::xml_node tri = FastNode.child("TriData")) {
    std::vector<uint8_t> bytes;
    // Text that does not decode is passed over without an error, and no mesh is loaded from it.
    if (DecodeBase64(tri.text().get(), bytes)) {
      TExMemStream s;
      s.MemStream().WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
      s.MemStream().SetPosition(0);
      try {
        LoadTriData(s);
      } catch (const ERWError&) {
        // A damaged mesh keeps what was read before the damage.
      }
    }
  }
  FHoleEdgeStart = -1;
  // A missing index reads as 0, the first entry, not as -1.
  FFirstRotTriList = IndexOf(XmlReadInt(FastNode, "RotTriIndex", 0), TriListsCount(), "moving mesh index", owner);
  FFirstRotHole = IndexOf(XmlReadInt(FastNode, "RotHoleIndex", 0), FHoles.Count(), "moving hole index", owner);
  FFirstRotEdge = IndexOf(XmlReadInt(FastNode, "RotEdgeIndex", 0), GetEdgesCount(), "moving edge index", owner);
  SizeChanged();
}

void TFastener::LoadFromXml(const pugi::xml_node& Node)
{
  ClearBindings();
  FHoleEdgeStart = -1;
  FHoles.Clear();
  ClearTriLists();
  TObject3D::LoadFromXml(Node);
  FFastID = XmlReadInt(Node, "FastID", 0);
  pugi::xml_node desc = Node.child(DescriptionKey().c_str());
  if (!desc) {
    if (pugi::xml_node list = DescriptionListXml(Node)) {
      desc = list.child(DescriptionKey().c_str());
    }
  }
  if (!desc) {
    return;
  }
  LoadFurniture(desc, false);
  FRotAngle = XmlReadFloat(Node, "RealLAngle", HalfPi);
  FNeedRotAngle = FRotAngle - FLAngle;
}
