// Fitting files in their binary and XML forms (written, read back, their key layout and
// their damaged variants), the stored forms of one copy by document version, and the
// helpers of fittings and blocks that other commands call.
#include "furniture/FurnitureModel.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Model3D.h"
#include "persistence/ExStream.h"
#include "persistence/GeometryStore.h"
#include "persistence/Stream.h"
#include "persistence/TempFile.h"
#include "persistence/ZlibStream.h"
#include "settings/SettingsValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// The opening angle a fitting has when none was set. Turned copies are measured from it, so an
// angle of 2.0 is a turn of 2.0 - HalfPi, about 0.4292.
constexpr double HalfPi = 1.5707963267948966;

// A hinge-like design: a fixed hole and triangle list, a moving hole and list, and
// every description field away from its default.
TFastener* Design(TDesigner3D& DS)
{
  // The caller gets a plain pointer to an object made under the model of DS. The tests never
  // delete it, and it must not be used after DS is gone.
  auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
  f->SetName("Hinge 35");
  f->SetCodeNumber("H-35");
  f->SetDatumMode(fdmFaceFace);
  f->SetParamType(pftHinge);
  f->SetVirdoType(sftHandle);
  f->SetParamOffset(3.5);
  f->SetForEstimate(false);
  f->SetSymmetrizable(true);
  // The range holds both the nominal angle of about 1.57 and the 2.0 that the turned copy test
  // sets.
  f->SetLAngleRange(TRanged{0.5, 2.5});
  f->GetParams()->WriteFloat("HingeOffset", 2.25);
  f->GetParams()->WriteInteger("Top", 3);
  f->GetParams()->WriteString("Maker", "only binary files keep this");
  THole* fixed = f->Holes().NewHole();
  fixed->SetDirection({0, 0, -1});
  fixed->SetRadius(4);
  fixed->SetDepth(12);
  THole* moving = f->Holes().NewHole();
  moving->SetPosition({10, 0, 0});
  moving->SetDirection({0, 0, -1});
  moving->SetRadius(2.5);
  moving->SetDepth(8);
  // Each list gets one triangle, and the second arguments differ, {10, 0, 1} against {20, 0, 1}.
  // Reading Vertex2 of list 1 therefore shows whether the lists came back in order.
  f->AddTriList()->Add({0, 0, 1}, {10, 0, 1}, {0, 10, 1});
  f->AddTriList()->Add({10, 0, 1}, {20, 0, 1}, {10, 10, 1});
  // The two indexes split the design: list 0 and hole 0 stay fixed, while list 1 and hole 1 turn
  // with the opening angle. The edge index is left alone and reads back as -1, which means no
  // turning part.
  f->SetFirstRotTriList(1);
  f->SetFirstRotatedHole(1);
  // Runs after the holes and lists are in place, because it works from them. The size box that the
  // tests compare is there after this call.
  f->MakeFromHoles();
  f->SetColor(0x123456);
  return f;
}

// Names come in document order with duplicates kept, so comparing the result checks the writing
// order as well as the set of keys. Two holes give "Hole", "Hole".
std::vector<std::string> ChildNames(const TXBSNode* Node)
{
  std::vector<std::string> r;
  for (int i = 0; i < Node->Count(); ++i) {
    r.push_back(Node->GetNode(i)->GetName());
  }
  return r;
}

// In pugixml text and comments are child nodes too, so only elements are taken. Otherwise an entry
// without a name could slip into the list and upset the comparison.
std::vector<std::string> ChildNames(const pugi::xml_node& Node)
{
  std::vector<std::string> r;
  for (pugi::xml_node c = Node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) {
      r.emplace_back(c.name());
    }
  }
  return r;
}

// A fitting file as the library writes one: the article in the header, the design as
// the only item of the description list.
std::string FittingFileXBS(TDesigner3D& DS, TFastener* F)
{
  TXBS3DFile file(&DS);
  file.WriteHeader();
  // The article is a temporary that only carries the design's name, code and datum mode into the
  // header. The design itself is stored separately below.
  auto article = TObject3D::CreateTemp<TFurnArticle>(&DS);
  article->SetName(F->Name());
  article->Code = F->CodeNumber();
  article->DatumMode = F->DatumMode();
  article->FileType = fftFurniture;
  article->SaveToXBS(file.ArticleNode());
  // The item's node name is the description key, "F" followed by the id, such as F4242. Copies
  // find their design in the list by this key.
  F->SaveDescriptionXBS(file.FurnListNode()->NodeNew(F->DescriptionKey()));
  TMemoryStream s;
  file.SaveToStream(s);
  return s.AsByteString();
}

// The counterpart of FittingFileXBS, except that no article is filled in. A reader of this form
// has to take name and code from the description alone. The same LoadFastener call opens both
// results, so it has to tell the forms apart by content or name.
std::string FittingFileXml(TDesigner3D& DS, TFastener* F)
{
  TXml3DFile file(&DS);
  file.WriteHeader();
  pugi::xml_node item = file.FurnListNode().append_child(F->DescriptionKey().c_str());
  F->SaveDescriptionXml(item);
  TMemoryStream s;
  file.SaveToStream(s);
  return s.AsByteString();
}

// The parameter picks the form, true for XML and false for binary, so each test body runs twice.
// DS holds the design that is written, and most tests load into a second designer.
class FittingFile : public testing::TestWithParam<bool> {
protected:
  // Runs before each test of the fixture, so registering the classes has to tolerate being
  // repeated within one process.
  void SetUp() override { RegisterFurnitureClasses(); }
  bool Xml() const { return GetParam(); }
  std::string Bytes(TFastener* F) { return Xml() ? FittingFileXml(DS, F) : FittingFileXBS(DS, F); }
  // The stream is a temporary that closes at the end of its statement, so the bytes are in the
  // file before the name is returned. The name is the same for each call in a test, and opening
  // truncates, so a later call replaces the earlier contents.
  std::string Write(const std::string& Bytes)
  {
    const std::string name = Folder.Path() + (Xml() ? "/fitting.xml.f3d" : "/fitting.f3d");
    std::ofstream(name, std::ios::binary).write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    return name;
  }
  TDesigner3D DS;
  TTempFolder Folder{"kd_fitting_"};
};

