// The node and document operations: typed children, lookups, copies, comparisons,
// passwords, the header table, load events and files.
#include "persistence/XBSDoc.h"
#include "persistence/TempFile.h"

#include "XbsTestBytes.h"
#include "persistence/TextCodecs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Exercises the node tree and the document through their public calls, checking both the tree in
// memory and what saving and loading makes of it. Many tests build a small document and pass it
// through Reloaded, which turns it into bytes and reads them into a fresh document that the caller
// owns. The differences between the two are often the point, such as an unassigned value that
// comes back as null. The file tests get a scratch folder each. One test changes a process-wide
// setting and has to put it back.
std::unique_ptr<TXBSDoc> Reloaded(const TXBSDoc& doc)
{
  auto copy = std::make_unique<TXBSDoc>();
  copy->SetRawByteStr(doc.GetRawByteStr());
  return copy;
}

// Gives the names in table order, so a comparison checks the sorting as well as the content. The
// position in the list is the index that node records store.
std::vector<std::string> TableNames(const TXBSDoc& doc)
{
  std::vector<std::string> names;
  for (int i = 0; i < doc.Table().Count(); ++i)
    names.push_back(doc.Table().Items(i)->Name());
  return names;
}

TEST(XbsNode, WriteIntegerOmitsDefaultAndReadGivesDefault)
{
  TXBSDoc doc;
  // A value equal to the default creates no node, and the read then supplies its own default.
  // Writer and reader must agree on it: the 5 left out below under default 5 would read as 0
  // without that default.
  doc.WriteInteger("x", 0);
  EXPECT_EQ(doc.Count(), 0);
  EXPECT_EQ(doc.ReadInteger("x"), 0);
  EXPECT_EQ(doc.ReadInteger("x", 7), 7);
  doc.WriteInteger("x", 5, 5);
  EXPECT_EQ(doc.Count(), 0);
  // Here 0 differs from the default 5 and is stored, so the read returns it and ignores its own
  // default of 7.
  doc.WriteInteger("x", 0, 5);
  EXPECT_EQ(doc.ReadInteger("x", 7), 0);
}

TEST(XbsNode, WritesAppendReadsTakeFirstOverwriteChangesFirst)
{
  TXBSDoc doc;
  // Write does not look for an existing child, so the second call adds another "x".
  doc.WriteInteger("x", 1);
  doc.WriteInteger("x", 2);
  ASSERT_EQ(doc.Count(), 2);
  EXPECT_EQ(doc.ReadInteger("x"), 1);
  doc.OverwriteInteger("x", 3);
  EXPECT_EQ(doc.GetNode(0)->GetAsInteger(), 3);
  EXPECT_EQ(doc.GetNode(1)->GetAsInteger(), 2);
  // With no child of that name Overwrite adds one, which makes three.
  doc.OverwriteString("s", "new");
  EXPECT_EQ(doc.Count(), 3);
  EXPECT_EQ(doc.ReadString("s"), "new");
}

TEST(XbsNode, TypedWritersFollowTheirDefaults)
{
  TXBSDoc doc;
  doc.WriteBool("b", false);
  doc.WriteString("s", "");
  // A float counts as the default when it lies close enough: 5e-13 apart is left out, while 2e-12
  // apart is stored below.
  doc.WriteFloat("f", 1.0, 1.0 + 5e-13);
  doc.WriteVariant("v", TVariant());
  doc.WriteDateTime("d", 2.0, 2.0);
  EXPECT_EQ(doc.Count(), 0);
  doc.WriteBool("b", false, true);
  doc.WriteString("s", "a", "b");
  doc.WriteFloat("f", 1.0, 1.0 + 2e-12);
  // Without a default argument a float is stored even when it is 0.
  doc.WriteFloat("always", 0.0);
  // Null is not the same as the unassigned default, so it gets a node.
  doc.WriteVariant("v", TVariant::Null());
  doc.WriteDateTime("d", 3.0);
  doc.WriteDateTime("d2", 3.0, 2.0);
  EXPECT_EQ(doc.Count(), 7);
  // The read asks for the opposite default, so False can only come from the stored node.
  EXPECT_FALSE(doc.ReadBool("b", true));
  EXPECT_EQ(doc.ReadString("s"), "a");
  EXPECT_TRUE(doc.ReadVariant("v").IsNull());
  EXPECT_EQ(doc.FindNode("d")->Value().VarType(), varDate);
  EXPECT_EQ(doc.ReadDateTime("d2"), 3.0);
  EXPECT_TRUE(doc.ReadVariant("missing").IsEmpty());
}

