/*
 * Checks how text moves between UTF-8 and UTF-16 and how two texts compare without regard to case.
 * The conversion keeps a lone surrogate so that a round trip loses nothing, while NextCodePoint
 * and AppendUtf8 turn it into U+FFFD. Malformed bytes become U+FFFD one by one, and the case
 * functions follow the same rule. The comparisons run over a table of pairs that holds the
 * expected answer of both functions.
 */
#include "services/TextCase.h"
#include "services/Utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf16Forms, Utf16RoundTripKeepsLoneSurrogates)
{
  // U+042F, a proper pair for U+1F600, then a high surrogate followed by "z" and a low one at the
  // end, both without a partner.
  const std::u16string units = {u'A', 0x042F, 0xD83D, 0xDE00, 0xD800, u'z', 0xDC00};
  const std::string utf8 = Utf16ToUtf8(units);
  EXPECT_EQ(Utf8ToUtf16(utf8), units);
  EXPECT_EQ(Utf16Length(utf8), units.size());
  // The literal is split because "\xFFb" would be read as one hexadecimal escape.
  EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), (std::u16string{u'a', 0xFFFD, u'b'}));
  // An overlong form of NUL is not decoded: each of its two bytes gives its own U+FFFD.
  EXPECT_EQ(Utf8ToUtf16("\xC0\x80"), (std::u16string{0xFFFD, 0xFFFD}));
}

// The code point reader of the services refuses encoded surrogates that the UTF-16
// conversion keeps; malformed bytes read alike in both.
TEST(Utf16Forms, CodePointsRefuseSurrogatesTheConversionKeeps)
{
  const std::string lone = "\xED\xA0\x80"; // U+D800 encoded
  size_t pos = 0;
  EXPECT_EQ(NextCodePoint(lone, pos), U'\xFFFD');
  // Only the first byte is consumed, so the next read starts inside the refused sequence.
  EXPECT_EQ(pos, 1u);
  EXPECT_EQ(Utf8ToUtf16(lone), std::u16string(1, char16_t(0xD800)));
  std::string out;
  AppendUtf8(out, 0xD800);
  EXPECT_EQ(out, "\xEF\xBF\xBD");

  const std::string text = "\xD0\xAF\xF0\x9F\x98\x80\xE2\x82"; // Я, U+1F600, a cut sequence
  pos = 0;
  EXPECT_EQ(NextCodePoint(text, pos), U'\x42F');
  EXPECT_EQ(NextCodePoint(text, pos), U'\x1F600');
  // The cut sequence is read byte by byte, giving two replacements. That makes four code points
  // but five UTF-16 units, as U+1F600 takes a pair.
  EXPECT_EQ(NextCodePoint(text, pos), U'\xFFFD');
  EXPECT_EQ(NextCodePoint(text, pos), U'\xFFFD');
  EXPECT_EQ(pos, text.size());
  EXPECT_EQ(CodePointCount(text), 4u);
  EXPECT_EQ(Utf8ToUtf16(text), (std::u16string{0x42F, 0xD83D, 0xDE00, 0xFFFD, 0xFFFD}));
}

struct TCaseCase {
  const char* A;
  const char* B;
  bool Ascii;    // SameText
  bool Letters;  // SameTextUtf8
};

class TextCaseTest : public ::testing::TestWithParam<TCaseCase> {};

TEST_P(TextCaseTest, FoldsTheLettersOfItsKind)
{
  const TCaseCase& c = GetParam();
  EXPECT_EQ(SameText(c.A, c.B), c.Ascii) << c.A << " / " << c.B;
  EXPECT_EQ(SameTextUtf8(c.A, c.B), c.Letters) << c.A << " / " << c.B;
}

// "@" and "`", like "×" and "÷", differ only by 0x20, as a letter and its other case do, yet must
// not match. The last pair matches only in the second function, where both malformed bytes read as
// U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TextCaseTest,
    ::testing::Values(TCaseCase{"Sin", "SIN", true, true}, TCaseCase{"pi", "Pi ", false, false},
                      TCaseCase{"[x]", "[X]", true, true}, TCaseCase{"@", "`", false, false},
                      TCaseCase{"Шкаф", "шКАФ", false, true}, TCaseCase{"ЁЛКА", "ёлка", false, true},
                      TCaseCase{"Ґанок", "ґанок", false, true}, TCaseCase{"ÀÉÞ", "àéþ", false, true},
                      TCaseCase{"×", "÷", false, false}, TCaseCase{"Ωmega", "ωmega", false, false},
                      TCaseCase{"a\xFF", "A\xFE", false, true}));

TEST(TextCase, LowerCaseFoldsTheSameLettersAndKeepsTheRest)
{
  EXPECT_EQ(LowerCaseUtf8("Шкаф ЁЖ.B3D"), "шкаф ёж.b3d");
  EXPECT_EQ(LowerCaseUtf8("ÀÖØÞ×ß"), "àöøþ×ß");
  EXPECT_EQ(LowerCaseUtf8("ЂЏҐΩ"), "ђџґΩ");
  // One malformed byte grows to the three bytes of U+FFFD, so the result can be longer than the
  // input.
  EXPECT_EQ(LowerCaseUtf8("x\xFFy"), "x\xEF\xBF\xBDy");
  EXPECT_EQ(LowerCaseUtf8(""), "");
}
