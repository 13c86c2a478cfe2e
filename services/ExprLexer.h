// Tokens of the expression evaluator and the lexer that reads them from a text.
#pragma once

#include <string>
#include <string_view>

// End of text, number, identifier, the two-character operators, the invalid token,
// and one token per single character of the punctuation table (CharToken).
enum TExprToken : int {
  etEof = 0,
  etNumber,
  etIdentifier,
  etNotEqual,
  etLessEqual,
  etGreaterEqual,
  etInvalid,
  etCharBase = 0x100,
  etLParen = etCharBase + '(',
  etRParen = etCharBase + ')',
  etTimes = etCharBase + '*',
  etPlus = etCharBase + '+',
  etComma = etCharBase + ',',
  etMinus = etCharBase + '-',
  etDivide = etCharBase + '/',
  etLess = etCharBase + '<',
  etEqualTo = etCharBase + '=',
  etGreater = etCharBase + '>',
};

// Characters 33–47, 58–64, 91–94, 96 and 123–255 each have a token of their own; any
// other character gives the invalid token.
TExprToken CharToken(char32_t c);

class TExprLexer {
public:
  virtual ~TExprLexer() = default;
  // Reads the next token.
  virtual void NextTok() = 0;
  // Starts over: reads the first token.
  virtual void Reset() { NextTok(); }

  TExprToken CurrTok() const { return FCurrTok; }
  double TokenAsNumber() const { return FTokenAsNumber; }
  const std::string& TokenAsString() const { return FTokenAsString; }

protected:
  TExprToken FCurrTok = etEof;
  double FTokenAsNumber = 0;
  std::string FTokenAsString;
};

// Reads from its own copy of a text. Numbers are converted with the current format
// settings; a number text they do not accept raises EConvertError.
class TExprSimpleLexer : public TExprLexer {
public:
  explicit TExprSimpleLexer(std::string_view text = {});
  void NextTok() override;
  void Reset() override;

  const std::string& Buf() const { return FBuf; }
  // Takes a new text and reads its first token.
  void SetBuf(std::string_view text);

private:
  std::string FBuf;
  size_t FCurrPos = 0;
};