TEST(XbsNode, EqualHashesAreToldApartByName)
{
  // Two names with the same hash.
  ASSERT_EQ(XBSIdentHash("CWDYk8"), XBSIdentHash("oGDYhY"));
  // The names share a hash, so a lookup that trusted the hash alone would return 1 for "oGDYhY".
  // Reading, overwriting and deleting are each tried on the second child, since a mistake would
  // hit the first.
  TXBSDoc doc;
  doc.WriteInteger("CWDYk8", 1);
  doc.WriteInteger("oGDYhY", 2);
  EXPECT_EQ(doc.ReadInteger("oGDYhY"), 2);
  EXPECT_EQ(doc.FindNode("oGDYhY")->GetName(), "oGDYhY");
  doc.OverwriteInteger("oGDYhY", 3);
  EXPECT_EQ(doc.ReadInteger("CWDYk8"), 1);
  EXPECT_EQ(doc.ReadInteger("oGDYhY"), 3);
  EXPECT_TRUE(doc.DeleteNode("oGDYhY"));
  EXPECT_EQ(doc.Count(), 1);
  EXPECT_EQ(doc.ReadInteger("CWDYk8"), 1);
  EXPECT_EQ(doc.FindNode("oGDYhY"), nullptr);
}

TEST(XbsNode, EmptyNameMakesNodeUnnamedAndNameStaysInTable)
{
  TXBSDoc doc;
  TXBSNode* a = doc.NodeNew("p");
  doc.NodeNew("p");
  // An empty name means no name at all, so the search for "p" passes over this node and finds the
  // second one. After the reload the first node is still unnamed, while "p" stays in the table for
  // the second.
  a->SetName("");
  EXPECT_FALSE(a->IsNamed());
  EXPECT_EQ(doc.FindNode("p"), doc.GetNode(1));
  const auto loaded = Reloaded(doc);
  EXPECT_EQ(TableNames(*loaded), (std::vector<std::string>{"", "p"}));
  EXPECT_FALSE(loaded->GetNode(0)->IsNamed());
  EXPECT_EQ(loaded->GetNode(1)->GetName(), "p");
}

TEST(XbsNode, ValueAndDataStoreOnlyTheValue)
{
  TXBSDoc doc;
  TXBSNode* n = doc.NodeNew("n");
  n->SetData("abc", 3);
  // SetAsInteger leaves the raw data beside the value. A save writes the value alone, so the three
  // bytes are missing after the reload.
  n->SetAsInteger(4);
  EXPECT_EQ(n->GetDataSize(), 3u);
  const auto loaded = Reloaded(doc);
  EXPECT_EQ(loaded->FindNode("n")->GetAsInteger(), 4);
  EXPECT_EQ(loaded->FindNode("n")->GetDataSize(), 0u);
  // SetValue, unlike SetAsInteger, also drops the raw data.
  n->SetValue(TVariant(1));
  EXPECT_EQ(n->GetDataSize(), 0u);
}

TEST(XbsNode, NullFromTagZero)
{
  TXBSDoc doc;
  // A node without a value is saved with tag 0 and loads as null. The original therefore counts as
  // empty, but its loaded copy does not.
  doc.NodeNew("z");
  const auto loaded = Reloaded(doc);
  const TXBSNode* z = loaded->FindNode("z");
  EXPECT_TRUE(z->Value().IsNull());
  EXPECT_EQ(z->GetAsString(), "");
  EXPECT_FALSE(z->IsEmpty());
  // A read's default covers a missing child. This child exists and holds null, so the value goes
  // to the conversion and raises.
  EXPECT_THROW(loaded->ReadInteger("z"), EVariantTypeCastError);
  EXPECT_THROW(loaded->ReadBool("z"), EVariantTypeCastError);
  EXPECT_THROW(loaded->ReadDateTime("z"), EVariantTypeCastError);
  EXPECT_TRUE(doc.FindNode("z")->IsEmpty());
}

TEST(XbsNode, IndexOutsideChildrenFails)
{
  TXBSDoc doc;
  doc.NodeNew("a");
  EXPECT_EQ(doc.GetNode(0)->GetName(), "a");
  // The message must carry the index asked for, which EXPECT_THROW could not check.
  try {
    doc.GetNode(5);
    FAIL();
  } catch (const EXBSIndexError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (5)");
  }
  EXPECT_THROW(doc.GetNode(-1), EXBSIndexError);
}

TEST(XbsNode, SearchComparesWholeNamesDepthFirst)
{
  TXBSDoc doc;
  TXBSNode* a = doc.NodeNew("a");
  TXBSNode* deep = a->NodeNew("x")->NodeNew("target");
  TXBSNode* later = doc.NodeNew("target");
  // Search goes down into "a" before it looks at the root's next child, so the deep node wins.
  // FindNode looks at direct children and finds the later one.
  EXPECT_EQ(doc.Search("target"), deep);
  EXPECT_EQ(doc.FindNode("target"), later);
  // A path is followed from the node it is called on, one direct child per part; a part that does
  // not match gives nullptr.
  EXPECT_EQ(doc.SearchPath("a/x/target"), deep);
  EXPECT_EQ(doc.SearchPath("target"), later);
  EXPECT_EQ(doc.SearchPath("a/y/target"), nullptr);
  EXPECT_EQ(doc.Search("none"), nullptr);
  // Search tells apart names of equal hash as well.
  a->NodeNew("CWDYk8");
  // The name with the equal hash sits inside "a", where the depth-first search meets it first and
  // must pass it by.
  TXBSNode* other = doc.NodeNew("oGDYhY");
  EXPECT_EQ(doc.Search("oGDYhY"), other);
}

