// Stored keys of scene objects, object trees in XBS documents, copies and mementos.
#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/ObjectMem.h"
#include "kernel3d/ParamAnchor.h"
#include "kernel3d/XBS3D.h"
#include "persistence/Stream.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A plain scene object that documents can name.
class TStoredProbe : public TObject3D {
  KD_OBJECT3D_CLASS(TStoredProbe)
public:
  explicit TStoredProbe(const TObject3DInit& Init) : TObject3D(Init) {}
};
KD_OBJECT3D_CLASS_IMPL(TStoredProbe, TObject3D);

// GoogleTest runs this once before the first test. Loading turns a stored type number back into a
// class, so the classes must be registered by then.
class RegistryEnvironment : public testing::Environment {
public:
  void SetUp() override
  {
    Register3DClasses();
    // The document tests write 55000 by hand as a known type and 55555 as an unknown one, so this
    // number must stay as it is and 55555 must stay unregistered.
    TObject3D::RegisterClass(&TStoredProbe::ClassInfo, 55000, "Probe");
  }
};
// The variable exists so that the call runs during static initialisation, ahead of the test run.
// GoogleTest owns and deletes the environment.
const testing::Environment* const registry = testing::AddGlobalTestEnvironment(new RegistryEnvironment);

// Keeps document order and duplicates, so comparing the result checks the order of keys and not
// just their presence.
std::vector<std::string> ChildNames(const TXBSNode* Node)
{
  std::vector<std::string> names;
  for (int i = 0; i < Node->Count(); ++i) {
    names.push_back(Node->GetNode(i)->GetName());
  }
  return names;
}

// Saves a document to bytes and reads it back, as a file would.
void ThroughBytes(TXBS3D& Doc, TXBS3D& Into)
{
  TMemoryStream stream;
  Doc.SaveToStream(stream);
  // Saving leaves the position behind the written bytes, so without the rewind the load would
  // start at the end.
  stream.SetPosition(0);
  Into.LoadFromStream(stream);
}

struct TKeysCase {
  const char* Name;
  std::function<void(TObject3D*)> Setup;
  std::vector<std::string> Keys;  // children of the object node after "Type"
  // GoogleTest finds this overload by argument lookup and prints the case name in failure messages
  // instead of the raw bytes of the struct.
  friend void PrintTo(const TKeysCase& c, std::ostream* os) { *os << c.Name; }
};

class StoredKeys : public testing::TestWithParam<TKeysCase> {};

