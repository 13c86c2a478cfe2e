/*
 * Saves drafting records to a memory stream, checks the exact bytes or their number, then loads
 * them back and compares. The fixture's stream and wrapper share one position, so a case that
 * reads has to save first and rewind in between. The two escape converters are also tested alone,
 * with one case type serving both directions. The cases without a stream check default values,
 * range limits, replace results and an XML node.
 */
#include "draft2d/base/DraftRecords.h"
#include "draft2d/tests/Draft2DTestSupport.h"
#include "persistence/MvrStream.h"
#include "persistence/Stream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class RecordsTest : public TEditorTest {
protected:
  TMemoryStream FStream;
  TMvrStreamWrapper FWrapper{&FStream};

  std::vector<uint8_t> Bytes() const { return FStream.Bytes(); }
  void Rewind() { FWrapper.Seek(0); }
};

std::vector<uint8_t> DoubleBytes(double v)
{
  std::vector<uint8_t> b(8);
  std::memcpy(b.data(), &v, 8);
  return b;
}

} // namespace

TEST_F(RecordsTest, PlainRecordsWriteTheirDoublesInFieldOrder)
{
  SaveTo(FWrapper, LIN{{1, 2}, {3, 4}});
  ASSERT_EQ(32u, Bytes().size());
  const std::vector<uint8_t> bytes = Bytes();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(DoubleBytes(i + 1), std::vector<uint8_t>(bytes.begin() + 8 * i, bytes.begin() + 8 * i + 8));
  SaveTo(FWrapper, OKR{{5, 6}, 7});
  SaveTo(FWrapper, Pnt3{8, 9, 10});
  SaveTo(FWrapper, Pnt{11, 12});
  // LIN has four doubles, OKR and Pnt3 three each, Pnt two: 12 * 8 = 96 bytes, with nothing
  // between the records.
  EXPECT_EQ(32u + 24 + 24 + 16, Bytes().size());
  Rewind();
  LIN l;
  OKR o;
  Pnt3 p3;
  Pnt p;
  LoadFrom(FWrapper, l);
  LoadFrom(FWrapper, o);
  LoadFrom(FWrapper, p3);
  LoadFrom(FWrapper, p);
  EXPECT_EQ((LIN{{1, 2}, {3, 4}}), l);
  EXPECT_EQ((OKR{{5, 6}, 7}), o);
  EXPECT_EQ((Pnt3{8, 9, 10}), p3);
  EXPECT_EQ((Pnt{11, 12}), p);
}

TEST_F(RecordsTest, AnArcKeepsItsSenseWhenLoaded)
{
  // Six doubles make the 48 bytes, so ORN is not in the stream. It is saved as true and preset to
  // false before loading, and must stay false: code that loads an arc has to set the sense itself.
  SaveTo(FWrapper, DUGA{true, {1, 0}, {0, 1}, {0, 0}});
  EXPECT_EQ(48u, Bytes().size());
  Rewind();
  DUGA d;
  d.ORN = false;
  LoadFrom(FWrapper, d);
  EXPECT_FALSE(d.ORN);
  EXPECT_EQ((Pnt{0, 1}), d.pl2);
}

TEST_F(RecordsTest, AColourIsFiveBytes)
{
  SaveTo(FWrapper, MakePColor(0x00112233, true));
  EXPECT_EQ((std::vector<uint8_t>{0x33, 0x22, 0x11, 0x00, 0x01}), Bytes());
  Rewind();
  TPColor c;
  LoadFrom(FWrapper, c);
  EXPECT_EQ(MakePColor(0x00112233, true), c);
}

TEST_F(RecordsTest, AnOldTextLineIs152Bytes)
{
  StrTxtOld t;
  t.kolsim = 3;
  t.naksim = 75;
  t.hsim = 3.5;
  t.tp = {1, 2};
  t.txt = "abc";
  SaveTo(FWrapper, t);
  EXPECT_EQ(152u, Bytes().size());
  Rewind();
  StrTxtOld back;
  LoadFrom(FWrapper, back);
  EXPECT_EQ(t, back);
}

TEST_F(RecordsTest, ATextLineOfVersion81HasASlantAndOldEscapes)
{
  StrTxtNew t;
  t.Italic = true;
  t.FontName = "Arial";
  t.txt = "\u2300" "12 M";
  // The old layout has no font name and carries Italic as a slant of 75 in bytes 5 and 6, low byte
  // first. On loading, the slant gives Italic back and the name becomes empty, even where the
  // target held one.
  SaveTo(FWrapper, t, FileVersionOld);
  // Word, SmallInt, Byte, slant, 6 Doubles (+ 2 points of 2), then 1 + 255 bytes.
  const std::vector<uint8_t> bytes = Bytes();
  ASSERT_EQ(2u + 2 + 1 + 2 + 8 * 8 + 256, bytes.size());
  EXPECT_EQ(75, bytes[5] | bytes[6] << 8);
  // Offset 71 holds the length byte, so the characters start at 72. The diameter sign turns into
  // \29 and the digits after it stay plain.
  const size_t text = 2 + 2 + 1 + 2 + 64;
  EXPECT_EQ(std::string("\\2912 M"), std::string(bytes.begin() + text + 1, bytes.begin() + text + 1 + bytes[text]));
  Rewind();
  StrTxtNew back;
  back.FontName = "kept?";
  LoadFrom(FWrapper, back, false, FileVersionOld);
  EXPECT_TRUE(back.Italic);
  EXPECT_EQ("", back.FontName);
  EXPECT_EQ(t.txt, back.txt);
}

