// Stored forms of the geometry records in XBS nodes, XML elements and binary streams.
#include "persistence/GeometryStore.h"

#include "XbsTestBytes.h"
#include "persistence/XBSDoc.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Names are collected in stored order with duplicates kept, so comparing the result checks the
// number of children and their order at once.
std::vector<std::string> ChildNames(const TXBSNode& node)
{
  std::vector<std::string> names;
  for (int i = 0; i < node.Count(); ++i)
    names.push_back(node.GetNode(i)->GetName());
  return names;
}

TEST(GeometryXbs, VectorNodeIsThreeDoublesInOrder)
{
  TXBSDoc doc;
  WriteVectorToXBSChild(doc, "P", {1, 2.5, -3});
  // The name table comes first and the nodes refer to it by index: P is entry 1 and x, y, z are
  // entries 2 to 4. P announces 3 children, and each of those has none and is followed directly by
  // its double.
  const std::string expected = TBytes()
                                   .header()
                                   .i32(5)
                                   .name("")
                                   .name("P")
                                   .name("x")
                                   .name("y")
                                   .name("z")
                                   .node(-1, 1, 0)
                                   .node(1, 3, 0)
                                   .node(2, 0, 5).f64(1)
                                   .node(3, 0, 5).f64(2.5)
                                   .node(4, 0, 5).f64(-3)
                                   .s;
  EXPECT_EQ(HexDump(doc.GetRawByteStr()), HexDump(expected));
}

TEST(GeometryXbs, VectorsDirectAndInChildren)
{
  TXBSDoc doc;
  WriteVectorToXBS(doc, {4, 5, 6});
  EXPECT_EQ(ChildNames(doc), (std::vector<std::string>{"x", "y", "z"}));
  const TVector3d v = ReadVectorFromXBS(&doc);
  EXPECT_EQ(v.x, 4);
  EXPECT_EQ(v.z, 6);
  WriteVectorToXBSChild(doc, "A", {7, 8, 9});
  // A second write under the same name adds another child instead of replacing the first. The read
  // below therefore gives y = 8 from the first A and not 0 from the second.
  WriteVectorToXBSChild(doc, "A", {0, 0, 1});
  EXPECT_EQ(ReadVectorFromXBSChild(&doc, "A").y, 8) << "the first child of the name";
  const TVector3d missing = ReadVectorFromXBSChild(&doc, "Missing");
  EXPECT_EQ(missing.x, 0);
  EXPECT_EQ(missing.y, 0);
  EXPECT_EQ(missing.z, 0);

  // Components are looked up one by one, so a node holding just y still yields that value while
  // the others fall back to 0.
  TXBSDoc partial;
  partial.WriteFloat("y", 2);
  const TVector3d p = ReadVectorFromXBS(&partial);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 2);
  EXPECT_EQ(ReadVectorFromXBS(nullptr).x, 0);
}

TEST(GeometryXbs, DefaultVectorWithinToleranceWritesNothing)
{
  TXBSDoc doc;
  const TVector3d def{10, 20, 30};
  // The components differ from the default by 0.0005, 0 and 0.0005, which counts as equal, so no
  // child is made. The difference of 0.002 in one component further down is enough to store the
  // vector.
  WriteVectorToXBSDef(doc, "Size", {10.0005, 20, 29.9995}, def);
  EXPECT_EQ(doc.Count(), 0);
  // The value left out comes back as the default passed here, 10 and not 10.0005. Writer and
  // reader must therefore use the same default.
  const TVector3d back = ReadVectorFromXBSDef(&doc, "Size", def);
  EXPECT_EQ(back.x, 10) << "exact only within the tolerance";
  WriteVectorToXBSDef(doc, "Size", {10.002, 20, 30}, def);
  ASSERT_EQ(doc.Count(), 1);
  EXPECT_EQ(ReadVectorFromXBSDef(&doc, "Size", def).x, 10.002);
}

TEST(GeometryXbs, PlaneIsANamedChildReadFromThatChild)
{
  TXBSDoc doc;
  WritePlaneToXBS(doc, "Plane", TPlane{{0, 1, 0}, -5});
  const TXBSNode* child = doc.FindNode("Plane");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(ChildNames(*child), (std::vector<std::string>{"x", "y", "z", "d"}));
  // Unlike the vector and quaternion readers that take a parent and a name, this one expects the
  // plane's own node. Passing the parent does not fail but quietly gives d = 0.
  const TPlane p = ReadPlaneFromXBS(child);
  EXPECT_EQ(p.N.y, 1);
  EXPECT_EQ(p.d, -5);
  EXPECT_EQ(ReadPlaneFromXBS(&doc).d, 0) << "the document itself holds no values";
}

