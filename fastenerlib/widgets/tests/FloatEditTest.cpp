/*
 * Checks a number field that accepts arithmetic. Text goes in through simulated keys or setText,
 * is evaluated on Enter or when the value is read, and is clamped to the bounds; text that does
 * not evaluate gives way to the last good value. The value keeps full precision while the text is
 * rounded.
 */
#include "fastenerlib/widgets/FloatEdit.h"
#include "fastenerlib/widgets/tests/QtApp.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FloatEditTest : public ::testing::Test {
protected:
  void SetUp() override { EnsureQtApplication(); }
};

// Types the text into the emptied field and presses Enter.
void Type(TFloatEdit& Edit, const QString& Text)
{
  // The old text is removed first, as the keys would otherwise add to it; Return confirms the
  // entry.
  Edit.selectAll();
  QTest::keyClick(&Edit, Qt::Key_Delete);
  QTest::keyClicks(&Edit, Text);
  QTest::keyClick(&Edit, Qt::Key_Return);
}

} // namespace

TEST_F(FloatEditTest, TypedExpressionsAreEvaluatedAndClamped)
{
  struct TCase {
    double Min, Max;
    const char* Text;
    double Value;
    const char* Shown;
  };
  // With bounds 0 and 10, "2*8" gives 16 and is clamped to 10. Equal bounds mean no limit: -40
  // passes with 5 and 5. A comma works as a decimal point, and 1/3 shows three decimals but keeps
  // its full value.
  const TCase cases[] = {
      {0, 10, "2*8", 10, "10"},
      {0, 10, "-3", 0, "0"},
      {0, 10, "7/2", 3.5, "3.5"},
      {0, 0, "2*8", 16, "16"},
      {0, 0, "1,5*2", 3, "3"},
      {5, 5, "-40", -40, "-40"},
      {0, 0, "1/3", 1.0 / 3, "0.333"},
  };
  for (const TCase& c : cases) {
    TFloatEdit edit;
    edit.SetMin(c.Min);
    edit.SetMax(c.Max);
    Type(edit, c.Text);
    EXPECT_DOUBLE_EQ(edit.Value(), c.Value) << c.Text;
    EXPECT_EQ(edit.text().toStdString(), c.Shown) << c.Text;
  }
}

TEST_F(FloatEditTest, TextThatDoesNotEvaluateRestoresThePreviousValue)
{
  TFloatEdit edit;
  edit.SetValue(12.5);
  Type(edit, "2*(");
  EXPECT_DOUBLE_EQ(edit.Value(), 12.5);
  EXPECT_EQ(edit.text(), "12.5");
  // Reading the value parses a changed text that was never confirmed.
  edit.setText("4+4");
  EXPECT_DOUBLE_EQ(edit.Value(), 8);
  edit.setText("abc");
  // The value to fall back on is now 8, from the reading just above, and no longer 12.5.
  EXPECT_DOUBLE_EQ(edit.Value(), 8);
  EXPECT_EQ(edit.text(), "8");
}

TEST_F(FloatEditTest, ReadOnlyFieldKeepsItsValue)
{
  TFloatEdit edit;
  edit.SetValue(3);
  edit.setReadOnly(true);
  edit.setText("9");
  EXPECT_DOUBLE_EQ(edit.Value(), 3);
}

TEST_F(FloatEditTest, ChangeSignalOnlyForADifferentValueAndBoundsDoNotReclamp)
{
  TFloatEdit edit;
  QSignalSpy spy(&edit, &TFloatEdit::Changed);
  edit.SetValue(4);
  edit.SetValue(4);
  EXPECT_EQ(spy.count(), 1);
  // New bounds leave the 4 alone and send no signal; the next SetValue applies them, turning 20
  // into 9.
  edit.SetMin(5);
  edit.SetMax(9);
  EXPECT_DOUBLE_EQ(edit.Value(), 4);
  edit.SetValue(20);
  EXPECT_DOUBLE_EQ(edit.Value(), 9);
  EXPECT_EQ(spy.count(), 2);
}

TEST_F(FloatEditTest, KeyCharTest)
{
  // The last character is a digit outside ASCII, so digits of other scripts count too. Operators
  // are refused here although the field evaluates them when typed.
  for (char32_t c : {U'0', U'9', U'.', U',', U'-', U'\b', U'\r', U'\x0663'})
    EXPECT_TRUE(TFloatEdit::KeyCharIsCorrect(c)) << static_cast<uint32_t>(c);
  for (char32_t c : {U'a', U'Z', U' ', U'+', U'*', U'e'})
    EXPECT_FALSE(TFloatEdit::KeyCharIsCorrect(c)) << static_cast<uint32_t>(c);
}
