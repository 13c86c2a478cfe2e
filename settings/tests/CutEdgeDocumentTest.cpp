/*
 * Checks how a document of cut and edging presets is written to XML, read back, searched and
 * copied. FillExample and GoldenExample describe the same two presets, once as setter calls and
 * once as text, so saving is judged against the bytes and loading against the objects. ReadText
 * and WriteText bypass the document to inspect or plant files in the fixture's temporary folder.
 * Further tests load missing, foreign and broken files, and the last one covers which fragment
 * names are handed on for opening.
 */
#include "settings/CutEdgeDocument.h"

#include "persistence/TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Binary mode keeps line ends as they are stored, so callers compare bytes. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadText(const std::string& FileName)
{
  std::ifstream in(FileName, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream closes on return, so the document can load the text
// straight away.
void WriteText(const std::string& FileName, const std::string& Text)
{
  std::ofstream out(FileName, std::ios::binary);
  out << Text;
}

class CutEdgeDocumentTest : public ::testing::Test {
protected:
  // Calls without a name share CutEdge.xml, so within one test a later write replaces the earlier
  // one.
  std::string File(const std::string& Name = "CutEdge.xml") const { return FFolder.PathOf(Name); }

  // One rectangular groove and one edging, as the golden file holds them.
  static void FillExample(TCutEdgeDocument& Doc)
  {
    // Add returns a reference to the preset inside the document, so the setters below fill the
    // stored item and no second step is needed.
    TCutParams& cut = Doc.Cuts().Add();
    cut.SetCutType(ctRectangle);
    cut.SetName("Паз 4x8");
    cut.SetSign("П4");
    cut.SetDepth(8);
    // 4.2 has no exact binary form, so the golden text also shows that the writer puts out "4.2"
    // without a tail of digits; 0.5 and 1.25 are exact.
    cut.SetWidth(4.2);
    cut.SetOffset(16);
    cut.SetOffset2(0.5);
    cut.SetAngle(45);
    cut.SetRadius(1.25);
    cut.SetFragment("");
    TEdgingParams& edge = Doc.Edges().Add();
    edge.SetName("Кромка 2");
    edge.SetFragment("edge2.frw");
    // An edging carries a whole cut of its own. Only four of its fields are set here; the golden
    // text has the others as 0 or empty, so unset values are written too.
    edge.Cut().SetCutType(ctFreeForm);
    edge.Cut().SetName("Профиль");
    edge.Cut().SetDepth(2);
    edge.Cut().SetFragment("profile.frw");
  }

  // The test framework builds a new fixture object for each test, so each has its own folder
  // object.
  TTempFolder FFolder{"kd_cutedge_"};
};

// Compared byte for byte: the indent of two spaces, the final newline and the empty elements
// written as an opening and closing pair all count. A change to FillExample needs the same change
// here.
const char* const GoldenExample = R"(<?xml version="1.0" encoding="UTF-8"?>
<CutEdge>
  <Cuts>
    <Cut>
      <CutType>ctRectangle</CutType>
      <Name>Паз 4x8</Name>
      <Sign>П4</Sign>
      <Depth>8</Depth>
      <Width>4.2</Width>
      <Offset>16</Offset>
      <Offset2>0.5</Offset2>
      <Angle>45</Angle>
      <Radius>1.25</Radius>
      <Fragment></Fragment>
    </Cut>
  </Cuts>
  <Edges>
    <Edge>
      <Name>Кромка 2</Name>
      <Fragment>edge2.frw</Fragment>
      <Cut>
        <CutType>ctFreeForm</CutType>
        <Name>Профиль</Name>
        <Sign></Sign>
        <Depth>2</Depth>
        <Width>0</Width>
        <Offset>0</Offset>
        <Offset2>0</Offset2>
        <Angle>0</Angle>
        <Radius>0</Radius>
        <Fragment>profile.frw</Fragment>
      </Cut>
    </Edge>
  </Edges>
</CutEdge>
)";

// Compares field by field, so a failure shows each field that differs. Numbers are compared
// exactly, which holds only if their text form reads back to the same value. A field added to the
// preset needs a line here as well.
void ExpectSameCut(const TCutParams& A, const TCutParams& B)
{
  EXPECT_EQ(A.CutType(), B.CutType());
  EXPECT_EQ(A.Name(), B.Name());
  EXPECT_EQ(A.Sign(), B.Sign());
  EXPECT_EQ(A.Depth(), B.Depth());
  EXPECT_EQ(A.Width(), B.Width());
  EXPECT_EQ(A.Offset(), B.Offset());
  EXPECT_EQ(A.Offset2(), B.Offset2());
  EXPECT_EQ(A.Angle(), B.Angle());
  EXPECT_EQ(A.Radius(), B.Radius());
  EXPECT_EQ(A.Fragment(), B.Fragment());
}

TEST_F(CutEdgeDocumentTest, SavesTheGoldenFileAndRemembersItsName)
{
  TCutEdgeDocument doc;
  FillExample(doc);
  doc.SaveToFile(File());
  EXPECT_EQ(GoldenExample, ReadText(File()));
  // Saving under a name makes it the document's own, which a later SaveToFile without arguments
  // relies on.
  EXPECT_EQ(File(), doc.FileName());
}

TEST_F(CutEdgeDocumentTest, GoldenFileReadsBackAndWritesTheSameBytes)
{
  WriteText(File(), GoldenExample);
  TCutEdgeDocument expected;
  FillExample(expected);
  TCutEdgeDocument doc;
  doc.LoadFromFile(File());
  // These stop the test on a wrong count, because the indexing below would otherwise reach past
  // the lists.
  ASSERT_EQ(1u, doc.Cuts().Count());
  ASSERT_EQ(1u, doc.Edges().Count());
  ExpectSameCut(expected.Cuts()[0], doc.Cuts()[0]);
  EXPECT_EQ("Кромка 2", doc.Edges()[0].Name());
  EXPECT_EQ("edge2.frw", doc.Edges()[0].Fragment());
  ExpectSameCut(expected.Edges()[0].Cut(), doc.Edges()[0].Cut());

  doc.SaveToFile(File("again.xml"));
  EXPECT_EQ(GoldenExample, ReadText(File("again.xml")));
  // Without an argument the save goes to the last name used, now again.xml, not to the file that
  // was loaded.
  doc.SaveToFile();
  EXPECT_EQ(File("again.xml"), doc.FileName());
}

TEST_F(CutEdgeDocumentTest, EveryCutTypeIsStoredByItsNameAndReadBack)
{
  // The position of a name is the number of its cut type, 0 to 10. A new type needs its name at
  // the matching place, and the counts of 11 below must grow with it.
  const char* names[] = {"ctNone",     "ctQuarter",    "ctRectangle", "ctButtEnd", "ctFlatFaceA",    "ctFlatFaceLA",
                         "ctFlatFaceLL", "ctRounding", "ctFreeForm",  "ctPocket",  "ctFreeFormDepth"};
  TCutEdgeDocument doc;
  for (int t = 0; t <= ctFreeFormDepth; ++t)
    doc.Cuts().Add().SetCutType(static_cast<TCutType>(t));
  doc.SaveToFile(File());
  // The file is parsed here without the document class, so a wrong name shared by its writer and
  // reader would still show.
  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_file(File().c_str()));
  int t = 0;
  for (pugi::xml_node cut : xml.child("CutEdge").child("Cuts").children("Cut"))
    EXPECT_STREQ(names[t++], cut.child_value("CutType"));
  EXPECT_EQ(11, t);
  TCutEdgeDocument back;
  back.LoadFromFile(File());
  ASSERT_EQ(11u, back.Cuts().Count());
  for (int i = 0; i <= ctFreeFormDepth; ++i)
    EXPECT_EQ(i, back.Cuts()[i].CutType());
}

