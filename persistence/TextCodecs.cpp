#include "persistence/TextCodecs.h"

#include "persistence/CodePage.h"

#include <cstdint>

namespace {

// Decodes one code point at Text[i]; returns its length and the code point, or length 1
// and U+FFFD for a byte that starts no valid sequence. Surrogates (ED A0..BF xx) are
// accepted so that lone surrogates survive.
size_t DecodeUtf8(std::string_view Text, size_t i, char32_t& Cp)
{
  const auto b = [&](size_t k) { return static_cast<uint8_t>(Text[k]); };
  const uint8_t c = b(i);
  const size_t n = Text.size();
  if (c < 0x80) {
    Cp = c;
    return 1;
  }
  const auto cont = [&](size_t k) { return k < n && (b(k) & 0xC0) == 0x80; };
  if (c >= 0xC2 && c <= 0xDF && cont(i + 1)) {
    Cp = char32_t(c & 0x1F) << 6 | (b(i + 1) & 0x3F);
    return 2;
  }
  if (c >= 0xE0 && c <= 0xEF && cont(i + 1) && cont(i + 2)) {
    const char32_t v = char32_t(c & 0x0F) << 12 | char32_t(b(i + 1) & 0x3F) << 6 | (b(i + 2) & 0x3F);
    if (v >= 0x800) {
      Cp = v;
      return 3;
    }
  }
  if (c >= 0xF0 && c <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
    const char32_t v = char32_t(c & 0x07) << 18 | char32_t(b(i + 1) & 0x3F) << 12 | char32_t(b(i + 2) & 0x3F) << 6 |
                       (b(i + 3) & 0x3F);
    if (v >= 0x10000 && v <= 0x10FFFF) {
      Cp = v;
      return 4;
    }
  }
  Cp = 0xFFFD;
  return 1;
}

void AppendUtf8(std::string& Out, char32_t Cp)
{
  if (Cp < 0x80) {
    Out += static_cast<char>(Cp);
  } else if (Cp < 0x800) {
    Out += static_cast<char>(0xC0 | (Cp >> 6));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else if (Cp < 0x10000) {
    Out += static_cast<char>(0xE0 | (Cp >> 12));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Cp >> 18));
    Out += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  }
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view Text)
{
  std::u16string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size();) {
    char32_t cp;
    i += DecodeUtf8(Text, i, cp);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

size_t Utf16Length(std::string_view Text)
{
  size_t count = 0;
  for (size_t i = 0; i < Text.size();) {
    char32_t cp;
    i += DecodeUtf8(Text, i, cp);
    count += cp >= 0x10000 ? 2 : 1;
  }
  return count;
}

std::string Utf16ToUtf8(std::u16string_view Text)
{
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    const char16_t u = Text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(Text[i + 1]) - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::string AnsiToUtf8(std::string_view Bytes) { return CodePageToUtf8(Bytes, CodePageAnsi); }

std::string Utf8ToAnsi(std::string_view Text) { return Utf8ToCodePage(Text, CodePageAnsi); }
