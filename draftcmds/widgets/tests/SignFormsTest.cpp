// The special-sign dialogs offscreen, driven through their widgets and keys.
#include "draftcmds/widgets/SignForms.h"

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Lines = std::vector<std::string>;

// Runs the dialog with Act applied to its form once it is shown.
bool RunGroupDialog(Lines& L, const std::function<void(TForm47_19&)>& Act)
{
  // Queued before the modal call, which returns only when Act has closed the form. The visibility
  // check skips forms that exist but are not on screen, and topLevelWidgets returns a copy, so Act
  // may close the form during the loop.
  QTimer::singleShot(0, [Act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<TForm47_19*>(w); f && f->isVisible())
        Act(*f);
  });
  return ShowPositionGroupDialog(L);
}

TEST(SignFormsTest, EscCancelsFromAnyControlAndKeepsTheList)
{
  for (int target = 0; target < 3; ++target) {
    Lines l{"1", "2"};
    const bool ok = RunGroupDialog(l, [target](TForm47_19& F) {
      // The cast gives the outer conditional a common type, as the memo and the buttons are
      // unrelated widget classes.
      QWidget* w = target == 0 ? static_cast<QWidget*>(F.Memo()) : target == 1 ? F.ButtonOk() : F.ButtonCancel();
      // The edit gives Esc something to discard: if it were written back, the list would end in
      // "3".
      F.Memo()->appendPlainText("3");
      QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(ok) << target;
    EXPECT_EQ(l, (Lines{"1", "2"})) << target;
  }
}

TEST(SignFormsTest, AnEmptiedMemoReturnsFalse)
{
  Lines l{"1", "2"};
  EXPECT_FALSE(RunGroupDialog(l, [](TForm47_19& F) {
    F.Memo()->clear();
    F.ButtonOk()->click();
  }));
  // OK on an empty memo counts as a cancel, so the caller's list keeps its entries and is not
  // emptied.
  EXPECT_EQ(l, (Lines{"1", "2"}));
}

TEST(SignFormsTest, EmptyLinesComeBackAndEnterStartsALine)
{
  Lines l{"1", "", "3"};
  EXPECT_TRUE(RunGroupDialog(l, [](TForm47_19& F) {
    // Entries are joined with one line break each, so the empty middle entry shows up as two
    // breaks in a row.
    EXPECT_EQ(F.Memo()->toPlainText(), "1\n\n3");
    F.Memo()->moveCursor(QTextCursor::End);
    QTest::keyClick(F.Memo(), Qt::Key_Return);
    // The spaces around 4 must survive, which shows that lines are not trimmed on the way back.
    QTest::keyClicks(F.Memo(), " 4 ");
    EXPECT_TRUE(F.isVisible()); // Enter did not close it
    F.ButtonOk()->click();
  }));
  EXPECT_EQ(l, (Lines{"1", "", "3", " 4 "}));
}

TEST(SignFormsTest, OneLongLineStaysOneLine)
{
  // 300 characters are meant to be wider than the memo. Only real line breaks may split entries,
  // not wrapping on the screen.
  const std::string longLine(300, '7');
  Lines l{longLine};
  EXPECT_TRUE(RunGroupDialog(l, [](TForm47_19& F) { F.ButtonOk()->click(); }));
  EXPECT_EQ(l, (Lines{longLine}));
}

TEST(SignFormsTest, TheKindGivesTheNumberOfFields)
{
  // For kinds 3 and 36 the flag changes the count: 3 gives 2 fields with it and 4 without, 36
  // gives 2 and 3. The form gets four texts in every case and hides the fields beyond the count.
  struct Case {
    int Kind;
    bool Flag;
    int Fields;
  } cases[] = {{3, true, 2}, {3, false, 4}, {41, false, 3}, {44, false, 1}, {14, false, 2}, {36, true, 2}, {36, false, 3}};
  for (const Case& c : cases) {
    TForm47_1 f(c.Kind, c.Flag, {"a", "b", "c", "d"});
    EXPECT_EQ(f.FieldCount(), c.Fields) << c.Kind;
    for (int i = 0; i < 4; ++i) {
      // The form is never shown, so isVisible would be false for every field. isVisibleTo tells
      // whether the field would appear together with the form.
      EXPECT_EQ(f.Field(i)->isVisibleTo(&f), i < c.Fields) << c.Kind << " " << i;
      EXPECT_EQ(f.Label(i)->isVisibleTo(&f), i < c.Fields) << c.Kind << " " << i;
    }
  }
}

TEST(SignFormsTest, APastedSecondLineIsDroppedAndASymbolGoesToTheCaret)
{
  TForm47_1 f(5, false, {"ab", "", "", ""});
  f.show();
  f.Field(0)->moveCursor(QTextCursor::End);
  // The caret is after "ab", so "x" is appended and everything from the line break on is dropped.
  f.Field(0)->insertPlainText("x\ny");
  EXPECT_EQ(f.Field(0)->toPlainText(), "abx");
  QTextCursor c = f.Field(1)->textCursor();
  f.Field(1)->setPlainText("12");
  // Fetched again after setPlainText, which resets the caret. textCursor returns a copy, so
  // position 1, between "1" and "2", takes effect only through setTextCursor.
  c = f.Field(1)->textCursor();
  c.setPosition(1);
  f.Field(1)->setTextCursor(c);
  // The symbol buttons write into the field that has the focus, so it is set before the click.
  f.Field(1)->setFocus();
  QToolButton* diameter = nullptr;
  for (QToolButton* b : f.Symbols()->widget(0)->findChildren<QToolButton*>())
    if (b->text() == QString::fromUtf8("⌀"))
      diameter = b;
  ASSERT_NE(diameter, nullptr);
  EXPECT_EQ(f.Symbols()->widget(0)->findChildren<QToolButton*>().size(), 49);
  diameter->click();
  EXPECT_EQ(f.Field(1)->toPlainText(), QString::fromUtf8("1⌀2"));
  // Enter goes on to the next field and never into the text.
  QTest::keyClick(f.Field(1), Qt::Key_Return);
  EXPECT_EQ(f.Field(1)->toPlainText(), QString::fromUtf8("1⌀2"));
  EXPECT_EQ(f.Texts()[1], "1⌀2");
}

} // namespace
