/*
 * Turns settings values into the text of child elements and back. Writers format a value and hand
 * the text to SetText, which replaces the content of the named child. Readers fetch the child's
 * text, and those for numbers and bytes pass it to a parser that reports failure by returning
 * false, upon which the reader falls back to the default or to an empty buffer. The parsers and
 * formatters keep no state and can be used without any XML.
 */
#include "settings/SettingsValues.h"

#include <QString>

#include <charconv>
#include <cstdio>

namespace {

bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimBlanks(std::string_view text)
{
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

// An empty value still leaves the child element in place, so it reads as present but empty, not as
// absent.
void SetText(pugi::xml_node node, const char* name, std::string_view value)
{
  pugi::xml_node child = FindOrCreateChild(node, name);
  // Replace the whole content so that a value never keeps stale children.
  while (pugi::xml_node c = child.first_child())
    child.remove_child(c);
  // The copy supplies the terminating null that set_value needs and a string_view does not
  // promise.
  if (!value.empty())
    child.append_child(pugi::node_pcdata).set_value(std::string(value).c_str());
}

constexpr char Base64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c)
{
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}

} // namespace

bool ReadSettingBool(const pugi::xml_node& Node, const char* Name, bool Default)
{
  const char* text = XmlChildText(Node, Name);
  if (!text)
    return Default;
  // Only the first character counts, so "Yes" and "true" are true. An empty text or one with a
  // leading blank gives the default.
  switch (*text) {
  case 'T': case 't': case 'Y': case 'y':
    return true;
  case 'F': case 'f': case 'N': case 'n':
    return false;
  default:
    return Default;
  }
}

// The sign is taken before the base prefix, so "-$10" is -16. A lone "$" leaves nothing to read
// and fails, and a lone "0x" is tried as decimal and fails at the "x". Value changes only on
// success.
bool ParseSettingInt(std::string_view Text, int64_t& Value)
{
  Text = TrimBlanks(Text);
  bool negative = false;
  if (!Text.empty() && (Text.front() == '-' || Text.front() == '+')) {
    negative = Text.front() == '-';
    Text.remove_prefix(1);
  }
  int base = 10;
  if (!Text.empty() && Text.front() == '$') {
    base = 16;
    Text.remove_prefix(1);
  } else if (Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X')) {
    base = 16;
    Text.remove_prefix(2);
  }
  if (Text.empty())
    return false;
  uint64_t magnitude = 0;
  // An unsigned target accepts no sign, so "--5" fails here. Comparing end with the end of the
  // text rejects trailing characters, as in "12px".
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), magnitude, base);
  if (error != std::errc() || end != Text.data() + Text.size())
    return false;
  // "$80000000" gives -2147483648, while "$100000000" needs more than 32 bits and stays
  // 4294967296. An explicit minus skips this branch, so "-$FFFFFFFF" is -4294967295.
  if (base == 16 && !negative && magnitude <= 0xFFFFFFFFu) {
    // Hexadecimal texts are 32-bit patterns: "$FFFFFFFF" is -1.
    Value = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
    return true;
  }
  if (negative) {
    // The lowest int64_t has a magnitude one above INT64_MAX. Negating in unsigned arithmetic
    // reaches it without signed overflow.
    if (magnitude > uint64_t(INT64_MAX) + 1)
      return false;
    Value = static_cast<int64_t>(0 - magnitude);
  } else {
    if (magnitude > uint64_t(INT64_MAX))
      return false;
    Value = static_cast<int64_t>(magnitude);
  }
  return true;
}

int64_t ReadSettingInt(const pugi::xml_node& Node, const char* Name, int64_t Default, int64_t Min, int64_t Max)
{
  const char* text = XmlChildText(Node, Name);
  int64_t value = 0;
  // A number out of range is replaced, not clamped: 300 read with limits 0 and 255 gives Default.
  if (!text || !ParseSettingInt(text, value) || value < Min || value > Max)
    return Default;
  return value;
}

bool ParseSettingFloat(std::string_view Text, double& Value)
{
  // Works on a copy because commas are rewritten: "1,5" reads as 1.5, but "1,000.5" turns into
  // "1.000.5" and fails at the second point.
  std::string text(TrimBlanks(Text));
  if (text.empty())
    return false;
  for (char& c : text)
    if (c == ',')
      c = '.';
  const char* begin = text.data();
  // from_chars does not accept a leading plus.
  if (*begin == '+')
    ++begin;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), Value);
  return error == std::errc() && end == text.data() + text.size();
}

double ReadSettingFloat(const pugi::xml_node& Node, const char* Name, double Default)
{
  const char* text = XmlChildText(Node, Name);
  double value = 0;
  if (!text || !ParseSettingFloat(text, value))
    return Default;
  return value;
}

std::string ReadSettingString(const pugi::xml_node& Node, const char* Name, const std::string& Default)
{
  return XmlRead(Node, Name, Default);
}

TStringList ReadSettingLines(const pugi::xml_node& Node, const char* Name)
{
  const char* text = XmlChildText(Node, Name);
  return text ? SplitLines(text) : TStringList{};
}

