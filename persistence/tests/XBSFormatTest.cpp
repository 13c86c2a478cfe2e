// The byte layout of XBS documents: golden bytes, the tag chosen for each value kind,
// compression, scrambled identifiers and round trips.
#include "persistence/XBSDoc.h"

#include "XbsSamples.h"
#include "XbsTestBytes.h"
#include "persistence/TextCodecs.h"
#include "persistence/ZlibStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <zlib.h>

namespace {

// Bytes of a document whose unnamed root holds one child "v" with Value.
std::string DocWithValue(const TVariant& Value, const std::string& Data = {})
{
  TXBSDoc doc;
  TXBSNode* v = doc.NodeNew("v");
  // SetValue drops raw data a node already holds, so with this order a case that gives both ends
  // up with the value alone.
  if (!Data.empty())
    v->SetData(Data.data(), Data.size());
  // An unassigned value is not set at all, which leaves the data from above as the node's content.
  if (!Value.IsEmpty())
    v->SetValue(Value);
  return doc.GetRawByteStr();
}

// The fixed part before the record of "v": header, table ["", "v"], root record.
std::string PrefixOfOneChild()
{
  // A node record starts with name index, child count and tag. Index -1 marks the unnamed root,
  // although the empty name has its own entry 0 in the table.
  return TBytes().header().i32(2).name("").name("v").node(-1, 1, 0).s;
}

TEST(XbsFormat, NewEmptyDocumentIsTheFixedBytes)
{
  // The 22 bytes are 5 of header, 4 for the number of names, 4 for the length of the empty name
  // and 9 for the root record (4 + 4 + 1). The empty name is in the table although no record
  // refers to it.
  const std::string expected = TBytes().header().i32(1).i32(0).node(-1, 0, 0).s;
  TXBSDoc doc;
  EXPECT_EQ(HexDump(doc.GetRawByteStr()), HexDump(expected));
  EXPECT_EQ(doc.GetRawByteStr().size(), 22u);
}

TEST(XbsFormat, NamedRootAndChildrenGoInSortedTable)
{
  // The children are added out of name order on purpose. Records keep the order of adding, while
  // their indexes point into the sorted table: "bb" comes first but carries index 3. The child
  // with the empty name is written with -1 and not with index 0.
  TXBSDoc doc("Root");
  doc.NodeNew("bb")->SetAsInteger(1);
  doc.NodeNew("a")->SetAsInteger(2);
  doc.NodeNew("ab")->SetAsInteger(3);
  doc.NodeNew("")->SetAsInteger(4);
  // Shorter names first, equal lengths byte by byte: "", "a", "ab", "bb", "Root".
  const std::string expected = TBytes()
                                   .header()
                                   .i32(5)
                                   .name("")
                                   .name("a")
                                   .name("ab")
                                   .name("bb")
                                   .name("Root")
                                   .node(4, 4, 0)
                                   .node(3, 0, 3).u8(1)
                                   .node(1, 0, 3).u8(2)
                                   .node(2, 0, 3).u8(3)
                                   .node(-1, 0, 3).u8(4)
                                   .s;
  EXPECT_EQ(HexDump(doc.GetRawByteStr()), HexDump(expected));
}

// One value and the bytes it must turn into. Record holds just the tag and payload, since the test
// puts the part common to all rows in front. LoadedKind is stated apart from Value because the
// format has fewer kinds than the variant: a Word of 65535 comes back as varInteger.
struct TTagCase {
  std::string Name;
  TVariant Value;
  std::string Data;     // raw data set before the value
  std::string Record;   // expected tag and payload
  TVarType LoadedKind;  // kind after loading
  friend void PrintTo(const TTagCase& c, std::ostream* os) { *os << c.Name; }
};

class XbsTagChoice : public testing::TestWithParam<TTagCase> {};

TEST_P(XbsTagChoice, WritesTagAndPayloadAndLoadsAsKind)
{
  // The row is checked in both directions: first the saved bytes against the expected ones, then
  // those same bytes loaded into a fresh document.
  const TTagCase& c = GetParam();
  const std::string bytes = DocWithValue(c.Value, c.Data);
  // The record of "v" begins with name index 1 and no children; the row's tag and payload complete
  // it.
  const std::string expected = PrefixOfOneChild() + TBytes().i32(1).i32(0).s + c.Record;
  EXPECT_EQ(HexDump(bytes), HexDump(expected));

  TXBSDoc loaded;
  loaded.SetRawByteStr(bytes);
  ASSERT_EQ(loaded.Count(), 1);
  const TXBSNode* v = loaded.GetNode(0);
  EXPECT_EQ(v->Value().VarType(), c.LoadedKind);
  // An unassigned value loads as null, and these two compare unequal, so such rows are checked by
  // kind alone.
  if (c.LoadedKind != varNull && c.LoadedKind != varEmpty) {
    EXPECT_EQ(VarCompareValue(v->Value(), c.Value), vrEqual) << v->GetAsString();
  }
  // Data survives only where no value was stored. In the row ValueWinsOverData the two data bytes
  // are gone and the size is 0.
  EXPECT_EQ(v->GetDataSize(), c.Value.IsEmpty() || c.Value.IsNull() ? c.Data.size() : 0u);
}

// For values that the tag expresses completely, with no payload after it: null, False, True and
// empty text.
std::string Rec(uint8_t tag) { return TBytes().u8(tag).s; }

// Whole numbers are stored by size, not by their kind: 0 to 255 take tag 3 and one byte, others
// tag 4 and four bytes, so 255 gives 03 FF and 256 gives 04 00 01 00 00. Floats keep tag 5 even
// for 0. Text has a count of UTF-16 units before its little-endian units: U+1F600 is the pair D83D
// DE00 and counts as 2. The lowest integer is written as -2147483647 - 1 because 2147483648 does
// not fit an int before the minus applies.
INSTANTIATE_TEST_SUITE_P(
    Values, XbsTagChoice,
    testing::Values(
        TTagCase{"Unassigned", TVariant(), "", Rec(0), varNull},
        TTagCase{"Null", TVariant::Null(), "", Rec(0), varNull},
        TTagCase{"RawData", TVariant(), "\x01\x02\x03", TBytes().u8(7).i32(3).raw({1, 2, 3}).s, varEmpty},
        TTagCase{"ValueWinsOverData", TVariant(9), "\x01\x02", TBytes().u8(3).u8(9).s, varByte},
        TTagCase{"Zero", TVariant(0), "", TBytes().u8(3).u8(0).s, varByte},
        TTagCase{"Int255", TVariant(255), "", TBytes().u8(3).u8(255).s, varByte},
        TTagCase{"Int256", TVariant(256), "", TBytes().u8(4).i32(256).s, varInteger},
        TTagCase{"IntMinus1", TVariant(-1), "", TBytes().u8(4).i32(-1).s, varInteger},
        TTagCase{"IntMax", TVariant(2147483647), "", TBytes().u8(4).i32(2147483647).s, varInteger},
        TTagCase{"IntMin", TVariant(int32_t(-2147483647 - 1)), "", TBytes().u8(4).i32(-2147483647 - 1).s, varInteger},
        TTagCase{"Byte7", TVariant::Byte(7), "", TBytes().u8(3).u8(7).s, varByte},
        TTagCase{"ShortIntMinus128", TVariant::ShortInt(-128), "", TBytes().u8(4).i32(-128).s, varInteger},
        TTagCase{"SmallInt255", TVariant::SmallInt(255), "", TBytes().u8(3).u8(255).s, varByte},
        TTagCase{"Word65535", TVariant::Word(65535), "", TBytes().u8(4).i32(65535).s, varInteger},
        TTagCase{"LongWord100", TVariant::LongWord(100), "", TBytes().u8(3).u8(100).s, varByte},
        TTagCase{"Double", TVariant(1.25), "", TBytes().u8(5).f64(1.25).s, varDouble},
        TTagCase{"DoubleZero", TVariant(0.0), "", TBytes().u8(5).f64(0).s, varDouble},
        TTagCase{"Single", TVariant::Single(0.5f), "", TBytes().u8(5).f64(0.5).s, varDouble},
        TTagCase{"Currency", TVariant::Currency(2.5), "", TBytes().u8(5).f64(2.5).s, varDouble},
        TTagCase{"Date", TVariant::Date(45000.75), "", TBytes().u8(9).f64(45000.75).s, varDate},
        TTagCase{"True", TVariant(true), "", Rec(2), varBoolean},
        TTagCase{"False", TVariant(false), "", Rec(1), varBoolean},
        TTagCase{"EmptyText", TVariant(""), "", Rec(8), varUString},
        TTagCase{"Text", TVariant("Ab"), "", TBytes().u8(6).text16("Ab").s, varUString},
        TTagCase{"AnsiText", TVariant::AnsiStr("q"), "", TBytes().u8(6).text16("q").s, varUString},
        TTagCase{"OleText", TVariant::OleStr("w"), "", TBytes().u8(6).text16("w").s, varUString},
        TTagCase{"Cyrillic", TVariant("\xD0\xAF"), "", TBytes().u8(6).i32(1).raw({0x2F, 0x04}).s, varUString},
        TTagCase{"Supplementary", TVariant("\xF0\x9F\x98\x80"), "",
                 TBytes().u8(6).i32(2).raw({0x3D, 0xD8, 0x00, 0xDE}).s, varUString}),
    [](const testing::TestParamInfo<TTagCase>& info) { return info.param.Name; });

// A kind the format cannot store and the full error text. The code at the end of the text is
// hexadecimal, as A and E show, so the 14 of Int64 stands for 20.
struct TUnsupportedCase {
  std::string Name;
  TVariant Value;
  std::string Message;
  friend void PrintTo(const TUnsupportedCase& c, std::ostream* os) { *os << c.Name; }
};

class XbsUnsupportedKind : public testing::TestWithParam<TUnsupportedCase> {};

TEST_P(XbsUnsupportedKind, FailsWithKindCodeAndKeepsWhatWasWritten)
{
  // The good child comes before the bad one, so the save fails with part of the document already
  // written.
  TXBSDoc doc;
  doc.NodeNew("ok")->SetAsInteger(1);
  doc.NodeNew("bad")->SetValue(GetParam().Value);
  TMemoryStream stream;
  // The stream is declared outside the try block because its content is compared after the error.
  // FAIL leaves the test when the save goes through.
  try {
    doc.SaveToStream(stream);
    FAIL() << "no error";
  } catch (const EWriteError& e) {
    EXPECT_STREQ(e.what(), GetParam().Message.c_str());
  }
  // Header, table, root and the first child are in the stream.
  const std::string expected =
      TBytes().header().i32(3).name("").name("ok").name("bad").node(-1, 2, 0).node(1, 0, 3).u8(1).s;
  // Nothing of the bad child is in the stream, not even its name index, so the kind is rejected
  // before its record begins. The root still announces two children.
  EXPECT_EQ(HexDump(stream.AsByteString()), HexDump(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, XbsUnsupportedKind,
    testing::Values(TUnsupportedCase{"Int64", TVariant::Int64(5), "Unsupported variant type 14"},
                    TUnsupportedCase{"UInt64", TVariant::UInt64(5), "Unsupported variant type 15"},
                    TUnsupportedCase{"Error", TVariant::Opaque(varError), "Unsupported variant type A"},
                    TUnsupportedCase{"Decimal", TVariant::Opaque(varDecimal), "Unsupported variant type E"}),
    [](const testing::TestParamInfo<TUnsupportedCase>& info) { return info.param.Name; });

TEST(XbsFormat, PasswordScramblesNamesAndAddsRecord)
{
  // The password adds a record between the table and the root: name index 0, no children, tag 4
  // and the hash of the password, the same $187163 that the hash test expects for "abc". The
  // root's child count stays 1, so this record is not counted as a child. The empty name has no
  // bytes to scramble.
  TXBSDoc doc;
  doc.SetPassword("abc");
  doc.NodeNew("x");
  // Name 1 with key 12 + 3 = 15: 'x' xor ('a' + 15) = $78 xor $70 = $08.
  const std::string expected = TBytes()
                                   .header(2)
                                   .i32(2)
                                   .name("")
                                   .name("\x08")
                                   .raw({0, 0, 0, 0, 0, 0, 0, 0, 4})
                                   .i32(0x187163)
                                   .node(-1, 1, 0)
                                   .node(1, 0, 0)
                                   .s;
  EXPECT_EQ(HexDump(doc.GetRawByteStr()), HexDump(expected));
}

TEST(XbsFormat, ScrambleIsItsOwnInverseWithCyclingPassPhrase)
{
  // Saving and loading can share one function because XOR with the same key bytes undoes itself.
  // Seven letters against a phrase of two make the phrase repeat, and the key 312 is larger than a
  // byte, which shows that just the low byte of the sum is used.
  std::string name = "ABCDEFG";
  XBSScrambleIdent(name, "xy", 12 + 3 * 100);
  // Without this check a function that changes nothing would pass the final comparison.
  EXPECT_NE(name, "ABCDEFG");
  // Byte 2 uses pass phrase byte 0 again: 'C' xor low byte of ('x' + 312) = $43 xor $B0.
  EXPECT_EQ(static_cast<uint8_t>(name[2]), 0x43 ^ 0xB0);
  XBSScrambleIdent(name, "xy", 12 + 3 * 100);
  EXPECT_EQ(name, "ABCDEFG");
}

TEST(XbsFormat, IdentHashRotatesBySevenBits)
{
  EXPECT_EQ(XBSIdentHash(""), 0);
  // Traced: 'a' gives $61; $61 shifted by 7 is $3080, plus $62 is $30E2; shifted again it is
  // $187100, plus $63 is $187163. Three letters do not yet reach the top bits, so the longer name
  // below is needed to test the rotation.
  EXPECT_EQ(XBSIdentHash("abc"), 0x187163);
  // After five bytes the high bits come round again.
  const std::string name = "\xFF\xFF\xFF\xFF\xFF\xFF";
  // The reference works unsigned so that the right shift brings in zeros, and it casts each char
  // because $FF may be negative as a plain char. The function returns a signed number, hence the
  // cast in the comparison.
  uint32_t h = 0;
  for (const char c : name)
    h = ((h << 7) | (h >> 25)) + static_cast<uint8_t>(c);
  EXPECT_EQ(XBSIdentHash(name), static_cast<int32_t>(h));
}

TEST(XbsFormat, CompressedBodyIsOneZlibStreamOfThePlainBody)
{
  // Two hundred similar nodes make the body repetitive enough for the packed form to come out
  // shorter.
  TXBSDoc doc("R");
  for (int i = 0; i < 200; ++i)
    doc.NodeNew("item")->SetAsString("text " + std::to_string(i));
  const std::string plain = doc.GetRawByteStr();
  doc.SetCompress(true);
  const std::string packed = doc.GetRawByteStr();
  ASSERT_GT(packed.size(), 5u);
  // The fifth byte is the compression flag. The header itself stays unpacked, so a loader can read
  // the flag before it decides how to read the rest.
  EXPECT_EQ(HexDump(packed.substr(0, 5)), "01 00 00 FF 01 ");
  EXPECT_LT(packed.size(), plain.size());
  // RFC 1950 header of the default level.
  EXPECT_EQ(static_cast<uint8_t>(packed[5]), 0x78);
  EXPECT_EQ(static_cast<uint8_t>(packed[6]), 0x9C);
  std::string body(plain.size() - 5, '\0');
  // len goes in as the room in the buffer and comes back as the number of bytes unpacked, so its
  // check below shows that the body is neither shorter nor longer than the plain one.
  uLongf len = static_cast<uLongf>(body.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(body.data()), &len,
                       reinterpret_cast<const Bytef*>(packed.data() + 5), static_cast<uLong>(packed.size() - 5)),
            Z_OK);
  EXPECT_EQ(len, body.size());
  EXPECT_EQ(body, plain.substr(5));
}

struct TRoundTrip {
  std::string Name;
  bool Compress;
  std::string Password;
  friend void PrintTo(const TRoundTrip& c, std::ostream* os) { *os << c.Name; }
};

class XbsRoundTrip : public testing::TestWithParam<TRoundTrip> {};

// TXBSNode::Compare ignores names, so they need a walk of their own. The child counts are asserted
// before the loop, which uses one index for both nodes. A fatal failure ends just the current
// call; the callers go on with their next child.
void ExpectSameNames(const TXBSNode& a, const TXBSNode& b)
{
  ASSERT_EQ(a.GetName(), b.GetName());
  ASSERT_EQ(a.Count(), b.Count());
  for (int i = 0; i < a.Count(); ++i)
    ExpectSameNames(*a.GetNode(i), *b.GetNode(i));
}

TEST_P(XbsRoundTrip, LoadsWhatWasSavedAndSavesTheSameBytesAgain)
{
  TXBSDoc doc;
  FillRichDocument(doc);
  doc.SetCompress(GetParam().Compress);
  doc.SetPassword(GetParam().Password);
  TMemoryStream stream;
  doc.SaveToStream(stream);

  TXBSDoc loaded;
  // The password must be set before loading, since names are turned back with it during the load.
  // Compress is not set here: the loaded document takes it from the header.
  loaded.SetPassword(GetParam().Password);
  // Saving left the stream at its end.
  stream.SetPosition(0);
  loaded.LoadFromStream(stream);
  EXPECT_EQ(loaded.Compress(), GetParam().Compress);
  // An accepted password stays as it was; a wrong one would have been replaced by "-".
  EXPECT_EQ(loaded.Password(), GetParam().Password);
  // A node without a value reads back as null, which compares unequal to unassigned;
  // two loads of the same bytes are equal.
  EXPECT_EQ(TXBSNode::Compare(&doc, &loaded), -2);
  TXBSDoc again;
  again.SetPassword(GetParam().Password);
  again.SetRawByteStr(stream.AsByteString());
  EXPECT_EQ(TXBSNode::Compare(&again, &loaded), 0);
  ExpectSameNames(doc, loaded);
  EXPECT_EQ(loaded.GetRecursiveCount(), doc.GetRecursiveCount());
  EXPECT_EQ(loaded.FindNode("Box")->ReadString("Name"), doc.FindNode("Box")->ReadString("Name"));
  // Saving the loaded document must give the same bytes, which also shows that table order, tags
  // and the password record do not depend on how the tree was built.
  EXPECT_EQ(loaded.GetRawByteStr(), stream.AsByteString());
  if (!GetParam().Compress) {
    EXPECT_EQ(stream.GetPosition(), stream.GetSize()) << "the stream stands just past the document";
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, XbsRoundTrip,
                         testing::Values(TRoundTrip{"Plain", false, ""}, TRoundTrip{"Compressed", true, ""},
                                         TRoundTrip{"Scrambled", false, "secret"},
                                         TRoundTrip{"CompressedScrambled", true, "p"}),
                         [](const testing::TestParamInfo<TRoundTrip>& info) { return info.param.Name; });

TEST(XbsFormat, LoadsFromAStreamOfUnknownSize)
{
  TXBSDoc doc;
  FillRichDocument(doc);
  TMemoryStream packed;
  {
    TZCompressionStream z(packed);
    doc.SaveToStream(z);
    // Finish completes the outer zlib stream; it comes before the block ends and before the packed
    // bytes are read.
    z.Finish();
  }
  packed.SetPosition(0);
  // The unpacked length is not known beforehand, so loading has to follow the counts inside the
  // document and not the size of the stream.
  TZDecompressionStream source(packed);
  TXBSDoc loaded;
  loaded.LoadFromStream(source);
  EXPECT_EQ(loaded.GetRecursiveCount(), doc.GetRecursiveCount());
  EXPECT_EQ(loaded.FindNode("Box")->ReadInteger("Count"), 300);
}

TEST(XbsFormat, DocumentFollowedByOtherDataLeavesStreamAfterIt)
{
  TXBSDoc doc("A");
  doc.WriteInteger("n", 1000);
  TMemoryStream stream;
  doc.SaveToStream(stream);
  // The position just after the save is where the load must stop, although more bytes follow. A
  // loader that read to the end of the stream would swallow the tail.
  const int64_t end = stream.GetPosition();
  stream.WriteBuffer("tail", 4);
  stream.SetPosition(0);
  TXBSDoc loaded;
  loaded.LoadFromStream(stream);
  EXPECT_EQ(stream.GetPosition(), end);
  EXPECT_EQ(loaded.ReadInteger("n"), 1000);
}

} // namespace