TEST_F(RecordsTest, ATextLineOfVersion100IsUtf8WithItsFont)
{
  StrTxtNew t;
  t.kolsim = 2;
  t.Italic = true;
  t.FontName = "GostMavor";
  // Both @ and \12 would be read as escapes in the old form; here they must come back as plain
  // characters.
  t.txt = "Ωx@\\12";
  SaveTo(FWrapper, t, FileVersionCurrent);
  Rewind();
  StrTxtNew back;
  LoadFrom(FWrapper, back, false, FileVersionCurrent);
  EXPECT_EQ(t, back);
}

TEST_F(RecordsTest, AShortStreamRaisesTheReadError)
{
  // A point gives 16 bytes and LIN asks for 32, so the stream ends halfway through the record.
  SaveTo(FWrapper, Pnt{1, 2});
  Rewind();
  LIN l;
  EXPECT_THROW(LoadFrom(FWrapper, l), Exception);
}

// Name becomes part of the test's name, so it must be unique within its table and hold only
// letters, digits and underscores.
struct TEscapeCase {
  const char* Name;
  std::string Old;
  std::string Text;
};

class OldEscapesToTxtTest : public ::testing::TestWithParam<TEscapeCase> {};

TEST_P(OldEscapesToTxtTest, Converts)
{
  EXPECT_EQ(GetParam().Text, OldEscapesToTxt(GetParam().Old));
}

// An @ opens or closes a span in which letters stand for Greek and digits for Roman numerals; a
// backslash with two digits names one sign. A backslash also ends a span, so the b of @a\07b stays
// Latin. In a span a character without an entry vanishes, while an unknown or incomplete backslash
// code stays as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, OldEscapesToTxtTest,
    ::testing::Values(TEscapeCase{"Greek", "@ABC@", "\u0391\u0392\u039E"},
                      TEscapeCase{"Roman", "x@1@y", "x\u2160y"},
                      TEscapeCase{"OpenSpan", "@ab", "\u03B1\u03B2"},
                      TEscapeCase{"NoEntry", "@J@", ""},
                      TEscapeCase{"Symbol", "\\07", "\u222B"},
                      TEscapeCase{"NotInTable", "\\46", "\\46"},
                      TEscapeCase{"OneDigitAtEnd", "a\\4", "a\\4"},
                      TEscapeCase{"Between", "a\\12b", "a\u2197b"},
                      TEscapeCase{"BackslashEndsSpan", "@a\\07b", "\u03B1\u222Bb"},
                      TEscapeCase{"PlainLetterEscape", "\\19\\43", "M("}),
    [](const auto& info) { return std::string(info.param.Name); });

class TxtToOldEscapesTest : public ::testing::TestWithParam<TEscapeCase> {};

TEST_P(TxtToOldEscapesTest, WritesAndReadsBack)
{
  EXPECT_EQ(GetParam().Old, TxtToOldEscapes(GetParam().Text));
  // An @ is written as ? and cannot come back, so that loss is put into the expected text first.
  std::string expected = GetParam().Text;
  for (char& c : expected)
    if (c == '@')
      c = '?';
  EXPECT_EQ(expected, OldEscapesToTxt(GetParam().Old));
}

