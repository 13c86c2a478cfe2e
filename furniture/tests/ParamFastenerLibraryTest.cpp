// The library of parametric fastener definitions: groups and their two stored forms,
// the defaults, lookups, merging of other libraries, and the library file: loaded,
// saved and reloaded, made when missing, and never written over when it cannot be read.
#include "furniture/ParamFastenerLibrary.h"

#include "furniture/ParamFastener.h"
#include "furniture/ParamFastenerKinds.h"
#include "kernel3d/Kernel3DError.h"
#include "persistence/Stream.h"
#include "persistence/TempFile.h"
#include "persistence/XBSDoc.h"
#include "services/DialogAnswerer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

using TParams = std::initializer_list<std::pair<const char*, double>>;

// A kind that only a factory of its own makes, as the installation schemes are made.
class TLibraryTestJoint : public TParamFastener {
  KD_PERSISTENT(TLibraryTestJoint, TParamFastener);

public:
  TLibraryTestJoint() : TParamFastener(pftJoint, fdmJoint) {}
};

// A definition with the given stored parameters, set as a stored node would set them.
std::unique_ptr<TParamFastener> Def(TParamFastType Type, const std::string& Name, TParams Params)
{
  // The parameters go in through LoadFrom because the factory returns the base class, which is all
  // this helper knows. The keys in Params must therefore be the stored names of the fields.
  auto def = TParamFastenerFactory::Builtin().CreateNew(Type);
  TXBSDoc data("Data");
  data.WriteString("Name", Name);
  for (const auto& [param, value] : Params)
    data.WriteFloat(param, value);
  def->LoadFrom(&data);
  return def;
}

// Turns a library into one string, so that two can be compared by content in a single check. What
// is not stored, such as the selected index or a thickness, escapes the comparison.
std::string Data(const TParamFastDB& DB)
{
  TXBSDoc doc("Fasteners");
  DB.SaveTo(&doc);
  return doc.GetDataString();
}

std::string Data(const TParamFastGroup& Group)
{
  TXBSDoc doc("Data");
  Group.SaveTo(&doc);
  return doc.GetDataString();
}

