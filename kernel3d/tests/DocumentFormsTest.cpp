// The class registry and both document forms of object trees: every registered class
// through XBS and XML, the compressed XML form, unknown classes, the nested plain list
// under the shared stream number and the global placements of loose object lists.
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/XBS3D.h"
#include "kernel3d/Xml3D.h"
#include "persistence/Stream.h"
#include "persistence/XBSError.h"
#include "persistence/ZlibStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <ostream>
#include <string>

namespace {

// One registered class with the number and the tag that the registry must give for it. Name only
// labels the test.
struct TRegisteredCase {
  const char* Name;
  T3DObjectClass Class;
  int32_t StreamID;
  const char* Tag;
  friend void PrintTo(const TRegisteredCase& c, std::ostream* os) { *os << c.Name; }
};

// Model and List share the number 1000 but not the tag. XML can therefore tell them apart by the
// tag alone, while XBS also needs to know where the object is being read.
const TRegisteredCase RegisteredCases[] = {
    {"Model", &TModel3D::ClassInfo, 1000, "Model"},
    {"List", &T3DObjectList::ClassInfo, 1000, "List"},
    {"Layer", &TLayer3D::ClassInfo, 1002, "Layer"},
    {"Clone", &T3DObjectClone::ClassInfo, 1003, "Clone"},
    {"Light", &TLightSource::ClassInfo, 1006, "Light"},
};

class Registered : public testing::TestWithParam<TRegisteredCase> {
protected:
  // The registry is shared by the whole process, so each test can ask for registration without
  // caring whether an earlier one did so.
  void SetUp() override { Register3DClasses(); }

