/*
 * Decodes UTF-8 one character at a time, folds each by fixed ranges and either encodes the result
 * again or compares it. A byte that fits no sequence travels as 0xDC00 plus its value, so
 * AppendChar can give back the very same byte.
 */
#include "persistence/TextCase.h"

#include <cstdint>

namespace {

char32_t LowerChar(char32_t c)
{
  if (c >= U'A' && c <= U'Z')
    return c + 32;
  // 0xD7 is the multiplication sign, which sits among the capitals and has no lower case.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
    return c + 32;
  if (c >= 0x410 && c <= 0x42F) // А..Я
    return c + 32;
  if (c >= 0x400 && c <= 0x40F) // Ѐ..Џ (Ё, Ђ, Є, І, Ї, Ў, ...)
    return c + 80;
  if (c == 0x490) // Ґ
    return 0x491;
  return c;
}

// Decodes one character at I; malformed bytes stand for themselves.
char32_t NextChar(std::string_view s, size_t& i)
{
  auto b = static_cast<std::uint8_t>(s[i]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (b >= 0x80 && b < 0xC0)
    extra = 0;
  // A sequence cut off by the end of the text counts as a lone lead byte, so the loop below stays
  // inside s.
  if (extra == 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return b >= 0x80 ? 0xDC00 + b : b; // a lone byte, kept apart from real characters
  }
  // The mask keeps the payload of the lead byte: for 0xD0 0x90 it is 0x1F, leaving 0x10, and the
  // second byte adds 0x10 below it, giving 0x410.
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto n = static_cast<std::uint8_t>(s[i + k]);
    if ((n & 0xC0) != 0x80) {
      ++i;
      return 0xDC00 + b;
    }
    c = (c << 6) | (n & 0x3F);
  }
  i += extra + 1;
  return c;
}

void AppendChar(std::string& out, char32_t c)
{
  if (c >= 0xDC80 && c <= 0xDCFF) {
    out += static_cast<char>(c - 0xDC00);
  } else if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

} // namespace

std::string LowerCaseUtf8(std::string_view Text)
{
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size();)
    AppendChar(out, LowerChar(NextChar(Text, i)));
  return out;
}

bool SameTextUtf8(std::string_view A, std::string_view B)
{
  size_t i = 0, j = 0;
  while (i < A.size() && j < B.size())
    if (LowerChar(NextChar(A, i)) != LowerChar(NextChar(B, j)))
      return false;
  // Unequal ends mean that one text is a prefix of the other.
  return i == A.size() && j == B.size();
}