std::string ReadBytes(const std::string& FileName)
{
  // Binary mode keeps line ends as they are, which the byte-for-byte comparisons rely on. A file
  // that cannot be opened reads as an empty string.
  std::ifstream in(FileName, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& FileName, const std::string& Bytes)
{
  // The stream closes when the function returns, so the bytes are on file before a library opens
  // it. Earlier contents are dropped.
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  out << Bytes;
}

// Keeps the stored order and repeated names, so a check on the result fixes both the layout and
// the number of nodes.
std::vector<std::string> ChildNames(const TXBSNode* Node)
{
  std::vector<std::string> names;
  for (int i = 0; i < Node->Count(); ++i)
    names.push_back(Node->Nodes(i)->GetName());
  return names;
}

// A small library: screws with two definitions, holes with one, an empty pin group.
void FillSample(TParamFastDB& DB)
{
  TParamFastGroup* screws = DB.AddGroup(pftScrew, "Евровинты");
  // Add returns the definition now owned by the group, which allows the path to be set in the same
  // statement. It is set by hand because the definition was not made by the group's AddNew.
  screws->Add(Def(pftScrew, "7x50", {{"d1", 7}, {"d2", 5}, {"h", 50}}))->SetPath("Евровинты");
  screws->Add(Def(pftScrew, "6x40", {{"d1", 6}, {"h", 40}}))->SetPath("Евровинты");
  // Something other than the first item, so that a copy which forgets the selection can be told
  // apart.
  screws->SetSelectedIndex(1);
  TParamFastGroup* holes = DB.AddGroup(pftHole, "Отверстия сквозные");
  TXBSDoc hole("Data");
  hole.WriteFloat("d", 5);
  holes->AddNew()->LoadFrom(&hole);
  DB.AddGroup(pftPin, "Шканты");
}

class ParamFastLibraryTest : public testing::Test {
protected:
  std::string PathOf(const std::string& Name) const { return FFolder.PathOf(Name); }

  // gtest makes a new fixture for each test, so the folder and the list of messages both start
  // empty.
  TTempFolder FFolder{"kd_fastlib_"};
  // Is not passed to the library: its presence in the fixture is enough for messages to be
  // collected in Messages, where the tests count them instead of a user answering them.
  TDialogAnswerer FDialogs;
};

// --- groups -------------------------------------------------------------------------

TEST(ParamFastGroup, AddNewMakesTheGroupsKindWithItsName)
{
  // The joint kind is absent because the built-in factory does not make it; a test further down
  // registers it in a factory of its own.
  for (TParamFastType type : {pftScrew, pftMiniFix, pftPin, pftHinge, pftHole, pftBlindHole, pftLCorner,
                              pftShelfPin, pftDblMiniFix, pftKnobHandle, pftCabHandle, pftHinge180}) {
    TParamFastGroup group(type);
    group.SetName("Группа");
    TParamFastener* def = group.AddNew();
    ASSERT_EQ(group.Count(), 1) << int(type);
    EXPECT_EQ(group[0], def);
    EXPECT_EQ(def->FastType(), type);
    EXPECT_EQ(def->Path(), "Группа");
  }
}

TEST(ParamFastGroup, AddNewOfNoKindOrTheBoxKindRaises)
{
  for (TParamFastType type : {pftNone, pftBox}) {
    TParamFastGroup group(type);
    // Caught by hand rather than with EXPECT_THROW because the message text is checked as well;
    // ADD_FAILURE covers the case where nothing is thrown. The count afterwards shows that the
    // failed call left no item behind.
    try {
      group.AddNew();
      ADD_FAILURE() << int(type);
    } catch (const E3DError& E) {
      EXPECT_EQ(E.Message(), "Invalid param fastener type");
    }
    EXPECT_EQ(group.Count(), 0);
  }
}

TEST(ParamFastGroup, AnotherKindEmptiesTheGroup)
{
  TParamFastGroup group(pftScrew);
  group.AddNew();
  group.AddNew();
  // Setting the kind it already has must leave the definitions alone; a real change drops them,
  // since they are of the old kind.
  group.SetFastType(pftScrew);
  EXPECT_EQ(group.Count(), 2);
  group.SetFastType(pftPin);
  EXPECT_EQ(group.Count(), 0);
  EXPECT_EQ(group.FastType(), pftPin);
}

TEST(ParamFastGroup, XBSFormHoldsKindNameAndOneFastenerPerDefinition)
{
  TParamFastDB db;
  FillSample(db);
  TXBSDoc doc("Data");
  db[0]->SaveTo(&doc);
  EXPECT_EQ(ChildNames(&doc), (std::vector<std::string>{"Class", "Name", "Fastener", "Fastener"}));
  EXPECT_EQ(doc.ReadInteger("Class"), pftScrew);
  EXPECT_EQ(doc.ReadString("Name"), "Евровинты");
  // Index 3 is the second definition, after Class, Name and the first Fastener. Each definition
  // repeats its kind in this form.
  const TXBSNode* second = doc.Nodes(3);
  EXPECT_EQ(second->ReadInteger("Class"), pftScrew);
  EXPECT_EQ(second->ReadString("Name"), "6x40");
  EXPECT_DOUBLE_EQ(second->ReadFloat("d1"), 6);

  // No kind and no name: the integer and string writers leave both out.
  TXBSDoc empty("Data");
  TParamFastGroup().SaveTo(&empty);
  EXPECT_EQ(empty.Count(), 0);
}

TEST(ParamFastGroup, EveryChildButKindAndNameIsADefinition)
{
  TXBSDoc doc("Data");
  // Written ahead of Class on purpose of order: the reader has to find the kind first, wherever it
  // stands, before it can make any definition.
  doc.NodeNew("Fastener")->WriteFloat("d", 5);
  doc.WriteInteger("Class", pftHole);
  TXBSNode* other = doc.NodeNew("Other");
  other->WriteFloat("d", 8);
  other->WriteString("Path", "Stored");
  doc.WriteString("Name", "Сквозные");

  TParamFastGroup group;
  group.LoadFrom(&doc);
  EXPECT_EQ(group.FastType(), pftHole);
  EXPECT_EQ(group.Name(), "Сквозные");
  ASSERT_EQ(group.Count(), 2);
  EXPECT_EQ(group[0]->FastType(), pftHole);
  EXPECT_EQ(group[0]->Path(), "Сквозные"); // the group's name when none is stored
  EXPECT_EQ(group[1]->Path(), "Stored");
}

TEST(ParamFastGroup, DefinitionsInAGroupOfNoKindOrAnUnknownKindRaise)
{
  // Each document holds one definition, because making it is what has to fail. A box group without
  // definitions can be read, as the XML test of the box kind shows.
  for (int kind : {int(pftNone), int(pftBox), 15, 99}) {
    TXBSDoc doc("Data");
    doc.WriteInteger("Class", kind);
    doc.NodeNew("Fastener")->WriteFloat("d", 5);
    TParamFastGroup group;
    EXPECT_THROW(group.LoadFrom(&doc), E3DError) << kind;
  }
}

TEST(ParamFastGroup, AssignCopiesTheDefinitionsAndTheSelection)
{
  TParamFastDB db;
  FillSample(db);
  // Starts with another kind and an item of its own, so Assign has to replace the contents, not
  // add to them.
  TParamFastGroup copy(pftPin);
  copy.AddNew();
  copy.Assign(*db[0]);
  EXPECT_EQ(copy.FastType(), pftScrew);
  EXPECT_EQ(copy.Name(), "Евровинты");
  EXPECT_EQ(copy.SelectedIndex(), 1);
  ASSERT_EQ(copy.Count(), 2);
  // The items are separate objects, so changing or deleting one group does not touch the other.
  EXPECT_NE(copy[0], (*db[0])[0]);
  EXPECT_EQ(Data(copy), Data(*db[0]));
}

TEST(ParamFastGroup, MergeAppendsCopiesOfWhatIsNotThereYet)
{
  TParamFastGroup group(pftScrew);
  group.SetName("Евровинты");
  group.Add(Def(pftScrew, "7x50", {{"d1", 7}, {"h", 50}}))->SetPath("Евровинты");

  TParamFastGroup other(pftScrew);
  other.Add(Def(pftScrew, "7x50", {{"d1", 7}, {"h", 50}}))->SetPath("Евровинты");
  // Thicknesses are not stored, so they make no difference.
  other.Add(Def(pftScrew, "7x50", {{"d1", 7}, {"h", 50}}))->SetPath("Евровинты");
  other[1]->SetThickness1(16);
  other.Add(Def(pftScrew, "7x50", {{"d1", 7}, {"h", 51}}))->SetPath("Другие");
  other.Add(Def(pftScrew, "7x50", {{"d1", 7}, {"h", 51}}))->SetPath("Другие");

  // Of the four, the first equals the item already there, the second differs just in thickness,
  // the third is new, and the fourth equals the third, which has been appended by then. So 1 + 1 =
  // 2.
  group.Merge(other);
  ASSERT_EQ(group.Count(), 2);
  // The new item is a copy; other keeps its own and can still be stored below.
  EXPECT_NE(group[1], other[2]);
  EXPECT_TRUE(TParamFastener::FastenerEqual(*group[1], *other[2]));
  EXPECT_EQ(group[1]->Path(), "Другие");

  // The same through a stored group.
  TXBSDoc doc("Data");
  other.SaveTo(&doc);
  group.Merge(&doc);
  EXPECT_EQ(group.Count(), 2);
  EXPECT_TRUE(group.FindDuplicate(*other[3]));
}

// --- the library in memory ----------------------------------------------------------

TEST(ParamFastDB, DefaultsAreThirteenEmptyGroups)
{
  // Order matters: other tests take groups by position, such as db[2] and db[9]. Three groups
  // share the screw kind, so a kind alone does not identify a group.
  const std::pair<TParamFastType, const char*> expected[] = {
      {pftLCorner, "Уголки"},
      {pftScrew, "Евровинты"},
      {pftScrew, "Шурупы"},
      {pftScrew, "Гвозди"},
      {pftShelfPin, "Полкодержатели"},
      {pftPin, "Шканты"},
      {pftMiniFix, "Стяжки"},
      {pftHole, "Отверстия сквозные"},
      {pftBlindHole, "Отверстия глухие"},
      {pftHinge, "Петли"},
      {pftDblMiniFix, "Двойные стяжки"},
      {pftKnobHandle, "Ручки-кнопки"},
      {pftCabHandle, "Ручки-скобы"},
  };
  TParamFastDB db;
  // Filled beforehand so that the defaults must replace the contents: appending would give 3 + 13
  // = 16 groups.
  FillSample(db);
  db.LoadDefaults();
  ASSERT_EQ(db.Count(), 13);
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(db[i]->FastType(), expected[i].first) << i;
    EXPECT_EQ(db[i]->Name(), expected[i].second) << i;
    EXPECT_EQ(db[i]->Count(), 0) << i;
  }
}

