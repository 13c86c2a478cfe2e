/*
 * Evaluates numeric expressions by recursive descent, computing doubles while it parses instead of
 * building a tree. Each grammar level starts on its first token, or on the token before it when
 * advance is true, and stops at the first token it can't use, where the calling level carries on.
 * Names are looked up in a context, and the symbol found borrows the lexer and parser so that a
 * function can read its arguments through the same grammar. The evaluator at the end ties these
 * together and loads the text before it starts the parser.
 */
#include "services/ExprEval.h"

#include "services/Format.h"
#include "services/TextCase.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Round to nearest, ties to even; a value that no 64-bit integer holds (NaN,
// infinities, beyond the range) gives the integer the processor gives for it.
int64_t RoundToInt64(double value)
{
  const double r = std::nearbyint(value);
  // Written as a negated range so that NaN, which fails both comparisons, takes the fallback. The
  // upper bound is exclusive because 2^63 is a valid double but one more than int64_t can hold.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

int64_t IntDiv(int64_t a, int64_t b)
{
  if (b == 0)
    throw EDivByZero("Division by zero");
  // The quotient 2^63 does not fit in 64 bits and the division would be undefined, so the result
  // wraps to the dividend.
  if (a == std::numeric_limits<int64_t>::min() && b == -1)
    return a;
  return a / b;
}

int64_t IntMod(int64_t a, int64_t b)
{
  if (b == 0)
    throw EDivByZero("Division by zero");
  if (b == -1)
    return 0;
  return a % b;
}

// Only the low six bits count, since shifting by 64 or more is undefined in C++: 65 shifts by 1,
// 64 by 0 and -1 by 63.
int ShiftCount(double value)
{
  return static_cast<int>(static_cast<uint64_t>(RoundToInt64(value)) & 63);
}

double Truth(bool value)
{
  return value ? 1.0 : 0.0;
}

// Word operators arrive as identifiers. The token kind is tested first because the lexer still
// holds the text of the last name or number while an operator is current.
bool IsWord(const TExprLexer& lexer, std::string_view word)
{
  return lexer.CurrTok() == etIdentifier && SameText(lexer.TokenAsString(), word);
}

// Points a symbol at the current lexer and parser while it evaluates, and back afterwards.
class TSymbolUse {
public:
  // Keeps the previous pointers instead of assuming null: in SIN(SIN(30)) the same symbol is
  // entered twice, and the outer call still needs its lexer after the inner one ends.
  TSymbolUse(TExprLexer*& lexerSlot, TExprEvalParser*& parserSlot, TExprLexer* lexer, TExprEvalParser* parser)
    : FLexerSlot(lexerSlot), FParserSlot(parserSlot), FOldLexer(lexerSlot), FOldParser(parserSlot)
  {
    lexerSlot = lexer;
    parserSlot = parser;
  }
  ~TSymbolUse()
  {
    FLexerSlot = FOldLexer;
    FParserSlot = FOldParser;
  }
  TSymbolUse(const TSymbolUse&) = delete;
  TSymbolUse& operator=(const TSymbolUse&) = delete;

private:
  TExprLexer*& FLexerSlot;
  TExprEvalParser*& FParserSlot;
  TExprLexer* FOldLexer;
  TExprEvalParser* FOldParser;
};

} // namespace

// The parser has already stepped past the function's name. EvalCompare(true) skips the parenthesis
// and stops at the comma or closing parenthesis that the next call checks.
double TExprAbstractFuncSym::EvalFirstArg()
{
  if (FLexer->CurrTok() != etLParen)
    throw EExprEvalError("RsExprEvalFirstArg");
  return FEvalParser->EvalCompare(true);
}

double TExprAbstractFuncSym::EvalNextArg()
{
  if (FLexer->CurrTok() != etComma)
    throw EExprEvalError("RsExprEvalNextArg");
  return FEvalParser->EvalCompare(true);
}

// A surplus argument raises here, as a comma; a lacking one raises in EvalNextArg. Stepping past
// the parenthesis lets the calling level go on with the operator after the call.
void TExprAbstractFuncSym::EndArgs()
{
  if (FLexer->CurrTok() != etRParen)
    throw EExprEvalError("RsExprEvalEndArgs");
  FLexer->NextTok();
}