// Applies the case to a fresh object and compares the exact key list, then loads the bytes into a
// second designer and compares the fields. A new stored field needs both a row in the table and a
// comparison here.
TEST_P(StoredKeys, WritesOnlyWhatDiffersFromTheDefaultsAndReadsItBack)
{
  const TKeysCase& c = GetParam();
  TDesigner3D ds;
  auto* obj = TObject3D::CreateOwned<TStoredProbe>(ds.Model());
  c.Setup(obj);
  TXBS3D doc(&ds);
  doc.SaveObj(obj, doc.GetModelNode());
  // Each case has "Type" in front, so the table leaves it out: NameAndArtPos expects Type, Name,
  // ArtPos, ID.
  std::vector<std::string> expected{"Type"};
  expected.insert(expected.end(), c.Keys.begin(), c.Keys.end());
  EXPECT_EQ(ChildNames(doc.GetModelNode()), expected);

  TDesigner3D other;
  TXBS3D read(&other);
  ThroughBytes(doc, read);
  TObject3D* copy = read.LoadObj(read.GetModelNode(), other.Model());
  EXPECT_EQ(copy->ClassType(), &TStoredProbe::ClassInfo);
  // The loaded object may get a new identity in its own designer; the stored "ID" comes back as
  // OldUID.
  EXPECT_EQ(copy->OldUID(), obj->UID());
  EXPECT_EQ(copy->Name(), obj->Name());
  EXPECT_EQ(copy->ArtPos(), obj->ArtPos());
  EXPECT_EQ(copy->Visible(), obj->Visible());
  EXPECT_EQ(copy->Color(), obj->Color());
  EXPECT_EQ(copy->HasDefaultTransform(), obj->HasDefaultTransform());
  EXPECT_EQ(copy->Position(), obj->Position());
  EXPECT_EQ(copy->Rotation().ImagPart, obj->Rotation().ImagPart);
  EXPECT_NEAR(copy->Rotation().RealPart, obj->Rotation().RealPart, 1e-12);
  EXPECT_EQ(copy->GetUserPropCount(), obj->GetUserPropCount());
  // In the cases that set no "Width" both sides read an absent property, so this also checks that
  // loading adds none. In UserProperty both give the text of 5.
  EXPECT_EQ(copy->GetUserProperty(TVariant("Width")).AsString(), obj->GetUserProperty(TVariant("Width")).AsString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredKeys,
    testing::Values(TKeysCase{"Defaults", [](TObject3D*) {}, {"ID"}},
                    TKeysCase{"NameAndArtPos",
                              [](TObject3D* o) {
                                // The Cyrillic name also takes non-ASCII text through the byte
                                // round trip.
                                o->SetName("Дверь");
                                o->SetArtPos("12");
                              },
                              {"Name", "ArtPos", "ID"}},
                    TKeysCase{"Hidden", [](TObject3D* o) { o->SetVisible(false); }, {"ID", "Vis"}},
                    TKeysCase{"OwnColour", [](TObject3D* o) { o->SetColor(0x00FF00); }, {"ID", "Color"}},
                    TKeysCase{"ZeroPositionIsNotTheDefault", [](TObject3D* o) { o->SetPosition(ZeroVector); },
                              {"ID", "Trans"}},
                    TKeysCase{"Placed",
                              [](TObject3D* o) {
                                // Position and rotation share one "Trans" node, so changing both
                                // still adds a single key.
                                o->SetPosition({1, 2, 3});
                                o->RotateZ(0.5);
                              },
                              {"ID", "Trans"}},
                    TKeysCase{"UserProperty", [](TObject3D* o) { o->SetUserProperty(TVariant("Width"), TVariant(5)); },
                              {"ID", "Params"}}),
    [](const testing::TestParamInfo<TKeysCase>& info) { return info.param.Name; });

// A plain TEST that runs once without parameters; the parameterised suite is listed apart, under
// the "Cases/" prefix.
TEST(StoredKeys, PlacementHoldsAllSevenValues)
{
  TDesigner3D ds;
  auto obj = TObject3D::Create<TStoredProbe>(&ds);
  // Setting a position, even zero, ends the default placement. Without this call no "Trans" node
  // would be written and there would be nothing to list.
  obj->SetPosition(ZeroVector);
  TXBS3D doc(&ds);
  obj->SaveToXBS(doc.GetModelNode());
  EXPECT_EQ(ChildNames(doc.GetModelNode()->FindNode("Trans")),
            (std::vector<std::string>{"X", "Y", "Z", "Rx", "Ry", "Rz", "Rw"}));
}

// Loading replaces state and does not merge it: a key missing from the node puts the field back to
// its default. The object therefore starts with a placement and a parameter section that the load
// has to remove.
TEST(StoredKeys, LoadingWithoutPlacementResetsIt)
{
  TDesigner3D ds;
  auto obj = TObject3D::Create<TStoredProbe>(&ds);
  obj->SetPosition({5, 5, 5});
  obj->SetParams(nullptr);
  obj->ParamSectionNode("Sec", true);
  TXBS3D doc(&ds);
  doc.GetModelNode()->WriteString("Name", "bare");
  obj->LoadFromXBS(doc.GetModelNode());
  EXPECT_TRUE(obj->HasDefaultTransform());
  EXPECT_EQ(obj->Position(), ZeroVector);
  EXPECT_FALSE(obj->GetHasParams());
  EXPECT_EQ(obj->Name(), "bare");
}

// A temporary object has identity -1, and "ID" is still written with that value, neither left out
// nor replaced by a fresh number.
TEST(StoredKeys, TemporaryObjectWritesItsIdentityAsIs)
{
  TDesigner3D ds;
  auto temp = TObject3D::CreateTemp<TStoredProbe>(&ds);
  TXBS3D doc(&ds);
  temp->SaveToXBS(doc.GetModelNode());
  EXPECT_EQ(doc.GetModelNode()->ReadInteger("ID"), -1);
}

TEST(UserProperties, LiveInTheUserSection)
{
  TDesigner3D ds;
  auto obj = TObject3D::Create<TStoredProbe>(&ds);
  obj->SetUserProperty(TVariant("Width"), TVariant(5));
  // A borrowed pointer into the object's parameter tree. It is not used after the property is
  // removed further down.
  TXBSNode* var = obj->ParamSectionNode("User", false)->GetNode(0);
  EXPECT_EQ(var->GetName(), "Var");
  EXPECT_EQ(var->ReadString("Name"), "Width");
  EXPECT_EQ(var->ReadInteger("Value"), 5);
  // An integer variant selects a property by index, a string variant by name; both reach the same
  // entry here.
  EXPECT_EQ(obj->GetUserProperty(TVariant(0)).AsInteger(), 5);
  EXPECT_EQ(obj->GetUserPropertyName(0), "Width");
  obj->SetUserPropertyVariants(TVariant("Width"), "5;10");
  EXPECT_EQ(obj->GetUserPropertyVariants(TVariant(0)), "5;10");
  EXPECT_EQ(obj->GetUserPropertyVariants(TVariant("Depth")), "");
  // Assigning an empty variant removes the property, so the count goes from 1 to 0 and a later
  // read gives an empty variant, not an error.
  obj->SetUserProperty(TVariant("Width"), TVariant());
  EXPECT_EQ(obj->GetUserPropCount(), 0);
  EXPECT_TRUE(obj->GetUserProperty(TVariant("Width")).IsEmpty());
}

// ---- trees in documents ----

struct TTree {
  // Declared first, so the designer exists before the constructor adds objects to its model. The
  // pointers below only borrow: the model owns the list, and the list owns both probes.
  TDesigner3D DS;
  T3DObjectList* List;
  TStoredProbe* A;
  TStoredProbe* B;

  TTree()
  {
    List = TObject3D::CreateOwned<T3DObjectList>(DS.Model());
    List->SetName("list");
    A = TObject3D::CreateOwned<TStoredProbe>(List);
    A->SetName("a");
    B = TObject3D::CreateOwned<TStoredProbe>(List);
    B->SetName("b");
    // Only b is placed, so a test can tell that a placement came back with the right child.
    B->SetPosition({0, 0, 7});
  }
};

TEST(Document, ListsHoldTheirChildrenUnderObjs)
{
  TTree t;
  TXBS3D doc(&t.DS);
  doc.SaveObj(t.List, doc.GetModelNode());
  TXBSNode* node = doc.GetModelNode();
  EXPECT_EQ(node->ReadInteger("Type"), 1000);
  TXBSNode* objs = node->FindNode("Objs");
  // Stops the test on null, because the next lines dereference the node.
  ASSERT_NE(objs, nullptr);
  ASSERT_EQ(ChildNames(objs), (std::vector<std::string>{"Obj", "Obj"}));
  EXPECT_EQ(objs->GetNode(0)->GetNode(0)->GetName(), "Type");

  TDesigner3D other;
  TXBS3D read(&other);
  ThroughBytes(doc, read);
  // Number 1000 below the root reads as a plain list, not as a second model.
  TObject3D* list = read.LoadObj(read.GetModelNode(), other.Model());
  EXPECT_EQ(list->ClassType(), &T3DObjectList::ClassInfo);
  ASSERT_EQ(list->AsList()->Count(), 2);
  TObject3D* b = list->AsList()->GetObjectByIndex(1);
  EXPECT_EQ(b->Name(), "b");
  EXPECT_EQ(b->OldUID(), t.B->UID());
  EXPECT_EQ(b->Position(), TVector3d(0, 0, 7));
}

TEST(Document, RestoreIDKeepsFreeIdentitiesOnly)
{
  TTree t;
  TXBS3D doc(&t.DS);
  doc.SaveObj(t.List, doc.GetModelNode());
  TDesigner3D other;
  // Both designers number their objects independently. Moving this counter on keeps a newly issued
  // identity from matching a stored one by chance, which would hide a failed restore.
  other.UIDGen()->IncCounter(100);
  TXBS3D read(&other);
  read.Assign(doc);
  read.SetRestoreID(true);
  TObject3D* first = read.LoadObj(read.GetModelNode(), other.Model());
  // The same node is loaded again while the first copy holds its identities, so this copy gets a
  // new one and keeps the stored one only as OldUID.
  TObject3D* second = read.LoadObj(read.GetModelNode(), other.Model());
  EXPECT_EQ(first->UID(), t.List->UID());
  EXPECT_EQ(first->AsList()->GetObjectByIndex(0)->UID(), t.A->UID());
  EXPECT_NE(second->UID(), t.List->UID());
  EXPECT_EQ(second->OldUID(), t.List->UID());
}

TEST(Document, UnknownClassesAreSkippedOnlyWhenAsked)
{
  TTree t;
  TXBS3D doc(&t.DS);
  doc.SaveObj(t.List, doc.GetModelNode());
  TXBSNode* objs = doc.GetModelNode()->FindNode("Objs");
  TXBSNode* third = objs->NodeNew("Obj");
  third->WriteInteger("Type", 55555);
  objs->NodeNew("Obj")->WriteInteger("Type", 55000);
  // Unknown one now third of four.
  TDesigner3D other;
  TXBS3D strict(&other);
  strict.Assign(doc);
  try {
    strict.LoadObj(strict.GetModelNode(), other.Model());
    FAIL() << "no error";
  } catch (const E3DUnknownObj& e) {
    EXPECT_STREQ(e.what(), "class 55555 have not been registered");
  }
  // The list joins the model before its children are read, so after the exception it stays there
  // with a and b, the two read before the unknown entry.
  EXPECT_EQ(other.Model()->GetObjectByIndex(0)->AsList()->Count(), 2);
  TXBS3D lenient(&other);
  lenient.Assign(doc);
  lenient.SetIgnoreUnknownObjects(true);
  // This list is added beside the partial one left by the strict load, hence the returned pointer
  // and not index 0. Of four entries one is skipped, leaving three.
  TObject3D* list = lenient.LoadObj(lenient.GetModelNode(), other.Model());
  EXPECT_EQ(list->AsList()->Count(), 3);
  EXPECT_EQ(lenient.UnknownObjectInfo(), "class 55555 have not been registered");
}

TEST(Document, LayersCarryTheirActiveState)
{
  TDesigner3D ds;
  auto* a = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  auto* b = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  b->SetSelectable(false);
  b->SetActive(true);
  b->SetVisible(false);
  (void)a;
  TXBS3D doc(&ds);
  doc.SaveList(ds.Model(), doc.GetModelNode());
  // An inactive layer writes no "Active" key; the null pointer from FindNode counts as false.
  EXPECT_FALSE(doc.GetModelNode()->GetNode(0)->FindNode("Active"));
  EXPECT_TRUE(doc.GetModelNode()->GetNode(1)->ReadBool("Active"));

  TDesigner3D other;
  other.SetAlwaysActiveCurrentLayer(true);
  TXBS3D read(&other);
  read.Assign(doc);
  read.LoadList(read.GetModelNode(), other.Model());
  auto* second = static_cast<TLayer3D*>(other.Model()->GetObjectByIndex(1));
  EXPECT_EQ(other.ActiveRoot(), second);
  // The layer was hidden when saved, yet is visible once it has been loaded as the current layer
  // of this designer.
  EXPECT_TRUE(second->Visible());
  EXPECT_FALSE(static_cast<TLayer3D*>(other.Model()->GetObjectByIndex(0))->Selectable());
}

TEST(Document, ClonesAnchorsAndIdentityListsKeepIdentities)
{
  TTree t;
  auto* clone = TObject3D::CreateOwned<T3DObjectClone>(t.DS.Model());
  clone->SetOriginal(t.A);
  TXBS3D doc(&t.DS);
  doc.SaveObj(clone, doc.GetModelNode());
  EXPECT_EQ(doc.GetModelNode()->ReadInteger("Original"), t.A->UID());
  // Loaded into the designer that still holds a, so the stored number names the same object as
  // before.
  auto* loaded = static_cast<T3DObjectClone*>(doc.LoadObj(doc.GetModelNode(), t.DS.Model()));
  EXPECT_EQ(loaded->OriginalID().FUID, t.A->UID());

  TParamAnchor anchor(t.B);
  anchor.SetObj(t.A);
  anchor.SetEdgeIndex(2);
  anchor.SetPointIndex(TParamAnchor::MidPoint);
  anchor.SetMove({1, 2, 3});
  TXBSNode* an = doc.NodeNew("Anchor");
  anchor.SaveToXBS(an);
  {
    TParamAnchor back(t.B);
    back.LoadFromXBS(an);
    EXPECT_EQ(back.ObjUID(), t.A->UID());
    EXPECT_EQ(back.EdgeIndex(), 2);
    EXPECT_EQ(back.PointIndex(), TParamAnchor::MidPoint);
    EXPECT_EQ(back.Move(), TVector3d(1, 2, 3));
    // Loading sets identities only: the loaded anchor neither adds nor removes entries.
    EXPECT_EQ(t.A->Notifications()->Count(), 1);
  }
  // Read again after the inner anchor is destroyed: its destructor must not take away an entry it
  // never added.
  EXPECT_EQ(t.A->Notifications()->Count(), 1);

  TUIDList ids(t.DS.Model());
  ids.Add(t.A);
  // The zero entry is dropped, so two nodes are saved and b is found at index 1, not 2.
  ids.Add(0);
  ids.Add(t.B);
  TXBSNode* in = doc.NodeNew("Ids");
  ids.SaveToXBS(in);
  EXPECT_EQ(in->Count(), 2);
  TUIDList read(t.DS.Model());
  read.LoadFromXBS(in);
  EXPECT_EQ(read.GetObject(1), t.B);
}

// ---- copies ----

TEST(Copies, CloneCopiesTheSubtreeWithNewIdentities)
{
  TTree t;
  std::unique_ptr<TObject3D> copy = t.List->Clone();
  ASSERT_EQ(copy->AsList()->Count(), 2);
  TObject3D* b = copy->AsList()->GetObjectByIndex(1);
  EXPECT_NE(b->UID(), t.B->UID());
  EXPECT_EQ(b->OldUID(), t.B->UID());
  EXPECT_EQ(b->Position(), TVector3d(0, 0, 7));

  TDesigner3D other;
  // Identities are unique within a designer, so keeping them needs another one. The copy is
  // declared after that designer and is thus destroyed before it.
  std::unique_ptr<TObject3D> kept = t.List->CloneWithID(&other);
  EXPECT_EQ(kept->UID(), t.List->UID());
  EXPECT_EQ(kept->AsList()->GetObjectByIndex(0)->UID(), t.A->UID());
  EXPECT_EQ(other.UIDGen()->GetObjectByID(t.A->UID()), kept->AsList()->GetObjectByIndex(0));
}

TEST(Copies, CloneTempIsNotRegistered)
{
  TTree t;
  std::unique_ptr<TObject3D> temp = t.List->CloneTemp();
  EXPECT_EQ(temp->UID(), -1);
  EXPECT_EQ(temp->AsList()->Count(), 2);
  // Only the top object of the copy is temporary; its children get ordinary positive identities.
  EXPECT_GT(temp->AsList()->GetObjectByIndex(0)->UID(), 0);
}

TEST(Copies, ReplaceMovesChildrenInReverseOrderAndTakesThePlace)
{
  TTree t;
  TObject3D::CreateOwned<TStoredProbe>(t.DS.Model());
  TObject3D::CreateOwned<TStoredProbe>(t.DS.Model())->SetName("after");
  // The model now holds an unnamed probe, the list and "after". Index 1 lies between two
  // neighbours, so a replacement put at either end would be noticed.
  t.DS.Model()->ChangeObjectIndex(t.List, 1);
  TObject3D* r = t.List->Replace(TObject3D::Create<T3DObjectList>(&t.DS), true);
  EXPECT_EQ(r->GetOwnerIndex(), 1);
  EXPECT_EQ(r->Name(), "list");
  EXPECT_EQ(r->AsList()->GetObjectByIndex(0)->Name(), "b");
  EXPECT_EQ(r->AsList()->GetObjectByIndex(1)->Name(), "a");
}

TEST(Copies, AssignCopiesOwnFieldsOnly)
{
  TTree t;
  auto target = TObject3D::Create<T3DObjectList>(&t.DS);
  target->Assign(t.List);
  EXPECT_EQ(target->Name(), "list");
  EXPECT_EQ(target->Count(), 0);
  EXPECT_NE(target->UID(), t.List->UID());
}

TEST(Memento, RestoresChangesAndFreedObjects)
{
  TTree t;
  std::shared_ptr<IObject3DMem> mem = t.List->Memorize();
  // Kept as a number because the list is freed later and its pointer can then no longer be used.
  const int32_t uid = t.List->UID();
  t.List->SetName("changed");
  t.A->Free();
  // The list is still alive, so it is changed in place and t.List stays valid. The freed child is
  // made anew, so it is looked up by index and not through t.A.
  EXPECT_EQ(mem->Restore(), nullptr);
  EXPECT_EQ(t.List->Name(), "list");
  ASSERT_EQ(t.List->Count(), 2);
  EXPECT_EQ(t.List->GetObjectByIndex(0)->Name(), "a");

  TObject3D::CreateOwned<TStoredProbe>(t.DS.Model());
  t.DS.Model()->ChangeObjectIndex(t.List, 1);
  std::shared_ptr<IObject3DMem> again = t.List->Memorize();
  t.List->Free();
  EXPECT_EQ(again->GetObj(), nullptr);
  EXPECT_EQ(again->Restore(), nullptr);
  // Restore returned null here as well, so the recreated list is found by its old identity.
  TObject3D* back = t.DS.UIDGen()->GetObjectByID(uid);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Owner(), t.DS.Model());
  EXPECT_EQ(back->GetOwnerIndex(), 1);
  EXPECT_EQ(back->AsList()->Count(), 2);

  // The new object belongs to no designer, so it can carry the same identity as the restored list
  // without a clash.
  std::unique_ptr<TObject3D> fresh = again->CreateNew();
  EXPECT_EQ(fresh->DS(), nullptr);
  EXPECT_EQ(fresh->UID(), uid);
}