TEST(ParamFastDB, FindGroupIgnoresCaseAndReturnsTheFirst)
{
  TParamFastDB db;
  db.LoadDefaults();
  EXPECT_EQ(db.FindGroup("петли"), db[9]);
  EXPECT_EQ(db.FindGroup("ШУРУПЫ", pftScrew), db[2]);
  // The name exists but belongs to a screw group; when a kind is passed, both have to match.
  EXPECT_EQ(db.FindGroup("Шурупы", pftPin), nullptr);
  EXPECT_EQ(db.FindGroup("Саморезы"), nullptr);

  // AddGroup does not look for an existing namesake. The new group goes to the end, and lookups by
  // name keep returning the earlier one, so it is reached through the returned pointer or its
  // index.
  TParamFastGroup* second = db.AddGroup(pftScrew, "Шурупы");
  EXPECT_EQ(db.Count(), 14);
  EXPECT_EQ(db[13], second);
  EXPECT_EQ(db.FindGroup("Шурупы"), db[2]);
  EXPECT_EQ(db.FindGroup("Шурупы", pftScrew), db[2]);
}

TEST(ParamFastDB, FindOrAddGroupByNode)
{
  TParamFastDB db;
  db.LoadDefaults();
  // Returns an owning pointer; used inside a call, the document lives until that whole expression
  // ends, long enough for the lookup.
  const auto node = [](TParamFastType Type, const char* Name) {
    auto doc = std::make_unique<TXBSDoc>("Group");
    doc->WriteInteger("Class", Type);
    doc->WriteString("Name", Name);
    return doc;
  };
  EXPECT_EQ(db.FindGroup(node(pftHinge, "ПЕТЛИ").get()), db[9]);
  EXPECT_EQ(db.FindOrAddGroup(node(pftHinge, "ПЕТЛИ").get()), db[9]);
  // A box group is neither found nor added: the result is null and the count stays 13, so callers
  // have to check for null.
  EXPECT_EQ(db.FindOrAddGroup(node(pftBox, "Ящики").get()), nullptr);
  EXPECT_EQ(db.Count(), 13);
  // The same name with another kind does not match the group at index 9, so a fourteenth one is
  // added.
  TParamFastGroup* added = db.FindOrAddGroup(node(pftHinge180, "Петли").get());
  ASSERT_EQ(db.Count(), 14);
  EXPECT_EQ(db[13], added);
  EXPECT_EQ(added->FastType(), pftHinge180);
}

