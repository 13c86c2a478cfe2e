// Large documents through the node store and the whole-buffer compression: round trips,
// streams that zlib reads and writes, and loaded trees changed after the load exactly as
// trees made in memory.
#include "persistence/XBSDoc.h"

#include "XbsSamples.h"
#include "XbsTestBytes.h"
#include "persistence/ZlibStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

namespace {

constexpr size_t LargeBytes = 6u << 20; // compressed in several pieces

// A large document with texts beyond a short string, non-ASCII texts, data of varied
// sizes and a root with a value.
void FillMixedDocument(TXBSDoc& Doc)
{
  FillLargeDocument(Doc, LargeBytes);
  // The fixed seed makes each call build the same document.
  // ChangesAfterTheLoadWorkAsOnATreeMadeInMemory depends on this: it fills a second document and
  // compares it with one loaded from the suite's saved bytes.
  std::mt19937 rng(57);
  Doc.SetAsString("root value");
  TXBSNode* extra = Doc.NodeNew("Extra");
  for (int i = 0; i < 3000; ++i) {
    TXBSNode* n = extra->NodeNew("Item");
    n->WriteString("Long", "a text well beyond the short string size " + std::to_string(i));
    n->WriteString("Wide", "\xD0\xAF\xD1\x89\xD0\xB8\xD0\xBA " + std::to_string(rng() % 1000));
    // The size runs from 1 to 3000, so no blob is empty.
    std::vector<uint8_t> data(rng() % 3000 + 1);
    for (auto& b : data)
      b = static_cast<uint8_t>(rng());
    n->WriteData("Blob", data.data(), data.size());
  }
}

// Skips the four fixed header bytes and the flag byte after them. What is left is exactly what a
// compressed save packs.
std::string PlainBody(const std::string& Saved) { return Saved.substr(5); }

// Size is the room offered, not the expected length. uncompress sets len to the bytes it really
// wrote, or fails if the room is too small, and the result is cut to that.
std::string Inflated(const std::string& Packed, size_t Size)
{
  std::string body(Size, '\0');
  uLongf len = static_cast<uLongf>(body.size());
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(body.data()), &len, reinterpret_cast<const Bytef*>(Packed.data()),
                       static_cast<uLong>(Packed.size())),
            Z_OK);
  body.resize(len);
  return body;
}

std::string ZlibDeflated(const std::string& Body, int Level)
{
  // compressBound gives the largest size the packed body can take, so the single compress2 call
  // cannot run out of room even at level 0, where the output is larger than the input.
  std::string packed(compressBound(static_cast<uLong>(Body.size())), '\0');
  uLongf len = static_cast<uLongf>(packed.size());
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &len, reinterpret_cast<const Bytef*>(Body.data()),
                      static_cast<uLong>(Body.size()), Level),
            Z_OK);
  packed.resize(len);
  return packed;
}

class XbsLarge : public testing::Test {
protected:
  // Builds the large document once for the whole suite. Both strings come from the same tree, the
  // plain one saved before compression is switched on, so they differ only in the flag byte and
  // the packing. The tests only read them.
  static void SetUpTestSuite()
  {
    TXBSDoc doc;
    FillMixedDocument(doc);
    Plain = new std::string(doc.GetRawByteStr());
    doc.SetCompress(true);
    Packed = new std::string(doc.GetRawByteStr());
  }
  static void TearDownTestSuite()
  {
    delete Plain;
    delete Packed;
  }
  static std::string* Plain;
  static std::string* Packed;
};

std::string* XbsLarge::Plain = nullptr;
std::string* XbsLarge::Packed = nullptr;

TEST_F(XbsLarge, PlainAndCompressedLoadsSaveTheSameBytesAgain)
{
  for (const std::string* bytes : {Plain, Packed}) {
    TXBSDoc loaded;
    loaded.SetRawByteStr(std::string(*bytes)); // the loaded bytes are gone after the load
    // Compares pointers, not texts: the flag is expected just on the pass that loads Packed.
    EXPECT_EQ(loaded.Compress(), bytes == Packed);
    // The loaded flag would otherwise make the second pass save packed bytes, which could not
    // equal Plain.
    loaded.SetCompress(false);
    EXPECT_EQ(loaded.GetRawByteStr(), *Plain);
    TXBSDoc again;
    again.SetRawByteStr(*Plain);
    EXPECT_EQ(TXBSNode::Compare(&loaded, &again), 0);
    EXPECT_EQ(loaded.GetAsString(), "root value");
    const TXBSNode* item = loaded.FindNode("Extra")->GetNode(2999);
    EXPECT_EQ(item->ReadString("Long"), "a text well beyond the short string size 2999");
    // The first nine bytes are four two-byte letters and a space. The number after them is random
    // and is left out.
    EXPECT_EQ(item->ReadString("Wide").substr(0, 9), "\xD0\xAF\xD1\x89\xD0\xB8\xD0\xBA ");
  }
}

