/*
 * Filters typed characters and turns the text into a number when the field is left. Typing changes
 * only the text; Exit tests the range and then passes the number to SetValue, which rewrites the
 * text and emits ValueChanged.
 */
#include "widgets/NumEdit.h"

#include "services/Dialogs.h"
#include "services/NumEditRules.h"
#include "services/NumberText.h"
#include "widgets/QtText.h"

#include <QKeyEvent>

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetValue(0);
}

void TNumEdit::SetValue(double value)
{
  const bool changed = value != FValue;
  FValue = value;
  // Must come before the text is formatted, which uses FDecimals.
  UpdateDecimals();
  setText(ToQt(FloatToStrF(value, TFloatFormat::ffFixed, 15, FDecimals)));
  if (changed)
    emit ValueChanged(value);
}

void TNumEdit::UpdateDecimals()
{
  FDecimals = TNumEditRules::Decimals(FValue);
}

void TNumEdit::RangeTest()
{
  FError = TNumEditRules::RangeError(FromQt(text()), FMin, FMax);
  if (FError)
    TDialogs::ErrBox(TNumEditRules::RangeMessage(FMin, FMax));
}

void TNumEdit::Exit()
{
  // Tests the text as typed, before SetValue replaces it. Text that is no number leaves the value
  // as it was.
  RangeTest();
  const std::string current = FromQt(text());
  double value = 0;
  if (TNumEditRules::EmptyBecomesZero(current, FMin, FMax))
    SetValue(0);
  else if (TryTextToFloat(current, value))
    SetValue(value);
}

bool TNumEdit::GetError()
{
  Exit();
  return FError;
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    QLineEdit::keyPressEvent(event);
    // Enter tests the range but does not take over the value; Exit does that.
    RangeTest();
    return;
  }
  const QString typed = event->text();
  // Shortcuts and keys without a character (arrows, Delete) keep their meaning.
  if (typed.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const char32_t ch = typed.toUcs4().value(0);
  const char separator = FormatSettings().DecimalSeparator;
  const std::optional<char32_t> accepted = ch > 255 ? std::nullopt : TNumEditRules::KeyPress(ch, separator);
  if (!accepted) {
    event->accept();
    return;
  }
  // The rules may answer with another character than the one typed; it is then inserted in its
  // place.
  if (*accepted != ch) {
    insert(QString(QChar(static_cast<char16_t>(*accepted))));
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
  Exit();
  QLineEdit::focusOutEvent(event);
}
