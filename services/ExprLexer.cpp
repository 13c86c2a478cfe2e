/*
 * Splits an expression text into tokens, one per NextTok call, with the current token and its text
 * or number kept in the base class until the next call. Loading or resetting a text reads its
 * first token at once, so a parser can look at the current token straight away.
 */
#include "services/ExprLexer.h"

#include "services/NumberText.h"
#include "services/Utf8.h"

namespace {

bool IsWhiteSpace(char32_t c)
{
  return (c >= 9 && c <= 13) || c == ' ' || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

bool IsIdentStart(char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentChar(char c)
{
  return IsIdentStart(c) || IsDigit(c);
}

} // namespace

TExprToken CharToken(char32_t c)
{
  const bool own = (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 94) || c == 96 ||
                   (c >= 123 && c <= 255);
  // Adding the code to etCharBase yields the named operator tokens directly: '+' is 43 and gives
  // etPlus. Digits, letters and the underscore are left out because they start numbers and names.
  return own ? static_cast<TExprToken>(etCharBase + static_cast<int>(c)) : etInvalid;
}

TExprSimpleLexer::TExprSimpleLexer(std::string_view text) : FBuf(text)
{
  Reset();
}

void TExprSimpleLexer::SetBuf(std::string_view text)
{
  FBuf = std::string(text);
  Reset();
}

void TExprSimpleLexer::Reset()
{
  FCurrPos = 0;
  NextTok();
}

void TExprSimpleLexer::NextTok()
{
  const std::string_view buf = FBuf;
  while (FCurrPos < buf.size()) {
    // Decode on a copy of the position, so that FCurrPos stays on the first character that is not
    // blank.
    size_t next = FCurrPos;
    if (!IsWhiteSpace(NextCodePoint(buf, next)))
      break;
    FCurrPos = next;
  }
  if (FCurrPos >= buf.size()) {
    FCurrTok = etEof;
    return;
  }
  const char c = buf[FCurrPos];
  if (IsDigit(c)) {
    const size_t start = FCurrPos;
    auto digits = [&] {
      while (FCurrPos < buf.size() && IsDigit(buf[FCurrPos]))
        ++FCurrPos;
    };
    digits();
    // A number must start with a digit: .5 gives a '.' token first. Only one decimal mark is
    // taken, so 1.2.3 ends the number at 1.2.
    if (FCurrPos < buf.size() && (buf[FCurrPos] == '.' || buf[FCurrPos] == FormatSettings().DecimalSeparator)) {
      ++FCurrPos;
      digits();
    }
    if (FCurrPos < buf.size() && (buf[FCurrPos] == 'e' || buf[FCurrPos] == 'E')) {
      ++FCurrPos;
      if (FCurrPos < buf.size() && (buf[FCurrPos] == '+' || buf[FCurrPos] == '-'))
        ++FCurrPos;
      digits();
    }
    FTokenAsString = std::string(buf.substr(start, FCurrPos - start));
    // The scan accepts incomplete forms such as 2e+; whether they are numbers is left to this
    // conversion.
    FTokenAsNumber = TextToFloat(FTokenAsString);
    FCurrTok = etNumber;
    return;
  }
  if (c == '<') {
    ++FCurrPos;
    FCurrTok = etLess;
    if (FCurrPos < buf.size() && buf[FCurrPos] == '=') {
      FCurrTok = etLessEqual;
      ++FCurrPos;
    } else if (FCurrPos < buf.size() && buf[FCurrPos] == '>') {
      FCurrTok = etNotEqual;
      ++FCurrPos;
    }
    return;
  }
  if (c == '>') {
    ++FCurrPos;
    FCurrTok = etGreater;
    if (FCurrPos < buf.size() && buf[FCurrPos] == '=') {
      FCurrTok = etGreaterEqual;
      ++FCurrPos;
    }
    return;
  }
  if (IsIdentStart(c)) {
    const size_t start = FCurrPos;
    while (FCurrPos < buf.size() && IsIdentChar(buf[FCurrPos]))
      ++FCurrPos;
    FTokenAsString = std::string(buf.substr(start, FCurrPos - start));
    FCurrTok = etIdentifier;
    return;
  }
  // Characters beyond U+00FF have no token of their own.
  FCurrTok = CharToken(NextCodePoint(buf, FCurrPos));
}