TEST(ParamFastDB, XBSFormIsOneGroupNodePerGroup)
{
  TParamFastDB db;
  FillSample(db);
  TXBSDoc doc("Fasteners");
  db.SaveTo(&doc);
  EXPECT_EQ(ChildNames(&doc), (std::vector<std::string>{"Group", "Group", "Group"}));
  EXPECT_EQ(ChildNames(doc.Nodes(2)), (std::vector<std::string>{"Class", "Name"}));

  TParamFastDB loaded;
  // Must be gone after loading: with true the stored groups replace the present ones, which gives
  // 3 and not 4.
  loaded.AddGroup(pftHinge, "Петли");
  loaded.LoadFrom(&doc, true);
  ASSERT_EQ(loaded.Count(), 3);
  EXPECT_EQ(Data(loaded), Data(db));
}

TEST(ParamFastDB, XMLFormRoundTrip)
{
  TParamFastDB db;
  FillSample(db);
  pugi::xml_document xml;
  pugi::xml_node root = xml.append_child("Fasteners");
  db.SaveToXML(root);
  const pugi::xml_node group = root.first_child();
  EXPECT_STREQ(group.name(), "Group");
  EXPECT_EQ(group.attribute("Class").as_int(), pftScrew);
  EXPECT_STREQ(group.child("Name").text().get(), "Евровинты");
  // In XML a definition carries no kind of its own and depends on its group's attribute, whereas
  // the XBS form repeats it on each one.
  EXPECT_FALSE(group.child("Fastener").attribute("Class"));

  TParamFastDB loaded;
  loaded.LoadFromXML(root);
  ASSERT_EQ(loaded.Count(), 3);
  ASSERT_EQ(loaded[0]->Count(), 2);
  EXPECT_EQ(Data(loaded), Data(db));
}

TEST(ParamFastDB, XMLGroupNameIsReadFromTheElementOrTheAttribute)
{
  pugi::xml_document xml;
  // Three spellings of a group: name as attribute, as element, and both at once. In the last the
  // element wins, giving "Element".
  ASSERT_TRUE(xml.load_string("<Fasteners>"
                              "<Group Class=\"3\" Name=\"Шканты\"><Fastener><d>8</d></Fastener></Group>"
                              "<Group Class=\"3\"><Name>Нагели</Name><Fastener><d>10</d></Fastener></Group>"
                              "<Group Class=\"3\" Name=\"Attr\"><Name>Element</Name></Group>"
                              "</Fasteners>"));
  TParamFastDB db;
  db.LoadFromXML(xml.document_element());
  ASSERT_EQ(db.Count(), 3);
  EXPECT_EQ(db[0]->Name(), "Шканты");
  EXPECT_EQ(db[1]->Name(), "Нагели");
  EXPECT_EQ(db[2]->Name(), "Element");
  // The name element is no definition.
  EXPECT_EQ(db[0]->Count(), 1);
  EXPECT_EQ(db[1]->Count(), 1);
  EXPECT_EQ(db[2]->Count(), 0);
}

