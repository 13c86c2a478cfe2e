/*
 * Checks the conversions between numbers and text: display and scientific texts, decimal rounding,
 * range-checked input, key filtering and file names, together with the messages that input raises.
 * The decimal separator is a shared format setting, so a test installs it through a TSeparator
 * that restores the former one at scope end. Messages are collected by a TDialogAnswerer, which
 * has to exist before the call under test. Two of the tables run each case with both separators
 * and derive the comma form of a text with Comma.
 */
#include "draft2d/base/Draft2DError.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/tests/Draft2DTestSupport.h"
#include "services/DialogAnswerer.h"
#include "services/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The format settings of one test, put back after it.
class TSeparator {
public:
  // SetFormatSettings returns the settings it replaces, and these are kept for the destructor. The
  // second character is chosen to differ from the separator: a blank beside ',' and a ',' beside
  // '.'.
  explicit TSeparator(char sep) : FSaved(SetFormatSettings({sep, sep == ',' ? ' ' : ','})) {}
  // Guards must end in reverse order of creation, as locals do; otherwise an older setting would
  // be overwritten by a newer one.
  ~TSeparator() { SetFormatSettings(FSaved); }

private:
  TFormatSettings FSaved;
};

// Replaces each point, which is enough because the expected texts hold no other use of it:
// "1234.568" becomes "1234,568".
std::string Comma(std::string s)
{
  for (char& c : s)
    if (c == '.')
      c = ',';
  return s;
}

struct TTextCase {
  double X;
  const char* Text;
};

class FloatToStrNoZerosTest : public TEditorTest, public ::testing::WithParamInterface<TTextCase> {};

TEST_P(FloatToStrNoZerosTest, WritesTheDisplayTextInBothLocales)
{
  {
    // The braces end this guard before the comma guard starts, so each half runs under one
    // setting.
    TSeparator point('.');
    EXPECT_EQ(GetParam().Text, FloatToStrNoZeros(GetParam().X));
  }
  TSeparator comma(',');
  EXPECT_EQ(Comma(GetParam().Text), FloatToStrNoZeros(GetParam().X));
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatToStrNoZerosTest,
                         ::testing::Values(TTextCase{0, "0"}, TTextCase{0.0009, "0"}, TTextCase{0.000999, "0"},
                                           TTextCase{0.0005, "0"}, TTextCase{-0.0004, "0"}, TTextCase{0.001, "0.001"},
                                           TTextCase{0.5, "0.5"}, TTextCase{-0.25, "-0.25"},
                                           TTextCase{0.123456, "0.123"}, TTextCase{0.1005, "0.100"},
                                           TTextCase{0.00345, "0.0034"}, TTextCase{0.001234, "0.0012"},
                                           TTextCase{0.0567, "0.056"}, TTextCase{0.9999999, "1"},
                                           TTextCase{2.0004, "2"}, TTextCase{100, "100"}, TTextCase{12.5, "12.5"},
                                           TTextCase{-3, "-3"}, TTextCase{1234.56789, "1234.568"}));

struct TRoundCase {
  // Negative counts round to the left of the decimal point: -1 turns 15 into 20.
  int Digits;
  double X;
  double Rounded;
};

class RoundDigitsTest : public TEditorTest, public ::testing::WithParamInterface<TRoundCase> {};

// The decimal text decides, not the binary value. The double nearest to 1.005 lies slightly below
// it and would round to 1.00, but its shortest text "1.005" is a half and gives 1.01.
TEST_P(RoundDigitsTest, RoundsTheShortestDecimalTextHalvesAwayFromZero)
{
  // Compared exactly, so the result must be the very double that the decimal literal denotes.
  EXPECT_EQ(GetParam().Rounded, RoundDigits(GetParam().Digits, GetParam().X))
      << GetParam().Digits << " " << GetParam().X;
}

