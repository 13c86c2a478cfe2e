/*
 * Drives a parameter panel through the widgets it builds. A test adds controls through the panel,
 * finds the resulting buttons and line edits among its Qt children and acts on them as a user
 * would. It then reads the handles returned by the Add calls to see that the input arrived.
 * Counters filled by the OnChange callbacks separate user actions, which report a change, from
 * property writes, which do not. The shortcut test uses no panel and checks the key conversion
 * function alone.
 */
#include "app/DynParamPanel.h"
#include "app/tests/AppTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

// Base classes are constructed before members, so the application base is in place before Panel;
// Qt needs its application object before a widget is created.
class DynPanelTest : public TWithApplication, public ::testing::Test {
protected:
  void SetUp() override { TestApplication(); }

  // The search is recursive and the tests index its result in the order in which the controls were
  // added, so changing the order of the Add calls in a test also changes its indices.
  QList<QToolButton*> Buttons() { return Panel.findChildren<QToolButton*>(); }
  QList<QLineEdit*> Edits() { return Panel.findChildren<QLineEdit*>(); }

  // The user types Text into the field and confirms it.
  static void Type(QLineEdit* Edit, const QString& Text)
  {
    // Setting the text from code does not emit editingFinished, so the signal that Enter or a loss
    // of focus would give is emitted by hand.
    Edit->setText(Text);
    emit Edit->editingFinished();
  }

  TDynParamPanel Panel;
};

} // namespace

TEST_F(DynPanelTest, ButtonsShowTheirCaptionOrHintAndReportPresses)
{
  auto picture = Panel.AddButton("");
  picture->SetHint("Линия");
  auto text = Panel.AddTextButton("Замкнуть");
  auto apply = Panel.AddApplyButton("Применить");
  ASSERT_EQ(3, Buttons().size());
  EXPECT_EQ("Линия", Buttons()[0]->text().toStdString());
  EXPECT_EQ("Замкнуть", Buttons()[1]->text().toStdString());
  EXPECT_EQ("Применить", Buttons()[2]->text().toStdString());

  std::vector<IDynControl*> changes;
  for (auto& b : {picture, text, apply})
    b->SetOnChange([&](IDynControl* sender) { changes.push_back(sender); });
  // The tag shows which control the callback received: 7 read back from the sender means it was
  // the text button.
  text->SetTag(7);
  Buttons()[1]->click();
  ASSERT_EQ(1u, changes.size());
  EXPECT_EQ(7, changes[0]->GetTag());
  EXPECT_FALSE(text->GetDown()); // a plain button does not stay down
  // Writing properties never reports a change.
  picture->SetDown(true);
  apply->SetEnabled(false);
  apply->SetVisible(false);
  EXPECT_EQ(1u, changes.size());
  EXPECT_FALSE(Buttons()[2]->isEnabled());
  // The panel is never shown, so isVisible would be false for any child; isHidden tells whether
  // this button itself was hidden.
  EXPECT_TRUE(Buttons()[2]->isHidden());
}

TEST_F(DynPanelTest, TogglesFlipAndGroupsKeepOneDown)
{
  auto toggle = Panel.AddTextButton("Орто");
  toggle->SetToggle(true);
  auto a = Panel.AddButton("A");
  auto b = Panel.AddButton("B");
  auto c = Panel.AddButton("C");
  Panel.GroupButtons({a, b, c});
  // Grouping puts the first button down without a press. The callbacks are attached afterwards, so
  // presses counts clicks alone.
  EXPECT_TRUE(a->GetDown());
  EXPECT_FALSE(b->GetDown());
  int presses = 0;
  for (auto& x : {toggle, a, b, c})
    x->SetOnChange([&](IDynControl*) { ++presses; });

  // Index 0 is the toggle, and 1 to 3 are the group in the order it was added.
  const QList<QToolButton*> buttons = Buttons();
  buttons[0]->click();
  EXPECT_TRUE(toggle->GetDown());
  buttons[0]->click();
  EXPECT_FALSE(toggle->GetDown());
  buttons[3]->click();
  EXPECT_EQ((std::vector<bool>{false, false, true}), (std::vector<bool>{a->GetDown(), b->GetDown(), c->GetDown()}));
  buttons[3]->click(); // pressing the down button of a group keeps it down
  EXPECT_TRUE(c->GetDown());
  EXPECT_TRUE(buttons[3]->isChecked());
  EXPECT_FALSE(buttons[1]->isChecked());
  // Two clicks on the toggle and two on the third group button. The second press of a button that
  // is already down still counts, while the release of the first one does not.
  EXPECT_EQ(4, presses);
}