TEST_F(CutEdgeDocumentTest, MissingFileIsCreatedEmptyAndReOpenRecreatesIt)
{
  TCutEdgeDocument doc;
  doc.LoadFromFile(File());
  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_file(File().c_str()));
  EXPECT_STREQ("CutEdge", xml.document_element().name());
  EXPECT_FALSE(xml.document_element().first_child()) << "the new file holds the root and nothing else";

  // The document is filled before the file is removed, so the zero counts after ReOpen prove that
  // the old presets were dropped and not kept beside the new file.
  FillExample(doc);
  doc.SaveToFile();
  std::filesystem::remove(File());
  doc.ReOpen();
  EXPECT_EQ(0u, doc.Cuts().Count());
  EXPECT_EQ(0u, doc.Edges().Count());
  EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(CutEdgeDocumentTest, UnknownElementsArePassedOverAndItemsReadWhateverTheirNames)
{
  // The text mixes in what a reader might trip over: unknown elements before, inside and after the
  // lists, a comment between items, items with other names, and a depth nested one level too deep.
  WriteText(File(), R"(<CutEdge>
  <Version>7</Version>
  <Cuts>
    <Cut><Name>A</Name><Colour>red</Colour><CutType>ctBevel</CutType><Depth>3</Depth></Cut>
    <!-- a comment is no preset -->
    <Groove><Name>B</Name><CutType>ctPocket</CutType></Groove>
  </Cuts>
  <Edges>
    <Edging><Name>E</Name><Cut><Name>EC</Name><Extra><Depth>9</Depth></Extra></Cut></Edging>
  </Edges>
  <Other><Cut><Name>lost</Name></Cut></Other>
</CutEdge>)");
  TCutEdgeDocument doc;
  doc.LoadFromFile(File());
  // Two, because Cut and Groove both count as items, while the comment and the cut under Other do
  // not.
  ASSERT_EQ(2u, doc.Cuts().Count());
  EXPECT_EQ("A", doc.Cuts()[0].Name());
  EXPECT_EQ(ctNone, doc.Cuts()[0].CutType()) << "a kind that names no value leaves the kind of a new preset";
  EXPECT_EQ(3, doc.Cuts()[0].Depth());
  EXPECT_EQ("B", doc.Cuts()[1].Name());
  EXPECT_EQ(ctPocket, doc.Cuts()[1].CutType());
  ASSERT_EQ(1u, doc.Edges().Count());
  EXPECT_EQ("E", doc.Edges()[0].Name());
  EXPECT_EQ("EC", doc.Edges()[0].Cut().Name());
  EXPECT_EQ(0, doc.Edges()[0].Cut().Depth()) << "only the preset's own children are its values";

  // Saved again, the file holds what the presets know, under their own names.
  doc.SaveToFile();
  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_file(File().c_str()));
  pugi::xml_node root = xml.document_element();
  EXPECT_FALSE(root.child("Version"));
  EXPECT_FALSE(root.child("Other"));
  EXPECT_STREQ("Cut", root.child("Cuts").last_child().name());
  EXPECT_STREQ("Edge", root.child("Edges").first_child().name());
}