// Magnitudes and digit counts at the extremes come back unchanged: 1e300 at two digits, 0.1 at
// twenty. Among the small halves, 0.05 at one digit becomes 0.1, while 0.0005 at three digits is
// expected to be 0.
INSTANTIATE_TEST_SUITE_P(Cases, RoundDigitsTest,
                         ::testing::Values(TRoundCase{5, 1, 1}, TRoundCase{2, 2.345, 2.35},
                                           TRoundCase{2, -2.345, -2.35}, TRoundCase{2, 1.005, 1.01},
                                           TRoundCase{0, 2.5, 3}, TRoundCase{0, -2.5, -3}, TRoundCase{0, 2.4999, 2},
                                           TRoundCase{1, 9.96, 10}, TRoundCase{-1, 15, 20}, TRoundCase{-2, 49, 0},
                                           TRoundCase{3, 0.0005, 0}, TRoundCase{2, 0.125, 0.13},
                                           TRoundCase{2, 1e300, 1e300}, TRoundCase{20, 0.1, 0.1},
                                           TRoundCase{1, 0.05, 0.1}));

TEST_F(TEditorTest, RoundDigitsRefusesDigitsOutsideTheirRange)
{
  // The first values past the limit on either side; the table above still accepts 20.
  EXPECT_THROW(RoundDigits(21, 1.5), EDraft2DError);
  EXPECT_THROW(RoundDigits(-21, 1.5), EDraft2DError);
}

TEST_F(TEditorTest, TrimDigitsWritesNoTrailingZeros)
{
  TSeparator point('.');
  EXPECT_EQ("3", FloatToStrTrimDigits(0, 2.5));
  EXPECT_EQ("1.01", FloatToStrTrimDigits(2, 1.005));
  EXPECT_EQ("2", FloatToStrTrimDigits(3, 2));
  EXPECT_EQ("-2.35", FloatToStrTrimDigits(2, -2.345));
  // FloatToStrToslraz takes its digit count from this setting of the current editor, so 12.345 is
  // written with two decimals.
  FContext.Drafting.ParRaz.toslraz = 2;
  EXPECT_EQ("12.35", FloatToStrToslraz(12.345));
  // Replaces the point for the rest of the test; being destroyed first, it puts the point back
  // before the outer guard restores the original settings.
  TSeparator comma(',');
  EXPECT_EQ("1,5", FloatToStrTrimDigits(3, 1.5));
}

// The width is 1 for the sign or blank, 1 digit, 1 separator, 14 decimals, 1 for E, 1 exponent
// sign and 4 exponent digits, 23 in all. Values that are not finite are padded on the left to the
// same width.
TEST(FloatToStrSci, WritesTwentyThreeCharacters)
{
  EXPECT_EQ(" 1.50000000000000E+0000", FloatToStrSci(1.5));
  EXPECT_EQ("-1.00000000000000E-0003", FloatToStrSci(-0.001));
  EXPECT_EQ(" 0.00000000000000E+0000", FloatToStrSci(0));
  EXPECT_EQ(" 1.23456789012346E+0123", FloatToStrSci(1.234567890123456e123));
  EXPECT_EQ("                   +Inf", FloatToStrSci(std::numeric_limits<double>::infinity()));
  EXPECT_EQ("                   -Inf", FloatToStrSci(-std::numeric_limits<double>::infinity()));
  EXPECT_EQ("                    Nan", FloatToStrSci(std::nan("")));
}

struct TRangeCase {
  const char* Text;
  bool Ok;
  // Compared only when the text is accepted; a refused case says nothing about the value left
  // behind.
  double Value;
  const char* Message; // the message shown when refused
};

class StrToFloatRangeTest : public TEditorTest, public ::testing::WithParamInterface<TRangeCase> {};

TEST_P(StrToFloatRangeTest, AcceptsFiniteNumbersInTheRange)
{
  TSeparator point('.');
  TDialogAnswerer answerer;
  // Lies outside the range and differs from each expected value, so an accepted text that stored
  // nothing would be noticed.
  double value = -99;
  EXPECT_EQ(GetParam().Ok, StrToFloatRange(GetParam().Text, value, 0, 10)) << GetParam().Text;
  if (GetParam().Ok) {
    EXPECT_EQ(GetParam().Value, value);
    EXPECT_TRUE(answerer.Messages.empty());
  } else {
    // Exactly one message per refusal; the assertion also protects the access to element 0.
    ASSERT_EQ(1u, answerer.Messages.size());
    EXPECT_EQ(GetParam().Message, answerer.Messages[0].Text);
    EXPECT_EQ(mtError, answerer.Messages[0].DlgType);
  }
}

