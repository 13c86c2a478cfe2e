#include "services/TextCase.h"

#include "services/Utf8.h"

namespace {

char LowerAscii(char c)
{
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char16_t LowerChar(char16_t c)
{
  if (c >= u'A' && c <= u'Z')
    return static_cast<char16_t>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
    return static_cast<char16_t>(c + 32);
  if (c >= 0x410 && c <= 0x42F) // А..Я
    return static_cast<char16_t>(c + 32);
  if (c >= 0x400 && c <= 0x40F) // Ѐ..Џ (Ё, Ђ, Є, І, Ї, Ў, ...)
    return static_cast<char16_t>(c + 80);
  if (c == 0x490) // Ґ
    return 0x491;
  return c;
}

std::u16string Lowered(std::string_view Text)
{
  std::u16string s = Utf8ToUtf16(Text);
  for (char16_t& c : s)
    c = LowerChar(c);
  return s;
}

} // namespace

bool SameText(std::string_view A, std::string_view B)
{
  if (A.size() != B.size())
    return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (LowerAscii(A[i]) != LowerAscii(B[i]))
      return false;
  return true;
}

std::string LowerCaseUtf8(std::string_view Text)
{
  return Utf16ToUtf8(Lowered(Text));
}

bool SameTextUtf8(std::string_view A, std::string_view B)
{
  return Lowered(A) == Lowered(B);
}
