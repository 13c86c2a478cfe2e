/*
 * Evaluates arithmetic typed into an edit field, after rewriting the text into what the expression
 * evaluator accepts. The first percent sign is expanded into plain arithmetic, then both decimal
 * marks are unified, and the result goes to an evaluator set up afresh with the functions and
 * constants below. Syntax errors and results that are not finite come back as false.
 */
#include "services/FieldCalc.h"

#include "services/ExprEval.h"
#include "services/NumberText.h"
#include "services/TextUtils.h"

#include <cmath>
#include <string>

namespace {

constexpr long double PiExtended = 3.141592653589793238462643383279502884L;

// Degrees to radians in extended precision, rounded to double.
double ToRadians(double degrees)
{
  return static_cast<double>(static_cast<long double>(degrees) * PiExtended / 180.0L);
}

double ToDegrees(double radians)
{
  return static_cast<double>(static_cast<long double>(radians) * 180.0L / PiExtended);
}

double Sin(double x)
{
  return std::sin(ToRadians(x));
}

double Cos(double x)
{
  return std::cos(ToRadians(x));
}

double ASin(double x)
{
  return ToDegrees(std::asin(x));
}

double ACos(double x)
{
  return ToDegrees(std::acos(x));
}

double Tg(double x)
{
  return std::tan(ToRadians(x));
}

// At 0 the tangent is 0 and the quotient infinite, which CalcExpression turns into a failure.
double Ctg(double x)
{
  return 1.0 / std::tan(ToRadians(x));
}

double ATg(double x)
{
  return ToDegrees(std::atan(x));
}

double ACtg(double x)
{
  // Avoids dividing by zero. Elsewhere negative arguments give negative angles: -1 gives -45.
  if (std::fabs(x) <= 1e-12)
    return 90.0;
  return ToDegrees(std::atan(1.0 / x));
}

double Sqr(double x)
{
  return x * x;
}

double Sqrt(double x)
{
  return std::sqrt(x);
}

double Exp(double x)
{
  return std::exp(x);
}

double Ln(double x)
{
  return std::log(x);
}

double Lg(double x)
{
  return std::log10(x);
}

double Rad(double x)
{
  return x * M_PI / 180.0;
}

double Deg(double x)
{
  return x * 180.0 / M_PI;
}

double Abs(double x)
{
  return std::fabs(x);
}

// Both decimal marks count, because percent expansion runs before the marks are unified.
bool IsOperandChar(char c)
{
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.' ||
         c == ',';
}

// Where the operand that ends at last (inclusive) begins, or npos when the text
// there ends in no operand.
size_t OperandStart(const std::string& text, size_t last)
{
  // Walks back to the matching parenthesis, then over a name before it: for SIN(30) the
  // parenthesis is at 3 and the operand starts at 0. Without a match the depth never returns to
  // zero.
  if (text[last] == ')') {
    int depth = 0;
    size_t i = last + 1;
    while (i-- > 0) {
      if (text[i] == ')')
        ++depth;
      else if (text[i] == '(' && --depth == 0)
        break;
    }
    if (depth != 0)
      return std::string::npos;
    // A function call: its name belongs to the operand.
    while (i > 0 && IsOperandChar(text[i - 1]))
      --i;
    return i;
  }
  if (!IsOperandChar(text[last]))
    return std::string::npos;
  size_t i = last;
  while (i > 0 && IsOperandChar(text[i - 1]))
    --i;
  return i;
}

// Replaces the first "%" by its meaning: a percentage of the base after an operand,
// the base itself elsewhere.
std::string ExpandPercent(const std::string& text, double percentBase)
{
  const size_t percent = text.find('%');
  if (percent == std::string::npos)
    return text;
  // The parentheses keep the sign of a negative base attached to it.
  const std::string base = "(" + FloatToText(percentBase) + ")";
  size_t last = percent;
  // The cast keeps UTF-8 bytes above 127 from comparing as negative and being skipped as blanks.
  while (last > 0 && static_cast<unsigned char>(text[last - 1]) <= ' ')
    --last;
  const size_t start = last > 0 ? OperandStart(text, last - 1) : std::string::npos;
  if (start == std::string::npos)
    return text.substr(0, percent) + base + text.substr(percent + 1);
  const std::string operand = text.substr(start, percent - start);
  // With base 50, 200+10% becomes 200+((10)*(50)/100), which is 205, while 200+% takes the branch
  // above and becomes 200+(50).
  return text.substr(0, start) + "((" + operand + ")*" + base + "/100)" + text.substr(percent + 1);
}

} // namespace

bool CalcExpression(std::string_view text, double& value, double percentBase)
{
  if (Trim(text).empty())
    return false;
  std::string expr = ExpandPercent(std::string(text), percentBase);
  const char sep = FormatSettings().DecimalSeparator;
  // Runs after the expansion so that the mark in the inserted base is unified too. Commas become
  // decimal marks here, so they can't separate arguments; the functions registered below each take
  // one.
  for (char& c : expr)
    if (c == '.' || c == ',')
      c = sep;

  TEvaluator evaluator;
  evaluator.AddFunc("SIN", Sin);
  evaluator.AddFunc("COS", Cos);
  evaluator.AddFunc("ASIN", ASin);
  evaluator.AddFunc("ACOS", ACos);
  evaluator.AddFunc("TG", Tg);
  evaluator.AddFunc("CTG", Ctg);
  evaluator.AddFunc("ATG", ATg);
  evaluator.AddFunc("ACTG", ACtg);
  evaluator.AddFunc("SQR", Sqr);
  evaluator.AddFunc("SQRT", Sqrt);
  evaluator.AddFunc("EXP", Exp);
  evaluator.AddFunc("LN", Ln);
  evaluator.AddFunc("LG", Lg);
  evaluator.AddFunc("RAD", Rad);
  evaluator.AddFunc("DEG", Deg);
  evaluator.AddFunc("ABS", Abs);
  evaluator.AddConst("PI", 3.141592653589793);
  // Names ignore case, so E works too, but directly after a digit the letter is read as an
  // exponent: 2e3 is 2000.
  evaluator.AddConst("e", 2.718281828459045);

  double result = 0;
  try {
    result = evaluator.Evaluate(expr);
  } catch (const EExprEvalError&) {
    return false;
  }
  // An infinite or undefined result (1/0, LN(0), SQRT(-1)) is no value for a field.
  if (!std::isfinite(result))
    return false;
  value = result;
  return true;
}

bool CalcExpression(std::string_view text, double& value)
{
  // With a base of 0 a percentage counts as zero: 5+10% is 5.
  return CalcExpression(text, value, 0);
}

bool CheckExpression(std::string_view text, int& code)
{
  double value = 0;
  // Exceptions that CalcExpression lets through also pass here, leaving code unchanged.
  if (CalcExpression(text, value))
    return true;
  code = ExpressionErrorCode;
  return false;
}