TEST_P(FittingFile, LoadFastenerReadsTheDesignBack)
{
  TFastener* f = Design(DS);
  const std::string name = Write(Bytes(f));
  // Loading into a second designer makes sure that nothing seen below comes from objects the
  // source model already holds.
  TDesigner3D other;
  std::unique_ptr<TFastener> back = TXBS3DFile::LoadFastener(name, &other);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->DS(), &other);
  EXPECT_EQ(back->Name(), "Hinge 35");
  EXPECT_EQ(back->CodeNumber(), "H-35");
  EXPECT_EQ(back->FastID(), f->FastID());
  EXPECT_EQ(back->Color(), 0x123456u);
  EXPECT_EQ(back->DatumMode(), fdmFaceFace);
  EXPECT_EQ(back->ParamType(), pftHinge);
  // The XML form keeps no fitting class.
  EXPECT_EQ(back->VirdoType(), Xml() ? sftNone : sftHandle);
  EXPECT_DOUBLE_EQ(back->ParamOffset(), 3.5);
  // Design sets a range but no angle, so the nominal quarter turn is expected here.
  EXPECT_DOUBLE_EQ(back->LAngle(), HalfPi);
  EXPECT_DOUBLE_EQ(back->LAngleRange().Min, 0.5);
  EXPECT_DOUBLE_EQ(back->LAngleRange().Max, 2.5);
  EXPECT_FALSE(back->ForEstimate());
  EXPECT_TRUE(back->Symmetrizable());
  EXPECT_TRUE(VectorsEqual(back->SizeMin(), f->SizeMin()));
  EXPECT_TRUE(VectorsEqual(back->SizeMax(), f->SizeMax()));
  ASSERT_EQ(back->Holes().Count(), 2);
  EXPECT_DOUBLE_EQ(back->Holes()[0]->Radius(), 4);
  EXPECT_DOUBLE_EQ(back->Holes()[1]->Radius(), 2.5);
  EXPECT_TRUE(VectorsEqual(back->Holes()[1]->Position(), {10, 0, 0}));
  ASSERT_EQ(back->TriListsCount(), 2);
  // List 0 has {10, 0, 1} at this place, so swapped or merged lists would show.
  EXPECT_TRUE(VectorsEqual(back->GetTriList(1)->GetTriangle(0)->Vertex2, {20, 0, 1}));
  EXPECT_EQ(back->FirstRotTriList(), 1);
  EXPECT_EQ(back->FirstRotHole(), 1);
  EXPECT_EQ(back->FirstRotEdge(), -1);
  // The XML form writes no parameter data.
  if (Xml()) {
    EXPECT_EQ(back->AdvParamData(), nullptr);
  } else {
    ASSERT_NE(back->AdvParamData(), nullptr);
    EXPECT_DOUBLE_EQ(back->AdvParamData()->ReadFloat("HingeOffset"), 2.25);
    EXPECT_EQ(back->AdvParamData()->ReadString("Maker"), "only binary files keep this");
  }
}

TEST_P(FittingFile, LoadFastenerOrFragementGivesTheFitting)
{
  TFastener* f = Design(DS);
  const std::string bytes = Bytes(f);
  TDesigner3D other;
  // This overload reads from a stream and the one further down from a file name. Both return the
  // base type, so the class is checked before each cast.
  TMemoryStream s(bytes);
  std::unique_ptr<TObject3D> obj = TXBS3DFile::LoadFastenerOrFragement(s, &other);
  ASSERT_NE(obj, nullptr);
  ASSERT_TRUE(obj->Is<TFastener>());
  auto* back = static_cast<TFastener*>(obj.get());
  EXPECT_EQ(back->Name(), "Hinge 35");
  EXPECT_EQ(back->Holes().Count(), 2);
  EXPECT_EQ(back->TriListsCount(), 2);
  const std::unique_ptr<TObject3D> byName = TXBS3DFile::LoadFastenerOrFragement(Write(bytes), &other);
  ASSERT_TRUE(byName->Is<TFastener>());
  EXPECT_EQ(static_cast<TFastener*>(byName.get())->FastID(), f->FastID());
}

// A fitting file of the same id as a different design already in the model gets a
// free id; the same design keeps its id.
TEST_P(FittingFile, IdOfAnotherDesignIsSettled)
{
  TFastener* f = Design(DS);
  const std::string name = Write(Bytes(f));
  TDesigner3D other;
  // Adding the first result to the model is what makes the second load meet an existing fitting of
  // the same id. As the two designs are equal, the id is kept.
  other.Model()->Add(TXBS3DFile::LoadFastener(name, &other));
  std::unique_ptr<TFastener> again = TXBS3DFile::LoadFastener(name, &other);
  EXPECT_EQ(again->FastID(), f->FastID());

  TDesigner3D clash;
  TFastener* mine = TObject3D::CreateOwned<TFastener>(clash.Model());
  // This fitting has no holes or triangles, so it shares only the id with the file. The loader
  // must then give the newcomer another positive id and leave the one in the model alone.
  mine->SetFastID(f->FastID());
  std::unique_ptr<TFastener> newcomer = TXBS3DFile::LoadFastener(name, &clash);
  EXPECT_GT(newcomer->FastID(), 0);
  EXPECT_NE(newcomer->FastID(), f->FastID());
}

