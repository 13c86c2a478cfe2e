// Typing rules of the number fields of the drawing settings' frames and dialogs, and
// the way they show and read numbers.
#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

// Filters the keys typed into a field: digits and backspace always; Enter when asked;
// with Decimal one decimal separator (a typed point or comma becomes the drafting
// separator); anything else is dropped. It lives as a child of the field.
class TNumberFieldFilter : public QObject {
public:
  TNumberFieldFilter(QLineEdit* Field, bool Decimal, bool PassEnter);
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QLineEdit* FField;
  bool FDecimal;
  bool FPassEnter;
};

// A number shown without trailing zeros.
QString NumberFieldText(double Value);
// The field's number; false when its text is none.
bool NumberFieldValue(const QString& Text, double& Value);
