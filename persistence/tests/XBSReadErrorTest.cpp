// Damaged, truncated and foreign data: every case raises EXBSReadError with its text,
// never crashes and never allocates for counts the data cannot hold.
#include "persistence/XBSDoc.h"

#include "XbsSamples.h"
#include "XbsTestBytes.h"
#include "persistence/XBSCompress.h"
#include "persistence/ZlibStream.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

// A valid document: table ["", "a"], root with child "a" holding the integer 1000.
TBytes ValidBody() { return TBytes().i32(2).name("").name("a").node(-1, 1, 0).node(1, 0, 4).i32(1000); }

// Packs a body through the library's own compression stream. The result has no document header, so
// callers put header(1) in front of it.
std::string Compressed(const std::string& body)
{
  TMemoryStream out;
  {
    TZCompressionStream z(out);
    z.WriteBuffer(body.data(), static_cast<int64_t>(body.size()));
    // Writes out the pending data and the closing checksum. It has to come before the bytes are
    // taken, or the packed stream would be cut short.
    z.Finish();
  }
  return out.AsByteString();
}

// A stream whose checksum is wrong, so that it is read as it streams.
std::string WithWrongChecksum(std::string packed)
{
  // A zlib stream ends with its checksum, so flipping one bit of the last byte leaves the packed
  // data itself intact and the fault appears only at the end.
  packed.back() = static_cast<char>(packed.back() ^ 1);
  return packed;
}

// Builds a chain in which each node but the last announces one child. The root counts as a level:
// depth 3 gives child counts 1, 1 and 0.
std::string Nested(int depth)
{
  TBytes b = TBytes().header().i32(1).name("");
  for (int i = 0; i < depth; ++i)
    b.node(-1, i + 1 < depth ? 1 : 0, 0);
  return b.s;
}

struct TBadInput {
  // Also becomes the test name's suffix, so it must be unique and limited to letters, digits and
  // underscores, as GoogleTest requires.
  std::string Name;
  std::string Bytes;
  std::string Message; // exact text of the error
  // GoogleTest calls this to show a parameter; the name alone keeps raw binary data out of its
  // output.
  friend void PrintTo(const TBadInput& c, std::ostream* os) { *os << c.Name; }
};

class XbsBadInput : public testing::TestWithParam<TBadInput> {};

TEST_P(XbsBadInput, RaisesReadErrorWithText)
{
  TXBSDoc doc;
  TBufferStream stream(GetParam().Bytes);
  try {
    doc.LoadFromStream(stream);
    FAIL() << "loaded without error";
  } catch (const EXBSReadError& e) {
    // The whole text is compared, so rewording a message in the reader means updating the table of
    // inputs below.
    EXPECT_EQ(std::string(e.what()), GetParam().Message);
  }
  // A failed load leaves the header marked as not loaded, even where the header itself was read
  // and the fault lay further on.
  EXPECT_FALSE(doc.HeaderLoaded());
}

// Expected wherever the data simply ends too early, as opposed to the messages for values that are
// present but not acceptable.
const std::string ReadError = "Stream read error";