TExprHashContext::TExprHashContext(bool caseSensitive, uint32_t hashSize)
  : FHashMap(caseSensitive ? static_cast<const TTextHashTraits&>(TExactTextTraits::Instance())
                           : static_cast<const TTextHashTraits&>(TNoCaseTextTraits::Instance()),
             hashSize)
{
}

TExprHashContext::~TExprHashContext()
{
  Clear();
}

void TExprHashContext::Add(std::unique_ptr<TExprSym> sym)
{
  const std::string name = sym->Ident();
  FHashMap.Add(name, sym.get());
  // Ownership is given up only once the map has the pointer; if Add raises, sym still frees the
  // symbol.
  sym.release();
}

void TExprHashContext::Remove(std::string_view name)
{
  delete static_cast<TExprSym*>(FHashMap.Remove(name));
}

void TExprHashContext::Clear()
{
  FHashMap.Iterate(nullptr, [](void*, const std::string&, void* value) {
    delete static_cast<TExprSym*>(value);
    return true;
  });
  FHashMap.Clear();
}

TExprSym* TExprHashContext::Find(std::string_view name)
{
  return static_cast<TExprSym*>(FHashMap.Data(name));
}

TExprSetContext::~TExprSetContext()
{
  if (FOwnsContexts)
    for (TExprContext* context : FList)
      delete context;
}

void TExprSetContext::Add(TExprContext* context)
{
  FList.push_back(context);
}

void TExprSetContext::Delete(int index)
{
  // A negative index converts to a huge size_t, so at() raises std::out_of_range for it before the
  // list changes.
  TExprContext* context = FList.at(static_cast<size_t>(index));
  FList.erase(FList.begin() + index);
  if (FOwnsContexts)
    delete context;
}

// Drops the first matching entry and hands it back undeleted, even from an owning set; nullptr
// means it was not listed.
TExprContext* TExprSetContext::Extract(TExprContext* context)
{
  for (auto it = FList.begin(); it != FList.end(); ++it)
    if (*it == context) {
      FList.erase(it);
      return context;
    }
  return nullptr;
}

void TExprSetContext::Remove(TExprContext* context)
{
  if (Extract(context) != nullptr && FOwnsContexts)
    delete context;
}

TExprSym* TExprSetContext::Find(std::string_view name)
{
  for (auto it = FList.rbegin(); it != FList.rend(); ++it)
    if (TExprSym* sym = (*it)->Find(name))
      return sym;
  return nullptr;
}

// Comparisons share one level and group from the left: 3 > 2 > 1 becomes 1 > 1, which is 0.
double TExprEvalParser::EvalCompare(bool advance)
{
  double left = EvalAdditive(advance);
  while (true) {
    switch (FLexer->CurrTok()) {
    case etEqualTo:
      left = Truth(left == EvalAdditive(true));
      break;
    case etNotEqual:
      left = Truth(left != EvalAdditive(true));
      break;
    case etLess:
      left = Truth(left < EvalAdditive(true));
      break;
    case etLessEqual:
      left = Truth(left <= EvalAdditive(true));
      break;
    case etGreater:
      left = Truth(left > EvalAdditive(true));
      break;
    case etGreaterEqual:
      left = Truth(left >= EvalAdditive(true));
      break;
    default:
      if (!IsWord(*FLexer, "cmp"))
        return left;
      {
        const double right = EvalAdditive(true);
        left = left > right ? 1.0 : (left == right ? 0.0 : -1.0);
      }
    }
  }
}

// The logical and bitwise words rank with plus and minus, so 1 or 0 + 2 is (1 or 0) + 2 = 3. Right
// operands are evaluated even when the left one decides, because evaluating is what consumes their
// tokens.
double TExprEvalParser::EvalAdditive(bool advance)
{
  double left = EvalMultiplicative(advance);
  while (true) {
    if (FLexer->CurrTok() == etPlus) {
      left += EvalMultiplicative(true);
    } else if (FLexer->CurrTok() == etMinus) {
      left -= EvalMultiplicative(true);
    } else if (IsWord(*FLexer, "or")) {
      const double right = EvalMultiplicative(true);
      left = Truth(left != 0 || right != 0);
    } else if (IsWord(*FLexer, "xor")) {
      const double right = EvalMultiplicative(true);
      left = Truth((left != 0) != (right != 0));
    } else if (IsWord(*FLexer, "bor")) {
      const double right = EvalMultiplicative(true);
      left = static_cast<double>(RoundToInt64(left) | RoundToInt64(right));
    } else if (IsWord(*FLexer, "bxor")) {
      const double right = EvalMultiplicative(true);
      left = static_cast<double>(RoundToInt64(left) ^ RoundToInt64(right));
    } else {
      return left;
    }
  }
}