  // Gives the object a name and a position that differ from zero on every axis, so a value lost or
  // swapped on the way shows up.
  static std::unique_ptr<TObject3D> MakeProbe(T3DObjectClass Class, TDesigner3D& DS)
  {
    std::unique_ptr<TObject3D> obj = Class->Create(&DS);
    obj->SetName("probe");
    obj->SetPosition({1, 2, 3});
    return obj;
  }
};

TEST_P(Registered, NamesItsClassByNumberAndTag)
{
  const TRegisteredCase& c = GetParam();
  T3DRegisteredClasses& r = Registered3DClasses();
  EXPECT_TRUE(r.IsRegistered(c.Class));
  EXPECT_EQ(r.GetStreamID(c.Class), c.StreamID);
  EXPECT_EQ(r.GetXmlName(c.Class), c.Tag);
  // Only the tag is looked up in reverse here: the number 1000 stands for two classes and could
  // not give back the List row.
  EXPECT_EQ(r.Get3DClass(std::string(c.Tag)), c.Class);
}

// Every class below a model root, saved and read back as a file would be.
TEST_P(Registered, RoundTripsThroughXBSBytes)
{
  const TRegisteredCase& c = GetParam();
  TDesigner3D ds;
  std::unique_ptr<TObject3D> obj = MakeProbe(c.Class, ds);
  TXBS3D doc(&ds);
  doc.SaveObj(obj.get(), doc.GetModelNode());
  EXPECT_EQ(doc.GetModelNode()->ReadInteger("Type"), c.StreamID);
  TMemoryStream bytes;
  doc.SaveToStream(bytes);

  // Reading goes through a second designer, so nothing can be found again through the one that
  // saved.
  TDesigner3D other;
  TXBS3D read(&other);
  // Saving leaves the stream at its end; without the rewind the reader would start behind the
  // document.
  bytes.SetPosition(0);
  read.LoadFromStream(bytes);
  // The null owner means that no list takes the object, so the smart pointer has to free it.
  std::unique_ptr<TObject3D> back(read.LoadObj(read.GetModelNode(), nullptr));
  // Without an owner the shared number reads as the model, whose keys are only its name.
  EXPECT_EQ(back->ClassType(), c.StreamID == 1000 ? &TModel3D::ClassInfo : c.Class);
  EXPECT_EQ(back->Name(), "probe");
  // The model root stores no identity of its own.
  EXPECT_EQ(back->OldUID(), c.Class == &TModel3D::ClassInfo ? 0 : obj->UID());
  // Rows with the number 1000 come back as the model, which carries only its name here, so their
  // position is not compared.
  if (c.StreamID != 1000) {
    EXPECT_EQ(back->Position(), TVector3d(1, 2, 3));
  }
}

TEST_P(Registered, RoundTripsThroughCompressedXml)
{
  const TRegisteredCase& c = GetParam();
  TDesigner3D ds;
  std::unique_ptr<TObject3D> obj = MakeProbe(c.Class, ds);
  TXml3D doc(&ds, "Document");
  // Only the writer is told about compression. The reader below gets no such setting and has to
  // recognise the form from the bytes.
  doc.SetCompress(true);
  doc.SaveObj(obj.get(), doc.GetModelNode());
  TMemoryStream bytes;
  doc.SaveToStream(bytes);

  TDesigner3D other;
  TXml3D read(&other);
  bytes.SetPosition(0);
  read.LoadFromStream(bytes);
  std::unique_ptr<TObject3D> back(read.LoadObj(read.GetModelNode(), nullptr));
  // No exception for the shared number is needed in this form: the tag "List" names the plain list
  // even without an owner.
  EXPECT_EQ(back->ClassType(), c.Class);
  EXPECT_EQ(back->Name(), "probe");
  if (c.Class != &TModel3D::ClassInfo) {
    EXPECT_EQ(back->Position(), TVector3d(1, 2, 3));
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, Registered, testing::ValuesIn(RegisteredCases),
                         [](const testing::TestParamInfo<TRegisteredCase>& i) { return std::string(i.param.Name); });

TEST(Registry, FirstRowWinsAndLookupsNameTheirKey)
{
  // A local registry keeps the extra "OldLayer" row out of the one that the other tests share.
  T3DRegisteredClasses r;
  r.Add(&TModel3D::ClassInfo, 1000, "Model");
  r.Add(&T3DObjectList::ClassInfo, 1000, "List");
  r.Add(&TLayer3D::ClassInfo, 1002, "Layer");
  r.Add(&TLayer3D::ClassInfo, 4003, "OldLayer");
  // Two rows carry 1000 and the earlier one answers. The order of the Add calls therefore decides
  // what the number means.
  EXPECT_EQ(r.Get3DClass(1000), &TModel3D::ClassInfo);
  EXPECT_EQ(r.Get3DClass(4003), &TLayer3D::ClassInfo);
  EXPECT_EQ(r.Get3DClass(std::string("OldLayer")), &TLayer3D::ClassInfo);
  // TLayer3D has two rows. Both numbers and both tags lead to the class, but the way back gives
  // the first row, 1002 and "Layer", so that is what gets written.
  EXPECT_EQ(r.GetStreamID(&TLayer3D::ClassInfo), 1002);
  EXPECT_EQ(r.GetXmlName(&TLayer3D::ClassInfo), "Layer");
  // Tags are matched with their case: "layer" does not find "Layer".
  EXPECT_THROW(r.Get3DClass(std::string("layer")), E3DError);
  // A try block stands here instead of EXPECT_THROW because the message text is checked too, and
  // it must contain the number that was asked for.
  try {
    r.Get3DClass(55555);
    FAIL() << "no error";
  } catch (const E3DUnknownObj& e) {
    EXPECT_STREQ(e.what(), "class 55555 have not been registered");
  }
  // A descendant is not its base's registration.
  EXPECT_FALSE(r.IsRegistered(&T3DObjectClone::ClassInfo));
  // Handlers are tried in order, so the unknown-object error has to come before E3DError to be
  // told apart from it. The message names the class, since there is no number to report.
  try {
    r.GetStreamID(&T3DObjectClone::ClassInfo);
    FAIL() << "no error";
  } catch (const E3DUnknownObj&) {
    FAIL() << "only number lookups raise the unknown-object error";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "class T3DObjectClone have not been registered");
  }
}

TEST(Registry, RegisteringTwiceAddsNothing)
{
  Register3DClasses();
  // The count is taken after the first call, so the test holds whether or not another test has
  // registered the classes before.
  const int count = Registered3DClasses().Count();
  Register3DClasses();
  EXPECT_EQ(Registered3DClasses().Count(), count);
}

// A plain list inside a model document keeps the number it shares with the model and
// still reads back as a plain list at every depth.
TEST(SharedNumber, NestedListsOfAModelReadAsLists)
{
  Register3DClasses();
  TDesigner3D ds;
  // The tree is model, layer, outer, inner. One plain list lies below a layer and the other below
  // a plain list, so both kinds of parent are covered.
  auto* layer = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  auto* outer = TObject3D::CreateOwned<T3DObjectList>(layer);
  outer->SetName("outer");
  auto* inner = TObject3D::CreateOwned<T3DObjectList>(outer);
  inner->SetName("inner");
  TXBS3D doc(&ds);
  doc.SaveObj(ds.Model(), doc.GetModelNode());
  // The first Objs/Obj pair leads to the layer and the second to the outer list.
  TXBSNode* outerNode = doc.GetModelNode()->SearchPath("Objs/Obj/Objs/Obj");
  ASSERT_NE(outerNode, nullptr);
  EXPECT_EQ(outerNode->ReadInteger("Type"), 1000);
  EXPECT_EQ(outerNode->SearchPath("Objs/Obj")->ReadInteger("Type"), 1000);

  TDesigner3D other;
  TXBS3D read(&other);
  read.Assign(doc);
  // Fills the model that the designer already has instead of creating an object, so the root's own
  // number does not have to be resolved.
  read.LoadToObj(read.GetModelNode(), other.Model());
  ASSERT_EQ(other.Model()->Count(), 1);
  TObject3D* outerBack = other.Model()->GetObjectByIndex(0)->AsList()->GetObjectByIndex(0);
  EXPECT_EQ(outerBack->ClassType(), &T3DObjectList::ClassInfo);
  EXPECT_EQ(outerBack->Name(), "outer");
  TObject3D* innerBack = outerBack->AsList()->GetObjectByIndex(0);
  EXPECT_EQ(innerBack->ClassType(), &T3DObjectList::ClassInfo);
  EXPECT_EQ(innerBack->Name(), "inner");
}

// ---- unknown classes ----

TEST(UnknownClass, XmlReaderHasNoSkipping)
{
  Register3DClasses();
  TDesigner3D ds;
  TXml3D doc(&ds, "Document");
  pugi::xml_node model = doc.GetModelNode();
  // The document is built by hand, with a good element before the bad one, to show how far the
  // reader gets.
  model.append_child("Obj").append_child("Type").text().set("Layer");
  model.append_child("Obj").append_child("Type").text().set("Nothing");
  try {
    doc.LoadList(model, ds.Model());
    FAIL() << "no error";
  } catch (const E3DUnknownObj&) {
    FAIL() << "a tag lookup raises the plain kernel error";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "class Nothing have not been registered");
  }
  // The layer read before the error stays in the model: a failed load is not rolled back, and a
  // caller that wants all or nothing has to clear the list itself.
  EXPECT_EQ(ds.Model()->Count(), 1);
}