// The magic is read as a little-endian number and shown in hex without leading zeros: the bytes 50
// 4B 03 04 become 4034B50. In node(name, children, tag) a name index of -1 means no name. Limits
// are tried from both sides: a text length of 16777217 is refused for its size, while 16777216
// passes that check and then fails because the data ends. Huge table and child counts must end the
// same way, by running out of data.
INSTANTIATE_TEST_SUITE_P(
    Inputs, XbsBadInput,
    testing::Values(
        TBadInput{"Empty", "", ReadError},
        TBadInput{"ShortMagic", TBytes().raw({1, 0, 0}).s, ReadError},
        TBadInput{"ZeroMagic", TBytes().i32(0).u8(0).s, "Wrong XBS header: 0"},
        TBadInput{"ZipFile", "PK\x03\x04\x14\x00", "Wrong XBS header: 4034B50"},
        TBadInput{"TextFile", "<?xml version=\"1.0\"?>", "Wrong XBS header: 6D783F3C"},
        TBadInput{"NoFlags", TBytes().raw({1, 0, 0, 0xFF}).s, ReadError},
        TBadInput{"NoTable", TBytes().header().s, ReadError},
        TBadInput{"ShortTableCount", TBytes().header().raw({1, 0}).s, ReadError},
        TBadInput{"NegativeTableCount", TBytes().header().i32(-1).s, "Invalid XBS table: identifier count -1"},
        TBadInput{"HugeTableCount", TBytes().header().i32(0x7FFFFFFF).name("").s, ReadError},
        TBadInput{"LongIdentifier", TBytes().header().i32(1).i32(1025).bytes(std::string(1025, 'a')).s,
                  "Invalid XBS table: identifier length too long (1025)"},
        TBadInput{"TruncatedIdentifier", TBytes().header().i32(1).i32(10).bytes("abc").s, ReadError},
        TBadInput{"NoRoot", TBytes().header().i32(1).name("").s, ReadError},
        TBadInput{"ShortRootHeader", TBytes().header().i32(1).name("").raw({0xFF, 0xFF, 0xFF, 0xFF, 0}).s, ReadError},
        TBadInput{"NameIndexBeyondTable", TBytes().header().i32(1).name("").node(5, 0, 0).s,
                  "Invalid XBS node: name index 5 beyond the table of 1 names"},
        TBadInput{"TextAboveLimit", TBytes().header().i32(1).name("").node(-1, 0, 6).i32(16777217).s,
                  "Invalid XBS node: text length 16777217 above 16777216"},
        TBadInput{"TextLongerThanData", TBytes().header().i32(1).name("").node(-1, 0, 6).i32(16777216).raw({65, 0}).s,
                  ReadError},
        TBadInput{"NegativeDataSize", TBytes().header().i32(1).name("").node(-1, 0, 7).i32(-1).s,
                  "Invalid XBS node: negative data size -1"},
        TBadInput{"DataAboveLimit", TBytes().header().i32(1).name("").node(-1, 0, 7).i32(0x7FFFFFFF).s,
                  "Invalid XBS node: data size 2147483647 above 16777216"},
        TBadInput{"DataLongerThanData", TBytes().header().i32(1).name("").node(-1, 0, 7).i32(1000).raw({1, 2}).s,
                  ReadError},
        TBadInput{"TruncatedInteger", TBytes().header().i32(1).name("").node(-1, 0, 4).raw({1, 2}).s, ReadError},
        TBadInput{"TruncatedDouble", TBytes().header().i32(1).name("").node(-1, 0, 5).raw({1, 2, 3}).s, ReadError},
        TBadInput{"MissingByte", TBytes().header().i32(1).name("").node(-1, 0, 3).s, ReadError},
        TBadInput{"MissingChild", TBytes().header().i32(1).name("").node(-1, 2, 0).node(-1, 0, 0).s, ReadError},
        TBadInput{"HugeChildCount", TBytes().header().i32(1).name("").node(-1, 0x7FFFFFFF, 0).s, ReadError},
        TBadInput{"TruncatedPasswordRecord", TBytes().header(2).i32(1).name("").raw({0, 0, 0}).s, ReadError},
        TBadInput{"TooDeep", Nested(XBSMaxDepth + 1), "Invalid XBS node: nested deeper than 4096 levels"},
        TBadInput{"CorruptZlib", TBytes().header(1).raw({0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF}).s,
                  "Invalid XBS data: invalid block type"},
        TBadInput{"NotZlib", TBytes().header(1).bytes(ValidBody().s).s, "Invalid XBS data: incorrect header check"},
        TBadInput{"TruncatedZlib", TBytes().header(1).bytes(Compressed(ValidBody().s).substr(0, 12)).s, ReadError},
        TBadInput{"WrongChecksum", TBytes().header(1).bytes(WithWrongChecksum(Compressed(ValidBody().s))).s,
                  "Invalid XBS data: incorrect data check"},
        // A count beyond the bytes the stream holds: zlib, reading ahead, comes to the
        // checksum before the data runs out.
        TBadInput{"DataBeyondTheStream",
                  TBytes()
                      .header(1)
                      .bytes(WithWrongChecksum(Compressed(
                          TBytes().i32(1).name("").node(-1, 0, 7).i32(16000000).bytes(std::string(200000, 'x')).s)))
                      .s,
                  "Invalid XBS data: incorrect data check"},
        TBadInput{"ZlibOfTruncatedBody",
                  TBytes().header(1).bytes(Compressed(ValidBody().s.substr(0, ValidBody().s.size() - 2))).s,
                  ReadError}),
    [](const testing::TestParamInfo<TBadInput>& info) { return info.param.Name; });

