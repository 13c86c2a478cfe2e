// The typed cursor offset: evaluation on OK, focus walking with Enter, and the
// three entry points as the windows call them.
#include "widgets/CursorOffsetForm.h"

#include "WidgetTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <numbers>

namespace {

// EXPECT_NE is used instead of ASSERT_NE because the ASSERT macros can leave only a function that
// returns void, and this one returns a pointer.
TFormCursorOffset* Form(QWidget* modal)
{
  auto* form = qobject_cast<TFormCursorOffset*>(modal);
  EXPECT_NE(form, nullptr);
  return form;
}

TEST(CursorOffsetForm, PolarOffsetEvaluatesFormulasAndGivesRadians)
{
  // The handler is registered before InputOffsetPolar because that call returns only once the
  // modal form is closed, and it is the click inside the handler that closes it.
  WhenModal([](QWidget* modal) {
    TFormCursorOffset* form = Form(modal);
    EXPECT_EQ(form->Label1->text(), "L =");
    EXPECT_EQ(form->Label2->text(), "Fi =");
    EXPECT_FALSE(form->EditDz->isVisibleTo(form));
    // The length is a formula, 10*2 = 20. The angle is typed in degrees and handed back in
    // radians: 45 * pi / 180 = pi / 4.
    form->EditDx->setText("10*2");
    form->EditDy->setText("45");
    form->ButtonOk->click();
  });
  // Neither result can be -1 here, so a value that was not written shows up.
  double dist = -1, angle = -1;
  ASSERT_TRUE(InputOffsetPolar(dist, angle));
  EXPECT_DOUBLE_EQ(dist, 20.0);
  EXPECT_DOUBLE_EQ(angle, std::numbers::pi / 4);
}

TEST(CursorOffsetForm, FieldsThatDoNotEvaluateKeepTheFormOpen)
{
  struct Case {
    const char* dx;
    const char* dy;
    const char* dz;
    int focused; // 0, 1, 2: the field expected to hold the focus
  };
  // When several fields fail, the last of them gets the focus: "x", "y", "3" ends on field 1, and
  // "x", "2", "(" on field 2. An empty text counts as a field that does not evaluate.
  const Case cases[] = {
    {"1", "2+", "3", 1},
    {"x", "2", "3", 0},
    {"x", "y", "3", 1},
    {"x", "2", "(", 2},
    {"1", "", "3", 1},
  };
  for (const Case& c : cases) {
    TFormCursorOffset form(TFormCursorOffset::TKind::DxDyDz);
    form.show();
    form.EditDx->setText(c.dx);
    form.EditDy->setText(c.dy);
    form.EditDz->setText(c.dz);
    form.ButtonOk->click();
    QLineEdit* edits[] = {form.EditDx, form.EditDy, form.EditDz};
    EXPECT_TRUE(form.isVisible()) << c.dx << ' ' << c.dy << ' ' << c.dz;
    EXPECT_EQ(form.focusWidget(), edits[c.focused]) << c.dx << ' ' << c.dy << ' ' << c.dz;
    // Even where the first field is a valid "1", dx keeps its initial 0: values are taken over
    // once the whole form evaluates, not field by field.
    EXPECT_EQ(form.dx, 0.0);
    // Mended, OK closes and takes every value.
    for (QLineEdit* edit : edits)
      edit->setText("1,5*2");
    // The same form is reused after its refusal. The comma is read as a decimal mark, so "1,5*2"
    // gives 1.5 * 2 = 3.
    form.ButtonOk->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(form.dx, 3.0);
    EXPECT_DOUBLE_EQ(form.dz, 3.0);
  }
}

TEST(CursorOffsetForm, CancelEvaluatesNothingAndLeavesTheOutputs)
{
  WhenModal([](QWidget* modal) {
    TFormCursorOffset* form = Form(modal);
    // This text would hold the form open on OK, so a form that closes shows that Cancel skips the
    // evaluation.
    form->EditDx->setText("bad(");
    form->ButtonCancel->click();
  });
  // Three different start values, so that both an overwritten and a swapped output would be
  // noticed.
  double dx = 7, dy = 8, dz = 9;
  EXPECT_FALSE(InputOffsetDxDyDz(dx, dy, dz));
  EXPECT_EQ(dx, 7);
  EXPECT_EQ(dy, 8);
  EXPECT_EQ(dz, 9);
}

TEST(CursorOffsetForm, EnterWalksTheFieldsAndConfirmsAfterTheLast)
{
  {
    TFormCursorOffset form(TFormCursorOffset::TKind::DxDyDz);
    form.show();
    EXPECT_TRUE(form.EditDz->isVisibleTo(&form));
    EXPECT_TRUE(form.Label3->isVisibleTo(&form));
    form.EditDx->setText("10");
    QTest::keyClick(form.EditDx, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), form.EditDy);
    form.EditDy->setText("-2");
    // Key_Return is the main key and Key_Enter the one on the keypad; both have to move the focus
    // on.
    QTest::keyClick(form.EditDy, Qt::Key_Enter);
    EXPECT_EQ(form.focusWidget(), form.EditDz);
    EXPECT_TRUE(form.isVisible());
    form.EditDz->setText("pi");
    QTest::keyClick(form.EditDz, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.dx, 10.0);
    EXPECT_EQ(form.dy, -2.0);
    EXPECT_NEAR(form.dz, std::numbers::pi, 1e-12);
  }
  {
    TFormCursorOffset form(TFormCursorOffset::TKind::DxDy);
    form.show();
    // Without a third field, EditDy is the last one, so Enter there confirms. The untouched fields
    // hold a valid "0" and do not stop it.
    QTest::keyClick(form.EditDx, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(form.EditDy, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  {
    // Ctrl+Enter confirms from anywhere, the buttons included.
    TFormCursorOffset form(TFormCursorOffset::TKind::DxDyDz);
    form.show();
    form.EditDx->setText("4");
    // The key goes to the Cancel button on purpose: the result must still be Accepted, with the
    // typed 4 evaluated.
    QTest::keyClick(form.ButtonCancel, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.dx, 4.0);
  }
}

TEST(CursorOffsetForm, TwoFieldVariantReturnsDxDy)
{
  WhenModal([](QWidget* modal) {
    TFormCursorOffset* form = Form(modal);
    EXPECT_EQ(form->Label1->text(), "Dx= ");
    EXPECT_EQ(form->windowTitle(), "Введите значение или формулу");
    EXPECT_EQ(form->EditDy->text(), "0");
    form->EditDy->setText("100/4");
    form->ButtonOk->click();
  });
  // The first field is left at its initial "0", so dx must change from 5 to 0: the caller's values
  // do not prefill the form. The second gives 100 / 4 = 25.
  double dx = 5, dy = 5;
  ASSERT_TRUE(InputOffsetDxDy(dx, dy));
  EXPECT_EQ(dx, 0.0);
  EXPECT_EQ(dy, 25.0);
}

} // namespace
