/*
 * Converts furniture lists between material strings, rows of name and article, and text files with
 * one item per line. Reading decodes the bytes, cuts them into lines and parses each into a row;
 * writing goes the other way and replaces the file. Rows without a name are dropped when a list or
 * a file is made from them, and file failures surface as EFurnListError. No state is kept between
 * calls.
 */
#include "fastenerlib/FurnListFile.h"

#include "persistence/CodePage.h"
#include "persistence/ReplaceFile.h"
#include "services/Localization.h"
#include "services/Utf8.h"
#include "settings/MaterialName.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

TFurnListRow RowOf(const std::string& Material)
{
  return {ExtractMaterialName(Material), ExtractMaterialArticle(Material)};
}

bool IsValidUtf8(std::string_view Text)
{
  size_t pos = 0;
  while (pos < Text.size()) {
    const size_t start = pos;
    const char32_t cp = NextCodePoint(Text, pos);
    // A genuine U+FFFD takes three bytes; a malformed byte reads as one.
    if (cp == 0xFFFD && pos - start != 3)
      return false;
  }
  return true;
}

std::string DecodeUtf16(std::string_view Bytes, bool BigEndian)
{
  std::u16string units;
  units.reserve(Bytes.size() / 2);
  // An odd last byte is dropped. The bytes 1F 04 give 0x041F in little-endian order, and 04 1F
  // give the same in big-endian.
  for (size_t i = 0; i + 1 < Bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(Bytes[i]);
    const auto b1 = static_cast<unsigned char>(Bytes[i + 1]);
    units.push_back(static_cast<char16_t>(BigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0));
  }
  return Utf16ToUtf8(units);
}

std::string DecodeText(const std::string& Bytes)
{
  std::string_view b(Bytes);
  // The order matters: the UTF-16 marks are not valid UTF-8, so they are tested before it, and the
  // ANSI code page comes last as the guess for whatever is left. Plain ASCII already passes as
  // UTF-8.
  if (b.starts_with("\xEF\xBB\xBF"))
    return std::string(b.substr(3));
  if (b.starts_with("\xFF\xFE"))
    return DecodeUtf16(b.substr(2), false);
  if (b.starts_with("\xFE\xFF"))
    return DecodeUtf16(b.substr(2), true);
  if (IsValidUtf8(b))
    return Bytes;
  return CodePageToUtf8(b, CodePageAnsi);
}

} // namespace

std::vector<TFurnListRow> FurnListRows(const std::vector<std::string>& List)
{
  std::vector<TFurnListRow> rows;
  rows.reserve(List.size() + 1);
  for (const std::string& item : List)
    rows.push_back(RowOf(item));
  // An empty list still gives one blank row; FurnListFromRows drops it again.
  if (rows.empty())
    rows.emplace_back();
  return rows;
}

std::vector<std::string> FurnListFromRows(const std::vector<TFurnListRow>& Rows)
{
  std::vector<std::string> list;
  for (const TFurnListRow& row : Rows)
    if (!row.Name.empty())
      list.push_back(MakeMaterialName(row.Name, row.Article));
  return list;
}

std::vector<TFurnListRow> ReadFurnListFile(const std::string& FileName)
{
  std::ifstream in(FileName, std::ios::binary);
  if (!in)
    throw EFurnListError(TranslateFmt("Не удалось открыть файл %s", FileName));
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad())
    throw EFurnListError(TranslateFmt("Не удалось открыть файл %s", FileName));
  const std::string text = DecodeText(bytes);
  std::vector<TFurnListRow> rows;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    // A last line without a terminator ends at size(); start then becomes size() + 1 and the loop
    // stops.
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(start, end - start);
    // A CR LF pair ends one line, as does a CR or an LF alone.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    if (line.find_first_not_of(" \t") == std::string::npos)
      continue;
    TFurnListRow row = RowOf(ParseMaterialDisplayName(line));
    if (!row.Name.empty())
      rows.push_back(std::move(row));
  }
  return rows;
}

void WriteFurnListFile(const std::string& FileName, const std::vector<TFurnListRow>& Rows)
{
  std::string text;
  // Stricter than FurnListFromRows: a row lacking either its name or its article is not written.
  // No byte order mark is put in front, so reading the file back relies on the UTF-8 check in
  // DecodeText.
  for (const TFurnListRow& row : Rows)
    if (!row.Name.empty() && !row.Article.empty())
      text += MaterialDisplayName(MakeMaterialName(row.Name, row.Article)) + "\n";
  const int error = WriteFileReplacing(FileName, [&](std::FILE* File) {
    return text.empty() || std::fwrite(text.data(), 1, text.size(), File) == text.size();
  });
  if (error != 0)
    throw EFurnListError(
        TranslateFmt("Не удалось записать файл %s: %s", {FileName, std::string(std::strerror(error))}));
}