TEST(ParamFastDB, TheBoxKindIsSkippedByTheXBSReaderAndKeptByTheXMLReader)
{
  TParamFastDB db;
  FillSample(db);
  db.AddGroup(pftBox, "Ящики");
  // Added after the box group to show that the XBS reader skips one group and carries on: of 3 + 2
  // = 5 groups 4 remain, and this one moves from index 4 to 3.
  db.AddGroup(pftMiniFix, "Стяжки");

  TXBSDoc doc("Fasteners");
  db.SaveTo(&doc);
  TParamFastDB fromXBS;
  fromXBS.LoadFrom(&doc, true);
  ASSERT_EQ(fromXBS.Count(), 4);
  EXPECT_EQ(fromXBS[3]->Name(), "Стяжки");
  EXPECT_EQ(fromXBS.FindGroup("Ящики"), nullptr);

  pugi::xml_document xml;
  pugi::xml_node root = xml.append_child("Fasteners");
  db.SaveToXML(root);
  TParamFastDB fromXML;
  fromXML.LoadFromXML(xml.document_element());
  ASSERT_EQ(fromXML.Count(), 5);
  EXPECT_EQ(fromXML[3]->FastType(), pftBox);
  EXPECT_EQ(fromXML[3]->Name(), "Ящики");
}

TEST(ParamFastDB, LCornerKeepsItsHoleGroupsInTheLibrary)
{
  TParamFastDB db;
  db.LoadDefaults();
  auto corner = Def(pftLCorner, "Уголок 20", {});
  // The pointer stays good after the corner is moved into the group below, since the move hands
  // over ownership and not the object.
  auto* lcorner = dynamic_cast<TLCornerFastener*>(corner.get());
  ASSERT_NE(lcorner, nullptr);
  lcorner->Plane1Holes()->Add(Def(pftHole, "", {{"x", 10}, {"y", 8}, {"d", 4}, {"h", 12}}));
  lcorner->Plane2Holes()->Add(Def(pftHole, "", {{"x", 12}, {"y", 8}, {"d", 4}, {"h", 14}}));
  lcorner->Plane2Holes()->Add(Def(pftHole, "", {{"x", 30}, {"y", 8}, {"d", 4}, {"h", 14}}));
  db[0]->Add(std::move(corner));

  TXBSDoc doc("Fasteners");
  db.SaveTo(&doc);
  const TXBSNode* stored = doc.Nodes(0)->FindNode("Fastener");
  ASSERT_NE(stored, nullptr);
  // Both nodes must be present yet empty; the holes are stored under Plane1 and Plane2.
  for (const char* name : {"Plane1Holes", "Plane2Holes"}) {
    ASSERT_NE(stored->FindNode(name), nullptr) << name;
    EXPECT_EQ(stored->FindNode(name)->Count(), 0) << name;
  }
  ASSERT_NE(stored->FindNode("Plane2"), nullptr);
  EXPECT_EQ(ChildNames(stored->FindNode("Plane2")), (std::vector<std::string>{"Class", "Fastener", "Fastener"}));

  TParamFastDB loaded;
  loaded.LoadFrom(&doc, true);
  ASSERT_EQ(loaded[0]->Count(), 1);
  const auto* reread = dynamic_cast<const TLCornerFastener*>(loaded[0]->Items(0));
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(reread->Plane1Holes()->Count(), 1);
  ASSERT_EQ(reread->Plane2Holes()->Count(), 2);
  EXPECT_EQ(Data(loaded), Data(db));
  EXPECT_TRUE(loaded[0]->FindDuplicate(*db[0]->Items(0)));

  // One hole moved makes another corner.
  auto moved = loaded[0]->Items(0)->MakeCopy();
  TXBSDoc x("Data");
  x.WriteFloat("x", 31);
  // Works on a copy so that the library's corner keeps its values. The second hole goes from x =
  // 30 to 31, and the duplicate check has to notice it, which means that it compares the holes
  // inside the groups.
  static_cast<TLCornerFastener*>(moved.get())->Plane2Holes()->Items(1)->LoadFrom(&x);
  EXPECT_FALSE(loaded[0]->FindDuplicate(*moved));
}

// --- the library file ---------------------------------------------------------------

TEST_F(ParamFastLibraryTest, SavedAndReloaded)
{
  TParamFastDB db;
  FillSample(db);
  db.AddGroup(pftBox, "Ящики");
  const std::string file = PathOf("fasteners.fst");
  db.SaveToFile(file);
  // SaveToFile does not make the file the library's own; LoadFromFile does.
  EXPECT_EQ(db.FileName(), "");

  TXBSDoc stored;
  stored.LoadFromFile(file);
  EXPECT_EQ(stored.GetName(), "Fasteners");
  // The box group is written to the file: it is dropped on reading, not on saving.
  EXPECT_EQ(stored.Count(), 4);

  TParamFastDB loaded;
  loaded.LoadFromFile(file);
  EXPECT_EQ(loaded.FileName(), file);
  EXPECT_FALSE(loaded.FileUnreadable());
  ASSERT_EQ(loaded.Count(), 3); // without the box group
  // Removes the box group from the original too, so that the two can be compared.
  db.Delete(3);
  EXPECT_EQ(Data(loaded), Data(db));
  EXPECT_TRUE(FDialogs.Messages.empty());

  // Flush writes the library back to its own file.
  loaded.AddGroup(pftHinge, "Петли")->AddNew();
  // Writes to the name remembered by LoadFromFile.
  loaded.Flush();
  TParamFastDB again;
  again.LoadFromFile(file);
  EXPECT_EQ(Data(again), Data(loaded));
}

