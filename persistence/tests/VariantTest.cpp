// Conversions of the variant value, the text codecs and the zlib streams under it.
#include "persistence/TextCodecs.h"
#include "persistence/Variant.h"
#include "persistence/ZlibStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iconv.h>

namespace {

// Checks the value layer below the documents. One parameterised test reads a variant as text,
// float, integer and bool and compares the four results with its table row, whose Name becomes the
// test's suffix. The plain tests cover failing casts, number and date text, the two kinds of
// comparison, the code-page codec and the zlib streams. Each test builds its own input and shares
// no state with another, so their order does not matter.
struct TConversion {
  std::string Name;
  TVariant Value;
  std::string Text;
  double Float;
  int32_t Integer;
  bool Bool;
  friend void PrintTo(const TConversion& c, std::ostream* os) { *os << c.Name; }
};

class VariantConversion : public testing::TestWithParam<TConversion> {};

TEST_P(VariantConversion, ConvertsToEachKind)
{
  const TConversion& c = GetParam();
  // Float is compared exactly, without a tolerance: Currency(-12.3456) has to come back as the
  // very double that the literal gives.
  EXPECT_EQ(c.Value.AsString(), c.Text);
  EXPECT_EQ(c.Value.AsFloat(), c.Float);
  EXPECT_EQ(c.Value.AsInteger(), c.Integer);
  EXPECT_EQ(c.Value.AsBool(), c.Bool);
}

// A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and 0.5 gives 0. True
// reads as -1, not 1. LongWord $FFFFFFFF keeps 4294967295 as text and float but wraps to -1 as a
// 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VariantConversion,
    testing::Values(TConversion{"Unassigned", TVariant(), "", 0, 0, false},
                    TConversion{"Integer", TVariant(-7), "-7", -7, -7, true},
                    TConversion{"True", TVariant(true), "True", -1, -1, true},
                    TConversion{"False", TVariant(false), "False", 0, 0, false},
                    TConversion{"HalfDown", TVariant(2.5), "2.5", 2.5, 2, true},
                    TConversion{"HalfUp", TVariant(3.5), "3.5", 3.5, 4, true},
                    TConversion{"NegativeHalf", TVariant(-2.5), "-2.5", -2.5, -2, true},
                    TConversion{"TextNumber", TVariant(" 12 "), " 12 ", 12, 12, true},
                    TConversion{"TextComma", TVariant("1,5"), "1,5", 1.5, 2, true},
                    TConversion{"TextTrue", TVariant("true"), "true", -1, -1, true},
                    TConversion{"TextZero", TVariant("0"), "0", 0, 0, false},
                    TConversion{"LongWordWraps", TVariant::LongWord(0xFFFFFFFFu), "4294967295", 4294967295.0, -1, true},
                    TConversion{"Byte", TVariant::Byte(200), "200", 200, 200, true},
                    TConversion{"Single", TVariant::Single(0.5f), "0.5", 0.5, 0, true},
                    TConversion{"Currency", TVariant::Currency(-12.3456), "-12.3456", -12.3456, -12, true},
                    TConversion{"CurrencyHalf", TVariant::Currency(0.5), "0.5", 0.5, 0, true}),
    [](const testing::TestParamInfo<TConversion>& info) { return info.param.Name; });

TEST(Variant, NullReadsAsEmptyTextButFailsAsNumber)
{
  const TVariant null = TVariant::Null();
  EXPECT_EQ(null.AsString(), "");
  // EXPECT_THROW cannot look at the message, hence the try block. FAIL makes a cast that raises
  // nothing count as an error.
  try {
    (void)null.AsInteger();
    FAIL();
  } catch (const EVariantTypeCastError& e) {
    EXPECT_STREQ(e.what(), "Could not convert variant of type (Null) into type (Integer)");
  }
  EXPECT_THROW((void)null.AsFloat(), EVariantTypeCastError);
  EXPECT_THROW((void)null.AsBool(), EVariantTypeCastError);
  EXPECT_THROW((void)null.AsDateTime(), EVariantTypeCastError);
  EXPECT_THROW((void)TVariant("abc").AsInteger(), EVariantTypeCastError);
  EXPECT_THROW((void)TVariant("abc").AsBool(), EVariantTypeCastError);
  // 1e300 is a number, but outside the integer range, so it raises the overflow error and not the
  // cast error.
  EXPECT_THROW((void)TVariant(1e300).AsInteger(), EVariantOverflowError);
}

TEST(Variant, FloatTextIsGeneralFormatOfFifteenDigits)
{
  // As a double the sum is 0.30000000000000004; rounding to fifteen digits gives 0.3. By the same
  // rule the sixteen digits further down end in 346 and switch to exponent form.
  EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
  EXPECT_EQ(FloatToStr(100), "100");
  EXPECT_EQ(FloatToStr(-0.00001), "-0.00001");
  EXPECT_EQ(FloatToStr(0.000001), "1E-6");
  EXPECT_EQ(FloatToStr(123456789012345.0), "123456789012345");
  EXPECT_EQ(FloatToStr(1234567890123456.0), "1.23456789012346E15");
  EXPECT_EQ(FloatToStr(1.5e300), "1.5E300");
  EXPECT_EQ(FloatToStr(std::nan("")), "NAN");
  EXPECT_EQ(FloatToStr(-INFINITY), "-INF");
}