TEST_F(XbsLarge, CompressedBodyIsOneStreamThatZlibReads)
{
  // Four header bytes, the flag 01 for a compressed body, then zlib's own two-byte header. 78 9C
  // read as one number is 30876, or 31 times 996, and zlib requires that multiple of 31.
  EXPECT_EQ(HexDump(Packed->substr(0, 7)), "01 00 00 FF 01 78 9C ");
  const std::string body = PlainBody(*Plain);
  // The 100 spare bytes let a body that came out too long show up as a difference instead of as a
  // full buffer.
  EXPECT_EQ(Inflated(Packed->substr(5), body.size() + 100), body);
  // zlib's streaming reader takes it as well, through to its checksum.
  TMemoryStream source(std::string_view(*Packed).substr(5));
  TZDecompressionStream z(source);
  // Asks for one byte more than the body holds, so the reader has to run into the end of the
  // stream and its checksum instead of stopping at a full buffer.
  std::string streamed(body.size() + 1, '\0');
  EXPECT_EQ(z.Read(streamed.data(), static_cast<int64_t>(streamed.size())), static_cast<int64_t>(body.size()));
  EXPECT_TRUE(z.AtEnd());
  streamed.resize(body.size());
  EXPECT_EQ(streamed, body);
}

TEST_F(XbsLarge, CompressedSizeStaysWithinTwoPercentOfZlib)
{
  const std::string reference = ZlibDeflated(PlainBody(*Plain), 6);
  // The reference has no document header, so its five bytes are taken off first. A reference of
  // 1,000,000 bytes allows 1,020,000.
  EXPECT_LE(static_cast<double>(Packed->size() - 5), 1.02 * static_cast<double>(reference.size()));
}

TEST_F(XbsLarge, StreamsMadeByZlibLoad)
{
  const std::string body = PlainBody(*Plain);
  // Level 0 only stores the data and the others pack it with growing effort, so the loader meets
  // different block kinds and different zlib header bytes.
  for (const int level : {0, 1, 6, 9}) {
    // Keeps the four fixed header bytes, sets the flag to 1 and puts zlib's stream where the plain
    // body was.
    const std::string bytes = Plain->substr(0, 4) + '\x01' + ZlibDeflated(body, level);
    TXBSDoc loaded;
    loaded.SetRawByteStr(bytes);
    loaded.SetCompress(false);
    EXPECT_EQ(loaded.GetRawByteStr(), *Plain) << "level " << level;
  }
  // A stream written as zlib streams it, in small pieces.
  TMemoryStream packed;
  {
    // The scope destroys the packing stream before the packed bytes are taken from the memory
    // stream below.
    TZCompressionStream z(packed, 6);
    for (size_t at = 0; at < body.size(); at += 1000)
      z.WriteBuffer(body.data() + at, static_cast<int64_t>(std::min<size_t>(1000, body.size() - at)));
    z.Finish();
  }
  TXBSDoc loaded;
  loaded.SetRawByteStr(Plain->substr(0, 4) + '\x01' + packed.AsByteString());
  loaded.SetCompress(false);
  EXPECT_EQ(loaded.GetRawByteStr(), *Plain);
}

TEST_F(XbsLarge, CompressedDocumentFollowedByOtherDataLeavesStreamAfterIt)
{
  TMemoryStream stream(*Packed + "tail");
  TXBSDoc loaded;
  loaded.LoadFromStream(stream);
  char tail[4];
  // The next read has to start right behind the checksum, even if the loader took more input than
  // the packed body needed.
  stream.ReadBuffer(tail, 4);
  EXPECT_EQ(std::string(tail, 4), "tail");
}

