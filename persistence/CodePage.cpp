#include "persistence/CodePage.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

// Converters are opened once a thread: a table conversion calls this for every field.
class TConverterCache {
public:
  ~TConverterCache()
  {
    for (auto& [key, cd] : FConverters)
      iconv_close(cd);
  }

  iconv_t Get(int CodePage, bool ToUtf8)
  {
    auto key = std::make_pair(CodePage, ToUtf8);
    auto it = FConverters.find(key);
    if (it != FConverters.end())
      return it->second;
    std::string cp = "CP" + std::to_string(CodePage);
    iconv_t cd = ToUtf8 ? iconv_open("UTF-8", cp.c_str()) : iconv_open(cp.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
      throw std::invalid_argument("Code page " + std::to_string(CodePage) + " is not available");
    FConverters.emplace(key, cd);
    return cd;
  }

private:
  std::map<std::pair<int, bool>, iconv_t> FConverters;
};

iconv_t Converter(int CodePage, bool ToUtf8)
{
  thread_local TConverterCache cache;
  return cache.Get(CodePage, ToUtf8);
}

// Length of the UTF-8 sequence that starts with Lead, 1 for a stray byte.
size_t Utf8SequenceLength(unsigned char Lead)
{
  if (Lead >= 0xF0 && Lead < 0xF8)
    return 4;
  if (Lead >= 0xE0)
    return Lead < 0xF0 ? 3 : 1;
  if (Lead >= 0xC0)
    return 2;
  return 1;
}

// UTF-8 of a code point below U+0800.
std::string Utf8Of(unsigned CodePoint)
{
  if (CodePoint < 0x80)
    return std::string(1, static_cast<char>(CodePoint));
  return {static_cast<char>(0xC0 | (CodePoint >> 6)), static_cast<char>(0x80 | (CodePoint & 0x3F))};
}

bool ByteUndefined(int CodePage, unsigned char Byte);

// Runs the converter over Text. What it cannot take is replaced: when decoding, a byte
// the code page leaves undefined becomes the C1 control of its value (U+0080 to U+009F,
// so that bytes survive a trip through text), any other U+FFFD; when encoding, such a
// control goes back to its byte, any other character (or byte of malformed UTF-8) "?".
std::string Convert(iconv_t cd, std::string_view Text, int CodePage, bool Encoding)
{
  std::string out;
  out.reserve(Text.size() * (Encoding ? 1 : 2));
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(Text.data());
  size_t inLeft = Text.size();
  char buffer[512];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, outPtr - buffer);
    if (r != static_cast<size_t>(-1) || errno == E2BIG)
      continue;
    // EILSEQ or EINVAL (a sequence cut at the end): one character.
    auto lead = static_cast<unsigned char>(*in);
    size_t skip = 1;
    if (!Encoding) {
      out += lead >= 0x80 && lead < 0xA0 ? Utf8Of(lead) : "\xEF\xBF\xBD";
    } else {
      skip = Utf8SequenceLength(lead);
      if (skip > inLeft)
        skip = 1;
      // A well-formed sequence the code page lacks is one character; a malformed one
      // is replaced byte by byte.
      for (size_t i = 1; i < skip; ++i)
        if ((static_cast<unsigned char>(in[i]) & 0xC0) != 0x80) {
          skip = 1;
          break;
        }
      unsigned control = skip == 2 && lead == 0xC2 ? static_cast<unsigned char>(in[1]) : 0;
      if (control >= 0x80 && control < 0xA0 && ByteUndefined(CodePage, static_cast<unsigned char>(control)))
        out += static_cast<char>(control);
      else
        out += '?';
    }
    in += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

bool ByteUndefined(int CodePage, unsigned char Byte)
{
  iconv_t cd = Converter(CodePage, true);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char byte = static_cast<char>(Byte);
  char* in = &byte;
  size_t inLeft = 1;
  char buffer[8];
  char* outPtr = buffer;
  size_t outLeft = sizeof buffer;
  bool undefined = iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  return undefined;
}

} // namespace

std::string CodePageToUtf8(std::string_view Text, int CodePage)
{
  return Convert(Converter(CodePage, true), Text, CodePage, false);
}

std::string Utf8ToCodePage(std::string_view Text, int CodePage)
{
  return Convert(Converter(CodePage, false), Text, CodePage, true);
}
