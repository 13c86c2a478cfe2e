/*
 * Checks a tagged binary stream, in which each value begins with a tag byte, against exact byte
 * lists, by round trips and with damaged input. The writers are compared with golden bytes first,
 * and many later tests rely on that format when they build their input by hand. Values may stand
 * in nested blocks or in named sections with a version and an optionally compressed body. A
 * section has to be closed before another is opened, and reads must follow the order of the
 * writes. Errors are told apart by type: a wrong format, data that ends too early, or a body that
 * cannot be decompressed.
 */
#include "persistence/ExStream.h"
#include "persistence/TempFile.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <ostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "persistence/tests/ByteParts.h"

namespace {

// Returns the bytes by value, so the result does not change with later writes to the stream.
Bytes Written(TExMemStream& s)
{
  return s.MemStream().Bytes();
}

// A reading stream over the given bytes, positioned at 0.
struct Reader {
  TMemoryStream mem;
  // Keeps a pointer to mem, so mem is declared first and outlives it.
  TExStream ex{&mem};
  explicit Reader(const Bytes& bytes)
  {
    // Goes straight into the memory stream, without tags, so a test can supply bytes that no
    // writer would produce. The position is then put back, since writing leaves it at the end.
    mem.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    mem.SetPosition(0);
  }
};

// --- golden bytes of every writer -------------------------------------------------

struct GoldenCase {
  const char* Name;
  // Takes the base stream type, so a case can be written without knowing that the bytes land in
  // memory.
  std::function<void(TExStream&)> Write;
  // The complete output, tags and sizes included. Numbers are stored low byte first.
  Bytes Expected;
  friend void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.Name; }
};

class ExStreamGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(ExStreamGolden, WritesExactBytes)
{
  TExMemStream s;
  GetParam().Write(s);
  EXPECT_EQ(Written(s), GetParam().Expected);
}