TEST_F(ParamFastLibraryTest, GroupsMakeTheirDefinitionsThroughTheLibrarysFactory)
{
  TParamFastenerFactory factory;
  // Libraries made with this factory can create the joint kind; it is passed to each of them, so
  // the built-in factory is unchanged.
  factory.Register(pftJoint, [] { return std::unique_ptr<TParamFastener>(new TLibraryTestJoint()); });
  TParamFastDB db(factory);
  db.AddGroup(pftJoint, "Схемы")->AddNew()->SetName("Схема 1");
  const std::string file = PathOf("schemes.fst");
  db.SaveToFile(file);

  TParamFastDB loaded(factory);
  loaded.LoadFromFile(file);
  ASSERT_EQ(loaded.Count(), 1);
  ASSERT_EQ(loaded[0]->Count(), 1);
  EXPECT_NE(dynamic_cast<TLibraryTestJoint*>(loaded[0]->Items(0)), nullptr);
  EXPECT_NE(dynamic_cast<TLibraryTestJoint*>(loaded[0]->AddNew()), nullptr);
  // The file's one definition is already in the group, beside the new one from AddNew, so the
  // count stays at 2. Merging has to use the same factory to read the file at all.
  loaded.AddFromFile(file);
  EXPECT_EQ(loaded[0]->Count(), 2);

  // Without the kind the file cannot be read, and stays as it is.
  const std::string bytes = ReadBytes(file);
  // Uses the built-in factory, which cannot make the joint. The library then falls back to the 13
  // defaults, tells the user once, and marks the file unreadable so that Flush leaves it alone.
  TParamFastDB plain;
  plain.LoadFromFile(file);
  EXPECT_TRUE(plain.FileUnreadable());
  EXPECT_EQ(plain.Count(), 13);
  plain.Flush();
  EXPECT_EQ(ReadBytes(file), bytes);
  EXPECT_EQ(FDialogs.Messages.size(), 1u);
}

TEST_F(ParamFastLibraryTest, XMLLibraryFileIsRead)
{
  TParamFastDB db;
  FillSample(db);
  db.AddGroup(pftBox, "Ящики");
  pugi::xml_document xml;
  pugi::xml_node root = xml.append_child("Fasteners");
  db.SaveToXML(root);
  const std::string file = PathOf("fasteners.xml");
  ASSERT_TRUE(xml.save_file(file.c_str()));

  TParamFastDB loaded;
  loaded.LoadFromFile(file);
  EXPECT_EQ(loaded.FileName(), file);
  EXPECT_FALSE(loaded.FileUnreadable());
  // Nothing needs deleting before this comparison, because the XML reader keeps the box group.
  EXPECT_EQ(Data(loaded), Data(db));
  // A flush turns it into the XBS form.
  loaded.Flush();
  TXBSDoc stored;
  stored.LoadFromFile(file);
  EXPECT_EQ(stored.Count(), 4);
}

TEST_F(ParamFastLibraryTest, MissingLibraryIsMadeByTheNextFlush)
{
  const std::string file = PathOf("new.fst");
  TParamFastDB db;
  // A missing file is an ordinary first start: defaults are loaded and the name is remembered,
  // without a message or the unreadable mark. Loading does not create the file; the Flush below
  // does.
  db.LoadFromFile(file);
  EXPECT_EQ(db.Count(), 13);
  EXPECT_EQ(db.FileName(), file);
  EXPECT_FALSE(db.FileUnreadable());
  EXPECT_TRUE(FDialogs.Messages.empty());
  EXPECT_FALSE(std::filesystem::exists(file));

  db.Flush();
  ASSERT_TRUE(std::filesystem::exists(file));
  TParamFastDB loaded;
  loaded.LoadFromFile(file);
  EXPECT_FALSE(loaded.FileUnreadable());
  EXPECT_EQ(Data(loaded), Data(db));
}

TEST_F(ParamFastLibraryTest, FlushWithoutAFileWritesNothingAndSaveToFileKeepsTheFile)
{
  TParamFastDB db;
  FillSample(db);
  // With no file name there is nowhere to write, and this is not an error.
  EXPECT_NO_THROW(db.Flush());

  const std::string own = PathOf("own.fst");
  const std::string exported = PathOf("export.fst");
  db.SaveToFile(own);
  TParamFastDB loaded;
  loaded.LoadFromFile(own);
  // An export leaves the library attached to its own file. The group added next therefore reaches
  // own.fst, with 4 groups, while the export stays at 3.
  loaded.SaveToFile(exported);
  EXPECT_EQ(loaded.FileName(), own);
  loaded.AddGroup(pftPin, "Новые");
  loaded.Flush();
  TParamFastDB reread;
  reread.LoadFromFile(exported);
  EXPECT_EQ(reread.Count(), 3);
  reread.LoadFromFile(own);
  EXPECT_EQ(reread.Count(), 4);
}

