/*
 * Keeps a number and the text it was last written as in step. Typed text goes through ParseText
 * into SetValue, which clamps the number, rewrites the field and emits Changed only when the
 * number differs. Value() compares the shown text with the last written one, so an edit still
 * being typed is evaluated before its number is used.
 */
#include "fastenerlib/widgets/FloatEdit.h"

#include "services/FieldCalc.h"
#include "settings/DigitsText.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <exception>

TFloatEdit::TFloatEdit(QWidget* parent) : QLineEdit(parent)
{
  FLastText = QString::fromStdString(FloatToStrDigits(FValue));
  setText(FLastText);
}

bool TFloatEdit::KeyCharIsCorrect(char32_t Key)
{
  if (Key == U'.' || Key == U',' || Key == U'-')
    return true;
  const QChar::Category category = QChar::category(Key);
  return category == QChar::Number_DecimalDigit || category == QChar::Other_Control;
}

double TFloatEdit::Value()
{
  if (!isReadOnly() && text() != FLastText)
    ParseText();
  return FValue;
}

void TFloatEdit::SetValue(double Value)
{
  const double old = FValue;
  FValue = Value;
  // Bounds count only while Max is above Min: with 0..10 a 12 becomes 10, while the initial 0..0
  // lets 12 through.
  if (FMax > FMin) {
    if (FValue > FMax)
      FValue = FMax;
    else if (FValue < FMin)
      FValue = FMin;
  }
  FLastText = QString::fromStdString(FloatToStrDigits(FValue));
  setText(FLastText);
  if (FValue != old)
    emit Changed();
}

void TFloatEdit::ParseText()
{
  if (isReadOnly())
    return;
  double value = FValue;
  try {
    // "%" stands for nothing here: its base is 0.
    if (!CalcExpression(text().toStdString(), value, 0))
      value = FValue;
  } catch (const std::exception&) {
    value = FValue;
  }
  SetValue(value);
}

void TFloatEdit::keyPressEvent(QKeyEvent* event)
{
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    ParseText();
    QLineEdit::keyPressEvent(event);
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TFloatEdit::focusOutEvent(QFocusEvent* event)
{
  ParseText();
  QLineEdit::focusOutEvent(event);
  emit EditingDone();
}
