/*
 * Reads a text file into UTF-8 lines and writes lines back, so that encodings matter only at these
 * two ends. Reading takes the whole file in binary, decodes it once and then cuts it at line
 * feeds. Both public writers go through WriteLines and differ only in whether each line is recoded
 * to the single-byte page. A failure to open, read or replace the file leaves as ETextFileError
 * with a message from FileError.
 */
#include "draftcmds/texts/TextFiles.h"

#include "persistence/ReplaceFile.h"
#include "persistence/TextCodecs.h"
#include "services/Localization.h"
#include "services/Utf8.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

std::string Reason(int Error)
{
  return std::strerror(Error);
}

std::string FileError(const char* What, const std::string& FileName, int Error)
{
  return TranslateText(What) + " \"" + FileName + "\": " + Reason(Error);
}

bool ValidUtf8(std::string_view S)
{
  size_t pos = 0;
  while (pos < S.size()) {
    const size_t at = pos;
    const char32_t c = NextCodePoint(S, pos);
    // U+FFFD stands for bytes that do not decode, so a real U+FFFD in the text, the three bytes EF
    // BF BD, has to be told apart from an error.
    if (c == 0xFFFD && !(pos - at == 3 && S.substr(at, 3) == "\xEF\xBF\xBD"))
      return false;
  }
  return true;
}

std::string Utf16Text(std::string_view Bytes, bool BigEndian)
{
  std::u16string u;
  u.reserve(Bytes.size() / 2);
  // The bytes 41 04 give U+0441 in little-endian order and U+4104 in big-endian; an odd last byte
  // is dropped.
  for (size_t i = 0; i + 1 < Bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(Bytes[i]), b = static_cast<unsigned char>(Bytes[i + 1]);
    u.push_back(BigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
  }
  return Utf16ToUtf8(u);
}

} // namespace

std::vector<std::string> ReadTextLines(const std::string& FileName)
{
  std::ifstream in(FileName, std::ios::binary);
  if (!in)
    throw ETextFileError(FileError("Не удалось открыть файл", FileName, errno ? errno : ENOENT));
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad())
    throw ETextFileError(FileError("Не удалось прочитать файл", FileName, errno ? errno : EIO));
  std::string text;
  const std::string_view b(bytes);
  if (b.starts_with("\xEF\xBB\xBF"))
    text = b.substr(3);
  else if (b.starts_with("\xFF\xFE"))
    text = Utf16Text(b.substr(2), false);
  else if (b.starts_with("\xFE\xFF"))
    text = Utf16Text(b.substr(2), true);
  else
    text = ValidUtf8(b) ? bytes : AnsiToUtf8(b);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(start, end - start);
    // One carriage return before the line feed goes, so files with either kind of line break give
    // the same lines.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

namespace {

void WriteLines(const std::string& FileName, const std::vector<std::string>& Lines, bool Ansi)
{
  std::string bytes;
  for (const std::string& l : Lines) {
    bytes += Ansi ? Utf8ToAnsi(l) : l;
    bytes += "\r\n";
  }
  // All bytes are ready before the file is touched. An empty list writes 0 of 0 bytes, which
  // counts as success.
  const int err = WriteFileReplacing(FileName, [&bytes](std::FILE* F) {
    return std::fwrite(bytes.data(), 1, bytes.size(), F) == bytes.size();
  });
  if (err != 0)
    throw ETextFileError(FileError("Не удалось записать файл", FileName, err));
}

} // namespace

void WriteTextLines(const std::string& FileName, const std::vector<std::string>& Lines)
{
  WriteLines(FileName, Lines, true);
}

void WriteUtf8Lines(const std::string& FileName, const std::vector<std::string>& Lines)
{
  WriteLines(FileName, Lines, false);
}