TEST(XbsNode, DeleteAndCounts)
{
  TXBSDoc doc;
  TXBSNode* a = doc.NodeNew("a");
  a->NodeNew("b")->NodeNew("c");
  doc.NodeNew("d");
  EXPECT_EQ(doc.Count(), 2);
  // The root itself is not counted: a, b, c and d make 4.
  EXPECT_EQ(doc.GetRecursiveCount(), 4);
  EXPECT_FALSE(doc.DeleteNode("zz"));
  // Delete takes the node out of its parent; the test does not use the pointer again.
  a->Delete();
  EXPECT_EQ(doc.Count(), 1);
  EXPECT_EQ(doc.GetNode(0)->GetName(), "d");
  doc.Delete(); // the root stays
  doc.NodesClear();
  EXPECT_EQ(doc.Count(), 0);
  EXPECT_TRUE(doc.IsEmpty());
}

TEST(XbsNode, ClearKeepsNameAndEmptiesEverythingElse)
{
  TXBSDoc doc;
  TXBSNode* n = doc.NodeNew("n");
  n->SetAsString("v");
  n->NodeNew("c");
  n->Clear();
  EXPECT_EQ(n->GetName(), "n");
  EXPECT_TRUE(n->IsEmpty());
  // Value and raw data are kept separately, so clearing is tried once more with data.
  n->SetData("12", 2);
  n->Clear();
  EXPECT_EQ(n->GetDataSize(), 0u);
}

TEST(XbsDoc, ClearEmptiesTableAndEntersRootNameAgain)
{
  // After Clear the table has no names at all, whereas a new document starts with the empty name
  // in it. The result is 18 bytes: 5 of header, 4 for the count 0 and 9 for the root.
  TXBSDoc unnamed;
  unnamed.NodeNew("a");
  unnamed.Clear();
  EXPECT_EQ(HexDump(unnamed.GetRawByteStr()), HexDump(TBytes().header().i32(0).node(-1, 0, 0).s));

  TXBSDoc named("Root");
  named.NodeNew("a")->SetAsInteger(1);
  named.SetAsInteger(7);
  named.Clear();
  // The root keeps its name, so the table must hold it again or the root record would have no
  // index to refer to.
  EXPECT_EQ(named.GetName(), "Root");
  EXPECT_TRUE(named.Value().IsEmpty());
  EXPECT_EQ(TableNames(named), (std::vector<std::string>{"Root"}));
}

TEST(XbsDoc, AssignCopiesTreeAndCompressOnly)
{
  TXBSDoc source("S");
  source.SetCompress(true);
  source.SetPassword("pw");
  source.SetVersion(3);
  source.NodeNew("zeta")->NodeNew("alpha")->SetAsFloat(1.5);
  // Renaming to nothing leaves "unused" behind in the source's table. The copy must not take it
  // over, which the list of names below checks.
  source.NodeNew("unused")->SetName("");
  source.NodeNew("beta")->SetData("xy", 2);

  TXBSDoc copy;
  copy.Assign(source);
  EXPECT_TRUE(copy.Compress());
  // Password and version describe the source document rather than its tree, so the copy keeps
  // those of a new document.
  EXPECT_EQ(copy.Password(), "");
  EXPECT_EQ(copy.Version(), 0);
  EXPECT_EQ(copy.GetName(), "S");
  EXPECT_EQ(TXBSNode::Compare(&copy, &source), 0);
  // Only the names in use, sorted.
  EXPECT_EQ(TableNames(copy), (std::vector<std::string>{"S", "beta", "zeta", "alpha"}));
  EXPECT_EQ(copy.SearchPath("zeta/alpha")->GetAsFloat(), 1.5);
}