double TExprEvalParser::EvalMultiplicative(bool advance)
{
  double left = EvalUnary(advance);
  while (true) {
    if (FLexer->CurrTok() == etTimes) {
      left *= EvalUnary(true);
    } else if (FLexer->CurrTok() == etDivide) {
      // Dividing by zero here gives an infinity or NaN, whereas div and mod raise EDivByZero.
      left /= EvalUnary(true);
    } else if (IsWord(*FLexer, "div")) {
      const double right = EvalUnary(true);
      // Both sides are rounded first: 7.5 div 2 is 8 / 2 = 4, and a divisor of 0.4 counts as zero.
      left = static_cast<double>(IntDiv(RoundToInt64(left), RoundToInt64(right)));
    } else if (IsWord(*FLexer, "mod")) {
      const double right = EvalUnary(true);
      left = static_cast<double>(IntMod(RoundToInt64(left), RoundToInt64(right)));
    } else if (IsWord(*FLexer, "and")) {
      const double right = EvalUnary(true);
      left = Truth(left != 0 && right != 0);
    } else if (IsWord(*FLexer, "shl")) {
      const double right = EvalUnary(true);
      left = static_cast<double>(static_cast<int64_t>(static_cast<uint64_t>(RoundToInt64(left)) << ShiftCount(right)));
    } else if (IsWord(*FLexer, "shr")) {
      const double right = EvalUnary(true);
      // The shift is done unsigned, so zeros enter at the top even for negative values: -1 shr 63
      // is 1.
      left = static_cast<double>(static_cast<int64_t>(static_cast<uint64_t>(RoundToInt64(left)) >> ShiftCount(right)));
    } else if (IsWord(*FLexer, "band")) {
      const double right = EvalUnary(true);
      left = static_cast<double>(RoundToInt64(left) & RoundToInt64(right));
    } else {
      return left;
    }
  }
}

// Parentheses, function arguments and prefix operators all recurse through here, so one counter
// bounds the nesting. Prefix operators bind tighter than binary ones: not 0 + 5 is (not 0) + 5 =
// 6.
double TExprEvalParser::EvalUnary(bool advance)
{
  struct TDepth {
    int& Depth;
    explicit TDepth(int& depth) : Depth(depth)
    {
      if (++Depth > MaxDepth) {
        // No destructor runs for an object whose constructor throws, so the count is taken back
        // here; otherwise it would stay raised for the parser's next text.
        --Depth;
        throw EExprEvalError("RsExprEvalTooDeep");
      }
    }
    ~TDepth() { --Depth; }
    TDepth(const TDepth&) = delete;
    TDepth& operator=(const TDepth&) = delete;
  } depth(FDepth);
  if (advance)
    FLexer->NextTok();
  if (FLexer->CurrTok() == etPlus)
    return EvalUnary(true);
  if (FLexer->CurrTok() == etMinus)
    return -EvalUnary(true);
  if (IsWord(*FLexer, "not"))
    return Truth(EvalUnary(true) == 0);
  if (IsWord(*FLexer, "bnot"))
    return static_cast<double>(~RoundToInt64(EvalUnary(true)));
  return EvalFactor();
}

double TExprEvalParser::EvalFactor()
{
  switch (FLexer->CurrTok()) {
  case etNumber: {
    const double value = FLexer->TokenAsNumber();
    FLexer->NextTok();
    return value;
  }
  case etIdentifier:
    return EvalSymbol();
  case etLParen: {
    const double value = EvalCompare(true);
    if (FLexer->CurrTok() != etRParen)
      throw EExprEvalError("RsExprEvalRParenExpected");
    FLexer->NextTok();
    return value;
  }
  default:
    throw EExprEvalError("RsExprEvalFactorExpected");
  }
}

