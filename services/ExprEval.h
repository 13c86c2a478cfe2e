// A small interpreter for numeric expressions typed by users: it evaluates while it
// parses, looking names up among registered constants, variables and functions.
// All values and intermediate results are doubles.
#pragma once

#include "platform/Exception.h"
#include "services/ExprLexer.h"
#include "services/TextHashMap.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Syntax errors and unknown names; the message is one of the "RsExprEval..." texts.
KD_DECLARE_EXCEPTION(EExprEvalError, Exception);

// Integer division or remainder by zero in "div" or "mod".
KD_DECLARE_EXCEPTION(EDivByZero, Exception);

class TExprEvalParser;

class TExprSym {
public:
  explicit TExprSym(std::string ident) : FIdent(std::move(ident)) {}
  virtual ~TExprSym() = default;
  // The symbol's value; function symbols read their own argument list first.
  virtual double Evaluate() = 0;
  const std::string& Ident() const { return FIdent; }

protected:
  std::string FIdent;
  // Set only while the symbol is evaluated.
  TExprLexer* FLexer = nullptr;
  TExprEvalParser* FEvalParser = nullptr;

  friend class TExprEvalParser;
};

class TExprConst32Sym : public TExprSym {
public:
  TExprConst32Sym(std::string ident, float value) : TExprSym(std::move(ident)), FValue(value) {}
  double Evaluate() override { return FValue; }

private:
  float FValue;
};

class TExprConst64Sym : public TExprSym {
public:
  TExprConst64Sym(std::string ident, double value) : TExprSym(std::move(ident)), FValue(value) {}
  double Evaluate() override { return FValue; }

private:
  double FValue;
};

// Variables read the caller's location at evaluation time.
class TExprVar32Sym : public TExprSym {
public:
  TExprVar32Sym(std::string ident, const float* loc) : TExprSym(std::move(ident)), FLoc(loc) {}
  double Evaluate() override { return *FLoc; }

private:
  const float* FLoc;
};

class TExprVar64Sym : public TExprSym {
public:
  TExprVar64Sym(std::string ident, const double* loc) : TExprSym(std::move(ident)), FLoc(loc) {}
  double Evaluate() override { return *FLoc; }

private:
  const double* FLoc;
};

// Base of the function symbols: reads "(" a ["," b ...] ")" through the parser.
class TExprAbstractFuncSym : public TExprSym {
public:
  using TExprSym::TExprSym;

protected:
  double EvalFirstArg();
  double EvalNextArg();
  void EndArgs();
};

// Function without arguments, written without parentheses.
template <class TFloat>
class TExprNullaryFuncSym : public TExprAbstractFuncSym {
public:
  using TFunc = TFloat (*)();
  TExprNullaryFuncSym(std::string ident, TFunc func) : TExprAbstractFuncSym(std::move(ident)), FFunc(func) {}
  double Evaluate() override { return FFunc(); }

private:
  TFunc FFunc;
};

template <class TFloat>
class TExprUnaryFuncSym : public TExprAbstractFuncSym {
public:
  using TFunc = TFloat (*)(TFloat);
  TExprUnaryFuncSym(std::string ident, TFunc func) : TExprAbstractFuncSym(std::move(ident)), FFunc(func) {}
  double Evaluate() override
  {
    const auto a = static_cast<TFloat>(EvalFirstArg());
    EndArgs();
    return FFunc(a);
  }

private:
  TFunc FFunc;
};

template <class TFloat>
class TExprBinaryFuncSym : public TExprAbstractFuncSym {
public:
  using TFunc = TFloat (*)(TFloat, TFloat);
  TExprBinaryFuncSym(std::string ident, TFunc func) : TExprAbstractFuncSym(std::move(ident)), FFunc(func) {}
  double Evaluate() override
  {
    const auto a = static_cast<TFloat>(EvalFirstArg());
    const auto b = static_cast<TFloat>(EvalNextArg());
    EndArgs();
    return FFunc(a, b);
  }

private:
  TFunc FFunc;
};

template <class TFloat>
class TExprTernaryFuncSym : public TExprAbstractFuncSym {
public:
  using TFunc = TFloat (*)(TFloat, TFloat, TFloat);
  TExprTernaryFuncSym(std::string ident, TFunc func) : TExprAbstractFuncSym(std::move(ident)), FFunc(func) {}
  double Evaluate() override
  {
    const auto a = static_cast<TFloat>(EvalFirstArg());
    const auto b = static_cast<TFloat>(EvalNextArg());
    const auto c = static_cast<TFloat>(EvalNextArg());
    EndArgs();
    return FFunc(a, b, c);
  }

private:
  TFunc FFunc;
};

// The 32-bit variants pass 32-bit floats to the function and widen its result.
using TExprFloat32FuncSym = TExprNullaryFuncSym<float>;
using TExprFloat64FuncSym = TExprNullaryFuncSym<double>;
using TExprUnary32FuncSym = TExprUnaryFuncSym<float>;
using TExprUnary64FuncSym = TExprUnaryFuncSym<double>;
using TExprBinary32FuncSym = TExprBinaryFuncSym<float>;
using TExprBinary64FuncSym = TExprBinaryFuncSym<double>;
using TExprTernary32FuncSym = TExprTernaryFuncSym<float>;
using TExprTernary64FuncSym = TExprTernaryFuncSym<double>;