TEST_F(ParamFastLibraryTest, WriteErrorsReachTheCaller)
{
  TParamFastDB db;
  // A missing folder passes for a missing library, so loading succeeds and the failure shows up
  // when something is written.
  db.LoadFromFile(PathOf("no/such/folder/fasteners.fst"));
  EXPECT_THROW(db.Flush(), EFCreateError);
  EXPECT_THROW(db.SaveToFile(PathOf("no/such/folder/other.fst")), EFCreateError);
}

TEST_F(ParamFastLibraryTest, MergedFromAnotherLibrary)
{
  // Both stored forms must merge alike. They share the fixture's folder, so own.fst is written
  // afresh on each pass.
  for (bool asXML : {false, true}) {
    SCOPED_TRACE(asXML ? "XML" : "XBS");
    TParamFastDB other;
    // Spelled in lower case: it has to land in the existing group, since names match regardless of
    // case.
    TParamFastGroup* screws = other.AddGroup(pftScrew, "евровинты");
    screws->Add(Def(pftScrew, "7x50", {{"d1", 7}, {"d2", 5}, {"h", 50}}))->SetPath("Евровинты");
    screws->Add(Def(pftScrew, "7x70", {{"d1", 7}, {"d2", 5}, {"h", 70}}))->SetPath("Импорт");
    other.AddGroup(pftBox, "Ящики");
    other.AddGroup(pftScrew, "Шканты")->AddNew(); // the name of a pin group, but screws
    const std::string file = PathOf(asXML ? "other.xml" : "other.fst");
    if (asXML) {
      pugi::xml_document xml;
      pugi::xml_node root = xml.append_child("Fasteners");
      other.SaveToXML(root);
      ASSERT_TRUE(xml.save_file(file.c_str()));
    } else {
      other.SaveToFile(file);
    }

    const std::string own = PathOf("own.fst");
    TParamFastDB sample;
    FillSample(sample);
    sample.SaveToFile(own);
    TParamFastDB db;
    db.LoadFromFile(own);
    db.AddFromFile(file);
    EXPECT_EQ(db.FileName(), own);
    // Three groups of the sample plus the screws named like the pins; the box group is left out in
    // both forms. The first group grows from 2 to 3, as 7x50 is already there and 7x70 is not.
    ASSERT_EQ(db.Count(), 4);
    ASSERT_EQ(db[0]->Count(), 3);
    EXPECT_EQ(db[0]->Items(2)->Name(), "7x70");
    EXPECT_EQ(db[0]->Items(2)->Path(), "Импорт");
    EXPECT_EQ(db[2]->Count(), 0);
    EXPECT_EQ(db[3]->FastType(), pftScrew);
    EXPECT_EQ(db[3]->Name(), "Шканты");
    EXPECT_EQ(db[3]->Count(), 1);

    // Merging the same again adds nothing.
    const std::string merged = Data(db);
    // The definitions added by the first merge now count as present, including the blank one in
    // the new group.
    db.AddFromFile(file);
    EXPECT_EQ(Data(db), merged);
  }
}

// Library files that exist but cannot be read as a library.
std::string TruncatedLibrary()
{
  TParamFastDB db;
  FillSample(db);
  TXBSDoc doc("Fasteners");
  db.SaveTo(&doc);
  const std::string bytes = doc.GetRawByteStr();
  // Cut in the middle, so the beginning is still that of a real library and the damage is met
  // later.
  return bytes.substr(0, bytes.size() / 2);
}

std::string LibraryOfRoot(const char* Root)
{
  TParamFastDB db;
  FillSample(db);
  // The contents are a complete library and just the root name differs, so it is the name that
  // must lead to rejection.
  TXBSDoc doc(Root);
  db.SaveTo(&doc);
  return doc.GetRawByteStr();
}

// A first sound group, then one of no kind holding a definition.
std::string LibraryWithAGroupOfNoKind()
{
  TXBSDoc doc("Fasteners");
  // Readable by itself, so the error comes after a group has been taken in. A load or merge that
  // keeps partial results would show this one.
  TXBSNode* group = doc.NodeNew("Group");
  group->WriteInteger("Class", pftPin);
  group->WriteString("Name", "Новые");
  TXBSNode* broken = doc.NodeNew("Group");
  broken->WriteString("Name", "Без вида");
  broken->NodeNew("Fastener")->WriteFloat("d", 5);
  return doc.GetRawByteStr();
}