double TExprEvalParser::EvalSymbol()
{
  const std::string name = FLexer->TokenAsString();
  TExprSym* sym = FContext != nullptr ? FContext->Find(name) : nullptr;
  if (sym == nullptr)
    throw EExprEvalError(Format("RsExprEvalUnknownSymbol %s", {name}));
  // Step past the name before evaluating: a function symbol expects its opening parenthesis as the
  // current token, and a constant reads no tokens itself.
  FLexer->NextTok();
  const TSymbolUse use(sym->FLexer, sym->FEvalParser, FLexer, this);
  return sym->Evaluate();
}

double TExprEvalParser::Evaluate()
{
  // No advance, because the lexer has already read the first token. An empty text reaches
  // EvalFactor as etEof and raises there.
  const double value = EvalCompare(false);
  if (FLexer->CurrTok() != etEof)
    throw EExprEvalError("RsExprEvalUnknownSymbol");
  return value;
}

TEasyEvaluator::TEasyEvaluator() : FOwnContext(false, 127), FExtContextSet(false), FInternalContextSet(false)
{
  // Find searches from the back, so the context added last wins. Neither set owns its entries, so
  // these members are not deleted through it.
  FInternalContextSet.Add(&FExtContextSet);
  FInternalContextSet.Add(&FOwnContext);
}

void TEasyEvaluator::AddConst(std::string_view name, double value)
{
  FOwnContext.Add(std::make_unique<TExprConst64Sym>(std::string(name), value));
}

void TEasyEvaluator::AddConst(std::string_view name, float value)
{
  FOwnContext.Add(std::make_unique<TExprConst32Sym>(std::string(name), value));
}

// Only the address is kept: the location must stay valid for as long as the symbol may be
// evaluated.
void TEasyEvaluator::AddVar(std::string_view name, const float* location)
{
  FOwnContext.Add(std::make_unique<TExprVar32Sym>(std::string(name), location));
}

void TEasyEvaluator::AddVar(std::string_view name, const double* location)
{
  FOwnContext.Add(std::make_unique<TExprVar64Sym>(std::string(name), location));
}

// The signature of the function pointer picks the overload, and with it the argument count and
// float width.
void TEasyEvaluator::AddFunc(std::string_view name, TExprFloat32FuncSym::TFunc func)
{
  FOwnContext.Add(std::make_unique<TExprFloat32FuncSym>(std::string(name), func));
}

void TEasyEvaluator::AddFunc(std::string_view name, TExprFloat64FuncSym::TFunc func)
{
  FOwnContext.Add(std::make_unique<TExprFloat64FuncSym>(std::string(name), func));
}

void TEasyEvaluator::AddFunc(std::string_view name, TExprUnary32FuncSym::TFunc func)
{
  FOwnContext.Add(std::make_unique<TExprUnary32FuncSym>(std::string(name), func));
}

void TEasyEvaluator::AddFunc(std::string_view name, TExprUnary64FuncSym::TFunc func)
{
  FOwnContext.Add(std::make_unique<TExprUnary64FuncSym>(std::string(name), func));
}

void TEasyEvaluator::AddFunc(std::string_view name, TExprBinary32FuncSym::TFunc func)
{
  FOwnContext.Add(std::make_unique<TExprBinary32FuncSym>(std::string(name), func));
}

void TEasyEvaluator::AddFunc(std::string_view name, TExprBinary64FuncSym::TFunc func)
{
  FOwnContext.Add(std::make_unique<TExprBinary64FuncSym>(std::string(name), func));
}

void TEasyEvaluator::AddFunc(std::string_view name, TExprTernary32FuncSym::TFunc func)
{
  FOwnContext.Add(std::make_unique<TExprTernary32FuncSym>(std::string(name), func));
}

void TEasyEvaluator::AddFunc(std::string_view name, TExprTernary64FuncSym::TFunc func)
{
  FOwnContext.Add(std::make_unique<TExprTernary64FuncSym>(std::string(name), func));
}

void TEasyEvaluator::Remove(std::string_view name)
{
  FOwnContext.Remove(name);
}

void TEasyEvaluator::Clear()
{
  FOwnContext.Clear();
}

// The parser keeps both addresses. The base class is built first and FLexer is declared before
// FParser, so both objects exist by then.
TEvaluator::TEvaluator() : FParser(&FInternalContextSet, &FLexer) {}

double TEvaluator::Evaluate(std::string_view text)
{
  FLexer.SetBuf(text);
  return FParser.Evaluate();
}
