// The expression evaluator: grammar, operators, symbols, contexts and errors.
#include "services/ExprEval.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

double Times10(double x)
{
  return x * 10;
}

// Subtraction depends on the order of its operands, so arguments passed in reverse would be
// noticed.
double Minus(double a, double b)
{
  return a - b;
}

// Puts each argument into its own decimal place: H(1,2,3) gives 1*100 + 2*10 + 3 = 123, and any
// mix-up of the three changes the digits.
double Mid(double a, double b, double c)
{
  return a * 100 + b * 10 + c;
}

// Takes and returns float to reach the 32-bit registration of AddFunc, next to the double
// functions above.
float Half32(float x)
{
  return x / 2;
}

double Seven()
{
  return 7;
}

// Registers functions with zero, one, two and three parameters, a 32-bit one and a constant. The
// value and error cases rely on exactly these names.
void Register(TEvaluator& e)
{
  e.AddFunc("F", Times10);
  e.AddFunc("G", Minus);
  e.AddFunc("H", Mid);
  e.AddFunc("HALF", Half32);
  e.AddFunc("SEVEN", Seven);
  e.AddConst("PI", 3.141592653589793);
}

struct ValueCase {
  const char* Text;
  double Expected;
  // Lets the test framework name the failing expression instead of dumping the bytes of the
  // structure.
  friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << "'" << c.Text << "'"; }
};

class EvaluatorValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(EvaluatorValues, Evaluate)
{
  TEvaluator e;
  Register(e);
  EXPECT_DOUBLE_EQ(e.Evaluate(GetParam().Text), GetParam().Expected);
}

// Operators of equal rank group from the left: "1 < 2 = 1" compares the result 1 with 1. The words
// div and mod round their operands to integers first, halves to the even neighbor, so 5.5 becomes
// 6 and 4.5 becomes 4; the quotient is cut toward zero, giving -3 for "-7 div 2". Shift counts
// wrap at 64, so 65 shifts by 1, and shr fills with zeros: -1 shifted by 60 leaves four bits, 15.
INSTANTIATE_TEST_SUITE_P(
  Grammar, EvaluatorValues,
  ::testing::Values(
    ValueCase{"2+3*4", 14}, ValueCase{"(2+3)*4", 20}, ValueCase{"2*-3", -6}, ValueCase{"--2", 2},
    ValueCase{"2-3-4", -5}, ValueCase{"10/4", 2.5}, ValueCase{"-2*3", -6}, ValueCase{"+5", 5},
    ValueCase{"7 div 2", 3}, ValueCase{"-7 div 2", -3}, ValueCase{"7 mod -2", 1}, ValueCase{"-7 mod 2", -1},
    ValueCase{"5.5 div 1", 6}, ValueCase{"4.5 div 1", 4}, ValueCase{"1 < 2 = 1", 1}, ValueCase{"3 cmp 5", -1},
    ValueCase{"5 cmp 5", 0}, ValueCase{"6 cmp 5", 1}, ValueCase{"1 AND 0", 0}, ValueCase{"NOT 0", 1},
    ValueCase{"not not 5", 1}, ValueCase{"1 Or 0", 1}, ValueCase{"1 xor 1", 0}, ValueCase{"1 shl 4", 16},
    ValueCase{"1 shl 65", 2}, ValueCase{"-1 shr 60", 15}, ValueCase{"bnot 0", -1}, ValueCase{"6 band 3", 2},
    ValueCase{"6 bor 3", 7}, ValueCase{"6 bxor 3", 5}, ValueCase{"2.5 bor 0", 2}, ValueCase{"2 <> 3", 1},
    ValueCase{"2 >= 3", 0}, ValueCase{"2 <= 2", 1}, ValueCase{"2 > 1", 1}, ValueCase{"3 = 3 = 1", 1},
    ValueCase{"1e3", 1000}, ValueCase{"2.5E-1", 0.25}, ValueCase{"1 + 2 * 3 > 6", 1},
    ValueCase{"F(2)", 20}, ValueCase{"F(1+1)*2", 40}, ValueCase{"G(10, 3)", 7}, ValueCase{"G(F(1), G(5, 4))", 9},
    ValueCase{"H(1,2,3)", 123}, ValueCase{"HALF(5)", 2.5}, ValueCase{"SEVEN+1", 8}, ValueCase{"pi", 3.141592653589793},
    ValueCase{"2\u00A0+\u30003", 5}, ValueCase{"\t1\n+\r2 ", 3}),
  [](const auto& info) { return CaseName(info.param.Text) + "_" + std::to_string(info.index); });

// An expression with the exact message its failure must carry.
struct ErrorCase {
  const char* Text;
  const char* Message;
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << "'" << c.Text << "'"; }
};

class EvaluatorErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(EvaluatorErrors, RaiseWithTheirMessage)
{
  TEvaluator e;
  Register(e);
  // The exception is caught by hand because the message is compared as well as the type.
  try {
    e.Evaluate(GetParam().Text);
    ADD_FAILURE() << "no error";
  } catch (const EExprEvalError& error) {
    EXPECT_STREQ(error.what(), GetParam().Message);
  }
  // The evaluator stays usable after an error.
  EXPECT_DOUBLE_EQ(e.Evaluate("1+1"), 2);
}