class TExprContext {
public:
  virtual ~TExprContext() = default;
  // The symbol of that name, or nullptr.
  virtual TExprSym* Find(std::string_view name) = 0;
};

// Symbols by name in a text hash map; owns its symbols.
class TExprHashContext : public TExprContext {
public:
  TExprHashContext(bool caseSensitive, uint32_t hashSize);
  ~TExprHashContext() override;
  TExprHashContext(const TExprHashContext&) = delete;
  TExprHashContext& operator=(const TExprHashContext&) = delete;

  // Raises "RsStringHashMapDuplicate" for a name present already (the symbol is freed then).
  void Add(std::unique_ptr<TExprSym> sym);
  // Frees the symbol; raises "RsStringHashMapInvalidNode" for an absent name.
  void Remove(std::string_view name);
  // Frees every symbol.
  void Clear();
  TExprSym* Find(std::string_view name) override;

private:
  TTextHashMap FHashMap;
};

// An ordered list of contexts; later ones shadow earlier ones.
class TExprSetContext : public TExprContext {
public:
  explicit TExprSetContext(bool ownsContexts) : FOwnsContexts(ownsContexts) {}
  ~TExprSetContext() override;
  TExprSetContext(const TExprSetContext&) = delete;
  TExprSetContext& operator=(const TExprSetContext&) = delete;

  void Add(TExprContext* context);
  void Delete(int index);
  TExprContext* Extract(TExprContext* context);
  void Remove(TExprContext* context);
  int Count() const { return static_cast<int>(FList.size()); }
  TExprContext* Contexts(int index) const { return FList.at(static_cast<size_t>(index)); }
  bool OwnsContexts() const { return FOwnsContexts; }
  // Asks the contexts from the last added to the first.
  TExprSym* Find(std::string_view name) override;

private:
  std::vector<TExprContext*> FList; // owned when FOwnsContexts
  bool FOwnsContexts;
};

class TExprEvalParser {
public:
  TExprEvalParser(TExprContext* context, TExprLexer* lexer) : FContext(context), FLexer(lexer) {}
  virtual ~TExprEvalParser() = default;

  // The grammar levels, lowest precedence first; advance steps over the current
  // token (the operator) before the level reads its operand.
  virtual double EvalCompare(bool advance);
  virtual double EvalAdditive(bool advance);
  virtual double EvalMultiplicative(bool advance);
  virtual double EvalUnary(bool advance);
  virtual double EvalFactor();
  virtual double EvalSymbol();
  // The whole text from the lexer's current token; text left over raises.
  virtual double Evaluate();

  TExprContext* Context() const { return FContext; }
  void SetContext(TExprContext* context) { FContext = context; }
  TExprLexer* Lexer() const { return FLexer; }

  // Deeper nesting of parentheses and unary operators raises
  // "RsExprEvalTooDeep" instead of exhausting the stack.
  static constexpr int MaxDepth = 200;

private:
  TExprContext* FContext; // not owned
  TExprLexer* FLexer;     // not owned
  int FDepth = 0;
};

// Registration of symbols in an own case-insensitive context with 127 buckets, and
// a set for the caller's own contexts, which the own symbols shadow.
class TEasyEvaluator {
public:
  TEasyEvaluator();
  virtual ~TEasyEvaluator() = default;
  TEasyEvaluator(const TEasyEvaluator&) = delete;
  TEasyEvaluator& operator=(const TEasyEvaluator&) = delete;

  void AddConst(std::string_view name, double value);
  void AddConst(std::string_view name, float value);
  void AddVar(std::string_view name, const float* location);
  void AddVar(std::string_view name, const double* location);
  void AddFunc(std::string_view name, TExprFloat32FuncSym::TFunc func);
  void AddFunc(std::string_view name, TExprFloat64FuncSym::TFunc func);
  void AddFunc(std::string_view name, TExprUnary32FuncSym::TFunc func);
  void AddFunc(std::string_view name, TExprUnary64FuncSym::TFunc func);
  void AddFunc(std::string_view name, TExprBinary32FuncSym::TFunc func);
  void AddFunc(std::string_view name, TExprBinary64FuncSym::TFunc func);
  void AddFunc(std::string_view name, TExprTernary32FuncSym::TFunc func);
  void AddFunc(std::string_view name, TExprTernary64FuncSym::TFunc func);
  void Remove(std::string_view name);
  virtual void Clear();

  // The caller's own contexts (not owned).
  TExprSetContext& ExtContextSet() { return FExtContextSet; }

protected:
  TExprHashContext FOwnContext;
  TExprSetContext FExtContextSet;
  TExprSetContext FInternalContextSet; // the external set, then the own context
};

class TEvaluator : public TEasyEvaluator {
public:
  TEvaluator();
  // Raises EExprEvalError for syntax errors and unknown names, EConvertError for a
  // number the format settings do not accept, EDivByZero for "div" or "mod" by 0.
  double Evaluate(std::string_view text);

private:
  TExprSimpleLexer FLexer;
  TExprEvalParser FParser;
};
