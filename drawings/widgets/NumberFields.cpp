/*
 * Key presses in a number field are checked against the text that would remain after the selection
 * is replaced, and the conversion helpers turn numbers into field text and back.
 */
#include "drawings/widgets/NumberFields.h"

#include "draft2d/base/NumberTexts.h"
#include "services/NumberText.h"
#include "widgets/QtText.h"

#include <QKeyEvent>
#include <QLineEdit>

TNumberFieldFilter::TNumberFieldFilter(QLineEdit* Field, bool Decimal, bool PassEnter)
    : QObject(Field), FField(Field), FDecimal(Decimal), FPassEnter(PassEnter)
{
  Field->installEventFilter(this);
}

bool TNumberFieldFilter::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched != FField || Event->type() != QEvent::KeyPress)
    return false;
  auto* key = static_cast<QKeyEvent*>(Event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
    return !FPassEnter;
  const QString typed = key->text();
  // Moving, deleting and shortcuts carry no printable text: they stay the field's.
  if (typed.size() != 1 || !typed[0].isPrint())
    return false;
  // The selection is replaced by what is typed, so its separator does not count.
  QString rest = FField->text();
  // With ".5" selected in "1.5", the rest is "1", so a newly typed separator is judged against
  // text without one.
  if (FField->hasSelectedText())
    rest.remove(FField->selectionStart(), FField->selectedText().size());
  const char32_t kept = FilterNumKey(typed[0].unicode(), false, FromQt(rest), FDecimal, false);
  if (kept == 0)
    return true;
  // The key was translated to another character, so that one is inserted in its place, replacing
  // the selection, and the original press is consumed.
  if (kept != typed[0].unicode()) {
    FField->insert(QString(QChar(static_cast<char16_t>(kept))));
    return true;
  }
  return false;
}

QString NumberFieldText(double Value) { return ToQt(FloatToStrNoZeros(Value)); }

bool NumberFieldValue(const QString& Text, double& Value)
{
  return TryTypedTextToFloat(FromQt(Text.trimmed()), Value);
}
