/*
 * Keeps an INI file in memory as an ordered list of sections, each holding its "name=value" lines,
 * and offers typed access to them. Construction decodes the file to UTF-8 and SetStrings parses
 * it; the typed methods then go through ReadString and WriteString, which locate a line with
 * FindSection and FindKey. Changes stay in memory until UpdateFile encodes the lines from
 * GetStrings and writes the file. FEncoding carries the encoding from load to save. A section's
 * name index must be marked invalid whenever its line positions or the folding rule change.
 */
#include "settings/IniFile.h"

#include "persistence/CodePage.h"
#include "persistence/ReplaceFile.h"
#include "persistence/TextCodecs.h"
#include "services/NumberText.h"
#include "services/TextUtils.h"
#include "settings/SettingsValues.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr size_t npos = std::string::npos;

// Joins byte pairs from start onwards into UTF-16 units: 41 00 in little-endian order gives
// 0x0041. An odd last byte is dropped by the loop condition.
std::string DecodeUtf16(const std::string& bytes, size_t start, bool bigEndian)
{
  std::u16string units;
  for (size_t i = start; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0));
  }
  return Utf16ToUtf8(units);
}

std::string EncodeUtf16(const std::string& text, bool bigEndian)
{
  // The byte order mark comes first, so that LoadFile can recognise the encoding on the next load.
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : Utf8ToUtf16(text)) {
    const char hi = static_cast<char>(unit >> 8);
    const char lo = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}

} // namespace

// A line without '=' yields an empty name, so such lines are indexed under the empty string.
std::string IniLineName(const std::string& Line)
{
  const size_t eq = Line.find('=');
  return eq == npos ? std::string() : Line.substr(0, eq);
}

TMvrIniFile::TMvrIniFile(std::string FileName) : TMvrIniFile(std::move(FileName), std::nullopt) {}

// Encoding applies to a file without a byte order mark and to one that does not exist yet; a mark
// found in the file overrides it.
TMvrIniFile::TMvrIniFile(std::string FileName, std::optional<TIniEncoding> Encoding)
    : FFileName(std::move(FileName)), FEncoding(Encoding)
{
  LoadFile();
}

void TMvrIniFile::LoadFile()
{
  std::error_code error;
  // With no file to read, the object starts without sections and FEncoding keeps what the
  // constructor was given.
  if (FFileName.empty() || !std::filesystem::is_regular_file(FFileName, error))
    return;
  std::ifstream in(FFileName, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text;
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    FEncoding = TIniEncoding::UTF8;
    text = bytes.substr(3);
  } else if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) {
    FEncoding = TIniEncoding::UTF16LE;
    text = DecodeUtf16(bytes, 2, false);
  } else if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFE\xFF") == 0) {
    FEncoding = TIniEncoding::UTF16BE;
    text = DecodeUtf16(bytes, 2, true);
  } else {
    // No mark was found, so the caller's encoding decides, or Ansi if none was given. Decoding
    // starts at byte 0 because there is no mark to skip.
    if (!FEncoding)
      FEncoding = TIniEncoding::Ansi;
    switch (*FEncoding) {
    case TIniEncoding::Ansi:
      text = CodePageToUtf8(bytes, CodePageAnsi);
      break;
    case TIniEncoding::UTF8:
      text = bytes;
      break;
    case TIniEncoding::UTF16LE:
      text = DecodeUtf16(bytes, 0, false);
      break;
    case TIniEncoding::UTF16BE:
      text = DecodeUtf16(bytes, 0, true);
      break;
    }
  }
  SetStrings(SplitLines(text));
}

// Both sides of every name comparison pass through here, so section and key names follow the same
// case rule.
std::string TMvrIniFile::Fold(const std::string& Text) const
{
  if (FCaseSensitive)
    return Text;
  return QString::fromStdString(Text).toCaseFolded().toStdString();
}

// Searches in file order, so of several sections with the same name only the first is reached. The
// pointer refers into FSections and must not be kept across an insertion or removal there.
const TMvrIniFile::TSection* TMvrIniFile::FindSection(const std::string& Name) const
{
  const std::string key = Fold(Name);
  for (const TSection& section : FSections)
    if (Fold(section.Name) == key)
      return &section;
  return nullptr;
}

TMvrIniFile::TSection* TMvrIniFile::FindSection(const std::string& Name)
{
  return const_cast<TSection*>(static_cast<const TMvrIniFile*>(this)->FindSection(Name));
}