std::vector<uint8_t> ReadSettingBytes(const pugi::xml_node& Node, const char* Name)
{
  std::vector<uint8_t> bytes;
  const char* text = XmlChildText(Node, Name);
  // A failed decoding keeps the bytes read before the bad character, so they are dropped here.
  if (!text || !DecodeBase64(text, bytes))
    bytes.clear();
  return bytes;
}

void WriteSettingBool(pugi::xml_node Node, const char* Name, bool Value)
{
  SetText(Node, Name, Value ? "Y" : "N");
}

void WriteSettingInt(pugi::xml_node Node, const char* Name, int64_t Value)
{
  SetText(Node, Name, std::to_string(Value));
}

void WriteSettingHexColor(pugi::xml_node Node, const char* Name, TColor Value)
{
  char text[16];
  // The cast prints negative colours as their bit pattern: -1 becomes "$FFFFFFFF", which
  // ParseSettingInt turns back into -1.
  std::snprintf(text, sizeof text, "$%08X", static_cast<uint32_t>(Value));
  SetText(Node, Name, text);
}

std::string SettingFloatText(double Value)
{
  char text[64];
  // to_chars ignores the locale, so the decimal mark is always a point. Eight significant digits
  // turn 1234567.891 into "1234567.9".
  const auto [end, error] = std::to_chars(text, text + sizeof text, Value, std::chars_format::general, 8);
  if (error != std::errc())
    return "0";
  return std::string(text, end);
}

void WriteSettingFloat(pugi::xml_node Node, const char* Name, double Value)
{
  SetText(Node, Name, SettingFloatText(Value));
}

void WriteSettingString(pugi::xml_node Node, const char* Name, std::string_view Value)
{
  SetText(Node, Name, Value);
}

std::string JoinLines(const TStringList& Lines)
{
  std::string text;
  for (const std::string& line : Lines) {
    // The last line gets its ending too, so a list holding one empty line becomes "\r\n" and
    // SplitLines restores it.
    text += line;
    text += "\r\n";
  }
  return text;
}

TStringList SplitLines(std::string_view Text)
{
  TStringList lines;
  size_t start = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '\r' || Text[i] == '\n') {
      lines.emplace_back(Text.substr(start, i - start));
      // CR LF counts as one break, as do a lone CR and a lone LF.
      if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
        ++i;
      start = i + 1;
    }
  }
  // Only text after the last break adds a line, so "a\r\n" and "a" both give one line.
  if (start < Text.size())
    lines.emplace_back(Text.substr(start));
  return lines;
}

void WriteSettingLines(pugi::xml_node Node, const char* Name, const TStringList& Lines)
{
  SetText(Node, Name, JoinLines(Lines));
}

std::string EncodeBase64(const uint8_t* Data, size_t Size)
{
  std::string text;
  text.reserve((Size + 2) / 3 * 4);
  for (size_t i = 0; i < Size; i += 3) {
    const uint32_t b0 = Data[i];
    const uint32_t b1 = i + 1 < Size ? Data[i + 1] : 0;
    const uint32_t b2 = i + 2 < Size ? Data[i + 2] : 0;
    // Missing bytes count as zero and their characters become "=". The single byte 0x4D gives the
    // values 19 and 16, so the text is "TQ==".
    const uint32_t triple = (b0 << 16) | (b1 << 8) | b2;
    text += Base64Chars[(triple >> 18) & 63];
    text += Base64Chars[(triple >> 12) & 63];
    text += i + 1 < Size ? Base64Chars[(triple >> 6) & 63] : '=';
    text += i + 2 < Size ? Base64Chars[triple & 63] : '=';
  }
  return text;
}

bool DecodeBase64(std::string_view Text, std::vector<uint8_t>& Bytes)
{
  Bytes.clear();
  uint32_t buffer = 0;
  int bits = 0;
  bool padding = false;
  for (char c : Text) {
    if (IsBlank(c))
      continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    const int v = Base64Value(c);
    // Nothing but blanks and more "=" may follow the first "=".
    if (v < 0 || padding)
      return false;
    buffer = (buffer << 6) | static_cast<uint32_t>(v);
    bits += 6;
    // Each character adds six bits and a byte leaves once eight are waiting. For "TQ==" the buffer
    // is 1232 with 12 bits; shifting by 4 gives 0x4D, and the last four bits are ignored.
    if (bits >= 8) {
      bits -= 8;
      Bytes.push_back(static_cast<uint8_t>((buffer >> bits) & 0xFF));
    }
  }
  return true;
}

void WriteSettingBytes(pugi::xml_node Node, const char* Name, const uint8_t* Data, size_t Size)
{
  SetText(Node, Name, EncodeBase64(Data, Size));
}

bool SameFileName(std::string_view A, std::string_view B)
{
  // Equal bytes need no conversion. Differing sizes do not settle the matter, since upper and
  // lower case may take different numbers of bytes in UTF-8.
  if (A.size() == B.size() && A == B)
    return true;
  return QString::fromUtf8(A.data(), qsizetype(A.size()))
             .compare(QString::fromUtf8(B.data(), qsizetype(B.size())), Qt::CaseInsensitive) == 0;
}