// Text left over after a complete expression is reported as an unknown symbol without a name, as
// in "2 3". An unregistered identifier where a value is expected is reported with its name, as in
// "foo".
INSTANTIATE_TEST_SUITE_P(
  Errors, EvaluatorErrors,
  ::testing::Values(ErrorCase{"2 3", "RsExprEvalUnknownSymbol"}, ErrorCase{"(1", "RsExprEvalRParenExpected"},
                    ErrorCase{"*2", "RsExprEvalFactorExpected"}, ErrorCase{"", "RsExprEvalFactorExpected"},
                    ErrorCase{"2+", "RsExprEvalFactorExpected"}, ErrorCase{"foo", "RsExprEvalUnknownSymbol foo"},
                    ErrorCase{"2*foo_1", "RsExprEvalUnknownSymbol foo_1"}, ErrorCase{"F 2", "RsExprEvalFirstArg"},
                    ErrorCase{"F(2", "RsExprEvalEndArgs"}, ErrorCase{"G(1 2)", "RsExprEvalNextArg"},
                    ErrorCase{"2 $", "RsExprEvalUnknownSymbol"}, ErrorCase{"2 \u00B0", "RsExprEvalUnknownSymbol"},
                    ErrorCase{"\u2211", "RsExprEvalFactorExpected"}, ErrorCase{"2 \x01", "RsExprEvalUnknownSymbol"}),
  [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Evaluator, DivisionByZeroFollowsTheFloatingPointUnit)
{
  TEvaluator e;
  // The slash divides as floating point and yields infinity or NaN, while div and mod work on
  // integers and have to raise an error for a zero divisor.
  EXPECT_TRUE(std::isinf(e.Evaluate("1/0")));
  EXPECT_TRUE(std::isnan(e.Evaluate("0/0")));
  EXPECT_THROW(e.Evaluate("1 div 0"), EDivByZero);
  EXPECT_THROW(e.Evaluate("1 mod 0"), EDivByZero);
  EXPECT_DOUBLE_EQ(e.Evaluate("1 mod -1"), 0);
}

TEST(Evaluator, DeepNestingIsAnErrorNotACrash)
{
  TEvaluator e;
  // Stays a few levels below the limit. Parentheses and signs both count as nesting, so each is
  // tried alone; the chain of minus signs leaves 1 for an even depth and -1 for an odd one.
  const int depth = TExprEvalParser::MaxDepth - 5;
  EXPECT_DOUBLE_EQ(e.Evaluate(std::string(depth, '(') + "1" + std::string(depth, ')')), 1);
  EXPECT_DOUBLE_EQ(e.Evaluate(std::string(depth, '-') + "1"), depth % 2 == 0 ? 1 : -1);
  // So many levels would exhaust the stack of a recursive parser, so the limit has to stop the
  // descent long before the end of the text.
  for (const std::string& text : {std::string(100000, '(') + "1", std::string(100000, '-') + "1"}) {
    try {
      e.Evaluate(text);
      ADD_FAILURE() << "no error";
    } catch (const EExprEvalError& error) {
      EXPECT_STREQ(error.what(), "RsExprEvalTooDeep");
    }
  }
  EXPECT_DOUBLE_EQ(e.Evaluate("2*(3+4)"), 14) << "usable afterwards";
}

TEST(Evaluator, NumbersFollowTheDecimalSeparator)
{
  // The separator is a shared setting; the scope object holds the comma for the duration of this
  // test.
  const TDecimalSeparatorScope comma(',');
  TEvaluator e;
  EXPECT_DOUBLE_EQ(e.Evaluate("1,5*2"), 3);
  // The lexer takes the point into the number, the format settings then reject it.
  EXPECT_THROW(e.Evaluate("1.5"), EConvertError);
  EXPECT_THROW(e.Evaluate("1e"), EConvertError);
}

TEST(Evaluator, VariablesAreReadAtEvaluationTime)
{
  TEvaluator e;
  double x = 2;
  float y = 0.5f;
  // The evaluator keeps the address and not the value, so the variables must live as long as
  // expressions may read them. After x changes to 10 the same product gives 10 * 0.5 = 5 without a
  // new registration.
  e.AddVar("x", &x);
  e.AddVar("y", &y);
  EXPECT_DOUBLE_EQ(e.Evaluate("x*y"), 1);
  x = 10;
  EXPECT_DOUBLE_EQ(e.Evaluate("X*Y"), 5);
}

TEST(Evaluator, ThirtyTwoBitSymbolsPassFloats)
{
  TEvaluator e;
  e.AddConst("C32", 0.1f);
  // The float 0.1 differs from the double 0.1, so the expected value is widened from float.
  // Comparing with plain 0.1 would fail.
  EXPECT_DOUBLE_EQ(e.Evaluate("C32"), static_cast<double>(0.1f));
  e.AddFunc("HALF", Half32);
  EXPECT_DOUBLE_EQ(e.Evaluate("HALF(0.1)"), static_cast<double>(0.1f / 2));
}

TEST(Evaluator, RegistrationErrorsComeFromTheHashMap)
{
  TEvaluator e;
  e.AddConst("PI", 3.0);
  try {
    // Names differing only in case are the same symbol, so this is a duplicate. It is refused and
    // does not overwrite the first constant.
    e.AddConst("pi", 4.0);
    ADD_FAILURE() << "duplicate accepted";
  } catch (const ETextHashMapError& error) {
    EXPECT_STREQ(error.what(), "RsStringHashMapDuplicate");
  }
  try {
    e.Remove("nothing");
    ADD_FAILURE() << "absent name removed";
  } catch (const ETextHashMapError& error) {
    EXPECT_STREQ(error.what(), "RsStringHashMapInvalidNode");
  }
  e.Remove("Pi");
  EXPECT_THROW(e.Evaluate("PI"), EExprEvalError);
  e.AddConst("A", 1.0);
  e.AddConst("B", 2.0);
  e.Clear();
  EXPECT_THROW(e.Evaluate("A"), EExprEvalError);
  // Clearing removes the names as well, so A can be registered again without a duplicate error.
  e.AddConst("A", 5.0);
  EXPECT_DOUBLE_EQ(e.Evaluate("A"), 5);
}

TEST(Evaluator, OwnSymbolsShadowExternalContexts)
{
  // The first argument makes this context case sensitive, while the evaluator's own symbols ignore
  // case. That is why "x" hides X below, but "only" does not find ONLY.
  TExprHashContext outer(true, 13);
  outer.Add(std::make_unique<TExprConst64Sym>("X", 1.0));
  outer.Add(std::make_unique<TExprConst64Sym>("ONLY", 9.0));
  TEvaluator e;
  e.ExtContextSet().Add(&outer);
  EXPECT_DOUBLE_EQ(e.Evaluate("X"), 1);
  e.AddConst("x", 2.0);
  EXPECT_DOUBLE_EQ(e.Evaluate("X"), 2);
  EXPECT_DOUBLE_EQ(e.Evaluate("ONLY"), 9);
  // The outer context compares exactly.
  EXPECT_THROW(e.Evaluate("only"), EExprEvalError);
  // The context lives on the stack of the test, so it is taken out with Extract, which gives it
  // back without freeing it.
  e.ExtContextSet().Extract(&outer);
  EXPECT_THROW(e.Evaluate("ONLY"), EExprEvalError);
}

TEST(ExprSetContext, LaterContextsShadowEarlierOnesAndOwnedOnesAreFreed)
{
  auto* first = new TExprHashContext(false, 3);
  first->Add(std::make_unique<TExprConst64Sym>("v", 1.0));
  auto* second = new TExprHashContext(false, 3);
  second->Add(std::make_unique<TExprConst64Sym>("V", 2.0));
  // The set is created as owner of its contexts, which therefore have to come from the heap.
  TExprSetContext set(true);
  set.Add(first);
  set.Add(second);
  EXPECT_EQ(set.Count(), 2);
  EXPECT_DOUBLE_EQ(set.Find("v")->Evaluate(), 2);
  // Deleting index 1 frees the second context and uncovers the first, so the value falls back from
  // 2 to 1.
  set.Delete(1);
  EXPECT_DOUBLE_EQ(set.Find("v")->Evaluate(), 1);
  // Extract passes ownership back to the caller, which is why the test deletes the object itself
  // at the end.
  EXPECT_EQ(set.Extract(first), first);
  EXPECT_EQ(set.Find("v"), nullptr);
  delete first;
}

TEST(ExprLexer, ReadsTokens)
{
  TExprSimpleLexer lexer("a1_ <= <> >= < > 12.5e+1 ( ) , \u00E9");
  // The constructor has already read the first token, so it is checked before NextTok is called
  // for the first time.
  EXPECT_EQ(lexer.CurrTok(), etIdentifier);
  EXPECT_EQ(lexer.TokenAsString(), "a1_");
  const TExprToken expected[] = {etLessEqual, etNotEqual, etGreaterEqual, etLess, etGreater, etNumber,
                                 etLParen,    etRParen,   etComma,        CharToken(0xE9), etEof};
  for (TExprToken token : expected) {
    lexer.NextTok();
    EXPECT_EQ(lexer.CurrTok(), token);
    // The numeric value belongs to the current token and is read only while that token is a
    // number: 12.5e+1 is 125.
    if (token == etNumber) {
      EXPECT_DOUBLE_EQ(lexer.TokenAsNumber(), 125);
    }
  }
  lexer.Reset();
  EXPECT_EQ(lexer.TokenAsString(), "a1_");
  // Only single characters up to 0xFF that have no other role in the grammar get a token of their
  // own. Blanks and the underscore, which belongs to identifiers, are excluded.
  EXPECT_EQ(CharToken(' '), etInvalid);
  EXPECT_EQ(CharToken('_'), etInvalid);
  EXPECT_EQ(CharToken(0x100), etInvalid);
  EXPECT_NE(CharToken('~'), etInvalid);
}

} // namespace
