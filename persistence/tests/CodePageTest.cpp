/*
 * Checks the conversion between UTF-8 and the two Cyrillic code pages against known bytes and by
 * round trips. A character the code page lacks costs one question mark, malformed UTF-8 one for
 * each bad byte. Text made from code page bytes has to convert back without loss, undefined bytes
 * included.
 */
#include "persistence/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, CyrillicRoundTripsThroughBothCodePages)
{
  const std::string text = "Ящик Ёлка abc";
  EXPECT_EQ(Utf8ToCodePage(text, CodePageAnsi), "\xDF\xF9\xE8\xEA \xA8\xEB\xEA\xE0 abc");
  EXPECT_EQ(Utf8ToCodePage(text, CodePageOem), "\x9F\xE9\xA8\xAA \xF0\xAB\xAA\xA0 abc");
  EXPECT_EQ(CodePageToUtf8(Utf8ToCodePage(text, CodePageAnsi), CodePageAnsi), text);
  EXPECT_EQ(CodePageToUtf8(Utf8ToCodePage(text, CodePageOem), CodePageOem), text);
}

TEST(CodePage, WhatTheCodePageLacksBecomesAQuestionMark)
{
  EXPECT_EQ(Utf8ToCodePage("a€漢b", CodePageOem), "a??b");
  // 0xC3 opens a two-byte sequence, but z can't continue it, so z is kept.
  EXPECT_EQ(Utf8ToCodePage("a\xFF\xC3z", CodePageAnsi), "a??z") << "malformed UTF-8, byte by byte";
  EXPECT_EQ(Utf8ToCodePage("end\xD0", CodePageAnsi), "end?") << "a sequence cut at the end";
}

TEST(CodePage, EveryByteSurvivesATripThroughText)
{
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  EXPECT_EQ(CodePageToUtf8("a\x98z", CodePageAnsi), "a\xC2\x98z") << "the undefined byte of 1251";
  EXPECT_EQ(Utf8ToCodePage(CodePageToUtf8(all, CodePageAnsi), CodePageAnsi), all);
  EXPECT_EQ(Utf8ToCodePage(CodePageToUtf8(all, CodePageOem), CodePageOem), all);
  EXPECT_EQ(Utf8ToCodePage("\xC2\x81", CodePageOem), "?") << "a control that stands for no undefined byte";
}

TEST(CodePage, LongTextConvertsWhole)
{
  std::string text(5000, 'x');
  text += "Ж";
  EXPECT_EQ(Utf8ToCodePage(text, CodePageOem).size(), 5001u);
  // Each of these Cyrillic letters takes two bytes in UTF-8, so 3000 become 6000.
  EXPECT_EQ(CodePageToUtf8(std::string(3000, '\x86'), CodePageOem).size(), 6000u);
}

} // namespace