TEST(XbsNode, AssignIntoOwnSubtreeAndFromDescendant)
{
  TXBSDoc doc;
  TXBSNode* a = doc.NodeNew("a");
  TXBSNode* b = a->NodeNew("b");
  b->SetAsInteger(2);
  b->NodeNew("c")->SetAsInteger(3);
  // The source is a child of the target, so clearing the target before copying would destroy what
  // is to be copied. Afterwards "a" has the name, value and children of "b".
  a->Assign(*b); // from a descendant
  EXPECT_EQ(a->GetName(), "b");
  EXPECT_EQ(a->GetAsInteger(), 2);
  EXPECT_EQ(a->ReadInteger("c"), 3);

  TXBSNode* x = doc.NodeNew("x");
  // The target lies inside the source. The copy has to take the tree as it stood before the call;
  // copying while the tree grows would never end. "y" ends up with two children, the copies of the
  // first node and of "x".
  x->NodeNew("y")->Assign(doc); // from an ancestor
  EXPECT_EQ(x->GetNode(0)->GetNode(0)->GetName(), "b");
  EXPECT_EQ(x->GetNode(0)->Count(), 2);

  TXBSNode* target = doc.NodeNew("t");
  // AssignChildren leaves the target's own name alone, where Assign would have replaced it.
  target->AssignChildren(*doc.GetNode(0));
  EXPECT_EQ(target->GetName(), "t");
  EXPECT_EQ(target->ReadInteger("c"), 3);
}

TEST(XbsNode, DataStringHoldsACompleteDocumentOfTheNode)
{
  TXBSDoc doc;
  TXBSNode* n = doc.NodeNew("part");
  n->WriteString("Name", "\xD0\x94\xD0\xA1\xD0\x9F");
  n->WriteInteger("Count", 1000);
  // The string is a whole document with this node as its root, so another document or node can
  // take it.
  const std::string text = n->GetDataString();
  // Every byte travels as one character of the code page; converting the text back gives the bytes
  // of the document, starting like a saved file.
  const std::string bytes = Utf8ToAnsi(text);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(HexDump(bytes.substr(0, 4)), "01 00 00 FF ");
  TXBSDoc whole;
  whole.SetDataString(text);
  EXPECT_EQ(whole.GetName(), "part");
  EXPECT_EQ(whole.ReadInteger("Count"), 1000);
  EXPECT_EQ(whole.ReadString("Name"), "\xD0\x94\xD0\xA1\xD0\x9F");

  TXBSNode* target = doc.NodeNew("other");
  target->SetDataString(text);
  // A plain node accepts the string too and takes over the root's name with the rest, so "other"
  // becomes "part".
  EXPECT_EQ(target->GetName(), "part");
  EXPECT_EQ(target->ReadInteger("Count"), 1000);
}

TEST(XbsDoc, DataStringCarriesEveryByteThroughText)
{
  // The data runs through all 256 byte values, including zero and $98, so a byte lost anywhere on
  // the way would show.
  TXBSDoc doc;
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  doc.WriteData("bytes", all.data(), all.size());
  doc.SetCompress(true);
  const std::string text = doc.GetDataString();
  EXPECT_EQ(Utf8ToAnsi(text), doc.GetRawByteStr());
  // The text survives being stored as a text value of another document.
  TXBSDoc carrier;
  carrier.WriteString("Inner", text);
  TXBSDoc back;
  // The inner text passes through a saved and reloaded carrier, where it is stored as UTF-16,
  // before it becomes a document again.
  back.SetDataString(Reloaded(carrier)->ReadString("Inner"));
  std::string out(256, '\0');
  ASSERT_TRUE(back.ReadData("bytes", out.data(), out.size()));
  EXPECT_EQ(out, all);
}

TEST(XbsNode, DataAccessChecksSize)
{
  TXBSDoc doc;
  doc.WriteData("d", "abcd", 4);
  char buf[8] = {};
  EXPECT_TRUE(doc.ReadData("d", buf, 4));
  EXPECT_EQ(std::string(buf, 4), "abcd");
  try {
    // The size must match exactly: asking for 3 of the 4 bytes raises an error and does not give a
    // shortened result.
    doc.ReadData("d", buf, 3);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Invalid data size");
  }
  // A missing child is no error; the call returns false.
  EXPECT_FALSE(doc.ReadData("none", buf, 4));
}

TEST(XbsNode, DataStreamPresentsAndGrowsRawData)
{
  TXBSDoc doc;
  TXBSNode* n = doc.NodeNew("d");
  n->SetData("12345", 5);
  n->SetAsInteger(3);
  {
    // The node holds data and a value at this point. Opening the stream clears the value, so the
    // raw data becomes the node's content.
    auto s = n->GetDataStream();
    EXPECT_TRUE(n->Value().IsEmpty());
    char buf[5];
    s->ReadBuffer(buf, 5);
    EXPECT_EQ(std::string(buf, 5), "12345");
    const std::string more(10000, 'm');
    // Writing goes on where the read stopped, at position 5, so 5 + 10000 = 10005 bytes.
    s->WriteBuffer(more.data(), static_cast<int64_t>(more.size()));
    EXPECT_EQ(n->GetDataSize(), 10005u);
    // The buffer grows in steps of 8192 bytes, so 10005 bytes need at least 16384. This keeps many
    // small writes from reallocating each time.
    EXPECT_EQ(n->Data().capacity() % 8192, 0u);
    // Cutting to 7 keeps the five digits and two of the new letters.
    s->SetSize(7);
  }
  EXPECT_EQ(n->GetDataSize(), 7u);
  EXPECT_EQ(std::string(n->Data().begin(), n->Data().end()), "12345mm");
}

