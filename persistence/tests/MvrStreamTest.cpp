/*
 * Pins the byte layout that TMvrFileWriter produces and TMvrFileReader accepts, mostly through
 * tables of cases run by parameterized tests. A case writes through the common TMvrStreamWrapper
 * interface into memory, compares the raw bytes, then reads those bytes back through a second
 * stream. Further tests feed hand-made bytes to the reader to fix what happens on cut, oversized
 * or negative lengths. The last ones cover seeking, real files, files inside a library, and the
 * errors raised for bad counts and named files.
 */
#include "persistence/MvrStream.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "persistence/Library.h"

namespace {

// Takes ints so that values above 0x7F can stand in braces without a narrowing error. Appending
// one char at a time keeps zero bytes, which a string literal passed as a C string would end at.
std::string Bytes(std::initializer_list<int> List)
{
  std::string s;
  for (int b : List)
    s += static_cast<char>(b);
  return s;
}

// The result is taken while the writer still exists, so bytes held back until its destructor would
// be missing here. The stream is declared first and thus outlives the writer that points to it.
std::string Written(const std::function<void(TMvrStreamWrapper&)>& Write)
{
  TMemoryStream m;
  TMvrFileWriter w(&m);
  Write(w);
  return m.AsByteString();
}

// Each field written gives exactly these bytes and reads back as the value.
struct TFieldCase {
  const char* Name;
  std::function<void(TMvrStreamWrapper&)> Write;
  std::string Expected;
  std::function<void(TMvrStreamWrapper&)> CheckRead;
  // GoogleTest finds this by argument lookup and prints the case name instead of a raw dump of the
  // object.
  friend void PrintTo(const TFieldCase& c, std::ostream* os) { *os << c.Name; }
};

class MvrFieldTest : public ::testing::TestWithParam<TFieldCase> {};

TEST_P(MvrFieldTest, WritesTheFixedFormAndReadsItBack)
{
  std::string bytes = Written(GetParam().Write);
  EXPECT_EQ(bytes, GetParam().Expected);
  TBufferStream in(bytes);
  TMvrFileReader r(&in);
  GetParam().CheckRead(r);
  // Reading the right value is not enough: the read must also consume the padding. Alf4 with "AB"
  // has to move past all 5 bytes, not just the length and two letters.
  EXPECT_TRUE(r.Eof());
}

// Five letters, but ten bytes in UTF-8. The Alf3 case expects three single-byte characters (C4 E2
// E5), so the text is converted first and cut afterwards; cutting the UTF-8 at three bytes would
// split the second letter.
const std::string Cyrillic = "Дверь";

// Numbers are stored with the low byte first: -0x12345678 is 0xEDCBA988 in two's complement, hence
// 88 A9 CB ED. The Alf fields are a length byte plus a fixed area filled with zeros, while the
// UTF-8 form has a four-byte count of bytes, not letters: "Ш" counts as 2.
INSTANTIATE_TEST_SUITE_P(
    Fields, MvrFieldTest,
    ::testing::Values(
        TFieldCase{"Byte", [](auto& w) { w.WriteByte(0xFE); }, Bytes({0xFE}), [](auto& r) { EXPECT_EQ(r.ReadByte(), 0xFE); }},
        TFieldCase{"ShortInt", [](auto& w) { w.WriteShortInt(-2); }, Bytes({0xFE}),
                   [](auto& r) { EXPECT_EQ(r.ReadShortInt(), -2); }},
        TFieldCase{"Boolean", [](auto& w) { w.WriteBoolean(true); w.WriteBoolean(false); }, Bytes({1, 0}),
                   [](auto& r) { EXPECT_TRUE(r.ReadBoolean()); EXPECT_FALSE(r.ReadBoolean()); }},
        TFieldCase{"Word", [](auto& w) { w.WriteWord(0xBEEF); }, Bytes({0xEF, 0xBE}),
                   [](auto& r) { EXPECT_EQ(r.ReadWord(), 0xBEEF); }},
        TFieldCase{"SmallInt", [](auto& w) { w.WriteSmallInt(-3); }, Bytes({0xFD, 0xFF}),
                   [](auto& r) { EXPECT_EQ(r.ReadSmallInt(), -3); }},
        TFieldCase{"Integer", [](auto& w) { w.WriteInteger(-0x12345678); }, Bytes({0x88, 0xA9, 0xCB, 0xED}),
                   [](auto& r) { EXPECT_EQ(r.ReadInteger(), -0x12345678); }},
        TFieldCase{"Color", [](auto& w) { w.WriteColor(0x1FFFFFFF); }, Bytes({0xFF, 0xFF, 0xFF, 0x1F}),
                   [](auto& r) { EXPECT_EQ(r.ReadColor(), 0x1FFFFFFFu); }},
        TFieldCase{"Double", [](auto& w) { w.WriteDouble(1.5); }, Bytes({0, 0, 0, 0, 0, 0, 0xF8, 0x3F}),
                   [](auto& r) { EXPECT_EQ(r.ReadDouble(), 1.5); }},
        TFieldCase{"DoubleArray",
                   [](auto& w) {
                     const double a[] = {2.0, -0.0};
                     w.WriteDoubleArray(a);
                   },
                   Bytes({0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0x80}),
                   [](auto& r) {
                     // Starts as plain zeros, so an element the read left untouched fails its
                     // check below.
                     double a[2] = {};
                     r.ReadDoubleArray(a);
                     EXPECT_EQ(a[0], 2.0);
                     // -0.0 == 0.0 is true, so an equality check would miss a lost sign; only the
                     // sign bit tells them apart.
                     EXPECT_TRUE(std::signbit(a[1]));
                   }},
        TFieldCase{"Alf4Short", [](auto& w) { w.WriteAlf4("AB"); }, Bytes({2, 'A', 'B', 0, 0}),
                   [](auto& r) { EXPECT_EQ(r.ReadAlf4(), "AB"); }},
        TFieldCase{"Alf4Cut", [](auto& w) { w.WriteAlf4("HELLO"); }, Bytes({4, 'H', 'E', 'L', 'L'}),
                   [](auto& r) { EXPECT_EQ(r.ReadAlf4(), "HELL"); }},
        TFieldCase{"Alf3Cyrillic", [](auto& w) { w.WriteAlf3(Cyrillic); }, Bytes({3, 0xC4, 0xE2, 0xE5}),
                   [](auto& r) { EXPECT_EQ(r.ReadAlf3(), "Две"); }},
        TFieldCase{"AlfKWEmpty", [](auto& w) { w.WriteAlfKW(""); }, Bytes({0, 0, 0, 0, 0, 0, 0}),
                   [](auto& r) { EXPECT_EQ(r.ReadAlfKW(), ""); }},
        TFieldCase{"StringZero", [](auto& w) { w.WriteString("x", 0); }, Bytes({0}),
                   [](auto& r) { EXPECT_EQ(r.ReadString(0), ""); }},
        TFieldCase{"Utf8", [](auto& w) { w.WriteStringUTF8("Ш"); }, Bytes({2, 0, 0, 0, 0xD0, 0xA8}),
                   [](auto& r) { EXPECT_EQ(r.ReadStringUTF8(), "Ш"); }},
        TFieldCase{"Utf8Empty", [](auto& w) { w.WriteStringUTF8(""); }, Bytes({0, 0, 0, 0}),
                   [](auto& r) { EXPECT_EQ(r.ReadStringUTF8(), ""); }},
        TFieldCase{"Block", [](auto& w) { w.WriteBlock("xyz", 3); }, "xyz",
                   [](auto& r) {
                     // A block carries neither length nor terminator, so the string for the
                     // comparison needs the explicit 3.
                     char b[3];
                     r.ReadBlock(b, 3);
                     EXPECT_EQ(std::string(b, 3), "xyz");
                   }}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TSizeCase {
  const char* Name;
  void (TMvrStreamWrapper::*Write)(const std::string&);
  std::string (TMvrStreamWrapper::*Read)();
  // Capacity of the text alone; the field in the stream is one byte longer because of the length
  // byte.
  int Size;
  friend void PrintTo(const TSizeCase& c, std::ostream* os) { *os << c.Name; }
};

class MvrTextSizeTest : public ::testing::TestWithParam<TSizeCase> {};

TEST_P(MvrTextSizeTest, FieldHasItsSize)
{
  // Longer than the largest capacity in the table, 255, so the text is cut in all the cases.
  const std::string longText(300, 'q');
  std::string bytes = Written([&](auto& w) { (w.*GetParam().Write)(longText); });
  // Stops the test on a mismatch, since the next check indexes the first byte.
  ASSERT_EQ(bytes.size(), static_cast<size_t>(GetParam().Size + 1));
  // Without the cast, a length of 255 would come out as -1 where char is signed.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), GetParam().Size);
  TBufferStream in(bytes);
  TMvrFileReader r(&in);
  EXPECT_EQ((r.*GetParam().Read)(), std::string(GetParam().Size, 'q'));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MvrTextSizeTest,
    ::testing::Values(TSizeCase{"Alf3", &TMvrStreamWrapper::WriteAlf3, &TMvrStreamWrapper::ReadAlf3, 3},
                      TSizeCase{"Alf4", &TMvrStreamWrapper::WriteAlf4, &TMvrStreamWrapper::ReadAlf4, 4},
                      TSizeCase{"AlfKW", &TMvrStreamWrapper::WriteAlfKW, &TMvrStreamWrapper::ReadAlfKW, 6},
                      TSizeCase{"String10", &TMvrStreamWrapper::WriteString10, &TMvrStreamWrapper::ReadString10, 10},
                      TSizeCase{"Alf15", &TMvrStreamWrapper::WriteAlf15, &TMvrStreamWrapper::ReadAlf15, 15},
                      TSizeCase{"String40", &TMvrStreamWrapper::WriteString40, &TMvrStreamWrapper::ReadString40, 40},
                      TSizeCase{"AlfOld", &TMvrStreamWrapper::WriteAlfOld, &TMvrStreamWrapper::ReadAlfOld, 80},
                      TSizeCase{"KommentF", &TMvrStreamWrapper::WriteKommentF, &TMvrStreamWrapper::ReadKommentF, 80},
                      TSizeCase{"ShortString", &TMvrStreamWrapper::WriteShortString, &TMvrStreamWrapper::ReadShortString,
                                255}),
    [](const auto& info) { return std::string(info.param.Name); });

// The stored length 9 exceeds the capacity of 4 and is limited to it. The position ends at 1 + 4 =
// 5, so the 'E' still belongs to whatever follows the field.
TEST(MvrReader, LengthByteBeyondTheFieldReadsTheWholeField)
{
  std::string bytes = Bytes({9, 'A', 'B', 'C', 'D', 'E'});
  TBufferStream in(bytes);
  TMvrFileReader r(&in);
  EXPECT_EQ(r.ReadAlf4(), "ABCD");
  EXPECT_EQ(r.Position(), 5);
}

TEST(MvrReader, TextWithoutLengthByteTakesEveryByte)
{
  std::string bytes = Bytes({'A', 'B', 0, 0, 0, 0});
  TBufferStream in(bytes);
  TMvrFileReader r(&in);
  // The explicit 6 keeps the four zeros in the expected text; without it the literal would end
  // after "AB".
  EXPECT_EQ(r.ReadStringNL6(), std::string("AB\0\0\0\0", 6));
}

struct TShortCase {
  const char* Name;
  std::string Bytes;
  std::function<void(TMvrStreamWrapper&)> Read;
  friend void PrintTo(const TShortCase& c, std::ostream* os) { *os << c.Name; }
};

class MvrShortReadTest : public ::testing::TestWithParam<TShortCase> {};

TEST_P(MvrShortReadTest, FieldCutShortFails)
{
  TBufferStream in(GetParam().Bytes);
  TMvrFileReader r(&in);
  // A try block instead of EXPECT_THROW, because the message is checked as well as the type.
  try {
    GetParam().Read(r);
    FAIL() << "read";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
}

// Alf4 holds its two letters in full but lacks the last padding byte, and still has to fail.
// Utf8Huge announces 0x7FFFFFFF bytes with one left, Utf8Cut announces 3 with two left.
INSTANTIATE_TEST_SUITE_P(
    Cuts, MvrShortReadTest,
    ::testing::Values(TShortCase{"Integer", Bytes({1, 2, 3}), [](auto& r) { r.ReadInteger(); }},
                      TShortCase{"Double", Bytes({1, 2, 3, 4, 5, 6, 7}), [](auto& r) { r.ReadDouble(); }},
                      TShortCase{"Alf4", Bytes({2, 'A', 'B', 0}), [](auto& r) { r.ReadAlf4(); }},
                      TShortCase{"StringNL", "abc", [](auto& r) { r.ReadStringNL(4); }},
                      TShortCase{"Utf8Huge", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 'a'}), [](auto& r) { r.ReadStringUTF8(); }},
                      TShortCase{"Utf8Cut", Bytes({3, 0, 0, 0, 'a', 'b'}), [](auto& r) { r.ReadStringUTF8(); }},
                      TShortCase{"Empty", "", [](auto& r) { r.ReadByte(); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// The four bytes are -2 as a signed 32-bit count. That gives empty text without an error, unlike a
// positive count that is too large.
TEST(MvrReader, NegativeUtf8CountIsEmptyText)
{
  std::string bytes = Bytes({0xFE, 0xFF, 0xFF, 0xFF});
  TBufferStream in(bytes);
  TMvrFileReader r(&in);
  EXPECT_EQ(r.ReadStringUTF8(), "");
}

TEST(MvrWriter, SeekTruncateAndEof)
{
  TMemoryStream m;
  TMvrFileWriter w(&m);
  EXPECT_FALSE(w.OwnsStream());
  w.WriteInteger(7);
  // Writing at offset 1 replaces a byte in place: 7 0 0 0 becomes 7 9 0 0 and the size stays 4.
  w.Seek(1);
  EXPECT_FALSE(w.Eof());
  w.WriteByte(9);
  EXPECT_EQ(m.AsByteString(), Bytes({7, 9, 0, 0}));
  // The position is 2 at this point, yet the size drops to 0: the call empties the stream rather
  // than cutting it at the position.
  w.TrunCate();
  EXPECT_EQ(m.GetSize(), 0);
}

class MvrFileTest : public TScratchFolder {};

TEST_F(MvrFileTest, ReadsAndWritesFilesByPlainAndLibraryPath)
{
  {
    // The inner scope destroys the writer, and with it the stream it owns, before the file is
    // opened for reading.
    TMvrFileWriter w(PathOf("plain.bin"));
    EXPECT_TRUE(w.OwnsStream());
    w.WriteAlf15("Фасад");
  }
  {
    TMvrFileReader r(PathOf("plain.bin"));
    EXPECT_EQ(r.ReadAlf15(), "Фасад");
  }
  auto lib = GetLibManager().CreateLibrary(PathOf("lib.bln"));
  {
    // After unescaping, the path is the library file, two backslashes, then the folder and name
    // inside the library.
    TMvrFileWriter w(PathOf("lib.bln") + "\\\\Папка\\old.frw");
    w.WriteInteger(42);
    w.WriteStringUTF8("внутри");
  }
  // Saved after the writer is gone and then let go, so the reader below has to reach the entry by
  // its path alone.
  lib->Save();
  lib.reset();
  TMvrFileReader r(PathOf("lib.bln") + "\\\\Папка\\old.frw");
  EXPECT_EQ(r.ReadInteger(), 42);
  EXPECT_EQ(r.ReadStringUTF8(), "внутри");
  EXPECT_TRUE(r.Eof());
  EXPECT_THROW(TMvrFileReader(PathOf("none.bin")), EStreamError);
}

} // namespace

// A count is checked against the bytes left before anything is made for it.
TEST(MvrStream, CountsBeyondTheBytesLeftAreAReadError)
{
  TMemoryStream m(std::string(40, '\0'));
  TMvrFileReader r(&m);
  // Uses 4 of the 40 bytes. Of the 36 left, 4 * 9 fits exactly and 5 * 8 = 40 does not; zero and
  // negative counts pass.
  r.ReadInteger();
  EXPECT_EQ(r.BytesLeft(), 36);
  EXPECT_NO_THROW(r.CheckCount(4, 9));
  EXPECT_NO_THROW(r.CheckCount(0, 100));
  EXPECT_NO_THROW(r.CheckCount(-5, 100));
  EXPECT_THROW(r.CheckCount(5, 8), EReadError);
  EXPECT_THROW(r.CheckCount(0x7FFFFFFF, 1), EReadError);
  // Checking a count consumes nothing.
  EXPECT_EQ(r.BytesLeft(), 36);
}

TEST(MvrStream, ReadErrorsOfAFileNameIt)
{
  TMemoryStream m(std::string(3, '\0'));
  TMvrFileReader r(&m);
  try {
    ReadFileNamed("/data/old.dat", [&] { return r.ReadInteger(); });
    // ADD_FAILURE does not return, so the success case below runs either way.
    ADD_FAILURE() << "no error";
  } catch (const EReadError& E) {
    EXPECT_NE(std::string(E.what()).find("/data/old.dat"), std::string::npos) << E.what();
    EXPECT_NE(std::string(E.what()).find("Stream read error"), std::string::npos) << E.what();
  }
  TMemoryStream ok(std::string(4, '\x01'));
  TMvrFileReader g(&ok);
  // On success the callback's result comes through unchanged.
  EXPECT_EQ(ReadFileNamed("x", [&] { return g.ReadInteger(); }), 0x01010101);
}