// Returns the line number of Ident or npos, rebuilding the index first if it is stale. Since
// emplace does not replace an entry, the first of several equal names wins. Even a const read may
// therefore modify the section's cached index.
size_t TMvrIniFile::FindKey(const TSection& Section, const std::string& Ident) const
{
  if (!Section.IndexValid) {
    Section.Index.clear();
    for (size_t i = 0; i < Section.Lines.size(); ++i)
      Section.Index.emplace(Fold(IniLineName(Section.Lines[i])), i);
    Section.IndexValid = true;
  }
  const auto it = Section.Index.find(Fold(Ident));
  return it == Section.Index.end() ? npos : it->second;
}

void TMvrIniFile::SetCaseSensitive(bool Value)
{
  if (Value == FCaseSensitive)
    return;
  // The index keys were folded under the old rule, so each section has to rebuild them before its
  // next lookup.
  FCaseSensitive = Value;
  for (TSection& section : FSections)
    section.IndexValid = false;
}

void TMvrIniFile::Clear()
{
  FSections.clear();
}

std::string TMvrIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                    const std::string& Default) const
{
  const TSection* section = FindSection(Section);
  if (!section)
    return Default;
  const size_t line = FindKey(*section, Ident);
  if (line == npos)
    return Default;
  const std::string& text = section->Lines[line];
  // Everything after the first '=' is returned untrimmed: "a=b=c" gives "b=c". For a line without
  // '=', npos + 1 wraps to 0 and the whole line is returned.
  return text.substr(text.find('=') + 1);
}

void TMvrIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
  TSection* section = FindSection(Section);
  if (!section) {
    FSections.push_back(TSection{Section, {}, {}, false});
    // Taken after push_back, which may have moved the sections.
    section = &FSections.back();
  }
  const std::string line = Ident + "=" + Value;
  // With FDisableCheck set the lookup is skipped and the line is appended even if the name exists;
  // ReadString still finds the earlier line.
  const size_t existing = FDisableCheck ? npos : FindKey(*section, Ident);
  if (existing != npos) {
    section->Lines[existing] = line;
    return;
  }
  section->Lines.push_back(line);
  if (section->IndexValid)
    section->Index.emplace(Fold(Ident), section->Lines.size() - 1); // keeps an earlier first line
}

// Accepts an optional sign, then decimal digits or hexadecimal after "0x" or "$": "-$10" gives
// -16. Missing, malformed or out-of-range text gives Default.
int TMvrIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) const
{
  std::string text = Trim(ReadString(Section, Ident, ""));
  int base = 10;
  size_t start = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    start = 1;
  }
  if (text.compare(start, 2, "0x") == 0 || text.compare(start, 2, "0X") == 0) {
    base = 16;
    start += 2;
  } else if (text.compare(start, 1, "$") == 0) {
    base = 16;
    start += 1;
  }
  // Covers an empty value as well as a bare sign or prefix such as "-" or "0x".
  if (start >= text.size())
    return Default;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str() + start, &end, base);
  // The limit is one above INT32_MAX so that the digits of -2147483648 pass; the range check after
  // the sign is applied rejects the positive 2147483648.
  if (errno != 0 || *end != '\0' || end == text.c_str() + start || value > 2147483648LL)
    return Default;
  const long long signedValue = negative ? -value : value;
  if (signedValue < INT32_MIN || signedValue > INT32_MAX)
    return Default;
  return static_cast<int>(signedValue);
}

void TMvrIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value)
{
  WriteString(Section, Ident, std::to_string(Value));
}

// Any nonzero integer counts as true. Words such as "true" are not numbers and give Default.
bool TMvrIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const
{
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TMvrIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value)
{
  WriteString(Section, Ident, Value ? "1" : "0");
}

double TMvrIniFile::ReadFloat(const std::string& Section, const std::string& Name, double Default) const
{
  std::string text = ReadString(Section, Name, "");
  if (text.empty())
    return Default;
  // Either mark is accepted whatever the current locale: the first comma, or else the first point,
  // becomes the separator TextToFloat is given.
  size_t mark = text.find(',');
  if (mark == npos)
    mark = text.find('.');
  if (mark != npos)
    text[mark] = FormatSettings().DecimalSeparator;
  return TextToFloat(text);
}