TEST_P(FittingFile, DescriptionKeysInWritingOrder)
{
  TFastener* f = Design(DS);
  const std::string bytes = Bytes(f);
  TMemoryStream s(bytes);
  std::vector<std::string> keys;
  if (Xml()) {
    TXml3DFile file(&DS);
    file.LoadFromStream(s);
    // Checked with ASSERT because the lines below take the first child without testing it.
    ASSERT_EQ(ChildNames(file.FurnListNode()), std::vector<std::string>{f->DescriptionKey()});
    pugi::xml_node d = file.FurnListNode().first_child();
    keys = ChildNames(d);
    // The value for "none" is stored explicitly. Leaving such a key out is not the same: a missing
    // RotHoleIndex, for one, reads as 0.
    EXPECT_EQ(d.child("RotEdgeIndex").text().as_int(), -1);
    EXPECT_EQ(d.child("Color").text().as_int(), 0x123456);
  } else {
    TXBS3DFile file(&DS);
    file.LoadFromStream(s);
    ASSERT_EQ(ChildNames(file.FurnListNode()), std::vector<std::string>{f->DescriptionKey()});
    TXBSNode* d = file.FurnListNode()->GetNode(0);
    keys = ChildNames(d);
    EXPECT_EQ(d->ReadInteger("RotEdgeIndex"), -1);
    EXPECT_EQ(d->ReadInteger("Color"), 0x123456);
    EXPECT_EQ(ChildNames(d->FindNode("Holes")), (std::vector<std::string>{"Hole", "Hole"}));
    // The plain triangle form: list count, then per list its triangles.
    EXPECT_EQ(GetLE<int32_t>(d->FindNode("TriData")->Data().data()), 2);
  }
  // The whole sequence is compared, so a moved key fails just as a missing one does. The binary
  // form has 25 keys. The XML form has 22, the same order without VirdoType, ParData and Edges.
  const std::vector<std::string> binary = {
      "Name",  "Article", "FastID", "DatumMode",   "ParamType",   "VirdoType", "ParamOffset", "ParData",
      "Color", "LAngle.Min", "LAngle.Max", "MinX", "MinY", "MinZ", "MaxX", "MaxY", "MaxZ", "ForEstimate",
      "Symmetrize", "Holes", "TriData", "Edges", "RotTriIndex", "RotHoleIndex", "RotEdgeIndex"};
  const std::vector<std::string> xml = {
      "Name",  "Article", "FastID", "DatumMode", "ParamType", "ParamOffset", "Color", "LAngle.Min", "LAngle.Max",
      "MinX",  "MinY", "MinZ", "MaxX", "MaxY", "MaxZ", "ForEstimate", "Symmetrize", "Holes", "TriData",
      "RotTriIndex", "RotHoleIndex", "RotEdgeIndex"};
  EXPECT_EQ(keys, Xml() ? xml : binary);
}

TEST_P(FittingFile, EmptyDescriptionListIsFurnitureNotFound)
{
  TFastener* f = Design(DS);
  std::string bytes;
  if (Xml()) {
    TXml3DFile file(&DS);
    // The header alone makes a sound document whose description list has no item. The failure
    // expected below is thus about the missing fitting and not about damage.
    file.WriteHeader();
    TMemoryStream s;
    file.SaveToStream(s);
    bytes = s.AsByteString();
  } else {
    TXBS3DFile file(&DS);
    file.WriteHeader();
    TMemoryStream s;
    file.SaveToStream(s);
    bytes = s.AsByteString();
  }
  (void)f;
  // A try block is used so that the message can be checked too. An exception of another type
  // leaves the test body, and the test framework reports it as a failure.
  try {
    (void)TXBS3DFile::LoadFastener(Write(bytes), &DS);
    FAIL() << "loaded";
  } catch (const E3DError& e) {
    EXPECT_STREQ(e.what(), "Furniture not found");
  }
}

// Cutting the file anywhere gives a read error (or the decompressor's), never a crash
// nor a fitting.
TEST_P(FittingFile, TruncatedFileIsAReadError)
{
  const std::string bytes = Bytes(Design(DS));
  // The compressed XML text is whole before the checksum at its end.
  const size_t last = Xml() ? bytes.size() - 9 : bytes.size() - 1;
  // The cuts cover an empty file, the first few bytes, the middle and the very end.
  for (size_t cut : {size_t{0}, size_t{3}, size_t{7}, bytes.size() / 3, bytes.size() / 2, last}) {
    SCOPED_TRACE(cut);
    // A fresh designer for each cut keeps a load that stopped halfway from affecting the next one.
    TDesigner3D other;
    const std::string name = Write(bytes.substr(0, cut));
    try {
      (void)TXBS3DFile::LoadFastener(name, &other);
      // ADD_FAILURE lets the loop go on, so one run reports each cut that was wrongly accepted.
      // FAIL would return at the first.
      ADD_FAILURE() << "loaded";
    } catch (const EReadError&) {
    } catch (const EZLibError&) {
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, FittingFile, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& I) { return I.param ? "Xml" : "Binary"; });

// Damage inside a sound document: the stored values are read errors naming the fitting,
// a damaged mesh of the XML form is skipped as far as it is damaged.
struct TDamage {
  // Name labels the test case, Key is the child of the description to damage, and Value is the
  // integer put in its place.
  const char* Name;
  const char* Key;
  int32_t Value;
  // GoogleTest finds this function by argument lookup and prints the case name with it, instead of
  // the raw bytes of the struct.
  friend void PrintTo(const TDamage& C, std::ostream* os) { *os << C.Name; }
};

// Each row of Damages runs through both the binary and the XML test below.
class DamagedDescription : public testing::TestWithParam<TDamage> {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }
  TDesigner3D DS;
};

TEST_P(DamagedDescription, BinaryValueOutOfRangeNamesTheFitting)
{
  const TDamage& c = GetParam();
  TFastener* f = Design(DS);
  TXBS3DFile file(&DS);
  TMemoryStream in(FittingFileXBS(DS, f));
  // A sound file is read back into nodes, one value is changed and the whole is saved again.
  // Lengths and structure stay right, so only the check of that value can refuse the file.
  file.LoadFromStream(in);
  file.FurnListNode()->GetNode(0)->OverwriteInteger(c.Key, c.Value);
  TMemoryStream out;
  file.SaveToStream(out);
  // The loader reads the stream that was just written, so the position goes back to the start.
  out.SetPosition(0);
  try {
    (void)TXBS3DFile::LoadFastenerOrFragement(out, &DS);
    FAIL() << "loaded";
  } catch (const EReadError& e) {
    // The message must hold the fitting's name and the refused number. The reader therefore has to
    // know the name before it checks the values, and Name is indeed the first key written.
    EXPECT_NE(std::string(e.what()).find("Hinge 35"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(std::to_string(c.Value)), std::string::npos) << e.what();
  }
}

TEST_P(DamagedDescription, XmlValueOutOfRangeNamesTheFitting)
{
  const TDamage& c = GetParam();
  TFastener* f = Design(DS);
  TXml3DFile file(&DS);
  TMemoryStream in(FittingFileXml(DS, f));
  file.LoadFromStream(in);
  // Of the keys in Damages the XML writer leaves out only VirdoType, so that one is appended and
  // the others are overwritten.
  pugi::xml_node d = file.FurnListNode().first_child();
  (d.child(c.Key) ? d.child(c.Key) : d.append_child(c.Key)).text().set(c.Value);
  TMemoryStream out;
  file.SaveToStream(out);
  out.SetPosition(0);
  // The damaged class, 4, has to be ignored here rather than refused, so the load succeeds and the
  // fitting keeps the class for none.
  if (std::string(c.Key) == "VirdoType") {
    // The XML form has no fitting class: the key is not read.
    std::unique_ptr<TObject3D> obj = TXBS3DFile::LoadFastenerOrFragement(out, &DS);
    EXPECT_EQ(static_cast<TFastener*>(obj.get())->VirdoType(), sftNone);
    return;
  }
  try {
    (void)TXBS3DFile::LoadFastenerOrFragement(out, &DS);
    FAIL() << "loaded";
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("Hinge 35"), std::string::npos) << e.what();
  }
}