TEST(XbsBadInputs, CompressedBodyInflatingBeyondTheCapIsRefused)
{
  // 272 MB of zeros pack into about 270 KB.
  const std::string bomb = PackedZeroDocument(272, 1);
  // Guards the test itself: the input has to be small, so that only its expansion can be the
  // reason for the refusal.
  ASSERT_LT(bomb.size(), 300000u);
  TXBSDoc doc;
  try {
    doc.SetRawByteStr(bomb);
    FAIL() << "loaded without error";
  } catch (const EXBSReadError& e) {
    // The 5 bytes taken off are the four of the magic and the flags byte, which are not
    // compressed. The 272 MB exceed the cap of 268435456 bytes, which is 256 MB.
    EXPECT_EQ(std::string(e.what()),
              "Invalid XBS data: the document is damaged or too large, its compressed body of " +
                  std::to_string(bomb.size() - 5) + " bytes expands beyond 268435456 bytes");
  }
  EXPECT_EQ(doc.Count(), 0);
}

TEST(XbsBadInputs, ConstantDataPackedBeyondAThousandToOneLoads)
{
  // The packing ratio of constant data says nothing of damage: below the cap it loads.
  const std::string packed = PackedZeroDocument(48, 1);
  // Makes sure that the sample really passes a ratio of 1000, again leaving out the 5 header
  // bytes; otherwise the load would prove nothing.
  ASSERT_GT(48.0 * (1 << 20) / static_cast<double>(packed.size() - 5), 1000.0);
  TXBSDoc loaded;
  loaded.SetRawByteStr(packed);
  // One value holds at most 16 MB, so the 48 MB of zeros take three children, and the fourth is
  // the single extra byte.
  ASSERT_EQ(loaded.Count(), 4);
  EXPECT_EQ(loaded.GetNode(0)->GetDataSize(), 16u << 20);
  EXPECT_EQ(loaded.GetNode(3)->GetDataSize(), 1u);
}

TEST(XbsBadInputs, EveryTruncationOfAValidDocumentFails)
{
  TXBSDoc doc("Root");
  doc.NodeNew("a")->WriteString("t", "text");
  doc.NodeNew("b")->WriteData("d", "xyz", 3);
  doc.WriteFloat("f", 2.5);
  doc.WriteDateTime("w", 1.5);
  doc.NodeNew("c")->SetValue(TVariant::Null());
  // Both forms are cut at each length. In the compressed one, a cut that removes only part of the
  // trailing checksum must fail as well, although the data before it is complete.
  for (const bool compress : {false, true}) {
    doc.SetCompress(compress);
    const std::string bytes = doc.GetRawByteStr();
    for (size_t n = 0; n < bytes.size(); ++n) {
      TXBSDoc loaded;
      EXPECT_THROW(loaded.SetRawByteStr(bytes.substr(0, n)), EXBSReadError) << "compress " << compress << " at " << n;
    }
    // The uncut bytes must load, which shows that the failures above came from the cuts and not
    // from the document.
    TXBSDoc loaded;
    loaded.SetRawByteStr(bytes);
    EXPECT_EQ(loaded.ReadFloat("f"), 2.5);
  }
}

