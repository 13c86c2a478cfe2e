// Number texts and the formatting routine.
#include "services/Format.h"
#include "services/NumberText.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

// A format string with its arguments and the expected text; the name becomes part of the test
// name.
struct FormatCase {
  const char* Name;
  const char* Fmt;
  TFormatArgs Args;
  const char* Expected;
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.Fmt; }
};

class FormatCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatCases, FillsTheSpecifiers)
{
  EXPECT_EQ(Format(GetParam().Fmt, GetParam().Args), GetParam().Expected);
}

// Precision means something different for each type: a minimum number of digits for %d, with the
// sign not counted, decimals for %f, significant digits for %e and a maximum length for %s. An
// index such as %1:s picks an argument by its zero-based position. A star takes the width from the
// arguments ahead of the value, so {4, 7} prints 7 in four columns. Width and precision count
// characters and not bytes, which matters for the Cyrillic texts.
INSTANTIATE_TEST_SUITE_P(
  Specifiers, FormatCases,
  ::testing::Values(FormatCase{"Integer", "%d", {42}, "42"}, FormatCase{"Negative", "%d", {-42}, "-42"},
                    FormatCase{"Width", "[%5d]", {42}, "[   42]"}, FormatCase{"LeftAligned", "[%-5d]", {42}, "[42   ]"},
                    FormatCase{"MinimumDigits", "%.3d", {-7}, "-007"}, FormatCase{"Hex", "%x", {255}, "FF"},
                    FormatCase{"HexDigits", "%.4x", {255}, "00FF"}, FormatCase{"Unsigned", "%u", {7}, "7"},
                    FormatCase{"IndexRepeatsArgument", "%s (%s)|%1:s|", {"DXF", "*.dxf"}, "DXF (*.dxf)|*.dxf|"},
                    FormatCase{"StarWidth", "[%*d]", {4, 7}, "[   7]"},
                    FormatCase{"Fixed", "%.2f", {3.14159}, "3.14"}, FormatCase{"FixedDefault", "%f", {-2.5}, "-2.50"},
                    FormatCase{"Number", "%n", {1234567.891}, "1,234,567.89"},
                    FormatCase{"Exponent", "%e", {1234.5}, "1.23450000000000E+003"},
                    FormatCase{"ExponentPrecision", "%.3e", {-0.00125}, "-1.25E-003"},
                    FormatCase{"General", "%g", {0.5}, "0.5"}, FormatCase{"Percent", "100%%", {}, "100%"},
                    FormatCase{"TextPrecision", "%.2s", {"abc"}, "ab"},
                    FormatCase{"TextPrecisionCountsCharacters", "%.2s", {"ёжик"}, "ёж"},
                    FormatCase{"WidthCountsCharacters", "[%4s]", {"ёж"}, "[  ёж]"},
                    FormatCase{"UpperCaseType", "%S=%D", {"a", 1}, "a=1"}),
  [](const auto& info) { return std::string(info.param.Name); });

struct BadFormat {
  const char* Name;
  const char* Fmt;
  TFormatArgs Args;
  friend void PrintTo(const BadFormat& c, std::ostream* os) { *os << c.Fmt; }
};

class BadFormats : public ::testing::TestWithParam<BadFormat> {};

TEST_P(BadFormats, RaiseConvertError)
{
  EXPECT_THROW(Format(GetParam().Fmt, GetParam().Args), EConvertError);
}