// Each value lies outside what the reader accepts. The design has two holes and two lists, so a
// turning index of 3 is too high, while -2 lies below -1, the mark for no turning part.
const TDamage Damages[] = {
    {"DatumModeAbove", "DatumMode", 8},     {"DatumModeNegative", "DatumMode", -1},
    {"ParamTypeAbove", "ParamType", 15},    {"VirdoTypeAbove", "VirdoType", 4},
    {"NegativeFastID", "FastID", -5},       {"RotHoleIndexAbove", "RotHoleIndex", 3},
    {"RotTriIndexAbove", "RotTriIndex", 3}, {"RotEdgeIndexBelow", "RotEdgeIndex", -2},
};

INSTANTIATE_TEST_SUITE_P(Values, DamagedDescription, testing::ValuesIn(Damages),
                         [](const testing::TestParamInfo<TDamage>& I) { return I.param.Name; });

TEST(FittingFileDamage, BinaryMeshCutShortIsAReadError)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  TFastener* f = Design(DS);
  TXBS3DFile file(&DS);
  TMemoryStream in(FittingFileXBS(DS, f));
  file.LoadFromStream(in);
  TXBSNode* tri = file.FurnListNode()->GetNode(0)->FindNode("TriData");
  const std::vector<uint8_t> whole = tri->Data();
  // The triangle data and the edge data are damaged one at a time. Both nodes stay in the same
  // document, which is saved anew on each pass.
  for (TXBSNode* damaged : {tri, file.FurnListNode()->GetNode(0)->FindNode("Edges")}) {
    const std::vector<uint8_t> keep = damaged->Data();
    // Keeps just over half of the bytes. The node itself is stored with its new, shorter length,
    // so the document is sound and the error must come from reading the mesh.
    damaged->SetData(keep.data(), keep.size() / 2 + 1);
    TMemoryStream out;
    file.SaveToStream(out);
    out.SetPosition(0);
    EXPECT_THROW((void)TXBS3DFile::LoadFastenerOrFragement(out, &DS), EReadError);
    // Puts the full data back, so that the second pass fails because of the edges and not because
    // of the triangles.
    damaged->SetData(keep.data(), keep.size());
  }
}

// The XML reader takes only the hinge keys of a parameter child.
TEST(FittingFileXml, ParameterDataOfHingeKeysOnly)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  pugi::xml_document doc;
  // The node has parameter data and nothing else, so LoadFurniture must also cope with a
  // description whose other keys are absent.
  pugi::xml_node d = doc.append_child("F7");
  pugi::xml_node par = d.append_child("ParData");
  par.append_child("HingeOffset").text().set(2.25);
  par.append_child("Top").text().set(3);
  par.append_child("Step").text().set(32.0);
  // A vector is three child elements in XML. The reader turns it into a child that
  // ReadVectorFromXBSChild understands.
  pugi::xml_node dir = par.append_child("Dir");
  dir.append_child("x").text().set(0);
  dir.append_child("y").text().set(1);
  dir.append_child("z").text().set(0);
  par.append_child("Maker").text().set("dropped");
  auto f = TObject3D::Create<TFastener>(&DS);
  f->LoadFurniture(d, false);
  TXBSNode* p = f->AdvParamData();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetName(), "ParData");
  // The accepted keys keep the order they have in the XML, and "Maker" is gone although it stood
  // beside them.
  EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"HingeOffset", "Top", "Step", "Dir"}));
  EXPECT_DOUBLE_EQ(p->ReadFloat("HingeOffset"), 2.25);
  EXPECT_EQ(p->ReadInteger("Top"), 3);
  EXPECT_DOUBLE_EQ(p->ReadFloat("Step"), 32);
  EXPECT_TRUE(VectorsEqual(ReadVectorFromXBSChild(p, "Dir"), {0, 1, 0}));
  // Without the child the old parameter data goes.
  f->LoadFurniture(doc.append_child("F8"), false);
  EXPECT_EQ(f->AdvParamData(), nullptr);
}

// A mesh of the XML form that is no base64 or breaks the tagged layout keeps what was
// read before; one that is cut short is a read error like any other.
TEST(FittingFileDamage, XmlMeshDamage)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  TFastener* f = Design(DS);
  TExMemStream good;
  f->SaveTriData(good);
  const std::vector<uint8_t> bytes = good.MemStream().Bytes();
  TExMemStream countOfTwo;
  countOfTwo.WriteInteger(2);
  // The encoded size of the list count is measured by writing one, so the test needs no knowledge
  // of how wide a tagged integer is.
  const size_t prefix = countOfTwo.MemStream().Bytes().size();
  TExMemStream three;
  three.WriteInteger(3);
  std::vector<uint8_t> bad = three.MemStream().Bytes();
  // The count now says three, followed by the two sound lists of the design. The byte pushed next
  // stands where the third list should begin and is no valid tag there.
  bad.insert(bad.end(), bytes.begin() + static_cast<std::ptrdiff_t>(prefix), bytes.end());
  bad.push_back(0xFF);
  // Half of the sound bytes, with the count of two still in front, so the data ends before the
  // promised lists do.
  const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
  struct TCase {
    const char* Name;
    std::string Text;
    // The number of lists expected after loading, or -1 when the load must throw.
    int Lists;
  };
  const TCase cases[] = {
      {"NoBase64", "not base64 at all!", 0},
      {"WrongTagAfterTwoLists", EncodeBase64(bad.data(), bad.size()), 3},
      {"CutShort", EncodeBase64(cut.data(), cut.size()), -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TXml3DFile file(&DS);
    TMemoryStream in(FittingFileXml(DS, f));
    file.LoadFromStream(in);
    file.FurnListNode().first_child().child("TriData").text().set(c.Text.c_str());
    // An index beyond the lists that were read is an error of its own. In the first case no list
    // is read, so the design's index of 1 would be refused. With 0 the outcome depends on the mesh
    // alone.
    file.FurnListNode().first_child().child("RotTriIndex").text().set(0);
    TMemoryStream out;
    file.SaveToStream(out);
    out.SetPosition(0);
    if (c.Lists < 0) {
      EXPECT_THROW((void)LoadFastenerXml(out, &DS), EReadError);
      continue;
    }
    std::unique_ptr<TFastener> back = LoadFastenerXml(out, &DS);
    // The holes are stored apart from the mesh, so both must survive whatever happens to the
    // triangles.
    EXPECT_EQ(back->Holes().Count(), 2);
    ASSERT_EQ(back->TriListsCount(), c.Lists);
    // The list the damage fell in stays, empty.
    for (int i = 0; i < c.Lists; ++i) {
      // Lists 0 and 1 hold one triangle each, and list 2, which the count announced, holds none.
      EXPECT_EQ(back->GetTriList(i)->Count(), i < 2 ? 1 : 0);
    }
  }
}