const char* const ConvertMessage = "Ошибка при вводе числа";
// The bounds in this text are the 0 and 10 that the test passes, so both must change together.
const char* const RangeMessage = "Значение должно быть в интервале от 0 до 10";

// Both separators are accepted although the point is set. Leading blanks pass but a trailing one
// does not. Infinite, undefined and overflowing texts such as "1e999" count as conversion errors,
// whereas the finite "1e3" converts and fails on the range. The bounds themselves belong to the
// range, and "-0" passes because it equals 0.
INSTANTIATE_TEST_SUITE_P(Cases, StrToFloatRangeTest,
                         ::testing::Values(TRangeCase{"1,5", true, 1.5, ""}, TRangeCase{"1.5", true, 1.5, ""},
                                           TRangeCase{"  7", true, 7, ""}, TRangeCase{"-0", true, 0, ""},
                                           TRangeCase{"0", true, 0, ""}, TRangeCase{"10", true, 10, ""},
                                           TRangeCase{"1e0", true, 1, ""}, TRangeCase{"1,5,2", false, 0, ConvertMessage},
                                           TRangeCase{"", false, 0, ConvertMessage},
                                           TRangeCase{"5 ", false, 0, ConvertMessage},
                                           TRangeCase{"inf", false, 0, ConvertMessage},
                                           TRangeCase{"nan", false, 0, ConvertMessage},
                                           TRangeCase{"1e999", false, 0, ConvertMessage},
                                           TRangeCase{"1e3", false, 0, RangeMessage},
                                           TRangeCase{"10.0001", false, 0, RangeMessage},
                                           TRangeCase{"-1", false, 0, RangeMessage}));

TEST_F(TEditorTest, StrToFloatRangeReadsExponentsAndStaysSilentInADialog)
{
  TDialogAnswerer answerer;
  double value = 0;
  EXPECT_TRUE(StrToFloatRange("1e3", value, 0, 1000));
  EXPECT_EQ(1000, value);
  // Silences both kinds of refusal; the return value is then the only sign of failure.
  FContext.DialogActive = true;
  EXPECT_FALSE(StrToFloatRange("x", value, 0, 1000));
  EXPECT_FALSE(StrToFloatRange("2000", value, 0, 1000));
  EXPECT_TRUE(answerer.Messages.empty());
}

TEST_F(TEditorTest, TheMessagesOfTheEditorClearThePendingMessage)
{
  TDialogAnswerer answerer;
  // Filled again before each call, so that each of the two functions is shown to clear it by
  // itself.
  FContext.PendingMessage = "read error";
  TDialogs2D::ErrDlg("read error");
  EXPECT_EQ("", FContext.PendingMessage);
  FContext.PendingMessage = "again";
  TDialogs2D::MsgDlg("again");
  EXPECT_EQ("", FContext.PendingMessage);
  // The answer has to be queued before the question is asked.
  answerer.AnswerMessage(mrYes);
  EXPECT_TRUE(TDialogs2D::MsgDlgQuest("sure?"));
  answerer.AnswerMessage(mrNo);
  EXPECT_FALSE(TDialogs2D::MsgDlgQuest("sure?"));
  // One error, one plain message and two questions; index 2 is therefore the first question.
  EXPECT_EQ(4u, answerer.Messages.size());
  EXPECT_EQ(mtConfirmation, answerer.Messages[2].DlgType);
}

// A plain TEST without the editor fixture, as the functions must also work when no editor is
// current.
TEST(NumberTexts, WorkWithoutAnEditorContext)
{
  TSeparator point('.');
  ASSERT_EQ(nullptr, CurrentEditor());
  EXPECT_EQ("0", FloatToStrNoZeros(0.0009));
  EXPECT_EQ("0.001", FloatToStrNoZeros(0.001));
  EXPECT_EQ(1.01, RoundDigits(2, 1.005));
  // With no editor to supply the digit count, one decimal is written.
  EXPECT_EQ("2.3", FloatToStrToslraz(2.345));
  TDialogAnswerer answerer;
  double value = 0;
  // No editor means no active dialog either, so the refusal is reported.
  EXPECT_FALSE(StrToFloatRange("x", value, 0, 1));
  EXPECT_EQ(1u, answerer.Messages.size());
}