TEST(UnknownClass, XBSNodesAreSkippedWithIgnoreUnknown)
{
  Register3DClasses();
  TDesigner3D ds;
  TXBS3D doc(&ds);
  TXBSNode* parent = doc.GetModelNode();
  // The unknown number stands between two known ones, so the test can tell skipping one node from
  // stopping at it.
  parent->NodeNew("Obj")->WriteInteger("Type", 1002);
  parent->NodeNew("Obj")->WriteInteger("Type", 55555);
  parent->NodeNew("Obj")->WriteInteger("Type", 1003);
  {
    TDesigner3D strict;
    TXBS3D read(&strict);
    read.Assign(doc);
    // Without the switch, reading ends at the second node. The layer before it has already been
    // added, which the count of 1 confirms.
    EXPECT_THROW(read.LoadList(read.GetModelNode(), strict.Model()), E3DUnknownObj);
    EXPECT_EQ(strict.Model()->Count(), 1);
  }
  TDesigner3D lenient;
  TXBS3D read(&lenient);
  read.Assign(doc);
  read.SetIgnoreUnknownObjects(true);
  read.LoadList(read.GetModelNode(), lenient.Model());
  // Three nodes give two objects. The clone moves up to index 1, so no gap or placeholder is left
  // where the unknown node stood.
  ASSERT_EQ(lenient.Model()->Count(), 2);
  EXPECT_EQ(lenient.Model()->GetObjectByIndex(1)->ClassType(), &T3DObjectClone::ClassInfo);
  // Skipping does not hide the problem: the text that would have been thrown can be read from the
  // document afterwards.
  EXPECT_EQ(read.UnknownObjectInfo(), "class 55555 have not been registered");
}