// Copies inside one model document

std::unique_ptr<TXBSDoc> DocWithList()
{
  auto doc = std::make_unique<TXBSDoc>();
  // With this list in the document, saved objects put their description there, once per key. In a
  // document without it the description goes under the object's own node, as the missing index
  // test shows.
  doc->NodeNew("FurnList");
  return doc;
}

TEST(FittingCopies, MirroredCopyGetsADescriptionOfItsOwn)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  TFastener* f = Design(DS);
  std::unique_ptr<TObject3D> copy = f->Clone();
  auto* mirrored = static_cast<TFastener*>(copy.get());
  // A scale of -1 in x mirrors the copy. Its holes now differ from the design's, so it cannot
  // share the description.
  mirrored->Transform(CreateScaleMatrix(-1, 1, 1));
  // The mirrored id is counted down from INT32_MAX, so 4242 would become 2147479405. Mirroring the
  // id twice gives the first one back, and the pair never needs a lookup table.
  ASSERT_EQ(mirrored->FastID(), INT32_MAX - f->FastID());
  auto doc = DocWithList();
  f->SaveToXBS(doc->NodeNew("A"));
  mirrored->SaveToXBS(doc->NodeNew("B"));
  // The third object has the same key as the first, so three saved objects leave two descriptions.
  f->SaveToXBS(doc->NodeNew("C"));
  EXPECT_EQ(ChildNames(doc->FindNode("FurnList")),
            (std::vector<std::string>{f->DescriptionKey(), mirrored->DescriptionKey()}));
  auto back = TObject3D::Create<TFastener>(&DS);
  back->LoadFromXBS(doc->FindNode("B"));
  ASSERT_EQ(back->Holes().Count(), 2);
  // The mirroring is part of the stored geometry: the hole that sat at x = 10 is read back at -10.
  EXPECT_TRUE(VectorsEqual(back->Holes()[1]->Position(), {-10, 0, 0}));
}

TEST(FittingCopies, TurnedCopyIsStoredAtTheNominalAngle)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  TFastener* f = Design(DS);
  // The first Build is at the nominal angle and the second applies the new one. Holes and
  // triangles then hold turned positions, which saving has to undo in the file.
  f->Build();
  f->SetRotationAngle(2.0);
  f->Build();
  const TVector3d turned = f->Holes()[1]->Position();
  const TVector3d turnedVertex = f->GetTriList(1)->GetTriangle(0)->Vertex2;
  const double a = 2.0 - HalfPi;
  // With a turn of about 0.4292 around the z axis, the hole at (10, 0, 0) moves to about (9.093,
  // 4.161, 0).
  ASSERT_TRUE(VectorsEqual(turned, {10 * std::cos(a), 10 * std::sin(a), 0}));
  auto doc = DocWithList();
  TXBSNode* n = doc->NodeNew("Obj");
  f->SaveToXBS(n);
  // The angle belongs to the copy and is stored in its own node, so copies at different angles can
  // share one description.
  EXPECT_DOUBLE_EQ(n->ReadFloat("RealLAngle"), 2.0);
  // Memory keeps the turned geometry; the description holds the nominal one.
  EXPECT_TRUE(VectorsEqual(f->Holes()[1]->Position(), turned));
  EXPECT_TRUE(VectorsEqual(f->GetTriList(1)->GetTriangle(0)->Vertex2, turnedVertex));
  TXBSNode* hole = doc->FindNode("FurnList")->GetNode(0)->FindNode("Holes")->GetNode(1);
  THole stored;
  stored.LoadFromXBS(hole);
  EXPECT_TRUE(VectorsEqual(stored.Position(), {10, 0, 0}));

  auto back = TObject3D::Create<TFastener>(&DS);
  back->LoadFromXBS(n);
  // Loading only notes the turn that is still due, and the geometry stays nominal until Build
  // carries it out. Reading positions before Build gives the untouched design.
  EXPECT_NEAR(back->NeedRotAngle(), a, 1e-12);
  EXPECT_TRUE(VectorsEqual(back->Holes()[1]->Position(), {10, 0, 0}));
  back->Build();
  EXPECT_TRUE(VectorsEqual(back->Holes()[1]->Position(), turned));
  EXPECT_TRUE(VectorsEqual(back->GetTriList(1)->GetTriangle(0)->Vertex2, turnedVertex));
  EXPECT_DOUBLE_EQ(back->RotationAngle(), 2.0);
}

TEST(FittingCopies, InstanceWithoutDescriptionKeepsItsIdentityOnly)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  TFastener* f = Design(DS);
  auto doc = DocWithList();
  TXBSNode* n = doc->NodeNew("Obj");
  f->SaveToXBS(n);
  // The object's node still names its design, but the list no longer has it. Loading must not
  // throw, and the id comes from the object's own node.
  doc->FindNode("FurnList")->NodesClear();
  auto back = TObject3D::Create<TFastener>(&DS);
  back->LoadFromXBS(n);
  EXPECT_EQ(back->FastID(), f->FastID());
  EXPECT_EQ(back->Holes().Count(), 0);
  EXPECT_EQ(back->TriListsCount(), 0);
}

TEST(FittingCopies, MissingRotHoleIndexReadsAsZero)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
  f->Holes().NewHole()->SetRadius(3);
  f->MakeFromHoles();
  ASSERT_EQ(f->FirstRotHole(), -1);
  // This document has no FurnList, so the description is looked up under the object's node below.
  TXBSDoc doc;
  TXBSNode* n = doc.NodeNew("Obj");
  f->SaveToXBS(n);
  TXBSNode* d = n->FindNode(f->DescriptionKey());
  // The default of 99 tells a stored -1 apart from a key that is not there.
  EXPECT_EQ(d->ReadInteger("RotHoleIndex", 99), -1);
  auto back = TObject3D::Create<TFastener>(&DS);
  back->LoadFromXBS(n);
  EXPECT_EQ(back->FirstRotHole(), -1);
  // Without the key the reader takes 0, which makes hole 0 the first turning one. That is a
  // different meaning from -1, so the writer has to store the key even when nothing turns.
  d->DeleteNode("RotHoleIndex");
  back->LoadFromXBS(n);
  EXPECT_EQ(back->FirstRotHole(), 0);
}