TEST_F(CutEdgeDocumentTest, MissingElementsAndListsKeepTheValuesOfNewPresets)
{
  WriteText(File(), "<CutEdge><Cuts><Cut><Name>N</Name><Offset>2,5</Offset></Cut></Cuts></CutEdge>");
  TCutEdgeDocument doc;
  // The document starts out filled, so anything left over from before the load would show up
  // below.
  FillExample(doc);
  doc.LoadFromFile(File());
  ASSERT_EQ(1u, doc.Cuts().Count());
  // The example had 0.5 here; 0 shows that the loaded preset is a new one and not the old one
  // partly overwritten.
  EXPECT_EQ(0, doc.Cuts()[0].Offset2());
  EXPECT_EQ(2.5, doc.Cuts()[0].Offset()) << "a decimal comma reads too";
  EXPECT_EQ(ctNone, doc.Cuts()[0].CutType());
  EXPECT_EQ("", doc.Cuts()[0].Sign());
  EXPECT_EQ(0u, doc.Edges().Count()) << "a file without \"Edges\" empties the edgings";
}

TEST_F(CutEdgeDocumentTest, BrokenFilesRaiseReadErrorsNamingTheFile)
{
  // Each text fails at a different stage: no document at all, XML that is not closed, and sound
  // XML with a value that is no number.
  const struct {
    const char* Text;
    const char* Why;
  } cases[] = {
      {"", "empty file"},
      {"<CutEdge><Cuts>", "cut XML"},
      {"<CutEdge><Cuts><Cut><Depth>deep</Depth></Cut></Cuts></CutEdge>", "a number that is none"},
  };
  for (const auto& c : cases) {
    WriteText(File(), c.Text);
    TCutEdgeDocument doc;
    try {
      doc.LoadFromFile(File());
      ADD_FAILURE() << c.Why << ": no error";
    } catch (const EReadError& E) {
      EXPECT_NE(std::string::npos, E.Message().find(File())) << c.Why;
    }
    EXPECT_THROW(doc.SaveToFile(), EWriteError) << c.Why;
    // The same file spelt with an extra "/./" is refused too, so comparing the names as plain
    // strings would not be enough.
    EXPECT_THROW(doc.SaveToFile(FFolder.Path() + "/./CutEdge.xml"), EWriteError) << c.Why;
    EXPECT_EQ(c.Text, ReadText(File())) << c.Why << ": a file that failed to load is not written over";
    // The refusal covers only the file that failed to load; another name is still accepted.
    doc.SaveToFile(File("other.xml"));
    EXPECT_TRUE(std::filesystem::exists(File("other.xml"))) << c.Why;
  }
}

