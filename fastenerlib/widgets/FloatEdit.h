// A one-line edit holding a number: the text is read as an arithmetic expression on
// Enter and on leaving the field, the value is kept inside Min..Max (equal bounds keep
// any value) and shown with the decimals of the settings.
#pragma once

#include <QLineEdit>

#include <string>

class TFloatEdit : public QLineEdit {
  Q_OBJECT

public:
  explicit TFloatEdit(QWidget* parent = nullptr);

  // Digits of any script, ".", ",", "-" and control characters.
  static bool KeyCharIsCorrect(char32_t Key);

  double Min() const { return FMin; }
  void SetMin(double Value) { FMin = Value; }
  double Max() const { return FMax; }
  void SetMax(double Value) { FMax = Value; }
  // Reads a changed text first.
  double Value();
  void SetValue(double Value);

signals:
  // The value changed.
  void Changed();
  // The field was left; the parent may take the value.
  void EditingDone();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  // A text that does not evaluate shows the value it had again.
  void ParseText();

  double FMin = 0;
  double FMax = 0;
  double FValue = 0;
  QString FLastText;
};
