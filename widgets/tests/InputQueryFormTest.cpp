// Layout and input rules of the input box.
#include "widgets/InputQueryForm.h"

#include "WidgetTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// Computes a * b / c rounded to the nearest integer, halves away from zero: MulDiv(50, 7, 4) is
// 87.5 and gives 88. Going through double keeps the product from overflowing int.
int MulDiv(int a, int b, int c)
{
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

TEST(InputQueryForm, IsLaidOutInDialogUnits)
{
  TInputQueryForm form("Имя", "Введите имя блока:", nullptr, "Блок 1");
  // A horizontal dialog unit is a quarter of x and a vertical one an eighth of y. With x = 7 the
  // 300 units of width make 525 pixels.
  const int x = form.DialogUnitX(), y = form.DialogUnitY();
  ASSERT_GT(x, 0);
  const int clientWidth = MulDiv(300, x, 4);
  EXPECT_EQ(form.width(), clientWidth);
  EXPECT_EQ(form.windowTitle(), "Имя");
  EXPECT_EQ(form.Prompt->pos(), QPoint(MulDiv(8, x, 4), MulDiv(8, y, 8)));
  EXPECT_LE(form.Prompt->width(), clientWidth - 3 * form.Prompt->x());
  EXPECT_EQ(form.Edit->x(), form.Prompt->x());
  // QRect::bottom() is y + height - 1, so the + 1 gives the first row below the prompt; 5 is the
  // gap in pixels.
  EXPECT_EQ(form.Edit->y(), form.Prompt->geometry().bottom() + 1 + 5);
  EXPECT_EQ(form.Edit->width(), clientWidth - 2 * form.Prompt->x());
  EXPECT_EQ(form.ButtonPanel->y(), form.Edit->geometry().bottom() + 1 + 15);
  EXPECT_EQ(form.ButtonPanel->height(), MulDiv(26, y, 8));
  EXPECT_EQ(form.ButtonPanel->geometry().bottom() + 1, form.height());
  const int buttonWidth = MulDiv(50, x, 4);
  // Counted from the right edge: a margin of 10, Cancel, a gap of 10, then OK. That makes two
  // button widths plus 20.
  EXPECT_EQ(form.ButtonOK->geometry(), QRect(clientWidth - 2 * buttonWidth - 20,
                                             (form.ButtonPanel->height() - MulDiv(14, y, 8)) / 2, buttonWidth,
                                             MulDiv(14, y, 8)));
  EXPECT_EQ(form.ButtonCancel->x(), clientWidth - buttonWidth - 10);
  EXPECT_EQ(form.ButtonOK->text(), "ОК");
  EXPECT_EQ(form.ButtonCancel->text(), "Отмена");
  EXPECT_TRUE(form.ButtonOK->isDefault());
  // The initial text is selected, so typing replaces it.
  EXPECT_EQ(form.Edit->selectedText(), "Блок 1");
}

TEST(InputQueryForm, OKNeedsANonBlankText)
{
  TInputQueryForm form("c", "p", nullptr, "   ");
  EXPECT_FALSE(form.ButtonOK->isEnabled());
  // The button follows each change of the text, in both directions; spaces and tabs alone count as
  // blank.
  form.Edit->setText(" x ");
  EXPECT_TRUE(form.ButtonOK->isEnabled());
  form.Edit->setText("\t");
  EXPECT_FALSE(form.ButtonOK->isEnabled());
}

TEST(InputQueryForm, AValueListGivesAnEditableDropDown)
{
  const std::vector<std::string> list{"первый", "второй"};
  TInputQueryForm form("c", "p", &list, "второй");
  ASSERT_NE(form.Combo, nullptr);
  EXPECT_TRUE(form.Combo->isEditable());
  EXPECT_EQ(form.Combo->count(), 2);
  EXPECT_EQ(form.Value(), "второй");
  // Edit also works in the drop-down variant: what is set there is what Value() returns, even if
  // it is not in the list.
  form.Edit->setText("третий");
  EXPECT_EQ(form.Value(), "третий");
}

} // namespace