TEST(FittingCopies, XmlWithoutIdentityWritesNoDescription)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
  f->Holes().NewHole()->SetRadius(3);
  // An id of 0 means the fitting has no identity yet, so there is no key under which a description
  // could be shared.
  ASSERT_EQ(f->FastID(), 0);
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Document");
  root.append_child("FurnList");
  pugi::xml_node n = root.append_child("Model").append_child("Obj");
  f->SaveToXml(n);
  EXPECT_FALSE(n.child("F0"));
  EXPECT_FALSE(root.child("FurnList").first_child());

  // After this call the same fitting does get a description, in the FurnList beside Model and not
  // under its own node. Loading from the node alone must find it there.
  f->MakeFromHoles();
  f->SetSymmetrizable(true);
  pugi::xml_node m = root.child("Model").append_child("Obj");
  f->SaveToXml(m);
  ASSERT_TRUE(root.child("FurnList").child(f->DescriptionKey().c_str()));
  auto back = TObject3D::Create<TFastener>(&DS);
  back->LoadFromXml(m);
  EXPECT_TRUE(back->Symmetrizable());
  EXPECT_EQ(back->Holes().Count(), 1);
}

// Version fixtures: committed files whose stored values differ between the copy and
// the design (fittings) or between the meanings of "AnimType" (blocks).

std::string FixturePath(const char* Name) { return std::string(KD_TEST_DATA_DIR) + "/" + Name; }

// Binary mode keeps the bytes as they are, which the exact comparison with the writer needs. A
// file that cannot be opened gives an empty string, and the callers assert against that.
std::string ReadAll(const std::string& Name)
{
  std::ifstream in(Name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One fitting whose copy is counted in the estimate while its design is not, in a
// document of the given version, body uncompressed.
std::string FittingFixture(int Version)
{
  TDesigner3D DS;
  auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
  f->SetName("Dowel");
  THole* h = f->Holes().NewHole();
  h->SetDirection({0, 0, -1});
  h->SetRadius(4);
  h->SetDepth(30);
  f->MakeFromHoles();
  // A fixed id, set after MakeFromHoles, makes the key F4242 and keeps the bytes the same from run
  // to run.
  f->SetFastID(4242);
  TXBS3DFile file(&DS);
  // The version is set before anything is written, because what SaveList stores depends on it.
  file.SetVersion(Version);
  file.WriteHeader();
  // Without compression the committed bytes do not depend on the compressor's output.
  file.SetCompress(false);
  file.SaveList(DS.Model(), file.ModelNode());
  // Changed after saving, in the design only, while the copy's own node keeps its value. The
  // loaded flag then tells which of the two was used.
  file.FurnListNode()->FindNode("F4242")->WriteBool("ForEstimate", false, true);
  TMemoryStream s;
  file.SaveToStream(s);
  return s.AsByteString();
}

std::string BlockFixture(int Version)
{
  TDesigner3D DS;
  auto* b = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  auto* body = TObject3D::CreateOwned<TExtrusionBody>(b);
  body->Contour().AddRectangle(0, 0, 400, 700);
  body->SetThickness(16);
  // The order matters: the box must be known before the kind is set, because the hinge axis is
  // taken from it. For this right door of 400 by 700 the axis runs from (400, 0, 0) to (400, 700,
  // 0).
  b->Build();
  b->SizeChanged();
  b->SetVirdoType(satDoorRight);
  TXBS3DFile file(&DS);
  file.SetVersion(Version);
  file.WriteHeader();
  file.SetCompress(false);
  file.SaveList(DS.Model(), file.ModelNode());
  TMemoryStream s;
  file.SaveToStream(s);
  return s.AsByteString();
}

// Reading the stream yields the nodes and the version, and LoadList then makes the objects.
// Version is an output that reports what the file itself says.
TDesigner3D* LoadFixture(TDesigner3D& DS, const std::string& Bytes, int& Version)
{
  TMemoryStream s(Bytes);
  TXBS3DFile file(&DS);
  file.LoadFromStream(s);
  Version = file.Version();
  file.LoadList(file.ModelNode(), DS.Model());
  return &DS;
}

struct TFittingVersion {
  const char* File;
  int Version;
  // The flag expected on the loaded copy: false when it comes from the design, true when the
  // copy's own value counts.
  bool CopyForEstimate;
  friend void PrintTo(const TFittingVersion& C, std::ostream* os) { *os << C.File; }
};

class FittingVersions : public testing::TestWithParam<TFittingVersion> {};

TEST_P(FittingVersions, ForEstimateOfCopyOnlyFromVersion11)
{
  RegisterFurnitureClasses();
  const TFittingVersion& c = GetParam();
  const std::string bytes = ReadAll(FixturePath(c.File));
  ASSERT_FALSE(bytes.empty()) << c.File;
  // The writer still makes these bytes.
  EXPECT_EQ(bytes, FittingFixture(c.Version));
  TDesigner3D DS;
  int version = 0;
  LoadFixture(DS, bytes, version);
  EXPECT_EQ(version, c.Version);
  std::vector<TObject3D*> all;
  for (TObject3D* o : DS.Model()->Enumerate(&TFastener::ClassInfo)) {
    all.push_back(o);
  }
  ASSERT_EQ(all.size(), 1u);
  auto* f = static_cast<TFastener*>(all[0]);
  EXPECT_EQ(f->Name(), "Dowel");
  EXPECT_EQ(f->FastID(), 4242);
  ASSERT_EQ(f->Holes().Count(), 1);
  EXPECT_DOUBLE_EQ(f->Holes()[0]->Depth(), 30);
  EXPECT_EQ(f->ForEstimate(), c.CopyForEstimate);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FittingVersions,
                         testing::Values(TFittingVersion{"fitting_v10.b3d", 10, false},
                                         TFittingVersion{"fitting_v11.b3d", 11, true}),
                         [](const testing::TestParamInfo<TFittingVersion>& I) {
                           return "Version" + std::to_string(I.param.Version);
                         });

class BlockVersionFixtures : public testing::TestWithParam<int> {};

TEST_P(BlockVersionFixtures, KindAndOpeningReadBack)
{
  RegisterFurnitureClasses();
  const int v = GetParam();
  const std::string name = "block_v" + std::to_string(v) + ".b3d";
  const std::string bytes = ReadAll(FixturePath(name.c_str()));
  ASSERT_FALSE(bytes.empty()) << name;
  EXPECT_EQ(bytes, BlockFixture(v));
  TDesigner3D DS;
  int version = 0;
  LoadFixture(DS, bytes, version);
  EXPECT_EQ(version, v);
  ASSERT_EQ(DS.Model()->Count(), 1);
  auto* b = dynamic_cast<TFurnBlock*>((*DS.Model())[0]);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->VirdoType(), satDoorRight);
  EXPECT_EQ(b->AnimationType(), fatRotation);
  ASSERT_TRUE(b->HasAnimation());
  EXPECT_TRUE(VectorsEqual(b->Animation()->AxisStart(), {400, 0, 0}));
  EXPECT_TRUE(VectorsEqual(b->Animation()->AxisEnd(), {400, 700, 0}));

  // What the stored "AnimType" means differs: the kind up to 11, the opening after.
  TMemoryStream s(bytes);
  TXBS3DFile file(&DS);
  file.LoadFromStream(s);
  TXBSNode* anim = file.ModelNode()->GetNode(0)->FindNode("Anim");
  ASSERT_NE(anim, nullptr);
  // Braces convert both enumerators to int, so the two branches have one type that matches the
  // stored integer.
  EXPECT_EQ(anim->ReadInteger("AnimType"), v <= 11 ? int{satDoorRight} : int{fatRotation});
}

// 11 is the last version with the old meaning and 12 the first with the new one, so the pair
// guards the boundary.
INSTANTIATE_TEST_SUITE_P(Fixtures, BlockVersionFixtures, testing::Values(11, 12));

// Helpers of fittings

TEST(FittingHelpers, FillElements)
{
  TDesigner3D DS;
  auto f = TObject3D::Create<TFastener>(&DS);
  std::vector<std::string> list;
  // Three stages give false: no parameter data, data without an "Elements" node, and an "Elements"
  // node with no child.
  EXPECT_FALSE(f->FillElements(&list));
  f->GetParams()->WriteFloat("HingeOffset", 1);
  EXPECT_FALSE(f->FillElements(&list));
  TXBSNode* elements = f->GetParams()->NodeNew("Elements");
  EXPECT_FALSE(f->FillElements(&list));
  elements->NodeNew("Elem")->SetAsString("Dowel 8");
  elements->NodeNew("Elem")->SetAsString("Screw 4");
  // A null list only asks whether there are elements. With a list the names are appended, so an
  // entry already in it stays in front.
  EXPECT_TRUE(f->FillElements(nullptr));
  list = {"kept"};
  EXPECT_TRUE(f->FillElements(&list));
  EXPECT_EQ(list, (std::vector<std::string>{"kept", "Dowel 8", "Screw 4"}));
}

TEST(FittingHelpers, MergedFittingsAreListedAsElements)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  auto source = TObject3D::Create<T3DObjectList>(&DS);
  for (const char* name : {"Dowel 8", "Minifix"}) {
    auto* part = TObject3D::CreateOwned<TFastener>(source.get());
    part->SetName(name);
    part->Holes().NewHole()->SetRadius(4);
    part->MakeFromHoles();
  }
  auto f = TObject3D::Create<TFastener>(&DS);
  // The parts' holes are gathered into one fitting, while their names go into its "Elements" in
  // the order of the source list.
  f->MakeFromModel(source.get(), nullptr);
  std::vector<std::string> list;
  EXPECT_TRUE(f->FillElements(&list));
  EXPECT_EQ(list, (std::vector<std::string>{"Dowel 8", "Minifix"}));
  EXPECT_EQ(f->Holes().Count(), 2);
}

