// The byte order and colour forms of the platform layer, which every stored format uses.
#include "platform/Color.h"
#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

TEST(LittleEndian, IntegersAreStoredLowByteFirst)
{
  uint8_t b[8] = {};
  // -2 is 0xFFFFFFFE, so FE comes first. The same four bytes read as unsigned give 0xFFFFFFFE.
  PutLE(b, int32_t{-2});
  EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(GetLE<int32_t>(b), -2);
  EXPECT_EQ(GetLE<uint32_t>(b), 0xFFFFFFFEu);
  PutLE(b, uint16_t{0x1234});
  EXPECT_EQ(b[0], 0x34);
  EXPECT_EQ(b[1], 0x12);
  EXPECT_EQ(GetLE<char16_t>(b), u'\x1234');
  EXPECT_EQ(GetLE<int16_t>(b), 0x1234);
  // The smallest value has only its top bit set, which lands in the last byte.
  PutLE(b, std::numeric_limits<int64_t>::min());
  EXPECT_EQ(b[7], 0x80);
  EXPECT_EQ(b[0], 0x00);
  EXPECT_EQ(GetLE<int64_t>(b), std::numeric_limits<int64_t>::min());
  // "J" is 0x4A and comes first, so it ends up as the lowest byte of the number.
  const char text[] = "JQ85";
  EXPECT_EQ(GetLE<uint32_t>(text), 0x3538514Au);
  // GetLE has to stay usable in constant expressions, also on a string literal.
  static_assert(GetLE<uint32_t>("JQ85") == 0x3538514Au);
}

TEST(LittleEndian, FloatsTravelAsTheBitsOfTheirIeeeForm)
{
  uint8_t b[8] = {};
  // 1.0 has the bits 0x3FF0000000000000, stored from the low end.
  PutLE(b, 1.0);
  EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]}),
            (std::vector<int>{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
  EXPECT_EQ(GetLE<double>(b), 1.0);
  // As a float, -0.1 has the bits 0xBDCCCCCD.
  PutLE(b, -0.1f);
  EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{0xCD, 0xCC, 0xCC, 0xBD}));
  EXPECT_EQ(GetLE<float>(b), -0.1f);
}

TEST(Color, ChannelsSitRedLowBlueHigh)
{
  // Red is the lowest byte, so the hexadecimal number reads blue, green, red.
  EXPECT_EQ(RgbColor(0x12, 0x34, 0x56), 0x563412);
  EXPECT_EQ(RgbColor(255, 255, 255), 0xFFFFFF);
  constexpr TColor c = 0x00C08040;
  EXPECT_EQ(RedOf(c), 0x40);
  EXPECT_EQ(GreenOf(c), 0x80);
  EXPECT_EQ(BlueOf(c), 0xC0);
  // Split into channels, ColorNotSet looks like full red and blue, so it has to be recognised
  // before the split.
  EXPECT_EQ(RedOf(ColorNotSet), 0xFF);
  EXPECT_EQ(BlueOf(ColorNotSet), 0xFF);
}
