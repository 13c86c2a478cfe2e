// Input rules of the numeric edit box.
#include "services/NumEditRules.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(NumEditRules, KeyPressKeepsNumberCharactersOnly)
{
  // Codes 8 and 13 are Backspace and Enter, which have to get through for the box to be usable.
  for (char32_t c : {U'0', U'9', U'-', char32_t(8), char32_t(13)})
    EXPECT_EQ(TNumEditRules::KeyPress(c, '.'), c);
  // Point and comma both turn into the separator passed in, whichever of them was typed.
  EXPECT_EQ(TNumEditRules::KeyPress(',', '.'), U'.');
  EXPECT_EQ(TNumEditRules::KeyPress('.', ','), U',');
  EXPECT_EQ(TNumEditRules::KeyPress(',', ','), U',');
  // Neither an exponent nor a plus sign can be typed, and 0x2212, the typographic minus, is not
  // taken for "-".
  for (char32_t c : {U'a', U'E', U'+', U' ', U'ж', char32_t(0x2212), char32_t(1)})
    EXPECT_FALSE(TNumEditRules::KeyPress(c, '.').has_value());
}

TEST(NumEditRules, RangeTestPassesTextThatIsNoNumber)
{
  EXPECT_TRUE(TNumEditRules::RangeError("0.5", 1, 10));
  EXPECT_TRUE(TNumEditRules::RangeError("11", 1, 10));
  EXPECT_FALSE(TNumEditRules::RangeError("10", 1, 10));
  EXPECT_FALSE(TNumEditRules::RangeError("abc", 1, 10));
  EXPECT_FALSE(TNumEditRules::RangeError("", 1, 10));
  // With a comma as separator "0,5" reads as 0.5, which is below 1, while "0.5" stops being a
  // number and passes like "abc".
  const TDecimalSeparatorScope comma(',');
  EXPECT_TRUE(TNumEditRules::RangeError("0,5", 1, 10));
  EXPECT_FALSE(TNumEditRules::RangeError("0.5", 1, 10)) << "no number under the current settings";
}

TEST(NumEditRules, RangeMessageShowsTheLimits)
{
  EXPECT_EQ(TNumEditRules::RangeMessage(1, 10), "Значение должено быть в интервале от 1 до 10");
  // Limits are shown with at most three decimals here: 2.1234 becomes 2.123.
  EXPECT_EQ(TNumEditRules::RangeMessage(-0.5, 2.1234), "Значение должено быть в интервале от -0.5 до 2.123");
}

TEST(NumEditRules, EmptyTextBecomesZeroOnlyInsideTheRange)
{
  EXPECT_TRUE(TNumEditRules::EmptyBecomesZero("", -5, 5));
  // The limits belong to the range, so 0 to 5 accepts the zero and 1 to 5 does not.
  EXPECT_TRUE(TNumEditRules::EmptyBecomesZero("", 0, 5));
  EXPECT_FALSE(TNumEditRules::EmptyBecomesZero("", 1, 5));
  EXPECT_FALSE(TNumEditRules::EmptyBecomesZero("3", -5, 5));
}

TEST(NumEditRules, DecimalsFollowTheValue)
{
  EXPECT_EQ(TNumEditRules::Decimals(2.5), 1);
  // The count stops at three, although the value has five decimals.
  EXPECT_EQ(TNumEditRules::Decimals(2.12345), 3);
  EXPECT_EQ(TNumEditRules::Decimals(2), 0);
  EXPECT_EQ(TNumEditRules::Decimals(-0.25), 2);
  const TDecimalSeparatorScope comma(',');
  EXPECT_EQ(TNumEditRules::Decimals(2.5), 1);
}

} // namespace