TEST(FittingHelpers, TheModelsSizeFrameIsNoPartOfTheFitting)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  auto source = TObject3D::Create<T3DObjectList>(&DS);
  auto* limits = TObject3D::CreateOwned<TModelLimits>(source.get());
  limits->Build();
  // Shows that the frame does have triangles once built, so the count of 0 further down means it
  // was left out and not that it was empty.
  ASSERT_GT(limits->TriCount(), 0);
  auto* part = TObject3D::CreateOwned<TFastener>(source.get());
  part->SetName("Dowel 8");
  part->Holes().NewHole()->SetRadius(4);
  part->MakeFromHoles();
  auto f = TObject3D::Create<TFastener>(&DS);
  f->MakeFromModel(source.get(), nullptr);
  EXPECT_EQ(f->TriCount(), 0);
  EXPECT_EQ(f->Holes().Count(), 1);
}

// A slab 100 x 100 at the origin, front face at z = 0.
TExtrusionBody* Slab(TDesigner3D& DS)
{
  auto* b = TObject3D::CreateOwned<TExtrusionBody>(DS.Model());
  b->Contour().AddRectangle(-50, -50, 50, 50);
  // The negative thickness puts the material from z = 0 down to -16. Holes that start at z = 0 and
  // point along -z therefore enter it.
  b->SetThickness(-16);
  b->Build();
  return b;
}

THole* AddHole(TFastener* F, double X, bool Optional)
{
  THole* h = F->Holes().NewHole();
  h->SetPosition({X, 0, 0});
  h->SetDirection({0, 0, -1});
  h->SetRadius(4);
  h->SetDepth(10);
  h->SetOptional(Optional);
  // The tag repeats the x position, so a hole can still be recognised after others were removed
  // and the indexes moved.
  h->SetTag(static_cast<int32_t>(X));
  return h;
}