// Arguments are not converted between types: even the integer 1 is refused for %f. A single
// percent sign at the end is an unfinished specifier, and "%3:d" asks for the fourth of one
// argument.
INSTANTIATE_TEST_SUITE_P(Errors, BadFormats,
                         ::testing::Values(BadFormat{"TextForInteger", "%d", {"x"}},
                                           BadFormat{"IntegerForFloat", "%f", {1}},
                                           BadFormat{"FloatForText", "%s", {1.5}},
                                           BadFormat{"MissingArgument", "%d %d", {1}},
                                           BadFormat{"UnknownType", "%q", {1}}, BadFormat{"CutOff", "50%", {}},
                                           BadFormat{"IndexBeyondArguments", "%3:d", {1}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A value and its general text form under the point as separator.
struct FloatText {
  double Value;
  const char* Expected;
  friend void PrintTo(const FloatText& c, std::ostream* os) { *os << c.Expected; }
};

class FloatToStrCases : public ::testing::TestWithParam<FloatText> {};

TEST_P(FloatToStrCases, WritesTheGeneralForm)
{
  EXPECT_EQ(FloatToText(GetParam().Value), GetParam().Expected);
}

// At most 15 significant digits are written. 123456789012345 just fits, while 1e15 needs 16 digits
// and switches to the exponent form. Small values stay in plain form at 0.00001 and use an
// exponent at 1.5E-7. Negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(General, FloatToStrCases,
                         ::testing::Values(FloatText{0.5, "0.5"}, FloatText{0, "0"}, FloatText{-0.0, "0"},
                                           FloatText{100, "100"}, FloatText{-2.5, "-2.5"},
                                           FloatText{1.0 / 3, "0.333333333333333"}, FloatText{1e20, "1E20"},
                                           FloatText{1.5e-7, "1.5E-7"}, FloatText{0.00001, "0.00001"},
                                           FloatText{123456789012345.0, "123456789012345"},
                                           FloatText{1e15, "1E15"},
                                           FloatText{std::numeric_limits<double>::infinity(), "INF"},
                                           FloatText{-std::numeric_limits<double>::infinity(), "-INF"},
                                           FloatText{std::nan(""), "NAN"}),
                         [](const auto& info) { return CaseName(info.param.Expected) + "_" + std::to_string(info.index); });

TEST(FloatToText, UsesTheDecimalSeparatorOfTheFormatSettings)
{
  // The separator is replaced in the mantissa of the exponent form as well as in plain numbers.
  const TDecimalSeparatorScope comma(',');
  EXPECT_EQ(FloatToText(12.5), "12,5");
  EXPECT_EQ(FloatToText(1.5e-7), "1,5E-7");
}

// A text read under a given separator; Value has a meaning only when Valid is true.
struct NumberText {
  const char* Text;
  char Separator;
  bool Valid;
  double Value;
  friend void PrintTo(const NumberText& c, std::ostream* os) { *os << "'" << c.Text << "' with " << c.Separator; }
};

class StrToFloatCases : public ::testing::TestWithParam<NumberText> {};

TEST_P(StrToFloatCases, ReadsWithTheCurrentSeparator)
{
  // The scope must outlive both conversions below, because each reads the separator at the time of
  // its call.
  const TDecimalSeparatorScope separator(GetParam().Separator);
  double value = -12345;
  EXPECT_EQ(TryTextToFloat(GetParam().Text, value), GetParam().Valid);
  if (GetParam().Valid) {
    EXPECT_DOUBLE_EQ(value, GetParam().Value);
    // The raising and the trying form have to agree on every text, so each case runs through both.
    EXPECT_DOUBLE_EQ(TextToFloat(GetParam().Text), GetParam().Value);
  } else {
    EXPECT_DOUBLE_EQ(value, -12345) << "a failed conversion leaves the value alone";
    EXPECT_THROW(TextToFloat(GetParam().Text), EConvertError);
  }
}

// Typed input is more tolerant than the strict conversion: point and comma are both accepted,
// whatever the setting. Two separators in one text, as in "1.5,2", still make it invalid, so
// neither is taken as a thousands mark.
TEST(TypedTextToFloat, TakesAPointOrACommaForTheSeparator)
{
  for (char separator : {'.', ','}) {
    const TDecimalSeparatorScope scope(separator);
    for (const NumberText& c : {NumberText{"1.5", separator, true, 1.5}, NumberText{"1,5", separator, true, 1.5},
                                NumberText{"-2,5E-1", separator, true, -0.25}, NumberText{"1.5,2", separator, false, 0},
                                NumberText{"", separator, false, 0}, NumberText{"abc", separator, false, 0}}) {
      double value = -12345;
      EXPECT_EQ(TryTypedTextToFloat(c.Text, value), c.Valid) << c.Text << " with " << separator;
      // On failure the start value must still be there, as with the strict form.
      EXPECT_DOUBLE_EQ(value, c.Valid ? c.Value : -12345) << c.Text << " with " << separator;
    }
  }
}

// Only the current separator is accepted, so "1,5" fails under the point and "1.5" under the
// comma. Outer blanks are ignored, inner ones are not. Digits may be missing on one side of the
// separator but not after the exponent sign, and a value beyond the range of double is an error
// instead of infinity.
INSTANTIATE_TEST_SUITE_P(
  Texts, StrToFloatCases,
  ::testing::Values(NumberText{"1.5", '.', true, 1.5}, NumberText{" 2 ", '.', true, 2}, NumberText{"1,5", '.', false, 0},
                    NumberText{"1,5", ',', true, 1.5}, NumberText{"1.5", ',', false, 0},
                    NumberText{"1e3", '.', true, 1000}, NumberText{"-2.5E-1", '.', true, -0.25},
                    NumberText{"1e", '.', false, 0}, NumberText{"", '.', false, 0}, NumberText{".5", '.', true, 0.5},
                    NumberText{"5.", '.', true, 5}, NumberText{"-", '.', false, 0}, NumberText{"abc", '.', false, 0},
                    NumberText{"1 2", '.', false, 0}, NumberText{"1e999", '.', false, 0}),
  [](const auto& info) {
    return CaseName(info.param.Text) + (info.param.Separator == ',' ? "_comma_" : "_point_") +
           std::to_string(info.index);
  });

// A picture of the number, a value and the text expected for it.
struct PatternCase {
  const char* Pattern;
  double Value;
  const char* Expected;
  friend void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.Pattern << " of " << c.Value; }
};

class FormatFloatCases : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FormatFloatCases, FollowsThePattern)
{
  EXPECT_EQ(FormatFloat(GetParam().Pattern, GetParam().Value), GetParam().Expected);
}

// A zero in the pattern forces a digit and a # shows one only if needed: 7 under "000" is "007",
// and 0.5 under "#.##" is ".5". Semicolons separate the forms for positive, negative and zero
// values. The choice respects rounding: -0.0001 rounds to zero at three decimals and prints "0"
// without a sign. Other characters, such as the unit, are copied.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatFloatCases,
                         ::testing::Values(PatternCase{"0.###", 2.5, "2.5"}, PatternCase{"0.###", 2.12345, "2.123"},
                                           PatternCase{"0.###", 2, "2"}, PatternCase{"0.###", -1.25, "-1.25"},
                                           PatternCase{"0.###;-0.###;0", -2.5, "-2.5"},
                                           PatternCase{"0.###;-0.###;0", 0, "0"},
                                           PatternCase{"0.###;-0.###;0", -0.0001, "0"},
                                           PatternCase{"0.###;-0.###;0", 10, "10"},
                                           PatternCase{"#,##0.00", 1234.5, "1,234.50"},
                                           PatternCase{"#.##", 0.5, ".5"}, PatternCase{"000", 7, "007"},
                                           PatternCase{"0.0 mm", 3, "3.0 mm"}),
                         [](const auto& info) {
                           // Patterns consist mostly of signs that a test name cannot hold, so the
                           // index is what tells the cases apart.
                           return CaseName(std::string(info.param.Pattern) + "_" + std::to_string(info.index));
                         });

} // namespace