void TMvrIniFile::WriteFloat(const std::string& Section, const std::string& Name, double Value)
{
  WriteString(Section, Name, FloatToText(Value));
}

bool TMvrIniFile::ValueExists(const std::string& Section, const std::string& Ident) const
{
  const TSection* section = FindSection(Section);
  return section && FindKey(*section, Ident) != npos;
}

// Names come in line order, with repeats kept and an empty name for each line without '='.
std::vector<std::string> TMvrIniFile::ReadSection(const std::string& Section) const
{
  std::vector<std::string> names;
  if (const TSection* section = FindSection(Section))
    for (const std::string& line : section->Lines)
      names.push_back(IniLineName(line));
  return names;
}

std::vector<std::string> TMvrIniFile::ReadSections() const
{
  std::vector<std::string> names;
  for (const TSection& section : FSections)
    names.push_back(section.Name);
  return names;
}

std::vector<std::string> TMvrIniFile::ReadSectionValues(const std::string& Section) const
{
  const TSection* section = FindSection(Section);
  return section ? section->Lines : std::vector<std::string>{};
}

void TMvrIniFile::EraseSection(const std::string& Section)
{
  // The pointer's distance from the start of the vector is the index of the section to erase.
  if (const TSection* section = FindSection(Section))
    FSections.erase(FSections.begin() + (section - FSections.data()));
}

void TMvrIniFile::DeleteKey(const std::string& Section, const std::string& Ident)
{
  TSection* section = FindSection(Section);
  if (!section)
    return;
  const size_t line = FindKey(*section, Ident);
  if (line == npos)
    return;
  section->Lines.erase(section->Lines.begin() + std::ptrdiff_t(line));
  // Lines after the erased one moved up by one, so the stored positions no longer fit.
  section->IndexValid = false;
}

// The empty line closing each section is only a separator; SetStrings skips it when the text is
// read again.
std::vector<std::string> TMvrIniFile::GetStrings() const
{
  std::vector<std::string> list;
  for (const TSection& section : FSections) {
    list.push_back("[" + section.Name + "]");
    list.insert(list.end(), section.Lines.begin(), section.Lines.end());
    list.emplace_back();
  }
  return list;
}

// Replaces the whole content. Comments, empty lines and lines before the first header are not
// stored, so a later UpdateFile writes the file without them.
void TMvrIniFile::SetStrings(const std::vector<std::string>& List)
{
  Clear();
  TSection* current = nullptr;
  for (const std::string& line : List) {
    // Only the first column counts: a line starting with a blank is never a
    // comment or a section header.
    if (line.empty() || line[0] == ';')
      continue;
    if (line[0] == '[' && line.back() == ']' && line.size() >= 2) {
      FSections.push_back(TSection{Trim(std::string_view(line).substr(1, line.size() - 2)), {}, {}, false});
      // Renewed after every push_back, since growth of FSections may invalidate the earlier
      // pointer.
      current = &FSections.back();
      continue;
    }
    if (!current)
      continue;
    // Only the name is trimmed, so that lookups match: "Width = 5" is stored as "Width= 5", with
    // the blank kept in the value.
    const size_t eq = line.find('=');
    if (eq == npos)
      current->Lines.push_back(line);
    else
      current->Lines.push_back(Trim(std::string_view(line).substr(0, eq)) + line.substr(eq));
  }
}

void TMvrIniFile::UpdateFile()
{
  std::string text;
  for (const std::string& line : GetStrings()) {
    text += line;
    text += "\r\n";
  }
  std::string bytes;
  // Without a loaded file or a chosen encoding, Ansi is used. That case writes no mark, while the
  // other three do.
  switch (FEncoding.value_or(TIniEncoding::Ansi)) {
  case TIniEncoding::Ansi:
    bytes = Utf8ToCodePage(text, CodePageAnsi);
    break;
  case TIniEncoding::UTF8:
    bytes = "\xEF\xBB\xBF" + text;
    break;
  case TIniEncoding::UTF16LE:
    bytes = EncodeUtf16(text, false);
    break;
  case TIniEncoding::UTF16BE:
    bytes = EncodeUtf16(text, true);
    break;
  }
  // A short write makes the callback return false; any nonzero result is raised as EWriteError,
  // and the sections in memory stay as they were.
  const int error = WriteFileReplacing(FFileName, [&](std::FILE* file) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  });
  if (error != 0)
    throw EWriteError("Cannot write file " + FFileName + ": " + std::strerror(error));
}