// A and B each prepare the root of a fresh document, and Expected is the result of comparing the
// first with the second: -1, 0 or 1, or -2 when they differ but have no order.
struct TCompareCase {
  std::string Name;
  std::function<void(TXBSNode&)> A, B;
  int Expected;
  friend void PrintTo(const TCompareCase& c, std::ostream* os) { *os << c.Name; }
};

class XbsCompare : public testing::TestWithParam<TCompareCase> {};

TEST_P(XbsCompare, GivesRule)
{
  // The roots have different names in each case, so a comparison that looked at names would fail
  // the cases that expect 0.
  TXBSDoc a("a"), b("b");
  GetParam().A(a);
  GetParam().B(b);
  EXPECT_EQ(TXBSNode::Compare(&a, &b), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, XbsCompare,
    testing::Values(
        TCompareCase{"NamesIgnored", [](TXBSNode&) {}, [](TXBSNode&) {}, 0},
        TCompareCase{"ShorterData", [](TXBSNode& n) { n.SetData("ab", 2); }, [](TXBSNode& n) { n.SetData("abc", 3); },
                     -1},
        TCompareCase{"DataAgainstValue", [](TXBSNode& n) { n.SetData("ab", 2); }, [](TXBSNode& n) { n.SetAsInteger(1); },
                     1},
        TCompareCase{"DifferentBytes", [](TXBSNode& n) { n.SetData("ab", 2); }, [](TXBSNode& n) { n.SetData("aa", 2); },
                     1},
        TCompareCase{"LessValue", [](TXBSNode& n) { n.SetAsInteger(1); }, [](TXBSNode& n) { n.SetAsFloat(1.5); }, -1},
        TCompareCase{"NumbersOfAnyKind", [](TXBSNode& n) { n.SetValue(TVariant::Byte(3)); },
                     [](TXBSNode& n) { n.SetAsFloat(3.0); }, 0},
        TCompareCase{"GreaterText", [](TXBSNode& n) { n.SetAsString("b"); }, [](TXBSNode& n) { n.SetAsString("a"); }, 1},
        TCompareCase{"UnassignedAgainstNull", [](TXBSNode&) {}, [](TXBSNode& n) { n.SetValue(TVariant::Null()); }, -2},
        TCompareCase{"TextAgainstNumberText", [](TXBSNode& n) { n.SetAsString("2"); }, [](TXBSNode& n) { n.SetAsInteger(2); },
                     0},
        TCompareCase{"MoreChildren", [](TXBSNode& n) { n.NodeNew("x"); }, [](TXBSNode&) {}, 1},
        TCompareCase{"ChildValues",
                     [](TXBSNode& n) { n.WriteInteger("x", 1); },
                     [](TXBSNode& n) { n.WriteInteger("y", 2); }, -1}),
    [](const testing::TestParamInfo<TCompareCase>& info) { return info.param.Name; });

TEST(XbsNode, ComplexityCountsNodesDataAndText)
{
  TXBSDoc doc;
  doc.NodeNew("d")->SetData("1234", 4);
  doc.NodeNew("t")->SetAsString("\xD0\xAF\xD0\xAF\xD0\xAF");
  // Three nodes count 1 each with the root included, and four data bytes and three letters count
  // 0.5 each: 3 + 2 + 1.5 = 6.5. The text is measured in characters, since its UTF-8 form has six
  // bytes.
  EXPECT_DOUBLE_EQ(doc.Complexity(0.5), 3 + 4 * 0.5 + 3 * 0.5);
}

TEST(XbsNode, StringsAsUnnamedChildren)
{
  TXBSDoc doc;
  doc.NodeNew("old");
  // Saving replaces the existing children, so "old" is gone and three remain. The empty string
  // gets a node too, or the list would come back shorter.
  doc.SaveStrings({"a", "", "c"});
  ASSERT_EQ(doc.Count(), 3);
  EXPECT_FALSE(doc.GetNode(0)->IsNamed());
  std::vector<std::string> lines{"first"};
  // Loading appends and keeps what the list already holds.
  Reloaded(doc)->LoadStrings(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "a", "", "c"}));
}