struct TKeyCase {
  char32_t Key;
  bool Minus, Decimal, Operators;
  // The text already in the field, written with a point; the test converts it for the comma half.
  const char* Field;
  // A result of 0 means that the key is dropped.
  char32_t Point; // the result with "." as separator
  char32_t Comma; // with ","
};

class FilterNumKeyTest : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(FilterNumKeyTest, LetsThroughWhatTheFieldAccepts)
{
  const TKeyCase& c = GetParam();
  {
    TSeparator point('.');
    EXPECT_EQ(c.Point, FilterNumKey(c.Key, c.Minus, c.Field, c.Decimal, c.Operators));
  }
  TSeparator comma(',');
  // The field text has to use the same separator as the settings, or an existing separator would
  // go unnoticed and a second one would pass.
  EXPECT_EQ(c.Comma, FilterNumKey(c.Key, c.Minus, Comma(c.Field), c.Decimal, c.Operators));
}

// Typing either '.' or ',' yields the separator in force. A second one is dropped from "1.5"
// unless operators are allowed. Codes 8 and 13 pass with every flag off, while code 3 is dropped
// even with every flag on.
INSTANTIATE_TEST_SUITE_P(Cases, FilterNumKeyTest,
                         ::testing::Values(TKeyCase{'5', false, false, false, "", '5', '5'},
                                           TKeyCase{8, false, false, false, "", 8, 8},
                                           TKeyCase{13, false, false, false, "", 13, 13},
                                           TKeyCase{'a', true, true, true, "", 0, 0},
                                           TKeyCase{3, true, true, true, "", 0, 0},
                                           TKeyCase{0x416, true, true, true, "", 0, 0},
                                           TKeyCase{'-', false, false, false, "", 0, 0},
                                           TKeyCase{'-', true, false, false, "", '-', '-'},
                                           TKeyCase{'.', false, false, false, "", 0, 0},
                                           TKeyCase{'.', false, true, false, "", '.', ','},
                                           TKeyCase{',', false, true, false, "", '.', ','},
                                           TKeyCase{'.', false, true, false, "1.5", 0, 0},
                                           TKeyCase{'.', false, true, true, "1.5", '.', ','},
                                           TKeyCase{'+', false, false, false, "", 0, 0},
                                           TKeyCase{'*', false, false, true, "", '*', '*'}));

// This variant takes no field text, so it cannot refuse a second separator.
TEST(FilterNumKeyDef, DoesNotSeeTheFieldText)
{
  TSeparator point('.');
  EXPECT_EQ(U'.', FilterNumKeyDef('.', false, true));
  EXPECT_EQ(U'\0', FilterNumKeyDef('+', true, true));
}

TEST(ValidFileName, MakesEveryUnsafeCharacterAnUnderscore)
{
  EXPECT_EQ("a_b_.frw", ValidFileName("a:b?.frw", false));
  EXPECT_EQ("_________", ValidFileName("\"*/:<>?\\|", false));
  EXPECT_EQ("a_b", ValidFileName("a\tb", false));
  // With true the directory part is left alone, so its ':' survives, and only the last component
  // is changed.
  EXPECT_EQ("/home/me:x/a_b.frw", ValidFileName("/home/me:x/a|b.frw", true));
  // "." and ".." name directories and are replaced as a whole; three dots are an ordinary name and
  // stay.
  EXPECT_EQ("_", ValidFileName(".", false));
  EXPECT_EQ("_", ValidFileName("..", false));
  EXPECT_EQ("/tmp/_", ValidFileName("/tmp/..", true));
  EXPECT_EQ("...", ValidFileName("...", false));
  EXPECT_EQ("Вид.frw", ValidFileName("Вид.frw", false));
}

} // namespace