TEST_F(CutEdgeDocumentTest, AFileThatLoadsAgainOrIsGoneMayBeWrittenAgain)
{
  WriteText(File(), "<CutEdge><Cuts>");
  TCutEdgeDocument doc;
  EXPECT_THROW(doc.LoadFromFile(File()), EReadError);
  WriteText(File(), "<CutEdge><Cuts><Cut><Name>mended</Name></Cut></Cuts></CutEdge>");
  // ReOpen takes the name from the load that failed, so the document keeps the name even when
  // loading throws. The success lifts the refusal to write.
  doc.ReOpen();
  doc.Cuts()[0].SetSign("S");
  doc.SaveToFile();
  EXPECT_NE(std::string::npos, ReadText(File()).find("<Sign>S</Sign>"));

  WriteText(File(), "<CutEdge><Cuts>");
  EXPECT_THROW(doc.ReOpen(), EReadError);
  // With the broken file gone there is nothing left to protect, so the save goes through although
  // the last load failed.
  std::filesystem::remove(File());
  doc.SaveToFile();
  EXPECT_NE(std::string::npos, ReadText(File()).find("<CutEdge>"));
}

TEST_F(CutEdgeDocumentTest, FindMatchesNamesAndSignsExactlyAndTakesTheFirst)
{
  TCutEdgeDocument doc;
  // The names differ only in case or repeat, and one sign differs only by a trailing blank, so
  // folding or trimming would give a wrong match.
  const struct {
    const char* Name;
    const char* Sign;
  } presets[] = {{"Паз", "A"}, {"паз", "a"}, {"Паз", "B"}, {"Groove", "A "}};
  for (const auto& p : presets) {
    TCutParams& c = doc.Cuts().Add();
    c.SetName(p.Name);
    c.SetSign(p.Sign);
  }
  // Addresses are compared, so the result must be the list's own item. Items 0 and 2 share this
  // name, and the first wins.
  EXPECT_EQ(&doc.Cuts()[0], doc.Cuts().Find("Паз"));
  EXPECT_EQ(&doc.Cuts()[1], doc.Cuts().Find("паз"));
  EXPECT_EQ(nullptr, doc.Cuts().Find("GROOVE"));
  EXPECT_EQ(nullptr, doc.Cuts().Find(""));
  EXPECT_EQ(&doc.Cuts()[0], doc.Cuts().FindBySign("A"));
  EXPECT_EQ(&doc.Cuts()[1], doc.Cuts().FindBySign("a"));
  EXPECT_EQ(&doc.Cuts()[3], doc.Cuts().FindBySign("A "));
  EXPECT_EQ(nullptr, doc.Cuts().FindBySign("C"));
}