TEST(Copies, DebugWriteGivesTheWholeDocument)
{
  TTree t;
  // With no buffer the call only reports the size needed; the second call fills a buffer of just
  // that size.
  const int size = t.List->DebugWrite(nullptr, 0);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  EXPECT_EQ(t.List->DebugWrite(bytes.data(), size), size);
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_EQ(bytes[3], 0xFF);
}

// ---- XML ----

TEST(Xml, PlacementIsWrittenAsAxisAndDegrees)
{
  TDesigner3D ds;
  auto obj = TObject3D::Create<TStoredProbe>(&ds);
  obj->SetName("x");
  obj->SetPosition({1, 0, 0});
  obj->Rotate(ZAxis, std::numbers::pi / 2);
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Obj");
  obj->SaveToXml(node);
  EXPECT_NEAR(node.child("Trans").child("Ang").text().as_double(), 90, 1e-9);
  // Visible is the default and is not written; a missing pugixml node converts to false.
  EXPECT_FALSE(node.child("Vis"));
  auto back = TObject3D::Create<TStoredProbe>(&ds);
  back->LoadFromXml(node);
  EXPECT_EQ(back->Name(), "x");
  // The quarter turn about Z takes (1,0,0) to (0,1,0), and the position (1,0,0) moves that to
  // (1,1,0).
  EXPECT_EQ(back->ObjectToLocal({1, 0, 0}), TVector3d(1, 1, 0));
  pugi::xml_node bare = doc.append_child("Bare");
  // The object still has the placement loaded above, so an empty node must reset it.
  back->LoadFromXml(bare);
  EXPECT_TRUE(back->HasDefaultTransform());
}

}  // namespace