TEST(XbsBadInputs, NodesReadBeforeTheErrorStay)
{
  // The root announces three children, but the data ends after the first one, a byte value of 5.
  const std::string bytes = TBytes().header().i32(2).name("").name("a").node(-1, 3, 0).node(1, 0, 3).u8(5).s;
  TXBSDoc doc;
  EXPECT_THROW(doc.SetRawByteStr(bytes), EXBSReadError);
  // Two and not one: the second child was already added to the root when reading its header
  // failed. Callers that catch the error can therefore find a partly filled document.
  ASSERT_EQ(doc.Count(), 2);
  EXPECT_EQ(doc.ReadInteger("a"), 5);
}

TEST(XbsBadInputs, TheDeepestAcceptedNestingLoads)
{
  TXBSDoc doc;
  doc.SetRawByteStr(Nested(XBSMaxDepth));
  // Starts at 1 because the root is a level too. One level more is the TooDeep input, which is
  // refused.
  int depth = 1;
  for (const TXBSNode* n = &doc; n->Count() > 0; n = n->GetNode(0))
    ++depth;
  EXPECT_EQ(depth, XBSMaxDepth);
}

TEST(XbsBadInputs, ErrorIsAStreamReadError)
{
  TXBSDoc doc;
  // Handlers written for general stream errors must catch this one too, so both base classes are
  // checked.
  EXPECT_THROW(doc.SetRawByteStr("junk"), EReadError);
  EXPECT_THROW(doc.SetRawByteStr("junk"), EStreamError);
}

TEST(XbsBadInputs, UnknownTagsCarryNothing)
{
  // Tags 10 and 255 are followed directly by the next header or the end. Were any bytes consumed
  // as their value, the second node could not be read.
  const std::string bytes = TBytes().header().i32(1).name("").node(-1, 2, 0).node(-1, 0, 10).node(-1, 0, 255).s;
  TXBSDoc doc;
  doc.SetRawByteStr(bytes);
  ASSERT_EQ(doc.Count(), 2);
  EXPECT_TRUE(doc.GetNode(0)->Value().IsEmpty());
  EXPECT_TRUE(doc.GetNode(1)->IsEmpty());
}

TEST(XbsBadInputs, NonPositiveCountsGiveEmptyValues)
{
  // The three children have a text length of -5, a data size of 0 and a child count of -4. Each is
  // taken as empty, unlike a negative data size, which is an error.
  const std::string bytes =
      TBytes().header().i32(1).name("").node(-1, 3, 0).node(-1, 0, 6).i32(-5).node(-1, 0, 7).i32(0).node(-1, -4, 2).s;
  TXBSDoc doc;
  doc.SetRawByteStr(bytes);
  ASSERT_EQ(doc.Count(), 3);
  EXPECT_EQ(doc.GetNode(0)->Value().VarType(), varUString);
  EXPECT_EQ(doc.GetNode(0)->GetAsString(), "");
  EXPECT_EQ(doc.GetNode(1)->GetDataSize(), 0u);
  EXPECT_EQ(doc.GetNode(2)->Count(), 0);
  // Tag 2 carries its value in itself, so the node is still true although its child count was
  // negative.
  EXPECT_TRUE(doc.GetNode(2)->GetAsBool());
}

TEST(XbsLimits, NameLongerThanReaderAcceptsIsRefusedOnSave)
{
  TXBSDoc doc;
  // Exactly at the limit, to show that the writer and the reader agree on the longest name.
  doc.NodeNew(std::string(XBSMaxIdentLength, 'n'))->SetAsInteger(1);
  TXBSDoc loaded;
  loaded.SetRawByteStr(doc.GetRawByteStr());
  EXPECT_EQ(loaded.ReadInteger(std::string(XBSMaxIdentLength, 'n')), 1);

  // One byte more. Adding such a node is allowed; the refusal comes only on saving, so that no
  // document is written that the reader would reject.
  doc.NodeNew(std::string(XBSMaxIdentLength + 1, 'n'));
  TMemoryStream stream;
  try {
    doc.SaveToStream(stream);
    FAIL() << "saved";
  } catch (const EWriteError& e) {
    EXPECT_STREQ(e.what(), "XBS identifier too long (1025 bytes, at most 1024)");
  }
}

