/*
 * Turns a definition into a fitting and carries definitions to and from node trees and XML.
 * MakeFastener creates the fitting, points FFast and FBodyList at it and at a temporary body list,
 * and lets the kind's Build fill both; it then moves the bodies over and clears the pointers, so
 * the hole and body helpers work only in that window. The kind number ties storage together: it is
 * written as "Class", and the factory reads it back to choose a creator before the rest is loaded.
 */
#include "furniture/ParamFastener.h"

#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamHinges.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/TriMesh.h"
#include "persistence/XBSNode.h"
#include "services/Localization.h"
#include "services/XmlValues.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr const char* InvalidTypeMessage = "Invalid param fastener type";

// The float parameters a kind adds below the base, outermost class first, each in its
// declaration order: the order of the XML elements.
std::vector<const TPropertyInfo*> KindFloatParameters(const TParamFastener& Fast)
{
  // The walk goes from the actual class up to, but not including, TParamFastener, so the chain is
  // read backwards: for C derived from B the chain is C, B and B's floats come out first. Saving
  // and loading XML share this list, which is why read-only properties are left out.
  std::vector<const TClassInfo*> chain;
  for (const TClassInfo* c = &Fast.ClassInfo(); c && c != &TParamFastener::StaticClassInfo(); c = c->Parent())
    chain.push_back(c);
  std::vector<const TPropertyInfo*> result;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TPropertyInfo& p : (*it)->OwnProperties())
      if (p.Kind == pkFloat && p.Writable())
        result.push_back(&p);
  return result;
}

// Flattens nested lists depth first. The pointers in Out are borrowed; the lists keep the meshes.
void CollectMeshes(T3DObjectList* List, std::vector<TTriMesh*>& Out)
{
  for (int i = 0; i < List->Count(); ++i) {
    TObject3D* obj = (*List)[i];
    if (auto* mesh = dynamic_cast<TTriMesh*>(obj))
      Out.push_back(mesh);
    if (auto* sub = dynamic_cast<T3DObjectList*>(obj))
      CollectMeshes(sub, Out);
  }
}

} // namespace

void TParamFastener::DescribeProperties(TPropertyTableBuilder<TParamFastener>& t)
{
  t.String("Name", &TParamFastener::FName);
  t.String("Elements", &TParamFastener::FElements);
  t.Integer("Color", &TParamFastener::FColor);
  t.String("Path", &TParamFastener::FPath);
}

TParamFastener::TParamFastener(TParamFastType AType, TFastenerDatumMode ADatumMode)
    : FDefaultMaterial(TranslateText("Сталь")),
      FDatumMode(ADatumMode),
      FInterfacialAngle(std::numbers::pi / 2),
      FFastType(AType)
{
}

TParamFastener::~TParamFastener() = default;

void TParamFastener::SaveTo(TXBSNode* Node) const
{
  TXBSObject::SaveTo(Node);
  Node->WriteInteger("Class", FFastType);
}

