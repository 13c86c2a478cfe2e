#include "persistence/TextCodecs.h"

#include <array>
#include <cstdint>
#include <unordered_map>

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

// Characters of the bytes $80..$FF of code page 1251.
constexpr std::array<char16_t, 128> Cp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

const std::unordered_map<char32_t, uint8_t>& Cp1251Reverse()
{
  static const std::unordered_map<char32_t, uint8_t> map = [] {
    std::unordered_map<char32_t, uint8_t> m;
    for (size_t i = 0; i < Cp1251High.size(); ++i)
      m.emplace(Cp1251High[i], static_cast<uint8_t>(0x80 + i));
    return m;
  }();
  return map;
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

std::string AnsiToUtf8(std::string_view Bytes)
{
  std::string out;
  out.reserve(Bytes.size());
  for (const char ch : Bytes) {
    const auto b = static_cast<uint8_t>(ch);
    if (b < 0x80)
      out += ch;
    else
      AppendUtf8(out, Cp1251High[b - 0x80]);
  }
  return out;
}

std::string Utf8ToAnsi(std::string_view Text)
{
  const auto& reverse = Cp1251Reverse();
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size();) {
    char32_t cp;
    i += DecodeUtf8(Text, i, cp);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else {
      const auto it = reverse.find(cp);
      out += it != reverse.end() ? static_cast<char>(it->second) : '?';
    }
  }
  return out;
}