// A text is tag A3, a count of UTF-16 code units in four bytes, then the units; an empty text is
// the single tag A0. So "Ab" gives count 2 and 41 00 42 00. A character outside the basic plane
// counts as 2, as in the surrogate case: D83D DE00. WriteFloat and WriteDouble both store eight
// bytes and differ only in their tag.
const GoldenCase GoldenCases[] = {
    {"EmptyString", [](TExStream& s) { s.WriteString(""); }, B({0xA0})},
    {"String", [](TExStream& s) { s.WriteString("Ab"); }, B({0xA3, 2, 0, 0, 0, 'A', 0, 'b', 0})},
    {"CyrillicString", [](TExStream& s) { s.WriteString("\xD1\x91"); }, B({0xA3, 1, 0, 0, 0, 0x51, 0x04})},
    {"SurrogatePair", [](TExStream& s) { s.WriteString("\xF0\x9F\x98\x80"); },
     B({0xA3, 2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE})},
    {"Byte", [](TExStream& s) { s.WriteByte(7); }, B({0xA1, 7})},
    {"Integer", [](TExStream& s) { s.WriteInteger(-2); }, B({0xA2, 0xFE, 0xFF, 0xFF, 0xFF})},
    {"ObjectID", [](TExStream& s) { s.WriteObjectID(0x01020304); }, B({0xB1, 4, 3, 2, 1})},
    {"BoolThenEnd",
     [](TExStream& s) {
       // A boolean has no payload: true is tag A5 or A4 by its value, here A4 for true, and the
       // end of a block is F4.
       s.WriteBool(true);
       s.WriteEnd();
     },
     B({0xA4, 0xA5, 0xF4})},
    {"BlockBegin", [](TExStream& s) { s.WriteBegin(); }, B({0xF3})},
    {"Float", [](TExStream& s) { s.WriteFloat(1.0); }, B({0xA6, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
    {"Double", [](TExStream& s) { s.WriteDouble(-2.5); }, Cat({B({0xA7}), F64({-2.5})})},
    {"Point", [](TExStream& s) { s.WritePoint({1, -2}); }, Cat({B({0xA8}), F64({1, -2})})},
    {"Rect", [](TExStream& s) { s.WriteRect(T2DRect::Create(1, 2, 3, 4)); }, Cat({B({0xAF}), F64({1, 2, 3, 4})})},
    {"Vector", [](TExStream& s) { s.WriteVector({1, 2, 3}); }, Cat({B({0xA9}), F64({1, 2, 3})})},
    {"Quaternion", [](TExStream& s) { s.WriteQuaternion({{1, 2, 3}, 4}); },
     Cat({B({0xAA}), F64({1, 2, 3, 4})})},
    {"Matrix",
     [](TExStream& s) {
       TMatrix4 m = IdentityMatrix;
       // Elements go out row by row, at row * 4 + column: this 5 lands at place 12 and the 7 below
       // at place 1.
       m[3][0] = 5;
       m[0][1] = 7;
       s.WriteMatrix(m);
     },
     Cat({B({0xAB}), F64({1, 7, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1})})},
    {"GUID", [](TExStream& s) { s.WriteGUID({0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}}); },
     B({0xB2, 4, 3, 2, 1, 6, 5, 8, 7, 9, 10, 11, 12, 13, 14, 15, 16})},
    {"NullRaw", [](TExStream& s) { s.WriteNullRaw(); }, B({0xB0, 0xA2, 0, 0, 0, 0})},
    {"Raw", [](TExStream& s) { s.WriteRaw("xyz", 3); }, B({0xB0, 0xA2, 3, 0, 0, 0, 'x', 'y', 'z'})},
    {"ASCII", [](TExStream& s) { s.WriteASCII("hi"); }, B({0xC0, 2, 0, 0, 0, 'h', 'i'})},
    {"IntArray",
     [](TExStream& s) {
       // An array is B3, the tag of its elements and a bare four-byte count, followed by the
       // elements without tags of their own. The count has no tag, unlike the size of raw data,
       // which is a full integer value.
       const int32_t v[] = {1, -1};
       s.WriteIntArray(v);
     },
     B({0xB3, 0xA2, 2, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
    {"VectorArray",
     [](TExStream& s) {
       const TVector3d v[] = {{1, 2, 3}};
       s.WriteVectorArray(v);
     },
     Cat({B({0xB3, 0xA9, 1, 0, 0, 0}), F64({1, 2, 3})})},
    {"Vector3fArray",
     [](TExStream& s) {
       // These elements are three four-byte floats, where VectorArray stores eight bytes per
       // coordinate; 1.0f is 00 00 80 3F.
       const TVector3f v[] = {{1, 2, 3}};
       s.WriteVector3fArray(v);
     },
     B({0xB3, 0xAE, 1, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40})},
    {"EmptyVector3fArray", [](TExStream& s) { s.WriteVector3fArray({}); }, B({0xB3, 0xAE, 0, 0, 0, 0})},
    {"PendingStreamGoesOutAtNextWrite",
     [](TExStream& s) {
       // WriteStream hands out a buffer that goes into the output as raw data only when the next
       // value is written, because its size has to stand before its bytes.
       s.WriteStream().WriteBuffer("xy", 2);
       s.WriteByte(1);
     },
     B({0xB0, 0xA2, 2, 0, 0, 0, 'x', 'y', 0xA1, 1})},
    {"SecondPendingStreamDropsTheFirst",
     [](TExStream& s) {
       s.WriteStream().WriteBuffer("xy", 2);
       // A new request replaces the buffer not yet written, so "xy" does not appear in the output.
       s.WriteStream().WriteBuffer("z", 1);
       s.WriteBegin();
     },
     B({0xB0, 0xA2, 1, 0, 0, 0, 'z', 0xF3})},
    {"Block",
     [](TExStream& s) {
       s.WriteBegin();
       s.WriteInteger(1);
       s.WriteEnd();
     },
     B({0xF3, 0xA2, 1, 0, 0, 0, 0xA5, 0xF4})},
    {"Section",
     [](TExStream& s) {
       // The order is F0, name, size, version, compression flag, body, F1. The size counts
       // everything behind itself, which lets a reader jump to the next section.
       s.WriteSectionBegin("S", 3, false);
       s.WriteInteger(7);
       s.WriteSectionEnd();
     },
     // size 12 = version (5) + flag (1) + body (5) + end tag (1)
     B({0xF0, 0xA3, 1, 0, 0, 0, 'S', 0, 0xA2, 12, 0, 0, 0, 0xA2, 3, 0, 0, 0, 0xA5, 0xA2, 7, 0, 0, 0, 0xF1})},
    {"EmptySectionWithoutName",
     [](TExStream& s) {
       // An empty body leaves 5 + 1 + 0 + 1 = 7 bytes, and a version of -1 is written like any
       // other integer.
       s.WriteSectionBegin("", -1, false);
       s.WriteSectionEnd();
     },
     B({0xF0, 0xA0, 0xA2, 7, 0, 0, 0, 0xA2, 0xFF, 0xFF, 0xFF, 0xFF, 0xA5, 0xF1})},
    {"PendingStreamGoesOutBeforeSectionEnd",
     [](TExStream& s) {
       s.WriteSectionBegin("", 1, false);
       // Closing the section must write the waiting buffer before the size is settled: 5 + 1 + 7 +
       // 1 = 14.
       s.WriteStream().WriteBuffer("q", 1);
       s.WriteSectionEnd();
     },
     B({0xF0, 0xA0, 0xA2, 14, 0, 0, 0, 0xA2, 1, 0, 0, 0, 0xA5, 0xB0, 0xA2, 1, 0, 0, 0, 'q', 0xF1})},
};

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Writers, ExStreamGolden, testing::ValuesIn(GoldenCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- reading ----------------------------------------------------------------------

TEST(ExStreamRead, BlockBeginsBeforeAValueArePassedOver)
{
  // Two block begins stand before the integer. The numeric read passes over both, and a block that
  // was begun does not have to be ended.
  Reader r(B({0xF3, 0xF3, 0xA2, 1, 0, 0, 0}));
  EXPECT_EQ(r.ex.ReadInteger(), 1);
  EXPECT_TRUE(r.ex.Eof());
}

TEST(ExStreamRead, BoolAndStringDoNotPassOverBlockBegins)
{
  Reader r(B({0xF3, 0xA4}));
  EXPECT_THROW(
      {
        try {
          // The message names A5, the tag of false, although A4 is accepted as well. The inner
          // handler checks the text and throws again, so that EXPECT_THROW still sees the type.
          r.ex.ReadBool();
        } catch (const ERWError& e) {
          EXPECT_STREQ(e.what(), "Wrong data type. Expected A5 but found F3");
          throw;
        }
      },
      ERWError);
  Reader r2(B({0xF3, 0xA0}));
  try {
    // Likewise the message names A3 only, while a string may also be the tag A0.
    r2.ex.ReadString();
    FAIL();
  } catch (const ERWError& e) {
    EXPECT_STREQ(e.what(), "Wrong data type. Expected A3 but found F3");
  }
}

TEST(ExStreamRead, EveryValueComesBack)
{
  TExMemStream s;
  // Every element differs, so a swapped row or column would show in the comparison below.
  const TMatrix4 m{{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}};
  const TGUID g{0xDEADBEEF, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  const TVector3d vecs[] = {{1, 2, 3}, {-4, 5.5, 6}};
  const TVector3f vecf[] = {{1.5f, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  s.WriteByte(200);
  s.WriteInteger(INT32_MIN);
  s.WriteObjectID(77);
  s.WriteString("Привет, мир");
  s.WriteString("");
  // The length is given explicitly and the bytes are no valid UTF-8, which shows that this text is
  // stored byte for byte, without conversion.
  s.WriteASCII(std::string("\x01\xFFz", 3));
  s.WriteBool(true);
  s.WriteBool(false);
  s.WriteFloat(0.1);
  s.WriteDouble(-1e300);
  s.WriteVector({1, -2, 3});
  s.WritePoint({0.5, -0.75});
  s.WriteRect(T2DRect::Create(-1, -2, 3, 4));
  s.WriteQuaternion({{0.5, 0.25, 0.125}, -1});
  s.WriteMatrix(m);
  s.WriteGUID(g);
  s.WriteRaw("abc", 3);
  s.WriteVectorArray(vecs);
  s.WriteVector3fArray(vecf);
  // A block begin is left as the last byte, so that the end of the stream can be checked on both
  // sides of reading it.
  s.WriteBegin();

  // Goes back to the first value. From here the reads must repeat the order of the writes, since
  // each read checks the tag it meets.
  s.Restart();
  EXPECT_EQ(s.ReadByte(), 200);
  EXPECT_EQ(s.ReadInteger(), INT32_MIN);
  EXPECT_EQ(s.ReadObjectID(), 77);
  EXPECT_EQ(s.ReadString(), "Привет, мир");
  EXPECT_EQ(s.ReadString(), "");
  EXPECT_EQ(s.ReadASCII(), std::string("\x01\xFFz", 3));
  EXPECT_TRUE(s.ReadBool());
  EXPECT_FALSE(s.ReadBool());
  // Compared exactly: the value was stored with all eight bytes, so 0.1 loses nothing.
  EXPECT_EQ(s.ReadFloat(), 0.1);
  EXPECT_EQ(s.ReadDouble(), -1e300);
  const TVector3d v = s.ReadVector();
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.y, -2);
  EXPECT_EQ(v.z, 3);
  const T2DPoint p = s.ReadPoint();
  EXPECT_EQ(p.x, 0.5);
  EXPECT_EQ(p.y, -0.75);
  const T2DRect rc = s.ReadRect();
  // The four numbers of a rectangle are in the order left, bottom, right, top.
  EXPECT_EQ(rc.Left, -1);
  EXPECT_EQ(rc.Bottom, -2);
  EXPECT_EQ(rc.Right, 3);
  EXPECT_EQ(rc.Top, 4);
  const TQuaternion q = s.ReadQuaternion();
  EXPECT_EQ(q.ImagPart.x, 0.5);
  EXPECT_EQ(q.ImagPart.y, 0.25);
  EXPECT_EQ(q.ImagPart.z, 0.125);
  EXPECT_EQ(q.RealPart, -1);
  const TMatrix4 m2 = s.ReadMatrix();
  EXPECT_EQ(std::memcmp(m.M, m2.M, sizeof m.M), 0);
  EXPECT_EQ(s.ReadGUID(), g);
  char raw[3];
  s.ReadRaw(raw, 3);
  EXPECT_EQ(std::string(raw, 3), "abc");
  // The array must have as many elements as were stored, as the read compares the two counts.
  TVector3d vecs2[2];
  s.ReadVectorArray(vecs2);
  EXPECT_EQ(vecs2[1].y, 5.5);
  TVector3f vecf2[3];
  s.ReadVector3fArray(vecf2);
  EXPECT_EQ(vecf2[0].x, 1.5f);
  EXPECT_EQ(vecf2[2].z, 9.0f);
  EXPECT_FALSE(s.Eof());
  s.ReadBegin();
  EXPECT_TRUE(s.Eof());
}

TEST(ExStreamRead, TextOfNoCodeUnitsIsEmpty)
{
  // The writer uses A0 for empty text, but a reader must also accept A3 with a count of zero.
  Reader r(B({0xA3, 0, 0, 0, 0, 0xA3, 0, 0, 0, 0}));
  EXPECT_EQ(r.ex.ReadString(), "");
  EXPECT_EQ(r.ex.ReadVariant().TextValue(), "");
}

TEST(ExStreamRead, ReadStreamHandsOutTheRawBytes)
{
  Reader r(B({0xB0, 0xA2, 3, 0, 0, 0, 'a', 'b', 'c', 0xA1, 9}));
  // The stream returned holds only the payload, positioned at its start. The source has already
  // moved behind the raw data, which is why the next byte value can be read at once.
  TMemoryStream& m = r.ex.ReadStream();
  EXPECT_EQ(m.Bytes(), B({'a', 'b', 'c'}));
  EXPECT_EQ(m.GetPosition(), 0);
  EXPECT_EQ(r.ex.ReadByte(), 9);
}

TEST(ExStreamRead, SkipUpToTheEndPassesOverABlockAndItsNestedBlocks)
{
  TExMemStream s;
  const TVector3f vecf[] = {{1, 2, 3}, {4, 5, 6}};
  s.WriteBegin();
  s.WriteFloat(1.5);
  s.WriteQuaternion({});
  s.WriteBegin();
  s.WriteString("inner");
  s.WriteRaw("12345", 5);
  s.WriteEnd();
  s.WriteVector3fArray(vecf);
  s.WriteEnd();
  s.WriteInteger(42);

  s.Restart();
  // The block is entered and one value is read, so the skip starts in the middle of it.
  s.ReadBegin();
  EXPECT_EQ(s.ReadFloat(), 1.5);
  // Has to count the inner block: the first F4 met belongs to "inner", and stopping there would
  // leave the array in front of the 42.
  s.SkipUpToTheEnd(false);
  EXPECT_EQ(s.ReadInteger(), 42);
  EXPECT_TRUE(s.Eof());
}

TEST(ExStreamRead, SkipUpToTheEndPassesOverEveryKnownValue)
{
  TExMemStream s;
  // Skipping has no common length field to rely on: the size of each payload follows from its tag
  // and, for texts, raw data and arrays, from the stored count. A wrong size for one kind would
  // leave the reader inside a payload, and the final 99 would not be found.
  const int32_t ints[] = {1, 2, 3};
  s.WriteBegin();
  s.WriteByte(1);
  s.WriteInteger(2);
  s.WriteObjectID(3);
  s.WriteString("x");
  s.WriteASCII("yz");
  s.WriteDouble(4);
  s.WriteVector({});
  s.WriteMatrix({});
  s.WriteGUID({});
  s.WriteIntArray(ints);
  s.WritePoint({});
  s.WriteRect({});
  s.WriteEnd();
  s.WriteByte(99);

  s.Restart();
  s.ReadBegin();
  s.SkipUpToTheEnd(false);
  EXPECT_EQ(s.ReadByte(), 99);
}

TEST(ExStreamRead, SilentSkipPassesOverAnUnknownTagAlone)
{
  // The length of an unknown value cannot be known, so only the byte 07 is passed over and reading
  // goes on with the integer behind it. F4 then ends the skip.
  Reader r(B({0x07, 0xA2, 1, 0, 0, 0, 0xF4, 0xA1, 5}));
  r.ex.SkipUpToTheEnd(true);
  EXPECT_EQ(r.ex.ReadByte(), 5);

  Reader strict(B({0x07, 0xF4}));
  try {
    strict.ex.SkipUpToTheEnd(false);
    FAIL();
  } catch (const ERWError& e) {
    // The tag is printed in hexadecimal without a leading zero.
    EXPECT_STREQ(e.what(), "Unknown data type 7");
  }
}

TEST(ExStreamRead, NestedBlocksAreNeverSilent)
{
  // F3 opens an inner block, and the silent mode asked for by the caller does not reach into it,
  // so the 07 there raises.
  Reader r(B({0xF3, 0x07, 0xF4, 0xF4}));
  EXPECT_THROW(r.ex.SkipUpToTheEnd(true), ERWError);
}

TEST(ExStreamRead, RawSizeChecks)
{
  Reader r(B({0xB0, 0xA2, 3, 0, 0, 0, 'a', 'b', 'c'}));
  char buf[4];
  try {
    // Three bytes are stored and four asked for; the sizes must be equal, so asking for fewer
    // would fail as well.
    r.ex.ReadRaw(buf, 4);
    FAIL();
  } catch (const ERWError& e) {
    EXPECT_STREQ(e.what(), "Invalid raw data size");
  }
  // The stored size equals the expected one but is above the limit: nothing is read.
  Reader big(B({0xB0, 0xA2, 1, 0, 0, 4}));
  try {
    // The bytes 01 00 00 04 are 67108865, one more than the limit of 64 * 1024 * 1024. buf has
    // only four bytes, so the check has to come before the copy.
    big.ex.ReadRaw(buf, 67108865);
    FAIL();
  } catch (const ERWError& e) {
    EXPECT_STREQ(e.what(), "Data size is too large 67108865 bytes");
  }
}

TEST(ExStreamWrite, RawAboveTheLimitWritesNothing)
{
  TExMemStream s;
  const char one = 0;
  try {
    // Only one byte exists behind the pointer, so the size must be refused before the data is
    // touched. The stream stays empty, without even a tag.
    s.WriteRaw(&one, 67108865);
    FAIL();
  } catch (const ERWError& e) {
    EXPECT_STREQ(e.what(), "Data size is too large 67108865 bytes");
  }
  EXPECT_EQ(s.MemStream().GetSize(), 0);
}

TEST(ExStreamRead, ArraySizeMustMatch)
{
  TExMemStream s;
  // One element more than the array that receives them, so a read that trusted the stored count
  // would write past its end.
  const TVector3d four[4];
  s.WriteVectorArray(four);
  s.Restart();
  TVector3d three[3];
  try {
    s.ReadVectorArray(three);
    FAIL();
  } catch (const ERWError& e) {
    EXPECT_STREQ(e.what(), "Invalid array size");
  }
}

TEST(ExStreamRead, EofAndRestart)
{
  TExMemStream s;
  // Eof tells that the position is at the end, so it is true for an empty stream and also right
  // after a write.
  EXPECT_TRUE(s.Eof());
  s.WriteByte(3);
  EXPECT_TRUE(s.Eof());
  s.Restart();
  EXPECT_FALSE(s.Eof());
  EXPECT_EQ(s.ReadByte(), 3);
  EXPECT_TRUE(s.Eof());
}

// --- sections ---------------------------------------------------------------------

class ExStreamSections : public testing::Test {
protected:
  // Three sections: "A" plain, "B" compressed, "C" plain.
  void SetUp() override
  {
    // This section takes 1 + 7 + 5 + 5 + 1 + 5 + 1 = 25 bytes, a figure the test of the compressed
    // body uses to find "B".
    s.WriteSectionBegin("A", 1, false);
    s.WriteInteger(10);
    s.WriteSectionEnd();
    s.WriteSectionBegin("B", 2, true);
    s.WriteString("compressed text");
    // Makes the body long enough that it is decompressed over many reads rather than one.
    for (int i = 0; i < 1000; ++i)
      s.WriteInteger(i);
    s.WriteSectionEnd();
    s.WriteSectionBegin("C", 3, false);
    s.WriteDouble(2.5);
    s.WriteSectionEnd();
  }
  TExMemStream s;
};

TEST_F(ExStreamSections, FoundByNameInAnyOrder)
{
  // The last section is opened first: the search passes over "A" and "B" by their stored sizes,
  // without decompressing anything.
  ASSERT_TRUE(s.OpenSection("C"));
  EXPECT_EQ(s.SectVer(), 3);
  EXPECT_EQ(s.ReadDouble(), 2.5);
  // Needed before the next OpenSection, which raises while a section is open.
  s.CloseSection();

  ASSERT_TRUE(s.OpenSection("B"));
  EXPECT_EQ(s.SectVer(), 2);
  EXPECT_EQ(s.ReadString(), "compressed text");
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(s.ReadInteger(), i);
  // Inside a section the end means the end of its body, although "C" still follows in the stream.
  EXPECT_TRUE(s.Eof());
  s.CloseSection();

  ASSERT_TRUE(s.OpenSection("A"));
  EXPECT_EQ(s.SectVer(), 1);
  EXPECT_EQ(s.ReadInteger(), 10);
  s.CloseSection();
  // With no section open the version is the largest integer rather than zero.
  EXPECT_EQ(s.SectVer(), INT32_MAX);
}

TEST_F(ExStreamSections, RestartInACompressedSectionBeginsItsBodyAgain)
{
  ASSERT_TRUE(s.OpenSection("B"));
  EXPECT_EQ(s.ReadString(), "compressed text");
  EXPECT_FALSE(s.Eof());
  // While a section is open this returns to the start of its body, not of the whole stream. For
  // compressed data the decompression has to begin anew.
  s.Restart();
  EXPECT_EQ(s.ReadString(), "compressed text");
  EXPECT_EQ(s.ReadInteger(), 0);
}

TEST(ExStreamSection, SkipInsideACompressedSection)
{
  TExMemStream s;
  // The skip must work on decompressed data, where the stored size of 100000 does not match the
  // distance in the source stream.
  const Bytes big(100000, 7);
  s.WriteSectionBegin("Z", 1, true);
  s.WriteBegin();
  s.WriteRaw(big.data(), big.size());
  s.WriteString("skipped");
  s.WriteEnd();
  s.WriteInteger(3);
  s.WriteSectionEnd();

  ASSERT_TRUE(s.OpenSection("Z"));
  s.ReadBegin();
  s.SkipUpToTheEnd(false);
  EXPECT_EQ(s.ReadInteger(), 3);
  EXPECT_TRUE(s.Eof());
}

TEST_F(ExStreamSections, CompressedBodyIsAZlibStream)
{
  // "A" takes 25 bytes; "B" begins with its name and header.
  const Bytes& bytes = s.MemStream().Bytes();
  ASSERT_GT(bytes.size(), 25u + 20u);
  EXPECT_EQ(bytes[25], 0xF0);
  int32_t size;
  // The size lies behind F0, seven bytes of name and the tag A2. It is copied because the address
  // is not aligned; the bytes are taken in the machine's order, which must be little-endian.
  std::memcpy(&size, &bytes[25 + 1 + 7 + 1], 4);
  // Behind the size value at 38 come five bytes of version and the flag, so the body starts at 44.
  const size_t bodyStart = 25 + 1 + 7 + 5 + 5 + 1;
  EXPECT_EQ(bytes[bodyStart - 1], 0xA4);  // compressed flag
  EXPECT_EQ(bytes[bodyStart], 0x78);      // zlib header, default level
  EXPECT_EQ(bytes[bodyStart + 1], 0x9C);
  // The size counts from behind itself and includes F1, so the end tag is its last byte. Here the
  // stored size must be that of the compressed body.
  const size_t end = 25 + 1 + 7 + 5 + static_cast<size_t>(size) - 1;
  EXPECT_EQ(bytes[end], 0xF1);
  EXPECT_EQ(bytes[end + 1], 0xF0);  // "C" follows
}

TEST_F(ExStreamSections, MissingSectionLeavesNoneOpen)
{
  EXPECT_FALSE(s.OpenSection("D"));
  EXPECT_EQ(s.SectVer(), INT32_MAX);
  // Each search begins again at the header position, so a failed one, which has run to the end,
  // does not spoil the next.
  EXPECT_TRUE(s.OpenSection("A"));
}

TEST_F(ExStreamSections, NamesCompareExactly)
{
  // Neither case nor a trailing space is ignored.
  EXPECT_FALSE(s.OpenSection("a"));
  EXPECT_FALSE(s.OpenSection("A "));
}

TEST_F(ExStreamSections, SecondSectionFails)
{
  ASSERT_TRUE(s.OpenSection("A"));
  try {
    s.OpenSection("C");
    FAIL();
  } catch (const ERWError& e) {
    EXPECT_STREQ(e.what(), "Section has been already opened");
  }
  // An open section blocks writing a new one too, not only opening another for reading.
  EXPECT_THROW(s.WriteSectionBegin("D", 1, false), ERWError);
}

TEST(ExStreamSection, EndWithoutBeginFails)
{
  TExMemStream s;
  try {
    // There is no begin whose size could be filled in, so the call must raise.
    s.WriteSectionEnd();
    FAIL();
  } catch (const ERWError& e) {
    EXPECT_STREQ(e.what(), "Section has not been opened");
  }
}

TEST(ExStreamSection, SearchStartsAtSectionHeaderPos)
{
  TExMemStream s;
  s.WriteString("file header");
  // Taken after the leading text, this is where the first section begins.
  const int64_t pos = s.MemStream().GetPosition();
  s.WriteSectionBegin("X", 5, true);
  s.WriteInteger(1);
  s.WriteSectionEnd();
  // The search starts at 0 by default and meets the tag of a string instead of F0, which ends it.
  EXPECT_FALSE(s.OpenSection("X"));
  s.SetSectionHeaderPos(pos);
  ASSERT_TRUE(s.OpenSection("X"));
  EXPECT_EQ(s.ReadInteger(), 1);
}

TEST(ExStreamSection, ReadStreamIsNotWrittenBackIntoTheSource)
{
  TExMemStream s;
  s.WriteSectionBegin("A", 1, false);
  s.WriteRaw("raw", 3);
  s.WriteSectionEnd();
  s.WriteSectionBegin("B", 1, false);
  s.WriteInteger(5);
  s.WriteSectionEnd();
  // A copy taken before reading, to be compared with the source at the end.
  const Bytes before = s.MemStream().Bytes();

  ASSERT_TRUE(s.OpenSection("A"));
  // Reading and writing both hand out a buffer. One that was filled by a read must not be taken
  // for output waiting to be written when the section is closed.
  EXPECT_EQ(s.ReadStream().GetSize(), 3);
  s.CloseSection();
  ASSERT_TRUE(s.OpenSection("B"));
  EXPECT_EQ(s.ReadInteger(), 5);
  EXPECT_EQ(s.MemStream().Bytes(), before);
}

// --- files and messages -----------------------------------------------------------

TEST(ExFileStream, WritesAndReadsAFile)
{
  const TTempFolder folder("exstream_");
  const std::filesystem::path path = folder.PathOf("file.bin");
  {
    // The inner scopes matter: the writer has to be destroyed, and its file closed, before the
    // file is opened for reading.
    TExFileStream w(path.string(), fmCreate);
    w.WriteSectionBegin("Z", 4, true);
    w.WriteString("file");
    w.WriteSectionEnd();
  }
  {
    TExFileStream r(path.string(), fmOpenRead);
    ASSERT_TRUE(r.OpenSection("Z"));
    EXPECT_EQ(r.SectVer(), 4);
    EXPECT_EQ(r.ReadString(), "file");
  }
  std::filesystem::remove(path);
  // Opening for reading does not create the file, so once it is removed the constructor raises.
  EXPECT_THROW(TExFileStream(path.string(), fmOpenRead), EFOpenError);
}

TEST(ExStreamMessages, AppendAndClear)
{
  TExMemStream s;
  EXPECT_TRUE(s.Messages().empty());
  s.AppendMsg("one", rwmkInfo);
  s.AppendMsg("two", rwmkError);
  ASSERT_EQ(s.Messages().size(), 2u);
  // Messages keep the order in which they were added, each with its text and kind.
  EXPECT_EQ(s.Messages()[1].Text, "two");
  EXPECT_EQ(s.Messages()[1].Kind, rwmkError);
  s.ClearMsgs();
  EXPECT_TRUE(s.Messages().empty());
}

TEST(ExStrStream, HoldsItsBytesAsAString)
{
  TExStrStream s;
  s.WriteByte('k');
  // The tag byte A1 is the code page's "Ў".
  EXPECT_EQ(s.StrStream().DataString(), "Ўk");
  // The same two bytes without decoding: the tag and then 6B, the letter k.
  EXPECT_EQ(s.StrStream().AsByteString(), "\xA1k");
}

// --- damaged input ----------------------------------------------------------------

enum class Fails { Read, RW, Zlib };

struct DamagedCase {
  const char* Name;
  Bytes Data;
  // Performs the reads that must fail; returning without an exception is a failure of the test.
  std::function<void(TExStream&)> Op;
  // Says which of the three error types has to arrive, as callers can tell a wrong format from
  // data that is cut off.
  Fails Kind;
  const char* Message;  // nullptr: any text
  friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.Name; }
};

class ExStreamDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(ExStreamDamaged, RaisesTheStreamError)
{
  const DamagedCase& c = GetParam();
  Reader r(c.Data);
  try {
    // The handlers compare the type with the expected kind, so an error of another listed type is
    // reported with its text. For decompression errors the text is only printed, not compared.
    c.Op(r.ex);
    FAIL() << "no error";
  } catch (const ERWError& e) {
    EXPECT_EQ(c.Kind, Fails::RW) << e.what();
    if (c.Message) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  } catch (const EReadError& e) {
    EXPECT_EQ(c.Kind, Fails::Read) << e.what();
    if (c.Message) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  } catch (const EZDecompressionError& e) {
    EXPECT_EQ(c.Kind, Fails::Zlib) << e.what();
  }
}

// Starts without reading a block begin, so the first F4 at the outer level ends the skip.
auto Skip = [](TExStream& s) { s.SkipUpToTheEnd(false); };

Bytes CompressedSection(const Bytes& body)
{
  // Builds a section named Z whose header is correct and whose body is given, so only the
  // decompression can fail. A body of four bytes gives rest a size of 5 + 1 + 4 + 1 = 11.
  const Bytes head = B({0xF0, 0xA3, 1, 0, 0, 0, 'Z', 0});
  const Bytes rest = Cat({B({0xA2, 1, 0, 0, 0, 0xA4}), body, B({0xF1})});
  return Cat({head, B({0xA2}), I32(static_cast<int32_t>(rest.size())), rest});
}

auto OpenZThen = [](std::function<void(TExStream&)> op) {
  // op is copied into the returned function, which is called long after OpenZThen has ended. A
  // failed ASSERT_TRUE leaves only this lambda, and the test then reports that no error came.
  return [op](TExStream& s) {
    ASSERT_TRUE(s.OpenSection("Z"));
    op(s);
  };
};

// A count larger than the data, or below zero, must end in the read error. A raw size of exactly
// 67108864 passes the limit and fails only for want of data, one more is refused by the limit. Tag
// AA is known as a single value but not as an array element. The 200000 block begins nest so
// deeply that one call per level could exhaust the stack. A body of only the two zlib header bytes
// counts as cut off, not as garbage.
const DamagedCase DamagedCases[] = {
    {"EmptyInput", {}, [](TExStream& s) { s.ReadDT(); }, Fails::Read, "Stream read error"},
    {"ShortInteger", B({0xA2, 1, 0}), [](TExStream& s) { s.ReadInteger(); }, Fails::Read, "Stream read error"},
    {"ShortMatrix", B({0xAB, 0, 0}), [](TExStream& s) { s.ReadMatrix(); }, Fails::Read, nullptr},
    {"WrongTag", B({0xA1, 1}), [](TExStream& s) { s.ReadInteger(); }, Fails::RW,
     "Wrong data type. Expected A2 but found A1"},
    {"OnlyBlockBegins", Bytes(1000, 0xF3), [](TExStream& s) { s.ReadInteger(); }, Fails::Read, nullptr},
    {"StringCountBeyondData", B({0xA3, 0xFF, 0xFF, 0xFF, 0x7F, 'A', 0}), [](TExStream& s) { s.ReadString(); },
     Fails::Read, "Stream read error"},
    {"NegativeStringCount", B({0xA3, 0xFF, 0xFF, 0xFF, 0xFF}), [](TExStream& s) { s.ReadString(); },
     Fails::Read, "Stream read error"},
    {"ASCIICountBeyondData", B({0xC0, 0, 0, 0, 0x40, 'A'}), [](TExStream& s) { s.ReadASCII(); }, Fails::Read,
     "Stream read error"},
    {"RawAboveLimit", B({0xB0, 0xA2, 1, 0, 0, 4}), [](TExStream& s) { s.ReadStream(); }, Fails::RW,
     "Data size is too large 67108865 bytes"},
    {"RawNegative", B({0xB0, 0xA2, 0xFF, 0xFF, 0xFF, 0xFF}), [](TExStream& s) { s.ReadStream(); }, Fails::RW,
     "Invalid raw data size"},
    {"RawBeyondData", B({0xB0, 0xA2, 0, 0, 0, 4, 1, 2}), [](TExStream& s) { s.ReadStream(); }, Fails::Read,
     "Stream read error"},
    {"RawSizeNotAnInteger", B({0xB0, 0xA1, 0}), [](TExStream& s) { s.ReadStream(); }, Fails::RW,
     "Wrong data type. Expected A2 but found A1"},
    {"ArrayShort", B({0xB3, 0xA9, 2, 0, 0, 0, 1, 2, 3}),
     [](TExStream& s) {
       // Two vectors need 48 bytes and the data holds three.
       TVector3d v[2];
       s.ReadVectorArray(v);
     },
     Fails::Read, nullptr},
    {"UnsupportedVariantTag", B({0xA8}), [](TExStream& s) { s.ReadVariant(); }, Fails::RW,
     "Unsupported data type A8"},
    {"SkipUnknownTag", B({0xF3, 0x42, 0xF4}), [](TExStream& s) { s.ReadBegin(), s.SkipUpToTheEnd(false); },
     Fails::RW, "Unknown data type 42"},
    {"SkipWithoutEnd", B({0xA1, 1, 0xA5}), Skip, Fails::Read, "Stream read error"},
    {"SkipNegativeStringCount", B({0xA3, 0xFE, 0xFF, 0xFF, 0xFF, 0xF4}), Skip, Fails::Read, nullptr},
    {"SkipHugeStringCount", B({0xA3, 0xFF, 0xFF, 0xFF, 0x7F, 0xF4}), Skip, Fails::Read, nullptr},
    {"SkipHugeArray", B({0xB3, 0xAB, 0xFF, 0xFF, 0xFF, 0x7F, 0xF4}), Skip, Fails::Read, nullptr},
    {"SkipNegativeArray", B({0xB3, 0xA2, 0xFF, 0xFF, 0xFF, 0xFF, 0xF4}), Skip, Fails::Read, nullptr},
    {"SkipArrayOfUnknownElements", B({0xB3, 0xAA, 1, 0, 0, 0, 0xF4}), Skip, Fails::RW, "Unknown data type AA"},
    {"SkipRawAboveLimit", B({0xB0, 0xA2, 1, 0, 0, 4, 0xF4}), Skip, Fails::RW,
     "Data size is too large 67108865 bytes"},
    {"SkipNegativeRaw", B({0xB0, 0xA2, 0xFB, 0xFF, 0xFF, 0xFF, 0xF4}), Skip, Fails::RW, "Invalid raw data size"},
    {"SkipDeepNestingWithoutEnds", Bytes(200000, 0xF3), Skip, Fails::Read, "Stream read error"},
    {"SkipNegativeASCII", B({0xC0, 0xF9, 0xFF, 0xFF, 0xFF, 0xF4}), Skip, Fails::Read, nullptr},
    {"CompressedGarbage", CompressedSection(B({0x12, 0x34, 0x56, 0x78})),
     OpenZThen([](TExStream& s) { s.ReadInteger(); }), Fails::Zlib, nullptr},
    {"CompressedTruncated", CompressedSection(B({0x78, 0x9C})), OpenZThen([](TExStream& s) { s.ReadInteger(); }),
     Fails::Read, "Stream read error"},
};

INSTANTIATE_TEST_SUITE_P(Inputs, ExStreamDamaged, testing::ValuesIn(DamagedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Damaged section headers end the search: no section opens and nothing is raised.
struct DamagedSectionCase {
  const char* Name;
  Bytes Data;
  friend void PrintTo(const DamagedSectionCase& c, std::ostream* os) { *os << c.Name; }
};

class ExStreamDamagedSection : public testing::TestWithParam<DamagedSectionCase> {};

TEST_P(ExStreamDamagedSection, IsNotFound)
{
  Reader r(GetParam().Data);
  // The name matches in some cases and the header behind it is broken, yet the answer is the same
  // as for a section that is absent.
  EXPECT_FALSE(r.ex.OpenSection("Z"));
  EXPECT_EQ(r.ex.SectVer(), INT32_MAX);
}

// The start of a sound section with another name, so the search has to use the size that each case
// appends.
const Bytes OtherName = B({0xF0, 0xA3, 1, 0, 0, 0, 'Y', 0});

// The negative size is -13, the exact length of name and size together with F0: a reader that
// followed it would return to the start of the same section and search forever. The size
// 0x10000000 points far behind the data. In the last two cases the name is found, but the version
// is missing or the flag has the tag of a byte.
const DamagedSectionCase DamagedSectionCases[] = {
    {"NotASection", B({0xA2, 1, 0, 0, 0})},
    {"TruncatedName", B({0xF0, 0xA3, 9, 0, 0, 0, 'Z', 0})},
    {"NegativeSkipSize", Cat({OtherName, B({0xA2, 0xF3, 0xFF, 0xFF, 0xFF})})},
    {"SkipSizeBeyondData", Cat({OtherName, B({0xA2, 0, 0, 0, 0x10, 0xF1})})},
    {"SkipSizeNotAnInteger", Cat({OtherName, B({0xA5})})},
    {"MissingVersion", B({0xF0, 0xA3, 1, 0, 0, 0, 'Z', 0, 0xA2, 0, 0, 0, 0})},
    {"FlagNotABoolean", B({0xF0, 0xA3, 1, 0, 0, 0, 'Z', 0, 0xA2, 0, 0, 0, 0, 0xA2, 0, 0, 0, 0, 0xA1})},
};

INSTANTIATE_TEST_SUITE_P(Headers, ExStreamDamagedSection, testing::ValuesIn(DamagedSectionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

// --- variants ---------------------------------------------------------------------

struct VariantCase {
  const char* Name;
  TVariant Value;
  Bytes Expected;
  friend void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.Name; }
};

class ExStreamVariant : public testing::TestWithParam<VariantCase> {};

TEST_P(ExStreamVariant, WritesTheKindsTag)
{
  TExMemStream s;
  // The tag follows from the kind the variant holds, not from the size of its value.
  s.WriteVariant(GetParam().Value);
  EXPECT_EQ(Written(s), GetParam().Expected);
}

// The smaller integer kinds and LongWord all become a four-byte integer, so 300 is 2C 01 00 00,
// and LongWord 0xFFFFFFFF gives the same bytes as ShortInt -1. A Single is widened to eight bytes,
// and Currency is written as a double. Unassigned, Null and empty text share the tag A0 and cannot
// be told apart afterwards.
const VariantCase VariantCases[] = {
    {"Unassigned", TVariant(), B({0xA0})},
    {"Null", TVariant::Null(), B({0xA0})},
    {"ShortInt", TVariant::ShortInt(-1), B({0xA2, 0xFF, 0xFF, 0xFF, 0xFF})},
    {"Smallint", TVariant::SmallInt(300), B({0xA2, 0x2C, 1, 0, 0})},
    {"Integer", TVariant(int32_t{5}), B({0xA2, 5, 0, 0, 0})},
    {"Word", TVariant::Word(65535), B({0xA2, 0xFF, 0xFF, 0, 0})},
    {"LongWord", TVariant::LongWord(0xFFFFFFFF), B({0xA2, 0xFF, 0xFF, 0xFF, 0xFF})},
    {"Byte", TVariant::Byte(200), B({0xA1, 200})},
    {"Single", TVariant::Single(1.0f), B({0xA6, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
    {"Double", TVariant(1.0), B({0xA7, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
    {"Currency", TVariant::Currency(1.0), B({0xA7, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
    {"Text", TVariant("a"), B({0xA3, 1, 0, 0, 0, 'a', 0})},
    {"AnsiText", TVariant::AnsiStr("a"), B({0xA3, 1, 0, 0, 0, 'a', 0})},
    {"EmptyText", TVariant(""), B({0xA0})},
    {"Boolean", TVariant(true), B({0xA4})},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ExStreamVariant, testing::ValuesIn(VariantCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ExStreamVariantKinds, KindsWithoutATagFail)
{
  TExMemStream s;
  try {
    // These kinds have no tag to be stored under, so writing raises instead of changing the value
    // to another kind.
    s.WriteVariant(TVariant::Date(1));
    FAIL();
  } catch (const ERWError& e) {
    EXPECT_STREQ(e.what(), "Unsupported variant type 7");
  }
  try {
    s.WriteVariant(TVariant::Int64(1));
    FAIL();
  } catch (const ERWError& e) {
    // The number is hexadecimal: the kind of a 64-bit integer is 20.
    EXPECT_STREQ(e.what(), "Unsupported variant type 14");
  }
}

TEST(ExStreamVariantKinds, ReadGivesTheTagsKind)
{
  // One value of each tag in a row, so each read must also leave the position exactly at the next
  // tag.
  Reader r(Cat({B({0xF4, 0xA0, 0xA1, 7, 0xA2, 9, 0, 0, 0, 0xA3, 1, 0, 0, 0, 'x', 0, 0xA4, 0xA5}),
                B({0xA6}), F64({1.5}), B({0xA7}), F64({-2})}));
  EXPECT_TRUE(r.ex.ReadVariant().IsNull());  // one block end before it is passed over
  const TVariant b = r.ex.ReadVariant();
  // The kind comes from the tag alone: A1 gives a byte and A2 an integer, even for small values
  // like 9.
  EXPECT_EQ(b.VarType(), varByte);
  EXPECT_EQ(b.AsInteger(), 7);
  const TVariant i = r.ex.ReadVariant();
  EXPECT_EQ(i.VarType(), varInteger);
  EXPECT_EQ(i.AsInteger(), 9);
  const TVariant t = r.ex.ReadVariant();
  EXPECT_TRUE(t.IsText());
  EXPECT_EQ(t.TextValue(), "x");
  EXPECT_EQ(r.ex.ReadVariant(), TVariant(true));
  EXPECT_EQ(r.ex.ReadVariant(), TVariant(false));
  // Tags A6 and A7 both give a value equal to a variant made from a double.
  EXPECT_EQ(r.ex.ReadVariant(), TVariant(1.5));
  EXPECT_EQ(r.ex.ReadVariant(), TVariant(-2.0));
  EXPECT_TRUE(r.ex.Eof());

  // Just one block end is passed over before a value; the second is taken as the value's tag and
  // is not supported.
  Reader twoEnds(B({0xF4, 0xF4}));
  EXPECT_THROW(twoEnds.ex.ReadVariant(), ERWError);
}

}  // namespace