TEST_F(DynPanelTest, NumberFieldsTakeTypedValuesAndFixThem)
{
  auto length = Panel.AddFloat("Длина", 12.5);
  auto count = Panel.AddInteger("Количество", 3);
  length->SetFixable(true);
  ASSERT_EQ(2, Edits().size());
  EXPECT_EQ("12.5", Edits()[0]->text().toStdString());
  EXPECT_EQ("3", Edits()[1]->text().toStdString());
  QList<QLabel*> labels = Panel.findChildren<QLabel*>();
  ASSERT_EQ(2, labels.size());
  EXPECT_EQ("Длина", labels[0]->text().toStdString());

  int changes = 0;
  length->SetOnChange([&](IDynControl*) { ++changes; });
  count->SetOnChange([&](IDynControl*) { ++changes; });

  struct TCase {
    QString Typed;
    double Expected;
    int Changes;
  };
  // The cases run in order on one field and Changes is a running total. 40 gives the first change,
  // and 10*2+0,5 is calculated to 20.5, with the comma as decimal sign, for the second. Text that
  // is no number keeps 20.5, and typing the value already held reports nothing.
  const std::vector<TCase> cases = {
      {"40", 40, 1}, {"10*2+0,5", 20.5, 2}, {"abc", 20.5, 2}, {"20.5", 20.5, 2}};
  for (const TCase& c : cases) {
    Type(Edits()[0], c.Typed);
    EXPECT_DOUBLE_EQ(c.Expected, length->GetValue()) << c.Typed.toStdString();
    EXPECT_EQ(c.Changes, changes) << c.Typed.toStdString();
  }
  EXPECT_TRUE(length->GetFixed());
  EXPECT_EQ("20.5", Edits()[0]->text().toStdString());

  // An integer field rounds what is typed: 4.6 becomes 5, which is the third change.
  Type(Edits()[1], "4.6");
  EXPECT_DOUBLE_EQ(5, count->GetValue());
  EXPECT_FALSE(count->GetFixed()); // not fixable
  EXPECT_EQ(3, changes);

  // A command writes values without a change and clears Fixed itself.
  length->SetValue(7.25);
  length->SetFixed(false);
  EXPECT_EQ("7.25", Edits()[0]->text().toStdString());
  EXPECT_EQ(3, changes);

  count->SetReadOnly(true);
  EXPECT_TRUE(Edits()[1]->isReadOnly());
  // Read-only stops a user's typing but not setText, so the signal still reaches the panel, which
  // has to ignore the 9.
  Type(Edits()[1], "9");
  EXPECT_DOUBLE_EQ(5, count->GetValue());
  EXPECT_EQ(3, changes);
}

TEST_F(DynPanelTest, MenuItemsSeparatorsAndClearing)
{
  auto item = Panel.AddMenuItem("Отменить");
  auto separator = Panel.AddSeparator();
  auto field = Panel.AddFloat("X");
  int presses = 0;
  item->SetOnChange([&](IDynControl*) { ++presses; });
  ASSERT_EQ(1, Panel.PopupMenu()->actions().size());
  EXPECT_EQ("Отменить", Panel.PopupMenu()->actions()[0]->text().toStdString());
  Panel.PopupMenu()->actions()[0]->trigger();
  EXPECT_EQ(1, presses);
  // The menu item and the separator count as controls beside the number field.
  EXPECT_EQ(3, Panel.ControlCount());

  Panel.BeginUpdate();
  Panel.BeginUpdate();
  Panel.EndUpdate();
  // Updates nest: after two begins and one end the panel is still updating.
  EXPECT_TRUE(Panel.Updating());
  Panel.EndUpdate();
  EXPECT_FALSE(Panel.Updating());

  Panel.Clear();
  EXPECT_EQ(0, Panel.ControlCount());
  EXPECT_TRUE(Edits().isEmpty());
  EXPECT_TRUE(Panel.PopupMenu()->actions().isEmpty());
  // Handles the command still holds stay usable.
  field->SetValue(3);
  item->SetDown(true);
  separator->SetVisible(false);
  EXPECT_DOUBLE_EQ(3, field->GetValue());
}

TEST(DynShortCut, MapsStoredShortcutsToKeys)
{
  EXPECT_EQ((Qt::CTRL | Qt::Key_Z).toCombined(), DynShortCutToQtKey(0x4000 | 'Z'));
  EXPECT_EQ(int(Qt::Key_F2), DynShortCutToQtKey(0x71));
  // The high bits carry the modifiers and the low byte the key: 0x4000 gives Ctrl above, and
  // 0xA000 gives Shift and Alt together.
  EXPECT_EQ((Qt::SHIFT | Qt::ALT | Qt::Key_5).toCombined(), DynShortCutToQtKey(0xA000 | '5'));
  EXPECT_EQ(0, DynShortCutToQtKey(0));
  // A low byte without a matching key gives 0 for the whole shortcut, not the bare modifier.
  EXPECT_EQ(0, DynShortCutToQtKey(0x4000 | 0x01));
}

TEST_F(DynPanelTest, LinksAreFlatTextsThatReportClicksAndNumberFieldsTellTypedValues)
{
  auto link = Panel.AddLink("Параметры штриховки");
  auto field = Panel.AddFloat("&L", 5);
  ASSERT_EQ(1, Buttons().size());
  QToolButton* widget = Buttons()[0];
  EXPECT_EQ("DynLink", widget->objectName().toStdString());
  EXPECT_EQ("Параметры штриховки", widget->text().toStdString());
  EXPECT_TRUE(widget->autoRaise());
  int clicks = 0;
  link->SetOnChange([&](IDynControl*) { ++clicks; });
  widget->click();
  EXPECT_EQ(1, clicks);
  // The initial 5 does not count as a typed value. Typing 12 sets HasValue, and a later SetValue
  // clears it again.
  EXPECT_FALSE(field->HasValue());
  QList<QLineEdit*> edits = Panel.findChildren<QLineEdit*>();
  ASSERT_EQ(1, edits.size());
  Type(edits[0], "12");
  EXPECT_TRUE(field->HasValue());
  EXPECT_FALSE(field->GetFixed()); // typed, though the field is not fixable
  field->SetValue(3);
  EXPECT_FALSE(field->HasValue());
}