// The first thickness becomes the fitting's parameter offset, which the remaking overload of
// MakeFastener reads back.
void TParamFastener::Build(TFastener* Fast)
{
  Fast->SetName(FName);
  Fast->SetColor(FColor);
  Fast->SetDatumMode(FDatumMode);
  Fast->SetParamType(FFastType);
  Fast->SetParamOffset(FThickness1);
  if (FElements.empty())
    return;
  TXBSNode* elements = Fast->GetParams()->FindOrCreate("Elements");
  // Each part becomes one unnamed child: "Part1\vPart2" is cut at 5 into "Part1", then start is 6
  // and the rest is "Part2". A trailing separator gives a last empty child.
  size_t start = 0;
  for (;;) {
    const size_t end = FElements.find('\v', start);
    elements->NodeNew("")->SetAsString(FElements.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
}

void TParamFastener::SaveAdvParamData(TXBSNode*) const {}

void TParamFastener::LoadAdvParamData(TXBSNode*) {}

std::unique_ptr<TFastener> TParamFastener::MakeFastener(TDesigner3D* DS)
{
  // The destructor clears the pointers on a normal return and on an exception alike. Its body runs
  // before Bodies is destroyed, so FBodyList does not outlive the list it points to.
  struct TMakingScope {
    TParamFastener& Self;
    std::unique_ptr<T3DObjectList> Bodies;
    ~TMakingScope()
    {
      Self.FBodyList = nullptr;
      Self.FFast = nullptr;
    }
  };
  auto fast = TObject3D::Create<TFastener>(DS);
  TMakingScope scope{*this, TObject3D::CreateTemp<T3DObjectList>(DS)};
  FFast = fast.get();
  FBodyList = scope.Bodies.get();

  fast->SetRotationAngle(FInterfacialAngle);
  fast->Build();
  fast->ResetBindings();
  // This is the definition's own virtual Build, where the kind adds holes and bodies; the Build
  // calls on fast are the fitting's. Bodies can be collected only after it.
  Build(fast.get());
  std::vector<TTriMesh*> meshes;
  CollectMeshes(FBodyList, meshes);
  for (TTriMesh* mesh : meshes)
    AddBody(mesh);
  fast->MakeFromHoles();
  if (TXBSNode* params = fast->AdvParamData()) {
    SaveAdvParamData(params);
  } else {
    // Without existing parameter data the kind writes into a scratch document, which is attached
    // only if something was written. Kinds with no extra parameters therefore add none.
    TXBSDoc doc;
    SaveAdvParamData(&doc);
    if (!doc.IsEmpty())
      fast->SetAdvParamData(&doc);
  }
  // Built again now that holes, triangles and parameters are in place.
  fast->Build();
  return fast;
}

void TParamFastener::SetLimitsSize(TModelLimits* Limits) const
{
  Limits->SetWidth(50);
  Limits->SetHeight(50);
  Limits->SetDepth(50);
}

void TParamFastener::SaveToXML(pugi::xml_node& Node) const
{
  Node.append_child("Name").text().set(FName.c_str());
  Node.append_child("Elements").text().set(FElements.c_str());
  Node.append_child("Color").text().set(FColor);
  Node.append_child("Path").text().set(FPath.c_str());
  for (const TPropertyInfo* p : KindFloatParameters(*this))
    Node.append_child(p->Name.c_str()).text().set(XmlFloatText(p->GetFloat(*this)).c_str());
}

void TParamFastener::LoadFromXML(const pugi::xml_node& Node)
{
  FName = XmlRead(Node, "Name");
  FElements = XmlRead(Node, "Elements");
  FColor = Node.child("Color").text().as_int(0);
  FPath = XmlRead(Node, "Path");
  // A missing element sets the parameter to 0, replacing whatever value the constructor gave it.
  for (const TPropertyInfo* p : KindFloatParameters(*this))
    p->SetFloat(*this, XmlReadFloat(Node, p->Name.c_str(), 0));
}

std::unique_ptr<TObject3D> TParamFastener::MakeObject(TDesigner3D* DS) { return MakeFastener(DS); }

std::unique_ptr<TFastener> TParamFastener::MakeFastener(const TFastener* Original, TDesigner3D* DS)
{
  // These values are written into this definition and stay there after the call. They must be
  // loaded before the making, which reads them and saves the parameter data into the new fitting.
  FDatumMode = Original->DatumMode();
  FThickness1 = Original->ParamOffset();
  if (TXBSNode* params = Original->AdvParamData())
    LoadAdvParamData(params);
  return MakeFastener(DS);
}

std::unique_ptr<TParamFastener> TParamFastener::MakeCopy() const
{
  // Ownership is released only after the cast succeeds; on failure copy still frees the object
  // while the exception leaves.
  std::unique_ptr<TXBSObject> copy = Clone();
  auto* fast = dynamic_cast<TParamFastener*>(copy.get());
  if (!fast)
    throw E3DError("Class " + ClassName() + " cannot be copied");
  copy.release();
  return std::unique_ptr<TParamFastener>(fast);
}

std::unique_ptr<TParamFastener> TParamFastener::MakeCopy(const TParamFastener* Source)
{
  return Source ? Source->MakeCopy() : nullptr;
}

void TParamFastener::SaveToNodeXML(pugi::xml_node& Node) const
{
  Node.append_attribute("Class").set_value(static_cast<int>(FFastType));
  SaveToXML(Node);
}

bool TParamFastener::FastenerEqual(const TParamFastener& Fast1, const TParamFastener& Fast2)
{
  // The whole stored form is compared, so name, color, path and kind count as well as sizes: two
  // definitions alike but for their path are different.
  TXBSDoc doc1, doc2;
  Fast1.SaveTo(&doc1);
  Fast2.SaveTo(&doc2);
  return doc1.GetDataString() == doc2.GetDataString();
}

THole* TParamFastener::AddHole(const TVector3d& Dir, THoleDrillMode Mode, double X, double Y, double Z, double D,
                               double H)
{
  if (H < -Eps && Mode != hdmThrough) {
    H = FDefaultThroughDepth;
    Mode = hdmThrough;
  }
  // Nothing is added in this case, so callers must check the result before using it.
  if (D <= Eps || H <= Eps)
    return nullptr;
  auto hole = std::make_unique<THole>();
  hole->SetPosition(TVector3d(X, Y, Z));
  hole->SetDirection(Dir);
  hole->SetRadius(D / 2);
  hole->SetDepth(H);
  hole->SetDrillMode(Mode);
  // The plain pointer is taken before the hole is moved into the fitting's list, which owns it
  // from then on.
  THole* result = hole.get();
  THoleList& holes = FFast->Holes();
  if (FFast->FirstRotHole() < 0)
    holes.Add(std::move(hole));
  else
    holes.Insert(FFast->FirstRotHole(), std::move(hole));
  return result;
}

THole* TParamFastener::AddRotatedHole(const TVector3d& Dir, THoleDrillMode Mode, double X, double Y, double Z,
                                      double D, double H, double Angle)
{
  // The first rotated hole marks where the tail starts, and this must happen before AddHole, which
  // inserts at the mark: with three holes present the mark is 3 and the new hole lands at index 3.
  if (FFast->FirstRotHole() < 0)
    FFast->SetFirstRotatedHole(FFast->Holes().Count());
  THole* hole = AddHole(Dir, Mode, X, Y, Z, D, H);
  // Angle is the panel angle for which the given position and direction hold. With Angle pi/2,
  // panels at pi/2 leave the hole as it is, and panels at 3pi/4 turn it by pi/4 about Z.
  if (hole)
    hole->Transform(CreateRotationMatrixZ(FInterfacialAngle - Angle));
  return hole;
}

void TParamFastener::AddBody(TTriMesh* Mesh)
{
  if (Mesh->GetMaterialName().empty())
    Mesh->SetMaterialName(FDefaultMaterial);
  // A mesh that already has triangle lists is not built again.
  if (Mesh->TriListsCount() == 0)
    Mesh->Build();
  FFast->AssignTriangles(Mesh, true);
  if (Mesh->GetEdgesCount() > 0) {
    T3DEdgeList* edges = Mesh->GetEdges();
    T3DEdgeList* target = FFast->GetEdges();
    // The edges are cloned because the mesh belongs to the temporary body list, which is gone once
    // MakeFastener ends.
    for (int i = 0; i < edges->Count(); ++i)
      target->Add(edges->GetEdge(i)->CloneWOOwner());
  }
}

// --- factory ----------------------------------------------------------------------------

namespace {

template <class T>
TParamFastenerFactory::TCreator CreatorOf()
{
  return [] { return std::unique_ptr<TParamFastener>(new T()); };
}

} // namespace

// Entries not filled here stay empty functions, which the lookups treat as kinds without a
// creator.
TParamFastenerFactory::TParamFastenerFactory()
{
  FCreators[pftScrew] = CreatorOf<TScrewFastener>();
  FCreators[pftMiniFix] = CreatorOf<TMiniFixFastener>();
  FCreators[pftPin] = CreatorOf<TPinFastener>();
  FCreators[pftHinge] = CreatorOf<THingeFastener>();
  FCreators[pftHole] = CreatorOf<THoleFastener>();
  FCreators[pftBlindHole] = CreatorOf<TBlindHoleFastener>();
  FCreators[pftLCorner] = CreatorOf<TLCornerFastener>();
  FCreators[pftShelfPin] = CreatorOf<TShelfPinFastener>();
  FCreators[pftDblMiniFix] = CreatorOf<TDoubleMiniFixFastener>();
  FCreators[pftKnobHandle] = CreatorOf<TKnobHandle>();
  FCreators[pftCabHandle] = CreatorOf<TCabinetHandle>();
  FCreators[pftHinge180] = CreatorOf<THinge180Fastener>();
}

const TParamFastenerFactory& TParamFastenerFactory::Builtin()
{
  // Made on the first call and shared from then on; being const, it cannot be given further kinds
  // through Register.
  static const TParamFastenerFactory factory;
  return factory;
}

void TParamFastenerFactory::Register(TParamFastType AType, TCreator Creator)
{
  // The cast turns a negative value into a huge one, so this single comparison covers both ends of
  // the table.
  if (static_cast<size_t>(AType) >= FCreators.size())
    throw E3DError(InvalidTypeMessage);
  FCreators[AType] = std::move(Creator);
}

bool TParamFastenerFactory::IsRegistered(TParamFastType AType) const
{
  return static_cast<size_t>(AType) < FCreators.size() && FCreators[AType];
}

std::unique_ptr<TParamFastener> TParamFastenerFactory::CreateNew(TParamFastType AType) const
{
  return CreateNew(static_cast<int32_t>(AType));
}

std::unique_ptr<TParamFastener> TParamFastenerFactory::CreateNew(int32_t AType) const
{
  // The range is tested before the table is indexed, so stored numbers can be passed in unchecked.
  if (AType < 0 || static_cast<size_t>(AType) >= FCreators.size() || !FCreators[static_cast<size_t>(AType)])
    throw E3DError(InvalidTypeMessage);
  std::unique_ptr<TParamFastener> result = FCreators[static_cast<size_t>(AType)]();
  // A registered creator may return null; that raises the same error, so callers never get a null
  // result.
  if (!result)
    throw E3DError(InvalidTypeMessage);
  return result;
}

std::unique_ptr<TParamFastener> TParamFastenerFactory::CreateFromNode(TXBSNode* Node) const
{
  if (!Node)
    return nullptr;
  // The kind must be known first, since only an object of the right class has the properties to
  // load. A missing "Class" reads as 0 and throws if 0 has no creator.
  std::unique_ptr<TParamFastener> result = CreateNew(Node->ReadInteger("Class", 0));
  result->LoadFrom(Node);
  return result;
}

std::unique_ptr<TParamFastener> TParamFastenerFactory::CreateFromNodeXML(const pugi::xml_node& Node) const
{
  if (!Node)
    return nullptr;
  std::unique_ptr<TParamFastener> result = CreateNew(static_cast<int32_t>(Node.attribute("Class").as_int(0)));
  result->LoadFromXML(Node);
  return result;
}
