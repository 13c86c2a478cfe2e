// The numeric edit box: typed characters, the range test and the decimals shown.
#include "services/DialogAnswerer.h"
#include "widgets/NumEdit.h"

#include "services/tests/TestSupport.h"
#include "WidgetTestSupport.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>

namespace {

// Types text as key presses carrying the characters, as a keyboard layout would.
void Type(QWidget* widget, const QString& text)
{
  for (const QChar c : text) {
    // The key code is left unknown, so the edit box has to judge by the character the event
    // carries.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(widget, &press);
  }
}

TEST(NumEdit, OnlyNumberCharactersAreTyped)
{
  const TDecimalSeparatorScope point('.');
  TNumEdit edit;
  // A new box shows "0", which would otherwise stay in front of the typed text.
  edit.clear();
  // The comma becomes the separator in force, a point, while the letters and the space are
  // dropped: "-1.52" remains.
  Type(&edit, "-1,5ab 2");
  EXPECT_EQ(edit.text(), "-1.52");
  // Backspace brings no number character, yet the filter must let it through.
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "-1.5");
  // U+2212 is the typographic minus sign; unlike the ASCII hyphen it is refused, as is the
  // Cyrillic letter.
  Type(&edit, QString::fromUtf8("ж\u2212"));
  EXPECT_EQ(edit.text(), "-1.5");
}

TEST(NumEdit, PointAndCommaBecomeTheDecimalSeparator)
{
  const TDecimalSeparatorScope comma(',');
  TNumEdit edit;
  edit.clear();
  Type(&edit, "2.5");
  EXPECT_EQ(edit.text(), "2,5");
}

TEST(NumEdit, EnterOutsideTheRangeShowsTheRangeError)
{
  const TDecimalSeparatorScope comma(',');
  // Created before the key press, so that it is in place to take the error message, which is then
  // read from Messages.
  TDialogAnswerer answerer;
  TNumEdit edit;
  edit.SetMin(1);
  edit.SetMax(10);
  edit.setText("0,5");
  QTest::keyClick(&edit, Qt::Key_Return);
  ASSERT_EQ(answerer.Messages.size(), 1u);
  EXPECT_EQ(answerer.Messages[0].Text, "Значение должено быть в интервале от 1 до 10");
  EXPECT_EQ(answerer.Messages[0].DlgType, mtError);
  EXPECT_TRUE(edit.GetError());
  EXPECT_EQ(edit.text(), "0,5") << "the text is kept";
  edit.setText("7");
  // A new text within 1 to 10 clears the error without another Enter.
  EXPECT_FALSE(edit.GetError());
  EXPECT_DOUBLE_EQ(edit.Value(), 7);
  edit.setText("abc");
  EXPECT_FALSE(edit.GetError()) << "a text that is no number passes";
}

TEST(NumEdit, LeavingAnEmptyFieldGivesZeroOnlyWhenTheRangeHoldsIt)
{
  TDialogAnswerer answerer;
  TNumEdit edit;
  edit.SetMin(-5);
  edit.SetMax(5);
  edit.SetValue(3);
  edit.clear();
  QFocusEvent out(QEvent::FocusOut);
  // The event is sent directly, so the box needs neither a window nor the real focus.
  QCoreApplication::sendEvent(&edit, &out);
  EXPECT_EQ(edit.text(), "0");
  EXPECT_DOUBLE_EQ(edit.Value(), 0);

  // The range is now 1 to 5 and no longer holds 0, so the field stays empty, and leaving it shows
  // no message.
  edit.SetMin(1);
  edit.clear();
  QCoreApplication::sendEvent(&edit, &out);
  EXPECT_EQ(edit.text(), "");
  EXPECT_TRUE(answerer.Messages.empty());
}

TEST(NumEdit, TheValueDecidesTheDecimalsShown)
{
  const TDecimalSeparatorScope point('.');
  TNumEdit edit;
  EXPECT_EQ(edit.text(), "0");
  edit.SetValue(2.5);
  EXPECT_EQ(edit.Decimals(), 1);
  EXPECT_EQ(edit.text(), "2.5");
  // Three decimals are the limit here: 2.12345 is shown as 2.123. The count also falls again, to 0
  // for the whole number 4.
  edit.SetValue(2.12345);
  EXPECT_EQ(edit.Decimals(), 3);
  EXPECT_EQ(edit.text(), "2.123");
  edit.SetValue(4);
  EXPECT_EQ(edit.Decimals(), 0);
  EXPECT_EQ(edit.text(), "4");
}

} // namespace