TEST(XbsLimits, NestingDeeperThanReaderAcceptsIsRefusedOnSave)
{
  TXBSDoc doc;
  TXBSNode* n = &doc;
  // Starts at 1 to count the root, so the loop adds 4095 nodes and the tree is exactly 4096 levels
  // deep.
  for (int i = 1; i < XBSMaxDepth; ++i)
    n = n->NodeNew("d");
  TXBSDoc loaded;
  loaded.SetRawByteStr(doc.GetRawByteStr());
  // The recursive count leaves out the root, hence one less than the depth.
  EXPECT_EQ(loaded.GetRecursiveCount(), XBSMaxDepth - 1);
  // n still points at the deepest node, so this adds the one level too many.
  n->NodeNew("d");
  EXPECT_THROW(doc.GetRawByteStr(), EWriteError);
}

TEST(XbsLimits, TextAndDataAtTheLimitLoadAndAboveAreRefused)
{
  TXBSDoc doc;
  doc.NodeNew("t")->SetAsString(std::string(XBSMaxValueCount, 'x'));
  TXBSDoc loaded;
  loaded.SetRawByteStr(doc.GetRawByteStr());
  EXPECT_EQ(loaded.ReadString("t").size(), static_cast<size_t>(XBSMaxValueCount));

  // The same node is reused for both checks: first with a text one byte over the limit, then with
  // a data block of that size replacing it.
  doc.FindNode("t")->SetAsString(std::string(XBSMaxValueCount + 1, 'x'));
  EXPECT_THROW(doc.GetRawByteStr(), EWriteError);
  const std::vector<char> big(XBSMaxValueCount + 1);
  doc.FindNode("t")->SetData(big.data(), big.size());
  EXPECT_THROW(doc.GetRawByteStr(), EWriteError);
}

TEST(XbsLimits, ConstantBodySavedCompressedOpensAgain)
{
  // A zeroed block of the largest size packs beyond a thousand to one.
  TXBSDoc doc("Root");
  const std::vector<char> zeros(XBSMaxValueCount);
  doc.NodeNew("d")->SetData(zeros.data(), zeros.size());
  // Written after the big block to show that reading goes on at the right place once the block has
  // been unpacked.
  doc.WriteInteger("after", 7);
  doc.SetCompress(true);
  std::string pattern = (std::filesystem::temp_directory_path() / "kdxbsXXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in the buffer, so it needs writable memory, and pattern
  // holds the real directory name afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string file = pattern + "/constant.xbs";
  doc.SaveToFile(file);
  ASSERT_GT(static_cast<double>(XBSMaxValueCount) / static_cast<double>(std::filesystem::file_size(file)), 1000.0);
  TXBSDoc loaded;
  loaded.LoadFromFile(file);
  // Removed before the remaining checks, since a failing ASSERT returns at once and would leave
  // the directory behind.
  std::filesystem::remove_all(pattern);
  ASSERT_NE(loaded.FindNode("d"), nullptr);
  EXPECT_EQ(loaded.FindNode("d")->GetDataSize(), static_cast<size_t>(XBSMaxValueCount));
  EXPECT_EQ(loaded.ReadInteger("after"), 7);
}

TEST(XbsLimits, CompressedBodyBeyondTheCapIsRefusedOnSave)
{
  TXBSDoc doc;
  const std::vector<char> block(XBSMaxValueCount);
  // The <= adds one block beyond the cap: with 268435456 bytes and blocks of 16777216, at runs
  // from 0 to 16 blocks, which makes 17. Each block is within its own limit, so only the total can
  // be refused.
  for (size_t at = 0; at <= XBSMaxBodySize; at += block.size())
    doc.NodeNew("d")->SetData(block.data(), block.size());
  doc.SetCompress(true);
  EXPECT_THROW(doc.GetRawByteStr(), EWriteError);
}

} // namespace