TEST(XbsNode, WriteAsXmlDump)
{
  TXBSDoc doc("R");
  doc.NodeNew("i")->SetAsInteger(5);
  // Forty bytes make 80 hex digits. A line takes at most 76, so the dump needs a second line with
  // the remaining 4.
  std::string data(40, '\xAB');
  doc.NodeNew("d")->SetData(data.data(), data.size());
  doc.NodeNew("")->SetValue(TVariant::Null());
  std::vector<std::string> xml;
  doc.WriteAsXml(xml, "", 0);
  // Two lines for the root, three for "i", four for "d" and three for the unnamed node make 12.
  // The limit 0 passed above does not cut the output.
  ASSERT_EQ(xml.size(), 12u);
  EXPECT_EQ(xml[0], "<R>");
  EXPECT_EQ(xml[1], "  <i>");
  EXPECT_EQ(xml[2], "    5");
  EXPECT_EQ(xml[3], "  </i>");
  EXPECT_EQ(xml[4], "  <d>");
  std::string hex;
  for (int i = 0; i < 40; ++i)
    hex += "AB";
  EXPECT_EQ(xml[5], hex.substr(0, 76));
  EXPECT_EQ(xml[6], hex.substr(76));
  EXPECT_EQ(xml[7], "  </d>");
  EXPECT_EQ(xml[8], "  <>");
  // Null has empty text but still takes its line, which holds the indent alone.
  EXPECT_EQ(xml[9], "    ");
  EXPECT_EQ(xml[10], "  </>");
  EXPECT_EQ(xml[11], "</R>");

  std::vector<std::string> limited{"1", "2", "3"};
  // The limit counts lines already in the list: with three there and a limit of 2 nothing is
  // added.
  doc.WriteAsXml(limited, "", 2);
  EXPECT_EQ(limited.size(), 3u);
}

TEST(XbsNode, KeyedQueries)
{
  TXBSDoc doc;
  TXBSNode* a = doc.NodeNew("Item");
  a->SetAsInteger(10);
  a->WriteString("Code", "A");
  a->WriteFloat("Price", 1.5);
  TXBSNode* b = doc.NodeNew("Item");
  b->SetAsString("20");
  b->WriteString("Code", "B");
  // The key is compared by value and not by kind: 10.0 finds the integer 10, and 20 finds the text
  // "20".
  EXPECT_EQ(doc.QueryNode(TVariant(10.0)), a);
  EXPECT_EQ(doc.QueryNode(TVariant(20)), b);
  // With a name given, the key is the value of that child and not of the node itself.
  EXPECT_EQ(doc.QueryNode("Code", TVariant("B")), b);
  EXPECT_EQ(doc.QueryNode("Code", TVariant("C")), nullptr);
  EXPECT_EQ(doc.QueryValue(TVariant(10), "Price").AsFloat(), 1.5);
  EXPECT_TRUE(doc.QueryValue(TVariant(99), "Price").IsEmpty());
  // The node exists already, so it is returned. Only when the key is not found is a node created,
  // with the key as its value.
  EXPECT_EQ(doc.QueryNewNode(TVariant(10), "Item"), a);
  TXBSNode* c = doc.QueryNewNode(TVariant(30), "New");
  EXPECT_EQ(c->GetName(), "New");
  EXPECT_EQ(c->GetAsInteger(), 30);
  // The keyed form stores the key in a child "Code" of the new node, which is why the same query
  // finds that node again below.
  TXBSNode* d = doc.QueryNewNode("Code", TVariant("D"), "Keyed");
  EXPECT_EQ(d->ReadString("Code"), "D");
  EXPECT_EQ(doc.QueryNewNode("Code", TVariant("D"), "Keyed"), d);
  // A missing key counts as unassigned, which equals 0 and empty text.
  EXPECT_EQ(doc.QueryNode("Missing", TVariant(0)), a);
}

TEST(XbsPassword, WrongPasswordReadsOneChainAndMarksPassword)
{
  TXBSDoc doc;
  TXBSNode* a = doc.NodeNew("a");
  a->NodeNew("a1")->NodeNew("a11");
  a->NodeNew("a2");
  doc.NodeNew("b");
  doc.SetPassword("right");
  const std::string bytes = doc.GetRawByteStr();

  TXBSDoc wrong;
  wrong.SetPassword("wrong");
  wrong.SetRawByteStr(bytes);
  EXPECT_EQ(wrong.Password(), "-");
  // With a wrong password the load keeps just the first child on each level, a, a1 and a11, and
  // leaves out a2 and b. ASSERT is used because each following check goes one level deeper.
  ASSERT_EQ(wrong.Count(), 1);
  ASSERT_EQ(wrong.GetNode(0)->Count(), 1);
  ASSERT_EQ(wrong.GetNode(0)->GetNode(0)->Count(), 1);
  // The name was turned back with the wrong phrase, so it no longer reads "a".
  EXPECT_NE(wrong.GetNode(0)->GetName(), "a");

  TXBSDoc none;
  none.SetRawByteStr(bytes);
  // Loading with no password and no handler ends in the same mark as a wrong one.
  EXPECT_EQ(none.Password(), "-");

  TXBSDoc right;
  right.SetPassword("right");
  right.SetRawByteStr(bytes);
  EXPECT_EQ(right.Password(), "right");
  EXPECT_EQ(right.GetRecursiveCount(), 5);
  EXPECT_EQ(right.SearchPath("a/a1/a11")->GetName(), "a11");
}