TEST(Variant, DateTimeText)
{
  // Dates count days from 30.12.1899 and the fraction is the part of the day: 0.75 * 24 = 18
  // hours. At midnight the time is left out of the text.
  EXPECT_EQ(DateTimeToStr(0), "30.12.1899");
  EXPECT_EQ(DateTimeToStr(45000), "15.03.2023");
  EXPECT_EQ(DateTimeToStr(45000.75), "15.03.2023 18:00:00");
  EXPECT_EQ(TVariant::Date(2.5).AsString(), "01.01.1900 12:00:00");
  EXPECT_EQ(TVariant("15.03.2023 18:00:00").AsDateTime(), 45000.75);
  EXPECT_EQ(TVariant("15.03.2023").AsDateTime(), 45000.0);
}

TEST(Variant, CompareAndEquality)
{
  EXPECT_EQ(VarCompareValue(TVariant(1), TVariant(2.0)), vrLessThan);
  EXPECT_EQ(VarCompareValue(TVariant("b"), TVariant("a")), vrGreaterThan);
  // Taken as signed 64-bit, ~0 would be -1 and the two would be equal; the comparison has to
  // respect the unsigned kind.
  EXPECT_EQ(VarCompareValue(TVariant::UInt64(~0ull), TVariant(-1)), vrGreaterThan);
  EXPECT_EQ(VarCompareValue(TVariant("x"), TVariant(1)), vrNotEqual);
  EXPECT_EQ(VarCompareValue(TVariant(), TVariant(0)), vrNotEqual);
  EXPECT_EQ(VarCompareValue(TVariant::Null(), TVariant::Null()), vrEqual);
  EXPECT_EQ(VarCompareValue(TVariant(std::nan("")), TVariant(1.0)), vrNotEqual);
  // VarEquals is looser than VarCompareValue: unassigned equals 0 and empty text here, while the
  // comparison above calls unassigned and 0 unequal. Null stays different from unassigned in both.
  EXPECT_TRUE(VarEquals(TVariant(), TVariant(0)));
  EXPECT_TRUE(VarEquals(TVariant(), TVariant("")));
  EXPECT_FALSE(VarEquals(TVariant::Null(), TVariant()));
  EXPECT_TRUE(VarEquals(TVariant(true), TVariant(-1)));
  EXPECT_TRUE(VarEquals(TVariant("3"), TVariant::Byte(3)));
}

TEST(TextCodecs, CodePageMatchesSystemTableAndKeepsEveryByte)
{
  // iconv serves as an independent reference for the codec's own table.
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string all;
  for (int b = 0; b < 256; ++b) {
    all += static_cast<char>(b);
    if (b == 0x98)
      continue; // unassigned in the code page; kept as U+0098
    char in[1] = {static_cast<char>(b)};
    char out[8] = {};
    char* pin = in;
    char* pout = out;
    size_t inLeft = 1, outLeft = sizeof out;
    ASSERT_NE(iconv(cd, &pin, &inLeft, &pout, &outLeft), static_cast<size_t>(-1)) << b;
    // iconv moves pout forward, so out up to pout holds exactly the UTF-8 bytes of this character.
    EXPECT_EQ(AnsiToUtf8(std::string(1, static_cast<char>(b))), std::string(out, pout)) << b;
  }
  iconv_close(cd);
  // The string includes $98, which the loop skipped, so the round trip covers all 256 bytes.
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
  EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD"), "?");
}

TEST(ZlibStreams, RoundTripAndDamage)
{
  std::string data;
  for (int i = 0; i < 200000; ++i)
    data += static_cast<char>('a' + i % 7);
  TMemoryStream packed;
  {
    TZCompressionStream z(packed);
    z.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    z.Finish();
  }
  // These bytes directly follow the packed stream. Reading them back below shows that the
  // decompressor leaves the source just past its own data, even if it read ahead.
  packed.WriteBuffer("after", 5);
  packed.SetPosition(0);
  std::string back(data.size(), '\0');
  {
    TZDecompressionStream z(packed);
    z.ReadBuffer(back.data(), static_cast<int64_t>(back.size()));
    char extra;
    // Reading past the end returns 0 and raises nothing, unlike ReadBuffer, which needs the full
    // count.
    EXPECT_EQ(z.Read(&extra, 1), 0);
    EXPECT_TRUE(z.AtEnd());
  }
  EXPECT_EQ(back, data);
  char tail[5];
  packed.ReadBuffer(tail, 5);
  EXPECT_EQ(std::string(tail, 5), "after");

  std::string damaged = packed.AsByteString();
  // XOR with a non-zero mask changes the byte whatever its value was.
  damaged[40] = static_cast<char>(damaged[40] ^ 0x55);
  TBufferStream in(damaged);
  TZDecompressionStream z(in);
  EXPECT_THROW(z.ReadBuffer(back.data(), static_cast<int64_t>(back.size())), EZDecompressionError);
}

} // namespace