// Bytes is a plain function pointer, which lambdas without captures convert to; the contents are
// built when a test asks for them.
struct TDamagedCase {
  const char* Name;
  std::string (*Bytes)();
};

// gtest finds this by argument lookup and prints the case by name; otherwise it would dump the raw
// bytes of the struct.
void PrintTo(const TDamagedCase& Case, std::ostream* Out) { *Out << Case.Name; }

// An empty file belongs here: it exists, so it is treated as unreadable and not as a missing
// library that may be created.
const TDamagedCase DamagedCases[] = {
    {"Empty", [] { return std::string(); }},
    {"Text", [] { return std::string("no library at all\n"); }},
    {"TruncatedXBS", TruncatedLibrary},
    {"XBSOfAnotherRoot", [] { return LibraryOfRoot("Model"); }},
    {"XBSGroupOfNoKind", LibraryWithAGroupOfNoKind},
    {"XMLGroupOfNoKind",
     [] { return std::string("<Fasteners><Group><Name>X</Name><Fastener><d>5</d></Fastener></Group></Fasteners>"); }},
    {"XMLOfAnotherRoot", [] { return std::string("<Model><Group Class=\"1\"><Name>X</Name></Group></Model>"); }},
    {"BrokenXML", [] { return std::string("<Fasteners><Group Class=\"1\"><Name>X</Name></Fasteners>"); }},
};

// The base fixture has no parameter, so WithParamInterface adds GetParam to it without a second
// fixture.
class DamagedLibraryTest : public ParamFastLibraryTest, public testing::WithParamInterface<TDamagedCase> {};

TEST_P(DamagedLibraryTest, LeftUntouchedAndTheUserToldOnce)
{
  const std::string file = PathOf("fasteners.fst");
  const std::string bytes = GetParam().Bytes();
  WriteBytes(file, bytes);

  TParamFastDB db;
  db.LoadFromFile(file);
  EXPECT_EQ(db.Count(), 13);
  EXPECT_EQ(db.FileName(), file);
  EXPECT_TRUE(db.FileUnreadable());
  ASSERT_EQ(FDialogs.Messages.size(), 1u);
  EXPECT_EQ(FDialogs.Messages[0].DlgType, mtError);
  EXPECT_NE(FDialogs.Messages[0].Text.find(file), std::string::npos) << FDialogs.Messages[0].Text;

  // Gives Flush a change to write, so leaving the file alone is a decision and not just lack of
  // work.
  db.AddGroup(pftPin, "Новые")->AddNew();
  db.Flush();
  db.Flush();
  // Flush passes over the unreadable file silently, but an explicit save to that same name raises,
  // so the caller learns that nothing was stored.
  EXPECT_THROW(db.SaveToFile(file), EFCreateError);
  // Loading the same damaged file again must not repeat the message: the count is still 1
  // afterwards.
  db.LoadFromFile(file);
  db.Flush();
  EXPECT_EQ(FDialogs.Messages.size(), 1u);
  EXPECT_EQ(ReadBytes(file), bytes);

  // The defaults can still go to another file, and the library there is sound.
  const std::string other = PathOf("other.fst");
  db.SaveToFile(other);
  TParamFastDB saved;
  saved.LoadFromFile(other);
  EXPECT_FALSE(saved.FileUnreadable());
  EXPECT_EQ(Data(saved), Data(db));
  EXPECT_EQ(FDialogs.Messages.size(), 1u);

  // Once the file is mended, it is the library's file again.
  WriteBytes(file, ReadBytes(other));
  db.LoadFromFile(file);
  EXPECT_FALSE(db.FileUnreadable());
  db.AddGroup(pftPin, "Ещё");
  db.Flush();
  EXPECT_NE(ReadBytes(file), ReadBytes(other));
}

TEST_P(DamagedLibraryTest, MergingItChangesNothing)
{
  const std::string file = PathOf("damaged.fst");
  WriteBytes(file, GetParam().Bytes());
  TParamFastDB db;
  FillSample(db);
  const std::string before = Data(db);
  // Merging reports by exception, with the file's name in the text, and shows no dialog, unlike
  // loading.
  try {
    db.AddFromFile(file);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& E) {
    EXPECT_NE(E.Message().find(file), std::string::npos) << E.Message();
  }
  // A merge is all or nothing: even where the first group of the file is readable, it must not be
  // left behind in the library.
  EXPECT_EQ(Data(db), before);
  EXPECT_EQ(db.FileName(), "");
  EXPECT_TRUE(FDialogs.Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedLibraryTest, testing::ValuesIn(DamagedCases),
                         [](const testing::TestParamInfo<TDamagedCase>& Info) { return Info.param.Name; });

} // namespace
