// The special-sign dialogs offscreen, driven through their widgets and keys.
#include "draftcmds/widgets/SignForms.h"

#include <QApplication>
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
      QWidget* w = target == 0 ? static_cast<QWidget*>(F.Memo()) : target == 1 ? F.ButtonOk() : F.ButtonCancel();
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
  EXPECT_EQ(l, (Lines{"1", "2"}));
}

TEST(SignFormsTest, EmptyLinesComeBackAndEnterStartsALine)
{
  Lines l{"1", "", "3"};
  EXPECT_TRUE(RunGroupDialog(l, [](TForm47_19& F) {
    EXPECT_EQ(F.Memo()->toPlainText(), "1\n\n3");
    F.Memo()->moveCursor(QTextCursor::End);
    QTest::keyClick(F.Memo(), Qt::Key_Return);
    QTest::keyClicks(F.Memo(), " 4 ");
    EXPECT_TRUE(F.isVisible()); // Enter did not close it
    F.ButtonOk()->click();
  }));
  EXPECT_EQ(l, (Lines{"1", "", "3", " 4 "}));
}

TEST(SignFormsTest, OneLongLineStaysOneLine)
{
  const std::string longLine(300, '7');
  Lines l{longLine};
  EXPECT_TRUE(RunGroupDialog(l, [](TForm47_19& F) { F.ButtonOk()->click(); }));
  EXPECT_EQ(l, (Lines{longLine}));
}

} // namespace