TEST(GeometryXbs, QuaternionAndItsIdentityWhenMissing)
{
  TXBSDoc doc;
  WriteQuaternionToXBS(doc, "Rotation", TQuaternion{{0.5, 0, 0}, 0.25});
  EXPECT_EQ(ChildNames(*doc.FindNode("Rotation")), (std::vector<std::string>{"x", "y", "z", "q"}));
  const TQuaternion q = ReadQuaternionFromXBS(&doc, "Rotation");
  EXPECT_EQ(q.ImagPart.x, 0.5);
  EXPECT_EQ(q.RealPart, 0.25);
  // A missing rotation reads as real part 1 with a zero imaginary part, which rotates nothing. All
  // zeros would not be a valid rotation.
  const TQuaternion none = ReadQuaternionFromXBS(&doc, "Missing");
  EXPECT_EQ(none.RealPart, 1);
  EXPECT_EQ(none.ImagPart.x, 0);
}

TEST(GeometryXbs, MatrixIsRawDataRowByRow)
{
  TMatrix4 m{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      m[r][c] = r * 10 + c + 0.5;
  TXBSDoc doc;
  WriteMatrixToXBS(doc, "M", m);
  const TXBSNode* child = doc.FindNode("M");
  // Sixteen doubles of 8 bytes make 128. Element [r][c] starts at byte (r * 4 + c) * 8, hence 8
  // for [0][1] and 32 for [1][0].
  ASSERT_EQ(child->GetDataSize(), 128u);
  EXPECT_TRUE(child->Value().IsEmpty());
  EXPECT_EQ(HexDump(std::string(child->Data().begin() + 8, child->Data().begin() + 16)),
            HexDump(TBytes().f64(1.5).s)) << "row 0, column 1";
  EXPECT_EQ(HexDump(std::string(child->Data().begin() + 32, child->Data().begin() + 40)),
            HexDump(TBytes().f64(10.5).s)) << "row 1, column 0";

  TXBSDoc loaded;
  loaded.SetRawByteStr(doc.GetRawByteStr());
  const TMatrix4 back = ReadMatrixFromXBS(&loaded, "M");
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(back[r][c], m[r][c]);
  const TMatrix4 identity = ReadMatrixFromXBS(&loaded, "Missing");
  EXPECT_EQ(identity[0][0], 1);
  EXPECT_EQ(identity[3][0], 0);

  // Data that exists but is not 128 bytes long raises an error, whereas a missing child gives the
  // identity. Damaged data is thus not mistaken for an absent matrix.
  doc.WriteData("Short", "1234", 4);
  try {
    ReadMatrixFromXBS(&doc, "Short");
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Invalid data size");
  }
}

TEST(GeometryXml, VectorChildAndValues)
{
  pugi::xml_document xml;
  pugi::xml_node root = xml.append_child("Object");
  // XML keeps 8 significant digits, so 3.14159265358979 is stored as 3.1415927. A round trip
  // through XML is lossy, unlike one through XBS.
  WriteVectorToXmlChild(root, "Position", {1.5, -2, 3.14159265358979});
  std::ostringstream text;
  root.print(text, "", pugi::format_raw);
  EXPECT_EQ(text.str(), "<Object><Position><x>1.5</x><y>-2</y><z>3.1415927</z></Position></Object>");
  const TVector3d v = ReadVectorFromXmlChild(root, "Position");
  EXPECT_EQ(v.x, 1.5);
  EXPECT_EQ(v.z, 3.1415927);
  EXPECT_EQ(ReadVectorFromXmlChild(root, "Missing").x, 0);

  pugi::xml_document other;
  // A decimal comma is read like a point, giving 1.25. Text that is no number and an element that
  // is absent both give 0 without an error.
  other.load_string("<P><x>1,25</x><y>junk</y></P>");
  const TVector3d w = ReadVectorFromXml(other.child("P"));
  EXPECT_EQ(w.x, 1.25);
  EXPECT_EQ(w.y, 0);
  EXPECT_EQ(w.z, 0);
}

TEST(GeometryXml, PlaneValuesAndTheDefaultPlane)
{
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("Plane");
  WritePlaneToXml(node, TPlane{{1, 0, 0}, 12.5});
  // Writing again to the same node must leave four children, not eight, and the second plane's
  // values must win.
  WritePlaneToXml(node, TPlane{{0, 1, 0}, 7});
  EXPECT_EQ(std::distance(node.children().begin(), node.children().end()), 4) << "values are replaced";
  const TPlane p = ReadPlaneFromXml(node);
  EXPECT_EQ(p.N.y, 1);
  EXPECT_EQ(p.d, 7);
  // An empty node handle gives the plane with normal (0, 0, 1) and d = 0, so the normal keeps unit
  // length. The vector reader gives zeros in the same situation.
  const TPlane none = ReadPlaneFromXml(pugi::xml_node());
  EXPECT_EQ(none.N.z, 1);
  EXPECT_EQ(none.N.x, 0);
  EXPECT_EQ(none.d, 0);
}

TEST(GeometryStreams, LayoutOfEveryItem)
{
  TMemoryStream s;
  WriteStreamByte(s, 0xAB);
  WriteStreamInteger(s, -2);
  WriteStreamVector(s, {1, 2, 3});
  WriteStreamString(s, "Hi");
  WriteStreamString(s, "");
  // The items carry no tags or padding: 1 + 4 + 24 bytes, then each string as a 32-bit count
  // followed by 16-bit characters. A string without characters is just its zero count.
  const std::string expected =
      TBytes().u8(0xAB).i32(-2).f64(1).f64(2).f64(3).text16("Hi").i32(0).s;
  EXPECT_EQ(HexDump(s.AsByteString()), HexDump(expected));

  // Nothing in the data says what comes next, so the reads must follow the order of the writes
  // exactly.
  s.SetPosition(0);
  EXPECT_EQ(ReadStreamByte(s), 0xAB);
  EXPECT_EQ(ReadStreamInteger(s), -2);
  TVector3d v;
  ReadStreamVector(s, v);
  EXPECT_EQ(v.y, 2);
  EXPECT_EQ(ReadStreamString(s), "Hi");
  EXPECT_EQ(ReadStreamString(s), "");
  EXPECT_EQ(s.GetPosition(), s.GetSize());
}

TEST(GeometryStreams, CyrillicTextAndNegativeCount)
{
  TMemoryStream s;
  WriteStreamString(s, "\xD0\x94\xD0\xA1\xD0\x9F");
  // The count is in 16-bit units, not UTF-8 bytes: six bytes in memory become a count of 3. Each
  // unit is stored low byte first, so U+0414 appears as 14 04.
  EXPECT_EQ(HexDump(s.AsByteString()), HexDump(TBytes().i32(3).raw({0x14, 0x04, 0x21, 0x04, 0x1F, 0x04}).s));
  s.SetPosition(0);
  EXPECT_EQ(ReadStreamString(s), "\xD0\x94\xD0\xA1\xD0\x9F");

  // A negative count is taken as no text. Just the 4 bytes of the count are consumed, and the byte
  // after it stays unread.
  TMemoryStream negative(TBytes().i32(-7).u8(1).s);
  EXPECT_EQ(ReadStreamString(negative), "");
  EXPECT_EQ(negative.GetPosition(), 4) << "followed by nothing";
}

TEST(GeometryStreams, ShortDataAndImpossibleCountsFail)
{
  // A vector needs 24 bytes and 10 are present, so the read must raise instead of leaving some
  // components unset.
  TMemoryStream shortVector(std::string(10, '\0'));
  TVector3d v;
  EXPECT_THROW(ReadStreamVector(shortVector, v), EReadError);
  TMemoryStream empty;
  EXPECT_THROW(ReadStreamByte(empty), EReadError);
  EXPECT_THROW(ReadStreamInteger(empty), EReadError);
  // This count would call for almost 4 GiB of text. The reader has to report it as a read error,
  // not as a failed allocation.
  TMemoryStream huge(TBytes().i32(0x7FFFFFFF).text16("ab").s);
  EXPECT_THROW(ReadStreamString(huge), EReadError);
  // Three characters need 6 bytes but 3 follow, so the data ends in the middle of the second one.
  TMemoryStream cut(TBytes().i32(3).raw({65, 0, 66}).s);
  EXPECT_THROW(ReadStreamString(cut), EReadError);
}

} // namespace
