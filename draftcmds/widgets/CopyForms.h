// The dialogs of the copies on a grid and on a circle or arc.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "widgets/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TCommandEngine;
class TcmOperCopyOnCircle;

// "Копирование по сетке": the counts along x and y, their spacings and the turn of
// each copy. OK is refused while a spacing is zero for more than one copy that way.
class TFormCopyOnGrid : public TForm {
  Q_OBJECT

public:
  TFormCopyOnGrid(TParamOtw& Params, QWidget* Parent = nullptr);

  QComboBox* CountX() const { return FCountX; }
  QComboBox* CountY() const { return FCountY; }
  QLineEdit* SpacingX() const { return FSpacingX; }
  QLineEdit* SpacingY() const { return FSpacingY; }
  QLineEdit* Turn() const { return FTurn; }
  QPushButton* ButtonOk() const { return FOk; }

  void accept() override;

private:
  TParamOtw& FParams;
  QComboBox* FCountX = nullptr;
  QComboBox* FCountY = nullptr;
  QLineEdit* FSpacingX = nullptr;
  QLineEdit* FSpacingY = nullptr;
  QLineEdit* FTurn = nullptr;
  QPushButton* FOk = nullptr;
};

// "Копирование по окружности" or "Копирование по дуге": the turn of the first copy,
// whether each further one turns, and for even copies the start angle and the count.
// Picked is the element picked, an arc with its end angles (radians, counter-clockwise)
// in MIN and max.
class TFormCopyOnCircle : public TForm {
  Q_OBJECT

public:
  TFormCopyOnCircle(TcmOperCopyOnCircle& Command, const Primitiv& Picked, QWidget* Parent = nullptr);

  QLineEdit* StartAngle() const { return FStartAngle; }
  QCheckBox* Rotate() const { return FRotate; }
  QCheckBox* EvenOnCircle() const { return FPoOkr; }
  QLineEdit* StartAngleCopy() const { return FStartAngleCopy; }
  QLineEdit* CopyCount() const { return FCopyCount; }
  QCheckBox* EvenOnWholeCircle() const { return FPoObrazOkr; }
  QGroupBox* Information() const { return FInfo; }
  QLineEdit* ArcStart() const { return FArcStart; }
  QLineEdit* ArcEnd() const { return FArcEnd; }
  QPushButton* ButtonOk() const { return FOk; }

  void accept() override;

private:
  void EvenClicked(int Tag);
  // Focuses the field and selects its text; always false.
  bool Refuse(QLineEdit* Field);

  TcmOperCopyOnCircle& FCommand;
  Primitiv FPicked;
  bool FArc = false;
  QLineEdit* FStartAngle = nullptr;
  QCheckBox* FRotate = nullptr;
  QCheckBox* FPoOkr = nullptr;
  QLineEdit* FStartAngleCopy = nullptr;
  QLineEdit* FCopyCount = nullptr;
  QCheckBox* FPoObrazOkr = nullptr;
  QGroupBox* FInfo = nullptr;
  QLineEdit* FArcStart = nullptr;
  QLineEdit* FArcEnd = nullptr;
  QWidget* FLower = nullptr;
  QPushButton* FOk = nullptr;
};

// Makes the engine's copies on a grid and on a circle open these dialogs modally.
void InstallCopyForms(TCommandEngine& Engine);