// ---- XML document forms ----

class XmlForms : public testing::TestWithParam<bool> {};

TEST_P(XmlForms, ReadFromAnyPositionOfAStream)
{
  Register3DClasses();
  const bool compress = GetParam();
  TDesigner3D ds;
  auto* layer = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  layer->SetName("layer");
  TObject3D::CreateOwned<T3DObjectList>(layer)->SetName("child");
  TXml3D doc(&ds, "Document");
  doc.SetCompress(compress);
  doc.SaveList(ds.Model(), doc.GetModelNode());

  TMemoryStream bytes;
  // Six foreign bytes in front and four behind show whether the document works from the current
  // position or wrongly assumes that it owns the whole stream.
  bytes.WriteBuffer("prefix", 6);
  doc.SaveToStream(bytes);
  bytes.WriteBuffer("tail", 4);
  const std::string raw = bytes.AsByteString();
  // The document starts at offset 6, right behind the prefix: the compressed form with its
  // four-byte mark, the plain form with the UTF-8 byte order mark.
  if (compress) {
    EXPECT_EQ(raw.substr(6, 4), "JQ80");
  } else {
    EXPECT_EQ(raw.substr(6, 3), "\xEF\xBB\xBF");
  }

  bytes.SetPosition(6);
  TDesigner3D other;
  TXml3D read(&other);
  // Compressed data marks its own end, so the tail may stay. Plain text has no such mark, and the
  // tail would be taken for more XML.
  if (compress) {
    read.LoadFromStream(bytes);
  } else {
    // The plain text runs to the end of its stream.
    TMemoryStream plain(raw.substr(0, raw.size() - 4));
    plain.SetPosition(6);
    read.LoadFromStream(plain);
  }
  EXPECT_STREQ(read.Root().name(), "Document");
  read.LoadList(read.GetModelNode(), other.Model());
  ASSERT_EQ(other.Model()->Count(), 1);
  TObject3D* layerBack = other.Model()->GetObjectByIndex(0);
  EXPECT_EQ(layerBack->ClassType(), &TLayer3D::ClassInfo);
  ASSERT_EQ(layerBack->AsList()->Count(), 1);
  EXPECT_EQ(layerBack->AsList()->GetObjectByIndex(0)->Name(), "child");
}