// An empty span, @@, parts a backslash from what follows: a\12 is written a\@@12, or reading would
// take \12 for a sign. A Greek run is closed before a digit, since a 1 inside the span would read
// as a Roman numeral; at the end of the text the closing @ is left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, TxtToOldEscapesTest,
    ::testing::Values(TEscapeCase{"GreekRun", "@AB@!", "\u0391\u0392!"},
                      TEscapeCase{"OpenAtEnd", "@0", "\u2169"},
                      TEscapeCase{"PlainLetters", "MCRZ()'", "MCRZ()'"},
                      TEscapeCase{"Symbol", "\\2912", "\u230012"},
                      TEscapeCase{"BackslashBeforeDigits", "a\\@@12", "a\\12"},
                      TEscapeCase{"BackslashBeforeGreek", "\\@@@a", "\\\u03B1"},
                      TEscapeCase{"At", "x?y", "x@y"},
                      TEscapeCase{"RunThenDigit", "@A@1", "\u03911"},
                      TEscapeCase{"Cyrillic", "Вид 1", "Вид 1"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TxtToOldEscapes, ALimitedTextEndsOnAWholeEscape)
{
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += "\u2300";
  // Each sign takes three bytes: 85 of them fill 255 exactly, while 254 has room for 84, thus 252
  // bytes. The signs read back are three bytes each in UTF-8 too, hence the division by 3.
  EXPECT_EQ(255u, TxtToOldEscapes(text, 255).size());
  const std::string cut = TxtToOldEscapes(text, 254);
  EXPECT_EQ(252u, cut.size());
  EXPECT_EQ(84u, OldEscapesToTxt(cut).size() / 3);
  // One byte is still free, but the second backslash is dropped whole. A Greek run that is cut may
  // stay open, so three bytes hold @ and two letters.
  EXPECT_EQ("ab\\@@", TxtToOldEscapes("ab\\\\", 6));
  EXPECT_EQ("@AB", TxtToOldEscapes("\u0391\u0392\u0393", 3));
}

TEST(DraftRecords, HatchParametersKeepOnlyDrawableValues)
{
  TParStrih p;
  EXPECT_EQ((TParStrih{1, 3.0, 45}), p);
  // These three values lie outside their setters' ranges and leave the old ones in place; 0.01,
  // -360 and 9 below are taken.
  p.SetStepStrih(0.005);
  p.SetNaklStrih(-400);
  p.SetTypStrih(0);
  EXPECT_EQ((TParStrih{1, 3.0, 45}), p);
  p.SetStepStrih(0.01);
  p.SetNaklStrih(-360);
  p.SetTypStrih(9);
  EXPECT_EQ((TParStrih{9, 0.01, -360}), p);
}

TEST(DraftRecords, DimensionParametersStartAsTheEditorWantsThem)
{
  const Tparraz p;
  EXPECT_EQ(-1, p.zwezda);
  EXPECT_EQ(1, p.toslraz);
  EXPECT_EQ(1, p.tosuraz);
  EXPECT_FALSE(p.Handrn || p.pozdop || p.izlom);
  EXPECT_EQ("", p.Kwalitet);
}

TEST(DraftRecords, ReplaceResultsAreNumberedFromOne)
{
  TReplaceTextData data;
  data.FindText = "a";
  data.AddResult("a1", "b1");
  data.AddResult("a2", "b2");
  std::vector<std::string> lines{"before"};
  data.ReslutsToList(lines);
  EXPECT_EQ((std::vector<std::string>{"before", "1:   a1 -> b1", "2:   a2 -> b2"}), lines);
  EXPECT_EQ(2, data.ReplaceCount());
  data.NewFind();
  EXPECT_EQ(0, data.ReplaceCount());
  EXPECT_EQ("", data.FindText);
}

TEST(DraftRecords, NameTablesHoldEveryLineTypeAndMaterial)
{
  EXPECT_EQ("Вспомогательная", FillLineTypeNames()[0]);
  EXPECT_EQ("Сплошная тонкая с изломами", FillLineTypeNames()[9]);
  EXPECT_EQ("Дерево", FillHatchMaterialNames()[8]);
}

TEST_F(RecordsTest, PointsAreEqualWithinTheTolerance)
{
  EXPECT_TRUE((Pnt{1, 1}).Equals({1.0009, 0.9991}));
  EXPECT_FALSE((Pnt{1, 1}).Equals({1.0011, 1}));
  EXPECT_EQ((Pnt{4, 6}), (Pnt{1, 2} + Pnt{1, 1}) * 2);
  EXPECT_EQ((Pnt{1, 1}), ((Pnt{3, 4} - Pnt{1, 2}) / 2 + Pnt{0, 0}));
}

TEST(DraftRecords, ReplaceSettingsSurviveTheirXmlNode)
{
  TReplaceTextData data;
  data.ReplaceType = TReplacedType::rtDirectory;
  data.ReplacedObjects = 0x05;
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Replace");
  data.SaveTo(node);
  EXPECT_EQ(2, node.attribute("ReplaceType").as_int());
  EXPECT_STREQ("BQ==", node.child_value("ReplacedObjects"));
  TReplaceTextData back;
  back.LoadFrom(node);
  EXPECT_EQ(TReplacedType::rtDirectory, back.ReplaceType);
  EXPECT_EQ(0x05, back.ReplacedObjects);

  pugi::xml_document empty;
  // A node without attributes resets the fields to their defaults; the values loaded just before
  // must not survive.
  back.LoadFrom(empty.append_child("Replace"));
  EXPECT_EQ(TReplacedType::rtCurrent, back.ReplaceType);
  EXPECT_EQ(0x07, back.ReplacedObjects);
}
