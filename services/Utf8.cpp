#include "services/Utf8.h"

#include <cstdint>

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsSurrogate(char32_t cp)
{
  return cp >= 0xD800 && cp <= 0xDFFF;
}

// Decodes the code point at text[pos]; returns its length, or 1 with U+FFFD for a byte
// that starts no valid sequence. Encoded surrogates are taken only when Surrogates is
// set, so that lone surrogates of stored UTF-16 survive the trip through UTF-8.
size_t Decode(std::string_view text, size_t pos, bool surrogates, char32_t& cp)
{
  const auto lead = static_cast<uint8_t>(text[pos]);
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  size_t length = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
    minimum = 0x10000;
  }
  if (length == 0 || pos + length > text.size()) {
    cp = Replacement;
    return 1;
  }
  for (size_t i = 1; i < length; ++i) {
    const auto c = static_cast<uint8_t>(text[pos + i]);
    if ((c & 0xC0) != 0x80) {
      cp = Replacement;
      return 1;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (!surrogates && IsSurrogate(cp))) {
    cp = Replacement;
    return 1;
  }
  return length;
}

// The UTF-8 form of any value up to U+10FFFF, surrogates included.
void AppendEncoded(std::string& out, char32_t cp)
{
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

} // namespace

char32_t NextCodePoint(std::string_view text, size_t& pos)
{
  char32_t cp;
  pos += Decode(text, pos, false, cp);
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
  AppendEncoded(out, cp > 0x10FFFF || IsSurrogate(cp) ? Replacement : cp);
}

size_t CodePointCount(std::string_view text)
{
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); ++count)
    NextCodePoint(text, pos);
  return count;
}

std::u16string Utf8ToUtf16(std::string_view Text)
{
  std::u16string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size();) {
    char32_t cp;
    i += Decode(Text, i, true, cp);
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
    i += Decode(Text, i, true, cp);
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
      AppendEncoded(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(Text[i + 1]) - 0xDC00));
      ++i;
    } else {
      AppendEncoded(out, u);
    }
  }
  return out;
}