TEST(FittingHelpers, RemoveOptionalHolesKeepsThoseThatMeetABody)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  Slab(DS);
  auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
  // The slab ends at x = 50, so the holes at 0 and 20 meet it while 500 and 600 do not. Kept and
  // dropped holes alternate, which would expose an index skipped after a removal.
  AddHole(f, 0, true);
  AddHole(f, 500, true);
  AddHole(f, 700, false);
  AddHole(f, 20, true);
  AddHole(f, 600, true);
  f->MakeFromHoles();
  ASSERT_EQ(f->GetEdgesCount(), 0);
  ASSERT_NEAR(f->SizeMax().x, 704, 1e-9);
  f->RemoveOptionalHoles();
  std::vector<int32_t> tags;
  for (int i = 0; i < f->Holes().Count(); ++i) {
    tags.push_back(f->Holes()[i]->Tag());
  }
  // Holes that meet nothing but are required stay: only drilling reports them.
  EXPECT_EQ(tags, (std::vector<int32_t>{0, 700, 20}));
  // The edges were absent before the call and are there now, which shows that the fitting was
  // rebuilt. The box still ends at 704 because the required hole at 700, radius 4, stays.
  EXPECT_GT(f->GetEdgesCount(), 0);
  EXPECT_NEAR(f->SizeMax().x, 704, 1e-9);

  // Nothing removed: no rebuild.
  auto* g = TObject3D::CreateOwned<TFastener>(DS.Model());
  AddHole(g, 0, true);
  AddHole(g, 900, false);
  g->MakeFromHoles();
  g->RemoveOptionalHoles();
  EXPECT_EQ(g->Holes().Count(), 2);
  EXPECT_EQ(g->GetEdgesCount(), 0);
}

TEST(FittingHelpers, RemoveOptionalHolesShrinksTheBox)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  Slab(DS);
  auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
  AddHole(f, 0, false);
  AddHole(f, 300, true);
  f->MakeFromHoles();
  // The optional hole at 300 with radius 4 sets the box end. Once it is gone, the hole at 0 leaves
  // an end of 4.
  ASSERT_NEAR(f->SizeMax().x, 304, 1e-9);
  f->RemoveOptionalHoles();
  EXPECT_EQ(f->Holes().Count(), 1);
  EXPECT_NEAR(f->SizeMax().x, 4, 1e-9);
}

TEST(FittingHelpers, RemoveOptionalHolesOutsideAModelDropsThemAll)
{
  TDesigner3D DS;
  // This fitting is in no model, so there is no body an optional hole could meet. Even the one at
  // 0 goes, and only the required hole is left.
  auto f = TObject3D::Create<TFastener>(&DS);
  AddHole(f.get(), 0, true);
  AddHole(f.get(), 10, false);
  f->MakeFromHoles();
  f->RemoveOptionalHoles();
  ASSERT_EQ(f->Holes().Count(), 1);
  EXPECT_EQ(f->Holes()[0]->Tag(), 10);
}

// Doors made from sheet drawings: the hinge edge from the geometry.

struct TSheetDoor {
  const char* Name;
  TVirdoAnimType Kind;
  friend void PrintTo(const TSheetDoor& C, std::ostream* os) { *os << C.Name; }
};

class SheetDoor : public testing::TestWithParam<TSheetDoor> {};

TEST_P(SheetDoor, HingeAxisThroughTheOutermostVertex)
{
  RegisterFurnitureClasses();
  const TSheetDoor& c = GetParam();
  TDesigner3D DS;
  auto* b = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  auto* body = TObject3D::CreateOwned<TExtrusionBody>(b);
  body->Contour().AddRectangle(0, 0, 600, 720);
  body->SetThickness(18);
  // Tilted about Y, so the front and back edges of each side differ in x.
  body->SetLocalMatrix(CreateRotationMatrixY(0.2));
  body->Build();
  // The expected axis below is worked out without this position, so the stored axis must be in the
  // block's own coordinates.
  b->SetPosition({1000, 50, -30});
  b->Build();
  b->SizeChanged();
  b->SetVirdoType(c.Kind);
  b->ApplyMavor7DefaultAnimation();

  const bool left = c.Kind == satDoorLeft;
  // The expected corner is found independently of the block: the outermost of the four corners in
  // x, smallest for a left door and largest for a right one. The tilt sets the front and back
  // corners of a side about 18 * sin(0.2) = 3.6 apart in x.
  TVector3d best;
  bool first = true;
  for (double x : {0.0, 600.0}) {
    for (double z : {0.0, 18.0}) {
      const TVector3d p = TransformPoint({x, 0, z}, CreateRotationMatrixY(0.2));
      if (first || (left ? p.x < best.x : p.x > best.x)) {
        best = p;
        first = false;
      }
    }
  }
  const TFurnAnimation* a = b->AnimationIfAny();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(b->AnimationType(), fatRotation);
  // The left axis runs from the top down and the right one from the bottom up. Reversing an axis
  // reverses the sense of a positive turn, so the order of the end points matters as much as their
  // place.
  const TVector3d start = left ? TVector3d(best.x, 720, best.z) : TVector3d(best.x, 0, best.z);
  const TVector3d end = left ? TVector3d(best.x, 0, best.z) : TVector3d(best.x, 720, best.z);
  EXPECT_TRUE(VectorsEqual(a->AxisStart(), start)) << a->AxisStart().x << " " << a->AxisStart().z;
  EXPECT_TRUE(VectorsEqual(a->AxisEnd(), end)) << a->AxisEnd().x << " " << a->AxisEnd().z;
}

INSTANTIATE_TEST_SUITE_P(Doors, SheetDoor,
                         testing::Values(TSheetDoor{"Left", satDoorLeft}, TSheetDoor{"Right", satDoorRight}),
                         [](const testing::TestParamInfo<TSheetDoor>& I) { return I.param.Name; });

TEST(SheetDoorOthers, OtherKindsTakeTheBoxAxis)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  for (TVirdoAnimType kind : {satDoorFlap, satDoorLift, satSDoorLeft, satSDoorRight, satBox}) {
    SCOPED_TRACE(static_cast<int>(kind));
    auto* b = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
    auto* body = TObject3D::CreateOwned<TExtrusionBody>(b);
    body->Contour().AddRectangle(0, 0, 600, 720);
    body->SetThickness(500);
    b->Build();
    b->SizeChanged();
    b->SetVirdoType(kind);
    const TVector3d s = b->Animation()->AxisStart(), e = b->Animation()->AxisEnd();
    // The axis is cleared first, so the comparison passes only if the call writes it again.
    b->Animation()->SetAxisStart({});
    b->Animation()->SetAxisEnd({});
    b->ApplyMavor7DefaultAnimation();
    EXPECT_TRUE(VectorsEqual(b->Animation()->AxisStart(), s));
    EXPECT_TRUE(VectorsEqual(b->Animation()->AxisEnd(), e));
    // Rules out an axis without length, which would otherwise match the cleared values and let the
    // two checks above pass for nothing.
    EXPECT_GT((e - s).Length(), 100);
  }
}

} // namespace