// The same changes on a loaded tree and on a tree made in memory give the same bytes.
void Change(TXBSDoc& Doc)
{
  // The steps work by index and some remove nodes, so their order matters: both trees must go
  // through the same sequence for an index to mean the same part in each.
  TXBSNode* part = Doc.GetNode(10);
  part->FindNode("Name")->SetAsString("a new name that needs memory of its own");
  part->FindNode("Matrix")->SetData("abc", 3);
  part->NodeNew("Added")->WriteString("Text", "added after the load, also a long text");
  Doc.GetNode(11)->Delete();
  Doc.GetNode(12)->Clear();
  Doc.GetNode(13)->FindNode("Position")->Assign(*Doc.GetNode(20));
  {
    auto s = Doc.GetNode(14)->FindNode("Matrix")->GetDataStream();
    // Moves to the end so that the write appends. The 16 doubles of the matrix take 128 bytes and
    // grow to 132, the size checked after the load.
    s->Seek(0, soEnd);
    s->WriteBuffer("more", 4);
  }
  Doc.DeleteNode("Extra");
  Doc.GetNode(15)->OverwriteString("Name", "overwritten with a text longer than fifteen");
  Doc.NodeNew("Last")->WriteData("Blob", "xyz", 3);
  Doc.GetNode(16)->SaveStrings({"one", "two and a longer second string"});
}

TEST_F(XbsLarge, ChangesAfterTheLoadWorkAsOnATreeMadeInMemory)
{
  TXBSDoc made;
  FillMixedDocument(made);
  Change(made);
  for (const std::string* bytes : {Plain, Packed}) {
    TXBSDoc loaded;
    loaded.SetRawByteStr(*bytes);
    Change(loaded);
    loaded.SetCompress(false);
    EXPECT_EQ(loaded.GetRawByteStr(), made.GetRawByteStr());
    EXPECT_EQ(loaded.GetNode(14)->FindNode("Matrix")->GetDataSize(), 132u);
    // A second load replaces the changed tree.
    loaded.SetRawByteStr(*Plain);
    EXPECT_EQ(loaded.GetRawByteStr(), *Plain);
  }
}

TEST(XbsStore, RootDataOutlivesTheTreeItWasLoadedWith)
{
  TXBSDoc doc("R");
  doc.SetData("root bytes", 10);
  doc.NodeNew("a")->SetAsInteger(1);
  TXBSDoc loaded;
  loaded.SetRawByteStr(doc.GetRawByteStr());
  // Taken while the child still exists, yet expected to carry the root's data without children:
  // setting it below leaves a count of 0.
  const std::string header = loaded.GetHeaderDataString();
  loaded.NodesClear();
  EXPECT_EQ(std::string(loaded.Data().begin(), loaded.Data().end()), "root bytes");
  // Loads again so that the document has a child to lose when the header data is set.
  loaded.SetRawByteStr(doc.GetRawByteStr());
  loaded.SetHeaderDataString(header);
  EXPECT_EQ(loaded.Count(), 0);
  EXPECT_EQ(std::string(loaded.Data().begin(), loaded.Data().end()), "root bytes");
}

TEST(XbsStore, LoadedDataReadsAsItsOwnCopy)
{
  TXBSDoc doc;
  const uint8_t bytes[] = {9, 8, 7, 6};
  doc.WriteData("d", bytes, sizeof bytes);
  TXBSDoc loaded;
  loaded.SetRawByteStr(doc.GetRawByteStr());
  const TXBSNode* d = loaded.FindNode("d");
  // The data is read in three ways that must agree: turned into a vector, compared with one, and
  // copied into a caller's buffer.
  const std::vector<uint8_t> copy = d->Data();
  EXPECT_EQ(copy, std::vector<uint8_t>(bytes, bytes + 4));
  EXPECT_TRUE(d->Data() == copy);
  uint8_t out[4];
  d->GetData(out, 4);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), copy);
}

// A stream that counts the bytes read from it.
class TCountingStream : public TMemoryStream {
public:
  using TMemoryStream::TMemoryStream;
  int64_t Read(void* Buffer, int64_t Count) override
  {
    const int64_t n = TMemoryStream::Read(Buffer, Count);
    // Adds what was really delivered, not what was asked for, so a large request near the end of
    // the stream does not inflate the sum.
    Taken += n;
    return n;
  }
  int64_t Taken = 0;
};

TEST(XbsStore, DocumentAtTheStartOfALongStreamReadsLittleOfIt)
{
  TXBSDoc header("Header");
  header.WriteString("Name", "a header before a long body");
  const std::string bytes = header.GetRawByteStr();
  TCountingStream stream(bytes + std::string(20u << 20, 'x'));
  TXBSDoc loaded;
  loaded.LoadFromStream(stream);
  EXPECT_EQ(loaded.ReadString("Name"), "a header before a long body");
  EXPECT_EQ(stream.GetPosition(), static_cast<int64_t>(bytes.size()));
  // Reading ahead is allowed, but only up to 131072 bytes of the more than 20 MB present. The
  // position checked above must still be the document's end.
  EXPECT_LE(stream.Taken, 1 << 17);
}

} // namespace
