// The small form in which the user types an offset of the cursor as numbers or
// formulas: a polar offset (distance, angle in degrees) or Dx, Dy and, in the 3D
// views, Dz. The new point is taken relative to where the cursor is.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormCursorOffset : public QDialog {
  Q_OBJECT

public:
  enum class TKind { Polar, DxDy, DxDyDz };

  explicit TFormCursorOffset(TKind kind, QWidget* parent = nullptr);

  // Closing with OK evaluates every shown field; a field that does not evaluate
  // keeps the form open and takes the focus (the last failing one of Dx, Dy, Dz).
  void done(int result) override;

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* LabelHint = nullptr;
  QLineEdit* EditDx = nullptr;
  QLineEdit* EditDy = nullptr;
  QLineEdit* EditDz = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;

  // The values of the last OK; zero before.
  double dx = 0.0;
  double dy = 0.0;
  double dz = 0.0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Each shows the form modally and copies the values out only on OK; the result
// says whether the user confirmed. The polar angle comes back in radians.
bool InputOffsetPolar(double& dist, double& angle, QWidget* parent = nullptr);
bool InputOffsetDxDy(double& dx, double& dy, QWidget* parent = nullptr);
bool InputOffsetDxDyDz(double& dx, double& dy, double& dz, QWidget* parent = nullptr);
