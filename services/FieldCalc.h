// Numbers typed into edit fields may be arithmetic expressions (100/3+2,
// SQRT(2)*50, 1,5*2): either decimal mark, trigonometry in degrees, and failure
// reported as false instead of an exception.
#pragma once

#include <string_view>

// The code CheckExpression reports for a text that does not evaluate.
constexpr int ExpressionErrorCode = 405;

// True and value set when the text evaluates to a finite number; false, value
// untouched, for an empty or blank text, a text the evaluator rejects, or a result
// that is infinite or NaN. "%" right after an operand (a number, a name, a
// parenthesised group or a function call) takes that operand as a percentage of
// percentBase; a "%" elsewhere stands for percentBase itself. Only the first "%"
// is read so. A number the format settings do not accept and "div" or "mod" by
// zero raise (EConvertError, EDivByZero).
bool CalcExpression(std::string_view text, double& value, double percentBase);
bool CalcExpression(std::string_view text, double& value);

// Evaluates like CalcExpression; on failure code becomes ExpressionErrorCode.
// code is left alone on success.
bool CheckExpression(std::string_view text, int& code);