TEST_P(XmlForms, GetXMLStringGivesTheTextWithoutByteOrderMark)
{
  const bool compress = GetParam();
  // No designer is needed, since the test handles nodes only and creates no objects.
  TXml3D doc(nullptr, "Document");
  doc.SetCompress(compress);
  // Letters outside ASCII show that the text stays UTF-8 through saving, compression and reading
  // back.
  doc.GetModelNode().append_child("Name").text().set("Ящик");
  TMemoryStream bytes;
  doc.SaveToStream(bytes);
  bytes.SetPosition(0);
  const std::string text = TXml3D::GetXMLString(bytes);
  // Searching backwards from position 0 can match only at the very start, so a byte order mark
  // left in front would fail this check.
  EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
  EXPECT_NE(text.find("<Document><Model><Name>Ящик</Name></Model></Document>"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Forms, XmlForms, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Compressed" : "Plain"; });

TEST(XmlForms, DamagedInputRaisesTheReadersErrors)
{
  TXml3D doc(nullptr);
  // The mark sends these bytes to the decompressor, which finds no zlib data behind it. The error
  // therefore comes from there and not from the XML parser.
  TMemoryStream damaged(std::string("JQ80not a zlib stream"));
  EXPECT_THROW(doc.LoadFromStream(damaged), EZDecompressionError);
  TMemoryStream malformed(std::string("<Document><Model></Document>"));
  EXPECT_THROW(doc.LoadFromStream(malformed), EReadError);
  // Two bytes are fewer than the mark has, so looking for it must cope with a short stream and
  // leave the text to the parser.
  TMemoryStream shortText(std::string("<a"));
  EXPECT_THROW(doc.LoadFromStream(shortText), EReadError);
}

TEST(XmlForms, RestoreIDTakesTheStoredIdentity)
{
  Register3DClasses();
  TDesigner3D ds;
  // Moves this designer's counter ahead, so that the layer's identity cannot match one that the
  // fresh designer below hands out by itself.
  ds.UIDGen()->IncCounter(40);
  auto* layer = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  TXml3D doc(&ds, "Document");
  doc.SaveList(ds.Model(), doc.GetModelNode());
  TDesigner3D other;
  TXml3D read(&other);
  // Copies the whole tree into the reader's own document, so both readers start from the same
  // content without going through a stream.
  read.Doc().reset(doc.Doc());
  read.SetRestoreID(true);
  read.LoadList(read.GetModelNode(), other.Model());
  EXPECT_EQ(other.Model()->GetObjectByIndex(0)->UID(), layer->UID());
  TXml3D fresh(&other);
  fresh.Doc().reset(doc.Doc());
  // The second load appends to the same model, so its layer is found at index 1. Without the
  // switch it gets a new identity, although the stored one is in the document.
  fresh.LoadList(fresh.GetModelNode(), other.Model());
  EXPECT_NE(other.Model()->GetObjectByIndex(1)->UID(), layer->UID());
  // The XML reader leaves the old identity alone.
  EXPECT_EQ(other.Model()->GetObjectByIndex(1)->OldUID(), 0);
}

// ---- nesting depth of XML documents ----

// A model holding Levels lists, each inside the one before; the innermost is empty.
// The deepest element, that list's "Objs", lies 2 * Levels + 2 levels deep.
std::string NestedListsText(int Levels)
{
  // Document is level 1 and Model level 2. Each list adds an Obj and an Objs, so 3 lists end at
  // level 8. The Type elements lie beside Objs and are no deeper.
  std::string text = "<Document><Model>";
  for (int i = 0; i < Levels; ++i) {
    text += "<Obj><Type>List</Type><Objs>";
  }
  for (int i = 0; i < Levels; ++i) {
    text += "</Objs></Obj>";
  }
  return text + "</Model></Document>";
}

// The bytes of the text in the plain or the compressed form.
std::string DocumentBytes(const std::string& Text, bool Compress)
{
  if (!Compress) {
    return Text;
  }
  TMemoryStream bytes;
  // The mark stands in front of the zlib data and is not compressed itself, because the reader has
  // to see it before it can choose a form.
  bytes.WriteBuffer(TXml3D::CompressedMagic, 4);
  TZCompressionStream zip(bytes);
  zip.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
  // Finish has to come before the bytes are taken, or the end of the compressed data could still
  // be missing from them.
  zip.Finish();
  return bytes.AsByteString();
}

// Counts the lists below the given one by following the first child; an empty list gives 0. It
// walks in a loop, so thousands of levels do not use up the stack. Every first child on the way
// has to be a list.
int ListDepth(const T3DObjectList* List)
{
  int depth = 0;
  while (List->Count() > 0) {
    List = List->GetObjectByIndex(0)->AsList();
    ++depth;
  }
  return depth;
}

// Loads tells whether the whole document must be read or the reading must stop with an error at
// the limit.
struct TNestingCase {
  const char* Name;
  int Levels;
  bool Compress;
  bool Loads;
  friend void PrintTo(const TNestingCase& c, std::ostream* os) { *os << c.Name; }
};

// The XBS documents' limit holds for XML as well: no element deeper than 4096 levels.
const TNestingCase NestingCases[] = {
    {"AtTheLimit", (XBSMaxDepth - 2) / 2, false, true},
    {"AtTheLimitCompressed", (XBSMaxDepth - 2) / 2, true, true},
    {"OneBeyond", (XBSMaxDepth - 2) / 2 + 1, false, false},
    {"FarBeyond", 27000, false, false},
    {"FarBeyondCompressed", 27000, true, false},
};

class XmlNesting : public testing::TestWithParam<TNestingCase> {};

// With a limit of 4096, (4096 - 2) / 2 = 2047 lists fit, the innermost Objs lying at exactly 4096.
// One more list would reach 4098. The case of 27000 lists also shows that a far deeper document
// ends in the same error and not in an exhausted stack.
TEST_P(XmlNesting, DeepListsLoadUpToTheLimitAndBeyondItFailClearly)
{
  Register3DClasses();
  const TNestingCase& c = GetParam();
  TMemoryStream bytes(DocumentBytes(NestedListsText(c.Levels), c.Compress));
  TDesigner3D ds;
  TXml3D read(&ds);
  // Stands outside the try block on purpose: parsing accepts any of these depths, and the limit
  // applies only when objects are made from the elements.
  read.LoadFromStream(bytes);
  if (c.Loads) {
    read.LoadList(read.GetModelNode(), ds.Model());
    EXPECT_EQ(ListDepth(ds.Model()), c.Levels);
    return;
  }
  try {
    read.LoadList(read.GetModelNode(), ds.Model());
    FAIL() << "loaded";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "XML objects nested deeper than 4096 levels");
  }
  // Everything up to the limit was read; the reader takes nothing beyond it.
  EXPECT_EQ(ListDepth(ds.Model()), (XBSMaxDepth - 2) / 2);
}

INSTANTIATE_TEST_SUITE_P(Depths, XmlNesting, testing::ValuesIn(NestingCases),
                         [](const testing::TestParamInfo<TNestingCase>& i) { return std::string(i.param.Name); });

// A document put together in memory is read under the same limit, wherever the reading
// starts.
TEST(XmlNestingInMemory, LimitCountsFromTheRootElementWhereverReadingStarts)
{
  Register3DClasses();
  TDesigner3D ds;
  TXml3D doc(&ds, "Document");
  pugi::xml_node parent = doc.GetModelNode();
  // Objects at depths 3, 5, ... 4095 fit; one more would hold its values at 4098.
  for (int depth = 3; depth <= XBSMaxDepth + 1; depth += 2) {
    // The last round puts an object at 4097, one more than fits, so the document holds 2048 lists
    // in all.
    pugi::xml_node obj = parent.append_child("Obj");
    obj.append_child("Type").text().set("List");
    parent = obj.append_child("Objs");
  }
  // Reading from the middle of the tree: the tenth list's "Objs", 22 levels deep.
  pugi::xml_node deep = doc.GetModelNode();
  for (int i = 0; i < 10; ++i) {
    // Each round goes down two levels, from Model at 2 to 22 after ten rounds.
    deep = deep.child("Obj").child("Objs");
  }
  ASSERT_TRUE(deep);
  EXPECT_THROW(doc.LoadList(deep, ds.Model()), EReadError);
  // From level 22, (4096 - 22) / 2 = 2037 more lists fit, while 2038 lie below. Had the depth been
  // counted from the starting node, all of them would have loaded without an error.
  EXPECT_EQ(ListDepth(ds.Model()), (XBSMaxDepth - 22) / 2);
}

// ---- loose lists with global placements ----

TEST(GlobalPlacement, OnlyObjectsOfPlacedOwnersKeepTheirGlobalMatrix)
{
  Register3DClasses();
  TDesigner3D ds;
  auto* direct = TObject3D::CreateOwned<T3DObjectClone>(ds.Model());
  direct->SetPosition({5, 0, 0});
  auto* group = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  group->SetPosition({0, 100, 0});
  // The group is both moved and turned, so the nested object's global place differs from its own
  // position in more than an offset.
  group->RotateZ(std::numbers::pi / 2);
  auto* nested = TObject3D::CreateOwned<T3DObjectClone>(group);
  nested->SetPosition({10, 0, 0});
  // Taken from the live tree before saving, as the value that the loaded object has to match.
  const TVector3d nestedGlobal = nested->ObjectToGlobal(ZeroVector);

  // The list only refers to objects that the model's tree owns, so unlike the loaded list at the
  // end it is not freed with its items.
  TList3D list;
  list.Add(direct);
  list.Add(nested);
  TXBS3D doc(&ds);
  doc.SaveListGCS(&list, doc.GetModelNode());
  // A child of the model itself gets no matrix node, as its own position is already global. The
  // nested clone needs one, because its group is not saved with it.
  EXPECT_EQ(doc.GetModelNode()->GetNode(0)->FindNode("GMatrix"), nullptr);
  ASSERT_NE(doc.GetModelNode()->GetNode(1)->FindNode("GMatrix"), nullptr);

  TDesigner3D other;
  TXBS3D read(&other);
  read.Assign(doc);
  TList3D loaded;
  read.LoadListGCS(read.GetModelNode(), &loaded);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded[0]->Position(), TVector3d(5, 0, 0));
  // The turn takes (10, 0, 0) to (0, 10, 0) and the group's position adds 100, giving (0, 110, 0).
  // That becomes the clone's own position now that it has no group.
  EXPECT_TRUE(VectorsEqual(loaded[1]->Position(), nestedGlobal));
  EXPECT_TRUE(VectorsEqual(nestedGlobal, TVector3d(0, 110, 0)));
  // The loaded objects have no owner, so they have to be freed explicitly together with the list.
  loaded.FreeAndClear();
}

TEST(XbsDocument, PlainListsAmongListItemsLoadAsLists)
{
  // Plain lists and the model root share one stream number: an item of a list of
  // objects is never a second model, with or without global matrices.
  Register3DClasses();
  TDesigner3D ds;
  auto* group = TObject3D::CreateOwned<T3DObjectList>(ds.Model());
  TObject3D::CreateOwned<T3DObjectClone>(group);
  TList3D list;
  // The group carries the shared number 1000 and is saved as an item, the case in which it could
  // be mistaken for a model.
  list.Add(group);
  TXBS3D doc(&ds);
  // Both forms go into separate nodes of one document, so each loader sees only what its own
  // counterpart wrote.
  doc.SaveList(&list, doc.FindOrCreate("Plain"));
  doc.SaveListGCS(&list, doc.FindOrCreate("Global"));
  for (const char* form : {"Plain", "Global"}) {
    TList3D loaded;
    if (std::string(form) == "Plain")
      doc.LoadList(doc.FindOrCreate(form), &loaded);
    else
      doc.LoadListGCS(doc.FindOrCreate(form), &loaded);
    ASSERT_EQ(loaded.Count(), 1) << form;
    EXPECT_EQ(loaded[0]->ClassType(), &T3DObjectList::ClassInfo) << form;
    // The clone inside shows that the item was read as a list with its content and not just
    // created with the right class.
    EXPECT_EQ(static_cast<T3DObjectList*>(loaded[0])->Count(), 1) << form;
    loaded.FreeAndClear();
  }
}

}  // namespace