TEST(XbsPassword, QueryPasswordIsAskedWhenNoneIsSet)
{
  TXBSDoc doc;
  doc.NodeNew("a");
  doc.SetPassword("pw");
  const std::string bytes = doc.GetRawByteStr();
  TXBSDoc loaded;
  int asked = 0;
  // The loader calls this when the bytes carry a password and the document has none. The handler
  // answers by setting the password on the sender, in time for the names to be read with it.
  loaded.OnQueryPassword = [&](TXBSDoc* sender) {
    ++asked;
    sender->SetPassword("pw");
  };
  loaded.SetRawByteStr(bytes);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(loaded.FindNode("a")->GetName(), "a");
  loaded.SetRawByteStr(bytes); // a password is set now: not asked again
  EXPECT_EQ(asked, 1);
}

TEST(XbsPassword, PlainFileIntoDocumentWithPasswordAltersNames)
{
  TXBSDoc doc;
  doc.NodeNew("name");
  TXBSDoc loaded;
  loaded.SetPassword("pw");
  // The plain bytes have no password record to check against, so the password is not rejected. The
  // names are still run through the scramble, which alters them.
  loaded.SetRawByteStr(doc.GetRawByteStr());
  ASSERT_EQ(loaded.Count(), 1);
  EXPECT_NE(loaded.GetNode(0)->GetName(), "name");
  EXPECT_EQ(loaded.Password(), "pw");
}

TEST(XbsHeader, HeaderTableReplacesTheFileNamesAndPassword)
{
  TXBSDoc original;
  original.NodeNew("alpha")->SetAsInteger(1);
  original.NodeNew("beta")->SetAsInteger(2);
  // The header string is the name table by itself, without the five leading bytes of a document.
  // Its names are scrambled by table position: "beta" is entry 1 with key 15, and "alpha" is entry
  // 2 with key 18.
  const std::string header = original.GetHeaderDataString();
  // The table alone, scrambled with the fixed pass phrase.
  const std::string bytes = Utf8ToAnsi(header);
  std::string beta = "beta", alpha = "alpha";
  XBSScrambleIdent(beta, "kelmirud", 12 + 3 * 1);
  XBSScrambleIdent(alpha, "kelmirud", 12 + 3 * 2);
  EXPECT_EQ(HexDump(bytes), HexDump(TBytes().i32(3).name("").name(beta).name(alpha).s));

  // A body written with another table and a password: the header's names win.
  TXBSDoc other;
  // This table also sorts to "", "x1", "x2", so indexes 1 and 2 in the body come to mean "beta"
  // and "alpha". The node written as x2 with value 2 is then read as alpha.
  other.NodeNew("x1")->SetAsInteger(1);
  other.NodeNew("x2")->SetAsInteger(2);
  other.NodeNew("");
  other.SetPassword("anything");
  TXBSDoc loaded;
  loaded.SetHeaderDataString(header);
  EXPECT_TRUE(loaded.HeaderLoaded());
  loaded.SetRawByteStr(other.GetRawByteStr());
  // A header serves one load and is then dropped.
  EXPECT_FALSE(loaded.HeaderLoaded());
  EXPECT_EQ(loaded.Password(), "");
  ASSERT_EQ(loaded.Count(), 3);
  EXPECT_EQ(loaded.GetNode(0)->GetName(), "beta");
  EXPECT_EQ(loaded.GetNode(1)->GetName(), "alpha");
  EXPECT_EQ(loaded.ReadInteger("alpha"), 2);
  EXPECT_FALSE(loaded.GetNode(2)->IsNamed());

  // An index the header table does not have is damage like any other.
  other.NodeNew("zzzzzzzz");
  // The previous load used up the header, so it is set again. It has three names, while the new
  // node refers to index 3.
  loaded.SetHeaderDataString(header);
  EXPECT_THROW(loaded.SetRawByteStr(other.GetRawByteStr()), EXBSReadError);
  // The header is dropped even when the load fails.
  EXPECT_FALSE(loaded.HeaderLoaded());
}

TEST(XbsHeader, PassPhraseIsASetting)
{
  TXBSDoc doc;
  doc.NodeNew("a");
  const std::string withDefault = doc.GetHeaderDataString();
  // The options are shared by the whole process, so the old phrase is put back at the end. The
  // checks in between are EXPECTs, which do not leave the test when they fail.
  const std::string saved = XBSOptions().HeaderPassPhrase;
  XBSOptions().HeaderPassPhrase = "other";
  EXPECT_NE(doc.GetHeaderDataString(), withDefault);
  TXBSDoc loaded;
  // Writing and reading both happen under the changed phrase, so the name comes back whole. Entry
  // 0 is the empty name, which puts "a" at 1.
  loaded.SetHeaderDataString(doc.GetHeaderDataString());
  EXPECT_EQ(loaded.Table().Items(1)->Name(), "a");
  XBSOptions().HeaderPassPhrase = saved;
}

