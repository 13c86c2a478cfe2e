// A numeric edit box: only number characters can be typed, the decimal mark
// follows the format settings, and leaving the field (or Enter) checks the range.
#pragma once

#include <QLineEdit>

class TNumEdit : public QLineEdit {
  Q_OBJECT

public:
  explicit TNumEdit(QWidget* parent = nullptr);

  double Min() const { return FMin; }
  void SetMin(double value) { FMin = value; }
  double Max() const { return FMax; }
  void SetMax(double value) { FMax = value; }
  double Value() const { return FValue; }
  void SetValue(double value);
  int Decimals() const { return FDecimals; }
  // Runs the range test as leaving the field does, and tells whether it failed.
  bool GetError();

signals:
  void ValueChanged(double value);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  void RangeTest();
  void Exit();
  void UpdateDecimals();

  bool FError = false;
  double FMin = 0;
  double FMax = 0;
  double FValue = 0;
  int FDecimals = 0;
};
