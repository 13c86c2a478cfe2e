// The field calculator: functions in degrees, decimal marks, percentages and failures.
#include "services/ExprEval.h"
#include "services/FieldCalc.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

// An expression, the amount its percentages refer to, and the expected result.
struct CalcCase {
  const char* Text;
  double PercentBase;
  double Expected;
  friend void PrintTo(const CalcCase& c, std::ostream* os)
  {
    *os << "'" << c.Text << "' with base " << c.PercentBase;
  }
};

// The index keeps the names unique, since different expressions can shrink to the same identifier.
std::string CalcName(const ::testing::TestParamInfo<CalcCase>& info)
{
  return CaseName(info.param.Text) + "_" + std::to_string(info.index);
}

// Runs each expression under both decimal separators, since typed input must mean the same with
// either setting.
class CalcValues : public ::testing::TestWithParam<std::tuple<CalcCase, char>> {};

TEST_P(CalcValues, EvaluateWhateverTheDecimalSeparator)
{
  const auto& [c, separator] = GetParam();
  const TDecimalSeparatorScope scope(separator);
  double value = -999;
  ASSERT_TRUE(CalcExpression(c.Text, value, c.PercentBase));
  EXPECT_NEAR(value, c.Expected, 1e-12);
  // CheckExpression takes no percentage base, so only cases with base 0 can be compared. The 7
  // shows that the code is left alone on success.
  if (c.PercentBase == 0) {
    int code = 7;
    EXPECT_TRUE(CheckExpression(c.Text, code));
    EXPECT_EQ(code, 7);
  }
}

// A percentage after an operand is that share of the base: "10+50%" with base 200 is 10 + 100 =
// 110, and "200/50%" with base 80 is 200 / 40 = 5. A lone sign is the whole base, so "10-%" with
// base -5 is 15. Angles are in degrees in both directions.
const CalcCase ValueCases[] = {
  {"0", 0, 0},
  {"100/3+2", 0, 100.0 / 3 + 2},
  {"1,5*2", 0, 3},
  {"1.5*2", 0, 3},
  {"1,000", 0, 1},
  {"SIN(30)", 0, 0.5},
  {"sin(30)*2+1", 0, 2},
  {"COS(60)", 0, 0.5},
  {"ASIN(0.5)", 0, 30},
  {"ACOS(0,5)", 0, 60},
  {"TG(45)", 0, 1},
  {"CTG(45)", 0, 1},
  {"ATG(1)", 0, 45},
  {"ACTG(0)", 0, 90},
  {"ACTG(-1)", 0, -45},
  {"ACTG(1)", 0, 45},
  {"SQR(3)", 0, 9},
  {"SQRT(2)*50", 0, std::sqrt(2.0) * 50},
  {"EXP(0)", 0, 1},
  {"LN(e)", 0, 1},
  {"LG(1000)", 0, 3},
  {"RAD(180)", 0, M_PI},
  {"DEG(PI)", 0, 180},
  {"ABS(-2)", 0, 2},
  {"Pi", 0, M_PI},
  {"5>3", 0, 1},
  {"7 div 2", 0, 3},
  // Percentages: of the base after an operand, the base itself elsewhere.
  {"50%", 0, 0},
  {"%", 0, 0},
  {"50%", 80, 40},
  {"%/2", 80, 40},
  {"2*%", 80, 160},
  {"10+50%", 200, 110},
  {"10 + 50 %", 200, 110},
  {"(1+1)%", 50, 1},
  {"SQRT(4)%", 50, 1},
  {"10-%", -5, 15},
  {"%*2", 12.5, 25},
  {"12,5%", 8, 1},
  {"200/50%", 80, 5},
};

INSTANTIATE_TEST_SUITE_P(Cases, CalcValues,
                         ::testing::Combine(::testing::ValuesIn(ValueCases), ::testing::Values('.', ',')),
                         [](const auto& info) {
                           const CalcCase& c = std::get<0>(info.param);
                           return CaseName(c.Text) + "_" + std::to_string(info.index) +
                                  (std::get<1>(info.param) == ',' ? "_comma" : "_point");
                         });

class CalcFailures : public ::testing::TestWithParam<CalcCase> {};

TEST_P(CalcFailures, ReturnFalseAndKeepTheValue)
{
  // An improbable start value makes any write to the output on failure visible.
  double value = -999;
  EXPECT_FALSE(CalcExpression(GetParam().Text, value, GetParam().PercentBase));
  EXPECT_EQ(value, -999);
  int code = 0;
  EXPECT_FALSE(CheckExpression(GetParam().Text, code));
  EXPECT_EQ(code, ExpressionErrorCode);
}

// Infinite and undefined results count as failures here, although the evaluator itself returns
// them for "1/0" and "0/0".
INSTANTIATE_TEST_SUITE_P(Cases, CalcFailures,
                         ::testing::Values(CalcCase{"", 0, 0}, CalcCase{"   ", 0, 0}, CalcCase{"X1", 0, 0},
                                           CalcCase{"2 3", 0, 0}, CalcCase{"SIN 30", 0, 0}, CalcCase{"(1", 0, 0},
                                           CalcCase{"1/0", 0, 0}, CalcCase{"-1/0", 0, 0}, CalcCase{"0/0", 0, 0},
                                           CalcCase{"SQRT(-1)", 0, 0}, CalcCase{"LN(0)", 0, 0},
                                           CalcCase{"50%%", 10, 0}),
                         CalcName);

TEST(CalcExpression, OneArgumentFormUsesBaseZero)
{
  double value = -1;
  // With base 0 the percentage adds nothing: 20 + 50% of 0 stays 20.
  ASSERT_TRUE(CalcExpression("20+50%", value));
  EXPECT_DOUBLE_EQ(value, 20);
}

TEST(CalcExpression, OtherErrorsReachTheCaller)
{
  double value = 0;
  // Not every failure is turned into false: integer division by zero and malformed numbers leave
  // the function as exceptions, so callers have to expect both.
  EXPECT_THROW(CalcExpression("7 div 0", value), EDivByZero);
  EXPECT_THROW(CalcExpression("2e", value), EConvertError);
}

} // namespace