TEST(XbsEvents, StopOnFirstLeafEndsLoadAfterAncestorsCalls)
{
  TXBSDoc doc("root");
  TXBSNode* a = doc.NodeNew("a");
  a->NodeNew("leaf1");
  a->NodeNew("leaf2");
  doc.NodeNew("b");
  TXBSDoc loaded;
  std::vector<std::string> calls;
  // The handler runs for a node after its children. Stopping at leaf1 keeps leaf2 and "b" from
  // being read, but the ancestors already begun still get their calls, from the inside out.
  loaded.OnNodeLoaded = [&](TXBSNode* node, bool& stop) {
    calls.push_back(node->GetName());
    if (node->GetName() == "leaf1")
      stop = true;
  };
  loaded.SetRawByteStr(doc.GetRawByteStr());
  EXPECT_EQ(calls, (std::vector<std::string>{"leaf1", "a", "root"}));
  // What was read before the stop stays in the document: "a" and leaf1.
  EXPECT_EQ(loaded.GetRecursiveCount(), 2);
}

// Gives each file test a folder of its own, so counting its entries shows whether a save left a
// temporary file behind.
class XbsFiles : public testing::Test {
protected:
  void SetUp() override
  {
    Scratch = std::make_unique<TTempFolder>("xbs_test_");
    Dir = Scratch->Path();
  }
  // Releasing the owner ends the folder's use; Dir is a plain path and does not keep it.
  void TearDown() override { Scratch.reset(); }
  size_t FilesInDir() const
  {
    // A default-made iterator marks the end of the listing, so the distance is the number of
    // entries.
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Dir), {}));
  }
  std::unique_ptr<TTempFolder> Scratch;
  std::filesystem::path Dir;
};

TEST_F(XbsFiles, SaveReplacesFileAndLoadReadsIt)
{
  const std::string name = (Dir / "doc.xbs").string();
  TXBSDoc doc("A");
  doc.WriteInteger("v", 1);
  doc.SaveToFile(name);
  doc.OverwriteInteger("v", 2);
  // The second save goes over an existing file. Afterwards the folder must hold that one file with
  // the new value.
  doc.SaveToFile(name);
  TXBSDoc loaded;
  loaded.LoadFromFile(name);
  EXPECT_EQ(loaded.ReadInteger("v"), 2);
  EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(XbsFiles, FailedSaveLeavesOldFileAndNoTemporary)
{
  const std::string name = (Dir / "doc.xbs").string();
  TXBSDoc doc;
  doc.WriteInteger("v", 1);
  doc.SaveToFile(name);
  // Int64 has no tag in the format, so the save fails after the first records have been written.
  // The old file must still load with 1.
  doc.NodeNew("bad")->SetValue(TVariant::Int64(1));
  EXPECT_THROW(doc.SaveToFile(name), EWriteError);
  TXBSDoc loaded;
  loaded.LoadFromFile(name);
  EXPECT_EQ(loaded.ReadInteger("v"), 1);
  EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(XbsFiles, ReadOnlyDocumentIsKeptAndTheSaveRaisesTheCreateError)
{
  const std::string name = (Dir / "doc.xbs").string();
  TXBSDoc doc;
  doc.WriteInteger("v", 1);
  doc.SaveToFile(name);
  // Only the file is read-only; the folder stays writable. Renaming a new file over it would need
  // just the folder's permission, so the save has to respect the file's own.
  std::filesystem::permissions(name, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  doc.OverwriteInteger("v", 2);
  try {
    doc.SaveToFile(name);
    // ADD_FAILURE records the error and goes on, so the file on disk is examined even if the save
    // went through.
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + name + "\". " + std::strerror(EACCES));
  }
  TXBSDoc loaded;
  loaded.LoadFromFile(name);
  EXPECT_EQ(loaded.ReadInteger("v"), 1);
  EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(XbsFiles, MissingFileAndFolderAreStreamErrors)
{
  TXBSDoc doc;
  EXPECT_THROW(doc.LoadFromFile((Dir / "none.xbs").string()), EFOpenError);
  EXPECT_THROW(doc.SaveToFile((Dir / "no" / "such.xbs").string()), EFCreateError);
  // The check above has shown that this save raises. This second try looks at the text: it must
  // name the file the caller asked for and not a temporary one.
  try {
    doc.SaveToFile((Dir / "no" / "such.xbs").string());
  } catch (const EStreamError& e) {
    EXPECT_NE(std::string(e.what()).find("such.xbs\""), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find(".tmp"), std::string::npos) << e.what();
  }
}

} // namespace