TEST_F(CutEdgeDocumentTest, ListsSavedAloneUseTheirOwnRootsAndAssignCopiesDeeply)
{
  TCutEdgeDocument doc;
  FillExample(doc);
  // A list saved by itself has CutList or EdgingList as its root, not the Cuts or Edges element it
  // has inside a document.
  doc.Cuts().SaveToFile(File("cuts.xml"));
  doc.Edges().SaveToFile(File("edges.xml"));
  pugi::xml_document cuts;
  ASSERT_TRUE(cuts.load_file(File("cuts.xml").c_str()));
  EXPECT_STREQ("CutList", cuts.document_element().name());
  EXPECT_STREQ("Cut", cuts.document_element().first_child().name());
  pugi::xml_document edges;
  ASSERT_TRUE(edges.load_file(File("edges.xml").c_str()));
  EXPECT_STREQ("EdgingList", edges.document_element().name());
  EXPECT_STREQ("Edge", edges.document_element().first_child().name());

  TCutDocument copy;
  // This earlier item must vanish: a count of 1 after Assign shows that the list is replaced and
  // not extended.
  copy.Add().SetName("old");
  copy.Assign(doc.Cuts());
  ASSERT_EQ(1u, copy.Count());
  ExpectSameCut(doc.Cuts()[0], copy[0]);
  copy[0].SetName("changed");
  EXPECT_EQ("Паз 4x8", doc.Cuts()[0].Name());

  TCutParams own;
  own.Assign(doc.Edges()[0].Cut());
  ExpectSameCut(doc.Edges()[0].Cut(), own);
}

TEST(CutParamsFragment, OnlyNamesOfLocalFilesAreGivenToOpen)
{
  // A prefix such as "http:" or "qrc:" makes the result empty, in either case of letters, and so
  // does a leading ":/". The single letter in "C:\" is a drive, and the colon in "sub dir/a:b.frw"
  // comes after a slash, so both pass unchanged.
  const struct {
    const char* Stored;
    const char* Opened;
  } cases[] = {
      {"", ""},
      {"profile.frw", "profile.frw"},
      {"/home/user/Mavor10/FRW/profile.frw", "/home/user/Mavor10/FRW/profile.frw"},
      {"C:\\Mavor\\FRW\\profile.frw", "C:\\Mavor\\FRW\\profile.frw"},
      {"sub dir/a:b.frw", "sub dir/a:b.frw"},
      {"file:///home/user/profile.frw", ""},
      {"http://example.com/profile.frw", ""},
      {"HTTPS://example.com/profile.frw", ""},
      {"smb://server/share/profile.frw", ""},
      {"qrc:/profile.frw", ""},
      {":/profile.frw", ""},
      {"x-scheme+v1.2:data", ""},
  };
  for (const auto& c : cases) {
    TCutParams cut;
    cut.SetFragment(c.Stored);
    EXPECT_EQ(c.Opened, cut.FragmentFile()) << c.Stored;
    TEdgingParams edge;
    edge.SetFragment(c.Stored);
    EXPECT_EQ(c.Opened, edge.FragmentFile()) << c.Stored;
    EXPECT_EQ(c.Stored, cut.Fragment()) << "the stored name itself is kept";
  }
}

} // namespace
